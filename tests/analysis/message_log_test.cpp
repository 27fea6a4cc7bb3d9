#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "platform/message_box.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

namespace fs = std::filesystem;
using platform::MessageBoxRequest;

class MessageLogTest : public ::testing::Test, protected test_support::AnalysisMessages {
protected:
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_msglog_");
        log_in(dir);
    }
    void TearDown() override {
        LogClose(log);
        fs::remove_all(dir);
    }

    // The log file's bytes.
    std::string log_bytes(const std::string& name = "KORVALE.LOG") const {
        return test_support::ReadFileBytes(dir / name);
    }
    // The expected bytes of these lines: Shift-JIS, each ended by CR LF.
    static std::string sjis_lines(std::initializer_list<std::string> lines) {
        std::string out;
        for (const std::string& l : lines) out += vb::utf8_to_cp932(l) + "\r\n";
        return out;
    }

    fs::path dir;
};

TEST_F(MessageLogTest, LogLineAndBoxByModeAndStyle) {
    struct Case {
        const char* what;
        std::string edition_code;
        bool batch;
        Integer omit_inf;
        std::string msg_mode;
        bool varnok;
        Integer style;
        bool log_only;
        int answer;  // scripted answer, 0 none
        Integer result;
        bool box_shown;
        const char* line;  // nullptr: nothing logged
    } cases[] = {
        {"information, no switch", "", false, 1, "Msg", false, 64, false, 0, 6, false, "*0 X"},
        {"information, /tool", "", false, 0, "Msg", false, 64, false, 0, 1, true, "*0 X"},
        {"information in pqm", "pqm", false, 1, "Msg", false, 64, false, 0, 6, false, nullptr},
        {"question in batch", "", true, 0, "Msg", false, 36, false, 0, 6, false, "?4 X"},
        {"exclamation yes/no/cancel", "", false, 1, "Msg", false, 51, false, 7, 7, true, "!3 X"},
        {"no icon", "", false, 1, "Msg", false, 0, false, 0, 1, true, " 0 X"},
        {"log-only flag", "", false, 1, "Msg", false, 48, true, 0, 6, false, "!0 X"},
        {"VARNOK quiet analysis", "", false, 1, "MsgLess", false, 48, false, 0, 1, true, "!0 X"},
        {"VARNOK quiet analysis, customer", "", false, 1, "MsgLess", true, 48, false, 0, 6, false, "!0 X"},
        {"VARNOK critical", "", false, 1, "MsgLess", true, 16, false, 0, 1, true, "X0 X"},
        {"second button default", "", false, 1, "Msg", false, 304, false, 0, 1, true, "!0 X"},
        {"icon code 6", "", false, 0, "Msg", false, 96 + 4, false, 0, 6, false, " 4 X"},
        {"critical in pqm is logged", "pqm", false, 1, "Msg", false, 16, false, 0, 1, true, "X0 X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.G_Spec = c.edition_code;
        shell.G_Batch = c.batch;
        shell.G_OmitInf = c.omit_inf;
        state.G_MsgMode = c.msg_mode;
        state.G_SpecVarnok = c.varnok;
        box.clear_shown();
        if (c.answer) box.push_answer(c.answer);
        LogClose(log);
        fs::remove(dir / RunLogFileName(shell));
        log = RunLog{};
        log.diagnostics = &diagnostics;

        EXPECT_EQ(MsgBoxLog(m, "X", c.style, c.log_only), c.result);
        if (c.box_shown) {
            ASSERT_EQ(box.shown().size(), 1u);
            EXPECT_EQ(box.shown()[0], (MessageBoxRequest{"X", c.style, "KORVALE"}));
        } else {
            EXPECT_TRUE(box.shown().empty());
        }
        LogClose(log);
        EXPECT_EQ(log_bytes(RunLogFileName(shell)), c.line ? std::string(c.line) + "\r\n" : std::string());
    }
}

TEST_F(MessageLogTest, LowestLevelIsKeptWhetherShownOrNot) {
    state.G_MinMsgLevel = 64;
    shell.G_Spec = "pqm";
    MsgBoxLog(m, "info", 64);
    EXPECT_EQ(state.G_MinMsgLevel, 64);
    shell.G_Batch = true;
    MsgBoxLog(m, "warn", 48 + 256);
    EXPECT_EQ(state.G_MinMsgLevel, 48);
    MsgBoxLog(m, "info", 64);
    EXPECT_EQ(state.G_MinMsgLevel, 48);
    MsgBoxLog(m, "plain", 0);
    EXPECT_EQ(state.G_MinMsgLevel, 0);
}

TEST_F(MessageLogTest, LogIsShiftJisWithCrLfAndMultiLineTextKeepsItsLineBreaks) {
    shell.G_Batch = true;
    LogPrint(m, std::string(80, '-'));
    MsgBoxLog(m, "フォーム A.FRM がありません。\r\n二行目", 48);
    LogClose(log);
    EXPECT_EQ(log_bytes(), sjis_lines({std::string(80, '-'), "!0 フォーム A.FRM がありません。", "二行目"}));
}

TEST_F(MessageLogTest, CharacterShiftJisCannotHoldIsWrittenAsQuestionMark) {
    LogPrint(m, "/home/José/A.VBP 😀 ｱ");
    LogClose(log);
    EXPECT_EQ(log_bytes(), "/home/Jos?/A.VBP ? " + vb::utf8_to_cp932("ｱ") + "\r\n");
}

// Each character that cannot be written, wherever it stands, is one "?";
// the runs between are converted whole.
TEST(RunLogBytes, UnwritableCharactersAndBytesBecomeQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"😀", "?"},
        {"😀😀漢😀", "??\x8A\xBF?"},
        {"a\xFF" "b\xC3", "a?b?"},
        {"é漢é", "?\x8A\xBF?"},
        {"", ""},
    };
    for (const auto& [line, bytes] : cases) EXPECT_EQ(run_log_bytes(line), bytes) << line;
}

