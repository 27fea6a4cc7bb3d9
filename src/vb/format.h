// VB's Format function in the Japanese locale.
//
// Masks for numbers: digit placeholders 0 and #, "," grouping (or, just before
// the point or at the end of the digits, division by 1,000), "." decimal point,
// "%", "E+"/"E-" exponents, up to three ";"-separated sections (positive;
// negative; zero; an empty section takes the positive one's format).  Numbers
// round half away from zero; Currency is formatted from its exact scaled value.
// Masks for dates: yyyy yy y mm m dd d hh h nn n ss s (m/mm right after an hour
// is the minute), the Japanese era g (letter "H"), gg ("平"), ggg ("平成"), the era
// year e and ee (two digits); "/" and ":" stand as they are.  Before the first
// era (明治) g is empty and e is the Western year.
// Masks for texts: @ (a character or a blank), & (a character or nothing),
// < lower case, > upper case, ! fill from the left; a second section for "".
// Every mask: "quoted text" and \x stand literally; other characters that are
// not placeholders stand as they are.
//
// The mask decides how a value is read: a numeric text is formatted as a
// number under a number mask, a date text as a date under a date mask; a value
// that cannot be read so is returned as its own text.  An empty mask gives the
// value's text as CStr does.  Null and Empty give "".
#pragma once

#include <string>
#include <string_view>

#include "vb/variant.h"

namespace korvale::vb {

std::string Format(const Variant& value, std::string_view mask = {});
std::string Format(double value, std::string_view mask = {});
std::string Format(Currency value, std::string_view mask = {});
std::string Format(Date value, std::string_view mask = {});
// A C++ bool would be formatted as 1; pass Variant(b) to get VB's True (-1).
std::string Format(bool value, std::string_view mask = {}) = delete;

}  // namespace korvale::vb
