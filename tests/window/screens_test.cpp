// The screens at the window as a Japanese developer meets them: several
// forms chosen, the menus and the help window from the keyboard, keys held
// and let go, the input method's composition in the cells, the toolbar's
// pictures, the function-key screen and the two settings dialogs, each with
// what it writes compared with the file it must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QAudioDevice>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMediaDevices>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "platform/sound.h"
#include "window/pictures.h"
#include "window/window_services.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> fixture_lines(const char* name) {
    return lines_of(std::filesystem::path(KORVALE_FIXTURES_DIR) / "window" / name);
}

// A list box's marks as the window shows them: "x." per entry.
std::string shown_marks(QListWidget* list) {
    std::string out;
    for (int i = 0; i < list->count(); ++i) out += list->item(i)->isSelected() ? 'x' : '.';
    return out;
}

std::string chosen_marks(const platform::Control& list) {
    std::string out;
    for (int i = 0; i < list.ListCount(); ++i) out += list.Selected(i) ? 'x' : '.';
    return out;
}

TEST(Screens, SeveralFormsAreChosenWithShiftCtrlAndTheArrowKeys) {
    WindowRun w;
    Script script(w.front);
    shell::FormSelectDialog& dialog = w.s().form_select;
    QListWidget* list = nullptr;
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        seen.push_back(std::string(what) + ": " + chosen_marks(dialog.list()) + " " + shown_marks(list));
    };
    auto row = [&list](int i) { return list->visualItemRect(list->item(i)).center(); };
    script.when("the form selection dialog", [&dialog] { return dialog.form().Visible(); }, [&] {
        list = qobject_cast<QListWidget*>(w.widget(dialog.list()));
        testing::post_click(list->viewport(), row(1));
    });
    script.when("the click", settled(), [&] {
        note("click TOKUI");
        testing::post_click(list->viewport(), row(0), Qt::ControlModifier);
    });
    script.when("the Ctrl+click", settled(), [&] {
        note("ctrl+click URIAGE");
        testing::screenshot(w.window(dialog.form()), "form_select_several");
        testing::post_key(w.key_target(), Qt::Key_Down);
    });
    script.when("Down", settled(), [&] {
        note("down");
        testing::post_key(w.key_target(), Qt::Key_Up, {}, Qt::ShiftModifier);
    });
    script.when("Shift+Up", settled(), [&] {
        note("shift+up");
        testing::post_key(w.key_target(), Qt::Key_Escape);
    });
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(seen, ElementsAre("click TOKUI: .x .x", "ctrl+click URIAGE: xx xx", "down: .x .x", "shift+up: xx xx"));
}

// The completion sound: played on the sound device, or, where there is none
// (as under the tests' X server), a beep each time and a line saying so once
// for the whole run, however many forms are generated.
TEST(Screens, TheCompletionSoundIsPlayedOrABeepSaysSo) {
    WindowRun w(false);
    std::ostringstream diagnostics;
    platform::Services services = make_window_services(w.home.str(), diagnostics, [] { return false; });
    const std::string wave = std::string(KORVALE_SOURCE_DIR) + "/data/TADA.wav";
    ASSERT_TRUE(std::filesystem::exists(wave));
    const bool played = services.sound->PlayWave(wave, platform::SND_ASYNC);
    const bool played_again = services.sound->PlayWave(wave, platform::SND_ASYNC);
    EXPECT_EQ(played_again, played);
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_FALSE(played);
        EXPECT_EQ(diagnostics.str(), "korvale: サウンドデバイスがないため、" + wave + " の代わりにビープ音を鳴らします。\n");
    } else {
        EXPECT_TRUE(played);
        EXPECT_EQ(diagnostics.str(), "");
    }
}

