// QN_KeyDown_<FormBase>: the keyboard routine of a screen.  The KeyDown
// procedures of the item controls call it before the control acts on a key;
// it answers True when the caller must finish the entry of the item.  Per key
// it moves the cursor to another item (through the closing block CheckOrSkip:
// an edited item is checked first, an unedited one is left at once), moves
// the caret or edits inside the text, scrolls the detail rows, hands a
// function key to the function-key routine, or lets the key through.
//
// Flavour "kef" gets a short routine that keeps the Operable guard and the
// function keys and hands every other key to the screen object's QN_KeyDown.
#include "analysis/control_table.h"
#include "generate/library/library_names.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/field_edit_keys.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

class KeyDownWriter {
public:
    explicit KeyDownWriter(GenContext& ctx)
        : ctx_(ctx),
          n_(ctx),
          pp_(n_.PP),
          cp_(n_.CP + "(Wk_Px)"),
          fn_(RoutineName(ctx, "KeyDown")),
          body_(ctx.a.form.G_BdC > 0),
          ebody_(ctx.a.form.G_EdC > 0),
          uni_(ctx.a.settings.G_UniScrl == "1"),
          list_box_(ctx.a.form.G_HasListBox),
          varnok_(ctx.a.settings.G_SpecVarnok) {}

    void write() {
        Line(ctx_, RoutineHead("Static Function", fn_,
                               "Ct As Control, ByRef Pm_KeyCode As Integer, ByVal Pm_Shift As Integer, ByRef Pm_TA$",
                               "Integer"));
        Line(ctx_, "Dim Wk_TopDe As Integer");
        if (ctx_.shell.G_Lib == "kef")
            ScreenObjectRoutine();
        else
            FullRoutine();
        ClosingBlock();
    }

private:
    void ln(const std::string& text) { Line(ctx_, text); }

    std::string function_keys() const {
        return std::string("   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= ") + (varnok_ ? "vbKeyF13" : "vbKeyF12") +
               " Then";
    }
    std::string direction(int d) const {
        static const char* const comment[] = {"", "1: Next", "2: Prev", "3: Down", "4: Up"};
        return "      " + pp_ + ".CursorDirection = Cn_Direction" + std::to_string(d) + " '" + comment[d];
    }
    std::string dest(const std::string& code) const { return "      " + pp_ + ".CursorDest = " + code; }

    // The flavour "kef": the closing block uses Wk_Px, which this shape
    // declares so that the module compiles under Option Explicit.
    void ScreenObjectRoutine() {
        ln("Dim Wk_Px As Integer");
        ln("   " + pp_ + ".EditText = False");
        ln("   If Not " + pp_ + ".Operable Then");
        ln("      Pm_KeyCode = 0");
        ln("      " + fn_ + " = False");
        ln(function_keys());
        ln("      Wk_Int = QN_FuncKey_" + n_.FormBase + "(Pm_KeyCode, Pm_Shift)");
        ln("      Pm_KeyCode = 0");
        ln("      " + fn_ + " = False");
        ln("   Else");
        ln("      " + fn_ + " = " + pp_ + ".QN_KeyDown(Ct, Pm_KeyCode, Pm_Shift, Pm_TA$)");
        ln("   End If");
    }

