// VB's Format: numbers are turned into exact decimal digits first (Currency
// from its scaled integer, Double from its 15 significant digits as VB shows
// them), so masks round the decimal value and never a binary fraction.
#include "vb/format.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "vb/date.h"

namespace korvale::vb {

namespace {

// ---- UTF-8 ------------------------------------------------------------------

std::size_t code_point_length(std::string_view s, std::size_t i) {
    // The lead byte gives the length, and a stray continuation byte counts as one. The result is
    // cut to what is left of s, so a broken sequence at the end stays in bounds; i must be below
    // s.size(). The result is at least 1, which the loops over a text rely on to advance.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

std::vector<std::string> code_points(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = code_point_length(s, i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Maps one code point to one code point, so a letter whose capital form needs two characters, such
// as ß, stays as it is.
std::string map_case(std::string_view s, bool upper) {
    std::string out;
    for (const auto& cp : code_points(s)) {
        int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT(cp.data(), i, static_cast<int32_t>(cp.size()), c);
        // U8_NEXT gives a negative value for bytes that are not valid UTF-8; they are copied
        // unchanged.
        if (c < 0) {
            out += cp;
            continue;
        }
        c = upper ? u_toupper(c) : u_tolower(c);
        char buf[4];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(buf, n, 4, c, error);
        if (error) {
            out += cp;
        } else {
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    return out;
}

// Only ASCII letters change, whatever the locale, so the bytes of a multi-byte character pass
// through untouched.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ---- Exact decimal numbers -------------------------------------------------------

// value = (negative ? -1 : 1) × digits × 10^exp; digits has no leading zeros
// and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;

    bool is_zero() const { return digits.empty(); }
    // Brings a value to its one form: "00120" with exp 0 becomes "12" with exp 1. Dropping leading
    // zeros leaves exp alone, while each trailing zero dropped raises it. Zero ends as no digits,
    // no sign and exp 0, which is what is_zero tests.
    void normalize() {
        const auto first = digits.find_first_not_of('0');
        digits.erase(0, first == std::string::npos ? digits.size() : first);
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
            ++exp;
        }
        if (digits.empty()) {
            negative = false;
            exp = 0;
        }
    }
};

Decimal decimal_of_integer(bool negative, std::uint64_t magnitude, int exp) {
    Decimal d{negative, std::to_string(magnitude), exp};
    d.normalize();
    return d;
}

Decimal decimal_of_integer(long long v) {
    // The negation is done in unsigned arithmetic because the lowest long long has no positive
    // counterpart.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return decimal_of_integer(v < 0, magnitude, 0);
}

Decimal decimal_of_currency(Currency c) {
    const std::int64_t s = c.scaled;
    const std::uint64_t magnitude = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
    // The scaled integer counts ten-thousandths, so 12345 with exp -4 is 1.2345, with no floating
    // point on the way.
    return decimal_of_integer(s < 0, magnitude, -4);
}

// A Double as VB sees it: 15 significant digits.
Decimal decimal_of_double(double v) {
    Decimal d;
    // Infinities and NaN have no decimal digits and come out as zero.
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    // One digit, a point and 14 more make the 15 significant digits. 1234.5 prints as
    // "1.23450000000000e+03"; without the point the digits are an integer, so exp is 3 - 14 = -11,
    // and normalizing leaves "12345" with exp -1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const std::string_view text(buf);
    const auto e = text.find('e');
    d.negative = v < 0;
    d.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    d.exp = std::stoi(std::string(text.substr(e + 1))) - 14;
    d.normalize();
    return d;
}

// A numeric text as VB reads one: blanks around, a sign, digits with commas,
// a decimal point and an exponent.
std::optional<Decimal> parse_decimal(std::string_view text) {
    // Only spaces are trimmed; a tab or any other character left over makes the text no number at
    // the final check.
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    bool any_digit = false;
    // A comma is skipped anywhere after the first digit, without checking groups of three: "1,2,3"
    // reads as 123.
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && any_digit))) {
        if (text[i] != ',') {
            d.digits += text[i];
            any_digit = true;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            d.digits += text[i++];
            // Each fraction digit joins the same digit string and moves the point by one: "1.25"
            // is "125" with exp -2.
            --d.exp;
            any_digit = true;
        }
    }
    // A lone sign or point is not a number, though "5." and ".5" are.
    if (!any_digit) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
        int e = 0, n = 0;
        // Six exponent digits at most, which keeps e well within an int; a seventh stays unread
        // and fails the check that the whole text was used.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 6) {
            e = e * 10 + (text[i++] - '0');
            ++n;
        }
        if (n == 0) return std::nullopt;
        d.exp += minus ? -e : e;
    }
    if (i != text.size()) return std::nullopt;
    d.normalize();
    // Beyond a Double's range VB does not read the text as a number.
    const long long magnitude = static_cast<long long>(d.digits.size()) + d.exp;
    // magnitude counts the digits before the point: 1E308 has one digit and exp 308, which gives
    // 309 and passes, while 1E309 gives 310 and is refused.
    if (!d.is_zero() && (magnitude > 309 || magnitude < -330)) return std::nullopt;
    return d;
}

