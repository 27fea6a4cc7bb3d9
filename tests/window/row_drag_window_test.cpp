// Row drag on the main screen as a person does it: the button pressed on a
// row's name cell, the pointer moved with it held, and let go on another row,
// under a window manager where the machine has one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/rule_context.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using testing::Script;

constexpr long kBlue = 0xFF0000;
constexpr const char* kDragMessage = " をドラッグアンドドロップ操作で移動しています。";

// The held left button moving to a point of the screen, as Qt sends it to the
// widget that took the press.
void post_move(QWidget* grabber, QPoint global) {
    const QPointF local(grabber->mapFromGlobal(global));
    QApplication::postEvent(grabber, new QMouseEvent(QEvent::MouseMove, local, QPointF(global), Qt::NoButton,
                                                     Qt::LeftButton, Qt::NoModifier));
}

void post_release(QWidget* grabber, QPoint global) {
    const QPointF local(grabber->mapFromGlobal(global));
    QApplication::postEvent(grabber, new QMouseEvent(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton,
                                                     Qt::NoButton, Qt::NoModifier));
}

struct Drag {
    WindowRun& w;
    platform::Control& name_cell(int row) { return w.s().main_screen.body(row, shell::kBD_ObjAbbr); }
    QWidget* cell(int row) { return w.widget(name_cell(row)); }
    QPoint middle_of(int row) { return cell(row)->mapToGlobal(cell(row)->rect().center()); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int row = 4; row <= 9; ++row) out.push_back(vb::Trim(name_cell(row).Text()));
        return out;
    }
    std::string message() { return w.s().main_screen.message().Caption(); }
    // The shown row whose name is name, -1 when none.
    int shown(const std::string& name) {
        for (int row = 0; row < shell::kShownRows; ++row) {
            if (vb::Trim(name_cell(row).Text()) == name) return row;
        }
        return -1;
    }
    // The cell with the focus by its column and the name of its row: "BD_InOutM of DenDate".
    std::string cursor() {
        platform::Control* c = w.s().desktop.ActiveControl();
        if (!c || c->Index() < 0 || c->Parent() != &w.s().main_screen.form()) return "(not in a row) " + w.focus_name();
        return c->Name() + " of " + vb::Trim(name_cell(c->Index()).Text());
    }
    // The item-length total as the window shows it.
    std::string total() {
        auto* edit = qobject_cast<QLineEdit*>(w.widget(w.s().main_screen.tail()));
        return edit ? edit->text().toStdString() : "(no text box)";
    }
    // What a person sees while dragging: the dragged row's cell highlighted and the message.
    std::string seen(int row) {
        platform::Control& c = name_cell(row);
        const bool highlighted = c.BackColor() == kBlue && c.ForeColor() == 0xFFFFFF;
        // Once the drag is over the message line tells of the current item again.
        const bool dragging = message().find(kDragMessage) != std::string::npos;
        return std::string(highlighted ? "highlighted" : "plain") + "," + (dragging ? message() : " no drag message");
    }
};

// The window manager places and frames the window after it is shown: the
// pointer's points are taken once it stays where it is.
std::function<bool()> in_its_place(WindowRun& w) {
    return [&w, last = std::make_shared<std::pair<QPoint, int>>()] {
        const QPoint at = w.window(w.s().main_screen.form())->mapToGlobal(QPoint(0, 0));
        last->second = at == last->first ? last->second + 1 : 0;
        last->first = at;
        return last->second >= 10;
    };
}

