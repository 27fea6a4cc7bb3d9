// The window under test: an X server of its own (Xvfb, started here and
// stopped at the end), the korvale window front end on it with a whole
// Session, and a script of steps that a person would take, each run when what
// it waits for is on the screen.  Inputs are posted as Qt events, so that
// they travel the way a person's keys and clicks do: through Qt into the
// front end's filter, then into the platform.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "vb/errors.h"
#include "window/form_view.h"
#include "window/front_end.h"

namespace korvale::window::testing {

// Xvfb on a display number it chooses itself; DISPLAY names it while it runs.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The server goes with the test, however the test ends, and keeps its talk to itself.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-dpi", "96", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char ch = 0;
        while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb (Debian's xvfb) did not start");
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What ends a run whose script failed: a wait in vain, or a step that threw
// (Script::failure() says which).  Nothing may be thrown through Qt's event
// loops, so a step's exception is turned into this.
struct ScriptFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Steps taken in order, each when its condition holds, checked every few
// milliseconds from whichever event loop is running (a modal form's too).
class Script {
public:
    explicit Script(FrontEnd& front) : front_(front) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(20);
    }
    void when(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void then(std::string what, std::function<void()> act) {
        when(std::move(what), [] { return true; }, std::move(act));
    }
    // What a timed-out wait adds to its message: the state it waited on.
    void on_timeout(std::function<std::string()> describe) { describe_ = std::move(describe); }
    bool done() const { return steps_.empty(); }
    const std::string& failure() const { return failure_; }
    std::string next_step() const { return steps_.empty() ? "" : steps_.front().what; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void tick() {
        if (steps_.empty() || busy_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            since_ = now;
        }
        Step& step = steps_.front();
        bool ready = false;
        if (!attempt(step.what, [&] { ready = step.ready(); })) return;
        if (!ready) {
            if (now - since_ > std::chrono::seconds(20)) {
                std::string failure = "timed out waiting for: " + step.what;
                if (describe_) failure += " (" + describe_() + ")";
                fail(std::move(failure));
            }
            return;
        }
        Step current = std::move(step);
        steps_.pop_front();
        since_ = now;
        busy_ = true;
        attempt(current.what, current.act);
        busy_ = false;
    }
    // Runs part of a step; what it throws fails the script, naming the step.
    bool attempt(const std::string& what, const std::function<void()>& part) {
        try {
            part();
            return true;
        } catch (const vb::ProgramEnd&) {
            // A step that ends the program ends the run, with its status.
            steps_.clear();
            front_.guarded([e = std::current_exception()] { std::rethrow_exception(e); });
        } catch (const std::exception& e) {
            fail("the step \"" + what + "\" threw: " + e.what());
        } catch (...) {
            fail("the step \"" + what + "\" threw an exception that is not a std::exception");
        }
        return false;
    }
    void fail(std::string failure) {
        failure_ = std::move(failure);
        steps_.clear();
        front_.guarded([this] { throw ScriptFailure(failure_); });
    }

    FrontEnd& front_;
    QTimer timer_;
    std::deque<Step> steps_;
    std::function<std::string()> describe_;
    std::string failure_;
    bool busy_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point since_;
};

// A key as a person presses it, posted to a window.
inline void post_key(QWidget* to, int qt_key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, qt_key, mods, text));
    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, qt_key, mods, text));
}

inline void post_text(QWidget* to, const QString& text) {
    for (QChar ch : text) {
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        post_key(to, key, QString(ch));
    }
}

// The left button going down (or up) at a point of a widget (its middle when none is given).
inline void post_button(QWidget* on, bool down, QPoint at = {-1, -1}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (at.x() < 0) at = on->rect().center();
    const QPointF local(at);
    const QPointF global(on->mapToGlobal(at));
    QApplication::postEvent(on, new QMouseEvent(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
                                                global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, mods));
}

// A left click at a point of a widget (its middle when none is given).
inline void post_click(QWidget* on, QPoint at = {-1, -1}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    post_button(on, true, at, mods);
    post_button(on, false, at, mods);
}

// The message box on the screen, if one is.
inline QMessageBox* shown_message_box() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Presses the button of the box whose caption starts with text.
inline bool answer_box(const QString& text) {
    QMessageBox* box = shown_message_box();
    if (!box) return false;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text().startsWith(text)) {
            b->click();
            return true;
        }
    }
    return false;
}

// Saves a picture of a window into the screenshots folder of the build.
inline std::filesystem::path screenshot(QWidget* window, const std::string& name) {
    const std::filesystem::path folder = KORVALE_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".png");
    window->grab().save(QString::fromStdString(file.string()));
    return file;
}

}  // namespace korvale::window::testing
