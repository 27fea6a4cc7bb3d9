// The access module of a random-access data file, against texts written from
// the required output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/database/access/random_file_module.h"
#include "generate/gen_harness.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using test_support::GenHarness;

// Fixture whose tests fill the harness's summary rows and aliases first, call generate once, and
// compare the returned VB lines with literal text. GoogleTest builds a fresh fixture for each
// test, so rows and aliases set in one test do not reach another.
struct RandomFileModule : ::testing::Test {
    RandomFileModule() : h(test_support::FreshTestDir("korvale_rnd_"), "ORDER") {}

    // Writes one module and returns its lines. The generator is handed only the context and not
    // the sink, so the output has to be opened before GenDbRandomMdl runs. The flag full picks
    // both the extension and the set of routines: "Order" with full gives Order.des, "Abc" without
    // it gives Abc.DBS.
    std::vector<std::string> generate(const std::string& name, bool full) {
        OutputSink& out = OpenOutput(h.ctx, h.dir / (name + (full ? ".des" : ".DBS")));
        GenDbRandomMdl(h.ctx, "ORDER", name, full);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can stand only in functions
        // that return void. A difference found here is reported and the lines still go back to the
        // caller.
        EXPECT_THAT(h.check({out.path().filename().string()}), IsEmpty());
        return GenHarness::lines_of(out);
    }
    // A summary row with its type, lengths and character class.
    void row(const std::string& prefix, const std::string& abbr, const std::string& length1,
             const std::string& length2, const std::string& cls = "") {
        // The row has to be added first: the index below is taken from LastDe, which then counts
        // this row too, and points at the last one.
        h.row(prefix, abbr);
        const int r = h.qnvb.PP.LastDe - 1;
        auto set = [&](int k, const std::string& v) {
            // The cells lie in one flat array: 7 before the first row, then 15 per row. For the
            // second row (r = 1) the first length is cell 7 + 15 + 5 = 27, the second length 28
            // and the character class 32. An empty text is stored as a null variant and not as an
            // empty string, so a row can stand for "no length given".
            h.qnvb.CP[static_cast<std::size_t>(7 + 15 * r + k)].CuVal = v.empty() ? vb::Variant::null() : vb::Variant(v);
        };
        set(5, length1);
        set(6, length2);
        set(10, cls);
    }

    // Holds the output directory, the context and the analysis data that the tests change
    // directly, as well as the summary table that row writes into.
    GenHarness h;
};