    void FullRoutine() {
        ln("Dim Wk_Tx As Integer, Wk_Px As Integer, Wk_Txt$, Wk_SS As Long, Wk_SS2 As Long");
        ln("Dim Wk_Moji$, Wk_Ln As Integer, Wk_Ln2 As Long");
        ln("Dim Wk_DeC As Integer, Wk_FractionC As Integer");
        ln("   Wk_Txt$ = Ct");
        ln("   Wk_Tx = " + pp_ + ".Tx");
        ln("   Wk_Px = " + pp_ + ".Px");
        ln("   " + pp_ + ".EditText = False");
        ln("   Select Case " + cp_ + ".TypeA");
        ln("      Case Cn_InputOnly, Cn_ListBox, Cn_OutputOnly");
        ln("      Case Else");
        ln("         Wk_SS = Ct.SelStart");
        ln("   End Select");
        if (varnok_) ln("   " + pp_ + ".ClickPosition = -1");
        ln("   " + fn_ + " = False");
        ln("   " + pp_ + ".CursorDest = 0");
        ln("   If Not " + pp_ + ".Operable Then");
        ln("      Pm_KeyCode = 0");

        UpKey();
        MoveKey("vbKeyUp", "2", 1, "2", false);
        DownKey();
        MoveKey("vbKeyDown", "2", 2, "3", false);
        RightKeyBranch(ctx_);
        MoveKey("vbKeyRight", "2", 1, "6", true);
        LeftKeyBranch(ctx_);
        MoveKey("vbKeyLeft", "2", 2, "7", true);
        if (vb::Val(ctx_.a.settings.G_TabKey) != 0) TabKeys();
        EnterKey();
        ln("   ElseIf Pm_KeyCode = vbKeyEnd And (Pm_Shift And 1) <> 1 Then");
        ln(direction(2));
        ln(dest("3"));
        ln("      Pm_KeyCode = 0");
        ln("      GoTo CheckOrSkip");
        ln("   ElseIf Pm_KeyCode = vbKeyHome And (Pm_Shift And 1) <> 1 Then");
        ln(direction(1));
        ln(dest("2"));
        ln("      Pm_KeyCode = 0");
        ln("      GoTo CheckOrSkip");
        PageDownKey();
        PageUpKey();
        ln("   ElseIf Pm_KeyCode = 229 Then");
        ln("      " + pp_ + ".EditText = True");
        DeleteKeyBranch(ctx_);
        InsertKeyBranch(ctx_);
        if (varnok_ && ctx_.g.G_ScrLibFlag) SlistKey();
        ln(function_keys());
        ln("      Wk_Int = QN_FuncKey_" + n_.FormBase + "(Pm_KeyCode, Pm_Shift)");
        ln("      Pm_KeyCode = 0");
        ln("   ElseIf " + cp_ + ".TypeA = Cn_InputOnly Then");
        ln("         Pm_KeyCode = 0");
        ln("   End If");
    }

    // Ctrl+Up, Ctrl+Down, Ctrl+Right, Ctrl+Left: a direction and a
    // destination; the horizontal ones set the destination on the jump line.
    void MoveKey(const std::string& key, const std::string& shift, int dir, const std::string& code, bool joined) {
        ln("   ElseIf Pm_KeyCode = " + key + " And Pm_Shift = " + shift + " Then");
        ln(direction(dir));
        if (joined) {
            ln("      Pm_KeyCode = 0");
            ln(dest(code) + ": GoTo CheckOrSkip");
        } else {
            ln(dest(code));
            ln("      Pm_KeyCode = 0");
            ln("      GoTo CheckOrSkip");
        }
    }

    // A list box moves its selection by whole entries and stays.
    void UpKey() {
        ln("   ElseIf Pm_KeyCode = vbKeyUp And Pm_Shift = 0 Then");
        ln(direction(4));
        ln("      Pm_KeyCode = 0");
        if (list_box_) {
            ln("      If " + cp_ + ".TypeA = Cn_ListBox Then");
            ln("         " + cp_ + ".StatusC = Cn_Status1");
            ln("         If Ct.ListCount > 0 And Ct.ListIndex > 0 Then");
            ln("            " + cp_ + ".CIn = Cn_ValueChanged");
            ln("            Ct.ListIndex = Ct.ListIndex - " + cp_ + ".LineCount");
            ln("         End If");
            ln("         Exit Function");
            ln("      End If");
        }
        ln(dest("4"));
        ln("      GoTo CheckOrSkip");
    }

    void DownKey() {
        const std::string step = "Ct.ListIndex + " + cp_ + ".LineCount + " + cp_ + ".LineCount - 1";
        ln("   ElseIf Pm_KeyCode = vbKeyDown And Pm_Shift = 0 Then");
        ln(direction(3));
        ln("      Pm_KeyCode = 0");
        if (list_box_) {
            ln("      If " + cp_ + ".TypeA = Cn_ListBox Then");
            ln("         " + cp_ + ".StatusC = Cn_Status1");
            ln("         If Ct.ListCount > 0 And Ct.ListIndex < Ct.ListCount - 1 Then");
            ln("            " + cp_ + ".CIn = Cn_ValueChanged");
            ln("            If " + step + " < Ct.ListCount Then");
            ln("               Ct.ListIndex = " + step);
            ln("            Else");
            ln("               Ct.ListIndex = Ct.ListCount - 1");
            ln("            End If");
            ln("         End If");
            ln("         Exit Function");
            ln("      End If");
        }
        ln("         " + pp_ + ".CursorDest = 5");
        ln("         GoTo CheckOrSkip");
    }

