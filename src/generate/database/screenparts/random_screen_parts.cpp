/*
 * Prints the Visual Basic source of a screen's event routines, which work on a file of records
 * through an access module. The form decides between two shapes: without body controls a screen is
 * one record, with them it is a run of neighbouring records that share a key value. One method
 * prints one routine or a piece shared by several, and write() fixes their order. The printed
 * routines share the key value, the ordinal and the count of screens, and also the position of the
 * file, which the run routines leave just past the run they loaded. The routines that move to the
 * next or previous screen start from that position.
 */
#include "generate/database/screenparts/random_screen_parts.h"

#include <functional>

#include "generate/database/model_code.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// Apart from the reference to the context, the members are constants worked out at construction.
// Printing one routine therefore leaves nothing behind in the object that another depends on, and
// what the routines share exists in the printed code.
class RandomScreenParts {
public:
    // Members are built in the order they are declared, not the order listed here: db_ needs n_,
    // and key_ needs both. Moving key_ above db_ in the declarations would make it read a string
    // that is not built yet.
    RandomScreenParts(GenContext& ctx, const std::string& key_name)
        : ctx_(ctx),
          n_(ctx, key_name),
          rows_(ctx.a.form.G_BdC > 0),
          db_("DB_" + n_.s),
          key_(db_ + "." + RandomFileField(ctx, n_.name)),
          id_("画_" + n_.r + "_データ識別子"),
          total_("画_" + n_.r + "_データ総数"),
          no_("画_" + n_.r + "_データ番号") {}

    // The order of the calls is the order of the routines in the printed module. The head has to
    // stay first, because Visual Basic accepts module-level declarations only before the first
    // procedure.
    void write() {
        head();
        transfer("'入力バッファから画面にデータを転送する (fromDB)。", "fromDB", true);
        transfer("'画面から出力バッファにデータを転送する (toDB)。", "toDB", false);
        error_display();
        open();
        current();
        update_mode();
        update();
        last();
        remove();
        next();
        begin_program();
        first();
        select();
        previous();
        append_mode();
        append();
        display_mode();
        close();
    }

private:
    GenContext& ctx_;
    const ModelNames n_;
    const bool rows_;          // the form has body controls: a screen is a run of records
    const std::string db_;     // "DB_<s>"
    const std::string key_;    // the key field of the record buffer
    // This string and the two below are names of variables in the printed code, not values known
    // to the generator. The printed routines set this one to Null to say that the screen shows no
    // data.
    const std::string id_;     // the key value of the data on the screen
    // The printed append and delete routines move this by one for a whole screen, however many
    // records the run has. last() uses it as the ordinal of the final screen, so a missed
    // adjustment would misnumber that screen.
    const std::string total_;  // screens' worth of data
    const std::string no_;     // ordinal of the data on the screen

    void p(const std::string& line) { ctx_.out().print(line); }

    // A routine: its comment line and header; end() closes it.
    void function(const std::string& comment, const std::string& event) {
        // The text goes out as it is, so the caller's string must bring the leading apostrophe
        // that makes it a Visual Basic comment.
        p(comment);
        p("Function " + n_.r + "_" + event + "() 'Generated.");
    }
    void end_function() {
        p("End Function");
        p("");
    }
    // "<r>_<event> = <value>" at the indentation.
    void result(const std::string& indent, const std::string& event, const std::string& value) {
        // Assigning to the function's name sets the return value but does not leave the function,
        // so lines printed after it still run. The value may end in a Visual Basic comment, as "4
        // '4: ..." does, and so nothing may be added behind it.
        p(indent + n_.r + "_" + event + " = " + value);
    }
    void error_branch(const std::string& indent) {
        p(indent + "If 復帰コード <> 0 Then");
        p(indent + "    '●エラー処理。");
        p(indent + "End If");
    }
    // The access routine reports through 復帰コード, where zero means success. The routine being
    // printed must declare that variable itself, which is why the Dim lines differ between the
    // forms.
    void call_db(const std::string& indent, const std::string& routine) {
        p(indent + "Call " + db_ + "_" + routine + "(復帰コード)");
    }
    // The run loops printed after this treat the record it lands on as the first of the run.
    void select_record(const std::string& indent) {
        p(indent + "Call " + db_ + "_レコード選択(復帰コード, " + id_ + ")");
    }
    // The test stands at the end of the loop, so the body runs at least once. With key 12 on the
    // screen and records 12, 12, 13 ahead, the loop stops when 13 is in the buffer; at the end of
    // the file the nonzero code stops it. The key value must be set beforehand: comparing with
    // Null gives Null, which counts as not true, and then just the code could end the loop.
    std::string until_key_changes() const { return "Loop Until " + id_ + " <> " + key_ + " Or 復帰コード <> 0"; }
    // The status line that reports a slip written, updated or deleted.
    void slip_status(const std::string& indent, const std::string& what) {
        // The number is taken from the screen's key value when the line runs, so it has to be
        // printed before any line that changes that value. Key 12 with 更新 shows
        // 伝票を更新しました。(伝票番号12).
        p(indent + "Call QN_StatusOut(" + n_.PP + ", \"伝票を" + what + "しました。(伝票番号\" & Format$(" + id_ +
          ", \"0\") & \")\", vbBlack)");
    }
    void form_colour(const std::string& indent, const std::string& colour) {
        p(indent + "If " + n_.FormRef + ".BackColor <> " + colour + " Then " + n_.FormRef + ".BackColor = " + colour);
    }

