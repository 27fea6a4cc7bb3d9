/*
 * Decides which control of a form the focus may go to by walking Form::tab_order() and passing
 * over what is not a stop. first_stop scans from the front, while next_stop goes round in a circle
 * from a given control; both put each candidate to is_tab_stop.
 */
#include "platform/focus.h"

#include <algorithm>

#include "platform/form.h"

namespace korvale::platform::focus {

namespace {

// An unselected option button is skipped when another of its group is selected.
bool skipped_option(const Control& c) {
    // A selected option button is not skipped, nor is one without a parent form.
    if (c.Kind() != ControlKind::OptionButton || c.Value() != 0 || !c.Parent()) return false;
    for (const Control* o : c.Parent()->controls()) {
        if (o != &c && o->Kind() == ControlKind::OptionButton && o->Container() == c.Container() && o->Value() != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_tab_stop(const Control& control) {
    return control.TabStop() && control.can_take_focus() && !skipped_option(control);
}

Control* first_stop(const Form& form) {
    for (Control* c : form.tab_order()) {
        if (is_tab_stop(*c)) return c;
    }
    return nullptr;
}

Control* next_stop(const Form& form, const Control* from, bool backwards) {
    const auto& order = form.tab_order();
    const int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    int start;
    auto it = std::find(order.begin(), order.end(), from);
    if (it == order.end()) start = backwards ? 0 : n - 1;  // so that the first step lands on an end
    else start = static_cast<int>(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        // The second % keeps a backward step in range: with n = 4 and start = 0, step 1 gives -1,
        // then 3. Step n returns to start, so a sole stop yields itself.
        const int i = backwards ? ((start - step) % n + n) % n : (start + step) % n;
        if (is_tab_stop(*order[static_cast<std::size_t>(i)])) return order[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

}  // namespace korvale::platform::focus