TEST_F(MessageLogTest, LogFileNameByEdition) {
    for (const char* edition_code : {"uxa", "pqm"}) {
        shell.G_Spec = edition_code;
        EXPECT_EQ(RunLogFileName(shell), "ZENTRIK.LOG");
    }
    for (const char* edition_code : {"", "wvk", "dzh", "kef"}) {
        shell.G_Spec = edition_code;
        EXPECT_EQ(RunLogFileName(shell), "KORVALE.LOG");
    }
    shell.G_Spec = "uxa";
    LogPrint(m, "a");
    LogClose(log);
    EXPECT_EQ(log_bytes("ZENTRIK.LOG"), "a\r\n");
}

TEST_F(MessageLogTest, InteractiveRunReplacesTheLogAndBatchRunAppends) {
    LogPrint(m, "first run");
    LogClose(log);
    RunLog second;
    LogPrint(second, shell, "second run");
    LogClose(second);
    EXPECT_EQ(log_bytes(), "second run\r\n");

    shell.G_Batch = true;
    RunLog third;
    LogPrint(third, shell, "batch run");
    LogClose(third);
    EXPECT_EQ(log_bytes(), "second run\r\nbatch run\r\n");
}

TEST_F(MessageLogTest, LineAfterTheLogWasClosedIsAppendedNotAFreshLog) {
    LogPrint(m, "one");
    LogClose(log);
    LogPrint(m, "two");
    LogClose(log);
    EXPECT_EQ(log_bytes(), "one\r\ntwo\r\n");
}

TEST_F(MessageLogTest, LogThatCannotBeOpenedIsToldOnStandardErrorOnlyAndMessagesStillWork) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        LogClose(log);
        log = RunLog{};
        log.diagnostics = &diagnostics;
        diagnostics.str("");
        box.clear_shown();
        shell.G_Batch = batch;
        shell.G_LogPath = (dir / "missing").string() + "/";
        box.push_answer(platform::vbNo);
        EXPECT_EQ(MsgBoxLog(m, "Q1", 36), batch ? platform::vbYes : platform::vbNo);
        EXPECT_EQ(MsgBoxLog(m, "Q2", 36), platform::vbYes);
        EXPECT_EQ(log.G_LogFile, RunLog::State::Failed);
        EXPECT_FALSE(LogOpened(log));
        // The run's lines are lost, as when they cannot be written: it ends non-zero.
        EXPECT_TRUE(log.write_failure_reported);
        EXPECT_FALSE(fs::exists(dir / "missing"));
        // No box tells of the log: only the messages themselves are shown.
        if (batch) {
            EXPECT_TRUE(box.shown().empty());
        } else {
            ASSERT_EQ(box.shown().size(), 2u);
            EXPECT_EQ(box.shown()[0].prompt, "Q1");
        }
        const std::string told = diagnostics.str();
        EXPECT_EQ(told, "korvale: ログファイル " + (dir / "missing" / "KORVALE.LOG").string() +
                            " を開けません (ファイルが見つかりません)。ログなしで処理を続けます。\n");  // once
    }
}

