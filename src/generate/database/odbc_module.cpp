/*
 * Prints the Visual Basic source of one form's ODBC access module, and holds the helpers that fit
 * printed lines to Visual Basic's length and continuation limits. make_model turns the summary
 * rows and the form's control counts into an OdbcModel, which stays constant while run() prints
 * the record type, the declarations, then the SQL builder among the access routines. The builder's
 * mode names and the record's member names must agree with what the routine writers print, since
 * the two sides meet in the generated source and not in C++. Insert and update statements go
 * through PrintJoinedLine, whose JoinState carries an unfinished statement from call to call.
 */
#include "generate/database/odbc_module.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "generate/database/model_code.h"
#include "generate/database/odbc_model.h"
#include "generate/library/emit_helpers.h"
#include "generate/routines/call_builder.h"
#include "runtime/item_accessors.h"
#include "vb/cp932.h"
#include "vb/display_width.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// Null, empty and non-numeric cells count as 0, so a row without a usable length cannot raise the
// maximum. The tests come before CLng, which is reached with numeric values alone.
long number_of(const vb::Variant& v) {
    return v.is_null() || v.is_empty() || !vb::IsNumeric(v) ? 0 : static_cast<long>(vb::CLng(v));
}

}  // namespace

// Both length columns of every row compete for one maximum. It starts at 0, so a negative length
// does not win either.
long OdbcLargestItemLength(const GenContext& ctx) {
    long largest = 0;
    for (vb::Integer row = 0; row < SummaryRows(ctx); ++row) {
        largest = std::max(largest, number_of(LengthCell(runtime::VL_QNVB_BD_Length1(ctx.qnvb, row))));
        largest = std::max(largest, number_of(LengthCell(runtime::VL_QNVB_BD_Length2(ctx.qnvb, row))));
    }
    return largest;
}

namespace {

// The column lists and the member lists are filled in step: entry i of body_members is the record
// field for entry i of body, and the same holds for the head. insert(), update() and the fetch
// lines rely on that, so a push to one list needs a push to the other.
OdbcModel make_model(const GenContext& ctx, const std::string& form_base, const std::string& name) {
    OdbcModel m;
    m.fb = form_base;
    m.name = name;
    const ModelNames names(ctx, name);
    m.s = names.s;
    m.r = DataAlias(ctx, form_base);
    // The key copy goes in before the rows are walked, which fixes it at index 0. insert() finds
    // its type by that position, and BD_Read fetches it as column 1.
    m.body.push_back(name + "x");
    m.body_members.push_back(name + "x");
    for (vb::Integer row = 0; row < SummaryRows(ctx); ++row) {
        const std::string prefix = vb::UCase(CellText(runtime::VL_QNVB_BD_Prefix(ctx.qnvb, row)));
        const std::string abbr = CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row));
        if (prefix == "HD" || prefix == "HV") {
            m.head.push_back(abbr);
            m.head_members.push_back(DbRecordField(ctx, name, abbr));
        }
        if (prefix == "BD" || prefix == "BV") {
            m.body.push_back(abbr);
            m.body_members.push_back(DbRecordField(ctx, name, abbr));
        }
    }
    // Whether the module gets head or body routines depends on the controls counted on the form,
    // not on the rows collected above.
    const analysis::FormState& f = ctx.a.form;
    m.hd_controls = f.G_HdC > 0;
    m.tl_controls = f.G_TlC > 0;
    m.head_present = m.hd_controls || m.tl_controls;
    m.body_present = f.G_BdC > 0;
    return m;
}

// A line that the next one continues.
bool continued(std::string_view line) { return line.size() >= 2 && line.substr(line.size() - 2) == " _"; }

// A screen value inside an SQL string literal, its quotes doubled.
std::string quoted(const std::string& value) { return "Replace(" + value + ", \"'\", \"''\")"; }

