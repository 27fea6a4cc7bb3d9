/*
 * Checks how a screen's record is laid out, numbered and registered. Load values go into the
 * record first; QN_FormInit then derives the control and cell ranges from them, and
 * register_screen gives the screen its number and its block in the shared control list. The
 * numbering tests rely on those derived ranges to map a control to the cell it shows and back
 * while TopDe scrolls. The in/out tests cover the packed entry codes and their effect on the shown
 * control, and the last tests cover small helper functions.
 */
#include "runtime/screen_record.h"

#include <gtest/gtest.h>

#include <memory>

#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using platform::Control;
using platform::ControlKind;

// A screen with its controls, as a load handler leaves it.
template <class Screen>
struct LoadedScreen {
    Screen screen;
    // Owns the controls, while the registration and the shared record receive raw pointers. This
    // object therefore has to outlive each use of those pointers.
    std::vector<std::unique_ptr<Control>> controls;
    std::unique_ptr<Control> timer, rest, mode, message, scroll;

    // Builds fresh controls on every call, numbered from 0 in Tx order, because the position in
    // reg.controls is the control number.
    ScreenRegistration registration(const char* file, const char* obj, const char* name) {
        ScreenRegistration reg;
        reg.MainFormFile = file;
        reg.MainFormObj = obj;
        reg.MainForm = name;
        // Destroys the controls of an earlier call. Pointers to them in the shared record are
        // stale from here until the screen is registered again.
        controls.clear();
        for (int tx = 0; tx < Screen::kControls; ++tx) {
            controls.push_back(std::make_unique<Control>(nullptr, ControlKind::TextBox, "C", tx));
            reg.controls.push_back(controls.back().get());
        }
        timer = std::make_unique<Control>(nullptr, ControlKind::Timer, "TM_StartUp");
        rest = std::make_unique<Control>(nullptr, ControlKind::TextBox, "TX_CursorRest");
        mode = std::make_unique<Control>(nullptr, ControlKind::TextBox, "TX_Mode");
        message = std::make_unique<Control>(nullptr, ControlKind::Label, "TX_Message");
        scroll = std::make_unique<Control>(nullptr, ControlKind::VScrollBar, "VS_Scrl");
        // The message label is passed twice on purpose: it serves as the message line and also as
        // the status code bar.
        reg.objects = {timer.get(), rest.get(), mode.get(), message.get(), message.get(), scroll.get()};
        return reg;
    }
};

struct MainScreenFixture : ::testing::Test {
    QN_RSMR rsmr;
    LoadedScreen<ScreenQNVB> main;

    void SetUp() override {
        // The load values must be in place before registration, since the layout is computed from
        // them.
        set_load_values(main.screen);
        // No build_cells routine is given, so a test that needs a cell's fields fills them in
        // itself.
        ASSERT_TRUE(register_screen(rsmr, main.screen, main.registration("QNVB.FRM", "FR_QNVB", "QNVB"),
                                    "/opt/korvale"));
    }
    QN_PP& pp() { return main.screen.PP; }
};

// ---- QN_FormInit and the load values of both screens ----------------------------

TEST_F(MainScreenFixture, FormInitLaysOutTheMainScreen) {
    // Controls: 7 in the head, 10 rows of 15 up to 157, then one in the tail, 158 in all. Cells: 7
    // + 300 * 15 = 4507, where the tail begins, plus two tail cells, 4509. MaxDspC and MaxDe are
    // last row numbers, not counts, so 9 stands for ten rows and -1 for no extended body.
    EXPECT_EQ(pp().BodyTx, 7);
    EXPECT_EQ(pp().EBodyTx, 157);
    EXPECT_EQ(pp().TailTx, 157);
    EXPECT_EQ(pp().TailPx, 4507);
    EXPECT_EQ(pp().ControlsC, 158);
    EXPECT_EQ(pp().MaxDspC, 9);
    EXPECT_EQ(pp().MaxEDspC, -1);
    EXPECT_EQ(pp().PrpC, 4509);
    EXPECT_EQ(pp().MaxDe, 299);
    EXPECT_TRUE(pp().No2Scroll);
    EXPECT_EQ(main.screen.CP.size(), 4509u);
    EXPECT_EQ(main.screen.CL.size(), 4509u);
    EXPECT_EQ(main.screen.CQ.size(), 24u);
}

