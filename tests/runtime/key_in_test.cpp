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

TEST_F(TypingTest, EmptyRightAlignedItemGetsBlanksAndCaretAtStart) {
    f.cell(3).MaxLength = 5;
    pp.MaskMode = true;
    ct(3).Text("");
    pp.MaskMode = false;
    put(3);
    EXPECT_EQ(ct(3).Text(), "     ");
    EXPECT_EQ(ct(3).SelStart(), 0);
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

}  // namespace
}  // namespace korvale::runtime
