#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include "startup_harness.h"

namespace korvale::shell {
namespace {

using testing::SessionWorld;

struct MainScreenTest : ::testing::Test {
    Session& s() { return *world.session; }
    MainScreen& screen() { return s().main_screen; }
    runtime::QN_PP& pp() { return s().qnvb.PP; }
    void load() { screen().form().Show(); }

    SessionWorld world;
};

TEST_F(MainScreenTest, LoadRegistersTheScreenAndItsControls) {
    load();
    EXPECT_EQ(pp().MainForm, "QNVB");
    EXPECT_EQ(pp().MainFormFile, "QNVB.FRM");
    EXPECT_EQ(pp().PrpC, 4509);
    EXPECT_EQ(pp().ControlsC, 158);
    EXPECT_EQ(pp().Mode, 1);
    EXPECT_EQ(pp().InitValStatus, 1);
    EXPECT_EQ(screen().mode_box().Text(), "追加");
    ASSERT_EQ(s().rsmr.QN_Controls.size(), static_cast<std::size_t>(pp().CtB + 158));
    for (int Tx = 0; Tx < 158; ++Tx) {
        EXPECT_EQ(s().rsmr.QN_Controls[static_cast<std::size_t>(pp().CtB + Tx)], &screen().item(Tx)) << Tx;
        EXPECT_EQ(screen().item(Tx).TabIndex(), Tx);
    }
    EXPECT_EQ(screen().cursor_rest().TabIndex(), 158);
    EXPECT_FALSE(screen().cursor_rest().TabStop());
    const auto scx = static_cast<std::size_t>(pp().ScX);
    EXPECT_EQ(s().rsmr.QN_Timer[scx], &screen().timer());
    EXPECT_EQ(s().rsmr.QN_CursorRest[scx], &screen().cursor_rest());
    EXPECT_EQ(s().rsmr.QN_StatusBar[scx], &screen().message());
    EXPECT_EQ(s().rsmr.QN_StatusCodeBar[scx], &screen().message());
    EXPECT_EQ(s().rsmr.QN_ScrlBar[scx], &screen().scroll_bar());
    // Rows 1 to 9 are loaded at the places of row 0's controls, one pitch apart.
    EXPECT_EQ(screen().body(9, 14).Left(), screen().body(0, 14).Left());
    EXPECT_EQ(screen().body(9, 0).Top(), screen().body(0, 0).Top() + 9 * 270);
}

TEST_F(MainScreenTest, LoadBuildsTheSummaryTableFromTheItemLines) {
    load();
    const auto& q = s().qnvb;
    EXPECT_EQ(q.CQ[0], "HD_Project");
    EXPECT_EQ(q.CQ[7], "BD_Prefix");
    EXPECT_EQ(q.CQ[21], "BD_SLISTPRM");
    EXPECT_EQ(q.CQ[22], "TL_RecordL");
    EXPECT_EQ(q.CQ[23], "TV_MaxBlock");
    // Row 299 is a copy of row 0.
    const std::size_t abbr0 = 8;
    const std::size_t abbr299 = 7 + 15 * 299 + 1;
    EXPECT_EQ(q.CP[abbr299].MaxLength, 37);
    EXPECT_EQ(q.CP[abbr299].MaxLength, q.CP[abbr0].MaxLength);
    EXPECT_EQ(q.CP[abbr299].InOutMode, q.CP[abbr0].InOutMode);
    EXPECT_EQ(q.CP[4507].MaxLength, 5);  // TL_RecordL
}

TEST_F(MainScreenTest, LoadHooksTheAltKeysAndArmsTheStartUpTimer) {
    load();
    const auto& calls = world.support->calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, platform::SupportCall::Kind::PurgeFilterReq);
    EXPECT_EQ(calls[0].form, "FR_QNVB");
    for (std::size_t i = 0; i < kAltKeyButtons.size(); ++i) {
        EXPECT_EQ(calls[i + 1].kind, platform::SupportCall::Kind::AddAltKeyCode);
        EXPECT_EQ(calls[i + 1].button, kAltKeyButtons[i]);
        EXPECT_EQ(calls[i + 1].code, 2);
    }
    EXPECT_TRUE(pp().TimerStartUp);
    EXPECT_TRUE(screen().timer().Enabled());
    EXPECT_EQ(screen().timer().Interval(), 10);
    EXPECT_GT(screen().head(2).ListCount(), 0);  // the application-type list
    EXPECT_EQ(pp().FormHeight, screen().form().Height());
    EXPECT_TRUE(screen().form().Visible());
    EXPECT_EQ(s().shell.QN_Title, "KORVALE");  // StartUpInit replaced the load's title
}

TEST_F(MainScreenTest, SecondLoadDoesNotRegisterAgain) {
    load();
    const auto screens = s().rsmr.QN_ScX;
    const auto next_control = s().rsmr.QN_CtB;
    const auto CtB = pp().CtB;
    screen().Form_Load();  // the window's Load event again
    EXPECT_EQ(s().rsmr.QN_ScX, screens);
    EXPECT_EQ(s().rsmr.QN_CtB, next_control);
    EXPECT_EQ(pp().CtB, CtB);
    EXPECT_EQ(s().rsmr.QN_Controls[static_cast<std::size_t>(CtB + 157)], &screen().tail());
}

// The rows shown follow the room between the body and the tail.
TEST_F(MainScreenTest, RowLayoutByWindowHeight) {
    struct Case {
        int tail_top;
        int shown;  // MaxDspC
    };
    const Case cases[] = {{4560, 9}, {6000, 9}, {3000, 3}, {1000, 0}};
    for (const Case& c : cases) {
        SessionWorld w;
        MainScreen& m = w.session->main_screen;
        m.tail().Top(c.tail_top);
        m.form().Show();
        const runtime::QN_PP& p = w.session->qnvb.PP;
        EXPECT_EQ(p.MaxDspC, c.shown) << c.tail_top;
        EXPECT_EQ(p.ScrlMaxL, c.shown == 0 ? 1 : c.shown) << c.tail_top;
        EXPECT_EQ(p.NrBodyTx, 15 * c.shown + 22) << c.tail_top;
        EXPECT_EQ(p.PY_BTop, 1680);
        EXPECT_EQ(p.PY_BHgt, 270);
        EXPECT_EQ(m.scroll_bar().Height(), 270 * (c.shown + 1) + 15);
        EXPECT_EQ(m.scroll_bar().LargeChange(), p.ScrlMaxL);
        EXPECT_EQ(p.NrEBodyTx, 157);
        // Shown rows take row 0's visibility at the first activation; the others stay hidden.
        EXPECT_TRUE(m.body(c.shown, 4).Visible()) << c.tail_top;
        if (c.shown < 9) {
            EXPECT_FALSE(m.body(c.shown + 1, 4).Visible()) << c.tail_top;
        }
    }
}

TEST_F(MainScreenTest, RowZeroControlsSnapToTheRowPitch) {
    screen().body(0, 3).Top(1680 + 100);  // less than half a pitch low: moved up
    screen().body(0, 13).Top(1680 + 290);  // about a pitch low: a second line of the row
    load();
    EXPECT_EQ(screen().body(0, 3).Top(), 1680);
    EXPECT_EQ(screen().body(0, 13).Top(), 1680 + 270);
    EXPECT_EQ(pp().PY_BHgt, 540);
    EXPECT_EQ(pp().MaxDspC, 4);
    EXPECT_EQ(screen().body(1, 13).Top(), 1680 + 270 + 540);
}

TEST_F(MainScreenTest, WindowNeverGrowsBeyondItsDesign) {
    load();
    platform::Form& form = screen().form();
    const int height = form.Height();
    const int width = form.Width();
    form.Height(height + 600);  // not operable yet: left alone
    EXPECT_EQ(form.Height(), height + 600);
    form.Height(height);
    pp().Operable = true;
    form.Height(height + 600);
    EXPECT_EQ(form.Height(), height);
    form.Width(width + 300);
    EXPECT_EQ(form.Width(), width);
    form.Height(height - 600);
    EXPECT_EQ(form.Height(), height - 600);
}

}  // namespace
}  // namespace korvale::shell
