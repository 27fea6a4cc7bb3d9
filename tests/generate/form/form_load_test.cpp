// The form-level procedures as GenForm writes them, and the load procedure's
// variants: user document, class style, editions, the customer variant, the
// parts a form has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_procedures_fixture.h"
#include "vb/errors.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Joined;

using FormLoad = testing::FormProcs;

// A form of head (a text box, an option group of two buttons, a virtual
// item), body (two text boxes and a virtual item, 20 data rows, 5 shown) and
// tail (a label), with a command button and the standard controls.
TEST_F(FormLoad, GenFormWritesTheFormLevelProceduresOfAForm) {
    // The fourth argument is a column mask: the place of the 1, not its value, tells which routine
    // the item has. The 1 of HD_Code stands in the column of BeginPrg, so Code_BeginPrg is called
    // in Form_Load. The 1 of HD_Kind stands one column further left, in the column of Close, so
    // Kind_Close is called in Form_Unload. Losing a blank here silently changes which call is
    // expected.
    item("HD_Code", "TextBox", -1, "            1");
    // Both buttons carry the Close mark, yet the unload procedure calls Kind_Close() once: calls
    // are made per item name, not per control. As controls the two count separately, taking tab
    // positions 1 and 2, and neither is blanked at load the way the text boxes are.
    item("HD_Kind", "OptionButton", 0, "           1");
    item("HD_Kind", "OptionButton", 1, "           1");
    // An item with an empty class has a cell but no control. The head therefore has three controls
    // (.HeadN = 3) but four cells, and the body cells begin at .BodyPx = 4.
    item("HV_Memo", "");
    // The body repeats by row. Its three cells per row are numbered 4 + 3 * row + column and its
    // two controls per row 3 + 2 * row + column, because BV_Sum again has only a cell. The last
    // cell is 6 + 3 * 19 = 63, just below the tail.
    item("BD_Item");
    item("BD_Qty");
    item("BV_Sum", "");
    // The tail starts after all the body rows in CP_Order, at 4 + 3 * 20 = 64, but after a single
    // body row in CQ_Order, at 4 + 3 = 7. That is why the tail branch of the generated item loop
    // uses two different offsets in one call.
    item("TL_Total", "Label");
    control("CM_Exit", "CommandButton");
    control("VS_Scrl", "VScrollBar");
    standard_controls_present();
    // The arguments are the data rows and shown rows of the body, then those of the extended body.
    // The generated limits are last indexes, so 20 and 5 become .MaxDe = 19 and .MaxDsp = 4, and a
    // part without rows gets -1. Only shown rows have controls: 3 head + 2 * 5 body + 1 tail = 14,
    // the amount added to QN_CtB, with 13 as the last index.
    shape(20, 5, 0, 0);
    analysis::FormSettings& s = a.settings;
    // The title ends up as a quoted literal in the QN_Title$ line near the top of the load
    // procedure. When no title is set that line is left out, as the start of the user document's
    // output shows.
    s.G_TitleStr = "受注入力";
    s.G_BrightOn = "1";
    // This switches .No2Scroll to True. The customer variant's test leaves it unset and expects
    // False.
    s.G_No2Scroll = "1";
    s.G_TabKey = "1";
    s.G_BdEdHigher = "1";
    s.G_TermCheck = "1";
    a.catalogue.G_HasFurigana = true;
    a.keys.G_FuncKey[5] = "NextItem";
    max_block("2");
    // The form's own routine is registered under the name of the form and is called before those
    // of the items: Order_BeginPrg() first, then Code_BeginPrg(), whatever the order of
    // registration.
    routine("Order", "BeginPrg", "Order_BeginPrg");
    routine("Code", "BeginPrg", "Code_BeginPrg");
    routine("Kind", "Close", "Kind_Close");

    // GenForm writes all five procedures, in the order Activate, Load, QueryUnload, Resize,
    // Unload, each followed by a blank line. The tests further down mostly call GenFormLoad, which
    // writes the load procedure alone.
    GenForm(gen());
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub Form_Activate() 'Generated.",
                  "Dim Wk_ww As Integer, Wk_De As Integer, Wk_xx As Integer",
                  "   If PP_Order.Activated = 0 Then",
                  "      PP_Order.Activated = 1",
                  "      Wk_De = 1",
                  "      Do While Wk_De <= PP_Order.MaxDspC",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 2",
                  "            Wk_xx = 3 + 2 * Wk_De + Wk_ww",
                  "            QN_Controls(PP_Order.CtB + Wk_xx).Visible = QN_Controls(PP_Order.CtB + 3 + Wk_ww).Visible",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         Wk_De = Wk_De + 1",
                  "      Loop",
                  "   End If",
                  "End Sub",
                  "",
                  "Private Sub Form_Load() 'Generated.",
                  "Dim Wk_De As Integer, Wk_ww As Integer, Wk_Tx As Integer",
                  "Dim Wk_TxBase As Integer",
                  "Dim Wk_HeadN As Integer, Wk_BodyN As Integer, Wk_EBodyN As Integer, Wk_TailN As Integer",
                  "Dim Wk_Top As Single, Wk_Height As Single",
                  "Dim Wk_PxBase As Integer, Wk_Px As Integer",
                  "Dim PY_BBtm As Single, PY_BTSpace As Single",
                  "Dim PY_TTop As Single",
                  "   QN_Title$ = \"受注入力\"",
                  "'初画面表示の性能チューニング用 ----------",
                  "'Dim StartTime",
                  "'   QN_MsgBox \"Start Point\", vbInformation, QN_Title$",
                  "'   StartTime = Timer",
                  "'-----------------------------------------",
                  "   With PP_Order",
                  "   .MaxDe = 19",
                  "   .MaxDsp = 4",
                  "   .HeadN = 3",
                  "   .BodyN = 2",
                  "   .BodyV = 3",
                  "   .MaxEDe = -1",
                  "   .MaxEDsp = -1",
                  "   .EBodyN = 0",
                  "   .EBodyV = 0",
                  "   .TailN = 1",
                  "   .BodyPx = 4",
                  "   .EBodyPx = 64",
                  "   .TailPx = 64",
                  "   .PrpC = 65",
                  "   .Operable = False",
                  "   .BrightOnOff = Cn_ClBrightON",
                  "   .UniScrl = False",
                  "   .SetCursorRR = False",
                  "   .VisibleForItem = False",
                  "   .AllowNullDes = False",
                  "   .No2Scroll = True",
                  "   .SpecSubID = \"std\"",
                  "   .UndoDeOp = 0",
                  "   .ActiveBlockNo = -1",
                  "   .MaxBlockNo = 2",
                  "   If .MainForm = \"\" Then",
                  "      .ScX = QN_ScX",
                  "      QN_ScX = QN_ScX + 1",
                  "      ReDim Preserve QN_Timer(.ScX)",
                  "      ReDim Preserve QN_CursorRest(.ScX)",
                  "      ReDim Preserve QN_ModeBar(.ScX)",
                  "      ReDim Preserve QN_StatusBar(.ScX)",
                  "      ReDim Preserve QN_StatusCodeBar(.ScX)",
                  "      ReDim Preserve QN_ScrlBar(.ScX)",
                  "      .CtB = QN_CtB",
                  "      QN_CtB = QN_CtB + 14",
                  "      ReDim Preserve QN_Controls(.CtB + 13)",
                  "      .MainFormFile = \"FR_ORDER.FRM\"",
                  "      .MainFormObj = \"FR_ORDER\"",
                  "      .SelValid = False",
                  "      .ArrowLimit = False",
                  "      .NullZero = False",
                  "      .ErrorByBackColor = False",
                  "      QN_PQMWin = False",
                  "      .AL = True",
                  "   End If",
                  "   If QN_FormInit$(PP_Order, QN_Title$, Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, "
                  "Cn_ClChecked) <> \"V5.50\" Then",
                  "#If ActiveXcompile = 0 Then",
                  "      QN_MsgBox \"再生成が必要です。\", vbCritical, \"KORVALE\": End",
                  "#Else",
                  "      QN_MsgBox \"再生成が必要です。\", vbCritical, \"KORVALE\"",
                  "#End If",
                  "   End If",
                  "   If .MainForm = \"\" Then",
                  "      .MainForm = \"ORDER\"",
                  "      Call QN_PSIR_Order",
                  "      Wk_ww = 0",
                  "      Wk_De = 1",
                  "      Wk_HeadN = 0: Wk_BodyN = 0: Wk_EBodyN = 0: Wk_TailN = 0",
                  "      Do While Wk_ww < QN_PSIC",
                  "         QN_SmrBuf$ = Trim$(QN_PSI$(Wk_ww)) & Space$(1)",
                  "         Wk_ww = Wk_ww + 1",
                  "         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))",
                  "            Case \"HD_\", \"HV_\"",
                  "               Call QN_SetCp(CP_Order(Wk_HeadN), Wk_HeadN, QN_SmrBuf$, CQ_Order(Wk_HeadN))",
                  "               Wk_HeadN = Wk_HeadN + 1",
                  "            Case \"BD_\", \"BV_\"",
                  "               Call QN_SetCp(CP_Order(Wk_BodyN + 4), Wk_BodyN + 4, QN_SmrBuf$, CQ_Order(Wk_BodyN + 4))",
                  "               Wk_BodyN = Wk_BodyN + 1",
                  "            Case \"TL_\", \"TV_\"",
                  "               Do While Wk_De <= 19",
                  "                  Wk_PxBase = 4",
                  "                  Do While Wk_PxBase < 7",
                  "                     Wk_Px = Wk_PxBase + 3 * Wk_De",
                  "                     Call QN_CopyCp_Order(Wk_Px, Wk_PxBase)",
                  "                     Wk_PxBase = Wk_PxBase + 1",
                  "                  Loop",
                  "                  Wk_De = Wk_De + 1",
                  "               Loop",
                  "               Call QN_SetCp(CP_Order(Wk_TailN + 64), Wk_TailN + 64, QN_SmrBuf$, CQ_Order(Wk_TailN + 7))",
                  "               Wk_TailN = Wk_TailN + 1",
                  "         End Select",
                  "      Loop",
                  "   End If",
                  "   HD_Code = \"\"",
                  "   BD_Item(0) = \"\"",
                  "   BD_Qty(0) = \"\"",
                  "   TL_Total = \"\"",
                  "   For Wk_De = 1 To 4",
                  "      Load BD_Qty(Wk_De)",
                  "      Load BD_Item(Wk_De)",
                  "   Next Wk_De",
                  "   HD_Code.TabIndex = 0",
                  "   Set QN_Controls(.CtB + 0) = HD_Code",
                  "   HD_Kind(0).TabIndex = 1",
                  "   Set QN_Controls(.CtB + 1) = HD_Kind(0)",
                  "   HD_Kind(1).TabIndex = 2",
                  "   Set QN_Controls(.CtB + 2) = HD_Kind(1)",
                  "   For Wk_De = 0 To 4",
                  "      Wk_TxBase = 2 * Wk_De",
                  "      BD_Item(Wk_De).TabIndex = 3 + Wk_TxBase",
                  "      Set QN_Controls(.CtB + 3 + Wk_TxBase) = BD_Item(Wk_De)",
                  "      BD_Qty(Wk_De).TabIndex = 4 + Wk_TxBase",
                  "      Set QN_Controls(.CtB + 4 + Wk_TxBase) = BD_Qty(Wk_De)",
                  "   Next Wk_De",
                  "   TL_Total.TabIndex = 13",
                  "   Set QN_Controls(.CtB + 13) = TL_Total",
                  "   TX_CursorRest.TabIndex = 14",
                  "   Set QN_Timer(.ScX) = TM_StartUp",
                  "   Set QN_CursorRest(.ScX) = TX_CursorRest",
                  "   Set QN_ModeBar(.ScX) = TX_Mode",
                  "   Set QN_StatusBar(.ScX) = TX_Message",
                  "   Set QN_StatusCodeBar(.ScX) = TX_Message",
                  "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\"",
                  "   .PY_BTop = FR_Order.Height",
                  "   ReDim QN_BodyTop(2)",
                  "   Wk_Tx = 3",
                  "   Do While Wk_Tx < 5",
                  "      Wk_Top = QN_Controls(.CtB + Wk_Tx).Top",
                  "      If Wk_Top < .PY_BTop Then .PY_BTop = Wk_Top",
                  "      QN_BodyTop(Wk_Tx - 3) = Wk_Top",
                  "      Wk_Tx = Wk_Tx + 1",
                  "   Loop",
                  "   .PY_EBTop = FR_Order.Height",
                  "   PY_TTop = FR_Order.Height",
                  "   Wk_Tx = 13",
                  "   Do While Wk_Tx < 14",
                  "      If TypeOf QN_Controls(.CtB + Wk_Tx) Is OptionButton Then",
                  "      Else",
                  "         Wk_Top = QN_Controls(.CtB + Wk_Tx).Top",
                  "         If Wk_Top < PY_TTop Then PY_TTop = Wk_Top",
                  "      End If",
                  "      Wk_Tx = Wk_Tx + 1",
                  "   Loop",
                  "   Set QN_ScrlBar(.ScX) = VS_Scrl",
                  "   PY_BBtm = 0",
                  "   Wk_Tx = 3: Wk_ww = 0",
                  "   Do While Wk_Tx < 5",
                  "      Wk_Height = QN_Controls(.CtB + Wk_Tx).Height",
                  "      Wk_Top = QN_BodyTop(Wk_ww)",
                  "      If Wk_Top + Wk_Height > PY_BBtm Then PY_BBtm = Wk_Top + Wk_Height",
                  "      Wk_Tx = Wk_Tx + 1: Wk_ww = Wk_ww + 1",
                  "   Loop",
                  "   .PY_BHgt = PY_BBtm - .PY_BTop - 15",
                  "   If .PY_BHgt = 0 Then .PY_BHgt = 15",
                  "   PY_BTSpace = 120",
                  "   .MaxDspC = (PY_TTop - PY_BTSpace - .PY_BTop) \\ .PY_BHgt - 1",
                  "   If .MaxDspC < 0 Then .MaxDspC = 0",
                  "   If .MaxDspC > 4 Then .MaxDspC = 4",
                  "   .NrBodyTx = 3 + 2 * (.MaxDspC + 1)",
                  "   .ScrlMaxL = .MaxDspC: If .ScrlMaxL = 0 Then .ScrlMaxL = 1",
                  "   Wk_Top = .PY_BTop",
                  "   VS_Scrl.Top = Wk_Top",
                  "   Wk_Height = .PY_BHgt * (.MaxDspC + 1)",
                  "   VS_Scrl.Height = Wk_Height + 15",
                  "   VS_Scrl.TabStop = False",
                  "   VS_Scrl.Min = 0",
                  "   VS_Scrl.Max = 0",
                  "   VS_Scrl.LargeChange = .ScrlMaxL",
                  "   If .MaxDspC = 19 Then VS_Scrl.Visible = False",
                  "   .MaxEDspC = 0",
                  "   .NrEBodyTx = 13",
                  "   .EScrlMaxL = 1",
                  "   Call QN_TabStop_Order(0, 13, True)",
                  "   TX_CursorRest.TabStop = False",
                  "   TX_Mode.TabStop = False",
                  "   TX_Message.TabStop = False",
                  "   TX_Message = \"\"",
                  "   Wk_De = 1",
                  "   Do While Wk_De <= .MaxDspC",
                  "      Wk_ww = 0",
                  "      Do While Wk_ww < 2",
                  "         Wk_Tx = 3 + 2 * Wk_De + Wk_ww",
                  "         QN_Controls(.CtB + Wk_Tx).Top = QN_BodyTop(Wk_ww) + .PY_BHgt * Wk_De",
                  "         Wk_ww = Wk_ww + 1",
                  "      Loop",
                  "      Wk_De = Wk_De + 1",
                  "   Loop",
                  "   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)",
                  "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, CM_EXIT.hWnd, 2)",
                  "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, HD_KIND(0).hWnd, 1)",
                  "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, HD_KIND(0).hWnd, 2)",
                  "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, HD_KIND(1).hWnd, 1)",
                  "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, HD_KIND(1).hWnd, 2)",
                  "   ReleaseTabCapture 0",
                  "   SetTabCapture FR_Order.hWnd",
                  "   Wk_Var = Order_BeginPrg()",
                  "   Wk_Var = Code_BeginPrg()",
                  "   .FormWidth = FR_Order.Width",
                  "   .FormHeight = FR_Order.Height",
                  "'初画面表示の性能チューニング用 ----------",
                  "'   QN_MsgBox Str$(Timer - StartTime), vbInformation, QN_Title$",
                  "'-----------------------------------------",
                  "   .TimerStartUp = True",
                  "   End With",
                  "   TM_StartUp = True",
                  "End Sub",
                  "",
                  "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer) 'Generated.",
                  "   PP_Order.UnloadMode = UnloadMode",
                  "   Select Case UnloadMode",
                  "      Case 2, 3",
                  "         PP_Order.Caption = FR_Order.Caption",
                  "         If QN_MsgLibrary(PP_Order, \"QueryUnload\") = False Then Cancel = True",
                  "   End Select",
                  "End Sub",
                  "",
                  "Private Sub Form_Resize() 'Generated.",
                  "Static FirstTime",
                  "   If IsEmpty(FirstTime) Then",
                  "       FirstTime = False",
                  "   ElseIf Not PP_Order.Operable Then",
                  "   Else",
                  "      If FR_Order.WindowState = 0 Then",
                  "         If FR_Order.Height > PP_Order.FormHeight Then FR_Order.Height = PP_Order.FormHeight",
                  "         If FR_Order.Width > PP_Order.FormWidth Then FR_Order.Width = PP_Order.FormWidth",
                  "      End If",
                  "   End If",
                  "'   Call QN_Resize(PP_Order)",
                  "End Sub",
                  "",
                  "Private Sub Form_Unload(Cancel As Integer) 'Generated.",
                  "Dim ReturnCode As Integer",
                  "   PP_Order.CloseCode = 11",
                  "   If PP_Order.InitValStatus <> PP_Order.Mode Then",
                  "      If QN_MsgLibrary(PP_Order, \"EndCk\") Then Cancel = True: Exit Sub",
                  "   Else",
                  "      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub",
                  "   End If",
                  "   Wk_Var = Kind_Close()",
                  "   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)",
                  "   ReleaseTabCapture FR_Order.hWnd",
                  "   If PP_Order.hIMC <> 0 Then",
                  "      Call ImmReleaseContext(PP_Order.hIMCHwnd, PP_Order.hIMC)",
                  "   End If",
                  "#If ActiveXcompile = 0 Then",
                  "   End",
                  "#End If",
                  "End Sub",
                  "",
              }));
    // Complete output is not enough, because a problem could be reported and the text still be
    // written. The case counts as good only when nothing was reported.
    EXPECT_THAT(problems(), IsEmpty());
}

