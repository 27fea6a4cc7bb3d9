// The whole-screen initial-value routines: QN_InitValAll_<FormBase> (every
// part back to its initial values, the row counters and scroll bars reset,
// the developer's Init routines called), QN_InitValBd_<FormBase> (the body
// rows alone, edition pqm) and QN_InitValSub_<FormBase> (one cell given its
// initial value and shown).
#include "analysis/item_table.h"
#include "generate/library/block_routines.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// The names a row block uses for the body or the extended body.
struct RowWords {
    // row_words fills this by position, so a new member or a changed order must be matched in both
    // of its lists.
    std::string Scrl, LastDe, AlreadyCDe, Rows, InitValDe, ScrlMax, LastReadDe, TopDe, ScrlBar, TheScrlBar, UnDoDeOp,
        ActiveDe;
};

RowWords row_words(const GenContext& ctx, const Names& n, bool body) {
    if (body)
        return {RoutineName(ctx, "Scrl"), "LastDe", "AlreadyCDe", n.BodyRows, RoutineName(ctx, "InitValBdDe"),
                "QN_ScrlMax", "LastReadDe", "TopDe", "QN_ScrlBar", "TheScrlBar", "UnDoDeOp", "ActiveDe"};
    return {RoutineName(ctx, "EScrl"), "LastEDe", "AlreadyCEDe", n.EBodyRows, RoutineName(ctx, "InitValEdDe"),
            "QN_EScrlMax", "LastReadEDe", "TopEDe", "QN_EScrlBar", "TheEScrlBar", "UnDoEDeOp", "ActiveEDe"};
}

// Sets every row of the part to its initial values.  all_lines: with the
// LastReadDe reset and the undo and active-row lines (QN_InitValAll).
void row_block(GenContext& ctx, const Names& n, bool body, bool all_lines) {
    const RowWords w = row_words(ctx, n, body);
    const std::string& PP = n.PP;
    Line(ctx, "   Call " + w.Scrl + "(0, False)");
    Line(ctx, "   " + PP + ".MaskMode = True");
    Line(ctx, "   " + PP + ".SuppressMultiTlDerived = True");
    Line(ctx, "   " + PP + ".De = 0: " + PP + ".De2 = 0");
    const bool some_rows = ctx.a.settings.G_InitValOpt != "0";
    if (some_rows) {
        // Wk_De becomes the last row to reset, and the loop includes it. With a row limit of 20
        // and LastDe 5 it is 6, so rows 0 to 6 are reset; LastDe 20 gives 21, cut back to 20.
        // LastDe 0 gives 1, which is raised to 20 as long as AlreadyCDe is False, so that the
        // first run covers every row.
        Line(ctx, "   Wk_De = " + PP + "." + w.LastDe + " + 1");
        Line(ctx, "   If (Wk_De = 1 And " + PP + "." + w.AlreadyCDe + " = False) Or Wk_De > " + w.Rows +
                      " Then Wk_De = " + w.Rows);
        Line(ctx, "   Do While " + PP + ".De <= Wk_De");
    } else {
        Line(ctx, "   Do While " + PP + ".De <= " + w.Rows);
    }
    // Suppression is lifted just before the last row, so the tail derivations are not repeated for
    // each row.
    Line(ctx, "      If " + PP + ".De = " + w.Rows + " Then " + PP + ".SuppressMultiTlDerived = False");
    // The text after the apostrophe is a VB comment: the row is not passed as an argument, so De
    // and De2 must be set before the call.
    Line(ctx, "      Call " + w.InitValDe + "(-2, False, Cn_Status0) ', " + PP + ".De");
    Line(ctx, "      " + PP + ".De = " + PP + ".De + 1: " + PP + ".De2 = " + PP + ".De");
    Line(ctx, "   Loop");
    // A loop that ends before the last data row leaves the tail derivations
    // suppressed otherwise.
    if (some_rows) Line(ctx, "   " + PP + ".SuppressMultiTlDerived = False");
    // Set after the loop, whose bound may read it: with some_rows, later runs that find LastDe at
    // 0 reset only rows 0 and 1.
    Line(ctx, "   " + PP + "." + w.AlreadyCDe + " = True");
    Line(ctx, "   " + PP + ".De = 0: " + PP + ".De2 = -1");
    // LastDe may be zeroed only now, since the loop bound can come from it, and it has to be zero
    // before the scroll routine is called.
    Line(ctx, "   " + PP + "." + w.LastDe + " = 0: Call " + w.ScrlMax + "(" + PP + ")");
    if (all_lines) Line(ctx, "   " + PP + "." + w.LastReadDe + " = 0");
    if (ctx.shell.G_Lib == "kef") {
        Line(ctx, "   " + PP + "." + w.TopDe + " = 0: " + PP + "." + w.TheScrlBar + ".Value = " + PP + "." + w.TopDe);
    } else {
        Line(ctx, "   " + PP + "." + w.TopDe + " = 0: " + w.ScrlBar + "(" + PP + ".ScX) = " + PP + "." + w.TopDe);
    }
    Line(ctx, "   " + PP + ".MaskMode = False");
    // XGenQnInitValBd stops here and writes its own undo and active-row lines, so that they come
    // out even without body items.
    if (!all_lines) return;
    Line(ctx, "   " + PP + "." + w.UnDoDeOp + " = 0");
    Line(ctx, "   " + PP + "." + w.ActiveDe + " = -1");
}

