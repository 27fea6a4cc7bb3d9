// The documentation file: its place, its reports per edition, the frame and
// the rows of each report, and what a file that cannot be written does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_driver.h"
#include "analysis/item_table.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "tools/doc/doc_write.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::tools {
namespace {

namespace fs = std::filesystem;
using vb::Variant;

// Each report title ends with this text, built from G_FormFile and G_ProjPath as SetUp sets them.
// titles() also finds the title lines by it, so a change to either value in SetUp has to be made
// here too.
const std::string kOf = "(ORDER.FRM; C:\\APP\\SALES.VBP)";
std::string dashes(std::size_t n) { return std::string(n, '-'); }
std::string equals(std::size_t n) { return std::string(n, '='); }

// Read in order, the letters give the positions of the 22 flag characters: O is flag 0, c is flag
// 8 and F is flag 21. Case matters, as c (Check) and C (CheckC), d and D, and k and K are
// different flags.
const std::vector<std::string> kFlagLegend = {
    "O: Open,  V: InitVal,  k: Skip,  P: Prompt,  H: Help,",
    "S: SList,  R: RelInf,  M: Master,  c: Check,  d: Derived,",
    "T: Term,  X: Close,  B: BeginPrg,  I: Init,  N: NextCtrl,",
    "U: UnPrompt,  G: GetEvent,  C: CheckC,  D: DerivedC,",
    "L: DblClick,  K: KeyPreview,  F: Furigana",
};

// One summary row as the cells hold it; nullopt is an empty cell.
using Cell = std::optional<Variant>;
// The fields stand in the order of the screen's cells. add_row copies them by position and the
// tests fill them by position, so a field moved or added here must be changed in both places.
struct Row {
    Cell prefix, abbr, ext, inout, type, length1, length2, autoent, align, fixed, cls, precheck, block, format, slist;
};

// An existing file is emptied first, and binary mode keeps the CR LF of the text as given.
void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// CR LF follows the last line as well, so an empty string at the end of the list stands for a
// blank line in the file. The text is joined in UTF-8 and converted in one go, which lets a test
// compare the file byte for byte, encoding included.
std::string bytes_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return vb::utf8_to_cp932(text);
}

// An item-table entry with the flags given as 22 characters.
std::string item_entry(const std::string& name, const std::string& flags) { return "000" + flags + "    " + name; }

// The names used here without a declaration, such as shell, box, state, log and m, come from the
// AnalysisMessages base. Bases are built before members, so they exist by the time env is made
// from them.
struct DocTest : ::testing::Test, test_support::AnalysisMessages {
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_doc_");
        log_in(dir);
        shell.G_ProductName = "KORVALE";
        // These two values make up the text in brackets after each title, which kOf repeats.
        a.project.G_ProjPath = "C:\\APP\\SALES.VBP";
        a.project.G_FormFile = "ORDER.FRM";
        // The documentation file takes this path with .DOC added, so with no DocPath folder set it
        // is ORDER.DOC in the test's own folder.
        a.project.G_FormPathNoExt = (dir / "ORDER").string();
        a.form.G_FormBase = "Order";
        // "0" selects the short layout; tests of the long one set "1", which widens the name
        // columns by 29 positions.
        a.settings.G_LongItemN = "0";
    }
    void TearDown() override {
        // The log file lies in the folder about to be removed, so it is closed first. The removal
        // takes an error code so that a failure there does not throw out of the teardown.
        analysis::LogClose(log);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Appends one row to the screen's summary. LastDe serves as the number of rows so far, so a
    // test that sets it to 0 starts again with no rows.
    void add_row(const Row& r) {
        // The order must match the cells of a screen row, since only the position k ties a value
        // to its column.
        const Cell cells[] = {r.prefix, r.abbr,  r.ext,      r.inout, r.type,   r.length1, r.length2, r.autoent,
                              r.align,  r.fixed, r.cls, r.precheck, r.block, r.format,  r.slist};
        for (int k = 0; k < 15; ++k) {
            // A row takes 15 cells, the first starting at index 7: row 0 fills 7 to 21 and row 1
            // fills 22 to 36. Empty cells are written as Null rather than skipped, so a row reused
            // after LastDe is set back keeps no value of the earlier case.
            qnvb.CP.at(static_cast<std::size_t>(7 + 15 * qnvb.PP.LastDe + k)).CuVal =
                cells[k] ? *cells[k] : Variant::null();
        }
        // Raised after the cells are filled, because the index above needs the number of rows
        // before this one.
        ++qnvb.PP.LastDe;
    }

    // Closes the log before reading it back, so that what was written is in the file. The last
    // test calls this once per case and looks for a new message each time, so it relies on the log
    // taking messages again after a close.
    std::vector<std::string> log_lines() {
        analysis::LogClose(log);
        return test_support::SjisFileLines(dir / "KORVALE.LOG");
    }

    fs::path dir;
    // a and qnvb must stay above env: members are initialised in the order of their declaration,
    // and env is built from both.
    analysis::AnalysisState a;
    runtime::ScreenQNVB qnvb;
    // Tests change a, shell and qnvb after this is built and expect the reports to follow, so env
    // has to look at these objects and not at a snapshot of them.
    DocEnv env{a, shell, qnvb, m, a.controls};
};

