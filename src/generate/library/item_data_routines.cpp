// The per-item database interface routines of the screen library, through
// which database code moves values between a record and the screen without
// knowing the screen's cell layout: DD_<FormBase>_<Part>_<Short> (stored
// value into the cell and control), SD_... (current value into storage form),
// VL_... (current value of a row item), and in edition pqm DP_<FormBase>_<Short>
// and RD_<FormBase>_<Short>.  The documentation copy declares the same
// routines with empty bodies.
#include "analysis/item_table.h"
#include "analysis/summary_load.h"
#include "generate/library/block_routines.h"
#include "generate/library/emit_helpers.h"
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate {

namespace {

std::string TextOf(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? std::string() : vb::CStr(v); }

std::string Decimal(vb::Long v) { return std::to_string(v); }

// A double quote inside generated text.
const std::string Q = "\"";
// The double-byte blank that fills double-byte text fields.
const std::string kWideBlank = "　";

// One data item of the control table as the routines name and store it.
struct DataItem {
    std::string name;    // full control name, trailing blanks removed
    std::string prefix;  // its first three characters in upper case
    std::string part;    // "HD", "BD", "ED" or "TL"
    std::string short_name;
    bool control = false;  // HD_, BD_, ED_ or TL_ (not a virtual item)
    bool row_item = false; // body or extended body
    // For row items the text ends in "+ Wk_PxBase", so a printed routine that uses it must first
    // declare and set that variable.
    std::string px;      // the cell index as the code writes it
    std::string tx;      // head and tail: the control index
    std::string per_row; // row items: items per row
    // Stays -1 when no summary row carries the item's short name; the attributes below are then
    // empty and both lengths 0.
    vb::Integer row = -1;  // summary row, -1 when none

    // Attributes of the summary row.
    std::string type, cls, format, align, fixed;
    vb::Long n = 0;  // storage length (double-byte text not halved)
    vb::Long w = 0;  // right-column length, else left
};

// k counts from 1. A G_Auxili shorter than k characters counts as off, so AuxOn(ctx, 8) is false
// for "1".
bool AuxOn(const GenContext& ctx, std::size_t k) {
    const std::string& aux = ctx.a.settings.G_Auxili;
    return aux.size() >= k && aux[k - 1] == '1';
}

bool StatusCodeForm(const GenContext& ctx) { return ctx.a.settings.G_SpecVarnok && AuxOn(ctx, 1); }

// FileSys "1" (Jet) and "2" (ODBC) store database fields; every other value a
// fixed-width text record.
bool FixedWidthRecord(const GenContext& ctx) {
    return ctx.a.settings.G_FileSys != "1" && ctx.a.settings.G_FileSys != "2";
}

vb::Long LongOf(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? 0 : vb::CLng(v); }

// The item of a control-table entry; false for entries that are no data item.
bool MakeDataItem(const GenContext& ctx, const analysis::CtrlRec& rec, DataItem& item) {
    // The control name alone decides the part: "bd_Qty" gives prefix "BD_", part "BD" and short
    // name "Qty". The V prefixes lead to the same parts but leave control false, and the writers
    // then omit the code that touches a control. On a false return the item is only partly filled
    // and must not be used.
    item.name = vb::RTrim(rec.ObjName);
    item.prefix = vb::UCase(vb::Left(item.name, 3));
    const std::string& p = item.prefix;
    if (p == "HD_" || p == "HV_") item.part = "HD";
    else if (p == "BD_" || p == "BV_") item.part = "BD";
    else if (p == "ED_" || p == "EV_") item.part = "ED";
    else if (p == "TL_" || p == "TV_") item.part = "TL";
    else return false;
    item.short_name = vb::Mid(item.name, 4);
    item.control = p == "HD_" || p == "BD_" || p == "ED_" || p == "TL_";
    item.row_item = item.part == "BD" || item.part == "ED";

    const analysis::PartCounts& c = ctx.a.counts;
    // px is VB source text, not a number. With G_BdPx 10 and item number 3 a body item gets "13 +
    // Wk_PxBase", the base being per_row times the row; a head item of number 3 gets just "3".
    // Cell index and control index use different offsets, hence the separate tx.
    const vb::Long i = analysis::ItemNoGet(ctx.a.items, item.name);
    if (item.part == "HD") {
        item.px = Decimal(i);
        item.tx = Decimal(i + c.G_HdTx);
    } else if (item.part == "TL") {
        item.px = Decimal(i + c.G_TlPx);
        item.tx = Decimal(i + c.G_TlTx);
    } else if (item.part == "BD") {
        item.px = Decimal(i + c.G_BdPx) + " + Wk_PxBase";
        item.per_row = c.G_BdNStr;
    } else {
        item.px = Decimal(i + c.G_EdPx) + " + Wk_PxBase";
        item.per_row = c.G_EdNStr;
    }

    const std::string wanted = vb::UCase(item.short_name);
    // The match ignores case and the first row that fits wins. The short name goes without its
    // part, so HD_Code and BD_Code read the same summary row.
    for (vb::Integer De = 0; De < ctx.qnvb.PP.LastDe; ++De) {
        if (vb::UCase(TextOf(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, De))) != wanted) continue;
        item.row = De;
        item.type = vb::Trim(TextOf(runtime::VL_QNVB_BD_TypeNm(ctx.qnvb, De)));
        item.cls = TextOf(runtime::VL_QNVB_BD_Class(ctx.qnvb, De));
        item.format = TextOf(runtime::VL_QNVB_BD_FormatCh(ctx.qnvb, De));
        item.align = TextOf(runtime::VL_QNVB_BD_Align(ctx.qnvb, De));
        item.fixed = TextOf(runtime::VL_QNVB_BD_Fixed(ctx.qnvb, De));
        // The true argument keeps double-byte text unhalved: a class "M" row of length 20 has n =
        // 20 here, and WriteSDFixedWidth halves it where it counts characters.
        item.n = LongOf(DBLengthFun(ctx, De, true));
        const vb::Variant right = LengthCell(runtime::VL_QNVB_BD_Length2(ctx.qnvb, De));
        item.w = vb::IsNull(right) || vb::IsEmpty(right) ? LongOf(LengthCell(runtime::VL_QNVB_BD_Length1(ctx.qnvb, De)))
                                                          : LongOf(right);
        break;
    }
    return true;
}

// Walks the control table: each data item once (an entry of the same name as
// one already handled would repeat its routine), the items of pre-check code
// "X" passed over when skip_x.
template <typename Write>
void ForEachDataItem(GenContext& ctx, bool skip_x, Write write) {
    std::vector<std::string> done;
    // The table in ctx.g is walked, not the one of the analysis, so data items among the controls
    // added during the generation get their routines too.
    for (const analysis::CtrlRec& rec : ctx.g.controls.G_Obj) {
        DataItem item;
        if (!MakeDataItem(ctx, rec, item)) continue;
        if (skip_x && analysis::ItemPreCheckGet(ctx.qnvb, item.name) == "X") continue;
        const std::string key = vb::UCase(item.name);
        if (!done.empty() && done.back() == key) continue;
        done.push_back(key);
        write(item);
    }
}

// The routine's head and end also in the documentation copy, with an empty body.
void DocCopy(GenContext& ctx, const std::string& head, const std::string& end) {
    if (!ctx.g.G_DocCopy || ctx.g.G_DocNo == nullptr) return;
    ctx.g.G_DocNo->print(head);
    ctx.g.G_DocNo->print(end);
    ctx.g.G_DocNo->print("");
}

// The part goes into the name, not the prefix: HV_Code of form base "Ord" gives DD_Ord_HD_Code.
std::string RoutineBase(const GenContext& ctx, const std::string& kind, const DataItem& item) {
    return kind + "_" + ctx.a.form.G_FormBase + "_" + item.part + "_" + item.short_name;
}

// The position (from 1) of the decimal point in a numeric item's format, 0 when none.
vb::Long PointPosition(const DataItem& item) { return vb::InStr(item.format, "."); }

// The integer digits of a stored number: the point's position counted from
// the right end of the storage length.
vb::Long IntegerDigits(const DataItem& item) { return PointPosition(item) + item.n - vb::Len(item.format); }

// Prints the Sub that stores a value: it converts the value to V, compares V with the cell, then
// stores it and refreshes the control. The comparison has to come before .CuVal is set, since it
// looks at the old value to decide whether the status changes. In the status-code form DBItem_C$
// steers status, colour, block and visibility; in other forms ErrID gives the status. The printed
// body has no early exit, so MaskMode, set True at its start, gets back to False at its end.
void WriteDD(GenContext& ctx, const LibNames& n, const DataItem& item) {
    OutputSink& out = ctx.out();
    const std::string& pp = n.PP;
    const bool sf = StatusCodeForm(ctx);
    const bool fixed_width = FixedWidthRecord(ctx);
    const std::string cell = n.CP + "(" + item.px + ")";
    std::string params = item.row_item ? "ByVal Pm_De As Integer, " : "";
    if (sf)
        params += "ByVal DBItem$, ByVal DBItem_C$";
    else
        params += fixed_width ? "ByVal DBItem$, Optional ByVal ErrID" : "ByVal DBItem, Optional ByVal ErrID";
    const std::string head = "Sub " + RoutineBase(ctx, "DD", item) + "(" + params + ") 'Generated.";
    DocCopy(ctx, head, "End Sub");
    out.print(head);
    if (item.row_item) {
        out.print("Dim V, Wk_PxBase As Integer, Wk_TxVariant As Variant");
        out.print("   " + pp + ".MaskMode = True");
        out.print("   Wk_PxBase = " + item.per_row + " *  Pm_De");
    } else {
        out.print("Dim V");
        out.print("   " + pp + ".MaskMode = True");
    }
    out.print("   With " + cell);
    if (sf && analysis::NumClassFun(item.type) && PointPosition(item) > 0) {
        // The stored digits have no point, so its place is counted from the right. For format
        // "##0.00" and n = 5 the point is character 4 of 6, k = 4 + 5 - 6 = 3, and "12345" becomes
        // "123.45". A blank DBItem$ is left alone, as it would otherwise turn into a lone point.
        const vb::Long k = IntegerDigits(item);
        out.print("   If Trim$(DBItem$) <> " + Q + Q + " Then DBItem$ = Left$(DBItem$, " + Decimal(k) + ") & " + Q +
                  "." + Q + " & Mid$(DBItem$, " + Decimal(k + 1) + ")");
    }
    // The status-code form declares the parameter as DBItem$, which VB also accepts as DBItem. A
    // String is never Null, so there the Else branch is the one that runs.
    if (!fixed_width) {
        out.print("   If IsNull(DBItem) Then");
        out.print("      V = QN_Val3(" + cell + ", " + Q + Q + ")");
        out.print("   Else");
        out.print("      V = QN_Val3(" + cell + ", DBItem)");
        out.print("   End If");
    } else if (sf && item.fixed == "Y" && !item.format.empty()) {
        // An item with Fixed "Y" gets its separators back from the format, without QN_Val3:
        // "20240131" under "yyyy/mm/dd" gives "2024/01/31". An empty format is ruled out above
        // because it would leave nothing after "V = ".
        out.print("   V = " + DateEditExpr(item.format));
    } else {
        out.print("   V = QN_Val3(" + cell + ", DBItem$)");
    }
    if (!sf) {
        // A caller that leaves out ErrID gets Cn_Status6. The Xor catches a change to or from
        // Null, for which <> gives Null and not True; two Nulls with an equal status leave the
        // status as it is.
        out.print("   If IsMissing(ErrID) Then ErrID = Cn_Status6");
        out.print("   If (IsNull(.CuVal) Xor IsNull(V)) Or .CuVal <> V Or .StatusC <> ErrID Then");
        out.print("      .StatusC = ErrID: .StatusF = ErrID");
        out.print("   End If");
    } else {
        // DBItem_C$ is tested afresh for each code. Codes 2, 3 and 5 are undone by a later call
        // with another code: a colour ending in 9 goes back to 0, the block number is raised
        // again, the control is shown. Code 4 just records the cell's index in InCompletePx.
        const std::string cl = "CL_" + n.FormBase + "(" + item.px + ")";
        const std::string code = "   If DBItem_C$ = " + Q;
        out.print(code + "1" + Q + " Then");
        out.print("      .StatusC = Cn_Status2: .StatusF = Cn_Status2");
        out.print("   Else");
        out.print("      If (IsNull(.CuVal) Xor IsNull(V)) Or .CuVal <> V Or .StatusC <> Cn_Status6 Then");
        out.print("         .StatusC = Cn_Status6: .StatusF = Cn_Status6");
        out.print("      End If");
        out.print("   End If");
        out.print(code + "2" + Q + " Then");
        out.print("      " + cl + " = 9");
        out.print("   Else");
        out.print("      If " + cl + " Mod 10 = 9 Then " + cl + " = 0");
        out.print("   End If");
        out.print(code + "3" + Q + " Then");
        // The sign of BlockNo tells whether the offset has been taken off, so repeating code 3
        // does not take it off twice. This needs Cn_EnabledCn to be larger than the block numbers:
        // if it were 100, block 2 would become -98, and adding 100 would restore 2.
        out.print("      If " + cell + ".BlockNo >= 0 Then");
        out.print("         " + cell + ".BlockNo = " + cell + ".BlockNo - Cn_EnabledCn");
        out.print("      End If");
        out.print("   Else");
        out.print("      If " + cell + ".BlockNo < 0 Then");
        out.print("         " + cell + ".BlockNo = " + cell + ".BlockNo + Cn_EnabledCn");
        out.print("      End If");
        out.print("   End If");
        out.print(code + "4" + Q + " Then " + pp + ".InCompletePx = " + item.px);
        const std::string shown = ".Visible = (DBItem_C$ <> " + Q + "5" + Q + ")";
        const std::string label = "LB_" + item.short_name;
        if (item.control && !item.row_item) {
            out.print("   " + n.CtlExpr + "+ QN_TxVariant(" + pp + ", " + item.px + "))" + shown);
            // BlockNoChangedSub works from a summary row, so an item without one gets no label
            // code.
            if (item.row >= 0) BlockNoChangedSub(ctx, label, item.row, kLabelFromStatusCode);
        } else if (item.control && !AuxOn(ctx, 8)) {
            // The call for row 0 shows or hides the item in every row and its label.
            const std::string& last_row =
                item.part == "BD" ? ctx.a.counts.G_BodyRowsStr : ctx.a.counts.G_EBodyRowsStr;
            out.print("   If Pm_De = 0 Then");
            out.print("Dim Wk_De As Integer");
            out.print("      Wk_De = 0");
            out.print("      Do While Wk_De <= " + last_row);
            // px holds "+ Wk_PxBase", which is 0 because this code runs only for Pm_De = 0; adding
            // Wk_De * per_row then reaches the same item in row Wk_De. Rows whose QN_TxVariant is
            // Null are passed over.
            out.print("         Wk_TxVariant = QN_TxVariant(" + pp + ", " + item.px + " + Wk_De * " + item.per_row + ")");
            out.print("         If Not IsNull(Wk_TxVariant) Then " + n.CtlExpr + "+ Wk_TxVariant)" + shown);
            out.print("         Wk_De = Wk_De + 1");
            out.print("      Loop");
            if (item.row >= 0) BlockNoChangedSub(ctx, label, item.row, kLabelFromStatusCode);
            out.print("   End If");
        } else if (item.control) {
            // Aux8: this row only, through the current-visibility bit.
            out.print("   If DBItem_C$ <> " + Q + "5" + Q + " Then");
            out.print("      " + cell + ".AutoEnter = " + cell + ".AutoEnter Or Cn_VisibleCur");
            out.print("   Else");
            // &HFDFF has every bit but &H200 set, so this And clears that bit alone and leaves the
            // other AutoEnter flags.
            out.print("      " + cell + ".AutoEnter = " + cell + ".AutoEnter And &HFDFF");
            out.print("   End If");
            out.print("   Wk_TxVariant = QN_TxVariant(" + pp + ", " + item.px + ")");
            out.print("   If Not IsNull(Wk_TxVariant) Then " + n.CtlExpr + "+ Wk_TxVariant)" + shown);
        }
    }
    out.print("   .CuVal = V");
    out.print("   .TpStr = QN_Format$(" + cell + ", .CuVal, 0, True)");
    if (item.control) {
        const std::string colour = ctx.a.settings.G_ItemColor == "1" ? "CL_" + n.FormBase + "(" + item.px + ")" : "0";
        const std::string ind = item.row_item ? "      " : "   ";
        // A head or tail control has a fixed index, written as a number. A row item's index is
        // asked for at run time and may be Null; the cell's value and text are then stored all the
        // same and the control is not touched.
        const std::string tx = item.row_item ? "Wk_TxVariant" : item.tx;
        if (item.row_item) {
            out.print("   Wk_TxVariant = QN_TxVariant(" + pp + ", " + item.px + ")");
            out.print("   If Not IsNull(Wk_TxVariant) Then");
        }
        out.print(ind + "Call QN_CtSet(" + pp + ", " + item.px + ", .TpStr, .TypeA, False)");
        if (ctx.a.settings.G_SpecVarnok) out.print(ind + "Call QN_CtSet2(" + pp + ", " + cell + ")");
        out.print(ind + "Call QN_ColorSub2(" + pp + ", " + cell + ", " + colour + ", " + tx + ")");
        if (item.row_item) out.print("   End If");
    }
    out.print("   End With");
    out.print("   " + pp + ".MaskMode = False");
    out.print("End Sub");
    out.print("");
}

// SD of a fixed-width record: the value as text of the storage width.
void WriteSDFixedWidth(GenContext& ctx, const DataItem& item, const std::string& cell) {
    // Each path prints an If with its Else and leaves the block open; WriteSD prints the closing
    // End If, for this helper and for WriteSDFields alike.
    OutputSink& out = ctx.out();
    const bool sf = StatusCodeForm(ctx);
    const bool numeric = analysis::NumClassFun(item.type);
    const bool date = item.type == "日付";
    const bool time = item.type == "時刻";
    const bool wide = item.cls == "M";
    const std::string n = Decimal(item.n);
    // Class "M" lengths count two for each double-byte character, so n = 20 stands for 10
    // characters.
    const std::string m = Decimal(item.n / 2);
    const std::string value = cell + ".CuVal";

    out.print("   If IsNull(" + value + ") Then");
    // A null number becomes zeros only under NullZero. The status-code form fills the width, n = 5
    // giving "00000"; other forms set a single "0", which RSet puts at the right end of DBItem$
    // without changing the length the caller passed.
    if (numeric && NullZeroOn(ctx)) {
        if (sf) {
            out.print("      DBItem$ = String$(" + n + ", " + Q + "0" + Q + ")");
        } else {
            out.print("      If " + cell + ".Alignment = 1 Then");
            out.print("         RSet DBItem$ = " + Q + "0" + Q);
            out.print("      Else");
            out.print("         DBItem$ = " + Q + "0" + Q);
            out.print("      End If");
        }
    } else if (wide) {
        out.print("      DBItem$ = String$(" + m + ", " + Q + kWideBlank + Q + ")");
    } else {
        out.print("      DBItem$ = Space$(" + n + ")");
    }

    if (sf && (date || time)) {
        out.print("   Else");
        out.print("      DBItem$ = QN_TrimS$(" + value + ")");
        out.print("      If Len(DBItem$) < " + n + " Then DBItem$ = DBItem$ & Space$(" + n + " - Len(DBItem$))");
    } else if (!sf && date) {
        // A value that begins with a blank goes out as it stands, because CDate raises an error on
        // text that is no date, such as blanks between separators.
        out.print("   ElseIf Left$(" + value + ", 1) = Space$(1) Then");
        out.print("      DBItem$ = " + value);
        out.print("   ElseIf " + cell + ".Alignment = 1 Then");
        out.print("      RSet DBItem$ = Format$(CDate(" + value + "), PP_" + ctx.a.form.G_FormBase + ".DateSaveFormat)");
        out.print("   Else");
        out.print("      DBItem$ = Format$(CDate(" + value + "), PP_" + ctx.a.form.G_FormBase + ".DateSaveFormat)");
    } else if (sf && numeric) {
        // Digits without the decimal point, a leading minus when negative.
        if (PointPosition(item) == 0) {
            out.print("   Else");
            // The second format section serves negatives and has one zero fewer, as the minus
            // takes a place: with n = 5, 12 gives "00012" and -12 gives " -0012", which LTrim$
            // brings to "-0012".
            out.print("      DBItem$ = LTrim$(Format$(" + value + ", String$(" + n + ", " + Q + "0" + Q + ") & " + Q +
                      "; -" + Q + " & String$(" + Decimal(item.n - 1) + ", " + Q + "0" + Q + ")))");
        } else {
            const vb::Long k = IntegerDigits(item);
            const std::string zeros_k = "String$(" + Decimal(k) + ", " + Q + "0" + Q + ")";
            const std::string zeros_f = "String$(" + Decimal(item.n - k) + ", " + Q + "0" + Q + ")";
            out.print("   Else");
            out.print("      Dim Wk_Str$");
            out.print("      Wk_Str$ = Format$(" + value + ", " + zeros_k + " & " + Q + "." + Q + " & " + zeros_f + " & " +
                      Q + ";-" + Q + " & String$(" + Decimal(k - 1) + ", " + Q + "0" + Q + ") & " + Q + "." + Q +
                      " & " + zeros_f + ")");
            // Mid$ starts at k + 2 to step over the point. With n = 5 and k = 3, 1.5 is formatted
            // as "001.50" and stored as "00150", and -12.34 is stored as "-1234". Both take five
            // characters, and WriteDD puts the point back at the same k.
            out.print("      DBItem$ = LTrim$(Left$(Wk_Str$, " + Decimal(k) + ") & Mid$(Wk_Str$, " + Decimal(k + 2) + "))");
        }
    } else if (sf) {
        // Text padded to the storage width, on the left when right-aligned.
        const std::string len = item.cls == "N" ? "LenWid(" : "Len(";
        const std::string width = wide ? m : n;
        auto fill = [&](const std::string& count) {
            return wide ? "String$(" + count + ", " + Q + kWideBlank + Q + ")" : "Space$(" + count + ")";
        };
        const std::string short_of = len + value + ") < " + width;
        const std::string missing = width + " - " + len + value + ")";
        out.print("   ElseIf " + cell + ".Alignment = 1 Then");
        out.print("      DBItem$ = " + value);
        out.print("      If " + short_of + " Then DBItem$ = " + fill(missing) + " & DBItem$");
        out.print("   Else");
        out.print("      DBItem$ = " + value);
        out.print("      If " + short_of + " Then DBItem$ = DBItem$ & " + fill(missing));
    } else {
        // Text and numbers outside the status-code form (a time item too, whose
        // value is stored as it is shown).
        const std::string width = wide ? m : n;
        const std::string missing = width + " - Len(" + value + ")";
        const std::string fill =
            wide ? "String$(" + missing + ", " + Q + kWideBlank + Q + ")" : "Space$(" + missing + ")";
        out.print("   ElseIf " + cell + ".Alignment = 1 Then");
        out.print("      RSet DBItem$ = " + value);
        out.print("      If Len(DBItem$) < " + width + " Then DBItem$ = " + fill + " & DBItem$");
        out.print("   Else");
        out.print("      DBItem$ = " + value);
        out.print("      If Len(DBItem$) < " + width + " Then DBItem$ = DBItem$ & " + fill);
    }
}

// SD of database fields.
void WriteSDFields(GenContext& ctx, const DataItem& item, const std::string& cell) {
    OutputSink& out = ctx.out();
    const std::string value = cell + ".CuVal";
    out.print("   If IsNull(" + value + ") Then");
    if (item.type == "数値" && NullZeroOn(ctx)) {
        out.print("      If " + cell + ".Alignment = 1 Then");
        out.print("         RSet DBItem = " + Q + "0" + Q);
        out.print("      Else");
        out.print("         DBItem = " + Q + "0" + Q);
        out.print("      End If");
    } else if (ctx.shell.G_Spec == "jxt") {
        out.print("      DBItem = Null");
    } else {
        // Outside edition jxt the caller's variable decides: a String cannot hold Null, so it gets
        // "", and any other type gets Null.
        out.print("      If VarType(DBItem) = vbString Then");
        out.print("         DBItem = " + Q + Q);
        out.print("      Else");
        out.print("         DBItem = Null");
        out.print("      End If");
    }
    if (item.type == "日付") {
        out.print("   ElseIf Left$(" + value + ", 1) = Space$(1) Then");
        out.print("      DBItem = " + value);
        out.print("   ElseIf " + cell + ".Alignment = 1 Then");
        out.print("      RSet DBItem = Format$(CDate(" + value + "), PP_" + ctx.a.form.G_FormBase + ".DateSaveFormat)");
        out.print("   Else");
        out.print("      DBItem = Format$(CDate(" + value + "), PP_" + ctx.a.form.G_FormBase + ".DateSaveFormat)");
    } else {
        out.print("   Else");
        out.print("      DBItem = " + value);
    }
}

// Prints the Sub that hands a cell's current value back through its ByRef parameter; the cell is
// only read. FixedWidthRecord decides both the parameter, DBItem$ or DBItem, and the helper that
// prints the body, so the two must be changed together.
void WriteSD(GenContext& ctx, const LibNames& n, const DataItem& item) {
    OutputSink& out = ctx.out();
    const bool fixed_width = FixedWidthRecord(ctx);
    const std::string param = fixed_width ? "ByRef DBItem$" : "ByRef DBItem";
    const std::string head = "Sub " + RoutineBase(ctx, "SD", item) + "(" +
                             (item.row_item ? "ByVal De As Integer, " : "") + param + ") 'Generated.";
    DocCopy(ctx, head, "End Sub");
    out.print(head);
    if (item.row_item) {
        out.print("Dim Wk_PxBase As Integer");
        out.print("   Wk_PxBase = " + item.per_row + " *  De");
    }
    const std::string cell = n.CP + "(" + item.px + ")";
    if (fixed_width)
        WriteSDFixedWidth(ctx, item, cell);
    else
        WriteSDFields(ctx, item, cell);
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

// For row items only, since it multiplies by per_row, which is empty for head and tail items. The
// index is built afresh because px refers to Wk_PxBase, which this one-line function does not
// declare. With G_BdPx 10, item number 3 and four items per row, row 2 reads cell 13 + 4 * 2 = 21.
void WriteVL(GenContext& ctx, const LibNames& n, const DataItem& item) {
    const std::string name = RoutineBase(ctx, "VL", item);
    const std::string head = "Function " + name + "(ByVal De As Integer) 'Generated.";
    DocCopy(ctx, head, "End Function");
    const analysis::PartCounts& c = ctx.a.counts;
    const vb::Long i = analysis::ItemNoGet(ctx.a.items, item.name);
    const vb::Long first = item.part == "BD" ? c.G_BdPx : c.G_EdPx;
    ctx.out().print(head);
    ctx.out().print("   " + name + " = " + n.CP + "(" + Decimal(i + first) + " + " + item.per_row + " * De).CuVal");
    ctx.out().print("End Function");
    ctx.out().print("");
}

// Prints the routine that stores a value in edition pqm. It takes no status code or ErrID: a
// changed value gets Cn_Status6, and ExVal is set along with CuVal. The name leaves out the part,
// and Pm_De is declared for head and tail items too, whose body does not use it.
void WriteDP(GenContext& ctx, const LibNames& n, const DataItem& item) {
    OutputSink& out = ctx.out();
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(" + item.px + ")";
    const std::string head = "Sub DP_" + n.FormBase + "_" + item.short_name + "(ByVal Pm_De As Integer, DBItem) 'Generated.";
    DocCopy(ctx, head, "End Sub");
    out.print(head);
    if (item.row_item) {
        out.print("Dim V, Wk_PxBase As Integer");
        out.print("   " + pp + ".MaskMode = True");
        out.print("   Wk_PxBase = " + item.per_row + " *  Pm_De");
    } else {
        out.print("Dim V");
        out.print("   " + pp + ".MaskMode = True");
    }
    const std::string changed = " Then " + cell + ".StatusC = Cn_Status6: " + cell + ".StatusF = Cn_Status6";
    out.print("   V = QN_Val3(" + cell + ", CStr(DBItem))");
    // When one side is Null, <> yields Null and this If is not taken; the Xor on the next line
    // catches that case. Both must come before CuVal is replaced.
    out.print("   If " + cell + ".CuVal <> V" + changed);
    out.print("   If IsNull(" + cell + ".CuVal) Xor IsNull(V)" + changed);
    out.print("   " + cell + ".CuVal = V");
    out.print("   " + cell + ".ExVal = V");
    out.print("   " + cell + ".TpStr = QN_Format$(" + cell + ", " + cell + ".CuVal, 0, True)");
    if (item.control)
        out.print("   Call QN_CtSet(" + pp + ", " + item.px + ", " + cell + ".TpStr, " + cell + ".TypeA, False)");
    out.print("   " + pp + ".MaskMode = False");
    out.print("End Sub");
    out.print("");
}

// Prints a Function that returns the value in a shape set by its type: eight characters for a
// date, the number itself for numeric types, text padded to w for the rest. A Null value gives
// eight blanks, 0 or w blanks, so the caller does not have to handle Null.
void WriteRD(GenContext& ctx, const LibNames& n, const DataItem& item) {
    OutputSink& out = ctx.out();
    const std::string name = "RD_" + n.FormBase + "_" + item.short_name;
    const std::string cell = n.CP + "(" + item.px + ")";
    const std::string value = cell + ".CuVal";
    const std::string head = "Function " + name + "(ByVal De As Integer) 'Generated.";
    DocCopy(ctx, head, "End Function");
    out.print(head);
    if (item.row_item) {
        out.print("Dim Wk_Str$, Wk_PxBase As Integer");
        out.print("   Wk_PxBase = " + item.per_row + " *  De");
    } else {
        out.print("Dim Wk_Str$");
    }
    if (item.type == "日付") {
        out.print("   If IsNull(" + value + ") Then");
        out.print("      " + name + " = Space$(8)");
        out.print("   ElseIf Not IsDate(" + value + ") Then");
        out.print("      " + name + " = Space$(8)");
        out.print("   Else");
        out.print("      " + name + " = Format$(" + value + ", " + Q + "YYYYMMDD" + Q + ")");
    } else if (analysis::NumClassFun(item.type)) {
        out.print("   If IsEmpty(" + value + ") Then");
        out.print("      " + name + " = 0@");
        out.print("   ElseIf IsNull(" + value + ") Then");
        out.print("      " + name + " = 0@");
        out.print("   Else");
        out.print("      " + name + " = " + value);
    } else {
        // With w = 10, a text that LenWid measures as 7 gets three blanks, in front for alignment
        // "R" or "Q" and behind for the others. A text already that wide or wider is returned
        // whole.
        const std::string w = Decimal(item.w);
        out.print("   If IsNull(" + value + ") Then");
        out.print("      " + name + " = Space$(" + w + ")");
        out.print("   Else");
        out.print("      Wk_Str$ = CStr(" + value + ")");
        out.print("      If LenWid(Wk_Str$) < " + w + " Then");
        if (item.align == "R" || item.align == "Q")
            out.print("         " + name + " = Space$(" + w + " - LenWid(Wk_Str$)) & CStr(" + value + ")");
        else
            out.print("         " + name + " = CStr(" + value + ") & Space$(" + w + " - LenWid(Wk_Str$))");
        out.print("      Else");
        out.print("         " + name + " = CStr(" + value + ")");
        out.print("      End If");
    }
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

// Splits the five entry points below: DP and RD are printed for this edition alone, DD, SD and VL
// for the others. Calling one in the wrong edition prints nothing, so a caller need not test the
// edition.
bool Pqm(const GenContext& ctx) { return ctx.shell.G_Spec == "pqm"; }

}  // namespace

void XGenDD(GenContext& ctx) {
    if (Pqm(ctx)) return;
    const LibNames n(ctx);
    ForEachDataItem(ctx, true, [&](const DataItem& item) { WriteDD(ctx, n, item); });
}

void XGenSD(GenContext& ctx) {
    if (Pqm(ctx)) return;
    const LibNames n(ctx);
    ForEachDataItem(ctx, true, [&](const DataItem& item) { WriteSD(ctx, n, item); });
}

void XGenVL(GenContext& ctx) {
    if (Pqm(ctx)) return;
    const LibNames n(ctx);
    ForEachDataItem(ctx, true, [&](const DataItem& item) {
        if (item.row_item) WriteVL(ctx, n, item);
    });
}

// Passes false for skip_x, as XGenRD does, so items of pre-check code "X" get DP and RD routines
// although they get no DD, SD or VL.
void XGenDP(GenContext& ctx) {
    if (!Pqm(ctx)) return;
    const LibNames n(ctx);
    ForEachDataItem(ctx, false, [&](const DataItem& item) { WriteDP(ctx, n, item); });
}

void XGenRD(GenContext& ctx) {
    if (!Pqm(ctx)) return;
    const LibNames n(ctx);
    ForEachDataItem(ctx, false, [&](const DataItem& item) { WriteRD(ctx, n, item); });
}

}  // namespace korvale::generate
