/*
 * Exercises a dialog that gathers routine declarations while forms are analysed, then writes them
 * to the run log and shows them in a modal window. The tests feed it with RoutineAppend and
 * RoutineDelete and finish with OtrListSub, which opens the form; a modal driver on the desktop
 * then answers in place of a user. Message mode, forms-done count and add-in flag are fixture
 * members that the dialog reads through its host, so changing one between calls changes what the
 * next call does. An entry must therefore be appended while the mode is "Msg" and the count is 0.
 */
#include "shell/routine_list_dialog.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "shell/run_end_harness.h"
#include "vb/errors.h"

namespace korvale::shell {
namespace {

using testing::abort_line;
using testing::kSeparator;
using testing::RunEndWorld;

// log_lines converts the run log to UTF-8, so the expected marker lines are compared in that
// encoding.
const std::string kHead = "▼▼▼ KORVALE の高級イベントルーチンではないものの一覧（開始）▼▼▼";
const std::string kFoot = "▲▲▲ KORVALE の高級イベントルーチンではないものの一覧（終了）▲▲▲";

// The RunEndWorld base is built before the members, so desktop, end and help exist by the time
// forms and dialog are constructed from them.
class RoutineListTest : public ::testing::Test, protected RunEndWorld {
protected:
    RoutineListTest() {
        main.Show();
        // Runs when the dialog opens modally. A failed ASSERT leaves the lambda before a key is
        // pressed.
        desktop.modal_driver = [this](platform::Form& f) {
            ASSERT_EQ(&f, &dialog.form());
            ++showings;
            EXPECT_EQ(dialog.prompt().Caption(), "高級イベントルーチン名にスペルミスがないかご確認ください。");
            // Must still be false while the window is open, so a true value after OtrListSub can
            // only come from the answer.
            EXPECT_FALSE(state.G_OtrListOk);
            // The key is read at showing time, so a test may change answer_key up to its call of
            // OtrListSub.
            keyboard.press(answer_key);
        };
    }

    // n forms in the project, the first `chosen` of them chosen.
    void project(int n, int chosen) {
        forms.clear();
        for (int i = 0; i < n; ++i) {
            const std::string path = "F" + std::to_string(i) + ".FRM";
            forms.FormSlctAddItem(path);
            if (i < chosen) forms.Selected(i, true);
        }
        // Keeps the count equal to the number of forms marked as chosen above.
        form_state.G_FormsSelectedC = static_cast<vb::Integer>(chosen);
    }

    FormSelectState form_state;
    FormSelectDialog forms{desktop,
                           FormSelectHost{end, help, [](const std::string& p, std::string&) { return "FR_" + p; },
                                          [] {}, [] { return false; }},
                           form_state};
    // This and the next members are declared ahead of dialog because members are initialised in
    // declaration order and its host is built from them.
    std::string G_MsgMode = "Msg";
    vb::Integer G_FormsDone = 0;
    vb::Boolean G_AddIn = false;
    RoutineListState state;
    RoutineListDialog dialog{desktop, RoutineListHost{end, forms, G_MsgMode, G_FormsDone, G_AddIn}, state};
    platform::Keyboard keyboard{desktop};
    int showings = 0;
    int answer_key = platform::vbKeyReturn;
};

// Five declarations are appended and three stay: the one made in "MsgLess" mode and the one made
// after a form is done are ignored. Sorting covers the whole text with its kind in front, so
// "Function alpha" precedes "Sub Beta()".
TEST_F(RoutineListTest, FilledOnlyByTheFirstFullAnalysisAndSorted) {
    dialog.RoutineAppend("Zeta()", "Sub ");
    dialog.RoutineAppend("alpha(x As Integer) As Long", "Function ");
    dialog.RoutineAppend("Beta()", "Sub ");
    G_MsgMode = "MsgLess";
    dialog.RoutineAppend("Quiet()", "Sub ");
    G_MsgMode = "Msg";
    G_FormsDone = 1;
    dialog.RoutineAppend("Later()", "Sub ");

    const platform::Control& list = dialog.list();
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), "Function alpha(x As Integer) As Long");
    EXPECT_EQ(list.List(1), "Sub Beta()");
    EXPECT_EQ(list.List(2), "Sub Zeta()");
}

TEST_F(RoutineListTest, LaterFormsRemoveEveryEqualDeclaration) {
    dialog.RoutineAppend("HD_Cde_Chek(v)", "Function ");
    dialog.RoutineAppend("HD_Cde_Chek(v)", "Function ");  // declared alike in two modules
    dialog.RoutineAppend("HD_Cde_Chek(w)", "Function ");
    dialog.RoutineDelete("HD_Cde_Chek(v)", "Function ");  // first form: nothing is removed
    EXPECT_EQ(dialog.list().ListCount(), 3);

    // With one form done, a single delete removes both equal entries, 3 down to 1. The parameter
    // list is part of the comparison, so the (w) entry stays.
    G_FormsDone = 1;
    dialog.RoutineDelete("HD_Cde_Chek(v)", "Function ");
    ASSERT_EQ(dialog.list().ListCount(), 1);
    EXPECT_EQ(dialog.list().List(0), "Function HD_Cde_Chek(w)");
}

