// The result code of an analysis step and its message.  The caller sets the
// code to 0; a step that fails sets a value above &H3FFF and the text, which
// the analysis driver shows.
#pragma once

#include <string>

#include "vb/variant.h"

namespace korvale::analysis {

struct RunError {
    vb::Integer G_RunErr = 0;
    std::string G_RunErrText;

    bool failed() const { return G_RunErr > 0x3FFF; }
};

// Codes of the project and form readers.
inline constexpr vb::Integer kErrProjectOpen = 16385;    // project file not opened
inline constexpr vb::Integer kErrNotProject = 16386;     // not a project file
inline constexpr vb::Integer kErrFormOpen = 16485;       // form module not opened
inline constexpr vb::Integer kErrFormVersion = 16486;    // form module of another VB version
inline constexpr vb::Integer kErrFormMalformed = 16487;  // form description broken or not Shift-JIS
inline constexpr vb::Integer kErrFormPrefix = 16488;     // form object name without "FR_"

}  // namespace korvale::analysis
