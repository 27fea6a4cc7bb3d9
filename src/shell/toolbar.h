// The toolbar and the section buttons of the main screen: the four toolbar
// images (project selection, menu replacement, program generation, screen
// settings) with their pressed pictures, the four section buttons that bring
// the head, body, extended-body or tail rows into view, the name-column header
// CM_DetailF (the item-name toggle) and the type-column header CS_TypeNm (the
// data type list of the current row).
//
// Every click records that a button was clicked and does nothing while the
// screen is not operable; the item that loses the focus to a button skips its
// check while the action runs, and the cursor then returns through the screen
// library.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "runtime/screen_context.h"
#include "shell/main_screen.h"
#include "shell/rule_context.h"

namespace korvale::shell {

struct ToolbarEnv {
    runtime::ScreenContext& sc;  // the main screen's library
    MainScreen& screen;
    RuleContext& rules;          // the project-select gate, the prefix column

    // The session fills these.
    std::function<void()> MenuReplRun;
    std::function<void()> OptionFShow;
    std::function<void()> ItemNameDspToggle;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, ToolbarEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("MenuReplRun", env.MenuReplRun);
    visit("OptionFShow", env.OptionFShow);
    visit("ItemNameDspToggle", env.ItemNameDspToggle);
}

// Attaches the handlers of the ten controls.  Throws std::logic_error when an
// action of env is not set.  env must outlive them.
void AttachToolbarHandlers(ToolbarEnv& env);

// The section jumps: the first row of the section ("BD", "ED", "TL" exactly;
// the head is row 0) becomes the top shown row, or the row after the last row
// in use when the section has none, and the cursor goes to the first
// enterable control of the body from there.
void ToHeadJump(ToolbarEnv& env);
void ToBodyJump(ToolbarEnv& env);
void ToEBodyJump(ToolbarEnv& env);
void ToTailJump(ToolbarEnv& env);

}  // namespace korvale::shell
