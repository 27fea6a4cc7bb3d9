// GenForm and the load procedure of a generated screen (Form_Load, or
// UserDocument_Show for a user document): it fills the screen record,
// registers the screen and its controls with the framework, checks the
// framework's version, builds the item cells from the item table, loads and
// numbers the controls of the shown rows, binds the framework's controls, lays
// the rows out, hooks the Alt key of buttons, runs the BeginPrg routines and
// arms the start-up timer.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/form/code_emitters.h"
#include "generate/form/developer_routine_call.h"
#include "generate/form/form_procedures.h"
#include "generate/routines/routine_frame.h"
#include "runtime/item_accessors.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::form {

using routines::Aux;

// PP and CP are built from FormBase, so the class must declare FormBase before them. The row
// limits are highest row numbers counted from 0: MaxDsp 9 means ten shown rows. Cols is a real
// count, one more than its setting.
FormShape::FormShape(const GenContext& ctx)
    : FormBase(ctx.a.form.G_FormBase),
      PP("PP_" + FormBase),
      CP("CP_" + FormBase),
      FormObj(ctx.a.form.G_FormObjKind),
      kef(ctx.shell.G_Lib == "kef"),
      varnok(ctx.a.settings.G_SpecVarnok),
      user_doc(ctx.a.form.G_UserDoc),
      HdC(ctx.a.form.G_HdC),
      BdC(ctx.a.form.G_BdC),
      EdC(ctx.a.form.G_EdC),
      TlC(ctx.a.form.G_TlC),
      BdN(ctx.a.items.G_BdN),
      EdN(ctx.a.items.G_EdN),
      BdTx(ctx.a.counts.G_BdTx),
      EdTx(ctx.a.counts.G_EdTx),
      TlTx(ctx.a.counts.G_TlTx),
      TxC(ctx.a.counts.G_TxC),
      BdPx(ctx.a.counts.G_BdPx),
      EdPx(ctx.a.counts.G_EdPx),
      TlPx(ctx.a.counts.G_TlPx),
      PxC(ctx.a.counts.G_PxC),
      MaxDe(ctx.a.settings.G_BodyRows),
      MaxDsp(ctx.a.settings.G_BodyDspRows),
      MaxEDe(ctx.a.settings.G_EBodyRows),
      MaxEDsp(ctx.a.settings.G_EBodyDspRows),
      Cols(ctx.a.settings.G_BodyCols + 1) {}

// tx is the text of a VB expression, not a number. Both forms start from a member with a leading
// dot, so the result can be used only inside a With block on the screen record; the kef collection
// counts from 1, the shared array from the screen's base.
std::string FormShape::Ctl(const std::string& tx) const {
    return kef ? ".TheControls(1 + " + tx + ")" : "QN_Controls(.CtB + " + tx + ")";
}

std::string Num(vb::Long value) { return std::to_string(value); }

namespace {

// A text inside a VB string literal.
std::string Quoted(const std::string& text) { return "\"" + vb::Replace(text, "\"", "\"\"") + "\""; }

// The item-table entry's full name; an entry the table does not hold is an
// inconsistency of the analysis.
std::string EntryName(const GenContext& ctx, vb::Long i, int error) {
    const std::vector<std::string>& items = ctx.a.items.G_Item;
    // Both ends are checked, since the index is worked out from the part counts. The read below
    // counts on the error call not returning.
    if (i < 0 || i >= static_cast<vb::Long>(items.size())) runtime::QN_SystemError("GenForm に", error);
    return analysis::ItemEntryName(items[static_cast<std::size_t>(i)]);
}

// The first entries of each part, those with controls: the entries first..
// first + count - 1 of the item table, each named with the part's prefix.
struct PartEntries {
    vb::Long first;
    vb::Long count;
    const char* prefix;
    // The error number is different for each part, so it tells which part's counts and entries
    // disagree.
    int error;
};

// Writes the procedure from top to bottom in write(); the steps share the form's figures and the
// four ranges of item entries set up by the constructor. Most steps emit members with a leading
// dot and so depend on the With block that write() opens before them and closes near the end.
class LoadWriter {
public:
    explicit LoadWriter(GenContext& ctx) : ctx_(ctx), a_(ctx.a), f_(ctx), out_(ctx.out()) {
        // Within a part the entries with controls come first, and the next part starts after the
        // whole part, not after its controls. With BdPx 6, BdC 3 and BdN 5, the body's controls
        // are entries 6 to 8 and the extended body starts at 11.
        head_ = {0, f_.HdC, "HD_", 820};
        body_ = {f_.BdPx, f_.BdC, "BD_", 821};
        ebody_ = {f_.BdPx + f_.BdN, f_.EdC, "ED_", 822};
        tail_ = {f_.BdPx + f_.BdN + f_.EdN, f_.TlC, "TL_", 823};
        status_line_ = !ctx.g.controls.G_StatusBarKind.empty();
    }

