#include "vb/held_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "file_folder_fixture.h"
#include "support/call_seam.h"
#include "support/rename_seam.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"
#include "vb/file_layer.h"

namespace korvale::vb {
namespace {

namespace fs = std::filesystem;

class HeldRunTest : public test::FileFolderTest {};

// A held run writes work files only; the program's reads see the new texts
// (and new files in the folder's listing) at once, and commit() replaces
// every file in one go.
TEST_F(HeldRunTest, FilesAreReplacedAtTheCommitAndReadBeforeIt) {
    const fs::path form = put("FORM1.FRM", "old form\r\n");
    const Identity before = identity_of(form);
    HeldRun run;
    EXPECT_EQ(run.folder_entry(dir_.string(), "form1.frm", fold_ascii), "FORM1.FRM");
    run.replace({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "FORM10001.FPR", "library\r\n"}});
    EXPECT_TRUE(same_identity(identity_of(form), before));
    EXPECT_FALSE(fs::exists(dir_ / "FORM10001.FPR"));
    EXPECT_EQ(run.read(form), "new form\r\n");
    EXPECT_EQ(run.read(dir_ / "FORM10001.FPR"), "library\r\n");
    EXPECT_TRUE(run.holds(dir_ / "FORM10001.FPR"));
    EXPECT_EQ(run.folder_entry(dir_.string(), "form10001.fpr", fold_ascii), "FORM10001.FPR");
    // A folder listed after the file was held lists it too.
    fs::create_directory(dir_ / "SUB");
    run.replace({{dir_ / "SUB" / "New.BAS", "module\r\n"}});
    EXPECT_EQ(run.folder_entry((dir_ / "SUB").string() + "/", "new.bas", fold_ascii), "New.BAS");
    EXPECT_EQ(run.folder_entry((dir_ / "SUB").string(), "old.bas", fold_ascii), std::nullopt);

    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(form), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "FORM10001.FPR"), "library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR", "SUB"}));
    EXPECT_EQ(bytes_of(dir_ / "SUB" / "New.BAS"), "module\r\n");
    EXPECT_TRUE(run.sync_folders().empty());
}

// Each group of a held run is replaced or kept whole at the commit: a group
// whose rename fails gets its old files back, the groups before and after it
// are replaced.
TEST_F(HeldRunTest, AGroupThatFailsAtTheCommitKeepsItsOldFiles) {
    const fs::path a = dir_ / "A.FRM", b = dir_ / "B.FRM";
    const fs::path journal = fs::temp_directory_path() / ("korvale-held-journal-" + std::to_string(::getpid()));
    // The run: group A, then group B; the commit under a fault layer failing
    // its n-th call.
    auto run_once = [&](long n) {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        put("A.FRM", "old a\r\n");
        put("B.FRM", "old b\r\n");
        HeldRun run;
        run.replace({{a, "new a\r\n"}, {dir_ / "A.FPR", "a library\r\n"}});
        run.replace({{b, "new b\r\n"}, {dir_ / "B.FPR", "b library\r\n"}});
        fs::remove(journal);
        use_file_layer(fault_layer(n, journal.string()));
        std::vector<FileError> failures = run.commit();
        use_file_layer(nullptr);
        return failures;
    };
    ASSERT_TRUE(run_once(0).empty());
    EXPECT_EQ(bytes_of(a), "new a\r\n");
    EXPECT_EQ(bytes_of(b), "new b\r\n");
    long n = 0;
    {
        std::ifstream lines(journal);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("rename " + work_file_path(a).string()) != std::string::npos) n = std::stol(line);
        }
    }
    ASSERT_GT(n, 0);

    const std::vector<FileError> failures = run_once(n);
    ASSERT_EQ(failures.size(), 1u) << bytes_of(journal);
    EXPECT_NE(std::string(failures[0].what()).find(work_file_path(a).string()), std::string::npos)
        << failures[0].what();
    EXPECT_EQ(bytes_of(a), "old a\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "A.FPR"));
    EXPECT_EQ(bytes_of(b), "new b\r\n");
    EXPECT_EQ(bytes_of(dir_ / "B.FPR"), "b library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FPR", "B.FRM"}));
    fs::remove(journal);
}

// Forms whose groups replace the same file are one unit at the commit: the
// later text of the file stands on the earlier form's (as a buffer sized for
// both), so when one of their renames fails both keep their old files, and
// the other is told which group kept it.  Each form is held as the run holds
// it: its calls since a mark joined into one group.  The form between them
// is replaced.
TEST_F(HeldRunTest, GroupsThatReplaceTheSameFileAreKeptTogether) {
    struct Case {
        const char* name;
        const char* later_shared;  // what the later form writes into the shared file
        const char* failing;       // the form whose rename fails
    };
    const Case cases[] = {
        // The later form's text takes the earlier one's place.
        {"TheLaterFails", "shared a+b\r\n", "B"},
        // The later form finds its text there already: it relies on the
        // earlier one's.
        {"TheEarlierFailsUnderALaterOneThatLeftTheTextAsItWas", "shared a\r\n", "A"},
    };
    const fs::path journal = fs::temp_directory_path() / ("korvale-held-journal-" + std::to_string(::getpid()));
    const fs::path shared = dir_ / "SHARED.BAS";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path failing = dir_ / (std::string(c.failing) + ".FRM");
        auto run_once = [&](long n) {
            for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
            for (const char* form : {"A", "X", "B"}) put(std::string(form) + ".FRM", "old\r\n");
            put("SHARED.BAS", "shared old\r\n");
            HeldRun run;
            std::vector<std::size_t> groups;
            for (const char* form : {"A", "X", "B"}) {
                const std::string f = form;
                run.mark();
                run.replace({{dir_ / (f + ".FRM"), "new " + f + "\r\n"}});
                std::vector<FileText> texts = {{dir_ / (f + ".FPR"), f + " library\r\n"}};
                if (f != "X") texts.push_back({shared, f == "A" ? "shared a\r\n" : c.later_shared});
                run.replace(texts);
                groups.push_back(run.join_since_mark());
            }
            EXPECT_EQ(groups, (std::vector<std::size_t>{0, 1, 2}));
            fs::remove(journal);
            use_file_layer(fault_layer(n, journal.string()));
            std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
            use_file_layer(nullptr);
            return failures;
        };
        ASSERT_TRUE(run_once(0).empty());
        EXPECT_EQ(bytes_of(shared), c.later_shared);
        long n = 0;
        {
            std::ifstream lines(journal);
            for (std::string line; std::getline(lines, line);)
                if (line.find("rename " + work_file_path(failing).string()) != std::string::npos) n = std::stol(line);
        }
        ASSERT_GT(n, 0);

        const std::vector<HeldRun::GroupFailure> failures = run_once(n);
        ASSERT_EQ(failures.size(), 2u) << bytes_of(journal);
        const std::size_t own = c.failing == std::string("A") ? 0 : 1;
        const std::size_t failed_group = own == 0 ? 0 : 2;
        EXPECT_EQ(failures[0].group, 0u);
        EXPECT_EQ(failures[1].group, 2u);
        EXPECT_EQ(failures[own].with, HeldRun::kNoGroup);
        EXPECT_EQ(failures[own].error.path(), failing.string());
        EXPECT_EQ(failures[1 - own].with, failed_group);
        EXPECT_EQ(failures[1 - own].error.path(), shared.string());
        for (const char* form : {"A", "B"}) {
            EXPECT_EQ(bytes_of(dir_ / (std::string(form) + ".FRM")), "old\r\n") << form;
            EXPECT_FALSE(fs::exists(dir_ / (std::string(form) + ".FPR"))) << form;
        }
        EXPECT_EQ(bytes_of(shared), "shared old\r\n");
        EXPECT_EQ(bytes_of(dir_ / "X.FRM"), "new X\r\n");
        EXPECT_EQ(entries(),
                  (std::vector<std::string>{"A.FRM", "B.FRM", "SHARED.BAS", "X.FPR", "X.FRM"}));
    }
    fs::remove(journal);
}

