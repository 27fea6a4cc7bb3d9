// The item check routines and QN_CheckSub2: golden texts of the templates.
#include "generate/routines/check_routines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"
#include "generate/routines/routine_fixture.h"
#include "support/generated_module_check.h"
#include "vb/errors.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// The part of a head line that follows the item's short name, the same for head, body and tail
// items. The golden texts put "Sub QN_Check_Sample_" and the short name in front of it.
const std::string kHead =
    "(ByVal CC_NewVal, ByVal Pm_Status As Integer, ByVal Pm_MoveCursor As Boolean, ByVal Pm_HandIn As Boolean) "
    "'Generated.";

// Runs the emitters through the RoutineTest fixture and cuts the output of lines() into pieces. A
// golden test compares a whole routine. The other tests look at a stretch between two marker
// lines, so that a change elsewhere in the template does not touch them.
class CheckRoutinesTest : public RoutineTest {
protected:
    // The lines of the routine whose head begins "Sub QN_Check_Sample_<short>(",
    // its closing empty line included.
    Lines routine(const std::string& short_name) const {
        // One local copy is kept so that both iterators belong to the same container while the
        // result is built.
        const Lines all = lines();
        // The open parenthesis ends the name, so "Code" cannot match a longer short name that
        // begins with it.
        const std::string head = "Sub QN_Check_Sample_" + short_name + "(";
        // rfind with start position 0 can only match at the beginning of the line, which makes it
        // a prefix test.
        auto from = std::find_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        // A routine that was not written gives an empty list, which then fails the comparison with
        // the expected text.
        if (from == all.end()) return {};
        // Whole lines are compared, so an indented "Exit Sub" or a nested "End If" does not end
        // the routine early.
        auto to = std::find(from, all.end(), "End Sub");
        // The end of a range is exclusive: two steps past "End Sub" take in that line and the
        // empty line with which each routine closes.
        return Lines(from, to == all.end() ? to : to + 2);
    }
    // The lines from the first one equal to first up to and including the
    // first one after it equal to last.
    static Lines between(const Lines& all, const std::string& first, const std::string& last) {
        // A missing first line gives an empty list, and a missing last line gives everything up to
        // the end of the text. The indentation is part of both markers, so it selects the nesting
        // level: "   End If" stops at the outer block and passes over deeper ones.
        auto from = std::find(all.begin(), all.end(), first);
        auto to = std::find(from, all.end(), last);
        return Lines(from, to == all.end() ? to : to + 1);
    }
    // Lists the names in output order. The prefix has no underscore after "Check", so a
    // QN_CheckSub2 head would be listed too. For "Sub QN_Check_Sample_Code(" the parenthesis is at
    // index 24, and the 20 characters from index 4 are the name.
    std::vector<std::string> check_heads() const {
        std::vector<std::string> heads;
        for (const std::string& l : lines())
            if (l.rfind("Sub QN_Check", 0) == 0) heads.push_back(l.substr(4, l.find('(') - 4));
        return heads;
    }
    // Checks the whole output as one module, also the routines that the test does not compare.
    // Comparing with an empty list makes a failure print the findings themselves.
    void expect_loadable() const {
        test_support::ModuleText module{"Sample0001", lines()};
        EXPECT_EQ(test_support::CheckGeneratedModules({module}, {}), std::vector<std::string>{});
    }
};

