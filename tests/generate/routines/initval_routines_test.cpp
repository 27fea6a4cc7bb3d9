// The whole-screen initial-value routines and the per-cell step.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/section_form_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs the generators XGenQnInitValAll, XGenQnInitValBd and XGenQnInitValSub on the fixture's form
// Sample and compares the Visual Basic text they write. A test first sets options, item routines
// and flags, then calls the generator, then reads lines(). The output is compared whole where the
// complete routine matters, and through has_run where one setup changes several separate places.
// The numbers fit one layout: cells 0 to 3 belong to the head, ten body rows of 3 cells start at
// 4, five extended rows of 2 cells start at 34, and the tail has cells 44 and 45, which makes 46.
class InitValRoutinesTest : public PartFormTest {
protected:
    // True when the lines stand one after the other in the output.
    bool has_run(const Lines& run) const {
        // The lines are taken once, so that both iterators of the search belong to the same
        // vector. The match must be contiguous: a line written between two expected ones makes it
        // fail, so a run also proves that nothing stands in between.
        const Lines got = lines();
        return std::search(got.begin(), got.end(), run.begin(), run.end()) != got.end();
    }
};

const Lines kInOutLoop = {"      Wk_InOutMode = CP_Sample(Wk_Px).InOutMode \\ 256",
                          "      Wk_InOutMode = Wk_InOutMode And &HFF",
                          "      CP_Sample(Wk_Px).InOutMode = Wk_InOutMode * 256 + Wk_InOutMode",
                          "      Wk_Px = Wk_Px + 1", "   Loop"};

