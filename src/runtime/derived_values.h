// Derived values, initial values and recalculation of a framework screen.
//
// A derived item takes its value from its derived routine (ItemRoutines::
// derived), which the derivation blocks of the origin items run in dependency
// order.  The initial-value routines give every item, a part or one item its
// initial value and status 8, reset rows and scrolling, and then derive.  The
// recalculation routines re-check every enterable item whose status is 2 or
// more (head, each body row in use, tail) and report body errors once.
//
// The routines are one set over the screen's context; the main screen's
// derivation orders are in its item tables, the function-key screen has no
// derived items.
#pragma once

#include <vector>

#include "runtime/item_tables.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// The derived routine of item line Pm_Line for the current row PP.De.
void QN_Derived(ScreenContext& sc, Integer Pm_Line);
// Runs the derived routines of a derivation sequence in order.
void QN_DerivedSteps(ScreenContext& sc, const std::vector<DerivationStep>& steps);

// Gives one cell its initial value (parsed for its type, Null for Null and
// Empty) with ExStatus Pm_Status, and shows and colours it when on screen.
void QN_InitValSub(ScreenContext& sc, QN_CP& CP, const Variant& Pm_Value, Integer Pm_Status);

// Pm_Px: -2 every item of the part (body: of row PP.De), a Px that item alone
// (its tab stop set in any case), -1 nothing, -3 (body) only the row's final
// derivation.  Pm_SetInOut resets the in/out code of the controls' cells.
void QN_InitValHd(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status);
void QN_InitValTl(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status);
void QN_InitValBdDe(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status);
// The whole screen: every cell, every row, scrolled to row 0, no row in use.
void QN_InitValAll(ScreenContext& sc);

void QN_RecalcAll(ScreenContext& sc);
void QN_RecalcHd(ScreenContext& sc);
void QN_RecalcTl(ScreenContext& sc);
void QN_RecalcBd(ScreenContext& sc);
void QN_RecalcBdDe(ScreenContext& sc);
// Derives every derived item of row PP.De / of the head once, sources first.
void QN_RecalcBdDeSub(ScreenContext& sc);
void QN_RecalcHdSub(ScreenContext& sc);
// Derives, from row PP.De, only the items outside the body that a row's
// derivation reaches: the totals over the rows in use.
void derive_row_totals(ScreenContext& sc);

// Fills the library slots of the context with the routines of this file and
// QN_SetCheck, so that the commands, cursor and row routines reach them.
void install_item_routines(ScreenContext& sc);

}  // namespace korvale::runtime
