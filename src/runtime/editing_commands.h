// The commands of a framework screen that act on the current item or the
// current body row: item initialisation (項目初期化), item undo (項目復元),
// row initialisation (明細行初期化), the selection list of the current item
// (候補の一覧), help for the current item (ヘルプ表示) and the form-level
// derivation that the Edit menu runs when it opens.  They place the cursor
// themselves where needed.
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

// The text shown for an item without help.
inline constexpr const char* kNoHelpText = "この項目にヘルプはありません。";

// Gives the current item its initial value; a body row left with only initial
// values stops being in use (the empty row is dropped, another empty row is
// removed).  Pm_HandIn is passed on to the item's check.
void QN_ClearItm(ScreenContext& sc, Boolean Pm_HandIn);
// Returns the current item to its previous state; a second undo undoes the undo.
void QN_UnDoItem(ScreenContext& sc);
// Clears the current body row, keeping it for row undo.
void QN_ClearDe2(ScreenContext& sc);
// The selection list of the current item (the main screen's type column).
// Internal error "QN_Slist に" 600 when the control's row is not PP.De.
void QN_Slist(ScreenContext& sc);
// The help of the current item; without one a beep and kNoHelpText in red.
void QN_Help(ScreenContext& sc);
// Calls the form's Derived routine with the value (QN_Derived_<FormBase>_FR_<FormBase>).
void QN_DerivedForm(ScreenContext& sc, const Variant& value);

}  // namespace korvale::runtime
