// The event procedures of a body or extended-body item: a control array whose
// elements are the item's controls in the shown rows, told apart by Index.
// They work out the item cell of the row, keep the screen record's current
// control, row and cell, run the item check when a value changed, and call
// the developer's routines of the item and of the form.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/form/code_emitters.h"
#include "generate/form/developer_routine_call.h"
#include "generate/form/item_event_blocks.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// Serves one item during one GenBody call. The constructor settles the expressions that depend on
// the item, and the event methods only print and change no member, so each can be called alone.
// Strings such as TxExpr and cell are pieces of Visual Basic text, evaluated when the screen runs
// and not here.
struct BodyWriter {
    GenContext& ctx;
    const routines::Names n;
    OutputSink& out;
    // Bound to n.PP, so n must be declared, and thereby built, before it.
    const std::string& PP;
    std::string ctl, cls, Short, C;
    std::string TxExpr, PxExpr, TopDe, IsCleared;
    std::string cell;  // CP_<FormBase>(PP_<FormBase>.Px)
    bool varnok, bright, colour;

    BodyWriter(GenContext& c, const std::string& name, const std::string& cls_in)
        : ctx(c),
          n(c),
          out(c.out()),
          PP(n.PP),
          ctl(vb::UCase(vb::RTrim(name))),
          cls(vb::UCase(cls_in)),
          varnok(c.a.settings.G_SpecVarnok),
          bright(c.a.settings.G_BrightOn == "1"),
          colour(c.a.settings.G_ItemColor == "1") {
        Short = vb::Mid(ctl, 4);
        C = ctl + "(Index)";
        const bool ext = vb::Left(ctl, 3) == "ED_";
        const analysis::PartCounts& k = c.a.counts;
        const vb::Integer number = analysis::ItemNoGet(c.a.items, ctl);
        // Tab index of the item in the shown row Index. With item number 3, G_BdTx 10 and 5
        // controls per row the text is "13 + 5 * Index", so row 2 has tab index 23.
        TxExpr = std::to_string(number + (ext ? k.G_EdTx : k.G_BdTx)) + " + " + (ext ? k.G_EdCStr : k.G_BdCStr) +
                 " * Index";
        // Cell of the item in the row PP.De, which counts from the first row of the data and not
        // from the first one shown. With item number 3, G_BdPx 20 and 4 cells per row the text is
        // "23 + 4 * " and the row: De 8 gives cell 55.
        PxExpr = std::to_string(number + (ext ? k.G_EdPx : k.G_BdPx)) + " + " + (ext ? k.G_EdNStr : k.G_BdNStr) +
                 " * " + PP + ".De";
        TopDe = ext ? "TopEDe" : "TopDe";
        IsCleared = ext ? "QN_IsClearedEDe" : "QN_IsClearedDe";
        cell = n.CP + "(" + PP + ".Px)";
    }

    bool text() const { return cls == "TEXTBOX" || cls == "PQMTEXT" || cls == "TEXTBOXX"; }
    bool is(const char* c) const { return cls == c; }
    // Covers both combo classes. Where they behave differently, the methods ask is() for the one
    // they mean.
    bool combo() const { return is("COMBOBOX") || is("COMBOBOX2"); }

    void p(const std::string& line) { out.print(line); }
    void head(const std::string& event, const std::string& params) {
        p("Private Sub " + ctl + "_" + event + "(" + params + ") 'Generated.");
    }
    void end() {
        p("End Sub");
        p("");
    }
    // Builds the call of the item's check routine. Only LostFocus passes "False" for move; the
    // other events leave the default.
    std::string check(const std::string& value, const char* move = "True") const {
        return "Call QN_Check" + ctx.a.form.G_ItemSfx + Short + "(" + value + ", Cn_Status6, " + move + ", True)";
    }
    // The value of the control of the current cell, reached through the
    // screen's control list.
    std::string control_value() const {
        // The text closes one parenthesis more than it opens, because n.CtlExpr has to bring one
        // that is still open. Keep this balance when changing it.
        return "QN_Val3(" + cell + ", (" + n.CtlExpr + "+ QN_TxVariant(" + PP + ", " + PP + ".Px))))";
    }
    // The furigana code of the event, when the item feeds a furigana item.
    void furigana(const char* part) { routines::GenFurigana(ctx, ctl, part, C); }
    // extra becomes part of the same one-line If, so it runs only when the form is disabled. The
    // key events use it to set the key to 0, which discards the key before leaving.
    void enabled_guard(const char* extra) {
        if (varnok) p("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then " + extra + "Exit Sub");
    }

