// Details of the screens that a person sees at once: the function-key
// screen's two menus, a selection shown only in the cell with the focus, Tab
// after an entry, the toolbar's tooltips, the message boxes' title, a main
// window that can be made smaller, Qt's own dialogs in the desktop's
// language, one yellow cell after the type list, the form selection's first
// arrow key, Enter in a menu opened by its letter, the help window in front,
// names shown in full, the title bars of the form selection and the type
// list.  Under a window manager where the machine has one (openbox).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "input_method_daemon.h"
#include "shell/rule_context.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QMenuBar* menu_bar(QWidget* window) { return window->findChild<QMenuBar*>(); }

// The bar's menus and their entries as a person reads them: "標準値(&N&ﾋ): セット(&S&ｾ)\tCtrl+S, ...".
std::vector<std::string> menus_of(QMenuBar* bar) {
    std::vector<std::string> out;
    for (QAction* a : bar->actions()) {
        std::string line = a->text().toStdString() + ":";
        if (QMenu* m = a->menu()) {
            for (QAction* entry : m->actions()) line += " " + entry->text().toStdString() + ",";
        }
        out.push_back(line);
    }
    return out;
}

// The bar's entries it cannot show (pushed behind its overflow button).
std::vector<std::string> hidden_in_bar(QMenuBar* bar) {
    std::vector<std::string> out;
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (more && more->isVisible()) out.push_back("overflow button shown");
    for (QAction* a : bar->actions()) {
        if (!bar->rect().contains(bar->actionGeometry(a))) out.push_back(a->text().toStdString());
    }
    return out;
}

// Entries of a menu whose text the menu would cut.
std::vector<std::string> cut_entries(QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QString text = a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        if (QFontMetrics(menu->font()).horizontalAdvance(text) > menu->actionGeometry(a).width()) {
            out.push_back(a->text().toStdString());
        }
    }
    return out;
}

