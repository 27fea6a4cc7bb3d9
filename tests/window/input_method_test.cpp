// The input method at the window: the keys come from the X server, so they
// take the way a person's do (through Qt's input method first).  A cell whose
// mode keeps the input method away says so to it, and the screen's function
// keys reach the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QInputMethodQueryEvent>
#include <string>
#include <vector>

#include "window_run.h"
#include "x_display.h"

namespace korvale::window {
namespace {

using testing::Script;

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kF12 = 0xffc9;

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
    // The cell with the focus answers the input method's question.
    auto note = [&w, &seen](const std::string& what) {
        QWidget* focus = QApplication::focusWidget();
        QInputMethodQueryEvent query(Qt::ImEnabled);
        if (focus) QApplication::sendEvent(focus, &query);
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

}  // namespace
}  // namespace korvale::window
