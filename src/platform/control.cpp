/*
 * Implements one control class for the VB control kinds, with a kind tag in place of subclasses;
 * members that do not suit the kind raise a VB error through check_kind. Property setters check
 * their argument, store the new state, tell the desktop's view through changed(), and only then
 * raise Change or Click, so that a handler sees finished state. The user_ methods are the input
 * side: they apply locking, length limits and selection rules, then join the same text and list
 * helpers. Focus, tab order and z-order are passed on to the parent form, timer deadlines come
 * from the desktop's pump, and a control without a parent works but notifies no view.
 */
#include "platform/control.h"

#include <algorithm>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/text_units.h"
#include "vb/errors.h"

namespace korvale::platform {

namespace {

[[noreturn]] void invalid_value() { throw vb::VbError(kErrInvalidPropertyValue, "Invalid property value"); }

// A list box counts as having text because text_ mirrors its selected entry; ListIndex keeps the
// two in step.
bool has_text(ControlKind k) {
    return k == ControlKind::TextBox || k == ControlKind::ComboBox || k == ControlKind::ListBox;
}

bool has_list(ControlKind k) { return k == ControlKind::ComboBox || k == ControlKind::ListBox; }

bool can_hold_focus(ControlKind k) {
    switch (k) {
    case ControlKind::TextBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::CommandButton:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::PictureBox:
    case ControlKind::VScrollBar:
        return true;
    default:
        return false;
    }
}

// Runs an event slot that takes no arguments; an empty slot is simply skipped. Events with
// arguments repeat the same copy-then-call pattern in their own raise_ methods.
template <typename F>
void call(const F& slot) {
    if (!slot) return;
    F copy = slot;  // a handler may replace its own slot while it runs
    copy();
}

}  // namespace

const char* kind_name(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::Label: return "Label";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::Image: return "Image";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::Line: return "Line";
    case ControlKind::Frame: return "Frame";
    case ControlKind::Timer: return "Timer";
    case ControlKind::VScrollBar: return "VScrollBar";
    case ControlKind::Menu: return "Menu";
    }
    return "Control";
}

// A timer hands the pump its own address here, and the destructor takes it back, so the form and
// its desktop must still be alive when a timer is destroyed. With the interval at 0 a new timer
// does not run until Interval is set.
Control::Control(Form* parent, ControlKind kind, std::string name, int index)
    : parent_(parent), kind_(kind), name_(std::move(name)), index_(index) {
    if (kind_ == ControlKind::Timer) {
        interval_ = 0;
        if (parent_) parent_->desktop().pump().add_timer(this);
    }
    if (kind_ == ControlKind::Label || kind_ == ControlKind::Frame || kind_ == ControlKind::Image ||
        kind_ == ControlKind::Line || kind_ == ControlKind::Timer || kind_ == ControlKind::Menu) {
        tab_stop_ = false;
    }
}

Control::~Control() {
    if (kind_ == ControlKind::Timer && parent_) parent_->desktop().pump().remove_timer(this);
}

// The message names kind and member: Text on a label gives "(Label.Text)" at its end.
void Control::check_kind(bool ok, const char* what) const {
    if (!ok) {
        throw vb::VbError(kErrNotSupported, std::string("Object doesn't support this property or method (") +
                                                kind_name(kind_) + "." + what + ")");
    }
}

void Control::Container(Control* container) {
    // Walks up from the proposed container, so an indirect loop is refused as well as a direct
    // one. can_take_focus follows the same chain to its end and would never return from a cycle. A
    // null container skips the walk and takes the control out of its container.
    for (Control* c = container; c; c = c->container_) {
        if (c == this) throw std::logic_error("a control cannot contain itself: " + display_name());
    }
    if (container_ == container) return;
    container_ = container;
    changed(ViewChange::Geometry);  // it now sits elsewhere
}

