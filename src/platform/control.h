// A control of a form: a headless object with the properties and events that
// the screens use, behaving as the Windows toolkit's controls do.
//
// Properties are read with Name() and written with Name(value).  Writes that the
// toolkit answers with an event raise it at once, synchronously: Text raises
// Change (when the text differs), Value raises Click on check and option buttons
// and command buttons, Change on scroll bars, ListIndex raises Click on list and
// combo boxes.  Out-of-range values throw VbError 380 (Invalid property value).
//
// Text positions (SelStart, SelLength, MaxLength) count characters (code
// points), never bytes.  Event handlers are plain std::function slots; an empty
// slot means the form has no handler for that event.
//
// KeyPress codes are character codes as VB's Asc gives them in the Japanese
// locale (vb::Asc): 0..255 for a single-byte character (ASCII, half-width
// katakana, control characters 8 Backspace, 13 Enter, 27 Escape), the code page
// 932 code as a signed 16-bit value for a double-byte one (漢 gives -30017).  A
// handler drops the character by setting the code to 0 or replaces it by
// setting another code (vb::Chr gives the character back).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/view.h"

namespace korvale::platform {

class Form;

enum class ControlKind {
    TextBox,
    Label,
    CheckBox,
    OptionButton,
    CommandButton,
    ComboBox,
    ListBox,
    Image,
    PictureBox,
    Line,
    Frame,
    Timer,
    VScrollBar,
    Menu,
};

// The kind's VB class name ("TextBox", "VScrollBar", ...).
const char* kind_name(ControlKind kind);

// VB's run-time error for a property given a value it does not take.
inline constexpr int kErrInvalidPropertyValue = 380;
// VB's run-time error for a method or property a control does not have.
inline constexpr int kErrNotSupported = 438;

// Check box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Drag modes.
inline constexpr int vbManual = 0;
inline constexpr int vbAutomatic = 1;

// DragOver states.
inline constexpr int vbEnter = 0;
inline constexpr int vbLeave = 1;
inline constexpr int vbOver = 2;

// Input method modes (IMEMode).
inline constexpr int vbIMENoOp = 0;
inline constexpr int vbIMEOn = 1;
inline constexpr int vbIMEOff = 2;
inline constexpr int vbIMEDisable = 3;
inline constexpr int vbIMEHiragana = 4;
inline constexpr int vbIMEKatakanaDbl = 5;
inline constexpr int vbIMEKatakanaSng = 6;
inline constexpr int vbIMEAlphaDbl = 7;
inline constexpr int vbIMEAlphaSng = 8;

// Combo box styles.
inline constexpr int vbComboDropdown = 0;
inline constexpr int vbComboSimple = 1;
inline constexpr int vbComboDropdownList = 2;

class Control {
public:
    using Handler = std::function<void()>;
    using KeyHandler = std::function<void(int& keycode, int shift)>;
    using KeyPressHandler = std::function<void(int& keyascii)>;
    using MouseHandler = std::function<void(int button, int shift, float x, float y)>;
    // DragOver's state: 0 the pointer enters, 1 it leaves, 2 it moves inside.
    using DragOverHandler = std::function<void(Control& source, float x, float y, int state)>;
    using DragDropHandler = std::function<void(Control& source, float x, float y)>;

    // A control belongs to a form (Form::add creates it); parent may be null
    // for a control used on its own (no focus, no timers).
    Control(Form* parent, ControlKind kind, std::string name, int index = -1);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control();

    // ---- Identity -------------------------------------------------------
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }  // control-array index; -1 when not in an array
    ControlKind Kind() const { return kind_; }
    Form* Parent() const { return parent_; }
    // The frame or picture box the control sits in; null for the form itself.
    Control* Container() const { return container_; }
    void Container(Control* container);
    // "Name" or "Name(3)", for messages.
    std::string display_name() const;

