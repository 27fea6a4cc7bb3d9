// The derivation block and the relation-check calls of an item.
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

vb::Boolean GenRelCheckCall(GenContext& ctx, const std::string& item, const std::string& mode) {
    if (mode != "R") {
        DerivedMarkClear(ctx);
        if (DerivedCheckFun(ctx, item)) GenDerivedSub(ctx, item, mode);
    }
    vb::Boolean result = false;
    if (mode != "C" && mode != "R") return result;

    const Names n(ctx);
    const bool has_body = ctx.a.form.G_BdC > 0;
    const bool has_ebody = ctx.a.form.G_EdC > 0;
    const std::string kind = NamePrefix(item);
    for (const std::string& entry : ctx.a.derivations.G_RelChk) {
        const vb::Long comma = vb::InStr(entry, ",");
        if (comma == 0 || vb::UCase(vb::Left(entry, comma - 1)) != vb::UCase(item)) continue;
        const std::string check = vb::Mid(entry, comma + 1);
        // A head or tail item (or a virtual row item) calls only the checks
        // that read no detail-row item of a part the form has.
        DervFlags f;
        f.G_DervFlag3 = !has_body;
        f.G_DervFlag4 = !has_ebody;
        if (kind != "BD_" && kind != "ED_") TraceRelBdEd(ctx, check, f);
        if ((f.G_DervFlag3 && has_body) || (f.G_DervFlag4 && has_ebody)) continue;
        Line(ctx, Ind(12) + "Wk_Var = " + ItemRoutineName(ctx, "RelCheck", check) + "(RC_ErrorC)");
        result = true;
    }
    return result;
}

}  // namespace korvale::generate::routines
