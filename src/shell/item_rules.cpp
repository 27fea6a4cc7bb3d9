/*
 * Judges one entered value at a time and answers with a refusal number, or 0. Within a rule the
 * tests run in a fixed order and the first that fails decides the number, so moving a test changes
 * which message is shown. The head-count rules also write zero-based last-row numbers into the
 * settings and raise G_SmrMissing where the analysed layout may no longer hold. Several body rules
 * depend on the row's control, whose class they get from RowControlClass.
 */
#include "shell/item_rules.h"

#include <initializer_list>
#include <string_view>

#include "vb/display_width.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

Variant code(Integer c) { return Variant(c); }

bool one_of(std::string_view s, std::initializer_list<std::string_view> set) {
    for (std::string_view e : set)
        if (s == e) return true;
    return false;
}

bool text_like(const std::string& class_name) { return one_of(class_name, {"TEXTBOX", "PQMTEXT", "TEXTBOXX"}); }

// VB's If over a comparison: Null counts as False.
bool equals(const Variant& a, const Variant& b) { return vb::Truth(vb::Eq(a, b)); }

// Looks a one-character value up in a fixed string: its 1-based position, 0
// when the value is Null, not a single character or not in the string.
vb::Long position_in(std::string_view lookup, const Variant& value) {
    if (value.is_null() || value.is_empty()) return 0;
    const std::string v = vb::CStr(value);
    if (vb::Len(v) != 1) return 0;
    return vb::InStr(lookup, v);
}

// The row kind's second character marks a virtual item ("HV", "BV", ...).
bool virtual_kind(const std::string& kind) { return vb::Mid(kind, 2, 1) == "V"; }

}  // namespace

std::string RowControlClass(const RuleContext& ctx, const Variant& prefix, const Variant& abbr) {
    return analysis::ObjClassGet(ctx.controls, text_of(prefix) + "_" + text_of(abbr));
}

// ---- Head items ------------------------------------------------------------------

Variant HD_AppTypeN_Check(const Variant& value) {
    // Null and Empty are sorted out before the conversion to text; after trimming, the name must
    // match one of the four exactly, half-width kana included.
    if (value.is_null() || value.is_empty()) return code(140);
    const std::string v = vb::Trim(vb::CStr(value));
    if (one_of(v, {"ﾃﾞｰﾀｴﾝﾄﾘ", "ﾃﾞｰﾀｴﾝﾄﾘ更新", "ﾃﾞｰﾀ更新", "ﾃﾞｰﾀ照会"})) return code(0);
    return code(140);
}

// Without body rows in the form (G_BdC is 0) the count is forced to 0 and accepted, and the
// settings stay untouched. Otherwise the range tests come before anything is stored, so a refused
// count leaves G_BodyRows as it was.
Variant HD_DataC_Check(RuleContext& ctx, Variant& value) {
    if (ctx.G_BdC == 0) {
        value = Variant(Integer{0});
        return code(0);
    }
    if (value.is_null() || value.is_empty()) return code(160);
    const double rows = vb::CDbl(value);
    // Only digits can be typed here; a count below 1 would leave no data row.
    if (rows < 1) return code(160);
    if (rows >= 10000) return code(161);
    // Summed in double, so a large count cannot overflow before the comparison. With 100 rows,
    // G_BdN 10, G_EdN 5, G_EBodyRows 20 and LastDe 30 this is 99 * 10 + 5 * 20 + 2 * 30 = 1150.
    const double cells = (rows - 1) * ctx.G_BdN + static_cast<double>(ctx.G_EdN) * ctx.settings.G_EBodyRows +
                         2.0 * ctx.pp().LastDe;
    if (cells > 32765) return code(162);

    // The settings hold the last row's index, not the count: 1 row is stored as 0, 50 rows as 49.
    const Integer last = vb::CInt(Variant(rows - 1));
    ctx.settings.G_BodyRows = last;
    if (ctx.settings.G_UniScrl == "1") {
        ctx.settings.G_EBodyRows = last;
        ctx.G_SmrMissing = true;
    }
    return code(0);
}

Variant HD_DenbunC_Check(RuleContext& ctx, Variant& value, const Variant& data_c) {
    if (ctx.G_BdC == 0) {
        value = Variant::null();
    } else if (!value.is_null() && !value.is_empty() && (equals(value, Variant(0)) || equals(value, data_c))) {
        // No telegram count means as many telegram rows as data rows.
        value = Variant::null();
    }
    // From here on a missing entry has one form, Null, which is also what the caller gets back.
    if (value.is_empty()) value = Variant::null();
    const Variant rows = value.is_null() ? data_c : value;
    // With neither count there is nothing to count from: the telegram rows
    // stay as they were, as the derived value of the item leaves them.
    if (rows.is_null() || rows.is_empty()) return code(0);
    // With data_c 50 and no entry of its own, G_DenbunRows becomes 49; under UniScrl the ED count
    // follows, and its text is 50 padded on the left with blanks to four characters.
    ctx.settings.G_DenbunRows = vb::CInt(vb::Sub(rows, Variant(1)));
    if (ctx.settings.G_UniScrl == "1") {
        ctx.settings.G_EDenbunRows = ctx.settings.G_DenbunRows;
        const std::string n = std::to_string(ctx.settings.G_DenbunRows + 1);
        ctx.SetEDenbunC(n.size() < 4 ? std::string(4 - n.size(), ' ') + n : n);
        ctx.G_SmrMissing = true;
    }
    return code(0);
}

