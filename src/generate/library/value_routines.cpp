// The routines a form gets under its NullZero setting or as the customer
// variant VARNOK: QN_IsNull_<FormBase>, QN_NullCnv1_<FormBase> and
// QN_NullCnv2_<FormBase> (an empty value as zero or as ""),
// QN_IsError_<FormBase> (is any item in error?) and
// QN_ShowModeless_<FormBase> (a form shown modeless by the screen's timer).
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

// The ten lines the three null routines share: two tests and three results.
void NullRoutine(GenContext& ctx, const std::string& word, const std::string& first_test,
                 const std::string& second_test, const std::string& a, const std::string& b, const std::string& c) {
    // Without the NullZero setting nothing is printed, so generated code that calls these
    // functions must depend on the same test.
    if (!NullZeroOn(ctx)) return;
    const std::string fn = LibNames(ctx).Routine(word);
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "(ByVal Valu) 'Generated.");
    out.print("   " + first_test);
    out.print("       " + fn + a);
    out.print("   " + second_test);
    out.print("       " + fn + b);
    out.print("   Else");
    out.print("       " + fn + c);
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

}  // namespace

void XGenQnIsNull(GenContext& ctx) {
    // The order of the tests matters: Trim$ of Null raises an error in VB, and the ElseIf is
    // reached only when Valu is not Null. Empty and a text of blanks both trim to "" and answer
    // True.
    NullRoutine(ctx, "IsNull", "If IsNull(Valu) Then", "ElseIf Trim$(Valu) = \"\" Then", " = True", " = True",
                " = False");
}

void XGenQnNullCnv1(GenContext& ctx) {
    // The result is a Variant, so other values pass through with their own type. 0@ is a zero of
    // type Currency. A zero-length string is neither Empty nor Null and comes back unchanged.
    NullRoutine(ctx, "NullCnv1", "If IsEmpty(Valu) Then", "ElseIf IsNull(Valu) Then", " = 0@", " = 0@", " = Valu");
}

void XGenQnNullCnv2(GenContext& ctx) {
    NullRoutine(ctx, "NullCnv2", "If IsEmpty(Valu) Then", "ElseIf IsNull(Valu) Then", " = \"\"", " = \"\"",
                " = Valu");
}

// The printed function has a side effect besides its answer: it stores in .InCompletePx the first
// cell in error that can take input.
void XGenQnIsError(GenContext& ctx) {
    if (!ctx.a.settings.G_SpecVarnok) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(Wk_Px)";
    const std::string fn = n.Routine("IsError");
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "() As Boolean 'Generated.");
    out.print("Dim Wk_Px As Integer");
    out.print("Dim Wk_Error As Boolean");
    out.print("   Wk_Error = False");
    out.print("   Wk_Px = 0");
    out.print("   Do While Wk_Px < " + pp + ".PrpC");
    // The empty branches pass over cells that cannot be in error: these two types, and any status
    // from Cn_Status6 up or from Cn_Status1 down. What lies between counts as an error.
    out.print("      If " + cell + ".TypeA = Cn_OptionButtonC Or " + cell + ".TypeA = Cn_CheckBox Then");
    out.print("      ElseIf " + cell + ".StatusC >= Cn_Status6 Then");
    out.print("      ElseIf " + cell + ".StatusC <= Cn_Status1 Then");
    out.print("      Else");
    out.print("         Wk_Error = True");
    // In a one-line If both statements after Then depend on the test, so the search ends only at
    // an enterable cell. With cells 3 and 7 in error and only 7 enterable, .InCompletePx becomes
    // 7. If none is enterable, the answer is still True and .InCompletePx keeps its former value.
    out.print("         If QN_GetInOutMode(" + cell + ".InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
              cell + ".BlockNo, " + pp + ".ActiveBlockNo) Then " + pp + ".InCompletePx = Wk_Px: Exit Do");
    out.print("      End If");
    out.print("      Wk_Px = Wk_Px + 1");
    out.print("   Loop");
    out.print("   " + fn + " = Wk_Error");
    out.print("End Function");
    out.print("");
}

void XGenQnShowModeless(GenContext& ctx) {
    if (!ctx.a.settings.G_SpecVarnok) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    OutputSink& out = ctx.out();
    out.print("Static Sub " + n.Routine("ShowModeless") + "(Pm_Form As Form, Optional ByVal Pm_Int) 'Generated.");
    // The form and the work number are stored before the timer starts, so that they are in place
    // when it fires.
    out.print("   Set " + pp + ".ModelessForm = Pm_Form");
    out.print("   " + pp + ".TimerWorkId = 7");
    out.print("   If IsMissing(Pm_Int) Then");
    // The interval is in milliseconds, so the form is due after a tenth of a second unless the
    // caller gives Pm_Int.
    out.print("      QN_Timer(" + pp + ".ScX).Interval = 100");
    out.print("   Else");
    out.print("      QN_Timer(" + pp + ".ScX).Interval = Pm_Int");
    out.print("   End If");
    // Enabled is the default property of a VB Timer, so this assignment starts it.
    out.print("   QN_Timer(" + pp + ".ScX) = True");
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate
