// QN_UnDoItem_<FormBase>: puts back the current item's value before its last
// change.  While the item's check is pending (StatusC at most Cn_Status2) the
// value it had when the cursor came is restored; otherwise the previous value
// and status, and the current pair becomes the previous one, so that a second
// undo redoes the change.  An initial value goes back through the clear-item
// routine; any other value is shown and checked again, without hand input.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

void XGenQnUnDoItem(GenContext& ctx) {
    if (analysis::FuncKeyIndexGet(ctx.a.keys, "UnDoItem") < 1 && !analysis::ObjExist(ctx.g.controls, "MN_UnDoItem"))
        return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(" + pp + ".Px)";

    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "UnDoItem"), ""));
    Line(ctx, "Dim Wk_ExVal, Wk_ExStatus As Integer, Wk_SaveValue, Wk_SaveStatus As Integer");
    Line(ctx, "   If " + cell + ".StatusC <= Cn_Status2 Then");
    Line(ctx, "      Wk_ExVal = " + cell + ".CuVal");
    Line(ctx, "      Wk_ExStatus = " + cell + ".StatusF");
    Line(ctx, "      Wk_SaveValue = " + cell + ".ExVal");
    Line(ctx, "      Wk_SaveStatus = " + cell + ".ExStatus");
    Line(ctx, "   Else");
    Line(ctx, "      Wk_ExVal = " + cell + ".ExVal");
    Line(ctx, "      Wk_ExStatus = " + cell + ".ExStatus");
    Line(ctx, "      If Wk_ExStatus = 0 Then Exit Sub");
    Line(ctx, "      Wk_SaveValue = " + cell + ".CuVal");
    Line(ctx, "      Wk_SaveStatus = " + cell + ".StatusF");
    Line(ctx, "   End If");
    Line(ctx, "   If Wk_ExStatus = Cn_Status8 Then");
    Line(ctx, "      Call QN_ClearItm_" + n.FormBase + "(False)");
    Line(ctx, "   Else");
    Line(ctx, "      " + pp + ".MaskMode = True");
    Line(ctx, "         " + cell + ".TpStr = QN_Format$(" + cell + ", Wk_ExVal, 0, True)");
    Line(ctx, "         Call QN_CtSet(" + pp + ", " + pp + ".Px, " + cell + ".TpStr, " + cell + ".TypeA, True)");
    if (ctx.a.settings.G_SpecVarnok) Line(ctx, "         Call QN_CtSet2(" + pp + ", " + cell + ")");
    Line(ctx, "         Call QN_ColorSub(" + pp + ", " + cell + ", " +
                  (ctx.a.settings.G_ItemColor == "1" ? n.CL + "(" + pp + ".Px)" : std::string("0")) + ")");
    Line(ctx, "      " + pp + ".MaskMode = False");
    StatusClearBlock(ctx, 6);
    Line(ctx, "      " + pp + ".CheckErrNglct = True");
    Line(ctx, "         Call QN_SetCheck_" + n.FormBase + "(Wk_ExVal, Wk_ExStatus, False)");
    Line(ctx, "      " + pp + ".CheckErrNglct = False");
    Line(ctx, "   End If");
    Line(ctx, "   Call QN_CursorCurrent" + n.CallNoArgs2);
    Line(ctx, "   " + cell + ".ExVal = Wk_SaveValue");
    Line(ctx, "   " + cell + ".ExStatus = Wk_SaveStatus");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
