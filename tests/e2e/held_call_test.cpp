// Someone else changes the project's files at every moment of a run: a
// `korvale /make` held before each open, rename, exchange, link and unlink
// it makes (KORVALE_HOLD_AT) while the test saves a file in place or by
// rename, makes one where none was, deletes one, adds a line to the project
// file, saves twice, or runs another project that names the same form.
// After each: what someone else wrote stands at its path or the run names
// the file and ends with status 2, no older text is put back, every member
// line of every project file names a file that exists, and the next run
// generates from what is on disk, the one after changing nothing.  A run
// held with nothing done ends as a run nobody held.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::KorvaleOutcome;
using korvale::test_support::ReadFileBytes;
using korvale::test_support::RunExtras;

// The sanitizer build holds a run at every k-th call only (each action at
// other calls): a run takes it sixteen times as long, and the whole would
// take a quarter of an hour of CI's two cores.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kEvery = 32;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kEvery = 32;
#else
constexpr long kEvery = 1;
#endif
#else
constexpr long kEvery = 1;
#endif

// Where the runs' folders go: in memory where the machine has a folder
// there, since every run syncs each file it writes and the test makes
// thousands of runs.
fs::path folder_for_runs() {
    std::error_code ec;
    const fs::path memory("/dev/shm");
    if (fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK | X_OK) == 0) return memory;
    return fs::temp_directory_path();
}

struct FileState {
    std::string bytes;
    fs::perms perms;
    fs::file_time_type time;
};

// The files of the project folder by name; the run log and the program's
// folders are not the project's.
using Snapshot = std::map<std::string, FileState>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "KORVALE.LOG") continue;
        files[name] = {ReadFileBytes(e.path()), e.status().permissions(), e.last_write_time()};
    }
    return files;
}

// The names whose bytes or permissions differ between a and b (one missing
// in either counts); with time, a change of time counts too.
std::vector<std::string> differing(const Snapshot& a, const Snapshot& b, bool time) {
    std::set<std::string> names;
    for (const auto& [name, state] : a) names.insert(name);
    for (const auto& [name, state] : b) names.insert(name);
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const auto x = a.find(name), y = b.find(name);
        if (x == a.end() || y == b.end() || x->second.bytes != y->second.bytes || x->second.perms != y->second.perms ||
            (time && x->second.time != y->second.time))
            out.push_back(name);
    }
    return out;
}

std::string upper(std::string s) { return korvale::vb::UCase(s); }

std::string extension_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : upper(name.substr(dot + 1));
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Saved as an editor saves by rename: the whole text under another name,
// then renamed over the file.
void write_by_rename(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.parent_path() / "held-editor.tmp";
    write_file(temp, bytes);
    fs::rename(temp, path);
}

// One call of a run's journal: "<count> <call> <path> [<path>] [HOLD]".
struct Call {
    long count = 0;
    std::string call;
    std::vector<std::string> paths;
};

std::vector<Call> read_journal(const fs::path& journal) {
    std::vector<Call> calls;
    std::istringstream lines(ReadFileBytes(journal));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        Call c;
        words >> c.count >> c.call;
        for (std::string w; words >> w;)
            if (w != "HOLD" && w != "HOLD-AFTER") c.paths.push_back(w);
        calls.push_back(std::move(c));
    }
    return calls;
}

// The project's file a path of a call stands for: the file itself, or the
// file a work file ("<name>.<pid>@<host>.korvale-work", "<stem>.<pid>@<host>.F~M")
// is made for; empty for the run log, the program's settings, the lock and
// the folder.
std::string user_file(const fs::path& home, const std::string& path) {
    const fs::path p(path);
    if (p.parent_path() != home) return {};
    std::string name = p.filename().string();
    if (const std::size_t at = name.find('@'); at != std::string::npos) {
        const std::size_t pid = name.rfind('.', at);
        const std::string base = name.substr(0, pid);
        const std::string ext = name.substr(name.rfind('.') + 1);
        if (ext == "korvale-work") {
            name = base;
        } else {
            name.clear();
            for (const char* known : {"FRM", "BAS", "VBP", "SMR"}) {
                std::string pattern = known;
                for (std::size_t i = 0; i < ext.size() && i < pattern.size(); ++i)
                    if (ext[i] == '~') pattern[i] = '~';
                if (pattern == ext) name = base + "." + known;
            }
        }
    }
    const std::string ext = extension_of(name);
    if (name.empty() || ext == "LOG" || ext == "INI" || ext == "KORVALE-LOCK" || name.find(".korvale-lock") != std::string::npos)
        return {};
    return name;
}

