// No failure at any moment loses a file: `korvale /make` run once for every
// write, flush, sync, close and rename it makes, with that one call failing,
// and runs killed at random moments.  After each, every file of the project is
// byte for byte the old one or the whole new one, with its permissions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::KorvaleOutcome;
using korvale::test_support::RunExtras;

struct Project {
    const char* name;
    fs::path source;
    const char* vbp;
};

void PrintTo(const Project& p, std::ostream* os) { *os << p.name; }

struct FileState {
    std::string bytes;
    fs::perms perms;
    bool operator==(const FileState&) const = default;
};

// The files of a project folder by relative path; the run log and the
// folder the program runs from are not the project's.
using Snapshot = std::map<std::string, FileState>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (rel == "cwd" || rel == "fault.journal") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || rel == "KORVALE.LOG") continue;
        files[rel] = {korvale::test_support::ReadFileBytes(it->path()), it->status().permissions()};
    }
    return files;
}

bool is_work_file(const std::string& name) {
    return name.ends_with(".korvale-work") || fs::path(name).extension().string().find('~') != std::string::npos;
}

// Runs of the project, each on a fresh copy in the same folder (the project
// file and documentation name the folder).
struct Trial {
    explicit Trial(const Project& p) : project(p) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        home = fs::temp_directory_path() / ("korvale_fault_" + std::to_string(::getpid()) + "_" + name);
        reset();
    }
    ~Trial() { remove(); }
    void remove() {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(home, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(home, ec);
    }
    // A fresh copy of the project.
    void reset() {
        remove();
        fs::copy(project.source, home, fs::copy_options::recursive);
        fs::create_directories(home / "cwd");
    }
    KorvaleOutcome run(const RunExtras& extras = {}) {
        return korvale::test_support::RunKorvale({"/make", (home / project.vbp).string()}, home, home / "cwd",
                                                 home / "cwd" / "stderr.txt", {}, extras);
    }
    fs::path journal() const { return home / "fault.journal"; }

    const Project& project;
    fs::path home;
};

std::vector<std::string> crlf_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) return {"(a last line without CR LF)"};
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Whether the lines of bytes are the lines of new_bytes with some left out.
bool some_lines_left_out(const std::vector<std::string>& lines, const std::vector<std::string>& all) {
    std::size_t next = 0;
    for (const std::string& line : lines) {
        while (next < all.size() && all[next] != line) ++next;
        if (next++ == all.size()) return false;
    }
    return true;
}

// The project file is shared by every form of the run: when a form's outputs
// stay old, it holds the new lines of the other forms only.  So it is whole
// when its lines are the new file's with some left out, and it lists every
// framework module the new one does (the other forms need them).
bool project_file_whole(const std::string& bytes, const std::string& new_bytes) {
    const std::vector<std::string> lines = crlf_lines(bytes);
    const std::vector<std::string> all = crlf_lines(new_bytes);
    if (!some_lines_left_out(lines, all)) return false;
    for (const std::string& line : all) {
        if (line.starts_with("Module=QN_") && std::find(lines.begin(), lines.end(), line) == lines.end()) return false;
    }
    return true;
}

// What is wrong with the files after a stopped run: each must be the old or
// the new one (work files only where allowed), and no old file may be gone.
std::string damage(const Snapshot& after, const Snapshot& old_files, const Snapshot& new_files, bool work_allowed) {
    std::ostringstream out;
    for (const auto& [name, state] : after) {
        const auto o = old_files.find(name);
        const auto n = new_files.find(name);
        if ((o != old_files.end() && o->second == state) || (n != new_files.end() && n->second == state)) continue;
        if (work_allowed && is_work_file(name)) continue;
        // A killed run leaves its lock on the project; the next run takes it over.
        if (work_allowed && name.ends_with(".korvale-lock")) continue;
        if (name.ends_with(".VBP") && n != new_files.end() && state.perms == n->second.perms &&
            project_file_whole(state.bytes, n->second.bytes))
            continue;
        // The documentation of a form lists the project file's modules as the
        // run left them: those of a form whose outputs stayed old are not there.
        if (name.ends_with(".DOC") && n != new_files.end() && state.perms == n->second.perms &&
            some_lines_left_out(crlf_lines(state.bytes), crlf_lines(n->second.bytes)))
            continue;
        out << name << " is neither the old nor the new file; ";
    }
    for (const auto& [name, state] : old_files) {
        if (!after.contains(name)) out << name << " is lost; ";
    }
    return out.str();
}

