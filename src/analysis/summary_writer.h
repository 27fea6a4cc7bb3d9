// SmrWrite: saves the form's summary table at Generate, before any generator
// runs, into two files in Shift-JIS with CR LF:
//   - the summary file G_SmrFile: the per-form settings, one item line per
//     loaded row, one line per assigned function key;
//   - the item-table module G_ModBase & ".PSI" (module <FormBase>0002): the
//     routine QN_PSIR_<FormBase> filling QN_PSI$ with one item-definition line
//     per item (one per button of an option-button group).  It is left
//     read-only.
// Each file is replaced through a work file beside it: the old file is
// replaced only once the whole new text is on disk, and stays whole when
// anything fails.  A file that cannot be written is reported (style 48) and
// marks the run's output failed: the form is kept as it was, the forms after
// it are generated.
//
// An empty cell is written "-" wherever a line needs a token, so that the
// later tokens keep their places; reading the file back (summary_load.h)
// gives the same table.  Inside the module's string literals a double quote
// is doubled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "runtime/screen_record.h"
#include "vb/file_store.h"

namespace korvale::analysis {

struct SummaryWrite {
    AnalysisState& a;                     // settings, function keys, control table, tab list, paths
    const runtime::ScreenQNVB& screen;    // the summary rows (0 .. LastDe - 1) and head cells
    MessageLog& messages;
    // The texts shown in the main screen's HD_Project box and HD_AppTypeN
    // list; empty: the cells' values.
    std::function<std::string()> project_text;
    std::function<std::string()> app_type_text;
};

// The lines of the summary file and of the item-table module.
std::vector<std::string> SmrFileLines(const SummaryWrite& w);
std::vector<std::string> PsiModuleLines(const SummaryWrite& w);

// Writes both files (the summary file first, closed before the module is
// opened); false when either could not be written.
bool SmrWrite(SummaryWrite& w);

// True when the summary file on disk is no longer what the table was read
// from or last saved to: another program wrote it (or made or removed it)
// meanwhile.  A file that cannot be read now counts as unchanged.
bool SmrChangedOnDisk(const AnalysisState& a, vb::FileStore& files);

// A text as the body of a VB string literal: each double quote doubled.
std::string VbQuoted(const std::string& text);

}  // namespace korvale::analysis
