// The activation procedure and the key procedure of the form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_procedures_fixture.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Joined;

using FormActivate = testing::FormProcs;

// A VARNOK form of head, body (a control and a virtual item) and extended
// body: the shown rows take row 0's visibility, the cells' automatic-entry
// marks follow their controls' visibility and every data row takes row 0's;
// the key procedure remaps Esc and F4.
TEST_F(FormActivate, TheCustomerVariantTiesTheEntryMarksToVisibility) {
    varnok();
    item("HD_Code");
    item("BD_Item");
    // With an empty class this item brings no control, so a body row holds two cells but one
    // control. That is why the expected code steps through controls by 1 * Wk_De and through
    // CP_Order by 2 * Wk_De.
    item("BV_Sum", "");
    item("ED_Note");
    // Eight body rows of data with four shown, then three extended rows with two shown. Controls:
    // 0 head, 1 to 4 body, 5 and 6 extended, hence the bound 7. Cells: 0 head, 1 to 16 body, 17 to
    // 19 extended, hence the row loops up to 7 and 2.
    shape(8, 4, 3, 2);
    // Both generators write to the one output that gen() starts on its first call, so the order of
    // these calls is the order of the procedures in the text compared below.
    GenFormActivate(gen());
    GenFormKeyDown(gen());
    // The order of the stages matters: shown rows first take row 0's visibility, then the marks
    // are set from the controls, and last the data rows copy row 0's marks. The copying loops
    // start at row 1, so row 0 stays the source. Where a control is hidden, And &HFCFF clears the
    // bits &H0300 and keeps the others. In the key procedure the ElseIf keeps an Esc just turned
    // into F4 from going on to F13.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub Form_Activate() 'Generated.",
                  "Dim Wk_ww As Integer, Wk_De As Integer, Wk_xx As Integer",
                  "   If PP_Order.Activated = 0 Then",
                  "      PP_Order.Activated = 1",
                  "      Wk_De = 1",
                  "      Do While Wk_De <= PP_Order.MaxDspC",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 1",
                  "            Wk_xx = 1 + 1 * Wk_De + Wk_ww",
                  "            QN_Controls(PP_Order.CtB + Wk_xx).Visible = QN_Controls(PP_Order.CtB + 1 + Wk_ww).Visible",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "      Wk_De = 1",
                  "      Do While Wk_De <= PP_Order.MaxEDspC",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 1",
                  "            Wk_xx = 5 + 1 * Wk_De + Wk_ww",
                  "            QN_Controls(PP_Order.CtB + Wk_xx).Visible = QN_Controls(PP_Order.CtB + 5 + Wk_ww).Visible",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "      Wk_xx = 0",
                  "      Do While Wk_xx < 7",
                  "         Wk_ww = QN_Px(PP_Order, Wk_xx)",
                  "         If QN_Controls(PP_Order.CtB + Wk_xx).Visible Then",
                  "            CP_Order(Wk_ww).AutoEnter = CP_Order(Wk_ww).AutoEnter Or (Cn_VisibleInit + Cn_VisibleCur)",
                  "         Else",
                  "            CP_Order(Wk_ww).AutoEnter = CP_Order(Wk_ww).AutoEnter And &HFCFF",
                  "         End If",
                  "         Wk_xx = Wk_xx + 1",
                  "      Loop",
                  "      Wk_De = 1",
                  "      Do While Wk_De <= 7",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 2",
                  "            Wk_xx = 1 + 2 * Wk_De + Wk_ww",
                  "            CP_Order(Wk_xx).AutoEnter = CP_Order(1 + Wk_ww).AutoEnter",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "      Wk_De = 1",
                  "      Do While Wk_De <= 2",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 1",
                  "            Wk_xx = 17 + 1 * Wk_De + Wk_ww",
                  "            CP_Order(Wk_xx).AutoEnter = CP_Order(17 + Wk_ww).AutoEnter",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then KeyCode = 0: Exit Sub",
                  "   If KeyCode = vbKeyEscape And Shift = 0 Then",
                  "      KeyCode = vbKeyF4",
                  "   ElseIf KeyCode = vbKeyF4 Then",
                  "      KeyCode = vbKeyF13",
                  "   End If",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// With no rows and no KeyPreview routine, the activation procedure shrinks to its run-once guard
// and the key generator writes nothing. The setting for a user document changes the header alone.
TEST_F(FormActivate, AFormWithoutRowsOrKeyPreviewRoutines) {
    const struct {
        bool user_doc;
        const char* header;
    } cases[] = {
        {false, "Private Sub Form_Activate() 'Generated."},
        {true, "Private Sub UserDocument_Show_Sub() 'Generated."},
    };
    item("HD_Code");
    item("TL_Sum");
    shape(0, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // gen() opens its output once and then reuses it, so without a restart the second case
        // would add to the first one's lines. The items and the shape set before the loop stay in
        // place.
        restart();
        a.form.G_UserDoc = c.user_doc;
        GenFormActivate(gen());
        GenFormKeyDown(gen());
        // ElementsAre matches the whole output, so the empty line after End Sub must be the last;
        // this is what shows that GenFormKeyDown added no procedure.
        EXPECT_THAT(output(), ElementsAre(c.header, "Dim Wk_ww As Integer, Wk_De As Integer, Wk_xx As Integer",
                                          "   If PP_Order.Activated = 0 Then", "      PP_Order.Activated = 1",
                                          "   End If", "End Sub", ""));
    }
}

TEST_F(FormActivate, TheClassStyleCopiesVisibilityThroughTheScreenObject) {
    kef();
    varnok();
    // No head item comes before this one, so the body's first control is number 0; it appears as
    // the middle term of 1 + 0 + Wk_ww below.
    item("BD_Item");
    shape(3, 3, 0, 0);
    GenFormActivate(gen());
    // The class style reaches controls through PP_Order.TheControls with a literal 1 as base,
    // where the other style writes QN_Controls with PP_Order.CtB.
    EXPECT_TRUE(has_line("            PP_Order.TheControls(1 + Wk_xx).Visible = PP_Order.TheControls(1 + 0 + Wk_ww).Visible"));
    // The loop that sets the entry marks must read visibility through the same object as the loop
    // that copies it.
    EXPECT_TRUE(has_line("         If PP_Order.TheControls(1 + Wk_xx).Visible Then"));
}

// KeyPreview routines of a head item, of the third of five body controls
// (from Tx 4, the extended body at Tx 54), of a virtual body item, of the
// extended body's item, of a tail item and of the form.
TEST_F(FormActivate, KeyPreviewRoutinesAnswerForTheirControls) {
    // Twenty blanks put the "1" at the 21st place of the flags string, the one that marks an item
    // as having a KeyPreview routine.
    const std::string k(20, ' ');
    const std::string kp = k + "1";
    item("HD_Code", "TextBox", -1, kp);
    item("HD_Kind");
    item("HD_Name");
    item("HD_Date");
    item("BD_One");
    item("BD_Two");
    item("BD_Three", "TextBox", -1, kp);
    item("BD_Four");
    item("BD_Five");
    item("BV_Calc", "", -1, kp);
    item("ED_Note", "TextBox", -1, kp);
    item("TL_Sum", "TextBox", -1, kp);
    // Tx counts shown rows, not the 20 and 4 data rows: the body takes 4 + 10 * 5 = 54 places up
    // to the extended body, whose two rows are 54 and 55, leaving 56 for the tail.
    shape(20, 10, 4, 2);
    a.catalogue.G_HasKeyPreview = true;
    // Routines are entered under the item name without its part prefix, "Code" for HD_Code;
    // "Order" is the form's own base name.
    for (const char* object : {"Code", "Three", "Calc", "Note", "Sum", "Order"})
        routine(object, "KeyPreview", std::string(object) + "_KeyPreview");
    GenFormKeyDown(gen());
    // BD_Three is at offset 2 in its row, so Tx 6, 11 and so on to 51 satisfy Mod 5 = 2. For the
    // extended body Mod 1 = 0 holds for every Tx, and the range alone selects. Calc gets no block
    // despite its flag and routine, as a virtual item has no control to be at. The form's routine
    // comes last and outside any If, so it runs after an item's routine as well.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If PP_Order.Tx = 0 Then",
                  "      PP_Order.SuppressBeep = False",
                  "      Wk_Var = Code_KeyPreview()",
                  "   End If",
                  "   If (PP_Order.Tx - 4) Mod 5 = 2 And PP_Order.Tx >= 4 And PP_Order.Tx < 54 Then",
                  "      PP_Order.SuppressBeep = False",
                  "      Wk_Var = Three_KeyPreview()",
                  "   End If",
                  "   If (PP_Order.Tx - 54) Mod 1 = 0 And PP_Order.Tx >= 54 And PP_Order.Tx < 56 Then",
                  "      PP_Order.SuppressBeep = False",
                  "      Wk_Var = Note_KeyPreview()",
                  "   End If",
                  "   If PP_Order.Tx = 56 Then",
                  "      PP_Order.SuppressBeep = False",
                  "      Wk_Var = Sum_KeyPreview()",
                  "   End If",
                  "   PP_Order.SuppressBeep = False",
                  "   Wk_Var = Order_KeyPreview()",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::form
