// A call of one of the developer's high-level event routines in a generated
// procedure: written only when the routine exists (the catalogue knows it by
// key, "<object>;<event>:"), as head + routine name + "(" + its arguments +
// ")" through the long-line writer.
#pragma once

#include <string>
#include <string_view>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// False, and nothing written, when the developer wrote no such routine.  tail
// follows the closing parenthesis (" Then" of an If line); flags go to the
// call builder.
bool PrintRoutineCall(GenContext& ctx, const std::string& head, const std::string& key, std::string_view tail = {},
                      vb::Integer flags = 0);

// Whether the developer wrote the routine of key.
bool RoutineExists(const GenContext& ctx, const std::string& key);

}  // namespace korvale::generate::form
