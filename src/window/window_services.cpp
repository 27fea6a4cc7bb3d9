#include "window/window_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QAudioDevice>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QMediaDevices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <ostream>

#include "shell/session.h"
#include "vb/cp932.h"
#include "vb/strings.h"
#include "vb/text_file.h"

namespace korvale::window {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The file dialog's least size in pixels: room for a name beside the size,
// type and date of a file.
constexpr int kFileDialogWidth = 760;
constexpr int kFileDialogHeight = 440;

// A message box whose button is pressed by its letter at once, as the
// desktop's is: Qt shows the press for a tenth of a second first, and the
// keys typed after the letter went to the box that was closing.
class LetterBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && e->key() != 0) {
            for (QAbstractButton* b : buttons()) {
                const QKeySequence letter = b->shortcut();
                if (!letter.isEmpty() && letter[0].key() == e->key()) {
                    b->click();
                    return;
                }
            }
        }
        QMessageBox::keyPressEvent(e);
    }
    // The answer given, the window the box is over asks for the keyboard
    // before the box goes, so that the window manager hands it on sooner.
    void done(int result) override {
        if (QWidget* owner = parentWidget(); owner && owner->window()->isVisible()) owner->window()->activateWindow();
        QMessageBox::done(result);
    }
};

class QtMessageBox : public platform::MessageBox {
public:
    explicit QtMessageBox(std::function<bool()> ending) : ending_(std::move(ending)) {}
    int Show(const std::string& prompt, int style, const std::string& caption) override {
        if (ending_()) return platform::message_box_default_answer(style);
        // Over the modal form when one is up, so that closing the box gives the
        // keyboard back to that form's window whatever the window manager does.
        QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        LetterBox box(owner);
        box.setWindowTitle(q(caption));
        box.setText(q(vb::Replace(prompt, "\r\n", "\n")));
        switch (style & 0x70) {
            case platform::vbCritical: box.setIcon(QMessageBox::Critical); break;
            case platform::vbQuestion: box.setIcon(QMessageBox::Question); break;
            case platform::vbExclamation: box.setIcon(QMessageBox::Warning); break;
            case platform::vbInformation: box.setIcon(QMessageBox::Information); break;
            default: break;
        }
        const std::vector<int> answers = platform::message_box_buttons(style);
        const int default_answer = platform::message_box_default_answer(style);
        std::map<QAbstractButton*, int> answer_of;
        for (int answer : answers) {
            QPushButton* b = box.addButton(q(message_box_button_text(answer)), QMessageBox::ActionRole);
            answer_of[b] = answer;
            if (answer == default_answer) box.setDefaultButton(b);
            // Escape answers Cancel where the box has it, else the only button.
            if (answer == platform::vbCancel || answers.size() == 1) box.setEscapeButton(b);
        }
        box.exec();
        if (owner && owner->isVisible()) {
            owner->raise();
            owner->activateWindow();
        }
        auto it = answer_of.find(box.clickedButton());
        return it != answer_of.end() ? it->second : default_answer;
    }

private:
    std::function<bool()> ending_;
};

// The file list's size, type and date columns as wide as what they show
// (Qt sizes them for short Latin samples, which cuts the Japanese ones), the
// name taking the rest of a dialog wide enough for all four.
void readable_columns(QFileDialog& dialog) {
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files) return;
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    QSize size = dialog.sizeHint().expandedTo(QSize(kFileDialogWidth, kFileDialogHeight)).expandedTo(dialog.size());
    if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
}

class QtOpenDialog : public platform::OpenDialog {
public:
    using platform::OpenDialog::Show;
    std::optional<std::string> Show(const platform::OpenDialogRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), q(request.title), q(request.initial_dir));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const std::string filter = file_dialog_filter(request.filter);
        if (!filter.empty()) dialog.setNameFilters(q(filter).split(QStringLiteral(";;")));
        if (!request.default_ext.empty()) dialog.setDefaultSuffix(q(request.default_ext));
        if (!request.file_name.empty()) dialog.selectFile(q(request.file_name));
        // Once shown: the dialog lays out its list (and restores Qt's saved widths) as it appears.
        QTimer::singleShot(0, &dialog, [&dialog] { readable_columns(dialog); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front().toStdString();
    }
};

