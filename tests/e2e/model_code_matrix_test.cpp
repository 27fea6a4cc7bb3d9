// The model code of every storage kind and option as a batch run writes it:
// korvale /make over the example and the fixture projects with their summary
// settings changed, and the checker reading every module the run wrote, all
// the project's modules together.  A case is one run; each is a test of its
// own, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "generated_form_text.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::ModuleText;

// A change to one summary file: a setting ("CheckOpt", "FileSys", "SpecID")
// given a new value, or the key mark put on an item (setting "K"); or a line
// added at the end of a module (setting "+").
struct Edit {
    const char* file;
    const char* setting;
    const char* value;
};

// Modules (the generated ones in the order the run writes them, then the
// developer's that the project lists) that each declare the names.
struct Clash {
    std::vector<std::string> modules;
    const char* names;  // as the run lists them
};

struct MatrixCase {
    const char* name;
    const char* source;   // "example", or a folder of tests/fixtures/e2e
    const char* project;  // the project file
    std::vector<Edit> edits;
    std::vector<std::string> form_bases;
    std::vector<std::string> written;  // files the run must write
    std::vector<std::string> absent;   // files it must not write
    bool run_twice = false;            // a second run must leave every file as the first left it
    // The generated modules that each declare DB_Err, in the order the run
    // writes them: the checker finds that name declared twice among them.
    std::vector<std::string> db_err_in = {};
    // The names the run must tell as declared by several modules, and only
    // those: Visual Basic would refuse the modules side by side.
    std::vector<Clash> told = {};
};

// The lines of a summary file in UTF-8, and back in Shift-JIS with CR LF.
std::vector<std::string> summary_lines(const fs::path& file) { return korvale::test_support::SjisFileLines(file); }

void write_summary(const fs::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << korvale::vb::utf8_to_cp932(text);
}

// "Obj = <item> 2202 numb 6 - A R N 0 - - N 1": the eleventh field after the
// item's name is its selection-list kind.
::testing::AssertionResult apply(const fs::path& dir, const Edit& e) {
    const fs::path file = dir / e.file;
    std::vector<std::string> lines = summary_lines(file);
    if (std::string(e.setting) == "+") {
        lines.push_back(e.value);
        write_summary(file, lines);
        return ::testing::AssertionSuccess();
    }
    bool done = false;
    for (std::string& line : lines) {
        if (std::string(e.setting) == "K") {
            if (line.rfind(std::string("Obj = ") + e.value + " ", 0) != 0) continue;
            std::vector<std::string> f = korvale::vb::Split(line, " ");
            if (f.size() < 13) return ::testing::AssertionFailure() << "short row: " << line;
            f[12] = "K";
            line = korvale::vb::Join(f, " ");
            done = true;
        } else if (line.rfind(std::string(e.setting) + " = ", 0) == 0) {
            line = std::string(e.setting) + " = " + e.value;
            done = true;
        }
    }
    if (!done) return ::testing::AssertionFailure() << e.file << ": no " << e.setting << " " << e.value;
    write_summary(file, lines);
    return ::testing::AssertionSuccess();
}

// How often text stands in s.
std::size_t count_of(const std::string& s, const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
    return n;
}

bool module_file(const fs::path& p) {
    static const std::regex ext(R"(\.(frm|fpr|psi|dxx|des|dbs|frs|bas|cls|dob)$)", std::regex::icase);
    return std::regex_search(p.filename().string(), ext);
}

// Every file of the folder (below it too) and its bytes.
std::map<fs::path, std::string> snapshot(const fs::path& dir) {
    std::map<fs::path, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[e.path()] = korvale::test_support::ReadFileBytes(e.path());
    return files;
}

struct ModelCodeMatrix : ::testing::TestWithParam<MatrixCase> {};

