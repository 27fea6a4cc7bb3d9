// The access routines of the ODBC module: body and head reads and writes,
// the record and table locks, connecting, executing and fetching.
#include <initializer_list>

#include "generate/database/odbc_model.h"

namespace korvale::generate::database {

namespace {

// SQL_CLOSE drops the open cursor but keeps hstmt allocated. The printed routines share that one
// handle, and a cursor left open would make the driver refuse the next statement on it.
constexpr const char* kRelease = "rc = SQLFreeStmt(hstmt, SQL_CLOSE)";
constexpr const char* kReleaseNote = "rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化";
constexpr const char* kFetch = "rc = SQLFetch(hstmt) 'SQL文の結果を一行ずつ取り出す";
constexpr const char* kFetched = "If rc = SQL_SUCCESS Then '結果が存在すれば実際にデータを取り出す";
// Tests the result of Call_SQL, so both -1 (the statement failed) and -2 (no statement handle)
// count as failure.
constexpr const char* kFailed = "If rc <> 0 Then 'SQL文が実行されなかったら";
constexpr const char* kResults = "'戻り値 0 = 正常終了";
constexpr const char* kError = "'      -1 = エラー";

// n must not be negative: the cast would turn it into a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// One routine being written: its lines at the indentation given.
class Writer {
public:
    Writer(OutputSink& out, const OdbcModel& m) : out_(out), m_(m) {}

    void line(int indent, const std::string& text) { out_.print(blanks(indent) + text); }
    void lines(int indent, std::initializer_list<std::string> texts) {
        for (const std::string& t : texts) line(indent, t);
    }
    // The caller gives the whole header line, and end() closes it with End Function, so a Sub
    // cannot be written with this pair.
    void begin(const std::string& comment, const std::string& header) {
        out_.print(comment);
        out_.print(header);
    }
    void end() {
        out_.print("End Function");
        out_.print("");
    }

    // "rc = Call_SQL(...)" with its comment.
    void run(int indent, const std::string& what, const std::string& comment = " 'SQL文の実行") {
        // what is more than a label: Call_SQL hands it to DB_Err when the statement fails, so it
        // names the operation that went wrong.
        line(indent, "rc = Call_SQL(\"" + what + "\")" + comment);
    }
    std::string result(const std::string& routine, int value) const {
        // Assigning to the function's name sets the return value without leaving the routine, so a
        // later assignment overrides this one.
        return "DB_" + m_.s + "_" + routine + " = " + std::to_string(value) + " '戻り値" + std::to_string(value) + "をセット";
    }
    // The lines of a fetched row: DB_<s>.<member> = DB_SQLGetData(n), one per
    // column in order.
    void columns(int indent, const std::vector<std::string>& list) {
        // Columns are numbered from 1 in the order of the select list, so list must be the member
        // list that matches the statement. Reading them in ascending order also suits drivers that
        // cannot go back to an earlier column.
        for (std::size_t i = 0; i < list.size(); ++i)
            line(indent, "DB_" + m_.s + "." + list[i] + " = DB_SQLGetData(" + std::to_string(i + 1) + ")");
    }
    // The position cases of HD_Check and HD_Read; calls: the builder's line
    // per position in the order "選", "頭", "終", "前", "次", "排" (empty for
    // a position the routine has no case for).
    void positions(const std::string& routine, const std::vector<std::string>& calls) {
        // Indexed by the position in calls, so calls may hold at most six entries; a shorter list
        // leaves out the positions at the end.
        static const char* const kCases[] = {
            "Case \"選\" '選(現画面ボタン)から呼び出されたら",   "Case \"頭\" '先(先頭画面ボタン)から呼び出されたら",
            "Case \"終\" '終(最終画面ボタン)から呼び出されたら",  "Case \"前\" '前(前画面ボタン)から呼び出されたら",
            "Case \"次\" '次(次画面ボタン)から呼び出されたら",    "Case \"排\" '排(レコードのロック)から呼び出されたら"};
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].empty()) continue;
            line(8, kCases[i]);
            line(12, calls[i]);
        }
        // A position without a case ends the routine with False before any SQL runs.
        line(8, "Case Else '上記以外なら");
        line(12, "DB_" + m_.s + "_" + routine + " = False 'エラーとする");
        line(12, "Exit Function");
    }
    // Gives, for example, rc = DB_S_Built_SQL("BD_Read3", KeyData). The statement arrives in
    // SQLIn; rc is no status here and is set again by the call that runs the statement. Without a
    // key the builder falls back on the screen's DataID.
    std::string built(const std::string& mode, const std::string& key = "") const {
        return "rc = DB_" + m_.s + "_Built_SQL(\"" + mode + "\"" + (key.empty() ? "" : ", " + key) + ")";
    }

