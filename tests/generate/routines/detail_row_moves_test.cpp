// The routines that save, restore and shift the item cells of detail rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "generate/routines/detail_row_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

// The body's save area starts after the 79 item cells at 80, the extended
// body's at 85.
class DetailRowMovesTest : public DetailRowTest {
protected:
    // Head of 7 items, 10 body rows of 5 items, nothing else: 57 item cells.
    void small_body_only() {
        // Seven head cells and 10 rows of 5 make 57 cells, so body row 0 starts at cell 7 and row
        // 9 ends at cell 56. The save area starts one past the count, at 58, just as the sample
        // form's 79 cells put it at 80.
        a.items.G_HdN = 7;
        a.items.G_EdN = 0;
        a.items.G_TlN = 0;
        a.form.G_TlC = 0;
        // The edited item counts are synced first; body_only() then takes the extended body's
        // controls away and computes the part counts for the finished form.
        analysis::ItemCountsSync(a);
        body_only();
    }
    // Back to the sample form without the commands and keys a case added.
    void reset(const std::vector<std::string>& added) {
        // Controls are removed by name, so the caller has to pass every name its cases may add. A
        // name left out would stay in G_Obj and could switch on routines in the next case.
        std::erase_if(ctx.g.controls.G_Obj, [&](const analysis::CtrlRec& r) {
            return std::find(added.begin(), added.end(), r.ObjName) != added.end();
        });
        a.keys.clear();
        a.form.G_FormBase = "Sample";
        // Puts back the control counts that no_rows() set to 0. The item counts are not touched
        // here, so a case that ran small_body_only() would not get the sample form back.
        both_parts();
        clear_output();
    }
};

// Expected text for a body that stands alone: no cursor test surrounds the loop, since the row can
// belong to no other part. For Pm_De = 3 the source base is 7 + 5 * 3 = 22, so cells 22-26 are
// copied to 58-62.
const Lines kSaveBodyOnly = {
    "Sub QN_DeSave_Sample(ByVal Pm_De As Integer) 'Generated.",
    "Dim Wk_ww As Integer",
    "Dim Wk_PxBaseSource As Integer",
    "      Wk_PxBaseSource = 7 + 5 * Pm_De",
    "      Wk_ww = 0",
    "      Do While Wk_ww < 5",
    "         CP_Sample(58 + Wk_ww).TpStr = CP_Sample(Wk_PxBaseSource + Wk_ww).TpStr",
    "         CP_Sample(58 + Wk_ww).CuVal = CP_Sample(Wk_PxBaseSource + Wk_ww).CuVal",
    "         CP_Sample(58 + Wk_ww).ExVal = CP_Sample(Wk_PxBaseSource + Wk_ww).ExVal",
    "         CP_Sample(58 + Wk_ww).FractionC = CP_Sample(Wk_PxBaseSource + Wk_ww).FractionC",
    "         CP_Sample(58 + Wk_ww).StatusC = CP_Sample(Wk_PxBaseSource + Wk_ww).StatusC",
    "         CP_Sample(58 + Wk_ww).StatusF = CP_Sample(Wk_PxBaseSource + Wk_ww).StatusF",
    "         CP_Sample(58 + Wk_ww).ExStatus = CP_Sample(Wk_PxBaseSource + Wk_ww).ExStatus",
    "         CP_Sample(58 + Wk_ww).InOutMode = CP_Sample(Wk_PxBaseSource + Wk_ww).InOutMode",
    "         CP_Sample(58 + Wk_ww).TypeA = CP_Sample(Wk_PxBaseSource + Wk_ww).TypeA",
    "         Wk_ww = Wk_ww + 1",
    "      Loop",
    "End Sub",
    "",
};

