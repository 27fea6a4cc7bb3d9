#include "generate/database/screenparts/db_screen_parts.h"

#include <vector>

#include "analysis/control_table.h"
#include "generate/database/db_err_routine.h"
#include "generate/database/model_code.h"
#include "generate/database/transfer_routines.h"
#include "generate/database/update_routines.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// One of the four routines that move to another record.
struct Move {
    const char* event;
    const char* comment;
    const char* debug;     // the text the routine prints to the debug window
    const char* position;  // the read position handed to the access module
    const char* error;     // the line that opens the branch of another failure
    bool first = false;    // the move to the first record: the status-clear line
};

constexpr Move kFirst{"First", "'処理対象のデータの中から、先頭画面に関するレコードを読み込む (先頭画面)。", "先頭画面", "頭",
                      "        Else 'First ｴﾗｰ処理", true};
constexpr Move kLast{"Last", "'処理対象のデータの中から、最終画面に関するレコードを読み込む (最終画面)。", "最終画面", "終",
                     "        Else 'Last ｴﾗｰ処理"};
constexpr Move kNext{"Next", "'処理対象のデータの中から、現画面の次の画面に関するレコードを読み込む (次画面)。", "次画面",
                     "次", "        Else 'Nextｴﾗｰ処理"};
constexpr Move kPrev{"Prev", "'処理対象のデータの中から、現画面の一つ前の画面に関するレコードを読み込む (前画面)。",
                     "前画面", "前", "        Else 'Prevｴﾗｰ処理"};

class DbScreenParts {
public:
    DbScreenParts(GenContext& ctx, const std::string& key_name)
        : ctx_(ctx),
          n_(ctx, key_name),
          jet_(StorageKindOf(ctx.a.settings.G_FileSys) == StorageKind::Jet),
          body_(ctx.a.form.G_BdC > 0),
          head_(ctx.a.form.G_HdC > 0 || ctx.a.form.G_TlC > 0),
          db_("DB_" + n_.s),
          id_("FD_" + n_.r + "_DataID"),
          shown_("Format$(" + id_ + ", \"0\")") {}

    void write() {
        head();
        append();
        append_mode();
        begin_program();
        if (jet_) begin_transaction();
        close();
        commit();
        current();
        GenDbErrRtn(ctx_, n_.FormBase, n_.r);
        remove();
        error_display();
        move(kFirst);
        GenFromDBtoRtn(ctx_, n_.r, n_.name, n_.s);
        display_mode();
        move(kLast);
        move(kNext);
        open();
        move(kPrev);
        rollback();
        select();
        GenToDBfromRtn(ctx_, n_.r, n_.name, n_.s);
        GenDbUpdateRtn(ctx_, n_.r, n_.FormBase, n_.s);
    }

private:
    GenContext& ctx_;
    const ModelNames n_;
    const bool jet_;             // a Jet database; else ORACLE through ODBC
    const bool body_;            // the form has body controls
    const bool head_;            // head or tail controls: the ODBC access module has its head table and routines
    const std::string db_;       // "DB_<s>": the access module's names
    const std::string id_;       // the key value of the record shown
    const std::string shown_;    // that key value as the messages show it

    void p(const std::string& line) { ctx_.out().print(line); }