private:
    OutputSink& out_;
    // A reference, so the model must outlive the writer.
    const OdbcModel& m_;
};

}  // namespace

// Prints the routines that add, delete and read the detail rows. They use the builder's BD_ modes,
// which exist under the same body_present condition that guards this call.
void OdbcBodyRoutines(OutputSink& out, const OdbcModel& m) {
    Writer w(out, m);
    const std::string& s = m.s;
    const std::string id = "FD_" + m.r + "_DataID";

    w.begin("'明細データ追加。", "Function DB_" + s + "_BD_Add() As Integer 'Generated.");
    w.lines(0, {"'戻り値 0 = 正常終了(および、明細がなく追加の必要がない場合)", kError, "Dim MeisaiIndex As Integer"});
    // The rows run from 0 to LastDe - 1. With LastDe at 0 the loop is skipped and the result stays
    // 0.
    w.lines(4, {"MeisaiIndex = 0", "DB_" + s + "_BD_Add = 0",
                "Do While MeisaiIndex < PP_" + m.fb + ".LastDe '明細行回ループ"});
    // The screen row has to be copied into DB_<s> before the builder runs, because the insert text
    // reads its values from the record's members.
    w.lines(8, {"Call " + m.r + "_toDBfromBD(MeisaiIndex)", "'以下の行でSQL文を生成(条件やデータを付加する)",
                w.built("BD_Add", id)});
    w.run(8, "明細データ追加", " 'SQLの実行(この場合明細の追加)");
    w.line(8, "If rc <> 0 Then 'SQLが実行されなかったら");
    // A failed row sets -1 and the loop goes on. No later row resets it, and the test after the
    // loop writes 0 if no row has failed.
    w.line(12, w.result("BD_Add", -1));
    // Closed inside the loop, since the next row's insert runs on the same handle.
    w.lines(8, {"End If", kReleaseNote, "MeisaiIndex = MeisaiIndex + 1 '明細行数を加算"});
    w.lines(4, {"Loop", "If DB_" + s + "_BD_Add <> -1 Then 'SQLの実行にすべて成功したら"});
    w.line(8, w.result("BD_Add", 0));
    w.line(4, "End If");
    w.end();

    w.begin("'明細データ削除。", "Function DB_" + s + "_BD_Delete() As Integer 'Generated.");
    w.lines(0, {"'戻り値 0 = 正常終了(および、明細がなく削除の必要がない場合)", kError});
    // Runs the statement directly instead of through Call_SQL, which accepts SQL_SUCCESS alone;
    // here SQL_SUCCESS_WITH_INFO counts as success too.
    w.lines(4, {"'以下の処理は削除の場合のみ(他の処理は関数で行っている)", w.built("BD_Delete"),
                std::string("rc = ") + kExecDirect + " 'SQLの実行",
                "If rc = SQL_SUCCESS Or rc = SQL_SUCCESS_WITH_INFO Then 'SQLが実行されたら"});
    w.line(8, w.result("BD_Delete", 0));
    w.line(4, "Else 'SQLが実行されなかったら");
    // DB_Err comes before the SQLFreeStmt line, because a further ODBC call on the handle discards
    // the error records of the failed one.
    w.lines(8, {"rc = DB_Err(\"明細データの削除\") 'RDBからのエラー取得処理", w.result("BD_Delete", -1)});
    w.lines(4, {"End If", kReleaseNote});
    w.end();

    w.begin("'明細データ読込。", "Function DB_" + s + "_BD_Read(Optional ByVal Mode) As Integer 'Generated.");
    w.lines(0, {"Dim MeisaiIndex As Integer", "Dim ColNo As Integer"});
    // CStr turns a Mode that was not passed into a text other than "排", so a plain call takes the
    // read without the lock.
    w.lines(4, {"MeisaiIndex = 0", "If CStr(Mode) = \"排\" Then '排他として呼び出されていたら"});
    w.line(8, w.built("BD_Read2"));
    w.line(4, "Else");
    w.line(8, w.built("BD_Read"));
    w.line(4, "End If");
    w.run(4, "明細データ読み込み");
    w.line(4, kFailed);
    w.line(8, w.result("BD_Read", -1));
    w.line(4, "Else 'SQL文が実行さたら");
    // The test stands at the end, so one fetch is tried even when there are no rows. MeisaiIndex
    // grows with each row fetched and is both the screen row and the count.
    w.line(8, "Do '明細データの読み出しを開始する");
    w.lines(12, {kFetch, kFetched});
    w.columns(16, m.body_members);
    w.lines(16, {"Call " + m.r + "_fromDBtoBD(MeisaiIndex)", "MeisaiIndex = MeisaiIndex + 1"});
    w.line(12, "End If");
    // Three rows return 3, no rows return 1, and a failed statement returned -1 above. A head
    // without details is therefore a success for callers, and 1 does not prove that a row was
    // read.
    w.lines(8, {"Loop While rc = SQL_SUCCESS", "If MeisaiIndex <> 0 Then"});
    w.line(12, "DB_" + s + "_BD_Read = MeisaiIndex");
    w.line(8, "Else");
    w.line(12, "DB_" + s + "_BD_Read = 1");
    w.line(8, "End If");
    w.lines(4, {"End If", kReleaseNote});
    w.end();
}

