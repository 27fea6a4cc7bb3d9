// The analysis driver: the two stages that the shell runs for one form.
//
// PrjFormExtract opens the project (or takes the next selected form of the open
// one), lets the developer choose the forms, sets the folders and file paths of
// the form's companion files and parses the form module into the control
// table.  PrjAnalyze reads and merges the form's summary file (or offers to
// create it), scans the project's code modules for high-level event routines,
// builds the derivation pairs and relation checks, checks the item names and
// computes the counts and first indexes of the four parts.
//
// Both keep the main screen busy while they run (Operable off, hourglass) and
// report progress in the run log, the message line and the help window.  A
// failure is reported in a box (the run log in a batch run); a run that cannot
// go on ends with the abort line, SessionFinish and vb::ProgramEnd.  A batch
// run never waits: where an interactive run would ask for another project, a
// batch run ends, and the question about a missing summary file is answered
// OK and logged.  A selected form that a batch run cannot read is passed over
// (the message names it): the run goes on with its other forms and ends with
// the serious-error status.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "analysis/summary_reader.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/clock.h"
#include "vb/variant.h"
#include "vb/file_store.h"

namespace korvale::analysis {

// What the driver shows on the main screen; the shell fills these.
struct AnalysisScreen {
    ReaderScreen reader;  // banner visibility and the message line (QN_StatusOut)
    std::function<void()> QN_StatusClear;
    // Hourglass (true) or the default mouse pointer (false).
    std::function<void(bool hourglass)> MousePointer;
    // The project label: caption shown and brought to the front.
    std::function<void(const std::string& caption)> ProjectLabel;
    // Lets pending window events run.
    std::function<void()> DoEvents;
    // Empties the form-selection list (before a further project is read).
    std::function<void()> FormSlctClear;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, AnalysisScreen>
void ForEachHook(Env& env, Visit&& visit) {
    ForEachHook(env.reader, visit);
    visit("QN_StatusClear", env.QN_StatusClear);
    visit("MousePointer", env.MousePointer);
    visit("ProjectLabel", env.ProjectLabel);
    visit("DoEvents", env.DoEvents);
    visit("FormSlctClear", env.FormSlctClear);
}

// Everything the driver reads and fills.
struct AnalysisDriverEnv {
    AnalysisState& a;
    MessageLog& messages;          // shell values: G_Spec, G_Batch, G_ToolMode, G_TovbRun, QN_Title, G_ProductName, G_VbVer
    runtime::ShellHooks& hooks;    // CmdLinePrjGet, FormSlct*, OtrListSub, HelpMsgShow, SessionFinish, IniGet, IniPut, SetLamp
    runtime::QN_PP& pp;            // PP_QNVB: its Operable flag
    AnalysisScreen& screen;
    DetailFControls& detail;       // CM_DetailF and MN_DetailF
    const vb::Clock& clock;        // date and time of the log banners
    vb::Integer& G_NextFormIdx;    // position in the form-selection list (the shell advances it)
    vb::Integer& G_FormsDone;      // forms generated in this run
    const std::string& command;    // the command line (Command$)
    const std::string& program_folder;  // folder of the INI file
};

// mode "0": a new project at path; "1": the next selected form of the open
// project; "2": the current form module read again.
void PrjFormExtract(AnalysisDriverEnv& env, const std::string& mode, const std::string& path);

// msg_mode "Msg" (ordinary analysis) or "MsgLess" (quiet re-analysis after the
// summary table was changed).  Leaves G_RunErr 16384 when item names clash or
// a derivation target names no item, else 0.
void PrjAnalyze(AnalysisDriverEnv& env, const std::string& msg_mode);

// Result code of duplicate item names.
inline constexpr vb::Integer kErrDuplicateItems = 16384;
// Codes of the form start.
inline constexpr vb::Integer kErrNoSelectedForm = 16387;
inline constexpr vb::Integer kErrFormExtension = 16388;

// The counts and first indexes of the four parts from the control counts of
// the form, the item counts of the item table and the row counts of the
// settings, with their texts.
void PartCountsCompute(AnalysisState& a);
// The first item index of each part and the item-cell count again (after
// provisional rows were added), with the texts.
void PartPxCompute(AnalysisState& a);
// Renews every decimal text of the counts from the values.
void PartCountTextsRenew(AnalysisState& a);
// Keeps the copies of the item counts in FormState equal to the item table's.
void ItemCountsSync(AnalysisState& a);

// The log banner's date and time: "yyyy年mm月dd日" followed by "hh:mm".
std::string LogDateTime(const vb::Clock& clock);

// A folder from an INI value: upper-cased, a backslash appended when it does
// not end in one (so an empty value gives a lone backslash, "not set").
std::string IniFolder(const std::string& value);
// A companion file of the form: the form's path without extension plus ext,
// or, when folder is set, the folder plus that file name.  The result is a
// host path whose folders are resolved without regard to case.
std::string CompanionPath(vb::FileStore& files, const std::string& folder, const std::string& form_path_no_ext, const std::string& ext);

}  // namespace korvale::analysis
