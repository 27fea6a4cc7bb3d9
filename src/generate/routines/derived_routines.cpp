// The derived-value and furigana routines: QN_Derived_<FormBase>_<Item> for
// every item with a Derived or DerivedC routine (and the form with a Derived
// routine of its own), QN_Furigana_<FormBase>_<Item> for every item with a
// Furigana routine.  Each calls the developer's routine and, when the result
// differs from the item's value, stores it into the cell, its display and its
// status.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/summary_load.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// One item's routine: the texts its templates put in.
struct ValueRoutine {
    const Names& n;
    std::string item;     // full name as the control table holds it
    std::string kind;     // prefix in capitals
    std::string px;       // the cell as the routine writes it
    bool real_control;    // HD_, BD_, ED_, TL_
    bool coloured;        // a text-like control: its colours are refreshed
};

ValueRoutine value_routine(const GenContext& ctx, const Names& n, const std::string& item) {
    ValueRoutine r{n, item, NamePrefix(item), {}, IsControlItemKind(NamePrefix(item)), false};
    r.coloured = r.real_control &&
                 analysis::IsTextCtrl(analysis::ObjClassGet(ctx.g.controls, item), ctx.a.settings.G_SpecVarnok);
    if (IsBodyKind(r.kind) || IsEBodyKind(r.kind)) {
        r.px = "Wk_Px";
    } else {
        const vb::Long first = r.kind == "HD_" || r.kind == "HV_" ? ctx.a.counts.G_HdPx : ctx.a.counts.G_TlPx;
        r.px = std::to_string(analysis::ItemNoGet(ctx.a.items, item) + first);
    }
    return r;
}

std::string cell(const ValueRoutine& r) { return r.n.CP + "(" + r.px + ")"; }

// The Dim lines and, for a detail-row item, the cell of the current row.
void opening(GenContext& ctx, const ValueRoutine& r) {
    Line(ctx, "Dim CC_NewVal, Wk_SaveMask As Boolean");
    if (r.px != "Wk_Px") return;
    const bool body = IsBodyKind(r.kind);
    const vb::Long first = body ? ctx.a.counts.G_BdPx : ctx.a.counts.G_EdPx;
    Line(ctx, "Dim Wk_Px As Integer");
    Line(ctx, "   Wk_Px = " + std::to_string(analysis::ItemNoGet(ctx.a.items, r.item) + first) + " + " +
                  (body ? r.n.BdN : r.n.EdN) + " * " + r.n.PP + ".De");
}

void colour_line(GenContext& ctx, const ValueRoutine& r, int indent) {
    if (!r.coloured) return;
    const std::string colour = ctx.a.settings.G_ItemColor == "1" ? r.n.CL + "(" + r.px + ")" : "0";
    Line(ctx, Ind(indent) + "Call QN_ColorSub(" + r.n.PP + ", " + cell(r) + ", " + colour + ")");
}

// The new value into the cell, its display text and its control.
void store(GenContext& ctx, const ValueRoutine& r, int indent) {
    const std::string& PP = r.n.PP;
    const std::string c = cell(r);
    Line(ctx, Ind(indent) + "Wk_SaveMask =  " + PP + ".MaskMode");
    Line(ctx, Ind(indent) + PP + ".MaskMode = True");
    Line(ctx, Ind(indent + 3) + c + ".CuVal = CC_NewVal");
    Line(ctx, Ind(indent + 3) + c + ".TpStr = QN_Format$(" + c + ", " + c + ".CuVal, 0, True)");
    if (r.real_control) {
        Line(ctx, Ind(indent + 3) + "Call QN_CtSet(" + PP + ", " + r.px + ", " + c + ".TpStr, " + c + ".TypeA, False)");
        if (ctx.a.settings.G_SpecVarnok) Line(ctx, Ind(indent + 3) + "Call QN_CtSet2(" + PP + ", " + c + ")");
    }
    Line(ctx, Ind(indent) + PP + ".MaskMode = Wk_SaveMask");
    Line(ctx, Ind(indent) + PP + ".InitValStatus = Cn_ModeDataChanged");
}

void status_to(GenContext& ctx, const ValueRoutine& r, int indent, const std::string& status) {
    Line(ctx, Ind(indent) + cell(r) + ".StatusC = " + status);
    Line(ctx, Ind(indent) + cell(r) + ".StatusF = " + status);
    colour_line(ctx, r, indent);
}