// A log whose lines cannot be written (a full disk) is told once on standard
// error, with the reason; the run goes on and knows the lines were lost.
TEST_F(MessageLogTest, LogThatCannotBeWrittenIsToldOnceOnStandardError) {
    LogClose(log);
    log = RunLog{};
    log.diagnostics = &diagnostics;
    diagnostics.str("");
    shell.G_Batch = true;
    const fs::path folder = dir / "full";
    fs::create_directories(folder);
    fs::create_symlink("/dev/full", folder / "KORVALE.LOG");
    shell.G_LogPath = folder.string() + "/";
    LogPrint(m, "one");
    LogPrint(m, "two");
    EXPECT_TRUE(log.write_failure_reported);
    EXPECT_EQ(diagnostics.str(), "korvale: ログファイル " + (folder / "KORVALE.LOG").string() +
                                     " に書き込めません (ディスクの空きが足りません)。ログの行が失われました。\n");
}

// What a batch run logs as critical or exclamation, and its abort line, are
// also told on standard error, line by line, in UTF-8; nothing else is.
TEST_F(MessageLogTest, BatchRunTellsItsSeriousMessagesAndTheAbortOnStandardError) {
    shell.G_Batch = true;
    MsgBoxLog(m, "重大です。\r\n二行目", 16);
    MsgBoxLog(m, "注意", 48 + 256);
    MsgBoxLog(m, "質問", 36);
    MsgBoxLog(m, "お知らせ", 64);
    LogPrint(m, "◎ 進行");
    LogAbort(m, "/p/A.VBP", 3);
    platform::BatchMessageBox batch(batch_box_sink(m));
    batch.Show("箱の注意", 48, "KORVALE");
    // The abort line is followed by the number of selected forms left, on
    // standard error only.
    EXPECT_EQ(diagnostics.str(), "korvale: 重大です。\nkorvale: 二行目\nkorvale: 注意\n"
                                 "korvale: ● /p/A.VBP に関する処理が中断されました。\n"
                                 "korvale: (3 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)\nkorvale: 箱の注意\n");
    LogClose(log);
    EXPECT_TRUE(LogOpened(log));
    EXPECT_EQ(log_bytes(), sjis_lines({"X0 重大です。", "二行目", "!0 注意", "?4 質問", "*0 お知らせ", "◎ 進行",
                                       "● /p/A.VBP に関する処理が中断されました。", "!0 箱の注意"}));

    // An interactive run shows its messages in boxes and tells nothing.
    diagnostics.str("");
    shell.G_Batch = false;
    MsgBoxLog(m, "注意", 48);
    LogAbort(m, "/p/A.VBP", 2);
    EXPECT_EQ(diagnostics.str(), "");
    // Unless asked to: a batch run that a summary check made interactive.
    TellAbort(m, "/p/A.VBP", 2);
    EXPECT_EQ(diagnostics.str(), "korvale: ● /p/A.VBP に関する処理が中断されました。\n"
                                 "korvale: (2 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)\n");
}

// A fault of the project that every form meets again: a batch run says it
// once, at its end (or before its abort line), with the number of forms whose
// processing met it; a form that meets it twice counts once; met only while
// the project was read, it has no count.  A run with a person shows it as
// any message.
TEST_F(MessageLogTest, AMessageEveryFormMeetsIsSaidOncePerBatchRunWithItsCount) {
    shell.G_Batch = true;
    const std::string module = "モジュール /p/BAD.BAS がオープンできません。\r\n(読めません)";
    const std::string form = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ /p/GONE.FRM がオープンできません。\r\n(ファイルが見つかりません)";
    EXPECT_EQ(MsgOncePerRun(m, form, 48), 6);  // while the project is read
    for (int i = 0; i < 4; ++i) {
        RunMessagesFormStart(state);
        MsgOncePerRun(m, module, 48);
        MsgOncePerRun(m, module, 48);  // the quiet analysis again
    }
    LogPrint(m, "◎ 進行");
    EXPECT_EQ(diagnostics.str(), "");
    LogAbort(m, "/p/A.VBP");
    LogAbort(m, "/p/A.VBP");  // said once
    EXPECT_EQ(diagnostics.str(),
              "korvale: ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ /p/GONE.FRM がオープンできません。\nkorvale: (ファイルが見つかりません)\n"
              "korvale: モジュール /p/BAD.BAS がオープンできません。\nkorvale: (読めません)\n"
              "korvale: (このメッセージは 4 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)\n"
              "korvale: ● /p/A.VBP に関する処理が中断されました。\n"
              "korvale: ● /p/A.VBP に関する処理が中断されました。\n");
    LogClose(log);
    EXPECT_EQ(log_bytes(), sjis_lines({"◎ 進行", "!0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ /p/GONE.FRM がオープンできません。",
                                       "(ファイルが見つかりません)", "!0 モジュール /p/BAD.BAS がオープンできません。",
                                       "(読めません)", "(このメッセージは 4 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)",
                                       "● /p/A.VBP に関する処理が中断されました。",
                                       "● /p/A.VBP に関する処理が中断されました。"}));
    EXPECT_TRUE(box.shown().empty());

    shell.G_Batch = false;
    RunMessagesFormStart(state);
    MsgOncePerRun(m, module, 48);
    MsgOncePerRun(m, module, 48);
    EXPECT_EQ(box.shown().size(), 2u);
}

