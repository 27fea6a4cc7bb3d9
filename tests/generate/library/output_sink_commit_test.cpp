// How an output replaces its file when the driver commits it: a read-only old
// file is replaced only by a locked output, which is left read-only; a failed
// replacement leaves the old file and its mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/file_paths.h"
#include "generate/library/output_sink.h"
#include "support/test_files.h"
#include "vb/errors.h"
#include "vb/file_store.h"

namespace korvale::generate {
namespace {

namespace fs = std::filesystem;

bool read_only(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_write) == fs::perms::none;
}

TEST(OutputSinkCommit, UnlockAndLockOfReadOnlyFiles) {
    const fs::path dir = test_support::FreshTestDir("korvale_sink_");
    vb::DiskFiles disk;
    struct Case {
        const char* what;
        bool old_read_only, lock;
        bool replaced, read_only_after;
    } cases[] = {
        {"plain over a writable file", false, false, true, false},
        {"plain over a read-only file", true, false, false, true},
        {"locked over a writable file", false, true, true, true},
        {"locked over a read-only file", true, true, true, true},
        {"locked, new file", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "FR_Order.FPR";
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove(file, ec);
        if (std::string(c.what) != "locked, new file") {
            std::ofstream(file, std::ios::binary) << "old\r\n";
            if (c.old_read_only) analysis::set_read_only(file.string());
        }
        EXPECT_EQ(analysis::OutputOpenFault(file.string(), c.lock).number == 0, c.replaced);

        OutputSink out(file);
        out.lock = c.lock;
        out.print("new");
        if (c.replaced) {
            out.commit(disk);
            EXPECT_EQ(test_support::ReadFileBytes(file), "new\r\n");
        } else {
            EXPECT_THROW(out.commit(disk), vb::FileError);
            EXPECT_EQ(test_support::ReadFileBytes(file), "old\r\n");
        }
        EXPECT_EQ(read_only(file), c.read_only_after);
    }

    // A replacement that fails after the mark was cleared puts it back.
    const fs::path file = dir / "FR_Order.FPR";
    analysis::set_read_only(file.string());
    OutputSink out(file);
    out.lock = true;
    out.print("newer");
    EXPECT_THROW(out.commit(disk, dir / "nosuch" / "work.F~M"), vb::FileError);
    EXPECT_EQ(test_support::ReadFileBytes(file), "new\r\n");
    EXPECT_TRUE(read_only(file));

    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace korvale::generate
