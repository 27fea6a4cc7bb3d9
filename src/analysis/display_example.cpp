/*
 * Reduces an example text to a one-letter character class and derives the control's attributes
 * from it. DisplayExampleInfer feeds the characters one by one through step, then branches on the
 * final class; digit patterns separate dates and postal codes from other texts, and NumFormatInfer
 * supplies the mask for numbers with separators. Fields that a branch does not set keep the value
 * the record came with.
 */
#include "analysis/display_example.h"

#include <vector>

#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

// The code decides the class; the text is kept so that a separator can be copied into a format
// mask.
struct Char {
    char32_t code;
    std::string text;  // UTF-8 form
};

std::vector<Char> split_chars(std::string_view s) {
    std::vector<Char> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t start = pos;
        char32_t c = vb::utf8_next_char(s, pos);
        out.push_back({c, std::string(s.substr(start, pos - start))});
    }
    return out;
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_half_kana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }  // "｡" to "ﾟ"
// Initials of Japanese era names. As the first character, one of them keeps an era date such as
// 平11/12/31 possible.
bool is_era_letter(char32_t c) { return c == U'明' || c == U'大' || c == U'昭' || c == U'平'; }

// One step of the character-class state machine.
void step(std::string& s, char32_t c, bool first) {
    // The width test comes first, so a double-width character gives N whatever came before, and N
    // is never left again. "1999/12/31" goes from 0 to 2 and stays there; "Ab" goes from U to A.
    if (vb::cp932_char_width(c) == 2) {
        s = (first && is_era_letter(c)) ? "W" : "N";
    } else if (is_digit(c)) {
        if (s.empty()) s = "0";
    } else if (c == U'-') {
        if (s.empty() || s == "0") s = "1";
        else if (s == "2") s = "S";
    } else if (c == U'/') {
        if (s.empty() || s == "0") s = "2";
        else if (s == "1" || s == "3") s = "S";
    } else if (c == U'+' || c == U'.' || c == U' ' || c == U'\\' || c == U',') {
        // A point leaves W alone, as the hyphen and slash branches do, so era dates with any of
        // these separators still reach the pattern test.
        if (s.empty() || s == "0" || s == "1" || s == "2") s = "3";
        else if (s == "W" && c != U'.') s = "N";
    } else if (c >= U'a' && c <= U'z') {
        if (s.empty() || s == "0" || s == "1") s = "L";
        else if (s == "U") s = "A";
        else if (s == "K" || s == "2" || s == "3") s = "S";
        else if (s == "W") s = "N";
    } else if (c >= U'A' && c <= U'Z') {
        if (s.empty() || s == "0" || s == "1") s = "U";
        else if (s == "L") s = "A";
        else if (s == "K" || s == "2" || s == "3") s = "S";
        else if (s == "W") s = "N";
    } else if (is_half_kana(c)) {
        if (s.empty() || s == "0" || s == "1" || s == "K") s = "K";
        else if (s == "N" || s == "W") s = "N";
        else s = "S";
    } else {
        s = (s == "N" || s == "W") ? "N" : "S";
    }
}

// Character at position p (from 1), empty beyond the text, as VB's Mid gives it.
std::string char_at(const std::vector<Char>& chars, int p) {
    if (p < 1 || p > static_cast<int>(chars.size())) return {};
    return chars[p - 1].text;
}

bool digit_pattern(const std::vector<Char>& chars, int p1, int p2) {
    // Positions outside the text read as empty and therefore compare as equal, so the length has
    // to be settled by the caller.
    if (char_at(chars, p1) != char_at(chars, p2)) return false;
    for (int i = 1; i <= static_cast<int>(chars.size()); ++i) {
        if (i == p1 || i == p2) continue;
        if (!is_digit(chars[i - 1].code)) return false;
    }
    return true;
}

void set_date(const std::vector<Char>& chars, CtrlRec& rec) {
    rec.ObjKind = 3;
    rec.ObjExClass = "0";
    // The separators come from the example: "1999-12-31" gives YYYY-MM-DD.
    rec.ObjExFormat = "YYYY" + char_at(chars, 5) + "MM" + char_at(chars, 8) + "DD";
}

}  // namespace

bool DigitPatternChk(std::string_view text, int p1, int p2) {
    return digit_pattern(split_chars(text), p1, p2);
}