// A file is replaced only while it is as the run read it (or still absent
// when the run found none): one that someone changed meanwhile keeps its
// bytes, and so does every file of its group; the run says which.  Another
// form's group is replaced all the same.
TEST_F(HeldRunTest, AFileChangedAfterTheRunReadItKeepsItsGroup) {
    struct Case {
        const char* name;
        bool read_first;                   // the form reads A.FRM before it writes it
        const char* on_disk;               // A.FRM before the run ("" none)
        std::function<void(const fs::path&)> meanwhile;  // what someone does to it after the form's work
        const char* left;                  // A.FRM after the commit (nullptr: none)
        bool kept;
    };
    const auto append = [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "mine\r\n"; };
    const auto create = [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "mine\r\n"; };
    const auto remove = [](const fs::path& p) { fs::remove(p); };
    const auto nothing = [](const fs::path&) {};
    const Case cases[] = {
        {"AnEditorSavedItAfterTheRead", true, "old\r\n", append, "old\r\nmine\r\n", true},
        {"AnEditorSavedItThoughTheFormDidNotReadIt", false, "old\r\n", append, "old\r\nmine\r\n", true},
        {"SomeoneMadeItWhereTheRunFoundNone", false, "", create, "mine\r\n", true},
        {"SomeoneRemovedIt", true, "old\r\n", remove, nullptr, true},
        {"NobodyTouchedIt", true, "old\r\n", nothing, "new\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path form = dir_ / "A.FRM";
        if (*c.on_disk) put("A.FRM", c.on_disk);
        HeldRun run;
        run.begin_form("P(A.FRM)");
        run.mark();
        if (c.read_first) {
            EXPECT_EQ(run.read(form), c.on_disk);
        }
        run.replace({{form, "new\r\n"}, {dir_ / "A.PSI", "items\r\n"}});
        EXPECT_EQ(run.join_since_mark(), 0u);
        c.meanwhile(form);
        run.begin_form("P(B.FRM)");
        run.mark();
        run.replace({{dir_ / "B.FRM", "b\r\n"}});
        EXPECT_EQ(run.join_since_mark(), 1u);

        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        if (c.left) {
            EXPECT_EQ(bytes_of(form), c.left);
        } else {
            EXPECT_FALSE(fs::exists(form));
        }
        EXPECT_EQ(bytes_of(dir_ / "B.FRM"), "b\r\n");
        if (!c.kept) {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(bytes_of(dir_ / "A.PSI"), "items\r\n");
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].group, 0u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].form, "P(A.FRM)");
        EXPECT_EQ(failures[0].error.path(), form.string());
        EXPECT_EQ(failures[0].error.reason(), kChangedSinceRead);
        EXPECT_FALSE(fs::exists(dir_ / "A.PSI"));
        EXPECT_EQ(entries().size(), c.left ? 2u : 1u);  // no work file left
    }
}

// Within a form's work the run reads each file once and works from those
// bytes: a change on disk meanwhile is not mixed into it (the commit keeps
// the form instead), and the next form reads the file anew.
TEST_F(HeldRunTest, AFormWorksFromTheBytesItReadFirst) {
    const fs::path form = put("A.FRM", "v1\r\n");
    HeldRun run;
    EXPECT_EQ(run.read(form), "v1\r\n");
    run.begin_form("P(A.FRM)");
    run.mark();
    EXPECT_EQ(run.read(form), "v1\r\n");
    put("A.FRM", "v2\r\n");
    EXPECT_EQ(run.read(form), "v1\r\n");
    // Its text is the one it read: nothing to write, the new bytes stay.
    run.replace({{form, "v1\r\n"}});
    run.join_since_mark();
    run.begin_form("P(B.FRM)");
    EXPECT_EQ(run.read(form), "v2\r\n");
    EXPECT_TRUE(run.commit_groups().empty());
    EXPECT_EQ(bytes_of(form), "v2\r\n");
}

// A file two forms write is renamed first in their unit, so that a run
// stopped among the renames never leaves a form's new files beside the old
// shared one; and when the later form's write of it fails, the earlier form
// is kept and told which form's file cost it its own.
TEST_F(HeldRunTest, TheSharedFileOfAUnitGoesFirstAndItsLossNamesTheLaterForm) {
    const fs::path journal = fs::temp_directory_path() / ("korvale-held-journal-" + std::to_string(::getpid()));
    const fs::path shared = dir_ / "ODBC0000.DBS";
    const auto hold = [&](HeldRun& run, bool later_fails) {
        for (const char* f : {"A", "B"}) {
            const std::string form = f;
            run.begin_form("P(" + form + ".FRM)");
            run.mark();
            std::vector<FileText> texts = {{dir_ / (form + ".PSI"), form + "\r\n"}, {shared, "buffer " + form + "\r\n"}};
            if (form == "B" && later_fails) texts.push_back({dir_ / "NOFOLDER" / "B.des", "b\r\n"});
            try {
                run.replace(texts);
                run.join_since_mark();
            } catch (const FileError&) {
                run.back_to_mark();
            }
        }
    };
    {
        HeldRun run;
        hold(run, false);
        fs::remove(journal);
        use_file_layer(fault_layer(1000000, journal.string()));
        EXPECT_TRUE(run.commit_groups().empty());
        use_file_layer(nullptr);
        std::vector<std::string> renamed;
        std::ifstream lines(journal);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(" rename ");
            if (at != std::string::npos) renamed.push_back(fs::path(line.substr(line.rfind(' ') + 1)).filename().string());
        }
        ASSERT_EQ(renamed.size(), 3u);
        EXPECT_EQ(renamed[0], "ODBC0000.DBS");
        EXPECT_EQ(bytes_of(shared), "buffer B\r\n");
    }
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    {
        HeldRun run;
        hold(run, true);
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].form, "P(A.FRM)");
        EXPECT_EQ(failures[0].cause, "P(B.FRM)");
        EXPECT_EQ(failures[0].error.path(), shared.string());
        EXPECT_TRUE(entries().empty());
    }
    fs::remove(journal);
}

// A later group that holds a newer text for a held file takes its place; when
// that group cannot be held, the earlier one has lost its work file and keeps
// its old files at the commit.
TEST_F(HeldRunTest, ANewerTextOfAHeldFileTakesItsPlace) {
    const fs::path module = put("A.BAS", "old\r\n");
    HeldRun run;
    run.replace({{module, "first\r\n"}});
    run.replace({{module, "second\r\n"}, {dir_ / "B.BAS", "b\r\n"}});
    EXPECT_EQ(run.read(module), "second\r\n");
    run.replace({{module, "second\r\n"}});  // the same text: nothing to do
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(module), "second\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS"}));

    run.replace({{module, "third\r\n"}});
    EXPECT_THROW(run.replace({{module, "fourth\r\n"}, {dir_ / "NOFOLDER" / "C.BAS", "c\r\n"}}), FileError);
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), module.string());
    EXPECT_EQ(bytes_of(module), "second\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS"}));
}

// A held run destroyed before its commit leaves every file as it was and no
// work file.
TEST_F(HeldRunTest, AnUncommittedRunLeavesNoWorkFile) {
    const fs::path form = put("FORM1.FRM", "old form\r\n");
    {
        HeldRun run;
        run.replace({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "NEW.BAS", "new\r\n"}});
        EXPECT_EQ(entries(), (std::vector<std::string>{work_file_path(form, dir_ / "FORM1.F~M").filename().string(),
                                                       "FORM1.FRM",
                                                       work_file_path(dir_ / "NEW.BAS").filename().string()}));
    }
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

