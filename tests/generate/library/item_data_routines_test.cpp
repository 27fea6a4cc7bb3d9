// The per-item database interface routines of the screen library: which items
// get DD, SD and VL (and DP and RD in edition pqm), the storage forms of SD by
// type, class and FileSys, the status codes of DD in the status-code form,
// and the documentation copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "analysis/control_table.h"
#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A summary row's attributes.
struct Row {
    // Makes the {} rows of the tests possible: their prefix, abbreviation and type are empty, and
    // item() stores Null for them.
    Row() = default;
    // The defaults describe a left-aligned item of class A without a fixed format. Arguments are
    // positional, so a test that needs a format has to spell out all the columns before it.
    Row(std::string prefix_, std::string abbr_, std::string type_, int length1_, int length2_ = 0,
        std::string align_ = "L", std::string fixed_ = "N", std::string cls_ = "A", std::string precheck_ = "N",
        std::string format_ = "")
        : prefix(std::move(prefix_)),
          abbr(std::move(abbr_)),
          type(std::move(type_)),
          length1(length1_),
          length2(length2_),
          align(std::move(align_)),
          fixed(std::move(fixed_)),
          cls(std::move(cls_)),
          precheck(std::move(precheck_)),
          format(std::move(format_)) {}

    std::string prefix, abbr, type;
    int length1 = 0;
    int length2 = 0;  // 0: empty (equal to the left length)
    std::string align = "L", fixed = "N", cls = "A", precheck = "N", format;
};

// Keeps the three tables that describe the items in step and fills them one item at a time. The
// routines come out in the order of the item() calls. G_Spec on the shell picks the edition: DD,
// SD and VL are written in the default one, DP and RD in pqm.
struct ItemDataRoutines : LibraryForm {
    ItemDataRoutines() {
        layout(kOrder);
        // With these values SD and DD take text parameters, Null is stored as spaces, and
        // QN_ColorSub2 gets 0 as its colour argument. Tests override them after construction.
        h.a.settings.G_FileSys = "0";
        h.a.settings.G_NullZero = "0";
        h.a.settings.G_ItemColor = "0";
    }
    // An item: its control-table entry, item-table entry (number within its
    // part) and summary row.
    void item(const std::string& name, vb::Integer number, const Row& r) {
        analysis::CtrlRec rec;
        rec.ObjName = name;
        rec.ObjClass = "TEXTBOX";
        h.ctx.g.controls.G_Obj.push_back(rec);
        h.item(number, name);
        // LastDe is the number of rows written so far, so its old value is the index of the new
        // row. Putting it back to 0 makes the next item overwrite row 0.
        const int De = h.qnvb.PP.LastDe++;
        // The summary table has 7 head cells and then 15 columns per row, so row 2, column 4 is
        // cell 7 + 30 + 4 = 41. The cells in the expected text follow the same arithmetic, but
        // belong to the form being generated.
        auto set = [&](int k, const vb::Variant& v) { h.qnvb.CP[static_cast<std::size_t>(7 + 15 * De + k)].CuVal = v; };
        // Empty text becomes Null, so a blank attribute is not an empty string in the table.
        auto text = [](const std::string& s) { return s.empty() ? vb::Variant::null() : vb::Variant(s); };
        set(0, text(r.prefix));
        set(1, text(r.abbr));
        set(4, text(r.type));
        set(5, vb::Variant(static_cast<vb::Integer>(r.length1)));
        set(6, r.length2 == 0 ? vb::Variant::null() : vb::Variant(static_cast<vb::Integer>(r.length2)));
        set(8, text(r.align));
        set(9, text(r.fixed));
        set(10, text(r.cls));
        set(11, text(r.precheck));
        set(13, text(r.format));
    }
    // The names of the routines written, in order.
    std::vector<std::string> heads() {
        std::vector<std::string> got;
        // All five emitters run whatever the edition, so a routine that does not belong to it
        // would show up as an extra name. A line is kept by its opening word and cut at the
        // bracket; "End Sub" does not begin with "Sub " and is dropped.
        for (const std::string& l : lines([](GenContext& ctx) {
                 XGenDD(ctx);
                 XGenDP(ctx);
                 XGenRD(ctx);
                 XGenSD(ctx);
                 XGenVL(ctx);
             }))
            if (l.rfind("Sub ", 0) == 0 || l.rfind("Function ", 0) == 0) got.push_back(l.substr(0, l.find('(')));
        return got;
    }
};

