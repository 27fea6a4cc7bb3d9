// The routines of the per-screen library module in their fixed order:
// alphabetical by generated routine name, the per-item database interface
// routines last.  It calls the emitters of the library, routine and form
// generators; it lives with the form generator because that is the one
// library that may call all three.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// Calls every emitter once, in order (an emitter with a part code once per
// part); each decides itself whether its routine is written.
void LibRoutines(GenContext& ctx);

}  // namespace korvale::generate::form