TEST(FormInitTest, FunctionKeyScreenLayout) {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    set_load_values(screen);
    EXPECT_EQ(QN_FormInit(rsmr, screen.PP, "", Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck,
                          Cn_ClChecked, "/opt/korvale/"),
              "V5.50");
    const QN_PP& pp = screen.PP;
    // Without a head the body starts at 0. Twelve shown rows of two controls give 24 controls, and
    // 24 data rows of two cells give 48 cells.
    EXPECT_EQ(pp.BodyTx, 0);
    EXPECT_EQ(pp.EBodyTx, 24);
    EXPECT_EQ(pp.TailTx, 24);
    EXPECT_EQ(pp.TailPx, 48);
    EXPECT_EQ(pp.ControlsC, 24);
    EXPECT_EQ(pp.MaxDspC, 11);
    EXPECT_EQ(pp.PrpC, 48);
    EXPECT_FALSE(pp.No2Scroll);
    EXPECT_TRUE(pp.SetCursorRR);
    EXPECT_EQ(screen.CP.size(), 48u);
    EXPECT_EQ(screen.CQ.size(), 2u);
    // A path that already ends in a slash is kept; "/p" in the next test gains one.
    EXPECT_EQ(rsmr.QN_AppPath, "/opt/korvale/");
}

TEST(FormInitTest, ResetsWhatTheLastShowingOfTheScreenLeft) {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    set_load_values(screen);
    QN_PP& pp = screen.PP;
    // State left behind by an earlier showing of the screen.
    pp.TopDe = 5;
    pp.LastDe = 24;
    pp.Tx = 13;
    pp.NextTx = 3;
    pp.ActiveDe = 4;
    pp.SlistPx = 9;
    pp.Override = 0;
    pp.CloseCode = 0;
    pp.Activated = 1;
    pp.Operable = true;
    pp.Executing = true;
    pp.MaskMode = false;
    pp.DeApendable = false;
    pp.CursorDirection = 4;
    pp.ServerCheck = 1000;
    // The load values are not set again here, so the resets checked below come from QN_FormInit
    // itself.
    QN_FormInit(rsmr, pp, "", Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, Cn_ClChecked, "/p");

    EXPECT_EQ(pp.TopDe, 0);
    EXPECT_EQ(pp.LastDe, 0);
    EXPECT_EQ(pp.Tx, 0);
    // The cleared value is a constant of its own and not 0, because 0 is a valid control number.
    EXPECT_EQ(pp.NextTx, Cn_NextTxCleared);
    EXPECT_EQ(pp.ActiveDe, -1);
    EXPECT_EQ(pp.ActiveEDe, -1);
    EXPECT_EQ(pp.SlistPx, -1);
    EXPECT_TRUE(pp.SlistCom.is_null());
    EXPECT_EQ(pp.Override, 1);
    EXPECT_EQ(pp.CloseCode, -1);
    EXPECT_EQ(pp.Activated, 0);
    EXPECT_FALSE(pp.Operable);
    EXPECT_FALSE(pp.Executing);
    EXPECT_TRUE(pp.MaskMode);
    EXPECT_TRUE(pp.DeApendable);
    EXPECT_TRUE(pp.EDeApendable);
    EXPECT_EQ(pp.CursorDirection, Cn_Direction1);
    EXPECT_EQ(pp.ServerCheck, 0);
    EXPECT_EQ(pp.MouseDownTx, -1);
    EXPECT_EQ(pp.ScrollObject, 3);
    EXPECT_EQ(pp.DateSaveFormat, "YYYY/MM/DD");
    EXPECT_EQ(rsmr.QN_AppPath, "/p/");
}

