// The routines that move the item cells of detail rows: QN_DeSave_ keeps one
// row in the part's save area (the cells after the item cells),
// QN_DeRestore_ writes the saved row back into a row and shows it, QN_DeSub_
// overwrites the current row with its neighbour, QN_DeDown_ opens a row and
// QN_DeUp_ closes one.  The row commands (clear, insert, copy, delete, undo)
// are built on them.
#include "generate/routines/detail_row_parts.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Members that a save copies; a restore copies all but the control kind.
constexpr const char* kSavedMembers[] = {"TpStr",   "CuVal",    "ExVal",     "FractionC", "StatusC",
                                         "StatusF", "ExStatus", "InOutMode", "TypeA"};

// One wanted command is enough, so an emitter lists the commands that depend on its routine and
// prints nothing when none of them is wanted.
bool AnyAvailable(const GenContext& ctx, std::initializer_list<const char*> events) {
    for (const char* e : events)
        if (CommandWanted(ctx, e)) return true;
    return false;
}

// The colour call of a cell after its row moved, at the indentation.
std::string ColorLine(const GenContext& ctx, int indent, const std::string& cell) {
    const Names n(ctx);
    // Any setting other than "1" prints the literal 0 as the colour argument, so the generated
    // call never reads the cell's colour entry.
    const std::string code = ctx.a.settings.G_ItemColor == "1" ? n.CL + "(" + cell + ")" : "0";
    return Ind(indent) + "Call QN_ColorSub(" + n.PP + ", " + n.CP + "(" + cell + "), " + code + ")";
}

// The loop body shared by the restore and the shift: a source cell that is
// not an initial value is copied, shown and refreshed; one that holds an
// initial value passes its in/out code and the target gets its initial value
// afresh.  colour prints the recolouring of a copied cell.
void CopyOrInitCell(GenContext& ctx, const RowPart& part, const std::string& source,
                    std::initializer_list<const char*> members, const std::function<void()>& colour) {
    const Names n(ctx);
    const std::string src = n.CP + "(" + source + ")";
    // The printed body relies on its caller for Wk_PxBaseTarget, Wk_TxVariant and Wk_ww: the
    // routine around it must declare them, set the base before the loop and advance Wk_ww after
    // each cell.
    const std::string tgt = n.CP + "(Wk_PxBaseTarget + Wk_ww)";
    // A cell counts as an initial value only with status 8 and a CuVal that is not Null; a Null
    // value with status 8 is copied like entered data.
    Line(ctx, "         If " + src + ".StatusC <> Cn_Status8 Or IsNull(" + src + ".CuVal) Then");
    // The members go over before anything is shown, so the colour tests printed further down read
    // the target with its new StatusC.
    for (const char* m : members) Line(ctx, "            " + tgt + "." + m + " = " + src + "." + m);
    // QN_TxVariant gives the control index of the target cell. On Null the control text and the
    // tab stop are left alone, but the cell's members have been copied all the same.
    Line(ctx, "            Wk_TxVariant = QN_TxVariant(" + n.PP + ", Wk_PxBaseTarget + Wk_ww)");
    Line(ctx, "            If Not IsNull(Wk_TxVariant) Then " + n.CtlExpr + "+ Wk_TxVariant) = QN_Tpstr$(" + src +
                  ".TpStr, " + src + ".TypeA)");
    colour();
    Line(ctx, "            If Not IsNull(Wk_TxVariant) Then Call QN_TabStop" + n.CallArgs +
                  "Wk_TxVariant, Wk_TxVariant, False)");
    Line(ctx, "         Else");
    Line(ctx, "            " + tgt + ".InOutMode = " + src + ".InOutMode");
    // The source's StatusF goes along as the third argument. The apostrophe ends the VB statement,
    // so the row after it is only a remark in the generated code and not an argument.
    Line(ctx, "            Call " + part.InitValDe + "(Wk_PxBaseTarget + Wk_ww, False, " + src + ".StatusF) ', " +
                  n.PP + ".De");
    Line(ctx, "         End If");
}

}  // namespace