    // A routine's comment line and header; end() closes it.
    void begin(const std::string& comment, const std::string& header) {
        p(comment);
        p(header + " 'Generated.");
    }
    void end(const char* kind = "Function") {
        p(std::string("End ") + kind);
        p("");
    }
    // "<r>_<event>".
    std::string routine(const std::string& event) const { return n_.r + "_" + event; }
    void status_error(const std::string& indent, const std::string& message) {
        p(indent + "Call QN_StatusOut(" + n_.PP + ", " + message + ", Cn_ClErrorStatus)");
    }
    void status_done(const std::string& indent, const std::string& message) {
        p(indent + "Call QN_StatusOut(" + n_.PP + ", " + message + ", vbBlack)");
    }
    // The key value in parentheses after a message text: "text(" & key & ")".
    static std::string with_key(const std::string& text, const std::string& key) {
        return "\"" + text + "(\" & " + key + " & \")\"";
    }
    // Jet: a failed step of a transaction shows Msg$, rolls back and answers 0.
    void jet_failure(const std::string& event) {
        status_error("        ", "Msg$");
        p("        Call " + routine("Rollback") + " 'Rollback");
        p("        " + routine(event) + " = 0");
    }
    // Jet: a transaction opened and the key checked; the check must answer
    // pass ("1" no record, "0" a record).  The other answer that the check
    // can give is shown in a box as well; an error is named "Check".
    void jet_key_check(const std::string& event, const std::string& debug, const std::string& key,
                       const std::string& pass, const std::string& boxed, const std::string& verb) {
        p("Dim ReturnCode As Integer, Msg$");
        p("Debug.Print \"" + debug + "\"");
        p("    Call " + routine("BeginTrans") + " 'Trans.start");
        p("    ReturnCode = " + db_ + "_HD_Check(" + key + ") 'Key Check");
        p("    If ReturnCode <> " + pass + " Then");
        p(std::string("        If ReturnCode = ") + (pass == "1" ? "0" : "1") + " Then");
        p("            Msg$ = " + with_key(boxed, "Format$(" + key + ", \"0\")"));
        p("            ReturnCode = QN_MsgBox(Msg$, vbCritical, \"DBｱｸｾｽｴﾗｰ\")");
        p("        Else");
        p("            Msg$ = " + with_key(verb + "できませんでした。Check", "Format$(" + key + ", \"0\")"));
        p("        End If");
        jet_failure(event);
    }
    // Jet: one more step of the transaction (step "HD_Add", "BD_Delete" ...),
    // which fails with a negative answer.
    void jet_step(const std::string& event, const std::string& step, const std::string& key, const std::string& verb) {
        const std::string part = step.substr(0, 2);
        p("    ElseIf " + db_ + "_" + step + "() < 0 Then 'DB.." + part + " " + step.substr(3));
        p("        Msg$ = " + with_key(verb + "できませんでした。" + part, "Format$(" + key + ", \"0\")"));
        jet_failure(event);
    }
    // ODBC: a failed step shows its message, answers 0 and rolls back.
    void odbc_failure(const std::string& event, const std::string& message) {
        status_error("        ", message);
        p("        " + routine(event) + " = 0");
        p("        rc = " + routine("Rollback") + "()");
    }
    // ODBC: the end of a step chain whose steps went through: the work
    // committed (which releases the locks), and only when the commit went
    // through the completion shown, the mode answered and, where there is a
    // head table, the record count taken again; a commit that fails is
    // rolled back and answered as a failure.
    void odbc_commit(const std::string& event, const std::string& failed, const std::string& done_comment,
                     const std::string& message, const std::string& result, const std::string& count_comment) {
        p("    ElseIf " + routine("CommitTrans") + "() <> 0 Then '処理を確定する(同時に排他も解除)");
        odbc_failure(event, failed);
        p("    Else " + done_comment);
        status_done("        ", message);
        p("        " + result);
        if (head_) p("        Call " + db_ + "_HD_Count " + count_comment);
        p("    End If");
    }
    // The line that would set the form's colour for the mode, left as a comment.
    void form_colour(const std::string& indent, const std::string& colour) {
        p(indent + "'If " + n_.FormRef + ".BackColor <> " + colour + " Then " + n_.FormRef + ".BackColor = " + colour);
    }

