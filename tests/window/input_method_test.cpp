// The input method at the window: the keys come from the X server, so they
// take the way a person's do (through Qt's input method first).  A cell whose
// mode keeps the input method away says so to it, the screen's function keys
// reach the screen, and a composition is typed into the cell it was made in
// or nowhere.  Where the machine has IBus with Anthy, the same holds with the
// real input method composing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "input_method_daemon.h"
#include "input_method_probe.h"
#include "window_run.h"
#include "x_display.h"
#include "x_keyboard.h"

namespace korvale::window {
namespace {

using testing::Script;

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kF11 = 0xffc8;
constexpr uint32_t kF12 = 0xffc9;

using testing::Compositions;
using testing::ibus_composes;

platform::Control& cell(WindowRun& w, int column) { return w.s().main_screen.body(0, column); }
constexpr int kTypeColumn = 4;
constexpr int kLengthColumn = 5;
constexpr int kFormatColumn = 13;

// What a cell tells the input method that Qt loads (IBus and fcitx ask it
// before each key), and a function key from the X server reaching the screen.
TEST(WindowInputMethod, CellsSayWhetherTheyComposeAndFunctionKeysComeThrough) {
    WindowRun w;
    testing::XConnection x;
    ASSERT_TRUE(x.ok());
    Script script(w.front);
    BoxAnswers answers;
    std::vector<std::string> layout, seen;
    auto top = [&w] { return static_cast<uint32_t>(w.window(w.s().main_screen.form())->winId()); };
    auto press = [&x, &top](uint32_t key) {
        x.send_key(top(), key, true);
        x.send_key(top(), key, false);
    };
    // The cell with the cursor answers the input method's question (asked of
    // its widget: under load the window manager may give the window the
    // keyboard later than the keys come).
    auto note = [&w, &seen](const std::string& what) {
        platform::Control* active = w.s().desktop.ActiveControl();
        QWidget* cell = active ? w.widget(*active) : nullptr;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        if (cell) QApplication::sendEvent(cell, &query);
        seen.push_back(what + ": " + w.focus_name() + " mode " + std::to_string(w.s().desktop.IMEMode()) +
                       (query.value(Qt::ImEnabled).toBool() ? " composes" : " composes nothing"));
    };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        note("start");
        press(kReturn);
    });
    script.when("the type name cell", [&w] { return w.focus_name() == "BD_TypeNm(0)"; }, [&] {
        note("Enter");
        press(kReturn);
    });
    script.when("the length cell", [&w] { return w.focus_name() == "BD_Length1(0)"; }, [&] {
        note("Enter");
        answers.answering = true;
        press(kF12);
    });
    // F12 generates the changed form without a question, and the run ends.
    script.when("the generation by F12", [] { return false; }, [] {});
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_EQ(status, 0) << w.diagnostics.str();
    EXPECT_THAT(seen, ::testing::ElementsAre("start: BD_InOutM(0) mode 3 composes nothing",
                                             "Enter: BD_TypeNm(0) mode 4 composes",
                                             "Enter: BD_Length1(0) mode 3 composes nothing"));
}

