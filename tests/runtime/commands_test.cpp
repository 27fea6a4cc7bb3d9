// Screen commands and data modes on the headless main and function-key screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/main_screen_fixture.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using testing::FuncDefScreenFixture;
using testing::MainScreenFixture;

// Index of a control on screen: 7 head items come first, then 15 for each shown row, so body_tx(1,
// 3) is 7 + 15 + 3 = 25.
Integer body_tx(Integer w, Integer k) { return static_cast<Integer>(7 + 15 * w + k); }
// Same sum, but De counts rows of the whole table instead of rows on screen. The two agree only
// while row 0 is the top row; a test that scrolls must not swap them.
Integer cell_of(Integer De, Integer k) { return static_cast<Integer>(7 + 15 * De + k); }

// pp and sc refer into f, so f has to stay declared before them: members are initialized in that
// order.
struct CommandsTest : ::testing::Test {
    MainScreenFixture f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();
    std::vector<std::string> calls;  // high-level routines and library routines, in order

    CommandsTest() {
        auto& events = sc.events;
        events.UpdateC = [this] { calls.push_back("UpdateC"); return Variant(true); };
        events.UpdateE = [this] { calls.push_back("UpdateE"); return Variant(); };
        // Copied before the member is replaced. The wrapper calls this copy, so the real
        // recalculation still runs; going through sc.library.RecalcAll instead would make it call
        // itself without end.
        const auto recalc = sc.library.RecalcAll;
        sc.library.RecalcAll = [this, recalc](ScreenContext& s) {
            calls.push_back("RecalcAll");
            recalc(s);
        };
    }

    // Every required item holds a value, so that only what a test spoils is incomplete.
    void complete_head() {
        for (Integer Px = 0; Px < 7; ++Px) {
            // Value and status are both filled because either one can spoil an item:
            // CompletenessStopsAtTheFirstEnterableCell gets a cell counted by Cn_Status2 and
            // another by a null value.
            f.cell(Px).CuVal = Variant(std::string("1"));
            f.cell(Px).StatusC = Cn_Status6;
        }
    }
    void loaded_and_changed(int rows) {
        // Loading has to come first, since it leaves InitValStatus equal to Mode, which means
        // nothing has been changed. The mark set below would otherwise be overwritten, and the
        // confirmation boxes would not appear.
        f.load_update_mode(rows);
        complete_head();
        pp.InitValStatus = Cn_ModeDataChanged;
        calls.clear();
    }
};

TEST_F(CommandsTest, UpdateCodesOfTheExecuteCommand) {
    struct Case {
        Long code;
        Integer mode, server_check, result;
        const char* last_call;
    };
    // A code of 1000 or more carries the server check in its thousands and the mode request in the
    // rest: 1003 gives ServerCheck 1000 and Cn_Mode3. When the rest is out of range, as in 1006,
    // the screen goes to Cn_Mode1 and the server check is dropped to 0 as well.
    const Case cases[] = {
        {0, Cn_Mode4, 0, Cn_CuInit, "Update"},         // stays, nothing else
        {1000, Cn_Mode4, 1000, Cn_CuInit, "Update"},
        {1003, Cn_Mode3, 1000, Cn_CuInit, "RecalcAll"},  // display, server check kept: recalculation only
        {3, Cn_Mode3, 0, Cn_CuInit, "RecalcAll"},      // display, the current record loaded
        {1006, Cn_Mode1, 0, Cn_CuInit, "Update"},      // out of range: append
        {15, Cn_Mode1, 0, Cn_CuInit, "Update"},
        {1004, Cn_Mode4, 1000, Cn_CuInit, "Update"},   // next record skipped while the server check is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // A new screen for each code, because Execute changes Mode and ServerCheck and the next
        // case would start from the wrong state.
        MainScreenFixture g;
        ScreenContext& s = g.sc();
        std::vector<std::string> seen;
        s.library.RecalcAll = [&](ScreenContext&) { seen.push_back("RecalcAll"); };
        s.events.Update = [&, code = c.code] {
            seen.push_back("Update");
            return Variant(static_cast<Long>(code));
        };
        g.load_update_mode(3);
        for (Integer Px = 0; Px < 7; ++Px) {
            g.cell(Px).CuVal = Variant(std::string("1"));
            g.cell(Px).StatusC = Cn_Status6;
        }
        // Whatever loading recorded is dropped, so that the last entry can only come from Execute.
        seen.clear();
        EXPECT_EQ(QN_Execute(s), c.result);
        EXPECT_EQ(g.pp().Mode, c.mode);
        EXPECT_EQ(g.pp().ServerCheck, c.server_check);
        ASSERT_FALSE(seen.empty());
        // The last entry tells the two paths apart: "Update" means no recalculation followed the
        // generation, "RecalcAll" means display mode recalculated after it.
        EXPECT_EQ(seen.back(), c.last_call);
    }
}

