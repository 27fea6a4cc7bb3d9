// The keyboard routine on the headless main screen, driven by the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "runtime/keyboard_routine.h"
#include "runtime/typing_screen.h"

namespace korvale::runtime {
namespace {

using platform::vbCtrlMask;
using platform::vbShiftMask;
using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingMainScreen;

// pp and sc are references into f, so f has to stay declared before them: members are initialised
// in declaration order.
struct KeyboardTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    // Twelve rows in use means rows 0 to 11; the scroll limits in PageKeys depend on this number.
    void SetUp() override { f.enter_update_mode(12); }
    // A failed ASSERT in here leaves only this helper, not the calling test, which then runs on
    // with the focus elsewhere.
    void put(Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(f.focused_tx(), Tx);
    }
    // Shows text in the control of Tx as a loaded value.
    void show(Integer Tx, const std::string& text) {
        // MaskMode is up only for the assignment. The cell's TpStr is then set by hand, because
        // key() hands TpStr to the routine and it has to agree with the control.
        pp.MaskMode = true;
        f.control(Tx).Text(text);
        pp.MaskMode = false;
        f.cell(f.px_of(Tx)).TpStr = text;
    }
    // The start goes first, because assigning SelStart in a VB text box resets SelLength to 0.
    void caret(Integer Tx, int start, int length) {
        f.control(Tx).SelStart(start);
        f.control(Tx).SelLength(length);
    }
    // The keyboard routine called as the key-down handler calls it.
    Boolean key(Integer Tx, int keycode, int shift, Integer* left = nullptr) {
        // The routine takes the key code by reference and zeroes it when it has used up the key,
        // so it needs a local variable. Through left a test sees 0 for a consumed key, or the
        // unchanged code for one that goes on to the control. The text comes from pp.Px, not from
        // Tx, so Tx must be the current item.
        auto code = static_cast<Integer>(keycode);
        const Boolean r = QN_KeyDown(sc, f.control(Tx), code, static_cast<Integer>(shift), f.cell(pp.Px).TpStr);
        if (left) *left = code;
        return r;
    }
};

TEST_F(KeyboardTest, InoperableScreenConsumesEveryKey) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    pp.Operable = false;
    // One key of each kind: cursor, Enter, function key and letter. int{'A'} gives the list a
    // single element type, which the loop needs to deduce it.
    for (int keycode : {platform::vbKeyDown, platform::vbKeyReturn, platform::vbKeyF(5), int{'A'}}) {
        Integer left = -1;
        EXPECT_FALSE(key(Tx, keycode, 0, &left));
        EXPECT_EQ(left, 0) << keycode;
    }
    EXPECT_EQ(f.focused_tx(), Tx);
}

// Only "AB" counts as entered in "AB  ". The caret goes 0, 1, 2, where 2 is the first blank behind
// the text, and the third press leaves although the item is four wide.
TEST_F(KeyboardTest, RightStepsThroughTheEnteredTextThenLeaves) {
    const Integer Tx = qnvb_tx(0, 9);  // BD_Fixed made a four-wide class A item
    QN_CP& cp = f.cell(qnvb_px(0, 9));
    cp.KeyInOkClass = vb::Asc("A");
    cp.MaxLength = 4;
    put(Tx);
    show(Tx, "AB  ");
    caret(Tx, 0, 1);
    f.keyboard.press(platform::vbKeyRight);
    EXPECT_EQ(f.control(Tx).SelStart(), 1);
    f.keyboard.press(platform::vbKeyRight);
    EXPECT_EQ(f.control(Tx).SelStart(), 2);
    EXPECT_EQ(f.control(Tx).SelLength(), 1);
    f.keyboard.press(platform::vbKeyRight);
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 10));
}

