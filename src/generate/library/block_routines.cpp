// The block and completeness routines of the screen library:
// QN_BlockNoChanged_<FormBase> and QN_CpInit_<FormBase> (VARNOK),
// QN_CompleteCheck_<FormBase> with QN_CompleteCheckSub_<FormBase>, and the
// label visibility lines of BlockNoChangedSub.
#include "generate/library/block_routines.h"

#include "analysis/item_table.h"
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"
#include "runtime/item_accessors.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate {

namespace {

// k counts from 1, and a setting shorter than k reads as off: with "10000001", switches 1 and 8
// are on and 9 is off.
bool AuxOn(const GenContext& ctx, std::size_t k) {
    const std::string& aux = ctx.a.settings.G_Auxili;
    return aux.size() >= k && aux[k - 1] == '1';
}

// VARNOK with Aux1 "1": values come from the database with a status code.
bool StatusCodeForm(const GenContext& ctx) { return ctx.a.settings.G_SpecVarnok && AuxOn(ctx, 1); }

// Null and Empty become "" before CStr is reached, so a row without a part matches none of the
// part names in BlockNoChangedSub, which then prints nothing.
std::string TextOf(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? std::string() : vb::CStr(v); }

// The counting of an incomplete cell that the cursor may enter: it stops the walk.
void CountIncomplete(OutputSink& out, const LibNames& n) {
    out.print("               Pm_IncompletionC = Pm_IncompletionC + 1");
    // All statements after Then belong to the one-line If. A cell the cursor can't enter is
    // therefore added to the first count alone and the walk goes on; an enterable one is also
    // recorded in InCompletePx and ends the loop.
    out.print("               If QN_GetInOutMode(" + n.CP + "(Wk_Px).InOutMode, " + n.PP +
              ".Mode) >= Cn_InOutMode2 Then Pm_IncompletionC2 = Pm_IncompletionC2 + 1: " + n.PP +
              ".InCompletePx = Wk_Px: Exit Do");
}

}  // namespace

void XGenQnBlockNoChanged(GenContext& ctx) {
    if (!ctx.a.settings.G_SpecVarnok) return;
    const LibNames n(ctx);
    OutputSink& out = ctx.out();
    out.print("Static Sub " + n.Routine("BlockNoChanged") + "() 'Generated.");
    // The range runs from control 0 to the last one: with 12 controls the call gets 0 and 11.
    out.print("   Call QN_TabStop" + n.CallArgs + "0, " + std::to_string(ctx.a.counts.G_TxC - 1) + ", False)");
    out.print("End Sub");
    out.print("");
}

