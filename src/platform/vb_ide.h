// The Visual Basic IDE as the end of a run sees it: a window found and
// activated by its title (AppActivate), then keystrokes sent to the active
// window with wait (SendKeys).  Both answer false where VB raises an error
// (no such window; nothing to send to).
//
// On Linux no IDE window exists: NoVbIde finds none.  RecordingVbIde is the test
// stand-in: it holds a set of window titles and records what was activated and
// typed.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace korvale::platform {

class VbIde {
public:
    virtual ~VbIde() = default;
    virtual bool Activate(const std::string& title) = 0;
    virtual bool SendKeys(const std::string& keys, bool wait) = 0;
};

class NoVbIde : public VbIde {
public:
    bool Activate(const std::string&) override { return false; }
    bool SendKeys(const std::string&, bool) override { return false; }
};

struct IdeEvent {
    enum class Kind { Activate, SendKeys } kind = Kind::Activate;
    std::string text;  // the title activated, or the keys sent
    bool wait = false;
    friend bool operator==(const IdeEvent&, const IdeEvent&) = default;
};

class RecordingVbIde : public VbIde {
public:
    // A window with this title exists from now on.
    void add_window(std::string title) { windows_.insert(std::move(title)); }
    void remove_window(const std::string& title);

    // Activation of a missing window fails (and is not recorded); keys go to
    // the active window, failing when none was activated.
    bool Activate(const std::string& title) override;
    bool SendKeys(const std::string& keys, bool wait) override;

    const std::vector<IdeEvent>& events() const { return events_; }
    const std::string& active() const { return active_; }

private:
    std::set<std::string> windows_;
    std::string active_;
    std::vector<IdeEvent> events_;
};

}  // namespace korvale::platform