// A negative index means the control is not a member of a control array: "Txt" with index 3 gives
// "Txt(3)", with -1 just "Txt".
std::string Control::display_name() const {
    return index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_;
}

// ---- Text --------------------------------------------------------------------

const std::string& Control::Text() const {
    check_kind(has_text(kind_), "Text");
    return text_;
}

int Control::text_length() const { return text_units::count(text_); }

// Stores text without any check of kind or limits and raises no event; callers decide whether
// Change or Click follows. The text is assigned before the caret is clamped, because text_length()
// has to measure the new text.
void Control::set_text_internal(std::string text, int caret) {
    text_ = std::move(text);
    sel_start_ = std::clamp(caret, 0, text_length());
    sel_length_ = 0;
    caret_at_start_ = false;
    changed(ViewChange::Text);
}

void Control::Text(std::string_view text) {
    check_kind(has_text(kind_), "Text");
    // This branch goes through ListIndex, so a new selection raises Click and not Change. With
    // duplicate entries the first match is taken; an empty text that is no entry removes the
    // selection.
    if (kind_ == ControlKind::ListBox || (kind_ == ControlKind::ComboBox && style_ == vbComboDropdownList)) {
        // A fixed list shows only its entries: the text selects one.
        auto it = std::find(list_.begin(), list_.end(), text);
        if (it == list_.end()) {
            if (text.empty()) {
                ListIndex(-1);
                return;
            }
            throw vb::VbError(383, "'Text' property is read-only");
        }
        ListIndex(static_cast<int>(it - list_.begin()));
        return;
    }
    // Assigning the text already held raises no Change and leaves the caret alone, so a Change
    // handler that writes back the same text does not call itself again.
    if (text == text_) return;
    set_text_internal(std::string(text), 0);
    if (kind_ == ControlKind::ComboBox) {
        auto it = std::find(list_.begin(), list_.end(), text);
        // Set directly and not through ListIndex, which would raise a Click and replace the text
        // again. Typing an entry's exact text thus selects it silently; any other text leaves -1.
        list_index_ = it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
    }
    raise_change();
}

// Moving the start collapses the selection, so a program has to set SelStart before SelLength. A
// start past the end is cut to the text's length.
void Control::SelStart(int start) {
    check_kind(has_text(kind_), "SelStart");
    if (start < 0) invalid_value();
    sel_start_ = std::min(start, text_length());
    sel_length_ = 0;
    caret_at_start_ = false;
    changed(ViewChange::Selection);
}

void Control::SelLength(int length) {
    check_kind(has_text(kind_), "SelLength");
    if (length < 0) invalid_value();
    // With five units of text and sel_start_ 3, a length of 10 becomes 2, so start plus length
    // stays within the text.
    sel_length_ = std::min(length, text_length() - sel_start_);
    caret_at_start_ = false;
    changed(ViewChange::Selection);
}

std::string Control::SelText() const {
    check_kind(has_text(kind_), "SelText");
    return std::string(text_units::slice(text_, sel_start_, sel_length_));
}

void Control::SelText(std::string_view text) {
    check_kind(kind_ == ControlKind::TextBox || kind_ == ControlKind::ComboBox, "SelText");
    // The new text and the caret behind the inserted part are both worked out first, since
    // set_text_internal overwrites the selection they depend on. The comparison also has to come
    // before the move empties next.
    std::string next = with_selection_replaced(text);
    const int caret = sel_start_ + text_units::count(text);
    const bool changed = next != text_;
    set_text_internal(std::move(next), caret);
    if (changed) {
        if (kind_ == ControlKind::ComboBox) list_index_ = -1;
        raise_change();
    }
}

// 0 means no limit. A smaller limit does not shorten the text already held; user_insert applies it
// to what is entered afterwards.
void Control::MaxLength(int max_length) {
    if (max_length < 0) invalid_value();
    max_length_ = max_length;
}

