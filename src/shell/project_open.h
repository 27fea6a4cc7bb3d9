// Project opening: PrjOpenNext, the Select routine of the main screen.  The
// main screen's Select command calls it wherever a generated screen calls the
// developer's Select routine.  It opens a project, or goes on with the next
// selected form of the open one, and runs the two analysis stages on the form;
// its result (4 a form was read and analysed, 0 nothing opened) tells the
// Select command which data mode to enter.
//
// The analysis stages PrjFormExtract and PrjAnalyze are reached through
// AnalysisDriver, which the session fills.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "analysis/form_settings.h"
#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::shell {

using vb::Integer;

// Run counters of the project opening and the generation loop.
struct ProjectOpenState {
    // 1 after start-up, 2 = take the next selected form (after a generation),
    // 0 once PrjOpenNext handled either.
    Integer G_FirstOpen = 0;
    // Selected forms of the project already generated in this run; not 0: the
    // run goes on with the next selected form.
    Integer G_NextFormIdx = 0;
    // A form was just opened: the skip gates of the item rules read it.
    bool G_JustSelected = false;
    // Forms of this project processed in this run.
    Integer G_FormsDone = 0;
};

// The two analysis stages (see the analysis driver).  mode "0": read the
// project at path and take its first selected form; "1": the next selected
// form; "2": read the current form again.  msg_mode "Msg" or "MsgLess".
struct AnalysisDriver {
    std::function<void(const std::string& mode, const std::string& path)> PrjFormExtract;
    std::function<void(const std::string& msg_mode)> PrjAnalyze;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, AnalysisDriver>
void ForEachHook(Env& env, Visit&& visit) {
    visit("PrjFormExtract", env.PrjFormExtract);
    visit("PrjAnalyze", env.PrjAnalyze);
}

struct ProjectOpenEnv {
    ProjectOpenState& state;
    runtime::QN_RSMR& rsmr;
    runtime::QN_PP& pp;                        // PP_QNVB
    AnalysisDriver& analysis;
    const analysis::FormSettings& settings;    // G_VirtualCtrl of the form opened
    std::function<std::string(Integer first)> CmdLinePrjGet;
    std::function<bool()> banner_visible;
    std::function<void()> BannerShow;
    std::function<void()> show_labels;           // every label of the main screen
    std::function<void()> clear_routine_list;    // the routine-list form's list
    std::function<void()> clear_form_selection;  // the form-selection dialog's list
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, ProjectOpenEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("CmdLinePrjGet", env.CmdLinePrjGet);
    visit("banner_visible", env.banner_visible);
    visit("BannerShow", env.BannerShow);
    visit("show_labels", env.show_labels);
    visit("clear_routine_list", env.clear_routine_list);
    visit("clear_form_selection", env.clear_form_selection);
}

// 4 when a form was read and analysed, 0 when nothing was opened.
Integer PrjOpenNext(ProjectOpenEnv& env);

}  // namespace korvale::shell
