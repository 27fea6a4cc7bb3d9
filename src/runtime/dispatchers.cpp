#include "runtime/dispatchers.h"

#include "runtime/cursor.h"
#include "runtime/detail_rows.h"

namespace korvale::runtime {

namespace {

// The screen whose name the caller's record holds: the main screen first.  A
// screen that is not loaded, or a record without a name, matches nothing.
ScreenContext* screen_of(ScreenSet& screens, const QN_PP& pp) {
    if (pp.MainForm.empty()) return nullptr;
    for (ScreenContext* sc : {screens.QNVB, screens.FuncDef}) {
        if (sc != nullptr && sc->pp().MainForm == pp.MainForm) return sc;
    }
    return nullptr;
}

}  // namespace

void QN_CursorCurrent(ScreenSet& screens, const QN_PP& pp) {
    if (ScreenContext* sc = screen_of(screens, pp)) QN_CursorCurrent(*sc);
}

Variant QN_CursorNext(ScreenSet& screens, const QN_PP& pp, Integer Tx) {
    if (ScreenContext* sc = screen_of(screens, pp)) return Variant(QN_CursorNext(*sc, Tx));
    return Variant();
}

void QN_Scrl(ScreenSet& screens, const QN_PP& pp, Integer De, Boolean flag) {
    if (ScreenContext* sc = screen_of(screens, pp)) QN_Scrl(*sc, De, flag);
}

void QN_DeSave(ScreenSet& screens, const QN_PP& /*pp*/, Integer De) {
    if (screens.QNVB != nullptr) QN_DeSave(*screens.QNVB, De);
}

}  // namespace korvale::runtime
