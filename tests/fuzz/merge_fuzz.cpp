// The merge of an old form module's code into the regenerated one, with a
// generated procedure in one group that a kept procedure may shadow.  Rules:
// the merge writes nothing but the old module's own lines (byte for byte), the
// generated lines and empty lines; a fault of the old module names its file
// and line; when the merge can keep the module's conditional compilation, every
// old procedure without a mark whose name the generation does not write is in
// the new module.
#include <set>

#include "analysis/analysis_state.h"
#include "analysis/line_reader.h"
#include "fuzz_support.h"
#include "generate/form/procedure_merge.h"
#include "generate/library/gen_context.h"
#include "runtime/screen_record.h"
#include "vb/cp932.h"

namespace {

using namespace korvale;


const std::vector<std::string> kGenerated = {"Private Sub CM_OK_Click() 'Generated.", "    QN_Execute", "End Sub"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::parts(data, size, 1);
    const std::string path = fuzz::put("OLD.FRM", input[0]).string();
    fuzz::Messages msg;
    analysis::AnalysisState a;
    a.project.G_ProjPath = (fuzz::scratch() / "PROJ.VBP").string();
    a.project.G_FormPath = (fuzz::scratch() / "FR_Order.frm").string();
    a.project.G_FormFile = "FR_Order.frm";
    a.form.G_FormName = "FR_Order";
    a.form.G_FormBase = "Order";
    runtime::ScreenQNVB qnvb;
    bool serious = false;
    bool ref1 = false;
    bool ref2 = false;
    bool ref3 = false;
    const std::string app_path = fuzz::scratch().string() + "/";
    generate::GenProgress progress{[](const std::string&, const std::string&) {},
                                   [](const std::string&, vb::Long) {}, [] {}};
    generate::GenContext ctx{a, msg.shell, qnvb, msg.m, serious, app_path, app_path, ref1, ref2, ref3, progress, {}};
    generate::form::MergeState st;
    fuzz::run_reader("CpyDecSubFun", [&] {
        try {
            analysis::LineReader in(msg.m.files, path);
            st.G_InNo = &in;
            st.written = {"CM_OK_CLICK"};
            generate::OpenOutput(ctx, fuzz::scratch() / "NEW.FRM");
            for (const char* prefix : {"", "BD_", "CM_"}) generate::form::CpyDecSubFun(ctx, st, prefix);
            for (const std::string& line : kGenerated) ctx.out().print(line);
            ctx.out().print("");
            for (const char* prefix : {"HD_", "Zz_", "___"}) generate::form::CpyDecSubFun(ctx, st, prefix);
            generate::form::DropShadowedProcedures(ctx.out());
            generate::form::PlaceDroppedComments(ctx.out(), st.dropped);
        } catch (const vb::FileError& e) {
            if (e.path() != path || e.line() < 1) fuzz::fail(std::string("fault names no file and line: ") + e.what());
            return;
        }
        std::set<std::string> allowed;
        for (std::string& line : fuzz::raw_lines(input[0])) {
            // The module's reader ends a last line at a CR as well.
            if (!line.empty() && line.back() == '\r') allowed.insert(line.substr(0, line.size() - 1));
            allowed.insert(std::move(line));
        }
        for (const std::string& line : kGenerated) allowed.insert(line);
        allowed.insert("");
        const std::vector<std::string> written = fuzz::raw_lines(ctx.out().bytes());
        for (const std::string& line : written)
            if (!allowed.count(line)) fuzz::fail("the merge wrote a line the old module does not hold: " + line);
        if (st.unkept_line != 0) return;
        const std::set<std::string> kept(written.begin(), written.end());
        for (const std::string& line : fuzz::raw_lines(input[0])) {
            std::string rest;
            std::string text;
            try {
                text = vb::cp932_to_utf8(line);
            } catch (const vb::Cp932Error&) {
                continue;
            }
            if (!generate::form::ProcHeadGet(text, rest) || rest.find("'HAND") != std::string::npos ||
                rest.find("'GENERATED") != std::string::npos || rest.rfind("CM_OK_CLICK", 0) == 0)
                continue;
            if (!kept.count(line) && !kept.count(line.substr(0, line.find('\r'))))
                fuzz::fail("the merge dropped a procedure without a mark: " + text);
        }
    });
    return 0;
}
