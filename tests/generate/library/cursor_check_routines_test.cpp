// The cursor predicates of the screen library: QN_CursorCheck, QN_CursorCheckPx
// and QN_CursorInOutCheck by flavour, CursorScrl, VARNOK and the parts a form
// has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Head 3 controls (4 items), body 2 controls (3 items) in 4 shown of 10 rows,
// tail 1: controls 0-2 head, 3-10 body, 11 tail; cells 0-3 head, 4-33 body,
// 34 tail.
struct CursorChecks : LibraryForm {
    // This gives 12 controls and 35 cells, the limits that the expected texts below print as 12
    // and 35. The last body cell is 4 + 3 * 10 - 1 = 33.
    CursorChecks() {
        layout({.head_controls = 3, .head_items = 4, .body_controls = 2, .body_items = 3, .body_shown = 4,
                .body_rows = 10, .tail_controls = 1, .tail_items = 1});
    }
};

TEST_F(CursorChecks, CursorCheckAsksTabStopEnabledAndVisible) {
    // The test for -2 must come first, because that value is no control index and the third
    // condition would use it as one. The types are ruled out next, before a control's properties
    // are read.
    const std::vector<std::string> want = {
        "Function QN_CursorCheck_Order(ByVal Pm_TypeA As Integer, ByVal Pm_Tx As Integer) As Boolean 'Generated.",
        "   If Pm_Tx = -2 Then",
        "      QN_CursorCheck_Order = True",
        "   ElseIf Pm_TypeA = Cn_OutputOnly Or Pm_TypeA = Cn_CheckBox Or Pm_TypeA = Cn_OptionButtonH Or Pm_TypeA = "
        "Cn_OptionButtonC Then",
        "      QN_CursorCheck_Order = False",
        "   ElseIf QN_Controls(PP_Order.CtB + Pm_Tx).TabStop And QN_Controls(PP_Order.CtB + Pm_Tx).Enabled And "
        "QN_Controls(PP_Order.CtB + Pm_Tx).Visible Then",
        "      QN_CursorCheck_Order = True",
        "   Else",
        "      QN_CursorCheck_Order = False",
        "   End If",
        "End Function",
        "",
    };
    for (const char* lib : {"bas", "old"}) {
        flavour(lib);
        EXPECT_THAT(lines(XGenQnCursorCheck), ElementsAreArray(want)) << lib;
    }
    // The same emitter prints nothing for this flavour with the switch on.
    flavour("kef", true);
    EXPECT_THAT(lines(XGenQnCursorCheck), IsEmpty());
}

// The lines of QN_CursorCheckPx_Order; varnok adds the active-block test.
std::vector<std::string> CheckPx(bool varnok) {
    // The branch this line opens is left empty: a cell of one of the four types is stepped over
    // and the search goes on.
    const std::string enterable_type =
        "            If CP_Order(Wk_Px).TypeA = Cn_OutputOnly Or CP_Order(Wk_Px).TypeA = Cn_CheckBox Or "
        "CP_Order(Wk_Px).TypeA = Cn_OptionButtonH Or CP_Order(Wk_Px).TypeA = Cn_OptionButtonC Then";
    const std::string in_mode =
        "            ElseIf QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 Then";
    // With VARNOK a cell outside the active block does not end the search; the loop moves on to
    // the next cell. The extra If is closed inside the branch, so the lines after it are the same
    // in both forms.
    const std::vector<std::string> answer =
        varnok ? std::vector<std::string>{"               If CP_Order(Wk_Px).BlockNo = PP_Order.ActiveBlockNo Then",
                                          "                  QN_CursorCheckPx_Order = Wk_Px",
                                          "                  Exit Function", "               End If"}
               : std::vector<std::string>{"               QN_CursorCheckPx_Order = Wk_Px",
                                          "               Exit Function"};
    // Pm_Disp is both step and direction. Forward, a negative Pm_Tx starts at cell 0 and a failed
    // search returns 35, one past the last cell. Backward, a Pm_Tx of 12 or more starts at cell 34
    // and failure returns -1. A step of 0 looks at one cell, and the Exit Do keeps it from looping
    // forever. The backward loop needs no such line, as its step is below 0.
    return Cat({{"Function QN_CursorCheckPx_Order(ByVal Pm_Tx As Integer, Pm_Disp As Integer) As Integer 'Generated.",
                 "Dim Wk_Px As Integer, Wk_Tx As Integer", "   If Pm_Disp >= 0 Then", "      If Pm_Tx < 12 Then",
                 "         If Pm_Tx < 0 Then", "            Wk_Px = 0", "         Else",
                 "            Wk_Px = QN_Px(PP_Order, Pm_Tx) + Pm_Disp", "         End If",
                 "         Do While Wk_Px < 35", enterable_type, in_mode},
                answer,
                {"            End If", "            Wk_Px = Wk_Px + Pm_Disp", "            If Pm_Disp = 0 Then Exit Do",
                 "         Loop", "      End If", "      QN_CursorCheckPx_Order = 35", "   Else",
                 "      If Pm_Tx >= 0 Then", "         If Pm_Tx < 12 Then",
                 "            Wk_Px = QN_Px(PP_Order, Pm_Tx) + Pm_Disp", "         Else", "            Wk_Px = 34",
                 "         End If", "         Do While Wk_Px >= 0", enterable_type, in_mode},
                answer,
                {"            End If", "            Wk_Px = Wk_Px + Pm_Disp", "         Loop", "      End If",
                 "      QN_CursorCheckPx_Order = -1", "   End If", "End Function", ""}});
}