    // Copies the run of records with the screen's key value into rows 0, 1, ...
    // until the key changes or the file ends.
    void row_loop(const std::string& indent) {
        // Needs the file on the first record of the run, already read, and the key value set. A
        // record is copied before the next read overwrites the buffer. A run of three fills rows
        // 0, 1 and 2 and leaves the index at 3, which callers return as the number of rows. The
        // file then stands on the first record of the following run, or the code is nonzero at the
        // end of the file.
        p(indent + "明細インデックス = 0");
        p(indent + "Do");
        p(indent + "    Call " + n_.r + "_fromDB(明細インデックス)");
        call_db(indent + "    ", "次レコード読込");
        p(indent + "    明細インデックス = 明細インデックス + 1");
        p(indent + until_key_changes());
    }
    // The one-record form of a routine that reads a record and shows it.
    void read_one(const std::string& event, const std::string& routine, const std::string& number) {
        p("Dim 復帰コード As Integer");
        call_db("    ", routine);
        p("    If 復帰コード <> 0 Then");
        result("        ", event, "0");
        p("    Else");
        p("        Call " + n_.r + "_fromDB(0)");
        // The ordinal changes only after a successful read, so a failed move keeps the old one.
        // With no number given it is left alone.
        if (!number.empty()) p("        " + no_ + " = " + number);
        result("        ", event, "1");
        p("    End If");
    }

    // After a read of the first record of a run: no record leaves the screen
    // without data; else the run is loaded (after the steps that place the
    // file on its first record, when given) and the screen numbered.
    void load_run(const std::string& event, const std::string& number, const std::function<void()>& place = {}) {
        p("    If 復帰コード <> 0 Then");
        p("        " + id_ + " = Null");
        result("        ", event, "0");
        p("    Else");
        // The key value must be taken before the placing steps and the row loop, since both
        // compare the buffer with it to find the edge of the run.
        p("        " + id_ + " = " + key_);
        // An empty std::function throws when called, and callers already on the first record of
        // the run pass none.
        if (place) place();
        row_loop("        ");
        p("        " + no_ + " = " + number);
        result("        ", event, "明細インデックス");
        p("    End If");
    }

    void head() {
        PrintScreenPartsHead(ctx_, n_, id_, total_, no_);
        p("");
    }