    void head() {
        const std::string& r = n_.r;
        PrintScreenPartsHead(ctx_, n_, id_, "FD_" + r + "_DataTC", "FD_" + r + "_DataNo");
        p("'");
        if (jet_) {
            p("Public " + r + "_Trans_Mode As Boolean 'ﾄﾗﾝｻﾞｸｼｮﾝ状態 True: Start, False: End");
            p("Public " + r + "_Edit_Mode As Boolean 'Edit状態(DAO) True: Edit, False: No");
            p("Public " + r + "_DB_ErrCode 'DB access Error code");
            p("Public " + r + "_DB_ErrMsg 'DB access Error Message");
            p("'");
            p("'●ＤＢアクセス設定情報");
            p("Public Const " + r + "_DB_Name = \"機器.mdb\" 'DBﾌｧｲﾙ名");
            p("Public Const " + r + "_TBL_Head = \"機器名\" 'Headﾃｰﾌﾞﾙ名");
            p("Public Const " + r + "_IDX_Head = \"" + n_.s + "\" 'Headｲﾝﾃﾞｯｸｽ名");
            if (body_) {
                p("Public Const " + r + "_TBL_Body = \"構成品\" 'Bodyﾃｰﾌﾞﾙ名");
                p("Public Const " + r + "_IDX_Body = \"" + n_.s + "\" 'Bodyｲﾝﾃﾞｯｸｽ名");
            }
            p("Public Const " + r + "_Lock_Mode = True '排他制御 True:Read Lock False:Update ｴﾗｰ3197");
        } else {
            p("Public FD_" + r + "_HD_SQL As String '現画面表示データのSQL");
            if (body_) p("Public FD_" + r + "_BD_SQL As String '現画面表示データのSQL");
        }
        p("");
    }

    void append() {
        const std::string comment = "'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (追加処理)。";
        const std::string stay = " = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。";
        const std::string self = routine("Append");
        if (jet_) {
            // The key value of the new record is the parameter.
            const std::string key = "Format$(" + n_.s + ", \"0\")";
            begin(comment, "Function " + self + "(ByVal " + n_.s + ")");
            jet_key_check("Append", "追加処理", n_.s, "1", "既にデータが存在します。", "追加");
            if (ctx_.a.form.G_HdC > 0 || ctx_.a.form.G_TlC > 0) jet_step("Append", "HD_Add", n_.s, "追加");
            if (body_) jet_step("Append", "BD_Add", n_.s, "追加");
            p("    Else");
            status_done("        ", with_key("伝票を発行しました。", key));
            p("        Call " + routine("CommitTrans") + " 'Commit");
            p("        'FD_" + n_.r + "_DataTC = FD_" + n_.r + "_DataTC + 1");
            p("        'FD_" + n_.r + "_DataNo = FD_" + n_.r + "_DataNo + 1");
            p("        " + self + stay);
            p("    End If");
        } else {
            const std::string exists = "\"既にデータが存在します。追加失敗\"";
            begin(comment, "Function " + self + "()");
            p("    If DB_Locked = 0 Then");
            p("        rc = " + routine("Rollback") + "()");
            p("    End If");
            p("    rc = " + db_ + "_Table_Lock()");
            p("    If rc <> 0 Then");
            p("        " + self + " = 0");
            p("        Exit Function");
            p("    End If");
            if (head_) {
                p("    If " + db_ + "_HD_Add < 0 Then 'ヘッドデータの追加");
                odbc_failure("Append", exists);
            } else {
                p("    If False Then");
            }
            if (body_) {
                p("    ElseIf " + db_ + "_BD_Add < 0 Then '明細データの追加");
                odbc_failure("Append", exists);
            }
            odbc_commit("Append", "\"追加を確定できませんでした。\"", "'追加が正常終了したら", "\"伝票を発行しました。\"",
                        self + stay, "'ヘッドデータの件数を取得");
        }
        end();
    }

    void append_mode() {
        begin("'追加モードへの移行の際のチェックを行う (追加モード)。", "Function " + routine("AppendC") + "()");
        p("Debug.Print \"追加モード\"");
        p(std::string(jet_ ? "    'Call" : "    Call") + " QN_StatusClear(" + n_.PP + ", Cn_AllClear)");
        form_colour("    ", "&HC0C0C0");
        GenCmEnabled(ctx_, "APPENDC");
        p("    " + routine("AppendC") + " = True");
        end();
    }

