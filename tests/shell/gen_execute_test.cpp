#include "shell/gen_execute.h"

#include <gtest/gtest.h>

#include "gen_execute_harness.h"
#include "runtime/message_library.h"
#include "shell/screen_hooks.h"

namespace korvale::shell {
namespace {

using testing::abort_text;
using testing::GenOutcome;
using testing::GenWorld;
using testing::kDashes;
using testing::kStamp;

const std::string kProj = "C:\\Proj\\Sales.vbp";
// The log puts "!0 " before the text of a failed check that refuses the run; the duplicate-name
// error further down carries "X0 " instead.
const std::string kBlockLine = std::string("!0 ") + kBlockOrderMsg;

// ---- Checks ------------------------------------------------------------------------

struct BlockCase {
    const char* edition;
    std::vector<std::string> blocks;
    // Expected number of kBlockLine entries in the log; a count above 0 also means that the batch
    // run must abort.
    int messages;
};

// A block is compared with the last non-empty one before it, not with the highest so far: in
// 2,1,1,0 the second 1 meets a 1 and passes, so there are two messages and not three. In 1,"",0
// the 0 is still compared with the 1. As texts, "9" (0x39) sorts below "A" (0x41), hence one
// message.
TEST(BlockOrderCheck, OneMessagePerRowBelowThePreviousBlockInEditionDzhOnly) {
    const BlockCase cases[] = {
        {"dzh", {"1", "2", "1", "3"}, 1},
        {"dzh", {"1", "1", "2"}, 0},          // equal numbers are in order
        {"dzh", {"2", "1", "1", "0"}, 2},
        {"dzh", {"1", "", "0"}, 1},           // an empty block number is passed over
        {"dzh", {"", "A", "9"}, 1},           // compared as texts, by character code
        {"", {"1", "2", "1", "3"}, 0},        // other editions never compare
        {"pqm", {"3", "2", "1"}, 0},
    };
    for (const BlockCase& c : cases) {
        GenWorld w;
        w.shell.G_Spec = c.edition;
        w.shell.G_Batch = true;
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            // The names N100, N101 and so on are distinct and the type needs no format, so neither
            // the duplicate-name check nor the format check can end the run and blur the result.
            w.row(static_cast<int>(i), "N" + std::to_string(100 + i), "文字", "", c.blocks[i]);
        }
        const GenOutcome out = w.run();
        SCOPED_TRACE(std::string(c.edition) + " " + vb::Join(c.blocks, ","));
        EXPECT_EQ(w.count_log(kBlockLine), c.messages);
        // A batch run ends at a failed check, and only then.
        EXPECT_EQ(out.status.has_value() && *out.status == runtime::kExitAborted, c.messages > 0);
    }
}

// With 10 body items, 3000 rows make 30000 cells and pass, and 4000 make 40000 and fail on the
// cells alone. 3270 rows make 32700, still under the limit, so that refusal depends on what is
// counted beyond the body cells.
TEST(CapacityCheck, RefusesMoreThan32750CellsAndRows) {
    struct Case {
        int body_rows;
        bool accepted;
    };
    for (const Case c : {Case{3000, true}, Case{3270, false}, Case{4000, false}}) {
        GenWorld w;
        w.a.items.G_BdN = 10;
        w.a.items.G_EdN = 0;
        w.a.settings.G_BodyRows = static_cast<vb::Integer>(c.body_rows);
        w.a.settings.G_EBodyRows = -1;
        w.rows(50);
        SCOPED_TRACE(c.body_rows);
        EXPECT_EQ(CapacityChk(w.env), c.accepted);
        EXPECT_EQ(w.count_log(std::string("!0 ") + kCapacityMsg), c.accepted ? 0 : 1);
    }
}

// The sum must be formed in a type wider than vb::Integer. 200 × 200 + 200 × 32000 is 6440000; cut
// to 16 bits it would be 17472, which looks acceptable, and the first expectation would fail. The
// second half, 30000 + 2750, fixes the limit as inclusive.
TEST(CapacityCheck, CountsTheExtendedBodyWithoutOverflow) {
    GenWorld w;
    w.a.items.G_BdN = 200;
    w.a.settings.G_BodyRows = 200;     // 40000 on its own
    w.a.items.G_EdN = 200;
    w.a.settings.G_EBodyRows = 32000;  // far beyond 16 bits
    EXPECT_FALSE(CapacityChk(w.env));
    w.a.items.G_BdN = 1;
    w.a.settings.G_BodyRows = 30000;
    w.a.items.G_EdN = 1;
    w.a.settings.G_EBodyRows = 2750;
    EXPECT_TRUE(CapacityChk(w.env));  // exactly 32750
}

// The types 符字数 and 字数値 need a format, while 数値 and 日付 may go without. Two faulty rows still give
// one message, because the check returns at the first one it meets.
TEST(CharNumFormatCheck, FirstCharacterCountRowWithoutFormatGivesOneMessage) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;  // type, format
        bool accepted;
    };
    const Case cases[] = {
        {{{"符字数", ""}, {"符字数", ""}}, false},  // the scan stops at the first
        {{{"字数値", ""}}, false},
        {{{"字数値", "#0.00000"}, {"符字数", "0.00000"}}, true},
        {{{"数値", ""}, {"日付", ""}}, true},
        {{{"字数値 ", ""}}, true},  // exactly the type name
    };
    for (const Case& c : cases) {
        GenWorld w;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            w.row(static_cast<int>(i), "N" + std::to_string(100 + i), c.rows[i].first, c.rows[i].second);
        }
        EXPECT_EQ(CharNumFormatChk(w.env), c.accepted);
        EXPECT_EQ(w.count_log(std::string("!0 ") + kCharNumFormatMsg), c.accepted ? 0 : 1);
    }
}

