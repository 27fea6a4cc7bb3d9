// An end-to-end fixture project run as a user runs it.  Header only: only
// the binaries that build the program use it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/korvale_process.h"
#include "support/test_files.h"

namespace korvale::test_support {

// A fixture project of tests/fixtures/e2e copied into a fresh temporary
// folder, the program folder of the run; the program runs from a folder
// beside the project.
struct FixtureRun {
    explicit FixtureRun(const std::string& fixture) {
        static int serial = 0;
        home = FreshTestDir("korvale_gen_", "_" + std::to_string(++serial));
        source = std::filesystem::path(KORVALE_FIXTURES_DIR) / "e2e" / fixture;
        std::filesystem::copy(source, home, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(cwd());
    }
    ~FixtureRun() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::filesystem::path cwd() const { return home / "cwd"; }
    std::string project(const std::string& name) const { return (home / name).string(); }
    std::vector<std::string> log() const { return SjisFileLines(home / "KORVALE.LOG"); }

    // Runs korvale with args without a display; killed after a minute (a
    // batch run must never wait).  Returns the exit status, -1 when it did not
    // end by itself.
    int run(const std::vector<std::string>& args) {
        const KorvaleOutcome out = RunKorvale(args, home, cwd(), home / "stderr.txt");
        errors = out.errors;
        return out.status;
    }

    std::filesystem::path home;
    std::filesystem::path source;
    std::string errors;
};

}  // namespace korvale::test_support
