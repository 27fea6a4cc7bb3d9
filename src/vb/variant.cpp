/*
 * Reproduces VB's value rules on Variant: conversions, arithmetic, comparison and the errors they
 * raise. An operator classifies both operands with kind_of, settles Null first, then picks an
 * arithmetic by operand kind and converts both sides through CDbl, CCur or integral_value. Text is
 * read into an exact DecimalNumber, which to_double or to_currency then rounds once; strict
 * conversions use read_numeric_text, while Val has a lenient reader of its own. Failures leave as
 * VbError exceptions from throw_vb_error, and no state is kept between calls.
 */
#include "vb/variant.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "vb/date.h"

namespace korvale::vb {

// A number without a case keeps its value in the VbError and takes the general message. Callers
// count on this function not returning, since several of them have no return statement after it.
void throw_vb_error(int number) {
    const char* text = "アプリケーション定義またはオブジェクト定義のエラーです。";
    switch (number) {
        case kErrInvalidCall: text = "プロシージャの呼び出し、または引数が不正です。"; break;
        case kErrOverflow: text = "オーバーフローしました。"; break;
        case kErrDivisionByZero: text = "0 で除算しました。"; break;
        case kErrTypeMismatch: text = "型が一致しません。"; break;
        case kErrInvalidUseOfNull: text = "Null の使い方が不正です。"; break;
        default: break;
    }
    throw VbError(number, text);
}

namespace {

using Int128 = __int128;

// These limit the scaled 64-bit integer, not the amount itself. One unit is a ten-thousandth, so
// the largest amount is 922337203685477.5807.
constexpr std::int64_t kCurrencyMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kCurrencyMin = std::numeric_limits<std::int64_t>::min();
// VB's date range: 100-01-01 .. 9999-12-31 23:59:59.
constexpr double kDateMin = -657434.0;
// An exclusive bound: serial 2958465 is 9999-12-31, so 2958465.99, a time on that day, must pass
// while 2958466 must not.
constexpr double kDateEnd = 2958466.0;

// These helpers are noreturn so that a switch case or an accessor can end in the call; without the
// attribute a Null case would read as falling through into the next one.
[[noreturn]] void overflow() { throw_vb_error(kErrOverflow); }
[[noreturn]] void mismatch() { throw_vb_error(kErrTypeMismatch); }
[[noreturn]] void null_use() { throw_vb_error(kErrInvalidUseOfNull); }

// ---- Numbers in text ---------------------------------------------------------

// A number read from text: (-1)^negative × digits × 10^exponent, digits without
// leading zeros ("0" for zero).  Kept exact so that Currency reads "0.1" exactly.
struct DecimalNumber {
    // For example "-12.50" becomes negative = true, digits = "1250", exponent = -2. Trailing zeros
    // stay, as they do not disturb the value.
    bool negative = false;
    std::string digits = "0";
    long exponent = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The -1 marks a character that is no hex digit. read_radix also compares the result with its
// radix, so an '8' ends an octal number.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

DecimalNumber from_integer(std::int64_t v) {
    DecimalNumber n;
    n.negative = v < 0;
    // Negating in unsigned arithmetic is defined even for the smallest 64-bit value, whose
    // magnitude has no signed counterpart.
    std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    n.digits = std::to_string(mag);
    return n;
}

// Strips leading zeros of the mantissa so the digit count gives the magnitude.
void normalise(DecimalNumber& n) {
    std::size_t first = n.digits.find_first_not_of('0');
    // Digits that are all zero, or no digits at all, become one canonical zero without sign or
    // exponent. to_double and to_currency recognise zero by comparing digits with "0", so other
    // spellings must not reach them.
    if (first == std::string::npos) {
        n.digits = "0";
        n.exponent = 0;
        n.negative = false;
        return;
    }
    // "0.05" arrives as digits 005 with exponent -2 and leaves as 5 with the same exponent;
    // dropping leading zeros does not change the value.
    n.digits.erase(0, first);
}

// Reads "&H..." / "&O..." digits from text[pos]: VB types a value that fits 16 bits
// as Integer (so &HFFFF is -1) and one that fits 32 bits as Long.  Returns the value
// and advances pos past the digits; Overflow beyond 32 bits.
std::int64_t read_radix(std::string_view text, std::size_t& pos, int radix) {
    std::uint64_t v = 0;
    while (pos < text.size()) {
        int d = hex_digit(text[pos]);
        if (d < 0 || d >= radix) break;
        v = v * radix + d;
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit product cannot wrap however long the text is.
        if (v > 0xFFFFFFFFull) overflow();
        ++pos;
    }
    // The bit pattern is reinterpreted as signed in the width chosen by its size: &H8000 gives
    // -32768, &H10000 gives 65536 and &HFFFFFFFF gives -1.
    if (v <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// Reads an exponent's digits; clamps absurd exponents (they over- or underflow anyway).
long read_exponent_digits(std::string_view text, std::size_t& pos) {
    long e = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        // Once e has reached 100000, further digits are consumed but not added, so e stays below
        // 1000000 and pos still ends up past the whole exponent.
        if (e < 100000) e = e * 10 + (text[pos] - '0');
        ++pos;
    }
    return e;
}

// Line ends are not blanks here, so a text that still carries its CR LF does not read as a number.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The whole text as a number, as VB's conversions and IsNumeric read it: blanks around
// it, a leading sign, digits with thousands commas, a decimal point, an exponent
// (E or D), or "&H"/"&O" digits.  nullopt when the text is not a number.
std::optional<DecimalNumber> read_numeric_text(std::string_view text) {
    // After trimming, the whole rest must be consumed. "12abc" and "- 5" therefore give nullopt,
    // where Val yields 12 and -5.
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty()) return std::nullopt;

    std::size_t pos = 0;
    bool negative = false;
    if (s[pos] == '+' || s[pos] == '-') {
        negative = s[pos] == '-';
        ++pos;
    }
    if (pos + 1 < s.size() && s[pos] == '&') {
        char r = s[pos + 1];
        int radix = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
        if (radix == 0) return std::nullopt;
        pos += 2;
        std::size_t start = pos;
        std::int64_t v = read_radix(s, pos, radix);
        // At least one digit must follow the prefix and nothing may come after the digits: "&H"
        // alone is refused, and so is "&O18", where reading stops at the 8.
        if (pos == start || pos != s.size()) return std::nullopt;
        // The sign applies to the value already reinterpreted as signed, so "-&HFFFF" is 1.
        DecimalNumber n = from_integer(negative ? -v : v);
        return n;
    }

    DecimalNumber n;
    n.negative = negative;
    n.digits.clear();
    bool any_digit = false;
    // A comma is skipped anywhere after the first digit of the whole part, with no check for
    // groups of three: "1,23" reads as 123, while ",5" is refused.
    while (pos < s.size() && (is_digit(s[pos]) || (s[pos] == ',' && any_digit))) {
        if (s[pos] != ',') {
            n.digits += s[pos];
            any_digit = true;
        }
        ++pos;
    }
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && is_digit(s[pos])) {
            n.digits += s[pos];
            // Each decimal joins the mantissa and lowers the exponent by one, so "1.25" becomes
            // 125 × 10^-2 without any rounding.
            --n.exponent;
            any_digit = true;
            ++pos;
        }
    }
    if (!any_digit) return std::nullopt;
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        ++pos;
        bool exp_negative = false;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            exp_negative = s[pos] == '-';
            ++pos;
        }
        // An exponent letter commits the text to having exponent digits: "1E" and "1E+" are not
        // numbers here.
        if (pos >= s.size() || !is_digit(s[pos])) return std::nullopt;
        long x = read_exponent_digits(s, pos);
        // The written exponent adds to the one from the decimals: "1.5E3" has digits 15 and
        // exponent -1 + 3 = 2, which is 1500.
        n.exponent += exp_negative ? -x : x;
    }
    if (pos != s.size()) return std::nullopt;
    // This has to come before the number is handed out, because to_double and to_currency take the
    // digit count as a measure of magnitude.
    normalise(n);
    return n;
}

