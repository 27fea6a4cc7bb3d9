// The main screen's item handlers driven by events on a whole session with
// the example form URIAGE loaded for editing (rows 0-3 head, 4-8 body, 9
// tail): focus, keys, mouse and the combo box, the cursor-rest box, the mode
// box and the scroll bar.
#include "shell/main_screen_items.h"

#include <gtest/gtest.h>

#include "editing_session.h"
#include "shell/help_texts.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/screen_record.h"

namespace korvale::shell {
namespace {

using platform::vbKeyBack;
using platform::vbKeyDown;
using platform::vbKeyEscape;
using platform::vbKeyF;
using platform::vbKeyLeft;
using platform::vbKeyReturn;
using platform::vbKeyRight;
using platform::vbKeyUp;
using testing::EditingSession;

constexpr long kYellow = 0xFFFF;
constexpr long kBlue = 0xFF0000;

const char* const kAlignPrompt = " A (Alignment): 文字の位置決め、つまり左詰め L (M) か、右詰め R (Q) かの指定です。";
const char* const kFixedPrompt = " F (Fixed): 固定カラム項目か Y 、そうでないか N の指定です。";

// ---- Body columns ------------------------------------------------------------------------

// The arrival records the control, the row it shows and the cell it edits,
// also while the screen takes no input.
TEST(BodyColumnHandlers, ArrivalRecordsControlRowAndCellFromShownRowAndTopDe) {
    struct Case {
        int shown_row, column, top;
        int Tx, De, Px;
    };
    const Case cases[] = {
        {3, 8, 20, 60, 23, 360},    // BD_Align(3)
        {0, 8, 0, 15, 0, 15},       // BD_Align(0)
        {9, 8, 290, 150, 299, 4500},
        {9, 14, 0, 156, 9, 156},    // BD_SLISTPRM(9)
    };
    EditingSession f;
    for (const Case& c : cases) {
        f.pp().Operable = false;
        f.pp().TopDe = c.top;
        f.pp().ExTx = -7;
        const int before = f.pp().Tx;
        f.focus(f.body(c.shown_row, c.column));
        EXPECT_EQ(f.pp().ExTx, before);
        EXPECT_EQ(f.pp().Tx, c.Tx);
        EXPECT_EQ(f.pp().De, c.De);
        EXPECT_EQ(f.pp().Px, c.Px);
        // Nothing more happens while the screen is not operable.
        EXPECT_NE(f.body(c.shown_row, c.column).BackColor(), kYellow);
    }
}

TEST(BodyColumnHandlers, ArrivalPaintsTheCellAndShowsItsPromptUnlessAnErrorStands) {
    EditingSession f;
    f.focus(f.body(4, 8));  // BD_Align of row 4
    EXPECT_EQ(f.focused_name(), "BD_Align(4)");
    EXPECT_EQ(f.pp().De2, 4);
    EXPECT_EQ(f.body(4, 8).BackColor(), kYellow);
    EXPECT_EQ(f.message_text(), kAlignPrompt);
    EXPECT_EQ(f.message().ForeColor(), kBlue);
    // Leaving gives the cell its status colours back.
    f.focus(f.body(4, 9));
    EXPECT_NE(f.body(4, 8).BackColor(), kYellow);
    EXPECT_EQ(f.message_text(), kFixedPrompt);  // a prompt replaces a prompt

    runtime::QN_StatusOut(f.s().rsmr, f.pp(), "まちがい", 0xFF);
    f.focus(f.body(4, 8));
    EXPECT_EQ(f.message_text(), " まちがい");
    EXPECT_TRUE(f.message_red());

    runtime::QN_StatusClear(f.s().rsmr, f.pp(), -1);
    f.focus(f.body(4, 9));
    EXPECT_EQ(f.message_text(), kFixedPrompt);
}

// A refused value keeps the cursor when the cell is left; without the focus
// check the cell is left unchecked.
TEST(BodyColumnHandlers, LeavingAChangedCellChecksIt) {
    EditingSession f;
    runtime::QN_CP& cell = f.cell(EditingSession::body_px(5, 3));  // BD_InOutM of row 5
    f.focus(f.body(5, 3));
    f.keyboard.type("221");  // three of four digits: not entered yet
    EXPECT_EQ(cell.StatusC, runtime::Cn_Status1);
    f.focus(f.body(6, 3));
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");
    EXPECT_EQ(f.pp().Px, EditingSession::body_px(5, 3));
    EXPECT_TRUE(f.message_red());
    EXPECT_EQ(f.body(5, 3).BackColor(), kYellow);
    EXPECT_EQ(cell.CuVal, vb::Variant("2202"));
}

// Tab after typing leaves the cell at once when its check takes the value,
// as Tab from an untouched cell does, however the cell got the cursor (a
// click left standing must not call it back); only a refused value keeps it.
TEST(BodyColumnHandlers, TabAfterAnEntryMovesOnUnlessTheCheckRefusesIt) {
    struct Case {
        const char* what;
        int column;
        const char* typed;
        bool backwards;
        bool refused;
        bool composed = false;  // committed by the input method, no key presses
        bool clicked = false;   // the cell got the cursor by a click
    };
    const Case cases[] = {
        {"length taken", 5, "12", false, false},
        {"length taken, Shift+Tab", 5, "12", true, false},
        {"length composed", 5, "12", false, false, true},
        {"in/out incomplete", 3, "221", false, true},
        {"length taken, clicked", 5, "12", false, false, false, true},
        {"length composed, clicked", 5, "12", false, false, true, true},
        {"in/out incomplete, clicked", 3, "221", false, true, false, true},
    };
    for (const Case& c : cases) {
        EditingSession f;
        const int shift = c.backwards ? platform::vbShiftMask : 0;
        // Where Tab goes from the cell untouched.
        f.focus(f.body(5, c.column));
        f.keyboard.press(platform::vbKeyTab, shift);
        const std::string next = f.focused_name();
        ASSERT_NE(next, f.body(5, c.column).display_name()) << c.what;

        if (c.clicked) {
            f.focus(f.body(5, c.column - 1));
            f.mouse.click(f.body(5, c.column), 1, 0, 0, 0);
            ASSERT_EQ(f.focused_name(), f.body(5, c.column).display_name()) << c.what;
        } else {
            f.focus(f.body(5, c.column));
        }
        if (c.composed) f.keyboard.ime_commit(c.typed);
        else f.keyboard.type(c.typed);
        ASSERT_EQ(f.cell(EditingSession::body_px(5, c.column)).StatusC, runtime::Cn_Status1) << c.what;
        f.keyboard.press(platform::vbKeyTab, shift);
        EXPECT_EQ(f.focused_name(), c.refused ? f.body(5, c.column).display_name() : next) << c.what;
        EXPECT_EQ(f.message_red(), c.refused) << c.what;
        if (!c.refused) {
            EXPECT_EQ(f.cell(EditingSession::body_px(5, c.column)).StatusC, runtime::Cn_Status6) << c.what;
        }
    }
}

TEST(BodyColumnHandlers, NoCheckOnLeavingAfterAScrollOrWhileChecksAreNeglected) {
    struct Case {
        const char* what;
        bool scroll_flag, neglect;
    };
    for (const Case& c : {Case{"scroll", true, false}, Case{"neglect", false, true}}) {
        EditingSession f;
        runtime::QN_CP& cell = f.cell(EditingSession::body_px(5, 3));
        f.focus(f.body(5, 3));
        f.keyboard.type("221");
        f.pp().ScrlFlag = c.scroll_flag;
        f.pp().NeglectLostFocusCheck = c.neglect;
        f.focus(f.body(6, 3));
        EXPECT_EQ(f.focused_name(), "BD_InOutM(6)") << c.what;
        EXPECT_EQ(cell.StatusC, runtime::Cn_Status1) << c.what;
        EXPECT_FALSE(f.pp().ScrlFlag) << c.what;
        EXPECT_FALSE(f.message_red()) << c.what;
    }
}

// Enter in a cell of the first free row whose text is back at its initial
// text resets the cell instead of checking it: the row stays unused.
TEST(BodyColumnHandlers, EnterInAnUntouchedCellOfAnEmptyRowResetsIt) {
    EditingSession f(true);
    f.screen().scroll_bar().Value(1);  // rows 1 - 10 shown
    ASSERT_EQ(f.pp().TopDe, 1);
    runtime::QN_CP& cell = f.cell(EditingSession::body_px(10, 3));
    int rule_calls = 0;
    auto rule = f.s().hooks.BD_InOutM_Check;
    f.s().hooks.BD_InOutM_Check = [&](const vb::Variant& v, const vb::Variant& p, const vb::Variant& a) {
        ++rule_calls;
        return rule(v, p, a);
    };
    f.focus(f.body(9, 3));
    f.keyboard.type("2");
    f.keyboard.press(vbKeyBack);
    ASSERT_EQ(cell.StatusC, runtime::Cn_Status1);
    ASSERT_EQ(cell.TpStr, cell.IniStr);
    f.keyboard.press(vbKeyReturn);
    EXPECT_EQ(cell.StatusC, runtime::Cn_Status8);  // reset to its initial value, not checked as typed
    EXPECT_EQ(f.pp().LastDe, 10);
    EXPECT_EQ(f.focused_name(), "BD_TypeNm(9)");
    EXPECT_EQ(rule_calls, 1);  // the reset stores the initial value through the item's check once

    // In a row in use the same keys check the cell as typed.
    rule_calls = 0;
    runtime::QN_CP& used = f.cell(EditingSession::body_px(5, 7));  // BD_AutoEnt of row 5, "M"
    f.focus(f.body(4, 7));
    f.keyboard.press(vbKeyReturn);
    EXPECT_EQ(used.StatusC, runtime::Cn_Status6);
}

// The type column enters a type chosen in the data type list into the cell
// the list was opened for.
TEST(BodyColumnHandlers, TypeChosenInTheListIsEnteredIntoItsCell) {
    EditingSession f;
    int lists = 0;
    vb::Variant answer("メモ");
    f.s().hooks.BD_TypeNm_SList = [&](runtime::QN_PP& pp) {
        ++lists;
        pp.SlistCom = answer;
        return answer;
    };
    runtime::QN_CP& cell = f.cell(EditingSession::body_px(5, 4));
    f.pp().SlistCall = true;  // the type button asked for the list
    f.focus(f.body(5, 4));
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(cell.CuVal, vb::Variant("メモ"));
    EXPECT_EQ(cell.StatusC, runtime::Cn_Status6);
    EXPECT_TRUE(f.pp().SlistCom.is_null());
    EXPECT_EQ(f.pp().SlistPx, -1);
    EXPECT_FALSE(f.pp().SlistCall);
    EXPECT_EQ(f.focused_name(), "BD_Length1(5)");

    // A cancelled list changes nothing.
    answer = vb::Variant::null();
    f.pp().SlistCall = true;
    f.focus(f.body(6, 4));
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(f.cell(EditingSession::body_px(6, 4)).StatusC, runtime::Cn_Status6);
    EXPECT_EQ(f.focused_name(), "BD_TypeNm(6)");

    // A type left for another cell is not written into this one.
    f.pp().SlistCom = vb::Variant("日付");
    f.pp().SlistPx = EditingSession::body_px(8, 4);
    f.focus(f.body(7, 4));
    EXPECT_NE(f.cell(EditingSession::body_px(7, 4)).CuVal, vb::Variant("日付"));
    EXPECT_EQ(f.pp().SlistCom, vb::Variant("日付"));
}

// The block-number column is passed over in the direction of travel outside
// the editions that use it.
TEST(BodyColumnHandlers, BlockNumberColumnIsPassedOverInTheDirectionOfTravel) {
    EditingSession f;
    f.focus(f.body(5, 11));  // BD_PreCheck
    f.keyboard.press(vbKeyReturn);
    EXPECT_EQ(f.focused_name(), "BD_FormatCh(5)");
    EXPECT_EQ(f.pp().CursorDirection, runtime::Cn_Direction1);
    f.keyboard.press(vbKeyLeft);  // at the start of the empty text
    EXPECT_EQ(f.focused_name(), "BD_PreCheck(5)");
    EXPECT_EQ(f.pp().CursorDirection, runtime::Cn_Direction2);
}

// With nothing after a skipped cell the end of the screen is reached: the
// Execute command asks before it generates, and a refusal sends the cursor
// back to the item before the cell.
TEST(BodyColumnHandlers, SkippedCellAtTheEndOfTheScreenRunsExecute) {
    EditingSession f;
    f.body(9, 13).Enabled(false);  // nothing after BD_BlockNo of the last row
    f.body(9, 14).Enabled(false);
    f.focus(f.body(9, 11));
    f.world->box->push_answer(2);  // 生成処理を開始します。 Cancel
    f.keyboard.press(vbKeyReturn);
    ASSERT_EQ(f.world->box->shown().size(), 1u);
    EXPECT_EQ(f.world->box->shown().back().prompt.rfind("生成処理を開始します。", 0), 0u);
    EXPECT_EQ(f.focused_name(), "BD_PreCheck(9)");
    EXPECT_EQ(f.pp().CursorDirection, runtime::Cn_Direction2);
}

// A cell whose colour changed while it had the cursor keeps that colour.
TEST(BodyColumnHandlers, LeavingRestoresOnlyTheYellowOfTheCursor) {
    EditingSession f;
    f.focus(f.body(5, 8));
    f.body(5, 8).BackColor(0xC0C0C0);
    f.focus(f.body(5, 9));
    EXPECT_EQ(f.body(5, 8).BackColor(), 0xC0C0C0);
}

// Each column shows its own prompt when it takes the cursor (the two with a
// skip gate pass it on here; the extension takes no input).
TEST(BodyColumnHandlers, EachColumnShowsItsPrompt) {
    const char* const prompts[kSummaryColumns] = {
        nullptr,
        "KORVALE コントロールの略称です。",
        nullptr,  // BD_ObjExt
        "\"入力可項目か\" および \"データが必須か\" に関する各モードごとの指定です。",
        "データの型（日付、数値など）の指定です。",
        "画面に表示される項目長（バイト数）の指定です。",
        "データベース格納される項目長（バイト数）の指定です。",
        "E (Enter): 何をもって、項目へのインプットの完結とするかの指定です。",
        "A (Alignment): 文字の位置決め、つまり左詰め L (M) か、右詰め R (Q) かの指定です。",
        "F (Fixed): 固定カラム項目か Y 、そうでないか N の指定です。",
        "C (Character Set): キーイン可能な文字セットの指定です。",
        "このデータ項目へのインプットデータに関する入力チェック前処理の指定です。",
        nullptr,
        "フォーマット(書式)の指定です。Visual Basic の規定の書式に従ってください。",
        "SlistPrm (Slist Parameter)、つまり選択リストに関する指定です。",
    };
    EditingSession f(true);
    f.screen().scroll_bar().Value(1);  // the first free row is shown last
    for (int k = 0; k < kSummaryColumns; ++k) {
        if (prompts[k] == nullptr) continue;
        f.focus(f.body(9, k));
        ASSERT_EQ(f.focused(), &f.body(9, k)) << k;
        EXPECT_EQ(f.message_text(), std::string(" ") + prompts[k]) << k;
        EXPECT_EQ(f.message().ForeColor(), kBlue) << k;
    }
}

TEST(BodyColumnHandlers, KeyTypedIntoAControlThatIsNotCurrentIsDroppedWithABeep) {
    EditingSession f;
    f.focus(f.body(5, 3));
    const std::size_t beeps = f.beeps();
    int key = '1';
    f.body(6, 3).raise_key_press(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f.beeps(), beeps + 1);
    key = '1';
    f.body(5, 3).raise_key_press(key);
    EXPECT_NE(key, 0);
}

TEST(BodyColumnHandlers, MousePressLocksTheCellUntilReleased) {
    EditingSession f;
    f.focus(f.body(5, 3));
    platform::Control& cell = f.body(5, 5);
    cell.raise_mouse_down(1, 0, 0, 0);
    EXPECT_TRUE(cell.Locked());
    EXPECT_EQ(f.pp().MouseDownTx, 7 + 15 * 5 + 5);
    cell.raise_mouse_up(1, 0, 0, 0);
    EXPECT_FALSE(cell.Locked());

    f.pp().Operable = false;
    f.pp().MouseDownTx = -1;
    cell.raise_mouse_down(1, 0, 0, 0);
    EXPECT_FALSE(cell.Locked());
    EXPECT_EQ(f.pp().MouseDownTx, -1);
}

// The headings above the columns and beside the head and tail items.
TEST(BodyColumnHandlers, HeadingsOfTheItems) {
    EditingSession f;
    const std::pair<const char*, const char*> headings[] = {
        {"Prefix", "種"}, {"InOutM", "入出"}, {"Length", "項目長"}, {"AutoEnt", "E"}, {"Align", "A"},
        {"Fixed", "F"}, {"Class", "C"}, {"PreCheck", "P"}, {"BlockNo", "B"}, {"FormatCh", "フォーマット"},
        {"SlistPrm", "S"}, {"DataC", "ﾃﾞｰﾀ行数"}, {"BodyC", "明細行数"}, {"RecordL", "項目長(文字数)計"},
    };
    for (const auto& [label, caption] : headings) {
        EXPECT_EQ(f.screen().form().control(label).Caption(), caption) << label;
    }
    for (const char* none : {"Project", "ProjExt", "DenbunC", "BodyB", "ObjAbbr", "ObjExt", "TypeNm"}) {
        EXPECT_EQ(f.screen().form().find(none), nullptr) << none;
    }
}

// ---- Head and tail items ----------------------------------------------------------------

TEST(HeadTailHandlers, ArrivalRecordsTheFixedControlAndCellAndNoRow) {
    struct Case {
        int Tx, Px;
    };
    for (const Case& c : {Case{157, 4507}, Case{6, 6}, Case{3, 3}}) {
        EditingSession f;
        f.focus(f.body(5, 3));
        f.pp().Operable = false;
        f.focus(f.screen().item(c.Tx));
        EXPECT_EQ(f.pp().Tx, c.Tx);
        EXPECT_EQ(f.pp().Px, c.Px);
        EXPECT_EQ(f.pp().De, 5) << "the last body row stays";
        EXPECT_EQ(f.pp().De2, -1);
    }
}

TEST(HeadTailHandlers, EnterInAnUnchangedHeadItemRunsItsCheck) {
    EditingSession f;
    int rule_calls = 0;
    auto rule = f.s().hooks.HD_DataC_Check;
    f.s().hooks.HD_DataC_Check = [&](vb::Variant& v, const vb::Variant& ex) {
        ++rule_calls;
        return rule(v, ex);
    };
    f.focus(f.screen().head(3));
    ASSERT_EQ(f.focused_name(), "HD_DataC");
    EXPECT_EQ(f.message_text(), " ﾃﾞｰﾀ行数: ボディ部に入れることのできる最大ﾃﾞｰﾀ行数の指定です。");
    f.keyboard.press(vbKeyReturn);
    EXPECT_EQ(rule_calls, 1);
    EXPECT_EQ(f.focused_name(), "HD_BodyC");  // the telegram rows are hidden in this edition
}

TEST(HeadTailHandlers, TelegramRowsShowNoPrompt) {
    EditingSession f;
    f.screen().head(4).Visible(true);  // as in the edition that shows them
    f.focus(f.screen().head(3));
    const std::string shown = f.message_text();
    f.focus(f.screen().head(4));
    ASSERT_EQ(f.focused_name(), "HD_DenbunC");
    EXPECT_EQ(f.message_text(), shown);
    EXPECT_EQ(f.screen().head(4).BackColor(), kYellow);
}

// After a new start position the cursor passes over the head counts.
TEST(HeadTailHandlers, HeadCountsArePassedAfterANewStartPosition) {
    EditingSession f;
    f.s().open.G_JustSelected = true;
    f.focus(f.screen().head(2));  // the combo box: passed over as well
    EXPECT_EQ(f.focused_name(), "BD_InOutM(0)");
    EXPECT_FALSE(f.s().open.G_JustSelected) << "the column count ends the start position";

    f.focus(f.screen().head(3));
    EXPECT_EQ(f.focused_name(), "HD_DataC");
}

// Of the head items only HD_Project clears its prompt when it is left.
TEST(HeadTailHandlers, LeavingTheProjectNameClearsABluePrompt) {
    struct Case {
        int t;
        bool cleared;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        EditingSession f;
        platform::Control& item = f.screen().head(c.t);
        item.BackColor(kYellow);
        f.pp().Tx = c.t;
        runtime::QN_StatusOut(f.s().rsmr, f.pp(), "案内", kBlue);
        item.raise_lost_focus();
        EXPECT_EQ(f.message_text().empty(), c.cleared) << c.t;
        EXPECT_NE(item.BackColor(), kYellow) << c.t;
    }
}

// The head items with a prompt show it when they take the cursor.
TEST(HeadTailHandlers, EachHeadItemShowsItsPrompt) {
    struct Case {
        int t;
        const char* prompt;
    };
    const Case cases[] = {
        {2, "アプリの型の指定です。ドロップダウンリストを参照してください。"},
        {3, "ﾃﾞｰﾀ行数: ボディ部に入れることのできる最大ﾃﾞｰﾀ行数の指定です。"},
        {5, "明細行数: ボディ部に表示される明細行数（最大値）の指定です。"},
    };
    EditingSession f;
    for (const Case& c : cases) {
        f.focus(f.screen().head(c.t));
        ASSERT_EQ(f.focused(), &f.screen().head(c.t)) << c.t;
        EXPECT_EQ(f.message_text(), std::string(" ") + c.prompt) << c.t;
    }
}

TEST(HeadTailHandlers, KeyTypedIntoAHeadItemThatIsNotCurrentIsDropped) {
    EditingSession f;
    f.focus(f.body(5, 3));
    int key = '5';
    f.screen().head(3).raise_key_press(key);
    EXPECT_EQ(key, 0);
}

// ---- Leave routines ---------------------------------------------------------------------

// Parking the cursor leaves the cell: the columns with a leave routine clear
// their prompt and show the start of their text.
TEST(LeaveRoutines, LeavingClearsThePromptOfTheColumnsThatHaveOne) {
    struct Case {
        int column;
        bool prompt_cleared;
    };
    for (const Case& c : {Case{13, true}, Case{3, false}, Case{8, false}}) {
        EditingSession f;
        f.focus(f.body(5, c.column));
        ASSERT_FALSE(f.message_text().empty());
        runtime::QN_CursorRestSub(f.sc(), runtime::Cn_CursorToRest);
        ASSERT_EQ(f.focused_name(), "TX_CursorRest");
        EXPECT_EQ(f.message_text().empty(), c.prompt_cleared) << c.column;
        EXPECT_NE(f.body(5, c.column).BackColor(), kYellow);
    }
}

TEST(LeaveRoutines, EachRestoresTheLookOfItsControl) {
    platform::Desktop desktop;
    platform::Form form(desktop, "F");
    platform::Control& box = form.add(platform::ControlKind::TextBox, "T");
    struct Case {
        const char* name;
        vb::Variant (*routine)(platform::Control&);
        bool white, start_shown;
    };
    const Case cases[] = {
        {"BD_FormatCh", BD_FormatCh_UnPrompt, false, true},
        {"BD_ObjAbbr", BD_ObjAbbr_UnPrompt, true, true},
        {"BD_Prefix", BD_Prefix_UnPrompt, true, false},
        {"HD_Project", HD_Project_UnPrompt, true, false},
    };
    for (const Case& c : cases) {
        box.Text("ABCDEFGH");
        box.BackColor(kYellow);
        box.SelStart(5);
        EXPECT_TRUE(c.routine(box).is_empty()) << c.name;
        EXPECT_EQ(box.BackColor(), c.white ? 0xFFFFFF : kYellow) << c.name;
        EXPECT_EQ(box.SelStart(), c.start_shown ? 0 : 5) << c.name;
        if (c.start_shown) {
            EXPECT_EQ(box.SelLength(), 1) << c.name;
        }
    }
}

// ---- Application-type combo box ---------------------------------------------------------

struct ComboTest : ::testing::Test {
    ComboTest() {
        auto rule = f.s().hooks.HD_AppTypeN_Check;
        f.s().hooks.HD_AppTypeN_Check = [this, rule](const vb::Variant& v) {
            ++rule_calls;
            return rule(v);
        };
        f.focus(box());
    }
    platform::Control& box() { return f.screen().head(2); }