// Groups held after a mark are dropped by back_to_mark: their work files
// removed, the texts before them read again, nothing of theirs replaced at
// the commit; a held file whose work file such a group took keeps its old
// text at the commit, and says so.
TEST_F(HeldRunTest, GroupsHeldAfterAMarkAreDroppedAsIfNeverHeld) {
    const fs::path a = put("A.BAS", "a old\r\n");
    const fs::path b = put("B.BAS", "b old\r\n");
    const fs::path c = put("C.BAS", "c old\r\n");
    HeldRun run;
    run.replace({{a, "a new\r\n"}});
    run.replace({{c, "c new\r\n"}});
    run.mark();
    run.replace({{b, "b new\r\n"}, {dir_ / "D.BAS", "d\r\n"}});
    run.replace({{c, "c newer\r\n"}});  // takes the work file of C.BAS
    EXPECT_EQ(run.read(c), "c newer\r\n");
    run.back_to_mark();
    EXPECT_EQ(run.read(a), "a new\r\n");
    EXPECT_TRUE(run.holds(c));
    EXPECT_EQ(run.read(b), "b old\r\n");
    EXPECT_FALSE(run.holds(dir_ / "D.BAS"));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"A.BAS", work_file_path(a).filename().string(), "B.BAS", "C.BAS"}));
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), c.string());
    EXPECT_EQ(bytes_of(a), "a new\r\n");
    EXPECT_EQ(bytes_of(b), "b old\r\n");
    EXPECT_EQ(bytes_of(c), "c old\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS", "C.BAS"}));

    // Dropping the mark keeps what was held since.
    run.mark();
    run.replace({{b, "b new\r\n"}});
    run.drop_mark();
    run.back_to_mark();
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(b), "b new\r\n");
}

// A commit while a mark is set (a run that ended inside a form) replaces the
// groups before the mark and nothing held since: their work files go too.
TEST_F(HeldRunTest, ACommitInsideAMarkReplacesOnlyWhatWasHeldBeforeIt) {
    const fs::path a = put("A.FRM", "a old\r\n");
    const fs::path b = put("B.FRM", "b old\r\n");
    HeldRun run;
    run.replace({{a, "a new\r\n"}});
    run.mark();
    run.replace({{b, "b new\r\n"}, {dir_ / "B.PSI", "b items\r\n"}});
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(a), "a new\r\n");
    EXPECT_EQ(bytes_of(b), "b old\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FRM"}));
}

// What a mark puts back besides the groups: the entries of a folder listed
// before the mark that files made since added, a folder listed since, and a
// listing dropped since.
TEST_F(HeldRunTest, AMarkPutsBackTheFolderListings) {
    fs::create_directory(dir_ / "SUB");
    fs::create_directory(dir_ / "GONE");
    put("GONE/X.BAS", "x\r\n");
    HeldRun run;
    const auto entry = [&](const fs::path& folder, const std::string& name) {
        return run.folder_entry(folder.string(), name, fold_ascii);
    };
    run.replace({{dir_ / "A.FPR", "a\r\n"}});
    EXPECT_EQ(entry(dir_, "a.fpr"), "A.FPR");
    EXPECT_EQ(entry(dir_ / "GONE", "x.bas"), "X.BAS");
    run.mark();
    run.replace({{dir_ / "B.FPR", "b\r\n"}});
    run.replace({{dir_ / "SUB" / "C.BAS", "c\r\n"}});
    EXPECT_EQ(entry(dir_, "b.fpr"), "B.FPR");
    EXPECT_EQ(entry(dir_ / "SUB", "c.bas"), "C.BAS");
    EXPECT_TRUE(run.remove(dir_ / "GONE" / "X.BAS"));
    EXPECT_EQ(entry(dir_ / "GONE", "x.bas"), std::nullopt);
    run.back_to_mark();
    EXPECT_FALSE(run.holds(dir_ / "B.FPR"));
    EXPECT_EQ(entry(dir_, "b.fpr"), std::nullopt);
    EXPECT_EQ(entry(dir_, "a.fpr"), "A.FPR");
    EXPECT_EQ(entry(dir_ / "SUB", "c.bas"), std::nullopt);
    // The run goes on from there.
    run.replace({{dir_ / "D.FPR", "d\r\n"}});
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FPR", "D.FPR", "GONE", "SUB"}));
}

// A run of many files makes them durable side by side; a group whose work
// file is gone by then fails alone, named by that file, and keeps its old
// files; the others are replaced.
TEST_F(HeldRunTest, ManyWorkFilesAreMadeDurableTogetherAndAFailureStaysWithItsGroup) {
    HeldRun run;
    std::vector<fs::path> forms;
    for (int i = 0; i < 40; ++i) {
        const std::string base = "F" + std::to_string(i);
        forms.push_back(put(base + ".FRM", "old\r\n"));
        run.replace({{forms.back(), "new " + base + "\r\n"}, {dir_ / (base + ".FPR"), "library\r\n"}});
    }
    ASSERT_EQ(::unlink(work_file_path(dir_ / "F17.FPR").c_str()), 0);
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), (dir_ / "F17.FPR").string());
    EXPECT_NE(std::string(failures[0].what()).find(work_file_path(dir_ / "F17.FPR").filename().string()), std::string::npos) << failures[0].what();
    for (int i = 0; i < 40; ++i) {
        const std::string base = "F" + std::to_string(i);
        EXPECT_EQ(bytes_of(forms[static_cast<std::size_t>(i)]), i == 17 ? "old\r\n" : "new " + base + "\r\n") << base;
        EXPECT_EQ(fs::exists(dir_ / (base + ".FPR")), i != 17) << base;
    }
    EXPECT_FALSE(fs::exists(work_file_path(dir_ / "F17.FRM")));
}

}  // namespace
}  // namespace korvale::vb

