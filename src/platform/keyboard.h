// The keyboard as a person uses it, for tests and the front end: keys go to
// the control with the focus on the active form, in the toolkit's order.
//
// A key that is the shortcut of a menu entry of the form clicks that entry
// and raises no KeyDown or KeyPress.  Any other key: KeyDown (the form's
// first when KeyPreview is set; a handler that sets the code to 0 consumes
// the key, and a consumed key types nothing) →
// KeyPress for a key that types a character (the form's first under
// KeyPreview; the handler may replace the character or drop it with 0) → the
// control's own work: the character inserted at the selection (replacing
// selected text; not in a Locked box; within MaxLength), Backspace and Delete
// removing, the caret keys moving the caret, Up and Down stepping a list →
// Change when the text changed → KeyUp (the key as pressed, to the control
// that has the focus by then).
//
// Tab and Shift+Tab move the focus in tab order and raise no key events but
// the KeyUp at the control that received the focus.
//
// A key held down and let go later: down() is the press (everything up to
// KeyUp), up() the release (KeyUp at the control that has the focus then).
// A key held until it repeats is down() again, without up() between.
// press() and type() are a press and its release together.
//
// An input-method commit: KeyDown with the processing key 229 (consumed →
// nothing happens), then the committed text inserted at the selection with
// one Change and no KeyPress.
#pragma once

#include <string_view>

namespace korvale::platform {

class Control;
class Desktop;
class Form;

class Keyboard {
public:
    explicit Keyboard(Desktop& desktop) : desktop_(desktop) {}

    // A key by its code and shift state (keys.h): function keys, caret keys,
    // Enter, Escape, Backspace, Delete, Insert, Tab, or a letter or digit key.
    void press(int keycode, int shift = 0);
    // Types text character by character, each with the key that types it on a
    // Japanese keyboard (Shift where the character needs it).  A character
    // that no key types (kana, kanji) raises KeyPress alone.  KeyPress gets the
    // character's code as VB's Asc gives it (control.h).
    void type(std::string_view text);
    // One character with an explicit key code (0: no key events) and shift state.
    void type_char(char32_t ch, int keycode, int shift);
    // The input method commits text.
    void ime_commit(std::string_view text);

    // The key goes down (or repeats): press() without its KeyUp.
    void down(int keycode, int shift = 0);
    // Text typed by a key going down (or repeating): type() without the KeyUps.
    void type_down(std::string_view text);
    // The key is let go: KeyUp.
    void up(int keycode, int shift = 0) { key_up(keycode, shift); }

    // The key and shift state that type ch on a Japanese keyboard; false when none does.
    static bool key_for(char32_t ch, int& keycode, int& shift);

private:
    struct Target {
        Form* form = nullptr;
        Control* control = nullptr;  // null: the keys go to the form itself
    };
    Target target() const;
    // KeyDown at the form (preview) and the control; returns the code left.
    int key_down(const Target& t, int keycode, int shift);
    // KeyPress at the form (preview) and the control; returns the character left.
    int key_press(const Target& t, int keyascii);
    void key_up(int keycode, int shift);
    // The control's own handling of a character it was given.
    void insert_char(Control& c, int keyascii);
    // A character typed, without its KeyUp.
    void char_down(char32_t ch, int keycode, int shift);

    Desktop& desktop_;
};

}  // namespace korvale::platform
