/*
 * Converts an item's typed text into its value and the value back into display text. QN_Val
 * chooses the reader by FormatClass and, for dates, numbers and plain text, reports in FractionC
 * what the value itself cannot hold: for a number the state of its sign and decimals, for a text
 * the width of its trailing blanks. QN_Format takes that state back while Final is false, so that
 * the item still shows "-" or "1.50" during typing, and ignores it once Final is true.
 * QN_InitValSub runs both ways in one step to load a value into an item.
 */
#include "runtime/value_format.h"

#include <algorithm>
#include <cstdint>

#include "runtime/system_error.h"
#include "vb/date.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

constexpr std::string_view kFullWidthBlank = "\u3000";

// Largest number of integer digits and of decimals a Currency item keeps.
constexpr std::size_t kMaxIntegerDigits = 14;
constexpr std::size_t kMaxDecimals = 4;

// A count of zero or less gives an empty text, so callers may pass a plain difference of widths
// without testing its sign first.
std::string blanks(long count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : ""; }

std::string zeros(long count) { return count > 0 ? std::string(static_cast<std::size_t>(count), '0') : ""; }

long width_of(std::string_view text) { return vb::LenWid(text); }

// Blanks added on the right (left) up to w display positions.
std::string pad_right(std::string f, long w) { return f + blanks(w - width_of(f)); }
std::string pad_left(const std::string& f, long w) { return blanks(w - width_of(f)) + f; }

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool starts_with(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The text without trailing half- and full-width blanks.
std::string strip_trailing_blanks(std::string_view text) {
    // One blank goes per turn, so half- and full-width blanks mixed in any order are all removed.
    for (;;) {
        if (ends_with(text, " ")) {
            text.remove_suffix(1);
        } else if (ends_with(text, kFullWidthBlank)) {
            text.remove_suffix(kFullWidthBlank.size());
        } else {
            return std::string(text);
        }
    }
}

bool is_numeric_type(Integer format_class) {
    return format_class == kTypeNumb || format_class == Cn_Snum || format_class == kTypeChnu ||
           format_class == Cn_Schn;
}

// ---- Reading ---------------------------------------------------------------------

Variant date_value(const QN_CP& cp, std::string_view text, const std::string& s, Integer& FractionC) {
    FractionC = 0;
    if (s.empty()) return Variant::null();
    // A blank inside the date, or one in front of it unless the item is right-aligned, gives the
    // whole text back unchanged as a string. Right-aligned items are padded on the left by
    // format_date, so there leading blanks are normal.
    if (s.find(' ') != std::string::npos || (starts_with(text, " ") && cp.Alignment != 1)) {
        return Variant(std::string(text));
    }
    // "YYYYMMDD" and nine characters such as "H11.11.14" are written with slashes.
    std::string n = s;
    // Counted in characters rather than bytes, since an era name may take several bytes.
    const std::u32string c = vb::to_code_points(s);
    if (c.size() == 8 && std::all_of(c.begin(), c.end(), [](char32_t ch) { return ch >= U'0' && ch <= U'9'; })) {
        n = s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2);
    } else if (c.size() == 9) {
        // The characters at positions 3 and 6 are replaced whatever they are: "H11.11.14" becomes
        // "H11/11/14".
        n = vb::from_code_points(c.substr(0, 3)) + "/" + vb::from_code_points(c.substr(4, 2)) + "/" +
            vb::from_code_points(c.substr(7, 2));
    }
    // Being readable as a date is not enough: the mask must end in the day, and the last two
    // characters must equal the day that was understood. A text whose parts were taken in another
    // order fails here and goes back as typed.
    if (vb::IsDate(Variant(n)) && vb::UCase(vb::Right(cp.FormatChr, 2)) == "DD" &&
        vb::Right(n, 2) == vb::Right(vb::Format(Variant(n), "YYYY/MM/DD"), 2)) {
        // The value is the slashed string, not a Date, which is why format_date asks is_date()
        // separately.
        return Variant(vb::RTrim(n));
    }
    return Variant(vb::RTrim(text));
}