// HdTlArrayDup returns a row index when a name occurs twice and -1 when none does, so row 0 is a
// valid find and the test has to be >= 0, not > 0.
TEST(HdTlArrayCheck, SameShortNameInTwoRowsIsFound) {
    struct Case {
        std::vector<std::string> names;
        bool duplicate;
    };
    const Case cases[] = {
        {{"Code", "Name", "Code"}, true},
        {{"Code", "CODE", "code"}, false},  // compared exactly
        {{"", "Name", ""}, false},          // empty names never match
        {{"Alpha", "Beta"}, false},
    };
    for (const Case& c : cases) {
        GenWorld w;
        for (std::size_t i = 0; i < c.names.size(); ++i) w.row(static_cast<int>(i), c.names[i]);
        EXPECT_EQ(HdTlArrayDup(w.screen) >= 0, c.duplicate) << vb::Join(c.names, ",");
    }
}

TEST(HdTlArrayCheck, RowsBeyondLastDeAreNotCompared) {
    GenWorld w;
    w.row(0, "Code");
    w.row(1, "Code");
    // LastDe acts as one past the last row compared: with 1, just row 0 is looked at and the
    // second "Code" in row 1 is out of reach.
    w.screen.PP.LastDe = 1;
    EXPECT_EQ(HdTlArrayDup(w.screen), -1);
}

// ---- Refusals --------------------------------------------------------------------------

TEST(GenExecuteRefusal, InteractiveFailedCheckStaysOnTheFormAndWritesNothing) {
    // Two checks are made to fail at once: block 1 stands below block 2 in edition dzh, and a 符字数
    // row has no format. Both must be reported, so a failed check may not cut off the ones after
    // it.
    GenWorld w;
    w.shell.G_Spec = "dzh";
    w.row(0, "Code", "文字", "", "2");
    w.row(1, "Name", "符字数", "", "1");
    // Making the screen busy copies picture 2 of IM_Execute to CM_Execute. With both controls in
    // place, a switch made before the checks would show up as "exec2".
    w.main.add(platform::ControlKind::Image, "CM_Execute").Picture("exec0");
    w.main.add(platform::ControlKind::Image, "IM_Execute", 2).Picture("exec2");

    const GenOutcome out = w.run();
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(*out.result, 0);
    EXPECT_TRUE(w.open.G_JustSelected);
    // Nothing done: not saved, no re-analysis, no generation, screen untouched.
    EXPECT_TRUE(w.events.empty());
    EXPECT_TRUE(w.screen.PP.Operable);
    EXPECT_EQ(w.main.control("CM_Execute").Picture(), "exec0");
    // Both findings are reported (once each), in boxes.
    EXPECT_EQ(w.box.shown().size(), 2u);
    EXPECT_EQ(w.count_log(kBlockLine), 1);
    EXPECT_EQ(w.count_log(std::string("!0 ") + kCharNumFormatMsg), 1);
    EXPECT_EQ(w.open.G_FormsDone, 0);
}

