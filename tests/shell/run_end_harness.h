// A fresh end-of-run world for the shell's end, help window and dialog tests:
// a virtual-clock desktop with the main window, the run log in a temporary
// folder, scripted boxes, a recording IDE, viewer and support library, and the
// help window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/support_library.h"
#include "platform/text_viewer.h"
#include "platform/vb_ide.h"
#include "platform/windows_api.h"
#include "runtime/shell_hooks.h"
#include "shell/help_window.h"
#include "shell/session_finish.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::shell::testing {

// Windows with a platform code of the test's choice (2 NT, 1 Windows 95).
class FakeWindows : public platform::HostWindows {
public:
    int GetWinPlatform() override { return platform_code; }
    int platform_code = platform::VER_PLATFORM_WIN32_NT;
};

struct RunEndWorld {
    RunEndWorld() {
        dir = test_support::FreshTestDir("korvale_shellend_");
        shell.G_LogPath = dir.string() + "/";
        shell.QN_Title = "uxa KORVALE";
        shell.G_ProductName = "KORVALE";
        log.diagnostics = &diagnostics;
        main.Caption("KORVALE");
        main.Move(1000, 500, 12000, 9000);
        main.add(platform::ControlKind::TextBox, "HD_Project");
    }
    ~RunEndWorld() {
        analysis::LogClose(log);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The lines of the run log, in UTF-8.
    std::vector<std::string> log_lines() const {
        return test_support::SjisFileLines(dir / analysis::RunLogFileName(shell));
    }

    std::filesystem::path dir;
    platform::Desktop desktop;
    platform::Form main{desktop, "FR_QNVB"};
    runtime::ShellValues shell;
    analysis::RunLog log;
    analysis::MessageState msg_state;
    platform::ScriptedMessageBox box;
    std::ostringstream diagnostics;
    vb::DiskFiles disk;
    analysis::MessageLog m{shell, log, msg_state, box, disk};
    std::string G_ProjPath = "C:\\Projects\\Sales\\Sales.vbp";
    std::string command_line;
    platform::RecordingVbIde ide;
    FakeWindows windows;
    platform::RecordingTextViewer viewer;
    platform::RecordingSupportLibrary support;
    HelpWindowState help_state;
    HelpWindow help{desktop, main, shell, help_state};
    RunEnd end{shell, m, G_ProjPath, command_line, ide, windows, viewer, support, desktop, help};
};

inline const std::string kSeparator(80, '-');

inline std::string abort_line(const std::string& project) {
    return "● " + project + " に関する処理が中断されました。";
}

}  // namespace korvale::shell::testing
