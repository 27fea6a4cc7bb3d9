/*
 * Writes blocks of Visual Basic code for the standard commands, line by line at an indentation the
 * caller chooses. What is written depends on the form data in the context: which controls exist,
 * whether there are body and extended-body rows, and the VARNOK setting. PrintRowBlock supplies
 * the test on the cursor's row and asks a callback for the command's own lines; PrintClearDeBlock
 * is built on it. The paste is split in two: PrintPasteHead sets the variables that PrintPasteFit
 * reads and leaves its Ifs open, so the head has to come first and the caller has to close them.
 */
#include "generate/form/command_blocks.h"

#include "analysis/control_table.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using routines::Ind;
using routines::Line;
using routines::Names;

// "Screen" for a form, "UserDocument" for a user document.
std::string owner(const GenContext& ctx) { return ctx.a.form.G_ObjKind; }

}  // namespace

bool HasBody(const GenContext& ctx) { return ctx.a.form.G_BdC > 0; }
bool HasEBody(const GenContext& ctx) { return ctx.a.form.G_EdC > 0; }

// Both checks come before the first line is written, so a False return leaves the output untouched
// and the caller can write something else instead.
bool PrintButtonForward(GenContext& ctx, const std::string& word, int base, const std::string& exit_word) {
    const std::string button = "CM_" + word;
    if (!analysis::ObjExist(ctx.g.controls, button)) return false;
    const std::string cls = vb::UCase(analysis::ObjClassGet(ctx.g.controls, button));
    if (cls != "COMMANDBUTTON" && cls != "SSCOMMAND" && cls != "SSCOMMAND5") return false;
    const Names n(ctx);
    const std::string ref = n.FormRef + analysis::CtrlRefGet(button, ctx.a.form.G_UserDoc);
    const std::string in = Ind(base);
    // In a single-line If all statements after Then belong to the condition, so both the beep and
    // the exit happen only for a disabled button.
    Line(ctx, in + "If Not " + ref + ".Enabled Then Beep: Exit " + exit_word);
    Line(ctx, in + n.PP + ".NeglectLostFocusCheck = True");
    // SetFocus raises a run-time error when the button cannot take the focus, for instance while
    // it is hidden. The error is passed over here, and the click that follows depends on Err still
    // being 0.
    Line(ctx, in + "On Error Resume Next");
    Line(ctx, in + ref + ".SetFocus");
    if (ctx.a.settings.G_SpecVarnok) {
        // The flag is picked up by the button's GotFocus procedure from ButtonProcedures, which
        // does the click itself.
        Line(ctx, in + "If Err = 0 Then " + n.PP + ".DoButtonClick = True");
    } else {
        Line(ctx, in + "If Err = 0 Then SendMessage " + ref + ".hwnd, 245, 0, 0");
    }
    // Clears a failed SetFocus, so that code after the block does not take it for an error of its
    // own.
    Line(ctx, in + "Err = 0");
    return true;
}

// The beep belongs to the outer If: it sounds when the cursor is outside the detail rows, while a
// row that fails the comparison with the last row is passed over silently. inner is called once
// for each part written.
void PrintRowBlock(GenContext& ctx, int base, const std::string& op,
                   const std::function<std::vector<std::string>(bool extended)>& inner, bool if_false_without_body) {
    const Names n(ctx);
    const std::string in = Ind(base), in1 = Ind(base + 3), in2 = Ind(base + 6);
    auto part = [&](bool extended) {
        for (const std::string& l : inner(extended)) Line(ctx, in2 + l);
    };
    if (if_false_without_body && !HasBody(ctx)) {
        // Keeps an If at the head of the block, since the ElseIf and Else written below need one
        // to attach to.
        Line(ctx, in + "If False Then");
    } else {
        Line(ctx, in + "If " + n.PP + ".Tx >= " + n.BdTx + " And " + n.PP + ".Tx < " + n.EdTx + " Then");
        Line(ctx, in1 + "If (" + n.PP + ".Tx - " + n.BdTx + ") \\ " + n.BdC + " + " + n.PP + ".TopDe " + op + " " +
                      n.PP + ".LastDe Then");
        part(false);
        Line(ctx, in1 + "End If");
    }
    if (HasEBody(ctx)) {
        Line(ctx, in + "ElseIf " + n.PP + ".Tx >= " + n.EdTx + " And " + n.PP + ".Tx < " + n.TlTx + " Then");
        Line(ctx, in1 + "If (" + n.PP + ".Tx - " + n.EdTx + ") \\ " + n.EdC + " + " + n.PP + ".TopEDe " + op + " " +
                      n.PP + ".LastEDe Then");
        part(true);
        Line(ctx, in1 + "End If");
    }
    Line(ctx, in + "Else");
    Line(ctx, in1 + "Beep");
    Line(ctx, in + "End If");
}

