// The emitters of the per-screen library's own routines: block and
// completeness, per-item database interface, cursor, scroll and line, end,
// mode and tab-stop, value and modeless-form routines.  The library module's
// call list calls each once per form at its alphabetical place; each prints
// its routine (or one per item, or nothing) to the current output and decides
// itself whether it is written.
#pragma once

#include "generate/library/gen_context.h"

namespace korvale::generate {

// QN_BlockNoChanged_<FormBase>, QN_CompleteCheck_, QN_CompleteCheckSub_,
// QN_CpInit_.
void XGenQnBlockNoChanged(GenContext& ctx);
void XGenQnCompleteCheck(GenContext& ctx);
void XGenQnCompleteCheckSub(GenContext& ctx);
void XGenQnCpInit(GenContext& ctx);

// Cursor checks.
void XGenQnCursorCheck(GenContext& ctx);
void XGenQnCursorCheckPx(GenContext& ctx);
void XGenQnCursorInOutCheck(GenContext& ctx);

// Sequential and vertical cursor movement.
void XGenQnCursorNext(GenContext& ctx);
void XGenQnCursorNextDsp(GenContext& ctx);
void XGenQnCursorPrev(GenContext& ctx);
void XGenQnCursorPrevDsp(GenContext& ctx);
void XGenQnCursorDown(GenContext& ctx);
void XGenQnCursorUp(GenContext& ctx);

// Cursor placement and dispatch (QN_CursorMove, which calls the developer's
// NextCtrl routines, is written with the item routines).
void XGenQnCursorCurrent(GenContext& ctx);
void XGenQnCursorInit(GenContext& ctx);
void XGenQnCursorRestSub(GenContext& ctx);
void XGenQnCursorRivise(GenContext& ctx);
void XGenQnCursorSkip(GenContext& ctx);
void XGenQnCursorSub(GenContext& ctx);
void XGenQnCursorToError(GenContext& ctx);

// Line routines (the scroll routines QN_Scrl and QN_EScrl, which call the
// developer's Scroll routines, are written with the item routines).
void XGenQnNextLine(GenContext& ctx);
void XGenQnPrevLine(GenContext& ctx);


// Mode and tab-stop routines.
void XGenQnModeChange(GenContext& ctx);
void XGenQnTabStop(GenContext& ctx);
void XGenQnInOutModeM(GenContext& ctx);
void XGenQnInOutModeN(GenContext& ctx);

// Value and modeless-form routines.
void XGenQnIsNull(GenContext& ctx);
void XGenQnNullCnv1(GenContext& ctx);
void XGenQnNullCnv2(GenContext& ctx);
void XGenQnIsError(GenContext& ctx);
void XGenQnShowModeless(GenContext& ctx);

// The per-item database interface routines DD_, DP_, RD_, SD_ and VL_.
void XGenDD(GenContext& ctx);
void XGenDP(GenContext& ctx);
void XGenRD(GenContext& ctx);
void XGenSD(GenContext& ctx);
void XGenVL(GenContext& ctx);

}  // namespace korvale::generate
