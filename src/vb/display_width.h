// Display width of text: the number of code page 932 bytes, so ASCII and half-width
// katakana take one position and every other character two.
//
// LeftWid, MidWid and RightWid cut by display positions as VB's LeftB, MidB and RightB
// cut the Shift-JIS bytes of the text.  Where a cut falls inside a double-byte character
// that character is dropped whole: a result holds only the characters all of whose
// positions lie in the range asked for, so it may be one position narrower than asked
// and is never a broken byte sequence.  A character that code page 932 cannot hold
// counts 2 and is kept as it is.
#pragma once

#include <string>
#include <string_view>

#include "vb/variant.h"

namespace korvale::vb {

// Display width of the text ("漢字A" is 5).
Long LenWid(std::string_view text);

// The first n display positions.  n < 0 raises VB error 5.
std::string LeftWid(std::string_view text, Long n);

// The last n display positions.  n < 0 raises VB error 5.
std::string RightWid(std::string_view text, Long n);

// The positions from start (1-based) to the end, or length positions from start.
// start < 1 or length < 0 raises VB error 5; a start beyond the end gives "".
std::string MidWid(std::string_view text, Long start);
std::string MidWid(std::string_view text, Long start, Long length);

}  // namespace korvale::vb
