// The seam between the headless forms and a renderer: the desktop tells an
// attached view what changed on its forms and controls, so that a renderer
// mirrors them without polling.  Without a view nothing is told and nothing
// else differs: the forms behave the same with or without one.
//
// A notification names what changed; the view reads the new state from the
// control or form itself.  Notifications come synchronously from the property
// write, during event handlers too; a view must not change the forms while it
// is told (it feeds a person's input back through Keyboard and Mouse instead).
#pragma once

namespace korvale::platform {

class Control;
class Form;

enum class ViewChange {
    Text,       // Text, and with it the selection
    Selection,  // SelStart, SelLength
    Caption,
    Colors,     // ForeColor, BackColor
    Font,       // FontName, FontSize, FontBold
    Geometry,   // Left, Top, Width, Height
    Visible,
    Enabled,
    Locked,
    Value,      // Value, Min, Max, SmallChange, LargeChange, Checked
    List,       // list entries and ListIndex
    ZOrder,
    Picture,
    Focus,      // the form's ActiveControl
    ImeMode,
    Pointer,    // a form's or the screen's MousePointer
};

class View {
public:
    virtual ~View() = default;
    // A control joined form (Form::add); its properties are read from it.
    virtual void control_added(Control& control) = 0;
    virtual void control_changed(Control& control, ViewChange what) = 0;
    // Caption, Geometry, Visible (shown, hidden, unloaded), Enabled, Focus, Pointer.
    virtual void form_changed(Form& form, ViewChange what) = 0;
    // form is going away; nothing of it may be read afterwards.
    virtual void form_removed(Form& form) = 0;
    // Screen.MousePointer changed (ViewChange::Pointer).
    virtual void screen_pointer_changed() = 0;
    // DoEvents is letting the screen catch up while a handler works: the
    // renderer draws what changed (a person's input waits for the handler's end).
    virtual void update_screen() = 0;
};

}  // namespace korvale::platform