// A plain head row whose columns other than the ones a case changes are set.
Row plain_row() {
    // Prints as "HD|OrderNo  ---|2202|code    |   8 ----|A|L|N|U|-|1|" followed by 24 dashes, a
    // bar and a dash: a cell left empty shows as dashes in its column's width.
    return Row{"HD", "OrderNo", std::nullopt, "2202", "code", Variant(8), std::nullopt, "A", "L", "N", "U", "-", "1",
               std::nullopt, std::nullopt};
}

// With no rows, a report is still written: title, blank line, rule, heading, double rule, closing
// rule, legend if it has one, then two blank lines. G_Spec is left as it is, which gives the
// standard edition.
TEST_F(DocTest, EmptyFormOfTheStandardEditionGivesEveryReportWithItsFrame) {
    DocWrite(env);
    const std::vector<std::string> want = {
        "総括表 " + kOf,
        "",
        dashes(78),
        "種|    名前    |入出|   型   | 項目長  |E|A|F|C|P|B|      フォーマット      |S",
        equals(78),
        dashes(78),
        "",
        "",
        "モジュール一覧 " + kOf,
        "",
        dashes(80),
        "モジュール名|#|  パス",
        equals(80),
        dashes(80),
        "#: モジュールの種別",
        "G: 自動生成されたモジュール",
        "M: KORVALE ライブラリモジュール",
        "",
        "",
        "項目部品ルーチン一覧表 " + kOf,
        "",
        dashes(55),
        "ｵﾌﾞｼﾞｪｸﾄ名 |O|V|k|P|H|S|R|M|c|d|T|X|B|I|N|U|G|C|D|L|K|F",
        equals(55),
        dashes(55),
        kFlagLegend[0],
        kFlagLegend[1],
        kFlagLegend[2],
        kFlagLegend[3],
        kFlagLegend[4],
        "",
        "",
        "項目部品ルーチンとモジュールの対応表 " + kOf,
        "",
        dashes(80),
        "項目部品ルーチン名|*|モジュール名|  パス",
        equals(80),
        dashes(80),
        "*: オーバライド、またはフォーム略称修飾あり",
        "",
        "",
        "項目部品ルーチンのパラメタ一覧 " + kOf,
        "",
        dashes(80),
        "項目部品ルーチン名|  パラメタ",
        equals(80),
        dashes(80),
        "",
        "",
        "画面部品ルーチンとモジュールの対応表 " + kOf,
        "",
        dashes(80),
        "画面部品ルーチン名|*|モジュール名|  パス",
        equals(80),
        dashes(80),
        "*: オーバライド、またはフォーム略称修飾あり",
        "",
        "",
        "画面部品ルーチンのパラメタ一覧 " + kOf,
        "",
        dashes(80),
        "画面部品ルーチン名|  パラメタ",
        equals(80),
        dashes(80),
        "",
        "",
        "KORVALE オブジェクト一覧 " + kOf,
        "",
        dashes(80),
        "ｵﾌﾞｼﾞｪｸﾄ名   |  ｵﾌﾞｼﾞｪｸﾄ型",
        equals(80),
        dashes(80),
        "",
        "",
    };
    // Compared as raw bytes, so the Shift-JIS encoding, the CR LF and the two blank lines at the
    // end are checked along with the text.
    EXPECT_EQ(test_support::ReadFileBytes(dir / "ORDER.DOC"), bytes_of(want));
    EXPECT_TRUE(box.shown().empty());
    EXPECT_FALSE(state.output_failed);
}

