// The module every ODBC model module of a project shares (ODBC0000): what
// they would otherwise each declare under the same names.
#include "generate/database/db_err_routine.h"
#include "generate/database/model_code.h"
#include "generate/database/odbc_model.h"
#include "generate/database/odbc_module.h"

namespace korvale::generate::database {

void GenDbOdbcShared(GenContext& ctx, long buffer_length) {
    OutputSink& out = ctx.out();
    PrintModuleHead(out, kOdbcSharedModule, true);
    for (const char* line : {
             "'ODBC アクセスの共通部分 (プロジェクトに一つ)",
             "'",
             "Public DB_Locked As Integer '1 = 排他中  0 = 排他解除",
             "Public DB_Retry '再試行のチェック",
             "Public RecCnt As Long",
             "'",
             "'ODBC接続文字列の設定。●以下の xxxxx は要修正 (注 セミコロンは必須です)。",
             "Public Const DSN_DSN As String = \"DSN=xxxxx;\"",
             "Public Const DSN_UID As String = \"UID=xxxxx;\"",
             "'パスワードはソースに書かず、実行時に設定から読み込みます (DSN_PWD 関数)。",
             "Public Const DSN_DB As String = \"Database=xxxxx;\"",
             "'条件や並べ替えの定数定義",
             "Public Const SQL_Head_OrderA As String = \" Order By KCode ASC \" 'ヘッド部の並べ替え昇順",
             "Public Const SQL_Head_OrderD As String = \" Order By KCode DESC \" 'ヘッド部の並べ替え降順",
             "Public Const SQL_Record_Locked As String = \" For Update Nowait \" 'レコード排他ロックの指定",
             "Public Const SQL_Head_Primary As String = \" Where KCode \" 'ヘッド部の抽出キーの指定",
             "",
             // The password fragment of the connection string, read at run
             // time from the application's settings: the placeholder until
             // one is stored, and no fragment at all for an empty setting (the
             // DSN's own password, or the driver's prompt).
             "'ODBC接続文字列のパスワード部分。●パスワードは SaveSetting App.Title, \"ODBC\", \"PWD\" で設定してください。",
             "Public Function DSN_PWD() As String 'Generated.",
             "Dim Pwd As String",
             "    Pwd = GetSetting(App.Title, \"ODBC\", \"PWD\", \"xxxxx\")",
             "    If Pwd = \"\" Then",
             "        DSN_PWD = \"\" 'DSN に登録されたパスワードを使う",
             "    Else",
             "        DSN_PWD = \"PWD=\" & Pwd & \";\"",
             "    End If",
             "End Function",
             "",
         })
        out.print(line);
    OdbcSharedRoutines(out, buffer_length);
    PrintOdbcDbErr(out);
}

}  // namespace korvale::generate::database