    void begin_program() {
        begin("'プログラムの実行開始時の処理を行う (実行開始処理)。", "Function " + routine("BeginPrg") + "()");
        PrintProgramStartLines(ctx_);
        const std::string& labels = ctx_.a.form.G_DdeLabels;
        if (!jet_ && !labels.empty()) {
            // The list of DDE_ labels begins with a comma.
            const std::string list = vb::Left(labels, 1) == "," ? vb::Mid(labels, 2) : labels;
            p("    On Error Resume Next");
            for (const std::string& label : vb::Split(list, ",")) p("    " + n_.FormRef + "." + label + ".LinkMode = 1");
            p("    On Error GoTo 0");
        }
        p("    " + routine("BeginPrg") + " = True");
        end();
    }

    void begin_transaction() {
        const std::string& r = n_.r;
        begin("'トランザクションを開始する。", "Sub " + routine("BeginTrans") + "()");
        p("    If " + r + "_Trans_Mode Then");
        p("        CommitTrans");
        p("        BeginTrans");
        p("Debug.Print \"Commit,Begin\"");
        p("    Else");
        p("        BeginTrans");
        p("Debug.Print \"Begin\"");
        p("    End If");
        p("    " + r + "_Edit_Mode = False");
        p("    " + r + "_Trans_Mode = True");
        end("Sub");
    }

    void close() {
        begin("'トランザクションファイルなどをクローズする (閉鎖)。", "Function " + routine("Close") + "()");
        if (jet_) {
            p("Dim ReturnCode As Integer");
            p("    ReturnCode = " + db_ + "_Close");
        } else {
            p("    rc = " + routine("Rollback") + "() '排他の解除");
            p("    Call " + db_ + "_Close");
        }
        p("    " + routine("Close") + " = True");
        PrintProgramEndLine(ctx_);
        end();
    }

    // CommitTrans and Rollback (word "Commit" or "Rollback"): the Jet
    // statement as a Sub, or the ODBC statement run through the access module
    // as a Function that answers 0, or -1 and keeps the lock recorded as held.
    void finish_transaction(const std::string& comment, const std::string& event, const std::string& jet_statement,
                            const std::string& word, const std::string& odbc_caption) {
        const std::string& r = n_.r;
        const std::string self = routine(event);
        if (jet_) {
            begin(comment, "Sub " + self + "()");
            p("    If " + r + "_Trans_Mode Then");
            p("        " + jet_statement);
            p("Debug.Print \"" + word + "\"");
            p("    Else");
            p("Debug.Print \"ﾄﾗﾝｻﾞｸｼｮﾝ処理ｼｰｹﾝｽｴﾗｰ " + word + "\"");
            p("    End If");
            p("    " + r + "_Edit_Mode = False");
            p("    " + r + "_Trans_Mode = False");
            end("Sub");
            return;
        }
        begin(comment, "Function " + self + "()");
        p("'戻り値 0 = 正常終了");
        p("'      -1 = エラー");
        p("    rc = " + db_ + "_Built_SQL(\"" + word + "\", 0)");
        p("    rc = Call_SQL(\"" + odbc_caption + "\")");
        p("    If rc <> 0 Then");
        p("        " + self + " = -1");
        p("        DB_Locked = 1");
        p("    Else");
        p("        " + self + " = 0");
        p("        DB_Locked = 0");
        p("    End If");
        p("    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'ステートメントハンドルの初期化");
        end();
    }

    void commit() {
        finish_transaction("'トランザクションをコミットする。", "CommitTrans", "CommitTrans", "Commit", "変更の確定");
    }
    void rollback() {
        finish_transaction("'トランザクションをロールバックする。", "Rollback", "Rollback", "Rollback", "変更の取消");
    }

    // What a successful read of the head record answers: the rows read, or 1.
    std::string read_result() const { return body_ ? db_ + "_BD_Read()" : "1"; }