TEST_F(CommandsTest, ExecuteInDisplayModeWithTheServerCheckRunsSelect) {
    loaded_and_changed(3);
    int selects = 0;
    // The answer 4 differs from the display mode set below, so ending in Cn_Mode4 proves that the
    // answer of Select was acted on.
    sc.events.Select = [&] { ++selects; return Variant(Integer{4}); };
    QN_ModeChange(sc, Cn_Mode3);
    // Set after the mode change, so that Execute meets display mode and the server check together;
    // that pair is what leads it to Select.
    pp.ServerCheck = 1000;
    EXPECT_EQ(QN_Execute(sc), Cn_CuInit);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(pp.Mode, Cn_Mode4);
    EXPECT_TRUE(f.box.shown().empty());  // InitValStatus was set first: no confirmation
}

TEST_F(CommandsTest, ExecuteStopsAtIncompleteInputAndAsksBeforeGenerating) {
    loaded_and_changed(3);
    int generations = 0;
    sc.events.Update = [&] { ++generations; return Variant(Integer{0}); };
    f.cell(cell_of(1, 4)).StatusC = Cn_Status2;
    // The completeness check comes before the question and before Update. The result says only
    // that some item is incomplete; which one is left in pp.InCompletePx, here 7 + 15 + 4 = 26.
    EXPECT_EQ(QN_Execute(sc), Cn_CuInCompletePx);
    EXPECT_EQ(pp.InCompletePx, cell_of(1, 4));
    EXPECT_EQ(generations, 0);

    f.cell(cell_of(1, 4)).StatusC = Cn_Status6;
    // The queued answer serves one question only. The third Execute finds none queued, and the box
    // then lets the work go on.
    f.box.push_answer(platform::vbCancel);
    EXPECT_EQ(QN_Execute(sc), Cn_CuCurrent);
    EXPECT_EQ(f.box.shown().back().prompt, "生成処理を開始します。");
    EXPECT_EQ(generations, 0);

    EXPECT_EQ(QN_Execute(sc), Cn_CuInit);
    EXPECT_EQ(generations, 1);
}

TEST_F(CommandsTest, ExecuteChecksTheTypedItemFirstAndRefusesToRunTwice) {
    loaded_and_changed(3);
    f.focus(body_tx(0, 3));
    // Cn_Status1 marks the current item as typed but not yet checked, which is what makes
    // QN_ExecuteX call SetCheck before anything else.
    f.cell(pp.Px).StatusC = Cn_Status1;
    std::vector<Integer> checked;
    // The replacement stores the status in the current cell besides noting it, so the item does
    // not stay unchecked when Execute goes on.
    sc.library.SetCheck = [&](ScreenContext& s, const Variant&, Integer status, Boolean) {
        checked.push_back(status);
        s.cp(s.pp().Px).StatusC = status;
    };
    sc.events.Update = [&] {
        // A second Execute while the first generates.
        EXPECT_EQ(QN_ExecuteX(sc), Cn_CuCurrent);
        return Variant(Integer{0});
    };
    EXPECT_EQ(QN_ExecuteX(sc), Cn_CuInit);
    // One entry only: the item was checked once with Cn_Status6, and the refused inner call did
    // not check it again.
    EXPECT_EQ(checked, std::vector<Integer>{Cn_Status6});
    // The flag has to be down again after the outer run, or later Executes would be turned away
    // like the inner one.
    EXPECT_FALSE(pp.Executing);
}

