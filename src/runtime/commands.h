// Screen commands and data modes of a framework screen: mode change and tab
// stops, the in/out code of an item, the commands Append, Select, Update,
// Indicate, Later, Current, Last, Next, Cancel, Execute and ExecuteX with the
// completeness check, End, and the function-key routine.  Each command returns
// a cursor directive for QN_CursorSub.
#pragma once

#include "runtime/screen_context.h"

namespace korvale::runtime {

// Pm_NextRec values of the update and display commands.
inline constexpr Integer Cn_NextRecNext = -1;     // load the next record
inline constexpr Integer Cn_NextRecCurrent = 0;   // load the current record
inline constexpr Integer Cn_NextRecRecalc = 1000; // recalculate only, no confirmation

void QN_ModeChange(ScreenContext& sc, Integer Pm_NewMode);
// Tab stops of controls Pm_FromTx .. Pm_ToTx (Null bounds: nothing) for the
// current mode; Pm_SetInOut resets each cell's current in/out code first.
void QN_TabStop(ScreenContext& sc, const Variant& Pm_FromTx, const Variant& Pm_ToTx, Boolean Pm_SetInOut);
// Sets the current in/out code of the item named Pm_ItemName (the name after
// its prefix) in every cell of it.
void QN_InOutModeM(ScreenContext& sc, const std::string& Pm_ItemName, const std::string& Pm_Mode);

Integer QN_AppendC(ScreenContext& sc, Integer Pm_ExMode, Boolean Pm_Current = false);
Integer QN_SelectCm(ScreenContext& sc, Integer Pm_ExMode);
Integer QN_Indicate(ScreenContext& sc, Integer Pm_ExMode, Integer Pm_NextRec);
Integer QN_UpdateC(ScreenContext& sc, Integer Pm_ExMode, Integer Pm_NextRec);
void QN_Later(ScreenContext& sc);
Integer QN_Current(ScreenContext& sc);
Integer QN_Last(ScreenContext& sc, Integer Pm_Check);
Integer QN_NextCm(ScreenContext& sc, Integer Pm_Check);
Integer QN_Cancel(ScreenContext& sc);
Integer QN_Execute(ScreenContext& sc);
Integer QN_ExecuteX(ScreenContext& sc);
// Number of incomplete items; sets PP.InCompletePx (-1 none).
Integer QN_CompleteCheck(ScreenContext& sc, Boolean Pm_HeadCheck);
void QN_CompleteCheckSub(ScreenContext& sc, Integer Pm_Px1, Integer Pm_Px2, Integer& Pm_IncompletionC,
                         Integer& Pm_IncompletionC2);
void QN_EndCm(ScreenContext& sc);
// True: the key was consumed (always).
Boolean QN_FuncKey(ScreenContext& sc, Integer Pm_KeyCode, Integer Pm_Shift);
void QN_Term(ScreenContext& sc);

}  // namespace korvale::runtime
