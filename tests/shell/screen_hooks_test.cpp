/*
 * Runs the main screen's ready and update steps against a generation world with named controls,
 * and checks which buttons, pictures and settings change. HookWorld builds the controls, and
 * parts() sets the item counts that decide the jump buttons. Most tests call ScrReadyInput or
 * ScrUpdateEnter directly, while the last one installs the functions in a hook table and reaches
 * them, the row rebuild and the generation through it.
 */
#include "shell/screen_hooks.h"

#include <gtest/gtest.h>

#include "gen_execute_harness.h"
#include "shell/banner.h"
#include "support/shell_env_fakes.h"

namespace korvale::shell {
namespace {

using platform::ControlKind;
using testing::GenWorld;

const char* const kJump[] = {"CM_ToHead", "CM_ToBody", "CM_ToEBody", "CM_ToTail"};
const char* const kToolbar[] = {"SelectCm", "MenuRepl", "Execute", "OptForm"};

// The generation world with the main screen's controls that the hooks touch.
struct HookWorld : GenWorld {
    // The start state makes a change visible: jump buttons hidden, banner shown, CM_ toolbar
    // pictures on their "2" variant and the screen not operable.
    HookWorld() {
        for (const char* name : kJump) main.add(ControlKind::CommandButton, name).Visible(false);
        main.add(ControlKind::CommandButton, "CS_TypeNm");
        main.add(ControlKind::TextBox, kBannerName).Visible(true);
        main.add(ControlKind::Label, "FM_ProjectLabel");
        main.add(ControlKind::PictureBox, "FM_PictureProject");
        for (const char* name : kToolbar) {
            main.add(ControlKind::Image, std::string("CM_") + name).Picture(std::string(name) + "2");
            for (int i = 0; i < 3; ++i) {
                // Index i holds the button's name followed by i, such as "Execute0", so the
                // picture on CM_Execute tells which variant it now shows.
                main.add(ControlKind::Image, std::string("IM_") + name, i).Picture(std::string(name) + std::to_string(i));
            }
        }
        hooks.HelpMsgShow = [this](const std::string& text, const std::string& caption) {
            help_shown.push_back(text + "|" + caption);
        };
        screen.PP.Operable = false;
    }

    // A form with n items in each part (controls as many, unless given).
    void parts(int hd, int bd, int ed, int tl) {
        a.items.G_HdN = hd;
        a.items.G_BdN = bd;
        a.items.G_EdN = ed;
        a.items.G_TlN = tl;
        a.items.G_Item.assign(static_cast<std::size_t>(hd + bd + ed + tl), std::string());
        a.form.G_HdC = hd;
        a.form.G_BdC = bd;
        a.form.G_EdC = ed;
        a.form.G_TlC = tl;
    }
    // The flags come in kJump order: head, body, extended body, tail, the same as in
    // Case::visible.
    std::vector<bool> jump_visible() {
        std::vector<bool> v;
        for (const char* name : kJump) v.push_back(main.control(name).Visible());
        return v;
    }

