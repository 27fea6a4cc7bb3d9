/*
 * Computes summary-table values that depend on other items, and decides which items the cursor
 * passes over. Most row attributes go through RowDefault, which weighs the name, the present value
 * and the row's position, while the table-wide results scan the rows in use. The derived functions
 * return their value for the caller to store, but some also change the cell mode or the settings.
 * The skip gates share G_JustSelected, which the list setup raises and HD_BodyC_Skip can clear.
 */
#include "shell/row_defaults.h"

#include "runtime/constants.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

// Zero and zero-length text count as values here; only Null and Empty are missing.
bool none(const Variant& v) { return v.is_null() || v.is_empty(); }

bool virtual_kind(const Variant& kind) { return !none(kind) && vb::Mid(vb::CStr(kind), 2, 1) == "V"; }

}  // namespace

// With LastDe at 5, erasing the name keeps the value on rows 0 to 3 and empties it on row 4, while
// a new name brings the default on rows 0 to 4. A value that stands beside a name is returned
// without any check of the row.
Variant RowDefault(const RuleContext& ctx, const Variant& abbr, const Variant& own, const Variant& default_value) {
    const Integer De = ctx.pp().De;
    const Integer LastDe = ctx.pp().LastDe;
    if (none(abbr)) {
        // An erased name empties the last row; rows before it keep their values.
        if (De < 0 || De >= LastDe - 1) return Variant::null();
        return none(own) ? Variant::null() : own;
    }
    if (none(own)) {
        if (De < 0 || De >= LastDe) return Variant::null();
        return default_value;
    }
    return own;
}

Variant BD_Prefix_Derived(RuleContext& ctx, runtime::QN_PP& pp, const Variant& prefix, const Variant& abbr,
                          runtime::QN_CP& abbr_cell) {
    // A real control's name comes from the form: shown, never typed.
    runtime::QN_InOutMode2(ctx.rsmr, pp, abbr_cell, none(prefix) || virtual_kind(prefix) ? "0003" : "0001");

    // The cell mode above is already set from the kind passed in, so it follows a kind derived
    // below only on the next call.
    if (none(abbr)) return RowDefault(ctx, abbr, prefix, Variant::null());
    if (!none(prefix)) return prefix;
    if (pp.De < 0 || pp.De >= pp.LastDe) return Variant::null();
    // Row 0 has no row above it to read, so its kind is fixed.
    if (pp.De == 0) return Variant("HV");
    // A name typed into an empty row becomes a virtual item of the part the
    // row above belongs to.
    const Variant above = row_value(ctx, static_cast<Integer>(pp.De - 1), kBD_Prefix);
    if (none(above)) return Variant::null();
    const std::string kind = vb::CStr(above);
    if (kind == "HD" || kind == "HV") return Variant("HV");
    if (kind == "BD" || kind == "BV") return Variant("BV");
    if (kind == "ED" || kind == "EV") return Variant("EV");
    if (kind == "TL" || kind == "TV") return Variant("TV");
    return Variant::null();
}

Variant BD_InOutM_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("0000"));
}

Variant BD_TypeNm_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("コード"));
}

Variant BD_Length1_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant(8));
}

Variant BD_Length2_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& length1, const Variant& own) {
    if (none(abbr)) return RowDefault(ctx, abbr, own, Variant::null());
    // The second length is kept only where it differs from the first: with length1 at 8, an own
    // value of 8 becomes Null and 10 stays.
    if (none(own) || none(length1) || vb::Truth(vb::Eq(own, length1))) return Variant::null();
    return own;
}

Variant BD_AutoEnt_Derived(const RuleContext& ctx, const Variant& abbr, const Variant&, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("A"));
}

Variant BD_Align_Derived(const RuleContext& ctx, const Variant& abbr, const Variant&, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("L"));
}

Variant BD_Fixed_Derived(const RuleContext& ctx, const Variant& abbr, const Variant&, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("N"));
}

Variant BD_Class_Derived(const RuleContext& ctx, const Variant& abbr, const Variant&, const Variant& own) {
    return RowDefault(ctx, abbr, own, Variant("A"));
}

