// The block and completeness routines of the screen library: QN_CompleteCheck
// and its sub routine by the parts a form has, HeadInFirst, NullZero and the
// status-code form; QN_CpInit and QN_BlockNoChanged (VARNOK); and the label
// lines of BlockNoChangedSub with their internal errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/control_table.h"
#include "cursor_fixture.h"
#include "generate/library/block_routines.h"
#include "generate/library/library_emitters.h"
#include "vb/errors.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Head 2 controls (3 items), body 2 controls (3 items) in 3 of 8 rows,
// extended body 1 control in 2 of 5 rows, tail 1: cells body 3-26, extended
// body 27-31, tail 32; controls body 2-7, extended body 8-9, tail 10.
constexpr Layout kVirtualHeadItem{.head_controls = 2, .head_items = 3, .body_controls = 2, .body_items = 3,
                                  .body_shown = 3, .body_rows = 8, .ebody_controls = 1, .ebody_items = 1,
                                  .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1, .tail_items = 1};

// The layout gives 33 cells (0-32) and 11 controls (0-10), and the numbers in the expected texts
// follow from it. HeadInFirst and NullZero start at "0", so a test that needs either one must set
// it before it calls lines().
struct BlockRoutines : LibraryForm {
    BlockRoutines() {
        layout(kVirtualHeadItem);
        h.a.settings.G_HeadInFirst = "0";
        h.a.settings.G_NullZero = "0";
    }
    // Adds a LABEL record to the control table. Index -1 marks a plain label; 0 and up make it an
    // element of a control array, so three calls with one name and the indexes 0, 1 and 2 give an
    // array of three. Records add up within a test, as nothing here removes them.
    void label(const std::string& name, vb::Integer index = -1) {
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjClass = "LABEL";
        r.ObjIndex = index;
        h.ctx.g.controls.G_Obj.push_back(r);
    }
    // De is the position of the row among the test's h.row calls, counted from 0, so one number
    // can mean different parts in different tests. The lambda binds the arguments because lines()
    // hands an emitter the context alone.
    std::vector<std::string> label_lines(const std::string& name, vb::Integer De, vb::Integer kind) {
        return lines([&](GenContext& ctx) { BlockNoChangedSub(ctx, name, De, kind); });
    }
};

TEST_F(BlockRoutines, CompleteCheckWalksHeadRowsAndTail) {
    // "1" adds the Pm_HeadCheck block, which returns the head's own count before a detail row is
    // looked at.
    h.a.settings.G_HeadInFirst = "1";
    const std::vector<std::string> got = lines(XGenQnCompleteCheck);
    // The bounds come from the layout: body row Wk_De starts at cell 3 + 3 * Wk_De, so row 2
    // covers cells 9 to 11, and extended-body row 4 is cell 27 + 4 = 31. The second bound is
    // exclusive. InCompletePx is cleared to -1 before the first call, and both loops and the tail
    // block test it, so no later part is walked once a cell is recorded there.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Static Function QN_CompleteCheck_Order(ByVal Pm_HeadCheck As Boolean) As Integer 'Generated.
Dim Wk_De As Integer, Wk_Px As Integer
Dim Wk_IncompletionC As Integer, Wk_IncompletionC2 As Integer
   Wk_IncompletionC = 0
   Wk_IncompletionC2 = 0
   PP_Order.InCompletePx = -1
   Call QN_CompleteCheckSub_Order(0, PP_Order.BodyPx, Wk_IncompletionC, Wk_IncompletionC2) '0: HeadPx
   If Pm_HeadCheck Then
      If Wk_IncompletionC2 > 0 Then
         Wk_Bool = QN_MsgLibrary(PP_Order, "HeadCompleteC")
      End If
      QN_CompleteCheck_Order = Wk_IncompletionC2
      Exit Function
   End If
   Wk_De = 0
   Do While Wk_De < PP_Order.LastDe And PP_Order.InCompletePx = -1
      Wk_Px = 3 + 3 * Wk_De
      Call QN_CompleteCheckSub_Order(Wk_Px, Wk_Px + 3, Wk_IncompletionC, Wk_IncompletionC2)
      Wk_De = Wk_De + 1
   Loop
   Wk_De = 0
   Do While Wk_De < PP_Order.LastEDe And PP_Order.InCompletePx = -1
      Wk_Px = 27 + 1 * Wk_De
      Call QN_CompleteCheckSub_Order(Wk_Px, Wk_Px + 1, Wk_IncompletionC, Wk_IncompletionC2)
      Wk_De = Wk_De + 1
   Loop
   If PP_Order.InCompletePx = -1 Then
      Call QN_CompleteCheckSub_Order(PP_Order.TailPx, PP_Order.PrpC, Wk_IncompletionC, Wk_IncompletionC2)
   End If
   If Wk_IncompletionC > 0 Then
      Wk_Bool = QN_MsgLibrary(PP_Order, "CompleteC")
   End If
   QN_CompleteCheck_Order = Wk_IncompletionC
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // The layout is unchanged, so the empty results come from the flavour and its switch alone.
    flavour("kef", true);
    EXPECT_THAT(lines(XGenQnCompleteCheck), IsEmpty());
    EXPECT_THAT(lines(XGenQnCompleteCheckSub), IsEmpty());
}

