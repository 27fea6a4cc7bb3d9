// Test harness of the analysis driver, the summary-table loader and the
// writer: a copy of a fixture project in a scratch folder, the analysis state,
// a message routine whose boxes are recorded (information messages too), shell
// hooks that play the form selection and the INI file, and the main screen's
// summary table (cells built from its item table, no controls).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/analysis_state.h"
#include "analysis/file_paths.h"
#include "analysis/run_log.h"
#include "analysis/summary_load.h"
#include "analysis/summary_writer.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/item_accessors.h"
#include "runtime/item_line.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "vb/clock.h"
#include "vb/date.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::analysis::driver_test {

namespace fs = std::filesystem;

inline fs::path driver_fixtures() { return fs::path(KORVALE_FIXTURES_DIR) / "analysis" / "driver"; }

// The main screen's summary table, its cells built as the load handler builds them.
struct SummaryScreen {
    platform::ScriptedMessageBox box;
    std::string title = "uxa KORVALE";
    runtime::QN_RSMR rsmr;
    runtime::ScreenQNVB screen;

    SummaryScreen() {
        runtime::set_load_values(screen);
        runtime::ScreenRegistration reg;
        reg.MainFormFile = "QNVB.FRM";
        reg.MainFormObj = "FR_QNVB";
        reg.MainForm = "QNVB";
        reg.build_cells = runtime::cell_builder_QNVB(rsmr, runtime::ItemLineReport{box, title});
        runtime::register_screen(rsmr, screen, reg, "/opt/korvale");
    }

