// The Click procedure of a command button: for a standard command word the
// command routine of the screen's library inside the frame of state flags and
// cursor handling; for any other name the developer's GetEvent routine.  A few
// names are reserved and get a warning instead.  The button's focus, key and
// mouse procedures follow.
#include <string_view>
#include <utility>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "generate/form/button_procedures.h"
#include "generate/form/code_emitters.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// Body of a standard Click procedure.
enum class Body {
    Mode,        // refused with a beep in the modes of the test
    Line,        // one statement
    Rows,        // on the current detail row only
    ClearRows,   // on the current detail row when it is not empty
    UnDoRows,    // on a detail row
    Navigate,    // from display mode on, with a cursor directive
    NavigateInt, // from display mode on, the result to Wk_Int
    // This body and the next are written out in full by body(), so their table rows leave text
    // empty.
    SearchCm,
    EndCm,
};

// How a standard Click procedure ends: C1 to C7.
enum class Close { CursorSub = 1, Current, Init, Cancel, Execute, Slist, None };

// One row of the table below. Standard writes the whole Click procedure from it, apart from a few
// lines that it chooses by the word itself.
struct Command {
    std::string_view word;
    // Declares Wk_Cursor. It has to be true for the endings CursorSub, Cancel and Execute, which
    // pass the variable on.
    bool dim;
    // Refuses the click in Cn_Mode3 with a beep before anything else of the command runs.
    bool guard;
    Body body;
    // A Line statement and a Rows action carry their own indentation; the call of a Mode entry
    // gets its blanks from body().
    std::string_view text;  // the test, the call, or the action (see Body)
    Close close;
};

// The standard command words.  Mode: text is the test and call (separated by
// '|'); Line: the statement; Rows: the comparison and the action ('|').
constexpr Command kCommands[] = {
    {"AppendC", true, false, Body::Mode, "Mode = Cn_Mode1|Wk_Cursor = QN_AppendC<Sfx>(<PP>.Mode)", Close::CursorSub},
    {"Cancel", true, true, Body::Line, "   Wk_Cursor = QN_Cancel<Sfx>()", Close::Cancel},
    {"ClearDe", false, true, Body::ClearRows, "", Close::Current},
    {"ClearItm", false, false, Body::Line, "   Call QN_ClearItm<Sfx>(False)", Close::Current},
    {"CopyDe", false, true, Body::Rows, "<=|         Call QN_CopyDe<Sfx>", Close::Current},
    {"CopyItem", false, true, Body::Rows, "<=|         Call QN_CopyItem<Sfx>", Close::Current},
    {"DeleteCm", true, false, Body::Mode, "Mode < Cn_Mode4|Wk_Cursor = QN_DeleteCm<Sfx>()", Close::CursorSub},
    {"DeleteDe", false, true, Body::Rows, "<|         Call QN_DeleteDe<Sfx>", Close::Current},
    {"DeleteDR", false, true, Body::Rows, "<|         Call QN_DeleteDR<Sfx>", Close::None},
    {"EndCm", false, false, Body::EndCm, "", Close::Current},
    {"Execute", true, false, Body::Line, "   Wk_Cursor = QN_Execute<Sfx>()", Close::Execute},
    {"Exit", false, false, Body::Line, "   <FormRef>.Hide", Close::Current},
    {"First", true, false, Body::Navigate, "QN_First", Close::CursorSub},
    {"Hardcopy", true, false, Body::Line, "   Wk_Cursor = QN_Hardcopy<Sfx>()", Close::CursorSub},
    {"Help", false, false, Body::Line, "   Call QN_Help<Sfx>", Close::Current},
    {"Indicate", true, false, Body::Mode, "Mode < Cn_Mode4|Wk_Cursor = QN_Indicate<Sfx>(<PP>.Mode, False)",
     Close::CursorSub},
    {"InsertDe", false, true, Body::Rows, "<|         Call QN_InsertDe<Sfx>", Close::Current},
    {"Last", true, false, Body::Navigate, "QN_Last", Close::CursorSub},
    {"Master", false, false, Body::Line, "   Call QN_Master<Sfx>", Close::Current},
    {"NextCm", false, false, Body::NavigateInt, "QN_NextCm", Close::Init},
    {"Prev", false, false, Body::NavigateInt, "QN_Prev", Close::Init},
    {"RelInf", false, false, Body::Line, "   Call QN_RelInf<Sfx>", Close::Current},
    {"SearchCm", true, false, Body::SearchCm, "", Close::Execute},
    {"SelectCm", true, false, Body::Mode, "Mode = Cn_Mode2|Wk_Cursor = QN_SelectCm<Sfx>(<PP>.Mode)",
     Close::CursorSub},
    {"Slist", false, false, Body::Line, "   Call QN_Slist<Sfx>", Close::Slist},
    {"UnDoDe", false, false, Body::UnDoRows, "", Close::Current},
    {"UpdateC", true, false, Body::Mode, "Mode <> Cn_Mode3|Wk_Cursor = QN_UpdateC<Sfx>(<PP>.Mode, False)",
     Close::CursorSub},
};

