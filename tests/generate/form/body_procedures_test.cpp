// The event procedures of body and extended-body item arrays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "form_gen_fixture.h"
#include "generate/form/code_emitters.h"

namespace korvale::generate::form {
namespace {

using testing::Joined;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Seven head controls and cells, body rows of fifteen controls and cells
// (controls from 7, cells from 7), an extended body of three per row
// (controls from 157, cells from 4507), tail controls from 187.
class Body : public testing::FormGen {
protected:
    // The base SetUp runs first and the values below are laid over it. The numbers fit together:
    // controls 7 to 156 are ten body rows of 15, cells 7 to 4506 are 300 rows of 15, and controls
    // 157 to 186 are ten extended rows of 3. Changing one start or width means recomputing the
    // others as well as the numbers in the expected texts.
    void SetUp() override {
        FormGen::SetUp();
        a.form.G_HdC = 7;
        analysis::PartCounts& k = a.counts;
        // Controls and cells of the body both start at 7, so an expected 7 + 15 * n does not tell
        // which start was used. The extended body starts at 157 for controls and 4507 for cells,
        // and its tests do tell them apart.
        k.G_BdTx = 7;
        k.G_BdPx = 7;
        k.G_BdCStr = "15";
        k.G_BdNStr = "15";
        k.G_EdTx = 157;
        k.G_EdPx = 4507;
        k.G_EdCStr = "3";
        k.G_EdNStr = "3";
        k.G_BdTxStr = "7";
        k.G_TxCStr = "190";
        // Both options are off for this suite. Only the class-style GotFocus test turns them on,
        // and its expected text gains a completeness check and a highlight.
        a.settings.G_BrightOn = "0";
        a.settings.G_HeadInFirst = "0";
    }
    // Returns the event part of each procedure heading, in output order. The underscore search
    // starts at position 15 to step over the one in the prefix. In "Private Sub BD_CODE_Change("
    // the name starts at 12, the prefix underscore is at 14, the next one at 19 and the bracket at
    // 26, so six characters from 20 give Change. This relies on a two-letter prefix and on item
    // names without a further underscore.
    std::vector<std::string> events() {
        std::vector<std::string> e;
        for (const std::string& l : output())
            if (l.starts_with("Private Sub ")) e.push_back(l.substr(l.find('_', 15) + 1, l.find('(') - l.find('_', 15) - 1));
        return e;
    }
};

// Columns count from 0, so item 8 is the ninth and its number in row 0 is 7 + 8 = 15. Cells follow
// the scrolled row De, while tab positions follow the visible Index. With Index 2 and TopDe 40, De
// is 42, the cell is 15 + 15 * 42 = 645 and the control is 15 + 15 * 2 = 45.
TEST_F(Body, TextBoxOfTheNinthColumn) {
    item(8, "BD_Qty");
    // The item was declared as BD_Qty, but the generated names use the spelling passed here. The
    // check routine is named after the part behind the prefix, giving QN_Check_Order_QTY.
    GenBody(gen(), "BD_QTY", "TEXTBOX");
    // The whole output is compared, so the order of the seven procedures counts, and so do the
    // trailing spaces after Cn_Direction1 and after ScrlFlag Then. LostFocus passes False to the
    // check where Change and KeyDown pass True, and a nonzero Ck_Error can put the focus back on
    // the box.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub BD_QTY_Change(Index As Integer) 'Generated.",
                  "   If PP_Order.MultiLineF > 0 Then",
                  "      PP_Order.MultiLineF = PP_Order.MultiLineF - 1",
                  "      If PP_Order.MultiLineF = 0 Then Exit Sub",
                  "   End If",
                  "   If PP_Order.MaskMode = False Then",
                  "      If QN_Change(PP_Order, CP_Order(PP_Order.Px), BD_QTY(Index)) Then",
                  "         DoEvents",
                  "         PP_Order.CursorDirection = Cn_Direction1 ",
                  "         PP_Order.CursorDest = 9",
                  "         Call QN_Check_Order_QTY(PP_Order.NewVal, Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_GotFocus(Index As Integer) 'Generated.",
                  "   PP_Order.ExTx = PP_Order.Tx",
                  "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                  "   PP_Order.Tx = BD_QTY(Index).TabIndex",
                  "   PP_Order.De = Index + PP_Order.TopDe",
                  "   PP_Order.Px = 15 + 15 * PP_Order.De",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(15 + 15 * PP_Order.De), BD_QTY(Index))",
                  "   If Wk_Int >= 0 Then Call QN_CursorSub_Order(Wk_Int): Exit Sub",
                  "   PP_Order.De2 = PP_Order.De",
                  "   Call QN_SetSelLen(PP_Order, CP_Order(PP_Order.Px), BD_QTY(Index))",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_KeyDown(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If QN_KeyDown_Order(BD_QTY(Index), KeyCode, Shift, CP_Order(PP_Order.Px).TpStr) Then",
                  "      If RTrim$(CP_Order(PP_Order.Px).TpStr) = RTrim$(CP_Order(PP_Order.Px).IniStr) And "
                  "CP_Order(PP_Order.Px).StatusC <> Cn_Status8 And QN_IsClearedDe_Order(PP_Order.De) Then",
                  "         Call QN_ClearItm_Order(True)",
                  "         Wk_Bool = QN_CursorSkip_Order()",
                  "      Else",
                  "         Call QN_Check_Order_QTY(QN_Val3(CP_Order(PP_Order.Px), (QN_Controls(PP_Order.CtB + "
                  "QN_TxVariant(PP_Order, PP_Order.Px)))), Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.",
                  "   If PP_Order.Tx <> 15 + 15 * Index Then Beep: KeyAscii = 0: Exit Sub",
                  "   Call QN_KeyPress(PP_Order, CP_Order(PP_Order.Px), BD_QTY(Index), KeyAscii)",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_LostFocus(Index As Integer) 'Generated.",
                  "   PP_Order.OnFocus = False",
                  "   If PP_Order.SuppressGotLostFocus = 2 Then PP_Order.SuppressGotLostFocus = 0: Exit Sub",
                  "   PP_Order.SuppressGotLostFocus = 0",
                  "   If PP_Order.SlistSw Then PP_Order.SlistSw = False: Exit Sub",
                  "   If PP_Order.ScrlFlag Then ",
                  "      PP_Order.ScrlFlag = False",
                  "   Else",
                  "      If CP_Order(PP_Order.Px).StatusC = Cn_Status1 And PP_Order.ModalFlag = False Then",
                  "         If Not PP_Order.NeglectLostFocusCheck Then Call QN_Check_Order_QTY(QN_Val3(CP_Order("
                  "PP_Order.Px), (QN_Controls(PP_Order.CtB + QN_TxVariant(PP_Order, PP_Order.Px)))), Cn_Status6, "
                  "False, True): PP_Order.LostFocusCheck = True",
                  "         If Not PP_Order.NeglectLostFocusCheck And Ck_Error <> 0 Then",
                  "            On Error Resume Next",
                  "            BD_QTY(Index).SetFocus",
                  "         End If",
                  "      End If",
                  "   End If",
                  "   Call QN_CursorRivise_Order",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_MouseDown(Index As Integer, Button As Integer, Shift As Integer, X As Single, "
                  "Y As Single) 'Generated.",
                  "   If PP_Order.Operable Then",
                  "      DoEvents",
                  "      BD_QTY(Index).Locked = True",
                  "      PP_Order.MouseDownTx = BD_QTY(Index).TabIndex",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub BD_QTY_MouseUp(Index As Integer, Button As Integer, Shift As Integer, X As Single, "
                  "Y As Single) 'Generated.",
                  "   BD_QTY(Index).Locked = False",
                  "   Call QN_SetSel(PP_Order, CP_Order(PP_Order.Px), BD_QTY(Index))",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(Body, EachClassGetsItsProcedures) {
    struct Case {
        const char* cls;
        std::vector<std::string> events;
    };
    // LABEL gets nothing because no GetEvent routine is registered; the double-click test shows a
    // label with one. A check box has KeyUp in place of KeyDown and no Change, and a list box
    // lacks the Click of the combos.
    const std::vector<Case> cases = {
        {"TEXTBOX", {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus", "MouseDown", "MouseUp"}},
        {"TEXTBOXX", {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus", "MouseDown", "MouseUp"}},
        {"LABEL", {}},
        {"CHECKBOX", {"Click", "GotFocus", "KeyPress", "KeyUp", "LostFocus"}},
        {"COMBOBOX", {"Change", "Click", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
        {"COMBOBOX2", {"Change", "Click", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
        {"LISTBOX", {"Change", "GotFocus", "KeyDown", "KeyPress", "LostFocus"}},
    };
    item(0, "BD_Code");
    for (const Case& c : cases) {
        // Without the restart, events() would also return the procedures of the classes before.
        // The item is declared once ahead of the loop and serves every pass.
        restart();
        GenBody(gen(), "BD_CODE", c.cls);
        EXPECT_THAT(events(), ElementsAreArray(c.events)) << c.cls;
        EXPECT_THAT(problems(), IsEmpty()) << c.cls;
    }
}

// Column 1 of the extended body has cell 4507 + 1 = 4508 and a step of 3 per row, so row 4 is 4508
// + 12 = 4520. The Click code leaves early when the stored text already equals the box, so an
// unchanged value neither runs the check nor marks the data as changed.
TEST_F(Body, CheckBoxOfTheExtendedBody) {
    item(1, "ED_Flag");
    GenBody(gen(), "ED_FLAG", "CHECKBOX");
    EXPECT_EQ(procedure("ED_FLAG_Click"),
              Joined({
                  "Private Sub ED_FLAG_Click(Index As Integer) 'Generated.",
                  "   If PP_Order.MaskMode = False Then",
                  "      PP_Order.ButtonClick = True",
                  "      If Not PP_Order.Operable Then Exit Sub",
                  "      If Trim$(CP_Order(4508 + 3 * PP_Order.De).TpStr) = CStr(ED_FLAG(Index)) Then Exit Sub",
                  "      PP_Order.InitValStatus = Cn_ModeDataChanged",
                  "      CP_Order(4508 + 3 * PP_Order.De).TpStr = CStr(ED_FLAG(Index))",
                  "      PP_Order.CursorDirection = Cn_Direction1 ",
                  "      PP_Order.CursorDest = 9",
                  "      Call QN_Check_Order_FLAG(QN_Val4(CP_Order(4508 + 3 * PP_Order.De)), Cn_Status6, True, True)",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // ButtonClick links three procedures: GotFocus clears it, Click sets it, and KeyUp moves the
    // cursor only while it is still clear. The row comes from TopEDe, not from the TopDe of the
    // normal body. Generated lines end in carriage return and line feed, which a fragment spanning
    // several lines has to spell out.
    EXPECT_THAT(procedure("ED_FLAG_GotFocus"), HasSubstr("   PP_Order.De = Index + PP_Order.TopEDe\r\n"
                                                         "   PP_Order.Px = 4508 + 3 * PP_Order.De\r\n"
                                                         "   PP_Order.ButtonClick = False\r\n"));
    EXPECT_EQ(procedure("ED_FLAG_KeyPress"), Joined({
                                                 "Private Sub ED_FLAG_KeyPress(Index As Integer, KeyAscii As "
                                                 "Integer) 'Generated.",
                                                 "   KeyAscii = 0",
                                                 "End Sub",
                                                 "",
                                             }));
    // When QN_CursorNext_Order gives False, the code calls QN_CursorPrev_Order with 190, the
    // G_TxCStr value from SetUp. KeyCode is set to 0 in either case, but only after the test that
    // still needs it.
    EXPECT_EQ(procedure("ED_FLAG_KeyUp"),
              Joined({
                  "Private Sub ED_FLAG_KeyUp(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If PP_Order.ButtonClick = False Then",
                  "      If KeyCode = vbKeySelect Then",
                  "         If QN_CursorNext_Order(PP_Order.Tx) = False Then Wk_Bool = QN_CursorPrev_Order(190)",
                  "      End If",
                  "   End If",
                  "   KeyCode = 0",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The key handler tests the row with QN_IsClearedEDe_Order, where body items use
// QN_IsClearedDe_Order. The 159 is the control start 157 plus column 2. The cell would be 4509, so
// this also shows that the tab position test counts controls and not cells.
TEST_F(Body, ExtendedBodyKeysTestTheExtendedRow) {
    item(2, "ED_Note");
    GenBody(gen(), "ED_NOTE", "TEXTBOX");
    EXPECT_THAT(procedure("ED_NOTE_KeyDown"), HasSubstr("And QN_IsClearedEDe_Order(PP_Order.De) Then"));
    EXPECT_THAT(procedure("ED_NOTE_KeyPress"), HasSubstr("   If PP_Order.Tx <> 159 + 3 * Index Then"));
}

// Column 3 has the number 7 + 3 = 10. With G_SpecVarnok on, the handlers compared in full here
// test FR_Order.Enabled first. The key handlers also set the key to 0, so a disabled form swallows
// it.
TEST_F(Body, CombosOfAVarnokForm) {
    a.settings.G_SpecVarnok = true;
    a.settings.G_ItemColor = "1";
    item(3, "BD_Kind");
    GenBody(gen(), "BD_KIND", "COMBOBOX");
    // For COMBOBOX the click stores the chosen text and its status and recolours the box. It does
    // not call QN_Check_Order_KIND, which the COMBOBOX2 click further down does.
    EXPECT_EQ(procedure("BD_KIND_Click"), Joined({
                                              "Private Sub BD_KIND_Click(Index As Integer) 'Generated.",
                                              "   If Not FR_Order.Enabled Then Exit Sub",
                                              "   If PP_Order.MaskMode = False Then",
                                              "      CP_Order(PP_Order.Px).TpStr = BD_KIND(Index)",
                                              "      CP_Order(PP_Order.Px).StatusC = Cn_Status1",
                                              "      BD_KIND(Index).ForeColor = QN_Color(Cn_Status1)",
                                              "      BD_KIND(Index).BackColor = QN_BackColor(CL_Order(PP_Order.Px) "
                                              "Mod 10)",
                                              "   End If",
                                              "End Sub",
                                              "",
                                          }));
    // Visual Basic binds And tighter than Or, so F4 leaves early only when Shift is 0, but Escape
    // leaves with any Shift value. The up and down arrows leave only when SendMessage returns
    // nonzero for the combo box. For the keys that go on, CIn is set before QN_Change is called.
    EXPECT_EQ(procedure("BD_KIND_KeyDown"),
              Joined({
                  "Private Sub BD_KIND_KeyDown(Index As Integer, KeyCode As Integer, Shift As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then KeyCode = 0: Exit Sub",
                  "Dim Wk_Ret As Boolean",
                  "   If KeyCode = vbKeyF4 And Shift = 0 Or KeyCode = vbKeyEscape Then",
                  "      Exit Sub",
                  "   ElseIf (KeyCode = vbKeyUp Or KeyCode = vbKeyDown) And SendMessage(BD_KIND(Index).hwnd, &H157, "
                  "0, 0) <> 0 Then",
                  "      Exit Sub",
                  "   End If",
                  "   If QN_KeyDown_Order(BD_KIND(Index), KeyCode, Shift, CP_Order(PP_Order.Px).TpStr) Then",
                  "      CP_Order(PP_Order.Px).CIn = Cn_ChrInput",
                  "      Wk_Ret = QN_Change(PP_Order, CP_Order(PP_Order.Px), BD_KIND(Index))",
                  "      If RTrim$(CP_Order(PP_Order.Px).TpStr) = RTrim$(CP_Order(PP_Order.Px).IniStr) And "
                  "CP_Order(PP_Order.Px).StatusC <> Cn_Status8 And QN_IsClearedDe_Order(PP_Order.De) Then",
                  "         Call QN_ClearItm_Order(True)",
                  "         Wk_Bool = QN_CursorSkip_Order()",
                  "      Else",
                  "         Call QN_Check_Order_KIND(QN_Val3(CP_Order(PP_Order.Px), (QN_Controls(PP_Order.CtB + "
                  "QN_TxVariant(PP_Order, PP_Order.Px)))), Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // Return leaves before the tab position test, and so does Escape unless QN_KeyInOkChar accepts
    // it, so neither causes a Beep there. The column appears in two numberings: 10 + 15 *
    // PP_Order.De for the cell and 10 + 15 * Index for the control.
    EXPECT_EQ(procedure("BD_KIND_KeyPress"),
              Joined({
                  "Private Sub BD_KIND_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then KeyAscii = 0: Exit Sub",
                  "   If KeyAscii = vbKeyReturn Or (KeyAscii = vbKeyEscape And Not QN_KeyInOkChar(PP_Order, "
                  "Chr$(vbKeyEscape), CP_Order(10 + 15 * PP_Order.De).KeyInOkClass)) Then Exit Sub",
                  "   If PP_Order.Tx <> 10 + 15 * Index Then Beep: KeyAscii = 0: Exit Sub",
                  "   Call QN_KeyPress(PP_Order, CP_Order(PP_Order.Px), BD_KIND(Index), KeyAscii)",
                  "End Sub",
                  "",
              }));
    // Change looks up its cell from the TabIndex of the box that raised the event, through QN_Px,
    // and not from PP_Order.Px as the other handlers do.
    EXPECT_THAT(procedure("BD_KIND_Change"),
                HasSubstr("      If QN_ChangePre(PP_Order, CP_Order(QN_Px(PP_Order, BD_KIND(Index).TabIndex)), "
                          "BD_KIND(Index)) Then Exit Sub\r\n"));
    EXPECT_THAT(procedure("BD_KIND_LostFocus"), HasSubstr("   End If\r\n   BD_KIND(Index).SelLength = 0\r\n"));

    // The Varnok setting outlives the restart, as the FR_Order.Enabled test in the new Click text
    // shows. Only the class differs from the first half.
    restart();
    GenBody(gen(), "BD_KIND", "COMBOBOX2");
    EXPECT_EQ(procedure("BD_KIND_Click"),
              Joined({
                  "Private Sub BD_KIND_Click(Index As Integer) 'Generated.",
                  "   If Not FR_Order.Enabled Then Exit Sub",
                  "   If PP_Order.MaskMode = False Then",
                  "      CP_Order(PP_Order.Px).CIn = Cn_ChrInput",
                  "      If QN_Change(PP_Order, CP_Order(PP_Order.Px), BD_KIND(Index)) Then",
                  "         PP_Order.CursorDirection = Cn_Direction1 ",
                  "         PP_Order.CursorDest = 9",
                  "         Call QN_Check_Order_KIND(PP_Order.NewVal, Cn_Status6, True, True)",
                  "      End If",
                  "   End If",
                  "End Sub",
                  "",
              }));
    // COMBOBOX2 records the arrow key in ComboUpDown before it leaves, while the COMBOBOX text
    // above leaves at once.
    EXPECT_THAT(procedure("BD_KIND_KeyDown"),
                HasSubstr("<> 0 Then\r\n      PP_Order.ComboUpDown = True\r\n      Exit Sub\r\n"));
    // Both checks search the full output, because strings that belong to Change and KeyDown of the
    // plain COMBOBOX must not turn up in any procedure of COMBOBOX2.
    EXPECT_THAT(output_text(), Not(HasSubstr("QN_ChangePre")));
    EXPECT_THAT(output_text(), Not(HasSubstr("Wk_Ret")));
}

// The routine runs with De and De2 set to the double-clicked row, so both are saved first. With De
// at 5, Index 2 and TopDe 40, the routine sees row 42 and De then returns to 5. The early exit for
// a screen that is not operable needs its own restore, because Exit Sub skips the one at the end.
TEST_F(Body, DblClickPutsTheRowBackAlsoOnABusyScreen) {
    item(0, "BD_Code");
    routine("Code", "GetEvent", "Code_GetEvent");
    GenBody(gen(), "BD_CODE", "LABEL");
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub BD_CODE_DblClick(Index As Integer) 'Generated.",
                  "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                  "   Wk_SaveDe = PP_Order.De: Wk_SaveDe2 = PP_Order.De2",
                  "   PP_Order.De = Index + PP_Order.TopDe: PP_Order.De2 = PP_Order.De",
                  "   If Not PP_Order.Operable Then PP_Order.De = Wk_SaveDe: PP_Order.De2 = Wk_SaveDe2: Exit Sub",
                  "   Wk_Var = Code_GetEvent()",
                  "   PP_Order.De = Wk_SaveDe: PP_Order.De2 = Wk_SaveDe2",
                  "End Sub",
                  "",
              }));
    restart();
    a.settings.G_SpecVarnok = true;
    // The routine registered for Code above serves ED_Code as well, so it is matched by the name
    // behind the prefix.
    item(0, "ED_Code");
    GenBody(gen(), "ED_CODE", "TEXTBOX");
    // The row now comes from TopEDe, and the Varnok text box adds a TabStop condition to the early
    // exit, which still restores both row values.
    EXPECT_THAT(procedure("ED_CODE_DblClick"),
                HasSubstr("   PP_Order.De = Index + PP_Order.TopEDe: PP_Order.De2 = PP_Order.De\r\n"
                          "   If Not PP_Order.Operable Or Not ED_CODE(Index).TabStop Then PP_Order.De = Wk_SaveDe: "
                          "PP_Order.De2 = Wk_SaveDe2: Exit Sub\r\n"));
}

// With G_Lib set to kef, calls such as QN_CursorSub take PP_Order as an argument, where other
// tests expect a name ending in _Order. QN_CursorSkip_Order and QN_ExecuteX_Order keep the suffix
// even here.
TEST_F(Body, GotFocusWithTheDevelopersRoutinesInTheClassStyle) {
    shell.G_Lib = "kef";
    // This option goes with the block for ExTx below 7, which means focus coming from one of the
    // head controls 0 to 6 or from -1. When the completeness check reports something, the cursor
    // moves to the incomplete cell. It goes back one step instead if InCompletePx is negative or
    // that cell is an option button or check box.
    a.settings.G_HeadInFirst = "1";
    a.settings.G_BrightOn = "1";
    control("CM_Slist", "CommandButton");
    item(0, "BD_Code", "     1");
    // Registration order does not set the call order. The expected text calls Skip first, then
    // EachItem, Prompt and Slist, so a skip that succeeds leaves before the others run.
    routine("Code", "Skip", "Code_Skip");
    routine("Code", "Slist", "Code_Slist");
    routine("Code", "Prompt", "Code_Prompt");
    routine("Order", "EachItem", "Order_EachItem");
    GenBody(gen(), "BD_CODE", "TEXTBOX");
    // A picked value arrives in one of two ways: SlistCall makes GotFocus run Code_Slist itself,
    // otherwise the value waiting in SlistCom is taken. It is accepted only when it is not Null
    // and SlistPx matches the current cell. SlistPx then becomes -1 and SlistCom Null, so the next
    // focus does not take the same value again. TpStr and CIn are set before QN_Check_Order_CODE,
    // whose argument is computed from that cell.
    EXPECT_EQ(procedure("BD_CODE_GotFocus"),
              Joined({
                  "Private Sub BD_CODE_GotFocus(Index As Integer) 'Generated.",
                  "Dim Wk_Slisted",
                  "   PP_Order.ExTx = PP_Order.Tx",
                  "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                  "   PP_Order.Tx = BD_CODE(Index).TabIndex",
                  "   PP_Order.De = Index + PP_Order.TopDe",
                  "   PP_Order.Px = 7 + 15 * PP_Order.De",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(7 + 15 * PP_Order.De), BD_CODE(Index))",
                  "   If Wk_Int >= 0 Then Call QN_CursorSub(PP_Order, Wk_Int): Exit Sub",
                  "   If PP_Order.ExTx < 7 Then",
                  "      If QN_CompleteCheck(PP_Order, True) > 0 Then",
                  "         If PP_Order.InCompletePx >= 0 Then",
                  "            If CP_Order(PP_Order.InCompletePx).TypeA <> Cn_OptionButtonH And "
                  "CP_Order(PP_Order.InCompletePx).TypeA <> Cn_OptionButtonC And "
                  "CP_Order(PP_Order.InCompletePx).TypeA <> Cn_CheckBox Then Call QN_CursorMove(PP_Order, "
                  "PP_Order.InCompletePx): Exit Sub",
                  "         End If",
                  "         PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "         Wk_Bool = QN_CursorPrev(PP_Order, PP_Order.Tx): Exit Sub",
                  "      End If",
                  "   End If",
                  "   PP_Order.De2 = PP_Order.De",
                  "   If Code_Skip() Then",
                  "      PP_Order.CursorDest = 0",
                  "      If QN_CursorSkip_Order() Then PP_Order.CursorDirection = "
                  "QN_ChangeDirection(PP_Order.CursorDirection): Exit Sub",
                  "      Wk_Int = QN_ExecuteX_Order()",
                  "      If Wk_Int <> Cn_CuCurrent And Wk_Int <> Cn_CuInCompletePx Then",
                  "         Call QN_CursorSub(PP_Order, Wk_Int)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "         Wk_Bool = QN_CursorPrev(PP_Order, PP_Order.Tx)",
                  "      End If",
                  "   End If",
                  "   Call QN_SetSelLen(PP_Order, CP_Order(PP_Order.Px), BD_CODE(Index))",
                  "   BD_CODE(Index).BackColor = Cn_ClBrightON",
                  "   Wk_Var = Order_EachItem()",
                  "   Wk_Var = Code_Prompt()",
                  "   If Not IsNull(Wk_Var) Then",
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
                  "      CP_Order(PP_Order.Px).TpStr = Wk_Slisted",
                  "      CP_Order(PP_Order.Px).CIn = Cn_ChrInput",
                  "      BD_CODE(Index) = Wk_Slisted",
                  "      Call QN_Check_Order_CODE(QN_Val2(CP_Order(PP_Order.Px)), Cn_Status6, True, True)",
                  "   End If",
                  "   CM_Slist.Enabled = True",
                  "End Sub",
                  "",
              }));
    // kef: the row test calls the framework with the screen record.
    EXPECT_THAT(procedure("BD_CODE_KeyDown"), HasSubstr("And QN_IsClearedDe(PP_Order, PP_Order.De) Then"));
    // In this style the controls are reached through PP_Order.TheControls with an offset of 1,
    // instead of QN_Controls with PP_Order.CtB.
    EXPECT_THAT(procedure("BD_CODE_KeyDown"), HasSubstr("(PP_Order.TheControls(1 + QN_TxVariant("));
    // LostFocus undoes the highlight only if the background is still Cn_ClBrightON, the colour
    // GotFocus assigned, so this line leaves a colour set in between alone.
    EXPECT_THAT(procedure("BD_CODE_LostFocus"),
                HasSubstr("   If BD_CODE(Index).BackColor = Cn_ClBrightON Then Call QN_ColorSub2(PP_Order, "
                          "CP_Order(PP_Order.Px), 0, PP_Order.Tx)\r\n"));
    EXPECT_THAT(problems(), IsEmpty());
}

// The argument is the position of BD_Name, not of BD_Code: 7 + 1 = 8 in row 0, and 8 + 15 * 2 = 38
// for Index 2. It is built from the Index of the event and not from PP_Order.De.
TEST_F(Body, UnPromptRoutineGetsTheRowOfTheEvent) {
    control("BD_Code", "TextBox", 9);
    control("BD_Name", "TextBox", 9);
    item(0, "BD_Code");
    item(1, "BD_Name");
    analysis::RtnInsertSorted(a.catalogue, analysis::RtnEntryMake("F", "Code", "UNPROMPT", "CX_Name,", "/p/A.BAS"),
                              "Code_UnPrompt");
    GenBody(gen(), "BD_CODE", "TEXTBOX");
    // A Null result leaves the prompt status alone, and any other value clears it. Both lines come
    // before the cursor call.
    EXPECT_THAT(procedure("BD_CODE_LostFocus"),
                HasSubstr("   Wk_Var = Code_UnPrompt(8 + 15 * Index)\r\n"
                          "   If Not IsNull(Wk_Var) Then Call QN_StatusClear(PP_Order, Cn_ClPromptStatus)\r\n"
                          "   Call QN_CursorRivise_Order\r\n"));
}

// The pqm MouseUp unlocks the box but leaves out QN_SetSel, so the generated code does not touch
// the selection made by the click.
TEST_F(Body, PqmNameItemKeepsTheCaretAndVarnokMouseDown) {
    shell.G_Spec = "pqm";
    a.settings.G_SpecVarnok = true;
    item(0, "BD_Name");
    summary_row("BD", "Name", "名称", 20, "L", "N");
    GenBody(gen(), "BD_NAME", "TEXTBOX");
    EXPECT_EQ(procedure("BD_NAME_MouseUp"),
              Joined({
                  "Private Sub BD_NAME_MouseUp(Index As Integer, Button As Integer, Shift As Integer, X As Single, "
                  "Y As Single) 'Generated.",
                  "   BD_NAME(Index).Locked = False",
                  "End Sub",
                  "",
              }));
    // The brackets around the And are needed because Visual Basic compares before it applies And.
    // A right click on a box that is not current shows the menu while the box is disabled; any
    // other click locks the box until MouseUp. ClickPosition and MouseDownTx are set on either
    // path.
    EXPECT_THAT(procedure("BD_NAME_MouseDown"),
                HasSubstr("   If PP_Order.Operable Then\r\n"
                          "      If (Button and vbRightButton) = vbRightButton And PP_Order.Tx <> "
                          "BD_NAME(Index).TabIndex Then\r\n"
                          "         BD_NAME(Index).Enabled = False\r\n"
                          "         DoEvents\r\n"
                          "         PopupMenu SM_ShortCut\r\n"
                          "         BD_NAME(Index).Enabled = True\r\n"
                          "      Else\r\n"
                          "         DoEvents\r\n"
                          "         BD_NAME(Index).Locked = True\r\n"
                          "      End If\r\n"
                          "      PP_Order.ClickPosition = BD_NAME(Index).SelStart\r\n"
                          "      PP_Order.MouseDownTx = BD_NAME(Index).TabIndex\r\n"));
    restart();
    // Only G_Spec changes for the second half, so the QN_SetSel call and the ClickPosition reset
    // expected below depend on it alone.
    shell.G_Spec = "";
    GenBody(gen(), "BD_NAME", "TEXTBOX");
    EXPECT_THAT(procedure("BD_NAME_MouseUp"),
                HasSubstr("   Call QN_SetSel(PP_Order, CP_Order(PP_Order.Px), BD_NAME(Index))\r\n"
                          "   PP_Order.ClickPosition = -1\r\n"));
}

// A body item that feeds a furigana item: the furigana lines name the element
// of the row raising the event.
TEST_F(Body, FuriganaSourceOfTheBody) {
    item(0, "BD_Kanji");
    routine("Kana", "Furigana", "Kana_Furigana", "JI_FURIGANA,");
    // The pair names the source first and the item it feeds second. BD_Kana is not declared as an
    // item in this test, and problems() must still be empty.
    a.derivations.G_Derv2 = {"BD_Kanji,BD_Kana"};
    GenBody(gen(), "BD_KANJI", "TEXTBOX");
    // The helper returns one group of lines for each of four procedures. What the comparisons
    // below add is where each group has to sit.
    const testing::FuriganaLines f = testing::FuriganaCode("BD_KANJI(Index)", "QN_Furigana_Order_BD_Kana");
    // In Change the group stands first, ahead of the MultiLineF block, whose Exit Sub would
    // otherwise skip it.
    EXPECT_EQ(procedure("BD_KANJI_Change"),
              Joined(std::vector<std::string>{"Private Sub BD_KANJI_Change(Index As Integer) 'Generated."} + f.change +
                     std::vector<std::string>{
                         "   If PP_Order.MultiLineF > 0 Then",
                         "      PP_Order.MultiLineF = PP_Order.MultiLineF - 1",
                         "      If PP_Order.MultiLineF = 0 Then Exit Sub",
                         "   End If",
                         "   If PP_Order.MaskMode = False Then",
                         "      If QN_Change(PP_Order, CP_Order(PP_Order.Px), BD_KANJI(Index)) Then",
                         "         DoEvents",
                         "         PP_Order.CursorDirection = Cn_Direction1 ",
                         "         PP_Order.CursorDest = 9",
                         "         Call QN_Check_Order_KANJI(PP_Order.NewVal, Cn_Status6, True, True)",
                         "      End If",
                         "   End If",
                         "End Sub",
                         "",
                     }));
    // Here the group follows the row and cell assignments and precedes the Operable test, so it is
    // reached even when the screen is not operable.
    EXPECT_EQ(procedure("BD_KANJI_GotFocus"),
              Joined(std::vector<std::string>{
                         "Private Sub BD_KANJI_GotFocus(Index As Integer) 'Generated.",
                         "   PP_Order.ExTx = PP_Order.Tx",
                         "   If PP_Order.ExTx = -1 Then TX_CursorRest.TabStop = False",
                         "   PP_Order.Tx = BD_KANJI(Index).TabIndex",
                         "   PP_Order.De = Index + PP_Order.TopDe",
                         "   PP_Order.Px = 7 + 15 * PP_Order.De",
                     } +
                     f.got_focus +
                     std::vector<std::string>{
                         "   If Not PP_Order.Operable Then Exit Sub",
                         "   Wk_Int = QN_GotFocus(PP_Order, CP_Order(7 + 15 * PP_Order.De), BD_KANJI(Index))",
                         "   If Wk_Int >= 0 Then Call QN_CursorSub_Order(Wk_Int): Exit Sub",
                         "   PP_Order.De2 = PP_Order.De",
                         "   Call QN_SetSelLen(PP_Order, CP_Order(PP_Order.Px), BD_KANJI(Index))",
                         "End Sub",
                         "",
                     }));
    // The group comes after the tab position test, so a key refused with a Beep does not reach it,
    // and before QN_KeyPress is given the key.
    EXPECT_EQ(procedure("BD_KANJI_KeyPress"),
              Joined(std::vector<std::string>{
                         "Private Sub BD_KANJI_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.",
                         "   If PP_Order.Tx <> 7 + 15 * Index Then Beep: KeyAscii = 0: Exit Sub",
                     } +
                     f.key_press +
                     std::vector<std::string>{
                         "   Call QN_KeyPress(PP_Order, CP_Order(PP_Order.Px), BD_KANJI(Index), KeyAscii)",
                         "End Sub",
                         "",
                     }));
    // LostFocus exits early when SuppressGotLostFocus is 2, so the group has to come before that
    // test to run in that case too. Only the start of the procedure is compared.
    EXPECT_THAT(procedure("BD_KANJI_LostFocus"),
                HasSubstr("'Generated.\r\n   PP_Order.OnFocus = False\r\n" +
                          Joined(f.lost_focus) + "   If PP_Order.SuppressGotLostFocus = 2 Then"));
    EXPECT_THAT(problems(), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::form