// The head item HD_Code, full-length pre-check, its Check routine, standard
// edition, record-style calls.
TEST_F(CheckRoutinesTest, HeadItemWithCheckRoutineAndFullLengthPreCheck) {
    // Pre-check "F" brings the LenWid branch: only an entry of exactly MaxLength reaches ChkCode,
    // and a shorter one gets -2 without a call.
    set_pre_check("HD_Code", "F");
    set_flag("Code", analysis::kFlagCheck);
    // The routine needs both its flag and its catalogue entry. The third argument is the parameter
    // list, where each name ends with a comma, and the fourth is the name that the generated code
    // calls.
    add_routine("Code", "Check", "Code,", "ChkCode");
    XGenQnCheck(ctx);
    // The old values go to SaveXV, SaveCV and SaveExStatus before .CuVal is overwritten, because
    // the failure branch calls QN_CheckSub2_Sample with True, which puts them back. Negative codes
    // come from the pre-check and select a message: -2 gives "PreCheck2". The branch for codes
    // from 0 up is empty here because the form has no ErrorMsg routine. A head item has a fixed
    // place, so its index is written as the constant 0.
    const Lines want = {
        "Sub QN_Check_Sample_Code" + kHead,
        "Dim Wk_SaveMask As Boolean, RC_ErrorC As Integer, Wk_RecalcSw As Boolean, Wk_Equal As Boolean",
        "   With CP_Sample(0)",
        "   PP_Sample.SaveXV = .ExVal",
        "   PP_Sample.SaveExStatus = .ExStatus",
        "   .ExVal = .CuVal",
        "   PP_Sample.SaveCV = .CuVal",
        "   .ExStatus = .StatusF",
        "   If .FormatClass = Cn_Code And .FormatChr <> \"\" Then CC_NewVal = Format$(CC_NewVal, .FormatChr)",
        "   .CuVal = CC_NewVal",
        "   If Not PP_Sample.RecalcMode Then QN_StatusBar(PP_Sample.ScX) = \"\": QN_StatusCodeBar(PP_Sample.ScX) = \"\"",
        "   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
        "      Ck_Error = -1",
        "   ElseIf IsNull(CC_NewVal) Then",
        "      Ck_Error = 0",
        "   ElseIf LenWid(Trim$(CC_NewVal)) = .MaxLength Then",
        "      Ck_Error = ChkCode(CC_NewVal)",
        "   Else",
        "      Ck_Error = -2",
        "   End If",
        "   Wk_SaveMask = PP_Sample.MaskMode",
        "   PP_Sample.MaskMode = True",
        "      .CuVal = CC_NewVal",
        "      .TpStr = QN_Format$(CP_Sample(0), .CuVal, 0, True)",
        "      Call QN_CtSet(PP_Sample, 0, .TpStr, .TypeA, False)",
        "   PP_Sample.MaskMode = Wk_SaveMask",
        "   If QN_IsError(Ck_Error) = 0 Or (Pm_Status >= Cn_Status7 And PP_Sample.CheckErrNglct) Then",
        "      If IsNull(PP_Sample.SaveCV) And IsNull(CC_NewVal) Or PP_Sample.SaveCV = CC_NewVal Then",
        "         Wk_Equal = True",
        "      Else",
        "         Wk_Equal = False",
        "         PP_Sample.InitValStatus = Cn_ModeDataChanged",
        "      End If",
        "      If Wk_Equal And Pm_Status >= Cn_Status6 And Pm_Status = .StatusC And Not PP_Sample.RecalcMode Then",
        "         .ExVal = PP_Sample.SaveXV",
        "         .ExStatus = PP_Sample.SaveExStatus",
        "         Call QN_Later_Sample",
        "         If Pm_MoveCursor Then",
        "            If QN_CursorSkip_Sample() = False And PP_Sample.CursorDirection = Cn_Direction1 Then Call "
        "QN_CursorSub_Sample(QN_ExecuteX_Sample())",
        "         End If",
        "      Else",
        "         If Pm_Status <> 0 Then .StatusC = Pm_Status",
        "         If Pm_Status <> 0 Then .StatusF = Pm_Status",
        "         Call QN_ColorSub(PP_Sample, CP_Sample(0), 0)",
        "         If Not PP_Sample.RecalcMode Then",
        "            If PP_Sample.ErrorC = 0 Or Wk_RecalcSw = False Then",
        "               Call QN_Later_Sample",
        "               If Pm_MoveCursor Then",
        "                  If QN_CursorSkip_Sample() = False And PP_Sample.CursorDirection = Cn_Direction1 Then Call "
        "QN_CursorSub_Sample(QN_ExecuteX_Sample())",
        "               End If",
        "            Else",
        "               If Pm_MoveCursor Then",
        "                  If QN_CursorToError_Sample() = False Then",
        "                     Call QN_Later_Sample",
        "                     If QN_CursorSkip_Sample() = False And PP_Sample.CursorDirection = Cn_Direction1 Then Call "
        "QN_CursorSub_Sample(QN_ExecuteX_Sample())",
        "                  End If",
        "               End If",
        "            End If",
        "         End If",
        "      End If",
        "   Else",
        "      PP_Sample.InitValStatus = Cn_ModeDataChanged",
        "      Call QN_CheckSub2_Sample(0, 0, True)",
        "      If QN_IsError(Ck_Error) >= 0 Then",
        "      Else",
        "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"PreCheck\" & CStr(-Ck_Error))",
        "      End If",
        "   End If",
        "   End With",
        "End Sub",
        "",
    };
    // The comparison includes the order of the lines and their indentation, as well as the closing
    // empty line.
    EXPECT_EQ(routine("Code"), want);
    expect_loadable();
}

