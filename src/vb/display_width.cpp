/*
 * Cuts text by display columns: the public functions check their arguments, turn them into a
 * 1-based inclusive column range and pass it to one routine that walks the text character by
 * character.
 */
#include "vb/display_width.h"

#include <cstdint>

#include "vb/cp932.h"
#include "vb/errors.h"

namespace korvale::vb {

namespace {

constexpr const char* kInvalidCallText = "プロシージャの呼び出し、または引数が不正です。";

// The characters whose display positions lie wholly within [first, last] (1-based).
std::string cut(std::string_view text, std::int64_t first, std::int64_t last) {
    std::string out;
    std::int64_t position = 1;  // display position of the character at pos
    for (std::size_t pos = 0; pos < text.size() && position <= last;) {
        std::size_t here = pos;
        int width = cp932_char_width(utf8_next_char(text, pos));
        // For "漢字A" and columns 2 to 4, 漢 (1-2) starts too early and is dropped, 字 (3-4) is kept,
        // and A at 5 ends the loop.
        if (position >= first && position + width - 1 <= last) out.append(text.substr(here, pos - here));
        position += width;
    }
    return out;
}

}  // namespace

Long LenWid(std::string_view text) { return cp932_length(text); }

std::string LeftWid(std::string_view text, Long n) {
    if (n < 0) throw VbError(kErrInvalidCall, kInvalidCallText);
    return cut(text, 1, n);
}

std::string RightWid(std::string_view text, Long n) {
    if (n < 0) throw VbError(kErrInvalidCall, kInvalidCallText);
    std::int64_t width = LenWid(text);
    // Width 5 and n 2 give columns 4 to 5; an n above the width gives a first column below 1,
    // which keeps everything.
    return cut(text, width - n + 1, width);
}

std::string MidWid(std::string_view text, Long start) {
    if (start < 1) throw VbError(kErrInvalidCall, kInvalidCallText);
    return cut(text, start, LenWid(text));
}

std::string MidWid(std::string_view text, Long start, Long length) {
    if (start < 1 || length < 0) throw VbError(kErrInvalidCall, kInvalidCallText);
    return cut(text, start, static_cast<std::int64_t>(start) + length - 1);
}

}  // namespace korvale::vb
