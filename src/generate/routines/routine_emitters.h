// The emitters of the per-screen library's item, command, detail-row and
// keyboard routines.  The library module's call list calls each once per form
// at its alphabetical place; each prints its routine (or one per item, or
// nothing) to the current output and decides itself whether it is written.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

// Item checks: QN_Check_<FormBase>_<Short> for every data item with a control
// (not a label, pre-check code not "X"), and QN_CheckSub2_<FormBase>, always.
void XGenQnCheck(GenContext& ctx);
void XGenQnCheckSub2(GenContext& ctx);

}  // namespace korvale::generate::routines
