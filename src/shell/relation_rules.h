// Relation checks of the summary table: attributes of one item that are only
// wrong together.  After a valid entry in an item that takes part in a
// relation, the main screen runs the relation's rule with the current values
// of the items involved (body values of the current row).  A rule answers 0
// when the combination is acceptable, else a refusal code (ItemErrMsg).
// Three rules also give advice without refusing: a beep and a hint in the help
// window.  A test involving an empty (Null) value fails as a whole.
#pragma once

#include "shell/rule_context.h"

namespace korvale::shell {

Variant RelCheck_DataC(const Variant& body_c, const Variant& data_c, const Variant& body_b);
Variant RelCheck_AlignFixed(const Variant& align, const Variant& fixed);
Variant RelCheck_ClassLength(const Variant& class_, const Variant& length1);
Variant RelCheck_DateFixed(RuleContext& ctx, const Variant& type, const Variant& fixed);
Variant RelCheck_Length(RuleContext& ctx, const Variant& length1, const Variant& length2, const Variant& type);
Variant RelCheck_ClassType(RuleContext& ctx, const Variant& type, const Variant& class_, const Variant& format);
Variant RelCheck_NumericFixed(const Variant& type, const Variant& fixed);
Variant RelCheck_DateLength2(const Variant& type, const Variant& length2);

}  // namespace korvale::shell
