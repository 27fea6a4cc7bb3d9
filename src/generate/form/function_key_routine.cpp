// The library routine QN_FuncKey_<FormBase>: the screen's function-key
// dispatcher.  One ElseIf branch per developer key routine F<n>Down_GetEvent
// and per key the summary table assigns a command to.
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"
#include "generate/form/command_blocks.h"
#include "generate/form/library_routines.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using routines::Ind;
using routines::Line;
using routines::Names;

// Builds one VB function as a long If chain, one branch per function key. GenFuncKey prints the
// frame and the key conditions, first for the developer's key routines and then for the assigned
// slots; KeyBranch::write picks the body of an assigned key by its command name. Most bodies
// follow one order: guards that beep and leave, the gate of the command's GetEvent routine, the
// command, the end of the gate, and the recalculation. Wk_Cursor carries a command's result to the
// cursor lines after it, and paste_declared is shared by all KeyBranch objects of a run.
bool assigned(const std::string& slot) { return !slot.empty() && slot != "-"; }

// The branch of one assigned key.
class KeyBranch {
public:
    KeyBranch(GenContext& ctx, const std::string& key, const std::string& event, bool& paste_declared)
        : ctx_(ctx), n_(ctx), key_(key), event_(event), paste_declared_(paste_declared) {
        // The item name is what the gate and the recalculation look up, so an event without a
        // control still needs one; an event Foo becomes "XX_Foo".
        item_ = analysis::ObjItemNameGet(ctx.g.controls, event);
        if (item_.empty()) item_ = "XX_" + event;
    }

    void write();

private:
    GenContext& ctx_;
    const Names n_;
    const std::string key_;    // "F1" .. "SF12", for messages
    const std::string event_;  // as the developer typed it
    std::string item_;         // the item, command or menu of the event; "XX_<Event>" when none
    // Refers to a local variable of GenFuncKey, which outlives each KeyBranch, so a declaration
    // printed for one key is known to the next.
    bool& paste_declared_;

    void line(const std::string& text) { Line(ctx_, text); }
    void message(const std::string& text, vb::Integer style) { analysis::MsgBoxLog(ctx_.messages, text, style); }
    std::string fb() const { return n_.FormBase; }
    std::string pp() const { return n_.PP; }

    // E: the enabled guard of the command's button, when the form has one.
    void enabled_guard() {
        // The guard must be printed before a branch sets any flag: its Exit Function would
        // otherwise skip the line that clears the flag again.
        const std::string button = "CM_" + event_;
        if (!analysis::ObjExist(ctx_.g.controls, button)) return;
        line("      If Not " + n_.FormRef + analysis::CtrlRefGet(button, ctx_.a.form.G_UserDoc) +
             ".Enabled Then Beep: Exit Function");
    }
    // M: nothing in display mode.
    void display_mode_guard() {
        line("      If " + pp() + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n_.CallNoArgs2 +
             ": Exit Function");
    }
    // G(b) and /G(b).
    bool gate(int b) { return routines::GenGetEvent(ctx_, item_, b); }
    void end_gate(bool open, int b) {
        // Takes the result of gate() and the same indent. Closing a gate that was not opened, or
        // leaving one open, would unbalance the If blocks of the whole function.
        if (open) line(Ind(b) + "End If");
    }
    // R: the recalculation of the items derived from the command's item;
    // whether the item starts a derivation.
    bool recalc() { return routines::GenRecalcCall(ctx_, item_, ""); }
    // T, TI: the cursor after the command.
    void cursor_tail() { line("      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit" + n_.CallNoArgs2); }
    void cursor_init() { line("      Call QN_CursorInit" + n_.CallNoArgs2); }
    // NB: a detail-row command needs body items.
    bool no_body(const std::string& command) {
        // The ElseIf line is already printed when this runs, so a caller that returns on true
        // leaves an empty branch and the key does nothing.
        if (HasBody(ctx_) || HasEBody(ctx_)) return false;
        routines::NoBodyWarn(ctx_, "総括表の " + key_ + " の指定として " + command);
        return true;
    }

