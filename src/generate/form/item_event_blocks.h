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

// The statements of a check box's or option button's KeyUp: the Select key
// moves the cursor on unless a click is under way; the key goes no further.
void KeySelectBlock(GenContext& ctx);

// The opening of a combo box's KeyDown: F4, Escape and the arrow keys on an
// open list belong to the combo box.  combo2: a list whose choice is checked
// at once notes an arrow key; bright: the box keeps the colour of the item
// with the cursor.
void ComboKeyBlock(GenContext& ctx, const std::string& control, bool combo2, bool bright);

// The statements of a text box's MouseDown: the box is locked while the
// mouse is pressed (the VARNOK variant opens the shortcut menu on a right
// click into another item) and the control pressed is noted as tx.
void TextMouseDownBlock(GenContext& ctx, const std::string& control, const std::string& tx);

// The selection-list button follows the item: enabled for an item with a
// list, disabled otherwise (only when the form has CM_Slist).
void SlistButtonLine(GenContext& ctx, const std::string& short_name);

}  // namespace korvale::generate::form
