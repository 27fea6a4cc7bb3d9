/*
 * Walks UTF-8 text one character at a time. Everything rests on sequence_length, which answers at
 * least 1 for a non-empty text, so the loops always advance, even over broken input.
 */
#include "platform/text_units.h"

#include "vb/strings.h"

namespace korvale::platform::text_units {

namespace {

// Length of the valid UTF-8 sequence at the start of text, 1 for a stray byte.
std::size_t sequence_length(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t n;
    if (b0 < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms and bytes above 0xF4 lie past U+10FFFF, so
    // they count as stray bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) n = 3;
    else if (b0 >= 0xF0 && b0 <= 0xF4) n = 4;
    else return 1;
    // A sequence cut off by the end of the text counts byte by byte.
    if (text.size() < n) return 1;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace

int count(std::string_view text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); i += sequence_length(text.substr(i))) ++n;
    return n;
}

std::size_t offset(std::string_view text, int pos) {
    std::size_t i = 0;
    for (int k = 0; k < pos && i < text.size(); ++k) i += sequence_length(text.substr(i));
    return i;
}

std::string_view slice(std::string_view text, int pos, int len) {
    if (pos < 0) pos = 0;
    if (len < 0) len = 0;
    const std::size_t begin = offset(text, pos);
    // len is counted from begin, so the second offset runs on the remainder.
    const std::size_t end = begin + offset(text.substr(begin), len);
    return text.substr(begin, end - begin);
}

std::string encode(char32_t c) {
    std::string out;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return out;
    vb::append_code_point(out, c);
    return out;
}

char32_t decode(std::string_view text, std::size_t& len) {
    if (text.empty()) {
        len = 0;
        return 0;
    }
    len = sequence_length(text);
    const auto b0 = static_cast<unsigned char>(text[0]);
    // A stray byte decodes to its own value, 0xFF to 255.
    if (len == 1) return b0;
    // For the bytes C3 A9: 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 233, U+00E9.
    char32_t c = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < len; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

}  // namespace korvale::platform::text_units
