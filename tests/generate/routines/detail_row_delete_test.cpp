// The row deletes: the one kept for undo and the one the form routine DeleteDR approves.
#include <gtest/gtest.h>

#include <algorithm>

#include "generate/routines/detail_row_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

// Adds the form routine that can approve or refuse a delete.
class DetailRowDeleteTest : public DetailRowTest {
protected:
    // In the written call DE_INDEX turns into PP_Sample.De2 and PP into PP_Sample, in the order
    // listed here.
    void delete_dr_routine() { add_routine("Sample", "DeleteDR", "DE_INDEX,PP,", "Sample_DeleteDR"); }
};

// The whole routine for a form with just the body: two opening lines, a block of 30 and three
// closing lines. A blank row above the cursor blocks the delete: ActiveDe = 2 with De = 4 is
// refused, De = 2 is not. The row is saved before QN_DeUp_Sample overwrites it. The shift can move
// the blank row, so ActiveDe is looked up again afterwards. If the last remaining row is cleared,
// LastDe drops by one and the cursor moves up.
const Lines kDeleteDeBody = {
    "Sub QN_DeleteDe_Sample() 'Generated.",
    "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Sample: Exit Sub",
    "      If PP_Sample.ActiveDe <> -1 And PP_Sample.ActiveDe < PP_Sample.De Then",
    "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"ClearDe\")",
    "         Exit Sub",
    "      End If",
    "      PP_Sample.UnDoDeOp = 2",
    "      PP_Sample.UnDoDeNo = PP_Sample.De",
    "      Call QN_DeSave_Sample(PP_Sample.De)",
    "      If QN_IsClearedDe_Sample(PP_Sample.De) Then PP_Sample.ActiveDe = -1",
    "      Call QN_DeUp_Sample(PP_Sample.De)",
    "      PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "      If PP_Sample.LastDe = 0 Then",
    "         PP_Sample.CheckErrNglct = True",
    "         PP_Sample.DerivedOrigin = \"\"",
    "         Call QN_RecalcBdDe_Sample '(PP_Sample.De)",
    "         PP_Sample.CheckErrNglct = False",
    "         Call QN_CursorCurrent_Sample",
    "      Else",
    "         PP_Sample.CheckErrNglct = True",
    "         PP_Sample.DerivedOrigin = \"\"",
    "         Call QN_RecalcBd_Sample",
    "         PP_Sample.CheckErrNglct = False",
    "         If QN_IsClearedDe_Sample(PP_Sample.LastDe - 1) Then",
    "            PP_Sample.LastDe = PP_Sample.LastDe - 1",
    // LastReadDe was lowered by the row shift already.
    "            PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
    "            Wk_Bool = QN_CursorUp_Sample(PP_Sample.Tx)",
    "         Else",
    "            Call QN_CursorCurrent_Sample",
    "         End If",
    "      End If",
    "      Call QN_ScrlMax(PP_Sample)",
    "   PP_Sample.InitValStatus = Cn_ModeDataChanged",
    "End Sub",
    "",
};

// The button enables the command, and body_only keeps the cursor test out of the output. The
// message about single scrolling does not stop the routine.
TEST_F(DetailRowDeleteTest, DeleteKeepsTheRowForUndo) {
    add_control("CM_DeleteDe", "COMMANDBUTTON");
    body_only();
    a.settings.G_UniScrl = "1";
    XGenQnDeleteDe(ctx);
    EXPECT_EQ(lines(), kDeleteDeBody);
    EXPECT_EQ(boxes(), Lines{"単一スクロール制御の指定をした場合、明細行の削除機能は使えません。"});
}

// The command hangs on a function key here, and the kef flavour passes PP_Sample to several calls
// in place of the form suffix.
TEST_F(DetailRowDeleteTest, DeleteApprovedByTheFormRoutineLeavesNothingToUndo) {
    a.keys.G_FuncKey[7] = "DeleteDR";
    delete_dr_routine();
    extended_body_only();
    set_lib("kef");
    a.settings.G_SpecVarnok = true;
    XGenQnDeleteDR(ctx);
    // The form routine is asked after the test for a blank row and before anything is changed, so
    // a refusal leaves the rows and the undo state as they were. UnDoEDeOp = 0 then leaves nothing
    // to undo, and no row number is recorded. When no row is left, LastEDe is raised to 1 for the
    // recalculation alone and set back to 0 after it.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_DeleteDR_Sample() 'Generated.",
                           "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent(PP_Sample): Exit Sub",
                           "   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 14 Then",
                           "      If PP_Sample.ActiveEDe <> -1 And PP_Sample.ActiveEDe < PP_Sample.De Then",
                           "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"ClearDe\")",
                           "         Exit Sub",
                           "      End If",
                           "      If Not Sample_DeleteDR(PP_Sample.De2, PP_Sample) Then Exit Sub",
                           "      PP_Sample.UnDoEDeOp = 0",
                           "      Call QN_DeSave(PP_Sample, PP_Sample.De)",
                           "      If QN_IsClearedEDe(PP_Sample, PP_Sample.De) Then PP_Sample.ActiveEDe = -1",
                           "      Call QN_DeUp_Sample(PP_Sample.De)",
                           "      PP_Sample.ActiveEDe = QN_ClearedEDe(PP_Sample, -1)",
                           "      If PP_Sample.LastEDe = 0 Then",
                           "         PP_Sample.CheckErrNglct = True",
                           "         PP_Sample.LastEDe = 1",
                           "         PP_Sample.DerivedOrigin = \"\"",
                           "         Call QN_RecalcEdDe_Sample '(PP_Sample.De)",
                           "         PP_Sample.LastEDe = 0",
                           "         PP_Sample.CheckErrNglct = False",
                           "         Call QN_CursorCurrent(PP_Sample)",
                           "      Else",
                           "         PP_Sample.CheckErrNglct = True",
                           "         PP_Sample.DerivedOrigin = \"\"",
                           "         Call QN_RecalcEd_Sample",
                           "         PP_Sample.CheckErrNglct = False",
                           "         If QN_IsClearedEDe(PP_Sample, PP_Sample.LastEDe - 1) Then",
                           "            PP_Sample.LastEDe = PP_Sample.LastEDe - 1",
                           "            PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
                           "            Wk_Bool = QN_CursorUp_Sample(PP_Sample.Tx)",
                           "         Else",
                           "            Call QN_CursorCurrent(PP_Sample)",
                           "         End If",
                           "      End If",
                           "      Call QN_EScrlMax(PP_Sample)",
                           "   End If",
                           "   PP_Sample.InitValStatus = Cn_ModeDataChanged",
                           "End Sub",
                           "",
                       }));
    // The message says DeleteDR cannot be used on this system, yet the routine above is written in
    // full.
    EXPECT_EQ(boxes(), Lines{"rv38 システムでは DeleteDR が使えません。"});
}