    HelpWindowState help;
    std::vector<std::string> help_shown;
    // Built from help and from members of GenWorld, so it must stay declared after help.
    ScreenHooksEnv env_hooks = test_support::fake_screen_hooks_env({shell, hooks, screen.PP, a, main, help, {}}, hook_log);
};

TEST(ScrReadyInput, JumpButtonsOnlyForSeveralPartsWithMoreItemsThanRows) {
    struct Case {
        int hd, bd, ed, tl;
        std::vector<bool> visible;  // head, body, extended body, tail
    };
    // Two conditions must both hold: more than one part has items, and the total exceeds 10 rows.
    // 6 + 6 = 12 passes and shows the buttons of the two filled parts; 11 body items exceed the
    // rows but form a single part.
    const Case cases[] = {
        {8, 0, 0, 0, {false, false, false, false}},  // one part only
        {4, 0, 0, 4, {false, false, false, false}},  // 8 items fit the 10 rows
        {6, 6, 0, 0, {true, true, false, false}},
        {3, 3, 3, 3, {true, true, true, true}},
        {0, 11, 0, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        HookWorld w;
        w.parts(c.hd, c.bd, c.ed, c.tl);
        ScrReadyInput(w.env_hooks);
        EXPECT_EQ(w.jump_visible(), c.visible) << c.hd << " " << c.bd << " " << c.ed << " " << c.tl;
    }
}

TEST(ScrReadyInput, QuietReanalysisKeepsTheJumpButtons) {
    HookWorld w;
    w.parts(6, 6, 0, 0);
    ScrReadyInput(w.env_hooks);
    // Eight items in one part would hide the buttons in a normal analysis; with "MsgLess" the
    // earlier result for 6 + 6 stays.
    w.parts(8, 0, 0, 0);
    w.a.messages.G_MsgMode = "MsgLess";
    ScrReadyInput(w.env_hooks);
    EXPECT_EQ(w.jump_visible(), (std::vector<bool>{true, true, false, false}));
}

TEST(ScrReadyInput, MakesTheScreenReadyOutsideBatchRuns) {
    for (const bool batch : {false, true}) {
        HookWorld w;
        w.shell.G_Batch = batch;
        w.parts(2, 0, 0, 0);
        // Starting from a non-zero id shows that ScrReadyInput does the reset to 0, in batch runs
        // as well.
        w.help.G_HelpWorkId = 1;
        ScrReadyInput(w.env_hooks);
        EXPECT_EQ(w.screen.PP.Operable, !batch);
        EXPECT_TRUE(w.main.control("CS_TypeNm").Enabled());
        EXPECT_EQ(w.help.G_HelpWorkId, 0);
        EXPECT_EQ(w.help_shown, std::vector<std::string>{"|"});
        EXPECT_FALSE(w.main.control(kBannerName).Visible());
        // The project label in front, the project picture right behind it.
        ASSERT_GE(w.main.z_order().size(), 2u);
        EXPECT_EQ(w.main.z_order()[0]->Name(), "FM_ProjectLabel");
        EXPECT_EQ(w.main.z_order()[1]->Name(), "FM_PictureProject");
    }
}

TEST(ScrReadyInput, TypeListButtonNeedsItems) {
    HookWorld w;
    w.parts(0, 0, 0, 0);
    ScrReadyInput(w.env_hooks);
    EXPECT_FALSE(w.main.control("CS_TypeNm").Enabled());
}

TEST(ScrUpdateEnter, ClearsTheChangePhrasesAndRestoresTheToolbar) {
    HookWorld w;
    w.shell.G_ChangedSettingsTxt = "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定";
    w.shell.G_ChangedFuncKeyTxt = "、ﾌｧﾝｸｼｮﾝｷｰの設定";
    EXPECT_TRUE(ScrUpdateEnter(w.env_hooks));
    EXPECT_TRUE(w.shell.G_FirstSmrLoad);
    EXPECT_EQ(w.shell.G_ChangedSettingsTxt, "");
    EXPECT_EQ(w.shell.G_ChangedFuncKeyTxt, "");
    for (const char* name : kToolbar) {
        EXPECT_EQ(w.main.control(std::string("CM_") + name).Picture(), std::string(name) + "0");
    }
}

TEST(ScrUpdateEnter, EditionPqmKeepsTheProjectSelectionGreyedEvenWhenPressed) {
    HookWorld w;
    w.shell.G_Spec = "pqm";
    ScrUpdateEnter(w.env_hooks);
    // Index 0 and index 1 both end up with the "2" picture, so the button looks the same whichever
    // of the two it takes. CM_Execute is restored as usual.
    EXPECT_EQ(w.main.control("CM_SelectCm").Picture(), "SelectCm2");
    EXPECT_EQ(w.main.control("IM_SelectCm", 0).Picture(), "SelectCm2");
    EXPECT_EQ(w.main.control("IM_SelectCm", 1).Picture(), "SelectCm2");
    EXPECT_EQ(w.main.control("CM_Execute").Picture(), "Execute0");
}

TEST(ScrUpdateEnter, BatchRunsLeaveTheToolbarAlone) {
    HookWorld w;
    // The pictures stay on "2" in a batch run, while G_FirstSmrLoad is still set and the result is
    // still true.
    w.shell.G_Batch = true;
    EXPECT_TRUE(ScrUpdateEnter(w.env_hooks));
    EXPECT_TRUE(w.shell.G_FirstSmrLoad);
    for (const char* name : kToolbar) {
        EXPECT_EQ(w.main.control(std::string("CM_") + name).Picture(), std::string(name) + "2");
    }
}

TEST(InstallScreenHooks, TheMainScreenLibraryReachesTheShellThroughTheTable) {
    HookWorld w;
    int rebuilds = 0;
    // Set before InstallScreenHooks so that both rebuild entries end in this counter; each call
    // returns 12 and the count reaches 2.
    w.env_hooks.QNVB_Current = [&] {
        ++rebuilds;
        return vb::Variant(vb::Integer{12});
    };
    test_support::HookLog table_log;
    // A second table, distinct from w.hooks; HelpMsgShow is carried over so that help shown
    // through it is recorded in the world too.
    runtime::ShellHooks table = test_support::fake_shell_hooks(table_log);
    table.HelpMsgShow = w.hooks.HelpMsgShow;
    InstallScreenHooks(table, w.env_hooks, w.env);

    EXPECT_EQ(vb::CInt(table.SmrRowsRebuildA()), 12);
    EXPECT_EQ(vb::CInt(table.SmrRowsRebuildB()), 12);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_TRUE(table.ScrHookTrue());
    EXPECT_TRUE(table.ScrAfterLoad());
    EXPECT_TRUE(w.shell.G_FirstSmrLoad);
    table.ScrReadyInput();
    EXPECT_TRUE(w.screen.PP.Operable);

    // ";Update:" runs the generation driver: here a refused check keeps the
    // form and writes nothing.
    w.row(0, "Amount", "符字数");
    EXPECT_EQ(table.GenExecute(), 0);
    EXPECT_TRUE(w.events.empty());
}

}  // namespace
}  // namespace korvale::shell
