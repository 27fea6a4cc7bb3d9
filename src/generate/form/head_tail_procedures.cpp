// The event procedures of a head or tail item control: they hand the user's
// typing, clicks and focus changes to the screen runtime and to the item's
// check routine, and call the developer's routines of the item.  Which
// procedures a control gets, and their statements, follow its class.
#include "generate/form/head_tail_procedures.h"

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/form/code_emitters.h"
#include "generate/form/developer_routine_call.h"
#include "generate/form/item_event_blocks.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_frame.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// What one call works with: the control, its class and the texts that stand
// for it in the procedures.
struct Item {
    // Upper-casing cls_in lets the class tests below compare with plain literals. A negative index
    // means the control is not part of a control array; zero or more means it is.
    Item(const GenContext& ctx, const std::string& name, const std::string& cls_in, vb::Integer index)
        : n(ctx), ctl(StoredName(ctx, name)), cls(vb::UCase(cls_in)), array(index >= 0) {
        // Drops the three-character prefix, so TL_Total gives Total. The check routine's name and
        // the keys of the developer's routines are built from this rest.
        Short = vb::Mid(ctl, 4);
        // E is how the generated statements refer to the control. For an array it relies on the
        // procedure having a parameter called Index, which IdxPrm, ClkPrm and IdxCom supply.
        E = array ? ctl + "(Index)" : ctl;
        const bool tail = vb::UCase(vb::Left(ctl, 3)) == "TL_";
        // The item's own number is shifted by the start of its section, separately for Tx and Px.
        // With number 3 and G_TlTx at 40, a tail item gets the text "43". Both are kept as text
        // because they are pasted into the statements as constants.
        const vb::Integer number = analysis::ItemNoGet(ctx.a.items, ctl);
        Tx = std::to_string(number + (tail ? ctx.a.counts.G_TlTx : ctx.a.counts.G_HdTx));
        Px = std::to_string(number + (tail ? ctx.a.counts.G_TlPx : ctx.a.counts.G_HdPx));
        IdxPrm = array ? "Index As Integer" : "";
        // VB accepts an event procedure only if its parameters match the control's event, and the
        // Click of an SSOPTION array passes Value after Index.
        ClkPrm = array && cls == "SSOPTION" ? "Index As Integer, Value As Integer" : IdxPrm;
        // Carries its own trailing comma so that further parameters can follow directly; empty for
        // a single control.
        IdxCom = array ? "Index As Integer, " : "";
        is_tail = tail;
    }

    // The name as the form writes it, taken from the control table (the
    // driver hands it over in upper case, the analysis marks the prefix of a
    // control it has met in lower case); the name itself when the table lacks
    // it.
    static std::string StoredName(const GenContext& ctx, const std::string& name) {
        // Both sides are trimmed and upper-cased before comparing, and the first match wins. A
        // stored tl_Total comes back as TL_Total: the prefix is raised, the rest keeps the form's
        // spelling.
        const std::string key = vb::UCase(vb::RTrim(name));
        for (const analysis::CtrlRec& r : ctx.g.controls.G_Obj) {
            const std::string stored = vb::RTrim(r.ObjName);
            if (vb::UCase(stored) == key) return vb::UCase(vb::Left(stored, 3)) + vb::Mid(stored, 4);
        }
        return vb::RTrim(name);
    }

    bool text() const { return cls == "TEXTBOX" || cls == "PQMTEXT" || cls == "TEXTBOXX"; }
    bool option() const { return cls == "OPTIONBUTTON" || cls == "SSOPTION"; }
    bool is(const char* c) const { return cls == c; }
    bool combo() const { return is("COMBOBOX") || is("COMBOBOX2"); }

    // The item's element of the CP array, at its constant Px. For option buttons this stays the
    // base number, without Index, so the buttons of a group share one cell.
    std::string cell() const { return n.CP + "(" + Px + ")"; }
    std::string check() const { return "QN_Check_" + n.FormBase + "_" + Short; }

    routines::Names n;
    std::string ctl, cls;
    bool array;
    bool is_tail = false;
    std::string Short, E, Tx, Px, IdxPrm, ClkPrm, IdxCom;
};

// Prints the event procedures, one method per event. It holds references to the item and the
// context, so both must outlive it. Methods with class-dependent blocks must leave each printed If
// closed on every path.
struct Writer {
    GenContext& ctx;
    const Item& it;
    OutputSink& out;
    const std::string& PP;
    const bool varnok;
    const bool bright;
    const bool colour;