void XGenQnDeSave(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef" || !HasDetailRows(ctx)) return;
    // Both delete commands need the save: DeleteBlock prints the QN_DeSave call even where the
    // delete leaves nothing to undo.
    if (!AnyAvailable(ctx, {"CopyDe", "ClearDe", "DeleteDe", "DeleteDR"})) return;
    const Names n(ctx);
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "DeSave"), "ByVal Pm_De As Integer"));
    Line(ctx, "Dim Wk_ww As Integer");
    Line(ctx, "Dim Wk_PxBaseSource As Integer");
    EachRowPart(ctx, [&](const RowPart& p) {
        // Rows count from 0 and lie one after another. With Px 20 and N 5, row 2 starts at 20 + 5
        // * 2 = 30 and its cells are 30 to 34.
        Line(ctx, "      Wk_PxBaseSource = " + p.Px + " + " + p.N + " * Pm_De");
        Line(ctx, "      Wk_ww = 0");
        Line(ctx, "      Do While Wk_ww < " + p.N);
        // All members go over unconditionally, initial values included; the choice between copying
        // and initialising is made when the row is written back.
        for (const char* m : kSavedMembers)
            Line(ctx, "         " + n.CP + "(" + p.SavePx + " + Wk_ww)." + m + " = " + n.CP +
                          "(Wk_PxBaseSource + Wk_ww)." + m);
        Line(ctx, "         Wk_ww = Wk_ww + 1");
        Line(ctx, "      Loop");
    });
    EndRoutine(ctx, "Sub");
}

void XGenQnDeRestore(GenContext& ctx) {
    if (!HasDetailRows(ctx)) return;
    // Undo and copy are the commands that write a saved row back; a form whose base name is QNVB,
    // in any letter case, gets the routine without them.
    if (!AnyAvailable(ctx, {"UnDoDe", "CopyDe"}) && vb::UCase(ctx.a.form.G_FormBase) != "QNVB") return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "DeRestore"), "ByVal Pm_De As Integer"));
    Line(ctx, "Dim Wk_ww As Integer, Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    Line(ctx, "Dim Wk_PxBaseTarget As Integer, Wk_TxVariant As Variant");
    // This routine works from Pm_De and does not assign De or De2 itself, so the saved pair undoes
    // whatever the routines it calls leave there.
    Line(ctx, "   Wk_SaveDe = " + pp + ".De: Wk_SaveDe2 = " + pp + ".De2");
    // The mask covers the whole restore and is set to False at the end, not to its former value. A
    // caller that needs it on afterwards must set it again.
    Line(ctx, "   " + pp + ".MaskMode = True");
    EachRowPart(ctx, [&](const RowPart& p) {
        const std::string saved = p.SavePx + " + Wk_ww";
        Line(ctx, "      Wk_PxBaseTarget = " + p.Px + " + " + p.N + " * Pm_De");
        Line(ctx, "      Wk_ww = 0");
        Line(ctx, "      " + pp + ".SuppressMultiTlDerived = True");
        Line(ctx, "      Do While Wk_ww < " + p.N);
        // The flag drops before the last cell is handled, so that cell alone is processed without
        // suppression. With N 5 this happens at Wk_ww 4; with N 1 it happens on the first pass.
        Line(ctx, "         If Wk_ww + 1 = " + p.N + " Then " + pp + ".SuppressMultiTlDerived = False");
        CopyOrInitCell(ctx, p, saved, {"TpStr", "CuVal", "ExVal", "FractionC", "StatusC", "StatusF", "ExStatus", "InOutMode"},
                       [&] {
                           // StatusC was copied just before, so both sides normally hold the same
                           // status here; they differ only if showing the text has changed the
                           // target's. Either one at 6 or above prevents the recolouring.
                           Line(ctx, "            If " + n.CP + "(Wk_PxBaseTarget + Wk_ww).StatusC < Cn_Status6 And " +
                                         n.CP + "(" + saved + ").StatusC < Cn_Status6 Then");
                           Line(ctx, ColorLine(ctx, 15, "Wk_PxBaseTarget + Wk_ww"));
                           Line(ctx, "            End If");
                       });
        Line(ctx, "         Wk_ww = Wk_ww + 1");
        Line(ctx, "      Loop");
    });
    Line(ctx, "   " + pp + ".MaskMode = False");
    Line(ctx, "   " + pp + ".De = Wk_SaveDe: " + pp + ".De2 = Wk_SaveDe2");
    EndRoutine(ctx, "Sub");
}

