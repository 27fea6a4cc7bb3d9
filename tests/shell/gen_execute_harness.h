// A fresh world for the generation driver and the screen hooks: the summary
// table in the main screen's cells, the analysis state of one form, the run
// log in a temporary folder, scripted boxes, a fixed clock, the form's
// generation with recording stand-ins for the summary writer, the quiet
// re-analysis and the form generator, and the end of the run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/form_generation.h"
#include "shell/gen_execute.h"
#include "shell/ini_file.h"
#include "shell/run_files.h"
#include "shell/project_open.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "vb/clock.h"
#include "vb/cp932.h"
#include "vb/date.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::shell::testing {

// Body columns of the summary table read by the driver.
inline constexpr int kColObjAbbr = 1;
inline constexpr int kColTypeNm = 4;
inline constexpr int kColBlockNo = 12;
inline constexpr int kColFormatCh = 13;

// How one call of GenExecute came out.
struct GenOutcome {
    std::optional<vb::Integer> result;  // the mode directive when it returned
    std::optional<int> status;          // the exit status when the run ended
};

struct GenWorld {
    GenWorld() {
        dir = test_support::FreshTestDir("korvale_genexec_");
        shell.G_LogPath = dir.string() + "/";
        shell.QN_Title = "uxa KORVALE";
        shell.G_ProductName = "KORVALE";
        log.diagnostics = &diagnostics;
        runtime::set_load_values(screen);
        screen.PP.Mode = 4;
        screen.PP.InitValStatus = 4;  // the table as loaded
        screen.PP.Operable = true;

        a.project.G_ProjPath = "C:\\Proj\\Sales.vbp";
        a.project.G_FormFile = "FORM1.FRM";
        a.G_SmrFile = (dir / "FORM1.SMR").string();
        a.items.G_BdN = 15;
        a.settings.G_BodyRows = 9;
        a.settings.G_EBodyRows = -1;
        a.messages.G_MsgMode = "Msg";

        hooks.SessionFinish = [this](vb::Boolean show_log) {
            finished.push_back(show_log);
            events.push_back("SessionFinish");
        };
        gen.SmrWrite = [this] {
            events.push_back("SmrWrite");
            return true;
        };
        gen.PrjAnalyze = [this](const std::string& mode) { events.push_back("PrjAnalyze " + mode); };
        gen.GenFormFile = [this] {
            events.push_back("GenFormFile");
            return true;
        };
        env.GenerateForm = [this](bool summary_only) {
            CarriedParts parts{a, shell, ini};
            GenerateForm(gen, FormJob{CarriedOf(parts), files.in_use(), summary_only});
        };
        env.StatusOut = [this](const std::string& text, vb::Long colour) {
            status_line.push_back(text);
            status_colour = colour;
        };
        env.DoEvents = [this] { events.push_back("DoEvents"); };
    }
    ~GenWorld() {
        analysis::LogClose(log);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // One summary row: short name, type, format, block number ("" = empty).
    void row(int De, const std::string& abbr, const std::string& type = "文字", const std::string& format = "",
             const std::string& block = "") {
        set(De, kColObjAbbr, abbr);
        set(De, kColTypeNm, type);
        set(De, kColFormatCh, format);
        set(De, kColBlockNo, block);
        if (screen.PP.LastDe < De + 1) screen.PP.LastDe = static_cast<vb::Integer>(De + 1);
    }
    void set(int De, int column, const std::string& text) {
        runtime::QN_CP& cp = screen.CP.at(static_cast<std::size_t>(7 + 15 * De + column));
        cp.CuVal = text.empty() ? vb::Variant::null() : vb::Variant(text);
    }
    // Rows named A000, A001 ... with distinct names.
    void rows(int n) {
        for (int De = 0; De < n; ++De) row(De, "A" + std::to_string(1000 + De).substr(1));
    }

    GenOutcome run() {
        GenOutcome out;
        try {
            out.result = GenExecute(env);
        } catch (const vb::ProgramEnd& end) {
            out.status = end.status();
        }
        return out;
    }

    // The lines of the run log, in UTF-8.
    std::vector<std::string> log_lines() {
        analysis::LogClose(log);
        return test_support::SjisFileLines(dir / analysis::RunLogFileName(shell));
    }
    int count_log(const std::string& line) {
        int n = 0;
        for (const std::string& l : log_lines()) n += l == line ? 1 : 0;
        return n;
    }
    int count_events(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event ? 1 : 0;
        return n;
    }

    std::filesystem::path dir;
    platform::Desktop desktop;
    platform::Form main{desktop, "FR_QNVB"};
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    analysis::RunLog log;
    analysis::AnalysisState a;
    platform::ScriptedMessageBox box;
    std::ostringstream diagnostics;
    vb::DiskFiles disk;
    RunFiles files{disk};
    analysis::MessageLog m{shell, log, a.messages, box, files};
    IniState ini;
    std::optional<analysis::ProjectEdit> project_edit;
    runtime::ScreenQNVB screen;
    ProjectOpenState open;
    vb::Integer selected = 1;
    vb::FixedClock clock{vb::Date{vb::DateSerial(2024, 5, 6).serial + vb::TimeSerial(9, 7, 0).serial}};

    std::vector<std::string> events;
    std::vector<vb::Boolean> finished;
    std::vector<std::string> status_line;
    vb::Long status_colour = -1;

    FormGenerationEnv gen{a, shell, ini, m, screen.PP, files, clock, project_edit};
    GenExecuteEnv env = test_support::with_fakes(
        GenExecuteEnv{shell, hooks, screen, a, m, open, selected, box, &main, {}, {}, {}}, hook_log);
};

inline const std::string kDashes(80, '-');
inline const std::string kStamp = "2024年05月06日09:07";

inline std::string abort_text(const std::string& project) {
    return "● " + project + " に関する処理が中断されました。";
}

}  // namespace korvale::shell::testing
