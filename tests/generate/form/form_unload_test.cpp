// The query-unload, resize and unload procedures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_procedures_fixture.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Joined;

using FormUnload = testing::FormProcs;

const char* const kQueryUnload = "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer) 'Generated.";

TEST_F(FormUnload, TheQueryUnloadProcedureByEditionVariantAndEndCheck) {
    const std::vector<std::string> shutdown = {"         PP_Order.Caption = FR_Order.Caption",
                                               "         If QN_MsgLibrary(PP_Order, \"QueryUnload\") = False Then Cancel = True",
                                               "   End Select", "End Sub"};
    const std::vector<std::string> end_command = {"         PP_Order.CloseCode = 2", "         Cancel = True",
                                                  "         Call QN_EndCm_Order", "      Case 2"};
    const struct {
        const char* edition;
        bool varnok;
        bool user_doc;
        const char* term_check;
        std::vector<std::string> cases;  // empty: no procedure
    } cases[] = {
        {"std", false, false, "0", {}},
        {"std", false, false, "1", {"      Case 2, 3"}},
        {"pqm", false, false, "0", {"      Case 0, 3"}},
        {"std", true, false, "1", {"      Case 3"}},
        {"pqm", true, false, "0", {"      Case 3"}},
        {"pqm", false, true, "1", {}},
        {"std", false, true, "1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + (c.varnok ? " varnok" : "") + (c.user_doc ? " udoc" : "") + " " +
                     c.term_check);
        restart();
        shell.G_Spec = c.edition;
        a.settings.G_SpecVarnok = c.varnok;
        a.form.G_UserDoc = c.user_doc;
        a.form.G_FormObjKind = c.user_doc ? "UserDocument" : "FR_Order";
        a.settings.G_TermCheck = c.term_check;
        GenFormUnload(gen());
        if (c.cases.empty()) {
            EXPECT_FALSE(has_line(kQueryUnload));
            continue;
        }
        std::vector<std::string> want = {kQueryUnload, "   PP_Order.UnloadMode = UnloadMode", "   Select Case UnloadMode"};
        want.insert(want.end(), c.cases.begin(), c.cases.end());
        if (c.cases.front() != "      Case 2, 3") want.insert(want.end(), end_command.begin(), end_command.end());
        want.insert(want.end(), shutdown.begin(), shutdown.end());
        EXPECT_EQ(stretch(kQueryUnload, "End Sub"), want);
    }
}

TEST_F(FormUnload, AMaximisedCustomerFormReturnsToItsRecordedSize) {
    varnok();
    GenFormUnload(gen());
    EXPECT_THAT(stretch("Private Sub Form_Resize() 'Generated.", "End Sub"),
                ElementsAre("Private Sub Form_Resize() 'Generated.", "Static FirstTime", "   If IsEmpty(FirstTime) Then",
                            "       FirstTime = False", "   ElseIf Not PP_Order.Operable Then", "   Else",
                            "      If FR_Order.WindowState = 0 Then",
                            "         If FR_Order.Height > PP_Order.FormHeight Then FR_Order.Height = PP_Order.FormHeight",
                            "         If FR_Order.Width > PP_Order.FormWidth Then FR_Order.Width = PP_Order.FormWidth",
                            "      ElseIf FR_Order.WindowState = 2 Then", "         FR_Order.WindowState = 0",
                            "         FR_Order.Height = PP_Order.FormHeight", "         FR_Order.Width = PP_Order.FormWidth",
                            "      End If", "   End If", "'   Call QN_Resize(PP_Order)", "End Sub"));
}

TEST_F(FormUnload, AUserDocumentHidesWithoutEndingTheProgram) {
    user_document();
    GenFormUnload(gen());
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub UserDocument_Resize() 'Generated.",
                                 "End Sub",
                                 "",
                                 "Private Sub UserDocument_Hide() 'Generated.",
                                 "Dim ReturnCode As Integer",
                                 "   Wk_Int = VtqPurgeFilterReq(UserDocument.hWnd)",
                                 "End Sub",
                                 "",
                             }));
}

