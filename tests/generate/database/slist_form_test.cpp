// The selection-list form of an item, against texts written from the
// required output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/database/slist/slist_form.h"
#include "generate/gen_harness.h"
#include "generate/library/cursor_fixture.h"

namespace korvale::generate::database {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using generate::testing::Golden;
using test_support::GenHarness;

// Generates the VB form that lists an item's values for selection and compares its text, whole or
// procedure by procedure, with expected lines. The fixture prepares an ORDER screen with one
// summary row, HD_Code, and a random file as the default storage. A test first changes settings,
// aliases or rows through h, since the generator gets them from h.ctx, and then calls generate,
// which writes x.FRS, reads it back and runs the checker over it. The helper from then cuts one
// block out of those lines, so that a test states just the part its settings affect. G_FileSys
// decides how the expected Form_Load reads its records.
struct SlistForm : ::testing::Test {
    SlistForm() : h(test_support::FreshTestDir("korvale_slist_"), "ORDER") {
        // Neither this value nor the size below reaches the form as it stands: the key item test
        // expects ＭＳ ゴシック at 12 from them, while the version 4 test sets 明朝 and 9 and finds both
        // written as given.
        h.a.settings.G_FontName = "(現状のまま)";
        h.a.settings.G_FontSize = "現状";
        // With "0" the expected Form_Load walks the file by record number. Tests that set "1", "2"
        // or "3" instead expect a recordset loop, an SQL query or an empty procedure.
        h.a.settings.G_FileSys = "0";
        // This becomes row 0, the row generate uses when a test names none. Rows added by a test
        // follow it, so the first of them is row 1.
        h.row("HD", "Code", "K");
        // The 6 returns in the expected double-click code as the length in MidWid$((SL_List), X,
        // 6). A test that passes row -1 gets LenWid(SL_List) there instead.
        h.qnvb.CP[7 + 5].CuVal = vb::Variant(std::string("6"));  // BD_Length1 of the row
    }

    // Takes the item with its part prefix, the kind of list, and the index of its summary row,
    // where -1 means none. The kind passed here decides the form, whatever the row was added with:
    // the Flag row is added with "S" and also generated as "K". The lines are returned by value,
    // so a test may call this twice and keep both results. A complaint from the checker is a
    // non-fatal failure, so the comparison of the text still runs and reports too.
    std::vector<std::string> generate(const std::string& control, const std::string& kind, vb::Integer row = 0) {
        // The sink has to be open before the generator runs, because GenSlistForm is handed the
        // context and no file of its own.
        OutputSink& out = OpenOutput(h.ctx, h.dir / "x.FRS");
        GenSlistForm(h.ctx, control, kind, row);
        std::vector<std::string> lines = GenHarness::lines_of(out);
        // The checker reads the code, from the attributes on.
        EXPECT_THAT(h.check({"x.FRS"}), IsEmpty());
        return lines;
    }
    // Both marker lines belong to the result, which is why the expected blocks begin with the Sub
    // line and finish with End Sub. Markers are written with their exact indentation, since that
    // tells an inner End or End If from an outer one.
    static std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first,
                                         const std::string& last) {
        return GenHarness::lines_between(lines, first, last);
    }

    GenHarness h;
};

