// The ODBC access module: its outline, the SQL text builder with its joined
// insert and update statements, and the access routines whose text the
// safety of the generated code depends on (quotes doubled, numeric keys
// checked, the statement's own length, retry loops that end).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generate/database/odbc_module.h"
#include "generate/gen_harness.h"
#include "generate/library/library_writer.h"
#include "vb/cp932.h"

namespace korvale::generate::database {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs the writers of the ODBC access module and of the module shared by a project, and compares
// the Visual Basic and SQL text they print. The fixture opens Abc.des as the first output; a test
// then sets the control counts, adds summary rows and calls GenDbOdbcMdl, and module and routine
// read the result back. Tests that write several modules must empty or replace the output and
// reset the rows in between. The last tests call PrintStringConst and PrintJoinedLine directly,
// with a sink and a join state of their own, to pin down where long constants and statements are
// cut.
struct Odbc : ::testing::Test {
    Odbc() : h(test_support::FreshTestDir("korvale_odbc_"), "ORDER") {
        // Must be the first output opened, because module reads outputs[0]. A test that opens
        // another file, such as the one for the shared module, has to look that one up by name.
        OpenOutput(h.ctx, h.dir / "Abc.des");
        // The text "2" is the one that StorageKindOf maps to the ODBC kind.
        h.a.settings.G_FileSys = "2";
    }
    // The body runs before the member h is destroyed, so h.dir can still be read here.
    ~Odbc() override { std::filesystem::remove_all(h.dir); }

    // A summary row: part, short name, type and the two lengths ("" Null).
    void row(const std::string& prefix, const std::string& abbr, const std::string& type, const std::string& len1,
             const std::string& len2 = "") {
        // Appends the row with its prefix and name and moves LastDe on, so the new row's index is
        // LastDe - 1. Reading LastDe before this call would address the wrong row.
        h.row(prefix, abbr);
        const int r = h.qnvb.PP.LastDe - 1;
        auto set = [&](int k, const std::string& v) {
            // A row takes 15 cells after the first 7. The type of row 0 is at 7 + 0 + 4 = 11 and
            // that of row 1 at 7 + 15 + 4 = 26, with the two lengths in the cells after it. Empty
            // text is stored as Null, so an omitted second length differs from an empty string.
            h.qnvb.CP[static_cast<std::size_t>(7 + 15 * r + k)].CuVal = v.empty() ? vb::Variant::null() : vb::Variant(v);
        };
        set(4, type);
        set(5, len1);
        set(6, len2);
    }

    // The key Abc and Name in the head, Qty and Memo in the body.
    void order_form() {
        // The counts agree with the rows added below, two for each part. The counts decide which
        // routines are written and the rows decide the columns, so a test that changes one without
        // the other describes a different form.
        h.a.form.G_HdC = 2;
        h.a.form.G_BdC = 2;
        // The key is the first head row. Its numeric type matters beyond this column: the body's
        // key copy Abcx takes the same type, and the update's set list leaves the first head
        // column out.
        row("HD", "Abc", "数値", "6");
        row("HD", "Name", "名称", "20");
        row("BD", "Qty", "数値", "5");
        row("BD", "Memo", "名称", "12", "10");
    }

    // Reads the output afresh at each call, so a result taken before the writer ran, or before the
    // output was replaced, does not change with it.
    std::vector<std::string> module() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[0]); }

    // One routine of the module (or of the lines given): its comment line to
    // its closing empty line.
    std::vector<std::string> routine(const std::string& name, std::vector<std::string> m = {}) const {
        // An empty argument stands for the module in outputs[0]. Lines of another file are passed
        // in, as the test of the shared module does.
        if (m.empty()) m = module();
        // Starts at 1 because the comment line above the header, at i - 1, belongs to the result.
        for (std::size_t i = 1; i < m.size(); ++i) {
            // The bracket ends the name, so a routine whose name only begins the same way does not
            // match. Calls do not match either, for lack of the word "Function", while a header
            // that begins with "Public Function" does.
            if (m[i].find("Function " + name + "(") == std::string::npos) continue;
            std::size_t end = i;
            while (end < m.size() && m[end] != "End Function") ++end;
            // The range is half open: it runs from the comment line at i - 1 up to, but not
            // including, end + 2, and so holds "End Function" and the empty line after it. The
            // routine must therefore be closed and followed by at least one more line.
            return {m.begin() + static_cast<std::ptrdiff_t>(i - 1), m.begin() + static_cast<std::ptrdiff_t>(end + 2)};
        }
        // A routine that was not written gives an empty list, so the comparison fails with the
        // whole expected text shown.
        return {};
    }

    test_support::GenHarness h;
};

TEST_F(Odbc, OutlineRecordAndDeclarations) {
    order_form();
    // A virtual body row is a column like the others: Sum appears in the body's select and insert
    // lists. The tail row below it gets a member in the record type but stands in none of the
    // statement constants.
    row("BV", "Sum", "数値", "8");
    row("TL", "Total", "数値", "9");
    row("BD", "Tax", "数値", "3");  // a second run of body rows
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    const std::vector<std::string> m = module();
    // The first 39 lines reach from the module's name to the comment of the first routine. Ending
    // on that comment shows that nothing else is declared between the constants and the routines.
    const std::vector<std::string> head(m.begin(), m.begin() + 39);
    // The rows of both body runs go into one column list, "Abcx,Qty,Memo,Sum,Tax", in row order
    // and with the key copy in front. The record type, by contrast, keeps the runs apart under
    // their own headings.
    EXPECT_THAT(head, ElementsAreArray(std::vector<std::string>{
                          "Attribute VB_Name = \"Abc0200\"",
                          "Option Explicit",
                          kNoticeComment,
                          "'Abc ファイルのアクセスルーチン群",
                          "'",
                          "'レコード定義のモデルコーディング",
                          "Type DB_AbcRecord",
                          "'●取捨選択が必要です。更に、足りないデータ項目は追加してください。",
                          "'DB..HD",
                          "    Abc As String",
                          "    Name As String",
                          "'DB..BD",
                          "    Abcx As String '●特別な生成なので、要チェック。",
                          "    Qty As String",
                          "    Memo As String",
                          "'DB..BV",
                          "    Sum As String",
                          "'DB..TL",
                          "    Total As String",
                          "'DB..BD",  // the key copy stands once
                          "    Tax As String",
                          "End Type",
                          "'",
                          "Public DB_Abc As DB_AbcRecord",
                          "'",
                          "Public DB_Abc_RecordTC As Long 'End Record",
                          "Public DB_Abc_UpdateCounter As Long 'Append/Delete/Update Counter",
                          "'",
                          "Private DB_Abc_FileName As String",
                          "'DB_Locked, DB_Retry, RecCnt, ODBC接続文字列 (DSN_...), 条件や並べ替えの定数, Call_SQL, "
                          "DB_SQLGetData, DB_Err は ODBC0000 (ODBC0000.DBS) にあります。",
                          "'",
                          "'条件の付いていないSQL文",
                          "Public Const SQL_Abc_Head_Read As String = \"Select Abc,Name From TBL_Abc \"",
                          "Public Const SQL_Abc_Body_Read As String = \"Select Abcx,Qty,Memo,Sum,Tax From TBL_Hin \"",
                          "Public Const SQL_Abc_Head_Insert As String = \"Insert Into TBL_Abc (Abc,Name) \"",
                          "Public Const SQL_Abc_Body_Insert As String = \"Insert Into TBL_Hin (Abcx,Qty,Memo,Sum,Tax) \"",
                          "Public Const SQL_Abc_Head_Delete As String = \"Delete From TBL_Abc \"",
                          "Public Const SQL_Abc_Body_Delete As String = \"Delete From TBL_Hin \"",
                          "'明細データ追加。",
                      }));
    // What every ODBC module of the project shares is declared in the
    // shared module, not here.
    for (const char* shared : {"DB_Locked", "DB_Retry", "RecCnt", "DSN_DSN", "DSN_PWD", "SQL_Head_Primary", "Call_SQL",
                               "DB_SQLGetData", "DB_Err"}) {
        // Only declarations are looked for, in the three forms a declaration can take here. The
        // names themselves do occur in the module, in the comment that says where they live and in
        // statements such as "DB_Retry = 1", so a plain search for the name would fail.
        for (const std::string& line : m) {
            EXPECT_EQ(line.rfind(std::string("Public ") + shared + " ", 0), std::string::npos) << line;
            EXPECT_EQ(line.find(std::string("Const ") + shared + " "), std::string::npos) << line;
            EXPECT_EQ(line.find(std::string("Function ") + shared + "("), std::string::npos) << line;
        }
    }
    // The text comparison above covers the head of the module; this check goes over the whole
    // file.
    EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
}

// Body columns of character type: the insert's fragments join four to a line,
// each value with its quotes doubled.
TEST_F(Odbc, TheBodyInsertJoinsFourFragmentsToALine) {
    h.a.form.G_BdC = 5;
    // Five items and the key copy make six fragments, so the first line takes Abcx, a, b and c and
    // the second takes d and e. No head row gives a key type here, and Abcx is written as text
    // between quotes.
    for (const char* c : {"a", "b", "c", "d", "e"}) row("BD", c, "名称", "4");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    const std::vector<std::string> m = module();
    auto at = std::find(m.begin(), m.end(), "    Case \"BD_Add\" 'DB_Abc_BD_Add");
    // Fatal on purpose: the next statement reads four lines from this position, which must not
    // happen at the end iterator.
    ASSERT_NE(at, m.end());
    // The fourth line is the next Case label, which shows that the statement ends after its two
    // lines.
    EXPECT_THAT(std::vector<std::string>(at, at + 4),
                ElementsAre("    Case \"BD_Add\" 'DB_Abc_BD_Add",
                            "        SQLIn = SQL_Abc_Body_Insert & \"values ('\" & Replace(Trim(DB_Abc.Abcx), \"'\", \"''\") & "
                            "\"','\" & Replace(Trim(DB_Abc.a), \"'\", \"''\") & \"','\" & Replace(Trim(DB_Abc.b), \"'\", "
                            "\"''\") & \"','\" & Replace(Trim(DB_Abc.c), \"'\", \"''\") _",
                            "        & \"','\" & Replace(Trim(DB_Abc.d), \"'\", \"''\") & \"','\" & Replace(Trim(DB_Abc.e), "
                            "\"'\", \"''\") & \"')\"",
                            "    Case \"BD_Delete\" 'DB_Abc_BD_Delete"));
}