double to_double(const DecimalNumber& n) {
    // Magnitude = 10^(digits + exponent - 1) roughly; decide the extremes before parsing.
    long magnitude = static_cast<long>(n.digits.size()) + n.exponent;
    // A nonzero value lies between 10^(magnitude - 1) and 10^magnitude, so below -400 it is far
    // under the smallest Double and above 310 far over the largest. Only the range between needs
    // parsing.
    if (n.digits == "0" || magnitude < -400) return 0.0;
    if (magnitude > 310) overflow();
    std::string t = n.digits + "e" + std::to_string(n.exponent);
    double d = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    (void)ptr;
    // from_chars reports too large and too small with the same code and leaves d untouched, so the
    // magnitude tells them apart: 1E309 raises Overflow, 1E-399 becomes 0.
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0) overflow();
        d = 0.0;
    }
    if (!std::isfinite(d)) overflow();
    return n.negative ? -d : d;
}

// Rounds n / d to the nearest integer, a tie to the even one (VB's rounding).
Int128 divide_round_even(Int128 n, Int128 d) {
    // C++ division truncates toward zero and the remainder then decides. 25 / 10 leaves q = 2 with
    // a tie and stays 2, while 35 / 10 leaves q = 3, which is odd, and becomes 4. d must not be
    // zero.
    Int128 q = n / d;
    Int128 r = n % d;
    if (r == 0) return q;
    Int128 twice = (r < 0 ? -r : r) * 2;
    Int128 ad = d < 0 ? -d : d;
    bool away = twice > ad || (twice == ad && (q % 2 != 0));
    // The direction comes from the signs of n and d rather than from q, which may be zero: -7 / 10
    // has q = 0 and must become -1.
    if (away) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// Takes the 128-bit result so that a sum or product of two Currency values is still exact when it
// is tested against the 64-bit range.
Currency currency_checked(Int128 scaled) {
    if (scaled > kCurrencyMax || scaled < kCurrencyMin) overflow();
    return Currency{static_cast<std::int64_t>(scaled)};
}

// Exact decimal to Currency, rounded to four decimals (ties to even).
Currency to_currency(const DecimalNumber& n) {
    if (n.digits == "0") return Currency{};
    const long len = static_cast<long>(n.digits.size());
    // For "0.1" the digits are 1 and the exponent -1, so shift is 3 and the scaled value 1 × 1000,
    // exactly a tenth.
    const long shift = n.exponent + 4;  // scaled value = digits × 10^shift
    const long keep = shift >= 0 ? len : len + shift;  // digits left of the last scaled place
    if (keep < 0) return Currency{};  // below a tenth of the last place
    // Bounds the digits of the scaled value before the loops run: 20 digits fit easily in 128
    // bits, and more than 20 cannot fit Currency. A huge exponent thus ends here instead of
    // multiplying on.
    if (keep + std::max(shift, 0L) > 20) overflow();
    Int128 v = 0;
    for (long i = 0; i < keep; ++i) v = v * 10 + (n.digits[i] - '0');
    for (long i = 0; i < shift; ++i) v *= 10;
    if (keep < len) {
        // The first dropped digit decides; the rest break a tie.
        int d = n.digits[keep] - '0';
        bool rest_nonzero = n.digits.find_first_not_of('0', keep + 1) != std::string::npos;
        // "1.00005" keeps 10000 and drops a lone 5; 10000 is even, so it stays. "1.00015" keeps
        // 10001, which is odd, and becomes 10002. With keep = 0, as for "0.00006", v starts at 0
        // and the 6 raises it to 1.
        if (d > 5 || (d == 5 && (rest_nonzero || v % 2 != 0))) ++v;
    }
    return currency_checked(n.negative ? -v : v);
}

// ---- Kinds of values --------------------------------------------------------

enum class Kind { Empty, Null, Boolean, Integer, Long, Currency, Double, Date, String };

// The arithmetic and conversions branch on Kind, so a VarType added without a case here would be
// treated as Empty.
Kind kind_of(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty: return Kind::Empty;
        case VarType::Null: return Kind::Null;
        case VarType::Boolean: return Kind::Boolean;
        case VarType::Integer: return Kind::Integer;
        case VarType::Long: return Kind::Long;
        case VarType::Currency: return Kind::Currency;
        case VarType::Double: return Kind::Double;
        case VarType::Date: return Kind::Date;
        case VarType::String: return Kind::String;
    }
    return Kind::Empty;
}

