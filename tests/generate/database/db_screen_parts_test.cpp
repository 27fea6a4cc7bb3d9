// The screen-parts module of a database screen, Jet and ODBC, against texts
// written from the required output: the whole module of a form with body
// controls for each kind, the variants of a form without body controls or
// without head and tail, a user document, DDE labels, a form without a key
// item, and the two places where the model code ends an operation instead of
// hanging or passing a failure off as success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "generate/database/screenparts/db_screen_parts.h"
#include "generate/gen_harness.h"
#include "generate/library/cursor_fixture.h"
#include "support/generated_module_check.h"

namespace korvale::generate::database {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using generate::testing::Golden;
using test_support::GenHarness;

// The module in its blocks: the head and each routine end with one empty
// line, and no block holds an empty line of its own.
std::vector<std::vector<std::string>> blocks(const std::vector<std::string>& lines) {
    // Starting with one empty block lets the first line be added through back() without a special
    // case.
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& l : lines) {
        // An empty line closes the current block by opening the next. Two in a row leave an empty
        // block between them, so a doubled empty line stays visible to the callers instead of
        // being swallowed.
        if (l.empty()) {
            out.push_back({});
        } else {
            out.back().push_back(l);
        }
    }
    // The empty line that ends the module has opened a block that nothing fills. The lines "a",
    // "", "b", "" thus give two blocks, and an empty module gives none.
    if (out.back().empty()) out.pop_back();
    return out;
}

// The name of every Sub and Function, in module order.
std::vector<std::string> routine_names(const std::vector<std::string>& lines) {
    // The match is tied to the start of the line, so "End Function" and indented lines are passed
    // over. The name runs up to the parenthesis and may hold any characters but a space or a
    // parenthesis, so 画_Append is taken whole. A header with a word such as Private in front would
    // not be listed.
    static const std::regex header(R"(^(Sub|Function) ([^ (]+)\()");
    std::vector<std::string> names;
    std::smatch m;
    for (const std::string& l : lines)
        if (std::regex_search(l, m, header)) names.push_back(m[2].str());
    // Neither sorted nor freed of duplicates, so comparing this list also checks the order of the
    // routines.
    return names;
}

// The module without the routines other writers put into it (the error
// routine, the transfer and the update routines), each block followed by its
// empty line.
std::vector<std::string> own_lines(const std::vector<std::string>& lines) {
    // The parenthesis at the end pins down the whole name: ORDER_Update and ORDER_UpdateC match,
    // ORDER_AppendC does not. The capitals after fromDBto and toDBfrom stand for the part moved,
    // as in ORDER_fromDBtoBD.
    static const std::regex foreign(R"(^(Sub|Function) (DB_Err|\S+_(fromDBto|toDBfrom)[A-Z]+|\S+_Update|\S+_UpdateC)\()");
    std::vector<std::string> out;
    for (const std::vector<std::string>& b : blocks(lines)) {
        // One matching header drops the whole block, so the comment lines above the header go with
        // it.
        if (std::any_of(b.begin(), b.end(), [](const std::string& l) { return std::regex_search(l, foreign); }))
            continue;
        out.insert(out.end(), b.begin(), b.end());
        // Puts back the empty line that blocks() took out. The whole-module texts below therefore
        // end with an empty line, while the texts compared with routine() do not.
        out.push_back("");
    }
    return out;
}

// The block whose header line is given; empty when there is none.
std::vector<std::string> routine(const std::vector<std::string>& lines, const std::string& header) {
    // The header must equal a whole line, including the 'Generated. mark. The block returned
    // begins with the comment line above the header, so index 0 is that comment and index 1 the
    // header.
    for (const std::vector<std::string>& b : blocks(lines))
        if (std::find(b.begin(), b.end(), header) != b.end()) return b;
    // An empty result satisfies a "does not contain" check, so a test that makes one on a routine
    // should also check its size or find a line in it.
    return {};
}

// Sets up a form ORDER with two command buttons and one item each for head, body and tail. A test
// first changes the settings in h that its case needs, then calls generate(), which reads them
// while writing the module; changes made afterwards have no effect on the lines returned.
struct DbScreenParts : ::testing::Test {
    DbScreenParts() : h(test_support::FreshTestDir("korvale_dbsp_"), "ORDER") {
        // The expected ORDER_AppendC and ORDER_Indicate switch these two buttons off and on.
        // CM_DELETECM, CM_EXECUTE and the others named in the Jet select routine are not in the
        // table, and their lines are expected all the same.
        for (const char* name : {"CM_AppendC", "CM_UpdateC"}) {
            analysis::CtrlRec button;
            button.ObjName = name;
            button.ObjClass = "COMMANDBUTTON";
            h.a.controls.G_Obj.push_back(button);
        }
        h.item(0, "HD_Code");
        h.item(0, "BD_Qty");
        h.item(0, "TL_Sum");
        // The counts are set apart from the items. Tests for a form without a part set its count
        // to 0 and leave the item in place, so the expected texts show that the count decides what
        // is written.
        h.a.form.G_HdC = 1;
        h.a.form.G_BdC = 1;
        h.a.form.G_TlC = 1;
    }
    ~DbScreenParts() override { std::filesystem::remove_all(h.dir); }

    // file_sys is "1" for Jet and "2" for ODBC. The key names the data routines and the list form,
    // so the default gives DB_Code_HD_Add and frmCode.
    std::vector<std::string> generate(const std::string& file_sys, const std::string& key = "Code") {
        // Must be set before the generator runs, since this setting decides between the two kinds
        // of module.
        h.a.settings.G_FileSys = file_sys;
        // Holding on to the returned output avoids relying on its index in the list. A test that
        // generates twice clears the list before the second call, as the same path is opened
        // again.
        OutputSink& out = OpenOutput(h.ctx, h.dir / "FR_ORDER.Dxx");
        GenScreenPartsDb(h.ctx, "ORDER", key);
        // The text is taken as a separate list of strings, which stays usable after a test clears
        // the outputs.
        std::vector<std::string> lines = GenHarness::lines_of(out);
        // Blocks balance and no routine is defined twice; the screen's end
        // command lives in the per-screen library, which is not here.
        EXPECT_THAT(test_support::CheckGeneratedModules({{"FR_ORDER.Dxx", lines}}, {}), IsEmpty());
        return lines;
    }

    GenHarness h;
};

