// The procedures that end a generated screen: the query-unload procedure
// (edition pqm, VARNOK forms, forms that check the end), the resize procedure
// that keeps a normal window within the size the load procedure recorded, and
// the unload procedure: the end confirmation, the Close routines, the release
// of the key filter, the tab capture and the input-method context, and the end
// of the program unless the form's own Close routine decides otherwise.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/item_table.h"
#include "generate/form/developer_routine_call.h"
#include "generate/form/form_procedures.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// Prints, as VB text, the procedures that run when a generated screen is resized or closed. In the
// generated program a form's closing passes first through Form_QueryUnload, where one is printed,
// and then through Form_Unload, which asks the end question, calls the Close routines, releases
// what the screen holds and ends the program. A user document gets an empty resize procedure and
// does its release in UserDocument_Hide. The procedures share the fields reached through f_.PP,
// such as CloseCode and Operable, and the helpers print fragments at the indent their caller
// passes.
class UnloadWriter {
public:
    explicit UnloadWriter(GenContext& ctx) : ctx_(ctx), f_(ctx), out_(ctx.out()) {}

    void write() {
        query_unload();
        resize();
        unload();
    }

private:
    void L(const std::string& text) { out_.print(text); }
    bool aux(int k) const { return routines::Aux(ctx_, k) == "1"; }
    bool tab_key() const { return vb::Val(ctx_.a.settings.G_TabKey) != 0; }

    void query_unload() {
        const bool pqm = ctx_.shell.G_Spec == "pqm";
        if (f_.user_doc) return;
        std::vector<std::string> cases;
        if (pqm || f_.varnok) {
            // The list ends with an open Case, so the caption and message lines printed after it
            // fall under that Case. UnloadMode 0 is the window's control menu, 2 the end of
            // Windows and 3 the Task Manager. Under pqm both 0 and 3 are cancelled and passed to
            // QN_EndCm_; a VARNOK form does this for 3 alone, so its control menu goes straight on
            // to Form_Unload.
            cases = {f_.varnok ? "      Case 3" : "      Case 0, 3", "         " + f_.PP + ".CloseCode = 2",
                     "         Cancel = True", "         Call QN_EndCm_" + f_.FormBase, "      Case 2"};
        } else if (ctx_.a.settings.G_TermCheck == "1") {
            cases = {"      Case 2, 3"};
        } else {
            return;
        }
        L("Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer) 'Generated.");
        L("   " + f_.PP + ".UnloadMode = UnloadMode");
        L("   Select Case UnloadMode");
        for (const std::string& line : cases) L(line);
        L("         " + f_.PP + ".Caption = " + f_.FormObj + ".Caption");
        L("         If QN_MsgLibrary(" + f_.PP + ", \"QueryUnload\") = False Then Cancel = True");
        L("   End Select");
        L("End Sub");
        L("");
    }

    void resize() {
        if (f_.user_doc) {
            L("Private Sub UserDocument_Resize() 'Generated.");
            L("End Sub");
            L("");
            return;
        }
        const std::string& obj = f_.FormObj;
        L("Private Sub Form_Resize() 'Generated.");
        L("Static FirstTime");
        // FirstTime is a static Variant, empty until the first Resize gives it a value. That first
        // event therefore changes no size.
        L("   If IsEmpty(FirstTime) Then");
        L("       FirstTime = False");
        L("   ElseIf Not " + f_.PP + ".Operable Then");
        L("   Else");
        // VB allows a form to be sized only in the normal state, 0, hence this test before Height
        // and Width are touched.
        L("      If " + obj + ".WindowState = 0 Then");
        L("         If " + obj + ".Height > " + f_.PP + ".FormHeight Then " + obj + ".Height = " + f_.PP + ".FormHeight");
        L("         If " + obj + ".Width > " + f_.PP + ".FormWidth Then " + obj + ".Width = " + f_.PP + ".FormWidth");
        if (f_.varnok) {
            L("      ElseIf " + obj + ".WindowState = 2 Then");
            // A maximized window, state 2, must return to normal before the two size lines, or VB
            // would raise an error on them.
            L("         " + obj + ".WindowState = 0");
            L("         " + obj + ".Height = " + f_.PP + ".FormHeight");
            L("         " + obj + ".Width = " + f_.PP + ".FormWidth");
        }
        L("      End If");
        L("   End If");
        L("'   Call QN_Resize(" + f_.PP + ")");
        L("End Sub");
        L("");
    }

    // The key filter, the tab capture and the input-method context let go, at
    // indent i.
    void release(int i) {
        const std::string I = routines::Ind(i);
        L(I + "Wk_Int = VtqPurgeFilterReq(" + f_.FormObj + ".hWnd)");
        if (tab_key()) L(I + "ReleaseTabCapture " + f_.FormObj + ".hWnd");
        if (ctx_.a.catalogue.G_HasFurigana) {
            L(I + "If " + f_.PP + ".hIMC <> 0 Then");
            L(I + "   Call ImmReleaseContext(" + f_.PP + ".hIMCHwnd, " + f_.PP + ".hIMC)");
            L(I + "End If");
        }
    }

