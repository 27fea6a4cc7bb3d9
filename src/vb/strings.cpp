#include "vb/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vb/case_compare.h"

namespace korvale::vb {

// A byte that starts no well-formed UTF-8 sequence is decoded as U+DC00 + byte (a
// lone low surrogate, which valid UTF-8 never holds) and encoded back as that byte,
// so text passes through these functions unchanged even when it is not UTF-8.
namespace {

constexpr char32_t kRawByteBase = 0xDC00;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

[[noreturn]] void invalid_argument() { throw_vb_error(kErrInvalidCall); }

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    }
    bool ok = need > 0 && pos + need < s.size();
    for (int i = 1; ok && i <= need; ++i) {
        unsigned char b = byte(pos + i);
        if (i == 1 ? (b < lo || b > hi) : !is_continuation(b)) ok = false;
        else cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
        ++pos;
        return kRawByteBase + b0;
    }
    pos += need + 1;
    return cp;
}

bool is_raw_byte(char32_t cp) { return cp >= kRawByteBase + 0x80 && cp <= kRawByteBase + 0xFF; }

void append_code_point(std::string& out, char32_t cp) {
    if (is_raw_byte(cp)) {
        out += static_cast<char>(cp - kRawByteBase);
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string to_code_points(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out += next_code_point(s, pos);
    return out;
}

std::string from_code_points(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append_code_point(out, c);
    return out;
}

std::size_t byte_offset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < s.size(); ++i) next_code_point(s, pos);
    return pos;
}

// ---- Length and parts --------------------------------------------------------------

Long Len(std::string_view s) {
    Long n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) next_code_point(s, pos);
    return n;
}

std::string Left(std::string_view s, Long length) {
    if (length < 0) invalid_argument();
    return std::string(s.substr(0, byte_offset(s, static_cast<std::size_t>(length))));
}

std::string Right(std::string_view s, Long length) {
    if (length < 0) invalid_argument();
    Long len = Len(s);
    if (length >= len) return std::string(s);
    return std::string(s.substr(byte_offset(s, static_cast<std::size_t>(len - length))));
}

std::string Mid(std::string_view s, Long start) {
    if (start < 1) invalid_argument();
    return std::string(s.substr(byte_offset(s, static_cast<std::size_t>(start) - 1)));
}

std::string Mid(std::string_view s, Long start, Long length) {
    if (start < 1 || length < 0) invalid_argument();
    std::size_t b = byte_offset(s, static_cast<std::size_t>(start) - 1);
    std::string_view rest = s.substr(b);
    return std::string(rest.substr(0, byte_offset(rest, static_cast<std::size_t>(length))));
}

namespace {

void mid_assign(std::string& target, Long start, std::int64_t length, std::string_view replacement) {
    Long target_len = Len(target);
    if (start < 1 || start > target_len || length < 0) invalid_argument();
    std::int64_t n = std::min<std::int64_t>({length, Len(replacement), target_len - start + 1});
    std::size_t b = byte_offset(target, static_cast<std::size_t>(start) - 1);
    std::size_t e = b + byte_offset(std::string_view(target).substr(b), static_cast<std::size_t>(n));
    std::string_view piece = replacement.substr(0, byte_offset(replacement, static_cast<std::size_t>(n)));
    target.replace(b, e - b, piece);
}

}  // namespace

void MidAssign(std::string& target, Long start, std::string_view replacement) {
    mid_assign(target, start, INT64_MAX, replacement);
}

void MidAssign(std::string& target, Long start, Long length, std::string_view replacement) {
    mid_assign(target, start, length, replacement);
}

// ---- Search and comparison -----------------------------------------------------------

namespace {

// Full-width forms of the half-width katakana block U+FF61..U+FF9F, one for one.
constexpr char32_t kHalfKanaFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
static_assert(sizeof kHalfKanaFull / sizeof kHalfKanaFull[0] == 0xFF9F - 0xFF61 + 1);

// The form a character takes for text comparison: half-width, upper case, katakana.
char32_t text_fold(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
    else if (c == 0x3000) c = U' ';
    else if (c >= 0xFF61 && c <= 0xFF9F) c = kHalfKanaFull[c - 0xFF61];
    if (c >= U'a' && c <= U'z') c -= 0x20;
    else if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) c += 0x60;  // hiragana
    return c;
}

std::u32string prepare(std::string_view s, CompareMethod compare) {
    std::u32string cps = to_code_points(s);
    if (compare == CompareMethod::Text)
        for (char32_t& c : cps) c = text_fold(c);
    return cps;
}

}  // namespace

Long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

Long InStr(Long start, std::string_view s, std::string_view find, CompareMethod compare) {
    if (start < 1) invalid_argument();
    std::u32string hay = prepare(s, compare);
    if (hay.empty() || static_cast<std::size_t>(start) > hay.size()) return 0;
    if (find.empty()) return start;
    std::size_t at = hay.find(prepare(find, compare), static_cast<std::size_t>(start) - 1);
    return at == std::u32string::npos ? 0 : static_cast<Long>(at + 1);
}

