// The routines that switch the data mode of a screen and keep the TabStop and
// Enabled properties of its controls in line with the items' in/out codes:
// QN_ModeChange_<FormBase>, QN_TabStop_<FormBase>, and QN_InOutModeM_ /
// QN_InOutModeN_<FormBase>, with which the developer's code changes the
// current in/out code of an item in every row or in the current row.
#include "analysis/control_table.h"
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

std::string Decimal(vb::Long v) { return std::to_string(v); }

// The item-name array index ranges of the parts and the shifts from an index
// to the item's cell in the first row.
struct ItemIndexes {
    std::string QBdEnd, QEdEnd, EdShift, TlShift;
};

// Item indexes run through the parts in order with one entry per item, while cells repeat the
// detail items for each row, so the later parts need a shift. With G_BdPx 10, G_BdN 4, G_EdPx 30,
// G_EdN 3 and G_TlPx 36, QBdEnd is 14 and QEdEnd 17. EdShift is 30 - 10 - 4 = 16, so item 14 falls
// on cell 30. TlShift is 36 - 10 - 4 - 3 = 19, so item 17 falls on cell 36.
ItemIndexes MakeItemIndexes(const GenContext& ctx) {
    const analysis::PartCounts& c = ctx.a.counts;
    const analysis::ItemTable& it = ctx.a.items;
    return {Decimal(c.G_BdPx + it.G_BdN), Decimal(c.G_BdPx + it.G_BdN + it.G_EdN),
            Decimal(c.G_EdPx - c.G_BdPx - it.G_BdN), Decimal(c.G_TlPx - c.G_BdPx - it.G_BdN - it.G_EdN)};
}

// The current in/out code of cell set from the four digits of Pm_Mode$, the
// defined code kept.
std::string InOutAssignment(const std::string& cell) {
    // The low byte holds the current code as four two-bit fields, the first digit highest, and the
    // bits above it hold the defined code. With a defined code of 5, the mode text "2031" gives 5
    // * 256 + 2 * 64 + 0 * 16 + 3 * 4 + 1 = 1421. A digit from 0 to 3 fills just its own field.
    return cell + ".InOutMode = (" + cell +
           ".InOutMode \\ 256) * 256 + CLng(Mid$(Pm_Mode$, 1, 1)) * 64 + CLng(Mid$(Pm_Mode$, 2, 1)) * 16 + "
           "CLng(Mid$(Pm_Mode$, 3, 1)) * 4 + CLng(Mid$(Pm_Mode$, 4, 1))";
}

// The control showing cell (Wk_TxVariant) takes Enabled or TabStop by the
// cell's current code, as QN_TabStop gives them.
void ControlByInOut(OutputSink& out, const LibNames& n, const std::string& cell, int b) {
    const std::string ctl = n.CtlExpr + "+ Wk_TxVariant)";
    const std::string input = "(QN_GetInOutMode(" + cell + ".InOutMode, " + n.PP + ".Mode) >= Cn_InOutMode2)";
    // The empty branch leaves an output-only control untouched; without it such a control would
    // fall into the Else and be given a TabStop.
    PrintAt(out, b, "If " + cell + ".TypeA = Cn_OutputOnly Then");
    PrintAt(out, b, "ElseIf " + cell + ".TypeA = Cn_OptionButtonH Or " + cell + ".TypeA = Cn_OptionButtonC Or " + cell +
                        ".TypeA = Cn_CheckBox Then");
    // Option buttons and check boxes answer to the code alone, through Enabled; the active block
    // counts only for the TabStop of the other types.
    PrintAt(out, b + 3, ctl + ".Enabled = " + input);
    PrintAt(out, b, "Else");
    PrintAt(out, b + 3, ctl + ".TabStop = " + input + " And (QN_IsEnable(" + cell + ".BlockNo, " + n.PP +
                            ".ActiveBlockNo))");
    PrintAt(out, b, "End If");
}

