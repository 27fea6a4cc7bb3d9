/*
 * Keeps a form's controls, geometry, loading state and focus, and tells the desktop's view about
 * changes. Show drives the rest: it loads the form, makes it visible, activates it, gives it a
 * first focus and, for a modal form, stays in the desktop's modal loop. Event handlers run in the
 * middle of these steps and may hide or unload the form or move the focus, so loaded_, visible_
 * and focus_serial_ are tested again after such calls. A new step placed after a handler needs the
 * same care.
 */
#include "platform/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/desktop.h"
#include "platform/focus.h"
#include "platform/keys.h"
#include "vb/errors.h"

namespace korvale::platform {

namespace {

bool has_tab_index(ControlKind k) {
    return k != ControlKind::Image && k != ControlKind::Line && k != ControlKind::Timer && k != ControlKind::Menu;
}

// Runs a copy of the slot, because the handler may assign or clear that very slot while it runs,
// which would destroy the function being executed. The handlers with arguments are copied for the
// same reason.
template <typename F>
void call(const F& slot) {
    if (!slot) return;
    F copy = slot;
    copy();
}

}  // namespace

// The four-iterator std::equal compares lengths too, so "Text" and "Text1" differ. Bytes outside A
// to Z are compared as they are.
bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The desktop is given this form's address, which is why a form can't be copied and must take
// itself off again in the destructor.
Form::Form(Desktop& desktop, std::string name) : desktop_(desktop), name_(std::move(name)) {
    desktop_.add_form(this);
}

Form::~Form() {
    desktop_.remove_form(this);
    // Controls go first while the desktop (and its pump) still knows them.
    tab_order_.clear();
    // Both order lists hold plain pointers into controls_, so they are emptied before the controls
    // are destroyed.
    z_order_.clear();
    controls_.clear();
}

// ---- Controls ---------------------------------------------------------------------

Control& Form::add(ControlKind kind, std::string_view name, int index) {
    // Both checks come before anything is stored, so a throw leaves the form as it was. With "Cmd"
    // present at index 0, "cmd" at index 1 is accepted, while index 0 or -1 throws.
    for (const auto& c : controls_) {
        if (!same_name(c->Name(), name)) continue;
        if ((c->Index() < 0) != (index < 0)) {
            throw std::logic_error("control " + std::string(name) + " is used both as an array and as a single control");
        }
        if (c->Index() == index) throw std::logic_error("control " + c->display_name() + " is already on form " + name_);
    }
    // Each control has its own allocation, so growth of controls_ leaves the pointers in the order
    // lists and the returned reference valid.
    controls_.push_back(std::make_unique<Control>(this, kind, std::string(name), index));
    Control& c = *controls_.back();
    if (has_tab_index(kind)) {
        tab_order_.push_back(&c);
        // tab_index_ equals the control's position in tab_order_; renumber_tabs restores this
        // after a move.
        c.tab_index_ = static_cast<int>(tab_order_.size()) - 1;
    }
    z_order_.insert(z_order_.begin(), &c);
    if (View* view = desktop_.view()) view->control_added(c);
    return c;
}

Control* Form::find(std::string_view name, int index) const {
    for (const auto& c : controls_) {
        if (c->Index() == index && same_name(c->Name(), name)) return c.get();
    }
    return nullptr;
}

Control& Form::control(std::string_view name, int index) const {
    if (Control* c = find(name, index)) return *c;
    // The name exists under another index, so this counts as a run-time error of the VB program. A
    // single control asked for with an index also ends here.
    for (const auto& c : controls_) {
        if (same_name(c->Name(), name)) {
            throw vb::VbError(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        }
    }
    throw std::logic_error("form " + name_ + " has no control " + std::string(name));
}

std::vector<Control*> Form::array(std::string_view name) const {
    std::vector<Control*> out;
    for (const auto& c : controls_) {
        if (c->Index() >= 0 && same_name(c->Name(), name)) out.push_back(c.get());
    }
    std::sort(out.begin(), out.end(), [](const Control* a, const Control* b) { return a->Index() < b->Index(); });
    return out;
}

std::vector<Control*> Form::controls() const {
    std::vector<Control*> out;
    out.reserve(controls_.size());
    for (const auto& c : controls_) out.push_back(c.get());
    return out;
}

void Form::renumber_tabs() {
    for (std::size_t i = 0; i < tab_order_.size(); ++i) tab_order_[i]->tab_index_ = static_cast<int>(i);
}

// Moves the control and renumbers the rest. With A, B, C in order, giving A index 1 first leaves
// B, C and then makes B, A, C. A control whose kind has no TabIndex is not in the list and is
// ignored.
void Form::set_tab_index(Control& control, int tab_index) {
    auto it = std::find(tab_order_.begin(), tab_order_.end(), &control);
    if (it == tab_order_.end()) return;
    tab_order_.erase(it);
    // The size is taken after the erase, so an index past the end puts the control last.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(tab_index), tab_order_.size());
    tab_order_.insert(tab_order_.begin() + static_cast<std::ptrdiff_t>(at), &control);
    renumber_tabs();
}

// Position 0 brings the control to the front; any other value sends it to the back.
void Form::set_z_order(Control& control, int position) {
    auto it = std::find(z_order_.begin(), z_order_.end(), &control);
    if (it == z_order_.end()) return;
    z_order_.erase(it);
    if (position == 0) z_order_.insert(z_order_.begin(), &control);
    else z_order_.push_back(&control);
}

// ---- Properties ---------------------------------------------------------------------

void Form::changed(ViewChange what) {
    if (View* view = desktop_.view()) view->form_changed(*this, what);
}

void Form::Caption(std::string_view caption) {
    if (caption == caption_) return;
    caption_ = std::string(caption);
    changed(ViewChange::Caption);
}

// Unlike Width and Height, Top and Left report to the view even when the value stays the same, and
// they raise no Resize.
void Form::Top(int top) {
    top_ = top;
    changed(ViewChange::Geometry);
}

void Form::Left(int left) {
    left_ = left;
    changed(ViewChange::Geometry);
}

void Form::Enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(ViewChange::Enabled);
}

void Form::MousePointer(int pointer) {
    if (pointer == mouse_pointer_) return;
    mouse_pointer_ = pointer;
    changed(ViewChange::Pointer);
}

void Form::Width(int width) {
    if (width == width_) return;
    width_ = width;
    changed(ViewChange::Geometry);
    if (loaded_) call(Resize);
}

void Form::Height(int height) {
    if (height == height_) return;
    height_ = height;
    changed(ViewChange::Geometry);
    if (loaded_) call(Resize);
}

// Both sizes are stored before Resize is raised, so the handler sees the final size and runs once,
// where setting Width and Height one after the other could run it twice.
void Form::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    if (width == width_ && height == height_) {
        changed(ViewChange::Geometry);
        return;
    }
    width_ = width;
    height_ = height;
    changed(ViewChange::Geometry);
    if (loaded_) call(Resize);
}