    void current() {
        const std::string self = routine("Current");
        begin("'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (現画面)。", "Function " + self + "()");
        if (jet_) {
            p("Dim ReturnCode As Integer");
            p("Debug.Print \"現画面\"");
            p("    Call " + routine("BeginTrans") + " 'Trans.start");
            p("    If IsNull(" + id_ + ") Then");
            p("        " + self + " = 0");
            p("    Else");
            p("        ReturnCode = " + db_ + "_HD_Read(\"選\", " + id_ + ")");
            p("        If ReturnCode < 0 Then");
            p("            If ReturnCode = -10 Then");
            // A lock conflict the user did not retry (or a record changed by
            // another user) ends the read: reading again would meet the same
            // lock and ask again without end.
            p("                '●エラー処理。(排他でｷｬﾝｾﾙ)");
            p("                " + self + " = 0");
            p("            Else");
            p("                '●エラー処理。(その他)");
            p("                " + self + " = 0");
            p("            End If");
            p("        Else");
            p("            " + self + " = " + read_result());
            p("        End If");
            p("    End If");
        } else {
            p("Debug.Print \"現画面\"");
            p("    If IsNull(" + id_ + ") Then");
            p("        " + self + " = 0");
            p("    Else");
            if (head_) {
                p("        If Not " + db_ + "_HD_Read(\"選\", " + id_ + ") Then");
                p("           " + self + " = 0");
                p("        Else");
                p("           " + self + " = " + read_result());
                p("        End If");
            } else {
                // No head table: the body rows are the record.
                p("        " + self + " = " + read_result());
            }
            p("    End If");
        }
        end();
    }

    void remove() {
        const std::string self = routine("Delete");
        const std::string done = " = 2 '2: 表示または更新モードにせよという指定。";
        const std::string missing = with_key("削除データがありません。", shown_);
        begin("'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (削除処理)。",
              "Function " + self + "()");
        if (jet_ && !body_) {
            // One head row, no transaction.  A delete that fails is reported
            // as such, and the record stays shown.
            p("    If " + db_ + "_HD_Check(" + id_ + ") <> 0 Then");
            p("       '●エラー処理。");
            status_error("       ", missing);
            p("       " + self + " = 0");
            p("    ElseIf " + db_ + "_HD_Delete() < 0 Then 'DB..HD Delete");
            p("       '●エラー処理。");
            status_error("       ", with_key("削除できませんでした。HD", shown_));
            p("       " + self + " = 0");
            p("    Else");
            status_done("       ", with_key("伝票を削除しました。", shown_));
            p("       " + id_ + " = Null");
            p("'       FD_" + n_.r + "_DataTC = FD_" + n_.r + "_DataTC - 1");
            p("'       FD_" + n_.r + "_DataNo = FD_" + n_.r + "_DataNo - 1");
            p("       " + self + done);
            p("    End If");
        } else if (jet_) {
            jet_key_check("Delete", "削除処理", id_, "0", "削除データがありません。", "削除");
            jet_step("Delete", "BD_Delete", id_, "削除");
            jet_step("Delete", "HD_Delete", id_, "削除");
            p("    Else");
            status_done("        ", with_key("伝票を削除しました。", shown_));
            p("        Call " + routine("CommitTrans") + " 'Commit");
            p("        " + id_ + " = Null");
            p("'        FD_" + n_.r + "_DataTC = FD_" + n_.r + "_DataTC - 1");
            p("'        FD_" + n_.r + "_DataNo = FD_" + n_.r + "_DataNo - 1");
            p("        " + self + done);
            p("    End If");
        } else {
            if (body_) {
                p("    If " + db_ + "_BD_Delete < 0 Then '明細データの削除");
                odbc_failure("Delete", missing);
            } else {
                p("    If False Then");
            }
            if (head_) {
                p("    ElseIf " + db_ + "_HD_Delete < 0 Then 'ヘッドデータの削除");
                odbc_failure("Delete", missing);
            }
            odbc_commit("Delete", with_key("削除を確定できませんでした。", shown_), "'削除が正常終了したら",
                        with_key("伝票を削除しました。", shown_), self + done, "'ヘッドデータの件数取得");
        }
        end();
    }

