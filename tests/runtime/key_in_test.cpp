// Input character classes and typing into the headless main screen: the
// keyboard raises KeyDown, KeyPress and Change as the toolkit does, and the
// item controls' handlers call the typing layer and the checks.
#include <gtest/gtest.h>

#include <string>

#include "runtime/key_in.h"
#include "runtime/typing_screen.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingMainScreen;

// ---- Character classes ------------------------------------------------------------

struct ClassCase {
    const char* cls;
    const char* ch;
    bool accepted;
    const char* converted;  // the character after the call
};

TEST(KeyInOkChar, ClassesAcceptAndConvert) {
    const ClassCase cases[] = {
        {"0", "7", true, "7"},     {"0", "a", false, "a"},    {"2", "0", true, "0"},
        {"A", "z", true, "z"},     {"A", "-", true, "-"},     {"A", "_", false, "_"},
        {"B", "_", true, "_"},     {"B", "漢", true, "漢"},   {"B", "-", false, "-"},
        {"C", ".", true, "."},     {"C", " ", true, " "},     {"C", "a", false, "a"},
        {"D", "a", true, "A"},     {"D", " ", false, " "},    {"D", "ｱ", true, "ｱ"},
        {"D", "漢", false, "漢"},  {"E", "ｱ", true, "ｱ"},    {"E", "a", false, "A"},
        {"F", "a", true, "A"},     {"F", " ", true, " "},     {"F", "_", false, "_"},
        {"G", "-", false, "-"},    {"G", " ", true, " "},     {"H", " ", true, " "},
        {"H", "a", true, "A"},     {"K", "ｱ", true, "ｱ"},    {"K", "ア", false, "ア"},
        {"L", "Q", true, "q"},     {"L", "_", false, "_"},    {"M", "漢", true, "漢"},
        {"M", " ", true, " "},     {"M", "a", false, "a"},    {"N", "漢", true, "漢"},
        {"N", "\x1b", false, "\x1b"}, {"S", "a", true, "a"},  {"S", " ", false, " "},
        {"T", "-", true, "-"},     {"T", "+", false, "+"},    {"U", "a", true, "A"},
        {"U", " ", false, " "},    {"W", "s", true, "昭"},    {"W", "H", true, "平"},
        {"W", "t", true, "大"},    {"W", "明", true, "明"},   {"W", "x", false, "x"},
        {"Z", " ", true, " "},     {"Z", "-", false, "-"},    {"-", "a", false, "a"},
        {"a", "z", true, "z"},  // a lower-case class letter names the same class
    };
    QN_PP pp;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("class ") + c.cls + " char " + c.ch);
        std::string ch = c.ch;
        EXPECT_EQ(QN_KeyInOkChar(pp, ch, vb::Asc(c.cls), "5"), c.accepted);
        EXPECT_EQ(ch, c.converted);
    }
}

TEST(KeyInOkChar, EmptyCharacterBelongsToFiveClasses) {
    QN_PP pp;
    for (const char* cls : {"C", "N", "T", "W", "Z", "A", "0", "M"}) {
        std::string ch;
        const bool expected = std::string("CNTWZ").find(cls) != std::string::npos;
        EXPECT_EQ(QN_KeyInOkChar(pp, ch, vb::Asc(cls), "5"), expected) << cls;
    }
}

TEST(KeyInOkChar, ClassBTakesDoubleByteOnlyForVersionsFiveAndSix) {
    QN_PP pp;
    for (const char* version : {"4", "5", "6"}) {
        std::string ch = "漢";
        EXPECT_EQ(QN_KeyInOkChar(pp, ch, vb::Asc("B"), version), std::string(version) != "4") << version;
    }
}

// ---- Typing into the main screen ----------------------------------------------------

struct TypingTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    void SetUp() override { f.enter_update_mode(5); }
    void put(Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(f.focused_tx(), Tx);
    }
    platform::Control& ct(Integer Tx) { return f.control(Tx); }
    // BD_ObjAbbr of row 0 made a fixed-format date field of class cls, ten
    // wide, without auto-enter, holding text and focused; its control.
    Integer fixed_date_field(const char* cls, const std::string& text) {
        QN_CP& cp = f.cell(qnvb_px(0, 1));
        cp.KeyInOkClass = vb::Asc(cls);
        cp.FixedFormat = 1;
        cp.MaxLength = 10;
        cp.AutoEnter = 0;
        const Integer Tx = qnvb_tx(0, 1);
        put(Tx);
        pp.MaskMode = true;
        ct(Tx).Text(text);
        pp.MaskMode = false;
        cp.TpStr = text;
        return Tx;
    }
};

