#include "generate/database/access/random_file_module.h"

#include <vector>

#include "generate/database/model_code.h"
#include "generate/library/emit_helpers.h"
#include "runtime/item_accessors.h"

namespace korvale::generate::database {

namespace {

// One record field per summary row: its member name and its storage length;
// a row without a length (no lengths and no date format) is given one
// character and marked for the developer, so that the module still loads.
struct Field {
    std::string abbr;
    vb::Long length = 1;
    bool length_missing = false;
};

std::vector<Field> record_fields(const GenContext& ctx) {
    std::vector<Field> fields;
    for (vb::Integer row = 0; row < SummaryRows(ctx); ++row) {
        Field f;
        f.abbr = RandomFileField(ctx, CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row)));
        const vb::Variant length = DBLengthFun(ctx, row);
        if (length.is_null() || length.is_empty() || !vb::IsNumeric(length)) {
            f.length_missing = true;
        } else {
            f.length = vb::CLng(length);
        }
        fields.push_back(f);
    }
    return fields;
}

class RandomModule {
public:
    RandomModule(GenContext& ctx, const std::string& data_name) : ctx_(ctx), n_(ctx, data_name), db_("DB_" + n_.s) {}

    void write(bool full) {
        head();
        open();
        close();
        if (full) {
            update_or_delete("レコード更新", "1", "80");
            update_or_delete("レコード削除", "0", "90");
        }
        select("レコード選択", true);
        if (full) {
            append();
            read_by_number();
            step_from("現レコード読込", db_ + "_RecordNo = " + db_ + "_RecordNo - 1", "次レコード読込");
            step_from("頭レコード読込", db_ + "_RecordNo = 0", "次レコード読込");
            step_from("尾レコード読込", db_ + "_RecordNo = " + db_ + "_RecordTC + 1", "前レコード読込");
            next();
        }
        special_read();
        if (full) previous();
        select("レコード特殊選択", false);
    }

private:
    GenContext& ctx_;
    const ModelNames n_;
    const std::string db_;  // "DB_<s>"

    void p(const std::string& line) { ctx_.out().print(line); }
    void sub(const std::string& rest) { p("Sub " + db_ + "_" + rest + " 'Generated."); }
    void end() {
        p("End Sub");
        p("");
    }

    void head() {
        PrintAccessModuleHead(ctx_.out(), n_);
        p("    Flag As String * 1        '\"1\": Valid");
        p("'●取捨選択および並べ替えが必要です。更に、足りないデータ項目は追加してください。");
        vb::Long sum = 0;
        for (const Field& f : record_fields(ctx_)) {
            p("    " + f.abbr + " As String * " + std::to_string(f.length) +
              (f.length_missing ? " '●桁数が決まっていません。適当な修正が必要です。" : ""));
            sum += f.length;
        }
        p("'");
        p("    NL As String * 2          'New Line (CRLF) コード");
        p("End Type");
        p("Const " + db_ + "_RecordLen = " + std::to_string(sum) + " + 3 '●レコード長に関して適当な修正が必要です。");
        p("Public " + db_ + " As " + db_ + "Record");
        p("'");
        p("Public " + db_ + "_RecordNo As Long 'Current Record No");
        p("Public " + db_ + "_RecordTC As Long 'Record Total Count");
        p("Public " + db_ + "_UpdateCounter As Long 'Append/Delete/Update Counter");
        p("'");
        p("Public " + db_ + "_FileNum");
        p("Private " + db_ + "_FileName As String");
        p("");
    }

    void open() {
        sub("オープン(ReturnCode As Integer, ByVal FName$)");
        p("   " + db_ + "_FileNum = FreeFile");
        p("   On Error Resume Next");
        p("   Open FName$ For Random As #" + db_ + "_FileNum Len = " + db_ + "_RecordLen");
        p("   If Err <> 0 Then");
        p("      '●オープンエラーの際の処理。");
        p("   End If");
        p("   On Error GoTo 0");
        p("   " + db_ + "_FileName = FName$");
        p("   " + db_ + ".NL = Chr$(vbKeyReturn) & Chr$(10)");
        p("   " + db_ + "_RecordTC = LOF(" + db_ + "_FileNum) \\ " + db_ + "_RecordLen");
        p("   " + db_ + "_RecordNo = 0");
        p("   " + db_ + "_UpdateCounter = 0");
        p("   If " + db_ + "_RecordTC > 0 Then");
        p("      ReturnCode = 0");
        p("   Else");
        p("      ReturnCode = 40");
        p("   End If");
        end();
    }

    void close() {
        sub("クローズ()");
        p("   Close #" + db_ + "_FileNum");
        end();
    }

