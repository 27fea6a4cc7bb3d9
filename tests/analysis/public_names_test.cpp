// The Public names of a standard module, and the word at the end of a run when
// two generated modules declare one of them.
#include "analysis/public_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/run_log.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

// One module text and the names expected from it, in the order they are first declared. An empty
// list of names means that the module declares nothing public.
struct NamesCase {
    const char* what;
    // Source lines without line ends. A statement continued with " _" takes several entries, just
    // as it takes several lines in a file.
    std::vector<std::string> lines;
    std::vector<std::string> names;
};

// Names come out without type suffix or brackets, so Msg$ gives Msg and [Dark Blue] gives Dark
// Blue. Each stands once, in its first spelling: "Public Z%" and a later "public z" give Z, and
// Property Get and Let of P give one P. Without the word Public, procedures, types and enums still
// count, while Dim, Const and Friend do not. Members of an Enum are names of the module too, but
// fields of a Type are not. Lines inside a procedure are skipped up to its own End line.
TEST(ModulePublicNames, AreTheModuleLevelNamesNotMadePrivate) {
    // Conditions are worked out on numbers, bit by bit, with Win32 as -1. Not 1 is -2, which is
    // not zero, so NotOne stays; Not -1 is 0, so NotTrue goes. Xor binds less tightly than Or:
    // Win32 Xor -1 Or 1 = 1 is -1 Xor (-1 Or -1), which is 0, and XorBelowOr is dropped. After a
    // condition that cannot be worked out, a false branch is still dropped and a true one still
    // shuts out the rest: Undefined, 0, Win32, 1, Else keeps only MaybeA and MaybeC.
    const NamesCase cases[] = {
        {"a Jet screen-parts module",
         {"Attribute VB_Name = \"TOKUI0100\"", "Option Explicit", "'得意先 画面部品", "Public FD_得意先_DataID '画面データ識別子",
          "Public FD_得意先_DataTC As Long '画面データ総数", "Public Const 得意先_DB_Name = \"機器.mdb\" 'DBﾌｧｲﾙ名", "",
          "'ＤＢアクセスエラー処理。", "Function DB_Err(ByVal MMsg$) As Integer 'Generated.",
          "Dim ReturnCode As Integer, Msg$, CRLF$", "    Select Case 得意先_DB_ErrCode", "        Case 3197: DB_Err = -10",
          "    End Select", "End Function", "", "Function 得意先_Open() 'Generated.", "End Function"},
         {"FD_得意先_DataID", "FD_得意先_DataTC", "得意先_DB_Name", "DB_Err", "得意先_Open"}},
        {"private declarations and procedures",
         {"Dim A As Integer", "Private B", "Const C = 1", "Private Const D = 2", "Private Sub E()", "End Sub",
          "Private Type F", "    G As Integer", "End Type", "Private Declare Function H Lib \"k\" () As Long",
          "Friend Function I()", "End Function"},
         {}},
        {"public without the word",
         {"Type Rec", "    Key As String", "End Type", "Enum Kind", "    One", "    Two = 2", "End Enum",
          "Declare Function GetTickCount Lib \"kernel32\" () As Long", "Sub S(ByVal Public1)", "    Dim Local1", "End Sub",
          "Static Function F()", "End Function", "Property Get P()", "End Property", "Property Let P(V)", "End Property"},
         {"Rec", "Kind", "One", "Two", "GetTickCount", "S", "F", "P"}},
        {"lists, continuations, suffixes, comments and literals",
         {"Public A As Integer, B(1 To 3, 2) As String, WithEvents C As Foo", "Global Const D = 1, E$ = \"x, Y\"",
          "Public Function _", "    Joined(ByVal X) As Integer", "End Function", "Public Msg$ ' Public Fake",
          "' Public Commented", "Rem Public Remark", "#If Win32 Then", "Public Z%", "#End If", "public z"},
         {"A", "B", "C", "D", "E", "Joined", "Msg", "Z"}},
        {"a block closes at its own end only, also after a colon or more blanks",
         {"Sub A()", "    If X Then", "    End If", "    Select Case Y", "        Case 1: Z = 1", "    End Select",
          "    Endless = 1", "    End", "End   Sub", "Public B", "Type T", "    End1 As Integer", "    End Sub_ As Long",
          "End Type", "Public C", "Enum K", "    EndA", "End Enum", "Function F()", "    X = 1: End Function",
          "Public G"},
         {"A", "B", "T", "C", "K", "EndA", "F", "G"}},
        {"the members of a Public Enum, not of a Private one",
         {"Public Enum Colors", "    Red = 1 ' the first", "    [Dark Blue] = 2", "", "    Green: End Enum",
          "Private Enum Hidden", "    Secret = 1", "End Enum", "Enum Plain", "    Member _", "        = 3", "End Enum",
          "Public After"},
         {"Colors", "Red", "Dark Blue", "Green", "Plain", "Member", "After"}},
        {"what VB does not compile declares nothing: a branch of the constant False or 0, the #Else after Win32",
         {"#If False Then", "Public Hidden1", "Sub Hidden2()", "End Sub", "#ElseIf Win32 Then", "Public Shown1",
          "#Else", "Public Hidden6", "#End If", "#If 0 Then", "Public Hidden3", "#If Win32 Then", "Public Hidden4",
          "#End If", "#Else", "Public Shown3", "#End If", "#If Win32 Then", "Public Shown4", "#Else", "Public Hidden7",
          "#End If", "  #if false then ' 使わない", "Type Hidden5", "End Type", "#end if", "Function F()",
          "#If False Then", "End Function", "#End If", "End Function", "Public After"},
         {"Shown1", "Shown3", "Shown4", "F", "After"}},
        {"#Const and the conditions VB works out: constants, literals, And, Or, Not, comparisons",
         {"#Const Debugging = 0", "#If Debugging Then", "Public DebugOnly", "#Else", "Public Released", "#End If",
          "#const 旧版 = 1 ' 旧版の宣言", "#If 旧版 And Not Win16 Then", "Public OldA", "#ElseIf Win32 Then",
          "Public OldB", "#End If", "#If Win16 Or (旧版 = 2) Then", "Public Never",
          "#ElseIf 旧版 >= 1 And win32 <> False Then", "Public Ever", "#Else", "Public NotEver", "#End If",
          "#If Not 1 Then", "Public NotOne", "#End If", "#If Not -1 Then", "Public NotTrue", "#End If",
          "#If 1 + 2 * 3 = 7 And &HFFFF = -1 And &HFFFF& = 65535 And 7 \\ 2 = 3 And 7 Mod 4 = 3 Then",
          "Public Arithmetic", "#End If", "#If (Win32 Xor -1) = 0 And (0 Imp 0) = -1 And (-1 Imp 0) = 0 And (Win32 Eqv 0) = 0 Then",
          "Public Logic", "#End If", "#If Win32 Xor -1 Or 1 = 1 Then", "Public XorBelowOr", "#End If", "#If Win32 Then", "#Const Sure = 0", "#End If", "#If Sure Then",
          "Public NotSure", "#End If", "#If 0 Then", "#Const Unseen = 1", "#End If", "#If Unseen = 0 Then",
          "Public UnseenIsUnknown", "#End If", "#Const Debugging = -1", "#If Debugging Then", "Public Redefined",
          "#End If"},
         {"Released", "OldA", "Ever", "NotOne", "Arithmetic", "Logic", "UnseenIsUnknown", "Redefined"}},
        {"a condition not worked out here keeps its branch and every branch after it",
         {"#If Undefined Then", "Public MaybeA", "#ElseIf 0 Then", "Public NotB", "#ElseIf Win32 Then",
          "Public MaybeC", "#ElseIf 1 Then", "Public NotD", "#Else", "Public NotE", "#End If",
          "#If Undefined Then", "Public MaybeF", "#Else", "Public MaybeG", "#End If",
          "#If Undefined Then", "#Const Late = 1", "#If Win32 Then", "Public MaybeH", "#Else", "Public NotI",
          "#End If", "#End If", "#If Late Then", "Public MaybeJ", "#End If",
          "#Const Text = \"x\"", "#If Text Then", "Public MaybeK", "#End If", "#If 1 / 2 Then", "Public MaybeL",
          "#End If", "#If 2 ^ 2 = 4 Then", "Public MaybeM", "#End If", "#If (1 Then", "Public MaybeN", "#End If",
          "#If 1.5 Then", "Public MaybeO", "#End If", "#If 99999999999 Then", "Public MaybeP", "#End If",
          "#If Win32 Then Public NotQ", "Public MaybeR", "#End If"},
         {"MaybeA", "MaybeC", "MaybeF", "MaybeG", "MaybeH", "MaybeJ", "MaybeK", "MaybeL", "MaybeM", "MaybeN",
          "MaybeO", "MaybeP", "MaybeR"}},
        {"a block's end or a directive after indentation of any length",
         {"Sub A()", "            X = 1", "        End Sub", "Public B", "Function F()", "\tX = 1", "                End Function",
          "Public C", "Sub G()", "                    ", "        \t", "       End If", "        EndSub", "End Sub",
          "Public D", "Sub H()", "                #If False Then", "End Sub", "        #End If", "End Sub", "Public E"},
         {"A", "B", "F", "C", "G", "D", "H", "E"}},
        {"nothing after a procedure's end counts as inside it",
         {"Function DB_Err(M)", "    If M Then End", "    Exit Function", "End Function", "Public After"},
         {"DB_Err", "After"}},
    };
    // The trace names the case in a failure, since all of them share one expectation.
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ElementsAreArray compares order and count as well, so a name listed twice or out of turn
        // fails, not just a missing one.
        EXPECT_THAT(ModulePublicNames(c.lines), ElementsAreArray(c.names));
    }
}