TEST_F(Odbc, TheBuilderChecksNumbersAndDoublesQuotes) {
    order_form();
    // This head row comes after the body rows, yet its column joins the head's insert and update.
    // The columns are gathered by part over all rows, not by run.
    row("HD", "Memo2", "名称", "4");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    // The ends of lines that recur in the expected text are kept in three constants. The check has
    // to come before the SQLIn line in each case: the builder has already set SQLIn to "", so
    // leaving early hands back an empty statement.
    const std::string check = " Then Exit Function '数値でないキーではSQL文を作らない";
    const std::string advice = "'       ●order by の変更が必要です。";
    const std::string q = ", \"'\", \"''\")";
    // The routine first replaces a missing, Null or non-numeric KeyData by FD_ORDER_DataID. The
    // modes then differ in where the key comes from: BD_Read takes DB_Abc.Abc, BD_Read3 and the
    // head reads take KeyData, and the deletes take FD_ORDER_DataID. BD_Read2 and HD_Read2 are the
    // plain reads with SQL_Record_Locked added. The separator depends on the value before it: a
    // text value needs its quote closed, as in "','", while to_number brings its own closing
    // bracket and leaves only ",'" or ",".
    EXPECT_THAT(
        routine("DB_Abc_Built_SQL"),
        ElementsAreArray(std::vector<std::string>{
            "'ＳＱＬ文の生成はすべてここで行っています(各プログラムごとに内容をご確認の上、必要なら変更してください)。",
            "Function DB_Abc_Built_SQL(ByVal Mode, Optional ByVal KeyData) 'Generated.",
            "    If IsNull(KeyData) Or (Not IsNumeric(KeyData)) Then",
            "        KeyData = FD_ORDER_DataID",
            "    End If",
            "    SQLIn = \"\"",
            "    Select Case Mode",
            "    Case \"Commit\" '処理確定コマンド",
            "        SQLIn = \"Commit work\"",
            "    Case \"Rollback\" '処理取消コマンド",
            "        SQLIn = \"Rollback work\"",
            "    Case \"BD_Add\" 'DB_Abc_BD_Add",
            // Abcx takes the key's type (numeric), Qty is numeric, Memo text.
            "        SQLIn = SQL_Abc_Body_Insert & \"values (\" & \"to_number('\" & Replace(Trim(DB_Abc.Abcx)" + q +
                " & \"')\" & \",\" & \"to_number('\" & Replace(Trim(DB_Abc.Qty)" + q + " & \"')\" & \",'\" & "
                "Replace(Trim(DB_Abc.Memo)" + q + " & \"')\"",
            "    Case \"BD_Delete\" 'DB_Abc_BD_Delete",
            "        If Not IsNumeric(FD_ORDER_DataID)" + check,
            "        SQLIn = SQL_Abc_Body_Delete & \"where Abcx = to_number(\" & Trim(FD_ORDER_DataID) & \")\" '削除SQLの生成",
            "    Case \"BD_Read\" 'DB_Abc_BD_Read",
            "        If Not IsNumeric(DB_Abc.Abc)" + check,
            advice,
            "        SQLIn = SQL_Abc_Body_Read & \"where (Abcx = to_number(\" & Trim(DB_Abc.Abc) & \")) order by "
            "to_number(XXXXXX) \"",
            "    Case \"BD_Read2\" 'DB_Abc_BD_Read(排)",
            "        If Not IsNumeric(DB_Abc.Abc)" + check,
            advice,
            "        SQLIn = SQL_Abc_Body_Read & \"where (Abcx = to_number(\" & Trim(DB_Abc.Abc) & \")) order by "
            "to_number(XXXXXX) \" & SQL_Record_Locked",
            "    Case \"BD_Read3\" 'DB_Abc_BD_Read(チェック)",
            "        If Not IsNumeric(KeyData)" + check,
            advice,
            "        SQLIn = SQL_Abc_Body_Read & \"where (Abcx = to_number(\" & Trim(CStr(KeyData)) & \")) order by "
            "to_number(XXXXXX) \"",
            "    Case \"BD_Lock\" 'DB_Abc_Table_Lock(ボディ)",
            "        SQLIn = \"select * from TBL_hin \" & SQL_Record_Locked",
            "    Case \"HD_Add\" 'DB_Abc_HD_Insert",
            "        SQLIn = SQL_Abc_Head_Insert & \"values (\" & \"to_number('\" & Replace(Trim(DB_Abc.Abc)" + q +
                " & \"')\" & \",'\" & Replace(Trim(DB_Abc.Name)" + q + " & \"','\" & Replace(Trim(DB_Abc.Memo2)" + q +
                " & \"')\"",
            "    Case \"HD_Count\" 'DB_Abc_HD_Count",
            "        SQLIn = \"select count(*) from TBL_Abc\" 'ヘッドデータの件数取得SQL",
            "    Case \"HD_Delete\" 'DB_Abc_HD_Delete",
            "        If Not IsNumeric(FD_ORDER_DataID)" + check,
            "        SQLIn = SQL_Abc_Head_Delete & SQL_Head_Primary & \"= to_number(\" & Trim(FD_ORDER_DataID) & \")\"",
            "    Case \"HD_Read\" 'DB_Abc_HD_Read(選)",
            "        If Not IsNumeric(KeyData)" + check,
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_Primary & \"= to_number(\" & Trim(CStr(KeyData)) & \") \"",
            "    Case \"HD_First\" 'DB_Abc_HD_Read(頭)",
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_OrderA",
            "    Case \"HD_Last\" 'DB_Abc_HD_Read(終)",
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_OrderD",
            "    Case \"HD_Prev\" 'DB_Abc_HD_Read(前)",
            "        If Not IsNumeric(KeyData)" + check,
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_Primary & \"< to_number(\" & Trim(CStr(KeyData)) & \") \" & "
            "SQL_Head_OrderD",
            "    Case \"HD_Next\" 'DB_Abc_HD_Read(次)",
            "        If Not IsNumeric(KeyData)" + check,
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_Primary & \"> to_number(\" & Trim(CStr(KeyData)) & \") \" & "
            "SQL_Head_OrderA",
            "    Case \"HD_Read2\" 'DB_Abc_HD_Read(排)",
            "        If Not IsNumeric(KeyData)" + check,
            "        SQLIn = SQL_Abc_Head_Read & SQL_Head_Primary & \"= to_number(\" & Trim(CStr(KeyData)) & \") \" & "
            "SQL_Record_Locked",
            "    Case \"HD_Update\" 'DB_Abc_HD_Update",
            "        If Not IsNumeric(DB_Abc.Abc)" + check,
            // The first head column (the key) is not set.
            "        SQLIn = \"update TBL_Abc set Name = '\" & Replace(Trim(DB_Abc.Name)" + q +
                " & \"', Memo2 = '\" & Replace(Trim(DB_Abc.Memo2)" + q + " & \"' \" _",
            "        & SQL_Head_Primary & \"= to_number(\" & Trim(DB_Abc.Abc) & \")\"",
            "    Case \"HD_Lock\" 'DB_Abc_Table_Lock(ヘッド)",
            "        SQLIn = \"select * from TBL_Abc \" & SQL_Record_Locked",
            "    End Select",
            "End Function",
            "",
        }));
}

// An item named as the body's copy of the key ("Abcx" of the data name Abc)
// has a member apart, "Abcx_", wherever the module names it: the record
// type, the values of the insert and the update, the fetched row.  Its
// column keeps its name; the key copy keeps its member.
TEST_F(Odbc, AnItemNamedAsTheKeyCopyHasAMemberApart) {
    h.a.form.G_HdC = 2;
    h.a.form.G_BdC = 1;
    row("HD", "Abc", "数値", "6");
    // The data name Abc with an x added is the name of the body's key copy, so this item collides
    // with it.
    row("HD", "Abcx", "名称", "4");
    row("BD", "Qty", "名称", "5");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
    const std::vector<std::string> m = module();
    const std::string q = ", \"'\", \"''\")";
    // Skips the six lines from the module's name to the comment above the type. The nine lines
    // compared are the whole type, from its first line to "End Type".
    EXPECT_THAT(std::vector<std::string>(m.begin() + 6, m.begin() + 15), ElementsAreArray(std::vector<std::string>{
                                                                           "Type DB_AbcRecord",
                                                                           "'●取捨選択が必要です。更に、足りないデータ項目は追加してください。",
                                                                           "'DB..HD",
                                                                           "    Abc As String",
                                                                           "    Abcx_ As String",
                                                                           "'DB..BD",
                                                                           "    Abcx As String '●特別な生成なので、要チェック。",
                                                                           "    Qty As String",
                                                                           "End Type",
                                                                       }));
    // The column lists of both tables may hold Abcx, since each statement names one table. The
    // suffix must not appear here, because the database knows no column of that name.
    EXPECT_THAT(m, Contains("Public Const SQL_Abc_Head_Insert As String = \"Insert Into TBL_Abc (Abc,Abcx) \""));
    EXPECT_THAT(m, Contains("Public Const SQL_Abc_Body_Insert As String = \"Insert Into TBL_Hin (Abcx,Qty) \""));
    // The column Abcx of the head is filled from the member Abcx_. Taking DB_Abc.Abcx instead
    // would store the body's key copy in it.
    EXPECT_THAT(m, Contains("        SQLIn = SQL_Abc_Head_Insert & \"values (\" & \"to_number('\" & Replace(Trim(DB_Abc.Abc)" +
                            q + " & \"')\" & \",'\" & Replace(Trim(DB_Abc.Abcx_)" + q + " & \"')\""));
    // Column and member stand side by side here: Abcx on the left of the equals sign, Abcx_ on the
    // right.
    EXPECT_THAT(m, Contains("        SQLIn = \"update TBL_Abc set Abcx = '\" & Replace(Trim(DB_Abc.Abcx_)" + q +
                            " & \"' \" _"));
    // The body insert keeps the plain member Abcx, converted by to_number because the key Abc is
    // numeric.
    EXPECT_THAT(m, Contains("        SQLIn = SQL_Abc_Body_Insert & \"values (\" & \"to_number('\" & Replace(Trim(DB_Abc.Abcx)" +
                            q + " & \"')\" & \",'\" & Replace(Trim(DB_Abc.Qty)" + q + " & \"')\""));
    // The number given to DB_SQLGetData is the column's place in the select list, so the list and
    // the fetch must run in the same order: Abc is 1 and Abcx is 2.
    const std::vector<std::string> head_read = routine("DB_Abc_HD_Read");
    EXPECT_THAT(head_read, Contains("            DB_Abc.Abc = DB_SQLGetData(1)"));
    EXPECT_THAT(head_read, Contains("            DB_Abc.Abcx_ = DB_SQLGetData(2)"));
    // In the body read the key copy is column 1 and the items follow from 2, as in the select list
    // that starts with Abcx.
    const std::vector<std::string> body_read = routine("DB_Abc_BD_Read");
    EXPECT_THAT(body_read, Contains("                DB_Abc.Abcx = DB_SQLGetData(1)"));
    EXPECT_THAT(body_read, Contains("                DB_Abc.Qty = DB_SQLGetData(2)"));
}

