// The properties of an item control that come from the item's attributes: the
// Alignment line's value, the input character class (from which the ImeMode
// follows) and the format mask written as EditPattern.  name is the control's
// full name with its three-character prefix; names are compared without regard
// to case.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate {

// The value of the Alignment property line from the item's alignment attribute
// (the seventh token of its attribute text): "0  '左揃え" for "-", "0" or "L",
// "1  '右揃え" for "1" or "R", "2  '中央揃え" for "C", "M" or "Q", "3" for
// "N", "" for anything else.  An item the item table does not hold is internal
// error "AlignmentValue$ に" 800.
std::string AlignmentValue(const GenContext& ctx, const std::string& name);

// The character class of the first summary row whose short name is the name
// less its prefix; "" when no row has it (or the cell is empty).
std::string ChrClassValue(const GenContext& ctx, const std::string& name);

// The format mask of that row; "" when none or empty.
std::string EditPatternValue(const GenContext& ctx, const std::string& name);

}  // namespace korvale::generate
