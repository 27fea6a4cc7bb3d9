// The row layout of the load procedure.  The designer draws row 0 of the body
// and of the extended body; at start-up the screen measures that row, snaps
// its controls to the form's line pitch when one is set, derives the row
// pitch, fits as many rows as the form's height allows (never more than the
// summary file's shown rows), sizes the scroll bars, and then moves the
// controls of rows 1 and up below row 0, in one column or side by side in
// several.  Both sections stand inside the load procedure's With block.
#include <string>

#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "generate/form/form_procedures.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

// What differs between the body and the extended body in the measurement.
struct RowPart {
    std::string tops;    // QN_BodyTop / QN_EBodyTop: the designed Tops of row 0
    std::string top;     // .PY_BTop / .PY_EBTop: the smallest of them
    std::string bottom;  // PY_BBtm / PY_EBBtm
    std::string pitch;   // .PY_BHgt / .PY_EBHgt
    std::string space;   // PY_BTSpace / PY_EBTSpace: kept free above the tail
    std::string shown;   // .MaxDspC / .MaxEDspC: the last shown row
    std::string next_tx; // .NrBodyTx / .NrEBodyTx: the first control after the rows
    std::string page;    // .ScrlMaxL / .EScrlMaxL: rows a page key scrolls
    std::string bar;     // VS_Scrl / VS_EScrl
    vb::Long first_tx;
    vb::Long count;
    vb::Long max_dsp;    // the summary file's last shown row
};

class RowLayoutWriter {
public:
    explicit RowLayoutWriter(GenContext& ctx) : ctx_(ctx), f_(ctx), out_(ctx.out()) {
        body_ = {"QN_BodyTop", ".PY_BTop",  "PY_BBtm", ".PY_BHgt", "PY_BTSpace", ".MaxDspC",
                 ".NrBodyTx",  ".ScrlMaxL", "VS_Scrl", f_.BdTx,    f_.BdC,       f_.MaxDsp};
        ebody_ = {"QN_EBodyTop", ".PY_EBTop",  "PY_EBBtm", ".PY_EBHgt", "PY_EBTSpace", ".MaxEDspC",
                  ".NrEBodyTx",  ".EScrlMaxL", "VS_EScrl", f_.EdTx,     f_.EdC,        f_.MaxEDsp};
    }

    void measure() {
        const analysis::FormSettings& s = ctx_.a.settings;
        tops(body_);
        tops(ebody_);
        L("   PY_TTop = " + f_.FormObj + ".Height");
        if (s.G_BdEdHigher == "1" && f_.TlC > 0) {
            L("   Wk_Tx = " + Num(f_.TlTx));
            L("   Do While Wk_Tx < " + Num(f_.TxC));
            L("      If TypeOf " + f_.Ctl("Wk_Tx") + " Is OptionButton Then");
            L("      Else");
            L("         Wk_Top = " + f_.Ctl("Wk_Tx") + ".Top");
            L("         If Wk_Top < PY_TTop Then PY_TTop = Wk_Top");
            L("      End If");
            L("      Wk_Tx = Wk_Tx + 1");
            L("   Loop");
        }
        if (f_.BdC != 0) {
            L("   " + scroll_bar_binding(false) + "VS_Scrl");
            rows(body_);
            shown_rows(body_, ctx_.a.form.G_BdInFrame || f_.Cols != 1);
            L("   Wk_Top = .PY_BTop");
            L("   VS_Scrl.Top = Wk_Top");
            L("   Wk_Height = .PY_BHgt * (.MaxDspC + 1)");
            L(f_.Cols == 1 ? "   VS_Scrl.Height = Wk_Height + 15"
                           : "   VS_Scrl.Height = Wk_Height / " + Num(f_.Cols) + " + 15");
            L("   VS_Scrl.TabStop = False");
            L("   VS_Scrl.Min = 0");
            L("   VS_Scrl.Max = 0");
            L("   VS_Scrl.LargeChange = .ScrlMaxL");
            L("   If .MaxDspC = " + Num(f_.MaxDe) + " Then VS_Scrl.Visible = False");
        } else {
            no_rows(body_);
        }
        if (f_.EdC != 0) {
            const bool own_bar = s.G_UniScrl == "0";
            if (own_bar) {
                L("   " + scroll_bar_binding(true) + "VS_EScrl");
            } else {
                L("   " + scroll_bar_binding(true) + "VS_Scrl");
                if (has("VS_EScrl")) L("   VS_EScrl.Visible = False");
            }
            rows(ebody_);
            shown_rows(ebody_, ctx_.a.form.G_EdInFrame);
            if (own_bar) {
                L("   Wk_Top = .PY_EBTop");
                L("   VS_EScrl.Top = Wk_Top");
                L("   Wk_Height = .PY_EBHgt * (.MaxEDspC + 1)");
                L("   VS_EScrl.Height = Wk_Height + 15");
                L("   If .MaxEDspC = " + Num(f_.MaxEDe) + " Then VS_EScrl.Visible = False");
                L("   VS_EScrl.TabStop = False");
                L("   VS_EScrl.Min = 0");
                L("   VS_EScrl.Max = 0");
                L("   VS_EScrl.LargeChange = .EScrlMaxL");
            }
        } else {
            no_rows(ebody_);
        }
    }

