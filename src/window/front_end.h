// The window front end of the korvale program: the Qt application, the view
// of the platform's forms, and the event loop that works them on the
// machine's clock.  The session runs it through shell::EventLoop.
//
// Calls from Qt into the platform go through guarded(): the end of a run (and
// any other exception) cannot pass through Qt's event loops, so it ends every
// loop that is running and is thrown again where the run started (from run(),
// or from the modal form's loop that was running it).
#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/services.h"
#include "shell/session.h"

class QApplication;
class QEventLoop;
class QTimer;

namespace korvale::window {

class FormView;

class FrontEnd : public shell::EventLoop {
public:
    // Creates the Qt application (one per process).
    FrontEnd(int argc, char** argv);
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    ~FrontEnd() override;

    // The services of a run at this window (window_services.h).
    platform::Services make_services(const std::string& program_folder, std::ostream& diagnostics);
    // Puts the session's forms in windows and works its modal forms.  The
    // front end must outlive the session (it shows the session's last boxes).
    void attach(shell::Session& session);

    // shell::EventLoop: runs until the run ends (rethrown here).
    void run() override;

    FormView& view() { return *view_; }
    // Runs f as a person's input does: an exception ends the loops (see above).
    void guarded(const std::function<void()>& f);

private:
    void modal(platform::Form& form);
    void form_hidden(platform::Form& form);
    // Keys typed now wait (ViewHost::keys_wait).
    bool keys_wait() const;
    void pump();
    [[noreturn]] void rethrow();

    int argc_;
    std::unique_ptr<QApplication> app_;
    shell::Session* session_ = nullptr;
    std::unique_ptr<FormView> view_;
    std::unique_ptr<QTimer> pump_timer_;
    std::exception_ptr pending_;
    // The modal forms' loops, each with the depth of the calls into the
    // platform that showed its form; innermost last.
    struct ModalLoop {
        const platform::Form* form;
        QEventLoop* loop;
        int depth;
    };
    std::vector<ModalLoop> modal_loops_;
    int depth_ = 0;             // calls into the platform under way (guarded)
    bool closing_ = false;      // a modal form is hidden and its loop not yet left
};

}  // namespace korvale::window
