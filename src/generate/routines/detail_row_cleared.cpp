// The row tests every row command rests on: QN_IsClearedDe_ (QN_IsClearedEDe_)
// tells whether an added row holds nothing but initial values, and
// QN_ClearedDe_ (QN_ClearedEDe_) finds such a row among the added rows.  The
// framework of flavour kef has them itself.
#include "generate/routines/detail_row_parts.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// Writes two Basic functions for each tested part, one judging a single row and one searching the
// added rows with its help. The names and expressions that differ between body and extended body
// are gathered in one record, so the same writers serve both parts. TestedParts decides which
// records exist, and the entry points pass each of them to a writer.
struct TestNames {
    bool body;
    std::string Cleared, IsCleared, LastDe, LastReadDe, Rows, Px, N;
};

// The values are matched to the fields by position, and all after the first are strings, so a
// wrong order would still compile.
TestNames BodyTest(const GenContext& ctx) {
    const Names n(ctx);
    return {true, RoutineName(ctx, "ClearedDe"), RoutineName(ctx, "IsClearedDe"), "LastDe", "LastReadDe", n.BodyRows, n.BdPx,
            n.BdN};
}

TestNames EBodyTest(const GenContext& ctx) {
    const Names n(ctx);
    return {false, RoutineName(ctx, "ClearedEDe"), RoutineName(ctx, "IsClearedEDe"), "LastEDe", "LastReadEDe", n.EBodyRows,
            n.EdPx, n.EdN};
}

// The parts whose routines are written: not in flavour kef, each part with controls.
std::vector<TestNames> TestedParts(const GenContext& ctx) {
    std::vector<TestNames> parts;
    if (ctx.shell.G_Lib == "kef") return parts;
    if (ctx.a.form.G_BdC > 0) parts.push_back(BodyTest(ctx));
    if (ctx.a.form.G_EdC > 0) parts.push_back(EBodyTest(ctx));
    return parts;
}

// The generated search returns the lowest matching row, or -1 when there is none. With LastReadDe
// 3 and LastDe 5 it tests rows 3 and 4, passing over Pm_ExceptionDe.
void ClearedFunction(GenContext& ctx, const TestNames& t) {
    const Names n(ctx);
    Line(ctx, RoutineHead("Function", t.Cleared, "ByVal Pm_ExceptionDe As Integer", "Integer"));
    // Without active rows the loop is left out and the function just returns -1.
    if (!NoActiveRows(ctx)) {
        Line(ctx, "Dim Wk_De As Integer");
        Line(ctx, "   Wk_De = " + n.PP + "." + t.LastReadDe);
        Line(ctx, "   Do While Wk_De < " + n.PP + "." + t.LastDe);
        Line(ctx, "      If " + t.IsCleared + "(Wk_De) And Wk_De <> Pm_ExceptionDe Then");
        Line(ctx, "         " + t.Cleared + " = Wk_De");
        Line(ctx, "         Exit Function");
        Line(ctx, "      End If");
        Line(ctx, "      Wk_De = Wk_De + 1");
        Line(ctx, "   Loop");
    }
    Line(ctx, "   " + t.Cleared + " = -1");
    EndRoutine(ctx, "Function");
}

void IsClearedFunction(GenContext& ctx, const TestNames& t) {
    const Names n(ctx);
    const std::string fn = t.IsCleared;
    Line(ctx, RoutineHead("Function", fn, "ByVal Pm_De As Integer", "Boolean"));
    if (NoActiveRows(ctx)) {
        Line(ctx, "   " + fn + " = False");
        EndRoutine(ctx, "Function");
        return;
    }
    const std::string c = n.CP + "(Wk_ww + Wk_PxBase)";
    const std::string no = fn + " = False: Exit Function";
    // A value counts as empty by the null-conversion routine only where the
    // library has it (NullZero "1").
    const std::string empty = NullZeroOn(ctx) ? "QN_IsNull_" + n.FormBase + "(" + c + ".CuVal)"
                                                                 : "IsNull(" + c + ".CuVal)";
    Line(ctx, "Dim Wk_ww As Integer, Wk_PxBase As Integer");
    // Rows below LastReadDe or beyond the part's row limit are never reported as cleared.
    Line(ctx, "   If Pm_De < " + n.PP + "." + t.LastReadDe + " Or Pm_De > " + t.Rows + " Then");
    Line(ctx, "      " + no);
    Line(ctx, "   End If");
    // The cells of a row lie side by side. With a first cell of 10, 4 items and row 2, the base is
    // 18 and the loop visits cells 18 to 21.
    Line(ctx, "   Wk_PxBase = " + t.Px + " + " + t.N + " * Pm_De");
    Line(ctx, "   Wk_ww = 0");
    Line(ctx, "   Do While Wk_ww < " + t.N);
    // In the extended body a text differing from the initial one is enough to fail the row. In the
    // body the status must also be below Cn_Status7, the status the Derived routines give a stored
    // value, so derived values do not make a row count as filled.
    Line(ctx, "      If RTrim$(" + c + ".TpStr) <> RTrim$(" + c + ".IniStr)" +
                  (t.body ? " And " + c + ".StatusC < Cn_Status7" : std::string()) + " Then");
    Line(ctx, "         " + no);
    // A cell in Cn_Status1 passes only when its text is blank, even if the text equals the initial
    // one. This branch has to come before the general status test, which would not look at the
    // text.
    Line(ctx, "      ElseIf " + c + ".StatusC = Cn_Status1 Then");
    Line(ctx, "         If RTrim$(" + c + ".TpStr) <> \"\" Then");
    Line(ctx, "            " + no);
    Line(ctx, "         End If");
    // Any status below Cn_Status6 fails the row; from there up to Cn_Status7 the value decides,
    // and an empty one passes.
    Line(ctx, "      ElseIf " + c + ".StatusC < Cn_Status6 Or (" + c + ".StatusC < Cn_Status7 And Not " + empty + ") Then");
    Line(ctx, "         " + no);
    Line(ctx, "      End If");
    Line(ctx, "      Wk_ww = Wk_ww + 1");
    Line(ctx, "   Loop");
    Line(ctx, "   " + fn + " = True");
    EndRoutine(ctx, "Function");
}

}  // namespace

void XGenQnClearedDe(GenContext& ctx) {
    for (const TestNames& t : TestedParts(ctx)) ClearedFunction(ctx, t);
}

// Both entry points take their parts from TestedParts, so the search function is not written for a
// part that lacks the row test it calls.
void XGenQnIsClearedDe(GenContext& ctx) {
    for (const TestNames& t : TestedParts(ctx)) IsClearedFunction(ctx, t);
}

}  // namespace korvale::generate::routines
