// The routines that move a screen from one data mode to another:
// QN_AppendC_ (append), QN_SelectCm_ (select), QN_Indicate_ (display only),
// QN_UpdateC_ (update) and QN_Later_, which performs a mode change left
// pending in ChOprtMode.  All five are written for every form: Execute,
// DeleteCm and the deferred change call them.
//
// A command marks the mode it is entering in ChOprtMode before it asks the
// developer's routine, and clears it at its end; while it is set, a nested
// command asks the user no second question.  InitValStatus equals Mode once
// the change is complete; a difference means the shown data may have changed,
// and leaving the mode is confirmed through the message library first.
#include "analysis/control_table.h"
#include "generate/routines/mode_commands.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

// XGenQnSelectCm adds G_RtnSfx to this name itself. The comparison is exact, so an empty type or
// one such as "E" leads to the display routine.
std::string Code2Routine(const GenContext& ctx) {
    const std::string& type = ctx.a.settings.G_AppType;
    return type == "EU" || type == "U" ? "QN_UpdateC" : "QN_Indicate";
}

// The text carries no "Call", so callers can put it in a line of their own. The routines written
// in this file name InitValAll directly, so the "(True)" does not reach them.
std::string InitValAllCall(const GenContext& ctx) {
    return RoutineName(ctx, "InitValAll") + (ctx.a.settings.G_SprsHdClr == "1" ? "(True)" : "");
}

// XGenQnRecalcAll2 writes RecalcAll2 under this same test of G_SprsHdClr; if the two tests
// differed, the generated module would call a routine it does not contain.
std::string RecalcAllCall(const GenContext& ctx) {
    return RoutineName(ctx, ctx.a.settings.G_SprsHdClr == "1" ? "RecalcAll2" : "RecalcAll");
}

void ShowLoadedRecord(GenContext& ctx, int indent) {
    const Names n(ctx);
    const std::string i = Ind(indent);
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    if (body) Line(ctx, i + "Call QN_ScrlMax(" + n.PP + ")");
    if (ebody) Line(ctx, i + "Call QN_EScrlMax(" + n.PP + ")");
    // Recalculation comes after the scroll ranges and before the scrolling, so the rows are shown
    // with values that are already up to date.
    Line(ctx, i + "Call " + RecalcAllCall(ctx));
    if (body) Line(ctx, i + "Call " + RoutineName(ctx, "Scrl") + "(" + n.PP + ".DspTopDe, True)");
    if (ebody) Line(ctx, i + "Call " + RoutineName(ctx, "EScrl") + "(" + n.PP + ".DspTopEDe, True)");
}

// test_line has to open a block If ending in Then, because the Else and End If written here close
// it. The answer True leads to nothing_read, False to the empty record. A nothing_read that ends
// in Exit Function, as the fallback of the navigation commands does, leaves before InitValStatus
// is set at the end.
void ReadResultBlock(GenContext& ctx, const std::string& test_line, const std::string& nothing_read) {
    const Names n(ctx);
    Line(ctx, "   If " + n.PP + ".LastDe = 0 Then");
    Line(ctx, test_line);
    Line(ctx, nothing_read);
    Line(ctx, "      Else");
    ShowLoadedRecord(ctx, 9);
    Line(ctx, "      End If");
    Line(ctx, "   Else");
    ShowLoadedRecord(ctx, 6);
    Line(ctx, "   End If");
    Line(ctx, "   " + n.PP + ".InitValStatus = " + n.PP + ".Mode");
}