// The 13 columns are 2, 12, 4, 8, 9, six of 1, 24 and 1 positions wide, 66 together; with 12 bars
// between them that is the 78 of the rules. The name column holds the name in 9 positions and the
// extension in 3, so "BodyAmount" with 10 makes its row 79 wide: a long name is not cut, while a
// long format is.
TEST_F(DocTest, SummaryRowsShowEachColumnInItsWidth) {
    struct Case {
        const char* what;
        Row row;
        std::string want;
    } cases[] = {
        {"empty second length, extension, format and list", plain_row(),
         "HD|OrderNo  ---|2202|code    |   8 ----|A|L|N|U|-|1|------------------------|-"},
        {"every column filled",
         Row{"BD", "Qty", "ABC", "2222", "numb", Variant(5), Variant(2), "A", "R", "N", "0", "-", "1", "#,##0", "S"},
         "BD|Qty      ABC|2222|numb    |   5    2|A|R|N|0|-|1|#,##0                   |S"},
        {"a short name of 10 positions pushes the extension out",
         Row{"BD", "BodyAmount", "X", "2222", "numb", Variant(10), std::nullopt, "A", "R", "N", "0", "-", "1",
             std::nullopt, std::nullopt},
         "BD|BodyAmountX  |2222|numb    |  10 ----|A|R|N|0|-|1|------------------------|-"},
        {"double-byte names and types count two positions a character",
         Row{"TL", "受注額", std::nullopt, "0202", "日付", Variant(10), std::nullopt, "A", "L", "N", "9", "-", "1",
             "ggge年mm月dd日", std::nullopt},
         "TL|受注額   ---|0202|日付    |  10 ----|A|L|N|9|-|1|ggge年mm月dd日          |-"},
        {"a format of 30 positions keeps its first 24 characters",
         Row{"HD", "Memo", std::nullopt, "2202", "code", Variant(30), std::nullopt, "A", "L", "N", "A", "-", "1",
             "123456789012345678901234567890", std::nullopt},
         "HD|Memo     ---|2202|code    |  30 ----|A|L|N|A|-|1|123456789012345678901234|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the row of the case before, so that the new row is again the first one.
        qnvb.PP.LastDe = 0;
        add_row(c.row);
        DocLines lines;
        DocSummary(env, lines);
        // One row makes 9 lines: five of heading, the row at index 5, the closing rule at 6 and
        // two blank lines. The assertion stops the test before an index could run past the end.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[5], c.want);
        EXPECT_EQ(lines[6], dashes(78));
    }
}

TEST_F(DocTest, LongLayoutWidensTheSummaryNameColumn) {
    a.settings.G_LongItemN = "1";
    add_row(plain_row());
    DocLines lines;
    DocSummary(env, lines);
    ASSERT_EQ(lines.size(), 9u);
    // 78 + 29 = 107. The name column grows from 12 to 41 positions: "OrderNo" and 31 spaces make
    // 38, and the extension takes the last 3.
    EXPECT_EQ(lines[2], dashes(107));
    EXPECT_EQ(lines[3], "種|    名前" + std::string(33, ' ') +
                            "|入出|   型   | 項目長  |E|A|F|C|P|B|      フォーマット      |S");
    EXPECT_EQ(lines[4], equals(107));
    EXPECT_EQ(lines[5], "HD|OrderNo" + std::string(31, ' ') +
                            "---|2202|code    |   8 ----|A|L|N|U|-|1|------------------------|-");
}

// The flag column adds a bar and 22 positions to the short layout, 78 + 23 = 101, and the width
// stays so although the long layout is asked for.
TEST_F(DocTest, SummaryWithFlagsShowsTheItemsRoutineFlagsInTheShortLayoutAlways) {
    a.settings.G_LongItemN = "1";  // no long variant
    std::string flags(22, ' ');
    flags[0] = flags[8] = flags[21] = '1';  // Open, Check, Furigana
    // The row "orderno" with prefix HD finds the entry HD_OrderNo, so prefix and name are joined
    // by "_" and compared without regard to case. An entry whose flags are '0' prints blanks, as
    // does the row HV Extra, which has no entry.
    a.items.G_Item = {item_entry("HD_OrderNo", flags), item_entry("HD_Name", std::string(22, '0'))};
    add_row(Row{"HD", "orderno", std::nullopt, "2202", "code", Variant(8), std::nullopt, "A", "L", "N", "U", "-", "1",
                std::nullopt, std::nullopt});
    add_row(Row{"HD", "Name", std::nullopt, "2202", "name", Variant(20), std::nullopt, "M", "L", "N", "N", "-", "1",
                std::nullopt, std::nullopt});
    add_row(Row{"HV", "Extra", std::nullopt, "0000", "code", Variant(2), std::nullopt, "A", "L", "N", "U", "-", "1",
                std::nullopt, std::nullopt});
    DocLines lines;
    DocSummaryFlags(env, lines);
    const std::vector<std::string> want = {
        "総括表 " + kOf,
        "",
        dashes(101),
        "種|    名前    |入出|   型   | 項目長  |E|A|F|C|P|B|      フォーマット      |S|OVkPHSRMcdTXBINUGCDLKF",
        equals(101),
        "HD|orderno  ---|2202|code    |   8 ----|A|L|N|U|-|1|------------------------|-|O       c            F",
        "HD|Name     ---|2202|name    |  20 ----|M|L|N|N|-|1|------------------------|-|" + std::string(22, ' '),
        "HV|Extra    ---|0000|code    |   2 ----|A|L|N|U|-|1|------------------------|-|" + std::string(22, ' '),
        dashes(101),
        "OVKPHSRMcdTXBINUGCD: 項目部品ルーチンの有無",
        kFlagLegend[0],
        kFlagLegend[1],
        kFlagLegend[2],
        kFlagLegend[3],
        kFlagLegend[4],
        "",
        "",
    };
    EXPECT_EQ(lines, want);
}

// The rows come from the item table alone; no summary rows are added here.
TEST_F(DocTest, ItemRoutineListHasARowOfFlagsPerItem) {
    std::string flags(22, ' ');
    flags[1] = flags[21] = '1';  // InitVal, Furigana
    a.items.G_Item = {item_entry("HD_OrderNo1", flags), item_entry("BD_Qty", std::string(22, ' '))};
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "long" : "short");
        a.settings.G_LongItemN = wide ? "1" : "0";
        DocLines lines;
        DocItemRtnList(env, lines);
        // Five lines of heading, two rows, a rule, five legend lines and two blank lines make 15,
        // which puts the legend at 8 to 12.
        ASSERT_EQ(lines.size(), 15u);
        // 22 flags with a bar before each take 44 positions. The name column adds 11 in the short
        // layout (55) and 40 in the long one (84).
        EXPECT_EQ(lines[2], dashes(wide ? 84 : 55));
        EXPECT_EQ(lines[3],
                  "ｵﾌﾞｼﾞｪｸﾄ名" + std::string(wide ? 30 : 1, ' ') + "|O|V|k|P|H|S|R|M|c|d|T|X|B|I|N|U|G|C|D|L|K|F");
        const std::string pad(wide ? 29 : 0, ' ');
        // A name of 11 positions fills the short column exactly.
        EXPECT_EQ(lines[5], "HD_OrderNo1" + pad + "| |V| | | | | | | | | | | | | | | | | | | |F");
        EXPECT_EQ(lines[6], "BD_Qty     " + pad + "| | | | | | | | | | | | | | | | | | | | | | ");
        // The end of the range is exclusive: 8 up to 13 takes the five legend lines.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 13), kFlagLegend);
    }
}

