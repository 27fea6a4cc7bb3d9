// The documentation file of a form: a fixed-width plain-text description of
// its summary table, the project's modules, the developer's high-level event
// routines and the form's controls, each as a ruled table (doc_report.h).
// The generation of a form writes it first, when the first character of the
// form's G_CheckOpt is "1", and goes on whatever became of it.
#pragma once

#include <string>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "tools/doc/doc_report.h"

namespace korvale::tools {

// What the reports read: the analysis of the current form (paths, settings,
// item table, routine catalogue, module list, control table), the shell's
// values (G_Spec, G_ProductName, G_CrLf) and the summary rows in the main
// screen's cells (PP.LastDe rows in use).
struct DocEnv {
    const analysis::AnalysisState& a;
    const runtime::ShellValues& shell;
    const runtime::ScreenQNVB& qnvb;
    analysis::MessageLog& messages;
};

// The host path of the form's documentation file: beside the form module
// when G_DocPath is not set ("\"), else in that folder; named after the form
// module with the extension ".DOC".
std::string DocFilePath(const analysis::AnalysisState& a);

// Builds the reports of the edition (pqm: the summary with flags, the module
// list and the module-first routine tables; others: the summary, the module
// list, the item-part routine list, the four routine tables and the object
// list) and replaces the documentation file with them.  A file that cannot
// be written is reported (style 48), left as it was, and marks the run
// (messages.state.output_failed).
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