    // The Tab key as the form's Tab capture reports it (126 back, 127 on).
    void TabKeys() {
        const bool aux3 = Aux(ctx_, 3) == "1";
        ln("   ElseIf Pm_KeyCode = 126 Then");
        ln(direction(2));
        ln("      Pm_KeyCode = 0");
        ln(dest(aux3 ? "1" : "7"));
        ln("      GoTo CheckOrSkip");
        ln("   ElseIf Pm_KeyCode = 127 Then");
        ln(direction(1));
        ln("      Pm_KeyCode = 0");
        ln(dest(aux3 ? "1" : "6"));
        ln("      GoTo CheckOrSkip");
    }

    // Enter finishes the item, but past the last row that may be entered the
    // cursor goes up instead.  The two detail parts are branches of one If, so
    // that a key on a body row does not also reach the extended body's Else.
    void EnterKey() {
        ln("   ElseIf (Pm_KeyCode = vbKeyExecute Or Pm_KeyCode = vbKeyReturn) And Pm_Shift = 0 Then");
        ln(direction(1));
        ln("      Pm_KeyCode = 0");
        if (!body_ && !ebody_) {
            ln("      " + fn_ + " = True");
            return;
        }
        if (body_)
            EnterRows("      If Wk_Tx >= " + n_.BdTx + " And Wk_Tx < " + n_.EdTx + " Then", "ActiveDe", "DeApendable",
                      "LastDe", "QN_IsClearedDe", "QN_ScrlMax");
        if (ebody_)
            EnterRows(std::string(body_ ? "      ElseIf" : "      If") + " Wk_Tx >= " + n_.EdTx + " And Wk_Tx < " +
                          n_.TlTx + " Then",
                      "ActiveEDe", "EDeApendable", "LastEDe", "QN_IsClearedEDe", "QN_EScrlMax");
        ln("      Else");
        ln("         " + fn_ + " = True");
        ln("      End If");
    }

    void EnterRows(const std::string& head, const std::string& active, const std::string& appendable,
                   const std::string& last, const std::string& is_cleared, const std::string& scrl_max) {
        const bool row_end = !RowsUnlimited(ctx_);
        ln(head);
        ln("         Wk_DeC = 0: If " + pp_ + "." + active + " >= 0 Or Not " + pp_ + "." + appendable +
           " Then Wk_DeC = 1");
        if (row_end) {
            ln("         If " + pp_ + ".De > " + pp_ + "." + last + " - Wk_DeC Then");
            ln(Ind(12) + pp_ + ".CursorDirection = Cn_Direction4 '4: Up");
            ln("            Wk_Bool = QN_CursorUp_" + n_.FormBase + "(Wk_Tx)");
            ln("         Else");
        }
        ln("            " + fn_ + " = True");
        ln("            If " + pp_ + "." + active + " = " + pp_ + ".De Then");
        ln("               If Not " + is_cleared + n_.CallArgs + pp_ + ".De) Then");
        ln("                  " + pp_ + "." + active + " = -1: Call " + scrl_max + "(" + pp_ + ")");
        ln("               End If");
        ln("            End If");
        if (row_end) ln("         End If");
    }

    // One detail part of a page key: its scroll-object bit, its scroll
    // routine and counters.
    struct Paging {
        std::string bit;      // "1" or "2"
        std::string scrl;     // "QN_Scrl_<FormBase>"
        std::string top;      // "TopDe"
        std::string max_dsp;  // "MaxDspC"
        std::string lines;    // "ScrlMaxL"
    };
    Paging body_paging() const { return {"1", "QN_Scrl_" + n_.FormBase, "TopDe", "MaxDspC", "ScrlMaxL"}; }
    Paging ebody_paging() const { return {"2", "QN_EScrl_" + n_.FormBase, "TopEDe", "MaxEDspC", "EScrlMaxL"}; }

    std::string scroll_object(const std::string& bit) const {
        return "If (" + pp_ + ".ScrollObject And " + bit + ") > 0 Then";
    }
    // The scroll call of a page key: down ("+") or up ("-").
    std::string scroll_call(const Paging& p, const char* sign) const {
        return "Call " + p.scrl + "(" + pp_ + "." + p.top + " " + sign + " " + pp_ + "." + p.lines + ", True)";
    }

    void ListBoxEnd(const std::string& index) {
        if (!list_box_) return;
        ln("      If " + cp_ + ".TypeA = Cn_ListBox Then");
        ln("         " + cp_ + ".StatusC = Cn_Status1");
        ln("         If Ct.ListCount > 0 Then");
        ln("            " + cp_ + ".CIn = Cn_ValueChanged");
        ln("            Ct.ListIndex = " + index);
        ln("            Exit Function");
        ln("         End If");
        ln("      End If");
    }