// The path is split into name and folder at the last separator, "/" or "\", and "." steps inside
// the folder are dropped: "C:\APP\.\sub\.\B.BAS" shows B.BAS in C:\APP\sub\. A bare name such as
// MAIN.BAS has an empty folder. .FPR and .PSI files get the mark G.
TEST_F(DocTest, ModuleListMarksGeneratedAndLibraryModules) {
    // A member the project file names ".\A.BAS" is shown in its folder.
    a.project.G_Module = {"/p/ORDER.FRM", "/p/lib/QN_PROC.BAS", "/p/ORDER.FPR", "/p/QN_ORDER.PSI", "MAIN.BAS",
                          "C:\\APP\\受注処理.BAS", "/p/./A.BAS", "C:\\APP\\.\\sub\\.\\B.BAS"};
    struct Case {
        const char* edition;
        const char* product;
        std::string library_row;
        std::string legend;
    } cases[] = {
        {"", "KORVALE", "QN_PROC.BAS |M|/p/lib/", "M: KORVALE ライブラリモジュール"},
        {"pqm", "ｕｘａ", "QN_PROC.BAS |E|/p/lib/", "E: ｕｘａ ライブラリモジュール"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // Edition pqm marks library modules E where the standard edition has M, and the legend
        // changes with it. The product name in the legend comes from G_ProductName.
        shell.G_Spec = c.edition;
        shell.G_ProductName = c.product;
        DocLines lines;
        DocModuleList(env, lines);
        const std::vector<std::string> want = {
            "モジュール一覧 " + kOf,
            "",
            dashes(80),
            "モジュール名|#|  パス",
            equals(80),
            "ORDER.FRM   | |/p/",
            c.library_row,
            "ORDER.FPR   |G|/p/",
            "QN_ORDER.PSI|G|/p/",
            "MAIN.BAS    | |",
            "受注処理.BAS| |C:\\APP\\",
            "A.BAS       | |/p/",
            "B.BAS       | |C:\\APP\\sub\\",
            dashes(80),
            "#: モジュールの種別",
            "G: 自動生成されたモジュール",
            c.legend,
            "",
            "",
        };
        EXPECT_EQ(lines, want);
    }
}

// Routines of items and of the screen, with and without parameters, marked
// and not, one of an object of 12 positions and one without a folder.
void fill_catalogue(analysis::RoutineCatalogue& c) {
    // An entry reads: f or F, "_", the object, ";", the routine, ":", the parameters with a comma
    // after each, "?" and the module's path. A capital F gives the mark 1 in the * column.
    // "F_Amount;DERIVED:Amount,Qty,?/p/lib/CALC.BAS" becomes AMOUNT DERIVED, marked, with
    // parameters Amount,Qty and module CALC.BAS in /p/lib/.
    c.G_RtnKey = {
        "f_Qty;CHECK:Qty,?/p/ORDER.BAS",
        "F_Amount;DERIVED:Amount,Qty,?/p/lib/CALC.BAS",
        "f_ORDER;UPDATE:,?/p/MAIN.BAS",
        "f_OK;GETEVENT:,?/p/MAIN.BAS",
        "f_Total;RELCHECK:Total,?/p/MAIN.BAS",
        "f_ABCDEFGHIJKL;CHECK:x,?MOD.BAS",
    };
}

// CHECK and DERIVED entries are expected in the item tables, and UPDATE, GETEVENT and RELCHECK in
// the screen tables, in catalogue order. Object names turn to upper case but parameters keep
// theirs, without the comma after the last one. Object and routine are padded to 9 positions; the
// object of 12 is not cut and pushes its routine to the right.
TEST_F(DocTest, RoutineTablesSplitItemAndScreenRoutines) {
    fill_catalogue(a.catalogue);
    DocLines lines;
    DocRtnTables(env, lines);
    const std::string legend = "*: オーバライド、またはフォーム略称修飾あり";
    const std::vector<std::string> want = {
        "項目部品ルーチンとモジュールの対応表 " + kOf,
        "",
        dashes(80),
        "項目部品ルーチン名|*|モジュール名|  パス",
        equals(80),
        "QTY      CHECK    | |ORDER.BAS   |/p/",
        "AMOUNT   DERIVED  |1|CALC.BAS    |/p/lib/",
        "ABCDEFGHIJKLCHECK    | |MOD.BAS     |",
        dashes(80),
        legend,
        "",
        "",
        "項目部品ルーチンのパラメタ一覧 " + kOf,
        "",
        dashes(80),
        "項目部品ルーチン名|  パラメタ",
        equals(80),
        "QTY      CHECK    |Qty",
        "AMOUNT   DERIVED  |Amount,Qty",
        "ABCDEFGHIJKLCHECK    |x",
        dashes(80),
        "",
        "",
        "画面部品ルーチンとモジュールの対応表 " + kOf,
        "",
        dashes(80),
        "画面部品ルーチン名|*|モジュール名|  パス",
        equals(80),
        "ORDER    UPDATE   | |MAIN.BAS    |/p/",
        "OK       GETEVENT | |MAIN.BAS    |/p/",
        "TOTAL    RELCHECK | |MAIN.BAS    |/p/",
        dashes(80),
        legend,
        "",
        "",
        "画面部品ルーチンのパラメタ一覧 " + kOf,
        "",
        dashes(80),
        "画面部品ルーチン名|  パラメタ",
        equals(80),
        "ORDER    UPDATE   |",
        "OK       GETEVENT |",
        "TOTAL    RELCHECK |Total",
        dashes(80),
        "",
        "",
    };
    EXPECT_EQ(lines, want);
}

TEST_F(DocTest, LongLayoutWidensOnlyTheItemRoutineTables) {
    fill_catalogue(a.catalogue);
    a.settings.G_LongItemN = "1";
    DocLines lines;
    DocRtnTables(env, lines);
    ASSERT_EQ(lines.size(), 46u);
    const std::string wide_head = "項目部品ルーチン名" + std::string(29, ' ');
    // 80 + 29 = 109; the routine column grows from 18 to 47 positions, with the object in 38 of
    // them and the routine in 9.
    EXPECT_EQ(lines[2], dashes(109));
    EXPECT_EQ(lines[3], wide_head + "|*|モジュール名|  パス");
    EXPECT_EQ(lines[5], "QTY" + std::string(35, ' ') + "CHECK    | |ORDER.BAS   |/p/");
    EXPECT_EQ(lines[15], wide_head + "|  パラメタ");
    EXPECT_EQ(lines[17], "QTY" + std::string(35, ' ') + "CHECK    |Qty");
    // From here on the screen tables are checked, which keep their 80 positions.
    EXPECT_EQ(lines[25], dashes(80));
    EXPECT_EQ(lines[26], "画面部品ルーチン名|*|モジュール名|  パス");
    EXPECT_EQ(lines[28], "ORDER    UPDATE   | |MAIN.BAS    |/p/");
}

// One table here joins what the other editions split in two: module, mark, routine and parameters
// in one row. The module is repeated on each of its rows, as MAIN.BAS shows, and the folder is
// left out.
TEST_F(DocTest, ModuleFirstRoutineTablesOfEditionPqm) {
    fill_catalogue(a.catalogue);
    a.settings.G_LongItemN = "1";  // no long variant
    DocLines lines;
    DocModuleRtnTables(env, lines);
    const std::string legend = "*: オーバライド、またはフォーム略称修飾あり";
    const std::vector<std::string> want = {
        "モジュールと項目部品ルーチン／パラメタの対応表 " + kOf,
        "",
        dashes(80),
        "モジュール名|*|項目部品ルーチン名|  パラメタ",
        equals(80),
        "ORDER.BAS   | |QTY      CHECK    |Qty",
        "CALC.BAS    |1|AMOUNT   DERIVED  |Amount,Qty",
        "MOD.BAS     | |ABCDEFGHIJKLCHECK    |x",
        dashes(80),
        legend,
        "",
        "",
        "モジュールと画面部品ルーチン／パラメタの対応表 " + kOf,
        "",
        dashes(80),
        "モジュール名|*|画面部品ルーチン名|  パラメタ",
        equals(80),
        "MAIN.BAS    | |ORDER    UPDATE   |",
        "MAIN.BAS    | |OK       GETEVENT |",
        "MAIN.BAS    | |TOTAL    RELCHECK |Total",
        dashes(80),
        legend,
        "",
        "",
    };
    EXPECT_EQ(lines, want);
}

// The name column is 13 positions wide, or 42 in the long layout, and the rules grow by the same
// 29, from 80 to 109.
TEST_F(DocTest, ObjectListShowsEachControlInUpperCaseWithItsClass) {
    auto control = [](const char* name, const char* cls) {
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjClass = cls;
        return r;
    };
    a.controls.G_Obj = {control("CM_Execute", "COMMANDBUTTON"), control("FR_Order", "FORM"),
                        control("HD_OrderNo", "TEXTBOX")};
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "long" : "short");
        a.settings.G_LongItemN = wide ? "1" : "0";
        DocLines lines;
        DocObjectList(env, lines);
        const std::string pad(wide ? 29 : 0, ' ');
        const std::vector<std::string> want = {
            "KORVALE オブジェクト一覧 " + kOf,
            "",
            dashes(wide ? 109 : 80),
            "ｵﾌﾞｼﾞｪｸﾄ名" + std::string(wide ? 32 : 3, ' ') + "|  ｵﾌﾞｼﾞｪｸﾄ型",
            equals(wide ? 109 : 80),
            "CM_EXECUTE   " + pad + "|COMMANDBUTTON",
            "FR_ORDER     " + pad + "|FORM",
            "HD_ORDERNO   " + pad + "|TEXTBOX",
            dashes(wide ? 109 : 80),
            "",
            "",
        };
        EXPECT_EQ(lines, want);
    }
}

