// The sample selection-list form "frm<item>" of one item: a complete form
// module (description and code) with a sorted list box filled from the
// item's access module (random file, Jet database or ODBC), the select and
// cancel buttons, and the code that hands the chosen text to the screen
// through its record's SlistCom and reloads the list when the access
// module's update counter has moved.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::database {

// Prints the form to the current output.  control: the item's control name;
// kind: its selection-list kind ("K" key, "F" floating, else standard); row:
// its summary row (-1 when the summary table has none for it).
void GenSlistForm(GenContext& ctx, const std::string& control, const std::string& kind, vb::Integer row);

}  // namespace korvale::generate::database