// F8 opens the function-key screen: its bar holds 標準値 and 編集 with their
// entries; Alt+E opens 編集.  A refused name's message box answered, the first
// Esc closes the screen; every later message box bears this edition's title.
TEST(ScreenDetails, TheFunctionKeyScreensMenusEscAndTheTitleOfLaterBoxes) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, menus, hidden, popup, cut, seen;
    tools::FuncDefScreen& keys = w.s().tool_screens.funcdef_screen;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_F8); });
    script.when("the function-key screen", [&] { return keys.form().Visible() && w.s().desktop.ActiveForm() == &keys.form() &&
                                                        keys.funcnum(0).Text().rfind("F1", 0) == 0; }, [&] {
        QMenuBar* bar = menu_bar(w.window(keys.form()));
        menus = menus_of(bar);
        hidden = hidden_in_bar(bar);
        testing::screenshot(w.window(keys.form()), "function_key_screen_menus");
        testing::post_key(w.key_target(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    });
    script.when("the edit menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu->actions()) popup.push_back(a->text().toStdString());
        cut = cut_entries(menu);
        testing::screenshot(menu, "function_key_screen_edit_menu");
        testing::post_key(menu, Qt::Key_Escape);
    });
    // A name the check refuses: its message box, answered with Enter.
    script.when("the menu closed", [] { return QApplication::activePopupWidget() == nullptr; }, [&] {
        seen.push_back("after the menu: " + w.focus_name());
        testing::post_text(w.key_target(), QStringLiteral("1ab"));
        testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
    });
    script.when("the refusal", [] { return testing::shown_message_box() != nullptr; }, [&] {
        QMessageBox* box = testing::shown_message_box();
        seen.push_back("box: " + box->windowTitle().toStdString() + " / " + box->text().toStdString());
        testing::screenshot(box, "function_key_screen_refusal");
        testing::post_key(box, Qt::Key_Return, QStringLiteral("\r"));
    });
    script.when("the box answered", [] { return testing::shown_message_box() == nullptr; }, [&] {
        seen.push_back("after the box: " + w.focus_and_text());
    });
    // Esc where a person's key goes: the window the window manager gave the
    // keyboard, as the X server sends it there.
    testing::XConnection x;
    script.when("the screen's window active",
                [&] { return x.active_window() == static_cast<uint32_t>(w.window(keys.form())->winId()); }, [&] {
                    const uint32_t window = x.active_window();
                    x.send_key(window, 0xff1b, true);  // Escape
                    x.send_key(window, 0xff1b, false);
                });
    script.when("one Esc", settled(), [&] {
        seen.push_back(std::string("after one Esc: the screen ") + (keys.form().Visible() ? "open" : "closed"));
        if (keys.form().Visible()) testing::post_key(w.key_target(), Qt::Key_Escape);
    });
    script.when("the main screen again", [&w, &keys] { return !keys.form().Visible() && main_screen_ready(w); },
                [&] { QApplication::postEvent(w.window(w.s().main_screen.form()), new QCloseEvent()); });
    script.when("the end's question", [] { return testing::shown_message_box() != nullptr; }, [&] {
        seen.push_back("end's question titled: " + testing::shown_message_box()->windowTitle().toStdString());
        testing::answer_box(QStringLiteral("OK"));
    });
    script.when("the log", [] { return QApplication::activeModalWidget() && !testing::shown_message_box(); },
                [] { QApplication::activeModalWidget()->close(); });
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(menus, ElementsAre("標準値(&N&ﾋ): セット(&S&ｾ)\tCtrl+S, リセット(&R&ﾘ)\tCtrl+R,",
                                   "編集(&E&ﾍ): 項目初期化(&I&ｺ)\tCtrl+I, 項目復元(&F&ﾌ)\tCtrl+Z, 切り取り(&T&ｷ)\tCtrl+X, "
                                   "コピー(&C&ｺ)\tCtrl+C, 貼り付け(&P&ﾊ)\tCtrl+V,"));
    EXPECT_THAT(hidden, IsEmpty());
    EXPECT_THAT(popup, ElementsAre("項目初期化(&I&ｺ)\tCtrl+I", "項目復元(&F&ﾌ)\tCtrl+Z", "切り取り(&T&ｷ)\tCtrl+X",
                                   "コピー(&C&ｺ)\tCtrl+C", "貼り付け(&P&ﾊ)\tCtrl+V"));
    EXPECT_THAT(cut, IsEmpty());
    EXPECT_THAT(seen, ElementsAre("after the menu: BD_EventNm(0)", "box: ﾌｧﾝｸｼｮﾝｷｰの設定 / イベント名に誤りがあります。",
                                  "after the box: BD_EventNm(0) [1ab     ]", "after one Esc: the screen closed",
                                  "end's question titled: KORVALE"));
}