// A numeric column in the update's set list is converted; the separator
// after it has no quote to close.
TEST_F(Odbc, UpdateWithANumericColumn) {
    h.a.form.G_HdC = 3;
    row("HD", "Abc", "数値", "6");
    row("HD", "Price", "数値", "6");
    row("HD", "Name", "名称", "6");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    const std::vector<std::string> m = module();
    const std::string q = ", \"'\", \"''\")";
    // The key Abc is left out of the set list, so the statement begins with Price. The text value
    // at the end closes its quote and adds a blank, and the line is continued because the where
    // part follows.
    EXPECT_THAT(m, Contains("        SQLIn = \"update TBL_Abc set Price = \" & \"to_number('\" & Replace(Trim(DB_Abc.Price)" +
                            q + " & \"')\" & \", Name = '\" & Replace(Trim(DB_Abc.Name)" + q + " & \"' \" _"));
}

TEST_F(Odbc, LockLoopsStartEachPassAfresh) {
    order_form();
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    // The result and DB_Retry are set again at the start of each pass. Without that, the flag that
    // called for a second pass would still hold when this pass ends, and a pass that fails for
    // good could not leave the loop. The loop ends on success or when DB_Retry is still 1. A Null
    // key is turned away before the loop, and both failing branches roll back, so a head lock is
    // not kept without its body.
    EXPECT_THAT(routine("DB_Abc_Current_Lock"),
                ElementsAreArray(std::vector<std::string>{
                    "'処理対象のデータ排他。",
                    "Function DB_Abc_Current_Lock(Optional ReturnCnt) As Integer 'Generated.",
                    "'戻り値 0 = 正常終了",
                    "'      -1 = エラー",
                    "    DB_Abc_Current_Lock = 0",
                    "    DB_Retry = 1",
                    "    If IsNull(FD_ORDER_DataID) Then",
                    "        DB_Abc_Current_Lock = -1 'カレントデータのキーが無い",
                    "        DB_Locked = 0",
                    "    Else",
                    "        Do",
                    "        DB_Abc_Current_Lock = 0 '試行ごとに初期化",
                    "        DB_Retry = 1 '再試行の指定を初期化",
                    "        If Not DB_Abc_HD_Read(\"排\", FD_ORDER_DataID) Then",
                    "            rc = ORDER_Rollback()",
                    "            DB_Abc_Current_Lock = -1 '排他できない",
                    "            DB_Locked = 0",
                    "        Else",
                    "            ReturnCnt = DB_Abc_BD_Read(\"排\")",
                    "            If ReturnCnt > 0 Then",
                    "                DB_Abc_Current_Lock = 0 '排他成功",
                    "                DB_Locked = 1",
                    "                DB_Retry = 1",
                    "            Else",
                    "                rc = ORDER_Rollback()",
                    "                DB_Abc_Current_Lock = -1 '排他できない",
                    "                DB_Locked = 0",
                    "                ReturnCnt = 0 '他で使用中",
                    "            End If",
                    "        End If",
                    "        Loop Until DB_Abc_Current_Lock = 0 Or DB_Retry = 1",
                    "    End If",
                    "End Function",
                    "",
                }));
    // Only the flag has to be reset here, as each branch assigns the result. The head table is
    // locked first, and the body is tried only if that succeeds. The cursor is closed after each
    // statement, because both run on the one handle hstmt; a body that cannot be locked rolls back
    // the head lock too.
    EXPECT_THAT(routine("DB_Abc_Table_Lock"), ElementsAreArray(std::vector<std::string>{
                                                  "'追加時の排他処理(テーブルに対して)。",
                                                  "Function DB_Abc_Table_Lock() 'Generated.",
                                                  "'戻り値 0 = 正常終了",
                                                  "'      -1 = エラー",
                                                  "    Do",
                                                  "        DB_Retry = 1 '再試行の指定を初期化",
                                                  "        rc = DB_Abc_Built_SQL(\"HD_Lock\", 0)",
                                                  "        rc = Call_SQL(\"テーブル排他(ヘッド)\")",
                                                  "        If rc = 0 Then 'ヘッドテーブルロック成功",
                                                  "            rc = SQLFreeStmt(hstmt, SQL_CLOSE)",
                                                  "            rc = DB_Abc_Built_SQL(\"BD_Lock\", 0)",
                                                  "            rc = Call_SQL(\"テーブル排他(明細)\")",
                                                  "            If rc = -1 Then '明細テーブルロック失敗",
                                                  "                rc = SQLFreeStmt(hstmt, SQL_CLOSE)",
                                                  "                rc = ORDER_Rollback()",
                                                  "                DB_Abc_Table_Lock = -1",
                                                  "                DB_Locked = 0",
                                                  "            Else '明細テーブルロック成功",
                                                  "                rc = SQLFreeStmt(hstmt, SQL_CLOSE)",
                                                  "                DB_Abc_Table_Lock = 0",
                                                  "                DB_Locked = 1",
                                                  "                DB_Retry = 1",
                                                  "            End If",
                                                  "        Else 'ヘッドテーブルロック失敗",
                                                  "            rc = SQLFreeStmt(hstmt, SQL_CLOSE)",
                                                  "            rc = ORDER_Rollback()",
                                                  "            DB_Abc_Table_Lock = -1",
                                                  "            DB_Locked = 0",
                                                  "        End If",
                                                  "    Loop Until DB_Abc_Table_Lock = 0 Or DB_Retry = 1",
                                                  "End Function",
                                                  "",
                                              }));
}

// What every ODBC module of a project uses stands once, in the shared
// module: the flags, the connection pieces and the password routine, the
// condition constants, statement and column routines and the error routine.
TEST_F(Odbc, TheSharedModule) {
    order_form();
    // Becomes the second output, since the fixture has already opened Abc.des. The writer prints
    // to the output opened last, and the result is fetched by name below.
    OpenOutput(h.ctx, h.dir / "ODBC0000.DBS");
    EXPECT_EQ(OdbcColumnBuffer(h.ctx), 30);  // the largest item length is 20 (Name)
    // The size is passed in as a number, so the text expected from DB_SQLGetData below holds this
    // 30 and not one computed again.
    GenDbOdbcShared(h.ctx, 30);
    const std::vector<std::string> m = test_support::GenHarness::lines_of(*h.output("ODBC0000.DBS"));
    // Taking the smaller of the two sizes keeps the range inside the vector when the module comes
    // out short; the comparison then fails by length.
    const std::vector<std::string> head(m.begin(), m.begin() + std::min<std::size_t>(m.size(), 30));
    // The order is part of the contract: flags, connection pieces, conditions, then the routines.
    // DSN_PWD is a function while the other pieces are constants, because a Visual Basic constant
    // cannot be filled from GetSetting at run time. A caller can still join it to the string like
    // the others.
    EXPECT_THAT(head, ElementsAreArray(std::vector<std::string>{
                          "Attribute VB_Name = \"ODBC0000\"",
                          "Option Explicit",
                          kNoticeComment,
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
                          // The password is read at run time, the placeholder its default.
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
                      }));
    // Without a statement handle the routine answers -2 and sends nothing. The length handed to
    // SQLExecDirect is counted after conversion from Unicode: the driver expects bytes, and a
    // Japanese character is one in Len but takes two bytes in code page 932. Any result other than
    // SQL_SUCCESS goes through DB_Err and answers -1.
    EXPECT_THAT(routine("Call_SQL", m), ElementsAreArray(std::vector<std::string>{
                                            "'ＳＱＬ文発行処理。",
                                            "Function Call_SQL(ByVal Syori As String) 'Generated.",
                                            "'●このプロシージャはライブラリにすることをお勧めいたします。",
                                            "'戻り値 0 = 正常終了",
                                            "'      -1 = エラー",
                                            "'      -2 = エラー（HOSTに未接続）",
                                            "Dim WOutLen As Long",
                                            "    If hstmt = 0 Then",
                                            "        Call_SQL = -2",
                                            "        Exit Function",
                                            "    End If",
                                            "    rc = SQLExecDirect(hstmt, SQLIn, LenB(StrConv(SQLIn, vbFromUnicode)))",
                                            "    If rc = SQL_SUCCESS Then",
                                            "        Call_SQL = 0 'SQL文正常終了",
                                            "    Else",
                                            "        rc = DB_Err(Syori)",
                                            "        Call_SQL = -1 'SQL文エラー",
                                            "    End If",
                                            "End Function",
                                            "",
                                        }));
    // The buffer size stands in three places: the fixed string, the fill and the length told to
    // the driver. They must stay equal, or the driver could write past the string. A length of -1
    // is how ODBC reports a null column, and it becomes empty text.
    EXPECT_THAT(routine("DB_SQLGetData", m), ElementsAreArray(std::vector<std::string>{
                                                 "'ＳＱＬカーソルからデータを取り出す。",
                                                 "Public Function DB_SQLGetData(ByVal ColNo As Integer) 'Generated.",
                                                 "'●このプロシージャはライブラリにすることをお勧めいたします。",
                                                 "'戻り値：SQL文の結果文字列（カラム）",
                                                 "Dim Data As String * 30",
                                                 "Dim WLenRead As Long",
                                                 "    Data = String(30, 0)",
                                                 "    rc = SQLGetData(hstmt, ColNo, SQL_C_CHAR, Data, 30, WLenRead)",
                                                 "    If WLenRead = -1 Then",
                                                 "        DB_SQLGetData = \"\"",
                                                 "    Else",
                                                 "        DB_SQLGetData = Trim(LeftWid$(Data, WLenRead))",
                                                 "    End If",
                                                 "End Function",
                                                 "",
                                             }));
    // The error routine follows and ends the module.
    const auto err = std::find(m.begin(), m.end(), "Function DB_Err(ByVal MMsg$) As Integer 'Generated.");
    ASSERT_NE(err, m.end());
    // The comment is read two lines above the header, so at least two lines must come before it.
    ASSERT_GE(err - m.begin(), 2);
    EXPECT_EQ(*(err - 2), "'ODBCアクセス全般のエラー処理。");
    // The module ends with a line end, which leaves an empty last element after the split, so the
    // closing "End Function" is the element before it.
    EXPECT_EQ(m.back(), "");
    EXPECT_EQ(m[m.size() - 2], "End Function");
    // The four are DSN_PWD, Call_SQL, DB_SQLGetData and DB_Err. Both header forms are counted and
    // must start the line, so "End Function" is left out.
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const std::string& l) { return l.find("Function ") == 0 ||
                                                                                  l.find("Public Function ") == 0; }),
              4);
    EXPECT_THAT(h.check({"ODBC0000.DBS"}), IsEmpty());
}

