// A project generated twice: the second /make changes no byte of any file,
// and every module the runs write loads.  The example project, a synthetic
// project of some hundred forms (the benchmark's generator), and the example
// in a folder with a Japanese name.
#include <gtest/gtest.h>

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

// Every file below the folder and its bytes, by path relative to it, but for
// the run log, which every run appends to, and the run's standard error.
std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir).string();
        if (name == "KORVALE.LOG" || name == "stderr.txt") continue;
        files[name] = ReadFileBytes(entry.path());
    }
    return files;
}

// The names of the files whose bytes differ, or that only one of the two has.
std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before) {
        const auto at = after.find(name);
        if (at == after.end() || at->second != bytes) names.push_back(name);
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) names.push_back(name);
    return names;
}

// Every module a generation writes in the folder: forms, their library and
// item-table modules and the model code.
std::vector<korvale::test_support::ModuleText> generated_modules(const fs::path& dir) {
    std::vector<korvale::test_support::ModuleText> modules;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string ext = korvale::vb::UCase(entry.path().extension().string());
        if (ext == ".FRM" || ext == ".FPR" || ext == ".PSI" || ext == ".DXX" || ext == ".DES" || ext == ".DBS" ||
            ext == ".FRS")
            modules.push_back(korvale::test_support::ReadModule(entry.path()));
    }
    std::sort(modules.begin(), modules.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
    return modules;
}

