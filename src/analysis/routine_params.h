// Parameter analysis of a high-level event routine: each declared parameter
// says what the generated screen code passes (an item's value, its control, its
// cell record, the screen record, the form, the key code and shift state, or a
// special value).  The analysis recognises the declaration, resolves aliases,
// looks the item up in the control table and rewrites the parameter to the
// canonical name from which the generators build the argument.
#pragma once

#include <string>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"

namespace korvale::analysis {

// What the analysis reads.  Messages appear only in message mode "Msg"; faults
// that make the generated program uncompilable then set G_SeriousErr.
struct ParamAnalysis {
    MessageLog& messages;                // shell: G_Lib, G_VbVer; state: G_MsgMode
    const ControlTable& controls;
    const AliasTable& aliases;           // the aliases of the routine's module
    const RoutineCatalogue& catalogue;   // G_RtnKind, G_RtnFullName of the routine
    bool& G_SeriousErr;
};

// Rewrites the parameter text (the parameters as written, trimmed, followed by
// one ",") of the routine whose object (after alias resolution) is object.
// The result lists the rewritten parameters, each followed by ","; "," for
// none.  event may become "CheckSet" (CHECK) or "CheckCS" (CHECKC) when the
// item's own value is declared by reference.
std::string RtnParamAnalyze(ParamAnalysis& a, const std::string& text, const std::string& object, std::string& event);

}  // namespace korvale::analysis
