// The VB error number a call raises, for tests of VB-style error handling.
#pragma once

#include <functional>

#include "vb/errors.h"

namespace korvale::test_support {

// Runs f and returns the VB error number it raised, 0 when it raised none.
inline int vb_error_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace korvale::test_support
