// The Public names of the standard modules a run generates, and the warning
// when one of them declares a name that another module of the project (or
// another generated one) declares too.  Visual Basic refuses a project in which
// two standard modules declare the same Public name (a variable, a constant, a
// type, an enumeration, a Declare or a procedure not made Private): the
// model code of several forms (each Jet screen-parts module has its own
// DB_Err, and the shared ODBC module one more) is such a case once the
// developer adds the modules to the project.
#pragma once

#include <string>
#include <vector>

#include "analysis/message_log.h"

namespace korvale::analysis {

// The Public names a standard module declares at module level, each once, as
// written (the first spelling met), with no type suffix.  Lines are the
// module's text, UTF-8 without line ends; a line ending in " _" goes on in
// the next.
std::vector<std::string> ModulePublicNames(const std::vector<std::string>& lines);

// A generated standard module the run wrote (its host path): noted once for
// the check at the end of the run, however the path spells it.
void GeneratedModuleNote(MessageState& state, const std::string& path);

// Reads the noted modules as the run leaves them, with the standard modules
// the project file at project_path lists (the developer's own), and when two
// or more of them declare one Public name and at least one of those is a
// generated module, says so once as a warning (in the log, and on standard
// error in a batch run): the name, the modules and what to do.  A clash among
// the developer's modules alone is not the run's to tell.  A module that
// cannot be read is passed over.  The notes are cleared, so a second call
// says nothing.
void GeneratedPublicNamesSay(MessageLog& m, const std::string& project_path);

}  // namespace korvale::analysis