Variant HD_BodyC_Check(RuleContext& ctx, Variant& value) {
    if (ctx.G_BdC == 0) {
        ctx.settings.G_BodyDspRows = -1;
        value = Variant(Integer{0});
        return code(0);
    }
    if (value.is_null() || value.is_empty() || equals(value, Variant(0))) return code(150);
    // G_BodyCols is the last column block's index, so blocks are G_BodyCols + 1. Two blocks
    // (G_BodyCols 1) with 10 rows each give 2 * 10 - 1 = 19, again the last row's index.
    const Integer shown =
        vb::CInt(vb::Sub(vb::Mul(Variant(ctx.settings.G_BodyCols + 1), value), Variant(1)));
    // The cell holds whole rows per block: shown rows read from the summary
    // file that do not fill the blocks change here, and the layout the
    // analysis made from them no longer holds.
    if (shown != ctx.settings.G_BodyDspRows) ctx.G_SmrMissing = true;
    ctx.settings.G_BodyDspRows = shown;
    if (ctx.settings.G_UniScrl == "1") {
        ctx.settings.G_EBodyDspRows = shown;
        ctx.G_SmrMissing = true;
    }
    return code(0);
}

// ---- Body columns --------------------------------------------------------------------

Variant BD_ObjAbbr_Check(RuleContext& ctx, runtime::QN_PP& pp, const Variant& value, const Variant& prefix,
                         Integer row) {
    // Cheap tests on the name itself come first, the search for duplicates last. Display widths 3
    // to 8 pass; a wider name is refused only while G_LongItemN is "0" and no recalculation is
    // running.
    if (value.is_null() || value.is_empty()) return code(230);
    const std::string name = vb::CStr(value);
    const std::string first = vb::Left(name, 1);
    if (first >= "0" && first <= "9" && !first.empty()) return code(231);
    const vb::Long width = vb::LenWid(name);
    if (width <= 2) return code(232);
    if (width > 8 && ctx.settings.G_LongItemN == "0" && !pp.RecalcMode) return code(234);

    // Real controls are named by the form; only an empty or virtual row can
    // bring a short name of its own.
    const std::string kind = vb::UCase(text_of(prefix));
    if (prefix.is_null() || prefix.is_empty() || !one_of(kind, {"HD", "BD", "ED", "TL"})) {
        const std::string key = vb::UCase(name);
        // Compares without regard to case. The row being edited is skipped, or a name already
        // stored there would count as its own duplicate.
        for (Integer i = 0; i < pp.LastDe && i < kSummaryRows; ++i) {
            if (i == row) continue;
            const Variant other = row_value(ctx, i, kBD_ObjAbbr);
            if (other.is_null()) continue;
            if (vb::UCase(vb::CStr(other)) == key) return code(233);
        }
        // The form's own controls are searched as well: a real control of this name is a
        // duplicate, while one found under a virtual prefix is accepted.
        const std::string owner = analysis::ObjPrefixGet(ctx.controls, name);
        if (!owner.empty() && !one_of(owner, {"HV_", "BV_", "EV_", "TV_"})) return code(233);
    }
    return code(0);
}

Variant BD_InOutM_Check(const RuleContext& ctx, const Variant& value, const Variant& prefix,
                        const Variant& abbr) {
    if (value.is_null() || value.is_empty()) return code(0);
    const std::string v = vb::Trim(vb::CStr(value));
    if (vb::Len(v) != 4) return code(250);
    for (char c : v)
        if (c < '0' || c > '3') return code(251);
    // Labels are tested before the third digit, so "0023" on a label gives 253, on another control
    // 252.
    if (RowControlClass(ctx, prefix, abbr) == "LABEL") {
        // A label only shows its value.
        for (char c : v)
            if (c != '0' && c != '1') return code(253);
    }
    // Byte index 2 is the third character, because the loop above has let through nothing but the
    // digits 0 to 3.
    if (v[2] != '0') return code(252);
    return code(0);
}

