// Visual Basic's string functions over UTF-8 text, counting characters as VB does:
// one code point is one character (every code page 932 character is one UTF-16
// unit in VB).  Positions are 1-based as in VB.  Invalid arguments (a negative
// length, a start below 1) raise VbError 5 as VB does.
//
// Asc and Chr depend on the code page and live with the code page 932 conversion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::vb {

// ---- UTF-8 code points ----------------------------------------------------------
// Decodes the code point at byte offset pos and moves pos past it.  A byte that
// does not start a well-formed sequence counts as one character of its own value,
// so that counting never skips or loses bytes.
char32_t next_code_point(std::string_view s, std::size_t& pos);
// True for the value next_code_point gives for such a byte (U+DC80..U+DCFF, lone
// low surrogates, which well-formed UTF-8 never holds).
bool is_raw_byte(char32_t cp);
// Writes cp as UTF-8; a raw-byte value from next_code_point goes back as its byte.
void append_code_point(std::string& out, char32_t cp);
std::u32string to_code_points(std::string_view s);
std::string from_code_points(std::u32string_view cps);
// Byte offset of the character with 0-based index `index` (s.size() beyond the end).
std::size_t byte_offset(std::string_view s, std::size_t index);

// ---- Length and parts --------------------------------------------------------------
Long Len(std::string_view s);
std::string Left(std::string_view s, Long length);
std::string Right(std::string_view s, Long length);
std::string Mid(std::string_view s, Long start);
std::string Mid(std::string_view s, Long start, Long length);
// The statement Mid$(target, start[, length]) = replacement: overwrites characters
// in place; the target keeps its length (at most the rest of the target, the
// length given, and the replacement's length are replaced).
void MidAssign(std::string& target, Long start, std::string_view replacement);
void MidAssign(std::string& target, Long start, Long length, std::string_view replacement);

// ---- Search and comparison -----------------------------------------------------------
// Binary compares code points; Text ignores what VB's text comparison in the
// Japanese locale ignores, character by character: the case of Latin letters,
// full-width versus half-width forms (ASCII and single katakana) and hiragana
// versus katakana.  A half-width katakana with a separate voiced mark stays two
// characters.
enum class CompareMethod { Binary = 0, Text = 1 };

// InStr: position of `find` in `s` from `start`, 0 when not found.  An empty
// `find` gives start (0 when start lies beyond the end of s).
Long InStr(std::string_view s, std::string_view find);
Long InStr(Long start, std::string_view s, std::string_view find, CompareMethod compare = CompareMethod::Binary);
// InStrRev: the last position of `find` ending at or before `start` (-1 = end).
Long InStrRev(std::string_view s, std::string_view find, Long start = -1,
              CompareMethod compare = CompareMethod::Binary);
// StrComp: -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, CompareMethod compare = CompareMethod::Binary);

// ---- Blanks, case, repetition ---------------------------------------------------------
// Only the half-width blank is removed, as VB does.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// ASCII and full-width Latin letters.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Space(Long count);
// String$(count, character): the first character of `character` repeated.
std::string String(Long count, std::string_view character);

// ---- Replace, Split, Join ----------------------------------------------------------------
// As VB: the result begins at `start` (the characters before it are dropped);
// count -1 replaces every occurrence.  An empty `find` returns the text from start.
std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement,
                    Long start = 1, Long count = -1, CompareMethod compare = CompareMethod::Binary);
// An empty expression gives no parts; an empty delimiter gives the whole text;
// limit -1 = all parts, else at most limit parts (the last holds the rest).
std::vector<std::string> Split(std::string_view expression, std::string_view delimiter = " ", Long limit = -1,
                               CompareMethod compare = CompareMethod::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

}  // namespace korvale::vb