    Writer(GenContext& c, const Item& i)
        : ctx(c),
          it(i),
          out(c.out()),
          PP(i.n.PP),
          varnok(c.a.settings.G_SpecVarnok),
          bright(c.a.settings.G_BrightOn == "1"),
          colour(c.a.settings.G_ItemColor == "1") {}

    void p(const std::string& line) { out.print(line); }
    // Opens a procedure; each call needs a matching end(), also on the early returns, or the
    // generated module will not compile.
    void head(const std::string& event, const std::string& params) {
        p("Private Sub " + it.ctl + "_" + event + "(" + params + ") 'Generated.");
    }
    void end() {
        p("End Sub");
        p("");
    }
    // The item check started with the value expression, moving the cursor on.
    std::string check_call(const std::string& value) const {
        return "Call " + it.check() + "(" + value + ", Cn_Status6, True, True)";
    }
    std::string form_obj() const { return ctx.a.form.G_FormObjKind; }
    // The furigana code of the event, when the control feeds a furigana item.
    void furigana(const char* part) { routines::GenFurigana(ctx, it.ctl, part, it.E); }

    // Typing reaches the item check from here: QN_Change judges the new text, and when it returns
    // True the check routine is started with PP's NewVal.
    void Change() {
        head("Change", it.ClkPrm);
        furigana("C");
        if (it.text()) {
            // A countdown that drops one Change event: the one that brings the counter to zero.
            // From 1 the next change is dropped; from 2 the first change goes on to the code below
            // and the second is dropped.
            p("   If " + PP + ".MultiLineF > 0 Then");
            p("      " + PP + ".MultiLineF = " + PP + ".MultiLineF - 1");
            p("      If " + PP + ".MultiLineF = 0 Then Exit Sub");
            p("   End If");
        }
        // MaskMode is raised while generated code alters a control itself, as the list box's Click
        // does, so that the resulting events are not taken for input.
        p("   If " + PP + ".MaskMode = False Then");
        if (it.is("COMBOBOX"))
            p("      If QN_ChangePre(" + PP + ", " + it.n.CP + "(QN_Px(" + PP + ", " + it.E + ".TabIndex)), " + it.E +
              ") Then Exit Sub");
        p("      If QN_Change(" + PP + ", " + it.cell() + ", " + it.E + ") Then");
        p("         DoEvents");
        p("         " + PP + ".CursorDirection = Cn_Direction1 ");
        p("         " + PP + ".CursorDest = 9");
        p("         " + check_call(PP + ".NewVal"));
        p("      End If");
        p("   End If");
        end();
    }

