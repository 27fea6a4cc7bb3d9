// A fresh analysis state for the module-scan, catalogue and derivation tests:
// message log in a temporary folder, scripted message box, recording shell
// hooks, and the tables a scan reads (controls, items, function keys).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/derived_relations.h"
#include "analysis/form_reader.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/module_scan.h"
#include "analysis/project_reader.h"
#include "analysis/routine_catalogue.h"
#include "analysis/run_error.h"
#include "analysis/summary_reader.h"
#include "platform/message_box.h"
#include "runtime/shell_hooks.h"
#include "support/analysis_messages.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::analysis::modscan_test {

namespace fs = std::filesystem;

inline fs::path fixture_modules() { return fs::path(KORVALE_FIXTURES_DIR) / "analysis" / "modules"; }

class ScanHarness : public ::testing::Test, protected test_support::AnalysisMessages {
protected:
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_modscan_");
        log_in(dir);
        shell.G_ProductName = "KORVALE";
        state.G_MsgMode = "Msg";
        hooks.RoutineAppend = [this](const std::string& h, const std::string& k) { appended.push_back(k + h); };
        hooks.RoutineDelete = [this](const std::string& h, const std::string& k) { deleted.push_back(k + h); };
        hooks.SessionFinish = [this](bool show) { finished.push_back(show); };
        hooks.HelpMsgShow = [this](const std::string& text, const std::string&) { help.push_back(text); };
        screen.QN_StatusOut = [this](const std::string& text, vb::Long) { status.push_back(text); };
        form.G_FormName = "FR_ABC";
        form.G_FormBase = "ABC";
        project.G_ProjPath = "/app/ABC.VBP";
        project.G_FormFile = "ABC.FRM";
        add_control("FR_ABC");
    }
    void TearDown() override {
        LogClose(log);
        fs::remove_all(dir);
    }

    // A control record, kept in name order as the control table keeps it.
    void add_control(const std::string& name) {
        CtrlRec rec;
        rec.ObjName = name;
        const std::string key = vb::UCase(name);
        auto at = std::find_if(controls.G_Obj.begin(), controls.G_Obj.end(),
                               [&](const CtrlRec& r) { return vb::UCase(r.ObjName) > key; });
        controls.G_Obj.insert(at, rec);
    }
    // An item-table entry for an item name such as "BD_Qty".
    void add_item(const std::string& name) {
        items.G_Item.push_back(ItemEntryMake(items.G_ItemN(), "    ", name));
        items.G_ItemAttr.push_back("- ");
        items.G_ItemTotalN = items.G_ItemN();
    }
    // Controls and items at once.
    void add_items(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            add_control(n);
            add_item(n);
        }
    }

    // A module in the temporary folder, written in Shift-JIS with CR LF.
    std::string write_module(const std::string& name, const std::vector<std::string>& lines) {
        const fs::path path = dir / name;
        vb::write_text_file(path, lines);
        return path.string();
    }
    // A fixture module copied into the temporary folder (so that its path is
    // known to the test).
    std::string fixture(const std::string& name) {
        const fs::path path = dir / name;
        fs::copy_file(fixture_modules() / name, path, fs::copy_options::overwrite_existing);
        return path.string();
    }

    // The run log's lines (UTF-8).
    std::vector<std::string> log_lines() const {
        const fs::path path = dir / "KORVALE.LOG";
        if (!fs::exists(path)) return {};
        return vb::read_text_file(path).lines;
    }
    // The prompts of the boxes shown.
    std::vector<std::string> boxes() const {
        std::vector<std::string> prompts;
        for (const auto& b : box.shown()) prompts.push_back(b.prompt);
        return prompts;
    }

    ModuleScan scan() {
        return ModuleScan{m, hooks, screen, project, form, controls, items, keys, catalogue, aliases, err, serious};
    }
    DerivationBuild derivation() {
        return DerivationBuild{m,         hooks, catalogue, controls, form.G_FormBase, form.G_FormName,
                               items.G_ItemTotalN, err, serious, lists};
    }
    // The routine flags of an item entry (columns 4-25).
    std::string flags_of(std::size_t item) const { return items.G_Item.at(item).substr(kItemFlagsOffset, kRoutineFlagCount); }

    fs::path dir;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    ReaderScreen screen = test_support::with_fakes(ReaderScreen{}, hook_log);
    ProjectState project;
    FormState form;
    ControlTable controls;
    ItemTable items;
    FuncKeyTable keys;
    RoutineCatalogue catalogue;
    AliasTable aliases;
    RunError err;
    bool serious = false;
    DerivationLists lists;

    std::vector<std::string> appended;  // kind + header of each other routine listed
    std::vector<std::string> deleted;   // kind + header of each removal from that list
    std::vector<bool> finished;         // SessionFinish calls
    std::vector<std::string> help;
    std::vector<std::string> status;
};

}  // namespace korvale::analysis::modscan_test
