// The token cutter of item-definition lines and summary-file lines: cuts the
// first blank-delimited token off a line.  Callers trim their lines first, so
// the line never begins with a blank; one that does is an internal error.
#pragma once

#include <string>

namespace korvale::runtime {

// Internal-error number of a line that begins with a blank, as the framework
// reports it ("SmrGetPrm に" 181).  The summary-file reader reports 311.
inline constexpr int kSmrGetPrmLeadingBlank = 181;

// Cuts the first token (the text before the first half-width blank) off line
// into token and leaves in line the rest after that blank with its leading
// blanks removed, so that a run of blanks separates like one.  A line without
// a blank gives an empty token and stays as it is.  A line that begins with a
// blank raises QN_SystemError("SmrGetPrm に", leading_blank_error).
void SmrGetPrm(std::string& token, std::string& line, int leading_blank_error = kSmrGetPrmLeadingBlank);

}  // namespace korvale::runtime