// Empty, Boolean, Integer: the kinds VB keeps in 16 bits.
bool is_short_kind(Kind k) { return k == Kind::Empty || k == Kind::Boolean || k == Kind::Integer; }
// Empty belongs to the integral kinds because it counts as 0 in arithmetic; integral_value
// supplies that 0 through its default case.
bool is_integral_kind(Kind k) { return is_short_kind(k) || k == Kind::Long; }

// True is -1, as in VB. The default returns 0 for non-integral kinds too, without an error, so
// callers must have checked the kind first.
std::int64_t integral_value(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Boolean: return v.as_boolean() ? -1 : 0;
        case Kind::Integer: return v.as_integer();
        case Kind::Long: return v.as_long();
        default: return 0;
    }
}

DecimalNumber numeric_text_or_mismatch(const std::string& s) {
    auto n = read_numeric_text(s);
    if (!n) mismatch();
    return *n;
}

double double_of_currency(Currency c) { return static_cast<double>(c.scaled) / Currency::kScale; }

Currency currency_of_double(double d) {
    if (!std::isfinite(d)) overflow();
    double scaled = std::nearbyint(d * Currency::kScale);
    // The lower bound is -2^63 and allowed, the upper one 2^63 and excluded, since a Double cannot
    // represent 2^63 - 1. The test comes before the cast because casting an out-of-range Double is
    // undefined; it also catches a product that became infinite.
    if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18)) overflow();
    return Currency{static_cast<std::int64_t>(scaled)};
}

Date checked_date(double serial) {
    // Written as a negated range test so that NaN, which fails both comparisons, raises Overflow
    // too.
    if (!(serial >= kDateMin && serial < kDateEnd)) overflow();
    return Date{serial};
}

// VB raises Overflow where IEEE arithmetic would carry on with infinity, so Double results of Add,
// Sub, Mul and Div pass through here.
double checked_double(double d) {
    if (!std::isfinite(d)) overflow();
    return d;
}

// An integer result of 16- or 32-bit arithmetic, widened as VB widens Variants:
// Integer to Long, Long to Double.
Variant integral_result(std::int64_t r, bool short_operands) {
    // Two Integers giving 32767 + 1 skip this branch and yield the Long 32768. Once a Long is
    // involved the result stays Long even when small: Long 1 + Integer 1 is Long 2.
    if (short_operands && r >= std::numeric_limits<Integer>::min() && r <= std::numeric_limits<Integer>::max())
        return Variant(static_cast<Integer>(r));
    // from_long is needed because the plain integer constructors pick the narrowest type and would
    // turn a small Long back into an Integer.
    if (r >= std::numeric_limits<Long>::min() && r <= std::numeric_limits<Long>::max())
        return Variant::from_long(static_cast<Long>(r));
    return Variant(static_cast<double>(r));
}

// ---- Text of numbers ----------------------------------------------------------