// ORACLE through ODBC, key Code, head, body and tail controls: every line of
// the module's own routines, and the others in their places.
TEST_F(DbScreenParts, OdbcModuleWithBody) {
    const std::vector<std::string> lines = generate("2");
    // The routines stand in alphabetical order without regard to case, which puts ORDER_First
    // before ORDER_fromDBtoBD and ORDER_Select before ORDER_toDBfromBD. The 24 names include
    // neither ORDER_BeginTrans nor DB_Err, which are expected in the Jet module alone.
    EXPECT_THAT(routine_names(lines),
                ElementsAreArray({"ORDER_Append",      "ORDER_AppendC",     "ORDER_BeginPrg",    "ORDER_Close",
                                  "ORDER_CommitTrans", "ORDER_Current",     "ORDER_Delete",
                                  "ORDER_ErrorMsg",    "ORDER_First",       "ORDER_fromDBtoBD",  "ORDER_fromDBtoHD",
                                  "ORDER_fromDBtoTL",  "ORDER_Indicate",    "ORDER_Last",        "ORDER_Next",
                                  "ORDER_Open",        "ORDER_Prev",        "ORDER_Rollback",    "ORDER_Select",
                                  "ORDER_toDBfromBD",  "ORDER_toDBfromHD",  "ORDER_toDBfromTL",  "ORDER_Update",
                                  "ORDER_UpdateC"}));
    // own_lines() adds an empty line after each block it keeps, whether or not the module had one
    // at its end, so the last line has to be checked on the module itself.
    EXPECT_EQ(lines.back(), "");
    // In the expected code each database step is one branch of an If chain, so the first failure
    // skips the rest, rolls back and answers 0. The append adds head, then body, then commits, and
    // answers 5; the delete takes the body before the head and answers 2. The four moves just hand
    // a one-character word, such as 頭 for the first, to DB_Code_Change_Current. ORDER_CommitTrans
    // and ORDER_Rollback set DB_Locked to 0 on success and 1 on failure, and free the statement
    // handle in both cases.
    EXPECT_THAT(own_lines(lines), ElementsAreArray(Golden(R"VB(
Attribute VB_Name = "ORDER0100"
Option Explicit
'ORDER 画面部品
'
Public FD_ORDER_DataID '画面データ識別子
'
Public FD_ORDER_DataTC As Long '画面データ総数
Public FD_ORDER_DataNo As Long '画面データ番号
'
Public FD_ORDER_HD_SQL As String '現画面表示データのSQL
Public FD_ORDER_BD_SQL As String '現画面表示データのSQL

'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (追加処理)。
Function ORDER_Append() 'Generated.
    If DB_Locked = 0 Then
        rc = ORDER_Rollback()
    End If
    rc = DB_Code_Table_Lock()
    If rc <> 0 Then
        ORDER_Append = 0
        Exit Function
    End If
    If DB_Code_HD_Add < 0 Then 'ヘッドデータの追加
        Call QN_StatusOut(PP_ORDER, "既にデータが存在します。追加失敗", Cn_ClErrorStatus)
        ORDER_Append = 0
        rc = ORDER_Rollback()
    ElseIf DB_Code_BD_Add < 0 Then '明細データの追加
        Call QN_StatusOut(PP_ORDER, "既にデータが存在します。追加失敗", Cn_ClErrorStatus)
        ORDER_Append = 0
        rc = ORDER_Rollback()
    ElseIf ORDER_CommitTrans() <> 0 Then '処理を確定する(同時に排他も解除)
        Call QN_StatusOut(PP_ORDER, "追加を確定できませんでした。", Cn_ClErrorStatus)
        ORDER_Append = 0
        rc = ORDER_Rollback()
    Else '追加が正常終了したら
        Call QN_StatusOut(PP_ORDER, "伝票を発行しました。", vbBlack)
        ORDER_Append = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。
        Call DB_Code_HD_Count 'ヘッドデータの件数を取得
    End If
End Function

'追加モードへの移行の際のチェックを行う (追加モード)。
Function ORDER_AppendC() 'Generated.
Debug.Print "追加モード"
    Call QN_StatusClear(PP_ORDER, Cn_AllClear)
    'If FR_ORDER.BackColor <> &HC0C0C0 Then FR_ORDER.BackColor = &HC0C0C0
    FR_ORDER!CM_AppendC.Enabled = False
    FR_ORDER!CM_UpdateC.Enabled = False
    ORDER_AppendC = True
End Function

'プログラムの実行開始時の処理を行う (実行開始処理)。
Function ORDER_BeginPrg() 'Generated.
    If App.PrevInstance Then End
    FR_ORDER.Top = (Screen.Height - FR_ORDER.Height) \ 2
    FR_ORDER.Left = (Screen.Width - FR_ORDER.Width) \ 2
    ORDER_BeginPrg = True
End Function

'トランザクションファイルなどをクローズする (閉鎖)。
Function ORDER_Close() 'Generated.
    rc = ORDER_Rollback() '排他の解除
    Call DB_Code_Close
    ORDER_Close = True
    End '複数のﾌｫｰﾑ系ﾓｼﾞｭｰﾙからなるプロジェクトでは、End すると不都合な場合があります。
End Function

'トランザクションをコミットする。
Function ORDER_CommitTrans() 'Generated.
'戻り値 0 = 正常終了
'      -1 = エラー
    rc = DB_Code_Built_SQL("Commit", 0)
    rc = Call_SQL("変更の確定")
    If rc <> 0 Then
        ORDER_CommitTrans = -1
        DB_Locked = 1
    Else
        ORDER_CommitTrans = 0
        DB_Locked = 0
    End If
    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'ステートメントハンドルの初期化
End Function

'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (現画面)。
Function ORDER_Current() 'Generated.
Debug.Print "現画面"
    If IsNull(FD_ORDER_DataID) Then
        ORDER_Current = 0
    Else
        If Not DB_Code_HD_Read("選", FD_ORDER_DataID) Then
           ORDER_Current = 0
        Else
           ORDER_Current = DB_Code_BD_Read()
        End If
    End If
End Function

'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。
Function ORDER_Delete() 'Generated.
    If DB_Code_BD_Delete < 0 Then '明細データの削除
        Call QN_StatusOut(PP_ORDER, "削除データがありません。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    ElseIf DB_Code_HD_Delete < 0 Then 'ヘッドデータの削除
        Call QN_StatusOut(PP_ORDER, "削除データがありません。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    ElseIf ORDER_CommitTrans() <> 0 Then '処理を確定する(同時に排他も解除)
        Call QN_StatusOut(PP_ORDER, "削除を確定できませんでした。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    Else '削除が正常終了したら
        Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(" & Format$(FD_ORDER_DataID, "0") & ")", vbBlack)
        ORDER_Delete = 2 '2: 表示または更新モードにせよという指定。
        Call DB_Code_HD_Count 'ヘッドデータの件数取得
    End If
End Function

'エラーメッセージをここで一括して表示する (エラー表示)。
Function ORDER_ErrorMsg(ByVal Cd_Error) 'Generated.
Dim Msg$
    Select Case Cd_Error
        Case 1
            Msg$ = "エラーメッセージのサンプル。"
        Case Else
            Msg$ = "システムエラー。登録されていないメッセージ " & CStr(Cd_Error)
    End Select
    Beep
    Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
    ORDER_ErrorMsg = True
End Function

'処理対象のデータの中から、先頭画面に関するレコードを読み込む (先頭画面)。
Function ORDER_First() 'Generated.
Debug.Print "先頭画面"
    ORDER_First = DB_Code_Change_Current("頭")
End Function

'表示モードへの移行の際のチェックを行う (表示モード)。
Function ORDER_Indicate() 'Generated.
    If PP_ORDER.Mode = Cn_Mode1 And IsNull(FD_ORDER_DataID) Then
        ORDER_Indicate = False
    Else
Debug.Print "表示モード"
        If DB_Locked = 1 Then '排他されていたら
            rc = ORDER_Rollback() '排他を解除
        End If
        Call QN_StatusClear(PP_ORDER, Cn_AllClear)
        'If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_UpdateC.Enabled = True
        ORDER_Indicate = True
    End If
End Function

'処理対象のデータの中から、最終画面に関するレコードを読み込む (最終画面)。
Function ORDER_Last() 'Generated.
Debug.Print "最終画面"
    ORDER_Last = DB_Code_Change_Current("終")
End Function

'処理対象のデータの中から、現画面の次の画面に関するレコードを読み込む (次画面)。
Function ORDER_Next() 'Generated.
Debug.Print "次画面"
    ORDER_Next = DB_Code_Change_Current("次")
End Function

'トランザクションファイルなどをオープンする (開設)。
Function ORDER_Open() 'Generated.
Dim ReturnCode As Integer
'●必要に応じてファイル名を変更してください。
    Call DB_Code_Open(ReturnCode, DSN_DSN & DSN_UID & DSN_PWD & DSN_DB)
    If ReturnCode <> 0 Then
        '●エラー処理。
        QN_MsgBox "データベースのオープンエラーが発生しました。：" & CStr(ReturnCode), vbCritical, "DBｱｸｾｽｴﾗｰ"
        'End
    End If
    ORDER_Open = True
End Function

'処理対象のデータの中から、現画面の一つ前の画面に関するレコードを読み込む (前画面)。
Function ORDER_Prev() 'Generated.
Debug.Print "前画面"
    ORDER_Prev = DB_Code_Change_Current("前")
End Function

'トランザクションをロールバックする。
Function ORDER_Rollback() 'Generated.
'戻り値 0 = 正常終了
'      -1 = エラー
    rc = DB_Code_Built_SQL("Rollback", 0)
    rc = Call_SQL("変更の取消")
    If rc <> 0 Then
        ORDER_Rollback = -1
        DB_Locked = 1
    Else
        ORDER_Rollback = 0
        DB_Locked = 0
    End If
    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'ステートメントハンドルの初期化
End Function

'処理対象のデータを選択するために選択モードに移行する (選択モード)。
Function ORDER_Select() 'Generated.
Dim ReturnCode As Integer, SelectedValue
    Call QN_StatusClear(PP_ORDER, Cn_AllClear)
    'rc = ORDER_Rollback() '排他の解除
    frmCode.Show VbModal '●フォーム名を変更してください。
    SelectedValue = PP_ORDER.SlistCom
    PP_ORDER.SlistCom = Null
    If IsNull(SelectedValue) Then
        ORDER_Select = 0 '0: モード変更不可の指定。
    Else
        FD_ORDER_DataID = SelectedValue
        ORDER_Select = 2 '2: 表示または更新モードにせよという指定。
    End If
End Function

)VB")));
}

// A Jet database, with REM EQU aliases for the form base (画) and the key
// (受注): every line of the module's own routines, and the others in their
// places.
TEST_F(DbScreenParts, JetModuleWithBodyAndAliases) {
    // The two lists run in parallel: 受注 stands for Code and 画 for ORDER, so an entry added to one
    // needs its partner at the same index in the other.
    h.a.aliases.G_EquName = {"受注", "画"};
    h.a.aliases.G_EquValue = {"Code", "ORDER"};
    const std::vector<std::string> lines = generate("1");
    // Two routines come on top of the ODBC list, 画_BeginTrans and DB_Err. DB_Err has no form
    // prefix and stands between 画_Current and 画_Delete, so the order goes by the name after the
    // prefix.
    EXPECT_THAT(routine_names(lines),
                ElementsAreArray({"画_Append",     "画_AppendC",    "画_BeginPrg",   "画_BeginTrans", "画_Close",
                                  "画_CommitTrans", "画_Current",    "DB_Err",        "画_Delete",     "画_ErrorMsg",
                                  "画_First",      "画_fromDBtoBD", "画_fromDBtoHD", "画_fromDBtoTL", "画_Indicate",
                                  "画_Last",       "画_Next",       "画_Open",       "画_Prev",       "画_Rollback",
                                  "画_Select",     "画_toDBfromBD", "画_toDBfromHD", "画_toDBfromTL", "画_Update",
                                  "画_UpdateC"}));
    // The error routine records into this module's variables.
    EXPECT_THAT(lines, Contains("    画_DB_ErrCode = Err"));
    // The alias replaces the base in routine, variable and constant names, but FR_ORDER, PP_ORDER,
    // QN_EndCm_ORDER, frmCode and the field in DB_受注.Code keep the plain names. The key check
    // answers 0 when the record exists and 1 when it does not: the append goes on with 1, the
    // delete with 0. A move that reads a head record takes its key into FD_画_DataID and then reads
    // the body; on -10 it re-reads the current record, on other errors it sets the key to Null and
    // answers 0. 画_Select answers 0 if the chosen record is gone.
    EXPECT_THAT(own_lines(lines), ElementsAreArray(Golden(R"VB(
Attribute VB_Name = "ORDER0100"
Option Explicit
'画 画面部品
'
Public FD_画_DataID '画面データ識別子
'
Public FD_画_DataTC As Long '画面データ総数
Public FD_画_DataNo As Long '画面データ番号
'
Public 画_Trans_Mode As Boolean 'ﾄﾗﾝｻﾞｸｼｮﾝ状態 True: Start, False: End
Public 画_Edit_Mode As Boolean 'Edit状態(DAO) True: Edit, False: No
Public 画_DB_ErrCode 'DB access Error code
Public 画_DB_ErrMsg 'DB access Error Message
'
'●ＤＢアクセス設定情報
Public Const 画_DB_Name = "機器.mdb" 'DBﾌｧｲﾙ名
Public Const 画_TBL_Head = "機器名" 'Headﾃｰﾌﾞﾙ名
Public Const 画_IDX_Head = "受注" 'Headｲﾝﾃﾞｯｸｽ名
Public Const 画_TBL_Body = "構成品" 'Bodyﾃｰﾌﾞﾙ名
Public Const 画_IDX_Body = "受注" 'Bodyｲﾝﾃﾞｯｸｽ名
Public Const 画_Lock_Mode = True '排他制御 True:Read Lock False:Update ｴﾗｰ3197

'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (追加処理)。
Function 画_Append(ByVal 受注) 'Generated.
Dim ReturnCode As Integer, Msg$
Debug.Print "追加処理"
    Call 画_BeginTrans 'Trans.start
    ReturnCode = DB_受注_HD_Check(受注) 'Key Check
    If ReturnCode <> 1 Then
        If ReturnCode = 0 Then
            Msg$ = "既にデータが存在します。(" & Format$(受注, "0") & ")"
            ReturnCode = QN_MsgBox(Msg$, vbCritical, "DBｱｸｾｽｴﾗｰ")
        Else
            Msg$ = "追加できませんでした。Check(" & Format$(受注, "0") & ")"
        End If
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Append = 0
    ElseIf DB_受注_HD_Add() < 0 Then 'DB..HD Add
        Msg$ = "追加できませんでした。HD(" & Format$(受注, "0") & ")"
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Append = 0
    ElseIf DB_受注_BD_Add() < 0 Then 'DB..BD Add
        Msg$ = "追加できませんでした。BD(" & Format$(受注, "0") & ")"
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Append = 0
    Else
        Call QN_StatusOut(PP_ORDER, "伝票を発行しました。(" & Format$(受注, "0") & ")", vbBlack)
        Call 画_CommitTrans 'Commit
        'FD_画_DataTC = FD_画_DataTC + 1
        'FD_画_DataNo = FD_画_DataNo + 1
        画_Append = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。
    End If
End Function

'追加モードへの移行の際のチェックを行う (追加モード)。
Function 画_AppendC() 'Generated.
Debug.Print "追加モード"
    'Call QN_StatusClear(PP_ORDER, Cn_AllClear)
    'If FR_ORDER.BackColor <> &HC0C0C0 Then FR_ORDER.BackColor = &HC0C0C0
    FR_ORDER!CM_AppendC.Enabled = False
    FR_ORDER!CM_UpdateC.Enabled = False
    画_AppendC = True
End Function

'プログラムの実行開始時の処理を行う (実行開始処理)。
Function 画_BeginPrg() 'Generated.
    If App.PrevInstance Then End
    FR_ORDER.Top = (Screen.Height - FR_ORDER.Height) \ 2
    FR_ORDER.Left = (Screen.Width - FR_ORDER.Width) \ 2
    画_BeginPrg = True
End Function

'トランザクションを開始する。
Sub 画_BeginTrans() 'Generated.
    If 画_Trans_Mode Then
        CommitTrans
        BeginTrans
Debug.Print "Commit,Begin"
    Else
        BeginTrans
Debug.Print "Begin"
    End If
    画_Edit_Mode = False
    画_Trans_Mode = True
End Sub

'トランザクションファイルなどをクローズする (閉鎖)。
Function 画_Close() 'Generated.
Dim ReturnCode As Integer
    ReturnCode = DB_受注_Close
    画_Close = True
    End '複数のﾌｫｰﾑ系ﾓｼﾞｭｰﾙからなるプロジェクトでは、End すると不都合な場合があります。
End Function

'トランザクションをコミットする。
Sub 画_CommitTrans() 'Generated.
    If 画_Trans_Mode Then
        CommitTrans
Debug.Print "Commit"
    Else
Debug.Print "ﾄﾗﾝｻﾞｸｼｮﾝ処理ｼｰｹﾝｽｴﾗｰ Commit"
    End If
    画_Edit_Mode = False
    画_Trans_Mode = False
End Sub

'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (現画面)。
Function 画_Current() 'Generated.
Dim ReturnCode As Integer
Debug.Print "現画面"
    Call 画_BeginTrans 'Trans.start
    If IsNull(FD_画_DataID) Then
        画_Current = 0
    Else
        ReturnCode = DB_受注_HD_Read("選", FD_画_DataID)
        If ReturnCode < 0 Then
            If ReturnCode = -10 Then
                '●エラー処理。(排他でｷｬﾝｾﾙ)
                画_Current = 0
            Else
                '●エラー処理。(その他)
                画_Current = 0
            End If
        Else
            画_Current = DB_受注_BD_Read()
        End If
    End If
End Function

'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。
Function 画_Delete() 'Generated.
Dim ReturnCode As Integer, Msg$
Debug.Print "削除処理"
    Call 画_BeginTrans 'Trans.start
    ReturnCode = DB_受注_HD_Check(FD_画_DataID) 'Key Check
    If ReturnCode <> 0 Then
        If ReturnCode = 1 Then
            Msg$ = "削除データがありません。(" & Format$(FD_画_DataID, "0") & ")"
            ReturnCode = QN_MsgBox(Msg$, vbCritical, "DBｱｸｾｽｴﾗｰ")
        Else
            Msg$ = "削除できませんでした。Check(" & Format$(FD_画_DataID, "0") & ")"
        End If
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Delete = 0
    ElseIf DB_受注_BD_Delete() < 0 Then 'DB..BD Delete
        Msg$ = "削除できませんでした。BD(" & Format$(FD_画_DataID, "0") & ")"
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Delete = 0
    ElseIf DB_受注_HD_Delete() < 0 Then 'DB..HD Delete
        Msg$ = "削除できませんでした。HD(" & Format$(FD_画_DataID, "0") & ")"
        Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
        Call 画_Rollback 'Rollback
        画_Delete = 0
    Else
        Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(" & Format$(FD_画_DataID, "0") & ")", vbBlack)
        Call 画_CommitTrans 'Commit
        FD_画_DataID = Null
'        FD_画_DataTC = FD_画_DataTC - 1
'        FD_画_DataNo = FD_画_DataNo - 1
        画_Delete = 2 '2: 表示または更新モードにせよという指定。
    End If
End Function

'エラーメッセージをここで一括して表示する (エラー表示)。
Function 画_ErrorMsg(ByVal Cd_Error) 'Generated.
Dim Msg$
    Select Case Cd_Error
        Case 1
            Msg$ = "エラーメッセージのサンプル。"
        Case Else
            Msg$ = "システムエラー。登録されていないメッセージ " & CStr(Cd_Error)
    End Select
    Beep
    Call QN_StatusOut(PP_ORDER, Msg$, Cn_ClErrorStatus)
    画_ErrorMsg = True
End Function

'処理対象のデータの中から、先頭画面に関するレコードを読み込む (先頭画面)。
Function 画_First() 'Generated.
Dim ReturnCode As Integer
Debug.Print "先頭画面"
    Call 画_BeginTrans 'Trans.start
    'Call QN_StatusClear(PP_ORDER, Cn_AllClear)
    ReturnCode = DB_受注_HD_Read("頭")
    If ReturnCode < 0 Then
        If ReturnCode = -10 Then '排他ｴﾗｰ処理
            画_First = 画_Current()
        Else 'First ｴﾗｰ処理
            '●エラー処理。
            FD_画_DataID = Null
            画_First = 0
        End If
    Else
        FD_画_DataID = DB_受注.Code
        画_First = DB_受注_BD_Read()
    End If
End Function

'表示モードへの移行の際のチェックを行う (表示モード)。
Function 画_Indicate() 'Generated.
    If PP_ORDER.Mode = Cn_Mode1 And IsNull(FD_画_DataID) Then
        画_Indicate = False
    Else
Debug.Print "表示モード"
        'Call QN_StatusClear(PP_ORDER, Cn_AllClear)
        'If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_UpdateC.Enabled = True
        画_Indicate = True
    End If
End Function

'処理対象のデータの中から、最終画面に関するレコードを読み込む (最終画面)。
Function 画_Last() 'Generated.
Dim ReturnCode As Integer
Debug.Print "最終画面"
    Call 画_BeginTrans 'Trans.start
    ReturnCode = DB_受注_HD_Read("終")
    If ReturnCode < 0 Then
        If ReturnCode = -10 Then '排他ｴﾗｰ処理
            画_Last = 画_Current()
        Else 'Last ｴﾗｰ処理
            '●エラー処理。
            FD_画_DataID = Null
            画_Last = 0
        End If
    Else
        FD_画_DataID = DB_受注.Code
        画_Last = DB_受注_BD_Read()
    End If
End Function

'処理対象のデータの中から、現画面の次の画面に関するレコードを読み込む (次画面)。
Function 画_Next() 'Generated.
Dim ReturnCode As Integer
Debug.Print "次画面"
    Call 画_BeginTrans 'Trans.start
    ReturnCode = DB_受注_HD_Read("次")
    If ReturnCode < 0 Then
        If ReturnCode = -10 Then '排他ｴﾗｰ処理
            画_Next = 画_Current()
        Else 'Nextｴﾗｰ処理
            '●エラー処理。
            FD_画_DataID = Null
            画_Next = 0
        End If
    Else
        FD_画_DataID = DB_受注.Code
        画_Next = DB_受注_BD_Read()
    End If
End Function

'トランザクションファイルなどをオープンする (開設)。
Function 画_Open() 'Generated.
Dim ReturnCode As Integer
    ReturnCode = DB_受注_Open(QN_AppPath$ & 画_DB_Name)
    If ReturnCode < 0 Then
        '●エラー処理。
    End If
    画_Open = True
End Function

'処理対象のデータの中から、現画面の一つ前の画面に関するレコードを読み込む (前画面)。
Function 画_Prev() 'Generated.
Dim ReturnCode As Integer
Debug.Print "前画面"
    Call 画_BeginTrans 'Trans.start
    ReturnCode = DB_受注_HD_Read("前")
    If ReturnCode < 0 Then
        If ReturnCode = -10 Then '排他ｴﾗｰ処理
            画_Prev = 画_Current()
        Else 'Prevｴﾗｰ処理
            '●エラー処理。
            FD_画_DataID = Null
            画_Prev = 0
        End If
    Else
        FD_画_DataID = DB_受注.Code
        画_Prev = DB_受注_BD_Read()
    End If
End Function

'トランザクションをロールバックする。
Sub 画_Rollback() 'Generated.
    If 画_Trans_Mode Then
        Rollback
Debug.Print "Rollback"
    Else
Debug.Print "ﾄﾗﾝｻﾞｸｼｮﾝ処理ｼｰｹﾝｽｴﾗｰ Rollback"
    End If
    画_Edit_Mode = False
    画_Trans_Mode = False
End Sub

'処理対象のデータを選択するために選択モードに移行する (選択モード)。
Function 画_Select() 'Generated.
Dim ReturnCode As Integer, SelectedValue
    frmCode.Show VbModal '●フォーム名を変更してください。
    SelectedValue = PP_ORDER.SlistCom
    PP_ORDER.SlistCom = Null
    Select Case frmCode.OpeDsp.Caption '●フォーム名を変更してください。
        Case "新規登録"
             FR_ORDER!CM_DELETECM.Visible = False
             FR_ORDER!CM_EXECUTE.Visible = True
             FR_ORDER!CM_CANCEL.Visible = True
             FR_ORDER!CM_ENDCM.Visible = False
             画_Select = 5 '5: 追加モードに移行。
        Case "表示"
             FR_ORDER!CM_DELETECM.Visible = False
             FR_ORDER!CM_EXECUTE.Visible = False
             FR_ORDER!CM_CANCEL.Visible = False
             FR_ORDER!CM_ENDCM.Visible = False
             FD_画_DataID = SelectedValue
             ReturnCode = DB_受注_HD_Check(SelectedValue)
             If ReturnCode <> 0 Then '該当データが無ければモードを変えない
                 画_Select = 0 '0: モード変更不可の指定。
             Else
                 画_Select = 3 '3: 表示モードに移行。
             End If
        Case "更新"
             FR_ORDER!CM_DELETECM.Visible = False
             FR_ORDER!CM_EXECUTE.Visible = True
             FR_ORDER!CM_CANCEL.Visible = True
             FR_ORDER!CM_ENDCM.Visible = False
             FD_画_DataID = SelectedValue
             ReturnCode = DB_受注_HD_Check(SelectedValue)
             If ReturnCode <> 0 Then '該当データが無ければモードを変えない
                 画_Select = 0 '0: モード変更不可の指定。
             Else
                 画_Select = 4 '4: 更新モードに移行。
             End If
        Case "削除"
             FR_ORDER!CM_DELETECM.Visible = True
             FR_ORDER!CM_EXECUTE.Visible = False
             FR_ORDER!CM_CANCEL.Visible = False
             FR_ORDER!CM_ENDCM.Visible = False
             FD_画_DataID = SelectedValue
             ReturnCode = DB_受注_HD_Check(SelectedValue)
             If ReturnCode <> 0 Then '該当データが無ければモードを変えない
                 画_Select = 0 '0: モード変更不可の指定。
             Else
                 画_Select = 4 '4: 更新モードに移行。
             End If
        Case "参照登録"
             FR_ORDER!CM_DELETECM.Visible = False
             FR_ORDER!CM_EXECUTE.Visible = True
             FR_ORDER!CM_CANCEL.Visible = True
             FR_ORDER!CM_ENDCM.Visible = False
             FD_画_DataID = SelectedValue
             ReturnCode = DB_受注_HD_Check(SelectedValue)
             If ReturnCode <> 0 Then '該当データが無ければモードを変えない
                 画_Select = 0 '0: モード変更不可の指定。
             Else
                 画_Select = 15 '15: カレント画面を表示して追加モードに移行。
             End If
        Case "DUMMY"
             画_Select = 1 '1: 選択モードに移行。
        Case "終了"
             FD_画_DataID = SelectedValue
             ReturnCode = DB_受注_HD_Check(SelectedValue)
             画_Select = 3 '3: 表示モードに移行。
             PP_ORDER.CloseCode = 1
             Call QN_EndCm_ORDER
    End Select
End Function

)VB")));
}

// Without body controls: no body declarations or branches, the moves and
// the re-read answer 1, display mode is the short form; the Jet delete runs
// without a transaction, and a head delete that fails is reported as a
// failure, never as a deleted slip.
TEST_F(DbScreenParts, JetWithoutBody) {
    // Just the count changes; the item BD_Qty is still in the item table, so the checks below also
    // show that the item alone brings in no body code.
    h.a.form.G_BdC = 0;
    const std::vector<std::string> lines = generate("1");
    // Covers the constants for the body table and its index, ORDER_TBL_Body and ORDER_IDX_Body,
    // which the form with a body declares.
    EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("_Body"))));
    // Covers calls such as DB_Code_BD_Add and DB_Code_BD_Read over the whole module. A name like
    // ORDER_fromDBtoBD has no underscore after BD and does not match.
    EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("BD_"))));
    // With a body, the delete tells an absent record (1) from other answers of the key check and
    // shows a message box; here a nonzero answer of either sort leads to the same status line. The
    // comparison takes in the spacing, so the seven spaces inside the branches matter.
    EXPECT_THAT(routine(lines, "Function ORDER_Delete() 'Generated."), ElementsAreArray(Golden(R"VB(
'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。
Function ORDER_Delete() 'Generated.
    If DB_Code_HD_Check(FD_ORDER_DataID) <> 0 Then
       '●エラー処理。
       Call QN_StatusOut(PP_ORDER, "削除データがありません。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
       ORDER_Delete = 0
    ElseIf DB_Code_HD_Delete() < 0 Then 'DB..HD Delete
       '●エラー処理。
       Call QN_StatusOut(PP_ORDER, "削除できませんでした。HD(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
       ORDER_Delete = 0
    Else
       Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(" & Format$(FD_ORDER_DataID, "0") & ")", vbBlack)
       FD_ORDER_DataID = Null
'       FD_ORDER_DataTC = FD_ORDER_DataTC - 1
'       FD_ORDER_DataNo = FD_ORDER_DataNo - 1
       ORDER_Delete = 2 '2: 表示または更新モードにせよという指定。
    End If
End Function)VB")));
    // The form with a body first tests the mode and the key for Null and can answer False. This
    // one has no such test, enables the two buttons and answers True.
    EXPECT_THAT(routine(lines, "Function ORDER_Indicate() 'Generated."), ElementsAreArray(Golden(R"VB(
'表示モードへの移行の際のチェックを行う (表示モード)。
Function ORDER_Indicate() 'Generated.
    'Call QN_StatusClear(PP_ORDER, Cn_AllClear)
    'If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_UpdateC.Enabled = True
    ORDER_Indicate = True
End Function)VB")));
    // The 1 stands where the result of DB_Code_BD_Read() would be assigned. The line of
    // ORDER_Current is four spaces deeper because it lies inside one more If, the test of the key
    // for Null.
    for (const char* line : {"            ORDER_Current = 1", "        ORDER_First = 1", "        ORDER_Last = 1",
                             "        ORDER_Next = 1", "        ORDER_Prev = 1"})
        EXPECT_THAT(lines, Contains(line));
    // The append goes from the head step straight to the commit.
    const std::vector<std::string> append = routine(lines, "Function ORDER_Append(ByVal Code) 'Generated.");
    // Index 21 is read below without a bounds check, so 22 lines are needed; ASSERT ends the test
    // here if the routine is shorter or was not found.
    ASSERT_GE(append.size(), 22u);
    // Counting from the comment line at 0 and the header at 1, the key check fills 6 to 15, its
    // last line setting the answer to 0. The head step starts at 16 and has four lines under its
    // condition, 17 to 20.
    EXPECT_EQ(append[16], "    ElseIf DB_Code_HD_Add() < 0 Then 'DB..HD Add");
    // With a body, index 21 would hold the condition of the body step. An Else here means that the
    // success branch with the commit follows at once.
    EXPECT_EQ(append[21], "    Else");
}

// The head and last line of the declarations without body controls, for
// each kind.
TEST_F(DbScreenParts, DeclarationsWithoutBody) {
    // Cleared once for both runs: the setting stays in h while the kind changes from Jet to ODBC.
    h.a.form.G_BdC = 0;
    std::vector<std::string> lines = generate("1");
    // Block 0 holds the declarations, since the first empty line of the module comes after them.
    EXPECT_EQ(blocks(lines)[0].back(), "Public Const ORDER_Lock_Mode = True '排他制御 True:Read Lock False:Update ｴﾗｰ3197");
    // With a body, ORDER_TBL_Body and ORDER_IDX_Body stand between these two constants. Finding
    // the head index right before the lock mode shows that both are gone.
    EXPECT_EQ(blocks(lines)[0][blocks(lines)[0].size() - 2], "Public Const ORDER_IDX_Head = \"Code\" 'Headｲﾝﾃﾞｯｸｽ名");
    // Drops the output of the Jet run before generate() opens the same path again for the ODBC
    // run.
    h.ctx.g.outputs.clear();
    lines = generate("2");
    // With a body, FD_ORDER_BD_SQL would follow as the last declaration.
    EXPECT_EQ(blocks(lines)[0].back(), "Public FD_ORDER_HD_SQL As String '現画面表示データのSQL");
}

// ODBC without body controls: the delete's chain begins with "If False Then".
TEST_F(DbScreenParts, OdbcDeleteWithoutBody) {
    h.a.form.G_BdC = 0;
    const std::vector<std::string> lines = generate("2");
    // The body delete normally opens the chain with If, and the later steps are written as ElseIf.
    // With no body, a branch that cannot be taken opens the chain instead, so the ElseIf lines
    // after it remain valid Visual Basic and need no second form.
    EXPECT_THAT(routine(lines, "Function ORDER_Delete() 'Generated."), ElementsAreArray(Golden(R"VB(
'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。
Function ORDER_Delete() 'Generated.
    If False Then
    ElseIf DB_Code_HD_Delete < 0 Then 'ヘッドデータの削除
        Call QN_StatusOut(PP_ORDER, "削除データがありません。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    ElseIf ORDER_CommitTrans() <> 0 Then '処理を確定する(同時に排他も解除)
        Call QN_StatusOut(PP_ORDER, "削除を確定できませんでした。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    Else '削除が正常終了したら
        Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(" & Format$(FD_ORDER_DataID, "0") & ")", vbBlack)
        ORDER_Delete = 2 '2: 表示または更新モードにせよという指定。
        Call DB_Code_HD_Count 'ヘッドデータの件数取得
    End If
End Function)VB")));
    // The 1 replaces the result of the body read. This text is indented by 11 spaces, one fewer
    // than in the Jet module, and Contains compares whole lines.
    EXPECT_THAT(routine(lines, "Function ORDER_Current() 'Generated."), Contains("           ORDER_Current = 1"));
    // The append needs no such opening branch here: its head step comes first and carries the If,
    // so leaving out the body step is enough.
    EXPECT_THAT(lines, Not(Contains("    ElseIf DB_Code_BD_Add < 0 Then '明細データの追加")));
}

// ODBC with neither head nor tail controls: the access module writes no head
// routine, so none is called; the append's chain begins with "If False Then",
// the delete has no head step, the re-read reads the body rows alone.
TEST_F(DbScreenParts, OdbcWithoutHeadOrTail) {
    // Head and tail counts both go to 0, since the case at hand is a form that has neither; the
    // body count stays at 1.
    h.a.form.G_HdC = 0;
    h.a.form.G_TlC = 0;
    const std::vector<std::string> lines = generate("2");
    // Two things differ from the full append: the head step gives way to the branch that cannot be
    // taken, and the success branch no longer calls DB_Code_HD_Count, which is a head routine as
    // well.
    EXPECT_THAT(routine(lines, "Function ORDER_Append() 'Generated."), ElementsAreArray(Golden(R"VB(
'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (追加処理)。
Function ORDER_Append() 'Generated.
    If DB_Locked = 0 Then
        rc = ORDER_Rollback()
    End If
    rc = DB_Code_Table_Lock()
    If rc <> 0 Then
        ORDER_Append = 0
        Exit Function
    End If
    If False Then
    ElseIf DB_Code_BD_Add < 0 Then '明細データの追加
        Call QN_StatusOut(PP_ORDER, "既にデータが存在します。追加失敗", Cn_ClErrorStatus)
        ORDER_Append = 0
        rc = ORDER_Rollback()
    ElseIf ORDER_CommitTrans() <> 0 Then '処理を確定する(同時に排他も解除)
        Call QN_StatusOut(PP_ORDER, "追加を確定できませんでした。", Cn_ClErrorStatus)
        ORDER_Append = 0
        rc = ORDER_Rollback()
    Else '追加が正常終了したら
        Call QN_StatusOut(PP_ORDER, "伝票を発行しました。", vbBlack)
        ORDER_Append = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。
    End If
End Function)VB")));
    // The body step leads the chain, as it does in the full delete, so no opening "If False Then"
    // is needed. The head step and the closing call for the head count are both missing.
    EXPECT_THAT(routine(lines, "Function ORDER_Delete() 'Generated."), ElementsAreArray(Golden(R"VB(
'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。
Function ORDER_Delete() 'Generated.
    If DB_Code_BD_Delete < 0 Then '明細データの削除
        Call QN_StatusOut(PP_ORDER, "削除データがありません。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    ElseIf ORDER_CommitTrans() <> 0 Then '処理を確定する(同時に排他も解除)
        Call QN_StatusOut(PP_ORDER, "削除を確定できませんでした。(" & Format$(FD_ORDER_DataID, "0") & ")", Cn_ClErrorStatus)
        ORDER_Delete = 0
        rc = ORDER_Rollback()
    Else '削除が正常終了したら
        Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(" & Format$(FD_ORDER_DataID, "0") & ")", vbBlack)
        ORDER_Delete = 2 '2: 表示または更新モードにせよという指定。
    End If
End Function)VB")));
    // There is no head read whose failure could end the routine, so the inner If goes away and the
    // result of the body read is the answer as it stands. The Null test remains, because without a
    // key there is no current record to read.
    EXPECT_THAT(routine(lines, "Function ORDER_Current() 'Generated."), ElementsAreArray(Golden(R"VB(
'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (現画面)。
Function ORDER_Current() 'Generated.
Debug.Print "現画面"
    If IsNull(FD_ORDER_DataID) Then
        ORDER_Current = 0
    Else
        ORDER_Current = DB_Code_BD_Read()
    End If
End Function)VB")));
    // Sweeps the whole module, including the routines that are not compared in full above and
    // those that own_lines() would leave out. The offending line is printed with the failure.
    for (const std::string& line : lines) EXPECT_EQ(line.find("DB_Code_HD_"), std::string::npos) << line;
}

// A Jet form with neither head nor tail controls: the append goes from the
// key check straight to the body step.
TEST_F(DbScreenParts, JetAppendWithoutHeadOrTail) {
    h.a.form.G_HdC = 0;
    h.a.form.G_TlC = 0;
    const std::vector<std::string> append = routine(generate("1"), "Function ORDER_Append(ByVal Code) 'Generated.");
    // Index 16 is the highest one read below, so 17 lines are the least that will do; a routine
    // that was not found stops the test here too.
    ASSERT_GE(append.size(), 17u);
    // The key check is the same with or without a head, so its branch still ends at index 15 and
    // the next step starts at 16. In JetWithoutBody that place holds the head step.
    EXPECT_EQ(append[15], "        ORDER_Append = 0");
    EXPECT_EQ(append[16], "    ElseIf DB_Code_BD_Add() < 0 Then 'DB..BD Add");
    // The check at index 16 shows what follows the key check; this one rules out a head step
    // further down the chain.
    EXPECT_THAT(append, Not(Contains("    ElseIf DB_Code_HD_Add() < 0 Then 'DB..HD Add")));
}

// A lock conflict the user does not retry ends the re-read of the record
// shown: the routine never calls itself, so the question is not asked again
// without end; a move that meets the conflict re-reads the record shown once.
TEST_F(DbScreenParts, JetLockConflictEndsTheRead) {
    const std::vector<std::string> lines = generate("1");
    const std::vector<std::string> current = routine(lines, "Function ORDER_Current() 'Generated.");
    // The equals sign and space in front limit the match to a call whose result is assigned; the
    // header, "Function ORDER_Current()", does not match.
    EXPECT_THAT(current, Not(Contains(::testing::HasSubstr("= ORDER_Current()"))));
    // The search is for the whole line with its 12 spaces, the depth of the test for -10 inside
    // the failed head read.
    const auto conflict = std::find(current.begin(), current.end(), "            If ReturnCode = -10 Then");
    // Also covers a routine that was not found, which the check before it would let pass.
    ASSERT_NE(conflict, current.end());
    // Makes sure that conflict[2] exists: the If line is at 0, the error-handling comment at 1 and
    // the answer at 2.
    ASSERT_GE(current.end() - conflict, 3);
    // The answer 0 says that no record was read, the same as when the key is Null.
    EXPECT_EQ(conflict[2], "                ORDER_Current = 0");
    for (const char* event : {"First", "Last", "Next", "Prev"}) {
        const std::vector<std::string> move = routine(lines, std::string("Function ORDER_") + event + "() 'Generated.");
        // The header of a move carries its own name, so the one line counted is the call in the
        // branch for -10. A second call would mean another re-read, and a count of 0 would mean
        // that the branch, or the whole routine, is missing.
        EXPECT_EQ(std::count_if(move.begin(), move.end(),
                                [](const std::string& l) { return l.find("ORDER_Current()") != std::string::npos; }),
                  1)
            << event;
    }
}

// A user document: no line ends the program, and controls are named
// through Controls.
TEST_F(DbScreenParts, UserDocument) {
    // The flag and the reference go together: G_FormRef supplies the name RF_ORDER that the
    // expected lines use where a form has FR_ORDER.
    h.a.form.G_UserDoc = true;
    h.a.form.G_FormRef = "RF_ORDER";
    const std::vector<std::string> lines = generate("1");
    // A form's ORDER_BeginPrg has this line to end a second instance of the program.
    EXPECT_THAT(lines, Not(Contains("    If App.PrevInstance Then End")));
    // Compared in full because the point is an absence: in a form, an End statement follows the
    // assignment of True.
    EXPECT_THAT(routine(lines, "Function ORDER_Close() 'Generated."), ElementsAreArray(Golden(R"VB(
'トランザクションファイルなどをクローズする (閉鎖)。
Function ORDER_Close() 'Generated.
Dim ReturnCode As Integer
    ReturnCode = DB_Code_Close
    ORDER_Close = True
End Function)VB")));
    // The doubled backslash is C++ escaping for the single one in the module, which is integer
    // division in Visual Basic.
    EXPECT_THAT(lines, Contains("    RF_ORDER.Top = (Screen.Height - RF_ORDER.Height) \\ 2"));
    // A form writes the same access as FR_ORDER!CM_DELETECM. This line comes from the delete case
    // of ORDER_Select, the next one from ORDER_AppendC, so both the fixed buttons and those from
    // the control table are covered.
    EXPECT_THAT(lines, Contains("             RF_ORDER.Controls(\"CM_DELETECM\").Visible = True"));
    EXPECT_THAT(lines, Contains("    RF_ORDER.Controls(\"CM_AppendC\").Enabled = False"));
}

// The DDE labels of an ODBC form are linked at program start, one line per
// label in list order; a Jet form gets none.
TEST_F(DbScreenParts, DdeLabelsAtProgramStart) {
    // The list begins with a comma. The expected text has two link lines and none with an empty
    // name, so the part before the first comma must not count as a label.
    h.a.form.G_DdeLabels = ",DDE_Rate,DDE_Stock";
    // On Error Resume Next lets the program start go on when a link cannot be made, and On Error
    // GoTo 0 ends that before the routine returns, so later errors are reported again.
    EXPECT_THAT(routine(generate("2"), "Function ORDER_BeginPrg() 'Generated."), ElementsAreArray(Golden(R"VB(
'プログラムの実行開始時の処理を行う (実行開始処理)。
Function ORDER_BeginPrg() 'Generated.
    If App.PrevInstance Then End
    FR_ORDER.Top = (Screen.Height - FR_ORDER.Height) \ 2
    FR_ORDER.Left = (Screen.Width - FR_ORDER.Width) \ 2
    On Error Resume Next
    FR_ORDER.DDE_Rate.LinkMode = 1
    FR_ORDER.DDE_Stock.LinkMode = 1
    On Error GoTo 0
    ORDER_BeginPrg = True
End Function)VB")));
    // The output of the ODBC run has to go before the same file is opened for the Jet run; the
    // labels stay set, so the Jet check has something to leave out.
    h.ctx.g.outputs.clear();
    // Looks for the property name in the whole module and not just in ORDER_BeginPrg, so a link
    // line elsewhere would fail as well.
    EXPECT_THAT(generate("1"), Not(Contains(::testing::HasSubstr("LinkMode"))));
}

// Without a key item the data are named after the form: the list form and
// the key field carry the form base; Visual Basic 4 gets the alias line.
TEST_F(DbScreenParts, NoKeyItemAndVersion4) {
    // The setting stays at its default in the other tests, whose declarations are expected without
    // the Rem EQU line.
    h.shell.G_VbVer = "4";
    // The key is passed as the form base itself, in place of the default Code.
    const std::vector<std::string> lines = generate("1", "ORDER");
    const std::vector<std::string> head = blocks(lines)[0];
    // The slice below runs up to begin() + 7, so the block must hold at least seven lines before
    // the iterators are formed.
    ASSERT_GE(head.size(), 7u);
    // Skips the two opening lines, the VB_Name attribute and Option Explicit, and compares indexes
    // 2 to 6. The alias line at 4 brings a comment line of its own after it, so the first Public
    // declaration moves from index 4 to 6.
    EXPECT_EQ(std::vector<std::string>(head.begin() + 2, head.begin() + 7),
              (std::vector<std::string>{"'ORDER 画面部品", "'", "Rem EQU ORDER =", "'", "Public FD_ORDER_DataID '画面データ識別子"}));
    // With the key Code the same line reads frmCode.Show, so the name of the list form follows the
    // key argument.
    EXPECT_THAT(lines, Contains("    frmORDER.Show VbModal '●フォーム名を変更してください。"));
    // The key appears twice, as the name of the record and as its field. With aliases the two can
    // differ, as in DB_受注.Code; here both are the form base.
    EXPECT_THAT(lines, Contains("        FD_ORDER_DataID = DB_ORDER.ORDER"));
}

}  // namespace
}  // namespace korvale::generate::database
