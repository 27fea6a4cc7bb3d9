// Values that follow from other items of the summary table: the attributes a
// row receives when a short name is typed into it (and loses when the name is
// erased), the kind of a new virtual item taken from the row above, the record
// length and the highest block number of the whole table, the telegram rows.
// The main screen's derived routines call these for the current row De and
// store the result (Empty counts as Null).
//
// Also the skip gates that let the cursor pass over items it should not stop
// at, and the entries of the application-type list.
#pragma once

#include "platform/control.h"
#include "shell/rule_context.h"

namespace korvale::shell {

// ---- Derived values of the current row De ----------------------------------------

Variant BD_Prefix_Derived(RuleContext& ctx, runtime::QN_PP& pp, const Variant& prefix, const Variant& abbr,
                          runtime::QN_CP& abbr_cell);
Variant BD_InOutM_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own);
Variant BD_TypeNm_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own);
Variant BD_Length1_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& own);
Variant BD_Length2_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& length1, const Variant& own);
Variant BD_AutoEnt_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& prefix, const Variant& own);
Variant BD_Align_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& prefix, const Variant& own);
Variant BD_Fixed_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& prefix, const Variant& own);
Variant BD_Class_Derived(const RuleContext& ctx, const Variant& abbr, const Variant& prefix, const Variant& own);
Variant BD_PreCheck_Derived(const RuleContext& ctx, const Variant& own, const Variant& prefix, const Variant& abbr);
Variant BD_SlistPrm_Derived(const Variant& abbr, const Variant& own);

// The common steps of a row's default: with no name, the value stays on rows
// in use before the last one and is emptied on the last row and beyond; with
// a name and no value, the default on a row in use (Null elsewhere); with
// both, the value stays.
Variant RowDefault(const RuleContext& ctx, const Variant& abbr, const Variant& own, const Variant& default_value);

// Sum of the storage lengths of the rows in use; Null when no row has one.
Variant TL_RecordL_Derived(RuleContext& ctx);
// The largest block number of the rows in use, compared as text, from "0".
Variant TV_MaxBlock_Derived(const RuleContext& ctx);
Variant HD_DenbunC_Derived(RuleContext& ctx, const Variant& data_c, const Variant& own);

// ---- Skip gates: true makes the cursor pass over the item -------------------------

Boolean HD_AppTypeN_Skip(const RuleContext& ctx);
Boolean HD_DataC_Skip(const RuleContext& ctx);
Boolean HD_DenbunC_Skip(const RuleContext& ctx);
Boolean HD_BodyC_Skip(RuleContext& ctx);
// Always true; an up or down move into the kind column continues sideways.
Boolean BD_Prefix_Skip(runtime::QN_PP& pp);

// ---- Application-type list -------------------------------------------------------

// Fills the list of HD_AppTypeN (each entry 12 display columns wide) and sets
// G_JustSelected.
void HD_AppTypeN_ListInit(RuleContext& ctx, platform::Control& list);

}  // namespace korvale::shell