// Prints the routines that move to another record, close the connection and lock the current
// record. Change_Current calls Current_Lock in update mode and HD_Read with BD_Read otherwise.
void OdbcCurrentRoutines(OutputSink& out, const OdbcModel& m) {
    Writer w(out, m);
    const std::string& s = m.s;
    const std::string id = "FD_" + m.r + "_DataID";
    const std::string pp = "PP_" + m.fb;
    const std::string routine = "DB_" + s + "_Change_Current";

    w.begin("'First, Next, Prev, Last 高級イベントルーチンで表示レコードを移動する場合の処理。",
            "Function " + routine + "(ByVal Position$) As Integer 'Generated.");
    w.lines(0, {"Dim ReturnID", "Dim WorkID", "Dim RecCnt As Integer"});
    // The rollback line is live; the If and End If around it are printed as comments. WorkID keeps
    // the old key because HD_Check overwrites the DataID with the key it finds, and the old record
    // is needed again if the new one cannot be locked.
    w.lines(4, {"'If DB_Locked = 1 Then '排他されていたら", "rc = " + m.r + "_Rollback() '排他の解除", "'End If",
                "ReturnID = " + id + " '現表示データの識別子を引数に転記",
                "WorkID = " + id + "   '現表示データの識別子を一時待避"});
    if (m.head_present) {
        // From here on the DataID names the target record. When none is found it becomes Null and
        // the routine returns 0.
        w.line(4, "If Not DB_" + s + "_HD_Check(Position$, ByVal ReturnID) Then");
        w.lines(8, {id + " = Null", routine + " = 0", "Exit Function"});
        w.line(4, "End If");
    }
    w.line(4, "If " + pp + ".Mode = 4 Then '更新モードか？");
    // RecCnt is the local variable declared above. ReturnCnt is not ByVal, so Current_Lock can
    // write the row count of its body read into it.
    w.lines(8, {"rc = DB_" + s + "_Current_Lock(RecCnt)", "If rc <> 0 Then"});
    // The new record could not be locked, so the old key is put back and locked again, since the
    // rollback above gave up its lock too. If that fails as well, the result is 0 with a message
    // for the direction of the move.
    w.lines(12, {id + " = WorkID", "rc = DB_" + s + "_Current_Lock(RecCnt)", "If rc <> 0 Then"});
    w.lines(16, {routine + " = 0", "Call QN_StatusClear(" + pp + ", Cn_AllClear)", "Select Case Position$"});
    const std::string other = "元のレコードも排他されています。別のレコードを選択してください。";
    for (const auto& [position, message] : std::initializer_list<std::pair<std::string, std::string>>{
             {"Case \"頭\"", other},
             {"Case \"前\"", "元のレコードも排他されています。先頭レコードに移ります。"},
             {"Case \"終\"", other},
             {"Case \"次\"", "元のレコードも排他されています。最終レコードに移ります。"},
             {"Case Else", other}}) {
        w.line(16, position);
        w.line(20, "Call QN_StatusOut(" + pp + ", \"" + message + "\", Cn_ClErrorStatus)");
    }
    w.lines(16, {"End Select", "'If Not DB_" + s + "_HD_Read(\"選\", " + id + ") Then", "'    " + id + " = Null",
                 "'    " + routine + " = 0", "'Else", "'    " + id + " = DB_" + s + "." + m.name,
                 "'    " + routine + " = DB_" + s + "_BD_Read()", "'    Call QN_StatusClear(" + pp + ", Cn_AllClear)"});
    w.line(12, "Else");
    // The old record is locked again, so its own row count is returned and the screen stays on it.
    w.line(16, routine + " = RecCnt");
    w.line(12, "End If");
    w.line(8, "Else");
    w.lines(12, {routine + " = RecCnt",
                 "Call QN_StatusOut(" + pp + ", \"排他中です。(\" & Format$(" + id + ", \"0\") & \")\", vbBlack)"});
    w.line(8, "End If");
    w.line(4, "Else '更新モードでなかったら");
    // Opens an If that the same condition closes below. Changing one of the two without the other
    // would print unbalanced Visual Basic.
    if (m.head_present) {
        w.line(8, "If Not DB_" + s + "_HD_Read(\"選\", " + id + ") Then");
        w.lines(12, {id + " = Null", routine + " = 0"});
        w.line(8, "Else");
    }
    if (m.body_present) {
        // Follows the HD_Read line because BD_Read builds its statement from the key in DB_<s>,
        // which that read has just filled.
        w.lines(12, {id + " = DB_" + s + "." + m.name, routine + " = DB_" + s + "_BD_Read()",
                     "Call QN_StatusClear(" + pp + ", Cn_AllClear)"});
    } else {
        w.line(12, routine + " = 1");
    }
    if (m.head_present) w.line(8, "End If");
    w.line(4, "End If");
    w.end();

    w.begin("'DB のクローズ処理。", "Function DB_" + s + "_Close() As Integer 'Generated.");
    // ODBC wants this order: disconnect, free the connection, then free the environment.
    // Disconnecting also frees the statement handles of the connection, so hstmt has no line of
    // its own.
    w.lines(4, {"rc = SQLDisconnect(hdbc) '接続を解除", "rc = SQLFreeConnect(hdbc) '接続ハンドルを解除",
                "rc = SQLFreeEnv(henv) '環境ハンドルを解除", "DB_" + s + "_Close = 0"});
    w.end();

    // The lock loop: each pass starts afresh, so that a pass after a retry
    // that then succeeds ends the loop, and a failure answered without
    // "Retry" (which alone sets DB_Retry to 0) ends it too.
    const std::string lock = "DB_" + s + "_Current_Lock";
    w.begin("'処理対象のデータ排他。", "Function " + lock + "(Optional ReturnCnt) As Integer 'Generated.");
    w.lines(0, {kResults, kError});
    // Without a current key no read is tried: the result is -1 and the loop is not entered.
    w.lines(4, {lock + " = 0", "DB_Retry = 1", "If IsNull(" + id + ") Then"});
    w.lines(8, {lock + " = -1 'カレントデータのキーが無い", "DB_Locked = 0"});
    w.line(4, "Else");
    w.lines(8, {"Do", lock + " = 0 '試行ごとに初期化", "DB_Retry = 1 '再試行の指定を初期化"});
    if (m.head_present) {
        // The head is read first, both to lock it and to fill the key that the body read uses. On
        // failure the rollback lets go of whatever this pass had locked.
        w.line(8, "If Not DB_" + s + "_HD_Read(\"排\", " + id + ") Then");
        w.lines(12, {"rc = " + m.r + "_Rollback()", lock + " = -1 '排他できない", "DB_Locked = 0"});
        w.line(8, "Else");
    }
    if (m.body_present) {
        // BD_Read gives 1 for a head without details, so such a record can still be locked; a
        // failed read gives -1 and goes to the Else.
        w.lines(12, {"ReturnCnt = DB_" + s + "_BD_Read(\"排\")", "If ReturnCnt > 0 Then"});
        w.lines(16, {lock + " = 0 '排他成功", "DB_Locked = 1", "DB_Retry = 1"});
        // A body that cannot be read (held by another user) is no lock.
        w.line(12, "Else");
        w.lines(16, {"rc = " + m.r + "_Rollback()", lock + " = -1 '排他できない", "DB_Locked = 0",
                     "ReturnCnt = 0 '他で使用中"});
        w.line(12, "End If");
    }
    if (m.head_present) w.line(8, "End If");
    // After a failure the result is -1. With DB_Retry at 0 both conditions are false and the loop
    // runs again; with DB_Retry still at 1 it ends and -1 is returned.
    w.line(8, "Loop Until " + lock + " = 0 Or DB_Retry = 1");
    w.line(4, "End If");
    w.end();
}

