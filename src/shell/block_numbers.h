// The block-number column BD_BlockNo (the block of the screen an item belongs
// to; a generated screen enables one block at a time) and the head item
// HD_BodyB (the number of column blocks the detail rows are folded into).
// Both are enterable only where they mean something: block numbers in edition
// "dzh" and in the customer variant, the column count only for a form with
// body controls and a body block width.
#pragma once

#include <string>

#include "shell/rule_context.h"

namespace korvale::shell {

// Check of BD_BlockNo.  Under the customer variant an accepted number is also
// given to every body row (kind "BD"/"BV") or every extended-body row
// ("ED"/"EV"), except during a recheck of all items.
Variant BlockNoCheck(RuleContext& ctx, const Variant& value, const Variant& prefix, runtime::QN_PP& pp);
// Default of a new row: the block of the row above (Null on the first row).
Variant BlockNoDefault(const RuleContext& ctx, const Variant& abbr, const Variant& prefix, const Variant& own);
Boolean BD_BlockNo_Skip(const RuleContext& ctx);
std::string BlockNoGuide(RuleContext& ctx);
Variant BlockNoHelp(RuleContext& ctx);

// Check of HD_BodyB: keeps the rows per block and sets the column count.
Variant BodyColCheck(RuleContext& ctx, const Variant& value);
Boolean HD_BodyB_Skip(RuleContext& ctx);
std::string BodyColGuide(RuleContext& ctx);
Variant BodyColHelp(RuleContext& ctx);

}  // namespace korvale::shell
