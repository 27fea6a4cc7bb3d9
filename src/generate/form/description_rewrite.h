// The rewrite of a form module's description (the VERSION line having been
// written by the driver): every line from the one after VERSION up to the END
// of the form block, read from the old module and written to the current
// output, with the item properties taken from the summary table and the
// missing standard controls added.  Lines the rewrite does not change are
// copied with their own bytes.
#pragma once

#include <string>

#include "analysis/line_reader.h"
#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// The rewrite's state, kept across the lines of one description.
struct DescState {
    vb::Integer Depth = 0;         // Begin blocks open
    vb::Integer WidthPending = 0;
    vb::Integer InFont = 0;
    vb::Integer CurTab = 0;
    vb::Integer StdCtrlState = 0;
};

// How the description ended when it cannot be generated.
enum class DescExit {
    None,          // read to the END of the form block, or to the end of the input
    Version,       // an END line that closes no block
    OptionButton,  // a head or tail option button that is not a control array
};

struct DescResult {
    DescExit exit = DescExit::None;
    std::string control;  // the option button's name for DescExit::OptionButton
};

// Reads in until the form block's END brings Depth back to 0, or to the end of
// the input; writes to ctx.out().
DescResult RewriteDescription(GenContext& ctx, analysis::LineReader& in, DescState& st);

}  // namespace korvale::generate::form