    // A command whose gated lines stand at six blanks.
    void gated(const std::vector<std::string>& lines, bool mode_guard = false) {
        enabled_guard();
        if (mode_guard) display_mode_guard();
        // The guards stand before the gate and the recalculation after its End If, so the
        // recalculation does not depend on what the gate decided.
        const bool g = gate(6);
        for (const std::string& l : lines) line(l);
        end_gate(g, 6);
        recalc();
    }
    // The mode test of a command: beep in the modes where it does not apply.
    std::vector<std::string> mode_test(const std::string& condition, const std::string& call, bool call_first) {
        // The meaning of the condition turns with call_first: true names the modes where the
        // command runs, false those where it beeps. For AppendC, "= Cn_Mode1" with false gives a
        // beep in Cn_Mode1 and the call in every other mode.
        const std::string test = "      If " + pp() + ".Mode " + condition + " Then";
        if (call_first) return {test, "         " + call, "      Else", "         Beep", "      End If"};
        return {test, "         Beep", "      Else", "         " + call, "      End If"};
    }
    void row_command(const std::string& command, const std::vector<std::string>& calls, const std::string& op) {
        if (no_body(command)) return;
        enabled_guard();
        display_mode_guard();
        const bool g = gate(12);
        // The callback ignores its argument, so the row block receives the same calls whichever
        // case it asks for.
        PrintRowBlock(ctx_, 6, op, [&](bool) { return calls; });
        end_gate(g, 12);
        recalc();
    }
    void execute(bool search) {
        enabled_guard();
        // A key pressed while an execution is still under way finds Executing True and skips the
        // whole block, so executions do not nest.
        line("      If " + pp() + ".Executing = False Then");
        line("         " + pp() + ".Executing = True");
        line("         " + pp() + ".ExplicitExec = True");
        const bool g = gate(9);
        if (search) {
            line("         If " + pp() + ".Mode = Cn_Mode2 Then");
            line("            Wk_Cursor = QN_Execute_" + fb() + "()");
            line("         Else");
            line("            Beep");
            line("         End If");
        } else {
            line("         Wk_Cursor = QN_Execute_" + fb() + "()");
        }
        // The gate closes here so that both flags are cleared whatever it decided. If the clearing
        // lines stood inside, a refused command would leave Executing True and block each later
        // one.
        end_gate(g, 9);
        recalc();
        line("         " + pp() + ".ExplicitExec = False");
        // Wk_Cursor still holds Cn_CuCurrent when the gate was shut or the mode only beeped, and
        // then the cursor is not moved.
        line("         If Wk_Cursor <> Cn_CuCurrent Then Call QN_CursorSub" + n_.CallArgs2 + "Wk_Cursor)");
        line("         " + pp() + ".Executing = False");
        line("      End If");
    }
    // NEXTLINE and PREVLINE: the line moved to, then the cursor placed on it.
    // The placing is a call statement (with two arguments, as the class
    // style passes them, VB needs Call).
    void line_move(const std::string& direction, const std::string& routine, const std::string& cursor) {
        display_mode_guard();
        const bool g = gate(6);
        line("      " + pp() + ".CursorDirection = " + direction);
        line("      Wk_Cursor = " + routine + n_.CallArgs + pp() + ".Tx)");
        const std::string call = n_.CallArgs2.starts_with("(") ? "Call " : "";
        // A negative Wk_Cursor means that no line was found to move to, and the cursor stays. Zero
        // is a valid position.
        line("      IF Wk_Cursor >= 0 Then " + call + "QN_CursorNext" + n_.CallArgs2 + cursor + ")");
        end_gate(g, 6);
        recalc();
    }
    void end_eof();
    void paste();
};