// Compares the whole routine, so the order of the nine members counts as well as their presence.
// The delete button is what makes the form need a save; with no row command the emitter writes
// nothing.
TEST_F(DetailRowMovesTest, SaveCopiesTheNineMembersOfARowIntoTheSaveArea) {
    small_body_only();
    add_control("CM_DeleteDe", "COMMANDBUTTON");
    XGenQnDeSave(ctx);
    EXPECT_EQ(lines(), kSaveBodyOnly);

    // The framework of flavour kef saves rows itself.
    clear_output();
    // The form and its delete button stay as they were, so the flavour alone accounts for the
    // empty output that follows.
    set_lib("kef");
    XGenQnDeSave(ctx);
    EXPECT_TRUE(lines().empty());
}

TEST_F(DetailRowMovesTest, SaveOfBothPartsTestsTheCursor) {
    // A function key is enough to ask for the routine; no button or menu entry is added here.
    a.keys.G_FuncKey[3] = "CopyDe";
    XGenQnDeSave(ctx);
    // Builds the expected text of one part from its cursor test, first cell, cells per row and
    // save base, the four things in which the two parts differ.
    const auto block = [](const std::string& test, const std::string& px, const std::string& n,
                          const std::string& save) {
        // With Pm_De = 2 the body block reads from 12 + 5 * 2 = 22 and fills 80-84, while the
        // extended body reads from 62 + 3 * 2 = 68 and fills 85-87. The two save areas therefore
        // do not overlap.
        Lines l = {test, "      Wk_PxBaseSource = " + px + " + " + n + " * Pm_De", "      Wk_ww = 0",
                   "      Do While Wk_ww < " + n};
        // The list is in output order. TypeA is saved here although the restore does not copy it
        // back: it needs the saved TypeA to format the text for the control.
        for (const char* m : {"TpStr", "CuVal", "ExVal", "FractionC", "StatusC", "StatusF", "ExStatus", "InOutMode",
                              "TypeA"})
            l.push_back(std::string("         CP_Sample(") + save + " + Wk_ww)." + m +
                        " = CP_Sample(Wk_PxBaseSource + Wk_ww)." + m);
        l.insert(l.end(), {"         Wk_ww = Wk_ww + 1", "      Loop", "   End If"});
        return l;
    };
    // The upper limits are exclusive: control 29 is still body and control 30 is extended body.
    // The ranges are disjoint, so at most one block runs, and with the cursor in the head or the
    // tail nothing is saved.
    EXPECT_EQ(lines(), join({{"Sub QN_DeSave_Sample(ByVal Pm_De As Integer) 'Generated.", "Dim Wk_ww As Integer",
                              "Dim Wk_PxBaseSource As Integer"},
                             block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then", "12", "5", "80"),
                             block("   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then", "62", "3", "85"),
                             {"End Sub", ""}}));
}

