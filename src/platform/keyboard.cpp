/*
 * Turns key presses and typed text into the event sequence of the active form and its focused
 * control, then carries out the key's effect on that control. down and char_down each pick a
 * Target once, pass it through key_down and key_press, and hand what remains to insert_char.
 * Handlers may rewrite a code or set it to 0, which ends the sequence. press and type_char add the
 * key_up, which looks up its target afresh because the handlers may have closed the form or moved
 * the focus.
 */
#include "platform/keyboard.h"

#include <stdexcept>

#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/text_units.h"
#include "vb/cp932.h"
#include "vb/errors.h"

namespace korvale::platform {

namespace {

// A character with the key and shift state that type it: '+' is key 187 with shift 1, and ';' is
// the same key with shift 0.
struct KeyOf {
    char ch;
    int keycode;
    int shift;
};

// Printable ASCII that is not a letter, digit or blank, on a Japanese (106/109) keyboard.
constexpr KeyOf kSymbols[] = {
    {'!', '1', 1}, {'"', '2', 1}, {'#', '3', 1}, {'$', '4', 1}, {'%', '5', 1}, {'&', '6', 1},
    {'\'', '7', 1}, {'(', '8', 1}, {')', '9', 1}, {'-', 189, 0}, {'=', 189, 1}, {'^', 222, 0},
    {'~', 222, 1}, {'\\', 220, 0}, {'|', 220, 1}, {'@', 192, 0}, {'`', 192, 1}, {'[', 219, 0},
    {'{', 219, 1}, {';', 187, 0}, {'+', 187, 1}, {':', 186, 0}, {'*', 186, 1}, {']', 221, 0},
    {'}', 221, 1}, {',', 188, 0}, {'<', 188, 1}, {'.', 190, 0}, {'>', 190, 1}, {'/', 191, 0},
    {'?', 191, 1}, {'_', 226, 1},
};

// The character a key types, 0 when it types none.
int char_of_key(int keycode, int shift) {
    // With Ctrl or Alt held, no character results and no KeyPress follows.
    if (shift & (vbCtrlMask | vbAltMask)) return 0;
    switch (keycode) {
    case vbKeyBack: return 8;
    case vbKeyReturn: return 13;
    case vbKeyEscape: return 27;
    default: break;
    }
    // Inverts key_for by trying each printable character until key and shift agree. Key vbKeyA
    // with Shift gives 65 for 'A' and without it 97 for 'a', so the two directions can't drift
    // apart.
    for (int ch = 32; ch < 127; ++ch) {
        int k = 0;
        int s = 0;
        if (Keyboard::key_for(static_cast<char32_t>(ch), k, s) && k == keycode && s == (shift & vbShiftMask)) return ch;
    }
    return 0;
}

// A dropdown-list combo box is left out: its text can't be typed, so editing keys and characters
// pass it by.
bool takes_text(const Control& c) {
    return c.Kind() == ControlKind::TextBox ||
           (c.Kind() == ControlKind::ComboBox && c.Style() != vbComboDropdownList);
}

}  // namespace

// Leaves keycode and shift untouched when it returns false, so callers must set them beforehand.
bool Keyboard::key_for(char32_t ch, int& keycode, int& shift) {
    if (ch >= 'a' && ch <= 'z') {
        keycode = static_cast<int>(ch - 'a') + vbKeyA;
        shift = 0;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        keycode = static_cast<int>(ch - 'A') + vbKeyA;
        shift = vbShiftMask;
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        keycode = static_cast<int>(ch - '0') + vbKey0;
        shift = 0;
        return true;
    }
    if (ch == ' ') {
        keycode = vbKeySpace;
        shift = 0;
        return true;
    }
    for (const KeyOf& k : kSymbols) {
        if (static_cast<char32_t>(k.ch) == ch) {
            keycode = k.keycode;
            shift = k.shift;
            return true;
        }
    }
    return false;
}

Keyboard::Target Keyboard::target() const {
    Form* form = desktop_.ActiveForm();
    if (!form) throw std::logic_error("a key was pressed with no active form");
    Target t;
    t.form = form;
    t.control = form->focused();
    return t;
}

// Returns the key code as the handlers left it, 0 when a shortcut or a handler took the key.
// Without a focused control the form gets the event whatever KeyPreview says; with KeyPreview the
// form comes first and can keep the key from the control.
int Keyboard::key_down(const Target& t, int keycode, int shift) {
    // A menu's shortcut key goes to its entry before any handler sees it.
    if (t.form->menu_shortcut(keycode, shift)) return 0;
    if (!t.control) {
        t.form->raise_key_down(keycode, shift);
        return keycode;
    }
    if (t.form->KeyPreview()) {
        t.form->raise_key_down(keycode, shift);
        if (keycode == 0) return 0;
    }
    // Tested after the form's handler, which may just have disabled the control.
    if (t.control->Enabled()) t.control->raise_key_down(keycode, shift);
    return keycode;
}

// Follows the order of key_down for the character code; the result is the character to insert, or
// 0 for none.
int Keyboard::key_press(const Target& t, int keyascii) {
    if (!t.control) {
        t.form->raise_key_press(keyascii);
        return keyascii;
    }
    if (t.form->KeyPreview()) {
        t.form->raise_key_press(keyascii);
        if (keyascii == 0) return 0;
    }
    if (t.control->Enabled()) t.control->raise_key_press(keyascii);
    return keyascii;
}

void Keyboard::key_up(int keycode, int shift) {
    Form* form = desktop_.ActiveForm();
    if (!form) return;  // the key went down on a form that has closed since
    Target t;
    t.form = form;
    t.control = form->focused();
    if (!t.control || t.form->KeyPreview()) {
        t.form->raise_key_up(keycode, shift);
        // The form's handler can keep the key from the control by setting it to 0.
        if (keycode == 0 || !t.control) return;
    }
    if (t.control->Enabled()) t.control->raise_key_up(keycode, shift);
}

void Keyboard::insert_char(Control& c, int keyascii) {
    // KeyDown and KeyPress handlers have run since the target was picked and may have disabled the
    // control.
    if (!c.Enabled()) return;
    switch (c.Kind()) {
    case ControlKind::CheckBox:
        if (keyascii == ' ') c.Value(c.Value() == vbChecked ? vbUnchecked : vbChecked);
        return;
    case ControlKind::OptionButton:
        // The blank selects an option button but doesn't clear one that is already selected.
        if (keyascii == ' ' && c.Value() == 0) c.Value(-1);
        return;
    case ControlKind::CommandButton:
        if (keyascii == ' ' || keyascii == 13) c.raise_click();
        return;
    default:
        break;
    }
    if (!takes_text(c)) return;
    if (keyascii == 8) {
        c.user_backspace();
        return;
    }
    if (keyascii == 13) {
        if (c.Kind() == ControlKind::TextBox && c.MultiLine()) c.user_insert("\r\n");
        return;
    }
    // Drops the remaining control characters. Negative codes pass this test and are left to
    // vb::Chr.
    if ((keyascii >= 0 && keyascii < 32) || keyascii == 127) return;
    std::string s;
    try {
        s = vb::Chr(keyascii);
    } catch (const vb::VbError&) {
        return;  // a handler left a code that is no character: nothing to type
    }
    if (!s.empty()) c.user_insert(s);
}

void Keyboard::press(int keycode, int shift) {
    down(keycode, shift);
    key_up(keycode, shift);
}

void Keyboard::down(int keycode, int shift) {
    // A plain or shifted Tab moves the focus without KeyDown or KeyPress, though press still sends
    // the key-up. With Ctrl or Alt it is handled like other keys.
    if (keycode == vbKeyTab && (shift & (vbCtrlMask | vbAltMask)) == 0) {
        Target t = target();
        t.form->tab((shift & vbShiftMask) != 0);
        return;
    }
    const Target t = target();
    // The code that comes back, possibly changed by a handler, selects both the action and the
    // character below. The target stays the same even if a handler moved the focus.
    const int code = key_down(t, keycode, shift);
    if (code != 0 && t.control && t.control->Enabled()) {
        Control& c = *t.control;
        const ControlKind k = c.Kind();
        switch (code) {
        case vbKeyDelete:
            if (takes_text(c)) c.user_delete();
            break;
        case vbKeyUp:
        case vbKeyDown:
            if (k == ControlKind::ListBox || k == ControlKind::ComboBox) {
                const int step = code == vbKeyDown ? 1 : -1;
                const int i = c.list_caret() + step;
                // Stops at the ends of the list: with 5 entries and the caret on 4, Down gives 5
                // and nothing is selected.
                if (i >= 0 && i < c.ListCount()) c.user_select(i, shift, true);
            } else if (takes_text(c)) {
                c.user_caret_key(code, shift);
            }
            break;
        case vbKeyLeft:
        case vbKeyRight:
        case vbKeyHome:
        case vbKeyEnd:
            if (takes_text(c)) c.user_caret_key(code, shift);
            break;
        case 115:  // F4 opens and closes a combo box's list
            if (k == ControlKind::ComboBox && c.Style() != vbComboSimple) c.DroppedDown(!c.DroppedDown());
            break;
        default:
            break;
        }
        int ch = char_of_key(code, shift);
        if (ch != 0) {
            // KeyPress may replace the character or drop it with 0, so it comes before the
            // insertion.
            ch = key_press(t, ch);
            if (ch != 0) insert_char(c, ch);
        }
    } else if (code != 0 && !t.control) {
        int ch = char_of_key(code, shift);
        if (ch != 0) key_press(t, ch);
    }
}

// For a character already known, as opposed to one worked out from a key. A KeyDown handler can
// stop it with 0, but another key code doesn't change the character. Without a key (keycode 0)
// only KeyPress is raised.
void Keyboard::char_down(char32_t ch, int keycode, int shift) {
    const Target t = target();
    if (keycode != 0 && key_down(t, keycode, shift) == 0) return;
    const int left = key_press(t, vb::Asc(text_units::encode(ch)));
    if (left != 0 && t.control) insert_char(*t.control, left);
}

void Keyboard::type_char(char32_t ch, int keycode, int shift) {
    char_down(ch, keycode, shift);
    if (keycode != 0) key_up(keycode, shift);
}

namespace {

// Each character of text with the key that types it (0 when none does).
template <typename F>
void for_each_char(std::string_view text, F f) {
    std::size_t i = 0;
    // decode reports in len how many bytes the character took, and i moves on by that much, so
    // multi-byte characters stay whole.
    while (i < text.size()) {
        std::size_t len = 0;
        const char32_t ch = text_units::decode(text.substr(i), len);
        i += len;
        int keycode = 0;
        int shift = 0;
        if (!Keyboard::key_for(ch, keycode, shift)) keycode = shift = 0;
        f(ch, keycode, shift);
    }
}

}  // namespace

void Keyboard::type(std::string_view text) {
    for_each_char(text, [this](char32_t ch, int keycode, int shift) { type_char(ch, keycode, shift); });
}

// Leaves out the key-up events that type sends after each character.
void Keyboard::type_down(std::string_view text) {
    for_each_char(text, [this](char32_t ch, int keycode, int shift) { char_down(ch, keycode, shift); });
}

// Inserts the committed text in one piece, with a single KeyDown of vbKeyProcessKey and no
// KeyPress. A handler that sets that code to 0 discards the whole text.
void Keyboard::ime_commit(std::string_view text) {
    const Target t = target();
    if (key_down(t, vbKeyProcessKey, 0) == 0) return;
    if (t.control && t.control->Enabled() && !text.empty()) t.control->user_insert(text);
}

}  // namespace korvale::platform
