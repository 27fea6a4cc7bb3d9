// The record transfer routines of a database screen-parts module: one Sub per
// part of the screen (body, extended body, head, tail) that moves every item
// of the part between the screen and the access module's record DB_<s>
// through the item's DD_ (into the screen) or SD_ (into the record) routine
// of the per-screen library; and the update routines <r>_Update and
// <r>_UpdateC of the Jet and ODBC kinds.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// <r>_fromDBtoBD, _fromDBtoED, _fromDBtoHD, _fromDBtoTL, each only when the
// form has controls of its part.  r: the screen name; name: the data name
// (the record field of an item named as its key copy "<name>x" is apart);
// s: the data alias.
void GenFromDBtoRtn(GenContext& ctx, const std::string& r, const std::string& name, const std::string& s);

// <r>_toDBfromBD, _toDBfromED, _toDBfromHD, _toDBfromTL; the body routines
// first carry the head key into the body record's DB_<s>.<name>x.
void GenToDBfromRtn(GenContext& ctx, const std::string& r, const std::string& name, const std::string& s);

}  // namespace korvale::generate::database
