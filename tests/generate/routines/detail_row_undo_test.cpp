// The undo of a row clear or a row delete.
#include <gtest/gtest.h>

#include "generate/routines/detail_row_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using DetailRowUndoTest = DetailRowTest;

// These lines are the same for both parts and flavours. The extended body keeps its counters in
// the same variables, so the declarations need no variant.
const Lines kHead = {
    "Sub QN_UnDoDe_Sample() 'Generated.",
    "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer, Wk_SaveLastDe As Integer",
    "Dim Wk_SaveLastReadDe As Integer, Wk_Cleared As Boolean",
};

// The body block of a body-only form (flavour bas, body rows 0-9).
const Lines kBodyBlock = {
    "      If QN_ClearedDe_Sample(-1) <> PP_Sample.ActiveDe Then",
    "         PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "      End If",
    "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
    "      PP_Sample.De = PP_Sample.UnDoDeNo: PP_Sample.De2 = PP_Sample.De",
    "      If PP_Sample.UnDoDeOp = 1 Then",
    // A cleared row read with the record can be taken back too.
    "         Wk_SaveLastReadDe = PP_Sample.LastReadDe",
    "         If PP_Sample.UnDoDeNo < PP_Sample.LastReadDe Then PP_Sample.LastReadDe = PP_Sample.UnDoDeNo",
    "         Wk_Cleared = QN_IsClearedDe_Sample(PP_Sample.UnDoDeNo)",
    "         PP_Sample.LastReadDe = Wk_SaveLastReadDe",
    "         If Wk_Cleared And PP_Sample.UnDoDeNo <= PP_Sample.LastDe Then",
    "            Wk_SaveLastDe = PP_Sample.LastDe",
    "            If PP_Sample.De = PP_Sample.LastDe Then PP_Sample.LastDe = PP_Sample.LastDe + 1",
    "            Call QN_DeRestore_Sample(PP_Sample.UnDoDeNo)",
    "            If QN_IsClearedDe_Sample(PP_Sample.UnDoDeNo) Then",
    "               PP_Sample.LastDe = Wk_SaveLastDe",
    "            Else",
    "               PP_Sample.CheckErrNglct = True",
    "               PP_Sample.DerivedOrigin = \"\"",
    "               Call QN_RecalcBdDe_Sample '(PP_Sample.De)",
    "               PP_Sample.CheckErrNglct = False",
    "            End If",
    "            PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "         Else",
    "            Beep",
    "         End If",
    "      ElseIf PP_Sample.UnDoDeOp = 2 Then",
    "         If PP_Sample.ActiveDe >= 0 Then",
    // Every early end puts the current row back.
    "            If PP_Sample.UnDoDeNo >= PP_Sample.LastDe Then Beep: PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = "
    "Wk_SaveDe2: Exit Sub",
    "            Call QN_DeUp_Sample(PP_Sample.ActiveDe)",
    "            If PP_Sample.ActiveDe < PP_Sample.De Then",
    "               PP_Sample.De = PP_Sample.De - 1",
    "               PP_Sample.De2 = PP_Sample.De",
    "            End If",
    "         ElseIf PP_Sample.LastDe > 9 Then",
    "            Wk_Bool = QN_MsgLibrary(PP_Sample, \"InsertDe\")",
    "            PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
    "            Exit Sub",
    "         Else",
    "            If PP_Sample.UnDoDeNo > PP_Sample.LastDe Then Beep: PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = "
    "Wk_SaveDe2: Exit Sub",
    "         End If",
    // The deleted row goes back where it was taken out, also when the
    // blank row above it was closed.
    "         Call QN_DeDown_Sample(PP_Sample.De)",
    "         PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "         Call QN_DeRestore_Sample(PP_Sample.De)",
    "         If QN_IsClearedDe_Sample(PP_Sample.De) Then",
    "            PP_Sample.ActiveDe = PP_Sample.De",
    "         Else",
    "            PP_Sample.CheckErrNglct = True",
    "            PP_Sample.DerivedOrigin = \"\"",
    "            Call QN_RecalcBdDe_Sample '(PP_Sample.De)",
    "            PP_Sample.CheckErrNglct = False",
    "         End If",
    "         PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "      Else",
    "         Beep",
    "      End If",
    "      PP_Sample.UnDoDeOp = 0",
    "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
    "      Call QN_ScrlMax(PP_Sample)",
};