    // With the developer's page routine: the part scrolls, and when its first
    // shown row did not change the routine is called for that part.
    void PageRoutineCall(const std::string& top, const std::string& routine, const std::string& params) {
        RoutineCallLine(ctx_, "         If Wk_TopDe = " + pp_ + "." + top + " Then Wk_Var = ", routine, params, "", 0);
    }
    void PagedPart(const Paging& p, const std::string& scroll, const std::string& routine,
                   const std::string& params) {
        ln("      Wk_TopDe = " + pp_ + "." + p.top);
        ln("      " + scroll_object(p.bit));
        ln("         " + scroll);
        ln("         " + pp_ + ".PageUpDownObject = " + p.bit);
        PageRoutineCall(p.top, routine, params);
        ln("      End If");
    }
    // Single scrolling: the extended body follows the body's first row.
    void UniScrollPart(const std::string& routine, const std::string& params) {
        ln("      " + scroll_object("2"));
        ln("         " + pp_ + ".PageUpDownObject = 2");
        PageRoutineCall("TopDe", routine, params);
        ln("      End If");
    }

    void PageDownKey() {
        ln("   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then");
        ln("      Pm_KeyCode = 0");
        ListBoxEnd("Ct.ListCount - 1");
        const Paging b = body_paging(), e = ebody_paging();
        const auto guarded = [&](const Paging& p) {
            return "If " + pp_ + "." + p.max_dsp + " > 0 Then " + scroll_call(p, "+");
        };
        std::string routine;
        const std::string params = FormRoutine(ctx_, "PageDown", routine);
        if (params == kNoRoutine) {
            if (body_) {
                ln("      " + scroll_object("1"));
                ln("         " + guarded(b));
                ln("      End If");
            }
            if (!uni_ && ebody_) {
                ln("      " + scroll_object("2"));
                ln("         " + guarded(e));
                ln("      End If");
            }
            return;
        }
        if (body_) {
            PagedPart(b, guarded(b), routine, params);
            if (uni_) UniScrollPart(routine, params);
        }
        if (!uni_ && ebody_) PagedPart(e, guarded(e), routine, params);
    }

    void PageUpKey() {
        ln("   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then");
        ln("      Pm_KeyCode = 0");
        ListBoxEnd("0");
        const Paging b = body_paging(), e = ebody_paging();
        std::string routine;
        const std::string params = FormRoutine(ctx_, "PageUp", routine);
        if (params == kNoRoutine) {
            if (body_) ln("      " + scroll_object("1") + " " + scroll_call(b, "-"));
            if (!uni_ && ebody_) ln("      " + scroll_object("2") + " " + scroll_call(e, "-"));
            return;
        }
        if (body_) {
            PagedPart(b, scroll_call(b, "-"), routine, params);
            if (uni_) UniScrollPart(routine, params);
        }
        if (!uni_ && ebody_) PagedPart(e, scroll_call(e, "-"), routine, params);
    }

    // VARNOK: F4 opens the selection list of the item, as the Slist button
    // would (its Enabled state, the developer's GetEvent gate, the
    // recalculation of what derives from the button).
    void SlistKey() {
        ln("   ElseIf Pm_KeyCode = vbKeyF4 Then");
        if (analysis::ObjExist(ctx_.g.controls, "CM_Slist"))
            ln("      If Not " + n_.FormRef + analysis::CtrlRefGet("CM_Slist", ctx_.a.form.G_UserDoc) +
               ".Enabled Then Beep: Exit Function");
        const bool gated = GenGetEvent(ctx_, "CM_Slist", 6);
        ln("      Call QN_Slist_" + n_.FormBase);
        if (gated) ln("      End If");
        GenRecalcCall(ctx_, "CM_Slist", "");
    }

    void ClosingBlock() {
        ln("   Exit Function");
        ln("CheckOrSkip:");
        ln("   If " + cp_ + ".StatusC = Cn_Status1 Then");
        ln("      " + fn_ + " = True");
        ln("   Else");
        ln("      Wk_Bool = QN_CursorSkip_" + n_.FormBase + "()");
        ln("   End If");
        EndRoutine(ctx_, "Function");
    }

    GenContext& ctx_;
    const Names n_;
    const std::string pp_;
    const std::string cp_;
    const std::string fn_;
    const bool body_, ebody_, uni_, list_box_, varnok_;
};

}  // namespace

void XGenQnKeyDown(GenContext& ctx) { KeyDownWriter(ctx).write(); }

}  // namespace korvale::generate::routines
