// What the input method does at the window, for the window tests: its
// events as they come, and whether it composes on the test's display at all.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "x_display.h"

namespace korvale::window::testing {

// The input method's events, as "cell [composing|committed]" ("cell [|]"
// ends a composition), the cell being the one with the cursor when the event
// came.  (The cell's editor is handed each again to show it: notes come twice.)
struct Compositions : QObject {
    explicit Compositions(std::function<std::string()> where) : where(std::move(where)) { qApp->installEventFilter(this); }
    ~Compositions() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::InputMethod) return false;
        auto* im = static_cast<QInputMethodEvent*>(event);
        seen.push_back(where() + " [" + im->preeditString().toStdString() + "|" + im->commitString().toStdString() + "]");
        composing = !im->preeditString().isEmpty();
        return false;
    }
    // Whether note came after the first `since` notes.
    bool saw(const std::string& note, std::size_t since = 0) const {
        return std::find(seen.begin() + static_cast<std::ptrdiff_t>(std::min(since, seen.size())), seen.end(), note) != seen.end();
    }
    std::function<std::string()> where;
    std::vector<std::string> seen;
    bool composing = false;  // the last event showed a composition
};

// Whether the input method composes at all on this display: "ka" typed into
// a line edit of Qt's own shows か as a composition (then dropped).
inline bool ibus_composes(XConnection& x) {
    QLineEdit probe;
    Compositions notes([] { return std::string("probe"); });
    probe.setWindowTitle(QStringLiteral("probe"));
    // Modal, as the program's own dialogs are: the keys typed meanwhile are
    // the program's to hand on, and the window a modal window shows has them.
    probe.setWindowModality(Qt::ApplicationModal);
    probe.show();
    probe.activateWindow();
    // Waits for events (a tick every 20 ms at the latest) rather than asking
    // for them in a loop: the input method starts up meanwhile, and the
    // tests beside this one want the processor too.
    auto wait = [](const std::function<bool()>& ready) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        QTimer tick;
        tick.start(20);
        while (!ready() && std::chrono::steady_clock::now() < until) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return ready();
    };
    if (!wait([&probe] { return probe.isActiveWindow() && probe.hasFocus(); })) return false;
    const auto window = static_cast<uint32_t>(probe.winId());
    for (uint32_t key : {uint32_t{'k'}, uint32_t{'a'}}) {
        x.send_key(window, key, true);
        x.send_key(window, key, false);
    }
    const bool composed = wait([&notes] { return notes.saw("probe [か|]"); });
    // The input method drops it (nothing is committed when the probe goes).
    QGuiApplication::inputMethod()->reset();
    return composed;
}

}  // namespace korvale::window::testing