    void write() {
        header();
        declarations();
        if (f_.user_doc) {
            // A user document's Show event can come more than once. The Static variable keeps its
            // value between calls, so the set-up below runs the first time only.
            L("   If Wk_AlreadyLoaded Then Exit Sub");
            L("   Wk_AlreadyLoaded = True");
            L("   Set " + a_.form.G_FormRef + " = Me");
        }
        if (!a_.settings.G_TitleStr.empty()) L("   QN_Title$ = " + Quoted(a_.settings.G_TitleStr));
        // These timing lines are written as VB comments and do nothing until someone uncomments
        // them in the generated form; their second half stands near the end of the procedure.
        L("'初画面表示の性能チューニング用 ----------");
        L("'Dim StartTime");
        L("'   QN_MsgBox \"Start Point\", vbInformation, QN_Title$");
        L("'   StartTime = Timer");
        L("'-----------------------------------------");
        // In this flavour the record is an object, which has to exist before the With line refers
        // to it.
        if (f_.kef) L("   Set " + f_.PP + " = New clsPP");
        L("   With " + f_.PP);
        constants();
        options();
        // Has to come before item_cells. Both blocks run only while .MainForm is empty, and
        // item_cells fills it, so in the other order the registration would be skipped. It also
        // sets the indexes that register_controls and framework_controls use.
        registration();
        version_check();
        item_cells();
        if (f_.varnok) L("   Call QN_ExtendForm(" + f_.FormObj + ")");
        // Clear, load, register is a fixed order: clearing addresses element 0 alone, the further
        // rows exist only after the loading, and the registration refers to them.
        clear_controls();
        load_rows();
        register_controls();
        // The items' controls have the numbers 0 to TxC - 1, so this is the first one after them.
        L("   TX_CursorRest.TabIndex = " + Num(f_.TxC));
        framework_controls();
        L("   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\"");
        GenRowMeasure(ctx_);
        const bool tab_items = !a_.form.G_TabItems.empty();
        if (f_.kef) L(tab_items ? "   Set .TheTabControl = SS_Tab" : "   Set .TheTabControl = Nothing");
        // The text carries its own closing parenthesis. For 12 controls on a form with tab items
        // it is "0, 11, True, True)"; the next line puts the call in front, with the record as an
        // extra first argument in flavour kef.
        const std::string tab_args = "0, " + Num(f_.TxC - 1) + (tab_items ? ", True, True)" : ", True)");
        L(f_.kef ? "   Call QN_TabStop(" + f_.PP + ", " + tab_args : "   Call QN_TabStop_" + f_.FormBase + "(" + tab_args);
        L("   TX_CursorRest.TabStop = False");
        L("   TX_Mode.TabStop = False");
        if (ctx_.g.controls.G_StatusBarKind == "TEXTBOX") L("   TX_Message.TabStop = False");
        if (status_line_) L("   TX_Message = \"\"");
        GenRowPlace(ctx_);
        alt_key_hooks();
        // A setting whose text has the value 0, an empty one included, leaves the Tab key alone.
        // Otherwise the capture is released before it is set for this form.
        if (vb::Val(a_.settings.G_TabKey) != 0) {
            L("   ReleaseTabCapture 0");
            L("   SetTabCapture " + f_.FormObj + ".hWnd");
        }
        if (f_.varnok) customer_system();
        begin_prg();
        // A VARNOK form has already had these lines from customer_system, where they must come
        // before the form is resized.
        if (!f_.varnok) form_size();
        L("'初画面表示の性能チューニング用 ----------");
        L("'   QN_MsgBox Str$(Timer - StartTime), vbInformation, QN_Title$");
        L("'-----------------------------------------");
        // Arming comes last, after the BeginPrg calls and with the record filled. TM_StartUp =
        // True sets the timer's default property, Enabled.
        L("   .TimerStartUp = True");
        L("   End With");
        L("   TM_StartUp = True");
        L("End Sub");
        L("");
    }

private:
    void L(const std::string& text) { out_.print(text); }
    bool aux(int k) const { return Aux(ctx_, k) == "1"; }