// Whether the run keeps what someone else adds to such a file (the form,
// the developer's modules, the project file, the summary file); the other
// modules it generates whole.
bool keeps_additions(const std::string& name) {
    static const std::set<std::string> kinds{"FRM", "BAS", "SMR", "VBP"};
    return kinds.count(extension_of(name)) != 0;
}

bool project_file_kind(const std::string& name) {
    static const std::set<std::string> kinds{"FRM", "BAS", "FPR", "PSI", "DXX", "DBS", "SMR", "VBP"};
    return kinds.count(extension_of(name)) != 0;
}

// Whether the messages say that the file (by its path, as they name it) was
// changed after the run read it: "<path> は<reason>" in the line naming a
// form kept, or "ファイル <path> を置き換えられません。" followed by the reason.
bool said_changed(const std::string& errors, const fs::path& file) {
    const std::string reason = "この生成処理が読み込んだ後に変更されています";
    if (errors.find(file.string() + " は" + reason) != std::string::npos) return true;
    const std::string failed = "ファイル " + file.string() + " を置き換えられません。";
    for (std::size_t at = errors.find(failed); at != std::string::npos; at = errors.find(failed, at + 1)) {
        // The reason follows on the next line (on standard error after the program's name).
        std::size_t next = at + failed.size();
        while (next < errors.size() && (errors[next] == '\r' || errors[next] == '\n')) ++next;
        if (errors.compare(next, 9, "korvale: ") == 0) next += 9;
        if (errors.compare(next, 1 + reason.size(), "(" + reason) == 0) return true;
    }
    return false;
}

