// The small procedures of buttons that keep the cursor and the click flag right
// when a button takes the focus, a key is released on it or the mouse is
// pressed on it; and the one procedure of a frame or panel, which returns the
// cursor to the current item when clicked.
#include "generate/form/button_procedures.h"

#include "analysis/control_table.h"
#include "generate/form/code_emitters.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// The comparison is exact, so cls has to arrive in upper case; GenCM converts it before calling
// ButtonProcedures. Other classes get the focus and key procedures only when IsOptionCtrl accepts
// them.
bool push_button(const std::string& cls) {
    return cls == "COMMANDBUTTON" || cls == "SSCOMMAND" || cls == "SSCOMMAND5";
}

// line brings its own indentation; the empty print at the end sets the procedure off from the next
// one.
void print_procedure(OutputSink& out, const std::string& head, const std::string& line) {
    out.print(head);
    out.print(line);
    out.print("End Sub");
    out.print("");
}

}  // namespace

// A negative index means no control array, so index 0 already counts as an array member. For
// SSCHECK with index 0, click becomes "Index As Integer, Value As Integer"; with -1 it is "Value
// As Integer". lead ends in a comma and a blank because the fixed key or mouse parameters follow
// it directly. cls is compared in upper case.
ButtonParams::ButtonParams(const std::string& cls, vb::Integer index) : array(index >= 0) {
    const bool valued = cls == "SSCHECK" || cls == "SSOPTION";
    click = array ? (valued ? "Index As Integer, Value As Integer" : "Index As Integer") : (valued ? "Value As Integer" : "");
    lead = array ? "Index As Integer, " : "";
    focus = array ? "Index As Integer" : "";
}

void ButtonProcedures(GenContext& ctx, ButtonKind kind, const std::string& ctl, const std::string& cls,
                      const ButtonParams& params) {
    OutputSink& out = ctx.out();
    const std::string PP = "PP_" + ctx.a.form.G_FormBase;
    const std::string& current = ctx.g.calls.G_CallNoArgs2;
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    const bool command = kind == ButtonKind::Command;
    // The element that raised the event, for a control array.
    const std::string self = params.array ? ctl + "(Index)" : ctl;

    if (push_button(cls) || analysis::IsOptionCtrl(cls)) {
        out.print("Private Sub " + ctl + "_GotFocus(" + params.focus + ") 'Generated.");
        // With VARNOK, PrintButtonForward raises DoButtonClick instead of sending a message, and
        // this GotFocus turns the flag into a click. The flag is dropped before Value is set, so a
        // later GotFocus does not press the button again.
        if (command && varnok) {
            out.print("   If " + PP + ".DoButtonClick = True Then");
            out.print("      " + PP + ".DoButtonClick = False");
            out.print("      " + self + ".Value = True");
            out.print("   End If");
        }
        out.print("   " + PP + ".ButtonClick = False");
        out.print("End Sub");
        out.print("");

        out.print("Private Sub " + ctl + "_KeyUp(" + params.lead + "KeyCode As Integer, Shift As Integer) 'Generated.");
        if (varnok) out.print("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then Exit Sub");
        // GotFocus clears ButtonClick and the command Click procedures other than CM_ClearItm's
        // set it, so False here means that no such click has come since the button took the focus.
        out.print("   If " + PP + ".ButtonClick = False Then");
        out.print("      If KeyCode = vbKeySelect Then Call QN_CursorCurrent" + current);
        out.print("   End If");
        out.print("End Sub");
        out.print("");
    }

    const std::string mouse = "(" + params.lead + "Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.";
    // Mid counts from 1, so this drops a three-character prefix: CM_EXIT gives EXIT, and the
    // pictures come from IM_EXIT(1) while pressed and IM_EXIT(0) after the release.
    const std::string Short = vb::Mid(ctl, 4);
    if (cls == "IMAGE") {
        print_procedure(out, "Private Sub " + ctl + "_MouseDown" + mouse,
                        "   If " + PP + ".Operable Then " + self + ".Picture = IM_" + Short + "(1).Picture");
        print_procedure(out, "Private Sub " + ctl + "_MouseUp" + mouse,
                        "   If " + PP + ".Operable Then " + self + ".Picture = IM_" + Short + "(0).Picture");
    } else if (cls == "COMMANDBUTTON" && command) {
        // The flag is raised for the time the mouse button is down. A selection-list button of
        // this class gets no mouse procedures.
        print_procedure(out, "Private Sub " + ctl + "_MouseDown" + mouse, "   " + PP + ".NeglectLostFocusCheck = True");
        print_procedure(out, "Private Sub " + ctl + "_MouseUp" + mouse, "   " + PP + ".NeglectLostFocusCheck = False");
    } else if (cls == "SSCOMMAND5") {
        print_procedure(out, "Private Sub " + ctl + "_MouseUp" + mouse, "   Call QN_CursorCurrent" + current);
    }
}

// The class is compared in upper case whatever the caller passes, while name is written as given.
// A class outside the four tested gets no output.
void GenFM(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index) {
    const std::string c = vb::UCase(cls);
    if (c != "SSFRAME" && c != "SSPANEL" && c != "SSPANEL5" && c != "PICTUREBOX") return;
    print_procedure(ctx.out(),
                    "Private Sub " + name + "_MouseUp(" + (index >= 0 ? "Index As Integer, " : "") +
                        "Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.",
                    "   Call QN_CursorCurrent" + ctx.g.calls.G_CallNoArgs2);
}

}  // namespace korvale::generate::form
