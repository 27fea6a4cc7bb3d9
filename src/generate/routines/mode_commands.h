// What the command routines of the data modes, Execute, the record
// navigation and Current share: the routine that mode directive code 2 leads
// to, the initialisation and recalculation calls as the suppress-head-clear
// option has them, and the redraw of a freshly loaded record.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

// "QN_UpdateC" for the application types "EU" and "U", else "QN_Indicate"
// (without the form suffix).
std::string Code2Routine(const GenContext& ctx);

// "QN_InitValAll_<FormBase>", with "(True)" (the head items keep their values)
// when the suppress-head-clear option is on.
std::string InitValAllCall(const GenContext& ctx);
// "QN_RecalcAll_<FormBase>", or "QN_RecalcAll2_<FormBase>" (head left out)
// when the suppress-head-clear option is on.
std::string RecalcAllCall(const GenContext& ctx);

// After a record was read: the scroll ranges of the detail parts that have
// controls, all items recalculated, each part scrolled to its top row to show.
void ShowLoadedRecord(GenContext& ctx, int indent);

// What follows the reading of a record into the cells (LastDe holds the rows
// read): when nothing was read, the question (test_line, an If at six blanks)
// decides between nothing_read (at nine blanks) and showing the empty record;
// otherwise the record is shown.  Then the mode counts as initialised.
void ReadResultBlock(GenContext& ctx, const std::string& test_line, const std::string& nothing_read);

}  // namespace korvale::generate::routines