    // fromDB (record buffer to screen) or toDB (screen to record buffer), one
    // line per item.
    void transfer(const std::string& comment, const std::string& name, bool from_db) {
        p(comment);
        p("Sub " + n_.r + "_" + name + "(ByVal 明細インデックス As Integer) 'Generated.");
        p("'●取捨選択が必要です。そして、足りない項目があれば追加してください。");
        const bool pqm = ctx_.shell.G_Spec == "pqm";
        for (const ItemWalkEntry& e : ItemWalk(ctx_, !pqm)) {
            const std::string field = db_ + "." + RandomFileField(ctx_, e.short_name);
            if (pqm) {
                // The pqm form calls routines named after the item's short name and passes the row
                // index for every item. Its toDB line is an assignment from a function, whereas
                // the other form passes the field as the last argument in both directions.
                p(from_db ? "    Call DP" + n_.ItemSfx + e.short_name + "(明細インデックス, " + field + ")"
                          : "    " + field + " = RD" + n_.ItemSfx + e.short_name + "(明細インデックス)");
                continue;
            }
            // Items outside the body are addressed without a row index. As the routine runs once
            // per record, a run of three repeats the same call for such an item three times.
            const bool per_row = e.part == ItemPart::Body || e.part == ItemPart::EBody;
            PrintAccessorCall(ctx_, e.control,
                              std::string("Call ") + (from_db ? "DD" : "SD") + n_.ItemSfx + ItemPartName(e.control) + "(" +
                                  (per_row ? "明細インデックス, " : "") + field + ")");
        }
        p("End Sub");
        p("");
    }

    // Prints its own header because function() makes one without parameters. New messages go in as
    // further cases before Case Else, which reports an unknown code by number: 7 ends the text
    // with 7.
    void error_display() {
        p("'エラーメッセージをここで一括して表示 (エラー表示) する (ErrorMsg)。");
        p("Function " + n_.r + "_エラー表示(ByVal Cd_Error) 'Generated.");
        p("Dim メッセージ As String");
        p("    Select Case Cd_Error");
        p("        Case 1");
        p("            メッセージ = \"エラーメッセージのサンプル。\"");
        p("        Case Else");
        p("            メッセージ = \"システムエラー。登録されていないメッセージ \" & CStr(Cd_Error)");
        p("    End Select");
        p("    Beep");
        p("    Call QN_StatusOut(" + n_.PP + ", メッセージ, Cn_ClErrorStatus)");
        result("    ", "エラー表示", "True");
        end_function();
    }

    void open() {
        function("'トランザクションファイルなどをオープン (開設) する (Open)。", "開設");
        p("Dim 復帰コード As Integer");
        p("'●必要に応じてファイル名を変更してください。");
        // The file name is joined straight to QN_AppPath$, so any path separator has to come from
        // that value.
        p("    Call " + db_ + "_オープン(復帰コード, QN_AppPath$ & \"" + n_.name + ".Fil\")");
        error_branch("    ");
        result("    ", "開設", "True");
        end_function();
    }

    void current() {
        function("'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (Current)。", "現画面");
        if (!rows_) {
            read_one("現画面", "現レコード読込", "");
        } else {
            p("Dim 復帰コード As Integer, 明細インデックス As Integer");
            p("    If IsNull(" + id_ + ") Then");
            result("        ", "現画面", "0");
            p("    Else");
            // The run form finds its first record again by key, because loading the run has moved
            // the file past it. The one-record form can simply reread the current record.
            select_record("        ");
            error_branch("        ");
            row_loop("        ");
            result("        ", "現画面", "明細インデックス");
            p("    End If");
        }
        end_function();
    }

    void update_mode() {
        function("'更新モードへの移行の際のチェックを行う (UpdateC)。", "更新モード");
        // Visual Basic orders colour bytes blue, green, red, so this is a light yellow. Display
        // mode uses the same colour and append mode a grey, so the two values here and in
        // display_mode() should change together.
        form_colour("    ", "&HE0FFFF");
        GenCmEnabled(ctx_, "UPDATEC");
        result("    ", "更新モード", "True");
        end_function();
    }