    // ---- Text (text box, combo box; labels keep Caption) ------------------
    // Text of a list box is the selected entry (read only).
    const std::string& Text() const;
    void Text(std::string_view text);  // selection goes to 0; Change when the text differs
    int SelStart() const { return sel_start_; }
    void SelStart(int start);  // clamped to the text length; SelLength becomes 0
    int SelLength() const { return sel_length_; }
    void SelLength(int length);  // clamped to what follows SelStart
    std::string SelText() const;
    void SelText(std::string_view text);  // replaces the selection; caret after it; Change
    bool Locked() const { return locked_; }
    void Locked(bool locked) { set(locked_, locked, ViewChange::Locked); }
    bool MultiLine() const { return multi_line_; }
    void MultiLine(bool multi_line) { multi_line_ = multi_line; }
    int MaxLength() const { return max_length_; }  // 0: no limit
    void MaxLength(int max_length);
    // Number of characters of Text.
    int text_length() const;

    // ---- Appearance and layout --------------------------------------------
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    bool Visible() const { return visible_; }
    void Visible(bool visible);
    long ForeColor() const { return fore_color_; }
    void ForeColor(long color) { set(fore_color_, color, ViewChange::Colors); }
    long BackColor() const { return back_color_; }
    void BackColor(long color) { set(back_color_, color, ViewChange::Colors); }
    int TabIndex() const { return tab_index_; }
    void TabIndex(int tab_index);  // renumbers the form's other controls as VB does
    bool TabStop() const { return tab_stop_; }
    void TabStop(bool tab_stop) { tab_stop_ = tab_stop; }
    int Top() const { return top_; }
    void Top(int top) { set(top_, top, ViewChange::Geometry); }
    int Left() const { return left_; }
    void Left(int left) { set(left_, left, ViewChange::Geometry); }
    int Width() const { return width_; }
    void Width(int width) { set(width_, width, ViewChange::Geometry); }
    int Height() const { return height_; }
    void Height(int height) { set(height_, height, ViewChange::Geometry); }
    void Move(int left, int top, int width, int height);
    const std::string& Caption() const { return caption_; }
    void Caption(std::string_view caption) { set(caption_, std::string(caption), ViewChange::Caption); }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string_view tag) { tag_ = std::string(tag); }
    const std::string& FontName() const { return font_name_; }
    void FontName(std::string_view name) { set(font_name_, std::string(name), ViewChange::Font); }
    double FontSize() const { return font_size_; }
    void FontSize(double size) { set(font_size_, size, ViewChange::Font); }
    bool FontBold() const { return font_bold_; }
    void FontBold(bool bold) { set(font_bold_, bold, ViewChange::Font); }
    // The input method's mode while the control has the focus (vbIMENoOp ..).
    int IMEMode() const { return ime_mode_; }
    void IMEMode(int mode);
    // The picture an image or picture box shows (an identifier of the picture).
    const std::string& Picture() const { return picture_; }
    void Picture(std::string_view picture) { set(picture_, std::string(picture), ViewChange::Picture); }
    // Place in the z-order among the form's controls: 0 front, 1 back.
    void ZOrder(int position = 0);

    // ---- Value ------------------------------------------------------------
    // Check box 0/1/2; option and command button 0 or -1 (True); scroll bar
    // Min..Max.  Setting an option button True clears the others of its container.
    int Value() const { return value_; }
    void Value(int value);
    // Menu entries.  A menu entry's Container is the menu it belongs to.
    bool Checked() const { return checked_; }
    void Checked(bool checked) { set(checked_, checked, ViewChange::Value); }
    // The entry's shortcut key (a key code and shift state; 0: none): the
    // key chooses the entry while it and its menus are visible and enabled.
    int ShortcutKey() const { return shortcut_key_; }
    int ShortcutShift() const { return shortcut_shift_; }
    void Shortcut(int keycode, int shift = 0) {
        shortcut_key_ = keycode;
        shortcut_shift_ = shift;
    }
    const std::string& ToolTipText() const { return tool_tip_; }
    void ToolTipText(std::string_view text) { tool_tip_ = std::string(text); }

    // ---- Drag and drop ----------------------------------------------------
    // vbManual (0) or vbAutomatic (1): an automatic control starts a drag when
    // the mouse button is pressed on it, and then gets no ordinary clicks.
    int DragMode() const { return drag_mode_; }
    void DragMode(int mode) { drag_mode_ = mode; }

    // ---- Lists (list box, combo box) ---------------------------------------
    std::string List(int index) const;  // "" outside the list, as VB
    void List(int index, std::string_view text);
    int ListCount() const { return static_cast<int>(list_.size()); }
    int ListIndex() const { return list_index_; }  // -1 none
    void ListIndex(int index);                     // Click; a combo box shows the entry
    void AddItem(std::string_view text, int index = -1);
    void RemoveItem(int index);
    void Clear();  // empties the list (and a combo box's text)
    long ItemData(int index) const;
    void ItemData(int index, long data);
    // A list box where several entries may be chosen (MultiSelect 1 or 2)
    // marks them with Selected; otherwise ListIndex is the choice.
    int MultiSelect() const { return multi_select_; }
    void MultiSelect(int mode);
    bool Selected(int index) const;  // false outside the list
    void Selected(int index, bool selected);  // VbError 381 outside the list
    int Style() const { return style_; }  // combo box style
    void Style(int style) { set(style_, style, ViewChange::List); }
    // Whether a combo box's list is dropped down (the toolkit's drop-down state).
    bool DroppedDown() const { return dropped_down_; }
    void DroppedDown(bool dropped);  // raises DropDown when it opens

    // ---- Timer ------------------------------------------------------------
    // Interval in milliseconds; 0 stops the timer.  A timer ticks while
    // Enabled and Interval > 0; setting either starts the count anew.
    int Interval() const { return interval_; }
    void Interval(int ms);
    // Virtual-clock time of the next tick; meaningful while timer_running().
    long long next_tick() const { return next_tick_; }
    bool timer_running() const;

    // ---- Scroll bar ---------------------------------------------------------
    int Min() const { return min_; }
    void Min(int min);
    int Max() const { return max_; }
    void Max(int max);
    int SmallChange() const { return small_change_; }
    void SmallChange(int change) { set(small_change_, change, ViewChange::Value); }
    int LargeChange() const { return large_change_; }
    void LargeChange(int change) { set(large_change_, change, ViewChange::Value); }

    // ---- Focus ------------------------------------------------------------
    // Moves the focus here (LostFocus of the old control, then GotFocus).
    // VbError 5 when the control or its form cannot take the focus now.
    void SetFocus();
    // Whether the control itself can hold the focus: a focusable kind, and it
    // and its containers Visible and Enabled.
    bool can_take_focus() const;
    bool has_focus() const;

    // ---- Event slots --------------------------------------------------------
    Handler GotFocus;
    Handler LostFocus;
    KeyHandler KeyDown;
    KeyPressHandler KeyPress;
    KeyHandler KeyUp;
    Handler Change;
    Handler Click;
    Handler DblClick;
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;
    Handler Timer;
    Handler Scroll;
    Handler DropDown;
    DragOverHandler DragOver;
    DragDropHandler DragDrop;

    // ---- Raising events (drivers, the form and the pump call these) ---------
    void raise_got_focus();
    void raise_lost_focus();
    void raise_key_down(int& keycode, int shift);
    void raise_key_press(int& keyascii);
    void raise_key_up(int& keycode, int shift);
    void raise_change();
    void raise_click();
    void raise_dbl_click();
    void raise_mouse_down(int button, int shift, float x, float y);
    void raise_mouse_move(int button, int shift, float x, float y);
    void raise_mouse_up(int button, int shift, float x, float y);
    void raise_timer();  // also schedules the next tick
    void raise_scroll();

    // The user's edit: replaces the selection by text when the control takes
    // typing (a text box or editable combo box that is not Locked), keeping
    // within MaxLength, and raises Change.  Returns false when nothing was
    // inserted.  Program writes use SelText instead (they ignore Locked).
    bool user_insert(std::string_view text);
    // The user's Backspace / Delete in a text box: removes the selection, or
    // the character before / after the caret; raises Change.
    bool user_backspace();
    bool user_delete();
    // The user drags a scroll bar's thumb to value: Value follows with Scroll,
    // and Change comes when the thumb is let go at a new value.
    void user_thumb(int value);
    // The user's caret keys in a text box (Left, Right, Home, End; Shift extends
    // the selection).
    void user_caret_key(int keycode, int shift);
    // The user moves a list box's cursor to entry index, with a click (by_key
    // false) or an arrow key, and the shift state (keys.h).  One choice: the
    // entry is chosen.  Several (MultiSelect 1): a click toggles the entry's
    // mark, a key only moves.  Several with Shift and Ctrl (MultiSelect 2): a
    // plain click or key marks the entry alone; Ctrl+click toggles it; Shift
    // marks the range from the last entry chosen without Shift, or from the
    // list's cursor (list_caret) before any (Ctrl+Shift adds it to the
    // marks); Ctrl+key only moves.  Click follows.
    void user_select(int index, int shift, bool by_key);
    // The entry the arrow keys move from: ListIndex, or, in a list box with
    // several choices where nobody placed the cursor yet, the first entry
    // (where such a list keeps it from the start; the program marking an
    // entry does not move it).
    int list_caret() const;

    // Tells the attached view (if any) that what changed.
    void changed(ViewChange what);