void KeyBranch::write() {
    // Commands are matched in upper case, so the table may spell them in any case; event_ keeps
    // the typed spelling for control names and messages.
    const std::string w = vb::UCase(event_);
    // In a one-line If the colon keeps both statements under the condition, so in Cn_Mode3 neither
    // the direction nor the cursor changes.
    const std::string cursor_next = "      If " + pp() + ".Mode <> Cn_Mode3 Then " + pp() +
                                    ".CursorDirection = Cn_Direction1: Wk_Bool = QN_CursorNext" + n_.CallArgs2 + pp() +
                                    ".Tx)";
    const std::string cursor_prev = "      If " + pp() + ".Mode <> Cn_Mode3 Then " + pp() +
                                    ".CursorDirection = Cn_Direction2: Wk_Bool = QN_CursorPrev" + n_.CallArgs2 + pp() +
                                    ".Tx)";
    auto with_tail = [&](const std::vector<std::string>& lines, bool mode_guard = false) {
        gated(lines, mode_guard);
        cursor_tail();
    };

    if (w == "APPEND") {
        // A name that is refused like this prints no code: the message appears during generation
        // and the key's branch stays empty. The same holds for Delete, End, Next, Select and
        // Update.
        message("総括表の中で " + key_ + " に割当てた Append を変更してください。AppendC の誤りでしょうか？", 32);
    } else if (w == "APPENDC") {
        // Under pqm AppendC is called in every mode; elsewhere it beeps in Cn_Mode1.
        const std::string call = "Wk_Cursor = QN_AppendC_" + fb() + "(" + pp() + ".Mode)";
        if (ctx_.shell.G_Spec == "pqm") {
            with_tail({"      " + call});
        } else {
            with_tail(mode_test("= Cn_Mode1", call, false));
        }
    } else if (w == "CANCEL") {
        with_tail({"      Wk_Cursor = QN_Cancel_" + fb() + "()"}, true);
    } else if (w == "CLEARDE") {
        // This test comes first so that a form without body items gets the warning and no stray
        // guard lines.
        if (no_body("ClearDe")) return;
        enabled_guard();
        display_mode_guard();
        const bool g = gate(6);
        PrintClearDeBlock(ctx_, 6);
        end_gate(g, 6);
        recalc();
    } else if (w == "CLEARITM") {
        gated({"      Call QN_ClearItm_" + fb() + "(False)",
               "      Call QN_SetSel(" + pp() + ", " + n_.CP + "(" + pp() + ".Px), " + n_.CtlExpr + "+ " + pp() +
                   ".Tx))"});
    } else if (w == "COPY") {
        enabled_guard();
        const bool g = gate(6);
        PrintCopyBlock(ctx_, 6);
        end_gate(g, 6);
        recalc();
    } else if (w == "COPYDE") {
        row_command("CopyDe", {"Call QN_CopyDe_" + fb(), "Call QN_CursorCurrent" + n_.CallNoArgs2}, "<=");
    } else if (w == "COPYITEM") {
        row_command("CopyItem",
                    {"Call QN_CopyItem_" + fb(), "Call QN_SetSel(" + pp() + ", " + n_.CP + "(" + pp() + ".Px), " +
                                                     n_.CtlExpr + "+ " + pp() + ".Tx))"},
                    "<=");
    } else if (w == "CTRL" || w == "DATAMN" || w == "EDITMN" || w == "OPRT") {
        // the pull-down menus: an empty branch
    } else if (w == "CUT") {
        enabled_guard();
        const bool g = gate(6);
        PrintCutBlock(ctx_, 6);
        end_gate(g, 6);
        recalc();
    } else if (w == "DELETE") {
        message("メニュー項目 Delete を DeleteCm という名前に変更してください。", 48);
    } else if (w == "DELETECM") {
        with_tail(mode_test("< Cn_Mode4", "Wk_Cursor = QN_DeleteCm_" + fb() + "()", false));
    } else if (w == "DELETEDE") {
        row_command("DeleteDe", {"Call QN_DeleteDe_" + fb()}, "<");
    } else if (w == "DELETEDR") {
        row_command("DeleteDR", {"Call QN_DeleteDR_" + fb()}, "<");
    } else if (w == "END") {
        message("総括表の中で " + key_ + " に割当てた End を EndCm に変更してください。", 48);
    } else if (w == "ENDCM") {
        enabled_guard();
        // The flag is set after the enabled guard and cleared after the gate, so neither an early
        // exit nor a refused command leaves it True.
        line("      " + pp() + ".NeglectLostFocusCheck = True");
        const bool g = gate(6);
        line("      " + pp() + ".CloseCode = 1");
        // A user document can't be ended by this command, so the generator reports it and leaves
        // out the call. The other lines of the branch are still printed.
        if (ctx_.a.form.G_UserDoc) {
            message("ﾕｰｻﾞ ﾄﾞｷｭﾒﾝﾄ では EndCm で終了できません。", 64);
        } else {
            line("      Call QN_EndCm_" + fb());
        }
        end_gate(g, 6);
        recalc();
        line("      " + pp() + ".NeglectLostFocusCheck = False");
    } else if (w == "ENDEOF") {
        end_eof();
    } else if (w == "EXECUTE") {
        execute(false);
    } else if (w == "EXIT") {
        gated({"      " + n_.FormRef + ".Hide"});
    } else if (w == "FIRST" || w == "LAST") {
        with_tail(mode_test(">= Cn_Mode3",
                            std::string("Wk_Cursor = QN_") + (w == "FIRST" ? "First" : "Last") + "_" + fb() + "(True)",
                            true));
    } else if (w == "HARDCOPY") {
        gated({"      Wk_Cursor = QN_Hardcopy_" + fb() + "()"});
    } else if (w == "HELP") {
        gated({"      Call QN_Help_" + fb()});
    } else if (w == "INDICATE") {
        with_tail(mode_test("< Cn_Mode4", "Wk_Cursor = QN_Indicate_" + fb() + "(" + pp() + ".Mode, False)", false));
    } else if (w == "INSERTDE") {
        row_command("InsertDe", {"Call QN_InsertDe_" + fb()}, "<");
    } else if (w == "MASTER") {
        gated({"      Call QN_Master_" + fb()});
    } else if (w == "NEXT") {
        message("総括表の中で " + key_ + " に割当てた Next を NextCm に変更してください。", 48);
    } else if (w == "NEXTCM" || w == "PREV") {
        gated(mode_test(">= Cn_Mode3", std::string("Wk_Int = QN_") + (w == "NEXTCM" ? "NextCm" : "Prev") + "_" + fb() +
                                          "(True)",
                        true));
        // The result went to Wk_Int, so there is no Wk_Cursor value to test, and the cursor is set
        // unconditionally, also after a beep.
        cursor_init();
    } else if (w == "NEXTITEM") {
        gated({cursor_next});
    } else if (w == "NEXTLINE") {
        line_move("Cn_Direction1", "QN_NextLine", "Wk_Cursor");
    } else if (w == "PASTE") {
        paste();
    } else if (w == "PREVITEM") {
        gated({cursor_prev});
    } else if (w == "PREVLINE") {
        // QN_CursorNext is given one less than the position found: for a result of 5 it receives
        // 4, while NextLine passes 5 itself.
        line_move("Cn_Direction2", "QN_PrevLine", "Wk_Cursor - 1");
    } else if (w == "RELINF") {
        gated({"      Call QN_RelInf_" + fb()});
    } else if (w == "SEARCHCM") {
        execute(true);
    } else if (w == "SELECT") {
        message("総括表の中で " + key_ + " に割当てた Select を SelectCm に変更してください。", 48);
    } else if (w == "SELECTCM") {
        with_tail(mode_test("= Cn_Mode2", "Wk_Cursor = QN_SelectCm_" + fb() + "(" + pp() + ".Mode)", false));
    } else if (w == "SLIST") {
        gated({"      Call QN_Slist_" + fb()});
    } else if (w == "UNDODE") {
        if (no_body("UnDoDe")) return;
        enabled_guard();
        display_mode_guard();
        const bool g = gate(6);
        PrintUnDoDeBlock(ctx_, 6);
        end_gate(g, 6);
        recalc();
    } else if (w == "UNDOITEM") {
        gated({"      Call QN_UnDoItem_" + fb()});
    } else if (w == "UPDATE") {
        message("総括表の中で " + key_ + " に割当てた Update を変更してください。UpdateC の誤りでしょうか？", 32);
    } else if (w == "UPDATEC") {
        with_tail(mode_test("<> Cn_Mode3", "Wk_Cursor = QN_UpdateC_" + fb() + "(" + pp() + ".Mode, False)", false));
    } else if (w.size() == 7 && w.starts_with("PULLMN") &&
               ((w[6] >= 'A' && w[6] <= 'Z') || (w[6] >= '0' && w[6] <= '9'))) {
        // The form's menu opened with that access key.
        gated({std::string("      SendKeys \"%") + w[6] + "\""});
    } else {
        // A command of the developer's own: its GetEvent routine or its
        // derived items.
        enabled_guard();
        line("      " + pp() + ".NeglectLostFocusCheck = True");
        // The gate is opened and closed with nothing between, since the GetEvent routine is itself
        // the command. If there is neither a gate nor a recalculation, the key would do nothing,
        // and that is reported.
        const bool g = gate(6);
        end_gate(g, 6);
        const bool r = recalc();
        line("      " + pp() + ".NeglectLostFocusCheck = False");
        // Its routine may be missing for every form (a module the project
        // lacks): a batch run tells it on standard error once.
        if (!g && !r)
            analysis::MsgBoxLogToldOnce(
                ctx_.messages, "ﾌｧﾝｸｼｮﾝｷｰの設定画面の中で " + key_ + " に割当てた " + event_ + " は解釈できません。", 48);
    }
}

