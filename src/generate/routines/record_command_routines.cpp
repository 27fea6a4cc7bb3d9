// The commands that work on the record shown rather than on the data mode:
// QN_Cancel_ discards what was entered, QN_Current_ loads the record that the
// developer's Current routine reads (also the reload step of the mode
// commands and of Execute), QN_DeleteCm_ deletes the shown record through the
// developer's Delete routine, QN_Hardcopy_ prints the form.  Current is
// written for every form, the others when the command has a control or key.
#include "analysis/message_log.h"
#include "generate/routines/mode_commands.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

// Writes the cancel function as one If chain over the mode of the screen. The confirmation is
// printed ahead of the chain, so when QN_MsgLibrary answers True the function leaves before an
// item has been reset.
void XGenQnCancel(GenContext& ctx) {
    if (!CommandWanted(ctx, "Cancel")) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, "Cancel");
    const std::string init = "      Call " + RoutineName(ctx, "InitValAll");
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    // Without G_SpecVarnok the function first compares InitValStatus with the mode. When they are
    // equal it beeps and keeps the cursor where it is, before the confirmation can be asked.
    if (!ctx.a.settings.G_SpecVarnok)
        Line(ctx, "   If " + pp + ".InitValStatus = " + pp + ".Mode Then Beep: " + self + " = Cn_CuCurrent: Exit Function");
    Line(ctx, "   " + ConfirmLine(ctx, "Cancel", "Cancel"));
    Line(ctx, "   If " + pp + ".Mode = Cn_Mode1 Then");
    Line(ctx, init);
    StatusClearBlock(ctx, 6);
    Line(ctx, "      " + self + " = Cn_CuInit");
    Line(ctx, "   ElseIf " + pp + ".Mode = Cn_Mode2 Then");
    Line(ctx, init);
    Line(ctx, "      " + self + " = Cn_CuInit");
    // In Cn_Mode4 the function goes through Current instead of calling InitValAll itself. The
    // result of Current only lands in Wk_Int, since the next line sets the directive in any case.
    Line(ctx, "   ElseIf " + pp + ".Mode = Cn_Mode4 Then");
    Line(ctx, "      Wk_Int = " + RoutineName(ctx, "Current") + "()");
    Line(ctx, "      " + self + " = Cn_CuInit");
    // Display mode has nothing to discard: the cursor stays (a directive the
    // callers know, not the function's default 0).
    Line(ctx, "   Else");
    Line(ctx, "      " + self + " = Cn_CuCurrent");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Function");
}

// Does not ask CommandWanted, because the cancel function calls Current in Cn_Mode4 even when the
// form has no control for it. Without a developer's routine only the message is given, and the
// function written just returns Cn_CuInit.
void XGenQnCurrent(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, "Current");
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    std::string routine;
    const std::string params = FormRoutine(ctx, "Current", routine);
    if (params != kNoRoutine) {
        // The initial values must be set before the read, as InitValAll after it would overwrite
        // what the routine has just put into the items.
        Line(ctx, "   Call " + InitValAllCall(ctx));
        RoutineCallLine(ctx, "   " + pp + ".LastDe = ", routine, params, "", 0);
        std::string test_line;
        if (ctx.a.settings.G_SpecVarnok) {
            // The customer system's routine answers -1 for nothing read; 0
            // shows the empty record without asking.
            Line(ctx, "   If " + pp + ".LastDe = -1 Then");
            Line(ctx, "      Wk_Bool = QN_MsgLibrary(" + pp + ", \"Current\")");
            // Wk_Bool already holds the answer, so the -1 can now be replaced by 0 and no negative
            // LastDe is left for the lines that follow.
            Line(ctx, "      " + pp + ".LastDe = 0");
            Line(ctx, "      " + pp + ".LastReadDe = 0");
            Line(ctx, "   ElseIf " + pp + ".LastDe = 0 Then");
            Line(ctx, "      Wk_Bool = True");
            Line(ctx, "   End If");
            // Tests the stored answer, because the message was already shown above for -1. Calling
            // QN_MsgLibrary here, as the other branch does, would ask a second time, and would
            // also ask for 0.
            test_line = "      If Not Wk_Bool Then";
        } else {
            test_line = "      If Not QN_MsgLibrary(" + pp + ", \"Current\") Then";
        }
        ReadResultBlock(ctx, test_line, "         Call " + InitValAllCall(ctx));
    } else if (ctx.a.settings.G_AppType == "E") {
        WarnRoutineAdvised(ctx, "Current");
    } else {
        analysis::MsgBoxLogToldOnce(ctx.messages,
                                    "Current の処理を行う高級イベントルーチンが必要です。このままでは、動作が異常になります。",
                                    16);
    }
    Line(ctx, "   " + self + " = Cn_CuInit");
    EndRoutine(ctx, "Function");
}