// Each emitter decides for itself whether the form needs its routine. Shift and close come with
// any detail rows; save goes with clear, delete and copy; restore with undo and copy; open with
// insert, undo and copy. A form without rows gets none of them, whatever commands it has.
TEST_F(DetailRowMovesTest, WhichRoutinesAFormGets) {
    struct Case {
        const char* what;
        std::vector<std::string> controls;
        const char* key;  // event on F2, or nullptr
        bool rows;
        const char* base;
        // The expected answers stand in the order in which the five emitters are called at the end
        // of the loop. A new column has to keep the positional initialisers below in step.
        bool save, restore, sub, down, up;
    } cases[] = {
        {"no row command", {}, nullptr, true, "Sample", false, false, true, false, true},
        {"DeleteDR on a function key only", {}, "DeleteDR", true, "Sample", true, false, true, false, true},
        {"ClearDe menu entry", {"MN_ClearDe"}, nullptr, true, "Sample", true, false, true, false, true},
        {"InsertDe only", {"CM_InsertDe"}, nullptr, true, "Sample", false, false, true, true, true},
        {"UnDoDe", {"CM_UnDoDe"}, nullptr, true, "Sample", false, true, true, true, true},
        {"CopyDe", {"MN_CopyDe"}, nullptr, true, "Sample", true, true, true, true, true},
        {"the tool's own main screen, any case", {}, nullptr, true, "qnvb", false, true, true, false, true},
        {"every command but no rows",
         {"CM_ClearDe", "CM_CopyDe", "CM_DeleteDe", "CM_InsertDe", "CM_UnDoDe"},
         nullptr,
         false,
         "Sample",
         false,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the trace is what tells which row of the table a
        // failed expectation belongs to.
        SCOPED_TRACE(c.what);
        // The list has to cover every control name used in the table, since the fixture is shared
        // by all cases. The reset comes before the settings of the case because it writes the form
        // base, the keys and the control counts itself.
        reset({"MN_ClearDe", "CM_ClearDe", "CM_CopyDe", "MN_CopyDe", "CM_DeleteDe", "CM_InsertDe", "CM_UnDoDe"});
        a.form.G_FormBase = c.base;
        for (const std::string& name : c.controls) add_control(name, "COMMANDBUTTON");
        if (c.key) a.keys.G_FuncKey[2] = c.key;
        // Taken away after the reset, which has just put both parts back. In the last case all
        // five commands are present, so the missing rows alone must suppress the output.
        if (!c.rows) no_rows();
        // Clears the output before calling the emitter, so the answer is about this emitter alone
        // and not about lines left by the one before it. The plain function pointer lets all five
        // emitters go through the same check.
        const auto written = [&](void (*emit)(GenContext&)) {
            clear_output();
            emit(ctx);
            return !lines().empty();
        };
        EXPECT_EQ(written(XGenQnDeSave), c.save);
        EXPECT_EQ(written(XGenQnDeRestore), c.restore);
        EXPECT_EQ(written(XGenQnDeSub), c.sub);
        EXPECT_EQ(written(XGenQnDeDown), c.down);
        EXPECT_EQ(written(XGenQnDeUp), c.up);
    }
}

// Restore runs the save backwards: the cells at 80 or 85 become the source and row Pm_De the
// target. It also has to bring the screen controls, colours and tab stops in line with the cells.
TEST_F(DetailRowMovesTest, RestoreWritesTheSavedRowBackAndShowsIt) {
    add_control("CM_UnDoDe", "COMMANDBUTTON");
    // Besides the values that locate a part, the block takes the routine that initialises a cell
    // of that part and the colour argument, which depends on the item colour setting.
    const auto block = [](const std::string& test, const std::string& px, const std::string& n,
                          const std::string& save, const std::string& initval, const std::string& colour) {
        const std::string s = "CP_Sample(" + save + " + Wk_ww)";
        const std::string t = "CP_Sample(Wk_PxBaseTarget + Wk_ww)";
        // The flag holds back multi-item derivation until the last cell of the row. With 5 cells
        // it is released when Wk_ww is 4, before that cell is written; with 3 cells, when Wk_ww is
        // 2.
        Lines l = {test,
                   "      Wk_PxBaseTarget = " + px + " + " + n + " * Pm_De",
                   "      Wk_ww = 0",
                   "      PP_Sample.SuppressMultiTlDerived = True",
                   "      Do While Wk_ww < " + n,
                   "         If Wk_ww + 1 = " + n + " Then PP_Sample.SuppressMultiTlDerived = False",
                   "         If " + s + ".StatusC <> Cn_Status8 Or IsNull(" + s + ".CuVal) Then"};
        // Eight members come back, one fewer than were saved: TypeA of the target cell is left as
        // it is.
        for (const char* m : {"TpStr", "CuVal", "ExVal", "FractionC", "StatusC", "StatusF", "ExStatus", "InOutMode"})
            l.push_back("            " + t + "." + m + " = " + s + "." + m);
        // QN_TxVariant may give Null, so the control and its tab stop are touched only behind an
        // IsNull test, while the cell itself is written either way. The Else branch takes saved
        // cells with Cn_Status8 and a value that is not Null: they get their InOutMode and are
        // initialised with the saved StatusF instead of being copied.
        l.insert(l.end(),
                 {"            Wk_TxVariant = QN_TxVariant(PP_Sample, Wk_PxBaseTarget + Wk_ww)",
                  "            If Not IsNull(Wk_TxVariant) Then QN_Controls(PP_Sample.CtB + Wk_TxVariant) = QN_Tpstr$(" +
                      s + ".TpStr, " + s + ".TypeA)",
                  "            If " + t + ".StatusC < Cn_Status6 And " + s + ".StatusC < Cn_Status6 Then",
                  "               Call QN_ColorSub(PP_Sample, " + t + ", " + colour + ")", "            End If",
                  "            If Not IsNull(Wk_TxVariant) Then Call QN_TabStop_Sample(Wk_TxVariant, Wk_TxVariant, False)",
                  "         Else", "            " + t + ".InOutMode = " + s + ".InOutMode",
                  "            Call QN_" + initval + "_Sample(Wk_PxBaseTarget + Wk_ww, False, " + s +
                      ".StatusF) ', PP_Sample.De",
                  "         End If", "         Wk_ww = Wk_ww + 1", "      Loop", "   End If"});
        return l;
    };
    // The row numbers are kept before anything can change them, and MaskMode is on for the whole
    // restore. The tail undoes both, in the opposite order.
    const Lines head = {"Sub QN_DeRestore_Sample(ByVal Pm_De As Integer) 'Generated.",
                        "Dim Wk_ww As Integer, Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                        "Dim Wk_PxBaseTarget As Integer, Wk_TxVariant As Variant",
                        "   Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2", "   PP_Sample.MaskMode = True"};
    const Lines tail = {"   PP_Sample.MaskMode = False", "   PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                        "End Sub", ""};
    XGenQnDeRestore(ctx);
    EXPECT_EQ(lines(),
              join({head,
                    block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then", "12", "5", "80", "InitValBdDe", "0"),
                    block("   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then", "62", "3", "85", "InitValEdDe", "0"),
                    tail}));

    // With item colours the colour code of the target cell is passed.  With
    // no body controls the extended body's controls start at 10.
    clear_output();
    a.settings.G_ItemColor = "1";
    // Taking the body's controls away moves the control range from 30-33 to 10-13, but the body's
    // item cells still count. The first cell therefore stays 62 and the save base 85. Unlike a
    // body on its own, a lone extended body keeps its cursor test.
    extended_body_only();
    XGenQnDeRestore(ctx);
    EXPECT_EQ(lines(), join({head,
                             block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 14 Then", "62", "3", "85",
                                   "InitValEdDe", "CL_Sample(Wk_PxBaseTarget + Wk_ww)"),
                             tail}));
}

TEST_F(DetailRowMovesTest, ShiftRecoloursEveryBodyCellButOnlyChangedExtendedBodyCells) {
    // In this flavour the text calls shared routines that take PP_Sample, such as QN_TabStop, and
    // reaches controls through PP_Sample.TheControls. The initialising routines still carry the
    // form's name.
    set_lib("kef");
    XGenQnDeSub(ctx);
    const std::string s = "CP_Sample(Wk_PxBaseSource + Wk_ww)";
    const std::string t = "CP_Sample(Wk_PxBaseTarget + Wk_ww)";
    // Captures the source and target cell names by reference, so both must be declared above it.
    // The colour lines are passed in because they are where the two parts differ in structure and
    // not just in numbers.
    const auto block = [&](const std::string& test, const std::string& px, const std::string& n,
                           const std::string& initval, const Lines& colour) {
        // The target is the current row and Pm_UD says where the source lies. For body row 3 the
        // target base is 12 + 15 = 27; Pm_UD = -1 reads row 2 from 22, and Pm_UD = 1 reads row 4
        // from 32. Opening a row uses -1, closing one uses 1.
        Lines l = {test, "      Wk_PxBaseTarget = " + px + " + " + n + " * PP_Sample.De",
                   "      Wk_PxBaseSource = Wk_PxBaseTarget + Pm_UD * " + n, "      Wk_ww = 0",
                   "      Do While Wk_ww < " + n,
                   "         If " + s + ".StatusC <> Cn_Status8 Or IsNull(" + s + ".CuVal) Then"};
        // Seven members move here: ExStatus and TypeA are not shifted, and TpStr comes last,
        // unlike in save and restore.
        for (const char* m : {"CuVal", "ExVal", "FractionC", "StatusC", "StatusF", "InOutMode", "TpStr"})
            l.push_back("            " + t + "." + m + " = " + s + "." + m);
        l.insert(l.end(), {"            Wk_TxVariant = QN_TxVariant(PP_Sample, Wk_PxBaseTarget + Wk_ww)",
                           "            If Not IsNull(Wk_TxVariant) Then PP_Sample.TheControls(1 + Wk_TxVariant) = "
                           "QN_Tpstr$(" + s + ".TpStr, " + s + ".TypeA)"});
        // The colour lines belong between the control's new text and its tab stop. The body passes
        // one unconditional call, the extended body a call wrapped in a status test.
        l.insert(l.end(), colour.begin(), colour.end());
        l.insert(l.end(),
                 {"            If Not IsNull(Wk_TxVariant) Then Call QN_TabStop(PP_Sample, Wk_TxVariant, Wk_TxVariant, False)",
                  "         Else", "            " + t + ".InOutMode = " + s + ".InOutMode",
                  "            Call QN_" + initval + "_Sample(Wk_PxBaseTarget + Wk_ww, False, " + s +
                      ".StatusF) ', PP_Sample.De",
                  "         End If", "         Wk_ww = Wk_ww + 1", "      Loop", "   End If"});
        return l;
    };
    // Neither MaskMode nor the suppress flag appears here, because the open and close routines set
    // them around their loops. PP_Sample.De is put back at the end since those loops count with
    // it.
    EXPECT_EQ(lines(),
              join({{"Sub QN_DeSub_Sample(ByVal Pm_UD As Integer) 'Generated.",
                     "Dim Wk_ww As Integer, Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                     "Dim Wk_PxBaseTarget As Integer, Wk_PxBaseSource As Integer, Wk_TxVariant As Variant",
                     "   Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2"},
                    block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then", "12", "5", "InitValBdDe",
                          {"            Call QN_ColorSub(PP_Sample, " + t + ", 0)"}),
                    block("   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then", "62", "3", "InitValEdDe",
                          {"            If " + t + ".StatusC < Cn_Status6 Or " + s + ".StatusC < Cn_Status6 Then",
                           "               Call QN_ColorSub(PP_Sample, " + t + ", 0)", "            End If"}),
                    {"   PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2", "End Sub", ""}}));
}

