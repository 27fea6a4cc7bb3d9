// The Session: the one object of a run that owns every subsystem's state (the
// shell's values and hook table, the screen runtime's shared data and the two
// tool screens, the analysis of the project, the run log, the platform
// services, the main screen and the dialogs) and wires them together at
// start-up: the hook table through which the runtime and the analysis reach
// the shell, the main screen's library context and the environments of the
// shell's routines.
//
// A run: run() loads the main screen (start-up), lets its start-up timer tick
// (the project opening and, in a batch run, the batch loop) and ends.  Without
// a window a run that comes to wait for a person (an interactive run once its
// form is on the screen, or a batch run that stopped early) ends there, saying
// so, and counts as aborted.  With a window, run(loop) shows the main screen
// and hands the run to the window's event loop on the machine's clock, where a
// person works the screens until the run ends.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "analysis/summary_load.h"
#include "analysis/summary_writer.h"
#include "generate/form/gen_form_file.h"
#include "platform/desktop.h"
#include "platform/services.h"
#include "runtime/message_library.h"
#include "runtime/screen_context.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/command_line.h"
#include "shell/form_generation.h"
#include "shell/form_select_dialog.h"
#include "shell/held_project_edits.h"
#include "shell/gen_execute.h"
#include "shell/help_window.h"
#include "shell/ini_file.h"
#include "shell/main_screen.h"
#include "shell/item_name_toggle.h"
#include "shell/main_menus.h"
#include "shell/main_screen_items.h"
#include "shell/row_drag.h"
#include "shell/run_files.h"
#include "shell/toolbar.h"
#include "shell/project_lock.h"
#include "shell/project_open.h"
#include "shell/routine_list_dialog.h"
#include "shell/rule_context.h"
#include "shell/screen_hooks.h"
#include "shell/session_finish.h"
#include "shell/startup_init.h"
#include "shell/startup_timer.h"
#include "shell/tool_launchers.h"
#include "shell/type_list_dialog.h"
#include "tools/doc/doc_spool.h"
#include "tools/doc/doc_write.h"
#include "tools/funckey/funcdef_screen.h"
#include "tools/menurepl/menu_replace.h"
#include "tools/settings/option_f_dialog.h"
#include "vb/clock.h"
#include "vb/held_run.h"

namespace korvale::shell {

struct SessionOptions {
    std::vector<std::string> args;   // the command line, program name excluded
    ProgramFolder program_folder;    // INI file, run log, FuncKey.TXT
    std::ostream* diagnostics;       // where the program tells what no box can
    const vb::Clock* clock = nullptr;  // the machine's clock when null
    // Virtual for tests and runs without a person; RealTime under a window.
    platform::ClockMode clock_mode = platform::ClockMode::Virtual;
};

// What works the screens while a person is at them: the window's event loop.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Runs until the run ends (the end of a run throws out of it) or nothing
    // is left for a person to do (it returns).
    virtual void run() = 0;
};

// The services of the korvale program: a /make run gets the batch services
// (boxes answered by their default button and written to the run log); any
// other run gets stand-ins that tell on diagnostics what would have needed a
// person (a box, the open dialog, the log in the text viewer) and answer as a
// person pressing Enter or Esc would, so that the run never waits.
platform::Services make_program_services(bool batch, const std::string& program_folder, std::ostream& diagnostics);

class Session;

// The main screen's parts beside its form: the environments of its load, its
// items, menus, toolbar and window close, and the state of a row drag.
struct MainScreenParts {
    // Built from the parts of s declared before its MainScreenParts.
    explicit MainScreenParts(Session& s);
    MainScreenParts(const MainScreenParts&) = delete;
    MainScreenParts& operator=(const MainScreenParts&) = delete;

    MainWindowClose window_close;
    MainItemsEnv items_env;
    MainMenusEnv menus_env;
    ToolbarEnv toolbar_env;
    RowDragState drag_state;
    RowDragEnv drag_env;
    MainScreenEnv main_env;
};

// What a generation run works with: the summary file's writer, the
// generation driver's environment and the form generator's.
struct GenerationRun {
    // Built from the parts of s declared before its GenerationRun.
    explicit GenerationRun(Session& s);
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    analysis::SummaryWrite summary_write;
    GenExecuteEnv gen_env;
    generate::form::GenFormEnv gen_form_env;
    FormGenerationEnv form_generation;
};

// The tool screens the main screen opens (the function-key screen, the
// screen-settings dialog, the menu replacement) and what opens them.
struct ToolScreens {
    // Built from the parts of s declared before its ToolScreens.
    explicit ToolScreens(Session& s);
    ToolScreens(const ToolScreens&) = delete;
    ToolScreens& operator=(const ToolScreens&) = delete;

    tools::FuncDefScreen funcdef_screen;
    tools::OptionFDialog option_f;
    ToolLaunchEnv tool_launch;
    tools::MenuReplState menu_repl_state;
    tools::MenuReplEnv menu_repl_env;
    MenuReplRunEnv menu_repl_run;
};