TEST(Screens, MenusHelpKeysAndPicturesOfTheMainScreen) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, cut, menu_texts, seen, keys;
    platform::Form& main = w.s().main_screen.form();
    choose_first_form(w, script, layout);
    std::vector<std::string> unknown_pictures;
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        cut = cut_captions(w, main);
        // Every picture the screen names (the stores of the toolbar's looks too) is drawn.
        for (platform::Control* c : main.controls()) {
            if (!c->Picture().empty() && !known_picture(c->Picture())) unknown_pictures.push_back(c->Picture());
        }
        testing::screenshot(w.window(main), "main_screen_pictures");
        testing::post_key(w.key_target(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    });
    // Alt+E opens the edit menu; its entries show their keys at the right and
    // its separators are lines.
    QMenu* menu = nullptr;
    script.when("the edit menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu->actions()) menu_texts.push_back(a->isSeparator() ? "(line)" + a->text().toStdString() : a->text().toStdString());
        testing::screenshot(menu, "edit_menu");
    });
    // Down to コピー, Enter chooses it: the cell's text goes to the clipboard.
    script.when("コピー", [&] {
        if (menu->activeAction() && menu->activeAction()->text().startsWith(QStringLiteral("コピー"))) return true;
        testing::post_key(menu, Qt::Key_Down);
        return false;
    }, [&] { testing::post_key(menu, Qt::Key_Return); });
    script.when("the menu closed", [] { return QApplication::activePopupWidget() == nullptr; }, [&] {
        seen.push_back("clipboard: " + QGuiApplication::clipboard()->text().toStdString());
        testing::post_key(w.key_target(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    });
    script.when("the menu again", [] { return QApplication::activePopupWidget() != nullptr; },
                [] { testing::post_key(QApplication::activePopupWidget(), Qt::Key_Escape); });
    script.when("Esc closed it", [] { return QApplication::activePopupWidget() == nullptr; }, [&] {
        seen.push_back("after Esc: " + w.focus_and_text());
        // F1: the help of the 入出 column.
        testing::post_key(w.key_target(), Qt::Key_F1);
    });
    platform::Form& help = w.s().help.form();
    script.when("the help window", [&] { return help.Visible() && w.window(help)->isVisible(); }, [&] {
        std::vector<std::string> help_cut = cut_captions(w, help);
        cut.insert(cut.end(), help_cut.begin(), help_cut.end());
        seen.push_back("help lines: " + std::to_string(std::count(w.s().help.label().Caption().begin(),
                                                                  w.s().help.label().Caption().end(), '\n')));
        testing::screenshot(w.window(help), "help_window");
        testing::post_key(w.window(help), Qt::Key_Escape);
    });
    // The help window draws while the run waits: what was posted to the
    // window before the wait runs inside it and finds the window drawn.
    // (Posted, not timed: a timer races the wait's own, and a machine that
    // holds the program up for longer than the wait ends it first.)
    bool drawn_while_waiting = false;
    script.when("the help window closed", [&] { return !help.Visible(); }, [&] {
        w.front.guarded([&] {
            w.s().help.HelpMsgShow("生成しています。", "KORVALE");
            w.s().help.form().Show(platform::vbModeless);
            QMetaObject::invokeMethod(w.window(help), [&] {
                drawn_while_waiting = w.s().help_state.G_HelpWorkId != 0 && w.window(help)->isVisible();
                testing::screenshot(w.window(help), "help_window_waiting");
            }, Qt::QueuedConnection);
            w.s().help.wait(400);
            w.s().help.hide();
        });
    });
    // The toolbar's image shows its pressed picture while the button is held.
    QWidget* image = nullptr;
    script.then("press on the menu-replace image", [&] {
        image = w.widget(main.control("CM_MenuRepl"));
        testing::post_button(image, true);
    });
    script.when("the press", settled(), [&] {
        seen.push_back("held: " + main.control("CM_MenuRepl").Picture());
        const QImage shown = qobject_cast<QLabel*>(image)->pixmap().toImage();
        seen.push_back(std::string("pressed picture shown: ") +
                       (shown == picture("MenuRepl1", image->size()).toImage() ? "yes" : "no"));
        testing::screenshot(w.window(main), "toolbar_pressed");
        main.control("CM_MenuRepl").Click = nullptr;  // the release opens nothing here
        testing::post_button(image, false);
    });
    script.when("the release", settled(), [&] {
        seen.push_back("let go: " + main.control("CM_MenuRepl").Picture());
        testing::post_button(w.widget(main.control("CM_ToBody")), true);
    });
    // A section button held down shows itself down, with its picture pressed.
    script.when("the button held", settled(), [&] {
        auto* button = qobject_cast<QPushButton*>(w.widget(main.control("CM_ToBody")));
        const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
        const QImage pressed = picture("ToBody", button->iconSize() * button->devicePixelRatio(), true).toImage();
        seen.push_back(std::string("section button ") + (button->isDown() ? "down" : "up") +
                       (icon == pressed.convertToFormat(icon.format()) ? ", picture pressed" : ", picture as usual"));
        testing::post_button(button, false);
    });
    script.when("the button let go", settled(), [&] {
        auto* button = qobject_cast<QPushButton*>(w.widget(main.control("CM_ToBody")));
        seen.push_back(std::string("section button ") + (button->isDown() ? "down" : "up"));
    });
    // A key held down: KeyDown and KeyPress again as it repeats, KeyUp once when it is let go.
    std::unique_ptr<platform::Form> probe;
    script.then("a form of the test's own", [&] {
        probe = std::make_unique<platform::Form>(w.s().desktop, "FR_Probe");
        probe->Move(600, 600, 3000, 1200);
        platform::Control& box = probe->add(platform::ControlKind::TextBox, "TX_Probe");
        box.Move(120, 120, 2400, 300);
        box.KeyDown = [&keys](int& k, int s) { keys.push_back("KeyDown " + std::to_string(k) + " " + std::to_string(s)); };
        box.KeyPress = [&keys](int& k) { keys.push_back("KeyPress " + std::to_string(k)); };
        box.KeyUp = [&keys](int& k, int s) { keys.push_back("KeyUp " + std::to_string(k) + " " + std::to_string(s)); };
        w.front.guarded([&] { probe->Show(); });
    });
    script.when("the probe", [&] { return w.s().desktop.ActiveForm() == probe.get(); }, [&] {
        QWidget* to = w.key_target();
        auto key = [to](QEvent::Type type, bool repeat) {
            QApplication::postEvent(to, new QKeyEvent(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), repeat));
        };
        key(QEvent::KeyPress, false);
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
        key(QEvent::KeyRelease, false);
    });
    script.when("the keys", settled(), [&] {
        seen.push_back("probe text: " + probe->control("TX_Probe").Text());
        w.front.guarded([&] { probe->unload(); });
        probe.reset();
    });
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(layout, IsEmpty());
    EXPECT_THAT(cut, IsEmpty());
    EXPECT_THAT(unknown_pictures, IsEmpty());
    EXPECT_THAT(menu_texts, ElementsAre("項目初期化(&I&ｺ)\tCtrl+I", "項目復元(&F&ﾌ)\tCtrl+Z", "明細行初期化(&B&ﾒ)\tCtrl+L",
                                        "明細行削除(&D&ｻ)\tCtrl+M", "明細行挿入(&N&ｿ)\tCtrl+N",
                                        "開始画面復元(&S&ｽ)\tF11", "(line)", "項目名の全体表示(&Z&ｶ)\tF5", "(line)",
                                        "切り取り(&T&ｷ)\tCtrl+X", "コピー(&C&ｺ)\tCtrl+C", "貼り付け(&P&ﾊ)\tCtrl+V"));
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0], "clipboard: 2");  // the selection of the cell in overwrite mode
    EXPECT_EQ(seen[1], "after Esc: BD_InOutM(0) [2202]");
    EXPECT_THAT(seen[2], ::testing::StartsWith("help lines: "));
    EXPECT_GT(std::stoi(seen[2].substr(12)), 7);  // longer than what a cut window showed
    EXPECT_TRUE(drawn_while_waiting);
    EXPECT_EQ(seen[3], "held: MenuRepl1");
    EXPECT_EQ(seen[4], "pressed picture shown: yes");
    EXPECT_EQ(seen[5], "let go: MenuRepl0");
    EXPECT_EQ(seen[6], "section button down, picture pressed");
    EXPECT_EQ(seen[7], "section button up");
    EXPECT_EQ(seen[8], "probe text: aaa");
    EXPECT_THAT(keys, ElementsAre("KeyDown 65 0", "KeyPress 97", "KeyDown 65 0", "KeyPress 97", "KeyDown 65 0",
                                  "KeyPress 97", "KeyUp 65 0"));
}