// The five routines of a further data name, on an empty summary table.
TEST_F(RandomFileModule, FurtherDataNameWithoutRows) {
    // With no rows the record consists of Flag (1 character) and NL (2 characters) alone, which is
    // the "+ 3" of the length constant, and the field total before it is 0. The key comparison
    // still names a field Abc, taken from the data name, although the record declares none; the ●
    // remark tells the developer to adapt it. The empty string at the end is the blank line after
    // the last End Sub.
    const std::vector<std::string> expected = {
        "Attribute VB_Name = \"Abc0200\"",
        "Option Explicit",
        "'KORVALE 生成モジュール Copyright (C) KORVALE",
        "'Abc ファイルのアクセスルーチン群",
        "'",
        "'レコード定義のモデルコーディング",
        "Type DB_AbcRecord",
        "    Flag As String * 1        '\"1\": Valid",
        "'●取捨選択および並べ替えが必要です。更に、足りないデータ項目は追加してください。",
        "'",
        "    NL As String * 2          'New Line (CRLF) コード",
        "End Type",
        "Const DB_Abc_RecordLen = 0 + 3 '●レコード長に関して適当な修正が必要です。",
        "Public DB_Abc As DB_AbcRecord",
        "'",
        "Public DB_Abc_RecordNo As Long 'Current Record No",
        "Public DB_Abc_RecordTC As Long 'Record Total Count",
        "Public DB_Abc_UpdateCounter As Long 'Append/Delete/Update Counter",
        "'",
        "Public DB_Abc_FileNum",
        "Private DB_Abc_FileName As String",
        "",
        "Sub DB_Abc_オープン(ReturnCode As Integer, ByVal FName$) 'Generated.",
        "   DB_Abc_FileNum = FreeFile",
        "   On Error Resume Next",
        "   Open FName$ For Random As #DB_Abc_FileNum Len = DB_Abc_RecordLen",
        "   If Err <> 0 Then",
        "      '●オープンエラーの際の処理。",
        "   End If",
        "   On Error GoTo 0",
        "   DB_Abc_FileName = FName$",
        "   DB_Abc.NL = Chr$(vbKeyReturn) & Chr$(10)",
        "   DB_Abc_RecordTC = LOF(DB_Abc_FileNum) \\ DB_Abc_RecordLen",
        "   DB_Abc_RecordNo = 0",
        "   DB_Abc_UpdateCounter = 0",
        "   If DB_Abc_RecordTC > 0 Then",
        "      ReturnCode = 0",
        "   Else",
        "      ReturnCode = 40",
        "   End If",
        "End Sub",
        "",
        "Sub DB_Abc_クローズ() 'Generated.",
        "   Close #DB_Abc_FileNum",
        "End Sub",
        "",
        "Sub DB_Abc_レコード選択(ReturnCode, ByVal KeyInf) 'Generated.",
        "Dim RecordNo As Long",
        "   ReturnCode = 10",
        "   RecordNo = 1",
        "   Do While RecordNo <= DB_Abc_RecordTC",
        "      Get #DB_Abc_FileNum, RecordNo, DB_Abc",
        "      If DB_Abc.Flag = \"1\" Then",
        "         If RTrim$(KeyInf) = RTrim$(DB_Abc.Abc) Then  '●キーに関して適当な修正が必要です。",
        "            DB_Abc_RecordNo = RecordNo",
        "            ReturnCode = 0",
        "            Exit Do",
        "         End If",
        "      End If",
        "      RecordNo = RecordNo + 1",
        "   Loop",
        "End Sub",
        "",
        "Sub DB_Abc_レコード特殊読込(RecordNo As Long) 'Generated.",
        "   Do",
        "      If RecordNo >= 0 And RecordNo < DB_Abc_RecordTC Then",
        "         RecordNo = RecordNo + 1",
        "         Get #DB_Abc_FileNum, RecordNo, DB_Abc",
        "      Else",
        "         RecordNo = -1",
        "         Exit Sub",
        "      End If",
        "   Loop While DB_Abc.Flag <> \"1\"",
        "End Sub",
        "",
        "Sub DB_Abc_レコード特殊選択(ReturnCode, ByVal KeyInf) 'Generated.",
        "Dim RecordNo As Long",
        "   ReturnCode = 10",
        "   RecordNo = 1",
        "   Do While RecordNo <= DB_Abc_RecordTC",
        "      Get #DB_Abc_FileNum, RecordNo, DB_Abc",
        "      If DB_Abc.Flag = \"1\" Then",
        "         If RTrim$(KeyInf) = RTrim$(DB_Abc.Abc) Then  '●キーに関して適当な修正が必要です。",
        "            ReturnCode = 0",
        "            Exit Do",
        "         End If",
        "      End If",
        "      RecordNo = RecordNo + 1",
        "   Loop",
        "End Sub",
        "",
    };
    // ElementsAreArray compares content, order and number of lines, so an extra routine or a
    // missing blank line fails as well.
    EXPECT_THAT(generate("Abc", false), ElementsAreArray(expected));
}