void OdbcHeadRoutines(OutputSink& out, const OdbcModel& m) {
    Writer w(out, m);
    const std::string& s = m.s;
    const std::string id = "FD_" + m.r + "_DataID";
    const std::string counter = "DB_" + s + "_UpdateCounter = DB_" + s + "_UpdateCounter + 1";
    // Must be printed ahead of the builder call, whose insert and update texts read the record
    // these calls fill from the screen.
    auto transfers = [&] {
        if (m.hd_controls) w.line(4, "Call " + m.r + "_toDBfromHD");
        if (m.tl_controls) w.line(4, "Call " + m.r + "_toDBfromTL");
    };
    // The statement run with its result: -1 when it failed, else 0.
    auto run_with_result = [&](const std::string& routine, const std::string& what, const std::string& done) {
        w.run(4, what);
        w.line(4, kFailed);
        w.line(8, w.result(routine, -1));
        w.line(4, done);
        w.line(8, w.result(routine, 0));
    };

    w.begin("'ヘッドデータ追加。", "Function DB_" + s + "_HD_Add() As Integer 'Generated.");
    w.lines(0, {kResults, kError});
    transfers();
    w.line(4, w.built("HD_Add"));
    run_with_result("HD_Add", "ヘッドデータ追加", "Else 'SQL文が実行さたら");
    // Falls into the success branch left open above, so the screen takes over the new key when the
    // insert has worked and not otherwise.
    w.line(8, id + " = DB_" + s + "." + m.name + " '画面識別子をセット");
    w.lines(4, {"End If", counter, kReleaseNote});
    w.end();

    w.begin("'ヘッドデータ有無チェック。",
            "Function DB_" + s + "_HD_Check(ByVal Position$, ByVal KeyData) As Boolean 'Generated.");
    w.line(0, "'復帰コードの意味： True:該当データ有、False:該当データ無");
    w.line(4, "Select Case Position$ '呼出し元に相応しい検索条件をセット");
    // The first entry is empty and the sixth is absent, so "選" and "排" reach Case Else and give
    // False. KeyData comes ByVal, so the search can start from any key the caller names.
    w.positions("HD_Check", {"", w.built("HD_First", "KeyData"), w.built("HD_Last", "KeyData"),
                             w.built("HD_Prev", "KeyData"), w.built("HD_Next", "KeyData")});
    w.line(4, "End Select");
    w.run(4, "ヘッドデータチェック", "");
    w.line(4, "If rc <> 0 Then");
    w.line(8, "DB_" + s + "_HD_Check = False");
    w.line(4, "Else");
    w.lines(8, {kFetch, kFetched});
    // Column 1 is the first head column, the key. The DataID changes here, in a routine that
    // otherwise just checks, and Change_Current relies on it.
    w.lines(12, {"KeyData = DB_SQLGetData(1)", id + " = KeyData"});
    if (m.body_present) {
        // The head cursor has to be closed first because the body check runs on the same handle.
        // That check asks whether the statement runs, not whether it finds a row, so a head
        // without details still gives True.
        w.lines(12, {kReleaseNote, w.built("BD_Read3", "KeyData")});
        w.run(12, "ボディデータチェック", "");
        w.line(12, "If rc <> 0 Then");
        w.line(16, "DB_" + s + "_HD_Check = False");
        w.line(12, "Else");
        w.line(16, "DB_" + s + "_HD_Check = True");
        w.line(12, "End If");
    } else {
        w.line(12, "DB_" + s + "_HD_Check = True");
    }
    // When the fetch finds no row nothing has been assigned, and a Boolean function then returns
    // False.
    w.line(8, "End If");
    w.lines(4, {"End If", kReleaseNote});
    w.end();

    w.begin("'ヘッドデータ件数を取得する。", "Function DB_" + s + "_HD_Count() 'Generated.");
    w.lines(0, {"Dim WCount As Long", "Dim WOutLen As Long", "Dim KeyData"});
    w.line(4, w.built("HD_Count", "KeyData"));
    w.run(4, "データ件数取得");
    w.line(4, kFailed);
    w.line(8, "DB_" + s + "_RecordTC = 0 '件数をゼロにする");
    w.line(4, "Else");
    // The count is fetched as a number straight into a Long, not as text through DB_SQLGetData. A
    // failed statement leaves 0, which Open treats like an empty table.
    w.lines(8, {"rc = SQLFetch(hstmt)", "rc = SQLGetNumericData(hstmt, 1, SQL_C_LONG, WCount, 6, WOutLen)",
                "DB_" + s + "_RecordTC = WCount '得られた行数をグリッド行数にセット"});
    w.lines(4, {"End If", "rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'ステートメントハンドルの初期化"});
    w.end();

    w.begin("'ヘッドデータ削除。", "Function DB_" + s + "_HD_Delete() As Integer 'Generated.");
    w.lines(0, {kResults, kError});
    w.line(4, w.built("HD_Delete", id));
    run_with_result("HD_Delete", "ヘッドデータ削除", "Else 'SQL文が実行されたら");
    w.lines(4, {"End If", kReleaseNote, counter});
    w.end();

    w.begin("'ヘッドデータ読込。",
            "Function DB_" + s + "_HD_Read(ByVal Position$, Optional ByVal Keydata) As Boolean 'Generated.");
    w.lines(0, {"'復帰コードの意味： True:正常、False:エラー", "Dim WLenRead As Long"});
    // RecCnt is not declared in this routine, so it is the shared one and its value outlasts the
    // call.
    w.lines(4, {"RecCnt = 0", "Select Case Position$ '呼び出された元により、検索条件をセット"});
    // "選" alone passes the key on. The other modes call the builder without one, so it uses the
    // DataID: "前" and "次" move from the record on the screen, and "排" locks that record.
    w.positions("HD_Read", {w.built("HD_Read", "KeyData"), w.built("HD_First"), w.built("HD_Last"), w.built("HD_Prev"),
                            w.built("HD_Next"), w.built("HD_Read2")});
    w.line(4, "End Select");
    w.run(4, "ヘッドデータ読み込み");
    w.line(4, kFailed);
    w.line(8, "DB_" + s + "_HD_Read = False '戻り値Falseをセット");
    w.line(4, "Else 'SQL文が実行されたら");
    w.lines(8, {kFetch, kFetched});
    // The record is filled completely before the calls below copy it to the screen controls.
    w.columns(12, m.head_members);
    if (m.hd_controls) w.line(12, "Call " + m.r + "_fromDBtoHD");
    if (m.tl_controls) w.line(12, "Call " + m.r + "_fromDBtoTL");
    w.lines(12, {"DB_" + s + "_HD_Read = True", "RecCnt = RecCnt + 1"});
    w.line(8, "Else");
    // Marks a lock read that ran but found no row with -1, which tells it apart from the 0 set at
    // the start. The routine returns False in both cases.
    w.line(12, "If RecCnt = 0 And Position$ = \"排\" Then");
    w.line(16, "RecCnt = -1");
    w.line(12, "End If");
    w.line(8, "End If");
    w.lines(4, {"End If", kReleaseNote});
    w.end();

    w.begin("'ヘッドデータ更新。", "Function DB_" + s + "_HD_Update() As Integer 'Generated.");
    w.lines(0, {kResults, kError});
    transfers();
    w.line(4, w.built("HD_Update", id));
    // A head of the key column alone has nothing to update: the builder
    // leaves SQLIn empty.
    if (m.head.size() <= 1) {
        // Printed for a head of one column and no other. With more columns an empty SQLIn means
        // the key was not numeric, and it must go on to Call_SQL to be reported as an error
        // instead of passing for success.
        w.line(4, "If SQLIn = \"\" Then '更新する項目が無ければ何もしない");
        w.lines(8, {w.result("HD_Update", 0), "Exit Function"});
        w.line(4, "End If");
    }
    run_with_result("HD_Update", "ヘッドデータ更新", "Else 'SQL文が実行さたら");
    w.lines(4, {"End If", kReleaseNote, counter});
    w.end();
}

