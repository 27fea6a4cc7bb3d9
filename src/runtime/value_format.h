// The two directions between an item's text and its value: QN_Val reads the
// text of an item (as typed or as stored) into its value, QN_Format turns a
// value into the fixed-width display text.  Both follow the item's definition
// in its cell (FormatClass, MaxLength, Alignment, FixedFormat, FormatChr,
// KeyInOkClass).
//
// While a number is being typed QN_Val reports in FractionC how far it got and
// QN_Format, given that state and Final = false, shows the number as typed:
//   0        no decimal point typed
//   n >= 1   a point and n - 1 decimals typed
//   -1000    only "-" typed
//   -1001    "-0" typed
//   -1, -2.. "-0." followed by 0, 1, .. zeros typed
// For text items FractionC is the number of trailing blank positions of the
// typed text; for dates 0; for times it is left as it was.
//
// Display positions are code page 932 bytes: a double-byte character takes 2.
#pragma once

#include <string>
#include <string_view>

#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::runtime {

// Display types (FormatClass); snum, code and schn have their Cn_ names.
inline constexpr Integer kTypeOther = 0;
inline constexpr Integer kTypeDate = 1;
inline constexpr Integer kTypeTime = 2;
inline constexpr Integer kTypeNumb = 3;
inline constexpr Integer kTypeMemo = 6;
inline constexpr Integer kTypeName = 7;
inline constexpr Integer kTypeChnu = 8;

// FractionC while typing a negative number.
inline constexpr Integer kFractionMinus = -1000;      // "-"
inline constexpr Integer kFractionMinusZero = -1001;  // "-0"

// Value of text for the item of cp; sets FractionC.  Characters that a numeric
// item cannot take, a second point, a sign after the first position and digits
// beyond the limits (14 integer digits, 4 decimals) are dropped with a beep.
Variant QN_Val(platform::Sound& sound, const QN_CP& cp, std::string_view text, Integer& FractionC);
// QN_Val of the cell's own TpStr, keeping the typing state in the cell.
Variant QN_Val2(platform::Sound& sound, QN_CP& cp);
// QN_Val of text, keeping the typing state in the cell.
Variant QN_Val3(platform::Sound& sound, QN_CP& cp, std::string_view text);
// QN_Val of text; the typing state is discarded.
Variant QN_Val5(platform::Sound& sound, const QN_CP& cp, std::string_view text);

// Display text of value for the item of cp: MaxLength positions, aligned as
// the item is.  Final is true for a settled value (pass FractionC 0); false
// while typing, with the FractionC that QN_Val gave for the typed text.
std::string QN_Format(const QN_CP& cp, const Variant& value, Integer FractionC, Boolean Final);

// The mask with each section's "#" decimals (after any leading "0"s) turned
// into "0", so that a number always shows them: "#,##0.##" -> "#,##0.00".
std::string QN_FormatFixDecimals(std::string_view mask);

// True for the numeric display types numb, snum, chnu and schn.
Boolean QN_Numerical(Integer FormatClass);

// The text to put back into a control: a check box ('K') takes "1" or "0",
// every other kind the text unchanged.
std::string QN_Tpstr(std::string_view text, Integer TypeA);

// Display width of a value's text; Null is internal error 190.
Variant LenWid(const Variant& text);

// Gives the cell a value as its initial value: the previous value kept in
// ExVal, the new one parsed from its text (Null and Empty give Null), ExStatus
// = Pm_Status, the display text formatted as final, status 8 and no relation
// markers.  The screen record is not used.
void QN_InitValSub(platform::Sound& sound, const QN_PP& pp, QN_CP& cp, const Variant& value,
                   Integer Pm_Status);

// Text of a value for a message or a control; Null, Empty and values with no
// text form give "".
std::string value_text(const Variant& v);

// Variant comparison of two values; a comparison with exactly one Null side,
// or of values that cannot be compared, is not equal.
bool same_value(const Variant& a, const Variant& b);

}  // namespace korvale::runtime