    void header() {
        if (f_.user_doc) {
            L("Private Sub UserDocument_Show() 'Generated.");
            L("Static Wk_AlreadyLoaded As Boolean");
        } else {
            L("Private Sub Form_Load() 'Generated.");
        }
    }

    void declarations() {
        L("Dim Wk_De As Integer, Wk_ww As Integer, Wk_Tx As Integer");
        L("Dim Wk_TxBase As Integer");
        L("Dim Wk_HeadN As Integer, Wk_BodyN As Integer, Wk_EBodyN As Integer, Wk_TailN As Integer");
        L("Dim Wk_Top As Single, Wk_Height As Single");
        L("Dim Wk_PxBase As Integer, Wk_Px As Integer");
        if (f_.BdC > 0) {
            L("Dim PY_BBtm As Single, PY_BTSpace As Single");
            if (f_.Cols > 1) L("Dim Wk_bb As Integer");
        }
        if (f_.EdC > 0) {
            L("Dim PY_EBBtm As Single, PY_EBTSpace As Single");
            L("Dim Wk_EDe As Integer");
        }
        L("Dim PY_TTop As Single");
        // Same condition as the menu step in customer_system, the one user of hMenu; the two must
        // change together.
        if (f_.varnok && aux(7)) L("Dim hMenu As Long");
        if (f_.varnok && (f_.BdC > 0 || f_.EdC > 0)) L("Dim Wk_AdjustedHeight As Integer");
    }

    void constants() {
        L("   .MaxDe = " + Num(f_.MaxDe));
        L("   .MaxDsp = " + Num(f_.MaxDsp));
        L("   .HeadN = " + Num(f_.HdC));
        L("   .BodyN = " + Num(f_.BdC));
        // BodyN is the number of a row's controls and BodyV the number of its cells. Controls are
        // numbered in steps of the first and cells in steps of the second, and the extended body
        // follows the same rule.
        L("   .BodyV = " + Num(f_.BdN));
        L("   .MaxEDe = " + Num(f_.MaxEDe));
        L("   .MaxEDsp = " + Num(f_.MaxEDsp));
        L("   .EBodyN = " + Num(f_.EdC));
        L("   .EBodyV = " + Num(f_.EdN));
        L("   .TailN = " + Num(f_.TlC));
        L("   .BodyPx = " + Num(f_.BdPx));
        L("   .EBodyPx = " + Num(f_.EdPx));
        L("   .TailPx = " + Num(f_.TlPx));
        L("   .PrpC = " + Num(f_.PxC));
        // MN_EditMn_Click leaves at once while this is False, and nothing in this procedure sets
        // it to True.
        L("   .Operable = False");
    }

    void options() {
        const analysis::FormSettings& s = a_.settings;
        auto flag = [&](const std::string& member, bool on) {
            L("   ." + member + " = " + (on ? "True" : "False"));
        };
        L(s.G_BrightOn == "1" ? "   .BrightOnOff = Cn_ClBrightON" : "   .BrightOnOff = Cn_ClNormalBack");
        flag("UniScrl", s.G_UniScrl == "1");
        flag("SetCursorRR", s.G_CursorRR == "1");
        flag("VisibleForItem", f_.varnok && aux(8));
        flag("AllowNullDes", f_.varnok && aux(10));
        flag("No2Scroll", s.G_No2Scroll == "1");
        L("   .SpecSubID = " + Quoted(ctx_.shell.G_Spec));
        L("   .UndoDeOp = 0");
        L(f_.varnok ? "   .ActiveBlockNo = 1" : "   .ActiveBlockNo = -1");
        // The largest block number of the summary table: 1-9, then A-Z as 10-35.
        std::string block;
        runtime::SD_QNVB_TL_MaxBlock(ctx_.qnvb, block);
        // InStr counts from 1, so "9" gives 9, "A" gives 10 and "Z" gives 35. The empty text is
        // handled apart because VB finds an empty string at position 1, which would read as block
        // 1.
        const vb::Long number = block.empty() ? 0 : vb::InStr("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", block);
        L("   .MaxBlockNo = " + Num(number));
    }