// F5 selects the name cells' first characters: only the cell with the focus
// shows its selection.  Tab after a length typed into its cell goes on at once.
TEST(ScreenDetails, OnlyTheCellWithTheFocusShowsItsSelectionAndTabMovesOnAtOnce) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, seen;
    platform::Form& main = w.s().main_screen.form();
    // The cells that show a selection without the focus.
    auto selections = [&] {
        std::string out;
        for (platform::Control* c : main.controls()) {
            auto* edit = qobject_cast<QLineEdit*>(w.widget(*c));
            if (!edit || !edit->isVisible() || !edit->hasSelectedText() || c == main.ActiveControl()) continue;
            out += " " + c->display_name();
        }
        return "selected without the focus:" + (out.empty() ? std::string(" none") : out);
    };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        testing::post_key(w.key_target(), Qt::Key_F5);
    });
    script.when("the names shown whole", settled(), [&] {
        seen.push_back("F5: " + selections());
        testing::screenshot(w.window(main), "selection_after_f5");
        testing::post_click(w.widget(w.s().main_screen.body(2, 1)));
    });
    script.when("a name clicked", settled(), [&] {
        seen.push_back("click: " + selections());
        testing::post_key(w.key_target(), Qt::Key_F5);
    });
    // To the length of the first row: its type, then its length.
    script.when("the names narrow again", settled(), [&] { w.front.guarded([&] { w.s().main_screen.body(0, 4).SetFocus(); }); });
    script.when("the type", [&w] { return w.focus_name() == "BD_TypeNm(0)"; },
                [&] { testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r")); });
    script.when("the length", [&w] { return w.focus_name() == "BD_Length1(0)"; },
                [&] { testing::post_text(w.key_target(), QStringLiteral("12")); });
    script.when("typed", settled(), [&] {
        seen.push_back("typed: " + w.focus_and_text());
        testing::post_key(w.key_target(), Qt::Key_Tab);
    });
    script.when("one Tab", settled(), [&] {
        seen.push_back("one Tab: " + w.focus_name() + ", length [" + w.s().main_screen.body(0, 5).Text() + "], " +
                       selections());
        testing::screenshot(w.window(main), "tab_after_entry");
    });
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(seen, ElementsAre("F5: selected without the focus: none", "click: selected without the focus: none",
                                  "typed: BD_Length1(0) [  12]",
                                  "one Tab: BD_Length2(0), length [  12], selected without the focus: none"));
}

// The type list opened by F4 in a type cell of the customer master and closed
// by Esc or by Enter on its entry; then a click into the length cell of row 7,
// three Enters and two Ups.  Only the cell with the focus is yellow each time:
// the type cell has its own colours back once the cursor left it.
TEST(ScreenDetails, AfterTheTypeListOnlyTheCellWithTheFocusIsYellow) {
    struct Case {
        const char* closed_by;
        Qt::Key key;
        const char* text;
        const char* after_list;  // where the cursor is once the list closed
        const char* after_keys;  // and once the keys moved it on from row 7
    };
    const Case cases[] = {
        {"Esc", Qt::Key_Escape, "", "BD_TypeNm(0)", "only BD_Align(5)"},
        {"Enter", Qt::Key_Return, "\r", "BD_Length1(0)", "only BD_Align(5)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.closed_by);
        WindowRun w;
        Script script(w.front);
        std::vector<std::string> seen;
        shell::FormSelectDialog& dialog = w.s().form_select;
        shell::TypeListDialog& types = w.s().type_list;
        shell::MainScreen& main = w.s().main_screen;
        script.when("the form selection dialog", [&dialog] { return dialog.form().Visible(); }, [&] {
            auto* list = qobject_cast<QListWidget*>(w.widget(dialog.list()));
            testing::post_click(list->viewport(), list->visualItemRect(list->item(1)).center());
        });
        script.when("TOKUI chosen", settled(), [&] { testing::post_click(w.widget(dialog.ok_button())); });
        script.when("the main screen", [&w] { return main_screen_ready(w); },
                    [&] { testing::post_click(w.widget(main.body(0, shell::kBD_TypeNm))); });
        script.when("the type cell", [&w] { return w.focus_name() == "BD_TypeNm(0)"; },
                    [&] { testing::post_key(w.key_target(), Qt::Key_F4); });
        script.when("the type list", [&] { return types.form().Visible() && w.s().desktop.ActiveForm() == &types.form(); },
                    [&] { testing::post_key(w.key_target(), k.key, QString::fromUtf8(k.text)); });
        script.when("the list closed", [&] { return !types.form().Visible() && main_screen_ready(w); }, [] {});
        script.when("the cursor settled", settled(), [&] {
            seen.push_back("list closed: " + w.focus_name());
            testing::post_click(w.widget(main.body(7, shell::kBD_Length1)));
        });
        script.when("the length cell of row 7", settled(), [&] {
            seen.push_back("click: " + yellow_cells(w));
            testing::screenshot(w.window(main.form()), std::string("after_type_list_") + k.closed_by);
            for (int i = 0; i < 3; ++i) testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
            for (int i = 0; i < 2; ++i) testing::post_key(w.key_target(), Qt::Key_Up);
        });
        script.when("Enter and Up", settled(), [&] { seen.push_back("keys: " + yellow_cells(w)); });
        close_the_run(w, script);
        w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        EXPECT_THAT(seen, ElementsAre(std::string("list closed: ") + k.after_list, "click: only BD_Length1(7)",
                                      std::string("keys: ") + k.after_keys));
    }
}

// The frames of the windows as the X server has them: the form selection a
// title bar that asks for none of the buttons (no control box, no minimise
// or maximise button), the type list no title bar at all (no caption, no
// control box), the main screen its title bar with every button.
TEST(ScreenDetails, TheFormSelectionAndTheTypeListHaveNoTitleBarButtons) {
    WindowRun w;
    if (!w.managed) GTEST_SKIP() << "no window manager (openbox) on this machine";
    Script script(w.front);
    testing::XConnection x;
    ASSERT_TRUE(x.ok());
    std::vector<std::string> seen;
    shell::FormSelectDialog& dialog = w.s().form_select;
    shell::TypeListDialog& types = w.s().type_list;
    shell::MainScreen& main = w.s().main_screen;
    auto id = [&w](platform::Form& form) { return static_cast<uint32_t>(w.window(form)->winId()); };
    // The window manager has framed the window (its frame's extents are on the window).
    auto framed = [&](platform::Form& form) {
        return form.Visible() && x.viewable(id(form)) && x.cardinals(id(form), "_NET_FRAME_EXTENTS").size() == 4;
    };
    // "title bar" when the manager gave the window one, with the buttons its
    // hints ask for (the Motif hints' functions), all of them when the hints
    // name none.
    auto frame = [&](platform::Form& form) {
        if (x.cardinals(id(form), "_NET_FRAME_EXTENTS")[2] == 0) return std::string("no title bar");
        std::string out = "title bar";
        const std::vector<uint32_t> hints = x.cardinals(id(form), "_MOTIF_WM_HINTS");
        const bool functions_named = !hints.empty() && (hints[0] & 1) != 0;
        const uint32_t functions = functions_named ? hints[1] : 0x3e;
        out += ", buttons:";
        if (functions & 0x08) out += " minimise";
        if (functions & 0x10) out += " maximise";
        if (functions & 0x20) out += " close";
        return out;
    };
    script.when("the form selection framed", [&] { return framed(dialog.form()); }, [&] {
        seen.push_back("form selection: " + frame(dialog.form()));
        auto* list = qobject_cast<QListWidget*>(w.widget(dialog.list()));
        testing::post_click(list->viewport(), list->visualItemRect(list->item(1)).center());
    });
    script.when("TOKUI chosen", settled(), [&] { testing::post_click(w.widget(dialog.ok_button())); });
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        seen.push_back("main screen: " + frame(main.form()));
        testing::post_click(w.widget(main.body(0, shell::kBD_TypeNm)));
    });
    script.when("the type cell", [&w] { return w.focus_name() == "BD_TypeNm(0)"; },
                [&] { testing::post_key(w.key_target(), Qt::Key_F4); });
    script.when("the type list framed", [&] { return framed(types.form()); }, [&] {
        seen.push_back("type list: " + frame(types.form()));
        const std::vector<uint32_t> extents = x.cardinals(id(types.form()), "_NET_FRAME_EXTENTS");
        seen.push_back("type list's frame: " + std::to_string(extents[0]) + " " + std::to_string(extents[1]) + " " +
                       std::to_string(extents[2]) + " " + std::to_string(extents[3]));
    });
    script.when("the type list with the keyboard", [&] { return w.s().desktop.ActiveForm() == &types.form(); },
                [&] { testing::post_key(w.key_target(), Qt::Key_Escape); });
    script.when("the list closed", [&] { return !types.form().Visible() && main_screen_ready(w); }, [] {});
    close_the_run(w, script);
    w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_THAT(seen, ElementsAre("form selection: title bar, buttons:", "main screen: title bar, buttons: minimise maximise close",
                                  "type list: no title bar", "type list's frame: 0 0 0 0"));
}