TEST_F(Odbc, ExecutingAndFetching) {
    order_form();
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    // The body delete calls the driver itself rather than through Call_SQL, so it needs the byte
    // length in its own text. A change to the length in the shared routine would not reach this
    // line.
    EXPECT_THAT(routine("DB_Abc_BD_Delete"),
                Contains("    rc = SQLExecDirect(hstmt, SQLIn, LenB(StrConv(SQLIn, vbFromUnicode))) 'SQLの実行"));
}

TEST_F(Odbc, BodyRoutinesAndTheHeadRead) {
    order_form();
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    // The mode "排" chooses BD_Read2, the statement that also locks the rows. The column numbers
    // follow the select list, with the key copy as 1. Each fetched row is passed on under its
    // index before the index goes up, so three rows use 0, 1 and 2 and return 3; an empty result
    // answers 1. The cursor is closed on the failing path as well, since the next statement uses
    // the same handle.
    EXPECT_THAT(routine("DB_Abc_BD_Read"), ElementsAreArray(std::vector<std::string>{
                                               "'明細データ読込。",
                                               "Function DB_Abc_BD_Read(Optional ByVal Mode) As Integer 'Generated.",
                                               "Dim MeisaiIndex As Integer",
                                               "Dim ColNo As Integer",
                                               "    MeisaiIndex = 0",
                                               "    If CStr(Mode) = \"排\" Then '排他として呼び出されていたら",
                                               "        rc = DB_Abc_Built_SQL(\"BD_Read2\")",
                                               "    Else",
                                               "        rc = DB_Abc_Built_SQL(\"BD_Read\")",
                                               "    End If",
                                               "    rc = Call_SQL(\"明細データ読み込み\") 'SQL文の実行",
                                               "    If rc <> 0 Then 'SQL文が実行されなかったら",
                                               "        DB_Abc_BD_Read = -1 '戻り値-1をセット",
                                               "    Else 'SQL文が実行さたら",
                                               "        Do '明細データの読み出しを開始する",
                                               "            rc = SQLFetch(hstmt) 'SQL文の結果を一行ずつ取り出す",
                                               "            If rc = SQL_SUCCESS Then '結果が存在すれば実際にデータを取り出す",
                                               "                DB_Abc.Abcx = DB_SQLGetData(1)",
                                               "                DB_Abc.Qty = DB_SQLGetData(2)",
                                               "                DB_Abc.Memo = DB_SQLGetData(3)",
                                               "                Call ORDER_fromDBtoBD(MeisaiIndex)",
                                               "                MeisaiIndex = MeisaiIndex + 1",
                                               "            End If",
                                               "        Loop While rc = SQL_SUCCESS",
                                               "        If MeisaiIndex <> 0 Then",
                                               "            DB_Abc_BD_Read = MeisaiIndex",
                                               "        Else",
                                               "            DB_Abc_BD_Read = 1",
                                               "        End If",
                                               "    End If",
                                               "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                                               "End Function",
                                               "",
                                           }));
    // Each position word picks a mode of the builder. Only "選" hands over a key; "前", "次" and "排"
    // leave it out, so the builder falls back to FD_ORDER_DataID. An unknown word returns before
    // any statement runs. RecCnt tells a caller more than the Boolean: 1 for a row found and -1
    // when a locking read found none. With no row the function's own default, False, is the
    // result.
    EXPECT_THAT(routine("DB_Abc_HD_Read"),
                ElementsAreArray(std::vector<std::string>{
                    "'ヘッドデータ読込。",
                    "Function DB_Abc_HD_Read(ByVal Position$, Optional ByVal Keydata) As Boolean 'Generated.",
                    "'復帰コードの意味： True:正常、False:エラー",
                    "Dim WLenRead As Long",
                    "    RecCnt = 0",
                    "    Select Case Position$ '呼び出された元により、検索条件をセット",
                    "        Case \"選\" '選(現画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Read\", KeyData)",
                    "        Case \"頭\" '先(先頭画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_First\")",
                    "        Case \"終\" '終(最終画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Last\")",
                    "        Case \"前\" '前(前画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Prev\")",
                    "        Case \"次\" '次(次画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Next\")",
                    "        Case \"排\" '排(レコードのロック)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Read2\")",
                    "        Case Else '上記以外なら",
                    "            DB_Abc_HD_Read = False 'エラーとする",
                    "            Exit Function",
                    "    End Select",
                    "    rc = Call_SQL(\"ヘッドデータ読み込み\") 'SQL文の実行",
                    "    If rc <> 0 Then 'SQL文が実行されなかったら",
                    "        DB_Abc_HD_Read = False '戻り値Falseをセット",
                    "    Else 'SQL文が実行されたら",
                    "        rc = SQLFetch(hstmt) 'SQL文の結果を一行ずつ取り出す",
                    "        If rc = SQL_SUCCESS Then '結果が存在すれば実際にデータを取り出す",
                    "            DB_Abc.Abc = DB_SQLGetData(1)",
                    "            DB_Abc.Name = DB_SQLGetData(2)",
                    "            Call ORDER_fromDBtoHD",
                    "            DB_Abc_HD_Read = True",
                    "            RecCnt = RecCnt + 1",
                    "        Else",
                    "            If RecCnt = 0 And Position$ = \"排\" Then",
                    "                RecCnt = -1",
                    "            End If",
                    "        End If",
                    "    End If",
                    "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                    "End Function",
                    "",
                }));
}

