// How the tools quote a file's fault in a message: the line, when the fault
// is on one, and the reason.
#pragma once

#include <string>

#include "vb/errors.h"

namespace korvale::tools {

inline std::string FaultText(const vb::FileError& e) {
    return e.line() > 0 ? std::to_string(e.line()) + " 行目: " + e.reason() : e.reason();
}

}  // namespace korvale::tools