Long InStrRev(std::string_view s, std::string_view find, Long start, CompareMethod compare) {
    if (start == 0 || start < -1) invalid_argument();
    std::u32string hay = prepare(s, compare);
    Long len = static_cast<Long>(hay.size());
    if (start == -1) start = len;
    if (len == 0 || start > len) return 0;
    if (find.empty()) return start;
    std::u32string needle = prepare(find, compare);
    Long n = static_cast<Long>(needle.size());
    if (n > start) return 0;
    std::size_t at = hay.rfind(needle, static_cast<std::size_t>(start - n));
    return at == std::u32string::npos ? 0 : static_cast<Long>(at + 1);
}

int StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
    int c = prepare(a, compare).compare(prepare(b, compare));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- Blanks, case, repetition ---------------------------------------------------------

std::string LTrim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

namespace {

// Each byte mapped by ASCII case (the bytes of other characters as they are).
struct CaseTable {
    unsigned char byte[256];
};

constexpr CaseTable case_table(bool upper) {
    CaseTable t{};
    for (int b = 0; b < 256; ++b) {
        const bool letter = upper ? (b >= 'a' && b <= 'z') : (b >= 'A' && b <= 'Z');
        t.byte[b] = static_cast<unsigned char>(letter ? b ^ 0x20 : b);
    }
    return t;
}

constexpr CaseTable kUpper = case_table(true), kLower = case_table(false);

// Eight bytes with their ASCII letters of one case (a..z when upper, else
// A..Z) turned to the other, every other byte as it is: on each byte's low
// seven bits the high bit marks it at or past the first letter and not past
// the last (no carry crosses a byte), a byte of 0x80 or more is left out, and
// 0x80 >> 2 is the case bit.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

template <bool upper>
std::uint64_t map_ascii_word(std::uint64_t w) {
    constexpr std::uint64_t first = upper ? 'a' : 'A';
    const std::uint64_t low = w & ~kHighBits;
    const std::uint64_t at_or_past = low + kOnes * (0x80 - first);
    const std::uint64_t past = low + kOnes * (0x80 - first - 26);
    return w ^ ((at_or_past & ~past & ~w & kHighBits) >> 2);
}

// Whether one of the eight bytes is 0xEF, the first byte of a full-width letter.
bool has_ef(std::uint64_t w) {
    const std::uint64_t x = w ^ (kOnes * 0xEF);
    return ((x - kOnes) & ~x & kHighBits) != 0;
}

std::uint64_t word_at(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Maps the bytes of p from i to end (and the rest of a full-width letter
// that begins before end); returns where it stopped.
template <bool upper>
std::size_t map_bytes(char* p, std::size_t i, std::size_t end, std::size_t n) {
    constexpr const CaseTable& table = upper ? kUpper : kLower;
    constexpr unsigned char from = upper ? 0xBD : 0xBC, to = upper ? 0xBC : 0xBD;
    constexpr unsigned char low = upper ? 0x81 : 0xA1, high = upper ? 0x9A : 0xBA;
    for (; i < end; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c != 0xEF) {
            p[i] = static_cast<char>(table.byte[c]);
        } else if (i + 2 < n && static_cast<unsigned char>(p[i + 1]) == from) {
            const auto last = static_cast<unsigned char>(p[i + 2]);
            if (last >= low && last <= high) {
                p[i + 1] = static_cast<char>(to);
                p[i + 2] = static_cast<char>(upper ? last + 0x20 : last - 0x20);
                i += 2;
            }
        }
    }
    return i;
}

template <bool upper>
std::string map_case(std::string_view s) {
    // Every letter that changes keeps its bytes' places: an ASCII letter stays
    // one byte, and a full-width letter (U+FF41..FF5A small, EF BD 81..9A, and
    // U+FF21..FF3A capital, EF BC A1..BA) stays three, of which the last two
    // change.  Neither can be part of another character's bytes, so the bytes
    // are mapped in place (a run cases millions of names and lines), eight at
    // a time where none of them begins a full-width letter.
    std::string out(s);
    const std::size_t n = out.size();
    char* const p = out.data();
    if (n < 8) {
        map_bytes<upper>(p, 0, n, n);
        return out;
    }
    std::size_t i = 0;
    while (i + 8 <= n) {
        const std::uint64_t w = word_at(p + i);
        if (has_ef(w)) {
            // Byte by byte (a full-width letter may reach past the eight).
            i = map_bytes<upper>(p, i, i + 8, n);
            continue;
        }
        const std::uint64_t mapped = map_ascii_word<upper>(w);
        std::memcpy(p + i, &mapped, sizeof mapped);
        i += 8;
    }
    if (i < n) {
        // The last bytes as the last eight: mapping a byte twice leaves it as
        // mapping it once.
        const std::uint64_t w = word_at(p + n - 8);
        if (has_ef(w)) {
            map_bytes<upper>(p, i, n, n);
        } else {
            const std::uint64_t mapped = map_ascii_word<upper>(w);
            std::memcpy(p + n - 8, &mapped, sizeof mapped);
        }
    }
    return out;
}

}  // namespace

std::string UCase(std::string_view s) { return map_case<true>(s); }
std::string LCase(std::string_view s) { return map_case<false>(s); }

namespace {

// The byte at offset i of UCase(s).  UCase keeps every byte where it is: an
// ASCII letter stays one byte, and a full-width small letter (EF BD 81..9A)
// becomes its capital (EF BC A1..BA), three bytes as well.  Neither can be
// part of another character's bytes, so each byte is mapped in place.
unsigned char upper_byte(std::string_view s, std::size_t i) {
    const auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c ^ 0x20) : c;
    if (c == 0xBD) {
        if (i >= 1 && at(i - 1) == 0xEF && i + 1 < s.size() && at(i + 1) >= 0x81 && at(i + 1) <= 0x9A) return 0xBC;
    } else if (c >= 0x81 && c <= 0x9A) {
        if (i >= 2 && at(i - 1) == 0xBD && at(i - 2) == 0xEF) return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

}  // namespace

bool SameUpper(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) continue;
        if (upper_byte(a, i) != upper_byte(b, i)) return false;
    }
    return true;
}