TEST_F(CommandsTest, CancelWithNothingChangedBeepsAndStays) {
    f.load_update_mode(3);
    // Equality of these two fields is the sign of an unchanged screen. It is asserted first
    // because the beep below depends on it.
    ASSERT_EQ(pp.InitValStatus, pp.Mode);
    int loads = 0;
    sc.events.Current = [&] { ++loads; return Variant(Integer{3}); };
    EXPECT_EQ(QN_Cancel(sc), Cn_CuCurrent);
    EXPECT_EQ(f.sound.beeps(), 1);
    EXPECT_TRUE(f.box.shown().empty());
    EXPECT_EQ(pp.Mode, Cn_Mode4);
    EXPECT_EQ(loads, 0);

    // Changed: asked, then reloaded.
    pp.InitValStatus = Cn_ModeDataChanged;
    EXPECT_EQ(QN_Cancel(sc), Cn_CuInit);
    EXPECT_EQ(f.box.shown().size(), 1u);
    EXPECT_EQ(loads, 1);
    // The reload makes InitValStatus equal to Mode again, so another Cancel would count as one
    // with nothing changed.
    EXPECT_EQ(pp.InitValStatus, Cn_Mode4);
}

TEST_F(CommandsTest, CompletenessOfFixedFormatValues) {
    struct Case {
        const char* text;
        Integer alignment;
        bool complete;
    };
    // Only the blank on the aligned side matters. With alignment 0 the text " 12" is incomplete,
    // while "12 " passes because its blank is at the far end; alignment 1 turns this round.
    const Case cases[] = {
        {" 12", 0, false},  // left-aligned, begins with a blank
        {" 12", 1, true},
        {"12 ", 1, false},  // right-aligned, ends with a blank
        {"12 ", 0, true},
        {"123", 0, true},
    };
    f.load_update_mode(3);
    complete_head();
    QN_CP& cp = f.cell(cell_of(1, 4));  // BD_TypeNm: required in update mode
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" alignment " + std::to_string(c.alignment));
        cp.FixedFormat = 1;
        cp.Alignment = c.alignment;
        cp.TpStr = c.text;
        // Value and status are kept complete in each case, so only the displayed text in TpStr
        // together with the alignment can make the cell fail.
        cp.CuVal = Variant(std::string("12"));
        cp.StatusC = Cn_Status6;
        f.box.clear_shown();
        EXPECT_EQ(QN_CompleteCheck(sc, false), c.complete ? 0 : 1);
        // -1 stands for no incomplete item; it also shows that the target found in an earlier case
        // does not linger.
        EXPECT_EQ(pp.InCompletePx, c.complete ? -1 : cell_of(1, 4));
        EXPECT_EQ(f.box.shown().size(), c.complete ? 0u : 1u);
    }
}

TEST_F(CommandsTest, CompletenessStopsAtTheFirstEnterableCell) {
    f.load_update_mode(3);
    complete_head();
    // Not enterable (BD_Prefix) and incomplete: counted, never the target.
    f.cell(cell_of(0, 0)).StatusC = Cn_Status2;
    f.cell(cell_of(1, 3)).CuVal = Variant::null();  // BD_InOutM required
    f.cell(cell_of(2, 3)).CuVal = Variant::null();
    // Cells are taken in ascending order: 7 counts as one and is passed over, 25 counts as two and
    // ends the search. Cell 40, in row 2, is never reached, so the result is 2 and not 3.
    EXPECT_EQ(QN_CompleteCheck(sc, false), 2);
    EXPECT_EQ(pp.InCompletePx, cell_of(1, 3));
    // The cursor goes there.
    QN_CursorSub(sc, Cn_CuInCompletePx);
    EXPECT_EQ(f.focused_tx(), body_tx(1, 3));
}

