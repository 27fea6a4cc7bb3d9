// The relation-check functions QN_RelCheck_<FormBase>_<Name>, one per
// developer's RelCheck routine, which record the outcome of the check in the
// status of every item that takes part, and QN_SetCheck_<FormBase>, which
// checks a given value for the current item and runs its derivations.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/routine_catalogue.h"
#include "analysis/summary_load.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/section_entries.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// An item taking part in a check: its cell and whether its colours follow.
struct Taking {
    // A VB index expression, not a number: for detail items it contains the row offset, which is
    // known only when the generated code runs.
    std::string px;
    bool coloured;
};

// Collects the items that G_RelChk pairs with this check, in list order. An entry reads
// "item,check": for "BD_Qty,Sum" the comma is at 7, so the item is the first 6 characters and the
// check starts at 8. Names compare without regard to case, and an entry without a comma is
// skipped.
std::vector<Taking> taking_part(const GenContext& ctx, const Names& n, const std::string& check) {
    std::vector<Taking> items;
    const analysis::PartCounts& c = ctx.a.counts;
    for (const std::string& entry : ctx.a.derivations.G_RelChk) {
        const vb::Long comma = vb::InStr(entry, ",");
        if (comma == 0 || vb::UCase(vb::Mid(entry, comma + 1)) != vb::UCase(check)) continue;
        const std::string item = vb::Left(entry, comma - 1);
        const std::string kind = NamePrefix(item);
        const vb::Long number = analysis::ItemNoGet(ctx.a.items, item);
        std::string px;
        if (kind == "HD_") {
            px = std::to_string(number + c.G_HdPx);
        } else if (kind == "BD_") {
            // With number 3, G_BdPx 10, 5 items per row and De 2, the text is "13 + Wk_PxBase" and
            // the cell at run time is 13 + 10 = 23.
            px = std::to_string(number + c.G_BdPx) + " + Wk_PxBase";
        } else if (kind == "ED_") {
            // The offset is spelled out because Wk_PxBase in the check function is computed with
            // the body's item count, which need not equal that of the extended body.
            px = std::to_string(number + c.G_EdPx) + " + " + n.EdN + " * " + n.PP + ".De";
        } else if (kind == "TL_") {
            px = std::to_string(number + c.G_TlPx);
        } else {
            // Virtual items and other kinds are left out, so the check neither marks nor counts
            // them.
            continue;
        }
        items.push_back({px, analysis::IsTextCtrl(analysis::ObjClassGet(ctx.g.controls, item),
                                                  ctx.a.settings.G_SpecVarnok)});
    }
    return items;
}

void colour_line(GenContext& ctx, const Names& n, const Taking& t) {
    if (!t.coloured) return;
    const std::string colour = ctx.a.settings.G_ItemColor == "1" ? n.CL + "(" + t.px + ")" : "0";
    Line(ctx, "         Call QN_ColorSub(" + n.PP + ", " + n.CP + "(" + t.px + "), " + colour + ")");
}

// Printed in both outcomes. Wk_Count is the number of items taking part whose StatusC is
// Cn_Status2 or lower; a single one is enough to show the message and move the cursor.
void report_lines(GenContext& ctx, const Names& n) {
    Line(ctx, "      If Wk_Count > 0 Then");
    Line(ctx, "          Wk_Bool = QN_MsgLibrary(" + n.PP + ", \"RelCheck\")");
    Line(ctx, "          Wk_Bool = QN_CursorToError" + n.CallEmpty2);
    Line(ctx, "      End If");
}

