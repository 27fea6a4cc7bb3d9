/*
 * Works the dialog that picks the forms to generate, with scripted keys and clicks in place of a
 * person. Forms enter its list by path, and a lookup callback gives the object name or the reason
 * a path is passed over. FormSlctInit then settles the choice, by itself for a batch run, a single
 * form or an empty list and otherwise by showing the dialog, and FormSlctGetItem walks the chosen
 * paths. The tests add their forms before FormSlctInit and, where a showing is expected, install
 * their script before it too. The count of chosen forms is read from the state record the dialog
 * shares with the fixture.
 */
#include "shell/form_select_dialog.h"

#include <gtest/gtest.h>

#include <map>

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

const std::string kNoneChosen = std::string("生成対象のフォーム類が選択されていません。") + "\r\n\r\n" +
                                "生成処理の対象となるフォーム類(一つまたは複数個)を選択してください。";

// The dialog is built from the state record and from callbacks into this object, so those members
// are declared before it. The callbacks read the fixture when they are called: names added after
// construction are still found.
class FormSelectTest : public ::testing::Test, protected RunEndWorld {
protected:
    FormSelectTest() { main.Show(); }

    // The object names the form modules yield ("" for a file that is no form,
    // whose reason is then "no form").
    std::map<std::string, std::string> object_names;
    std::vector<std::string> looked_up;
    // Goes up once for each showing of the dialog, so a choice that is asked for twice leaves 2.
    int operable_restored = 0;
    bool banner_shown = false;
    FormSelectState state;
    FormSelectDialog dialog{desktop,
                            FormSelectHost{end, help,
                                           [this](const std::string& path, std::string& why) {
                                               looked_up.push_back(path);
                                               auto it = object_names.find(path);
                                               // A path missing from the map counts as no form,
                                               // just like one with an empty name. The reason set
                                               // here comes back in brackets in FormSlctPassedOver.
                                               if (it == object_names.end() || it->second.empty()) {
                                                   why = "no form";
                                                   return std::string();
                                               }
                                               return it->second;
                                           },
                                           [this] { ++operable_restored; }, [this] { return banner_shown; }},
                            state};
    platform::Keyboard keyboard{desktop};
    platform::Mouse mouse{desktop};

    void add_forms(const std::vector<std::pair<std::string, std::string>>& forms) {
        for (const auto& [path, name] : forms) {
            // The name goes in before the path is added, so that a lookup made while the dialog
            // takes the path finds it.
            object_names[path] = name;
            dialog.FormSlctAddItem(path);
        }
    }
    // Every chosen form's path, through FormSlctGetItem as the analysis takes them.
    std::vector<std::string> chosen_paths() {
        std::vector<std::string> out;
        for (vb::Integer i = 0;; ++i) {
            // The index is passed by reference and moved on to the chosen entry that was found, so
            // the loop's ++i steps past that entry. With only the second of three forms chosen, i
            // goes from 0 to 1, then 2, and the next call returns "" and ends the loop.
            const std::string path = dialog.FormSlctGetItem(i);
            if (path.empty()) break;
            out.push_back(path);
        }
        return out;
    }
    // The dialog's showings are worked by these steps in turn.
    void script(std::vector<std::function<void()>> steps) {
        showings = 0;
        // The steps are captured by value because the driver runs later, inside FormSlctInit, when
        // the parameter is gone.
        desktop.modal_driver = [this, steps](platform::Form& f) {
            ASSERT_EQ(&f, &dialog.form());
            // A showing beyond the script fails the test here instead of indexing past the last
            // step.
            ASSERT_LT(static_cast<std::size_t>(showings), steps.size()) << "shown once too often";
            steps[static_cast<std::size_t>(showings++)]();
        };
    }
    // Both the number of showings so far and the index of the next step.
    int showings = 0;
};

// The file name decides, whatever its folder or case: the last path is passed over although its
// object name is the ordinary FR_X.
TEST_F(FormSelectTest, EntriesNameTheFormObjectAndSkipKm4417AndNonForms) {
    add_forms({{"URIAGE.FRM", "FR_URIAGE"},
               {"sub\\km4417.frm", "FR_KM4417"},
               {"Module.FRM", ""},
               {"forms/TOKUI.FRM", "FR_TOKUI"},
               {"C:\\x\\Km4417.Frm", "FR_X"}});

    ASSERT_EQ(dialog.FormSlctCount(), 2);
    EXPECT_EQ(dialog.list().List(0), "FR_URIAGE; URIAGE.FRM");
    EXPECT_EQ(dialog.list().List(1), "FR_TOKUI; forms/TOKUI.FRM");
    // The forms passed over are kept with the reason, until the list is cleared.
    EXPECT_EQ(dialog.FormSlctPassedOver(), "sub\\km4417.frm (KM4417.FRM は生成の対象になりません)\r\n"
                                           "Module.FRM (no form)\r\n"
                                           "C:\\x\\Km4417.Frm (KM4417.FRM は生成の対象になりません)");
    dialog.clear();
    EXPECT_EQ(dialog.FormSlctPassedOver(), "");
}

