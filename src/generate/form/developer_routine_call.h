// A call of one of the developer's high-level event routines in a generated
// procedure: written only when the routine exists (the catalogue knows it by
// key, "<object>;<event>:"), as head + routine name + "(" + its arguments +
// ")" through the long-line writer.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// False, and nothing written, when the developer wrote no such routine.
bool PrintRoutineCall(GenContext& ctx, const std::string& head, const std::string& key);

// Whether the developer wrote the routine of key.
bool RoutineExists(const GenContext& ctx, const std::string& key);

}  // namespace korvale::generate::form