// Holds the output, the model and the join state while one module is printed. ctx_ is declared
// first because out_ and m_ are initialised from it.
class OdbcModule {
public:
    OdbcModule(GenContext& ctx, const std::string& form_base, const std::string& name)
        : ctx_(ctx), out_(ctx.out()), m_(make_model(ctx, form_base, name)) {}

    // Visual Basic wants a module's types, variables and constants ahead of its first procedure,
    // so record_type() and declarations() must run before any routine is printed. The routines
    // themselves may stand in any order.
    void run() {
        head_lines();
        record_type();
        declarations();
        if (m_.body_present) OdbcBodyRoutines(out_, m_);
        builder();
        OdbcCurrentRoutines(out_, m_);
        if (m_.head_present) OdbcHeadRoutines(out_, m_);
        OdbcConnectRoutines(out_, m_);
    }

private:
    GenContext& ctx_;
    OutputSink& out_;
    const OdbcModel m_;
    // Shared by insert(), update() and the where line in builder(). A statement must be flushed
    // before the next one starts, or their fragments would run together on one line.
    JoinState join_;

    void head_lines() {
        PrintModuleHead(out_, m_.name + "0200", true);
        out_.print("'" + m_.s + " ファイルのアクセスルーチン群");
        out_.print("'");
        out_.print("'レコード定義のモデルコーディング");
    }