    void update_or_delete(const std::string& routine, const std::string& flag, const std::string& failure) {
        sub(routine + "(ReturnCode As Integer)");
        p("   If " + db_ + "_RecordNo >= 1 And " + db_ + "_RecordNo <= " + db_ + "_RecordTC Then");
        p("      " + db_ + ".Flag = \"" + flag + "\"");
        p("      Put #" + db_ + "_FileNum, " + db_ + "_RecordNo, " + db_);
        p("      " + db_ + "_UpdateCounter = " + db_ + "_UpdateCounter + 1");
        p("      ReturnCode = 0");
        p("   Else");
        p("      ReturnCode = " + failure);
        p("   End If");
        end();
    }

    // The key search; the special select leaves the current record number.
    void select(const std::string& routine, bool moves_cursor) {
        sub(routine + "(ReturnCode, ByVal KeyInf)");
        p("Dim RecordNo As Long");
        p("   ReturnCode = 10");
        p("   RecordNo = 1");
        p("   Do While RecordNo <= " + db_ + "_RecordTC");
        p("      Get #" + db_ + "_FileNum, RecordNo, " + db_);
        p("      If " + db_ + ".Flag = \"1\" Then");
        p("         If RTrim$(KeyInf) = RTrim$(" + db_ + "." + RandomFileField(ctx_, n_.name) + ") Then  '●キーに関して適当な修正が必要です。");
        if (moves_cursor) p("            " + db_ + "_RecordNo = RecordNo");
        p("            ReturnCode = 0");
        p("            Exit Do");
        p("         End If");
        p("      End If");
        p("      RecordNo = RecordNo + 1");
        p("   Loop");
        end();
    }

    void append() {
        sub("レコード追加(ReturnCode As Integer)");
        p("   " + db_ + ".Flag = \"1\"");
        p("   Put #" + db_ + "_FileNum, " + db_ + "_RecordTC + 1, " + db_);
        p("   Close #" + db_ + "_FileNum");
        p("   Open " + db_ + "_FileName For Random As #" + db_ + "_FileNum Len = " + db_ + "_RecordLen");
        p("   " + db_ + "_RecordTC = " + db_ + "_RecordTC + 1");
        p("   " + db_ + "_RecordNo = " + db_ + "_RecordTC");
        p("   " + db_ + "_UpdateCounter = " + db_ + "_UpdateCounter + 1");
        p("   ReturnCode = 0");
        end();
    }

    void read_by_number() {
        sub("レコード読込(ByVal RecordNo As Long)");
        p("   Get #" + db_ + "_FileNum, RecordNo, " + db_);
        end();
    }

    // Current, first and last: place the cursor, then step to a valid record.
    void step_from(const std::string& routine, const std::string& place, const std::string& step) {
        sub(routine + "(ReturnCode As Integer)");
        p("   " + place);
        p("   Call " + db_ + "_" + step + "(ReturnCode)");
        end();
    }

    // Next and previous: step the cursor over deleted records; at the edge
    // of the file the cursor stands before the first or after the last record.
    void step(const std::string& routine, const std::string& within, const std::string& op, const std::string& edge,
              const std::string& code) {
        sub(routine + "(ReturnCode As Integer)");
        p("   Do");
        p("      If " + within + " Then");
        p("         " + db_ + "_RecordNo = " + db_ + "_RecordNo " + op + " 1");
        p("         Get #" + db_ + "_FileNum, " + db_ + "_RecordNo, " + db_);
        p("         ReturnCode = 0");
        p("      Else");
        p("         " + db_ + "_RecordNo = " + edge);
        p("         ReturnCode = " + code);
        p("         Exit Sub");
        p("      End If");
        p("   Loop While " + db_ + ".Flag <> \"1\"");
        end();
    }
    void next() {
        step("次レコード読込", db_ + "_RecordNo >= 0 And " + db_ + "_RecordNo < " + db_ + "_RecordTC", "+",
             db_ + "_RecordTC + 1", "20");
    }
    void previous() {
        step("前レコード読込", db_ + "_RecordNo > 1 And " + db_ + "_RecordNo <= " + db_ + "_RecordTC + 1", "-", "0",
             "30");
    }

    void special_read() {
        sub("レコード特殊読込(RecordNo As Long)");
        p("   Do");
        p("      If RecordNo >= 0 And RecordNo < " + db_ + "_RecordTC Then");
        p("         RecordNo = RecordNo + 1");
        p("         Get #" + db_ + "_FileNum, RecordNo, " + db_);
        p("      Else");
        p("         RecordNo = -1");
        p("         Exit Sub");
        p("      End If");
        p("   Loop While " + db_ + ".Flag <> \"1\"");
        end();
    }
};

}  // namespace

void GenDbRandomMdl(GenContext& ctx, const std::string& /*form_base*/, const std::string& data_name, bool full) {
    RandomModule(ctx, data_name).write(full);
}

}  // namespace korvale::generate::database