// The body item BD_Qty with a CheckCS routine (the value by reference), null
// conversion on, the form's ErrorMsg routine, flavour "kef".
TEST_F(CheckRoutinesTest, BodyItemWithCheckCsRoutineInFlavourKef) {
    // In this flavour the shared cursor routines take PP_Sample as an argument instead of having
    // the form's name in their own, and the status bar is reached through PP_Sample.TheStatusBar.
    set_lib("kef");
    // With the conversion on, the null tests go through QN_IsNull_Sample, and the value passes
    // through QN_NullCnv1_Sample before the check routine sees it.
    a.settings.G_NullZero = "1";
    set_flag("Qty", analysis::kFlagCheckC);
    // Each name in the list becomes one argument: PP gives PP_Sample, the item's own name gives
    // CC_NewVal and CD_ERROR gives Ck_Error. Because Ck_Error is passed in, the template sets it
    // to 0 first. That 0 also stands as the result when recalculation mode skips the call.
    add_routine("Qty", "CheckCS", "PP,Qty,CD_ERROR,", "Qty_CheckCS");
    // This entry fills the branch for error codes from 0 up: the error count goes up by one and
    // the message text is taken from Sample_ErrorMsg.
    add_routine("Sample", "ErrorMsg", "PP,", "Sample_ErrorMsg");
    XGenQnCheck(ctx);
    // Held without indentation because the same statement appears at several nesting depths. Each
    // use puts its own blanks in front.
    const std::string skip = "If QN_CursorSkip_Sample() = False And PP_Sample.CursorDirection = Cn_Direction1 Then "
                             "Call QN_CursorSub(PP_Sample, QN_ExecuteX_Sample())";
    // Includes its indentation, since both uses, for a null entry and for one equal to IniStr,
    // stand at the same depth.
    const std::string down =
        "            If QN_CursorDown_Sample(PP_Sample.Tx) = False Then Call QN_CursorSub(PP_Sample, QN_ExecuteX_Sample())";
    // The index of a body item depends on the row: 12 + 5 * De gives 12 for row 0 and 22 for row
    // 2. It is worked out once into Wk_Px, before the With that needs it. Two early exits come
    // before the old values are saved: an empty entry in the row after the last one moves the
    // cursor on, and an unchanged value handed in is only coloured again. Neither exit has
    // anything to restore.
    const Lines want = {
        "Sub QN_Check_Sample_Qty" + kHead,
        "Dim Wk_SaveMask As Boolean, RC_ErrorC As Integer, Wk_RecalcSw As Boolean, Wk_Equal As Boolean",
        "Dim Wk_TxVariant As Variant, Wk_Px As Integer",
        "   Wk_Px = 12 + 5 * PP_Sample.De",
        "   Wk_TxVariant = QN_TxVariant(PP_Sample, Wk_Px)",
        "   With CP_Sample(Wk_Px)",
        "   If PP_Sample.De = PP_Sample.LastDe And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 And "
        "PP_Sample.ActiveDe < 0 And PP_Sample.CheckErrNglct = False And Not PP_Sample.RecalcMode Then",
        "      If IsNull(CC_NewVal) Then",
        "         If Pm_MoveCursor Then",
        down,
        "         End If",
        "         Exit Sub",
        "      ElseIf RTrim$(CC_NewVal) = RTrim$(.IniStr) Then",
        "         If Pm_MoveCursor Then",
        down,
        "         End If",
        "         Exit Sub",
        "      End If",
        "   End If",
        "   If Pm_HandIn And (CC_NewVal = .CuVal Or (QN_IsNull_Sample(CC_NewVal) And QN_IsNull_Sample(.CuVal))) Then",
        "      If Not PP_Sample.RecalcMode Then",
        "         .StatusC = .StatusF",
        "         Call QN_ColorSub(PP_Sample, CP_Sample(Wk_Px), 0)",
        "         If Pm_MoveCursor Then",
        "            " + skip,
        "         End If",
        "      End If",
        "      Exit Sub",
        "   End If",
        "   PP_Sample.SaveXV = .ExVal",
        "   PP_Sample.SaveExStatus = .ExStatus",
        "   .ExVal = .CuVal",
        "   PP_Sample.SaveCV = .CuVal",
        "   .ExStatus = .StatusF",
        "   If .FormatClass = Cn_Code And .FormatChr <> \"\" Then CC_NewVal = Format$(CC_NewVal, .FormatChr)",
        "   .CuVal = CC_NewVal",
        "   If Not PP_Sample.RecalcMode Then PP_Sample.TheStatusBar.Text = \"\"",
        "   CC_NewVal = QN_NullCnv1_Sample(CC_NewVal)",
        "   Ck_Error = 0",
        "   If Not PP_Sample.RecalcMode Then",
        "      Ck_Error = Qty_CheckCS(PP_Sample, CC_NewVal, Ck_Error)",
        "   End If",
        "   Wk_SaveMask = PP_Sample.MaskMode",
        "   PP_Sample.MaskMode = True",
        "      .CuVal = CC_NewVal",
        "      .TpStr = QN_Format$(CP_Sample(Wk_Px), .CuVal, 0, True)",
        "      Call QN_CtSet(PP_Sample, Wk_Px, .TpStr, .TypeA, False)",
        "   PP_Sample.MaskMode = Wk_SaveMask",
        "   If QN_IsError(Ck_Error) = 0 Or (Pm_Status >= Cn_Status7 And PP_Sample.CheckErrNglct) Then",
        "      If QN_IsNull_Sample(PP_Sample.SaveCV) And QN_IsNull_Sample(CC_NewVal) Or "
        "QN_NullCnv1_Sample(PP_Sample.SaveCV) = QN_NullCnv1_Sample(CC_NewVal) Then",
        "         Wk_Equal = True",
        "      Else",
        "         Wk_Equal = False",
        "         PP_Sample.InitValStatus = Cn_ModeDataChanged",
        "      End If",
        "      If Wk_Equal And Pm_Status >= Cn_Status6 And Pm_Status = .StatusC And Not PP_Sample.RecalcMode Then",
        "         .ExVal = PP_Sample.SaveXV",
        "         .ExStatus = PP_Sample.SaveExStatus",
        "         Call QN_Later_Sample",
        "         If Pm_MoveCursor Then",
        "            " + skip,
        "         End If",
        "      Else",
        "         If Pm_Status <> 0 Then .StatusC = Pm_Status",
        "         If Pm_Status <> 0 Then .StatusF = Pm_Status",
        "         Call QN_ColorSub(PP_Sample, CP_Sample(Wk_Px), 0)",
        "         If Not PP_Sample.RecalcMode Then",
        "            If PP_Sample.ErrorC = 0 Or Wk_RecalcSw = False Then",
        "               Call QN_Later_Sample",
        "               If Pm_MoveCursor Then",
        "                  " + skip,
        "               End If",
        "            Else",
        "               If Pm_MoveCursor Then",
        "                  If QN_CursorToError(PP_Sample) = False Then",
        "                     Call QN_Later_Sample",
        "                     " + skip,
        "                  End If",
        "               End If",
        "            End If",
        "         End If",
        "      End If",
        "   Else",
        "      PP_Sample.InitValStatus = Cn_ModeDataChanged",
        "      Call QN_CheckSub2_Sample(Wk_TxVariant, Wk_Px, True)",
        "      If QN_IsError(Ck_Error) >= 0 Then",
        "         PP_Sample.ErrorC = PP_Sample.ErrorC + 1",
        "         PP_Sample.ErrorMsg = Sample_ErrorMsg(PP_Sample)",
        "      Else",
        "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"PreCheck\" & CStr(-Ck_Error))",
        "      End If",
        "   End If",
        "   End With",
        "End Sub",
        "",
    };
    EXPECT_EQ(routine("Qty"), want);
    // A CheckCS routine alone is a valid setup, so no warning box may appear.
    EXPECT_TRUE(boxes().empty());
    expect_loadable();
}