    void place() {
        if (f_.BdC > 0 && f_.Cols == 1) {
            one_column(body_, ".MaxDspC");
        } else if (f_.BdC > 0 && f_.Cols > 1) {
            const std::string cols = Num(f_.Cols);
            const std::string& offset = ctx_.a.settings.G_MaxDet9;
            L("   Wk_bb = 0");
            L("   Do While Wk_bb < " + cols);
            L("      Wk_De = 0: If Wk_bb = 0 Then Wk_De = 1");
            L("      Do While Wk_De < (.MaxDspC + 1) / " + cols);
            L("         Wk_ww = 0");
            L("         Do While Wk_ww < " + Num(f_.BdC));
            L("            Wk_Tx = " + Num(f_.BdTx) + " + " + Num(f_.BdC) + " * (Wk_De + (.MaxDspC + 1) / " + cols +
              " * Wk_bb) + Wk_ww");
            L("            " + f_.Ctl("Wk_Tx") + ".Top = QN_BodyTop(Wk_ww) + .PY_BHgt * Wk_De");
            L("            " + f_.Ctl("Wk_Tx") + ".Left = " + f_.Ctl("Wk_Tx") + ".Left + " + offset + " * Wk_bb");
            L("            Wk_ww = Wk_ww + 1");
            L("         Loop");
            L("         Wk_De = Wk_De + 1");
            L("      Loop");
            L("      Wk_bb = Wk_bb + 1");
            L("   Loop");
        }
        if (f_.EdC > 0) one_column(ebody_, ".MaxEDspC");
    }

private:
    void L(const std::string& text) { out_.print(text); }
    bool has(const std::string& name) const { return analysis::ObjExist(ctx_.g.controls, name); }

    std::string scroll_bar_binding(bool ebody) const {
        if (f_.kef) return ebody ? "Set .TheEScrlBar = " : "Set .TheScrlBar = ";
        return ebody ? "Set QN_EScrlBar(.ScX) = " : "Set QN_ScrlBar(.ScX) = ";
    }

    // The designed Tops of row 0 and the smallest of them.
    void tops(const RowPart& p) {
        L("   " + p.top + " = " + f_.FormObj + ".Height");
        if (p.count <= 0) return;
        L("   ReDim " + p.tops + "(" + Num(p.count) + ")");
        L("   Wk_Tx = " + Num(p.first_tx));
        L("   Do While Wk_Tx < " + Num(p.first_tx + p.count));
        L("      Wk_Top = " + f_.Ctl("Wk_Tx") + ".Top");
        L("      If Wk_Top < " + p.top + " Then " + p.top + " = Wk_Top");
        L("      " + p.tops + "(Wk_Tx - " + Num(p.first_tx) + ") = Wk_Top");
        L("      Wk_Tx = Wk_Tx + 1");
        L("   Loop");
    }

