// The screen-parts module of a random-access data file, against texts written
// from the required output: the one-record variant of a form without body
// controls, the detail-row variant, and the edition, version and user
// document differences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/database/screenparts/random_screen_parts.h"
#include "generate/gen_harness.h"
#include "generate/library/cursor_fixture.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using generate::testing::Golden;
using test_support::GenHarness;

// Fixture whose tests describe a form through items, form settings and edition, call generate, and
// compare either the whole module or single routines cut out of it. Settings have to be made
// before generate, since the returned lines are a copy that later changes do not affect.
struct RandomScreenParts : ::testing::Test {
    RandomScreenParts() : h(test_support::FreshTestDir("korvale_rsp_"), "ORDER") {
        // The mode functions switch these three buttons on and off, so the form needs them for the
        // Enabled lines to appear. They are entered as UpdateC, DeleteCm, AppendC but come out as
        // AppendC, DeleteCm, UpdateC: the order of the output does not follow this list.
        for (const char* b : {"CM_UpdateC", "CM_DeleteCm", "CM_AppendC"}) {
            analysis::CtrlRec c;
            c.ObjName = b;
            c.ObjClass = "COMMANDBUTTON";
            h.a.controls.G_Obj.push_back(c);
        }
    }

    // Opens the output first, since the generator finds it through the context, and then writes
    // the module for the given key. The key names the record variable (DB_Code), the data file
    // (Code.Fil) and the selection form (frmCode). The output name is fixed, so a second call in
    // one test writes to the same path again.
    std::vector<std::string> generate(const std::string& key = "Code") {
        OutputSink& out = OpenOutput(h.ctx, h.dir / "FR_ORDER.Dxx");
        GenScreenPartsRandom(h.ctx, "ORDER", key);
        EXPECT_THAT(h.check({"FR_ORDER.Dxx"}), IsEmpty());
        return GenHarness::lines_of(out);
    }
    // The lines of the routine whose header is given, from its header to its
    // closing line.
    static std::vector<std::string> routine(const std::vector<std::string>& lines, const std::string& header) {
        // The header must match a whole line, including the trailing 'Generated. remark.
        auto from = std::find(lines.begin(), lines.end(), header);
        // An unknown header gives an empty list, which then fails against the expected text
        // instead of reading past the end.
        if (from == lines.end()) return {};
        // Looks for "End " at the very start of a line. That finds End Sub and End Function, but
        // not an indented "End If" or the indented End statement of the closing function, so the
        // routine is not cut short.
        auto to = std::find_if(from, lines.end(), [](const std::string& l) { return l.rfind("End ", 0) == 0; });
        // The closing line belongs to the result, hence the + 1. If none is found, the rest of the
        // module is returned and no iterator moves beyond the end.
        return {from, to == lines.end() ? to : to + 1};
    }

    GenHarness h;
};