TEST_F(Odbc, HeadWritesAndTheRecordMove) {
    order_form();
    // The count alone makes the head routines call ORDER_toDBfromTL; no tail row is added, so the
    // head statements and the record keep the form of order_form.
    h.a.form.G_TlC = 1;
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    // The transfers must come before the builder, which takes the values from the members of
    // DB_Abc. FD_ORDER_DataID moves to the new key only when the insert has run, so after a
    // failure the screen still points to the record it had.
    EXPECT_THAT(routine("DB_Abc_HD_Add"), ElementsAreArray(std::vector<std::string>{
                                              "'ヘッドデータ追加。",
                                              "Function DB_Abc_HD_Add() As Integer 'Generated.",
                                              "'戻り値 0 = 正常終了",
                                              "'      -1 = エラー",
                                              "    Call ORDER_toDBfromHD",
                                              "    Call ORDER_toDBfromTL",
                                              "    rc = DB_Abc_Built_SQL(\"HD_Add\")",
                                              "    rc = Call_SQL(\"ヘッドデータ追加\") 'SQL文の実行",
                                              "    If rc <> 0 Then 'SQL文が実行されなかったら",
                                              "        DB_Abc_HD_Add = -1 '戻り値-1をセット",
                                              "    Else 'SQL文が実行さたら",
                                              "        DB_Abc_HD_Add = 0 '戻り値0をセット",
                                              "        FD_ORDER_DataID = DB_Abc.Abc '画面識別子をセット",
                                              "    End If",
                                              "    DB_Abc_UpdateCounter = DB_Abc_UpdateCounter + 1",
                                              "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                                              "End Function",
                                              "",
                                          }));
    // The delete works on the record on the screen, so it passes FD_ORDER_DataID and needs no
    // transfer calls.
    EXPECT_THAT(routine("DB_Abc_HD_Delete"), ElementsAreArray(std::vector<std::string>{
                                                 "'ヘッドデータ削除。",
                                                 "Function DB_Abc_HD_Delete() As Integer 'Generated.",
                                                 "'戻り値 0 = 正常終了",
                                                 "'      -1 = エラー",
                                                 "    rc = DB_Abc_Built_SQL(\"HD_Delete\", FD_ORDER_DataID)",
                                                 "    rc = Call_SQL(\"ヘッドデータ削除\") 'SQL文の実行",
                                                 "    If rc <> 0 Then 'SQL文が実行されなかったら",
                                                 "        DB_Abc_HD_Delete = -1 '戻り値-1をセット",
                                                 "    Else 'SQL文が実行されたら",
                                                 "        DB_Abc_HD_Delete = 0 '戻り値0をセット",
                                                 "    End If",
                                                 "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                                                 "    DB_Abc_UpdateCounter = DB_Abc_UpdateCounter + 1",
                                                 "End Function",
                                                 "",
                                             }));
    // Two statements run in turn on one handle, so the cursor of the head query is closed before
    // the body query is built. The key found by the first replaces KeyData and becomes
    // FD_ORDER_DataID, and the second looks for body rows under it. KeyData is passed by value, so
    // the caller learns the new key from FD_ORDER_DataID and not from its argument.
    EXPECT_THAT(routine("DB_Abc_HD_Check"),
                ElementsAreArray(std::vector<std::string>{
                    "'ヘッドデータ有無チェック。",
                    "Function DB_Abc_HD_Check(ByVal Position$, ByVal KeyData) As Boolean 'Generated.",
                    "'復帰コードの意味： True:該当データ有、False:該当データ無",
                    "    Select Case Position$ '呼出し元に相応しい検索条件をセット",
                    "        Case \"頭\" '先(先頭画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_First\", KeyData)",
                    "        Case \"終\" '終(最終画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Last\", KeyData)",
                    "        Case \"前\" '前(前画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Prev\", KeyData)",
                    "        Case \"次\" '次(次画面ボタン)から呼び出されたら",
                    "            rc = DB_Abc_Built_SQL(\"HD_Next\", KeyData)",
                    "        Case Else '上記以外なら",
                    "            DB_Abc_HD_Check = False 'エラーとする",
                    "            Exit Function",
                    "    End Select",
                    "    rc = Call_SQL(\"ヘッドデータチェック\")",
                    "    If rc <> 0 Then",
                    "        DB_Abc_HD_Check = False",
                    "    Else",
                    "        rc = SQLFetch(hstmt) 'SQL文の結果を一行ずつ取り出す",
                    "        If rc = SQL_SUCCESS Then '結果が存在すれば実際にデータを取り出す",
                    "            KeyData = DB_SQLGetData(1)",
                    "            FD_ORDER_DataID = KeyData",
                    "            rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                    "            rc = DB_Abc_Built_SQL(\"BD_Read3\", KeyData)",
                    "            rc = Call_SQL(\"ボディデータチェック\")",
                    "            If rc <> 0 Then",
                    "                DB_Abc_HD_Check = False",
                    "            Else",
                    "                DB_Abc_HD_Check = True",
                    "            End If",
                    "        End If",
                    "    End If",
                    "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                    "End Function",
                    "",
                }));
    // Three of the five messages are the same; the constant keeps them equal in the expected text.
    // Those for "前" and "次" differ, as they announce a move to the first or last record.
    const std::string other = "\"元のレコードも排他されています。別のレコードを選択してください。\", Cn_ClErrorStatus)";
    // The rollback comes first, to release the lock on the record being left. DB_Abc_HD_Check then
    // moves FD_ORDER_DataID to the target, which is why the old key is saved in WorkID beforehand.
    // In update mode the target is locked; if that fails, the old key is put back and locked
    // again, and only when this fails too is a message shown. In other modes the record is simply
    // read. The result is the number of body rows, with 0 for nothing to show.
    EXPECT_THAT(routine("DB_Abc_Change_Current"),
                ElementsAreArray(std::vector<std::string>{
                    "'First, Next, Prev, Last 高級イベントルーチンで表示レコードを移動する場合の処理。",
                    "Function DB_Abc_Change_Current(ByVal Position$) As Integer 'Generated.",
                    "Dim ReturnID",
                    "Dim WorkID",
                    "Dim RecCnt As Integer",
                    "    'If DB_Locked = 1 Then '排他されていたら",
                    "    rc = ORDER_Rollback() '排他の解除",
                    "    'End If",
                    "    ReturnID = FD_ORDER_DataID '現表示データの識別子を引数に転記",
                    "    WorkID = FD_ORDER_DataID   '現表示データの識別子を一時待避",
                    "    If Not DB_Abc_HD_Check(Position$, ByVal ReturnID) Then",
                    "        FD_ORDER_DataID = Null",
                    "        DB_Abc_Change_Current = 0",
                    "        Exit Function",
                    "    End If",
                    "    If PP_ORDER.Mode = 4 Then '更新モードか？",
                    "        rc = DB_Abc_Current_Lock(RecCnt)",
                    "        If rc <> 0 Then",
                    "            FD_ORDER_DataID = WorkID",
                    "            rc = DB_Abc_Current_Lock(RecCnt)",
                    "            If rc <> 0 Then",
                    "                DB_Abc_Change_Current = 0",
                    "                Call QN_StatusClear(PP_ORDER, Cn_AllClear)",
                    "                Select Case Position$",
                    "                Case \"頭\"",
                    "                    Call QN_StatusOut(PP_ORDER, " + other,
                    "                Case \"前\"",
                    "                    Call QN_StatusOut(PP_ORDER, \"元のレコードも排他されています。先頭レコードに移ります。\", "
                    "Cn_ClErrorStatus)",
                    "                Case \"終\"",
                    "                    Call QN_StatusOut(PP_ORDER, " + other,
                    "                Case \"次\"",
                    "                    Call QN_StatusOut(PP_ORDER, \"元のレコードも排他されています。最終レコードに移ります。\", "
                    "Cn_ClErrorStatus)",
                    "                Case Else",
                    "                    Call QN_StatusOut(PP_ORDER, " + other,
                    "                End Select",
                    "                'If Not DB_Abc_HD_Read(\"選\", FD_ORDER_DataID) Then",
                    "                '    FD_ORDER_DataID = Null",
                    "                '    DB_Abc_Change_Current = 0",
                    "                'Else",
                    "                '    FD_ORDER_DataID = DB_Abc.Abc",
                    "                '    DB_Abc_Change_Current = DB_Abc_BD_Read()",
                    "                '    Call QN_StatusClear(PP_ORDER, Cn_AllClear)",
                    "            Else",
                    "                DB_Abc_Change_Current = RecCnt",
                    "            End If",
                    "        Else",
                    "            DB_Abc_Change_Current = RecCnt",
                    "            Call QN_StatusOut(PP_ORDER, \"排他中です。(\" & Format$(FD_ORDER_DataID, \"0\") & \")\", vbBlack)",
                    "        End If",
                    "    Else '更新モードでなかったら",
                    "        If Not DB_Abc_HD_Read(\"選\", FD_ORDER_DataID) Then",
                    "            FD_ORDER_DataID = Null",
                    "            DB_Abc_Change_Current = 0",
                    "        Else",
                    "            FD_ORDER_DataID = DB_Abc.Abc",
                    "            DB_Abc_Change_Current = DB_Abc_BD_Read()",
                    "            Call QN_StatusClear(PP_ORDER, Cn_AllClear)",
                    "        End If",
                    "    End If",
                    "End Function",
                    "",
                }));
}

// The routines written by what the form has.
TEST_F(Odbc, RoutinesByTheFormsParts) {
    // The three counts of a form and the names of the routines wanted, in the order they are
    // written.
    struct Case {
        vb::Integer hd, bd, tl;
        std::vector<std::string> routines;
    };
    // A tail alone brings in the head routines, as the tail's items are kept in the head table; a
    // body alone brings in the three body routines. The builder, the record move, open, close and
    // the two lock routines stand in all three lists.
    const std::vector<Case> cases = {
        {2, 2, 0, {"DB_Abc_BD_Add", "DB_Abc_BD_Delete", "DB_Abc_BD_Read", "DB_Abc_Built_SQL",
                   "DB_Abc_Change_Current", "DB_Abc_Close", "DB_Abc_Current_Lock", "DB_Abc_HD_Add", "DB_Abc_HD_Check",
                   "DB_Abc_HD_Count", "DB_Abc_HD_Delete", "DB_Abc_HD_Read", "DB_Abc_HD_Update", "DB_Abc_Open",
                   "DB_Abc_Table_Lock"}},
        {0, 1, 0, {"DB_Abc_BD_Add", "DB_Abc_BD_Delete", "DB_Abc_BD_Read", "DB_Abc_Built_SQL",
                   "DB_Abc_Change_Current", "DB_Abc_Close", "DB_Abc_Current_Lock", "DB_Abc_Open", "DB_Abc_Table_Lock"}},
        {0, 0, 1, {"DB_Abc_Built_SQL", "DB_Abc_Change_Current", "DB_Abc_Close", "DB_Abc_Current_Lock",
                   "DB_Abc_HD_Add", "DB_Abc_HD_Check", "DB_Abc_HD_Count", "DB_Abc_HD_Delete", "DB_Abc_HD_Read",
                   "DB_Abc_HD_Update", "DB_Abc_Open", "DB_Abc_Table_Lock"}},
    };
    // The rows are added once and stay the same for all cases, so a difference in the routines can
    // only come from the counts.
    row("HD", "Abc", "数値", "6");
    row("BD", "Qty", "数値", "5");
    for (const Case& c : cases) {
        // Empties the output that the case before has filled. Otherwise its routines would be
        // collected again and the list would hold both modules.
        h.ctx.g.outputs[0]->replace_bytes("");
        h.a.form.G_HdC = c.hd;
        h.a.form.G_BdC = c.bd;
        h.a.form.G_TlC = c.tl;
        GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
        std::vector<std::string> found;
        for (const std::string& l : module()) {
            if (l.rfind("Function ", 0) != 0 && l.rfind("Public Function ", 0) != 0) continue;
            const std::size_t open = l.find('(');
            // Cuts the name out between "Function " (9 characters) and the bracket. For "Function
            // DB_Abc_Open(" the bracket is at 20, so 20 - 0 - 9 = 11 characters are taken from
            // position 9. Searching for the word again makes the same sum right after "Public ".
            found.push_back(l.substr(l.find("Function ") + 9, open - l.find("Function ") - 9));
        }
        EXPECT_THAT(found, ElementsAreArray(c.routines)) << c.hd << c.bd << c.tl;
        // The head rows are counted only where there is a head table.
        const std::vector<std::string> lines = module();
        // Looks for the call in the open routine, not for the routine itself, whose presence is
        // checked above.
        const bool counted = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Call DB_Abc_HD_Count") != std::string::npos;
        });
        // Head and tail count alike, so the third case, with a tail alone, expects the call as
        // well.
        EXPECT_EQ(counted, c.hd + c.tl > 0);
        EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
    }
}

