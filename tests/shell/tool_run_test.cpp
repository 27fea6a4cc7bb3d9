// A run at the window whose project is chosen in the open dialog, as after
// "korvale /tool" or "korvale" with nothing else: with "/tool" Generate only
// rewrites the summary file, as in a "/tool" run that names its project; a
// summary file another program changed meanwhile is saved over only when the
// person says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/gen_execute.h"
#include "startup_harness.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"

namespace korvale::shell::testing {
namespace {

namespace fs = std::filesystem;

// A copy of the summary editor's project, opened at the window through the
// open dialog with the arguments given, URIAGE chosen in the form selection.
struct WindowRun {
    explicit WindowRun(std::vector<std::string> args) : world(std::move(args)), s(*world.session) {
        fs::copy(fs::path(KORVALE_FIXTURES_DIR) / "summary_editor", project.path, fs::copy_options::recursive);
        world.dialog->push_choice((project / "SAMPLE.VBP").string());
        s.desktop.modal_driver = [this](platform::Form& form) {
            if (&form == &s.form_select.form()) {
                for (int i = 0; i < s.form_select.list().ListCount(); ++i)
                    s.form_select.Selected(i, s.form_select.list().List(i).find("URIAGE") != std::string::npos);
                s.form_select.ok_button().raise_click();
            }
            form.Hide();
        };
    }
    // Execute, in a cell of the table.
    void execute() {
        s.main_screen.body(0, 3).SetFocus();
        try {
            s.main_screen.form().control("MN_Execute").raise_click();
        } catch (const vb::ProgramEnd&) {
            // the last form chosen: the run ends
        }
    }

    TempFolder project;
    SessionWorld world;
    Session& s;
};

TEST(ToolRun, AProjectChosenInTheDialogIsGeneratedAsATool) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/tool"}, std::vector<std::string>{"/TOOL", "/omitinf"}}) {
        SCOPED_TRACE(args.front() + " " + std::to_string(args.size()));
        WindowRun run(args);
        const TempFolder& project = run.project;
        const std::string form_before = read_bytes(project / "URIAGE.FRM");
        run.s.start();
        ASSERT_EQ(run.world.dialog->shown().size(), 1u);
        ASSERT_TRUE(run.s.shell.G_ToolRun);

        run.execute();

        const std::vector<std::string> log = run.world.log_lines();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("(URIAGE.SMR) の書換えを行いました。") != std::string::npos;
        })) << ::testing::PrintToString(log);
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("の構成要素の生成処理を開始します。") != std::string::npos;
        })) << ::testing::PrintToString(log);
        EXPECT_EQ(read_bytes(project / "URIAGE.FRM"), form_before);
        EXPECT_FALSE(fs::exists(project / "URIAGE.FPR"));
    }
}

// The summary file is edited in a text editor while its form is open (its
// font size and an item's length), then Execute is pressed: the person is
// asked, No by default.  No keeps the file as the editor left it, saves and
// generates nothing and leaves the table on the screen; Yes saves the table
// over it and goes on, with "/tool" or without.
TEST(ToolRun, ASummaryFileChangedOnDiskAfterItWasReadIsSavedOverOnlyWhenThePersonSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* saved_line;  // the log line of the save and what follows it
    } cases[] = {
        {"/tool", {"/tool"}, "(URIAGE.SMR) の書換えを行いました。"},
        {"a generation at the window", {}, "(URIAGE.FRM) の構成要素の生成処理を開始します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRun run(c.args);
        const TempFolder& project = run.project;
        SessionWorld& world = run.world;
        const fs::path smr = project / "URIAGE.SMR";
        run.s.start();

        std::vector<std::string> lines = read_sjis_lines(smr);
        bool font = false, length = false;
        for (std::string& line : lines) {
            if (line.starts_with("FontSize = ")) font = true, line = "FontSize = 14";
            if (line == "Obj = HD_DenNo 2202 numb 6 - A R N 0 - - N 1")
                length = true, line = "Obj = HD_DenNo 2202 numb 8 - A R N 0 - - N 1";
        }
        ASSERT_TRUE(font && length) << ::testing::PrintToString(lines);
        write_sjis(smr, lines);
        const std::string edited = read_bytes(smr);

        const std::string question = SmrChangedText(smr.string(), "\r\n");
        const auto questions = [&] {
            return std::count_if(world.box->shown().begin(), world.box->shown().end(), [&](const auto& b) {
                return b.prompt == question && b.style == platform::vbYesNo + platform::vbExclamation +
                                                              platform::vbDefaultButton2;
            });
        };
        const auto saved = [&] {
            const std::vector<std::string> log = world.log_lines();
            return std::any_of(log.begin(), log.end(),
                               [&](const std::string& l) { return l.find(c.saved_line) != std::string::npos; });
        };
        world.box->push_answer(platform::vbNo);
        run.execute();
        EXPECT_EQ(questions(), 1) << ::testing::PrintToString(world.box->shown());
        EXPECT_EQ(read_bytes(smr), edited);
        EXPECT_FALSE(saved());
        EXPECT_FALSE(fs::exists(project / "URIAGE.PSI"));
        EXPECT_TRUE(run.s.qnvb.PP.Operable);  // the table stays to be worked on

        world.box->push_answer(platform::vbYes);
        run.execute();
        EXPECT_EQ(questions(), 2);
        EXPECT_NE(read_bytes(smr), edited);
        const std::vector<std::string> now = read_sjis_lines(smr);
        EXPECT_NE(std::find(now.begin(), now.end(), "FontSize = 12"), now.end()) << ::testing::PrintToString(now);
        EXPECT_TRUE(saved());
        EXPECT_TRUE(fs::exists(project / "URIAGE.PSI"));
    }
}

// A run that was killed left someone's save at one of its names (its record
// says the file there is not its own): a run at the window that replaces a
// file in the folder keeps the save under a name of its own and names it, as
// it names its other failures.
TEST(ToolRun, ASaveAnEndedRunLeftAtItsNameIsKeptAndNamed) {
    WindowRun run({});
    const fs::path smr = run.project / "URIAGE.SMR";
    const pid_t ended = ::fork();
    if (ended == 0) {
        // The record of a run whose work file for the summary file held its
        // own bytes, and a save that stands at that name when it ends.
        const fs::path work = vb::work_file_path(smr);
        vb::replacing::OwnRecords record;
        vb::replacing::add_own_names(record, smr, work, vb::replacing::hash_of("its own\r\n"), std::nullopt);
        vb::replacing::record_own(record);
        write_sjis(work, {"theirs"});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    run.s.start();
    run.execute();

    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(run.project.path))
        if (e.path().filename().string().ends_with(".kept")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_sjis_lines(kept[0]), std::vector<std::string>{"theirs"});
    const std::string message = "ファイル " + smr.string() + " に保存された別の内容を " + kept[0].string() + " に残しました。";
    const auto& shown = run.world.box->shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& b) { return b.prompt.find(message) != std::string::npos; }))
        << ::testing::PrintToString(shown);
    const std::vector<std::string> log = run.world.log_lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(message) != std::string::npos; }))
        << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace korvale::shell::testing
