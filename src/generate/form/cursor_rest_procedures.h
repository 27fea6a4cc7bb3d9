// The procedures of the off-screen cursor-rest box TX_CursorRest, which holds
// the focus when no item of the screen has it: where the focus goes when the
// box receives it, what the keys do while the cursor rests, and typed
// characters swallowed.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

void CursorRestGotFocus(GenContext& ctx);
void CursorRestKeyDown(GenContext& ctx);
void CursorRestKeyPress(GenContext& ctx);

}  // namespace korvale::generate::form