    void update() {
        function("'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (Update)。", "更新処理");
        if (!rows_) {
            p("Dim 復帰コード As Integer");
            p("    Call " + n_.r + "_toDB(0)");
            call_db("    ", "レコード更新");
            p("    If 復帰コード = 0 Then");
            slip_status("        ", "更新");
            result("        ", "更新処理", "4 '4: 更新モードにせよという指定。");
            p("    Else");
            result("        ", "更新処理", "0");
            p("    End If");
            end_function();
            return;
        }
        // The records of the run are rewritten from the rows and surplus
        // records deleted.  This file system cannot add records inside a run:
        // rows beyond it are reported and the update does not pass as done.
        p("Dim 復帰コード As Integer, 明細インデックス As Integer");
        select_record("    ");
        error_branch("    ");
        p("    明細インデックス = 0");
        // With three records in the run and LastDe 2, rows 0 and 1 are rewritten, the third record
        // is deleted and the index ends at 3, so the update passes. With LastDe 4 the index also
        // ends at 3, which is below 4, and the routine returns 0.
        p("    Do");
        p("        If 明細インデックス < " + n_.PP + ".LastDe Then");
        p("            Call " + n_.r + "_toDB(明細インデックス)");
        call_db("            ", "レコード更新");
        error_branch("            ");
        p("        Else");
        // The read that follows goes on from the deleted record, so the access module's delete
        // must keep the file position there.
        call_db("            ", "レコード削除");
        error_branch("            ");
        p("        End If");
        call_db("        ", "次レコード読込");
        p("        明細インデックス = 明細インデックス + 1");
        p("    " + until_key_changes());
        p("    If 明細インデックス < " + n_.PP + ".LastDe Then");
        p("        QN_MsgBox \"このファイルシステムでは、更新の中でレコードの追加ができません。\", vbExclamation, QN_Title$");
        result("        ", "更新処理", "0");
        p("    Else");
        slip_status("        ", "更新");
        result("        ", "更新処理", "4 '4: 更新モードにせよという指定。");
        p("    End If");
        end_function();
    }

    void last() {
        function("'処理対象のデータの中から、最終画面に関するレコードを読み込む (Last)。", "最終画面");
        if (!rows_) {
            read_one("最終画面", "尾レコード読込", total_);
        } else {
            p("Dim 復帰コード As Integer, 明細インデックス As Integer");
            call_db("    ", "尾レコード読込");
            // The read lands on the last record of the final run, but rows are loaded from its
            // first. With keys 8, 9, 9 the loop steps back until it reads 8, and the forward read
            // returns to the first 9. If that run also opens the file, the backward read fails
            // instead, and the forward read must then deliver the first record.
            load_run("最終画面", total_, [this] {
                p("        Do");
                call_db("            ", "前レコード読込");
                p("        " + until_key_changes());
                call_db("        ", "次レコード読込");
                error_branch("        ");
            });
        }
        end_function();
    }

    void remove() {
        function("'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (Delete)。", "削除処理");
        p("Dim 復帰コード As Integer");
        if (!rows_) {
            call_db("    ", "レコード削除");
            p("    If 復帰コード = 0 Then");
            slip_status("        ", "削除");
            p("        " + id_ + " = " + key_);
            p("        " + total_ + " = " + total_ + " - 1");
            p("        " + no_ + " = " + no_ + " - 1");
            result("        ", "削除処理", "4 '4: 更新モードにせよという指定。");
            p("    Else");
            p("        " + id_ + " = Null");
            result("        ", "削除処理", "0 '0: 削除できなかったという指定。");
            p("    End If");
            end_function();
            return;
        }
        // Every record of the run is marked deleted and the screen moves to the
        // next run; when the run was the last in the file the walk ends at the
        // end of the file, and the deletion is counted and shown all the same.
        select_record("    ");
        error_branch("    ");
        p("    Do");
        call_db("        ", "レコード削除");
        error_branch("        ");
        call_db("        ", "次レコード読込");
        p("    " + until_key_changes());
        // The message comes before the key value is replaced below, so it still names the deleted
        // slip.
        slip_status("    ", "削除");
        p("    " + total_ + " = " + total_ + " - 1");
        p("    " + no_ + " = " + no_ + " - 1");
        // The code tells which condition ended the loop: zero means the buffer already holds the
        // first record of the next run, whose key becomes the screen's.
        p("    If 復帰コード = 0 Then");
        p("        " + id_ + " = " + key_);
        p("    Else");
        p("        " + id_ + " = Null");
        p("    End If");
        result("    ", "削除処理", "2 '2: 表示または更新モードにせよという指定。");
        end_function();
    }

    void next() {
        function("'処理対象のデータの中から、現画面の次の画面 (次画面) に関するレコードを読み込む (Next)。", "次画面");
        if (!rows_) {
            read_one("次画面", "次レコード読込", no_ + " + 1");
        } else {
            p("Dim 復帰コード As Integer, 明細インデックス As Integer");
            // Loading the screen left the file on the first record of the following run. Stepping
            // back and forward reads that record afresh and sets the code that load_run() tests:
            // with keys 5, 5, 6 and 5 on the screen, the file goes from 6 to 5 and to 6 again.
            call_db("    ", "前レコード読込");
            error_branch("    ");
            call_db("    ", "次レコード読込");
            load_run("次画面", no_ + " + 1");
        }
        end_function();
    }

