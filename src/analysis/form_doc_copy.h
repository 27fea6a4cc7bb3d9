// The documentation copy of a form module: the version line, the whole form
// description, the module's Attribute lines and the procedures marked as
// hand-made ('HANDMADE or 'HAND MADE in the header line), written under the
// same file name into the documentation project's folder.
#pragma once

#include <string>

#include "analysis/message_log.h"

namespace korvale::analysis {

// Copies the form module at form_path into G_DocVbpPath (a folder ending in a
// separator; empty or a lone separator means unset, and nothing is done).  Every fault is reported (style 48) and ends the copy; none
// reaches the caller.
void FormDocCopy(MessageLog& m, const std::string& G_DocVbpPath, const std::string& form_path);

}  // namespace korvale::analysis
