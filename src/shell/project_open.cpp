/*
 * Opens a project or moves on to its next selected form, runs extraction and then analysis on it,
 * and marks the shared state for the form just read.
 */
#include "shell/project_open.h"

#include "runtime/control_display.h"

namespace korvale::shell {

namespace {

void show_banner(ProjectOpenEnv& env) {
    if (!env.banner_visible()) env.BannerShow();
}

}  // namespace

Integer PrjOpenNext(ProjectOpenEnv& env) {
    ProjectOpenState& state = env.state;
    if (state.G_FirstOpen != 0) {
        // Cleared before the path is known, so when a first opening gets an empty path and returns
        // 0, the next call takes the branch for another project.
        state.G_FirstOpen = 0;
        if (state.G_NextFormIdx != 0) {
            // The next selected form of the open project.
            show_banner(env);
            env.analysis.PrjFormExtract("1", "");
            env.analysis.PrjAnalyze("Msg");
        } else {
            // The first opening of the run.
            const std::string path = env.CmdLinePrjGet(0);
            if (path.empty()) return 0;
            show_banner(env);
            env.analysis.PrjFormExtract("0", path);
            env.analysis.PrjAnalyze("Msg");
            env.show_labels();
        }
    } else {
        // The user asks for another project.
        const std::string path = env.CmdLinePrjGet(0);
        // Returning before the clearing steps leaves the routine list, the form selection and the
        // form index as they were.
        if (path.empty()) return 0;
        env.clear_routine_list();
        show_banner(env);
        state.G_NextFormIdx = 0;
        env.clear_form_selection();
        runtime::QN_CursorRestInit(env.rsmr, env.pp);
        env.analysis.PrjFormExtract("0", path);
        env.analysis.PrjAnalyze("Msg");
        runtime::QN_StartWorkTimer(env.rsmr, env.pp);
    }
    state.G_JustSelected = true;
    env.pp.DeApendable = env.settings.G_VirtualCtrl == "1";
    return 4;
}

}  // namespace korvale::shell