    // Each class branch prints its own opening If on MaskMode and leaves it open; the End If after
    // the branches closes it for all of them.
    void Click() {
        head("Click", it.ClkPrm);
        if (varnok) p("   If Not " + form_obj() + ".Enabled Then Exit Sub");
        const std::string cell = it.cell();
        // This branch does not start the check. It stores the chosen text and sets StatusC to
        // Cn_Status1, which is the state LostFocus looks for, so the check runs when the user
        // leaves the item.
        if (it.is("COMBOBOX")) {
            p("   If " + PP + ".MaskMode = False Then");
            p("      " + PP + ".InitValStatus = Cn_ModeDataChanged");
            p("      " + cell + ".TpStr = " + it.E);
            p("      " + cell + ".StatusC = Cn_Status1");
            p("      " + it.E + ".ForeColor = QN_Color(Cn_Status1)");
            // Only the last digit of the item's colour code selects the background: 23 gives 3.
            if (colour)
                p("      " + it.E + ".BackColor = QN_BackColor(" + it.n.CL + "(" + it.Px + ") Mod 10)");
            else
                p("      " + it.E + ".BackColor = QN_BackColor(0)");
        } else if (it.is("COMBOBOX2")) {
            // Unlike the COMBOBOX branch, the choice is checked at once, through the same
            // QN_Change and check call that Change uses.
            p("   If " + PP + ".MaskMode = False Then");
            p("      " + PP + ".InitValStatus = Cn_ModeDataChanged");
            p("      " + cell + ".CIn = Cn_ChrInput");
            p("      If QN_Change(" + PP + ", " + cell + ", " + it.E + ") Then");
            p("         " + PP + ".CursorDirection = Cn_Direction1 ");
            p("         " + PP + ".CursorDest = 9");
            p("         " + check_call(PP + ".NewVal"));
            p("      End If");
        } else if (it.is("LISTBOX")) {
            // LineCount is the number of list lines that make up one entry, so a click on any of
            // them must count for the whole entry.
            const std::string lines = cell + ".LineCount";
            p("   If Not " + PP + ".Operable Then");
            p("   ElseIf " + PP + ".MaskMode = False Then");
            // Must come before ListIndex is assigned: in VB that assignment raises Click again,
            // and the nested call then finds MaskMode on and does nothing.
            p("      " + PP + ".MaskMode = True");
            if (ObjBorderStyleFun(ctx, it.ctl) < 2) {
                p("      " + it.E + ".ListIndex = (" + it.E + ".ListIndex \\ " + lines + ") * " + lines);
            } else {
                p("      Dim I As Integer, N As Integer");
                p("      N = (" + it.E + ".ListIndex \\ " + lines + ") * " + lines);
                p("      I = N");
                // Gives all lines of the entry the state of the clicked one. With three lines and
                // a click on 7, N is 6 and the loop covers 6 to 8; the ListCount test stops it
                // early when the last entry is short.
                p("      Do While I < N + " + lines + " And I < " + it.E + ".ListCount");
                p("         " + it.E + ".Selected(I) = " + it.E + ".Selected(" + it.E + ".ListIndex)");
                p("         I = I + 1");
                p("      Loop");
                p("      " + it.E + ".ListIndex = N");
            }
            // The developer's routine runs with MaskMode still on, so changes it makes to controls
            // are not handled as user input. MaskMode has to be cleared after it, not before.
            PrintRoutineCall(ctx, "      Wk_Var = ", it.Short + ";GetEvent:");
            p("      " + PP + ".MaskMode = False");
            p("      " + cell + ".StatusC = Cn_Status1");
            p("      If " + cell + ".CIn = Cn_ValueChanged Then");
            p("         " + cell + ".CIn = Cn_NoInput");
            p("      End If");
        } else {
            // a check box's value, or the index of the option button pressed
            const std::string v = it.is("CHECKBOX") ? "CStr(" + it.E + ")" : "CStr(Index)";
            p("   If " + PP + ".MaskMode = False Then");
            p("      " + PP + ".ButtonClick = True");
            p("      If Not " + PP + ".Operable Then Exit Sub");
            // Pressing the option already chosen, or setting a check box to the value already
            // stored, ends here without a new check.
            p("      If Trim$(" + cell + ".TpStr) = " + v + " Then Exit Sub");
            p("      " + PP + ".InitValStatus = Cn_ModeDataChanged");
            // The value has to be in the cell before the check call, because QN_Val4 reads it back
            // from there.
            p("      " + cell + ".TpStr = " + v);
            p("      " + PP + ".CursorDirection = Cn_Direction1 ");
            p("      " + PP + ".CursorDest = 9");
            p("      " + check_call("QN_Val4(" + cell + ")"));
        }
        p("   End If");
        end();
    }

    // A list box gets this procedure in any case; a text item or label gets it only when the
    // developer wrote a GetEvent routine for it, and otherwise nothing is printed.
    void DblClick() {
        if (it.is("LISTBOX")) {
            head("DblClick", it.ClkPrm);
            // ListIndex is below zero when no line is selected; the check then receives Null
            // instead of the text of a line.
            p("   If " + it.E + ".ListIndex < 0 Then");
            p("      " + PP + ".CursorDirection = Cn_Direction1 ");
            p("      " + PP + ".CursorDest = 9");
            p("      " + check_call("QN_Val3(" + it.cell() + ", Null)"));
            p("   Else");
            p("      " + PP + ".CursorDirection = Cn_Direction1 ");
            p("      " + PP + ".CursorDest = 9");
            p("      " + check_call("QN_Val3(" + it.cell() + ", " + it.E + ".Text)"));
            p("   End If");
            PrintRoutineCall(ctx, "      Wk_Var = ", it.Short + ";DblClick:");
            end();
            return;
        }
        const std::string key = it.Short + ";GetEvent:";
        if (!RoutineExists(ctx, key)) return;
        head("DblClick", it.ClkPrm);
        if (varnok)
            p("   If Not " + PP + ".Operable Or Not " + it.E + ".TabStop Then Exit Sub");
        else
            p("   If Not " + PP + ".Operable Then Exit Sub");
        PrintRoutineCall(ctx, "   Wk_Var = ", key);
        end();
    }

