/*
 * Gives the per-screen routines a ready context and answers their lookups by control or item line,
 * turning an out-of-range item line or cursor-rest index into an empty set or null. The
 * constructor sizes the item table and the cell array from the screen, so PrpC and BodyV must
 * already be set when it runs, or ensure_row_save_area must be called again afterwards.
 */
#include "runtime/screen_context.h"

#include "runtime/control_display.h"
#include <algorithm>

#include "vb/errors.h"

namespace korvale::runtime {

ScreenContext::ScreenContext(QN_RSMR& rsmr_, ScreenData& screen_, MessageLibrary& messages_,
                             platform::Sound& sound_)
    : rsmr(rsmr_), screen(screen_), messages(messages_), sound(sound_) {
    items.resize(screen.CQ.size());
    end_program = [] { throw vb::ProgramEnd(kExitAborted); };
    ensure_row_save_area(screen);
}

platform::Control* ScreenContext::control(Integer Tx) const { return QN_ItemControl(rsmr, screen.PP, Tx); }

platform::Control* ScreenContext::cursor_rest() const {
    const auto scx = static_cast<std::size_t>(screen.PP.ScX);
    return scx < rsmr.QN_CursorRest.size() ? rsmr.QN_CursorRest[scx] : nullptr;
}

const ItemRoutines& ScreenContext::item(Integer line) const {
    static const ItemRoutines none;
    if (line < 0 || static_cast<std::size_t>(line) >= items.size()) return none;
    return items[static_cast<std::size_t>(line)];
}

void ensure_row_save_area(ScreenData& screen) {
    const QN_PP& pp = screen.PP;
    // The main screen needs 4509 + 1 + 15 = 4525 cells. Negative counts are raised to 0 first,
    // because the cast would turn them into huge sizes.
    const auto needed = static_cast<std::size_t>(std::max<int>(pp.PrpC, 0) + 1 + std::max<int>(pp.BodyV, 0));
    if (screen.CP.size() < needed) screen.CP.resize(needed);
}

}  // namespace korvale::runtime
