/*
 * Checks how the log viewer's command line is resolved against a PATH-style list: the program
 * comes back with its full path and its arguments, or the result is empty when it is refused or
 * not found. The fixture puts an executable named viewer both in bin and in project and makes
 * project the current folder, so a lookup through a relative entry would find a program and show
 * up as a wrong result.
 */
#include "shell/log_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korvale::shell {
namespace {

namespace fs = std::filesystem;

class LogViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("korvale_logviewer_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "project");
        make_program(root / "bin" / "viewer");
        make_program(root / "project" / "viewer");  // planted in a project folder
        saved = fs::current_path();
        fs::current_path(root / "project");
    }
    void TearDown() override {
        // Leaves the tree before it is removed, as the current folder lies inside it.
        fs::current_path(saved);
        fs::remove_all(root);
    }
    static void make_program(const fs::path& p) {
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    fs::path root, saved;
};

TEST_F(LogViewerTest, ProgramComesFromAnAbsoluteFolderOfPathOnly) {
    const std::string bin = (root / "bin").string();
    const std::string project = (root / "project").string();
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string path_list;
        std::vector<std::string> result;
    } cases[] = {
        {"found in PATH", {"viewer", "--new"}, "/nonexistent:" + bin, {bin + "/viewer", "--new"}},
        {"current folder entries are skipped", {"viewer"}, ".::" + bin, {bin + "/viewer"}},
        {"relative entries are skipped", {"viewer"}, "project:.", {}},
        {"the project folder only when PATH names it absolutely", {"viewer"}, project, {project + "/viewer"}},
        {"absolute program kept", {"/usr/bin/env"}, "", {"/usr/bin/env"}},
        {"relative program refused", {"./viewer"}, bin, {}},
        {"missing", {"no-such-viewer"}, bin, {}},
        {"empty", {}, bin, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(log_viewer_command(c.command, c.path_list), c.result) << c.what;
}

}  // namespace
}  // namespace korvale::shell
