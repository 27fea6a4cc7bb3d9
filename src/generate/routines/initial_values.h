// Helpers of the initial-value routines.
#pragma once

#include <string>

namespace korvale::generate::routines {

// The skeleton of a date or time format: its separators "/", "-", "." and ":"
// as they stand, every other character a blank ("YYYY/MM/DD" gives
// "    /  /  "), so that only the separators show in an empty field.
std::string FmtSkeleton(const std::string& format);

}  // namespace korvale::generate::routines
