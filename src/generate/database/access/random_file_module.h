// The model access module "<name>0200" of a random-access data file: fixed-
// length records of a validity flag, one text field per summary row and a line
// break, with the routines that open and close the file, find a record by key,
// read the first, last, next, previous and current valid record, and append,
// update and delete (mark invalid) records.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the module of data_name to the current output.  full: the form's own
// data (every routine); else a further data name, for which only open,
// close, select, special read and special select are written.  The form base
// does not enter the text.
void GenDbRandomMdl(GenContext& ctx, const std::string& form_base, const std::string& data_name, bool full);

}  // namespace korvale::generate::database