// The failing call of a journal ("<n> <call> <path> ... FAIL"): its path, or
// empty when the run made no n-th call.
std::string failed_path(const fs::path& journal) {
    std::istringstream lines(korvale::test_support::ReadFileBytes(journal));
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(" FAIL")) continue;
        std::istringstream words(line);
        std::string count, call, path;
        words >> count >> call >> path;
        return path;
    }
    return {};
}

class FileFault : public ::testing::TestWithParam<Project> {
protected:
    void SetUp() override {
        Trial& clean = trial;
        old_files = snapshot(clean.home);
        const auto start = std::chrono::steady_clock::now();
        clean_status = clean.run().status;
        clean_time = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        new_files = snapshot(clean.home);
        ASSERT_EQ(clean_status, 0) << "the clean run must succeed for the faults to show";
        std::vector<korvale::test_support::ModuleText> modules;
        for (const auto& [name, state] : new_files) {
            ASSERT_FALSE(is_work_file(name)) << name;
            if (name.ends_with(".FRM") || name.ends_with(".FPR") || name.ends_with(".PSI"))
                modules.push_back(korvale::test_support::ReadModule(clean.home / name));
        }
        const auto problems = korvale::test_support::CheckGeneratedModules(modules, {});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    Trial trial{GetParam()};
    Snapshot old_files, new_files;
    int clean_status = -1;
    std::chrono::microseconds clean_time{0};
};

TEST_P(FileFault, EveryFailingCallLeavesOldOrNewFilesAndIsReported) {
    int faults = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 5000) << "the run never ends cleanly";
        trial.reset();
        const KorvaleOutcome out =
            trial.run({{{"KORVALE_FAULT_AT", std::to_string(n)}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
        const std::string path = failed_path(trial.journal());
        const Snapshot after = snapshot(trial.home);
        if (path.empty()) {
            // n lies beyond the run's last call: a clean run.
            EXPECT_EQ(out.status, clean_status);
            EXPECT_EQ(damage(after, new_files, new_files, false), "");
            break;
        }
        ++faults;
        SCOPED_TRACE("call " + std::to_string(n) + " failed on " + path);
        EXPECT_NE(out.errors.find(path), std::string::npos) << out.errors;
        if (path.find(".korvale-lock.") != std::string::npos) {
            // The lock file cannot be made with the run's name in it: the
            // run goes on without it, as on a file system without locks,
            // says so, and leaves no lock file behind.
            EXPECT_EQ(out.status, clean_status) << out.errors;
            EXPECT_NE(out.errors.find("ロックなしで処理を続けます。"), std::string::npos) << out.errors;
            EXPECT_EQ(damage(after, new_files, new_files, false), "");
            continue;
        }
        EXPECT_TRUE(out.status == 1 || out.status == 2) << out.status << "\n" << out.errors;
        EXPECT_EQ(damage(after, old_files, new_files, false), "");
        // Every form kept as it was is named on standard error; a write fault
        // keeps only the form whose file failed (these projects' forms share
        // no file), the others are generated.
        const std::string failed_name = fs::path(path).filename().string();
        const std::string failed_stem = failed_name.substr(0, failed_name.find('.'));
        const bool form_file = new_files.contains(failed_stem + ".FRM");
        for (const auto& [name, state] : new_files) {
            if (!name.ends_with(".FRM") || name.find('/') != std::string::npos) continue;
            const auto o = old_files.find(name);
            if (o == old_files.end() || o->second == state) continue;
            const std::string stem = name.substr(0, name.find('.'));
            const bool kept = after.at(name) == o->second;
            if (kept) {
                EXPECT_NE(out.errors.find("(" + name + ") の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"),
                          std::string::npos)
                    << name << " kept without its line:\n" << out.errors;
            }
            if (out.status == 2 && form_file && stem != failed_stem) {
                EXPECT_FALSE(kept) << name << " kept for a fault on another form's file";
            }
        }
        // Said in Japanese as every message is, a fault of the run log or of
        // the folders' last sync too.
        EXPECT_EQ(out.errors.find("cannot"), std::string::npos) << out.errors;
    }
    EXPECT_GT(faults, 20);
}

TEST_P(FileFault, AKilledRunLeavesOldOrNewFilesAndTheNextRunEndsAsACleanOne) {
    std::mt19937 random(42);
    std::uniform_int_distribution<long> moment(0, clean_time.count() * 6 / 5);
    for (int k = 0; k < 12; ++k) {
        const std::chrono::microseconds after_time{moment(random)};
        SCOPED_TRACE("killed after " + std::to_string(after_time.count()) + " us");
        trial.reset();
        trial.run({{}, after_time.count() > 0 ? after_time : std::chrono::microseconds(1)});
        EXPECT_EQ(damage(snapshot(trial.home), old_files, new_files, true), "");
        const KorvaleOutcome next = trial.run();
        EXPECT_EQ(next.status, clean_status) << next.errors;
        const Snapshot rerun = snapshot(trial.home);
        std::vector<std::string> names, clean_names;
        for (const auto& [name, state] : rerun) names.push_back(name);
        for (const auto& [name, state] : new_files) clean_names.push_back(name);
        EXPECT_EQ(names, clean_names);
    }
}

// The n of the first call of a run on the trial's project whose journal line
// holds text; 0 when none does.
long call_number(Trial& trial, const std::string& text) {
    trial.run({{{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
    std::istringstream lines(korvale::test_support::ReadFileBytes(trial.journal()));
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) != std::string::npos) return std::stol(line);
    }
    return 0;
}

// The framework modules in the program folder (the trial's folder), where a
// run takes those the project lacks from.
void framework_modules(const Trial& trial) {
    for (const char* module : {"QN_PROC", "QN_RSMR", "QN_MSGL0"})
        std::ofstream(trial.home / (std::string(module) + ".BAS"), std::ios::binary)
            << "Attribute VB_Name = \"" << module << "\"\r\nOption Explicit\r\n";
}

TEST(FileFaultExample, AFormWhoseOutputsStayOldLeavesTheFrameworkModulesToTheNextForm) {
    // The first form's outputs fail at their first rename; the second form's
    // project file must still list the framework modules the project lacks.
    const Project example{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"};
    Trial trial(example);
    framework_modules(trial);
    const long n = call_number(trial, ".F~M " + (trial.home / "URIAGE.FRM").string());  // its rename
    ASSERT_GT(n, 0);
    trial.reset();
    framework_modules(trial);
    const std::string old_form = korvale::test_support::ReadFileBytes(trial.home / "URIAGE.FRM");
    const KorvaleOutcome out = trial.run({{{"KORVALE_FAULT_AT", std::to_string(n)}}});
    EXPECT_EQ(out.status, 2) << out.errors;
    EXPECT_EQ(korvale::test_support::ReadFileBytes(trial.home / "URIAGE.FRM"), old_form);
    const std::vector<std::string> project = korvale::test_support::SjisFileLines(trial.home / "SAMPLE.VBP");
    auto lists = [&](const std::string& start) {
        return std::any_of(project.begin(), project.end(), [&](const std::string& l) { return l.starts_with(start); });
    };
    for (const char* module : {"Module=QN_PROC; ", "Module=QN_RSMR; ", "Module=QN_MSGL0; ", "Module=TOKUI0001; "})
        EXPECT_TRUE(lists(module)) << module;
    EXPECT_FALSE(lists("Module=URIAGE0001; "));
}

// The project file's new text is on disk before any form whose lines it
// adds is replaced: when its work file cannot be written, flushed, synced,
// closed or renamed, every form whose lines it lacks is kept as it was and
// named, the project file stays as it was, and the message says that the
// file could not be written, not that the run was aborted (it went on).
TEST(FileFaultExample, AProjectFileThatCannotBeWrittenKeepsTheFormsThatNeedItsLines) {
    const Project example{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"};
    for (const char* call : {"write", "flush", "sync", "close", "rename"}) {
        SCOPED_TRACE(call);
        Trial trial(example);
        const fs::path vbp = trial.home / "SAMPLE.VBP";
        // The call on the project file's work file (not on its lock's).
        long n = 0;
        trial.run({{{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
        std::istringstream lines(korvale::test_support::ReadFileBytes(trial.journal()));
        for (std::string line; n == 0 && std::getline(lines, line);) {
            if (line.find(std::string(" ") + call + " " + vbp.string() + ".") != std::string::npos &&
                line.find(".korvale-work") != std::string::npos && line.find(".korvale-lock.") == std::string::npos)
                n = std::stol(line);
        }
        ASSERT_GT(n, 0);
        trial.reset();
        const Snapshot before = snapshot(trial.home);
        const KorvaleOutcome out = trial.run({{{"KORVALE_FAULT_AT", std::to_string(n)}}});
        EXPECT_EQ(out.status, 2) << out.errors;
        const Snapshot after = snapshot(trial.home);
        for (const char* name : {"SAMPLE.VBP", "URIAGE.FRM", "TOKUI.FRM", "URIAGE.SMR", "TOKUI.SMR"})
            EXPECT_TRUE(after.at(name) == before.at(name)) << name;
        for (const char* name : {"URIAGE.FPR", "URIAGE.PSI", "TOKUI.FPR", "TOKUI.PSI"}) EXPECT_FALSE(after.contains(name)) << name;
        for (const auto& [name, state] : after) EXPECT_FALSE(is_work_file(name)) << name;
        EXPECT_NE(out.errors.find("プロジェクトファイル " + vbp.string() + " に書き込めません。"), std::string::npos)
            << out.errors;
        EXPECT_EQ(out.errors.find("打ち切ります"), std::string::npos) << out.errors;
        for (const char* form : {"URIAGE.FRM", "TOKUI.FRM"})
            EXPECT_NE(out.errors.find("(" + std::string(form) + ") の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"),
                      std::string::npos)
                << form << "\n" << out.errors;
        EXPECT_EQ(trial.run().status, 0);
    }
}

// A batch run pays for durability once for its forms: every work file of the
// forms is written before the first is synced, every one is synced before the
// first is renamed, and the project file is written and renamed once, at the
// end.  The documentation, which describes what those renames left, is
// written after them.
TEST(FileFaultExample, ARunWritesAllItsWorkFilesThenSyncsThemThenRenames) {
    const Project example{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"};
    Trial trial(example);
    trial.run({{{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
    std::istringstream lines(korvale::test_support::ReadFileBytes(trial.journal()));
    const std::string project = (trial.home / "SAMPLE.VBP").string();
    long last_write = 0, first_sync = 0, last_sync = 0, first_rename = 0, last_rename = 0, first_doc_write = 0;
    long project_sync = 0, project_rename = 0;
    int project_writes = 0, project_renames = 0, renames = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        long count = 0;
        std::string call, path;
        words >> count >> call >> path;
        // (The program's settings file is replaced at once.)
        if (!is_work_file(path) || path.ends_with(".I~I")) continue;
        // (The lock file is made at the start, apart from the run's files;
        // the run's record of its names, ".<run>.korvale-work", with each commit.)
        if (path.starts_with(project + ".korvale-lock.") || fs::path(path).filename().string().starts_with(".")) continue;
        if (path.starts_with(project)) {
            project_writes += call == "write";
            project_renames += call == "rename";
            if (call == "sync") project_sync = count;
            if (call == "rename") project_rename = count;
            continue;
        }
        if (path.find(".DOC") != std::string::npos) {
            if (call == "write" && first_doc_write == 0) first_doc_write = count;
            continue;
        }
        if (call == "write") last_write = count;
        if (call == "sync") {
            if (first_sync == 0) first_sync = count;
            last_sync = count;
        }
        if (call == "rename") {
            ++renames;
            if (first_rename == 0) first_rename = count;
            last_rename = count;
        }
    }
    EXPECT_GT(renames, 8);
    EXPECT_GT(first_doc_write, last_rename);
    EXPECT_LT(last_write, first_sync);
    EXPECT_LT(last_sync, first_rename);
    EXPECT_EQ(project_writes, 1);
    EXPECT_EQ(project_renames, 1);
    // The project file's text is on disk before any form's file is renamed,
    // and the project file is renamed last.
    EXPECT_LT(project_sync, first_rename);
    EXPECT_GT(project_rename, last_rename);
}

// A member written with "." in its path (the example's ".\TOKUI.FRM", and a
// module ".\GONE.BAS" that is missing) is one file in one folder: the
// project's folder, where the forms' files and the project file are renamed,
// is synced once at the end of the run, and no message or call names a path
// with "/./" in it.
TEST(FileFaultExample, AMemberWrittenWithADotIsOneFileInOneFolderSyncedOnce) {
    const Project example{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"};
    Trial trial(example);
    const fs::path vbp = trial.home / "SAMPLE.VBP";
    std::string project = korvale::test_support::ReadFileBytes(vbp);
    const std::string tokui = "Form=.\\TOKUI.FRM\r\n";
    ASSERT_NE(project.find(tokui), std::string::npos);
    project.insert(project.find(tokui) + tokui.size(), "Module=GONE; .\\GONE.BAS\r\n");
    std::ofstream(vbp, std::ios::binary | std::ios::trunc) << project;

    // The program folder apart, as it is installed: its settings file is
    // replaced at once, with a sync of its own.
    const fs::path program = trial.home / "cwd";
    const KorvaleOutcome out = korvale::test_support::RunKorvale(
        {"/make", vbp.string()}, program, program, program / "stderr.txt", {},
        {{{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
    EXPECT_EQ(out.status, 2) << out.errors;  // the missing module
    EXPECT_NE(out.errors.find((trial.home / "GONE.BAS").string()), std::string::npos) << out.errors;
    EXPECT_EQ(out.errors.find("/./"), std::string::npos) << out.errors;
    EXPECT_TRUE(fs::exists(trial.home / "TOKUI.FPR"));

    const std::string journal = korvale::test_support::ReadFileBytes(trial.journal());
    EXPECT_EQ(journal.find("/./"), std::string::npos) << journal;
    std::istringstream lines(journal);
    int folder_syncs = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        long count = 0;
        std::string call, path;
        words >> count >> call >> path;
        if (call == "sync" && fs::path(path).lexically_normal() == trial.home.lexically_normal()) ++folder_syncs;
    }
    EXPECT_EQ(folder_syncs, 1) << journal;
}

// How often the text stands in s.
int count_sub(const std::string& s, const std::string& text) {
    int n = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
    return n;
}

// A form seen for the first time (no summary file yet) whose new summary file
// cannot be written, at each write, flush or close of its work file as the
// form is generated: the
// form is kept as it was (none of its files made, no line for it in the
// project file), a serious error names the summary file, the run goes on and
// ends with status 2, and standard error names the form kept as it was; a
// write fault keeps only its own form, the forms after it are generated.
TEST(FileFaultExample, AFirstSummaryThatCannotBeWrittenKeepsItsFormAndTheRunGoesOn) {
    const Project example{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"};
    struct Case {
        std::string form;
        std::string folder;             // as the project file names the form's
        std::vector<std::string> kept;  // in the run's order
    };
    for (const Case& c : {Case{"URIAGE", "", {"URIAGE"}}, Case{"TOKUI", ".", {"TOKUI"}}}) {
        SCOPED_TRACE(c.form);
        Trial trial(example);
        // The run names the file without the folder's ".".
        const fs::path smr = (trial.home / c.folder / (c.form + ".SMR")).lexically_normal();
        const auto lay_out = [&] {
            trial.reset();
            fs::remove(smr);
        };
        lay_out();
        trial.run({{{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", trial.journal().string()}}});
        std::vector<long> calls;
        std::istringstream journal(korvale::test_support::ReadFileBytes(trial.journal()));
        for (std::string line; std::getline(journal, line);) {
            std::istringstream words(line);
            long count = 0;
            std::string call, path;
            words >> count >> call >> path;
            if (!path.starts_with(smr.string() + ".") || !is_work_file(path)) continue;
            // Those of the form's generation, before the run's end makes it durable.
            if (call == "sync") break;
            if (call == "write" || call == "flush" || call == "close") calls.push_back(count);
        }
        ASSERT_GE(calls.size(), 3u);

        for (const long n : calls) {
            SCOPED_TRACE("call " + std::to_string(n));
            lay_out();
            const Snapshot before = snapshot(trial.home);
            const KorvaleOutcome out = trial.run({{{"KORVALE_FAULT_AT", std::to_string(n)}}});
            EXPECT_EQ(out.status, 2) << out.errors;
            // The folder takes files: the file and the reason are named, not
            // the INI file's setting.
            EXPECT_EQ(count_sub(out.errors, "korvale: " + smr.string() + ": 作業ファイル " + smr.string() + "."), 1)
                << out.errors;
            EXPECT_EQ(out.errors.find("SmrPath"), std::string::npos) << out.errors;
            EXPECT_EQ(out.errors.find("System Error"), std::string::npos) << out.errors;
            const std::string vbp = (trial.home / "SAMPLE.VBP").string();
            for (const std::string& kept : c.kept) {
                EXPECT_EQ(count_sub(out.errors, "korvale: ● " + vbp + "(" + kept +
                                                    ".FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。\n"),
                          1)
                    << out.errors;
            }
            EXPECT_NE(out.errors.find("korvale: 終了ステータス 2 で終わりました。"), std::string::npos) << out.errors;

            const Snapshot after = snapshot(trial.home);
            for (const std::string& kept : c.kept) {
                EXPECT_EQ(after.at(kept + ".FRM"), before.at(kept + ".FRM")) << kept;
                for (const char* ext : {".FPR", ".PSI", ".Dxx", ".des", ".FRM.korvale-old"})
                    EXPECT_FALSE(after.contains(kept + ext)) << kept << ext;
            }
            EXPECT_FALSE(after.contains(c.form + ".SMR"));
            for (const auto& [name, state] : after) EXPECT_FALSE(is_work_file(name)) << name;
            for (const std::string& line : korvale::test_support::SjisFileLines(vbp)) {
                for (const std::string& kept : c.kept) {
                    EXPECT_EQ(line.find(kept + ".FPR"), std::string::npos) << line;
                    EXPECT_EQ(line.find(kept + ".PSI"), std::string::npos) << line;
                }
            }
            const std::vector<std::string> log = korvale::test_support::SjisFileLines(trial.home / "KORVALE.LOG");
            for (const std::string& line : log) EXPECT_EQ(line.find("に関する処理が中断されました。"), std::string::npos) << line;
            // The other form is generated, and what the run generated passes the checker.
            {
                const std::string other = c.form == "TOKUI" ? "URIAGE" : "TOKUI";
                EXPECT_NE(after.at(other + ".FRM"), before.at(other + ".FRM")) << other;
                std::vector<korvale::test_support::ModuleText> modules;
                for (const char* ext : {".FRM", ".FPR", ".PSI", ".Dxx", ".des"})
                    if (after.contains(other + ext)) modules.push_back(korvale::test_support::ReadModule(trial.home / (other + ext)));
                const auto problems = korvale::test_support::CheckGeneratedModules(modules, {});
                EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, FileFault,
                         ::testing::Values(Project{"Example", KORVALE_EXAMPLES_DIR, "SAMPLE.VBP"},
                                           Project{"Handmade", fs::path(KORVALE_FIXTURES_DIR) / "e2e" / "gen_merge",
                                                   "MERGE.VBP"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