// These are the words whose body is Rows, ClearRows or UnDoRows. GenCM uses the list to warn
// instead of writing a Click procedure on a form without detail rows, so a new row command belongs
// both here and in the table.
bool detail_row_command(std::string_view word) {
    return word == "ClearDe" || word == "CopyDe" || word == "CopyItem" || word == "DeleteDe" || word == "DeleteDR" ||
           word == "InsertDe" || word == "UnDoDe";
}

// Reserved names, by upper-case name: the name as the message writes it and
// whether the message is the plain "cannot be used".
struct Reserved {
    std::string_view upper;
    std::string_view message;
    // 0 marks an entry whose message is just the name, to which GenCM adds the "cannot be used"
    // sentence. Any other value goes to the message log together with the complete text.
    vb::Integer style;
};

// GenCM compares these with the whole control name, so CM_APPEND is caught while CM_APPENDC passes
// on to the command table.
constexpr Reserved kReserved[] = {
    {"CM_APPEND", "CM_Append の名前を変更してください。CM_AppendC の誤りでしょうか？", 32},
    {"CM_UPDATE", "CM_Update の名前を変更してください。CM_UpdateC の誤りでしょうか？", 48},
    {"CM_DELETE", "コマンド CM_Delete を CM_DeleteCm という名前に変更してください。", 48},
    {"CM_END", "コマンド CM_End を CM_EndCm という名前に変更してください。", 48},
    {"CM_NEXT", "コマンド CM_Next を CM_NextCm という名前に変更してください。", 48},
    {"CM_SELECT", "コマンド CM_Select を CM_SelectCm という名前に変更してください。", 48},
    {"CM_COPY", "CM_Copy", 0},         {"CM_CTRL", "CM_Ctrl", 0},         {"CM_CUT", "CM_Cut", 0},
    {"CM_DATA", "CM_Data", 0},         {"CM_DATAMN", "CM_DataMn", 0},     {"CM_EDIT", "CM_Edit", 0},
    {"CM_EDITMN", "CM_EditMn", 0},     {"CM_NEXTITEM", "CM_NextItem", 0}, {"CM_OPRT", "CM_Oprt", 0},
    {"CM_PASTE", "CM_Paste", 0},       {"CM_PREVITEM", "CM_PrevItem", 0}, {"CM_UNDOITEM", "CM_UnDoItem", 0},
};

// Writes the Click procedure of one button, by Standard for a command word or by Generic for any
// other name. It keeps references to the name, class and parameters it is given, so these have to
// outlive it; in GenCM all of them are locals of the same call.
class CommandWriter {
public:
    CommandWriter(GenContext& ctx, const std::string& ctl, const std::string& cls, const ButtonParams& params)
        : ctx_(ctx), n_(ctx), out_(ctx.out()), PP(n_.PP), ctl_(ctl), cls_(cls), params_(params) {}

