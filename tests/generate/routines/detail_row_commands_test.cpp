// The detail-row commands clear, insert and copy, and the row tests they rest on.
#include <gtest/gtest.h>

#include "generate/routines/detail_row_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

// Adds the one settings variant that several tests here share; the forms and the choice of parts
// come from DetailRowTest.
class DetailRowCommandsTest : public DetailRowTest {
protected:
    // The customer variant whose tenth option character keeps rows from
    // counting as cleared.
    void aux10() {
        a.settings.G_SpecVarnok = true;
        // Counted from one, the tenth character is the last, a "1".
        a.settings.G_Auxili = "0101110011";
    }
};

// Opening lines for the flavour whose cursor routine carries the form name as a suffix. The kef
// test spells its own out, because there the call is QN_CursorCurrent(PP_Sample).
const Lines kGuards = {"Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                       "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Sample: Exit Sub"};
// Follows the blocks of the parts, so the data is marked as changed once, whichever part ran. An
// Exit Sub inside a block skips it. The empty string is the blank line after each routine.
const Lines kEnd = {"   PP_Sample.InitValStatus = Cn_ModeDataChanged", "End Sub", ""};

// With no rows the routine is still written, as guards and ending alone. Adding body rows puts one
// block between them. The edition decides at the end: the rows are still there, but "uxa" gets no
// output.
TEST_F(DetailRowCommandsTest, PlainClearIsWrittenForEditionPqmOnly) {
    msg.shell.G_Spec = "pqm";
    no_rows();
    XGenQnClearDe(ctx);
    EXPECT_EQ(lines(), join({{"Sub QN_ClearDe_Sample() 'Generated."},
                             kGuards,
                             {"   If PP_Sample.RecalcMode Then Exit Sub"},
                             kEnd}));

    clear_output();
    a.form.G_BdC = 4;
    // The part counts are derived from the form, so they must be computed again after G_BdC
    // changes and before the emitter runs.
    analysis::PartCountsCompute(a);
    XGenQnClearDe(ctx);
    EXPECT_EQ(lines(), join({{"Sub QN_ClearDe_Sample() 'Generated."},
                             kGuards,
                             {"   If PP_Sample.RecalcMode Then Exit Sub",
                              "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                              "      PP_Sample.MaskMode = True",
                              "         Call QN_InitValBdDe_Sample(-2, False, Cn_Status0) ', PP_Sample.De",
                              "      PP_Sample.MaskMode = False",
                              "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2"},
                             kEnd}));

    clear_output();
    msg.shell.G_Spec = "uxa";
    XGenQnClearDe(ctx);
    EXPECT_TRUE(lines().empty());
}

// A cleared row may remain as the one active blank row. An older blank row is therefore removed
// first: with ActiveDe = 2 and De = 5, the shift moves the cursor's row to 4, so De is lowered to
// 4. The row is saved before it is reset, otherwise undo would keep the blank values. If it was
// the last one (De + 1 = LastDe), no blank row is kept and the cursor goes up. The caller's De and
// De2 are restored afterwards.
const Lines kClearDe2Body = {
    "      If PP_Sample.ActiveDe >= 0 Then",
    "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"ClearDe\")",
    "         Exit Sub",
    "      End If",
    "      If QN_ClearedDe_Sample(-1) <> PP_Sample.ActiveDe Then",
    "         PP_Sample.ActiveDe = QN_ClearedDe_Sample(-1)",
    "      End If",
    "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
    "      If PP_Sample.ActiveDe >= 0 Then",
    "         Call QN_DeUp_Sample(PP_Sample.ActiveDe)",
    "         If PP_Sample.ActiveDe < PP_Sample.De Then",
    "            PP_Sample.De = PP_Sample.De - 1",
    "            PP_Sample.De2 = PP_Sample.De",
    "         End If",
    "      End If",
    "      PP_Sample.UnDoDeOp = 1",
    "      PP_Sample.UnDoDeNo = PP_Sample.De",
    "      Call QN_DeSave_Sample(PP_Sample.De)",
    "      PP_Sample.MaskMode = True",
    "         Call QN_InitValBdDe_Sample(-2, True, CP_Sample(PP_Sample.Px).StatusF) ', PP_Sample.De",
    "      PP_Sample.MaskMode = False",
    "      If PP_Sample.De + 1 = PP_Sample.LastDe Then",
    "         PP_Sample.ActiveDe = -1",
    "         If PP_Sample.LastDe > PP_Sample.LastReadDe Then PP_Sample.LastDe = PP_Sample.LastDe - 1",
    "         PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
    "         Wk_Bool = QN_CursorUp_Sample(PP_Sample.Tx)",
    "      ElseIf PP_Sample.De < PP_Sample.LastReadDe Then",
    "         PP_Sample.ActiveDe = -1",
    "      Else",
    "         PP_Sample.ActiveDe = PP_Sample.De",
    "      End If",
    "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
    "      Call QN_ScrlMax(PP_Sample)",
};

// With the body as the only part, the block stands without a test of the cursor position. The
// single-scroll setting raises a message but does not stop the routine from being written.
TEST_F(DetailRowCommandsTest, ClearRowKeepsItForUndo) {
    add_control("CM_ClearDe", "COMMANDBUTTON");
    body_only();
    a.settings.G_UniScrl = "1";
    XGenQnClearDe2(ctx);
    const Lines head = join({{"Sub QN_ClearDe2_Sample() 'Generated."},
                             kGuards,
                             {"   If PP_Sample.RecalcMode Then Exit Sub"}});
    EXPECT_EQ(lines(), join({head, kClearDe2Body, kEnd}));
    EXPECT_EQ(boxes(), Lines{"単一スクロール制御の指定をした場合、明細行の初期化機能は使えません。"});

    // Where no row becomes the active blank row, the cleared row's two
    // alternatives go.
    clear_output();
    aux10();
    XGenQnClearDe2(ctx);
    Lines body = kClearDe2Body;
    // Counting from zero, entries 26 to 29 are the ElseIf, its assignment, the Else and its
    // assignment. The End If at 30 must stay to close the remaining branch. Any line added above
    // them in kClearDe2Body shifts these numbers.
    body.erase(body.begin() + 26, body.begin() + 30);
    EXPECT_EQ(lines(), join({head, body, kEnd}));
}

// Here the command is enabled by a function key instead of a control. In the kef flavour several
// calls take PP_Sample as an argument and lose the form suffix, while QN_DeUp_Sample and
// QN_DeDown_Sample keep it.
TEST_F(DetailRowCommandsTest, InsertRowInTheExtendedBody) {
    a.keys.G_FuncKey[20] = "InsertDe";
    extended_body_only();
    set_lib("kef");
    a.settings.G_UniScrl = "1";
    a.settings.G_SpecVarnok = true;
    XGenQnInsertDe(ctx);
    // An existing blank row is removed first, which frees the space, so the test for a full part
    // applies just when there is none: LastEDe = 4 still allows an insert, 5 does not. The rows
    // from De on move down before the reset, so the reset hits the opened row and not the data.
    // UnDoEDeOp = 0 leaves no insert to undo.
    EXPECT_EQ(lines(),
              (Lines{
                  "Sub QN_InsertDe_Sample() 'Generated.",
                  "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                  "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent(PP_Sample): Exit Sub",
                  "   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 14 Then",
                  "      If QN_ClearedEDe(PP_Sample, -1) <> PP_Sample.ActiveEDe Then",
                  "         PP_Sample.ActiveEDe = QN_ClearedEDe(PP_Sample, -1)",
                  "      End If",
                  "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                  "      If PP_Sample.ActiveEDe >= 0 Then",
                  "         Call QN_DeUp_Sample(PP_Sample.ActiveEDe)",
                  "         If PP_Sample.ActiveEDe < PP_Sample.De Then",
                  "            PP_Sample.De = PP_Sample.De - 1",
                  "            PP_Sample.De2 = PP_Sample.De",
                  "         End If",
                  "      ElseIf PP_Sample.LastEDe > 4 Then",
                  "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"InsertDe\")",
                  "         Exit Sub",
                  "      End If",
                  "      PP_Sample.UnDoEDeOp = 0",
                  "      Call QN_DeDown_Sample(PP_Sample.De)",
                  "      PP_Sample.MaskMode = True",
                  "         Call QN_InitValEdDe_Sample(-2, True, CP_Sample(PP_Sample.Px).StatusF) ', PP_Sample.De",
                  "      PP_Sample.MaskMode = False",
                  "      If PP_Sample.De >= PP_Sample.LastReadEDe Then PP_Sample.ActiveEDe = PP_Sample.De",
                  "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                  "      Call QN_EScrlMax(PP_Sample)",
                  "   End If",
                  "   PP_Sample.InitValStatus = Cn_ModeDataChanged",
                  "End Sub",
                  "",
              }));
    // Each of the two settings adds its own message, in this order, and neither suppresses the
    // routine.
    EXPECT_EQ(boxes(), (Lines{"単一スクロール制御の指定をした場合、明細行の挿入機能は使えません。",
                              "rv38 システムでは明細行の挿入機能が使えません。"}));
}

// The copy block of a part; the first line differs between the parts.
Lines copy_block(const std::string& test, const std::string& first, const std::string& x, const std::string& rows,
                 const std::string& recalc, const std::string& scroll) {
    // The argument x is "" for the body and "E" for the extended body, and is spliced into names
    // such as LastDe and LastEDe. The row above the cursor is copied: with De = 4, rows move down
    // from 4, row 3 is saved and then restored into row 4. Clear and delete use the same save call
    // for undo, so the undo operation is reset to 0. The recalculation runs with an empty
    // DerivedOrigin, and errors are ignored for its duration.
    return {test,
            first,
            "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"CopyDe\")",
            "         Exit Sub",
            "      End If",
            "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
            "      If QN_Cleared" + x + "De_Sample(-1) <> PP_Sample.Active" + x + "De Then",
            "         PP_Sample.Active" + x + "De = QN_Cleared" + x + "De_Sample(-1)",
            "      End If",
            "      If PP_Sample.Active" + x + "De >= 0 Then",
            "         Call QN_DeUp_Sample(PP_Sample.Active" + x + "De)",
            "         If PP_Sample.Active" + x + "De < PP_Sample.De Then",
            "            PP_Sample.De = PP_Sample.De - 1",
            "            PP_Sample.De2 = PP_Sample.De",
            "         End If",
            "      ElseIf PP_Sample.Last" + x + "De > " + rows + " Then",
            "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"InsertDe\")",
            "         Exit Sub",
            "      End If",
            "      Call QN_DeDown_Sample(PP_Sample.De)",
            "      Call QN_DeSave_Sample(PP_Sample.De - 1)",
            "      Call QN_DeRestore_Sample(PP_Sample.De)",
            "      PP_Sample.UnDo" + x + "DeOp = 0",
            "      PP_Sample.Active" + x + "De = -1",
            "      PP_Sample.CheckErrNglct = True",
            "      PP_Sample.DerivedOrigin = \"\"",
            "      Call QN_" + recalc + "_Sample '(PP_Sample.De)",
            "      PP_Sample.CheckErrNglct = False",
            "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
            // A copy that fills the part still marks the data as changed.
            "      If PP_Sample.Last" + x + "De <= " + rows + " Then Call " + scroll + "(PP_Sample)",
            "   End If"};
}

TEST_F(DetailRowCommandsTest, CopyRowOfBothParts) {
    add_control("MN_CopyDe", "MENU");
    a.settings.G_SpecVarnok = true;
    XGenQnCopyDe(ctx);
    // With both parts present, each block tests the cursor position: 10 to 29 for the body, 30 to
    // 33 for the extended body. Row 0 has no row above it and is refused in both. The body also
    // refuses whenever the row above is cleared, the extended body just when that is row 0.
    EXPECT_EQ(lines(),
              join({{"Sub QN_CopyDe_Sample() 'Generated."},
                    kGuards,
                    copy_block("   If PP_Sample.Tx >= 10 And PP_Sample.Tx < 30 Then",
                               "      If PP_Sample.De = 0 Or QN_IsClearedDe_Sample(PP_Sample.De - 1) Then", "", "9",
                               "RecalcBdDe", "QN_ScrlMax"),
                    copy_block("   If PP_Sample.Tx >= 30 And PP_Sample.Tx < 34 Then",
                               "      If PP_Sample.De = 0 Or (PP_Sample.De = 1 And QN_IsClearedEDe_Sample(0)) Then",
                               "E", "4", "RecalcEdDe", "QN_EScrlMax"),
                    kEnd}));
    EXPECT_EQ(boxes(), Lines{"rv38 システムでは明細行の複写機能が使えません。"});
}

TEST_F(DetailRowCommandsTest, CommandsNeedRowsAndTheirEvent) {
    // Both settings raise messages in the tests above, so the empty box list at the end shows that
    // a command that is not written gives no warning either.
    a.settings.G_UniScrl = "1";
    a.settings.G_SpecVarnok = true;
    // Rows but no control or key for the commands.
    XGenQnClearDe2(ctx);
    XGenQnInsertDe(ctx);
    XGenQnCopyDe(ctx);
    // Controls but no rows.
    for (const char* c : {"CM_ClearDe", "CM_InsertDe", "CM_CopyDe"}) add_control(c, "COMMANDBUTTON");
    // Takes the rows away after the controls are added, so the missing rows are the one reason
    // left for empty output. The two row tests need no control, but they need rows as well.
    no_rows();
    XGenQnClearDe2(ctx);
    XGenQnInsertDe(ctx);
    XGenQnCopyDe(ctx);
    XGenQnClearedDe(ctx);
    XGenQnIsClearedDe(ctx);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(boxes().empty());
}

// The row tests of a part.
Lines is_cleared(const std::string& x, const std::string& rows, const std::string& px, const std::string& n,
                 const std::string& differs, const std::string& empty) {
    // The function name is also the variable its result is assigned to, as Visual Basic requires,
    // so it appears at every exit.
    const std::string fn = "QN_IsCleared" + x + "De_Sample";
    const std::string c = "CP_Sample(Wk_ww + Wk_PxBase)";
    // A row counts as cleared if all its n cells pass. With px 12 and n 5, row 2 covers cells 22
    // to 26. Rows before LastRead or above the limit fail at once. A cell fails if its text
    // differs from the initial text, with an extra condition passed in differs; if it has status 1
    // and a text that is not blank; if it has another status below 6; or if its status is at least
    // 6 but below 7 and its value is not empty.
    return {"Function " + fn + "(ByVal Pm_De As Integer) As Boolean 'Generated.",
            "Dim Wk_ww As Integer, Wk_PxBase As Integer",
            "   If Pm_De < PP_Sample.LastRead" + x + "De Or Pm_De > " + rows + " Then",
            "      " + fn + " = False: Exit Function",
            "   End If",
            "   Wk_PxBase = " + px + " + " + n + " * Pm_De",
            "   Wk_ww = 0",
            "   Do While Wk_ww < " + n,
            "      If RTrim$(" + c + ".TpStr) <> RTrim$(" + c + ".IniStr)" + differs + " Then",
            "         " + fn + " = False: Exit Function",
            "      ElseIf " + c + ".StatusC = Cn_Status1 Then",
            "         If RTrim$(" + c + ".TpStr) <> \"\" Then",
            "            " + fn + " = False: Exit Function",
            "         End If",
            "      ElseIf " + c + ".StatusC < Cn_Status6 Or (" + c + ".StatusC < Cn_Status7 And Not " + empty + "(" + c +
                ".CuVal)) Then",
            "         " + fn + " = False: Exit Function",
            "      End If",
            "      Wk_ww = Wk_ww + 1",
            "   Loop",
            "   " + fn + " = True",
            "End Function",
            ""};
}

Lines cleared(const std::string& x) {
    // Returns the first cleared row from LastRead up to Last - 1, or -1 if there is none. With
    // LastReadDe = 2 and LastDe = 5 it tries rows 2, 3 and 4. Pm_ExceptionDe leaves one row out of
    // the search; the callers pass -1, which matches no row.
    const std::string fn = "QN_Cleared" + x + "De_Sample";
    return {"Function " + fn + "(ByVal Pm_ExceptionDe As Integer) As Integer 'Generated.",
            "Dim Wk_De As Integer",
            "   Wk_De = PP_Sample.LastRead" + x + "De",
            "   Do While Wk_De < PP_Sample.Last" + x + "De",
            "      If QN_IsCleared" + x + "De_Sample(Wk_De) And Wk_De <> Pm_ExceptionDe Then",
            "         " + fn + " = Wk_De",
            "         Exit Function",
            "      End If",
            "      Wk_De = Wk_De + 1",
            "   Loop",
            "   " + fn + " = -1",
            "End Function",
            ""};
}

TEST_F(DetailRowCommandsTest, RowTests) {
    XGenQnClearedDe(ctx);
    XGenQnIsClearedDe(ctx);
    // In the body a text that differs counts only below status 7.
    EXPECT_EQ(lines(),
              join({cleared(""), cleared("E"),
                    is_cleared("", "9", "12", "5", " And CP_Sample(Wk_ww + Wk_PxBase).StatusC < Cn_Status7", "IsNull"),
                    is_cleared("E", "4", "62", "3", "", "IsNull")}));

    // NullZero: a blank text counts as empty as well.
    clear_output();
    a.settings.G_NullZero = "1";
    body_only();
    XGenQnIsClearedDe(ctx);
    EXPECT_EQ(lines(), is_cleared("", "9", "12", "5", " And CP_Sample(Wk_ww + Wk_PxBase).StatusC < Cn_Status7",
                                  "QN_IsNull_Sample"));

    // The customer variant with no active rows: no row is ever cleared.
    clear_output();
    aux10();
    XGenQnClearedDe(ctx);
    XGenQnIsClearedDe(ctx);
    // Both functions are still written with fixed results, so the calls in the commands keep a
    // target: the search finds nothing and the test always says no.
    EXPECT_EQ(lines(), (Lines{"Function QN_ClearedDe_Sample(ByVal Pm_ExceptionDe As Integer) As Integer 'Generated.",
                              "   QN_ClearedDe_Sample = -1", "End Function", "",
                              "Function QN_IsClearedDe_Sample(ByVal Pm_De As Integer) As Boolean 'Generated.",
                              "   QN_IsClearedDe_Sample = False", "End Function", ""}));

    // The framework of flavour kef has the row tests.
    clear_output();
    // The flavour is decisive even with the customer variant still set: not even the short
    // functions are written. The commands then call QN_ClearedEDe and its like with PP_Sample as
    // an argument.
    set_lib("kef");
    XGenQnClearedDe(ctx);
    XGenQnIsClearedDe(ctx);
    EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace korvale::generate::routines::testing