// A scanned number text (sign, digits, at most one point) as Currency.
vb::Currency currency_of(std::string_view r) {
    // The caller has already cut the number to 14 integer digits, so units times the scale fits
    // into 64 bits.
    bool negative = false;
    std::int64_t units = 0;
    std::int64_t fraction = 0;
    std::size_t decimals = 0;
    bool after_point = false;
    for (char ch : r) {
        if (ch == '-') {
            negative = true;
        } else if (ch == '.') {
            after_point = true;
        } else if (ch >= '0' && ch <= '9') {
            if (!after_point) {
                units = units * 10 + (ch - '0');
            } else if (decimals < kMaxDecimals) {
                fraction = fraction * 10 + (ch - '0');
                ++decimals;
            }
        }
    }
    // Brings the fraction to ten-thousandths whatever was typed: "1.5" gives units 1 and fraction
    // 5000, that is 15000 scaled.
    for (; decimals < kMaxDecimals; ++decimals) fraction *= 10;
    const std::int64_t scaled = units * vb::Currency::kScale + fraction;
    return vb::Currency{negative ? -scaled : scaled};
}

// Scans the trimmed text once, building the accepted characters in r and the typing state in c.
// State 0 means no point yet; n above 0 means a point followed by n - 1 decimals; -1 - n means
// "-0." followed by n zeros; kFractionMinus and kFractionMinusZero stand for "-" and "-0". The
// negative states exist because a Currency of zero has no sign. For "-0.05" c goes from
// kFractionMinus over kFractionMinusZero, -1 and -2 to 3, and r ends as "-0.05".
Variant numeric_value(platform::Sound& sound, const QN_CP& cp, const std::string& s, Integer& FractionC) {
    if (s.empty()) {
        FractionC = 0;
        return Variant::null();
    }
    std::string r;
    bool digit = false;
    int c = 0;
    const std::u32string chars = vb::to_code_points(s);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t ch = chars[i];
        if (ch >= U'1' && ch <= U'9') {
            if (c > 0) {
                ++c;
            } else if (c <= kFractionMinus) {
                c = 0;
            } else if (c < 0) {
                // The first nonzero digit after "-0." gives the value a sign of its own, so the
                // state turns into the ordinary decimal count: after "-0.0" c is -2, and the next
                // digit makes it 3, meaning two decimals.
                c = 1 - c;
            }
            r += static_cast<char>(ch);
            digit = true;
        } else if (ch == U'0') {
            if (c > 0) {
                ++c;
                r += '0';
            } else if (c <= kFractionMinus) {
                c = kFractionMinusZero;
                // Assigned, not appended, so that further zeros after "-0" do not pile up.
                r = "-0";
            } else if (c < 0) {
                --c;
                r += '0';
            } else {
                r += '0';
            }
            digit = true;
        } else if (ch == U'.') {
            if (c == 0) {
                c = 1;
                r += '.';
            } else if (c <= kFractionMinus) {
                c = -1;
                // Also covers a point typed right after the sign: "-." becomes "-0.".
                r = "-0.";
            } else {
                sound.Beep();  // a second point
            }
        } else if (ch == U'-' || ch == U'+') {
            // The text was trimmed, so a sign counts only as the first visible character; a later
            // one is dropped with a beep.
            if (i == 0) {
                r = static_cast<char>(ch);
                if (ch == U'-') c = kFractionMinus;
            } else {
                sound.Beep();
            }
        } else if (ch == U'\\' || ch == U',' || ch == U' ') {
            // currency sign, grouping and blanks are dropped silently
        } else {
            sound.Beep();
        }
    }

    // These classes keep the digits as a string and return before the Currency limits below, so
    // long numbers and leading zeros survive. Without any digit the value is "0".
    if (cp.FormatClass == kTypeChnu || cp.FormatClass == Cn_Schn) {
        FractionC = static_cast<Integer>(c);
        return Variant(digit ? r : std::string("0"));
    }

    // Currency keeps 14 integer digits and 4 decimals.  The typing state
    // follows the cuts so that the number is shown as it is kept.
    const std::size_t m = (!r.empty() && r[0] == '-') ? 1 : 0;
    std::size_t point = r.find('.');
    // More than 14 integer digits before the point: the cut removes the point and the decimals
    // too, so the state returns to 0.
    if (point != std::string::npos && point + 1 > kMaxIntegerDigits + 1 + m) {
        sound.Beep();
        r.resize(kMaxIntegerDigits + m);
        c = 0;
    }
    point = r.find('.');
    if (point != std::string::npos && r.size() - point - 1 > kMaxDecimals) {
        sound.Beep();
        r.resize(point + 1 + kMaxDecimals);
        // The state for four decimals is 5. "1.23456" is cut, not rounded, to "1.2345" and c falls
        // from 6 to 5; "-0.00000" likewise goes from -6 to -5. The test against kFractionMinus
        // keeps the two sign states out of this limit.
        const int typed = static_cast<int>(kMaxDecimals) + 1;
        if (c > typed) c = typed;
        if (c < -typed && c > kFractionMinus) c = -typed;
    }
    // The same limit for a number without a point, which the first test cannot see.
    if (r.find('.') == std::string::npos && r.size() >= kMaxIntegerDigits + 1 + m) {
        sound.Beep();
        r.resize(kMaxIntegerDigits + m);
    }
    FractionC = static_cast<Integer>(c);
    // A sign or point alone has no digit and counts as zero; FractionC still lets it be shown as
    // typed.
    return Variant(digit ? currency_of(r) : vb::Currency{0});
}

