/*
 * Turns pointer gestures into focus moves, value changes and events of controls and forms. Except
 * for menu entries and automatic drags, a press goes through press_on, which refuses unreachable
 * controls and settles the focus, and leaves its control in pressed_ for release to finish. A drag
 * fills the drag fields instead, and release then drops or cancels it. This state lives between
 * calls, so the drag_over calls made before a release decide where the drop lands.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/form.h"

namespace korvale::platform {

namespace {

// The control and every container it sits in are visible and enabled.
bool reachable(const Control& c) {
    for (const Control* p = &c; p; p = p->Container()) {
        if (!p->Visible() || !p->Enabled()) return false;
    }
    return true;
}

}  // namespace

bool Mouse::press_on(Control& c) {
    pressed_ = nullptr;  // a new press ends what an earlier one left
    Form* form = c.Parent();
    if (!form || !form->Loaded() || !form->Visible() || !form->Enabled() || !reachable(c)) return false;
    // A control that cannot take the focus, or already has it, still brings its form forward when
    // another form is active.
    if (c.can_take_focus() && form->focused() != &c) form->set_focus(c);
    else if (desktop_.ActiveForm() != form) desktop_.activate(*form);
    return true;
}

void Mouse::click(Control& c, int button, int shift, float x, float y) {
    press(c, button, shift, x, y);
    release(button, shift, x, y);
}

void Mouse::press(Control& c, int button, int shift, float x, float y) {
    pressed_ = nullptr;
    // A menu entry moves no focus and gets no MouseDown; whether it is reachable is tested at the
    // release.
    if (c.Kind() == ControlKind::Menu) {
        pressed_ = &c;
        return;
    }
    // Tested before press_on, because a drag must not move the focus. Other buttons press the
    // control as usual.
    if (c.DragMode() == vbAutomatic && button == 1) {
        begin_drag(c, x, y);
        return;
    }
    if (!press_on(c)) return;
    // Set only after press_on, which clears pressed_.
    pressed_ = &c;
    c.raise_mouse_down(button, shift, x, y);
}

void Mouse::release(int button, int shift, float x, float y) {
    // A drag comes before a held press, and the release of any button ends it.
    if (drag_source_) {
        // The drop lands where the pointer was last seen.
        if (drag_outside_) cancel_drag();
        else drop(drag_target_, drag_x_, drag_y_);
        return;
    }
    Control* c = pressed_;
    // Cleared before events are raised, so a handler that presses or releases again does not meet
    // the old press.
    pressed_ = nullptr;
    if (!c) return;
    if (c->Kind() == ControlKind::Menu) {
        if (reachable(*c)) c->raise_click();
        return;
    }
    c->raise_mouse_up(button, shift, x, y);
    if (button != 1) return;  // only the left button clicks
    switch (c->Kind()) {
    case ControlKind::CheckBox:
        // Any value other than vbChecked becomes vbChecked.
        c->Value(c->Value() == vbChecked ? vbUnchecked : vbChecked);
        break;
    case ControlKind::OptionButton:
        // An option already chosen is assigned nothing when clicked again.
        if (c->Value() == 0) c->Value(-1);
        break;
    default:
        c->raise_click();
        break;
    }
}

void Mouse::click_at(Control& c, int caret, int button, int shift) {
    press_at(c, caret, button, shift);
    release(button, shift, 0, 0);
}

void Mouse::press_at(Control& c, int caret, int button, int shift) {
    if (c.DragMode() == vbAutomatic && button == 1) {
        pressed_ = nullptr;
        begin_drag(c);
        return;
    }
    if (!press_on(c)) return;
    pressed_ = &c;
    // The caret is placed before MouseDown, so the handler runs with the new position; a negative
    // caret counts as 0.
    c.SelStart(std::max(0, caret));
    c.raise_mouse_down(button, shift, 0, 0);
}

void Mouse::double_click(Control& c, int button, int shift, float x, float y) {
    click(c, button, shift, x, y);
    // Handlers of the first click may have hidden or disabled the control, so it is tested again.
    if (!reachable(c) || c.Kind() == ControlKind::Menu) return;
    c.raise_dbl_click();
    c.raise_mouse_up(button, shift, x, y);
}

void Mouse::choose(Control& list, int index, int shift) {
    if (!press_on(list)) return;
    if (list.Kind() == ControlKind::ComboBox) {
        // A combo box gets no MouseDown or MouseUp here; the entry is set while the list is open.
        list.DroppedDown(true);
        list.ListIndex(index);
        list.DroppedDown(false);
        return;
    }
    list.raise_mouse_down(1, shift, 0, 0);
    list.user_select(index, shift, false);
    list.raise_mouse_up(1, shift, 0, 0);
}

void Mouse::drop_down(Control& combo, bool open) {
    if (!press_on(combo)) return;
    combo.DroppedDown(open);
}

void Mouse::scroll_lines(Control& bar, int lines) {
    if (!press_on(bar)) return;
    const int lo = std::min(bar.Min(), bar.Max());
    const int hi = std::max(bar.Min(), bar.Max());
    // Min may exceed Max, which reverses the direction: with Min 100, Max 0, Value 50 and
    // SmallChange 5, two lines give 50 - 10 = 40. std::clamp needs ascending bounds, hence lo and
    // hi.
    const int dir = bar.Min() <= bar.Max() ? 1 : -1;
    bar.Value(std::clamp(bar.Value() + dir * lines * bar.SmallChange(), lo, hi));
}

void Mouse::scroll_pages(Control& bar, int pages) {
    if (!press_on(bar)) return;
    const int lo = std::min(bar.Min(), bar.Max());
    const int hi = std::max(bar.Min(), bar.Max());
    const int dir = bar.Min() <= bar.Max() ? 1 : -1;
    // With Min 0, Max 100, Value 95 and LargeChange 10, one page gives 105, clamped to 100.
    bar.Value(std::clamp(bar.Value() + dir * pages * bar.LargeChange(), lo, hi));
}

void Mouse::drag_thumb(Control& bar, int value) {
    if (!press_on(bar)) return;
    bar.user_thumb(value);
}

bool Mouse::close(Form& form) { return form.unload(vbFormControlMenu); }

void Mouse::choose_menu(Control& entry) {
    Control* menu = entry.Container();
    // The menu's Click runs first because its handler may show, hide or enable entries; the entry
    // is tested only afterwards.
    if (menu && menu->Kind() == ControlKind::Menu && reachable(*menu)) menu->raise_click();
    if (reachable(entry)) entry.raise_click();
}

void Mouse::move_over(Form& form, float x, float y) {
    if (form.MouseMove) form.MouseMove(0, 0, x, y);
}

void Mouse::raise_drag_over(Control* target, float x, float y, int state) {
    // drag_source_ must still be set here: handlers receive it, and a null target is resolved to
    // its form.
    if (target) {
        if (target->DragOver) target->DragOver(*drag_source_, x, y, state);
        return;
    }
    Form* form = drag_source_->Parent();
    if (form && form->DragOver) form->DragOver(*drag_source_, x, y, state);
}

void Mouse::begin_drag(Control& source, float x, float y) {
    if (source.DragMode() != vbAutomatic || !reachable(source)) return;
    drag_source_ = &source;
    // The source is the first target, so a release without movement drops it on itself.
    drag_target_ = &source;
    drag_outside_ = false;
    drag_x_ = x;
    drag_y_ = y;
    raise_drag_over(&source, x, y, vbEnter);
}

void Mouse::drag_over(Control* target, float x, float y) {
    if (!drag_source_) return;
    // Coming back from outside raises no leave, since drag_outside has already done so.
    if (drag_outside_) {
        drag_outside_ = false;
        drag_target_ = target;
        drag_x_ = x;
        drag_y_ = y;
        raise_drag_over(target, x, y, vbEnter);
        return;
    }
    if (target == drag_target_) {
        drag_x_ = x;
        drag_y_ = y;
        raise_drag_over(target, x, y, vbOver);
        return;
    }
    // The pointer leaves from where the last target saw it.
    raise_drag_over(drag_target_, drag_x_, drag_y_, vbLeave);
    drag_target_ = target;
    drag_x_ = x;
    drag_y_ = y;
    raise_drag_over(target, x, y, vbEnter);
}

void Mouse::drag_outside() {
    if (!drag_source_ || drag_outside_) return;
    raise_drag_over(drag_target_, drag_x_, drag_y_, vbLeave);
    drag_outside_ = true;
    // Null also stands for the bare form, so drag_outside_ tells the two apart.
    drag_target_ = nullptr;
}

void Mouse::cancel_drag() {
    if (!drag_source_) return;
    // Runs while drag_source_ is set, as the leave event passes the source on.
    drag_outside();
    Control& source = *drag_source_;
    drag_source_ = nullptr;
    drag_outside_ = false;
    Form* form = source.Parent();
    if (form && form->MouseMove) form->MouseMove(0, 0, drag_x_, drag_y_);
}

void Mouse::drop(Control* target, float x, float y) {
    if (!drag_source_) return;
    Control& source = *drag_source_;
    // The drag ends before DragDrop is raised, so dragging() is false inside the handler, which
    // may begin another drag.
    drag_source_ = nullptr;
    drag_target_ = nullptr;
    drag_outside_ = false;
    if (target) {
        if (target->DragDrop) target->DragDrop(source, x, y);
        return;
    }
    Form* form = source.Parent();
    if (form && form->DragDrop) form->DragDrop(source, x, y);
}

}  // namespace korvale::platform