    void registration() {
        // A record that already carries its form's name skips this block, so loading the form
        // again takes no second screen number and no second run of control slots.
        L("   If .MainForm = \"\" Then");
        if (!f_.kef) {
            // The screen takes the current number and moves the counter on for the next one. The
            // arrays then grow to include that number, with Preserve keeping the entries of the
            // screens before it.
            L("      .ScX = QN_ScX");
            L("      QN_ScX = QN_ScX + 1");
            L("      ReDim Preserve QN_Timer(.ScX)");
            L("      ReDim Preserve QN_CursorRest(.ScX)");
            L("      ReDim Preserve QN_ModeBar(.ScX)");
            if (status_line_) {
                L("      ReDim Preserve QN_StatusBar(.ScX)");
                L("      ReDim Preserve QN_StatusCodeBar(.ScX)");
            }
            if (f_.BdC > 0) L("      ReDim Preserve QN_ScrlBar(.ScX)");
            if (f_.EdC > 0) L("      ReDim Preserve QN_EScrlBar(.ScX)");
            // The screens share one control array, each with its own run of slots. If the first
            // has 10 controls and the second 8, the second gets base 10 and slots 10 to 17.
            L("      .CtB = QN_CtB");
            L("      QN_CtB = QN_CtB + " + Num(f_.TxC));
            if (a_.items.G_ItemN() != 0) L("      ReDim Preserve QN_Controls(.CtB + " + Num(f_.TxC - 1) + ")");
        }
        L("      .MainFormFile = " + Quoted(vb::UCase(a_.project.G_FormFile)));
        L("      .MainFormObj = " + Quoted(vb::UCase(a_.form.G_FormName)));
        // This setting and the next are copied without quotes, so their text must be valid VB as
        // it stands.
        L("      .SelValid = " + a_.settings.G_SelValid);
        L("      .ArrowLimit = " + a_.settings.G_ArrowLimit);
        L(NullZeroOn(ctx_) ? "      .NullZero = True" : "      .NullZero = False");
        L(f_.varnok ? "      .ErrorByBackColor = True" : "      .ErrorByBackColor = False");
        L(ctx_.shell.G_Spec == "pqm" ? "      QN_PQMWin = True" : "      QN_PQMWin = False");
        const analysis::ControlTable& controls = ctx_.g.controls;
        // One way of moving between items is enough, be it a function key or a menu entry.
        const bool arrows = analysis::FuncKeyIndexGet(a_.keys, "PrevItem") > 0 ||
                            analysis::FuncKeyIndexGet(a_.keys, "NextItem") > 0 ||
                            analysis::ObjExist(controls, "MN_NextItem") || analysis::ObjExist(controls, "MN_PrevItem");
        L(arrows ? "      .AL = True" : "      .AL = False");
        L("   End If");
    }

    void version_check() {
        const std::string product = Quoted(ctx_.shell.G_ProductName);
        // The first character of the version is replaced by "V5": a version of "5.02" is compared
        // as "V5.02". Mid with 2 keeps the text from the second character on.
        L("   If QN_FormInit$(" + f_.PP +
          ", QN_Title$, Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, Cn_ClChecked) <> \"V5" +
          vb::Mid(ctx_.shell.G_Version, 2) + "\" Then");
        if (!f_.user_doc) {
            // The program ends after the message only in a normal build. VB does not allow End in
            // an ActiveX DLL, so the other branch, like a user document, shows the message and
            // goes on.
            L("#If ActiveXcompile = 0 Then");
            L("      QN_MsgBox \"再生成が必要です。\", vbCritical, " + product + ": End");
            L("#Else");
        }
        L("      QN_MsgBox \"再生成が必要です。\", vbCritical, " + product);
        if (!f_.user_doc) L("#End If");
        L("   End If");
    }

    // The cell of an item line.
    std::string cell_line(const std::string& index, const std::string& name_index) const {
        if (f_.kef)
            return "Set " + f_.CP + "(" + index + ") = .QN_GetCp(" + index + ", QN_SmrBuf$, CQ_" + f_.FormBase + "(" +
                   name_index + "))";
        return "Call QN_SetCp(" + f_.CP + "(" + index + "), " + index + ", QN_SmrBuf$, CQ_" + f_.FormBase + "(" +
               name_index + "))";
    }