std::string Control::with_selection_replaced(std::string_view text) const {
    const std::size_t begin = text_units::offset(text_, sel_start_);
    // The selection is counted in text units while the string is cut at offsets, so both ends are
    // converted. The second conversion counts from begin, hence the addition.
    const std::size_t end = begin + text_units::offset(std::string_view(text_).substr(begin), sel_length_);
    std::string next = text_.substr(0, begin);
    next += text;
    next += text_.substr(end);
    return next;
}

// Guards user input only; the property setters do not ask it, so a program can still change the
// text of a locked or disabled box.
bool Control::user_can_edit() const {
    if (kind_ != ControlKind::TextBox && !(kind_ == ControlKind::ComboBox && style_ != vbComboDropdownList)) {
        return false;
    }
    return !locked_ && enabled_;
}

// The caller checks user_can_edit first and passes the caret as a position in the resulting text.
// Typed text drops a combo box's list selection, even if it happens to equal an entry.
void Control::user_edit(std::string_view text, int caret) {
    set_text_internal(with_selection_replaced(text), caret);
    if (kind_ == ControlKind::ComboBox) list_index_ = -1;
    raise_change();
}

bool Control::user_insert(std::string_view text) {
    if (!user_can_edit()) return false;
    int n = text_units::count(text);
    if (max_length_ > 0) {
        // Selected text is about to be replaced and so does not use up room. With a limit of 5,
        // four units held and two of them selected, room is 5 - (4 - 2) = 3, and a pasted "wxyz"
        // goes in as "wxy".
        const int room = max_length_ - (text_length() - sel_length_);
        if (room <= 0) return false;
        n = std::min(n, room);
    }
    if (n == 0) return false;
    const std::string_view kept = text_units::slice(text, 0, n);
    user_edit(kept, sel_start_ + n);
    return true;
}

bool Control::user_backspace() {
    if (!user_can_edit()) return false;
    if (sel_length_ == 0) {
        if (sel_start_ == 0) return false;
        // With no selection, the unit before the caret is selected and then removed as a selection
        // would be: in "abc" with the caret at 3 the selection becomes start 2, length 1, leaving
        // "ab" and the caret at 2.
        sel_start_ -= 1;
        sel_length_ = 1;
    }
    user_edit({}, sel_start_);
    return true;
}

bool Control::user_delete() {
    if (!user_can_edit()) return false;
    if (sel_length_ == 0) {
        if (sel_start_ >= text_length()) return false;
        sel_length_ = 1;
    }
    user_edit({}, sel_start_);
    return true;
}

void Control::user_caret_key(int keycode, int shift) {
    if (kind_ != ControlKind::TextBox && kind_ != ControlKind::ComboBox) return;
    if (!multi_line_) {
        // A single-line box takes Up and Down as Left and Right.
        if (keycode == vbKeyUp) keycode = vbKeyLeft;
        if (keycode == vbKeyDown) keycode = vbKeyRight;
    }
    const int n = text_length();
    // Start and length alone do not tell which end moves, so caret_at_start_ does. With start 2,
    // length 3 and the caret at the start, the anchor is 5 and the caret 2; Shift+Left moves the
    // caret to 1, giving start 1, length 4.
    int anchor = caret_at_start_ ? sel_start_ + sel_length_ : sel_start_;
    int caret = caret_at_start_ ? sel_start_ : sel_start_ + sel_length_;
    const bool extend = (shift & vbShiftMask) != 0;
    switch (keycode) {
    case vbKeyLeft:
        // Without Shift, an arrow key first collapses a selection to the edge on its side, without
        // moving a further unit.
        if (!extend && sel_length_ > 0) caret = sel_start_;
        else caret = std::max(0, caret - 1);
        break;
    case vbKeyRight:
        if (!extend && sel_length_ > 0) caret = sel_start_ + sel_length_;
        else caret = std::min(n, caret + 1);
        break;
    case vbKeyHome: caret = 0; break;
    case vbKeyEnd: caret = n; break;
    default: return;
    }
    if (!extend) anchor = caret;
    sel_start_ = std::min(anchor, caret);
    sel_length_ = std::abs(caret - anchor);
    caret_at_start_ = caret < anchor;
    changed(ViewChange::Selection);
}