TEST(FormInitTest, ColourTablesFollowTheStatuses) {
    QN_RSMR rsmr;
    ScreenQNVB screen;
    set_load_values(screen);
    QN_FormInit(rsmr, screen.PP, "", 11, 22, 33, 44, "/p");
    // Four colours cover eight statuses: 11 for status 1, 22 for 2, 33 for the shifted statuses 3
    // to 5 and 44 for 6 to 8. The loop starts at 1, so the first entry is not compared.
    const Long expected[9] = {0, 11, 22, 33, 33, 33, 44, 44, 44};
    for (int status = 1; status <= 8; ++status) EXPECT_EQ(rsmr.QN_Color[status], expected[status]) << status;
    EXPECT_EQ(rsmr.QN_ForeColor[0], 44);
    EXPECT_EQ(rsmr.QN_BackColor[0], 0xFFFFFF);
}

// ---- Numbering -------------------------------------------------------------------

TEST_F(MainScreenFixture, ScrolledBodyMapsControlsToCells) {
    pp().TopDe = 5;
    // The first body control now shows row 5: 7 + 15 * 5 = 82.
    EXPECT_EQ(QN_Px(pp(), 7), 82);
    EXPECT_EQ(QN_TxVariant(pp(), 82), Variant(Integer{7}));
    EXPECT_TRUE(QN_TxVariant(pp(), 7).is_null());  // row 0 is scrolled away
    // The last control row is number 9 on the screen and shows data row 5 + 9 = 14, so its last
    // cell is 231. The next cell, 232, starts row 15 and has no control.
    EXPECT_EQ(QN_Px(pp(), 156), 7 + 15 * 14 + 14);  // last column of the last control row
    EXPECT_TRUE(QN_TxVariant(pp(), 7 + 15 * 15).is_null());  // row 15: below the controls
}

TEST_F(MainScreenFixture, HeadAndTail) {
    // Scrolling must not move head or tail: control 2 stays on cell 2, and the tail control stays
    // on 4507.
    pp().TopDe = 3;
    EXPECT_EQ(QN_Px(pp(), 2), 2);
    EXPECT_EQ(QN_Px(pp(), 157), 4507);
    EXPECT_EQ(QN_TxVariant(pp(), 4507), Variant(Integer{157}));
    EXPECT_TRUE(QN_TxVariant(pp(), 4508).is_null());  // TV_MaxBlock has no control
    EXPECT_TRUE(QN_TxVariant(pp(), -1).is_null());
}

TEST_F(MainScreenFixture, EveryControlMapsBackToItself) {
    // 290 is the furthest scroll position at which ten rows still fit, showing rows 290 to 299.
    for (Integer top : {0, 1, 7, 290}) {
        pp().TopDe = top;
        for (Integer tx = 0; tx < pp().ControlsC; ++tx) {
            EXPECT_EQ(QN_TxVariant(pp(), QN_Px(pp(), tx)), Variant(tx)) << "TopDe " << top << " Tx " << tx;
        }
    }
}

TEST_F(MainScreenFixture, ControlOutsideTheScreenIsInternalError170) {
    // The first number past the end and the first below the start; valid controls run from 0 to
    // 157.
    for (Integer tx : {Integer{158}, Integer{-1}}) {
        try {
            QN_Px(pp(), tx);
            ADD_FAILURE() << "no error for Tx " << tx;
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.number(), 170);
            EXPECT_EQ(e.where(), "QN_Px のパラメタに");
        }
    }
}

