#include "window/window_frame.h"

namespace korvale::window {

Qt::WindowFlags frame_flags(const platform::Form& form) {
    Qt::WindowFlags flags = Qt::Window;
    if (form.ControlBox() && form.MinButton() && form.MaxButton()) return flags;  // the manager's whole frame
    // Only what is named below: a manager that follows the window's hints
    // draws no other button and offers no other of their actions.
    flags |= Qt::CustomizeWindowHint;
    if (form.ControlBox() || !form.Caption().empty()) flags |= Qt::WindowTitleHint;
    if (form.ControlBox()) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
        if (form.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

}  // namespace korvale::window
