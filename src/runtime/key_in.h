// The typing layer of a framework screen: the input character classes of the
// items (QN_KeyInOkChar) and the routines that an item control's handlers call
// on focus arrival (QN_GotFocus, QN_SetSelLen), after a mouse click
// (QN_SetSel), on a typed character (QN_KeyPress) and on a change of its text
// (QN_Change).  Together they make a text box a fixed-width entry field:
// overwrite by default, characters filtered by class, the text kept at the
// item's display width (a double-byte character takes 2), right-aligned
// numbers entered from the right, separators of a fixed-format mask that
// cannot be typed over, and auto-enter once the field is full.
//
// Text positions (SelStart, SelLength) count characters.  Writes into the
// control that the routines make themselves are made with PP.MaskMode set, so
// that the control's change handler ignores them.
#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// True when the one-character text Ch belongs to the input class (a character
// code; "a" and "A" name the same class).  Ch comes back converted as the
// class asks (upper or lower case, an era letter as its kanji).  An empty Ch
// belongs to the classes C, N, T, W and Z.  G_VbVer "5" or "6" lets class B
// take double-byte characters.
Boolean QN_KeyInOkChar(const QN_PP& pp, std::string& Ch, Integer KeyInOkClass, std::string_view G_VbVer);
// The same with the shell's G_VbVer.
Boolean QN_KeyInOkChar(const ScreenContext& sc, std::string& Ch, Integer KeyInOkClass);

// Focus arrival in an item control, after the handler set ExTx, Tx, De, De2
// and Px.  -1: the handler goes on; otherwise a cursor directive for
// QN_CursorSub (1, 10) or 100 (no cursor action).  Internal errors
// "QN_GotFocus に" 140-143 when the control and the item disagree.
Integer QN_GotFocus(ScreenContext& sc, QN_CP& cp, platform::Control& Ct);
// Caret and selection after a mouse click (ordinary text items).
void QN_SetSel(ScreenContext& sc, QN_CP& cp, platform::Control& Ct);
// Selection length after the caret was placed (ordinary text items).
void QN_SetSelLen(ScreenContext& sc, QN_CP& cp, platform::Control& Ct);
// Filters and places one typed character; KeyAscii 0 on return drops it,
// otherwise the control types it over the selection the routine left.
// Internal error "QN_KeyPress に" 160 when PP.Tx is no control.
void QN_KeyPress(ScreenContext& sc, QN_CP& cp, platform::Control& Ct, Integer& KeyAscii);
// Normalises the control's text after a change (typed, or committed by the
// input method without key presses); True when the item is complete and the
// cursor must move on (auto-enter).  Leaves the parsed value in PP.NewVal.
// Internal errors "QN_Change に" 100-104.
Boolean QN_Change(ScreenContext& sc, QN_CP& cp, platform::Control& Ct);

}  // namespace korvale::runtime
