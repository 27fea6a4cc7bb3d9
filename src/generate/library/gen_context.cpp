/*
 * Picks the texts with which generated code calls the form's routines, and opens outputs so that
 * later printing through out() goes to the newest one.
 */
#include "generate/library/gen_context.h"

namespace korvale::generate {

CallStyle MakeCallStyle(const std::string& G_FormBase, const std::string& G_Lib, bool G_ProjOpt1) {
    const std::string sfx = "_" + G_FormBase;
    const std::string pp = "PP_" + G_FormBase;
    CallStyle record{sfx + "(", "QN_Controls(" + pp + ".CtB ", sfx + "(", sfx, sfx + "()"};
    if (G_Lib != "kef") return record;
    CallStyle kef{"(" + pp + ", ", pp + ".TheControls(1 ", "(" + pp + ", ", "(" + pp + ")", "(" + pp + ")"};
    if (G_ProjOpt1) {
        kef.G_CallArgs2 = record.G_CallArgs2;
        kef.G_CallNoArgs2 = record.G_CallNoArgs2;
        kef.G_CallEmpty2 = record.G_CallEmpty2;
    }
    return kef;
}

bool NullZeroOn(const GenContext& ctx) { return ctx.a.settings.G_NullZero == "1"; }

OutputSink& OpenOutput(GenContext& ctx, const std::filesystem::path& path, vb::Cp932Forms forms) {
    // The list holds pointers, so an OutputSink keeps its address when the list grows and earlier
    // references stay valid.
    ctx.g.outputs.push_back(std::make_unique<OutputSink>(path, std::move(forms)));
    ctx.g.G_OutNo = ctx.g.outputs.back().get();
    return *ctx.g.G_OutNo;
}

}  // namespace korvale::generate