    // Row 0 of a part copied to its other data rows, at indent i.
    void row_copy(int i, bool ebody) {
        const std::string I = routines::Ind(i), I3 = routines::Ind(i + 3), I6 = routines::Ind(i + 6);
        const std::string de = ebody ? "Wk_EDe" : "Wk_De";
        const vb::Long px = ebody ? f_.EdPx : f_.BdPx;
        const vb::Long n = ebody ? f_.EdN : f_.BdN;
        L(I + "Do While " + de + " <= " + Num(ebody ? f_.MaxEDe : f_.MaxDe));
        L(I3 + "Wk_PxBase = " + Num(px));
        L(I3 + "Do While Wk_PxBase < " + Num(px + n));
        // The target lies whole rows further on: with first cell 6 and five cells per row, cell 7
        // goes to 7 + 5 * 2 = 17 in row 2. The source stays in row 0, whose cells must be complete
        // by now.
        L(I6 + "Wk_Px = Wk_PxBase + " + Num(n) + " * " + de);
        L(I6 + (f_.kef ? "Set " + f_.CP + "(Wk_Px) = " + f_.PP + ".QN_CopyCpFunc(Wk_Px, Wk_PxBase)"
                       : "Call QN_CopyCp_" + f_.FormBase + "(Wk_Px, Wk_PxBase)"));
        L(I6 + "Wk_PxBase = Wk_PxBase + 1");
        L(I3 + "Loop");
        L(I3 + de + " = " + de + " + 1");
        L(I + "Loop");
    }

    // The copy that follows the last row part before the tail.
    void last_row_copy(int i) {
        // With an extended body present, the body was copied when the first extended line came, so
        // only the last row part is left to do here.
        if (f_.EdC > 0)
            row_copy(i, true);
        else if (f_.BdC > 0)
            row_copy(i, false);
    }

    void item_cells() {
        L("   If .MainForm = \"\" Then");
        L("      .MainForm = " + Quoted(vb::UCase(f_.FormBase)));
        L("      Call QN_PSIR_" + f_.FormBase);
        L("      Wk_ww = 0");
        // The row counters are set once, before the loop over the item lines. The copy loops
        // inside the Case branches leave them above their limit, so those loops run on the first
        // line of a part and fall through on the lines after it.
        L("      Wk_De = 1");
        if (f_.EdC > 0) L("      Wk_EDe = 1");
        L("      Wk_HeadN = 0: Wk_BodyN = 0: Wk_EBodyN = 0: Wk_TailN = 0");
        L("      Do While Wk_ww < QN_PSIC");
        L("         QN_SmrBuf$ = Trim$(QN_PSI$(Wk_ww)) & Space$(1)");
        L("         Wk_ww = Wk_ww + 1");
        L("         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))");
        const std::string in = routines::Ind(15);
        L("            Case \"HD_\", \"HV_\"");
        L(in + cell_line("Wk_HeadN", "Wk_HeadN"));
        L(in + "Wk_HeadN = Wk_HeadN + 1");
        if (f_.BdC > 0) {
            const std::string index = "Wk_BodyN + " + Num(f_.BdPx);
            L("            Case \"BD_\", \"BV_\"");
            L(in + cell_line(index, index));
            L(in + "Wk_BodyN = Wk_BodyN + 1");
        }
        if (f_.EdC > 0) {
            L("            Case \"ED_\", \"EV_\"");
            // The first ED_ or EV_ line shows that the body's own lines are finished, so its row 0
            // can be copied. This relies on the item lines arriving in the order head, body,
            // extended body, tail.
            if (f_.BdC > 0) row_copy(15, false);
            // With BdPx 6, BdN 5 and MaxDe 9 the body's cells run up to 6 + 5 * 10 - 1 = 55, so
            // the extended body's cells lie beyond them, while its first name is at 6 + 5 = 11.
            L(in + cell_line("Wk_EBodyN + " + Num(f_.EdPx), "Wk_EBodyN + " + Num(f_.BdPx + f_.BdN)));
            L(in + "Wk_EBodyN = Wk_EBodyN + 1");
        }
        if (f_.TlC > 0) {
            L("            Case \"TL_\", \"TV_\"");
            last_row_copy(15);
            L(in + cell_line("Wk_TailN + " + Num(f_.TlPx), "Wk_TailN + " + Num(f_.BdPx + f_.BdN + f_.EdN)));
            L(in + "Wk_TailN = Wk_TailN + 1");
        }
        L("         End Select");
        L("      Loop");
        // Without tail controls there is no tail Case to hold the copy, so it is written after the
        // loop.
        if (f_.TlC == 0) last_row_copy(6);
        if (f_.kef) spare_cells();
        L("   End If");
    }

