#include "shell/startup_timer.h"

#include "runtime/control_display.h"
#include "vb/errors.h"

namespace korvale::shell {

namespace {

platform::Control* control_at(const StartupTimerEnv& env, long Tx) {
    const long index = static_cast<long>(env.pp.CtB) + Tx;
    if (Tx < 0 || index < 0 || index >= static_cast<long>(env.rsmr.QN_Controls.size())) return nullptr;
    return env.rsmr.QN_Controls[static_cast<std::size_t>(index)];
}

void first_tick(StartupTimerEnv& env) {
    runtime::QN_PP& pp = env.pp;
    pp.TimerStartUp = false;

    // The laid-out rows take the visibility of row 0.
    for (int row = 1; row <= pp.MaxDspC; ++row) {
        for (int k = 0; k < 15; ++k) {
            platform::Control* shown = control_at(env, 7 + 15 * row + k);
            const platform::Control* first = control_at(env, 7 + k);
            if (shown && first) shown->Visible(first->Visible());
        }
        if (env.pump) env.pump->DoEvents();
    }
    pp.MaskMode = false;

    // The first-tick routine.
    env.startup.G_DragEdge = static_cast<Single>(pp.MaxDspC + 1) * pp.PY_BHgt + pp.PY_BTop;
    env.load_help_window();
    env.open.G_FirstOpen = 1;
    env.open.G_NextFormIdx = 0;
    try {
        env.clear_form_selection();
    } catch (const vb::VbError&) {
    }

    const Integer directive = env.SelectCm(pp.Mode);
    if (directive == 0) {
        pp.CloseCode = 0;
        env.EndCm();
    }
    env.CursorSub(directive);

    // The batch: each Execute generates the current form and opens the next;
    // the generation driver ends the run after the last form, and a batch that
    // must stop early has its flag cleared.
    while (BatchModeGet(env.shell)) env.ExecuteX();
}

}  // namespace

void TM_StartUp_Timer(StartupTimerEnv& env) {
    runtime::QN_PP& pp = env.pp;
    env.timer.Enabled(false);
    if (pp.TimerStartUp) first_tick(env);

    if (pp.TimerWorkId == runtime::kTimerWorkFocusBack) {
        pp.TimerWorkId = 0;
        if (platform::Control* c = control_at(env, pp.CursorSave)) {
            try {
                c->SetFocus();
            } catch (const vb::VbError&) {
            }
        }
    }
    env.DragMoveShow();
}

}  // namespace korvale::shell