TEST(NumberingTest, BodyCellsWithoutControlAndExtendedBody) {
    // 2 head controls; body rows of 2 controls over 3 cells; extended body of
    // 1 control over 1 cell; 1 tail control.
    QN_RSMR rsmr;
    QN_PP pp;
    pp.HeadN = 2;
    pp.BodyN = 2;
    pp.BodyV = 3;
    // Last row numbers again: 1 means two shown rows and 9 means ten data rows. The controls are 2
    // + 2 * 2 = 6, plus three extended rows = 9, plus the tail = 10. The cells are 2 + 10 * 3 =
    // 32, plus 5 = 37, plus the tail = 38.
    pp.MaxDsp = 1;
    pp.MaxDe = 9;
    pp.BodyPx = 2;
    pp.EBodyN = 1;
    pp.EBodyV = 1;
    pp.MaxEDsp = 2;
    pp.MaxEDe = 4;
    pp.EBodyPx = 32;
    pp.TailN = 1;
    pp.PrpC = 38;
    QN_FormInit(rsmr, pp, "", 0, 0, 0, 0, "/p");
    ASSERT_EQ(pp.EBodyTx, 6);
    ASSERT_EQ(pp.TailTx, 9);
    ASSERT_EQ(pp.TailPx, 37);
    ASSERT_EQ(pp.ControlsC, 10);

    // The two bodies scroll independently, so each start row enters only the formula of its own
    // body.
    pp.TopDe = 1;
    pp.TopEDe = 2;
    // A row has three cells but two controls, so the cell in column 2 has no control even while
    // its row is shown.
    EXPECT_TRUE(QN_TxVariant(pp, 2 + 3 * 1 + 2).is_null());  // third cell of a row: no control
    EXPECT_EQ(QN_Px(pp, 3), 2 + 3 * 1 + 1);
    // Control 4 is the third body control. With two controls per row it falls in the second shown
    // row, column 0, which is data row 1 + 1 = 2.
    EXPECT_EQ(QN_Px(pp, 4), 2 + 3 * 2 + 0);
    EXPECT_EQ(QN_Px(pp, 6), 32 + 2);
    EXPECT_EQ(QN_Px(pp, 8), 32 + 4);
    EXPECT_EQ(QN_TxVariant(pp, 32 + 3), Variant(Integer{7}));
    EXPECT_TRUE(QN_TxVariant(pp, 32 + 1).is_null());  // scrolled away
    EXPECT_EQ(QN_Px(pp, 9), 37);
    EXPECT_EQ(QN_TxVariant(pp, 37), Variant(Integer{9}));
    EXPECT_TRUE(QN_TxVariant(pp, 38).is_null());
}

// ---- In/out code ------------------------------------------------------------------

TEST(InOutTest, PackedCodeAndDigitsPerMode) {
    // Each mode takes one digit from 0 to 3 in base 4, mode 1 highest: 0, 3, 3, 3 gives 48 + 12 +
    // 3 = 63. The mode value keeps the defined code in the high byte and the current one in the
    // low byte, 63 * 256 + 63 = 16191.
    const Integer code = QN_PackInOut(0, 3, 3, 3);
    const Long mode = QN_InOutModeOf(code);
    EXPECT_EQ(mode, 16191);
    EXPECT_EQ(QN_DefinedInOut(mode), 63);
    EXPECT_EQ(QN_CurrentInOut(mode), 63);
    EXPECT_EQ(QN_GetInOutMode(mode, 1), 0);
    for (Integer m = 2; m <= 4; ++m) EXPECT_EQ(QN_GetInOutMode(mode, m), 3) << m;
    // The high byte does not disturb the digits of the current code.
    const Long mixed = 63 * 256 + QN_PackInOut(1, 2, 0, 3);
    const Integer expected[5] = {0, 1, 2, 0, 3};
    for (Integer m = 1; m <= 4; ++m) EXPECT_EQ(QN_GetInOutMode(mixed, m), expected[m]) << m;
}

TEST(InOutTest, SetCurrentCodeKeepsTheDefinedOne) {
    QN_RSMR rsmr;
    QN_PP pp;  // no controls registered
    QN_CP cp;
    cp.InOutMode = QN_InOutModeOf(QN_PackInOut(0, 3, 3, 3));
    // The text gives one digit per mode, so "3000" packs to 3 * 64 = 192. The defined code in the
    // high byte stays 63.
    QN_InOutMode2(rsmr, pp, cp, "3000");
    EXPECT_EQ(QN_DefinedInOut(cp.InOutMode), 63);
    EXPECT_EQ(QN_CurrentInOut(cp.InOutMode), 192);
    EXPECT_EQ(QN_GetInOutMode(cp.InOutMode, 1), 3);
    EXPECT_EQ(QN_GetInOutMode(cp.InOutMode, 2), 0);
}