// ---- Appearance, layout, focus --------------------------------------------

void Control::Enabled(bool enabled) {
    const bool was = enabled_;
    enabled_ = enabled;
    // Done even when the value does not change: enabling a timer that already runs puts its next
    // tick a full interval from now.
    if (kind_ == ControlKind::Timer) restart_timer();
    if (was != enabled) changed(ViewChange::Enabled);
}

void Control::Visible(bool visible) {
    const bool was = visible_;
    visible_ = visible;
    if (was != visible) changed(ViewChange::Visible);
    // The form hears of it only on the step from visible to hidden, and after visible_ is cleared,
    // so can_take_focus already answers false for this control during the call.
    if (was && !visible && parent_) parent_->control_hidden(*this);
}

void Control::TabIndex(int tab_index) {
    check_kind(kind_ != ControlKind::Image && kind_ != ControlKind::Line && kind_ != ControlKind::Timer &&
                   kind_ != ControlKind::Menu,
               "TabIndex");
    if (tab_index < 0) invalid_value();
    if (parent_) parent_->set_tab_index(*this, tab_index);
    else tab_index_ = tab_index;
}

void Control::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed(ViewChange::Geometry);
}

void Control::ZOrder(int position) {
    if (position != 0 && position != 1) invalid_value();
    if (parent_) parent_->set_z_order(*this, position);
    changed(ViewChange::ZOrder);
}

void Control::IMEMode(int mode) {
    if (mode < vbIMENoOp || mode > vbIMEAlphaSng) invalid_value();
    set(ime_mode_, mode, ViewChange::ImeMode);
}

// Does nothing without a parent or a view, which lets the same code run headless. Callers store
// the new state first, so a view may read it back at once.
void Control::changed(ViewChange what) {
    if (!parent_) return;
    if (View* view = parent_->desktop().view()) view->control_changed(*this, what);
}

bool Control::can_take_focus() const {
    if (!can_hold_focus(kind_) || !visible_ || !enabled_) return false;
    // A control inside a hidden or disabled container cannot take the focus, however deep it sits,
    // although its own flags stay unchanged.
    for (const Control* c = container_; c; c = c->container_) {
        if (!c->visible_ || !c->enabled_) return false;
    }
    return true;
}

bool Control::has_focus() const { return parent_ && parent_->focused() == this; }

void Control::SetFocus() {
    check_kind(can_hold_focus(kind_), "SetFocus");
    if (!parent_) throw vb::VbError(vb::kErrInvalidCall, "Invalid procedure call or argument");
    parent_->set_focus(*this);
}

// ---- Value ---------------------------------------------------------------------

void Control::Value(int value) {
    switch (kind_) {
    case ControlKind::CheckBox:
        if (value < 0 || value > 2) invalid_value();
        if (value != value_) {
            value_ = value;
            changed(ViewChange::Value);
            raise_click();
        }
        return;
    case ControlKind::OptionButton:
        // Any non-zero value is stored as -1. Choosing the button that is already on does nothing,
        // and switching one off tells the view but raises no Click.
        if (value != 0) {
            if (value_ == 0) {
                value_ = -1;
                // The rest of the group is cleared before Click is raised, so the handler finds
                // just this button on.
                clear_other_options();
                changed(ViewChange::Value);
                raise_click();
            }
        } else if (value_ != 0) {
            value_ = 0;
            changed(ViewChange::Value);
        }
        return;
    // A command button keeps no value; setting a non-zero one acts as a press.
    case ControlKind::CommandButton:
        if (value != 0) raise_click();
        return;
    case ControlKind::VScrollBar:
        if (value < std::min(min_, max_) || value > std::max(min_, max_)) invalid_value();
        if (value != value_) {
            value_ = value;
            changed(ViewChange::Value);
            raise_change();
        }
        return;
    default:
        check_kind(false, "Value");
    }
}

