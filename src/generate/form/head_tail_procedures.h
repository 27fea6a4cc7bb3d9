// The event procedures of head and tail item controls (GenHeadTail, declared
// with the other code-section emitters) and the control-table lookup they use.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// The style value the control table holds for the control: its BorderStyle,
// or its MultiSelect + 1 (a list box that allows several selections answers 2
// or more).  A name not in the table is internal error "ObjBorderStyleFun に"
// 960.
vb::Integer ObjBorderStyleFun(const GenContext& ctx, const std::string& name);

}  // namespace korvale::generate::form