// Prints the routine that opens the connection and the one that locks whole tables before an
// insert.
void OdbcConnectRoutines(OutputSink& out, const OdbcModel& m) {
    Writer w(out, m);
    const std::string& s = m.s;

    w.begin("'DB のオープン処理。", "Function DB_" + s + "_Open(ReturnCode As Integer, ByVal FName$) As Integer 'Generated.");
    w.lines(0, {"Dim ConnectOut As String * 255 '接続後の接続文字列を格納する変数",
                "Dim ConnectOutLen As Integer '返される接続文字列の長さを格納する変数"});
    // The handles depend on each other: the environment first, then the connection made in it,
    // then the connect call.
    w.lines(4, {"rc = SQLAllocEnv(henv) '環境ハンドルの確立", "rc = SQLAllocConnect(henv, hdbc) '接続ハンドルの確立",
                "ConnectOutLen = 0", "ConnectOut = String(255, 0) '文字列を初期化", "'DBとの接続を確立",
                // The driver counts the connection string in bytes.
                "rc = SQLDriverConnect(hdbc, 0, FName$, LenB(StrConv(FName$, vbFromUnicode)), ConnectOut, 255, "
                "ConnectOutLen, SQL_DRIVER_COMPLETE)",
                "If rc = SQL_SUCCESS Or rc = SQL_SUCCESS_WITH_INFO Then"});
    // rc is saved in the return value and in ReturnCode before DB_Err runs, because that line
    // assigns rc again. Exit Function keeps the closing lines, which report the row count, from
    // replacing the error code.
    auto failure = [&](int indent) {
        w.lines(indent, {"DB_" + s + "_Open = rc", "ReturnCode = rc", "rc = DB_Err(\"オープン処理\")", "Exit Function"});
    };
    // With autocommit on, each statement would be its own transaction: a lock would end at once
    // and Rollback would have nothing to undo.
    w.lines(8, {"rc = SQLSetConnectOption(hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF) 'RDBのオートコミット機能を手動コミットにする",
                "If rc = SQL_SUCCESS Then"});
    // The handle must exist before the head rows are counted, since Call_SQL returns -2 while
    // hstmt is 0.
    w.line(12, "rc = SQLAllocStmt(hdbc, hstmt)");
    // The head rows are counted where there is a head table.
    if (m.head_present) w.line(12, "Call DB_" + s + "_HD_Count 'ヘッド部データ件数を取得");
    w.line(8, "Else");
    failure(12);
    w.line(8, "End If");
    w.line(4, "Else");
    failure(8);
    // Reached when connecting and setting the option have both succeeded. A RecordTC of 3 returns
    // 0, while a RecordTC of 0 returns 40, so a nonzero result does not have to mean a failed
    // connection.
    w.lines(4, {"End If", "DB_" + s + "_FileName = FName$", "DB_" + s + "_UpdateCounter = 0",
                "If DB_" + s + "_RecordTC > 0 Then"});
    w.line(7, "DB_" + s + "_Open = 0");
    w.line(4, "Else");
    w.line(7, "DB_" + s + "_Open = 40");
    w.line(4, "End If");
    w.end();

    // Each pass starts with DB_Retry at 1: only "Retry" in DB_Err's box
    // sets it to 0 and so runs the loop again.
    const std::string lock = "DB_" + s + "_Table_Lock";
    w.begin("'追加時の排他処理(テーブルに対して)。", "Function " + lock + "() 'Generated.");
    w.lines(0, {kResults, kError});
    w.line(4, "Do");
    // The 0 is a numeric key, which keeps the builder from fetching the DataID; the lock modes do
    // not use it.
    w.lines(8, {"DB_Retry = 1 '再試行の指定を初期化", w.built("HD_Lock", "0"), "rc = Call_SQL(\"テーブル排他(ヘッド)\")",
                "If rc = 0 Then 'ヘッドテーブルロック成功"});
    // Closes the cursor of the head's select so that the body's lock statement can run on the same
    // handle. The lock itself belongs to the transaction and stays.
    w.line(12, kRelease);
    if (m.body_present) {
        // Testing for -1 is enough: -2 means there is no handle, and the head statement has just
        // run on it.
        w.lines(12, {w.built("BD_Lock", "0"), "rc = Call_SQL(\"テーブル排他(明細)\")", "If rc = -1 Then '明細テーブルロック失敗"});
        // Rolls back so that the head table does not stay locked when the body table could not be.
        w.lines(16, {kRelease, "rc = " + m.r + "_Rollback()", lock + " = -1", "DB_Locked = 0"});
        w.line(12, "Else '明細テーブルロック成功");
        w.lines(16, {kRelease, lock + " = 0", "DB_Locked = 1", "DB_Retry = 1"});
        w.line(12, "End If");
    } else {
        w.lines(12, {lock + " = 0", "DB_Locked = 1", "DB_Retry = 1"});
    }
    w.line(8, "Else 'ヘッドテーブルロック失敗");
    w.lines(12, {kRelease, "rc = " + m.r + "_Rollback()", lock + " = -1", "DB_Locked = 0"});
    w.line(8, "End If");
    w.line(4, "Loop Until " + lock + " = 0 Or DB_Retry = 1");
    w.end();
}

