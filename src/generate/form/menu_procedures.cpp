// The Click procedures of the menu entries (MN_): the standard commands, the
// pull-down menus that switch their entries on and off, and the developer's
// own entries, each gated by the developer's GetEvent routine.
#include <functional>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "generate/form/code_emitters.h"
#include "generate/form/command_blocks.h"
#include "generate/form/edit_menu_procedure.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using routines::Ind;
using routines::Line;
using routines::Names;

// The entry's name as the control table holds it (the driver passes it in
// upper case).
std::string stored_name(const GenContext& ctx, const std::string& name) {
    // Both sides are compared in upper case and without trailing spaces, and the first match wins.
    // A name not in the table comes back as it was passed, so there is still a name to print.
    const std::string up = vb::UCase(name);
    for (const analysis::CtrlRec& r : ctx.g.controls.G_Obj)
        if (vb::UCase(vb::RTrim(r.ObjName)) == up) return vb::RTrim(r.ObjName);
    return name;
}

enum class Tail { None, I, S, N, C, X };

// How one standard command's procedure is made.
struct Command {
    const char* word;   // as the header spells it
    bool forward;       // the menu entry presses CM_<word> when the form has it
    bool row;           // a detail-row command: needs body items
    bool dim;           // Dim Wk_Cursor
    // The two differ only for InsertDe, which opens its gate at 9 and closes it at 3. Visual Basic
    // ignores leading spaces, so this shapes the look of the text, not its meaning.
    int gate = 3;       // indentation of the gate, and of its End If
    int close = 3;
    Tail tail = Tail::None;
    bool paste_dims = false;  // the work variables of the paste
};

// Writes the Click procedure of one entry. write picks the command by the upper-cased name and
// hands its parts to command, which prints them in a fixed order; names it does not know go to
// generic.
class MenuProc {
public:
    MenuProc(GenContext& ctx, const std::string& name, vb::Integer index)
        : ctx_(ctx), n_(ctx), name_(stored_name(ctx, name)), word_(vb::Mid(name_, 4)),
          idx_(index >= 0 ? "Index As Integer" : "") {}

    void write();

private:
    GenContext& ctx_;
    const Names n_;
    const std::string name_;  // as stored
    // Built from name_, so it must stay declared after it. Mid counts from 1, so 4 skips the
    // prefix: MN_AppendC gives AppendC.
    const std::string word_;  // the command word, case kept
    // Empty for a negative index; otherwise the parameter that Visual Basic requires in the events
    // of a control array.
    const std::string idx_;   // <IdxPrm>

    void line(const std::string& text) { Line(ctx_, text); }
    std::string pp() const { return n_.PP; }
    std::string fb() const { return n_.FormBase; }
    bool pqm() const { return ctx_.shell.G_Spec == "pqm"; }

    void header(const std::string& word) { line("Private Sub MN_" + word + "_Click(" + idx_ + ") 'Generated."); }
    void operable_guard() { line("   If Not " + pp() + ".Operable Then Exit Sub"); }
    // A one-line If, so the beep, the cursor call and Exit Sub all depend on Cn_Mode3. The
    // commands print it ahead of the gate, so GetEvent is not asked in that mode.
    void display_mode_guard() {
        line("   If " + pp() + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n_.CallNoArgs2 + ": Exit Sub");
    }
    // The recalculation of the items derived from the entry; whether the entry
    // starts a derivation.
    bool recalc() { return routines::GenRecalcCall(ctx_, name_, idx_); }
    void end_sub() {
        line("End Sub");
        line("");
    }

    void command(const Command& c, const std::function<void()>& before, const std::function<void()>& body);
    void mode_body(const std::string& condition, const std::string& call, bool call_first);
    void pull_down(const std::string& word);
    void navigation_block();
    void slist_block();
    void paste_body();
    void generic();
};