TEST(WindowRowDrag, PressMoveAndReleaseOnAnotherRowMovesTheRow) {
    WindowRun w;
    Drag d{w};
    Script script(w.front);
    std::vector<std::string> layout, questions, seen;
    std::vector<std::string> before;
    std::string total_before;
    choose_first_form(w, script, layout);
    script.when("the main screen", [&w] { return main_screen_ready(w); }, [] {});
    script.when("the window in its place", in_its_place(w), [&] {
        before = d.names();
        total_before = d.total();
        // Pressed on the name cell of row 6 and taken over row 5 to row 4.
        testing::post_button(d.cell(6), true);
        post_move(d.cell(6), d.middle_of(5));
        post_move(d.cell(6), d.middle_of(4));
    });
    script.when("over row 4", settled(), [&] {
        seen.push_back("over row 4: " + d.seen(6));
        testing::screenshot(w.window(w.s().main_screen.form()), "row_drag");
        post_release(d.cell(6), d.middle_of(4));
    });
    script.when("the question", [] { return testing::shown_message_box() != nullptr; }, [&] {
        questions.push_back(testing::shown_message_box()->text().toStdString());
        testing::answer_box(QStringLiteral("はい"));
    });
    script.when("the move", settled(), [&] {
        seen.push_back("moved: " + d.seen(4));
        seen.push_back(d.names()[0] + " " + d.names()[1] + " " + d.names()[2]);
        seen.push_back("total " + d.total());
        // Esc while dragging: no drop.
        testing::post_button(d.cell(5), true);
        post_move(d.cell(5), d.middle_of(7));
    });
    script.when("over row 7", settled(), [&] {
        seen.push_back("over row 7: " + d.seen(5));
        testing::post_key(d.cell(5)->window(), Qt::Key_Escape);
    });
    script.when("Esc taken", settled(), [&] {
        seen.push_back("Esc: " + d.seen(5));
        post_release(d.cell(5), d.middle_of(7));
        // Let go outside the window: no drop either.
        testing::post_button(d.cell(5), true);
        post_move(d.cell(5), d.middle_of(8));
    });
    script.when("over row 8", settled(), [&] {
        QWidget* window = w.window(w.s().main_screen.form());
        const QPoint outside = window->mapToGlobal(QPoint(window->width() + 40, window->height() / 2));
        post_move(d.cell(5), outside);
        post_release(d.cell(5), outside);
    });
    script.when("the drop outside", settled(), [&] {
        seen.push_back("outside: " + d.seen(5));
        seen.push_back(d.names()[0] + " " + d.names()[1] + " " + d.names()[2] + " " + d.names()[3] + " " +
                       d.names()[4]);
    });
    close_the_run(w, script);
    w.run();

    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
    ASSERT_EQ(before.size(), 6u);
    const std::string A = before[0], B = before[1], C = before[2], D = before[3], E = before[4];
    EXPECT_THAT(questions, ::testing::ElementsAre(C + " を " + A + " の直前に移動しますか？"));
    ASSERT_FALSE(vb::Trim(total_before).empty());
    EXPECT_THAT(seen, ::testing::ElementsAre(
                          "over row 4: highlighted, " + C + kDragMessage, "moved: plain, no drag message",
                          C + " " + A + " " + B, "total " + total_before, "over row 7: highlighted, " + A + kDragMessage,
                          "Esc: plain, no drag message", "outside: plain, no drag message",
                          C + " " + A + " " + B + " " + D + " " + E));
}

// A row moved in either display (F5 shows the names whole): afterwards the
// message line tells of the current item again, as before the drag, and the
// window's one caret is in the cell with the cursor (where the keys go).
TEST(WindowRowDrag, AfterAMoveInEitherDisplayTheCurrentItemHasTheMessageAndTheOneCaret) {
    struct Case {
        const char* display;
        bool full;
    };
    for (const Case& k : {Case{"partial", false}, Case{"full", true}}) {
        SCOPED_TRACE(k.display);
        WindowRun w;
        Drag d{w};
        Script script(w.front);
        std::vector<std::string> layout, seen;
        std::string before, moved, current;
        // Where the window shows its caret: the widget with Qt's focus.
        auto caret = [&w]() -> std::string {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) return "(no focus)";
            for (platform::Control* c : w.s().main_screen.form().controls()) {
                if (w.widget(*c) == focus) return c->display_name();
            }
            return "(no cell)";
        };
        choose_first_form(w, script, layout);
        script.when("the main screen", [&w] { return main_screen_ready(w); }, [&] {
            if (k.full) testing::post_key(w.key_target(), Qt::Key_F5);
        });
        script.when("the window in its place", in_its_place(w), [&] {
            before = d.message();
            current = w.focus_name();
            moved = vb::Trim(d.name_cell(8).Text());
            // Row 8's name dragged over row 6 onto row 4.
            testing::post_button(d.cell(8), true);
            post_move(d.cell(8), d.middle_of(6));
            post_move(d.cell(8), d.middle_of(4));
        });
        script.when("over row 4", settled(), [&] { post_release(d.cell(8), d.middle_of(4)); });
        script.when("the question", [] { return testing::shown_message_box() != nullptr; },
                    [] { testing::answer_box(QStringLiteral("はい")); });
        // The caret shows once the window manager has given the main screen
        // the keyboard back from the question.
        script.when("the move, the main screen active",
                    [&w, s = settled()] { return s() && QApplication::activeWindow() == w.window(w.s().main_screen.form()); },
                    [&] {
            seen.push_back("row 4: " + vb::Trim(d.name_cell(4).Text()));
            seen.push_back(std::string("message: ") + (d.message() == before ? "the current item's" : d.message()));
            seen.push_back("cursor " + (w.focus_name() == current ? std::string("where it was") : w.focus_name()) +
                           ", caret " + (caret() == current ? std::string("there") : caret()));
            testing::screenshot(w.window(w.s().main_screen.form()), std::string("row_moved_") + k.display);
        });
        close_the_run(w, script);
        w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        EXPECT_THAT(seen, ::testing::ElementsAre("row 4: " + moved, "message: the current item's",
                                                 "cursor where it was, caret there"));
    }
}

