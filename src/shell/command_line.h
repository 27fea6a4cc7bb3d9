// The command line and the run modes: how the run was started (by hand, by
// the Visual Basic IDE as a tool or add-in, or as a batch) and which project it
// works on, with the file-open dialog when the command line names none.
//
// The command line text (VB's Command$) is the program's arguments joined by
// blanks; an argument holding a blank is put in double quotes.  Its first six
// characters, in lower case, choose the mode: "/make ", "/tool ", "/tovb ",
// "/adin "; an optional "/omitinf " may follow; the rest, trimmed, is the
// project path, one double quote removed at each end when it has both.
#pragma once

#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/message_log.h"
#include "platform/open_dialog.h"
#include "runtime/shell_hooks.h"
#include "shell/ini_file.h"
#include "vb/variant.h"

namespace korvale::shell {

using vb::Boolean;
using vb::Integer;

enum class RunSwitch { None, Make, Tool, Tovb, Adin };

struct ParsedCommandLine {
    RunSwitch sw = RunSwitch::None;
    bool omit_inf = false;  // "/omitinf " followed the switch
    std::string path;       // project path after the switch, quotes removed ("" none)
};

// Command$ of an argument vector (the program name excluded).
std::string CommandLineText(const std::vector<std::string>& args);

// The switch, /omitinf and the project path of a command line.  A command line
// that is a switch word alone ("/make", as the arguments give it) counts as
// that switch with nothing after it.
ParsedCommandLine ParseCommandLine(const std::string& command);
// Whether the command line asks for the batch run (/make).
bool IsBatchRun(const std::vector<std::string>& args);
// Whether a window can be opened: a display named by DISPLAY or WAYLAND_DISPLAY.
bool DisplayAvailable();
// Whether a run with these arguments opens the window: a run for a person
// (not /make) where there is a display.
bool OpensWindow(const std::vector<std::string>& args);

// The run-mode values that the shell keeps besides ShellValues.
struct CommandLineState {
    std::string command;       // Command$
    Boolean G_AddIn = false;   // started as an add-in
    // The folder the open dialog starts in (VB's current folder: the folder of
    // the last project, or the folder the command line names).
    std::string current_dir;
    // The open dialog's file name: preset with the project of the last run,
    // then the file last chosen (the dialog keeps it between showings).
    std::string dialog_file_name;
};

// What the program's arguments ask for before any run starts: a run, the
// usage text (--help, -h, /?), or nothing the program knows: a first
// argument that looks like a switch ("-x", or "/" and letters naming no
// existing file or folder) but is none of /make, /tool, /tovb and /adin.
enum class ArgumentsRequest { Run, Help, UnknownSwitch };
ArgumentsRequest ClassifyArguments(const std::vector<std::string>& args);

// The command line's forms, for --help and an unknown switch.
std::string UsageText();

// Sets G_Batch, G_ToolMode, G_ToolRun, G_TovbRun, G_AddIn and G_OmitInf from a
// parsed command line: the run's mode is decided here once, and read from
// these values everywhere else.
void ApplyRunMode(const ParsedCommandLine& parsed, runtime::ShellValues& shell, CommandLineState& state);

struct CmdLineEnv {
    runtime::ShellValues& shell;       // G_Batch, G_ToolMode, G_OmitInf, QN_Title
    CommandLineState& state;
    IniState& ini;
    analysis::MessageLog& messages;    // the abort line, and the message of /make without a project
    runtime::ShellHooks& hooks;        // SessionFinish
    platform::OpenDialog& dialog;
    const std::string& G_ProjPath;     // "" until the first project was read
    const std::string& program_folder;
    // Hides the project-selection controls (CM_SelectCm, Bar33, MN_SelectCm).
    std::function<void()> hide_project_selection;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, CmdLineEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("hide_project_selection", env.hide_project_selection);
}

// The open dialog's texts.
std::string OpenDialogTitle(const std::string& QN_Title);
inline constexpr const char* kProjectFilter = "ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|";
inline constexpr const char* kProjectExt = "VBP";

// The project to open.  first = 0 evaluates the command line (setting the run
// flags), first = -1 goes straight to the open dialog.  Returns the full path,
// or "" when the dialog was cancelled while a project is open.  Cancelling
// before any project was read ends the run (abort line, SessionFinish, then
// vb::ProgramEnd); so does "/make" without a project path, with a message.
std::string CmdLinePrjGet(CmdLineEnv& env, Integer first);

}  // namespace korvale::shell
