// The main screen's high-level routines that are small enough to live
// together, and the filler that puts them, with the generation driver, into
// the hook table through which the main screen's library reaches the shell:
//
//   ";Init:"    ScrHookTrue       (InitValAll; result ignored)
//   ";Last:"    SmrRowsRebuildA   (rows rebuilt from the analysed form)
//   ";Next:"    SmrRowsRebuildB   (the same)
//   ";UpdateC:" ScrUpdateEnter    (before update mode is entered; the hook
//                                  table's slot ScrAfterLoad)
//   ";UpdateE:" ScrReadyInput     (update mode entered and the rows loaded)
//   ";Update:"  GenExecute        (gen_execute.h)
//
// The toolbar images of the main screen (CM_SelectCm, CM_MenuRepl, CM_Execute,
// CM_OptForm) take their pictures from the picture stores IM_<name>: index 0
// normal, 1 pressed, 2 greyed.  The generation greys them; entering update
// mode gives them back.  An image or store the screen does not have is passed
// over.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "analysis/analysis_state.h"
#include "platform/form.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/gen_execute.h"
#include "shell/help_window.h"
#include "vb/variant.h"

namespace korvale::shell {

inline constexpr vb::Integer kToolbarNormal = 0;
inline constexpr vb::Integer kToolbarPressed = 1;
inline constexpr vb::Integer kToolbarGreyed = 2;

// Image CM_<name> shows picture `picture` of its store IM_<name>; name is
// "SelectCm", "MenuRepl", "Execute" or "OptForm".
void ToolbarPictureSet(platform::Form& form, const char* name, vb::Integer picture);
// All four images.
void ToolbarPictures(platform::Form& form, vb::Integer picture);

// What the hooks reach.
struct ScreenHooksEnv {
    runtime::ShellValues& shell;   // G_Batch, G_Spec, G_FirstSmrLoad, G_ChangedSettingsTxt, G_ChangedFuncKeyTxt
    runtime::ShellHooks& hooks;    // HelpMsgShow
    runtime::QN_PP& pp;            // PP_QNVB: Operable, MaxDsp
    const analysis::AnalysisState& a;  // item and control counts, G_MsgMode
    platform::Form& main_form;     // FR_QNVB
    HelpWindowState& help;         // G_HelpWorkId
    // Rebuilds the summary rows from the analysed form; the number of rows.
    std::function<vb::Variant()> QNVB_Current;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, ScreenHooksEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("QNVB_Current", env.QNVB_Current);
}

vb::Boolean ScrHookTrue();
vb::Variant SmrRowsRebuildA(ScreenHooksEnv& env);
vb::Variant SmrRowsRebuildB(ScreenHooksEnv& env);
// Update mode may always be entered: True.
vb::Boolean ScrUpdateEnter(ScreenHooksEnv& env);
void ScrReadyInput(ScreenHooksEnv& env);

// True when the jump buttons are shown at all: at least two parts of the form
// have items, and there are more items than the table shows rows.
vb::Boolean JumpButtonsWanted(const analysis::AnalysisState& a, const runtime::QN_PP& pp);

// Fills the hook table's slots ScrHookTrue, SmrRowsRebuildA, SmrRowsRebuildB,
// ScrAfterLoad (with ScrUpdateEnter), ScrReadyInput and GenExecute.  The
// session calls it once at start-up; both environments must outlive the hooks.
void InstallScreenHooks(runtime::ShellHooks& hooks, ScreenHooksEnv& screen, GenExecuteEnv& gen);

}  // namespace korvale::shell
