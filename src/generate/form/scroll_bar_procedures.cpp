// The scroll bars' procedures: a change scrolls the rows of the bar's part
// (both parts when they scroll together).
#include "generate/form/code_emitters.h"
#include "vb/strings.h"

namespace korvale::generate::form {

// VS_SCRL and VS_ESCRL are matched in either case, the latter only while G_UniScrl is "0"; any
// other name returns before a line is printed. The bar's own Change call is left out when its
// part's count (G_BdC or G_EdC) is 0.
void GenVS(GenContext& ctx, const std::string& name, const std::string& cls) {
    const std::string n = vb::UCase(name);
    const std::string& sfx = ctx.a.form.G_RtnSfx;
    const bool together = ctx.a.settings.G_UniScrl == "1";
    OutputSink& out = ctx.out();
    std::string control;
    if (n == "VS_SCRL") {
        control = "VS_Scrl";
        out.print("Private Sub VS_Scrl_Change() 'Generated.");
        // The inner parentheses make VB pass the bar's value instead of the control. The bar's own
        // part gets True, the part scrolled along with it gets False.
        if (ctx.a.form.G_BdC > 0) out.print("   Call QN_Scrl" + sfx + "((VS_Scrl), True)");
        if (together) out.print("   Call QN_EScrl" + sfx + "((VS_Scrl), False)");
        out.print("End Sub");
        out.print("");
    } else if (n == "VS_ESCRL" && ctx.a.settings.G_UniScrl == "0") {
        control = "VS_EScrl";
        out.print("Private Sub VS_EScrl_Change() 'Generated.");
        if (ctx.a.form.G_EdC > 0) out.print("   Call QN_EScrl" + sfx + "((VS_EScrl), True)");
        out.print("End Sub");
        out.print("");
    } else {
        return;
    }
    // The Click procedure reuses the spelling kept in control, so it matches the Change procedure
    // above.
    if (vb::UCase(cls) == "VSCROLLBIG") {
        out.print("Private Sub " + control + "_Click() 'Generated.");
        out.print("   Call QN_CursorCurrent" + ctx.g.calls.G_CallNoArgs2);
        out.print("End Sub");
        out.print("");
    }
}

}  // namespace korvale::generate::form
