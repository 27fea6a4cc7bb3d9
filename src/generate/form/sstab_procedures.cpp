// The tab control's procedures: a page click moves the cursor to the first
// enterable item of the page shown, a mouse release puts it back on the
// current item.
#include "analysis/message_log.h"
#include "generate/form/code_emitters.h"
#include "generate/form/developer_routine_call.h"
#include "vb/strings.h"

namespace korvale::generate::form {

void GenSSTab(GenContext& ctx, const std::string& name) {
    // The procedures below are written for the literal name SS_Tab, and VB ties an event to its
    // control by name. A tab control called anything else is therefore reported and gets no
    // procedures.
    if (vb::UCase(name) != "SS_TAB") {
        analysis::MsgBoxLog(ctx.messages, name + " の名前を SS_TAB に変えてください。", 48);
        return;
    }
    const std::string& base = ctx.a.form.G_FormBase;
    const std::string pp = "PP_" + base;
    const std::string cp = "CP_" + base;
    const std::string& args2 = ctx.g.calls.G_CallArgs2;
    OutputSink& out = ctx.out();

    out.print("Private Sub SS_Tab_Click(PreviousTab As Integer) 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_Px As Integer");
    if (ctx.a.settings.G_SpecVarnok) out.print("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then Exit Sub");
    PrintRoutineCall(ctx, "   Wk_Var = ", base + ";TabClick:");
    out.print("   Wk_Tx = 0");
    // The generated loop walks the control indexes from 0 to ControlsC - 1 and turns each into its
    // cell index with QN_Px, because mode, block and tab page are kept per cell in the CP_ array.
    out.print("   Do While Wk_Tx < " + pp + ".ControlsC");
    out.print("      Wk_Px = QN_Px(" + pp + ", Wk_Tx)");
    out.print("      If QN_GetInOutMode(" + cp + "(Wk_Px).InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
              cp + "(Wk_Px).BlockNo, " + pp + ".ActiveBlockNo) Then");
    // The item's page is compared with SS_Tab.Tab, the page now shown; PreviousTab is not used.
    out.print("         Select Case " + cp + "(Wk_Px).TabTab");
    out.print("            Case SS_Tab.Tab");
    // The index passed is one below the item found, so item 0 gives -1, the same start as the
    // fallback. If the move fails, the loop ends without trying the page's other items.
    out.print("               If QN_CursorNext" + args2 + "Wk_Tx - 1) Then Exit Sub");
    out.print("               Exit Do");
    out.print("         End Select");
    out.print("      End If");
    out.print("      Wk_Tx = Wk_Tx + 1");
    out.print("   Loop");
    // Reached when no item of the page qualified or the move to the first one failed.
    out.print("   Wk_Bool = QN_CursorNext" + args2 + "-1)");
    out.print("End Sub");
    out.print("");

    out.print("Private Sub SS_Tab_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.");
    out.print("   Call QN_CursorCurrent" + ctx.g.calls.G_CallNoArgs2);
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate::form
