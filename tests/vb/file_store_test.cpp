#include "vb/file_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace korvale::vb