// Puts the parts one after the other in the order given, so that shared pieces such as kInOutLoop
// can stand between literal lines.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(InitValRoutinesTest, InitValAllOfAFormWithEveryPart) {
    // With both options "0" the routine takes no parameter, and the row loops run over all rows,
    // not just the used ones.
    a.settings.G_SprsHdClr = "0";
    a.settings.G_InitValOpt = "0";
    // "PP," in the parameter list becomes the argument PP_Sample, while "," alone gives an empty
    // argument list. The form's own routine is called without a flag being set for it; the item
    // Amount gets its flag as well.
    add_routine("Sample", "Init", "PP,", "Sample_Init");
    add_routine("Amount", "Init", ",", "Amount_Init");
    set_flag("Amount", analysis::kFlagInit);
    XGenQnInitValAll(ctx);
    // The order matters in the generated text. SuppressMultiTlDerived stays True until the last
    // row (De = 9, or 4 in the extended body) and is released just before that row's call, so it
    // is off for one row only. De2 follows De inside the loop and goes to -1 after it. IniStr is
    // copied from TpStr at the very end, after the Init routines, so it takes in whatever they
    // have left in TpStr.
    EXPECT_EQ(lines(), join({{"Sub QN_InitValAll_Sample() 'Generated.",
                              "Dim Wk_Px As Integer, Wk_De As Integer, Wk_InOutMode As Long", "   Wk_Px = 0",
                              "   Do While Wk_Px < 46"},
                             kInOutLoop,
                             {"   PP_Sample.MaskMode = True",
                              "      Call QN_InitValHd_Sample(-2, False, Cn_Status0)",
                              "   PP_Sample.MaskMode = False",
                              "   PP_Sample.MaskMode = True",
                              "      Call QN_InitValTl_Sample(-2, False, Cn_Status0)",
                              "   PP_Sample.MaskMode = False",
                              "   Call QN_Scrl_Sample(0, False)",
                              "   PP_Sample.MaskMode = True",
                              "   PP_Sample.SuppressMultiTlDerived = True",
                              "   PP_Sample.De = 0: PP_Sample.De2 = 0",
                              "   Do While PP_Sample.De <= 9",
                              "      If PP_Sample.De = 9 Then PP_Sample.SuppressMultiTlDerived = False",
                              "      Call QN_InitValBdDe_Sample(-2, False, Cn_Status0) ', PP_Sample.De",
                              "      PP_Sample.De = PP_Sample.De + 1: PP_Sample.De2 = PP_Sample.De",
                              "   Loop",
                              "   PP_Sample.AlreadyCDe = True",
                              "   PP_Sample.De = 0: PP_Sample.De2 = -1",
                              "   PP_Sample.LastDe = 0: Call QN_ScrlMax(PP_Sample)",
                              "   PP_Sample.LastReadDe = 0",
                              "   PP_Sample.TopDe = 0: QN_ScrlBar(PP_Sample.ScX) = PP_Sample.TopDe",
                              "   PP_Sample.MaskMode = False",
                              "   PP_Sample.UnDoDeOp = 0",
                              "   PP_Sample.ActiveDe = -1",
                              "   Call QN_EScrl_Sample(0, False)",
                              "   PP_Sample.MaskMode = True",
                              "   PP_Sample.SuppressMultiTlDerived = True",
                              "   PP_Sample.De = 0: PP_Sample.De2 = 0",
                              "   Do While PP_Sample.De <= 4",
                              "      If PP_Sample.De = 4 Then PP_Sample.SuppressMultiTlDerived = False",
                              "      Call QN_InitValEdDe_Sample(-2, False, Cn_Status0) ', PP_Sample.De",
                              "      PP_Sample.De = PP_Sample.De + 1: PP_Sample.De2 = PP_Sample.De",
                              "   Loop",
                              "   PP_Sample.AlreadyCEDe = True",
                              "   PP_Sample.De = 0: PP_Sample.De2 = -1",
                              "   PP_Sample.LastEDe = 0: Call QN_EScrlMax(PP_Sample)",
                              "   PP_Sample.LastReadEDe = 0",
                              "   PP_Sample.TopEDe = 0: QN_EScrlBar(PP_Sample.ScX) = PP_Sample.TopEDe",
                              "   PP_Sample.MaskMode = False",
                              "   PP_Sample.UnDoEDeOp = 0",
                              "   PP_Sample.ActiveEDe = -1",
                              "   PP_Sample.InitValStatus = PP_Sample.Mode",
                              "   Call QN_StatusClear(PP_Sample, Cn_ClErrorStatus)",
                              "   Wk_Var = Sample_Init(PP_Sample)",
                              "   Wk_Var = Amount_Init()",
                              "   Wk_Px = 0",
                              "   Do While Wk_Px < 46",
                              "      CP_Sample(Wk_Px).IniStr = CP_Sample(Wk_Px).TpStr",
                              "      Wk_Px = Wk_Px + 1",
                              "   Loop",
                              "End Sub",
                              ""}}));
}

