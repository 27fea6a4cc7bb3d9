// The Edit menu's clipboard commands and item states on the headless main
// screen: paste fits the text into the item's width on the side of its
// alignment and refuses a text with a character outside the item's class;
// cut takes the selection out; the entries' states follow the current item.
#include "runtime/edit_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "support/main_screen_fixture.h"
#include "platform/clipboard.h"

namespace korvale::runtime {
namespace {

using testing::MainScreenFixture;

constexpr int kDataC = 3;     // HD_DataC: right-aligned, numeric
constexpr int kProject = 0;   // HD_Project: left-aligned
constexpr int kTypeNm = 11;   // BD_TypeNm of row 0: its class takes any character

struct EditMenuScreen : ::testing::Test {
    MainScreenFixture f;
    platform::MemoryClipboard clipboard;

    void SetUp() override {
        f.load_update_mode(3);
        f.pp().Operable = true;
    }
    platform::Control& item(int Tx) { return *f.items.at(static_cast<std::size_t>(Tx)); }
    // The item gets the focus, with MaxLength as a designed item box has it.
    platform::Control& focus_item(int Tx, int max_length) {
        item(Tx).MaxLength(max_length);
        f.focus(static_cast<Integer>(Tx));
        return item(Tx);
    }
    void paste(const std::string& text) {
        clipboard.SetText(text);
        QN_EditPaste(f.sc(), f.form.ActiveControl(), clipboard, 158);
    }
};

TEST_F(EditMenuScreen, PasteFitsTheTextToTheItemWidthOnTheSideOfItsAlignment) {
    struct Case {
        int Tx;
        int alignment;
        const char* text;
        const char* shown;
        int sel_start;  // -1: not checked (left-aligned)
    };
    const Case cases[] = {
        {kDataC, 1, "ABC", " ABC", 4},        // width 8 - 4 = 4
        {kDataC, 1, "ABCDEF", "CDEF", 4},     // the right part that fits
        {kDataC, 1, "売上高", "上高", 2},     // two columns each; the caret at the end of the text
        {kDataC, 1, "ｱｲ", "  ｱｲ", 4},         // half-width katakana one
        {kProject, 0, "ABC", "ABC ", -1},
        {kProject, 0, "売上高", "売上", -1},
    };
    for (const Case& c : cases) {
        QN_CP& cell = f.cell(c.Tx);
        cell.KeyInOkClass = f.cell(kTypeNm).KeyInOkClass;
        cell.Alignment = static_cast<Integer>(c.alignment);
        cell.CIn = 0;
        platform::Control& box = focus_item(c.Tx, 8);
        paste(c.text);
        EXPECT_EQ(box.Text(), c.shown) << c.text;
        EXPECT_EQ(cell.CIn, Cn_ChrInput) << c.text;
        EXPECT_EQ(f.pp().Px, c.Tx) << c.text;
        if (c.sel_start >= 0) {
            EXPECT_EQ(box.SelStart(), c.sel_start) << c.text;
        }
    }
}

TEST_F(EditMenuScreen, PasteRefusesTheWholeTextWhenOneCharacterIsOutsideTheClass) {
    platform::Control& box = focus_item(kDataC, 8);  // numeric class
    const std::string before = box.Text();
    const int beeps = f.sound.beeps();
    paste("12A4");
    EXPECT_EQ(box.Text(), before);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    paste("42");
    EXPECT_EQ(box.Text(), "  42");
}

TEST_F(EditMenuScreen, PasteIntoABoxWithoutMaxLengthOrOutsideTheItemsGoesInAtTheSelection) {
    platform::Control& box = focus_item(kProject, 0);
    box.Text("XY");
    box.SelStart(1);
    paste("売");
    EXPECT_EQ(box.Text(), "X売Y");

    f.rest->Text("ab");
    f.rest->MaxLength(8);
    f.rest->TabIndex(158);
    f.rest->SelStart(2);
    clipboard.SetText("c");
    QN_EditPaste(f.sc(), f.rest, clipboard, 158);
    EXPECT_EQ(f.rest->Text(), "abc");
}

TEST_F(EditMenuScreen, CutTakesTheSelectionOutAndAnItemLeftBlankIsCleared) {
    platform::Control& box = focus_item(kProject, 0);
    box.Text("ABCD");
    box.SelStart(1);
    box.SelLength(2);
    QN_EditCut(f.sc(), &box, clipboard);
    EXPECT_EQ(clipboard.GetText(), "BC");
    EXPECT_EQ(box.Text(), "AD");

    QN_EditCopy(&box, clipboard);  // nothing selected now
    EXPECT_TRUE(clipboard.GetFormat(platform::vbCFText));
    EXPECT_EQ(clipboard.GetText(), "");

    f.cell(kProject).StatusC = Cn_Status6;
    box.SelStart(0);
    box.SelLength(2);
    QN_EditCut(f.sc(), &box, clipboard);
    EXPECT_EQ(clipboard.GetText(), "AD");
    EXPECT_EQ(f.cell(kProject).StatusC, Cn_Status8);  // back to its initial value
}

TEST_F(EditMenuScreen, EntriesFollowTheCurrentItem) {
    platform::Control& box = focus_item(kProject, 0);
    QN_CP& cell = f.cell(kProject);
    cell.InOutMode = QN_InOutModeOf(3);  // input in update mode only
    box.Text("ABC");
    box.SelStart(0);
    box.SelLength(2);
    cell.StatusC = Cn_Status6;
    cell.ExStatus = 0;
    clipboard.SetText("x");

    EditMenuState s = QN_EditMenuState(f.sc(), true, &box, &box, clipboard);
    EXPECT_TRUE(s.clear_item);
    EXPECT_TRUE(s.copy);
    EXPECT_TRUE(s.cut);
    EXPECT_TRUE(s.paste);
    EXPECT_FALSE(s.undo_item);

    cell.StatusC = Cn_Status1;  // changed, not yet checked
    EXPECT_TRUE(QN_EditMenuState(f.sc(), true, &box, &box, clipboard).undo_item);

    cell.FixedFormat = 1;  // a fixed-format item can be copied, not cut or pasted into
    s = QN_EditMenuState(f.sc(), true, &box, &box, clipboard);
    EXPECT_TRUE(s.copy);
    EXPECT_FALSE(s.cut);
    EXPECT_FALSE(s.paste);

    cell.FixedFormat = 0;
    clipboard.Clear();
    EXPECT_FALSE(QN_EditMenuState(f.sc(), true, &box, &box, clipboard).paste);

    // Outside an item every entry is off.
    s = QN_EditMenuState(f.sc(), false, nullptr, &box, clipboard);
    EXPECT_FALSE(s.clear_item || s.undo_item || s.cut || s.copy || s.paste);
}

}  // namespace
}  // namespace korvale::runtime