// Without a Close routine of the form: the customer system gets the window
// position and the end notice before the program ends.
TEST_F(FormUnload, WithoutTheFormsCloseRoutineTheProgramEnds) {
    varnok("1000110000");
    GenFormUnload(gen());
    EXPECT_EQ(stretch("      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub", "End Sub"),
              (std::vector<std::string>{
                  "      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub",
                  "   End If",
                  "   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)",
                  "   If Mid$(PP_Order.MainFormObj, 4) = G_MAINFORM Then",
                  "      G_X_POS = FR_Order.Left",
                  "      G_Y_POS = FR_Order.Top",
                  "      G_WIDTH_SIZE = FR_Order.Width",
                  "      G_HEIGHT_SIZE = FR_Order.Height",
                  "      G_SHOSAI_CD = Space$(10)",
                  "      GLng_自プロセスID = GetCurrentProcessId()",
                  "      G_RET_CD = WTQMZR15(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)",
                  "      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "   End If",
                  "   G_SHOSAI_CD = Space$(10)",
                  "   GLng_自プロセスID = GetCurrentProcessId()",
                  "   G_RET_CD = WTQMZR11(G_SHOSAI_CD, GLng_自プロセスID, G_ENDKBN)",
                  "   Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "#If ActiveXcompile = 0 Then",
                  "   End",
                  "#End If",
                  "End Sub",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The form's Close routine decides: -1 ends, 0 cancels, 1 closes the screen.
TEST_F(FormUnload, TheFormsCloseRoutineDecidesTheEnd) {
    varnok("1000010000");
    a.settings.G_TabKey = "1";
    a.catalogue.G_HasFurigana = true;
    routine("Order", "Close", "Order_Close");
    GenFormUnload(gen());
    EXPECT_EQ(stretch("Private Sub Form_Unload(Cancel As Integer) 'Generated.", "End Sub"),
              (std::vector<std::string>{
                  "Private Sub Form_Unload(Cancel As Integer) 'Generated.",
                  "Dim ReturnCode As Integer",
                  "   PP_Order.CloseCode = 11",
                  "   If PP_Order.InitValStatus <> PP_Order.Mode Then",
                  "      If QN_MsgLibrary(PP_Order, \"EndCk\") Then Cancel = True: Exit Sub",
                  "   Else",
                  "      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub",
                  "   End If",
                  "   Wk_Var = Order_Close()",
                  "   If Wk_Var <> 0 Then",
                  "   End If",
                  "   If Wk_Var = -1 Then",
                  "      Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)",
                  "      ReleaseTabCapture FR_Order.hWnd",
                  "      If PP_Order.hIMC <> 0 Then",
                  "         Call ImmReleaseContext(PP_Order.hIMCHwnd, PP_Order.hIMC)",
                  "      End If",
                  "      G_SHOSAI_CD = Space$(10)",
                  "      GLng_自プロセスID = GetCurrentProcessId()",
                  "      G_RET_CD = WTQMZR11(G_SHOSAI_CD, GLng_自プロセスID, G_ENDKBN)",
                  "      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "#If ActiveXcompile = 0 Then",
                  "      End",
                  "#End If",
                  "   ElseIf Wk_Var = 0 Then",
                  "      Cancel = True",
                  "   ElseIf Wk_Var = 1 Then",
                  "      Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)",
                  "      ReleaseTabCapture FR_Order.hWnd",
                  "      If PP_Order.hIMC <> 0 Then",
                  "         Call ImmReleaseContext(PP_Order.hIMCHwnd, PP_Order.hIMC)",
                  "      End If",
                  "   End If",
                  "   PP_Order.CloseCode = -1",
                  "End Sub",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(FormUnload, AUserDocumentsCloseRoutineHandsOverTheWindowPosition) {
    user_document();
    varnok("1000100000");
    routine("Order", "Close", "Order_Close");
    GenFormUnload(gen());
    EXPECT_EQ(stretch("Private Sub UserDocument_Hide() 'Generated.", "End Sub"),
              (std::vector<std::string>{
                  "Private Sub UserDocument_Hide() 'Generated.",
                  "Dim ReturnCode As Integer",
                  "   Wk_Var = Order_Close()",
                  "   If Wk_Var <> 0 Then",
                  "      If Mid$(PP_Order.MainFormObj, 4) = G_MAINFORM Then",
                  "         G_X_POS = UserDocument.Left",
                  "         G_Y_POS = UserDocument.Top",
                  "         G_WIDTH_SIZE = UserDocument.Width",
                  "         G_HEIGHT_SIZE = UserDocument.Height",
                  "         G_SHOSAI_CD = Space$(10)",
                  "         GLng_自プロセスID = GetCurrentProcessId()",
                  "         G_RET_CD = WTQMZR15(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)",
                  "         Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)",
                  "      End If",
                  "   End If",
                  "   If Wk_Var = -1 Then",
                  "      Wk_Int = VtqPurgeFilterReq(UserDocument.hWnd)",
                  "   ElseIf Wk_Var = 1 Then",
                  "      Wk_Int = VtqPurgeFilterReq(UserDocument.hWnd)",
                  "   End If",
                  "   PP_Order.CloseCode = -1",
                  "End Sub",
              }));
}

TEST_F(FormUnload, TheItemsCloseRoutinesAreCalledOnceEach) {
    const std::string x = "           1";
    item("HD_Kind", "OptionButton", 0, x);
    item("HD_Kind", "OptionButton", 1, x);
    item("TV_Total", "", -1, x);
    shape(0, 0, 0, 0);
    routine("Kind", "Close", "Kind_Close");
    routine("Total", "Close", "Total_Close");
    GenFormUnload(gen());
    EXPECT_THAT(stretch("      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub",
                        "   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)"),
                ElementsAre("      If QN_MsgLibrary(PP_Order, \"EndCm\") Then Cancel = True: Exit Sub", "   End If",
                            "   Wk_Var = Kind_Close()", "   Wk_Var = Total_Close()",
                            "   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)"));
}

}  // namespace
}  // namespace korvale::generate::form