TEST_F(CursorChecks, CursorCheckPxWithoutScrollingToTheNextRow) {
    // The fixture sets "1", under which this routine is not written, so the test has to switch it
    // off first.
    h.a.settings.G_CursorScrl = "0";
    struct Case {
        const char* lib;
        bool varnok;
    } cases[] = {{"bas", false}, {"old", true}, {"kef", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + (c.varnok ? " VARNOK" : ""));
        flavour(c.lib);
        // Assigned directly because varnok() can only turn the setting on, and the last case needs
        // it off again.
        h.a.settings.G_SpecVarnok = c.varnok;
        const std::vector<std::string> got = lines(XGenQnCursorCheckPx);
        EXPECT_THAT(got, ElementsAreArray(CheckPx(c.varnok)));
        EXPECT_THAT(problems(got), IsEmpty());
    }
    // The last case left the flavour at "kef", with VARNOK off, for which lines were printed just
    // above; the setting alone makes the result empty.
    h.a.settings.G_CursorScrl = "1";
    EXPECT_THAT(lines(XGenQnCursorCheckPx), IsEmpty());
}

TEST_F(CursorChecks, CursorInOutCheckSearchesTheRowsAndThenTheTail) {
    // Used in both loops below, so the rows and the tail are held to the same test of mode and
    // type.
    const std::string enterable[] = {
        "      If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 Then",
        "         If CP_Order(Wk_Px).TypeA <> Cn_OptionButtonH And CP_Order(Wk_Px).TypeA <> Cn_OptionButtonC And "
        "CP_Order(Wk_Px).TypeA <> Cn_CheckBox Then",
        "            QN_CursorInOutCheck_Order = Wk_Px",
        "            Exit Function",
        "         End If",
        "      End If",
    };
    // Cells 4 to 33 are the body, so the first loop ends before the tail cell 34. With Pm_Dsp 3,
    // the items per row, a search from cell 5 tries 8, 11 and so on to 32, the same item in each
    // later row.
    std::vector<std::string> want = {
        "Function QN_CursorInOutCheck_Order(ByVal Pm_Tx As Integer, ByVal Pm_Dsp As Integer) As Integer 'Generated.",
        "Dim Wk_Px As Integer", "   If Pm_Tx = -1 Then", "      Wk_Px = 0", "   Else",
        "      Wk_Px = QN_Px(PP_Order, Pm_Tx) + Pm_Dsp", "   End If", "   Do While Wk_Px < 34"};
    want.insert(want.end(), std::begin(enterable), std::end(enterable));
    // From a control before the tail, Pm_Tx < 11, the second search starts at the tail's first
    // cell. From the tail control 11 it starts one past its own cell, 34 + 1 = 35, so the loop
    // does not run and the answer is -1.
    for (const char* l : {"      Wk_Px = Wk_Px + Pm_Dsp", "   Loop", "   If Pm_Tx < 11 Then", "      Wk_Px = 34",
                          "   Else", "      Wk_Px = QN_Px(PP_Order, Pm_Tx) + 1", "   End If", "   Do While Wk_Px < 35"})
        want.push_back(l);
    want.insert(want.end(), std::begin(enterable), std::end(enterable));
    for (const char* l : {"      Wk_Px = Wk_Px + 1", "   Loop", "   QN_CursorInOutCheck_Order = -1", "End Function", ""})
        want.push_back(l);
    const std::vector<std::string> got = lines(XGenQnCursorInOutCheck);
    EXPECT_THAT(got, ElementsAreArray(want));
    EXPECT_THAT(problems(got), IsEmpty());

    flavour("kef", true);
    EXPECT_THAT(lines(XGenQnCursorInOutCheck), IsEmpty());
}

TEST_F(CursorChecks, CursorInOutCheckOnlyWithDetailParts) {
    // Head and tail alone give no rows to search, so nothing is printed.
    layout({.head_controls = 3, .head_items = 3, .tail_controls = 1, .tail_items = 1});
    EXPECT_THAT(lines(XGenQnCursorInOutCheck), IsEmpty());
    // Extended body only: written, its tail search from cell 3 + 2 * 5.
    layout({.head_controls = 3, .head_items = 3, .ebody_controls = 2, .ebody_items = 2, .ebody_shown = 2,
            .ebody_rows = 5, .tail_controls = 1, .tail_items = 1});
    const std::vector<std::string> got = lines(XGenQnCursorInOutCheck);
    // Guards the index below: the ASSERT ends the test if fewer lines came back, instead of
    // reading past the end. Seven lines, from the signature to the first End If, come before the
    // loop.
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(got[7], "   Do While Wk_Px < 13");
}

}  // namespace
}  // namespace korvale::generate::testing
