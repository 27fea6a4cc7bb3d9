/*
 * Writes a complete Visual Basic form module that shows the values of one item in a sorted list
 * and hands the chosen one back to the screen. One object does the work of one call: its
 * constructor settles the names and settings, and write then prints the layout, the attributes and
 * the event procedures. Nothing is collected on the way; each line goes straight to the current
 * output, so the order of the calls is the order of the text. The list kind, the file system
 * setting and the target version choose between the printed variants. At run time the printed
 * procedures work together through DblClickFlag, SlistCom and a pair of update counters.
 */
#include "generate/database/slist/slist_form.h"

#include <vector>

#include "analysis/control_table.h"
#include "generate/database/model_code.h"
#include "generate/database/odbc_module.h"
#include "generate/library/library_writer.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// Keeps a reference to the context, so an object must not outlive it. The names are const and
// derived once, which keeps the layout and the code from disagreeing on them.
class SlistForm {
public:
    // The short name drops the first three characters of the control name: HD_Code gives Code, and
    // the form is then called frmCode. The initialisers depend on the order of the members, since
    // a_ is worked out from item_ and item_ must therefore be declared before it.
    SlistForm(GenContext& ctx, const std::string& control, const std::string& kind, vb::Integer row)
        : ctx_(ctx),
          ctl_(control),
          item_(vb::Mid(control, 4)),
          a_(DataAlias(ctx, item_)),
          kind_(vb::UCase(kind)),
          row_(row),
          pp_("PP" + ctx.a.form.G_Sfx),
          v4_(ctx.shell.G_VbVer == "4"),
          v5_(ctx.shell.G_VbVer == "5" || ctx.shell.G_VbVer == "6") {
        const analysis::FormSettings& s = ctx.a.settings;
        // The settings can say "as it is" for the font name and the size. The font block needs
        // concrete values, so a fixed name and size stand in here.
        font_ = s.G_FontName == "(現状のまま)" ? "ＭＳ ゴシック" : s.G_FontName;
        size_ = s.G_FontSize == "現状" ? "12" : s.G_FontSize;
    }

    // The first two calls must stay first and in this order, because Visual Basic expects the
    // layout, then the attributes, then the code. The event procedures after them could change
    // places.
    void write() {
        description();
        module_head();
        buttons();
        activate();
        load();
        double_click();
        mouse_up();
    }

private:
    GenContext& ctx_;
    const std::string ctl_;   // the item's control name
    const std::string item_;  // its short name
    const std::string a_;     // the data name of its access module
    // Held in upper case, so the tests need to compare only with "K" and "F".
    const std::string kind_;
    // Only length() reads it, and a negative value means that there is no row to look up.
    const vb::Integer row_;
    const std::string pp_;
    // Versions 5 and 6 share v5_. With any other version than 4, 5 or 6 both flags are false: the
    // layout then takes the later form but gets no VERSION line.
    const bool v4_, v5_;
    std::string font_, size_;

    void p(const std::string& line) { ctx_.out().print(line); }
    void end_sub() {
        p("End Sub");
        p("");
    }
    std::string db() const { return "DB_" + a_; }
    // The list line of a record; the second column is the developer's.
    std::string add_item(const std::string& indent, const std::string& first) const {
        // The apostrophe after the two blanks starts a comment in the printed line. What runs is
        // therefore AddItem with the first column and two blanks; the MidWid$ call behind it takes
        // effect only when the developer removes the apostrophe and names a field.
        return indent + "SL_List.AddItem " + first + " & \"  \" ' & MidWid$(" + db() +
               ".xxxxxxxx, 1, X2) '●表示項目に関して適当な修正が必要です。";
    }

    // A font block at the indentation; the version 4 layout names the
    // properties in lower case and leaves out underline and strikethrough in
    // the controls' blocks (whole: the form's block).
    void font(const std::string& in, bool whole) {
        const std::string at = in + "   ";
        p(in + "BeginProperty Font");
        if (v4_) {
            p(at + "name            =   \"" + font_ + "\"");
            p(at + "charset         =   128");
            p(at + "weight          =   400");
            p(at + "size            =   " + size_);
            if (whole) p(at + "underline       =   0   'False");
            p(at + "italic          =   0   'False");
            if (whole) p(at + "strikethrough   =   0   'False");
        } else {
            p(at + "Name            =   \"" + font_ + "\"");
            p(at + "Size            =   " + size_);
            p(at + "Charset         =   128");
            p(at + "Weight          =   400");
            p(at + "Underline       =   0   'False");
            p(at + "Italic          =   0   'False");
            p(at + "Strikethrough   =   0   'False");
        }
        p(in + "EndProperty");
    }

