// Internal consistency failure of the runtime: where names the failing routine
// as the call site gives it ("QN_Px のパラメタに"), number is fixed there.
// The program shows the text, logs it and ends (the catch is in main).
#pragma once

#include <string>

#include "vb/errors.h"

namespace korvale::runtime {

[[noreturn]] inline void QN_SystemError(const std::string& where, int number) {
    throw vb::SystemError(where, number);
}

}  // namespace korvale::runtime
