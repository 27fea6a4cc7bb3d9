// The keyboard routine of a framework screen (QN_KeyDown_QNVB and
// QN_KeyDown_FuncDef, one routine over the screen's context).  The key-down
// handler of every item control calls it before the control sees the key:
// cursor keys become cursor requests, Right and Left move the caret inside the
// item while it has room, Delete and Insert edit the text with the typing
// rules, the page keys scroll the detail rows and the function keys go to the
// screen's function-key routine.
#pragma once

#include <string>

#include "platform/control.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// Pm_KeyCode 0 on return: the key is consumed.  Pm_TA is the item's display
// text (TpStr of the current cell), updated by Delete.  True: the item holds
// typed text that is not checked yet and the cursor is to move, so the
// handler checks it now with status 6 (the check then moves the cursor as
// PP.CursorDest and PP.CursorDirection ask); False: nothing more to do.
Boolean QN_KeyDown(ScreenContext& sc, platform::Control& Ct, Integer& Pm_KeyCode, Integer Pm_Shift,
                   std::string& Pm_TA);

}  // namespace korvale::runtime
