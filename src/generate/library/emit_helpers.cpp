/*
 * Works out storage lengths for rows of the summary table and writes the VB expression that puts
 * separators back into stored digits. Both sides share one rule for what a separator is, so the
 * digits counted for a format are exactly those the expression takes from DBItem$. Nothing is kept
 * between calls.
 */
#include "generate/library/emit_helpers.h"

#include "generate/library/gen_context.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate {

namespace {

bool is_separator(char32_t c) { return c == U'/' || c == U'-' || c == U'.' || c == U':'; }

bool none(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v); }

std::string text_of(const vb::Variant& v) { return none(v) ? std::string() : vb::CStr(v); }

}  // namespace

vb::Integer DateDigitCount(std::string_view format) {
    vb::Integer digits = 0;
    for (char32_t c : vb::to_code_points(format)) {
        if (!is_separator(c)) ++digits;
    }
    return digits;
}

vb::Variant LengthCell(const vb::Variant& cell) {
    if (none(cell) || !vb::IsNumeric(cell)) return cell;
    const double value = vb::CDbl(cell);
    // Text and null cells have already gone back untouched; 1500000 becomes 1000000 and -1500000
    // becomes -1000000.
    if (value > kLengthCeiling) return vb::Variant(kLengthCeiling);
    if (value < -kLengthCeiling) return vb::Variant(-kLengthCeiling);
    return cell;
}

vb::Variant DBLengthFun(const runtime::ScreenQNVB& qnvb, const analysis::FormSettings& settings, vb::Integer De,
                        bool optional_given) {
    const bool status_code_form = settings.G_SpecVarnok && vb::Left(settings.G_Auxili, 1) == "1";
    const vb::Variant format = runtime::VL_QNVB_BD_FormatCh(qnvb, De);
    vb::Variant length;
    const std::string type = text_of(runtime::VL_QNVB_BD_TypeNm(qnvb, De));
    if (status_code_form && !none(format) && (type == "日付" || type == "時刻")) {
        length = vb::Variant(DateDigitCount(vb::CStr(format)));
    } else {
        const vb::Variant right = LengthCell(runtime::VL_QNVB_BD_Length2(qnvb, De));
        // Only a null or empty right cell falls back to the left one; a right length of 0 counts
        // and stays 0.
        length = none(right) ? LengthCell(runtime::VL_QNVB_BD_Length1(qnvb, De)) : right;
    }
    if (none(length)) return vb::Variant::null();
    const vb::Variant cls = runtime::VL_QNVB_BD_Class(qnvb, De);
    if (!optional_given && text_of(cls) == "M") return vb::IDiv(length, vb::Variant(vb::Integer{2}));
    return length;
}

vb::Variant DBLengthFun(const GenContext& ctx, vb::Integer De, bool optional_given) {
    return DBLengthFun(ctx.qnvb, ctx.a.settings, De, optional_given);
}

std::string DateEditExpr(std::string_view format) {
    std::string expr;
    auto add = [&expr](const std::string& term) { expr += (expr.empty() ? "" : " & ") + term; };
    long p = 1;  // where the next run of digits begins in DBItem$
    long r = 0;  // length of the current run
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t start = pos;
        const char32_t c = vb::next_code_point(format, pos);
        if (!is_separator(c)) {
            ++r;
            continue;
        }
        if (r > 0) {
            add(p == 1 ? "Left$(DBItem$, " + std::to_string(r) + ")"
                       : "Mid$(DBItem$, " + std::to_string(p) + ", " + std::to_string(r) + ")");
        }
        add("\"" + std::string(format.substr(start, pos - start)) + "\"");
        // DBItem$ holds no separators, so p moves by the digits alone: for "hh:mm" it goes from 1
        // to 3 and the last term is Mid$(DBItem$, 3, 2).
        p += r;
        r = 0;
    }
    // A format without separators comes out whole here, as Mid$(DBItem$, 1, 6) for "hhmmss"; an
    // empty format gives an empty expression.
    if (r > 0) add("Mid$(DBItem$, " + std::to_string(p) + ", " + std::to_string(r) + ")");
    return expr;
}

}  // namespace korvale::generate