TEST_F(DetailRowMovesTest, OpenARow) {
    // The extended body has its own error number; with no body controls its
    // controls start at 10.
    add_control("MN_InsertDe", "MENU");
    extended_body_only();
    XGenQnDeDown(ctx);
    const Lines got = lines();
    // Stops the test before the slice below could run past the end of a short or empty result.
    ASSERT_GE(got.size(), 6u);
    // The slice skips the Sub line and the Dim line. Rows 0-4 are all in use once LastEDe is 5, so
    // the routine has to refuse from "greater than 4" on.
    EXPECT_EQ(Lines(got.begin() + 2, got.begin() + 6),
              (Lines{"   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 14 Then", "      If PP_Sample.LastEDe > 4 Then",
                     "         Call QN_SystemError(\"QN_DeDown に\", 751)", "         Exit Sub"}));
    EXPECT_EQ(got[got.size() - 3], "   End If");

    clear_output();
    // The body's controls have to come back by hand: extended_body_only() set their count to 0,
    // and small_body_only() takes parts away without restoring this one.
    a.form.G_BdC = 4;
    small_body_only();
    XGenQnDeDown(ctx);
    // The full check precedes the saving of the row numbers, so its early exit has nothing to
    // undo. Rows are moved from the bottom up so that none is overwritten before it is copied:
    // with LastDe = 3 and Pm_De = 1, row 2 goes to 3, row 1 to 2, then row 1 is initialised and
    // LastDe becomes 4.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_DeDown_Sample(ByVal Pm_De As Integer) 'Generated.",
                           "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                           "      If PP_Sample.LastDe > 9 Then",
                           "         Call QN_SystemError(\"QN_DeDown に\", 750)",
                           "         Exit Sub",
                           "      End If",
                           "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                           "      PP_Sample.De = PP_Sample.LastDe: PP_Sample.De2 = PP_Sample.De",
                           "      PP_Sample.MaskMode = True",
                           "         PP_Sample.SuppressMultiTlDerived = True",
                           "         Do While PP_Sample.De > Pm_De",
                           "            Call QN_DeSub_Sample(-1) ', PP_Sample.De",
                           "            PP_Sample.De = PP_Sample.De - 1: PP_Sample.De2 = PP_Sample.De",
                           "         Loop",
                           "         PP_Sample.SuppressMultiTlDerived = False",
                           "         PP_Sample.De = Pm_De: PP_Sample.De2 = PP_Sample.De",
                           "         Call QN_InitValBdDe_Sample(-3, True, Cn_Status0)",
                           "         PP_Sample.LastDe = PP_Sample.LastDe + 1",
                           "         Call QN_ScrlMax(PP_Sample)",
                           "      PP_Sample.MaskMode = False",
                           "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                           "End Sub",
                           "",
                       }));
}

