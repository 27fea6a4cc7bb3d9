#include "vb/file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "file_folder_fixture.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/held_run.h"

namespace korvale::vb {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public test::FileFolderTest {};

// Lines written through a store are read back through it at once (a held
// run's from the text it holds), in the byte forms the file used and through
// the work file named for the file; on disk at once, or at a held run's commit.
TEST_F(FileStoreTest, LinesWrittenThroughAStoreAreReadBackThroughIt) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "disk");
        // 纊 in the NEC-selected form: a line added for it takes the same form.
        const std::string old = "A = \"\xED\x40\"\r\n";
        const fs::path form = put("FORM1.FRM", old);
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        TextFileContent content = store.read_text(form);
        content.lines.push_back("B = \"纊\"");
        store.write_text(form, content.lines, &content.forms, dir_ / "FORM1.F~M");
        EXPECT_EQ(store.read_text(form).lines, (std::vector<std::string>{"A = \"纊\"", "B = \"纊\""}));
        const std::string written = old + "B = \"\xED\x40\"\r\n";
        if (held) {
            EXPECT_EQ(bytes_of(form), old);
            std::vector<std::string> names = {"FORM1.FRM",
                                              work_file_path(form, dir_ / "FORM1.F~M").filename().string()};
            std::sort(names.begin(), names.end());
            EXPECT_EQ(entries(), names);
            EXPECT_TRUE(run.commit().empty());
        }
        EXPECT_EQ(bytes_of(form), written);
        EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
    }
}

// A line that code page 932 cannot hold stops the write before anything is
// written or held: the error names the file and the line, and the file keeps
// its text.
TEST_F(FileStoreTest, ALineThatCannotBeEncodedIsRefusedWithItsLine) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "disk");
        const fs::path form = put("FORM1.FRM", "old\r\n");
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        try {
            store.write_text(form, {"ok", "ok", "顔😀"}, nullptr, dir_ / "FORM1.F~M");
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), form.string());
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(e.reason().find("U+1F600"), std::string::npos) << e.reason();
        }
        EXPECT_FALSE(store.holds(form));
        EXPECT_EQ(store.read(form), "old\r\n");
        EXPECT_TRUE(run.commit().empty());
        EXPECT_EQ(bytes_of(form), "old\r\n");
        EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
    }
}

// sync_folders makes durable every folder whose entries a replacement since
// the last call changed, each once, however many files changed there; a
// second call has nothing left to do.
TEST_F(FileStoreTest, EachChangedFolderIsSyncedOnce) {
    fs::create_directory(dir_ / "SUB");
    const fs::path journal = fs::temp_directory_path() / ("korvale-store-journal-" + std::to_string(::getpid()));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "disk");
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        const std::string text = held ? "held\r\n" : "disk\r\n";  // each round changes every file
        store.replace({{dir_ / "A.FRM", text}, {dir_ / "A.FPR", text}});
        store.replace({{dir_ / "SUB" / "B.BAS", text}, {dir_ / "B.FRM", text}});
        if (held) {
            EXPECT_TRUE(run.commit().empty());
        }
        // Journals the calls without failing any.
        const auto synced = [&] {
            fs::remove(journal);
            use_file_layer(fault_layer(0, journal.string()));
            EXPECT_EQ(store.sync_folders(), "");
            use_file_layer(nullptr);
            std::vector<std::string> folders;
            std::ifstream lines(journal);
            for (std::string line; std::getline(lines, line);) {
                const std::size_t at = line.find(" sync ");
                if (at != std::string::npos) folders.push_back(line.substr(at + 6));
            }
            std::sort(folders.begin(), folders.end());
            return folders;
        };
        EXPECT_EQ(synced(), (std::vector<std::string>{dir_.string(), (dir_ / "SUB").string()}));
        EXPECT_TRUE(synced().empty());
    }
    fs::remove(journal);
}