// Calls the emitter of the Ck_Error block directly, with the block's fields given by hand, so that
// pre-check, kind of call and guard can be combined freely. Code -1 stands for a missing mandatory
// entry and -2 for a wrong length. Where no test applies and there is no routine, a plain
// assignment of 0 remains.
TEST_F(CheckRoutinesTest, CkErrorBlockByPreCheckAndKind) {
    struct Case {
        const char* pre_check;
        int K;
        const char* not_yet_input;
        bool guard;
        Lines want;
    } cases[] = {
        {"F", kCkNoRoutine, "0", false,
         {"   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
          "      Ck_Error = -1", "   ElseIf IsNull(CC_NewVal) Then", "      Ck_Error = 0",
          "   ElseIf LenWid(Trim$(CC_NewVal)) = .MaxLength Then", "      Ck_Error = 0", "   Else",
          "      Ck_Error = -2", "   End If"}},
        {"I", kCkNoRoutine, "0", false,
         {"   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
          "      Ck_Error = -1", "   Else", "      Ck_Error = 0", "   End If"}},
        {"N", kCkNoRoutine, "1", false,
         {"   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
          "      Ck_Error = -1", "   Else", "      Ck_Error = 0", "   End If"}},
        {"N", kCkNoRoutine, "0", false, {"   Ck_Error = 0"}},
        {"I", kCkOrdinary, "0", false,
         {"   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
          "      Ck_Error = -1", "   ElseIf IsNull(CC_NewVal) Then", "      Ck_Error = 0", "   Else",
          "      Ck_Error = ChkName(CC_NewVal, CP_Sample(1).ExVal)", "   End If"}},
        {"N", kCkOrdinary, "0", false, {"   Ck_Error = ChkName(CC_NewVal, CP_Sample(1).ExVal)"}},
        // The error-flag branch passes EX_ as a constant in edition "pqm".
        {"N", kCkErrorFlag, "0", false, {"   Ck_Error = ChkName(CC_NewVal, \"\")"}},
        {"N", kCkOrdinary, "0", true,
         {"   If PP_Sample.CursorDest <> 0 And (IsNull(.ExVal) And IsNull(CC_NewVal) Or QN_ValX(.ExVal) = "
          "QN_ValX(CC_NewVal)) Then",
          "   Else", "      Ck_Error = ChkName(CC_NewVal, CP_Sample(1).ExVal)", "   End If"}},
    };
    // The edition matters for the EX_Name argument: the ordinary call passes CP_Sample(1).ExVal,
    // while the error-flag call passes an empty string constant.
    msg.shell.G_Spec = "pqm";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pre_check) + " K " + std::to_string(c.K) + (c.guard ? " guard" : ""));
        // The cases share one fixture, so the text of the case before must go, or lines() would
        // return both.
        clear_output();
        // Set anew for each case so that none inherits it. The value "1" gives an item with
        // pre-check "N" the mandatory test that it lacks with "0"; two of the cases differ in
        // nothing else.
        a.settings.G_NotYetInput = c.not_yet_input;
        // The last field puts the call into the Else branch of a test on CursorDest, so an
        // unchanged value does not reach ChkName while a cursor destination is set.
        CkErrorBlock b{"ChkName", "Name,EX_Name,", "HD_Name", c.pre_check, "IsNull(CC_NewVal)", 0, c.guard};
        XGenCkErrorBlock(ctx, b, 3, c.K);
        EXPECT_EQ(lines(), c.want);
    }
}

