// The window front end on a real (virtual) display: the example project's
// main screen in a window, worked with keys and the mouse as a person works it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "shell/session.h"
#include "shell/startup_harness.h"
#include "support/generated_module_check.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "window/window_services.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using shell::testing::TempFolder;
using testing::Script;

TEST(Window, PersonEditsTheSummaryTableAndGeneratesTheForm) {
    WindowRun w;
    const std::vector<std::string> before = lines_of(w.project / "URIAGE.SMR");
    Script script(w.front);
    std::vector<std::string> dialog_layout, main_layout, seen;
    auto note = [&w, &seen](const std::string& what) { seen.push_back(what + ": " + w.focus_and_text()); };
    // Lets the keys posted so far arrive.
    auto settle = [] { return [n = std::make_shared<int>(0)] { return ++*n > 3; }; };
    auto key = [&w, &script, &settle](int qt_key, const char* text) {
        script.then("key", [&w, qt_key, text] { testing::post_key(w.key_target(), qt_key, QString::fromUtf8(text)); });
        script.when("the key taken", settle(), [] {});
    };

    choose_first_form(w, script, dialog_layout);
    script.when("the main screen with the summary table", [&w] { return main_screen_ready(w); }, [&] {
        testing::screenshot(w.window(w.s().main_screen.form()), "main_screen");
        main_layout = layout_differences(w, w.s().main_screen.form());
        note("start");
    });
    key(Qt::Key_Down, "");
    script.then("note", [&] { note("Down"); });
    key(Qt::Key_Up, "");
    key(Qt::Key_Return, "\r");
    script.then("note", [&] { note("Enter"); });
    key(Qt::Key_Return, "\r");
    script.then("note", [&] { note("Enter"); });
    key(Qt::Key_8, "8");
    script.then("note", [&] { note("8"); });
    key(Qt::Key_Return, "\r");
    script.then("note", [&] { note("Enter"); });
    key(Qt::Key_End, "");
    script.then("note", [&] { note("End"); });
    // Enter through the last row's items: past the last one comes the generation's question.
    std::string question;
    script.when("the generation's question", [&w, n = std::make_shared<int>(0)] {
        if (testing::shown_message_box()) return true;
        if (++*n % 4 == 0) testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
        return false;
    }, [&question] {
        question = testing::shown_message_box()->text().toStdString();
        testing::screenshot(testing::shown_message_box(), "message_box");
        testing::answer_box(QStringLiteral("OK"));
    });
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 0) << w.diagnostics.str();
    EXPECT_THAT(dialog_layout, ::testing::IsEmpty());
    EXPECT_THAT(main_layout, ::testing::IsEmpty());
    EXPECT_THAT(seen, ::testing::ElementsAre("start: BD_InOutM(0) [2202]", "Down: BD_InOutM(1) [2202]",
                                             "Enter: BD_TypeNm(0) [数値  ]", "Enter: BD_Length1(0) [   6]",
                                             "8: BD_Length1(0) [   8]", "Enter: BD_Length2(0) [    ]",
                                             "End: BD_InOutM(9) [2202]"));
    EXPECT_EQ(question, "生成処理を開始します。");

    // The summary file: the one length typed, and the extended part's telegram
    // rows, which the example leaves at 0 though it has an extended item, now
    // those of the part (5); every other line as it was.
    std::vector<std::string> expected = before;
    for (std::string& line : expected) {
        if (line == "Obj = HD_DenNo 2202 numb 6 - A R N 0 - - N 1") line = "Obj = HD_DenNo 2202 numb 8 - A R N 0 - - N 1";
        if (line == "MaxDetails = 10 3 5 2 1 1 1 0 0 0") line = "MaxDetails = 10 3 5 2 1 1 1 5 0 0";
    }
    ASSERT_NE(expected, before);
    const std::vector<std::string> saved = lines_of(w.project / "URIAGE.SMR");
    std::vector<std::string> differences;
    for (std::size_t i = 0; i < std::max(saved.size(), expected.size()); ++i) {
        const std::string got = i < saved.size() ? saved[i] : "(none)";
        const std::string want = i < expected.size() ? expected[i] : "(none)";
        if (got != want) differences.push_back("line " + std::to_string(i + 1) + ": " + got + " / expected " + want);
    }
    EXPECT_THAT(differences, ::testing::IsEmpty());
}

