/*
 * Looks up an item control's alignment, character class and format mask as text for generated
 * property lines. Alignment is found by full control name in the item table; the other two share a
 * search of the summary rows by short name, then read one cell of the row found. Nothing in the
 * context is changed.
 */
#include "generate/library/item_properties.h"

#include "analysis/summary_reader.h"
#include "runtime/item_accessors.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate {

namespace {

std::string text_of(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? std::string() : vb::CStr(v); }

// The first summary row in use whose short name equals the name less its
// prefix (any case); -1 when none.
vb::Integer summary_row_of(const GenContext& ctx, const std::string& name) {
    // Mid counts from 1, so position 4 drops exactly three characters: "TX_Code" gives "CODE"
    // after upper-casing.
    const std::string short_name = vb::UCase(vb::Mid(name, 4));
    for (vb::Integer De = 0; De < ctx.qnvb.PP.LastDe; ++De) {
        if (vb::UCase(text_of(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, De))) == short_name) return De;
    }
    return -1;
}

}  // namespace

std::string AlignmentValue(const GenContext& ctx, const std::string& name) {
    const analysis::ItemTable& items = ctx.a.items;
    const std::string wanted = vb::UCase(name);
    for (std::size_t i = 0; i < items.G_Item.size(); ++i) {
        if (vb::UCase(analysis::ItemEntryName(items.G_Item[i])) != wanted) continue;
        // Cutting tokens consumes the text, so a copy is taken; an item beyond the end of the
        // attribute list starts from empty text.
        std::string attributes = i < items.G_ItemAttr.size() ? items.G_ItemAttr[i] : std::string();
        std::string token;
        for (int n = 0; n < 7; ++n) analysis::SmrPrmCut(token, attributes);
        if (token == "-" || token == "0" || token == "L") return "0  '左揃え";
        if (token == "1" || token == "R") return "1  '右揃え";
        if (token == "C" || token == "M" || token == "Q") return "2  '中央揃え";
        if (token == "N") return "3";
        return "";
    }
    runtime::QN_SystemError("AlignmentValue$ に", 800);
}

std::string ChrClassValue(const GenContext& ctx, const std::string& name) {
    const vb::Integer De = summary_row_of(ctx, name);
    return De < 0 ? std::string() : text_of(runtime::VL_QNVB_BD_Class(ctx.qnvb, De));
}

std::string EditPatternValue(const GenContext& ctx, const std::string& name) {
    const vb::Integer De = summary_row_of(ctx, name);
    return De < 0 ? std::string() : text_of(runtime::VL_QNVB_BD_FormatCh(ctx.qnvb, De));
}

}  // namespace korvale::generate
