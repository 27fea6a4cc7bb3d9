// The record navigation commands First, Last, Next and Prev.
#include <gtest/gtest.h>

#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_fixture.h"
#include "generate/routines/section_form_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// PartFormTest supplies a form with both detail parts, the body and the extended body; a test that
// needs fewer takes one away with no_controls.
class NavigationTest : public PartFormTest {};

// A routine in its short form: head, answer, end.
Lines short_form(const std::string& word) {
    // Pm_Check is not looked at in this form: no question, no read, just the answer Cn_CuInit, so
    // a caller of the function still finds it when the developer's routine is missing.
    return {"Function QN_" + word + "_Sample(ByVal Pm_Check As Integer) As Integer 'Generated.",
            "   QN_" + word + "_Sample = Cn_CuInit", "End Function", ""};
}

// The developer's result goes into LastDe. On 0 the FirstCm question decides between setting the
// items back and showing the screen like a filled one, which is why the same five display calls
// appear in both branches.
TEST_F(NavigationTest, FirstInFullWithBothDetailParts) {
    // A First routine alone does not get QN_First_ written; it takes a control such as this
    // button, or one for Prev.
    add_control("CM_First", "COMMANDBUTTON");
    add_routine("Sample", "First", "PP,", "Sample_First");
    XGenQnFirst(ctx);
    EXPECT_EQ(lines(), (Lines{
                           "Function QN_First_Sample(ByVal Pm_Check As Integer) As Integer 'Generated.",
                           "   If Pm_Check Then",
                           "      If QN_MsgLibrary(PP_Sample, \"FirstC\") Then QN_First_Sample = Cn_CuCurrent: Exit Function",
                           "   End If",
                           "   Call QN_InitValAll_Sample",
                           "   PP_Sample.LastDe = Sample_First(PP_Sample)",
                           "   If PP_Sample.LastDe = 0 Then",
                           "      If Not QN_MsgLibrary(PP_Sample, \"FirstCm\") Then",
                           "         Call QN_InitValAll_Sample",
                           "      Else",
                           "         Call QN_ScrlMax(PP_Sample)",
                           "         Call QN_EScrlMax(PP_Sample)",
                           "         Call QN_RecalcAll_Sample",
                           "         Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "         Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "      End If",
                           "   Else",
                           "      Call QN_ScrlMax(PP_Sample)",
                           "      Call QN_EScrlMax(PP_Sample)",
                           "      Call QN_RecalcAll_Sample",
                           "      Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "      Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "   End If",
                           "   PP_Sample.InitValStatus = PP_Sample.Mode",
                           "   QN_First_Sample = Cn_CuInit",
                           "End Function",
                           "",
                       }));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(NavigationTest, NextWithSuppressHeadClearAndOnlyTheExtendedBody) {
    // With the body gone, QN_ScrlMax and QN_Scrl_ drop out and their QN_EScrl counterparts remain.
    no_controls(&analysis::FormState::G_BdC);
    // Suppress-head-clear changes two calls: the reset gets True as its argument, and
    // QN_RecalcAll2_, which leaves out the head, takes the place of QN_RecalcAll_.
    a.settings.G_SprsHdClr = "1";
    add_routine("Sample", "Next", ",", "Sample_Next");
    XGenQnNextCm(ctx);
    // The command is NextCm but its developer routine is Next. When LastDe is 0 and the NextCm
    // question returns False, the text falls back on QN_Last_; the argument False keeps that
    // routine from asking again, and the exit with Cn_CuCurrent comes before InitValStatus is set
    // here.
    EXPECT_EQ(lines(), (Lines{
                           "Function QN_NextCm_Sample(ByVal Pm_Check As Integer) As Integer 'Generated.",
                           "   If Pm_Check Then",
                           "      If QN_MsgLibrary(PP_Sample, \"NextC\") Then QN_NextCm_Sample = Cn_CuCurrent: Exit Function",
                           "   End If",
                           "   Call QN_InitValAll_Sample(True)",
                           "   PP_Sample.LastDe = Sample_Next()",
                           "   If PP_Sample.LastDe = 0 Then",
                           "      If Not QN_MsgLibrary(PP_Sample, \"NextCm\") Then",
                           "         If QN_Last_Sample(False) = Cn_CuInit Then QN_NextCm_Sample = Cn_CuCurrent: Exit Function",
                           "      Else",
                           "         Call QN_EScrlMax(PP_Sample)",
                           "         Call QN_RecalcAll2_Sample",
                           "         Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "      End If",
                           "   Else",
                           "      Call QN_EScrlMax(PP_Sample)",
                           "      Call QN_RecalcAll2_Sample",
                           "      Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "   End If",
                           "   PP_Sample.InitValStatus = PP_Sample.Mode",
                           "   QN_NextCm_Sample = Cn_CuInit",
                           "End Function",
                           "",
                       }));
}

TEST_F(NavigationTest, WithoutDetailPartsEachBranchOnlyRecalculates) {
    no_controls(&analysis::FormState::G_BdC);
    no_controls(&analysis::FormState::G_EdC);
    add_routine("Sample", "Last", ",", "Sample_Last");
    XGenQnLast(ctx);
    const Lines got = lines();
    // Nineteen lines: six up to the developer's call, nine for the branch compared below, and four
    // for InitValStatus, the answer, End Function and the empty line.
    ASSERT_EQ(got.size(), 19u);
    EXPECT_EQ(Lines(got.begin() + 6, got.begin() + 15), (Lines{
                                                            "   If PP_Sample.LastDe = 0 Then",
                                                            "      If Not QN_MsgLibrary(PP_Sample, \"LastCm\") Then",
                                                            "         Call QN_InitValAll_Sample",
                                                            "      Else",
                                                            "         Call QN_RecalcAll_Sample",
                                                            "      End If",
                                                            "   Else",
                                                            "      Call QN_RecalcAll_Sample",
                                                            "   End If",
                                                        }));
}

// Unlike First and Prev, these two need no control and no routine to be written: with neither, the
// short form still appears, and the message only says that a routine seems to be needed.
TEST_F(NavigationTest, LastAndNextAreAlwaysWrittenAndAdviseTheirRoutines) {
    XGenQnLast(ctx);
    XGenQnNextCm(ctx);
    Lines want = short_form("Last");
    const Lines next = short_form("NextCm");
    want.insert(want.end(), next.begin(), next.end());
    EXPECT_EQ(lines(), want);
    // The second text also names Next because the command NextCm and its routine have different
    // names.
    EXPECT_EQ(boxes(), (Lines{"Last の処理を行う高級イベントルーチンが必要だと思われます。",
                              "NextCm の処理を行う高級イベントルーチン Next が必要だと思われます。"}));
    for (const auto& b : msg.box.shown()) EXPECT_EQ(b.style, 64);
}

// In these cases First is written for its own button and also for a control or key of Prev, since
// Prev can fall back on it. Prev is written for its own control or key, or for a PageUp routine.
// The messages report a mismatch: a routine without a control, or a command without its routine.
TEST_F(NavigationTest, FirstAndPrevFollowTheirControlsKeysAndPageUp) {
    struct Case {
        const char* what;
        const char* control;     // "" none
        const char* key_event;   // function key event, "" none
        bool first_routine, prev_routine, page_up;
        bool first_written, prev_written;
        Lines messages;
    } cases[] = {
        {"neither First nor Prev", "", "", true, false, false, false, false,
         {"First に関する指示コントロールがないので、First 高級イベントルーチンは呼出されません。"}},
        {"First's button", "CM_First", "", false, false, false, true, false,
         {"First の処理を行う高級イベントルーチンが必要です。"}},
        {"Prev's menu entry alone brings First too", "MN_Prev", "", true, true, false, true, true, {}},
        {"Prev on a function key", "", "Prev", true, false, false, true, true,
         {"Prev の処理を行う高級イベントルーチンが必要です。"}},
        {"PageUp routine alone", "", "", false, true, true, false, true,
         {"Prev に関する指示コントロールがないので、Prev 高級イベントルーチンは呼出されません。"}},
        {"PageUp without a Prev routine", "", "", false, false, true, false, true,
         {"Prev の処理を行う高級イベントルーチンが必要です。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a new form; otherwise the controls, keys and routines of the case
        // before would still count.
        fresh();
        // An empty string has the terminator as its first character, so *c.control is true only
        // when a control is named.
        if (*c.control) add_control(c.control, "COMMANDBUTTON");
        if (*c.key_event) a.keys.G_FuncKey[2] = c.key_event;
        if (c.first_routine) add_routine("Sample", "First", ",", "Sample_First");
        if (c.prev_routine) add_routine("Sample", "Prev", ",", "Sample_Prev");
        if (c.page_up) add_routine("Sample", "PageUp", ",", "Sample_PageUp");
        XGenQnFirst(ctx);
        XGenQnPrev(ctx);
        bool first = false, prev = false;
        for (const std::string& line : lines()) {
            // Only a line that starts with the head counts. Prev's own text may contain a call of
            // QN_First_Sample, which a plain search for the name would take for a written First.
            if (line.rfind("Function QN_First_Sample(", 0) == 0) first = true;
            if (line.rfind("Function QN_Prev_Sample(", 0) == 0) prev = true;
        }
        EXPECT_EQ(first, c.first_written);
        EXPECT_EQ(prev, c.prev_written);
        EXPECT_EQ(boxes(), c.messages);
    }
}

TEST_F(NavigationTest, PrevFallsBackOnFirstOnlyWhereFirstIsWritten) {
    add_routine("Sample", "Prev", ",", "Sample_Prev");
    add_routine("Sample", "PageUp", ",", "Sample_PageUp");
    // Returns the line after the PrevCm question, which is the fallback. The bound k + 1 <
    // got.size() also holds for an empty output, and the last return needs std::string because
    // both returns must have one type.
    const auto fallback_line = [&] {
        const Lines got = lines();
        for (std::size_t k = 0; k + 1 < got.size(); ++k)
            if (got[k] == "      If Not QN_MsgLibrary(PP_Sample, \"PrevCm\") Then") return got[k + 1];
        return std::string("(none)");
    };
    // Prev has a button: QN_First_ is written, Prev moves to the first record.
    add_control("CM_Prev", "COMMANDBUTTON");
    // XGenQnFirst is not called here, so Prev judges from the button whether First is written and
    // not from the output so far.
    XGenQnPrev(ctx);
    EXPECT_EQ(fallback_line(), "         If QN_First_Sample(False) = Cn_CuInit Then QN_Prev_Sample = Cn_CuCurrent: Exit Function");

    // Only the PageUp routine brings Prev: there is no QN_First_ to call, so
    // the items are set back as First would.
    fresh();
    add_routine("Sample", "Prev", ",", "Sample_Prev");
    add_routine("Sample", "PageUp", ",", "Sample_PageUp");
    // Shows that the substitute reset also takes the True argument of suppress-head-clear.
    a.settings.G_SprsHdClr = "1";
    // Called to show that it writes nothing: the first line of the output is already Prev's head.
    XGenQnFirst(ctx);
    XGenQnPrev(ctx);
    EXPECT_EQ(lines().front(), "Function QN_Prev_Sample(ByVal Pm_Check As Integer) As Integer 'Generated.");
    EXPECT_EQ(fallback_line(), "         Call QN_InitValAll_Sample(True)");
}

}  // namespace
}  // namespace korvale::generate::routines::testing
