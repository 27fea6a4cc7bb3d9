// The desktop of a run: its forms, the active form, the screen-wide mouse
// pointer and the event pump.  A Session owns one; forms register themselves
// with it and must not outlive it.
//
// A form shown modally needs someone to work it until it is closed: in tests
// the modal_driver (raising events on the form, ending with Hide or Unload);
// the graphical front end puts its own event loop there.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/event_pump.h"
#include "platform/view.h"

namespace korvale::platform {

class Control;
class Form;

class Desktop {
public:
    explicit Desktop(ClockMode mode = ClockMode::Virtual);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    EventPump& pump() { return pump_; }
    int DoEvents() { return pump_.DoEvents(); }

    // The form that has the activation; null when none is shown.
    Form* ActiveForm() const { return active_form_; }
    // The control with the focus on the active form (Screen.ActiveControl).
    Control* ActiveControl() const;
    const std::vector<Form*>& forms() const { return forms_; }
    Form* find_form(std::string_view name) const;

    // Screen.MousePointer: overrides every form's pointer while not vbDefault (form.h).
    int MousePointer() const { return mouse_pointer_; }
    void MousePointer(int pointer);

    // The input method's mode (control.h: vbIMEOn ..; vbIMENoOp: as the
    // person left it).  A control whose IMEMode is not vbIMENoOp sets it
    // when it takes the focus, also when its form gets the activation back;
    // when the focus goes to a control without one (or to none), the mode it
    // had before is back.  The person's own
    // switch sets it too.  The view is told (ViewChange::ImeMode of the
    // active form).
    int IMEMode() const { return ime_mode_; }
    void IMEMode(int mode);
    // The focus arrived at control (null: it left every control).
    void input_mode_for(const Control* control);

    // The renderer told of every change (view.h); null when none is attached.
    View* view() const { return view_; }
    void set_view(View* view);

    // Works a modal form until it is hidden or unloaded.
    std::function<void(Form&)> modal_driver;
    int modal_depth() const { return modal_depth_; }

    // ---- Used by Form ---------------------------------------------------------
    void add_form(Form* form);
    void remove_form(Form* form);
    // Gives form the activation (Deactivate on the old one, Activate on it).
    void activate(Form& form);
    // form was hidden or unloaded: the activation passes to the form that had it last.
    void form_closed(Form& form, bool raise_deactivate);
    void run_modal(Form& form);

private:
    EventPump pump_;
    std::vector<Form*> forms_;
    std::vector<Form*> activation_order_;  // last activated at the back
    Form* active_form_ = nullptr;
    int mouse_pointer_ = 0;
    int ime_mode_ = 0;
    int ime_mode_before_ = 0;    // to come back when the focus leaves a control with its own mode
    bool ime_mode_held_ = false;  // a control's own mode is set
    View* view_ = nullptr;
    int modal_depth_ = 0;
};

}  // namespace korvale::platform