// The same kind of finding that sends an interactive user back to the form has to end a batch run,
// since nobody is there to correct the table. The message goes to the log instead of a box,
// followed by the abort line.
TEST(GenExecuteRefusal, BatchFailedCheckAbortsNonZeroWithoutSaving) {
    GenWorld w;
    w.shell.G_Batch = true;
    w.row(0, "Amount", "字数値");
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.status.has_value());
    EXPECT_EQ(*out.status, runtime::kExitAborted);
    EXPECT_EQ(w.events, (std::vector<std::string>{"SessionFinish"}));
    // The abort passes true to the session's finish in batch mode too; batch runs that reach their
    // normal end pass false.
    EXPECT_EQ(w.finished, std::vector<vb::Boolean>{true});
    const std::vector<std::string> lines = w.log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("!0 ") + kCharNumFormatMsg);
    EXPECT_EQ(lines[1], abort_text(kProj));
    EXPECT_TRUE(w.box.shown().empty());
}

// Unlike the checks above, a duplicate name is found after the generation has begun, so it ends
// the program even in an interactive run and leaves the screen busy. It must still come before the
// summary is written, or a faulty table would be saved.
TEST(GenExecuteRefusal, DuplicateShortNameEndsTheRunNamingTheItemWithoutSaving) {
    GenWorld w;
    w.row(0, "Name");
    w.row(1, "Code");
    w.row(2, "Code");
    // Row 1 gets the prefix HD, which the message joins to the short name as HD_Code. The row
    // named is thus the first of the pair in rows 1 and 2.
    w.set(1, 0, "HD");
    w.main.add(platform::ControlKind::Image, "CM_Execute").Picture("exec0");
    w.main.add(platform::ControlKind::Image, "IM_Execute", 2).Picture("exec2");
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.status.has_value());
    EXPECT_EQ(*out.status, runtime::kExitAborted);
    EXPECT_EQ(w.count_events("SmrWrite"), 0);
    EXPECT_EQ(w.count_events("GenFormFile"), 0);
    EXPECT_EQ(w.finished, std::vector<vb::Boolean>{true});
    // The message names the item and its form; the abort line follows.
    const std::string message = std::string(kHdTlArrayMsg) + "\r\n(フォーム FORM1.FRM の項目 HD_Code)";
    EXPECT_EQ(HdTlArrayText(w.screen, 1, "FORM1.FRM"), message);
    // The line break inside the message splits it into two log lines, and the "X0 " mark stands on
    // the first of them alone.
    EXPECT_EQ(w.log_lines(), (std::vector<std::string>{"X0 " + std::string(kHdTlArrayMsg),
                                                       "(フォーム FORM1.FRM の項目 HD_Code)", abort_text(kProj)}));
    ASSERT_EQ(w.box.shown().size(), 1u);
    // 16 is vbCritical with a plain OK button: there is nothing to answer.
    EXPECT_EQ(w.box.shown()[0].style, 16);
    EXPECT_EQ(w.box.shown()[0].prompt, message);
    // The generation had started: the screen was made busy.
    EXPECT_FALSE(w.screen.PP.Operable);
    EXPECT_EQ(w.main.control("CM_Execute").Picture(), "exec2");
}

// ---- Generation ---------------------------------------------------------------------------

TEST(GenExecuteGeneration, SingleFormLogsStartThenAsksToShowTheLog) {
    for (const int answer : {platform::vbYes, platform::vbNo}) {
        GenWorld w;
        w.rows(3);
        // Answers are queued before the run, because the question is asked and answered inside
        // run().
        w.box.push_answer(answer);
        const GenOutcome out = w.run();
        ASSERT_TRUE(out.status.has_value());
        EXPECT_EQ(*out.status, 0);
        EXPECT_EQ(w.events, (std::vector<std::string>{"DoEvents", "SmrWrite", "GenFormFile", "SessionFinish"}));
        // The answer to the closing question is handed on as the flag that tells the session's
        // finish whether to show the log; the exit status is 0 either way.
        EXPECT_EQ(w.finished, std::vector<vb::Boolean>{answer == platform::vbYes});
        EXPECT_EQ(w.log_lines(), (std::vector<std::string>{
                                     kDashes, "◎ " + kProj + "(FORM1.FRM) の構成要素の生成処理を開始します。" + kStamp}));
        // One form: no count line, straight to the question (not logged).
        EXPECT_TRUE(w.status_line.empty());
        ASSERT_EQ(w.box.shown().size(), 1u);
        EXPECT_EQ(w.box.shown()[0].prompt, kProj + " に関する生成処理が完了しました。ここでログを表示しますか？");
        // 36 is vbYesNo (4) plus vbQuestion (32).
        EXPECT_EQ(w.box.shown()[0].style, 36);
        EXPECT_EQ(w.box.shown()[0].caption, "uxa KORVALE");
        EXPECT_EQ(w.open.G_FormsDone, 1);
    }
}

