/*
 * Builds the text fragments and shared line blocks from which the generated Basic cursor, scroll
 * and line routines are put together. LibNames holds the names of one form, and a DetailPart those
 * of its body or extended body, so the printing functions can serve either part. The printed
 * blocks work on variables of the routine around them, above all Wk_Tx, the control the walk has
 * reached. They are fragments: the caller prints the surrounding declarations and loop openings.
 */
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

std::string decimal(vb::Long v) { return std::to_string(v); }

}  // namespace

bool ProjOpt1(const GenContext& ctx) { return ctx.a.catalogue.G_HasNextCtrl; }

bool KefWithoutSwitch(const GenContext& ctx) { return ctx.shell.G_Lib == "kef" && !ProjOpt1(ctx); }

// The switch is the tenth character of the text, index 9. The length test comes first, so a
// shorter text counts as limited and is not read past its end.
bool RowsUnlimited(const GenContext& ctx) {
    const std::string& aux = ctx.a.settings.G_Auxili;
    return ctx.a.settings.G_SpecVarnok && aux.size() >= 10 && aux[9] == '1';
}

// Members are initialised in the order the struct declares them, so FormBase must stay ahead of PP
// and CP, and PP ahead of RestBox, which are built from them.
LibNames::LibNames(const GenContext& ctx)
    : FormBase(ctx.a.form.G_FormBase),
      FormRef(ctx.a.form.G_FormRef),
      PP("PP_" + FormBase),
      CP("CP_" + FormBase),
      CallArgs(ctx.g.calls.G_CallArgs),
      CallArgs2(ctx.g.calls.G_CallArgs2),
      CallNoArgs2(ctx.g.calls.G_CallNoArgs2),
      CallEmpty2(ctx.g.calls.G_CallEmpty2),
      CtlExpr(ctx.g.calls.G_CtlExpr),
      RestBox(ctx.shell.G_Lib == "kef" ? PP + ".TheCursorRest" : "QN_CursorRest(" + PP + ".ScX)"),
      BdTx(ctx.a.counts.G_BdTxStr),
      EdTx(ctx.a.counts.G_EdTxStr),
      TlTx(ctx.a.counts.G_TlTxStr),
      TxC(ctx.a.counts.G_TxCStr),
      BdPx(ctx.a.counts.G_BdPxStr),
      EdPx(ctx.a.counts.G_EdPxStr),
      TlPx(ctx.a.counts.G_TlPxStr),
      PxC(ctx.a.counts.G_PxCStr),
      BdN(ctx.a.counts.G_BdNStr),
      EdN(ctx.a.counts.G_EdNStr),
      BdC(ctx.a.counts.G_BdCStr),
      EdC(ctx.a.counts.G_EdCStr) {}

std::string LibNames::Routine(std::string_view word) const { return "QN_" + std::string(word) + "_" + FormBase; }

// The values are matched to DetailPart's fields by position and all are strings, so a swapped pair
// would still compile. The body ends where the extended body begins, hence the Ed texts as its
// next control and cell.
DetailPart BodyPart(const GenContext& ctx) {
    const analysis::PartCounts& c = ctx.a.counts;
    return DetailPart{c.G_BdTxStr,       decimal(c.G_BdTx - 1), c.G_EdTxStr, c.G_BdPxStr, c.G_EdPxStr,
                      c.G_BdCStr,        c.G_BdNStr,            c.G_BodyRowsStr,
                      "NrBodyTx",        "TopDe",               "MaxDspC",   "LastDe",    "Wk_DeC",
                      "QN_Scrl_" + ctx.a.form.G_FormBase};
}

DetailPart EBodyPart(const GenContext& ctx) {
    const analysis::PartCounts& c = ctx.a.counts;
    return DetailPart{c.G_EdTxStr,       decimal(c.G_EdTx - 1), c.G_TlTxStr, c.G_EdPxStr, c.G_TlPxStr,
                      c.G_EdCStr,        c.G_EdNStr,            c.G_EBodyRowsStr,
                      "NrEBodyTx",       "TopEDe",              "MaxEDspC",  "LastEDe",   "Wk_EDeC",
                      "QN_EScrl_" + ctx.a.form.G_FormBase};
}

void PrintAt(OutputSink& out, int indent, std::string_view text) {
    out.print(std::string(static_cast<std::size_t>(indent), ' ') + std::string(text));
}

void DisplayModeHome(OutputSink& out, const LibNames& n, const std::string& fn) {
    out.print("   If " + n.PP + ".Mode = Cn_Mode3 Then");
    out.print("      Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToHome)");
    out.print("      " + fn + " = True: Exit Function");
    out.print("   End If");
}

// The variables declared here are the ones DetailPart names in DeC. A part with no controls per
// row gets none, so lines that use its DeC fit only forms that have the part.
void RowsInUseMargins(const GenContext& ctx, OutputSink& out, const LibNames& n) {
    if (ctx.a.form.G_BdC > 0) {
        out.print("Dim Wk_DeC As Integer");
        out.print("   Wk_DeC = 0: If " + n.PP + ".ActiveDe >= 0 Or Not " + n.PP + ".DeApendable Then Wk_DeC = 1");
    }
    if (ctx.a.form.G_EdC > 0) {
        out.print("Dim Wk_EDeC As Integer");
        out.print("   Wk_EDeC = 0: If " + n.PP + ".ActiveEDe >= 0 Or Not " + n.PP + ".EDeApendable Then Wk_EDeC = 1");
    }
}

