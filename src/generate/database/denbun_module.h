// The host-message buffer module of a customer-edition form (<FormBase>0200,
// the .des file): one buffer record per message block with every item as a
// string and a one-character attribute per item, and the routines that size a
// block's message, move a block between buffer and screen, reset the
// attributes, and assemble and split the message text.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the whole module to the current output (G_OutNo); name is the form
// base the module and its identifiers are named after.
void GenDenbunMdl(GenContext& ctx, const std::string& name);

}  // namespace korvale::generate::database
