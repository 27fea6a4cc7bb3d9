// QN_Execute_<FormBase>: the command that completes the work of the present
// data mode.  It finishes the pending item check, refuses while items are
// incomplete, lets the developer's Append, SelectE or Update routine store,
// look up or update the data, and moves to the mode that the routine's
// directive code names (1000 to 1005: the same codes with the server check
// kept on).  QN_ExecuteX_<FormBase> guards it against a second Execute while
// one runs, asks the developer's GetEvent routine of Execute, and recalculates
// what derives from the Execute event.
#include "generate/routines/derivation_calls.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/mode_commands.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

bool UpdateApp(const GenContext& ctx) {
    const std::string& type = ctx.a.settings.G_AppType;
    return type == "EU" || type == "U";
}

// The dzh edition's confirmation screen: its first summary row is the
// confirmation item.
bool ConfirmationVariant(const GenContext& ctx) {
    if (ctx.shell.G_Spec != "dzh") return false;
    const vb::Variant first = runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, 0);
    return !first.is_null() && vb::CStr(first) == "確認指示区分";
}

// Closing up the first empty row of each detail part (NullDeUp "1").  The
// row-closing routine works on the part that holds the cursor; where it tests
// for that (the extended body always, the body when both parts are there) the
// cursor is placed into the part of the row for the call.
bool RowClosingMovesCursor(const GenContext& ctx) {
    return ctx.a.settings.G_NullDeUp == "1" && ctx.a.form.G_EdC > 0;
}

void RowClosingBlock(GenContext& ctx, int indent) {
    if (ctx.a.settings.G_NullDeUp != "1") return;
    const Names n(ctx);
    const std::string i = Ind(indent);
    const std::string de_up = RoutineName(ctx, "DeUp");
    const auto close = [&](const std::string& first_tx, const std::string& active, bool moves_cursor) {
        const std::string call = "Call " + de_up + "(Wk_De): ";
        if (moves_cursor)
            Line(ctx, i + "If Wk_De >= 0 Then Wk_Tx = .Tx: .Tx = " + first_tx + ": " + call + ".Tx = Wk_Tx: " + active +
                          " = -1");
        else
            Line(ctx, i + "If Wk_De >= 0 Then " + call + active + " = -1");
    };
    if (ctx.a.form.G_BdC > 0) {
        Line(ctx, i + "Wk_De = QN_ClearedDe" + n.CallArgs + "-1)");
        close(n.BdTx, ".ActiveDe", ctx.a.form.G_EdC > 0);
    }
    if (ctx.a.form.G_EdC > 0) {
        Line(ctx, i + "Wk_De = QN_ClearedEDe" + n.CallArgs + "-1)");
        close(n.EdTx, ".ActiveEDe", true);
    }
}

// The call of the developer's routine and the server check.  False when the
// developer wrote no routine for the event.
bool CallBlock(GenContext& ctx, const std::string& event) {
    std::string routine;
    const std::string params = FormRoutine(ctx, event, routine);
    if (params == kNoRoutine) return false;
    const std::string self = RoutineName(ctx, "Execute");
    RoutineCallLine(ctx, "      Wk_ReturnCd = ", routine, params, "", 0);
    Line(ctx, "      .ServerCheck = 1000");
    Line(ctx, "      If Wk_ReturnCd >= .ServerCheck And  Wk_ReturnCd <= .ServerCheck + 5 Then");
    Line(ctx, "         Wk_ReturnCd = Wk_ReturnCd - .ServerCheck");
    Line(ctx, "      Else");
    Line(ctx, "         .ServerCheck = False");
    Line(ctx, "      End If");
    Line(ctx, "      " + self + " = Cn_CuInit");
    Line(ctx, "      If Wk_ReturnCd = 0 Then Exit Function");
    Line(ctx, "      Call " + RoutineName(ctx, "Term"));
    return true;
}