// The order is header, declarations, Operable guard, before, gate, body, End If, recalculation,
// tail. Only body lies inside the gate; before, the recalculation and the tail run also when
// GetEvent refuses. before and body may be null.
void MenuProc::command(const Command& c, const std::function<void()>& before, const std::function<void()>& body) {
    if (c.row && !HasBody(ctx_) && !HasEBody(ctx_)) {
        routines::NoBodyWarn(ctx_, std::string("MN_") + c.word);
        return;
    }
    header(c.word);
    // When the form has the button, the line that presses it is the whole procedure: guards, gate,
    // recalculation and tail are not printed.
    if (c.forward && PrintButtonForward(ctx_, word_, 3, "Sub")) {
        end_sub();
        return;
    }
    if (c.dim) line("Dim Wk_Cursor As Integer");
    if (c.paste_dims) {
        line("Dim MaxLB As Integer, Wk_LnSt As Integer, Tx As Integer, Px As Integer");
        line("Dim Wk_Txt$, Wk_Str$, Wk_Moji$");
    }
    operable_guard();
    if (before) before();
    const bool gate = routines::GenGetEvent(ctx_, name_, c.gate);
    if (body) body();
    // gate tells whether GenGetEvent opened an If; an End If without one would not compile in the
    // generated form.
    if (gate) line(Ind(c.close) + "End If");
    recalc();
    const std::string init = "QN_CursorInit" + n_.CallNoArgs2;
    switch (c.tail) {
        case Tail::None: break;
        case Tail::I: line("   If Wk_Cursor = Cn_CuInit Then Call " + init); break;
        case Tail::S: line("   If Wk_Cursor >= Cn_CuInit Then Call " + init); break;
        case Tail::N: line("   Call " + init); break;
        case Tail::C: line("   Call QN_CursorCurrent" + n_.CallNoArgs2); break;
        case Tail::X:
            // Takes back what exec_start set. Because the tail lies outside the gate, this happens
            // also when GetEvent refused; otherwise Executing would stay True and the next click
            // would leave at once.
            line("   " + pp() + ".ExplicitExec = False");
            line("   If Wk_Cursor = Cn_CuInit Then " + pp() + ".SuppressGotLostFocus = 1");
            line("   If Wk_Cursor <> Cn_CuCurrent Then Call QN_CursorSub" + n_.CallArgs2 + "Wk_Cursor)");
            line("   " + pp() + ".Executing = False");
            break;
    }
    end_sub();
}

// The command where the mode allows it, else a beep (and the cursor stays).
void MenuProc::mode_body(const std::string& condition, const std::string& call, bool call_first) {
    // The sense of condition turns with call_first: with true it names the modes that run the
    // command, with false those that refuse it. First passes >= Cn_Mode3 and true, so it runs from
    // Cn_Mode3 up. DeleteCm passes < Cn_Mode4 and false, so it beeps below Cn_Mode4 and calls
    // QN_DeleteCm otherwise.
    line("   If " + pp() + ".Mode " + condition + " Then");
    if (call_first) {
        line("      " + call);
        line("   Else");
        line("      Beep");
        line("      Wk_Cursor = Cn_CuCurrent");
    } else {
        line("      Beep");
        line("      Wk_Cursor = Cn_CuCurrent");
        line("   Else");
        line("      " + call);
    }
    line("   End If");
}

// The test is the one write gives these four commands, so the entries are switched on in the modes
// where their clicks are accepted.
void MenuProc::navigation_block() {
    line("   If " + pp() + ".Mode >= Cn_Mode3 Then");
    for (const char* e : {"MN_First", "MN_NextCm", "MN_Prev", "MN_Last"}) PrintEntryLine(ctx_, 6, e, "True");
    line("   Else");
    for (const char* e : {"MN_First", "MN_NextCm", "MN_Prev", "MN_Last"}) PrintEntryLine(ctx_, 6, e, "False");
    line("   End If");
}

