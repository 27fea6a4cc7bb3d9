// Comparisons of names without regard to case, as UCase copies would compare
// them, but without making the copies (a run compares millions of names).
#pragma once

#include <string_view>

namespace korvale::vb {

// UCase(a) == UCase(b).
bool SameUpper(std::string_view a, std::string_view b);
// UCase(a) compared with UCase(b) byte by byte: less than, equal to or greater than zero.
int CompareUpper(std::string_view a, std::string_view b);
// UCase(text) begins with prefix (given as it is, usually in upper case).
bool StartsUpper(std::string_view text, std::string_view prefix);

}  // namespace korvale::vb
