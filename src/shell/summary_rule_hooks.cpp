/*
 * Binds the summary table's rule functions to the callable slots through which the screen library
 * reaches the shell. InstallSummaryRules fills the slots that work on rules, and InstallTypeList
 * fills the one that opens the type list. Each slot gets a small lambda that adds the rule context
 * or the dialog where its function needs one and passes on the library's arguments. No rule runs
 * during installation; a slot calls its function only when the library invokes it.
 */
#include "shell/summary_rule_hooks.h"

#include "shell/block_numbers.h"
#include "shell/item_error_messages.h"
#include "shell/item_rules.h"
#include "shell/relation_rules.h"
#include "shell/row_defaults.h"

namespace korvale::shell {

using runtime::QN_CP;
using runtime::QN_PP;

// Assigning a slot replaces what it held, so a second call with another context rebinds these
// rules, while a slot not named here keeps its content. The order of the assignments has no
// effect.
void InstallSummaryRules(runtime::ShellHooks& h, RuleContext& ctx) {
    // The lambdas copy this pointer, not the context, so each call sees the context's state at
    // that moment.
    RuleContext* c = &ctx;

    // ---- Item rules ----
    h.HD_AppTypeN_Check = [](const Variant& v) { return HD_AppTypeN_Check(v); };
    // The previous value the library passes is not needed.
    h.HD_DataC_Check = [c](Variant& v, const Variant&) { return HD_DataC_Check(*c, v); };
    // A rule that takes its item as a non-const Variant& can write a changed value back to the
    // caller; the other items it consults come as const.
    h.HD_DenbunC_Check = [c](Variant& v, const Variant& data_c) { return HD_DenbunC_Check(*c, v, data_c); };
    h.HD_BodyC_Check = [c](Variant& v) { return HD_BodyC_Check(*c, v); };
    h.BodyColCheck = [c](const Variant& v) { return BodyColCheck(*c, v); };
    // The context goes first, then the slot's own arguments in their order; the row tells the rule
    // which body row the value belongs to.
    h.BD_ObjAbbr_Check = [c](QN_PP& pp, const Variant& v, const Variant& prefix, Integer row) {
        return BD_ObjAbbr_Check(*c, pp, v, prefix, row);
    };
    // The values around the item are all Variants, so the compiler cannot notice a swapped pair.
    // The checks here take prefix before abbr, whereas most of the derived values take abbr before
    // prefix.
    h.BD_InOutM_Check = [c](const Variant& v, const Variant& prefix, const Variant& abbr) {
        return BD_InOutM_Check(*c, v, prefix, abbr);
    };
    h.BD_TypeNm_Check = [c](const Variant& v, const Variant& prefix, const Variant& abbr) {
        return BD_TypeNm_Check(*c, v, prefix, abbr);
    };
    h.BD_Length1_Check = [](const Variant& v) { return BD_Length1_Check(v); };
    // Needs no context, so the lambda captures nothing; the other length comes in as an argument.
    h.BD_Length2_Check = [](Variant& v, const Variant& length1) { return BD_Length2_Check(v, length1); };
    h.BD_AutoEnt_Check = [](Variant& v) { return BD_AutoEnt_Check(v); };
    h.BD_Align_Check = [c](Variant& v) { return BD_Align_Check(*c, v); };
    h.BD_Fixed_Check = [](Variant& v) { return BD_Fixed_Check(v); };
    h.BD_Class_Check = [](Variant& v) { return BD_Class_Check(v); };
    h.BD_PreCheck_Check = [c](Variant& v, const Variant& prefix, const Variant& abbr) {
        return BD_PreCheck_Check(*c, v, prefix, abbr);
    };
    h.BlockNoCheck = [c](const Variant& v, const Variant& prefix, QN_PP& pp) {
        return BlockNoCheck(*c, v, prefix, pp);
    };
    h.BD_FormatCh_Check = [c](const Variant& v) { return BD_FormatCh_Check(*c, v); };
    h.BD_SlistPrm_Check = [](const Variant& v, const Variant& prefix) { return BD_SlistPrm_Check(v, prefix); };
    // The caller supplies only the code, so anything else the message depends on has to come from
    // the context.
    h.ItemErrMsg = [c](Integer code) { return ItemErrMsg(*c, code); };

    // ---- Relation checks ----
    h.RelCheck_DataC = [](const Variant& a, const Variant& b, const Variant& d) { return RelCheck_DataC(a, b, d); };
    h.RelCheck_AlignFixed = [](const Variant& a, const Variant& b) { return RelCheck_AlignFixed(a, b); };
    h.RelCheck_NumericFixed = [](const Variant& a, const Variant& b) { return RelCheck_NumericFixed(a, b); };
    h.RelCheck_ClassLength = [](const Variant& a, const Variant& b) { return RelCheck_ClassLength(a, b); };
    h.RelCheck_DateLength2 = [](const Variant& a, const Variant& b) { return RelCheck_DateLength2(a, b); };
    // a, b and d are told apart by position alone and must keep the order of the RelCheck
    // function's parameters.
    h.RelCheck_Length = [c](const Variant& a, const Variant& b, const Variant& d) {
        return RelCheck_Length(*c, a, b, d);
    };
    h.RelCheck_ClassType = [c](const Variant& a, const Variant& b, const Variant& d) {
        return RelCheck_ClassType(*c, a, b, d);
    };
    h.RelCheck_DateFixed = [c](const Variant& a, const Variant& b) { return RelCheck_DateFixed(*c, a, b); };

    // ---- Derived values ----
    h.BD_Prefix_Derived = [c](QN_PP& pp, const Variant& own, const Variant& abbr, QN_CP& cell) {
        // Takes the cell itself besides the values, by non-const reference, so the rule can alter
        // the cell as well as return a result.
        return BD_Prefix_Derived(*c, pp, own, abbr, cell);
    };
    h.BD_InOutM_Derived = [c](const Variant& abbr, const Variant& own) { return BD_InOutM_Derived(*c, abbr, own); };
    h.BD_TypeNm_Derived = [c](const Variant& abbr, const Variant& own) { return BD_TypeNm_Derived(*c, abbr, own); };
    h.BD_Length1_Derived = [c](const Variant& abbr, const Variant& own) {
        return BD_Length1_Derived(*c, abbr, own);
    };
    h.BD_Length2_Derived = [c](const Variant& abbr, const Variant& length1, const Variant& own) {
        return BD_Length2_Derived(*c, abbr, length1, own);
    };
    h.BD_AutoEnt_Derived = [c](const Variant& abbr, const Variant& prefix, const Variant& own) {
        return BD_AutoEnt_Derived(*c, abbr, prefix, own);
    };
    h.BD_Align_Derived = [c](const Variant& abbr, const Variant& prefix, const Variant& own) {
        return BD_Align_Derived(*c, abbr, prefix, own);
    };
    h.BD_Fixed_Derived = [c](const Variant& abbr, const Variant& prefix, const Variant& own) {
        return BD_Fixed_Derived(*c, abbr, prefix, own);
    };
    h.BD_Class_Derived = [c](const Variant& abbr, const Variant& prefix, const Variant& own) {
        return BD_Class_Derived(*c, abbr, prefix, own);
    };
    // The order here is own, prefix, abbr, the reverse of the neighbouring slots with abbr,
    // prefix, own; copying one of those lines would compile and mix up the values.
    h.BD_PreCheck_Derived = [c](const Variant& own, const Variant& prefix, const Variant& abbr) {
        return BD_PreCheck_Derived(*c, own, prefix, abbr);
    };
    h.BlockNoDefault = [c](const Variant& abbr, const Variant& prefix, const Variant& own) {
        return BlockNoDefault(*c, abbr, prefix, own);
    };
    h.BD_SlistPrm_Derived = [](const Variant& abbr, const Variant& own) { return BD_SlistPrm_Derived(abbr, own); };
    h.HD_DenbunC_Derived = [c](const Variant& data_c, const Variant& own) {
        return HD_DenbunC_Derived(*c, data_c, own);
    };
    // The slot's signature carries the screen record and four values, but the result is worked out
    // from the context alone, so the parameters stay unnamed.
    h.TL_RecordL_Derived = [c](QN_PP&, const Variant&, const Variant&, const Variant&, const Variant&) {
        return TL_RecordL_Derived(*c);
    };
    h.TV_MaxBlock_Derived = [c](const Variant&) { return TV_MaxBlock_Derived(*c); };

    // ---- Help ----
    h.BlockNoHelp = [c] { return BlockNoHelp(*c); };
    h.BodyColHelp = [c] { return BodyColHelp(*c); };
}

// Kept apart from the rules because it depends on the dialog and not on a RuleContext; either
// function can be called without the other.
void InstallTypeList(runtime::ShellHooks& hooks, TypeListDialog& dialog) {
    TypeListDialog* d = &dialog;
    hooks.BD_TypeNm_SList = [d](QN_PP& pp) { return BD_TypeNm_SList(*d, pp); };
}

}  // namespace korvale::shell