void XGenQnDeSub(GenContext& ctx) {
    if (!HasDetailRows(ctx)) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "DeSub"), "ByVal Pm_UD As Integer"));
    Line(ctx, "Dim Wk_ww As Integer, Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    Line(ctx, "Dim Wk_PxBaseTarget As Integer, Wk_PxBaseSource As Integer, Wk_TxVariant As Variant");
    Line(ctx, "   Wk_SaveDe = " + pp + ".De: Wk_SaveDe2 = " + pp + ".De2");
    EachRowPart(ctx, [&](const RowPart& p) {
        // The target row comes from De, not from a parameter, so the caller must place De before
        // each call. MaskMode and SuppressMultiTlDerived are also left to the caller.
        Line(ctx, "      Wk_PxBaseTarget = " + p.Px + " + " + p.N + " * " + pp + ".De");
        // Pm_UD is the distance to the source row: 1 takes the row below, -1 the row above. With
        // Px 20, N 5 and De 3 the target starts at 35 and the source at 40 or 30. The row is not
        // checked here, so the caller must keep the source within the part.
        Line(ctx, "      Wk_PxBaseSource = Wk_PxBaseTarget + Pm_UD * " + p.N);
        Line(ctx, "      Wk_ww = 0");
        Line(ctx, "      Do While Wk_ww < " + p.N);
        // The target keeps its own ExStatus.
        CopyOrInitCell(ctx, p, "Wk_PxBaseSource + Wk_ww", {"CuVal", "ExVal", "FractionC", "StatusC", "StatusF", "InOutMode", "TpStr"},
                       [&] {
                           // A body cell is always recoloured; an extended-body cell
                           // only when the new or the source status is below 6.
                           if (p.body) {
                               Line(ctx, ColorLine(ctx, 12, "Wk_PxBaseTarget + Wk_ww"));
                               return;
                           }
                           // Here one status below 6 is enough, where the restore asks for both.
                           Line(ctx, "            If " + n.CP + "(Wk_PxBaseTarget + Wk_ww).StatusC < Cn_Status6 Or " +
                                         n.CP + "(Wk_PxBaseSource + Wk_ww).StatusC < Cn_Status6 Then");
                           Line(ctx, ColorLine(ctx, 15, "Wk_PxBaseTarget + Wk_ww"));
                           Line(ctx, "            End If");
                       });
        Line(ctx, "         Wk_ww = Wk_ww + 1");
        Line(ctx, "      Loop");
    });
    // The shift loops in QN_DeDown_ and QN_DeUp_ step De themselves and rely on finding it
    // unchanged after each call.
    Line(ctx, "   " + pp + ".De = Wk_SaveDe: " + pp + ".De2 = Wk_SaveDe2");
    EndRoutine(ctx, "Sub");
}

void XGenQnDeDown(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !AnyAvailable(ctx, {"InsertDe", "UnDoDe", "CopyDe"})) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "DeDown"), "ByVal Pm_De As Integer"));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    EachRowPart(ctx, [&](const RowPart& p) {
        const std::string last = pp + "." + p.LastDe;
        // LastDe is the number of rows in use and Rows the highest index. With Rows 9 a full part
        // has LastDe 10, which is refused; LastDe 9 still leaves row 9 free. The exit comes before
        // De and the flags are touched, so nothing has to be put back.
        Line(ctx, "      If " + last + " > " + p.Rows + " Then");
        Line(ctx, "         Call QN_SystemError(\"QN_DeDown に\", " + p.ErrorNo + ")");
        Line(ctx, "         Exit Sub");
        Line(ctx, "      End If");
        Line(ctx, "      Wk_SaveDe = " + pp + ".De: Wk_SaveDe2 = " + pp + ".De2");
        // The shift starts at the first unused row, whose index equals LastDe.
        Line(ctx, "      " + pp + ".De = " + last + ": " + pp + ".De2 = " + pp + ".De");
        Line(ctx, "      " + pp + ".MaskMode = True");
        Line(ctx, "         " + pp + ".SuppressMultiTlDerived = True");
        // Going from the bottom up, each row is read before it is overwritten. With LastDe 5 and
        // Pm_De 2, row 5 takes row 4, then 4 takes 3 and 3 takes 2, and the loop stops at row 2.
        // With Pm_De equal to LastDe nothing moves.
        Line(ctx, "         Do While " + pp + ".De > Pm_De");
        Line(ctx, "            Call " + RoutineName(ctx, "DeSub") + "(-1) ', " + pp + ".De");
        Line(ctx, "            " + pp + ".De = " + pp + ".De - 1: " + pp + ".De2 = " + pp + ".De");
        Line(ctx, "         Loop");
        Line(ctx, "         " + pp + ".SuppressMultiTlDerived = False");
        Line(ctx, "         " + pp + ".De = Pm_De: " + pp + ".De2 = " + pp + ".De");
        Line(ctx, "         Call " + p.InitValDe + "(-3, True, Cn_Status0)");
        // The count rises before the scroll-bar call, so that call already sees the added row.
        Line(ctx, "         " + last + " = " + last + " + 1");
        Line(ctx, "         Call " + p.ScrlMax + "(" + pp + ")");
        Line(ctx, "      " + pp + ".MaskMode = False");
        Line(ctx, "      " + pp + ".De = Wk_SaveDe: " + pp + ".De2 = Wk_SaveDe2");
    });
    EndRoutine(ctx, "Sub");
}

