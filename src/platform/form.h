// A form (window): owns its controls by name and control-array index, keeps
// the focus and the tab order, and raises the form's own events.
//
// Life of a form as in VB: load() (the Load event), Show (Resize on the first
// showing, Activate, the focus to the first control in the tab order), Hide,
// unload() (QueryUnload and Unload, either of which may cancel).  The controls
// stay as they are after Unload; a later Show loads the form again.
//
// Focus: SetFocus raises LostFocus on the control that had the focus and then
// GotFocus on the new one, synchronously.  During LostFocus ActiveControl
// already names the control that is receiving the focus, as in VB.  A handler
// that moves the focus elsewhere during LostFocus wins: the first move stops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"

namespace korvale::platform {

class Desktop;

// Form and control names compare as VB compares them: ASCII letters without
// regard to case.
bool same_name(std::string_view a, std::string_view b);

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// MousePointer values.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglass = 11;

// QueryUnload modes.
inline constexpr int vbFormControlMenu = 0;  // the user closes the window
inline constexpr int vbFormCode = 1;         // Unload in code
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;

class Form {
public:
    using Handler = std::function<void()>;
    using KeyHandler = std::function<void(int& keycode, int shift)>;
    using KeyPressHandler = std::function<void(int& keyascii)>;

    Form(Desktop& desktop, std::string name);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form();

    Desktop& desktop() const { return desktop_; }
    const std::string& Name() const { return name_; }

    // ---- Controls ----------------------------------------------------------
    // Adds a control (an element of a control array when index >= 0).  Names
    // compare without regard to case; a name used twice with the same index,
    // or once as an array and once not, is a programming fault (logic_error).
    // The control joins the end of the tab order and the front of the z-order.
    Control& add(ControlKind kind, std::string_view name, int index = -1);
    // The control Name or Name(index): VbError 340 for a missing array element,
    // logic_error for a name the form does not have.
    Control& control(std::string_view name, int index = -1) const;
    Control* find(std::string_view name, int index = -1) const;
    // The elements of a control array in index order.
    std::vector<Control*> array(std::string_view name) const;
    // Every control in the order they were added.
    std::vector<Control*> controls() const;
    // Controls that have a TabIndex, in tab order.
    const std::vector<Control*>& tab_order() const { return tab_order_; }
    // Front first.
    const std::vector<Control*>& z_order() const { return z_order_; }

    // ---- Properties ----------------------------------------------------------
    const std::string& Caption() const { return caption_; }
    void Caption(std::string_view caption);
    int Top() const { return top_; }
    void Top(int top);
    int Left() const { return left_; }
    void Left(int left);
    int Width() const { return width_; }
    void Width(int width);    // Resize when loaded and changed
    int Height() const { return height_; }
    void Height(int height);  // Resize when loaded and changed
    void Move(int left, int top, int width, int height);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    bool Visible() const { return visible_; }
    bool KeyPreview() const { return key_preview_; }
    void KeyPreview(bool preview) { key_preview_ = preview; }
    int MousePointer() const { return mouse_pointer_; }
    void MousePointer(int pointer);
    const std::string& Tag() const { return tag_; }
    void Tag(std::string_view tag) { tag_ = std::string(tag); }
    // The window's title-bar buttons, set as the form is designed (before
    // its window is first made): the control box (the window menu and the
    // close button) and, with it, the minimise and maximise buttons.  A form
    // without a control box and without a caption has no title bar.
    bool ControlBox() const { return control_box_; }
    void ControlBox(bool shown) { control_box_ = shown; }
    bool MinButton() const { return min_button_; }
    void MinButton(bool shown) { min_button_ = shown; }
    bool MaxButton() const { return max_button_; }
    void MaxButton(bool shown) { max_button_ = shown; }
    bool Loaded() const { return loaded_; }
    bool shown_modally() const { return modal_; }
    // The form this one stays in front of; null when none.
    Form* owner() const { return owner_; }

    // ---- Life --------------------------------------------------------------
    // VB's Load and Unload statements.  load() raises Load once per loading;
    // unload() returns false when QueryUnload or Unload cancelled.
    void load();
    bool unload(int mode = vbFormCode);
    // modal: returns when the form is closed.  owner (VB's ownerform): a
    // modeless form stays in front of that form from then on.
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();

    // ---- Focus -------------------------------------------------------------
    // The control that has (or is receiving) the focus; null when none.
    Control* ActiveControl() const { return active_; }
    // The control whose GotFocus came last without a LostFocus since.
    Control* focused() const { return focused_; }
    // Moves the focus to control (a control of this form): VbError 5 when the
    // form is not shown and enabled or the control cannot take the focus.
    void set_focus(Control& control);
    // The Tab key: the next (previous) control in tab order that is a tab stop
    // and can take the focus.  Returns false when there is none to move to.
    bool tab(bool backwards);

    // ---- Menus -------------------------------------------------------------
    // A shortcut key: the menu entry it belongs to is clicked when the entry
    // and its menus are visible and enabled.  True when an entry took the key.
    bool menu_shortcut(int keycode, int shift);
    // The menu of the bar that Alt with the key opens: the first visible and
    // enabled one whose caption marks that letter or digit with "&" (the
    // letter in either case).  Null when none does.
    Control* menu_of_access_key(int keycode) const;

    // ---- Event slots -------------------------------------------------------
    Handler Load;
    Handler Activate;
    Handler Deactivate;
    std::function<void(int& cancel, int unload_mode)> QueryUnload;
    std::function<void(int& cancel)> Unload;
    Handler Resize;
    KeyHandler KeyDown;
    KeyPressHandler KeyPress;
    KeyHandler KeyUp;
    Handler Click;
    std::function<void(int button, int shift, float x, float y)> MouseMove;
    // Drags over and drops on the bare form (see Control).
    Control::DragOverHandler DragOver;
    Control::DragDropHandler DragDrop;

    // ---- Used by Control ----------------------------------------------------
    void set_tab_index(Control& control, int tab_index);
    void set_z_order(Control& control, int position);
    void control_hidden(Control& control);
    void raise_key_down(int& keycode, int shift);
    void raise_key_press(int& keyascii);
    void raise_key_up(int& keycode, int shift);
    // Tells the attached view (if any) that what changed.
    void changed(ViewChange what);

private:
    void renumber_tabs();
    void focus_first();

    Desktop& desktop_;
    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tab_order_;
    std::vector<Control*> z_order_;

    std::string caption_;
    int top_ = 0;
    int left_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool enabled_ = true;
    bool visible_ = false;
    bool key_preview_ = false;
    bool control_box_ = true;
    bool min_button_ = true;
    bool max_button_ = true;
    int mouse_pointer_ = 0;
    std::string tag_;
    bool loaded_ = false;
    bool shown_since_load_ = false;
    bool modal_ = false;
    Form* owner_ = nullptr;

    Control* active_ = nullptr;
    Control* focused_ = nullptr;
    unsigned focus_serial_ = 0;
};

}  // namespace korvale::platform