TEST_F(DetailRowDeleteTest, BothPartsEachTestTheCursor) {
    add_control("MN_DeleteDe", "MENU");
    XGenQnDeleteDe(ctx);
    const Lines got = lines();
    // Two opening lines, then for each part 30 lines plus its If and End If, then three closing
    // lines: 2 + 64 + 3 = 69. The assertion also guards the fixed indexes below.
    ASSERT_EQ(got.size(), 2u + 2 * 32 + 3);
    EXPECT_EQ(got[2], "   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then");
    // Leaves out the two opening and three closing lines of kDeleteDeBody, which gives the 30
    // lines at 3 to 32.
    EXPECT_EQ(Lines(got.begin() + 3, got.begin() + 33), Lines(kDeleteDeBody.begin() + 2, kDeleteDeBody.end() - 3));
    EXPECT_EQ(got[33], "   End If");
    EXPECT_EQ(got[34], "   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then");
    // The block of the extended body starts at 35. The undo lines follow its four-line test, at 39
    // and 40, and its End If is at 35 + 30 = 65.
    EXPECT_EQ(got[35], "      If PP_Sample.ActiveEDe <> -1 And PP_Sample.ActiveEDe < PP_Sample.De Then");
    EXPECT_EQ(got[39], "      PP_Sample.UnDoEDeOp = 2");
    EXPECT_EQ(got[40], "      PP_Sample.UnDoEDeNo = PP_Sample.De");
    EXPECT_EQ(got[65], "   End If");
}

// The control or key decides whether the routine is written; the form routine alone just brings a
// message. A menu entry without a form routine still gets the delete, but with no approval call in
// it.
TEST_F(DetailRowDeleteTest, WhenTheDeleteRoutinesAreWritten) {
    struct Case {
        const char* what;
        const char* control;
        bool routine, rows;
        bool delete_dr;        // QN_DeleteDR_ written
        bool call;             // with the form routine's call
        // Messages expected from this case alone, not those left by the cases before it.
        Lines boxes;
    } cases[] = {
        {"routine but no control or key", nullptr, true, true, false, false,
         {"DeleteDR に関する指示コントロールがないので、DeleteDR 高級イベントルーチンは呼出されません。"}},
        {"neither routine nor control", nullptr, false, true, false, false, {}},
        {"menu entry without routine", "MN_DeleteDR", false, true, true, false, {}},
        {"button and routine", "CM_DeleteDR", true, true, true, true, {}},
        {"no rows", "CM_DeleteDR", true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one form, so the control and the routine of the previous case must go,
        // or a later case would find them. both_parts likewise brings the rows back before each
        // case.
        std::erase_if(ctx.g.controls.G_Obj, [](const analysis::CtrlRec& r) { return r.ObjName.ends_with("DeleteDR"); });
        a.catalogue = analysis::RoutineCatalogue{};
        both_parts();
        clear_output();
        // Taken before the emitter runs, so that messages already present can be skipped in the
        // comparison below.
        const std::size_t shown = boxes().size();
        // A null control stands for a form with neither button nor menu entry. The menu name is
        // also added as a COMMANDBUTTON, and its case still expects output.
        if (c.control) add_control(c.control, "COMMANDBUTTON");
        if (c.routine) delete_dr_routine();
        if (!c.rows) no_rows();
        XGenQnDeleteDR(ctx);
        const Lines got = lines();
        EXPECT_EQ(!got.empty(), c.delete_dr);
        // The approval call stands once in the block of each part, so with both parts it is found
        // twice or not at all.
        EXPECT_EQ(std::count(got.begin(), got.end(), "      If Not Sample_DeleteDR(PP_Sample.De2, PP_Sample) Then Exit Sub"),
                  c.call ? 2 : 0);
        const Lines all = boxes();
        // With no rows, a control and a form routine together give neither a routine nor a
        // message, so the tail compared here is empty.
        EXPECT_EQ(Lines(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()), c.boxes);
    }
}

}  // namespace
}  // namespace korvale::generate::routines::testing
