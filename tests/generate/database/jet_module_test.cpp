// The access module of a Jet database, against texts written from the
// required output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/database/access/jet_module.h"
#include "generate/gen_harness.h"
#include "generate/library/cursor_fixture.h"

namespace korvale::generate::database {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using generate::testing::Golden;
using test_support::GenHarness;

// Runs the writer of the Jet access module on small forms and compares the Visual Basic text it
// prints with the text wanted. A test first sets the control counts, aliases and item rows on the
// harness h, because the writer takes its whole input from h.ctx; only then does it call generate,
// which opens the output, runs the writer, checks the file and hands back its lines. from and
// headers cut those lines down to one passage or to the function headers. The fixture is built
// anew for each test, so no form carries over.
struct JetModule : ::testing::Test {
    JetModule() : h(test_support::FreshTestDir("korvale_jet_"), "ORDER") {}

    // The name serves twice, as the data name given to the writer and as the stem of the output
    // file. The check is a non-fatal expectation, so a module that fails it is still returned and
    // the caller's comparisons run and report as well.
    std::vector<std::string> generate(const std::string& name) {
        OutputSink& out = OpenOutput(h.ctx, h.dir / (name + ".des"));
        // The form base stays "ORDER" in each test, so names such as ORDER_TBL_Head and PP_ORDER
        // come from here while AbcRS1 and DB_Abc_Open come from the name.
        GenDbJetMdl(h.ctx, "ORDER", name);
        EXPECT_THAT(h.check({name + ".des"}), IsEmpty());
        return GenHarness::lines_of(out);
    }
    // The lines from the one given up to the next line equal to last.
    static std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first,
                                         const std::string& last) {
        return GenHarness::lines_between(lines, first, last);
    }
    // Keeps the headers in the order written, so a comparison also fixes the order of the
    // routines. The prefix must stand in column one, which leaves out "End Function" and the
    // indented "Exit Function".
    static std::vector<std::string> headers(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("Function ", 0) == 0) out.push_back(l);
        return out;
    }

    GenHarness h;
};

