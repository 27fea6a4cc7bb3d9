// The row layout of the load procedure: measurement, shown rows and scroll
// bars; placement of the rows in one column or several.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_procedures_fixture.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Contains;
using testing::Joined;

class RowLayout : public testing::FormProcs {
protected:
    // Head HD_Code, body BD_A and BD_B, extended body ED_X, tail TL_Sum.
    void full_form(int body_rows, int body_shown, int ebody_rows, int ebody_shown, int cols = 1) {
        item("HD_Code");
        item("BD_A");
        item("BD_B");
        item("ED_X");
        item("TL_Sum");
        control("VS_Scrl", "VScrollBar");
        control("VS_EScrl", "VScrollBar");
        shape(body_rows, body_shown, ebody_rows, ebody_shown, cols);
    }
    std::vector<std::string> measured() {
        GenRowMeasure(gen());
        return output();
    }
};

// Two body columns of ten shown rows, snapped to a pitch of 360 twips, and an
// extended body with its own scroll bar.
TEST_F(RowLayout, TwoBodyColumnsAndAnExtendedBodyWithItsOwnScrollBar) {
    full_form(30, 10, 5, 3, 2);
    a.settings.G_Height = "360";
    a.settings.G_MaxDet9 = "4500";
    GenRowMeasure(gen());
    GenRowPlace(gen());
    EXPECT_EQ(output_text(),
              Joined({
                  "   .PY_BTop = FR_Order.Height",
                  "   ReDim QN_BodyTop(2)",
                  "   Wk_Tx = 1",
                  "   Do While Wk_Tx < 3",
                  "      Wk_Top = QN_Controls(.CtB + Wk_Tx).Top",
                  "      If Wk_Top < .PY_BTop Then .PY_BTop = Wk_Top",
                  "      QN_BodyTop(Wk_Tx - 1) = Wk_Top",
                  "      Wk_Tx = Wk_Tx + 1",
                  "   Loop",
                  "   .PY_EBTop = FR_Order.Height",
                  "   ReDim QN_EBodyTop(1)",
                  "   Wk_Tx = 21",
                  "   Do While Wk_Tx < 22",
                  "      Wk_Top = QN_Controls(.CtB + Wk_Tx).Top",
                  "      If Wk_Top < .PY_EBTop Then .PY_EBTop = Wk_Top",
                  "      QN_EBodyTop(Wk_Tx - 21) = Wk_Top",
                  "      Wk_Tx = Wk_Tx + 1",
                  "   Loop",
                  "   PY_TTop = FR_Order.Height",
                  "   Set QN_ScrlBar(.ScX) = VS_Scrl",
                  "   PY_BBtm = 0",
                  "   Wk_Tx = 1: Wk_ww = 0",
                  "   Do While Wk_Tx < 3",
                  "      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height",
                  "      Wk_Top = .PY_BTop + (360 - 15) * ((QN_BodyTop(Wk_ww) - .PY_BTop + 360 / 2) \\ 360)",
                  "      If Wk_Top <> QN_BodyTop(Wk_ww) Then QN_BodyTop(Wk_ww) = Wk_Top: QN_Controls(.CtB + Wk_Tx).Top = Wk_Top",
                  "      If Wk_Top + Wk_Height > PY_BBtm Then PY_BBtm = Wk_Top + Wk_Height",
                  "      Wk_Tx = Wk_Tx + 1: Wk_ww = Wk_ww + 1",
                  "   Loop",
                  "   .PY_BHgt = PY_BBtm - .PY_BTop - 15",
                  "   If .PY_BHgt = 0 Then .PY_BHgt = 15",
                  "   PY_BTSpace = 120",
                  "   .MaxDspC = 9",
                  "   .NrBodyTx = 1 + 2 * (.MaxDspC + 1)",
                  "   .ScrlMaxL = .MaxDspC: If .ScrlMaxL = 0 Then .ScrlMaxL = 1",
                  "   Wk_Top = .PY_BTop",
                  "   VS_Scrl.Top = Wk_Top",
                  "   Wk_Height = .PY_BHgt * (.MaxDspC + 1)",
                  "   VS_Scrl.Height = Wk_Height / 2 + 15",
                  "   VS_Scrl.TabStop = False",
                  "   VS_Scrl.Min = 0",
                  "   VS_Scrl.Max = 0",
                  "   VS_Scrl.LargeChange = .ScrlMaxL",
                  "   If .MaxDspC = 29 Then VS_Scrl.Visible = False",
                  "   Set QN_EScrlBar(.ScX) = VS_EScrl",
                  "   PY_EBBtm = 0",
                  "   Wk_Tx = 21: Wk_ww = 0",
                  "   Do While Wk_Tx < 22",
                  "      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height",
                  "      Wk_Top = .PY_EBTop + (360 - 15) * ((QN_EBodyTop(Wk_ww) - .PY_EBTop + 360 / 2) \\ 360)",
                  "      If Wk_Top <> QN_EBodyTop(Wk_ww) Then QN_EBodyTop(Wk_ww) = Wk_Top: QN_Controls(.CtB + Wk_Tx).Top = Wk_Top",
                  "      If Wk_Top + Wk_Height > PY_EBBtm Then PY_EBBtm = Wk_Top + Wk_Height",
                  "      Wk_Tx = Wk_Tx + 1: Wk_ww = Wk_ww + 1",
                  "   Loop",
                  "   .PY_EBHgt = PY_EBBtm - .PY_EBTop - 15",
                  "   If .PY_EBHgt = 0 Then .PY_EBHgt = 15",
                  "   PY_EBTSpace = 120",
                  "   .MaxEDspC = (PY_TTop - PY_EBTSpace - .PY_EBTop) \\ .PY_EBHgt - 1",
                  "   If .MaxEDspC < 0 Then .MaxEDspC = 0",
                  "   If .MaxEDspC > 2 Then .MaxEDspC = 2",
                  "   .NrEBodyTx = 21 + 1 * (.MaxEDspC + 1)",
                  "   .EScrlMaxL = .MaxEDspC: If .EScrlMaxL = 0 Then .EScrlMaxL = 1",
                  "   Wk_Top = .PY_EBTop",
                  "   VS_EScrl.Top = Wk_Top",
                  "   Wk_Height = .PY_EBHgt * (.MaxEDspC + 1)",
                  "   VS_EScrl.Height = Wk_Height + 15",
                  "   If .MaxEDspC = 4 Then VS_EScrl.Visible = False",
                  "   VS_EScrl.TabStop = False",
                  "   VS_EScrl.Min = 0",
                  "   VS_EScrl.Max = 0",
                  "   VS_EScrl.LargeChange = .EScrlMaxL",
                  "   Wk_bb = 0",
                  "   Do While Wk_bb < 2",
                  "      Wk_De = 0: If Wk_bb = 0 Then Wk_De = 1",
                  "      Do While Wk_De < (.MaxDspC + 1) / 2",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 2",
                  "            Wk_Tx = 1 + 2 * (Wk_De + (.MaxDspC + 1) / 2 * Wk_bb) + Wk_ww",
                  "            QN_Controls(.CtB + Wk_Tx).Top = QN_BodyTop(Wk_ww) + .PY_BHgt * Wk_De",
                  "            QN_Controls(.CtB + Wk_Tx).Left = QN_Controls(.CtB + Wk_Tx).Left + 4500 * Wk_bb",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "      Wk_bb = Wk_bb + 1",
                  "   Loop",
                  "   Wk_De = 1",
                  "   Do While Wk_De <= .MaxEDspC",
                  "      Wk_ww = 0",
                  "      Do While Wk_ww < 1",
                  "         Wk_Tx = 21 + 1 * Wk_De + Wk_ww",
                  "         QN_Controls(.CtB + Wk_Tx).Top = QN_EBodyTop(Wk_ww) + .PY_EBHgt * Wk_De",
                  "         Wk_ww = Wk_ww + 1",
                  "      Loop",
                  "      Wk_De = Wk_De + 1",
                  "   Loop",
              }));
}

