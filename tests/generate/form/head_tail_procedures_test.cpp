// The event procedures of head and tail item controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "form_gen_fixture.h"
#include "generate/form/code_emitters.h"
#include "generate/form/head_tail_procedures.h"
#include "vb/errors.h"

namespace korvale::generate::form {
namespace {

using testing::Joined;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A form with two head items (controls 0 and 1, cells 0 and 1), body rows in
// between and two tail items (controls 20 and 21, cells 50 and 51).
class HeadTail : public testing::FormGen {
protected:
    // Each test starts from this layout and overrides just the settings it is about, after this
    // method has run. The base method runs first so that the values below are written into a
    // fixture that is already set up.
    void SetUp() override {
        FormGen::SetUp();
        // This count does more than describe the layout. With two head controls a tail item can
        // get the completeness check behind the bound "ExTx < 2", and one test sets the count to 0
        // to see that check vanish.
        a.form.G_HdC = 2;
        a.counts.G_HdTx = 0;
        a.counts.G_HdPx = 0;
        // A tail item's numbers are these bases plus its position in the tail. Item 1 gets control
        // 20 + 1 = 21 and cell 50 + 1 = 51, item 0 gets 20 and 50. Because the two bases differ, a
        // mix-up of Tx and Px shows in the expected text, which it would not for head items, where
        // both start at 0.
        a.counts.G_TlTx = 20;
        a.counts.G_TlPx = 50;
        a.counts.G_BdTxStr = "2";
        // The value 22 is one past the last tail control, 21. The same number is expected in the
        // KeyUp procedure of the tail option button, as the control from which QN_CursorPrev_Order
        // searches backwards.
        a.counts.G_TxCStr = "22";
        // The switches are strings, not booleans: "0" is off and "1" is on. With both off here,
        // the colour lines and the return to an incomplete head appear just in tests that turn
        // them on.
        a.settings.G_BrightOn = "0";
        a.settings.G_HeadInFirst = "0";
    }
};

// The whole output is compared, not one procedure, so this test also fixes the order of the
// procedures, the blank line between them and the absence of anything else. Later tests look at
// single procedures and rely on this one for the rest.
TEST_F(HeadTail, TextBoxWithoutRoutinesGetsItsSevenProcedures) {
    control("HD_Code", "TextBox");
    item(0, "HD_Code");
    // The driver hands the name over in upper case; the table keeps its case
    // (with the prefix in lower case once the summary file has named it).
    a.controls.G_Obj.back().ObjName = "hd_Code";
    // An index of -1 means the control is not an element of a control array. The headers then
    // carry no Index parameter and the body names the control plainly, as HD_Code and not
    // HD_Code(Index).
    GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
    // Three spellings meet here: HD_CODE is passed in, hd_Code is in the table and HD_Code is
    // expected. The prefix therefore comes out in upper case while the rest keeps the case of the
    // table. The part after the prefix also forms the name of the check procedure,
    // QN_Check_Order_Code.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub HD_Code_Change() 'Generated.",
                  "   If PP_Order.MultiLineF > 0 Then",
                  "      PP_Order.MultiLineF = PP_Order.MultiLineF - 1",
                  "      If PP_Order.MultiLineF = 0 Then Exit Sub",
                  "   End If",
                  "   If PP_Order.MaskMode = False Then",
                  "      If QN_Change(PP_Order, CP_Order(0), HD_Code) Then",
                  "         DoEvents",
                  "         PP_Order.CursorDirection = Cn_Direction1 ",
                  "         PP_Order.CursorDest = 9",
                  "         Call QN_Check_Order_Code(PP_Order.NewVal, Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_GotFocus() 'Generated.",
                  "   PP_Order.ExTx = PP_Order.Tx",
                  "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                  "   PP_Order.Tx = 0",
                  "   PP_Order.De2 = -1",
                  "   PP_Order.Px = 0",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(0), HD_Code)",
                  "   If Wk_Int >= 0 Then Call QN_CursorSub_Order(Wk_Int): Exit Sub",
                  "   Call QN_SetSelLen(PP_Order, CP_Order(0), HD_Code)",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If QN_KeyDown_Order(HD_Code, KeyCode, Shift, CP_Order(0).TpStr) Then",
                  "      Call QN_Check_Order_Code(QN_Val3(CP_Order(0), (HD_Code)), Cn_Status6, True, True)",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_KeyPress(KeyAscii As Integer) 'Generated.",
                  "   If PP_Order.Tx <> 0 Then Beep: KeyAscii = 0: Exit Sub",
                  "   Call QN_KeyPress(PP_Order, CP_Order(0), HD_Code, KeyAscii)",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_LostFocus() 'Generated.",
                  "   PP_Order.OnFocus = False",
                  "   If PP_Order.SuppressGotLostFocus = 2 Then PP_Order.SuppressGotLostFocus = 0: Exit Sub",
                  "   PP_Order.SuppressGotLostFocus = 0",
                  "   If PP_Order.SlistSw Then PP_Order.SlistSw = False: exit Sub",
                  "   If CP_Order(0).StatusC = Cn_Status1 And PP_Order.ModalFlag = False Then",
                  "      If Not PP_Order.NeglectLostFocusCheck Then Call QN_Check_Order_Code(QN_Val3(CP_Order(0), "
                  "(HD_Code)), Cn_Status6, False, True): PP_Order.LostFocusCheck = True",
                  "      If Not PP_Order.NeglectLostFocusCheck And Ck_Error <> 0 Then",
                  "         On Error Resume Next",
                  "         HD_Code.SetFocus",
                  "      End If",
                  "   End If",
                  "   Call QN_CursorRivise_Order",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   If PP_Order.Operable Then",
                  "      DoEvents",
                  "      HD_Code.Locked = True",
                  "      PP_Order.MouseDownTx = 0",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub HD_Code_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   HD_Code.Locked = False",
                  "   Call QN_SetSel(PP_Order, CP_Order(0), HD_Code)",
                  "End Sub",
                  "",
              }));
    // Text that matches is not enough: generation must also have reported no problem on the way.
    EXPECT_THAT(problems(), IsEmpty());
}