TEST(Window, InputMethodTextAndClosingTheWindowWithItsQuestion) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, boxes, windows, seen;
    auto note = [&w, &seen](const std::string& what) { seen.push_back(what + ": " + w.focus_and_text()); };
    auto settle = [] { return [n = std::make_shared<int>(0)] { return ++*n > 3; }; };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        note("start");
        // The input method commits a word: no key presses, one change.
        auto* commit = new QInputMethodEvent();
        commit->setCommitString(QStringLiteral("売上"));
        QApplication::postEvent(w.key_target(), commit);
    });
    script.when("the word taken", settle(), [&] {
        note("commit");
        QApplication::postEvent(w.window(w.s().main_screen.form()), new QCloseEvent());
    });
    // The question of the end: Cancel keeps the run, OK ends it.
    auto answer = [&](const char* button) {
        script.when("the question", [] { return testing::shown_message_box() != nullptr; }, [&boxes, button] {
            QMessageBox* box = testing::shown_message_box();
            QStringList buttons;
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            boxes.push_back(box->text().toStdString() + " [" + buttons.join(QLatin1Char('|')).toStdString() + "]");
            testing::answer_box(QString::fromUtf8(button));
        });
    };
    answer("キャンセル");
    script.when("the window again", settle(), [&] {
        note(w.s().main_screen.form().Visible() ? "still open" : "closed");
        QApplication::postEvent(w.window(w.s().main_screen.form()), new QCloseEvent());
    });
    answer("OK");
    script.when("the log", [] { return QApplication::activeModalWidget() && !testing::shown_message_box(); }, [&] {
        QWidget* log = QApplication::activeModalWidget();
        windows.push_back(std::filesystem::path(log->windowTitle().toStdString()).filename().string());
        log->close();
    });
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "start: BD_InOutM(0) [2202]");
    // The committed text reached the cell (what the cell's rules make of it is theirs).
    EXPECT_THAT(seen[1], ::testing::StartsWith("commit: BD_InOutM(0) ["));
    EXPECT_NE(seen[1], "commit: BD_InOutM(0) [2202]");
    EXPECT_EQ(seen[2].substr(0, seen[2].find(':')), "still open");
    const std::string question = "強制終了します｡こうすると、総括表にインプットしたデータが有効になりません。 [OK|キャンセル]";
    EXPECT_THAT(boxes, ::testing::ElementsAre(question, question));
    EXPECT_THAT(windows, ::testing::ElementsAre("KORVALE.LOG"));
    const std::vector<std::string> log = lines_of(w.home / "KORVALE.LOG");
    ASSERT_FALSE(log.empty());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "● " + (w.project / "SAMPLE.VBP").string() + " に関する処理が中断されました。");
}

