// Test harness of the project and form readers: a message routine whose boxes
// are all shown (information messages too) and recorded, shell hooks that note
// the forms offered for selection, and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "platform/message_box.h"
#include "runtime/shell_hooks.h"
#include "support/analysis_messages.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"

namespace korvale::analysis::formread_test {

namespace fs = std::filesystem;

inline fs::path formread_fixtures() { return fs::path(KORVALE_FIXTURES_DIR) / "analysis" / "formread"; }

class ReaderTest : public ::testing::Test, protected test_support::AnalysisMessages {
protected:
    void SetUp() override {
        scratch = test_support::FreshTestDir("korvale_formread_");
        log_in(scratch);
        shell.G_ProductName = "KORVALE";
        shell.G_OmitInf = 0;  // every message reaches a box, so that the test sees it
        hooks.FormSlctAddItem = [this](const std::string& path) { offered.push_back(path); };
    }
    void TearDown() override {
        LogClose(log);
        fs::remove_all(scratch);
    }

    // The boxes shown, in order.
    const std::vector<platform::MessageBoxRequest>& shown() const { return box.shown(); }
    std::vector<std::string> texts_with_style(int style) const {
        std::vector<std::string> out;
        for (const auto& b : box.shown())
            if (b.style == style) out.push_back(b.prompt);
        return out;
    }

    static void write_bytes(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }

    fs::path scratch;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    std::vector<std::string> offered;
};

}  // namespace korvale::analysis::formread_test