TEST_F(KeyboardTest, RightOnTheLastCharacterLeavesOnlyInOverwriteMode) {
    const Integer Tx = qnvb_tx(0, 1);  // BD_ObjAbbr, class B
    QN_CP& cp = f.cell(qnvb_px(0, 1));
    cp.MaxLength = 3;
    put(Tx);
    show(Tx, "ABC");
    caret(Tx, 2, 1);
    // In insert mode the caret can stand behind the last character, so Right goes from 2 to 3
    // first and needs a second press to leave.
    pp.Override = 0;
    f.keyboard.press(platform::vbKeyRight);
    EXPECT_EQ(f.focused_tx(), Tx);
    EXPECT_EQ(f.control(Tx).SelStart(), 3);
    // At the end of the text Right leaves.
    f.keyboard.press(platform::vbKeyRight);
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 3));

    put(Tx);
    // The same position as in the first half, but one press is enough here.
    caret(Tx, 2, 1);
    f.keyboard.press(platform::vbKeyRight);  // overwrite mode after the focus arrival
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 3));
}

// From position 3, behind "ABC", Left switches overwrite mode back on and selects position 2. Two
// more presses go to 1 and 0, and only the next one leaves the item.
TEST_F(KeyboardTest, LeftAtTheEndSelectsTheLastCharacter) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    show(Tx, "ABC");
    f.keyboard.press(platform::vbKeyInsert);
    ASSERT_EQ(pp.Override, 0);
    caret(Tx, 3, 0);
    f.keyboard.press(platform::vbKeyLeft);
    EXPECT_EQ(pp.Override, 1);
    EXPECT_EQ(f.control(Tx).SelStart(), 2);
    EXPECT_EQ(f.control(Tx).SelLength(), 1);
    f.keyboard.press(platform::vbKeyLeft);
    f.keyboard.press(platform::vbKeyLeft);
    EXPECT_EQ(f.control(Tx).SelStart(), 0);
    f.keyboard.press(platform::vbKeyLeft);  // at the start: the previous item
    EXPECT_NE(f.focused_tx(), Tx);
}

// With typed text still in Cn_Status1, Up returns true and only records direction and destination;
// the focus stays. Without pending text the same key returns false and has already moved the focus
// from row 1 to row 0.
TEST_F(KeyboardTest, CursorKeysWaitForTheCheckOfTypedText) {
    const Integer Tx = qnvb_tx(1, 1);
    put(Tx);
    f.keyboard.type("x");
    ASSERT_EQ(f.cell(qnvb_px(1, 1)).StatusC, Cn_Status1);
    EXPECT_TRUE(key(Tx, platform::vbKeyUp, 0));
    EXPECT_EQ(pp.CursorDirection, Cn_Direction4);
    EXPECT_EQ(pp.CursorDest, 4);
    EXPECT_EQ(f.focused_tx(), Tx);

    // A checked item moves at once.
    f.keyboard.press(platform::vbKeyReturn);
    // Enter may carry the focus on, so the item is focused again before Up is tried.
    put(Tx);
    EXPECT_FALSE(key(Tx, platform::vbKeyUp, 0));
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 1));
}

TEST_F(KeyboardTest, CursorKeyTable) {
    struct Case {
        int keycode;
        int shift;
        Integer direction;
        Integer dest;
    };
    // Home gives the same request as Ctrl+Up, 1 and 2, with or without Ctrl, and End the same as
    // Ctrl+Down, 2 and 3.
    const Case cases[] = {
        {platform::vbKeyUp, 0, 4, 4},          {platform::vbKeyUp, vbCtrlMask, 1, 2},
        {platform::vbKeyDown, 0, 3, 5},        {platform::vbKeyDown, vbCtrlMask, 2, 3},
        {platform::vbKeyRight, vbCtrlMask, 1, 6}, {platform::vbKeyLeft, vbCtrlMask, 2, 7},
        {platform::vbKeyHome, 0, 1, 2},        {platform::vbKeyHome, vbCtrlMask, 1, 2},
        {platform::vbKeyEnd, 0, 2, 3},
    };
    const Integer Tx = qnvb_tx(2, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keycode) + "/" + std::to_string(c.shift));
        put(Tx);
        f.cell(pp.Px).StatusC = Cn_Status1;  // so the routine only sets the request
        Integer left = -1;
        EXPECT_TRUE(key(Tx, c.keycode, c.shift, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(pp.CursorDirection, c.direction);
        EXPECT_EQ(pp.CursorDest, c.dest);
        // Takes the item out of Cn_Status1, so that neither the next round nor the shifted keys
        // below start with text waiting for its check.
        f.cell(pp.Px).StatusC = Cn_Status8;
    }
    // Shift+Right and Shift+Home go on to the control.
    put(Tx);
    Integer left = 0;
    EXPECT_FALSE(key(Tx, platform::vbKeyRight, vbShiftMask, &left));
    EXPECT_EQ(left, platform::vbKeyRight);
    EXPECT_FALSE(key(Tx, platform::vbKeyHome, vbShiftMask, &left));
    EXPECT_EQ(left, platform::vbKeyHome);
}

