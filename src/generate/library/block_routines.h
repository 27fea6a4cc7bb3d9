// The lines that show or hide an item's label together with the item, which
// the per-item database routines and the initial-value routine of the screen
// library write (the label follows the item's visibility).
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate {

// The kinds of visibility source.
inline constexpr vb::Integer kLabelFromStatusCode = 4;   // the database status code (DBItem_C$ "5": hidden)
inline constexpr vb::Integer kLabelFromInitialBit = 5;   // the initial visibility bit of the item's cell

// Prints, for every element of the label control name ("LB_" + short name,
// any case), the line that sets its visibility; De is the item's summary row,
// whose part column says the part.  Nothing for a label the form does not
// have, for virtual parts, for kinds 2 and 3 of a body or extended-body item,
// and for a body or extended-body item when Aux8 is "1".  A kind the part does
// not take is internal error "BlockNoChangedSub に" (901-903, 911, 921, 931-933).
void BlockNoChangedSub(GenContext& ctx, const std::string& name, vb::Integer De, vb::Integer kind);

}  // namespace korvale::generate