TEST_F(TypingTest, ClassWTurnsLetterIntoEra) {
    // BD_ObjAbbr of row 0 made a class W item.
    f.cell(qnvb_px(0, 1)).KeyInOkClass = vb::Asc("W");
    put(qnvb_tx(0, 1));
    f.keyboard.type("s");
    EXPECT_EQ(vb::Left(ct(qnvb_tx(0, 1)).Text(), 1), "昭");
    EXPECT_EQ(f.cell(qnvb_px(0, 1)).StatusC, Cn_Status1);
    // A digit after the era letter is taken as it is; a digit 0-4 at the start is an era.
    f.keyboard.type("1");
    EXPECT_EQ(vb::Left(ct(qnvb_tx(0, 1)).Text(), 2), "昭1");
}

TEST_F(TypingTest, ClassWDigitsAtTheStart) {
    f.cell(qnvb_px(0, 1)).KeyInOkClass = vb::Asc("W");
    put(qnvb_tx(0, 1));
    const int beeps = f.sound.beeps();
    f.keyboard.type("5");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(vb::Trim(ct(qnvb_tx(0, 1)).Text()), "");
    f.keyboard.type("1");
    EXPECT_EQ(vb::Left(ct(qnvb_tx(0, 1)).Text(), 1), "昭");
}

TEST_F(TypingTest, RightAlignedItemIsPaddedOnFocus) {
    // HD_DataC made five wide, holding "12" unpadded.
    QN_CP& cp = f.cell(3);
    cp.MaxLength = 5;
    pp.MaskMode = true;
    ct(3).Text("12");
    pp.MaskMode = false;
    put(3);
    EXPECT_EQ(ct(3).Text(), "   12");
    EXPECT_EQ(ct(3).SelStart(), 4);  // on the "2"
    EXPECT_EQ(ct(3).SelLength(), 1);
}

TEST_F(TypingTest, EmptyRightAlignedItemTakesDigitsFromTheRight) {
    // An empty right-aligned item is filled with blanks and its caret goes to
    // the right end, so that digits typed one after the other build the number
    // (with the caret at the start, the first digit would fill the field from
    // the left and end the entry at once).
    QN_CP& cp = f.cell(qnvb_px(0, 5));  // BD_Length1: four wide, auto-enter
    const Integer Tx = qnvb_tx(0, 5);
    pp.MaskMode = true;
    ct(Tx).Text("");
    pp.MaskMode = false;
    put(Tx);
    EXPECT_EQ(ct(Tx).Text(), "    ");
    EXPECT_EQ(ct(Tx).SelStart(), 3);
    f.keyboard.type("12");
    EXPECT_EQ(f.focused_tx(), Tx);
    EXPECT_EQ(ct(Tx).Text(), "  12");
    EXPECT_EQ(cp.StatusC, Cn_Status1);
}

TEST_F(TypingTest, RightAlignedNumberIsEnteredFromTheRight) {
    put(3);  // HD_DataC: numb, four wide, right-aligned
    f.keyboard.type("12");
    EXPECT_EQ(ct(3).Text(), "  12");
    EXPECT_EQ(f.cell(3).TpStr, "  12");
    EXPECT_EQ(f.cell(3).StatusC, Cn_Status1);
    f.keyboard.press(platform::vbKeyReturn);
    EXPECT_EQ(f.cell(3).CuVal, Variant(vb::Currency{120000}));
    EXPECT_EQ(f.cell(3).StatusC, Cn_Status6);
}

TEST_F(TypingTest, InOutCodeIsStoredAndShownWithItsMask) {
    const Integer Tx = qnvb_tx(0, 3);  // BD_InOutM, mask "0000"
    put(Tx);
    f.keyboard.type("3");
    f.keyboard.press(platform::vbKeyReturn);
    QN_CP& cp = f.cell(qnvb_px(0, 3));
    EXPECT_EQ(cp.CuVal, Variant(std::string("0003")));
    EXPECT_EQ(cp.TpStr, "0003");
    EXPECT_EQ(ct(Tx).Text(), "0003");
    EXPECT_EQ(cp.StatusC, Cn_Status6);
}