TEST_F(InitValRoutinesTest, SuppressHeadClearShortenedRowsClassStyleAndCustomerVariant) {
    // Switches on the optional parameter Pm_SprsHdClr: a caller that passes it leaves the head as
    // it is, and a caller that omits it gets the whole screen.
    a.settings.G_SprsHdClr = "1";
    // Shortens the row loops to the rows in use, with the bound worked out at run time in Wk_De.
    a.settings.G_InitValOpt = "1";
    a.settings.G_SpecVarnok = true;
    // With no status bar kind, the expected run further down has no QN_StatusClear call after the
    // InitValStatus line.
    ctx.g.controls.G_StatusBarKind = "";
    set_lib("kef");
    add_routine("Qty", "Init", ",", "Qty_Init");
    set_flag("Qty", analysis::kFlagInit);
    // A parameter that names another item is passed as that item's current value: "Qty," turns
    // into CP_Sample(0).CuVal, because Qty is cell 0.
    add_routine("Sum", "Init", "Qty,", "Sum_Init");
    set_flag("Sum", analysis::kFlagInit);
    XGenQnInitValAll(ctx);
    // The first cell to handle: 0 for the whole screen, or 4, the first body cell, when the head
    // is to be left alone. The same five lines are expected twice, before the InOutMode loop and
    // before the IniStr loop, because Wk_Px has run to 46 in between.
    const Lines start = {"   If IsMissing(Pm_SprsHdClr) Then", "      Wk_Px = 0", "   Else", "      Wk_Px = 4", "   End If"};
    EXPECT_EQ(lines().front(), "Sub QN_InitValAll_Sample(Optional ByVal Pm_SprsHdClr) 'Generated.");
    EXPECT_TRUE(has_run(join({start, {"   Do While Wk_Px < 46"}, kInOutLoop})));
    // Only the head's call stands inside the If. The last line of the run switches the mask on for
    // the tail, after End If, so the tail is reset whether or not the parameter is passed.
    EXPECT_TRUE(has_run({"   If IsMissing(Pm_SprsHdClr) Then", "      PP_Sample.MaskMode = True",
                         "         Call QN_InitValHd_Sample(-2, False, Cn_Status0)", "      PP_Sample.MaskMode = False",
                         "   End If", "   PP_Sample.MaskMode = True"}));
    // Wk_De is the last row to clear. LastDe = 3 gives 4, so rows 0 to 4 are cleared, one beyond
    // the last. LastDe = 9 gives 10 and is cut to 9. LastDe = 0 gives 1, which becomes 9 as long
    // as AlreadyCDe is False, so the first run covers all ten rows. When the loop stops at 4, the
    // test for De = 9 inside it never holds, which is why the flag is also reset after the loop.
    EXPECT_TRUE(has_run({"   PP_Sample.De = 0: PP_Sample.De2 = 0", "   Wk_De = PP_Sample.LastDe + 1",
                         "   If (Wk_De = 1 And PP_Sample.AlreadyCDe = False) Or Wk_De > 9 Then Wk_De = 9",
                         "   Do While PP_Sample.De <= Wk_De",
                         "      If PP_Sample.De = 9 Then PP_Sample.SuppressMultiTlDerived = False",
                         "      Call QN_InitValBdDe_Sample(-2, False, Cn_Status0) ', PP_Sample.De",
                         "      PP_Sample.De = PP_Sample.De + 1: PP_Sample.De2 = PP_Sample.De", "   Loop",
                         // The shortened loop leaves the tail derivations free again.
                         "   PP_Sample.SuppressMultiTlDerived = False", "   PP_Sample.AlreadyCDe = True"}));
    // The extended body follows the same rule with its own counters and the limit 4: LastEDe = 4
    // gives 5 and is cut back to 4.
    EXPECT_TRUE(has_run({"   Wk_De = PP_Sample.LastEDe + 1",
                         "   If (Wk_De = 1 And PP_Sample.AlreadyCEDe = False) Or Wk_De > 4 Then Wk_De = 4"}));
    // Here the scroll bar is a member of PP_Sample, where the full form above goes through the
    // QN_ScrlBar array with the index ScX.
    EXPECT_TRUE(has_run({"   PP_Sample.TopDe = 0: PP_Sample.TheScrlBar.Value = PP_Sample.TopDe"}));
    EXPECT_TRUE(has_run({"   PP_Sample.TopEDe = 0: PP_Sample.TheEScrlBar.Value = PP_Sample.TopEDe"}));
    // Qty is a head item, so its Init call stands under IsMissing and is skipped when the head is
    // kept; Sum belongs to the tail and is called either way. The start lines come again before
    // IniStr is copied, so the kept head cells also keep their IniStr.
    EXPECT_TRUE(has_run(join({{"   PP_Sample.ActiveEDe = -1", "   PP_Sample.ActiveBlockNo = 1",
                               "   Call QN_BlockNoChanged_Sample", "   PP_Sample.ClickPosition = -1",
                               "   PP_Sample.InitValStatus = PP_Sample.Mode", "   If IsMissing(Pm_SprsHdClr) Then",
                               "   Wk_Var = Qty_Init()", "   End If", "   Wk_Var = Sum_Init(CP_Sample(0).CuVal)"},
                              start,
                              {"   Do While Wk_Px < 46", "      CP_Sample(Wk_Px).IniStr = CP_Sample(Wk_Px).TpStr"}})));
}

