// The forms' edits of the project file in a batch run, applied at its end for
// the forms whose files were replaced, in the order of the forms.
#include "shell/held_project_edits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/file_store.h"

namespace korvale::shell {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFileBytes;

struct FormEdit {
    std::string base;  // the form's name less FR_, and its file name
    std::string title;
    std::vector<analysis::FrameworkLine> framework{};
};

class HeldProjectEditsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_support::FreshTestDir("korvale_held_project_"); }
    void TearDown() override { fs::remove_all(dir_); }

    // The project file, written in Shift-JIS from UTF-8 text.
    void put(const std::string& text) const {
        std::ofstream(vbp(), std::ios::binary | std::ios::trunc) << vb::utf8_to_cp932(text);
    }
    std::string text() const { return vb::cp932_to_utf8(ReadFileBytes(vbp())); }
    fs::path vbp() const { return dir_ / "P.VBP"; }

    // A keyword-format Visual Basic 6 project's edit by the form base.
    analysis::ProjectEdit edit_of(const FormEdit& f) const {
        analysis::ProjectEdit e;
        e.path = vbp().string();
        e.vb_ver = "6";
        e.keyword = true;
        e.mod_name = f.base;
        e.form_base = f.base;
        e.rel = f.base;
        e.ext = "BAS";
        e.title = f.title;
        e.framework = f.framework;
        return e;
    }

    fs::path dir_;
};

const std::string kHead = "Type=Exe\r\nForm=ア.FRM\r\nForm=ヂ.FRM\r\nModule=QN_PROC; QN_PROC.BAS\r\n";
const std::string kTail = "IconForm=\"FR_ア\"\r\nTitle=\"OLD\"\r\nExeName32=\"P.exe\"\r\n";
const std::string kOwnA = "Module=ア0001; ア.FPR\r\nModule=ア0002; ア.PSI\r\n";
const std::string kOwnD = "Module=ヂ0001; ヂ.FPR\r\nModule=ヂ0002; ヂ.PSI\r\n";
const analysis::FrameworkLine kRsmr{"QN_RSMR", "Module=QN_RSMR; /app/QN_RSMR.BAS"};
const analysis::FrameworkLine kMsgl{"QN_MSGL0", "Module=QN_MSGL0; /app/QN_MSGL0.BAS"};

std::string with_title(const std::string& title) {
    return "IconForm=\"FR_ア\"\r\nTitle=\"" + title + "\"\r\nExeName32=\"P.exe\"\r\n";
}

