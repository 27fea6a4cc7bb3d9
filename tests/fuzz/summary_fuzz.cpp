// The summary file reader and its merge with the control table of a form.
#include <algorithm>

#include "analysis/summary_reader.h"
#include "fuzz_support.h"
#include "support/hook_fakes.h"
#include "vb/strings.h"

// Stores the input as FR_ABC.SMR, builds the control table of a small form with its counts, and
// bundles them with empty settings, items and keys into a SummaryReader for MakeErDi.
// ItemNameDupChk then runs on the same item table, so it has to come second to see the items taken
// from the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    using namespace korvale::analysis;
    const auto input = fuzz::parts(data, size, 1);
    const std::string smr = fuzz::put("FR_ABC.SMR", input[0]).string();
    fuzz::Messages msg;
    const std::string proj_path = (fuzz::scratch() / "P.VBP").string();
    const std::string form_file = "FR_ABC.frm";
    const std::string form_name = "FR_ABC";
    const std::string title = "Fuzz";
    ControlTable controls;
    vb::Integer bdc = 0;
    vb::Integer edc = 0;
    vb::Integer count = 0;
    const struct {
        const char* name;
        const char* cls;
        // BD_Qty stands twice, with indexes 0 and 1, as a control array does; the names that occur
        // once carry -1.
        vb::Integer index;
    } form_controls[] = {{"BD_Qty", "TEXTBOX", 0}, {"BD_Qty", "TEXTBOX", 1}, {"CM_OK", "COMMANDBUTTON", -1},
                         {"ED_Note", "TEXTBOX", -1}, {"FR_ABC", "FORM", -1},        {"HD_Code", "TEXTBOX", -1},
                         {"HD_Kind", "COMBOBOX", -1}, {"TL_Sum", "LABEL", -1}};
    for (const auto& c : form_controls) {
        CtrlRec rec;
        rec.ObjName = c.name;
        rec.ObjClass = c.cls;
        rec.ObjIndex = c.index;
        rec.ObjFrame = form_name;
        controls.G_Obj.push_back(rec);
        // Counting goes by control and not by name, so both BD_Qty records count: bdc ends at 2,
        // edc at 1 and count at 6, with CM_OK and FR_ABC left out.
        const std::string prefix = vb::Left(c.name, 3);
        if (prefix == "BD_") ++bdc;
        if (prefix == "ED_") ++edc;
        if (prefix == "HD_" || prefix == "BD_" || prefix == "ED_" || prefix == "TL_") ++count;
    }
    FormSettings settings;
    ItemTable items;
    FuncKeyTable keys;
    bool smr_missing = false;
    bool serious = false;
    // Both callbacks are empty, so calls through them have no effect here.
    DetailFControls detail{[](const std::string&) {}, [] {}};
    ReaderScreen screen = test_support::with_fakes(ReaderScreen{}, msg.hook_log);
    SummaryReader r{msg.m,    msg.hooks, smr,  proj_path, form_file,   form_name, title,  bdc,   edc,
                    controls, settings,  items, keys,     smr_missing, serious,   detail, screen};
    vb::Integer result = 0;
    fuzz::run_reader("MakeErDi", [&] { MakeErDi(r, count, result); });
    fuzz::run_reader("ItemNameDupChk", [&] { ItemNameDupChk(items, "ABC", msg.m, serious); });
    return 0;
}