void OdbcSharedRoutines(OutputSink& out, long buffer_length) {
    // Writer needs a model, but the calls below use line, lines, begin and end, which do not read
    // it, so an empty one will do. It is declared before w, which keeps a reference to it.
    const OdbcModel m;
    Writer w(out, m);
    w.begin("'ＳＱＬ文発行処理。", "Function Call_SQL(ByVal Syori As String) 'Generated.");
    w.lines(0, {"'●このプロシージャはライブラリにすることをお勧めいたします。", kResults, kError,
                "'      -2 = エラー（HOSTに未接続）", "Dim WOutLen As Long"});
    // Stops before the driver and DB_Err are reached when no statement handle has been allocated.
    // Callers that test for nonzero see this as a failure too.
    w.line(4, "If hstmt = 0 Then");
    w.lines(8, {"Call_SQL = -2", "Exit Function"});
    w.lines(4, {"End If", std::string("rc = ") + kExecDirect, "If rc = SQL_SUCCESS Then"});
    w.line(8, "Call_SQL = 0 'SQL文正常終了");
    w.line(4, "Else");
    // DB_Err runs first, while the failed statement's error records are still on the handle; the
    // result is then -1 whatever DB_Err gives back in rc.
    w.lines(8, {"rc = DB_Err(Syori)", "Call_SQL = -1 'SQL文エラー"});
    w.line(4, "End If");
    w.end();

    const std::string n = std::to_string(buffer_length);
    w.begin("'ＳＱＬカーソルからデータを取り出す。", "Public Function DB_SQLGetData(ByVal ColNo As Integer) 'Generated.");
    // The same length sizes the string and is told to the driver, so the two must stay equal.
    // OdbcColumnBuffer gives 30 for a longest item of 20, which leaves room for the zero byte the
    // driver puts at the end.
    w.lines(0, {"'●このプロシージャはライブラリにすることをお勧めいたします。", "'戻り値：SQL文の結果文字列（カラム）",
                "Dim Data As String * " + n, "Dim WLenRead As Long"});
    // A length of -1 is ODBC's mark for a NULL column, which becomes an empty string here, so
    // callers cannot tell NULL from empty text.
    w.lines(4, {"Data = String(" + n + ", 0)", "rc = SQLGetData(hstmt, ColNo, SQL_C_CHAR, Data, " + n + ", WLenRead)",
                "If WLenRead = -1 Then"});
    w.line(8, "DB_SQLGetData = \"\"");
    w.line(4, "Else");
    // WLenRead counts bytes, so the text is cut by width and not by characters: a double-byte
    // character takes up two. The cut also removes the zero characters that filled the buffer.
    w.line(8, "DB_SQLGetData = Trim(LeftWid$(Data, WLenRead))");
    w.line(4, "End If");
    w.end();
}

}  // namespace korvale::generate::database