TEST_P(ModelCodeMatrix, EveryModuleTheRunWritesLoadsWithTheOthers) {
    const MatrixCase& c = GetParam();
    const fs::path home = korvale::test_support::FreshTestDir("korvale_matrix_", std::string("_") + c.name);
    const fs::path source = std::string(c.source) == "example"
                                ? fs::path(KORVALE_EXAMPLES_DIR)
                                : fs::path(KORVALE_FIXTURES_DIR) / "e2e" / c.source;
    fs::copy(source, home, fs::copy_options::recursive);
    for (const Edit& e : c.edits) ASSERT_TRUE(apply(home, e));
    const fs::path cwd = home / "cwd";
    fs::create_directories(cwd);

    const std::map<fs::path, std::string> before = snapshot(home);
    const auto out = korvale::test_support::RunKorvale({"/make", (home / c.project).string()}, home, cwd,
                                                       home / "stderr.txt");
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(out.status, 0) << out.errors << ::testing::PrintToString(summary_lines(home / "KORVALE.LOG"));

    std::vector<ModuleText> modules;
    for (const auto& [path, bytes] : snapshot(home)) {
        if (!module_file(path)) continue;
        const auto old = before.find(path);
        if (old != before.end() && old->second == bytes) continue;
        modules.push_back(korvale::test_support::ReadModule(path));
    }
    for (const std::string& file : c.written) EXPECT_TRUE(fs::exists(home / file)) << file;
    for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(home / file)) << file;
    std::vector<std::string> problems =
        korvale::test_support::CheckGeneratedModules(modules, c.form_bases, {.whole_project = true});
    // The word of the run on a Public name that a generated module and another
    // module of the project declare: only for the modules that do, each
    // named, in one warning; the checker finds DB_Err (and nothing else)
    // declared twice among exactly the generated modules that declare it.
    const std::string log = korvale::vb::Join(summary_lines(home / "KORVALE.LOG"), "\n");
    constexpr const char* kClash = " は、どれも Public な名前 ";
    if (c.told.empty()) {
        EXPECT_EQ(log.find(kClash), std::string::npos) << log;
    } else {
        for (const Clash& clash : c.told) {
            // The generated modules, then the developer's own (.BAS here).
            std::vector<std::string> made, own;
            for (const std::string& file : clash.modules)
                (file.ends_with(".BAS") ? own : made).push_back((home / file).string());
            const std::string told = "生成したモジュール " + korvale::vb::Join(made, "、") +
                                     (own.empty() ? "" : " と、プロジェクトの標準モジュール " + korvale::vb::Join(own, "、")) +
                                     kClash + clash.names + " を宣言しています。";
            EXPECT_NE(log.find(told + "\n"), std::string::npos) << log;
            EXPECT_NE(out.errors.find("korvale: " + told + "\n"), std::string::npos) << out.errors;
        }
        EXPECT_EQ(count_of(log, kClash), c.told.size()) << log;
        EXPECT_EQ(count_of(log, "同じ名前のプロシジャは一つのライブラリルーチンにまとめ"), 1u) << "told once";
        EXPECT_NE(out.errors.find("korvale: 同じ名前のプロシジャは一つのライブラリルーチンにまとめ"), std::string::npos)
            << out.errors;
    }
    if (!c.db_err_in.empty()) {
        std::string modules_alt;
        for (const std::string& file : c.db_err_in) modules_alt += (modules_alt.empty() ? "" : "|") + file;
        const std::regex excused("^(" + modules_alt + ")\\([0-9]+\\): DB_ERR は (" + modules_alt +
                                 ") でも Public に宣言されています$");
        const auto twice = std::partition(problems.begin(), problems.end(),
                                          [&](const std::string& p) { return !std::regex_match(p, excused); });
        EXPECT_EQ(problems.end() - twice, static_cast<std::ptrdiff_t>(c.db_err_in.size() - 1))
            << ::testing::PrintToString(problems);
        problems.erase(twice, problems.end());
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    if (c.run_twice) {
        const std::map<fs::path, std::string> first = snapshot(home);
        ASSERT_EQ(korvale::test_support::RunKorvale({"/make", (home / c.project).string()}, home, cwd, home / "stderr.txt")
                      .status,
                  0);
        for (const auto& [path, bytes] : snapshot(home)) {
            if (!module_file(path)) continue;
            const auto old = first.find(path);
            EXPECT_TRUE(old != first.end() && old->second == bytes) << path;
        }
    }
    fs::remove_all(home);
}

