// The update routines of a database screen-parts module: <r>_Update writes
// the record shown back (body deleted, head updated, body added again) and
// answers the next mode; <r>_UpdateC is the check before update mode (for
// ORACLE through ODBC it locks the record shown).
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints <r>_Update and <r>_UpdateC of the form's storage kind (G_FileSys
// "1" Jet, "2" ODBC; nothing for another kind).  r: the screen name; s: the
// data alias; form_base is not used.
void GenDbUpdateRtn(GenContext& ctx, const std::string& r, const std::string& form_base, const std::string& s);

}  // namespace korvale::generate::database
