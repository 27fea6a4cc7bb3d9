// The mouse as a person uses it, for tests and the front end.  A click on a
// control that can take the focus moves the focus there first (LostFocus,
// GotFocus), then raises MouseDown, MouseUp and Click; a check box toggles and
// an option button is selected as part of the click.  A double click adds
// DblClick and a second MouseUp.  Disabled or invisible controls ignore the
// mouse.  A press on a control whose DragMode is automatic starts a drag (no
// focus move, no mouse or click events); the release drops it where the
// pointer was last seen (where it began when it never moved).
#pragma once

namespace korvale::platform {

class Control;
class Desktop;
class Form;

class Mouse {
public:
    explicit Mouse(Desktop& desktop) : desktop_(desktop) {}

    void click(Control& control, int button = 1, int shift = 0, float x = 0, float y = 0);
    // A click in two halves, the button held between them: press() moves the
    // focus and raises MouseDown (or starts the drag of an automatic
    // control); release() raises MouseUp and the click's own work on the
    // control that took the press.
    void press(Control& control, int button = 1, int shift = 0, float x = 0, float y = 0);
    void release(int button = 1, int shift = 0, float x = 0, float y = 0);
    // A click into a text box that leaves the caret at character position caret.
    void click_at(Control& text_box, int caret, int button = 1, int shift = 0);
    // The press of such a click (release() ends it); on a text box whose
    // DragMode is automatic it starts a drag, as press() does.
    void press_at(Control& text_box, int caret, int button = 1, int shift = 0);
    void double_click(Control& control, int button = 1, int shift = 0, float x = 0, float y = 0);
    // Picks entry index of a list box, or of a combo box through its
    // drop-down; Shift and Ctrl in shift choose as Control::user_select says.
    void choose(Control& list, int index, int shift = 0);
    // Opens or closes a combo box's drop-down list.
    void drop_down(Control& combo, bool open = true);
    // Scroll bar: the arrows (lines = +-1 SmallChange steps), the trough
    // (pages = +-1 LargeChange steps), and the thumb dragged to value
    // (Scroll while dragging, Change on release).
    void scroll_lines(Control& bar, int lines);
    void scroll_pages(Control& bar, int pages);
    void drag_thumb(Control& bar, int value);
    // The window's close box: unload with vbFormControlMenu.
    bool close(Form& form);

    // Opens the menu that holds entry (its Click) and chooses the entry when
    // it is visible and enabled.
    void choose_menu(Control& entry);

    // Drag and drop.  The press on a control whose DragMode is automatic
    // starts a drag (the pointer is over the source: DragOver enter there);
    // the source gets no MouseDown, MouseUp or Click.  Moving over a target
    // (null: the bare form of the source) raises DragOver leave at the last
    // target (at the place it last saw) and enter at the new one, or over
    // when it stays; the drop raises DragDrop at the target and ends the
    // drag.  x, y are in the target's own coordinates.  release() drops on
    // the last target at the place it last saw.
    void begin_drag(Control& source, float x = 0, float y = 0);
    void drag_over(Control* target, float x, float y);
    void drop(Control* target, float x, float y);
    // The pointer has left the source's window (DragOver leave at the last
    // target); drag_over() brings it back.  A release out there drops nothing.
    void drag_outside();
    // Ends the drag with no drop (Esc, or a release outside the window): the
    // last target hears DragOver leave unless the pointer is outside, and the
    // source's form a MouseMove, by which a screen learns that the drag ended
    // where nothing took it.
    void cancel_drag();
    bool dragging() const { return drag_source_ != nullptr; }
    // The pointer moves over the bare form (MouseMove of the form).
    void move_over(Form& form, float x, float y);

private:
    void raise_drag_over(Control* target, float x, float y, int state);

    // Moves the focus for a press on control; false when the control ignores the mouse.
    bool press_on(Control& control);

    Desktop& desktop_;
    Control* pressed_ = nullptr;  // the control under a held button
    Control* drag_source_ = nullptr;
    Control* drag_target_ = nullptr;  // null: the bare form
    bool drag_outside_ = false;        // the pointer is outside the source's window
    float drag_x_ = 0;                 // where the target last saw the pointer
    float drag_y_ = 0;
};

}  // namespace korvale::platform