private:
    template <typename T, typename V>
    void set(T& field, V&& value, ViewChange what) {
        if (field == value) return;
        field = std::forward<V>(value);
        changed(what);
    }
    void set_text_internal(std::string text, int caret);
    // The text with the selection replaced by text.
    std::string with_selection_replaced(std::string_view text) const;
    // The user can type into a text box or an editable combo box that is
    // neither locked nor disabled.
    bool user_can_edit() const;
    // The user's edit: replaces the selection, puts the caret at caret and
    // raises Change (a combo box loses its list choice).
    void user_edit(std::string_view text, int caret);
    void check_kind(bool ok, const char* what) const;
    void restart_timer();
    void clear_other_options();

    Form* parent_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Control* container_ = nullptr;

    std::string text_;
    int sel_start_ = 0;
    int sel_length_ = 0;
    bool caret_at_start_ = false;  // the caret is at the start of the selection
    bool locked_ = false;
    bool multi_line_ = false;
    int max_length_ = 0;

    bool enabled_ = true;
    bool visible_ = true;
    long fore_color_ = 0x80000008;  // window text
    long back_color_ = 0x80000005;  // window background
    int tab_index_ = 0;
    bool tab_stop_ = true;
    int top_ = 0;
    int left_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    std::string tag_;
    std::string picture_;
    std::string font_name_;
    double font_size_ = 9;
    bool font_bold_ = false;
    int ime_mode_ = 0;

    int value_ = 0;
    bool checked_ = false;
    int shortcut_key_ = 0;
    int shortcut_shift_ = 0;
    std::string tool_tip_;
    int drag_mode_ = 0;

    std::vector<std::string> list_;
    std::vector<long> item_data_;
    std::vector<bool> selected_;
    int multi_select_ = 0;
    int select_anchor_ = -1;  // where a Shift range starts
    int list_index_ = -1;
    int style_ = vbComboDropdown;
    bool dropped_down_ = false;

    int interval_ = 0;
    long long next_tick_ = 0;
    bool in_timer_ = false;

    int min_ = 0;
    int max_ = 32767;
    int small_change_ = 1;
    int large_change_ = 1;

    friend class Form;
};

}  // namespace korvale::platform
