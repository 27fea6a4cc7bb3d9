// A record of the events raised on controls and forms, as "Name.Event args".
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/form.h"

namespace korvale::platform::testing {

// Turns events into lines of text, so that a test can compare a whole sequence of events in one
// check. Each watch overload reads the name of its control or form once and installs handlers that
// append to the log. They hold the log by reference, so it must outlive any event raised on what
// is watched.
struct EventLog {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }
};

// Records every event of c; handlers already set are replaced.
inline void watch(Control& c, EventLog& log) {
    const std::string n = c.display_name();
    c.GotFocus = [&log, n] { log.add(n + ".GotFocus"); };
    c.LostFocus = [&log, n] { log.add(n + ".LostFocus"); };
    // The key code arrives by reference and is left unchanged, so logging does not alter how the
    // key is handled. An unshifted A key gives "KeyDown 65 0".
    c.KeyDown = [&log, n](int& k, int s) { log.add(n + ".KeyDown " + std::to_string(k) + " " + std::to_string(s)); };
    c.KeyPress = [&log, n](int& k) { log.add(n + ".KeyPress " + std::to_string(k)); };
    c.KeyUp = [&log, n](int& k, int s) { log.add(n + ".KeyUp " + std::to_string(k) + " " + std::to_string(s)); };
    c.Change = [&log, n] { log.add(n + ".Change"); };
    c.Click = [&log, n] { log.add(n + ".Click"); };
    c.DblClick = [&log, n] { log.add(n + ".DblClick"); };
    c.MouseDown = [&log, n](int b, int, float, float) { log.add(n + ".MouseDown " + std::to_string(b)); };
    c.MouseUp = [&log, n](int b, int, float, float) { log.add(n + ".MouseUp " + std::to_string(b)); };
    c.Timer = [&log, n] { log.add(n + ".Timer"); };
    c.Scroll = [&log, n] { log.add(n + ".Scroll"); };
    c.DropDown = [&log, n] { log.add(n + ".DropDown"); };
}

inline void watch(Form& f, EventLog& log) {
    const std::string n = f.Name();
    f.Load = [&log, n] { log.add(n + ".Load"); };
    f.Activate = [&log, n] { log.add(n + ".Activate"); };
    f.Deactivate = [&log, n] { log.add(n + ".Deactivate"); };
    f.Resize = [&log, n] { log.add(n + ".Resize"); };
    // Cancel is left alone here and in Unload, so watching a form does not keep it open.
    f.QueryUnload = [&log, n](int&, int mode) { log.add(n + ".QueryUnload " + std::to_string(mode)); };
    f.Unload = [&log, n](int&) { log.add(n + ".Unload"); };
}

}  // namespace korvale::platform::testing
