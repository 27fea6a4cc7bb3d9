// The derivation block and the relation-check calls that the routines reacting
// to a new value of an item write for it (the screen library's derivation
// order services).
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// Mode "C" (check routine, value accepted), "R" (check routine, relation
// checks only), "W" (per-item initial-value routines), "T" (set-check
// routine).  True when at least one relation-check call was written.
vb::Boolean GenRelCheckCall(GenContext& ctx, const std::string& item, const std::string& mode);

}  // namespace korvale::generate::routines