namespace {

// Repaints the frame of every option-button group (the mode change may have
// redrawn the buttons without their frame).
void FrameRefresh(GenContext& ctx) {
    // AppendC, Indicate and UpdateC end with these lines. SelectCm writes none; where it hands
    // over to one of those three, the frames are redrawn there.
    for (const std::string& line :
         analysis::FrameRefreshGen(ctx.g.controls, ctx.a.form.G_FormRef, ctx.a.form.G_UserDoc))
        Line(ctx, line);
}

// The confirmation asked before the mode is left (key: the message code).
void ConfirmBlock(GenContext& ctx, const std::string& condition, const std::string& key, const std::string& word) {
    const Names n(ctx);
    Line(ctx, "   If " + condition + " Then");
    // The inner test silences the question while a change is under way: QN_Later_ runs its
    // commands with ChOprtMode still set, so a deferred change is not confirmed here.
    Line(ctx, "      If " + n.PP + ".ChOprtMode = 0 Then");
    Line(ctx, "         " + ConfirmLine(ctx, key, word));
    Line(ctx, "      End If");
    Line(ctx, "   End If");
}

// QN_Indicate_ and QN_UpdateC_: enter display (update) mode, then recalculate,
// move to the next record or reload the current one as Pm_NextRec says.
void EnterModeRoutine(GenContext& ctx, const std::string& word, const std::string& key, const std::string& mode,
                      const std::string& event) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, word);
    Line(ctx, RoutineHead("Function", self, "ByVal Pm_ExMode As Integer, ByVal Pm_NextRec as Integer", "Integer"));
    // Select mode is exempt because SelectCm enters it without setting InitValStatus, so the two
    // could differ with nothing to lose. Pm_NextRec 1000 is exempt because it only recalculates
    // the values already on the screen.
    ConfirmBlock(ctx,
                 pp + ".Mode <> Cn_Mode2 And " + pp + ".InitValStatus <> " + pp + ".Mode And Pm_NextRec <> 1000",
                 key, word);
    // This has to follow the confirmation, whose inner test needs ChOprtMode to be 0; set earlier,
    // it would suppress the question every time.
    Line(ctx, "   " + pp + ".ChOprtMode = " + mode);

    std::string routine;
    const std::string params = FormRoutine(ctx, event, routine);
    const bool with_routine = params != kNoRoutine;
    // Without the developer's routine the block stands one level less indented.
    const std::string i = with_routine ? "   " : "";
    // With a developer's routine its answer opens an outer If, and the mode test below becomes an
    // inner one. Without it the mode test is the only If.
    if (with_routine) RoutineCallLine(ctx, "   If ", routine, params, "", 0, " Then");
    Line(ctx, i + "   Call QN_ModeChange" + n.CallArgs + pp + ".ChOprtMode)");
    // The record is touched only if QN_ModeChange really reached the wanted mode; otherwise the
    // routine goes back to Pm_ExMode.
    Line(ctx, i + "   If " + pp + ".Mode = " + pp + ".ChOprtMode Then");
    Line(ctx, i + "      If Pm_NextRec = 1000 Then");
    Line(ctx, i + "         Call " + RoutineName(ctx, "RecalcAll"));
    Line(ctx, i + "      ElseIf Pm_NextRec = True Then");
    // False is Pm_Check: the question was settled at the top of this routine, so NextCm asks none
    // of its own. A Pm_NextRec other than 1000, True or False matches no branch and leaves the
    // record as it is.
    Line(ctx, i + "         Wk_Int = " + RoutineName(ctx, "NextCm") + "(False)");
    Line(ctx, i + "      ElseIf Pm_NextRec = False Then");
    Line(ctx, i + "         Wk_Int = " + RoutineName(ctx, "Current") + "()");
    Line(ctx, i + "      End If");
    Line(ctx, i + "      " + pp + ".InitValStatus = " + pp + ".Mode");
    Line(ctx, i + "      " + self + " = Cn_CuInit");
    if (with_routine) {
        // The inner If needs its own way back here, for a developer's routine that agreed to a
        // mode which was then not reached. InitValStatus stays untouched on this path, so an
        // unsaved difference is still confirmed later.
        Line(ctx, "      Else");
        Line(ctx, "         Call QN_ModeChange" + n.CallArgs + "Pm_ExMode)");
        Line(ctx, "         " + self + " = Cn_CuCurrent");
        Line(ctx, "      End If");
    }
    // These lines close whichever If is still open: the outer one, for a refusal by the
    // developer's routine, or, without such a routine, the mode test itself.
    Line(ctx, "   Else");
    Line(ctx, "      Call QN_ModeChange" + n.CallArgs + "Pm_ExMode)");
    Line(ctx, "      " + self + " = Cn_CuCurrent");
    Line(ctx, "   End If");
    // UpdateE stands after the End If, so it runs whether or not update mode was reached, and
    // before ChOprtMode is cleared, so commands it starts ask no second question.
    if (word == "UpdateC") {
        std::string after;
        const std::string after_params = FormRoutine(ctx, "UpdateE", after);
        if (after_params != kNoRoutine) RoutineCallLine(ctx, "   Wk_Var = ", after, after_params, "", 0);
    }
    Line(ctx, "   " + pp + ".ChOprtMode = 0");
    FrameRefresh(ctx);
    EndRoutine(ctx, "Function");
}

}  // namespace

