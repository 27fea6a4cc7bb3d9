// The checker that every generator test runs must catch what VB refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/generated_module_check.h"

namespace korvale::test_support {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// Feeds small hand-written Visual Basic modules to CheckGeneratedModules and compares what it
// reports with what each sample should give. The first test runs single modules and compares only
// the number of problems, with line_of and statement_of building samples that sit on or just past
// a size limit. The later tests pass several modules at once, because whether a call or a public
// name is acceptable can depend on the other modules. No state is shared between samples.
struct Case {
    const char* what;
    std::vector<std::string> lines;
    // The exact count expected. A faulty sample here expects 1, so the checker must not report the
    // same mistake again as a consequence, for instance at the End Sub that follows an open If.
    std::size_t problems;
};

// A procedure holding a line of `bytes` code page 932 bytes, its comment
// full-width (two bytes a character) but for a last "c" when bytes is odd.
std::vector<std::string> line_of(long bytes) {
    // This prefix is 10 bytes long, which is why the loop starts counting at 10; bytes must be at
    // least 10.
    std::string line = "   X = 1 '";
    // Adds two code page 932 bytes a turn. For 1023 it appends 506 characters and reaches 1022,
    // and the "c" below supplies the last byte; for 1024 it appends 507. In UTF-8 the character
    // takes three bytes, so line.size() is larger than the length meant here.
    for (long n = 10; n + 2 <= bytes; n += 2) line += "あ";
    if (bytes % 2) line += "c";
    return {"Sub A()", line, "End Sub"};
}

// A procedure holding one statement of `marks` line continuations.
std::vector<std::string> statement_of(int marks) {
    // The first line already carries one continuation mark, so marks must be at least 1.
    std::vector<std::string> lines = {"Sub A()", "   S = \"a\" _"};
    // Adds the other marks - 1 continued lines; the closing line has none. With 24 marks the
    // statement covers 25 lines.
    for (int i = 1; i < marks; ++i) lines.push_back("   & \"b\" _");
    lines.push_back("   & \"c\"");
    lines.push_back("End Sub");
    return lines;
}

TEST(GeneratedModuleCheck, FindsWhatVbRefuses) {
    // 10 bytes of prefix and 1020 of comment make 1030, past the 1023 that a line may have.
    const std::string long_line = "   X = 1 '" + std::string(1020, 'c');
    // Samples expecting 0 guard against false alarms: block words inside a string or a comment do
    // not count, a Property Get and Let may share a name, and a call with the '● advice mark may
    // lack its routine. Names are compared without regard to case, so Sub A and Private Sub a()
    // clash. A line may begin with & only as the continuation of the line before it.
    const Case cases[] = {
        {"balanced",
         {"Attribute VB_Name = \"Order0001\"", "Option Explicit", "Sub QN_Term_Order() 'Generated.",
          "   If A Then B: C", "   If A Then", "      Select Case X", "      Case 1: Y = 2", "      End Select",
          "   ElseIf B Then", "   Else", "   End If", "   Do While X", "      With Y", "      End With", "   Loop",
          "   For I = 1 To 2: Next I", "   X = \"End If\" ' End Sub", "End Sub", ""},
         0},
        {"open If", {"Sub A()", "   If X Then", "End Sub"}, 1},
        {"stray End If", {"Sub A()", "   End If", "End Sub"}, 1},
        {"unclosed Sub", {"Sub A()", "   X = 1"}, 1},
        {"Sub in Sub", {"Sub A()", "Sub B()", "End Sub", "End Sub"}, 1},
        {"twice", {"Sub A()", "End Sub", "Private Sub a()", "End Sub"}, 1},
        {"property get and let", {"Property Get P()", "End Property", "Property Let P(V)", "End Property"}, 0},
        {"sub and property of one name", {"Sub P()", "End Sub", "Property Get P()", "End Property"}, 1},
        {"japanese name", {"Private Sub 合計計算()", "End Sub", "Private Sub 合計計算()", "End Sub"}, 1},
        {"code after a procedure", {"Dim X As Integer", "Sub A()", "End Sub", "", "' a comment", "Dim Y As Integer",
                                     "#If ActiveXcompile Then", "Sub B()", "End Sub", "#End If"}, 1},
        {"long line", {"Sub A()", long_line, "End Sub"}, 1},
        {"a line of 1023 bytes", line_of(1023), 0},
        {"a line of 1024 bytes, 517 characters", line_of(1024), 1},
        {"1020 characters, 1092 bytes", {"Sub A()", "   X = 1 '" + std::string(938, 'c') + [] {
             std::string wide;
             // 72 wide characters bring the line to 10 + 938 + 72 = 1020 characters but 10 + 938 +
             // 144 = 1092 bytes, so a limit counted in characters would let it through.
             for (int i = 0; i < 72; ++i) wide += "品";
             return wide;
         }(), "End Sub"}, 1},
        {"24 continuations", statement_of(24), 0},
        {"25 continuations", statement_of(25), 1},
        {"two statements of 24 continuations", [] {
             std::vector<std::string> l = statement_of(24);
             const std::vector<std::string> more = statement_of(24);
             // Moves the second statement into the first procedure, leaving out its Sub and End
             // Sub lines; a second Sub A would itself be a problem. The procedure then has 48
             // marks in all but 24 in each statement, so the count has to restart with each
             // statement.
             l.insert(l.end() - 1, more.begin() + 1, more.end() - 1);
             return l;
         }(), 0},
        {"continued", {"Sub A(X, _", "   Y)", "   Call B(1, _", "      2)", "End Sub"}, 0},
        {"call undefined", {"Sub A()", "   Call QN_Cancel_Order()", "   X = \"QN_Nothing_Order\"", "End Sub"}, 1},
        {"call defined", {"Function QN_Check_Order_Code(V)", "End Function", "Sub B()",
                          "   Wk = QN_Check_Order_Code(1)", "End Sub"}, 0},
        {"jump to a line label", {"Sub A()", "   GoTo QN_KeyDownLeftEnd2_Order", "QN_KeyDownLeftEnd2_Order:",
                                  "End Sub"}, 0},
        {"jump to no label", {"Sub A()", "   If X Then GoTo QN_KeyDownLeftEnd2_Order", "End Sub"}, 1},
        {"advice mark on a call", {"Sub A()", "   Call QN_Cancel_Order '●追加してください。", "End Sub"}, 0},
        {"statement begins with &", {"Sub A()", "   S = \"a\"", "   & \"b\"", "End Sub"}, 1},
        {"& after a continued line", {"Sub A()", "   S = \"a\" _", "   & \"b\" _", "   & \"c\"", "End Sub"}, 0},
        {"& after an empty case", {"Function F(M)", "   Select Case M", "   Case \"HD_Update\"",
                                    "        & SQL_Head_Primary & \"= 1\"", "   End Select", "End Function"}, 1},
        {"declared twice in one module", {"Public X As Integer", "Dim Y, X"}, 1},
        {"a field twice in a type", {"Type R", "    Kx As Field", "    A As Field", "    Kx As Field", "End Type",
                                     "Public Y As R"}, 1},
        {"a local twice", {"Sub A(K)", "Dim K As Integer", "End Sub", "Sub B()", "Dim K As Integer", "ReDim K(2)",
                           "End Sub"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Order is the base name that the samples' routine names carry. An undefined
        // QN_Cancel_Order is reported, whereas the equally undefined B in the "continued" sample
        // is not.
        auto problems = CheckGeneratedModules({ModuleText{"m.bas", c.lines}}, {"Order"});
        // Only the number is compared, so the problem texts are printed to show which rule was
        // applied.
        EXPECT_THAT(problems, SizeIs(c.problems)) << ::testing::PrintToString(problems);
    }
}

TEST(GeneratedModuleCheck, SkipsAFormDescriptionAndSeesCallsAcrossModules) {
    // The Begin and End lines before the Attribute line belong to the form's description, and
    // reading them as code would give block errors.
    ModuleText form{"FR_Order.frm",
                    {"VERSION 5.00", "Begin VB.Form FR_Order", "   Begin VB.TextBox HD_Code", "   End", "End",
                     "Attribute VB_Name = \"FR_Order\"", "Private Sub Form_Load()", "   Call QN_Init_Order", "End Sub"}};
    ModuleText lib{"Order0001.FPR", {"Attribute VB_Name = \"Order0001\"", "Sub QN_Init_Order()", "End Sub"}};
    EXPECT_THAT(CheckGeneratedModules({form, lib}, {"Order"}), IsEmpty());
    // Without the library module the call of QN_Init_Order has no definition, which shows that the
    // empty result above depends on looking across modules.
    EXPECT_THAT(CheckGeneratedModules({form}, {"Order"}), SizeIs(1));
}

// The modules of one generated project together: a Public name may stand in
// one standard module only, and with whole_project every name of the model
// code and the library that a module uses must be declared or defined.
struct ProjectCase {
    const char* what;
    std::vector<ModuleText> modules;
    // They are in upper case and in the order of the reports, because the test pairs them by index
    // and searches with case.
    std::vector<std::string> problems;  // the names the problems are about
};

TEST(GeneratedModuleCheck, SeesTheProjectsModulesTogether) {
    // Must pass by itself even with whole_project. DB_Retry shares its declaration with RecCnt,
    // and its use in parts is accepted only if each name of such a list is recorded.
    const ModuleText access{"Key.des",
                            {"Attribute VB_Name = \"Key0200\"", "Option Explicit", "Type DB_KeyRecord", "    Key As String",
                             "End Type", "Public DB_Key As DB_KeyRecord", "Public DB_Locked As Integer",
                             "Public DB_Retry, RecCnt As Long", "Private DB_Key_FileName As String",
                             "Function DB_Key_HD_Count() 'Generated.", "End Function",
                             "Function DB_Key_オープン(ReturnCode As Integer, ByVal FName$) 'Generated.",
                             "    DB_Key_FileName = FName$", "    Call DB_Key_HD_Count", "End Function"}};
    // Repeats one public variable and one function of access, giving the two expected clashes.
    const ModuleText second{"Other.DBS",
                            {"Attribute VB_Name = \"Other0200\"", "Option Explicit", "Public DB_Locked As Integer",
                             "Private Function Local_A()", "End Function", "Function DB_Key_HD_Count()", "End Function"}};
    // Uses missing names in three ways: after Call, inside a condition without Call, and after
    // Then. SD_Order_BD_List is missing too but its line has the advice mark, so it is not
    // expected among the problems.
    const ModuleText parts{"ORDER.Dxx",
                           {"Attribute VB_Name = \"Order0100\"", "Option Explicit", "Private Function Local_A()",
                            "End Function", "Function Order_Open() 'Generated.", "    Call DB_Key_オープン(rc, \"x\")",
                            "    If DB_Locked = 1 Then DB_Retry = 0", "    Call DB_Key_HD_Add",
                            "    If DB_Key_HD_Delete < 0 Then Call DD_Order_HD_Code(DB_Key.Key)",
                            "    Call SD_Order_BD_List(DB_Key.DB_Other) '●取捨選択が必要です。", "End Function"}};
    // DB_Locked is public in access as well, but a form's public members belong to the form and do
    // not clash with a standard module's names.
    const ModuleText list{"Key.FRS",
                          {"VERSION 5.00", "Begin VB.Form frmKey", "End", "Attribute VB_Name = \"frmKey\"",
                           "Public DB_Locked As Integer", "Public Function Order_Open()", "End Function"}};
    const ProjectCase cases[] = {
        {"one module", {access}, {}},
        {"public names twice", {access, second}, {"DB_LOCKED", "DB_KEY_HD_COUNT"}},
        {"calls of routines nobody writes", {access, parts}, {"DB_KEY_HD_ADD", "DB_KEY_HD_DELETE", "DD_ORDER_HD_CODE"}},
        {"a form's members are no project names", {access, list}, {}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = CheckGeneratedModules(c.modules, {"Order"}, {.whole_project = true});
        // Stops the test when the counts differ, since the loop below uses the index of a problem
        // to read c.problems and would run past its end if there were more problems than names.
        ASSERT_THAT(problems, SizeIs(c.problems.size())) << ::testing::PrintToString(problems);
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
    // Without whole_project a module may call what another module of the
    // project writes.
    EXPECT_THAT(CheckGeneratedModules({parts}, {"Order"}), IsEmpty());
}

}  // namespace
}  // namespace korvale::test_support
