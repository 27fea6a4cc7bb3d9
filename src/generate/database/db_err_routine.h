// The database error routine DB_Err of a database screen-parts module: the
// one handler that the access routines call from their error branches with
// the caption of the failed operation.  For a Jet database it turns the
// engine's error number into a retry / lock-conflict / failure code; for
// ORACLE through ODBC it collects the driver's messages, shows them, and sets
// the retry flag of the access module's lock loops.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints DB_Err to the current output: the Jet form when G_FileSys is "1",
// nothing otherwise (the ODBC form, the same for every form, stands once in
// the project's shared ODBC module).  r is the screen name; form_base is not
// used.
void GenDbErrRtn(GenContext& ctx, const std::string& form_base, const std::string& r);

// The ODBC form of DB_Err, for the shared ODBC module.
void PrintOdbcDbErr(OutputSink& out);

}  // namespace korvale::generate::database
