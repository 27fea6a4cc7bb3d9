// The checker that every generator test runs must catch what VB refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/generated_module_check.h"

namespace korvale::test_support {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::size_t problems;
};

TEST(GeneratedModuleCheck, FindsWhatVbRefuses) {
    const std::string long_line = "   X = 1 '" + std::string(1020, 'c');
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
        {"continued", {"Sub A(X, _", "   Y)", "   Call B(1, _", "      2)", "End Sub"}, 0},
        {"call undefined", {"Sub A()", "   Call QN_Cancel_Order()", "   X = \"QN_Nothing_Order\"", "End Sub"}, 1},
        {"call defined", {"Function QN_Check_Order_Code(V)", "End Function", "Sub B()",
                          "   Wk = QN_Check_Order_Code(1)", "End Sub"}, 0},
        {"jump to a line label", {"Sub A()", "   GoTo QN_KeyDownLeftEnd2_Order", "QN_KeyDownLeftEnd2_Order:",
                                  "End Sub"}, 0},
        {"jump to no label", {"Sub A()", "   If X Then GoTo QN_KeyDownLeftEnd2_Order", "End Sub"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto problems = CheckGeneratedModules({ModuleText{"m.bas", c.lines}}, {"Order"});
        EXPECT_THAT(problems, SizeIs(c.problems)) << ::testing::PrintToString(problems);
    }
}

TEST(GeneratedModuleCheck, SkipsAFormDescriptionAndSeesCallsAcrossModules) {
    ModuleText form{"FR_Order.frm",
                    {"VERSION 5.00", "Begin VB.Form FR_Order", "   Begin VB.TextBox HD_Code", "   End", "End",
                     "Attribute VB_Name = \"FR_Order\"", "Private Sub Form_Load()", "   Call QN_Init_Order", "End Sub"}};
    ModuleText lib{"Order0001.FPR", {"Attribute VB_Name = \"Order0001\"", "Sub QN_Init_Order()", "End Sub"}};
    EXPECT_THAT(CheckGeneratedModules({form, lib}, {"Order"}), IsEmpty());
    EXPECT_THAT(CheckGeneratedModules({form}, {"Order"}), SizeIs(1));
}

}  // namespace
}  // namespace korvale::test_support
