// Item attributes inferred from a display example that the developer typed
// into a data control (its Text, or a label's Caption), so that a new summary
// table starts from sensible values: input character class, kind, format mask,
// alignment and auto-enter.
#pragma once

#include <string>
#include <string_view>

#include "analysis/control_table.h"
#include "vb/variant.h"

namespace korvale::analysis {

// Sets ObjExClass, ObjKind, ObjExFormat, ObjAlignR and ObjAutoEnt of rec from
// the example ex of display width (or, for a text from the binary property
// file, character count) w.
void DisplayExampleInfer(std::string_view ex, vb::Integer w, CtrlRec& rec);

// Numeric format mask with one position per character of the example
// ("1,234" gives "#,##0"); empty when the example is not a number.
std::string NumFormatInfer(std::string_view example);

// True when the characters at positions p1 and p2 (from 1) are equal and every
// other character is a digit 0-9.
bool DigitPatternChk(std::string_view text, int p1, int p2);

}  // namespace korvale::analysis
