#include "shell/tool_launchers.h"

#include "runtime/commands.h"
#include "runtime/constants.h"
#include "runtime/item_checks.h"
#include "runtime/value_format.h"

namespace korvale::shell {

namespace {

// An entry being typed on the main screen is checked before another screen
// takes over.  The check colours the cell by its status; the cell keeps the
// caret (no focus arrival follows when the other screen closes), so it gets
// its focus colour back.
void finish_entry(runtime::ScreenContext& sc) {
    runtime::QN_PP& pp = sc.pp();
    if (pp.Px < 0 || pp.Px >= pp.PrpC) return;
    runtime::QN_CP& cp = sc.cp(pp.Px);
    if (cp.StatusC != runtime::Cn_Status1) return;
    pp.RecalcMode = true;
    runtime::QN_SetCheck(sc, runtime::QN_Val2(sc.sound, cp), runtime::Cn_Status6, true);
    pp.RecalcMode = false;
    platform::Control* c = sc.control(pp.Tx);
    if (pp.OnFocus && c != nullptr && c->Parent() != nullptr && c->Parent()->ActiveControl() == c) {
        c->BackColor(runtime::Cn_ClBrightON);
    }
}

}  // namespace

void FuncDefShow(ToolLaunchEnv& env) {
    finish_entry(env.qnvb);
    env.shell.G_FuncDefShown = true;
    env.desktop.MousePointer(platform::vbHourglass);
    try {
        env.function_keys.Show(platform::vbModal);
        env.function_keys.unload();
    } catch (...) {
        env.desktop.MousePointer(platform::vbDefault);
        env.shell.G_FuncDefShown = false;
        throw;
    }
    env.desktop.MousePointer(platform::vbDefault);
    env.shell.G_FuncDefShown = false;
}

void OptionFShow(ToolLaunchEnv& env) {
    finish_entry(env.qnvb);
    env.desktop.MousePointer(platform::vbHourglass);
    if (env.opt_form_image) env.opt_form_image->Enabled(false);
    try {
        env.settings.Show(platform::vbModal);
    } catch (...) {
        if (env.opt_form_image) env.opt_form_image->Enabled(true);
        env.desktop.MousePointer(platform::vbDefault);
        throw;
    }
    if (env.opt_form_image) env.opt_form_image->Enabled(true);
    env.desktop.MousePointer(platform::vbDefault);
}

void MenuReplRun(MenuReplRunEnv& env) {
    env.image.Enabled(false);
    env.desktop.DoEvents();
    const vb::Integer r = env.MenuReplace();
    if (r == 1 || r == 2) {
        env.ReadFormAgain();
        env.G_SmrChanged = true;
        // Not marked explicit: the generation may still be asked about.
        if (r == 2) runtime::QN_Execute(env.qnvb);
    }
    env.HideHelp();
    env.image.Enabled(true);
}

}  // namespace korvale::shell
