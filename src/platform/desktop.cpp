/*
 * Tracks the forms, decides which one is active, and moves the input mode and screen pointer along
 * with that. activate and form_closed share an activation order whose back is the latest form, so
 * closing the active one walks it backwards to a visible successor. Both call event handlers
 * midway and then look at active_form_ again, since a handler may have activated another form.
 * run_modal gives a form to the driver and insists that it is hidden afterwards.
 */
#include "platform/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/control.h"
#include "platform/form.h"

namespace korvale::platform {

namespace {

// Deeper nesting of modal forms than this is a runaway, not a dialog.
constexpr int kMaxModalDepth = 16;

}  // namespace

Desktop::Desktop(ClockMode mode) : pump_(mode) {}

Desktop::~Desktop() = default;

Control* Desktop::ActiveControl() const { return active_form_ ? active_form_->ActiveControl() : nullptr; }

Form* Desktop::find_form(std::string_view name) const {
    for (Form* f : forms_) {
        if (same_name(f->Name(), name)) return f;
    }
    return nullptr;
}

void Desktop::MousePointer(int pointer) {
    if (pointer == mouse_pointer_) return;
    mouse_pointer_ = pointer;
    if (view_) view_->screen_pointer_changed();
}

// The pump's callback keeps the bare pointer, so a view has to be detached with null before it is
// destroyed.
void Desktop::set_view(View* view) {
    view_ = view;
    if (view) pump_.set_screen_update([view] { view->update_screen(); });
    else pump_.set_screen_update(nullptr);
}

void Desktop::IMEMode(int mode) {
    if (mode == ime_mode_) return;
    ime_mode_ = mode;
    if (view_ && active_form_) view_->form_changed(*active_form_, ViewChange::ImeMode);
}

void Desktop::input_mode_for(const Control* control) {
    const int own = control ? control->IMEMode() : vbIMENoOp;
    if (own != vbIMENoOp) {
        // Saved only on the first control with its own mode: with mode 1 set, moving through
        // controls of modes 4 and 2 still leaves 1 to restore at the end.
        if (!ime_mode_held_) ime_mode_before_ = ime_mode_;
        ime_mode_held_ = true;
        IMEMode(own);
    } else if (ime_mode_held_) {
        ime_mode_held_ = false;
        IMEMode(ime_mode_before_);
    }
}

void Desktop::add_form(Form* form) { forms_.push_back(form); }

void Desktop::remove_form(Form* form) {
    if (view_) view_->form_removed(*form);
    std::erase(forms_, form);
    std::erase(activation_order_, form);
    if (active_form_ == form) active_form_ = nullptr;
}

void Desktop::activate(Form& form) {
    if (active_form_ == &form) return;
    Form* old = active_form_;
    active_form_ = &form;
    std::erase(activation_order_, &form);
    activation_order_.push_back(&form);
    if (old && old->Deactivate) {
        // Running a copy lets the handler reassign the form's slot while it executes.
        auto h = old->Deactivate;
        h();
    }
    // The keyboard goes to the control the form has active: its own input
    // mode, or the one from before a mode a control of the form that closed
    // held (a modal form's cell leaves its mode with the form).
    if (active_form_ == &form) input_mode_for(form.ActiveControl());
    if (view_) view_->form_changed(form, ViewChange::Focus);
    if (active_form_ == &form && form.Activate) {
        auto h = form.Activate;
        h();
    }
}

void Desktop::form_closed(Form& form, bool raise_deactivate) {
    // Dropped from the order first, so the search below cannot pick the closing form again.
    std::erase(activation_order_, &form);
    if (active_form_ != &form) return;
    active_form_ = nullptr;
    if (raise_deactivate && form.Deactivate) {
        auto h = form.Deactivate;
        h();
    }
    if (active_form_) return;  // the handler activated another form
    for (auto it = activation_order_.rbegin(); it != activation_order_.rend(); ++it) {
        if ((*it)->Visible()) {
            activate(**it);
            return;
        }
    }
}

void Desktop::run_modal(Form& form) {
    if (modal_depth_ >= kMaxModalDepth) {
        throw std::logic_error("modal forms nested too deeply at " + form.Name());
    }
    if (!modal_driver) {
        throw std::logic_error("form " + form.Name() + " was shown modally with nothing to work it");
    }
    ++modal_depth_;
    try {
        auto driver = modal_driver;
        driver(form);
        // The driver may have only queued the closing, so one pump pass runs before the form
        // counts as left open.
        if (form.Visible()) pump_.DoEvents();
    } catch (...) {
        --modal_depth_;
        throw;
    }
    --modal_depth_;
    if (form.Visible()) {
        throw std::logic_error("modal form " + form.Name() + " was left open by its driver");
    }
}

}  // namespace korvale::platform
