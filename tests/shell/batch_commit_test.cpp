// A batch run replaces a form's files only while they are as the run read
// them: a developer's save, or another run's replacement of a form, between
// the run's reading of a form and its end keeps that form's files as they
// are now, names the form and the file, and ends the run with status 2; the
// next run generates from the new bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup_harness.h"
#include "support/korvale_process.h"
#include "support/rename_seam.h"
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
        // Another run (with a line of the developer's after it) replaces the
        // form between this run's reading of it and its generation: the
        // generation works from what it read first and never mixes the two.
        // (Another run's very bytes would be no conflict: the file would hold
        // what this run writes.)
        {"AnotherRunsFormBetweenTheReadingAndTheGeneration", "URIAGE.SMR.", ".korvale-work", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRun b;
        const fs::path form = b.project / "URIAGE.FRM";
        const std::string tokui_before = read_bytes(b.project / "TOKUI.FRM");
        std::string changed;
        vb::use_file_layer(std::make_unique<SeamLayer>(c.prefix, c.suffix, [&] {
            changed = c.replace ? other_run + mine : read_bytes(form) + mine;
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
        EXPECT_NE(read_bytes(form).find(mine), std::string::npos);
        EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
        const std::string again = read_bytes(form);
        EXPECT_EQ(b.run(), 0) << b.errors();
        EXPECT_EQ(read_bytes(form), again);
    }
}

// The run's files are replaced once, by whichever end of the run comes
// first: a later call (the program's end after the session's own) answers
// as the first did and writes and replaces nothing again.
TEST(BatchCommit, TheHeldFilesAreReplacedOnceWhicheverEndComesFirst) {
    BatchRun b;
    b.world = std::make_unique<SessionWorld>(std::vector<std::string>{"/make", (b.project / "SAMPLE.VBP").string()});
    Session& s = *b.world->session;
    int documented = 0;
    const auto document = s.run_end.after_commit;
    s.run_end.after_commit = [&](const std::vector<std::size_t>& kept) {
        ++documented;
        document(kept);
    };
    // URIAGE.FRM saved while the run generates the next form: the commit keeps it.
    const fs::path form = b.project / "URIAGE.FRM";
    vb::use_file_layer(std::make_unique<SeamLayer>("TOKUI.", ".F~M", [&] {
        std::ofstream(form, std::ios::binary | std::ios::app) << "' kept by the developer\r\n";
    }));
    int status = 0;
    try {
        status = s.run();
    } catch (const vb::ProgramEnd& end) {
        status = end.status();
    }
    vb::use_file_layer(nullptr);
    EXPECT_EQ(status, 2) << b.errors();
    EXPECT_EQ(documented, 1);
    std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
    for (const auto& e : fs::recursive_directory_iterator(b.project.path))
        if (e.is_regular_file()) before[e.path().string()] = {read_bytes(e.path()), e.last_write_time()};
    const std::string said = b.errors();

    EXPECT_FALSE(s.commit_held_files());
    EXPECT_EQ(documented, 1);
    EXPECT_EQ(b.errors(), said);
    std::map<std::string, std::pair<std::string, fs::file_time_type>> after;
    for (const auto& e : fs::recursive_directory_iterator(b.project.path))
        if (e.is_regular_file()) after[e.path().string()] = {read_bytes(e.path()), e.last_write_time()};
    EXPECT_TRUE(after == before);
}

// The file with every occurrence of from made to.
void change(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes = read_bytes(file);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    bytes.replace(at, from.size(), to);
    test_support::SaveInPlace(file, bytes);
}

// A summary file's text with its font size line made 10.
std::string font_size_10(std::string bytes) {
    const std::size_t at = bytes.find("FontSize");
    const std::size_t end = bytes.find("\r\n", at);
    if (at == std::string::npos || end == std::string::npos) return bytes + "?";
    return bytes.replace(at, end - at, "FontSize = 10");
}

std::string kept_line(const BatchRun& b, const char* form) {
    return "● " + (b.project / "SAMPLE.VBP").string() + "(" + form +
           ") の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。";
}

// Every file a form read is part of its group's check, whether the run
// writes it or leaves it as it is: URIAGE's summary file, which the run
// leaves byte for byte, saved anew while the run works on the next form,
// keeps URIAGE as it was; the next run generates from the save.
TEST(BatchCommit, ASaveToAFileTheRunLeavesAsItIsKeepsItsForm) {
    BatchRun b;
    ASSERT_EQ(b.run(), 0) << b.errors();
    ASSERT_EQ(b.run(), 0) << b.errors();
    const fs::path smr = b.project / "URIAGE.SMR", form = b.project / "URIAGE.FRM";
    change(smr, "FontSize = 12", "FontSize = 11");
    // TOKUI changes too, so that the run writes its form after URIAGE's.
    change(b.project / "TOKUI.SMR", "FontSize = 12", "FontSize = 11");
    const std::string form_before = read_bytes(form);
    vb::use_file_layer(std::make_unique<SeamLayer>("TOKUI.", ".F~M", [&] { change(smr, "FontSize = 11", "FontSize = 10"); }));
    const int status = b.run();
    vb::use_file_layer(nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_NE(read_bytes(smr).find("FontSize = 10"), std::string::npos);
    EXPECT_EQ(read_bytes(form), form_before);
    const std::string errors = b.errors();
    EXPECT_NE(errors.find(smr.string() + " は" + vb::kChangedSinceRead), std::string::npos) << errors;
    EXPECT_NE(errors.find(kept_line(b, "URIAGE.FRM")), std::string::npos) << errors;
    EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
    EXPECT_EQ(b.run(), 0) << b.errors();
    EXPECT_NE(read_bytes(form), form_before);
    const std::string again = read_bytes(form);
    EXPECT_EQ(b.run(), 0) << b.errors();
    EXPECT_EQ(read_bytes(form), again);
}

// The moments of the commit itself: right before a rename (after the run's
// check: an editor's save by rename slips in there) and right after one
// (before the next file's check).  Whatever someone saves there stays and
// the form is named and kept; the files the run had put in place before
// that moment stay too (whoever saved may have worked from them), each
// named, and one someone changed since is named as such.
TEST(BatchCommit, ASaveAtAnyMomentOfTheCommitIsKeptAndNamed) {
    struct Case {
        const char* name;
        const char* seam;  // the rename onto this file
        bool before;
        // What someone does there; the files it saved (their bytes are checked).
        std::function<std::vector<fs::path>(const fs::path& project)> act;
        const char* changed;   // the file named as changed since the run read it
        const char* left;      // a file of the run's someone changed after its rename ("" none)
        bool run_files_stay;   // the run's files in place before the moment stay
    };
    const auto smr_by_rename = [](const fs::path& p) {
        const fs::path smr = p / "URIAGE.SMR";
        test_support::SaveByRename(smr, font_size_10(read_bytes(smr)));
        return std::vector<fs::path>{smr};
    };
    const auto smr_and_fpr = [](const fs::path& p) {
        const fs::path smr = p / "URIAGE.SMR";
        test_support::SaveInPlace(smr, font_size_10(read_bytes(smr)));
        test_support::SaveInPlace(p / "URIAGE.FPR", "Attribute VB_Name = \"Mine\"\r\n");
        return std::vector<fs::path>{smr, p / "URIAGE.FPR"};
    };
    const Case cases[] = {
        {"AnEditorsSaveByRenameRightBeforeTheRename", "URIAGE.SMR", true, smr_by_rename, "URIAGE.SMR", "", false},
        {"ASaveToAFileAlreadyReplacedAndAFileMadeWhereTheRunFoundNone", "URIAGE.PSI", false, smr_and_fpr, "URIAGE.FPR",
         "URIAGE.SMR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRun b;
        // The summary file as the run does not write it, so that the run replaces it.
        change(b.project / "URIAGE.SMR", "FontSize = 12", "FontSize=12");
        const std::string form_before = read_bytes(b.project / "URIAGE.FRM");
        std::map<fs::path, std::string> saved;
        auto seam = std::make_unique<test_support::RenameSeam>(c.seam, c.before, [&] {
            for (const fs::path& f : c.act(b.project.path)) saved[f] = read_bytes(f);
        });
        const test_support::RenameSeam* layer = seam.get();
        vb::use_file_layer(std::move(seam));
        const int status = b.run();
        const bool acted = layer->done();
        vb::use_file_layer(nullptr);
        ASSERT_TRUE(acted);
        EXPECT_EQ(status, 2);
        for (const auto& [file, bytes] : saved) EXPECT_EQ(read_bytes(file), bytes) << file;
        EXPECT_EQ(read_bytes(b.project / "URIAGE.FRM") == form_before, !c.run_files_stay);
        EXPECT_EQ(fs::exists(b.project / "URIAGE.PSI"), c.run_files_stay);
        const std::string errors = b.errors();
        if (c.run_files_stay) {
            for (const char* stays : {"URIAGE.PSI", "URIAGE.FRM"})
                EXPECT_NE(errors.find((b.project / stays).string() + " は" + vb::kLeftForOthers), std::string::npos)
                    << errors;
        }
        EXPECT_NE(errors.find((b.project / c.changed).string() + " は" + vb::kChangedSinceRead), std::string::npos)
            << errors;
        if (*c.left) {
            EXPECT_NE(errors.find((b.project / c.left).string() + " は" + vb::kChangedSinceReplaced), std::string::npos)
                << errors;
        }
        EXPECT_NE(errors.find(kept_line(b, "URIAGE.FRM")), std::string::npos) << errors;
        EXPECT_NE(read_bytes(b.project / "TOKUI.FRM").find("Private Sub"), std::string::npos);
        // (The library module someone made in place of the run's defines none of the form's routines.)
        if (!c.run_files_stay) {
            EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
        }
    }
}

// Two projects that list one form: while this run is at its commit (after
// URIAGE's first renames), the other project's run is made whole.  It
// leaves the very bytes this run was to write, so this run puts nothing
// back and ends 0 too, and the form stays as both leave it.
TEST(BatchCommit, AnotherProjectsRunOfTheSameFormFinishedFirstIsNoConflict) {
    BatchRun b;
    const fs::path other_vbp = b.project / "OTHER.VBP";
    fs::copy_file(b.project / "SAMPLE.VBP", other_vbp);
    const fs::path home = b.project / "other-home";
    fs::create_directories(home);
    test_support::KorvaleOutcome other;
    vb::use_file_layer(std::make_unique<test_support::RenameSeam>("URIAGE.PSI", false, [&] {
        other = test_support::RunKorvale({"/make", other_vbp.string()}, home, home, home / "stderr.txt");
    }));
    const int status = b.run();
    vb::use_file_layer(nullptr);
    EXPECT_EQ(other.status, 0) << other.errors;
    EXPECT_EQ(status, 0) << b.errors();
    for (const char* file : {"URIAGE.PSI", "URIAGE.FPR", "TOKUI.PSI", "TOKUI.FPR"})
        EXPECT_TRUE(fs::exists(b.project / file)) << file;
    EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
    // Nothing is left to do for either.
    const std::string form = read_bytes(b.project / "URIAGE.FRM");
    EXPECT_EQ(b.run(), 0) << b.errors();
    EXPECT_EQ(test_support::RunKorvale({"/make", other_vbp.string()}, home, home, home / "stderr.txt").status, 0);
    EXPECT_EQ(read_bytes(b.project / "URIAGE.FRM"), form);
}

// The project file is checked right before its rename too: a line someone
// adds while the run's text of it waits (by a save in place or by rename)
// is kept, and the run's lines are added to the file as it is then.
TEST(BatchCommit, ALineAddedToTheProjectFileAtItsLastMomentIsKept) {
    for (const bool by_rename : {false, true}) {
        SCOPED_TRACE(by_rename ? "by rename" : "in place");
        BatchRun b;
        const fs::path vbp = b.project / "SAMPLE.VBP";
        const std::string mine = "HelpFile=\"MINE.HLP\"\r\n";
        vb::use_file_layer(std::make_unique<test_support::RenameSeam>("SAMPLE.VBP", true, [&] {
            const std::string bytes = read_bytes(vbp) + mine;
            by_rename ? test_support::SaveByRename(vbp, bytes) : test_support::SaveInPlace(vbp, bytes);
        }));
        const int status = b.run();
        vb::use_file_layer(nullptr);
        EXPECT_EQ(status, 0) << b.errors();
        const std::string project = read_bytes(vbp);
        EXPECT_NE(project.find(mine), std::string::npos);
        for (const char* line : {"Module=URIAGE0001; URIAGE.FPR\r\n", "Module=TOKUI0002; "})
            EXPECT_NE(project.find(line), std::string::npos) << line;
        EXPECT_EQ(b.module_problems(), std::vector<std::string>{});
        EXPECT_EQ(b.run(), 0) << b.errors();
        EXPECT_EQ(read_bytes(vbp), project);
    }
}

}  // namespace
}  // namespace korvale::shell::testing