void Control::clear_other_options() {
    if (!parent_) return;
    for (Control* c : parent_->controls()) {
        // A group is the option buttons that share a container; those with none form a group of
        // their own on the form. The buttons switched off here raise no event.
        if (c != this && c->kind_ == ControlKind::OptionButton && c->container_ == container_ && c->value_ != 0) {
            c->value_ = 0;
            c->changed(ViewChange::Value);
        }
    }
}

// ---- Lists -----------------------------------------------------------------------

std::string Control::List(int index) const {
    check_kind(has_list(kind_), "List");
    // Reading outside the list gives an empty string, whereas the setter below refuses the same
    // index with an error.
    if (index < 0 || index >= ListCount()) return "";
    return list_[static_cast<std::size_t>(index)];
}

void Control::List(int index, std::string_view text) {
    check_kind(has_list(kind_), "List");
    if (index < 0 || index >= ListCount()) invalid_value();
    list_[static_cast<std::size_t>(index)] = std::string(text);
    if (index == list_index_ && kind_ == ControlKind::ListBox) text_ = std::string(text);
    changed(ViewChange::List);
}

// -1 means no selection and empties the text. A real change raises Click even when a program makes
// it, so a handler that sets ListIndex can be entered again; setting the current index returns
// before that.
void Control::ListIndex(int index) {
    check_kind(has_list(kind_), "ListIndex");
    if (index < -1 || index >= ListCount()) invalid_value();
    if (index == list_index_) return;
    list_index_ = index;
    set_text_internal(index >= 0 ? list_[static_cast<std::size_t>(index)] : std::string(), 0);
    changed(ViewChange::List);
    raise_click();
}

// list_, item_data_ and selected_ run in parallel, one element each per entry, and have to be
// changed together. An index of -1 appends.
void Control::AddItem(std::string_view text, int index) {
    check_kind(has_list(kind_), "AddItem");
    if (index < -1 || index > ListCount()) invalid_value();
    if (index < 0) index = ListCount();
    list_.insert(list_.begin() + index, std::string(text));
    item_data_.insert(item_data_.begin() + index, 0);
    selected_.insert(selected_.begin() + index, false);
    // Keeps the same entry selected: with entry 2 selected, an insertion at 2 pushes it to 3. No
    // Click is raised since the selection itself is the same. With nothing selected, -1 is below
    // any index here.
    if (list_index_ >= index) ++list_index_;
    changed(ViewChange::List);
}

void Control::RemoveItem(int index) {
    check_kind(has_list(kind_), "RemoveItem");
    if (index < 0 || index >= ListCount()) invalid_value();
    list_.erase(list_.begin() + index);
    item_data_.erase(item_data_.begin() + index);
    selected_.erase(selected_.begin() + index);
    // Removing the selected entry leaves no selection and raises no Click; removing one above it
    // moves the index down, so that with 4 selected, removing 1 gives 3.
    if (index == list_index_) {
        list_index_ = -1;
        if (kind_ == ControlKind::ListBox) set_text_internal(std::string(), 0);
    } else if (index < list_index_) {
        --list_index_;
    }
    changed(ViewChange::List);
}

void Control::Clear() {
    check_kind(has_list(kind_), "Clear");
    list_.clear();
    item_data_.clear();
    selected_.clear();
    list_index_ = -1;
    set_text_internal(std::string(), 0);
    changed(ViewChange::List);
}

void Control::MultiSelect(int mode) {
    check_kind(kind_ == ControlKind::ListBox, "MultiSelect");
    if (mode < 0 || mode > 2) invalid_value();
    set(multi_select_, mode, ViewChange::List);
}

bool Control::Selected(int index) const {
    check_kind(kind_ == ControlKind::ListBox, "Selected");
    return index >= 0 && index < ListCount() && selected_[static_cast<std::size_t>(index)];
}