TEST_F(InitValRoutinesTest, SuppressHeadClearWithoutHeadControlsOrRows) {
    a.settings.G_SprsHdClr = "1";
    // Goes through pointers to members, so that one loop takes the controls away from the head,
    // the body, the extended body and the tail.
    for (auto part : {&analysis::FormState::G_HdC, &analysis::FormState::G_BdC, &analysis::FormState::G_EdC,
                      &analysis::FormState::G_TlC})
        no_controls(part);
    XGenQnInitValAll(ctx);
    const Lines start = {"   If IsMissing(Pm_SprsHdClr) Then", "      Wk_Px = 0", "   Else", "      Wk_Px = 4", "   End If"};
    // The cells remain although the controls are gone, so both loops still run to 46. No section
    // call, mask switch or row loop is left. The IsMissing block around the head items' Init calls
    // is written even when it is empty.
    EXPECT_EQ(lines(), join({{"Sub QN_InitValAll_Sample(Optional ByVal Pm_SprsHdClr) 'Generated.",
                              "Dim Wk_Px As Integer, Wk_De As Integer, Wk_InOutMode As Long"},
                             start,
                             {"   Do While Wk_Px < 46"},
                             kInOutLoop,
                             {"   PP_Sample.InitValStatus = PP_Sample.Mode",
                              "   Call QN_StatusClear(PP_Sample, Cn_ClErrorStatus)", "   If IsMissing(Pm_SprsHdClr) Then",
                              "   End If"},
                             start,
                             {"   Do While Wk_Px < 46", "      CP_Sample(Wk_Px).IniStr = CP_Sample(Wk_Px).TpStr",
                              "      Wk_Px = Wk_Px + 1", "   Loop", "End Sub", ""}}));
}

TEST_F(InitValRoutinesTest, BodyRowsAloneInEditionPqm) {
    // Without the edition set below, the generator writes nothing at all.
    XGenQnInitValBd(ctx);
    EXPECT_TRUE(lines().empty());

    msg.shell.G_Spec = "pqm";
    no_controls(&analysis::FormState::G_BdC);
    XGenQnInitValBd(ctx);
    // The loop covers cells 4 to 43, the body and the extended body, and leaves out the head (0 to
    // 3) and the tail (44 and 45). Without body controls the row loop drops out, but UnDoDeOp and
    // ActiveDe are still reset. InitValStatus takes Cn_ModeDataChanged here, where the
    // whole-screen routine takes PP_Sample.Mode.
    EXPECT_EQ(lines(), join({{"Sub QN_InitValBd_Sample() 'Generated.",
                              "Dim Wk_Px As Integer, Wk_InOutMode As Long, Wk_De As Integer", "   Wk_Px = 4",
                              "   Do While Wk_Px < 44"},
                             kInOutLoop,
                             {"   PP_Sample.UnDoDeOp = 0", "   PP_Sample.ActiveDe = -1",
                              "   PP_Sample.InitValStatus = Cn_ModeDataChanged", "End Sub", ""}}));

    // With body controls: the body's row block without LastReadDe.
    SetUp();
    // The edition is set again after SetUp, so the case does not depend on what SetUp leaves
    // there.
    msg.shell.G_Spec = "pqm";
    a.settings.G_InitValOpt = "0";
    XGenQnInitValBd(ctx);
    EXPECT_TRUE(has_run({"   PP_Sample.LastDe = 0: Call QN_ScrlMax(PP_Sample)",
                         "   PP_Sample.TopDe = 0: QN_ScrlBar(PP_Sample.ScX) = PP_Sample.TopDe",
                         "   PP_Sample.MaskMode = False", "   PP_Sample.UnDoDeOp = 0", "   PP_Sample.ActiveDe = -1",
                         "   PP_Sample.InitValStatus = Cn_ModeDataChanged", "End Sub"}));
    // A run of one line that is not found means the line stands nowhere in the output, which is
    // stronger than its absence between LastDe and TopDe above.
    EXPECT_FALSE(has_run({"   PP_Sample.LastReadDe = 0"}));
}

