// One form's generation as one call, on a whole session with the form on its
// main screen: what the result says it read and wrote is what happened, and
// the form begins in the state its job carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/carried_state.h"
#include "shell/form_generation.h"
#include "editing_session.h"
#include "support/generated_module_check.h"
#include "vb/cp932.h"
#include "vb/errors.h"

namespace korvale::shell::testing {
namespace {

namespace fs = std::filesystem;

// The form URIAGE on the main screen of "korvale /tool SAMPLE.VBP" (the job
// generates the whole form all the same).
struct GenerationWorld : EditingSession {
    CarriedParts parts() { return {s().a, s().shell, s().ini}; }
    FormResult generate(const CarriedState& carried) {
        return GenerateForm(s().generation.form_generation, FormJob{carried, s().files.in_use(), false, true});
    }
    fs::path log_path() { return fs::path(world->folder.str()) / "KORVALE.LOG"; }
};

const vb::FileText* output_named(const FormResult& r, const std::string& name) {
    const auto at = std::find_if(r.outputs.begin(), r.outputs.end(),
                                 [&](const vb::FileText& t) { return t.path.filename() == name; });
    return at == r.outputs.end() ? nullptr : &*at;
}

TEST(FormGeneration, TheResultNamesWhatTheFormReadAndWroteAndTheStateItLeaves) {
    GenerationWorld w;
    ASSERT_EQ(w.s().a.project.G_FormFile, "URIAGE.FRM");
    const std::string form_before = read_bytes(w.project / "URIAGE.FRM");
    const std::string log_before = read_bytes(w.log_path());

    const FormResult r = w.generate(CarriedOf(w.parts()));

    EXPECT_TRUE(r.written);
    // A run at a window replaces each file as it is written: what the result
    // lists is on disk, and the form module and the summary file are there.
    for (const vb::FileText& t : r.outputs) EXPECT_EQ(read_bytes(t.path), t.bytes) << t.path;
    ASSERT_NE(output_named(r, "URIAGE.FRM"), nullptr);
    ASSERT_NE(output_named(r, "URIAGE.SMR"), nullptr);
    EXPECT_NE(output_named(r, "URIAGE.FRM")->bytes, form_before);
    std::vector<test_support::ModuleText> modules;
    for (const vb::FileText& t : r.outputs) {
        const std::string ext = t.path.extension().string();
        if (ext != ".SMR" && ext != ".VBP" && ext != ".DOC") modules.push_back(test_support::ReadModule(t.path));
    }
    EXPECT_GE(modules.size(), 2u);
    EXPECT_EQ(test_support::CheckGeneratedModules(modules, {"URIAGE"}), std::vector<std::string>{});

    // It read the form module as it was before it wrote it.
    const auto read_of_form = std::find_if(r.reads.begin(), r.reads.end(), [](const vb::FileRead& q) {
        return q.ask == vb::FileRead::Ask::Read && q.path.filename() == "URIAGE.FRM";
    });
    ASSERT_NE(read_of_form, r.reads.end());
    EXPECT_EQ(read_of_form->found, form_before);

    // Its log bytes are what the run log gained, its start line among them.
    const std::string log_after = read_bytes(w.log_path());
    ASSERT_GE(log_after.size(), log_before.size());
    EXPECT_EQ(log_after.substr(log_before.size()), r.log);
    EXPECT_NE(vb::cp932_to_utf8(r.log).find("(URIAGE.FRM) の構成要素の生成処理を開始します。"), std::string::npos);

    // The state it leaves is the run's now, and the run has its own store back.
    EXPECT_EQ(r.carried, CarriedOf(w.parts()));
    EXPECT_TRUE(w.s().files.uses(w.s().disk_files));
}

// The form is generated from its analysis on the screen, which its opening
// made: each case opens it in a fresh copy of the project.
TEST(FormGeneration, TheFormBeginsInTheStateItsJobCarries) {
    GenerationWorld plain, same, other_font;
    const FormResult first = plain.generate(CarriedOf(plain.parts()));
    const FormResult again = same.generate(CarriedOf(same.parts()));
    ASSERT_TRUE(first.written);
    ASSERT_TRUE(again.written);
    const auto names = [](const FormResult& r) {
        std::vector<std::string> out;
        for (const vb::FileText& t : r.outputs) out.push_back(t.path.filename().string());
        return out;
    };
    EXPECT_EQ(names(again), names(first));
    EXPECT_TRUE(output_named(again, "URIAGE.FRM")->bytes == output_named(first, "URIAGE.FRM")->bytes);
    EXPECT_TRUE(again.carried.settings == first.carried.settings);

    // A job carrying another font for the form's items generates it with that
    // font, whatever the run held before, and leaves that state.
    CarriedState carried = CarriedOf(other_font.parts());
    ASSERT_NE(carried.settings.G_FontName, "ＭＳ 明朝");
    carried.settings.G_FontName = "ＭＳ 明朝";
    const FormResult changed = other_font.generate(carried);
    const vb::FileText* form = output_named(changed, "URIAGE.FRM");
    ASSERT_NE(form, nullptr);
    EXPECT_NE(vb::cp932_to_utf8(form->bytes).find("ＭＳ 明朝"), std::string::npos);
    EXPECT_EQ(vb::cp932_to_utf8(output_named(first, "URIAGE.FRM")->bytes).find("ＭＳ 明朝"), std::string::npos);
    EXPECT_EQ(changed.carried.settings.G_FontName, "ＭＳ 明朝");
    EXPECT_EQ(other_font.s().a.settings.G_FontName, "ＭＳ 明朝");
}

// A batch run that ends inside a form (an internal error, an abort) keeps
// that form as it was: the files it wrote so far are not replaced with the
// run's other files, and no work file of it is left.
TEST(FormGeneration, ARunThatEndsInsideAFormReplacesNoneOfItsFiles) {
    GenerationWorld w;
    Session& s = w.s();
    // The files held to the run's end, as a batch run holds them.
    s.run_end.held = &s.held_files;
    s.files.use(s.held_files);
    const std::function<bool()> generate = s.generation.form_generation.GenFormFile;
    s.generation.form_generation.GenFormFile = [generate]() -> bool {
        generate();
        throw vb::SystemError("GenFormFile", 5);
    };
    const auto folder_files = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : fs::directory_iterator(w.project.path)) out.emplace_back(e.path().filename().string(), read_bytes(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = folder_files();

    EXPECT_THROW(s.generation.gen_env.GenerateForm(false), vb::SystemError);
    EXPECT_TRUE(s.commit_held_files());
    EXPECT_EQ(folder_files(), before);
}

}  // namespace
}  // namespace korvale::shell::testing
