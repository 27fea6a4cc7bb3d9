// The model screen-parts module "<FormBase>0100" of a screen whose data live
// in a random-access file: the screen's high-level event routines for the
// form-level events (open, close, first, last, next, previous, current,
// select, append, update, delete, the mode changes, the error display and
// the program start) and the two transfer routines between the record
// buffer and the screen items, all working through the access module of the
// key name.  A form without body controls shows one record per screen; a form
// with body controls the run of records that share one key value, one record
// per detail row.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the module to the current output; key_name is the form's key name.
void GenScreenPartsRandom(GenContext& ctx, const std::string& form_base, const std::string& key_name);

}  // namespace korvale::generate::database
