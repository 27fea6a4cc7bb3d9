// QN_ClearItm_<FormBase>: gives the current item its initial value through
// the initial-value routine of its part and checks it again; a detail row
// that has become empty by it loses its undo operation and its place as the
// active row, and (with the NullDeUp option) an empty row other than the
// current one is closed up.  Called by the clear, cut and undo commands and
// by the event code of detail-row items.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/library/library_names.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// One ground is enough: the command itself, a function key with an index of at least 1, an undo or
// cut menu control, or a form with body or extended-body controls. Without one, XGenQnClearItm
// writes nothing.
bool Wanted(const GenContext& ctx) {
    const auto key = [&](const char* event) { return analysis::FuncKeyIndexGet(ctx.a.keys, event) >= 1; };
    const auto has = [&](const char* name) { return analysis::ObjExist(ctx.g.controls, name); };
    return CommandWanted(ctx, "ClearItm") || key("UnDoItem") || has("MN_UnDoItem") || key("Cut") || has("MN_Cut") ||
           ctx.a.form.G_BdC != 0 || ctx.a.form.G_EdC != 0;
}

// The names of one detail part in the row bookkeeping.
struct RowPart {
    // The range is half open: next_tx already belongs to the part that follows.
    std::string first_tx, next_tx;        // its control range
    std::string is_cleared, cleared;      // "QN_IsClearedDe", "QN_ClearedDe"
    std::string undo_op;                  // ".UnDoDeOp"
    std::string last, last_read, active;  // ".LastDe", ".LastReadDe", ".ActiveDe"
    std::string scrl_max;                 // "QN_ScrlMax"
};

// Writes the row bookkeeping of one detail part; body and extended body differ only in the names
// held in r. The C++ tests decide which lines are written, while the conditions inside the strings
// are evaluated when the generated routine runs.
void RowBlock(GenContext& ctx, const Names& n, const RowPart& r) {
    const std::string& pp = n.PP;
    const std::string last = pp + r.last;
    const std::string active = pp + r.active;
    const std::string scrl_max = "Call " + r.scrl_max + "(" + pp + ")";
    Line(ctx, "   If " + pp + ".Tx >= " + r.first_tx + " And " + pp + ".Tx < " + r.next_tx + " Then");
    Line(ctx, "      If " + r.is_cleared + n.CallArgs + pp + ".De) Then");
    Line(ctx, "         " + pp + r.undo_op + " = 0");
    // De counts from 0 and the last-row field is a count, so this tests for the bottom row in use.
    // With a last row of 3 and De 2 the field drops to 2, but only while it exceeds the last-read
    // field; if that is 3 too, it stays 3.
    Line(ctx, "         If " + pp + ".De + 1 = " + last + " Then");
    Line(ctx, "            " + active + " = -1");
    Line(ctx, "            If " + last + " > " + pp + r.last_read + " Then " + last + " = " + last + " - 1");
    Line(ctx, "         ElseIf " + pp + ".De = " + last + " Then");
    Line(ctx, "            " + active + " = -1");
    // When RowsUnlimited holds, clearing a row further up leaves the active row as it was.
    // Otherwise a row number below the last-read field gives -1, and the remaining rows become the
    // active row themselves.
    if (!RowsUnlimited(ctx)) {
        Line(ctx, "         ElseIf " + pp + ".De < " + pp + r.last_read + " Then");
        Line(ctx, "            " + active + " = -1");
        Line(ctx, "         Else");
        Line(ctx, "            " + active + " = " + pp + ".De");
    }
    Line(ctx, "         End If");
    if (ctx.a.settings.G_NullDeUp == "1") {
        // The function returns the number of the row to close up; a negative result means there is
        // none.
        Line(ctx, "         Wk_De = " + r.cleared + n.CallArgs + pp + ".De)");
        Line(ctx, "         If Wk_De >= 0 Then");
        Line(ctx, "            Call QN_DeUp_" + n.FormBase + "(Wk_De)");
        // Closing up a row above the current one moves the current row up by one, so the cursor
        // follows, and an active row of 5 with Wk_De 2 becomes 4. Exit Sub leaves the whole
        // generated routine, so the scroll call is repeated before it and the set-check call at
        // the end is not reached.
        Line(ctx, "            If Wk_De < " + pp + ".De Then");
        Line(ctx, "               " + pp + ".CursorDirection = Cn_Direction4 '4: Up");
        Line(ctx, "               Wk_Bool = QN_CursorUp_" + n.FormBase + "(" + pp + ".Tx)");
        Line(ctx, "               If " + active + " > Wk_De Then " + active + " = " + active + " - 1");
        Line(ctx, "               " + scrl_max);
        Line(ctx, "               Exit Sub");
        Line(ctx, "            End If");
        Line(ctx, "         End If");
    }
    Line(ctx, "         " + scrl_max);
    Line(ctx, "      End If");
    Line(ctx, "   End If");
}

}  // namespace