// The form selection as a person meets it, the keys coming from the X server
// to the window with its input focus, as the keyboard's do, through IBus
// where the machine has it: the first form is marked at the start, the first
// Down marks the second alone, and Enter opens that one.  Also when the
// keyboard is back on the main screen behind it for a moment as the Down is
// typed (the window manager does that as the two windows open together): a
// key for a window that the modal dialog blocks is the dialog's.
TEST(ScreenDetails, TheFirstDownInTheFormSelectionChoosesTheNextForm) {
    display();
    testing::InputMethodDaemon ibus;  // not ready without IBus: the keys come straight then
    const struct Case {
        const char* name;
        bool keyboard_behind;  // the main screen has the keyboard as Down is typed
    } cases[] = {{"the dialog has the keyboard", false}, {"the main screen has it for a moment", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRun w;
        Script script(w.front);
        testing::XConnection x;
        ASSERT_TRUE(x.ok());
        shell::FormSelectDialog& dialog = w.s().form_select;
        std::vector<std::string> seen;
        auto marks = [&] {
            std::string out;
            for (int i = 0; i < dialog.list().ListCount(); ++i) out += dialog.list().Selected(i) ? 'x' : '.';
            return out;
        };
        auto id = [&w](platform::Form& form) { return static_cast<uint32_t>(w.window(form)->winId()); };
        auto press_to = [&x](uint32_t window, uint32_t keysym) {
            x.send_key(window, keysym, true);
            x.send_key(window, keysym, false);
        };
        // The first key goes once the window manager has given the dialog the keyboard.
        script.when("the form selection with the keyboard",
                    [&] { return dialog.form().Visible() && x.input_focus() == id(dialog.form()); }, [&] {
                        seen.push_back("shown: " + marks());
                        // The server sends a key typed now to the window with the keyboard.
                        uint32_t to = id(dialog.form());
                        if (c.keyboard_behind) {
                            to = id(w.s().main_screen.form());
                            x.set_input_focus(to);
                        }
                        press_to(to, 0xff54);  // Down
                    });
        script.when("one Down", settled(), [&] {
            seen.push_back("Down: " + marks());
            testing::screenshot(w.window(dialog.form()), "form_select_first_down");
            press_to(x.input_focus(), 0xff0d);  // Return
        });
        script.when("the main screen", [&w] { return main_screen_ready(w); },
                    [&] { seen.push_back("opened: " + vb::Trim(w.s().main_screen.head(0).Text())); });
        close_the_run(w, script);
        w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        EXPECT_THAT(seen, ElementsAre("shown: x.", "Down: .x", "opened: TOKUI"));
    }
}

// The toolbar's pictures name what they do; the main window can be made
// smaller than its design, not larger.
TEST(ScreenDetails, ToolbarTooltipsAndAMainWindowThatCanBeMadeSmaller) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, tips, seen, cut;
    platform::Form& main = w.s().main_screen.form();
    choose_first_form(w, script, layout);
    QSize design;
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        for (const char* name : {"CM_SelectCm", "CM_MenuRepl", "CM_Execute", "CM_OptForm"}) {
            tips.push_back(w.widget(main.control(name))->toolTip().toStdString());
        }
        QWidget* window = w.window(main);
        design = window->size();
        seen.push_back(std::string("largest is the design: ") + (window->maximumSize() == design ? "yes" : "no"));
        window->resize(design.width() - 200, design.height() - 150);
    });
    script.when("made smaller", [&] { return w.window(main)->width() < design.width(); }, [&] {
        QWidget* window = w.window(main);
        seen.push_back("smaller by " + std::to_string(design.width() - window->width()) + "x" +
                       std::to_string(design.height() - window->height()));
        testing::screenshot(window, "main_screen_smaller");
        window->resize(design.width() + 100, design.height() + 100);
    });
    script.when("a larger size asked for", settled(), [&] {
        const QSize now = w.window(main)->size();
        seen.push_back(std::string("larger than the design: ") +
                       (now.width() > design.width() || now.height() > design.height() ? "yes" : "no"));
        w.window(main)->resize(design);
    });
    // The entries of the options and help menus are whole.
    for (const auto& entry : {std::pair{Qt::Key_T, "options_menu"}, std::pair{Qt::Key_H, "help_menu"}}) {
        // Named copies: a lambda cannot capture a structured binding everywhere.
        const Qt::Key letter = entry.first;
        const char* const name = entry.second;
        script.when("the design size again", settled(), [&w, letter] {
            testing::post_key(w.key_target(), letter, QString(QChar(letter).toLower()), Qt::AltModifier);
        });
        script.when(name, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [&, name] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            std::vector<std::string> more = cut_entries(menu);
            cut.insert(cut.end(), more.begin(), more.end());
            testing::screenshot(menu, name);
            testing::post_key(menu, Qt::Key_Escape);
        });
        script.when("the menu closed", [] { return QApplication::activePopupWidget() == nullptr; }, [] {});
    }
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(tips, ElementsAre("ﾌﾟﾛｼﾞｪｸﾄ選択", "ﾒﾆｭｰ置換", "ﾌﾟﾛｸﾞﾗﾑ生成", "ﾌﾟﾛｼﾞｪｸﾄの各画面の設定"));
    EXPECT_THAT(seen, ElementsAre("largest is the design: yes", "smaller by 200x150", "larger than the design: no"));
    EXPECT_THAT(cut, IsEmpty());
}