// Gives every cell from the start its defined in/out code back.
void in_out_loop(GenContext& ctx, const Names& n) {
    // Writes the loop body and its Loop; the caller must already have written the Do While with
    // its bound. The second byte of InOutMode is copied over the lowest: &H0301 gives 3, then 3 *
    // 256 + 3, which is &H0303.
    const std::string CP = n.CP + "(Wk_Px)";
    Line(ctx, "      Wk_InOutMode = " + CP + ".InOutMode \\ 256");
    Line(ctx, "      Wk_InOutMode = Wk_InOutMode And &HFF");
    Line(ctx, "      " + CP + ".InOutMode = Wk_InOutMode * 256 + Wk_InOutMode");
    Line(ctx, "      Wk_Px = Wk_Px + 1");
    Line(ctx, "   Loop");
}

// With keep_head the generated code picks the first cell at run time. IsMissing tests only whether
// the argument was given, so passing even False leaves the head cells alone.
void start_block(GenContext& ctx, const Names& n, bool keep_head) {
    if (!keep_head) {
        Line(ctx, "   Wk_Px = 0");
        return;
    }
    Line(ctx, "   If IsMissing(Pm_SprsHdClr) Then");
    Line(ctx, "      Wk_Px = 0");
    Line(ctx, "   Else");
    Line(ctx, "      Wk_Px = " + n.BdPx);
    Line(ctx, "   End If");
}

void fixed_part_block(GenContext& ctx, const Names& n, const std::string& word, int indent) {
    Line(ctx, Ind(indent) + n.PP + ".MaskMode = True");
    Line(ctx, Ind(indent + 3) + "Call " + RoutineName(ctx, word) + "(-2, False, Cn_Status0)");
    Line(ctx, Ind(indent) + n.PP + ".MaskMode = False");
}

void init_call(GenContext& ctx, const std::string& routine, const std::string& params) {
    CallLine(ctx, "   Wk_Var = " + routine + "(" + ConvArgParmL(ctx, params, "") + ")");
}

}  // namespace

// The order of the emitted steps matters: in/out codes first, then the parts, then the developer's
// Init routines, which can thus replace the standard values, and last the copy into IniStr, which
// takes in whatever TpStr holds after them.
void XGenQnInitValAll(GenContext& ctx) {
    const Names n(ctx);
    const std::string& PP = n.PP;
    const analysis::FormState& f = ctx.a.form;
    const bool keep_head = ctx.a.settings.G_SprsHdClr == "1";

    // The parameter is an untyped Optional, hence a Variant, which IsMissing needs; without
    // keep_head neither the parameter nor a test of it is written.
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "InitValAll"), keep_head ? "Optional ByVal Pm_SprsHdClr" : ""));
    Line(ctx, "Dim Wk_Px As Integer, Wk_De As Integer, Wk_InOutMode As Long");
    start_block(ctx, n, keep_head);
    Line(ctx, "   Do While Wk_Px < " + n.PxC);
    in_out_loop(ctx, n);
    if (f.G_HdC > 0) {
        if (keep_head) {
            Line(ctx, "   If IsMissing(Pm_SprsHdClr) Then");
            fixed_part_block(ctx, n, "InitValHd", 6);
            Line(ctx, "   End If");
        } else {
            fixed_part_block(ctx, n, "InitValHd", 3);
        }
    }
    if (f.G_TlC > 0) fixed_part_block(ctx, n, "InitValTl", 3);
    if (f.G_BdC > 0) row_block(ctx, n, true, true);
    if (f.G_EdC > 0) row_block(ctx, n, false, true);
    if (ctx.a.settings.G_SpecVarnok) {
        // Each item's label shows or hides with the item.
        for (vb::Integer De = 0; De < ctx.qnvb.PP.LastDe; ++De) {
            // This loop runs at generation time; a null or empty abbreviation is turned into an
            // empty string, which leaves the bare name "LB_".
            const vb::Variant abbr = runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, De);
            const std::string short_name = abbr.is_null() || abbr.is_empty() ? std::string() : vb::CStr(abbr);
            BlockNoChangedSub(ctx, "LB_" + vb::UCase(short_name), De, kLabelFromInitialBit);
        }
        Line(ctx, "   " + PP + ".ActiveBlockNo = 1");
        Line(ctx, "   Call " + RoutineName(ctx, "BlockNoChanged"));
        Line(ctx, "   " + PP + ".ClickPosition = -1");
    }
    Line(ctx, "   " + PP + ".InitValStatus = " + PP + ".Mode");
    if (!ctx.g.controls.G_StatusBarKind.empty()) Line(ctx, "   Call QN_StatusClear(" + PP + ", Cn_ClErrorStatus)");

    std::string routine;
    const std::string params = FormRoutine(ctx, "Init", routine);
    if (params != kNoRoutine) init_call(ctx, routine, params);

    const std::vector<std::string>& items = ctx.a.items.G_Item;
    // Clamped at 0 because a negative count would become a huge index as size_t.
    const auto head_items = static_cast<std::size_t>(std::max<vb::Integer>(0, ctx.a.items.G_HdN));
    const auto item_init = [&](std::size_t i) {
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagInit - 1;
        if (items[i].size() <= flag || items[i][flag] != '1') return;
        const std::string short_name = analysis::ItemEntryShortName(items[i]);
        std::string name;
        const std::string item_params = ItemRoutine(ctx, short_name, "Init", name);
        init_call(ctx, name, item_params);
    };
    // Only the Init calls of the head items stand inside this If. With 3 head items out of 5, End
    // If is written before item 3; with 3 items or fewer the loop never gets there, and the line
    // after it closes the block instead.
    if (keep_head) Line(ctx, "   If IsMissing(Pm_SprsHdClr) Then");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (keep_head && i == head_items) Line(ctx, "   End If");
        item_init(i);
    }
    if (keep_head && items.size() <= head_items) Line(ctx, "   End If");

    // Starts from the same cell as the first loop, so a kept head also keeps its IniStr.
    start_block(ctx, n, keep_head);
    Line(ctx, "   Do While Wk_Px < " + n.PxC);
    Line(ctx, "      " + n.CP + "(Wk_Px).IniStr = " + n.CP + "(Wk_Px).TpStr");
    Line(ctx, "      Wk_Px = Wk_Px + 1");
    Line(ctx, "   Loop");
    EndRoutine(ctx, "Sub");
}

