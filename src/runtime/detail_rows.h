// Detail rows of a framework screen: cleared-row tests, saving a row to the
// save area and restoring it, shifting rows to open or close a gap, the row
// delete and row insert commands, and scrolling the shown rows.
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

// True when row Pm_De (LastReadDe .. MaxDe) holds only initial or derived values.
Boolean QN_IsClearedDe(ScreenContext& sc, Integer Pm_De);
// The first cleared row from LastReadDe below LastDe other than
// Pm_ExceptionDe; -1 when none.
Integer QN_ClearedDe(ScreenContext& sc, Integer Pm_ExceptionDe);
// Copies row Pm_De into the save area / the save area into row Pm_De.
void QN_DeSave(ScreenContext& sc, Integer Pm_De);
void QN_DeRestore(ScreenContext& sc, Integer Pm_De);
// Row PP.De takes the content of row PP.De + Pm_UD.
void QN_DeSub(ScreenContext& sc, Integer Pm_UD);
// Opens a gap at row Pm_De (LastDe + 1) / closes the gap at Pm_De (LastDe - 1).
void QN_DeDown(ScreenContext& sc, Integer Pm_De);
void QN_DeUp(ScreenContext& sc, Integer Pm_De);
// The row delete and row insert commands for row PP.De.
void QN_DeleteDe(ScreenContext& sc);
void QN_InsertDe(ScreenContext& sc);
// Shows the body from row Pm_DeNo on (as far as allowed), repaints the shown
// rows and, with Pm_SetFocusOk, keeps the cursor on a sensible control.
void QN_Scrl(ScreenContext& sc, Integer Pm_DeNo, Boolean Pm_SetFocusOk);

}  // namespace korvale::runtime