// Any one of the three signs is enough for a re-analysis: the changed mode in InitValStatus,
// G_SmrChanged or G_SmrMissing. It has to fall between SmrWrite and GenFormFile, so that it
// follows the saved summary and precedes the generation.
TEST(GenExecuteGeneration, QuietReanalysisOnlyWhenTheTableChanged) {
    struct Case {
        vb::Integer init_val_status;
        bool changed;
        bool missing;
        bool reanalysed;
    };
    const Case cases[] = {
        {4, false, false, false},
        {runtime::Cn_ModeDataChanged, false, false, true},
        {4, true, false, true},
        {4, false, true, true},
    };
    for (const Case& c : cases) {
        GenWorld w;
        w.rows(2);
        w.screen.PP.InitValStatus = c.init_val_status;
        w.a.G_SmrChanged = c.changed;
        w.a.G_SmrMissing = c.missing;
        w.shell.G_Batch = true;
        w.run();
        std::vector<std::string> expected = {"DoEvents", "SmrWrite"};
        if (c.reanalysed) expected.push_back("PrjAnalyze MsgLess");
        expected.push_back("GenFormFile");
        expected.push_back("SessionFinish");
        EXPECT_EQ(w.events, expected);
    }
}

// A summary file that cannot be written (the writer reported it, with the
// serious error): nothing reads it back and nothing is generated from it; the
// form is kept as it was, the log says so (a batch run on standard error
// too), and the run ends as after any serious error.
TEST(GenExecuteGeneration, ASummaryFileThatCannotBeWrittenKeepsTheForm) {
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batch" : "window");
        GenWorld w;
        w.rows(2);
        // A missing summary would normally force a re-analysis, so the absence of "PrjAnalyze
        // MsgLess" from the events below shows that the failed write cuts the run short.
        w.a.G_SmrMissing = true;
        w.shell.G_Batch = batch;
        w.gen.SmrWrite = [&w] {
            // The replaced hook has to record its own event, as the expected list below counts on
            // it.
            w.events.push_back("SmrWrite");
            w.a.G_SeriousErr = true;
            return false;
        };
        const GenOutcome out = w.run();
        ASSERT_TRUE(out.status.has_value());
        EXPECT_EQ(*out.status, kExitSeriousError);
        EXPECT_EQ(w.events, (std::vector<std::string>{"DoEvents", "SmrWrite", "SessionFinish"}));
        const std::string kept =
            "● " + kProj + "(FORM1.FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。";
        EXPECT_EQ(w.log_lines(), std::vector<std::string>{kept});
        EXPECT_EQ(w.diagnostics.str(), batch ? "korvale: " + kept + "\n" : "");
    }
}

TEST(GenExecuteGeneration, BusyScreenAndGreyedToolbarWhileGenerating) {
    GenWorld w;
    w.rows(1);
    const char* names[] = {"SelectCm", "MenuRepl", "Execute", "OptForm"};
    for (const char* name : names) {
        w.main.add(platform::ControlKind::Image, std::string("CM_") + name).Picture("normal");
        for (int i = 0; i < 3; ++i) {
            w.main.add(platform::ControlKind::Image, std::string("IM_") + name, i)
                .Picture(std::string(name) + std::to_string(i));
        }
    }
    // Starts as true, so the test also fails if the generator hook is never called.
    bool operable_seen = true;
    std::string execute_seen;
    // Busy state is sampled from inside the generator, since a look after the run could not tell
    // whether the screen was already greyed while the form was being generated.
    w.gen.GenFormFile = [&] {
        operable_seen = w.screen.PP.Operable;
        execute_seen = w.main.control("CM_Execute").Picture();
        return true;
    };
    w.selected = 2;
    w.box.push_answer(platform::vbYes);
    w.run();
    EXPECT_FALSE(operable_seen);
    EXPECT_EQ(execute_seen, "Execute2");
    // The run goes on to another form here, so the toolbar keeps picture 2 after it returns. Three
    // distinct pictures per button make a copy from a wrong index visible, for example "Execute0".
    for (const char* name : names) {
        EXPECT_EQ(w.main.control(std::string("CM_") + name).Picture(), std::string(name) + "2");
    }
}