void XGenQnAppendC(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, "AppendC");
    // Pm_Current has no type on purpose: IsMissing works only on a Variant.
    Line(ctx, RoutineHead("Function", self, "ByVal Pm_ExMode As Integer, Optional ByVal Pm_Current", "Integer"));
    // Only update mode is confirmed here; leaving display, select or append mode for a new record
    // asks nothing.
    ConfirmBlock(ctx, pp + ".Mode = Cn_Mode4 And " + pp + ".InitValStatus <> " + pp + ".Mode", "AppendC", "AppendC");
    Line(ctx, "   " + pp + ".ChOprtMode = Cn_Mode1");
    std::string routine;
    const std::string params = FormRoutine(ctx, "AppendC", routine);
    if (params != kNoRoutine) {
        RoutineCallLine(ctx, "   If ", routine, params, "", 0, " Then");
        Line(ctx, "      Call QN_ModeChange" + n.CallArgs + "Cn_Mode1)");
        // The presence of Pm_Current decides, not its value: even False would load the current
        // record as the basis of the new one. SelectCm passes it for directive 15 and QN_Later_
        // for Cn_Mode15.
        Line(ctx, "      If IsMissing(Pm_Current) Then");
        Line(ctx, "         Call " + RoutineName(ctx, "InitValAll"));
        Line(ctx, "      Else");
        Line(ctx, "         Wk_Int = " + RoutineName(ctx, "Current") + "()");
        Line(ctx, "      End If");
        Line(ctx, "      " + pp + ".InitValStatus = " + pp + ".Mode");
        Line(ctx, "      " + self + " = Cn_CuInit");
        Line(ctx, "   Else");
        Line(ctx, "      Call QN_ModeChange" + n.CallArgs + "Pm_ExMode)");
        Line(ctx, "      " + self + " = Cn_CuCurrent");
        Line(ctx, "   End If");
    } else {
        // Nothing can refuse the change without a developer's routine, so this branch needs no way
        // back to Pm_ExMode.
        Line(ctx, "   Call QN_ModeChange" + n.CallArgs + "Cn_Mode1)");
        Line(ctx, "   Call " + RoutineName(ctx, "InitValAll"));
        // InitValStatus is copied only after the mode change. Coming from Cn_Mode4, an earlier
        // copy would keep Cn_Mode4 while Mode is Cn_Mode1, and the screen would look changed at
        // once.
        Line(ctx, "   " + pp + ".InitValStatus = " + pp + ".Mode");
        Line(ctx, "   " + self + " = Cn_CuInit");
    }
    Line(ctx, "   " + pp + ".ChOprtMode = 0");
    FrameRefresh(ctx);
    EndRoutine(ctx, "Function");
}

void XGenQnIndicate(GenContext& ctx) { EnterModeRoutine(ctx, "Indicate", "Indicate", "Cn_Mode3", "Indicate"); }

// EnterModeRoutine compares the word with "UpdateC" to add the UpdateE call, so the two spellings
// have to stay the same.
void XGenQnUpdateC(GenContext& ctx) { EnterModeRoutine(ctx, "UpdateC", "UpdateC", "Cn_Mode4", "UpdateC"); }

