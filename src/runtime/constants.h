// Codes of the screen runtime.  Generated screen code refers to these by name,
// so their values are fixed: every runtime routine tests and stores exactly them.
// Colours are RGB values with red in the low byte, as the toolkit takes them.
#pragma once

#include "vb/variant.h"

namespace korvale::runtime {

using vb::Integer;
using vb::Long;

// ---- Data modes (Mode, ChOprtMode, InitValStatus) --------------------------
inline constexpr Integer Cn_Mode1 = 1;   // 追加: a new record is entered
inline constexpr Integer Cn_Mode2 = 2;   // 選択: keys are entered to choose a record
inline constexpr Integer Cn_Mode3 = 3;   // 表示: nothing can be entered
inline constexpr Integer Cn_Mode4 = 4;   // 更新: a loaded record is edited
inline constexpr Integer Cn_Mode15 = 15; // requested mode only: append keeping the current values
inline constexpr Integer Cn_ModeDataChanged = 0;  // InitValStatus once any value changed

// ---- Cursor directives (command results, QN_CursorSub argument) ------------
inline constexpr Integer Cn_CuCurrent = 0;
inline constexpr Integer Cn_CuInit = 1;
inline constexpr Integer Cn_CuNop = -1;
inline constexpr Integer Cn_CuInCompletePx = -2;
inline constexpr Integer Cn_CuExTx = 10;

// ---- Cursor direction (CursorDirection) -------------------------------------
inline constexpr Integer Cn_Direction1 = 1;  // next item
inline constexpr Integer Cn_Direction2 = 2;  // previous item
inline constexpr Integer Cn_Direction3 = 3;  // one body row down
inline constexpr Integer Cn_Direction4 = 4;  // one body row up

// ---- Cursor-rest targets and the pending focus -----------------------------
inline constexpr Integer Cn_CursorToRest = -1;
inline constexpr Integer Cn_CursorToHome = 10000;
inline constexpr Integer Cn_NextTxCleared = 10000;

// ---- Item status (StatusC, StatusF, ExStatus) -------------------------------
// Status 4 (a derived value failing a relation check) has no name of its own.
inline constexpr Integer Cn_StatusError = -1;
inline constexpr Integer Cn_Status0 = 0;
inline constexpr Integer Cn_Status1 = 1;
inline constexpr Integer Cn_Status2 = 2;
inline constexpr Integer Cn_Status3 = 3;
inline constexpr Integer Cn_Status5 = 5;
inline constexpr Integer Cn_Status6 = 6;
inline constexpr Integer Cn_Status7 = 7;
inline constexpr Integer Cn_Status8 = 8;

// ---- In/out digits (one base-4 digit per data mode) -------------------------
inline constexpr Integer Cn_InOutMode1 = 1;  // not enterable, value required
inline constexpr Integer Cn_InOutMode2 = 2;  // enterable, value optional
inline constexpr Integer Cn_InOutMode3 = 3;  // enterable and required

// ---- Item kinds (TypeA, a character code) ------------------------------------
inline constexpr Integer Cn_NormalOrV = 45;      // '-'
inline constexpr Integer Cn_InputOnly = 73;      // 'I'
inline constexpr Integer Cn_CheckBox = 75;       // 'K'
inline constexpr Integer Cn_ListBox = 76;        // 'L'
inline constexpr Integer Cn_OutputOnly = 79;     // 'O'
inline constexpr Integer Cn_OptionButtonH = 82;  // 'R'
inline constexpr Integer Cn_OptionButtonC = 114; // 'r'

// ---- Display types with names (FormatClass) ---------------------------------
inline constexpr Integer Cn_Snum = 4;
inline constexpr Integer Cn_Code = 5;
inline constexpr Integer Cn_Schn = 9;

// ---- Input state of a cell (CIn) ---------------------------------------------
inline constexpr Integer Cn_NoInput = 0;
inline constexpr Integer Cn_ValueChanged = 1;
inline constexpr Integer Cn_ChrInput = 2;

// ---- Colours -----------------------------------------------------------------
inline constexpr Long Cn_ClBrightON = 0xFFFF;        // yellow: item with the focus
inline constexpr Long Cn_ClErrorStatus = 0xFF;       // red: error texts in the message line
inline constexpr Long Cn_ClPromptStatus = 0xFF0000;  // blue: prompt texts in the message line
inline constexpr Long Cn_ClIncomplete = 0x808000;    // status 1
inline constexpr Long Cn_ClCheckError = 0xFF;        // status 2
inline constexpr Long Cn_ClRelCheck = 0xFF00FF;      // statuses 3 to 5
inline constexpr Long Cn_ClChecked = 0x0;            // statuses 6 to 8
inline constexpr Long Cn_ClNormalBack = 0xFFFFFF;    // white, as entry 0 of the back-colour table
// Colour argument of QN_StatusClear that clears the message line whatever its colour.
inline constexpr Long Cn_AllClear = -1;

// ---- Text and layout ---------------------------------------------------------
inline constexpr Integer Cn_PrfxLen = 3;    // "HD_", "BD_", ...
inline constexpr Integer Cn_AfterPrfx = 4;  // first character after the prefix
inline constexpr Integer Cn_Surplus4 = 4;   // paste fits into MaxLength - 4 positions

// ---- Bits and offsets used by generated code ---------------------------------
// Visibility bits kept in a cell's AutoEnter: visible at load / visible now.
inline constexpr Integer Cn_VisibleInit = 0x100;
inline constexpr Integer Cn_VisibleCur = 0x200;
// Subtracted from a block number to disable an item; larger than any block
// number (35), so a disabled item's block is negative and never active.
inline constexpr Integer Cn_EnabledCn = 100;

}  // namespace korvale::runtime
