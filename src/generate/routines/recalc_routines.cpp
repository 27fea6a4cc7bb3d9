// The recalculation routines: bring the whole screen, or one detail row, up
// to date after the program itself has put values into it.  A part's routine
// re-runs the check of every item that accepts input and holds a value, then
// the derived routines of the derivations that start in the part, in
// dependency order.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/summary_load.h"
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/section_entries.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Each call depends on the control count of its part, because the routine of a part without
// controls is not written and a call to it would not compile.
void all_routine(GenContext& ctx, const std::string& word, bool head) {
    const Names n(ctx);
    const analysis::FormState& f = ctx.a.form;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word), ""));
    // An origin left by an earlier derivation could start with "H" and would then survive the test
    // in the part routines.
    Line(ctx, "   " + n.PP + ".DerivedOrigin = \"\"");
    if (head && f.G_HdC > 0) Line(ctx, "   Call " + RoutineName(ctx, "RecalcHd"));
    if (f.G_BdC > 0) Line(ctx, "   Call " + RoutineName(ctx, "RecalcBd"));
    if (f.G_EdC > 0) Line(ctx, "   Call " + RoutineName(ctx, "RecalcEd"));
    // VB ignores case in names, so TL here meets the routine written under the word RecalcTl.
    if (f.G_TlC > 0) Line(ctx, "   Call QN_RecalcTL" + ctx.a.form.G_RtnSfx);
    EndRoutine(ctx, "Sub");
}

// The end of a part's routine: the call of its derivations when one starts
// in the part (the head also names the recalculation as their source), then
// the ...Sub routine with the derivation calls.
void derivation_tail(GenContext& ctx, const Names& n, const std::string& word, bool derivations, bool head) {
    // The derivations flag governs both the call and the ...Sub routine, so neither appears
    // without the other. RecalcMode is cleared only after the call, so the derivations still run
    // in recalculation mode.
    const std::string& PP = n.PP;
    if (derivations) {
        if (head) Line(ctx, "   " + PP + ".DerivedFrom = \"(Recalc)\"");
        // An origin starting with "H" is kept, so "HD_" would stay while "BD_" is emptied before
        // the derivations run.
        Line(ctx, "   If Left$(" + PP + ".DerivedOrigin, 1) <> \"H\" Then");
        Line(ctx, "      " + PP + ".DerivedOrigin = \"\"");
        Line(ctx, "   End If");
        Line(ctx, "   Call " + RoutineName(ctx, word + "Sub"));
    }
    Line(ctx, "   " + PP + ".RecalcMode = False");
    EndRoutine(ctx, "Sub");
    if (!derivations) return;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word + "Sub"), ""));
    // GenDerived receives only ctx, so it depends on what MarkPartDerivations, evaluated in the
    // caller's argument list, has just left there.
    GenDerived(ctx);
    EndRoutine(ctx, "Sub");
}

void check_lines(GenContext& ctx, const Names& n, const std::string& item, const std::string& cell, int indent) {
    const std::string c = n.CP + "(" + cell + ")";
    // Being open to input in either append or update mode is enough, whatever mode the screen is
    // in now.
    Line(ctx, Ind(indent) + "If QN_GetInOutMode(" + c + ".InOutMode, Cn_Mode1) >= Cn_InOutMode2 Or QN_GetInOutMode(" +
                  c + ".InOutMode, Cn_Mode4) >= Cn_InOutMode2 Then");
    // The extra blank affects only the look of the generated line; indent 3 means head or tail, 6
    // a detail row.
    const std::string gap = indent == 3 ? ",  " : ", ";
    // Mid counts from 1, so position 4 drops the three-character part prefix: "BD_Qty" gives
    // "Qty". The inner If is a one-line form and takes no End If.
    Line(ctx, Ind(indent + 3) + "If " + c + ".StatusC >= Cn_Status2 Then Call " +
                  ItemRoutineName(ctx, "Check", vb::Mid(item, 4)) + "(QN_Val2(" + c + ")" + gap + c +
                  ".StatusF, False, False)");
    Line(ctx, Ind(indent) + "End If");
}

}  // namespace

void XGenQnRecalcAll(GenContext& ctx) { all_routine(ctx, "RecalcAll", true); }

void XGenQnRecalcAll2(GenContext& ctx) {
    if (ctx.a.settings.G_SprsHdClr == "1") all_routine(ctx, "RecalcAll2", false);
}