// Covers the two shapes that .ErrorFlag gives the call. A Check routine is called in both modes,
// while a CheckC routine is left out during recalculation.
TEST_F(CheckRoutinesTest, PqmErrorFlagForms) {
    msg.shell.G_Spec = "pqm";
    a.settings.G_NullZero = "1";
    set_flag("Name", analysis::kFlagCheck);
    // EX_Name asks for the item's earlier value. This is what makes the two branches of the
    // .ErrorFlag test differ for this item.
    add_routine("Name", "Check", "Name,EX_Name,", "ChkName");
    set_flag("Code", analysis::kFlagCheckC);
    add_routine("Code", "CheckC", "Code,", "ChkCodeC");
    XGenQnCheck(ctx);

    const Lines name = routine("Name");
    // .ErrorFlag is read before the call and set from its result afterwards. The branch taken thus
    // depends on how the previous check of the item ended; setting the flag first would lose that.
    EXPECT_EQ(between(name, "   If .ErrorFlag Then", "   .ErrorFlag = (QN_IsError(Ck_Error) <> 0)"),
              (Lines{"   If .ErrorFlag Then", "      Ck_Error = ChkName(QN_NullCnv2_Sample(CC_NewVal), \"\")", "   Else",
                     "      Ck_Error = ChkName(QN_NullCnv2_Sample(CC_NewVal), QN_NullCnv2_Sample(CP_Sample(1).ExVal))",
                     "   End If", "   .ErrorFlag = (QN_IsError(Ck_Error) <> 0)"}));
    // A text item is filled with blanks before the check.
    EXPECT_EQ(between(name, "   If IsNull(CC_NewVal) Then", "   .CuVal = CC_NewVal"),
              (Lines{"   If IsNull(CC_NewVal) Then", "      CC_NewVal = Space$(.MaxLength)",
                     "   ElseIf .Alignment = 1 And LenWid(CC_NewVal) < .MaxLength Then",
                     "      CC_NewVal = Space$(.MaxLength - LenWid(CC_NewVal)) & CC_NewVal", "   End If",
                     "   .CuVal = CC_NewVal"}));

    const Lines code = routine("Code");
    // An unchanged value handed in may skip the check only while .ErrorFlag is False, so a value
    // that failed last time is checked again. On the skipping path the text is formatted and
    // written to the control once more, with MaskMode on during the write and restored after it.
    EXPECT_EQ(between(code, "   If .ErrorFlag = False And Pm_HandIn And (CC_NewVal = .CuVal Or (QN_IsNull_Sample(CC_NewVal) "
                            "And QN_IsNull_Sample(.CuVal))) Then",
                      "         .StatusC = .StatusF"),
              (Lines{"   If .ErrorFlag = False And Pm_HandIn And (CC_NewVal = .CuVal Or (QN_IsNull_Sample(CC_NewVal) And "
                     "QN_IsNull_Sample(.CuVal))) Then",
                     "      If Not PP_Sample.RecalcMode Then", "         Wk_SaveMask = PP_Sample.MaskMode",
                     "         PP_Sample.MaskMode = True",
                     "            .TpStr = QN_Format$(CP_Sample(0), .CuVal, 0, True)",
                     "            Call QN_CtSet(PP_Sample, 0, .TpStr, .TypeA, False)",
                     "         PP_Sample.MaskMode = Wk_SaveMask", "         .StatusC = .StatusF"}));
    // CheckC has no EX_ parameter, so both branches hold the same call. In recalculation mode the
    // first, empty branch is taken and the 0 set before it remains.
    EXPECT_EQ(between(code, "   Ck_Error = 0", "   .ErrorFlag = (QN_IsError(Ck_Error) <> 0)"),
              (Lines{"   Ck_Error = 0", "   If PP_Sample.RecalcMode Then", "   ElseIf .ErrorFlag Then",
                     "      Ck_Error = ChkCodeC(QN_NullCnv2_Sample(CC_NewVal))", "   Else",
                     "      Ck_Error = ChkCodeC(QN_NullCnv2_Sample(CC_NewVal))", "   End If",
                     "   .ErrorFlag = (QN_IsError(Ck_Error) <> 0)"}));
    expect_loadable();
}

// Edition "pqm" without the null conversion: the blank fill comes before the
// mandatory test, which must still see the empty entry.
TEST_F(CheckRoutinesTest, PqmMandatoryTestSeesTheBlankFilledEmptyValue) {
    msg.shell.G_Spec = "pqm";
    // Without the conversion the emptiness test is written out in the routine itself, so its form
    // has to fit what the blank fill leaves behind.
    a.settings.G_NullZero = "0";
    set_pre_check("HD_Name", "I");
    set_pre_check("TL_Total", "I");
    XGenQnCheck(ctx);
    // The fill turns Null into MaxLength blanks, after which IsNull is False. With a MaxLength of
    // 4 the value is four blanks, and Trim$ brings it back to "", so a mandatory item still gets
    // -1.
    EXPECT_EQ(between(routine("Name"), "   If Trim$(CC_NewVal) = \"\" And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = "
                                       "Cn_InOutMode3 Then",
                      "   End If"),
              (Lines{"   If Trim$(CC_NewVal) = \"\" And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then",
                     "      Ck_Error = -1", "   Else", "      Ck_Error = 0", "   End If"}));
    // A numeric item is not filled: its test stays IsNull.
    const Lines total = routine("Total");
    // This is the line that opens the blank fill. Whole lines are compared, so the longer
    // mandatory test, which begins the same way, is not counted.
    EXPECT_EQ(std::count(total.begin(), total.end(), "   If IsNull(CC_NewVal) Then"), 0);
    EXPECT_EQ(std::count(total.begin(), total.end(),
                         "   If IsNull(CC_NewVal) And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 Then"),
              1);
}

TEST_F(CheckRoutinesTest, ItemsWithARoutine) {
    // Pre-check "X" takes the item out altogether, so no QN_Check_Sample_Flag appears in the list
    // below.
    set_pre_check("HD_Flag", "X");
    // The elements of a control array share one item, so QN_Check_Sample_Qty must still be written
    // only once.
    add_control("BD_Qty", "TEXTBOX");  // a second element of the control array
    XGenQnCheck(ctx);
    // Labels, pre-check "X", virtual items, commands: none; control-table order.
    EXPECT_EQ(check_heads(), (std::vector<std::string>{"QN_Check_Sample_Amount", "QN_Check_Sample_Price",
                                                       "QN_Check_Sample_Qty", "QN_Check_Sample_Memo",
                                                       "QN_Check_Sample_Code", "QN_Check_Sample_Name",
                                                       "QN_Check_Sample_Total"}));
    expect_loadable();
}

// The item check routines depend on the controls present, whereas QN_CheckSub2 is written whatever
// the form holds.
TEST_F(CheckRoutinesTest, FormOfVirtualItemsOnlyGetsCheckSub2Alone) {
    // A reference, because the records must be removed from the context that the emitters read.
    auto& objs = ctx.g.controls.G_Obj;
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [](const analysis::CtrlRec& r) { return IsControlItemKind(NamePrefix(r.ObjName)); }),
               objs.end());
    XGenQnCheck(ctx);
    // Not even an empty line may be left, and therefore the first line of the output below belongs
    // to QN_CheckSub2.
    EXPECT_TRUE(lines().empty());
    XGenQnCheckSub2(ctx);
    EXPECT_EQ(lines().front(),
              "Sub QN_CheckSub2_Sample(ByVal Pm_TxVariant, ByVal Pm_Px As Integer, ByVal Pm_Sw As Integer) 'Generated.");
}

