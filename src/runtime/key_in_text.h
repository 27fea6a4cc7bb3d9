// Character-position helpers of the typing layer and the keyboard routine:
// texts are UTF-8, positions count characters from 0 as SelStart does.
#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"
#include "runtime/screen_context.h"

namespace korvale::runtime::keyin {

// Number of characters.
int length(std::string_view s);
// The character at position i, "" outside the text.
std::string at(std::string_view s, int i);
// The first n characters / the characters from position i on.
std::string head(std::string_view s, int n);
std::string tail(std::string_view s, int i);
// The text without the character at i (unchanged when i is outside).
std::string erase_at(std::string_view s, int i);
// The text with the character at i replaced (appended when i is the end).
std::string replace_at(std::string_view s, int i, std::string_view c);
std::string insert_at(std::string_view s, int i, std::string_view c);

// A half-width or full-width blank.
bool is_blank(std::string_view c);
// Display width of a text (a double-byte character takes 2).
int width(std::string_view s);
// Blanks of the display width of c.
std::string blanks_of(std::string_view c);

// The item's input class letter, upper-cased ("" when the class code is no
// character).
std::string class_letter(const QN_CP& cp);
// Whether the character c belongs to the item's class (c is not converted).
bool in_class(const ScreenContext& sc, const QN_CP& cp, std::string_view c);

bool is_signed_type(const QN_CP& cp);

// The text of a control that has one (text, combo and list boxes), else "".
std::string text_of(const platform::Control& Ct);

// Writes into the control with PP.MaskMode set, restoring it afterwards.
void write_text(QN_PP& pp, platform::Control& Ct, const std::string& text);
void write_caret(QN_PP& pp, platform::Control& Ct, int start, int length);

// A beep, or nothing once when the screen asked to skip one (SuppressBeep is
// then cleared).
void beep_unless_suppressed(ScreenContext& sc);

// True when the body (extended-body) row of the item lies beyond the rows
// that may be entered: the rows in use, plus the first free row while rows can
// be appended and no row is being added.  Never with AllowNullDes.
bool beyond_usable_rows(const QN_PP& pp, const QN_CP& cp);

// The colours of an item whose text was just typed or edited: the incomplete
// fore colour, and the focus background for ordinary and input-only items.
void show_typing_colours(const QN_PP& pp, const QN_CP& cp, platform::Control& Ct);

// Empties the screen's message line and message-code box.
void empty_message_line(ScreenContext& sc);

}  // namespace korvale::runtime::keyin