// Which procedures each class gets, in their order.
struct ClassCase {
    // The class in upper case, as it is handed to GenHeadTail. It is also printed when a row
    // fails.
    const char* cls;
    // -1 stands for a single control, 0 and above for an element of a control array. The value 0
    // is thus a real element and must not be read as "no index".
    vb::Integer index;
    // The event names in the order in which the procedures are expected, which is alphabetical. An
    // empty list means that the class gets no procedure at all.
    std::vector<std::string> events;
};

// Just the names and the order of the procedures are compared here; their bodies are covered by
// the tests of the single classes.
TEST_F(HeadTail, EachClassGetsItsProcedures) {
    // Several rows differ in small ways that are easy to lose: the check and option classes have a
    // KeyUp but no Change, COMBOBOX has both Change and Click, and LISTBOX has a MouseDown without
    // a MouseUp. LABEL is empty because no GetEvent routine is registered for the item.
    const std::vector<ClassCase> cases = {
        {"TEXTBOX", -1, {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus", "MouseDown", "MouseUp"}},
        {"PQMTEXT", -1, {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus", "MouseDown", "MouseUp"}},
        {"LABEL", -1, {}},
        {"CHECKBOX", -1, {"Click", "GotFocus", "KeyDown", "KeyPress", "KeyUp", "LostFocus"}},
        {"OPTIONBUTTON", 0, {"Click", "GotFocus", "KeyDown", "KeyPress", "KeyUp", "LostFocus"}},
        {"SSOPTION", 2, {"Click", "GotFocus", "KeyDown", "KeyPress", "KeyUp", "LostFocus"}},
        {"COMBOBOX", -1, {"Change", "Click", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
        {"COMBOBOX2", -1, {"Change", "Click", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
        {"LISTBOX", -1, {"Click", "DblClick", "GotFocus", "KeyDown", "KeyPress", "LostFocus", "MouseDown"}},
        {"SPINBUTTON", -1, {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
    };
    // The control is registered once, as a TextBox, and stays so for every row. What changes is
    // the class argument, so the rows show that this argument decides which procedures are
    // written, not the type given at registration.
    control("HD_Code", "TextBox");
    item(0, "HD_Code");
    for (const ClassCase& c : cases) {
        // The output of the previous row has to go first, or headers() would return its procedures
        // as well. The control and the item registered before the loop remain usable after the
        // call.
        restart();
        GenHeadTail(gen(), "HD_CODE", c.cls, c.index);
        std::vector<std::string> events;
        // The 20 is the length of "Private Sub HD_Code_": 12 characters for "Private Sub " and 8
        // for "HD_Code_". For "Private Sub HD_Code_Change()" the bracket is at position 26, so 26
        // - 20 = 6 characters are taken, "Change". A control name of another length would need
        // another offset.
        for (const std::string& h : headers()) events.push_back(h.substr(20, h.find('(') - 20));
        // The match is exact in number and order, so a surplus procedure fails as surely as a
        // missing one. For LABEL it demands that there are no headers.
        EXPECT_THAT(events, ElementsAreArray(c.events)) << c.cls;
        EXPECT_THAT(problems(), IsEmpty()) << c.cls;
    }
}

// Two things meet in this test: an option button of a control array, whose element is known only
// when the event is raised, and a tail item that sends the user back while the head is incomplete.
TEST_F(HeadTail, TailOptionButtonArrayReturnsToAnIncompleteHead) {
    a.settings.G_HeadInFirst = "1";
    control("TL_Kind", "OptionButton", 2);
    // Position 1 in the tail gives control 21 and cell 51, the numbers found in the expected text
    // below.
    item(1, "TL_Kind");
    // The element index 2 does not appear in the generated text as a number. It makes the
    // procedures take an Index parameter, and the code then serves whichever element raises the
    // event.
    GenHeadTail(gen(), "TL_KIND", "OPTIONBUTTON", 2);
    // The cell holds the index of the chosen element as text. Choosing the same element again
    // leaves before anything is marked as changed. ButtonClick is set before the Operable test, so
    // KeyUp can tell that a click took place even when the form is not operable.
    EXPECT_EQ(procedure("TL_Kind_Click"),
              Joined({
                  "Private Sub TL_Kind_Click(Index As Integer) 'Generated.",
                  "   If PP_Order.MaskMode = False Then",
                  "      PP_Order.ButtonClick = True",
                  "      If Not PP_Order.Operable Then Exit Sub",
                  "      If Trim$(CP_Order(51).TpStr) = CStr(Index) Then Exit Sub",
                  "      PP_Order.InitValStatus = Cn_ModeDataChanged",
                  "      CP_Order(51).TpStr = CStr(Index)",
                  "      PP_Order.CursorDirection = Cn_Direction1 ",
                  "      PP_Order.CursorDest = 9",
                  "      Call QN_Check_Order_Kind(QN_Val4(CP_Order(51)), Cn_Status6, True, True)",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // The element shifts both numbers at run time: element 2 gives Tx = 21 + 2 = 23 and Px = 51 +
    // 2 = 53, while the value stays in the one cell 51. The head check runs when the previous
    // control was below 2: coming from control 1 it runs, coming from control 20 it does not. An
    // incomplete option button or check box is not entered directly; the cursor goes back through
    // QN_CursorPrev_Order instead.
    EXPECT_EQ(procedure("TL_Kind_GotFocus"),
              Joined({
                  "Private Sub TL_Kind_GotFocus(Index As Integer) 'Generated.",
                  "   PP_Order.ExTx = PP_Order.Tx",
                  "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                  "   PP_Order.Tx = 21 + Index",
                  "   PP_Order.De2 = -1",
                  "   PP_Order.Px = 51 + Index",
                  "   PP_Order.ButtonClick = False",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(51), TL_Kind(Index))",
                  "   If Wk_Int >= 0 Then Call QN_CursorSub_Order(Wk_Int): Exit Sub",
                  "   If PP_Order.ExTx < 2 Then",
                  "      If QN_CompleteCheck_Order(True) > 0 Then",
                  "         If PP_Order.InCompletePx >= 0 Then",
                  "            If CP_Order(PP_Order.InCompletePx).TypeA <> Cn_OptionButtonH And "
                  "CP_Order(PP_Order.InCompletePx).TypeA <> Cn_OptionButtonC And "
                  "CP_Order(PP_Order.InCompletePx).TypeA <> Cn_CheckBox Then Call "
                  "QN_CursorMove_Order(PP_Order.InCompletePx): Exit Sub",
                  "         End If",
                  "         PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "         Wk_Bool = QN_CursorPrev_Order(PP_Order.Tx): Exit Sub",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // Function keys go to QN_FuncKey_Order and the key code is then set to 0, so the control
    // itself sees no key. Without that last line the arrow keys would change the choice of an
    // option button while the user merely moves about.
    EXPECT_EQ(procedure("TL_Kind_KeyDown"),
              Joined({
                  "Private Sub TL_Kind_KeyDown(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If KeyCode >= vbKeyF1 And KeyCode <= vbKeyF12 Then",
                  "      Wk_Int = QN_FuncKey_Order(KeyCode, Shift)",
                  "   End If",
                  "   KeyCode = 0",
                  "End Sub",
                  "",
              }));
    // Setting KeyAscii to 0 discards the character.
    EXPECT_EQ(procedure("TL_Kind_KeyPress"), Joined({
                                                 "Private Sub TL_Kind_KeyPress(Index As Integer, KeyAscii As "
                                                 "Integer) 'Generated.",
                                                 "   KeyAscii = 0",
                                                 "End Sub",
                                                 "",
                                             }));
    // GotFocus clears ButtonClick and Click sets it, so the cursor moves on here just when the key
    // did not itself cause a click. If there is no next control, the search goes backwards from
    // 22, one past the last control, and so can still reach the end of the form.
    EXPECT_EQ(procedure("TL_Kind_KeyUp"),
              Joined({
                  "Private Sub TL_Kind_KeyUp(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If PP_Order.ButtonClick = False Then",
                  "      If KeyCode = vbKeySelect Then",
                  "         If QN_CursorNext_Order(PP_Order.Tx) = False Then Wk_Bool = QN_CursorPrev_Order(22)",
                  "      End If",
                  "   End If",
                  "   KeyCode = 0",
                  "End Sub",
                  "",
              }));
    // The header is enough here: the point is that LostFocus takes the Index parameter like the
    // other procedures of the array.
    EXPECT_THAT(procedure("TL_Kind_LostFocus"), HasSubstr("Private Sub TL_Kind_LostFocus(Index As Integer)"));
    EXPECT_THAT(problems(), IsEmpty());
}

// The setting is on throughout, and each half removes one of the other conditions: first the item
// is in the head, then it is in the tail of a form without head controls. In neither case may the
// completeness check appear.
TEST_F(HeadTail, HeadFirstOnlyForATailItemOfAFormWithHeadControls) {
    a.settings.G_HeadInFirst = "1";
    control("HD_Code", "TextBox");
    control("TL_Memo", "TextBox");
    item(0, "HD_Code");
    // Both items have position 0. The prefix of the name tells the sections apart, so TL_Memo
    // becomes control 20 and not control 0.
    item(0, "TL_Memo");
    GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
    EXPECT_THAT(output_text(), Not(HasSubstr("QN_CompleteCheck")));
    restart();
    // With no head controls there is nothing to return to, so the check must be left out although
    // G_HeadInFirst is still "1".
    a.form.G_HdC = 0;
    GenHeadTail(gen(), "TL_MEMO", "TEXTBOX", -1);
    EXPECT_THAT(output_text(), Not(HasSubstr("QN_CompleteCheck")));
    // A search for absent text would also succeed on empty output. This line proves that the
    // procedures of the tail item were written, with 20 + 0 = 20 as its control.
    EXPECT_THAT(output_text(), HasSubstr("   PP_Order.Tx = 20\r\n"));
}

// Click of an SSOption passes Value after Index, unlike Click of an OptionButton, which passes
// Index alone. VB rejects an event procedure whose parameters do not fit the event, so these
// headers have to match exactly.
TEST_F(HeadTail, SsOptionHeadersCarryTheIndexAndValue) {
    control("HD_Sex", "SSOption", 1);
    item(1, "HD_Sex");
    GenHeadTail(gen(), "HD_SEX", "SSOPTION", 1);
    EXPECT_THAT(headers(), ElementsAreArray(std::vector<std::string>{
                               "Private Sub HD_Sex_Click(Index As Integer, Value As Integer) 'Generated.",
                               "Private Sub HD_Sex_GotFocus(Index As Integer) 'Generated.",
                               "Private Sub HD_Sex_KeyDown(Index As Integer, KeyCode As Integer, Shift As Integer) "
                               "'Generated.",
                               "Private Sub HD_Sex_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.",
                               "Private Sub HD_Sex_KeyUp(Index As Integer, KeyCode As Integer, Shift As Integer) "
                               "'Generated.",
                               "Private Sub HD_Sex_LostFocus(Index As Integer) 'Generated.",
                           }));
}

// The Varnok setting puts a test of FR_Order.Enabled in front of Click, KeyDown and KeyPress, and
// the bright setting adds the lines that colour the item on entry and restore it on leaving. Both
// are on here, so the expected text also fixes how the two sets of lines are interleaved.
TEST_F(HeadTail, ComboBoxOfAVarnokFormWithBrightItems) {
    a.settings.G_SpecVarnok = true;
    a.settings.G_BrightOn = "1";
    a.settings.G_ItemColor = "1";
    control("HD_Kind", "ComboBox");
    item(1, "HD_Kind");
    GenHeadTail(gen(), "HD_KIND", "COMBOBOX", -1);
    // QN_ChangePre comes before QN_Change and can end the procedure, so a change it deals with
    // never reaches the check. Both stand inside the MaskMode test and are skipped while the
    // program itself alters the control.
    EXPECT_EQ(procedure("HD_Kind_Change"),
              Joined({
                  "Private Sub HD_Kind_Change() 'Generated.",
                  "   If PP_Order.MaskMode = False Then",
                  "      If QN_ChangePre(PP_Order, CP_Order(QN_Px(PP_Order, HD_Kind.TabIndex)), HD_Kind) Then Exit Sub",
                  "      If QN_Change(PP_Order, CP_Order(1), HD_Kind) Then",
                  "         DoEvents",
                  "         PP_Order.CursorDirection = Cn_Direction1 ",
                  "         PP_Order.CursorDest = 9",
                  "         Call QN_Check_Order_Kind(PP_Order.NewVal, Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // A COMBOBOX merely stores the choice and marks the cell with Cn_Status1; no check is called
    // here. That status is what LostFocus tests before it calls the check, as the text box
    // procedures show, so losing the mark would let a choice go unchecked.
    EXPECT_EQ(procedure("HD_Kind_Click"), Joined({
                                              "Private Sub HD_Kind_Click() 'Generated.",
                                              "   If Not FR_Order.Enabled Then Exit Sub",
                                              "   If PP_Order.MaskMode = False Then",
                                              "      PP_Order.InitValStatus = Cn_ModeDataChanged",
                                              "      CP_Order(1).TpStr = HD_Kind",
                                              "      CP_Order(1).StatusC = Cn_Status1",
                                              "      HD_Kind.ForeColor = QN_Color(Cn_Status1)",
                                              "      HD_Kind.BackColor = QN_BackColor(CL_Order(1) Mod 10)",
                                              "   End If",
                                              "End Sub",
                                              "",
                                          }));
    // In VB, And binds tighter than Or, so F4 counts without Shift while Escape counts with any
    // shift state. These keys, and the up and down keys when SendMessage answers with a value
    // other than 0, leave the procedure early and stay with the combo box. Other keys reach
    // QN_KeyDown_Order. The Dim follows the Enabled line, which VB allows as long as it precedes
    // the first use.
    EXPECT_EQ(procedure("HD_Kind_KeyDown"),
              Joined({
                  "Private Sub HD_Kind_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then KeyCode = 0: Exit Sub",
                  "Dim Wk_Ret As Boolean",
                  "   If KeyCode = vbKeyF4 And Shift = 0 Or KeyCode = vbKeyEscape Then",
                  "      HD_Kind.BackColor = Cn_ClBrightON",
                  "      Exit Sub",
                  "   ElseIf (KeyCode = vbKeyUp Or KeyCode = vbKeyDown) And SendMessage(HD_Kind.hwnd, &H157, 0, 0) "
                  "<> 0 Then",
                  "      HD_Kind.BackColor = Cn_ClBrightON",
                  "      Exit Sub",
                  "   End If",
                  "   If QN_KeyDown_Order(HD_Kind, KeyCode, Shift, CP_Order(1).TpStr) Then",
                  "      CP_Order(1).CIn = Cn_ChrInput",
                  "      Wk_Ret = QN_Change(PP_Order, CP_Order(1), HD_Kind)",
                  "      Call QN_Check_Order_Kind(QN_Val3(CP_Order(1), (HD_Kind)), Cn_Status6, True, True)",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // Return leaves before the Tx test and is not passed to QN_KeyPress. Escape does the same
    // unless the item's KeyInOkClass accepts it as a character. A key that arrives while another
    // control is current is answered with a beep and dropped.
    EXPECT_EQ(procedure("HD_Kind_KeyPress"),
              Joined({
                  "Private Sub HD_Kind_KeyPress(KeyAscii As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then KeyAscii = 0: Exit Sub",
                  "   If KeyAscii = vbKeyReturn Or (KeyAscii = vbKeyEscape And Not QN_KeyInOkChar(PP_Order, "
                  "Chr$(vbKeyEscape), CP_Order(1).KeyInOkClass)) Then Exit Sub",
                  "   If PP_Order.Tx <> 1 Then Beep: KeyAscii = 0: Exit Sub",
                  "   Call QN_KeyPress(PP_Order, CP_Order(1), HD_Kind, KeyAscii)",
                  "End Sub",
                  "",
              }));
    const std::string lost = procedure("HD_Kind_LostFocus");
    // These lines must stand after the check block and before QN_CursorRivise_Order. The colour is
    // restored just when it is still the bright one, so a colour set in the meantime by the check
    // is kept.
    EXPECT_THAT(lost, HasSubstr("      End If\r\n   End If\r\n"
                                "   HD_Kind.SelLength = 0\r\n"
                                "   If HD_Kind.BackColor = Cn_ClBrightON Then Call QN_ColorSub2(PP_Order, CP_Order(1), "
                                "CL_Order(1), PP_Order.Tx)\r\n"
                                "   Call QN_CursorRivise_Order\r\n"));
    // The bright colour is set last, after the selection. A GotFocus that leaves early, for
    // instance because the form is not operable, therefore does not light up the item.
    EXPECT_THAT(procedure("HD_Kind_GotFocus"), HasSubstr("   Call QN_SetSelLen(PP_Order, CP_Order(1), HD_Kind)\r\n"
                                                         "   HD_Kind.BackColor = Cn_ClBrightON\r\n"));
    EXPECT_THAT(problems(), IsEmpty());
}

// The second combo box class differs from the first in Click: it calls the check itself instead of
// leaving it to a later event. The control is registered as a plain ComboBox, and the class
// argument alone selects this behaviour.
TEST_F(HeadTail, ComboBox2ChecksTheChoiceAtOnce) {
    control("HD_Kind", "ComboBox");
    item(1, "HD_Kind");
    GenHeadTail(gen(), "HD_KIND", "COMBOBOX2", -1);
    // CIn is set to Cn_ChrInput before QN_Change is called, so the choice is handled like typed
    // input. The check runs if QN_Change returns True, and it receives PP_Order.NewVal, not the
    // text of the control.
    EXPECT_EQ(procedure("HD_Kind_Click"),
              Joined({
                  "Private Sub HD_Kind_Click() 'Generated.",
                  "   If PP_Order.MaskMode = False Then",
                  "      PP_Order.InitValStatus = Cn_ModeDataChanged",
                  "      CP_Order(1).CIn = Cn_ChrInput",
                  "      If QN_Change(PP_Order, CP_Order(1), HD_Kind) Then",
                  "         PP_Order.CursorDirection = Cn_Direction1 ",
                  "         PP_Order.CursorDest = 9",
                  "         Call QN_Check_Order_Kind(PP_Order.NewVal, Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // In the branch for the up and down keys this class sets ComboUpDown before leaving, where the
    // COMBOBOX test above sets the bright colour.
    EXPECT_THAT(procedure("HD_Kind_KeyDown"),
                HasSubstr("<> 0 Then\r\n      PP_Order.ComboUpDown = True\r\n      Exit Sub\r\n"));
    // Both of these texts are expected in the COMBOBOX test above, which also has other settings.
    // Here the class COMBOBOX2 and the settings of SetUp must produce neither.
    EXPECT_THAT(output_text(), Not(HasSubstr("QN_ChangePre")));
    EXPECT_THAT(output_text(), Not(HasSubstr("Wk_Ret")));
}

// One entry of the list may take up several lines, LineCount of them, and a click on any of these
// lines has to act on the entry as a whole.
TEST_F(HeadTail, ListBoxSnapsToItsLineGroups) {
    a.settings.G_BrightOn = "1";
    control("TL_List", "ListBox");
    // The value 2 brings in the loop that copies the selection to each line of the group. The
    // second half of the test uses 1 and expects no loop.
    a.controls.G_Obj.back().ObjMultiSel = 2;
    item(0, "TL_List");
    // The first argument is the name of the item without its prefix, the second the event and the
    // third the function to call. GetEvent is called from Click, and DblClick at the end of the
    // procedure of that name.
    routine("List", "GetEvent", "List_GetEvent");
    routine("List", "DblClick", "List_DblClick");
    GenHeadTail(gen(), "TL_LIST", "LISTBOX", -1);
    EXPECT_EQ(procedure("TL_List_Click"),
              Joined({
                  "Private Sub TL_List_Click() 'Generated.",
                  "   If Not PP_Order.Operable Then",
                  "   ElseIf PP_Order.MaskMode = False Then",
                  "      PP_Order.MaskMode = True",
                  "      Dim I As Integer, N As Integer",
                  "      N = (TL_List.ListIndex \\ CP_Order(50).LineCount) * CP_Order(50).LineCount",
                  "      I = N",
                  "      Do While I < N + CP_Order(50).LineCount And I < TL_List.ListCount",
                  "         TL_List.Selected(I) = TL_List.Selected(TL_List.ListIndex)",
                  "         I = I + 1",
                  "      Loop",
                  "      TL_List.ListIndex = N",
                  "      Wk_Var = List_GetEvent()",
                  "      PP_Order.MaskMode = False",
                  "      CP_Order(50).StatusC = Cn_Status1",
                  "      If CP_Order(50).CIn = Cn_ValueChanged Then",
                  "         CP_Order(50).CIn = Cn_NoInput",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // Without a chosen line the check gets Null instead of a text, so it still runs and can judge
    // an empty entry. The developer's routine follows the End If and is therefore called in both
    // cases, after the check.
    EXPECT_EQ(procedure("TL_List_DblClick"),
              Joined({
                  "Private Sub TL_List_DblClick() 'Generated.",
                  "   If TL_List.ListIndex < 0 Then",
                  "      PP_Order.CursorDirection = Cn_Direction1 ",
                  "      PP_Order.CursorDest = 9",
                  "      Call QN_Check_Order_List(QN_Val3(CP_Order(50), Null), Cn_Status6, True, True)",
                  "   Else",
                  "      PP_Order.CursorDirection = Cn_Direction1 ",
                  "      PP_Order.CursorDest = 9",
                  "      Call QN_Check_Order_List(QN_Val3(CP_Order(50), TL_List.Text), Cn_Status6, True, True)",
                  "   End If",
                  "      Wk_Var = List_DblClick()",
                  "End Sub",
                  "",
              }));
    // Here the colour is restored without a condition, through QN_BackColor(0), whereas the combo
    // box above goes through CL_Order and QN_ColorSub2.
    EXPECT_THAT(procedure("TL_List_LostFocus"), HasSubstr("   TL_List.BackColor = QN_BackColor(0)\r\n"));
    // The list box just records the control, 20 for position 0 of the tail. The DoEvents and
    // Locked lines of the text box are absent, and there is no MouseUp that would take a lock away
    // again.
    EXPECT_EQ(procedure("TL_List_MouseDown"),
              Joined({
                  "Private Sub TL_List_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   If PP_Order.Operable Then",
                  "      PP_Order.MouseDownTx = 20",
                  "   End If",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());

    // A list of single selections only moves its ListIndex.
    restart();
    // TL_List is the one control registered in this test, so back() is still its entry.
    a.controls.G_Obj.back().ObjMultiSel = 1;
    GenHeadTail(gen(), "TL_LIST", "LISTBOX", -1);
    EXPECT_THAT(procedure("TL_List_Click"),
                HasSubstr("      PP_Order.MaskMode = True\r\n"
                          "      TL_List.ListIndex = (TL_List.ListIndex \\ CP_Order(50).LineCount) * "
                          "CP_Order(50).LineCount\r\n"
                          "      Wk_Var = List_GetEvent()\r\n"));
}

// A label normally has nothing to react to, so the first run expects empty output, not an empty
// procedure.
TEST_F(HeadTail, LabelGetsADblClickOnlyForItsGetEventRoutine) {
    control("HD_Note", "Label");
    item(1, "HD_Note");
    GenHeadTail(gen(), "HD_NOTE", "LABEL", -1);
    EXPECT_EQ(output_text(), "");
    restart();
    // For the second run two things are added, this setting and a GetEvent routine, while the
    // label and its item are those registered before the restart.
    a.settings.G_SpecVarnok = true;
    routine("Note", "GetEvent", "Note_GetEvent");
    GenHeadTail(gen(), "HD_NOTE", "LABEL", -1);
    // The routine of GetEvent is called from DblClick here, not from Click as for the list box.
    // The first line lets the call through just when the form is operable and the label's TabStop
    // is True.
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub HD_Note_DblClick() 'Generated.",
                                 "   If Not PP_Order.Operable Or Not HD_Note.TabStop Then Exit Sub",
                                 "   Wk_Var = Note_GetEvent()",
                                 "End Sub",
                                 "",
                             }));
}

// All the routines a developer can supply for entering an item are registered at once, so the test
// fixes their order: Skip, EachItem, Prompt, Slist. The order matters because Skip can end the
// procedure, and then none of the others may run.
TEST_F(HeadTail, GotFocusCallsTheDevelopersRoutinesInTheClassStyle) {
    // With this library the cursor procedures take PP_Order as their first argument,
    // QN_CursorSub(PP_Order, Wk_Int). The tests that leave the library alone expect the form's own
    // QN_CursorSub_Order(Wk_Int).
    shell.G_Lib = "kef";
    control("CM_Slist", "CommandButton");
    // The status line is a label here, and the expected prompt line accordingly reads its Caption.
    // The next test has a text box in that place and expects Text.
    control("TX_Message", "Label");
    control("HD_Code", "TextBox");
    // The flag is found by its position, so the five blanks in front of the 1 are part of the
    // value.
    item(0, "HD_Code", "     1");  // the selection-list flag
    routine("Code", "Skip", "Code_Skip");
    routine("Code", "Prompt", "Code_Prompt");
    routine("Code", "Slist", "Code_Slist");
    // The first argument is the name of the form, not of an item. EachItem belongs to the whole
    // form and is called here although the item itself has no such routine.
    routine("Order", "EachItem", "Order_EachItem");
    GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
    // A Null from Prompt means no message, and a message already shown in the error colour is not
    // overwritten. A Null in Wk_Slisted means that nothing was chosen. The comparison of Px with
    // SlistPx makes sure that a chosen value goes to the item that asked for it: the cell and the
    // control are filled first, then the check runs on them. SlistPx and SlistCom are reset before
    // that, so the value is not taken a second time.
    EXPECT_EQ(procedure("HD_Code_GotFocus"),
              Joined({
                  "Private Sub HD_Code_GotFocus() 'Generated.",
                  "Dim Wk_Slisted",
                  "   PP_Order.ExTx = PP_Order.Tx",
                  "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                  "   PP_Order.Tx = 0",
                  "   PP_Order.De2 = -1",
                  "   PP_Order.Px = 0",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(0), HD_Code)",
                  "   If Wk_Int >= 0 Then Call QN_CursorSub(PP_Order, Wk_Int): Exit Sub",
                  "   If Code_Skip() Then",
                  "      PP_Order.CursorDest = 0",
                  "      If QN_CursorSkip_Order() Then Exit Sub",
                  "      Wk_Int = QN_ExecuteX_Order()",
                  "      If Wk_Int <> Cn_CuCurrent And Wk_Int <> Cn_CuInCompletePx Then",
                  "         Call QN_CursorSub(PP_Order, Wk_Int)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "         Wk_Bool = QN_CursorPrev(PP_Order, PP_Order.Tx)",
                  "      End If",
                  "   End If",
                  "   Call QN_SetSelLen(PP_Order, CP_Order(0), HD_Code)",
                  "   Wk_Var = Order_EachItem()",
                  "   Wk_Var = Code_Prompt()",
                  "   If Not IsNull(Wk_Var) Then",
                  "      If PP_Order.TheStatusBar.Caption = \"\" Or PP_Order.TheStatusBar.ForeColor <> "
                  "Cn_ClErrorStatus Then Call QN_StatusOut(PP_Order, Wk_Var, Cn_ClPromptStatus)",
                  "   End If",
                  "   If PP_Order.SlistCall Then",
                  "      PP_Order.SlistCall = False",
                  "      PP_Order.SlistPx = PP_Order.Px",
                  "      Wk_Slisted = Code_Slist()",
                  "   Else",
                  "      Wk_Slisted = PP_Order.SlistCom",
                  "   End If",
                  "   If Not IsNull(Wk_Slisted) And PP_Order.Px = PP_Order.SlistPx Then",
                  "      PP_Order.SlistPx = -1",
                  "      PP_Order.CursorDirection = Cn_Direction1",
                  "      PP_Order.CursorDest = 9",
                  "      PP_Order.JustAfterSList = True",
                  "      PP_Order.SlistCom = Null",
                  "      CP_Order(0).TpStr = Wk_Slisted",
                  "      CP_Order(0).CIn = Cn_ChrInput",
                  "      HD_Code = Wk_Slisted",
                  "      Call QN_Check_Order_Code(QN_Val3(CP_Order(0), (HD_Code)), Cn_Status6, True, True)",
                  "   End If",
                  "   CM_Slist.Enabled = True",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The item, its routine and the generated frame stay the same for each row; just the one line
// inside the If block depends on the library and on the class of the status line.
TEST_F(HeadTail, PromptStatusLineFollowsTheStatusLineControl) {
    control("HD_Code", "TextBox");
    item(0, "HD_Code");
    routine("Code", "Prompt", "Code_Prompt");
    struct Case {
        // Copied to shell.G_Lib before the row is generated.
        const char* lib;
        const char* status_class;  // "" : the form has no status line
        const char* line;          // "" : the If block stays empty
    };
    // The "bas" library looks the status line up through QN_StatusBar(PP_Order.ScX), while "kef"
    // goes through PP_Order.TheStatusBar and names the property, Text for a text box. Without a
    // status line the routine is still called, but its result is shown nowhere.
    const std::vector<Case> cases = {
        {"bas", "TextBox",
         "      If (QN_StatusBar(PP_Order.ScX)) = \"\" Or QN_StatusBar(PP_Order.ScX).ForeColor <> Cn_ClErrorStatus "
         "Then Call QN_StatusOut(PP_Order, Wk_Var, Cn_ClPromptStatus)\r\n"},
        {"kef", "TextBox",
         "      If PP_Order.TheStatusBar.Text = \"\" Or PP_Order.TheStatusBar.ForeColor <> Cn_ClErrorStatus Then "
         "Call QN_StatusOut(PP_Order, Wk_Var, Cn_ClPromptStatus)\r\n"},
        {"kef", "", ""},
        {"old", "", ""},
    };
    for (const Case& c : cases) {
        restart();
        shell.G_Lib = c.lib;
        // The class is stored in upper case, so the readable spelling in the table is converted
        // here. An empty string stays empty and stands for a form without a status line.
        a.controls.G_StatusBarKind = vb::UCase(c.status_class);
        GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
        // The frame and the line are searched for as one piece. With an empty line the text
        // demands that End If follows the If directly, so a stray line in the block would fail the
        // row.
        EXPECT_THAT(output_text(), HasSubstr(std::string("   Wk_Var = Code_Prompt()\r\n   If Not IsNull(Wk_Var) Then\r\n") +
                                             c.line + "   End If\r\n"))
            << c.lib << " " << c.status_class;
    }
}

// With the flag set but no Slist routine, GotFocus cannot open a list itself. It can still accept
// a value that another part of the program has left in SlistCom.
TEST_F(HeadTail, SlistFlagWithoutRoutineTakesTheChosenValueOver) {
    control("HD_Code", "TextBox");
    item(0, "HD_Code", "     1");
    GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
    const std::string got = procedure("HD_Code_GotFocus");
    EXPECT_THAT(got, HasSubstr("Dim Wk_Slisted\r\n"));
    // The assignment must be followed at once by the Null test. In the form with a routine it is
    // the Else branch of the SlistCall block; here it stands alone, one level further out.
    EXPECT_THAT(got, HasSubstr("   Wk_Slisted = PP_Order.SlistCom\r\n   If Not IsNull(Wk_Slisted)"));
    EXPECT_THAT(got, Not(HasSubstr("SlistCall")));
    // No line that enables CM_Slist is expected: this form has neither that button nor a Slist
    // routine.
    EXPECT_THAT(got, Not(HasSubstr("CM_Slist")));
}

TEST_F(HeadTail, UnPromptAndVarnokMouseProcedures) {
    a.settings.G_SpecVarnok = true;
    control("HD_Code", "TextBox");
    item(0, "HD_Code");
    routine("Code", "UnPrompt", "Code_UnPrompt");
    GenHeadTail(gen(), "HD_CODE", "TEXTBOX", -1);
    // UnPrompt runs after the check block and before the cursor is put right. A Null result leaves
    // the status line as it is; any other result clears the prompt.
    EXPECT_THAT(procedure("HD_Code_LostFocus"),
                HasSubstr("   End If\r\n"
                          "   Wk_Var = Code_UnPrompt()\r\n"
                          "   If Not IsNull(Wk_Var) Then Call QN_StatusClear(PP_Order, Cn_ClPromptStatus)\r\n"
                          "   Call QN_CursorRivise_Order\r\n"));
    // The button is tested as a bit mask, so a right click counts even with another button held.
    // If the click lands on a control that is not current, the box is disabled while the form's
    // own menu is open and enabled again afterwards. Otherwise the usual DoEvents and Locked lines
    // apply. ClickPosition and MouseDownTx are set on both paths.
    EXPECT_EQ(procedure("HD_Code_MouseDown"),
              Joined({
                  "Private Sub HD_Code_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   If PP_Order.Operable Then",
                  "      If (Button and vbRightButton) = vbRightButton And PP_Order.Tx <> HD_Code.TabIndex Then",
                  "         HD_Code.Enabled = False",
                  "         DoEvents",
                  "         PopupMenu SM_ShortCut",
                  "         HD_Code.Enabled = True",
                  "      Else",
                  "         DoEvents",
                  "         HD_Code.Locked = True",
                  "      End If",
                  "      PP_Order.ClickPosition = HD_Code.SelStart",
                  "      PP_Order.MouseDownTx = 0",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // MouseUp sets ClickPosition back to -1, which cannot be a real SelStart, since that starts at
    // 0. The position recorded by MouseDown is thus valid for one click.
    EXPECT_EQ(procedure("HD_Code_MouseUp"),
              Joined({
                  "Private Sub HD_Code_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   HD_Code.Locked = False",
                  "   Call QN_SetSel(PP_Order, CP_Order(0), HD_Code)",
                  "   PP_Order.ClickPosition = -1",
                  "End Sub",
                  "",
              }));
    // The guard has to be the first line after the header, so a disabled form drops the key before
    // anything else looks at it.
    EXPECT_THAT(procedure("HD_Code_KeyDown"),
                HasSubstr("'Generated.\r\n   If Not FR_Order.Enabled Then KeyCode = 0: Exit Sub\r\n"));
}

TEST_F(HeadTail, PqmNameAndMemoItemsKeepTheCaretOnMouseUp) {
    shell.G_Spec = "pqm";
    control("HD_Name", "TextBox");
    item(0, "HD_Name");
    // The last argument, "N", is the item type this test depends on. The type comes from the row
    // of the summary and not from the control, which is an ordinary TextBox.
    summary_row("HD", "Name", "名称", 20, "L", "N");
    GenHeadTail(gen(), "HD_NAME", "TEXTBOX", -1);
    // The lock set by MouseDown still has to be removed, or the box would stay read-only. Just the
    // QN_SetSel call is missing, so the caret remains where the user clicked.
    EXPECT_EQ(procedure("HD_Name_MouseUp"),
              Joined({
                  "Private Sub HD_Name_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                  "'Generated.",
                  "   HD_Name.Locked = False",
                  "End Sub",
                  "",
              }));
    // Another edition sets the caret whatever the type.
    restart();
    shell.G_Spec = "";
    GenHeadTail(gen(), "HD_NAME", "TEXTBOX", -1);
    EXPECT_THAT(procedure("HD_Name_MouseUp"), HasSubstr("QN_SetSel"));
}

// A text box that feeds a furigana item reads the input method's reading in
// its Change, GotFocus, KeyPress and LostFocus procedures.
TEST_F(HeadTail, FuriganaSourceTextBox) {
    control("HD_Kanji", "TextBox");
    item(0, "HD_Kanji");
    // The Furigana routine is registered for Kana, the item that receives the reading, although
    // the code it causes goes into the procedures of the source, HD_Kanji.
    routine("Kana", "Furigana", "Kana_Furigana", "JI_FURIGANA,");
    // Each entry is a pair of control names, source first and receiver second.
    a.derivations.G_Derv2 = {"HD_Kanji,HD_Kana"};
    GenHeadTail(gen(), "HD_KANJI", "TEXTBOX", -1);
    // The expected furigana lines are built by a helper from the name of the source and the name
    // of the function for the receiver. This test is therefore about where the lines go; the array
    // test below spells some of them out.
    const testing::FuriganaLines f = testing::FuriganaCode("HD_Kanji", "QN_Furigana_Order_HD_Kana");
    // The furigana lines come first. The MultiLineF block behind them can leave the procedure, and
    // MaskMode can skip the rest, so placed any lower they would miss some changes.
    EXPECT_EQ(procedure("HD_Kanji_Change"),
              Joined(std::vector<std::string>{"Private Sub HD_Kanji_Change() 'Generated."} + f.change +
                     std::vector<std::string>{
                         "   If PP_Order.MultiLineF > 0 Then",
                         "      PP_Order.MultiLineF = PP_Order.MultiLineF - 1",
                         "      If PP_Order.MultiLineF = 0 Then Exit Sub",
                         "   End If",
                         "   If PP_Order.MaskMode = False Then",
                         "      If QN_Change(PP_Order, CP_Order(0), HD_Kanji) Then",
                         "         DoEvents",
                         "         PP_Order.CursorDirection = Cn_Direction1 ",
                         "         PP_Order.CursorDest = 9",
                         "         Call QN_Check_Order_Kanji(PP_Order.NewVal, Cn_Status6, True, True)",
                         "      End If",
                         "   End If",
                         "End Sub",
                         "",
                     }));
    // The lines stand before the Operable test, which can leave the procedure. LostFocus releases
    // the input context without asking whether the form is operable, so it must have been obtained
    // on that path too.
    EXPECT_EQ(procedure("HD_Kanji_GotFocus"),
              Joined(std::vector<std::string>{
                         "Private Sub HD_Kanji_GotFocus() 'Generated.",
                         "   PP_Order.ExTx = PP_Order.Tx",
                         "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                         "   PP_Order.Tx = 0",
                         "   PP_Order.De2 = -1",
                         "   PP_Order.Px = 0",
                     } +
                     f.got_focus +
                     std::vector<std::string>{
                         "   If Not PP_Order.Operable Then Exit Sub",
                         "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(0), HD_Kanji)",
                         "   If Wk_Int >= 0 Then Call QN_CursorSub_Order(Wk_Int): Exit Sub",
                         "   Call QN_SetSelLen(PP_Order, CP_Order(0), HD_Kanji)",
                         "End Sub",
                         "",
                     }));
    // The lines come after the Tx test, so a key dropped with a beep is not seen by them, and
    // before QN_KeyPress, which is handed KeyAscii next.
    EXPECT_EQ(procedure("HD_Kanji_KeyPress"),
              Joined(std::vector<std::string>{
                         "Private Sub HD_Kanji_KeyPress(KeyAscii As Integer) 'Generated.",
                         "   If PP_Order.Tx <> 0 Then Beep: KeyAscii = 0: Exit Sub",
                     } +
                     f.key_press +
                     std::vector<std::string>{
                         "   Call QN_KeyPress(PP_Order, CP_Order(0), HD_Kanji, KeyAscii)",
                         "End Sub",
                         "",
                     }));
    // The context is released ahead of the lines that can leave LostFocus early. Every
    // ImmGetContext needs its ImmReleaseContext, and behind the SuppressGotLostFocus test the
    // release would be skipped whenever that value is 2. Setting hIMC to 0 keeps the old handle
    // from being used again.
    EXPECT_THAT(procedure("HD_Kanji_LostFocus"),
                HasSubstr("'Generated.\r\n"
                          "   PP_Order.OnFocus = False\r\n"
                          "   Call ImmReleaseContext(HD_Kanji.hWnd, PP_Order.hIMC)\r\n"
                          "   PP_Order.hIMC = 0\r\n"
                          "   If PP_Order.SuppressGotLostFocus = 2 Then"));
    EXPECT_THAT(problems(), IsEmpty());

    // The item it feeds, and a control of no pair, get no furigana code.
    restart();
    // The receiver is registered after the restart, as item 1 of the head. The pair in G_Derv2
    // already names it in second place, which must not be enough to give it furigana code.
    control("HD_Kana", "TextBox");
    item(1, "HD_Kana");
    GenHeadTail(gen(), "HD_KANA", "TEXTBOX", -1);
    // The search is for the short name hIMC, so it would also find hIMCHwnd and thereby covers
    // both the fetching and the releasing lines.
    EXPECT_THAT(output_text(), Not(HasSubstr("hIMC")));
}

// A check box element of a control array: the furigana lines come after its
// ButtonClick line and name the element raising the event, as VB needs.
TEST_F(HeadTail, FuriganaSourceInAControlArray) {
    // Element 0 is a real element of a control array, unlike -1, so the generated code has to
    // write TL_Flag(Index).
    control("TL_Flag", "CheckBox", 0);
    item(0, "TL_Flag");
    routine("Note", "Furigana", "Note_Furigana", "JI_FURIGANA,");
    // TL_Note is never registered as a control in this test. The pair and the routine are enough
    // for the source to get its lines.
    a.derivations.G_Derv2 = {"TL_Flag,TL_Note"};
    GenHeadTail(gen(), "TL_FLAG", "CHECKBOX", 0);
    // The cell is the plain 50, without "+ Index": the option button array above adds the index to
    // Px, the check box does not. The window handle is taken from the element that has the focus,
    // because a control array as a whole has no hWnd.
    EXPECT_THAT(procedure("TL_Flag_GotFocus"),
                HasSubstr("   PP_Order.Px = 50\r\n"
                          "   PP_Order.ButtonClick = False\r\n"
                          "   PP_Order.hIMCHwnd = TL_Flag(Index).hWnd\r\n"
                          "   PP_Order.hIMC = ImmGetContext(PP_Order.hIMCHwnd)\r\n"
                          "   If Not PP_Order.Operable Then Exit Sub\r\n"));
    // The release must name the same element as GotFocus did, since ImmReleaseContext expects the
    // window for which the context was obtained.
    EXPECT_THAT(procedure("TL_Flag_LostFocus"),
                HasSubstr("   PP_Order.OnFocus = False\r\n"
                          "   Call ImmReleaseContext(TL_Flag(Index).hWnd, PP_Order.hIMC)\r\n"
                          "   PP_Order.hIMC = 0\r\n"));
}

TEST_F(HeadTail, BorderStyleOfAControlNotInTheTableIsAnInternalError) {
    control("TL_List", "ListBox");
    a.controls.G_Obj.back().ObjMultiSel = 3;
    // The lookup ignores case, as "tl_list" finds TL_List. The result is the ObjMultiSel value of
    // the entry; 3 is used because the generator tests above use 1 and 2.
    EXPECT_EQ(ObjBorderStyleFun(gen(), "tl_list"), 3);
    try {
        ObjBorderStyleFun(gen(), "TL_NONE");
        // Reached when the call returns instead of throwing. Without this line the test would pass
        // silently in that case, since the checks stand in the handler.
        FAIL() << "no internal error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 960);
        // The error names the function that raised it, and the text is compared in full, including
        // the particle at its end.
        EXPECT_EQ(e.where(), "ObjBorderStyleFun に");
    }
}

}  // namespace
}  // namespace korvale::generate::form