// The selection-list entry is on where the current item has a selection list
// and takes input.
void MenuProc::slist_block() {
    if (!analysis::ObjExist(ctx_.g.controls, "MN_Slist")) return;
    // The entry starts switched off and only the branch of the current item can turn it on. The
    // dummy If False lets every item be added as an ElseIf, whichever comes first, and stays valid
    // when no item has a list.
    line("   MN_Slist = False");
    line("   If False Then");
    const analysis::ItemTable& t = ctx_.a.items;
    const int hN = t.G_HdN, bN = t.G_BdN, eN = t.G_EdN;
    const std::string tx = pp() + ".Tx";
    for (int i = 0; i < t.G_ItemN(); ++i) {
        const std::string& entry = t.G_Item[static_cast<std::size_t>(i)];
        // The flag number counts from 1, hence the - 1. The length is tested first, so an entry
        // too short to hold the flag counts as having no list.
        if (entry.size() <= analysis::kItemFlagsOffset + analysis::kFlagSList - 1 ||
            entry[analysis::kItemFlagsOffset + analysis::kFlagSList - 1] != '1')
            continue;
        const std::string prefix = vb::UCase(vb::Left(analysis::ItemEntryName(entry), 3));
        if (prefix == "HD_") {
            line("   ElseIf " + tx + " = " + std::to_string(i) + " Then");
        } else if (prefix == "BD_") {
            // Body items repeat in every row, BdC positions to a row, so the remainder gives the
            // column. With 3 head items, BdTx 3 and BdC 4, table index 5 is column 2, and Tx 9
            // matches it in the second row: (9 - 3) Mod 4 = 2. The range test keeps out positions
            // of other parts with the same remainder.
            line("   ElseIf (" + tx + " - " + n_.BdTx + ") Mod " + n_.BdC + " = " + std::to_string(i - hN) + " And " +
                 tx + " >= " + n_.BdTx + " And " + tx + " < " + n_.EdTx + " Then");
        } else if (prefix == "ED_") {
            line("   ElseIf (" + tx + " - " + n_.EdTx + ") Mod " + n_.EdC + " = " + std::to_string(i - hN - bN) +
                 " And " + tx + " >= " + n_.EdTx + " And " + tx + " < " + n_.TlTx + " Then");
        } else if (prefix == "TL_") {
            // Tail items do not repeat, so their index is only shifted to start at G_TlTx. With 3
            // head, 4 body and no ED_ items and G_TlTx 23, index 8 gives 8 - 3 - 4 - 0 + 23 = 24.
            line("   ElseIf " + tx + " = " + std::to_string(i - hN - bN - eN + ctx_.a.counts.G_TlTx) + " Then");
        } else {
            // No ElseIf was printed for this item, so the line below must be skipped too, or it
            // would land in the branch of the item before.
            continue;
        }
        const std::string cp = n_.CP + "(" + pp() + ".Px)";
        line("      If QN_GetInOutMode(" + cp + ".InOutMode, " + pp() + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
             cp + ".BlockNo, " + pp() + ".ActiveBlockNo) Then MN_Slist = True");
    }
    line("   End If");
}

// MN_DataMn, MN_Oprt, MN_Ctrl: their list's entries switched on and off.
void MenuProc::pull_down(const std::string& word) {
    const auto commands = [&] {
        PrintEntrySwitch(ctx_, "MN_DeleteCm", ".Mode = Cn_Mode4");
        PrintEntrySwitch(ctx_, "MN_AppendC", ".Mode <> Cn_Mode1");
        PrintEntrySwitch(ctx_, "MN_SelectCm", ".Mode <> Cn_Mode2");
        PrintEntrySwitch(ctx_, "MN_Indicate", ".Mode = Cn_Mode2 Or " + pp() + ".Mode = Cn_Mode4");
        PrintEntrySwitch(ctx_, "MN_UpdateC", ".Mode = Cn_Mode2 Or " + pp() + ".Mode = Cn_Mode3");
        PrintEntrySwitch(ctx_, "MN_SearchCm", ".Mode = Cn_Mode2");
    };
    const Command c{word.c_str(), false, false, false};
    if (word == "Ctrl") {
        // Passed as before, so the entry is switched ahead of the gate, whatever GetEvent answers.
        command(
            c, [&] { if (pqm()) PrintEntrySwitch(ctx_, "MN_DeleteCm", ".Mode = Cn_Mode4"); }, nullptr);
    } else if (word == "DataMn") {
        command(c, nullptr, [&] { if (!pqm()) navigation_block(); });
    } else {
        // In pqm the navigation entries are switched here instead of in DataMn, and the command
        // switches are left out.
        command(c, nullptr, [&] {
            slist_block();
            if (pqm()) {
                navigation_block();
            } else {
                commands();
            }
        });
    }
}

