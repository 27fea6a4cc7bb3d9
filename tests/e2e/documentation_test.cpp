// The documentation file of a batch generation as a user gets it: one .DOC per
// form in the documentation folder that the INI file names (a Windows-style
// value in upper case, found on disk without regard to case), and a folder
// that is not there reported without stopping the generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "shell/gen_execute.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"

namespace {

namespace fs = std::filesystem;

using korvale::test_support::SjisFileLines;

// A fixture project of tests/fixtures/e2e in a fresh temporary folder, which
// is also the program folder; its INI file names the documentation folder.
struct DocRun {
    // doc_path: the documentation folder's name in the INI file, below home.
    DocRun(const std::string& fixture, const std::string& doc_path) {
        static int serial = 0;
        home = korvale::test_support::FreshTestDir("korvale_doc_", "_" + std::to_string(++serial));
        fs::copy(fs::path(KORVALE_FIXTURES_DIR) / "e2e" / fixture, home, fs::copy_options::recursive);
        fs::create_directories(home / "cwd");
        std::ofstream(home / "KORVALE.INI", std::ios::binary)
            << "[KORVALE]\r\nDocPath=" + (home / doc_path).string() + "\r\n";
    }
    ~DocRun() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    int make(const std::string& project) {
        const auto out = korvale::test_support::RunKorvale({"/make", (home / project).string()}, home, home / "cwd",
                                                           home / "cwd" / "stderr.txt");
        errors = out.errors;
        return out.status;
    }
    std::vector<std::string> log() const { return SjisFileLines(home / "KORVALE.LOG"); }

    fs::path home;
    std::string errors;
};

// The problems the module checker finds in the form ITEM's generated modules.
std::vector<std::string> item_module_problems(const fs::path& home) {
    using korvale::test_support::ReadModule;
    return korvale::test_support::CheckGeneratedModules(
        {ReadModule(home / "ITEM.FRM"), ReadModule(home / "ITEM.FPR"), ReadModule(home / "ITEM.PSI")}, {});
}

// The lines from the first one that is first onwards, n of them.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& first, std::size_t n) {
    const auto at = std::find(lines.begin(), lines.end(), first);
    if (at == lines.end()) return {};
    return std::vector<std::string>(at, at + static_cast<long>(std::min<std::size_t>(n, lines.end() - at)));
}

TEST(DocumentationRun, MakeWritesEachFormsDocumentationInTheDocumentationFolder) {
    // The INI value as a user types it, in another case than the folder on disk.
    DocRun r("gen_shop", "Docs");
    fs::create_directories(r.home / "docs");
    const std::string project = (r.home / "SHOP.VBP").string();
    const std::string folder = r.home.string() + "/";
    ASSERT_NE(r.make("SHOP.VBP"), -1) << r.errors;

    for (const char* form : {"ITEM", "ORDER"}) {
        SCOPED_TRACE(form);
        const std::string of = std::string("(") + form + ".FRM; " + project + ")";
        EXPECT_FALSE(fs::exists(r.home / (std::string(form) + ".DOC")));
        const std::vector<std::string> lines = SjisFileLines(r.home / "docs" / (std::string(form) + ".DOC"));
        ASSERT_GE(lines.size(), 5u);
        // Both forms have the long layout (the summary file's LongItemN, or
        // its default for Visual Basic 5).
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
                  (std::vector<std::string>{"総括表 " + of, "", std::string(107, '-'),
                                            "種|    名前" + std::string(33, ' ') +
                                                "|入出|   型   | 項目長  |E|A|F|C|P|B|      フォーマット      |S",
                                            std::string(107, '=')}));
        // The modules of the project file as the run leaves it, the
        // generated ones of both forms too.  The project file names the
        // second form ".\ORDER.FRM" (and so its modules): it lies in the
        // project's folder.
        EXPECT_EQ(section(lines, "モジュール一覧 " + of, 16),
                  (std::vector<std::string>{"モジュール一覧 " + of, "", std::string(80, '-'), "モジュール名|#|  パス",
                                            std::string(80, '='), "ITEM.FRM    | |" + folder,
                                            "ORDER.FRM   | |" + folder, "ITEM.FPR    |G|" + folder,
                                            "ITEM.PSI    |G|" + folder, "ORDER.FPR   |G|" + folder,
                                            "ORDER.PSI   |G|" + folder, std::string(80, '-'), "#: モジュールの種別",
                                            "G: 自動生成されたモジュール", "M: KORVALE ライブラリモジュール", ""}));
        EXPECT_EQ(lines.back(), "");
    }
    EXPECT_TRUE(item_module_problems(r.home).empty()) << ::testing::PrintToString(item_module_problems(r.home));
}

TEST(DocumentationRun, AMissingDocumentationFolderIsLoggedTheFormGeneratedAndTheRunFails) {
    DocRun r("gen_merge", "nowhere");
    const std::string project = (r.home / "MERGE.VBP").string();
    const int status = r.make("MERGE.VBP");
    EXPECT_EQ(status, korvale::shell::kExitSeriousError) << r.errors;

    const std::vector<std::string> lines = r.log();
    const std::string message = "!0 INI ファイルの DocPath の指定 " + (r.home / "NOWHERE" / "ITEM.DOC").string() +
                                " に誤りがあるために、ドキュメントの出力ができません。";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), message), 1);
    // The generation went on and completed.
    static const std::regex done("^◎ .*\\(ITEM\\.FRM\\) の生成処理が完了しました。.*$");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return std::regex_match(l, done); }),
              1);
    EXPECT_FALSE(fs::exists(r.home / "NOWHERE"));
    EXPECT_FALSE(fs::exists(r.home / "ITEM.DOC"));
    EXPECT_TRUE(item_module_problems(r.home).empty()) << ::testing::PrintToString(item_module_problems(r.home));
}

}  // namespace
