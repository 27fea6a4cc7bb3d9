// How a developer takes over a standard command: a high-level event routine
// for the event GetEvent of the command word.  Every emitter of a command
// (menu entries, command buttons, function keys, the execute and key-down
// routines) opens its standard processing with the gate of that routine, so
// the processing runs only when the routine answers True.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

// The gate of the control's command (control is "CM_<Word>", "MN_<Word>", or
// "XX_<Word>" without a control): when the developer wrote the routine
// "<Word>;GetEvent:", writes indent blanks, "If ", the routine and its
// arguments, " Then" (through the long-line writer), tells the developer
// where such processing normally belongs (style 64) and answers True: the
// caller closes the If.  False, and nothing written, when there is none.
bool GenGetEvent(GenContext& ctx, const std::string& control, int indent);

// The warning that a detail-row command was asked for (subject names the
// button, menu entry or summary-table entry) on a form without body items.
void NoBodyWarn(GenContext& ctx, const std::string& subject);

}  // namespace korvale::generate::routines