// The input method composes in the cell (shown there, the control untouched),
// then commits (the control takes the text) or cancels (the cell is as it
// was); each cell sets the input method's mode of its item as it takes the
// focus.
TEST(Screens, CompositionInTheCellsAndTheInputMethodModes) {
    WindowRun w;
    QApplication::setCursorFlashTime(0);  // a caret that does not blink: pictures of the cell compare
    Script script(w.front);
    std::vector<std::string> layout, seen;
    QImage before, during, committed;
    auto editor = [&w] { return qobject_cast<QLineEdit*>(w.widget(*w.s().desktop.ActiveControl())); };
    auto mode = [&w, &editor](const char* where) {
        QLineEdit* e = editor();
        return std::string(where) + ": " + w.focus_name() + " mode " + std::to_string(w.s().desktop.IMEMode()) +
               (e->testAttribute(Qt::WA_InputMethodEnabled) ? " on" : " off") +
               ((e->inputMethodHints() & Qt::ImhPreferLatin) ? " latin" : "");
    };
    auto compose = [&w](const QString& text) {
        QList<QInputMethodEvent::Attribute> attributes;
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, static_cast<int>(text.size()), underline);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(text.size()), 1);
        QApplication::postEvent(w.key_target(), new QInputMethodEvent(text, attributes));
    };
    auto commit = [&w](const QString& text) {
        auto* e = new QInputMethodEvent();
        e->setCommitString(text);
        QApplication::postEvent(w.key_target(), e);
    };
    // Composition, commit, composition again and its cancel, on the cell with the focus.
    auto work_the_cell = [&](const char* cell, const QString& composing, const QString& committing) {
        script.when("before the composition", settled(), [&, cell, composing] {
            seen.push_back(mode(cell));
            before = editor()->grab().toImage();
            compose(composing);
        });
        script.when("the composition", settled(), [&, cell, committing] {
            during = editor()->grab().toImage();
            seen.push_back(std::string(cell) + " composing: control [" + w.s().desktop.ActiveControl()->Text() +
                           "] shown " + (during != before ? "changed" : "unchanged"));
            testing::screenshot(w.window(w.s().main_screen.form()), std::string("composition_") + cell);
            commit(committing);
        });
        script.when("the commit", settled(), [&, cell, composing] {
            committed = editor()->grab().toImage();
            seen.push_back(std::string(cell) + " committed: " + w.focus_and_text() + " editor [" +
                           editor()->text().toStdString() + "]");
            compose(composing);
        });
        script.when("the second composition", settled(), [&] { QApplication::postEvent(w.key_target(), new QInputMethodEvent()); });
        script.when("the cancel", settled(), [&, cell] {
            seen.push_back(std::string(cell) + " cancelled: " + w.focus_and_text() + " shown " +
                           (editor()->grab().toImage() == committed ? "as before" : "changed"));
        });
    };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        seen.push_back(mode("start"));
        testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
    });
    work_the_cell("type", QStringLiteral("もじ"), QStringLiteral("文字"));
    // Ctrl+Z (項目復元) gives the type back, Enter goes on to the length.
    script.then("Ctrl+Z", [&] { testing::post_key(w.key_target(), Qt::Key_Z, {}, Qt::ControlModifier); });
    script.when("the type back", settled(), [&] {
        seen.push_back("restored: " + w.focus_and_text());
        testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
    });
    work_the_cell("length", QStringLiteral("12"), QStringLiteral("12"));
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(seen, ElementsAre("start: BD_InOutM(0) mode 3 off",
                                  "type: BD_TypeNm(0) mode 4 on",
                                  "type composing: control [数値  ] shown changed",
                                  "type committed: BD_TypeNm(0) [文字値] editor [文字値]",
                                  "type cancelled: BD_TypeNm(0) [文字値] shown as before",
                                  "restored: BD_TypeNm(0) [数値  ]",
                                  "length: BD_Length1(0) mode 3 off",
                                  "length composing: control [   6] shown changed",
                                  "length committed: BD_Length1(0) [  12] editor [  12]",
                                  "length cancelled: BD_Length1(0) [  12] shown as before"));
}