// A project run: its folder laid out afresh for each case from a copy made
// once (at the same path: the project file and the documentation name it).
struct Fixture {
    const char* name;
    const char* project;     // the project file the run generates
    const char* form;        // the form another project names too
    const char* other_form;  // the project's other form, which that project leaves out
    std::vector<std::string> bases;
    std::function<void(const fs::path& home)> lay_out;
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

KorvaleOutcome make(const fs::path& home, const std::string& project, const RunExtras& extras = {}) {
    return korvale::test_support::RunKorvale({"/make", (home / project).string()}, home, home / "cwd",
                                             home / "cwd" / "stderr.txt", {}, extras);
}

void copy_folder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

void replace_all(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes = ReadFileBytes(file);
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    for (; at != std::string::npos; at = bytes.find(from, at + to.size())) bytes.replace(at, from.size(), to);
    write_file(file, bytes);
}

const Fixture kFixtures[] = {
    {"ExampleFirstRun", "SAMPLE.VBP", "URIAGE.FRM", "TOKUI", {"URIAGE", "TOKUI"},
     [](const fs::path& home) { copy_folder(KORVALE_EXAMPLES_DIR, home); }},
    {"ExampleSecondRun", "SAMPLE.VBP", "URIAGE.FRM", "TOKUI", {"URIAGE", "TOKUI"},
     [](const fs::path& home) {
         copy_folder(KORVALE_EXAMPLES_DIR, home);
         fs::create_directories(home / "cwd");
         ASSERT_EQ(make(home, "SAMPLE.VBP").status, 0);
     }},
    {"ExampleWithoutASummary", "SAMPLE.VBP", "URIAGE.FRM", "TOKUI", {"URIAGE", "TOKUI"},
     [](const fs::path& home) {
         copy_folder(KORVALE_EXAMPLES_DIR, home);
         fs::remove(home / "URIAGE.SMR");
     }},
    // Two ODBC forms sharing ODBC0000.DBS, generated once, then the remarks
    // of both widened: the run replaces the shared module for both.
    {"OdbcPair", "MEISAI.VBP", "MEISAI.FRM", "MEISAI2", {"MEISAI", "MEISAI2"},
     [](const fs::path& home) {
         copy_folder(fs::path(KORVALE_FIXTURES_DIR) / "e2e" / "gen_body", home);
         fs::copy_file(home / "MEISAI.FRM", home / "MEISAI2.FRM");
         replace_all(home / "MEISAI2.FRM", "FR_MEISAI", "FR_MEISAI2");
         replace_all(home / "MEISAI.VBP", "Form=MEISAI.FRM\r\n", "Form=MEISAI.FRM\r\nForm=MEISAI2.FRM\r\n");
         replace_all(home / "MEISAI.SMR", "FileSys = \"0\"", "FileSys = \"2\"");
         fs::copy_file(home / "MEISAI.SMR", home / "MEISAI2.SMR");
         fs::create_directories(home / "cwd");
         ASSERT_EQ(make(home, "MEISAI.VBP").status, 0);
         replace_all(home / "MEISAI.SMR", "Obj = ED_Biko 2202 name 12 ", "Obj = ED_Biko 2202 name 100 ");
         replace_all(home / "MEISAI2.SMR", "Obj = ED_Biko 2202 name 12 ", "Obj = ED_Biko 2202 name 300 ");
     }},
};

// What the test does while the run is held.
enum class Act {
    Nothing,
    SaveInPlace,
    SaveByRename,
    CreateOrDelete,  // makes the file when there is none, else deletes it
    LineInPlace,     // a member line added to the project file
    LineByRename,
    SaveTwice,       // in place at the call, by rename at the next one
    OtherProject,    // B.VBP, the project without its other form, run whole
    MakeLookedFor,   // right after the call, the last file the run looked for and did not find, made by rename
    SameSizeOldTime,  // at an exchange: a change of the same size, its modification time put back (cp -p, touch -r)
    SaveThenKill,     // at an exchange: a save by rename before it, and the run killed right after it
};

const char* act_name(Act a) {
    switch (a) {
        case Act::Nothing: return "Nothing";
        case Act::SaveInPlace: return "SaveInPlace";
        case Act::SaveByRename: return "SaveByRename";
        case Act::CreateOrDelete: return "CreateOrDelete";
        case Act::LineInPlace: return "LineInPlace";
        case Act::LineByRename: return "LineByRename";
        case Act::SaveTwice: return "SaveTwice";
        case Act::OtherProject: return "OtherProject";
        case Act::MakeLookedFor: return "MakeLookedFor";
        case Act::SameSizeOldTime: return "SameSizeOldTime";
        case Act::SaveThenKill: return "SaveThenKill";
    }
    return "";
}

void PrintTo(Act a, std::ostream* os) { *os << act_name(a); }

// What someone else left at a path: its texts in their order, the first
// the one before (none: no file), and the mark the last one carries (a text
// the run made from it keeps the mark).
struct Outside {
    std::vector<std::optional<std::string>> versions;
    std::string mark;
};

class HeldCall : public ::testing::TestWithParam<std::tuple<Fixture, Act>> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        // The user's id too: a folder another user's run left in /dev/shm
        // under the same process id would refuse this one.
        home = folder_for_runs() /
               ("korvale_held_" + std::to_string(::getuid()) + "_" + std::to_string(::getpid()) + "_" + name);
        original = home.string() + ".original";
        journal = home.string() + ".journal";
        held_journal = home.string() + ".held";
        for (const fs::path& p : {home, original}) fs::remove_all(p);
        fixture().lay_out(home);
        if (HasFatalFailure()) return;
        // Another project naming the same form: the project file without
        // the lines of the other form.
        std::string other;
        std::istringstream lines(ReadFileBytes(home / fixture().project));
        for (std::string line; std::getline(lines, line);)
            if (line.find(fixture().other_form) == std::string::npos) other += line + "\n";
        write_file(home / "B.VBP", other);
        fs::remove_all(home / "cwd");
        copy_folder(home, original);
        // The run as nobody holds it.
        reset();
        fs::remove(journal);
        const KorvaleOutcome clean = make(home, fixture().project, {{{"KORVALE_HOLD_AT", "0"}, {"KORVALE_HOLD_JOURNAL", journal.string()}}});
        clean_status = clean.status;
        ASSERT_TRUE(clean_status == 0) << clean.errors;
        clean_files = snapshot(home);
        calls = read_journal(journal);
        ASSERT_GT(calls.size(), 20u);
    }
    void TearDown() override {
        for (const fs::path& p : {home, original, journal, held_journal}) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    }

    const Fixture& fixture() const { return std::get<0>(GetParam()); }
    Act act() const { return std::get<1>(GetParam()); }

    void reset() {
        fs::remove_all(home);
        copy_folder(original, home);
        fs::create_directories(home / "cwd");
        fs::create_directories(home / "b_home");
    }

    // The file an action at the call concerns: the project's file the call
    // is made on, else the form another project names too.  (The
    // framework's modules carry a version the run checks: nobody writes
    // one of their own.)
    std::string target_of(const Call& c) const {
        for (const std::string& p : c.paths) {
            const std::string name = user_file(home, p);
            if (!name.empty() && project_file_kind(name) && !upper(name).starts_with("QN_")) return name;
        }
        return fixture().form;
    }

    // Whether a call of the held run before the n-th one concerned the file.
    bool touched_before(const std::string& name, long n) const {
        for (const Call& c : held_calls) {
            if (c.count >= n) break;
            for (const std::string& p : c.paths)
                if (user_file(home, p) == name) return true;
        }
        return false;
    }

    std::optional<std::string> now(const std::string& name) const {
        if (!fs::exists(home / name)) return std::nullopt;
        return ReadFileBytes(home / name);
    }

    void note(const std::string& name, const std::optional<std::string>& before, const std::optional<std::string>& after,
              const std::string& mark) {
        Outside& o = outside[name];
        if (o.versions.empty()) o.versions.push_back(before);
        o.versions.push_back(after);
        o.mark = mark;
    }

    // The text of a file with a mark in it, as someone else would save it.
    static std::string marked(const std::string& name, const std::string& bytes, const std::string& mark) {
        std::string out = bytes;
        if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
        // A summary file keeps a function key's command as it is written
        // (the run says it cannot read it, and goes on).
        if (extension_of(name) == "SMR") return out + "F4 = " + mark + "\r\n";
        return out + "Private Sub " + mark + "()\r\nEnd Sub\r\n";
    }

    // A file made where none was: the fixture's own text of it when it has
    // one (the summary file taken away), else a module of the name.
    std::string made(const std::string& name, const std::string& mark) const {
        const fs::path source = fixture().project == std::string("SAMPLE.VBP")
                                    ? fs::path(KORVALE_EXAMPLES_DIR)
                                    : fs::path(KORVALE_FIXTURES_DIR) / "e2e" / "gen_body";
        if (fs::exists(source / name)) return marked(name, ReadFileBytes(source / name), mark);
        const std::string stem = name.substr(0, name.find('.'));
        return marked(name, "Attribute VB_Name = \"" + stem + "\"\r\nOption Explicit\r\n", mark);
    }

    // Saves the file as someone else does, with mark in it.
    void save(const std::string& name, const std::string& mark, bool in_place) {
        if (extension_of(name) == "VBP") {
            add_member(name, mark, in_place);
            return;
        }
        // An editor cannot save in place into a read-only file (an item-table
        // or library module): no save then.
        if (in_place && fs::exists(home / name) && ::access((home / name).c_str(), W_OK) != 0) return;
        const std::optional<std::string> before = now(name);
        const std::string bytes = before ? marked(name, *before, mark) : made(name, mark);
        in_place ? write_file(home / name, bytes) : write_by_rename(home / name, bytes);
        note(name, before, bytes, mark);
    }

    // A change that keeps the file's size and its modification time, as a
    // copy that keeps the time makes it: one that every reader takes as the
    // same text (VB reads keywords and a file's extension in any case).
    void same_size_old_time(const std::string& name) {
        const fs::path path = home / name;
        const std::optional<std::string> before = now(name);
        if (!before || ::access(path.c_str(), W_OK) != 0) return;
        std::string bytes = *before;
        bool changed = false;
        for (const auto& [from, to] : {std::pair{"Option Explicit", "OPTION EXPLICIT"}, std::pair{".exe\"", ".EXE\""},
                                       std::pair{"FontSize = 12", "FontSize = 11"}}) {
            const std::size_t at = bytes.find(from);
            if (changed || at == std::string::npos) continue;
            bytes.replace(at, std::string(from).size(), to);
            changed = true;
        }
        if (!changed) return;
        const fs::file_time_type time = fs::last_write_time(path);
        write_file(path, bytes);
        fs::last_write_time(path, time);
        // The project file is made anew from what it holds: the change is in it.
        note(name, before, bytes, extension_of(name) == "VBP" ? ".EXE\"" : "");
    }

    // A module of its own added to the project file, as the VB editor does.
    void add_member(const std::string& vbp, const std::string& mark, bool in_place) {
        const std::string module = mark + ".BAS";
        const std::string text = "Attribute VB_Name = \"" + mark + "\"\r\nOption Explicit\r\n";
        note(module, now(module), text, "");
        write_file(home / module, text);
        const std::optional<std::string> before = now(vbp);
        if (!before) return;
        const std::string line = "Module=" + mark + "; " + module + "\r\n";
        std::string bytes = *before;
        const std::size_t form = bytes.find("\r\nForm=");
        bytes.insert(form == std::string::npos ? 0 : form + 2, line);
        in_place ? write_file(home / vbp, bytes) : write_by_rename(home / vbp, bytes);
        note(vbp, before, bytes, "Module=" + mark + "; ");
    }

    // Another project naming the form run whole; what it left is someone
    // else's: every file it changed, and every file of the form.
    void other_project() {
        const Snapshot before = snapshot(home);
        other = korvale::test_support::RunKorvale({"/make", (home / "B.VBP").string()}, home / "b_home", home / "b_home",
                                                  home / "b_home" / "stderr.txt");
        const Snapshot after = snapshot(home);
        const std::string stem = upper(std::string(fixture().form).substr(0, std::string(fixture().form).find('.')));
        std::set<std::string> names;
        for (const std::string& name : differing(before, after, false)) names.insert(name);
        for (const auto& [name, state] : after)
            if (upper(name).starts_with(stem + ".") || name == "B.VBP") names.insert(name);
        for (const std::string& name : names) {
            const auto b = before.find(name);
            const auto a = after.find(name);
            note(name, b == before.end() ? std::nullopt : std::optional<std::string>(b->second.bytes),
                 a == after.end() ? std::nullopt : std::optional<std::string>(a->second.bytes), "");
        }
    }

    // The action at the stop-th stop of the run held at call n (and n + 1).
    void act_at(const Call& c, int stop) {
        const std::string target = target_of(c);
        switch (act()) {
            case Act::Nothing: break;
            case Act::SaveInPlace: save(target, "HeldSaveInPlace", true); break;
            case Act::SaveByRename: save(target, "HeldSaveByRename", false); break;
            case Act::CreateOrDelete:
                if (fs::exists(home / target)) {
                    const std::optional<std::string> before = now(target);
                    fs::remove(home / target);
                    note(target, before, std::nullopt, "");
                } else {
                    save(target, "HeldMade", true);
                }
                break;
            case Act::LineInPlace: add_member(fixture().project, "HeldLineInPlace", true); break;
            case Act::LineByRename: add_member(fixture().project, "HeldLineByRename", false); break;
            case Act::SaveTwice: {
                if (stop == 1) {
                    save(target, "HeldFirstSave", true);
                } else {
                    save(held_target, "HeldSecondSave", false);
                }
                break;
            }
            case Act::OtherProject: other_project(); break;
            case Act::SameSizeOldTime: same_size_old_time(target); break;
            case Act::SaveThenKill:
                if (stop == 1) save(target, "HeldSaveThenKill", false);
                break;
            case Act::MakeLookedFor: {
                const std::vector<Call> so_far = read_journal(held_journal);
                for (auto call = so_far.rbegin(); call != so_far.rend(); ++call) {
                    const std::string name = call->paths.empty() ? std::string() : user_file(home, call->paths.front());
                    if (name.empty() || !project_file_kind(name) || upper(name).starts_with("QN_") || fs::exists(home / name))
                        continue;
                    save(name, "HeldLookedFor", false);
                    break;
                }
                break;
            }
        }
        if (stop == 1) held_target = target;
    }

    // Every member line of every project file in the folder names a file
    // that exists (the names as Windows finds them, in any case), but for
    // one someone else deleted.
    std::string members_missing() const {
        std::set<std::string> present;
        for (const fs::directory_entry& e : fs::directory_iterator(home)) present.insert(upper(e.path().filename().string()));
        for (const auto& [name, o] : outside)
            if (!o.versions.back()) present.insert(upper(name));
        std::string out;
        for (const fs::directory_entry& e : fs::directory_iterator(home)) {
            if (extension_of(e.path().filename().string()) != "VBP") continue;
            std::istringstream lines(ReadFileBytes(e.path()));
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                std::string file;
                for (const char* key : {"Form=", "UserControl="})
                    if (line.starts_with(key)) file = line.substr(std::string(key).size());
                for (const char* key : {"Module=", "Class="})
                    if (line.starts_with(key) && line.find("; ") != std::string::npos) file = line.substr(line.find("; ") + 2);
                if (file.empty()) continue;
                if (file.starts_with(".\\")) file = file.substr(2);
                std::replace(file.begin(), file.end(), '\\', '/');
                const bool there = file.find('/') != std::string::npos ? fs::exists(home / file) : present.count(upper(file)) != 0;
                if (!there)
                    out += e.path().filename().string() + " names " + file + ", which is not there; ";
            }
        }
        return out;
    }

    // What the held run did wrong with what someone else wrote at call n.
    std::string lost(const KorvaleOutcome& out, long n) const {
        const Snapshot after = snapshot(home);
        std::string problems;
        for (const auto& [name, o] : outside) {
            const std::optional<std::string>& last = o.versions.back();
            const auto at = after.find(name);
            // (held after n; after a kill, the next run reads every file afresh)
            const bool touched =
                act() != Act::SaveThenKill && touched_before(name, act() == Act::MakeLookedFor ? n + 1 : n);
            const bool named = out.status == 2 && out.errors.find(name) != std::string::npos;
            if (!last) {
                if (at != after.end() && touched && !named) problems += name + " deleted, is back unnamed; ";
                continue;
            }
            const bool stands = at != after.end() && at->second.bytes == *last;
            const bool kept_mark = at != after.end() && !o.mark.empty() && at->second.bytes.find(o.mark) != std::string::npos;
            if (stands || kept_mark) continue;
            // A file the run had not come to yet it reads as it is, and may
            // generate anew.
            if (!touched && (o.mark.empty() || !keeps_additions(name))) continue;
            if (at != after.end()) {
                for (std::size_t v = 0; v + 1 < o.versions.size(); ++v)
                    if (o.versions[v] && at->second.bytes == *o.versions[v]) problems += name + " has an older text back; ";
            }
            const bool elsewhere = std::any_of(after.begin(), after.end(), [&](const auto& f) { return f.second.bytes == *last; });
            if (!(named && elsewhere)) problems += name + " lost what someone else wrote" + (named ? "" : " (unnamed)") + "; ";
        }
        return problems + members_missing();
    }

    // The next run generates from what is on disk (the marks of what
    // someone else wrote kept) and passes the checker; the one after
    // changes nothing.
    std::string next_runs() {
        std::string problems;
        // What someone else wrote that stands at its name (not kept aside under
        // a name of its own, and named).
        const Snapshot before = snapshot(home);
        const KorvaleOutcome next = make(home, fixture().project);
        if (next.status != 0) problems += "the next run ends " + std::to_string(next.status) + ": " + next.errors + "; ";
        const Snapshot generated = snapshot(home);
        for (const auto& [name, o] : outside) {
            if (!o.versions.back() || o.mark.empty() || !keeps_additions(name) || !generated.count(name)) continue;
            if (!before.count(name) || before.at(name).bytes.find(o.mark) == std::string::npos) continue;
            if (generated.at(name).bytes.find(o.mark) == std::string::npos) problems += name + " lost " + o.mark + " in the next run; ";
        }
        problems += members_missing();
        std::vector<korvale::test_support::ModuleText> modules;
        for (const auto& [name, state] : generated) {
            const std::string ext = extension_of(name);
            if (ext == "FRM" || ext == "FPR" || ext == "PSI" || ext == "DXX" || ext == "DBS")
                modules.push_back(korvale::test_support::ReadModule(home / name));
        }
        for (const std::string& p : korvale::test_support::CheckGeneratedModules(modules, fixture().bases)) problems += p + "; ";
        const KorvaleOutcome after = make(home, fixture().project);
        if (after.status != 0) problems += "the run after ends " + std::to_string(after.status) + ": " + after.errors + "; ";
        for (const std::string& name : differing(generated, snapshot(home), true)) problems += "the run after changed " + name + "; ";
        return problems;
    }

    fs::path home, original, journal, held_journal;
    int clean_status = -1;
    Snapshot clean_files;
    std::vector<Call> calls, held_calls;
    std::map<std::string, Outside> outside;
    std::string held_target;
    KorvaleOutcome other;
};

