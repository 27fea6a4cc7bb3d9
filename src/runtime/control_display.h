// What the runtime writes into a screen's controls: an item's display text
// (QN_CtSet), its colours from its status and colour code (QN_ColorSub,
// QN_ColorSub2), the message line (QN_StatusOut, QN_StatusClear), the scroll
// bars (QN_ScrlMax, QN_EScrlMax, QN_ScrlDisp), and the focus: a move to an
// item control (QN_CursorSet), the parking of the cursor in the cursor-rest
// box (QN_CursorRestInit) and the later return of the focus by the screen's
// timer (QN_StartWorkTimer).
//
// The controls are the ones the screen registered in QN_RSMR; an entry that
// was never registered is passed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/screen_record.h"

namespace korvale::runtime {

// The work id of the screen timer that gives the focus back to CursorSave.
inline constexpr Integer kTimerWorkFocusBack = 8;

// The control a per-screen array of QN_RSMR holds for screen ScX; nullptr when
// the screen never registered one.
platform::Control* per_screen(const std::vector<platform::Control*>& objects, Integer ScX);

// Text of a message line, mode bar or code box: a label shows its caption.
void set_shown_text(platform::Control& c, const std::string& text);
std::string shown_text(const platform::Control& c);

// Shows text in the control of cell Px by its kind TypeA (text box, check
// box, output-only label, option buttons, list).  With Flag a value stored
// into the first free body (extended-body) row makes that row used: LastDe
// grows and the scroll bar follows.  Nothing happens when the cell is not on
// screen.  Px outside the cells is internal error 121, a value beyond the
// first free row 122 (body) or 123 (extended body).
void QN_CtSet(QN_RSMR& rsmr, QN_PP& pp, Integer Px, const std::string& text, Integer TypeA, Boolean Flag);

// Colours the control that shows the cell now (nothing when it is not shown).
void QN_ColorSub(QN_RSMR& rsmr, const QN_PP& pp, const QN_CP& cp, Integer code);
// Colours control Tx from the cell's status and the colour code (tens digit:
// QN_ForeColor, units digit: QN_BackColor).
void QN_ColorSub2(QN_RSMR& rsmr, const QN_PP& pp, const QN_CP& cp, Integer code, Integer Tx);

// Writes " " + text into the message line in the colour; the code box gets the
// code, or is emptied when none is given unless KeepStatusCode is set.
void QN_StatusOut(QN_RSMR& rsmr, const QN_PP& pp, const std::string& text, Long colour,
                  const std::optional<std::string>& code = std::nullopt);
// Empties the message line and the code box when colour is negative or is the
// message line's colour now (so clearing a prompt leaves an error standing).
void QN_StatusClear(QN_RSMR& rsmr, const QN_PP& pp, Long colour);

// Sets the Max of the body (extended-body) scroll bar for TopDe (TopEDe).
void QN_ScrlMax(QN_RSMR& rsmr, const QN_PP& pp);
void QN_EScrlMax(QN_RSMR& rsmr, const QN_PP& pp);
// The number of rows to add to TopDe for a request to show row Pm_DeNo first.
Integer QN_ScrlDisp(const QN_PP& pp, Integer Pm_DeNo);

// Sends the focus to control Tx: 1 when Tx is no item control, 0 when nothing
// was done (display mode, or the control is not an enabled, visible tab stop),
// -1 when the move was started.  A control that has the focus already gets a
// fresh arrival through the cursor-rest box.
Integer QN_CursorSet(QN_RSMR& rsmr, QN_PP& pp, Integer Tx);
// Parks the cursor in the cursor-rest box, remembering the control it left in
// CursorSave (-1 when none).
void QN_CursorRestInit(QN_RSMR& rsmr, QN_PP& pp);
// After a parked cursor: asks the screen timer (work id 8, 10 ms) to give the
// focus back to control CursorSave.
void QN_StartWorkTimer(QN_RSMR& rsmr, QN_PP& pp);

// The item control Tx of the screen, or null when it is outside the screen's
// controls or not registered.
platform::Control* QN_ItemControl(const QN_RSMR& rsmr, const QN_PP& pp, Integer Tx);

}  // namespace korvale::runtime