void PrintClearDeBlock(GenContext& ctx, int base) {
    const Names n(ctx);
    PrintRowBlock(
        ctx, base, "<",
        [&](bool extended) {
            // n.CallArgs has to bring the opening parenthesis, as the text after it closes one.
            // The two parts differ in the test routine but share the clearing routine.
            return std::vector<std::string>{
                std::string("If Not QN_IsCleared") + (extended ? "EDe" : "De") + n.CallArgs + n.PP + ".De) Then",
                "   Call QN_ClearDe2_" + n.FormBase,
                "End If",
            };
        },
        true);
}

// Only the cursor's range is tested, not the last row holding data, so the undo is also reached on
// an empty row.
void PrintUnDoDeBlock(GenContext& ctx, int base) {
    const Names n(ctx);
    const std::string call = "Call QN_UnDoDe_" + n.FormBase;
    if (!HasEBody(ctx)) {
        Line(ctx, Ind(base + 3) + call);
        return;
    }
    const std::string in = Ind(base), in1 = Ind(base + 3);
    Line(ctx, in + "If " + n.PP + ".Tx >= " + n.BdTx + " And " + n.PP + ".Tx < " + n.EdTx + " Then");
    Line(ctx, in1 + call);
    Line(ctx, in + "ElseIf " + n.PP + ".Tx >= " + n.EdTx + " And " + n.PP + ".Tx < " + n.TlTx + " Then");
    Line(ctx, in1 + call);
    Line(ctx, in + "Else");
    Line(ctx, in1 + "Beep");
    Line(ctx, in + "End If");
}

void PrintPasteHead(GenContext& ctx, int base) {
    const std::string a = owner(ctx) + ".ActiveControl";
    const std::string in = Ind(base), in1 = Ind(base + 3), in2 = Ind(base + 6);
    Line(ctx, in + "Tx = " + a + ".TabIndex");
    Line(ctx, in + "If TypeOf " + a + " Is TextBox Then");
    Line(ctx, in1 + "Wk_Txt$ = Clipboard.GetText()");
    Line(ctx, in1 + "MaxLB = " + a + ".MaxLength");
    // A MaxLength of 0 means no limit in Visual Basic, so there is no width to fit the text to.
    Line(ctx, in1 + "If MaxLB = 0 Or Tx >= " + ctx.a.counts.G_TxCStr + " Then");
    Line(ctx, in2 + a + ".SelText = Wk_Txt$");
    // Two Ifs are still open after this line, the one on MaxLB and the one on TypeOf; the caller
    // has to end both.
    Line(ctx, in1 + "Else");
}