// Erases from the caret to the end of a normal item without a fixed format,
// keeping the field's display width, and moves on.
void KeyBranch::end_eof() {
    enabled_guard();
    display_mode_guard();
    const bool g = gate(6);
    const std::string cp = n_.CP + "(" + pp() + ".Px)";
    // The index is computed in the generated code at run time, so the text refers to whichever
    // control is active when the key is pressed.
    const std::string ctl = "QN_Controls(" + pp() + ".CtB + " + pp() + ".Tx)";
    line("      If " + cp + ".TypeA = Cn_NormalOrV And " + cp + ".FixedFormat = 0 Then");
    line("         " + pp() + ".MaskMode = True");
    // SelStart counts from zero and Mid$ from one, hence the + 1. With "ABCDE" and the caret at 2,
    // Left$ keeps "AB" and Mid$ from 3 gives "CDE", which is replaced by as many blanks as LenWid
    // counts.
    line("         " + cp + ".TpStr = Left$(" + cp + ".TpStr, " + ctl + ".SelStart) & Space$(LenWid(Mid$(" + cp +
         ".TpStr, " + ctl + ".SelStart + 1)))");
    line("         " + cp + ".StatusC = Cn_Status1");
    // TpStr is changed first because this call passes the stored text on to the control.
    line("         Call QN_CtSet(" + pp() + ", " + cp + ".CpPx, " + cp + ".TpStr, " + cp + ".TypeA, True)");
    line("         " + ctl + ".ForeColor = QN_Color(Cn_Status1)");
    line("         " + pp() + ".MaskMode = False");
    // Form_Unload compares this field with Mode to choose between the EndCk and EndCm messages, so
    // an erased item counts when the screen is closed.
    line("         " + pp() + ".InitValStatus = Cn_ModeDataChanged");
    line("      End If");
    // This line stands outside the type test, so the cursor moves on even when the item was not
    // one that could be erased.
    line("      If " + pp() + ".Mode <> Cn_Mode3 Then " + pp() +
         ".CursorDirection = Cn_Direction1: Wk_Bool = QN_CursorNext" + n_.CallArgs2 + pp() + ".Tx)");
    end_gate(g, 6);
    recalc();
}