    // The customer system gets the window position of the main form back.
    void position_handover(int i) {
        const std::string I = routines::Ind(i);
        const std::string& obj = f_.FormObj;
        // Mid$ from position 4 drops the first three characters, so a MainFormObj of "FR_Menu" is
        // compared as "Menu".
        L(I + "If Mid$(" + f_.PP + ".MainFormObj, 4) = G_MAINFORM Then");
        L(I + "   G_X_POS = " + obj + ".Left");
        L(I + "   G_Y_POS = " + obj + ".Top");
        L(I + "   G_WIDTH_SIZE = " + obj + ".Width");
        L(I + "   G_HEIGHT_SIZE = " + obj + ".Height");
        L(I + "   G_SHOSAI_CD = Space$(10)");
        L(I + "   GLng_自プロセスID = GetCurrentProcessId()");
        L(I + "   G_RET_CD = WTQMZR15(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)");
        L(I + "   Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
        L(I + "End If");
    }

    // The customer system is told that the program ends.
    void end_notice(int i) {
        const std::string I = routines::Ind(i);
        L(I + "G_SHOSAI_CD = Space$(10)");
        L(I + "GLng_自プロセスID = GetCurrentProcessId()");
        L(I + "G_RET_CD = WTQMZR11(G_SHOSAI_CD, GLng_自プロセスID, G_ENDKBN)");
        L(I + "Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
    }

    void program_end(int i) {
        // A conditional constant the project doesn't define counts as 0, so End is compiled in
        // unless ActiveXcompile is set to another value.
        L("#If ActiveXcompile = 0 Then");
        L(routines::Ind(i) + "End");
        L("#End If");
    }

    void unload() {
        const bool form = !f_.user_doc;
        const bool handover = f_.varnok && aux(1) && aux(5);
        const bool notice = f_.varnok && aux(1) && aux(6);
        L(form ? "Private Sub Form_Unload(Cancel As Integer) 'Generated." : "Private Sub UserDocument_Hide() 'Generated.");
        L("Dim ReturnCode As Integer");
        if (form) {
            L("   " + f_.PP + ".CloseCode = 11");
            L("   If " + f_.PP + ".InitValStatus <> " + f_.PP + ".Mode Then");
            // Both statements after Then depend on the answer. A cancelled end leaves before any
            // Close routine or release, so the screen stays fully usable.
            L("      If QN_MsgLibrary(" + f_.PP + ", \"EndCk\") Then Cancel = True: Exit Sub");
            L("   Else");
            L("      If QN_MsgLibrary(" + f_.PP + ", \"EndCm\") Then Cancel = True: Exit Sub");
            L("   End If");
        }
        // The items' Close routines, each once (the buttons of an option
        // group share their item's routine).
        std::vector<std::string> called;
        // kFlagClose counts from one and string positions from zero, hence the minus one. The
        // entry's length is tested against this position before it is read.
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagClose - 1;
        for (const std::string& entry : ctx_.a.items.G_Item) {
            if (entry.size() <= flag || entry[flag] != '1') continue;
            const std::string short_name = analysis::ItemEntryShortName(entry);
            // Names are compared in upper case because VB doesn't distinguish case in them.
            if (std::find(called.begin(), called.end(), vb::UCase(short_name)) != called.end()) continue;
            called.push_back(vb::UCase(short_name));
            PrintRoutineCall(ctx_, "   Wk_Var = ", short_name + ";CLose:");
        }

        // PrintRoutineCall tells whether it printed a call. Without a Close routine of the form's
        // own, the release and the end follow unconditionally.
        if (!PrintRoutineCall(ctx_, "   Wk_Var = ", f_.FormBase + ";Close:")) {
            release(3);
            if (form) {
                if (handover) position_handover(3);
                if (notice) end_notice(3);
                program_end(3);
            }
        } else {
            // Wk_Var decides the rest: -1 releases and ends the program, 0 cancels the unload of a
            // form, and 1 releases but lets the program run on.
            L("   If Wk_Var <> 0 Then");
            if (handover) position_handover(6);
            L("   End If");
            L("   If Wk_Var = -1 Then");
            // The release comes before End, which stops the program at once and would leave later
            // lines unexecuted.
            release(6);
            // UserDocument_Hide has no Cancel argument, so the branch for 0 is printed for a form
            // only.
            if (form) {
                if (notice) end_notice(6);
                program_end(6);
                L("   ElseIf Wk_Var = 0 Then");
                L("      Cancel = True");
            }
            L("   ElseIf Wk_Var = 1 Then");
            release(6);
            L("   End If");
            L("   " + f_.PP + ".CloseCode = -1");
        }
        L("End Sub");
        L("");
    }

    GenContext& ctx_;
    FormShape f_;
    OutputSink& out_;
};

}  // namespace

// The writer binds ctx.out() when it is built, so each call makes a new one for the output current
// at that time.
void GenFormUnload(GenContext& ctx) { UnloadWriter(ctx).write(); }

}  // namespace korvale::generate::form