TEST_F(TypingTest, InputMethodCommitArrivesAsChangeWithoutKeyPress) {
    // BD_TypeNm (class N): a full-width blank becomes two blanks.
    const Integer Tx = qnvb_tx(0, 4);
    put(Tx);
    int presses = 0;
    const auto handler = ct(Tx).KeyPress;
    ct(Tx).KeyPress = [&](int& k) {
        ++presses;
        handler(k);
    };
    f.keyboard.ime_commit("\u3000");
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(ct(Tx).Text(), "      ");
    EXPECT_EQ(ct(Tx).SelStart(), 2);
    EXPECT_EQ(f.cell(qnvb_px(0, 4)).StatusC, Cn_Status1);
    EXPECT_TRUE(pp.EditText);  // the input method's processing key reached the keyboard routine

    // A half-width class (K) refuses a double-width commit: the character
    // that stood there comes back, with a beep.
    f.cell(qnvb_px(0, 4)).KeyInOkClass = vb::Asc("K");
    f.cell(qnvb_px(0, 4)).TpStr = "ｱ     ";
    pp.MaskMode = true;
    ct(Tx).Text("ｱ     ");
    ct(Tx).SelStart(0);
    ct(Tx).SelLength(1);
    pp.MaskMode = false;
    const int beeps = f.sound.beeps();
    f.keyboard.ime_commit("ア");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(ct(Tx).Text(), "ｱ     ");
    EXPECT_EQ(ct(Tx).SelStart(), 0);
}

TEST_F(TypingTest, AutoEnterByClass) {
    struct Case {
        const char* cls;
        const char* typed;
        bool moves_on;
    };
    const Case cases[] = {{"2", "1", false}, {"2", "12", true}, {"1", "7", true}, {"A", "AB", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.typed);
        TypingMainScreen g;
        g.enter_update_mode(5);
        QN_CP& cp = g.cell(qnvb_px(0, 1));  // BD_ObjAbbr: auto-enter, left-aligned
        cp.KeyInOkClass = vb::Asc(c.cls);
        cp.MaxLength = 6;
        g.focus(qnvb_tx(0, 1));
        g.keyboard.type(c.typed);
        EXPECT_EQ(g.focused_tx(), c.moves_on ? qnvb_tx(0, 3) : qnvb_tx(0, 1));
        EXPECT_EQ(cp.StatusC, c.moves_on ? Cn_Status6 : Cn_Status1);
    }
}

TEST_F(TypingTest, FullItemMovesOnByAutoEnter) {
    const Integer Tx = qnvb_tx(0, 5);  // BD_Length1: numb, four wide, auto-enter
    put(Tx);
    f.keyboard.type("123");
    EXPECT_EQ(f.focused_tx(), Tx);
    f.keyboard.type("4");
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 6));
    EXPECT_EQ(f.cell(qnvb_px(0, 5)).CuVal, Variant(vb::Currency{12340000}));
}

TEST_F(TypingTest, SignedItemTakesOneDigitLessWithoutMinus) {
    QN_CP& cp = f.cell(3);  // HD_DataC made a signed item of width 3
    cp.FormatClass = Cn_Snum;
    cp.MaxLength = 3;
    cp.FormatChr = "";
    pp.MaskMode = true;
    ct(3).Text("   ");
    pp.MaskMode = false;
    put(3);
    f.keyboard.type("12");
    const int beeps = f.sound.beeps();
    f.keyboard.type("3");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(ct(3).Text(), " 12");
}

TEST_F(TypingTest, NumericPointAndSignRules) {
    QN_CP& cp = f.cell(3);  // HD_DataC with decimals, class C
    cp.MaxLength = 6;
    cp.FormatChr = "#0.0";
    cp.KeyInOkClass = vb::Asc("C");
    pp.MaskMode = true;
    ct(3).Text("      ");
    pp.MaskMode = false;
    put(3);
    f.keyboard.type("1.5");
    EXPECT_EQ(ct(3).Text(), "   1.5");
    int beeps = f.sound.beeps();
    f.keyboard.type(".");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(ct(3).Text(), "   1.5");

    // Insert mode: "-" only where nothing but blanks stands before the caret.
    f.keyboard.press(platform::vbKeyInsert);
    ASSERT_EQ(pp.Override, 0);
    beeps = f.sound.beeps();
    f.keyboard.type("-");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    ct(3).SelStart(3);
    f.keyboard.type("-");
    EXPECT_EQ(vb::Trim(ct(3).Text()), "-1.5");
}