namespace korvale::vb {
namespace {

using test_support::Call;
using test_support::CallSeam;
using test_support::RenameSeam;
using save_by_rename_t = void (*)(const fs::path&, const std::string&);
constexpr save_by_rename_t save_by_rename = test_support::SaveByRename;
constexpr save_by_rename_t save_in_place = test_support::SaveInPlace;

// The files of the folder that are not the project's own: work files, old
// files kept under a work name, files left under a name of their own.
std::vector<std::string> run_names(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (n.find('@') != std::string::npos) out.push_back(n);
    return out;
}

class HeldCommitTest : public test::FileFolderTest {
protected:
    // One form's work: it reads A.SMR and A.BAS and writes A.FRM, A.SMR (the
    // same bytes, unless smr is given), A.PSI (new) and A.FPR (new).
    void hold_form_a(HeldRun& run, const std::string& smr = "") {
        run.begin_form("P(A.FRM)");
        run.mark();
        EXPECT_EQ(run.read(dir_ / "A.SMR"), "summary\r\n");
        EXPECT_EQ(run.read(dir_ / "A.BAS"), "module\r\n");
        EXPECT_EQ(run.read(dir_ / "A.FRM"), "old form\r\n");
        run.replace({{dir_ / "A.SMR", smr.empty() ? "summary\r\n" : smr},
                     {dir_ / "A.PSI", "items\r\n"},
                     {dir_ / "A.FRM", "new form\r\n"},
                     {dir_ / "A.FPR", "library\r\n"}});
        EXPECT_EQ(run.join_since_mark(), 0u);
    }
    void put_form_a() {
        put("A.SMR", "summary\r\n");
        put("A.BAS", "module\r\n");
        put("A.FRM", "old form\r\n");
    }
    // Form <name>'s work: it reads the file read (which holds "x"), if any,
    // then writes texts.
    void hold_form(HeldRun& run, const std::string& name, const std::vector<FileText>& texts, const fs::path& read = {}) {
        run.begin_form("P(" + name + ".FRM)");
        run.mark();
        if (!read.empty()) {
            EXPECT_EQ(run.read(read), "x\r\n");
        }
        run.replace(texts);
        run.join_since_mark();
    }
    // Two forms' work, each writing its form file G0.FRM, G1.FRM anew.
    void hold_g0_g1(HeldRun& run) {
        for (const std::size_t g : {std::size_t{0}, std::size_t{1}}) {
            run.begin_form("P(G" + std::to_string(g) + ".FRM)");
            run.mark();
            run.replace({{dir_ / ("G" + std::to_string(g) + ".FRM"), "form\r\n"}});
            run.join_since_mark();
        }
    }
    // A case of a table starts over: the folder holds form A's files only,
    // and run holds A's work with a new summary file.
    void start_form_a(HeldRun& run) {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        put_form_a();
        hold_form_a(run, "summary 11\r\n");
    }
    // Commits run with seam in place; acted: every moment of it came.
    static std::vector<HeldRun::GroupFailure> commit_with(HeldRun& run, std::unique_ptr<test_support::CallSeam> seam,
                                                          bool& acted) {
        test_support::CallSeam* layer = seam.get();
        use_file_layer(std::move(seam));
        std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        acted = layer->all_done();
        use_file_layer(nullptr);
        return failures;
    }
};

// Every file a form read is part of its group's check, written or not: a
// save to a file the run leaves as it is (its summary file, a module it only
// read) keeps the form's files as they are, however the save was made.
TEST_F(HeldCommitTest, AFileTheFormReadButLeavesAsItIsIsChecked) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> save;
    };
    const Case cases[] = {
        {"TheSummaryFileSavedInPlace", "A.SMR", [](const fs::path& p) { save_in_place(p, "summary 10\r\n"); }},
        {"TheSummaryFileSavedByRename", "A.SMR", [](const fs::path& p) { save_by_rename(p, "summary 10\r\n"); }},
        {"AModuleOnlyRead", "A.BAS", [](const fs::path& p) { save_in_place(p, "module 2\r\n"); }},
        {"ItsSameBytesSavedAgain", "A.BAS", [](const fs::path& p) { save_by_rename(p, "module\r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        put_form_a();
        HeldRun run;
        hold_form_a(run);
        const std::string saved = [&] {
            c.save(dir_ / c.file);
            return bytes_of(dir_ / c.file);
        }();
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        EXPECT_EQ(bytes_of(dir_ / c.file), saved);
        if (std::string(c.name) == "ItsSameBytesSavedAgain") {
            // The same bytes: nothing the form stands on changed.
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].error.path(), (dir_ / c.file).string());
        EXPECT_EQ(failures[0].error.reason(), kChangedSinceRead);
        EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old form\r\n");
        EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FRM", "A.SMR"}));
    }
}

// A rollback is a compare and swap too: a file the run replaced is put back
// only while it is still the run's own, a file it made removed only then;
// one someone changed meanwhile stays as it stands and is named.  (The
// rollback here is asked for by a failed rename of A.FPR.)
TEST_F(HeldCommitTest, ARollbackLeavesWhatSomeoneChangedAfterTheRunsRename) {
    put_form_a();
    HeldRun run;
    hold_form_a(run, "summary 11\r\n");
    // Right after A.PSI's rename, before A.FRM's check: someone saves the
    // summary file (the run's new one).
    auto seam = std::make_unique<CallSeam>(Call::NoReplace, "A.PSI", false,
                                           [&] { save_in_place(dir_ / "A.SMR", "summary 10\r\n"); });
    seam->fail_at(Call::NoReplace, "A.FPR");
    use_file_layer(std::move(seam));
    const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
    use_file_layer(nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].changed);
    EXPECT_EQ(failures[0].error.path(), (dir_ / "A.FPR").string());
    const std::string reason = failures[0].error.reason();
    EXPECT_NE(reason.find((dir_ / "A.SMR").string() + " は" + kChangedSinceReplaced), std::string::npos) << reason;
    for (const char* back : {"A.PSI", "A.FRM"})
        EXPECT_NE(reason.find((dir_ / back).string() + " は元に戻しました"), std::string::npos) << reason;
    EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 10\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old form\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FRM", "A.SMR"}));
}

// A file of the form changed after the run's first files of it were in
// place (another project's run of the same form, which read them, or an
// editor's save at that moment): whoever changed it may have worked from the
// run's files, so they stay as they stand, each named, and nothing older is
// put back.  A change written before the run's renames began (an editor's
// save while the run generated) finds the form's files as they were.
TEST_F(HeldCommitTest, AChangeAfterTheRunsFilesWereInPlaceLeavesThem) {
    struct Case {
        const char* name;
        const char* file;  // saved by rename right before its own rename
        bool written_before;  // its bytes written before the commit began
        std::string smr;      // the summary file at the end
        bool psi;             // A.PSI, the run's new file, stands
    };
    const Case cases[] = {
        {"TheFirstFileBeforeAnyRename", "A.SMR", false, "theirs\r\n", false},
        {"ALaterFileAfterTheFirstRenames", "A.FRM", false, "summary 11\r\n", true},
        {"ALaterFileWrittenBeforeTheCommit", "A.FRM", true, "summary\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Their text waits beside the folder until it is renamed in.
        const fs::path theirs = dir_.string() + ".theirs";
        const auto write_theirs = [&] { std::ofstream(theirs, std::ios::binary) << "theirs\r\n"; };
        if (c.written_before) {
            write_theirs();
            // Written clock ticks before anything of the run's.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        HeldRun run;
        start_form_a(run);
        const fs::path file = dir_ / c.file;
        use_file_layer(std::make_unique<CallSeam>(Call::Exchange, c.file, true, [&] {
            if (!c.written_before) write_theirs();
            fs::rename(theirs, file);
        }));
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        use_file_layer(nullptr);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].error.path(), file.string());
        EXPECT_EQ(bytes_of(file), "theirs\r\n");
        EXPECT_EQ(bytes_of(dir_ / "A.SMR"), c.smr);
        EXPECT_EQ(fs::exists(dir_ / "A.PSI"), c.psi);
        EXPECT_FALSE(fs::exists(dir_ / "A.FPR"));
        const std::string reason = failures[0].error.reason();
        if (c.psi) {
            for (const char* left : {"A.SMR", "A.PSI"})
                EXPECT_NE(reason.find((dir_ / left).string() + " は" + kLeftForOthers), std::string::npos) << reason;
        }
        EXPECT_EQ(run_names(entries()), std::vector<std::string>{});
    }
}

// Another run that finished the same form first left the very bytes this
// run would write: nothing is lost and nothing is put back.
TEST_F(HeldCommitTest, AFileThatAlreadyHoldsTheRunsBytesIsNoConflict) {
    put_form_a();
    HeldRun run;
    hold_form_a(run, "summary 11\r\n");
    use_file_layer(std::make_unique<RenameSeam>("A.PSI", false, [&] {
        save_by_rename(dir_ / "A.FRM", "new form\r\n");
        save_in_place(dir_ / "A.FPR", "library\r\n");
    }));
    EXPECT_TRUE(run.commit_groups().empty());
    use_file_layer(nullptr);
    EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FPR"), "library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FPR", "A.FRM", "A.PSI", "A.SMR"}));
}

// Another run of the form leaves the very bytes this run writes right before
// this run's exchange (by rename, or written into the file): the file the
// exchange displaces holds the run's own bytes, which is no change.
TEST_F(HeldCommitTest, AFileLeftWithTheRunsBytesRightBeforeItsExchangeIsNoChange) {
    for (const bool by_rename : {true, false}) {
        SCOPED_TRACE(by_rename ? "by rename" : "in place");
        HeldRun run;
        start_form_a(run);
        bool acted = false;
        const std::vector<HeldRun::GroupFailure> failures = commit_with(
            run,
            std::make_unique<CallSeam>(Call::Exchange, "A.FRM", true,
                                       [&] { (by_rename ? save_by_rename : save_in_place)(dir_ / "A.FRM", "new form\r\n"); }),
            acted);
        EXPECT_TRUE(acted);
        for (const HeldRun::GroupFailure& f : failures) ADD_FAILURE() << f.error.what();
        EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
        EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
        EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FPR", "A.FRM", "A.PSI", "A.SMR"}));
    }
}

// The old file an exchange displaced goes at the end only while it is still
// the file the run read: written into meanwhile (through a descriptor an
// editor kept open), it stays under a name of its own and is named.
TEST_F(HeldCommitTest, AWriteIntoTheDisplacedOldFileIsKeptUnderANameOfItsOwn) {
    HeldRun run;
    start_form_a(run);
    const fs::path displaced = work_file_path(dir_ / "A.FRM");
    bool acted = false;
    const std::vector<HeldRun::GroupFailure> failures = commit_with(
        run, std::make_unique<CallSeam>(Call::NoReplace, "A.FPR", true, [&] { save_in_place(displaced, "written into the old one\r\n"); }),
        acted);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
    const std::vector<std::string> left = run_names(entries());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with("A.FRM.") && left[0].ends_with(".kept")) << left[0];
    EXPECT_EQ(bytes_of(dir_ / left[0]), "written into the old one\r\n");
    const std::vector<replacing::LeftFile> named = run.take_left_files();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].at, dir_ / left[0]);
}

