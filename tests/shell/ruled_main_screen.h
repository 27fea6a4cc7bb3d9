// The main screen's library joined with the shell's item rules, relation
// rules, derived routines and error messages through the hook table, as the
// shell installs them at start-up, over the analysis state of one form.
#pragma once

#include "analysis/control_table.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "generate/library/emit_helpers.h"
#include "runtime/typing_screen.h"
#include "shell/rule_context.h"
#include "shell/summary_rule_hooks.h"
#include "support/hook_fakes.h"

namespace korvale::shell::testing {

struct RuledMainScreen {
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

    RuledMainScreen() {
        settings.G_LongItemN = "1";
        settings.G_UniScrl = "0";
        InstallSummaryRules(f.hooks, ctx);
    }
};

}  // namespace korvale::shell::testing