// The duplicate does not stop the generation: the user gets one box that names the control, and
// CheckC takes precedence.
TEST_F(CheckRoutinesTest, CheckAndCheckCTogetherWarnAndCallCheckC) {
    set_flag("Price", analysis::kFlagCheck);
    set_flag("Price", analysis::kFlagCheckC);
    add_routine("Price", "Check", "Price,", "Price_Check");
    add_routine("Price", "CheckC", "Price,", "Price_CheckC");
    XGenQnCheck(ctx);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "コントロール BD_Price に関する高級イベントルーチン Check と CheckC が重複しています。"}));
    const Lines price = routine("Price");
    // The indentation belongs to the searched text: the CheckC call stands one level deeper,
    // inside the test that leaves it out in recalculation mode.
    EXPECT_EQ(std::count(price.begin(), price.end(), "      Ck_Error = Price_CheckC(CC_NewVal)"), 1);
    EXPECT_EQ(std::count(price.begin(), price.end(), "   Ck_Error = Price_Check(CC_NewVal)"), 0);
}

// A head item from which a body or extended-body item is derived recalculates
// those rows when its value changed; a body item does not.
TEST_F(CheckRoutinesTest, RecalculationOfDependentRows) {
    // Each entry is "source,target". HD_Code reaches the body only through a chain, HD_Code to
    // HD_Name to BD_Price, and must still recalculate the body rows. TL_Total leads to the
    // extended body, and BD_Qty to an item of its own row.
    a.derivations.G_Derv = {"BD_Qty,BD_Amount", "HD_Code,HD_Name", "HD_Name,BD_Price", "TL_Total,EV_Note"};
    // A derivation target needs its Derived routine, and the generation ends with an internal
    // error without one. So every target in the list gets both the flag and the entry.
    for (const char* target : {"Amount", "Name", "Price", "Note"}) {
        set_flag(target, analysis::kFlagDerived);
        add_routine(target, "Derived", "PP,", std::string(target) + "_Derived");
    }
    msg.shell.G_Spec = "pqm";
    a.settings.G_NullZero = "1";
    set_flag("Code", analysis::kFlagCheck);
    // A lone comma is the parameter list of a routine without parameters; the comma itself may not
    // be left out.
    add_routine("Code", "Check", ",", "ChkCode");
    XGenQnCheck(ctx);
    // HD_Name is derived before the rows are recalculated, because BD_Price depends on it. Since
    // the item has a check routine, an unchanged value recalculates the rows as well. In VB a
    // comparison with Null is not True, so two Null values miss the first branch and need the
    // ElseIf.
    EXPECT_EQ(between(routine("Code"), "         If Not PP_Sample.RecalcMode Then", "            End If"),
              (Lines{"         If Not PP_Sample.RecalcMode Then",
                     // The derivation block of the head item (its body target is recalculated below).
                     "            PP_Sample.DerivedOrigin = \"HD_CODE\"",
                     "            CP_Sample(1).ExVal = CP_Sample(1).CuVal 'Name",
                     "            CP_Sample(1).ExStatus = CP_Sample(1).StatusC",
                     "            Call QN_Derived_Sample_HD_Name(PP_Sample)",
                     "            If CC_NewVal = PP_Sample.SaveCV Then",
                     "               PP_Sample.DerivedOrigin = \"HD_CODE\"",
                     "               Call QN_RecalcBd_Sample: Wk_RecalcSw = True",
                     "            ElseIf QN_IsNull_Sample(CC_NewVal) And QN_IsNull_Sample(PP_Sample.SaveCV) Then",
                     "            Else", "               PP_Sample.DerivedOrigin = \"HD_CODE\"",
                     "               Call QN_RecalcBd_Sample: Wk_RecalcSw = True", "            End If"}));
    // Without a check routine the unchanged value recalculates nothing.
    EXPECT_EQ(between(routine("Total"), "         If Not PP_Sample.RecalcMode Then", "            End If"),
              (Lines{"         If Not PP_Sample.RecalcMode Then", "            If CC_NewVal = PP_Sample.SaveCV Then",
                     "            ElseIf QN_IsNull_Sample(CC_NewVal) And QN_IsNull_Sample(PP_Sample.SaveCV) Then",
                     "            Else", "               PP_Sample.DerivedOrigin = \"TL_TOTAL\"",
                     "               Call QN_RecalcEd_Sample: Wk_RecalcSw = True", "            End If"}));
    // Row items only run their derivation block and have no QN_Recalc call. BD_Amount is addressed
    // in the current row: 14 + 5 * De gives 19 for row 1. BD_Memo is the source of no derivation,
    // so its block is empty.
    struct Row {
        const char* item;
        Lines block;  // the derivation block of the row item
    } rows[] = {{"Qty",
                 {"            PP_Sample.DerivedOrigin = \"BD_QTY\"",
                  "            CP_Sample(14 + 5 * PP_Sample.De).ExVal = CP_Sample(14 + 5 * PP_Sample.De).CuVal 'Amount",
                  "            CP_Sample(14 + 5 * PP_Sample.De).ExStatus = CP_Sample(14 + 5 * PP_Sample.De).StatusC",
                  "            Call QN_Derived_Sample_BD_Amount(PP_Sample)"}},
                {"Memo", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const Lines r = routine(row.item);
        const Lines tail = between(r, "         If Not PP_Sample.RecalcMode Then", "            Else");
        // Guards the indexing below: besides the block there must be the opening If and the ErrorC
        // test. That is 6 lines for Qty with its block of 4, and 2 lines for Memo.
        ASSERT_GE(tail.size(), row.block.size() + 2);
        EXPECT_EQ(Lines(tail.begin() + 1, tail.begin() + 1 + static_cast<std::ptrdiff_t>(row.block.size())), row.block);
        // The ErrorC test must follow the block directly, at index 5 for Qty and 1 for Memo. A
        // recalculation call written for a row item would stand in between and fail here.
        EXPECT_EQ(tail[row.block.size() + 1], "            If PP_Sample.ErrorC = 0 Or Wk_RecalcSw = False Then");
    }
    expect_loadable();
}

TEST_F(CheckRoutinesTest, RelationChecksOutsideRecalculationWhenAsked) {
    // The option adds an Else to the test on RecalcMode. The form has no relation checks set up
    // here, so the branch is present but empty.
    a.settings.G_RRelCheck = "1";
    XGenQnCheck(ctx);
    const Lines code = routine("Code");
    EXPECT_EQ(between(code, "            End If", "      End If"),
              (Lines{"            End If", "         Else", "         End If", "      End If"}));
    expect_loadable();
}

TEST_F(CheckRoutinesTest, CustomerVariantLines) {
    a.settings.G_SpecVarnok = true;
    a.settings.G_Auxili = "1101111011";
    // With item colours on, QN_ColorSub gets the item's CL_Sample element instead of the constant
    // 0.
    a.settings.G_ItemColor = "1";
    // The format ends in "#" after a decimal point, the case that the generated QN_FormatRZS$ step
    // tests for at run time.
    set_format("TL_Total", "#,##0.0#");
    set_flag("Total", analysis::kFlagCheck);
    add_routine("Total", "Check", "Total,", "ChkTotal");
    set_flag("Memo", analysis::kFlagCheckC);
    add_routine("Memo", "CheckC", "Memo,", "ChkMemo");
    XGenQnCheck(ctx);

    const Lines total = routine("Total");
    // The Then branch is empty on purpose: while a cursor destination is set and the value equals
    // the earlier one, ChkTotal is not called.
    EXPECT_EQ(between(total, "   If PP_Sample.CursorDest <> 0 And (IsNull(.ExVal) And IsNull(CC_NewVal) Or QN_ValX(.ExVal) = "
                             "QN_ValX(CC_NewVal)) Then",
                      "   End If"),
              (Lines{"   If PP_Sample.CursorDest <> 0 And (IsNull(.ExVal) And IsNull(CC_NewVal) Or QN_ValX(.ExVal) = "
                     "QN_ValX(CC_NewVal)) Then",
                     "   Else", "      Ck_Error = ChkTotal(CC_NewVal)", "   End If"}));
    // The third argument of QN_FormatRZS$ counts the characters from the first "#" after the point
    // to the end of the format. "#,##0.0#" has 8 characters, the point at 6 and that "#" at 8, so
    // 8 - 8 + 1 gives 1. The step must come before QN_CtSet, which writes .TpStr to the control.
    EXPECT_EQ(between(total, "   Wk_SaveMask = PP_Sample.MaskMode", "   PP_Sample.MaskMode = Wk_SaveMask"),
              (Lines{"   Wk_SaveMask = PP_Sample.MaskMode", "   PP_Sample.MaskMode = True", "      .CuVal = CC_NewVal",
                     "      .TpStr = QN_Format$(CP_Sample(77), .CuVal, 0, True)",
                     "   If QN_Numerical(.FormatClass) And Right$(.FormatChr, 1) = \"#\" And InStr(.FormatChr, \".\") > 0 "
                     "Then",
                     "      .TpStr = QN_FormatRZS$(.TpStr, .MaxLength, Len(.FormatChr) - Instr(Instr(.FormatChr, \".\"), "
                     ".FormatChr, \"#\") + 1)",
                     "   End If", "      Call QN_CtSet(PP_Sample, 77, .TpStr, .TypeA, False)",
                     "      Call QN_CtSet2(PP_Sample, CP_Sample(77))", "   PP_Sample.MaskMode = Wk_SaveMask"}));
    // A colour value whose last digit is 9 is reset before QN_ColorSub reads it: 19 Mod 10 is 9,
    // so 19 becomes 0. In the other order the old colour would be shown once more.
    EXPECT_EQ(between(total, "         .ExStatus = PP_Sample.SaveExStatus", "         Call QN_Later_Sample"),
              (Lines{"         .ExStatus = PP_Sample.SaveExStatus",
                     "         If CL_Sample(77) Mod 10 = 9 And Not PP_Sample.RecalcMode Then CL_Sample(77) = 0",
                     "         Call QN_ColorSub(PP_Sample, CP_Sample(77), CL_Sample(77))", "         Call QN_Later_Sample"}));

    // The extended-body item: its row test and the cursor past the rows.
    const Lines memo = routine("Memo");
    // Index 6 is the line after the head, two Dim lines, the two lines that set Wk_Px and
    // Wk_TxVariant, and the With. An extended-body item compares with LastEDe and ActiveEDe, and
    // uses >= where a body item tests for equality.
    EXPECT_EQ(memo[6],
              "   If PP_Sample.De >= PP_Sample.LastEDe And QN_GetInOutMode(.InOutMode, PP_Sample.Mode) = Cn_InOutMode3 "
              "And PP_Sample.ActiveEDe < 0 And PP_Sample.CheckErrNglct = False And Not PP_Sample.RecalcMode Then");
    // Index 9 is the cursor call for a null entry in the row test. It starts from the last
    // position before the tail and passes 2 as the second argument.
    EXPECT_EQ(memo[9], "            If QN_CursorDown_Sample(PP_Sample.TailTx - 1, 2) = False Then Call "
                       "QN_CursorSub_Sample(QN_ExecuteX_Sample())");
    EXPECT_EQ(between(memo, "         .StatusC = .StatusF", "         If Pm_MoveCursor Then"),
              (Lines{"         .StatusC = .StatusF",
                     "         If CL_Sample(Wk_Px) Mod 10 = 9 And Not PP_Sample.RecalcMode Then CL_Sample(Wk_Px) = 0",
                     "         Call QN_ColorSub(PP_Sample, CP_Sample(Wk_Px), CL_Sample(Wk_Px))",
                     "         If Pm_MoveCursor Then"}));
    const Lines qty = routine("Qty");
    // For a body item the same line starts from the position before the extended body and passes
    // 1.
    EXPECT_EQ(qty[9], "            If QN_CursorDown_Sample(PP_Sample.EBodyTx - 1, 1) = False Then Call "
                      "QN_CursorSub_Sample(QN_ExecuteX_Sample())");
    expect_loadable();
}

TEST_F(CheckRoutinesTest, ItemMissingFromTheItemTableIsAnInternalError) {
    // Adds the control only, without an entry in the item table, so the emitter finds no index to
    // write for it.
    add_control("HD_Lost", "TEXTBOX");
    // A try block instead of EXPECT_THROW, because the place and the number of the error are
    // compared too. FAIL ends the test if the emitter returns normally.
    try {
        XGenQnCheck(ctx);
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        // The place names the emitter that found the gap; the number is the one with which the
        // whole form's generation ends in the same situation.
        EXPECT_EQ(e.where(), "XGenQnCheck に");
        EXPECT_EQ(e.number(), 880);
    }
}

// One routine serves every item, so the index arrives as Pm_Px at run time. With Pm_Sw set it puts
// back what the check routine saved. A Null Pm_TxVariant leaves the selection alone. Otherwise the
// loop walks left from the cursor to the nearest character that may be typed over. SelStart counts
// from 0 and Mid$ from 1, hence the + 1: from SelStart 3 the first character tested is the third.
TEST_F(CheckRoutinesTest, CheckSub2) {
    XGenQnCheckSub2(ctx);
    const Lines want = {
        "Sub QN_CheckSub2_Sample(ByVal Pm_TxVariant, ByVal Pm_Px As Integer, ByVal Pm_Sw As Integer) 'Generated.",
        "Dim Wk_SS As Long",
        "   If Pm_Sw Then",
        "      CP_Sample(Pm_Px).CuVal = PP_Sample.SaveCV",
        "      CP_Sample(Pm_Px).ExVal = PP_Sample.SaveXV",
        "      CP_Sample(Pm_Px).ExStatus = PP_Sample.SaveExStatus",
        "      CP_Sample(Pm_Px).StatusC = Cn_Status2",
        "      If CP_Sample(Pm_Px).TypeA = Cn_NormalOrV Or CP_Sample(Pm_Px).TypeA = Cn_InputOnly Then Call "
        "QN_ColorSub(PP_Sample, CP_Sample(Pm_Px), 0)",
        "   End If",
        "   If Not IsNull(Pm_TxVariant) Then",
        "      If CP_Sample(Pm_Px).TypeA = Cn_NormalOrV Then",
        "         If PP_Sample.SelValid And CP_Sample(Pm_Px).FixedFormat <> 1 Then",
        "            QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelStart = 0",
        "            QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelLength = Len((QN_Controls(PP_Sample.CtB + Pm_TxVariant)))",
        "         Else",
        "            Wk_SS = QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelStart",
        "            Do While Wk_SS > 0",
        "               Wk_SS = Wk_SS - 1",
        "               If QN_KeyInOkChar(PP_Sample, Mid$((QN_Controls(PP_Sample.CtB + Pm_TxVariant)), Wk_SS + 1, 1), "
        "CP_Sample(Pm_Px).KeyInOkClass) Then",
        "                  QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelStart = Wk_SS",
        "                  QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelLength = PP_Sample.Override",
        "                  Exit Sub",
        "               End If",
        "            Loop",
        "            QN_Controls(PP_Sample.CtB + Pm_TxVariant).SelLength = PP_Sample.Override",
        "         End If",
        "      End If",
        "   End If",
        "End Sub",
        "",
    };
    EXPECT_EQ(lines(), want);
    expect_loadable();

    // The first text must be dropped, or the line count and the fixed indexes below would refer to
    // both routines together.
    clear_output();
    set_lib("kef");
    a.settings.G_ItemColor = "1";
    XGenQnCheckSub2(ctx);
    const Lines kef = lines();
    // Stops before the indexing if the count differs, and shows that flavour and colours change
    // the wording of lines but add none.
    ASSERT_EQ(kef.size(), want.size());
    // The colour line of the restoring part, where CL_Sample(Pm_Px) takes the place of the
    // constant 0.
    EXPECT_EQ(kef[7], "      If CP_Sample(Pm_Px).TypeA = Cn_NormalOrV Or CP_Sample(Pm_Px).TypeA = Cn_InputOnly Then Call "
                      "QN_ColorSub(PP_Sample, CP_Sample(Pm_Px), CL_Sample(Pm_Px))");
    // In this flavour a control is reached through PP_Sample.TheControls with a constant offset of
    // 1, written by the generator, instead of QN_Controls with PP_Sample.CtB.
    EXPECT_EQ(kef[13], "            PP_Sample.TheControls(1 + Pm_TxVariant).SelLength = Len((PP_Sample.TheControls(1 + "
                       "Pm_TxVariant)))");
}

}  // namespace
}  // namespace korvale::generate::routines::testing
