#include "window/front_end.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <cstdio>

#include "window/form_view.h"
#include "window/window_services.h"

namespace korvale::window {

namespace {

// How often the platform's queue and timers are looked at (their resolution).
constexpr int kPumpIntervalMs = 10;
// A timer of the program due within this is waited for by the keys typed
// ahead: a form's start-up timer finishes its showing, the help window's
// gives the keyboard back to the main screen (30 ms after Shift+F1).
constexpr long long kTimerAheadMs = 50;

// Qt's messages, less those of the sound system's server when the machine
// has none: the sound service says that once, in the program's words.
void qt_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("PulseAudioService:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The words of Qt's file dialogs that its Japanese translation lacks: the
// type column's names for a folder, a drive and what it cannot tell (files
// are named by the desktop's own Japanese type names).  Asked only when
// Qt's translation has no text of its own.
class JapaneseFileTypes : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        (void)disambiguation;
        (void)n;
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        if (qstrcmp(source, "Folder") == 0) return QStringLiteral("フォルダー");
        if (qstrcmp(source, "Drive") == 0) return QStringLiteral("ドライブ");
        if (qstrcmp(source, "Unknown") == 0) return QStringLiteral("不明");
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

FrontEnd::FrontEnd(int argc, char** argv) : argc_(argc) {
    qInstallMessageHandler(qt_messages);
    app_ = std::make_unique<QApplication>(argc_, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (the open dialog, the log viewer) in the desktop's
    // language.  The translator installed last is asked first: the words
    // Qt's translation lacks come after it.
    if (QLocale().language() == QLocale::Japanese) {
        QCoreApplication::installTranslator(new JapaneseFileTypes(app_.get()));
    }
    auto* translator = new QTranslator(app_.get());
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    // The desktop's Japanese font; a font a form names is looked for first (form_view.cpp).
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QApplication::setFont(font);
    pump_timer_ = std::make_unique<QTimer>();
    pump_timer_->setInterval(kPumpIntervalMs);
    QObject::connect(pump_timer_.get(), &QTimer::timeout, [this] { pump(); });
}

FrontEnd::~FrontEnd() {
    // The session is gone by now (the front end outlives it): nothing of it is touched.
    pump_timer_.reset();
    view_.reset();
    app_.reset();
}

platform::Services FrontEnd::make_services(const std::string& program_folder, std::ostream& diagnostics) {
    return make_window_services(program_folder, diagnostics, [this] { return pending_ != nullptr; });
}

void FrontEnd::attach(shell::Session& session) {
    session_ = &session;
    ViewHost host;
    host.guarded = [this](const std::function<void()>& f) { guarded(f); };
    host.form_hidden = [this](platform::Form& form) { form_hidden(form); };
    host.keys_wait = [this] { return keys_wait(); };
    host.timer_due = [this] {
        const platform::EventPump& p = session_->desktop.pump();
        const long long due = p.next_due();
        return due >= 0 && due - p.now() <= kTimerAheadMs;
    };
    view_ = std::make_unique<FormView>(session.desktop, std::move(host));
    session.desktop.modal_driver = [this](platform::Form& form) { modal(form); };
}

void FrontEnd::guarded(const std::function<void()>& f) {
    if (pending_) return;  // the run is ending: nothing more is taken in
    ++depth_;
    try {
        f();
    } catch (...) {
        if (!pending_) pending_ = std::current_exception();
        QCoreApplication::exit(1);  // every running loop returns
        for (ModalLoop& m : modal_loops_) m.loop->exit(1);
    }
    --depth_;
}

bool FrontEnd::keys_wait() const {
    // A key acts where the program takes keys: in the event loop of the run,
    // or of the innermost modal form while that form is shown; not inside a
    // step that has not ended (the one that showed a modal form goes on once
    // the form is closed, before any key typed meanwhile).
    const int taking = modal_loops_.empty() ? 0 : modal_loops_.back().depth;
    return closing_ || depth_ > taking;
}

void FrontEnd::rethrow() {
    std::exception_ptr e = pending_;
    std::rethrow_exception(e);
}

void FrontEnd::pump() {
    if (!session_) return;
    platform::EventPump& p = session_->desktop.pump();
    // A handler's DoEvents is letting the screen draw: the pump is the handler's then.
    if (view_ && view_->updating_screen()) return;
    const long long due = p.next_due();
    if (p.queued() > 0 || (due >= 0 && due <= p.now())) guarded([&p] { p.DoEvents(); });
    if (view_) view_->deliver_waiting_keys();
}

void FrontEnd::run() {
    pump_timer_->start();
    if (!pending_) QApplication::exec();
    pump_timer_->stop();
    if (pending_) rethrow();
}

void FrontEnd::modal(platform::Form& form) {
    if (pending_) rethrow();
    // The view showed the form as modal when it became visible: the window is
    // not hidden and shown again here, which a window manager may never map.
    view_->window_of(form);
    view_->form_changed(form, platform::ViewChange::Focus);
    QEventLoop loop;
    modal_loops_.push_back({&form, &loop, depth_});
    while (form.Visible() && !pending_) loop.exec();
    modal_loops_.pop_back();
    closing_ = false;
    if (pending_) rethrow();
}

void FrontEnd::form_hidden(platform::Form& form) {
    for (ModalLoop& m : modal_loops_) {
        if (m.form != &form) continue;
        // Keys typed after the one that closed it wait for the step that showed it.
        closing_ = true;
        m.loop->exit(0);
    }
}

}  // namespace korvale::window
