// Keys typed ahead, as a person types into a data-entry screen: pressed on
// the X server's keyboard (its XTEST extension, which sends each key to the
// window that has the keyboard as it goes down), with no wait for the screen
// between them, while modal windows and menus open and close, and through
// IBus with Anthy composing hiragana where the machine has them.  Each
// sequence must end as when the same keys are typed one by one, each once
// the screen is ready for it: the same screen (the window with the keyboard,
// the cell with the cursor, the yellow cells, the message line) and the same
// summary files saved by F12.  Typed slowly, kana typed into a cell that
// composes are saved composed.  Under a window manager where the machine has
// one (openbox).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "input_method_daemon.h"
#include "input_method_probe.h"
#include "shell/rule_context.h"
#include "window_run.h"
#include "x_keyboard.h"

namespace korvale::window {
namespace {

using testing::Script;
using testing::XConnection;
using Key = testing::XKeyboard::Key;
namespace key = testing::keysym;

Key alt(std::uint32_t sym) { return {sym, {key::kAlt}}; }
Key ctrl(std::uint32_t sym) { return {sym, {key::kControl}}; }

// Where the keys begin.
enum class KeysFrom {
    Cell,           // a cell of the main screen (the one it puts the cursor in when row < 0)
    Drop,           // row 8 dropped on row 4: the keys answer the question
    FormSelection,  // the form selection at the start
};

struct Sequence {
    const char* name;
    KeysFrom start;
    int row;
    int column;
    std::vector<Key> keys;
    // With an input method composing: what the slow run saves in the cell's
    // line ("" for nothing to look for).
    const char* composed;
    // The keys with no pause end as typed slowly.  Not so for kana typed at
    // once after the function-key screen closes: the first can be lost as
    // Qt hands the input method's focus back (the README says so); typed
    // slowly they compose, and the loop by hand measures them at speed.
    bool at_once = true;
};

constexpr int kType = shell::kBD_TypeNm;
constexpr int kFormat = shell::kBD_FormatCh;
constexpr int kClass = shell::kBD_Class;
const Key kana[] = {{'k'}, {'a'}, {'n'}, {'a'}};

const Sequence kSequences[] = {
    // A modal window opened and closed, then a key.
    {"F4_Return_Down", KeysFrom::Cell, 4, kType, {{key::kF4}, {key::kReturn}, {key::kDown}}, ""},
    {"F4_Esc_Down", KeysFrom::Cell, 4, kType, {{key::kF4}, {key::kEscape}, {key::kDown}}, ""},
    {"F10_Esc", KeysFrom::Cell, -1, 0, {{key::kF10}, {key::kEscape}}, ""},
    {"F10_Esc_Down", KeysFrom::Cell, -1, 0, {{key::kF10}, {key::kEscape}, {key::kDown}}, ""},
    {"drop_y_1_Return", KeysFrom::Drop, -1, 0, {{'y'}, {'1'}, {key::kReturn}}, ""},
    {"F8_Esc", KeysFrom::Cell, -1, 0, {{key::kF8}, {key::kEscape}}, ""},
    // Kana after a modal window closes go through the input method, in order.
    {"F8_Esc_ka_Return", KeysFrom::Cell, 3, kFormat, {{key::kF8}, {key::kEscape}, {'k'}, {'a'}, {key::kReturn}}, "か", false},
    {"F10_Esc_kana_Return", KeysFrom::Cell, 3, kFormat,
     {{key::kF10}, {key::kEscape}, kana[0], kana[1], kana[2], kana[3], {key::kReturn}}, "かな"},
    {"F4_Esc_kana_Return", KeysFrom::Cell, 3, kFormat,
     {{key::kF4}, {key::kEscape}, kana[0], kana[1], kana[2], kana[3], {key::kReturn}}, "かな"},
    // Keys with Alt or Ctrl wait in order with the others.
    {"AltO_Return_Up_Return", KeysFrom::Cell, 4, kType, {alt('o'), {key::kReturn}, {key::kUp}, {key::kReturn}}, ""},
    {"AltE_Down_Down_Return", KeysFrom::Cell, 3, kFormat, {alt('e'), {key::kDown}, {key::kDown}, {key::kReturn}}, ""},
    {"F8_Esc_CtrlI", KeysFrom::Cell, 3, kFormat, {{key::kF8}, {key::kEscape}, ctrl('i')}, ""},
    // Keys right after a question, the type list or the form selection.
    {"F4_Up_Return_12_Return", KeysFrom::Cell, 4, kType, {{key::kF4}, {key::kUp}, {key::kReturn}, {'1'}, {'2'}, {key::kReturn}}, ""},
    {"drop_n_1_Return", KeysFrom::Drop, -1, 0, {{'n'}, {'1'}, {key::kReturn}}, ""},
    {"form_selection_Down_Down_Return_12_Return", KeysFrom::FormSelection, -1, 0,
     {{key::kDown}, {key::kDown}, {key::kReturn}, {'1'}, {'2'}, {key::kReturn}}, ""},
    // The help window (modeless) as it opens: Esc hides it; Shift+F1 gives
    // the keyboard back to the main screen, where the keys after it act.
    {"F1_Esc", KeysFrom::Cell, 3, kClass, {{key::kF1}, {key::kEscape}}, ""},
    {"F1_ShiftF1_Down_1_Return", KeysFrom::Cell, 3, kClass,
     {{key::kF1}, {key::kF1, {key::kShift}}, {key::kDown}, {'1'}, {key::kReturn}}, ""},
};

// IBus with Anthy for the process, where the machine has it; whether it
// composes on the display is asked once a window run is there.
testing::InputMethodDaemon& input_method() {
    display();
    static testing::InputMethodDaemon daemon;
    return daemon;
}

bool input_method_composes(XConnection& x) {
    static const bool composes = input_method().ready() && testing::ibus_composes(x);
    return composes;
}

// The window that is to have the keyboard: a modal window when one is up,
// else the active form's.
QWidget* keyboard_window(WindowRun& w) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    platform::Form* form = w.s().desktop.ActiveForm();
    return form ? w.window(*form) : nullptr;
}

// That window has the keyboard, for Qt and for the X server.
bool keyboard_ready(WindowRun& w, XConnection& x) {
    QWidget* k = keyboard_window(w);
    return k && k->isVisible() && QApplication::activeWindow() == k && x.input_focus() == static_cast<uint32_t>(k->winId());
}

// What a person sees: the window with the keyboard, the cursor, the yellow
// cells, the message line, the form on the main screen.
std::string screen_state(WindowRun& w) {
    std::string window = "main screen";
    if (QMessageBox* box = testing::shown_message_box()) window = "box " + box->text().toStdString();
    else if (platform::Form* form = w.s().desktop.ActiveForm(); form != &w.s().main_screen.form()) {
        window = form ? "form " + form->Name() : "none";
    }
    if (QApplication::activePopupWidget()) window += " with a menu open";
    if (platform::Form& help = w.s().help.form(); help.Visible()) window += " with the help window shown";
    return window + " / " + w.s().main_screen.form().Caption() + " / " + yellow_cells(w) + " / " +
           w.s().main_screen.message().Caption();
}

// Presses keys from a thread of its own, as a keyboard does while the
// program is busy.
class Typist {
public:
    Typist(std::vector<Key> keys, int gap_ms) : keys_(std::move(keys)), gap_ms_(gap_ms) {}
    ~Typist() {
        if (thread_.joinable()) thread_.join();
    }
    void start() {
        thread_ = std::thread([this] {
            testing::XKeyboard keyboard;
            keyboard.type_all(keys_, gap_ms_);
            done_ = true;
        });
    }
    bool done() const { return done_; }

private:
    std::vector<Key> keys_;
    int gap_ms_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

struct Outcome {
    std::string failure;
    std::string screen;
    std::vector<std::string> saved;  // both forms' summary files
};

// Whether the input method answers key at the window now: a character typed
// into a cell that composes, or any key while a composition is under way.
bool for_the_input_method(WindowRun& w, const Key& key, const testing::Compositions& compositions) {
    if (!key.held.empty() || key.sym >= 0xff00) return compositions.composing && key.held.empty() && key.sym != key::kF12;
    QWidget* focus = QApplication::focusWidget();
    return compositions.composing || (focus && focus->testAttribute(Qt::WA_InputMethodEnabled) &&
                                      QApplication::activeWindow() == w.window(w.s().main_screen.form()));
}

// How the keys of a run are typed.
enum class Pace {
    Slowly,  // each key once the screen is ready for it (and the input method has answered the one before)
    AtOnce,  // gap_ms apart
    // While the window manager is stopped: the first two keys (a window
    // shown and the main screen made active again before the window manager
    // has mapped it), the others at once when the main screen is the active
    // form again; the window manager goes on once the program has acted on
    // every key (its screen is then slow_screen).
    WindowManagerLate,
};

// One run of a sequence.
Outcome type_sequence(const Sequence& sequence, Pace pace, int gap_ms, const std::string& slow_screen = "") {
    const bool slow = pace == Pace::Slowly;
    Outcome out;
    testing::InputMethodDaemon& ibus = input_method();
    WindowRun w;
    Script script(w.front);
    XConnection x;
    testing::XKeyboard keyboard;
    if (!keyboard.ok()) {
        out.failure = "the X server has no XTEST";
        return out;
    }
    const bool composing = input_method_composes(x);
    // IBus took Anthy: composing nothing is a fault, which would leave the
    // kana of these sequences untried.
    if (ibus.ready() && !composing) {
        out.failure = "IBus runs with Anthy, yet a line edit in a window composed nothing";
        return out;
    }
    testing::Compositions compositions([&w] { return w.focus_name(); });
    BoxAnswers answers;
    std::vector<std::string> layout;
    shell::MainScreen& main = w.s().main_screen;
    const bool two_first = pace == Pace::WindowManagerLate;
    Typist typist({sequence.keys.begin() + (two_first ? 2 : 0), sequence.keys.end()}, gap_ms);
    // The window manager goes on whatever the end of the run.
    bool manager_stopped = false;
    const std::unique_ptr<bool, void (*)(bool*)> go_on(&manager_stopped, [](bool* stopped) {
        if (*stopped) the_window_manager().go_on();
    });
    // A wait that times out says where the keyboard was, for Qt and for the
    // X server, and what the screen showed.
    script.on_timeout([&] {
        const auto id = [](QWidget* wd) {
            return wd ? wd->metaObject()->className() + std::string(" \"") + wd->windowTitle().toStdString() + "\" " +
                            std::to_string(wd->winId())
                      : std::string("none");
        };
        return "keyboard window " + id(keyboard_window(w)) + ", active " + id(QApplication::activeWindow()) +
               ", X focus " + std::to_string(x.input_focus()) + ", keys " + (typist.done() ? "all typed" : "not all typed") +
               ", screen " + screen_state(w);
    });
    if (sequence.start == KeysFrom::FormSelection) {
        shell::FormSelectDialog& dialog = w.s().form_select;
        script.when("the form selection with the keyboard", [&, s = settled()] {
            return dialog.form().Visible() && keyboard_ready(w, x) && keyboard_window(w) == w.window(dialog.form()) && s();
        }, [] {});
    } else {
        choose_first_form(w, script, layout);
        script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
            if (sequence.row >= 0) w.front.guarded([&] { main.body(sequence.row, sequence.column).SetFocus(); });
        });
        script.when("the keyboard on the main screen", [&w, &x, s = settled()] { return keyboard_ready(w, x) && s(); }, [&] {
            if (sequence.start != KeysFrom::Drop) return;
            // Row 8's name dragged onto row 4 and let go there: the question comes.
            QWidget* from = w.widget(main.body(8, shell::kBD_ObjAbbr));
            QWidget* onto = w.widget(main.body(4, shell::kBD_ObjAbbr));
            const QPoint target = onto->mapToGlobal(onto->rect().center());
            testing::post_button(from, true);
            QApplication::postEvent(from, new QMouseEvent(QEvent::MouseMove, QPointF(from->mapFromGlobal(target)),
                                                          QPointF(target), Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(from, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(from->mapFromGlobal(target)),
                                                          QPointF(target), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
        if (sequence.start == KeysFrom::Drop) {
            script.when("the question", [&w, &x] { return testing::shown_message_box() != nullptr && keyboard_ready(w, x); }, [] {});
        }
    }
    if (slow) {
        auto answered = std::make_shared<std::function<bool()>>([] { return true; });
        for (const Key& k : sequence.keys) {
            script.when("ready for the next key", [&w, &x, answered, s = settled()] { return keyboard_ready(w, x) && (*answered)() && s(); },
                        [&, k, answered] {
                            // A key the input method takes answers with its events.
                            if (composing && for_the_input_method(w, k, compositions)) {
                                *answered = [&compositions, n = compositions.seen.size()] { return compositions.seen.size() > n; };
                            } else {
                                *answered = [] { return true; };
                            }
                            keyboard.type(k);
                        });
        }
    } else if (pace == Pace::WindowManagerLate) {
        script.then("the first two keys, the window manager stopped", [&] {
            the_window_manager().stop();
            manager_stopped = true;
            keyboard.type(sequence.keys[0]);
            keyboard.type(sequence.keys[1]);
        });
        script.when("the main screen active again", [&] {
            return w.s().desktop.ActiveForm() == &main.form() && w.s().help.form().Visible();
        }, [&] { typist.start(); });
        script.when("every key acted on", [&] { return typist.done() && screen_state(w) == slow_screen; }, [&] {
            manager_stopped = false;
            the_window_manager().go_on();
        });
    } else {
        script.then("the keys", [&] { typist.start(); });
    }
    // The end: the same screen for a while, with the keyboard where it is to be.
    auto last = std::make_shared<std::pair<std::string, int>>();
    script.when("the screen settled", [&, last] {
        if (!typist.done() && !slow) return false;
        if (!keyboard_ready(w, x)) {
            last->second = 0;
            return false;
        }
        const std::string now = screen_state(w);
        last->second = now == last->first ? last->second + 1 : 0;
        last->first = now;
        return last->second >= 15;
    }, [&] {
        out.screen = screen_state(w);
        if (keyboard_window(w) != w.window(main.form())) {
            w.front.guarded([] { throw std::runtime_error("the keys left a window open"); });
            return;
        }
        answers.answering = true;
        testing::post_key(w.key_target(), Qt::Key_F12);
    });
    int status = 0;
    try {
        status = w.run();
    } catch (const std::runtime_error& e) {
        out.failure = std::string(e.what()) + ": " + out.screen;
    }
    out.failure += script.failure();
    if (!script.done()) out.failure += " stopped before: " + script.next_step();
    if (out.failure.empty() && status != 0) out.failure = "status " + std::to_string(status);
    for (const char* form : {"URIAGE.SMR", "TOKUI.SMR"}) {
        for (const std::string& line : lines_of(w.project / form)) out.saved.push_back(std::string(form) + ": " + line);
    }
    if (slow && composing && *sequence.composed) {
        const bool saved = std::any_of(out.saved.begin(), out.saved.end(),
                                       [&](const std::string& line) { return line.find(sequence.composed) != std::string::npos; });
        if (!saved) out.failure += std::string(" typed slowly, \"") + sequence.composed + "\" is not saved composed";
    }
    return out;
}

class TypeAhead : public ::testing::TestWithParam<Sequence> {};

// Each sequence with no pause between its keys ends as when typed slowly.
TEST_P(TypeAhead, EndsAsWhenTypedSlowly) {
    const Sequence& sequence = GetParam();
    const Outcome slowly = type_sequence(sequence, Pace::Slowly, 0);
    ASSERT_EQ(slowly.failure, "") << "typed slowly";
    if (!sequence.at_once) return;
    const Outcome fast = type_sequence(sequence, Pace::AtOnce, 0);
    EXPECT_EQ(fast.failure, "");
    EXPECT_EQ(fast.screen, slowly.screen);
    EXPECT_THAT(line_differences(fast.saved, slowly.saved), ::testing::IsEmpty());
}

// The loop run by hand: KORVALE_TYPE_AHEAD_RUNS=20 KORVALE_TYPE_AHEAD_GAPS=0,10,30,80.
TEST_P(TypeAhead, RepeatedAtTheGapsAskedFor) {
    const char* runs_text = std::getenv("KORVALE_TYPE_AHEAD_RUNS");
    if (!runs_text) GTEST_SKIP() << "a loop run by hand (KORVALE_TYPE_AHEAD_RUNS)";
    const char* gaps_text = std::getenv("KORVALE_TYPE_AHEAD_GAPS");
    std::vector<int> gaps;
    for (const std::string& gap : vb::Split(gaps_text ? gaps_text : "0,10,30,80", ",")) gaps.push_back(std::stoi(gap));
    const Sequence& sequence = GetParam();
    const Outcome slowly = type_sequence(sequence, Pace::Slowly, 0);
    ASSERT_EQ(slowly.failure, "");
    for (int gap : gaps) {
        int same = 0;
        const int runs = std::atoi(runs_text);
        for (int i = 0; i < runs; ++i) {
            const Outcome fast = type_sequence(sequence, Pace::AtOnce, gap);
            const bool ok = fast.failure.empty() && fast.screen == slowly.screen && fast.saved == slowly.saved;
            if (ok) ++same;
            else ADD_FAILURE() << gap << " ms, run " << i << ": " << fast.failure << " / " << fast.screen << " / expected "
                               << slowly.screen << " / " << ::testing::PrintToString(line_differences(fast.saved, slowly.saved));
        }
        std::printf("%s at %d ms: %d of %d as typed slowly\n", sequence.name, gap, same, runs);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TypeAhead, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// F1, Shift+F1 and keys after them typed while the window manager is busy:
// it maps the help window, and gives it the keyboard as a new window, only
// after the program has acted on every key.  The keyboard ends on the main
// screen all the same, where Shift+F1 sent it.
TEST(TypeAheadHelpWindow, TheMainScreenKeepsTheKeyboardWhenTheWindowManagerMapsTheHelpWindowLate) {
    if (!window_manager()) GTEST_SKIP() << "no window manager (openbox) on this machine";
    const auto sequence = std::find_if(std::begin(kSequences), std::end(kSequences), [](const Sequence& s) {
        return std::string(s.name) == "F1_ShiftF1_Down_1_Return";
    });
    ASSERT_NE(sequence, std::end(kSequences));
    const Outcome slowly = type_sequence(*sequence, Pace::Slowly, 0);
    ASSERT_EQ(slowly.failure, "") << "typed slowly";
    const Outcome late = type_sequence(*sequence, Pace::WindowManagerLate, 0, slowly.screen);
    EXPECT_EQ(late.failure, "");
    EXPECT_EQ(late.screen, slowly.screen);
    EXPECT_THAT(line_differences(late.saved, slowly.saved), ::testing::IsEmpty());
}

}  // namespace
}  // namespace korvale::window
