// The cursor engine of a framework screen: which control gets the focus next,
// moving it there, scrolling body rows into view on the way, parking it in the
// cursor-rest box while no item control may have it, and carrying out the
// cursor directive a command returns.
//
// Controls are numbered Tx: head controls 0 .. HeadN - 1, the shown body rows,
// then the tail control TailTx.  A routine never sets the focus while a move
// ordered from outside the engine is pending (PP.CursorSet).
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

// True when control Pm_Tx may take the cursor: its item is no check box,
// output-only item or option button, and the control is a visible, enabled
// tab stop.  -2 (no move) is always True.
Boolean QN_CursorCheck(ScreenContext& sc, Integer Pm_TypeA, Integer Pm_Tx);
// The first cell at or after control Pm_Tx (-1: from cell 0), in steps of
// Pm_Dsp below TailPx and then the tail cells, that is enterable in the
// current mode; -1 when none.
Integer QN_CursorInOutCheck(ScreenContext& sc, Integer Pm_Tx, Integer Pm_Dsp);
// Moves the focus to control Pm_Tx (-2: nothing; not enterable: parks).
void QN_CursorMove(ScreenContext& sc, Integer Pm_Tx);
// Parks the focus in the cursor-rest box; Pm_CurSorTo is what the box's focus
// handler does next (Cn_CursorToRest, Cn_CursorToHome or a control index).
void QN_CursorRestSub(ScreenContext& sc, Integer Pm_CurSorTo);
// Gives the focus back after a focus-loss check that showed a box or was
// interrupted by a click.
void QN_CursorRivise(ScreenContext& sc);
void QN_CursorCurrent(ScreenContext& sc);
// After a cursor routine has sent the focus to an item: marks the move as
// under way (CursorSet), so that other returns of the cursor leave it alone
// until it arrives, unless it has arrived already.  Focus is delivered at
// once here, and the arrival clears the mark: set after it, the mark would
// outlive the move and hold off every later move of the cursor.
void mark_cursor_move_pending(QN_PP& pp);
// In display mode an edit of the rows or an item is refused: a beep, and the
// cursor stays where it is.  True when refused.
bool refused_in_display_mode(ScreenContext& sc);
void QN_CursorInit(ScreenContext& sc);
Boolean QN_CursorToError(ScreenContext& sc);
// Movements; True when the focus was placed (in display mode: parked).
Boolean QN_CursorNext(ScreenContext& sc, Integer Pm_Tx);
Boolean QN_CursorPrev(ScreenContext& sc, Integer Pm_Tx);
Boolean QN_CursorNextDsp(ScreenContext& sc, Integer Pm_Tx);
Boolean QN_CursorPrevDsp(ScreenContext& sc, Integer Pm_Tx);
Boolean QN_CursorDown(ScreenContext& sc, Integer Pm_Tx);
Boolean QN_CursorUp(ScreenContext& sc, Integer Pm_Tx);
// Places the cursor after an accepted entry by PP.CursorDest and
// PP.CursorDirection; True when placed.
Boolean QN_CursorSkip(ScreenContext& sc);
// Carries out a cursor directive (Cn_CuInCompletePx, Cn_CuCurrent, Cn_CuInit,
// Cn_CuExTx; anything else nothing).
void QN_CursorSub(ScreenContext& sc, Integer Pm_CurSor);

// The form's focus handler of the cursor-rest box (TX_CursorRest_GotFocus):
// completes a parking, or sends a stray arrival back to the current control.
void CursorRestGotFocus(ScreenContext& sc);
// The key handler of the cursor-rest box: while the cursor rests, the arrow,
// Home, End and page keys (without a shift key) move the cursor or scroll the
// body, the function keys go to QN_FuncKey, Enter and Execute do nothing, and
// any other key beeps unless Alt alone is held.  Every key is consumed but F10
// without a shift key, which goes on to the window's menu bar.
void CursorRestKeyDown(ScreenContext& sc, int& keycode, int shift);

}  // namespace korvale::runtime