TEST_F(ItemDataRoutines, VLReadsTheItemsCellInARow) {
    item("BD_Code", 0, {"BD", "Code", "code", 5});
    item("BD_Name", 1, {"BD", "Name", "name", 20});
    item("BD_Qty", 2, {"BD", "Qty", "numb", 5});
    const std::vector<std::string> got = lines(XGenVL);
    // BD_Qty has number 2 within the body, which starts at cell 7, hence 9 + 15 * De.
    EXPECT_TRUE(HasRun(got, {"Function VL_Order_BD_Qty(ByVal De As Integer) 'Generated.",
                             "   VL_Order_BD_Qty = CP_Order(9 + 15 * De).CuVal", "End Function", ""}));
    // Three routines of four lines each, counting the blank line after each one.
    EXPECT_EQ(got.size(), 12u);
}

// BV counts as a body item and is written as BD, CM_Execute gets no routine, and VL is written for
// body items only. Precheck X keeps HD_Skip out of DD and SD, but not out of DP and RD in pqm,
// whose names drop the prefix.
TEST_F(ItemDataRoutines, WhichItemsGetWhichRoutines) {
    item("BD_Qty", 0, {"BD", "Qty", "numb", 5});
    item("BV_Memo", 1, {"BV", "Memo", "name", 10});
    item("CM_Execute", 0, {});
    item("HD_Code", 0, {"HD", "Code", "code", 4});
    item("HD_Skip", 1, {"HD", "Skip", "code", 4, 0, "L", "N", "A", "X"});
    item("TL_Sum", 0, {"TL", "Sum", "numb", 8});
    EXPECT_THAT(heads(), ElementsAreArray(std::vector<std::string>{
                             "Sub DD_Order_BD_Qty", "Sub DD_Order_BD_Memo", "Sub DD_Order_HD_Code",
                             "Sub DD_Order_TL_Sum", "Sub SD_Order_BD_Qty", "Sub SD_Order_BD_Memo",
                             "Sub SD_Order_HD_Code", "Sub SD_Order_TL_Sum", "Function VL_Order_BD_Qty",
                             "Function VL_Order_BD_Memo"}));
    h.shell.G_Spec = "pqm";
    EXPECT_THAT(heads(), ElementsAreArray(std::vector<std::string>{
                             "Sub DP_Order_Qty", "Sub DP_Order_Memo", "Sub DP_Order_Code", "Sub DP_Order_Skip",
                             "Sub DP_Order_Sum", "Function RD_Order_Qty", "Function RD_Order_Memo",
                             "Function RD_Order_Code", "Function RD_Order_Skip", "Function RD_Order_Sum"}));
}