    // Row 0 snapped to the line pitch, its lowest edge and the row pitch.
    void rows(const RowPart& p) {
        const std::string& height = ctx_.a.settings.G_Height;
        const std::string designed = p.tops + "(Wk_ww)";
        L("   " + p.bottom + " = 0");
        L("   Wk_Tx = " + Num(p.first_tx) + ": Wk_ww = 0");
        L("   Do While Wk_Tx < " + Num(p.first_tx + p.count));
        L("      Wk_Height = " + f_.Ctl("Wk_Tx") + ".Height");
        if (height == "現状") {
            L("      Wk_Top = " + designed);
        } else {
            std::string pitch = height;
            if (f_.varnok) {
                L("      Wk_AdjustedHeight = ((" + height +
                  " * Screen.Height * Screen.TwipsPerPixelY) / 9000) \\ Screen.TwipsPerPixelY");
                pitch = "Wk_AdjustedHeight";
            }
            L("      Wk_Top = " + p.top + " + (" + pitch + " - 15) * ((" + designed + " - " + p.top + " + " + pitch +
              " / 2) \\ " + pitch + ")");
            L("      If Wk_Top <> " + designed + " Then " + designed + " = Wk_Top: " + f_.Ctl("Wk_Tx") +
              ".Top = Wk_Top");
        }
        L("      If Wk_Top + Wk_Height > " + p.bottom + " Then " + p.bottom + " = Wk_Top + Wk_Height");
        L("      Wk_Tx = Wk_Tx + 1: Wk_ww = Wk_ww + 1");
        L("   Loop");
        L("   " + p.pitch + " = " + p.bottom + " - " + p.top + " - 15");
        L("   If " + p.pitch + " = 0 Then " + p.pitch + " = 15");
    }

    // The rows shown: the summary file's count (fixed), else as many whole
    // pitches as fit between the part's top and the tail, within that count.
    void shown_rows(const RowPart& p, bool fixed) {
        L("   " + p.space + " = 120");
        if (fixed) {
            L("   " + p.shown + " = " + Num(p.max_dsp));
        } else {
            L("   " + p.shown + " = (PY_TTop - " + p.space + " - " + p.top + ") \\ " + p.pitch + " - 1");
            L("   If " + p.shown + " < 0 Then " + p.shown + " = 0");
            L("   If " + p.shown + " > " + Num(p.max_dsp) + " Then " + p.shown + " = " + Num(p.max_dsp));
        }
        L("   " + p.next_tx + " = " + Num(p.first_tx) + " + " + Num(p.count) + " * (" + p.shown + " + 1)");
        L("   " + p.page + " = " + p.shown + ": If " + p.page + " = 0 Then " + p.page + " = 1");
    }

    // A part without controls shows no rows; a scroll bar the form has for it
    // is hidden.
    void no_rows(const RowPart& p) {
        L("   " + p.shown + " = 0");
        L("   " + p.next_tx + " = " + Num(p.first_tx));
        L("   " + p.page + " = 1");
        if (has(p.bar)) L("   " + p.bar + ".Visible = False");
    }

    // Rows 1 and up of a part in one column, each one pitch below the last.
    void one_column(const RowPart& p, const std::string& max_dsp) {
        L("   Wk_De = 1");
        L("   Do While Wk_De <= " + max_dsp);
        L("      Wk_ww = 0");
        L("      Do While Wk_ww < " + Num(p.count));
        L("         Wk_Tx = " + Num(p.first_tx) + " + " + Num(p.count) + " * Wk_De + Wk_ww");
        L("         " + f_.Ctl("Wk_Tx") + ".Top = " + p.tops + "(Wk_ww) + " + p.pitch + " * Wk_De");
        L("         Wk_ww = Wk_ww + 1");
        L("      Loop");
        L("      Wk_De = Wk_De + 1");
        L("   Loop");
    }

    GenContext& ctx_;
    FormShape f_;
    OutputSink& out_;
    RowPart body_, ebody_;
};

}  // namespace

void GenRowMeasure(GenContext& ctx) { RowLayoutWriter(ctx).measure(); }

void GenRowPlace(GenContext& ctx) { RowLayoutWriter(ctx).place(); }

bool RowLayoutRefused(GenContext& ctx) {
    if (ctx.a.form.G_BdC <= 0 || ctx.a.settings.G_BodyCols >= 0) return false;
    analysis::MsgBoxLog(ctx.messages,
                        "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + ctx.a.project.G_FormPath +
                            " の画面の設定で、ボディ部の明細列数 (MaxDetails の 5 番目の値) が 0 になっているため、"
                            "生成できません。1 以上を設定してください。",
                        48);
    ctx.G_SeriousErr = true;
    return true;
}

}  // namespace korvale::generate::form