void XGenQnClearItm(GenContext& ctx) {
    if (!Wanted(ctx)) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(" + pp + ".Px)";
    const std::string initval_args = "(" + pp + ".Px, False, " + cell + ".StatusF)";
    const analysis::FormState& f = ctx.a.form;

    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "ClearItm"), "ByVal Pm_HandIn As Boolean"));
    Line(ctx, "Dim Wk_ClearedVal, Wk_De As Integer");
    // The range test must precede every use of the cell, and it stands before MaskMode is set so
    // that an early exit does not leave it True.
    Line(ctx, "   If " + pp + ".Tx < 0 Or " + pp + ".Tx >= " + n.TxC + " Then Exit Sub");
    Line(ctx, "   " + pp + ".MaskMode = True");
    // The bounds rise from head to tail, so each branch needs only its upper limit. A part without
    // controls keeps its branch but gets no call in it.
    Line(ctx, "   If " + pp + ".Tx < " + n.BdTx + " Then");
    if (f.G_HdC > 0)
        Line(ctx, "      Call QN_InitValHd_" + n.FormBase + "(" + pp + ".Tx, False, " + cell + ".StatusF)");
    Line(ctx, "   ElseIf " + pp + ".Tx < " + n.EdTx + " Then");
    // The apostrophe starts a VB comment in the generated line, so the row number after it is not
    // an argument.
    if (f.G_BdC > 0) Line(ctx, "      Call QN_InitValBdDe_" + n.FormBase + initval_args + " ', " + pp + ".De");
    Line(ctx, "   ElseIf " + pp + ".Tx < " + n.TlTx + " Then");
    if (f.G_EdC > 0) Line(ctx, "      Call QN_InitValEdDe_" + n.FormBase + initval_args + " ', " + pp + ".De");
    Line(ctx, "   ElseIf " + pp + ".Tx < " + n.TxC + " Then");
    if (f.G_TlC > 0) Line(ctx, "      Call QN_InitValTl_" + n.FormBase + initval_args);
    Line(ctx, "   End If");
    // The value standing after the initial-value call is kept aside before ExVal overwrites it.
    // The cell thus holds ExVal and ExStatus again when QN_SetCheck receives the kept value as the
    // new one.
    Line(ctx, "   Wk_ClearedVal = " + cell + ".CuVal");
    Line(ctx, "   " + cell + ".CuVal = " + cell + ".ExVal");
    Line(ctx, "   " + cell + ".StatusC = " + cell + ".ExStatus");
    Line(ctx, "   " + cell + ".StatusF = " + cell + ".ExStatus");
    Line(ctx, "   " + pp + ".MaskMode = False");
    StatusClearBlock(ctx, 6);
    Line(ctx, "   If " + pp + ".InitValStatus >= Cn_Mode4 Then " + pp + ".InitValStatus = Cn_ModeDataChanged");
    if (f.G_BdC > 0)
        RowBlock(ctx, n,
                 {n.BdTx, n.EdTx, "QN_IsClearedDe", "QN_ClearedDe", ".UnDoDeOp", ".LastDe", ".LastReadDe", ".ActiveDe",
                  "QN_ScrlMax"});
    if (f.G_EdC > 0)
        RowBlock(ctx, n,
                 {n.EdTx, n.TlTx, "QN_IsClearedEDe", "QN_ClearedEDe", ".UnDoEDeOp", ".LastEDe", ".LastReadEDe",
                  ".ActiveEDe", "QN_EScrlMax"});
    // The flag is True only for the duration of the set-check call and must be reset directly
    // after it.
    Line(ctx, "   " + pp + ".CheckErrNglct = True");
    Line(ctx, "      Call QN_SetCheck_" + n.FormBase + "(Wk_ClearedVal, Cn_Status8, Pm_HandIn)");
    Line(ctx, "   " + pp + ".CheckErrNglct = False");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