// Both stores find a folder's entry by its folded name, the first spelling in
// byte order where the folder holds several, and nothing in a folder that
// cannot be listed.
TEST_F(FileStoreTest, AFolderEntryIsFoundByItsFoldedName) {
    put("Form1.frm", "");
    put("FORM1.FRM", "");
    put("Other.bas", "");
    const struct {
        fs::path folder;
        const char* name;
        std::optional<std::string> entry;
    } cases[] = {
        {dir_, "form1.FRM", "FORM1.FRM"},
        {dir_, "OTHER.BAS", "Other.bas"},
        {dir_, "none.bas", std::nullopt},
        {dir_ / "NOFOLDER", "other.bas", std::nullopt},
    };
    for (const bool held : {false, true}) {
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(held ? "held run: " : "disk: ") + c.name);
            EXPECT_EQ(store.folder_entry(c.folder.string(), c.name, fold_ascii), c.entry);
        }
    }
}

// Only a regular file that its owner may write is removed: a read-only file,
// a folder, a missing file and a text a held run holds that is not on disk
// yet are kept.
TEST_F(FileStoreTest, OnlyAWritableRegularFileIsRemoved) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "disk");
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        const fs::path writable = put("OLD.BAS", "old\r\n");
        const fs::path read_only = put("LOCKED.BAS", "locked\r\n");
        fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(dir_ / "SUB.BAS");
        const struct {
            fs::path path;
            bool removed;
        } cases[] = {
            {writable, true},
            {read_only, false},
            {dir_ / "SUB.BAS", false},
            {dir_ / "MISSING.BAS", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.filename().string());
            EXPECT_EQ(store.remove(c.path), c.removed);
        }
        EXPECT_FALSE(fs::exists(writable));
        EXPECT_EQ(bytes_of(read_only), "locked\r\n");
        EXPECT_TRUE(fs::is_directory(dir_ / "SUB.BAS"));
        if (held) {
            run.replace({{dir_ / "NEW.BAS", "new\r\n"}});
            EXPECT_FALSE(run.remove(dir_ / "NEW.BAS"));
            EXPECT_EQ(run.read(dir_ / "NEW.BAS"), "new\r\n");
            EXPECT_TRUE(run.commit().empty());
            EXPECT_EQ(bytes_of(dir_ / "NEW.BAS"), "new\r\n");
        }
        fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::add);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    }
}

// What a look and an opening for reading find: the disk's answer, and a file
// a held run holds that is not on disk yet as one that is there and can be
// read.  A named pipe is looked at without waiting for a writer.
TEST_F(FileStoreTest, ALookSeesTheDiskAndTheHeldFiles) {
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.FRX").c_str(), 0600), 0);
    put("FORM1.FRM", "form\r\n");
    fs::create_directory(dir_ / "SUB");
    fs::create_symlink(dir_ / "FORM1.FRM", dir_ / "LINK.FRM");
    const struct {
        fs::path path;
        bool exists;
        int read_fault;
    } cases[] = {
        {dir_ / "FORM1.FRM", true, 0},
        {dir_ / "PIPE.FRX", true, 0},
        {dir_ / "SUB", true, EISDIR},
        {dir_ / "MISSING.FRM", false, ENOENT},
        {dir_ / "NOFOLDER" / "A.FRM", false, ENOENT},
    };
    for (const bool held : {false, true}) {
        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(held ? "held run: " : "disk: ") + c.path.string());
            EXPECT_EQ(store.look(c.path).exists(), c.exists);
            EXPECT_EQ(store.read_fault(c.path), c.read_fault);
        }
        EXPECT_TRUE(S_ISLNK(store.look(dir_ / "LINK.FRM", false).mode));
        EXPECT_TRUE(S_ISREG(store.look(dir_ / "LINK.FRM").mode));
        store.replace({{dir_ / "NEW.FRM", "new\r\n"}});
        const PathInfo made = store.look(dir_ / "NEW.FRM");
        EXPECT_TRUE(made.exists());
        EXPECT_EQ(made.held, held);
        EXPECT_EQ(store.read_fault(dir_ / "NEW.FRM"), 0);
        fs::remove(dir_ / "NEW.FRM");
    }
}

}  // namespace
}  // namespace korvale::vb
