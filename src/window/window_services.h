// The platform services of a run at a window: the message box, the open
// dialog, the log viewer, the clipboard and the beep done with Qt; the others
// (the Windows folders, the IDE, the support library, the screen fonts) are
// the program's own, as in a run without a window.  A QApplication must exist
// while they are used.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/services.h"

namespace korvale::window {

// While ending() holds, the run is ending and no box waits: each is answered
// by its default button unseen.
platform::Services make_window_services(const std::string& program_folder, std::ostream& diagnostics,
                                        std::function<bool()> ending);

// A VB filter text ("Projects(*.VBP)|*.VBP|All(*.*)|*.*") as the name filters
// of a file dialog ("Projects(*.VBP) (*.VBP *.vbp)", "All(*.*) (*)"): each
// pattern in both letter cases, since Windows matches names without regard
// to case and Linux does not.
std::string file_dialog_filter(const std::string& vb_filter);

// The captions of a box's buttons, as a Japanese Windows shows them.
std::string message_box_button_text(int answer);

}  // namespace korvale::window