TEST_F(DetailRowUndoTest, UndoOfTheBody) {
    add_control("CM_UnDoDe", "COMMANDBUTTON");
    // With the extended body gone the block stands without a cursor test, although the tail
    // controls are still there.
    body_only();
    XGenQnUnDoDe(ctx);
    Lines want = kHead;
    want.push_back("   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Sample: Exit Sub");
    // An undone delete first closes a blank active row, which may shift the target: with UnDoDeNo
    // = 5 and ActiveDe = 2 the row goes back at 4. Opening comes before restoring, since the
    // restore overwrites the row it is given. An undone clear lowers LastReadDe just for the
    // check: 5 becomes 2 for row 2, then 5 again.
    want.insert(want.end(), kBodyBlock.begin(), kBodyBlock.end());
    want.insert(want.end(), {"End Sub", ""});
    EXPECT_EQ(lines(), want);
    // Boxes collect the generator's warnings; an ordinary form with an undo button must cause
    // none.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DetailRowUndoTest, UndoOfTheExtendedBodyInTheCustomerVariant) {
    // The event name is in lower case here and the routine is still written, so the match does not
    // depend on case.
    a.keys.G_FuncKey[24] = "undode";
    extended_body_only();
    set_lib("kef");
    // This and the next two settings lead to the two warnings checked below. They are warnings and
    // not refusals: the routine is generated in full all the same.
    a.settings.G_UniScrl = "1";
    a.settings.G_SpecVarnok = true;
    a.settings.G_Auxili = "0000000001";
    XGenQnUnDoDe(ctx);
    const Lines got = lines();
    EXPECT_EQ(boxes(), (Lines{"単一スクロール制御の指定をした場合、明細行の復元機能は使えません。",
                              "rv38 システムでは明細行の復元機能が使えません。"}));
    // The sum is the head, the mode line, the block with its If and End If, less one line the
    // extended body does not have, and the two closing lines: 3 + 1 + 59 + 2 - 1 + 2 = 66. A
    // literal split over two source lines is one element of the block. The fixed indices below
    // rely on this size.
    ASSERT_EQ(got.size(), kHead.size() + 1 + kBodyBlock.size() + 2 - 1 + 2);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 3), kHead);
    EXPECT_EQ(got[3], "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent(PP_Sample): Exit Sub");
    EXPECT_EQ(got[4], "   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 14 Then");
    // Block line n stands at index n + 5 up to the dropped line. The names show the pattern of the
    // extended body: the fields gain an E, and the helper routines take PP_Sample as their first
    // argument.
    EXPECT_EQ(Lines(got.begin() + 5, got.begin() + 16),
              (Lines{
                  "      If QN_ClearedEDe(PP_Sample, -1) <> PP_Sample.ActiveEDe Then",
                  "         PP_Sample.ActiveEDe = QN_ClearedEDe(PP_Sample, -1)",
                  "      End If",
                  "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                  "      PP_Sample.De = PP_Sample.UnDoEDeNo: PP_Sample.De2 = PP_Sample.De",
                  "      If PP_Sample.UnDoEDeOp = 1 Then",
                  "         Wk_SaveLastReadDe = PP_Sample.LastReadEDe",
                  "         If PP_Sample.UnDoEDeNo < PP_Sample.LastReadEDe Then PP_Sample.LastReadEDe = PP_Sample.UnDoEDeNo",
                  "         Wk_Cleared = QN_IsClearedEDe(PP_Sample, PP_Sample.UnDoEDeNo)",
                  "         PP_Sample.LastReadEDe = Wk_SaveLastReadDe",
                  "         If Wk_Cleared And PP_Sample.UnDoEDeNo <= PP_Sample.LastEDe Then",
              }));
    EXPECT_EQ(got[16], "            Wk_SaveLastDe = PP_Sample.LastEDe");
    EXPECT_EQ(got[24], "               Call QN_RecalcEdDe_Sample '(PP_Sample.De)");
    // The limit follows the part's own last row, 4 here against 9 in the body block.
    EXPECT_EQ(got[39], "         ElseIf PP_Sample.LastEDe > 4 Then");
    // No restored row becomes the active row: its Then part stays empty.
    EXPECT_EQ(Lines(got.begin() + 49, got.begin() + 52),
              (Lines{"         If QN_IsClearedEDe(PP_Sample, PP_Sample.De) Then", "         Else",
                     "            PP_Sample.CheckErrNglct = True"}));
    // Counted from the end, so the dropped line does not shift these positions.
    EXPECT_EQ(Lines(got.end() - 6, got.end()),
              (Lines{"      PP_Sample.UnDoEDeOp = 0", "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                     "      Call QN_EScrlMax(PP_Sample)", "   End If", "End Sub", ""}));
}

TEST_F(DetailRowUndoTest, BothPartsAndNoRoutine) {
    add_control("MN_UnDoDe", "MENU");
    XGenQnUnDoDe(ctx);
    const Lines got = lines();
    // Each part adds its block plus an If and an End If, so the size is 3 + 1 + 2 * (59 + 2) + 2 =
    // 128. The ASSERT guards the indexing below.
    ASSERT_EQ(got.size(), kHead.size() + 1 + 2 * (kBodyBlock.size() + 2) + 2);
    EXPECT_EQ(got[4], "   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then");
    // The body's lines are the same as in a form with the body alone; a second part just adds the
    // test around them. The cast turns the unsigned size into the signed offset that iterators
    // use.
    EXPECT_EQ(Lines(got.begin() + 5, got.begin() + 5 + static_cast<std::ptrdiff_t>(kBodyBlock.size())), kBodyBlock);
    EXPECT_EQ(got[5 + kBodyBlock.size()], "   End If");
    EXPECT_EQ(got[6 + kBodyBlock.size()], "   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then");

    // A form without detail rows gets no routine and no warning.
    clear_output();
    // With rows present this setting would bring a warning. The undo menu entry is also still
    // there, so the missing rows must silence both the routine and the warning.
    a.settings.G_UniScrl = "1";
    a.form.G_BdC = 0;
    a.form.G_EdC = 0;
    analysis::PartCountsCompute(a);
    XGenQnUnDoDe(ctx);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace korvale::generate::routines::testing