std::string NumFormatInfer(std::string_view example) {
    const std::vector<Char> chars = split_chars(example);
    const int n = static_cast<int>(chars.size());
    std::string result;
    std::string sym;
    bool decimal = false;
    int last_comma = 0;
    for (int i = 1; i <= n; ++i) {
        const char32_t c = chars[i - 1].code;
        if (c == U',') {
            // A thousands separator: neither first nor last, three digits after
            // the previous separator, and before any decimal point.
            bool ok = i != 1 && i != n && (last_comma == 0 || i - last_comma == 4) && !decimal;
            if (!ok) return {};
            result += ',';
            last_comma = i;
            continue;
        }
        if (c == U'.') {
            if (i == n || decimal) return {};
            decimal = true;
            result += '.';
            continue;
        }
        if (is_digit(c)) {
            if (sym.empty()) sym = "#";
        } else if (c == U'-') {
            if (sym.empty()) {
                // A leading minus takes a mask position of its own, chosen by what follows: "-12"
                // gives "##0", "-.5" gives "0.0". A minus with neither digit nor point after it is
                // no number.
                for (int j = i + 1; j <= n && sym.empty(); ++j) {
                    if (is_digit(chars[j - 1].code)) sym = "#";
                    else if (chars[j - 1].code == U'.') sym = "0";
                }
                if (sym.empty()) return {};
            }
        } else {
            return {};
        }
        // chars[i] is the next character, since i counts from 1. The last digit before the point
        // becomes 0 and sym then stays 0, so "1234.50" gives "###0.00".
        if (i == n || chars[i].code == U'.') sym = "0";
        result += sym;
    }
    return result;
}

void DisplayExampleInfer(std::string_view ex, vb::Integer w, CtrlRec& rec) {
    const std::vector<Char> chars = split_chars(ex);
    std::string s;
    for (std::size_t i = 0; i < chars.size(); ++i) step(s, chars[i].code, i == 0);

    auto set_name = [&] {
        rec.ObjKind = 0;
        rec.ObjAutoEnt = false;
        rec.ObjExClass = "N";
    };
    auto set_numeric = [&](const char* cls) {
        rec.ObjKind = 2;
        rec.ObjAlignR = 1;
        rec.ObjExClass = cls;
    };

    if (s == "W") {
        // A class other than empty means at least one character was read, so skipping the first
        // here and calling front() below are valid.
        const std::vector<Char> rest(chars.begin() + 1, chars.end());
        // The era initial is two columns wide, so width 10 leaves eight characters. Positions 3
        // and 6 of the rest are positions 4 and 7 of the whole example.
        if (w == 10 && digit_pattern(rest, 3, 6)) {
            rec.ObjKind = 3;
            rec.ObjExFormat = "ggee" + char_at(chars, 4) + "MM" + char_at(chars, 7) + "DD";
            rec.ObjExClass = "W";
        } else {
            set_name();
        }
    } else if (s == "N") {
        set_name();
    } else if (s == "0") {
        set_numeric("0");
    } else if (s == "1") {
        // The order matters: dates and postal codes also begin with a digit and would otherwise be
        // taken for telephone numbers. "123-45" gives Z, "03-1234-5678" gives T and "-123" is
        // numeric.
        if (w == 10 && digit_pattern(chars, 5, 8)) {
            set_date(chars, rec);
        } else if (w == 6 && digit_pattern(chars, 4, 4)) {
            rec.ObjExClass = "Z";  // postal code
        } else if (chars.front().code != U'-') {
            rec.ObjExClass = "T";  // telephone number
        } else {
            set_numeric(chars.size() == 1 ? "C" : "0");
        }
    } else if (s == "2") {
        if (w == 10 && digit_pattern(chars, 5, 8)) set_date(chars, rec);
        else rec.ObjExClass = "S";
    } else if (s == "3") {
        // Tested before the number mask, because "1999.12.31" has two points and NumFormatInfer
        // would reject it.
        if (w == 10 && digit_pattern(chars, 5, 8)) {
            set_date(chars, rec);
            return;
        }
        std::string mask;
        if (chars.front().code == U'\\') {
            // The backslash is a single byte in UTF-8, so substr(1) removes exactly that sign.
            mask = NumFormatInfer(ex.substr(1));
            if (!mask.empty()) mask = "\\\\" + mask;  // a literal currency sign
        } else {
            mask = NumFormatInfer(ex);
        }
        // An example with, say, a plus sign or a space yields no mask and falls back to class S
        // with the kind unchanged.
        if (mask.empty()) {
            rec.ObjExClass = "S";
            return;
        }
        rec.ObjExFormat = mask;
        // The decimal point decides the class: "1,234.50" gets mask "#,##0.00" and class C,
        // "1,234" gets "#,##0" and class 0.
        set_numeric(ex.find('.') != std::string_view::npos ? "C" : "0");
    } else {
        rec.ObjExClass = s;  // L, U, A, K, S, or empty for an empty example
    }
}

}  // namespace korvale::analysis
