// QN_CursorMove_<FormBase>: gives the focus to one control.  With the project
// switch it first asks the developer's NextCtrl routine of the item being left
// where to go: the control to go to, -1 to keep the proposed one, -2 to stay.
// Items on a hidden tab page bring their page forward first.
#include <algorithm>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/library/library_names.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// "If False Then", one branch per head, body, extended-body and tail item with
// a NextCtrl routine (testing the control being left), "Else" keeping Pm_Tx.
void NextCtrlDispatch(GenContext& ctx, const LibNames& n) {
    // The four counters must advance for every entry of their part, with or without a branch,
    // because the control numbers tested in the generated code are derived from them.
    const std::string& pp = n.PP;
    // The dummy condition lets each item add a uniform ElseIf, and the block stays valid VB when
    // no item has a NextCtrl routine.
    Line(ctx, "   If False Then");
    // Entries of each part before the one looked at, virtual items included.
    vb::Long head = 0, body = 0, ebody = 0, tail = 0;
    const analysis::ItemTable& items = ctx.a.items;
    // A negative total is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned count; the loop is also bounded by the size of the table.
    const std::size_t count = static_cast<std::size_t>(std::max<vb::Integer>(items.G_ItemTotalN, 0));
    for (std::size_t i = 0; i < count && i < items.G_Item.size(); ++i) {
        const std::string& entry = items.G_Item[i];
        const std::string name = entry.size() > analysis::kItemNameOffset ? entry.substr(analysis::kItemNameOffset) : "";
        const std::string kind = NamePrefix(name);
        // Flag numbers count from 1, so flag 1 lies at the offset itself. An entry too short to
        // hold the flag counts as having no routine.
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagNextCtrl - 1;
        const bool routine = entry.size() > flag && entry[flag] == '1';
        const std::string short_name = vb::RTrim(name.size() > 3 ? name.substr(3) : "");
        const bool is_head = kind == "HD_" || kind == "HV_";
        const bool is_body = kind == "BD_" || kind == "BV_";
        const bool is_ebody = kind == "ED_" || kind == "EV_";
        const bool is_tail = kind == "TL_" || kind == "TV_";
        if (routine && IsControlItemKind(kind)) {
            std::string routine_name;
            const std::string params = ItemRoutine(ctx, short_name, "NextCtrl", routine_name);
            if (is_head || is_tail) {
                // Head controls are numbered from 0 and tail controls from G_TlTx: with G_TlTx 40,
                // the third tail entry is control 42.
                const vb::Long tx = is_head ? head : ctx.a.counts.G_TlTx + tail;
                Line(ctx, "   ElseIf " + pp + ".Tx = " + std::to_string(tx) + " Then");
                RoutineCallLine(ctx, "      Wk_Tx = ", routine_name, params, "", 0, " ");
            } else {
                const DetailPart p = is_body ? BodyPart(ctx) : EBodyPart(ctx);
                const vb::Long col = is_body ? body : ebody;
                // One branch serves the item in all rows. With a first control of 10, 4 controls
                // per row and column 2 it matches 12, 16, 20 and so on. The range test is needed
                // as well, since control 6 would give (6 - 10) Mod 4 = 0 and pass for column 0.
                Line(ctx, "   ElseIf ((" + pp + ".Tx - " + p.Tx + ") Mod " + p.C + " = " + std::to_string(col) +
                              ") And " + pp + ".Tx >= " + p.Tx + " And " + pp + ".Tx < " + p.NextTx + " Then");
                // When the current row lies above the top row of the part, the developer's routine
                // is not asked and the proposed control stands.
                Line(ctx, "      If " + pp + ".De - " + pp + "." + p.TopDe + " < 0 Then");
                Line(ctx, "         Wk_Tx = Pm_Tx");
                Line(ctx, "      Else");
                RoutineCallLine(ctx, "         Wk_Tx = ", routine_name, params, "", 0, " ");
                Line(ctx, "      End If");
            }
            Line(ctx, "      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx");
            // The answer -2 becomes the control being left, so it ends in the QN_CursorRestSub
            // branch below and not in the exit for -2. That exit serves a Pm_Tx of -2 that comes
            // through unchanged.
            Line(ctx, "      If Wk_Tx = -2 Then Wk_Tx = " + pp + ".Tx");
        }
        if (is_head) ++head;
        if (is_body) ++body;
        if (is_ebody) ++ebody;
        if (is_tail) ++tail;
    }
    Line(ctx, "   Else");
    Line(ctx, "      Wk_Tx = Pm_Tx");
    Line(ctx, "   End If");
}

}  // namespace