// Rounds to `places` decimals, half away from zero.
void round_decimal(Decimal& d, int places) {
    // Nothing to do when the last digit already stands at or before the last place wanted.
    if (d.is_zero() || d.exp >= -places) return;
    // keep is how many leading digits survive. For 1.2355 at 2 places, "12355" has exp -4, so 5 -
    // (-2 + 4) = 3 stay; the next digit is 5, and "123" goes up to "124", that is 1.24.
    const long long keep = static_cast<long long>(d.digits.size()) - (-places - d.exp);
    // Below zero, even the first digit lies more than one place past the last one wanted, so the
    // value cannot round up: 0.004 at 1 place is zero. With keep at exactly 0 it still can: 0.06
    // at 1 place becomes 0.1.
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = keep < static_cast<long long>(d.digits.size()) && d.digits[keep] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    d.exp = -places;
    if (up) {
        // The carry runs left over the nines. 9.99 at 1 place keeps "99", which turns into "00"
        // and gets a 1 in front: "100" with exp -1, that is 10.
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
        } else {
            ++d.digits[i - 1];
        }
    }
    // Restores the one form of the value: a carry leaves trailing zeros, and a value cut to
    // nothing must lose its sign.
    d.normalize();
}

// The integer digits (no leading zeros, "" for zero) and the fraction digits.
void split_decimal(const Decimal& d, std::string& int_part, std::string& frac_part) {
    int_part.clear();
    frac_part.clear();
    if (d.is_zero()) return;
    if (d.exp >= 0) {
        int_part = d.digits + std::string(static_cast<std::size_t>(d.exp), '0');
        return;
    }
    // point is where the decimal point falls in the digits. "12345" with exp -2 gives 3, so "123"
    // and "45"; "45" with exp -4 gives -2, so two zeros go in front and the fraction is "0045".
    const long long point = static_cast<long long>(d.digits.size()) + d.exp;
    if (point > 0) {
        int_part = d.digits.substr(0, static_cast<std::size_t>(point));
        frac_part = d.digits.substr(static_cast<std::size_t>(point));
    } else {
        frac_part = std::string(static_cast<std::size_t>(-point), '0') + d.digits;
    }
}

// CStr of a Double: up to 15 significant digits, "1E+16" style beyond.
std::string general_number_text(double v) {
    // Catches negative zero too, which "%.15G" would print as "-0".
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

// Writes the digits out in full without an exponent and puts a 0 before a bare fraction, so "5"
// with exp -1 gives "0.5".
std::string decimal_text(const Decimal& d) {
    std::string i, f;
    split_decimal(d, i, f);
    std::string out = d.negative ? "-" : "";
    out += i.empty() ? "0" : i;
    if (!f.empty()) out += "." + f;
    return out;
}

// ---- Masks ------------------------------------------------------------------------

// The sections of a mask, split at ";" outside quotes and escapes.
std::vector<std::string_view> split_sections(std::string_view mask) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\\') {
            // Steps over the escaped character whole, so that "\;" does not end a section and an
            // escaped quote does not open a quoted text.
            if (i + 1 < mask.size()) i += code_point_length(mask, i + 1);
        } else if (!quoted && c == ';') {
            out.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last section is added even when it is empty, so the result has at least one element and
    // callers may take front() unchecked.
    out.push_back(mask.substr(start));
    return out;
}

enum class MaskKind { General, Number, Date, Text };

