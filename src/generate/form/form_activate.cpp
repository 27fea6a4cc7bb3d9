// The activation procedure, which on the screen's first activation gives the
// controls of every shown row the visibility of row 0 (and on a VARNOK form
// ties the cells' automatic-entry marks to the visibility of their controls),
// and the key procedure, which remaps two keys of a VARNOK form and hands a
// key to the developer's KeyPreview routines before the item sees it.
#include <string>

#include "analysis/item_table.h"
#include "analysis/routine_catalogue.h"
#include "generate/form/form_procedures.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// Rows 1 and up of a part take the visibility of row 0.
void VisibilityCopy(GenContext& ctx, const FormShape& f, const std::string& max_dsp, vb::Long count,
                    vb::Long first_tx) {
    // The loop runs over shown rows, with its limit read from the screen record at run time. The
    // control expression leaves a parenthesis open, closed after each index.
    OutputSink& out = ctx.out();
    const std::string& ctl = ctx.g.calls.G_CtlExpr;
    out.print("      Wk_De = 1");
    out.print("      Do While Wk_De <= " + f.PP + "." + max_dsp);
    out.print("         Wk_ww = 0");
    out.print("         Do While Wk_ww < " + Num(count));
    // Controls are numbered row by row. With first index 5 and three controls per row, row 2,
    // column 1 is 5 + 3 * 2 + 1 = 12 and takes its visibility from control 6.
    out.print("            Wk_xx = " + Num(first_tx) + " + " + Num(count) + " * Wk_De + Wk_ww");
    out.print("            " + ctl + "+ Wk_xx).Visible = " + ctl + "+ " + Num(first_tx) + " + Wk_ww).Visible");
    out.print("            Wk_ww = Wk_ww + 1");
    out.print("         Loop");
    out.print("         Wk_De = Wk_De + 1");
    out.print("      Loop");
}

// Every data row of a part takes row 0's automatic-entry marks.
void AutoEnterCopy(GenContext& ctx, const FormShape& f, vb::Long max_de, vb::Long n, vb::Long first_px) {
    // The same walk over cells instead of controls: the row length is the count of cells, and the
    // limit is the highest data row, written as a number, so rows beyond the screen are reached
    // too.
    OutputSink& out = ctx.out();
    out.print("      Wk_De = 1");
    out.print("      Do While Wk_De <= " + Num(max_de));
    out.print("         Wk_ww = 0");
    out.print("         Do While Wk_ww < " + Num(n));
    out.print("            Wk_xx = " + Num(first_px) + " + " + Num(n) + " * Wk_De + Wk_ww");
    out.print("            " + f.CP + "(Wk_xx).AutoEnter = " + f.CP + "(" + Num(first_px) + " + Wk_ww).AutoEnter");
    out.print("            Wk_ww = Wk_ww + 1");
    out.print("         Loop");
    out.print("         Wk_De = Wk_De + 1");
    out.print("      Loop");
}

}  // namespace