    // The order of the generated code matters: the refusals come first, then the flags, the
    // developer's gate, the command, the recalculation and last the ending that resets the flags.
    // An exit placed after a flag is raised would skip its reset.
    void Standard(const Command& c) {
        const std::string word(c.word);
        p("Private Sub CM_" + word + "_Click(" + params_.click + ") 'Generated.");
        if (c.dim) p("Dim Wk_Cursor As Integer");
        enabled_guard();
        // Set before the Operable test, so a click refused there still counts as a click for the
        // KeyUp procedure. CM_ClearItm does not set it, and after that command KeyUp can still
        // return the cursor.
        if (word != "ClearItm") p("   " + PP + ".ButtonClick = True");
        p("   If Not " + PP + ".Operable Then Exit Sub");
        if (c.guard)
            p("   If " + PP + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n_.CallNoArgs2 + ": Exit Sub");
        if (word == "Execute" || word == "SearchCm") {
            // Keeps a second click from starting the command again while the first is running. The
            // flags raised here are lowered by Close::Execute, so both words need that ending in
            // the table.
            p("   If " + PP + ".Executing Then Exit Sub");
            p("   " + PP + ".Executing = True");
            p("   " + PP + ".ExplicitExec = True");
        }
        // The Current ending of this command lowers the flag again.
        if (word == "EndCm") p("   " + PP + ".NeglectLostFocusCheck = True");
        // A true result means that an If has been opened around the command, and the End If after
        // the body has to match it. The recalculation and the ending stand outside that If and run
        // whichever way the gate goes.
        const bool gate = routines::GenGetEvent(ctx_, ctl_, 3);
        body(c);
        if (gate) p("   End If");
        recalc();
        close(c.close);
        end();
    }

    // A CM_ name that is no command word: the developer's GetEvent routine.
    void Generic() {
        p("Private Sub " + ctl_ + "_Click(" + params_.click + ") 'Generated.");
        enabled_guard();
        p("   " + PP + ".ButtonClick = True");
        p("   If Not " + PP + ".Operable Then Exit Sub");
        p("   " + PP + ".NeglectLostFocusCheck = True");
        // Here the If stays empty: there is no standard command to hold back, and the routine is
        // called for what it does itself.
        const bool gate = routines::GenGetEvent(ctx_, ctl_, 3);
        if (gate) p("   End If");
        const bool recalc_written = recalc();
        p("   " + PP + ".NeglectLostFocusCheck = False");
        p("   Call QN_CursorCurrent" + n_.CallNoArgs2);
        end();
        // Without a GetEvent routine and without a derivation the click would have no effect,
        // which is worth a message to the developer.
        const bool routine_needed = !gate && !recalc_written;
        const std::string needed = "コマンド " + ctl_ + " に対応する高級イベントルーチンが必要です。";
        // For an option class the message waits, because a double-click routine found further down
        // also makes the button useful.
        if (!analysis::IsOptionCtrl(cls_)) {
            if (routine_needed) analysis::MsgBoxLogToldOnce(ctx_.messages, needed, 48);
            return;
        }
        p("Private Sub " + ctl_ + "_DblClick(" + params_.click + ") 'Generated.");
        enabled_guard();
        p("   If Not " + PP + ".Operable Then Exit Sub");
        std::string routine;
        // Mid drops the CM_ prefix, so for CM_TAX the double-click routine is looked up under TAX.
        // The call fills in routine and returns its argument list, or kNoRoutine when there is
        // none.
        const std::string list = routines::ItemRoutine(ctx_, vb::Mid(ctl_, 4), "GetDblC", routine);
        if (list != routines::kNoRoutine) {
            // The call is the condition of an If with nothing inside, as for the Click routine
            // above.
            routines::RoutineCallLine(ctx_, "   If ", routine, list, ctl_, routines::kArgCommandIndex, " Then");
            p("   End If");
        } else if (routine_needed) {
            analysis::MsgBoxLogToldOnce(ctx_.messages, needed, 48);
        }
        p("   Call QN_CursorCurrent" + n_.CallNoArgs2);
        end();
    }

private:
    void p(const std::string& line) { out_.print(line); }
    void end() {
        p("End Sub");
        p("");
    }
    // The guard is written for VARNOK only; otherwise the procedure starts with its flags.
    void enabled_guard() {
        if (ctx_.a.settings.G_SpecVarnok) p("   If Not " + ctx_.a.form.G_FormObjKind + ".Enabled Then Exit Sub");
    }
    // The recalculation of the items derived from the button; whether the
    // button starts a derivation.
    bool recalc() { return routines::GenRecalcCall(ctx_, ctl_, params_.click); }