// The run log in a window of its own, read as the Shift-JIS text it is.
class QtTextViewer : public platform::TextViewer {
public:
    bool Show(const std::string& path) override {
        QString text;
        try {
            const vb::TextFileContent content = vb::read_text_file(path);
            for (const std::string& line : content.lines) text += q(line) + QLatin1Char('\n');
        } catch (const std::exception&) {
            return false;
        }
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(q(path));
        auto* layout = new QVBoxLayout(&dialog);
        auto* view = new QPlainTextEdit(text, &dialog);
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(view);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog.resize(720, 480);
        dialog.exec();
        return true;
    }
};

class QtClipboard : public platform::Clipboard {
public:
    void Clear() override { QGuiApplication::clipboard()->clear(); }
    void SetText(const std::string& text) override { QGuiApplication::clipboard()->setText(q(text)); }
    std::string GetText() override { return QGuiApplication::clipboard()->text().toStdString(); }
    bool GetFormat(int format) override {
        return format == platform::vbCFText && !QGuiApplication::clipboard()->text().isEmpty();
    }
};

// The desktop's sounds: the beep, and a wave file played on the sound
// device; without a device a beep stands for each wave, and the diagnostics
// say so once.
class QtSound : public platform::Sound {
public:
    explicit QtSound(std::ostream& diagnostics) : diagnostics_(diagnostics) {}
    void Beep() override { QApplication::beep(); }
    bool PlayWave(const std::string& path, int flags) override {
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QApplication::beep();
            if (!told_no_device_)
                diagnostics_ << "korvale: サウンドデバイスがないため、" << path << " の代わりにビープ音を鳴らします。\n";
            told_no_device_ = true;
            return false;
        }
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(q(path)));
        effect_->play();
        if ((flags & platform::SND_ASYNC) == 0) {
            // Played to its end before the run goes on (at most a few seconds).
            QEventLoop wait;
            QObject::connect(effect_.get(), &QSoundEffect::playingChanged, &wait, [&wait, this] {
                if (!effect_->isPlaying()) wait.quit();
            });
            QTimer::singleShot(kLongestWaveMs, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    }

private:
    static constexpr int kLongestWaveMs = 5000;
    std::ostream& diagnostics_;
    bool told_no_device_ = false;
    std::unique_ptr<QSoundEffect> effect_;  // the wave playing, kept until the next one
};

}  // namespace

std::string message_box_button_text(int answer) {
    switch (answer) {
        case platform::vbOK: return "OK";
        case platform::vbCancel: return "キャンセル";
        case platform::vbAbort: return "中止(&A)";
        case platform::vbRetry: return "再試行(&R)";
        case platform::vbIgnore: return "無視(&I)";
        case platform::vbYes: return "はい(&Y)";
        case platform::vbNo: return "いいえ(&N)";
        default: return "OK";
    }
}

std::string file_dialog_filter(const std::string& vb_filter) {
    std::vector<std::string> parts = vb::Split(vb_filter, "|");
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        std::string patterns;
        for (const std::string& p : vb::Split(parts[i + 1], ";")) {
            const std::string pattern = vb::Trim(p);
            if (pattern.empty()) continue;
            if (!patterns.empty()) patterns += ' ';
            if (pattern == "*.*") {
                patterns += "*";
                continue;
            }
            const std::string upper = vb::UCase(pattern);
            const std::string lower = vb::LCase(pattern);
            patterns += upper;
            if (lower != upper) patterns += " " + lower;
        }
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

platform::Services make_window_services(const std::string& program_folder, std::ostream& diagnostics,
                                        std::function<bool()> ending) {
    platform::Services services = shell::make_program_services(false, program_folder, diagnostics);
    services.message_box = std::make_unique<QtMessageBox>(std::move(ending));
    services.open_dialog = std::make_unique<QtOpenDialog>();
    services.text_viewer = std::make_unique<QtTextViewer>();
    services.clipboard = std::make_unique<QtClipboard>();
    services.sound = std::make_unique<QtSound>(diagnostics);
    return services;
}

}  // namespace korvale::window
