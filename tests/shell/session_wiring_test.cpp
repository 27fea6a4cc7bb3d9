// How the Session joins the shell to the state of the analysis and to the
// subsystems that do its steps.
#include <gtest/gtest.h>

#include "shell/rule_context.h"
#include "startup_harness.h"

namespace korvale::shell {
namespace {

using testing::SessionWorld;

// The form selection dialog gives the main screen's Operable the value that
// the analysis saved when it started, before the dialog is shown.
TEST(SessionWiring, FormSelectionRestoresTheOperableTheAnalysisSaved) {
    for (const bool saved : {true, false}) {
        SessionWorld w;
        Session& s = *w.session;
        s.form_select.list().AddItem("FR_A; A.FRM");
        s.form_select.list().AddItem("FR_B; B.FRM");
        s.a.saved_operable = saved;
        s.qnvb.PP.Operable = !saved;  // as the analysis leaves it while it works
        bool seen = !saved;
        s.desktop.modal_driver = [&](platform::Form& form) {
            seen = s.qnvb.PP.Operable;
            s.form_select.ok_button().raise_click();
            form.Hide();
        };
        s.form_select.FormSlctInit();
        EXPECT_EQ(seen, saved);
        EXPECT_EQ(s.form_select.state().G_FormsSelectedC, 1);
    }
}

TEST(SessionWiring, TheRecordLengthSumsTheStorageLengthsOfTheRows) {
    SessionWorld w;
    Session& s = *w.session;
    auto set = [&](int De, BodyColumn column, const char* text) {
        s.qnvb.CP.at(static_cast<std::size_t>(kSummaryBodyPx + kSummaryColumns * De + column)).CuVal = Variant(text);
    };
    set(0, kBD_Length1, "8");
    set(0, kBD_Class, "A");
    set(1, kBD_Length1, "20");
    set(1, kBD_Class, "M");  // double-byte text: half its display width
    set(2, kBD_Length1, "6");
    set(2, kBD_Length2, "4");
    set(2, kBD_Class, "0");
    s.qnvb.PP.LastDe = 3;
    EXPECT_EQ(vb::CLng(s.hooks.TL_RecordL_Derived(s.qnvb.PP, Variant(), Variant(), Variant(), Variant())), 22);
}

// The function-key screen is the session's second framework screen: shown
// from the main screen with G_FuncDefShown set, it edits the analysis's
// function-key table and is unloaded when it closes.
TEST(SessionWiring, TheFunctionKeyScreenEditsTheFormsTable) {
    SessionWorld w;
    Session& s = *w.session;
    s.a.keys.G_FuncKey[2] = "EndCm";
    bool shown_flag = false;
    s.desktop.modal_driver = [&](platform::Form& form) {
        ASSERT_EQ(&form, &s.tool_screens.funcdef_screen.form());
        s.desktop.pump().advance(1);
        shown_flag = s.shell.G_FuncDefShown;
        EXPECT_EQ(vb::RTrim(s.tool_screens.funcdef_screen.eventnm(1).Text()), "EndCm");
        s.tool_screens.funcdef_screen.ok_button().raise_click();
    };
    FuncDefShow(s.tool_screens.tool_launch);
    EXPECT_TRUE(shown_flag);
    EXPECT_FALSE(s.shell.G_FuncDefShown);
    EXPECT_FALSE(s.tool_screens.funcdef_screen.form().Loaded());
    EXPECT_EQ(s.a.keys.G_FuncKey[2], "EndCm   ");
    EXPECT_TRUE(s.a.G_SmrMissing);
    EXPECT_EQ(s.shell.G_ChangedFuncKeyTxt, "、ﾌｧﾝｸｼｮﾝｷｰの設定");
}

// The screen-settings dialog edits the analysis's per-form settings and hides
// itself; the main screen's pointer is the default again afterwards.
TEST(SessionWiring, TheSettingsDialogEditsTheFormsSettings) {
    SessionWorld w;
    Session& s = *w.session;
    s.a.settings.G_SpecID = "KORVALE";
    s.a.settings.G_FileSys = "0";
    s.desktop.modal_driver = [&](platform::Form& form) {
        ASSERT_EQ(&form, &s.tool_screens.option_f.form());
        s.tool_screens.option_f.control("FileSys").Text("Jet データベース");
        s.tool_screens.option_f.control("cmdSelect").raise_click();
    };
    OptionFShow(s.tool_screens.tool_launch);
    EXPECT_FALSE(s.tool_screens.option_f.form().Visible());
    EXPECT_EQ(s.a.settings.G_FileSys, "1");
    EXPECT_TRUE(s.a.G_SmrMissing);
    EXPECT_EQ(s.shell.G_ChangedSettingsTxt, "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定");
    EXPECT_EQ(s.desktop.MousePointer(), platform::vbDefault);
}

}  // namespace
}  // namespace korvale::shell