TEST_F(KeyboardTest, EnterBelowTheRowsInUseMovesUpARow) {
    TypingMainScreen g;
    g.enter_update_mode(3, true);  // rows 0-2 in use, row 3 open for appending
    // Lets the focus into row 4, past the open row 3. It is switched off again before Enter, which
    // then has to go back from 4 to 3.
    g.pp().AllowNullDes = true;
    g.focus(qnvb_tx(4, 5));  // two rows below the last used row
    ASSERT_EQ(g.focused_tx(), qnvb_tx(4, 5));
    g.pp().AllowNullDes = false;
    g.keyboard.press(platform::vbKeyReturn);
    EXPECT_EQ(g.focused_tx(), qnvb_tx(3, 5));
    EXPECT_EQ(g.pp().CursorDirection, Cn_Direction4);
    EXPECT_EQ(g.pp().LastDe, 3);
}

// Nothing is typed first, and the result is still true. The Execute key is treated like Enter.
TEST_F(KeyboardTest, EnterInHeadItemsAlwaysChecks) {
    put(3);
    EXPECT_TRUE(key(3, platform::vbKeyReturn, 0));
    EXPECT_TRUE(key(3, platform::vbKeyExecute, 0));
    EXPECT_EQ(pp.CursorDirection, Cn_Direction1);
}

TEST_F(KeyboardTest, EnterEndsTheActiveRowWhenItHoldsData) {
    const Integer Tx = qnvb_tx(1, 5);
    put(Tx);
    pp.ActiveDe = 1;
    // Currency counts in ten-thousandths, so 10000 is the value 1 that TpStr shows right-aligned
    // in four places.
    f.cell(qnvb_px(1, 5)).CuVal = Variant(vb::Currency{10000});
    f.cell(qnvb_px(1, 5)).StatusC = Cn_Status6;
    f.cell(qnvb_px(1, 5)).TpStr = "   1";
    EXPECT_TRUE(key(Tx, platform::vbKeyReturn, 0));
    EXPECT_EQ(pp.ActiveDe, -1);
}

// Page Down from 0 would reach 9 but is held at 11 - 9 = 2, with rows 2 to 11 in view. Page Up
// from 2 would reach -7 and is held at 0.
TEST_F(KeyboardTest, PageKeys) {
    pp.ScrollObject = 1;
    put(qnvb_tx(0, 5));
    f.keyboard.press(platform::vbKeyPageDown);
    EXPECT_EQ(pp.TopDe, 2);  // a page of 9 rows, held where row 11, the last in use, shows last
    f.keyboard.press(platform::vbKeyPageUp);
    EXPECT_EQ(pp.TopDe, 0);

    // One row shown: Page Down does nothing, Page Up still scrolls.
    TypingMainScreen g(1);
    g.enter_update_mode(12);
    g.pp().ScrollObject = 1;
    g.pp().TopDe = 5;
    g.focus(qnvb_tx(0, 5));
    g.keyboard.press(platform::vbKeyPageDown);
    EXPECT_EQ(g.pp().TopDe, 5);
    g.keyboard.press(platform::vbKeyPageUp);
    EXPECT_EQ(g.pp().TopDe, 4);
}

