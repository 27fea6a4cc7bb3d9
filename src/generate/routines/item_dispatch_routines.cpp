// QN_Help_<FormBase>, QN_Master_<FormBase> and QN_RelInf_<FormBase>: the
// screen's Help, Master and RelInf commands hand the current control to the
// developer's routine of that event for the item behind it.  A head or tail
// item is found by its control index, a body or extended-body item in any
// shown row by its column; a control without such an item beeps (Help also
// says so on the status line).
#include "analysis/item_table.h"
#include "generate/routines/item_entry_place.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

void DispatchRoutine(GenContext& ctx, const std::string& event, vb::Integer flag, bool status_line) {
    const analysis::ItemTable& items = ctx.a.items;
    bool flagged = false;
    for (const std::string& entry : items.G_Item) flagged = flagged || EntryFlag(entry, flag);

    if (!CommandWanted(ctx, event)) {
        if (flagged) WarnControlNeeded(ctx, event);
        return;
    }
    if (!flagged) WarnItemRoutineToWrite(ctx, event);

    const Names n(ctx);
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, event), ""));
    Line(ctx, "Dim Tx As Integer");
    Line(ctx, "   Tx = " + n.PP + ".Tx");
    Line(ctx, "   If False Then");
    for (std::size_t j = 0; j < items.G_Item.size(); ++j) {
        if (!EntryFlag(items.G_Item[j], flag)) continue;
        const EntryPlace p = EntryPlaceOf(ctx, j);
        if (!IsControlItemKind(p.kind)) continue;
        const std::string k = std::to_string(p.k);
        if (p.kind == "BD_")
            Line(ctx, "   ElseIf ((Tx - " + n.BdTx + ") Mod " + n.BdC + " = " + k + ") And Tx >= " + n.BdTx +
                          " And Tx < " + n.EdTx + " Then");
        else if (p.kind == "ED_")
            Line(ctx, "   ElseIf ((Tx - " + n.EdTx + ") Mod " + n.EdC + " = " + k + ") And Tx >= " + n.EdTx +
                          " And Tx < " + n.TlTx + " Then");
        else
            Line(ctx, "   ElseIf Tx = " + std::to_string(p.tx) + " Then");
        std::string routine;
        const std::string params = ItemRoutine(ctx, p.short_name, event, routine);
        RoutineCallLine(ctx, "      If ", routine, params, "", 0, " Then");
        Line(ctx, "      End If");
    }
    Line(ctx, "   Else");
    Line(ctx, "      Beep");
    if (status_line && !ctx.g.controls.G_StatusBarKind.empty())
        Line(ctx, "      Call QN_StatusOut(" + n.PP + ", \"この項目にヘルプはありません。\", Cn_ClErrorStatus)");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace

void XGenQnHelp(GenContext& ctx) { DispatchRoutine(ctx, "Help", analysis::kFlagHelp, true); }
void XGenQnMaster(GenContext& ctx) { DispatchRoutine(ctx, "Master", analysis::kFlagMaster, false); }
void XGenQnRelInf(GenContext& ctx) { DispatchRoutine(ctx, "RelInf", analysis::kFlagRelInf, false); }

}  // namespace korvale::generate::routines