void Control::Selected(int index, bool selected) {
    check_kind(kind_ == ControlKind::ListBox, "Selected");
    if (index < 0 || index >= ListCount()) throw vb::VbError(381, "Invalid property array index");
    if (selected_[static_cast<std::size_t>(index)] == selected) return;
    selected_[static_cast<std::size_t>(index)] = selected;
    changed(ViewChange::List);
}

// Applies a click or key move to a list. Mode 1 toggles the entry; mode 2 follows Shift and Ctrl;
// otherwise only ListIndex moves. When by_key is set, mode 1, and mode 2 with Ctrl alone, move the
// current entry without toggling it.
void Control::user_select(int index, int shift, bool by_key) {
    check_kind(has_list(kind_), "ListIndex");
    if (index < 0 || index >= ListCount()) return;
    const bool ctrl = (shift & vbCtrlMask) != 0;
    const bool range = (shift & vbShiftMask) != 0;
    if (kind_ == ControlKind::ListBox && multi_select_ == 1) {
        if (!by_key) Selected(index, !Selected(index));
    } else if (kind_ == ControlKind::ListBox && multi_select_ == 2) {
        if (range) {
            // The anchor may be unset or lie past the end after entries were removed; the current
            // entry then stands in. With anchor 2, Shift and index 5 select 2 to 5 and clear the
            // rest, while Ctrl+Shift leaves the rest alone. The anchor stays put, so the next
            // Shift range starts from 2 again.
            const int from = select_anchor_ >= 0 && select_anchor_ < ListCount() ? select_anchor_ : list_caret();
            for (int i = 0; i < ListCount(); ++i) {
                const bool inside = i >= std::min(from, index) && i <= std::max(from, index);
                if (inside) Selected(i, true);
                else if (!ctrl) Selected(i, false);
            }
        } else if (ctrl) {
            if (!by_key) Selected(index, !Selected(index));
            select_anchor_ = index;
        } else {
            for (int i = 0; i < ListCount(); ++i) Selected(i, i == index);
            select_anchor_ = index;
        }
    }
    // ListIndex raises the Click itself when the index moves. In a multi-select list the marks can
    // change while the index stays, so Click is raised here for that case; one action does not
    // raise both.
    if (index != list_index_) ListIndex(index);
    else if (multi_select_ != 0 && kind_ == ControlKind::ListBox) raise_click();
}

// A multi-select list with entries but no current one reports entry 0, so a range has somewhere to
// start.
int Control::list_caret() const {
    if (list_index_ < 0 && kind_ == ControlKind::ListBox && multi_select_ != 0 && ListCount() > 0) return 0;
    return list_index_;
}

long Control::ItemData(int index) const {
    check_kind(has_list(kind_), "ItemData");
    if (index < 0 || index >= ListCount()) invalid_value();
    return item_data_[static_cast<std::size_t>(index)];
}

void Control::ItemData(int index, long data) {
    check_kind(has_list(kind_), "ItemData");
    if (index < 0 || index >= ListCount()) invalid_value();
    item_data_[static_cast<std::size_t>(index)] = data;
}

void Control::DroppedDown(bool dropped) {
    check_kind(kind_ == ControlKind::ComboBox, "DroppedDown");
    // Only the step from closed to open notifies the view and raises DropDown; closing just
    // records the state. The flag is set before the handler runs.
    const bool opens = dropped && !dropped_down_;
    dropped_down_ = dropped;
    if (opens) changed(ViewChange::List);
    if (opens) call(DropDown);
}

// ---- Timer -------------------------------------------------------------------------

void Control::Interval(int ms) {
    check_kind(kind_ == ControlKind::Timer, "Interval");
    if (ms < 0 || ms > 65535) invalid_value();
    // An interval of 0 is allowed and stops the timer, as timer_running asks for more than 0; any
    // setting starts the wait afresh.
    interval_ = ms;
    restart_timer();
}