void XGenQnDeleteCm(GenContext& ctx) {
    std::string routine;
    // The lookup comes before the CommandWanted test so that a Delete routine which no control or
    // key can reach is reported instead of being passed over silently.
    const std::string params = FormRoutine(ctx, "Delete", routine);
    const bool with_routine = params != kNoRoutine;
    if (!CommandWanted(ctx, "DeleteCm")) {
        if (with_routine) WarnRoutineNotCalled(ctx, "DeleteCm");
        return;
    }
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, "DeleteCm");
    const std::string& type = ctx.a.settings.G_AppType;
    // Used for return code 2 only, where the application type decides: "EU" and "U" go on with
    // NextCm, the other types call Indicate. Codes 3 and 4 let the developer's routine pick one of
    // the two directly, whatever the type.
    const std::string next_record = type == "EU" || type == "U"
                                        ? RoutineName(ctx, "NextCm") + "(False)"
                                        : RoutineName(ctx, "Indicate") + "(" + pp + ".Mode, True)";
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    Line(ctx, "Dim Wk_ReturnCd As Integer");
    Line(ctx, "   If " + pp + ".Mode >= Cn_Mode3 Then");
    Line(ctx, "      " + ConfirmLine(ctx, "DeleteCm", "DeleteCm"));
    if (with_routine) {
        RoutineCallLine(ctx, "      Wk_ReturnCd = ", routine, params, "", 0);
        Line(ctx, "      If Wk_ReturnCd = 0 Then");
        Line(ctx, "         " + self + " = Cn_CuCurrent");
        Line(ctx, "      ElseIf Wk_ReturnCd = 1 Then");
        Line(ctx, "         " + self + " = " + RoutineName(ctx, "SelectCm") + "(" + pp + ".Mode)");
        Line(ctx, "      ElseIf Wk_ReturnCd = 2 Then");
        Line(ctx, "         " + self + " = " + next_record);
        Line(ctx, "      ElseIf Wk_ReturnCd = 3 Then");
        Line(ctx, "         " + self + " = " + RoutineName(ctx, "Indicate") + "(" + pp + ".Mode, True)");
        Line(ctx, "      ElseIf Wk_ReturnCd = 4 Then");
        Line(ctx, "         " + self + " = " + RoutineName(ctx, "NextCm") + "(False)");
        // Every code other than 0 to 4, negative ones included, ends here and goes to AppendC.
        Line(ctx, "      Else");
        Line(ctx, "         " + self + " = " + RoutineName(ctx, "AppendC") + "(" + pp + ".Mode)");
        Line(ctx, "      End If");
        Line(ctx, "   Else");
        Line(ctx, "      Beep");
    } else {
        analysis::MsgBoxLog(ctx.messages, "DeleteCm の処理を行う高級イベントルーチン Delete が必要です。", 48);
    }
    // This line serves two shapes of the function. With a Delete routine it follows the Beep in
    // the Else branch; without one it stands directly below the confirmation, inside the mode
    // test.
    Line(ctx, "      " + self + " = Cn_CuCurrent");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Function");
}

void XGenQnHardcopy(GenContext& ctx) {
    if (!CommandWanted(ctx, "Hardcopy")) return;
    const Names n(ctx);
    const std::string self = RoutineName(ctx, "Hardcopy");
    Line(ctx, RoutineHead("Function", self, "", "Integer"));
    Line(ctx, "   " + ConfirmLine(ctx, "Hardcopy", "Hardcopy"));
    // Must come after the confirmation and before the print, so that a printer error does not stop
    // the program with the pointer still set to the hourglass (11).
    Line(ctx, "   On Error Resume Next");
    Line(ctx, "   DoEvents");
    Line(ctx, "   " + n.FormRef + ".MousePointer = 11");
    Line(ctx, "   " + n.FormRef + ".PrintForm");
    Line(ctx, "   " + n.FormRef + ".MousePointer = 1");
    // Err still holds an error of PrintForm here, because a later statement that succeeds does not
    // clear it. The pointer can therefore be restored first. The test has to stay ahead of On
    // Error GoTo 0, which resets Err.
    Line(ctx, "   If Err <> 0 Then");
    Line(ctx, "      " + ConfirmLine(ctx, "HardcopyError", "Hardcopy"));
    Line(ctx, "   End If");
    Line(ctx, "   On Error GoTo 0");
    Line(ctx, "   " + self + " = Cn_CuCurrent");
    EndRoutine(ctx, "Function");
}

}  // namespace korvale::generate::routines
