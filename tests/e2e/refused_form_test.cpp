// A form that is refused, cannot be read, or whose files cannot be written,
// leaves no trace: its form module, summary, item table and library stay as
// they were, the project file gets no line for it, the other form is
// generated (unless it wrote a file with it: then it is kept with it, and the
// run says why), the run ends with the status of a serious error, and a run
// after the cause is gone leaves the very files a run without it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generated_form_text.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::ReadFileBytes;

using Files = std::map<std::string, std::string>;

// Every file below the folder but the run log and what the program's
// working folder holds.
Files files_below(const fs::path& dir) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir).string();
        if (name == "KORVALE.LOG" || name.starts_with("cwd/")) continue;
        files[name] = ReadFileBytes(entry.path());
    }
    return files;
}

// The names of two maps whose bytes differ, or that one of them lacks.
std::vector<std::string> differing(const Files& a, const Files& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) {
        const auto at = b.find(name);
        if (at == b.end() || at->second != bytes) names.push_back(name);
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names.push_back(name);
    return names;
}

struct Case {
    const char* name;
    const char* form;  // the base of the form that fails
    // Puts the cause in place in the example's folder, and takes it away.
    std::function<void(const fs::path& dir)> cause, remove;
    // A serious error ends a batch run at its form: the other one is not
    // generated then.
    bool other_generated = true;
    // What standard error must hold, given the example's folder ("" nothing
    // in particular).
    std::function<std::string(const fs::path& dir)> says = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using Env = std::vector<std::pair<std::string, std::string>>;

// Batch runs of a project (the example's unless said) in a folder of the
// test's own.
class ExampleRun : public ::testing::Test {
protected:
    void SetUp() override { home = korvale::test_support::FreshTestDir("korvale_refused_"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // A fresh copy of the project's folder.
    void lay_out(const fs::path& source = KORVALE_EXAMPLES_DIR) const {
        std::error_code ec;
        fs::remove_all(home, ec);
        fs::copy(source, home, fs::copy_options::recursive);
        fs::create_directories(home / "cwd");
    }

    korvale::test_support::KorvaleOutcome run(const Env& env = {}) const {
        korvale::test_support::RunExtras extras;
        extras.env = env;
        korvale::test_support::KorvaleOutcome out = korvale::test_support::RunKorvale(
            {"/make", (home / project).string()}, home, home / "cwd", home / "cwd" / "stderr.txt", {}, extras);
        errors = out.errors;
        return out;
    }
    int make(const Env& env = {}) const { return run(env).status; }

    // The number of the call that renames a work file over target in a run
    // (which replaces the files of the folder).
    std::string rename_call(const fs::path& target) const {
        const fs::path journal = home.string() + ".journal";
        EXPECT_EQ(make({{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", journal.string()}}), 0);
        std::string at;
        for (const std::string& op : korvale::vb::Split(ReadFileBytes(journal), "\n")) {
            const std::vector<std::string> words = korvale::vb::Split(op, " ");
            if (words.size() == 4 && words[1] == "rename" && words[3] == target.string()) at = words[0];
        }
        fs::remove(journal);
        return at;
    }

    fs::path home;
    std::string project = "SAMPLE.VBP";
    mutable std::string errors;  // the standard error of the last run
};

class RefusedForm : public ExampleRun, public ::testing::WithParamInterface<Case> {};

std::vector<std::string> project_lines_naming(const fs::path& vbp, const std::string& base) {
    std::vector<std::string> lines;
    for (const std::string& line : korvale::test_support::SjisFileLines(vbp))
        if (line.find(base + ".FPR") != std::string::npos || line.find(base + ".PSI") != std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST_P(RefusedForm, LeavesNoTraceAndARunAfterTheCauseIsGoneIsAsACleanOne) {
    const Case& c = GetParam();
    const std::string form = c.form, other = form == "URIAGE" ? "TOKUI" : "URIAGE";

    lay_out();
    ASSERT_EQ(make(), 0);
    const Files clean = files_below(home);

    lay_out();
    c.cause(home);
    const Files before = files_below(home);
    EXPECT_EQ(make(), 2) << errors;
    if (c.says) {
        EXPECT_NE(errors.find(c.says(home)), std::string::npos) << errors;
    }
    const Files after = files_below(home);
    // Its own files as they were, none of them made.
    for (const char* ext : {".FRM", ".SMR", ".FPR", ".PSI", ".FRM.korvale-old"}) {
        const std::string name = form + ext;
        const auto was = before.find(name), is = after.find(name);
        EXPECT_EQ(is == after.end(), was == before.end()) << name;
        if (was != before.end() && is != after.end()) {
            EXPECT_EQ(is->second, was->second) << name;
        }
    }
    EXPECT_EQ(project_lines_naming(home / "SAMPLE.VBP", form), std::vector<std::string>{});
    for (const auto& [name, bytes] : after) EXPECT_FALSE(name.ends_with(".korvale-work")) << name;
    // The other form is generated, and listed.
    if (c.other_generated) {
        EXPECT_TRUE(after.count(other + ".FPR"));
        EXPECT_EQ(project_lines_naming(home / "SAMPLE.VBP", other).size(), 2u);
        std::vector<korvale::test_support::ModuleText> modules;
        for (const std::string& file : {other + ".FRM", other + ".FPR", other + ".PSI"})
            modules.push_back(korvale::test_support::ReadModule(home / file));
        const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {other});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    c.remove(home);
    EXPECT_EQ(make(), 0);
    EXPECT_EQ(differing(clean, files_below(home)), std::vector<std::string>{});
}

// A conditional block a procedure leaves half way, appended to the form.
void conditional_block(const fs::path& frm) {
    std::string bytes = ReadFileBytes(frm);
    if (!bytes.ends_with("\r\n")) bytes += "\r\n";
    bytes += "#If USE_HELP Then\r\nPrivate Sub ShowHelp(N As Integer)\r\n#Else\r\nPrivate Sub ShowHelp(N As Long)\r\n"
             "#End If\r\nEnd Sub\r\n";
    std::ofstream(frm, std::ios::binary | std::ios::trunc) << bytes;
}

void restore(const fs::path& dir, const char* file) {
    fs::copy_file(fs::path(KORVALE_EXAMPLES_DIR) / file, dir / file, fs::copy_options::overwrite_existing);
}

// The form's caption (its fourth line) with a byte that is not Shift-JIS.
void latin1_caption(const fs::path& frm) {
    std::string bytes = ReadFileBytes(frm);
    const std::string caption = "\r\n   Caption         =   \"";
    const std::size_t at = bytes.find(caption);
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + caption.size();
    bytes.replace(value, bytes.find('"', value) - value, "Caf\xE9 menu");
    std::ofstream(frm, std::ios::binary | std::ios::trunc) << bytes;
}

// What standard error says of a line of the form that is not Shift-JIS.
std::function<std::string(const fs::path& dir)> unreadable_line(const char* file, int line, const char* bytes,
                                                                int column) {
    return [=](const fs::path& dir) {
        return "korvale: ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (dir / file).string() + " の " + std::to_string(line) +
               " 行目を読めません。\nkorvale: (Shift-JIS として読めないバイト " + bytes + " があります (" +
               std::to_string(column) + " バイト目))\n";
    };
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusedForm,
    ::testing::Values(
        // The first form refused: in the run after, its lines go before the
        // other form's, where a run of both puts them.
        Case{"AConditionalBlockThatCannotBeKeptInTheFirstForm", "URIAGE",
             [](const fs::path& dir) { conditional_block(dir / "URIAGE.FRM"); },
             [](const fs::path& dir) { restore(dir, "URIAGE.FRM"); }},
        Case{"AReadOnlyFirstForm", "URIAGE",
             [](const fs::path& dir) {
                 fs::permissions(dir / "URIAGE.FRM", fs::perms::owner_write | fs::perms::group_write |
                                                         fs::perms::others_write, fs::perm_options::remove);
             },
             [](const fs::path& dir) {
                 fs::permissions(dir / "URIAGE.FRM", fs::perms::owner_write, fs::perm_options::add);
             }},
        // The item table of the last form cannot be written.
        Case{"AnItemTableThatIsAFolder", "TOKUI",
             [](const fs::path& dir) { fs::create_directory(dir / "TOKUI.PSI"); },
             [](const fs::path& dir) { fs::remove(dir / "TOKUI.PSI"); }},
        Case{"AnItemTableThatIsAFolderInTheFirstForm", "URIAGE",
             [](const fs::path& dir) { fs::create_directory(dir / "URIAGE.PSI"); },
             [](const fs::path& dir) { fs::remove(dir / "URIAGE.PSI"); }, false},
        // A form that cannot be read is passed over, wherever the bad bytes
        // stand and whichever form it is.
        Case{"ACaptionThatIsNotShiftJisInTheFirstForm", "URIAGE",
             [](const fs::path& dir) { latin1_caption(dir / "URIAGE.FRM"); },
             [](const fs::path& dir) { restore(dir, "URIAGE.FRM"); }, true,
             unreadable_line("URIAGE.FRM", 4, "0xE9 0x20", 28)},
        Case{"ACaptionThatIsNotShiftJisInTheLastForm", "TOKUI",
             [](const fs::path& dir) { latin1_caption(dir / "TOKUI.FRM"); },
             [](const fs::path& dir) { restore(dir, "TOKUI.FRM"); }, true,
             unreadable_line("TOKUI.FRM", 4, "0xE9 0x20", 28)},
        Case{"AFirstFormSavedInUtf8", "URIAGE",
             [](const fs::path& dir) {
                 const fs::path frm = dir / "URIAGE.FRM";
                 const std::string text = korvale::vb::cp932_to_utf8(ReadFileBytes(frm));
                 std::ofstream(frm, std::ios::binary | std::ios::trunc) << text;
             },
             [](const fs::path& dir) { restore(dir, "URIAGE.FRM"); }, true,
             [](const fs::path& dir) { return "korvale: ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (dir / "URIAGE.FRM").string() + " の "; }},
        // In the code, which the generation reads: said as in the description.
        Case{"AByteThatIsNotShiftJisInTheCodeOfTheFirstForm", "URIAGE",
             [](const fs::path& dir) {
                 std::ofstream(dir / "URIAGE.FRM", std::ios::binary | std::ios::app) << "' Caf\xE9 menu\r\n";
             },
             [](const fs::path& dir) { restore(dir, "URIAGE.FRM"); }, true,
             [](const fs::path& dir) {
                 const int lines = static_cast<int>(korvale::vb::Split(ReadFileBytes(dir / "URIAGE.FRM"), "\r\n").size()) - 1;
                 return unreadable_line("URIAGE.FRM", lines, "0xE9 0x20", 6)(dir);
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Two forms whose file names differ only in the second byte of their
// Shift-JIS code, by 0x20 (ア is 83 41, ヂ is 83 61: the same in an ASCII
// upper case of the bytes).  The first form's files fail as the run replaces
// them at its end; the second's are replaced: the project file lists the
// second's modules and none of the first's, and a run after that leaves the
// files of a clean run.
class KanaNamedForms : public ExampleRun {
protected:
    // The example with URIAGE as ア and TOKUI as ヂ (file names on this host
    // in UTF-8, in the project file in Shift-JIS).
    void lay_out() const {
        ExampleRun::lay_out();
        for (const auto& [from, to] : {std::pair{"URIAGE", "ア"}, std::pair{"TOKUI", "ヂ"}}) {
            fs::rename(home / (std::string(from) + ".FRM"), home / (std::string(to) + ".FRM"));
            fs::rename(home / (std::string(from) + ".SMR"), home / (std::string(to) + ".SMR"));
        }
        std::string vbp = ReadFileBytes(home / "SAMPLE.VBP");
        for (const auto& [from, to] : {std::pair{"Form=URIAGE.FRM", "Form=\x83\x41.FRM"},
                                       std::pair{"Form=.\\TOKUI.FRM", "Form=.\\\x83\x61.FRM"}}) {
            const std::size_t at = vbp.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            vbp.replace(at, std::string(from).size(), to);
        }
        std::ofstream(home / "SAMPLE.VBP", std::ios::binary | std::ios::trunc) << vbp;
    }

    std::vector<std::string> module_lines() const {
        std::vector<std::string> lines;
        for (const std::string& line : korvale::test_support::SjisFileLines(home / "SAMPLE.VBP"))
            if (line.starts_with("Module=") && !line.starts_with("Module=SAMPLE")) lines.push_back(line);
        return lines;
    }
};

TEST_F(KanaNamedForms, TheFirstFailsAsItsFilesAreReplacedAndTheSecondKeepsItsLines) {
    lay_out();
    ASSERT_EQ(make(), 0);
    // Named as the project names the forms ("ア.FRM", ".\ヂ.FRM").
    EXPECT_EQ(module_lines(), (std::vector<std::string>{"Module=URIAGE0001; ア.FPR", "Module=URIAGE0002; ア.PSI",
                                                         "Module=TOKUI0001; .\\ヂ.FPR", "Module=TOKUI0002; .\\ヂ.PSI"}));
    const Files clean = files_below(home);

    // The number of the rename that puts the first form in place.
    lay_out();
    const std::string at = rename_call(home / "ア.FRM");
    ASSERT_FALSE(at.empty());

    lay_out();
    const Files before = files_below(home);
    EXPECT_EQ(make({{"KORVALE_FAULT_AT", at}}), 2);
    const Files after = files_below(home);
    for (const char* name : {"ア.FRM", "ア.SMR"}) EXPECT_EQ(after.at(name), before.at(name)) << name;
    EXPECT_FALSE(after.count("ア.FPR"));
    EXPECT_FALSE(after.count("ア.PSI"));
    EXPECT_TRUE(after.count("ヂ.FPR"));
    EXPECT_EQ(module_lines(),
              (std::vector<std::string>{"Module=TOKUI0001; .\\ヂ.FPR", "Module=TOKUI0002; .\\ヂ.PSI"}));
    for (const auto& [name, bytes] : after) EXPECT_FALSE(name.ends_with(".korvale-work")) << name;

    EXPECT_EQ(make(), 0);
    EXPECT_EQ(differing(clean, files_below(home)), std::vector<std::string>{});
}

// Two ODBC forms share the module ODBC0000.DBS, whose column buffer is the
// largest either needs: MEISAI and MEISAI2, a copy of it under another name,
// whose remarks item is widened to 100 and 300 characters after a first run.
// MEISAI2's form fails as the run replaces it at its end; MEISAI, which wrote
// the module with the buffer it needs before MEISAI2 widened it, is kept with
// it: every file of the folder stays as it was, and the run names both forms.
// A run after that replaces both, and the next one changes nothing.
class SharedModuleForms : public ExampleRun {
protected:
    SharedModuleForms() { project = "MEISAI.VBP"; }

    static void replace_all(const fs::path& file, const std::string& from, const std::string& to) {
        std::string bytes = ReadFileBytes(file);
        std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        for (; at != std::string::npos; at = bytes.find(from, at + to.size())) bytes.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The two forms generated once, then their remarks widened.
    void prepare() const {
        lay_out(fs::path(KORVALE_FIXTURES_DIR) / "e2e" / "gen_body");
        fs::copy_file(home / "MEISAI.FRM", home / "MEISAI2.FRM");
        replace_all(home / "MEISAI2.FRM", "FR_MEISAI", "FR_MEISAI2");
        replace_all(home / "MEISAI.VBP", "Form=MEISAI.FRM\r\n", "Form=MEISAI.FRM\r\nForm=MEISAI2.FRM\r\n");
        replace_all(home / "MEISAI.SMR", "FileSys = \"0\"", "FileSys = \"2\"");
        fs::copy_file(home / "MEISAI.SMR", home / "MEISAI2.SMR");
        ASSERT_EQ(make(), 0);
        ASSERT_TRUE(declares_buffer(36));
        replace_all(home / "MEISAI.SMR", "Obj = ED_Biko 2202 name 12 ", "Obj = ED_Biko 2202 name 100 ");
        replace_all(home / "MEISAI2.SMR", "Obj = ED_Biko 2202 name 12 ", "Obj = ED_Biko 2202 name 300 ");
    }

    ::testing::AssertionResult declares_buffer(int length) const {
        const std::vector<std::string> lines = korvale::test_support::SjisFileLines(home / "ODBC0000.DBS");
        const std::string line = "Dim Data As String * " + std::to_string(length);
        if (std::count(lines.begin(), lines.end(), line) == 1) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ODBC0000.DBS has no line " << line;
    }
};

TEST_F(SharedModuleForms, AFormKeptAtTheEndOfTheRunKeepsTheFormItSharesAModuleWith) {
    // The number of the rename that puts MEISAI2's form in place.
    prepare();
    const std::string at = rename_call(home / "MEISAI2.FRM");
    ASSERT_FALSE(at.empty());

    prepare();
    const Files before = files_below(home);
    const korvale::test_support::KorvaleOutcome out = run({{"KORVALE_FAULT_AT", at}});
    EXPECT_EQ(out.status, 2) << out.errors;
    EXPECT_EQ(differing(before, files_below(home)), std::vector<std::string>{});
    EXPECT_TRUE(declares_buffer(36));
    const std::string project = (home / "MEISAI.VBP").string();
    const std::vector<std::string> kept = {
        "korvale: " + project + "(MEISAI.FRM) のファイルは元のままです。",
        "korvale: (" + (home / "ODBC0000.DBS").string() + " を共用する " + project +
            "(MEISAI2.FRM) のファイルを置き換えられなかったため)",
    };
    const std::vector<std::string> errors = korvale::vb::Split(out.errors, "\n");
    const auto said = std::search(errors.begin(), errors.end(), kept.begin(), kept.end());
    EXPECT_NE(said, errors.end()) << out.errors;
    EXPECT_NE(out.errors.find("ファイル " + (home / "MEISAI2.FRM").string() + " を置き換えられません。"), std::string::npos)
        << out.errors;
    EXPECT_EQ(out.errors.find("打ち切ります"), std::string::npos) << out.errors;
    const std::vector<std::string> log = korvale::test_support::SjisFileLines(home / "KORVALE.LOG");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& line) { return line.ends_with(kept[0].substr(9)); }),
              1);

    const korvale::test_support::KorvaleOutcome again = run();
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(declares_buffer(310));
    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* file : {"MEISAI.FRM", "MEISAI.FPR", "MEISAI.PSI", "MEISAI.Dxx", "MEISAI.des", "MEISAI2.FRM",
                             "MEISAI2.FPR", "MEISAI2.PSI", "MEISAI2.Dxx", "MEISAI2.des", "ODBC0000.DBS"})
        modules.push_back(korvale::test_support::ReadModule(home / file));
    const auto problems =
        korvale::test_support::CheckGeneratedModules(modules, {"MEISAI", "MEISAI2"}, {.whole_project = true});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    const Files generated = files_below(home);
    EXPECT_EQ(make(), 0);
    EXPECT_EQ(differing(generated, files_below(home)), std::vector<std::string>{});
}

// Every failure of the file the two forms share keeps both forms, named
// with the file: the write, flush or close of either form's work file of
// ODBC0000.DBS, its sync and its rename.  The next run replaces both.
TEST_F(SharedModuleForms, EveryFailureOfTheSharedFileKeepsBothForms) {
    const fs::path dbs = home / "ODBC0000.DBS";
    prepare();
    // The calls on ODBC0000.DBS's work file in a whole run, in their order.
    std::vector<std::pair<std::string, std::string>> calls;  // number, call
    {
        const fs::path journal = home.string() + ".journal";
        EXPECT_EQ(make({{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", journal.string()}}), 0);
        for (const std::string& op : korvale::vb::Split(ReadFileBytes(journal), "\n")) {
            const std::vector<std::string> words = korvale::vb::Split(op, " ");
            if (words.size() >= 3 && words[2].starts_with(dbs.string() + ".") && words[2].ends_with(".korvale-work"))
                calls.emplace_back(words[0], words[1]);
        }
        fs::remove(journal);
    }
    std::set<std::string> kinds;
    for (const auto& [at, call] : calls) kinds.insert(call);
    EXPECT_EQ(kinds, (std::set<std::string>{"write", "flush", "close", "sync", "rename"}));
    for (const auto& [at, call] : calls) {
        SCOPED_TRACE(call + " (call " + at + ")");
        prepare();
        const Files before = files_below(home);
        const korvale::test_support::KorvaleOutcome out = run({{"KORVALE_FAULT_AT", at}});
        EXPECT_EQ(out.status, 2) << out.errors;
        EXPECT_EQ(differing(before, files_below(home)), std::vector<std::string>{});
        for (const char* form : {"MEISAI.FRM", "MEISAI2.FRM"})
            EXPECT_NE(out.errors.find("(" + std::string(form) + ") の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"),
                      std::string::npos)
                << form << "\n" << out.errors;
        EXPECT_NE(out.errors.find(dbs.string()), std::string::npos) << out.errors;
        EXPECT_EQ(make(), 0) << errors;
        EXPECT_TRUE(declares_buffer(310));
    }
}

// A generated form whose standard timer's block stands twice (as two runs
// that wrote one form at once could leave it): the run keeps the form as it
// is, ends with the status of a serious error, and says which control of
// which file stands twice, and on which line, in its log and on standard
// error.
class ControlTwice : public ExampleRun {};

TEST_F(ControlTwice, AGeneratedFormWithItIsKeptAndTheControlNamed) {
    lay_out();
    ASSERT_EQ(make(), 0) << errors;
    const fs::path frm = home / "URIAGE.FRM";
    std::string bytes = ReadFileBytes(frm);
    const std::string begin = "   Begin VB.Timer TM_StartUp\r\n";
    const std::size_t at = bytes.find(begin);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = bytes.find("   End\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string block = bytes.substr(at, end + 8 - at);
    ASSERT_EQ(std::count(block.begin(), block.end(), '\n'), 6) << block;
    bytes.insert(end + 8, block);
    std::ofstream(frm, std::ios::binary | std::ios::trunc) << bytes;
    // The second block's Begin follows the first block's six lines.
    const int line = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 7;

    const Files before = files_below(home);
    EXPECT_EQ(make(), 2) << errors;
    const Files after = files_below(home);
    for (const char* name : {"URIAGE.FRM", "URIAGE.SMR", "URIAGE.FPR", "URIAGE.PSI", "SAMPLE.VBP"})
        EXPECT_EQ(after.at(name), before.at(name)) << name;

    const std::string message = "モジュール URIAGE.FRM の " + std::to_string(line) +
                                " 行目のオブジェクトの名前 TM_StartUp が重複しています。";
    EXPECT_NE(errors.find("korvale: " + message + "\n"), std::string::npos) << errors;
    const std::vector<std::string> log = korvale::test_support::SjisFileLines(home / "KORVALE.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), "!0 " + message), 1) << ::testing::PrintToString(log);
    EXPECT_NE(errors.find("korvale: ● " + (home / "SAMPLE.VBP").string() +
                          "(URIAGE.FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。\n"),
              std::string::npos)
        << errors;
}

// A head or tail item's text box written twice, in a project seen for the
// first time (no summary files) or generated before: the second block is
// dropped as for any control, so the form's counts are those of the controls
// it keeps; the form is kept as it was and named, and the run ends with the
// status of a serious error.  As after any serious error of the analysis, a
// form before it is generated and the forms after it are kept and named too.
TEST_F(ControlTwice, AnItemsTextBoxTwiceKeepsItsFormAsAfterASeriousError) {
    struct Case {
        const char* form;
        const char* control;
        const char* other;
        bool other_generated;  // the other form comes first
        bool summaries;        // the summary files are there (a run before made them)
    } cases[] = {
        {"TOKUI", "HD_TokuCd", "URIAGE", true, false},
        {"URIAGE", "TL_Gokei", "TOKUI", false, false},
        {"URIAGE", "HD_TokuCd", "TOKUI", false, true},
        {"TOKUI", "HD_Tel", "URIAGE", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.control + (c.summaries ? " with its summary files" : ""));
        lay_out();
        if (c.summaries) {
            ASSERT_EQ(make(), 0) << errors;
        } else {
            fs::remove(home / "URIAGE.SMR");
            fs::remove(home / "TOKUI.SMR");
        }
        const std::string file = std::string(c.form) + ".FRM";
        const fs::path frm = home / file;
        std::string bytes = ReadFileBytes(frm);
        const std::size_t at = bytes.find(std::string("   Begin VB.TextBox ") + c.control + " ");
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = bytes.find("\r\n   End\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string block = bytes.substr(at, end + 10 - at);  // through the End line's CR LF
        bytes.insert(end + 10, block);
        std::ofstream(frm, std::ios::binary | std::ios::trunc) << bytes;
        const int line = static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n') +
                                          std::count(block.begin(), block.end(), '\n')) + 1;

        const Files before = files_below(home);
        EXPECT_EQ(make(), 2) << errors;
        const Files after = files_below(home);
        const std::string other = c.other;
        std::vector<std::string> kept = {c.form};
        if (!c.other_generated) kept.push_back(other);
        for (const std::string& form : kept) {
            for (const char* ext : {".FRM", ".FPR", ".PSI", ".SMR"}) {
                const std::string name = form + ext;
                EXPECT_EQ(after.contains(name), before.contains(name)) << name;
                if (before.contains(name) && after.contains(name)) {
                    EXPECT_EQ(after.at(name), before.at(name)) << name;
                }
            }
            EXPECT_NE(errors.find("korvale: ● " + (home / "SAMPLE.VBP").string() + "(" + form +
                                  ".FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。\n"),
                      std::string::npos)
                << errors;
        }
        EXPECT_NE(errors.find("korvale: モジュール " + file + " の " + std::to_string(line) + " 行目のオブジェクトの名前 " +
                              c.control + " が重複しています。\n"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("System Error"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("個数が不一致"), std::string::npos) << errors;
        EXPECT_NE(errors.find("korvale: 終了ステータス 2 で終わりました。"), std::string::npos) << errors;

        if (c.other_generated) {
            if (!c.summaries) {
                EXPECT_NE(after.at(other + ".FRM"), before.at(other + ".FRM"));
            }
            std::vector<korvale::test_support::ModuleText> modules;
            for (const char* ext : {".FRM", ".FPR", ".PSI"})
                modules.push_back(korvale::test_support::ReadModule(home / (other + ext)));
            const auto problems = korvale::test_support::CheckGeneratedModules(modules, {other});
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        }
    }
}

}  // namespace
