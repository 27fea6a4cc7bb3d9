/*
 * Feeds Visual Basic modules, copied from fixtures or written on the spot, to the module scan and
 * checks what it leaves behind: catalogue entries, item flags, aliases, prompts, log lines and
 * error codes. A procedure header becomes a catalogue entry, is passed to the recorded hooks for
 * other routines, or is dropped. Controls and items must be in their tables before the scan,
 * because a routine's name is matched against them. State lasts for a whole test, so tests that
 * scan repeatedly reset whatever the next check depends on. The last two tests call the library
 * version check and the header parser directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "analysis/module_scan.h"
#include "modscan_harness.h"
#include "vb/errors.h"

namespace korvale::analysis::modscan_test {
namespace {

using ::testing::ElementsAre;

// Gives every test the same three items and one button to match routine names against.
class ModuleScanTest : public ScanHarness {
protected:
    // The base SetUp comes first because it creates the folder, the log and the recording hooks.
    // The order of the items matters too: flags_of(0), (1) and (2) mean Qty, Price and Amount in
    // the tests.
    void SetUp() override {
        ScanHarness::SetUp();
        add_items({"BD_Qty", "BD_Price", "BD_Amount"});
        // A control without an item entry, which is enough for Save_GetEvent and Save_GetDblC to
        // be registered.
        add_control("CM_Save");
    }
    // Returns the path of the copy in the temporary folder, since catalogue keys end in that path
    // and expectations are built from it.
    std::string read(const std::string& file) {
        const std::string path = fixture(file);
        ModuleScan s = scan();
        ModuleRead(s, path, file);
        return path;
    }
};

TEST_F(ModuleScanTest, RegistersHighLevelRoutinesOfAModule) {
    const std::string p = read("ABC.BAS");
    EXPECT_EQ(err.G_RunErr, 0);
    // A key is f_, item, ";", event in capitals, ":", each parameter followed by a comma, then "?"
    // and the path. Qty_Check with the parameter Qty gives "f_Qty;CHECK:Qty,?" and the path; a
    // routine without parameters has nothing between ":" and "?". Entries are sorted without
    // regard to case, so F_Qty;INITVAL stands between two f_Qty keys.
    EXPECT_THAT(catalogue.G_RtnKey, ElementsAre("f_ABC;UPDATE:PP,?" + p,                 //
                                                "f_Amount;DERIVED:Qty,Price,?" + p,      // continued header
                                                "f_F5DOWN;GETEVENT:,?" + p,              //
                                                "f_Price;CHECK:,?" + p,                  // a Sub
                                                "f_Price;HELP:,?" + p,                   // Static
                                                "f_Price;TERM:Price,?" + p,              // Private
                                                "f_Qty;CHECK:Qty,?" + p,                 //
                                                "F_Qty;INITVAL:,?" + p,                  // form alias in front
                                                "f_Qty;TERM:Qty,?" + p));                // 数量 = Qty
    // Same order as the keys, but with the names as the module spells them: 伝票_Update is filed
    // under ABC because 伝票 is the form's alias.
    EXPECT_THAT(catalogue.G_RtnName,
                ElementsAre("伝票_Update", "Amount_Derived", "F5DOWN_GetEvent", "Price_Check", "Price_Help",
                            "Price_Term", "Qty_Check", "伝票_Qty_InitVal", "数量_Term"));

    // Header faults are reported; the routines are registered all the same.
    EXPECT_THAT(boxes(), ElementsAre("Sub Price_Check を Function に変更してください。",
                                     "Function Price_Term から Private の指定を削除してください。",
                                     "Function Price_Help から Static の指定を削除してください。"));
    EXPECT_FALSE(serious);

    // Other routines: listed, or (database interface) only removed.
    EXPECT_THAT(appended, ElementsAre("Function Foo()", "Function F13DOWN_GetEvent()", "Function Qty_Nothing()"));
    EXPECT_EQ(deleted.size(), 10u);
    EXPECT_EQ(deleted[8], "Function ABC_FromDB()");

    // Aliases of names of 3 to 8 characters with a value; the form's alias.
    EXPECT_THAT(aliases.G_EquName, ElementsAre("Qty", "ABC"));
    EXPECT_THAT(aliases.G_EquValue, ElementsAre("数量", "伝票"));
    EXPECT_EQ(aliases.G_FormEqu, "伝票");

    // Routine flags: Qty has V, c, T; Price c, H, T; Amount d.
    EXPECT_EQ(flags_of(0), " 1      1 1           ");
    // The flag string begins at column 4 of the entry, so index 4 is column 8 (H), index 8 is
    // column 12 (c) and index 10 is column 14 (T).
    EXPECT_EQ(flags_of(1), "    1   1 1           ");
    EXPECT_EQ(flags_of(2), "         1            ");

    EXPECT_THAT(status, ElementsAre("/app/ABC.VBP(ABC.BAS) の解析中です(42)。"));
    EXPECT_THAT(help, ElementsAre("/app/ABC.VBP(ABC.FRM) の構成要素を解析しています。"));
}

TEST_F(ModuleScanTest, QtyCheckGivesItsEntryAndCheckFlag) {
    const std::string p = write_module("A.BAS", {"Attribute VB_Name = \"A\"", "Option Explicit",
                                                 "Public Function Qty_Check(ByVal Qty)", "End Function"});
    ModuleScan s = scan();
    ModuleRead(s, p, "A.BAS");
    // An ASSERT, because the next line indexes entry 0 and would read outside an empty catalogue.
    ASSERT_EQ(catalogue.G_RtnC(), 1);
    EXPECT_EQ(catalogue.G_RtnKey[0], "f_Qty;CHECK:Qty,?" + p);
    // substr counts from 0, so offset 11 is column 12.
    EXPECT_EQ(items.G_Item[0].substr(11, 1), "1");  // column 12: flag c
    // Trimming leaves one character only if a single flag is set, so this also shows that the
    // check routine touched no other flag.
    EXPECT_EQ(vb::Len(vb::Trim(flags_of(0))), 1);
    EXPECT_TRUE(ItemRtnFlagGet(items, "Qty", kFlagCheck));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ModuleScanTest, SubInPlaceOfFunctionIsRegisteredWithTheRequest) {
    const std::string p = write_module("A.BAS", {"Option Explicit", "Sub Qty_Check()", "End Sub"});
    ModuleScan s = scan();
    ModuleRead(s, p, "A.BAS");
    ASSERT_EQ(catalogue.G_RtnC(), 1);
    EXPECT_EQ(catalogue.G_RtnKey[0], "f_Qty;CHECK:,?" + p);
    EXPECT_THAT(boxes(), ElementsAre("Sub Qty_Check を Function に変更してください。"));
    // The log holds the prompt's text behind a "!0 " mark. Override notices carry "*0 " instead
    // and open no box.
    EXPECT_THAT(log_lines(), ElementsAre("!0 Sub Qty_Check を Function に変更してください。"));
}

// Scans two modules into one catalogue. A routine with the form's name or alias in front wins over
// the plain one, whichever module comes first: here once the later module wins and once the
// earlier.
TEST_F(ModuleScanTest, OverridesAndDuplicatesAcrossModules) {
    const std::string abc = read("ABC.BAS");
    // Drops the three header prompts from ABC.BAS, so that the box check below sees only what
    // OTHER.BAS causes.
    box.clear_shown();
    const std::string other = read("OTHER.BAS");
    // ABC_Price_Check replaces Price_Check; Qty_InitVal loses to 伝票_Qty_InitVal.
    EXPECT_EQ(catalogue.G_RtnKey[3], "F_Price;CHECK:Price,?" + other);
    // Index 3 was Price_Check after the first module. The override takes over that place, and name
    // and key change together.
    EXPECT_EQ(catalogue.G_RtnName[3], "ABC_Price_Check");
    // Counted from the end: with ABC.BAS alone this entry was second to last, and it is now third
    // to last because one more entry sorted in behind it. The path is still that of ABC.BAS, so
    // the later plain Qty_InitVal did not replace it.
    EXPECT_EQ(catalogue.G_RtnKey[catalogue.G_RtnC() - 3], "F_Qty;INITVAL:,?" + abc);
    // Two plain routines for the same item and event are a conflict and open a box; the two
    // overrides are only logged.
    EXPECT_THAT(boxes(), ElementsAre("ルーチン \"Qty_Check\" が重複しています。"));
    const auto lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "*0 ルーチン \"Price_Check\" をオーバライドします。"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "*0 ルーチン \"Qty_InitVal\" をオーバライドします。"), lines.end());
    EXPECT_TRUE(catalogue.G_HasSkip);
    EXPECT_FALSE(catalogue.G_HasNextCtrl);

    // The alias table holds the last module's aliases only.
    EXPECT_EQ(aliases.G_EquC(), 0);
    // Losing the aliases does no harm to earlier entries, because their keys already hold the
    // resolved names, such as f_Qty;TERM for 数量_Term.
    EXPECT_EQ(aliases.G_FormEqu, "");

    EXPECT_EQ(RtnModuleGet(catalogue, "Qty;"), "X.???");       // Skip in OTHER.BAS
    EXPECT_EQ(RtnModuleGet(catalogue, "amount;"), abc);
    EXPECT_EQ(RtnModuleGet(catalogue, "Nothing;"), "");
}

TEST_F(ModuleScanTest, QuietModeKeepsRegistrationMessagesOut) {
    state.G_MsgMode = "MsgLess";
    read("ABC.BAS");
    read("OTHER.BAS");
    // Header faults are reported in every mode; overrides and duplicates not.
    EXPECT_EQ(boxes().size(), 3u);
    // Override and duplicate messages contain the word ルーチン, whereas the three header faults speak
    // of Sub or Function. Searching for that word therefore tells the two groups apart.
    for (const std::string& line : log_lines()) EXPECT_EQ(line.find("ルーチン"), std::string::npos) << line;
}

TEST_F(ModuleScanTest, ModuleWithoutOptionExplicitIsRefused) {
    const std::string p = read("NOEXPL.BAS");
    EXPECT_EQ(err.G_RunErr, kErrModuleExplicit);
    EXPECT_EQ(err.G_RunErrText, "モジュール" + p + "の先頭が Option Explicit でありません。\r\n" +
                                    "KORVALE による支援モードから Visual Basic 直面モードに切り換えて、\r\n" +
                                    "モジュールの先頭に Option Explicit を付けてください。");
    // The refusal comes before any routine is registered.
    EXPECT_EQ(catalogue.G_RtnC(), 0);
}

// Covers four kinds of unusable input, all ending in the same error code; the error text tells
// them apart.
TEST_F(ModuleScanTest, UnreadableModuleLeavesTheOpenFailure) {
    const std::string missing = (dir / "NONE.BAS").string();
    ModuleScan s = scan();
    ModuleRead(s, missing, "NONE.BAS");
    EXPECT_EQ(err.G_RunErr, kErrModuleOpen);
    EXPECT_EQ(err.G_RunErrText, "モジュール " + missing + " がオープンできません。\r\n(ファイルが見つかりません)");

    // Bytes that are not Shift-JIS: the file and the line are named.
    err = RunError();
    const std::string bad = (dir / "BAD.BAS").string();
    {
        // Written in binary and not through write_module, so that the bytes reach the file
        // untouched. In Shift-JIS 0x82 opens a two-byte character, and the ")" after it is not a
        // valid second byte.
        std::ofstream out(bad, std::ios::binary);
        out << "Option Explicit\r\nPublic Function Qty_Check(ByVal \x82)\r\n";
    }
    // The scan object made above still serves, since it works on the fixture's own err, which was
    // reset in place.
    ModuleRead(s, bad, "BAD.BAS");
    EXPECT_EQ(err.G_RunErr, kErrModuleOpen);
    // The bad byte is in the second line, hence "(2)" behind the path.
    EXPECT_NE(err.G_RunErrText.find(bad + "(2)"), std::string::npos) << err.G_RunErrText;
    // The first line was readable, yet nothing was registered from the file.
    EXPECT_EQ(catalogue.G_RtnC(), 0);

    // A named pipe or a device is refused at once, never waited on nor read without end.
    const std::string pipe = (dir / "PIPE.BAS").string();
    // Opening a pipe for reading normally blocks until a writer appears, and this one has no
    // writer. /dev/zero opens but has no end.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& odd : {pipe, std::string("/dev/zero")}) {
        // Without the reset, the error code left by the previous file would satisfy the check
        // below by itself.
        err = RunError();
        ModuleRead(s, odd, "ODD.BAS");
        EXPECT_EQ(err.G_RunErr, kErrModuleOpen) << odd;
        EXPECT_NE(err.G_RunErrText.find("通常のファイルではありません"), std::string::npos) << err.G_RunErrText;
    }
}

// Walks the border between registered and other routines. Function keys stop at F12 and ignore
// case, a name needs a known control and event, and a header needs its opening parenthesis with
// something behind it.
TEST_F(ModuleScanTest, HeaderNamesThatAreNoHighLevelRoutines) {
    // Gives the two outcomes separately, because a header can miss both: MsgBox_Check and ABC_組立DB
    // are neither registered nor listed.
    struct Case {
        const char* line;
        const char* listed;  // "" when the procedure is not listed as another routine
        bool registered;
    } cases[] = {
        {"Function F5DOWN_GetEvent()", "", true},
        {"Function f12down_GetEvent()", "", true},
        {"Function F13DOWN_GetEvent()", "Function F13DOWN_GetEvent()", false},
        {"Function Save_GetEvent()", "", true},            // CM_Save exists
        {"Function Save_GetDblC()", "", true},
        {"Function Print_GetDblC()", "Function Print_GetDblC()", false},
        {"Function Qty_イベント処理()", "", true},          // item event 17 of BD_Qty
        {"Function Foo()", "Function Foo()", false},
        {"Function Qty_()", "Function Qty_()", false},
        {"Function _Qty_Check()", "Function _Qty_Check()", false},
        {"Function Qty_Check", "Function Qty_Check", false},
        {"Function Qty_Check(", "Function Qty_Check(", false},
        {"Function Foo(ByVal A_B)", "Function Foo(ByVal A_B)", false},
        {"Function ABC_Qty_Check_X()", "Function ABC_Qty_Check_X()", false},
        {"Function Xyz_Check()", "Function Xyz_Check()", false},  // no such control
        {"Function MsgBox_Check()", "", false},
        {"Function ABC_組立DB()", "", false},
        {"Function ABC_Whatever()", "Function ABC_Whatever()", false},
        {"Function Qty_関係チェック(ByVal Qty, ByVal Price)", "", true},
        {"Function ABC_次画面()", "", true},
    };
    for (const Case& c : cases) {
        // Catalogue and list outlive an iteration, and the counts below hold for one header only.
        // The module file is simply written again under the same name.
        catalogue.clear();
        appended.clear();
        const std::string p = write_module("A.BAS", {"Option Explicit", c.line, "End Function"});
        ModuleScan s = scan();
        ModuleRead(s, p, "A.BAS");
        EXPECT_EQ(catalogue.G_RtnC(), c.registered ? 1 : 0) << c.line;
        // Tests the first character, so "" selects the branch that expects an empty list.
        if (*c.listed)
            EXPECT_THAT(appended, ElementsAre(c.listed)) << c.line;
        else
            EXPECT_TRUE(appended.empty()) << c.line;
    }
}

// Event names in Japanese and English share one set of stored names: 入力チェック becomes CHECK and 振り仮名
// becomes FURIGANA. Both 実行開始処理 and 開設開始処理 become BEGINPRG.
TEST_F(ModuleScanTest, JapaneseEventsAreStoredInEnglish) {
    const std::string p = write_module(
        "A.BAS", {"Option Explicit", "Function Qty_入力チェック(ByVal Qty)", "End Function",
                  "Function Qty_実行開始処理()", "End Function", "Function Price_開設開始処理()", "End Function",
                  "Function ABC_次画面()", "End Function", "Function ABC_NextCm()", "End Function",
                  "Function ABC_Scroll()", "End Function", "Function Qty_振り仮名(ByVal Price, ByVal JI_Furigana)",
                  "End Function", "Function ABC_KeyPreview(ByVal KeyAscii)", "End Function"});
    catalogue.clear();
    // Put to false by hand, so that the true expected below can only come from this scan.
    catalogue.G_HasFurigana = false;
    ModuleScan s = scan();
    ModuleRead(s, p, "A.BAS");
    EXPECT_THAT(catalogue.G_RtnKey,
                ElementsAre("f_ABC;KEYPREVIEW:KeyAscii,?" + p, "f_ABC;NEXT:,?" + p, "f_ABC;NEXTCM:,?" + p,
                            "f_ABC;SCROLL:,?" + p, "f_Price;BEGINPRG:,?" + p, "f_Qty;BEGINPRG:,?" + p,
                            "f_Qty;CHECK:Qty,?" + p, "f_Qty;FURIGANA:Price,JI_Furigana,?" + p));
    EXPECT_TRUE(catalogue.G_HasNextCtrl);
    EXPECT_TRUE(catalogue.G_HasKeyPreview);
    EXPECT_TRUE(catalogue.G_HasFurigana);
    // The flag goes to Qty, the item in the routine's name, and not to Price, which is merely its
    // parameter.
    EXPECT_TRUE(ItemRtnFlagGet(items, "Qty", kFlagFurigana));
    EXPECT_TRUE(ItemRtnFlagGet(items, "Price", kFlagBeginPrg));
}

// The header ends in a continuation mark, but the file stops there. The "_" therefore stays in the
// reported parameter text, and the routine is still registered, with an empty parameter list.
// MsgLess does not hold this prompt back.
TEST_F(ModuleScanTest, MissingClosingParenthesisIsReported) {
    const std::string p = write_module("A.BAS", {"Option Explicit", "Function Qty_Check(ByVal Qty _"});
    state.G_MsgMode = "MsgLess";
    ModuleScan s = scan();
    ModuleRead(s, p, "A.BAS");
    ASSERT_EQ(catalogue.G_RtnC(), 1);
    EXPECT_EQ(catalogue.G_RtnKey[0], "f_Qty;CHECK:,?" + p);
    EXPECT_THAT(boxes(), ElementsAre("ルーチン \"Qty_Check\" のパラメタ \"ByVal Qty _\" に誤りがあります。"));
}

TEST_F(ModuleScanTest, MessageLibraryModule) {
    const std::string p = read("MSGLIB.BAS");
    EXPECT_TRUE(project.G_VbpRef3);
    // The file name up to and including its dot.
    EXPECT_EQ(project.G_VbpRefTxt, "MSGLIB.");
    EXPECT_EQ(catalogue.G_RtnC(), 0);  // the scan stops at the library's procedure
    EXPECT_TRUE(finished.empty());

    // Without its version line the run ends.
    const std::string old = write_module("MSGOLD.BAS", {"Option Explicit", "'MESSAGE LIBRARY V5.40",
                                                        "Public Function QN_MsgLibrary(PP As QN_PP) As Boolean"});
    ModuleScan s = scan();
    // The scan ends the run by throwing, after telling the shell: SessionFinish has been called
    // once with true by the time the exception arrives.
    EXPECT_THROW(ModuleRead(s, old, "MSGOLD.BAS"), vb::ProgramEnd);
    EXPECT_THAT(finished, ElementsAre(true));
    EXPECT_EQ(log_lines().back(), "X0 モジュール MSGOLD.BAS のバージョンレベルが合っていないので、生成できません。");
}

// The same header in A.BAS gives an entry, so it is the file name that keeps this one out. The
// lower-case "qn" shows that case does not matter.
TEST_F(ModuleScanTest, ModulesNamedQnAreNotRegistered) {
    const std::string p = write_module("qn_util.bas", {"Option Explicit", "Function Qty_Check(ByVal Qty)"});
    ModuleScan s = scan();
    ModuleRead(s, p, "qn_util.bas");
    EXPECT_EQ(catalogue.G_RtnC(), 0);
}

// The version line may have a digit or a letter after LIBRARY, in either case. Attribute, Option
// Explicit and Rem lines before it are passed over, and so is a line with another version (third
// case). A statement such as Dim ends the search, so a correct line after it comes too late.
TEST_F(ModuleScanTest, LibraryVersionHeader) {
    struct Case {
        std::vector<std::string> lines;
        bool passes;
    } cases[] = {
        {{"Attribute VB_Name = \"QN_PROC\"", "Option Explicit", "Rem runtime", "'COMMON LIBRARY 1 V5.50"}, true},
        {{"Option Explicit", "'common library n v5.50"}, true},
        {{"Option Explicit", "'COMMON LIBRARY X V5.40", "'COMMON LIBRARY 2 V5.50"}, true},
        {{"Option Explicit", "'COMMON LIBRARY 1 V5.40"}, false},
        {{"Option Explicit", "Dim X As Integer", "'COMMON LIBRARY 1 V5.50"}, false},
        {{"Option Explicit", "' no version"}, false},
    };
    for (const Case& c : cases) {
        // The failing cases expect exactly one recorded call, so calls from earlier cases have to
        // go.
        finished.clear();
        const std::string p = write_module("QN_PROC.BAS", c.lines);
        ModuleScan s = scan();
        if (c.passes) {
            EXPECT_NO_THROW(LibModuleChk(s, p, "QN_PROC.BAS")) << c.lines.back();
            EXPECT_TRUE(finished.empty());
        } else {
            EXPECT_THROW(LibModuleChk(s, p, "QN_PROC.BAS"), vb::ProgramEnd) << c.lines.back();
            EXPECT_THAT(finished, ElementsAre(true));
            // Boxes pile up over the cases, so just the latest one is compared.
            EXPECT_EQ(boxes().back(), "モジュール QN_PROC.BAS のバージョンレベルが合っていないので、生成できません。");
        }
    }
}

// The function returns the kind and cuts the header down to what follows it. Leading modifiers go
// even when no procedure follows: "PUBLIC CONST X = 1" gives no kind and leaves "CONST X = 1". For
// a property, LET or GET is removed as well. DECLARE and comment lines stay whole.
TEST_F(ModuleScanTest, ProcKindGetShortensTheHeader) {
    struct Case {
        const char* in;
        const char* kind;
        const char* rest;
    } cases[] = {
        {"PUBLIC FUNCTION QTY_CHECK(BYVAL QTY)", "FUNCTION", "QTY_CHECK(BYVAL QTY)"},
        {"PRIVATE STATIC SUB X()", "SUB", "X()"},
        {"FRIEND  SUB X()", "SUB", "X()"},
        {"GLOBAL FUNCTION X()", "FUNCTION", "X()"},
        {"PROPERTY LET RATE(V)", "PROPERTY", "RATE(V)"},
        {"PUBLIC PROPERTY GET RATE()", "PROPERTY", "RATE()"},
        {"PUBLIC CONST X = 1", "", "CONST X = 1"},
        {"DECLARE FUNCTION X LIB \"K\" ()", "", "DECLARE FUNCTION X LIB \"K\" ()"},
        {"'SUB X()", "", "'SUB X()"},
    };
    for (const Case& c : cases) {
        // A copy, because the call changes its argument and the original text is still needed for
        // the failure message.
        std::string header = c.in;
        EXPECT_EQ(ProcKindGet(header), c.kind) << c.in;
        EXPECT_EQ(header, c.rest) << c.in;
    }
}

}  // namespace
}  // namespace korvale::analysis::modscan_test