// A head of the key column alone (or of tail items only) sets nothing: the
// builder writes no update statement, and the update routine answers success
// without running one.
TEST_F(Odbc, AHeadOfTheKeyAloneHasNothingToUpdate) {
    struct Case {
        const char* what;
        vb::Integer hd, tl;
        bool key_row;
        const char* transfer;
    };
    // The transfer line is the one line of the routine in which the two cases differ, so it is
    // kept with the case and the rest of the expected text is shared.
    for (const Case& c : {Case{"the key alone", 1, 0, true, "    Call ORDER_toDBfromHD"},
                          Case{"tail items only", 0, 1, false, "    Call ORDER_toDBfromTL"}}) {
        SCOPED_TRACE(c.what);
        h.ctx.g.outputs[0]->replace_bytes("");
        // Rows are appended from LastDe on, so setting it to 0 makes the next case start with its
        // own first row instead of adding to the rows of the case before.
        h.qnvb.PP.LastDe = 0;
        h.a.form.G_HdC = c.hd;
        h.a.form.G_TlC = c.tl;
        // The second case has no head row at all; its tail row gives the record a member but gives
        // the update no column to set.
        if (c.key_row) row("HD", "Abc", "数値", "6");
        row("TL", "Total", "数値", "9");
        GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
        const std::vector<std::string> m = module();
        auto at = std::find(m.begin(), m.end(), "    Case \"HD_Update\" 'DB_Abc_HD_Update");
        ASSERT_NE(at, m.end());
        // The next label follows at once, so the case has neither a key check nor a statement.
        // SQLIn then keeps the "" that the builder gave it at its start.
        EXPECT_EQ(*(at + 1), "    Case \"HD_Lock\" 'DB_Abc_Table_Lock(ヘッド)");
        // The empty SQLIn is how the builder tells the routine that there is nothing to do. The
        // test for it must stand before Call_SQL, which would otherwise send an empty statement,
        // and the early exit also passes over the update counter. The transfer call stays in place
        // in both cases.
        EXPECT_THAT(routine("DB_Abc_HD_Update"),
                    ElementsAreArray(std::vector<std::string>{
                        "'ヘッドデータ更新。",
                        "Function DB_Abc_HD_Update() As Integer 'Generated.",
                        "'戻り値 0 = 正常終了",
                        "'      -1 = エラー",
                        c.transfer,
                        "    rc = DB_Abc_Built_SQL(\"HD_Update\", FD_ORDER_DataID)",
                        "    If SQLIn = \"\" Then '更新する項目が無ければ何もしない",
                        "        DB_Abc_HD_Update = 0 '戻り値0をセット",
                        "        Exit Function",
                        "    End If",
                        "    rc = Call_SQL(\"ヘッドデータ更新\") 'SQL文の実行",
                        "    If rc <> 0 Then 'SQL文が実行されなかったら",
                        "        DB_Abc_HD_Update = -1 '戻り値-1をセット",
                        "    Else 'SQL文が実行さたら",
                        "        DB_Abc_HD_Update = 0 '戻り値0をセット",
                        "    End If",
                        "    rc = SQLFreeStmt(hstmt, SQL_CLOSE) 'SQLを再度実行するためODBCドライバのカーソルを初期化",
                        "    DB_Abc_UpdateCounter = DB_Abc_UpdateCounter + 1",
                        "End Function",
                        "",
                    }));
        EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
    }
}

// The connection string goes to the driver with its length in bytes; the
// head rows are counted where there is a head table.
TEST_F(Odbc, TheConnection) {
    for (const bool head : {true, false}) {
        SCOPED_TRACE(head);
        h.ctx.g.outputs[0]->replace_bytes("");
        h.qnvb.PP.LastDe = 0;
        // Only the count changes between the passes. The head row below is added both times, so
        // the missing call in the second pass follows from the count.
        h.a.form.G_HdC = head ? 1 : 0;
        h.a.form.G_BdC = 1;
        row("HD", "Abc", "数値", "6");
        row("BD", "Qty", "数値", "5");
        GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
        // Autocommit is switched off before the statement handle is allocated: with it on, each
        // statement would end its own transaction, and the locks of "For Update" would be gone
        // before the record is changed. In both failing branches DB_Abc_Open and ReturnCode take
        // rc first, because the next line overwrites rc with the answer of DB_Err.
        std::vector<std::string> expected = {
            "'DB のオープン処理。",
            "Function DB_Abc_Open(ReturnCode As Integer, ByVal FName$) As Integer 'Generated.",
            "Dim ConnectOut As String * 255 '接続後の接続文字列を格納する変数",
            "Dim ConnectOutLen As Integer '返される接続文字列の長さを格納する変数",
            "    rc = SQLAllocEnv(henv) '環境ハンドルの確立",
            "    rc = SQLAllocConnect(henv, hdbc) '接続ハンドルの確立",
            "    ConnectOutLen = 0",
            "    ConnectOut = String(255, 0) '文字列を初期化",
            "    'DBとの接続を確立",
            "    rc = SQLDriverConnect(hdbc, 0, FName$, LenB(StrConv(FName$, vbFromUnicode)), ConnectOut, 255, "
            "ConnectOutLen, SQL_DRIVER_COMPLETE)",
            "    If rc = SQL_SUCCESS Or rc = SQL_SUCCESS_WITH_INFO Then",
            "        rc = SQLSetConnectOption(hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF) 'RDBのオートコミット機能を手動コミットにする",
            "        If rc = SQL_SUCCESS Then",
            "            rc = SQLAllocStmt(hdbc, hstmt)",
            "            Call DB_Abc_HD_Count 'ヘッド部データ件数を取得",
            "        Else",
            "            DB_Abc_Open = rc",
            "            ReturnCode = rc",
            "            rc = DB_Err(\"オープン処理\")",
            "            Exit Function",
            "        End If",
            "    Else",
            "        DB_Abc_Open = rc",
            "        ReturnCode = rc",
            "        rc = DB_Err(\"オープン処理\")",
            "        Exit Function",
            "    End If",
            "    DB_Abc_FileName = FName$",
            "    DB_Abc_UpdateCounter = 0",
            "    If DB_Abc_RecordTC > 0 Then",
            "       DB_Abc_Open = 0",
            "    Else",
            "       DB_Abc_Open = 40",
            "    End If",
            "End Function",
            "",
        };
        // Index 14 is the line "Call DB_Abc_HD_Count", counted from the comment line as 0. A line
        // added above it in the list has to move this number along.
        if (!head) expected.erase(expected.begin() + 14);
        EXPECT_THAT(routine("DB_Abc_Open"), ElementsAreArray(expected));
    }
}

// A wide form: the item names Hinmei_001 .. in the body or the head, each of
// character type.
std::string hinmei(int k) {
    const std::string n = std::to_string(k);
    // Fills the number up to three digits, so hinmei(7) is "Hinmei_007" and each name has ten
    // characters; the line widths worked out below rest on that. k must stay below 1000, since 3 -
    // n.size() is unsigned and would wrap round for four digits.
    return "Hinmei_" + std::string(3 - n.size(), '0') + n;
}
// The names from .. to joined by ",".
std::string hinmei_list(int from, int to) {
    std::string list;
    // Puts the comma before each name but the first, so the list neither starts nor ends with one.
    // Where a constant is cut after a comma, the expected text adds it by hand.
    for (int k = from; k <= to; ++k) list += (k == from ? "" : ",") + hinmei(k);
    return list;
}
// A column's value in the statements, and the separator before a further
// character column's value.
std::string value(const std::string& member) { return "Replace(Trim(DB_Abc." + member + "), \"'\", \"''\")"; }
// Closes the quote of the value before it, writes the comma and opens the quote of the next, so it
// fits only between two character columns.
const std::string kSep = " & \"','\" & ";

// The body insert of Abcx and body_items further columns: four values to a
// line, at most 24 continuations to a statement.  Lines: 2..24 are four
// further values each ("        & "','" & " then the values).
std::vector<std::string> body_insert(int body_items) {
    // The first line takes the key copy and three items, so the count given must be at least 3. It
    // is written as continued, which holds for the 99 items used here.
    std::vector<std::string> lines = {"        SQLIn = SQL_Abc_Body_Insert & \"values ('\" & " + value("Abcx") + kSep +
                                      value(hinmei(1)) + kSep + value(hinmei(2)) + kSep + value(hinmei(3)) + " _"};
    // For 99 items k runs 4, 8 .. 96, which gives 24 lines after the first and 25 in all.
    for (int k = 4; k <= body_items; k += 4) {
        std::string line = "        & \"','\" & " + value(hinmei(k));
        // The lower bound of k + 3 and body_items keeps the last line from naming items that do
        // not exist when it holds fewer than four.
        for (int j = k + 1; j <= std::min(k + 3, body_items); ++j) line += kSep + value(hinmei(j));
        // A line is continued only if an item follows its fourth. For k = 96 of 99 items, 99 < 99
        // is false, so this line closes the quote and the bracket instead.
        lines.push_back(line + (k + 3 < body_items ? " _" : " & \"')\""));
    }
    return lines;
}