bool StartsUpper(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper_byte(text, i) != static_cast<unsigned char>(prefix[i])) return false;
    return true;
}

int CompareUpper(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = upper_byte(a, i), y = upper_byte(b, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string Space(Long count) {
    if (count < 0) invalid_argument();
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string String(Long count, std::string_view character) {
    if (count < 0 || character.empty()) invalid_argument();
    std::string_view one = character.substr(0, byte_offset(character, 1));
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(count));
    for (Long i = 0; i < count; ++i) out += one;
    return out;
}

// ---- Replace, Split, Join ----------------------------------------------------------------

namespace {

bool valid_utf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
        } else if (is_raw_byte(next_code_point(s, pos))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement, Long start,
                    Long count, CompareMethod compare) {
    if (start < 1 || count < -1) invalid_argument();
    if (start == 1 && count != 0 && !find.empty() && compare == CompareMethod::Binary && valid_utf8(expression) &&
        valid_utf8(find)) {
        // In valid UTF-8 a match of the bytes of a whole character sequence
        // begins and ends on characters: the bytes are replaced as they are.
        std::string out;
        out.reserve(expression.size());
        std::size_t pos = 0;
        for (Long done = 0; count == -1 || done < count; ++done) {
            const std::size_t at = expression.find(find, pos);
            if (at == std::string_view::npos) break;
            out.append(expression.substr(pos, at - pos));
            out.append(replacement);
            pos = at + find.size();
        }
        out.append(expression.substr(pos));
        return out;
    }
    std::u32string text = to_code_points(expression);
    if (static_cast<std::size_t>(start) > text.size()) return std::string();
    text.erase(0, static_cast<std::size_t>(start) - 1);
    if (find.empty() || count == 0) return from_code_points(text);

    std::u32string folded = text;
    if (compare == CompareMethod::Text)
        for (char32_t& c : folded) c = text_fold(c);
    std::u32string needle = prepare(find, compare);
    std::u32string with = to_code_points(replacement);
    std::u32string out;
    std::size_t pos = 0;
    for (Long done = 0; count == -1 || done < count; ++done) {
        std::size_t at = folded.find(needle, pos);
        if (at == std::u32string::npos) break;
        out.append(text, pos, at - pos);
        out += with;
        pos = at + needle.size();
    }
    out.append(text, pos, std::u32string::npos);
    return from_code_points(out);
}

std::vector<std::string> Split(std::string_view expression, std::string_view delimiter, Long limit,
                               CompareMethod compare) {
    if (limit < -1) invalid_argument();
    std::vector<std::string> parts;
    if (expression.empty() || limit == 0) return parts;
    if (delimiter.empty() || limit == 1) {
        parts.emplace_back(expression);
        return parts;
    }
    std::u32string text = to_code_points(expression);
    std::u32string folded = prepare(expression, compare);
    std::u32string needle = prepare(delimiter, compare);
    std::size_t pos = 0;
    while (limit == -1 || static_cast<Long>(parts.size()) < limit - 1) {
        std::size_t at = folded.find(needle, pos);
        if (at == std::u32string::npos) break;
        parts.push_back(from_code_points(std::u32string_view(text).substr(pos, at - pos)));
        pos = at + needle.size();
    }
    parts.push_back(from_code_points(std::u32string_view(text).substr(pos)));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += delimiter;
        out += parts[i];
    }
    return out;
}

}  // namespace korvale::vb