// Codes 2 and 3: display mode, with the mode left as the one to return to;
// for the application types EU and U code 2 does what update_app_code2 says.
void DisplayCodes(GenContext& ctx, const std::string& mode, const std::string& update_app_code2) {
    const std::string indicate = "         " + RoutineName(ctx, "Execute") + " = " + RoutineName(ctx, "Indicate") + "(" +
                                 mode + ", .ServerCheck)";
    Line(ctx, "      ElseIf Wk_ReturnCd = 2 Then");
    if (UpdateApp(ctx)) {
        Line(ctx, update_app_code2);
    } else {
        Line(ctx, "         .InitValStatus = .Mode");
        Line(ctx, indicate);
    }
    Line(ctx, "      ElseIf Wk_ReturnCd = 3 Then");
    Line(ctx, "         .InitValStatus = .Mode");
    Line(ctx, indicate);
}

// What the append and select blocks do with the developer's code.
void EntryDispatch(GenContext& ctx, const std::string& mode) {
    const std::string self = RoutineName(ctx, "Execute");
    const std::string update = "         " + self + " = " + RoutineName(ctx, "UpdateC") + "(" + mode + ", .ServerCheck)";
    Line(ctx, "      If Wk_ReturnCd = 1 Then");
    Line(ctx, "         " + self + " = " + RoutineName(ctx, "SelectCm") + "(" + mode + ")");
    DisplayCodes(ctx, mode, update);
    Line(ctx, "      ElseIf Wk_ReturnCd = 4 Then");
    Line(ctx, update);
    Line(ctx, "      Else");
    Line(ctx, "         .InitValStatus = .Mode");
    Line(ctx, "         Call " + RoutineName(ctx, "InitValAll"));
    Line(ctx, "         " + self + " = Cn_CuInit");
    Line(ctx, "      End If");
}

// The dzh confirmation round: with the server check on, code 4 opens the
// confirmation item (cell 0) for input and closes every other cell, code 5
// closes every cell; an Execute without the server check gives each cell back
// the code it had.  A cell's own code is kept in bits 16 to 23 of InOutMode,
// bit 24 marking that it is kept: a second round keeps the first copy, and a
// cell whose code was never kept (or was dropped when the items were set back
// to their initial values) keeps its present code.
void ConfirmationSwitch(GenContext& ctx) {
    const Names n(ctx);
    const std::string c = n.CP + "(Wk_Px1).InOutMode";
    const std::string pp = n.PP;
    Line(ctx, "      ElseIf Wk_ReturnCd = 4 Or Wk_ReturnCd = 5 Then");
    Line(ctx, "Dim Wk_Px1 As Integer");
    Line(ctx, "Dim Wk_TxVariant");
    Line(ctx, "         Wk_Px1 = 0");
    Line(ctx, "         Do While Wk_Px1 < " + pp + ".PrpC");
    Line(ctx, "            If .ServerCheck Then");
    Line(ctx, "               If " + c + " < &H1000000 Then " + c + " = (" + c + " And &HFFFF&) + &H1000000 + 65536 * (" +
                  c + " And &HFF)");
    Line(ctx, "               If Wk_Px1 = 0 And Wk_ReturnCd = 4 Then");
    Line(ctx, "                  " + c + " = (" + c + " And &H1FFFF00) + 243 '3 * 64 + 3 * 16 + 3");
    Line(ctx, "               Else");
    Line(ctx, "                  " + c + " = " + c + " And &H1FFFF55");
    Line(ctx, "               End If");
    Line(ctx, "            ElseIf " + c + " >= &H1000000 Then");
    Line(ctx, "               " + c + " = (" + c + " And &HFF00&) + ((" + c + " \\ 65536) And &HFF)");
    Line(ctx, "            End If");
    Line(ctx, "            Wk_TxVariant = QN_TxVariant(" + pp + ", Wk_Px1)");
    Line(ctx, "            If Not IsNull(Wk_TxVariant) Then");
    Line(ctx, "               If " + n.CP + "(Wk_Px1).TypeA = Cn_OutputOnly Then");
    Line(ctx, "               ElseIf " + n.CP + "(Wk_Px1).TypeA = Cn_OptionButtonH Or " + n.CP +
                  "(Wk_Px1).TypeA = Cn_OptionButtonC Or " + n.CP + "(Wk_Px1).TypeA = Cn_CheckBox Then");
    Line(ctx, "                  " + n.CtlExpr + "+ Wk_TxVariant).Enabled = (QN_GetInOutMode(" + c + ", " + pp +
                  ".Mode) >= Cn_InOutMode2)");
    Line(ctx, "               Else");
    Line(ctx, "                  " + n.CtlExpr + "+ Wk_TxVariant).TabStop = (QN_GetInOutMode(" + c + ", " + pp +
                  ".Mode) >= Cn_InOutMode2) And (QN_IsEnable(" + n.CP + "(Wk_Px1).BlockNo, " + pp +
                  ".ActiveBlockNo))");
    Line(ctx, "               End If");
    Line(ctx, "            End If");
    Line(ctx, "            Wk_Px1 = Wk_Px1 + 1");
    Line(ctx, "         Loop");
}

