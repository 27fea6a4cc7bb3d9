/*
 * Prints the source of a VB module that reads and writes a form's Access tables through DAO
 * recordsets. GenDbJetMdl builds one JetModule, whose constructor fixes the generated names and
 * the parts the form has, and write() prints the module in a single pass, so the order of its
 * calls is the order of the text. head() and open() walk the same summary rows through per_row, so
 * each record member that is declared is also bound to a column. In the printed code, Open must
 * run before the other functions, since it sets the recordsets, their indexes and the record's
 * fields.
 */
#include "generate/database/access/jet_module.h"

#include "generate/database/model_code.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

class JetModule {
public:
    // The body, head and tail flags come from the form's control counts and are not read again, so
    // the counts must be final before construction. ctx is kept by reference and must outlive the
    // object.
    JetModule(GenContext& ctx, const std::string& data_name)
        : ctx_(ctx),
          n_(ctx, data_name),
          db_("DB_" + n_.s),
          rs1_(n_.name + "RS1"),
          rs2_(n_.name + "RS2"),
          body_(ctx.a.form.G_BdC > 0),
          head_(ctx.a.form.G_HdC > 0),
          tail_(ctx.a.form.G_TlC > 0) {}

    // Close and Open are printed for every form. With no body, head or tail controls, the
    // declarations and these two functions are the whole module.
    void write() {
        head();
        if (body_) {
            body_add();
            body_delete();
            body_read();
        }
        close();
        // The screen parts call the head routines of a form with body
        // controls too (key check, read, delete, update), and the head table
        // is opened whatever the form has: a body-only form gets them.
        if (head_ || tail_ || body_) {
            head_add();
            head_check();
            head_delete();
            head_read();
            head_update();
        }
        open();
    }

private:
    GenContext& ctx_;
    // Must stay declared before db_, rs1_ and rs2_: members are initialised in declaration order,
    // and their initialisers read n_.
    const ModelNames n_;
    const std::string db_;   // "DB_<s>"
    const std::string rs1_;  // the head table
    const std::string rs2_;  // the body table
    const bool body_, head_, tail_;

    void p(const std::string& line) { ctx_.out().print(line); }
    // The header starts after the common prefix and runs to the return type: "HD_Add() As Integer"
    // gives "Function DB_<s>_HD_Add() As Integer 'Generated.".
    void function(const std::string& comment, const std::string& header) {
        p(comment);
        p("Function " + db_ + "_" + header + " 'Generated.");
    }
    void end_function() {
        p("End Function");
        p("");
    }
    // The retry tail of an operation: 10 from DB_Err runs the failing
    // statement again, any other answer is the result.
    void error_tail(const std::string& op, const std::string& fn) {
        // Keeps the successful path out of the handler below. The caller must already have printed
        // the Dim of ReturnCode and On Error GoTo ErrExit, and fn must be the function's bare
        // name, because VB returns a value by assigning to that name.
        p("    Exit Function");
        p("ErrExit:");
        p("    ReturnCode = DB_Err(\"" + op + "\")");
        // Resume without a label repeats just the failing statement. In BD_Add, an Update that is
        // retried therefore does not add the earlier rows again.
        p("    If ReturnCode = 10 Then Resume '排他待ち再試行");
        p("    " + db_ + "_" + fn + " = ReturnCode");
        end_function();
    }
    // The transfer calls of the head and tail parts the form has.
    void transfer(const std::string& indent, const std::string& direction) {
        // The direction is the middle of the routine name: "toDBfrom" gives <r>_toDBfromHD and
        // "fromDBto" gives <r>_fromDBtoHD. A form with body controls alone gets no call here.
        if (head_) p(indent + "Call " + n_.r + "_" + direction + "HD");
        if (tail_) p(indent + "Call " + n_.r + "_" + direction + "TL");
    }

    // One line per summary row in use, a group comment before each run of one
    // prefix, and after the comment of the first body run the body table's
    // copy of the key column (a second run of body rows would declare it
    // twice).
    // The member of an item's column: its name, unless that is the key copy's.
    std::string field(const std::string& abbr) const { return DbRecordField(ctx_, n_.name, abbr); }