// Gives each test an empty folder for its modules and the run log, together with the message state
// that collects the noted modules and the diagnostics.
struct ClashFolder : ::testing::Test {
    void SetUp() override {
        // The log is opened inside this folder, so the folder has to exist before log_in is
        // called.
        dir = test_support::FreshTestDir("korvale_public_names_", "");
        msg.log_in(dir);
        msg.shell.G_Batch = true;
    }
    void TearDown() override {
        // The log lies in the folder that is removed next, so it is closed first. After a test
        // that used log_text() this is the second close.
        LogClose(msg.log);
        fs::remove_all(dir);
    }
    // Writes the lines in Shift-JIS with CR LF and returns the full path, which is both what gets
    // noted and what the messages quote. It serves for project files and class modules too, where
    // the result is not needed.
    std::string module(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        const fs::path path = dir / name;
        // The stream is a temporary, so the file is complete and closed when this statement ends
        // and can be read straight away. Binary mode keeps the CR LF pairs as written.
        std::ofstream(path, std::ios::binary) << vb::utf8_to_cp932(text);
        return path.string();
    }
    std::string log_text() {
        // Closing comes first so that what is still buffered reaches the file; whatever a test
        // wants in the log must be said before this call.
        LogClose(msg.log);
        return vb::cp932_to_utf8(test_support::ReadFileBytes(dir / "KORVALE.LOG"));
    }

