/*
 * Checks how a message code becomes something the user sees or hears: a box, a status line, a log
 * entry, a beep or nothing. QN_MsgLibrary gets the code together with the screen state, and flags
 * in that state and in the shell values decide between variants of a message. Its result tells the
 * caller whether to stop: a question returns true on Cancel and false on OK. Nothing real is
 * opened, because a scripted box and replaced hooks record each call. Answers have to be queued
 * before the call that uses them; without one the box answers OK. The last two tests call the box
 * and system error routines directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/message_library.h"
#include "runtime/system_error.h"
#include "support/hook_fakes.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using platform::MessageBoxRequest;

// The defaulted comparison lets a whole vector of entries be checked at once, text, style and
// order together.
struct Logged {
    std::string text;
    Integer style;
    bool operator==(const Logged&) const = default;
};

// lib is built from shell, hooks, box and sound, so these have to stay declared before it.
class MessageLibraryTest : public ::testing::Test {
protected:
    // The body runs after lib has been built. The settings made here, and those the tests change
    // later, take effect because lib reads shell and hooks at the time of the call.
    MessageLibraryTest() {
        shell.QN_Title = "uxa KORVALE";
        hooks.MsgBoxLog = [this](const std::string& text, Integer style) {
            logged.push_back({text, style});
            // 6 is vbYes. The entries that go through this hook return false to the caller
            // regardless.
            return Integer{6};
        };
        hooks.SessionFinish = [this](Boolean show_log) { finished.push_back(show_log); };
        hooks.SetLamp = [this](Integer picture) { lamp.push_back(picture); };
        pp.MainFormObj = "FR_QNVB";
    }

    Boolean call(const std::string& code) { return QN_MsgLibrary(lib, pp, code); }
    const std::vector<MessageBoxRequest>& shown() const { return box.shown(); }

    ShellValues shell;
    test_support::HookLog hook_log;
    ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    std::vector<std::string> status;
    MessageLibrary lib{shell, hooks, box, sound,
                       [this](QN_PP&, const std::string& text, Long color) {
                           // 255 is pure red in VB's colour order. The check sits here so that it
                           // covers each status line text in all tests.
                           EXPECT_EQ(color, 255);
                           status.push_back(text);
                       }};
    QN_PP pp;
    std::vector<Logged> logged;
    std::vector<Boolean> finished;
    std::vector<Integer> lamp;
};

// Three spellings with two answers each make six identical boxes. Style 49 is 1 for OK and Cancel
// plus 48 for the exclamation mark.
TEST_F(MessageLibraryTest, CodesAreComparedInUpperCase) {
    for (const char* code : {"endck", "EndCk", "ENDCK"}) {
        box.push_answer(platform::vbCancel);
        EXPECT_TRUE(call(code)) << code;
        box.push_answer(platform::vbOK);
        EXPECT_FALSE(call(code)) << code;
    }
    ASSERT_EQ(shown().size(), 6u);
    for (const MessageBoxRequest& r : shown()) {
        EXPECT_EQ(r, (MessageBoxRequest{"終了します。こうすると、総括表にインプットしたデータが有効になりません。", 49,
                                        "uxa KORVALE"}));
    }
}

TEST_F(MessageLibraryTest, EndQuestionsNameUnsavedSettingsAndAreSilentOnTheFunctionKeyScreen) {
    EXPECT_FALSE(call("EndCm"));  // default answer OK
    // Each part brings its own leading comma, so the parts are simply joined. EndCm puts them
    // straight after the opening phrase, while EndCk names the summary table data first. With both
    // parts empty, EndCm drops the second sentence altogether.
    shell.G_ChangedSettingsTxt = "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定";
    shell.G_ChangedFuncKeyTxt = "、ﾌｧﾝｸｼｮﾝｷｰの設定";
    EXPECT_FALSE(call("EndCm"));
    EXPECT_FALSE(call("EndCk"));
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[0].prompt, "終了します。");
    EXPECT_EQ(shown()[1].prompt, "終了します。こうすると、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定、ﾌｧﾝｸｼｮﾝｷｰの設定が有効になりません。");
    EXPECT_EQ(shown()[2].prompt,
              "終了します。こうすると、総括表にインプットしたデータ、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定、ﾌｧﾝｸｼｮﾝｷｰの設定が有効になりません。");

    // On this screen both codes return false without a box, so the count stays at three.
    pp.MainFormObj = "FR_FuncDef";
    EXPECT_FALSE(call("EndCk"));
    EXPECT_FALSE(call("EndCm"));
    EXPECT_EQ(shown().size(), 3u);
}

// Current stops the caller on either screen without a box or a sound; the single beep counted at
// the end belongs to Cursor.
TEST_F(MessageLibraryTest, CurrentStopsTheCallerSilentlyAndCursorOnlyBeeps) {
    pp.MainFormObj = "FR_FuncDef";
    EXPECT_TRUE(call("Current"));
    pp.MainFormObj = "FR_QNVB";
    EXPECT_TRUE(call("Current"));
    EXPECT_FALSE(call("Cursor"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(sound.beeps(), 1);
}

TEST_F(MessageLibraryTest, GenerationQuestionIsSkippedWhenExplicitOnFunctionKeysOrInBatch) {
    // Each case raises just one flag, since any one of them is enough to skip the question. All
    // three are assigned in every round, so none carries over.
    struct Case {
        bool explicit_exec, func_def_shown, batch;
    } skipped[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : skipped) {
        pp.ExplicitExec = c.explicit_exec;
        shell.G_FuncDefShown = c.func_def_shown;
        shell.G_Batch = c.batch;
        pp.CursorDirection = 0;
        EXPECT_FALSE(call("Update"));
        EXPECT_FALSE(call("Update2"));
        // Turning the cursor back belongs to the question: when it is skipped, the direction must
        // stay untouched.
        EXPECT_EQ(pp.CursorDirection, 0);
    }
    EXPECT_TRUE(shown().empty());
}

TEST_F(MessageLibraryTest, AskedGenerationQuestionTurnsTheCursorBackWhateverTheAnswer) {
    box.push_answer(platform::vbOK);
    EXPECT_FALSE(call("Update"));
    EXPECT_EQ(pp.CursorDirection, Cn_Direction2);
    // Set back to 0 so that the second check proves Cancel sets the direction too, and not just
    // OK.
    pp.CursorDirection = 0;
    box.push_answer(platform::vbCancel);
    EXPECT_TRUE(call("update2"));
    EXPECT_EQ(pp.CursorDirection, Cn_Direction2);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0], (MessageBoxRequest{"生成処理を開始します。", 65, "uxa KORVALE"}));
}

TEST_F(MessageLibraryTest, CancelSuppressesTheFocusEventsAndNamesTheScreenToReset) {
    pp.SuppressGotLostFocus = 0;
    box.push_answer(platform::vbCancel);
    EXPECT_TRUE(call("Cancel"));
    EXPECT_EQ(pp.SuppressGotLostFocus, 1);
    // This flag changes only the wording. No answer is queued for the second call, so the box
    // gives OK and the result is false.
    shell.G_FuncDefShown = true;
    EXPECT_FALSE(call("CANCEL"));
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].prompt, "開始画面の復元をすると、総括表にインプットしたデータが捨てられて、すべて元に戻ります。");
    EXPECT_EQ(shown()[1].prompt, "リセットすると、インプットしたデータが捨てられて、すべて元に戻ります。");
    EXPECT_EQ(shown()[1].style, 65);
}

// The result is false even though the screen is incomplete; the caller learns of it through the
// box and the beep, not through the return value.
TEST_F(MessageLibraryTest, IncompleteScreenInteractive) {
    EXPECT_FALSE(call("CompleteC"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt,
              "インプットの必要な項目が残っています。\r\nまたは、エラーの項目かインプット途中の項目が残っています。\r\n"
              "インプットを完結させてください。");
    EXPECT_EQ(shown()[0].style, 48);
    EXPECT_EQ(sound.beeps(), 1);
}

// The message comes in an ordinary box and the session is not finished. Since G_Batch is cleared,
// a later call takes the interactive way.
TEST_F(MessageLibraryTest, IncompleteScreenInBatchOfAStandardEditionLeavesBatchModeOnce) {
    shell.G_Batch = true;
    shell.G_Spec = "uxa";
    EXPECT_FALSE(call("CompleteC"));
    EXPECT_FALSE(shell.G_Batch);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "バッチ処理で機械生成中に総括情報のエラーを発見したので、バッチ処理を中止します。");
    EXPECT_EQ(shown()[0].style, 48);
    EXPECT_TRUE(finished.empty());
}

// In this edition the text goes to the log with style 16, the critical one, and no box waits for
// an answer. The session is finished with the log shown, and ProgramEnd carries a status other
// than 0.
TEST_F(MessageLibraryTest, IncompleteScreenInBatchOfEditionPqmEndsTheRun) {
    shell.G_Batch = true;
    shell.G_Spec = "pqm";
    try {
        call("CompleteC");
        // FAIL returns from the test at once, so the checks below the catch run only when the
        // exception came.
        FAIL() << "the run must end";
    } catch (const vb::ProgramEnd& end) {
        EXPECT_NE(end.status(), 0);
    }
    EXPECT_EQ(logged, (std::vector<Logged>{
                          {"バッチ処理で機械生成中に総括情報のエラーを発見したので、バッチ処理を中止します。", 16}}));
    EXPECT_EQ(finished, std::vector<Boolean>{true});
    EXPECT_TRUE(shown().empty());
}

TEST_F(MessageLibraryTest, LoggedEntriesGoThroughTheMessageAndLogRoutine) {
    // The count appears in the Recalc text as "3 個". FirstCm and LastCm share one text, hence the
    // two equal entries below.
    pp.ErrorC = 3;
    EXPECT_FALSE(call("FirstCm"));
    EXPECT_FALSE(call("LastCm"));
    EXPECT_FALSE(call("Recalc"));
    EXPECT_TRUE(shown().empty());
    const std::vector<Logged> expected = {
        {"支援したいプロジェクトを選択してください。", 48},
        {"支援したいプロジェクトを選択してください。", 48},
        {"ヘッド項目またはテール項目の値を変更したため、ボディ項目に 3 個のエラーが検出されました。\r\n"
         "カーソルをエラーの項目に移動して修正してください。",
         48},
    };
    EXPECT_EQ(logged, expected);
}

TEST_F(MessageLibraryTest, StatusLineEntries) {
    EXPECT_FALSE(call("HeadCompleteC"));
    EXPECT_FALSE(call("PreCheck1"));
    EXPECT_FALSE(call("PRECHECK2"));
    EXPECT_EQ(status, (std::vector<std::string>{"ヘッド部のインプットを完結させてください。",
                                                 "この項目にはインプットが必要です。",
                                                 "この項目には左端から右端まで文字をインプットしてください。"}));
    // One lamp change and one beep in total for the three entries, so not each of them gives a
    // signal.
    EXPECT_EQ(lamp, std::vector<Integer>{1});
    EXPECT_EQ(sound.beeps(), 1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(MessageLibraryTest, StandardEntries) {
    // question is also the expected result: a question is answered with Cancel and returns true,
    // while a plain notice returns false. Styles 65 and 33 are the OK and Cancel buttons, 1, plus
    // the information icon, 64, or the question icon, 32.
    struct Case {
        const char* code;
        int style;  // 0: no box
        bool question;
        const char* text;  // checked when not null
    } cases[] = {
        {"AppendC", 65, true, "データエントリに移行します。"},
        {"Append", 65, true, "伝票を発行します。"},
        {"ClearDe", 48, false, "ボディ部に挿入されている初期化された明細行を削除してから、この操作を行ってください。"},
        {"CopyDe", 48, false, "コピーすべき前行のデータが存在しません。"},
        {"CopyItem", 48, false, "コピーすべき前行のデータが存在しません。"},
        {"DeleteCm", 65, true, "伝票を削除します。"},
        {"FirstC", 65, true, "先頭のレコードに移ります。"},
        {"Hardcopy", 65, true, "画面のハードコピーを印刷します。"},
        {"HardcopyError", 16, false, "印刷の準備がなされていません。()"},
        {"InActiveDe", 48, false,
         "ここにデータをインプットすることはできません。\r\n矢印キー、またはマウス、シフト + Tab キーでカーソルを上に移動してください。"},
        {"Indicate", 65, true, "表示モードに変更してよいですか？ (インプット途中のデータがあればそれは捨てられてしまいます。)"},
        {"InsertDe", 48, false, "ボディ部に余裕がないために、この操作はできません。"},
        {"LastC", 65, true, "最終のレコードに移ります。"},
        {"NextC", 65, true, "次のレコードに移ります。"},
        {"NextCm", 48, false, "この後ろにデータはありません。"},
        {"OutputOnly", 48, false,
         "この項目は出力専用ですから、データをインプットすることはできません。\r\n矢印キー、またはマウス、Tab キーでカーソルを移動してください。"},
        {"PrevC", 65, true, "一つ前のレコードに移ります。"},
        {"PrevCm", 48, false, "この前にデータはありません。"},
        {"RelCheck", 48, false, "この項目より先にデータエラーの項目を修正してください。"},
        {"SelectCm", 33, true,
         "プロジェクトの切り換えを行なうと、このプロジェクトの総括表にインプットしたデータが有効になりませんが、構いませんか？"},
        {"SelectE", 0, false, nullptr},
        {"UpdateC", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        box.clear_shown();
        // Queued for questions only; an answer nobody takes would be left for a later call.
        if (c.question) box.push_answer(platform::vbCancel);
        EXPECT_EQ(call(c.code), c.question) << c.code;
        if (c.style == 0) {
            EXPECT_TRUE(shown().empty()) << c.code;
            continue;
        }
        // Has to be fatal, because the lines below index the first box.
        ASSERT_EQ(shown().size(), 1u) << c.code;
        EXPECT_EQ(shown()[0].style, c.style) << c.code;
        EXPECT_EQ(shown()[0].caption, "uxa KORVALE") << c.code;
        if (c.text) {
            EXPECT_EQ(shown()[0].prompt, c.text) << c.code;
        }
        if (c.question) {
            // The same question again, now with OK. The second box it adds is cleared at the start
            // of the next round.
            box.push_answer(platform::vbOK);
            EXPECT_FALSE(call(c.code)) << c.code;
        }
    }
}

// Without this flag Append asks a question, as the table above has it.
TEST_F(MessageLibraryTest, AppendIsSilentWhenExecutedExplicitly) {
    pp.ExplicitExec = true;
    EXPECT_FALSE(call("Append"));
    EXPECT_TRUE(shown().empty());
}

TEST_F(MessageLibraryTest, QueryUnloadNamesTheRunningProgramAndRefusesTheShutdown) {
    // The caption of the running screen becomes the start of the prompt.
    pp.Caption = "KORVALE - A.VBP";
    EXPECT_FALSE(call("QueryUnload"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].prompt, "KORVALE - A.VBPが起動されています。\r\nこれを終了してから Windows を終了してください。");
}

// Codes are compared in upper case, yet the text quotes the spelling it was given, so the original
// has to be kept. SlistCall is cleared on this way too.
TEST_F(MessageLibraryTest, UnknownCodeTellsTheCodeAsSpelledAndLetsTheCallerGoOn) {
    pp.SlistCall = true;
    EXPECT_FALSE(call("NoSuchMsg"));
    EXPECT_FALSE(pp.SlistCall);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              (MessageBoxRequest{"アプリケーション開発時に実施したメッセージの変更に問題があります。\r\n"
                                 "メッセージコード（NoSuchMsg）の受け口のプログラムがありません。",
                                 48, "uxa KORVALE"}));
}

// The caption "KORVALE" comes from the routine's own default, as no shell title is involved here.
// Style 36 is 4 for Yes and No plus 32 for the question mark, and the answer is returned
// unchanged.
TEST(QN_MsgBox, DefaultsToOkOnlyAndTheProgramCaption) {
    platform::ScriptedMessageBox box;
    EXPECT_EQ(QN_MsgBox(box, "A"), platform::vbOK);
    box.push_answer(platform::vbNo);
    EXPECT_EQ(QN_MsgBox(box, "B", 36, std::string("T")), platform::vbNo);
    EXPECT_EQ(box.shown()[0], (MessageBoxRequest{"A", 0, "KORVALE"}));
    EXPECT_EQ(box.shown()[1], (MessageBoxRequest{"B", 36, "T"}));
}

// Nothing is shown at this point: the exception carries the finished text, made from the first
// argument and the number, and keeps the number separately. QN_Stop ends the run by an exception
// as well.
TEST(QN_SystemError, ThrowsTheFullTextForMainToShow) {
    try {
        QN_SystemError("QN_Change に", 100);
        FAIL();
    } catch (const vb::SystemError& e) {
        EXPECT_STREQ(e.what(), "QN_Change にエラーがあります (System Error100)。ご連絡をお願いいたします。");
        EXPECT_EQ(e.number(), 100);
    }
    EXPECT_THROW(QN_Stop(), vb::ProgramEnd);
}

}  // namespace
}  // namespace korvale::runtime