TEST_F(DetailRowMovesTest, CloseARow) {
    // No command is added: having detail rows is enough for this routine.
    XGenQnDeUp(ctx);
    const auto block = [](const std::string& test, const std::string& last, const std::string& read,
                          const std::string& rows, const std::string& initval, const std::string& scroll) {
        // Rows move up from the closed one, and the last row is initialised because nothing lies
        // below it. With Pm_De = 7 and LastDe = 9, row 8 goes to 7, row 9 to 8, row 9 is emptied,
        // and LastDe drops to 8. The count is not lowered below 0, and the scroll call shares that
        // condition because it stands on the same If line.
        return Lines{test,
                     "      PP_Sample.SuppressMultiTlDerived = True",
                     "      Do While PP_Sample.De <= PP_Sample." + last + " And PP_Sample.De <= " + rows,
                     "         If PP_Sample.De = " + rows + " Then",
                     "            Call QN_" + initval + "_Sample(-2, True, Cn_Status0)",
                     "         Else",
                     "            Call QN_DeSub_Sample(1) ', PP_Sample.De",
                     "         End If",
                     "         PP_Sample.De = PP_Sample.De + 1: PP_Sample.De2 = PP_Sample.De",
                     "      Loop",
                     "      PP_Sample.SuppressMultiTlDerived = False",
                     "      PP_Sample.De = Pm_De: PP_Sample.De2 = PP_Sample.De",
                     "      Call QN_" + initval + "_Sample(-3, True, Cn_Status0)",
                     "      If PP_Sample." + last + " > 0 Then PP_Sample." + last + " = PP_Sample." + last +
                         " - 1: Call " + scroll + "(PP_Sample)",
                     "      If PP_Sample.De < PP_Sample." + read + " Then PP_Sample." + read + " = PP_Sample." + read +
                         " - 1",
                     "   End If"};
    };
    // The number passed as the last row is an index, 9 or 4, and not the count of rows. Each part
    // also has its own counters and its own scroll routine.
    EXPECT_EQ(lines(), join({{"Sub QN_DeUp_Sample(ByVal Pm_De As Integer) 'Generated.",
                              "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                              "   Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                              "   PP_Sample.De = Pm_De: PP_Sample.De2 = PP_Sample.De", "   PP_Sample.MaskMode = True"},
                             block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then", "LastDe", "LastReadDe", "9",
                                   "InitValBdDe", "QN_ScrlMax"),
                             block("   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then", "LastEDe", "LastReadEDe", "4",
                                   "InitValEdDe", "QN_EScrlMax"),
                             {"   PP_Sample.MaskMode = False", "   PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                              "End Sub", ""}}));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
