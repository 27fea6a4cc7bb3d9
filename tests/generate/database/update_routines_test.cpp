// The update routines of the database screen-parts module, Jet and ODBC.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "generate/database/update_routines.h"
#include "generate/gen_harness.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each test gets an empty output file and a form with two command buttons, all held in the harness
// h. A test sets the file system and control counts under h.a, calls GenDbUpdateRtn once and reads
// the written lines back through lines(). The counts must be set before that call, because they
// decide which database steps appear. The expected text is Visual Basic source, compared string by
// string, so indentation and blank lines count.
struct Update : ::testing::Test {
    Update() : h(test_support::FreshTestDir("korvale_update_"), "ORDER") {
        // The file has to be open before a test calls lines(), which reads outputs[0].
        OpenOutput(h.ctx, h.dir / "FR_ORDER.Dxx");
        // Both buttons turn up in the ORDER_UpdateC text. Jet expects both disabled, while ODBC
        // expects CM_AppendC enabled and CM_UpdateC disabled.
        for (const char* name : {"CM_AppendC", "CM_UpdateC"}) {
            analysis::CtrlRec button;
            button.ObjName = name;
            button.ObjClass = "COMMANDBUTTON";
            h.a.controls.G_Obj.push_back(button);
        }
    }
    ~Update() override { std::filesystem::remove_all(h.dir); }
    std::vector<std::string> lines() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[0]); }
    test_support::GenHarness h;
};

// Jet nests the steps, each in the Else branch of the one before. The head update is expected
// although G_HdC is not set, unlike in the ODBC chain. Success commits, returns 1 and leaves by
// Exit Function, so the lines below the nest run only after a failure. They show Msg$ and roll
// back, then either exit with a message box when ORDER_Current() gives 0 or set the result to 0.
TEST_F(Update, JetWithBody) {
    h.a.settings.G_FileSys = "1";
    h.a.form.G_BdC = 3;
    GenDbUpdateRtn(h.ctx, "ORDER", "ORDER", "Abc");
    // All three failing steps assign the same text, so only its indentation differs: 8, 12 and 16
    // spaces.
    const std::string failed = "Msg$ = \"更新できませんでした。(\" & Format$(FD_ORDER_DataID, \"0\") & \")\"";
    EXPECT_THAT(lines(),
                ElementsAreArray(std::vector<std::string>{
                    "'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (更新処理)。",
                    "Function ORDER_Update() 'Generated.",
                    "Dim ReturnCode As Integer, Msg$",
                    "Debug.Print \"更新処理\"",
                    "    ReturnCode = DB_Abc_BD_Delete() 'DB..BD Delete",
                    "    If ReturnCode < 0 Then",
                    "        " + failed,
                    "    Else",
                    "        ReturnCode = DB_Abc_HD_Update() 'DB..HD Update",
                    "        If ReturnCode < 0 Then",
                    "            " + failed,
                    "        Else",
                    "            ReturnCode = DB_Abc_BD_Add() 'DB..BD Add",
                    "            If ReturnCode < 0 Then",
                    "                " + failed,
                    "            Else",
                    "                Call QN_StatusOut(PP_ORDER, \"伝票を更新しました。(\" & Format$(FD_ORDER_DataID, \"0\") & \")\", "
                    "vbBlack)",
                    "                Call ORDER_CommitTrans 'Commit",
                    "                ORDER_Update = 1 '1: 選択モードにせよという指定。",
                    "                Exit Function",
                    "            End If",
                    "        End If",
                    "    End If",
                    "    Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)",
                    "    Call ORDER_Rollback 'Rollback",
                    "    If ORDER_Current() = 0 Then",
                    "        Msg$ = \"元のデータがありません。(\" & Format$(FD_ORDER_DataID, \"0\") & \")\"",
                    "        ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DBｱｸｾｽｴﾗｰ\")",
                    "        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)",
                    "        Exit Function",
                    "    End If",
                    "    ORDER_Update = 0",
                    "End Function",
                    "",
                    "'更新モードへの移行の際のチェックを行う (更新モード)。",
                    "Function ORDER_UpdateC() 'Generated.",
                    "    'Call QN_StatusClear(PP_ORDER, Cn_AllClear)",
                    "    'If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF",
                    "Debug.Print \"更新モード\"",
                    "    FR_ORDER!CM_AppendC.Enabled = False",
                    "    FR_ORDER!CM_UpdateC.Enabled = False",
                    "    ORDER_UpdateC = True",
                    "End Function",
                    "",
                }));
}