    fs::path dir;
    test_support::AnalysisMessages msg;
};

// Two screen-parts modules with their own DB_Err (in either case), a third
// module sharing a variable with the first: one warning for the run, a line
// per set of modules, and the advice.  The same module noted twice, one that
// is gone and one that cannot be decoded are no clash.
TEST_F(ClashFolder, APublicNameTwoGeneratedModulesDeclareIsToldOnce) {
    // Declares FD_Shared before DB_Err, which fixes the order of the two warnings expected below.
    const std::string uriage = module("URIAGE.Dxx", {"Attribute VB_Name = \"URIAGE0100\"", "Public FD_Shared",
                                                     "Function DB_Err(ByVal MMsg$) As Integer", "End Function"});
    const std::string tokui =
        module("TOKUI.Dxx", {"Attribute VB_Name = \"TOKUI0100\"", "Function db_err(ByVal MMsg$) As Integer", "End Function"});
    // Shares the variable in another case and with a type; neither keeps the two declarations from
    // clashing.
    const std::string other = module("Other.DBS", {"Attribute VB_Name = \"Other0200\"", "Public fd_shared As Long"});
    // Called for the path only: the empty file is overwritten at once with raw bytes, because the
    // helper's conversion from UTF-8 would not write a broken character.
    const std::string broken = module("Broken.DBS", {});
    std::ofstream(broken, std::ios::binary) << "Public FD_Shared \x82\r\n";  // a lead byte with no trail
    // If the undecodable module counted, it would appear in the FD_Shared line, since its readable
    // part declares that name; if the second note of URIAGE.Dxx counted, the module would clash
    // with itself.
    for (const std::string& path : {uriage, tokui, uriage, other, (dir / "Gone.DBS").string(), broken})
        GeneratedModuleNote(msg.state, path);

    // An empty project path leaves just the noted modules to compare.
    GeneratedPublicNamesSay(msg.m, "");
    GeneratedPublicNamesSay(msg.m, "");  // the run's end met twice: said once
    // The name is quoted as the first module spells it, DB_Err, although TOKUI.Dxx writes db_err.
    const std::string first = "生成したモジュール " + uriage + "、" + tokui + " は、どれも Public な名前 DB_Err を宣言しています。";
    const std::string second = "生成したモジュール " + uriage + "、" + other + " は、どれも Public な名前 FD_Shared を宣言しています。";
    const std::string advice =
        "これらのモジュールを一つのプロジェクトに入れると、Visual Basic は名前があいまいなため読み込めません。";
    // In the order the names are first met: URIAGE.Dxx declares FD_Shared first.
    EXPECT_EQ(msg.diagnostics.str(), "korvale: " + second + "\n" + "korvale: " + first + "\n" + "korvale: " + advice +
                                         "\n" +
                                         "korvale: 同じ名前のプロシジャは一つのライブラリルーチンにまとめ "
                                         "(変数や定数は一つのモジュールだけで宣言し)、ほかのモジュールからは取り除いてください。\n");
    // In the log the warning is one entry: "!0 " stands before the first line only, and the others
    // follow after CR LF, whereas in the diagnostics each line has its own prefix.
    const std::string log = log_text();
    EXPECT_NE(log.find("!0 " + second + "\r\n" + first + "\r\n" + advice), std::string::npos) << log;
}

