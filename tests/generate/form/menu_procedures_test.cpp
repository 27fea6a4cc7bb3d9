// The Click procedures of the menu entries: standard commands with their
// guards, gates and cursor tails, forwarding to a button of the same command,
// detail-row commands, pull-down and edit menus that switch their entries,
// the developer's own entries and the names refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_gen_fixture.h"
#include "generate/form/code_emitters.h"

namespace korvale::generate::form {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

const Lines kEnd = {"End Sub", ""};

// Each test describes a form through the base fixture, runs the generator for one entry through
// menu(), and compares the returned lines as a whole or in part. Messages put before the user are
// read with shown_texts(), notes for the log with h->log_lines(). Several tests generate twice:
// restart() starts the next run with an output of its own, while controls, derived items, form
// counts and the edition set earlier stay in force.
class MenuProcedures : public testing::FormGen {
protected:
    // The base class has to be set up first, since row_layout() fills in the form it prepares. No
    // test sets the bounds found in the expected code (body 3 to 12, extended body 13 to 15, end
    // of the items at 18), so a change to the layout shifts those numbers in many expectations.
    void SetUp() override {
        FormGen::SetUp();
        row_layout();
    }
    // The procedure of the entry, named as the driver passes it (upper case).
    Lines menu(const std::string& name, vb::Integer index = -1) {
        // An index of -1 stands for an entry that is no array element and gives "_Click()"; 0
        // gives "_Click(Index As Integer)". Upper case loses the developer's spelling, so an entry
        // of the developer's own must be registered with entries() beforehand for its header to
        // read "MN_Tally" again. Standard commands get their spelling without being registered.
        GenMN(gen(), vb::UCase(name), index);
        const Lines out = output();
        // Every procedure generated here also goes through the module checker, which must report
        // nothing. EXPECT rather than ASSERT lets the lines still be returned, so the caller's
        // comparison shows what was wrong. The refused entries hand over an empty module, which
        // has to pass as well.
        EXPECT_THAT(test_support::CheckGeneratedModules({test_support::ModuleText{"MENU.BAS", out}}, {}), IsEmpty());
        return out;
    }
    // Registering matters for more than the spelling: the pull-down and edit menus write switching
    // lines for entries the form has, so what is listed here decides which lines are expected.
    // Call it before menu().
    void entries(std::initializer_list<const char*> names) {
        for (const char* n : names) control(n, "Menu");
    }
};

// The same entry is generated first without and then with a GetEvent routine. Without one, the
// guard alone is written and the user is told that the entry needs a routine. With one, the
// routine is called as the condition of an empty If, because for an entry of the developer's own
// the call itself is the whole action.
TEST_F(MenuProcedures, AnEntryOfTheDevelopersOwnCallsItsGate) {
    entries({"MN_Tally"});
    EXPECT_THAT(menu("MN_Tally", 0), ElementsAre("Private Sub MN_Tally_Click(Index As Integer) 'Generated.",
                                                  "   If Not PP_Order.Operable Then Exit Sub", "End Sub", ""));
    EXPECT_THAT(shown_texts(), ElementsAre("48 メニュー MN_Tally に対応する高級イベントルーチンが必要です。"));

    restart();
    // The first run has left its message in the box; clearing it lets the final check speak for
    // the second run only.
    h->box.clear_shown();
    routine("Tally", "GetEvent", "Tally_GetEvent");
    EXPECT_THAT(menu("MN_Tally"), ElementsAre("Private Sub MN_Tally_Click() 'Generated.",
                                              "   If Not PP_Order.Operable Then Exit Sub", "   If Tally_GetEvent() Then",
                                              "   End If", "End Sub", ""));
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// Two chains from a menu entry meet in one head item: the entry calls the
// derived routines in dependency order, and needs no routine of its own.  An
// element of a menu array hands its Index on.
TEST_F(MenuProcedures, AnEntryOfTheDevelopersOwnRecalculatesItsDerivedItems) {
    entries({"MN_Calc"});
    derived_item(0, "HD_Bbb", "Calc,");
    derived_item(1, "HD_Ccc", "Calc,");
    derived_item(2, "HD_Ddd", "Bbb,Ccc,");
    // Each string is one edge, source first. The edges into HD_Ddd stand at the front of the list,
    // yet HD_Ddd must be called last and only once, after HD_Bbb and HD_Ccc, so the order of the
    // calls cannot simply be that of the list.
    a.derivations.G_Derv = {"HD_Bbb,HD_Ddd", "HD_Ccc,HD_Ddd", "MN_Calc,HD_Bbb", "MN_Calc,HD_Ccc"};
    // The two items fed directly by the entry are called with an index argument, here the literal
    // 0. HD_Ddd is fed by other items: its call has no argument and is preceded by DerivedFrom,
    // which names HD_Ccc, the later of its two sources. The origin is written in upper case, as
    // the entry's name was passed.
    EXPECT_THAT(menu("MN_Calc"),
                ElementsAre("Private Sub MN_Calc_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
                            "   PP_Order.DerivedOrigin = \"MN_CALC\"", "   Call QN_Derived_Order_HD_Bbb(0)",
                            "   Call QN_Derived_Order_HD_Ccc(0)", "   PP_Order.DerivedFrom = \"HD_Ccc\"",
                            "   Call QN_Derived_Order_HD_Ddd()", "End Sub", ""));
    EXPECT_THAT(shown_texts(), IsEmpty());

    restart();
    // For an array element only the header and the argument of the two direct calls change; Index
    // takes the place of 0, and the call for HD_Ddd stays as it was.
    EXPECT_THAT(menu("MN_Calc", 0),
                ElementsAre("Private Sub MN_Calc_Click(Index As Integer) 'Generated.",
                            "   If Not PP_Order.Operable Then Exit Sub", "   PP_Order.DerivedOrigin = \"MN_CALC\"",
                            "   Call QN_Derived_Order_HD_Bbb(Index)", "   Call QN_Derived_Order_HD_Ccc(Index)",
                            "   PP_Order.DerivedFrom = \"HD_Ccc\"", "   Call QN_Derived_Order_HD_Ddd()", "End Sub", ""));
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// A command's recalculation comes after its gate and before its cursor tail;
// the edit menu's just before its end.
TEST_F(MenuProcedures, CommandsRecalculateBeforeTheirTail) {
    entries({"MN_DeleteCm", "MN_EditMn"});
    derived_item(0, "HD_Sum", "DeleteCm,");
    derived_item(1, "BD_Amt", "EditMn,");
    routine("DeleteCm", "GetEvent", "DeleteCm_GetEvent");
    routine("EditMn", "GetEvent", "EditMn_GetEvent");
    a.derivations.G_Derv = {"MN_DeleteCm,HD_Sum", "MN_EditMn,BD_Amt"};
    // The recalculation stands behind both End If lines, so it runs whether the gate let the
    // deletion through or not, and also after the beep for a mode below Cn_Mode4. It must still
    // come before the cursor line, which closes the procedure.
    EXPECT_THAT(menu("MN_DeleteCm"),
                ElementsAre("Private Sub MN_DeleteCm_Click() 'Generated.", "Dim Wk_Cursor As Integer",
                            "   If Not PP_Order.Operable Then Exit Sub", "   If DeleteCm_GetEvent() Then",
                            "   If PP_Order.Mode < Cn_Mode4 Then", "      Beep", "      Wk_Cursor = Cn_CuCurrent",
                            "   Else", "      Wk_Cursor = QN_DeleteCm_Order()", "   End If", "   End If",
                            "   PP_Order.DerivedOrigin = \"MN_DELETECM\"", "   Call QN_Derived_Order_HD_Sum(0)",
                            "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order", "End Sub", ""));

    restart();
    const Lines edit = menu("MN_EditMn");
    // Stepping back five places from the end is only valid on a vector of at least five lines, so
    // the test has to stop here when the output is shorter.
    ASSERT_GE(edit.size(), 5u);
    // Only the tail is compared, because the switching lines of the edit menu have tests of their
    // own below. Unlike the deletion above, the origin is emptied here and one call to
    // QN_RecalcBd_Order replaces the call to a routine named after the item.
    EXPECT_THAT(Lines(edit.end() - 5, edit.end()),
                ElementsAre("   End If", "   PP_Order.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Order", "End Sub", ""));
}

// With a real CM_Execute button on the form, the entry leaves the work to that button, and the
// usual Operable guard gives way to a test of the button's Enabled. SetFocus can fail at run time,
// hence On Error Resume Next: the click is passed on only if Err is still 0, and Err is reset
// afterwards.
TEST_F(MenuProcedures, ExecuteForwardsToItsButton) {
    entries({"MN_Execute"});
    control("CM_Execute", "CommandButton");
    EXPECT_THAT(menu("MN_Execute"),
                ElementsAre("Private Sub MN_Execute_Click() 'Generated.",
                            "   If Not FR_Order!CM_Execute.Enabled Then Beep: Exit Sub",
                            "   PP_Order.NeglectLostFocusCheck = True", "   On Error Resume Next",
                            "   FR_Order!CM_Execute.SetFocus", "   If Err = 0 Then SendMessage FR_Order!CM_Execute.hwnd, 245, 0, 0",
                            "   Err = 0", "End Sub", ""));

    restart();
    a.settings.G_SpecVarnok = true;
    EXPECT_EQ(menu("MN_Execute").at(5), "   If Err = 0 Then PP_Order.DoButtonClick = True");
}

TEST_F(MenuProcedures, ExecuteWithoutAButtonRunsTheCommandOnceAtATime) {
    // The developer's lower-case name: the standard header all the same; its
    // button "CM_execute" is no button.
    entries({"MN_execute"});
    // A matching name is not enough for forwarding; the control must also be a CommandButton. A
    // PictureBox therefore leaves the entry to run the command itself.
    control("CM_execute", "PictureBox");
    // Executing is tested and then set before the command starts, and reset only on the last line,
    // so a second click during the run leaves at once. The early exit has to stand before the flag
    // is set, or the flag would stay True. ExplicitExec is True just around the call of
    // QN_Execute_Order.
    EXPECT_THAT(menu("MN_execute"),
                ElementsAre("Private Sub MN_Execute_Click() 'Generated.", "Dim Wk_Cursor As Integer",
                            "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Executing Then Exit Sub",
                            "   PP_Order.Executing = True", "   PP_Order.ExplicitExec = True",
                            "   Wk_Cursor = QN_Execute_Order()", "   PP_Order.ExplicitExec = False",
                            "   If Wk_Cursor = Cn_CuInit Then PP_Order.SuppressGotLostFocus = 1",
                            "   If Wk_Cursor <> Cn_CuCurrent Then Call QN_CursorSub_Order(Wk_Cursor)",
                            "   PP_Order.Executing = False", "End Sub", ""));
}

TEST_F(MenuProcedures, DeleteCmInsideItsGate) {
    entries({"MN_DeleteCm"});
    routine("DeleteCm", "GetEvent", "DeleteCm_GetEvent");
    // The gate encloses the whole mode test, but the cursor line stays outside. When
    // DeleteCm_GetEvent returns False, Wk_Cursor still holds 0, the initial value of a Visual
    // Basic Integer, and is compared with Cn_CuInit all the same.
    EXPECT_THAT(menu("MN_DeleteCm"),
                ElementsAre("Private Sub MN_DeleteCm_Click() 'Generated.", "Dim Wk_Cursor As Integer",
                            "   If Not PP_Order.Operable Then Exit Sub", "   If DeleteCm_GetEvent() Then",
                            "   If PP_Order.Mode < Cn_Mode4 Then", "      Beep", "      Wk_Cursor = Cn_CuCurrent", "   Else",
                            "      Wk_Cursor = QN_DeleteCm_Order()", "   End If", "   End If",
                            "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order", "End Sub", ""));
    // A GetEvent routine for DeleteCm is accepted, but the log notes that such processing normally
    // belongs in the Delete routine. It is a hint only: the procedure is generated in full.
    EXPECT_THAT(h->log_lines(),
                Contains("*0 DeleteCm 高級イベントの処理は、普通 Delete 高級イベントルーチンで行うものです。"));
}

// The table covers the standard commands on a form where no entry, button or GetEvent routine is
// registered. The tails differ on purpose in the expectations: most compare Wk_Cursor with
// Cn_CuInit, MN_SelectCm uses >=, MN_NextCm moves the cursor unconditionally after storing its
// result in Wk_Int, and MN_Hardcopy assigns Wk_Cursor without acting on it.
TEST_F(MenuProcedures, CommandsAndTheirTails) {
    struct Case {
        const char* name;
        // kEnd is left out as well; the loop adds it, so the rows hold only what sets one command
        // apart from another.
        Lines body;  // after the header
    } cases[] = {
        {"MN_AppendC",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode = Cn_Mode1 Then",
          "      Beep", "      Wk_Cursor = Cn_CuCurrent", "   Else", "      Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)",
          "   End If", "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"MN_Cancel",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
          "   Wk_Cursor = QN_Cancel_Order()", "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"MN_First",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode >= Cn_Mode3 Then",
          "      Wk_Cursor = QN_First_Order(True)", "   Else", "      Beep", "      Wk_Cursor = Cn_CuCurrent", "   End If",
          "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"MN_NextCm",
         {"   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode >= Cn_Mode3 Then",
          "      Wk_Int = QN_NextCm_Order(True)", "   Else", "      Beep", "   End If", "   Call QN_CursorInit_Order"}},
        {"MN_SelectCm",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode = Cn_Mode2 Then",
          "      Beep", "      Wk_Cursor = Cn_CuCurrent", "   Else", "      Wk_Cursor = QN_SelectCm_Order(PP_Order.Mode)",
          "   End If", "   If Wk_Cursor >= Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"MN_SearchCm",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Executing Then Exit Sub",
          "   PP_Order.Executing = True", "   PP_Order.ExplicitExec = True", "   If PP_Order.Mode = Cn_Mode2 Then",
          "       Wk_Cursor = QN_Execute_Order()", "   Else", "      Beep", "   End If", "   PP_Order.ExplicitExec = False",
          "   If Wk_Cursor = Cn_CuInit Then PP_Order.SuppressGotLostFocus = 1",
          "   If Wk_Cursor <> Cn_CuCurrent Then Call QN_CursorSub_Order(Wk_Cursor)", "   PP_Order.Executing = False"}},
        {"MN_Slist",
         {"   If Not PP_Order.Operable Then Exit Sub", "   PP_Order.SlistSw = True", "   Call QN_Slist_Order"}},
        {"MN_ClearItm",
         {"   If Not PP_Order.Operable Then Exit Sub", "   Call QN_ClearItm_Order(False)", "   Call QN_CursorCurrent_Order"}},
        {"MN_Exit", {"   If Not PP_Order.Operable Then Exit Sub", "   FR_Order.Hide", "   Call QN_CursorCurrent_Order"}},
        {"MN_EndCm", {"   If Not PP_Order.Operable Then Exit Sub", "   PP_Order.CloseCode = 1", "   Call QN_EndCm_Order"}},
        {"MN_PrevItem",
         {"   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode <> Cn_Mode3 Then PP_Order.CursorDirection = Cn_Direction2: Wk_Bool = "
          "QN_CursorPrev_Order(PP_Order.Tx)"}},
        {"MN_Hardcopy",
         {"Dim Wk_Cursor As Integer", "   If Not PP_Order.Operable Then Exit Sub", "   Wk_Cursor = QN_Hardcopy_Order()"}},
        {"MN_Copy",
         {"   If Not PP_Order.Operable Then Exit Sub", "   Clipboard.Clear",
          "   If TypeOf Screen.ActiveControl Is TextBox Then", "      Clipboard.SetText Screen.ActiveControl.SelText",
          "   End If"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Mid counts from 1, so position 4 skips the three characters "MN_": "MN_AppendC" gives
        // "AppendC". The expected header is then put together in the standard spelling, although
        // menu() passes the name in upper case.
        const std::string word = vb::Mid(c.name, 4);
        EXPECT_THAT(menu(c.name), ElementsAreArray(Lines{"Private Sub MN_" + word + "_Click() 'Generated."} + c.body + kEnd));
    }
    // Having no routine is no error for a standard command, in contrast to an entry of the
    // developer's own such as MN_Tally.
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// In the table above MN_AppendC beeps in Cn_Mode1. Edition pqm drops that test with its Else
// branch and calls the command directly, while the guard and the cursor tail remain.
TEST_F(MenuProcedures, EditionPqmAppendsInEveryMode) {
    shell.G_Spec = "pqm";
    EXPECT_THAT(menu("MN_AppendC"), ElementsAre("Private Sub MN_AppendC_Click() 'Generated.", "Dim Wk_Cursor As Integer",
                                                "   If Not PP_Order.Operable Then Exit Sub",
                                                "   Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)",
                                                "   If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order", "End Sub", ""));
}

TEST_F(MenuProcedures, AUserDocumentCannotEnd) {
    a.form.G_UserDoc = true;
    // The guard and CloseCode are still written, but the call of QN_EndCm_Order is left out. The
    // reason goes to the log and not to the message box, so a test of shown_texts() would not see
    // it.
    EXPECT_THAT(menu("MN_EndCm"), ElementsAre("Private Sub MN_EndCm_Click() 'Generated.",
                                              "   If Not PP_Order.Operable Then Exit Sub", "   PP_Order.CloseCode = 1",
                                              "End Sub", ""));
    EXPECT_THAT(h->log_lines(), Contains("*0 ﾕｰｻﾞ ﾄﾞｷｭﾒﾝﾄ では MN_EndCm で終了できません。"));
}

// Without a MaxLength, or at Tx 18 and beyond, the text simply replaces the selection. Otherwise
// it is checked character by character, and the first one refused beeps and leaves before anything
// is assigned, so the item keeps its old content. The result is then fitted to MaxLB -
// Cn_Surplus4: with room for 5 and a text whose LenWid is 2, a right-aligned item gets three
// spaces in front, any other three behind. CIn is set before the new text goes into the control.
TEST_F(MenuProcedures, PasteKeepsTheCharactersTheItemAccepts) {
    EXPECT_THAT(
        menu("MN_Paste"),
        ElementsAre("Private Sub MN_Paste_Click() 'Generated.",
                    "Dim MaxLB As Integer, Wk_LnSt As Integer, Tx As Integer, Px As Integer",
                    "Dim Wk_Txt$, Wk_Str$, Wk_Moji$", "   If Not PP_Order.Operable Then Exit Sub",
                    "   Tx = Screen.ActiveControl.TabIndex", "   If TypeOf Screen.ActiveControl Is TextBox Then",
                    "      Wk_Txt$ = Clipboard.GetText()", "      MaxLB = Screen.ActiveControl.MaxLength",
                    "      If MaxLB = 0 Or Tx >= 18 Then", "         Screen.ActiveControl.SelText = Wk_Txt$", "      Else",
                    "         Px = QN_Px(PP_Order, Tx)", "         Wk_Str$ = Wk_Txt$", "         Wk_Txt$ = \"\"",
                    "         Do While Wk_Str$ <> \"\"", "            Wk_Moji$ = Left$(Wk_Str$, 1)",
                    "            If Not QN_KeyInOkChar(PP_Order, Wk_Moji$, CP_Order(Px).KeyInOkClass) Then Beep: Exit Sub",
                    "            Wk_Txt$ = Wk_Txt$ & Wk_Moji$", "            Wk_Str$ = Mid$(Wk_Str$, 2)", "         Loop",
                    "         If Screen.ActiveControl.Alignment = \"1\" Then",
                    "            Wk_Str$ = RightWid$(Wk_Txt$, MaxLB - Cn_Surplus4)", "            Wk_LnSt = LenWid(Wk_Str$)",
                    "            If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Space$(MaxLB - Cn_Surplus4 - Wk_LnSt) & Wk_Str$",
                    "            CP_Order(QN_Px(PP_Order, Tx)).CIn = Cn_ChrInput", "            Screen.ActiveControl = Wk_Str$",
                    "            Screen.ActiveControl.SelStart = MaxLB - Cn_Surplus4",
                    "            Screen.ActiveControl.SelLength = PP_Order.Override", "         Else",
                    "            Wk_Str$ = LeftWid$(Wk_Txt$, MaxLB - Cn_Surplus4)", "            Wk_LnSt = LenWid(Wk_Str$)",
                    "            If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Wk_Str$ & Space$(MaxLB - Cn_Surplus4 - Wk_LnSt)",
                    "            CP_Order(QN_Px(PP_Order, Tx)).CIn = Cn_ChrInput", "            Screen.ActiveControl = Wk_Str$",
                    "         End If", "      End If", "   End If", "End Sub", ""));
}

// Names that almost match a standard command must not pass as entries of the developer's own.
// Nothing is generated, not even a header, and exactly one message names the proper spelling:
// MN_Append and MN_Update are asked about as possible mistakes, the other six are to be renamed.
TEST_F(MenuProcedures, NearMissNamesAreRefused) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"MN_Append", "32 MN_Append の名前を変更してください。MN_AppendC の誤りでしょうか？"},
        {"MN_Data", "48 メニュー項目 MN_Data を MN_DataMn という名前に変更してください。"},
        {"MN_Delete", "48 メニュー項目 MN_Delete を MN_DeleteCm という名前に変更してください。"},
        {"MN_Edit", "48 メニュー項目 MN_Edit を MN_EditMn という名前に変更してください。"},
        {"MN_End", "48 メニュー項目 MN_End を MN_EndCm という名前に変更してください。"},
        {"MN_Next", "48 メニュー項目 MN_Next を MN_NextCm という名前に変更してください。"},
        {"MN_Select", "48 メニュー項目 MN_Select を MN_SelectCm という名前に変更してください。"},
        {"MN_Update", "32 MN_Update の名前を変更してください。MN_UpdateC の誤りでしょうか？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // ElementsAre accepts exactly one message, so those of the previous names have to be
        // cleared before each run.
        h->box.clear_shown();
        EXPECT_THAT(menu(c.name), IsEmpty());
        EXPECT_THAT(shown_texts(), ElementsAre(c.message));
    }
}

TEST_F(MenuProcedures, DetailRowCommandsWorkOnTheRowOfTheCursor) {
    // Without an extended body only the branch for the body rows is written; with one, a further
    // branch for Tx 13 to 15 would be expected, as in the test for MN_ClearDe below.
    a.form.G_EdC = 0;
    entries({"MN_InsertDe", "MN_UnDoDe"});
    routine("InsertDe", "GetEvent", "InsertDe_GetEvent");
    EXPECT_THAT(menu("MN_InsertDe"),
                ElementsAre("Private Sub MN_InsertDe_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
                            "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
                            "         If InsertDe_GetEvent() Then", "   If PP_Order.Tx >= 3 And PP_Order.Tx < 13 Then",
                            "      If (PP_Order.Tx - 3) \\ 2 + PP_Order.TopDe < PP_Order.LastDe Then",
                            "         Call QN_InsertDe_Order", "      End If", "   Else", "      Beep", "   End If",
                            "   End If", "   Call QN_CursorCurrent_Order", "End Sub", ""));
    restart();
    // Undoing needs neither the mode test nor a row under the cursor, so just the guard, the call
    // and the cursor line remain.
    EXPECT_THAT(menu("MN_UnDoDe"), ElementsAre("Private Sub MN_UnDoDe_Click() 'Generated.",
                                               "   If Not PP_Order.Operable Then Exit Sub", "      Call QN_UnDoDe_Order",
                                               "   Call QN_CursorCurrent_Order", "End Sub", ""));
}

TEST_F(MenuProcedures, ClearingARowWithoutBodyControlsStartsWithIfFalse) {
    a.form.G_BdC = 0;
    // "If False Then" opens the chain so that each range can be written as ElseIf, no matter which
    // one comes first. The extended body has one item per row, so Tx = 14 is the second visible
    // row, counted from TopEDe. A row that is already cleared is left alone without a beep.
    EXPECT_THAT(menu("MN_ClearDe"),
                ElementsAre("Private Sub MN_ClearDe_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
                            "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
                            "   If False Then", "   ElseIf PP_Order.Tx >= 13 And PP_Order.Tx < 16 Then",
                            "      If (PP_Order.Tx - 13) \\ 1 + PP_Order.TopEDe < PP_Order.LastEDe Then",
                            "         If Not QN_IsClearedEDe_Order(PP_Order.De) Then", "            Call QN_ClearDe2_Order",
                            "         End If", "      End If", "   Else", "      Beep", "   End If",
                            "   Call QN_CursorCurrent_Order", "End Sub", ""));

    restart();
    // G_BdC is still 0 from above, so the form now has no rows of either kind. MN_CopyDe then
    // yields no procedure at all, only the message that the form has no body items for it to work
    // on.
    a.form.G_EdC = 0;
    EXPECT_THAT(menu("MN_CopyDe"), IsEmpty());
    EXPECT_THAT(shown_texts(), ElementsAre("48 ボディ項目がないにもかかわらず、MN_CopyDe が指定されています。\r\n"
                                           "★このために、文法エラーが含まれたプログラムを生成する場合があります。"));
}

TEST_F(MenuProcedures, PullDownMenusSwitchTheirEntries) {
    entries({"MN_Oprt", "MN_Slist", "MN_DeleteCm", "MN_First", "MN_Last"});
    // Of the six items, three carry a value in the third argument: HD_Code, BD_Qty and TL_Sum.
    // Exactly these three get a branch that can switch MN_Slist on; the others appear nowhere in
    // the expected code.
    item_entry("HD_Code", "", "     1");
    item_entry("HD_Name", "");
    item_entry("BD_Qty", "", "     1");
    item_entry("BD_Price", "");
    item_entry("ED_Memo", "");
    item_entry("TL_Sum", "", "     1");
    // The counts per section have to agree with the entries registered above: two head, two body,
    // one extended body and one tail item.
    a.items.G_HdN = 2;
    a.items.G_BdN = 2;
    a.items.G_EdN = 1;
    a.items.G_TlN = 1;
    const std::string slist_on =
        "      If QN_GetInOutMode(CP_Order(PP_Order.Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And "
        "QN_IsEnable(CP_Order(PP_Order.Px).BlockNo, PP_Order.ActiveBlockNo) Then MN_Slist = True";
    // MN_Slist is switched off first, so it stays off wherever no branch matches. A body item
    // recurs in every row, hence the test with Mod: BD_Qty is the first of two items, which gives
    // Tx 3, 5, 7, 9 and 11. Head and tail items occur once and are compared directly, with 0 and
    // 16.
    EXPECT_THAT(menu("MN_Oprt"),
                ElementsAre("Private Sub MN_Oprt_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
                            "   MN_Slist = False", "   If False Then", "   ElseIf PP_Order.Tx = 0 Then", slist_on,
                            "   ElseIf (PP_Order.Tx - 3) Mod 2 = 0 And PP_Order.Tx >= 3 And PP_Order.Tx < 13 Then",
                            slist_on, "   ElseIf PP_Order.Tx = 16 Then", slist_on, "   End If",
                            "   If PP_Order.Mode = Cn_Mode4 Then", "      MN_DeleteCm = True", "   Else",
                            "      MN_DeleteCm = False", "   End If", "End Sub", ""));

    restart();
    // Only MN_First and MN_Last are registered among the navigation entries, so no other one is
    // switched. The limit Cn_Mode3 is the same that MN_First itself tests before it moves.
    EXPECT_THAT(menu("MN_DataMn"),
                ElementsAre("Private Sub MN_DataMn_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
                            "   If PP_Order.Mode >= Cn_Mode3 Then", "      MN_First = True", "      MN_Last = True",
                            "   Else", "      MN_First = False", "      MN_Last = False", "   End If", "End Sub", ""));

    // Edition pqm: the data menu switches nothing, the control menu the
    // deletion, the operation menu the navigation.
    shell.G_Spec = "pqm";
    restart();
    EXPECT_THAT(menu("MN_DataMn"), ElementsAre("Private Sub MN_DataMn_Click() 'Generated.",
                                               "   If Not PP_Order.Operable Then Exit Sub", "End Sub", ""));
    restart();
    // The block for MN_DeleteCm is line for line the one MN_Oprt held before the change of
    // edition.
    EXPECT_THAT(menu("MN_Ctrl"), ElementsAre("Private Sub MN_Ctrl_Click() 'Generated.",
                                             "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode = Cn_Mode4 Then",
                                             "      MN_DeleteCm = True", "   Else", "      MN_DeleteCm = False",
                                             "   End If", "End Sub", ""));
}

TEST_F(MenuProcedures, TheEditMenuOfAFormWithoutOtherEntries) {
    a.form.G_BdC = 0;
    a.form.G_EdC = 0;
    entries({"MN_EditMn"});
    // With nothing to switch, the constant and the guard are still written, so the procedure is
    // never refused or left out.
    EXPECT_THAT(menu("MN_EditMn"), ElementsAre("Private Sub MN_EditMn_Click() 'Generated.", "Const CF_TEXT = 1",
                                               "   If Not PP_Order.Operable Then Exit Sub", "End Sub", ""));
}

// Each entry is first set to False and then switched on under its conditions, except MN_Cancel,
// which gets its value in one assignment. MN_Indicate is registered but has no line in the result.
TEST_F(MenuProcedures, TheEditMenuSwitchesTheRowEntriesOfTheBody) {
    a.form.G_EdC = 0;
    entries({"MN_EditMn", "MN_Cancel", "MN_UnDoDe", "MN_DeleteDe", "MN_CopyDe", "MN_Indicate"});
    // MN_UnDoDe depends on the kind of the last operation. For kind 2 the limit shifts with
    // ActiveDe: if UnDoDeNo and LastDe are both 4, the entry stays off while ActiveDe is 0 or more
    // and comes on when it is negative. MN_DeleteDe needs a row before LastDe, whereas MN_CopyDe
    // stands outside that test and asks only that De is not 0.
    EXPECT_THAT(menu("MN_EditMn"),
                ElementsAre("Private Sub MN_EditMn_Click() 'Generated.", "Const CF_TEXT = 1",
                            "   If Not PP_Order.Operable Then Exit Sub",
                            "   MN_Cancel = (PP_Order.InitValStatus <> PP_Order.Mode)", "   MN_UnDoDe = False",
                            "   If PP_Order.Mode = Cn_Mode3 Then", "   ElseIf PP_Order.UnDoDeOp = 1 Then",
                            "      If QN_IsClearedDe_Order(PP_Order.UnDoDeNo) And PP_Order.UnDoDeNo <= PP_Order.LastDe Then "
                            "MN_UnDoDe = True",
                            "   ElseIf PP_Order.UnDoDeOp = 2 Then", "      If PP_Order.ActiveDe >= 0 Then",
                            "         If PP_Order.UnDoDeNo < PP_Order.LastDe Then MN_UnDoDe = True", "      Else",
                            "         If PP_Order.UnDoDeNo <= PP_Order.LastDe Then MN_UnDoDe = True", "      End If",
                            "   End If", "   MN_CopyDe = False", "   MN_DeleteDe = False",
                            "   If PP_Order.OnFocus And PP_Order.Tx >= 3 And PP_Order.Tx < 13 And PP_Order.Mode <> Cn_Mode3 Then",
                            "      If (PP_Order.Tx - 3) \\ 2 + PP_Order.TopDe < PP_Order.LastDe Then",
                            "         MN_DeleteDe = True", "      End If", "      If PP_Order.De <> 0 Then MN_CopyDe = True",
                            "   End If", "End Sub", ""));
}

TEST_F(MenuProcedures, TheEditMenuOfEditionPqmWithTheExtendedBodyAndCut) {
    shell.G_Spec = "pqm";
    a.form.G_BdC = 0;
    entries({"MN_EditMn", "MN_AppendC", "MN_SelectCm", "MN_ClearDe", "MN_Cut"});
    // The routine brings in a gate around all the switching lines, the resets to False included.
    // If it returns False, the entries keep the state they had.
    routine("EditMn", "GetEvent", "EditMn_GetEvent");
    const std::string cp = "CP_Order(PP_Order.Px)";
    // MN_AppendC is on without a condition, which fits the command of this edition, and
    // MN_SelectCm is off only in Cn_Mode2, where the command would beep. The conditions for MN_Cut
    // are nested instead of joined by And, because Visual Basic evaluates both sides of And:
    // SelLength is thus read only once TypeA has matched.
    EXPECT_THAT(
        menu("MN_EditMn"),
        ElementsAre("Private Sub MN_EditMn_Click() 'Generated.", "Const CF_TEXT = 1",
                    "   If Not PP_Order.Operable Then Exit Sub", "   If EditMn_GetEvent() Then", "   MN_AppendC = True",
                    "   If PP_Order.Mode <> Cn_Mode2 Then", "      MN_SelectCm = True", "   Else", "      MN_SelectCm = False",
                    "   End If", "   MN_ClearDe = False",
                    "   If PP_Order.OnFocus And PP_Order.Tx >= 13 And PP_Order.Tx < 16 And PP_Order.Mode <> Cn_Mode3 Then",
                    "      If (PP_Order.Tx - 13) \\ 1 + PP_Order.TopEDe < PP_Order.LastEDe Then",
                    "         If PP_Order.Tx >= 13 And PP_Order.Tx < 16 Then",
                    "            If Not QN_IsClearedEDe_Order(PP_Order.De) Then MN_ClearDe = True", "         End If",
                    "      End If", "   End If", "   MN_Cut = False",
                    "   If PP_Order.OnFocus And PP_Order.Tx >= 0 And PP_Order.Tx < 18 Then",
                    "      If " + cp + ".TypeA = Cn_NormalOrV Then",
                    "         If QN_Controls(PP_Order.CtB + PP_Order.Tx).SelLength > 0 Then",
                    "            If QN_GetInOutMode(" + cp + ".InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
                        cp + ".BlockNo, PP_Order.ActiveBlockNo) Then",
                    "               If " + cp + ".FixedFormat <> 1 Then",
                    "                  If Not IsNull(QN_Val5(" + cp +
                        ", (QN_Controls(PP_Order.CtB + PP_Order.Tx)))) Then MN_Cut = True",
                    "               End If", "            End If", "         End If", "      End If", "   End If", "   End If",
                    "End Sub", ""));
}

}  // namespace
}  // namespace korvale::generate::form
