// Code page 932 (Shift-JIS as Windows writes it) at the file boundary, and the VB
// character-code functions of the Japanese locale.
//
// Conversion goes through glibc's iconv("CP932"): 0x5C is the backslash, 0x8160 is
// U+FF5E, the NEC row 13 (0x87..), the NEC-selected IBM rows (0xED/0xEE) and the IBM
// rows (0xFA-0xFC) all decode.  When writing, iconv also takes the customary
// neighbours of code page 932 characters (U+00A5 as 0x5C, U+301C as 0x8160, U+2212 as
// 0x817C, ...), as Windows does.
//
// Some characters have two or three byte forms (NEC row 13 vs IBM rows, NEC-selected
// IBM vs IBM, NEC row 13 vs JIS row 2, and ￢ ∵ in three).  Decoding can record which
// form a file used for each of them (Cp932Forms), and encoding can take that record
// back, so that a replaced file keeps the bytes of lines nobody changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::vb {

// Text that is not code page 932: bytes that do not decode, or a character that code
// page 932 cannot hold.
class Cp932Error : public std::runtime_error {
public:
    Cp932Error(std::size_t offset, char32_t character, std::string detail, const std::string& text)
        : std::runtime_error(text), offset_(offset), character_(character), detail_(std::move(detail)) {}
    // Byte offset (0-based) of the fault in the input: in the Shift-JIS bytes when
    // decoding, in the UTF-8 text when encoding.
    std::size_t offset() const { return offset_; }
    // The character that cannot be encoded; 0 for a decoding fault.
    char32_t character() const { return character_; }
    // The offending bytes ("0x82 0x20") or character ("\"😀\" (U+1F600)") alone,
    // for callers that build their own message.
    const std::string& detail() const { return detail_; }
    bool decoding() const { return character_ == 0; }

private:
    std::size_t offset_;
    char32_t character_;
    std::string detail_;
};

// For each character that has more than one byte form: the double-byte code a file
// used for it (the first one met when a file uses several).
struct Cp932Forms {
    std::map<char32_t, std::uint16_t> code;
    // Each line of a file that holds such a character, with the bytes it had (the
    // first such line when two have the same text): a file may use two forms of one
    // character, and a line written back unchanged keeps its own.
    std::map<std::string, std::string, std::less<>> lines;
};

// Whether every byte is below 0x80: ASCII, the same bytes in Shift-JIS and
// in UTF-8 (most lines of a module; every line read or written is checked).
bool IsAscii(std::string_view bytes);

// Shift-JIS bytes to UTF-8.  Records the byte forms of duplicated characters in
// forms when given.  Throws Cp932Error at the first byte that does not decode
// (an undefined code, a lead byte without a valid trail byte, or a lead byte at the end).
std::string cp932_to_utf8(std::string_view bytes, Cp932Forms* forms = nullptr);

// True when bytes hold a double-byte code of a character with several byte forms,
// read as cp932_to_utf8 reads them: when false, decoding them records nothing in forms.
bool cp932_has_several_forms(std::string_view bytes);

// UTF-8 to Shift-JIS bytes.  A text that is one of the lines recorded in preferred
// gets that line's bytes back.  Otherwise a duplicated character is written in the
// form recorded in preferred, else in iconv's form (the one Windows writes).  Throws Cp932Error
// naming the first character that code page 932 cannot hold (or a byte that is not UTF-8).
std::string utf8_to_cp932(std::string_view text, const Cp932Forms* preferred = nullptr);

// Every double-byte code that decodes to c, ascending, when there are two or more;
// empty for a character with a single form.
std::vector<std::uint16_t> cp932_byte_forms(char32_t c);

// Reads the character that starts at byte pos of UTF-8 text and moves pos past it.
// A byte that does not begin a valid UTF-8 sequence is taken alone and gives
// kNotUtf8; pos must be below text.size().
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
char32_t utf8_next_char(std::string_view text, std::size_t& pos);

// UTF-8 form of a code point (not a surrogate, at most U+10FFFF).
std::string utf8_encode(char32_t c);

// A character is single-byte when code page 932 writes it in one byte (code 0..255:
// ASCII, half-width katakana, and ¥ ‾ which are written as 0x5C 0x7E); any other
// character is double-byte, including one that code page 932 cannot hold at all.
bool is_single_byte(char32_t c);

// Display positions of one character: 1 single-byte, 2 double-byte.
inline int cp932_char_width(char32_t c) { return is_single_byte(c) ? 1 : 2; }

// Length of text in code page 932 bytes (VB LenB of the ANSI form).  A character that
// code page 932 cannot hold counts 2.
Long cp932_length(std::string_view text);

// VB Asc in the Japanese locale: the code page value of the first character; a
// double-byte character gives its 16-bit code as a signed Integer (漢 0x8ABF gives
// -30017).  A character code page 932 cannot hold gives 63 ("?"), as VB's conversion
// does.  An empty text raises VB error 5.
Integer Asc(std::string_view text);

// VB AscW: the first UTF-16 unit of the text as a signed Integer (U+FF71 gives -143).
// An empty text raises VB error 5.
Integer AscW(std::string_view text);

// VB Chr in the Japanese locale, the inverse of Asc: 0..255 a single byte,
// -32768..-1 and 256..65535 a double-byte code.  A code that is not a code page 932
// character (a lone lead byte, an undefined code) or out of range raises VB error 5.
std::string Chr(Long code);

// VB ChrW: -32768..65535 (negative values count from 65536).  A surrogate code cannot
// stand alone in UTF-8 text and raises VB error 5, as does a code out of range.
std::string ChrW(Long code);

}  // namespace korvale::vb