// Compares the whole form, so a change to any property, procedure or blank line shows up here.
// Kind K remembers the last key in OldKey and adds an entry when the key changes, so keys 10, 10,
// 20 give two entries; equal keys that are not adjacent would each be listed. Form_Activate loads
// the list again when DB_Code_UpdateCounter has moved on since the last load. A double click sets
// DblClickFlag and leaves the hiding to MouseUp, while the select button calls the same handler
// and hides the form itself.
TEST_F(SlistForm, KeyItemOfARandomFile) {
    EXPECT_THAT(generate("HD_Code", "K"), ElementsAreArray(Golden(R"VB(
VERSION 5.00
Begin VB.Form frmCode
   Appearance      =   0  'ﾌﾗｯﾄ
   BorderStyle     =   1  '固定(実線)
   Caption         =   "Codeの一覧"
   ClientHeight    =   3675
   ClientLeft      =   120
   ClientTop       =   120
   ClientWidth     =   2400
   ControlBox      =   0   'False
   BeginProperty Font
      Name            =   "ＭＳ ゴシック"
      Size            =   12
      Charset         =   128
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   3675
   ScaleWidth      =   2400
   Begin VB.ListBox SL_List
      Appearance      =   0  'ﾌﾗｯﾄ
      BeginProperty Font
         Name            =   "ＭＳ ゴシック"
         Size            =   12
         Charset         =   128
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   2190
      Left            =   240
      Sorted          =   -1  'True
      TabIndex        =   0
      Top             =   480
      Width           =   1815
   End
   Begin VB.CommandButton CM_SelectCm
      Appearance      =   0  'ﾌﾗｯﾄ
      Caption         =   "選択"
      Default         =   -1  'True
      BeginProperty Font
         Name            =   "ＭＳ ゴシック"
         Size            =   12
         Charset         =   128
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   375
      Left            =   240
      TabIndex        =   1
      TabStop         =   0   'False
      Top             =   2760
      Width           =   855
   End
   Begin VB.CommandButton CM_NoSelect
      Appearance      =   0  'ﾌﾗｯﾄ
      Cancel          =   -1  'True
      Caption         =   "ｷｬﾝｾﾙ"
      BeginProperty Font
         Name            =   "ＭＳ ゴシック"
         Size            =   12
         Charset         =   128
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   375
      Left            =   1200
      TabIndex        =   2
      TabStop         =   0   'False
      Top             =   2760
      Width           =   855
   End
   Begin VB.Label Label1
      Appearance      =   0  'ﾌﾗｯﾄ
      Caption         =   "ｺｰﾄﾞ"
      BeginProperty Font
         Name            =   "ＭＳ ゴシック"
         Size            =   12
         Charset         =   128
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      TabIndex        =   3
      Top             =   120
      Width           =   495
   End
   Begin VB.Label Label2
      Appearance      =   0  'ﾌﾗｯﾄ
      Caption         =   "名称"
      BeginProperty Font
         Name            =   "ＭＳ ゴシック"
         Size            =   12
         Charset         =   128
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   840
      TabIndex        =   4
      Top             =   120
      Width           =   495
   End
End
Attribute VB_Name = "frmCode"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
'KORVALE 生成モジュール Copyright (C) KORVALE
'
'Slist サンプルフォーム
'
Const FormName = "Code.Frm"
Private QN_Code_UpdateCounter As Long
Private DblClickFlag As Boolean

Private Sub CM_NoSelect_Click() 'Generated.
   PP_ORDER.SlistCom = Null
   Hide
End Sub

Private Sub CM_NoSelect_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.
   On Error Resume Next
   SL_List.SetFocus
End Sub

Private Sub CM_SelectCm_Click() 'Generated.
   Call SL_List_DblClick
   Hide
End Sub

Private Sub CM_SelectCm_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.
   On Error Resume Next
   SL_List.SetFocus
End Sub

Private Sub Form_Activate() 'Generated.
   DblClickFlag = False
   If QN_Code_UpdateCounter <> DB_Code_UpdateCounter Then
      Call Form_Load
   End If
   On Error Resume Next
   SL_List.SetFocus
End Sub

Private Sub Form_Load() 'Generated.
Dim RecordNo As Long
Dim OldKey As String
   OldKey = ""
   RecordNo = 0
   SL_List.Clear
   Do
      Call DB_Code_レコード特殊読込(RecordNo) 'ポインターを変更せずに Read する。
      If RecordNo > 0 Then
         If OldKey <> DB_Code.Code Then '●キーに関して適当な修正が必要です。
            SL_List.AddItem MidWid$(DB_Code.Code, 1, X1) & "  " ' & MidWid$(DB_Code.xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。
            OldKey = DB_Code.Code '●キーに関して適当な修正が必要です。
         End If
      Else
         Exit Do
      End If
   Loop
   If SL_List.ListCount > 0 Then SL_List.ListIndex = 0
   QN_Code_UpdateCounter = DB_Code_UpdateCounter
End Sub

Private Sub SL_List_DblClick() 'Generated.
   PP_ORDER.SlistCom = MidWid$((SL_List), X, 6) '●適当な修正が必要です。X: SL_Slist 上の開始位置。
   DblClickFlag = True
End Sub

Private Sub SL_List_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.
   If DblClickFlag Then Hide
End Sub

)VB")));
}

// An empty table is tested before MoveFirst, which DAO refuses on an empty
// recordset; an alias names the record and counter, the short name the
// recordset.
// Of a random file, the list reads the item named Flag from its own member
// "Flag_" (the record's Flag is the validity flag); for the key kind too.
TEST_F(SlistForm, AnItemNamedFlagOfARandomFileIsReadFromItsMember) {
    // Becomes row 1, behind the fixture's Code, hence the 1 passed to both generate calls below.
    h.row("HD", "Flag", "S");
    const std::vector<std::string> lines = generate("HD_Flag", "S", 1);
    // Kind S has no OldKey, so each record read is listed, repeats included. The underscore
    // belongs to the member alone: the record DB_Flag, its read procedure and the counters keep
    // the plain name.
    EXPECT_THAT(from(lines, "Private Sub Form_Load() 'Generated.", "End Sub"), ElementsAreArray(Golden(R"VB(
Private Sub Form_Load() 'Generated.
Dim RecordNo As Long
   RecordNo = 0
   SL_List.Clear
   Do
      Call DB_Flag_レコード特殊読込(RecordNo) 'ポインターを変更せずに Read する。
      If RecordNo > 0 Then
         SL_List.AddItem MidWid$(DB_Flag.Flag_, 1, X1) & "  " ' & MidWid$(DB_Flag.xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。
      Else
         Exit Do
      End If
   Loop
   If SL_List.ListCount > 0 Then SL_List.ListIndex = 0
   QN_Flag_UpdateCounter = DB_Flag_UpdateCounter
End Sub)VB")));
    // The second run replaces nothing in the test's hands, as the S lines were copied out. With
    // kind K the member is used three times, in the comparison, the list entry and the new OldKey,
    // and all three must say Flag_, or the validity flag would be compared in place of the item.
    const std::vector<std::string> key = generate("HD_Flag", "K", 1);
    // The closing marker has nine spaces, which ends the block at the inner End If of the key
    // comparison, before the Else that leaves the loop.
    EXPECT_THAT(from(key, "      If RecordNo > 0 Then", "         End If"), ElementsAreArray(Golden(R"VB(
      If RecordNo > 0 Then
         If OldKey <> DB_Flag.Flag_ Then '●キーに関して適当な修正が必要です。
            SL_List.AddItem MidWid$(DB_Flag.Flag_, 1, X1) & "  " ' & MidWid$(DB_Flag.xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。
            OldKey = DB_Flag.Flag_ '●キーに関して適当な修正が必要です。
         End If)VB")));
}

TEST_F(SlistForm, JetListOfABodyItem) {
    h.a.settings.G_FileSys = "1";
    // Names and values are paired by position: the value Item in slot 0 gets the alias 品 from slot
    // 0. Both lists need the same number of entries.
    h.a.aliases.G_EquName = {"品"};
    h.a.aliases.G_EquValue = {"Item"};
    // Three controls make up one body line. With the start 2 and the end 11 set below, the body
    // covers tab indexes 2 to 10, that is three lines of three.
    h.a.form.G_BdC = 3;
    h.a.counts.G_BdTxStr = "2";
    h.a.counts.G_EdTxStr = "11";
    const std::vector<std::string> lines = generate("BD_Item", "S", -1);  // no summary row: no display length
    // The alias shows in DB_品 and the two counters, while the recordset ItemRS1 and the member
    // .Item stay with the short name. Kind S lists each record here as well, without a key
    // comparison.
    EXPECT_THAT(from(lines, "Private Sub Form_Load() 'Generated.", "End Sub"), ElementsAreArray(Golden(R"VB(
Private Sub Form_Load() 'Generated.
   If ItemRS1.BOF And ItemRS1.EOF Then
      '●エラー処理。
   Else
      ItemRS1.MoveFirst
      SL_List.Clear
      Do
         SL_List.AddItem MidWid$(DB_品.Item, 1, X1) & "  " ' & MidWid$(DB_品.xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。
         ItemRS1.MoveNext
      Loop Until ItemRS1.EOF
   End If
   If SL_List.ListCount > 0 Then SL_List.ListIndex = 0
   QN_品_UpdateCounter = DB_品_UpdateCounter
End Sub)VB")));
    // The condition folds the current tab index back onto the first body line, so one test serves
    // each line. For Tx = 9, (9 - 2) Mod 3 + 2 gives 3, the same as for Tx = 3 and Tx = 6, and it
    // holds when BD_Item(0) has tab index 3. The end is exclusive: 10 is still in the body and 11
    // is not. Outside the item's column the form beeps and hands nothing over.
    EXPECT_THAT(from(lines, "Private Sub SL_List_DblClick() 'Generated.", "End Sub"), ElementsAreArray(Golden(R"VB(
Private Sub SL_List_DblClick() 'Generated.
Dim Tx As Integer
   Tx = PP_ORDER.Tx
   If ((Tx - 2) Mod 3 + 2 = FR_ORDER!BD_Item(0).TabIndex) And Tx >= 2 And Tx < 11 Then
      PP_ORDER.SlistCom = MidWid$((SL_List), X, LenWid(SL_List)) '●適当な修正が必要です。X: SL_Slist 上の開始位置。
      DblClickFlag = True
   Else
      Beep
   End If
End Sub)VB")));
    // The caption shows the alias to the user, whereas the file name checked next keeps the short
    // name.
    EXPECT_THAT(lines, Contains("   Caption         =   \"品の一覧\""));
    EXPECT_THAT(lines, Contains("Const FormName = \"Item.Frm\""));
}

TEST_F(SlistForm, OdbcQueryOfTheHeadColumns) {
    h.a.settings.G_FileSys = "2";
    // A body row between the two head rows shows that the query passes over it. Name is the third
    // row but the second selected column, so it is read with DB_SQLGetData(2); the numbers must
    // follow the select list and not the rows.
    h.row("BD", "Qty");
    // The lower-case virtual prefix still counts as part of the head, so Name joins the query.
    h.row("hv", "Name");
    const std::vector<std::string> lines = generate("HD_Code", "f");
    EXPECT_THAT(from(lines, "Private Sub Form_Load() 'Generated.", "End Sub"), ElementsAreArray(Golden(R"VB(
Private Sub Form_Load() 'Generated.
    Dim Wrc                 'API関数の戻り値を格納
    Dim WSQLIn As String    'SQL文字列を格納
    Dim Data As String * 20
    Dim WLenRead As Long
    SL_List.Clear
    WSQLIn = "select Code,Name from TBL_Code order by to_number(KCode) ASC"
    Wrc = SQLExecDirect(hstmt, WSQLIn, LenB(StrConv(WSQLIn, vbFromUnicode)))
    If Wrc = SQL_SUCCESS Then
        Wrc = SQLFetch(hstmt)
        Do
            DB_Code.Code = DB_SQLGetData(1)
            DB_Code.Name = DB_SQLGetData(2)
            SL_List.AddItem LeftWid$(DB_Code.Code + Space$(4), 4) & "  " ' & MidWid$(DB_Code.xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。
            Wrc = SQLFetch(hstmt)
        Loop While Wrc = SQL_SUCCESS
    Else
        rc = DB_Err("一覧表示")
    End If
    Wrc = SQLFreeStmt(hstmt, SQL_CLOSE)
    If SL_List.ListCount > 0 Then SL_List.ListIndex = 0
    QN_Code_UpdateCounter = DB_Code_UpdateCounter
End Sub)VB")));
    // Kind F leaves the list open and gives the focus back to the screen.
    EXPECT_THAT(from(lines, "Private Sub SL_List_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.",
                     "End Sub"),
                ElementsAreArray(Golden(R"VB(
Private Sub SL_List_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.
   If DblClickFlag Then
      On Error Resume Next
      FR_ORDER.SetFocus
      DblClickFlag = False
   End If
End Sub)VB")));
    // A head item occurs once on the screen, so plain equality with its tab index is enough and
    // the Mod of the body item is not needed.
    EXPECT_THAT(lines, Contains("   If Tx = FR_ORDER!HD_Code.TabIndex Then"));
}

// A query of many long head columns stays within VB's 1023 bytes a line: it
// goes on in statements that each add a piece to WSQLIn, cut after a comma
// (a double-byte name counts two bytes).
struct LongQuery {
    // Printed by PrintTo to identify the case when a test fails.
    const char* what;
    std::string stem;  // the column names: the stem and a two-digit number
    // Counts the generated names alone; the fixture's Code comes on top and is always the first
    // column selected.
    int columns;
    // Numbers start at 1 and both ends are included. The ranges must follow one another without
    // gaps up to columns, and there must be at least two, because the expected text puts the from
    // clause on a later statement and never on the first.
    std::vector<std::pair<int, int>> lines;  // the columns each statement adds (from, to)
};
// GoogleTest finds this through the parameter's namespace, so it has to stay beside LongQuery;
// without it a failure would show the struct as raw bytes.
void PrintTo(const LongQuery& q, std::ostream* os) { *os << q.what; }

// SlistForm already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
struct OdbcLongQuery : SlistForm, ::testing::WithParamInterface<LongQuery> {};

TEST_P(OdbcLongQuery, GoesOnInStatementsOfItsOwn) {
    const LongQuery& c = GetParam();
    h.a.settings.G_FileSys = "2";
    // Padding to two digits keeps the names of a case equally long up to 99 columns, and the byte
    // counts given with the cases rely on that.
    auto name = [&](int i) { return c.stem + (i < 10 ? "0" : "") + std::to_string(i); };
    for (int i = 1; i <= c.columns; ++i) h.row("HD", name(i));
    // Joins a range with commas between the names and none at the end, because what follows
    // differs: a comma when another statement comes, the from clause after the last name.
    auto names = [&](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) text += name(i) + (i < to ? "," : "");
        return text;
    };
    // The first statement assigns WSQLIn and starts with the fixture's Code column; later ones
    // append to it. For the case of 32 names it holds columns 1 to 30 and ends in a comma.
    std::vector<std::string> expected = {"    SL_List.Clear", "    WSQLIn = \"select Code," +
                                                                   names(c.lines[0].first, c.lines[0].second) + ",\""};
    // Starts at the second statement. In the case of 32 names this is also the last one, so
    // columns 31 and 32 are followed directly by the from clause.
    for (std::size_t l = 1; l < c.lines.size(); ++l) {
        const bool last = l + 1 == c.lines.size();
        expected.push_back("    WSQLIn = WSQLIn & \"" + names(c.lines[l].first, c.lines[l].second) +
                           (last ? " from TBL_Code order by to_number(KCode) ASC\"" : ",\""));
    }
    const std::string execute = "    Wrc = SQLExecDirect(hstmt, WSQLIn, LenB(StrConv(WSQLIn, vbFromUnicode)))";
    // The block cut out below includes its closing marker, so the execute line is expected too.
    // That also proves that no further statement stands between the last piece and the call.
    expected.push_back(execute);
    const std::vector<std::string> lines = generate("HD_Code", "K");
    EXPECT_THAT(from(lines, "    SL_List.Clear", execute), ElementsAreArray(expected));
    // Every column is still read, in order.
    EXPECT_THAT(lines, Contains("            DB_Code." + name(c.columns) + " = DB_SQLGetData(" +
                                std::to_string(c.columns + 1) + ")"));
}

// The room for text is 1023 bytes less the fixed part of the statement. The assignment with its
// indent and two quotes takes 15 and leaves 1008; the appending form takes 24 and leaves 999. In
// the first case a 31st name with its comma would need 33 more bytes and reach 1035. In the
// second, counting a double-byte character as one byte would let 58 names onto the first line
// instead of 32, so that case fails if the width is miscounted.
INSTANTIATE_TEST_SUITE_P(
    SlistForm, OdbcLongQuery,
    ::testing::Values(
        // 32-byte names: "select Code," and 30 names with their commas make
        // 1002 of the 1008 bytes the first line has for its text.
        LongQuery{"32 long names", "KokyakuMeishoNoNagaiKoumokuMei", 32, {{1, 30}, {31, 32}}},
        // 30-byte names: 32 of them on the first line (1004 bytes of 1008),
        // 32 on the second (992 of 999), the rest and the table on the third.
        LongQuery{"80 Japanese names", "得意先の正式な名称を表す項目", 80, {{1, 32}, {33, 64}, {65, 80}}}));

TEST_F(SlistForm, Version4LayoutGivenFontAndAVirtualItem) {
    // Version 4 changes the layout as well as the header: font properties are in lower case and
    // another order, Height, Left, Top and Width replace the Client and Scale entries, and two of
    // the five attributes are left out.
    h.shell.G_VbVer = "4";
    h.a.settings.G_FontName = "明朝";
    h.a.settings.G_FontSize = "9";
    h.a.settings.G_FileSys = "3";
    const std::vector<std::string> lines = generate("HV_Code", "S");
    // The first 22 lines are the form's own properties, and the 23rd opens the list box, which
    // shows that nothing else comes between them.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 23), ElementsAreArray(Golden(R"VB(
VERSION 4.00
Begin VB.Form frmCode
   Appearance      =   0  'ﾌﾗｯﾄ
   BorderStyle     =   1  '固定(実線)
   Caption         =   "Codeの一覧"
   ControlBox      =   0   'False
   BeginProperty Font
      name            =   "明朝"
      charset         =   128
      weight          =   400
      size            =   9
      underline       =   0   'False
      italic          =   0   'False
      strikethrough   =   0   'False
   EndProperty
   Height          =   3675
   Left            =   120
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   Top             =   120
   Width           =   2400
   Begin VB.ListBox SL_List)VB")));
    // In this layout a label's font block has neither underline nor strikethrough, though the
    // form's own block above has both.
    EXPECT_THAT(from(lines, "   Begin VB.Label Label2", "   End"), ElementsAreArray(Golden(R"VB(
   Begin VB.Label Label2
      Appearance      =   0  'ﾌﾗｯﾄ
      Caption         =   "名称"
      BeginProperty Font
         name            =   "明朝"
         charset         =   128
         weight          =   400
         size            =   9
         italic          =   0   'False
      EndProperty
      Height          =   255
      Left            =   840
      TabIndex        =   4
      Top             =   120
      Width           =   495
   End)VB")));
    // The unindented End closes the form itself, so this block covers just the attributes up to
    // the start of the code.
    EXPECT_THAT(from(lines, "End", "Option Explicit"),
                ElementsAreArray(Golden(R"VB(
End
Attribute VB_Name = "frmCode"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit)VB")));
    // With file system "3" the procedure is still written, but its two lines stand next to each
    // other with no loading code between them.
    EXPECT_THAT(from(lines, "Private Sub Form_Load() 'Generated.", "End Sub"),
                ElementsAreArray(std::vector<std::string>{"Private Sub Form_Load() 'Generated.", "End Sub"}));
    // No condition for a virtual item: the comment, and a block that still
    // balances.
    EXPECT_THAT(from(lines, "Private Sub SL_List_DblClick() 'Generated.", "End Sub"), ElementsAreArray(Golden(R"VB(
Private Sub SL_List_DblClick() 'Generated.
Dim Tx As Integer
   Tx = PP_ORDER.Tx
   'HV_Code に対して If 文を生成できません。(システムエラー)
   If False Then
      PP_ORDER.SlistCom = MidWid$((SL_List), X, 6) '●適当な修正が必要です。X: SL_Slist 上の開始位置。
      DblClickFlag = True
   Else
      Beep
   End If
End Sub)VB")));
}

}  // namespace
}  // namespace korvale::generate::database
