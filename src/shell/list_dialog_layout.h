// Layout shared by the list dialogs (form selection, routine list): a row of
// buttons above a list box that fills the rest of the form.
#pragma once

#include "platform/control.h"
#include "platform/form.h"

namespace korvale::shell {

// Fits the list, whose top is list_top, to the form after a resize of the
// form.  Above list_top + 700 twips the list takes the height left under the
// caption and borders (list_top + 265), cut to whole lines, and the form is
// brought to the list's height plus list_top + 400; a lower form keeps a list
// 300 high.  resizing guards against the handler's own change of the height.
void ListDialogResize(platform::Form& form, platform::Control& list, int list_top, bool& resizing);

// Gives the list the focus when it can take it; otherwise does nothing.
void ListDialogFocus(platform::Control& list);

}  // namespace korvale::shell
