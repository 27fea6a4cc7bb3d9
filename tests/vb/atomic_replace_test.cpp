#include "vb/atomic_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "file_folder_fixture.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/file_store.h"
#include "vb/held_run.h"

namespace korvale::vb {
namespace {

namespace fs = std::filesystem;

class AtomicReplaceTest : public test::FileFolderTest {
protected:
    // The work file that another run (process pid, on this machine unless
    // host is given) uses for path: this run's name with its tag.
    static fs::path work_of_run(const fs::path& path, const fs::path& given, long pid, const std::string& host = "") {
        const std::string mine = work_file_path(path, given).filename().string();
        const std::string own_pid = std::to_string(::getpid());
        const std::size_t at = mine.find("." + own_pid + "@");
        std::string name = mine.substr(0, at + 1) + std::to_string(pid) + "@";
        const std::size_t host_end = mine.find('.', at + 1 + own_pid.size());
        const std::string own_host = mine.substr(at + 2 + own_pid.size(), host_end - at - 2 - own_pid.size());
        name += (host.empty() ? own_host : host) + mine.substr(host_end);
        return path.parent_path() / name;
    }
    // A process that has ended (its id not yet reused).
    static long ended_process() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(AtomicReplaceTest, WorkFileReplacesTheOldFileAndKeepsItsPermissions) {
    fs::path p = put("FORM1.FRM", "old\r\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path left = work_of_run(p, dir_ / "FORM1.F~M", ended_process());
    put(left.filename().string(), "left over from a run that stopped\r\n");
    write_text_file(p, {"new"}, nullptr, dir_ / "FORM1.F~M");
    EXPECT_EQ(bytes_of(p), "new\r\n");
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(AtomicReplaceTest, FailedReplaceLeavesTheOldFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"unencodable character",
         [](const fs::path& p) { write_text_file(p, {"ok", "顔😀"}); }, 2, "U+1F600"},
        {"work file in a missing folder",
         [this](const fs::path& p) { write_text_file(p, {"new"}, nullptr, dir_ / "NOFOLDER" / "FORM1.F~M"); }, 0,
         "フォルダが見つかりません"},
        {"work file is the file itself",
         [](const fs::path& p) {
             fs::create_hard_link(p, work_file_path(p));
             write_text_file(p, {"new"});
         },
         0, "作業ファイル"},
        {"work file name taken by a folder",
         [this](const fs::path& p) {
             fs::create_directory(work_file_path(p, dir_ / "FORM1.F~M"));
             write_text_file(p, {"new"}, nullptr, dir_ / "FORM1.F~M");
         },
         0, "作業ファイル"},
        {"read-only file",
         [](const fs::path& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
             write_text_file(p, {"new"});
         },
         0, "読み取り専用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = put("FORM1.FRM", "old \x8A\xBF\r\n");
        try {
            c.write(p);
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), p.string());
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
        EXPECT_EQ(bytes_of(p), "old \x8A\xBF\r\n");
        std::error_code ec;
        fs::remove(work_file_path(p, dir_ / "FORM1.F~M"), ec);
        fs::remove(work_file_path(p), ec);
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
    }
}

// Each run writes through work files of its own name.  What runs that have
// ended left is removed when a file of the folder is next replaced, at once
// or in a held run; what a run still going holds, or a run of another
// machine, or a file that only looks like a work file, is left alone.
TEST_F(AtomicReplaceTest, WorkFilesOfEndedRunsGoAndThoseOfOtherRunsStay) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "at once");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path form = put("FORM1.FRM", "old\r\n");
        const fs::path other = dir_ / "OTHER.BAS";
        const long ended = ended_process();
        const struct {
            fs::path name;
            bool stays;
        } cases[] = {
            {work_of_run(form, dir_ / "FORM1.F~M", ended), false},
            {work_of_run(other, {}, ended), false},
            {dir_ / "OTHER.BAS.korvale-work", false},  // an earlier version's fixed name
            {work_of_run(form, dir_ / "FORM1.F~M", ::getppid()), true},
            {work_of_run(form, {}, ::getppid()), true},
            {work_of_run(form, dir_ / "FORM1.F~M", ended, "elsewhere"), true},
            {dir_ / "FORM1.F~M", true},
            {dir_ / "NOTES.korvale-work.txt", true},
            {dir_ / "A.12@x.BAS", true},
        };
        for (const auto& c : cases) put(c.name.filename().string(), "bytes of " + c.name.filename().string());
        const fs::path folder_like = work_of_run(other, dir_ / "OTHER.F~M", ended);
        fs::create_directory(folder_like);

        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        store.replace({{form, "new\r\n", dir_ / "FORM1.F~M"}});
        if (held) {
            EXPECT_TRUE(run.commit().empty());
        }
        EXPECT_EQ(bytes_of(form), "new\r\n");
        for (const auto& c : cases) {
            EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;
            if (c.stays) {
                EXPECT_EQ(bytes_of(c.name), "bytes of " + c.name.filename().string()) << c.name;
            }
        }
        EXPECT_TRUE(fs::is_directory(folder_like));
    }
}