// The integer division gives the row on screen, and TopDe turns it into a data row. With Tx 5, C
// 3, Wk_Tx 11 and TopDe 4 the row is 2 + 4 = 6; for LastDe 6 that is past the end when DeC is 1,
// but not when it is 0.
std::string PastRowsInUse(const LibNames& n, const DetailPart& p) {
    return "((Wk_Tx - " + p.Tx + ") \\ " + p.C + ") + " + n.PP + "." + p.TopDe + " > " + n.PP + "." + p.LastDe +
           " - " + p.DeC;
}

void AcceptBlock(OutputSink& out, const LibNames& n, int indent, const std::string& fn) {
    PrintAt(out, indent,
            "If QN_CursorCheck" + n.CallArgs + n.CP + "(QN_Px(" + n.PP + ", Wk_Tx)).TypeA, Wk_Tx) Then");
    PrintAt(out, indent + 3, "Call QN_CursorMove" + n.CallArgs2 + "Wk_Tx)");
    PrintAt(out, indent + 3, fn + " = True");
    PrintAt(out, indent + 3, "Exit Function");
    PrintAt(out, indent, "End If");
}

// Closes a loop and a function that the caller has opened; the fixed indentation of 9 matches that
// nesting.
void WalkEnd(OutputSink& out, const LibNames& n, const std::string& fn, const std::string& in_range) {
    out.print("      If " + in_range + " Then");
    AcceptBlock(out, n, 9, fn);
    out.print("      End If");
    out.print("   Loop");
    out.print("   " + fn + " = False");
    out.print("End Function");
    out.print("");
}

void RowSearchUpward(OutputSink& out, const LibNames& n, const DetailPart& p, int indent, const std::string& fn) {
    PrintAt(out, indent, "Do");
    AcceptBlock(out, n, indent + 3, fn);
    PrintAt(out, indent + 3, "Wk_Tx = Wk_Tx + 1");
    // Having stepped past a row's last control, the walk goes back two rows to reach the start of
    // the row above. With Tx 5 and C 3, leaving the row 8 to 10 gives 11, then 11 - 3 - 3 = 5.
    PrintAt(out, indent + 3,
            "If (Wk_Tx - " + p.Tx + ") Mod " + p.C + " = 0 Then Wk_Tx = Wk_Tx - " + p.C + " - " + p.C);
    PrintAt(out, indent + 3, "If Wk_Tx < " + p.Tx + " Then");
    PrintAt(out, indent + 6, "If " + n.PP + "." + p.TopDe + " > 0 Then");
    PrintAt(out, indent + 9, "Call " + p.Scrl + "(" + n.PP + "." + p.TopDe + " - 1, False)");
    PrintAt(out, indent + 9, "Wk_Tx = Wk_Tx + " + p.C);
    PrintAt(out, indent + 6, "End If");
    PrintAt(out, indent + 3, "End If");
    PrintAt(out, indent, "Loop Until Wk_Tx < " + p.Tx);
}

void ScrollRowDown(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p) {
    // Without the limit the outer If and its End If are both left out, so the two tests of this
    // flag must stay paired.
    const bool limited = !RowsUnlimited(ctx);
    if (limited) {
        out.print("            If " + PastRowsInUse(n, p) + " Then");
        out.print("               Wk_Tx = " + p.NextTx);
        out.print("            Else");
    }
    // The old top row is kept so that the lines after the call can tell whether the scroll really
    // moved by one row.
    out.print("               Wk_ExTopDe = " + n.PP + "." + p.TopDe);
    out.print("               Call " + p.Scrl + "(" + n.PP + "." + p.TopDe + " + 1, False)");
    out.print("               If " + n.PP + "." + p.TopDe + " = Wk_ExTopDe + 1 Then ");
    out.print("                  Wk_Tx = Wk_Tx - " + p.C);
    out.print("               Else");
    out.print("                  Wk_Tx = " + p.NextTx);
    out.print("               End If");
    if (limited) out.print("            End If");
}

void LastShownRowStart(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p) {
    out.print("         Wk_Tx = " + n.PP + "." + p.NrTx + " - " + p.C);
    if (RowsUnlimited(ctx)) return;
    // With Tx 5, C 3, LastDe 6, DeC 1 and TopDe 4 this gives 5 + 1 * 3 = 8, so a last shown row
    // starting at 11 is lowered to 8.
    out.print("         Wk_LastTx = " + p.Tx + "+ (" + n.PP + "." + p.LastDe + " - " + p.DeC + " - " + n.PP + "." +
              p.TopDe + ") * " + p.C);
    out.print("         If Wk_LastTx < Wk_Tx Then Wk_Tx = Wk_LastTx");
}

}  // namespace korvale::generate