TEST_F(ItemDataRoutines, DDOfAHeadItemAndOfAVirtualBodyItem) {
    item("BV_Memo", 1, {"BV", "Memo", "name", 10});
    item("HD_Code", 1, {"HD", "Code", "code", 4});
    // BV_Memo is cell 7 + 1 = 8 in row 0 and, being virtual, gets no QN_CtSet or colour call,
    // while HD_Code gets both. The Xor is needed because a comparison with Null gives Null in
    // Visual Basic, so .CuVal <> V alone would miss a change between Null and a value. .CuVal is
    // assigned after that test, which needs the old value.
    EXPECT_THAT(lines(XGenDD), ElementsAreArray(Golden(R"(
Sub DD_Order_BD_Memo(ByVal Pm_De As Integer, ByVal DBItem$, Optional ByVal ErrID) 'Generated.
Dim V, Wk_PxBase As Integer, Wk_TxVariant As Variant
   PP_Order.MaskMode = True
   Wk_PxBase = 15 *  Pm_De
   With CP_Order(8 + Wk_PxBase)
   V = QN_Val3(CP_Order(8 + Wk_PxBase), DBItem$)
   If IsMissing(ErrID) Then ErrID = Cn_Status6
   If (IsNull(.CuVal) Xor IsNull(V)) Or .CuVal <> V Or .StatusC <> ErrID Then
      .StatusC = ErrID: .StatusF = ErrID
   End If
   .CuVal = V
   .TpStr = QN_Format$(CP_Order(8 + Wk_PxBase), .CuVal, 0, True)
   End With
   PP_Order.MaskMode = False
End Sub

Sub DD_Order_HD_Code(ByVal DBItem$, Optional ByVal ErrID) 'Generated.
Dim V
   PP_Order.MaskMode = True
   With CP_Order(1)
   V = QN_Val3(CP_Order(1), DBItem$)
   If IsMissing(ErrID) Then ErrID = Cn_Status6
   If (IsNull(.CuVal) Xor IsNull(V)) Or .CuVal <> V Or .StatusC <> ErrID Then
      .StatusC = ErrID: .StatusF = ErrID
   End If
   .CuVal = V
   .TpStr = QN_Format$(CP_Order(1), .CuVal, 0, True)
   Call QN_CtSet(PP_Order, 1, .TpStr, .TypeA, False)
   Call QN_ColorSub2(PP_Order, CP_Order(1), 0, 1)
   End With
   PP_Order.MaskMode = False
End Sub

)")));
    // Database fields: the value is Null or a field value.
    h.a.settings.G_FileSys = "1";
    h.a.settings.G_ItemColor = "1";
    const std::vector<std::string> got = lines(XGenDD);
    // A field value can be Null, so the parameter loses its $ and Null is turned into an empty
    // string before QN_Val3 is called.
    EXPECT_TRUE(HasRun(got, Golden(R"(
Sub DD_Order_HD_Code(ByVal DBItem, Optional ByVal ErrID) 'Generated.
Dim V
   PP_Order.MaskMode = True
   With CP_Order(1)
   If IsNull(DBItem) Then
      V = QN_Val3(CP_Order(1), "")
   Else
      V = QN_Val3(CP_Order(1), DBItem)
   End If
)")));
    // ItemColor "1" passes the cell's own entry of CL_Order in place of the 0.
    EXPECT_TRUE(HasRun(got, {"   Call QN_ColorSub2(PP_Order, CP_Order(1), CL_Order(1), 1)"}));
    EXPECT_THAT(problems(got), IsEmpty());
}

// DBItem_C$ carries one code with five possible effects: "1" sets Cn_Status2, "2" colour 9, "3"
// shifts BlockNo, "4" notes the cell in InCompletePx and "5" hides the item. All but "4" have a
// counterpart that takes the effect back when another code arrives, so a cell can be filled again
// with a different code.
TEST_F(ItemDataRoutines, DDInTheStatusCodeForm) {
    varnok("1000000000");
    // The value is stored in six digits without its point, four before it and two after, so
    // "012345" is read as 0123.45. As number 3 of the body the item is cell 10.
    item("BD_Price", 3, {"BD", "Price", "numb", 7, 6, "R", "N", "0", "N", "###0.00"});
    // The label shares the abbreviation Price, so FR_Order!LB_Price is shown and hidden together
    // with the column.
    item("LB_Price", 0, {});
    const std::vector<std::string> got = lines(XGenDD);
    // The sign of BlockNo tells whether Cn_EnabledCn has been taken off already, so a repeated "3"
    // does not take it off twice. Code "5" acts on the whole column, rows 0 to 19, but only in the
    // call for row 0; in this form the codes of later rows leave visibility as it is.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub DD_Order_BD_Price(ByVal Pm_De As Integer, ByVal DBItem$, ByVal DBItem_C$) 'Generated.
Dim V, Wk_PxBase As Integer, Wk_TxVariant As Variant
   PP_Order.MaskMode = True
   Wk_PxBase = 15 *  Pm_De
   With CP_Order(10 + Wk_PxBase)
   If Trim$(DBItem$) <> "" Then DBItem$ = Left$(DBItem$, 4) & "." & Mid$(DBItem$, 5)
   V = QN_Val3(CP_Order(10 + Wk_PxBase), DBItem$)
   If DBItem_C$ = "1" Then
      .StatusC = Cn_Status2: .StatusF = Cn_Status2
   Else
      If (IsNull(.CuVal) Xor IsNull(V)) Or .CuVal <> V Or .StatusC <> Cn_Status6 Then
         .StatusC = Cn_Status6: .StatusF = Cn_Status6
      End If
   End If
   If DBItem_C$ = "2" Then
      CL_Order(10 + Wk_PxBase) = 9
   Else
      If CL_Order(10 + Wk_PxBase) Mod 10 = 9 Then CL_Order(10 + Wk_PxBase) = 0
   End If
   If DBItem_C$ = "3" Then
      If CP_Order(10 + Wk_PxBase).BlockNo >= 0 Then
         CP_Order(10 + Wk_PxBase).BlockNo = CP_Order(10 + Wk_PxBase).BlockNo - Cn_EnabledCn
      End If
   Else
      If CP_Order(10 + Wk_PxBase).BlockNo < 0 Then
         CP_Order(10 + Wk_PxBase).BlockNo = CP_Order(10 + Wk_PxBase).BlockNo + Cn_EnabledCn
      End If
   End If
   If DBItem_C$ = "4" Then PP_Order.InCompletePx = 10 + Wk_PxBase
   If Pm_De = 0 Then
Dim Wk_De As Integer
      Wk_De = 0
      Do While Wk_De <= 19
         Wk_TxVariant = QN_TxVariant(PP_Order, 10 + Wk_PxBase + Wk_De * 15)
         If Not IsNull(Wk_TxVariant) Then QN_Controls(PP_Order.CtB + Wk_TxVariant).Visible = (DBItem_C$ <> "5")
         Wk_De = Wk_De + 1
      Loop
      FR_Order!LB_Price.Visible = (DBItem_C$ <> "5")
   End If
   .CuVal = V
   .TpStr = QN_Format$(CP_Order(10 + Wk_PxBase), .CuVal, 0, True)
   Wk_TxVariant = QN_TxVariant(PP_Order, 10 + Wk_PxBase)
   If Not IsNull(Wk_TxVariant) Then
      Call QN_CtSet(PP_Order, 10 + Wk_PxBase, .TpStr, .TypeA, False)
      Call QN_CtSet2(PP_Order, CP_Order(10 + Wk_PxBase))
      Call QN_ColorSub2(PP_Order, CP_Order(10 + Wk_PxBase), 0, Wk_TxVariant)
   End If
   End With
   PP_Order.MaskMode = False
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // Aux8: this row only, through the current-visibility bit.
    varnok("1000000100");
    // &HFDFF has all its bits set but &H200, so the And clears that one and keeps the rest of
    // AutoEnter. The bit is stored before the control is looked up, so a row that has no control
    // at the moment still gets it.
    EXPECT_TRUE(HasRun(lines(XGenDD), Golden(R"(
   If DBItem_C$ = "4" Then PP_Order.InCompletePx = 10 + Wk_PxBase
   If DBItem_C$ <> "5" Then
      CP_Order(10 + Wk_PxBase).AutoEnter = CP_Order(10 + Wk_PxBase).AutoEnter Or Cn_VisibleCur
   Else
      CP_Order(10 + Wk_PxBase).AutoEnter = CP_Order(10 + Wk_PxBase).AutoEnter And &HFDFF
   End If
   Wk_TxVariant = QN_TxVariant(PP_Order, 10 + Wk_PxBase)
   If Not IsNull(Wk_TxVariant) Then QN_Controls(PP_Order.CtB + Wk_TxVariant).Visible = (DBItem_C$ <> "5")
   .CuVal = V
)")));
    // A date with a fixed format: the separators put back into the digits.
    item("HD_Day", 2, {"HD", "Day", "日付", 10, 0, "L", "Y", "0", "N", "yyyy/mm/dd"});
    // HD_Day is cell 2. Eight characters ABCDEFGH become ABCD/EF/GH, and V takes that text
    // directly, without QN_Val3.
    EXPECT_TRUE(HasRun(lines(XGenDD), {"   With CP_Order(2)",
                                       "   V = Left$(DBItem$, 4) & \"/\" & Mid$(DBItem$, 5, 2) & \"/\" & Mid$(DBItem$, 7, 2)",
                                       "   If DBItem_C$ = \"1\" Then"}));
}

// The SD routine of the head item HD_X (cell 1) after its head line.
std::vector<std::string> SDBody(const std::vector<std::string>& branches) {
    // The cases list only the branches, because the closing lines are the same for all of them;
    // the empty string is the blank line after the routine.
    return Cat({branches, {"   End If", "End Sub", ""}});
}

// Shows how a value is brought to its storage width. The text "AB" in width 6 gets four spaces
// behind it, or in front when Alignment is 1. Class M counts characters, so storage length 20 is
// filled up to 10 with double-byte spaces. In the status-code form the other text classes are
// measured with LenWid instead of Len.
TEST_F(ItemDataRoutines, SDStorageFormsOfAFixedWidthRecord) {
    // In the status-code form numbers lose their point. With ###0.00 and length 6, 12.34 is
    // formatted as 0012.34 and cut to 001234, while -12.34 becomes -012.34 and then -01234, so the
    // sign takes the place of one digit. Without a point the negative format begins with a space
    // that LTrim$ removes: -12 gives -0012.
    struct Case {
        const char* what;
        Row row;
        bool status_code_form;
        const char* null_zero;
        std::vector<std::string> want;
    } cases[] = {
        {"text",
         {"HD", "X", "code", 6},
         false,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(6)
   ElseIf CP_Order(1).Alignment = 1 Then
      RSet DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 6 Then DBItem$ = Space$(6 - Len(CP_Order(1).CuVal)) & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 6 Then DBItem$ = DBItem$ & Space$(6 - Len(CP_Order(1).CuVal))
)")},
        {"double-byte text of storage length 20",
         {"HD", "X", "name", 20, 0, "R", "N", "M"},
         false,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = String$(10, "　")
   ElseIf CP_Order(1).Alignment = 1 Then
      RSet DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 10 Then DBItem$ = String$(10 - Len(CP_Order(1).CuVal), "　") & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 10 Then DBItem$ = DBItem$ & String$(10 - Len(CP_Order(1).CuVal), "　")
)")},
        {"number, NullZero",
         {"HD", "X", "numb", 5, 0, "R", "N", "0"},
         false,
         "1",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      If CP_Order(1).Alignment = 1 Then
         RSet DBItem$ = "0"
      Else
         DBItem$ = "0"
      End If
   ElseIf CP_Order(1).Alignment = 1 Then
      RSet DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 5 Then DBItem$ = Space$(5 - Len(CP_Order(1).CuVal)) & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 5 Then DBItem$ = DBItem$ & Space$(5 - Len(CP_Order(1).CuVal))
)")},
        {"date",
         {"HD", "X", "日付", 10},
         false,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(10)
   ElseIf Left$(CP_Order(1).CuVal, 1) = Space$(1) Then
      DBItem$ = CP_Order(1).CuVal
   ElseIf CP_Order(1).Alignment = 1 Then
      RSet DBItem$ = Format$(CDate(CP_Order(1).CuVal), PP_Order.DateSaveFormat)
   Else
      DBItem$ = Format$(CDate(CP_Order(1).CuVal), PP_Order.DateSaveFormat)
)")},
        // A time item stores its value as it is shown.
        {"time",
         {"HD", "X", "時刻", 5},
         false,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(5)
   ElseIf CP_Order(1).Alignment = 1 Then
      RSet DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 5 Then DBItem$ = Space$(5 - Len(CP_Order(1).CuVal)) & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If Len(DBItem$) < 5 Then DBItem$ = DBItem$ & Space$(5 - Len(CP_Order(1).CuVal))
)")},
        {"status-code form: number with a point, storage length 6",
         {"HD", "X", "numb", 7, 6, "R", "N", "0", "N", "###0.00"},
         true,
         "1",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = String$(6, "0")
   Else
      Dim Wk_Str$
      Wk_Str$ = Format$(CP_Order(1).CuVal, String$(4, "0") & "." & String$(2, "0") & ";-" & String$(3, "0") & "." & String$(2, "0"))
      DBItem$ = LTrim$(Left$(Wk_Str$, 4) & Mid$(Wk_Str$, 6))
)")},
        {"status-code form: number without a point, storage length 5",
         {"HD", "X", "numb", 5, 0, "R", "N", "0", "N", "####0"},
         true,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(5)
   Else
      DBItem$ = LTrim$(Format$(CP_Order(1).CuVal, String$(5, "0") & "; -" & String$(4, "0")))
)")},
        {"status-code form: date",
         {"HD", "X", "日付", 10, 0, "L", "Y", "0", "N", "yyyy/mm/dd"},
         true,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(8)
   Else
      DBItem$ = QN_TrimS$(CP_Order(1).CuVal)
      If Len(DBItem$) < 8 Then DBItem$ = DBItem$ & Space$(8 - Len(DBItem$))
)")},
        {"status-code form: text by display width",
         {"HD", "X", "code", 6, 0, "L", "N", "N"},
         true,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = Space$(6)
   ElseIf CP_Order(1).Alignment = 1 Then
      DBItem$ = CP_Order(1).CuVal
      If LenWid(CP_Order(1).CuVal) < 6 Then DBItem$ = Space$(6 - LenWid(CP_Order(1).CuVal)) & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If LenWid(CP_Order(1).CuVal) < 6 Then DBItem$ = DBItem$ & Space$(6 - LenWid(CP_Order(1).CuVal))
)")},
        {"status-code form: double-byte text",
         {"HD", "X", "name", 20, 0, "L", "N", "M"},
         true,
         "0",
         Golden(R"(
   If IsNull(CP_Order(1).CuVal) Then
      DBItem$ = String$(10, "　")
   ElseIf CP_Order(1).Alignment = 1 Then
      DBItem$ = CP_Order(1).CuVal
      If Len(CP_Order(1).CuVal) < 10 Then DBItem$ = String$(10 - Len(CP_Order(1).CuVal), "　") & DBItem$
   Else
      DBItem$ = CP_Order(1).CuVal
      If Len(CP_Order(1).CuVal) < 10 Then DBItem$ = DBItem$ & String$(10 - Len(CP_Order(1).CuVal), "　")
)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One fixture serves all the cases, so both tables are emptied and LastDe goes back to 0.
        // Otherwise the items of earlier cases would remain and more than one routine would be
        // written.
        h.ctx.g.controls.G_Obj.clear();
        h.a.items.G_Item.clear();
        h.qnvb.PP.LastDe = 0;
        h.a.settings.G_SpecVarnok = c.status_code_form;
        h.a.settings.G_Auxili = c.status_code_form ? "1000000000" : "0000000000";
        h.a.settings.G_NullZero = c.null_zero;
        // Number 1 in the head is cell 1, the index used in all the expected branches.
        item("HD_X", 1, c.row);
        const std::vector<std::string> got = lines(XGenSD);
        EXPECT_THAT(got, ElementsAreArray(Cat({{"Sub SD_Order_HD_X(ByRef DBItem$) 'Generated."}, SDBody(c.want)})));
        EXPECT_THAT(problems(got), IsEmpty());
    }
}

// Numbers are not padded for database fields; the value goes over as it is. Null becomes an empty
// string for a String variable, which cannot hold Null, and stays Null otherwise. A date value
// that begins with a space is handed on before CDate is reached.
TEST_F(ItemDataRoutines, SDOfDatabaseFields) {
    h.a.settings.G_FileSys = "2";
    item("BD_Qty", 2, {"BD", "Qty", "数値", 5});
    item("HD_Day", 0, {"HD", "Day", "日付", 10});
    std::vector<std::string> got = lines(XGenSD);
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub SD_Order_BD_Qty(ByVal De As Integer, ByRef DBItem) 'Generated.
Dim Wk_PxBase As Integer
   Wk_PxBase = 15 *  De
   If IsNull(CP_Order(9 + Wk_PxBase).CuVal) Then
      If VarType(DBItem) = vbString Then
         DBItem = ""
      Else
         DBItem = Null
      End If
   Else
      DBItem = CP_Order(9 + Wk_PxBase).CuVal
   End If
End Sub

Sub SD_Order_HD_Day(ByRef DBItem) 'Generated.
   If IsNull(CP_Order(0).CuVal) Then
      If VarType(DBItem) = vbString Then
         DBItem = ""
      Else
         DBItem = Null
      End If
   ElseIf Left$(CP_Order(0).CuVal, 1) = Space$(1) Then
      DBItem = CP_Order(0).CuVal
   ElseIf CP_Order(0).Alignment = 1 Then
      RSet DBItem = Format$(CDate(CP_Order(0).CuVal), PP_Order.DateSaveFormat)
   Else
      DBItem = Format$(CDate(CP_Order(0).CuVal), PP_Order.DateSaveFormat)
   End If
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    h.a.settings.G_NullZero = "1";
    got = lines(XGenSD);
    // NullZero takes the place of the VarType test, so Null is stored as 0 whatever the type of
    // the variable.
    EXPECT_TRUE(HasRun(got, {"   If IsNull(CP_Order(9 + Wk_PxBase).CuVal) Then",
                             "      If CP_Order(9 + Wk_PxBase).Alignment = 1 Then", "         RSet DBItem = \"0\""}));
    // Edition jxt hands Null on without looking at the type of the variable.
    h.shell.G_Spec = "jxt";
    h.a.settings.G_NullZero = "0";
    got = lines(XGenSD);
    EXPECT_TRUE(HasRun(got, {"   If IsNull(CP_Order(0).CuVal) Then", "      DBItem = Null",
                             "   ElseIf Left$(CP_Order(0).CuVal, 1) = Space$(1) Then"}));
}

// Head and tail items have the row parameter too, although their cell index ignores it. TV_Sum is
// 7 + 15 * 20 + 1 = 308, behind the twenty body rows, and as a virtual item it gets no QN_CtSet.
TEST_F(ItemDataRoutines, DPAndRDOfEditionPqm) {
    h.shell.G_Spec = "pqm";
    // RD fills to the right column, 12, and "R" puts the spaces in front, so a value of width 3
    // gets nine of them.
    item("BD_Name", 1, {"BD", "Name", "name", 10, 12, "R"});
    // RD gives a date eight places whatever its length column says; Null and text that is no date
    // both give eight spaces.
    item("HD_Day", 0, {"HD", "Day", "日付", 10});
    // RD returns a number unpadded, with 0@ for both Empty and Null.
    item("TV_Sum", 1, {"TV", "Sum", "numb", 8});
    const std::vector<std::string> got = lines([](GenContext& ctx) {
        XGenDP(ctx);
        XGenRD(ctx);
    });
    // In DP both status tests come before CuVal and ExVal are set, because they compare the new
    // value with the old one.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub DP_Order_Name(ByVal Pm_De As Integer, DBItem) 'Generated.
Dim V, Wk_PxBase As Integer
   PP_Order.MaskMode = True
   Wk_PxBase = 15 *  Pm_De
   V = QN_Val3(CP_Order(8 + Wk_PxBase), CStr(DBItem))
   If CP_Order(8 + Wk_PxBase).CuVal <> V Then CP_Order(8 + Wk_PxBase).StatusC = Cn_Status6: CP_Order(8 + Wk_PxBase).StatusF = Cn_Status6
   If IsNull(CP_Order(8 + Wk_PxBase).CuVal) Xor IsNull(V) Then CP_Order(8 + Wk_PxBase).StatusC = Cn_Status6: CP_Order(8 + Wk_PxBase).StatusF = Cn_Status6
   CP_Order(8 + Wk_PxBase).CuVal = V
   CP_Order(8 + Wk_PxBase).ExVal = V
   CP_Order(8 + Wk_PxBase).TpStr = QN_Format$(CP_Order(8 + Wk_PxBase), CP_Order(8 + Wk_PxBase).CuVal, 0, True)
   Call QN_CtSet(PP_Order, 8 + Wk_PxBase, CP_Order(8 + Wk_PxBase).TpStr, CP_Order(8 + Wk_PxBase).TypeA, False)
   PP_Order.MaskMode = False
End Sub

Sub DP_Order_Day(ByVal Pm_De As Integer, DBItem) 'Generated.
Dim V
   PP_Order.MaskMode = True
   V = QN_Val3(CP_Order(0), CStr(DBItem))
   If CP_Order(0).CuVal <> V Then CP_Order(0).StatusC = Cn_Status6: CP_Order(0).StatusF = Cn_Status6
   If IsNull(CP_Order(0).CuVal) Xor IsNull(V) Then CP_Order(0).StatusC = Cn_Status6: CP_Order(0).StatusF = Cn_Status6
   CP_Order(0).CuVal = V
   CP_Order(0).ExVal = V
   CP_Order(0).TpStr = QN_Format$(CP_Order(0), CP_Order(0).CuVal, 0, True)
   Call QN_CtSet(PP_Order, 0, CP_Order(0).TpStr, CP_Order(0).TypeA, False)
   PP_Order.MaskMode = False
End Sub

Sub DP_Order_Sum(ByVal Pm_De As Integer, DBItem) 'Generated.
Dim V
   PP_Order.MaskMode = True
   V = QN_Val3(CP_Order(308), CStr(DBItem))
   If CP_Order(308).CuVal <> V Then CP_Order(308).StatusC = Cn_Status6: CP_Order(308).StatusF = Cn_Status6
   If IsNull(CP_Order(308).CuVal) Xor IsNull(V) Then CP_Order(308).StatusC = Cn_Status6: CP_Order(308).StatusF = Cn_Status6
   CP_Order(308).CuVal = V
   CP_Order(308).ExVal = V
   CP_Order(308).TpStr = QN_Format$(CP_Order(308), CP_Order(308).CuVal, 0, True)
   PP_Order.MaskMode = False
End Sub

Function RD_Order_Name(ByVal De As Integer) 'Generated.
Dim Wk_Str$, Wk_PxBase As Integer
   Wk_PxBase = 15 *  De
   If IsNull(CP_Order(8 + Wk_PxBase).CuVal) Then
      RD_Order_Name = Space$(12)
   Else
      Wk_Str$ = CStr(CP_Order(8 + Wk_PxBase).CuVal)
      If LenWid(Wk_Str$) < 12 Then
         RD_Order_Name = Space$(12 - LenWid(Wk_Str$)) & CStr(CP_Order(8 + Wk_PxBase).CuVal)
      Else
         RD_Order_Name = CStr(CP_Order(8 + Wk_PxBase).CuVal)
      End If
   End If
End Function

Function RD_Order_Day(ByVal De As Integer) 'Generated.
Dim Wk_Str$
   If IsNull(CP_Order(0).CuVal) Then
      RD_Order_Day = Space$(8)
   ElseIf Not IsDate(CP_Order(0).CuVal) Then
      RD_Order_Day = Space$(8)
   Else
      RD_Order_Day = Format$(CP_Order(0).CuVal, "YYYYMMDD")
   End If
End Function

Function RD_Order_Sum(ByVal De As Integer) 'Generated.
Dim Wk_Str$
   If IsEmpty(CP_Order(308).CuVal) Then
      RD_Order_Sum = 0@
   ElseIf IsNull(CP_Order(308).CuVal) Then
      RD_Order_Sum = 0@
   Else
      RD_Order_Sum = CP_Order(308).CuVal
   End If
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(ItemDataRoutines, TheDocumentationCopyDeclaresTheRoutinesEmpty) {
    item("BD_Qty", 0, {"BD", "Qty", "numb", 5});
    // This test needs two outputs side by side, so it clears the list, opens both sinks itself and
    // calls the emitters directly instead of through lines().
    h.ctx.g.outputs.clear();
    OutputSink& copy = OpenOutput(h.ctx, h.dir / "DOC" / "ORDER.FPR");
    OutputSink& library = OpenOutput(h.ctx, h.dir / "ORDER.FPR");
    h.ctx.g.G_DocCopy = true;
    // The flag and the pointer below work as a pair: G_DocNo names the sink that receives the
    // copy.
    h.ctx.g.G_DocNo = &copy;
    XGenDD(h.ctx);
    XGenSD(h.ctx);
    XGenVL(h.ctx);
    EXPECT_GT(test_support::GenHarness::lines_of(library).size(), 20u);
    // The copy keeps the head with its full parameter list, the end line and the blank line of
    // each routine, while the bodies go to the library alone.
    EXPECT_THAT(test_support::GenHarness::lines_of(copy), ElementsAreArray(Golden(R"(
Sub DD_Order_BD_Qty(ByVal Pm_De As Integer, ByVal DBItem$, Optional ByVal ErrID) 'Generated.
End Sub

Sub SD_Order_BD_Qty(ByVal De As Integer, ByRef DBItem$) 'Generated.
End Sub

Function VL_Order_BD_Qty(ByVal De As Integer) 'Generated.
End Function

)")));
}

}  // namespace
}  // namespace korvale::generate::testing
