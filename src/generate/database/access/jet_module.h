// The model access module "<name>0200" of a Jet database reached through DAO:
// a record of field objects bound to the columns of a head table and a body
// table, the database and recordset objects, and one function per operation
// (add, check, delete, read and update of the head record; add, delete and
// read of the body rows; open and close).  Every operation hands a run-time
// error to the generated DB_Err and runs the failing statement again while
// it answers 10 (retry a lock).
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the module of data_name to the current output.  The record and the
// functions always come from the whole summary table and the form's control
// counts; only the names built from the data name differ between the form's
// own data and a further data name.
void GenDbJetMdl(GenContext& ctx, const std::string& form_base, const std::string& data_name);

}  // namespace korvale::generate::database