// A menu opened with Alt and its letter has its first entry highlighted, and
// the first Enter chooses it: 終了's entry asks whether to end the run,
// ヘルプ's shows the help of the current item.
TEST(ScreenDetails, TheFirstEnterInAMenuOpenedByItsLetterChoosesItsFirstEntry) {
    struct Case {
        const char* menu;
        Qt::Key letter;
        const char* entry;  // highlighted as the menu opens
        const char* chosen;
    };
    const Case cases[] = {
        {"終了", Qt::Key_F, "終了    F10", "the end's question"},
        {"ヘルプ", Qt::Key_H, "ヘルプ表示(&I&ｶ)...\tF1", "the help window"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.menu);
        WindowRun w;
        Script script(w.front);
        std::vector<std::string> layout, seen;
        platform::Form& help = w.s().help.form();
        choose_first_form(w, script, layout);
        script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
            testing::post_key(w.key_target(), k.letter, QString(QChar(k.letter).toLower()), Qt::AltModifier);
        });
        script.when("the menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            seen.push_back("highlighted: " + (menu->activeAction() ? menu->activeAction()->text().toStdString() : "none"));
            testing::post_key(menu, Qt::Key_Return, QStringLiteral("\r"));
        });
        // What the entry does, or nothing within a while.
        script.when("the entry chosen", [&, looks = std::make_shared<int>(0)] {
            return testing::shown_message_box() != nullptr || (help.Visible() && w.window(help)->isVisible()) ||
                   ++*looks > 100;
        }, [&] {
            if (QMessageBox* box = testing::shown_message_box()) {
                seen.push_back(box->text().startsWith(QStringLiteral("終了します。")) ? "the end's question" : box->text().toStdString());
                testing::answer_box(QStringLiteral("キャンセル"));
            } else {
                seen.push_back(help.Visible() ? "the help window" : "nothing");
                if (help.Visible()) testing::post_key(w.window(help), Qt::Key_Escape);
            }
        });
        script.when("the main screen again", [&w] { return !testing::shown_message_box() && main_screen_ready(w); }, [] {});
        close_the_run(w, script);
        w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        EXPECT_THAT(seen, ElementsAre(std::string("highlighted: ") + k.entry, k.chosen));
    }
}