    void GotFocus() {
        head("GotFocus", it.IdxPrm);
        if (NeedsSlisted(ctx, it.Short)) p("Dim Wk_Slisted");
        // The buttons of a group are numbered consecutively from the item's own number: with Tx at
        // 12, the button with Index 2 sets PP's Tx to 14.
        const std::string plus = it.option() ? " + Index" : "";
        // The old position must be saved before Tx is overwritten below; the test for -1 then
        // works on the saved value.
        p("   " + PP + ".ExTx = " + PP + ".Tx");
        p("   If " + PP + ".ExTx = -1 Then TX_CursorRest.TabStop = False");
        p("   " + PP + ".Tx = " + it.Tx + plus);
        p("   " + PP + ".De2 = -1");
        p("   " + PP + ".Px = " + it.Px + plus);
        if (it.option() || it.is("CHECKBOX")) p("   " + PP + ".ButtonClick = False");
        furigana("G");
        // Placed after the position has been recorded, so Tx and Px follow the focus even while
        // the screen is not operable; only the later steps are skipped.
        p("   If Not " + PP + ".Operable Then Exit Sub");
        p("   Wk_Int = QN_GotFocus(" + PP + ", " + it.cell() + ", " + it.E + ")");
        // A result of zero or more sends the cursor elsewhere and ends the event; a negative one
        // lets the item keep the focus. CallArgs2 brings the opening bracket and leading
        // arguments, so only the last argument and closing bracket are added here.
        p("   If Wk_Int >= 0 Then Call QN_CursorSub" + it.n.CallArgs2 + "Wk_Int): Exit Sub");
        if (it.is_tail && ctx.a.form.G_HdC > 0 && ctx.a.settings.G_HeadInFirst == "1") HeadFirstBlock(ctx);
        // PrintRoutineCall tells whether the developer's routine exists and the If line was
        // printed. The body and its End If must depend on that, or the module would hold an End If
        // without an If.
        if (PrintRoutineCall(ctx, "   If ", it.Short + ";Skip:", " Then")) {
            const std::string& sfx = ctx.a.form.G_RtnSfx;
            p("      " + PP + ".CursorDest = 0");
            p("      If QN_CursorSkip" + sfx + "() Then Exit Sub");
            p("      Wk_Int = QN_ExecuteX" + sfx + "()");
            // The item is being skipped: most results of QN_ExecuteX are passed on as a cursor
            // destination, but the two named here make the cursor go back to the previous item
            // instead.
            p("      If Wk_Int <> Cn_CuCurrent And Wk_Int <> Cn_CuInCompletePx Then");
            p("         Call QN_CursorSub" + it.n.CallArgs2 + "Wk_Int)");
            p("      Else");
            p("         " + PP + ".CursorDirection = Cn_Direction2 '2: Prev");
            p("         Wk_Bool = QN_CursorPrev" + it.n.CallArgs2 + PP + ".Tx)");
            p("      End If");
            p("   End If");
        }
        if (it.text() || it.is("COMBOBOX")) p("   Call QN_SetSelLen(" + PP + ", " + it.cell() + ", " + it.E + ")");
        // LostFocus takes this highlight back under the same setting and for the same classes;
        // change the two together.
        if (bright && (it.text() || it.combo() || it.is("LISTBOX"))) p("   " + it.E + ".BackColor = Cn_ClBrightON");
        // The key uses the form's base name rather than the item's, so one routine serves all
        // items of the form.
        PrintRoutineCall(ctx, "   Wk_Var = ", it.n.FormBase + ";EachItem:");
        PromptBlock(ctx, it.Short);
        SlistBlock(ctx, it.Short, it.Px, it.E, "QN_Val3(" + it.cell() + ", (" + it.E + "))");
        SlistButtonLine(ctx, it.Short);
        end();
    }

