// The dispatchers pick the screen by the name in the caller's screen record.
#include <gtest/gtest.h>

#include <string>

#include "runtime/dispatchers.h"
#include "support/main_screen_fixture.h"
#include "vb/strings.h"

namespace korvale::runtime {
namespace {

using testing::FuncDefScreenFixture;
using testing::MainScreenFixture;

// Both screens are alive in one ScreenSet, main first. The set keeps their addresses, so it has to
// be declared after the two fixtures.
struct DispatchersTest : ::testing::Test {
    MainScreenFixture main;
    FuncDefScreenFixture keys;
    ScreenSet screens{&main.sc(), &keys.sc()};

    DispatchersTest() {
        main.load_update_mode(30);
        keys.sc().events.Current = [] { return Variant(Integer{24}); };
        QN_UpdateC(keys.sc(), keys.pp().Mode, 0);
    }
};

TEST_F(DispatchersTest, EachScreenGetsItsOwnRoutine) {
    main.focus(9);
    const Variant moved = QN_CursorNext(screens, main.pp(), 9);
    EXPECT_EQ(moved, Variant(true));
    EXPECT_EQ(main.focused_tx(), 10);

    // The same call takes a different step on each screen: 1 to 3 here, 9 to 10 above. The main
    // focus must still be 10 afterwards.
    keys.focus(1);
    EXPECT_EQ(QN_CursorNext(screens, keys.pp(), 1), Variant(true));
    EXPECT_EQ(keys.focused_tx(), 3);
    EXPECT_EQ(main.focused_tx(), 10);

    // The two scroll positions differ, 5 and 7, so a scroll that reached the wrong screen would
    // show.
    QN_Scrl(screens, keys.pp(), 5, false);
    EXPECT_EQ(keys.pp().TopDe, 5);
    EXPECT_EQ(main.pp().TopDe, 0);
    QN_Scrl(screens, main.pp(), 7, false);
    EXPECT_EQ(main.pp().TopDe, 7);
}

TEST_F(DispatchersTest, AnUnknownOrUnnamedScreenCallsNothing) {
    main.focus(9);
    QN_PP stranger;  // before its first load: no name yet
    EXPECT_TRUE(QN_CursorNext(screens, stranger, 9).is_empty());
    stranger.MainForm = "OTHER";
    EXPECT_TRUE(QN_CursorNext(screens, stranger, 9).is_empty());
    // These two calls return nothing, so the main screen's unchanged focus and top row are the
    // evidence.
    QN_CursorCurrent(screens, stranger);
    QN_Scrl(screens, stranger, 3, true);
    EXPECT_EQ(main.focused_tx(), 9);
    EXPECT_EQ(main.pp().TopDe, 0);

    // A screen that is not loaded has no name either; it never matches.
    ScreenSet only_main{&main.sc(), nullptr};
    EXPECT_TRUE(QN_CursorNext(only_main, keys.pp(), 1).is_empty());
}

TEST_F(DispatchersTest, RowSaveAlwaysServesTheMainScreen) {
    // The record passed is the key screen's, yet row 4's name has to arrive in the main screen's
    // saved row, whose column 1 is cell 4511.
    QN_DeSave(screens, keys.pp(), 4);
    EXPECT_EQ(vb::CStr(main.cell(4509 + 1 + 1).CuVal), "R4");
}

TEST_F(DispatchersTest, TheMainScreenIsTriedFirst) {
    // Both records now carry one name, so only the order of the search decides.
    keys.pp().MainForm = main.pp().MainForm;
    main.focus(9);
    keys.focus(1);
    QN_CursorNext(screens, keys.pp(), 9);
    EXPECT_EQ(main.focused_tx(), 10);
    EXPECT_EQ(keys.focused_tx(), 1);
}

}  // namespace
}  // namespace korvale::runtime