// A file a form only reads (B) that a later form (A) replaces, committed
// first because it shares another file with an earlier form (C): when that
// unit is rolled back, the file is put back by the run's own exchanges,
// which move its change time; B still finds the file it read, and is
// replaced.
TEST_F(HeldCommitTest, TheRunsOwnRollbackOfAFileAFormReadIsNoChange) {
    put("X.BAS", "x\r\n");
    put("A.FRM", "old a\r\n");
    // Old enough that the identity alone tells.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    HeldRun run;
    hold_form(run, "C", {{dir_ / "C.FRM", "c\r\n"}, {dir_ / "Y.DBS", "y by C\r\n"}});
    hold_form(run, "B", {{dir_ / "B.FRM", "b\r\n"}}, dir_ / "X.BAS");
    hold_form(run, "A", {{dir_ / "X.BAS", "x by A\r\n"}, {dir_ / "A.FRM", "a\r\n"}, {dir_ / "Y.DBS", "y by A\r\n"}});
    bool acted = false;
    auto seam = std::make_unique<CallSeam>();
    seam->fail_at(Call::Exchange, "A.FRM");
    const std::vector<HeldRun::GroupFailure> failures = commit_with(run, std::move(seam), acted);
    EXPECT_TRUE(acted);
    std::vector<std::string> kept;
    for (const HeldRun::GroupFailure& f : failures) kept.push_back(f.form);
    EXPECT_EQ(kept, (std::vector<std::string>{"P(C.FRM)", "P(A.FRM)"}));
    EXPECT_EQ(bytes_of(dir_ / "X.BAS"), "x\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old a\r\n");
    EXPECT_EQ(bytes_of(dir_ / "B.FRM"), "b\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FRM", "X.BAS"}));
}

// A save of a later file of the form made before the run's first new file of
// it stood, whose time is no earlier than that file's (one tick of the coarse
// clock of file times, or a clock ahead): nobody can have worked from the
// run's files, so they are put back.
TEST_F(HeldCommitTest, AChangeBeforeTheRunsFirstFileStoodIsRolledBackWhateverItsTime) {
    HeldRun run;
    start_form_a(run);
    bool acted = false;
    const std::vector<HeldRun::GroupFailure> failures = commit_with(
        run, std::make_unique<CallSeam>(Call::Exchange, "A.SMR", true, [&] {
            save_by_rename(dir_ / "A.FRM", "theirs\r\n");
            struct timespec later {};
            ::clock_gettime(CLOCK_REALTIME, &later);
            later.tv_sec += 10;
            const struct timespec times[2] = {later, later};
            ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "A.FRM").c_str(), times, 0), 0);
        }),
        acted);
    EXPECT_TRUE(acted);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].changed);
    EXPECT_EQ(failures[0].error.path(), (dir_ / "A.FRM").string());
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "theirs\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FRM", "A.SMR"}));
}

// A file the run replaces counts as changed only when its bytes differ from
// those the form read: saved again with the same bytes (a new inode, by
// rename) before the commit, it is replaced as if untouched.
TEST_F(HeldCommitTest, AFileTheRunReplacesSavedAgainWithTheBytesItReadIsNoChange) {
    put_form_a();
    HeldRun run;
    hold_form_a(run, "summary 11\r\n");
    save_by_rename(dir_ / "A.FRM", "old form\r\n");
    save_by_rename(dir_ / "A.SMR", "summary\r\n");
    EXPECT_TRUE(run.commit_groups().empty());
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FPR", "A.FRM", "A.PSI", "A.SMR"}));
}

// A file two forms write whose later text is the file's own bytes again is
// not renamed over: it keeps its inode and its time, as any file whose bytes
// stay.
TEST_F(HeldCommitTest, ASharedFileWhoseLastTextIsItsOwnKeepsItsInode) {
    const fs::path model = put("ITEM.DBS", "shared\r\n");
    const Identity before = identity_of(model);
    HeldRun run;
    for (const char* form : {"A", "B"}) {
        run.begin_form(std::string("P(") + form + ".FRM)");
        run.mark();
        run.replace({{dir_ / (std::string(form) + ".FRM"), "form\r\n"},
                     {model, form[0] == 'A' ? "first form's\r\n" : "shared\r\n"}});
        run.join_since_mark();
    }
    EXPECT_TRUE(run.commit_groups().empty());
    EXPECT_EQ(bytes_of(model), "shared\r\n");
    EXPECT_TRUE(same_identity(identity_of(model), before));
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FRM", "ITEM.DBS"}));
}

// ---- Every destructive step only on the run's own file -------------------------