// Pastes the clipboard into the active text box, keeping the characters the
// item accepts, to the item's display width.
void MenuProc::paste_body() {
    PrintPasteHead(ctx_, 3);
    line("         Px = QN_Px(" + pp() + ", Tx)");
    line("         Wk_Str$ = Wk_Txt$");
    line("         Wk_Txt$ = \"\"");
    // Moves one character at a time from Wk_Str$ to Wk_Txt$ until the first is empty. A single
    // refused character beeps and leaves the procedure, so the fitting below is not reached with
    // part of a text.
    line("         Do While Wk_Str$ <> \"\"");
    line("            Wk_Moji$ = Left$(Wk_Str$, 1)");
    line("            If Not QN_KeyInOkChar(" + pp() + ", Wk_Moji$, " + n_.CP +
         "(Px).KeyInOkClass) Then Beep: Exit Sub");
    line("            Wk_Txt$ = Wk_Txt$ & Wk_Moji$");
    line("            Wk_Str$ = Mid$(Wk_Str$, 2)");
    line("         Loop");
    PrintPasteFit(ctx_, 9, 12);
    line("      End If");
    line("   End If");
}

// An entry of the developer's own: its GetEvent routine and derived items.
void MenuProc::generic() {
    line("Private Sub " + name_ + "_Click(" + idx_ + ") 'Generated.");
    operable_guard();
    const bool gate = routines::GenGetEvent(ctx_, name_, 3);
    // There is no standard work to put inside the gate, so it closes at once; the effect of the
    // entry lies in the GetEvent routine itself and in the derived items.
    if (gate) line("   End If");
    const bool derived = recalc();
    // With neither, the procedure would only test Operable. It is still written, and the message
    // names the entry that needs a routine.
    if (!gate && !derived)
        analysis::MsgBoxLogToldOnce(ctx_.messages, "メニュー " + name_ + " に対応する高級イベントルーチンが必要です。", 48);
    end_sub();
}