// The present value comes first and the name last, the reverse of the neighbouring functions;
// swapped arguments would still compile, as all are Variants.
Variant BD_PreCheck_Derived(const RuleContext& ctx, const Variant& own, const Variant&, const Variant& abbr) {
    return RowDefault(ctx, abbr, own, Variant("N"));
}

// Unlike RowDefault, this empties the value on whichever row loses its name, not just the last.
Variant BD_SlistPrm_Derived(const Variant& abbr, const Variant& own) {
    if (none(abbr) || none(own)) return Variant::null();
    return own;
}

Variant TL_RecordL_Derived(RuleContext& ctx) {
    Variant sum = Variant::null();
    const Integer last = ctx.pp().LastDe;
    for (Integer row = 0; row < last && row < kSummaryRows; ++row) {
        const Variant length = ctx.DBLengthFun(row);
        if (none(length)) continue;
        // The first length replaces the Null, since adding to Null would give Null again. Lengths
        // of 8, none and 4 give 12.
        sum = none(sum) ? length : vb::Add(sum, length);
    }
    return sum;
}

Variant TV_MaxBlock_Derived(const RuleContext& ctx) {
    std::string highest = "0";
    const Integer last = ctx.pp().LastDe;
    for (Integer row = 0; row < last && row < kSummaryRows; ++row) {
        const Variant block = row_value(ctx, row, kBD_BlockNo);
        if (none(block)) continue;
        const std::string b = vb::CStr(block);
        // This is a text comparison, so "9" ranks above "10".
        if (b > highest) highest = b;
    }
    return Variant(highest);
}

Variant HD_DenbunC_Derived(RuleContext& ctx, const Variant& data_c, const Variant& own) {
    if (none(data_c)) return Variant::null();
    if (none(own)) {
        // With no count of its own, the item stays Null and the setting takes the data rows less
        // one: 10 gives 9. When a count is present, the settings are left untouched here.
        ctx.settings.G_DenbunRows = vb::CInt(vb::Sub(data_c, Variant(1)));
        if (ctx.settings.G_UniScrl == "1") ctx.settings.G_EDenbunRows = ctx.settings.G_DenbunRows;
        return Variant::null();
    }
    if (vb::Truth(vb::Eq(own, data_c))) return Variant::null();
    return own;
}

// ---- Skip gates ---------------------------------------------------------------------

Boolean HD_AppTypeN_Skip(const RuleContext& ctx) { return ctx.G_JustSelected && ctx.items.G_ItemN() > 0; }

Boolean HD_DataC_Skip(const RuleContext& ctx) { return ctx.G_JustSelected || ctx.G_BdC == 0; }

Boolean HD_DenbunC_Skip(const RuleContext& ctx) { return ctx.G_JustSelected || ctx.G_BdC == 0; }

// The call that clears G_JustSelected still answers true, so this item is passed too; gates asked
// afterwards go by their other conditions.
Boolean HD_BodyC_Skip(RuleContext& ctx) {
    if (ctx.G_JustSelected) {
        // The last head count the cursor passes ends the start position: this
        // one for Visual Basic 4, HD_BodyB otherwise.
        if (ctx.shell.G_VbVer == "4") ctx.G_JustSelected = false;
        return true;
    }
    return ctx.G_BdC == 0;
}

Boolean BD_Prefix_Skip(runtime::QN_PP& pp) {
    // The direction is changed before the skip because each row's kind cell is skipped: a vertical
    // move left as it was would find no stop in this column.
    switch (pp.CursorDirection) {
        case 0:
        case runtime::Cn_Direction3:
            pp.CursorDirection = runtime::Cn_Direction1;
            break;
        case runtime::Cn_Direction4:
            pp.CursorDirection = runtime::Cn_Direction2;
            break;
        default:
            break;
    }
    return true;
}

void HD_AppTypeN_ListInit(RuleContext& ctx, platform::Control& list) {
    list.Clear();
    for (const char* entry : {"ﾃﾞｰﾀｴﾝﾄﾘ    ", "ﾃﾞｰﾀｴﾝﾄﾘ更新", "ﾃﾞｰﾀ更新    ", "ﾃﾞｰﾀ照会    "}) list.AddItem(entry);
    // Raises the flag that makes the head-count gates skip, whatever G_BdC says, until it is
    // cleared.
    ctx.G_JustSelected = true;
}

}  // namespace korvale::shell