// The form's own data: fields per row (halved for double-byte text, the left
// length when the right one is empty, a row without length marked), the alias
// in every DB_ name, and all fourteen routines.
TEST_F(RandomFileModule, FullModuleWithFieldsAndAlias) {
    // The two alias lists are read as pairs by position: the name at index 0 replaces the value at
    // index 0. Here Order becomes Od in DB_OdRecord and in the routine names, while VB_Name stays
    // "Order0200".
    h.a.aliases.G_EquName = {"Od"};
    h.a.aliases.G_EquValue = {"Order"};
    // Only the left length is given, so it counts: String * 6.
    row("HD", "Order", "6", "");
    // Class "M" halves the length, 20 / 2 = 10, because a double-byte character takes two of the
    // 20 places but is one character of a VB String.
    row("HV", "Name", "20", "20", "M");
    // Both lengths are given and differ, which shows that the right one wins: String * 7 and not
    // 5.
    row("BD", "Qty", "5", "7");
    // A row without any length still gets a one-character field and counts as 1. The total in the
    // length constant is therefore 6 + 10 + 7 + 1 = 24, before the 3 for Flag and NL.
    row("TL", "Memo", "", "");
    const std::vector<std::string> lines = generate("Order", true);
    // Only the head of the module is spelled out, down to the record variable. The routines after
    // it are checked below by their headers and by selected bodies.
    const std::vector<std::string> record = {
        "Attribute VB_Name = \"Order0200\"",
        "Option Explicit",
        "'KORVALE 生成モジュール Copyright (C) KORVALE",
        "'Od ファイルのアクセスルーチン群",
        "'",
        "'レコード定義のモデルコーディング",
        "Type DB_OdRecord",
        "    Flag As String * 1        '\"1\": Valid",
        "'●取捨選択および並べ替えが必要です。更に、足りないデータ項目は追加してください。",
        "    Order As String * 6",
        "    Name As String * 10",
        "    Qty As String * 7",
        "    Memo As String * 1 '●桁数が決まっていません。適当な修正が必要です。",
        "'",
        "    NL As String * 2          'New Line (CRLF) コード",
        "End Type",
        "Const DB_Od_RecordLen = 24 + 3 '●レコード長に関して適当な修正が必要です。",
        "Public DB_Od As DB_OdRecord",
    };
    // ASSERT, because the next statement moves an iterator by record.size() and would run past the
    // end of a shorter result.
    ASSERT_GE(lines.size(), record.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(record.size())), record);

    // The routine headers in their order.
    std::vector<std::string> headers;
    // rfind with position 0 is a test for a prefix. "End Sub" and the indented "Exit Sub" contain
    // the word too but do not start with "Sub ", so one line per routine is collected.
    for (const std::string& l : lines)
        if (l.rfind("Sub ", 0) == 0) headers.push_back(l);
    // The order counts as well as the names: the nine routines that only the full module has are
    // mixed in between the five common ones, not added at the end.
    EXPECT_THAT(headers, ElementsAreArray(std::vector<std::string>{
                             "Sub DB_Od_オープン(ReturnCode As Integer, ByVal FName$) 'Generated.",
                             "Sub DB_Od_クローズ() 'Generated.",
                             "Sub DB_Od_レコード更新(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_レコード削除(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_レコード選択(ReturnCode, ByVal KeyInf) 'Generated.",
                             "Sub DB_Od_レコード追加(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_レコード読込(ByVal RecordNo As Long) 'Generated.",
                             "Sub DB_Od_現レコード読込(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_頭レコード読込(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_尾レコード読込(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_次レコード読込(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_レコード特殊読込(RecordNo As Long) 'Generated.",
                             "Sub DB_Od_前レコード読込(ReturnCode As Integer) 'Generated.",
                             "Sub DB_Od_レコード特殊選択(ReturnCode, ByVal KeyInf) 'Generated.",
                         }));

    // The key field keeps the data name; the bodies of the full-only routines.
    auto body = [&](const std::string& header) {
        // Collects the lines between a header and its "End Sub", leaving out both. An unknown
        // header gives an empty list, so the comparison fails with a readable message.
        std::vector<std::string> out;
        auto it = std::find(lines.begin(), lines.end(), header);
        if (it == lines.end()) return out;
        // The increment before the loop steps over the header. The end is an exact match of the
        // whole line, so an "Exit Sub" inside the body does not cut it short.
        for (++it; it != lines.end() && *it != "End Sub"; ++it) out.push_back(*it);
        return out;
    };
    // Deletion is logical: the record is written back with Flag "0" and keeps its place, so
    // RecordTC does not change. The reading loops skip it because they go on until Flag is "1".
    // After opening, RecordNo is 0, which fails the range test and gives code 90.
    EXPECT_THAT(body("Sub DB_Od_レコード削除(ReturnCode As Integer) 'Generated."),
                ElementsAreArray(std::vector<std::string>{
                    "   If DB_Od_RecordNo >= 1 And DB_Od_RecordNo <= DB_Od_RecordTC Then",
                    "      DB_Od.Flag = \"0\"",
                    "      Put #DB_Od_FileNum, DB_Od_RecordNo, DB_Od",
                    "      DB_Od_UpdateCounter = DB_Od_UpdateCounter + 1",
                    "      ReturnCode = 0",
                    "   Else",
                    "      ReturnCode = 90",
                    "   End If",
                }));
    // The new record goes to RecordTC + 1 before the counter is raised. With 3 records it is
    // written as number 4, the file is closed and opened again under the name kept by オープン, and
    // then both RecordTC and RecordNo are 4. This is why the module keeps DB_Od_FileName.
    EXPECT_THAT(body("Sub DB_Od_レコード追加(ReturnCode As Integer) 'Generated."),
                ElementsAreArray(std::vector<std::string>{
                    "   DB_Od.Flag = \"1\"",
                    "   Put #DB_Od_FileNum, DB_Od_RecordTC + 1, DB_Od",
                    "   Close #DB_Od_FileNum",
                    "   Open DB_Od_FileName For Random As #DB_Od_FileNum Len = DB_Od_RecordLen",
                    "   DB_Od_RecordTC = DB_Od_RecordTC + 1",
                    "   DB_Od_RecordNo = DB_Od_RecordTC",
                    "   DB_Od_UpdateCounter = DB_Od_UpdateCounter + 1",
                    "   ReturnCode = 0",
                }));
    // Sets the position one past the end and lets 前レコード読込 do the reading. With 5 records it starts
    // at 6 and reads 5, or an earlier one when 5 is marked as deleted. An empty file starts at 1,
    // which that routine refuses with code 30.
    EXPECT_THAT(body("Sub DB_Od_尾レコード読込(ReturnCode As Integer) 'Generated."),
                ElementsAreArray(std::vector<std::string>{"   DB_Od_RecordNo = DB_Od_RecordTC + 1",
                                                          "   Call DB_Od_前レコード読込(ReturnCode)"}));
    // The mirror image of the last-record routine: one step back, then 次レコード読込 does the reading,
    // so the handling of deleted records and of the file's end stays in one place.
    EXPECT_THAT(body("Sub DB_Od_現レコード読込(ReturnCode As Integer) 'Generated."),
                ElementsAreArray(std::vector<std::string>{"   DB_Od_RecordNo = DB_Od_RecordNo - 1",
                                                          "   Call DB_Od_次レコード読込(ReturnCode)"}));
    // The upper bound is RecordTC + 1 and not RecordTC, because 尾レコード読込 enters with exactly that
    // value. The loop passes over records whose Flag is not "1". When it runs out at the front,
    // the position becomes 0 and the code 30, even if deleted records were read on the way.
    EXPECT_THAT(body("Sub DB_Od_前レコード読込(ReturnCode As Integer) 'Generated."),
                ElementsAreArray(std::vector<std::string>{
                    "   Do",
                    "      If DB_Od_RecordNo > 1 And DB_Od_RecordNo <= DB_Od_RecordTC + 1 Then",
                    "         DB_Od_RecordNo = DB_Od_RecordNo - 1",
                    "         Get #DB_Od_FileNum, DB_Od_RecordNo, DB_Od",
                    "         ReturnCode = 0",
                    "      Else",
                    "         DB_Od_RecordNo = 0",
                    "         ReturnCode = 30",
                    "         Exit Sub",
                    "      End If",
                    "   Loop While DB_Od.Flag <> \"1\"",
                }));
    // The two names part here: the alias gives the record variable DB_Od, but its key member is
    // still Order, as the Type block declares it.
    EXPECT_THAT(body("Sub DB_Od_レコード選択(ReturnCode, ByVal KeyInf) 'Generated."),
                ::testing::Contains("         If RTrim$(KeyInf) = RTrim$(DB_Od.Order) Then  '●キーに関して適当な修正が必要です。"));
}