// A second save that comes between the run's exchange (whose check found the
// first save) and the exchange that puts the first one back is the newer
// one: it stands at the name, the first is left under a name of its own and
// named.  The same for a save that comes between a rollback's check of a
// file the run replaced and its exchange back (the rollback asked for by a
// failed rename of A.FRM).
TEST_F(HeldCommitTest, ASaveBetweenTwoExchangesStandsAndTheOlderOneIsNamed) {
    struct Moment {
        const char* file;
        int nth;  // of the exchanges onto file
        bool before;
        bool by_rename;
        const char* bytes;
    };
    struct Case {
        const char* name;
        const char* file;  // the file saved
        std::vector<Moment> moments;
        std::string last;   // its bytes at the end
        std::string older;  // the bytes left under a name of their own ("" none)
    };
    const std::vector<Case> cases = {
        // A save in place right before A.FRM's exchange (the check after it
        // fails), then one by rename right before the exchange back.
        {"TheFileBeingReplaced",
         "A.FRM",
         {{"A.FRM", 1, true, false, "first save\r\n"}, {"A.FRM", 2, true, true, "second save\r\n"}},
         "second save\r\n",
         "first save\r\n"},
        // A.SMR was replaced, the unit fails at A.FRM; a save right before
        // A.SMR's exchange back stands, and the old summary the run
        // displaced goes.
        {"AFileTheRollbackPutsBack", "A.SMR", {{"A.SMR", 2, true, true, "first save\r\n"}}, "first save\r\n", ""},
        // The same, and a second save right after that exchange back.
        {"AFileTheRollbackPutsBackSavedTwice",
         "A.SMR",
         {{"A.SMR", 2, true, true, "first save\r\n"}, {"A.SMR", 2, false, true, "second save\r\n"}},
         "second save\r\n",
         "first save\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldRun run;
        start_form_a(run);
        auto seam = std::make_unique<CallSeam>();
        for (const Moment& m : c.moments) {
            seam->at(
                Call::Exchange, m.file, m.before,
                [this, m] { (m.by_rename ? save_by_rename : save_in_place)(dir_ / m.file, m.bytes); }, m.nth);
        }
        if (std::string(c.file) == "A.SMR") seam->fail_at(Call::Exchange, "A.FRM");
        bool acted = false;
        const std::vector<HeldRun::GroupFailure> failures = commit_with(run, std::move(seam), acted);
        EXPECT_TRUE(acted);
        const fs::path file = dir_ / c.file;
        EXPECT_EQ(bytes_of(file), c.last);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].changed, std::string(c.file) == "A.FRM");
        const std::string reason = failures[0].error.reason();
        const std::vector<std::string> left = run_names(entries());
        if (c.older.empty()) {
            EXPECT_EQ(left, std::vector<std::string>{});
        } else {
            ASSERT_EQ(left.size(), 1u) << reason;
            EXPECT_TRUE(left[0].starts_with(std::string(c.file) + ".") && left[0].ends_with(".kept")) << left[0];
            EXPECT_EQ(bytes_of(dir_ / left[0]), c.older);
            EXPECT_NE(reason.find((dir_ / left[0]).string()), std::string::npos) << reason;
        }
        if (std::string(c.file) == "A.SMR") {
            EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old form\r\n");
            EXPECT_NE(reason.find((dir_ / "A.SMR").string() + " は" + kChangedSinceReplaced), std::string::npos)
                << reason;
            EXPECT_FALSE(fs::exists(dir_ / "A.PSI"));
        } else {
            // Saved after the run's first files were in place: they stay.
            EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
            EXPECT_TRUE(fs::exists(dir_ / "A.PSI"));
        }
        EXPECT_FALSE(fs::exists(dir_ / "A.FPR"));
    }
}

// A file one form leaves as it is (so that it is one of that form's inputs)
// and a later form of the run writes anew, committed first because that
// form shares another file with an earlier one: the earlier form's check
// sees the run's own rename, which is no change by anybody.
TEST_F(HeldCommitTest, TheRunsOwnRenameOfAFileAFormReadIsNoChange) {
    put("X.DBS", "x\r\n");
    HeldRun run;
    hold_form(run, "C", {{dir_ / "C.FRM", "c\r\n"}, {dir_ / "Y.DBS", "y by C\r\n"}});
    hold_form(run, "A", {{dir_ / "A.FRM", "a\r\n"}, {dir_ / "X.DBS", "x\r\n"}}, dir_ / "X.DBS");
    hold_form(run, "B", {{dir_ / "B.FRM", "b\r\n"}, {dir_ / "X.DBS", "x by B\r\n"}, {dir_ / "Y.DBS", "y by B\r\n"}});
    const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
    for (const HeldRun::GroupFailure& f : failures) ADD_FAILURE() << f.form << ": " << f.error.what();
    EXPECT_EQ(bytes_of(dir_ / "X.DBS"), "x by B\r\n");
    EXPECT_EQ(bytes_of(dir_ / "Y.DBS"), "y by B\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "a\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FRM", "C.FRM", "X.DBS", "Y.DBS"}));
}

// A file the form found absent (its open failed) is expected absent: one
// made right after, in place or by rename, keeps the form and is named.
TEST_F(HeldCommitTest, AFileThatAppearsAfterTheFormFoundNoneKeepsTheForm) {
    for (const bool by_rename : {false, true}) {
        SCOPED_TRACE(by_rename ? "by rename" : "in place");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        put("A.FRM", "old form\r\n");
        HeldRun run;
        run.begin_form("P(A.FRM)");
        run.mark();
        EXPECT_EQ(run.read_fault(dir_ / "A.SMR"), ENOENT);
        (by_rename ? save_by_rename : save_in_place)(dir_ / "A.SMR", "theirs\r\n");
        // What the form then writes stands on the summary it did not find.
        EXPECT_EQ(run.read(dir_ / "A.SMR"), "theirs\r\n");
        run.replace({{dir_ / "A.SMR", "defaults\r\n"}, {dir_ / "A.FRM", "new form\r\n"}});
        run.join_since_mark();
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].error.path(), (dir_ / "A.SMR").string());
        EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "theirs\r\n");
        EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old form\r\n");
        EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "A.SMR"}));
    }
}

// A copy that keeps the time (cp -p, touch -r, rsync -t --inplace) changes
// a file with the same size and the old time: its change of status tells
// before the commit; right before the file's exchange, which moves that time
// itself, its bytes tell.
TEST_F(HeldCommitTest, ASameSizeChangeThatKeepsTheTimeIsSeen) {
    const auto same_size_old_time = [](const fs::path& path) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::string same_size = bytes_of(path);
        same_size[0] = 'X';
        save_in_place(path, same_size);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const struct {
        const char* file;
        bool at_exchange;  // right before the file's own exchange, else before the commit
    } cases[] = {{"A.BAS", false}, {"A.FRM", false}, {"A.FRM", true}, {"A.SMR", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.at_exchange ? " at its exchange" : " before the commit"));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        put_form_a();
        // Old enough that the identity alone tells, as for any file not just saved.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        HeldRun run;
        hold_form_a(run, "summary 11\r\n");
        const fs::path path = dir_ / c.file;
        const std::string read = bytes_of(path);
        if (c.at_exchange) use_file_layer(std::make_unique<CallSeam>(Call::Exchange, c.file, true, [&] { same_size_old_time(path); }));
        else same_size_old_time(path);
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups();
        use_file_layer(nullptr);
        EXPECT_EQ(bytes_of(path).size(), read.size());
        EXPECT_EQ(bytes_of(path)[0], 'X');
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].error.path(), path.string());
        // Its time says it was written before the run's first file of the
        // form stood: none of them stays.
        EXPECT_EQ(bytes_of(dir_ / "A.SMR"), std::string(c.file) == "A.SMR" ? "Xummary\r\n" : "summary\r\n");
        EXPECT_EQ(run_names(entries()), std::vector<std::string>{});
    }
}