// 99 body items and the key copy make 100 fragments, 25 lines: the statement
// stands as the joiner prints it.  One item more would need a 26th line: the
// statement ends on its 25th line and the last fragment begins a new one.
TEST_F(Odbc, AWideBodyInsertKeepsToTwentyFourContinuations) {
    for (const int items : {99, 100}) {
        SCOPED_TRACE(items);
        h.qnvb.PP.LastDe = 0;
        // Drops the sinks of the pass before, so that the file opened next is outputs[0] again,
        // where module looks for it.
        h.ctx.g.outputs.clear();
        OpenOutput(h.ctx, h.dir / "Abc.des");
        h.a.form.G_BdC = static_cast<vb::Integer>(items);
        // Character columns throughout, and no key row, so each value including Abcx stands
        // between quotes and takes the same separator.
        for (int k = 1; k <= items; ++k) row("BD", hinmei(k), "名称", "8");
        GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
        const std::vector<std::string> m = module();
        std::vector<std::string> expected = {"    Case \"BD_Add\" 'DB_Abc_BD_Add"};
        if (items == 99) {
            const std::vector<std::string> insert = body_insert(99);
            // Guards the access to insert[24] below and confirms that the helper itself arrives at
            // 25 lines.
            ASSERT_EQ(insert.size(), 25u);
            // Writes the last line out in full, apart from the loop that built it, so an error in
            // the helper's last group is not simply repeated in the expectation.
            EXPECT_EQ(insert[24], "        & \"','\" & " + value(hinmei(96)) + kSep + value(hinmei(97)) + kSep +
                                      value(hinmei(98)) + kSep + value(hinmei(99)) + " & \"')\"");
            expected.insert(expected.end(), insert.begin(), insert.end());
        } else {
            std::vector<std::string> insert = body_insert(99);
            // Takes the 25 lines for 99 items and changes the last one: it neither closes the
            // bracket, as item 100 is still to come, nor carries an underscore, as the statement
            // ends here.
            insert[24] = "        & \"','\" & " + value(hinmei(96)) + kSep + value(hinmei(97)) + kSep +
                         value(hinmei(98)) + kSep + value(hinmei(99));
            // Starts with SQLIn itself, so the text built so far is kept and the last value is
            // added to it together with the closing quote and bracket.
            insert.push_back("        SQLIn = SQLIn & \"','\" & " + value(hinmei(100)) + " & \"')\"");
            expected.insert(expected.end(), insert.begin(), insert.end());
        }
        expected.push_back("    Case \"BD_Delete\" 'DB_Abc_BD_Delete");
        // The labels of this case and the next bound the passage, so an additional line inside the
        // case would show up.
        EXPECT_THAT(test_support::GenHarness::lines_between(m, expected.front(), expected.back()),
                    ElementsAreArray(expected));
        EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
    }
}

// A head update over 97 columns sets 96 of them in 24 lines, and the where
// line is the 25th.  With 98 columns the set list takes 25 lines: the
// statement ends on the 25th and the where line appends to SQLIn.
TEST_F(Odbc, AWideHeadUpdateKeepsToTwentyFourContinuations) {
    for (const int columns : {97, 98}) {
        SCOPED_TRACE(columns);
        h.qnvb.PP.LastDe = 0;
        h.ctx.g.outputs.clear();
        OpenOutput(h.ctx, h.dir / "Abc.des");
        h.a.form.G_HdC = static_cast<vb::Integer>(columns);
        row("HD", "Abc", "数値", "6");
        // The key takes one of the columns, so the items run to columns - 1: 96 of them for 97
        // columns and 97 for 98.
        for (int k = 1; k < columns; ++k) row("HD", hinmei(k), "名称", "8");
        GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
        const std::vector<std::string> m = module();
        // Leaves the quote of the value open. What follows closes it: the separator "', " before
        // the next column, or "' " at the end of the list.
        auto set = [](int k) { return hinmei(k) + " = '\" & " + value(hinmei(k)); };
        std::vector<std::string> expected = {
            "    Case \"HD_Update\" 'DB_Abc_HD_Update",
            "        If Not IsNumeric(DB_Abc.Abc) Then Exit Function '数値でないキーではSQL文を作らない",
            "        SQLIn = \"update TBL_Abc set " + set(1) + " & \"', " + set(2) + " & \"', " + set(3) + " & \"', " +
                set(4) + " _"};
        // k takes 23 values, 5, 9 .. 93, which with the first line above makes the 24 lines of the
        // set list.
        for (int k = 5; k <= 93; k += 4)
            expected.push_back("        & \"', " + set(k) + " & \"', " + set(k + 1) + " & \"', " + set(k + 2) +
                               " & \"', " + set(k + 3) + " _");
        // Begins with the joining "&" so that it can serve both as a continued line and behind
        // "SQLIn = SQLIn".
        const std::string where = "& SQL_Head_Primary & \"= to_number(\" & Trim(DB_Abc.Abc) & \")\"";
        if (columns == 97) {
            ASSERT_EQ(expected.size(), 26u);  // the case, the check and 24 lines
            // With 97 columns item 96 is the last, so the line for items 93 to 96 closes its
            // quote; it is still continued, because the where line follows as the 25th.
            expected.back() = "        & \"', " + set(93) + " & \"', " + set(94) + " & \"', " + set(95) + " & \"', " +
                              set(96) + " & \"' \" _";
            expected.push_back("        " + where);
        } else {
            // Item 97 alone fills the 25th line. No further continuation is allowed, so this line
            // ends the statement without an underscore.
            expected.push_back("        & \"', " + set(97) + " & \"' \"");
            // The where part becomes a statement of its own. It must append to SQLIn: assigning it
            // would lose the set list, and leaving it out would update all rows of the table.
            expected.push_back("        SQLIn = SQLIn " + where);
        }
        expected.push_back("    Case \"HD_Lock\" 'DB_Abc_Table_Lock(ヘッド)");
        EXPECT_THAT(test_support::GenHarness::lines_between(m, expected.front(), expected.back()),
                    ElementsAreArray(expected));
        EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
    }
}

// A statement head longer than a line is built up from constants that each
// add a piece cut after a comma; the others keep their one line.
TEST_F(Odbc, LongStatementHeadsAreBuiltUpFromShorterConstants) {
    h.a.form.G_HdC = 1;
    // The key copy comes on top of these 100 items, so the body's lists hold 101 names while the
    // head's hold one and stay on a single line.
    h.a.form.G_BdC = 100;
    row("HD", "Abc", "数値", "6");
    for (int k = 1; k <= 100; ++k) row("BD", hinmei(k), "名称", "8");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    const std::vector<std::string> m = module();
    // "Select Abcx," and 87 names of 11 characters fill the first line to
    // 1015 characters; an 88th name would make it 1026.
    const std::vector<std::string> expected = {
        "'条件の付いていないSQL文",
        "Public Const SQL_Abc_Head_Read As String = \"Select Abc From TBL_Abc \"",
        "Public Const SQL_Abc_Body_Read1 As String = \"Select Abcx," + hinmei_list(1, 87) + ",\"",
        "Public Const SQL_Abc_Body_Read As String = SQL_Abc_Body_Read1 & \"" + hinmei_list(88, 100) + " From TBL_Hin \"",
        "Public Const SQL_Abc_Head_Insert As String = \"Insert Into TBL_Abc (Abc) \"",
        "Public Const SQL_Abc_Body_Insert1 As String = \"Insert Into TBL_Hin (Abcx," + hinmei_list(1, 86) + ",\"",
        "Public Const SQL_Abc_Body_Insert As String = SQL_Abc_Body_Insert1 & \"" + hinmei_list(87, 100) + ") \"",
        "Public Const SQL_Abc_Head_Delete As String = \"Delete From TBL_Abc \"",
        "Public Const SQL_Abc_Body_Delete As String = \"Delete From TBL_Hin \"",
        "'明細データ追加。",
    };
    // The insert's first constant takes one name fewer than the read's, as its head is longer: 47
    // + 26 + 86 names of 11 + 1 make 1020 characters, and an 87th name would make 1031. The last
    // constant in each chain carries the plain name, so the routines that use SQL_Abc_Body_Read
    // need not know of the cut.
    EXPECT_THAT(test_support::GenHarness::lines_between(m, expected.front(), expected.back()),
                ElementsAreArray(expected));
    // Index 2 is the first read constant, after the comment and the head's read. The length
    // confirms that the expected text itself is as wide as worked out above.
    EXPECT_EQ(vb::Len(expected[2]), 1015);
    EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
}

// Double-byte item names: the statement heads are cut by their code page 932
// bytes.  By characters the body read would fit one line of 871 characters
// (1171 bytes); each name "品名称_001" is 7 characters, 10 bytes.
TEST_F(Odbc, StatementHeadsOfDoubleByteNamesAreCutByTheirBytes) {
    h.a.form.G_HdC = 1;
    h.a.form.G_BdC = 100;
    row("HD", "Abc", "数値", "6");
    auto name = [](int k) {
        const std::string n = std::to_string(k);
        // Three double-byte characters, an underscore and three digits: 3 * 2 + 4 = 10 bytes, the
        // same width as hinmei's names, so the cuts fall after the same numbers, 87 and 86.
        return "品名称_" + std::string(3 - n.size(), '0') + n;
    };
    auto names = [&](int from, int to) {
        std::string list;
        for (int k = from; k <= to; ++k) list += (k == from ? "" : ",") + name(k);
        return list;
    };
    // The key stays a plain ASCII name, so the head's statements and the prefix Abcx are as short
    // as in the test before, and only the item names differ.
    for (int k = 1; k <= 100; ++k) row("BD", name(k), "名称", "8");
    GenDbOdbcMdl(h.ctx, "ORDER", "Abc");
    const std::vector<std::string> m = module();
    // The first read constant: a 45-byte head, "Select Abcx," (12) and 87
    // names with their commas (957), the quote: 1015 bytes; an 88th name would
    // make 1026.  The insert's: 47, 26, 86 names (946) and the quote: 1020.
    const std::vector<std::string> expected = {
        "Public Const SQL_Abc_Head_Read As String = \"Select Abc From TBL_Abc \"",
        "Public Const SQL_Abc_Body_Read1 As String = \"Select Abcx," + names(1, 87) + ",\"",
        "Public Const SQL_Abc_Body_Read As String = SQL_Abc_Body_Read1 & \"" + names(88, 100) + " From TBL_Hin \"",
        "Public Const SQL_Abc_Head_Insert As String = \"Insert Into TBL_Abc (Abc) \"",
        "Public Const SQL_Abc_Body_Insert1 As String = \"Insert Into TBL_Hin (Abcx," + names(1, 86) + ",\"",
        "Public Const SQL_Abc_Body_Insert As String = SQL_Abc_Body_Insert1 & \"" + names(87, 100) + ") \"",
        "Public Const SQL_Abc_Head_Delete As String = \"Delete From TBL_Abc \"",
    };
    EXPECT_THAT(test_support::GenHarness::lines_between(m, expected.front(), expected.back()),
                ElementsAreArray(expected));
    // Measures the bytes that the text would take in code page 932. The expected strings are UTF-8
    // in this source, so neither their size nor vb::Len would give this number.
    EXPECT_EQ(vb::cp932_length(expected[1]), 1015);
    EXPECT_EQ(vb::cp932_length(expected[4]), 1020);
    EXPECT_THAT(h.check({"Abc.des"}), IsEmpty());
}

