// A whole run of korvale at a window, for the window tests: the example
// project copied to a folder of its own, a session on it at the front end,
// and what the tests look at on its screens.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QListWidget>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/session.h"
#include "shell/startup_harness.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "window_harness.h"
#include "x_display.h"

namespace korvale::window {

using shell::testing::TempFolder;
using testing::Script;

inline testing::VirtualDisplay& display() {
    static testing::VirtualDisplay d;
    return d;
}

// The test's display with a window manager (openbox) on it, where the
// machine has one: the windows are mapped, framed and focused as on a desktop.
// One for the whole test program, running before the first run shows a window.
inline testing::WindowManager& the_window_manager() {
    display();
    static testing::WindowManager manager;
    return manager;
}
inline bool window_manager() { return the_window_manager().running(); }

// korvale /tool SAMPLE.VBP on a copy of the example project, at a window.
struct WindowRun {
    // tool: "korvale /tool SAMPLE.VBP"; else "korvale", which asks for the project.
    explicit WindowRun(bool tool = true) {
        std::filesystem::copy(KORVALE_EXAMPLES_DIR, project.path, std::filesystem::copy_options::recursive);
        shell::ProgramFolder folder{home.str(), home.str()};
        std::vector<std::string> args;
        if (tool) args = {"/tool", (project / "SAMPLE.VBP").string()};
        session = shell::Session::for_window(std::move(args), folder, diagnostics,
                                             front.make_services(home.str(), diagnostics));
        front.attach(*session);
    }
    // Runs to the end of the run; its exit status, -1 when its script failed
    // (the test then finds why in the script's failure(), where a table's case
    // is named).
    int run() {
        try {
            return session->run(front);
        } catch (const vb::ProgramEnd& end) {
            return end.status();
        } catch (const testing::ScriptFailure&) {
            return -1;
        }
    }
    shell::Session& s() { return *session; }
    QWidget* window(platform::Form& form) { return front.view().window_of(form); }
    QWidget* widget(const platform::Control& c) { return front.view().widget_of(c); }
    // Where keys go: the window of the form that is active.
    QWidget* key_target() {
        platform::Form* form = s().desktop.ActiveForm();
        return form ? window(*form) : nullptr;
    }
    std::string focus_name() {
        platform::Control* c = s().desktop.ActiveControl();
        return c ? c->display_name() : "";
    }
    // The control with the focus and, for a text box, its text: "BD_InOutM(0) [2202]".
    std::string focus_and_text() {
        platform::Control* c = s().desktop.ActiveControl();
        return focus_name() + " [" + (c && c->Kind() == platform::ControlKind::TextBox ? c->Text() : "") + "]";
    }

    static inline int argc = 1;
    static inline char arg0[] = "window_tests";
    static inline char* argv[] = {arg0, nullptr};