// A message that one cause outside the forms brings to each form that needs
// the same routine: a batch run logs it with each form as it comes, and tells
// it on standard error once, at its end, with the number of forms that met
// it (a form that meets it twice counts once).  A run with a person shows it
// as any message.
TEST_F(MessageLogTest, AMessageOfEachFormIsLoggedWithItAndToldOnceWithItsCount) {
    shell.G_Batch = true;
    const std::string menu = "メニュー MN_Keisan に対応する高級イベントルーチンが必要です。";
    const std::string current = "Current の処理を行う高級イベントルーチンが必要です。";
    for (int i = 0; i < 3; ++i) {
        RunMessagesFormStart(state);
        LogPrint(m, "◎ form " + std::to_string(i));
        EXPECT_EQ(MsgBoxLogToldOnce(m, menu, 48), 6);
        if (i == 1) {
            MsgBoxLogToldOnce(m, menu, 48);
            MsgBoxLogToldOnce(m, current, 16);
        }
    }
    EXPECT_EQ(diagnostics.str(), "");
    EXPECT_EQ(state.G_MinMsgLevel, 16);
    RunMessagesSay(m);
    RunMessagesSay(m);  // said once
    EXPECT_EQ(diagnostics.str(), "korvale: " + menu + "\nkorvale: (このメッセージは 3 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)\n" +
                                     "korvale: " + current +
                                     "\nkorvale: (このメッセージは 1 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)\n");
    LogClose(log);
    EXPECT_EQ(log_bytes(), sjis_lines({"◎ form 0", "!0 " + menu, "◎ form 1", "!0 " + menu, "!0 " + menu,
                                       "X0 " + current, "◎ form 2", "!0 " + menu}));
    EXPECT_TRUE(box.shown().empty());

    shell.G_Batch = false;
    RunMessagesFormStart(state);
    MsgBoxLogToldOnce(m, menu, 48);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, menu);
}

// A form kept as it was: its line in the log, which a batch run also tells.
TEST_F(MessageLogTest, AFormKeptAsItWasIsNamedInTheLogAndByABatchRun) {
    const std::string line = "● /p/A.VBP(B.FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。";
    EXPECT_EQ(FormKeptLine("/p/A.VBP", "B.FRM"), line);
    for (const bool batch : {true, false}) {
        diagnostics.str("");
        shell.G_Batch = batch;
        LogFormKept(m, "/p/A.VBP", "B.FRM");
        EXPECT_EQ(diagnostics.str(), batch ? "korvale: " + line + "\n" : "");
    }
    LogClose(log);
    EXPECT_EQ(log_bytes(), sjis_lines({line, line}));
}

TEST_F(MessageLogTest, BoxesABatchRunStillShowsGoToTheLogWithTheirDefaultAnswer) {
    platform::BatchMessageBox batch(batch_box_sink(m));
    EXPECT_EQ(batch.Show("ボディ部に余裕がないために、この操作はできません。", 48, "KORVALE"), platform::vbOK);
    EXPECT_EQ(batch.Show("続けますか？", 4 + 32 + 256, "KORVALE"), platform::vbNo);
    LogClose(log);
    EXPECT_EQ(log_bytes(), sjis_lines({"!0 ボディ部に余裕がないために、この操作はできません。", "?4 続けますか？"}));
}

TEST_F(MessageLogTest, SystemErrorIsShownLoggedAndTheLogClosed) {
    std::ostringstream err;
    const vb::SystemError error("QN_Change に", 100);
    report_system_error(m, error, err);
    const std::string text = "QN_Change にエラーがあります (System Error100)。ご連絡をお願いいたします。";
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0], (MessageBoxRequest{text, 48, "KORVALE"}));
    EXPECT_EQ(log.G_LogFile, RunLog::State::Closed);
    EXPECT_EQ(log_bytes(), sjis_lines({"!0 " + text}));
    EXPECT_NE(err.str().find(text), std::string::npos);
}

TEST_F(MessageLogTest, SystemErrorInBatchWaitsForNobody) {
    shell.G_Batch = true;
    std::ostringstream err;
    report_system_error(m, vb::SystemError("SmrGetPrm に", 7), err);
    EXPECT_TRUE(box.shown().empty());
    EXPECT_EQ(log_bytes(), sjis_lines({"!0 SmrGetPrm にエラーがあります (System Error7)。ご連絡をお願いいたします。"}));
}

}  // namespace
}  // namespace korvale::analysis
