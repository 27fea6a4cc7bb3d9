// Key codes and shift masks as Visual Basic names them (virtual-key codes).
#pragma once

namespace korvale::platform {

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;  // Alt
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyExecute = 43;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKey0 = 48;  // '0'..'9' are 48..57
inline constexpr int vbKeyA = 65;  // 'A'..'Z' are 65..90
inline constexpr int vbKeyF1 = 112;  // F1..F12 are 112..123
inline constexpr int vbKeyF12 = 123;
// The input method's processing key: a key the input method is composing with.
inline constexpr int vbKeyProcessKey = 229;

inline constexpr int vbKeyF(int n) { return vbKeyF1 + n - 1; }

// Shift-state bits of KeyDown/KeyUp and the mouse events.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Mouse buttons.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

}  // namespace korvale::platform
