// The main screen's library joined up: commands, cursor and rows with the real
// initial-value, derivation, recalculation and check routines and the shell's
// default hooks.
#include <gtest/gtest.h>

#include <string>

#include "runtime/derived_values.h"
#include "runtime/item_tables.h"
#include "runtime/screen_events.h"
#include "support/main_screen_fixture.h"
#include "vb/strings.h"

namespace korvale::runtime {
namespace {

using testing::MainScreenFixture;

// Seven head controls come first, then 15 per row, so body_tx(8, 3) is 7 + 120 + 3 = 130. The
// argument w is a row on the screen, whereas cell_of takes a data row; the two agree only while
// TopDe is 0.
Integer body_tx(Integer w, Integer k) { return static_cast<Integer>(7 + 15 * w + k); }
Integer cell_of(Integer De, Integer k) { return static_cast<Integer>(7 + 15 * De + k); }

struct ScreenLibraryTest : ::testing::Test {
    MainScreenFixture f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    ScreenLibraryTest() {
        install_item_routines(sc);
        install_qnvb_item_routines(sc);
        install_qnvb_event_routines(sc, nullptr, f.detail_button);
        f.hooks.PrjOpenNext = [] { return Integer{4}; };
    }
    // Gives Null a text of its own, so a failed comparison tells it apart from an empty string.
    std::string abbr(Integer De) {
        const Variant& v = f.cell(cell_of(De, 1)).CuVal;
        return v.is_null() ? std::string("(null)") : vb::CStr(v);
    }
};

TEST_F(ScreenLibraryTest, InsertAndDeleteRowsWithTheRealRoutines) {
    f.load_update_mode(10);
    ASSERT_EQ(pp.Mode, Cn_Mode4);
    f.focus(body_tx(8, 3));
    // The ten loaded rows become eleven, and the old row 8, "R8", moves down to 9.
    QN_InsertDe(sc);  // a kept cleared row at 8
    ASSERT_EQ(pp.ActiveDe, 8);
    ASSERT_EQ(pp.LastDe, 11);
    EXPECT_TRUE(QN_IsClearedDe(sc, 8));

    f.focus(body_tx(5, 3));
    // The cleared row at 8 is used up by this second insertion: R5 to R7 move down into 6 to 8, R8
    // and R9 stay at 9 and 10, and LastDe does not grow.
    QN_InsertDe(sc);
    EXPECT_EQ(pp.LastDe, 11);
    EXPECT_EQ(pp.ActiveDe, 5);
    EXPECT_TRUE(QN_IsClearedDe(sc, 5));
    EXPECT_EQ(abbr(6), "R5");
    EXPECT_EQ(abbr(8), "R7");
    EXPECT_EQ(abbr(9), "R8");
    EXPECT_EQ(abbr(10), "R9");

    // Deleting the cleared row itself.
    QN_DeleteDe(sc);
    EXPECT_EQ(pp.LastDe, 10);
    EXPECT_EQ(pp.ActiveDe, -1);
    // The rows below close up again, so R5 is back at 5.
    EXPECT_EQ(abbr(5), "R5");
    EXPECT_EQ(pp.UnDoDeOp, 2);
}

TEST_F(ScreenLibraryTest, UpdateCodeWithServerCheckGivesDisplayModeAndParksTheCursor) {
    f.load_update_mode(3);
    for (Integer Px = 0; Px < 7; ++Px) f.cell(Px).CuVal = Variant(std::string("1"));
    pp.ExplicitExec = true;
    // The answer carries two values: 1003 is 1000 for ServerCheck plus 3 for the new mode.
    f.hooks.GenExecute = [] { return Integer{1003}; };
    f.focus(body_tx(1, 3));
    const Integer directive = QN_ExecuteX(sc);
    EXPECT_EQ(directive, Cn_CuInit);
    EXPECT_EQ(pp.Mode, Cn_Mode3);
    EXPECT_EQ(pp.ServerCheck, 1000);
    EXPECT_EQ(pp.LastDe, 3);  // recalculated, not reloaded
    QN_CursorSub(sc, directive);
    // No item control has the focus, although one in row 1 had it before the execution.
    EXPECT_EQ(f.focused_tx(), -1);
    EXPECT_EQ(f.mode_bar->Caption(), "表示");
}

}  // namespace
}  // namespace korvale::runtime
