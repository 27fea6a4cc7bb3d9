// QN_Slist_<FormBase>: the selection list of the current item.  The screen's
// Slist command (and the customer system's F4 key) call it; it finds the item
// of the current control, runs the developer's selection-list function of
// that item with the lost-focus check suppressed, and puts a value that came
// back into the item and checks it as typed by hand.  Without a value the
// cursor stays.  A control without a selection list beeps.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/summary_load.h"
#include "generate/routines/item_entry_place.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The branch head of the item: a body or extended-body item must be in the
// current row, else the screen's state is broken (system error 600 or 601).
void ItemBranchHead(GenContext& ctx, const Names& n, const EntryPlace& p) {
    const std::string& pp = n.PP;
    const std::string k = std::to_string(p.k);
    const bool body = p.kind == "BD_";
    // Head and tail items have one control each, so comparing the control index is enough.
    if (!body && p.kind != "ED_") {
        Line(ctx, "   ElseIf " + pp + ".Tx = " + std::to_string(p.tx) + " Then");
        return;
    }
    const std::string& tx = body ? n.BdTx : n.EdTx;
    const std::string& c = body ? n.BdC : n.EdC;
    const std::string& next = body ? n.EdTx : n.TlTx;
    Line(ctx, "   ElseIf ((" + pp + ".Tx - " + tx + ") Mod " + c + " = " + k + ") And " + pp + ".Tx >= " + tx + " And " +
                  pp + ".Tx < " + next + " Then");
    Line(ctx, "      If ((" + pp + ".Tx - " + tx + ") \\ " + c + ") <> (" + pp + ".De - " + pp +
                  (body ? ".TopDe" : ".TopEDe") + ") Then");
    Line(ctx, std::string("         Call QN_SystemError(\"QN_Slist に\", ") + (body ? "600" : "601") + ")");
    Line(ctx, "      End If");
}

// Writes the branch of one item. Cell and control need separate bases in a row part, because cells
// are counted by data row and controls by shown row.
void ItemBlock(GenContext& ctx, const Names& n, const EntryPlace& p) {
    const std::string& pp = n.PP;
    std::string px_ref = std::to_string(p.px);
    std::string tx_ref = std::to_string(p.tx);
    if (p.kind == "BD_") {
        px_ref += " + Wk_PxBase";
        tx_ref += " + Wk_TxBase";
    } else if (p.kind == "ED_") {
        px_ref += " + Wk_EPxBase";
        tx_ref += " + Wk_ETxBase";
    }
    const std::string cell = n.CP + "(" + px_ref + ")";
    const std::string control = n.CtlExpr + "+ " + tx_ref + ")";
    ItemBranchHead(ctx, n, p);
    Line(ctx, "      " + pp + ".SlistCom = Null");
    Line(ctx, "      " + pp + ".SlistPx = " + pp + ".Px");
    // Set right before the developer's function and cleared right after it, so that the check run
    // below is no longer under this flag.
    Line(ctx, "      " + pp + ".NeglectLostFocusCheck = True");
    std::string routine;
    const std::string params = ItemRoutine(ctx, p.short_name, "Slist", routine);
    RoutineCallLine(ctx, "      Wk_Slisted = ", routine, params, "", 0);
    Line(ctx, "      " + pp + ".NeglectLostFocusCheck = False");
    // A Basic function that never assigns its result returns Empty, which IsNull does not catch.
    // Without this line it would be stored as a value.
    Line(ctx, "      If IsEmpty(Wk_Slisted) Then Wk_Slisted = Null");
    Line(ctx, "      " + pp + ".CursorDirection = Cn_Direction1 '1: Next");
    Line(ctx, "      If Not IsNull(Wk_Slisted) Then");
    Line(ctx, "         " + pp + ".CursorDest = 9");
    Line(ctx, "         " + pp + ".SlistPx = -1");
    Line(ctx, "         " + pp + ".JustAfterSList = True");
    Line(ctx, "         " + pp + ".SlistCom = Null");
    // The cell text, the input mark and the control are all set before the check routine is
    // called, since that call builds its value from both the cell and the control.
    Line(ctx, "         " + cell + ".TpStr = Wk_Slisted");
    Line(ctx, "         " + cell + ".CIn = Cn_ChrInput");
    Line(ctx, "         " + control + " = Wk_Slisted");
    Line(ctx, "         Call " + ItemRoutineName(ctx, "Check", p.short_name) + "(QN_Val3(" + cell + ", (" + control +
                  ")), Cn_Status6, True, True)");
    Line(ctx, "      Else");
    // Nothing was chosen: the cell and the control keep their contents, no check runs, and the
    // next control is the current one.
    Line(ctx, "          " + pp + ".CursorDest = 0");
    Line(ctx, "          " + pp + ".NextTx = " + pp + ".Tx");
    Line(ctx, "      End If");
}

}  // namespace

void XGenQnSlist(GenContext& ctx) {
    // The two conditions are weighed against each other. A wanted command without the flag only
    // logs a warning and generation goes on; the flag without the command logs a message and
    // writes no routine, unless G_SpecVarnok is on.
    const bool wanted = CommandWanted(ctx, "Slist");
    const bool flagged = ctx.g.G_ScrLibFlag;
    if (wanted && !flagged) WarnItemRoutineToWrite(ctx, "Slist");
    if (!wanted && flagged && !ctx.a.settings.G_SpecVarnok) {
        analysis::MsgBoxLog(ctx.messages, "CS ボタンがない項目には、Slist に関する指示コントロールが必要です。", 48);
        return;
    }

    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "Slist"), ""));
    Line(ctx, "Dim Wk_Slisted");
    if (ctx.a.form.G_BdC > 0) {
        Line(ctx, "Dim Wk_PxBase As Integer, Wk_TxBase As Integer");
        // The cell base counts from data row 0, the control base from the top row. With De 7,
        // TopDe 5, 6 items and 4 controls a row, the bases are 42 and 8.
        Line(ctx, "   Wk_PxBase = " + n.BdN + " * " + pp + ".De");
        Line(ctx, "   Wk_TxBase = " + n.BdC + " * (" + pp + ".De - " + pp + ".TopDe)");
    }
    if (ctx.a.form.G_EdC > 0) {
        Line(ctx, "Dim Wk_EPxBase As Integer, Wk_ETxBase As Integer");
        Line(ctx, "   Wk_EPxBase = " + n.EdN + " * " + pp + ".De");
        Line(ctx, "   Wk_ETxBase = " + n.EdC + " * (" + pp + ".De - " + pp + ".TopEDe)");
    }
    // A branch that never runs opens the chain, so that each item can start with ElseIf and the
    // closing Else stays valid even when no item gets a branch.
    Line(ctx, "   If False Then");
    const analysis::ItemTable& items = ctx.a.items;
    for (std::size_t j = 0; j < items.G_Item.size(); ++j) {
        const EntryPlace p = EntryPlaceOf(ctx, j);
        if (analysis::ItemPreCheckGet(ctx.qnvb, p.name) == "X") continue;
        if (!EntryFlag(items.G_Item[j], analysis::kFlagSList)) continue;
        if (!IsControlItemKind(p.kind)) continue;
        // A label with a Slist routine is reported and gets no branch; generation goes on with the
        // next item.
        if (analysis::ObjClassGet(ctx.g.controls, p.name) == "LABEL") {
            analysis::MsgBoxLog(ctx.messages, "ラベル " + p.name + " には、Slist 高級イベントルーチンを指定できません。",
                                48);
            continue;
        }
        ItemBlock(ctx, n, p);
    }
    Line(ctx, "   Else");
    Line(ctx, "      Beep");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
