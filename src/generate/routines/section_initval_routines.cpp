// The per-part initial-value routines QN_InitValHd_, QN_InitValTl_,
// QN_InitValBdDe_ and QN_InitValEdDe_<FormBase>: set every item of the part
// (or of the current row), or one item, to its initial value and set the tab
// stops; with InitValDerived on, the follow-up routines that run the
// derivations of one item after its value is set.
#include "generate/routines/initial_values.h"

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/summary_load.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/section_entries.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Null and empty variants become empty text here, so the comparisons below need no test of their
// own.
std::string text_of(const vb::Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }

// Flag numbers start at 1. An entry too short to hold the flag counts as not having it.
bool entry_flag(const std::string& entry, vb::Integer n) {
    const std::size_t at = analysis::kItemFlagsOffset + static_cast<std::size_t>(n) - 1;
    return at < entry.size() && entry[at] == '1';
}

// Writes the initial-value Sub of one part, then its follow-up Subs. The part code given to the
// constructor settles the layout: row parts address cells relative to Wk_PxBase, while the head
// and tail use fixed indexes.
class PartRoutine {
public:
    PartRoutine(GenContext& ctx, const std::string& code)
        : ctx_(ctx), n_(ctx), part_(PartEntriesOf(ctx, code)), rows_(!part_.fixed),
          word_(code == "HD_" ? "InitValHd" : code == "TL_" ? "InitValTl" : code == "BD_" ? "InitValBdDe" : "InitValEdDe"),
          derived_(ctx.a.settings.G_InitValDerived == "1") {}

    void write() {
        if (part_.controls == 0) return;
        head();
        // Basic has no nested Subs, so the items that need a follow-up routine are collected here
        // and their routines are written after the main Sub is closed.
        std::vector<vb::Integer> follow_ups;
        // Runs to end_items, not end_controls, so items without a control get their initial value
        // too.
        for (vb::Integer k = part_.first; k < part_.end_items; ++k) {
            if (!written(k)) continue;
            if (item_block(k)) follow_ups.push_back(k);
        }
        // Has to follow the item blocks: the recalculation must find all the part's initial values
        // already set.
        if (derived_) recalc_block();
        EndRoutine(ctx_, "Sub");
        for (vb::Integer k : follow_ups) follow_up(k);
    }

private:
    // Not pre-check "X"; in the head and the tail, not the repeat of the entry before.
    bool written(vb::Integer k) const {
        if (analysis::ItemPreCheckGet(ctx_.qnvb, part_.item(ctx_, k)) == "X") return false;
        return rows_ || k == part_.first || !part_.repeats(ctx_, k);
    }

    // Gives "12" in the head or tail and "12 + Wk_PxBase" in a row part. Every Sub that uses this
    // text for a row must have Wk_PxBase as a local or a parameter.
    std::string cell(vb::Integer k) const { return part_.px0(ctx_, k) + (rows_ ? " + Wk_PxBase" : ""); }