    // One field per summary row, with a comment at each change of the row
    // kind; the body's copy of the head key stands once, before the first
    // body field (a second run of body rows would declare it twice).
    void record_type() {
        out_.print("Type DB_" + m_.s + "Record");
        out_.print("'●取捨選択が必要です。更に、足りないデータ項目は追加してください。");
        std::string previous;
        bool key_copy = false;
        for (vb::Integer row = 0; row < SummaryRows(ctx_); ++row) {
            const std::string prefix = vb::UCase(CellText(runtime::VL_QNVB_BD_Prefix(ctx_.qnvb, row)));
            // previous starts empty, so leading rows without a prefix get no kind comment.
            if (prefix != previous) {
                out_.print("'DB.." + prefix);
                if (prefix == "BD" && !key_copy) {
                    out_.print("    " + m_.name + "x As String '●特別な生成なので、要チェック。");
                    key_copy = true;
                }
            }
            previous = prefix;
            // Every row gives a field, whatever its prefix. The name comes from DbRecordField as
            // in make_model, so the fetch lines and the SQL fragments name members that exist in
            // this type.
            out_.print("    " + DbRecordField(ctx_, m_.name, CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx_.qnvb, row))) +
                       " As String");
        }
        out_.print("End Type");
    }

    void declarations() {
        const std::string& s = m_.s;
        const std::string head = vb::Join(m_.head, ",");
        const std::string body = vb::Join(m_.body, ",");
        // The element type of the braced list is deduced, so each entry has to be a std::string.
        // That is why the bare comment lines are wrapped; a plain literal among them would not
        // compile.
        for (const std::string& line : {
                 std::string("'"),
                 "Public DB_" + s + " As DB_" + s + "Record",
                 std::string("'"),
                 "Public DB_" + s + "_RecordTC As Long 'End Record",
                 "Public DB_" + s + "_UpdateCounter As Long 'Append/Delete/Update Counter",
                 std::string("'"),
                 "Private DB_" + s + "_FileName As String",
                 // What every ODBC module of the project shares stands once,
                 // in the shared module.
                 "'DB_Locked, DB_Retry, RecCnt, ODBC接続文字列 (DSN_...), 条件や並べ替えの定数, Call_SQL, DB_SQLGetData, "
                 "DB_Err は " + std::string(kOdbcSharedModule) + " (" + kOdbcSharedFile + ") にあります。",
                 std::string("'"),
                 std::string("'条件の付いていないSQL文"),
             })
            out_.print(line);
        // The column lists of a wide form make long statement heads.
        for (const auto& [what, text] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"Head_Read", "Select " + head + " From TBL_" + s + " "},
                 {"Body_Read", "Select " + body + " From TBL_Hin "},
                 {"Head_Insert", "Insert Into TBL_" + s + " (" + head + ") "},
                 {"Body_Insert", "Insert Into TBL_Hin (" + body + ") "},
                 {"Head_Delete", "Delete From TBL_" + s + " "},
                 {"Body_Delete", "Delete From TBL_Hin "},
             })
            PrintStringConst(out_, "SQL_" + s + "_" + what, text);
    }

    // A key value the statement puts as a bare number: anything else leaves
    // SQLIn empty, so the statement fails and is reported instead of
    // carrying the value into the SQL text.
    void numeric_check(const std::string& value) {
        // Leaving early works because builder() prints the line that clears SQLIn ahead of the
        // Select Case. Without that line the statement of the previous call would still be there
        // and would run again.
        out_.print("        If Not IsNumeric(" + value + ") Then Exit Function '数値でないキーではSQL文を作らない");
    }

    // The type name is looked up by the upper-cased column name; a column of any other type is
    // treated as text.
    bool numeric(const std::string& column) const {
        return routines::GetItemTypeNm(ctx_, vb::UCase(column)) == "数値";
    }

    // The value of a column between its quotes, or converted by to_number;
    // open/close: the quote around it in the SQL text.
    struct Fragment {
        // A Visual Basic expression, not SQL text: it is evaluated when the generated module runs.
        std::string value;
        // A single quote for text, empty for a number, whose to_number call brings its own quotes.
        std::string quote;
    };
    Fragment fragment(const std::string& member, bool is_numeric) const {
        // For member A of DB_S this gives Replace(Trim(DB_S.A), "'", "''"). A numeric column wraps
        // the same expression in to_number('...'), so its quotes are doubled as well.
        const std::string value = quoted("Trim(DB_" + m_.s + "." + member + ")");
        if (is_numeric) return {"\"to_number('\" & " + value + " & \"')\"", ""};
        return {value, "'"};
    }

    // An insert statement over the columns (BD_Add: the first body column
    // takes the type of the key item).
    void insert(const std::vector<std::string>& columns, const std::vector<std::string>& members,
                const std::string& head, bool body) {
        // With columns NOx (number) and NM (text) the first fragment ends in "values (" &
        // "to_number('" & ... & "')" _ and the second is & ",'" & ... & "')". Each fragment closes
        // the value before it and opens its own. An empty column list prints nothing.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& c = columns[i];
            // The key copy is no item of its own, so its type is looked up without the final "x":
            // NOx is typed as NO.
            const bool num = numeric(body && i == 0 ? vb::Left(c, vb::Len(c) - 1) : c);
            const Fragment p = fragment(members[i], num);
            std::string line;
            if (i == 0) {
                line = "        SQLIn = " + head + " & \"values (" + p.quote + "\" & ";
            } else {
                // Looks back at the previous column to know whether a quote is still open. Column
                // 0 needs the same stripped name as above; if the two lookups differed, the quotes
                // of the first value would not balance.
                const bool prev_num =
                    numeric(body && i == 1 ? vb::Left(columns[0], vb::Len(columns[0]) - 1) : columns[i - 1]);
                line = "        & \"" + std::string(prev_num ? "" : "'") + "," + p.quote + "\" & ";
            }
            line += p.value;
            line += i + 1 < columns.size() ? " _" : " & \"" + p.quote + ")\"";
            PrintJoinedLine(out_, join_, line);
        }
        PrintJoinedLine(out_, join_, "");
    }

    // The update statement over the head columns but the first; it goes on
    // with the where line.
    void update() {
        std::string close;  // the quote that closes the previous value
        // Starts at 1 because the first head column is the key, which the where line matches on.
        // With a text column NM and then a number QT, the second fragment begins & "', QT = " &
        // and so closes NM's quote.
        for (std::size_t i = 1; i < m_.head.size(); ++i) {
            const std::string& c = m_.head[i];
            const bool num = numeric(c);
            const Fragment p = fragment(m_.head_members[i], num);
            std::string line = i == 1 ? "        SQLIn = \"update TBL_" + m_.s + " set " : "        & \"" + close + ", ";
            line += c + (num ? " = \" & " : " = '\" & ") + p.value;
            line += i + 1 < m_.head.size() ? " _" : " & \"" + p.quote + " \" _";
            close = p.quote;
            PrintJoinedLine(out_, join_, line);
        }
        // The last fragment ends in " _", so it may still sit in the buffer. Flushing here puts
        // the where line on a physical line of its own.
        PrintJoinedLine(out_, join_, "");
    }

    void builder() {
        const std::string& s = m_.s;
        const std::string& n = m_.name;
        const std::string id = "FD_" + m_.r + "_DataID";
        const std::string key_field = "DB_" + s + "." + n;
        out_.print("'ＳＱＬ文の生成はすべてここで行っています(各プログラムごとに内容をご確認の上、必要なら変更してください)。");
        // The result is left in SQLIn; the printed function does not assign a return value. Its
        // modes are the strings that the routines pass through Writer::built.
        out_.print("Function DB_" + s + "_Built_SQL(ByVal Mode, Optional ByVal KeyData) 'Generated.");
        // A KeyData that was not passed is not numeric either, so the modes called without a key
        // work on the record shown on the screen.
        out_.print("    If IsNull(KeyData) Or (Not IsNumeric(KeyData)) Then");
        out_.print("        KeyData = " + id);
        out_.print("    End If");
        out_.print("    SQLIn = \"\"");
        out_.print("    Select Case Mode");
        out_.print("    Case \"Commit\" '処理確定コマンド");
        out_.print("        SQLIn = \"Commit work\"");
        out_.print("    Case \"Rollback\" '処理取消コマンド");
        out_.print("        SQLIn = \"Rollback work\"");
        // The body table's key column is <name>x, as its column list and
        // its inserts name it.
        const std::string body_read =
            "        SQLIn = SQL_" + s + "_Body_Read & \"where (" + n + "x = to_number(\" & Trim(";
        // Closes the Trim( that body_read leaves open, so a key expression must stand between the
        // two. The XXXXXX is printed as it is, and the advice line tells the developer to replace
        // it.
        const std::string order = ") & \")) order by to_number(XXXXXX) \"";
        const std::string advice = "'       ●order by の変更が必要です。";
        // The routines that ask for a BD_ mode are printed under this same condition, so a form
        // without body controls needs none of these cases.
        if (m_.body_present) {
            out_.print("    Case \"BD_Add\" 'DB_" + s + "_BD_Add");
            insert(m_.body, m_.body_members, "SQL_" + s + "_Body_Insert", true);
            out_.print("    Case \"BD_Delete\" 'DB_" + s + "_BD_Delete");
            numeric_check(id);
            out_.print("        SQLIn = SQL_" + s + "_Body_Delete & \"where " + n + "x = to_number(\" & Trim(" + id +
                       ") & \")\" '削除SQLの生成");
            out_.print("    Case \"BD_Read\" 'DB_" + s + "_BD_Read");
            // BD_Read and BD_Read2 take the key from the record, not from the screen, so the head
            // row has to be read into DB_<s> first. BD_Read3 takes KeyData instead, because
            // HD_Check runs it before the record is filled.
            numeric_check(key_field);
            out_.print(advice);
            out_.print(body_read + key_field + order);
            out_.print("    Case \"BD_Read2\" 'DB_" + s + "_BD_Read(排)");
            numeric_check(key_field);
            out_.print(advice);
            out_.print(body_read + key_field + order + " & SQL_Record_Locked");
            out_.print("    Case \"BD_Read3\" 'DB_" + s + "_BD_Read(チェック)");
            numeric_check("KeyData");
            out_.print(advice);
            out_.print(body_read + "CStr(KeyData)" + order);
            out_.print("    Case \"BD_Lock\" 'DB_" + s + "_Table_Lock(ボディ)");
            out_.print("        SQLIn = \"select * from TBL_hin \" & SQL_Record_Locked");
        }
        if (m_.head_present) {
            const std::string read = "        SQLIn = SQL_" + s + "_Head_Read & ";
            // Begins inside a string literal that the caller opens with the operator: "= " and
            // this give "= to_number(" & Trim(CStr(KeyData)) & ") ". The blank at the end keeps
            // the SQL apart from a constant appended after it.
            const std::string by_key = "to_number(\" & Trim(CStr(KeyData)) & \") \"";
            out_.print("    Case \"HD_Add\" 'DB_" + s + "_HD_Insert");
            insert(m_.head, m_.head_members, "SQL_" + s + "_Head_Insert", false);
            out_.print("    Case \"HD_Count\" 'DB_" + s + "_HD_Count");
            out_.print("        SQLIn = \"select count(*) from TBL_" + s + "\" 'ヘッドデータの件数取得SQL");
            out_.print("    Case \"HD_Delete\" 'DB_" + s + "_HD_Delete");
            numeric_check(id);
            out_.print("        SQLIn = SQL_" + s + "_Head_Delete & SQL_Head_Primary & \"= to_number(\" & Trim(" + id +
                       ") & \")\"");
            out_.print("    Case \"HD_Read\" 'DB_" + s + "_HD_Read(選)");
            numeric_check("KeyData");
            out_.print(read + "SQL_Head_Primary & \"= " + by_key);
            out_.print("    Case \"HD_First\" 'DB_" + s + "_HD_Read(頭)");
            out_.print(read + "SQL_Head_OrderA");
            out_.print("    Case \"HD_Last\" 'DB_" + s + "_HD_Read(終)");
            out_.print(read + "SQL_Head_OrderD");
            out_.print("    Case \"HD_Prev\" 'DB_" + s + "_HD_Read(前)");
            numeric_check("KeyData");
            // HD_Read and HD_Check fetch one row, so the order has to bring the nearest key first.
            // HD_Prev therefore takes the order of HD_Last, and HD_Next that of HD_First.
            out_.print(read + "SQL_Head_Primary & \"< " + by_key + " & SQL_Head_OrderD");
            out_.print("    Case \"HD_Next\" 'DB_" + s + "_HD_Read(次)");
            numeric_check("KeyData");
            out_.print(read + "SQL_Head_Primary & \"> " + by_key + " & SQL_Head_OrderA");
            out_.print("    Case \"HD_Read2\" 'DB_" + s + "_HD_Read(排)");
            numeric_check("KeyData");
            out_.print(read + "SQL_Head_Primary & \"= " + by_key + " & SQL_Record_Locked");
            out_.print("    Case \"HD_Update\" 'DB_" + s + "_HD_Update");
            // With no column to set there is no statement: SQLIn stays "",
            // which DB_<s>_HD_Update takes as nothing to update.
            if (m_.head.size() > 1) {
                numeric_check(key_field);
                update();
                // Goes through PrintJoinedLine rather than straight to the output: when the update
                // was cut at the continuation limit, this fragment too must become "SQLIn = SQLIn
                // & ...".
                PrintJoinedLine(out_, join_, "        & SQL_Head_Primary & \"= to_number(\" & Trim(" + key_field + ") & \")\"");
            }
            out_.print("    Case \"HD_Lock\" 'DB_" + s + "_Table_Lock(ヘッド)");
            out_.print("        SQLIn = \"select * from TBL_" + s + " \" & SQL_Record_Locked");
        }
        out_.print("    End Select");
        out_.print("End Function");
        out_.print("");
    }
};

}  // namespace