    // Flavour kef: the cells beyond the item cells, which the runtime uses as
    // work cells of a row.
    void spare_cells() {
        const std::string pxc = Num(f_.PxC);
        L("      Set " + f_.CP + "(" + pxc + ") = .QN_GetCp(" + pxc + ", \"\", \"\")");
        auto row = [&](const std::string& base, vb::Long n) {
            L("      Wk_ww = 0");
            // The limit is included, so n + 1 cells are made: with PxC 100 and BdN 5, cells 101 to
            // 106.
            L("      Do While Wk_ww <= " + Num(n));
            L("         Set " + f_.CP + "(" + base + " + Wk_ww + 1) = .QN_GetCp(" + base + " + Wk_ww + 1, \"\", \"\")");
            L("         Wk_ww = Wk_ww + 1");
            L("      Loop");
        };
        if (f_.BdC > 0) row(pxc, f_.BdN);
        if (f_.EdC > 0) row(Num(f_.PxC + f_.BdN), f_.EdN);
    }

    std::string part_entry(const PartEntries& p, vb::Long k) const {
        std::string name = EntryName(ctx_, p.first + k, p.error);
        // The counts and the item table come from separate parts of the analysis. An entry with
        // another part's prefix stops the generation here, before its name reaches the output.
        if (vb::UCase(vb::Left(name, 3)) != p.prefix) runtime::QN_SystemError("GenForm に", p.error);
        return name;
    }

    std::string class_of(const std::string& name) const { return analysis::ObjClassGet(ctx_.g.controls, name); }

    void clear_controls() {
        for (const PartEntries* p : {&head_, &body_, &ebody_, &tail_}) {
            // The part is recognised by its address. Row parts are control arrays and need an
            // index, and row 0 is the one that exists at this point.
            const bool row_part = p == &body_ || p == &ebody_;
            for (vb::Long k = 0; k < p->count; ++k) {
                const std::string name = part_entry(*p, k);
                const std::string cls = class_of(name);
                if (cls == "TEXTBOX" || cls == "PQMTEXT" || cls == "TEXTBOXX" || cls == "LABEL")
                    L("   " + name + (row_part ? "(0)" : "") + " = \"\"");
            }
        }
    }

    void load_rows() {
        auto loads = [&](const PartEntries& p, vb::Long max_dsp) {
            // Element 0 is on the form from design time, so the loop starts at 1, and a part that
            // shows a single row needs no Load lines.
            if (p.count <= 0 || max_dsp <= 0) return;
            L("   For Wk_De = 1 To " + Num(max_dsp));
            for (vb::Long k = p.count - 1; k >= 0; --k) L("      Load " + part_entry(p, k) + "(Wk_De)");
            L("   Next Wk_De");
        };
        loads(body_, f_.MaxDsp);
        loads(ebody_, f_.MaxEDsp);
    }

    // Head or tail: one control each, an option group one button per entry.
    void register_fixed(const PartEntries& p, vb::Long first_tx) {
        std::string previous;
        vb::Long button = 0;
        for (vb::Long k = 0; k < p.count; ++k) {
            const std::string name = part_entry(p, k);
            std::string ref = name;
            if (analysis::IsOptionCtrl(class_of(name))) {
                // Equal names in a row are the buttons of one group: three entries HD_Kind become
                // HD_Kind(0), (1) and (2), each with its own control number. The count starts
                // again when the name changes, so a group's entries have to be adjacent.
                button = vb::UCase(name) == previous ? button + 1 : 0;
                ref = name + "(" + Num(button) + ")";
            }
            previous = vb::UCase(name);
            const std::string tx = Num(first_tx + k);
            if (f_.kef) {
                L("   Call QN_SetTheControls(" + f_.PP + ", " + ref + ", " + tx + ")");
            } else {
                // Outside flavour kef the tab order and the slot in the shared array are set here
                // directly, both from the same number.
                L("   " + ref + ".TabIndex = " + tx);
                L("   Set QN_Controls(.CtB + " + tx + ") = " + ref);
            }
        }
    }