std::string double_text(double d) {
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (d == 0) return "0";
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. The general format
    // moves to an exponent for large and tiny values, and the loop below raises its letter, as in
    // 1E+15.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    (void)ec;
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string currency_text(Currency c) {
    // The unsigned magnitude keeps the smallest Currency value representable, as in from_integer.
    std::uint64_t mag = c.scaled < 0 ? 0 - static_cast<std::uint64_t>(c.scaled) : static_cast<std::uint64_t>(c.scaled);
    std::string s = std::to_string(mag / Currency::kScale);
    std::uint64_t frac = mag % Currency::kScale;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        // The fraction needs its leading zeros back before trailing ones go: scaled 10500 leaves
        // frac = 500, padded to "0500" and trimmed to "05", giving "1.05".
        f.insert(0, 4 - f.size(), '0');
        f.erase(f.find_last_not_of('0') + 1);
        s += "." + f;
    }
    // The sign is added from the scaled value, because the whole part of -0.5 is 0 and would lose
    // it.
    if (c.scaled < 0) s.insert(0, "-");
    return s;
}

// Rounds to a whole number with ties to even, within [lo, hi] or Overflow.
std::int64_t round_to_range(const Variant& v, std::int64_t lo, std::int64_t hi) {
    std::int64_t r = 0;
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Empty: r = 0; break;
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Long: r = integral_value(v); break;
        case Kind::Currency:
            // Works on the scaled integer, so ties are judged exactly: 2.5 gives 2 and 3.5 gives
            // 4.
            r = static_cast<std::int64_t>(divide_round_even(v.as_currency().scaled, Currency::kScale));
            break;
        case Kind::Double:
        case Kind::Date:
        case Kind::String: {
            double d = std::nearbyint(CDbl(v));
            // The range must be tested before the cast, which is undefined for a Double outside 64
            // bits. The test uses the rounded value, so CInt of 32767.5 rounds to 32768 and raises
            // Overflow. The other kinds are tested after the switch.
            if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) overflow();
            r = static_cast<std::int64_t>(d);
            break;
        }
    }
    if (r < lo || r > hi) overflow();
    return r;
}

std::optional<bool> boolean_word(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    // Only a is folded, and only its ASCII letters, so w must be given in lower case.
    auto equals_nocase = [](std::string_view a, std::string_view w) {
        if (a.size() != w.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != w[i]) return false;
        }
        return true;
    };
    if (equals_nocase(s, "true")) return true;
    if (equals_nocase(s, "false")) return false;
    return std::nullopt;
}

template <typename T>
int three_way(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

// ---- Variant --------------------------------------------------------------------

Variant::Variant(int i) {
    // Picks the narrowest type that holds the value, as a VB literal would; use from_long where a
    // small number must remain a Long.
    if (i >= std::numeric_limits<Integer>::min() && i <= std::numeric_limits<Integer>::max())
        v_ = static_cast<Integer>(i);
    else
        v_ = static_cast<Long>(i);
}

Variant::Variant(long i) : Variant(static_cast<long long>(i)) {}

// A value beyond 32 bits becomes a Double, which holds whole numbers exactly only up to 2^53.
Variant::Variant(long long i) {
    if (i >= std::numeric_limits<Integer>::min() && i <= std::numeric_limits<Integer>::max())
        v_ = static_cast<Integer>(i);
    else if (i >= std::numeric_limits<Long>::min() && i <= std::numeric_limits<Long>::max())
        v_ = static_cast<Long>(i);
    else
        v_ = static_cast<double>(i);
}

VarType Variant::type() const {
    // The case numbers are the positions of the alternatives inside v_. Reordering or inserting an
    // alternative there must be matched here, or values are reported under the wrong type.
    switch (v_.index()) {
        case 0: return VarType::Empty;
        case 1: return VarType::Null;
        case 2: return VarType::Boolean;
        case 3: return VarType::Integer;
        case 4: return VarType::Long;
        case 5: return VarType::Currency;
        case 6: return VarType::Double;
        case 7: return VarType::Date;
        default: return VarType::String;
    }
}

// Looks at the stored type alone: Empty, Boolean and numeric text are not numbers here, though
// IsNumeric accepts them.
bool Variant::is_number() const {
    return std::holds_alternative<Integer>(v_) || std::holds_alternative<Long>(v_) ||
           std::holds_alternative<Currency>(v_) || std::holds_alternative<double>(v_);
}

// The as_ accessors read the stored type and raise Type mismatch for another one; converting is
// the task of the C functions below.
bool Variant::as_boolean() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    mismatch();
}
Integer Variant::as_integer() const {
    if (auto p = std::get_if<Integer>(&v_)) return *p;
    mismatch();
}
Long Variant::as_long() const {
    if (auto p = std::get_if<Long>(&v_)) return *p;
    // The one widening among the accessors: an Integer can be read as a Long without loss.
    if (auto p = std::get_if<Integer>(&v_)) return *p;
    mismatch();
}
double Variant::as_double() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    mismatch();
}
Currency Variant::as_currency() const {
    if (auto p = std::get_if<Currency>(&v_)) return *p;
    mismatch();
}
Date Variant::as_date() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    mismatch();
}
// The reference points into this Variant and is valid only while it lives and keeps its value.
const std::string& Variant::as_string() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    mismatch();
}