    void error_display() {
        begin("'エラーメッセージをここで一括して表示する (エラー表示)。", "Function " + routine("ErrorMsg") + "(ByVal Cd_Error)");
        p("Dim Msg$");
        p("    Select Case Cd_Error");
        p("        Case 1");
        p("            Msg$ = \"エラーメッセージのサンプル。\"");
        p("        Case Else");
        p("            Msg$ = \"システムエラー。登録されていないメッセージ \" & CStr(Cd_Error)");
        p("    End Select");
        p("    Beep");
        status_error("    ", "Msg$");
        p("    " + routine("ErrorMsg") + " = True");
        end();
    }

    void move(const Move& m) {
        const std::string self = routine(m.event);
        begin(m.comment, "Function " + self + "()");
        if (!jet_) {
            p(std::string("Debug.Print \"") + m.debug + "\"");
            p("    " + self + " = " + db_ + "_Change_Current(\"" + m.position + "\")");
            end();
            return;
        }
        p("Dim ReturnCode As Integer");
        p(std::string("Debug.Print \"") + m.debug + "\"");
        p("    Call " + routine("BeginTrans") + " 'Trans.start");
        if (m.first) p("    'Call QN_StatusClear(" + n_.PP + ", Cn_AllClear)");
        p("    ReturnCode = " + db_ + "_HD_Read(\"" + m.position + "\")");
        p("    If ReturnCode < 0 Then");
        // A lock conflict reads the record shown again, once: the re-read
        // ends on a conflict of its own.
        p("        If ReturnCode = -10 Then '排他ｴﾗｰ処理");
        p("            " + self + " = " + routine("Current") + "()");
        p(m.error);
        p("            '●エラー処理。");
        p("            " + id_ + " = Null");
        p("            " + self + " = 0");
        p("        End If");
        p("    Else");
        p("        " + id_ + " = " + db_ + "." + n_.name);
        p("        " + self + " = " + read_result());
        p("    End If");
        end();
    }

    void display_mode() {
        const std::string self = routine("Indicate");
        begin("'表示モードへの移行の際のチェックを行う (表示モード)。", "Function " + self + "()");
        if (!body_) {
            p("    'Call QN_StatusClear(" + n_.PP + ", Cn_AllClear)");
            form_colour("    ", "&HE0FFFF");
            GenCmEnabled(ctx_, "INDICATE");
            p("    " + self + " = True");
            end();
            return;
        }
        p("    If " + n_.PP + ".Mode = Cn_Mode1 And IsNull(" + id_ + ") Then");
        p("        " + self + " = False");
        p("    Else");
        p("Debug.Print \"表示モード\"");
        if (jet_) {
            p("        'Call QN_StatusClear(" + n_.PP + ", Cn_AllClear)");
        } else {
            p("        If DB_Locked = 1 Then '排他されていたら");
            p("            rc = " + routine("Rollback") + "() '排他を解除");
            p("        End If");
            p("        Call QN_StatusClear(" + n_.PP + ", Cn_AllClear)");
        }
        form_colour("        ", "&HE0FFFF");
        GenCmEnabled(ctx_, "INDICATE");
        p("        " + self + " = True");
        p("    End If");
        end();
    }

    void open() {
        begin("'トランザクションファイルなどをオープンする (開設)。", "Function " + routine("Open") + "()");
        p("Dim ReturnCode As Integer");
        if (jet_) {
            p("    ReturnCode = " + db_ + "_Open(QN_AppPath$ & " + routine("DB_Name") + ")");
            p("    If ReturnCode < 0 Then");
            p("        '●エラー処理。");
        } else {
            p("'●必要に応じてファイル名を変更してください。");
            p("    Call " + db_ + "_Open(ReturnCode, DSN_DSN & DSN_UID & DSN_PWD & DSN_DB)");
            p("    If ReturnCode <> 0 Then");
            p("        '●エラー処理。");
            p("        QN_MsgBox \"データベースのオープンエラーが発生しました。：\" & CStr(ReturnCode), vbCritical, "
              "\"DBｱｸｾｽｴﾗｰ\"");
            p("        'End");
        }
        p("    End If");
        p("    " + routine("Open") + " = True");
        end();
    }