TEST_F(CommandsTest, SelectCodesChooseTheNextMode) {
    struct Case {
        Long code;
        Integer mode, result;
        int loads;
    };
    // These codes are not mode numbers: 1 leads to Cn_Mode2 and 2 to Cn_Mode4. Codes 2, 3 and 4
    // load the current record. Code 0 stays in the starting mode and returns Cn_CuCurrent, and the
    // out-of-range 7 ends in Cn_Mode1 like 15.
    const Case cases[] = {
        {0, Cn_Mode1, Cn_CuCurrent, 0}, {1, Cn_Mode2, Cn_CuInit, 0}, {2, Cn_Mode4, Cn_CuInit, 1},
        {3, Cn_Mode3, Cn_CuInit, 1},    {4, Cn_Mode4, Cn_CuInit, 1}, {15, Cn_Mode1, Cn_CuInit, 0},
        {7, Cn_Mode1, Cn_CuInit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        MainScreenFixture g;
        int loads = 0;
        g.sc().events.Select = [code = c.code] { return Variant(static_cast<Long>(code)); };
        g.sc().events.Current = [&] { ++loads; return Variant(Integer{2}); };
        EXPECT_EQ(QN_SelectCm(g.sc(), g.pp().Mode), c.result);
        EXPECT_EQ(g.pp().Mode, c.mode);
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(g.pp().ChOprtMode, 0);
        // A new screen has no changed data, so the mode command asks nothing.
        EXPECT_TRUE(g.box.shown().empty());
    }
}

TEST_F(CommandsTest, SelectInSelectModeCallsNothing) {
    int selects = 0;
    sc.events.Select = [&] { ++selects; return Variant(Integer{1}); };
    // Code 1 brings the screen into Cn_Mode2. The second call then returns before it reaches the
    // Select event, which is why the count stays at 1.
    EXPECT_EQ(QN_SelectCm(sc, pp.Mode), Cn_CuInit);
    ASSERT_EQ(pp.Mode, Cn_Mode2);
    EXPECT_EQ(QN_SelectCm(sc, pp.Mode), Cn_CuCurrent);
    EXPECT_EQ(selects, 1);
}

TEST_F(CommandsTest, ConfirmationRefusedChangesNothing) {
    loaded_and_changed(3);
    int selects = 0;
    sc.events.Select = [&] { ++selects; return Variant(Integer{4}); };
    f.box.push_answer(platform::vbCancel);
    EXPECT_EQ(QN_SelectCm(sc, pp.Mode), Cn_CuCurrent);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(pp.Mode, Cn_Mode4);
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
    // The request must be withdrawn along with the refusal, since QN_Later would otherwise carry
    // out the mode still noted in ChOprtMode.
    EXPECT_EQ(pp.ChOprtMode, 0);
}

TEST_F(CommandsTest, ModeChangeSetsTabStopsModeBoxAndRestBox) {
    f.load_update_mode(3);
    EXPECT_EQ(f.mode_bar->Caption(), "更新");
    EXPECT_TRUE(f.items[body_tx(0, 1)]->TabStop());
    EXPECT_FALSE(f.items[body_tx(0, 0)]->TabStop());
    // The rest box takes part in the tab order only when the items do not, so display mode still
    // has a place for the focus.
    EXPECT_FALSE(f.rest->TabStop());

    QN_ModeChange(sc, Cn_Mode3);
    EXPECT_EQ(f.mode_bar->Caption(), "表示");
    EXPECT_FALSE(f.items[body_tx(0, 1)]->TabStop());
    EXPECT_TRUE(f.rest->TabStop());

    // The same mode again leaves the tab stops alone.
    f.items[body_tx(0, 1)]->TabStop(true);
    QN_ModeChange(sc, Cn_Mode3);
    // The True set by hand is a marker: had the tab stops been worked out again, display mode
    // would have turned it back to False.
    EXPECT_TRUE(f.items[body_tx(0, 1)]->TabStop());

    // 5 is not one of the mode codes, and it raises an error instead of being taken as append mode
    // the way an Update or Select answer is.
    EXPECT_THROW(QN_ModeChange(sc, 5), vb::SystemError);
}

// The tab-stop routine by item kind: check boxes and option buttons leave the
// tab order and are enabled by their digit; output-only items are left alone;
// every other item is a tab stop by its digit and its block.
TEST_F(CommandsTest, TabStopsByItemKind) {
    struct Case {
        Integer TypeA;
        Integer code;  // packed in/out code of the cell
        Integer ActiveBlockNo;
        bool tab_stop;  // expected TabStop (starting True)
        bool enabled;   // expected Enabled (starting True)
    };
    // The last of the four digits is the one that counts in update mode. Digits 2 and 3 allow
    // entry, 0 and 1 do not. An ActiveBlockNo of -1 sets no limit; with 2, the cell in block 1
    // loses its tab stop in spite of digit 3.
    const Case cases[] = {
        {Cn_NormalOrV, QN_PackInOut(0, 0, 0, 3), -1, true, true},
        {Cn_NormalOrV, QN_PackInOut(0, 0, 0, 1), -1, false, true},
        {Cn_NormalOrV, QN_PackInOut(0, 0, 0, 3), 2, false, true},  // another block is active
        {Cn_InputOnly, QN_PackInOut(0, 0, 0, 2), -1, true, true},
        {Cn_CheckBox, QN_PackInOut(0, 0, 0, 3), -1, false, true},
        {Cn_CheckBox, QN_PackInOut(0, 0, 0, 1), -1, false, false},
        {Cn_OptionButtonH, QN_PackInOut(0, 0, 0, 2), -1, false, true},
        {Cn_OptionButtonC, QN_PackInOut(0, 0, 0, 0), -1, false, false},
        {Cn_OutputOnly, QN_PackInOut(0, 0, 0, 0), -1, true, true},  // left alone
    };
    f.load_update_mode(3);
    const Integer Tx = body_tx(0, 1);
    platform::Control& control = *f.items[Tx];
    for (const Case& c : cases) {
        QN_CP& cp = f.cell(cell_of(0, 1));
        cp.TypeA = c.TypeA;
        cp.BlockNo = 1;
        cp.InOutMode = QN_InOutModeOf(c.code);
        pp.ActiveBlockNo = c.ActiveBlockNo;
        // Both properties start True, so a False can only come from the routine, and the
        // output-only case shows by two True values that its digit 0 was not applied.
        control.TabStop(true);
        control.Enabled(true);
        QN_TabStop(sc, Variant(Tx), Variant(Tx), false);
        EXPECT_EQ(control.TabStop(), c.tab_stop) << c.TypeA << " " << c.code;
        EXPECT_EQ(control.Enabled(), c.enabled) << c.TypeA << " " << c.code;
    }
}

TEST_F(CommandsTest, InOutCodeOfAnItemChangesEveryRow) {
    f.load_update_mode(3);
    // The name is given in lower case on purpose of the check: item names match without regard to
    // case.
    QN_InOutModeM(sc, "objabbr", "0001");
    // Only three rows are loaded, yet rows 150 and 299 must change too, so that rows filled later
    // follow the same code. 299 is the last row.
    for (Integer De : {0, 2, 150, 299}) {
        EXPECT_EQ(QN_CurrentInOut(f.cell(cell_of(De, 1)).InOutMode), QN_PackInOut(0, 0, 0, 1)) << De;
        // Only the current code changes. The defined one stays 0003 beside it, so the original
        // setting is not lost.
        EXPECT_EQ(QN_DefinedInOut(f.cell(cell_of(De, 1)).InOutMode), QN_PackInOut(0, 0, 0, 3)) << De;
    }
    EXPECT_FALSE(f.items[body_tx(0, 1)]->TabStop());
    EXPECT_EQ(QN_CurrentInOut(f.cell(cell_of(0, 3)).InOutMode), QN_PackInOut(0, 0, 0, 3));
    QN_InOutModeM(sc, "DataC", "0002");
    EXPECT_EQ(QN_CurrentInOut(f.cell(3).InOutMode), QN_PackInOut(0, 0, 0, 2));
    QN_InOutModeM(sc, "MaxBlock", "0003");
    // The 300 rows of 15 items end at cell 7 + 15 * 299 + 14 = 4506, so this item lies behind the
    // table and has a single cell, as the head item DataC does.
    EXPECT_EQ(QN_CurrentInOut(f.cell(4508).InOutMode), QN_PackInOut(0, 0, 0, 3));

    // The search stays within the 24 item names.
    EXPECT_THROW(QN_InOutModeM(sc, "Unknown", "0001"), vb::SystemError);
    // The name is valid in these two calls, so the error comes from the code, which must be
    // exactly four digits: "001" is too short and "00x1" holds a letter.
    EXPECT_THROW(QN_InOutModeM(sc, "ObjAbbr", "001"), vb::SystemError);
    EXPECT_THROW(QN_InOutModeM(sc, "ObjAbbr", "00x1"), vb::SystemError);
}

TEST_F(CommandsTest, LaterRunsTheRequestedModeCommand) {
    f.load_update_mode(3);
    pp.ChOprtMode = Cn_Mode3;
    // QN_Later takes the mode from ChOprtMode and sets the field back to 0, so one request is
    // carried out once.
    QN_Later(sc);
    EXPECT_EQ(pp.Mode, Cn_Mode3);
    EXPECT_EQ(pp.ChOprtMode, 0);
    pp.ChOprtMode = Cn_Mode1;
    QN_Later(sc);
    EXPECT_EQ(pp.Mode, Cn_Mode1);
    // Append mode starts with an empty table, so the three loaded rows are no longer counted.
    EXPECT_EQ(pp.LastDe, 0);
}

TEST_F(CommandsTest, EndAsksThenClosesAndEndsTheProgram) {
    f.load_update_mode(3);
    int closes = 0;
    sc.events.Close = [&] { ++closes; return Variant(true); };
    // Two different numbers, so that the release expected below, window 9 before context 7, would
    // show them swapped.
    pp.hIMC = 7;
    pp.hIMCHwnd = 9;

    f.box.push_answer(platform::vbCancel);
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(10), 0));
    EXPECT_EQ(f.box.shown().back().prompt, "終了します。");
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(pp.CloseCode, 1);

    // The end of the program arrives as an exception, after Close, the support call and the
    // release of the input context. Each is counted once, so the cancelled first attempt did none
    // of them.
    EXPECT_THROW(QN_FuncKey(sc, platform::vbKeyF(10), 0), vb::ProgramEnd);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(f.support.calls().size(), 1u);
    EXPECT_EQ(f.support.calls()[0].form, "FR_QNVB");
    ASSERT_EQ(f.windows.ime_releases().size(), 1u);
    EXPECT_EQ(f.windows.ime_releases()[0], (platform::ImeRelease{9, 7}));
}

