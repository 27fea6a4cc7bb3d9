/*
 * Checks the way from program arguments to a project path and run flags. Separate tests cover
 * joining arguments into one command text, parsing it and setting the flags; the CmdLineTest
 * fixture then takes CmdLinePrjGet through a whole start, with a scripted dialog that supplies the
 * path a command lacks. The outcome is a path, an empty string when a project already open is
 * kept, or ProgramEnd when there is none to work on. Help requests and unknown switches are told
 * apart from the argument list itself.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis/run_log.h"
#include "runtime/message_library.h"
#include "startup_harness.h"
#include "support/hook_fakes.h"
#include "vb/errors.h"
#include "vb/file_store.h"

namespace korvale::shell {
namespace {

using testing::read_sjis_lines;
using testing::TempFolder;
using testing::write_sjis;

TEST(ParseCommandLine, SwitchOmitInfAndPath) {
    struct Case {
        const char* command;
        RunSwitch sw;
        bool omit_inf;
        const char* path;
    };
    // A switch counts only as a whole word, in upper or lower case: /makea.vbp gives None, and
    // None drops the text, so the path stays empty. Quotes come off only as a pair around the
    // path; a lone opening quote remains part of it.
    const Case cases[] = {
        {"/make C:\\VB\\a.vbp", RunSwitch::Make, false, "C:\\VB\\a.vbp"},
        {"/MAKE a.vbp", RunSwitch::Make, false, "a.vbp"},
        {"/makea.vbp", RunSwitch::None, false, ""},
        {"/tool /omitinf \"C:\\my p\\a.vbp\"", RunSwitch::Tool, true, "C:\\my p\\a.vbp"},
        {"/tool \"C:\\my p\\a.vbp\"", RunSwitch::Tool, false, "C:\\my p\\a.vbp"},
        {"/tovb   /OMITINF   a.vbp  ", RunSwitch::Tovb, true, "a.vbp"},
        {"/adin a.vbp", RunSwitch::Adin, false, "a.vbp"},
        {"/tool \"C:\\a.vbp", RunSwitch::Tool, false, "\"C:\\a.vbp"},
        {"/tool \"", RunSwitch::Tool, false, "\""},
        {"/tool ", RunSwitch::Tool, false, ""},
        // The arguments cannot end in a blank: a switch word alone is the switch.
        {"/make", RunSwitch::Make, false, ""},
        {"/tool /omitinf", RunSwitch::Tool, true, ""},
        {"C:\\VB", RunSwitch::None, false, ""},
        {"", RunSwitch::None, false, ""},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine p = ParseCommandLine(c.command);
        EXPECT_EQ(p.sw, c.sw) << c.command;
        EXPECT_EQ(p.omit_inf, c.omit_inf) << c.command;
        EXPECT_EQ(p.path, c.path) << c.command;
    }
}

TEST(ParseCommandLine, ArgumentWithABlankKeepsItsPath) {
    const std::string command = CommandLineText({"/tool", "/omitinf", "/home/dev/my project/a.vbp"});
    EXPECT_EQ(command, "/tool /omitinf \"/home/dev/my project/a.vbp\"");
    const ParsedCommandLine p = ParseCommandLine(command);
    EXPECT_EQ(p.sw, RunSwitch::Tool);
    EXPECT_TRUE(p.omit_inf);
    EXPECT_EQ(p.path, "/home/dev/my project/a.vbp");
}

TEST(ApplyRunMode, FlagsBySwitch) {
    struct Case {
        const char* command;
        bool batch, tool, add_in;
        int omit_inf;
        bool tool_run = false, tovb_run = false;
    };
    // A switch without a project (the open dialog chooses it) is the same
    // run as with one.
    const Case cases[] = {
        {"/make a.vbp", true, true, false, 0},        {"/make /omitinf a.vbp", true, true, false, 1},
        {"/tool a.vbp", false, true, false, 0, true}, {"/tovb a.vbp", false, true, false, 0, false, true},
        {"/adin /omitinf a.vbp", false, true, true, 1}, {"a.vbp", false, false, false, 1},
        {"/tool", false, true, false, 0, true},       {"/TOOL /omitinf", false, true, false, 1, true},
        {"/tovb", false, true, false, 0, false, true}, {"/toolbox a.vbp", false, false, false, 1},
    };
    for (const Case& c : cases) {
        runtime::ShellValues shell;
        CommandLineState state;
        ApplyRunMode(ParseCommandLine(c.command), shell, state);
        EXPECT_EQ(shell.G_Batch, c.batch) << c.command;
        EXPECT_EQ(shell.G_ToolMode, c.tool) << c.command;
        EXPECT_EQ(shell.G_ToolRun, c.tool_run) << c.command;
        EXPECT_EQ(shell.G_TovbRun, c.tovb_run) << c.command;
        EXPECT_EQ(state.G_AddIn, c.add_in) << c.command;
        // Without a switch G_OmitInf is 1, although the parser reports omit_inf as false; with a
        // switch it follows /omitinf. So /toolbox, which is no switch, ends with 1.
        EXPECT_EQ(shell.G_OmitInf, c.omit_inf) << c.command;
    }
}

// CmdLinePrjGet over a scripted dialog and a run log in a temporary folder.
struct CmdLineTest : ::testing::Test {
    CmdLineTest() {
        shell.QN_Title = "KORVALE";
        shell.G_LogPath = folder.str() + "/";
        log.diagnostics = &diagnostics;
        // Replaces the fake's own hook: it records the argument and closes the log, so that
        // log_lines can read the file back once the run has ended.
        hooks.SessionFinish = [this](vb::Boolean show) {
            finished.push_back(show);
            analysis::LogClose(log);
        };
    }
    // With first at 0 the command is read as at program start; -1 goes straight to the dialog and
    // leaves the command and its flags aside.
    std::string get(const std::string& command, vb::Integer first = 0) {
        state.command = command;
        return CmdLinePrjGet(env, first);
    }
    std::vector<std::string> log_lines() { return read_sjis_lines(folder / "KORVALE.LOG"); }

    // Members are initialised in the order written, and later ones are built from earlier ones:
    // program_folder reads folder, m takes log, box and disk, and env comes last because it takes
    // the others. env sees state and G_ProjPath by reference, so a test can still change them
    // before a call.
    TempFolder folder;
    std::string program_folder = folder.str();
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    CommandLineState state;
    IniState ini;
    analysis::RunLog log;
    analysis::MessageState msg_state;
    platform::ScriptedMessageBox box;
    vb::DiskFiles disk;
    analysis::MessageLog m{shell, log, msg_state, box, disk};
    platform::ScriptedOpenDialog dialog;
    std::string G_ProjPath;
    std::ostringstream diagnostics;
    int hidden = 0;
    std::vector<vb::Boolean> finished;
    CmdLineEnv env{shell, state, ini, m, hooks, dialog, G_ProjPath, program_folder, [this] { ++hidden; }};
};

TEST_F(CmdLineTest, SwitchWithAPathNeedsNoDialog) {
    EXPECT_EQ(get("/make /omitinf /p/a.vbp"), "/p/a.vbp");
    EXPECT_TRUE(shell.G_Batch);
    EXPECT_EQ(hidden, 0);
    // A second call on the same fixture has to undo what /make /omitinf set: G_Batch returns to
    // false and G_OmitInf goes from 1 to 0. The callback at the end of env runs for /tool but not
    // for /make, so hidden rises to 1 here.
    EXPECT_EQ(get("/tool \"/my p/a.vbp\""), "/my p/a.vbp");
    EXPECT_FALSE(shell.G_Batch);
    EXPECT_TRUE(shell.G_ToolMode);
    EXPECT_EQ(shell.G_OmitInf, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(dialog.shown().empty());
}

TEST_F(CmdLineTest, DialogIsPresetWithTheLastProjectInItsFolder) {
    std::filesystem::create_directories(folder / "Sales");
    write_sjis(folder / "Sales" / "SALES.VBP", {"Type=Exe"});
    // The entry is quoted and says sales/sales.vbp, while the dialog below must be given
    // Sales/SALES.VBP, the spelling found on disk, without quotes.
    write_sjis(folder / "KORVALE.INI", {"[KORVALE]", "Project=\"" + folder.str() + "/sales/sales.vbp\""});
    dialog.push_choice(folder.str() + "/Sales/OTHER.VBP");
    EXPECT_EQ(get("/tool "), folder.str() + "/Sales/OTHER.VBP");
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(dialog.shown().size(), 1u);
    EXPECT_EQ(dialog.shown()[0],
              (platform::OpenDialogRequest{"ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|", folder.str() + "/Sales",
                                           "プロジェクトの支援 <支援プロジェクトを指定してください>（KORVALE）",
                                           folder.str() + "/Sales/SALES.VBP", "VBP"}));

    // Asked again (the project could not be read), the dialog keeps the file
    // last chosen, as a common dialog keeps its file name.
    G_ProjPath = folder.str() + "/Sales/OTHER.VBP";
    dialog.push_cancel();
    EXPECT_EQ(get("", -1), "");
    ASSERT_EQ(dialog.shown().size(), 2u);
    EXPECT_EQ(dialog.shown()[1].file_name, folder.str() + "/Sales/OTHER.VBP");
    EXPECT_EQ(dialog.shown()[1].default_ext, "VBP");
}

TEST_F(CmdLineTest, PlainArgumentIsOnlyTheStartFolder) {
    dialog.push_choice("/p/b.vbp");
    // The folder carries no switch, so the flags are those of a plain start, G_OmitInf 1 included,
    // and the argument shows up only as initial_dir.
    EXPECT_EQ(get(folder.str()), "/p/b.vbp");
    EXPECT_FALSE(shell.G_ToolMode);
    EXPECT_EQ(shell.G_OmitInf, 1);
    EXPECT_EQ(dialog.shown().at(0).initial_dir, folder.str());
    EXPECT_EQ(dialog.shown().at(0).file_name, "");  // no last project to preset
}

TEST_F(CmdLineTest, CancelWithAProjectOpenKeepsIt) {
    // With a project in G_ProjPath a cancel returns an empty string, the open project stays, and
    // SessionFinish is not called.
    G_ProjPath = "/p/a.vbp";
    dialog.push_cancel();
    EXPECT_EQ(get("", -1), "");
    EXPECT_TRUE(finished.empty());
}

TEST_F(CmdLineTest, CancelBeforeAnyProjectEndsTheRun) {
    dialog.push_cancel();
    // With no project to fall back on, a cancel calls SessionFinish with false and throws
    // ProgramEnd instead of returning.
    EXPECT_THROW(get(""), vb::ProgramEnd);
    EXPECT_EQ(finished, std::vector<vb::Boolean>{false});
    EXPECT_EQ(log_lines(), std::vector<std::string>{"●  に関する処理が中断されました。"});
}

TEST_F(CmdLineTest, OpenDialogDirectlyLeavesTheFlags) {
    // Read as a command, /tool would clear G_Batch; it stays true because -1 bypasses the command.
    shell.G_Batch = true;
    shell.G_OmitInf = 0;
    dialog.push_choice("/p/c.vbp");
    EXPECT_EQ(get("/tool a.vbp", -1), "/p/c.vbp");
    EXPECT_TRUE(shell.G_Batch);
    EXPECT_EQ(shell.G_OmitInf, 0);
}

// A batch run without a project ends with a message, never with a box or a dialog.
TEST_F(CmdLineTest, MakeWithoutAProjectEndsTheRunWithAMessage) {
    // The three runs share one fixture, so their diagnostics add up and are compared below with
    // the same text three times over. ADD_FAILURE is reached only if get returns instead of
    // throwing.
    for (const char* command : {"/make", "/make ", "/make /omitinf "}) {
        try {
            get(command);
            ADD_FAILURE() << command << " did not end the run";
        } catch (const vb::ProgramEnd& end) {
            EXPECT_NE(end.status(), 0);
        }
    }
    EXPECT_TRUE(dialog.shown().empty());
    EXPECT_TRUE(box.shown().empty());
    const std::vector<std::string> lines = log_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "X0 コマンドラインの /make の後にプロジェクトファイルの指定がありません。");
    EXPECT_EQ(lines[2], "●  に関する処理が中断されました。");
    // Said on standard error once for each run, without an abort line that names no project.
    const std::string said =
        "korvale: コマンドラインの /make の後にプロジェクトファイルの指定がありません。\n"
        "korvale: korvale /make <プロジェクトファイル>.VBP の形で指定してください。\n";
    EXPECT_EQ(diagnostics.str(), said + said + said);
}

TEST(CommandLineArguments, HelpAndUnknownSwitchesAreToldBeforeAnyRun) {
    // Where paths begin with a slash, this folder starts like a switch, yet it must count as Run,
    // as /home/me/p.vbp does and /mkae does not.
    const std::string existing = std::filesystem::temp_directory_path().string();
    struct Case {
        std::vector<std::string> args;
        ArgumentsRequest request;
    } cases[] = {
        {{}, ArgumentsRequest::Run},
        {{"--help"}, ArgumentsRequest::Help},
        {{"-h"}, ArgumentsRequest::Help},
        {{"/?"}, ArgumentsRequest::Help},
        {{"/make", "a.vbp"}, ArgumentsRequest::Run},
        {{"/MAKE"}, ArgumentsRequest::Run},
        {{"/Tool", "/omitinf", "a.vbp"}, ArgumentsRequest::Run},
        {{"/make a.vbp"}, ArgumentsRequest::Run},  // one argument holding the switch and the path
        {{"/omitinf", "/make", "a.vbp"}, ArgumentsRequest::UnknownSwitch},  // /omitinf goes after the switch
        {{"/mkae", "a.vbp"}, ArgumentsRequest::UnknownSwitch},
        {{"--make", "a.vbp"}, ArgumentsRequest::UnknownSwitch},
        {{"-v"}, ArgumentsRequest::UnknownSwitch},
        {{existing}, ArgumentsRequest::Run},  // a folder to start the dialog in
        {{"/home/me/p.vbp"}, ArgumentsRequest::Run},
        {{"p.vbp"}, ArgumentsRequest::Run},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyArguments(c.args), c.request) << vb::Join(c.args, " ");
    const std::string usage = UsageText();
    EXPECT_NE(usage.find("korvale /make [/omitinf] <project>.VBP"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(usage.rfind("使い方:\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("/omitinf はスイッチのすぐ後、プロジェクトの前に書きます。"), std::string::npos) << usage;
}

TEST_F(CmdLineTest, RelativeProjectPathBecomesFull) {
    // A relative path is completed from the current folder of the process, not from
    // program_folder.
    const std::string path = get("/make sub/a.vbp");
    EXPECT_EQ(path, (std::filesystem::current_path() / "sub/a.vbp").string());
}

}  // namespace
}  // namespace korvale::shell