// Pastes into the active text box, cut or padded to the display width of an
// item control.  Its work variables are declared once in the routine, also
// when Paste sits on two keys.
void KeyBranch::paste() {
    enabled_guard();
    const bool g = gate(6);
    // In VB a Dim holds for the whole procedure wherever it stands, and a second one for the same
    // name does not compile. The first Paste branch therefore declares the variables for any later
    // one.
    if (!paste_declared_) {
        paste_declared_ = true;
        line("Dim Wk_Txt$, MaxLB As Integer, Wk_Str$, Wk_LnSt As Integer, Tx As Integer");
    }
    PrintPasteHead(ctx_, 6);
    PrintPasteFit(ctx_, 12, 12);
    // These two lines close the If blocks that the paste head and fit leave open; a change of
    // nesting there must be matched here.
    line("         End If");
    line("      End If");
    end_gate(g, 6);
    recalc();
}

}  // namespace

void GenFuncKey(GenContext& ctx) {
    const Names n(ctx);
    const auto& slots = ctx.a.keys.G_FuncKey;
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    auto key_no = [&](int k) {
        // Slots 13 to 24 are the shifted keys, so 16 gives (16 - 1) % 12 + 1 = 4. With
        // G_SpecVarnok, key 4 is tested as vbKeyF13, while messages still call it F4 or SF4.
        const int number = (k - 1) % 12 + 1;
        return varnok && number == 4 ? std::string("13") : std::to_string(number);
    };

    Line(ctx, routines::RoutineHead("Static Function", "QN_FuncKey_" + n.FormBase,
                                    "ByVal Pm_KeyCode As Integer, ByVal Pm_Shift As Integer", "Integer"));
    Line(ctx, "Dim Wk_Cursor As Integer");
    // The result is set before the first Exit Function, so the early exits return True too.
    Line(ctx, "   QN_FuncKey_" + n.FormBase + " = True");
    Line(ctx, "   If Not " + n.PP + ".Operable Then Exit Function");
    // A Static Function keeps its local variables between calls, so the cursor result of the
    // previous key must be overwritten here.
    Line(ctx, "   Wk_Cursor = Cn_CuCurrent");
    // This branch never runs; it lets every key start with ElseIf and keeps the function valid
    // when no key has a branch.
    Line(ctx, "   If False Then");

    // The developer's own key routines, unshifted keys only.
    for (int k = 1; k <= 12; ++k) {
        std::string routine;
        const std::string params =
            analysis::RtnParamGet(ctx.a.catalogue, routine, "F" + std::to_string(k) + "Down;GetEvent:");
        if (params == routines::kNoRoutine) continue;
        // When a key has both a routine and an assigned command, the command wins: the clash is
        // reported and the routine gets no branch.
        if (assigned(slots[static_cast<std::size_t>(k)])) {
            analysis::MsgBoxLog(ctx.messages,
                                "高級イベントルーチン F" + std::to_string(k) + "Down_GetEvent と総括表の F" +
                                    std::to_string(k) + " の定義が重複しています。",
                                48);
            continue;
        }
        Line(ctx, "   ElseIf Pm_KeyCode = vbKeyF" + key_no(k) + " And Pm_Shift = 0 Then");
        Line(ctx, "      If Not " + n.PP + ".Operable Then Exit Function");
        routines::RoutineCallLine(ctx, "      Wk_Var = ", routine, params, "", 0);
    }

    // The keys the summary table assigns a command to.
    bool paste_declared = false;
    // Slots are numbered from 1 to 24, so G_FuncKey needs at least 25 elements; element 0 is not
    // read here.
    for (int k = 1; k <= 24; ++k) {
        const std::string& event = slots[static_cast<std::size_t>(k)];
        if (!assigned(event)) continue;
        // Integer division gives 0 for slots 1 to 12 and 1 for 13 to 24, the value Pm_Shift has
        // with Shift alone held.
        const std::string shift = std::to_string((k - 1) / 12);
        Line(ctx, "   ElseIf Pm_KeyCode = vbKeyF" + key_no(k) + " And Pm_Shift = " + shift + " Then");
        // When this returns true the branch is already complete, and a KeyBranch would print a
        // second body into it.
        if (PrintButtonForward(ctx, event, 6, "Function")) continue;
        const std::string key = (k > 12 ? "SF" : "F") + std::to_string((k - 1) % 12 + 1);
        KeyBranch(ctx, key, event, paste_declared).write();
    }

    Line(ctx, "   End If");
    routines::EndRoutine(ctx, "Static Function");
}

}  // namespace korvale::generate::form