// F8 opens the function-key screen; a name picked from its list for F2 and OK
// keep it; the generation writes it into the summary file.
TEST(Screens, TheFunctionKeyScreenByKeyboardAndMouse) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, screen_layout, cut;
    tools::FuncDefScreen& keys = w.s().tool_screens.funcdef_screen;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_F8); });
    script.when("the function-key screen", [&] { return keys.form().Visible() && w.s().desktop.ActiveForm() == &keys.form() &&
                                                        keys.funcnum(0).Text().rfind("F1", 0) == 0; }, [&] {
        screen_layout = layout_differences(w, keys.form());
        cut = cut_captions(w, keys.form());
        testing::screenshot(w.window(keys.form()), "function_key_screen");
        testing::post_click(w.widget(keys.eventnm(1)));
    });
    script.when("F2's name", [&] { return w.s().desktop.ActiveControl() == &keys.eventnm(1); }, [&] {
        auto* list = qobject_cast<QListWidget*>(w.widget(keys.event_list()));
        testing::post_click(list->viewport(), list->visualItemRect(list->item(1)).center());
    });
    script.when("the name taken", [&] { return keys.eventnm(1).Text().find("Cancel") != std::string::npos; }, [&] {
        testing::screenshot(w.window(keys.form()), "function_key_screen_changed");
        testing::post_click(w.widget(keys.ok_button()));
    });
    script.when("the main screen again", [&w, &keys] { return !keys.form().Visible() && main_screen_ready(w); }, [] {});
    BoxAnswers answers;
    generate(w, script, answers);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 0) << w.diagnostics.str();
    EXPECT_THAT(screen_layout, IsEmpty());
    EXPECT_THAT(cut, IsEmpty());
    EXPECT_THAT(answers.texts, IsEmpty());  // a changed form is generated without the question
    // The screen's OK keeps each name blank-filled to 8 characters, so every key has its line.
    EXPECT_THAT(line_differences(lines_of(w.project / "URIAGE.SMR"), fixture_lines("URIAGE_F2.SMR")), IsEmpty());
}

