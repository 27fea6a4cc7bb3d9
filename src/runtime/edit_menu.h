// The Edit menu of a framework screen: which of its item entries make sense
// for the current item when the menu opens, and the clipboard commands Cut,
// Copy and Paste on the screen's active control.  The clipboard holds text.
#pragma once

#include "platform/clipboard.h"
#include "platform/control.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// Entries of the Edit menu that act on the current item.
struct EditMenuState {
    bool clear_item = false;  // 項目初期化
    bool undo_item = false;   // 項目復元
    bool cut = false;
    bool copy = false;
    bool paste = false;
};

// The entries' states for the current item PP.Px.  in_item: an item control
// has the focus (OnFocus, Tx an item control); item: the control of Tx;
// active: the screen's active control.
EditMenuState QN_EditMenuState(ScreenContext& sc, bool in_item, const platform::Control* item,
                               const platform::Control* active, platform::Clipboard& clipboard);

// Copy: the clipboard emptied, then given the selected text of a text box.
void QN_EditCopy(const platform::Control* active, platform::Clipboard& clipboard);

// Cut: the selected text of a text box onto the clipboard and out of the
// text; an item left blank is given its initial value.
void QN_EditCut(ScreenContext& sc, platform::Control* active, platform::Clipboard& clipboard);

// Paste into a text box.  Into a box without MaxLength or whose tab index is
// first_other_tab or more (no item control) the text goes in at the selection.
// Into an item control every character must belong to the item's input class
// (a refused character: a beep, nothing pasted); the text, fitted to the
// item's width (MaxLength less the surplus, in display columns) and padded
// with blanks on the side away from its alignment, becomes the control's text
// as typed; a right-aligned item keeps the caret at its end for overwriting.
void QN_EditPaste(ScreenContext& sc, platform::Control* active, platform::Clipboard& clipboard,
                  int first_other_tab);

}  // namespace korvale::runtime