// The search of the item by its short name; the error numbers for an unknown
// name and for a mode text not four characters long.
void ItemSearch(OutputSink& out, const GenContext& ctx, const std::string& word, const std::string& upper_var,
                int name_error) {
    // Both sides are put in upper case, so the developer may write the item name in any case, but
    // without the prefix that Cn_AfterPrfx skips.
    const std::string q = "UCase$(Mid$(CQ_" + ctx.a.form.G_FormBase + "(Wk_Qx), Cn_AfterPrfx))";
    out.print("   " + upper_var + " = UCase$(Pm_ItemName$)");
    out.print("   Wk_Qx = 0");
    // VB evaluates both sides of And, so for an unknown name CQ_ is also read at index
    // G_ItemTotalN, and the test after the loop reads it there again. The generated array must
    // therefore have that element.
    out.print("   Do While Wk_Qx < " + std::to_string(ctx.a.items.G_ItemTotalN) + " And " + q + " <> " + upper_var);
    out.print("       Wk_Qx = Wk_Qx + 1");
    out.print("   Loop");
    out.print("   If " + q + " <> " + upper_var + " Then");
    out.print("      Call QN_SystemError(\"" + word + " のパラメタ Pm_ItemName$ に\", " + std::to_string(name_error) + ")");
    out.print("      Exit Sub");
    out.print("   End If");
    // The length has to be tested before the code is set, because CLng of an empty Mid$ raises a
    // type mismatch. The caller's number and the one after it are both taken: 550 and 551 for
    // QN_InOutModeM, 552 and 553 for QN_InOutModeN.
    out.print("   If Len(Pm_Mode$) <> 4 Then");
    out.print("      Call QN_SystemError(\"" + word + " のパラメタ Pm_Mode$ に\", " + std::to_string(name_error + 1) +
              ")");
    out.print("      Exit Sub");
    out.print("   End If");
}

// The documentation copy holds the routine's head with an empty body.
void DocCopyHead(GenContext& ctx, const std::string& head) {
    // The closing line is fixed as End Sub, so head must declare a Sub, not a Function.
    if (!ctx.g.G_DocCopy || ctx.g.G_DocNo == nullptr) return;
    ctx.g.G_DocNo->print(head);
    ctx.g.G_DocNo->print("End Sub");
    ctx.g.G_DocNo->print("");
}

}  // namespace

// The printed routine calls QN_TabStop, so this test of G_Lib must stay the same as the one in
// XGenQnTabStop, or the module would call a routine it does not hold.
void XGenQnModeChange(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    // Controls are numbered from 0, so 50 of them make the call cover 0 to 49.
    const std::string last_tx = Decimal(ctx.a.counts.G_TxC - 1);
    struct ModeBlock {
        const char* k;
        const char* name;
        const char* rest_stop;
    } modes[] = {{"1", "追加", "False"}, {"2", "選択", "False"}, {"3", "表示", "True"}, {"4", "更新", "False"}};
    OutputSink& out = ctx.out();
    out.print("Static Sub " + n.Routine("ModeChange") + "(ByVal Pm_NewMode As Integer) 'Generated.");
    out.print("   Select Case Pm_NewMode");
    for (const ModeBlock& m : modes) {
        const std::string mode = std::string("Cn_Mode") + m.k;
        out.print("      Case " + mode);
        // A call with the mode already set changes nothing, so it does not refresh the TabStop
        // properties either.
        out.print("         If " + pp + ".Mode <> " + mode + " Then");
        // The mode is stored before QN_TabStop is called, because that routine reads .Mode to
        // judge each control.
        out.print("            " + pp + ".Mode = " + mode + ": QN_ModeBar(" + pp + ".ScX) = \"" + m.name + "\"");
        // The False for Pm_SetInOut keeps the current in/out codes, so what QN_InOutModeM or
        // QN_InOutModeN has set outlives a change of mode.
        out.print("            Call QN_TabStop" + n.CallArgs + "0, " + last_tx + ", False)");
        out.print("            QN_CursorRest(" + pp + ".ScX).TabStop = " + m.rest_stop);
        out.print("         End If");
    }
    out.print("      Case Else");
    out.print("         Call QN_SystemError(\"QN_ModeChange のパラメタに\", 562)");
    out.print("   End Select");
    out.print("End Sub");
    out.print("");
}