// Each check owns one character, Chr$(number), in the RelCheckStatus string of its items. The
// string thus lists the checks an item currently fails, and an empty string means that none of
// them objects.
void rel_check_function(GenContext& ctx, const Names& n, const std::string& check, const std::string& routine,
                        const std::string& params, int number) {
    const std::string name = ItemRoutineName(ctx, "RelCheck", check);
    const std::string mark = "Chr$(" + std::to_string(number) + ")";
    const std::vector<Taking> items = taking_part(ctx, n, check);
    Line(ctx, RoutineHead("Function", name, "ByRef Pm_ErrorC As Integer"));
    Line(ctx, "Dim Wk_PxBase As Integer, Wk_Count As Integer, Wk_Pos1 As Integer");
    Line(ctx, "   " + name + " = 0");
    // A screen that is not operable returns 0 and leaves the marks and states of the items as they
    // were.
    Line(ctx, "   If Not " + n.PP + ".Operable Then Exit Function");
    Line(ctx, "   Wk_PxBase = " + n.BdN + " * " + n.PP + ".De");
    CallLine(ctx, "   Ck_Error = " + routine + "(" + ConvArgParmL(ctx, params, "") + ")");
    Line(ctx, "   " + name + " = Ck_Error");
    Line(ctx, "   If QN_IsError(Ck_Error) = 0 Then");
    for (const Taking& t : items) {
        const std::string c = n.CP + "(" + t.px + ")";
        Line(ctx, "      Wk_Pos1 = InStr(" + c + ".RelCheckStatus, " + mark + ")");
        // Cuts out only this check's mark. With marks 1, 2, 3 and number 2, Wk_Pos1 is 2, and
        // Left$ of 1 joined to Mid$ from 3 leaves 1 and 3. The test for a position above 0 is
        // needed because Left$ with length -1 is a run-time error.
        Line(ctx, "      If Wk_Pos1 > 0 Then " + c + ".RelCheckStatus = Left$(" + c + ".RelCheckStatus, Wk_Pos1 - 1) & Mid$(" +
                      c + ".RelCheckStatus, Wk_Pos1 + 1)");
        // The state is raised by 3 only when no other check has its mark in the string. This has
        // to follow the removal above, or the check's own old mark would block it.
        Line(ctx, "      If " + c + ".StatusC => Cn_Status3 And " + c + ".StatusC <= Cn_Status5 And " + c +
                      ".RelCheckStatus = \"\" Then");
        Line(ctx, "         " + c + ".StatusC = " + c + ".StatusC + 3");
        colour_line(ctx, n, t);
        Line(ctx, "      ElseIf " + c + ".StatusC <= Cn_Status2 Then");
        Line(ctx, "         Wk_Count = Wk_Count + 1");
        Line(ctx, "      End If");
    }
    report_lines(ctx, n);
    Line(ctx, "   Else");
    for (const Taking& t : items) {
        const std::string c = n.CP + "(" + t.px + ")";
        // Appends the mark only when it is absent. The passing branch removes one occurrence, so a
        // mark entered twice by repeated failures would stay behind after the check passes.
        Line(ctx, "      If InStr(" + c + ".RelCheckStatus, " + mark + ") = 0 Then " + c + ".RelCheckStatus = " + c +
                      ".RelCheckStatus & " + mark);
        Line(ctx, "      If " + c + ".StatusC >= Cn_Status6 Then");
        // Takes back the 3 that the passing branch adds.
        Line(ctx, "         " + c + ".StatusC = " + c + ".StatusC - 3");
        colour_line(ctx, n, t);
        Line(ctx, "      ElseIf " + c + ".StatusC <= Cn_Status2 Then");
        Line(ctx, "         Wk_Count = Wk_Count + 1");
        Line(ctx, "      End If");
    }
    // The parameter is ByRef and is counted up, not set, so a caller running several checks in a
    // row gets the number that failed.
    Line(ctx, "      Pm_ErrorC = Pm_ErrorC + 1");
    std::string error_routine;
    const std::string error_params = FormRoutine(ctx, "ErrorMsg", error_routine);
    if (error_params != kNoRoutine) {
        // Printed before the report lines, whose message call receives the same screen record.
        CallLine(ctx, "      " + n.PP + ".ErrorMsg = " + error_routine + "(" + ConvArgParmL(ctx, error_params, "") + ")");
    }
    report_lines(ctx, n);
    Line(ctx, "   End If");
    EndRoutine(ctx, "Function");
}

}  // namespace

void XGenQnRelCheck(GenContext& ctx) {
    const Names n(ctx);
    const analysis::RoutineCatalogue& cat = ctx.a.catalogue;
    int number = 0;
    for (std::size_t i = 0; i < cat.G_RtnKey.size(); ++i) {
        const std::string& key = cat.G_RtnKey[i];
        if (vb::UCase(analysis::RtnEntryEvent(key)) != "RELCHECK") continue;
        // Counts RelCheck entries only, in catalogue order: if the second and fifth entries are
        // RelCheck routines, they get 1 and 2. The numbers must differ within a form, since they
        // tell the marks apart.
        ++number;
        const std::string check = analysis::RtnEntryObject(key);
        const std::string params = analysis::RtnEntryParams(key);
        rel_check_function(ctx, n, check, cat.G_RtnName[i], params, number);
    }
}

// Writes an If chain that finds the part by Tx, and within it a Select Case that finds the item by
// Px.
void XGenQnSetCheck(GenContext& ctx) {
    const Names n(ctx);
    const std::string& PP = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "SetCheck"),
                          "ByVal CC_NewVal, ByVal Pm_Status As Integer, ByVal Pm_HandIn As Boolean"));
    Line(ctx, "Dim Wk_PxBase As Integer");
    // This branch stays empty. It gives the chain its opening If, so each part can be an ElseIf
    // whichever of them is the first to have controls.
    Line(ctx, "   If " + PP + ".Tx < 0 Then");
    struct Block {
        const char* code;
        const std::string& limit;
        const std::string* row_items;  // the row offset of a detail part
    } blocks[] = {{"HD_", n.BdTx, nullptr}, {"BD_", n.EdTx, &n.BdN}, {"ED_", n.TlTx, &n.EdN}, {"TL_", n.TxC, nullptr}};
    for (const Block& b : blocks) {
        const PartEntries part = PartEntriesOf(ctx, b.code);
        if (part.controls == 0) continue;
        Line(ctx, "   ElseIf " + PP + ".Tx < " + b.limit + " Then");
        if (b.row_items) Line(ctx, "      Wk_PxBase = " + *b.row_items + " * " + PP + ".De");
        Line(ctx, "      Select Case " + PP + ".Px");
        for (vb::Integer k = part.first; k < part.end_controls; ++k) {
            const std::string item = part.item(ctx, k);
            // Items with pre-check code "X" and labels get no Case, so a value given for them runs
            // neither a check nor a derivation.
            if (analysis::ItemPreCheckGet(ctx.qnvb, item) == "X") continue;
            if (analysis::ObjClassGet(ctx.g.controls, item) == "LABEL") continue;
            Line(ctx, "         Case " + part.px0(ctx, k) + (b.row_items ? " + Wk_PxBase" : ""));
            Line(ctx, "            Call " + ItemRoutineName(ctx, "Check", vb::Mid(item, 4)) +
                          "(CC_NewVal, Pm_Status, False, Pm_HandIn)");
            // Mode "T" prints derivations only: GenRelCheckCall returns before its relation checks
            // unless the mode is "C" or "R", so its result is of no use here.
            GenRelCheckCall(ctx, item, "T");
        }
        Line(ctx, "      End Select");
    }
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