    // Writes the declarations and the tab-stop part. Pm_Px chooses the scope: -2 means the whole
    // part or current row, a value from 0 up means the one item with that cell index.
    void head() {
        const analysis::PartCounts& c = ctx_.a.counts;
        const analysis::FormState& f = ctx_.a.form;
        const std::string& PP = n_.PP;
        const std::string& CallArgs = n_.CallArgs;
        Line(ctx_, RoutineHead("Sub", RoutineName(ctx_, word_),
                               "ByVal Pm_Px As Integer, ByVal Pm_SetInOut As Integer, ByVal Pm_Status As Integer"));
        Line(ctx_, rows_ ? "Dim Wk_TxVariant As Variant, Wk_PxBase As Integer" : "Dim Wk_TxVariant As Variant");
        Line(ctx_, "Dim RC_ErrorC As Integer, Wk_ww As Integer");
        const bool varnok = ctx_.a.settings.G_SpecVarnok;
        if (rows_) {
            const bool body = part_.code == "BD_";
            const std::string& first_px = body ? n_.BdPx : n_.EdPx;
            // Last cell of the first row, inclusive: 20 + 6 - 1 = 25 for six items from cell 20.
            // It counts items, whereas the tab-stop range below counts only the entries with a
            // control.
            const vb::Long row_end_px = body ? c.G_BdPx + ctx_.a.items.G_BdN - 1 : c.G_EdPx + ctx_.a.items.G_EdN - 1;
            const vb::Integer controls = body ? f.G_BdC : f.G_EdC;
            Line(ctx_, "   Wk_PxBase = " + (body ? n_.BdN : n_.EdN) + " * " + PP + ".De");
            Line(ctx_, "   If Pm_Px = -2 Then");
            // The Null test guards the tab stops and the SetDeInO routine, as both need a control
            // for the row. The QN_CpInit call stays outside the test, so the row's cells are
            // initialised either way.
            Line(ctx_, "      Wk_TxVariant = QN_TxVariant(" + PP + ", " + first_px + " + Wk_PxBase)");
            if (varnok)
                Line(ctx_, "      Call QN_CpInit" + CallArgs + "Wk_PxBase + " + first_px + ", Wk_PxBase + " +
                               std::to_string(row_end_px) + ")");
            Line(ctx_, "      If Not IsNull(Wk_TxVariant) Then");
            std::string routine;
            // The developer's SetDeInO routine is called before the tab stops are set, so
            // QN_TabStop runs after whatever it changed.
            const std::string params = FormRoutine(ctx_, "SetDeInO", routine);
            if (params != kNoRoutine)
                CallLine(ctx_, "         Wk_Var = " + routine + "(" + ConvArgParmL(ctx_, params, "") + ")");
            Line(ctx_, "         Call QN_TabStop" + CallArgs + "Wk_TxVariant, Wk_TxVariant + " +
                           std::to_string(controls - 1) + ", Pm_SetInOut)");
            Line(ctx_, "      End If");
        } else {
            const bool head = part_.code == "HD_";
            Line(ctx_, "   If Pm_Px = -2 Then");
            if (head) {
                Line(ctx_, "      Call QN_TabStop" + CallArgs + "0, " + std::to_string(f.G_HdC - 1) + ", Pm_SetInOut)");
                // The head's cells end just before the first body cell, hence G_BdPx - 1; this
                // takes in head items without a control, which the tab-stop range leaves out.
                if (varnok) Line(ctx_, "      Call QN_CpInit" + CallArgs + "0, " + std::to_string(c.G_BdPx - 1) + ")");
            } else {
                Line(ctx_, "      Call QN_TabStop" + CallArgs + n_.TlTx + ", " + std::to_string(c.G_TlTx + f.G_TlC - 1) +
                               ", Pm_SetInOut)");
                if (varnok)
                    Line(ctx_, "      Call QN_CpInit" + CallArgs + n_.TlPx + ", " + std::to_string(c.G_PxC - 1) + ")");
            }
        }
        Line(ctx_, "   ElseIf Pm_Px >= 0 Then");
        Line(ctx_, "      Wk_TxVariant = QN_TxVariant(" + PP + ", Pm_Px)");
        // For a single item the range has the same control at both ends. If the cell has no
        // control, nothing is called.
        Line(ctx_, "      If Not IsNull(Wk_TxVariant) Then Call QN_TabStop" + CallArgs +
                       "Wk_TxVariant, Wk_TxVariant, Pm_SetInOut)");
        Line(ctx_, "   End If");
    }

