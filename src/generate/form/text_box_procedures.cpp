// The runtime text boxes' procedures: the message-code box and the message
// line put the cursor back on the current item when clicked and swallow keys;
// the mode box hands the focus back; the cursor-rest box has its own writer.
#include "generate/form/code_emitters.h"
#include "generate/form/cursor_rest_procedures.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

void KeyProcedures(GenContext& ctx, const std::string& control) {
    const std::string& init = ctx.g.calls.G_CallNoArgs2;
    OutputSink& out = ctx.out();
    out.print("Private Sub " + control + "_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.");
    out.print("   Call QN_CursorInit" + init);
    out.print("   KeyCode = 0");
    out.print("End Sub");
    out.print("");
    out.print("Private Sub " + control + "_KeyPress(KeyAscii As Integer) 'Generated.");
    out.print("   Call QN_CursorInit" + init);
    out.print("   KeyAscii = 0");
    out.print("End Sub");
    out.print("");
}

// The message-code box and the message line, by their class: a text box is
// clicked and typed into, a panel only clicked, a label nothing.
void MessageBoxProcedures(GenContext& ctx, const std::string& control, const std::string& cls) {
    OutputSink& out = ctx.out();
    const std::string current = "   Call QN_CursorCurrent" + ctx.g.calls.G_CallNoArgs2;
    if (cls == "TEXTBOX" || cls == "PQMTEXT" || cls == "TEXTBOXX") {
        out.print("Private Sub " + control + "_Click() 'Generated.");
        out.print(current);
        out.print("End Sub");
        out.print("");
        KeyProcedures(ctx, control);
    } else if (cls == "SSPANEL" || cls == "SSPANEL5") {
        out.print("Private Sub " + control +
                  "_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.");
        out.print(current);
        out.print("End Sub");
        out.print("");
    }
}

}  // namespace

void GenTX(GenContext& ctx, const std::string& name, const std::string& cls) {
    const std::string n = vb::UCase(name);
    const std::string c = vb::UCase(cls);
    if (n == "TX_CURSORREST") {
        CursorRestGotFocus(ctx);
        CursorRestKeyDown(ctx);
        CursorRestKeyPress(ctx);
    } else if (n == "TX_MCODE") {
        MessageBoxProcedures(ctx, "TX_MCode", c);
    } else if (n == "TX_MESSAGE") {
        if (c != ctx.g.controls.G_StatusBarKind) runtime::QN_SystemError("GenTX に", 830);
        MessageBoxProcedures(ctx, "TX_Message", c);
    } else if (n == "TX_MODE") {
        OutputSink& out = ctx.out();
        out.print("Private Sub TX_Mode_GotFocus() 'Generated.");
        out.print("   Beep");
        out.print("   Call QN_CursorMove" + ctx.g.calls.G_CallArgs2 + "PP_" + ctx.a.form.G_FormBase + ".Tx)");
        out.print("End Sub");
        out.print("");
        KeyProcedures(ctx, "TX_Mode");
    }
}

}  // namespace korvale::generate::form