    EditingSession f;
    int rule_calls = 0;
};

TEST_F(ComboTest, ArrowsInsideTheOpenListOnlyMarkTheMove) {
    ASSERT_EQ(f.focused(), &box());
    box().DroppedDown(true);
    box().BackColor(0xFFFFFF);
    for (int key : {vbKeyUp, vbKeyDown}) {
        f.pp().ComboUpDown = false;
        int code = key;
        box().raise_key_down(code, 0);
        EXPECT_EQ(code, key) << "left to the list";
        EXPECT_TRUE(f.pp().ComboUpDown);
        EXPECT_EQ(box().BackColor(), kYellow);
    }
    EXPECT_EQ(rule_calls, 0);

    // A selection made with the arrows in the open list runs no check.
    box().ListIndex(1);
    EXPECT_EQ(rule_calls, 0);
    EXPECT_FALSE(f.pp().ComboUpDown);

    // With the list closed Down goes to the keyboard routine: the cursor moves on.
    box().DroppedDown(false);
    f.keyboard.press(vbKeyDown);
    EXPECT_NE(f.focused(), &box());
}

TEST_F(ComboTest, EscapeAndF4BelongToTheList) {
    struct Case {
        int key, shift;
        bool left_to_list;
    };
    const Case cases[] = {{vbKeyEscape, 0, true}, {vbKeyF(4), 0, true}, {vbKeyF(4), 1, false}};
    for (const Case& c : cases) {
        box().BackColor(0xFFFFFF);
        int code = c.key;
        box().raise_key_down(code, c.shift);
        EXPECT_EQ(code == c.key, c.left_to_list) << c.key << "/" << c.shift;
        if (c.left_to_list) {
            EXPECT_EQ(box().BackColor(), kYellow);
        }
    }
    EXPECT_EQ(rule_calls, 0);
}

TEST_F(ComboTest, EnterAndEscapeAreNotTyped) {
    for (int key : {13, 27}) {
        int code = key;
        box().raise_key_press(code);
        EXPECT_EQ(code, key);
    }
    // Typed while another control is current: dropped.
    f.focus(f.body(5, 3));
    int code = 'A';
    box().raise_key_press(code);
    EXPECT_EQ(code, 0);
}

TEST_F(ComboTest, ClickEntersTheChosenTypeAndMovesOn) {
    f.pp().MaskMode = true;
    f.pp().InitValStatus = 4;
    box().ListIndex(1);
    EXPECT_EQ(f.pp().InitValStatus, 4) << "a program's choice changes nothing";
    EXPECT_EQ(rule_calls, 0);
    f.pp().MaskMode = false;

    f.mouse.choose(box(), 3);
    EXPECT_EQ(f.pp().InitValStatus, runtime::Cn_ModeDataChanged);
    EXPECT_EQ(f.cell(2).CIn, runtime::Cn_ChrInput);
    EXPECT_EQ(rule_calls, 1);
    EXPECT_EQ(f.cell(2).CuVal, vb::Variant("ﾃﾞｰﾀ照会"));
    EXPECT_EQ(f.focused_name(), "HD_DataC");
}

TEST_F(ComboTest, ArrivalShowsThePromptAndLeavingRestoresTheColours) {
    EXPECT_EQ(box().BackColor(), kYellow);
    EXPECT_EQ(f.message_text(), " アプリの型の指定です。ドロップダウンリストを参照してください。");
    f.focus(f.screen().head(3));
    EXPECT_NE(box().BackColor(), kYellow);
}

// ---- Cursor-rest box, mode box, scroll bar -----------------------------------------------

struct RestBoxTest : ::testing::Test {
    RestBoxTest() { park(); }
    void park() {
        runtime::QN_CursorRestSub(f.sc(), runtime::Cn_CursorToRest);
        ASSERT_EQ(f.focused(), &rest());
    }
    platform::Control& rest() { return f.screen().cursor_rest(); }