    void Change() {
        head("Change", "Index As Integer");
        furigana("C");
        if (text()) {
            // MultiLineF counts down with each Change event, and the event that brings it to 0 is
            // left at once. With 2, the first event lowers it to 1 and goes on, while the second
            // reaches 0 and exits.
            p("   If " + PP + ".MultiLineF > 0 Then");
            p("      " + PP + ".MultiLineF = " + PP + ".MultiLineF - 1");
            p("      If " + PP + ".MultiLineF = 0 Then Exit Sub");
            p("   End If");
        }
        p("   If " + PP + ".MaskMode = False Then");
        if (is("COMBOBOX"))
            p("      If QN_ChangePre(" + PP + ", " + n.CP + "(QN_Px(" + PP + ", " + C + ".TabIndex)), " + C +
              ") Then Exit Sub");
        p("      If QN_Change(" + PP + ", " + cell + ", " + C + ") Then");
        p("         DoEvents");
        // Direction and destination are stored in the screen record before the check is called,
        // since the call itself has no argument for them.
        p("         " + PP + ".CursorDirection = Cn_Direction1 ");
        p("         " + PP + ".CursorDest = 9");
        p("         " + check(PP + ".NewVal"));
        p("      End If");
        p("   End If");
        end();
    }

    // The three classes differ in when they check. COMBOBOX only stores the text and sets
    // Cn_Status1, which LostFocus later takes as the sign to check; COMBOBOX2 checks at once if
    // the value changed; the check box compares, stores and checks in one go.
    void Click() {
        head("Click", "Index As Integer");
        enabled_guard("");
        p("   If " + PP + ".MaskMode = False Then");
        if (is("COMBOBOX")) {
            p("      " + cell + ".TpStr = " + C);
            p("      " + cell + ".StatusC = Cn_Status1");
            p("      " + C + ".ForeColor = QN_Color(Cn_Status1)");
            if (colour)
                p("      " + C + ".BackColor = QN_BackColor(" + n.CL + "(" + PP + ".Px) Mod 10)");
            else
                p("      " + C + ".BackColor = QN_BackColor(0)");
        } else if (is("COMBOBOX2")) {
            p("      " + cell + ".CIn = Cn_ChrInput");
            p("      If QN_Change(" + PP + ", " + cell + ", " + C + ") Then");
            p("         " + PP + ".CursorDirection = Cn_Direction1 ");
            p("         " + PP + ".CursorDest = 9");
            p("         " + check(PP + ".NewVal"));
            p("      End If");
        } else {
            const std::string row_cell = n.CP + "(" + PxExpr + ")";
            p("      " + PP + ".ButtonClick = True");
            p("      If Not " + PP + ".Operable Then Exit Sub");
            // Leaves when the cell already holds the value of the control, so that a click that
            // changes nothing neither marks the data as changed nor starts a check.
            p("      If Trim$(" + row_cell + ".TpStr) = CStr(" + C + ") Then Exit Sub");
            p("      " + PP + ".InitValStatus = Cn_ModeDataChanged");
            p("      " + row_cell + ".TpStr = CStr(" + C + ")");
            p("      " + PP + ".CursorDirection = Cn_Direction1 ");
            p("      " + PP + ".CursorDest = 9");
            p("      " + check("QN_Val4(" + row_cell + ")"));
        }
        p("   End If");
        end();
    }