TEST_F(BlockRoutines, CompleteCheckByThePartsAFormHas) {
    // The setting stays "1" for both layouts, so a missing Pm_HeadCheck block below is due to the
    // parts of the form and not to the setting.
    h.a.settings.G_HeadInFirst = "1";
    // Head items only: the head call without the head-first block.
    layout({.head_controls = 2, .head_items = 2});
    std::vector<std::string> got = lines(XGenQnCompleteCheck);
    // HasRun allows no gaps, so this pair also proves that no head-first block, row loop or tail
    // block stands between the head call and the closing message.
    EXPECT_TRUE(HasRun(got, {"   Call QN_CompleteCheckSub_Order(0, PP_Order.BodyPx, Wk_IncompletionC, Wk_IncompletionC2) '0: HeadPx",
                             "   If Wk_IncompletionC > 0 Then"}));
    // No head controls, virtual tail items only: no head call, the tail block.
    layout({.body_controls = 2, .body_items = 2, .body_shown = 2, .body_rows = 4, .tail_items = 2});
    got = lines(XGenQnCompleteCheck);
    // The tail here has two items but no controls, and its call is still expected: a virtual item
    // can be incomplete too.
    EXPECT_EQ(CountHolding(got, "HeadPx"), 0u);
    EXPECT_EQ(CountHolding(got, "Pm_HeadCheck Then"), 0u);
    EXPECT_EQ(CountHolding(got, "PP_Order.TailPx, PP_Order.PrpC"), 1u);
    EXPECT_EQ(CountHolding(got, "LastEDe"), 0u);
}