// An item named as one of the record's own members (Flag, NL, in any case)
// keeps its place but is stored in a member of its own: its name followed by
// "_", and by one more "_" while that is the name of another row.  The
// record's Flag and NL and every routine that uses them stay as they are;
// the key field is the item's member.
TEST_F(RandomFileModule, AnItemNamedAsTheRecordsOwnMemberGetsAMemberOfItsOwn) {
    // "Flag" meets the record's own Flag, and "Flag_" is taken by the next row, so the member
    // becomes "Flag__". The name search has to know all rows, also those that come later.
    row("HD", "Flag", "5", "");
    // This row's own name meets no member of the record, so it is kept. It is here only to occupy
    // the first substitute name.
    row("HD", "Flag_", "2", "");
    // VB does not tell upper from lower case in names, so "nl" beside NL would be a duplicate
    // member. The item keeps its own spelling and becomes "nl_".
    row("HV", "nl", "3", "");
    row("BD", "Qty", "7", "");
    // Only whole names clash: "Flags" merely begins like Flag and stays unchanged.
    row("TL", "Flags", "1", "");
    // The data name is the clashing item itself, so this run covers the key field too. DB_Flag as
    // the record's name needs no change, since only members can clash.
    const std::vector<std::string> lines = generate("Flag", false);
    // The renaming does not touch the lengths: 5 + 2 + 3 + 7 + 1 = 18. In the selection routines
    // both names appear side by side: DB_Flag.Flag = "1" asks whether the record is valid,
    // DB_Flag.Flag__ is compared with the key. Mixing them up would compare the key with the
    // validity mark.
    const std::vector<std::string> expected = {
        "Attribute VB_Name = \"Flag0200\"",
        "Option Explicit",
        "'KORVALE 生成モジュール Copyright (C) KORVALE",
        "'Flag ファイルのアクセスルーチン群",
        "'",
        "'レコード定義のモデルコーディング",
        "Type DB_FlagRecord",
        "    Flag As String * 1        '\"1\": Valid",
        "'●取捨選択および並べ替えが必要です。更に、足りないデータ項目は追加してください。",
        "    Flag__ As String * 5",
        "    Flag_ As String * 2",
        "    nl_ As String * 3",
        "    Qty As String * 7",
        "    Flags As String * 1",
        "'",
        "    NL As String * 2          'New Line (CRLF) コード",
        "End Type",
        "Const DB_Flag_RecordLen = 18 + 3 '●レコード長に関して適当な修正が必要です。",
        "Public DB_Flag As DB_FlagRecord",
        "'",
        "Public DB_Flag_RecordNo As Long 'Current Record No",
        "Public DB_Flag_RecordTC As Long 'Record Total Count",
        "Public DB_Flag_UpdateCounter As Long 'Append/Delete/Update Counter",
        "'",
        "Public DB_Flag_FileNum",
        "Private DB_Flag_FileName As String",
        "",
        "Sub DB_Flag_オープン(ReturnCode As Integer, ByVal FName$) 'Generated.",
        "   DB_Flag_FileNum = FreeFile",
        "   On Error Resume Next",
        "   Open FName$ For Random As #DB_Flag_FileNum Len = DB_Flag_RecordLen",
        "   If Err <> 0 Then",
        "      '●オープンエラーの際の処理。",
        "   End If",
        "   On Error GoTo 0",
        "   DB_Flag_FileName = FName$",
        "   DB_Flag.NL = Chr$(vbKeyReturn) & Chr$(10)",
        "   DB_Flag_RecordTC = LOF(DB_Flag_FileNum) \\ DB_Flag_RecordLen",
        "   DB_Flag_RecordNo = 0",
        "   DB_Flag_UpdateCounter = 0",
        "   If DB_Flag_RecordTC > 0 Then",
        "      ReturnCode = 0",
        "   Else",
        "      ReturnCode = 40",
        "   End If",
        "End Sub",
        "",
        "Sub DB_Flag_クローズ() 'Generated.",
        "   Close #DB_Flag_FileNum",
        "End Sub",
        "",
        "Sub DB_Flag_レコード選択(ReturnCode, ByVal KeyInf) 'Generated.",
        "Dim RecordNo As Long",
        "   ReturnCode = 10",
        "   RecordNo = 1",
        "   Do While RecordNo <= DB_Flag_RecordTC",
        "      Get #DB_Flag_FileNum, RecordNo, DB_Flag",
        "      If DB_Flag.Flag = \"1\" Then",
        "         If RTrim$(KeyInf) = RTrim$(DB_Flag.Flag__) Then  '●キーに関して適当な修正が必要です。",
        "            DB_Flag_RecordNo = RecordNo",
        "            ReturnCode = 0",
        "            Exit Do",
        "         End If",
        "      End If",
        "      RecordNo = RecordNo + 1",
        "   Loop",
        "End Sub",
        "",
        "Sub DB_Flag_レコード特殊読込(RecordNo As Long) 'Generated.",
        "   Do",
        "      If RecordNo >= 0 And RecordNo < DB_Flag_RecordTC Then",
        "         RecordNo = RecordNo + 1",
        "         Get #DB_Flag_FileNum, RecordNo, DB_Flag",
        "      Else",
        "         RecordNo = -1",
        "         Exit Sub",
        "      End If",
        "   Loop While DB_Flag.Flag <> \"1\"",
        "End Sub",
        "",
        "Sub DB_Flag_レコード特殊選択(ReturnCode, ByVal KeyInf) 'Generated.",
        "Dim RecordNo As Long",
        "   ReturnCode = 10",
        "   RecordNo = 1",
        "   Do While RecordNo <= DB_Flag_RecordTC",
        "      Get #DB_Flag_FileNum, RecordNo, DB_Flag",
        "      If DB_Flag.Flag = \"1\" Then",
        "         If RTrim$(KeyInf) = RTrim$(DB_Flag.Flag__) Then  '●キーに関して適当な修正が必要です。",
        "            ReturnCode = 0",
        "            Exit Do",
        "         End If",
        "      End If",
        "      RecordNo = RecordNo + 1",
        "   Loop",
        "End Sub",
        "",
    };
    EXPECT_THAT(lines, ElementsAreArray(expected));
}

}  // namespace
}  // namespace korvale::generate::database