    // member receives the prefix in upper case, so callers can compare it with "BD" whatever case
    // the cell has. With prefixes HD, BD, TL, BD, four group comments are printed but key_copy
    // runs once, at the first BD.
    template <typename Member, typename KeyCopy>
    void per_row(Member member, KeyCopy key_copy) {
        std::string prefix;
        bool key_copied = false;
        for (vb::Integer row = 0; row < SummaryRows(ctx_); ++row) {
            const std::string p_row = vb::UCase(CellText(runtime::VL_QNVB_BD_Prefix(ctx_.qnvb, row)));
            if (p_row != prefix) {
                prefix = p_row;
                p("'DB.." + prefix);
                if (prefix == "BD" && !key_copied) {
                    key_copy();
                    key_copied = true;
                }
            }
            member(prefix, CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx_.qnvb, row)));
        }
    }

    void head() {
        PrintAccessModuleHead(ctx_.out(), n_);
        p("'●取捨選択が必要です。更に、足りないデータ項目は追加してください。");
        // These lines are members of the Type that End Type closes, so nothing else may be printed
        // between the module head and them.
        per_row([this](const std::string&, const std::string& abbr) { p("    " + field(abbr) + " As Field"); },
                [this] { p("    " + n_.name + "x As Field '●特別な生成なので、要チェック。"); });
        p("End Type");
        p("'");
        p("Public " + n_.name + "DB1 As Database");
        p("Public " + rs1_ + " As Recordset");
        if (body_) p("Public " + rs2_ + " As Recordset");
        p("Public " + db_ + " As " + db_ + "Record");
        p("'");
        p("Public " + db_ + "_RecordTC As Long 'End Record");
        p("Public " + db_ + "_UpdateCounter As Long 'Append/Delete/Update Counter");
        p("'");
        p("Private " + db_ + "_FileName As String");
        p("");
    }

    void body_add() {
        function("'明細データ追加。", "BD_Add() As Integer");
        p("Dim ReturnCode As Integer, MeisaiIndex As Integer");
        p("    On Error GoTo ErrExit");
        p("    MeisaiIndex = 0");
        // The index runs from 0 to LastDe - 1: a LastDe of 3 adds three records. AddNew has to
        // precede the transfer, because DAO accepts field values only in an open edit buffer, and
        // without Update the new record would be lost.
        p("    Do While MeisaiIndex < " + n_.PP + ".LastDe");
        p("        " + rs2_ + ".AddNew");
        p("        Call " + n_.r + "_toDBfromBD(MeisaiIndex)");
        p("        " + rs2_ + ".Update");
        p("        MeisaiIndex = MeisaiIndex + 1");
        p("    Loop");
        p("    " + db_ + "_BD_Add = 0");
        error_tail("明細データ追加", "BD_Add");
    }

    void body_delete() {
        function("'明細データ削除。", "BD_Delete() As Integer");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        // Seek needs a table-type recordset with its Index set, and Open provides both. It finds
        // the first record of the key, and the loop takes the following ones while the index order
        // keeps equal keys together.
        p("    " + rs2_ + ".Seek \"=\", FD_" + n_.r + "_DataID");
        p("    If " + rs2_ + ".NoMatch Then");
        p("    Else");
        p("        Do");
        p("            " + rs2_ + ".Delete");
        p("            " + rs2_ + ".MoveNext");
        // Tested before the loop condition, which reads a field: past the last record there is no
        // current record and that read would raise an error.
        p("            If " + rs2_ + ".EOF Then Exit Do");
        p("        Loop Until FD_" + n_.r + "_DataID <> " + db_ + ". " + n_.name + "x");
        p("    End If");
        p("    " + db_ + "_BD_Delete = 0");
        error_tail("明細データ削除", "BD_Delete");
    }

    void body_read() {
        function("'明細データ読込。", "BD_Read() As Integer");
        p("Dim ReturnCode As Integer, MeisaiIndex As Integer");
        p("    On Error GoTo ErrExit");
        p("    MeisaiIndex = 0");
        // The key sought is the member <name>, while the loop compares it with <name>x, bound to
        // the body table. A DAO Field shows the current record of its own recordset, so the x
        // member changes with each MoveNext.
        p("    " + rs2_ + ".Seek \"=\", " + db_ + ". " + n_.name);
        p("    If " + rs2_ + ".NoMatch Then");
        p("        " + db_ + "_BD_Read = 1");
        p("    Else");
        p("        Do");
        p("            Call " + n_.r + "_fromDBtoBD(MeisaiIndex)");
        p("            " + rs2_ + ".MoveNext");
        p("            MeisaiIndex = MeisaiIndex + 1");
        p("            If " + rs2_ + ".EOF Then Exit Do");
        p("        Loop Until " + db_ + ". " + n_.name + " <> " + db_ + ". " + n_.name + "x");
        p("        " + db_ + "_BD_Read = MeisaiIndex");
        p("    End If");
        error_tail("明細データ読込", "BD_Read");
    }

    void close() {
        function("'DB のクローズ処理。", "Close() As Integer");
        p("    On Error GoTo ErrExit");
        // The recordsets are closed before the database they were opened from. The handler returns
        // the code of DB_Err directly and has no Resume, so a failed close is not tried again.
        p("    " + rs1_ + ".Close");
        if (body_) p("    " + rs2_ + ".Close");
        p("    " + n_.name + "DB1.Close");
        p("    " + db_ + "_Close = 0");
        p("    Exit Function");
        p("ErrExit:");
        p("    " + db_ + "_Close = DB_Err(\"ＤＢクローズ\")");
        end_function();
    }

    void head_add() {
        function("'ヘッドデータ追加。", "HD_Add() As Integer");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        p("    " + rs1_ + ".AddNew");
        transfer("    ", "toDBfrom");
        p("    " + rs1_ + ".Update");
        // Counted after Update, so an Update repeated by the error tail is still counted once.
        p("    " + db_ + "_UpdateCounter = " + db_ + "_UpdateCounter + 1");
        p("    " + db_ + "_HD_Add = 0");
        error_tail("ヘッドデータ追加", "HD_Add");
    }

    void head_check() {
        function("'ヘッドデータ有無チェック。", "HD_Check(ByVal KeyData) As Integer");
        p("'復帰コードの意味： 0:該当データ有,1:該当データ無,-n:ｴﾗｰ");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        // A match also makes the found record the current one of the head recordset.
        p("    " + rs1_ + ".Seek \"=\", KeyData");
        p("    If " + rs1_ + ".NoMatch Then");
        p("       " + db_ + "_HD_Check = 1");
        p("    Else");
        p("       " + db_ + "_HD_Check = 0");
        p("    End If");
        error_tail("ヘッドデータ有無チェック", "HD_Check");
    }

    void head_delete() {
        function("'ヘッドデータ削除。", "HD_Delete() As Integer");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        // Takes no key: it deletes the current record, so a successful HD_Read or HD_Check must
        // come first.
        p("    " + rs1_ + ".Delete");
        p("    " + db_ + "_UpdateCounter = " + db_ + "_UpdateCounter + 1");
        p("    " + db_ + "_HD_Delete = 0");
        error_tail("ヘッドデータ削除", "HD_Delete");
    }

    void head_read() {
        function("'ヘッドデータ読込。", "HD_Read(ByVal Mode, Optional ByVal KeyData) As Integer");
        p("'復帰コードの意味： 0:正常、-1:エラー");
        p("Dim StatusOfFile As Boolean");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        p("    Select Case Mode");
        // One way of moving to a record: the Mode text, the recordset call, and the property that
        // is True when no record was reached. The row for "前" prints MovePrevious and then tests
        // BOF, since a backward move runs off the front.
        struct ReadMode {
            const char* mode;
            const char* action;
            const char* none;
        };
        static constexpr ReadMode kModes[] = {
            {"選", "Seek \"=\", KeyData", "NoMatch"}, {"次", "MoveNext", "EOF"}, {"前", "MovePrevious", "BOF"},
            {"頭", "MoveFirst", "EOF"},                {"終", "MoveLast", "EOF"},
        };
        for (const ReadMode& m : kModes) {
            p(std::string("        Case \"") + m.mode + "\"");
            p("            " + rs1_ + "." + m.action);
            p("            StatusOfFile = " + rs1_ + "." + m.none);
        }
        p("        Case Else");
        // An unknown Mode moves nothing and is answered like a missing record, with -1.
        p("            StatusOfFile = True");
        p("    End Select");
        p("    If StatusOfFile Then");
        p("        " + db_ + "_HD_Read = -1");
        p("    Else");
        p("        If " + n_.PP + ".Mode = 4 Then '更新モードのとき");
        p("Debug.Print \"Edit\"");
        // Edit comes before the transfer, so with LockEdits True the record is locked before its
        // values reach the screen. The flag set next tells HD_Update that the edit is already
        // open.
        p("           " + rs1_ + ".Edit 'Edit:排他制御");
        p("           " + n_.r + "_Edit_Mode = True");
        p("        End If");
        transfer("        ", "fromDBto");
        p("        " + db_ + "_HD_Read = 0");
        p("    End If");
        error_tail("ヘッドデータ読込", "HD_Read");
    }

    void head_update() {
        function("'ヘッドデータ更新。", "HD_Update() As Integer");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        p("If " + n_.r + "_Edit_Mode = False Then Debug.Print \"Edit2\"");
        // Opens the edit here unless HD_Read already did. The flag is cleared after Update, which
        // ends the edit, so the next HD_Update opens its own.
        p("    If " + n_.r + "_Edit_Mode = False Then " + rs1_ + ".Edit");
        p("    " + n_.r + "_Edit_Mode = True");
        transfer("    ", "toDBfrom");
        p("    " + rs1_ + ".Update");
        p("    " + n_.r + "_Edit_Mode = False");
        p("    " + db_ + "_UpdateCounter = " + db_ + "_UpdateCounter + 1");
        p("    " + db_ + "_HD_Update = 0");
        error_tail("ヘッドデータ更新", "HD_Update");
    }

    void open() {
        function("'DB のオープン処理。", "Open(ByVal FName$) As Integer");
        p("Dim ReturnCode As Integer");
        p("    On Error GoTo ErrExit");
        p("    Set " + n_.name + "DB1 = OpenDatabase(name:=FName$)");
        // dbOpenTable is required by the Index property and by the Seek calls of the other
        // functions.
        p("    Set " + rs1_ + " = " + n_.name + "DB1.OpenRecordset(" + n_.r + "_TBL_Head, dbOpenTable)");
        p("    " + rs1_ + ".LockEdits = " + n_.r + "_Lock_Mode");
        if (body_) {
            p("    Set " + rs2_ + " = " + n_.name + "DB1.OpenRecordset(" + n_.r + "_TBL_Body, dbOpenTable)");
            p("    " + rs2_ + ".LockEdits = " + n_.r + "_Lock_Mode");
        }
        p("'●取捨選択が必要です。更に、足りないデータ項目は追加してください。");
        per_row(
            [this](const std::string& prefix, const std::string& abbr) {
                // The member name comes from field(), but the column is looked up by the item's
                // plain name. Each Field is bound once here and then follows its recordset, so
                // later moves need no new Set.
                p("    Set " + db_ + "." + field(abbr) + " = " + (prefix == "BD" ? rs2_ : rs1_) + ".Fields(\"" + abbr +
                  "\")");
            },
            [this] {
                // The x member reads the same column name as the key, but from the body table.
                p("    Set " + db_ + "." + n_.name + "x = " + rs2_ + ".Fields(\"" + n_.name +
                  "\") '●特別な生成なので、要チェック。");
            });
        p("'DB..Index");
        p("    " + rs1_ + ".Index = " + n_.r + "_IDX_Head");
        if (body_) p("    " + rs2_ + ".Index = " + n_.r + "_IDX_Body");
        p("    " + db_ + "_FileName = FName$");
        p("    " + db_ + "_UpdateCounter = 0");
        // No result is assigned on success: a VB Integer function then returns 0.
        p("    Exit Function");
        p("ErrExit:");
        p("    ReturnCode = DB_Err(\"ＤＢオープン\")");
        p("    " + db_ + "_Open = ReturnCode");
        end_function();
    }
};

}  // namespace

void GenDbJetMdl(GenContext& ctx, const std::string& /*form_base*/, const std::string& data_name) {
    JetModule(ctx, data_name).write();
}

}  // namespace korvale::generate::database