Variant text_value(const QN_CP& cp, std::string_view text, Integer& FractionC) {
    const std::string t = strip_trailing_blanks(text);
    if (!t.empty()) {
        // Measured in display positions, not characters. The value loses its trailing blanks, but
        // format_text puts that many back during typing.
        FractionC = static_cast<Integer>(width_of(text) - width_of(t));
        return Variant(t);
    }
    FractionC = 0;
    // A text of blanks only is normally Null. In this class leading full-width blanks are input in
    // their own right: they are kept up to the first half-width blank.
    if (cp.KeyInOkClass == 'M' && starts_with(text, kFullWidthBlank)) {
        std::string lead;
        std::string_view rest = text;
        while (starts_with(rest, kFullWidthBlank)) {
            lead += kFullWidthBlank;
            rest.remove_prefix(kFullWidthBlank.size());
        }
        return Variant(lead);
    }
    return Variant::null();
}

// ---- Formatting ------------------------------------------------------------------

bool is_zero(const Variant& value) {
    if (value.type() == vb::VarType::Currency) return value.as_currency().scaled == 0;
    // Tested first so that CDbl is not asked to convert a text that is no number.
    if (!vb::IsNumeric(value)) return false;
    return vb::CDbl(value) == 0;
}

// Decimals written in a number's text.
long decimals_of(std::string_view text) {
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : static_cast<long>(text.size() - point - 1);
}

// The text of a number as typed so far (Final false): the sign and point the
// user typed, and the decimals typed so far even when they are zeros.
std::string typed_number(const Variant& value, const std::string& text, Integer FractionC, Boolean Final) {
    if (Final) return text;
    if (FractionC == kFractionMinus) return "-";
    if (FractionC == kFractionMinusZero) return "-0";
    // The value is zero and has lost its sign, so the text is rebuilt from the state alone: -3
    // gives "-0.00".
    if (FractionC < 0 && is_zero(value)) return "-0." + zeros(-1L - FractionC);
    if (FractionC > 0) {
        std::string f = text;
        // For "1.50" the state is 3 and the value's text "1.5": two decimals are wanted, one is
        // there, one zero is added. If the text already has enough, zeros() adds nothing.
        const long want = FractionC - 1L;
        if (f.find('.') == std::string::npos) f += '.';
        return f + zeros(want - decimals_of(f));
    }
    return text;
}

std::string format_date(const QN_CP& cp, const Variant& value, const std::string& text, long w) {
    // Matches date_value, which lets a text with blanks through; it is returned without padding or
    // cutting.
    if (text.find(' ') != std::string::npos) return text;
    std::string f;
    if (vb::IsDate(value)) {
        f = vb::Format(value, cp.FormatChr);
        // A string value wider than its formatted form is shown as it stands, so that formatting
        // does not hide part of the entry.
        if (!value.is_date() && width_of(text) > width_of(f)) {
            f = text;
        } else if (cp.FixedFormat == 1 && !f.empty() && f[0] >= '1' && f[0] <= '9') {
            // No era was written: the date lies before the first era.
            const std::string mask = vb::LCase(cp.FormatChr);
            if (starts_with(mask, "ggee")) {
                // The first four characters, the year, give way to the era's first year:
                // "1867/01/02" becomes "明01/01/02".
                f = "明01" + vb::Mid(text, 5);
            } else if (starts_with(mask, "gggee")) {
                f = "明治01" + vb::Mid(text, 5);
            } else if (vb::CDate(value).serial < vb::DateSerial(1000, 1, 1).serial) {
                f = "0" + f;
            }
        }
    } else {
        f = text;
    }
    if (cp.Alignment == 1) return pad_left(vb::RightWid(f, w), w);
    return pad_right(vb::LeftWid(f, w), w);
}

