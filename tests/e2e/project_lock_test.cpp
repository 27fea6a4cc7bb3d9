// Two runs on one project: each takes the project's lock before it reads it,
// so that runs from two program folders never interleave their files.  A run
// that finds the project held waits a little, then refuses and changes
// nothing; a lock file a killed run left is taken over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/project_lock.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::KorvaleOutcome;
using korvale::test_support::ReadFileBytes;

using Files = std::map<std::string, std::string>;

// The project folder's files by name.
Files files_of(const fs::path& dir) {
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
}

// A copy of the example project and two program folders, as two developers
// with their own installations have them.
struct TwoInstallations {
    TwoInstallations() {
        root = korvale::test_support::FreshTestDir("korvale_lock_e2e_");
        project = root / "project";
        fresh_project();
        for (const char* name : {"home1", "home2"}) fs::create_directories(root / name);
    }
    ~TwoInstallations() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void fresh_project() {
        fs::remove_all(project);
        fs::copy(KORVALE_EXAMPLES_DIR, project, fs::copy_options::recursive);
    }
    KorvaleOutcome run(const char* home) const {
        return korvale::test_support::RunKorvale({"/make", vbp().string()}, root / home, root / home,
                                                 root / home / "stderr.txt");
    }
    fs::path vbp() const { return project / "SAMPLE.VBP"; }
    std::string log(const char* home) const {
        return korvale::vb::Join(korvale::test_support::SjisFileLines(root / home / "KORVALE.LOG"), "\n");
    }

    fs::path root;
    fs::path project;
};

TEST(ProjectLockRun, ARunRefusesAProjectAnotherRunHoldsAndChangesNothing) {
    TwoInstallations t;
    const Files before = files_of(t.project);
    korvale::shell::ProjectLock other;  // another run, in the middle of its work
    ASSERT_EQ(other.claim(t.vbp().string(), std::chrono::milliseconds(0)),
              korvale::shell::ProjectLock::Outcome::Claimed);

    const auto start = std::chrono::steady_clock::now();
    const KorvaleOutcome out = t.run("home1");
    EXPECT_GE(std::chrono::steady_clock::now() - start, korvale::shell::kProjectLockWait);
    EXPECT_EQ(out.status, 1) << out.errors;
    const std::string refusal = "プロジェクト " + t.vbp().string() + " は、他の KORVALE の実行 (プロセス ";
    EXPECT_NE(out.errors.find(refusal), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("(ロックファイル " + t.vbp().string() + ".korvale-lock)"), std::string::npos)
        << out.errors;
    EXPECT_NE(t.log("home1").find("● " + t.vbp().string() + " に関する処理が中断されました。"), std::string::npos);
    Files after = files_of(t.project);
    after.erase("SAMPLE.VBP.korvale-lock");  // the other run's
    EXPECT_EQ(after, before);

    other.release();
    EXPECT_EQ(t.run("home1").status, 0);
    EXPECT_FALSE(fs::exists(t.project / "SAMPLE.VBP.korvale-lock"));
}

TEST(ProjectLockRun, TwoRunsStartedTogetherLeaveTheFilesOfOneRun) {
    TwoInstallations t;
    ASSERT_EQ(t.run("home1").status, 0);
    const Files clean = files_of(t.project);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        t.fresh_project();
        KorvaleOutcome first, second;
        std::thread one([&] { first = t.run("home1"); });
        std::thread two([&] { second = t.run("home2"); });
        one.join();
        two.join();
        // The second to come waits for the first; it may then run (and
        // change nothing) or, were the first slower, refuse.
        for (const KorvaleOutcome* out : {&first, &second}) {
            EXPECT_TRUE(out->status == 0 || (out->status == 1 && out->errors.find("が処理中です") != std::string::npos))
                << out->status << "\n" << out->errors;
        }
        EXPECT_TRUE(first.status == 0 || second.status == 0);
        EXPECT_EQ(files_of(t.project), clean);
    }
    std::vector<korvale::test_support::ModuleText> modules;
    for (const auto& [name, bytes] : clean) {
        const std::string ext = korvale::vb::UCase(fs::path(name).extension().string());
        if (ext == ".FRM" || ext == ".FPR" || ext == ".PSI") modules.push_back(korvale::test_support::ReadModule(t.project / name));
    }
    const auto problems = korvale::test_support::CheckGeneratedModules(modules, {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST(ProjectLockRun, ALockFileAKilledRunLeftIsTakenOverWithAWarningInTheLogAndOnStandardError) {
    TwoInstallations t;
    {
        std::ofstream lock(t.project / "SAMPLE.VBP.korvale-lock", std::ios::binary);
        lock << "プロセス 4000000、ホスト gone\n";
    }
    const KorvaleOutcome out = t.run("home1");
    EXPECT_EQ(out.status, 0) << out.errors;
    const std::string taken_over = "中断された実行 (プロセス 4000000、ホスト gone) が残したロックファイル " +
                                   t.vbp().string() + ".korvale-lock を引き継ぎました。";
    EXPECT_NE(t.log("home1").find("!0 " + taken_over), std::string::npos) << t.log("home1");
    EXPECT_NE(out.errors.find("korvale: " + taken_over + "\n"), std::string::npos) << out.errors;
    EXPECT_FALSE(fs::exists(t.project / "SAMPLE.VBP.korvale-lock"));
}

}  // namespace