TEST_F(AtomicReplaceTest, FailedRenameRemovesTheWorkFile) {
    // The target's folder is missing: the work file is written, the rename fails.
    fs::path work = dir_ / "NEW.F~M";
    EXPECT_THROW(write_text_file(dir_ / "NOFOLDER" / "NEW.FRM", {"x"}, nullptr, work), FileError);
    EXPECT_TRUE(entries().empty());
}

TEST_F(AtomicReplaceTest, SeveralFilesAreReplacedTogether) {
    fs::path form = put("FORM1.FRM", "old form\r\n");
    replace_files({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "FORM10001.FPR", "new library\r\n"}});
    EXPECT_EQ(bytes_of(form), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "FORM10001.FPR"), "new library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));
}

TEST_F(AtomicReplaceTest, AFailureHalfWayLeavesEveryFileAsItWas) {
    // The last file's folder is missing: its work file is written beside the
    // others, and its rename fails after the first two files were replaced.
    fs::path form = put("FORM1.FRM", "old form\r\n");
    fs::permissions(form, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<FileText> texts = {
        {form, "new form\r\n", dir_ / "FORM1.F~M"},
        {dir_ / "FORM10001.FPR", "new library\r\n"},
        {dir_ / "NOFOLDER" / "PROJ.VBP", "new project\r\n", dir_ / "PROJ.V~P"},
    };
    try {
        replace_files(texts);
        ADD_FAILURE() << "replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), (dir_ / "NOFOLDER" / "PROJ.VBP").string());
        EXPECT_EQ(e.reason().find("元に戻せません"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(fs::status(form).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});

    // A file that cannot even be prepared stops the replacement before any rename.
    EXPECT_THROW(replace_files({{form, "new form\r\n", dir_ / "FORM1.F~M"},
                                {dir_ / "NOFOLDER" / "X.FPR", "x\r\n"}}),
                 FileError);
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

// Writes someone's save into files right before the rename of another.
class SaveBeforeRename : public FileLayer {
public:
    SaveBeforeRename(fs::path renamed_to, std::vector<std::pair<fs::path, std::string>> saves)
        : to_(std::move(renamed_to)), saves_(std::move(saves)) {}
    int rename(const char* from, const char* to) override {
        if (to_ == to)
            for (const auto& [path, bytes] : saves_) std::ofstream(path, std::ios::binary) << bytes;
        return FileLayer::rename(from, to);
    }

private:
    fs::path to_;
    std::vector<std::pair<fs::path, std::string>> saves_;
};

TEST_F(AtomicReplaceTest, AFailureHalfWayLeavesAFileSomeoneChangedSinceItsReplacementAsItStands) {
    // The first two files are replaced (one of them made), someone saves one
    // of them, then the last file's rename fails: the other is put back, the
    // save stays.
    for (const bool made_one_saved : {false, true}) {
        SCOPED_TRACE(made_one_saved ? "the file the run made is saved" : "the file the run replaced is saved");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path form = put("FORM1.FRM", "old form\r\n");
        const fs::path library = dir_ / "FORM10001.FPR";
        const fs::path saved = made_one_saved ? library : form;
        use_file_layer(std::make_unique<SaveBeforeRename>(dir_ / "NOFOLDER" / "PROJ.VBP",
                                                          std::vector<std::pair<fs::path, std::string>>{
                                                              {saved, "saved\r\n"}}));
        try {
            replace_files({{form, "new form\r\n", dir_ / "FORM1.F~M"},
                           {library, "new library\r\n"},
                           {dir_ / "NOFOLDER" / "PROJ.VBP", "new project\r\n", dir_ / "PROJ.V~P"}});
            ADD_FAILURE() << "replaced";
        } catch (const FileError& e) {
            EXPECT_NE(e.reason().find(saved.string() + " は" + kChangedSinceReplaced), std::string::npos) << e.reason();
        }
        use_file_layer(nullptr);
        EXPECT_EQ(bytes_of(saved), "saved\r\n");
        if (made_one_saved) {
            EXPECT_EQ(bytes_of(form), "old form\r\n");
        } else {
            EXPECT_FALSE(fs::exists(library));
        }
        EXPECT_EQ(entries().size(), made_one_saved ? 2u : 1u);
    }
}

TEST_F(AtomicReplaceTest, AFileKeptReadOnlyIsReplacedAndStaysReadOnly) {
    fs::path lib = put("FORM10001.FPR", "old\r\n");
    fs::permissions(lib, fs::perms::owner_read | fs::perms::group_read);
    replace_files({{lib, "new\r\n", {}, true}, {dir_ / "FORM1.DXX", "model\r\n", {}, true}});
    EXPECT_EQ(bytes_of(lib), "new\r\n");
    EXPECT_EQ(fs::status(lib).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::status(dir_ / "FORM1.DXX").permissions() &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
}

TEST_F(AtomicReplaceTest, AnUnlockedFileIsReplacedAndWritableAgain) {
    fs::path des = put("ORDER.DES", "old\r\n");
    fs::permissions(des, fs::perms::owner_read | fs::perms::group_read);
    replace_files({{des, "new\r\n", {}, false, true}});
    EXPECT_EQ(bytes_of(des), "new\r\n");
    EXPECT_EQ(fs::status(des).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Without the mark a read-only file is refused and kept.
    fs::permissions(des, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(replace_files({{des, "newer\r\n"}}), FileError);
    EXPECT_EQ(bytes_of(des), "new\r\n");
}

TEST_F(AtomicReplaceTest, FolderIsNotReplaced) {
    fs::create_directory(dir_ / "SUB");
    EXPECT_THROW(write_text_file(dir_ / "SUB", {"x"}), FileError);
    EXPECT_TRUE(fs::is_directory(dir_ / "SUB"));
}

TEST_F(AtomicReplaceTest, LinkedFileIsReplacedThroughTheLink) {
    fs::path real = put("REAL.BAS", "old\r\n");
    fs::create_symlink(real, dir_ / "LINK.BAS");
    write_text_file(dir_ / "LINK.BAS", {"new"});
    EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.BAS"));
    EXPECT_EQ(bytes_of(real), "new\r\n");
}

// A form shared by two projects is a link to a file in another folder, or on
// another file system: its work file (a name of its own, as a form's) is made
// beside the target, so that the rename stays on the target's file system;
// the link is kept and the target replaced, at once and in a held run.
TEST_F(AtomicReplaceTest, ALinkToAnotherFolderOrFileSystemIsKeptAndItsTargetReplaced) {
    std::vector<fs::path> elsewhere = {dir_ / "SHARED"};
    if (fs::is_directory("/dev/shm")) elsewhere.push_back(fs::path("/dev/shm") / dir_.filename());
    for (const fs::path& folder : elsewhere) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        const fs::path real = folder / "FORM1.FRM";
        std::ofstream(real, std::ios::binary) << "old\r\n";
        const fs::path link = dir_ / "FORM1.FRM";
        fs::create_symlink(real, link);
        replace_files({{link, "new\r\n", dir_ / "FORM1.F~M"}});
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(bytes_of(real), "new\r\n");
        {
            HeldRun run;
            run.replace({{link, "newer\r\n", dir_ / "FORM1.F~M"}});
            EXPECT_TRUE(run.commit().empty());
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(bytes_of(real), "newer\r\n");
        EXPECT_FALSE(fs::exists(dir_ / "FORM1.F~M"));
        EXPECT_FALSE(fs::exists(folder / "FORM1.F~M"));
        fs::remove(link);
        fs::remove_all(folder);
    }
}

// A batch of a read-only library, a writable form with its own work file and
// a new project file, run once for each of its writes, flushes, syncs, closes
// and renames with that one call failing: every file is then as it was, with
// its permissions, and no work file is left; past the renames (the sync of
// the folder failing) and past the last call it is replaced whole.
TEST_F(AtomicReplaceTest, EveryFailingCallOfABatchLeavesEveryFileAsItWas) {
    const auto ro = fs::perms::owner_read | fs::perms::group_read;
    const auto rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    const fs::path journal = fs::temp_directory_path() / ("korvale-fault-journal-" + std::to_string(::getpid()));
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 100);
        for (const auto& e : fs::directory_iterator(dir_)) {
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
            fs::remove(e.path());
        }
        const fs::path lib = put("FORM10001.FPR", "old library\r\n");
        const fs::path form = put("FORM1.FRM", "old form\r\n");
        fs::permissions(lib, ro);
        fs::permissions(form, rw);
        fs::remove(journal);
        use_file_layer(fault_layer(n, journal.string()));
        bool failed = false;
        std::string unsynced;
        try {
            DiskFiles disk;
            disk.replace({{lib, "new library\r\n", {}, true},
                          {form, "new form\r\n", dir_ / "FORM1.F~M"},
                          {dir_ / "PROJ.VBP", "new project\r\n"}});
            unsynced = disk.sync_folders();
        } catch (const FileError&) {
            failed = true;
        }
        use_file_layer(nullptr);
        const std::string calls = bytes_of(journal);
        SCOPED_TRACE(calls);
        EXPECT_EQ(failed || !unsynced.empty(), calls.find(" FAIL\n") != std::string::npos);
        if (!unsynced.empty()) {
            EXPECT_EQ(unsynced.find(dir_.string()), 0u) << unsynced;
        }
        if (!failed) {
            EXPECT_EQ(bytes_of(lib), "new library\r\n");
            EXPECT_EQ(bytes_of(form), "new form\r\n");
            EXPECT_EQ(fs::status(lib).permissions(), ro);
            EXPECT_EQ(fs::status(form).permissions(), rw);
            EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR", "PROJ.VBP"}));
            if (!unsynced.empty()) continue;
            EXPECT_GT(n, 10);
            break;
        }
        EXPECT_EQ(bytes_of(lib), "old library\r\n");
        EXPECT_EQ(bytes_of(form), "old form\r\n");
        EXPECT_EQ(fs::status(lib).permissions(), ro);
        EXPECT_EQ(fs::status(form).permissions(), rw);
        EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));
    }
    fs::remove(journal);
}

// A file whose bytes stay as they are is not written: no work file, no new
// inode, no new time; only a change of permissions is made, in place.  A work
// file a stopped run left for it is removed all the same.
TEST_F(AtomicReplaceTest, AFileWithTheSameBytesIsNotWritten) {
    const fs::path form = put("FORM1.FRM", "form\r\n");
    const fs::path lib = put("FORM10001.FPR", "library\r\n");
    put(work_of_run(form, dir_ / "FORM1.F~M", ended_process()).filename().string(), "left by a stopped run");
    const Identity form_before = identity_of(form), lib_before = identity_of(lib);
    replace_files({{form, "form\r\n", dir_ / "FORM1.F~M"}, {lib, "library\r\n", {}, true}});
    EXPECT_TRUE(same_identity(identity_of(form), form_before));
    EXPECT_TRUE(same_identity(identity_of(lib), lib_before));
    EXPECT_EQ(fs::status(lib).permissions() & fs::perms::owner_write, fs::perms::none);  // made read-only in place
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));

    // One changed file of the batch is replaced; the other keeps its inode.
    replace_files({{form, "form\r\n", dir_ / "FORM1.F~M"}, {lib, "library 2\r\n", {}, true}});
    EXPECT_TRUE(same_identity(identity_of(form), form_before));
    EXPECT_EQ(bytes_of(lib), "library 2\r\n");
    EXPECT_NE(identity_of(lib).inode, lib_before.inode);
}

}  // namespace
}  // namespace korvale::vb