// The class style, on a form of head, body and extended body (its own scroll
// bar) without tail: the screen object, its cells and controls, the spare
// cells, the extended-body row copy after the item loop.
TEST_F(FormLoad, TheClassStyleBuildsTheScreenObject) {
    kef();
    // One head cell and two body cells per row, but only one body control per row, since BV_Sum is
    // virtual. Cells and controls therefore drift apart from the first body row on, and the blocks
    // compared below use different offsets for the two.
    item("HD_Code");
    item("BD_Item");
    item("BV_Sum", "");
    // With no tail in the form, the extended body is the last part. Its first item triggers the
    // copying of the body rows, a job the first tail item does in the form of the test above.
    item("ED_Note");
    control("VS_Scrl", "VScrollBar");
    control("VS_EScrl", "VScrollBar");
    standard_controls_present();
    // With a tab item registered, the load is expected to hand SS_Tab to the screen object just
    // before the tab stops are set.
    a.form.G_TabItems = {"00HD_Code"};
    // Ten body rows of two cells and four extended rows of one cell give 1 + 20 + 4 = 25 cells.
    // Three and two shown rows give 1 + 3 + 2 = 6 controls, numbered 0 to 5.
    shape(10, 3, 4, 2);
    GenFormLoad(gen());
    // stretch() returns the lines from the first mark to the second, both included. The same If
    // line comes twice in the load, before and after the version check, and this takes the first
    // one. In the class style that block gives out no .ScX or .CtB and resizes no shared QN_
    // array, because the controls are held by the screen object instead.
    EXPECT_THAT(stretch("   If .MainForm = \"\" Then", "   End If"),
                ElementsAre("   If .MainForm = \"\" Then", "      .MainFormFile = \"FR_ORDER.FRM\"",
                            "      .MainFormObj = \"FR_ORDER\"", "      .SelValid = False", "      .ArrowLimit = False",
                            "      .NullZero = False", "      .ErrorByBackColor = False", "      QN_PQMWin = False",
                            "      .AL = False", "   End If"));
    // PP_Order is an object in this style and has to be created. Only the presence of the line is
    // checked here, not its position.
    EXPECT_TRUE(has_line("   Set PP_Order = New clsPP"));
    // Cells 0 head, 1-20 body (two per row), 21-24 extended body; 25 on spare.
    EXPECT_EQ(stretch("      .MainForm = \"ORDER\"", "   End If"),
              (std::vector<std::string>{
                  "      .MainForm = \"ORDER\"",
                  "      Call QN_PSIR_Order",
                  "      Wk_ww = 0",
                  "      Wk_De = 1",
                  "      Wk_EDe = 1",
                  "      Wk_HeadN = 0: Wk_BodyN = 0: Wk_EBodyN = 0: Wk_TailN = 0",
                  "      Do While Wk_ww < QN_PSIC",
                  "         QN_SmrBuf$ = Trim$(QN_PSI$(Wk_ww)) & Space$(1)",
                  "         Wk_ww = Wk_ww + 1",
                  "         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))",
                  "            Case \"HD_\", \"HV_\"",
                  "               Set CP_Order(Wk_HeadN) = .QN_GetCp(Wk_HeadN, QN_SmrBuf$, CQ_Order(Wk_HeadN))",
                  "               Wk_HeadN = Wk_HeadN + 1",
                  "            Case \"BD_\", \"BV_\"",
                  "               Set CP_Order(Wk_BodyN + 1) = .QN_GetCp(Wk_BodyN + 1, QN_SmrBuf$, CQ_Order(Wk_BodyN + 1))",
                  "               Wk_BodyN = Wk_BodyN + 1",
                  "            Case \"ED_\", \"EV_\"",
                  "               Do While Wk_De <= 9",
                  "                  Wk_PxBase = 1",
                  "                  Do While Wk_PxBase < 3",
                  "                     Wk_Px = Wk_PxBase + 2 * Wk_De",
                  "                     Set CP_Order(Wk_Px) = PP_Order.QN_CopyCpFunc(Wk_Px, Wk_PxBase)",
                  "                     Wk_PxBase = Wk_PxBase + 1",
                  "                  Loop",
                  "                  Wk_De = Wk_De + 1",
                  "               Loop",
                  "               Set CP_Order(Wk_EBodyN + 21) = .QN_GetCp(Wk_EBodyN + 21, QN_SmrBuf$, CQ_Order(Wk_EBodyN + 3))",
                  "               Wk_EBodyN = Wk_EBodyN + 1",
                  "         End Select",
                  "      Loop",
                  "      Do While Wk_EDe <= 3",
                  "         Wk_PxBase = 21",
                  "         Do While Wk_PxBase < 22",
                  "            Wk_Px = Wk_PxBase + 1 * Wk_EDe",
                  "            Set CP_Order(Wk_Px) = PP_Order.QN_CopyCpFunc(Wk_Px, Wk_PxBase)",
                  "            Wk_PxBase = Wk_PxBase + 1",
                  "         Loop",
                  "         Wk_EDe = Wk_EDe + 1",
                  "      Loop",
                  "      Set CP_Order(25) = .QN_GetCp(25, \"\", \"\")",
                  "      Wk_ww = 0",
                  "      Do While Wk_ww <= 2",
                  "         Set CP_Order(25 + Wk_ww + 1) = .QN_GetCp(25 + Wk_ww + 1, \"\", \"\")",
                  "         Wk_ww = Wk_ww + 1",
                  "      Loop",
                  "      Wk_ww = 0",
                  "      Do While Wk_ww <= 1",
                  "         Set CP_Order(27 + Wk_ww + 1) = .QN_GetCp(27 + Wk_ww + 1, \"\", \"\")",
                  "         Wk_ww = Wk_ww + 1",
                  "      Loop",
                  "   End If",
              }));
    // Row 0 exists from design time, so loading starts at 1 and ends at the last shown row: 2 for
    // the body, 1 for the extended body. Controls are numbered without a gap: the head at 0, the
    // body at 1 to 3, the extended body at 4 and 5. TX_CursorRest then takes the next tab
    // position, 6. QN_SetTheControls stands in place of the TabIndex and Set QN_Controls pair of
    // the other style.
    EXPECT_EQ(stretch("   HD_Code = \"\"", "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\""),
              (std::vector<std::string>{
                  "   HD_Code = \"\"",
                  "   BD_Item(0) = \"\"",
                  "   ED_Note(0) = \"\"",
                  "   For Wk_De = 1 To 2",
                  "      Load BD_Item(Wk_De)",
                  "   Next Wk_De",
                  "   For Wk_De = 1 To 1",
                  "      Load ED_Note(Wk_De)",
                  "   Next Wk_De",
                  "   Call QN_SetTheControls(PP_Order, HD_Code, 0)",
                  "   For Wk_De = 0 To 2",
                  "      Wk_TxBase = 1 * Wk_De",
                  "      Call QN_SetTheControls(PP_Order, BD_Item(Wk_De), 1 + Wk_TxBase)",
                  "   Next Wk_De",
                  "   For Wk_De = 0 To 1",
                  "      Wk_TxBase = 1 * Wk_De",
                  "      Call QN_SetTheControls(PP_Order, ED_Note(Wk_De), 4 + Wk_TxBase)",
                  "   Next Wk_De",
                  "   TX_CursorRest.TabIndex = 6",
                  "   Set .TheTimer = TM_StartUp",
                  "   Set .TheCursorRest = TX_CursorRest",
                  "   Set .TheModeBar = TX_Mode",
                  "   Set .TheStatusBar = TX_Message",
                  "   Set .TheForm = FR_Order",
                  "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\"",
              }));
    // The range 0 to 5 covers the six item controls and stops short of TX_CursorRest, whose tab
    // stop is switched off on its own afterwards together with those of the mode and message
    // fields.
    EXPECT_EQ(stretch("   Set .TheTabControl = SS_Tab", "   TX_Message = \"\""),
              (std::vector<std::string>{"   Set .TheTabControl = SS_Tab", "   Call QN_TabStop(PP_Order, 0, 5, True, True)",
                                        "   TX_CursorRest.TabStop = False", "   TX_Mode.TabStop = False",
                                        "   TX_Message.TabStop = False", "   TX_Message = \"\""}));
    EXPECT_THAT(problems(), IsEmpty());
}

