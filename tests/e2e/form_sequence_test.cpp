// A /make run generates its forms one after the other, each starting in the
// state the form before it left: the same project generated in two fresh
// copies at the same place leaves the same bytes in every file, the same run
// log, the same standard error and the same exit status, after a first run
// and after a second one, whose unchanged files keep their inode and time
// stamp.  The example project, a synthetic project of 30 forms, the same
// with a serious error in its 15th form (the forms after it are not
// generated), with a 15th form whose summary stops the batch run, with
// settings that carry from form to form, with a file operation that fails,
// with a form whose files change in the second run, in the class flavour
// (whose project lines every form moves) and with the documentation
// sub-project.  Every generated module passes the checker.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::ReadFileBytes;
using korvale::test_support::RunProgram;
using korvale::test_support::SjisFileLines;

struct FileState {
    std::string bytes;
    ino_t inode = 0;
    long long mtime_ns = 0;
};

// What a run leaves: every file below the folder (the log and standard error
// apart), the run log with its minutes blanked (two runs may straddle a
// minute), standard error and the exit status.
struct RunState {
    std::map<std::string, FileState> files;
    std::vector<std::string> log;
    std::string errors;
    int status = -1;
};

// A text less what differs from run to run: the process in a work file's name.
std::string without_run_tags(const std::string& text) {
    static const std::regex tag("\\.[0-9]+@[A-Za-z0-9-]*(\\.korvale-work|\\.F~M)");
    return std::regex_replace(text, tag, ".<run>$1");
}

std::vector<std::string> log_without_minutes(const fs::path& log) {
    static const std::regex minute("[0-9]{4}年[0-9]{2}月[0-9]{2}日[0-9]{2}:[0-9]{2}");
    std::vector<std::string> lines = SjisFileLines(log);
    for (std::string& line : lines) line = without_run_tags(std::regex_replace(line, minute, "YYYY年MM月DD日hh:mm"));
    return lines;
}

std::map<std::string, FileState> files_below(const fs::path& dir) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir).string();
        if (name == "KORVALE.LOG" || name == "cwd/stderr.txt") continue;
        struct stat st {};
        EXPECT_EQ(::stat(entry.path().c_str(), &st), 0) << name;
        files[name] = {ReadFileBytes(entry.path()), st.st_ino,
                       static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return files;
}

// The two runs of one project, from a fresh copy in the same folder (so that
// the paths the log and the messages name are the same).
struct TwoRuns {
    RunState first, second;
};

// Lays a project out: writes it below home, returns its project file.
using Layout = std::function<fs::path(const fs::path& home)>;
using Env = std::vector<std::pair<std::string, std::string>>;
// Changes the files of a project's folder.
using Edit = std::function<void(const fs::path& dir)>;

