// The commit of a batch run acts only on files it has shown to be its own:
// held at a moment of its commit while someone saves a file or another
// project's run of the same form is made whole, it loses no save, puts no
// older bytes back and names every file it leaves, with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "startup_harness.h"
#include "support/call_seam.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/rename_seam.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"
#include "vb/file_layer.h"

namespace korvale::shell::testing {
namespace {

namespace fs = std::filesystem;
using test_support::Call;
using test_support::CallSeam;

// "korvale /make <project>" in this process, on a copy of the example project.
struct ProjectRun {
    ProjectRun() { fs::copy(KORVALE_EXAMPLES_DIR, project.path, fs::copy_options::recursive); }
    int run(const std::string& vbp = "SAMPLE.VBP") {
        world = std::make_unique<SessionWorld>(std::vector<std::string>{"/make", (project / vbp).string()});
        try {
            return world->session->run();
        } catch (const vb::ProgramEnd& end) {
            return end.status();
        }
    }
    std::string errors() const { return world->diagnostics.str(); }
    // A run under seam; acted tells whether every action of the seam was made.
    int run_under(std::unique_ptr<CallSeam> seam, bool& acted) {
        CallSeam* layer = seam.get();
        vb::use_file_layer(std::move(seam));
        const int status = run();
        acted = layer->all_done();
        vb::use_file_layer(nullptr);
        return status;
    }
    TempFolder project;
    std::unique_ptr<SessionWorld> world;
};

// The module and form lines of a project file that name a file which does
// not exist beside it.
std::vector<std::string> missing_members(const fs::path& vbp) {
    std::vector<std::string> missing;
    const std::string text = read_bytes(vbp);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        std::string file;
        if (line.starts_with("Form=")) file = line.substr(5);
        if (line.starts_with("Module=") && line.find("; ") != std::string::npos) file = line.substr(line.find("; ") + 2);
        if (file.empty()) continue;
        if (file.starts_with(".\\")) file = file.substr(2);
        bool found = false;
        for (const auto& e : fs::directory_iterator(vbp.parent_path())) {
            std::string a = e.path().filename().string(), b = file;
            for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (char& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            found = found || a == b;
        }
        if (!found) missing.push_back(line);
    }
    return missing;
}

// Two projects name one form (B.VBP is SAMPLE.VBP without TOKUI).  This run
// is held at a moment of its commit of URIAGE (its summary file already
// replaced) while B's run is made whole: B's finished work is not undone
// (URIAGE.PSI, which B.VBP lists, stays; no older summary is put back), a
// file that already holds this run's bytes is no conflict, and the runs
// after both generate from what is there.
TEST(CommitOwnership, AnotherProjectsRunOfTheFormWhileThisOneCommitsIsNotUndone) {
    struct Case {
        const char* name;
        Call call;
        const char* file;
    };
    const Case cases[] = {
        {"RightBeforeTheFormsExchange", Call::Exchange, "URIAGE.FRM"},
        {"RightBeforeTheItemTableIsMade", Call::NoReplace, "URIAGE.PSI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectRun a;
        // The summary file as the run does not write it, so that the run replaces it.
        const fs::path smr = a.project / "URIAGE.SMR";
        std::string summary = read_bytes(smr);
        summary.replace(summary.find("FontSize = 12"), 13, "FontSize=12");
        test_support::SaveInPlace(smr, summary);
        std::string vbp = read_bytes(a.project / "SAMPLE.VBP");
        const std::string tokui = "Form=.\\TOKUI.FRM\r\n";
        vbp.erase(vbp.find(tokui), tokui.size());
        const fs::path b_vbp = a.project / "B.VBP";
        test_support::SaveInPlace(b_vbp, vbp);
        const fs::path home = a.project / "other-home";
        fs::create_directories(home);
        const auto run_b = [&] {
            return test_support::RunKorvale({"/make", b_vbp.string()}, home, home, home / "stderr.txt");
        };
        test_support::KorvaleOutcome other;
        std::string smr_after_b;
        auto seam = std::make_unique<CallSeam>(c.call, c.file, true, [&] {
            other = run_b();
            smr_after_b = read_bytes(smr);
        });
        bool acted = false;
        const int status = a.run_under(std::move(seam), acted);
        ASSERT_TRUE(acted);
        EXPECT_EQ(other.status, 0) << other.errors;
        EXPECT_NE(status, 1) << a.errors();
        // Nothing B's run stands on was taken away or put back.
        EXPECT_EQ(missing_members(b_vbp), std::vector<std::string>{});
        EXPECT_EQ(missing_members(a.project / "SAMPLE.VBP"), std::vector<std::string>{});
        EXPECT_EQ(read_bytes(smr), smr_after_b);
        EXPECT_NE(read_bytes(smr), summary);
        EXPECT_EQ(a.errors().find(smr.string() + " は" + vb::kChangedSinceRead), std::string::npos) << a.errors();
        // The runs after generate from what is there.
        EXPECT_EQ(a.run(), 0) << a.errors();
        EXPECT_EQ(run_b().status, 0);
        EXPECT_EQ(a.run(), 0) << a.errors();
        EXPECT_EQ(missing_members(b_vbp), std::vector<std::string>{});
        EXPECT_EQ(missing_members(a.project / "SAMPLE.VBP"), std::vector<std::string>{});
    }
}

// A form file whose rename fails at the run's end keeps its form (the
// files of it already renamed put back) while the run goes on with the
// others: the run says which file it could not replace, not that it stopped.
TEST(CommitOwnership, AFailedRenameAtTheEndNamesTheFileAndTheRunGoesOn) {
    ProjectRun a;
    const std::string form_before = read_bytes(a.project / "URIAGE.FRM");
    auto seam = std::make_unique<CallSeam>();
    seam->fail_at(Call::Exchange, "URIAGE.FRM");
    vb::use_file_layer(std::move(seam));
    const int status = a.run();
    vb::use_file_layer(nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(read_bytes(a.project / "URIAGE.FRM"), form_before);
    EXPECT_FALSE(fs::exists(a.project / "URIAGE.PSI"));
    EXPECT_TRUE(fs::exists(a.project / "TOKUI.PSI"));
    const std::string errors = a.errors();
    EXPECT_NE(errors.find("ファイル " + (a.project / "URIAGE.FRM").string() + " を置き換えられません。"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("打ち切ります"), std::string::npos) << errors;
    EXPECT_NE(errors.find("● " + (a.project / "SAMPLE.VBP").string() + "(URIAGE.FRM) "), std::string::npos) << errors;
    EXPECT_EQ(missing_members(a.project / "SAMPLE.VBP"), std::vector<std::string>{});
}

// An editor saves URIAGE.FRM in place right before the run's exchange (the
// check after it finds the save), then again by rename right before the
// exchange that puts the first save back: the second save stands at the
// name, the first is left under a name of its own and named, the form is
// kept with status 2, and the next run generates from the second save.
TEST(CommitOwnership, ASecondSaveBetweenTheExchangeAndItsUndoingStands) {
    ProjectRun a;
    const fs::path form = a.project / "URIAGE.FRM";
    const std::string mine = "' kept by the developer\r\n";
    const std::string first = read_bytes(form) + mine;
    const std::string second = first + mine;
    auto seam = std::make_unique<CallSeam>();
    seam->at(Call::Exchange, "URIAGE.FRM", true, [&] { test_support::SaveInPlace(form, first); }, 1);
    seam->at(Call::Exchange, "URIAGE.FRM", true, [&] { test_support::SaveByRename(form, second); }, 2);
    bool acted = false;
    const int status = a.run_under(std::move(seam), acted);
    ASSERT_TRUE(acted);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(read_bytes(form), second);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(a.project.path))
        if (e.path().filename().string().ends_with(".kept")) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(read_bytes(left[0]), first);
    const std::string errors = a.errors();
    EXPECT_NE(errors.find(left[0].string()), std::string::npos) << errors;
    EXPECT_NE(errors.find("● " + (a.project / "SAMPLE.VBP").string() + "(URIAGE.FRM) "), std::string::npos) << errors;
    EXPECT_EQ(missing_members(a.project / "SAMPLE.VBP"), std::vector<std::string>{});
    EXPECT_EQ(a.run(), 0) << a.errors();
    EXPECT_NE(read_bytes(form).find(mine + mine), std::string::npos);
}

}  // namespace
}  // namespace korvale::shell::testing
