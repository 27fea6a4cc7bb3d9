// Every table of hooks the session installs is filled, whichever way korvale
// starts; a function left empty stops the program with an internal error that
// names it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services.h"
#include "runtime/hook_check.h"
#include "shell/session.h"
#include "startup_harness.h"
#include "vb/errors.h"

namespace korvale::shell {
namespace {

using testing::TempFolder;

// korvale's entry points, each building its session as main() does: the
// batch run, the run started from the IDE, a plain run and a run under a
// window (its services here headless ones).
TEST(HookWiring, EverySessionOfTheProgramIsWiredWhole) {
    struct Case {
        const char* entry;
        std::vector<std::string> args;
        bool window;
    };
    const std::vector<Case> cases = {
        {"batch", {"/make", "P.VBP"}, false},
        {"tool", {"/tool", "P.VBP"}, false},
        {"plain", {}, false},
        {"window", {"P.VBP"}, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::ostringstream diagnostics;
        ProgramFolder program{folder.str(), folder.str()};
        std::unique_ptr<Session> session;
        ASSERT_NO_THROW({
            session = c.window ? Session::for_window(c.args, program, diagnostics,
                                                     platform::make_headless_services().services)
                               : Session::for_program(c.args, program, diagnostics);
        }) << c.entry;
        EXPECT_NO_THROW(session->require_wired()) << c.entry;
        session->close_log();
    }
}

// The check names the table and the first of its functions left empty, as an
// internal error of the program.
TEST(HookWiring, AFunctionLeftEmptyIsNamed) {
    struct Case {
        const char* where;
        std::function<void(Session&)> clear;
    };
    const std::vector<Case> cases = {
        {"ShellHooks の SessionFinish に", [](Session& s) { s.hooks.SessionFinish = nullptr; }},
        {"ShellHooks の SetLamp に",
         [](Session& s) {
             s.hooks.SetLamp = nullptr;
             s.hooks.TV_MaxBlock_Derived = nullptr;
         }},
        {"ShellHooks の TV_MaxBlock_Derived に", [](Session& s) { s.hooks.TV_MaxBlock_Derived = nullptr; }},
        {"StartupTimerEnv の ExecuteX に", [](Session& s) { s.timer_env.ExecuteX = nullptr; }},
        {"MainScreenEnv の AttachHandlers に", [](Session& s) { s.main_parts.main_env.AttachHandlers = nullptr; }},
        {"GenExecuteEnv の GenerateForm に", [](Session& s) { s.generation.gen_env.GenerateForm = nullptr; }},
        {"FormGenerationEnv の SmrWrite に", [](Session& s) { s.generation.form_generation.SmrWrite = nullptr; }},
        {"CmdLineEnv の hide_project_selection に", [](Session& s) { s.cmdline_env.hide_project_selection = nullptr; }},
        {"ProjectOpenEnv の clear_form_selection に", [](Session& s) { s.open_env.clear_form_selection = nullptr; }},
        {"AnalysisDriver の PrjAnalyze に", [](Session& s) { s.analysis_driver.PrjAnalyze = nullptr; }},
        {"StartUpEnv の claim_instance に", [](Session& s) { s.startup_env.claim_instance = nullptr; }},
        {"ScreenHooksEnv の QNVB_Current に", [](Session& s) { s.screen_hooks_env.QNVB_Current = nullptr; }},
        {"RuleContext の SetEDenbunC に", [](Session& s) { s.rules.SetEDenbunC = nullptr; }},
        {"MainMenusEnv の VerInfShow に", [](Session& s) { s.main_parts.menus_env.VerInfShow = nullptr; }},
        {"ToolbarEnv の OptionFShow に", [](Session& s) { s.main_parts.toolbar_env.OptionFShow = nullptr; }},
        {"MenuReplRunEnv の HideHelp に", [](Session& s) { s.tool_screens.menu_repl_run.HideHelp = nullptr; }},
        {"AnalysisScreen の BannerVisible に", [](Session& s) { s.analysis_screen.reader.BannerVisible = nullptr; }},
        {"AnalysisScreen の FormSlctClear に", [](Session& s) { s.analysis_screen.FormSlctClear = nullptr; }},
        {"DetailFControls の EnableMenu に", [](Session& s) { s.detail.EnableMenu = nullptr; }},
        {"GenFormFile の DocWrite に", [](Session& s) { s.generation.gen_form_env.DocWrite = nullptr; }},
    };
    for (const Case& c : cases) {
        testing::SessionWorld w;
        c.clear(*w.session);
        try {
            w.session->require_wired();
            ADD_FAILURE() << c.where << " was not refused";
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.where(), c.where);
            EXPECT_EQ(e.number(), 990) << c.where;
        }
    }
}

}  // namespace
}  // namespace korvale::shell
