// The library routine QN_CopyCp_<FormBase> of the record style: a detail-row
// cell takes over the definition of the same item's cell in the first row,
// with its own index and a fresh status.
#include "generate/form/library_routines.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::form {

void GenCopyCp(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    if (ctx.a.form.G_BdC < 1 && ctx.a.form.G_EdC < 1) return;
    const routines::Names n(ctx);
    const std::string to = "   " + n.CP + "(Pm_Px).";
    routines::Line(ctx, routines::RoutineHead("Sub", "QN_CopyCp_" + n.FormBase, "ByVal Pm_Px, ByVal Pm_PxBase"));
    for (const char* member : {"InOutMode", "MaxLength", "FormatChr", "AutoEnter", "Alignment", "KeyInOkClass",
                               "FixedFormat", "BlockNo", "FormatClass", "CIn", "TabTab", "TypeA"})
        routines::Line(ctx, to + member + " = " + n.CP + "(Pm_PxBase)." + member);
    routines::Line(ctx, to + "CpPx = Pm_Px");
    routines::Line(ctx, to + "StatusC = Cn_Status0");
    routines::Line(ctx, to + "StatusF = Cn_Status0");
    routines::Line(ctx, to + "ExStatus = Cn_Status0");
    routines::Line(ctx, to + "ExVal = Null");
    routines::Line(ctx, to + "ErrorFlag = False");
    routines::EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::form
