// Tab order: which control the Tab key (and a form's first showing) gives the
// focus to.  A tab stop is a control with TabStop set that can take the focus
// (visible and enabled, in visible and enabled containers); of a group of
// option buttons only the selected one is a stop when one is selected.
#pragma once

namespace korvale::platform {

class Control;
class Form;

namespace focus {

bool is_tab_stop(const Control& control);
// The first tab stop of the form, null when none.
Control* first_stop(const Form& form);
// The tab stop after (before) from in tab order, wrapping around; from may be
// null (then the first or last stop).  Null when the form has no stop.
Control* next_stop(const Form& form, const Control* from, bool backwards);

}  // namespace focus
}  // namespace korvale::platform
