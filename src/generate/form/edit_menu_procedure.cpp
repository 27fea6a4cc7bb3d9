/*
 * Writes the text of MN_EditMn_Click statement by statement, with a helper object holding the
 * screen record's name and the expression for the current item's cell. The edit and row entries
 * are first written as False and then as True inside the Ifs that allow them, so a condition that
 * fails leaves the entry off. The order of the C++ calls is the order of the generated statements,
 * which is why the False lines of the row entries precede the body and extended-body tests.
 */
#include "generate/form/edit_menu_procedure.h"

#include "analysis/control_table.h"
#include "generate/form/command_blocks.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/get_event_gate.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::form {

namespace {

using routines::Line;
using routines::Names;

class EditMenu {
public:
    explicit EditMenu(GenContext& ctx) : ctx_(ctx), n_(ctx), pp_(n_.PP), cp_(n_.CP + "(" + n_.PP + ".Px)") {}

    void undo_rows(bool extended);
    void detail_rows(bool extended);
    void copy_cut();
    void paste();
    void undo_item();

    bool has(const char* entry) const { return analysis::ObjExist(ctx_.g.controls, entry); }

private:
    GenContext& ctx_;
    // pp_ and cp_ are built from n_ in the constructor, and members are initialised in the order
    // of declaration, so n_ has to stay above them.
    const Names n_;
    const std::string pp_;
    const std::string cp_;  // the cell of the current item

    void line(const std::string& text) { Line(ctx_, text); }
    // Opens an If that the caller must close. The focus index Tx counts from 0, so an item's
    // control has 0 to TxC - 1.
    std::string focus_line() const {
        return "   If " + pp_ + ".OnFocus And " + pp_ + ".Tx >= 0 And " + pp_ + ".Tx < " + n_.TxC + " Then";
    }
    std::string input_allowed() const {
        return "QN_GetInOutMode(" + cp_ + ".InOutMode, " + pp_ + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" + cp_ +
               ".BlockNo, " + pp_ + ".ActiveBlockNo)";
    }
    // CtlExpr leaves its parenthesis open; the one added here closes it after the index.
    std::string control() const { return n_.CtlExpr + "+ " + pp_ + ".Tx)"; }
};

// The undo of a row deletion or insertion, where the row still applies.
void EditMenu::undo_rows(bool extended) {
    // The letter goes into the middle of the member names: UnDoDeOp and LastDe for the body become
    // UnDoEDeOp and LastEDe for the extended body.
    const std::string e = extended ? "E" : "";
    // This branch is empty on purpose: in Cn_Mode3 the entry keeps the False that GenEditMn wrote
    // before the call.
    line("   If " + pp_ + ".Mode = Cn_Mode3 Then");
    line("   ElseIf " + pp_ + ".UnDo" + e + "DeOp = 1 Then");
    line("      If QN_IsCleared" + e + "De" + n_.CallArgs + pp_ + ".UnDo" + e + "DeNo) And " + pp_ + ".UnDo" + e +
         "DeNo <= " + pp_ + ".Last" + e + "De Then MN_UnDoDe = True");
    line("   ElseIf " + pp_ + ".UnDo" + e + "DeOp = 2 Then");
    // With an active row the remembered number must lie below the last row; without one it may
    // equal it. For a last row of 5, number 5 is accepted only when the active row is negative.
    line("      If " + pp_ + ".Active" + e + "De >= 0 Then");
    line("         If " + pp_ + ".UnDo" + e + "DeNo < " + pp_ + ".Last" + e + "De Then MN_UnDoDe = True");
    line("      Else");
    line("         If " + pp_ + ".UnDo" + e + "DeNo <= " + pp_ + ".Last" + e + "De Then MN_UnDoDe = True");
    line("      End If");
    line("   End If");
}

// The detail-row entries on a focused row of the body (extended body).
void EditMenu::detail_rows(bool extended) {
    // A part's controls run from its own first index up to the first index of the next part, which
    // is excluded.
    const std::string first = extended ? n_.EdTx : n_.BdTx;
    const std::string past = extended ? n_.TlTx : n_.EdTx;
    const std::string per_row = extended ? n_.EdC : n_.BdC;
    const std::string e = extended ? "E" : "";
    const std::string on_rows = pp_ + ".Tx >= " + first + " And " + pp_ + ".Tx < " + past;
    line("   If " + pp_ + ".OnFocus And " + on_rows + " And " + pp_ + ".Mode <> Cn_Mode3 Then");
    line("      If (" + pp_ + ".Tx - " + first + ") \\ " + per_row + " + " + pp_ + ".Top" + e + "De < " + pp_ +
         ".Last" + e + "De Then");
    if (has("MN_ClearDe")) {
        line("         If " + on_rows + " Then");
        line("            If Not QN_IsCleared" + e + "De" + n_.CallArgs + pp_ + ".De) Then MN_ClearDe = True");
        line("         End If");
    }
    for (const char* entry : {"MN_DeleteDe", "MN_DeleteDR", "MN_InsertDe"}) PrintEntryLine(ctx_, 9, entry, "True");
    line("      End If");
    // These stand after the inner End If, so the copy entries need a nonzero row number but not a
    // row below the last one.
    for (const char* entry : {"MN_CopyDe", "MN_CopyItem"})
        if (has(entry)) line("      If " + pp_ + ".De <> 0 Then " + entry + " = True");
    line("   End If");
}

// Copy and Cut of a selection in a normal item's box.
void EditMenu::copy_cut() {
    // Opens three Ifs, which each user closes itself: Copy with three End If lines, Cut with five
    // because it adds two conditions of its own.
    const auto head = [&] {
        line(focus_line());
        line("      If " + cp_ + ".TypeA = Cn_NormalOrV Then");
        line("         If " + control() + ".SelLength > 0 Then");
    };
    const std::string has_value = "If Not IsNull(QN_Val5(" + cp_ + ", (" + control() + "))) Then ";
    if (has("MN_Copy")) {
        line("   MN_Copy = False");
        head();
        line("            " + has_value + "MN_Copy = True");
        line("         End If");
        line("      End If");
        line("   End If");
    }
    if (has("MN_Cut")) {
        line("   MN_Cut = False");
        head();
        line("            If " + input_allowed() + " Then");
        line("               If " + cp_ + ".FixedFormat <> 1 Then");
        line("                  " + has_value + "MN_Cut = True");
        line("               End If");
        line("            End If");
        line("         End If");
        line("      End If");
        line("   End If");
    }
}

void EditMenu::paste() {
    if (!has("MN_Paste")) return;
    line("   MN_Paste = False");
    line(focus_line());
    line("      If TypeOf " + ctx_.a.form.G_ObjKind + ".ActiveControl Is TextBox Then");
    // CF_TEXT is the constant GenEditMn declares at the top of the same procedure.
    line("         If Clipboard.GetFormat(CF_TEXT) Then");
    line("            If " + input_allowed() + " And " + cp_ + ".FixedFormat <> 1 Then MN_Paste = True");
    line("         End If");
    line("      End If");
    line("      If " + cp_ + ".FixedFormat = 1 Then MN_Paste = False");
    line("   End If");
}

// The undo of an item's input: a value entered, or one that differs from the
// previous one.
void EditMenu::undo_item() {
    if (!has("MN_UnDoItem")) return;
    line("   MN_UnDoItem = False");
    line(focus_line());
    line("      If " + input_allowed() + " Then");
    line("         If " + cp_ + ".StatusC <= Cn_Status2 Then");
    line("            MN_UnDoItem = True");
    line("         ElseIf " + cp_ + ".ExStatus <> Cn_Status0 Then");
    // The Xor catches the case where just one value is Null. The comparison below could not: in VB
    // a comparison with Null yields Null, which an If takes as False. When both are Null, the two
    // statuses alone decide.
    line("            If IsNull(" + cp_ + ".CuVal) Xor IsNull(" + cp_ + ".ExVal) Then");
    line("               MN_UnDoItem = True");
    line("            ElseIf " + cp_ + ".ExStatus <> " + cp_ + ".StatusF Or " + cp_ + ".CuVal <> " + cp_ +
         ".ExVal Then");
    line("               MN_UnDoItem = True");
    line("            End If");
    line("         End If");
    line("      End If");
    line("   End If");
}

}  // namespace