    // The item block; true when the item gets a follow-up routine.
    bool item_block(vb::Integer k) {
        const std::string item = part_.item(ctx_, k);
        const std::string short_name = vb::Mid(item, 4);
        const std::string& entry = ctx_.a.items.G_Item[static_cast<std::size_t>(k)];
        const std::string c = n_.CP + "(" + cell(k) + ")";
        const std::string set = "      Call " + RoutineName(ctx_, "InitValSub") + "(" + c + ", ";
        const analysis::FormSettings& s = ctx_.a.settings;
        // The item records are read with the index of the item table, so both must be in the same
        // order; warnings() compares the names to notice when they are not.
        const auto De = static_cast<vb::Integer>(k);
        const std::string type = vb::Trim(text_of(runtime::VL_QNVB_BD_TypeNm(ctx_.qnvb, De)));
        const std::string fixed = text_of(runtime::VL_QNVB_BD_Fixed(ctx_.qnvb, De));
        const std::string format = text_of(runtime::VL_QNVB_BD_FormatCh(ctx_.qnvb, De));
        const std::string kind = NamePrefix(item);
        const bool is_virtual = kind == "BV_" || kind == "EV_" || kind == "HV_" || kind == "TV_";

        Line(ctx_, "   If Pm_Px = -2 Or Pm_Px = " + cell(k) + " Then '" + short_name);
        char value_case = 'd';
        if (entry_flag(entry, analysis::kFlagInitVal)) {
            value_case = 'a';
            std::string routine;
            const std::string params = ItemRoutine(ctx_, short_name, "InitVal", routine);
            CallLine(ctx_, set + routine + "(" + ConvArgParmL(ctx_, params, "") + "), Pm_Status)");
        } else if (s.G_SpecVarnok && Aux(ctx_, 1) == "1" && (type == "日付" || type == "時刻") && fixed == "Y" &&
                   !format.empty()) {
            value_case = 'b';
            Line(ctx_, set + "\"" + FmtSkeleton(format) + "\", Pm_Status)");
        } else if (!is_virtual && s.G_InitValTag != "0") {
            value_case = 'c';
            // In a row part the Tag is read from element 0 of the control array whatever the
            // current row, so all rows start from the same Tag.
            const std::string ctl = analysis::CtrlRefGet(rows_ ? item + "(0)" : item, ctx_.a.form.G_UserDoc);
            Line(ctx_, set + "QN_Val5(" + c + ", " + n_.FormRef + ctl + ".Tag), Pm_Status)");
        } else {
            Line(ctx_, set + "Null, Pm_Status)");
        }
        const bool follow_up = derived_ && HasOuterDeriv(ctx_, item);
        // The follow-up call is written after the value is set because the follow-up routine reads
        // the new value back from the cell.
        if (follow_up) {
            Line(ctx_, "      Call " + ItemRoutineName(ctx_, word_, short_name) +
                           (rows_ ? "(Pm_Px, Wk_PxBase)" : "(Pm_Px)"));
        }
        // These messages go to the log while the code is generated; nothing of them reaches the
        // Basic text.
        warnings(item, short_name, entry, value_case, De);
        Line(ctx_, "   End If");
        return follow_up;
    }

    void warnings(const std::string& item, const std::string& short_name, const std::string& entry, char value_case,
                  vb::Integer De) {
        const auto info = [&](const std::string& text) { analysis::MsgBoxLog(ctx_.messages, text, 64); };
        if (value_case == 'a') {
            if (!derived_) return;
            const std::string head = "初期値派生という設定なので、オブジェクト " + item +
                                     " に InitVal 高級イベントルーチンで設定した値が ";
            // A value set by the InitVal routine may be overwritten once derivations run. Only one
            // message is given, and Derived goes before DerivedC.
            if (entry_flag(entry, analysis::kFlagDerived)) {
                info(head + "Derived で書き換えられるかもしれません。");
            } else if (entry_flag(entry, analysis::kFlagDerivedC)) {
                info(head + "DerivedC で書き換えられるかもしれません。");
            }
            return;
        }
        const vb::Variant fixed = runtime::VL_QNVB_BD_Fixed(ctx_.qnvb, De);
        const vb::Variant in_out = runtime::VL_QNVB_BD_InOutM(ctx_.qnvb, De);
        if (fixed.is_null() || in_out.is_null() || text_of(fixed) != "Y") return;
        const std::string codes = text_of(in_out);
        // Only items whose mode codes contain 2 or 3 are of interest here; an item without either
        // gets no message.
        if (codes.find('2') == std::string::npos && codes.find('3') == std::string::npos) return;
        if (vb::UCase(text_of(runtime::VL_QNVB_BD_ObjAbbr(ctx_.qnvb, De))) != vb::UCase(short_name))
            info("次のメッセージに誤りがあります。");
        // Applies when the value came from the Tag or is Null. An item that starts with the date
        // or time pattern already has its separators, so it is not reported.
        if (value_case == 'c' || value_case == 'd')
            info("オブジェクト " + item +
                 " には、インプット可能な固定カラム項目の指定がなされているので、InitVal または Current "
                 "高級イベントルーチンによる初期値の設定が必要です。");
    }

