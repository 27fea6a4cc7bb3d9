// The scan of a code module and the version check of a library module, over a
// form whose items have each kind of prefix.
#include <algorithm>

#include "analysis/module_scan.h"
#include "fuzz_support.h"
#include "support/hook_fakes.h"
#include "vb/strings.h"

// Stores the fuzz input as MODULE1.BAS, fills in by hand the project, form, control and item state
// that the readers look things up in, and then runs ModuleRead and LibModuleChk in turn on that
// file. Both calls get the same ModuleScan, so the second starts from the tables as the first
// leaves them; just the run error is renewed in between.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvale;
    using namespace korvale::analysis;
    const auto input = fuzz::parts(data, size, 1);
    const std::string path = fuzz::put("MODULE1.BAS", input[0]).string();
    fuzz::Messages msg;
    ReaderScreen screen = test_support::with_fakes(ReaderScreen{}, msg.hook_log);
    ProjectState project;
    project.G_ProjPath = (fuzz::scratch() / "P.VBP").string();
    project.G_FormFile = "FR_ABC.frm";
    FormState form;
    form.G_FormName = "FR_ABC";
    form.G_FormBase = "ABC";
    ControlTable controls;
    ItemTable items;
    for (const char* name : {"BD_Qty", "CM_OK", "FR_ABC", "HD_Code", "HD_Name", "TL_Sum"}) {
        CtrlRec rec;
        rec.ObjName = name;
        controls.G_Obj.push_back(rec);
        // Positions count from 1, so this asks for an underscore as third character. BD_Qty,
        // HD_Code, HD_Name and TL_Sum become items; CM_OK and FR_ABC stay controls only.
        if (vb::Mid(name, 3, 1) == "_" && std::string_view(name).substr(0, 2) != "FR" &&
            std::string_view(name).substr(0, 2) != "CM") {
            // G_Item and G_ItemAttr grow together, so an item and its attribute share an index.
            items.G_Item.push_back(ItemEntryMake(items.G_ItemN(), "    ", name));
            items.G_ItemAttr.push_back("- ");
        }
    }
    items.G_ItemTotalN = items.G_ItemN();
    FuncKeyTable keys;
    RoutineCatalogue catalogue;
    AliasTable aliases;
    RunError err;
    bool serious = false;
    ModuleScan scan{msg.m, msg.hooks, screen, project, form, controls, items, keys, catalogue, aliases, err, serious};
    fuzz::run_reader("ModuleRead", [&] { ModuleRead(scan, path, "MODULE1.BAS"); });
    // Without the reset, an error left by ModuleRead would still stand when LibModuleChk starts.
    err = RunError{};
    fuzz::run_reader("LibModuleChk", [&] { LibModuleChk(scan, path, "MODULE1.BAS"); });
    return 0;
}
