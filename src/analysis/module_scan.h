// The scan of the project's code modules: the version header of the framework
// library modules, and in every other module the REM EQU aliases, the message
// library's version and the procedure headers, of which the high-level event
// routines go into the routine catalogue.
//
// A module is read by logical lines: a physical line ending in " _" is joined
// with the next one.  Until the header is passed, Attribute VB_Name lines are
// skipped; the first other line must be Option Explicit.
#pragma once

#include <string>

#include "analysis/control_table.h"
#include "analysis/form_reader.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/project_reader.h"
#include "analysis/routine_catalogue.h"
#include "analysis/run_error.h"
#include "analysis/summary_reader.h"
#include "runtime/shell_hooks.h"

namespace korvale::analysis {

// Result codes of a module scan.
inline constexpr vb::Integer kErrModuleOpen = 16685;      // the module cannot be read
inline constexpr vb::Integer kErrModuleExplicit = 16686;  // no Option Explicit after the Attribute lines

// Everything the scan reads and fills.
struct ModuleScan {
    MessageLog& messages;          // shell: G_Version, G_ProductName, G_CrLf, QN_Title; state: G_MsgMode
    runtime::ShellHooks& hooks;    // SessionFinish, HelpMsgShow, RoutineAppend, RoutineDelete
    ReaderScreen& screen;          // banner and message line of the main screen
    ProjectState& project;         // G_ProjPath, G_FormFile; G_VbpRef3 and G_VbpRefTxt are set here
    const FormState& form;         // G_FormBase
    const ControlTable& controls;
    ItemTable& items;              // routine flags set here
    const FuncKeyTable& keys;
    RoutineCatalogue& catalogue;
    AliasTable& aliases;           // holds the aliases of the last module read
    RunError& err;
    bool& G_SeriousErr;
};

// Checks the version header ('COMMON LIBRARY 1 V5.50) of a framework library
// module.  A wrong or missing version is a critical message, the end of the run
// and the end of the program (vb::ProgramEnd).  An unreadable module or one
// without Option Explicit leaves 16685 or 16686 in err.
void LibModuleChk(ModuleScan& s, const std::string& path, const std::string& file_name);

// Scans one code module: aliases, message library, procedure headers.  A
// module holding QN_MsgLibrary without a matching 'MESSAGE LIBRARY V line ends
// the program as LibModuleChk does.  Failures leave 16685 or 16686 in err.
void ModuleRead(ModuleScan& s, const std::string& path, const std::string& file_name);

// Registers the procedure whose header (the text after Sub or Function) is
// header, found in the module at path, or lists it among the other routines.
// catalogue.G_ProcKind, G_ProcPublic and G_ProcStatic describe the header.
void RtnRegister(ModuleScan& s, const std::string& header, const std::string& path);

// The kind of a procedure header given in upper case: "SUB", "FUNCTION" or
// "PROPERTY", the header shortened to the procedure's name and what follows;
// empty when the line is no procedure header (its modifiers may have been
// removed all the same).
std::string ProcKindGet(std::string& header);

}  // namespace korvale::analysis