void XGenQnInitValBd(GenContext& ctx) {
    if (ctx.shell.G_Spec != "pqm") return;
    const Names n(ctx);
    const std::string& PP = n.PP;
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "InitValBd"), ""));
    Line(ctx, "Dim Wk_Px As Integer, Wk_InOutMode As Long, Wk_De As Integer");
    // In/out codes are restored for the cells from here up to the first tail cell, while values
    // are reset for the body rows only.
    Line(ctx, "   Wk_Px = " + n.BdPx);
    Line(ctx, "   Do While Wk_Px < " + n.TlPx);
    in_out_loop(ctx, n);
    if (ctx.a.form.G_BdC > 0) row_block(ctx, n, true, false);
    Line(ctx, "   " + PP + ".UnDoDeOp = 0");
    Line(ctx, "   " + PP + ".ActiveDe = -1");
    Line(ctx, "   " + PP + ".InitValStatus = Cn_ModeDataChanged");
    EndRoutine(ctx, "Sub");
}

void XGenQnInitValSub(GenContext& ctx) {
    const Names n(ctx);
    const std::string& PP = n.PP;
    const analysis::FormSettings& s = ctx.a.settings;
    const std::string cell_type = ctx.shell.G_Lib == "old" ? "QN_CP" : "clsCP";
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "InitValSub"),
                          "CP As " + cell_type + ", ByVal Pm_Value, ByVal Pm_Status As Integer"));
    Line(ctx, "Dim Wk_TxVariant");
    Line(ctx, "   Call QN_InitValSub(" + PP + ", CP, Pm_Value, Pm_Status)");
    // A Null answer skips everything down to the End If, so neither text nor colour is set.
    Line(ctx, "   Wk_TxVariant = QN_TxVariant(" + PP + ", CP.CpPx)");
    Line(ctx, "   If Not IsNull(Wk_TxVariant) Then");
    Line(ctx, "      Call QN_CtSet(" + PP + ", CP.CpPx, CP.TpStr, CP.TypeA, False)");
    const bool colours = s.G_ItemColor == "1";
    if (s.G_SpecVarnok) {
        Line(ctx, "      Call QN_CtSet2(" + PP + ", CP)");
        // The colour codes exist only with item colours on.
        if (Aux(ctx, 1) == "1" && colours)
            Line(ctx, "      If " + n.CL + "(CP.CpPx) Mod 10 = 9 Then " + n.CL + "(CP.CpPx) = 0");
    }
    // The reset of colour codes ending in 9, such as 19, to 0 has to come before this, because the
    // colour call reads the code. Without item colours the code is fixed at 0 and only two cell
    // types are coloured.
    if (colours) {
        Line(ctx, "      Call QN_ColorSub2(" + PP + ", CP, " + n.CL + "(CP.CpPx), Wk_TxVariant)");
    } else {
        Line(ctx, "      If (CP.TypeA = Cn_NormalOrV Or CP.TypeA = Cn_InputOnly) Then Call QN_ColorSub2(" + PP +
                      ", CP, 0, Wk_TxVariant)");
    }
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
