// The model screen-parts module "<FormBase>0100" of a screen whose data live
// in a database: a Jet database (G_FileSys "1") or ORACLE through ODBC
// (G_FileSys "2").  It holds the screen's high-level event routines for the
// form-level events (append, delete, select, update, the moves between
// records, the mode changes, open, close, the error display and the program
// start), the transaction routines they share, the database error routine
// DB_Err and the record transfer routines, all working through the access
// module of the key name.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the module to the current output; key_name is the form's key name.
// The variant of every routine follows the form's storage kind; form_base is
// not used (the names come from the form's analysis).
void GenScreenPartsDb(GenContext& ctx, const std::string& form_base, const std::string& key_name);

}  // namespace korvale::generate::database