// The first placeholder of the mask decides what it formats.
MaskKind mask_kind(std::string_view mask) {
    if (mask.empty()) return MaskKind::General;
    bool case_only = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = ascii_lower(mask[i]);
        if (c == '"') {
            const auto close = mask.find('"', i + 1);
            // A quote left open makes the rest of the mask literal, so no placeholder can follow.
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\') {
            if (i + 1 < mask.size()) i += code_point_length(mask, i + 1);
        } else if (c == '0' || c == '#' || c == '%') {
            return MaskKind::Number;
        } else if (c == 'e' && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            // An e with a sign after it is an exponent. This has to be tested before the date
            // letters, among which a bare e is the era year.
            return MaskKind::Number;
        } else if (std::string_view("ymdhnsge").find(c) != std::string_view::npos) {
            return MaskKind::Date;
        } else if (c == '@' || c == '&') {
            return MaskKind::Text;
        } else if (c == '<' || c == '>' || c == '!') {
            // These signs decide nothing yet, since a later placeholder may still make the mask a
            // number or a date: ">0" is a number mask.
            case_only = true;
        }
    }
    // A mask of literals alone counts as a number mask, so its sections are still chosen by the
    // sign of the value.
    return case_only ? MaskKind::Text : MaskKind::Number;
}

// Appends the literal at mask[i] (a quoted text, an escaped character or a
// plain one) and moves i past it.
void take_literal(std::string_view mask, std::size_t& i, std::string& out) {
    // Each of the three branches moves i forward by at least one byte, which the callers' loops
    // need to end. A quote left open takes the rest of the mask, and a backslash at the very end
    // adds nothing.
    if (mask[i] == '"') {
        const auto close = mask.find('"', i + 1);
        const auto end = close == std::string_view::npos ? mask.size() : close;
        out += mask.substr(i + 1, end - i - 1);
        i = close == std::string_view::npos ? mask.size() : close + 1;
    } else if (mask[i] == '\\') {
        ++i;
        if (i < mask.size()) {
            const std::size_t n = code_point_length(mask, i);
            out += mask.substr(i, n);
            i += n;
        }
    } else {
        const std::size_t n = code_point_length(mask, i);
        out += mask.substr(i, n);
        i += n;
    }
}

// ---- Numbers ----------------------------------------------------------------------

struct NumToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal } kind;
    std::string text;  // Literal: the text; Exponent: "E" or "e"
    bool plus = false;  // Exponent: "E+" (sign always shown)
};

// Splits a section into tokens. Only the first point and the first signed E keep their special
// meaning; a second point, a point or comma after the exponent, and an E without a sign become
// literals. The placement loops can therefore count on one point at most, standing before any
// exponent.
std::vector<NumToken> number_tokens(std::string_view section) {
    std::vector<NumToken> tokens;
    bool seen_point = false, seen_exponent = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            tokens.push_back({c == '0' ? NumToken::Zero : NumToken::Hash, {}});
            ++i;
        } else if (c == '.' && !seen_point && !seen_exponent) {
            tokens.push_back({NumToken::Point, {}});
            seen_point = true;
            ++i;
        } else if (c == ',' && !seen_exponent) {
            tokens.push_back({NumToken::Comma, {}});
            ++i;
        } else if (c == '%') {
            tokens.push_back({NumToken::Percent, {}});
            ++i;
        } else if ((c == 'E' || c == 'e') && !seen_exponent && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            tokens.push_back({NumToken::Exponent, std::string(1, c), section[i + 1] == '+'});
            seen_exponent = true;
            i += 2;
        } else {
            std::string text;
            take_literal(section, i, text);
            tokens.push_back({NumToken::Literal, std::move(text)});
        }
    }
    return tokens;
}

bool is_digit_token(const NumToken& t) { return t.kind == NumToken::Zero || t.kind == NumToken::Hash; }

