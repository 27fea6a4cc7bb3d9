// The message routine of the analysis as its tests set it up: the run log in
// the test's folder, a scripted message box and the log's diagnostics kept in
// a string.  A fixture inherits it beside ::testing::Test.  Header only: only
// binaries that link the analysis use it.
#pragma once

#include <filesystem>
#include <sstream>

#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "platform/message_box.h"
#include "runtime/shell_hooks.h"
#include "vb/file_store.h"

namespace korvale::test_support {

struct AnalysisMessages {
    // The run log goes to folder dir, under the title "KORVALE".
    void log_in(const std::filesystem::path& dir) {
        shell.G_LogPath = dir.string() + "/";
        shell.QN_Title = "KORVALE";
        log.diagnostics = &diagnostics;
    }

    runtime::ShellValues shell;
    analysis::RunLog log;
    analysis::MessageState state;
    platform::ScriptedMessageBox box;
    std::ostringstream diagnostics;
    vb::DiskFiles disk;
    analysis::MessageLog m{shell, log, state, box, disk};
};

}  // namespace korvale::test_support