    // Body column k of row r as text ("" when empty).
    std::string cell(int row, int k) const {
        const vb::Variant& v = screen.CP.at(static_cast<std::size_t>(7 + 15 * row + k)).CuVal;
        return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v);
    }
    std::string head(int k) const {
        const vb::Variant& v = screen.CP.at(static_cast<std::size_t>(k)).CuVal;
        return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v);
    }
    // The columns in the order of the summary table on screen.
    std::vector<std::string> row(int r) const {
        std::vector<std::string> out;
        for (int k = 0; k < 15; ++k) out.push_back(cell(r, k));
        return out;
    }
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_driver_");
        fs::create_directories(dir / "prog");
        fs::copy(driver_fixtures() / "proj", dir / "proj", fs::copy_options::recursive);
        shell.G_LogPath = (dir / "prog").string() + "/";
        shell.QN_Title = "KORVALE";
        shell.G_ProductName = "KORVALE";
        shell.G_OmitInf = 0;  // every message reaches a box, so that the test sees it
        log.diagnostics = &diagnostics;
        program_folder = (dir / "prog").string() + "/";

        hooks.FormSlctAddItem = [this](const std::string& path) { offered.push_back(path); };
        hooks.FormSlctCount = [this] { return static_cast<vb::Integer>(offered.size()); };
        hooks.FormSlctPassedOver = [this] { return passed_over; };
        hooks.FormSlctInit = [this] { selected = choose.empty() ? offered : choose; };
        hooks.FormSlctGetItem = [this](vb::Integer& index) {
            return index >= 0 && static_cast<std::size_t>(index) < selected.size()
                       ? selected[static_cast<std::size_t>(index)]
                       : std::string();
        };
        hooks.IniGet = [this](const std::string& key, const std::string& def, const std::string&) {
            auto it = ini.find(key);
            return it == ini.end() ? def : it->second;
        };
        hooks.IniPut = [this](const std::string& key, const std::string& value, const std::string&) {
            ini[key] = value;
        };
        hooks.SessionFinish = [this](vb::Boolean show) { finished.push_back(show); };
        hooks.HelpMsgShow = [this](const std::string& text, const std::string&) { help.push_back(text); };
        hooks.ProjectClaim = [this](const std::string& path) {
            claimed.push_back(path);
            return claim_refusal;
        };
        hooks.CmdLinePrjGet = [this](vb::Integer mode) {
            dialogs.push_back(mode);
            if (next_projects.empty()) return std::string();
            std::string p = next_projects.front();
            next_projects.erase(next_projects.begin());
            return p;
        };
        screen.reader.QN_StatusOut = [this](const std::string& text, vb::Long) { status.push_back(text); };
        screen.reader.BannerVisible = [] { return false; };
        screen.ProjectLabel = [this](const std::string& caption) { label = caption; };
        screen.FormSlctClear = [this] {
            offered.clear();
            selected.clear();
        };
        detail.SetCaption = [this](const std::string& c) { detail_caption = c; };
        detail.EnableMenu = [this] { detail_menu = true; };
    }
    void TearDown() override {
        LogClose(log);
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir);
    }

    std::string project(const std::string& name = "DRV.VBP") const { return (dir / "proj" / name).string(); }
    std::string form_path(const std::string& file) const { return (dir / "proj" / file).string(); }

    // Opens the project and analyses the form (its path among the offered ones).
    void analyse(const std::string& form_file, const std::string& msg_mode = "Msg") {
        choose = {form_path(form_file)};
        PrjFormExtract(env, "0", project());
        PrjAnalyze(env, msg_mode);
    }
    // Loads the analysed form into the summary table as the Current command does.
    int load(SummaryScreen& target) {
        SummaryLoad l{a, target.rsmr, sound, target.screen, m, hooks, detail};
        const vb::Variant rows = QNVB_Current(l);
        target.screen.PP.LastDe = rows.as_integer();
        return rows.as_integer();
    }
    int load() { return load(table); }
    bool write(SummaryScreen& source) {
        SummaryWrite w{a, source.screen, m, {}, {}};
        return SmrWrite(w);
    }
    bool write() { return write(table); }

    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : box.shown()) out.push_back(b.prompt);
        return out;
    }
    std::vector<std::string> log_lines() const {
        const fs::path path = dir / "prog" / "KORVALE.LOG";
        if (!fs::exists(path)) return {};
        return vb::read_text_file(path).lines;
    }
    static std::vector<std::string> lines_of(const std::string& path) { return vb::read_text_file(path).lines; }
    static std::string bytes_of(const std::string& path) { return vb::read_binary_file(path); }

    fs::path dir;
    std::string program_folder;
    runtime::ShellValues shell;
    RunLog log;
    std::ostringstream diagnostics;
    AnalysisState a;
    platform::ScriptedMessageBox box;
    vb::DiskFiles disk;
    MessageLog m{shell, log, a.messages, box, disk};
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    platform::RecordingSound sound;
    AnalysisScreen screen = test_support::with_fakes(AnalysisScreen{}, hook_log);
    DetailFControls detail = test_support::with_fakes(DetailFControls{}, hook_log);
    vb::FixedClock clock{vb::compose_date(vb::serial_day(2024, 3, 5), (9 * 60 + 7) / 1440.0)};
    vb::Integer next_form_idx = 0;
    vb::Integer forms_done = 0;
    std::string command;
    SummaryScreen table;
    AnalysisDriverEnv env{a,     m,       hooks, table.screen.PP, screen, detail, clock, next_form_idx, forms_done,
                          command, program_folder};

    std::map<std::string, std::string> ini;
    std::vector<std::string> offered;
    std::string passed_over;  // what the form selection passed over, with the reasons
    std::vector<std::string> selected;
    std::vector<std::string> choose;  // the forms the developer selects (all offered when empty)
    std::vector<std::string> next_projects;
    std::vector<vb::Integer> dialogs;
    std::vector<std::string> claimed;   // projects whose lock was claimed
    std::string claim_refusal;          // what ProjectClaim answers
    std::vector<bool> finished;
    std::vector<std::string> help;
    std::vector<std::string> status;
    std::string label;
    std::string detail_caption;
    bool detail_menu = false;
};

}  // namespace korvale::analysis::driver_test