void GenDbOdbcMdl(GenContext& ctx, const std::string& form_base, const std::string& name) {
    OdbcModule(ctx, form_base, name).run();
}

void PrintJoinedLine(OutputSink& out, JoinState& st, std::string_view text) {
    auto flush = [&] {
        // A moved-from string has no guaranteed content, so the buffer is cleared explicitly
        // before it is used again.
        std::string line = std::move(st.buffer);
        st.buffer.clear();
        st.fragments = 0;
        // A line without " _" ends its statement, and the count starts again. With four fragments
        // to a line, a statement holds 25 lines or 100 fragments; the 25th line loses its " _" and
        // fragment 101 opens a new statement.
        if (!continued(line)) {
            st.continued = 0;
        } else if (st.continued < kVbMaxContinuations) {
            ++st.continued;
        } else {
            // No further continuation: the statement ends here.
            line.resize(line.size() - 2);
            st.continued = 0;
            st.restart = true;
        }
        out.print(line);
    };
    if (text.empty()) {
        if (!st.buffer.empty()) flush();
        return;
    }
    std::string t(text);
    const std::string joined = vb::LTrim(t);
    // A waiting buffer ends in " _", because anything else is flushed at once; the 1 taken off is
    // the "_" that joining drops. A buffer of 1000 bytes takes 24 more (999 + 24 = 1023), while 25
    // start a new line. This flush can set restart, so it must come before the test below.
    if (!st.buffer.empty() && vb::cp932_length(st.buffer) - 1 + vb::cp932_length(joined) > kVbMaxLineLength) flush();
    if (st.buffer.empty() && st.restart) {
        // "& ..." goes on as a statement of its own.
        const std::size_t at = t.size() - joined.size();
        // Inserted after the indentation: eight blanks and & "x" become eight blanks and SQLIn =
        // SQLIn & "x". A fragment that does not begin with & already starts a statement and stays
        // as it is.
        if (joined.rfind('&', 0) == 0) t.insert(at, "SQLIn = SQLIn ");
        st.restart = false;
    }
    ++st.fragments;
    if (st.buffer.empty()) {
        st.buffer = t;
    } else {
        // Drops the "_" and keeps the blank before it, which separates the two fragments.
        st.buffer.pop_back();
        st.buffer += joined;
    }
    if (continued(t) && st.fragments < 4) return;
    flush();
}

