// Everything the analysis of a project and its current form leaves for the
// rest of the program: the project and form paths, the control table, the item
// and function-key tables, the per-form settings, the routine catalogue, the
// derivation lists, the result code and the serious-error mark, the folders
// from the INI file, and the counts and first indexes of the four parts.  One
// Session owns one AnalysisState; the analysis driver fills it, the loader and
// the writer of the summary table and the generators read it.
//
// The item counts per part (G_HdN .. G_TlN, G_ItemTotalN) are those of the item
// table after the merge with the summary file (virtual items included); the
// driver and the loader keep the copies in FormState equal to them.
#pragma once

#include <optional>
#include <string>

#include "analysis/control_table.h"
#include "analysis/derived_relations.h"
#include "analysis/form_reader.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/project_reader.h"
#include "analysis/routine_catalogue.h"
#include "analysis/run_error.h"
#include "vb/variant.h"

namespace korvale::analysis {

// First control index (Tx) and first item-cell index (Px) of each part, and
// the totals, each also as decimal text for the generators.  Control indexes
// count the controls on the screen (shown rows only), item indexes the item
// cells (all data rows).  Held as 32-bit values so that a large row count in a
// summary file cannot overflow them.
struct PartCounts {
    vb::Long G_HdTx = 0, G_BdTx = 0, G_EdTx = 0, G_TlTx = 0, G_TxC = 0;
    vb::Long G_HdPx = 0, G_BdPx = 0, G_EdPx = 0, G_TlPx = 0, G_PxC = 0;

    std::string G_HdTxStr = "0", G_BdTxStr = "0", G_EdTxStr = "0", G_TlTxStr = "0", G_TxCStr = "0";
    std::string G_HdPxStr = "0", G_BdPxStr = "0", G_EdPxStr = "0", G_TlPxStr = "0", G_PxCStr = "0";

    // Controls and items per part and the data rows (row counts held as the
    // value minus 1, as in the per-form settings), as decimal text.
    std::string G_HdCStr = "0", G_BdCStr = "0", G_EdCStr = "0", G_TlCStr = "0";
    std::string G_HdNStr = "0", G_BdNStr = "0", G_EdNStr = "0", G_TlNStr = "0";
    std::string G_BodyRowsStr = "-1", G_EBodyRowsStr = "-1";
};

// Folders from the INI file: the key's value upper-cased, ending in a
// backslash; a lone backslash means the key is not set.
struct IniFolders {
    std::string G_ModPath = "\\";
    std::string G_MdlPath = "\\";
    std::string G_SmrPath = "\\";
    std::string G_DocPath = "\\";
    std::string G_DocVbpPath = "\\";
    std::string G_SkltnPath = "\\";
    bool operator==(const IniFolders&) const = default;
};

struct AnalysisState {
    ProjectState project;           // G_ProjPath .. G_FormDir, module list, title
    FormState form;                 // form names, control counts per part, tab list
    ControlTable controls;
    RunError err;                   // G_RunErr, G_RunErrText
    ItemTable items;
    FuncKeyTable keys;
    FormSettings settings;
    RoutineCatalogue catalogue;
    AliasTable aliases;             // the REM EQU aliases of the module scanned last
    DerivationLists derivations;    // derivation and furigana pairs, relation checks

    // The message state (G_MsgMode, G_MinMsgLevel); the session's MessageLog
    // refers to it.
    MessageState messages;

    // Run-wide: false at start and never cleared during the run.
    bool G_SeriousErr = false;

    IniFolders folders;
    // The summary file and the path base of the generated companion modules
    // (host paths, folders resolved without regard to case; the file name is
    // the form's own).
    std::string G_SmrFile;
    std::string G_ModBase;
    // G_ModBase as the project file writes the form's path (".\TOKUI" for a
    // form it names ".\TOKUI.FRM"): the form's module lines are written so.
    std::string mod_base_as_written;

    // The summary table exists without a read summary file (a new table, or a
    // file that did not match the form): the next Generate re-analyses.
    bool G_SmrMissing = false;
    // The summary table was changed on the screen.
    bool G_SmrChanged = false;
    // The summary file's bytes as the table was last read from it or saved
    // to it (nothing: there was none), so that a save at the window can see
    // that another program changed the file meanwhile.
    std::optional<std::string> smr_as_read;

    // The main screen's Operable as the analysis found it when it started: the
    // analysis, the form selection dialog and the form generator give it back.
    bool saved_operable = false;

    PartCounts counts;
};

}  // namespace korvale::analysis
