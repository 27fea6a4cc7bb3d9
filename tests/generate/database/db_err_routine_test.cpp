// The database error routine DB_Err, in its Jet and ODBC forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/database/db_err_routine.h"
#include "generate/gen_harness.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Compares the generated Visual Basic function DB_Err line by line with the required text. The
// fixture opens one output, FR_ORDER.Dxx, in a fresh directory; a test sets the storage kind in
// G_FileSys, calls a writer and reads back through lines() what reached that output. Kind "1"
// makes GenDbErrRtn write the Jet form, while the ODBC form comes from PrintOdbcDbErr, which gets
// the output directly. For the other kinds tried, GenDbErrRtn has to leave the output empty.
// GoogleTest builds a new fixture for each test, so no lines carry over from one test to the next.
struct DbErr : ::testing::Test {
    // The member h is complete before the constructor body runs, which is why h.ctx and h.dir can
    // be used here to open the output.
    DbErr() : h(test_support::FreshTestDir("korvale_dberr_"), "ORDER") { OpenOutput(h.ctx, h.dir / "FR_ORDER.Dxx"); }
    ~DbErr() override { std::filesystem::remove_all(h.dir); }
    // Index 0 is the output the constructor opened; the tests in this fixture open no second one.
    std::vector<std::string> lines() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[0]); }
    test_support::GenHarness h;
};

// The last argument, "Uriage", becomes the prefix of the variables that record the error, as in
// Uriage_DB_ErrCode, while "ORDER" shows up nowhere in the text. The generated function answers
// -10 for error 3197, 10 or -10 for error 3260 depending on whether the user retries, and -1 for
// the rest.
TEST_F(DbErr, JetTurnsTheEngineErrorIntoARetryCode) {
    h.a.settings.G_FileSys = "1";
    GenDbErrRtn(h.ctx, "ORDER", "Uriage");
    // ElementsAreArray fixes the number and order of the lines as well as their text, so the
    // closing empty line is part of what the writer owes.
    EXPECT_THAT(lines(),
                ElementsAreArray(std::vector<std::string>{
                    "'ＤＢアクセスエラー処理。",
                    "Function DB_Err(ByVal MMsg$) As Integer 'Generated.",
                    "'●このプロシージャはライブラリにすることをお勧めいたします。",
                    "Dim ReturnCode As Integer, Msg$, CRLF$",
                    "    CRLF$ = Chr$(vbKeyReturn) & Chr$(10)",
                    "    Uriage_DB_ErrCode = Err",
                    "    Uriage_DB_ErrMsg = Error(Uriage_DB_ErrCode)",
                    "    Select Case Uriage_DB_ErrCode",
                    "        Case 3197 '排他:他で更新(共有ﾛｯｸ)",
                    "            Msg$ = \"このデータは他で更新されました。\" + CRLF$ + \"データを確認してください！\"",
                    "            ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DB排他ｴﾗｰ\")",
                    "            DB_Err = -10 '共有ﾛｯｸ排他ｴﾗｰ",
                    "        Case 3260 '排他:他で使用(排他ﾛｯｸ)",
                    "            Msg$ = \"このデータは他で使用中です。\" + CRLF$ + \"しばらくしてから再試行してください！\"",
                    "            ReturnCode = QN_MsgBox(Msg$, vbRetryCancel, \"排他使用中\")",
                    "            If ReturnCode = vbRetry Then",
                    "                DB_Err = 10 '再試行",
                    "            Else",
                    "                DB_Err = -10 'ｷｬﾝｾﾙ",
                    "            End If",
                    "        Case Else",
                    "            Msg$ = MMsg$ + CRLF$ + CStr(Uriage_DB_ErrCode) + \":\" + Uriage_DB_ErrMsg",
                    "            ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DBｱｸｾｽｴﾗｰ\")",
                    "            DB_Err = -1",
                    "    End Select",
                    "End Function",
                    "",
                }));
}

