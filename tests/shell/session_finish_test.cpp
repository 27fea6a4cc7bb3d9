/*
 * Checks what happens when a run ends: the closing log line, the hand-back to a Visual Basic IDE
 * by window activation and keystrokes, the log viewer, and the abort path. SessionFinishTest
 * drives SessionFinish, ProcAbort and VbWindowFind over recording services, so the tests can read
 * back the IDE's events, the message boxes and the viewer calls. MainCloseTest adds the main
 * window's close handlers, where a confirmed close writes the abort line and leaves by throwing
 * vb::ProgramEnd. Recorded state carries over between cases in one test, so loops clear it or
 * remember earlier counts.
 */
#include "shell/session_finish.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/mouse.h"
#include "platform/sound.h"
#include "runtime/message_library.h"
#include "shell/run_end_harness.h"
#include "support/hook_fakes.h"
#include "vb/errors.h"

namespace korvale::shell {
namespace {

using platform::IdeEvent;
using platform::MessageBoxRequest;
using testing::abort_line;
using testing::kSeparator;
using testing::RunEndWorld;

constexpr const char* kVb5 = "Vb5Kickoff - Microsoft Visual Basic";
const std::string kLogName = "KORVALE.LOG";

IdeEvent activate(const std::string& title) { return {IdeEvent::Kind::Activate, title, false}; }
IdeEvent keys(const std::string& text) { return {IdeEvent::Kind::SendKeys, text, true}; }

class SessionFinishTest : public ::testing::Test, protected RunEndWorld {};

// ---- Keystroke syntax ------------------------------------------------------------

TEST(SendKeysLiteral, SpecialCharactersGoInBraces) {
    // SendKeys reads + ^ % as Shift, Ctrl and Alt and ~ as Enter, and treats brackets specially,
    // so a path must have them wrapped. Braces of the text are wrapped too, which has to happen in
    // one pass: "{y}" becomes "{{}y{}}", and a second pass would wrap the added braces again.
    // Backslashes, spaces and Japanese text go through unchanged.
    struct Case {
        const char* text;
        const char* keys;
    } cases[] = {
        {"C:\\My Projects\\Sales.vbp", "C:\\My Projects\\Sales.vbp"},
        {"100%", "100{%}"},
        {"a+b^c~d", "a{+}b{^}c{~}d"},
        {"(x){y}[z]", "{(}x{)}{{}y{}}{[}z{]}"},
        {"D:\\販売(新)\\受注.vbp", "D:\\販売{(}新{)}\\受注.vbp"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SendKeysLiteral(c.text), c.keys) << c.text;
}

// ---- What a run does at its end, by run mode ---------------------------------------

TEST_F(SessionFinishTest, IdeStepLogAndViewerByRunMode) {
    // The hand-back is tried when the command line is not blank and tool mode is off; two spaces
    // count as blank. The viewer opens when the log was asked for and the run is not a batch run.
    // The two are independent: "/tovb after the analysis" does both, "/make" neither.
    struct Case {
        const char* what;
        const char* command_line;
        bool tool_mode;
        bool batch;
        bool show_log;
        bool ide_step;   // the hand-back was tried (no IDE here: reported)
        bool log_shown;
    } cases[] = {
        {"started by hand", "", false, false, true, false, true},
        {"by hand, log not asked for", "  ", false, false, false, false, false},
        {"/make", "/make C:\\p.vbp", true, true, true, false, false},
        {"/tool", "/tool C:\\p.vbp", true, false, true, false, true},
        {"/adin", "/adin C:\\p.vbp", true, false, true, false, true},
        {"/tovb before the analysis cleared tool mode", "/tovb C:\\p.vbp", true, false, true, false, true},
        {"/tovb after the analysis", "/tovb C:\\p.vbp", false, false, true, true, true},
        {"a plain argument", "C:\\p.vbp", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is closed and its file deleted first, so that log_lines() holds this case's
        // lines alone.
        analysis::LogClose(log);
        std::filesystem::remove(dir / kLogName);
        box.clear_shown();
        const std::size_t viewed_before = viewer.shown().size();
        command_line = c.command_line;
        shell.G_ToolMode = c.tool_mode;
        shell.G_Batch = c.batch;

        SessionFinish(end, c.show_log);

        EXPECT_EQ(log.G_LogFile, analysis::RunLog::State::Closed);
        // The separator is written before the hand-back, so a failed hand-back logs its message
        // after it.
        std::vector<std::string> expected{kSeparator};
        if (c.ide_step) {
            expected.push_back("!0 Visual Basic をアクティベートできません(1)。");
            ASSERT_EQ(box.shown().size(), 1u);
            EXPECT_EQ(box.shown()[0].prompt, "Visual Basic をアクティベートできません(1)。");
            EXPECT_EQ(box.shown()[0].style, 48);
        } else {
            EXPECT_TRUE(box.shown().empty());
        }
        EXPECT_EQ(log_lines(), expected);
        // No IDE window was added, so even a tried hand-back leaves no event: an activation that
        // fails is not recorded.
        EXPECT_TRUE(ide.events().empty());
        if (c.log_shown) {
            ASSERT_EQ(viewer.shown().size(), viewed_before + 1);
            EXPECT_EQ(viewer.shown().back(), (dir / kLogName).string());
        } else {
            EXPECT_EQ(viewer.shown().size(), viewed_before);
        }
    }
}

TEST_F(SessionFinishTest, LogOfEditionsUxaAndPqmIsZentrik) {
    for (const char* edition_code : {"uxa", "pqm"}) {
        shell.G_Spec = edition_code;
        SessionFinish(end, true);
        EXPECT_EQ(viewer.shown().back(), (dir / "ZENTRIK.LOG").string());
    }
}

// ---- Hand-back to the IDE ------------------------------------------------------------

TEST_F(SessionFinishTest, HandBackTypesTheEscapedPathIntoTheOpenProjectDialog) {
    // The percent sign must arrive as {%}, while the spaces need no escape and the quotes of the
    // command line are not typed.
    G_ProjPath = "C:\\My Projects\\100%\\Sales.vbp";
    command_line = "/tovb \"C:\\My Projects\\100%\\Sales.vbp\"";
    ide.add_window(kVb5);
    ide.add_window(kOpenProjectTitleJa);
    const long long start = desktop.pump().now();

    SessionFinish(end, false);

    const std::vector<IdeEvent> expected{
        activate(kVb5),                      // found
        activate(kVb5), keys("%RE"),         // Add-Ins, end the tool
        activate(kVb5), keys("%FO"),         // File, Open Project
        activate(kOpenProjectTitleJa), keys("%I%N"),
        activate(kOpenProjectTitleJa), keys("%I%NC:\\My Projects\\100{%}\\Sales.vbp"),
    };
    EXPECT_EQ(ide.events(), expected);
    EXPECT_TRUE(box.shown().empty());
    // The waits: 800 ms, 200 ms, 200 ms and 100 ms.
    EXPECT_EQ(desktop.pump().now() - start, 1300);
    EXPECT_EQ(help_state.G_HelpWorkId, 0);
}

TEST_F(SessionFinishTest, EnglishIdeDialogIsFoundByItsOwnTitle) {
    command_line = "C:\\p.vbp";
    G_ProjPath = "C:\\p.vbp";
    ide.add_window(kVb5);
    ide.add_window(kOpenProjectTitleEn);

    SessionFinish(end, false);

    ASSERT_GE(ide.events().size(), 2u);
    const auto& ev = ide.events();
    EXPECT_EQ(ev[ev.size() - 2], activate(kOpenProjectTitleEn));
    EXPECT_EQ(ev.back(), keys("%I%NC:\\p.vbp"));
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(SessionFinishTest, OnWindows95ThePathIsTypedInPieces) {
    windows.platform_code = platform::VER_PLATFORM_WIN32_WINDOWS;
    // Text that is not blank is enough to start the hand-back; the path typed comes from
    // G_ProjPath.
    command_line = "x";
    ide.add_window(kVb5);
    ide.add_window(kOpenProjectTitleJa);
    struct Case {
        std::string path;
        // Pieces break before each backslash and after 12 characters. "\VeryLongFolderName" splits
        // into "\VeryLongFol", which is 12 long, and "derName". The length counts before escaping:
        // "\a(1).vbp" has 9 characters and stays whole although its escaped form has 13.
        std::vector<std::string> pieces;
    } cases[] = {
        {"C:\\Projects\\Sales\\Sales.vbp", {"C:", "\\Projects", "\\Sales", "\\Sales.vbp"}},
        // Longer than 12 characters from one backslash to the next; escaped per piece.
        {"C:\\VeryLongFolderName\\a(1).vbp", {"C:", "\\VeryLongFol", "derName", "\\a{(}1{)}.vbp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        G_ProjPath = c.path;
        const std::size_t before = ide.events().size();
        SessionFinish(end, false);
        std::vector<IdeEvent> typed(ide.events().begin() + static_cast<long>(before), ide.events().end());
        std::vector<IdeEvent> expected{
            activate(kVb5), activate(kVb5), keys("%RE"), activate(kVb5), keys("%FO"),
            activate(kOpenProjectTitleJa), keys("%N"),
        };
        for (const std::string& piece : c.pieces) {
            // Each piece is preceded by its own activation of the dialog, so the keys go there
            // even if another window took the focus in between.
            expected.push_back(activate(kOpenProjectTitleJa));
            expected.push_back(keys(piece));
        }
        EXPECT_EQ(typed, expected);
    }
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(SessionFinishTest, DialogThatNeverOpensIsReportedAfterElevenRetriesAndNoKeysGoAstray) {
    command_line = "x";
    ide.add_window(kVb5);  // the IDE, but its open-project dialog never comes

    SessionFinish(end, true);

    int file_open = 0;
    for (std::size_t i = 0; i < ide.events().size(); ++i) {
        const IdeEvent& e = ide.events()[i];
        if (e.kind != IdeEvent::Kind::SendKeys) continue;
        // Keys only right after the IDE's own window was activated.
        ASSERT_GT(i, 0u);
        // A failed activation of the dialog leaves no event, so the event before a keystroke tells
        // which window received it.
        EXPECT_EQ(ide.events()[i - 1], activate(kVb5)) << e.text;
        EXPECT_NE(e.text, "%I%N") << "dialog keys sent to the IDE's main window";
        if (e.text == "%FO") ++file_open;
    }
    // The first attempt plus eleven retries, each sending File, Open Project again.
    EXPECT_EQ(file_open, 12);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, "Visual Basic をアクティベートできません(3)。");
    // The run still ends normally.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{kSeparator, "!0 Visual Basic をアクティベートできません(3)。"}));
    EXPECT_EQ(log.G_LogFile, analysis::RunLog::State::Closed);
    EXPECT_EQ(viewer.shown().size(), 1u);
}

TEST_F(SessionFinishTest, FaultOfTheIdeServiceIsReportedWithItsText) {
    class BrokenIde : public platform::VbIde {
    public:
        // Activation succeeds for any title, so the first failure is the exception from SendKeys,
        // which must end up in the message instead of leaving SessionFinish.
        bool Activate(const std::string&) override { return true; }
        bool SendKeys(const std::string&, bool) override { throw std::runtime_error("アクセスが拒否されました"); }
    } broken;
    // The fixture's end is tied to the recording IDE, so a second RunEnd over the same state is
    // needed to pass in the broken one.
    RunEnd broken_end{shell, m, G_ProjPath, command_line, broken, windows, viewer, support, desktop, help};
    command_line = "x";

    SessionFinish(broken_end, false);

    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt,
              "以下の問題があるため、Visual Basic をアクティベートできません。\r\n(アクセスが拒否されました)");
    EXPECT_EQ(log.G_LogFile, analysis::RunLog::State::Closed);
}

TEST_F(SessionFinishTest, VbWindowFindByVersion) {
    // Versions 5 and 6 are matched with titles carrying "Vb5" or "Vb6". For version 4, the title
    // with "32" is taken although the one with "16" was added first. No match gives an empty
    // string.
    struct Case {
        const char* vb_ver;
        std::vector<std::string> windows;
        const char* found;
    } cases[] = {
        {"5", {kVb5}, kVb5},
        {"6", {kVb5}, ""},
        {"6", {"Vb6Kickoff - Microsoft Visual Basic"}, "Vb6Kickoff - Microsoft Visual Basic"},
        {"4", {"Kickoff - Microsoft Visual Basic"}, "Kickoff - Microsoft Visual Basic"},
        {"4", {"Kick16 - Microsoft Visual Basic", "Kick32 - Microsoft Visual Basic"},
         "Kick32 - Microsoft Visual Basic"},
    };
    for (const Case& c : cases) {
        platform::RecordingVbIde fresh;
        for (const std::string& w : c.windows) fresh.add_window(w);
        RunEnd e{shell, m, G_ProjPath, command_line, fresh, windows, viewer, support, desktop, help};
        shell.G_VbVer = c.vb_ver;
        EXPECT_EQ(VbWindowFind(e), c.found) << c.vb_ver;
        // The search leaves the window it found activated, and nothing active when it found none.
        EXPECT_EQ(fresh.active(), c.found);
    }
}

TEST(IsWinNT, BitOfValueTwo) {
    testing::FakeWindows w;
    // The test is on a bit, not on equality: 3 & 2 is 2, so 3 counts as NT, while 1 & 2 is 0.
    for (const auto& [code, nt] : {std::pair{2, true}, {1, false}, {0, false}, {3, true}}) {
        w.platform_code = code;
        EXPECT_EQ(IsWinNT(w), nt) << code;
    }
}

// ---- Abort ----------------------------------------------------------------------------

TEST_F(SessionFinishTest, ProcAbortLogsTheAbortLineAndShowsTheLog) {
    // ProcAbort returns to its caller with true; in the close tests below the run ends by
    // vb::ProgramEnd instead.
    EXPECT_TRUE(ProcAbort(end));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{abort_line(G_ProjPath), kSeparator}));
    EXPECT_EQ(viewer.shown(), std::vector<std::string>{(dir / kLogName).string()});
    EXPECT_TRUE(ide.events().empty());
}

// ---- The main window's close handlers ------------------------------------------------

class MainCloseTest : public SessionFinishTest {
protected:
    // InitValStatus equal to Mode means an unedited table; the tests write 0 to mark an edit. The
    // handlers can be attached here because the members, close included, are built before the body
    // runs.
    MainCloseTest() {
        pp.MainFormObj = "FR_QNVB";
        pp.Mode = 4;
        pp.InitValStatus = 4;
        main.Show();
        attach_close_handlers(close);
    }
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    platform::RecordingSound sound;
    runtime::MessageLibrary lib{shell, hooks, box, sound};
    runtime::QN_PP pp;
    MainWindowClose close{end, lib, pp, main};
    platform::Mouse mouse{desktop};
};

TEST_F(MainCloseTest, CloseBoxAfterAnEditAsksAndAbortsTheRun) {
    pp.InitValStatus = 0;  // the table was edited
    shell.G_ChangedFuncKeyTxt = "、ﾌｧﾝｸｼｮﾝｷｰの設定";
    box.push_answer(platform::vbOK);

    // ProgramEnd leaves from inside the close, so everything checked below was done before it was
    // thrown.
    EXPECT_THROW(mouse.close(main), vb::ProgramEnd);

    ASSERT_EQ(box.shown().size(), 1u);
    // The change phrases bring their own leading comma and are joined straight on: first the
    // edited table, then the function keys, then one shared ending.
    EXPECT_EQ(box.shown()[0], (MessageBoxRequest{"強制終了します｡こうすると、総括表にインプットしたデータ、ﾌｧﾝｸｼｮﾝｷｰの設定が有効になりません。",
                                                 17, "uxa KORVALE"}));
    EXPECT_EQ(log_lines(), (std::vector<std::string>{abort_line(G_ProjPath), kSeparator}));
    EXPECT_EQ(support.calls(), (std::vector<platform::SupportCall>{
                                   {platform::SupportCall::Kind::PurgeFilterReq, "FR_QNVB", {}, 0}}));
    EXPECT_EQ(viewer.shown().size(), 1u);
}

TEST_F(MainCloseTest, CloseBoxConfirmationTextByWhatWasChanged) {
    struct Case {
        const char* what;
        bool edited;
        const char* settings;
        const char* func_keys;
        const char* text;
    } cases[] = {
        {"nothing changed", false, "", "", "強制終了します｡"},
        {"settings changed", false, "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定", "",
         "強制終了します｡こうすると、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定が有効になりません。"},
        {"table edited", true, "", "", "強制終了します｡こうすると、総括表にインプットしたデータが有効になりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.clear_shown();
        pp.InitValStatus = c.edited ? 0 : pp.Mode;
        shell.G_ChangedSettingsTxt = c.settings;
        shell.G_ChangedFuncKeyTxt = c.func_keys;
        box.push_answer(platform::vbCancel);

        // Cancel makes close return false with the window still loaded, which lets the next case
        // close the same window.
        EXPECT_FALSE(mouse.close(main));  // cancelled: the window stays

        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, c.text);
        EXPECT_TRUE(main.Loaded());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / kLogName));
    EXPECT_TRUE(viewer.shown().empty());
}

TEST_F(MainCloseTest, TaskManagerAsksAsTheCloseBoxDoes) {
    box.push_answer(platform::vbOK);
    EXPECT_THROW(main.unload(platform::vbAppTaskManager), vb::ProgramEnd);
    EXPECT_EQ(box.shown().at(0).style, 17);
    EXPECT_EQ(log_lines().at(0), abort_line(G_ProjPath));
}

TEST_F(MainCloseTest, WindowsShutdownIsRefused) {
    // No answer is queued: this close is refused outright and leaves no log file.
    EXPECT_FALSE(main.unload(platform::vbAppWindows));

    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, "KORVALEが起動されています。\r\nこれを終了してから Windows を終了してください。");
    EXPECT_EQ(box.shown()[0].style, 48);
    EXPECT_EQ(pp.Caption, "KORVALE");
    EXPECT_TRUE(main.Loaded());
    EXPECT_FALSE(std::filesystem::exists(dir / kLogName));
}

TEST_F(MainCloseTest, UnloadByCodeAsksTheEndConfirmationAndEndsTheRun) {
    pp.hIMC = 77;
    pp.hIMCHwnd = 5;
    box.push_answer(platform::vbCancel);
    EXPECT_FALSE(main.unload(platform::vbFormCode));
    EXPECT_EQ(box.shown().at(0), (MessageBoxRequest{"終了します。", 49, "uxa KORVALE"}));
    EXPECT_EQ(pp.CloseCode, 11);

    pp.InitValStatus = 0;  // edited: the other confirmation
    // The window survived the cancel, so the same form is unloaded a second time and box.shown()
    // then holds both questions.
    box.push_answer(platform::vbOK);
    EXPECT_THROW(main.unload(platform::vbFormCode), vb::ProgramEnd);
    EXPECT_EQ(box.shown().at(1).prompt, "終了します。こうすると、総括表にインプットしたデータが有効になりません。");
    EXPECT_EQ(log_lines(), (std::vector<std::string>{abort_line(G_ProjPath), kSeparator}));
    // One release, window 5 with context 77, and one support call over both attempts: the
    // cancelled one did neither.
    EXPECT_EQ(windows.ime_releases(), (std::vector<platform::ImeRelease>{{5, 77}}));
    EXPECT_EQ(support.calls().size(), 1u);
    EXPECT_EQ(viewer.shown().size(), 1u);
}

}  // namespace
}  // namespace korvale::shell
