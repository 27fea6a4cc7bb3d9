// The text viewer that shows the run log at the end of a run.  Its program is
// taken from an absolute folder of PATH only: the current folder (which may be
// the project's folder) and relative PATH entries are never searched, so a
// program of that name lying in a project cannot be started in its place.  The
// platform's viewer starts it with an argument vector (the program, then the
// log's path as one argument), never through a shell.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_viewer.h"

namespace korvale::shell {

// The command with its program made an absolute path: a name without "/" is
// looked up in the absolute folders of path_list (":"-separated, as PATH), an
// absolute path is kept; a relative path, or a program found nowhere, gives an
// empty command (which starts nothing).
std::vector<std::string> log_viewer_command(std::vector<std::string> command, std::string_view path_list);

// The platform's viewer with the default program resolved through the
// environment's PATH as above.
std::unique_ptr<platform::TextViewer> make_log_viewer();

}  // namespace korvale::shell