    bool managed = window_manager();  // the display, before the front end connects to it
    TempFolder project;
    TempFolder home;
    std::ostringstream diagnostics;
    FrontEnd front{argc, argv};
    std::unique_ptr<shell::Session> session;
};

// Each shown control's widget sits where the form's layout puts it: twips
// over Screen.TwipsPerPixel, inside its container; the window's client area is
// the form's size.  Returns one line per difference.
inline std::vector<std::string> layout_differences(WindowRun& w, platform::Form& form) {
    std::vector<std::string> out;
    FormView& view = w.front.view();
    QWidget* window = view.window_of(form);
    QWidget* client = window->findChild<QWidget*>(QStringLiteral("client"), Qt::FindDirectChildrenOnly);
    if (!client || client->size() != QSize(view.to_pixels(form.Width()), view.to_pixels(form.Height()))) {
        out.push_back(form.Name() + ": client area is not the form's size");
    }
    for (platform::Control* c : form.controls()) {
        QWidget* widget = view.widget_of(*c);
        if (!widget || !c->Visible()) continue;
        const QRect expected(view.to_pixels(c->Left()), view.to_pixels(c->Top()), std::max(1, view.to_pixels(c->Width())),
                             std::max(1, view.to_pixels(c->Height())));
        if (widget->geometry() != expected) {
            std::ostringstream line;
            line << c->display_name() << " at " << widget->geometry().x() << "," << widget->geometry().y() << " "
                 << widget->geometry().width() << "x" << widget->geometry().height() << ", the form says "
                 << expected.x() << "," << expected.y() << " " << expected.width() << "x" << expected.height();
            out.push_back(line.str());
        }
        QWidget* parent = c->Container() ? view.widget_of(*c->Container()) : client;
        if (widget->parentWidget() != parent) out.push_back(c->display_name() + " is not inside its container");
        if (!widget->isVisible()) out.push_back(c->display_name() + " is not shown");
    }
    return out;
}

// The lines of a Shift-JIS file.
inline std::vector<std::string> lines_of(const std::filesystem::path& file) { return vb::read_text_file(file).lines; }

// Answers the form selection with the first form (URIAGE) by mouse.
inline void choose_first_form(WindowRun& w, Script& script, std::vector<std::string>& layout) {
    shell::FormSelectDialog& dialog = w.s().form_select;
    script.when("the form selection dialog", [&dialog] { return dialog.form().Visible(); }, [&w, &dialog, &layout] {
        testing::screenshot(w.window(dialog.form()), "form_select_dialog");
        layout = layout_differences(w, dialog.form());
        auto* list = qobject_cast<QListWidget*>(w.widget(dialog.list()));
        // The first form is chosen at the start, and shown so.
        if (!list->item(0)->isSelected() || list->item(1)->isSelected()) layout.push_back("FormList marks not shown");
        testing::post_click(list->viewport(), list->visualItemRect(list->item(0)).center());
    });
    script.then("OK", [&w, &dialog] { testing::post_click(w.widget(dialog.ok_button())); });
}

inline bool main_screen_ready(WindowRun& w) {
    return !w.s().form_select.form().Visible() && w.s().main_screen.form().Visible() && w.s().qnvb.PP.Operable &&
           w.s().desktop.ActiveControl() != nullptr;
}

// The captions on a form that their boxes cut: a label's text wider than
// its box (each line of a label one line high), or, wrapped, taller than it.
inline std::vector<std::string> cut_captions(WindowRun& w, platform::Form& form) {
    std::vector<std::string> out;
    for (platform::Control* c : form.controls()) {
        if (c->Kind() != platform::ControlKind::Label || !c->Visible()) continue;
        auto* label = qobject_cast<QLabel*>(w.widget(*c));
        if (!label || label->text().isEmpty()) continue;
        const QRectF box = label->contentsRect();
        const QFontMetricsF m(label->font());
        bool cut = false;
        if (label->wordWrap()) {
            const QRectF needed = m.boundingRect(box, Qt::TextWordWrap, label->text());
            cut = needed.height() > box.height() || needed.width() > box.width();
        } else {
            for (const QString& line : label->text().split(QLatin1Char('\n'))) cut = cut || m.horizontalAdvance(line) > box.width();
            cut = cut || m.height() > box.height() + 1;
        }
        if (cut) out.push_back(form.Name() + "." + c->display_name() + ": " + label->text().toStdString());
    }
    return out;
}

// The cells that the window shows yellow (their widgets' colour), beside the
// one with the focus: "only BD_Length1(7)" when that cell alone is yellow and
// has the focus, else "yellow: ... / focus ...".
inline std::string yellow_cells(WindowRun& w) {
    std::string yellow;
    for (platform::Control* c : w.s().main_screen.form().controls()) {
        auto* edit = qobject_cast<QLineEdit*>(w.widget(*c));
        if (!edit || !edit->isVisible()) continue;
        if (edit->palette().color(QPalette::Base) == QColor(255, 255, 0)) yellow += " " + c->display_name();
    }
    const std::string focus = w.focus_name();
    if (yellow == " " + focus) return "only " + focus;
    return "yellow:" + (yellow.empty() ? std::string(" none") : yellow) + " / focus " + focus;
}

// Lets what was posted arrive: ready after a few looks.
inline std::function<bool()> settled() {
    return [n = std::make_shared<int>(0)] { return ++*n > 3; };
}

// Ends the run as a person does: the close box, OK to the question, the log closed.
inline void close_the_run(WindowRun& w, Script& script) {
    script.then("the close box", [&w] { QApplication::postEvent(w.window(w.s().main_screen.form()), new QCloseEvent()); });
    script.when("the question", [] { return testing::shown_message_box() != nullptr; },
                [] { testing::answer_box(QStringLiteral("OK")); });
    script.when("the log", [] { return QApplication::activeModalWidget() && !testing::shown_message_box(); },
                [] { QApplication::activeModalWidget()->close(); });
}

// Answers every message box with OK, keeping their texts, from the moment it is started.
struct BoxAnswers {
    BoxAnswers() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!answering) return;
            if (QMessageBox* box = testing::shown_message_box()) {
                texts.push_back(box->text().toStdString());
                testing::answer_box(QStringLiteral("OK"));
            }
        });
        timer.start(20);
    }
    QTimer timer;
    bool answering = false;
    std::vector<std::string> texts;
};

// Generates the form with F12, every box answered with OK, to the run's end.
inline void generate(WindowRun& w, Script& script, BoxAnswers& answers) {
    script.then("F12", [&w, &answers] {
        answers.answering = true;
        testing::post_key(w.key_target(), Qt::Key_F12);
    });
}

// The differences of two files' lines, one line each.
inline std::vector<std::string> line_differences(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string e = i < want.size() ? want[i] : "(none)";
        if (g != e) out.push_back("line " + std::to_string(i + 1) + ": " + g + " / expected " + e);
    }
    return out;
}

}  // namespace korvale::window