void XGenQnRecalcBdEd(GenContext& ctx, const std::string& part) {
    const bool body = part == "BD_";
    // A detail part without controls gets no routine, matching the guards in all_routine.
    if ((body ? ctx.a.form.G_BdC : ctx.a.form.G_EdC) == 0) return;
    const Names n(ctx);
    const std::string& PP = n.PP;
    const std::string last = PP + (body ? ".LastDe" : ".LastEDe");
    const std::string& rows = body ? n.BodyRows : n.EBodyRows;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, body ? "RecalcBd" : "RecalcEd"), ""));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    Line(ctx, "Dim Wk_SaveMask As Boolean");
    // The old mask is saved and put back, not simply switched off, since a caller may already have
    // set it.
    Line(ctx, "   Wk_SaveMask =  " + PP + ".MaskMode");
    Line(ctx, "   " + PP + ".MaskMode = True");
    Line(ctx, "      " + PP + ".ErrorC = 0");
    Line(ctx, "      " + PP + ".SuppressMultiTlDerived = True");
    // The loop uses De and De2 as its own counters, so the row the user stands on has to be kept
    // and restored.
    Line(ctx, "      Wk_SaveDe = " + PP + ".De: Wk_SaveDe2 = " + PP + ".De2");
    Line(ctx, "      " + PP + ".De = 0: " + PP + ".De2 = 0");
    // Two limits end the loop: the rows in use and the highest row index. With 3 rows in use and a
    // limit of 9, De runs through 0, 1 and 2.
    Line(ctx, "      Do While " + PP + ".De < " + last + " And " + PP + ".De <= " + rows);
    // Tail derivations fed by many rows are held back until the last pass. With 3 rows in use that
    // is De = 2, as 2 + 1 = 3; if the row limit comes first, De equal to that limit releases them.
    Line(ctx, "         If " + PP + ".De + 1 = " + last + " Or " + PP + ".De = " + rows + " Then " + PP +
                  ".SuppressMultiTlDerived = False");
    // The apostrophe turns the argument into a VB comment: the row routine takes no parameter and
    // reads De itself.
    Line(ctx, "         Call " + RoutineName(ctx, body ? "RecalcBdDe" : "RecalcEdDe") + " '(" + PP + ".De)");
    Line(ctx, "         " + PP + ".De = " + PP + ".De + 1: " + PP + ".De2 = " + PP + ".De");
    Line(ctx, "      Loop");
    // Also when no row was recalculated: the tail derivations guarded by the
    // flag must not stay suppressed.
    Line(ctx, "      " + PP + ".SuppressMultiTlDerived = False");
    Line(ctx, "      " + PP + ".De = Wk_SaveDe: " + PP + ".De2 = Wk_SaveDe2");
    Line(ctx, "   " + PP + ".MaskMode = Wk_SaveMask");
    // The message waits until the loop is over and the mask restored, so errors in several rows
    // bring one message from here.
    Line(ctx, "   If " + PP + ".ErrorC <> 0 Then");
    Line(ctx, "      Wk_Bool = QN_MsgLibrary(" + PP + ", \"Recalc\")");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

void XGenQnRecalcBdEdDe(GenContext& ctx, const std::string& part_code) {
    const PartEntries part = PartEntriesOf(ctx, part_code);
    if (part.controls == 0) return;
    const bool body = part_code == "BD_";
    const Names n(ctx);
    const std::string& PP = n.PP;
    const std::string word = body ? "RecalcBdDe" : "RecalcEdDe";
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word), ""));
    Line(ctx, "Dim Wk_PxBase As Integer");
    // The base moves the cell numbers of row 0 to the current row: with 5 cells a row and De = 2
    // it is 10, so cell 7 becomes 17.
    Line(ctx, "   Wk_PxBase = " + (body ? n.BdN : n.EdN) + " * " + PP + ".De");
    Line(ctx, "   " + PP + ".RecalcMode = True");
    // With no rows in use the checks are skipped, but the derivations after the End If still run.
    Line(ctx, "   If " + PP + (body ? ".LastDe" : ".LastEDe") + " > 0 Then");
    for (vb::Integer k = part.first; k < part.end_controls; ++k) {
        const std::string item = part.item(ctx, k);
        if (analysis::ItemPreCheckGet(ctx.qnvb, item) == "X") continue;
        // A label takes no input, so there is no entry to check again.
        if (analysis::ObjClassGet(ctx.g.controls, item) == "LABEL") continue;
        check_lines(ctx, n, item, part.px0(ctx, k) + " + Wk_PxBase", 6);
    }
    Line(ctx, "   End If");
    derivation_tail(ctx, n, word, MarkPartDerivations(ctx, part), false);
}

void XGenQnRecalcHdTl(GenContext& ctx, const std::string& part_code) {
    const PartEntries part = PartEntriesOf(ctx, part_code);
    if (part.controls == 0) return;
    const bool head = part_code == "HD_";
    const Names n(ctx);
    const std::string& PP = n.PP;
    const std::string word = head ? "RecalcHd" : "RecalcTl";
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word), ""));
    Line(ctx, "   " + PP + ".RecalcMode = True");
    for (vb::Integer k = part.first; k < part.end_controls; ++k) {
        const std::string item = part.item(ctx, k);
        if (analysis::ItemPreCheckGet(ctx.qnvb, item) == "X") continue;
        const std::string cls = analysis::ObjClassGet(ctx.g.controls, item);
        if (analysis::IsOptionCtrl(cls)) {
            // Option buttons that repeat an entry are passed over, so their shared item is checked
            // once. The first entry of the part is not tested for this.
            if (k > part.first && part.repeats(ctx, k)) continue;
        } else if (cls == "LABEL") {
            continue;
        }
        // Head and tail have no rows, so the cell number needs no base added.
        check_lines(ctx, n, item, part.px0(ctx, k), 3);
    }
    derivation_tail(ctx, n, word, MarkPartDerivations(ctx, part), head);
}

}  // namespace korvale::generate::routines