void XGenQnCursorMove(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    // The closing parenthesis completes the one left open in CtlExpr.
    const std::string ctl = n.CtlExpr + "+ Wk_Tx)";
    const std::string to_rest = "Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToRest)";

    Line(ctx, "Sub " + n.Routine("CursorMove") + "(ByVal Pm_Tx As Integer) 'Generated.");
    Line(ctx, "Dim Wk_Tx");
    if (ProjOpt1(ctx))
        NextCtrlDispatch(ctx, n);
    else
        Line(ctx, "   Wk_Tx = Pm_Tx");
    Line(ctx, "   If Wk_Tx = -2 Then Exit Sub");
    // This test must come before the control array is indexed. In a single-line If both statements
    // after Then are conditional, so Exit Sub runs only for a number out of range. A Pm_Tx of -1
    // that is not replaced ends here.
    Line(ctx, "   If Wk_Tx < 0 Or Wk_Tx >= " + n.TxC + " Then " + to_rest + ": Exit Sub");
    Line(ctx, "   If " + ctl + ".TabStop And " + ctl + ".Enabled And " + ctl + ".Visible Then");
    // The current control gets no SetFocus; QN_CursorRestSub is called for it instead.
    Line(ctx, "      If Wk_Tx = " + pp + ".Tx Then");
    Line(ctx, "         Call QN_CursorRestSub" + n.CallArgs + "Wk_Tx)");
    Line(ctx, "      Else 'If Wk_Tx <> " + pp + ".Tx Then");
    Line(ctx, "         " + n.RestBox + ".TabStop = False");
    Line(ctx, "         If " + pp + ".CursorSet = False Then");
    // NextTx is stored before SetFocus so that the target is already recorded when the focus
    // events run. An error raised by SetFocus is ignored, and the handler stays in force until the
    // routine ends.
    Line(ctx, "            " + pp + ".NextTx = Wk_Tx");
    Line(ctx, "            On Error Resume Next");
    Line(ctx, "            " + ctl + ".SetFocus");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    if (!ctx.a.form.G_TabItems.empty()) {
        // A control on a page not shown: the page comes forward first.
        const std::string cell = n.CP + "(QN_Px(" + pp + ", Wk_Tx))";
        const std::string tab = n.FormRef + analysis::CtrlRefGet("SS_Tab", ctx.a.form.G_UserDoc) + ".Tab";
        // This branch is tried only after the test of TabStop, Enabled and Visible has failed, so
        // it judges by the input mode and block of the cell whether the item can take the cursor.
        Line(ctx, "   ElseIf QN_GetInOutMode(" + cell + ".InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
                      cell + ".BlockNo, " + pp + ".ActiveBlockNo) Then");
        Line(ctx, "      " + n.RestBox + ".TabStop = False");
        Line(ctx, "      If " + pp + ".CursorSet = False Then");
        // The empty cases leave the tab alone, for an item with TabTab -1 and for a page already
        // in front. Otherwise the page is switched before SetFocus, which needs the control to be
        // showing.
        Line(ctx, "         Select Case " + cell + ".TabTab");
        Line(ctx, "            Case -1");
        Line(ctx, "            Case " + tab);
        Line(ctx, "            Case Else");
        Line(ctx, "               " + tab + " = " + cell + ".TabTab");
        Line(ctx, "         End Select");
        Line(ctx, "         " + pp + ".NextTx = Wk_Tx");
        Line(ctx, "         On Error Resume Next");
        Line(ctx, "         " + ctl + ".SetFocus");
        Line(ctx, "      End If");
    }
    Line(ctx, "   Else");
    Line(ctx, "      " + to_rest);
    Line(ctx, "   End If");
    Line(ctx, "End Sub");
    Line(ctx, "");
}

}  // namespace korvale::generate::routines