// ---- Inspection -------------------------------------------------------------------

bool IsNull(const Variant& v) { return v.is_null(); }
bool IsEmpty(const Variant& v) { return v.is_empty(); }

bool IsNumeric(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null:
        // A Date is not numeric although CDbl accepts it. Empty and Boolean take the default and
        // are numeric.
        case Kind::Date: return false;
        case Kind::String: {
            try {
                return read_numeric_text(v.as_string()).has_value();
            } catch (const VbError&) {
                return false;  // "&H" digits beyond 32 bits
            }
        }
        default: return true;
    }
}

// Numbers answer False even when CDate would convert them; a text counts only if parse_date_text
// can read it.
bool IsDate(const Variant& v) {
    if (v.is_date()) return true;
    if (v.is_string()) return parse_date_text(v.as_string()).has_value();
    return false;
}

// ---- Conversions ------------------------------------------------------------------

std::string CStr(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Empty: return "";
        // Null is an error here, whereas Concat lets a single Null stand for an empty text.
        case Kind::Null: null_use();
        case Kind::Boolean: return v.as_boolean() ? "True" : "False";
        case Kind::Integer:
        case Kind::Long: return std::to_string(integral_value(v));
        case Kind::Currency: return currency_text(v.as_currency());
        case Kind::Double: return double_text(v.as_double());
        case Kind::Date: return date_to_text(v.as_date());
        case Kind::String: return v.as_string();
    }
    return "";
}

// round_to_range has already raised Overflow for anything outside 16 bits, so the cast loses
// nothing.
Integer CInt(const Variant& v) {
    return static_cast<Integer>(
        round_to_range(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

Long CLng(const Variant& v) {
    return static_cast<Long>(round_to_range(v, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
}

// The common route to a Double for arithmetic, comparison and rounding. Empty is 0 and a Date
// gives its serial. Text must read as a number, so "True" is a Type mismatch here although CBool
// accepts it.
double CDbl(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Empty: return 0;
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Long: return static_cast<double>(integral_value(v));
        case Kind::Currency: return double_of_currency(v.as_currency());
        case Kind::Double: return v.as_double();
        case Kind::Date: return v.as_date().serial;
        case Kind::String: return to_double(numeric_text_or_mismatch(v.as_string()));
    }
    return 0;
}

Currency CCur(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Empty: return Currency{};
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Long: return Currency::from_units(integral_value(v));
        case Kind::Currency: return v.as_currency();
        case Kind::Double: return currency_of_double(v.as_double());
        case Kind::Date: return currency_of_double(v.as_date().serial);
        // Text goes straight from decimal digits to the scaled integer. A detour through Double
        // could push a value that sits on a tie to the wrong side.
        case Kind::String: return to_currency(numeric_text_or_mismatch(v.as_string()));
    }
    return Currency{};
}

bool CBool(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Empty: return false;
        case Kind::Boolean: return v.as_boolean();
        case Kind::Integer:
        case Kind::Long: return integral_value(v) != 0;
        case Kind::Currency: return v.as_currency().scaled != 0;
        case Kind::Double: return v.as_double() != 0;
        case Kind::Date: return v.as_date().serial != 0;
        case Kind::String: {
            // The words are tried first, because "True" would fail as a number. Any other text
            // must be numeric: "0.0" is False, "2" is True and "abc" a Type mismatch.
            if (auto b = boolean_word(v.as_string())) return *b;
            return to_double(numeric_text_or_mismatch(v.as_string())) != 0;
        }
    }
    return false;
}

Date CDate(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Date: return v.as_date();
        case Kind::String: {
            // Text is read by parse_date_text alone, with no second try as a serial number.
            if (auto d = parse_date_text(v.as_string())) return *d;
            mismatch();
        }
        // Other kinds are taken as a serial, with Empty giving serial 0, and must lie in VB's date
        // range.
        default: return checked_date(CDbl(v));
    }
}

// Reads the longest numeric beginning and ignores the rest, so unreadable text gives 0 instead of
// Type mismatch: "12abc" is 12 and "1 234" is 1234. A comma ends the number, making "1,234" 1.
// Overflow can still be raised.
double Val(std::string_view text) {
    // Blanks, tabs and line feeds are ignored wherever they stand.
    std::string t;
    t.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') t += c;

    std::size_t pos = 0;
    if (t.size() >= 2 && t[0] == '&') {
        int radix = (t[1] == 'H' || t[1] == 'h') ? 16 : (t[1] == 'O' || t[1] == 'o') ? 8 : 0;
        if (radix == 0) return 0;
        pos = 2;
        // Reading stops at the first character that is no digit of the radix, so "&H1G" is 1 and
        // "&H" alone is 0.
        return static_cast<double>(read_radix(t, pos, radix));
    }
    DecimalNumber n;
    n.digits.clear();
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        n.negative = t[pos] == '-';
        ++pos;
    }
    bool any_digit = false;
    while (pos < t.size() && is_digit(t[pos])) {
        n.digits += t[pos++];
        any_digit = true;
    }
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        while (pos < t.size() && is_digit(t[pos])) {
            n.digits += t[pos++];
            --n.exponent;
            any_digit = true;
        }
    }
    if (!any_digit) return 0;
    if (pos < t.size() && (t[pos] == 'E' || t[pos] == 'e' || t[pos] == 'D' || t[pos] == 'd')) {
        // The exponent is tried with a separate position and counts only if a digit follows; "3E"
        // and "3E+" are simply 3.
        std::size_t p = pos + 1;
        bool exp_negative = false;
        if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
            exp_negative = t[p] == '-';
            ++p;
        }
        if (p < t.size() && is_digit(t[p])) {
            long x = read_exponent_digits(t, p);
            n.exponent += exp_negative ? -x : x;
        }
    }
    normalise(n);
    return to_double(n);
}