void XGenQnCompleteCheck(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string fn = n.Routine("CompleteCheck");
    // An open call: each use appends the cell range, the two counters and the closing parenthesis.
    const std::string sub = "Call QN_CompleteCheckSub" + n.CallArgs;
    const analysis::ItemTable& items = ctx.a.items;
    OutputSink& out = ctx.out();
    out.print("Static Function " + fn + "(ByVal Pm_HeadCheck As Boolean) As Integer 'Generated.");
    out.print("Dim Wk_De As Integer, Wk_Px As Integer");
    out.print("Dim Wk_IncompletionC As Integer, Wk_IncompletionC2 As Integer");
    // In a Static function the locals keep their values between calls, so without these resets the
    // counts of the previous check would be added to the new ones.
    out.print("   Wk_IncompletionC = 0");
    out.print("   Wk_IncompletionC2 = 0");
    // -1 means that no enterable incomplete cell has been found. CompleteCheckSub overwrites it,
    // and the parts after the head are walked only while it is still -1, so the reset must come
    // before the first call.
    out.print("   " + pp + ".InCompletePx = -1");
    if (ctx.a.form.G_HdC > 0) {
        out.print("   " + sub + "0, " + pp + ".BodyPx, Wk_IncompletionC, Wk_IncompletionC2) '0: HeadPx");
        // The early return for a head check is written only when another part has items. It
        // answers with the second count, which leaves out an unfinished cell that the cursor is
        // on, so that cell alone does not hold the user in the head.
        if (ctx.a.settings.G_HeadInFirst == "1" && (items.G_BdN > 0 || items.G_EdN > 0 || items.G_TlN > 0)) {
            out.print("   If Pm_HeadCheck Then");
            out.print("      If Wk_IncompletionC2 > 0 Then");
            out.print("         Wk_Bool = QN_MsgLibrary(" + pp + ", \"HeadCompleteC\")");
            out.print("      End If");
            out.print("      " + fn + " = Wk_IncompletionC2");
            out.print("      Exit Function");
            out.print("   End If");
        }
    }
    // The rows in use of a detail part, until a row holds an incomplete item
    // the cursor may enter.
    auto rows = [&](const std::string& last_de, const std::string& px, const std::string& per_row) {
        // LastDe is an exclusive bound and the cell range excludes its end. With px 10 and 4 cells
        // per row, row 2 is checked as 18 to 22, that is cells 18 to 21.
        out.print("   Wk_De = 0");
        out.print("   Do While Wk_De < " + pp + "." + last_de + " And " + pp + ".InCompletePx = -1");
        out.print("      Wk_Px = " + px + " + " + per_row + " * Wk_De");
        out.print("      " + sub + "Wk_Px, Wk_Px + " + per_row + ", Wk_IncompletionC, Wk_IncompletionC2)");
        out.print("      Wk_De = Wk_De + 1");
        out.print("   Loop");
    };
    if (items.G_BdN > 0) rows("LastDe", n.BdPx, n.BdN);
    if (items.G_EdN > 0) rows("LastEDe", n.EdPx, n.EdN);
    if (items.G_TlN > 0) {
        // The tail is skipped once an earlier part has set InCompletePx. The total may then be too
        // low, but it is still above 0, which is what the message depends on.
        out.print("   If " + pp + ".InCompletePx = -1 Then");
        out.print("      " + sub + pp + ".TailPx, " + pp + ".PrpC, Wk_IncompletionC, Wk_IncompletionC2)");
        out.print("   End If");
    }
    out.print("   If Wk_IncompletionC > 0 Then");
    out.print("      Wk_Bool = QN_MsgLibrary(" + pp + ", \"CompleteC\")");
    out.print("   End If");
    out.print("   " + fn + " = Wk_IncompletionC");
    out.print("End Function");
    out.print("");
}