TEST_P(HeldCall, WhatSomeoneElseWroteStandsOrIsNamed) {
    // States already carried through the next runs, with what they must keep.
    std::set<std::size_t> followed;
    int cases = 0;
    // These two at the exchanges only: there the run has checked the file
    // and what it displaces is checked once more, or stands at its name.
    // (The sanitizer build takes every fourth exchange, and at least one of
    // a run that makes fewer.)
    const bool at_exchanges = act() == Act::SameSizeOldTime || act() == Act::SaveThenKill;
    const long all_exchanges = std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.call == "exchange"; });
    const long exchange_step = kEvery == 1 ? 1 : std::clamp(all_exchanges, 1L, 4L);
    long exchanges = 0;
    for (const Call& clean_call : calls) {
        if (at_exchanges && (clean_call.call != "exchange" || (exchanges++ + static_cast<long>(act())) % exchange_step != 0))
            continue;
        if (!at_exchanges && (clean_call.count + static_cast<long>(act())) % kEvery != 0) continue;
        reset();
        outside.clear();
        held_target.clear();
        const long n = clean_call.count;
        // Before the call; two saves at it and the next one; a file the run
        // looked for made right after it looked.
        const std::string at = act() == Act::SaveTwice       ? std::to_string(n) + "," + std::to_string(n + 1)
                               : act() == Act::MakeLookedFor ? std::to_string(n) + "a"
                               : act() == Act::SaveThenKill  ? std::to_string(n) + "," + std::to_string(n) + "a"
                                                             : std::to_string(n);
        // The call held, as the held run's journal names it: a run makes an
        // open more or less as a file it checks was written a moment before
        // or not (its time may not have moved since), so the calls of two
        // runs need not be the same.
        Call c;
        RunExtras extras{{{"KORVALE_HOLD_AT", at}, {"KORVALE_HOLD_JOURNAL", held_journal.string()}}};
        extras.on_stop = [&](int stop) {
            const std::vector<Call> so_far = read_journal(held_journal);
            if (stop == 1) c = so_far.back();
            act_at(so_far.back(), stop);
            return !(act() == Act::SaveThenKill && stop == 2);
        };
        fs::remove(held_journal);
        KorvaleOutcome out = make(home, fixture().project, extras);
        held_calls = read_journal(held_journal);
        // A run killed: the next one clears away what it left, and must
        // keep (or name) what someone else wrote.
        std::string left_behind;
        if (act() == Act::SaveThenKill) {
            out = make(home, fixture().project);
            for (const auto& [name, state] : snapshot(home))
                if (name.find('@') != std::string::npos && !name.ends_with(".kept")) left_behind += name + " left; ";
        }
        std::string where = std::to_string(n) + " " + c.call;
        for (const std::string& p : c.paths) where += " " + fs::path(p).filename().string();
        SCOPED_TRACE("held at call " + where + " (" + (c.count ? target_of(c) : "none") + ")");
        ++cases;
        if (act() == Act::Nothing || c.count == 0) {
            EXPECT_EQ(out.status, clean_status) << out.errors;
            EXPECT_EQ(differing(clean_files, snapshot(home), false), std::vector<std::string>{}) << out.errors;
            continue;
        }
        // (A project or form file deleted before the run read it ends the run.)
        const bool deleted = std::any_of(outside.begin(), outside.end(), [](const auto& o) { return !o.second.versions.back(); });
        EXPECT_TRUE(out.status == 0 || out.status == 2 || (deleted && out.status == 1)) << out.status << "\n" << out.errors;
        const std::string problems = lost(out, n) + left_behind;
        EXPECT_EQ(problems, "") << out.errors;
        // A file another run left with the very bytes this run leaves
        // there is no change to keep a form for.
        for (const auto& [name, o] : outside) {
            const auto mine = clean_files.find(name);
            if (mine == clean_files.end() || o.versions.back() != mine->second.bytes) continue;
            EXPECT_FALSE(said_changed(out.errors, home / name)) << name << " holds this run's own bytes\n" << out.errors;
        }
        // A form file or project file someone deleted: no run can generate
        // the project until it is back.
        bool gone = false;
        for (const auto& [name, o] : outside) {
            const std::string ext = extension_of(name);
            gone = gone || (!o.versions.back() && (ext == "FRM" || ext == "VBP" || ext == "BAS") && !fs::exists(home / name));
        }
        if (gone || !problems.empty()) continue;
        // The same folder with the same marks to keep behaves the same.
        std::string key;
        for (const auto& [name, state] : snapshot(home)) key += name + '\0' + state.bytes + '\0';
        for (const auto& [name, o] : outside) key += name + '\0' + o.mark + '\0' + (o.versions.back() ? "1" : "0");
        if (!followed.insert(std::hash<std::string>{}(key)).second) continue;
        EXPECT_EQ(next_runs(), "");
    }
    // (A second run of the example replaces nothing: it makes no exchange.)
    if (!at_exchanges || std::any_of(calls.begin(), calls.end(), [](const Call& c) { return c.call == "exchange"; })) {
        EXPECT_GT(cases, 0);
    }
}