    void register_rows(const PartEntries& p, vb::Long max_dsp, vb::Long first_tx) {
        if (p.count <= 0) return;
        // Starts at 0, unlike the loading loop, because the design-time row has to be registered
        // as well.
        L("   For Wk_De = 0 To " + Num(max_dsp));
        L("      Wk_TxBase = " + Num(p.count) + " * Wk_De");
        for (vb::Long k = 0; k < p.count; ++k) {
            const std::string ref = part_entry(p, k) + "(Wk_De)";
            // With first index 4 and three controls per row, entry 1 is written as 5 + Wk_TxBase
            // and gets 11 in row 2. GenFormActivate and GenFormKeyDown count on this numbering by
            // rows.
            const std::string tx = Num(first_tx + k) + " + Wk_TxBase";
            if (f_.kef) {
                L("      Call QN_SetTheControls(" + f_.PP + ", " + ref + ", " + tx + ")");
            } else {
                L("      " + ref + ".TabIndex = " + tx);
                L("      Set QN_Controls(.CtB + " + tx + ") = " + ref);
            }
        }
        L("   Next Wk_De");
    }

    void register_controls() {
        // The parts go from head to tail so that the numbers rise. VB renumbers the other controls
        // when a TabIndex is set, so a lower number given later would shift those already in
        // place.
        register_fixed(head_, 0);
        register_rows(body_, f_.MaxDsp, f_.BdTx);
        register_rows(ebody_, f_.MaxEDsp, f_.EdTx);
        register_fixed(tail_, f_.TlTx);
    }

    void framework_controls() {
        if (f_.kef) {
            L("   Set .TheTimer = TM_StartUp");
            L("   Set .TheCursorRest = TX_CursorRest");
            L("   Set .TheModeBar = TX_Mode");
            if (status_line_) L("   Set .TheStatusBar = TX_Message");
            L("   Set .TheForm = " + f_.FormObj);
        } else {
            // These slots exist because registration took the screen number and enlarged the
            // arrays under the same conditions.
            L("   Set QN_Timer(.ScX) = TM_StartUp");
            L("   Set QN_CursorRest(.ScX) = TX_CursorRest");
            L("   Set QN_ModeBar(.ScX) = TX_Mode");
            if (status_line_) {
                L("   Set QN_StatusBar(.ScX) = TX_Message");
                L("   Set QN_StatusCodeBar(.ScX) = TX_Message");
            }
        }
    }

    void alt_key_hooks() {
        const std::string form_wnd = f_.FormObj + ".hWnd";
        L("   Wk_Int = VtqPurgeFilterReq(" + form_wnd + ")");
        auto hook = [&](const std::string& ref, int kind) {
            L("   Wk_Int = VtqAddAltKeyCode(" + form_wnd + ", " + ref + ".hWnd, " + Num(kind) + ")");
        };
        const bool pqm = ctx_.shell.G_Spec == "pqm";
        for (const analysis::CtrlRec& rec : ctx_.g.controls.G_Obj) {
            const std::string ctl = vb::UCase(vb::RTrim(rec.ObjName));
            const std::string prefix = vb::Left(ctl, 3);
            const std::string& cls = rec.ObjClass;
            // A negative index marks a control that is not in an array, which is named without
            // parentheses.
            const std::string ref = rec.ObjIndex >= 0 ? ctl + "(" + Num(rec.ObjIndex) + ")" : ctl;
            if (prefix == "CM_" || prefix == "CS_") {
                if (analysis::IsOptionCtrl(cls)) {
                    hook(ref, 1);
                    hook(ref, 2);
                } else if (cls == "COMMANDBUTTON" || (cls == "SSCOMMAND" && !pqm)) {
                    hook(ref, 2);
                }
            } else if (prefix == "HD_" || prefix == "TL_") {
                if (analysis::IsOptionCtrl(cls)) {
                    // The record's index is taken as the highest of the group: with 2, buttons 0
                    // to 2 get two lines each, six in all. An index of -1 writes none.
                    for (vb::Long k = 0; k <= rec.ObjIndex; ++k) {
                        hook(ctl + "(" + Num(k) + ")", 1);
                        hook(ctl + "(" + Num(k) + ")", 2);
                    }
                } else if (cls == "CHECKBOX") {
                    hook(ref, 2);
                }
            }
        }
    }