TEST(InOutTest, CodeNotFourCharactersLongIsInternalError151) {
    QN_RSMR rsmr;
    QN_PP pp;
    for (const char* bad : {"300", "30000", ""}) {
        QN_CP cp;
        cp.InOutMode = 16191;
        try {
            QN_InOutMode2(rsmr, pp, cp, bad);
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.number(), 151);
            EXPECT_EQ(e.where(), "QN_InOutMode2 のパラメタ Pm_Mode$ に");
        }
        // The length is checked before anything is stored, so a refused code leaves the cell as it
        // was.
        EXPECT_EQ(cp.InOutMode, 16191) << bad;
    }
}

TEST(InOutTest, FourCharactersAreCountedAsCharactersNotBytes) {
    QN_RSMR rsmr;
    QN_PP pp;
    QN_CP cp;
    cp.InOutMode = 16191;
    // In UTF-8 this text is six bytes long but has four characters, so it is accepted. The
    // full-width character counts as 0, the current code becomes 0 and 63 * 256 remains.
    QN_InOutMode2(rsmr, pp, cp, "３000");  // a full-width character reads as no digit
    EXPECT_EQ(cp.InOutMode, 63 * 256);
    // Five bytes but three characters, so it is refused.
    EXPECT_THROW(QN_InOutMode2(rsmr, pp, cp, "３00"), vb::SystemError);
}

// TabStop or Enabled of the control that shows the cell, by item kind.
TEST_F(MainScreenFixture, CurrentCodeSetsTabStopOrEnabledOfTheShownControl) {
    // The item kind decides which property follows the code: text items change TabStop, check
    // boxes and option buttons change Enabled. With Mode 1 the first digit of the code counts; in
    // these cases 0 or 1 switches the property off and 2 or 3 leaves it on, unless another block
    // is active.
    struct Case {
        Integer TypeA;
        const char* code;
        Integer ActiveBlockNo;
        bool tab_stop;  // expected TabStop (starting True)
        bool enabled;   // expected Enabled (starting True)
    };
    const Case cases[] = {
        {Cn_NormalOrV, "0001", -1, false, true},
        {Cn_NormalOrV, "2000", -1, true, true},
        {Cn_InputOnly, "1000", -1, false, true},
        {Cn_NormalOrV, "3000", 2, false, true},   // another block is active
        {Cn_NormalOrV, "3000", 1, true, true},    // its own block is active
        {Cn_CheckBox, "1333", -1, true, false},
        {Cn_OptionButtonH, "2000", -1, true, true},
        {Cn_OptionButtonC, "3000", 2, true, false},  // another block is active
        {Cn_OutputOnly, "0000", -1, true, true},  // left alone
        {Cn_ListBox, "0000", -1, true, true},     // left alone
    };
    pp().Mode = Cn_Mode1;
    pp().TopDe = 2;
    // Cell 7 + 45 + 1 = 53. With TopDe 2, row 3 is the second row on the screen, hence control 7 +
    // 15 + 1 = 23.
    const Integer px = 7 + 15 * 3 + 1;  // BD_ObjAbbr of row 3, shown by Tx 7 + 15 + 1
    Control& control = *main.controls[7 + 15 + 1];
    for (const auto& c : cases) {
        QN_CP& cp = main.screen.CP[px];
        // QN_InOutMode2 is handed the cell without its number, so the cell itself has to carry it.
        cp.CpPx = px;
        cp.TypeA = c.TypeA;
        cp.BlockNo = 1;
        cp.InOutMode = QN_InOutModeOf(QN_PackInOut(0, 0, 0, 3));
        pp().ActiveBlockNo = c.ActiveBlockNo;
        // Both properties start from True in each case; a False left by an earlier case would hide
        // whether this one touched the control.
        control.TabStop(true);
        control.Enabled(true);
        QN_InOutMode2(rsmr, pp(), cp, c.code);
        EXPECT_EQ(control.TabStop(), c.tab_stop) << c.TypeA << " " << c.code;
        EXPECT_EQ(control.Enabled(), c.enabled) << c.TypeA << " " << c.code;
    }
}