    void begin_program() {
        function("'プログラムの実行開始時の処理 (実行開始処理) を行う (BeginPrg)。", "実行開始処理");
        PrintProgramStartLines(ctx_);
        result("    ", "実行開始処理", "True");
        end_function();
    }

    void first() {
        function("'処理対象のデータの中から、先頭画面に関するレコードを読み込む (First)。", "先頭画面");
        if (!rows_) {
            read_one("先頭画面", "頭レコード読込", "1");
        } else {
            p("Dim 復帰コード As Integer, 明細インデックス As Integer");
            call_db("    ", "頭レコード読込");
            // The first record of the file also opens its run, so no placing steps are needed
            // here, unlike in last().
            load_run("先頭画面", "1");
        }
        end_function();
    }

    void select() {
        function("'処理対象のデータを選択するために選択モードに移行する (Select)。", "選択モード");
        // Both names are upper-cased, so a difference in case alone does not count, just as in
        // Visual Basic names.
        if (vb::UCase(n_.name) == vb::UCase(n_.FormBase)) {
            // No key row: the screen takes selection criteria itself.
            p("Dim 復帰コード As Integer, 選択値");
            result("    ", "選択モード", "1 '1: 選択モードに変更して、選択条件のインプットを受ける。");
            end_function();
            return;
        }
        // 選択値 is declared without a type and is thus a Variant, the one type that can hold the
        // Null tested below. The run form reads no record here and so declares no return code.
        p(rows_ ? "Dim 選択値" : "Dim 復帰コード As Integer, 選択値");
        // A modal Show returns once the selection form is closed or hidden, so the choice can be
        // read on the next line. It is then reset to Null, so that an old choice is not taken for
        // a new one.
        p("    frm" + n_.name + ".Show VbModal");
        p("    選択値 = " + n_.PP + ".SlistCom");
        p("    " + n_.PP + ".SlistCom = Null");
        if (!rows_) {
            p("    If IsNull(選択値) Then");
            p("        " + id_ + " = Null");
            result("        ", "選択モード", "0 '0: モード変更不可の指定。");
            p("    Else");
            p("        " + id_ + " = 選択値");
            select_record("        ");
            error_branch("        ");
            // One record is one screen in this form, so the record number serves as the ordinal;
            // it is taken after the record has been selected.
            p("        " + no_ + " = " + db_ + "_RecordNo");
            result("        ", "選択モード", "4 '4: 更新モードにせよという指定。");
            p("    End If");
        } else {
            p("'");
            p("    If IsNull(選択値) Then");
            result("        ", "選択モード", "0 '0: モード変更不可の指定。");
            p("    Else");
            p("        " + id_ + " = 選択値");
            p("        " + no_ + " = " + db_ + "_RecordNo '●画面データ番号とレコード番号が対応しないときには修正が必要。");
            result("        ", "選択モード", "2 '2: 表示または更新モードにせよという指定。");
            p("    End If");
        }
        end_function();
    }

