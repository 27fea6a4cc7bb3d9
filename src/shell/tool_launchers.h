// The main screen's launchers of the tool screens: FuncDefShow (menu entry
// MN_FuncDef, F8) shows the function-key screen, OptionFShow (menu entry
// MN_OptForm, toolbar image CM_OptForm, F7) the screen-settings dialog.  Both
// first finish an entry being typed on the main screen, then show their screen
// modally with the hourglass pointer and return when it was closed.
//
// MenuReplRun (menu entry MN_MenuRepl, toolbar image CM_MenuRepl, F6) runs
// the menu replacement; a replaced menu makes the form be read again and the
// next generation re-analyse it, and the replacement may ask for the
// generation at once.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/desktop.h"
#include "platform/form.h"
#include "runtime/screen_context.h"
#include "runtime/shell_hooks.h"

namespace korvale::shell {

struct ToolLaunchEnv {
    runtime::ScreenContext& qnvb;  // the main screen's library
    runtime::ShellValues& shell;   // G_FuncDefShown
    platform::Desktop& desktop;
    platform::Form& function_keys;  // FR_FuncDef
    platform::Form& settings;       // frmOptionF
    platform::Control* opt_form_image = nullptr;  // CM_OptForm, when the main screen has it
};

// Shows FR_FuncDef modally with G_FuncDefShown set, then unloads it.
void FuncDefShow(ToolLaunchEnv& env);
// Shows frmOptionF modally (it hides itself; it is not unloaded).
void OptionFShow(ToolLaunchEnv& env);

struct MenuReplRunEnv {
    runtime::ScreenContext& qnvb;  // the main screen's library: the Execute command
    platform::Desktop& desktop;
    platform::Control& image;      // CM_MenuRepl, disabled while the replacement runs
    bool& G_SmrChanged;
    // The session fills these: the replacement (0 cancelled, 1 replaced,
    // 2 replaced and generate now), the current form read again, and the help
    // window's work stopped and the window hidden.
    std::function<vb::Integer()> MenuReplace;
    std::function<void()> ReadFormAgain;
    std::function<void()> HideHelp;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, MenuReplRunEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("MenuReplace", env.MenuReplace);
    visit("ReadFormAgain", env.ReadFormAgain);
    visit("HideHelp", env.HideHelp);
}

void MenuReplRun(MenuReplRunEnv& env);

}  // namespace korvale::shell