    // The table's text with its placeholders filled in.
    std::string fill(std::string_view text) const {
        // With a suffix of _ORD, for example, "QN_Cancel<Sfx>()" becomes "QN_Cancel_ORD()".
        std::string s(text);
        const std::pair<std::string_view, const std::string&> fields[] = {
            {"<Sfx>", ctx_.a.form.G_RtnSfx}, {"<PP>", PP}, {"<FormRef>", ctx_.a.form.G_FormRef}};
        // The search goes on behind the inserted value, so a value that contained its own
        // placeholder could not make the loop endless.
        for (const auto& [key, value] : fields)
            for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
                s.replace(at, key.size(), value);
        return s;
    }

    void body(const Command& c) {
        const std::string text = fill(c.text);
        // Mode and Rows entries need the bar. Without one, bar is npos and both substr calls
        // return the whole text, which would then be written as test and as call.
        const std::size_t bar = text.find('|');
        switch (c.body) {
        case Body::Line:
            p(text);
            break;
        case Body::Mode:
            // For this one specification the append is written without the mode test and its beep.
            if (c.word == "AppendC" && ctx_.shell.G_Spec == "pqm") {
                p("   " + text.substr(bar + 1));
                break;
            }
            // The test names the modes that are refused: with "Mode < Cn_Mode4" the delete beeps
            // in the lower modes and runs from Cn_Mode4 on.
            p("   If " + PP + "." + text.substr(0, bar) + " Then");
            p("      Beep");
            // A refused command still reaches the CursorSub ending, which reads Wk_Cursor, so the
            // variable needs a value on this path too.
            p("      Wk_Cursor = Cn_CuCurrent");
            p("   Else");
            p("      " + text.substr(bar + 1));
            p("   End If");
            break;
        case Body::Navigate:
        case Body::NavigateInt:
            p("   If " + PP + ".Mode >= Cn_Mode3 Then");
            p(std::string(c.body == Body::Navigate ? "      Wk_Cursor = " : "      Wk_Int = ") + text +
              ctx_.a.form.G_RtnSfx + "(True)");
            p("   Else");
            p("      Beep");
            // The Init ending of NavigateInt reads no Wk_Cursor, and those procedures do not
            // declare it.
            if (c.body == Body::Navigate) p("      Wk_Cursor = Cn_CuCurrent");
            p("   End If");
            break;
        case Body::SearchCm:
            p("   If " + PP + ".Mode = Cn_Mode2 Then");
            // The search runs the same library routine as the Execute command, but in Cn_Mode2
            // only.
            p("       Wk_Cursor = QN_Execute" + ctx_.a.form.G_RtnSfx + "()");
            p("   Else");
            p("      Beep");
            p("   End If");
            break;
        case Body::EndCm:
            // The code is stored before the call, so that QN_EndCm and whatever it starts can see
            // it.
            p("   " + PP + ".CloseCode = 1");
            // A user document cannot be ended by this command, so the developer is told at
            // generation time and the call is left out.
            if (ctx_.a.form.G_UserDoc)
                analysis::MsgBoxLog(ctx_.messages, "ﾕｰｻﾞ ﾄﾞｷｭﾒﾝﾄ では CM_EndCm で終了できません。", 64);
            else
                p("   Call QN_EndCm" + ctx_.a.form.G_RtnSfx);
            break;
        case Body::Rows:
            rows(text.substr(0, bar), text.substr(bar + 1));
            break;
        case Body::ClearRows:
            clear_rows();
            break;
        case Body::UnDoRows:
            undo_rows();
            break;
        }
    }