// A user document with head and tail only, in edition pqm, without a status
// line: the static guard, no body lines at all, a version check that never
// ends the program.
TEST_F(FormLoad, AUserDocumentOfHeadAndTailOnly) {
    user_document();
    // The edition has to be set before GenFormLoad runs. It decides three things checked here:
    // QN_PQMWin becomes True, the SSCommand button gets no Alt-key hook, and the rest of the load
    // still has to come out as in the other editions.
    shell.G_Spec = "pqm";
    item("HD_Code");
    item("TL_Sum");
    // The virtual tail item must leave the control count at two. It gets no blanking line, no tab
    // position and no entry in QN_Controls.
    item("TV_Count", "");
    control("CM_Ok", "SSCommand");
    // The timer is added by hand instead of through standard_controls_present(), so that the form
    // has no message field. Every line about a status bar has to disappear with it, in the array
    // resizing, the Set lines and the tab stops.
    control("TM_StartUp", "Timer");
    // No rows in either repeating part. The limits become 0 - 1 = -1, and the loops that load,
    // measure and place rows are not written.
    shape(0, 0, 0, 0);
    GenFormLoad(gen());
    const std::vector<std::string> lines = output();
    // This must be an ASSERT: the next check builds a range from the first 24 lines, and with a
    // shorter output the iterator would run past the end. A failure here stops the test before
    // that.
    ASSERT_GE(lines.size(), 40u);
    // UserDocument_Show can run more than once for one document, so a Static flag is tested and
    // set before anything else, and a second call leaves at once. RF_Order is set to Me right
    // after it. Of the PY_ variables only PY_TTop is declared, because the others serve the body
    // measurements that this form lacks.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 24),
              (std::vector<std::string>{
                  "Private Sub UserDocument_Show() 'Generated.",
                  "Static Wk_AlreadyLoaded As Boolean",
                  "Dim Wk_De As Integer, Wk_ww As Integer, Wk_Tx As Integer",
                  "Dim Wk_TxBase As Integer",
                  "Dim Wk_HeadN As Integer, Wk_BodyN As Integer, Wk_EBodyN As Integer, Wk_TailN As Integer",
                  "Dim Wk_Top As Single, Wk_Height As Single",
                  "Dim Wk_PxBase As Integer, Wk_Px As Integer",
                  "Dim PY_TTop As Single",
                  "   If Wk_AlreadyLoaded Then Exit Sub",
                  "   Wk_AlreadyLoaded = True",
                  "   Set RF_Order = Me",
                  "'初画面表示の性能チューニング用 ----------",
                  "'Dim StartTime",
                  "'   QN_MsgBox \"Start Point\", vbInformation, QN_Title$",
                  "'   StartTime = Timer",
                  "'-----------------------------------------",
                  "   With PP_Order",
                  "   .MaxDe = -1",
                  "   .MaxDsp = -1",
                  "   .HeadN = 1",
                  "   .BodyN = 0",
                  "   .BodyV = 0",
                  "   .MaxEDe = -1",
                  "   .MaxEDsp = -1",
              }));
    // The old QN_CtB is kept as this form's base before it is raised by the number of controls.
    // With two controls the base moves by 2 and the array is resized to base + 1, its last used
    // index. Between the mode bar and this base there must be no resizing for status bars or
    // scroll bars.
    EXPECT_THAT(stretch("      .ScX = QN_ScX", "      ReDim Preserve QN_Controls(.CtB + 1)"),
                ElementsAre("      .ScX = QN_ScX", "      QN_ScX = QN_ScX + 1", "      ReDim Preserve QN_Timer(.ScX)",
                            "      ReDim Preserve QN_CursorRest(.ScX)", "      ReDim Preserve QN_ModeBar(.ScX)",
                            "      .CtB = QN_CtB", "      QN_CtB = QN_CtB + 2",
                            "      ReDim Preserve QN_Controls(.CtB + 1)"));
    // The standard edition writes False in the same place, as the first test shows.
    EXPECT_TRUE(has_line("      QN_PQMWin = True"));
    // An ordinary form puts the message between #If lines and ends the program in one branch. Here
    // the message stands alone, so a document with an old generated version warns without taking
    // its host down.
    EXPECT_THAT(stretch("   If QN_FormInit$(PP_Order, QN_Title$, Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, "
                        "Cn_ClChecked) <> \"V5.50\" Then",
                        "   End If"),
                ElementsAre("   If QN_FormInit$(PP_Order, QN_Title$, Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, "
                            "Cn_ClChecked) <> \"V5.50\" Then",
                            "      QN_MsgBox \"再生成が必要です。\", vbCritical, \"KORVALE\"", "   End If"));
    // Without rows the tail follows directly on the one head cell, so CP_Order and CQ_Order share
    // the offset Wk_TailN + 1. The tail branch also has no row-copy loop, since there is nothing
    // to copy before it.
    EXPECT_THAT(stretch("         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))", "   End If"),
                ElementsAre("         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))", "            Case \"HD_\", \"HV_\"",
                            "               Call QN_SetCp(CP_Order(Wk_HeadN), Wk_HeadN, QN_SmrBuf$, CQ_Order(Wk_HeadN))",
                            "               Wk_HeadN = Wk_HeadN + 1", "            Case \"TL_\", \"TV_\"",
                            "               Call QN_SetCp(CP_Order(Wk_TailN + 1), Wk_TailN + 1, QN_SmrBuf$, CQ_Order(Wk_TailN + 1))",
                            "               Wk_TailN = Wk_TailN + 1", "         End Select", "      Loop", "   End If"));
    // Head and tail take the control numbers 0 and 1 with no gap for the missing body, and
    // TX_CursorRest follows at 2. The stretch goes from the first blanking line to the mode line,
    // so it would also catch a stray Load loop.
    EXPECT_THAT(stretch("   HD_Code = \"\"", "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\""),
                ElementsAre("   HD_Code = \"\"", "   TL_Sum = \"\"", "   HD_Code.TabIndex = 0",
                            "   Set QN_Controls(.CtB + 0) = HD_Code", "   TL_Sum.TabIndex = 1",
                            "   Set QN_Controls(.CtB + 1) = TL_Sum", "   TX_CursorRest.TabIndex = 2",
                            "   Set QN_Timer(.ScX) = TM_StartUp", "   Set QN_CursorRest(.ScX) = TX_CursorRest",
                            "   Set QN_ModeBar(.ScX) = TX_Mode",
                            "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\""));
    // No status line, and no hook for the SSCommand button in edition pqm.
    EXPECT_THAT(stretch("   Call QN_TabStop_Order(0, 1, True)", "   .FormHeight = UserDocument.Height"),
                ElementsAre("   Call QN_TabStop_Order(0, 1, True)", "   TX_CursorRest.TabStop = False",
                            "   TX_Mode.TabStop = False", "   Wk_Int = VtqPurgeFilterReq(UserDocument.hWnd)",
                            "   .FormWidth = UserDocument.Width", "   .FormHeight = UserDocument.Height"));
    EXPECT_THAT(problems(), IsEmpty());
}