void GenFormActivate(GenContext& ctx) {
    const FormShape f(ctx);
    OutputSink& out = ctx.out();
    out.print(f.user_doc ? "Private Sub UserDocument_Show_Sub() 'Generated." : "Private Sub Form_Activate() 'Generated.");
    out.print("Dim Wk_ww As Integer, Wk_De As Integer, Wk_xx As Integer");
    out.print("   If " + f.PP + ".Activated = 0 Then");
    // The mark is set at the start of the block, so later activations skip the whole of it.
    out.print("      " + f.PP + ".Activated = 1");
    if (f.BdC > 0) VisibilityCopy(ctx, f, "MaxDspC", f.BdC, f.BdTx);
    if (f.EdC > 0) VisibilityCopy(ctx, f, "MaxEDspC", f.EdC, f.EdTx);
    if (f.varnok) {
        // The framework's control array holds the controls in the record
        // style; the class style registers them with the screen object.
        const std::string& ctl = ctx.g.calls.G_CtlExpr;
        out.print("      Wk_xx = 0");
        out.print("      Do While Wk_xx < " + Num(f.TxC));
        // Controls and cells are numbered apart, so the cell index is asked for from each control
        // index before its marks are changed.
        out.print("         Wk_ww = QN_Px(" + f.PP + ", Wk_xx)");
        out.print("         If " + ctl + "+ Wk_xx).Visible Then");
        out.print("            " + f.CP + "(Wk_ww).AutoEnter = " + f.CP +
                  "(Wk_ww).AutoEnter Or (Cn_VisibleInit + Cn_VisibleCur)");
        out.print("         Else");
        // The mask clears the bits of &H300 and keeps the rest: &H305 becomes &H5.
        out.print("            " + f.CP + "(Wk_ww).AutoEnter = " + f.CP + "(Wk_ww).AutoEnter And &HFCFF");
        out.print("         End If");
        out.print("         Wk_xx = Wk_xx + 1");
        out.print("      Loop");
        // Comes after the loop above, which reaches only cells that have a control. Row 0 is final
        // by then, and its marks go to the data rows that are not on the screen.
        if (f.BdC > 0) AutoEnterCopy(ctx, f, f.MaxDe, f.BdN, f.BdPx);
        if (f.EdC > 0) AutoEnterCopy(ctx, f, f.MaxEDe, f.EdN, f.EdPx);
    }
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

void GenFormKeyDown(GenContext& ctx) {
    const FormShape f(ctx);
    const bool previews = ctx.a.catalogue.G_HasKeyPreview;
    // With neither reason for a key procedure, nothing is written, and the form has no
    // Form_KeyDown from here.
    if (!f.varnok && !previews) return;
    OutputSink& out = ctx.out();
    out.print("Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.");
    if (f.varnok) {
        // Both statements after Then belong to the one-line If: a disabled form swallows the key
        // and leaves the procedure.
        out.print("   If Not " + f.FormObj + ".Enabled Then KeyCode = 0: Exit Sub");
        out.print("   If KeyCode = vbKeyEscape And Shift = 0 Then");
        out.print("      KeyCode = vbKeyF4");
        // The ElseIf keeps the two remaps apart. As separate Ifs, Escape would become F4 and then
        // at once F13.
        out.print("   ElseIf KeyCode = vbKeyF4 Then");
        out.print("      KeyCode = vbKeyF13");
        out.print("   End If");
    }
    if (previews) {
        const std::string tx = f.PP + ".Tx";
        // Flag numbers count from 1 and string positions from 0, hence the minus one: offset 40
        // and flag 3 would give position 42.
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagKeyPreview - 1;
        const std::vector<std::string>& items = ctx.a.items.G_Item;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string& entry = items[i];
            // An entry too short to reach the flag counts as not flagged; the length test must
            // come first, or the index would run past the end.
            if (entry.size() <= flag || entry[flag] != '1') continue;
            std::string routine;
            const std::string params =
                routines::ItemRoutine(ctx, analysis::ItemEntryShortName(entry), "KeyPreview", routine);
            if (params == routines::kNoRoutine) continue;
            const std::string prefix = routines::NamePrefix(analysis::ItemEntryName(entry));
            const vb::Long k = static_cast<vb::Long>(i);
            std::string test;
            if (prefix == "HD_") {
                test = "   If " + tx + " = " + Num(k) + " Then";
            } else if (prefix == "BD_") {
                // The remainder gives the column within a row. With BdTx 4, BdC 3 and BdPx 6,
                // entry 7 is column 1 and matches Tx 5, 8 and 11 within the body. The range tests
                // are needed because Tx 1 gives -3 Mod 3 = 0 and would pass for column 0.
                test = "   If (" + tx + " - " + Num(f.BdTx) + ") Mod " + Num(f.BdC) + " = " + Num(k - f.BdPx) +
                       " And " + tx + " >= " + Num(f.BdTx) + " And " + tx + " < " + Num(f.EdTx) + " Then";
            } else if (prefix == "ED_") {
                // The item table holds a body row once, so BdPx + BdN entries precede the extended
                // body.
                test = "   If (" + tx + " - " + Num(f.EdTx) + ") Mod " + Num(f.EdC) + " = " + Num(k - f.BdPx - f.BdN) +
                       " And " + tx + " >= " + Num(f.EdTx) + " And " + tx + " < " + Num(f.TlTx) + " Then";
            } else if (prefix == "TL_") {
                // Moves the entry from its place in the item table to the tail's place among the
                // controls.
                test = "   If " + tx + " = " + Num(k - f.BdPx - f.BdN - f.EdN + f.TlTx) + " Then";
            } else {
                continue;
            }
            out.print(test);
            routines::CallLine(ctx, "      " + f.PP + ".SuppressBeep = False");
            routines::RoutineCallLine(ctx, "      Wk_Var = ", routine, params, "", 0);
            out.print("   End If");
        }
    }
    std::string routine;
    // The form's own routine follows the item tests and stands outside their Ifs, so it does not
    // depend on the focus.
    const std::string params = routines::FormRoutine(ctx, "KeyPreview", routine);
    if (params != routines::kNoRoutine) {
        routines::CallLine(ctx, "   " + f.PP + ".SuppressBeep = False");
        routines::RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
    }
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate::form