bool Control::timer_running() const {
    return kind_ == ControlKind::Timer && enabled_ && interval_ > 0;
}

void Control::restart_timer() {
    if (kind_ != ControlKind::Timer || !parent_) return;
    next_tick_ = parent_->desktop().pump().now() + interval_;
}

// ---- Scroll bar ------------------------------------------------------------------------

void Control::Min(int min) {
    check_kind(kind_ == ControlKind::VScrollBar, "Min");
    if (min < -32768 || min > 32767) invalid_value();
    min_ = min;
    // Min may be greater than Max, so the bounds are sorted before clamping. Raising Min to 8 with
    // Max 20 moves a value of 5 to 8 and raises Change; a value still in range only has the new
    // range reported to the view. Max works the same way.
    const int v = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    changed(ViewChange::Value);
    if (v != value_) {
        value_ = v;
        changed(ViewChange::Value);
        raise_change();
    }
}

void Control::Max(int max) {
    check_kind(kind_ == ControlKind::VScrollBar, "Max");
    if (max < -32768 || max > 32767) invalid_value();
    max_ = max;
    const int v = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    changed(ViewChange::Value);
    if (v != value_) {
        value_ = v;
        changed(ViewChange::Value);
        raise_change();
    }
}

// ---- Raising events ----------------------------------------------------------------------

void Control::raise_got_focus() { call(GotFocus); }
void Control::raise_lost_focus() { call(LostFocus); }

// The key code goes by reference, so what the handler writes to it reaches the caller;
// raise_key_press and raise_key_up do likewise.
void Control::raise_key_down(int& keycode, int shift) {
    if (!KeyDown) return;
    KeyHandler h = KeyDown;
    h(keycode, shift);
}

void Control::raise_key_press(int& keyascii) {
    if (!KeyPress) return;
    KeyPressHandler h = KeyPress;
    h(keyascii);
}

void Control::raise_key_up(int& keycode, int shift) {
    if (!KeyUp) return;
    KeyHandler h = KeyUp;
    h(keycode, shift);
}

void Control::raise_change() { call(Change); }
void Control::raise_click() { call(Click); }
void Control::raise_dbl_click() { call(DblClick); }

void Control::raise_mouse_down(int button, int shift, float x, float y) {
    if (!MouseDown) return;
    MouseHandler h = MouseDown;
    h(button, shift, x, y);
}

void Control::raise_mouse_move(int button, int shift, float x, float y) {
    if (!MouseMove) return;
    MouseHandler h = MouseMove;
    h(button, shift, x, y);
}

void Control::raise_mouse_up(int button, int shift, float x, float y) {
    if (!MouseUp) return;
    MouseHandler h = MouseUp;
    h(button, shift, x, y);
}

void Control::raise_timer() {
    // The next deadline is set before the handler runs, so the interval counts from the start of
    // the tick. A tick that arrives while the handler still runs is dropped, not queued.
    restart_timer();
    if (in_timer_) return;  // the previous tick's handler is still running
    in_timer_ = true;
    try {
        call(Timer);
    } catch (...) {
        // Without this reset an error thrown by the handler would leave the flag set, and later
        // ticks would be ignored for good.
        in_timer_ = false;
        throw;
    }
    in_timer_ = false;
}

void Control::raise_scroll() { call(Scroll); }

// A thumb position outside the range is clamped, where the Value setter would refuse it. Scroll is
// raised even if the value stays the same.
void Control::user_thumb(int value) {
    check_kind(kind_ == ControlKind::VScrollBar, "Scroll");
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    const int before = value_;
    value_ = value;
    changed(ViewChange::Value);
    raise_scroll();
    // value_ is read again after the Scroll handler, which may have changed it; Change follows
    // only if it now differs from where the thumb began.
    if (value_ != before) raise_change();
}

}  // namespace korvale::platform