    EditingSession f{true};  // the first free row makes room to scroll
};

TEST_F(RestBoxTest, KeysWhileTheCursorRests) {
    struct Case {
        int key, shift;
        bool beep;
        int focused_tx;  // -1: the rest box
    };
    const Case cases[] = {
        {vbKeyUp, 1, true, -1},                  // Shift+Up
        {vbKeyUp, 4, false, -1},                 // Alt+Up
        {vbKeyReturn, 0, false, -1},             // nothing to enter
        {'A', 2, true, -1},                      // Ctrl+A
        {platform::vbKeyShift, 1, false, -1},
        {vbKeyRight, 0, false, 2},               // the first enterable item
        {vbKeyLeft, 0, false, 7 + 15 * 9 + 3},   // the last row in use, from its start
        {vbKeyDown, 0, false, 2},
        {platform::vbKeyHome, 0, false, 2},          // the first enterable item shown
        {platform::vbKeyEnd, 0, false, 7 + 15 * 9 + 14},  // the last one shown
        {platform::vbKeyHome, 1, true, -1},          // Shift+Home
    };
    for (const Case& c : cases) {
        park();
        const std::size_t beeps = f.beeps();
        int code = c.key;
        rest().raise_key_down(code, c.shift);
        EXPECT_EQ(code, 0) << c.key << "/" << c.shift;
        EXPECT_EQ(f.beeps(), beeps + (c.beep ? 1 : 0)) << c.key << "/" << c.shift;
        if (c.focused_tx < 0) {
            EXPECT_EQ(f.focused(), &rest()) << c.key << "/" << c.shift;
        } else {
            EXPECT_EQ(f.focused_name(), (f.screen().item(c.focused_tx)).display_name()) << c.key << "/" << c.shift;
        }
    }
}

TEST_F(RestBoxTest, TypedCharacterIsLostAndTheCursorGoesToTheFirstItem) {
    const std::string before = f.screen().head(2).Text();
    int code = 'x';
    rest().raise_key_press(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(f.focused_name(), "HD_AppTypeN");
    EXPECT_EQ(f.screen().head(2).Text(), before);
}

TEST_F(RestBoxTest, PageKeysScrollTheBodyWhenPageKeysScrollIt) {
    f.pp().ScrollObject = 2;
    f.keyboard.press(platform::vbKeyPageDown);
    EXPECT_EQ(f.pp().TopDe, 0);
    EXPECT_EQ(f.focused(), &rest());

    f.pp().ScrollObject = 1;
    f.keyboard.press(platform::vbKeyPageDown);
    EXPECT_EQ(f.pp().TopDe, 9);  // by the shown rows less one
    f.keyboard.press(platform::vbKeyPageUp);
    EXPECT_EQ(f.pp().TopDe, 0);
}

TEST_F(RestBoxTest, FunctionKeysGoToTheFunctionKeyRoutine) {
    int clicks = 0;
    f.screen().form().control("CM_DetailF").Click = [&] { ++clicks; };
    park();
    int code = vbKeyF(5);
    rest().raise_key_down(code, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(code, 0);

    park();
    f.world->box->push_answer(2);  // 終了します。 Cancel
    code = vbKeyF(10);
    rest().raise_key_down(code, 0);
    EXPECT_EQ(code, vbKeyF(10)) << "F10 keeps its key code";
    ASSERT_FALSE(f.world->box->shown().empty());
    EXPECT_EQ(f.world->box->shown().back().prompt.rfind("終了します。", 0), 0u);
}

TEST_F(RestBoxTest, ArrivalWithoutATargetGoesBackToTheCurrentItemWhenItCanTakeIt) {
    f.focus(f.body(5, 3));
    f.pp().NextTx = 7 + 15 * 6 + 3;  // a move was ordered elsewhere
    rest().SetFocus();               // and the focus came here by itself
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");
    EXPECT_FALSE(rest().TabStop());

    f.body(5, 3).TabStop(false);
    f.pp().NextTx = 7 + 15 * 6 + 3;
    rest().SetFocus();
    EXPECT_EQ(f.focused(), &rest());
    EXPECT_TRUE(rest().TabStop());
    EXPECT_EQ(f.pp().Tx, -1);
    EXPECT_EQ(f.pp().De2, -1);
}

TEST_F(RestBoxTest, ParkedCursorRemembersTheMode) {
    f.focus(f.body(5, 3));
    f.pp().ExMode = 0;
    park();
    EXPECT_EQ(f.pp().ExMode, f.pp().Mode);
    EXPECT_EQ(f.pp().Tx, -1);
    EXPECT_EQ(f.pp().De2, -1);
}

TEST(ModeBoxAndScrollBar, ModeBoxGivesTheFocusBackWithABeep) {
    EditingSession f;
    f.focus(f.body(5, 3));
    const std::size_t beeps = f.beeps();
    f.screen().mode_box().SetFocus();
    EXPECT_EQ(f.beeps(), beeps + 1);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");
}

TEST(ModeBoxAndScrollBar, ScrollBarMovesTheShownRowsAndTheCursorAlong) {
    EditingSession f(true);
    f.focus(f.body(5, 3));
    f.screen().scroll_bar().Value(1);
    EXPECT_EQ(f.pp().TopDe, 1);
    EXPECT_EQ(f.pp().De, 5);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(4)");
}

}  // namespace
}  // namespace korvale::shell