// Formats the magnitude of value with one section; the caller adds any sign.
// Sets rounded_zero when what is shown is zero.
std::string format_number_section(Decimal value, std::string_view section, bool& rounded_zero) {
    // Works in three steps: the tokens are measured, the value is scaled and rounded once to the
    // places the section offers, and the digits are then laid out token by token. Rounding before
    // the layout lets a carry reach the integer digits.
    std::vector<NumToken> tokens = number_tokens(section);
    value.negative = false;

    // Both indexes stay at tokens.size() when their token is absent. In "0.00E+00" int_end is 1
    // and exp_index is 4; without a point the integer part runs up to the exponent or the end.
    std::size_t int_end = tokens.size(), exp_index = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == NumToken::Exponent) {
            exp_index = i;
            break;
        }
    }
    for (std::size_t i = 0; i < exp_index; ++i) {
        if (tokens[i].kind == NumToken::Point) {
            int_end = i;
            break;
        }
    }
    if (int_end == tokens.size()) int_end = exp_index;

    // Commas among the integer placeholders group; commas after the last of
    // them divide by 1,000 each; commas outside any digits stand as they are.
    bool grouping = false;
    int thousands = 0, percents = 0;
    int int_slots = 0, frac_slots = 0, min_int = 0, min_frac = 0, exp_zeros = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        auto& t = tokens[i];
        if (t.kind == NumToken::Percent) ++percents;
        if (is_digit_token(t)) {
            if (i < int_end) {
                ++int_slots;
                if (t.kind == NumToken::Zero && min_int == 0) min_int = -1;  // marked; counted below
            } else if (i < exp_index) {
                ++frac_slots;
                // The last "0" after the point sets how many decimals are always shown: "0.0##"
                // gives 1 and "0.0#0" gives 3.
                if (t.kind == NumToken::Zero) min_frac = frac_slots;
            } else if (t.kind == NumToken::Zero) {
                ++exp_zeros;
            }
        }
        if (t.kind == NumToken::Comma && i < int_end) {
            bool before = false, after = false;
            // Looks for digit placeholders on either side of the comma, up to the point. In
            // "#,##0," the first comma has some on both sides and groups, while the last has them
            // only before it and scales: 1234567 becomes "1,235".
            for (std::size_t j = 0; j < int_end; ++j) {
                if (is_digit_token(tokens[j])) (j < i ? before : after) = true;
            }
            if (after) {
                grouping = true;
                t.text.clear();
            } else if (before) {
                ++thousands;
            } else {
                t = {NumToken::Literal, ","};
            }
        } else if (t.kind == NumToken::Comma) {
            // Right of the point a comma has no grouping or scaling role and is shown as it is.
            t = {NumToken::Literal, ","};
        }
    }
    // Integer digits always shown: from the first "0" placeholder on.
    if (min_int == -1) {
        min_int = 0;
        bool counting = false;
        // A "#" to the right of a "0" counts as well: "#0#" has a minimum of 2 digits, so 5 is
        // shown as "05".
        for (std::size_t i = 0; i < int_end; ++i) {
            if (tokens[i].kind == NumToken::Zero) counting = true;
            if (counting && is_digit_token(tokens[i])) ++min_int;
        }
    }

    // Scaling only moves the exponent, so it loses no digit: a percent sign multiplies by 100, a
    // trailing comma divides by 1,000. With "0.0%", 0.1234 becomes 12.34 and shows as "12.3%".
    value.exp += 2 * percents - 3 * thousands;
    if (!value.is_zero()) value.normalize();

    int exponent = 0;
    if (exp_index < tokens.size() && !value.is_zero()) {
        // One digit goes before the point, however many integer placeholders there are, or none
        // when there are none. For 12345 with "0.00E+00", lead is 4, exponent is 4 and the value
        // becomes 1.2345, shown as "1.23E+04".
        const int int_digits = int_slots > 0 ? 1 : 0;
        const int lead = static_cast<int>(value.digits.size()) - 1 + value.exp;
        exponent = lead - (int_digits - 1);
        value.exp -= exponent;
        round_decimal(value, frac_slots);
        // Rounding may have added a digit: 9.996 with two decimals becomes 10, so the exponent
        // goes up by one and the value down to 1, which gives "1.00E+01".
        if (!value.is_zero() && static_cast<int>(value.digits.size()) - 1 + value.exp > int_digits - 1) {
            ++exponent;
            value.exp -= 1;
            round_decimal(value, frac_slots);
        }
    } else {
        round_decimal(value, frac_slots);
    }
    // Lets the caller leave out the minus of a value such as -0.001 shown with "0.00".
    rounded_zero = value.is_zero();

    std::string int_digits, frac_digits;
    split_decimal(value, int_digits, frac_digits);
    if (static_cast<int>(int_digits.size()) < min_int) {
        int_digits.insert(0, static_cast<std::size_t>(min_int) - int_digits.size(), '0');
    }
    // After rounding there are at most frac_slots decimals, so this only pads. The zeros past the
    // last "0" placeholder then go again: 1.5 with "0.0##" is padded to "500" and trimmed to "5".
    frac_digits.resize(static_cast<std::size_t>(frac_slots), '0');
    while (static_cast<int>(frac_digits.size()) > min_frac && frac_digits.back() == '0') frac_digits.pop_back();

    std::string out;
    std::size_t remaining = int_digits.size();
    // remaining counts the digits still to be written, so a separator falls wherever a multiple of
    // three is left: after the 1 of 1234567 there are 6. Padding zeros are grouped too, so 5 with
    // "0,000" gives "0,005".
    auto put_int_digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            out += int_digits[from + k];
            --remaining;
            if (grouping && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    };
    // Integer placeholders take one digit each from the right; the leftmost
    // takes all the digits that remain.  Without integer placeholders the
    // digits stand before the point.
    int slot = 0, frac_index = 0;
    bool exp_digits_done = false;
    const long long total = static_cast<long long>(int_digits.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (is_digit_token(t) && i < int_end) {
            // With "000-0000" there are 7 placeholders. For 12345678 the first has 6 to its right
            // and takes 8 - 6 = 2 digits, the others one each, which gives "1234-5678".
            const long long right = int_slots - 1 - slot;  // placeholders to the right
            if (slot == 0) {
                const long long count = total - right;
                if (count > 0) put_int_digits(0, static_cast<std::size_t>(count));
            } else {
                const long long index = total - 1 - right;
                // A negative index means the number has no digit for this placeholder, which then
                // shows nothing; literals between placeholders are still written.
                if (index >= 0) put_int_digits(static_cast<std::size_t>(index), 1);
            }
            ++slot;
        } else if (is_digit_token(t) && i < exp_index) {
            // A decimal trimmed earlier shows nothing, but the point stays: 5 with "0.##" gives
            // "5.".
            if (frac_index < static_cast<int>(frac_digits.size())) out += frac_digits[frac_index];
            ++frac_index;
        } else if (is_digit_token(t)) {
            // The first placeholder after the exponent writes all of its digits, padded to the
            // number of zeros there; the others add nothing. An exponent of 4 with "E+000" shows
            // "004".
            if (!exp_digits_done) {
                std::string e = std::to_string(std::abs(exponent));
                if (static_cast<int>(e.size()) < exp_zeros) e.insert(0, exp_zeros - e.size(), '0');
                out += e;
                exp_digits_done = true;
            }
        } else if (t.kind == NumToken::Point) {
            // With ".00" no placeholder takes the integer digits, so they are written here: 12.5
            // gives "12.50", and 0.5 gives ".50".
            if (int_slots == 0) put_int_digits(0, int_digits.size());
            out += '.';
        } else if (t.kind == NumToken::Exponent) {
            if (int_slots == 0 && int_end == exp_index) put_int_digits(0, int_digits.size());
            out += t.text;
            if (exponent < 0) {
                out += '-';
            } else if (t.plus) {
                out += '+';
            }
        } else if (t.kind == NumToken::Percent) {
            out += '%';
        } else if (t.kind == NumToken::Literal) {
            out += t.text;
        }
    }
    return out;
}