class Session {
public:
    // The Windows and system folders of a HostWindows service that answers
    // none become the program folder.
    Session(SessionOptions options, platform::Services services);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // The program's session for a command line: batch services for /make.
    static std::unique_ptr<Session> for_program(std::vector<std::string> args, ProgramFolder folder,
                                                std::ostream& diagnostics);
    // The program's session under a window: the window's services (boxes,
    // dialogs, clipboard, viewer, sound) in place of the stand-ins, the real
    // clock, and modal forms worked by the window (it sets modal_driver).
    static std::unique_ptr<Session> for_window(std::vector<std::string> args, ProgramFolder folder,
                                               std::ostream& diagnostics, platform::Services services);

    // Loads the main screen and lets the start-up timer's first tick run.
    // Returns when the screen waits for a person; the end of the run throws
    // vb::ProgramEnd (and an internal error vb::SystemError).
    void start();

    // start(), then the end of a run that would wait for a person: told on
    // diagnostics, the abort line, SessionFinish; returns the exit status.
    int run();

    // The run with a person at a window: the main screen shown and loop run on
    // the machine's clock (its timers tick the start-up).  The end of the run
    // throws out of it as from start(); a loop that returns ends the run as
    // one that nobody can go on with: the abort line, SessionFinish, the
    // exit status of an aborted run.
    int run(EventLoop& loop);

    // Stops the program with an internal error naming the first hook of a
    // table or environment the session left empty (the constructor runs it
    // once every table is wired).
    void require_wired() const;

    // Closes the run log (main, after the run ended).
    void close_log() { analysis::LogClose(log); }
    // Replaces the files the run still holds back (main, when the run ended
    // without its own end); false when one could not be.
    bool commit_held_files() { return CommitHeldFiles(run_end); }
    // Makes the renames of the files the run replaced durable (main, at the
    // very end): "" or "<folder>: <reason>".
    std::string sync_replaced_folders();

    // ---- Platform ----------------------------------------------------------------
    SessionOptions options;
    // A batch run's replacements, held back to its end.
    vb::HeldRun held_files;
    // The disk, for a run at a window: each replacement made at once.
    vb::DiskFiles disk_files;
    // The one of the two the run uses.
    RunFiles files{disk_files};
    std::unique_ptr<vb::Clock> own_clock;
    const vb::Clock& clock;
    platform::Services services;
    platform::Desktop desktop;

    // ---- Runtime -------------------------------------------------------------------
    runtime::ShellValues shell;
    runtime::ShellHooks hooks;
    runtime::QN_RSMR rsmr;
    runtime::ScreenQNVB qnvb;
    runtime::ScreenFuncDef funcdef;

    // ---- Analysis and the run log ------------------------------------------------
    analysis::AnalysisState a;
    analysis::RunLog log;
    analysis::MessageLog messages;

    // ---- Shell state ---------------------------------------------------------------
    IniState ini;
    StartupState startup;
    CommandLineState command_line;
    ProjectOpenState open;
    InstanceLock instance;
    // Held from the opening of a project to the run's end.
    ProjectLock project_lock;
    HelpWindowState help_state;
    FormSelectState form_select_state;
    RoutineListState routine_list_state;
    AnalysisDriver analysis_driver;
    // The documentation of the forms generated so far, written as the run ends.
    // Each with the held group of its form's files (none in a run for a
    // person).
    struct PendingDoc {
        std::size_t group;
        tools::DocSpool::Held doc;
    };
    std::vector<PendingDoc> docs_pending;
    // Where their reports wait.
    tools::DocSpool doc_spool;
    // A batch run's edits of the project file by the forms generated so far.
    HeldProjectEdits project_edits{a.project};

    // ---- Screens, windows and their environments ------------------------------------
    runtime::MessageLibrary message_library;
    MainScreen main_screen;
    HelpWindow help;
    RunEnd run_end;
    FormSelectDialog form_select;
    RoutineListDialog routine_list;
    runtime::ScreenContext qnvb_context;
    RuleContext rules;
    TypeListDialog type_list;
    analysis::DetailFControls detail;
    analysis::AnalysisScreen analysis_screen;
    analysis::AnalysisDriverEnv driver_env;
    analysis::SummaryLoad summary_load;
    GenerationRun generation;
    ScreenHooksEnv screen_hooks_env;
    MainScreenParts main_parts;
    ToolScreens tool_screens;

    StartUpEnv startup_env;
    CmdLineEnv cmdline_env;
    ProjectOpenEnv open_env;
    StartupTimerEnv timer_env;

private:
    void wire();
    // Generates the form on the screen (GenerateForm) and keeps what it
    // wrote: in a batch run its files are one held group, replaced with the
    // others at the run's end, or dropped whole when the form was kept as it
    // was (its project lines and documentation with them).
    void generate_form(bool summary_only);
    // Writes docs_pending but those of the forms whose group failed, with the
    // project's modules as its file lists them now.
    void write_documentation(const std::vector<std::size_t>& failed_groups);
    // The run ends without its own end: told, logged as aborted, finished.
    int end_unfinished(const char* why);
};

}  // namespace korvale::shell