// The folder of a test, removed at its end; the program folder of its runs.
struct Home {
    Home() {
        static int serial = 0;
        path = korvale::test_support::FreshTestDir("korvale_twice_", "_" + std::to_string(++serial));
        fs::create_directories(path / "cwd");
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    korvale::test_support::KorvaleOutcome make(const fs::path& project) const {
        return korvale::test_support::RunKorvale({"/make", project.string()}, path, path / "cwd",
                                                 path / "cwd" / "stderr.txt");
    }
    // Runs /make on the project twice, each ending with status 0; the second
    // run must change nothing.  A test may look at what the first run wrote.
    void make_twice(const fs::path& project, const std::function<void()>& after_first_run = {}) const {
        const auto first = make(project);
        ASSERT_EQ(first.status, 0) << first.errors;
        if (after_first_run) after_first_run();
        const auto after_first = files_below(path);
        const auto second = make(project);
        ASSERT_EQ(second.status, 0) << second.errors;
        EXPECT_EQ(changed(after_first, files_below(path)), std::vector<std::string>{});
    }
    fs::path path;
};

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool has(const std::vector<std::string>& lines, const std::string& line) { return count(lines, line) > 0; }

TEST(SecondRun, TheExampleGeneratedTwiceChangesNoByte) {
    Home home;
    fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
    const fs::path project = home.path / "SAMPLE.VBP";
    home.make_twice(project);
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(home.path), {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // The program folder holds no framework module: the project file names
    // none, and each run says so once for each, in its log and on standard
    // error.
    const std::vector<std::string> vbp = SjisFileLines(project);
    EXPECT_TRUE(std::none_of(vbp.begin(), vbp.end(), [](const std::string& l) { return l.find("QN_") != std::string::npos; }))
        << ::testing::PrintToString(vbp);
    EXPECT_TRUE(has(vbp, "Module=URIAGE0001; URIAGE.FPR"));
    // Named as the project names the form, ".\TOKUI.FRM".
    EXPECT_TRUE(has(vbp, "Module=TOKUI0001; .\\TOKUI.FPR")) << ::testing::PrintToString(vbp);
    EXPECT_TRUE(has(vbp, "Module=TOKUI0002; .\\TOKUI.PSI")) << ::testing::PrintToString(vbp);
    const std::string app = home.path.string() + "/";
    const std::vector<std::string> log = SjisFileLines(home.path / "KORVALE.LOG");
    const std::string lacks = "!0 プロジェクト " + project.string() + " の中にモジュール QN_PROC.BAS がありません。";
    EXPECT_EQ(count(log, lacks), 2);  // once in each run
    EXPECT_EQ(count(log, "モジュール " + app + "QN_PROC.BAS もないため、プロジェクトファイルに追加できません。"), 2);
    EXPECT_EQ(count(log, "QN_PROC.BAS をプログラムのフォルダ " + app + " に置くか、プロジェクトに加えてください。"), 2);
    EXPECT_EQ(count(log, "!0 プロジェクト " + project.string() + " の中に QN_MSGL0.BAS に相当するモジュールがありません。"),
              2);
    EXPECT_EQ(count(log, "QN_RSMR.BAS をプログラムのフォルダ " + app + " に置くか、プロジェクトに加えてください。"), 2);
    const std::string errors = ReadFileBytes(home.path / "cwd" / "stderr.txt");
    EXPECT_NE(errors.find("QN_MSGL0.BAS をプログラムのフォルダ " + app + " に置くか、プロジェクトに加えてください。"),
              std::string::npos)
        << errors;

    // The documentation describes what the run left: the project's modules
    // as its file lists them (the second form's too), the controls the
    // generation added, no "." steps in a path.
    const std::vector<std::string> doc = SjisFileLines(home.path / "URIAGE.DOC");
    for (const std::string& row : {"URIAGE.FRM  | |" + app, "TOKUI.FRM   | |" + app, "URIAGE.FPR  |G|" + app,
                                   "URIAGE.PSI  |G|" + app, "TOKUI.FPR   |G|" + app, "TOKUI.PSI   |G|" + app})
        EXPECT_EQ(count(doc, row), 1) << row;
    for (const char* control : {"TM_STARTUP", "TX_CURSORREST", "TX_MESSAGE", "TX_MODE", "VS_SCRL", "VS_ESCRL"})
        EXPECT_TRUE(std::any_of(doc.begin(), doc.end(), [&](const std::string& l) { return l.rfind(control, 0) == 0; }))
            << control;
    for (const std::string& line : doc) EXPECT_EQ(line.find("./"), std::string::npos) << line;
}

// The example under the customer id VARNOK, whose forms get the pop-up menu
// SM_ShortCut: the first run's documentation lists the menu as the form
// holds it, so that the second run changes no byte of it either.
TEST(SecondRun, TheExampleUnderTheCustomerIdVarnokGeneratedTwiceChangesNoByte) {
    Home home;
    fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
    for (const char* smr : {"URIAGE.SMR", "TOKUI.SMR"}) {
        const fs::path file = home.path / smr;
        std::string bytes = ReadFileBytes(file);
        const std::size_t at = bytes.find("SpecID = \"KORVALE\"");
        ASSERT_NE(at, std::string::npos) << smr;
        bytes.replace(at, 18, "SpecID = \"VARNOK\"");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    const fs::path project = home.path / "SAMPLE.VBP";
    std::map<std::string, std::vector<std::string>> first_docs;
    home.make_twice(project, [&] {
        for (const char* doc : {"URIAGE.DOC", "TOKUI.DOC"}) first_docs[doc] = SjisFileLines(home.path / doc);
    });
    for (const auto& [doc, lines] : first_docs) {
        for (const char* menu : {"SM_SHORTCUT", "SM_UNDO", "SM_BAR1", "SM_CUT", "SM_COPY", "SM_PASTE", "SM_DELETE",
                                 "SM_BAR2", "SM_SLCTALL"}) {
            const std::regex row(std::string(menu) + " +\\|MENU");
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return std::regex_match(line, row); }),
                      1)
                << doc << ": " << menu;
        }
    }
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(home.path), {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The example seen for the first time (no summary files): the first run
// writes the summary tables its generation used, so the second run changes
// no byte and has nothing to correct in them.
TEST(SecondRun, TheExampleWithoutSummaryFilesGeneratedTwiceChangesNoByte) {
    Home home;
    fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
    for (const char* smr : {"URIAGE.SMR", "TOKUI.SMR"}) ASSERT_TRUE(fs::remove(home.path / smr));
    const fs::path project = home.path / "SAMPLE.VBP";
    home.make_twice(project);
    // Ten rows of five columns in the body are the developer's to set; one
    // row of the extended body until then, as the generation took it.
    EXPECT_TRUE(has(SjisFileLines(home.path / "URIAGE.SMR"), "MaxDetails = 1 1 1 1 1 1 1 1 0 0"));
    EXPECT_TRUE(has(SjisFileLines(home.path / "TOKUI.SMR"), "MaxDetails = 0 0 0 0 1 1 0 0 0 0"));
    const std::vector<std::string> log = SjisFileLines(home.path / "KORVALE.LOG");
    for (const std::string& line : log) EXPECT_EQ(line.find("拡張ボディ部の"), std::string::npos) << line;
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(home.path), {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The item-table and library modules a run leaves have no write permission;
// a later run replaces them all the same, as their owner and not only as
// root, whose write passes every permission: after a change of an item's
// length their new texts stand, still read-only, and no work file stays;
// one the developer made writable is made read-only again in place.
TEST(SecondRun, TheReadOnlyModulesOfAFirstRunAreReplacedByTheNext) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;  // made between the runs, in the folder
        bool new_texts;                                // the modules get new texts (new files)
    } cases[] = {
        {"an item's length", [](const fs::path& dir) {
             const fs::path smr = dir / "URIAGE.SMR";
             std::string bytes = ReadFileBytes(smr);
             const std::string from = "Obj = BD_Suryo 2202 numb 5 ";
             const std::size_t at = bytes.find(from);
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, from.size(), "Obj = BD_Suryo 2202 numb 7 ");
             std::ofstream(smr, std::ios::binary | std::ios::trunc) << bytes;
         }, true},
        {"the modules made writable", [](const fs::path& dir) {
             for (const char* module : {"URIAGE.PSI", "URIAGE.FPR"})
                 fs::permissions(dir / module, fs::perms::owner_write, fs::perm_options::add);
         }, false},
    };
    const fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        const fs::path project = home.path / "SAMPLE.VBP";
        const auto first = home.make(project);
        ASSERT_EQ(first.status, 0) << first.errors;
        std::map<std::string, std::pair<fs::file_time_type, std::string>> before;
        for (const char* module : {"URIAGE.PSI", "URIAGE.FPR"}) {
            const fs::path file = home.path / module;
            EXPECT_EQ(fs::status(file).permissions() & kWrite, fs::perms::none) << module;
            before[module] = {fs::last_write_time(file), ReadFileBytes(file)};
        }
        c.change(home.path);
        const auto second = home.make(project);
        ASSERT_EQ(second.status, 0) << second.errors;
        for (const char* module : {"URIAGE.PSI", "URIAGE.FPR"}) {
            const fs::path file = home.path / module;
            EXPECT_EQ(fs::status(file).permissions() & kWrite, fs::perms::none) << module;
            EXPECT_EQ(ReadFileBytes(file) != before[module].second, c.new_texts) << module;
        }
        if (c.new_texts) {
            const std::vector<std::string> psi = SjisFileLines(home.path / "URIAGE.PSI");
            EXPECT_TRUE(has(psi, "   QN_PSI$(6) = \"BD_Suryo 2202 numb 7 - A R N 0 #,##0 - 1 -\""))
                << ::testing::PrintToString(psi);
        } else {
            // Only the permission was set: the bytes and times stay.
            for (const char* module : {"URIAGE.PSI", "URIAGE.FPR"})
                EXPECT_EQ(fs::last_write_time(home.path / module), before[module].first) << module;
        }
        for (const auto& entry : fs::directory_iterator(home.path))
            EXPECT_EQ(entry.path().string().find("korvale-work"), std::string::npos) << entry.path();
        const auto problems =
            korvale::test_support::CheckGeneratedModules(generated_modules(home.path), {"URIAGE", "TOKUI"});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

// Writes a synthetic project into the folder with the benchmark's generator
// (its options given); the base names of its forms, sorted.
std::vector<std::string> bench_project(const fs::path& dir, std::vector<std::string> options) {
    options.insert(options.begin(), {KORVALE_BENCHGEN, dir.string()});
    EXPECT_EQ(RunProgram(options), 0) << dir;
    std::vector<std::string> bases;
    for (const auto& entry : fs::directory_iterator(dir))
        if (korvale::vb::UCase(entry.path().extension().string()) == ".SMR") bases.push_back(entry.path().stem().string());
    std::sort(bases.begin(), bases.end());
    return bases;
}

// The fields of the MaxDetails line of a summary file.
std::vector<std::string> max_details(const fs::path& smr) {
    for (const std::string& line : SjisFileLines(smr))
        if (line.rfind("MaxDetails = ", 0) == 0) return korvale::vb::Split(line.substr(13), " ");
    return {};
}

// Puts other fields into the MaxDetails line of a summary file; the rest of
// its bytes stay.
void set_max_details(const fs::path& smr, const std::string& fields) {
    std::string bytes = ReadFileBytes(smr);
    const std::size_t at = bytes.find("MaxDetails = ");
    ASSERT_NE(at, std::string::npos) << smr;
    const std::size_t from = at + 13;
    bytes.replace(from, bytes.find("\r\n", from) - from, fields);
    std::ofstream(smr, std::ios::binary | std::ios::trunc) << bytes;
}

// The example's body folded into column blocks, with shown rows that fill
// the blocks and shown rows that do not.  The summary table holds whole rows
// a block, so the first run writes the shown rows rounded to fill the blocks;
// it must also generate with them, and the second run then changes no byte.
// The tail's control and item numbers, in the form module, show the rows the
// generation took: the tail control follows 4 head controls, 5 controls for
// each shown body row and one for each of the 2 shown extended-body rows;
// the tail item follows 4 head items, 5 for each body data row and one for
// each of the 5 extended-body data rows.
TEST(SecondRun, AMultiColumnBodyGeneratedTwiceChangesNoByte) {
    const struct {
        const char* read;
        const char* written;
        const char* tail_check;
    } cases[] = {
        {"10 3 5 2 2 1 1 5 1 0", "10 4 5 2 2 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(26, 59, True)"},   // 1.5 a block
        {"12 4 5 2 3 1 1 5 1 0", "12 3 5 2 3 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(21, 69, True)"},   // 1.33
        {"10 5 5 2 2 1 1 5 1 0", "10 6 5 2 2 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(36, 59, True)"},   // 2.5
        {"10 7 5 2 3 1 1 5 1 0", "10 6 5 2 3 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(36, 59, True)"},   // 2.33
        {"20 10 5 2 3 1 1 5 1 0", "20 9 5 2 3 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(51, 109, True)"},  // 3.33
        {"10 4 5 2 2 1 1 5 1 0", "10 4 5 2 2 1 1 5 1 0", "Call QN_CheckSub2_URIAGE(26, 59, True)"},   // 2 blocks of 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Home home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        set_max_details(home.path / "URIAGE.SMR", c.read);
        // The first run generates with the counts it writes.
        home.make_twice(home.path / "SAMPLE.VBP", [&] {
            EXPECT_EQ(korvale::vb::Join(max_details(home.path / "URIAGE.SMR"), " "), c.written);
            const std::vector<std::string> code = SjisFileLines(home.path / "URIAGE.FPR");
            EXPECT_TRUE(std::any_of(code.begin(), code.end(), [&](const std::string& l) {
                return l.find(c.tail_check) != std::string::npos;
            })) << c.tail_check;
        });
        const auto problems =
            korvale::test_support::CheckGeneratedModules(generated_modules(home.path), {"URIAGE", "TOKUI"});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

// A synthetic project whose forms fold their bodies into 2, 3 or 4 column
// blocks, most with shown rows that do not fill the blocks: generated twice,
// both runs end with status 0 and the second changes no byte.
TEST(SecondRun, FormsWithMultiColumnBodiesGeneratedTwiceChangeNoByte) {
    Home home;
    const fs::path dir = home.path / "bench";
    const std::vector<std::string> bases = bench_project(dir, {"--forms", "12", "--controls", "20", "--seed", "5"});
    ASSERT_EQ(bases.size(), 12u);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const fs::path smr = dir / (bases[i] + ".SMR");
        std::vector<std::string> fields = max_details(smr);
        ASSERT_EQ(fields.size(), 10u) << smr;
        fields[1] = std::to_string(5 + i % 4);  // 5 to 8 shown rows
        fields[4] = std::to_string(2 + i % 3);  // in 2 to 4 column blocks
        fields[8] = "1";                        // a block width
        set_max_details(smr, korvale::vb::Join(fields, " "));
    }
    home.make_twice(dir / "BENCH.VBP");
    for (const std::string& base : bases) {
        const std::vector<std::string> fields = max_details(dir / (base + ".SMR"));
        ASSERT_EQ(fields.size(), 10u) << base;
        EXPECT_EQ(std::stoi(fields[1]) % std::stoi(fields[4]), 0) << base << ": " << korvale::vb::Join(fields, " ");
    }
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(dir), bases);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A synthetic project of new forms (the benchmark's generator without its
// summary files), each with a body and an extended body, generated twice.
TEST(SecondRun, NewFormsWithExtendedBodiesGeneratedTwiceChangeNoByte) {
    Home home;
    const fs::path dir = home.path / "bench";
    const std::vector<std::string> bases = bench_project(dir, {"--forms", "20", "--controls", "20", "--seed", "11"});
    for (const std::string& base : bases) fs::remove(dir / (base + ".SMR"));
    ASSERT_EQ(bases.size(), 20u);
    home.make_twice(dir / "BENCH.VBP");
    for (const std::string& base : bases) {
        const std::vector<std::string> smr = SjisFileLines(dir / (base + ".SMR"));
        const auto max_details = std::find_if(smr.begin(), smr.end(), [](const std::string& l) {
            return l.rfind("MaxDetails = ", 0) == 0;
        });
        ASSERT_NE(max_details, smr.end()) << base;
        EXPECT_EQ(*max_details, "MaxDetails = 1 1 1 1 1 1 1 1 0 0") << base;
    }
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(dir), bases);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A synthetic project of 200 forms (the benchmark's generator, as bench/run
// writes it, with fewer controls a form): its project file lists more than
// 600 members once generated, and is read and generated again.
TEST(SecondRun, AProjectOfTwoHundredFormsGeneratedTwiceChangesNoByte) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "400 runs' worth of generation: the plain build runs it";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "400 runs' worth of generation: the plain build runs it";
#endif
#endif
    Home home;
    const fs::path dir = home.path / "bench";
    ASSERT_EQ(RunProgram({KORVALE_BENCHGEN, dir.string(), "--forms", "200", "--controls", "20", "--seed", "7"}), 0) << dir;
    home.make_twice(dir / "BENCH.VBP");

    const std::vector<std::string> vbp = SjisFileLines(dir / "BENCH.VBP");
    EXPECT_EQ(std::count_if(vbp.begin(), vbp.end(),
                            [](const std::string& l) {
                                return l.rfind("Module=B", 0) == 0 && (l.ends_with(".FPR") || l.ends_with(".PSI"));
                            }),
              400);
    EXPECT_EQ(count(vbp, "Module=B2000001; B200.FPR"), 1);
    std::vector<std::string> bases;
    for (int i = 1; i <= 200; ++i) {
        char base[8];
        std::snprintf(base, sizeof base, "B%03d", i);
        bases.push_back(base);
    }
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(dir), bases);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A project whose lines name a form's modules by another path to the same
// files ("TOKUI.FPR" beside the form the project names ".\TOKUI.FRM", as
// the build before wrote them) keeps those lines, byte for byte.
TEST(SecondRun, ModuleLinesThatNameTheSameFilesAnotherWayStay) {
    Home home;
    fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
    const fs::path project = home.path / "SAMPLE.VBP";
    home.make_twice(project, [&] {
        std::string bytes = ReadFileBytes(project);
        for (const char* module : {"TOKUI.FPR", "TOKUI.PSI"}) {
            const std::size_t at = bytes.find(std::string("; .\\") + module + "\r\n");
            ASSERT_NE(at, std::string::npos) << module;
            bytes.erase(at + 2, 2);
        }
        std::ofstream(project, std::ios::binary | std::ios::trunc) << bytes;
    });
    const std::vector<std::string> vbp = SjisFileLines(project);
    EXPECT_TRUE(has(vbp, "Module=TOKUI0001; TOKUI.FPR")) << ::testing::PrintToString(vbp);
    EXPECT_TRUE(has(vbp, "Module=TOKUI0002; TOKUI.PSI")) << ::testing::PrintToString(vbp);
    EXPECT_FALSE(has(vbp, "Module=TOKUI0001; .\\TOKUI.FPR")) << ::testing::PrintToString(vbp);
}

// The example in a folder named 売上: its module lines name the companion
// files beside the project file, as in a folder of any other name.
TEST(SecondRun, AProjectInAFolderWithAJapaneseName) {
    Home home;
    const fs::path dir = home.path / "売上";
    fs::create_directories(dir);
    fs::copy(KORVALE_EXAMPLES_DIR, dir, fs::copy_options::recursive);
    home.make_twice(dir / "SAMPLE.VBP");
    const std::vector<std::string> vbp = SjisFileLines(dir / "SAMPLE.VBP");
    for (const char* line : {"Module=URIAGE0001; URIAGE.FPR", "Module=URIAGE0002; URIAGE.PSI",
                             "Module=TOKUI0001; .\\TOKUI.FPR", "Module=TOKUI0002; .\\TOKUI.PSI"})
        EXPECT_EQ(count(vbp, line), 1) << line << "\n" << ::testing::PrintToString(vbp);
    const auto problems = korvale::test_support::CheckGeneratedModules(generated_modules(dir), {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