// The names ア and ヂ differ in Shift-JIS only by 0x20 in their second byte,
// as an ASCII letter and its capital do: each form's lines are still its own.
TEST_F(HeldProjectEditsTest, TheEditsOfTheFormsWhoseFilesWereReplacedAreAppliedInTheirOrder) {
    struct Case {
        const char* name;
        std::string original;
        std::vector<FormEdit> forms;           // form i's files are held group i
        std::vector<std::size_t> failed;       // the groups that failed
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"both forms", kHead + kTail, {{"ア", "A"}, {"ヂ", "D"}}, {}, kHead + kOwnA + kOwnD + with_title("D")},
        {"the first failed", kHead + kTail, {{"ア", "A"}, {"ヂ", "D"}}, {0}, kHead + kOwnD + with_title("D")},
        {"the second failed", kHead + kTail, {{"ア", "A"}, {"ヂ", "D"}}, {1}, kHead + kOwnA + with_title("A")},
        {"both failed: the file as it was", kHead + kTail, {{"ア", "A"}, {"ヂ", "D"}}, {0, 1}, kHead + kTail},
        // The lines already there stay where they stand; a form's line of
        // another path is dropped and written anew; another form's kept.
        {"lines already there", kHead + kOwnA + kOwnD + kTail, {{"ア", "A"}, {"ヂ", "D"}}, {0},
         kHead + kOwnA + kOwnD + with_title("D")},
        {"an old line of the form dropped", kHead + "Module=ヂ0001; OLD\\ヂ.FPR\r\n" + kOwnA + kTail,
         {{"ア", "A"}, {"ヂ", "D"}}, {0}, kHead + kOwnA + kOwnD + with_title("D")},
        // A framework module the failed form added goes in with the next form
        // that is applied, after its own lines and in the modules' order.
        {"a failed form's framework module", kHead + kTail, {{"ア", "A", {kRsmr}}, {"ヂ", "D", {kMsgl}}}, {0},
         kHead + kOwnD + kRsmr.line + "\r\n" + kMsgl.line + "\r\n" + with_title("D")},
        {"an applied form's framework module", kHead + kTail, {{"ア", "A", {kRsmr}}, {"ヂ", "D"}}, {},
         kHead + kOwnA + kRsmr.line + "\r\n" + kOwnD + with_title("D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.original);
        analysis::ProjectState project;
        vb::DiskFiles disk;
        HeldProjectEdits held(project);
        for (std::size_t i = 0; i < c.forms.size(); ++i) {
            analysis::ProjectEdit edit = edit_of(c.forms[i]);
            edit.text = "as form " + std::to_string(i) + " leaves it";
            held.add(i, std::move(edit));
            EXPECT_EQ(project.held_text, "as form " + std::to_string(i) + " leaves it");
            // The held edit keeps no text, not even the buffer of the text before.
            EXPECT_EQ(held.edits.back().edit.text.capacity(), std::string().capacity());
        }
        EXPECT_TRUE(held.commit(c.failed, disk).empty());
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(project.held_text, std::nullopt);
        EXPECT_TRUE(held.edits.empty());
    }
}

// The documentation sub-project is the one of the last form applied that asks
// for it, with the documentation lines the generations made for the module
// list's lines.
TEST_F(HeldProjectEditsTest, TheDocumentationSubProjectOfTheLastFormAppliedThatAsksForIt) {
    put(kHead + kTail);
    const fs::path doc_dir = dir_ / "DOC";
    fs::create_directory(doc_dir);
    analysis::ProjectState project;
    vb::DiskFiles disk;
    HeldProjectEdits held(project);
    for (const char* base : {"ア", "ヂ"}) {
        analysis::ProjectEdit edit = edit_of({base, base});
        edit.doc_path = (doc_dir / "P.VBP").string();
        edit.module_docs = {{"Type=Exe", "Type=Exe"}};
        edit.form_docs = {{"Form=ア.FRM", "Form=ア.FRM"}, {"Form=ヂ.FRM", "Form=ヂ.FRM"}};
        held.add(held.edits.size(), std::move(edit));
    }
    EXPECT_TRUE(held.commit({1}, disk).empty());
    EXPECT_EQ(vb::cp932_to_utf8(ReadFileBytes(doc_dir / "P.VBP")),
              "Type=Exe\r\nForm=ア.FRM\r\nForm=ヂ.FRM\r\nModule=QN_PROC; QN_PROC.BAS\r\nModule=ア0001; ア.FPR\r\n" +
                  with_title("ア"));
    EXPECT_EQ(text(), kHead + kOwnA + with_title("ア"));
}

// Each edit at the end of the run writes a character that code page 932 holds
// in two forms as the file the edits before it left uses it: in the form a
// line still there has, or in the usual one once the only line in the other
// form is gone.
TEST_F(HeldProjectEditsTest, EachEditWritesACharacterInTheFormTheFileItMeetsUses) {
    // "≒" is 0x81E0, and 0x8790 in the NEC row 13 form.
    const std::string nec = "\x87\x90", usual = "\x81\xE0";
    const std::string head = "Type=Exe\r\nForm=A.FRM\r\nForm=D.FRM\r\n";
    const std::string tail = "IconForm=\"FR_A\"\r\nTitle=\"OLD\"\r\n";
    const std::string own = "Module=A0001; A.FPR\r\nModule=A0002; A.PSI\r\nModule=D0001; D.FPR\r\nModule=D0002; D.PSI\r\n";
    struct Case {
        const char* name;
        std::string middle;  // the module list's lines between the forms and its end, in bytes
        std::string kept;    // those of them the edits keep
        std::string title;   // the second form's title, in bytes
    };
    const std::vector<Case> cases = {
        {"a line in the other form kept", "Module=M; " + nec + ".BAS\r\n", "Module=M; " + nec + ".BAS\r\n",
         nec + "D"},
        {"the only line in the other form dropped by the first edit", "Module=A0001; " + nec + "\\A.FPR\r\n", "",
         usual + "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(vbp(), std::ios::binary | std::ios::trunc) << head + c.middle + tail;
        analysis::ProjectState project;
        vb::DiskFiles disk;
        HeldProjectEdits held(project);
        held.add(0, edit_of({"A", "A"}));
        held.add(1, edit_of({"D", "≒D"}));
        EXPECT_TRUE(held.commit({}, disk).empty());
        EXPECT_EQ(ReadFileBytes(vbp()),
                  head + c.kept + own + "IconForm=\"FR_A\"\r\nTitle=\"" + c.title + "\"\r\n");
    }
}

// When every form's files were replaced and the file on disk is still the one
// the first form read, the file and the documentation sub-project are the
// bytes the last generations wrote, taken as they are; a file changed on disk
// during the run, or a form that failed, has the edits applied to the file as
// it is now.
TEST_F(HeldProjectEditsTest, TheLastGenerationsTextStandsOnlyForTheFileItWasMadeFrom) {
    const fs::path doc = dir_ / "DOC.VBP";
    const std::string added = "Module=NEW; NEW.BAS\r\n";
    struct Case {
        const char* name;
        std::string on_disk;                // the file at the end of the run
        std::vector<std::size_t> failed;
        std::string expected, expected_doc;
    };
    const std::vector<Case> cases = {
        {"as read", kHead + kTail, {}, "as form 1 leaves it", "doc of form 1"},
        {"changed during the run", kHead + added + kTail, {}, kHead + added + kOwnA + kOwnD + with_title("D"),
         "Type=Exe\r\nForm=ア.FRM\r\nForm=ヂ.FRM\r\nModule=QN_PROC; QN_PROC.BAS\r\nModule=NEW; NEW.BAS\r\n"
         "Module=ア0001; ア.FPR\r\nModule=ヂ0001; ヂ.FPR\r\n" + with_title("D")},
        {"a form failed", kHead + kTail, {0}, kHead + kOwnD + with_title("D"),
         "Type=Exe\r\nForm=ア.FRM\r\nForm=ヂ.FRM\r\nModule=QN_PROC; QN_PROC.BAS\r\nModule=ヂ0001; ヂ.FPR\r\n" +
             with_title("D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.on_disk);
        fs::remove(doc);
        analysis::ProjectState project;
        vb::DiskFiles disk;
        HeldProjectEdits held(project);
        for (std::size_t i = 0; i < 2; ++i) {
            analysis::ProjectEdit edit = edit_of({i == 0 ? "ア" : "ヂ", i == 0 ? "A" : "D"});
            if (i == 0) edit.base_text = vb::utf8_to_cp932(kHead + kTail);
            edit.text = "as form " + std::to_string(i) + " leaves it";
            edit.doc_path = doc.string();
            edit.doc_text = "doc of form " + std::to_string(i);
            edit.module_docs = {{"Type=Exe", "Type=Exe"}, {"Module=QN_PROC; QN_PROC.BAS", "Module=QN_PROC; QN_PROC.BAS"},
                                {"Module=NEW; NEW.BAS", "Module=NEW; NEW.BAS"}};
            edit.form_docs = {{"Form=ア.FRM", "Form=ア.FRM"}, {"Form=ヂ.FRM", "Form=ヂ.FRM"}};
            held.add(i, std::move(edit));
        }
        EXPECT_TRUE(held.commit(c.failed, disk).empty());
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(vb::cp932_to_utf8(ReadFileBytes(doc)), c.expected_doc);
        EXPECT_TRUE(held.doc_text.empty());
    }
}

// A project file that cannot be read at the end is left as it is, and said.
TEST_F(HeldProjectEditsTest, AProjectFileThatIsGoneIsNamed) {
    analysis::ProjectState project;
    vb::DiskFiles disk;
    HeldProjectEdits held(project);
    held.add(0, edit_of({"ア", "A"}));
    const std::vector<vb::FileError> failures = held.commit({}, disk);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), vbp().string());
    EXPECT_FALSE(fs::exists(vbp()));
}

}  // namespace
}  // namespace korvale::shell
