// Check rules of the summary table's items.  The main screen's check routine
// of an item calls its rule with the value just entered (and during a recheck
// of all items); the rule answers a code: 0 accepts the value, any other code
// names the refusal that ItemErrMsg shows.  A rule given the value by
// reference may rewrite it into its canonical form, which the screen then
// stores.  The head-count rules also keep the layout counts of the form up to
// date while the developer types.
//
// The rules of the block-number column and of HD_BodyB are in block_numbers.h.
#pragma once

#include <string>

#include "shell/rule_context.h"

namespace korvale::shell {

// The upper-case class of the control named by a row's kind and short name
// (prefix + "_" + short name); "" when the form has no such control.
std::string RowControlClass(const RuleContext& ctx, const Variant& prefix, const Variant& abbr);

// ---- Head items ----------------------------------------------------------------

Variant HD_AppTypeN_Check(const Variant& value);
// Data rows of the body.  Keeps G_BodyRows (and under UniScrl G_EBodyRows).
Variant HD_DataC_Check(RuleContext& ctx, Variant& value);
// Telegram rows; an entry equal to 0 or to HD_DataC becomes Null.
Variant HD_DenbunC_Check(RuleContext& ctx, Variant& value, const Variant& data_c);
// Shown detail rows of one column block.  Keeps G_BodyDspRows.
Variant HD_BodyC_Check(RuleContext& ctx, Variant& value);

// ---- Body columns ----------------------------------------------------------------

// The short name of the row `row` (the row whose cell has the focus).
Variant BD_ObjAbbr_Check(RuleContext& ctx, runtime::QN_PP& pp, const Variant& value, const Variant& prefix,
                         Integer row);
Variant BD_InOutM_Check(const RuleContext& ctx, const Variant& value, const Variant& prefix,
                        const Variant& abbr);
Variant BD_TypeNm_Check(const RuleContext& ctx, const Variant& value, const Variant& prefix,
                        const Variant& abbr);
Variant BD_Length1_Check(const Variant& value);
Variant BD_Length2_Check(Variant& value, const Variant& length1);
Variant BD_AutoEnt_Check(Variant& value);
Variant BD_Align_Check(const RuleContext& ctx, Variant& value);
Variant BD_Fixed_Check(Variant& value);
Variant BD_Class_Check(Variant& value);
Variant BD_PreCheck_Check(RuleContext& ctx, Variant& value, const Variant& prefix, const Variant& abbr);
Variant BD_FormatCh_Check(const RuleContext& ctx, const Variant& value);
Variant BD_SlistPrm_Check(const Variant& value, const Variant& prefix);

}  // namespace korvale::shell