// A composition under way is typed into its own cell when the person clicks
// another one (as the desktop's input method completes it there), and text
// that the input method commits after the cursor left that cell otherwise
// (IBus does so on losing the focus when set to) types into no other cell.
TEST(WindowInputMethod, ACompositionGoesIntoTheCellItWasMadeInOrNowhere) {
    WindowRun w;
    Script script(w.front);
    std::vector<std::string> layout, seen;
    auto compose = [&w](const QString& text) {
        QList<QInputMethodEvent::Attribute> attributes;
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(text.size()), 1);
        QApplication::postEvent(w.key_target(), new QInputMethodEvent(text, attributes));
    };
    auto note = [&](const std::string& what) {
        auto* type = qobject_cast<QLineEdit*>(w.widget(cell(w, kTypeColumn)));
        seen.push_back(what + ": " + w.focus_name() + ", type [" + cell(w, kTypeColumn).Text() + "] shown [" +
                       type->text().toStdString() + "], length [" + cell(w, kLengthColumn).Text() + "], format [" +
                       cell(w, kFormatColumn).Text() + "]");
    };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] { testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r")); });
    script.when("the type name cell", [&w] { return w.focus_name() == "BD_TypeNm(0)"; },
                [&] { compose(QStringLiteral("文字")); });
    script.when("the composition", settled(), [&] { testing::post_click(w.widget(cell(w, kLengthColumn))); });
    // The type takes the composition; its check refuses "文字値" and keeps the cursor.
    script.when("the click", settled(), [&] {
        note("click");
        testing::post_key(w.key_target(), Qt::Key_Z, {}, Qt::ControlModifier);
    });
    script.when("the type back", settled(), [&] {
        note("Ctrl+Z");
        compose(QStringLiteral("もじ"));
    });
    // The cursor moves for a reason of the program's own, then the commit comes.
    script.when("the second composition", settled(), [&] { cell(w, kFormatColumn).SetFocus(); });
    script.when("the cursor moved", settled(), [&] {
        auto* late = new QInputMethodEvent();
        late->setCommitString(QStringLiteral("もじ"));
        QApplication::postEvent(w.key_target(), late);
    });
    script.when("the late commit", settled(), [&] { note("late commit"); });
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(seen, ::testing::ElementsAre(
                          "click: BD_TypeNm(0), type [文字値] shown [文字値], length [   6], format []",
                          "Ctrl+Z: BD_TypeNm(0), type [数値  ] shown [数値  ], length [   6], format []",
                          "late commit: BD_FormatCh(0), type [数値  ] shown [数値  ], length [   6], format []"));
}

// ---- With IBus and Anthy ---------------------------------------------------------------------