// A number gets a leading blank in the place of a minus sign: 5 gives " 5" and -5 gives "-5".
// Boolean and Date texts come from CStr without that blank.
std::string Str(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: null_use();
        case Kind::Boolean:
        case Kind::Date: return CStr(v);
        // Text is converted to a Double first and then formatted as a number, so this recurses
        // once at most.
        case Kind::String: return Str(Variant(CDbl(v)));
        default: break;
    }
    // CStr of Empty is an empty text, but Str must show a zero; this also ensures that s[0] below
    // exists.
    std::string s = v.is_empty() ? std::string("0") : CStr(v);
    // Str writes a fraction below one without its leading zero: " .5", "-.5".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (s[0] != '-') s.insert(0, " ");
    return s;
}

namespace {

enum class Rounding { Fix, Int };

// Shared by Fix, which cuts toward zero, and Int, which goes down. The two differ only for
// negative values with a fraction: -1.5 gives -1 and -2. Null passes through, and the result keeps
// the operand's type except that Empty and Boolean become Integer and text becomes Double.
Variant whole_part(const Variant& v, Rounding how) {
    switch (kind_of(v)) {
        case Kind::Null: return Variant::null();
        case Kind::Empty: return Variant(Integer{0});
        case Kind::Boolean: return Variant(static_cast<Integer>(integral_value(v)));
        case Kind::Integer:
        case Kind::Long: return v;
        case Kind::Currency: {
            std::int64_t s = v.as_currency().scaled;
            std::int64_t q = s / Currency::kScale;
            // For -1.5 the scaled value -15000 divides to -1 with remainder -5000; the negative
            // remainder shows that truncation went up, so Int steps down to -2.
            if (how == Rounding::Int && s % Currency::kScale < 0) --q;
            return Variant(Currency::from_units(q));
        }
        case Kind::Date: {
            double d = v.as_date().serial;
            return Variant(Date{how == Rounding::Fix ? std::trunc(d) : std::floor(d)});
        }
        case Kind::Double:
        case Kind::String: {
            double d = CDbl(v);
            return Variant(how == Rounding::Fix ? std::trunc(d) : std::floor(d));
        }
    }
    return v;
}

}  // namespace

Variant Fix(const Variant& v) { return whole_part(v, Rounding::Fix); }
Variant Int(const Variant& v) { return whole_part(v, Rounding::Int); }

Variant Abs(const Variant& v) {
    switch (kind_of(v)) {
        case Kind::Null: return Variant::null();
        case Kind::Empty: return Variant(Integer{0});
        case Kind::Boolean:
        // The absolute value of -32768 does not fit an Integer, so integral_result widens it to
        // the Long 32768; in the same way the smallest Long becomes a Double.
        case Kind::Integer: return integral_result(std::llabs(integral_value(v)), true);
        case Kind::Long: return integral_result(std::llabs(integral_value(v)), false);
        case Kind::Currency: {
            std::int64_t s = v.as_currency().scaled;
            // The smallest scaled value has no positive counterpart in 64 bits, and negating it
            // would be undefined.
            if (s == kCurrencyMin) overflow();
            return Variant(Currency{s < 0 ? -s : s});
        }
        case Kind::Date: return Variant(Date{std::fabs(v.as_date().serial)});
        case Kind::Double:
        case Kind::String: return Variant(std::fabs(CDbl(v)));
    }
    return v;
}

// ---- Operators ----------------------------------------------------------------------

