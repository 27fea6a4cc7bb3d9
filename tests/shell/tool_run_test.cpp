// A "/tool" run whose project is chosen in the open dialog, as after
// "korvale /tool" with nothing else: Generate only rewrites the summary file,
// as in a "/tool" run that names its project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "startup_harness.h"
#include "vb/errors.h"

namespace korvale::shell::testing {
namespace {

namespace fs = std::filesystem;

TEST(ToolRun, AProjectChosenInTheDialogIsGeneratedAsATool) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/tool"}, std::vector<std::string>{"/TOOL", "/omitinf"}}) {
        SCOPED_TRACE(args.front() + " " + std::to_string(args.size()));
        TempFolder project;
        fs::copy(fs::path(KORVALE_FIXTURES_DIR) / "summary_editor", project.path, fs::copy_options::recursive);
        const std::string form_before = read_bytes(project / "URIAGE.FRM");

        SessionWorld world(args);
        Session& s = *world.session;
        world.dialog->push_choice((project / "SAMPLE.VBP").string());
        s.desktop.modal_driver = [&s](platform::Form& form) {
            if (&form == &s.form_select.form()) {
                for (int i = 0; i < s.form_select.list().ListCount(); ++i)
                    s.form_select.Selected(i, s.form_select.list().List(i).find("URIAGE") != std::string::npos);
                s.form_select.ok_button().raise_click();
            }
            form.Hide();
        };
        s.start();
        ASSERT_EQ(world.dialog->shown().size(), 1u);
        ASSERT_TRUE(s.shell.G_ToolRun);

        s.main_screen.body(0, 3).SetFocus();
        try {
            s.main_screen.form().control("MN_Execute").raise_click();
        } catch (const vb::ProgramEnd&) {
            // the last form chosen: the run ends
        }

        const std::vector<std::string> log = world.log_lines();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("(URIAGE.SMR) の書換えを行いました。") != std::string::npos;
        })) << ::testing::PrintToString(log);
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("の構成要素の生成処理を開始します。") != std::string::npos;
        })) << ::testing::PrintToString(log);
        EXPECT_EQ(read_bytes(project / "URIAGE.FRM"), form_before);
        EXPECT_FALSE(fs::exists(project / "URIAGE.FPR"));
    }
}

}  // namespace
}  // namespace korvale::shell::testing
