// Relation checks of a framework screen: rules that span several items (a
// right-aligned item cannot be fixed-format, the data rows must hold the
// detail rows).  A relation-check function runs its rule for the current body
// row and keeps, for every item involved, its set of failing relations
// (RelCheckStatus, one marker character Chr(n) per relation n) and the shift
// of its status between accepted (6, 7, 8) and relation error (3, 4, 5).  An
// item leaves its relation-error state only when every relation that marked
// it holds again.
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

// Runs relation check n of the screen (QN_RelCheck_<FormBase>_<Name>).  The
// Integer 0 when the screen is not operable (nothing else happens); otherwise
// the rule's result.  Pm_ErrorC grows by 1 when the relation fails.
Variant QN_RelCheck(ScreenContext& sc, Integer n, Integer& Pm_ErrorC);

}  // namespace korvale::runtime
