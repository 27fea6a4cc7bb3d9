// The dispatchers that the screens' shared event handlers call with their own
// screen record: each picks the screen whose MainForm matches (the main screen
// first, then the function-key screen) and calls that screen's routine; an
// unknown screen calls nothing.
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

void QN_CursorCurrent(ScreenSet& screens, const QN_PP& pp);
// The called routine's Boolean; Empty when no screen matched.
Variant QN_CursorNext(ScreenSet& screens, const QN_PP& pp, Integer Tx);
void QN_Scrl(ScreenSet& screens, const QN_PP& pp, Integer De, Boolean flag);
// Always saves a row of the main screen (its row drag), whatever pp is.
void QN_DeSave(ScreenSet& screens, const QN_PP& pp, Integer De);

}  // namespace korvale::runtime