// ---- Life ----------------------------------------------------------------------------

void Form::load() {
    if (loaded_) return;
    // Set before the Load event, so a handler that calls load() or Show on this form doesn't raise
    // Load again.
    loaded_ = true;
    shown_since_load_ = false;
    // Timers are restarted ahead of the Load handler, which can therefore still change them.
    for (const auto& c : controls_) {
        if (c->Kind() == ControlKind::Timer) c->restart_timer();
    }
    call(Load);
}

void Form::Show(int modal, Form* owner) {
    // The arguments are checked before anything changes, so a refused Show neither loads the form
    // nor replaces its owner.
    if (modal != vbModeless && modal != vbModal) throw vb::VbError(vb::kErrInvalidCall, "Invalid procedure call or argument");
    if (modal == vbModal && visible_) throw vb::VbError(400, "Form already displayed; can't show modally");
    if (owner == this) throw vb::VbError(vb::kErrInvalidCall, "Invalid procedure call or argument");
    // A null owner leaves the one from an earlier Show in place.
    if (owner) owner_ = owner;
    load();
    if (!loaded_) return;  // the Load handler unloaded the form
    if (!visible_) {
        visible_ = true;
        // A view shows a modal form as modal from its first appearance.
        if (modal == vbModal) modal_ = true;
        changed(ViewChange::Visible);
    }
    if (!shown_since_load_) {
        shown_since_load_ = true;
        call(Resize);
        // The Resize handler may have hidden or unloaded the form. modal_ was set early for the
        // view and has to be taken back here, as the modal loop is not reached.
        if (!loaded_ || !visible_) {
            if (modal == vbModal) modal_ = false;
            return;
        }
    }
    desktop_.activate(*this);
    // An active control from before a Hide, or one chosen during activation, is kept; otherwise
    // the first tab stop gets the focus.
    if (!active_ && loaded_ && visible_) focus_first();
    if (modal == vbModal) {
        try {
            // A form that was closed during activation must not enter the modal loop. If the loop
            // throws, modal_ is reset before the exception goes on.
            if (loaded_ && visible_) desktop_.run_modal(*this);
        } catch (...) {
            modal_ = false;
            throw;
        }
        modal_ = false;
    }
}

// The form stays loaded and keeps its active control, so a later Show raises neither Load nor the
// first Resize again.
void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    changed(ViewChange::Visible);
    desktop_.form_closed(*this, true);
}

// Asks QueryUnload and then Unload; a nonzero cancel from either returns false with the form still
// loaded. A form that is not loaded counts as unloaded and gives true.
bool Form::unload(int mode) {
    if (!loaded_) return true;
    int cancel = 0;
    if (QueryUnload) {
        auto h = QueryUnload;
        h(cancel, mode);
        if (cancel != 0) return false;
    }
    if (Unload) {
        auto h = Unload;
        h(cancel);
        if (cancel != 0) return false;
    }
    if (!loaded_) return true;  // a handler unloaded it already
    const bool was_visible = visible_;
    visible_ = false;
    loaded_ = false;
    shown_since_load_ = false;
    active_ = nullptr;
    focused_ = nullptr;
    // Makes a set_focus that is still waiting for its LostFocus handler see a new number and stop,
    // so it can't give the focus to a form that is gone.
    ++focus_serial_;
    changed(ViewChange::Visible);
    if (was_visible) desktop_.form_closed(*this, false);
    return true;
}