std::string format_number(const Decimal& value, std::string_view mask) {
    const auto sections = split_sections(mask);
    // A section the mask does not have reads as empty, so one left out and one left blank both
    // fall back to the first.
    auto section = [&](std::size_t i) { return i < sections.size() ? sections[i] : std::string_view{}; };
    bool rounded_zero = false;
    // The choice is made on the value before rounding: 0.001 is not zero here, even when the first
    // section then shows it as "0".
    if (value.is_zero() && !section(2).empty()) return format_number_section(value, section(2), rounded_zero);
    // No minus is added for the negative section, which shows its own sign: -5 with "0;(0)" gives
    // "(5)".
    if (value.negative && !section(1).empty()) return format_number_section(value, section(1), rounded_zero);
    if (section(0).empty()) return decimal_text(value);
    std::string out = format_number_section(value, section(0), rounded_zero);
    // A negative value shown with the positive section gets a leading minus,
    // unless it rounds to zero at the mask's precision.
    if (value.negative && !rounded_zero) out.insert(0, "-");
    return out;
}

// ---- Dates ------------------------------------------------------------------------

std::string padded(int n, int width) {
    // width is a minimum: a longer number is written whole.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

int day_of_year(const DateParts& p) {
    return static_cast<int>(serial_day(p.year, p.month, p.day) - serial_day(p.year, 1, 1)) + 1;
}

std::string format_date(Date d, std::string_view mask) {
    const DateParts p = date_parts(d);
    // The outer optional tells whether the era has been looked up, the inner one whether the date
    // has an era; a date without one is thus looked up only once.
    std::optional<std::optional<EraDate>> era;  // looked up on first use
    auto era_date = [&]() -> const std::optional<EraDate>& {
        if (!era) era = era_of(d);
        return *era;
    };
    // Dates have no sign or zero cases, so only the first section is used.
    const std::string_view section = split_sections(mask).front();
    std::string out;
    bool after_hour = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = ascii_lower(section[i]);
        if (std::string_view("ymdhnsge").find(c) == std::string_view::npos) {
            take_literal(section, i, out);
            continue;
        }
        std::size_t run = 1;
        while (i + run < section.size() && ascii_lower(section[i + run]) == c) ++run;
        const std::size_t longest = c == 'y' ? 4 : c == 'g' ? 3 : 2;
        // A run longer than its letter allows is cut, and the rest is read as a new run: six y's
        // are "yyyy" and then "yy".
        std::size_t n = std::min(run, longest);
        // There is no three-letter year: "yyy" is a two-digit year followed by the day of the
        // year.
        if (c == 'y' && n == 3) n = 2;
        i += n;
        // An m means minutes when the last date letter before it was an h. Literals in between do
        // not matter, as they skip this line, so in "mm/dd hh:mm" the first is the month and the
        // second the minutes.
        const bool minute = c == 'n' || (c == 'm' && after_hour);
        after_hour = c == 'h';
        switch (c) {
            case 'y':
                // A single y is the day of the year, not a short year.
                out += n == 4 ? std::to_string(p.year) : n == 2 ? padded(p.year % 100, 2) : std::to_string(day_of_year(p));
                break;
            case 'm':
            case 'n':
                out += padded(minute ? p.minute : p.month, static_cast<int>(n));
                break;
            case 'd':
                out += padded(p.day, static_cast<int>(n));
                break;
            case 'h':
                out += padded(p.hour, static_cast<int>(n));
                break;
            case 's':
                out += padded(p.second, static_cast<int>(n));
                break;
            case 'g':
                // A date outside the eras shows nothing for g, while e falls back to the calendar
                // year.
                if (const auto& e = era_date()) {
                    out += n == 3 ? e->era->name : n == 2 ? e->era->short_name : e->era->letter;
                }
                break;
            case 'e':
                out += padded(era_date() ? era_date()->year : p.year, static_cast<int>(n));
                break;
        }
    }
    return out;
}