// A Yes returns 1 without finishing the session: w.finished stays empty, the next-form index moves
// from 4 to 5, and this form is counted as done.
TEST(GenExecuteGeneration, FormsRemainingAskToGoOnAndAdvanceTheList) {
    GenWorld w;
    w.rows(2);
    w.selected = 3;
    w.open.G_NextFormIdx = 4;
    w.box.push_answer(platform::vbYes);
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(*out.result, 1);
    EXPECT_EQ(w.open.G_NextFormIdx, 5);
    EXPECT_EQ(w.open.G_FirstOpen, 2);
    EXPECT_EQ(w.open.G_FormsDone, 1);
    EXPECT_TRUE(w.finished.empty());
    ASSERT_EQ(w.box.shown().size(), 1u);
    EXPECT_EQ(w.box.shown()[0].prompt,
              kProj + "(FORM1.FRM) の生成処理が終わりました。更に、次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの解析処理を行いますか？");
    EXPECT_EQ(w.box.shown()[0].style, 36);
}

TEST(GenExecuteGeneration, DecliningToGoOnAbortsWithTheLogShown) {
    GenWorld w;
    w.rows(2);
    w.selected = 2;
    // The serious error alters the wording of the question but not the outcome of a No: the status
    // expected is still kExitAborted, not kExitSeriousError.
    w.a.G_SeriousErr = true;
    w.box.push_answer(platform::vbNo);
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.status.has_value());
    EXPECT_EQ(*out.status, runtime::kExitAborted);
    EXPECT_EQ(w.finished, std::vector<vb::Boolean>{true});
    EXPECT_EQ(w.log_lines().back(), abort_text(kProj));
    // A serious error changes the question.
    ASSERT_EQ(w.box.shown().size(), 1u);
    EXPECT_EQ(w.box.shown()[0].prompt, kSeriousGoOnMsg);
}

TEST(GenExecuteGeneration, LastOfSeveralFormsWritesTheCountLine) {
    GenWorld w;
    w.rows(2);
    w.selected = 3;
    // This run raises G_FormsDone from 2 to 3, which reaches w.selected and makes this the last
    // form. With 0 done out of 3, as in the test of remaining forms, the run asks to go on
    // instead.
    w.open.G_FormsDone = 2;
    w.box.push_answer(platform::vbNo);
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.status.has_value());
    EXPECT_EQ(*out.status, 0);
    const std::string done = kProj + " に関する 3 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの生成処理が完了しました。";
    // The status line gets the bare text, while the log gets the same text behind its "◎ " mark.
    EXPECT_EQ(w.status_line, std::vector<std::string>{done});
    EXPECT_EQ(w.status_colour, 0);
    EXPECT_EQ(w.log_lines().back(), "◎ " + done);
    EXPECT_EQ(w.finished, std::vector<vb::Boolean>{false});
}

// No answer is queued, because a serious error replaces the closing question with a plain error
// box; the log is then shown without asking.
TEST(GenExecuteGeneration, SeriousErrorAtTheLastFormEndsWithTheErrorBox) {
    GenWorld w;
    w.rows(1);
    w.a.G_SeriousErr = true;
    const GenOutcome out = w.run();
    ASSERT_TRUE(out.status.has_value());
    EXPECT_EQ(*out.status, kExitSeriousError);
    ASSERT_EQ(w.box.shown().size(), 1u);
    EXPECT_EQ(w.box.shown()[0].prompt, kSeriousEndMsg);
    EXPECT_EQ(w.box.shown()[0].style, 16);
    EXPECT_EQ(w.finished, std::vector<vb::Boolean>{true});
}