namespace {

enum class Op { Add, Sub, Mul };

// The operands have at most 32 bits, so even their product fits in 64 bits and the true result is
// known before integral_result chooses its type.
Variant integral_op(Op op, const Variant& a, const Variant& b) {
    std::int64_t x = integral_value(a), y = integral_value(b);
    std::int64_t r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    return integral_result(r, is_short_kind(kind_of(a)) && is_short_kind(kind_of(b)));
}

Variant currency_op(Op op, const Variant& a, const Variant& b) {
    Int128 x = CCur(a).scaled, y = CCur(b).scaled;
    switch (op) {
        case Op::Add: return Variant(currency_checked(x + y));
        case Op::Sub: return Variant(currency_checked(x - y));
        // Both factors carry the scale, so the product carries it twice and is divided by it once:
        // 1.5 × 2.5 is 15000 × 25000 = 375000000, which becomes 37500, or 3.75.
        case Op::Mul: return Variant(currency_checked(divide_round_even(x * y, Currency::kScale)));
    }
    return Variant();
}

double double_op(Op op, double x, double y) {
    return checked_double(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
}

bool either(Kind a, Kind b, Kind k) { return a == k || b == k; }

}  // namespace

Variant Add(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return Variant::null();
    // Two texts join, so "1" + "2" is "12", while "1" + 2 reaches the Double branch below and
    // gives 3.
    if (ka == Kind::String && kb == Kind::String) return Variant(a.as_string() + b.as_string());
    // Empty beside a text gives the text unchanged.
    if (ka == Kind::Empty && kb == Kind::String) return b;
    if (kb == Kind::Empty && ka == Kind::String) return a;
    // The order of these tests is the precedence of the types: Date before Currency before Double
    // and text. A Double beside a Currency is therefore rounded to four decimals before adding.
    if (either(ka, kb, Kind::Date)) return Variant(checked_date(CDbl(a) + CDbl(b)));
    if (either(ka, kb, Kind::Currency)) return currency_op(Op::Add, a, b);
    if (either(ka, kb, Kind::Double) || either(ka, kb, Kind::String))
        return Variant(double_op(Op::Add, CDbl(a), CDbl(b)));
    return integral_op(Op::Add, a, b);
}

Variant Sub(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return Variant::null();
    // The difference of two dates is a number of days, returned as a Double. It has to be tested
    // before the next line, which would make a Date of it.
    if (ka == Kind::Date && kb == Kind::Date) return Variant(double_op(Op::Sub, CDbl(a), CDbl(b)));
    if (either(ka, kb, Kind::Date)) return Variant(checked_date(CDbl(a) - CDbl(b)));
    if (either(ka, kb, Kind::Currency)) return currency_op(Op::Sub, a, b);
    if (either(ka, kb, Kind::Double) || either(ka, kb, Kind::String))
        return Variant(double_op(Op::Sub, CDbl(a), CDbl(b)));
    return integral_op(Op::Sub, a, b);
}

Variant Mul(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return Variant::null();
    // The precedence differs from Add: a Double, text or Date beside a Currency makes the product
    // a Double, and a Date is just its serial.
    if (either(ka, kb, Kind::Double) || either(ka, kb, Kind::String) || either(ka, kb, Kind::Date))
        return Variant(double_op(Op::Mul, CDbl(a), CDbl(b)));
    if (either(ka, kb, Kind::Currency)) return currency_op(Op::Mul, a, b);
    return integral_op(Op::Mul, a, b);
}

Variant Div(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return Variant::null();
    // Division stays in scaled integers only when one side is Currency and the other is Currency
    // or integral; a Double, text or Date moves it to Double.
    bool exact = either(ka, kb, Kind::Currency) && (ka == Kind::Currency || is_integral_kind(ka)) &&
                 (kb == Kind::Currency || is_integral_kind(kb));
    if (exact) {
        Int128 x = CCur(a).scaled, y = CCur(b).scaled;
        if (y == 0) throw_vb_error(x == 0 ? kErrOverflow : kErrDivisionByZero);
        // The scales of x and y cancel, so x is scaled once more first: 1 / 3 is 10000 × 10000 /
        // 30000, rounded to 3333, which is 0.3333.
        return Variant(currency_checked(divide_round_even(x * Currency::kScale, y)));
    }
    double x = CDbl(a), y = CDbl(b);
    // VB: 0 / 0 is an Overflow, anything else over 0 a Division by zero.
    if (y == 0) throw_vb_error(x == 0 ? kErrOverflow : kErrDivisionByZero);
    // Integral operands end here too, so 7 / 2 is 3.5 and 4 / 2 is the Double 2.
    return Variant(checked_double(x / y));
}

namespace {

// Operands of \ and Mod: rounded to whole numbers first; Integer when both are
// 16-bit kinds, else Long.
template <typename F>
Variant integer_division(const Variant& a, const Variant& b, F op) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return Variant::null();
    std::int64_t x = CLng(a), y = CLng(b);
    if (y == 0) throw_vb_error(kErrDivisionByZero);
    std::int64_t r = op(x, y);
    bool short_operands = is_short_kind(ka) && is_short_kind(kb);
    // The smallest Long divided by -1 gives 2147483648. integral_result would widen that to a
    // Double, so it has to be refused first.
    if (!short_operands && (r < std::numeric_limits<Long>::min() || r > std::numeric_limits<Long>::max()))
        overflow();
    return integral_result(r, short_operands);
}

}  // namespace

Variant IDiv(const Variant& a, const Variant& b) {
    return integer_division(a, b, [](std::int64_t x, std::int64_t y) { return x / y; });
}

// The remainder takes the sign of the left operand: -7 Mod 3 is -1 and 7 Mod -3 is 1.
Variant Mod(const Variant& a, const Variant& b) {
    return integer_division(a, b, [](std::int64_t x, std::int64_t y) { return x % y; });
}

