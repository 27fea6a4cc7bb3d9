// Blocks that the menu procedures and the function-key routine both write for
// a standard command, each at the indentation of its caller: base is the
// indentation of the block's own If lines; nested lines take three blanks
// more per level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// Presses the command button CM_<word> when the form has one of a button
// class: the focus moved to it and the click sent (VARNOK: the screen record
// told to click).  False, and nothing written, otherwise.  exit_word is "Sub"
// or "Function", for the enabled guard's Exit.
bool PrintButtonForward(GenContext& ctx, const std::string& word, int base, const std::string& exit_word);

// The detail-row block of a command: on the current body row (extended-body
// row when the form has ED_ controls) that compares by op ("<" a row holding
// data, "<=" also the first empty one) with the last row holding data, the
// command's lines, else a beep.  inner gives the command's lines for the body
// (false) or extended body (true), each without the block's indentation: they
// are written at base + 6.  With if_false_without_body (the ClearDe block) a
// form without BD_ controls gets "If False Then" in place of the body part.
void PrintRowBlock(GenContext& ctx, int base, const std::string& op,
                   const std::function<std::vector<std::string>(bool extended)>& inner,
                   bool if_false_without_body = false);

// The ClearDe command's row block: the row cleared when it holds data.
void PrintClearDeBlock(GenContext& ctx, int base);

// The UnDoDe command: on a form with ED_ controls the undo on either part of
// the rows, else the undo alone at base + 3.
void PrintUnDoDeBlock(GenContext& ctx, int base);

// The clipboard commands on the active text box.
void PrintCopyBlock(GenContext& ctx, int base);
void PrintCutBlock(GenContext& ctx, int base);

// The paste into the active text box: the clipboard text Wk_Txt$ pasted
// whole into a box without MaxLength or outside the items, the Else part
// (for an item box) left to the caller.  Tx is the box's tab index; base is
// the indentation of the block's first line.
void PrintPasteHead(GenContext& ctx, int base);
// The pasted text Wk_Txt$ cut or padded to the display width of the active
// item box (MaxLB less the surplus): a right-aligned box keeps the right end
// and pads on the left, any other the left end, padded on the right.  The
// block's If stands at base; the cell's input mark in the Else part at
// else_mark_indent.
void PrintPasteFit(GenContext& ctx, int base, int else_mark_indent);

// The lines of a menu entry, written only when the form has the entry: the
// entry set to value at the indentation, and the five-line switch on
// "If PP_<FormBase>" + condition.
void PrintEntryLine(GenContext& ctx, int indent, const std::string& entry, const std::string& value);
void PrintEntrySwitch(GenContext& ctx, const std::string& entry, const std::string& condition);

// Whether the form has body or extended-body controls.
bool HasBody(const GenContext& ctx);
bool HasEBody(const GenContext& ctx);

}  // namespace korvale::generate::form