// The help window stays in front of the main screen when the main screen
// takes the focus (Alt with a key in the help window gives it back).
TEST(ScreenDetails, TheHelpWindowStaysInFrontOfTheMainScreen) {
    WindowRun w;
    if (!w.managed) GTEST_SKIP() << "no window manager (openbox) on this machine";
    Script script(w.front);
    testing::XConnection x;
    ASSERT_TRUE(x.ok());
    std::vector<std::string> layout, seen;
    platform::Form& help = w.s().help.form();
    platform::Form& main = w.s().main_screen.form();
    auto id = [&w](platform::Form& form) { return static_cast<uint32_t>(w.window(form)->winId()); };
    // Which of the two windows the manager has in front.
    auto in_front = [&]() -> std::string {
        const std::vector<uint32_t> stack = x.stacking();
        const auto h = std::find(stack.begin(), stack.end(), id(help));
        const auto f = std::find(stack.begin(), stack.end(), id(main));
        if (h == stack.end() || f == stack.end()) return "not both managed";
        return h > f ? "the help window" : "the main screen";
    };
    // A wait that times out says where the keyboard was: the program's active
    // form, Qt's active window, an open menu, and the X server's and the
    // window manager's windows.
    script.on_timeout([&] {
        // internalWinId: asking the id of a window not yet made would make it.
        QWidget* main_top = w.window(main);
        QWidget* help_top = w.window(help);
        auto named = [&](uint32_t window) {
            if (window == 0) return std::string("none");
            if (main_top && window == static_cast<uint32_t>(main_top->internalWinId())) return std::string("the main screen");
            if (help_top && window == static_cast<uint32_t>(help_top->internalWinId())) return std::string("the help window");
            return std::to_string(window);
        };
        QWidget* qt_active = QApplication::activeWindow();
        platform::Form* active = w.s().desktop.ActiveForm();
        return "active form " + (active ? active->Name() : std::string("none")) + ", Qt's active window " +
               (qt_active ? named(static_cast<uint32_t>(qt_active->internalWinId())) : std::string("none")) +
               (QApplication::activePopupWidget() ? ", a menu open" : "") + ", X focus " + named(x.input_focus()) +
               ", the window manager's active window " + named(x.active_window()) +
               (main.Visible() && help.Visible() ? ", in front " + in_front() : std::string());
    });
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_F1); });
    // Alt+E goes once the window manager has given the help window the
    // keyboard and Qt has taken in that it is the active window.
    script.when("the help window active", [&] {
        return help.Visible() && x.active_window() == id(help) &&
               QGuiApplication::focusWindow() == w.window(help)->windowHandle();
    }, [&] {
        seen.push_back("help shown: in front " + in_front());
        testing::post_key(w.window(help), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    });
    script.when("the main screen active", [&] { return x.active_window() == id(main); }, [&] {
        seen.push_back("main screen active: in front " + in_front());
        testing::screenshot(w.window(main), "help_window_in_front");
    });
    script.when("a while", settled(), [&] { seen.push_back("later: in front " + in_front()); });
    close_the_run(w, script);
    w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_THAT(seen, ElementsAre("help shown: in front the help window", "main screen active: in front the help window",
                                  "later: in front the help window"));
}