Variant Neg(const Variant& a) {
    switch (kind_of(a)) {
        case Kind::Null: return Variant::null();
        case Kind::Empty: return Variant(Integer{0});
        case Kind::Boolean:
        // Negating True gives 1, and -32768 widens to the Long 32768.
        case Kind::Integer: return integral_result(-integral_value(a), true);
        case Kind::Long: return integral_result(-integral_value(a), false);
        case Kind::Currency: {
            std::int64_t s = a.as_currency().scaled;
            if (s == kCurrencyMin) overflow();
            return Variant(Currency{-s});
        }
        // The date range is not symmetric around 0: serial 2958465 is a valid date, but its
        // negative lies below the lower limit and raises Overflow.
        case Kind::Date: return Variant(checked_date(-a.as_date().serial));
        case Kind::Double:
        case Kind::String: return Variant(-CDbl(a));
    }
    return a;
}

// Null results only when both sides are Null; a single Null adds nothing to the text. Other kinds
// are written as CStr writes them, so Empty adds nothing either.
Variant Concat(const Variant& a, const Variant& b) {
    if (a.is_null() && b.is_null()) return Variant::null();
    std::string s = a.is_null() ? std::string() : CStr(a);
    if (!b.is_null()) s += CStr(b);
    return Variant(std::move(s));
}

// ---- Comparison ---------------------------------------------------------------------

namespace {

// A number and a text: the text must read as a number (else Type mismatch) and
// the two compare numerically; Currency against the text's exact value.
int compare_number_with_text(const Variant& number, const std::string& text) {
    // Read outside the try block, so that a text which is no number still raises Type mismatch;
    // the catch below is meant for Currency's Overflow alone.
    DecimalNumber n = numeric_text_or_mismatch(text);
    Kind k = kind_of(number);
    if (k == Kind::Currency || is_integral_kind(k)) {
        try {
            // Comparing scaled integers keeps Currency 0.1 equal to the text "0.1". For 5 against
            // "1E20", to_currency overflows and the comparison continues as Doubles.
            return three_way(CCur(number).scaled, to_currency(n).scaled);
        } catch (const VbError&) {
            // The text lies beyond Currency's range: compare as Doubles.
        }
    }
    return three_way(CDbl(number), to_double(n));
}

int compare_date_with_text(const Variant& date, const std::string& text) {
    // The text is tried as a date first; failing that, it must be a number, which is compared with
    // the serial.
    if (auto d = parse_date_text(text)) return three_way(date.as_date().serial, d->serial);
    return compare_number_with_text(Variant(date.as_date().serial), text);
}

int compare_numbers(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (is_integral_kind(ka) && is_integral_kind(kb)) return three_way(integral_value(a), integral_value(b));
    bool exact_a = ka == Kind::Currency || is_integral_kind(ka);
    bool exact_b = kb == Kind::Currency || is_integral_kind(kb);
    // Currency against Currency or an integral kind is decided on scaled integers, free of binary
    // rounding. Once a Double or Date takes part, both sides are compared as Doubles.
    if (exact_a && exact_b) return three_way(CCur(a).scaled, CCur(b).scaled);
    return three_way(CDbl(a), CDbl(b));
}

std::optional<int> compare_or_null(const Variant& a, const Variant& b) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null) return std::nullopt;
    // Texts compare byte by byte, so case matters; three_way reduces the result of compare to -1,
    // 0 or 1.
    if (ka == Kind::String && kb == Kind::String) return three_way(a.as_string().compare(b.as_string()), 0);
    // Empty equals the empty text and sorts before any other. This must be settled before the
    // number branches, where Empty would count as 0 and an empty text would be a Type mismatch.
    if (ka == Kind::String && kb == Kind::Empty) return a.as_string().empty() ? 0 : 1;
    if (ka == Kind::Empty && kb == Kind::String) return b.as_string().empty() ? 0 : -1;
    // The helpers expect the text on the right, so the operands are swapped and the sign of the
    // result is turned back.
    if (ka == Kind::String) {
        return kb == Kind::Date ? -compare_date_with_text(b, a.as_string())
                                : -compare_number_with_text(b, a.as_string());
    }
    if (kb == Kind::String) {
        return ka == Kind::Date ? compare_date_with_text(a, b.as_string()) : compare_number_with_text(a, b.as_string());
    }
    return compare_numbers(a, b);
}

// Shared by the six operators below: a Null operand makes the answer Null, not False, and
// otherwise test turns the three-way result into a Boolean.
Variant comparison(const Variant& a, const Variant& b, bool (*test)(int)) {
    auto c = compare_or_null(a, b);
    if (!c) return Variant::null();
    return Variant(test(*c));
}

}  // namespace

// An int cannot carry Null, so a Null operand raises an error here where Eq and the other
// operators return Null.
int Compare(const Variant& a, const Variant& b) {
    auto c = compare_or_null(a, b);
    if (!c) null_use();
    return *c;
}

Variant Eq(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c == 0; });
}
Variant Ne(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c != 0; });
}
Variant Lt(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c < 0; });
}
Variant Le(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c <= 0; });
}
Variant Gt(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c > 0; });
}
Variant Ge(const Variant& a, const Variant& b) {
    return comparison(a, b, [](int c) { return c >= 0; });
}

// Decides a condition as VB's If does: a Null result, such as that of a comparison with Null,
// counts as False instead of raising the error CBool would. Text that is neither a Boolean word
// nor a number still raises Type mismatch.
bool Truth(const Variant& v) {
    if (v.is_null()) return false;
    return CBool(v);
}

}  // namespace korvale::vb
