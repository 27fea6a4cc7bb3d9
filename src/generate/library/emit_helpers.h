// Small questions the generators ask about one summary-table item: how many
// digits a date or time format holds, how long the item is when stored in a
// database record, and the expression that rebuilds an edited date or time
// from its stored digits.  Whether a display type is numeric is
// analysis::NumClassFun (the summary table's rules ask it too).
#pragma once

#include <string>
#include <string_view>

#include "analysis/form_settings.h"
#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::generate {

struct GenContext;

// The characters of a format that are not the separators "/", "-", "." or ":".
vb::Integer DateDigitCount(std::string_view format);

// A display length or digits cell of the summary table, to compute with: the
// cell itself, or, for a number beyond kLengthCeiling either way, that bound
// with its sign.  The summary reader refuses a form whose lengths the
// generated application cannot hold, but the form is still generated in
// memory (and its text dropped), so its lengths, up to the fourteen digits a
// numeric cell keeps, must not overflow a computation over a form's rows.
inline constexpr vb::Long kLengthCeiling = 1000000;
vb::Variant LengthCell(const vb::Variant& cell);

// The storage length of summary row De: in the status-code form (VARNOK with
// Aux1 "1") a date or time row with a format stores its digits only; else the
// right-column length, or the left one when the right is empty.  For a row of
// double-byte text ("M") the length is halved unless the optional argument is
// given (the library's database routines give it; the summary table and the
// database module generator do not).  Null when the row has no length.
vb::Variant DBLengthFun(const runtime::ScreenQNVB& qnvb, const analysis::FormSettings& settings, vb::Integer De,
                        bool optional_given = false);
vb::Variant DBLengthFun(const GenContext& ctx, vb::Integer De, bool optional_given = false);

// The VB expression that rebuilds the edited value of a format from the stored
// digit string DBItem$: "yyyy/mm/dd" gives
// Left$(DBItem$, 4) & "/" & Mid$(DBItem$, 5, 2) & "/" & Mid$(DBItem$, 7, 2).
std::string DateEditExpr(std::string_view format);

}  // namespace korvale::generate