// The ODBC form, which the project's shared ODBC module holds.
TEST_F(DbErr, OdbcShowsTheDriverMessagesAndSetsTheRetryFlag) {
    h.a.settings.G_FileSys = "2";
    // This writer takes no form name and no prefix: the text is the same for whichever form is
    // generated, as it has to be for a routine that the whole project shares.
    PrintOdbcDbErr(h.ctx.out());
    // The generated loop joins up to three driver messages in W_Error, while Err_Msg and ErType
    // keep the value set by the last entry with a native code. With code 54 alone, ErType becomes
    // 5, so the box offers Retry and Cancel; Cancel sets DB_Retry to 1 and Retry sets it to 0.
    // Code 1, a duplicate key, leaves ErType at 0 and shows a plain message. The Case 54 message
    // is written as two adjacent literals, which C++ joins into one expected line.
    EXPECT_THAT(lines(),
                ElementsAreArray(std::vector<std::string>{
                    "'ODBCアクセス全般のエラー処理。",
                    "'●このプロシージャはライブラリにすることをお勧めいたします。",
                    "Function DB_Err(ByVal MMsg$) As Integer 'Generated.",
                    "Dim I As Integer",
                    "Dim W_Error As String",
                    "Dim ErType As Integer",
                    "Dim Err_Msg As String",
                    "    ErType = 0",
                    "    'TransEr = False '排他エラーフラグをFalseにする",
                    "    W_Error = \"\" 'エラー文字列を格納する変数を初期化",
                    "    DescribeError henv, hdbc, hstmt 'ドライバからエラーを取得する",
                    "    For I = 1 To 3",
                    "        If SQLErr(I) <> \"\" Then",
                    "            W_Error = W_Error & SQLErr(I)",
                    "        End If",
                    "        If SQLNErr(I) <> \"\" Then",
                    "            Select Case Val(SQLNErr(I))",
                    "                Case 900 To 999",
                    "                    Err_Msg = \"ＳＱＬ文エラーです。\"",
                    "                    ErType = 5",
                    "                Case 54",
                    "                    Err_Msg = \"指定されたデータは、他で使用中です。\" & Chr$(vbKeyReturn) & Chr$(10) & "
                    "\"再試行しますか？\"",
                    "                    ErType = 5",
                    "                Case 1",
                    "                    Err_Msg = \"キー項目が重複しています。\"",
                    "                    ErType = 0",
                    "                Case Else",
                    "                    Err_Msg = \"ODBC or RDBエラー\"",
                    "                    ErType = 0",
                    "            End Select",
                    "            'If Val(SQLNErr(I)) = 54 Then '排他を示すエラーコードが存在したら",
                    "            '    TransEr = True '排他エラーフラグをTrueにする",
                    "            'End If",
                    "        End If",
                    "    Next I",
                    "    Err_Msg = Err_Msg & W_Error",
                    "    Select Case ErType",
                    "        Case 0 'vbOkOnly",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical, MMsg$)",
                    "        Case 1 'vbOkCancel",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical + vbOKCancel, MMsg$)",
                    "        Case 2 'vbAbortRetryIgnore",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical + vbAbortRetryIgnore, MMsg$)",
                    "        Case 3 'vbYesNoCancel",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical + vbYesNoCancel, MMsg$)",
                    "        Case 4 'vbYesNo",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical + vbYesNo, MMsg$)",
                    "        Case 5 'vbRetryCancel",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical + vbRetryCancel, MMsg$)",
                    "        Case Else",
                    "            rc = QN_MsgBox(Err_Msg, vbCritical, MMsg$)",
                    "    End Select",
                    "    Select Case rc",
                    "        Case vbOK       'OK",
                    "        Case vbCancel   'Cancel",
                    "            If ErType = 5 Then",
                    "                DB_Retry = 1",
                    "            End If",
                    "        Case vbAbort    '中止",
                    "        Case vbRetry    '再試行",
                    "            DB_Retry = 0",
                    "        Case vbIgnore   '無視",
                    "        Case vbYes      'はい",
                    "        Case vbNo       'いいえ",
                    "        Case Else",
                    "    End Select",
                    "End Function",
                    "",
                }));
    // Besides the line comparison, the harness's own check of the named file must come back with
    // nothing to report.
    EXPECT_THAT(h.check({"FR_ORDER.Dxx"}), IsEmpty());
}

// Only a Jet screen-parts module holds its own error routine: the ODBC one
// stands once per project in the shared ODBC module.
TEST_F(DbErr, OtherStorageKindsWriteNothing) {
    // The four kinds share one output that is not emptied in between, so a line written for one
    // kind makes the later ones fail too; the first kind reported is the one to look at.
    for (const char* kind : {"0", "", "3", "2"}) {
        h.a.settings.G_FileSys = kind;
        GenDbErrRtn(h.ctx, "ORDER", "ORDER");
        EXPECT_THAT(lines(), IsEmpty()) << kind;
    }
}

}  // namespace
}  // namespace korvale::generate::database