Variant BD_TypeNm_Check(const RuleContext& ctx, const Variant& value, const Variant& prefix,
                        const Variant& abbr) {
    if (value.is_null() || value.is_empty()) return code(260);
    const std::string type = vb::CStr(value);
    // These types fit every control; only date and time need the control's class looked up.
    if (one_of(type, {"数値", "字数値", "符数", "符字数", "コード", "名称", "メモ"})) return code(0);
    if (type == "日付") {
        const std::string c = RowControlClass(ctx, prefix, abbr);
        if (text_like(c) || one_of(c, {"LABEL", "LISTBOX", "VIRTUALCTRL", ""})) return code(0);
        return code(261);
    }
    if (type == "時刻") {
        const std::string c = RowControlClass(ctx, prefix, abbr);
        if (text_like(c) || one_of(c, {"LABEL", "LISTBOX", "VIRTUALCTRL"})) return code(0);
        return code(262);
    }
    return code(260);
}

// Asks only that something was entered; the number itself is not examined.
Variant BD_Length1_Check(const Variant& value) {
    return code(value.is_null() || value.is_empty() ? 310 : 0);
}

Variant BD_Length2_Check(Variant& value, const Variant& length1) {
    // An empty right-hand length means the same as the left-hand one.
    if (!value.is_null() && !value.is_empty() && (equals(value, Variant(0)) || equals(value, length1)))
        value = Variant::null();
    return code(0);
}

Variant BD_AutoEnt_Check(Variant& value) {
    // Each pair in the lookup string is a digit and its letter: "0" and "M" are positions 1 and 2
    // and become "M", "1" and "A" are 3 and 4 and become "A". The order of the string is therefore
    // part of the rule.
    const vb::Long p = position_in("0M1A", value);
    if (p == 0) return code(410);
    value = Variant(p <= 2 ? "M" : "A");
    return code(0);
}

Variant BD_Align_Check(const RuleContext& ctx, Variant& value) {
    // Only the digits are rewritten, "0" (position 1) to "L" and "1" (position 3) to "R"; the
    // letters stay as typed. The two variants differ only in their last two letters, so the
    // positions tested below hold for both.
    const vb::Long p = position_in(ctx.shell.G_Spec == "pqm" ? "0L1RCN" : "0L1RMQ", value);
    if (p == 0) return code(420);
    if (p == 1) value = Variant("L");
    if (p == 3) value = Variant("R");
    return code(0);
}

Variant BD_Fixed_Check(Variant& value) {
    // Same pairing as in BD_AutoEnt_Check: positions 1 and 2 give "N", 3 and 4 give "Y".
    const vb::Long p = position_in("0N1Y", value);
    if (p == 0) return code(430);
    value = Variant(p <= 2 ? "N" : "Y");
    return code(0);
}

Variant BD_Class_Check(Variant& value) {
    return code(position_in("0123ABCDEFGHKLMNSTUWZ-", value) == 0 ? 440 : 0);
}

// A control that takes no pre-check has its value replaced by "X" and is accepted, not refused.
// "F" on a COMBOBOX in a BD row becomes "X" with a beep, in an HD row it stays "F". Other kinds,
// such as the virtual ones, are never forced.
Variant BD_PreCheck_Check(RuleContext& ctx, Variant& value, const Variant& prefix, const Variant& abbr) {
    if (value.is_null() || value.is_empty()) return code(520);
    if (!prefix.is_null() && !prefix.is_empty() && !abbr.is_null() && !abbr.is_empty()) {
        const std::string kind = vb::UCase(vb::CStr(prefix));
        const std::string c = RowControlClass(ctx, prefix, abbr);
        bool no_precheck = false;
        if (kind == "HD" || kind == "TL") {
            no_precheck = !(text_like(c) ||
                            one_of(c, {"LABEL", "CHECKBOX", "COMBOBOX", "COMBOBOX2", "LISTBOX"}) ||
                            analysis::IsOptionCtrl(c));
        } else if (kind == "BD" || kind == "ED") {
            no_precheck = !(text_like(c) || one_of(c, {"LABEL", "CHECKBOX"}));
        }
        if (no_precheck) {
            // A value that is "X" already stays silent, so checking the row again does not beep.
            if (vb::CStr(value) != "X") ctx.sound.Beep();
            value = Variant("X");
        }
    }
    return code(one_of(vb::CStr(value), {"F", "I", "N", "X"}) ? 0 : 520);
}

Variant BD_FormatCh_Check(const RuleContext& ctx, const Variant& value) {
    if (value.is_null() || value.is_empty()) return code(0);
    // The semicolon is refused only while G_SpecVarnok is set; otherwise it passes like any other
    // character.
    if (vb::InStr(vb::CStr(value), ";") > 0 && ctx.settings.G_SpecVarnok) return code(451);
    return code(0);
}

Variant BD_SlistPrm_Check(const Variant& value, const Variant& prefix) {
    const bool none = value.is_null() || value.is_empty();
    // A row without a kind is treated like a virtual one: only an empty cell is accepted.
    if (prefix.is_null() || prefix.is_empty()) return code(none ? 0 : 461);
    if (!virtual_kind(vb::CStr(prefix))) {
        if (none) return code(0);
        return code(one_of(vb::CStr(value), {"S", "K", "F"}) ? 0 : 460);
    }
    return code(none ? 0 : 461);
}

}  // namespace korvale::shell
