#include "shell/project_open.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/control.h"
#include "support/hook_fakes.h"

namespace korvale::shell {
namespace {

// PrjOpenNext over recording stand-ins.
struct ProjectOpenTest : ::testing::Test {
    ProjectOpenTest() {
        rsmr.QN_Timer = {&timer};
        rsmr.QN_CursorRest = {nullptr};
        analysis.PrjFormExtract = [this](const std::string& mode, const std::string& path) {
            calls.push_back("Extract " + mode + " " + path);
        };
        analysis.PrjAnalyze = [this](const std::string& mode) { calls.push_back("Analyze " + mode); };
        env.CmdLinePrjGet = [this](Integer first) {
            calls.push_back("CmdLinePrjGet " + std::to_string(first));
            return chosen;
        };
        env.banner_visible = [this] { return banner; };
        env.BannerShow = [this] {
            calls.push_back("BannerShow");
            banner = true;
        };
        env.show_labels = [this] { calls.push_back("labels"); };
        env.clear_routine_list = [this] { calls.push_back("clear routines"); };
        env.clear_form_selection = [this] { calls.push_back("clear forms"); };
    }

    ProjectOpenState state;
    runtime::QN_RSMR rsmr;
    runtime::QN_PP pp;
    platform::Control timer{nullptr, platform::ControlKind::Timer, "TM_StartUp"};
    test_support::HookLog hook_log;
    AnalysisDriver analysis = test_support::with_fakes(AnalysisDriver{}, hook_log);
    analysis::FormSettings settings;
    ProjectOpenEnv env = test_support::with_fakes(ProjectOpenEnv{state, rsmr, pp, analysis, settings, {}, {}, {}, {}, {}, {}}, hook_log);
    std::vector<std::string> calls;
    std::string chosen = "/p/a.vbp";
    bool banner = false;
};

TEST_F(ProjectOpenTest, FirstOpeningTakesTheCommandLinesProject) {
    state.G_FirstOpen = 1;
    settings.G_VirtualCtrl = "1";
    EXPECT_EQ(PrjOpenNext(env), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"CmdLinePrjGet 0", "BannerShow", "Extract 0 /p/a.vbp", "Analyze Msg",
                                               "labels"}));
    EXPECT_EQ(state.G_FirstOpen, 0);
    EXPECT_TRUE(state.G_JustSelected);
    EXPECT_TRUE(pp.DeApendable);
}

TEST_F(ProjectOpenTest, NextSelectedFormOpensWithoutDialog) {
    state.G_FirstOpen = 2;
    state.G_NextFormIdx = 1;
    banner = true;
    settings.G_VirtualCtrl = "0";
    pp.DeApendable = true;
    EXPECT_EQ(PrjOpenNext(env), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"Extract 1 ", "Analyze Msg"}));
    EXPECT_EQ(state.G_NextFormIdx, 1);
    EXPECT_FALSE(pp.DeApendable);
}

TEST_F(ProjectOpenTest, NothingChosenOpensNothing) {
    for (Integer first : {1, 0}) {
        state.G_FirstOpen = first;
        chosen.clear();
        calls.clear();
        EXPECT_EQ(PrjOpenNext(env), 0);
        EXPECT_EQ(calls, std::vector<std::string>{"CmdLinePrjGet 0"});
        EXPECT_FALSE(state.G_JustSelected);
    }
}

TEST_F(ProjectOpenTest, AnotherProjectLaterParksTheCursorAndStartsAnew) {
    state.G_FirstOpen = 0;
    state.G_NextFormIdx = 2;
    pp.Tx = 12;
    EXPECT_EQ(PrjOpenNext(env), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"CmdLinePrjGet 0", "clear routines", "BannerShow", "clear forms",
                                               "Extract 0 /p/a.vbp", "Analyze Msg"}));
    EXPECT_EQ(state.G_NextFormIdx, 0);
    EXPECT_EQ(pp.CursorSave, 12);
    EXPECT_EQ(pp.TimerWorkId, 8);
    EXPECT_EQ(timer.Interval(), 10);
    EXPECT_TRUE(timer.Enabled());
}

}  // namespace
}  // namespace korvale::shell