// The toolbar's settings image opens the screen settings (its pressed picture
// while held); a box ticked there, F11 to the detail dialog and a box ticked
// there, the two OKs, and the generation writes both into the summary file.
TEST(Screens, TheTwoSettingsDialogsByKeyboardAndMouse) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, f_layout, d_layout, cut, seen;
    tools::OptionFDialog& settings = w.s().tool_screens.option_f;
    tools::OptionDDialog& detail = settings.detail_dialog();
    platform::Form& main = w.s().main_screen.form();
    // The customer's id, with which the detail dialog opens.
    {
        const std::filesystem::path smr = w.project / "URIAGE.SMR";
        std::ifstream in(smr, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string from = "SpecID = \"KORVALE\"";
        ASSERT_NE(bytes.find(from), std::string::npos);
        bytes.replace(bytes.find(from), from.size(), "SpecID = \"VARNOK\"");
        std::ofstream(smr, std::ios::binary) << bytes;
    }
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_button(w.widget(main.control("CM_OptForm")), true); });
    script.when("the press", settled(), [&] {
        seen.push_back("held: " + main.control("CM_OptForm").Picture());
        testing::post_button(w.widget(main.control("CM_OptForm")), false);
    });
    script.when("the settings dialog", [&] { return settings.form().Visible() && w.s().desktop.ActiveForm() == &settings.form(); }, [&] {
        seen.push_back("let go: " + main.control("CM_OptForm").Picture());
        f_layout = layout_differences(w, settings.form());
        cut = cut_captions(w, settings.form());
        testing::screenshot(w.window(settings.form()), "settings_dialog");
        testing::post_click(w.widget(settings.setting_box("RRelCheck")));
    });
    script.when("the box ticked", [&] { return settings.setting_box("RRelCheck").Value() == platform::vbChecked; },
                [&] { testing::post_key(w.key_target(), Qt::Key_F11); });
    script.when("the detail dialog", [&] { return detail.form().Visible() && w.s().desktop.ActiveForm() == &detail.form(); }, [&] {
        d_layout = layout_differences(w, detail.form());
        std::vector<std::string> more = cut_captions(w, detail.form());
        cut.insert(cut.end(), more.begin(), more.end());
        testing::screenshot(w.window(detail.form()), "settings_detail_dialog");
        testing::post_click(w.widget(detail.Auxili(2)));
    });
    script.when("Aux3 ticked", [&] { return detail.Auxili(2).Value() == platform::vbChecked; },
                [&] { testing::post_click(w.widget(detail.ok_button())); });
    script.when("the settings dialog again", [&] { return !detail.form().Visible() && w.s().desktop.ActiveForm() == &settings.form(); },
                [&] { testing::post_click(w.widget(settings.control("cmdSelect"))); });
    script.when("the main screen again", [&] { return !settings.form().Visible() && main_screen_ready(w); }, [] {});
    BoxAnswers answers;
    generate(w, script, answers);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 0) << w.diagnostics.str();
    EXPECT_THAT(seen, ElementsAre("held: OptForm1", "let go: OptForm0"));
    EXPECT_THAT(f_layout, IsEmpty());
    EXPECT_THAT(d_layout, IsEmpty());
    EXPECT_THAT(cut, IsEmpty());
    EXPECT_THAT(answers.texts, IsEmpty());  // a changed form is generated without the question
    EXPECT_THAT(line_differences(lines_of(w.project / "URIAGE.SMR"), fixture_lines("URIAGE_settings.SMR")), IsEmpty());
}

}  // namespace
}  // namespace korvale::window