TEST(Window, WithoutAProjectTheOpenDialogAsksForOne) {
    WindowRun w(false);
    Script script(w.front);
    std::string title, filters;
    script.when("the open dialog", [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        title = dialog->windowTitle().toStdString();
        filters = dialog->nameFilters().join(QStringLiteral(";;")).toStdString();
        testing::screenshot(dialog, "open_dialog");
        dialog->selectFile(QString::fromStdString((w.project / "SAMPLE.VBP").string()));
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    // The project opens: its form selection; Esc there ends the run.
    script.when("the form selection dialog", [&w] { return w.s().form_select.form().Visible(); },
                [&w] { testing::post_key(w.key_target(), Qt::Key_Escape); });
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(title.empty());
    EXPECT_THAT(filters, ::testing::HasSubstr("*.VBP *.vbp"));
    EXPECT_EQ(w.s().a.project.G_ProjPath, (w.project / "SAMPLE.VBP").string());
}

// The open dialog's file list, in the desktop's language and in English: the
// size, type and date of each entry and the columns' headings are shown whole
// (Qt's own widths are made for short Latin samples).
TEST(Window, TheOpenDialogShowsEveryColumnWhole) {
    for (const QLocale::Language language : {QLocale::Japanese, QLocale::English}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        std::vector<std::string> cut;
        int rows = 0;
        {
            WindowRun w(false);
            Script script(w.front);
            auto* dialog = static_cast<QFileDialog*>(nullptr);
            auto* files = static_cast<QTreeView*>(nullptr);
            script.when("the open dialog", [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, [&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                dialog->setNameFilter(QStringLiteral("* (*)"));
                dialog->setDirectory(QString::fromStdString(w.project.str()));
            });
            // The list is read in the background: its rows, then a few looks for the columns to follow.
            script.when("the project's files listed", [&, looks = std::make_shared<int>(0)] {
                return files && files->model()->rowCount(files->rootIndex()) >= 4 && ++*looks > 5;
            }, [&] {
                QAbstractItemModel* model = files->model();
                QHeaderView* header = files->header();
                const QFontMetrics metrics(files->font());
                const int margins = 2 * (files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1);
                rows = model->rowCount(files->rootIndex());
                for (int column = 0; column < header->count(); ++column) {
                    const QString heading = model->headerData(column, Qt::Horizontal).toString();
                    if (QFontMetrics(header->font()).horizontalAdvance(heading) + margins > header->sectionSize(column)) {
                        cut.push_back("heading " + heading.toStdString());
                    }
                    for (int row = 0; row < rows; ++row) {
                        const QModelIndex at = model->index(row, column, files->rootIndex());
                        const QString text = model->data(at).toString();
                        const int room = files->visualRect(at).width() - (column == 0 ? files->iconSize().width() + 4 : 0);
                        if (metrics.horizontalAdvance(text) + margins > room) cut.push_back(text.toStdString());
                    }
                }
                testing::screenshot(dialog, "open_dialog_columns_" + QLocale::languageToString(language).toStdString());
                dialog->reject();
            });
            w.run();
            EXPECT_EQ(script.failure(), "");
            EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        }
        QLocale::setDefault(before);
        EXPECT_GE(rows, 4);
        EXPECT_THAT(cut, ::testing::IsEmpty());
    }
}

// F12 at the window saves the summary table, as the developer and not only
// as root: the item-table module an earlier generation left read-only is
// replaced all the same and stays read-only; no work file stays.
TEST(Window, F12ReplacesTheReadOnlyItemTableOfAnEarlierGeneration) {
    WindowRun w;
    namespace fs = std::filesystem;
    const fs::path psi = w.project / "URIAGE.PSI";
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::ofstream(psi, std::ios::binary) << "Attribute VB_Name = \"URIAGE0002\"\r\n";
    fs::permissions(psi, write, fs::perm_options::remove);
    const std::vector<std::string> smr_before = lines_of(w.project / "URIAGE.SMR");
    Script script(w.front);
    std::vector<std::string> layout;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [] {});
    BoxAnswers answers;
    generate(w, script, answers);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 0) << w.diagnostics.str() << ::testing::PrintToString(answers.texts);
    EXPECT_EQ(fs::status(psi).permissions() & write, fs::perms::none);
    // The item table holds a line for each item of the summary table.
    const std::vector<std::string> items = lines_of(psi);
    EXPECT_THAT(items, ::testing::Contains("Sub QN_PSIR_URIAGE() 'Generated."));
    EXPECT_THAT(items, ::testing::Contains("   QN_PSI$(0) = \"HD_DenNo 2202 numb 6 - A R N 0 - - 1 -\""));
    EXPECT_THAT(items, ::testing::Contains("   QN_PSI$(10) = \"TL_Gokei 2202 numb 11 - A R N 0 \\\\##,###,##0 - 1 -\""));
    // The summary file saved: the extended part's telegram rows, which the
    // example leaves at 0, those of the part (5); every other line as it was.
    std::vector<std::string> expected = smr_before;
    for (std::string& line : expected)
        if (line == "MaxDetails = 10 3 5 2 1 1 1 0 0 0") line = "MaxDetails = 10 3 5 2 1 1 1 5 0 0";
    ASSERT_NE(expected, smr_before);
    EXPECT_THAT(line_differences(lines_of(w.project / "URIAGE.SMR"), expected), ::testing::IsEmpty());
    for (const auto& entry : fs::directory_iterator(w.project.path))
        EXPECT_EQ(entry.path().string().find("korvale-work"), std::string::npos) << entry.path();
    const std::vector<std::string> problems =
        test_support::CheckGeneratedModules({test_support::ReadModule(psi)}, {"URIAGE"});
    EXPECT_THAT(problems, ::testing::IsEmpty());
}

// What a step of a test's script throws cannot pass through Qt's event loops
// (the test program would crash with nothing said of the case): it fails the
// script, naming the step, and the steps after it are not taken.  A step that
// ends the program ends the run with its status.
TEST(WindowScript, AStepThatThrowsEndsTheRunAndIsNamed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> throws;
        bool in_the_wait;  // thrown by what the step waits on, else by what it does
        int status;
        std::string failure;
    };
    const fs::filesystem_error no_folder("cannot make the folder", fs::path("/nowhere/screenshots"),
                                         std::make_error_code(std::errc::permission_denied));
    const std::vector<Case> cases = {
        {"act", [&no_folder] { throw no_folder; }, false, -1, std::string("the step \"picture\" threw: ") + no_folder.what()},
        {"wait", [] { throw std::runtime_error("no such window"); }, true, -1,
         "the step \"picture\" threw: no such window"},
        {"not std", [] { throw 7; }, false, -1, "the step \"picture\" threw an exception that is not a std::exception"},
        {"program end", [] { throw vb::ProgramEnd(3); }, false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRun w;
        Script script(w.front);
        bool later = false;
        script.when("the form selection", [&w] { return w.s().desktop.ActiveForm() != nullptr; }, [] {});
        if (c.in_the_wait)
            script.when("picture", [&c]() -> bool { c.throws(); return true; }, [] {});
        else
            script.then("picture", c.throws);
        script.then("later", [&later] { later = true; });
        const int status = w.run();

        EXPECT_EQ(status, c.status);
        EXPECT_EQ(script.failure(), c.failure);
        EXPECT_FALSE(later);
        EXPECT_TRUE(script.done());
    }
}

}  // namespace
}  // namespace korvale::window
