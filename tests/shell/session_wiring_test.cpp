// How the Session joins the shell's dialogs to the state of the analysis.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvale::shell
