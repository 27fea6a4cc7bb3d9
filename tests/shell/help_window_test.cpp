/*
 * Checks how a help text is broken into lines of 44 display columns, and how the help window
 * sizes, shows, delays and hides it on a simulated desktop. The caption passed to HelpMsgShow
 * picks the mode: a non-empty one gives message mode, an empty one help mode. The first text
 * appears at once, one that follows a hide waits 500 ms, and an empty text hides the window.
 * G_HelpWorkId must be 0 again and the timer stopped once a delayed show or a wait is over. Time
 * runs on desktop.pump(), so delays are checked to the millisecond.
 */
#include "shell/help_window.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "shell/run_end_harness.h"

namespace korvale::shell {
namespace {

using testing::RunEndWorld;

std::string a(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }
// Appends whole strings because the character takes several bytes in a std::string, which the
// repeat constructor used in a() cannot fill in.
std::string kanji(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "漢";
    return s;
}

// The limit counts columns, not characters or bytes: 43 single-width letters leave one column, too
// few for a double-byte character, so it moves down whole. A full stop that would start a line
// takes the letter before it along, leaving 43 columns above.
TEST(HelpTextWrap, LinesByDisplayColumns) {
    struct Case {
        const char* what;
        std::string text;
        std::string wrapped;
        int lines;
    } cases[] = {
        {"44 columns and CR LF stay one line", a(44) + "\r\n", a(44) + "\r\n", 1},
        {"45 columns break after 44", a(45), a(44) + "\r\n" + "a\r\n", 2},
        {"45 columns and CR LF break too", a(45) + "\r\nb", a(44) + "\r\na\r\nb\r\n", 3},
        {"a double-byte character across the edge goes to the next line", a(43) + "漢b",
         a(43) + "\r\n漢b\r\n", 2},
        {"22 double-byte characters fill a line", kanji(23), kanji(22) + "\r\n漢\r\n", 2},
        {"no line begins with a full stop", a(44) + "。x", a(43) + "\r\na。x\r\n", 2},
        {"two CR LF give an empty line", "a\r\n\r\nb", "a\r\n\r\nb\r\n", 3},
        {"a text without a final CR LF gets one", "ヘルプ", "ヘルプ\r\n", 1},
        {"empty", "", "", 0},
    };
    for (const Case& c : cases) {
        // The line count includes empty lines and matters beyond the text, since the window's
        // height follows from it.
        const WrappedHelpText w = HelpTextWrap(c.text);
        EXPECT_EQ(w.text, c.wrapped) << c.what;
        EXPECT_EQ(w.lines, c.lines) << c.what;
    }
}

class HelpWindowTest : public ::testing::Test, protected RunEndWorld {
protected:
    // The main screen is shown before the help window is loaded, as the tests place the window
    // relative to it and expect the focus to return to it.
    HelpWindowTest() {
        main.Show();
        help.load();
    }
    // Bound to the desktop of the base class, which is built before this member.
    platform::Keyboard keyboard{desktop};
};

TEST_F(HelpWindowTest, MessageModeShowsTheTextOverTheMainScreenAtOnce) {
    help.HelpMsgShow(a(45), "uxa KORVALE");

    const platform::Form& f = help.form();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), "uxa KORVALE");
    EXPECT_EQ(help.label().Caption(), a(44) + "\r\na\r\n");
    // Height is (lines + 4) * 240: 45 columns wrap to 2 lines, giving 1440, and the label gets
    // 1440 - 945 = 495.
    EXPECT_EQ(f.Height(), (2 + 4) * 240);
    EXPECT_EQ(help.label().Height(), f.Height() - 945);
    EXPECT_EQ(f.Top(), main.Top() + 2000);
    EXPECT_EQ(f.Left(), main.Left() + 1700);
    EXPECT_EQ(help.BackColor(), kHelpBackMessage);
    EXPECT_FALSE(help_state.G_HelpMode);
    EXPECT_TRUE(help_state.HelpShown);
}

TEST_F(HelpWindowTest, HelpModeCaptionByEditionAndPlaceKept) {
    struct Case {
        const char* edition_code;
        const char* caption;
    } cases[] = {{"", "KORVALE のヘルプメッセージ"}, {"wvk", "KORVALE のヘルプメッセージ"},
                 {"uxa", "ｕｘａ のヘルプメッセージ"}, {"pqm", "ｕｘａ のヘルプメッセージ"}};
    for (const Case& c : cases) {
        shell.G_Spec = c.edition_code;
        // Gives the window a place and a height of 2835 that differ from the expected ones; the
        // call must keep left 111 and top 222 but replace the height with (1 + 4) * 240 = 1200.
        help.form().Move(111, 222, 5760, 2835);
        help.HelpMsgShow("一行", "");
        EXPECT_EQ(help.form().Caption(), c.caption) << c.edition_code;
        EXPECT_EQ(help.form().Top(), 222);
        EXPECT_EQ(help.form().Left(), 111);
        EXPECT_EQ(help.form().Height(), 1200);  // one line
        EXPECT_EQ(help.BackColor(), kHelpBackHelp);
        EXPECT_TRUE(help_state.G_HelpMode);
    }
}