// The sub routine; extra: the status-code form's branches; test: the empty-value test.
std::vector<std::string> CompleteCheckSub(const std::vector<std::string>& extra, const std::string& test) {
    const std::string count = "               Pm_IncompletionC = Pm_IncompletionC + 1";
    // In a one-line VB If, the statements after the colons depend on the condition as well. The
    // second count, the recorded position and Exit Do therefore happen together or not at all,
    // while the first count in the line above it is unconditional.
    const std::string enter =
        "               If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 Then "
        "Pm_IncompletionC2 = Pm_IncompletionC2 + 1: PP_Order.InCompletePx = Wk_Px: Exit Do";
    // The extra branches go in ahead of the StatusC test because VB takes the first branch that
    // holds. Their bodies are empty, so a cell that matches one is passed over without being
    // counted.
    return Cat({Golden(R"(
Private Sub QN_CompleteCheckSub_Order(ByVal Pm_Px1 As Integer, ByVal Pm_Px2 As Integer, ByRef Pm_IncompletionC As Integer, ByRef Pm_IncompletionC2 As Integer) 'Generated.
Dim Wk_Px As Integer
   Wk_Px = Pm_Px1
   Do While Wk_Px < Pm_Px2
      If CP_Order(Wk_Px).TypeA = Cn_OptionButtonC Or CP_Order(Wk_Px).TypeA = Cn_CheckBox Then
)"),
                extra, Golden(R"(
      ElseIf CP_Order(Wk_Px).StatusC < Cn_Status6 Then
         Pm_IncompletionC = Pm_IncompletionC + 1
         If Wk_Px <> PP_Order.Px Then Pm_IncompletionC2 = Pm_IncompletionC2 + 1
         If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 Then PP_Order.InCompletePx = Wk_Px: Exit Do
      Else
         If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) Mod 2 = 1 Then
)"),
                {"            " + test, count, enter,
                 "            ElseIf Left$(CP_Order(Wk_Px).CuVal, 1) = Space$(1) And CP_Order(Wk_Px).Alignment <> 1 And "
                 "CP_Order(Wk_Px).FixedFormat = 1 Then",
                 count, enter,
                 "            ElseIf Right$(CP_Order(Wk_Px).CuVal, 1) = Space$(1) And CP_Order(Wk_Px).Alignment = 1 And "
                 "CP_Order(Wk_Px).FixedFormat = 1 Then",
                 count, enter},
                Golden(R"(
            End If
         End If
      End If
      Wk_Px = Wk_Px + 1
   Loop
End Sub

)")});
}

TEST_F(BlockRoutines, CompleteCheckSubCountsTheIncompleteItems) {
    // A cell of another block, or one whose StatusC and StatusF are both Cn_Status2, is expected
    // to be skipped in this form.
    const std::vector<std::string> server = {
        "      ElseIf CP_Order(Wk_Px).BlockNo <> PP_Order.ActiveBlockNo Then",
        "      ElseIf CP_Order(Wk_Px).StatusC = Cn_Status2 And CP_Order(Wk_Px).StatusF = Cn_Status2 Then"};
    // Both conditions of the status-code form are tried: VARNOK with Aux1 "1" gives the extra
    // branches, and Aux1 "1" without VARNOK gives none. Aux digits count from the left, so
    // "1000000000" sets Aux1.
    struct Case {
        const char* null_zero;
        const char* aux;
        bool varnok;
        std::vector<std::string> extra;
        const char* test;
    } cases[] = {
        {"0", "0000000000", false, {}, "If IsNull(CP_Order(Wk_Px).CuVal) Then"},
        {"1", "0000000000", false, {}, "If QN_IsNull_Order(CP_Order(Wk_Px).CuVal) Then"},
        // QN_IsNull_Order exists only under NullZero "1".
        {"2", "0000000000", false, {}, "If IsNull(CP_Order(Wk_Px).CuVal) Then"},
        {"0", "1000000000", true, server, "If IsNull(CP_Order(Wk_Px).CuVal) Then"},
        {"0", "1000000000", false, {}, "If IsNull(CP_Order(Wk_Px).CuVal) Then"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("NullZero ") + c.null_zero + (c.varnok ? " VARNOK" : "") + " Aux " + c.aux);
        // All three settings are written in each pass, so nothing carries over from the case
        // before.
        h.a.settings.G_NullZero = c.null_zero;
        h.a.settings.G_SpecVarnok = c.varnok;
        h.a.settings.G_Auxili = c.aux;
        const std::vector<std::string> got = lines(XGenQnCompleteCheckSub);
        EXPECT_THAT(got, ElementsAreArray(CompleteCheckSub(c.extra, c.test)));
        EXPECT_THAT(problems(got), IsEmpty());
    }
}

TEST_F(BlockRoutines, CpInitAndBlockNoChangedForVarnok) {
    // No VARNOK yet: neither routine may print a line.
    EXPECT_THAT(lines(XGenQnCpInit), IsEmpty());
    EXPECT_THAT(lines(XGenQnBlockNoChanged), IsEmpty());
    // The eighth and ninth digits switch on Aux8 and Aux9, which bring in the AutoEnter and
    // BlockNo steps of the text below.
    varnok("0000000110");
    std::vector<std::string> got = lines(XGenQnCpInit);
    // The limits are the ends of the detail controls: 2 + 2 * 3 = 8 for the body and 8 + 1 * 2 =
    // 10 for the extended body. Their branches are empty, so Visible is set for head and tail
    // controls alone. IsNull is asked first because a cell without a control has no index to
    // compare. The mask &HFDFF clears the bit &H200 and keeps the others. Pm_ToPx is inclusive
    // here, unlike the upper bound of QN_CompleteCheckSub.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Static Sub QN_CpInit_Order(ByVal Pm_FromPx As Integer, ByVal Pm_ToPx As Integer) 'Generated.
Dim Wk_TxVariant As Variant, Wk_Px As Integer
   Wk_Px = Pm_FromPx
   Do While Wk_Px <= Pm_ToPx
      If (CP_Order(Wk_Px).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit Then
         CP_Order(Wk_Px).AutoEnter = CP_Order(Wk_Px).AutoEnter Or Cn_VisibleCur
      Else
         CP_Order(Wk_Px).AutoEnter = CP_Order(Wk_Px).AutoEnter And &HFDFF
      End If
      If CP_Order(Wk_Px).BlockNo < 0 Then
         CP_Order(Wk_Px).BlockNo = CP_Order(Wk_Px).BlockNo + Cn_EnabledCn
      End If
      Wk_TxVariant = QN_TxVariant(PP_Order, Wk_Px)
      If IsNull(Wk_TxVariant) Then
      ElseIf Wk_TxVariant >= PP_Order.NrBodyTx And Wk_TxVariant < 8 Then
      ElseIf Wk_TxVariant >= PP_Order.NrEBodyTx And Wk_TxVariant < 10 Then
      Else
         Select Case CP_Order(Wk_Px).TypeA
            Case Cn_OutputOnly, Cn_NormalOrV
               QN_Controls(PP_Order.CtB + Wk_TxVariant).Visible = ((CP_Order(Wk_Px).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)
         End Select
      End If
      Wk_Px = Wk_Px + 1
   Loop
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // Aux8 and Aux9 off, no detail parts: the visibility only.
    varnok("1000000000");
    layout({.head_controls = 6, .head_items = 6, .tail_controls = 6, .tail_items = 6});
    got = lines(XGenQnCpInit);
    // The first two lines being neighbours shows that the AutoEnter and BlockNo steps are gone;
    // the last two show that no range test is written for a form without detail controls.
    EXPECT_TRUE(HasRun(got, {"   Do While Wk_Px <= Pm_ToPx", "      Wk_TxVariant = QN_TxVariant(PP_Order, Wk_Px)",
                             "      If IsNull(Wk_TxVariant) Then", "      Else"}));
    // 12 item controls: the tab stops of controls 0 to 11.
    EXPECT_THAT(lines(XGenQnBlockNoChanged), ElementsAreArray(Golden(R"(
Static Sub QN_BlockNoChanged_Order() 'Generated.
   Call QN_TabStop_Order(0, 11, False)
End Sub

)")));
    // VARNOK stays on, as flavour() does not touch the settings. CpInit disappears, while
    // BlockNoChanged remains and passes PP_Order to a shared QN_TabStop instead of calling a
    // routine of the form.
    flavour("kef");
    EXPECT_THAT(lines(XGenQnCpInit), IsEmpty());
    EXPECT_THAT(lines(XGenQnBlockNoChanged), ElementsAreArray(Golden(R"(
Static Sub QN_BlockNoChanged_Order() 'Generated.
   Call QN_TabStop(PP_Order, 0, 11, False)
End Sub

)")));
}

TEST_F(BlockRoutines, LabelLinesFollowTheItem) {
    // These calls fix the row numbers used in the cases: 0 is Code, 1 is Qty, 2 is Sum and 3 is
    // Memo.
    h.row("HD", "Code");
    h.row("BD", "Qty");
    h.row("TL", "Sum");
    h.row("HV", "Memo");
    h.item(0, "HD_Code");
    h.item(1, "HD_Name");
    h.item(0, "BD_Price");
    // Second item of the body row, hence cell 3 + 1 = 4 in the kind 5 lines.
    h.item(1, "BD_Qty");
    h.item(0, "TL_Sum");
    label("LB_Code");
    label("LB_qty", 0);
    label("LB_qty", 1);
    label("LB_qty", 2);
    label("LB_Sum");
    label("LB_Memo");
    // Kind 4 compares DBItem_C$ and kind 5 tests the AutoEnter bit of the item's first cell. The
    // name is printed as the caller spells it, although the match ignores case: LB_qty on the form
    // comes out as LB_QTY or LB_Qty. An empty want means the kind is accepted but prints nothing.
    struct Case {
        const char* name;
        vb::Integer row, kind;
        std::vector<std::string> want;
    } cases[] = {
        {"LB_Code", 0, 4, {"   FR_Order!LB_Code.Visible = (DBItem_C$ <> \"5\")"}},
        {"LB_Code", 0, 5, {"   FR_Order!LB_Code.Visible = ((CP_Order(0).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)"}},
        // An array label, named in another case than on the form.
        {"LB_QTY",
         1,
         4,
         {"      FR_Order!LB_QTY(0).Visible = (DBItem_C$ <> \"5\")", "      FR_Order!LB_QTY(1).Visible = (DBItem_C$ <> \"5\")",
          "      FR_Order!LB_QTY(2).Visible = (DBItem_C$ <> \"5\")"}},
        {"LB_Qty",
         1,
         5,
         {"   FR_Order!LB_Qty(0).Visible = ((CP_Order(4).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)",
          "   FR_Order!LB_Qty(1).Visible = ((CP_Order(4).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)",
          "   FR_Order!LB_Qty(2).Visible = ((CP_Order(4).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)"}},
        {"LB_Qty", 1, 2, {}},
        {"LB_Sum", 2, 5, {"   FR_Order!LB_Sum.Visible = ((CP_Order(32).AutoEnter And Cn_VisibleInit) = Cn_VisibleInit)"}},
        {"LB_Memo", 3, 4, {}},   // a virtual item's part
        {"LB_Name", 0, 4, {}},   // no such label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        EXPECT_THAT(label_lines(c.name, c.row, c.kind), ElementsAreArray(c.want));
    }
    // Aux8 "1": body and extended-body items show their labels otherwise.
    varnok("0000000100");
    // LB_Qty printed three lines for the same arguments above, so the setting is what silences it;
    // the head label keeps its line.
    EXPECT_THAT(label_lines("LB_Qty", 1, 4), IsEmpty());
    EXPECT_THAT(label_lines("LB_Code", 0, 4), ::testing::SizeIs(1));
}

TEST_F(BlockRoutines, LabelKindsAPartDoesNotTakeAreInternalErrors) {
    h.row("HD", "Code");
    h.row("BD", "Qty");
    h.row("ED", "Note");
    h.row("TL", "Sum");
    struct Case {
        // In these cases the number is 900 + 10 * row + kind: the tail is row 3, so its kind 2
        // gives 900 + 30 + 2 = 932.
        vb::Integer row, kind;
        int number;
    } cases[] = {{0, 1, 901}, {0, 3, 903}, {1, 1, 911}, {2, 1, 921}, {3, 2, 932}};
    for (const Case& c : cases) {
        try {
            // No label LB_X is on the form, so the kind must be refused even where there would be
            // nothing to print.
            label_lines("LB_X", c.row, c.kind);
            // ADD_FAILURE records the miss and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.number;
        } catch (const vb::SystemError& e) {
            EXPECT_EQ(e.where(), "BlockNoChangedSub に");
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

}  // namespace
}  // namespace korvale::generate::testing
