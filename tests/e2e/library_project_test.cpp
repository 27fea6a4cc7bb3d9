// korvale /make writing a form's per-screen library module and rewriting the
// project file: the library's head and declarations, the form's module lines
// placed before the end of the module list, the title, the library kept
// read-only, and a second run that changes no byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/generated_module_check.h"
#include "support/fixture_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using korvale::test_support::FixtureRun;
using korvale::test_support::ReadFileBytes;
using korvale::test_support::SjisFileLines;

// The fixture gen_order: a Visual Basic 5 project in the bas flavour that
// lists QN_PROC, QN_RSMR and the message library, with the form FR_Order.frm
// (one head and one tail item) and its summary file, title "受注入力".
struct OrderRun : ::testing::Test {
    int make() { return r.run({"/make", r.project("ORDER.VBP")}); }
    // Every file of the project folder but the run log, by name.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(r.home))
            if (e.is_regular_file() && e.path().filename() != "KORVALE.LOG")
                all[e.path().filename().string()] = ReadFileBytes(e.path());
        return all;
    }

    FixtureRun r{"gen_order"};
    const fs::path& home = r.home;
};

TEST_F(OrderRun, LibraryWrittenAndProjectFileRewrittenOnce) {
    ASSERT_EQ(make(), 0) << r.errors;

    EXPECT_EQ(SjisFileLines(home / "ORDER.VBP"), (std::vector<std::string>{
                                                     "Type=Exe",
                                                     "Form=FR_Order.frm",
                                                     "Module=QN_PROC; QN_PROC.BAS",
                                                     "Module=QN_RSMR; QN_RSMR.BAS",
                                                     "Module=QN_MSGL0; QN_MSGL0.BAS",
                                                     "Module=Order0001; FR_Order.FPR",
                                                     "Module=Order0002; FR_Order.PSI",
                                                     "IconForm=\"FR_Order\"",
                                                     "Startup=\"FR_Order\"",
                                                     "Title=\"受注入力\"",
                                                     "ExeName32=\"Order.exe\"",
                                                     "Name=\"Order\"",
                                                 }));

    const fs::path fpr = home / "FR_Order.FPR";
    const std::vector<std::string> lib = SjisFileLines(fpr);
    const std::vector<std::string> head = {"Attribute VB_Name = \"Order0001\"",
                                           "Option Explicit",
                                           "'KORVALE 生成モジュール Copyright (C) KORVALE",
                                           "'",
                                           "'単プロジェクトごとの共通ライブラリ",
                                           "Public PP_Order As clsPP",
                                           "Public CP_Order(2 + 0 + 0 + 1) As clsCP",
                                           "Public CQ_Order(2) As String",
                                           ""};
    ASSERT_GE(lib.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lib.begin(), lib.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(fs::status(fpr).permissions() & fs::perms::owner_write, fs::perms::none);

    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* name : {"FR_Order.frm", "FR_Order.FPR", "FR_Order.PSI"})
        modules.push_back(korvale::test_support::ReadModule(home / name));
    // The calls of the library's routines are not checked yet: the routines
    // already written call others whose writers are still being added.
    const auto problems = korvale::test_support::CheckGeneratedModules(modules, {});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // A second run rewrites the read-only library and changes no byte.
    const auto first = files();
    ASSERT_EQ(make(), 0) << r.errors;
    EXPECT_EQ(files(), first);
    EXPECT_EQ(fs::status(fpr).permissions() & fs::perms::owner_write, fs::perms::none);
}

}  // namespace