TEST_F(HelpWindowTest, LaterTextsComeBackHalfASecondLaterAndEmptyTextHides) {
    help.HelpMsgShow("最初", "");
    help.HelpMsgShow("", "");
    EXPECT_FALSE(help.form().Visible());

    help.HelpMsgShow("次", "");
    EXPECT_FALSE(help.form().Visible());
    EXPECT_EQ(help_state.G_HelpWorkId, kHelpWorkShow);
    // One millisecond short of the delay, so the next advance(1) pins the show to exactly 500 ms.
    desktop.pump().advance(499);
    EXPECT_FALSE(help.form().Visible());
    desktop.pump().advance(1);
    EXPECT_TRUE(help.form().Visible());
    EXPECT_EQ(desktop.ActiveForm(), &help.form());
    EXPECT_EQ(help_state.G_HelpWorkId, 0);
    EXPECT_FALSE(help.timer().timer_running());
}

// A progress text withdrawn before its half second is up does not come back:
// the next step (the next form's analysis) starts with the window hidden.
TEST_F(HelpWindowTest, AnEmptyTextWithdrawsATextWaitingToBeShown) {
    // This first text uses up the immediate show, so the TOKUI text below is the one that is still
    // waiting when it is withdrawn.
    help.HelpMsgShow("URIAGE の構成要素を生成しています。", "KORVALE");
    help.HelpMsgShow("", "");
    help.HelpMsgShow("TOKUI の構成要素を生成しています。", "KORVALE");
    help.HelpMsgShow("", "");
    EXPECT_EQ(help_state.G_HelpWorkId, 0);
    EXPECT_FALSE(help.timer().timer_running());
    // Runs past the 500 ms delay, so a show left pending would have brought the window back by
    // now.
    desktop.pump().advance(600);
    EXPECT_FALSE(help.form().Visible());
}

TEST_F(HelpWindowTest, KeysOfTheHelpModeOnly) {
    // Message mode: keys are left alone.
    help.HelpMsgShow("処理中", "uxa KORVALE");
    keyboard.press(platform::vbKeyEscape);
    keyboard.press(platform::vbKeyF1, platform::vbShiftMask);
    // Longer than the 30 ms Shift+F1 needs in help mode, so a delayed change of focus would show
    // up here.
    desktop.pump().advance(100);
    EXPECT_TRUE(help.form().Visible());
    EXPECT_EQ(desktop.ActiveForm(), &help.form());

    help.HelpMsgShow("ヘルプ", "");
    // As a later text it needs its 500 ms before the window is active and can receive the keys
    // below.
    desktop.pump().advance(500);
    ASSERT_EQ(desktop.ActiveForm(), &help.form());

    // Shift+F1: the main screen gets the focus back after 30 ms.
    keyboard.press(platform::vbKeyF1, platform::vbShiftMask);
    desktop.pump().advance(29);
    EXPECT_EQ(desktop.ActiveForm(), &help.form());
    desktop.pump().advance(1);
    EXPECT_EQ(desktop.ActiveForm(), &main);

    // Ctrl+C: at once.
    desktop.activate(help.form());
    // The clock is not advanced after this key, so the focus has to move within the key press
    // itself.
    keyboard.press('C', platform::vbCtrlMask);
    EXPECT_EQ(desktop.ActiveForm(), &main);

    // Esc hides the window.
    desktop.activate(help.form());
    keyboard.press(platform::vbKeyEscape);
    EXPECT_FALSE(help.form().Visible());
}

TEST_F(HelpWindowTest, WaitLetsTheTimePassThroughWorkIdOne) {
    const long long start = desktop.pump().now();
    help.wait(800);
    // Nothing else in the test advances the clock, so the 800 ms must come from wait itself.
    EXPECT_EQ(desktop.pump().now() - start, 800);
    EXPECT_EQ(help_state.G_HelpWorkId, 0);
    EXPECT_FALSE(help.timer().timer_running());
}

TEST_F(HelpWindowTest, WaitInsideATimerTickEnds) {
    // A wait that begins in a handler the clock is already running (the end of
    // a run started by the start-up timer) still ends.
    platform::Control& t = main.add(platform::ControlKind::Timer, "TM_StartUp");
    bool waited = false;
    t.Timer = [&] {
        // Stopped before waiting; otherwise this 10 ms timer could tick again during the 200 ms
        // wait and enter the handler anew.
        t.Enabled(false);
        help.wait(200);
        waited = help_state.G_HelpWorkId == 0;
    };
    t.Interval(10);
    t.Enabled(true);
    // Asks for just one interval, yet the 200 ms wait has to finish inside this call, because
    // waited is set only after wait returns.
    desktop.pump().advance(10);
    EXPECT_TRUE(waited);
}

}  // namespace
}  // namespace korvale::shell