// A person's keys through IBus with Anthy composing hiragana (and committing
// a composition when its window loses the focus, as many set it): the type
// name cell composes, the length cell (its item keeps the input method off)
// takes the digits as typed, a Tab after them moves on at once, a
// composition in the type cell stays there when the length cell is clicked,
// and F11 and F12, which Anthy would keep, reach the screen.
TEST(WindowInputMethodIBus, ARealInputMethodComposesOnlyWhereTheItemAllowsAndLeavesTheScreensKeys) {
    display();
    testing::InputMethodDaemon ibus("behavior-on-focus-out=1\n");
    if (!ibus.ready()) GTEST_SKIP() << ibus.why();
    WindowRun w;
    testing::XConnection x;
    ASSERT_TRUE(x.ok());
    // IBus took Anthy: a window of the program's that composes nothing is a fault, no reason to skip.
    ASSERT_TRUE(ibus_composes(x)) << "IBus runs with Anthy, yet a line edit in a window composed nothing";
    Compositions compositions([&w] { return w.focus_name(); });
    Script script(w.front);
    BoxAnswers answers;
    std::vector<std::string> layout, seen;
    auto top = [&w] { return static_cast<uint32_t>(w.window(w.s().main_screen.form())->winId()); };
    auto press = [&x, &top](std::initializer_list<uint32_t> keys) {
        for (uint32_t key : keys) {
            x.send_key(top(), key, true);
            x.send_key(top(), key, false);
        }
    };
    auto note = [&](const std::string& what) {
        seen.push_back(what + ": " + w.focus_name() + ", type [" + cell(w, kTypeColumn).Text() + "], length [" +
                       cell(w, kLengthColumn).Text() + "]");
    };
    std::string clicked_length;
    std::size_t since = 0;  // the input method's events before the last keys
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] { press({kReturn}); });
    auto type_ka = [&] {
        since = compositions.seen.size();
        press({'k', 'a'});
    };
    // The type cell has the keyboard (the input method composes for the window that has it).
    auto in_type_cell = [&w] { return w.focus_name() == "BD_TypeNm(0)" && w.widget(cell(w, kTypeColumn))->hasFocus(); };
    script.when("the type name cell", in_type_cell, type_ka);
    script.when("か composed in the type cell", [&] { return compositions.saw("BD_TypeNm(0) [か|]", since); }, [&] {
        note("composing");
        since = compositions.seen.size();
        press({kEscape});
    });
    script.when("the composition cancelled", [&] { return compositions.saw("BD_TypeNm(0) [|]", since); }, [&] {
        note("Esc");
        press({kReturn});
    });
    script.when("the length cell", [&w] { return w.focus_name() == "BD_Length1(0)"; }, [&] { press({'1', '2'}); });
    script.when("12 typed into the length cell", [&] { return cell(w, kLengthColumn).Text() == "  12"; }, [&] {
        note("12");
        press({kTab});
    });
    script.when("the cursor on after one Tab", [&w] { return w.focus_name() != "BD_Length1(0)"; }, [&] {
        note("Tab");
        testing::post_click(w.widget(cell(w, kLengthColumn)), {1, 1});
    });
    script.when("the length cell clicked", [&w] { return w.focus_name() == "BD_Length1(0)"; }, [&] { press({'7'}); });
    // The cell takes the digit (where it goes is the cell's rule).
    script.when("7 typed into the clicked cell", [&] { return cell(w, kLengthColumn).Text() != "  12"; }, [&] {
        clicked_length = cell(w, kLengthColumn).Text();
        seen.push_back("7: " + w.focus_name());
        press({kTab});
    });
    script.when("the cursor on after one Tab again", [&w] { return w.focus_name() != "BD_Length1(0)"; }, [&] {
        note("Tab");
        testing::post_click(w.widget(cell(w, kTypeColumn)));
    });
    script.when("the type cell clicked", in_type_cell, type_ka);
    script.when("か composed again", [&] { return compositions.saw("BD_TypeNm(0) [か|]", since); },
                [&] { testing::post_click(w.widget(cell(w, kLengthColumn))); });
    // The type takes か and refuses it: the cursor stays there.
    script.when("the click with a composition", [&] { return cell(w, kTypeColumn).Text() != "数値  "; }, [&] {
        note("click");
        answers.answering = true;
        press({kF11});
    });
    script.when("the start screen restored", [&] { return !answers.texts.empty() && cell(w, kLengthColumn).Text() == "   6"; },
                [&] {
                    note("F11");
                    press({kReturn});
                });
    script.when("the type cell again", in_type_cell, [&] { press({kF12}); });
    // F12 generates the form, and the run ends.
    script.when("the generation by F12", [] { return false; }, [] {});
    int status = -1;
    try {
        status = w.run();
    } catch (const std::runtime_error&) {
        // The script's failure, shown below with what was seen up to it.
    }

    EXPECT_EQ(script.failure(), "");
    EXPECT_EQ(status, 0) << w.diagnostics.str();
    EXPECT_THAT(seen, ::testing::ElementsAre("composing: BD_TypeNm(0), type [数値  ], length [   6]",
                                             "Esc: BD_TypeNm(0), type [数値  ], length [   6]",
                                             "12: BD_Length1(0), type [数値  ], length [  12]",
                                             "Tab: BD_Length2(0), type [数値  ], length [  12]",
                                             "7: BD_Length1(0)",
                                             "Tab: BD_Length2(0), type [数値  ], length [" + clicked_length + "]",
                                             "click: BD_TypeNm(0), type [か値  ], length [" + clicked_length + "]",
                                             "F11: BD_InOutM(0), type [数値  ], length [   6]"));
    EXPECT_NE(clicked_length.find('7'), std::string::npos) << clicked_length;
    // Nothing composed or committed anywhere but in the type cell.
    for (const std::string& c : compositions.seen) {
        if (c.size() < 4 || c.compare(c.size() - 4, 4, " [|]") != 0) {
            EXPECT_EQ(c.rfind("BD_TypeNm(0) ", 0), 0u) << c;
        }
    }
    EXPECT_THAT(answers.texts, ::testing::Contains(::testing::HasSubstr("開始画面の復元")));
}

namespace key = testing::keysym;