// Five of the six paths are chosen, the .DOB among them.
TEST_F(FormSelectTest, BatchSelectsEveryFormButKm4417WithoutTheDialog) {
    shell.G_Batch = true;
    add_forms({{"A.FRM", "FR_A"},
               {"B.FRM", "FR_B"},
               {"KM4417.FRM", "FR_KM"},
               {"C.FRM", "FR_C"},
               {"D.DOB", "FR_D"},
               {"E.FRM", "FR_E"}});

    dialog.FormSlctInit();  // no modal driver: a dialog shown would fail the test

    EXPECT_EQ(state.G_FormsSelectedC, 5);
    EXPECT_EQ(chosen_paths(), (std::vector<std::string>{"A.FRM", "B.FRM", "C.FRM", "D.DOB", "E.FRM"}));
    EXPECT_FALSE(dialog.form().Visible());
}

TEST_F(FormSelectTest, SingleFormIsChosenWithoutAsking) {
    add_forms({{"A.FRM", "FR_A"}});
    dialog.FormSlctInit();
    EXPECT_EQ(state.G_FormsSelectedC, 1);
    EXPECT_EQ(chosen_paths(), std::vector<std::string>{"A.FRM"});
    EXPECT_TRUE(box.shown().empty());
}

// An empty choice is normally asked for again; with an empty list no answer could ever end that,
// so the call has to return by itself.
TEST_F(FormSelectTest, NoFormAtAllChoosesNothingWithoutHanging) {
    dialog.FormSlctInit();
    EXPECT_EQ(state.G_FormsSelectedC, 0);
    EXPECT_TRUE(box.shown().empty());
}

// Two showings: the first OK comes with nothing chosen and brings the message, the second with all
// three forms and ends the dialog.
TEST_F(FormSelectTest, OkWithNothingChosenAsksAgain) {
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}, {"C.FRM", "FR_C"}});
    // The help box and the hourglass are put up first so that the first step can tell that showing
    // the dialog took both away.
    help.HelpMsgShow("解析中", "uxa KORVALE");
    desktop.MousePointer(platform::vbHourglass);
    script({
        [&] {
            EXPECT_TRUE(dialog.Selected(0));  // the first form is preselected
            EXPECT_FALSE(help.form().Visible());
            EXPECT_EQ(desktop.MousePointer(), platform::vbDefault);
            // Without this the preselected first form would make Return a valid choice.
            dialog.Selected(0, false);
            keyboard.press(platform::vbKeyReturn);
        },
        [&] {
            keyboard.press(platform::vbKeyA, platform::vbCtrlMask);
            mouse.click(dialog.ok_button());
        },
    });

    dialog.FormSlctInit();

    EXPECT_EQ(showings, 2);
    EXPECT_EQ(operable_restored, 2);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, kNoneChosen);
    EXPECT_EQ(box.shown()[0].style, 48);
    // The message spans several log lines, so they are joined again with the same line ends; the
    // mark stands before the first line only.
    EXPECT_EQ(vb::Join(log_lines(), "\r\n"), "!0 " + kNoneChosen);
    EXPECT_EQ(state.G_FormsSelectedC, 3);
    EXPECT_TRUE(state.G_FormSlctOk);
}

// Choosing the third entry also drops the preselected first one, hence the count of 1. The double
// click closes the dialog without the OK button.
TEST_F(FormSelectTest, ClickChoosesOneDoubleClickConfirms) {
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}, {"C.FRM", "FR_C"}});
    script({[&] {
        mouse.choose(dialog.list(), 2);
        mouse.double_click(dialog.list());
    }});
    dialog.FormSlctInit();
    EXPECT_EQ(state.G_FormsSelectedC, 1);
    EXPECT_EQ(chosen_paths(), std::vector<std::string>{"C.FRM"});
}

// Escape acts as Cancel, and the end of the run leaves FormSlctInit as an exception, so nothing
// after that call in a caller runs.
TEST_F(FormSelectTest, CancelAbortsTheRunWithoutShowingTheLog) {
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}});
    script({[&] { keyboard.press(platform::vbKeyEscape); }});

    EXPECT_THROW(dialog.FormSlctInit(), vb::ProgramEnd);

    EXPECT_EQ(log_lines(), (std::vector<std::string>{abort_line(G_ProjPath), kSeparator}));
    EXPECT_TRUE(viewer.shown().empty());
    EXPECT_EQ(log.G_LogFile, analysis::RunLog::State::Closed);
}

