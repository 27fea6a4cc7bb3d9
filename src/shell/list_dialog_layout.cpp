#include "shell/list_dialog_layout.h"

#include <algorithm>

#include "vb/errors.h"

namespace korvale::shell {

namespace {

// A list box shows whole lines only: the toolkit cuts its height down to a
// whole number of lines (the line height of the list's font, plus the border).
constexpr int kListLineHeight = 180;
constexpr int kListBorder = 60;

int whole_lines_height(int height) {
    const int lines = std::max(1, (height - kListBorder) / kListLineHeight);
    return lines * kListLineHeight + kListBorder;
}

}  // namespace

void ListDialogResize(platform::Form& form, platform::Control& list, int list_top, bool& resizing) {
    if (resizing) return;  // the handler's own change of the height
    resizing = true;
    try {
        list.Top(list_top);
        list.Left(0);
        if (form.Height() > list_top + 700) {
            list.Height(whole_lines_height(form.Height() - (list_top + 265)));
            form.Height(list.Height() + list_top + 400);
        } else {
            list.Height(300);
        }
        list.Width(form.Width() > 120 ? form.Width() - 120 : 120);
    } catch (...) {
        resizing = false;
        throw;
    }
    resizing = false;
}

void ListDialogFocus(platform::Control& list) {
    try {
        list.SetFocus();
    } catch (const vb::VbError&) {
        // The list cannot take the focus now.
    }
}

}  // namespace korvale::shell