std::string format_text(const QN_CP& cp, const Variant& value, const std::string& text, Integer FractionC,
                        Boolean Final, long w) {
    std::string f;
    // The mask waits until the entry is final; before that the text is shown as typed, with its
    // trailing blanks.
    if (cp.FormatChr.empty() || !Final) {
        f = text;
        if (!Final) f += blanks(FractionC);
    } else {
        f = vb::Format(value, cp.FormatChr);
    }
    const long width = width_of(f);
    if (width < w) return cp.Alignment == 1 ? pad_left(f, w) : pad_right(f, w);
    // A width of 0 means no limit. Otherwise the cut falls on the side away from the alignment, so
    // a right-aligned text loses its beginning.
    if (width > w && w > 0) return cp.Alignment == 1 ? vb::RightWid(f, w) : vb::LeftWid(f, w);
    return f;
}

std::string fit_left(const std::string& f, long w) {
    const long width = width_of(f);
    if (width < w) return pad_right(f, w);
    if (width > w && w > 0) return vb::LeftWid(f, w);
    return f;
}

std::string format_number(const QN_CP& cp, const Variant& value, const std::string& text, Integer FractionC,
                          Boolean Final, long w) {
    if (cp.Alignment != 1) {
        std::string f = fit_left(typed_number(value, text, FractionC, Final), w);
        // Here the mask is applied to the text already fitted to w, and the result is fitted again
        // because the mask may change its width.
        if (!cp.FormatChr.empty()) f = fit_left(vb::Format(Variant(f), QN_FormatFixDecimals(cp.FormatChr)), w);
        return f;
    }

    std::string f;
    if (!cp.FormatChr.empty()) {
        const std::string mask = QN_FormatFixDecimals(cp.FormatChr);
        // Only the first section of the mask, up to the first semicolon, guides the display during
        // typing.
        const std::string section = mask.substr(0, mask.find(';'));
        const std::size_t point = section.find('.');
        long d = 0;
        if (point != std::string::npos) {
            for (std::size_t i = point + 1; i < section.size() && (section[i] == '0' || section[i] == '#'); ++i) ++d;
        }
        f = vb::Format(Variant(text), mask);
        if (!Final) {
            const long g = FractionC;
            if (g == kFractionMinus) {
                f = "-";
            } else if (g == kFractionMinusZero) {
                f = "-0";
            } else if (g < 0) {
                f = "-0." + zeros(-1 - g);
            } else if (d > 0) {
                // p is the length of the section up to and including the point. With "#,##0.00" p
                // is 6 and d is 2: state 0 uses "#,##0", state 1 "#,##0." and state 2 "#,##0.0",
                // so the decimals appear as they are typed.
                const long p = static_cast<long>(point) + 1;
                const long e = decimals_of(text);
                if (g <= d) {
                    f = vb::Format(Variant(text), vb::Left(section, std::max(0L, p + g - 1)));
                } else if (e > d) {
                    // Surplus decimals are cut off before formatting, since Format would round
                    // them: with d 2, "1.239" shows 1.23 and not 1.24.
                    f = vb::Format(Variant(vb::Left(text, vb::Len(text) - (e - d))), section);
                } else {
                    f = vb::Format(Variant(text), section);
                }
            }
        }
    } else {
        f = typed_number(value, text, FractionC, Final);
    }
    // Only pads: a number wider than w is returned whole, since cutting digits would show another
    // number.
    return pad_left(f, w);
}

}  // namespace

Variant QN_Val(platform::Sound& sound, const QN_CP& cp, std::string_view text, Integer& FractionC) {
    const std::string s = vb::Trim(text);
    switch (cp.FormatClass) {
        case kTypeDate:
            return date_value(cp, text, s, FractionC);
        // Times are neither trimmed nor checked, and FractionC keeps what the caller had in it.
        case kTypeTime:
            return Variant(std::string(text));
        default:
            if (is_numeric_type(cp.FormatClass)) return numeric_value(sound, cp, s, FractionC);
            return text_value(cp, text, FractionC);
    }
}

