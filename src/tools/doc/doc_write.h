// The documentation file of a form: a fixed-width plain-text description of
// its summary table, the project's modules, the developer's high-level event
// routines and the form's controls, each as a ruled table (doc_report.h).
// It describes what the run leaves behind: the generation of a form makes it
// (DocMake) once the form's outputs have replaced the old ones, when the first
// character of the form's G_CheckOpt is "1", and it is written (DocFinish)
// when the run's project file is decided, with the project's modules as the
// project file then lists them.  A form whose outputs stay old keeps its old
// documentation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "tools/doc/doc_report.h"
#include "vb/file_store.h"

namespace korvale::tools {

// What the reports read: the analysis of the current form (paths, settings,
// item table, routine catalogue, module list, control table), the shell's
// values (G_Spec, G_ProductName, G_CrLf) and the summary rows in the main
// screen's cells (PP.LastDe rows in use); the controls of the object list are
// the form's as generated (with the standard controls the generation adds).
struct DocEnv {
    const analysis::AnalysisState& a;
    const runtime::ShellValues& shell;
    const runtime::ScreenQNVB& qnvb;
    analysis::MessageLog& messages;
    const analysis::ControlTable& controls;
};

// A form's documentation made and not yet written: every report but the
// module list, which is the second one.  A run keeps one per form until its
// end, so the reports are kept as text, each line ended by CR LF.
struct DocFile {
    std::string path;         // host path of the .DOC
    std::string G_FormFile;   // the form module's file name, for the titles
    std::string G_ProjPath;
    std::string before;       // the reports before the module list
    std::string after;        // and after it
    bool folder_from_ini = false;  // the INI file's DocPath names its folder
};

// The host path of the form's documentation file: beside the form module
// when G_DocPath is not set ("\"), else in that folder; named after the form
// module with the extension ".DOC".
std::string DocFilePath(vb::FileStore& files, const analysis::AnalysisState& a);

// Builds the reports of the edition (pqm: the summary with flags, the module
// list and the module-first routine tables; others: the summary, the module
// list, the item-part routine list, the four routine tables and the object
// list), the module list left to DocFinish.
DocFile DocMake(const DocEnv& env);
// Replaces the documentation file with the reports of doc, the module list
// made of modules (the project's members, full paths in file order).  A file
// that cannot be written is reported (style 48), left as it was, and marks
// the run (messages.state.output_failed).
void DocFinish(const DocFile& doc, const std::vector<std::string>& modules, const runtime::ShellValues& shell,
               analysis::MessageLog& messages);
// The same with the module list's table made already (DocModuleTableOf): a
// run makes it once for all its forms' files.
void DocFinish(const DocFile& doc, const DocTable& module_table, const runtime::ShellValues& shell,
               analysis::MessageLog& messages);
// Reports a documentation file that could not be written (style 48) and
// marks the run (messages.state.output_failed).
void DocWriteFailed(const std::string& path, const vb::FileError& e, const runtime::ShellValues& shell,
                    analysis::MessageLog& messages);
// Both at once, with the project's members as the analysis read them.
void DocWrite(DocEnv& env);

// The long layout (wider name columns) applies: G_LongItemN is not "0".
bool DocLongLayout(const DocEnv& env);
// Appends the table with its frame, titled for the current form and project.
void DocTableOut(const DocEnv& env, DocLines& G_DocNo, const DocTable& table);

// The reports, each appended to G_DocNo with its frame.
void DocSummary(const DocEnv& env, DocLines& G_DocNo);
void DocSummaryFlags(const DocEnv& env, DocLines& G_DocNo);
void DocItemRtnList(const DocEnv& env, DocLines& G_DocNo);
void DocModuleList(const DocEnv& env, DocLines& G_DocNo);
// The module list of the form file's documentation: one row per module, its
// folder shown without "." steps.
void DocModuleTable(const runtime::ShellValues& shell, const std::vector<std::string>& modules,
                    std::string_view G_FormFile, std::string_view G_ProjPath, DocLines& G_DocNo);
// That list's table, without its title's form and project.
DocTable DocModuleTableOf(const runtime::ShellValues& shell, const std::vector<std::string>& modules);
void DocRtnTables(const DocEnv& env, DocLines& G_DocNo);
void DocModuleRtnTables(const DocEnv& env, DocLines& G_DocNo);
void DocObjectList(const DocEnv& env, DocLines& G_DocNo);

// The documentation of a routine-catalogue entry.
struct DocRoutine {
    std::string object;       // upper case
    std::string event;        // as written
    std::string params;       // without the closing comma
    std::string module_name;  // file name of the module
    std::string folder;       // the module's folder, ending in its separator
    std::string mark;         // "1" for an overriding or qualified routine, else " "
    bool screen_part = false; // a routine of the form, or a GetEvent, RelCheck or GetDblC routine
};
DocRoutine DocRoutineOf(const std::string& entry, const std::string& G_FormBase);

}  // namespace korvale::tools