TEST_F(JetModule, RecordGroupsTheRowsByPrefixWithTheBodyKeyCopy) {
    h.a.form.G_HdC = 2;
    h.a.form.G_BdC = 1;
    h.row("HD", "Code");
    // The lower-case prefix still gives the heading 'DB..BD. The rows alternate between the parts
    // on purpose: groups follow the row order and are not merged, so HD, bd, HD gives three
    // headings.
    h.row("bd", "Qty");
    h.row("HD", "Name");
    const std::vector<std::string> lines = generate("Abc");
    // The passage ends at the first empty line, which is why the expected text closes with one.
    // The key copy Abcx stands before the first body item, and the body adds a second recordset,
    // AbcRS2.
    EXPECT_THAT(from(lines, "Attribute VB_Name = \"Abc0200\"", ""), ElementsAreArray(Golden(R"VB(
Attribute VB_Name = "Abc0200"
Option Explicit
'KORVALE 生成モジュール Copyright (C) KORVALE
'Abc ファイルのアクセスルーチン群
'
'レコード定義のモデルコーディング
Type DB_AbcRecord
'●取捨選択が必要です。更に、足りないデータ項目は追加してください。
'DB..HD
    Code As Field
'DB..BD
    Abcx As Field '●特別な生成なので、要チェック。
    Qty As Field
'DB..HD
    Name As Field
End Type
'
Public AbcDB1 As Database
Public AbcRS1 As Recordset
Public AbcRS2 As Recordset
Public DB_Abc As DB_AbcRecord
'
Public DB_Abc_RecordTC As Long 'End Record
Public DB_Abc_UpdateCounter As Long 'Append/Delete/Update Counter
'
Private DB_Abc_FileName As String

)VB")));
    // Head items bind to AbcRS1 and body items to AbcRS2, whatever group they stand in. The key
    // copy is the one member whose name differs from its column: Abcx is bound to "Abc" of the
    // body table.
    EXPECT_THAT(from(lines, "'DB のオープン処理。", "End Function"), ElementsAreArray(Golden(R"VB(
'DB のオープン処理。
Function DB_Abc_Open(ByVal FName$) As Integer 'Generated.
Dim ReturnCode As Integer
    On Error GoTo ErrExit
    Set AbcDB1 = OpenDatabase(name:=FName$)
    Set AbcRS1 = AbcDB1.OpenRecordset(ORDER_TBL_Head, dbOpenTable)
    AbcRS1.LockEdits = ORDER_Lock_Mode
    Set AbcRS2 = AbcDB1.OpenRecordset(ORDER_TBL_Body, dbOpenTable)
    AbcRS2.LockEdits = ORDER_Lock_Mode
'●取捨選択が必要です。更に、足りないデータ項目は追加してください。
'DB..HD
    Set DB_Abc.Code = AbcRS1.Fields("Code")
'DB..BD
    Set DB_Abc.Abcx = AbcRS2.Fields("Abc") '●特別な生成なので、要チェック。
    Set DB_Abc.Qty = AbcRS2.Fields("Qty")
'DB..HD
    Set DB_Abc.Name = AbcRS1.Fields("Name")
'DB..Index
    AbcRS1.Index = ORDER_IDX_Head
    AbcRS2.Index = ORDER_IDX_Body
    DB_Abc_FileName = FName$
    DB_Abc_UpdateCounter = 0
    Exit Function
ErrExit:
    ReturnCode = DB_Err("ＤＢオープン")
    DB_Abc_Open = ReturnCode
End Function)VB")));
    // The order is alphabetical by function name, and ElementsAreArray holds the writer to it. A
    // routine added to the module has to be entered at its place here.
    EXPECT_THAT(headers(lines), ElementsAreArray(std::vector<std::string>{
                                    "Function DB_Abc_BD_Add() As Integer 'Generated.",
                                    "Function DB_Abc_BD_Delete() As Integer 'Generated.",
                                    "Function DB_Abc_BD_Read() As Integer 'Generated.",
                                    "Function DB_Abc_Close() As Integer 'Generated.",
                                    "Function DB_Abc_HD_Add() As Integer 'Generated.",
                                    "Function DB_Abc_HD_Check(ByVal KeyData) As Integer 'Generated.",
                                    "Function DB_Abc_HD_Delete() As Integer 'Generated.",
                                    "Function DB_Abc_HD_Read(ByVal Mode, Optional ByVal KeyData) As Integer 'Generated.",
                                    "Function DB_Abc_HD_Update() As Integer 'Generated.",
                                    "Function DB_Abc_Open(ByVal FName$) As Integer 'Generated.",
                                }));
    // The index goes up before the EOF test, so the last row is counted: three rows of one key
    // call ORDER_fromDBtoBD with 0, 1 and 2, and the function returns 3. The loop stops at the row
    // whose key copy differs from the head's key.
    EXPECT_THAT(from(lines, "'明細データ読込。", ""), ElementsAreArray(Golden(R"VB(
'明細データ読込。
Function DB_Abc_BD_Read() As Integer 'Generated.
Dim ReturnCode As Integer, MeisaiIndex As Integer
    On Error GoTo ErrExit
    MeisaiIndex = 0
    AbcRS2.Seek "=", DB_Abc. Abc
    If AbcRS2.NoMatch Then
        DB_Abc_BD_Read = 1
    Else
        Do
            Call ORDER_fromDBtoBD(MeisaiIndex)
            AbcRS2.MoveNext
            MeisaiIndex = MeisaiIndex + 1
            If AbcRS2.EOF Then Exit Do
        Loop Until DB_Abc. Abc <> DB_Abc. Abcx
        DB_Abc_BD_Read = MeisaiIndex
    End If
    Exit Function
ErrExit:
    ReturnCode = DB_Err("明細データ読込")
    If ReturnCode = 10 Then Resume '排他待ち再試行
    DB_Abc_BD_Read = ReturnCode
End Function

)VB")));
    // The delete loop compares the key copy with FD_ORDER_DataID, not with DB_Abc's own key as the
    // read loop does, so this one line is checked apart.
    EXPECT_THAT(from(lines, "'明細データ削除。", "End Function"),
                ::testing::Contains("        Loop Until FD_ORDER_DataID <> DB_Abc. Abcx"));
}

// Head and tail without body: the head functions carry the transfer calls of
// both parts, the head read puts the record into edit state in update mode,
// and no body table is declared, bound or closed.
TEST_F(JetModule, HeadAndTailWithoutBody) {
    h.a.form.G_HdC = 1;
    h.a.form.G_TlC = 1;
    // The two lists pair up by index: 受注 stands for Code and 画 for ORDER. The expected text shows
    // how far an alias reaches: DB_受注_HD_Read and 画_Edit_Mode take it, while CodeRS1 and PP_ORDER
    // keep the plain names.
    h.a.aliases.G_EquName = {"受注", "画"};
    h.a.aliases.G_EquValue = {"Code", "ORDER"};
    h.row("HD", "Code");
    h.row("BV", "Qty");
    h.row("TL", "Sum");
    const std::vector<std::string> lines = generate("Code");
    // Each move is followed by its own end test: NoMatch after Seek, BOF after MovePrevious, EOF
    // for the others. Edit comes before the transfer calls and sets 画_Edit_Mode, which the update
    // routine reads to learn that the record is already in edit state.
    EXPECT_THAT(from(lines, "'ヘッドデータ読込。", ""), ElementsAreArray(Golden(R"VB(
'ヘッドデータ読込。
Function DB_受注_HD_Read(ByVal Mode, Optional ByVal KeyData) As Integer 'Generated.
'復帰コードの意味： 0:正常、-1:エラー
Dim StatusOfFile As Boolean
Dim ReturnCode As Integer
    On Error GoTo ErrExit
    Select Case Mode
        Case "選"
            CodeRS1.Seek "=", KeyData
            StatusOfFile = CodeRS1.NoMatch
        Case "次"
            CodeRS1.MoveNext
            StatusOfFile = CodeRS1.EOF
        Case "前"
            CodeRS1.MovePrevious
            StatusOfFile = CodeRS1.BOF
        Case "頭"
            CodeRS1.MoveFirst
            StatusOfFile = CodeRS1.EOF
        Case "終"
            CodeRS1.MoveLast
            StatusOfFile = CodeRS1.EOF
        Case Else
            StatusOfFile = True
    End Select
    If StatusOfFile Then
        DB_受注_HD_Read = -1
    Else
        If PP_ORDER.Mode = 4 Then '更新モードのとき
Debug.Print "Edit"
           CodeRS1.Edit 'Edit:排他制御
           画_Edit_Mode = True
        End If
        Call 画_fromDBtoHD
        Call 画_fromDBtoTL
        DB_受注_HD_Read = 0
    End If
    Exit Function
ErrExit:
    ReturnCode = DB_Err("ヘッドデータ読込")
    If ReturnCode = 10 Then Resume '排他待ち再試行
    DB_受注_HD_Read = ReturnCode
End Function

)VB")));
    // Edit is called only if the read has not done so. The transfers must stand between Edit and
    // Update, since DAO takes new field values only while the record is being edited.
    EXPECT_THAT(from(lines, "'ヘッドデータ更新。", "End Function"), ElementsAreArray(Golden(R"VB(
'ヘッドデータ更新。
Function DB_受注_HD_Update() As Integer 'Generated.
Dim ReturnCode As Integer
    On Error GoTo ErrExit
If 画_Edit_Mode = False Then Debug.Print "Edit2"
    If 画_Edit_Mode = False Then CodeRS1.Edit
    画_Edit_Mode = True
    Call 画_toDBfromHD
    Call 画_toDBfromTL
    CodeRS1.Update
    画_Edit_Mode = False
    DB_受注_UpdateCounter = DB_受注_UpdateCounter + 1
    DB_受注_HD_Update = 0
    Exit Function
ErrExit:
    ReturnCode = DB_Err("ヘッドデータ更新")
    If ReturnCode = 10 Then Resume '排他待ち再試行
    DB_受注_HD_Update = ReturnCode
End Function)VB")));
    // The recordset is closed before the database it was opened from.
    EXPECT_THAT(from(lines, "'DB のクローズ処理。", "End Function"), ElementsAreArray(Golden(R"VB(
'DB のクローズ処理。
Function DB_受注_Close() As Integer 'Generated.
    On Error GoTo ErrExit
    CodeRS1.Close
    CodeDB1.Close
    DB_受注_Close = 0
    Exit Function
ErrExit:
    DB_受注_Close = DB_Err("ＤＢクローズ")
End Function)VB")));
    // A virtual body row binds to the head table and adds no key copy.
    EXPECT_THAT(lines, ::testing::Contains("    Set DB_受注.Qty = CodeRS1.Fields(\"Qty\")"));
    // The scan covers the whole module, so a leftover in a routine that is not compared above is
    // found too. Codex is the name a key copy would have here: the data name Code with an x added.
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("RS2"), std::string::npos) << l;
        EXPECT_EQ(l.find("Codex"), std::string::npos) << l;
    }
    // Seven are the open and close functions and the five of the head: add, check, delete, read
    // and update.
    EXPECT_EQ(headers(lines).size(), 7u);
}

// Body rows in two runs: the body table's copy of the key is a field once,
// bound once (a second field of one name would not load).
TEST_F(JetModule, TwoRunsOfBodyRowsCopyTheKeyOnce) {
    h.a.form.G_HdC = 1;
    h.a.form.G_BdC = 2;
    h.a.form.G_EdC = 1;
    h.row("HD", "Code");
    h.row("BD", "Qty");
    h.row("ED", "Memo");
    h.row("BD", "Price");
    const std::vector<std::string> lines = generate("Abc");
    // The second run of body rows gets its heading 'DB..BD again but no second Abcx.
    EXPECT_THAT(from(lines, "Type DB_AbcRecord", "End Type"), ElementsAreArray(Golden(R"VB(
Type DB_AbcRecord
'●取捨選択が必要です。更に、足りないデータ項目は追加してください。
'DB..HD
    Code As Field
'DB..BD
    Abcx As Field '●特別な生成なので、要チェック。
    Qty As Field
'DB..ED
    Memo As Field
'DB..BD
    Price As Field
End Type)VB")));
    // Counting by the prefix up to the equals sign finds a second binding even if it named another
    // table or column.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("    Set DB_Abc.Abcx = ", 0) == 0; }),
              1);
}

// An item named as the body's copy of the key ("Abcx" of the data name
// Abc) is bound to its own column through a member apart, "Abcx_"; the key
// copy keeps its member.  Without body rows there is no copy, and the item
// keeps its name.
TEST_F(JetModule, AnItemNamedAsTheKeyCopyHasAMemberApart) {
    h.a.form.G_HdC = 1;
    h.a.form.G_BdC = 1;
    h.row("HD", "Code");
    h.row("HV", "Abcx");
    h.row("BD", "Qty");
    const std::vector<std::string> lines = generate("Abc");
    EXPECT_THAT(from(lines, "Type DB_AbcRecord", "End Type"), ElementsAreArray(Golden(R"VB(
Type DB_AbcRecord
'●取捨選択が必要です。更に、足りないデータ項目は追加してください。
'DB..HD
    Code As Field
'DB..HV
    Abcx_ As Field
'DB..BD
    Abcx As Field '●特別な生成なので、要チェック。
    Qty As Field
End Type)VB")));
    // Only the member takes the underscore. Abcx_ reads column "Abcx" of the head table, while
    // Abcx reads column "Abc" of the body table, so neither binding hides the other.
    EXPECT_THAT(from(lines, "    Set DB_Abc.Code = AbcRS1.Fields(\"Code\")", "    Set DB_Abc.Qty = AbcRS2.Fields(\"Qty\")"),
                ElementsAreArray(Golden(R"VB(
    Set DB_Abc.Code = AbcRS1.Fields("Code")
'DB..HV
    Set DB_Abc.Abcx_ = AbcRS1.Fields("Abcx")
'DB..BD
    Set DB_Abc.Abcx = AbcRS2.Fields("Abc") '●特別な生成なので、要チェック。
    Set DB_Abc.Qty = AbcRS2.Fields("Qty"))VB")));
}

// Has the same HV row as the test before but leaves G_BdC unset and adds no body row, so nothing
// competes for the name and no underscore may appear.
TEST_F(JetModule, WithoutBodyRowsAnItemNamedAbcxKeepsItsName) {
    h.a.form.G_HdC = 1;
    h.row("HD", "Code");
    h.row("HV", "Abcx");
    const std::vector<std::string> lines = generate("Abc");
    EXPECT_THAT(from(lines, "Type DB_AbcRecord", "End Type"), ElementsAreArray(Golden(R"VB(
Type DB_AbcRecord
'●取捨選択が必要です。更に、足りないデータ項目は追加してください。
'DB..HD
    Code As Field
'DB..HV
    Abcx As Field
End Type)VB")));
    EXPECT_THAT(lines, Contains("    Set DB_Abc.Abcx = AbcRS1.Fields(\"Abcx\")"));
}

// Without head and tail controls only close and open are written.
TEST_F(JetModule, NeitherHeadNorTail) {
    // Here the data name equals the form base, and neither counts nor rows are set.
    EXPECT_THAT(headers(generate("ORDER")),
                ElementsAreArray(std::vector<std::string>{"Function DB_ORDER_Close() As Integer 'Generated.",
                                                          "Function DB_ORDER_Open(ByVal FName$) As Integer 'Generated."}));
}

// Body controls without head or tail: the screen parts check, read, delete
// and update the head record, so its routines are written (the head table
// is opened in any case), without transfers of head or tail items.
TEST_F(JetModule, BodyWithoutHeadOrTail) {
    h.a.form.G_BdC = 1;
    h.row("BD", "Qty");
    const std::vector<std::string> lines = generate("ORDER");
    // These are the same ten functions as for a form with head and body, although G_HdC and G_TlC
    // are left unset.
    EXPECT_THAT(headers(lines),
                ElementsAreArray(std::vector<std::string>{
                    "Function DB_ORDER_BD_Add() As Integer 'Generated.",
                    "Function DB_ORDER_BD_Delete() As Integer 'Generated.",
                    "Function DB_ORDER_BD_Read() As Integer 'Generated.",
                    "Function DB_ORDER_Close() As Integer 'Generated.",
                    "Function DB_ORDER_HD_Add() As Integer 'Generated.",
                    "Function DB_ORDER_HD_Check(ByVal KeyData) As Integer 'Generated.",
                    "Function DB_ORDER_HD_Delete() As Integer 'Generated.",
                    "Function DB_ORDER_HD_Read(ByVal Mode, Optional ByVal KeyData) As Integer 'Generated.",
                    "Function DB_ORDER_HD_Update() As Integer 'Generated.",
                    "Function DB_ORDER_Open(ByVal FName$) As Integer 'Generated.",
                }));
    // One transfer name is taken from the reading side and one from the writing side, and the
    // whole module is searched for both.
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("fromDBtoHD"), std::string::npos) << l;
        EXPECT_EQ(l.find("toDBfromTL"), std::string::npos) << l;
    }
}

}  // namespace
}  // namespace korvale::generate::database
