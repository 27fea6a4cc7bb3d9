// The item-name display toggle on a whole session with the form URIAGE loaded
// (its long-name setting on, so the toggle is available).
#include "shell/item_name_toggle.h"

#include <gtest/gtest.h>

#include "editing_session.h"
#include "runtime/screen_record.h"

namespace korvale::shell {
namespace {

using platform::vbKeyF;
using testing::EditingSession;

constexpr int kCovered[] = {3, 4, 5, 6, 7, 8, 9};  // InOutM .. Fixed
constexpr int kLength2 = 6;
constexpr int kUpdate = 4;

// The in/out digit of body column k in row De for a mode.
int in_out(EditingSession& f, int De, int k, int mode) {
    return runtime::QN_GetInOutMode(f.cell(EditingSession::body_px(De, k)).InOutMode, static_cast<Integer>(mode));
}

TEST(ItemNameToggle, F5SwitchesToTheFullDisplayAndBack) {
    EditingSession f;
    platform::Form& form = f.screen().form();
    ASSERT_TRUE(form.control("MN_DetailF").Enabled());
    f.focus(f.body(3, 4));  // BD_TypeNm of shown row 3
    ASSERT_EQ(f.pp().Tx, 56);

    f.keyboard.press(vbKeyF(5));
    EXPECT_EQ(f.pp().Tx, 62);
    EXPECT_EQ(f.focused_name(), "BD_Class(3)");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.body(i, 1).Width(), kNameWide) << i;
    EXPECT_EQ(f.screen().head(0).Width(), kProjectWide);
    EXPECT_EQ(form.control("CM_DetailF").Width(), kDetailWide);
    EXPECT_FALSE(form.control("CS_TypeNm").Visible());
    EXPECT_EQ(form.control("MN_DetailF").Caption(), "項目名を部分表示(&Z&ｶ)");
    for (int k : kCovered) {
        for (int mode = 1; mode <= 4; ++mode) EXPECT_LE(in_out(f, 5, k, mode), 1) << k << " " << mode;
    }
    EXPECT_FALSE(f.body(3, 4).TabStop());

    f.keyboard.press(vbKeyF(5));
    EXPECT_EQ(f.focused_name(), "BD_Class(3)");  // a second switch moves no cursor
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.body(i, 1).Width(), kNameNarrow) << i;
    EXPECT_EQ(f.screen().head(0).Width(), kNameNarrow);
    EXPECT_EQ(form.control("CM_DetailF").Width(), kDetailNarrow);
    EXPECT_TRUE(form.control("CS_TypeNm").Visible());
    EXPECT_EQ(form.control("MN_DetailF").Caption(), "項目名を全体表示(&Z&ｶ)");
    for (int k : kCovered) {
        EXPECT_EQ(in_out(f, 5, k, kUpdate), k == kLength2 ? 2 : 3) << k;
        for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(in_out(f, 5, k, mode), 0) << k << " " << mode;
    }
    EXPECT_TRUE(f.body(3, 4).TabStop());
}

TEST(ItemNameToggle, TheCursorMovesOffTheCoveredColumnsOnly) {
    struct Case {
        int column;
        int expected_column;
    };
    const Case cases[] = {{0, 10}, {4, 10}, {8, 10}, {1, 1}, {9, 9}, {14, 14}};
    int checked = 0;
    for (const Case& c : cases) {
        EditingSession f;
        f.focus(f.body(5, c.column));
        if (f.pp().Tx != 7 + 15 * 5 + c.column) continue;  // a column the cursor passes over
        ++checked;
        f.keyboard.press(vbKeyF(5));
        EXPECT_EQ(f.pp().Tx, 7 + 15 * 5 + c.expected_column) << c.column;
    }
    EXPECT_GE(checked, 4);

    // The prefix column takes no cursor in update mode; standing there all
    // the same, the cursor goes to the class column too.
    EditingSession f;
    f.focus(f.body(5, 3));
    f.pp().Tx = 7 + 15 * 5;
    ItemNameDspToggle(f.sc(), f.screen());
    EXPECT_EQ(f.focused_name(), "BD_Class(5)");
}

TEST(ItemNameToggle, RefusedWithABeepWhileTheMenuEntryIsDisabled) {
    EditingSession f;
    f.screen().form().control("MN_DetailF").Enabled(false);
    f.focus(f.body(3, 4));
    const std::size_t beeps = f.beeps();
    f.keyboard.press(vbKeyF(5));  // through the header button's key binding
    EXPECT_EQ(f.beeps(), beeps + 1);
    EXPECT_EQ(f.body(0, 1).Width(), kNameNarrow);
    EXPECT_TRUE(ItemNameDspToggle(f.sc(), f.screen()).is_empty());
}

}  // namespace
}  // namespace korvale::shell
