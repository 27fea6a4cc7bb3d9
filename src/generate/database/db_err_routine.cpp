#include "generate/database/db_err_routine.h"

namespace korvale::generate::database {

namespace {

void jet(OutputSink& out, const std::string& r) {
    out.print("'ＤＢアクセスエラー処理。");
    out.print("Function DB_Err(ByVal MMsg$) As Integer 'Generated.");
    out.print("'●このプロシージャはライブラリにすることをお勧めいたします。");
    out.print("Dim ReturnCode As Integer, Msg$, CRLF$");
    out.print("    CRLF$ = Chr$(vbKeyReturn) & Chr$(10)");
    out.print("    " + r + "_DB_ErrCode = Err");
    out.print("    " + r + "_DB_ErrMsg = Error(" + r + "_DB_ErrCode)");
    out.print("    Select Case " + r + "_DB_ErrCode");
    out.print("        Case 3197 '排他:他で更新(共有ﾛｯｸ)");
    out.print("            Msg$ = \"このデータは他で更新されました。\" + CRLF$ + \"データを確認してください！\"");
    out.print("            ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DB排他ｴﾗｰ\")");
    out.print("            DB_Err = -10 '共有ﾛｯｸ排他ｴﾗｰ");
    out.print("        Case 3260 '排他:他で使用(排他ﾛｯｸ)");
    out.print("            Msg$ = \"このデータは他で使用中です。\" + CRLF$ + \"しばらくしてから再試行してください！\"");
    out.print("            ReturnCode = QN_MsgBox(Msg$, vbRetryCancel, \"排他使用中\")");
    out.print("            If ReturnCode = vbRetry Then");
    out.print("                DB_Err = 10 '再試行");
    out.print("            Else");
    out.print("                DB_Err = -10 'ｷｬﾝｾﾙ");
    out.print("            End If");
    out.print("        Case Else");
    out.print("            Msg$ = MMsg$ + CRLF$ + CStr(" + r + "_DB_ErrCode) + \":\" + " + r + "_DB_ErrMsg");
    out.print("            ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DBｱｸｾｽｴﾗｰ\")");
    out.print("            DB_Err = -1");
    out.print("    End Select");
    out.print("End Function");
    out.print("");
}

}  // namespace

void PrintOdbcDbErr(OutputSink& out) {
    for (const char* line : {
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
         })
        out.print(line);
}

void GenDbErrRtn(GenContext& ctx, const std::string& form_base, const std::string& r) {
    (void)form_base;
    const std::string& kind = ctx.a.settings.G_FileSys;
    if (kind == "1") jet(ctx.out(), r);
    // The ODBC error routine is the same for every form: the project's
    // shared ODBC module holds it once.
}

}  // namespace korvale::generate::database