TEST_F(RowLayout, TheTopOfARow0ControlByThePitchSetting) {
    const struct {
        const char* height;
        bool varnok;
        std::vector<std::string> lines;
    } cases[] = {
        {"現状", false, {"      Wk_Top = QN_BodyTop(Wk_ww)"}},
        {"360",
         false,
         {"      Wk_Top = .PY_BTop + (360 - 15) * ((QN_BodyTop(Wk_ww) - .PY_BTop + 360 / 2) \\ 360)",
          "      If Wk_Top <> QN_BodyTop(Wk_ww) Then QN_BodyTop(Wk_ww) = Wk_Top: QN_Controls(.CtB + Wk_Tx).Top = Wk_Top"}},
        {"360",
         true,
         {"      Wk_AdjustedHeight = ((360 * Screen.Height * Screen.TwipsPerPixelY) / 9000) \\ Screen.TwipsPerPixelY",
          "      Wk_Top = .PY_BTop + (Wk_AdjustedHeight - 15) * ((QN_BodyTop(Wk_ww) - .PY_BTop + Wk_AdjustedHeight / 2) "
          "\\ Wk_AdjustedHeight)",
          "      If Wk_Top <> QN_BodyTop(Wk_ww) Then QN_BodyTop(Wk_ww) = Wk_Top: QN_Controls(.CtB + Wk_Tx).Top = Wk_Top"}},
    };
    full_form(10, 5, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + (c.varnok ? " varnok" : ""));
        restart();
        a.settings.G_Height = c.height;
        a.settings.G_SpecVarnok = c.varnok;
        GenRowMeasure(gen());
        std::vector<std::string> want = {"      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height"};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        want.push_back("      If Wk_Top + Wk_Height > PY_BBtm Then PY_BBtm = Wk_Top + Wk_Height");
        EXPECT_EQ(stretch(want.front(), want.back()), want);
    }
}