    void KeyDown() {
        head("KeyDown", it.IdxCom + "KeyCode As Integer, Shift As Integer");
        if (varnok) p("   If Not " + form_obj() + ".Enabled Then KeyCode = 0: Exit Sub");
        // These classes take no typed text: function keys are handed to QN_FuncKey, and KeyCode is
        // then zeroed so that the control itself sees no key.
        if (it.is("CHECKBOX") || it.option()) {
            p(std::string("   If KeyCode >= vbKeyF1 And KeyCode <= ") + (varnok ? "vbKeyF13" : "vbKeyF12") + " Then");
            p("      Wk_Int = QN_FuncKey" + ctx.a.form.G_RtnSfx + "(KeyCode, Shift)");
            p("   End If");
            p("   KeyCode = 0");
            end();
            return;
        }
        if (it.is("COMBOBOX")) p("Dim Wk_Ret As Boolean");
        if (it.combo()) ComboKeyBlock(ctx, it.E, it.is("COMBOBOX2"), bright);
        p("   If QN_KeyDown" + ctx.a.form.G_RtnSfx + "(" + it.E + ", KeyCode, Shift, " + it.cell() + ".TpStr) Then");
        if (it.is("COMBOBOX")) {
            // The input state is set and QN_Change run before the check below, as a combo box's
            // value is taken over here. Wk_Ret is not looked at; the check follows either way.
            p("      " + it.cell() + ".CIn = Cn_ChrInput");
            p("      Wk_Ret = QN_Change(" + PP + ", " + it.cell() + ", " + it.E + ")");
        }
        p("      " + check_call("QN_Val3(" + it.cell() + ", (" + it.E + "))"));
        p("   End If");
        end();
    }

    void KeyPress() {
        if (it.is("SSOPTION")) {
            p("Private Sub " + it.ctl + "_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.");
            p("   KeyAscii = 0");
            end();
            return;
        }
        head("KeyPress", it.IdxCom + "KeyAscii As Integer");
        if (it.is("CHECKBOX") || it.is("OPTIONBUTTON") || it.is("LISTBOX")) {
            p("   KeyAscii = 0");
            end();
            return;
        }
        if (varnok) p("   If Not " + form_obj() + ".Enabled Then KeyAscii = 0: Exit Sub");
        // Return ends the event here for combo boxes, and so does Escape, unless the item's
        // KeyInOkClass admits Escape as a character.
        if (it.combo())
            p("   If KeyAscii = vbKeyReturn Or (KeyAscii = vbKeyEscape And Not QN_KeyInOkChar(" + PP +
              ", Chr$(vbKeyEscape), " + it.cell() + ".KeyInOkClass)) Then Exit Sub");
        // A character arriving while PP's current position is another item is refused with a beep,
        // before QN_KeyPress could put it into this item's cell.
        p("   If " + PP + ".Tx <> " + it.Tx + " Then Beep: KeyAscii = 0: Exit Sub");
        furigana("P");
        p("   Call QN_KeyPress(" + PP + ", " + it.cell() + ", " + it.E + ", KeyAscii)");
        end();
    }

    void KeyUp() {
        if (it.is("SSOPTION"))
            p("Private Sub " + it.ctl + "_KeyUp(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.");
        else
            head("KeyUp", it.IdxCom + "KeyCode As Integer, Shift As Integer");
        KeySelectBlock(ctx);
        end();
    }

