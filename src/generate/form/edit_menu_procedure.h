// The Click procedure of the edit menu MN_EditMn: before its list opens, each
// edit, detail-row and command entry the form has is switched on or off from
// the data mode, the focused control and the undo state of the screen.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// name: the entry as stored; index_param: "Index As Integer" for an element
// of a control array, else "".
void GenEditMn(GenContext& ctx, const std::string& name, const std::string& index_param);

}  // namespace korvale::generate::form
