// The work timer's procedure: its first tick finishes the start-up of the
// screen (rows shown like row 0, the Open routines, the first command); every
// tick runs the deferred work the screen record's TimerWorkId names.
#include <algorithm>
#include <vector>

#include "analysis/item_table.h"
#include "generate/form/code_emitters.h"
#include "generate/form/developer_routine_call.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// Every shown row of a part gets the visibility of its row-0 controls.
void RowVisibilityLoop(GenContext& ctx, const std::string& max_dsp, const std::string& count,
                       const std::string& first_tx) {
    const std::string& ctl = ctx.g.calls.G_CtlExpr;
    OutputSink& out = ctx.out();
    // Row 0 is the pattern and stays as it is, so the copy starts at row 1. The bound is
    // inclusive: max_dsp is the number of the last row treated, not a row count.
    out.print("      De = 1");
    out.print("      Do While De <= " + max_dsp);
    out.print("         Wk_ww = 0");
    out.print("         Do While Wk_ww < " + count);
    // With first_tx 10, count 3, De 2 and Wk_ww 1, control 10 + 3 * 2 + 1 = 17 takes the
    // visibility of control 11, the same place in row 0.
    out.print("            Tx = " + first_tx + " + " + count + " * De + Wk_ww");
    out.print("            " + ctl + "+ Tx).Visible = " + ctl + "+ " + first_tx + " + Wk_ww).Visible");
    out.print("            Wk_ww = Wk_ww + 1");
    out.print("         Loop");
    out.print("         De = De + 1");
    // DoEvents lets waiting events run between rows. GenTM's code disables the timer and clears
    // TimerStartUp before this loop, so a tick arriving here does not enter the start-up block
    // again.
    out.print("         DoEvents");
    out.print("      Loop");
}

}  // namespace

void GenTM(GenContext& ctx, const std::string& name) {
    if (vb::UCase(name) != "TM_STARTUP") return;
    const analysis::AnalysisState& a = ctx.a;
    const std::string& base = a.form.G_FormBase;
    const std::string pp = "PP_" + base;
    const std::string& sfx = a.form.G_RtnSfx;
    const CallStyle& calls = ctx.g.calls;
    OutputSink& out = ctx.out();

    out.print("Private Sub TM_StartUp_Timer() 'Generated.");
    out.print("Dim Wk_ww As Integer, De As Integer, Tx As Integer");
    out.print("Dim Wk_Cursor As Integer");
    out.print("   TM_StartUp.Enabled = False");
    out.print("   If " + pp + ".TimerStartUp = True Then");
    out.print("      " + pp + ".TimerStartUp = False");
    if (a.form.G_BdC > 0) RowVisibilityLoop(ctx, pp + ".MaxDspC", a.counts.G_BdCStr, a.counts.G_BdTxStr);
    if (a.form.G_EdC > 0) RowVisibilityLoop(ctx, pp + ".MaxEDspC", a.counts.G_EdCStr, a.counts.G_EdTxStr);
    out.print("      " + pp + ".MaskMode = False");
    PrintRoutineCall(ctx, "      Wk_Var = ", base + ";Open:");

    // The items' Open routines, each once (the buttons of an option group
    // share their item's routines).
    std::vector<std::string> opened;
    for (const std::string& entry : a.items.G_Item) {
        // The length test comes first so that the flag is never read past the end of a short
        // entry.
        if (entry.size() <= analysis::kItemFlagsOffset || entry[analysis::kItemFlagsOffset] != '1') continue;
        const std::string short_name = analysis::ItemEntryShortName(entry);
        // VB names ignore case, so duplicates are found on the upper-case name, while the call is
        // printed with the entry's own spelling.
        const std::string key = vb::UCase(short_name);
        if (std::find(opened.begin(), opened.end(), key) != opened.end()) continue;
        opened.push_back(key);
        PrintRoutineCall(ctx, "      Wk_Var = ", short_name + ";Open:");
    }

    // With a Batch routine the screen is not marked operable here; the Batch loop follows the
    // first command instead.
    const bool batch = RoutineExists(ctx, base + ";Batch:");
    if (!batch) out.print("      " + pp + ".Operable = True");
    const std::string& type = a.settings.G_AppType;
    // These two types start by appending and place the cursor with QN_CursorInit unless the append
    // answers Cn_CuCurrent. The others start with a select and hand its answer to QN_CursorSub.
    if (type == "E" || type == "EU") {
        out.print("      If QN_AppendC" + sfx + "(Cn_Mode1) = Cn_CuCurrent Then");
        out.print("         " + pp + ".CloseCode = 0");
        if (!a.form.G_UserDoc) out.print("         Call QN_EndCm" + sfx);
        out.print("      Else");
        out.print("         Call QN_CursorInit" + calls.G_CallNoArgs2);
        out.print("      End If");
    } else {
        // The answer is kept in Wk_Cursor because it is used twice, in the test and in the
        // QN_CursorSub call; calling QN_SelectCm in both places would run the select again.
        out.print("      Wk_Cursor = QN_SelectCm" + sfx + "(" + pp + ".Mode)");
        // In a one-line VB If, both statements joined by the colon depend on the test.
        if (!a.form.G_UserDoc)
            out.print("      If Wk_Cursor = Cn_CuCurrent Then " + pp + ".CloseCode = 0: Call QN_EndCm" + sfx);
        out.print("      Call QN_CursorSub" + calls.G_CallArgs2 + "Wk_Cursor)");
    }
    if (batch) {
        // The Batch call is the condition of the loop, so it is asked before each pass, and
        // QN_ExecuteX does not run at all when the first answer is false.
        PrintRoutineCall(ctx, "      Do While ", base + ";Batch:");
        out.print("         Wk_Int = QN_ExecuteX" + sfx + "()");
        out.print("      Loop");
    }
    out.print("   End If");

    // The deferred work.
    out.print("   If " + pp + ".TimerWorkId = 1 Then");
    // Each branch clears the id before its work, so an id that the work itself sets survives for a
    // later tick.
    out.print("      " + pp + ".TimerWorkId = 0");
    out.print("      Call QN_CursorSub" + calls.G_CallArgs2 + "QN_ExecuteX" + sfx + "())");
    if (a.settings.G_SpecVarnok) {
        out.print("   ElseIf " + pp + ".TimerWorkId = 7 Then");
        out.print("      " + pp + ".TimerWorkId = 0");
        // This stays in force up to End Sub, so it also covers the Timer routine call at the end
        // of the procedure, as it does in the branch for id 8.
        out.print("      On Error Resume Next");
        out.print("      " + pp + ".ModelessForm.Show vbModeless");
    }
    out.print("   ElseIf " + pp + ".TimerWorkId = 8 Then");
    out.print("      " + pp + ".TimerWorkId = 0");
    out.print("      On Error Resume Next");
    out.print("      " + calls.G_CtlExpr + "+ " + pp + ".CursorSave).SetFocus");
    out.print("   ElseIf " + pp + ".TimerWorkId = 9 Then");
    out.print("      " + pp + ".TimerWorkId = 0");
    out.print("      Call QN_CursorSub" + calls.G_CallArgs2 + "QN_SelectCm" + sfx + "(" + pp + ".Mode))");
    out.print("   End If");
    PrintRoutineCall(ctx, "   Wk_Var = ", base + ";Timer:");
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate::form
