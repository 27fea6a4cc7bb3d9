// The form reader, over a form module and its property file (the input's two
// parts).  Rule: a form refused as broken is named with the line of the fault.
#include "analysis/analysis_state.h"
#include "analysis/form_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    const auto input = fuzz::parts(data, size, 2);
    fuzz::Messages msg;
    if (input[0].substr(0, 12) == "VERSION 4.00") msg.shell.G_VbVer = "4";
    const std::filesystem::path frm = fuzz::put("FR_F.frm", input[0]);
    fuzz::put("FR_F.frx", input[1]);
    analysis::ProjectState proj;
    proj.G_ProjPath = (fuzz::scratch() / "P.VBP").string();
    proj.G_ProjDir = fuzz::scratch().string() + "/";
    proj.G_FormPath = frm.string();
    proj.G_FormDir = fuzz::scratch().string() + "/";
    proj.G_FormFile = "FR_F.frm";
    analysis::FormState form;
    analysis::ControlTable table;
    analysis::RunError err;
    bool serious = false;
    fuzz::run_reader("FormRead", [&] { analysis::FormRead(form, table, proj, err, msg.m, serious); });
    if (err.G_RunErr == analysis::kErrFormMalformed &&
        (!fuzz::holds(err.G_RunErrText, proj.G_FormPath) || !fuzz::holds(err.G_RunErrText, "行目")))
        fuzz::fail("a broken form is refused without its file and line: " + err.G_RunErrText);
    if (err.G_RunErr == 0 && form.G_FormName.empty()) fuzz::fail("a form was read without its name");
    fuzz::run_reader("FormObjNameGet", [&] {
        analysis::FormObjNameGet(frm.string(), form, proj, msg.m, msg.hooks, nullptr, nullptr);
    });
    return 0;
}
