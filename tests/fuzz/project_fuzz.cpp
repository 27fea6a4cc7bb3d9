// The project file reader.  Rule: a refused project file is named in the message.
#include "analysis/project_reader.h"
#include "fuzz_support.h"

// Stores the input as P.VBP, points the project state at it and runs VbpRead; a run error whose
// text lacks the project path ends in fuzz::fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    const auto input = fuzz::parts(data, size, 1);
    fuzz::Messages msg;
    analysis::ProjectState proj;
    analysis::RunError err;
    const std::filesystem::path vbp = fuzz::put("P.VBP", input[0]);
    proj.G_ProjPath = vbp.string();
    // parent_path() returns the directory without a closing separator, so one is added.
    proj.G_ProjDir = vbp.parent_path().string() + "/";
    fuzz::run_reader("VbpRead", [&] { analysis::VbpRead(proj, err, msg.m, msg.hooks); });
    if (err.G_RunErr != 0 && !fuzz::holds(err.G_RunErrText, proj.G_ProjPath))
        fuzz::fail("refusal does not name the project file: " + err.G_RunErrText);
    return 0;
}