    // The properties are printed in alphabetical order with Font in its place among them: before
    // takes those that sort ahead of it, such as Appearance and Caption, and after takes the rest,
    // from Height on.
    void control_block(const std::string& begin, const std::vector<std::string>& before,
                       const std::vector<std::string>& after) {
        p("   Begin " + begin);
        for (const std::string& l : before) p("      " + l);
        font("      ", false);
        for (const std::string& l : after) p("      " + l);
        p("   End");
    }

    // The size 3675 by 2400 appears in both layouts. Version 4 states it as Height and Width, the
    // later one as the client size and again as the scale size, so a change of size has to be made
    // in all of these places.
    void description() {
        if (v4_) p("VERSION 4.00");
        if (v5_) p("VERSION 5.00");
        p("Begin VB.Form frm" + item_);
        p("   Appearance      =   0  'ﾌﾗｯﾄ");
        p("   BorderStyle     =   1  '固定(実線)");
        p("   Caption         =   \"" + a_ + "の一覧\"");
        if (v4_) {
            p("   ControlBox      =   0   'False");
            font("   ", true);
            p("   Height          =   3675");
            p("   Left            =   120");
            p("   LinkTopic       =   \"Form1\"");
            p("   MaxButton       =   0   'False");
            p("   MinButton       =   0   'False");
            p("   Top             =   120");
            p("   Width           =   2400");
        } else {
            p("   ClientHeight    =   3675");
            p("   ClientLeft      =   120");
            p("   ClientTop       =   120");
            p("   ClientWidth     =   2400");
            p("   ControlBox      =   0   'False");
            font("   ", true);
            p("   LinkTopic       =   \"Form1\"");
            p("   MaxButton       =   0   'False");
            p("   MinButton       =   0   'False");
            p("   ScaleHeight     =   3675");
            p("   ScaleWidth      =   2400");
        }
        const std::string flat = "Appearance      =   0  'ﾌﾗｯﾄ";
        // Sorted makes the box order its lines as text, so the order in which the load code adds
        // the records does not show. Height, like the other measures, is in twips.
        control_block("VB.ListBox SL_List", {flat},
                      {"Height          =   2190", "Left            =   240", "Sorted          =   -1  'True",
                       "TabIndex        =   0", "Top             =   480", "Width           =   1815"});
        // Default ties the Enter key to this button, as Cancel ties Escape to the next one.
        // TabStop is off for both, so that the Tab key does not move from the list to a button.
        control_block("VB.CommandButton CM_SelectCm",
                      {flat, "Caption         =   \"選択\"", "Default         =   -1  'True"},
                      {"Height          =   375", "Left            =   240", "TabIndex        =   1",
                       "TabStop         =   0   'False", "Top             =   2760", "Width           =   855"});
        control_block("VB.CommandButton CM_NoSelect",
                      {flat, "Cancel          =   -1  'True", "Caption         =   \"ｷｬﾝｾﾙ\""},
                      {"Height          =   375", "Left            =   1200", "TabIndex        =   2",
                       "TabStop         =   0   'False", "Top             =   2760", "Width           =   855"});
        control_block("VB.Label Label1", {flat, "Caption         =   \"ｺｰﾄﾞ\""},
                      {"Height          =   255", "Left            =   240", "TabIndex        =   3",
                       "Top             =   120", "Width           =   495"});
        control_block("VB.Label Label2", {flat, "Caption         =   \"名称\""},
                      {"Height          =   255", "Left            =   840", "TabIndex        =   4",
                       "Top             =   120", "Width           =   495"});
        p("End");
    }