const std::vector<std::string> kExampleForms = {"URIAGE.FRM", "URIAGE.FPR", "URIAGE.PSI",
                                                "TOKUI.FRM",  "TOKUI.FPR",  "TOKUI.PSI"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The body of MEISAI widened to 100 columns: 94 virtual body items beside
// its six, of character and numeric type by turns.
std::vector<Edit> wide_body(const char* file_sys) {
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> r;
        for (int k = 1; k <= 94; ++k) {
            const std::string n = std::to_string(k);
            const std::string name = "BV_Hinmei_" + std::string(3 - n.size(), '0') + n;
            r.push_back("VObj = " + name + (k % 2 ? " 2202 code 8 - A L N U - - N 1" : " 2202 numb 6 - A R N 0 - - N 1"));
        }
        return r;
    }();
    std::vector<Edit> edits = {{"MEISAI.SMR", "FileSys", file_sys}};
    for (const std::string& row : rows) edits.push_back({"MEISAI.SMR", "+", row.c_str()});
    return edits;
}

const MatrixCase kCases[] = {
    {"ExampleRandomFile", "example", "SAMPLE.VBP",
     {{"URIAGE.SMR", "CheckOpt", "110"}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"URIAGE.Dxx", "URIAGE.des", "TOKUI.Dxx", "TOKUI.des"}),
     {}},
    {"ExampleWithoutModelCode", "example", "SAMPLE.VBP",
     {{"TOKUI.SMR", "CheckOpt", "100"}, {"URIAGE.SMR", "FileSys", "\"2\""}, {"TOKUI.SMR", "FileSys", "\"2\""}},
     {"URIAGE", "TOKUI"},
     kExampleForms,
     {"URIAGE.Dxx", "TOKUI.Dxx", "TOKUI.des", "ODBC0000.DBS"}},
    // Both forms on a Jet database: each screen-parts module has its own
    // DB_Err, as the model code is written.
    {"ExampleTwoJetForms", "example", "SAMPLE.VBP",
     {{"URIAGE.SMR", "CheckOpt", "110"},
      {"URIAGE.SMR", "FileSys", "\"1\""},
      {"TOKUI.SMR", "CheckOpt", "110"},
      {"TOKUI.SMR", "FileSys", "\"1\""}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"URIAGE.Dxx", "URIAGE.des", "TOKUI.Dxx", "TOKUI.des"}),
     {},
     false,
     {"URIAGE.Dxx", "TOKUI.Dxx"},
     {{{"URIAGE.Dxx", "TOKUI.Dxx"}, "DB_Err"},
      {{"URIAGE.Dxx", "SAMPLE.BAS"}, "URIAGE_Append"},
      {{"TOKUI.Dxx", "SAMPLE.BAS"}, "TOKUI_Append"}}},
    // An ODBC form beside a Jet form: the shared ODBC module's DB_Err and the
    // Jet screen-parts module's.
    {"ExampleJetBesideOdbc", "example", "SAMPLE.VBP",
     {{"URIAGE.SMR", "CheckOpt", "110"}, {"URIAGE.SMR", "FileSys", "\"2\""}, {"TOKUI.SMR", "FileSys", "\"1\""}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"URIAGE.Dxx", "URIAGE.des", "ODBC0000.DBS", "TOKUI.Dxx", "TOKUI.des"}),
     {},
     false,
     {"ODBC0000.DBS", "TOKUI.Dxx"},
     {{{"ODBC0000.DBS", "TOKUI.Dxx"}, "DB_Err"},
      {{"URIAGE.Dxx", "SAMPLE.BAS"}, "URIAGE_Append"},
      {{"TOKUI.Dxx", "SAMPLE.BAS"}, "TOKUI_Append"}}},
    // A Jet form beside the developer's module that the project lists with a
    // Public DB_Err of its own.
    {"ExampleJetBesideTheDevelopersDbErr", "example", "SAMPLE.VBP",
     {{"TOKUI.SMR", "FileSys", "\"1\""},
      {"SAMPLE.BAS", "+", "Public Function DB_Err(ByVal MMsg$) As Integer"},
      {"SAMPLE.BAS", "+", "    DB_Err = 0"},
      {"SAMPLE.BAS", "+", "End Function"}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"TOKUI.Dxx", "TOKUI.des"}),
     {"URIAGE.Dxx"},
     false,
     {},
     {{{"TOKUI.Dxx", "SAMPLE.BAS"}, "TOKUI_Append、DB_Err"}}},
    // The developer's module declares the item-table module's procedure of
    // a form, and DB_Err where VB does not compile it (#If False, a #Const
    // of 0, the #Else of Win32): the first is told with the item-table
    // module, the others are no clash.
    {"ExampleBesideTheDevelopersItemTableProcedure", "example", "SAMPLE.VBP",
     {{"TOKUI.SMR", "FileSys", "\"1\""},
      {"SAMPLE.BAS", "+", "Public Sub QN_PSIR_TOKUI()"},
      {"SAMPLE.BAS", "+", "End Sub"},
      {"SAMPLE.BAS", "+", "#If False Then"},
      {"SAMPLE.BAS", "+", "Public Function DB_Err(ByVal MMsg$) As Integer"},
      {"SAMPLE.BAS", "+", "End Function"},
      {"SAMPLE.BAS", "+", "#End If"},
      {"SAMPLE.BAS", "+", "#Const OwnDbErr = 0"},
      {"SAMPLE.BAS", "+", "#If OwnDbErr Then"},
      {"SAMPLE.BAS", "+", "Public Function DB_Err(ByVal MMsg$) As Integer"},
      {"SAMPLE.BAS", "+", "End Function"},
      {"SAMPLE.BAS", "+", "#ElseIf Win32 Then"},
      {"SAMPLE.BAS", "+", "#Else"},
      {"SAMPLE.BAS", "+", "Public Function DB_Err(ByVal MMsg$) As Integer"},
      {"SAMPLE.BAS", "+", "End Function"},
      {"SAMPLE.BAS", "+", "#End If"}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"TOKUI.Dxx", "TOKUI.des"}),
     {"URIAGE.Dxx"},
     false,
     {},
     {{{"TOKUI.PSI", "SAMPLE.BAS"}, "QN_PSIR_TOKUI"}, {{"TOKUI.Dxx", "SAMPLE.BAS"}, "TOKUI_Append"}}},
    {"ExampleJet", "example", "SAMPLE.VBP",
     {{"URIAGE.SMR", "CheckOpt", "110"}, {"URIAGE.SMR", "FileSys", "\"1\""}, {"URIAGE.SMR", "K", "HD_DenNo"}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms, {"URIAGE.Dxx", "DenNo.des", "DenNo.FRS", "TOKUI.Dxx", "TOKUI.des"}),
     {},
     false,
     {},
     {{{"URIAGE.Dxx", "SAMPLE.BAS"}, "URIAGE_Append"}}},
    // The customer code has an Open routine of its own: both forms write
    // its access module TokuCd.DBS beside their key's.  The shared module
    // serves both forms, and a second run rewrites none of the modules.
    {"ExampleTwoOdbcForms", "example", "SAMPLE.VBP",
     {{"URIAGE.SMR", "CheckOpt", "110"},
      {"URIAGE.SMR", "FileSys", "\"2\""},
      {"URIAGE.SMR", "K", "HD_DenNo"},
      {"TOKUI.SMR", "FileSys", "\"2\""},
      {"SAMPLE.BAS", "+", "Public Function TokuCd_Open()"},
      {"SAMPLE.BAS", "+", "End Function"}},
     {"URIAGE", "TOKUI"},
     with(kExampleForms,
          {"URIAGE.Dxx", "DenNo.des", "DenNo.FRS", "TOKUI.Dxx", "TOKUI.des", "TokuCd.DBS", "ODBC0000.DBS"}),
     {},
     true,
     {},
     {{{"URIAGE.Dxx", "SAMPLE.BAS"}, "URIAGE_Append"}, {{"TOKUI.Dxx", "SAMPLE.BAS"}, "TOKUI_Append"}}},
    {"OrderOdbcKeyOnTheOnlyHeadColumn", "gen_order", "ORDER.VBP",
     {{"FR_Order.SMR", "CheckOpt", "011"}, {"FR_Order.SMR", "FileSys", "\"2\""}, {"FR_Order.SMR", "K", "HD_OrderNo"}},
     {"Order"},
     {"FR_Order.Dxx", "OrderNo.des", "OrderNo.FRS", "ODBC0000.DBS"},
     {}},
    {"OrderJet", "gen_order", "ORDER.VBP",
     {{"FR_Order.SMR", "CheckOpt", "011"}, {"FR_Order.SMR", "FileSys", "\"1\""}, {"FR_Order.SMR", "K", "HD_OrderNo"}},
     {"Order"},
     {"FR_Order.Dxx", "OrderNo.des"},
     {}},
    {"OrderRandomFile", "gen_order", "ORDER.VBP",
     {{"FR_Order.SMR", "CheckOpt", "010"}},
     {"Order"},
     {"FR_Order.Dxx", "Order.des"},
     {}},
    {"OrderVarnok", "gen_order", "ORDER.VBP",
     {{"FR_Order.SMR", "CheckOpt", "010"}, {"FR_Order.SMR", "SpecID", "\"VARNOK\""}},
     {"Order"},
     {"Order.des", "Order.csv"},
     {"FR_Order.Dxx"}},
    {"BodyOnlyOdbc", "gen_body", "MEISAI.VBP",
     {{"MEISAI.SMR", "FileSys", "\"2\""}},
     {"MEISAI"},
     {"MEISAI.Dxx", "MEISAI.des", "ODBC0000.DBS"},
     {}},
    // One statement of the SQL builder and the statement heads of the
    // body's 100 columns would pass Visual Basic's limits on one statement
    // and one line.
    {"WideBodyOdbc", "gen_body", "MEISAI.VBP",
     wide_body("\"2\""),
     {"MEISAI"},
     {"MEISAI.Dxx", "MEISAI.des", "ODBC0000.DBS"},
     {},
     true},
    {"BodyOnlyJet", "gen_body", "MEISAI.VBP",
     {{"MEISAI.SMR", "FileSys", "\"1\""}},
     {"MEISAI"},
     {"MEISAI.Dxx", "MEISAI.des"},
     {}},
    {"BodyOnlyRandomFile", "gen_body", "MEISAI.VBP",
     {},
     {"MEISAI"},
     {"MEISAI.Dxx", "MEISAI.des"},
     {}},
    // An item named as the random-file record's own member Flag: the key item
    // HD_Flag with its selection list; the virtual item HV_Memo has an Open
    // routine of its own, so that its access module Memo.DBS is written too.
    {"ItemsNamedAsTheRandomRecordsOwnFields", "gen_flag", "SLIP.VBP",
     {{"SLIP.SMR", "K", "HD_Flag"}},
     {"Slip"},
     {"SLIP.Dxx", "Flag.des", "Flag.FRS", "Memo.DBS"},
     {}},
    // A body item named as the body's copy of the key, Flagx.
    {"JetItemNamedAsTheKeyCopy", "gen_flag", "SLIP.VBP",
     {{"SLIP.SMR", "FileSys", "\"1\""},
      {"SLIP.SMR", "K", "HD_Flag"},
      {"SLIP.SMR", "+", "VObj = BV_Flagx 2202 code 5 - A L N U - - N 1"}},
     {"Slip"},
     {"SLIP.Dxx", "Flag.des", "Flag.FRS", "Memo.DBS"},
     {}},
    {"OdbcItemNamedAsTheKeyCopy", "gen_flag", "SLIP.VBP",
     {{"SLIP.SMR", "FileSys", "\"2\""},
      {"SLIP.SMR", "K", "HD_Flag"},
      {"SLIP.SMR", "+", "VObj = HV_Flagx 2202 code 5 - A L N U - - N 1"}},
     {"Slip"},
     {"SLIP.Dxx", "Flag.des", "Flag.FRS", "Memo.DBS", "ODBC0000.DBS"},
     {}},
    // The host-message buffer of a head item Flag_C beside Flag, whose
    // attribute is Str_Flag_C.
    {"VarnokItemNamedAsAnothersAttribute", "gen_flag", "SLIP.VBP",
     {{"SLIP.SMR", "SpecID", "\"VARNOK\""}, {"SLIP.SMR", "+", "VObj = HV_Flag_C 2202 code 5 - A L N U - - N 1"}},
     {"Slip"},
     {"Slip.des", "Slip.csv"},
     {"SLIP.Dxx"}},
};

INSTANTIATE_TEST_SUITE_P(Runs, ModelCodeMatrix, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

}  // namespace