void XGenQnCompleteCheckSub(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(Wk_Px)";
    OutputSink& out = ctx.out();
    // The counters are ByRef and are added to, so one pair collects the results of all parts;
    // Pm_Px2 itself is not checked.
    out.print("Private Sub " + n.Routine("CompleteCheckSub") +
              "(ByVal Pm_Px1 As Integer, ByVal Pm_Px2 As Integer, ByRef Pm_IncompletionC As Integer, ByRef "
              "Pm_IncompletionC2 As Integer) 'Generated.");
    out.print("Dim Wk_Px As Integer");
    out.print("   Wk_Px = Pm_Px1");
    out.print("   Do While Wk_Px < Pm_Px2");
    // The branch is left empty on purpose: these cells count as complete and drop through to the
    // step to the next cell. The two VARNOK branches below skip cells in the same way, so they
    // must stay ahead of the StatusC test.
    out.print("      If " + cell + ".TypeA = Cn_OptionButtonC Or " + cell + ".TypeA = Cn_CheckBox Then");
    if (StatusCodeForm(ctx)) {
        out.print("      ElseIf " + cell + ".BlockNo <> " + pp + ".ActiveBlockNo Then");
        out.print("      ElseIf " + cell + ".StatusC = Cn_Status2 And " + cell + ".StatusF = Cn_Status2 Then");
    }
    out.print("      ElseIf " + cell + ".StatusC < Cn_Status6 Then");
    out.print("         Pm_IncompletionC = Pm_IncompletionC + 1");
    // The cell the cursor is on counts as incomplete but stays out of the second count, which the
    // head check returns.
    out.print("         If Wk_Px <> " + pp + ".Px Then Pm_IncompletionC2 = Pm_IncompletionC2 + 1");
    out.print("         If QN_GetInOutMode(" + cell + ".InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 Then " + pp +
              ".InCompletePx = Wk_Px: Exit Do");
    out.print("      Else");
    // The value is examined only when the mode is odd: 3 Mod 2 is 1 and leads to the tests, 2 Mod
    // 2 is 0 and passes the cell.
    out.print("         If QN_GetInOutMode(" + cell + ".InOutMode, " + pp + ".Mode) Mod 2 = 1 Then");
    // QN_IsNull_<FormBase> exists only under NullZero "1"; any other value
    // tests with the built-in IsNull.
    if (NullZeroOn(ctx))
        out.print("            If " + n.Routine("IsNull") + "(" + cell + ".CuVal) Then");
    else
        out.print("            If IsNull(" + cell + ".CuVal) Then");
    CountIncomplete(out, n);
    // This test must follow the Null test, because Left$ raises an error on Null. In a fixed
    // format a blank at the open end means missing characters: " 123" counts as incomplete unless
    // right-aligned, and "123 " counts in the branch below when Alignment is 1.
    out.print("            ElseIf Left$(" + cell + ".CuVal, 1) = Space$(1) And " + cell + ".Alignment <> 1 And " + cell +
              ".FixedFormat = 1 Then");
    CountIncomplete(out, n);
    out.print("            ElseIf Right$(" + cell + ".CuVal, 1) = Space$(1) And " + cell + ".Alignment = 1 And " + cell +
              ".FixedFormat = 1 Then");
    CountIncomplete(out, n);
    out.print("            End If");
    out.print("         End If");
    out.print("      End If");
    out.print("      Wk_Px = Wk_Px + 1");
    out.print("   Loop");
    out.print("End Sub");
    out.print("");
}

void XGenQnCpInit(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef" || !ctx.a.settings.G_SpecVarnok) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(Wk_Px)";
    OutputSink& out = ctx.out();
    out.print("Static Sub " + n.Routine("CpInit") + "(ByVal Pm_FromPx As Integer, ByVal Pm_ToPx As Integer) 'Generated.");
    out.print("Dim Wk_TxVariant As Variant, Wk_Px As Integer");
    out.print("   Wk_Px = Pm_FromPx");
    // Pm_ToPx is included, unlike the end of the range in CompleteCheckSub.
    out.print("   Do While Wk_Px <= Pm_ToPx");
    if (AuxOn(ctx, 8)) {
        // The current visibility bit follows the initial one.
        out.print("      If (" + cell + ".AutoEnter And Cn_VisibleInit) = Cn_VisibleInit Then");
        out.print("         " + cell + ".AutoEnter = " + cell + ".AutoEnter Or Cn_VisibleCur");
        out.print("      Else");
        // The mask &HFDFF clears the single bit &H200 and keeps the others.
        out.print("         " + cell + ".AutoEnter = " + cell + ".AutoEnter And &HFDFF");
        out.print("      End If");
    }
    if (AuxOn(ctx, 9)) {
        // Disabled cells are enabled again.
        out.print("      If " + cell + ".BlockNo < 0 Then");
        out.print("         " + cell + ".BlockNo = " + cell + ".BlockNo + Cn_EnabledCn");
        out.print("      End If");
    }
    out.print("      Wk_TxVariant = QN_TxVariant(" + pp + ", Wk_Px)");
    // Null must be caught first: a comparison with Null is not true, so the cell would reach Else
    // and Null would be used as a control index.
    out.print("      If IsNull(Wk_TxVariant) Then");
    // The controls from NrBodyTx up to the extended body, and from NrEBodyTx up to the tail, are
    // passed over without a change of visibility.
    if (ctx.a.form.G_BdC > 0)
        out.print("      ElseIf Wk_TxVariant >= " + pp + ".NrBodyTx And Wk_TxVariant < " + n.EdTx + " Then");
    if (ctx.a.form.G_EdC > 0)
        out.print("      ElseIf Wk_TxVariant >= " + pp + ".NrEBodyTx And Wk_TxVariant < " + n.TlTx + " Then");
    out.print("      Else");
    out.print("         Select Case " + cell + ".TypeA");
    out.print("            Case Cn_OutputOnly, Cn_NormalOrV");
    out.print("               " + n.CtlExpr + "+ Wk_TxVariant).Visible = ((" + cell +
              ".AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)");
    out.print("         End Select");
    out.print("      End If");
    out.print("      Wk_Px = Wk_Px + 1");
    out.print("   Loop");
    out.print("End Sub");
    out.print("");
}