// In the full display of names (F5) each name cell lies over the columns to
// its right up to F whole, and the header over their headings; column C and
// the others after it stay in view.  No edge of the project name shows
// beside the head items.
TEST(ScreenDetails, AFullNameCoversTheColumnsUpToFWhole) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, seen;
    shell::MainScreen& main = w.s().main_screen;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_F5); });
    script.when("the names shown whole", settled(), [&] {
        testing::screenshot(w.window(main.form()), "names_in_full");
        // The horizontal reach of a widget in its window.
        auto span = [&w](const platform::Control& c) {
            QWidget* widget = w.widget(c);
            const QPoint left = widget->mapTo(widget->window(), QPoint(0, 0));
            return std::pair{left.x(), left.x() + widget->width()};
        };
        for (int row = 0; row < shell::kShownRows; ++row) {
            const auto name = span(main.body(row, shell::kBD_ObjAbbr));
            for (int k = shell::kBD_ObjAbbr + 1; k <= shell::kBD_Fixed; ++k) {
                const auto covered = span(main.body(row, k));
                if (covered.first < name.first || covered.second > name.second) {
                    seen.push_back(main.body(row, k).display_name() + " shows beside the name");
                }
            }
            if (span(main.body(row, shell::kBD_Class)).first < name.second) {
                seen.push_back(main.body(row, shell::kBD_Class).display_name() + " lies under the name");
            }
        }
        const auto header = span(main.form().control("CM_DetailF"));
        for (const char* label : {"InOutM", "Length", "AutoEnt", "Align", "Fixed"}) {
            const auto heading = span(main.form().control(label));
            if (heading.first < header.first || heading.second > header.second) {
                seen.push_back(std::string("heading ") + label + " shows beside the header");
            }
        }
        if (span(main.form().control("Class")).first < header.second) seen.push_back("heading Class lies under the header");
        // The project name, widened behind the head items to its right, ends with the data-row count.
        if (span(main.head(0)).second != span(main.head(3)).second) seen.push_back("HD_Project does not end with HD_DataC");
    });
    close_the_run(w, script);
    w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_THAT(seen, IsEmpty());
}