TEST_F(CommandsTest, EndWithAFalseCloseAnswerGoesOn) {
    // An empty Variant converts to False. QN_EndCm then returns normally instead of throwing
    // vb::ProgramEnd.
    sc.events.Close = [] { return Variant(); };
    pp.CloseCode = 29;  // closed without a question
    QN_EndCm(sc);
    EXPECT_TRUE(f.box.shown().empty());
    EXPECT_EQ(pp.CloseCode, -1);
}

TEST_F(CommandsTest, FunctionKeysClickTheirButton) {
    int clicks = 0;
    f.detail_button->Click = [&] { ++clicks; };
    pp.Operable = false;
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(5), 0));
    // The key is still reported as handled while the screen is not operable; it is swallowed
    // without a click.
    EXPECT_EQ(clicks, 0);

    pp.Operable = true;
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(5), 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(pp.NeglectLostFocusCheck);
    EXPECT_EQ(f.form.ActiveControl(), f.detail_button);

    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(5), platform::vbShiftMask));
    EXPECT_EQ(clicks, 1);

    f.detail_button->Enabled(false);
    EXPECT_TRUE(QN_FuncKey(sc, platform::vbKeyF(5), 0));
    EXPECT_EQ(clicks, 1);
    // Only the disabled button beeps. The key pressed while not operable and the one with Shift
    // were ignored silently, or the count would be higher.
    EXPECT_EQ(f.sound.beeps(), 1);
}

