// Keys typed ahead, as a person types into a data-entry screen: sent through
// the X server to the window that has the keyboard at each key, with no wait
// for the screen between them, while modal windows open and close.  Each
// sequence must end as when the same keys are typed one by one, each once the
// screen is ready for it: the same screen (the window with the keyboard, the
// cell with the cursor, the yellow cells, the message line) and the same
// summary file saved by F12.  Under a window manager where the machine has
// one (openbox).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "shell/rule_context.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using testing::Script;
using testing::XConnection;

// X key symbols.
constexpr uint32_t kSymF4 = 0xffc1, kSymF8 = 0xffc5, kSymF10 = 0xffc7, kSymReturn = 0xff0d, kSymEscape = 0xff1b, kSymDown = 0xff54;

struct Sequence {
    const char* name;
    // The row whose type cell has the cursor before the keys (-1: the cursor
    // stays where the main screen puts it); drop: a row is dropped on another
    // first and the keys answer its question.
    int type_row;
    bool drop;
    std::vector<uint32_t> keys;
};

const Sequence kSequences[] = {
    {"F4_Return_Down", 4, false, {kSymF4, kSymReturn, kSymDown}},
    {"F4_Esc_Down", 4, false, {kSymF4, kSymEscape, kSymDown}},
    {"F10_Esc", -1, false, {kSymF10, kSymEscape}},
    {"F10_Esc_Down", -1, false, {kSymF10, kSymEscape, kSymDown}},
    {"drop_y_1_Return", -1, true, {'y', '1', kSymReturn}},
    {"F8_Esc", -1, false, {kSymF8, kSymEscape}},
};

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

// What a person sees: the window with the keyboard, the cursor, the yellow cells, the message line.
std::string screen_state(WindowRun& w) {
    std::string window = "main screen";
    if (QMessageBox* box = testing::shown_message_box()) window = "box " + box->text().toStdString();
    else if (platform::Form* form = w.s().desktop.ActiveForm(); form != &w.s().main_screen.form()) {
        window = form ? "form " + form->Name() : "none";
    }
    return window + " / " + yellow_cells(w) + " / " + w.s().main_screen.message().Caption();
}

// Sends keys from a thread of its own, as a keyboard does while the program
// is busy: each to the window with the X server's input focus as it goes.
class Typist {
public:
    Typist(std::vector<uint32_t> keys, int gap_ms) : keys_(std::move(keys)), gap_ms_(gap_ms) {}
    ~Typist() {
        if (thread_.joinable()) thread_.join();
    }
    void start() {
        thread_ = std::thread([this] {
            XConnection x;
            for (std::size_t i = 0; i < keys_.size(); ++i) {
                if (i > 0 && gap_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms_));
                x.type_key(keys_[i]);
            }
            done_ = true;
        });
    }
    bool done() const { return done_; }

private:
    std::vector<uint32_t> keys_;
    int gap_ms_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

struct Outcome {
    std::string failure;
    std::string screen;
    std::vector<std::string> saved;
};

// One run of a sequence: gap_ms between keys, or, with slow, each key once the
// screen is ready for it.
Outcome type_sequence(const Sequence& sequence, bool slow, int gap_ms) {
    Outcome out;
    WindowRun w;
    Script script(w.front);
    XConnection x;
    BoxAnswers answers;
    std::vector<std::string> layout;
    shell::MainScreen& main = w.s().main_screen;
    Typist typist(sequence.keys, gap_ms);
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
        if (sequence.type_row >= 0) w.front.guarded([&] { main.body(sequence.type_row, shell::kBD_TypeNm).SetFocus(); });
    });
    script.when("the keyboard on the main screen", [&w, &x, s = settled()] { return keyboard_ready(w, x) && s(); }, [&] {
        if (!sequence.drop) return;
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
    if (sequence.drop) script.when("the question", [] { return testing::shown_message_box() != nullptr; }, [] {});
    if (slow) {
        for (uint32_t key : sequence.keys) {
            script.when("ready for the next key", [&w, &x, s = settled()] { return keyboard_ready(w, x) && s(); }, [&x, key] { x.type_key(key); });
        }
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
    out.saved = lines_of(w.project / "URIAGE.SMR");
    return out;
}

class TypeAhead : public ::testing::TestWithParam<Sequence> {};

// Each sequence with no pause between its keys ends as when typed slowly.
TEST_P(TypeAhead, EndsAsWhenTypedSlowly) {
    const Sequence& sequence = GetParam();
    const Outcome slowly = type_sequence(sequence, true, 0);
    ASSERT_EQ(slowly.failure, "") << "typed slowly";
    const Outcome fast = type_sequence(sequence, false, 0);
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
    const Outcome slowly = type_sequence(sequence, true, 0);
    ASSERT_EQ(slowly.failure, "");
    for (int gap : gaps) {
        int same = 0;
        const int runs = std::atoi(runs_text);
        for (int i = 0; i < runs; ++i) {
            const Outcome fast = type_sequence(sequence, false, gap);
            const bool ok = fast.failure.empty() && fast.screen == slowly.screen && fast.saved == slowly.saved;
            if (ok) ++same;
            else ADD_FAILURE() << gap << " ms, run " << i << ": " << fast.failure << " / " << fast.screen << " / expected "
                               << slowly.screen;
        }
        std::printf("%s at %d ms: %d of %d as typed slowly\n", sequence.name, gap, same, runs);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TypeAhead, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvale::window
