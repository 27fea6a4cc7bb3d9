// PrintGenLine: prints one generated source line whose length depends on the
// developer's data (long parameter lists, calls with many arguments), cutting
// a line of 500 characters or more after ", " outside string literals into
// continuation lines ending " _", so that the VB editor still loads it.
#pragma once

#include <string_view>

#include "generate/library/output_sink.h"

namespace korvale::generate {

inline constexpr long kGenLineLimit = 500;

void PrintGenLine(OutputSink& out, std::string_view text);

}  // namespace korvale::generate
