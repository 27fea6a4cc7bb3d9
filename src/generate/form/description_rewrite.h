// The rewrite of a form module's description (the VERSION line having been
// written by the driver): every line from the one after VERSION up to the END
// of the form block, read from the old module and written to the current
// output, with the item properties taken from the summary table and the
// missing standard controls added.  Lines the rewrite does not change are
// copied with their own bytes.
#pragma once

#include <string>
#include <vector>

#include "analysis/line_reader.h"
#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// A property the rewrite manages in the block opened last: insert (the line
// must be written before the first line that sorts after it, or at the block's
// End) and drop (an existing line of it is removed).
struct PropFlag {
    bool insert = false;
    bool drop = false;
};

// The rewrite's state, kept across the lines of one description.
struct DescState {
    vb::Integer Depth = 0;         // Begin blocks open; the form block is 1
    vb::Integer StdCtrlState = 0;  // 0 none written, 1 form-level ones written, 2 scroll bars placed
    bool InFont = false;           // inside a BeginProperty Font block
    vb::Integer InOtherProperty = 0;  // depth inside other BeginProperty blocks
    bool WidthPending = false;     // the block opened last has shown no Width line yet
    vb::Integer CurTab = 0;        // the tab shown by the SSTab (its Tab line)

    // Per depth: the name of the open block and its first Width value.
    std::vector<std::string> NameStack;
    std::vector<vb::Single> WidthStack;

    // The block opened last: its name as written, class and prefix upper case.
    std::string name;
    std::string cls;
    std::string prefix;

    PropFlag Alignment, EditPattern, FontName, FontSize, Height, ImeMode, BodyIndex, KeyPreview, MaxLength, TabStop;
    bool IndexCheck = false;   // head or tail control: its Index line is still to be seen
    bool FontNameDone = false; // the font block has its name line
    bool FontSizeDone = false; // the font block has its size line

    // Depth of a block being left out whole (the VARNOK pop-up menu); 0 when none.
    vb::Integer SkipFrom = 0;
    // Body control arrays refused already (upper-case names).
    std::vector<std::string> RefusedArrays;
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

// The MaxLength of a data-item control: the display length of its summary row
// plus 4 ("0" stays "0").  Internal error 840 when no row has its short name.
std::string MaxLengthValue(const GenContext& ctx, const std::string& name);

}  // namespace korvale::generate::form
