// The item-name display toggle of the main screen (F5, the Edit menu's entry
// MN_DetailF, the name-column header CM_DetailF).  Item names may be long; the
// name column (BD_ObjAbbr and HD_Project) is normally narrow.  The full display
// widens it over the columns to its right (in/out code to type, lengths,
// auto-enter, alignment, fixed), which then take no input in any mode; the
// partial display gives those columns back.  The state lives only in the
// width of BD_ObjAbbr(0).
#pragma once

#include "runtime/screen_context.h"
#include "shell/main_screen.h"
#include "vb/variant.h"

namespace korvale::shell {

// Menu captions of the entry MN_DetailF after a switch.
inline constexpr const char* kDetailShowFull = "項目名を全体表示(&Z&ｶ)";
inline constexpr const char* kDetailShowPartial = "項目名を部分表示(&Z&ｶ)";

// Switches the display: True; Empty (with a beep) while the menu entry
// MN_DetailF is disabled (no long names and the setting off).  In the full
// display a cursor on a covered column (or the prefix or extension column)
// moves to the class column of its row.
vb::Variant ItemNameDspToggle(runtime::ScreenContext& sc, MainScreen& screen);

}  // namespace korvale::shell