// A screen opened by a function key and closed again, the cursor in a cell
// that composes before and after.
struct Closing {
    const char* name;
    int column;  // of HD_TokuNm's row
    std::uint32_t open;
    std::uint32_t close;
};

const Closing kClosings[] = {
    {"F8_Esc", kFormatColumn, key::kF8, key::kEscape},
    {"F8_F12", kFormatColumn, key::kF8, key::kF12},
    {"F10_Esc", kFormatColumn, key::kF10, key::kEscape},
    {"F7_Esc", kFormatColumn, key::kF7, key::kEscape},
    {"F4_Esc", kTypeColumn, key::kF4, key::kEscape},
};

class ClosedScreen : public ::testing::TestWithParam<Closing> {};

// After a screen is closed, whatever key closed it, the cell that gets the
// cursor back composes what is typed slowly into it, as it did before.
TEST_P(ClosedScreen, TheCellThatGetsTheCursorBackComposes) {
    const Closing& closing = GetParam();
    display();
    testing::InputMethodDaemon ibus;
    if (!ibus.ready()) GTEST_SKIP() << ibus.why();
    WindowRun w;
    testing::XConnection x;
    testing::XKeyboard keyboard;
    ASSERT_TRUE(x.ok() && keyboard.ok());
    // IBus took Anthy: a window of the program's that composes nothing is a fault, no reason to skip.
    ASSERT_TRUE(ibus_composes(x)) << "IBus runs with Anthy, yet a line edit in a window composed nothing";
    Compositions compositions([&w] { return w.focus_name(); });
    Script script(w.front);
    std::vector<std::string> layout, seen;
    platform::Form& main = w.s().main_screen.form();
    // HD_TokuNm's row once the main screen has its rows.
    auto target = [&]() -> platform::Control& { return w.s().main_screen.body(3, closing.column); };
    std::string name;
    std::size_t since = 0;
    // The window that has the keyboard for Qt and for the X server, with the cell's caret.
    auto cell_has_keyboard = [&] {
        QWidget* top = w.window(main);
        QWidget* cell = w.widget(target());
        return !QApplication::activeModalWidget() && QApplication::activeWindow() == top &&
               x.input_focus() == static_cast<uint32_t>(top->winId()) && cell->hasFocus();
    };
    auto type_ka = [&] {
        since = compositions.seen.size();
        keyboard.type({'k'});
        keyboard.type({'a'});
    };
    auto composed = [&] { return compositions.saw(name + " [か|]", since); };
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); },
                [&] {
                    name = target().display_name();
                    w.front.guarded([&] { target().SetFocus(); });
                });
    script.when("the cell with the keyboard", [&, s = settled()] { return cell_has_keyboard() && s(); }, type_ka);
    script.when("か composed before", composed, [&] {
        since = compositions.seen.size();
        keyboard.type({key::kEscape});
    });
    script.when("the composition cancelled", [&] { return compositions.saw(name + " [|]", since); },
                [&] { keyboard.type({closing.open}); });
    script.when("the screen", [&] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && QApplication::activeWindow() == modal &&
               x.input_focus() == static_cast<uint32_t>(modal->winId());
    }, [&] { keyboard.type({closing.close}); });
    script.when("the cell again", [&, s = settled()] { return cell_has_keyboard() && s(); }, type_ka);
    // Typed slowly: the input method answers each key within a second or two however busy the machine.
    auto until = std::make_shared<std::chrono::steady_clock::time_point>();
    script.when("か composed again, or 5 s", [&, until] {
        if (*until == std::chrono::steady_clock::time_point()) *until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        return composed() || std::chrono::steady_clock::now() > *until;
    }, [&] {
        seen.push_back(name + (composed() ? " composes" : " composes nothing: [" + target().Text() + "]"));
        since = compositions.seen.size();
        keyboard.type({key::kEscape});
    });
    script.when("the cell settled", [&, s = settled()] { return cell_has_keyboard() && s(); }, [] {});
    close_the_run(w, script);
    const int status = w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(seen, ::testing::ElementsAre(name + " composes"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ClosedScreen, ::testing::ValuesIn(kClosings),
                         [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvale::window