// With no body the chain opens with If False Then, so the head step keeps the ElseIf form it has
// after a body delete. Visual Basic evaluates an ElseIf condition only when the earlier ones were
// false, so the commit runs only if the head update did not fail. The result is 2 here, where Jet
// returns 1.
TEST_F(Update, OdbcWithoutBody) {
    h.a.settings.G_FileSys = "2";
    h.a.form.G_HdC = 1;
    GenDbUpdateRtn(h.ctx, "ORDER", "ORDER", "Abc");
    const std::string id = "Format$(FD_ORDER_DataID, \"0\")";
    // In ORDER_UpdateC a nonzero rc from the lock call refuses the mode, and ReturnCnt picks the
    // message: 0 reports an update going on elsewhere, -1 a deleted record. The message box call
    // takes two expected lines because the generated statement continues after an underscore,
    // whereas adjacent C++ literals without a comma form a single line.
    EXPECT_THAT(lines(),
                ElementsAreArray(std::vector<std::string>{
                    "'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (更新処理)。",
                    "Function ORDER_Update() 'Generated.",
                    "    If False Then",
                    "    ElseIf DB_Abc_HD_Update < 0 Then 'ヘッドデータを更新",
                    "        Call QN_StatusOut(PP_ORDER, \"更新できません。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ORDER_Update = 0",
                    "        rc = ORDER_Rollback()",
                    // The completion only once the commit went through.
                    "    ElseIf ORDER_CommitTrans() <> 0 Then '上記３処理の確定(同時に現レコードの排他も解除される)",
                    "        Call QN_StatusOut(PP_ORDER, \"更新を確定できませんでした。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ORDER_Update = 0",
                    "        rc = ORDER_Rollback()",
                    "    Else '上記３処理がすべて正常終了したら",
                    "        Call QN_StatusOut(PP_ORDER, \"伝票を更新しました。(\" & " + id + " & \")\", vbBlack)",
                    "        ORDER_Update = 2 '2: 更新または表示モードにせよという指定。",
                    "        Call DB_Abc_HD_Count 'ヘッドデータ件数の取得",
                    "    End If",
                    "End Function",
                    "",
                    "'更新モードへの移行の際のチェックを行う (更新モード)。",
                    "Function ORDER_UpdateC() 'Generated.",
                    "Dim ReturnCnt As Integer",
                    "    Call QN_StatusClear(PP_ORDER, Cn_AllClear)",
                    "    'If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF",
                    "    rc = DB_Abc_Current_Lock(ReturnCnt) '現レコードに対し排他をかける",
                    "    If rc <> 0 Then '排他できなかったら",
                    "        ORDER_UpdateC = False '更新モードへは移行しない",
                    "        If ReturnCnt = 0 Then",
                    "            Call QN_StatusOut(PP_ORDER, \"他で更新中です。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ElseIf ReturnCnt = -1 Then",
                    "            rc = QN_MsgBox(\"表示されていたレコードが、他のユーザーによって削除されています。\" & "
                    "Chr$(vbKeyReturn) & Chr$(10) & _",
                    "            \"一覧から他のレコードを選択して処理を続行してください。\", vbCritical, \"現レコードエラー\")",
                    "            Call QN_StatusOut(PP_ORDER, \"このデータは存在しません。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        End If",
                    "        Exit Function",
                    "    End If",
                    "    FR_ORDER!CM_AppendC.Enabled = True",
                    "    FR_ORDER!CM_UpdateC.Enabled = False",
                    "    ORDER_UpdateC = True",
                    "    Call QN_StatusOut(PP_ORDER, \"排他中です。(\" & " + id + " & \")\", vbBlack)",
                    "End Function",
                    "",
                }));
    EXPECT_THAT(h.check({"FR_ORDER.Dxx"}), IsEmpty());
}