void XGenQnDeUp(GenContext& ctx) {
    // No command is asked for here, unlike in the other shift: the routine is printed for each
    // form with detail rows.
    if (!HasDetailRows(ctx)) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "DeUp"), "ByVal Pm_De As Integer"));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    Line(ctx, "   Wk_SaveDe = " + pp + ".De: Wk_SaveDe2 = " + pp + ".De2");
    Line(ctx, "   " + pp + ".De = Pm_De: " + pp + ".De2 = " + pp + ".De");
    Line(ctx, "   " + pp + ".MaskMode = True");
    EachRowPart(ctx, [&](const RowPart& p) {
        const std::string last = pp + "." + p.LastDe;
        const std::string read = pp + "." + p.LastReadDe;
        Line(ctx, "      " + pp + ".SuppressMultiTlDerived = True");
        // The loop runs through the row at LastDe, one past the rows in use, but not beyond the
        // highest index. With Rows 9, LastDe 5 and Pm_De 2, rows 2 to 5 take rows 3 to 6. Going
        // upwards in index keeps each source intact until it is read.
        Line(ctx, "      Do While " + pp + ".De <= " + last + " And " + pp + ".De <= " + p.Rows);
        // The highest row has no neighbour below to copy from, so it goes to the initial-value
        // routine instead; QN_DeSub_ would read past the part's cells.
        Line(ctx, "         If " + pp + ".De = " + p.Rows + " Then");
        Line(ctx, "            Call " + p.InitValDe + "(-2, True, Cn_Status0)");
        Line(ctx, "         Else");
        Line(ctx, "            Call " + RoutineName(ctx, "DeSub") + "(1) ', " + pp + ".De");
        Line(ctx, "         End If");
        Line(ctx, "         " + pp + ".De = " + pp + ".De + 1: " + pp + ".De2 = " + pp + ".De");
        Line(ctx, "      Loop");
        Line(ctx, "      " + pp + ".SuppressMultiTlDerived = False");
        Line(ctx, "      " + pp + ".De = Pm_De: " + pp + ".De2 = " + pp + ".De");
        Line(ctx, "      Call " + p.InitValDe + "(-3, True, Cn_Status0)");
        // LastDe stops at 0, and the scroll range is refreshed only when the count changed.
        // Closing the only row takes it from 1 to 0, which sends DeleteBlock into its branch for
        // an empty part.
        Line(ctx, "      If " + last + " > 0 Then " + last + " = " + last + " - 1: Call " + p.ScrlMax + "(" + pp + ")");
        // De is back at Pm_De here. Only closing one of the rows read lowers their count: with
        // LastReadDe 3, closing row 2 gives 2, while closing row 3 leaves 3.
        Line(ctx, "      If " + pp + ".De < " + read + " Then " + read + " = " + read + " - 1");
    });
    Line(ctx, "   " + pp + ".MaskMode = False");
    Line(ctx, "   " + pp + ".De = Wk_SaveDe: " + pp + ".De2 = Wk_SaveDe2");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