// The titles of the reports in a documentation file, in order.
std::vector<std::string> titles(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        // The length is tested first because the sizes are unsigned: for a line shorter than kOf
        // the subtraction would wrap round to a huge position and compare would throw.
        if (l.size() > kOf.size() && l.compare(l.size() - kOf.size(), kOf.size(), kOf) == 0) {
            // The space before the bracket stays in the title, which is why the expected titles
            // end with one.
            out.push_back(l.substr(0, l.size() - kOf.size()));
        }
    }
    return out;
}

// Edition pqm has four reports, its routine tables being the joined ones; wvk has the eight of the
// standard edition.
TEST_F(DocTest, EachEditionWritesItsSetOfReports) {
    fill_catalogue(a.catalogue);
    struct Case {
        const char* edition;
        std::vector<std::string> titles;
    } cases[] = {
        {"pqm",
         {"総括表 ", "モジュール一覧 ", "モジュールと項目部品ルーチン／パラメタの対応表 ",
          "モジュールと画面部品ルーチン／パラメタの対応表 "}},
        {"wvk",
         {"総括表 ", "モジュール一覧 ", "項目部品ルーチン一覧表 ", "項目部品ルーチンとモジュールの対応表 ",
          "項目部品ルーチンのパラメタ一覧 ", "画面部品ルーチンとモジュールの対応表 ", "画面部品ルーチンのパラメタ一覧 ",
          "KORVALE オブジェクト一覧 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        shell.G_Spec = c.edition;
        // Both cases write the same ORDER.DOC, so the second also depends on the first file being
        // replaced.
        DocWrite(env);
        const std::vector<std::string> lines = test_support::SjisFileLines(dir / "ORDER.DOC");
        EXPECT_EQ(titles(lines), c.titles);
        // The summary of edition pqm has its flag column.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], dashes(std::string(c.edition) == "pqm" ? 101 : 78));
    }
}

TEST_F(DocTest, DocPathFolderTakesTheFileInItsLinuxSpelling) {
    fs::create_directories(dir / "docs");
    // The INI value is kept in upper case; the folder is found without regard to case.
    a.folders.G_DocPath = analysis::IniFolder((dir / "docs").string());
    // This folder is not created, so the test can tell from its absence that nothing was written
    // beside the form.
    a.project.G_FormPathNoExt = (dir / "forms" / "ORDER").string();
    // The folder is on disk as "docs" and the setting says "DOCS"; the result must have the
    // spelling on disk, since Linux tells the two apart.
    EXPECT_EQ(DocFilePath(env.messages.files, a), (dir / "docs" / "ORDER.DOC").string());
    DocWrite(env);
    EXPECT_TRUE(fs::exists(dir / "docs" / "ORDER.DOC"));
    EXPECT_FALSE(fs::exists(dir / "forms"));
}

TEST_F(DocTest, SecondRunReplacesTheFileWhole) {
    // Three rows make the first file longer than the second, so remains of the first would show.
    for (int i = 0; i < 3; ++i) add_row(plain_row());
    DocWrite(env);
    qnvb.PP.LastDe = 0;
    DocWrite(env);
    const std::vector<std::string> lines = test_support::SjisFileLines(dir / "ORDER.DOC");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5], dashes(78));  // no rows left of the first run
    // The file ends with two blank lines. SjisFileLines drops only the empty piece after the final
    // CR LF, so the last line it returns is still a blank one.
    EXPECT_EQ(lines.back(), "");
}