// The part is settled first, then the kind, then the visibility text; the lines are printed last,
// one for each matching control. A change to the order of the early returns changes which wrong
// kinds are reported.
void BlockNoChangedSub(GenContext& ctx, const std::string& name, vb::Integer De, vb::Integer kind) {
    const std::string part = TextOf(runtime::VL_QNVB_BD_Prefix(ctx.qnvb, De));
    const bool fixed = part == "HD" || part == "TL";
    const bool detail = part == "BD" || part == "ED";
    if (!fixed && !detail) return;
    if (kind >= 1 && kind <= 3 && (fixed || kind == 1)) {
        // Kind 1 gives 901 for the head, 911 for the body, 921 for the extended body and 931 for
        // the tail. Kinds 2 and 3 of a detail part don't get here and end silently at the next
        // test.
        const vb::Integer base = part == "HD" ? 900 : part == "BD" ? 910 : part == "ED" ? 920 : 930;
        runtime::QN_SystemError("BlockNoChangedSub に", static_cast<vb::Integer>(base + kind));
    }
    if (kind != kLabelFromStatusCode && kind != kLabelFromInitialBit) return;
    if (detail && AuxOn(ctx, 8)) return;

    std::string visible;
    if (kind == kLabelFromStatusCode) {
        visible = ".Visible = (DBItem_C$ <> \"5\")";
    } else {
        const analysis::PartCounts& c = ctx.a.counts;
        // The cell number is the start of the part plus the item's number in it. For "LB_CODE" in
        // the body, Mid cuts off "LB_" and "BD_CODE" is looked up; with the body at 20 and item
        // number 3, the line reads cell 23.
        const vb::Long first = part == "HD" ? 0 : part == "BD" ? c.G_BdPx : part == "ED" ? c.G_EdPx : c.G_TlPx;
        const vb::Long px = first + analysis::ItemNoGet(ctx.a.items, part + "_" + vb::Mid(name, 4));
        visible = ".Visible = ((CP_" + ctx.a.form.G_FormBase + "(" + std::to_string(px) +
                  ").AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)";
    }
    const std::string indent = kind == kLabelFromStatusCode && detail ? "      " : "   ";
    const std::string wanted = vb::UCase(name);
    // The loop has no early end because a control array has one record per element. An index of 0
    // or more prints "LB_CODE(2)" style names, a negative one the bare name. Names are compared
    // without trailing blanks and case.
    for (const analysis::CtrlRec& r : ctx.g.controls.G_Obj) {
        if (vb::UCase(vb::RTrim(r.ObjName)) != wanted) continue;
        const std::string element = r.ObjIndex >= 0 ? name + "(" + std::to_string(r.ObjIndex) + ")" : name;
        ctx.out().print(indent + ctx.a.form.G_FormRef + "!" + element + visible);
    }
}

}  // namespace korvale::generate
