// Character positions in UTF-8 text, as the controls count them: one unit per
// code point (a byte that does not start a valid sequence counts as one).
#pragma once

#include <string>
#include <string_view>

namespace korvale::platform::text_units {

// Number of characters of text.
int count(std::string_view text);
// Byte offset of character position pos (clamped to the end).
std::size_t offset(std::string_view text, int pos);
// The characters [pos, pos + len) of text (clamped).
std::string_view slice(std::string_view text, int pos, int len);
// UTF-8 form of a code point; "" for a value that is no character.
std::string encode(char32_t code);
// Code point of the first character (0 for an empty text); len gets its byte length.
char32_t decode(std::string_view text, std::size_t& len);

}  // namespace korvale::platform::text_units
