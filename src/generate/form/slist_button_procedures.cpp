// The Click procedure of a selection-list button (CS_<Short>): it moves the
// cursor to the item <Short> with the flag that makes the item open its
// selection list (the developer's Slist routine).  The button's focus, key and
// mouse procedures follow.
#include <map>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "generate/form/button_procedures.h"
#include "generate/form/code_emitters.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

std::string text_of(const vb::Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }

}  // namespace

void GenCS(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index) {
    const std::string ctl = vb::UCase(vb::RTrim(name));
    const std::string c = vb::UCase(cls);
    const std::string Short = vb::Mid(ctl, 4);
    const ButtonParams params(c, index);
    const routines::Names n(ctx);
    const analysis::PartCounts& k = ctx.a.counts;

    // The item's part, and the cells of the items before it: a head or tail
    // row counts the elements of its control (an option-button group has a
    // cell per button); a body or extended-body row counts one cell, whatever
    // number of rows its control array shows.  A virtual item has a cell but
    // no control: those of the item's own part before it are counted apart,
    // so that the control index leaves them out.
    vb::Long cells = 0;
    std::string part;
    bool found = false;
    std::map<char, vb::Long> virtual_cells;  // by the part's letter: H, B, E, T
    for (vb::Integer row = 0; row < ctx.qnvb.PP.LastDe; ++row) {
        part = vb::UCase(text_of(runtime::VL_QNVB_BD_Prefix(ctx.qnvb, row))) + "_";
        const std::string abbr = vb::UCase(text_of(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row)));
        if (abbr == vb::UCase(Short)) {
            found = true;
            break;
        }
        if (part.size() == 3 && part[1] == 'V') {
            ++cells;
            ++virtual_cells[part[0]];
            continue;
        }
        if (part == "BD_" || part == "ED_") {
            ++cells;
            continue;
        }
        const vb::Integer max_index = analysis::ObjMaxIndexGet(ctx.g.controls, part + abbr);
        cells += (max_index < 0 ? 0 : max_index) + 1;
    }
    const vb::Long controls_less = found ? virtual_cells[part[0]] : 0;

    std::string tx, px;
    bool body = false, ext = false;
    if (found && part == "HD_") {
        tx = std::to_string(cells - controls_less);
        px = std::to_string(cells);
    } else if (found && part == "BD_") {
        const vb::Long kk = cells - k.G_BdPx;
        tx = std::to_string(k.G_BdTx + kk - controls_less) + " + Wk_TxBase";
        px = std::to_string(k.G_BdPx + kk) + " + Wk_PxBase";
        body = true;
    } else if (found && part == "ED_") {
        const vb::Long kk = cells - k.G_BdPx - ctx.a.items.G_BdN;
        tx = std::to_string(k.G_EdTx + kk - controls_less) + " + Wk_TxBase";
        px = std::to_string(k.G_EdPx + kk) + " + Wk_PxBase";
        ext = true;
    } else if (found && part == "TL_") {
        const vb::Long kk = cells - k.G_BdPx - ctx.a.items.G_BdN - ctx.a.items.G_EdN;
        tx = std::to_string(k.G_TlTx + kk - controls_less);
        px = std::to_string(k.G_TlPx + kk);
    } else {
        // a virtual item, or no item of that name
        analysis::MsgBoxLog(ctx.messages,
                            "コマンド " + ctl + " は、ヘッド、ボディ、またはテールの項目と対応させることが必要です。", 48);
        return;
    }

    std::string routine;
    if (routines::ItemRoutine(ctx, Short, "Slist", routine) == routines::kNoRoutine) {
        analysis::MsgBoxLogToldOnce(ctx.messages, "コマンド " + ctl + " に対応する Slist 高級イベントルーチンが必要です。", 48);
        return;
    }

    OutputSink& out = ctx.out();
    const std::string& PP = n.PP;
    out.print("Private Sub " + ctl + "_Click(" + params.click + ") 'Generated.");
    out.print("Dim Wk_Slisted, Wk_SaveTx As Integer");
    if (body || ext) out.print("Dim Wk_TxBase As Integer, Wk_PxBase As Integer");
    if (ctx.a.settings.G_SpecVarnok) out.print("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then Exit Sub");
    out.print("   " + PP + ".ButtonClick = True");
    out.print("   If Not " + PP + ".Operable Then Exit Sub");
    if (body || ext) {
        const std::string& per_row_cells = body ? n.BdN : n.EdN;
        const std::string& per_row_controls = body ? n.BdC : n.EdC;
        const std::string top = PP + (body ? ".TopDe" : ".TopEDe");
        out.print("   If " + PP + ".De2 >= 0 And " + PP + ".Tx " + (body ? "< " : ">= ") + n.EdTx + " Then");
        out.print("      Wk_PxBase = " + per_row_cells + " * " + PP + ".De");
        out.print("      Wk_TxBase = " + per_row_controls + " * (" + PP + ".De - " + top + ")");
        out.print("   Else");
        out.print("      Wk_PxBase = " + per_row_cells + " * " + top);
        out.print("      Wk_TxBase = 0");
        out.print("   End If");
    }
    out.print("   If QN_CursorCheck" + n.CallArgs + n.CP + "(" + px + ").TypeA, " + tx + ") Then");
    out.print("      " + PP + ".SlistCall = True");
    out.print("      " + PP + ".CursorDirection = Cn_Direction1 '1: Next");
    out.print("      Call QN_CursorMove" + n.CallArgs2 + tx + ")");
    if (c == "SSCOMMAND5") out.print("      If " + PP + ".Tx <> " + tx + " Then " + PP + ".SSCommand5Ajst = True");
    out.print("   Else");
    out.print("      Beep");
    out.print("      Call QN_CursorCurrent" + n.CallNoArgs2);
    out.print("   End If");
    out.print("   " + PP + ".CursorDirection = 0");
    out.print("End Sub");
    out.print("");

    ButtonProcedures(ctx, ButtonKind::SelectionList, ctl, c, params);
}

}  // namespace korvale::generate::form