// The variant in which one screen shows one record. Four items give three transfer lines in each
// direction: HV_Name is written with the prefix HD, so together with HD_Name it would make the
// same call twice, and the pair gets a single line.
TEST_F(RandomScreenParts, OneRecordPerScreen) {
    h.item(0, "HD_Code");
    h.item(1, "HV_Name");
    h.item(1, "HD_Name");
    h.item(0, "TL_Sum");
    // The whole module is compared here, so this text is the reference for everything the other
    // tests only sample. The row argument is still declared but is passed as 0 and not used in the
    // transfer lines. The reading functions return the number of rows filled, which can only be 0
    // or 1. Update, delete and append return a code for the next mode, or 0 on failure.
    EXPECT_THAT(generate(), ElementsAreArray(Golden(R"VB(
Attribute VB_Name = "ORDER0100"
Option Explicit
'ORDER 画面部品
'
Public 画_ORDER_データ識別子 '画面データ識別子
'
Public 画_ORDER_データ総数 As Long '画面データ総数
Public 画_ORDER_データ番号 As Long '画面データ番号

'入力バッファから画面にデータを転送する (fromDB)。
Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call DD_ORDER_HD_Code(DB_Code.Code)
    Call DD_ORDER_HD_Name(DB_Code.Name)
    Call DD_ORDER_TL_Sum(DB_Code.Sum)
End Sub

'画面から出力バッファにデータを転送する (toDB)。
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call SD_ORDER_HD_Code(DB_Code.Code)
    Call SD_ORDER_HD_Name(DB_Code.Name)
    Call SD_ORDER_TL_Sum(DB_Code.Sum)
End Sub

'エラーメッセージをここで一括して表示 (エラー表示) する (ErrorMsg)。
Function ORDER_エラー表示(ByVal Cd_Error) 'Generated.
Dim メッセージ As String
    Select Case Cd_Error
        Case 1
            メッセージ = "エラーメッセージのサンプル。"
        Case Else
            メッセージ = "システムエラー。登録されていないメッセージ " & CStr(Cd_Error)
    End Select
    Beep
    Call QN_StatusOut(PP_ORDER, メッセージ, Cn_ClErrorStatus)
    ORDER_エラー表示 = True
End Function

'トランザクションファイルなどをオープン (開設) する (Open)。
Function ORDER_開設() 'Generated.
Dim 復帰コード As Integer
'●必要に応じてファイル名を変更してください。
    Call DB_Code_オープン(復帰コード, QN_AppPath$ & "Code.Fil")
    If 復帰コード <> 0 Then
        '●エラー処理。
    End If
    ORDER_開設 = True
End Function

'処理対象のデータの中から、現画面に関するレコードを (再度) 読み込む (Current)。
Function ORDER_現画面() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_現レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        ORDER_現画面 = 0
    Else
        Call ORDER_fromDB(0)
        ORDER_現画面 = 1
    End If
End Function

'更新モードへの移行の際のチェックを行う (UpdateC)。
Function ORDER_更新モード() 'Generated.
    If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_DeleteCm.Enabled = True
    FR_ORDER!CM_UpdateC.Enabled = False
    ORDER_更新モード = True
End Function

'トランザクションファイルなどに対して、現画面に関するレコードの更新処理を行う (Update)。
Function ORDER_更新処理() 'Generated.
Dim 復帰コード As Integer
    Call ORDER_toDB(0)
    Call DB_Code_レコード更新(復帰コード)
    If 復帰コード = 0 Then
        Call QN_StatusOut(PP_ORDER, "伝票を更新しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
        ORDER_更新処理 = 4 '4: 更新モードにせよという指定。
    Else
        ORDER_更新処理 = 0
    End If
End Function

'処理対象のデータの中から、最終画面に関するレコードを読み込む (Last)。
Function ORDER_最終画面() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_尾レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        ORDER_最終画面 = 0
    Else
        Call ORDER_fromDB(0)
        画_ORDER_データ番号 = 画_ORDER_データ総数
        ORDER_最終画面 = 1
    End If
End Function

'トランザクションファイルなどに対して、現画面に関するレコードの削除処理を行う (Delete)。
Function ORDER_削除処理() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_レコード削除(復帰コード)
    If 復帰コード = 0 Then
        Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
        画_ORDER_データ識別子 = DB_Code.Code
        画_ORDER_データ総数 = 画_ORDER_データ総数 - 1
        画_ORDER_データ番号 = 画_ORDER_データ番号 - 1
        ORDER_削除処理 = 4 '4: 更新モードにせよという指定。
    Else
        画_ORDER_データ識別子 = Null
        ORDER_削除処理 = 0 '0: 削除できなかったという指定。
    End If
End Function

'処理対象のデータの中から、現画面の次の画面 (次画面) に関するレコードを読み込む (Next)。
Function ORDER_次画面() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_次レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        ORDER_次画面 = 0
    Else
        Call ORDER_fromDB(0)
        画_ORDER_データ番号 = 画_ORDER_データ番号 + 1
        ORDER_次画面 = 1
    End If
End Function

'プログラムの実行開始時の処理 (実行開始処理) を行う (BeginPrg)。
Function ORDER_実行開始処理() 'Generated.
    If App.PrevInstance Then End
    FR_ORDER.Top = (Screen.Height - FR_ORDER.Height) \ 2
    FR_ORDER.Left = (Screen.Width - FR_ORDER.Width) \ 2
    ORDER_実行開始処理 = True
End Function

'処理対象のデータの中から、先頭画面に関するレコードを読み込む (First)。
Function ORDER_先頭画面() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_頭レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        ORDER_先頭画面 = 0
    Else
        Call ORDER_fromDB(0)
        画_ORDER_データ番号 = 1
        ORDER_先頭画面 = 1
    End If
End Function

'処理対象のデータを選択するために選択モードに移行する (Select)。
Function ORDER_選択モード() 'Generated.
Dim 復帰コード As Integer, 選択値
    frmCode.Show VbModal
    選択値 = PP_ORDER.SlistCom
    PP_ORDER.SlistCom = Null
    If IsNull(選択値) Then
        画_ORDER_データ識別子 = Null
        ORDER_選択モード = 0 '0: モード変更不可の指定。
    Else
        画_ORDER_データ識別子 = 選択値
        Call DB_Code_レコード選択(復帰コード, 画_ORDER_データ識別子)
        If 復帰コード <> 0 Then
            '●エラー処理。
        End If
        画_ORDER_データ番号 = DB_Code_RecordNo
        ORDER_選択モード = 4 '4: 更新モードにせよという指定。
    End If
End Function

'処理対象のデータの中から、現画面の一つ前の画面 (前画面) に関するレコードを読み込む (Prev)。
Function ORDER_前画面() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_前レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        ORDER_前画面 = 0
    Else
        Call ORDER_fromDB(0)
        画_ORDER_データ番号 = 画_ORDER_データ番号 - 1
        ORDER_前画面 = 1
    End If
End Function

'追加モードへの移行の際のチェックを行う (AppendC)。
Function ORDER_追加モード() 'Generated.
    If FR_ORDER.BackColor <> &HC0C0C0 Then FR_ORDER.BackColor = &HC0C0C0
    FR_ORDER!CM_AppendC.Enabled = False
    FR_ORDER!CM_DeleteCm.Enabled = False
    FR_ORDER!CM_UpdateC.Enabled = False
    ORDER_追加モード = True
End Function

'トランザクションファイルなどに対して、現画面に関するレコードの追加処理を行う (Append)。
Function ORDER_追加処理() 'Generated.
Dim 復帰コード As Integer
    Call ORDER_toDB(0)
    Call DB_Code_レコード追加(復帰コード)
    If 復帰コード = 0 Then
        Call QN_StatusOut(PP_ORDER, "伝票を発行しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
        画_ORDER_データ総数 = 画_ORDER_データ総数 + 1
        画_ORDER_データ番号 = 画_ORDER_データ番号 + 1
        ORDER_追加処理 = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。
    Else
        ORDER_追加処理 = 0
    End If
End Function

'表示モードへの移行の際のチェックを行う (Indicate)。
Function ORDER_表示モード() 'Generated.
    If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_DeleteCm.Enabled = False
    FR_ORDER!CM_UpdateC.Enabled = True
    ORDER_表示モード = True
End Function

'トランザクションファイルなどをクローズ (閉鎖) する (Close)。
Function ORDER_閉鎖() 'Generated.
    Call DB_Code_クローズ
    ORDER_閉鎖 = True
    End '複数のﾌｫｰﾑ系ﾓｼﾞｭｰﾙからなるプロジェクトでは、End すると不都合な場合があります。
End Function

)VB")));
}

// Fixture for the detail-row variant, where one screen shows a run: consecutive records with the
// same key value. The base constructor has already entered the buttons when this one runs, so the
// module can be generated here and each test only picks routines from it.
struct RandomScreenPartsRows : RandomScreenParts {
    RandomScreenPartsRows() {
        // This setting brings the functions that loop over rows. OneRecordPerScreen leaves it as
        // the harness has it and gets the functions without loops.
        h.a.form.G_BdC = 2;
        // One item of each kind that matters to the transfer: head and total items belong to the
        // whole screen, while BD, BV and EV items repeat per row. BV and EV also show the change
        // of prefix to BD and ED.
        h.item(0, "HD_Code");
        h.item(0, "BD_Qty");
        h.item(1, "BV_Price");
        h.item(0, "EV_Memo");
        h.item(0, "TL_Sum");
        // Has to come last, as the generator reads the items and the form settings at the time of
        // the call.
        lines = generate();
    }
    // The finished module; the tests only read it.
    std::vector<std::string> lines;
};

// Head and total values are passed without a row, so they are written again with the same value
// for each record of a run. Body items get 明細インデックス, counted from 0 by the loops that call these
// two routines.
TEST_F(RandomScreenPartsRows, TransferLinesTakeTheRowForBodyItems) {
    EXPECT_THAT(routine(lines, "Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call DD_ORDER_HD_Code(DB_Code.Code)
    Call DD_ORDER_BD_Qty(明細インデックス, DB_Code.Qty)
    Call DD_ORDER_BD_Price(明細インデックス, DB_Code.Price)
    Call DD_ORDER_ED_Memo(明細インデックス, DB_Code.Memo)
    Call DD_ORDER_TL_Sum(DB_Code.Sum)
End Sub)VB")));
    // The opposite direction uses the same items in the same order and differs only in the SD
    // prefix. As the record is the same variable both times, a missing line here would leave the
    // value of the record read before in the buffer.
    EXPECT_THAT(routine(lines, "Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call SD_ORDER_HD_Code(DB_Code.Code)
    Call SD_ORDER_BD_Qty(明細インデックス, DB_Code.Qty)
    Call SD_ORDER_BD_Price(明細インデックス, DB_Code.Price)
    Call SD_ORDER_ED_Memo(明細インデックス, DB_Code.Memo)
    Call SD_ORDER_TL_Sum(DB_Code.Sum)
End Sub)VB")));
}

// A body item that is no standard control (pre-check "X") has no accessor in
// the library: its transfer stands as a comment for the developer.
TEST_F(RandomScreenParts, AnItemOfNoStandardControlIsLeftToTheDeveloper) {
    // The items stand for the form's controls and produce the transfer lines, and the summary rows
    // carry the pre-check. Both lists need the same two names for the mark to reach its item.
    h.a.form.G_BdC = 2;
    h.item(0, "BD_Qty");
    h.item(0, "BD_List");
    h.row("BD", "Qty");
    h.row("BD", "List");
    // Cell 7 + 15 * 1 + 11 = 33 is column 11 of the second row, which is List. The row index
    // counts from 0, so swapping the two row calls above would put the mark on Qty.
    h.qnvb.CP[static_cast<std::size_t>(7 + 15 * 1 + 11)].CuVal = vb::Variant("X");  // its pre-check
    const std::vector<std::string> lines = generate();
    // The leading apostrophe turns the call into a VB comment, so the module does not refer to a
    // routine that the library lacks. The item and the record field remain readable in it as a
    // starting point, and Qty beside it is transferred as usual.
    EXPECT_THAT(routine(lines, "Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call SD_ORDER_BD_Qty(明細インデックス, DB_Code.Qty)
    'Call SD_ORDER_BD_List(明細インデックス, DB_Code.List) '●標準のコントロールではないので、転送の処理を書いてください。
End Sub)VB")));
}

TEST_F(RandomScreenPartsRows, CurrentFirstNextAndLastLoadTheRun) {
    // Finds the first record of the run by its key and loads records until the key changes or
    // reading fails. For a run of 3 the index ends at 3, which is also the returned number of
    // rows. The loop can only notice the end by reading one record too far, so afterwards the file
    // stands on the next run's first record; the other functions build on that.
    EXPECT_THAT(routine(lines, "Function ORDER_現画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_現画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    If IsNull(画_ORDER_データ識別子) Then
        ORDER_現画面 = 0
    Else
        Call DB_Code_レコード選択(復帰コード, 画_ORDER_データ識別子)
        If 復帰コード <> 0 Then
            '●エラー処理。
        End If
        明細インデックス = 0
        Do
            Call ORDER_fromDB(明細インデックス)
            Call DB_Code_次レコード読込(復帰コード)
            明細インデックス = 明細インデックス + 1
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
        ORDER_現画面 = 明細インデックス
    End If
End Function)VB")));
    // Differs from 現画面 in where the key comes from: it is taken from the first valid record and
    // not looked up. The assignment has to stand before the loop, whose end condition compares
    // against it. An empty file gives Null and 0 rows.
    EXPECT_THAT(routine(lines, "Function ORDER_先頭画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_先頭画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    Call DB_Code_頭レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        画_ORDER_データ識別子 = Null
        ORDER_先頭画面 = 0
    Else
        画_ORDER_データ識別子 = DB_Code.Code
        明細インデックス = 0
        Do
            Call ORDER_fromDB(明細インデックス)
            Call DB_Code_次レコード読込(復帰コード)
            明細インデックス = 明細インデックス + 1
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
        画_ORDER_データ番号 = 1
        ORDER_先頭画面 = 明細インデックス
    End If
End Function)VB")));
    // The preceding load already stopped on the first record of the next run. One step back and
    // one forward read that record into the buffer again, so its key can be taken even if the
    // buffer was changed meanwhile. With a run in records 1 to 3 the position is 4, goes to 3 and
    // returns to 4.
    EXPECT_THAT(routine(lines, "Function ORDER_次画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_次画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    Call DB_Code_前レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        '●エラー処理。
    End If
    Call DB_Code_次レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        画_ORDER_データ識別子 = Null
        ORDER_次画面 = 0
    Else
        画_ORDER_データ識別子 = DB_Code.Code
        明細インデックス = 0
        Do
            Call ORDER_fromDB(明細インデックス)
            Call DB_Code_次レコード読込(復帰コード)
            明細インデックス = 明細インデックス + 1
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
        画_ORDER_データ番号 = 画_ORDER_データ番号 + 1
        ORDER_次画面 = 明細インデックス
    End If
End Function)VB")));
    // The last record is the end of its run, so its beginning has to be found first. With the keys
    // A A B B B it starts at 5, walks back to 2 where the key is A, steps forward to 3 and loads
    // three rows. The backward loop also stops when the run reaches the front of the file, and the
    // step forward then leads to the first record.
    EXPECT_THAT(routine(lines, "Function ORDER_最終画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_最終画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    Call DB_Code_尾レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        画_ORDER_データ識別子 = Null
        ORDER_最終画面 = 0
    Else
        画_ORDER_データ識別子 = DB_Code.Code
        Do
            Call DB_Code_前レコード読込(復帰コード)
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
        Call DB_Code_次レコード読込(復帰コード)
        If 復帰コード <> 0 Then
            '●エラー処理。
        End If
        明細インデックス = 0
        Do
            Call ORDER_fromDB(明細インデックス)
            Call DB_Code_次レコード読込(復帰コード)
            明細インデックス = 明細インデックス + 1
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
        画_ORDER_データ番号 = 画_ORDER_データ総数
        ORDER_最終画面 = 明細インデックス
    End If
End Function)VB")));
}

TEST_F(RandomScreenPartsRows, PreviousWalksBackOverTwoRuns) {
    // The file stands behind the run on screen, so two runs have to be crossed. With the keys A A
    // B B C and B on screen the position is 5: back to 4 gives B, back through 3 to 2 gives A,
    // back past 1 fails, one step forward returns to 1, and records 1 and 2 are loaded. With a
    // Null identifier no run is on screen, so one step back replaces the first walk. If no earlier
    // run exists, it returns 0 and sets the identifier to Null.
    EXPECT_THAT(routine(lines, "Function ORDER_前画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_前画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    If Not IsNull(画_ORDER_データ識別子) Then
        Call DB_Code_前レコード読込(復帰コード)
        If 復帰コード <> 0 Then
            画_ORDER_データ識別子 = Null: ORDER_前画面 = 0: Exit Function
        End If
        画_ORDER_データ識別子 = DB_Code.Code
        Do
            Call DB_Code_前レコード読込(復帰コード)
        Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
    Else
        Call DB_Code_前レコード読込(復帰コード)
    End If
    If 復帰コード <> 0 Then
        画_ORDER_データ識別子 = Null: ORDER_前画面 = 0: Exit Function
    End If
    画_ORDER_データ識別子 = DB_Code.Code
    Do
        Call DB_Code_前レコード読込(復帰コード)
    Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
    Call DB_Code_次レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        '●エラー処理。
    End If
    明細インデックス = 0
    Do
        Call ORDER_fromDB(明細インデックス)
        Call DB_Code_次レコード読込(復帰コード)
        明細インデックス = 明細インデックス + 1
    Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
    画_ORDER_データ番号 = 画_ORDER_データ番号 - 1
    ORDER_前画面 = 明細インデックス
End Function)VB")));
}

// Rows beyond the stored run cannot be added by an update in this file
// system: the update warns and does not report itself done.
TEST_F(RandomScreenPartsRows, UpdateRewritesTheRunAndFailsOnRowsBeyondIt) {
    // Walks the stored run and compares its index with PP_ORDER.LastDe. With 3 stored records and
    // 2 rows on screen, two are rewritten, the third is deleted, and the index ends at 3, so the
    // update counts as done. With 2 stored and 3 on screen the index ends at 2, which is below 3:
    // the warning appears and 0 is returned, after the two existing records were rewritten.
    EXPECT_THAT(routine(lines, "Function ORDER_更新処理() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_更新処理() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    Call DB_Code_レコード選択(復帰コード, 画_ORDER_データ識別子)
    If 復帰コード <> 0 Then
        '●エラー処理。
    End If
    明細インデックス = 0
    Do
        If 明細インデックス < PP_ORDER.LastDe Then
            Call ORDER_toDB(明細インデックス)
            Call DB_Code_レコード更新(復帰コード)
            If 復帰コード <> 0 Then
                '●エラー処理。
            End If
        Else
            Call DB_Code_レコード削除(復帰コード)
            If 復帰コード <> 0 Then
                '●エラー処理。
            End If
        End If
        Call DB_Code_次レコード読込(復帰コード)
        明細インデックス = 明細インデックス + 1
    Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
    If 明細インデックス < PP_ORDER.LastDe Then
        QN_MsgBox "このファイルシステムでは、更新の中でレコードの追加ができません。", vbExclamation, QN_Title$
        ORDER_更新処理 = 0
    Else
        Call QN_StatusOut(PP_ORDER, "伝票を更新しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
        ORDER_更新処理 = 4 '4: 更新モードにせよという指定。
    End If
End Function)VB")));
}

// Deleting the last run of the file ends the walk at the end of the file: the
// deletion is counted and shown all the same.
TEST_F(RandomScreenPartsRows, DeleteMarksTheRunAndCountsItAlsoAtTheEndOfTheFile) {
    // The message has to come before the identifier is replaced, otherwise it would show the
    // number of the following run. The loop leaves the file on that run's first record, whose key
    // becomes the new identifier; at the end of the file there is none and it becomes Null. A
    // whole run lowers the total by just one, as the total counts screens and not records.
    EXPECT_THAT(routine(lines, "Function ORDER_削除処理() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_削除処理() 'Generated.
Dim 復帰コード As Integer
    Call DB_Code_レコード選択(復帰コード, 画_ORDER_データ識別子)
    If 復帰コード <> 0 Then
        '●エラー処理。
    End If
    Do
        Call DB_Code_レコード削除(復帰コード)
        If 復帰コード <> 0 Then
            '●エラー処理。
        End If
        Call DB_Code_次レコード読込(復帰コード)
    Loop Until 画_ORDER_データ識別子 <> DB_Code.Code Or 復帰コード <> 0
    Call QN_StatusOut(PP_ORDER, "伝票を削除しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
    画_ORDER_データ総数 = 画_ORDER_データ総数 - 1
    画_ORDER_データ番号 = 画_ORDER_データ番号 - 1
    If 復帰コード = 0 Then
        画_ORDER_データ識別子 = DB_Code.Code
    Else
        画_ORDER_データ識別子 = Null
    End If
    ORDER_削除処理 = 2 '2: 表示または更新モードにせよという指定。
End Function)VB")));
}

TEST_F(RandomScreenPartsRows, SelectAppendAndDisplayMode) {
    // SlistCom is copied and then reset to Null, so a choice made earlier cannot be taken for a
    // new one when the form is left without choosing. Unlike the one-record variant, nothing is
    // read here: 現画面 looks the run up by the identifier. The result is 2 where the other variant
    // gives 4.
    EXPECT_THAT(routine(lines, "Function ORDER_選択モード() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_選択モード() 'Generated.
Dim 選択値
    frmCode.Show VbModal
    選択値 = PP_ORDER.SlistCom
    PP_ORDER.SlistCom = Null
'
    If IsNull(選択値) Then
        ORDER_選択モード = 0 '0: モード変更不可の指定。
    Else
        画_ORDER_データ識別子 = 選択値
        画_ORDER_データ番号 = DB_Code_RecordNo '●画面データ番号とレコード番号が対応しないときには修正が必要。
        ORDER_選択モード = 2 '2: 表示または更新モードにせよという指定。
    End If
End Function)VB")));
    // Each row on screen becomes a record of its own. Three rows mean three calls of レコード追加 with
    // the index 0, 1 and 2, but the total and the number rise by one, because they count screens.
    EXPECT_THAT(routine(lines, "Function ORDER_追加処理() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_追加処理() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    明細インデックス = 0
    Do While 明細インデックス < PP_ORDER.LastDe
        Call ORDER_toDB(明細インデックス)
        Call DB_Code_レコード追加(復帰コード)
        If 復帰コード <> 0 Then
            '●エラー処理。
        End If
        明細インデックス = 明細インデックス + 1
    Loop
    Call QN_StatusOut(PP_ORDER, "伝票を発行しました。(伝票番号" & Format$(画_ORDER_データ識別子, "0") & ")", vbBlack)
    画_ORDER_データ総数 = 画_ORDER_データ総数 + 1
    画_ORDER_データ番号 = 画_ORDER_データ番号 + 1
    ORDER_追加処理 = 5 '5: 追加モードのままで、次のデータエントリを受け付ける。
End Function)VB")));
    // Display mode is refused with False when the form is in Cn_Mode1 and no identifier is set,
    // since there would be no run to show. The button lines keep the indentation they have in the
    // one-record variant although they now stand inside an Else branch; the expected text depends
    // on those exact spaces.
    EXPECT_THAT(routine(lines, "Function ORDER_表示モード() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_表示モード() 'Generated.
    If PP_ORDER.Mode = Cn_Mode1 And IsNull(画_ORDER_データ識別子) Then
        ORDER_表示モード = False
    Else
        If FR_ORDER.BackColor <> &HE0FFFF Then FR_ORDER.BackColor = &HE0FFFF
    FR_ORDER!CM_AppendC.Enabled = True
    FR_ORDER!CM_DeleteCm.Enabled = False
    FR_ORDER!CM_UpdateC.Enabled = True
        ORDER_表示モード = True
    End If
End Function)VB")));
}

// Edition pqm: every item gets the row argument, through the DP and RD
// routines; the skip compares control names.
TEST_F(RandomScreenParts, PqmTransferLines) {
    // The edition has to be set before generating. Both routines are affected: reading a value
    // back is a function call with an assignment here, not a Call that receives the field.
    h.shell.G_Spec = "pqm";
    // This pair would give one line in the standard edition, where HV and HD end in the same call.
    // Here the control names HV_Code and HD_Code differ, so both are kept, and since the prefix is
    // dropped from DP_ORDER_Code two equal lines come out.
    h.item(0, "HV_Code");
    h.item(0, "HD_Code");
    h.item(0, "BD_Qty");
    const std::vector<std::string> lines = generate();
    // Code is a head item and still gets 明細インデックス, unlike in the standard edition, where only body
    // items do.
    EXPECT_THAT(routine(lines, "Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call DP_ORDER_Code(明細インデックス, DB_Code.Code)
    Call DP_ORDER_Code(明細インデックス, DB_Code.Code)
    Call DP_ORDER_Qty(明細インデックス, DB_Code.Qty)
End Sub)VB")));
    EXPECT_THAT(routine(lines, "Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    DB_Code.Code = RD_ORDER_Code(明細インデックス)
    DB_Code.Code = RD_ORDER_Code(明細インデックス)
    DB_Code.Qty = RD_ORDER_Qty(明細インデックス)
End Sub)VB")));
}

// The key item named Flag, as the record's own validity flag is: the
// transfer lines and the key field name the item's member "Flag_" that the
// access module declares for it.
TEST_F(RandomScreenParts, AKeyItemNamedFlagIsTheRecordsMemberFlag_) {
    h.a.form.G_BdC = 2;
    // The item is called Flag on the form, so the screen routines keep that name; only the record
    // member has to give way to the validity flag.
    h.item(0, "HD_Flag");
    h.item(0, "BD_Qty");
    h.row("HD", "Flag");
    h.row("BD", "Qty");
    // The same name serves as key, which puts it into three places at once: the record variable
    // DB_Flag, the file routines such as DB_Flag_頭レコード読込, and the member Flag_. Only the last one
    // carries the underscore.
    const std::vector<std::string> lines = generate("Flag");
    EXPECT_THAT(routine(lines, "Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call DD_ORDER_HD_Flag(DB_Flag.Flag_)
    Call DD_ORDER_BD_Qty(明細インデックス, DB_Flag.Qty)
End Sub)VB")));
    // Writing the item into DB_Flag.Flag would overwrite the validity mark, and the reading
    // routines would then pass over the record as if it were deleted.
    EXPECT_THAT(routine(lines, "Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    Call SD_ORDER_HD_Flag(DB_Flag.Flag_)
    Call SD_ORDER_BD_Qty(明細インデックス, DB_Flag.Qty)
End Sub)VB")));
    // The comparison of keys needs the member as well. The validity flag is "1" in every record
    // that the reading routines accept, so a loop comparing Flag would see no change of key and
    // would run several runs together into one screen.
    EXPECT_THAT(routine(lines, "Function ORDER_先頭画面() 'Generated."), ElementsAreArray(Golden(R"VB(
Function ORDER_先頭画面() 'Generated.
Dim 復帰コード As Integer, 明細インデックス As Integer
    Call DB_Flag_頭レコード読込(復帰コード)
    If 復帰コード <> 0 Then
        画_ORDER_データ識別子 = Null
        ORDER_先頭画面 = 0
    Else
        画_ORDER_データ識別子 = DB_Flag.Flag_
        明細インデックス = 0
        Do
            Call ORDER_fromDB(明細インデックス)
            Call DB_Flag_次レコード読込(復帰コード)
            明細インデックス = 明細インデックス + 1
        Loop Until 画_ORDER_データ識別子 <> DB_Flag.Flag_ Or 復帰コード <> 0
        画_ORDER_データ番号 = 1
        ORDER_先頭画面 = 明細インデックス
    End If
End Function)VB")));

    // Uses the same items and rows again and changes only the edition. The earlier result is a
    // separate copy, so the second run does not disturb it.
    h.shell.G_Spec = "pqm";
    const std::vector<std::string> pqm = generate("Flag");
    // The right side keeps the item's name, RD_ORDER_Flag, while the left side uses the record
    // member Flag_.
    EXPECT_THAT(routine(pqm, "Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated."), ElementsAreArray(Golden(R"VB(
Sub ORDER_toDB(ByVal 明細インデックス As Integer) 'Generated.
'●取捨選択が必要です。そして、足りない項目があれば追加してください。
    DB_Flag.Flag_ = RD_ORDER_Flag(明細インデックス)
    DB_Flag.Qty = RD_ORDER_Qty(明細インデックス)
End Sub)VB")));
}

// A user document, VB 4, an alias of the form base and no key row.
TEST_F(RandomScreenParts, UserDocumentVersion4AliasAndNoKey) {
    // Several settings are combined in one run and no items are entered, so the checks below look
    // at names and at statements that differ from the standard module.
    h.a.form.G_UserDoc = true;
    // From here the form is addressed as RF_ORDER in the generated statements, where the other
    // tests expect FR_ORDER.
    h.a.form.G_FormRef = "RF_ORDER";
    h.shell.G_VbVer = "4";
    // The alias replaces ORDER in function names, variables and the DB_ names, but not in VB_Name,
    // which stays ORDER0100.
    h.a.aliases.G_EquName = {"受注"};
    h.a.aliases.G_EquValue = {"ORDER"};
    // The key is written in lower case on purpose: DB_受注 in the results shows that the alias is
    // found regardless of case.
    const std::vector<std::string> lines = generate("order");
    // Only the first eight lines are compared. With an alias the head gains a Rem EQU line that
    // the module of the first test does not have.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 8), ElementsAreArray(Golden(R"VB(
Attribute VB_Name = "ORDER0100"
Option Explicit
'受注 画面部品
'
Rem EQU ORDER =
'
Public 画_受注_データ識別子 '画面データ識別子
')VB")));
    // No selection form is shown and no record is looked up: the function just returns 1, so that
    // the conditions are entered on the screen itself. The Dim line stays although nothing uses
    // it.
    EXPECT_THAT(routine(lines, "Function 受注_選択モード() 'Generated."), ElementsAreArray(Golden(R"VB(
Function 受注_選択モード() 'Generated.
Dim 復帰コード As Integer, 選択値
    受注_選択モード = 1 '1: 選択モードに変更して、選択条件のインプットを受ける。
End Function)VB")));
    // The test for a running instance, which the standard module has as its first statement, is
    // absent here; the centring remains and uses RF_ORDER.
    EXPECT_THAT(routine(lines, "Function 受注_実行開始処理() 'Generated."), ElementsAreArray(Golden(R"VB(
Function 受注_実行開始処理() 'Generated.
    RF_ORDER.Top = (Screen.Height - RF_ORDER.Height) \ 2
    RF_ORDER.Left = (Screen.Width - RF_ORDER.Width) \ 2
    受注_実行開始処理 = True
End Function)VB")));
    // The file is closed, but the End statement of the standard module is left out, so the program
    // goes on running after the function returns.
    EXPECT_THAT(routine(lines, "Function 受注_閉鎖() 'Generated."), ElementsAreArray(Golden(R"VB(
Function 受注_閉鎖() 'Generated.
    Call DB_受注_クローズ
    受注_閉鎖 = True
End Function)VB")));
    // The buttons are reached through Controls("...") here and not with the ! notation of the
    // other tests.
    EXPECT_THAT(routine(lines, "Function 受注_追加モード() 'Generated."),
                ::testing::Contains("    RF_ORDER.Controls(\"CM_AppendC\").Enabled = False"));
    // Both spellings meet in one line: the routine name uses the alias, while the file name takes
    // the key exactly as it was passed, "order.Fil".
    EXPECT_THAT(lines, ::testing::Contains("    Call DB_受注_オープン(復帰コード, QN_AppPath$ & \"order.Fil\")"));
}

}  // namespace
}  // namespace korvale::generate::database