TEST_F(MainScreenFixture, CellNotOnScreenChangesOnlyTheCode) {
    pp().Mode = Cn_Mode4;
    // Cell 7 + 300 + 1 = 308. With TopDe 0 the screen shows rows 0 to 9.
    const Integer px = 7 + 15 * 20 + 1;  // row 20, not shown with TopDe 0
    QN_CP& cp = main.screen.CP[px];
    cp.CpPx = px;
    cp.TypeA = Cn_NormalOrV;
    cp.InOutMode = QN_InOutModeOf(QN_PackInOut(0, 0, 0, 3));
    for (auto& c : main.controls) c->TabStop(true);
    // The digit for mode 4 goes from 3 to 0, which would clear TabStop if the cell were shown.
    // Every control is checked, so a change to a wrong one would be noticed too.
    QN_InOutMode2(rsmr, pp(), cp, "0000");
    EXPECT_EQ(QN_CurrentInOut(cp.InOutMode), 0);
    for (auto& c : main.controls) EXPECT_TRUE(c->TabStop());
}

// ---- Registration -----------------------------------------------------------------

TEST(RegistrationTest, ScreensTakeConsecutiveNumbersAndControlBlocks) {
    QN_RSMR rsmr;
    LoadedScreen<ScreenQNVB> main;
    LoadedScreen<ScreenFuncDef> keys;
    int main_builds = 0;
    int key_builds = 0;

    set_load_values(main.screen);
    ScreenRegistration main_reg = main.registration("QNVB.FRM", "FR_QNVB", "QNVB");
    main_reg.objects.ScrlBar = nullptr;  // the main screen binds its scroll bar with the row layout
    main_reg.build_cells = [&](ScreenData& s) {
        ++main_builds;
        EXPECT_EQ(s.PP.MainForm, "QNVB");
    };
    ASSERT_TRUE(register_screen(rsmr, main.screen, main_reg, "/opt/k"));

    set_load_values(keys.screen);
    ScreenRegistration key_reg = keys.registration("FUNCDEF.FRM", "FR_FUNCDEF", "FUNCDEF");
    key_reg.build_cells = [&](ScreenData&) { ++key_builds; };
    ASSERT_TRUE(register_screen(rsmr, keys.screen, key_reg, "/opt/k"));

    // References, not copies, so the later checks through k see the state after the second
    // registration.
    const QN_PP& m = main.screen.PP;
    const QN_PP& k = keys.screen.PP;
    EXPECT_EQ(m.ScX, 0);
    EXPECT_EQ(m.CtB, 0);
    EXPECT_EQ(k.ScX, 1);
    // The second block starts where the first ends, at 158, and 158 + 24 = 182 is the next free
    // position.
    EXPECT_EQ(k.CtB, 158);
    EXPECT_EQ(rsmr.QN_ScX, 2);
    EXPECT_EQ(rsmr.QN_CtB, 182);
    ASSERT_EQ(rsmr.QN_Controls.size(), 182u);
    EXPECT_EQ(rsmr.QN_Controls[157], main.controls[157].get());
    EXPECT_EQ(rsmr.QN_Controls[158 + 23], keys.controls[23].get());
    EXPECT_EQ(rsmr.QN_Timer[1], keys.timer.get());
    EXPECT_EQ(rsmr.QN_StatusCodeBar[0], main.message.get());
    // The entry is left null because the registration carried no scroll bar.
    EXPECT_EQ(rsmr.QN_ScrlBar[0], nullptr);
    EXPECT_EQ(rsmr.QN_ScrlBar[1], keys.scroll.get());
    EXPECT_EQ(m.MainFormFile, "QNVB.FRM");
    EXPECT_EQ(m.MainFormObj, "FR_QNVB");
    EXPECT_EQ(k.MainForm, "FUNCDEF");
    EXPECT_EQ(m.Mode, Cn_Mode1);
    EXPECT_EQ(m.InitValStatus, Cn_Mode1);
    EXPECT_EQ(main_builds, 1);
    EXPECT_EQ(key_builds, 1);

    // The function-key screen is loaded again each time it is shown: it keeps
    // its number and control block, registers its new controls and builds no
    // cells.
    keys.screen.PP.Mode = Cn_Mode4;
    keys.screen.CP[5].CuVal = Variant("EndCm");
    set_load_values(keys.screen);
    // The old controls are destroyed here, so register_screen has to replace their pointers in the
    // shared record before anything uses them.
    ScreenRegistration again = keys.registration("FUNCDEF.FRM", "FR_FUNCDEF", "FUNCDEF");
    again.build_cells = [&](ScreenData&) { ++key_builds; };
    ASSERT_TRUE(register_screen(rsmr, keys.screen, again, "/opt/k"));
    EXPECT_EQ(k.ScX, 1);
    EXPECT_EQ(k.CtB, 158);
    EXPECT_EQ(rsmr.QN_ScX, 2);
    EXPECT_EQ(rsmr.QN_CtB, 182);
    EXPECT_EQ(key_builds, 1);
    // Position 158 now holds the new control: the block was overwritten in place, not appended.
    EXPECT_EQ(rsmr.QN_Controls[158], keys.controls[0].get());
    EXPECT_EQ(rsmr.QN_CursorRest[1], keys.rest.get());
    EXPECT_EQ(k.Mode, Cn_Mode1);
    // The cell value survives although Mode went back to Cn_Mode1: loading again resets the
    // screen's state but not its cells.
    EXPECT_EQ(keys.screen.CP[5].CuVal, Variant("EndCm"));
}

