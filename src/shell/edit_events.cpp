/*
 * Decides from the kind of the current row, and where needed of the row above it, whether a row
 * command may go on. The gates called by the commands answer True, or beep and answer False, while
 * the menu routine reaches similar decisions silently by disabling entries. Both rest on the same
 * small tests of a kind, in which a row without a kind is never taken for a control.
 */
#include "shell/edit_events.h"

#include <string>

#include "vb/variant.h"

namespace korvale::shell {

namespace {

bool none(const Variant& v) { return v.is_null() || v.is_empty(); }

// A virtual item's kind has "V" for its second character.
bool is_virtual(const Variant& kind) {
    if (none(kind)) return false;
    const std::string k = vb::CStr(kind);
    // The length test comes first so that a kind of one character is simply not virtual: "HV"
    // passes, "HD" and "H" do not.
    return k.size() >= 2 && k[1] == 'V';
}

bool same_kind(const Variant& a, const Variant& b) {
    // Two rows that both lack a kind do not count as equal, so blank rows never form a run.
    return !none(a) && !none(b) && vb::CStr(a) == vb::CStr(b);
}

Boolean refuse(RuleContext& ctx) {
    ctx.sound.Beep();
    return false;
}

// Clearing and deleting leave the rows of the form's controls alone.
Boolean virtual_row_only(RuleContext& ctx, const Variant& kind) {
    if (none(kind) || is_virtual(kind)) return true;
    return refuse(ctx);
}

}  // namespace

void EditMenu_Event(RuleContext& ctx, platform::Form& main_form, const runtime::QN_PP& pp, const Variant& value) {
    if (pp.De2 < 0) return;
    // The Null test has to precede the comparison, because a VB comparison with Null yields Null
    // and not a truth value.
    if (none(value) || !vb::Truth(vb::Eq(value, Variant(Integer{0})))) return;
    const Variant kind = row_value(ctx, pp.De, kBD_Prefix);
    platform::Control& insert = main_form.control("MN_InsertDe");

    if (!none(kind) && !is_virtual(kind)) {
        main_form.control("MN_ClearDe").Enabled(false);
        main_form.control("MN_DeleteDe").Enabled(false);
    }
    if (ctx.settings.G_VirtualCtrl == "0") {
        insert.Enabled(false);
        return;
    }
    // De > 0 keeps the lookup from asking for row -1. With "BD" in rows 4 and 5, row 5 loses the
    // insert entry; row 4 under an "HD" row keeps it.
    if (!none(kind) && !is_virtual(kind) && pp.De > 0 && same_kind(row_value(ctx, pp.De - 1, kBD_Prefix), kind)) {
        insert.Enabled(false);
    }
    if (row_value(ctx, pp.De, kBD_ObjAbbr).is_null()) insert.Enabled(false);
}

Boolean ClearDe_Event(RuleContext& ctx, const Variant& kind) { return virtual_row_only(ctx, kind); }

Boolean DeleteDe_Event(RuleContext& ctx, const Variant& kind) { return virtual_row_only(ctx, kind); }

Boolean InsertDe_Event(RuleContext& ctx, const Variant& kind) {
    if (ctx.settings.G_VirtualCtrl != "1") return refuse(ctx);
    if (none(kind) || is_virtual(kind)) return true;
    const Integer De = ctx.pp().De;
    // Row 0 has no row above to compare with, so a control's row there is refused before De - 1 is
    // read.
    if (De == 0) return refuse(ctx);
    const Variant above = row_value(ctx, De - 1, kBD_Prefix);
    // An "ED" row under "BD" or under a virtual "BV" is a boundary and passes; "ED" under "ED"
    // does not.
    if (none(above) || !same_kind(above, kind)) return true;
    // Inside a run of rows of the same control kind.
    return refuse(ctx);
}

Boolean Cancel_Event(RuleContext& ctx) {
    ctx.G_JustSelected = true;
    return true;
}

Boolean SelectCm_Event(RuleContext& ctx) {
    ctx.G_JustSelected = true;
    return true;
}

void InstallEditEvents(runtime::ShellHooks& hooks, RuleContext& ctx, platform::Form& main_form) {
    // The handler keeps addresses, not copies, so each call sees the context and form as they are
    // at that moment.
    RuleContext* c = &ctx;
    platform::Form* form = &main_form;
    hooks.EditMenu_Event = [c, form](runtime::QN_PP& pp, const Variant& value) {
        EditMenu_Event(*c, *form, pp, value);
    };
}

}  // namespace korvale::shell