// A drag from one shown row onto another, held over the target for a moment.
void drag_onto(Drag& d, Script& script, const std::string& from, const std::string& onto) {
    auto rows = std::make_shared<std::pair<int, int>>(-1, -1);
    script.then("the drag of " + from, [&d, rows, from, onto] {
        *rows = {d.shown(from), d.shown(onto)};
        if (rows->first < 0 || rows->second < 0) return;
        testing::post_button(d.cell(rows->first), true);
        post_move(d.cell(rows->first), d.middle_of((rows->first + rows->second) / 2));
        post_move(d.cell(rows->first), d.middle_of(rows->second));
    });
    script.when("over " + onto, settled(), [&d, rows] {
        if (rows->first >= 0 && rows->second >= 0) post_release(d.cell(rows->first), d.middle_of(rows->second));
    });
}

// After a section button has scrolled the table (ボディ, テイル), Tanka's row
// moved before Suryo's: the cursor is on its item again, in the focus colour
// and with the item's message; a digit typed there is taken, Enter goes on,
// and F12 saves the moved row and the typed value.
TEST(WindowRowDrag, AfterASectionJumpAMovedRowLeavesTheCursorOnItsItem) {
    for (const char* button : {"CM_ToBody", "CM_ToTail"}) {
        SCOPED_TRACE(button);
        WindowRun w;
        Drag d{w};
        Script script(w.front);
        const std::vector<std::string> before = lines_of(w.project / "URIAGE.SMR");
        std::vector<std::string> layout, seen;
        std::string prompt;
        choose_first_form(w, script, layout);
        script.when("the main screen", [&w] { return main_screen_ready(w); }, [] {});
        script.when("the window in its place", in_its_place(w), [&] {
            testing::post_click(w.widget(w.s().main_screen.form().control(button)));
        });
        script.when("the jump", settled(), [&] {
            seen.push_back("jump: top row " + std::to_string(w.s().qnvb.PP.TopDe) + ", " + d.cursor());
            prompt = d.message();
        });
        drag_onto(d, script, "Tanka", "Suryo");
        script.when("the question", [] { return testing::shown_message_box() != nullptr; },
                    [] { testing::answer_box(QStringLiteral("はい")); });
        script.when("the move", settled(), [&] {
            seen.push_back("moved: " + d.cursor() + ", " + yellow_cells(w) + ", message " +
                           (d.message() == prompt ? std::string("the item's") : d.message()));
            testing::screenshot(w.window(w.s().main_screen.form()), std::string("row_moved_after_") + button);
            testing::post_text(w.key_target(), QStringLiteral("1"));
        });
        script.when("typed", settled(), [&] {
            seen.push_back("typed: " + w.focus_and_text());
            testing::post_key(w.key_target(), Qt::Key_Return, QStringLiteral("\r"));
        });
        script.when("Enter", settled(), [&] { seen.push_back("Enter: " + d.cursor()); });
        BoxAnswers answers;
        generate(w, script, answers);
        const int status = w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        EXPECT_EQ(status, 0) << w.diagnostics.str();
        // The move takes a row out before it puts it back: the table, one
        // row longer than the rows shown, scrolls back to its top for that
        // moment, and the cursor goes along with its row.
        EXPECT_THAT(seen, ::testing::ElementsAre("jump: top row 1, BD_InOutM of DenDate",
                                                 "moved: BD_InOutM of DenDate, only BD_InOutM(1), message the item's",
                                                 "typed: BD_InOutM(1) [1202]", "Enter: BD_TypeNm of DenDate"));
        // The saved table: Tanka before Suryo, DenDate's code as typed, and
        // the extended part's telegram rows those of the part (as any
        // generation of the example writes them); every other line as it was.
        std::vector<std::string> expected = before;
        for (std::string& line : expected) {
            if (line == "Obj = HD_DenDate 2202 date 10 - A L Y 0 YYYY/MM/DD - N 1") {
                line = "Obj = HD_DenDate 1202 date 10 - A L Y 0 YYYY/MM/DD - N 1";
            }
            if (line == "MaxDetails = 10 3 5 2 1 1 1 0 0 0") line = "MaxDetails = 10 3 5 2 1 1 1 5 0 0";
        }
        auto suryo = std::find(expected.begin(), expected.end(), "Obj = BD_Suryo 2202 numb 5 - A R N 0 #,##0 - N 1");
        ASSERT_NE(suryo, expected.end());
        ASSERT_EQ(*(suryo + 1), "Obj = BD_Tanka 2202 numb 6 - A R N 0 ##,##0 - N 1");
        std::iter_swap(suryo, suryo + 1);
        EXPECT_THAT(line_differences(lines_of(w.project / "URIAGE.SMR"), expected), ::testing::IsEmpty());
    }
}