TEST_F(RowLayout, TheExtendedBodySnapsToTheScaledPitchOfTheCustomerVariant) {
    item("ED_X");
    shape(0, 0, 4, 2);
    a.settings.G_Height = "300";
    varnok();
    GenRowMeasure(gen());
    EXPECT_THAT(stretch("      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height", "   Loop"),
                ElementsAre("      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height",
                            "      Wk_AdjustedHeight = ((300 * Screen.Height * Screen.TwipsPerPixelY) / 9000) \\ "
                            "Screen.TwipsPerPixelY",
                            "      Wk_Top = .PY_EBTop + (Wk_AdjustedHeight - 15) * ((QN_EBodyTop(Wk_ww) - .PY_EBTop + "
                            "Wk_AdjustedHeight / 2) \\ Wk_AdjustedHeight)",
                            "      If Wk_Top <> QN_EBodyTop(Wk_ww) Then QN_EBodyTop(Wk_ww) = Wk_Top: QN_Controls(.CtB + "
                            "Wk_Tx).Top = Wk_Top",
                            "      If Wk_Top + Wk_Height > PY_EBBtm Then PY_EBBtm = Wk_Top + Wk_Height",
                            "      Wk_Tx = Wk_Tx + 1: Wk_ww = Wk_ww + 1", "   Loop"));
}

