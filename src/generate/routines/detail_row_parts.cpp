/*
 * Supplies the row emitters with the names and numbers of the body and extended-body parts, so
 * that one block of code can be printed for either. EachRowPart builds a RowPart for each part the
 * form has and hands it to the caller's block, adding the cursor test where needed. The emitters
 * ask HasDetailRows first, since without detail rows no block is printed.
 */
#include "generate/routines/detail_row_parts.h"

#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The names of one part: the extended body's carry an "E" before "De" (and
// "Ed" for "Bd" in the per-screen routines).
RowPart PartOf(const GenContext& ctx, bool body) {
    const Names n(ctx);
    // The save areas start one past G_PxC. With G_PxC 100 and G_BdN 6 the body's begins at cell
    // 101 and the extended body's at 107.
    const analysis::PartCounts& c = ctx.a.counts;
    const std::string e = body ? "" : "E";
    const std::string bd = body ? "Bd" : "Ed";
    RowPart p;
    p.body = body;
    p.ActiveDe = "Active" + e + "De";
    p.LastDe = "Last" + e + "De";
    p.LastReadDe = "LastRead" + e + "De";
    p.UnDoDeOp = "UnDo" + e + "DeOp";
    p.UnDoDeNo = "UnDo" + e + "DeNo";
    p.ClearedDe = "QN_Cleared" + e + "De";
    p.IsClearedDe = "QN_IsCleared" + e + "De";
    p.InitValDe = RoutineName(ctx, "InitVal" + bd + "De");
    p.RecalcDe = RoutineName(ctx, "Recalc" + bd + "De");
    p.Recalc = RoutineName(ctx, "Recalc" + bd);
    p.ScrlMax = "QN_" + e + "ScrlMax";
    p.Rows = body ? n.BodyRows : n.EBodyRows;
    p.Px = body ? n.BdPx : n.EdPx;
    p.N = body ? n.BdN : n.EdN;
    // The save areas follow the item cells: the body's first, one row each.
    p.SavePx = std::to_string(c.G_PxC + (body ? 0 : ctx.a.items.G_BdN) + 1);
    // The ranges meet at EdTx without overlapping, as the end is exclusive.
    p.FirstTx = body ? n.BdTx : n.EdTx;
    p.EndTx = body ? n.EdTx : n.TlTx;
    p.ErrorNo = body ? "750" : "751";
    return p;
}

}  // namespace

bool HasDetailRows(const GenContext& ctx) { return ctx.a.form.G_BdC > 0 || ctx.a.form.G_EdC > 0; }

void EachRowPart(GenContext& ctx, const std::function<void(const RowPart&)>& block) {
    const std::string pp = "PP_" + ctx.a.form.G_FormBase;
    const auto enclosed = [&](const RowPart& part) {
        // The parts get separate If blocks, not an ElseIf, so Tx is tested again after the body
        // block has run.
        Line(ctx, "   If " + pp + ".Tx >= " + part.FirstTx + " And " + pp + ".Tx < " + part.EndTx + " Then");
        block(part);
        Line(ctx, "   End If");
    };
    if (ctx.a.form.G_BdC > 0) {
        if (ctx.a.form.G_EdC > 0)
            enclosed(PartOf(ctx, true));
        else
            block(PartOf(ctx, true));
    }
    if (ctx.a.form.G_EdC > 0) enclosed(PartOf(ctx, false));
}

void FindActiveRow(GenContext& ctx, const RowPart& part) {
    const Names n(ctx);
    const std::string cleared = part.ClearedDe + n.CallArgs + "-1)";
    // The search is printed twice, once to compare and once to assign, so the member is written
    // only when the row differs.
    Line(ctx, "      If " + cleared + " <> " + n.PP + "." + part.ActiveDe + " Then");
    Line(ctx, "         " + n.PP + "." + part.ActiveDe + " = " + cleared);
    Line(ctx, "      End If");
}

bool NoActiveRows(const GenContext& ctx) { return ctx.a.settings.G_SpecVarnok && Aux(ctx, 10) == "1"; }

}  // namespace korvale::generate::routines
