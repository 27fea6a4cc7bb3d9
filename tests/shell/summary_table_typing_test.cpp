// The main screen's library joined with the shell's item rules, relation
// rules and error messages through the hook table, as the shell installs
// them at start-up: typing into the summary table runs the real rules.
#include <gtest/gtest.h>

#include <string>

#include "analysis/control_table.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "generate/library/emit_helpers.h"
#include "runtime/typing_screen.h"
#include "shell/item_error_messages.h"
#include "shell/rule_context.h"
#include "shell/summary_rule_hooks.h"
#include "support/hook_fakes.h"

namespace korvale::shell {
namespace {

using runtime::testing::qnvb_px;
using runtime::testing::qnvb_tx;

struct SummaryTyping : ::testing::Test {
    runtime::testing::TypingMainScreen f;
    analysis::FormSettings settings;
    analysis::ControlTable controls;
    analysis::ItemTable items;
    vb::Integer G_BdC = 0;
    vb::Integer G_BdN = 15;
    vb::Integer G_EdN = 0;
    bool G_SmrMissing = false;
    bool G_JustSelected = false;
    RuleContext ctx = test_support::with_fakes(
        RuleContext{f.screen, f.rsmr,   f.shell, f.hooks,        f.sound,         settings, controls,
                    G_BdC,    G_BdN,    G_EdN,   items,          G_SmrMissing,    G_JustSelected,
                    [this](vb::Integer row) { return generate::DBLengthFun(f.screen, settings, row); },
                    {}},
        f.hook_log);

    void SetUp() override {
        settings.G_LongItemN = "1";
        settings.G_UniScrl = "0";
        InstallSummaryRules(f.hooks, ctx);
        f.enter_update_mode(3);
    }
    void put(vb::Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(f.focused_tx(), Tx);
    }
    runtime::QN_CP& cell(vb::Integer De, vb::Integer k) { return f.cell(qnvb_px(De, k)); }
};

TEST_F(SummaryTyping, RuleNormalisesTheTypedValue) {
    put(qnvb_tx(0, 8));  // BD_Align: one character, auto-enter
    f.keyboard.type("1");
    EXPECT_EQ(cell(0, 8).CuVal, vb::Variant("R"));
    EXPECT_EQ(f.control(qnvb_tx(0, 8)).Text(), "R");
    EXPECT_EQ(cell(0, 8).StatusC, runtime::Cn_Status6);
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 9));
}

TEST_F(SummaryTyping, RelationRuleMarksBothItemsAndSaysWhy) {
    put(qnvb_tx(0, 8));
    f.keyboard.type("R");
    f.keyboard.type("Y");  // BD_Fixed: right-aligned items cannot be fixed
    EXPECT_EQ(cell(0, 8).StatusC, runtime::Cn_Status3);
    EXPECT_EQ(cell(0, 9).StatusC, runtime::Cn_Status3);
    EXPECT_EQ(cell(0, 9).RelCheckStatus, std::string(1, '\x02'));
    EXPECT_EQ(f.message_text(), " " + ItemErrText(425));
    EXPECT_EQ(f.message->ForeColor(), runtime::Cn_ClErrorStatus);
    EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 9));

    // Fixed "N" makes the relation hold again: both items are accepted.
    f.control(qnvb_tx(0, 9)).SelStart(0);
    f.control(qnvb_tx(0, 9)).SelLength(1);
    f.keyboard.type("N");
    EXPECT_EQ(cell(0, 8).StatusC, runtime::Cn_Status6);
    EXPECT_EQ(cell(0, 9).StatusC, runtime::Cn_Status6);
    EXPECT_EQ(cell(0, 9).RelCheckStatus, "");
}

TEST_F(SummaryTyping, RejectedValueShowsTheItemErrorMessage) {
    put(qnvb_tx(1, 7));  // BD_AutoEnt
    const vb::Integer errors = f.pp().ErrorC;
    f.keyboard.type("X");
    EXPECT_EQ(cell(1, 7).StatusC, runtime::Cn_Status2);
    EXPECT_EQ(f.control(qnvb_tx(1, 7)).Text(), "X");
    EXPECT_EQ(f.message_text(), " " + ItemErrText(410));
    EXPECT_EQ(f.focused_tx(), qnvb_tx(1, 7));
    EXPECT_EQ(f.pp().ErrorC, errors + 1);
}

}  // namespace
}  // namespace korvale::shell
