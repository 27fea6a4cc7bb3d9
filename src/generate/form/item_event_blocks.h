// Blocks that the GotFocus procedures of head, tail and body items share: the
// return to an incomplete head, the developer's Prompt routine with its status
// line, and the take-over of a value chosen in a selection list.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// A control entered from the head while a head item is incomplete sends the
// cursor back to that item (option buttons and check boxes excepted) or one
// step back.
void HeadFirstBlock(GenContext& ctx);

// The developer's Prompt routine of the item, when written: its text goes to
// the status line unless an error is shown there.  A form without a status
// line keeps the If block empty.
void PromptBlock(GenContext& ctx, const std::string& short_name);

// The selection-list block: the developer's Slist routine runs when the item
// was entered to open its list; with the item's selection-list flag the
// chosen value is put into the cell and checked.  cell: the item cell's index
// expression; control: the control expression; check_value: the value
// expression the item check gets.
void SlistBlock(GenContext& ctx, const std::string& short_name, const std::string& cell, const std::string& control,
                const std::string& check_value);

// Whether the item opens a selection list (its selection-list flag) and
// whether the developer wrote its Slist routine: a GotFocus that needs
// Wk_Slisted declares it.
bool SlistFlag(const GenContext& ctx, const std::string& short_name);
bool NeedsSlisted(const GenContext& ctx, const std::string& short_name);

// The selection-list button follows the item: enabled for an item with a
// list, disabled otherwise (only when the form has CM_Slist).
void SlistButtonLine(GenContext& ctx, const std::string& short_name);

}  // namespace korvale::generate::form
