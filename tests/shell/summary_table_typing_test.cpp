// The main screen's library joined with the shell's item rules, relation
// rules and error messages through the hook table, as the shell installs
// them at start-up: typing into the summary table runs the real rules.
#include <gtest/gtest.h>

#include <string>

#include "shell/item_error_messages.h"
#include "shell/ruled_main_screen.h"

namespace korvale::shell {
namespace {

using runtime::testing::qnvb_px;
using runtime::testing::qnvb_tx;

struct SummaryTyping : ::testing::Test, testing::RuledMainScreen {
    void SetUp() override { f.enter_update_mode(3); }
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