// The documentation sub-project (DocVbpPath) is replaced as every file of
// the run: a save of it right before its replacement stands, and the run
// names it and ends with status 2.
TEST(HeldDocumentation, ASaveOfTheSubProjectRightBeforeItsReplacementStands) {
    const fs::path home = folder_for_runs() / ("korvale_held_doc_" + std::to_string(::getuid()) + "_" + std::to_string(::getpid()));
    const fs::path doc = home / "DOCVBP" / "SAMPLE.VBP";
    const fs::path journal = home.string() + ".journal";
    const auto lay_out = [&] {
        fs::remove_all(home);
        copy_folder(KORVALE_EXAMPLES_DIR, home);
        fs::create_directories(home / "cwd");
        fs::create_directories(home / "DOCVBP");
        replace_all(home / "URIAGE.SMR", "CheckOpt = 100", "CheckOpt = 101");
        write_file(home / "KORVALE.INI", "[KORVALE]\r\nDocVbpPath=" + (home / "DOCVBP").string() + "/\r\n");
        // One an earlier run left, which this run replaces.
        write_file(doc, "Type=Exe\r\n");
    };
    lay_out();
    fs::remove(journal);
    ASSERT_EQ(make(home, "SAMPLE.VBP", {{{"KORVALE_HOLD_AT", "0"}, {"KORVALE_HOLD_JOURNAL", journal.string()}}}).status, 0);
    ASSERT_NE(ReadFileBytes(doc), "Type=Exe\r\n");
    // Its replacement, and the calls around it (a run may open a file more or
    // less than another as files were written a moment before or not).
    // (The run names it as the folder's setting and the file name make it.)
    const auto names_doc = [&](const Call& c) {
        return c.paths.size() == 2 && fs::path(c.paths[1]).lexically_normal() == doc;
    };
    // Its replacement is the last of the calls that name it; how many calls
    // come before it varies from run to run (the INI is looked for again
    // once a moment has passed), so the second run is held at every call up
    // to well past it and the save is made at the same call of the file's own.
    long n = 0;
    int replacement = 0;
    std::string named;
    for (const Call& c : read_journal(journal))
        if (names_doc(c)) {
            n = c.count;
            named = c.paths[1];
            ++replacement;
        }
    ASSERT_GT(n, 0);
    lay_out();
    std::string at;
    for (long k = 1; k <= 2 * n + 20; ++k) at += (at.empty() ? "" : ",") + std::to_string(k);
    const std::string theirs = "Type=Exe\r\nModule=THEIRS; THEIRS.BAS\r\n";
    bool saved = false;
    int seen = 0;
    RunExtras extras{{{"KORVALE_HOLD_AT", at}, {"KORVALE_HOLD_JOURNAL", journal.string()}}};
    extras.on_stop = [&](int) {
        const std::vector<Call> so_far = read_journal(journal);
        if (!saved && names_doc(so_far.back()) && ++seen == replacement) {
            write_by_rename(doc, theirs);
            saved = true;
        }
        return true;
    };
    fs::remove(journal);
    const KorvaleOutcome out = make(home, "SAMPLE.VBP", extras);
    EXPECT_TRUE(saved);
    EXPECT_EQ(out.status, 2) << out.errors;
    EXPECT_EQ(ReadFileBytes(doc), theirs);
    EXPECT_TRUE(said_changed(out.errors, named)) << out.errors;
    for (const auto& e : fs::directory_iterator(home / "DOCVBP"))
        EXPECT_EQ(e.path().filename().string().find('@'), std::string::npos) << e.path();
    std::error_code ec;
    fs::remove_all(home, ec);
    fs::remove(journal, ec);
}

INSTANTIATE_TEST_SUITE_P(Runs, HeldCall,
                         ::testing::Combine(::testing::ValuesIn(kFixtures),
                                            ::testing::Values(Act::Nothing, Act::SaveInPlace, Act::SaveByRename,
                                                              Act::CreateOrDelete, Act::LineInPlace, Act::LineByRename,
                                                              Act::SaveTwice, Act::OtherProject, Act::MakeLookedFor,
                                                              Act::SameSizeOldTime, Act::SaveThenKill)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + act_name(std::get<1>(info.param));
                         });

}  // namespace