// In the same state a drop that is refused (the prefixes' order) or answered
// いいえ moves nothing, and the message line tells of the current item again.
TEST(WindowRowDrag, AfterASectionJumpARefusedOrDeclinedDropLeavesNoDragMessage) {
    struct Case {
        const char* what;
        const char* onto;
        const char* answer;
    };
    for (const Case& k : {Case{"いいえ", "Suryo", "いいえ"}, Case{"refused", "TokuNm", "OK"}}) {
        SCOPED_TRACE(k.what);
        WindowRun w;
        Drag d{w};
        Script script(w.front);
        std::vector<std::string> layout, seen, questions;
        std::string prompt;
        choose_first_form(w, script, layout);
        script.when("the main screen", [&w] { return main_screen_ready(w); }, [] {});
        script.when("the window in its place", in_its_place(w), [&] {
            testing::post_click(w.widget(w.s().main_screen.form().control("CM_ToBody")));
        });
        script.when("the jump", settled(), [&] { prompt = d.message(); });
        drag_onto(d, script, "Tanka", k.onto);
        script.when("the box", [] { return testing::shown_message_box() != nullptr; }, [&] {
            questions.push_back(testing::shown_message_box()->text().toStdString());
            testing::answer_box(QString::fromUtf8(k.answer));
        });
        script.when("the box answered", settled(), [&] {
            seen.push_back(std::string("message ") + (d.message() == prompt ? "the item's" : d.message()));
            seen.push_back(d.cursor() + ", " + yellow_cells(w));
            seen.push_back("Tanka shown in row " + std::to_string(d.shown("Tanka")) + ", Suryo in row " +
                           std::to_string(d.shown("Suryo")));
        });
        close_the_run(w, script);
        w.run();

        EXPECT_EQ(script.failure(), "");
        EXPECT_TRUE(script.done()) << "stopped before: " << script.next_step();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_THAT(questions[0], ::testing::StartsWith("Tanka を " + std::string(k.onto) + " の直前に移動"));
        EXPECT_FALSE(prompt.empty());
        EXPECT_THAT(seen, ::testing::ElementsAre("message the item's", "BD_InOutM of DenDate, only BD_InOutM(0)",
                                                 "Tanka shown in row 6, Suryo in row 5"));
    }
}

}  // namespace
}  // namespace korvale::window