    // The list form shown modally; the key chosen there is taken from the
    // screen record, which is left empty again.
    void choose(const std::string& list_form) {
        p("    " + list_form + ".Show VbModal '●フォーム名を変更してください。");
        p("    SelectedValue = " + n_.PP + ".SlistCom");
        p("    " + n_.PP + ".SlistCom = Null");
    }

    void select() {
        const std::string self = routine("Select");
        const std::string& pp = n_.PP;
        begin("'処理対象のデータを選択するために選択モードに移行する (選択モード)。", "Function " + self + "()");
        p("Dim ReturnCode As Integer, SelectedValue");
        const std::string list_form = "frm" + n_.name;
        if (!jet_) {
            p("    Call QN_StatusClear(" + pp + ", Cn_AllClear)");
            p("    'rc = " + routine("Rollback") + "() '排他の解除");
            choose(list_form);
            p("    If IsNull(SelectedValue) Then");
            p("        " + self + " = 0 '0: モード変更不可の指定。");
            p("    Else");
            p("        " + id_ + " = SelectedValue");
            p("        " + self + " = 2 '2: 表示または更新モードにせよという指定。");
            p("    End If");
            end();
            return;
        }
        // The operation chosen on the list form: the command buttons it shows
        // (delete, execute, cancel, end; none for an empty text), whether the
        // chosen record is read, and the mode it asks for.
        struct Operation {
            const char* caption;
            const char* visible;
            bool read;
            const char* result;
            bool closes = false;
        };
        static constexpr Operation kOperations[] = {
            {"新規登録", "0110", false, "5 '5: 追加モードに移行。"},
            {"表示", "0000", true, "3 '3: 表示モードに移行。"},
            {"更新", "0110", true, "4 '4: 更新モードに移行。"},
            {"削除", "1000", true, "4 '4: 更新モードに移行。"},
            {"参照登録", "0110", true, "15 '15: カレント画面を表示して追加モードに移行。"},
            {"DUMMY", "", false, "1 '1: 選択モードに移行。"},
            {"終了", "", true, "3 '3: 表示モードに移行。", true},
        };
        static constexpr const char* kButtons[] = {"CM_DELETECM", "CM_EXECUTE", "CM_CANCEL", "CM_ENDCM"};
        choose(list_form);
        p("    Select Case " + list_form + ".OpeDsp.Caption '●フォーム名を変更してください。");
        for (const Operation& op : kOperations) {
            p(std::string("        Case \"") + op.caption + "\"");
            const std::string visible = op.visible;
            for (std::size_t i = 0; i < visible.size(); ++i)
                p("             " + n_.FormRef + analysis::CtrlRefGet(kButtons[i], ctx_.a.form.G_UserDoc) +
                  ".Visible = " + (visible[i] == '1' ? "True" : "False"));
            if (op.read) {
                p("             " + id_ + " = SelectedValue");
                p("             ReturnCode = " + db_ + "_HD_Check(SelectedValue)");
            }
            // A record that is not there (nothing chosen, or the check
            // failed) changes no mode; the end of the screen ends it anyway.
            if (op.read && !op.closes) {
                p("             If ReturnCode <> 0 Then '該当データが無ければモードを変えない");
                p("                 " + self + " = 0 '0: モード変更不可の指定。");
                p("             Else");
                p("                 " + self + " = " + op.result);
                p("             End If");
            } else {
                p("             " + self + " = " + op.result);
            }
        }
        // The last case closes the screen.
        p("             " + pp + ".CloseCode = 1");
        p("             Call QN_EndCm" + ctx_.a.form.G_RtnSfx);
        p("    End Select");
        end();
    }
};

}  // namespace

void GenScreenPartsDb(GenContext& ctx, const std::string& /*form_base*/, const std::string& key_name) {
    DbScreenParts(ctx, key_name).write();
}

}  // namespace korvale::generate::database