class FormSequence : public ::testing::Test {
protected:
    void SetUp() override { home = korvale::test_support::FreshTestDir("korvale_sequence_"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    RunState make(const fs::path& project, const Env& env) const {
        RunState state;
        const auto out = korvale::test_support::RunKorvale({"/make", project.string()}, home, home / "cwd",
                                                           home / "cwd" / "stderr.txt", {}, {env});
        state.status = out.status;
        state.errors = without_run_tags(out.errors);
        state.files = files_below(home);
        state.log = log_without_minutes(home / "KORVALE.LOG");
        return state;
    }

    // between, when given, changes the project's folder after the first run.
    TwoRuns run_twice(const Layout& layout, const Env& env, const Edit& between) const {
        std::error_code ec;
        fs::remove_all(home, ec);
        fs::create_directories(home / "cwd");
        const fs::path project = layout(home);
        TwoRuns runs;
        runs.first = make(project, env);
        if (between) between(project.parent_path());
        runs.second = make(project, env);
        // A file whose bytes the second run kept is the very file the first left.
        for (const auto& [name, after] : runs.second.files) {
            const auto before = runs.first.files.find(name);
            if (before == runs.first.files.end() || before->second.bytes != after.bytes) continue;
            EXPECT_EQ(after.inode, before->second.inode) << name << " was rewritten";
            EXPECT_EQ(after.mtime_ns, before->second.mtime_ns) << name << " was touched";
        }
        return runs;
    }

    static void expect_same(const RunState& one, const RunState& other, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(other.status, one.status);
        EXPECT_EQ(other.errors, one.errors);
        EXPECT_EQ(other.log, one.log);
        std::vector<std::string> differ;
        for (const auto& [name, state] : one.files) {
            const auto at = other.files.find(name);
            if (at == other.files.end() || at->second.bytes != state.bytes) differ.push_back(name);
        }
        for (const auto& [name, state] : other.files)
            if (!one.files.count(name)) differ.push_back(name);
        EXPECT_EQ(differ, std::vector<std::string>{});
    }

    // Runs the project twice in a fresh copy, and again in another, and
    // compares them; returns the runs of the second copy, whose files stay.
    TwoRuns compare(const Layout& layout, const Env& env = {}, const Edit& between = {}) const {
        const TwoRuns one = run_twice(layout, env, between);
        const TwoRuns again = run_twice(layout, env, between);
        expect_same(one.first, again.first, "first run");
        expect_same(one.second, again.second, "second run");
        return again;
    }

    // Every generated module of the folder left by the last run, read by the
    // checker: the form modules and their companions.
    void check_modules(const fs::path& dir, const std::vector<std::string>& bases) const {
        std::vector<korvale::test_support::ModuleText> modules;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string ext = korvale::vb::UCase(entry.path().extension().string());
            if (ext == ".FRM" || ext == ".FPR" || ext == ".PSI")
                modules.push_back(korvale::test_support::ReadModule(entry.path()));
        }
        std::sort(modules.begin(), modules.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
        const auto problems = korvale::test_support::CheckGeneratedModules(modules, bases);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    void expect_stop_at_form_15(const std::function<void(const fs::path& dir)>& edit, int status) const;
    void expect_every_form(int forms) const;

    fs::path home;
};

// A synthetic project of the bench's generator; edit changes its files
// before the runs.
Layout synthetic(int forms, std::function<void(const fs::path& dir)> edit = {}) {
    return [forms, edit](const fs::path& home) {
        const fs::path dir = home / "bench";
        EXPECT_EQ(RunProgram({KORVALE_BENCHGEN, dir.string(), "--forms", std::to_string(forms), "--controls", "20",
                              "--seed", "7"}),
                  0)
            << dir;
        if (edit) edit(dir);
        return dir / "BENCH.VBP";
    };
}

Layout synthetic(std::function<void(const fs::path& dir)> edit = {}) { return synthetic(30, std::move(edit)); }

// Replaces the first occurrence of from in the file by to.
void replace_in(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes = ReadFileBytes(file);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    bytes.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Removes the first line of the file that begins with head.
void erase_line(const fs::path& file, const std::string& head) {
    std::string bytes = ReadFileBytes(file);
    const std::size_t at = bytes.find("\n" + head);
    ASSERT_NE(at, std::string::npos) << file << ": " << head;
    bytes.erase(at + 1, bytes.find('\n', at + 1) - at);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> bases(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        char base[8];
        std::snprintf(base, sizeof base, "B%03d", i);
        names.push_back(base);
    }
    return names;
}

TEST_F(FormSequence, TheExampleProject) {
    const TwoRuns runs = compare([](const fs::path& home) {
        fs::copy(KORVALE_EXAMPLES_DIR, home, fs::copy_options::recursive);
        return home / "SAMPLE.VBP";
    });
    EXPECT_EQ(runs.first.status, 0) << runs.first.errors;
    EXPECT_EQ(runs.second.status, 0) << runs.second.errors;
    check_modules(home, {"URIAGE", "TOKUI"});
}

// A synthetic project: every form generated, the second run changes no file.
// (The 200 forms of the same generator, run twice, are SecondRun's.)
void FormSequence::expect_every_form(int forms) const {
    const TwoRuns runs = compare(synthetic(forms));
    EXPECT_EQ(runs.first.status, 0) << runs.first.errors;
    EXPECT_EQ(runs.second.status, 0) << runs.second.errors;
    for (const auto& [name, state] : runs.second.files) {
        const auto before = runs.first.files.find(name);
        EXPECT_TRUE(before != runs.first.files.end() && before->second.bytes == state.bytes) << name;
    }
    for (const std::string& base : bases(1, forms)) EXPECT_TRUE(fs::exists(home / "bench" / (base + ".FPR"))) << base;
    check_modules(home / "bench", bases(1, forms));
}

TEST_F(FormSequence, ASyntheticProjectOfThirtyForms) { expect_every_form(30); }

// A 15th form that stops the generation: the forms before it are generated,
// it and the forms after it are kept as they were, the run ends with status.
void FormSequence::expect_stop_at_form_15(const std::function<void(const fs::path& dir)>& edit, int status) const {
    const TwoRuns runs = compare(synthetic(edit));
    EXPECT_EQ(runs.first.status, status) << runs.first.errors;
    EXPECT_EQ(runs.second.status, status) << runs.second.errors;
    for (const std::string& base : bases(1, 14)) EXPECT_TRUE(fs::exists(home / "bench" / (base + ".FPR"))) << base;
    for (const std::string& base : bases(15, 30)) EXPECT_FALSE(fs::exists(home / "bench" / (base + ".FPR"))) << base;
    check_modules(home / "bench", bases(1, 14));
}

// A control beyond any screen: a serious error, after which no form is
// generated; status 2.
TEST_F(FormSequence, ASeriousErrorInAMiddleForm) {
    expect_stop_at_form_15(
        [](const fs::path& dir) {
            replace_in(dir / "B015.FRM", "      Height          =   255\r\n", "      Height          =   8E308\r\n");
        },
        2);
}

// A summary asking for more rows than a generation holds: the batch run
// stops there; status 1.
TEST_F(FormSequence, AFormThatStopsTheRun) {
    expect_stop_at_form_15(
        [](const fs::path& dir) { replace_in(dir / "B015.SMR", "MaxDetails = 14 7", "MaxDetails = 20000 7"); }, 1);
}

// Settings one form leaves to the next: without a title in the project file,
// the first summary's title holds for every form (a later form's own is
// replaced); a summary without an application type, and a missing one, take
// the name the form before them had.
TEST_F(FormSequence, SettingsThatCarryFromFormToForm) {
    const auto sjis = [](const std::string& text) { return korvale::vb::utf8_to_cp932(text); };
    compare(synthetic([&](const fs::path& dir) {
        erase_line(dir / "BENCH.VBP", "Title=");
        replace_in(dir / "B001.SMR", sjis("TitleStr = \"ベンチマーク\""), "TitleStr = \"FIRST\"");
        replace_in(dir / "B016.SMR", sjis("TitleStr = \"ベンチマーク\""), "TitleStr = \"SIXTEENTH\"");
        for (const auto& [form, name] : {std::pair{"B007", "ﾃﾞｰﾀ照会"}, {"B012", "ﾃﾞｰﾀ更新"}, {"B019", "ﾃﾞｰﾀｴﾝﾄﾘ更新"}})
            replace_in(dir / (std::string(form) + ".SMR"), sjis("AppType = ﾃﾞｰﾀｴﾝﾄﾘ"), sjis(std::string("AppType = ") + name));
        erase_line(dir / "B008.SMR", "AppType = ");
        erase_line(dir / "B013.SMR", "AppType = ");
        fs::remove(dir / "B020.SMR");
    }));
    const auto summary_line = [](const fs::path& smr, const std::string& key) {
        for (const std::string& line : SjisFileLines(smr))
            if (line.starts_with(key + " = ")) return korvale::vb::RTrim(line);
        return "(no " + key + " line)";
    };
    const fs::path dir = home / "bench";
    for (const std::string& base : bases(1, 30)) {
        EXPECT_EQ(summary_line(dir / (base + ".SMR"), "TitleStr"), "TitleStr = \"FIRST\"") << base;
        const std::vector<std::string> frm = SjisFileLines(dir / (base + ".FRM"));
        EXPECT_EQ(std::count(frm.begin(), frm.end(), "   QN_Title$ = \"FIRST\""), 1) << base;
    }
    EXPECT_EQ(summary_line(dir / "B008.SMR", "AppType"), "AppType = ﾃﾞｰﾀ照会");
    EXPECT_EQ(summary_line(dir / "B013.SMR", "AppType"), "AppType = ﾃﾞｰﾀ更新");
    EXPECT_EQ(summary_line(dir / "B020.SMR", "AppType"), "AppType = ﾃﾞｰﾀｴﾝﾄﾘ更新");
    const std::vector<std::string> vbp = SjisFileLines(dir / "BENCH.VBP");
    EXPECT_EQ(std::count(vbp.begin(), vbp.end(), "Title=\"FIRST\""), 1);
    check_modules(dir, bases(1, 30));
}

// A file operation that fails (the file layer's fault injection): where a
// work file of the 15th form cannot be written, and where the first work file
// cannot be made durable at the end of the run.
TEST_F(FormSequence, AFileOperationThatFails) {
    // The operations of a run, numbered as the fault injection counts them.
    const fs::path journal = home.string() + ".journal";
    fs::create_directories(home / "cwd");
    make(synthetic()(home), {{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", journal.string()}});
    const std::vector<std::string> operations = korvale::vb::Split(ReadFileBytes(journal), "\n");
    fs::remove(journal);
    const auto number_of = [&](const std::string& call, const std::string& file_end) {
        for (const std::string& op : operations) {
            const std::vector<std::string> words = korvale::vb::Split(op, " ");
            if (words.size() == 3 && words[1] == call && words[2].ends_with(".korvale-work") &&
                words[2].find(file_end) != std::string::npos && words[2].find(".korvale-lock.") == std::string::npos)
                return words[0];
        }
        ADD_FAILURE() << "no " << call << " of a work file of " << file_end;
        return std::string("0");
    };
    for (const std::string& at : {number_of("write", "/B015.PSI."), number_of("sync", ".")}) {
        SCOPED_TRACE("operation " + at);
        const TwoRuns runs = compare(synthetic(), {{"KORVALE_FAULT_AT", at}});
        EXPECT_NE(runs.first.status, 0) << runs.first.errors;
    }
}

// The 15th form's summary changed before the second run: that form rewrites
// its files, the others keep theirs.
TEST_F(FormSequence, AFormWhoseFilesChangeInTheSecondRun) {
    const TwoRuns runs = compare(synthetic(), {}, [](const fs::path& dir) {
        replace_in(dir / "B015.SMR", "MaxDetails = 14 7", "MaxDetails = 13 7");
    });
    EXPECT_EQ(runs.second.status, 0) << runs.second.errors;
    EXPECT_NE(runs.second.files.at("bench/B015.FRM").bytes, runs.first.files.at("bench/B015.FRM").bytes);
    EXPECT_EQ(runs.second.files.at("bench/B014.FRM").inode, runs.first.files.at("bench/B014.FRM").inode);
    check_modules(home / "bench", bases(1, 30));
}

// The class flavour: every form drops the project's wide-character module
// and server reference lines and writes them again after its own lines.
TEST_F(FormSequence, TheClassFlavour) {
    const TwoRuns runs = compare([](const fs::path& home) {
        std::ofstream(home / "KORVALE.INI", std::ios::binary) << "[KORVALE]\r\nLib=kef\r\n";
        return synthetic()(home);
    });
    EXPECT_EQ(runs.first.status, 0) << runs.first.errors;
    const std::vector<std::string> vbp = SjisFileLines(home / "bench" / "BENCH.VBP");
    EXPECT_EQ(std::count_if(vbp.begin(), vbp.end(), [](const std::string& l) { return l.starts_with("Reference="); }), 1);
    check_modules(home / "bench", bases(1, 30));
}

// With the documentation sub-project each form reads the object name of every
// form module of the project, which the forms before it rewrote.
TEST_F(FormSequence, TheDocumentationSubProject) {
    const TwoRuns runs = compare([](const fs::path& home) {
        fs::create_directories(home / "DOCVBP");
        std::ofstream(home / "KORVALE.INI", std::ios::binary)
            << "[KORVALE]\r\nDocVbpPath=" + (home / "DOCVBP").string() + "/\r\n";
        return synthetic([](const fs::path& dir) {
            for (const std::string& base : bases(1, 30)) replace_in(dir / (base + ".SMR"), "CheckOpt = 100", "CheckOpt = 101");
        })(home);
    });
    EXPECT_EQ(runs.first.status, 0) << runs.first.errors;
    const std::vector<std::string> doc = SjisFileLines(home / "DOCVBP" / "BENCH.VBP");
    EXPECT_EQ(std::count(doc.begin(), doc.end(), "Module=B0300001; B030.FPR"), 1);
    check_modules(home / "bench", bases(1, 30));
}

// Members of a project of 30 forms that the run cannot read: a module that is
// not Shift-JIS, which every form's analysis meets again, and a missing form,
// which only the reading of the project meets.  Each is said once, at the end
// of the run, the module's with the number of forms; status 2.
TEST_F(FormSequence, MembersThatCannotBeRead) {
    const TwoRuns runs = compare(synthetic([](const fs::path& dir) {
        std::ofstream(dir / "BAD.BAS", std::ios::binary)
            << "Attribute VB_Name = \"BAD\"\r\nOption Explicit\r\n' \x82\x20\r\n";
        replace_in(dir / "BENCH.VBP", "Type=Exe\r\n", "Type=Exe\r\nModule=BAD; BAD.BAS\r\nForm=GONE.FRM\r\n");
    }));
    const fs::path dir = home / "bench";
    const std::string module = "!0 モジュール " + (dir / "BAD.BAS").string() + " がオープンできません。";
    const std::string form = "!0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (dir / "GONE.FRM").string() + " がオープンできません。";
    for (const RunState* run : {&runs.first, &runs.second}) {
        EXPECT_EQ(run->status, 2) << run->errors;
        // The log holds the runs one after the other.
        const auto begin = run->log.begin() + (run == &runs.second ? runs.first.log.size() : 0);
        EXPECT_EQ(std::count(begin, run->log.end(), form), 1);
        const auto at = std::find(begin, run->log.end(), module);
        ASSERT_LT(at + 2, run->log.end());
        EXPECT_EQ(std::count(at + 1, run->log.end(), module), 0);
        EXPECT_EQ(at[2], "(このメッセージは 30 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)");
    }
    check_modules(dir, bases(1, 30));
}

}  // namespace
