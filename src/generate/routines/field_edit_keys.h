// The branches of the keyboard routine that work inside the text of the
// current item instead of moving between items: Right and Left without
// modifiers step the caret over the positions where the item's input class
// allows a character (and hand the cursor on at the ends of the text), Delete
// blanks or removes one character and re-formats the value by the item's
// rules, Insert switches between overwrite and insert mode.  Each prints its
// branch of the key chain, from its ElseIf line on; the record-style
// keyboard routine places them among its other branches.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

void RightKeyBranch(GenContext& ctx);
void LeftKeyBranch(GenContext& ctx);
// The list-box refusal only when the form has a list-box item.
void DeleteKeyBranch(GenContext& ctx);
void InsertKeyBranch(GenContext& ctx);

}  // namespace korvale::generate::routines