TEST_F(ClashFolder, ModulesOfTheirOwnNamesAreNoClash) {
    GeneratedModuleNote(msg.state, module("URIAGE.Dxx", {"Function URIAGE_Open()", "End Function"}));
    GeneratedModuleNote(msg.state, module("TOKUI.Dxx", {"Function TOKUI_Open()", "End Function", "Private Sub DB_Err()",
                                                         "End Sub"}));
    GeneratedModuleNote(msg.state, module("ODBC0000.DBS", {"Function DB_Err(ByVal MMsg$) As Integer", "End Function"}));
    GeneratedPublicNamesSay(msg.m, "");
    EXPECT_EQ(msg.diagnostics.str(), "");
    // The phrase searched for is part of every clash line, so its absence shows that none was
    // logged, whatever else the log holds.
    EXPECT_EQ(log_text().find("Public な名前"), std::string::npos);
}

// The developer's standard modules that the project file lists are read as
// well, and named as the project's: a name one of them declares that a
// generated module declares too is told (a Public Enum's member among them);
// a clash among the developer's modules alone, a Private Enum's member, a
// declaration VB does not compile (#Const, #If Win32 ... #Else), a class
// module and a generated module the project lists are no clash of the run.
TEST_F(ClashFolder, APublicNameOfTheDevelopersModulesThatAGeneratedModuleDeclaresIsTold) {
    msg.shell.G_VbVer = "6";
    // Declares the three names that the developer's modules are tried against: DB_Err, URIAGE_Open
    // and KIND_NEW.
    const std::string parts = module("URIAGE.Dxx", {"Attribute VB_Name = \"URIAGE0100\"",
                                                    "Function DB_Err(ByVal MMsg$) As Integer", "End Function",
                                                    "Function URIAGE_Open()", "End Function", "Public Const KIND_NEW = 1"});
    const std::string library = module("URIAGE.FPR", {"Attribute VB_Name = \"URIAGE0001\"", "Public Sub URIAGE_Init()",
                                                      "End Sub"});
    // Of the names shared with URIAGE.Dxx only DB_Err counts here. URIAGE_Open appears once as a
    // member of a Private Enum and once under OwnOpen, which is 0, and KIND_NEW stands in the
    // #Else of Win32.
    const std::string sample = module("SAMPLE.BAS", {"Attribute VB_Name = \"SAMPLE\"",
                                                     "Public Function DB_Err(ByVal MMsg$) As Integer", "End Function",
                                                     "Public Sub Helper()", "End Sub", "Private Enum Hidden",
                                                     "    URIAGE_Open", "End Enum", "#Const OwnOpen = 0",
                                                     "#If OwnOpen Then", "Public Function URIAGE_Open()",
                                                     "End Function", "#End If", "#If Win32 Then",
                                                     "#Else", "Public Const KIND_NEW = 1", "#End If"});
    // KIND_NEW is a constant in the generated module and an Enum member here; the kind of
    // declaration makes no difference to the clash. Helper is shared with SAMPLE.BAS alone, so no
    // line is expected for it.
    const std::string common = module("COMMON.BAS", {"Attribute VB_Name = \"COMMON\"", "Public Sub Helper()", "End Sub",
                                                     "Public Enum Kinds", "    KIND_NEW = 1", "    [KIND OLD]",
                                                     "End Enum"});
    module("CDB.CLS", {"Attribute VB_Name = \"CDb\"", "Public Function DB_Err()", "End Function"});
    // COMMON.BAS is listed through sub\.., a folder the test never creates, so the path has to be
    // shortened as text. The message must then quote it exactly as module() returned it.
    module("SAMPLE.VBP", {"Type=Exe", "Form=URIAGE.FRM", "Module=URIAGE0001; .\\uriage.fpr", "Module=SAMPLE; SAMPLE.BAS",
                          "Class=CDb; CDB.CLS", "Module=COMMON; sub\\..\\COMMON.BAS", "IconForm=\"URIAGE\""});
    GeneratedModuleNote(msg.state, parts);
    GeneratedModuleNote(msg.state, library);

    // The project is handed over by path and its member list read at this point; nothing of the
    // developer's modules was noted beforehand.
    GeneratedPublicNamesSay(msg.m, (dir / "SAMPLE.VBP").string());
    // The developer's modules are not called generated ones.
    const std::string err_line = "生成したモジュール " + parts + " と、プロジェクトの標準モジュール " + sample +
                                 " は、どれも Public な名前 DB_Err を宣言しています。";
    // Comes after the DB_Err line because the generated module declares DB_Err first.
    const std::string kind_line = "生成したモジュール " + parts + " と、プロジェクトの標準モジュール " + common +
                                  " は、どれも Public な名前 KIND_NEW を宣言しています。";
    // Expected once, after both clash lines: the advice belongs to the warning as a whole, not to
    // each name.
    const std::string advice =
        "これらのモジュールを一つのプロジェクトに入れると、Visual Basic は名前があいまいなため読み込めません。";
    // The whole text is compared, so a single extra line, for Helper or URIAGE_Open for instance,
    // makes the test fail.
    EXPECT_EQ(msg.diagnostics.str(), "korvale: " + err_line + "\n" + "korvale: " + kind_line + "\n" + "korvale: " +
                                         advice + "\n" +
                                         "korvale: 同じ名前のプロシジャは一つのライブラリルーチンにまとめ "
                                         "(変数や定数は一つのモジュールだけで宣言し)、ほかのモジュールからは取り除いてください。\n");

    // Without a generated module the developer's modules are not read at all.
    msg.diagnostics.str("");
    // No module is noted again after the first call, so the same project that gave two clashes
    // above now gives none.
    GeneratedPublicNamesSay(msg.m, (dir / "SAMPLE.VBP").string());
    EXPECT_EQ(msg.diagnostics.str(), "");
}

}  // namespace
}  // namespace korvale::analysis