// ---- Texts ------------------------------------------------------------------------

std::string format_text(std::string_view text, std::string_view mask) {
    const auto sections = split_sections(mask);
    std::string_view section = sections.front();
    // The second section, where there is one, is for the empty text.
    if (text.empty() && sections.size() > 1) section = sections[1];

    struct Piece {
        bool slot;
        bool blank_fill;  // "@": a blank where no character is left
        std::string literal;
    };
    std::vector<Piece> pieces;
    bool upper = false, lower = false, from_left = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '@' || c == '&') {
            pieces.push_back({true, c == '@', {}});
            ++i;
        } else if (c == '<' || c == '>') {
            // Each sign sets both flags, so the last of several wins and applies to the whole
            // text, wherever it stands in the mask.
            lower = c == '<';
            upper = c == '>';
            ++i;
        } else if (c == '!') {
            from_left = true;
            ++i;
        } else {
            std::string literal;
            take_literal(section, i, literal);
            pieces.push_back({false, false, std::move(literal)});
        }
    }

    std::string value(text);
    if (upper || lower) value = map_case(value, upper);
    // Split by code point so that a placeholder takes a whole character, not one byte of it.
    const std::vector<std::string> chars = code_points(value);
    long long slots = 0;
    for (const auto& piece : pieces) slots += piece.slot;
    // Without placeholders the whole text follows the literals, so ">" alone turns "abc" into
    // "ABC".
    if (slots == 0) {
        std::string out;
        for (const auto& piece : pieces) out += piece.literal;
        return out + value;
    }
    // Placeholders take one character each, from the right (or from the left
    // with "!"); the outermost one takes whatever is left over.
    const long long count = static_cast<long long>(chars.size());
    std::string out;
    long long slot = 0;
    auto append = [&](long long from, long long n) {
        for (long long k = 0; k < n; ++k) out += chars[static_cast<std::size_t>(from + k)];
    };
    for (const auto& piece : pieces) {
        if (!piece.slot) {
            out += piece.literal;
            continue;
        }
        long long from = 0, n = 0;
        // With "@@@", "abcde" is dealt out as "abc", "d", "e", and with "!@@@" as "a", "b", "cde".
        // No character is lost either way, and the blanks for a short text go on the side filled
        // last: "ab" gives " ab" or "ab ".
        if (from_left) {
            from = slot;
            n = slot == slots - 1 ? count - slot : (slot < count ? 1 : 0);
        } else {
            const long long right = slots - 1 - slot;
            if (slot == 0) {
                n = count - right;
            } else {
                from = count - 1 - right;
                n = from >= 0 ? 1 : 0;
            }
        }
        // n is zero or negative when the text is too short to reach this placeholder; "&" then
        // adds nothing.
        if (n > 0) {
            append(from, n);
        } else if (piece.blank_fill) {
            out += ' ';
        }
        ++slot;
    }
    return out;
}