// What the update block does with the developer's code.
void UpdateDispatch(GenContext& ctx) {
    const std::string self = RoutineName(ctx, "Execute");
    const std::string next = "         If .ServerCheck = False Then " + self + " = " + RoutineName(ctx, "NextCm") + "(True)";
    Line(ctx, "      If Wk_ReturnCd = 1 Then");
    Line(ctx, "         .InitValStatus = .Mode");
    Line(ctx, "         " + self + " = " + RoutineName(ctx, "SelectCm") + "(Cn_Mode4)");
    DisplayCodes(ctx, "Cn_Mode4", next);
    if (ConfirmationVariant(ctx)) {
        ConfirmationSwitch(ctx);
    } else {
        Line(ctx, "      ElseIf Wk_ReturnCd = 4 Then");
        Line(ctx, next);
        if (ctx.shell.G_Spec == "pqm") {
            Line(ctx, "      ElseIf Wk_ReturnCd = 104 Then");
            Line(ctx, "         If .ServerCheck = False Then " + self + " = " + RoutineName(ctx, "Current") + "()");
        }
    }
    Line(ctx, "      Else");
    Line(ctx, "         .InitValStatus = .Mode");
    Line(ctx, "         " + self + " = " + RoutineName(ctx, "AppendC") + "(Cn_Mode4)");
    Line(ctx, "      End If");
}

// The status line's text kept for the next screen.
void StatusTextLine(GenContext& ctx) {
    if (ctx.g.controls.G_StatusBarKind.empty()) return;
    Line(ctx, ctx.shell.G_Lib == "kef" ? "      .ExMessage = (.TheStatusBar)" : "      .ExMessage = (QN_StatusBar(.ScX))");
}