    // The upper bound is excluded, as the index EdTx already belongs to the next part.
    std::string body_test() const {
        return "   If " + PP + ".Tx >= " + n_.BdTx + " And " + PP + ".Tx < " + n_.EdTx + " Then";
    }
    // An ElseIf, so it has to follow an If that is still open at the same level, with the row test
    // inside it already ended.
    std::string ebody_test() const {
        return "   ElseIf " + PP + ".Tx >= " + n_.EdTx + " And " + PP + ".Tx < " + n_.TlTx + " Then";
    }
    std::string row_test(const std::string& cmp, bool ext) const {
        const std::string& first = ext ? n_.EdTx : n_.BdTx;
        const std::string& per_row = ext ? n_.EdC : n_.BdC;
        return "      If (" + PP + ".Tx - " + first + ") \\ " + per_row + " + " + PP + (ext ? ".TopEDe " : ".TopDe ") +
               cmp + " " + PP + (ext ? ".LastEDe" : ".LastDe") + " Then";
    }
    // Ends the outer If only; a row test has to be closed before this is called.
    void else_beep() {
        p("   Else");
        p("      Beep");
        p("   End If");
    }

    // The same action serves both parts, since the called routines take no argument that tells
    // them apart. On a row that fails the comparison nothing happens, and the beep is left for a
    // cursor outside the rows.
    void rows(const std::string& cmp, const std::string& action) {
        p(body_test());
        p(row_test(cmp, false));
        p(action);
        p("      End If");
        if (ctx_.a.form.G_EdC > 0) {
            p(ebody_test());
            p(row_test(cmp, true));
            p(action);
            p("      End If");
        }
        else_beep();
    }

    // An empty row is stopped twice: by the comparison with the last row, and by the IsCleared
    // test for a row within the data that has been cleared already.
    void clear_rows() {
        const std::string clear = "            Call QN_ClearDe2" + ctx_.a.form.G_RtnSfx;
        if (ctx_.a.form.G_BdC > 0) {
            p(body_test());
            p(row_test("<", false));
            p("         If Not QN_IsClearedDe" + n_.CallArgs + PP + ".De) Then");
            p(clear);
            p("         End If");
            p("      End If");
        } else {
            // Leaves out the body part but gives the ElseIf and Else that follow an If to belong
            // to.
            p("   If False Then");
        }
        if (ctx_.a.form.G_EdC > 0) {
            p(ebody_test());
            p(row_test("<", true));
            p("         If Not QN_IsClearedEDe" + n_.CallArgs + PP + ".De) Then");
            p(clear);
            p("         End If");
            p("      End If");
        }
        else_beep();
    }

    void undo_rows() {
        const std::string undo = "      Call QN_UnDoDe" + ctx_.a.form.G_RtnSfx;
        // Without an extended body the undo is written with no test of the cursor's place and no
        // beep.
        if (ctx_.a.form.G_EdC == 0) {
            p(undo);
            return;
        }
        p(body_test());
        p(undo);
        p(ebody_test());
        p(undo);
        else_beep();
    }

