// The item check routines of a framework screen: the road by which an entered
// value reaches its item cell.  A check saves the cell's previous state,
// stores and shows the new value, asks the item's rule whether it is
// acceptable, and then completes the entry (statuses, colour, derived items,
// relation checks, the pending command and the cursor move) or rejects it
// (previous value back, status 2, caret placed for the correction, message).
//
// One routine over the screen's context serves every item of both screens
// (QN_Check_QNVB_<Item>, QN_Check_FuncDef_<Item>): the item is named by its
// item line (item_tables.h).
#pragma once

#include "runtime/item_tables.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// The check routine of item line Pm_Line: CC_NewVal the new value (Null for
// an empty entry), Pm_Status the status the item takes when the value is
// accepted (0 leaves the statuses as they are), Pm_MoveCursor moves the cursor
// on after an accepted or skipped entry, Pm_HandIn the value was typed by hand
// (part of the interface; no item of the tool's screens reads it).  A line
// without a check routine does nothing.
void QN_Check(ScreenContext& sc, Integer Pm_Line, Variant CC_NewVal, Integer Pm_Status, Boolean Pm_MoveCursor,
              Boolean Pm_HandIn);

// Restores cell Pm_Px after a rejected value (Pm_Sw non-zero) and places the
// caret of its control Pm_TxVariant (Null: not on screen) for the correction.
void QN_CheckSub2(ScreenContext& sc, const Variant& Pm_TxVariant, Integer Pm_Px, Integer Pm_Sw);

// Checks the current item (Tx, Px) with a value a program supplies, without
// moving the cursor; an origin item's derivation block follows whatever the
// check decided.
void QN_SetCheck(ScreenContext& sc, const Variant& CC_NewVal, Integer Pm_Status, Boolean Pm_HandIn);

// The derivation block of an origin item in the current row: DerivedOrigin,
// then (with save_targets) each target's ExVal and ExStatus saved, then the
// derived routines in order.
void QN_DerivationBlock(ScreenContext& sc, const DerivationBlock& block, bool save_targets);

}  // namespace korvale::runtime