void ExecuteRoutine(GenContext& ctx) {
    const Names n(ctx);
    const std::string self = RoutineName(ctx, "Execute");
    const std::string select = RoutineName(ctx, "SelectCm");
    const std::string cu_current = " Then " + self + " = Cn_CuCurrent: Exit Function";
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    Line(ctx, "Dim Wk_ReturnCd As Integer");
    Line(ctx, "Dim Wk_De As Integer");
    if (RowClosingMovesCursor(ctx)) Line(ctx, "Dim Wk_Tx As Integer");
    Line(ctx, "   With " + n.PP);
    Line(ctx, "   If " + n.CP + "(.Px).StatusC = Cn_Status1 Then");
    Line(ctx, "      Call " + RoutineName(ctx, "SetCheck") + "(QN_Val2(" + n.CP + "(.Px)), Cn_Status6, True)");
    Line(ctx, "   End If");

    // Display mode: on to the next record, or back to select mode.
    Line(ctx, "   If .Mode = Cn_Mode3 Then");
    Line(ctx, "      If .ServerCheck = False Then");
    if (ctx.a.settings.G_SpecVarnok)
        Line(ctx, "         Wk_Int = " + select + "(Cn_Mode3)");
    else
        Line(ctx, "         Wk_Int = " + RoutineName(ctx, "NextCm") + "(True)");
    Line(ctx, "         " + self + " = Cn_CuInit");
    Line(ctx, "      Else");
    Line(ctx, "         .InitValStatus = .Mode");
    Line(ctx, "         If " + select + "(Cn_Mode3) Then");
    Line(ctx, "            " + self + " = Cn_CuInit");
    Line(ctx, "         Else");
    Line(ctx, "            " + self + " = Cn_CuNop");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    Line(ctx, "      Exit Function");
    Line(ctx, "   End If");
    Line(ctx, "   If QN_CompleteCheck" + n.CallArgs + "False) > 0 Then " + self + " = Cn_CuInCompletePx: Exit Function");

    Line(ctx, "   If .Mode = Cn_Mode1 Then");
    RowClosingBlock(ctx, 3);
    Line(ctx, "      If QN_MsgLibrary(" + n.PP + ", \"Append\")" + cu_current);
    if (CallBlock(ctx, "Append")) {
        EntryDispatch(ctx, "Cn_Mode1");
    } else {
        Line(ctx, "      Call " + RoutineName(ctx, "Term"));
        Line(ctx, "      Call " + RoutineName(ctx, "InitValAll"));
        Line(ctx, "      " + self + " = Cn_CuInit");
    }
    StatusTextLine(ctx);

    Line(ctx, "   ElseIf .Mode = Cn_Mode2 Then");
    Line(ctx, "      If QN_MsgLibrary(" + n.PP + ", \"SelectE\")" + cu_current);
    if (CallBlock(ctx, "SelectE")) {
        EntryDispatch(ctx, "Cn_Mode2");
    } else {
        Line(ctx, "      " + self + " = " + Code2Routine(ctx) + ctx.a.form.G_RtnSfx + "(Cn_Mode2, False)");
        Line(ctx, "      Exit Function");
    }

    Line(ctx, "   ElseIf .Mode = Cn_Mode4 Then");
    RowClosingBlock(ctx, 6);
    Line(ctx, "      If .InitValStatus <> .Mode Then");
    Line(ctx, "         If QN_MsgLibrary(" + n.PP + ", \"Update\")" + cu_current);
    Line(ctx, "      Else");
    Line(ctx, "         If QN_MsgLibrary(" + n.PP + ", \"Update2\")" + cu_current);
    Line(ctx, "      End If");
    if (CallBlock(ctx, "Update"))
        UpdateDispatch(ctx);
    else
        Line(ctx, "      " + self + " = Cn_CuInit");
    StatusTextLine(ctx);
    Line(ctx, "   End If");
    Line(ctx, "   End With");
    EndRoutine(ctx, "Function");
}

void ExecuteGuardRoutine(GenContext& ctx) {
    const Names n(ctx);
    const std::string self = RoutineName(ctx, "ExecuteX");
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    Line(ctx, "Dim Wk_Cursor As Integer");
    Line(ctx, "   " + self + " = Cn_CuCurrent");
    Line(ctx, "   If " + n.PP + ".Executing = False Then");
    Line(ctx, "      " + n.PP + ".Executing = True");
    // When the developer's GetEvent routine refuses, Execute does not run and
    // the cursor stays.
    std::string routine;
    if (ItemRoutine(ctx, "EXECUTE", "GetEvent", routine) != kNoRoutine) Line(ctx, "      Wk_Cursor = Cn_CuCurrent");
    const bool gate = GenGetEvent(ctx, "XX_EXECUTE", 6);
    Line(ctx, "      Wk_Cursor = " + RoutineName(ctx, "Execute") + "()");
    if (gate) Line(ctx, "   End If");
    GenRecalcCall(ctx, "XX_EXECUTE", "");
    Line(ctx, "      " + self + " = Wk_Cursor");
    Line(ctx, "      " + n.PP + ".Executing = False");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Function");
}

}  // namespace

void XGenQnExecute(GenContext& ctx) {
    ExecuteRoutine(ctx);
    ExecuteGuardRoutine(ctx);
}

}  // namespace korvale::generate::routines
