// The toolbar images, the section buttons and the two header buttons of the
// main screen on a whole session with the form URIAGE loaded (rows 0-3 head,
// 4-8 body, 9 tail).
#include "shell/toolbar.h"

#include <gtest/gtest.h>

#include <string>

#include "editing_session.h"
#include "platform/keys.h"
#include "runtime/cursor.h"

namespace korvale::shell {
namespace {

using testing::EditingSession;

struct Toolbar : ::testing::Test {
    EditingSession f{true};  // rows may be added: the body can scroll by a row or two
    platform::Control& control(const char* name) { return f.screen().form().control(name); }

    void SetUp() override {
        // Shown in a longer table, and outside a /tool run.
        for (const char* name : {"CM_ToHead", "CM_ToBody", "CM_ToEBody", "CM_ToTail", "CM_SelectCm"}) {
            control(name).Visible(true);
        }
    }
};

TEST_F(Toolbar, AnImageShowsItsPressedPictureWhileHeldAndOnlyWhileOperable) {
    for (const char* name : {"SelectCm", "MenuRepl", "Execute", "OptForm"}) {
        platform::Control& image = control((std::string("CM_") + name).c_str());
        const std::string normal = std::string(name) + "0";
        const std::string pressed = std::string(name) + "1";
        ASSERT_EQ(image.Picture(), normal) << name;
        f.pp().Operable = false;
        image.raise_mouse_down(1, 0, 0, 0);
        EXPECT_EQ(image.Picture(), normal) << name;
        f.pp().Operable = true;
        image.raise_mouse_down(1, 0, 0, 0);
        EXPECT_EQ(image.Picture(), pressed) << name;
        image.raise_mouse_up(1, 0, 0, 0);
        EXPECT_EQ(image.Picture(), normal) << name;
        EXPECT_FALSE(image.ToolTipText().empty()) << name;
    }
}

TEST_F(Toolbar, ExecuteRunsTheGenerationUnlessOneRunsOrTheScreenIsNotOperable) {
    int generations = 0;
    bool explicit_exec = true;
    f.s().hooks.GenExecute = [&] {
        ++generations;
        explicit_exec = f.pp().ExplicitExec;
        return Integer{0};
    };
    f.focus(f.body(5, 3));
    f.pp().Executing = true;
    f.mouse.click(control("CM_Execute"));
    EXPECT_EQ(generations, 0);
    f.pp().Executing = false;
    f.pp().Operable = false;
    f.pp().ButtonClick = false;
    f.mouse.click(control("CM_Execute"));
    EXPECT_EQ(generations, 0);
    EXPECT_TRUE(f.pp().ButtonClick);  // the click is recorded all the same
    f.pp().Operable = true;
    // As the menu entry: the image asks for the generation, so it starts
    // without the question "生成処理を開始します。".
    const std::size_t boxes = f.world->box->shown().size();
    f.mouse.click(control("CM_Execute"));
    EXPECT_EQ(generations, 1);
    EXPECT_TRUE(explicit_exec);
    EXPECT_EQ(f.world->box->shown().size(), boxes);
    EXPECT_FALSE(f.pp().ExplicitExec);
    EXPECT_FALSE(f.pp().Executing);
}

TEST_F(Toolbar, ProjectSelectionBeepsInSelectMode) {
    f.pp().Mode = 2;
    const std::size_t beeps = f.beeps();
    f.mouse.click(control("CM_SelectCm"));
    EXPECT_EQ(f.beeps(), beeps + 1);
    EXPECT_TRUE(f.world->dialog->shown().empty());
}

TEST_F(Toolbar, TheImagesOpenTheirTools) {
    std::vector<std::string> modal;
    f.s().desktop.modal_driver = [&](platform::Form& form) {
        modal.push_back(form.Name());
        form.Hide();
    };
    f.focus(f.body(5, 3));
    f.mouse.click(control("CM_OptForm"));
    EXPECT_EQ(modal, std::vector<std::string>{"frmOptionF"});
    EXPECT_TRUE(control("CM_OptForm").Enabled());
    f.world->dialog->push_cancel();
    f.mouse.click(control("CM_MenuRepl"));
    EXPECT_EQ(f.world->dialog->shown().size(), 1u);
    EXPECT_TRUE(control("CM_MenuRepl").Enabled());
    EXPECT_FALSE(f.pp().NeglectLostFocusCheck);
}

TEST_F(Toolbar, SectionButtonsBringTheirRowsIntoView) {
    f.focus(f.body(5, 3));
    f.mouse.click(control("CM_ToTail"));
    EXPECT_EQ(f.pp().TopDe, 9);
    EXPECT_EQ(f.pp().De, f.pp().TopDe + (f.pp().Tx - 7) / 15);  // the cursor went along
    f.mouse.click(control("CM_ToHead"));
    EXPECT_EQ(f.pp().TopDe, 0);
    f.mouse.click(control("CM_ToBody"));
    EXPECT_EQ(f.pp().TopDe, 4);
    EXPECT_FALSE(f.pp().NeglectLostFocusCheck);

    // The prefix must match exactly: "bd" is not "BD".
    f.cell(EditingSession::body_px(4, 0)).CuVal = vb::Variant("bd");
    f.mouse.click(control("CM_ToHead"));
    f.mouse.click(control("CM_ToBody"));
    EXPECT_EQ(f.pp().TopDe, 5);
    // No extended-body row: the row after the rows in use, as far as allowed.
    f.mouse.click(control("CM_ToHead"));
    f.mouse.click(control("CM_ToEBody"));
    EXPECT_GE(f.pp().TopDe, 9);
}

// The jump's cursor arrives in its row at once: nothing of the jump then
// holds off the cursor's later moves (a key, the cursor's return after a row
// was moved) as it would while the arrival were still to come.
TEST_F(Toolbar, AfterASectionJumpTheCursorMovesOnAsBefore) {
    f.focus(f.body(5, 3));
    f.mouse.click(control("CM_ToBody"));
    ASSERT_EQ(f.pp().TopDe, 4);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(0)");
    EXPECT_FALSE(f.pp().CursorSet);
    f.keyboard.press(platform::vbKeyDown, 0);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(1)");
    EXPECT_EQ(f.pp().De, 5);
    // The cursor's return gives its cell a fresh arrival.
    int arrivals = 0;
    const auto got_focus = f.body(1, 3).GotFocus;
    f.body(1, 3).GotFocus = [&] {
        ++arrivals;
        got_focus();
    };
    runtime::QN_CursorCurrent(f.sc());
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(1)");
}

TEST_F(Toolbar, TheTypeButtonOpensTheListOfTheCurrentRowOrOfTheTopRow) {
    std::vector<int> lists;
    f.s().hooks.BD_TypeNm_SList = [&](runtime::QN_PP& pp) {
        lists.push_back(pp.Px);
        return vb::Variant::null();
    };
    f.focus(f.body(5, 8));
    f.mouse.click(control("CS_TypeNm"));
    f.focus(f.screen().head(3));
    f.mouse.click(control("CS_TypeNm"));
    EXPECT_EQ(lists, (std::vector<int>{EditingSession::body_px(5, 4), EditingSession::body_px(0, 4)}));
    EXPECT_EQ(f.pp().CursorDirection, 0);
}

TEST_F(Toolbar, TheTypeButtonBeepsWhenTheTypeCellTakesNoCursor) {
    int lists = 0;
    f.s().hooks.BD_TypeNm_SList = [&](runtime::QN_PP&) {
        ++lists;
        return vb::Variant::null();
    };
    f.focus(f.body(5, 8));
    f.body(5, 4).TabStop(false);
    const std::size_t beeps = f.beeps();
    f.mouse.click(control("CS_TypeNm"));
    EXPECT_EQ(lists, 0);
    EXPECT_EQ(f.beeps(), beeps + 1);
    EXPECT_EQ(f.focused_name(), "BD_Align(5)");
    EXPECT_FALSE(f.pp().SlistCall);
}

TEST_F(Toolbar, TheNameHeaderTogglesTheNameDisplay) {
    f.focus(f.body(5, 11));
    ASSERT_EQ(f.focused_name(), "BD_PreCheck(5)");
    f.mouse.click(control("CM_DetailF"));
    EXPECT_EQ(f.body(0, 1).Width(), kNameWide);
    EXPECT_EQ(f.focused_name(), "BD_PreCheck(5)");  // the cursor comes back
    EXPECT_FALSE(f.pp().NeglectLostFocusCheck);
}

TEST_F(Toolbar, TheSelectKeyOnAButtonReachedByKeyboardReturnsTheCursor) {
    f.focus(f.body(5, 3));
    platform::Control& button = control("CM_ToBody");
    button.SetFocus();
    EXPECT_FALSE(f.pp().ButtonClick);
    int key = 41;
    button.raise_key_up(key, 0);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");

    button.SetFocus();
    f.pp().ButtonClick = true;  // after a mouse click
    button.raise_key_up(key, 0);
    EXPECT_EQ(f.focused_name(), "CM_ToBody");
}

}  // namespace
}  // namespace korvale::shell
