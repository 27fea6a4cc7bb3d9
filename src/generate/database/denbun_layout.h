// The layout file of a customer-edition form's host message (<key>.csv):
// one comma-separated definition line per elementary field of each message
// block, giving the field's whole path through the block, the repeated
// detail group, the definition area of an item and its redefinition.  The
// value fields of a block come first, then its attribute fields, in the order
// of the message-buffer module's records.
#pragma once

#include <string>
#include <string_view>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

// Prints the whole layout to the second output (G_OutNo2); name is the form
// base the block names are made of.
void GenDenbunCsv(GenContext& ctx, const std::string& name);

// The attribute code of a field by character class: "N" for double-byte
// text ("M"), else "X".
std::string DenbunAttrCode(std::string_view cls);

// Every ASCII digit and letter made full-width, and "_" made "－".
std::string ToZenkakuName(std::string_view name);

// The message-definition name of an item: its short name full-width when it
// holds a double-byte character, else unchanged; attribute adds "Ｃ" to a
// full-width name and "C" to an unchanged one.
std::string DenbunItemName(std::string_view short_name, bool attribute = false);

}  // namespace korvale::generate::database