void MenuProc::write() {
    const std::string up = vb::UCase(name_);
    auto refuse = [&](const std::string& text, vb::Integer style) { analysis::MsgBoxLog(ctx_.messages, text, style); };
    auto call = [&](const std::string& text) { return [this, text] { line(text); }; };
    // Serves the detail-row commands that share the display-mode guard and PrintRowBlock. op is
    // handed on as the comparison, and calls are the same for both values of the bool argument.
    // ClearDe and UnDoDe need body items too but print blocks of their own, so they go to command
    // directly.
    const auto row = [&](const char* word, const std::string& op, const std::vector<std::string>& calls, int gate,
                         int close, Tail tail) {
        command({word, true, true, false, gate, close, tail}, [&] { display_mode_guard(); },
                [&] { PrintRowBlock(ctx_, 3, op, [&](bool) { return calls; }); });
    };
    const std::string set_sel = "Call QN_SetSel(" + pp() + ", " + n_.CP + "(" + pp() + ".Px), " + n_.CtlExpr + "+ " +
                                pp() + ".Tx))";
    // Runs after the Operable guard and ahead of the gate, so a click during an execution leaves
    // before anything else happens. A command that uses it must also take Tail::X, which clears
    // Executing and ExplicitExec.
    const auto exec_start = [&] {
        line("   If " + pp() + ".Executing Then Exit Sub");
        line("   " + pp() + ".Executing = True");
        line("   " + pp() + ".ExplicitExec = True");
    };

    if (up == "MN_APPEND") {
        refuse("MN_Append の名前を変更してください。MN_AppendC の誤りでしょうか？", 32);
    } else if (up == "MN_APPENDC") {
        command({"AppendC", true, false, true, 3, 3, Tail::I}, nullptr, [&] {
            const std::string c = "Wk_Cursor = QN_AppendC_" + fb() + "(" + pp() + ".Mode)";
            // pqm calls QN_AppendC in whatever mode; elsewhere Cn_Mode1 is refused, the mode in
            // which pull_down switches the entry off.
            if (pqm()) {
                line("   " + c);
            } else {
                mode_body("= Cn_Mode1", c, false);
            }
        });
    } else if (up == "MN_CANCEL") {
        command({"Cancel", true, false, true, 3, 3, Tail::I}, [&] { display_mode_guard(); },
                call("   Wk_Cursor = QN_Cancel_" + fb() + "()"));
    } else if (up == "MN_CLEARDE") {
        command({"ClearDe", true, true, false, 3, 3, Tail::C}, [&] { display_mode_guard(); },
                [&] { PrintClearDeBlock(ctx_, 3); });
    } else if (up == "MN_CLEARITM") {
        command({"ClearItm", true, false, false, 3, 3, Tail::C}, nullptr,
                call("   Call QN_ClearItm_" + fb() + "(False)"));
    } else if (up == "MN_COPY") {
        command({"Copy", false, false, false}, nullptr, [&] { PrintCopyBlock(ctx_, 3); });
    } else if (up == "MN_COPYDE") {
        row("CopyDe", "<=", {"Call QN_CopyDe_" + fb(), "Call QN_CursorCurrent" + n_.CallNoArgs2}, 9, 9, Tail::None);
    } else if (up == "MN_COPYITEM") {
        row("CopyItem", "<=", {"Call QN_CopyItem_" + fb(), set_sel}, 9, 9, Tail::None);
    } else if (up == "MN_CTRL") {
        pull_down("Ctrl");
    } else if (up == "MN_CUT") {
        command({"Cut", false, false, false}, nullptr, [&] { PrintCutBlock(ctx_, 3); });
    } else if (up == "MN_DATA") {
        refuse("メニュー項目 MN_Data を MN_DataMn という名前に変更してください。", 48);
    } else if (up == "MN_DATAMN") {
        pull_down("DataMn");
    } else if (up == "MN_DELETE") {
        refuse("メニュー項目 MN_Delete を MN_DeleteCm という名前に変更してください。", 48);
    } else if (up == "MN_DELETECM") {
        command({"DeleteCm", true, false, true, 3, 3, Tail::I}, nullptr,
                [&] { mode_body("< Cn_Mode4", "Wk_Cursor = QN_DeleteCm_" + fb() + "()", false); });
    } else if (up == "MN_DELETEDE") {
        row("DeleteDe", "<", {"Call QN_DeleteDe_" + fb()}, 3, 3, Tail::None);
    } else if (up == "MN_DELETEDR") {
        row("DeleteDR", "<", {"Call QN_DeleteDR_" + fb()}, 9, 9, Tail::None);
    } else if (up == "MN_EDIT") {
        refuse("メニュー項目 MN_Edit を MN_EditMn という名前に変更してください。", 48);
    } else if (up == "MN_EDITMN") {
        GenEditMn(ctx_, name_, idx_);
    } else if (up == "MN_END") {
        refuse("メニュー項目 MN_End を MN_EndCm という名前に変更してください。", 48);
    } else if (up == "MN_ENDCM") {
        command({"EndCm", true, false, false}, nullptr, [&] {
            line("   " + pp() + ".CloseCode = 1");
            // For a user document the message comes while generating; the procedure is still
            // written, but without a call that ends the form.
            if (ctx_.a.form.G_UserDoc) {
                refuse("ﾕｰｻﾞ ﾄﾞｷｭﾒﾝﾄ では MN_EndCm で終了できません。", 64);
            } else {
                line("   Call QN_EndCm_" + fb());
            }
        });
    } else if (up == "MN_EXECUTE") {
        command({"Execute", true, false, true, 3, 3, Tail::X}, exec_start,
                call("   Wk_Cursor = QN_Execute_" + fb() + "()"));
    } else if (up == "MN_EXIT") {
        command({"Exit", true, false, false, 3, 3, Tail::C}, nullptr, call("   " + n_.FormRef + ".Hide"));
    } else if (up == "MN_FIRST" || up == "MN_LAST") {
        const std::string w = up == "MN_FIRST" ? "First" : "Last";
        command({up == "MN_FIRST" ? "First" : "Last", true, false, true, 3, 3, Tail::I}, nullptr,
                [&] { mode_body(">= Cn_Mode3", "Wk_Cursor = QN_" + w + "_" + fb() + "(True)", true); });
    } else if (up == "MN_HARDCOPY") {
        command({"Hardcopy", true, false, true}, nullptr, call("   Wk_Cursor = QN_Hardcopy_" + fb() + "()"));
    } else if (up == "MN_HELP") {
        command({"Help", true, false, false}, nullptr, call("   Call QN_Help_" + fb()));
    } else if (up == "MN_INDICATE") {
        command({"Indicate", true, false, true, 3, 3, Tail::I}, nullptr, [&] {
            mode_body("< Cn_Mode4", "Wk_Cursor = QN_Indicate_" + fb() + "(" + pp() + ".Mode, False)", false);
        });
    } else if (up == "MN_INSERTDE") {
        row("InsertDe", "<", {"Call QN_InsertDe_" + fb()}, 9, 3, Tail::C);
    } else if (up == "MN_MASTER") {
        command({"Master", true, false, false}, nullptr, call("   Call QN_Master_" + fb()));
    } else if (up == "MN_NEXT") {
        refuse("メニュー項目 MN_Next を MN_NextCm という名前に変更してください。", 48);
    } else if (up == "MN_NEXTCM" || up == "MN_PREV") {
        const std::string w = up == "MN_NEXTCM" ? "NextCm" : "Prev";
        // The answer goes to Wk_Int and is not looked at: Tail::N calls QN_CursorInit in any case,
        // also after the beep.
        command({up == "MN_NEXTCM" ? "NextCm" : "Prev", true, false, false, 3, 3, Tail::N}, nullptr, [&] {
            line("   If " + pp() + ".Mode >= Cn_Mode3 Then");
            line("      Wk_Int = QN_" + w + "_" + fb() + "(True)");
            line("   Else");
            line("      Beep");
            line("   End If");
        });
    } else if (up == "MN_NEXTITEM" || up == "MN_PREVITEM") {
        const bool next = up == "MN_NEXTITEM";
        // The one-line If covers both statements: outside Cn_Mode3 the direction is set and then
        // the cursor moved; in Cn_Mode3 neither happens, and there is no beep.
        command({next ? "NextItem" : "PrevItem", true, false, false}, nullptr,
                call("   If " + pp() + ".Mode <> Cn_Mode3 Then " + pp() + ".CursorDirection = Cn_Direction" +
                     (next ? "1" : "2") + ": Wk_Bool = QN_Cursor" + (next ? "Next" : "Prev") + n_.CallArgs2 + pp() +
                     ".Tx)"));
    } else if (up == "MN_OPRT") {
        pull_down("Oprt");
    } else if (up == "MN_PASTE") {
        command({"Paste", false, false, false, 3, 3, Tail::None, true}, nullptr, [&] { paste_body(); });
    } else if (up == "MN_RELINF") {
        command({"RelInf", true, false, false}, nullptr, call("   Call QN_RelInf_" + fb()));
    } else if (up == "MN_SEARCHCM") {
        // Calls the same QN_Execute as MN_Execute, between the same start and tail, but only in
        // Cn_Mode2.
        command({"SearchCm", true, false, true, 3, 3, Tail::X}, exec_start, [&] {
            line("   If " + pp() + ".Mode = Cn_Mode2 Then");
            line("       Wk_Cursor = QN_Execute_" + fb() + "()");
            line("   Else");
            line("      Beep");
            line("   End If");
        });
    } else if (up == "MN_SELECT") {
        refuse("メニュー項目 MN_Select を MN_SelectCm という名前に変更してください。", 48);
    } else if (up == "MN_SELECTCM") {
        command({"SelectCm", true, false, true, 3, 3, Tail::S}, nullptr,
                [&] { mode_body("= Cn_Mode2", "Wk_Cursor = QN_SelectCm_" + fb() + "(" + pp() + ".Mode)", false); });
    } else if (up == "MN_SLIST") {
        // SlistSw is set ahead of the gate, so it is already True when GetEvent is asked.
        command({"Slist", true, false, false}, call("   " + pp() + ".SlistSw = True"),
                call("   Call QN_Slist_" + fb()));
    } else if (up == "MN_UNDODE") {
        command({"UnDoDe", true, true, false, 3, 3, Tail::C}, nullptr, [&] { PrintUnDoDeBlock(ctx_, 3); });
    } else if (up == "MN_UNDOITEM") {
        command({"UnDoItem", true, false, false}, nullptr, call("   Call QN_UnDoItem_" + fb()));
    } else if (up == "MN_UPDATE") {
        refuse("MN_Update の名前を変更してください。MN_UpdateC の誤りでしょうか？", 32);
    } else if (up == "MN_UPDATEC") {
        command({"UpdateC", true, false, true, 3, 3, Tail::I}, nullptr, [&] {
            mode_body("<> Cn_Mode3", "Wk_Cursor = QN_UpdateC_" + fb() + "(" + pp() + ".Mode, False)", false);
        });
    } else {
        generic();
    }
}

}  // namespace

void GenMN(GenContext& ctx, const std::string& name, vb::Integer index) { MenuProc(ctx, name, index).write(); }

}  // namespace korvale::generate::form