void PrintStringPieces(OutputSink& out, std::string_view value,
                       const std::function<std::string(int part, bool last)>& head) {
    std::string rest(value);
    for (int part = 1;; ++part) {
        // The rest is first tried as the final piece, because the last head differs from the
        // others. The 1 in the test leaves room for the closing quote.
        const std::string whole = head(part, true);
        if (vb::cp932_length(whole) + vb::cp932_length(rest) + 1 <= kVbMaxLineLength) {
            out.print(whole + rest + "\"");
            return;
        }
        const std::string line = head(part, false);
        std::string piece = vb::LeftWid(rest, kVbMaxLineLength - vb::cp932_length(line) - 1);
        if (piece.empty()) piece = vb::Left(rest, 1);  // a head too long for any piece: one character goes on
        // InStrRev counts from 1 and gives 0 for no comma, so the comma stays with the piece. From
        // "AA,BB,CC" with room for seven characters, "AA,BB,C" shrinks to "AA,BB," and "CC" goes
        // on to the next line.
        const vb::Long comma = vb::InStrRev(piece, ",");
        if (comma > 0) piece = vb::Left(piece, comma);
        out.print(line + piece + "\"");
        rest = vb::Mid(rest, vb::Len(piece) + 1);
    }
}

void PrintStringConst(OutputSink& out, const std::string& name, const std::string& value) {
    // Each constant adds its piece to the one before; the last is <name>.
    PrintStringPieces(out, value, [&name](int part, bool last) {
        // A value cut in two gives X1 = "..." and then X = X1 & "...", where X is the name. The
        // pieces must be printed in this order, since each constant builds on the one before.
        const std::string adds = part == 1 ? "\"" : name + std::to_string(part - 1) + " & \"";
        return "Public Const " + (last ? name : name + std::to_string(part)) + " As String = " + adds;
    });
}

}  // namespace korvale::generate::database