// The item is filled with blanks to its full width of 37, not emptied, in the control and in TpStr
// alike. It then counts as typed text that still needs its check, and MaskMode must not stay up
// after the key.
TEST_F(KeyboardTest, DeleteWithWholeTextSelectedBlanksTheItem) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    f.keyboard.type("ABC");
    caret(Tx, 0, f.control(Tx).text_length());
    f.keyboard.press(platform::vbKeyDelete);
    EXPECT_EQ(f.control(Tx).Text(), std::string(37, ' '));
    EXPECT_EQ(f.cell(qnvb_px(0, 1)).TpStr, std::string(37, ' '));
    EXPECT_EQ(f.cell(qnvb_px(0, 1)).StatusC, Cn_Status1);
    EXPECT_FALSE(pp.MaskMode);
}

// The four-wide item holds " 123". Delete behind the last digit takes away the 3 and moves the
// rest right, giving "  12"; two more presses leave four blanks.
TEST_F(KeyboardTest, DeleteInRightAlignedNumber) {
    const Integer Tx = qnvb_tx(0, 5);  // BD_Length1
    put(Tx);
    f.keyboard.type("123");
    caret(Tx, 4, 0);  // behind the last digit
    f.keyboard.press(platform::vbKeyDelete);
    EXPECT_EQ(f.control(Tx).Text(), "  12");
    f.keyboard.press(platform::vbKeyDelete);
    f.keyboard.press(platform::vbKeyDelete);
    EXPECT_EQ(f.control(Tx).Text(), "    ");

    // Items that cannot be entered are left alone.
    const Integer prefix = qnvb_tx(0, 0);  // BD_Prefix: not enterable in update mode
    show(prefix, "BD");
    // The item is made current by hand, since put() expects the focus to arrive. Delete is
    // consumed all the same, so the control never gets to remove anything.
    pp.Tx = prefix;
    pp.Px = qnvb_px(0, 0);
    Integer left = -1;
    EXPECT_FALSE(key(prefix, platform::vbKeyDelete, 0, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(f.control(prefix).Text(), "BD");
}

TEST_F(KeyboardTest, InsertTogglesOverwriteExceptForClassOne) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    f.keyboard.press(platform::vbKeyInsert);
    EXPECT_EQ(pp.Override, 0);
    EXPECT_EQ(f.control(Tx).SelLength(), 0);
    f.keyboard.press(platform::vbKeyInsert);
    EXPECT_EQ(pp.Override, 1);

    // For this class the key goes on to the control with its code intact, and the mode stays as it
    // was.
    f.cell(qnvb_px(0, 1)).KeyInOkClass = vb::Asc("1");
    Integer left = 0;
    EXPECT_FALSE(key(Tx, platform::vbKeyInsert, 0, &left));
    EXPECT_EQ(left, platform::vbKeyInsert);
    EXPECT_EQ(pp.Override, 1);
}

TEST_F(KeyboardTest, FunctionKeysGoToTheFunctionKeyRoutine) {
    int clicks = 0;
    // Replaces the button's action with a counter. Both F5 presses are consumed, but only the one
    // without Shift reaches the button.
    f.detail_button->Click = [&] { ++clicks; };
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    Integer left = -1;
    EXPECT_FALSE(key(Tx, platform::vbKeyF(5), vbShiftMask, &left));  // reaches it as 116 with shift 1
    EXPECT_EQ(left, 0);
    EXPECT_EQ(clicks, 0);  // Shift+F5 is bound to nothing
    EXPECT_FALSE(key(Tx, platform::vbKeyF(5), 0, &left));
    EXPECT_EQ(clicks, 1);
}

// Windows sends this code for a key the input method has taken. It must pass through unconsumed;
// EditText stays up until the next ordinary key.
TEST_F(KeyboardTest, InputMethodKeyMarksTextEditing) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    Integer left = 0;
    EXPECT_FALSE(key(Tx, platform::vbKeyProcessKey, 0, &left));
    EXPECT_EQ(left, platform::vbKeyProcessKey);
    EXPECT_TRUE(pp.EditText);
    key(Tx, 'A', 0);
    EXPECT_FALSE(pp.EditText);
}

}  // namespace
}  // namespace korvale::runtime