    void previous() {
        function("'処理対象のデータの中から、現画面の一つ前の画面 (前画面) に関するレコードを読み込む (Prev)。", "前画面");
        if (!rows_) {
            read_one("前画面", "前レコード読込", no_ + " - 1");
            end_function();
            return;
        }
        // Colons join the three statements on one line. Exit Function is needed because the result
        // alone would let the routine run on into the loading steps.
        const std::string give_up = id_ + " = Null: " + n_.r + "_前画面 = 0: Exit Function";
        p("Dim 復帰コード As Integer, 明細インデックス As Integer");
        // Two runs must be crossed backwards. With keys 5, 5, 6, 6, 7 and 6 on the screen, the
        // file stands on 7: the first read gives the second 6, and the loop passes the other 6 and
        // stops on the last 5. If the screen shows the first run, the loop ends with a nonzero
        // code and the routine gives up with 0. With no data on the screen, one step back is taken
        // as the end of the wanted run.
        p("    If Not IsNull(" + id_ + ") Then");
        call_db("        ", "前レコード読込");
        p("        If 復帰コード <> 0 Then");
        p("            " + give_up);
        p("        End If");
        p("        " + id_ + " = " + key_);
        p("        Do");
        call_db("            ", "前レコード読込");
        p("        " + until_key_changes());
        p("    Else");
        call_db("        ", "前レコード読込");
        p("    End If");
        p("    If 復帰コード <> 0 Then");
        p("        " + give_up);
        p("    End If");
        // From here the key value is that of the wanted run. The loop walks back past its first
        // record, and the single forward read corrects the overshoot before the rows are loaded.
        p("    " + id_ + " = " + key_);
        p("    Do");
        call_db("        ", "前レコード読込");
        p("    " + until_key_changes());
        call_db("    ", "次レコード読込");
        error_branch("    ");
        row_loop("    ");
        p("    " + no_ + " = " + no_ + " - 1");
        result("    ", "前画面", "明細インデックス");
        end_function();
    }

    void append_mode() {
        function("'追加モードへの移行の際のチェックを行う (AppendC)。", "追加モード");
        form_colour("    ", "&HC0C0C0");
        GenCmEnabled(ctx_, "APPENDC");
        result("    ", "追加モード", "True");
        end_function();
    }

    void append() {
        function("'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (Append)。", "追加処理");
        const std::string stay = "5 '5: 追加モードのままで、次のデータエントリを受け付ける。";
        if (!rows_) {
            p("Dim 復帰コード As Integer");
            p("    Call " + n_.r + "_toDB(0)");
            call_db("    ", "レコード追加");
            p("    If 復帰コード = 0 Then");
            slip_status("        ", "発行");
            p("        " + total_ + " = " + total_ + " + 1");
            p("        " + no_ + " = " + no_ + " + 1");
            result("        ", "追加処理", stay);
            p("    Else");
            result("        ", "追加処理", "0");
            p("    End If");
        } else {
            p("Dim 復帰コード As Integer, 明細インデックス As Integer");
            p("    明細インデックス = 0");
            // LastDe is one more than the last row index: with 3, rows 0, 1 and 2 become three
            // records. The count of screens below still grows by one.
            p("    Do While 明細インデックス < " + n_.PP + ".LastDe");
            p("        Call " + n_.r + "_toDB(明細インデックス)");
            call_db("        ", "レコード追加");
            error_branch("        ");
            p("        明細インデックス = 明細インデックス + 1");
            p("    Loop");
            slip_status("    ", "発行");
            p("    " + total_ + " = " + total_ + " + 1");
            p("    " + no_ + " = " + no_ + " + 1");
            result("    ", "追加処理", stay);
        }
        end_function();
    }

    void display_mode() {
        function("'表示モードへの移行の際のチェックを行う (Indicate)。", "表示モード");
        if (!rows_) {
            form_colour("    ", "&HE0FFFF");
            GenCmEnabled(ctx_, "INDICATE");
            result("    ", "表示モード", "True");
        } else {
            // The run form can refuse the change: in Cn_Mode1 with no data on the screen it
            // returns False before the colour or the controls are touched.
            p("    If " + n_.PP + ".Mode = Cn_Mode1 And IsNull(" + id_ + ") Then");
            result("        ", "表示モード", "False");
            p("    Else");
            form_colour("        ", "&HE0FFFF");
            GenCmEnabled(ctx_, "INDICATE");
            result("        ", "表示モード", "True");
            p("    End If");
        }
        end_function();
    }

    void close() {
        function("'トランザクションファイルなどをクローズ (閉鎖) する (Close)。", "閉鎖");
        p("    Call " + db_ + "_クローズ");
        result("    ", "閉鎖", "True");
        // Printed last, so that whatever it holds runs after the file is closed and the result is
        // set.
        PrintProgramEndLine(ctx_);
        end_function();
    }
};

}  // namespace

// The object lives only for this call, so it may hold the context by reference.
void GenScreenPartsRandom(GenContext& ctx, const std::string& /*form_base*/, const std::string& key_name) {
    RandomScreenParts(ctx, key_name).write();
}

}  // namespace korvale::generate::database