    void module_head() {
        p("Attribute VB_Name = \"frm" + item_ + "\"");
        if (v4_) {
            p("Attribute VB_Creatable = False");
            p("Attribute VB_Exposed = False");
        } else {
            p("Attribute VB_GlobalNameSpace = False");
            p("Attribute VB_Creatable = False");
            // Gives the form a ready instance under its own name, so that other code can address
            // it without creating one.
            p("Attribute VB_PredeclaredId = True");
            p("Attribute VB_Exposed = False");
        }
        p("Option Explicit");
        p(kNoticeComment);
        p("'");
        p("'Slist サンプルフォーム");
        p("'");
        p("Const FormName = \"" + item_ + ".Frm\"");
        // Holds the value of the access module's counter at the last load. Form_Activate compares
        // the two to find out whether the list is out of date.
        p("Private QN_" + a_ + "_UpdateCounter As Long");
        // Set when a choice has been accepted and read by SL_List_MouseUp, which then leaves the
        // list.
        p("Private DblClickFlag As Boolean");
        p("");
    }

    // Cancelling hands back Null, while selecting runs the double-click routine of the list, so
    // that both ways of choosing share one piece of code. Both buttons hide the form instead of
    // unloading it: the filled list stays in memory for the next time.
    void buttons() {
        const std::string mouse_up = "_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.";
        p("Private Sub CM_NoSelect_Click() 'Generated.");
        p("   " + pp_ + ".SlistCom = Null");
        p("   Hide");
        end_sub();
        p("Private Sub CM_NoSelect" + mouse_up);
        // SetFocus raises an error on a form that is not visible, and the Click routine may
        // already have hidden this one, so the error is passed over.
        p("   On Error Resume Next");
        p("   SL_List.SetFocus");
        end_sub();
        p("Private Sub CM_SelectCm_Click() 'Generated.");
        p("   Call SL_List_DblClick");
        p("   Hide");
        end_sub();
        p("Private Sub CM_SelectCm" + mouse_up);
        p("   On Error Resume Next");
        p("   SL_List.SetFocus");
        end_sub();
    }

    // The flag is cleared at each activation, so that a choice from the last use cannot close the
    // list at the first click. Form_Load is called here as a plain procedure to fill the list
    // again. On the first showing it has just run by itself and levelled the counters, so the list
    // is not filled twice.
    void activate() {
        p("Private Sub Form_Activate() 'Generated.");
        p("   DblClickFlag = False");
        p("   If QN_" + a_ + "_UpdateCounter <> " + db() + "_UpdateCounter Then");
        p("      Call Form_Load");
        p("   End If");
        p("   On Error Resume Next");
        p("   SL_List.SetFocus");
        end_sub();
    }

    // The setting selects one body. A value other than "0", "1" or "2" leaves Form_Load empty,
    // which is still a valid procedure.
    void load() {
        p("Private Sub Form_Load() 'Generated.");
        const std::string& fs = ctx_.a.settings.G_FileSys;
        if (fs == "0") load_random();
        if (fs == "1") load_jet();
        if (fs == "2") load_odbc();
        end_sub();
    }

    // The printed loop does not change RecordNo itself: it passes the variable to the read routine
    // and relies on the routine to move it on. A value of 0 or less after the call ends the loop.
    void load_random() {
        const bool key = kind_ == "K";
        p("Dim RecordNo As Long");
        if (key) {
            p("Dim OldKey As String");
            p("   OldKey = \"\"");
        }
        p("   RecordNo = 0");
        p("   SL_List.Clear");
        p("   Do");
        p("      Call " + db() + "_レコード特殊読込(RecordNo) 'ポインターを変更せずに Read する。");
        p("      If RecordNo > 0 Then");
        const std::string field = db() + "." + RandomFileField(ctx_, item_);
        const std::string first = "MidWid$(" + field + ", 1, X1)";
        // For the key kind a line is added only when the key differs from that of the record
        // before: the keys A, A, B give the two lines A and B. Only neighbours are compared, so
        // equal keys must follow one another for the repeats to drop out.
        if (key) {
            p("         If OldKey <> " + field + " Then '●キーに関して適当な修正が必要です。");
            p(add_item("            ", first));
            p("            OldKey = " + field + " '●キーに関して適当な修正が必要です。");
            p("         End If");
        } else {
            p(add_item("         ", first));
        }
        p("      Else");
        p("         Exit Do");
        p("      End If");
        p("   Loop");
        // Setting ListIndex to 0 in an empty list is a run-time error, hence the test of
        // ListCount.
        p("   If SL_List.ListCount > 0 Then SL_List.ListIndex = 0");
        // Copying the counter marks the list as up to date; without this line every activation
        // would load it again.
        p("   QN_" + a_ + "_UpdateCounter = " + db() + "_UpdateCounter");
    }