// The printed routine walks the controls Pm_FromTx to Pm_ToTx, both included, finds the cell of
// each through QN_Px and sets the control from the cell's in/out code, the screen's mode and the
// active block.
void XGenQnTabStop(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(Wk_Px)";
    const std::string ctl = n.CtlExpr + "+ Wk_Tx)";
    const bool pages = !ctx.a.form.G_TabItems.empty();
    OutputSink& out = ctx.out();
    // Pm_FormLoad is left without a type, which makes it a Variant; IsMissing can tell a left-out
    // argument only for a Variant.
    out.print("Static Sub " + n.Routine("TabStop") +
              "(ByVal Pm_FromTx As Variant, ByVal Pm_ToTx As Variant, ByVal Pm_SetInOut As Boolean" +
              (pages ? ", Optional ByVal Pm_FormLoad" : "") + ") 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_Px As Integer, Wk_InOutMode As Long");
    out.print("   If IsNull(Pm_FromTx) Or IsNull(Pm_ToTx) Then Exit Sub");
    out.print("   Wk_Tx = Pm_FromTx");
    out.print("   Do While Wk_Tx <= Pm_ToTx");
    // The empty branches pass over the controls from .NrBodyTx up to the next part, and likewise
    // from .NrEBodyTx, so neither their cells nor their properties are touched.
    out.print("      If Wk_Tx >= " + pp + ".NrBodyTx And Wk_Tx < " + n.EdTx + " Then");
    if (ctx.a.form.G_EdC > 0) out.print("      ElseIf Wk_Tx >= " + pp + ".NrEBodyTx And Wk_Tx < " + n.TlTx + " Then");
    out.print("      Else");
    out.print("         Wk_Px = QN_Px(" + pp + ", Wk_Tx)");
    // The division and the mask together take out the defined code, bits 8 to 15. For 1421 that is
    // 5, and with Pm_SetInOut the cell becomes 5 * 256 + 5 = 1285: the current code is back at the
    // defined one.
    out.print("         Wk_InOutMode = " + cell + ".InOutMode \\ 256");
    out.print("         Wk_InOutMode = Wk_InOutMode And &HFF");
    out.print("         If Pm_SetInOut Then " + cell + ".InOutMode = Wk_InOutMode * 256 + Wk_InOutMode");
    out.print("         If " + cell + ".TypeA = Cn_OutputOnly Then");
    out.print("         ElseIf " + cell + ".TypeA = Cn_OptionButtonH Or " + cell + ".TypeA = Cn_OptionButtonC Or " +
              cell + ".TypeA = Cn_CheckBox Then");
    // These types come before the page test below, so they are enabled or disabled by their code
    // whichever page is shown.
    out.print("            " + ctl + ".TabStop = False");
    out.print("            " + ctl + ".Enabled = (QN_GetInOutMode(" + cell + ".InOutMode, " + pp +
              ".Mode) >= Cn_InOutMode2)");
    if (pages) {
        const std::string tab = n.FormRef + analysis::CtrlRefGet("SS_Tab", ctx.a.form.G_UserDoc) + ".Tab";
        // A control on a page other than the one shown must not be reached by the Tab key. A
        // TabTab of -1 is exempt from this, and a caller that passes Pm_FormLoad, with whatever
        // value, turns the page test off.
        out.print("         ElseIf IsMissing(Pm_FormLoad) And " + cell + ".TabTab <> " + tab + " And " + cell +
                  ".TabTab <> -1 Then");
        out.print("            " + ctl + ".TabStop = False");
    }
    out.print("         Else");
    out.print("            " + ctl + ".TabStop = (QN_GetInOutMode(" + cell + ".InOutMode, " + pp +
              ".Mode) >= Cn_InOutMode2) And (QN_IsEnable(" + cell + ".BlockNo, " + pp + ".ActiveBlockNo))");
    out.print("         End If");
    out.print("      End If");
    out.print("      Wk_Tx = Wk_Tx + 1");
    out.print("   Loop");
    out.print("End Sub");
    out.print("");
}