// Relies on Tx, Wk_Txt$ and MaxLB as set by the lines of PrintPasteHead. If MaxLB less the surplus
// is 10 and the text is 7 wide, three blanks are added, in front for a right-aligned box and
// behind for any other.
void PrintPasteFit(GenContext& ctx, int base, int else_mark_indent) {
    const std::string a = owner(ctx) + ".ActiveControl";
    const std::string pp = "PP_" + ctx.a.form.G_FormBase;
    const std::string mark = "CP_" + ctx.a.form.G_FormBase + "(QN_Px(" + pp + ", Tx)).CIn = Cn_ChrInput";
    const std::string in = Ind(base), in1 = Ind(base + 3);
    Line(ctx, in + "If " + a + ".Alignment = \"1\" Then");
    Line(ctx, in1 + "Wk_Str$ = RightWid$(Wk_Txt$, MaxLB - Cn_Surplus4)");
    Line(ctx, in1 + "Wk_LnSt = LenWid(Wk_Str$)");
    Line(ctx, in1 + "If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Space$(MaxLB - Cn_Surplus4 - Wk_LnSt) & Wk_Str$");
    // The mark is set before the text is assigned, because the assignment raises the box's Change
    // event, which should already find it.
    Line(ctx, in1 + mark);
    Line(ctx, in1 + a + " = Wk_Str$");
    Line(ctx, in1 + a + ".SelStart = MaxLB - Cn_Surplus4");
    Line(ctx, in1 + a + ".SelLength = " + pp + ".Override");
    Line(ctx, in + "Else");
    Line(ctx, in1 + "Wk_Str$ = LeftWid$(Wk_Txt$, MaxLB - Cn_Surplus4)");
    Line(ctx, in1 + "Wk_LnSt = LenWid(Wk_Str$)");
    Line(ctx, in1 + "If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Wk_Str$ & Space$(MaxLB - Cn_Surplus4 - Wk_LnSt)");
    Line(ctx, Ind(else_mark_indent) + mark);
    Line(ctx, in1 + a + " = Wk_Str$");
    Line(ctx, in + "End If");
}

void PrintEntryLine(GenContext& ctx, int indent, const std::string& entry, const std::string& value) {
    if (analysis::ObjExist(ctx.g.controls, entry)) Line(ctx, Ind(indent) + entry + " = " + value);
}

// condition is joined directly to the record's name, so it has to start with the dot of its field.
void PrintEntrySwitch(GenContext& ctx, const std::string& entry, const std::string& condition) {
    if (!analysis::ObjExist(ctx.g.controls, entry)) return;
    Line(ctx, "   If PP_" + ctx.a.form.G_FormBase + condition + " Then");
    Line(ctx, "      " + entry + " = True");
    Line(ctx, "   Else");
    Line(ctx, "      " + entry + " = False");
    Line(ctx, "   End If");
}

// The clear stands before the type test, so the clipboard ends up empty when the active control is
// not a text box.
void PrintCopyBlock(GenContext& ctx, int base) {
    const std::string o = owner(ctx);
    Line(ctx, Ind(base) + "Clipboard.Clear");
    Line(ctx, Ind(base) + "If TypeOf " + o + ".ActiveControl Is TextBox Then");
    Line(ctx, Ind(base + 3) + "Clipboard.SetText " + o + ".ActiveControl.SelText");
    Line(ctx, Ind(base) + "End If");
}

void PrintCutBlock(GenContext& ctx, int base) {
    const std::string a = owner(ctx) + ".ActiveControl";
    Line(ctx, Ind(base) + "If TypeOf " + a + " Is TextBox Then");
    Line(ctx, Ind(base + 3) + "If " + a + ".SelLength > 0 Then");
    // The selection is copied first, because assigning Text afterwards drops it.
    Line(ctx, Ind(base + 6) + "Clipboard.SetText " + a + ".SelText");
    // SelStart counts from 0 and Mid$ from 1, hence the + 1. With "ABCDE", SelStart 1 and
    // SelLength 2, Left$ gives "A" and Mid$ from 4 gives "DE", leaving "ADE".
    Line(ctx, Ind(base + 6) + a + ".Text = Left$(" + a + ".Text, " + a + ".SelStart) & Mid$(" + a + ".Text, " + a +
                  ".SelStart + " + a + ".SelLength + 1)");
    Line(ctx, Ind(base + 6) + "If Trim$(" + a + ".Text) = \"\" Then Call QN_ClearItm_" + ctx.a.form.G_FormBase +
                  "(False)");
    Line(ctx, Ind(base + 3) + "End If");
    Line(ctx, Ind(base) + "End If");
}

}  // namespace korvale::generate::form