void GenEditMn(GenContext& ctx, const std::string& name, const std::string& index_param) {
    const Names n(ctx);
    const std::string pp = n.PP;
    const std::string cp = n.CP + "(" + pp + ".Px)";
    EditMenu menu(ctx);
    Line(ctx, "Private Sub MN_EditMn_Click(" + index_param + ") 'Generated.");
    Line(ctx, "Const CF_TEXT = 1");
    Line(ctx, "   If Not " + pp + ".Operable Then Exit Sub");
    // A true result means an If has been opened around the entry lines; the End If near the end
    // must stay paired with it.
    const bool gate = routines::GenGetEvent(ctx, name, 3);

    if (ctx.shell.G_Spec == "pqm") {
        PrintEntryLine(ctx, 3, "MN_AppendC", "True");
        PrintEntrySwitch(ctx, "MN_SelectCm", ".Mode <> Cn_Mode2");
        // The condition starts at a member name, so the record name is spelled out only from its
        // second comparison on.
        PrintEntrySwitch(ctx, "MN_Indicate", ".Mode = Cn_Mode2 Or " + pp + ".Mode = Cn_Mode4");
        PrintEntrySwitch(ctx, "MN_UpdateC", ".Mode = Cn_Mode2 Or " + pp + ".Mode = Cn_Mode3");
    }
    PrintEntryLine(ctx, 3, "MN_Cancel", "(" + pp + ".InitValStatus <> " + pp + ".Mode)");
    if (menu.has("MN_ClearItm")) {
        Line(ctx, "   MN_ClearItm = False");
        Line(ctx, "   If " + pp + ".OnFocus And " + pp + ".Tx >= 0 And " + pp + ".Tx < " + n.TxC + " Then");
        Line(ctx, "      If QN_GetInOutMode(" + cp + ".InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
                      cp + ".BlockNo, " + pp + ".ActiveBlockNo) And " + cp +
                      ".StatusC < Cn_Status8 Then MN_ClearItm = True");
        Line(ctx, "   End If");
    }
    if (menu.has("MN_UnDoDe")) {
        Line(ctx, "   MN_UnDoDe = False");
        // The False line is written once, ahead of both calls, so on a form with both parts either
        // one can turn the entry on without the other resetting it.
        if (HasBody(ctx)) menu.undo_rows(false);
        if (HasEBody(ctx)) menu.undo_rows(true);
    }
    // The row tests below only ever set True, so without these lines an entry would keep its state
    // from the previous opening of the menu.
    for (const char* entry : {"MN_ClearDe", "MN_CopyDe", "MN_CopyItem", "MN_DeleteDe", "MN_DeleteDR", "MN_InsertDe"})
        PrintEntryLine(ctx, 3, entry, "False");
    if (HasBody(ctx)) menu.detail_rows(false);
    if (HasEBody(ctx)) menu.detail_rows(true);
    menu.copy_cut();
    menu.paste();
    menu.undo_item();
    if (gate) Line(ctx, "   End If");
    routines::GenRecalcCall(ctx, name, index_param);
    Line(ctx, "End Sub");
    Line(ctx, "");
}

}  // namespace korvale::generate::form