// The printed routine turns the item's index into a range of cells, Wk_Px1 up to but not including
// Wk_Px2, with the step Wk_BodyV. One loop then serves both a single cell and an item repeated in
// every row.
void XGenQnInOutModeM(GenContext& ctx) {
    const LibNames n(ctx);
    const ItemIndexes q = MakeItemIndexes(ctx);
    const std::string cell = n.CP + "(Wk_Px1)";
    const std::string head = "Static Sub " + n.Routine("InOutModeM") + "(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.";
    DocCopyHead(ctx, head);
    OutputSink& out = ctx.out();
    out.print(head);
    out.print("Dim Wk_Qx As Integer, Wk_TxVariant As Variant");
    out.print("Dim Wk_BodyV As Integer, Wk_Px1 As Integer, Wk_Px2 As Integer");
    out.print("Dim Wk_UCaseObjA$");
    ItemSearch(out, ctx, "QN_InOutModeM", "Wk_UCaseObjA$", 550);
    // Locals of a Static Sub keep their values between calls, so the step is set afresh each time.
    // The loop would not end with a step of 0.
    out.print("   Wk_BodyV = 1");
    out.print("   If Wk_Qx < " + n.BdPx + " Then");
    out.print("      Wk_Px1 = Wk_Qx");
    out.print("      Wk_Px2 = Wk_Px1 + 1");
    if (ctx.a.form.G_BdC > 0) {
        out.print("   ElseIf Wk_Qx < " + q.QBdEnd + " Then");
        out.print("      Wk_Px1 = Wk_Qx");
        out.print("      Wk_Px2 = " + n.EdPx);
        // The step is the number of items in a row, which leads to the same item one row on. With
        // G_BdPx 10, four items to a row and G_EdPx 30, item 11 visits cells 11, 15, 19, 23 and
        // 27.
        out.print("      Wk_BodyV = " + n.BdN);
    }
    if (ctx.a.form.G_EdC > 0) {
        out.print("   ElseIf Wk_Qx < " + q.QEdEnd + " Then");
        out.print("      Wk_Px1 = Wk_Qx + " + q.EdShift);
        out.print("      Wk_Px2 = " + n.TlPx);
        out.print("      Wk_BodyV = " + n.EdN);
    }
    if (ctx.a.form.G_TlC > 0) {
        out.print("   Else");
        out.print("      Wk_Px1 = Wk_Qx + " + q.TlShift);
        out.print("      Wk_Px2 = Wk_Px1 + 1");
    }
    out.print("   End If");
    out.print("   Do While Wk_Px1 < Wk_Px2");
    // The code is stored for every cell, also where QN_TxVariant gives Null and there is no
    // control to set; the control is set after it because its test reads the new code.
    out.print("      " + InOutAssignment(cell));
    out.print("      Wk_TxVariant = QN_TxVariant(" + n.PP + ", Wk_Px1)");
    out.print("      If Not IsNull(Wk_TxVariant) Then");
    ControlByInOut(out, n, cell, 9);
    out.print("      End If");
    out.print("      Wk_Px1 = Wk_Px1 + Wk_BodyV");
    out.print("   Loop");
    out.print("End Sub");
    out.print("");
}

// Unlike QN_InOutModeM, this routine is printed only for the specification "pqm" or under
// G_SpecVarnok.
void XGenQnInOutModeN(GenContext& ctx) {
    if (ctx.shell.G_Spec != "pqm" && !ctx.a.settings.G_SpecVarnok) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const ItemIndexes q = MakeItemIndexes(ctx);
    const std::string cell = n.CP + "(Wk_Px)";
    const std::string head = "Static Sub " + n.Routine("InOutModeN") + "(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.";
    DocCopyHead(ctx, head);
    OutputSink& out = ctx.out();
    out.print(head);
    out.print("Dim Wk_Qx As Integer, Wk_TxVariant As Variant, Wk_Px As Integer");
    out.print("Dim UCaseObjA$");
    ItemSearch(out, ctx, "QN_InOutModeN", "UCaseObjA$", 552);
    out.print("   If Wk_Qx < " + n.BdPx + " Then");
    out.print("      Wk_Px = Wk_Qx");
    if (ctx.a.form.G_BdC > 0) {
        out.print("   ElseIf Wk_Qx < " + q.QBdEnd + " Then");
        // A detail item needs a current row in its own part. With the cursor elsewhere the routine
        // ends without a message and changes nothing, though a bad name or mode text has been
        // reported by then.
        out.print("      If " + pp + ".De2 < 0 Or " + pp + ".Tx >= " + n.EdTx + " Then Exit Sub");
        // Item 11 with four items to a row and .De 2 gives cell 11 + 4 * 2 = 19.
        out.print("      Wk_Px = Wk_Qx + " + n.BdN + " * " + pp + ".De");
    }
    if (ctx.a.form.G_EdC > 0) {
        out.print("   ElseIf Wk_Qx < " + q.QEdEnd + " Then");
        out.print("      If " + pp + ".De2 < 0 Or " + pp + ".Tx < " + n.EdTx + " Then Exit Sub");
        // The shift leads to the first row and the product to the current one: item 15 with shift
        // 16, three items to a row and .De 1 gives cell 15 + 16 + 3 = 34.
        out.print("      Wk_Px = Wk_Qx + " + q.EdShift + " + " + n.EdN + " * " + pp + ".De");
    }
    if (ctx.a.form.G_TlC > 0) {
        out.print("   Else");
        out.print("      Wk_Px = Wk_Qx + " + q.TlShift);
    }
    out.print("   End If");
    out.print("   " + InOutAssignment(cell));
    out.print("   Wk_TxVariant = QN_TxVariant(" + pp + ", Wk_Px)");
    out.print("   If Not IsNull(Wk_TxVariant) Then");
    ControlByInOut(out, n, cell, 6);
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate
