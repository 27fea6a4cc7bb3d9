// A batch run replaces a form's files only while they are as the run read
// them: a developer's save, or another run's replacement of a form, between
// the run's reading of a form and its end keeps that form's files as they
// are now, names the form and the file, and ends the run with status 2; the
// next run generates from the new bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "startup_harness.h"
#include "support/generated_module_check.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"
#include "vb/file_layer.h"

namespace korvale::shell::testing {
namespace {

namespace fs = std::filesystem;

// Does something to the project's files the first time the run creates a
// work file whose name begins with prefix and ends with suffix: the moment
// the run is at, as a person or another program would meet it.
class SeamLayer final : public vb::FileLayer {
public:
    SeamLayer(std::string prefix, std::string suffix, std::function<void()> act)
        : prefix_(std::move(prefix)), suffix_(std::move(suffix)), act_(std::move(act)) {}
    int open(const char* path, int flags, mode_t mode) override {
        const std::string name = fs::path(path).filename().string();
        if (!done_ && name.starts_with(prefix_) && name.ends_with(suffix_)) {
            done_ = true;
            act_();
        }
        return FileLayer::open(path, flags, mode);
    }

private:
    std::string prefix_, suffix_;
    std::function<void()> act_;
    bool done_ = false;
};

// "korvale /make SAMPLE.VBP" in this process, on a copy of the example project.
struct BatchRun {
    BatchRun() { fs::copy(KORVALE_EXAMPLES_DIR, project.path, fs::copy_options::recursive); }
    int run() {
        world = std::make_unique<SessionWorld>(std::vector<std::string>{"/make", (project / "SAMPLE.VBP").string()});
        try {
            return world->session->run();
        } catch (const vb::ProgramEnd& end) {
            return end.status();
        }
    }
    std::string errors() const { return world->diagnostics.str(); }
    std::vector<std::string> module_problems() const {
        std::vector<test_support::ModuleText> modules;
        for (const auto& e : fs::directory_iterator(project.path)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".FRM" || ext == ".FPR" || ext == ".PSI" || ext == ".BAS")
                modules.push_back(test_support::ReadModule(e.path()));
        }
        return test_support::CheckGeneratedModules(modules, {});
    }
    TempFolder project;
    std::unique_ptr<SessionWorld> world;
};

std::string generated_uriage() {
    BatchRun other;
    EXPECT_EQ(other.run(), 0) << other.errors();
    return read_bytes(other.project / "URIAGE.FRM");
}

// A /make run whose summary check turned it interactive (as the message
// library does when it finds the summary table incomplete) ends there, and
// says on standard error, in Japanese, that the summary table is to be
// corrected: not that it is ready for editing, which needs a display.
TEST(BatchRunEnd, AMakeRunASummaryCheckStoppedSaysSo) {
    BatchRun b;
    vb::use_file_layer(std::make_unique<SeamLayer>("URIAGE.SMR.", ".korvale-work",
                                                   [&] { b.world->session->shell.G_Batch = false; }));
    const int status = b.run();
    vb::use_file_layer(nullptr);
    EXPECT_EQ(status, runtime::kExitAborted) << b.errors();
    EXPECT_NE(b.errors().find("korvale: 総括表のエラーのため、/make の実行を中止しました。総括表を修正してから "
                              "(画面のある所では korvale /tool <project>.VBP で修正できます)、もう一度実行してください。"
                              "処理はここで終わります。\n"),
              std::string::npos)
        << b.errors();
    EXPECT_EQ(b.errors().find("編集には画面"), std::string::npos) << b.errors();
}

TEST(BatchCommit, AFormChangedAfterTheRunReadItIsKeptAndNamed) {
    const std::string mine = "' kept by the developer\r\n";
    // URIAGE.FRM as another run that generated it first left it.
    const std::string other_run = generated_uriage();
    struct Case {
        const char* name;
        const char* prefix;  // the work file at whose creation the change comes
        const char* suffix;
        bool replace;        // the file is replaced by another run's text (else a line is appended)
    };
    const Case cases[] = {
        // A developer's save while the run generates the next form.
        {"ASaveWhileTheNextFormIsGenerated", "TOKUI.", ".F~M", false},
        // Another run replaces the form between this run's reading of it and
        // its generation: the generation works from what it read first and
        // never mixes the two.
        {"AnotherRunsFormBetweenTheReadingAndTheGeneration", "URIAGE.SMR.", ".korvale-work", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRun b;
        const fs::path form = b.project / "URIAGE.FRM";
        const std::string tokui_before = read_bytes(b.project / "TOKUI.FRM");
        std::string changed;
        vb::use_file_layer(std::make_unique<SeamLayer>(c.prefix, c.suffix, [&] {
            changed = c.replace ? other_run : read_bytes(form) + mine;
            std::ofstream(form, std::ios::binary | std::ios::trunc) << changed;
        }));
        const int status = b.run();
        vb::use_file_layer(nullptr);

        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(status, 2);
        EXPECT_EQ(read_bytes(form), changed);
        EXPECT_FALSE(fs::exists(b.project / "URIAGE.PSI"));
        EXPECT_FALSE(fs::exists(b.project / "URIAGE.FPR"));
        EXPECT_NE(read_bytes(b.project / "TOKUI.FRM"), tokui_before);
        const std::string errors = b.errors();
        EXPECT_NE(errors.find(form.string() + " は" + vb::kChangedSinceRead), std::string::npos) << errors;
        EXPECT_NE(errors.find("● " + (b.project / "SAMPLE.VBP").string() +
                              "(URIAGE.FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(b.module_problems(), std::vector<std::string>{});

        // The next run generates from the new bytes, and the one after it changes nothing.
        EXPECT_EQ(b.run(), 0) << b.errors();
        if (!c.replace) {
            EXPECT_NE(read_bytes(form).find(mine), std::string::npos);
        }
        EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
        const std::string again = read_bytes(form);
        EXPECT_EQ(b.run(), 0) << b.errors();
        EXPECT_EQ(read_bytes(form), again);
    }
}

}  // namespace
}  // namespace korvale::shell::testing