    // Lowers the flags raised on the way in and then places the cursor. Where the ending reads
    // Wk_Cursor, the body must have set it.
    void close(Close c) {
        const std::string neglect = "   " + PP + ".NeglectLostFocusCheck = False";
        const std::string cursor_sub = "   Call QN_CursorSub" + n_.CallArgs2 + "Wk_Cursor)";
        switch (c) {
        case Close::CursorSub:
            p(neglect);
            p(cursor_sub);
            break;
        case Close::Current:
            p(neglect);
            p("   Call QN_CursorCurrent" + n_.CallNoArgs2);
            break;
        case Close::Init:
            p(neglect);
            p("   Call QN_CursorInit" + n_.CallNoArgs2);
            break;
        case Close::Cancel:
            // When the cancel leaves the cursor on the current item the flag is not touched.
            // neglect already has three blanks, so the three added here give it the inner
            // indentation.
            p("   If Wk_Cursor <> Cn_CuCurrent Then");
            p("   " + neglect);
            p("   End If");
            p(cursor_sub);
            break;
        case Close::Execute:
            p("   " + PP + ".ExplicitExec = False");
            p(neglect);
            p(cursor_sub);
            // Lowered last, after the cursor routine, so that a click arriving while the cursor is
            // being placed is still turned away.
            p("   " + PP + ".Executing = False");
            break;
        case Close::Slist:
            p(neglect);
            // The cursor goes back only when SlistPx is 0 or more or an error is set; otherwise it
            // stays where the list call left it.
            p("   If " + PP + ".SlistPx >= 0 Or Ck_Error <> 0 Then Call QN_CursorCurrent" + n_.CallNoArgs2);
            break;
        // DeleteDR has this ending: the flag is lowered and no cursor routine is called.
        case Close::None:
            p(neglect);
            break;
        }
    }

    GenContext& ctx_;
    const routines::Names n_;
    OutputSink& out_;
    // Refers to the PP inside n_, so n_ has to be declared before it, as members are initialized
    // in the order of declaration. A copy of the object would still refer to the original's n_.
    const std::string& PP;
    const std::string& ctl_;
    const std::string& cls_;
    const ButtonParams& params_;
};

}  // namespace

// Chooses between a warning and a Click procedure. Name and class are put in upper case first,
// because both tables and the class tests compare exactly.
void GenCM(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index) {
    const std::string ctl = vb::UCase(vb::RTrim(name));
    const std::string c = vb::UCase(cls);
    const ButtonParams params(c, index);
    // The message does not stop the generation: the procedures are still written, with the Index
    // parameter.
    if ((c == "COMMANDBUTTON" || c == "SSCOMMAND" || c == "SSCOMMAND5") && index >= 0)
        analysis::MsgBoxLog(ctx.messages, "コマンド " + ctl + " のプロパティ Index の指定を取り除いてください。", 48);

    CommandWriter w(ctx, ctl, c, params);
    const Reserved* reserved = nullptr;
    for (const Reserved& r : kReserved)
        if (r.upper == ctl) reserved = &r;
    const Command* command = nullptr;
    // The table keeps the mixed-case word, which Standard writes into the procedure's name; only
    // this comparison uses upper case.
    for (const Command& cmd : kCommands)
        if ("CM_" + vb::UCase(cmd.word) == ctl) command = &cmd;

    // A reserved name gets its message and no Click procedure.
    if (reserved) {
        if (reserved->style == 0)
            analysis::MsgBoxLog(ctx.messages,
                                std::string(reserved->message) + " の名前を変更してください。この名前は使用できません。",
                                48);
        else
            analysis::MsgBoxLog(ctx.messages, std::string(reserved->message), reserved->style);
    } else if (command && detail_row_command(command->word) && ctx.a.form.G_BdC == 0 && ctx.a.form.G_EdC == 0) {
        // A row command on a form without detail rows has nothing to work on, so the warning takes
        // the place of the Click procedure.
        routines::NoBodyWarn(ctx, "CM_" + std::string(command->word));
    } else if (command) {
        w.Standard(*command);
    } else {
        w.Generic();
    }
    // Reached on all paths, so a button that only got a warning still has its focus, key and mouse
    // procedures written.
    ButtonProcedures(ctx, ButtonKind::Command, ctl, c, params);
}

}  // namespace korvale::generate::form
