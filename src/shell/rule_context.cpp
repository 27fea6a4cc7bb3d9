/*
 * Reads cells of the summary table for the item rules and turns an Empty cell into Null, so that
 * callers meet a single form of "no value"; text_of makes plain text of such a value.
 */
#include "shell/rule_context.h"

#include "runtime/item_accessors.h"

namespace korvale::shell {

Variant head_value(const RuleContext& ctx, HeadCell cell) {
    const Variant& v = ctx.screen.CP[cell].CuVal;
    return v.is_empty() ? Variant::null() : v;
}

Variant row_value(const RuleContext& ctx, Integer row, BodyColumn column) {
    using Reader = Variant (*)(const runtime::ScreenQNVB&, Integer);
    // The entries stand in the order of BodyColumn, which serves as the index: kBD_TypeNm is 4 and
    // takes the fifth reader. A new column needs its reader at the same place.
    static constexpr Reader kReaders[kSummaryColumns] = {
        runtime::VL_QNVB_BD_Prefix,  runtime::VL_QNVB_BD_ObjAbbr,  runtime::VL_QNVB_BD_ObjExt,
        runtime::VL_QNVB_BD_InOutM,  runtime::VL_QNVB_BD_TypeNm,   runtime::VL_QNVB_BD_Length1,
        runtime::VL_QNVB_BD_Length2, runtime::VL_QNVB_BD_AutoEnt,  runtime::VL_QNVB_BD_Align,
        runtime::VL_QNVB_BD_Fixed,   runtime::VL_QNVB_BD_Class,    runtime::VL_QNVB_BD_PreCheck,
        runtime::VL_QNVB_BD_BlockNo, runtime::VL_QNVB_BD_FormatCh, runtime::VL_QNVB_BD_SLISTPRM,
    };
    if (row < 0 || row >= kSummaryRows) return Variant::null();
    const Variant v = kReaders[column](ctx.screen, row);
    return v.is_empty() ? Variant::null() : v;
}

std::string text_of(const Variant& value) {
    if (value.is_null() || value.is_empty()) return {};
    return vb::CStr(value);
}

}  // namespace korvale::shell
