/*
 * Prints to the sink of ctx the pieces of Visual Basic text that item event procedures have in
 * common. Where the output varies, the choice is made at generation time from the control tables,
 * the settings, the item's selection-list flag and the developer routines found; the conditions
 * inside the printed text are left to the running form. NeedsSlisted and SlistBlock rest on the
 * same two facts, so a caller can declare Wk_Slisted by the one and print the other. Blocks that
 * print Exit Sub cut off what the caller prints after them, so their place in the procedure
 * matters.
 */
#include "generate/form/item_event_blocks.h"

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/form/developer_routine_call.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::form {

namespace {

// The selection-list flag of the item table.
constexpr vb::Integer kSlistFlag = 6;

}  // namespace

void HeadFirstBlock(GenContext& ctx) {
    const routines::Names n(ctx);
    const std::string type = n.CP + "(" + n.PP + ".InCompletePx).TypeA";
    OutputSink& out = ctx.out();
    out.print("   If " + n.PP + ".ExTx < " + n.BdTx + " Then");
    out.print("      If QN_CompleteCheck" + n.CallArgs + "True) > 0 Then");
    out.print("         If " + n.PP + ".InCompletePx >= 0 Then");
    // In a one-line Visual Basic If the statements after the colon belong to the Then part, so
    // this Exit Sub runs only after QN_CursorMove. The three choice controls, and an InCompletePx
    // below zero, fall through to the step back.
    out.print("            If " + type + " <> Cn_OptionButtonH And " + type + " <> Cn_OptionButtonC And " + type +
              " <> Cn_CheckBox Then Call QN_CursorMove" + n.CallArgs2 + n.PP + ".InCompletePx): Exit Sub");
    out.print("         End If");
    out.print("         " + n.PP + ".CursorDirection = Cn_Direction2 '2: Prev");
    out.print("         Wk_Bool = QN_CursorPrev" + n.CallArgs2 + n.PP + ".Tx): Exit Sub");
    out.print("      End If");
    out.print("   End If");
}

void PromptBlock(GenContext& ctx, const std::string& short_name) {
    if (!PrintRoutineCall(ctx, "   Wk_Var = ", short_name + ";Prompt:")) return;
    const routines::Names n(ctx);
    const std::string& kind = ctx.g.controls.G_StatusBarKind;
    const std::string show = " Or QN_StatusBar(" + n.PP + ".ScX).ForeColor <> Cn_ClErrorStatus Then Call QN_StatusOut(" +
                             n.PP + ", Wk_Var, Cn_ClPromptStatus)";
    OutputSink& out = ctx.out();
    out.print("   If Not IsNull(Wk_Var) Then");
    if (!kind.empty()) {
        // For kef the status line is reached through TheStatusBar and its text property follows
        // kind: .Text for TEXTBOX, otherwise .Caption.
        if (ctx.shell.G_Lib != "kef") {
            out.print("      If (QN_StatusBar(" + n.PP + ".ScX)) = \"\"" + show);
        } else {
            const std::string bar = n.PP + ".TheStatusBar";
            out.print("      If " + bar + (kind == "TEXTBOX" ? ".Text" : ".Caption") + " = \"\" Or " + bar +
                      ".ForeColor <> Cn_ClErrorStatus Then Call QN_StatusOut(" + n.PP +
                      ", Wk_Var, Cn_ClPromptStatus)");
        }
    }
    out.print("   End If");
}

bool SlistFlag(const GenContext& ctx, const std::string& short_name) {
    return analysis::ItemRtnFlagGet(ctx.a.items, short_name, kSlistFlag);
}

bool NeedsSlisted(const GenContext& ctx, const std::string& short_name) {
    return RoutineExists(ctx, short_name + ";Slist:") || SlistFlag(ctx, short_name);
}

void SlistBlock(GenContext& ctx, const std::string& short_name, const std::string& cell, const std::string& control,
                const std::string& check_value) {
    const routines::Names n(ctx);
    const bool flag = SlistFlag(ctx, short_name);
    const std::string key = short_name + ";Slist:";
    OutputSink& out = ctx.out();
    // With routine and flag, a SlistCall asks the routine and any other entry takes the waiting
    // SlistCom. The routine alone is called, but its answer is not put into the cell. The flag
    // alone reads SlistCom.
    if (RoutineExists(ctx, key)) {
        out.print("   If " + n.PP + ".SlistCall Then");
        out.print("      " + n.PP + ".SlistCall = False");
        // Notes the cell before the routine runs; the take-over below compares Px with it, so a
        // value chosen for one cell does not land in another.
        out.print("      " + n.PP + ".SlistPx = " + n.PP + ".Px");
        PrintRoutineCall(ctx, "      Wk_Slisted = ", key);
        if (flag) {
            out.print("   Else");
            out.print("      Wk_Slisted = " + n.PP + ".SlistCom");
        }
        out.print("   End If");
    } else if (flag) {
        out.print("   Wk_Slisted = " + n.PP + ".SlistCom");
    }
    if (!flag) return;
    out.print("   If Not IsNull(Wk_Slisted) And " + n.PP + ".Px = " + n.PP + ".SlistPx Then");
    // Together with SlistCom = Null this makes a choice count once; left standing, both would pass
    // the test above again at the next GotFocus of the cell.
    out.print("      " + n.PP + ".SlistPx = -1");
    out.print("      " + n.PP + ".CursorDirection = Cn_Direction1");
    out.print("      " + n.PP + ".CursorDest = 9");
    out.print("      " + n.PP + ".JustAfterSList = True");
    out.print("      " + n.PP + ".SlistCom = Null");
    out.print("      " + n.CP + "(" + cell + ").TpStr = Wk_Slisted");
    out.print("      " + n.CP + "(" + cell + ").CIn = Cn_ChrInput");
    out.print("      " + control + " = Wk_Slisted");
    out.print("      Call QN_Check" + ctx.a.form.G_ItemSfx + short_name + "(" + check_value +
              ", Cn_Status6, True, True)");
    out.print("   End If");
}

void KeySelectBlock(GenContext& ctx) {
    const routines::Names n(ctx);
    OutputSink& out = ctx.out();
    out.print("   If " + n.PP + ".ButtonClick = False Then");
    out.print("      If KeyCode = vbKeySelect Then");
    out.print("         If QN_CursorNext" + n.CallArgs2 + n.PP + ".Tx) = False Then Wk_Bool = QN_CursorPrev" +
              n.CallArgs2 + n.TxC + ")");
    out.print("      End If");
    out.print("   End If");
    // Stands outside both Ifs, so the key is swallowed also when it is not the Select key or a
    // click is under way.
    out.print("   KeyCode = 0");
}

void ComboKeyBlock(GenContext& ctx, const std::string& control, bool combo2, bool bright) {
    OutputSink& out = ctx.out();
    // And binds tighter than Or, so Shift matters for F4 but not for Escape. Both branches leave
    // the procedure; what the caller prints next sees only other keys, and arrow keys on a closed
    // list.
    out.print("   If KeyCode = vbKeyF4 And Shift = 0 Or KeyCode = vbKeyEscape Then");
    if (bright) out.print("      " + control + ".BackColor = Cn_ClBrightON");
    out.print("      Exit Sub");
    out.print("   ElseIf (KeyCode = vbKeyUp Or KeyCode = vbKeyDown) And SendMessage(" + control +
              ".hwnd, &H157, 0, 0) <> 0 Then");
    if (combo2) out.print("      PP_" + ctx.a.form.G_FormBase + ".ComboUpDown = True");
    if (bright) out.print("      " + control + ".BackColor = Cn_ClBrightON");
    out.print("      Exit Sub");
    out.print("   End If");
}

void TextMouseDownBlock(GenContext& ctx, const std::string& control, const std::string& tx) {
    const std::string PP = "PP_" + ctx.a.form.G_FormBase;
    OutputSink& out = ctx.out();
    out.print("   If " + PP + ".Operable Then");
    if (ctx.a.settings.G_SpecVarnok) {
        out.print("      If (Button and vbRightButton) = vbRightButton And " + PP + ".Tx <> " + control +
                  ".TabIndex Then");
        // A disabled text box does not open its own context menu, so only SM_ShortCut appears; the
        // box has to be enabled again afterwards.
        out.print("         " + control + ".Enabled = False");
        out.print("         DoEvents");
        out.print("         PopupMenu SM_ShortCut");
        out.print("         " + control + ".Enabled = True");
        out.print("      Else");
        out.print("         DoEvents");
        out.print("         " + control + ".Locked = True");
        out.print("      End If");
        out.print("      " + PP + ".ClickPosition = " + control + ".SelStart");
    } else {
        out.print("      DoEvents");
        out.print("      " + control + ".Locked = True");
    }
    out.print("      " + PP + ".MouseDownTx = " + tx);
    out.print("   End If");
}

void SlistButtonLine(GenContext& ctx, const std::string& short_name) {
    if (!analysis::ObjExist(ctx.g.controls, "CM_Slist")) return;
    // The flag is known while generating, so the line carries a fixed True or False.
    ctx.out().print(std::string("   CM_Slist.Enabled = ") + (SlistFlag(ctx, short_name) ? "True" : "False"));
}

}  // namespace korvale::generate::form