    // The developer's GetEvent routine runs for the row double-clicked; the
    // current row is put back afterwards, also when the screen is busy.
    void DblClick() {
        const std::string key = Short + ";GetEvent:";
        // No procedure is printed unless the developer has written a GetEvent routine, so the
        // control then has no double-click handler at all.
        if (!RoutineExists(ctx, key)) return;
        const std::string restore = PP + ".De = Wk_SaveDe: " + PP + ".De2 = Wk_SaveDe2";
        head("DblClick", "Index As Integer");
        p("Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
        p("   Wk_SaveDe = " + PP + ".De: Wk_SaveDe2 = " + PP + ".De2");
        // The row is worked out from Index, because a label never takes the focus and GotFocus
        // cannot have set it. With a top row of 6 and Index 2, De becomes 8.
        p("   " + PP + ".De = Index + " + PP + "." + TopDe + ": " + PP + ".De2 = " + PP + ".De");
        if (varnok)
            p("   If Not " + PP + ".Operable Or Not " + C + ".TabStop Then " + restore + ": Exit Sub");
        else
            p("   If Not " + PP + ".Operable Then " + restore + ": Exit Sub");
        PrintRoutineCall(ctx, "   Wk_Var = ", key);
        p("   " + restore);
        end();
    }

    void GotFocus() {
        head("GotFocus", "Index As Integer");
        if (NeedsSlisted(ctx, Short)) p("Dim Wk_Slisted");
        // The old Tx must be saved before it is overwritten two lines further down.
        p("   " + PP + ".ExTx = " + PP + ".Tx");
        p("   If " + PP + ".ExTx = -1 Then TX_CursorRest.TabStop = False");
        p("   " + PP + ".Tx = " + C + ".TabIndex");
        p("   " + PP + ".De = Index + " + PP + "." + TopDe);
        // The cell expression contains PP.De, so De has to be set on the line before.
        p("   " + PP + ".Px = " + PxExpr);
        if (is("CHECKBOX")) p("   " + PP + ".ButtonClick = False");
        furigana("G");
        p("   If Not " + PP + ".Operable Then Exit Sub");
        p("   Wk_Int = QN_GotFocus(" + PP + ", " + n.CP + "(" + PxExpr + "), " + C + ")");
        // A result of 0 or more sends the cursor elsewhere, and the rest of the procedure is not
        // run. n.CallArgs2 brings the opening parenthesis and the leading arguments, so only the
        // last one is added here.
        p("   If Wk_Int >= 0 Then Call QN_CursorSub" + n.CallArgs2 + "Wk_Int): Exit Sub");
        if (ctx.a.settings.G_HeadInFirst == "1" && ctx.a.form.G_HdC > 0) HeadFirstBlock(ctx);
        // De2 takes over the row only after the early exits above; until then it still holds the
        // earlier value.
        p("   " + PP + ".De2 = " + PP + ".De");
        // The answer tells whether the If line was printed. Only then may the block and its End If
        // follow, or the module would not compile.
        if (PrintRoutineCall(ctx, "   If ", Short + ";Skip:", " Then")) {
            const std::string& sfx = ctx.a.form.G_RtnSfx;
            p("      " + PP + ".CursorDest = 0");
            p("      If QN_CursorSkip" + sfx + "() Then " + PP + ".CursorDirection = QN_ChangeDirection(" + PP +
              ".CursorDirection): Exit Sub");
            p("      Wk_Int = QN_ExecuteX" + sfx + "()");
            p("      If Wk_Int <> Cn_CuCurrent And Wk_Int <> Cn_CuInCompletePx Then");
            p("         Call QN_CursorSub" + n.CallArgs2 + "Wk_Int)");
            p("      Else");
            // When the screen's execute routine names no other place to go, the cursor turns back
            // to the control before this one, so that it does not rest on an item to be skipped.
            p("         " + PP + ".CursorDirection = Cn_Direction2 '2: Prev");
            p("         Wk_Bool = QN_CursorPrev" + n.CallArgs2 + PP + ".Tx)");
            p("      End If");
            p("   End If");
        }
        if (text() || is("COMBOBOX")) p("   Call QN_SetSelLen(" + PP + ", " + cell + ", " + C + ")");
        if (bright && text()) p("   " + C + ".BackColor = Cn_ClBrightON");
        PrintRoutineCall(ctx, "   Wk_Var = ", n.FormBase + ";EachItem:");
        PromptBlock(ctx, Short);
        SlistBlock(ctx, Short, PP + ".Px", C, "QN_Val2(" + cell + ")");
        SlistButtonLine(ctx, Short);
        end();
    }

    void KeyDown() {
        head("KeyDown", "Index As Integer, KeyCode As Integer, Shift As Integer");
        enabled_guard("KeyCode = 0: ");
        if (is("COMBOBOX")) p("Dim Wk_Ret As Boolean");
        if (combo()) ComboKeyBlock(ctx, C, is("COMBOBOX2"), false);
        const std::string& sfx = ctx.a.form.G_RtnSfx;
        p("   If QN_KeyDown" + sfx + "(" + C + ", KeyCode, Shift, " + cell + ".TpStr) Then");
        if (is("COMBOBOX")) {
            p("      " + cell + ".CIn = Cn_ChrInput");
            // Called for its effect on the cell, so that the comparison below sees the text just
            // typed; the result in Wk_Ret is not used.
            p("      Wk_Ret = QN_Change(" + PP + ", " + cell + ", " + C + ")");
        }
        // The item is cleared and skipped only if three things hold: its text equals the initial
        // one, its status is not Cn_Status8, and the row counts as cleared. In every other case
        // the value is checked.
        p("      If RTrim$(" + cell + ".TpStr) = RTrim$(" + cell + ".IniStr) And " + cell +
          ".StatusC <> Cn_Status8 And " + IsCleared + n.CallArgs + PP + ".De) Then");
        p("         Call QN_ClearItm" + sfx + "(True)");
        p("         Wk_Bool = QN_CursorSkip" + sfx + "()");
        p("      Else");
        p("         " + check(control_value()));
        p("      End If");
        p("   End If");
        end();
    }

    void KeyPress() {
        head("KeyPress", "Index As Integer, KeyAscii As Integer");
        // A check box takes no characters, so each key is discarded; KeyUp is printed for this
        // class instead.
        if (is("CHECKBOX")) {
            p("   KeyAscii = 0");
            end();
            return;
        }
        enabled_guard("KeyAscii = 0: ");
        // In a combo box Return is left alone here, and so is Escape unless the cell accepts it as
        // an input character.
        if (combo())
            p("   If KeyAscii = vbKeyReturn Or (KeyAscii = vbKeyEscape And Not QN_KeyInOkChar(" + PP +
              ", Chr$(vbKeyEscape), " + n.CP + "(" + PxExpr + ").KeyInOkClass)) Then Exit Sub");
        // A key is accepted only if the screen record names this very control as the current one.
        // Otherwise it is dropped with a beep, since the lines below would work on the cell of
        // another item.
        p("   If " + PP + ".Tx <> " + TxExpr + " Then Beep: KeyAscii = 0: Exit Sub");
        furigana("P");
        p("   Call QN_KeyPress(" + PP + ", " + cell + ", " + C + ", KeyAscii)");
        end();
    }

    void KeyUp() {
        head("KeyUp", "Index As Integer, KeyCode As Integer, Shift As Integer");
        KeySelectBlock(ctx);
        end();
    }

    void LostFocus() {
        head("LostFocus", "Index As Integer");
        p("   " + PP + ".OnFocus = False");
        furigana("L");
        // The early exits stand before the check on purpose of order: a value of 2 skips this one
        // event and is reset, any other value is only reset. SlistSw likewise lasts for one event.
        p("   If " + PP + ".SuppressGotLostFocus = 2 Then " + PP + ".SuppressGotLostFocus = 0: Exit Sub");
        p("   " + PP + ".SuppressGotLostFocus = 0");
        p("   If " + PP + ".SlistSw Then " + PP + ".SlistSw = False: Exit Sub");
        p("   If " + PP + ".ScrlFlag Then ");
        p("      " + PP + ".ScrlFlag = False");
        p("   Else");
        // Only a cell still at Cn_Status1, entered but not yet checked, is checked on leaving, and
        // not while ModalFlag is set.
        p("      If " + cell + ".StatusC = Cn_Status1 And " + PP + ".ModalFlag = False Then");
        p("         If Not " + PP + ".NeglectLostFocusCheck Then " + check(control_value(), "False") + ": " + PP +
          ".LostFocusCheck = True");
        // Brings the focus back when the check left an error. NeglectLostFocusCheck is asked
        // again, because without a check Ck_Error could still hold an older result.
        p("         If Not " + PP + ".NeglectLostFocusCheck And Ck_Error <> 0 Then");
        p("            On Error Resume Next");
        p("            " + C + ".SetFocus");
        p("         End If");
        p("      End If");
        p("   End If");
        if (is("COMBOBOX")) p("   " + C + ".SelLength = 0");
        // The colour is put back only if it is still the highlight given by GotFocus; a colour set
        // in the meantime, for instance for an error, stays.
        if (bright && text())
            p("   If " + C + ".BackColor = Cn_ClBrightON Then Call QN_ColorSub2(" + PP + ", " + cell + ", " +
              (colour ? n.CL + "(" + PP + ".Px)" : std::string("0")) + ", " + PP + ".Tx)");
        // The developer's UnPrompt routine decides by its result: Null leaves the prompt in the
        // status line, anything else clears it.
        if (PrintRoutineCall(ctx, "   Wk_Var = ", Short + ";UnPrompt:", {}, routines::kArgEventIndex))
            p("   If Not IsNull(Wk_Var) Then Call QN_StatusClear(" + PP + ", Cn_ClPromptStatus)");
        p("   Call QN_CursorRivise" + ctx.a.form.G_RtnSfx);
        end();
    }

    void MouseDown() {
        head("MouseDown", "Index As Integer, Button As Integer, Shift As Integer, X As Single, Y As Single");
        TextMouseDownBlock(ctx, C, C + ".TabIndex");
        end();
    }

    void MouseUp() {
        head("MouseUp", "Index As Integer, Button As Integer, Shift As Integer, X As Single, Y As Single");
        p("   " + C + ".Locked = False");
        const std::string type = routines::GetItemTypeNm(ctx, Short);
        // With the "pqm" setting, name and memo items are left out of the selection call, so the
        // caret stays where the user clicked.
        if (ctx.shell.G_Spec != "pqm" || (type != "名称" && type != "メモ")) {
            p("   Call QN_SetSel(" + PP + ", " + cell + ", " + C + ")");
            if (varnok) p("   " + PP + ".ClickPosition = -1");
        }
        end();
    }
};

}  // namespace

// Chooses the events by class. A label gets only DblClick, and that only if a GetEvent routine
// exists. A check box gets Click and KeyUp but neither Change nor KeyDown. Combo boxes have Change
// and Click, text boxes Change, DblClick and the mouse events. A class that is none of these still
// gets Change, the focus events, KeyDown and KeyPress.
void GenBody(GenContext& ctx, const std::string& name, const std::string& cls) {
    BodyWriter w(ctx, name, cls);
    const bool label = w.is("LABEL");
    const bool checkbox = w.is("CHECKBOX");
    if (!label && !checkbox) w.Change();
    if (w.combo() || checkbox) w.Click();
    if (w.text() || label) w.DblClick();
    if (label) return;
    w.GotFocus();
    if (!checkbox) w.KeyDown();
    w.KeyPress();
    if (checkbox) w.KeyUp();
    w.LostFocus();
    if (w.text()) {
        w.MouseDown();
        w.MouseUp();
    }
}

}  // namespace korvale::generate::form
