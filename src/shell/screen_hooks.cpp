/*
 * Prepares the main screen around update mode and supplies the hook table with the routines for
 * it. ScrUpdateEnter resets the change texts and the toolbar before the mode is entered, and
 * ScrReadyInput sets up lists, jump buttons and help once the rows are loaded. Both read the
 * shared shell state, and a batch run skips the toolbar and leaves Operable alone.
 */
#include "shell/screen_hooks.h"

#include <string>

#include "shell/banner.h"

namespace korvale::shell {

namespace {

constexpr const char* kToolbarNames[] = {"SelectCm", "MenuRepl", "Execute", "OptForm"};

void set_visible(platform::Form& form, const char* name, bool visible) {
    if (platform::Control* c = form.find(name)) c->Visible(visible);
}

void bring_to_front(platform::Form& form, const char* name) {
    if (platform::Control* c = form.find(name)) c->ZOrder(0);
}

}  // namespace

void ToolbarPictureSet(platform::Form& form, const char* name, vb::Integer picture) {
    const std::string image_name = std::string("CM_") + name;
    const std::string store_name = std::string("IM_") + name;
    platform::Control* image = form.find(image_name);
    // The store is a control array with the picture number as its index.
    platform::Control* store = form.find(store_name, picture);
    if (image && store) image->Picture(store->Picture());
}

void ToolbarPictures(platform::Form& form, vb::Integer picture) {
    for (const char* name : kToolbarNames) ToolbarPictureSet(form, name, picture);
}

vb::Boolean ScrHookTrue() { return true; }

// The result is whatever QNVB_Current returns, the number of rows; SmrRowsRebuildB does the same.
vb::Variant SmrRowsRebuildA(ScreenHooksEnv& env) { return env.QNVB_Current(); }

vb::Variant SmrRowsRebuildB(ScreenHooksEnv& env) { return env.QNVB_Current(); }

vb::Boolean ScrUpdateEnter(ScreenHooksEnv& env) {
    env.shell.G_FirstSmrLoad = true;
    env.shell.G_ChangedSettingsTxt.clear();
    env.shell.G_ChangedFuncKeyTxt.clear();
    if (!env.shell.G_Batch) {
        platform::Form& form = env.main_form;
        ToolbarPictureSet(form, "MenuRepl", kToolbarNormal);
        ToolbarPictureSet(form, "Execute", kToolbarNormal);
        ToolbarPictureSet(form, "OptForm", kToolbarNormal);
        if (env.shell.G_Spec == "pqm") {
            // The project-selection image stays greyed, pressed or not.
            platform::Control* greyed = form.find("IM_SelectCm", kToolbarGreyed);
            // The greyed picture is copied over the normal and pressed stores themselves, so a
            // later ToolbarPictureSet with either index shows it too.
            for (vb::Integer i : {kToolbarNormal, kToolbarPressed}) {
                platform::Control* store = form.find("IM_SelectCm", i);
                if (store && greyed) store->Picture(greyed->Picture());
            }
        } else {
            ToolbarPictureSet(form, "SelectCm", kToolbarNormal);
        }
    }
    return true;
}

vb::Boolean JumpButtonsWanted(const analysis::AnalysisState& a, const runtime::QN_PP& pp) {
    const long hd = a.items.G_HdN, bd = a.items.G_BdN, ed = a.items.G_EdN, tl = a.items.G_TlN;
    // Each sum leaves out one part, so a zero means that all items lie in that part. Counts 3, 5,
    // 0, 0 give 8, 5, 3, 8 and pass; 0, 5, 0, 0 gives a zero and fails.
    const bool two_parts = hd + bd + ed != 0 && bd + ed + tl != 0 && ed + tl + hd != 0 && tl + hd + bd != 0;
    // MaxDsp is the index of the last shown row: with 14, 15 items fit and 16 need the buttons.
    return two_parts && a.items.G_ItemN() > pp.MaxDsp + 1;
}

void ScrReadyInput(ScreenHooksEnv& env) {
    platform::Form& form = env.main_form;
    const analysis::AnalysisState& a = env.a;

    if (!env.shell.G_Batch) env.pp.Operable = true;

    if (platform::Control* type_list = form.find("CS_TypeNm")) type_list->Enabled(a.items.G_ItemN() > 0);

    // A quiet re-analysis leaves the jump buttons as they are.
    if (a.messages.G_MsgMode == "Msg") {
        const bool wanted = JumpButtonsWanted(a, env.pp);
        // Whether buttons appear at all depends on item counts, but each button depends on the
        // control count of its own part.
        set_visible(form, "CM_ToHead", wanted && a.form.G_HdC > 0);
        set_visible(form, "CM_ToBody", wanted && a.form.G_BdC > 0);
        set_visible(form, "CM_ToEBody", wanted && a.form.G_EdC > 0);
        set_visible(form, "CM_ToTail", wanted && a.form.G_TlC > 0);
    }

    env.help.G_HelpWorkId = 0;
    env.hooks.HelpMsgShow("", "");
    if (platform::Control* banner = form.find(kBannerName); banner && banner->Visible()) banner->Visible(false);
    bring_to_front(form, "FM_PictureProject");
    // Raised last, so the label lies above the picture frame.
    bring_to_front(form, "FM_ProjectLabel");
}

// The slots capture both environments by reference.
void InstallScreenHooks(runtime::ShellHooks& hooks, ScreenHooksEnv& screen, GenExecuteEnv& gen) {
    hooks.ScrHookTrue = [] { return ScrHookTrue(); };
    hooks.SmrRowsRebuildA = [&screen] { return SmrRowsRebuildA(screen); };
    hooks.SmrRowsRebuildB = [&screen] { return SmrRowsRebuildB(screen); };
    hooks.ScrAfterLoad = [&screen] { return ScrUpdateEnter(screen); };
    hooks.ScrReadyInput = [&screen] { ScrReadyInput(screen); };
    hooks.GenExecute = [&gen] { return GenExecute(gen); };
}

}  // namespace korvale::shell
