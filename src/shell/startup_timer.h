// The main screen's timer TM_StartUp (10 ms, one tick per arming).  Its first
// tick finishes the start-up after the load handler returned and the window is
// up: it shows the laid-out body rows, loads the help window, resets the
// project-opening state, opens the project through the main screen's Select
// command and, in a batch run, repeats the Execute command until the batch is
// over.  Every tick then gives the focus back to a remembered control (work id
// 8) and shows one step of a row drag.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/control.h"
#include "platform/event_pump.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/project_open.h"
#include "shell/startup_init.h"

namespace korvale::shell {

struct StartupTimerEnv {
    runtime::QN_RSMR& rsmr;
    runtime::QN_PP& pp;                  // PP_QNVB
    const runtime::ShellValues& shell;   // G_Batch through BatchModeGet
    StartupState& startup;               // G_DragEdge
    ProjectOpenState& open;              // G_FirstOpen, G_NextFormIdx
    platform::Control& timer;            // TM_StartUp
    platform::EventPump* pump = nullptr;

    std::function<void()> load_help_window;       // loaded, not shown
    std::function<void()> clear_form_selection;   // dialog hidden, list cleared
    // The main screen's commands.
    std::function<Integer(Integer mode)> SelectCm;
    std::function<void()> EndCm;
    std::function<void(Integer directive)> CursorSub;
    std::function<Integer()> ExecuteX;
    std::function<void()> DragMoveShow;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, StartupTimerEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("load_help_window", env.load_help_window);
    visit("clear_form_selection", env.clear_form_selection);
    visit("SelectCm", env.SelectCm);
    visit("EndCm", env.EndCm);
    visit("CursorSub", env.CursorSub);
    visit("ExecuteX", env.ExecuteX);
    visit("DragMoveShow", env.DragMoveShow);
}

// The timer event of TM_StartUp.
void TM_StartUp_Timer(StartupTimerEnv& env);

}  // namespace korvale::shell
