// The two routines of the per-screen library that the form code generator
// writes: the item-record copy routine QN_CopyCp_<FormBase> (record style) and
// the function-key routine QN_FuncKey_<FormBase>.  Each prints to the current
// output (the library) and decides itself whether its routine is written.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

void GenCopyCp(GenContext& ctx);
void GenFuncKey(GenContext& ctx);

}  // namespace korvale::generate::form