TEST_F(FormSelectTest, HelpButtonAndF1ShowTheHelpBox) {
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}});
    shell.G_Spec = "uxa";
    script({[&] {
        keyboard.press(platform::vbKeyF1);
        mouse.click(dialog.help_button());
        // The click on the help button must not keep the focus: it is back on the list afterwards.
        EXPECT_TRUE(dialog.list().has_focus());
        mouse.click(dialog.ok_button());
    }});
    dialog.FormSlctInit();

    ASSERT_EQ(box.shown().size(), 2u);
    for (const platform::MessageBoxRequest& r : box.shown()) {
        EXPECT_EQ(r.style, 64);
        EXPECT_EQ(r.caption, "ｕｘａ のヘルプメッセージ");
        // rfind from position 0 that yields 0 means the prompt starts with this text.
        EXPECT_EQ(r.prompt.rfind("生成処理の対象となるフォーム類(一つまたは複数個)を選択してください。\r\n\r\n", 0), 0u);
        EXPECT_NE(r.prompt.find("\r\nCtrl＋ A で全てを選択することができます。\r\n\r\n注意事項："), std::string::npos);
    }
    // Help is no log line.
    EXPECT_FALSE(std::filesystem::exists(dir / "KORVALE.LOG"));
}

TEST_F(FormSelectTest, GetItemPastTheLastChosenEntryStopsAtTheEnd) {
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}, {"C.FRM", "FR_C"}});
    dialog.Selected(1, true);
    vb::Integer i = 0;
    EXPECT_EQ(dialog.FormSlctGetItem(i), "B.FRM");
    EXPECT_EQ(i, 1);
    ++i;
    // Nothing is chosen from index 2 on, so the index runs to the number of entries, 3.
    EXPECT_EQ(dialog.FormSlctGetItem(i), "");
    EXPECT_EQ(i, 3);
}

// A chosen form a batch run cannot read leaves the list and the count of
// chosen forms; the next chosen form takes its place.
TEST_F(FormSelectTest, AFormPassedOverLeavesTheListAndTheChosenCount) {
    shell.G_Batch = true;
    add_forms({{"A.FRM", "FR_A"}, {"B.FRM", "FR_B"}, {"C.FRM", "FR_C"}});
    dialog.FormSlctInit();
    ASSERT_EQ(state.G_FormsSelectedC, 3);
    // Taking out B moves C from index 2 to 1, so a caller asks again with the same index and must
    // not step on.
    dialog.FormSlctPassOver(1);
    EXPECT_EQ(state.G_FormsSelectedC, 2);
    EXPECT_EQ(dialog.FormSlctCount(), 2);
    vb::Integer i = 1;
    EXPECT_EQ(dialog.FormSlctGetItem(i), "C.FRM");
    EXPECT_EQ(chosen_paths(), (std::vector<std::string>{"A.FRM", "C.FRM"}));
    dialog.FormSlctPassOver(1);
    EXPECT_EQ(state.G_FormsSelectedC, 1);
    i = 1;
    EXPECT_EQ(dialog.FormSlctGetItem(i), "");
}

TEST_F(FormSelectTest, ResizeKeepsTheListUnderTheButtonsInWholeLines) {
    dialog.form().load();
    dialog.form().Width(6000);
    dialog.form().Height(3000);
    const platform::Control& list = dialog.list();
    EXPECT_EQ(list.Top(), 300);
    EXPECT_EQ(list.Width(), 5880);
    // A list height is 60 plus whole lines of 180: 2400 is 60 + 13 × 180 and would stay under the
    // limit of 2435.
    EXPECT_EQ((list.Height() - 60) % 180, 0);
    EXPECT_LE(list.Height(), 3000 - 565);
    EXPECT_EQ(dialog.form().Height(), list.Height() + 700);

    dialog.form().Height(900);
    // The smallest height, 300, is not held to whole lines: 300 − 60 is no multiple of 180. The
    // width likewise stops at 120, where 100 − 120 would be negative.
    EXPECT_EQ(list.Height(), 300);
    dialog.form().Width(100);
    EXPECT_EQ(list.Width(), 120);
}

TEST_F(FormSelectTest, ClearEmptiesTheList) {
    add_forms({{"A.FRM", "FR_A"}});
    dialog.Selected(0, true);
    dialog.clear();
    EXPECT_EQ(dialog.FormSlctCount(), 0);
    add_forms({{"B.FRM", "FR_B"}});
    // The choice goes with the entry: the new form at index 0 does not inherit it from the one
    // cleared.
    EXPECT_FALSE(dialog.Selected(0));
}

}  // namespace
}  // namespace korvale::shell