TEST(FunctionKeyScreenCommands, SelectLoadsTheTableAndLastAndNextFindNothing) {
    FuncDefScreenFixture fk;
    ScreenContext& sc = fk.sc();
    // The answer of Current is the number of rows loaded, and it becomes LastDe.
    sc.events.Current = [] { return Variant(Integer{24}); };
    // An empty answer from Last or Next means that no record was found.
    sc.events.Last = [] { return Variant(); };
    sc.events.Next = [] { return Variant(); };
    EXPECT_EQ(QN_SelectCm(sc, fk.pp().Mode), Cn_CuInit);
    EXPECT_EQ(fk.pp().Mode, Cn_Mode4);
    EXPECT_EQ(fk.pp().LastDe, 24);

    int logged = 0;
    // Takes the place of the message box for this text and counts its uses, so the second one,
    // raised inside QN_NextCm, can be told from the first.
    fk.hooks.MsgBoxLog = [&](const std::string& text, Integer) {
        EXPECT_EQ(text, "支援したいプロジェクトを選択してください。");
        ++logged;
        return Integer{6};
    };
    EXPECT_EQ(QN_Last(sc, 0), Cn_CuInit);
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(fk.pp().LastDe, 0);
    // Next finds nothing, asks "NextCm", then loads the last record, which finds nothing too.
    EXPECT_EQ(QN_NextCm(sc, 0), Cn_CuCurrent);
    EXPECT_EQ(fk.box.shown().back().prompt, "この後ろにデータはありません。");
    EXPECT_EQ(logged, 2);

    // Execute in update mode ends with the first item and no generation.
    EXPECT_EQ(QN_Execute(sc), Cn_CuInit);
    EXPECT_EQ(fk.pp().Mode, Cn_Mode4);
}

}  // namespace
}  // namespace korvale::runtime