// ---- Dispatch -------------------------------------------------------------------

std::string format_numeric(const Decimal& value, double serial, const std::string& general,
                           std::string_view mask) {
    // The same value comes in three forms, and the kind of mask picks one: exact digits for a
    // number mask, the serial for a date mask, and the general text for a text mask or no mask.
    switch (mask_kind(mask)) {
        case MaskKind::General: return general;
        case MaskKind::Number: return format_number(value, mask);
        case MaskKind::Date: return format_date(Date{serial}, mask);
        case MaskKind::Text: return format_text(general, mask);
    }
    return general;
}

std::string format_string_value(const std::string& text, std::string_view mask) {
    switch (mask_kind(mask)) {
        case MaskKind::General: return text;
        case MaskKind::Number:
            if (auto d = parse_decimal(text)) return format_number(*d, mask);
            // A text that does not read as a number is returned unchanged, without the mask's
            // literals.
            return text;
        case MaskKind::Date:
            // A date reading is tried first; only a text that has none is taken as a serial
            // number.
            if (auto d = parse_date_text(text)) return format_date(*d, mask);
            // Goes through decimal_text so that stod gets plain digits: "1,000" would otherwise
            // stop at the comma and read as 1.
            if (auto d = parse_decimal(text)) return format_date(Date{std::stod(decimal_text(*d))}, mask);
            return text;
        case MaskKind::Text: return format_text(text, mask);
    }
    return text;
}

}  // namespace

std::string Format(double value, std::string_view mask) {
    return format_numeric(decimal_of_double(value), value, general_number_text(value), mask);
}

std::string Format(Currency value, std::string_view mask) {
    const Decimal d = decimal_of_currency(value);
    // The double serves date masks only; number masks and the general text use the exact digits.
    return format_numeric(d, static_cast<double>(value.scaled) / Currency::kScale, decimal_text(d), mask);
}

std::string Format(Date value, std::string_view mask) {
    switch (mask_kind(mask)) {
        case MaskKind::General: return date_to_text(value);
        // A number mask shows the date's serial number, cut to 15 significant digits like a
        // Double.
        case MaskKind::Number: return format_number(decimal_of_double(value.serial), mask);
        case MaskKind::Date: return format_date(value, mask);
        case MaskKind::Text: return format_text(date_to_text(value), mask);
    }
    return date_to_text(value);
}

std::string Format(const Variant& value, std::string_view mask) {
    switch (value.type()) {
        case VarType::Empty:
        // Both give an empty text whatever the mask, literals included.
        case VarType::Null: return "";
        case VarType::Boolean: {
            const bool b = value.as_boolean();
            // True counts as -1, so a number mask of "0" shows "-1", while a text mask or no mask
            // works from the word.
            return format_numeric(decimal_of_integer(b ? -1 : 0), b ? -1 : 0, b ? "True" : "False", mask);
        }
        case VarType::Integer:
        case VarType::Long: {
            // Both integer types widen to long long, so one path serves them and no value is cut.
            const long long n = value.type() == VarType::Integer ? value.as_integer() : value.as_long();
            return format_numeric(decimal_of_integer(n), static_cast<double>(n), std::to_string(n), mask);
        }
        case VarType::Double: return Format(value.as_double(), mask);
        case VarType::Currency: return Format(value.as_currency(), mask);
        case VarType::Date: return Format(value.as_date(), mask);
        case VarType::String: return format_string_value(value.as_string(), mask);
    }
    return "";
}

}  // namespace korvale::vb
