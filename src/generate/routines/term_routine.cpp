// QN_Term_<FormBase>: the execute routine runs it before it leaves a record.
// Each item with a Term routine gets the value that routine returns (Empty
// counts as Null; detail items those of the current row), formatted and, for
// an item with a control, shown and recoloured; the form's own Term routine
// runs last.  Always written, also when it holds no call.
#include "analysis/item_table.h"
#include "generate/routines/item_entry_place.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

void XGenQnTerm(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "Term"), ""));
    const analysis::ItemTable& items = ctx.a.items;
    for (std::size_t j = 0; j < items.G_Item.size(); ++j) {
        if (!EntryFlag(items.G_Item[j], analysis::kFlagTerm)) continue;
        const EntryPlace p = EntryPlaceOf(ctx, j);
        if (!IsDataItemKind(p.kind)) continue;
        std::string index = std::to_string(p.px);
        if (IsBodyKind(p.kind)) index += " + " + n.BdN + " * " + pp + ".De";
        if (IsEBodyKind(p.kind)) index += " + " + n.EdN + " * " + pp + ".De";
        const std::string cell = n.CP + "(" + index + ")";
        std::string routine;
        const std::string params = ItemRoutine(ctx, p.short_name, "Term", routine);
        RoutineCallLine(ctx, "   " + cell + ".CuVal = ", routine, params, "", 0);
        Line(ctx, "   If IsEmpty(" + cell + ".CuVal) Then " + cell + ".CuVal = Null");
        Line(ctx, "   " + cell + ".TpStr = QN_Format$(" + cell + ", " + cell + ".CuVal, 0, True)");
        if (!IsControlItemKind(p.kind)) continue;
        Line(ctx, "   Call QN_CtSet(" + pp + ", " + index + ", " + cell + ".TpStr, " + cell + ".TypeA, False)");
        if (ctx.a.settings.G_SpecVarnok) Line(ctx, "   Call QN_CtSet2(" + pp + ", " + cell + ")");
        Line(ctx, "   Call QN_ColorSub(" + pp + ", " + cell + ", " +
                      (ctx.a.settings.G_ItemColor == "1" ? n.CL + "(" + index + ")" : std::string("0")) + ")");
    }
    std::string routine;
    const std::string params = FormRoutine(ctx, "Term", routine);
    if (params != kNoRoutine) RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