// A run killed right after an exchange leaves the old file at its work name,
// or, when an editor saved by rename right before that exchange, the save;
// a run that had to leave a save at its own work name (no name of the save's
// own could be made) leaves it there too.  The next run that replaces a file
// in the folder removes the ended run's own files only (its record gives
// their bytes); a save stays under a name of its own and is named.
TEST_F(HeldCommitTest, TheNextRunKeepsASaveAnEndedRunLeftAtItsName) {
    enum class Ended { KilledAfterTheExchange, KilledAfterASaveAndTheExchange, LeftASaveAtItsWorkName };
    // The next run holds its replacements (a batch run) or makes them at once
    // (a run at a window): either names what it kept.
    for (const bool next_held : {true, false})
    for (const Ended ended : {Ended::KilledAfterTheExchange, Ended::KilledAfterASaveAndTheExchange, Ended::LeftASaveAtItsWorkName}) {
        SCOPED_TRACE(std::string(next_held ? "held, " : "at once, ") + std::to_string(static_cast<int>(ended)));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        put_form_a();
        const pid_t run_pid = ::fork();
        if (run_pid == 0) {
            HeldRun run;
            hold_form_a(run, "summary 11\r\n");
            auto seam = std::make_unique<CallSeam>();
            const fs::path form = dir_ / "A.FRM";
            if (ended == Ended::LeftASaveAtItsWorkName) {
                // Every name of its own the save could get is taken.
                for (int n = 0; n < 10; ++n)
                    put(work_file_path(form, dir_ / ("A.FRM.kept" + (n == 0 ? std::string() : std::to_string(n))))
                            .filename()
                            .string(),
                        "taken\r\n");
                seam->at(Call::Exchange, "A.FRM", true, [&] { save_in_place(form, "theirs\r\n"); }, 1);
                seam->at(Call::Exchange, "A.FRM", true, [&] { save_by_rename(form, "second save\r\n"); }, 2);
            } else {
                seam->at(Call::Exchange, "A.FRM", false, [] { ::_exit(0); });
                if (ended == Ended::KilledAfterASaveAndTheExchange)
                    seam->at(Call::Exchange, "A.FRM", true, [&] { save_by_rename(form, "theirs\r\n"); });
            }
            use_file_layer(std::move(seam));
            run.commit_groups();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(run_pid, &status, 0), run_pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const auto& e : fs::directory_iterator(dir_))
            if (bytes_of(e.path()) == "taken\r\n") fs::remove(e.path());
        EXPECT_FALSE(run_names(entries()).empty());

        HeldRun held_next;
        DiskFiles disk_next;
        FileStore& next = next_held ? static_cast<FileStore&>(held_next) : disk_next;
        next.replace({{dir_ / "OTHER.BAS", "other\r\n"}});
        EXPECT_TRUE(held_next.commit().empty());
        const std::vector<replacing::LeftFile> named = next.take_left_files();
        const std::vector<std::string> left = run_names(entries());
        if (ended == Ended::KilledAfterTheExchange) {
            EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
            EXPECT_EQ(left, std::vector<std::string>{});
            EXPECT_TRUE(named.empty());
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left[0].starts_with("A.FRM.") && left[0].ends_with(".kept")) << left[0];
        EXPECT_EQ(bytes_of(dir_ / left[0]), "theirs\r\n");
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].target, dir_ / "A.FRM");
        EXPECT_EQ(named[0].at, dir_ / left[0]);
    }
}

// A file system without RENAME_EXCHANGE (and without a rename that refuses
// to replace): the file checked gets a second name of the run's before the
// plain rename, and is compared after it; a file made where there was none
// is made by a link, which refuses to replace.
TEST_F(HeldCommitTest, WithoutAnExchangeASaveAroundTheRenameIsKept) {
    struct Case {
        const char* name;
        Call call;             // the moment: right before this call onto file
        const char* file;
        std::function<void(const fs::path&)> act;
        bool kept;             // the form is kept
        std::string expected;  // file's bytes at the end ("" and kept: no file)
        bool before = true;    // before the call, else right after it
    };
    const Case cases[] = {
        {"NobodyTouchesIt", Call::Open, "none", nullptr, false, "new form\r\n"},
        {"ASaveInPlaceRightBeforeTheRename", Call::Rename, "A.FRM",
         [](const fs::path& p) { save_in_place(p, "theirs\r\n"); }, true, "theirs\r\n"},
        {"ASaveByRenameBeforeTheLink", Call::Link, "A.FRM", [](const fs::path& p) { save_by_rename(p, "theirs\r\n"); },
         true, "theirs\r\n"},
        {"AFileMadeWhereTheRunFoundNone", Call::Link, "A.PSI", [](const fs::path& p) { save_in_place(p, "theirs\r\n"); },
         true, "theirs\r\n"},
        // Right after the link of the file checked: the rename would make it anew.
        {"ADeletionAfterTheLink", Call::Link, "A.FRM", [](const fs::path& p) { fs::remove(p); }, true, "", false},
        {"ASaveByRenameAfterTheLink", Call::Link, "A.FRM", [](const fs::path& p) { save_by_rename(p, "theirs\r\n"); },
         true, "theirs\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldRun run;
        start_form_a(run);
        auto seam = std::make_unique<CallSeam>();
        seam->without_exchange();
        const fs::path file = dir_ / c.file;
        if (c.act) seam->at(c.call, c.file, c.before, [&] { c.act(file); });
        bool acted = false;
        const std::vector<HeldRun::GroupFailure> failures = commit_with(run, std::move(seam), acted);
        EXPECT_TRUE(acted);
        if (!c.kept) {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "new form\r\n");
            EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
            EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "A.FPR", "A.FRM", "A.PSI", "A.SMR"}));
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].changed);
        EXPECT_EQ(failures[0].error.path(), file.string());
        if (c.expected.empty()) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(bytes_of(file), c.expected);
        }
        // Saved after the run's first file was in place: the run's files stay.
        EXPECT_EQ(bytes_of(dir_ / "A.SMR"), "summary 11\r\n");
        if (std::string(c.file) != "A.FRM") {
            EXPECT_EQ(bytes_of(dir_ / "A.FRM"), "old form\r\n");
        }
        EXPECT_FALSE(fs::exists(dir_ / "A.FPR"));
        EXPECT_EQ(run_names(entries()), std::vector<std::string>{});
    }
}

// The last file (the project file): its new text on disk before any form's
// file is renamed; checked right before its own rename and made anew from
// the file as it is when someone changed it; when it cannot be written, the
// forms whose lines it lacks are kept, the others replaced.
class ProjectLast final : public LastFile {
public:
    explicit ProjectLast(fs::path p) : path_(std::move(p)) {}
    const fs::path& path() const override { return path_; }
    Text text_for(const std::string& now, const std::vector<std::size_t>& failed) override {
        ++made;
        Text t;
        std::string bytes = now;
        for (const std::size_t g : {std::size_t{0}, std::size_t{1}}) {
            if (std::find(failed.begin(), failed.end(), g) != failed.end()) continue;
            const std::string line = "Module=G" + std::to_string(g) + "\r\n";
            if (now.find(line) != std::string::npos) continue;
            bytes += line;
            t.needs.push_back(g);
        }
        t.bytes = bytes;
        return t;
    }
    std::vector<std::size_t> groups_served() const override { return {0, 1}; }
    int made = 0;

private:
    fs::path path_;
};