// A text far beyond two lines: each constant adds to the one before.
TEST(PrintStringConst, ChainsAsManyConstantsAsTheTextNeeds) {
    OutputSink out;
    std::string text;
    // Numbers from 1000 to 1299 have four digits each, which keeps every piece at six characters
    // and lets the cuts be worked out by division.
    for (int k = 0; k < 300; ++k) text += "c" + std::to_string(1000 + k) + ",";  // 6 characters each
    // The Z after the last comma is a final piece without a comma of its own, which must not be
    // lost.
    PrintStringConst(out, "SQL_X", text + "Z");
    // "Public Const SQL_X1 As String = "" is 33 characters: 164 names (984)
    // fill the first line to 1018, and the rest fits the last line.
    std::string first, second;
    // Splits the names where the limit of 1023 falls: 33 + 164 * 6 + 1 = 1018 characters, and a
    // 165th name would make 1024.
    for (int k = 0; k < 300; ++k) (k < 164 ? first : second) += "c" + std::to_string(1000 + k) + ",";
    EXPECT_EQ(out.bytes(), "Public Const SQL_X1 As String = \"" + first + "\"\r\nPublic Const SQL_X As String = SQL_X1 & \"" +
                               second + "Z\"\r\n");
    // Twice the text: the constants in between add "SQL_X<n> & " (9 more
    // characters) and 163 names each.
    OutputSink three;
    // The 600 names fall into 164, 163, 163 and 110, the last with the Z. For a constant in
    // between, 42 + 163 * 6 + 1 = 1021 characters, and one name more would make 1027.
    PrintStringConst(three, "SQL_X", text + text + "Z");
    const std::vector<std::string> lines = vb::Split(three.bytes(), "\r\n");
    ASSERT_EQ(lines.size(), 5u);  // four constants and the final line end
    EXPECT_EQ(lines[0], "Public Const SQL_X1 As String = \"" + first + "\"");
    // The second constant refers to the first and goes on with number 164, the one after the first
    // line's last name, c1163.
    EXPECT_EQ(lines[1].rfind("Public Const SQL_X2 As String = SQL_X1 & \"c1164,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Public Const SQL_X3 As String = SQL_X2 & \"", 0), 0u) << lines[2];
    // Only the last link has the plain name SQL_X; the numbers 1 to 3 belong to the constants that
    // feed it.
    EXPECT_EQ(lines[3].rfind("Public Const SQL_X As String = SQL_X3 & \"", 0), 0u) << lines[3];
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(vb::Len(l), 1023) << l;
        // Takes what stands between the first quote and the last character, which is the closing
        // quote. This works because the pieces hold no quotes. The empty element left by the final
        // line end is passed over.
        if (!l.empty()) joined += l.substr(l.find('"') + 1, l.size() - l.find('"') - 2);
    }
    // The joined pieces must give back the text exactly, so no name is lost, repeated or divided
    // wrongly at a cut.
    EXPECT_EQ(joined, text + text + "Z");
}

// Names of double-byte characters: a line holds as many bytes as one of
// ASCII names, not as many characters.
TEST(PrintStringConst, CountsTheBytesOfDoubleByteNames) {
    std::string text;
    // Two characters of two bytes, three digits and the comma make the 8 bytes. Counted as
    // characters, 164 names would seem to fit the first line, as in the test before.
    for (int k = 0; k < 300; ++k) text += "品名" + std::to_string(100 + k) + ",";  // 6 characters, 8 bytes
    OutputSink out;
    PrintStringConst(out, "SQL_X", text);
    // "Public Const SQL_X1 As String = "" is 33 bytes: 123 names (984 bytes)
    // make 1018 with the closing quote; one more would make 1026.
    std::string first;
    for (int k = 0; k < 123; ++k) first += "品名" + std::to_string(100 + k) + ",";
    // Splitting the raw code page 932 bytes is sound, because the second byte of a double-byte
    // character is 0x40 or higher and cannot be taken for a carriage return or line feed.
    const std::vector<std::string> lines = vb::Split(out.bytes(), "\r\n");
    // At least two constants and the empty element after the last line end; this also covers the
    // access to lines[0].
    ASSERT_GE(lines.size(), 3u);
    // The sink holds code page 932, so the expected line is converted before it is compared, and
    // its size below is a count of bytes.
    EXPECT_EQ(lines[0], vb::utf8_to_cp932("Public Const SQL_X1 As String = \"" + first + "\""));
    EXPECT_EQ(lines[0].size(), 1018u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 1023u) << l;
        // The limit is checked on the raw bytes, but the quotes are looked for after conversion to
        // UTF-8, so that the pieces can be compared with the source text.
        const std::string u = vb::cp932_to_utf8(l);
        if (!u.empty()) joined += u.substr(u.find('"') + 1, u.size() - u.find('"') - 2);
    }
    EXPECT_EQ(joined, text);
}

TEST(PrintJoinedLine, GroupsOfFourFragments) {
    OutputSink out;
    JoinState st;
    // The first four fragments fill a group and are written as one line that keeps the indent of
    // the first and the underscore of the last. E begins a new group with its own indent, and F
    // joins it. The empty fragment is the flush, and the second one shows that a flush with
    // nothing waiting writes no line.
    for (const char* fragment : {"    A _", "    B _", "    C _", "    D _", "      E _", "    F", "", ""})
        PrintJoinedLine(out, st, fragment);
    // A continued fragment left alone is written by the flush as it stands, underscore included,
    // since more of the statement may follow from another caller.
    PrintJoinedLine(out, st, "  G _");
    PrintJoinedLine(out, st, "");
    EXPECT_EQ(out.bytes(), "    A B C D _\r\n      E F\r\n  G _\r\n");
    // Buffer and fragment count must both be back at their start, or the next statement joined
    // with this state would begin in the middle of a group.
    EXPECT_TRUE(st.buffer.empty());
    EXPECT_EQ(st.fragments, 0);
}

// Within Visual Basic's limits: a statement that would need a 25th
// continuation ends on its 25th line and the rest appends to SQLIn in a new
// statement; a fragment that would make a line longer than 1023 characters
// begins the next line.
struct JoinCase {
    const char* what;
    // Given to PrintJoinedLine one by one in this order; an empty string is a flush.
    std::vector<std::string> fragments;
    // The lines wanted, in UTF-8 and without the empty element that follows the last line end.
    std::vector<std::string> lines;
};

TEST(PrintJoinedLine, KeepsToVisualBasicsLimits) {
    // Builds one statement: the first fragment, the given number of continued "& B" fragments, the
    // last one if there is one, and the flush. With 98 and a last fragment this makes 100
    // fragments, which is 25 lines of four.
    auto fragments = [](const std::string& first, int more, const std::string& last) {
        std::vector<std::string> f = {first};
        for (int i = 0; i < more; ++i) f.push_back("    & B _");
        if (!last.empty()) f.push_back(last);
        f.push_back("");
        return f;
    };
    auto lines = [](const std::string& first, const std::string& line25, std::vector<std::string> after) {
        std::vector<std::string> l = {first};
        for (int i = 2; i <= 24; ++i) l.push_back("    & B & B & B & B _");
        l.push_back(line25);
        l.insert(l.end(), after.begin(), after.end());
        return l;
    };
    // All 100 fragments are continued and then flushed, as the update's set list is; the where
    // line comes only after that. The joiner must thus remember across the flush that the
    // statement has used up its lines.
    std::vector<std::string> where = fragments("    S = A _", 99, "");
    where.push_back("    & W");
    // Three of these with their indent, blanks and underscore make 4 + 3 * 300 + 2 + 2 = 908
    // characters. A fourth would make 1209, beyond 1023, so the line breaks after three instead of
    // four.
    const std::string x(300, 'x');
    // 150 double-byte characters: 300 bytes, as wide as x in code page 932.
    std::string wide;
    // Counted as characters, four of these would come to 609 and fit one line. The break after
    // three therefore shows that bytes are counted.
    for (int i = 0; i < 150; ++i) wide += "品";
    const JoinCase cases[] = {
        {"100 fragments: 24 continuations", fragments("    S = A _", 98, "    & C"),
         lines("    S = A & B & B & B _", "    & B & B & B & C", {})},
        {"101 fragments", fragments("    S = A _", 99, "    & C"),
         lines("    S = A & B & B & B _", "    & B & B & B & B", {"    SQLIn = SQLIn & C"})},
        {"100 fragments and the where line after the flush", where,
         lines("    S = A & B & B & B _", "    & B & B & B & B", {"    SQLIn = SQLIn & W"})},
        {"long fragments", {"    " + x + " _", "    " + x + " _", "    " + x + " _", "    " + x + " _", "    & y", ""},
         {"    " + x + " " + x + " " + x + " _", "    " + x + " & y"}},
        {"long fragments of double-byte names, measured in bytes",
         {"    " + wide + " _", "    " + wide + " _", "    " + wide + " _", "    " + wide + " _", "    & y", ""},
         {"    " + wide + " " + wide + " " + wide + " _", "    " + wide + " & y"}},
    };
    // Each case starts with a new sink and a new join state, so a state left over from one case
    // cannot shift the groups of the next.
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        OutputSink out;
        JoinState st;
        for (const std::string& f : c.fragments) PrintJoinedLine(out, st, f);
        // Converted to UTF-8 before the split so that the lines can be compared with the literals
        // above.
        std::vector<std::string> printed = vb::Split(vb::cp932_to_utf8(out.bytes()), "\r\n");
        // Removes the empty element that the final line end leaves behind.
        printed.pop_back();
        EXPECT_THAT(printed, ElementsAreArray(c.lines));
        EXPECT_TRUE(st.buffer.empty());
        // The count of continuations must be back at 0 too. A count carried over would end the
        // next statement too early.
        EXPECT_EQ(st.continued, 0);
    }
}

}  // namespace
}  // namespace korvale::generate::database
