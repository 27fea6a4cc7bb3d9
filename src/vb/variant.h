// The Visual Basic Variant and the scalar types the system's code is written in.
//
// Empty and Null are distinct.  Integer is 16-bit, Long 32-bit, Boolean True is -1.
// Currency is exact: an int64 scaled by 10,000 (at most 15 integer digits in VB;
// the system itself never needs more than 14).  Date is a VB serial date: days
// since 1899-12-30, the fraction being the time of day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "vb/errors.h"

namespace korvale::vb {

inline constexpr int kErrDivisionByZero = 11;
inline constexpr int kErrInvalidUseOfNull = 94;

// Throws the VbError of that number with VB's own (Japanese-locale) message text.
[[noreturn]] void throw_vb_error(int number);

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Boolean = bool;  // stored as C++ bool; CInt(True) is -1

inline constexpr Integer kTrue = -1;
inline constexpr Integer kFalse = 0;

struct Currency {
    static constexpr std::int64_t kScale = 10000;
    std::int64_t scaled = 0;  // value × 10,000

    static Currency from_units(std::int64_t units) { return Currency{units * kScale}; }
    friend bool operator==(Currency a, Currency b) = default;
};

struct Date {
    double serial = 0;  // days since 1899-12-30; fraction = time of day
    friend bool operator==(Date a, Date b) = default;
};

// VarType codes as VB reports them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
};

struct NullTag {
    friend bool operator==(NullTag, NullTag) = default;
};

class Variant {
public:
    Variant() = default;  // Empty
    Variant(bool b) : v_(b) {}
    Variant(Integer i) : v_(i) {}
    // A plain int is typed as VB types a literal: Integer when it fits, else Long
    // (long and long long: Double beyond Long).  Long is the same C++ type as int,
    // so Variant(Long) takes this rule too; from_long makes a Long whatever the value.
    Variant(int i);
    Variant(long i);
    Variant(long long i);
    static Variant from_long(Long l) {
        Variant v;
        v.v_ = l;
        return v;
    }
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(Date d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}

    static Variant null() {
        Variant v;
        v.v_ = NullTag{};
        return v;
    }
    static Variant empty() { return Variant(); }

    VarType type() const;
    bool is_empty() const { return std::holds_alternative<std::monostate>(v_); }
    bool is_null() const { return std::holds_alternative<NullTag>(v_); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }
    bool is_date() const { return std::holds_alternative<Date>(v_); }
    bool is_boolean() const { return std::holds_alternative<bool>(v_); }
    // Integer, Long, Currency, Double (not Boolean, not a numeric text).
    bool is_number() const;

    // Exact accessors: valid only for the held type (checked; VbError 13 otherwise).
    // as_long also takes an Integer (see the int constructor).
    bool as_boolean() const;
    Integer as_integer() const;
    Long as_long() const;
    double as_double() const;
    Currency as_currency() const;
    Date as_date() const;
    const std::string& as_string() const;

    // Same type and same value (no VB coercion); for tests and containers.
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    std::variant<std::monostate, NullTag, bool, Integer, Long, Currency, double, Date, std::string> v_;
};

// ---- Inspection -----------------------------------------------------------
bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
// VB IsNumeric: numbers, Booleans, Empty, and texts that read fully as a number
// (leading/trailing blanks, sign, decimal point, thousands commas, exponent).
bool IsNumeric(const Variant& v);
// VB IsDate: a Date, or a text that CDate accepts.
bool IsDate(const Variant& v);

// ---- Conversions (VB semantics; Null where VB raises "Invalid use of Null" throws VbError 94) --
// CStr: numbers without a leading blank, Double as VB prints it (up to 15
// significant digits, "1E+16" style beyond), Currency with up to 4 decimals,
// Boolean "True"/"False", Date as "YYYY/MM/DD", "YYYY/MM/DD H:MM:SS" or "H:MM:SS"
// (the Japanese locale's short forms), Empty "".
std::string CStr(const Variant& v);
// CInt/CLng round half to even (banker's rounding), Overflow (VbError 6) out of range;
// a numeric text is read first; Empty is 0.
Integer CInt(const Variant& v);
Long CLng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
bool CBool(const Variant& v);
// CDate: a Date, a number (serial), or a date text ("YYYY/MM/DD", "YYYY/M/D",
// "YYYY-MM-DD", era-prefixed "H11/11/14", "平成11年11月14日", times "H:MM[:SS]").
Date CDate(const Variant& v);
// CVar of a Boolean etc. is the value itself; provided for symmetry with VB's Val.
// Val: reads the leading number of a text (blanks ignored anywhere, "&H"/"&O"
// prefixes, stops at the first other character); always a Double.
double Val(std::string_view text);
// Str: like CStr for numbers but with a leading blank for non-negative values,
// and without the zero before the point of a fraction (" .5", "-.25"), as VB prints.
std::string Str(const Variant& v);
// Fix / Int of a number (Null propagates).
Variant Fix(const Variant& v);
Variant Int(const Variant& v);
Variant Abs(const Variant& v);

// ---- Operators with VB semantics (Null propagates; Empty is 0 or "") ----------
// Result types follow VB's widening: Integer < Long < Currency, Double; + and -
// keep Currency beside a Double, * gives Double (VB orders the two so); a Date
// plus or minus a number is a Date, Date - Date a Double; a numeric text counts as
// a Double.  Overflow promotes Integer to Long and Long to Double as VB does for
// Variants; Currency and Double overflow raise VbError 6.
Variant Add(const Variant& a, const Variant& b);  // + : two texts concatenate
Variant Sub(const Variant& a, const Variant& b);
Variant Mul(const Variant& a, const Variant& b);
// / : Double; Currency over Currency or a whole number stays Currency, exact to four
// decimals rounded half to even.  x / 0 is Division by zero (11), 0 / 0 Overflow.
Variant Div(const Variant& a, const Variant& b);
Variant IDiv(const Variant& a, const Variant& b);  // \ : integer division after rounding
Variant Mod(const Variant& a, const Variant& b);
Variant Neg(const Variant& a);
Variant Concat(const Variant& a, const Variant& b);  // & : Null & x = x; Null & Null = Null

// Comparison: number with number numerically, text with text by code point
// (Option Compare Binary), a number with a numeric text numerically (a text that
// is not a number: Type mismatch, as VB raises beside a numeric operand), a Date
// with a date text by date, Empty as 0 or "".  Null on either side gives Null (as
// a Variant); Compare returns -1/0/1 and throws VbError 94 for Null.
int Compare(const Variant& a, const Variant& b);
Variant Eq(const Variant& a, const Variant& b);
Variant Ne(const Variant& a, const Variant& b);
Variant Lt(const Variant& a, const Variant& b);
Variant Le(const Variant& a, const Variant& b);
Variant Gt(const Variant& a, const Variant& b);
Variant Ge(const Variant& a, const Variant& b);
// The truth of a condition as an If statement reads it: Null counts as False.
bool Truth(const Variant& v);

}  // namespace korvale::vb