// The customer variant: its declarations, options, the extended form, the
// customer system's lines, and the form size taken before the BeginPrg calls.
TEST_F(FormLoad, TheCustomerVariant) {
    varnok("1001101110");
    item("HD_Code");
    item("BD_Item");
    control("VS_Scrl", "VScrollBar");
    standard_controls_present();
    shape(10, 5, 0, 0);
    // Only the form's routine is registered, which leaves a single BeginPrg call in the output and
    // makes its place after the sizing and menu lines easy to pin down.
    routine("Order", "BeginPrg", "Order_BeginPrg");
    GenFormLoad(gen());
    // The two outer declarations serve as marks, so the stretch proves that hMenu is declared
    // exactly between them.
    EXPECT_THAT(stretch("Dim PY_TTop As Single", "Dim Wk_AdjustedHeight As Integer"),
                ElementsAre("Dim PY_TTop As Single", "Dim hMenu As Long", "Dim Wk_AdjustedHeight As Integer"));
    // Two values differ from the standard load of the first test: .VisibleForItem is True instead
    // of False and .ActiveBlockNo is 1 instead of -1. The lines between them stay in their usual
    // order.
    EXPECT_THAT(stretch("   .VisibleForItem = True", "   .ActiveBlockNo = 1"),
                ElementsAre("   .VisibleForItem = True", "   .AllowNullDes = False", "   .No2Scroll = False",
                            "   .SpecSubID = \"std\"", "   .UndoDeOp = 0", "   .ActiveBlockNo = 1"));
    // This option belongs to the first .MainForm block, outside the stretches compared here, so it
    // is looked up by itself. The other styles expect False.
    EXPECT_TRUE(has_line("      .ErrorByBackColor = True"));
    // A stretch of just its two marks means that nothing stands between them. The form is extended
    // immediately before the first item is blanked, and so before the controls are loaded and
    // their positions measured.
    EXPECT_THAT(stretch("   Call QN_ExtendForm(FR_Order)", "   HD_Code = \"\""),
                ElementsAre("   Call QN_ExtendForm(FR_Order)", "   HD_Code = \"\""));
    // The order matters. .FormWidth and .FormHeight are stored before the received size is applied
    // to the form, and Order_BeginPrg() runs only after both, whereas the standard load stores
    // them after the BeginPrg calls. The client flag and G_MAINFORM are set only when G_RET_CD is
    // 0, so a failed request is tried again at the next load. The strings are filled with blanks
    // before each call because the called function writes into them. DeleteMenu runs only with a
    // non-zero menu handle.
    EXPECT_EQ(stretch("   QN_BackColor(9) = vbYellow", "   .TimerStartUp = True"),
              (std::vector<std::string>{
                  "   QN_BackColor(9) = vbYellow",
                  "   If GInt_CLIENT_ID取得フラグ = 0 Then",
                  "      'Flag = True",
                  "      G_SHOSAI_CD = Space$(10)",
                  "      G_CLIENT_ID = Space$(15)",
                  "      G_RET_CD = WTQMZR16(G_SHOSAI_CD, G_CLIENT_ID)",
                  "      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "      If G_RET_CD = 0 Then",
                  "         GInt_CLIENT_ID取得フラグ = 1",
                  "      End If",
                  "   End If",
                  "   .FormWidth = FR_Order.Width",
                  "   .FormHeight = FR_Order.Height",
                  "   If Trim$(G_MAINFORM) = \"\" Then",
                  "      'Flag = True",
                  "      GLng_自プロセスID = GetCurrentProcessId()",
                  "      G_SHOSAI_CD = Space$(10)",
                  "      G_RET_CD = WTQMZR14(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)",
                  "      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "      If G_RET_CD = 0 Then",
                  "         G_MAINFORM = \"ORDER\"",
                  "         FR_Order.Left = G_X_POS",
                  "         FR_Order.Top = G_Y_POS",
                  "         FR_Order.Width = G_WIDTH_SIZE",
                  "         FR_Order.Height = G_HEIGHT_SIZE",
                  "      End If",
                  "   End If",
                  "   hMenu = GetSystemMenu(FR_Order.hwnd, 0&)",
                  "   If hMenu <> 0 Then",
                  "      DeleteMenu hMenu, &HF060&, &H0&",
                  "      DeleteMenu hMenu, 5, &H400&",
                  "   End If",
                  "   Wk_Var = Order_BeginPrg()",
                  "'初画面表示の性能チューニング用 ----------",
                  "'   QN_MsgBox Str$(Timer - StartTime), vbInformation, QN_Title$",
                  "'-----------------------------------------",
                  "   .TimerStartUp = True",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The block characters are the ten digits followed by the letters, and the position counts from 0.
// A comes right after the digits, at 10, and Z at 10 + 25 = 35. An empty setting gives 0, the same
// as "0".
TEST_F(FormLoad, TheLargestBlockNumberBecomesItsPositionAmongTheBlockCharacters) {
    // The cases take both ends of the digits and letters that matter: the lowest digit, one in the
    // middle, the first and the last letter, and no character at all.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"0", "   .MaxBlockNo = 0"}, {"3", "   .MaxBlockNo = 3"},   {"A", "   .MaxBlockNo = 10"},
        {"Z", "   .MaxBlockNo = 35"}, {"", "   .MaxBlockNo = 0"},
    };
    item("HD_Code");
    shape(0, 0, 0, 0);
    // The item and the shape are set once before the loop and serve all the cases; only the block
    // character changes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs fresh output, because has_line() looks for a line anywhere in it. The
        // last case expects the same line as the first and could otherwise pass on old text.
        restart();
        max_block(c.text);
        GenFormLoad(gen());
        EXPECT_TRUE(has_line(c.line));
    }
}

// Alt-key hooks by prefix, class and edition.
TEST_F(FormLoad, AltKeyHooksOfButtonsAndCheckBoxes) {
    // The class settles the hook: command buttons and check boxes get one with code 2, option
    // buttons two, with codes 1 and 2 in that order. The prefix limits it: a CommandButton named
    // LB_ gets none, and a PictureBox gets none even under CM_. SSCommand is hooked in edition std
    // but not in pqm.
    const struct {
        const char* name;
        const char* cls;
        // An index of -1 means that the control is not part of an array, and the hook then names
        // it without parentheses. Any other index is written after the name, as in CM_OK(3).
        vb::Integer index;
        const char* edition;
        // Each entry holds only the end of the hook line, the part that varies. The names are in
        // capitals because the hook lines write them so. For HD_Kind a single control with index 2
        // stands for the whole group, so hooks for 0, 1 and 2 are expected, while CM_Pick with the
        // same index is hooked for itself alone.
        std::vector<std::string> hooks;
    } cases[] = {
        {"CM_Ok", "CommandButton", -1, "std", {"CM_OK.hWnd, 2"}},
        {"CM_Ok", "CommandButton", 3, "std", {"CM_OK(3).hWnd, 2"}},
        {"CS_List", "SSCommand", -1, "std", {"CS_LIST.hWnd, 2"}},
        {"CS_List", "SSCommand", -1, "pqm", {}},
        {"CM_Pick", "OptionButton", 2, "std", {"CM_PICK(2).hWnd, 1", "CM_PICK(2).hWnd, 2"}},
        {"CM_Pic", "PictureBox", -1, "std", {}},
        {"TL_Flag", "CheckBox", -1, "std", {"TL_FLAG.hWnd, 2"}},
        {"HD_Flag", "CheckBox", 1, "std", {"HD_FLAG(1).hWnd, 2"}},
        {"HD_Kind", "SSOption", 2, "std",
         {"HD_KIND(0).hWnd, 1", "HD_KIND(0).hWnd, 2", "HD_KIND(1).hWnd, 1", "HD_KIND(1).hWnd, 2", "HD_KIND(2).hWnd, 1",
          "HD_KIND(2).hWnd, 2"}},
        {"HD_Name", "TextBox", -1, "std", {}},
        {"LB_Title", "CommandButton", -1, "std", {}},
    };
    for (const auto& c : cases) {
        // Several cases share a name and differ only in class, index or edition, so the trace
        // gives more than the name to tell a failing one.
        SCOPED_TRACE(std::string(c.name) + " " + c.cls + " " + c.edition);
        restart();
        // The controls are emptied by hand so that each case has just one. A control left from the
        // case before would add its own hooks to the stretch.
        a.controls.clear();
        shell.G_Spec = c.edition;
        control(c.name, c.cls, c.index);
        GenFormLoad(gen());
        // The expected list includes both marks of the stretch. A case without hooks thus demands
        // that .FormWidth follows the purge line directly, and an unexpected hook fails it as
        // surely as a missing one does.
        std::vector<std::string> want = {"   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)"};
        for (const std::string& h : c.hooks) want.push_back("   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, " + h + ")");
        want.push_back("   .FormWidth = FR_Order.Width");
        // Comparing whole lists also fixes the order of the hooks, by index first and by code
        // second.
        EXPECT_EQ(stretch("   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)", "   .FormWidth = FR_Order.Width"), want);
    }
}

// A call needs both things: the mark in the item's column mask and a registered routine. Either
// one alone writes nothing, so a generated call cannot name a procedure that was never written.
TEST_F(FormLoad, TheItemsBeginPrgRoutinesAreCalledOnceEachAndOnlyWhenWritten) {
    // Twelve blanks put the 1 in the BeginPrg column, the same place as for HD_Code in the first
    // test.
    const std::string b = "            1";
    // Two controls of one item, both marked, must lead to one call of Kind_BeginPrg().
    item("HD_Kind", "OptionButton", 0, b);
    item("HD_Kind", "OptionButton", 1, b);
    // A virtual item has no control but can still have a routine, and its call takes its place in
    // item order.
    item("HV_Memo", "", -1, b);
    // TL_Sum is marked like the others, but no routine is registered for it, so no Sum_BeginPrg()
    // call may appear.
    item("TL_Sum", "TextBox", -1, b);
    shape(0, 0, 0, 0);
    routine("Kind", "BeginPrg", "Kind_BeginPrg");
    routine("Memo", "BeginPrg", "Memo_BeginPrg");
    GenFormLoad(gen());
    // The last Alt-key hook serves as the starting mark because the BeginPrg calls follow the
    // hooks. It belongs to the second option button, as neither the virtual item nor the text box
    // is hooked. No routine is registered for the form, so Kind_BeginPrg() has to come straight
    // after it.
    const std::string last_hook = "   Wk_Int = VtqAddAltKeyCode(FR_Order.hWnd, HD_KIND(1).hWnd, 2)";
    EXPECT_THAT(stretch(last_hook, "   .FormWidth = FR_Order.Width"),
                ElementsAre(last_hook, "   Wk_Var = Kind_BeginPrg()",
                            "   Wk_Var = Memo_BeginPrg()", "   .FormWidth = FR_Order.Width"));
}

// The part of an entry follows from its position and the part counts, and its prefix must agree
// with that. A mismatch means that the tables contradict each other, so it is raised as an
// exception rather than reported as a mistake in the user's settings.
TEST_F(FormLoad, AnEntryOutOfItsPartIsAnInternalError) {
    // Each case has one wrong name, in the first, second, third or fourth place, and the number
    // rises with the part: 820 head, 821 body, 822 extended body, 823 tail. In the third case, for
    // example, BD_Note stands where an extended-body item belongs.
    const struct {
        std::vector<std::string> names;
        int number;
    } cases[] = {
        {{"TL_Code", "BD_Item", "ED_Note", "TL_Sum"}, 820},
        {{"HD_Code", "ED_Item", "ED_Note", "TL_Sum"}, 821},
        {{"HD_Code", "BD_Item", "BD_Note", "TL_Sum"}, 822},
        {{"HD_Code", "BD_Item", "ED_Note", "HD_Sum"}, 823},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        restart();
        // The item list and its attributes are emptied together so that their entries keep
        // matching, and the controls with them. Otherwise the names of the case before would stay
        // in front and shift the positions.
        a.items.G_Item.clear();
        a.items.G_ItemAttr.clear();
        a.controls.clear();
        for (const std::string& n : c.names) item(n);
        // The counts are set after the items are added, so that they hold no matter which prefixes
        // the names have. With one entry per part the first name is the head, the second the body,
        // the third the extended body and the fourth the tail.
        a.form.G_HdC = a.form.G_BdC = a.form.G_EdC = a.form.G_TlC = 1;
        a.items.G_HdN = a.items.G_BdN = a.items.G_EdN = a.items.G_TlN = 1;
        a.settings.G_BodyRows = a.settings.G_BodyDspRows = a.settings.G_EBodyRows = a.settings.G_EBodyDspRows = 0;
        // The values derived from the counts and rows have to be computed again after both were
        // changed by hand, and before the generator reads them.
        analysis::PartCountsCompute(a);
        try {
            GenFormLoad(gen());
            // Without this a case that throws nothing would pass unnoticed. It does not end the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no internal error";
        } catch (const vb::SystemError& e) {
            // The place given is GenForm although GenFormLoad was called directly, so the load
            // procedure reports its internal errors under the name of the form generator.
            EXPECT_EQ(e.where(), "GenForm に");
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

// Unlike an entry in the wrong part, this comes from a setting the user can correct, so it is
// shown as a message and no exception leaves GenForm.
TEST_F(FormLoad, ABodyWithoutColumnsIsRefusedNamingTheSetting) {
    item("HD_Code");
    item("BD_Item");
    // The fifth argument is the number of body columns, which the other tests leave at its
    // default. Rows and shown rows are valid here, so the column count is the only cause for
    // refusal.
    shape(10, 5, 0, 0, 0);
    GenForm(gen());
    // Nothing at all may be written, not even Form_Activate, which comes before the load procedure
    // in the normal output.
    EXPECT_THAT(output(), IsEmpty());
    // The flag is what tells the caller that the generation failed, since GenForm returns
    // normally.
    EXPECT_TRUE(a.G_SeriousErr);
    // Exactly one message is expected. The check is an ASSERT because the next line reads element
    // 0, which would not exist in an empty list.
    ASSERT_EQ(shown_texts().size(), 1u);
    // The text must name the setting and the position of the value within it, so that the user can
    // find what to change. Only that part is compared, which leaves the rest of the message free
    // to change.
    EXPECT_THAT(shown_texts()[0], ::testing::HasSubstr("ボディ部の明細列数 (MaxDetails の 5 番目の値) が 0"));
}

}  // namespace
}  // namespace korvale::generate::form
