// What a form asks of the window manager for its window's frame: a title
// bar and which of its buttons.
#pragma once

#include <Qt>

#include "platform/form.h"

namespace korvale::window {

// The flags of a new top-level window for form: the title bar with the
// control box (the window menu and the close button) and the minimise and
// maximise buttons the form has; no title bar for a form with neither a
// control box nor a caption.
Qt::WindowFlags frame_flags(const platform::Form& form);

}  // namespace korvale::window