TEST_F(RoutineListTest, ListIsLoggedBetweenItsMarkersAndShown) {
    project(1, 1);
    dialog.RoutineAppend("Helper()", "Sub ");
    dialog.RoutineAppend("Calc(a As Long) As Long", "Function ");

    dialog.OtrListSub();

    // The entries are logged in list order, not in the order they were appended.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{kHead, "-- Function Calc(a As Long) As Long",
                                                     "-- Sub Helper()", kFoot}));
    EXPECT_EQ(showings, 1);
    EXPECT_TRUE(state.G_OtrListOk);
}

TEST_F(RoutineListTest, WhenTheListIsLoggedAndShown) {
    // `done` counts the forms finished before the current one, so with five forms the last has
    // done = 4. The first row has done = 2 with three chosen, the last of the chosen ones, yet
    // reports nothing because two forms of the project were left out.
    struct Case {
        const char* what;
        int forms, chosen, done;
        const char* msg_mode;
        const char* edition_code;
        vb::Integer omit_inf;
        bool batch, tool, add_in;
        bool logged, shown;
    } cases[] = {
        {"three of five chosen, last of them", 5, 3, 2, "Msg", "", 1, false, false, false, false, false},
        {"all five chosen, fourth", 5, 5, 3, "Msg", "", 1, false, false, false, false, false},
        {"all five chosen, fifth", 5, 5, 4, "Msg", "", 1, false, false, false, true, true},
        {"one form", 1, 1, 0, "Msg", "", 1, false, false, false, true, true},
        {"quiet re-analysis", 1, 1, 0, "MsgLess", "", 1, false, false, false, false, false},
        {"/make", 1, 1, 0, "Msg", "", 0, true, true, false, true, false},
        {"/tool", 1, 1, 0, "Msg", "", 0, false, true, false, true, false},
        {"/adin", 1, 1, 0, "Msg", "", 0, false, true, true, true, true},
        {"pqm without a switch", 1, 1, 0, "Msg", "pqm", 1, false, false, false, false, true},
        {"pqm with a switch", 1, 1, 0, "Msg", "pqm", 0, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is closed before its file is removed, so that each row starts without an open
        // file or lines from the row before.
        analysis::LogClose(log);
        std::filesystem::remove(dir / "KORVALE.LOG");
        std::filesystem::remove(dir / "ZENTRIK.LOG");
        // The previous row may have left a count of 4 or the mode "MsgLess", and either would make
        // RoutineAppend drop the entry.
        G_FormsDone = 0;
        G_MsgMode = "Msg";
        dialog.clear();
        dialog.RoutineAppend("Helper()", "Sub ");
        project(c.forms, c.chosen);
        // The row's own values go in only after the append, for the same reason.
        G_FormsDone = static_cast<vb::Integer>(c.done);
        G_MsgMode = c.msg_mode;
        shell.G_Spec = c.edition_code;
        shell.G_OmitInf = c.omit_inf;
        shell.G_Batch = c.batch;
        shell.G_ToolMode = c.tool;
        G_AddIn = c.add_in;
        showings = 0;

        dialog.OtrListSub();

        EXPECT_EQ(!log_lines().empty(), c.logged);
        EXPECT_EQ(showings, c.shown ? 1 : 0);
    }
}

// The project matches the "one form" case that is logged and shown; only the appended entry is
// missing.
TEST_F(RoutineListTest, EmptyListIsNeitherLoggedNorShown) {
    project(1, 1);
    dialog.OtrListSub();
    EXPECT_TRUE(log_lines().empty());
    EXPECT_EQ(showings, 0);
}

TEST_F(RoutineListTest, CorrectEndsTheRunWithTheLogShown) {
    project(1, 1);
    dialog.RoutineAppend("Helper()", "Sub ");
    answer_key = platform::vbKeyEscape;

    // Escape ends the run by an exception that passes out through the modal call.
    EXPECT_THROW(dialog.OtrListSub(), vb::ProgramEnd);

    // The abort line comes after the foot marker, so the list is already in the log when the
    // window opens.
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{kHead, "-- Sub Helper()", kFoot, abort_line(G_ProjPath), kSeparator}));
    EXPECT_EQ(viewer.shown(), std::vector<std::string>{(dir / "KORVALE.LOG").string()});
}

TEST_F(RoutineListTest, ActivationSelectsTheFirstEntry) {
    project(1, 1);
    dialog.RoutineAppend("B()", "Sub ");
    dialog.RoutineAppend("A()", "Sub ");
    // Replaces the fixture's driver, so neither its checks nor its key press take place here.
    desktop.modal_driver = [this](platform::Form&) {
        // The selection is checked while the window is open; entry 0 is "Sub A()" although B() was
        // appended first.
        EXPECT_EQ(dialog.list().ListIndex(), 0);
        platform::Mouse(desktop).click(dialog.ok_button());
    };
    dialog.OtrListSub();
    EXPECT_TRUE(state.G_OtrListOk);
}

}  // namespace
}  // namespace korvale::shell