TEST_F(DocTest, UnwritableFileIsReportedKeptAndMarksTheRun) {
    const fs::path doc = dir / "ORDER.DOC";
    const std::string doc_path = doc.string();
    struct Case {
        const char* what;
        // Takes the fixture as an argument and runs just before DocWrite, so a case sets up its
        // own obstacle on top of the common state.
        std::function<void(DocTest&)> arrange;
        std::string message;  // the start of the text shown and logged
    } cases[] = {
        {"a DocPath folder that does not exist",
         [](DocTest& t) { t.a.folders.G_DocPath = analysis::IniFolder((t.dir / "missing").string()); },
         "INI ファイルの DocPath の指定 " + (dir / "MISSING" / "ORDER.DOC").string() +
             " に誤りがあるために、ドキュメントの出力ができません。"},
        {"a read-only documentation file in the folder DocPath names",
         [doc](DocTest& t) {
             t.a.folders.G_DocPath = analysis::IniFolder(t.dir.string());
             // The file must be written before its write permission is taken away, or the stream
             // could not open it.
             write_bytes(doc, "old\r\n");
             fs::permissions(doc, fs::perms::owner_write, fs::perm_options::remove);
         },
         "INI ファイルの DocPath の指定 " + doc_path + " に誤りがあるために、ドキュメントの出力ができません。"},
        // Where DocPath is not set, it is not blamed: the file and the reason are named.
        {"a read-only documentation file beside the form",
         [doc](DocTest&) {
             write_bytes(doc, "old\r\n");
             fs::permissions(doc, fs::perms::owner_write, fs::perm_options::remove);
         },
         "ドキュメント " + doc_path + " がオープンできないため、出力できません。\r\n(アクセスが拒否されました)"},
        {"a folder where the documentation file goes, beside the form",
         [doc](DocTest&) { fs::create_directory(doc); },
         "ドキュメント " + doc_path + " がオープンできないため、出力できません。\r\n(ファイルではなくフォルダです)"},
        {"a character Shift-JIS cannot hold",
         [doc](DocTest& t) {
             write_bytes(doc, "old\r\n");
             // The bytes are one character in UTF-8. The project path appears in the title, the
             // first line of the file, hence the "1 行目" in the message. The dot after \x80 also
             // ends the hex escape; a hex digit there would be taken into it.
             t.a.project.G_ProjPath = "C:\\APP\\\xF0\x9F\x98\x80.VBP";  // an emoji in the title line
         },
         "ドキュメント " + doc_path + " の出力中にエラーが発生しました。\r\n(1 行目: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        // Reads as "" where there is no file or a folder is in its place, so the comparison after
        // the run also shows that no file was made.
        const std::string before = test_support::ReadFileBytes(doc);
        DocWrite(env);

        ASSERT_EQ(box.shown().size(), 1u);
        // Only the start is compared, as the wording after the line number in the last case is
        // left open.
        EXPECT_EQ(box.shown()[0].prompt.substr(0, c.message.size()), c.message);
        EXPECT_EQ(box.shown()[0].style, 48);
        EXPECT_TRUE(state.output_failed);
        // The old content must survive also where the text itself cannot be converted, not just
        // where the file cannot be opened.
        EXPECT_EQ(test_support::ReadFileBytes(doc), before);
        // A message may run over two lines, and log_lines gives the log line by line, so only the
        // message's first line can be looked for, after the log's "!0 " prefix.
        const std::string logged = "!0 " + vb::Split(c.message, "\r\n")[0];
        const std::vector<std::string> log = log_lines();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& l) { return l.substr(0, logged.size()) == logged; }));

        box.clear_shown();
        // DocWrite sets this mark and the cases share one fixture; left set, it would make the
        // next case's check pass by itself.
        state.output_failed = false;
        // A lone backslash counts as no DocPath: the cases that follow expect the message that
        // names the file and the reason, not the INI setting.
        a.folders.G_DocPath = "\\";
        a.project.G_ProjPath = "C:\\APP\\SALES.VBP";
        // Gives back the write permission the read-only cases took away. The check is needed
        // because a case may leave nothing at this path, and permissions throws on a missing file.
        if (fs::exists(doc)) fs::permissions(doc, fs::perms::owner_write, fs::perm_options::add);
        // Removes the file or the empty folder of the case, so that the next one can put its own
        // there; a path with nothing at it is no error.
        fs::remove(doc);
    }
}

}  // namespace
}  // namespace korvale::tools