TEST_F(RowLayout, RowsInAContainerShowTheSummaryFilesRows) {
    full_form(10, 5, 6, 3);
    a.form.G_BdInFrame = true;
    a.form.G_EdInFrame = true;
    GenRowMeasure(gen());
    EXPECT_THAT(stretch("   PY_BTSpace = 120", "   .NrBodyTx = 1 + 2 * (.MaxDspC + 1)"),
                ElementsAre("   PY_BTSpace = 120", "   .MaxDspC = 4", "   .NrBodyTx = 1 + 2 * (.MaxDspC + 1)"));
    EXPECT_THAT(stretch("   PY_EBTSpace = 120", "   .NrEBodyTx = 11 + 1 * (.MaxEDspC + 1)"),
                ElementsAre("   PY_EBTSpace = 120", "   .MaxEDspC = 2", "   .NrEBodyTx = 11 + 1 * (.MaxEDspC + 1)"));
}

TEST_F(RowLayout, AnExtendedBodyThatScrollsWithTheBodyUsesItsScrollBar) {
    full_form(10, 5, 6, 3);
    a.settings.G_UniScrl = "1";
    const std::vector<std::string> lines = measured();
    EXPECT_THAT(stretch("   If .MaxDspC = 9 Then VS_Scrl.Visible = False", "   PY_EBBtm = 0"),
                ElementsAre("   If .MaxDspC = 9 Then VS_Scrl.Visible = False", "   Set QN_EScrlBar(.ScX) = VS_Scrl",
                            "   VS_EScrl.Visible = False", "   PY_EBBtm = 0"));
    EXPECT_EQ(lines.back(), "   .EScrlMaxL = .MaxEDspC: If .EScrlMaxL = 0 Then .EScrlMaxL = 1");
}

TEST_F(RowLayout, APartWithoutControlsHidesAScrollBarTheFormHas) {
    const struct {
        bool scroll_bars;
        std::vector<std::string> tail;
    } cases[] = {
        {false, {"   .MaxDspC = 0", "   .NrBodyTx = 1", "   .ScrlMaxL = 1", "   .MaxEDspC = 0", "   .NrEBodyTx = 1",
                 "   .EScrlMaxL = 1"}},
        {true, {"   .MaxDspC = 0", "   .NrBodyTx = 1", "   .ScrlMaxL = 1", "   VS_Scrl.Visible = False", "   .MaxEDspC = 0",
                "   .NrEBodyTx = 1", "   .EScrlMaxL = 1", "   VS_EScrl.Visible = False"}},
    };
    item("HD_Code");
    item("TL_Sum");
    shape(0, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll_bars);
        restart();
        a.controls.clear();
        if (c.scroll_bars) {
            control("VS_Scrl", "VScrollBar");
            control("VS_EScrl", "VScrollBar");
        }
        std::vector<std::string> want = {"   .PY_BTop = FR_Order.Height", "   .PY_EBTop = FR_Order.Height",
                                         "   PY_TTop = FR_Order.Height"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(measured(), want);
        restart();
        GenRowPlace(gen());
        EXPECT_THAT(output(), IsEmpty());
    }
}

TEST_F(RowLayout, TheClassStyleAddressesTheScreenObjectsControls) {
    kef();
    full_form(10, 5, 6, 3);
    a.settings.G_BdEdHigher = "1";
    const std::vector<std::string> lines = measured();
    EXPECT_THAT(lines, Contains("      Wk_Top = .TheControls(1 + Wk_Tx).Top"));
    EXPECT_THAT(lines, Contains("      If TypeOf .TheControls(1 + Wk_Tx) Is OptionButton Then"));
    EXPECT_THAT(lines, Contains("   Set .TheScrlBar = VS_Scrl"));
    EXPECT_THAT(lines, Contains("   Set .TheEScrlBar = VS_EScrl"));
    EXPECT_THAT(lines, Contains("      Wk_Height = .TheControls(1 + Wk_Tx).Height"));
    for (const std::string& l : lines) EXPECT_THAT(l, Not(::testing::HasSubstr("QN_Controls"))) << l;
    restart();
    GenRowPlace(gen());
    EXPECT_THAT(output(), Contains("         .TheControls(1 + Wk_Tx).Top = QN_BodyTop(Wk_ww) + .PY_BHgt * Wk_De"));
}

}  // namespace
}  // namespace korvale::generate::form
