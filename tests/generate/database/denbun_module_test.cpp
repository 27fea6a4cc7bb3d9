// The host-message buffer module: the whole text for a form with head, body,
// extended-body and tail items over three message blocks, and the variants
// its rows select (no body, a block number outside 1 to 9, a row without a
// length).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/database/denbun_fixture.h"
#include "generate/database/denbun_module.h"

namespace korvale::generate::database {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds the expected text of the Visual Basic buffer module from line lists and compares it with
// what GenDenbunMdl writes to the first output. Loop, Case and Routine add the shared framing, the
// builders named after a routine fill in its fields, and Cat joins the pieces in the order given.
// The first test compares the whole module line by line, so blanks, comment lines and the order of
// routines all count. The other tests set up their own rows before generating and look only for
// the lines that their rows change.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The three blocks of ThreeBlocks, three body and two extended-body rows.
struct DenbunModule : DenbunForm {
    // rows() stores each count less one: 3 body rows give 2 and 2 extended rows give 1, the same
    // numbers as the upper bounds in Udt_ボディ明細(2) and Udt_拡張ボディ明細(1).
    DenbunModule() { rows(ThreeBlocks(), 3, 2); }
};

// Shared by the size function, both screen transfers from the buffer that handle a full page, and
// the transfer back into it.
const std::string kArgs = "(ByVal LInt_ブロック As Integer, ByVal LLng_BD明細数 As Long, ByVal LLng_ED明細数 As Long)";
// The append routines take two pairs of counts: the rows just added, which bound the loops, and
// the rows read before, which shift the screen index.
const std::string kAppendArgs =
    "(ByVal LInt_ブロック As Integer, ByVal LLng_追加BD明細数 As Long, ByVal LLng_追加ED明細数 As Long, ByVal "
    "LLng_読込済BD明細数 As Long, ByVal LLng_読込済ED明細数 As Long)";
// The split only reads the message, so it comes ByVal; Assemble expects ByRef for the same string
// because it hands the result back.
const std::string kSplitArgs =
    "(ByVal LStr_業務固有 As String, ByVal LInt_ブロック As Integer, ByVal LLng_BD明細数 As Long, ByVal LLng_ED明細数 "
    "As Long)";
const std::string kAppendSplitArgs =
    "(ByVal LStr_業務固有 As String, ByVal LInt_ブロック As Integer, ByVal LLng_追加BD明細数 As Long, ByVal "
    "LLng_追加ED明細数 As Long, ByVal LLng_読込済BD明細数 As Long, ByVal LLng_読込済ED明細数 As Long)";

// The sizes add one attribute byte to each item. Block 1 has Code 6 + 1 = 7, and a body row has
// Price 7 + 1 and Qty 5 + 1 = 14. Block 2 has Name 20 + 1 and Total 9 + 1 = 31, with Memo 10 + 1 =
// 11 per row; block 3 has Flag 1 + 1 = 2. In each block type the values stand before the
// attributes, the order in which the message is split and assembled. The length comments follow
// the parts instead: head, body, extended body, tail.
const std::vector<std::string> kDeclarations = {
    "Attribute VB_Name = \"Order0200\"",
    "Option Explicit",
    "'",
    "'********** 電文明細数 **********",
    "Public Const GINT_Order_電文ボディ明細数 = 3",
    "Public Const GINT_Order_電文拡張ボディ明細数 = 2",
    "'",
    "'********** 項目長定義 **********",
    "'Private Const LInt_CodeLen = 6",
    "'Private Const LInt_NameLen = 20",
    "'Private Const LInt_FlagLen = 1",
    "'Private Const LInt_PriceLen = 7",
    "'Private Const LInt_QtyLen = 5",
    "'Private Const LInt_MemoLen = 10",
    "'Private Const LInt_TotalLen = 9",
    "'",
    "'********** 画面項目の入出力バッファ構造体定義 **********",
    "'",
    "'** ボディ部の項目 **",
    "Type T_OrderBD_R",
    "    Str_Price As String",
    "    Str_Qty As String",
    "End Type",
    "'",
    "Type T_OrderBDC_R",
    "    Str_Price_C As String * 1",
    "    Str_Qty_C As String * 1",
    "End Type",
    "'",
    "'** 拡張ボディ部の項目 **",
    "Type T_OrderED_R",
    "    Str_Memo As String",
    "End Type",
    "'",
    "Type T_OrderEDC_R",
    "    Str_Memo_C As String * 1",
    "End Type",
    "'",
    "'** ブロック 1 **",
    "Type T_OrderBlk1_R",
    "    Str_Code As String",
    "    Udt_ボディ明細(2) As T_OrderBD_R",
    "'",
    "    Str_Code_C As String * 1",
    "    Udt_ボディ明細_C(2) As T_OrderBDC_R",
    "End Type",
    "Public GUdt_OrderBlk1 As T_OrderBlk1_R",
    "'",
    "'** ブロック 2 **",
    "Type T_OrderBlk2_R",
    "    Str_Name As String",
    "    Udt_拡張ボディ明細(1) As T_OrderED_R",
    "    Str_Total As String",
    "'",
    "    Str_Name_C As String * 1",
    "    Udt_拡張ボディ明細_C(1) As T_OrderEDC_R",
    "    Str_Total_C As String * 1",
    "End Type",
    "Public GUdt_OrderBlk2 As T_OrderBlk2_R",
    "'",
    "'** ブロック 3 **",
    "Type T_OrderBlk3_R",
    "    Str_Flag As String",
    "    Udt_ボディ明細(2) As T_OrderBD_R",
    "'",
    "    Str_Flag_C As String * 1",
    "    Udt_ボディ明細_C(2) As T_OrderBDC_R",
    "End Type",
    "Public GUdt_OrderBlk3 As T_OrderBlk3_R",
    "",
    "Function Order_DBSize" + kArgs + " As Long 'Generated.",
    "   Select Case LInt_ブロック",
    "      Case 1",
    "         Order_DBSize = 7 + 14 * LLng_BD明細数",
    "      Case 2",
    "         Order_DBSize = 31 + 11 * LLng_ED明細数",
    "      Case 3",
    "         Order_DBSize = 2 + 14 * LLng_BD明細数",
    "   End Select",
    "End Function",
    "",
};

// A detail loop of 12 blanks around its rows' lines (15 blanks).
std::vector<std::string> Loop(const std::string& count, const std::vector<std::string>& rows) {
    // The count is tested before the first pass, so a count of 0 runs no row. LLng_CNT starts at 0
    // to match the record arrays, which start at 0 too.
    return Cat({{"            LLng_CNT = 0", "            Do Until LLng_CNT = " + count},
                rows,
                {"               LLng_CNT = LLng_CNT + 1", "            Loop"}});
}

// The block number picks both the case label and the record variable, so field lines inside can
// start with a bare dot.
std::vector<std::string> Case(int n, const std::vector<std::string>& body) {
    const std::string b = std::to_string(n);
    return Cat({{"      Case " + b, "         With GUdt_OrderBlk" + b}, body, {"         End With"}});
}

std::vector<std::string> Routine(const std::string& head, bool pos, const std::vector<std::string>& cases) {
    std::vector<std::string> lines{head, "Dim LLng_CNT As Long"};
    // The transfers from the buffer and the split routines declare the position; ToDB and Assemble
    // do not. The extra line moves everything after it down by one, which matters to code that
    // inserts by index.
    if (pos) lines.push_back("Dim LLng_POS As Long");
    // The closing empty string is the blank line between routines; without it the joined module
    // would not match.
    return Cat({lines, {"'", "   Select Case LInt_ブロック"}, cases, {"   End Select", "End Sub", ""}});
}

const std::string kToScreen = "            '** バッファの内容を画面に転送 **";

// With page set, the head items of blocks 1 and 2 and the tail item drop out and the detail loops
// remain. Flag stays in both variants: it is a virtual head row (HV), though its routine is still
// named with HD.
std::vector<std::string> FromDB(bool page) {
    // The Qty call is expected as a comment, because its pre-check "X" leaves no DD routine to
    // call. Price and Qty share the loop in blocks 1 and 3.
    const std::vector<std::string> body = Loop(
        "LLng_BD明細数",
        {"               Call DD_Order_BD_Price(LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Price, "
         ".Udt_ボディ明細_C(LLng_CNT).Str_Price_C)",
         "               'Call DD_Order_BD_Qty(LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Qty, "
         ".Udt_ボディ明細_C(LLng_CNT).Str_Qty_C)"});
    const std::vector<std::string> ebody = Loop(
        "LLng_ED明細数", {"               Call DD_Order_ED_Memo(LLng_CNT, .Udt_拡張ボディ明細(LLng_CNT).Str_Memo, "
                         ".Udt_拡張ボディ明細_C(LLng_CNT).Str_Memo_C)"});
    // A named empty list gives both branches of the conditional the same type, and Cat adds
    // nothing for it.
    const std::vector<std::string> none;
    const std::vector<std::string> code{"            Call DD_Order_HD_Code(.Str_Code, .Str_Code_C)"};
    const std::vector<std::string> name{"            Call DD_Order_HD_Name(.Str_Name, .Str_Name_C)"};
    const std::vector<std::string> total{"            Call DD_Order_TL_Total(.Str_Total, .Str_Total_C)"};
    return Routine(std::string("Sub Order_") + (page ? "前頁次頁fromDB" : "fromDB") + kArgs + " 'Generated.", true,
                   Cat({Case(1, Cat({{kToScreen}, page ? none : code, body})),
                        Case(2, Cat({{kToScreen}, page ? none : name, ebody, page ? none : total})),
                        Case(3, Cat({{kToScreen, "            Call DD_Order_HD_Flag(.Str_Flag, .Str_Flag_C)"}, body}))}));
}

// The routine takes no block argument, so its Select Case lines are commented out and one call
// resets the attributes of all three blocks to "0". Values are left alone. The loops run over the
// declared size, 0 To 2 for three body rows, rather than over a count passed in.
const std::vector<std::string> kInitDB = {
    "Sub Order_initDB() 'Generated.",
    "Dim LLng_CNT As Long",
    "'",
    "'   Select Case LInt_ブロック",
    "'      Case 1",
    "         With GUdt_OrderBlk1",
    "            .Str_Code_C = \"0\"",
    "            For LLng_CNT = 0 To 2",
    "               .Udt_ボディ明細_C(LLng_CNT).Str_Price_C = \"0\"",
    "               .Udt_ボディ明細_C(LLng_CNT).Str_Qty_C = \"0\"",
    "            Next",
    "         End With",
    "'      Case 2",
    "         With GUdt_OrderBlk2",
    "            .Str_Name_C = \"0\"",
    "            For LLng_CNT = 0 To 1",
    "               .Udt_拡張ボディ明細_C(LLng_CNT).Str_Memo_C = \"0\"",
    "            Next",
    "            .Str_Total_C = \"0\"",
    "         End With",
    "'      Case 3",
    "         With GUdt_OrderBlk3",
    "            .Str_Flag_C = \"0\"",
    "            For LLng_CNT = 0 To 2",
    "               .Udt_ボディ明細_C(LLng_CNT).Str_Price_C = \"0\"",
    "               .Udt_ボディ明細_C(LLng_CNT).Str_Qty_C = \"0\"",
    "            Next",
    "         End With",
    "'   End Select",
    "End Sub",
    "",
};

// This is the opposite direction to FromDB, with SD routines that take only the value: attributes
// are not read back from the screen. Qty is commented out here as well.
std::vector<std::string> ToDB() {
    const std::string open = "            '** 画面の内容をバッファに転送 **";
    const std::vector<std::string> body =
        Loop("LLng_BD明細数", {"               Call SD_Order_BD_Price(LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Price)",
                              "               'Call SD_Order_BD_Qty(LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Qty)"});
    return Routine(
        "Sub Order_toDB" + kArgs + " 'Generated.", false,
        Cat({Case(1, Cat({{open, "            Call SD_Order_HD_Code(.Str_Code)"}, body})),
             Case(2, Cat({{open, "            Call SD_Order_HD_Name(.Str_Name)"},
                          Loop("LLng_ED明細数",
                               {"               Call SD_Order_ED_Memo(LLng_CNT, .Udt_拡張ボディ明細(LLng_CNT).Str_Memo)"}),
                          {"            Call SD_Order_TL_Total(.Str_Total)"}})),
             Case(3, Cat({{open, "            Call SD_Order_HD_Flag(.Str_Flag)"}, body}))}));
}

// The split routines.  which: "split", "page" or "append".
std::vector<std::string> Split(const std::string& which) {
    // Appending changes the loop bounds to the added row counts; the detail lines inside the loops
    // stay the same.
    const bool append = which == "append";
    const std::string bd = append ? "LLng_追加BD明細数" : "LLng_BD明細数";
    const std::string ed = append ? "LLng_追加ED明細数" : "LLng_ED明細数";
    // The position moves on even when the value is not stored. In the page split of block 1 the 6
    // bytes of Code are skipped this way, so the body is still read from byte 7.
    auto head = [&](const std::string& s, const std::string& len, bool keep) {
        std::vector<std::string> l;
        // Testing append apart from keep matters for Flag in block 3, which is passed keep as true
        // but must only be skipped when rows are appended.
        if (keep && !append)
            l.push_back("            .Str_" + s + " = StrConv(MidB$(LStr_業務固有, LLng_POS, " + len + "), vbUnicode)");
        l.push_back("            LLng_POS = LLng_POS + " + len);
        return l;
    };
    // An attribute is a single byte, and it too is stepped over when it is not stored.
    auto head_c = [&](const std::string& s, bool keep) {
        std::vector<std::string> l;
        if (keep && !append)
            l.push_back("            .Str_" + s + "_C = StrConv(MidB$(LStr_業務固有, LLng_POS, 1), vbUnicode)");
        l.push_back("            LLng_POS = LLng_POS + 1");
        return l;
    };
    // MidB$ counts bytes, so LLng_POS and the lengths are byte counts, and StrConv turns the cut
    // bytes into a Unicode string. Qty is split out in full although its DD and SD calls are
    // commented out: its 5 bytes are part of the message.
    const std::vector<std::string> body = Loop(
        bd, {"               .Udt_ボディ明細(LLng_CNT).Str_Price = StrConv(MidB$(LStr_業務固有, LLng_POS, 7), vbUnicode)",
             "               LLng_POS = LLng_POS + 7",
             "               .Udt_ボディ明細(LLng_CNT).Str_Qty = StrConv(MidB$(LStr_業務固有, LLng_POS, 5), vbUnicode)",
             "               LLng_POS = LLng_POS + 5"});
    // Attributes have a loop of their own, since the message holds the values of all rows before
    // the first attribute. With 3 rows in block 1, Code takes bytes 1 to 6, the rows 7 to 42, the
    // attribute of Code 43 and the row attributes 44 to 49, which is the size 7 + 14 * 3.
    const std::vector<std::string> body_c = Loop(
        bd,
        {"               .Udt_ボディ明細_C(LLng_CNT).Str_Price_C = StrConv(MidB$(LStr_業務固有, LLng_POS, 1), vbUnicode)",
         "               LLng_POS = LLng_POS + 1",
         "               .Udt_ボディ明細_C(LLng_CNT).Str_Qty_C = StrConv(MidB$(LStr_業務固有, LLng_POS, 1), vbUnicode)",
         "               LLng_POS = LLng_POS + 1"});
    const std::vector<std::string> ebody = Loop(
        ed, {"               .Udt_拡張ボディ明細(LLng_CNT).Str_Memo = StrConv(MidB$(LStr_業務固有, LLng_POS, 10), vbUnicode)",
             "               LLng_POS = LLng_POS + 10"});
    const std::vector<std::string> ebody_c = Loop(
        ed, {"               .Udt_拡張ボディ明細_C(LLng_CNT).Str_Memo_C = StrConv(MidB$(LStr_業務固有, LLng_POS, 1), "
             "vbUnicode)",
             "               LLng_POS = LLng_POS + 1"});
    // MidB$ numbers bytes from 1, so the position must start there and not at 0.
    const std::vector<std::string> open{"            LLng_POS = 1", "            '** 電文の分解 **"};
    const std::vector<std::string> attrs{"            '** アトリビュートの設定 **"};
    const bool keep = which == "split";  // the page split leaves out the head fields of blocks 1 and 2
    const std::string name = which == "split" ? "分解DB" : which == "page" ? "前頁次頁分解DB" : "追加読込分解DB";
    // Block 2 with 2 extended rows runs Name 1 to 20, Memo 21 to 40, Total 41 to 49 and the
    // attributes 50 to 53, equal to 31 + 11 * 2. Flag gets true in each variant because a virtual
    // head item is kept when paging.
    return Routine("Sub Order_" + name + (append ? kAppendSplitArgs : kSplitArgs) + " 'Generated.", true,
                   Cat({Case(1, Cat({open, head("Code", "6", keep), body, attrs, head_c("Code", keep), body_c})),
                        Case(2, Cat({open, head("Name", "20", keep), ebody, head("Total", "9", keep), attrs,
                                     head_c("Name", keep), ebody_c, head_c("Total", keep)})),
                        Case(3, Cat({open, head("Flag", "1", true), body, attrs, head_c("Flag", true), body_c}))}));
}

std::vector<std::string> Assemble() {
    // The two blanks before the ampersand are part of the expected text.
    const std::string add = "LStr_業務固有 = LStr_業務固有  & ";
    const std::string open = "            '** 電文の組立て **";
    // The pieces are appended in the order in which Split cuts them, values first and attributes
    // after; a change to one order has to be made in the other as well.
    const std::vector<std::string> body = Loop("LLng_BD明細数", {"               " + add + ".Udt_ボディ明細(LLng_CNT).Str_Price",
                                                                "               " + add + ".Udt_ボディ明細(LLng_CNT).Str_Qty"});
    const std::vector<std::string> body_c =
        Loop("LLng_BD明細数", {"               " + add + ".Udt_ボディ明細_C(LLng_CNT).Str_Price_C",
                              "               " + add + ".Udt_ボディ明細_C(LLng_CNT).Str_Qty_C"});
    // Name (class M) and Memo (class N) go through LeftWid$ with their byte length, while the
    // items of class A and 9 are appended as they are.
    std::vector<std::string> lines = Routine(
        "Sub Order_組立DB(ByRef LStr_業務固有 As String, ByVal LInt_ブロック As Integer, ByVal LLng_BD明細数 As Long, "
        "ByVal LLng_ED明細数 As Long) 'Generated.",
        false,
        Cat({Case(1, Cat({{open, "            " + add + ".Str_Code"}, body, {"            " + add + ".Str_Code_C"},
                          body_c})),
             Case(2, Cat({{open, "            " + add + "LeftWid$(.Str_Name, 20)"},
                          Loop("LLng_ED明細数",
                               {"               " + add + "LeftWid$(.Udt_拡張ボディ明細(LLng_CNT).Str_Memo, 10)"}),
                          {"            " + add + ".Str_Total", "            " + add + ".Str_Name_C"},
                          Loop("LLng_ED明細数", {"               " + add + ".Udt_拡張ボディ明細_C(LLng_CNT).Str_Memo_C"}),
                          {"            " + add + ".Str_Total_C"}})),
             Case(3, Cat({{open, "            " + add + ".Str_Flag"}, body, {"            " + add + ".Str_Flag_C"},
                          body_c}))}));
    // Index 3 is just after the heading, the one Dim and the comment line, which holds because pos
    // is false here. The buffer is thus emptied before the Select Case, and the case lines append
    // to an empty string.
    lines.insert(lines.begin() + 3, "   LStr_業務固有 = \"\"");
    return lines;
}

// Only the first argument of each call is shifted by the rows read before; the record index stays
// LLng_CNT, since the buffer holds the added rows from 0 on.
std::vector<std::string> AppendFromDB() {
    const std::vector<std::string> body =
        Loop("LLng_追加BD明細数",
             {"               Call DD_Order_BD_Price(LLng_読込済BD明細数 - 1 + LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Price, "
              ".Udt_ボディ明細_C(LLng_CNT).Str_Price_C)",
              "               'Call DD_Order_BD_Qty(LLng_読込済BD明細数 - 1 + LLng_CNT, .Udt_ボディ明細(LLng_CNT).Str_Qty, "
              ".Udt_ボディ明細_C(LLng_CNT).Str_Qty_C)"});
    // Head and tail items are left out in all blocks, Flag included, where the page variant of
    // FromDB keeps Flag.
    return Routine(
        "Sub Order_追加読込fromDB" + kAppendArgs + " 'Generated.", true,
        Cat({Case(1, Cat({{kToScreen}, body})),
             Case(2, Cat({{kToScreen},
                          Loop("LLng_追加ED明細数",
                               {"               Call DD_Order_ED_Memo(LLng_読込済ED明細数 - 1 + LLng_CNT, "
                                ".Udt_拡張ボディ明細(LLng_CNT).Str_Memo, .Udt_拡張ボディ明細_C(LLng_CNT).Str_Memo_C)"})})),
             Case(3, Cat({{kToScreen}, body}))}));
}

TEST_F(DenbunModule, WholeModuleOverThreeBlocks) {
    GenDenbunMdl(h.ctx, "Order");
    // The order is that of the generated module: the plain split comes last, after its page and
    // append variants.
    const std::vector<std::string> expected =
        Cat({kDeclarations, FromDB(false), kInitDB, ToDB(), FromDB(true), Split("page"), Assemble(), AppendFromDB(),
             Split("append"), Split("split")});
    EXPECT_THAT(module(), ElementsAreArray(expected));
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
}

// The base name sets the file name, so the output here is ORDER.des, matching the form name passed
// to the generator.
struct OrderForm : DenbunForm {
    OrderForm() : DenbunForm("ORDER") {}
};

TEST_F(OrderForm, OneHeadItemGivesItsSizeAndCase) {
    rows({{"HD", "Kingaku", "コード", "A", "8", "1"}});
    GenDenbunMdl(h.ctx, "ORDER");
    const std::vector<std::string> m = module();
    EXPECT_THAT(m, Contains("      Case 1"));
    // The value takes 8 bytes and its attribute 1. With no body row there is no term for a detail
    // count.
    EXPECT_THAT(m, Contains("         ORDER_DBSize = 9"));
    EXPECT_THAT(m, Not(Contains("Type T_ORDERBD_R")));
    EXPECT_THAT(h.check({"ORDER.des"}), IsEmpty());
}

// Rows in no block keep their length comment and their record-type member;
// a block no row carries writes nothing; a row without a length counts 0.
TEST_F(DenbunForm, RowsOutsideTheBlocks) {
    // Blocks "12", "x" and "0" all put their row outside the message, and the empty length of the
    // row Empty is stored as Null.
    rows({{"HD", "Code", "コード", "A", "4", "1"},
          {"HD", "Memo", "コード", "A", "10", "1"},
          {"HV", "Stray", "コード", "A", "3", "12"},
          {"HV", "Empty", "コード", "A", "", "x"},
          {"BD", "Price", "数値", "9", "7", "0"}});
    GenDenbunMdl(h.ctx, "Order");
    const std::vector<std::string> m = module();
    EXPECT_THAT(m, Contains("'Private Const LInt_StrayLen = 3"));
    EXPECT_THAT(m, Contains("'Private Const LInt_EmptyLen = 0"));
    // Price is in no block, but the body record type is built from the body rows themselves and
    // still lists it.
    EXPECT_THAT(m, Contains("    Str_Price As String"));
    // Code gives 4 + 1 and Memo 10 + 1, together 16; Stray, Empty and Price add nothing.
    EXPECT_THAT(m, Contains("         Order_DBSize = 16"));
    for (const char* absent : {"'** ブロック 12 **", "      Case 0", "      Case 12", "Str_Stray As String",
                                      "            Call DD_Order_HV_Stray(.Str_Stray, .Str_Stray_C)"})
        EXPECT_THAT(m, Not(Contains(absent)));
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
}

// Of two head items of a block, Code and Code_C, the attribute of Code and
// the value of Code_C would both be Str_Code_C: the value of Code_C is kept
// in Str_Code_C_ wherever the module names it; every attribute keeps its
// member.
TEST_F(DenbunForm, AValueNamedAsAnotherItemsAttributeHasAMemberApart) {
    // The lengths differ so that the split lines tell the two apart: the value of Code_C is cut
    // with 3 bytes, the attribute of Code with 1.
    rows({{"HD", "Code", "コード", "A", "4", "1"}, {"HD", "Code_C", "コード", "A", "3", "1"}});
    GenDenbunMdl(h.ctx, "Order");
    const std::vector<std::string> m = module();
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
    for (const char* line : {"    Str_Code As String", "    Str_Code_C_ As String", "    Str_Code_C As String * 1",
                             "    Str_Code_C_C As String * 1",
                             "            Call DD_Order_HD_Code(.Str_Code, .Str_Code_C)",
                             "            Call DD_Order_HD_Code_C(.Str_Code_C_, .Str_Code_C_C)",
                             "            Call SD_Order_HD_Code_C(.Str_Code_C_)",
                             "            LStr_業務固有 = LStr_業務固有  & .Str_Code_C_",
                             "            LStr_業務固有 = LStr_業務固有  & .Str_Code_C",
                             "            .Str_Code_C_ = StrConv(MidB$(LStr_業務固有, LLng_POS, 3), vbUnicode)",
                             "            .Str_Code_C = StrConv(MidB$(LStr_業務固有, LLng_POS, 1), vbUnicode)"})
        EXPECT_THAT(m, Contains(line));
    // Contains compares whole lines, so the attribute line ending in "* 1" does not count as a
    // match here.
    EXPECT_THAT(m, Not(Contains("    Str_Code_C As String")));
}

TEST_F(DenbunForm, WithoutRowsTheModuleIsWhole) {
    // An empty list still has to go through rows(), which sets the four part counts to 0.
    rows({});
    GenDenbunMdl(h.ctx, "Order");
    const std::vector<std::string> m = module();
    // The plain split is the last routine written, so finding its heading shows that generation
    // ran through to the end with no block to fill in.
    EXPECT_THAT(m, Contains("Sub Order_分解DB" + kSplitArgs + " 'Generated."));
    EXPECT_THAT(m, Not(Contains("      Case 1")));
    EXPECT_THAT(h.check({"Order.des"}), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::database