// Where an interactive run would ask, a batch run takes the path of going on: with 2 forms
// selected and none done it returns 1, and with 1 it ends. A serious error at the end is told by
// the status alone.
TEST(GenExecuteBatch, NoQuestionsAndTheExitStatusTellsSeriousErrors) {
    struct Case {
        vb::Integer selected;
        bool serious;
        std::optional<int> status;
    };
    const Case cases[] = {
        {2, false, std::nullopt},  // goes on with the next form
        {1, false, 0},
        {1, true, kExitSeriousError},
    };
    for (const Case& c : cases) {
        GenWorld w;
        w.shell.G_Batch = true;
        w.rows(2);
        w.selected = c.selected;
        w.a.G_SeriousErr = c.serious;
        const GenOutcome out = w.run();
        EXPECT_TRUE(w.box.shown().empty());
        EXPECT_EQ(out.status, c.status);
        if (c.status) {
            EXPECT_EQ(w.finished, std::vector<vb::Boolean>{false});  // a batch run never shows the log
        } else {
            EXPECT_EQ(out.result, std::optional<vb::Integer>(1));
            EXPECT_EQ(w.open.G_FirstOpen, 2);
        }
    }
}

TEST(GenExecuteGeneration, AFailedSideOutputLetsTheRunFinishButEndsItNonZero) {
    // The generator reported a documentation file it could not write and went
    // on: no serious-error box, the usual end, but not the status of success.
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        GenWorld w;
        w.shell.G_Batch = batch;
        w.rows(1);
        // The hook returns true and sets output_failed, leaving G_SeriousErr alone. The two flags
        // are separate on purpose of reporting: G_SeriousErr selects the error box, while either
        // of them turns the final status into kExitSeriousError.
        w.gen.GenFormFile = [&w] {
            w.a.messages.output_failed = true;
            return true;
        };
        const GenOutcome out = w.run();
        ASSERT_TRUE(out.status.has_value());
        EXPECT_EQ(*out.status, kExitSeriousError);
        EXPECT_FALSE(w.a.G_SeriousErr);
        if (batch) {
            EXPECT_TRUE(w.box.shown().empty());
        } else {
            ASSERT_EQ(w.box.shown().size(), 1u);
            EXPECT_EQ(w.box.shown()[0].prompt, kProj + " に関する生成処理が完了しました。ここでログを表示しますか？");
        }
    }
}

// ---- Tool runs ------------------------------------------------------------------------------

TEST(GenExecuteTool, RewritesTheSummaryOnlyAndLogsIt) {
    GenWorld w;
    w.shell.G_ToolRun = true;
    w.rows(2);
    w.screen.PP.InitValStatus = runtime::Cn_ModeDataChanged;  // would re-analyse in a generation
    w.selected = 2;
    w.box.push_answer(platform::vbYes);
    const GenOutcome out = w.run();
    EXPECT_EQ(out.result, std::optional<vb::Integer>(1));
    EXPECT_EQ(w.events, (std::vector<std::string>{"DoEvents", "SmrWrite"}));
    EXPECT_EQ(w.log_lines(),
              std::vector<std::string>{"◎ " + kProj + "(FORM1.SMR) の書換えを行いました。" + kStamp});
    ASSERT_EQ(w.box.shown().size(), 1u);
    EXPECT_EQ(w.box.shown()[0].prompt,
              kProj + "(FORM1.FRM) の設定処理が終わりました。更に、次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの解析処理を行いますか？");
}

// G_MinMsgLevel holds the lowest message level, and lower means graver: 64 is vbInformation, 48
// vbExclamation. So 48 shows the log and 64 does not, and in neither case is a question asked or
// the status changed from 0.
TEST(GenExecuteTool, LastFormShowsTheLogOnlyAfterAWarning) {
    for (const vb::Integer level : {vb::Integer{64}, vb::Integer{48}}) {
        GenWorld w;
        w.shell.G_ToolRun = true;
        w.rows(1);
        w.a.messages.G_MinMsgLevel = level;
        const GenOutcome out = w.run();
        EXPECT_EQ(out.status, std::optional<int>(0));
        EXPECT_EQ(w.finished, std::vector<vb::Boolean>{level < 64});
        EXPECT_TRUE(w.box.shown().empty());
    }
}

}  // namespace
}  // namespace korvale::shell
