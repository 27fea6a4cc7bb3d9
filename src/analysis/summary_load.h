// Loading of the analysed form into the main screen's summary rows: every
// item-table entry becomes one row (an option-button group one row for all its
// buttons), the controls of the form that the summary file does not name get
// provisional rows proposed from the control table, and the head cells come
// from the per-form settings.  Rows stand by part (head, body, extended body,
// tail), each part's file items first in file order, then its unnamed
// controls in screen order; virtual items come from the file alone.
//
// Also the small lookups the generators share: the pre-check code of a loaded
// item, the option-button and text-control classes, and the translation
// between data-type names (shown in BD_TypeNm) and codes (in the files).
//
// The summary file marks an empty cell with "-" (see summary_writer.h); the
// loader reads a "-" back as an empty cell in the columns that never hold "-"
// (in/out code, type, display length, auto-enter, alignment, fixed format,
// digits, format mask, selection list) and keeps the block number "-" (no
// block) as it stands.
#pragma once

#include <string>
#include <string_view>

#include "analysis/analysis_state.h"
#include "analysis/form_settings.h"
#include "analysis/message_log.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::analysis {

// Everything the loader reads and fills.
struct SummaryLoad {
    AnalysisState& a;
    runtime::QN_RSMR& rsmr;
    platform::Sound& sound;          // the store routines' beep
    runtime::ScreenQNVB& screen;     // the summary table
    MessageLog& messages;            // shell values: G_LastChkItem, G_FirstSmrLoad
    runtime::ShellHooks& hooks;      // SessionFinish
    DetailFControls& detail;         // CM_DetailF and MN_DetailF
};

// Rank of an item kind ("HD_" 1, "HV_" and "BD_" 2, "BV_" and "ED_" 3, "EV_"
// and "TL_" 4, "TV_" 5); 0 for any other kind.
vb::Integer ItemKindRank(std::string_view kind);

// Fills the summary rows and the head cells; the number of rows stored, or 0
// when they would not fit.  More than 300 rows ends the run with a critical
// message (vb::ProgramEnd).
vb::Variant QNVB_Current(SummaryLoad& l);

// Turns item-table entry i (of kind, the first three characters of its name in
// upper case) into row `rows`, and counts it.
void ObjStmtParse(SummaryLoad& l, const std::string& kind, vb::Integer& rows, vb::Integer i);

// Proposes rows for the unnamed controls of the kinds from rank up to
// target - 1; rank ends at target.  Recomputes the first item indexes.
void SmrDefaultRowsAdd(SummaryLoad& l, vb::Integer& rank, vb::Integer target, vb::Integer& rows);

// The BD_PreCheck of the first loaded row named name (prefix & "_" & short
// name, any case); "N" when that cell is empty, "" when no row has the name.
std::string ItemPreCheckGet(const runtime::ScreenQNVB& screen, std::string_view name);

// The text-like classes (given in upper case); "LABEL" only for the customer id.
bool IsTextCtrl(std::string_view control_class, bool G_SpecVarnok);

// True when the data-type name or code is exactly one of the numeric types
// ("数値", "字数値", "符数", "符字数", "numb", "chnu", "snum", "schn").
bool NumClassFun(std::string_view type);

// Data-type name to code ("数値" -> "numb"), the name trimmed; any other text
// comes back unchanged.  TypeCodeToNm the other way.
std::string TypeNmToCode(const std::string& name);
std::string TypeCodeToNm(const std::string& code);

// The shortest decimal text of a single-precision value (VB's CStr of a Single).
std::string SingleText(vb::Single value);

}  // namespace korvale::analysis