TEST_F(HeldCommitTest, TheProjectFileIsReplacedLastCheckedAndMadeAnew) {
    struct Case {
        const char* name;
        std::string before;                 // the project file before the run
        const char* seam;                   // the rename at which something happens
        bool seam_before;
        std::function<void(const fs::path&)> act;
        long fault_write_of_project;        // fail the project work file's write (0: none)
        std::string after;
        std::vector<std::size_t> kept;      // the groups kept for the project file
    };
    const auto add_line = [](const fs::path& p) {
        std::ofstream(p, std::ios::binary | std::ios::app) << "Module=THEIRS\r\n";
    };
    const auto add_line_by_rename = [](const fs::path& p) {
        save_by_rename(p, test_support::ReadFileBytes(p) + "Module=THEIRS\r\n");
    };
    const std::vector<Case> cases = {
        {"NobodyTouchesIt", "Type=Exe\r\n", "", false, nullptr, 0, "Type=Exe\r\nModule=G0\r\nModule=G1\r\n", {}},
        {"ALineAddedWhileItsWorkFileWaits", "Type=Exe\r\n", "P.VBP", true, add_line, 0,
         "Type=Exe\r\nModule=THEIRS\r\nModule=G0\r\nModule=G1\r\n", {}},
        {"ALineAddedByRenameWhileTheFormsAreRenamed", "Type=Exe\r\n", "G1.FRM", false, add_line_by_rename, 0,
         "Type=Exe\r\nModule=THEIRS\r\nModule=G0\r\nModule=G1\r\n", {}},
        // G1's line is there already: only G0 needs the file written.
        {"ItsWorkFileCannotBeWritten", "Type=Exe\r\nModule=G1\r\n", "", false, nullptr, 5, "Type=Exe\r\nModule=G1\r\n",
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path vbp = put("P.VBP", c.before);
        HeldRun run;
        hold_g0_g1(run);
        ProjectLast last(vbp);
        if (c.fault_write_of_project) {
            // The commit's fifth call (after the sync and close of each form's
            // work file) is the write of the project file's work file.
            use_file_layer(fault_layer(c.fault_write_of_project, ""));
        } else if (c.act) {
            use_file_layer(std::make_unique<RenameSeam>(c.seam, c.seam_before, [&] { c.act(vbp); }));
        }
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups(&last);
        use_file_layer(nullptr);
        EXPECT_EQ(bytes_of(vbp), c.after);
        std::vector<std::size_t> kept;
        for (const HeldRun::GroupFailure& f : failures) {
            EXPECT_TRUE(f.by_last);
            EXPECT_EQ(f.error.path(), vbp.string());
            kept.push_back(f.group);
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(last.failure.has_value(), !c.kept.empty());
        for (const std::size_t g : {std::size_t{0}, std::size_t{1}}) {
            const bool is_kept = std::find(kept.begin(), kept.end(), g) != kept.end();
            EXPECT_EQ(fs::exists(dir_ / ("G" + std::to_string(g) + ".FRM")), !is_kept) << g;
        }
        std::size_t files = 1 + 2 - kept.size();
        EXPECT_EQ(entries().size(), files);  // no work file left
    }
}

// The project file saved right before each of its exchanges, four times
// over (the commit's check of what the exchange displaced, the exchange
// back, the next try): no save is lost.  Each stands at the name or, where
// two saves were made on two different files between the run's steps, the
// one the name does not hold is left under a name of its own and named; the
// forms' lines are in the file at the end.
TEST_F(HeldCommitTest, AProjectFileSavedBeforeEachOfItsExchangesLosesNoSave) {
    for (const bool by_rename : {false, true}) {
        SCOPED_TRACE(by_rename ? "by rename" : "in place");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path vbp = put("P.VBP", "Type=Exe\r\n");
        HeldRun run;
        hold_g0_g1(run);
        ProjectLast last(vbp);
        auto seam = std::make_unique<CallSeam>();
        std::vector<std::string> saved;
        for (int n = 1; n <= 4; ++n) {
            seam->at(
                Call::Exchange, "P.VBP", true,
                [&, n] {
                    const std::string line = "Module=THEIRS" + std::to_string(n) + "\r\n";
                    (by_rename ? save_by_rename : save_in_place)(vbp, bytes_of(vbp) + line);
                    saved.push_back(line);
                },
                n);
        }
        use_file_layer(std::move(seam));
        const std::vector<HeldRun::GroupFailure> failures = run.commit_groups(&last);
        use_file_layer(nullptr);
        EXPECT_TRUE(failures.empty());
        EXPECT_FALSE(last.failure.has_value());
        EXPECT_GE(saved.size(), 2u);
        const std::string now = bytes_of(vbp);
        for (const char* line : {"Module=G0\r\n", "Module=G1\r\n"}) EXPECT_NE(now.find(line), std::string::npos) << now;
        std::vector<std::string> named;
        for (const fs::path& left : last.left) named.push_back(left.filename().string());
        EXPECT_EQ(run_names(entries()), named);
        for (const std::string& line : saved) {
            bool kept = now.find(line) != std::string::npos;
            for (const fs::path& left : last.left) kept = kept || bytes_of(left).find(line) != std::string::npos;
            EXPECT_TRUE(kept) << line;
        }
    }
}

// Without RENAME_EXCHANGE too, a line added to the project file in place
// right before its plain rename is seen after it (in the old file the run
// linked) and kept: the file goes back, is read again and gets the forms'
// lines on it.
TEST_F(HeldCommitTest, WithoutAnExchangeALineAddedToTheProjectFileRightBeforeItsRenameIsKept) {
    const fs::path vbp = put("P.VBP", "Type=Exe\r\n");
    HeldRun run;
    hold_g0_g1(run);
    ProjectLast last(vbp);
    auto seam = std::make_unique<CallSeam>(Call::Rename, "P.VBP", true, [&] {
        std::ofstream(vbp, std::ios::binary | std::ios::app) << "Module=THEIRS\r\n";
    });
    seam->without_exchange();
    CallSeam* layer = seam.get();
    use_file_layer(std::move(seam));
    const std::vector<HeldRun::GroupFailure> failures = run.commit_groups(&last);
    const bool acted = layer->all_done();
    use_file_layer(nullptr);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(last.failure.has_value());
    EXPECT_EQ(bytes_of(vbp), "Type=Exe\r\nModule=THEIRS\r\nModule=G0\r\nModule=G1\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"G0.FRM", "G1.FRM", "P.VBP"}));
}

// When the project file cannot be renamed at the end, the forms already
// replaced whose lines it lacks are put back (each only while it is the
// run's own).
TEST_F(HeldCommitTest, AProjectFileThatCannotBeRenamedPutsBackTheFormsThatNeedIt) {
    const fs::path vbp = put("P.VBP", "Type=Exe\r\nModule=G1\r\n");
    put("G0.FRM", "old 0\r\n");
    put("G1.FRM", "old 1\r\n");
    HeldRun run;
    for (const std::size_t g : {std::size_t{0}, std::size_t{1}}) {
        run.begin_form("P(G" + std::to_string(g) + ".FRM)");
        run.mark();
        const fs::path form = dir_ / ("G" + std::to_string(g) + ".FRM");
        EXPECT_EQ(run.read(form), "old " + std::to_string(g) + "\r\n");
        run.replace({{form, "new\r\n"}});
        run.join_since_mark();
    }
    // The fault layer counts the commit's calls: find the project's rename.
    const fs::path journal = dir_.string() + ".journal";
    long n = 0;
    // Runs the same commit with every call counted but none failing, on a copy.
    {
        const fs::path copy = dir_.string() + ".copy";
        fs::remove_all(copy);
        fs::copy(dir_, copy);
        // (Without the work files the held run has written.)
        for (const auto& e : fs::directory_iterator(copy))
            if (e.path().filename().string().find('@') != std::string::npos) fs::remove(e.path());
        HeldRun dry;
        for (const std::size_t g : {std::size_t{0}, std::size_t{1}}) {
            dry.begin_form("P(G" + std::to_string(g) + ".FRM)");
            dry.mark();
            dry.read(copy / ("G" + std::to_string(g) + ".FRM"));
            dry.replace({{copy / ("G" + std::to_string(g) + ".FRM"), "new\r\n"}});
            dry.join_since_mark();
        }
        ProjectLast last(copy / "P.VBP");
        use_file_layer(fault_layer(0, journal.string()));
        EXPECT_TRUE(dry.commit_groups(&last).empty());
        use_file_layer(nullptr);
        std::ifstream lines(journal);
        for (std::string line; std::getline(lines, line);)
            if (line.find(" rename ") != std::string::npos && line.ends_with("/P.VBP")) n = std::stol(line);
        fs::remove_all(copy);
        fs::remove(journal);
    }
    ASSERT_GT(n, 0);
    ProjectLast last(vbp);
    use_file_layer(fault_layer(n, ""));
    const std::vector<HeldRun::GroupFailure> failures = run.commit_groups(&last);
    use_file_layer(nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].group, 0u);
    EXPECT_TRUE(failures[0].by_last);
    ASSERT_TRUE(last.failure.has_value());
    EXPECT_EQ(bytes_of(vbp), "Type=Exe\r\nModule=G1\r\n");
    EXPECT_EQ(bytes_of(dir_ / "G0.FRM"), "old 0\r\n");
    EXPECT_EQ(bytes_of(dir_ / "G1.FRM"), "new\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"G0.FRM", "G1.FRM", "P.VBP"}));
}

}  // namespace
}  // namespace korvale::vb