TEST_F(TypingTest, FixedFormatSeparatorsAreNeverTypedOver) {
    const Integer Tx = fixed_date_field("Z", "    /  /  ");
    ct(Tx).SelStart(0);
    ct(Tx).SelLength(1);
    f.keyboard.type("2024");
    EXPECT_EQ(ct(Tx).Text(), "2024/  /  ");
    EXPECT_EQ(ct(Tx).SelStart(), 5);  // past the separator
    f.keyboard.type("01");
    EXPECT_EQ(ct(Tx).Text(), "2024/01/  ");

    // Backspace blanks the character under the caret and skips the separator.
    ct(Tx).SelStart(8);
    ct(Tx).SelLength(1);
    f.keyboard.press(platform::vbKeyBack);
    EXPECT_EQ(ct(Tx).SelStart(), 6);
    f.keyboard.press(platform::vbKeyBack);
    EXPECT_EQ(ct(Tx).Text(), "2024/0 /  ");
    EXPECT_EQ(ct(Tx).SelStart(), 5);

    // Typed over a separator: refused with a beep.
    ct(Tx).SelStart(4);
    ct(Tx).SelLength(1);
    const int beeps = f.sound.beeps();
    f.keyboard.type("9");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(ct(Tx).Text(), "2024/0 /  ");

    // In overwrite mode with nothing selected at the end: dropped silently.
    ct(Tx).SelStart(10);
    const int quiet = f.sound.beeps();
    f.keyboard.type("9");
    EXPECT_EQ(f.sound.beeps(), quiet);
    EXPECT_EQ(ct(Tx).Text(), "2024/0 /  ");
}

TEST_F(TypingTest, FixedFormatBackspaceSkipsSeparatorsAlsoWithoutBlanksInTheClass) {
    // Class 0 takes no blank: backspace leaves the text as it is and steps
    // back over the separator.
    const Integer Tx = fixed_date_field("0", "2024/05/06");
    struct Step {
        int from, to;
    };
    for (const Step s : {Step{5, 3}, Step{6, 5}, Step{0, 0}}) {
        ct(Tx).SelStart(s.from);
        ct(Tx).SelLength(1);
        f.keyboard.press(platform::vbKeyBack);
        EXPECT_EQ(ct(Tx).Text(), "2024/05/06") << s.from;
        EXPECT_EQ(ct(Tx).SelStart(), s.to) << s.from;
    }
    EXPECT_EQ(f.cell(qnvb_px(0, 1)).StatusC, Cn_Status1);
}

TEST_F(TypingTest, NoClassRefusesEverything) {
    QN_CP& cp = f.cell(qnvb_px(0, 1));
    cp.KeyInOkClass = vb::Asc("-");
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    const std::string before = ct(Tx).Text();
    const int beeps = f.sound.beeps();
    f.keyboard.type("a");
    f.keyboard.press(platform::vbKeyBack);
    EXPECT_EQ(ct(Tx).Text(), before);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);  // the letter; backspace is silent
}

TEST_F(TypingTest, ControlCharactersAndEscapeBeep) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    for (int code : {1, 9, 27, 127}) {
        int k = code;
        const int beeps = f.sound.beeps();
        ct(Tx).raise_key_press(k);
        EXPECT_EQ(k, 0) << code;
        EXPECT_EQ(f.sound.beeps(), beeps + 1) << code;
    }
}

TEST_F(TypingTest, BackspaceInLeftAlignedItem) {
    const Integer Tx = qnvb_tx(0, 1);
    put(Tx);
    f.keyboard.type("ABC");
    f.keyboard.press(platform::vbKeyBack);
    EXPECT_EQ(vb::RTrim(ct(Tx).Text()), "AB");
    EXPECT_EQ(vb::Len(ct(Tx).Text()), 37);
    EXPECT_EQ(ct(Tx).SelStart(), 2);
    EXPECT_EQ(f.cell(qnvb_px(0, 1)).StatusC, Cn_Status1);
}

TEST_F(TypingTest, TypingIntoAnotherControlBeeps) {
    put(qnvb_tx(0, 1));
    pp.Tx = qnvb_tx(0, 3);  // the screen believes another control is current
    int k = 'a';
    const int beeps = f.sound.beeps();
    ct(qnvb_tx(0, 1)).raise_key_press(k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
}

TEST_F(TypingTest, RowBeyondTheUsableRowsIsRefused) {
    // No row can be appended: the first free row may not be entered.
    pp.AllowNullDes = true;
    put(qnvb_tx(5, 1));
    pp.AllowNullDes = false;
    f.keyboard.type("a");
    ASSERT_FALSE(f.box.shown().empty());
    EXPECT_NE(f.box.shown().back().prompt.find("ここにデータをインプットすることはできません。"), std::string::npos);
    EXPECT_EQ(vb::Trim(ct(qnvb_tx(5, 1)).Text()), "");
}

TEST_F(TypingTest, TypingIntoTheFreeRowMakesItUsed) {
    TypingMainScreen g;
    g.enter_update_mode(3, true);
    g.focus(qnvb_tx(3, 1));
    ASSERT_EQ(g.focused_tx(), qnvb_tx(3, 1));
    g.keyboard.type("x");
    EXPECT_EQ(g.pp().LastDe, 4);
}

}  // namespace
}  // namespace korvale::runtime