// ---- Focus --------------------------------------------------------------------------

void Form::set_focus(Control& control) {
    if (control.Parent() != this) throw std::logic_error(control.display_name() + " is not on form " + name_);
    if (!loaded_ || !visible_ || !enabled_ || !control.can_take_focus()) {
        throw vb::VbError(vb::kErrInvalidCall, "Invalid procedure call or argument");
    }
    if (desktop_.ActiveForm() != this) desktop_.activate(*this);
    if (active_ == &control && focused_ == &control) return;
    // Numbers this move so that it can tell whether a later one overtook it. If the move to B gets
    // 5 and B's predecessor calls set_focus(C) in LostFocus, that move gets 6; back here 5 no
    // longer matches and B gets no GotFocus.
    const unsigned serial = ++focus_serial_;
    active_ = &control;
    changed(ViewChange::Focus);
    if (focused_ && focused_ != &control) {
        Control* old = focused_;
        // Cleared before the event, so a nested set_focus doesn't raise LostFocus on the old
        // control a second time.
        focused_ = nullptr;
        old->raise_lost_focus();
        if (serial != focus_serial_) return;  // the handler sent the focus elsewhere
    }
    if (focused_ == &control) return;
    focused_ = &control;
    desktop_.input_mode_for(&control);
    control.raise_got_focus();
}

void Form::focus_first() {
    Control* first = focus::first_stop(*this);
    if (first) set_focus(*first);
}

bool Form::menu_shortcut(int keycode, int shift) {
    // Without this test, key code 0 would match a menu entry whose ShortcutKey is 0.
    if (keycode == 0) return false;
    for (const auto& c : controls_) {
        if (c->Kind() != ControlKind::Menu || c->ShortcutKey() != keycode || c->ShortcutShift() != shift) continue;
        // Climbs from the entry through its containing menus. One hidden or disabled level refuses
        // the key, which Keyboard::key_down then passes on to the KeyDown handlers.
        for (const Control* m = c.get(); m; m = m->Container()) {
            if (!m->Visible() || !m->Enabled()) return false;
        }
        c->raise_click();
        return true;
    }
    return false;
}

Control* Form::menu_of_access_key(int keycode) const {
    const bool letter = keycode >= vbKeyA && keycode < vbKeyA + 26;
    const bool digit = keycode >= vbKey0 && keycode < vbKey0 + 10;
    if (!letter && !digit) return nullptr;
    for (const auto& c : controls_) {
        if (c->Kind() != ControlKind::Menu || c->Container() || !c->Visible() || !c->Enabled()) continue;
        const std::string& caption = c->Caption();
        // Stops one short of the end, so a lone "&" in last place marks nothing. In "Cut &&
        // &Paste" the pair is stepped over and P is the marked letter.
        for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&') continue;
            const char next = caption[i + 1];
            ++i;  // "&&" is a plain "&"
            if (next == '&') continue;
            const char upper = next >= 'a' && next <= 'z' ? static_cast<char>(next - 'a' + 'A') : next;
            if (upper == keycode) return c.get();
        }
    }
    return nullptr;
}

bool Form::tab(bool backwards) {
    if (!loaded_ || !visible_) return false;
    Control* next = focus::next_stop(*this, active_, backwards);
    // next_stop comes back to its starting control when there is no other stop; that is no move.
    if (!next || next == active_) return false;
    set_focus(*next);
    return true;
}

void Form::control_hidden(Control& control) {
    (void)control;
    // Judges the active control and not the one passed in, because hiding a container also takes
    // the focus from a control inside it.
    if (!active_ || !loaded_ || !visible_ || active_->can_take_focus()) return;
    // The focus leaves a control that disappears, for the next one in tab order.
    Control* next = focus::next_stop(*this, active_, false);
    if (next && next != active_) {
        set_focus(*next);
        return;
    }
    Control* old = focused_;
    // No other stop is left, so the form ends up without focus. The state is cleared and the
    // serial raised before LostFocus runs, so the handler finds no active control and a move in
    // progress stops.
    active_ = nullptr;
    focused_ = nullptr;
    ++focus_serial_;
    desktop_.input_mode_for(nullptr);
    changed(ViewChange::Focus);
    if (old) old->raise_lost_focus();
}

// ---- Keys ------------------------------------------------------------------------------

void Form::raise_key_down(int& keycode, int shift) {
    if (!KeyDown) return;
    auto h = KeyDown;
    h(keycode, shift);
}

void Form::raise_key_press(int& keyascii) {
    if (!KeyPress) return;
    auto h = KeyPress;
    h(keyascii);
}

void Form::raise_key_up(int& keycode, int shift) {
    if (!KeyUp) return;
    auto h = KeyUp;
    h(keycode, shift);
}

}  // namespace korvale::platform