    // An empty table is tested before MoveFirst, which DAO refuses on an
    // empty recordset.
    void load_jet() {
        const std::string rs = item_ + "RS1";
        p("   If " + rs + ".BOF And " + rs + ".EOF Then");
        p("      '●エラー処理。");
        p("   Else");
        p("      " + rs + ".MoveFirst");
        p("      SL_List.Clear");
        p("      Do");
        p(add_item("         ", "MidWid$(" + db() + "." + item_ + ", 1, X1)"));
        p("         " + rs + ".MoveNext");
        // The condition stands at the foot, so the body runs once before EOF is tested. That needs
        // at least one record, which the BOF and EOF test above has made sure of.
        p("      Loop Until " + rs + ".EOF");
        p("   End If");
        p("   If SL_List.ListCount > 0 Then SL_List.ListIndex = 0");
        p("   QN_" + a_ + "_UpdateCounter = " + db() + "_UpdateCounter");
    }

    // The columns come from the summary rows whose prefix is HD or HV, in table order. This one
    // list serves both the select statement and the fetch, and its order must not change between
    // the two.
    void load_odbc() {
        std::vector<std::string> cols;
        for (vb::Integer row = 0; row < SummaryRows(ctx_); ++row) {
            const std::string prefix = vb::UCase(CellText(runtime::VL_QNVB_BD_Prefix(ctx_.qnvb, row)));
            if (prefix == "HD" || prefix == "HV") cols.push_back(CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx_.qnvb, row)));
        }
        p("    Dim Wrc                 'API関数の戻り値を格納");
        p("    Dim WSQLIn As String    'SQL文字列を格納");
        p("    Dim Data As String * 20");
        p("    Dim WLenRead As Long");
        p("    SL_List.Clear");
        // A long statement goes on in statements that each add a piece.
        PrintStringPieces(ctx_.out(), "select " + vb::Join(cols, ",") + " from TBL_" + a_ + " order by to_number(KCode) ASC",
                          [](int part, bool) { return part == 1 ? "    WSQLIn = \"" : "    WSQLIn = WSQLIn & \""; });
        // Strings are Unicode inside Visual Basic. The length is therefore taken after conversion
        // to the system code page, where a Japanese character can count as two bytes.
        p("    Wrc = SQLExecDirect(hstmt, WSQLIn, LenB(StrConv(WSQLIn, vbFromUnicode)))");
        p("    If Wrc = SQL_SUCCESS Then");
        p("        Wrc = SQLFetch(hstmt)");
        p("        Do");
        // Column numbers start at 1 and follow the select list: the entry with index 2 is read
        // with DB_SQLGetData(3).
        for (std::size_t i = 0; i < cols.size(); ++i)
            p("            " + db() + "." + DbRecordField(ctx_, item_, cols[i]) + " = DB_SQLGetData(" +
              std::to_string(i + 1) + ")");
        // Four blanks are added before the cut to 4, so that a short value still has enough
        // characters to fill the column.
        p(add_item("            ", "LeftWid$(" + db() + "." + item_ + " + Space$(4), 4)"));
        p("            Wrc = SQLFetch(hstmt)");
        p("        Loop While Wrc = SQL_SUCCESS");
        p("    Else");
        p("        rc = DB_Err(\"一覧表示\")");
        p("    End If");
        // SQL_CLOSE ends the cursor but keeps the statement handle, so that it can be used for the
        // next statement. The line stands after the End If and so runs on the failure path too.
        p("    Wrc = SQLFreeStmt(hstmt, SQL_CLOSE)");
        p("    If SL_List.ListCount > 0 Then SL_List.ListIndex = 0");
        p("    QN_" + a_ + "_UpdateCounter = " + db() + "_UpdateCounter");
    }

    // The display length of the item; an item without one takes the rest of
    // the list line.
    std::string length() const {
        // The row is tested first, because the table must not be read with a negative row. The
        // result is printed as an argument: a length of 8 gives MidWid$((SL_List), X, 8).
        const std::string len = row_ < 0 ? std::string() : CellText(runtime::VL_QNVB_BD_Length1(ctx_.qnvb, row_));
        return len.empty() ? "LenWid(SL_List)" : len;
    }

    // For the key kind each choice is accepted. For the others it is accepted only while the
    // screen's current control, Tx, belongs to this item; otherwise the routine beeps and SlistCom
    // keeps its value.
    void double_click() {
        // The parentheses around SL_List make Visual Basic pass the text of the selected line and
        // not the control.
        const std::string choice =
            pp_ + ".SlistCom = MidWid$((SL_List), X, " + length() + ") '●適当な修正が必要です。X: SL_Slist 上の開始位置。";
        p("Private Sub SL_List_DblClick() 'Generated.");
        if (kind_ == "K") {
            p("   " + choice);
            p("   DblClickFlag = True");
            end_sub();
            return;
        }
        const analysis::FormState& f = ctx_.a.form;
        const analysis::PartCounts& c = ctx_.a.counts;
        auto ref = [&](const std::string& name) { return f.G_FormRef + analysis::CtrlRefGet(name, f.G_UserDoc); };
        p("Dim Tx As Integer");
        p("   Tx = " + pp_ + ".Tx");
        const std::string prefix = vb::UCase(vb::Left(ctl_, 3));
        const std::string bd_c = std::to_string(f.G_BdC), ed_c = std::to_string(f.G_EdC);
        // Reduces Tx to its place in the first row and compares it with the first control of the
        // array. With G_BdTxStr 10 and 4 controls per row, Tx 20 gives (20 - 10) Mod 4 + 10 = 12,
        // a match if control (0) has TabIndex 12. Mod binds tighter than +, so no further
        // parentheses are needed. The two bounds keep out controls of other parts that happen to
        // give the same remainder.
        if (prefix == "BD_") {
            p("   If ((Tx - " + c.G_BdTxStr + ") Mod " + bd_c + " + " + c.G_BdTxStr + " = " + ref(ctl_ + "(0)") +
              ".TabIndex) And Tx >= " + c.G_BdTxStr + " And Tx < " + c.G_EdTxStr + " Then");
        } else if (prefix == "ED_") {
            p("   If ((Tx - " + c.G_EdTxStr + ") Mod " + ed_c + " + " + c.G_EdTxStr + " = " + ref(ctl_ + "(0)") +
              ".TabIndex) And Tx >= " + c.G_EdTxStr + " And Tx < " + c.G_TlTxStr + " Then");
        } else if (prefix == "HD_" || prefix == "TL_") {
            // Head and tail items are single controls and not arrays, so their TabIndex can be
            // compared directly.
            p("   If Tx = " + ref(ctl_) + ".TabIndex Then");
        } else {
            // No condition can be made for this control: the comment says so,
            // and the block still stands, so that the module loads.
            p("   '" + ctl_ + " に対して If 文を生成できません。(システムエラー)");
            p("   If False Then");
        }
        p("      " + choice);
        p("      DblClickFlag = True");
        p("   Else");
        p("      Beep");
        p("   End If");
        end_sub();
    }

    // DblClick comes before the last MouseUp, so the release of the button acts on the flag just
    // set. The floating kind stays on the screen, gives the focus back and has to clear the flag
    // here; the other kinds hide, and their flag is cleared at the next activation.
    void mouse_up() {
        p("Private Sub SL_List_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.");
        if (kind_ == "F") {
            p("   If DblClickFlag Then");
            p("      On Error Resume Next");
            p("      " + ctx_.a.form.G_FormRef + ".SetFocus");
            p("      DblClickFlag = False");
            p("   End If");
        } else {
            p("   If DblClickFlag Then Hide");
        }
        end_sub();
    }
};

}  // namespace

void GenSlistForm(GenContext& ctx, const std::string& control, const std::string& kind, vb::Integer row) {
    SlistForm(ctx, control, kind, row).write();
}

}  // namespace korvale::generate::database