// The settings dialog's font list is as wide as the longest font name,
// however narrow its box.
TEST(ScreenDetails, TheFontListShowsWholeNames) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, cut;
    tools::OptionFDialog& settings = w.s().tool_screens.option_f;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_F7); });
    auto* combo = static_cast<QComboBox*>(nullptr);
    script.when("the settings dialog", [&] { return settings.form().Visible() && w.s().desktop.ActiveForm() == &settings.form(); }, [&] {
        combo = qobject_cast<QComboBox*>(w.widget(settings.control("FontN")));
        combo->showPopup();
    });
    script.when("the font list", [&] { return combo->view()->isVisible(); }, [&] {
        QAbstractItemView* list = combo->view();
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < combo->count(); ++i) {
            if (metrics.horizontalAdvance(combo->itemText(i)) > list->viewport()->width()) {
                cut.push_back(combo->itemText(i).toStdString());
            }
        }
        testing::screenshot(list->window(), "font_list");
        combo->hidePopup();
    });
    script.when("the list closed", [&] { return !combo->view()->isVisible(); },
                [&] { testing::post_click(w.widget(settings.control("cmdNoSelect"))); });
    script.when("the main screen again", [&] { return !settings.form().Visible() && main_screen_ready(w); }, [] {});
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(cut, IsEmpty());
}

// Under a Japanese locale Qt's own buttons and dialogs speak Japanese.
TEST(ScreenDetails, QtsOwnDialogsSpeakTheDesktopsLanguage) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    {
        WindowRun w(false);
        QDialogButtonBox buttons(QDialogButtonBox::Close | QDialogButtonBox::Open);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text().toStdString(), "閉じる");
        EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text().toStdString(), "開く");
        // The file dialogs' type column: a folder by its Japanese name, which Qt's translation lacks.
        EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(w.project.str()))).toStdString(), "フォルダー");
    }
    QLocale::setDefault(before);
}

// Qt's sound system's complaint about a missing server is not passed on (the
// sound service says it once, in the program's words); Qt's other messages are.
TEST(ScreenDetails, QtsSoundServerMessageIsLeftToTheProgram) {
    WindowRun w(false);
    ::testing::internal::CaptureStderr();
    qWarning("PulseAudioService: pa_context_connect() failed");
    qWarning("another message of Qt's");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("PulseAudio"), std::string::npos) << said;
    EXPECT_NE(said.find("another message of Qt's"), std::string::npos) << said;
}

}  // namespace
}  // namespace korvale::window