    void customer_system() {
        const std::string& obj = f_.FormObj;
        L("   QN_BackColor(9) = vbYellow");
        // aux(1) is the common switch of this step and the position step; each needs a second one
        // of its own.
        if (aux(1) && aux(4)) {
            L("   If GInt_CLIENT_ID取得フラグ = 0 Then");
            L("      'Flag = True");
            L("      G_SHOSAI_CD = Space$(10)");
            L("      G_CLIENT_ID = Space$(15)");
            L("      G_RET_CD = WTQMZR16(G_SHOSAI_CD, G_CLIENT_ID)");
            L("      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
            // The flag is set on success only, so after a failed call the next form to load tries
            // again.
            L("      If G_RET_CD = 0 Then");
            L("         GInt_CLIENT_ID取得フラグ = 1");
            L("      End If");
            L("   End If");
        }
        // Placed before the position step, so the record keeps the size the form had before that
        // step changes it.
        form_size();
        if (aux(1) && aux(5)) {
            // Only the first form to succeed takes the stored position: it leaves its name in
            // G_MAINFORM, and later forms find that filled.
            L("   If Trim$(G_MAINFORM) = \"\" Then");
            L("      'Flag = True");
            L("      GLng_自プロセスID = GetCurrentProcessId()");
            L("      G_SHOSAI_CD = Space$(10)");
            L("      G_RET_CD = WTQMZR14(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)");
            L("      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)");
            L("      If G_RET_CD = 0 Then");
            L("         G_MAINFORM = " + Quoted(vb::UCase(f_.FormBase)));
            L("         " + obj + ".Left = G_X_POS");
            L("         " + obj + ".Top = G_Y_POS");
            L("         " + obj + ".Width = G_WIDTH_SIZE");
            L("         " + obj + ".Height = G_HEIGHT_SIZE");
            L("      End If");
            L("   End If");
        }
        if (aux(7)) {
            L("   hMenu = GetSystemMenu(" + obj + ".hwnd, 0&)");
            L("   If hMenu <> 0 Then");
            L("      DeleteMenu hMenu, &HF060&, &H0&");
            // In the Windows menu functions a last argument of 0 means the item is given by
            // command and &H400 by position from 0. This line comes second, so its position counts
            // the items left after the first deletion.
            L("      DeleteMenu hMenu, 5, &H400&");
            L("   End If");
        }
    }

    void form_size() {
        L("   .FormWidth = " + f_.FormObj + ".Width");
        L("   .FormHeight = " + f_.FormObj + ".Height");
    }

    // The form's BeginPrg routine, then each item's (once per item: the
    // buttons of an option group share their item's routine).
    void begin_prg() {
        // The form's routine goes ahead of the items' routines. PrintRoutineCall writes nothing
        // for a missing routine, so no test is needed here.
        PrintRoutineCall(ctx_, "   Wk_Var = ", f_.FormBase + ";BeginPrg:");
        std::vector<std::string> called;
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagBeginPrg - 1;
        for (const std::string& entry : a_.items.G_Item) {
            // Flag numbers count from 1, as in GenFormKeyDown, and an entry too short to hold the
            // flag counts as not flagged.
            if (entry.size() <= flag || entry[flag] != '1') continue;
            const std::string short_name = analysis::ItemEntryShortName(entry);
            // Names are compared in upper case, as VB ignores case, while the key below keeps the
            // spelling of the first entry. Three flagged buttons of one group give a single call.
            if (std::find(called.begin(), called.end(), vb::UCase(short_name)) != called.end()) continue;
            called.push_back(vb::UCase(short_name));
            PrintRoutineCall(ctx_, "   Wk_Var = ", short_name + ";BeginPrg:");
        }
    }

    GenContext& ctx_;
    const analysis::AnalysisState& a_;
    FormShape f_;
    OutputSink& out_;
    PartEntries head_{}, body_{}, ebody_{}, tail_{};
    bool status_line_ = false;
};

}  // namespace

void GenFormLoad(GenContext& ctx) { LoadWriter(ctx).write(); }

void GenForm(GenContext& ctx) {
    // Tested before anything is written, so a refused layout leaves no half-finished form
    // procedures in the output.
    if (RowLayoutRefused(ctx)) return;
    GenFormActivate(ctx);
    GenFormKeyDown(ctx);
    GenFormLoad(ctx);
    GenFormUnload(ctx);
}

}  // namespace korvale::generate::form