Variant QN_Val2(platform::Sound& sound, QN_CP& cp) {
    const std::string text = cp.TpStr;
    // The typing state is written into the item itself, ready to be handed to QN_Format.
    return QN_Val(sound, cp, text, cp.FractionC);
}

Variant QN_Val3(platform::Sound& sound, QN_CP& cp, std::string_view text) {
    return QN_Val(sound, cp, text, cp.FractionC);
}

// Reads a text without touching the item's typing state, as needed for values that were not typed.
Variant QN_Val5(platform::Sound& sound, const QN_CP& cp, std::string_view text) {
    Integer discarded = 0;
    return QN_Val(sound, cp, text, discarded);
}

std::string QN_Format(const QN_CP& cp, const Variant& value, Integer FractionC, Boolean Final) {
    const long w = std::max<long>(0, cp.MaxLength);
    if (value.is_null() || value.is_empty()) {
        if (!Final && cp.MaxLength == 0 && FractionC > 0) return blanks(FractionC);
        return blanks(w);
    }
    const std::string text = vb::CStr(value);
    if (cp.FormatClass == kTypeDate) return format_date(cp, value, text, w);
    if (is_numeric_type(cp.FormatClass)) return format_number(cp, value, text, FractionC, Final, w);
    return format_text(cp, value, text, FractionC, Final, w);
}

// Turns the optional decimals of each mask section into fixed ones, so that every number shows the
// same count: "#,##0.##;-0.0#" becomes "#,##0.00;-0.00".
std::string QN_FormatFixDecimals(std::string_view mask) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = mask.find(';', start);
        std::string section(mask.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        const std::size_t point = section.find('.');
        if (point != std::string::npos) {
            std::size_t i = point + 1;
            while (i < section.size() && section[i] == '0') ++i;
            // Only a tail made up of "#" is filled. A section with anything else after its
            // decimals, such as "0.0#%", stays as it is.
            if (std::all_of(section.begin() + static_cast<std::ptrdiff_t>(i), section.end(),
                            [](char ch) { return ch == '#'; })) {
                std::fill(section.begin() + static_cast<std::ptrdiff_t>(i), section.end(), '0');
            }
        }
        out += section;
        if (end == std::string_view::npos) return out;
        out += ';';
        start = end + 1;
    }
}

Boolean QN_Numerical(Integer FormatClass) { return is_numeric_type(FormatClass); }

std::string QN_Tpstr(std::string_view text, Integer TypeA) {
    // A check box knows two texts only: anything but "1", blanks around it aside, counts as "0",
    // an empty text included.
    if (TypeA == Cn_CheckBox) return vb::Trim(text) == "1" ? "1" : "0";
    return std::string(text);
}

Variant LenWid(const Variant& text) {
    if (text.is_null()) QN_SystemError("LenWid のパラメタに", 190);
    return Variant::from_long(vb::LenWid(vb::CStr(text)));
}

void QN_InitValSub(platform::Sound& sound, const QN_PP& /*pp*/, QN_CP& cp, const Variant& value,
                   Integer Pm_Status) {
    // The old value must be saved before the next line overwrites it. The new one goes through its
    // text and QN_Val5, so it obeys the same limits as typed input, and TpStr is then made from
    // the result, not from the value passed in.
    cp.ExVal = cp.CuVal;
    cp.CuVal = (value.is_null() || value.is_empty()) ? Variant::null() : QN_Val5(sound, cp, vb::CStr(value));
    cp.ExStatus = Pm_Status;
    cp.TpStr = QN_Format(cp, cp.CuVal, 0, true);
    cp.StatusC = Cn_Status8;
    cp.StatusF = Cn_Status8;
    // Relation-check results belonged to the replaced value.
    cp.RelCheckStatus.clear();
}

// Null, Empty and a value that cannot be converted all give "", so the caller cannot tell them
// apart.
std::string value_text(const Variant& v) {
    if (v.is_null() || v.is_empty()) return {};
    try {
        return vb::CStr(v);
    } catch (const vb::VbError&) {
        return {};
    }
}

bool same_value(const Variant& a, const Variant& b) {
    // Null is settled before Eq, because a VB comparison with Null yields Null, not true: two
    // Nulls are the same here, one alone differs.
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    try {
        return vb::Truth(vb::Eq(a, b));
    } catch (const vb::VbError&) {
        // Values that cannot be compared count as different instead of raising an error.
        return false;
    }
}

}  // namespace korvale::runtime