TEST_F(InitValRoutinesTest, CellStepByFlavourVariantAndColours) {
    struct Case {
        const char* lib;
        bool varnok;
        const char* aux1;
        const char* colours;
        Lines middle;
    } cases[] = {
        {"bas", false, "1", "0",
         {"      If (CP.TypeA = Cn_NormalOrV Or CP.TypeA = Cn_InputOnly) Then Call QN_ColorSub2(PP_Sample, CP, 0, "
          "Wk_TxVariant)"}},
        {"old", true, "1", "1",
         {"      Call QN_CtSet2(PP_Sample, CP)", "      If CL_Sample(CP.CpPx) Mod 10 = 9 Then CL_Sample(CP.CpPx) = 0",
          "      Call QN_ColorSub2(PP_Sample, CP, CL_Sample(CP.CpPx), Wk_TxVariant)"}},
        // Without item colours there is no colour array to reset.
        {"kef", true, "1", "0",
         {"      Call QN_CtSet2(PP_Sample, CP)",
          "      If (CP.TypeA = Cn_NormalOrV Or CP.TypeA = Cn_InputOnly) Then Call QN_ColorSub2(PP_Sample, CP, 0, "
          "Wk_TxVariant)"}},
        {"bas", true, "0", "1",
         {"      Call QN_CtSet2(PP_Sample, CP)",
          "      Call QN_ColorSub2(PP_Sample, CP, CL_Sample(CP.CpPx), Wk_TxVariant)"}},
    };
    // Two rules can be read from the table. The QN_CtSet2 line stands in exactly the cases with
    // varnok set. With colours "1" QN_ColorSub2 is called without a condition and with the cell's
    // CL_Sample entry; with "0" it is called with 0 and only for two cell types. The reset line
    // clears an entry ending in 9, so 19 becomes 0 and 12 stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + (c.varnok ? " VARNOK" : "") + " Aux1 " + c.aux1 + " colours " + c.colours);
        clear_output();
        set_lib(c.lib);
        a.settings.G_SpecVarnok = c.varnok;
        // Only the first of the ten characters changes between the cases, for example
        // "1000000000"; the others stay "0".
        a.settings.G_Auxili = std::string(c.aux1) + "000000000";
        a.settings.G_ItemColor = c.colours;
        XGenQnInitValSub(ctx);
        // lib is a char pointer, so it is made a std::string first; a plain == would compare
        // addresses and not text.
        const std::string cell = std::string(c.lib) == "old" ? "QN_CP" : "clsCP";
        // The common QN_InitValSub runs before the variant is read, and everything that touches
        // the control stands inside the Null test, so a cell with a Null variant gets neither text
        // nor colour.
        EXPECT_EQ(lines(), join({{"Sub QN_InitValSub_Sample(CP As " + cell +
                                      ", ByVal Pm_Value, ByVal Pm_Status As Integer) 'Generated.",
                                  "Dim Wk_TxVariant", "   Call QN_InitValSub(PP_Sample, CP, Pm_Value, Pm_Status)",
                                  "   Wk_TxVariant = QN_TxVariant(PP_Sample, CP.CpPx)", "   If Not IsNull(Wk_TxVariant) Then",
                                  "      Call QN_CtSet(PP_Sample, CP.CpPx, CP.TpStr, CP.TypeA, False)"},
                                 c.middle,
                                 {"   End If", "End Sub", ""}}));
    }
}

}  // namespace
}  // namespace korvale::generate::routines::testing