// The body of the Derived form (also that of a furigana routine) after its head.
void derived_body(GenContext& ctx, const ValueRoutine& r, const std::string& routine, const std::string& params) {
    const std::string c = cell(r);
    opening(ctx, r);
    CallLine(ctx, "   CC_NewVal = " + routine + "(" + ConvArgParmL(ctx, params, "") + ")");
    Line(ctx, "   If IsEmpty(CC_NewVal) Then CC_NewVal = Null");
    Line(ctx, "   If CC_NewVal = " + c + ".CuVal And " + c + ".StatusC >= Cn_Status6 Then");
    Line(ctx, "   ElseIf IsNull(CC_NewVal) And IsNull(" + c + ".CuVal) And " + c + ".StatusC >= Cn_Status6 Then");
    Line(ctx, "   Else");
    store(ctx, r, 6);
    Line(ctx, "      If " + c + ".StatusC = Cn_StatusError Then");
    status_to(ctx, r, 9, "Cn_Status2");
    Line(ctx, "      ElseIf " + c + ".StatusC <> Cn_Status6 Then");
    status_to(ctx, r, 9, "Cn_Status7");
    Line(ctx, "      End If");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

// The DerivedC form: the value is taken only while a derivation chain runs.
void derived_c_body(GenContext& ctx, const ValueRoutine& r, const std::string& routine, const std::string& params) {
    const std::string c = cell(r);
    opening(ctx, r);
    Line(ctx, "   If " + r.n.PP + ".DerivedOrigin <> \"\" Then");
    CallLine(ctx, "      CC_NewVal = " + routine + "(" + ConvArgParmL(ctx, params, "") + ")");
    Line(ctx, "      If IsEmpty(CC_NewVal) Then CC_NewVal = Null");
    Line(ctx, "      If IsEmpty(" + c + ".CuVal) Then " + c + ".CuVal = Null");
    Line(ctx, "      If CC_NewVal = " + c + ".CuVal Then");
    Line(ctx, "      ElseIf IsNull(CC_NewVal) And IsNull(" + c + ".CuVal) Then");
    Line(ctx, "      Else");
    store(ctx, r, 9);
    Line(ctx, "         If " + c + ".StatusC <> Cn_Status6 Then");
    status_to(ctx, r, 12, "Cn_Status7");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

bool flag(const GenContext& ctx, const std::string& short_name, vb::Integer n) {
    return analysis::ItemRtnFlagGet(ctx.a.items, short_name, n);
}

}  // namespace

void XGenQnDerived(GenContext& ctx) {
    const Names n(ctx);
    for (const std::string& name : ControlNames(ctx)) {
        const std::string kind = NamePrefix(name);
        const std::string short_name = vb::Mid(name, 4);
        std::string routine;
        if (kind == "FR_") {
            const std::string params = ItemRoutine(ctx, short_name, "Derived", routine);
            if (params == kNoRoutine) continue;
            const std::string head = ItemRoutineName(ctx, "Derived", name);
            CallLine(ctx, RoutineHead("Sub", head, ConvDclParmL(ctx, params)));
            Line(ctx, "Dim CC_NewVal");
            CallLine(ctx, "   CC_NewVal = " + routine + "(" + ConvArgParmL(ctx, params, "") + ")");
            EndRoutine(ctx, "Sub");
            continue;
        }
        if (!IsDataItemKind(kind)) continue;
        const bool derived = flag(ctx, short_name, analysis::kFlagDerived);
        const bool derived_c = flag(ctx, short_name, analysis::kFlagDerivedC);
        if (!derived && !derived_c) continue;
        if (derived && derived_c) {
            analysis::MsgBoxLog(ctx.messages,
                                "コントロール " + name + " に関する高級イベントルーチン Derived と DerivedC が重複しています。",
                                48);
        }
        const std::string params = ItemRoutine(ctx, short_name, derived ? "Derived" : "DerivedC", routine);
        CallLine(ctx, RoutineHead("Sub", ItemRoutineName(ctx, "Derived", name), ConvDclParmL(ctx, params)));
        const ValueRoutine r = value_routine(ctx, n, name);
        if (derived) {
            derived_body(ctx, r, routine, params);
        } else {
            derived_c_body(ctx, r, routine, params);
        }
        if (flag(ctx, short_name, analysis::kFlagCheck) || flag(ctx, short_name, analysis::kFlagCheckC))
            analysis::MsgBoxLog(ctx.messages, "オブジェクト " + name + " は二股データ項目です。", 64);
    }
}

void XGenQnFurigana(GenContext& ctx) {
    const Names n(ctx);
    for (const std::string& name : ControlNames(ctx)) {
        if (!IsDataItemKind(NamePrefix(name))) continue;
        const std::string short_name = vb::Mid(name, 4);
        if (!flag(ctx, short_name, analysis::kFlagFurigana)) continue;
        std::string routine;
        const std::string params = ItemRoutine(ctx, short_name, "Furigana", routine);
        Line(ctx, RoutineHead("Sub", ItemRoutineName(ctx, "Furigana", name), ConvDclParmL(ctx, params)));
        derived_body(ctx, value_routine(ctx, n, name), routine, params);
    }
}

}  // namespace korvale::generate::routines