// ---- Small helpers -------------------------------------------------------------------

TEST(HelpersTest, IsErrorGivesTheSignOfACheckResult) {
    struct Case {
        Variant value;
        Integer expected;
    };
    // Numbers give their sign, and Empty and Null count as no error. Texts, Booleans and dates
    // give 1 whatever they hold, so "0", an empty text, False and date 0 are all errors.
    const Case cases[] = {
        {Variant(), 0},
        {Variant::null(), 0},
        {Variant(Integer{0}), 0},
        {Variant(Long{0}), 0},
        {Variant(0.0), 0},
        {Variant(vb::Currency{0}), 0},
        {Variant(Integer{-3}), -1},
        {Variant(Long{-70000}), -1},
        {Variant(-0.5), -1},
        {Variant(vb::Currency{-1}), -1},
        {Variant(Integer{425}), 1},
        {Variant(0.25), 1},
        {Variant("0"), 1},
        {Variant(""), 1},
        {Variant(false), 1},
        {Variant(true), 1},
        {Variant(vb::Date{0}), 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(QN_IsError(cases[i].value), cases[i].expected) << i;
}

TEST(HelpersTest, BlocksDirectionsAndModes) {
    // The second argument is the active block: -1 means none is active and each enabled item may
    // be used, otherwise the item's block must match.
    EXPECT_TRUE(QN_IsEnable(3, -1));
    EXPECT_TRUE(QN_IsEnable(3, 3));
    EXPECT_FALSE(QN_IsEnable(3, 1));
    EXPECT_FALSE(QN_IsEnable(3 - Cn_EnabledCn, 3));  // a disabled item
    // Directions 3 and 4 fold back to 1 and 2, and the others listed come back unchanged.
    const Integer directions[][2] = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {0, 0}};
    for (const auto& d : directions) EXPECT_EQ(QN_ChangeDirection(d[0]), d[1]) << d[0];
    EXPECT_EQ(QN_GetInOutMode(16191, 15), 0);  // not a data mode: nothing enterable
}

}  // namespace
}  // namespace korvale::runtime