void XGenQnSelectCm(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string self = RoutineName(ctx, "SelectCm");
    const std::string code2 = Code2Routine(ctx) + ctx.a.form.G_RtnSfx;
    Line(ctx, RoutineHead("Function", self, "ByVal Pm_ExMode As Integer", "Integer"));
    Line(ctx, "Dim Wk_ReturnCd As Integer");
    Line(ctx, "   If " + pp + ".Mode = Cn_Mode2 Then " + self + " = Cn_CuCurrent: Exit Function");
    // Select mode has already left through the line above, so the condition needs no test for
    // Cn_Mode2.
    ConfirmBlock(ctx, pp + ".InitValStatus <> " + pp + ".Mode", "SelectCm", "SelectCm");
    std::string routine;
    const std::string params = FormRoutine(ctx, "Select", routine);
    if (params != kNoRoutine) {
        RoutineCallLine(ctx, "   Wk_ReturnCd = ", routine, params, "", 0);
        // The developer's return code picks the next mode. Directives 2, 3 and 4 pass Pm_ExMode
        // on, so a refused change returns to the mode before the selection, and False makes the
        // target load the current record instead of moving on.
        Line(ctx, "   If Wk_ReturnCd = 0 Then");
        Line(ctx, "      " + pp + ".NeglectLostFocusCheck = True");
        Line(ctx, "      " + self + " = Cn_CuCurrent");
        Line(ctx, "      " + pp + ".NeglectLostFocusCheck = False");
        Line(ctx, "   ElseIf Wk_ReturnCd = 1 Then");
        Line(ctx, "      " + pp + ".ChOprtMode = Cn_Mode2");
        Line(ctx, "      Call QN_ModeChange" + n.CallArgs + "Cn_Mode2)");
        Line(ctx, "      Call " + RoutineName(ctx, "InitValAll"));
        Line(ctx, "      " + self + " = Cn_CuInit");
        Line(ctx, "   ElseIf Wk_ReturnCd = 2 Then");
        Line(ctx, "      " + self + " = " + code2 + "(Pm_ExMode, False)");
        Line(ctx, "   ElseIf Wk_ReturnCd = 3 Then");
        Line(ctx, "      " + self + " = " + RoutineName(ctx, "Indicate") + "(Pm_ExMode, False)");
        Line(ctx, "   ElseIf Wk_ReturnCd = 4 Then");
        Line(ctx, "      " + self + " = " + RoutineName(ctx, "UpdateC") + "(Pm_ExMode, False)");
        Line(ctx, "   ElseIf Wk_ReturnCd = 15 Then");
        Line(ctx, "      " + self + " = " + RoutineName(ctx, "AppendC") + "(Pm_ExMode, True)");
        Line(ctx, "   Else");
        // Every code not listed above, 5 for example, starts an empty new record.
        Line(ctx, "      " + self + " = " + RoutineName(ctx, "AppendC") + "(Pm_ExMode)");
        Line(ctx, "   End If");
    } else {
        // Select mode is not entered here; the mark only keeps the called routine from repeating
        // the question asked above. That routine then replaces it with its own mode.
        Line(ctx, "   " + pp + ".ChOprtMode = Cn_Mode2");
        Line(ctx, "   " + self + " = " + code2 + "(Pm_ExMode, False)");
    }
    Line(ctx, "   " + pp + ".ChOprtMode = 0");
    EndRoutine(ctx, "Function");
}

void XGenQnLater(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string append = RoutineName(ctx, "AppendC");
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "Later"), ""));
    // Select Case evaluates ChOprtMode once, so it does not matter that the called routines change
    // and clear it.
    Line(ctx, "   Select Case " + pp + ".ChOprtMode");
    Line(ctx, "      Case Cn_Mode1");
    // An append already under way is left alone, while Cn_Mode15 below runs even in append mode
    // because it still has to load the current record.
    Line(ctx, "         If " + pp + ".Mode <> Cn_Mode1 Then Wk_Int = " + append + "(" + pp + ".Mode)");
    Line(ctx, "      Case Cn_Mode15");
    Line(ctx, "         Wk_Int = " + append + "(" + pp + ".Mode, True)");
    Line(ctx, "      Case Cn_Mode2");
    Line(ctx, "         Wk_Int = " + RoutineName(ctx, "SelectCm") + "(" + pp + ".Mode)");
    Line(ctx, "      Case Cn_Mode3");
    Line(ctx, "         Wk_Int = " + RoutineName(ctx, "Indicate") + "(" + pp + ".Mode, False)");
    Line(ctx, "      Case Cn_Mode4");
    Line(ctx, "         Wk_Int = " + RoutineName(ctx, "UpdateC") + "(" + pp + ".Mode, False)");
    Line(ctx, "   End Select");
    // Clearing here covers the paths where no command did it: append mode already active, SelectCm
    // leaving early in select mode, or a value without a case. A mark left over would silence
    // later confirmations.
    Line(ctx, "   " + pp + ".ChOprtMode = 0");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
