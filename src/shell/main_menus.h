// The menu bar of the main screen: 終了 (End), 編集 (item and row commands,
// the item-name toggle, cut, copy and paste), 操作 (the type list, program
// generation, menu replacement, project selection), ｵﾌﾟｼｮﾝ (screen settings,
// function keys) and ヘルプ (help, version).  Every entry acts only while the
// screen is operable; the row commands ask the summary table's gates first.
// Opening the Edit or the Operation menu enables the entries that make sense
// for the current item.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/clipboard.h"
#include "runtime/screen_context.h"
#include "shell/main_screen.h"
#include "shell/rule_context.h"

namespace korvale::shell {

// What the menu handlers reach; the session fills every action.
struct MainMenusEnv {
    runtime::ScreenContext& sc;  // the main screen's library
    MainScreen& screen;
    RuleContext& rules;          // the row and command gates
    platform::Clipboard& clipboard;

    std::function<void()> FuncDefShow;        // MN_FuncDef
    std::function<void()> OptionFShow;        // MN_OptForm
    std::function<void()> MenuReplRun;        // MN_MenuRepl
    std::function<void()> VerInfShow;         // MN_VerInf
    std::function<void()> ItemNameDspToggle;  // MN_DetailF
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, MainMenusEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("FuncDefShow", env.FuncDefShow);
    visit("OptionFShow", env.OptionFShow);
    visit("MenuReplRun", env.MenuReplRun);
    visit("VerInfShow", env.VerInfShow);
    visit("ItemNameDspToggle", env.ItemNameDspToggle);
}

// Attaches the handlers of the five menus and their entries.  Throws
// std::logic_error when an action of env is not set.  env must outlive them.
void AttachMenuHandlers(MainMenusEnv& env);

// The Edit and Operation menus' opening handlers (MN_EditMn_Click,
// MN_Oprt_Click), for the menu bar and the shortcuts' callers.
void MN_EditMn_Click(MainMenusEnv& env);
void MN_Oprt_Click(MainMenusEnv& env);

// The Execute command of the menu and the toolbar: ignored while a
// generation runs; marked explicit, so no question comes before it.
void ExecuteExplicit(runtime::ScreenContext& sc);

// The project selection of the menu and the toolbar: beeps in select mode.
void SelectProject(runtime::ScreenContext& sc, RuleContext& rules);

}  // namespace korvale::shell