    void recalc_block() {
        // Marking comes first because its result decides whether there is a recalculation Sub to
        // call; without a mark nothing is written.
        if (!MarkPartDerivations(ctx_, part_)) return;
        const std::string& PP = n_.PP;
        const std::string sub = part_.code == "HD_"   ? "RecalcHdSub"
                                : part_.code == "TL_" ? "RecalcTlSub"
                                : part_.code == "BD_" ? "RecalcBdDeSub"
                                                      : "RecalcEdDeSub";
        // In a row part, values below -2 pass as well. They match no item block, so such a call
        // only recalculates the current row.
        Line(ctx_, rows_ ? "   If Pm_Px <= -2 Then" : "   If Pm_Px = -2 Then");
        if (part_.code == "HD_") Line(ctx_, "      " + PP + ".DerivedFrom = \"(InitVal)\"");
        Line(ctx_, "      " + PP + ".DerivedOrigin = \"\"");
        Line(ctx_, "      Call " + RoutineName(ctx_, sub));
        Line(ctx_, "   End If");
    }

    // Writes the Sub that runs the derivations of one item. A row part hands over Wk_PxBase as a
    // parameter, under the same name as the local of the main Sub, because cell() writes that name
    // into the index.
    void follow_up(vb::Integer k) {
        const std::string item = part_.item(ctx_, k);
        Line(ctx_, RoutineHead("Sub", ItemRoutineName(ctx_, word_, vb::Mid(item, 4)),
                               rows_ ? "ByVal Pm_Px As Integer, ByVal Wk_PxBase As Integer" : "ByVal Pm_Px As Integer"));
        Line(ctx_, "Dim CC_NewVal");
        Line(ctx_, "   CC_NewVal = " + n_.CP + "(" + cell(k) + ").CuVal");
        GenRelCheckCall(ctx_, item, "W");
        EndRoutine(ctx_, "Sub");
    }

    GenContext& ctx_;
    const Names n_;
    // Must stay declared before rows_, which is initialised from it; members are set up in the
    // order of declaration.
    const PartEntries part_;
    const bool rows_;
    const std::string word_;
    const bool derived_;
};

}  // namespace

// Keeps the separators / - . : and turns every other character into a blank, so the length stays
// that of the format: "hh:nn" becomes two blanks, a colon and two blanks.
std::string FmtSkeleton(const std::string& format) {
    std::string skeleton;
    const vb::Long length = vb::Len(format);
    for (vb::Long i = 1; i <= length; ++i) {
        const std::string ch = vb::Mid(format, i, 1);
        skeleton += ch == "/" || ch == "-" || ch == "." || ch == ":" ? ch : " ";
    }
    return skeleton;
}

// Both entry points run the same class; the part code alone decides between the row layout and the
// fixed one.
void XGenQnInitValBdEdDe(GenContext& ctx, const std::string& part) { PartRoutine(ctx, part).write(); }

void XGenQnInitValHdTl(GenContext& ctx, const std::string& part) { PartRoutine(ctx, part).write(); }

}  // namespace korvale::generate::routines