// The first two arguments differ only in this test, which shows that Uri_Rollback takes its prefix
// from the first one. Each step takes four lines, a condition and three lines of failure handling,
// so the conditions sit at indexes 2, 6 and 10.
TEST_F(Update, OdbcWithBodyChainsTheThreeSteps) {
    h.a.settings.G_FileSys = "2";
    h.a.form.G_HdC = 1;
    h.a.form.G_BdC = 1;
    GenDbUpdateRtn(h.ctx, "Uri", "ORDER", "Abc");
    const std::vector<std::string> l = lines();
    // Index 13 is the highest one read below, so 14 lines are needed. ASSERT ends the test here,
    // whereas EXPECT would go on into an out-of-range access.
    ASSERT_GE(l.size(), 14u);
    EXPECT_EQ(l[2], "    If DB_Abc_BD_Delete < 0 Then '明細データを一時削除");
    EXPECT_EQ(l[6], "    ElseIf DB_Abc_HD_Update < 0 Then 'ヘッドデータを更新");
    EXPECT_EQ(l[10], "    ElseIf DB_Abc_BD_Add < 0 Then '明細データを追加");
    EXPECT_EQ(l[13], "        rc = Uri_Rollback()");
}

// No head or tail controls: the access module has no head routines, so the
// chain holds the body steps and the commit alone.
TEST_F(Update, OdbcWithoutHead) {
    // G_HdC stays unset, so the chain starts with the body delete as a plain If, and the
    // DB_Abc_HD_Count call after a successful commit is gone too.
    h.a.settings.G_FileSys = "2";
    h.a.form.G_BdC = 1;
    GenDbUpdateRtn(h.ctx, "ORDER", "ORDER", "Abc");
    const std::string id = "Format$(FD_ORDER_DataID, \"0\")";
    const std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 21u);
    // Twenty-one lines cover all of ORDER_Update, the blank line after it and the heading comment
    // of the next function. The output after that is not compared.
    EXPECT_THAT(std::vector<std::string>(l.begin(), l.begin() + 21),
                ElementsAreArray(std::vector<std::string>{
                    "'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (更新処理)。",
                    "Function ORDER_Update() 'Generated.",
                    "    If DB_Abc_BD_Delete < 0 Then '明細データを一時削除",
                    "        Call QN_StatusOut(PP_ORDER, \"更新できません。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ORDER_Update = 0",
                    "        rc = ORDER_Rollback()",
                    "    ElseIf DB_Abc_BD_Add < 0 Then '明細データを追加",
                    "        Call QN_StatusOut(PP_ORDER, \"更新できません。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ORDER_Update = 0",
                    "        rc = ORDER_Rollback()",
                    "    ElseIf ORDER_CommitTrans() <> 0 Then '上記３処理の確定(同時に現レコードの排他も解除される)",
                    "        Call QN_StatusOut(PP_ORDER, \"更新を確定できませんでした。(\" & " + id + " & \")\", Cn_ClErrorStatus)",
                    "        ORDER_Update = 0",
                    "        rc = ORDER_Rollback()",
                    "    Else '上記３処理がすべて正常終了したら",
                    "        Call QN_StatusOut(PP_ORDER, \"伝票を更新しました。(\" & " + id + " & \")\", vbBlack)",
                    "        ORDER_Update = 2 '2: 更新または表示モードにせよという指定。",
                    "    End If",
                    "End Function",
                    "",
                    "'更新モードへの移行の際のチェックを行う (更新モード)。",
                }));
}

// File system 0 gives no text at all, neither ORDER_Update nor ORDER_UpdateC, though the output
// file has been opened.
TEST_F(Update, RandomFilesWriteNothing) {
    h.a.settings.G_FileSys = "0";
    GenDbUpdateRtn(h.ctx, "ORDER", "ORDER", "Abc");
    EXPECT_THAT(lines(), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::database