    void LostFocus() {
        head("LostFocus", it.IdxPrm);
        p("   " + PP + ".OnFocus = False");
        furigana("L");
        // A value of 2 ends the event before the check and the recolouring; other values are
        // merely reset. SlistSw below works the same way, once per setting.
        p("   If " + PP + ".SuppressGotLostFocus = 2 Then " + PP + ".SuppressGotLostFocus = 0: Exit Sub");
        p("   " + PP + ".SuppressGotLostFocus = 0");
        p("   If " + PP + ".SlistSw Then " + PP + ".SlistSw = False: exit Sub");
        // The check runs on leaving only for a cell marked Cn_Status1, the mark that Click sets
        // for combo and list boxes, and not while ModalFlag is on.
        p("   If " + it.cell() + ".StatusC = Cn_Status1 And " + PP + ".ModalFlag = False Then");
        // In a one-line VB If, the statements after the colon belong to Then, so LostFocusCheck is
        // set only when the check was really called. The third argument is False here, where
        // check_call passes True.
        p("      If Not " + PP + ".NeglectLostFocusCheck Then Call " + it.check() + "(QN_Val3(" + it.cell() + ", (" +
          it.E + ")), Cn_Status6, False, True): " + PP + ".LostFocusCheck = True");
        p("      If Not " + PP + ".NeglectLostFocusCheck And Ck_Error <> 0 Then");
        // SetFocus raises a run-time error in VB when the control is disabled or hidden; without
        // this line, a failed check on such an item would stop the program.
        p("         On Error Resume Next");
        p("         " + it.E + ".SetFocus");
        p("      End If");
        p("   End If");
        if (it.is("COMBOBOX")) p("   " + it.E + ".SelLength = 0");
        if (bright) {
            const std::string code = colour ? it.n.CL + "(" + it.Px + ")" : "0";
            // Restored only while the background is still the highlight, so a colour that
            // something else has set in the meantime survives. A list box is reset without this
            // test.
            if (it.text() || it.combo())
                p("   If " + it.E + ".BackColor = Cn_ClBrightON Then Call QN_ColorSub2(" + PP + ", " + it.cell() +
                  ", " + code + ", " + PP + ".Tx)");
            else if (it.is("LISTBOX"))
                p("   " + it.E + ".BackColor = QN_BackColor(" + code + ")");
        }
        // Printed only when the UnPrompt call was, since it tests that call's result; a Null
        // result leaves the prompt on the status line.
        if (PrintRoutineCall(ctx, "   Wk_Var = ", it.Short + ";UnPrompt:"))
            p("   If Not IsNull(Wk_Var) Then Call QN_StatusClear(" + PP + ", Cn_ClPromptStatus)");
        p("   Call QN_CursorRivise" + ctx.a.form.G_RtnSfx);
        end();
    }

    void MouseDown() {
        p("Private Sub " + it.ctl +
          "_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.");
        if (it.text()) {
            TextMouseDownBlock(ctx, it.E, it.Tx);
        } else {
            p("   If " + PP + ".Operable Then");
            p("      " + PP + ".MouseDownTx = " + it.Tx);
            p("   End If");
        }
        end();
    }

    void MouseUp() {
        const std::string type = routines::GetItemTypeNm(ctx, it.Short);
        p("Private Sub " + it.ctl +
          "_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.");
        p("   " + it.E + ".Locked = False");
        // The selection is set for every item except those of type 名称 or メモ under the pqm
        // specification.
        if (ctx.shell.G_Spec != "pqm" || (type != "名称" && type != "メモ")) {
            p("   Call QN_SetSel(" + PP + ", " + it.cell() + ", " + it.E + ")");
            if (varnok) p("   " + PP + ".ClickPosition = -1");
        }
        end();
    }
};

}  // namespace

// Returns the control's ObjMultiSel from the first record whose trimmed name matches regardless of
// case. The list box's Click compares it with 2 to choose between moving one line and marking the
// whole entry. A name missing from the table ends in a system error, which must not return, as no
// value follows it.
vb::Integer ObjBorderStyleFun(const GenContext& ctx, const std::string& name) {
    const std::string key = vb::UCase(vb::RTrim(name));
    for (const analysis::CtrlRec& r : ctx.g.controls.G_Obj)
        if (vb::UCase(vb::RTrim(r.ObjName)) == key) return r.ObjMultiSel;
    runtime::QN_SystemError("ObjBorderStyleFun に", 960);
}

// Chooses the procedures by class and prints them in a fixed order. The item is built first
// because the writer keeps a reference to it.
void GenHeadTail(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index) {
    const Item it(ctx, name, cls, index);
    Writer w(ctx, it);
    const bool label = it.is("LABEL");
    const bool checkbox = it.is("CHECKBOX");
    const bool listbox = it.is("LISTBOX");

    // Stated by exclusion, so a class that none of the tests know still gets Change, along with
    // the focus and key procedures below.
    if (!label && !checkbox && !listbox && !it.option()) w.Change();
    if (it.combo() || checkbox || listbox || it.option()) w.Click();
    if (listbox || it.text() || label) w.DblClick();
    // A VB label cannot take the focus, so the focus and key events below do not exist for it.
    if (label) return;
    w.GotFocus();
    w.KeyDown();
    w.KeyPress();
    if (checkbox || it.option()) w.KeyUp();
    w.LostFocus();
    if (it.text() || listbox) w.MouseDown();
    if (it.text()) w.MouseUp();
}

}  // namespace korvale::generate::form
