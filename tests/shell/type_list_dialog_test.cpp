/*
 * Checks the modal type list of the main screen: which entry is selected on opening, where the
 * dialog appears, and what each way of closing it returns. A test puts the focus in a cell, sets
 * `driver` to the user's actions and calls the hook through open(). Showing the dialog runs the
 * desktop's modal driver, which first records the dialog's state in the fixture's fields and then
 * runs `driver`. Expectations after open() read those fields, since the dialog is hidden by then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "shell/summary_rule_hooks.h"
#include "shell/summary_table_fixture.h"
#include "shell/type_list_dialog.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;
using vb::Variant;

// The main screen shown with the focus in a cell, and the type list; the test
// works the dialog through `driver` while it is shown modally.
class TypeListDialogTest : public ::testing::Test, public SummaryTable {
protected:
    // The form stands away from the screen's origin, so a position computed without adding the
    // form's own Left and Top gives a different number.
    TypeListDialogTest() {
        form.Left(1000);
        form.Top(2000);
        form.Show();
        desktop.modal_driver = [this](platform::Form& f) {
            shown_left = f.Left();
            shown_top = f.Top();
            shown_height = f.Height();
            selected_on_open = dialog.list().ListIndex();
            entries = dialog.list().ListCount();
            if (driver) driver();
            // Ends the modal showing when `driver` is unset or leaves the dialog open.
            if (f.Visible()) f.Hide();
        };
        InstallTypeList(hooks, dialog);
    }

    // The focus in the type cell of shown row r, whose type box shows text.
    void focus_type_cell(int r, const std::string& text, int top_row = 0) {
        // De counts rows of the whole table and TopDe is the first one shown: with top_row 20,
        // shown row 7 is De 27.
        pp().TopDe = static_cast<vb::Integer>(top_row);
        pp().De = static_cast<vb::Integer>(top_row + r);
        platform::Control& box = form.control("BD_TypeNm", r);
        box.Text(text);
        box.SetFocus();
    }

    Variant open() {
        pp().SlistCom = Variant::null();  // as the library does before the call
        return hooks.BD_TypeNm_SList(pp());
    }

    // Built once per test, while the cases change shell.G_Spec afterwards: the expected entry
    // counts hold only if each opening uses the current value.
    TypeListDialog dialog{desktop, TypeListHost{form, screen.PP, sound, shell.G_Spec}};
    platform::Mouse mouse{desktop};
    platform::Keyboard keyboard{desktop};
    std::function<void()> driver;
    int shown_left = 0, shown_top = 0, shown_height = 0, selected_on_open = -1, entries = 0;
};

// A text that matches no entry selects entry 0, and blanks around a text are ignored. The index
// depends on the list in force: "メモ" is entry 4 of 5 in one and entry 8 of 9 in the other.
TEST_F(TypeListDialogTest, CurrentTypeIsPreselected) {
    const struct {
        const char* edition_code;
        const char* current;
        int selected;
        int count;
    } cases[] = {
        {"", "日付", 2, 5},  {"", "", 0, 5},        {"", "字数値", 0, 5}, {"", " メモ ", 4, 5},
        {"wvk", "メモ", 8, 9}, {"wvk", "名称", 7, 9}, {"wvk", "符数", 2, 9},
    };
    for (const auto& c : cases) {
        shell.G_Spec = c.edition_code;
        focus_type_cell(1, c.current);
        // No `driver` is set here, so the preselected entry alone must not count as a choice.
        EXPECT_TRUE(open().is_null());
        EXPECT_EQ(selected_on_open, c.selected) << c.edition_code << " " << c.current;
        EXPECT_EQ(entries, c.count) << c.edition_code;
    }
}

// The taller list moves above its row sooner, from shown row 5 instead of 7. The table is scrolled
// to row 20, so the placement must follow the shown row, not De.
TEST_F(TypeListDialogTest, DialogOpensBesideTheRowBelowOrAbove) {
    const struct {
        const char* edition_code;
        int shown_row;
        int top_offset;  // from the text box's top on the screen
        int height;
    } cases[] = {
        {"", 0, 900, 1650},     {"", 6, 900, 1650},     {"", 7, -1040, 1650}, {"", 9, -1040, 1650},
        {"wvk", 4, 900, 2430},  {"wvk", 5, -1800, 2430},
    };
    for (const auto& c : cases) {
        shell.G_Spec = c.edition_code;
        focus_type_cell(c.shown_row, "数値", 20);
        open();
        const platform::Control& box = form.control("BD_TypeNm", c.shown_row);
        EXPECT_EQ(shown_top, box.Top() + form.Top() + c.top_offset) << c.edition_code << " row " << c.shown_row;
        EXPECT_EQ(shown_left, form.control("BD_TypeNm", 0).Left() + form.Left() + 60);
        EXPECT_EQ(shown_height, c.height);
        EXPECT_EQ(box.BackColor(), 0xFFFF);  // the row's type box is yellow
    }
}

TEST_F(TypeListDialogTest, DoubleClickChoosesAndClosesTheDialog) {
    focus_type_cell(3, "数値");
    driver = [this] {
        mouse.choose(dialog.list(), 3);
        mouse.double_click(dialog.list());
        // Checked inside `driver`, because the fixture would hide a dialog still open afterwards.
        EXPECT_FALSE(dialog.form().Visible());  // the release after the double click closed it
    };
    EXPECT_EQ(open(), Variant("名称"));
    EXPECT_EQ(sound.beeps(), 0);
}

TEST_F(TypeListDialogTest, SelectButtonAndEnterTakeTheSelectedEntry) {
    focus_type_cell(0, "数値");
    driver = [this] {
        mouse.choose(dialog.list(), 2);
        mouse.click(dialog.select_button());
    };
    EXPECT_EQ(open(), Variant("日付"));

    // The second opening reuses the same dialog, so its result must replace the "日付" of the first.
    driver = [this] {
        mouse.choose(dialog.list(), 1);
        keyboard.press(platform::vbKeyReturn);
    };
    EXPECT_EQ(open(), Variant("コード"));
}

TEST_F(TypeListDialogTest, CancelAndEscGiveNull) {
    focus_type_cell(0, "数値");
    driver = [this] {
        // An entry other than the preselected one is chosen first, so null shows that cancelling
        // drops the selection.
        mouse.choose(dialog.list(), 2);
        mouse.click(dialog.cancel_button());
    };
    EXPECT_TRUE(open().is_null());
    driver = [this] {
        mouse.choose(dialog.list(), 2);
        keyboard.press(platform::vbKeyEscape);
    };
    EXPECT_TRUE(open().is_null());
}

TEST_F(TypeListDialogTest, DoubleClickOutsideTheTypeColumnBeepsAndChoosesNothing) {
    pp().De = 0;
    form.control("BD_Length1", 0).SetFocus();
    driver = [this] {
        mouse.choose(dialog.list(), 3);
        mouse.double_click(dialog.list());
        EXPECT_TRUE(dialog.form().Visible());  // nothing chosen: it stays open
        mouse.click(dialog.select_button());   // closes without a new value
    };
    EXPECT_TRUE(open().is_null());
    // Two in all, over the double click and the select button.
    EXPECT_EQ(sound.beeps(), 2);
}

TEST_F(TypeListDialogTest, ReleasingTheMouseOverAButtonGivesTheListTheFocus) {
    focus_type_cell(0, "数値");
    driver = [this] {
        // Raises only the release, without a press or click, so the focus change comes from that
        // event alone.
        dialog.select_button().raise_mouse_up(1, 0, 0, 0);
        EXPECT_TRUE(dialog.list().has_focus());
        dialog.form().Hide();
    };
    open();
}

}  // namespace
}  // namespace korvale::shell
