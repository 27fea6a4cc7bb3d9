// The merge of the old module's code into the regenerated form module.
#include <gtest/gtest.h>

#include "analysis/line_reader.h"
#include "generate/gen_world.h"
#include "generate/form/procedure_merge.h"
#include "vb/errors.h"

namespace korvale::generate::form {
namespace {

using testing::GenWorld;

// One merge over an old code section: each step is a merge prefix, or a line
// "+text" that an emitter prints at that point.
struct Merge {
    explicit Merge(GenWorld& w, const std::vector<std::string>& old_code) : w(w) {
        w.form("FORM1.FRM", "FR_Order");
        w.write("OLD.FRM", old_code);
        in.emplace((w.dir / "OLD.FRM").string());
        st.G_InNo = &*in;
        OpenOutput(ctx, w.dir / "NEW.FRM");
    }
    std::vector<std::string> run(const std::vector<std::string>& steps) {
        for (const std::string& s : steps) {
            if (!s.empty() && s[0] == '+') {
                ctx.out().print(s.substr(1));
            } else {
                CpyDecSubFun(ctx, st, s);
            }
        }
        return printed();
    }
    std::vector<std::string> printed() const {
        std::vector<std::string> lines = vb::Split(vb::cp932_to_utf8(ctx.out().bytes()), "\r\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last CR LF
        return lines;
    }
    GenWorld& w;
    GenContext ctx = w.context();
    std::optional<analysis::LineReader> in;
    MergeState st;
};

const std::vector<std::string> kOldOrderModule = {
    "Attribute VB_Name = \"FR_Order\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = False",
    "Attribute VB_PredeclaredId = True",
    "Attribute VB_Exposed = False",
    "Option Explicit",
    "'KORVALE 生成モジュール Copyright (C) 1998-2003 KORVALE",
    "'受注画面",
    "Private Const MC_Rate = 5",
    "",
    "Private Sub BD_Code_Change(Index As Integer) 'Generated.",
    "   Wk_Int = 1",
    "End Sub",
    "",
    "Private Function Calc() As Long",
    "   Calc = 1",
    "End Function",
    "",
    "Private Sub CM_OK_Click() 'HandMade",
    "   MsgBox \"ok\"",
    "End Sub",
    "",
    "Private Sub CM_End_Click() 'Generated.",
    "End Sub",
    "",
    "Private Sub LB_Title_Click()",
    "End Sub",
    "",
    "Private Sub Zebra() 'GENERATED",
    "End Sub",
    "",
    "Private Sub 合計計算()",
    "   Wk_Int = 2",
    "End Sub",
    "",
};

TEST(CpyDecSubFun, KeepsDeclarationsAndTheDevelopersProceduresInPrefixOrder) {
    GenWorld w;
    Merge m(w, kOldOrderModule);
    EXPECT_EQ(m.run({"", "BD_", "+'BD group", "CM_", "+'CM group", "Zz_", "___"}),
              (std::vector<std::string>{
                  "'受注画面",
                  "Private Const MC_Rate = 5",
                  "",
                  "'BD group",
                  "Private Function Calc() As Long",
                  "   Calc = 1",
                  "End Function",
                  "",
                  "Private Sub CM_OK_Click() 'HandMade",
                  "   MsgBox \"ok\"",
                  "End Sub",
                  "",
                  "'CM group",
                  "Private Sub 合計計算()",
                  "   Wk_Int = 2",
                  "End Sub",
                  "",
              }));
    EXPECT_EQ(m.st.MergeState, 0);
    EXPECT_TRUE(m.in->at_end());
}

TEST(CpyDecSubFun, CopiedLinesKeepTheirOwnBytes) {
    GenWorld w;
    // "Ⅰ" in the NEC row (87 54); the IBM row writes it FA 4A.
    const std::string old = "Private Sub Calc() '\x87\x54\r\nEnd Sub\r\n";
    w.form("FORM1.FRM", "FR_Order");
    w.write_bytes("OLD.FRM", old);
    analysis::LineReader in((w.dir / "OLD.FRM").string());
    GenContext ctx = w.context();
    OpenOutput(ctx, w.dir / "NEW.FRM");
    MergeState st;
    st.G_InNo = &in;
    CpyDecSubFun(ctx, st, "");
    CpyDecSubFun(ctx, st, "___");
    EXPECT_EQ(ctx.out().bytes(), "\r\n" + old + "\r\n");
}

TEST(CpyDecSubFun, CommentsInFrontOfAKeptProcedureSurviveTheDroppedOneBeforeIt) {
    GenWorld w;
    Merge m(w, {"Private Sub BD_A_Change() 'Generated.", "   Wk_Int = 1", "   '生成した行", "End Sub", "",
                "'計算する", "'（二行目）", "Private Function Calc()", "End Function"});
    EXPECT_EQ(m.run({"", "BD_", "+'BD group", "___"}),
              (std::vector<std::string>{"", "'BD group", "'計算する", "'（二行目）", "Private Function Calc()",
                                        "End Function", ""}));
}

TEST(CpyDecSubFun, TheOldModulesLastLineIsKeptUnlessItIsTheClosingEmptyLine) {
    struct Case {
        const char* what;
        std::vector<std::string> old;
        std::vector<std::string> want;
    } cases[] = {
        {"ends with End Sub", {"Sub Calc()", "End Sub"}, {"", "Sub Calc()", "End Sub", ""}},
        {"ends with the closing empty line", {"Sub Calc()", "End Sub", ""}, {"", "Sub Calc()", "End Sub", ""}},
        {"two empty lines", {"Sub Calc()", "End Sub", "", ""}, {"", "Sub Calc()", "End Sub", "", ""}},
        {"declarations only", {"Dim X As Integer"}, {"Dim X As Integer", "", ""}},
        {"declarations only, ending empty", {"Dim X As Integer", "", ""}, {"Dim X As Integer", "", ""}},
        {"nothing", {}, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorld w;
        Merge m(w, c.old);
        EXPECT_EQ(m.run({"", "BD_", "CM_", "Zz_", "___"}), c.want);
    }
}

TEST(CpyDecSubFun, MarksAndTheGeneratedNameSpace) {
    struct Case {
        const char* header;
        bool kept;
    } cases[] = {
        {"Private Sub BD_Code_Change() 'Generated.", false},
        {"Private Sub BD_Code_Change() 'handmade", true},
        {"Private Sub BD_Code_Change() 'Hand Made 'Generated.", true},
        {"Private Sub CM_OK_Click()", false},           // an event procedure without a mark
        {"Private Sub LB_Title_Click()", false},        // a prefix without a group of its own
        {"Private Sub Form_Load()", false},
        {"Private Sub UserDocument_Show()", false},
        {"Public Function Calc() 'Generated.", false},  // the developer's name space, marked generated
        {"Public Function Calc()", true},
        {"Static Sub Calc()", true},
        {"Friend Property Get Calc() As Long", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        GenWorld w;
        Merge m(w, {c.header, "End Sub"});
        const std::vector<std::string> out = m.run({"", "___"});
        EXPECT_EQ(out.size() > 2, c.kept);
    }
}

TEST(CpyDecSubFun, RepeatedPrefixChangesNothingAndOrderIsChecked) {
    GenWorld w;
    Merge m(w, kOldOrderModule);
    m.run({"", "CM_"});
    const std::size_t n = m.printed().size();
    m.run({"CM_"});
    EXPECT_EQ(m.printed().size(), n);
    m.run({"Zz_", "___"});
    try {
        CpyDecSubFun(m.ctx, m.st, "Zz_");
        ADD_FAILURE() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "CpyDecSubFun に");
        EXPECT_EQ(e.number(), 811);
    }
}

TEST(CpyDecSubFun, ASecondStartIsAnInternalError) {
    GenWorld w;
    Merge m(w, {"Dim X"});
    m.run({""});
    try {
        m.run({""});
        ADD_FAILURE() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 810);
    }
}

TEST(CpyDecSubFun, AttributeLinesTheDriverDoesNotWriteAreCopiedWithAWarning) {
    GenWorld w;
    w.shell.G_Batch = false;
    Merge m(w, {"Attribute VB_Name = \"FR_Order\"", "Attribute VB_Exposed = True", "Attribute VB_Exposed = False",
                "Attribute VB_Description = \"受注\""});
    w.a.form.G_UserDoc = true;
    // A module without procedures: the wrappers of the user document close it.
    EXPECT_EQ(m.run({"", "___"}),
              testing::Lines({{"Attribute VB_Exposed = False", "Attribute VB_Description = \"受注\"", ""},
                              testing::kActiveControlWrapper,
                              testing::kControlsWrapper,
                              testing::kHwndWrapper,
                              testing::kHyperLinkWrapper,
                              testing::kMousePointerWrapper,
                              testing::kPrintFormWrapper,
                              {""}}));
    ASSERT_EQ(w.box.shown().size(), 2u);
    EXPECT_EQ(w.box.shown()[0].prompt, "VB5 形式認識エラー 1");
    EXPECT_EQ(w.box.shown()[0].style, 16);
}

TEST(ProcHeadGet, RecognisesProcedureHeaders) {
    struct Case {
        const char* line;
        bool head;
        const char* rest;
    } cases[] = {
        {"Private Sub BD_A_Change(Index As Integer) 'Generated.", true, "BD_A_CHANGE(INDEX AS INTEGER) 'GENERATED."},
        {"  public   static  function  Calc()", true, "CALC()"},
        {"Friend Property Let MousePointer(N As Integer)", true, "MOUSEPOINTER(N AS INTEGER)"},
        {"Global Property Set Obj(V)", true, "OBJ(V)"},
        {"Property Get X()", true, "X()"},
        {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", false, ""},
        {"Private Subtotal As Long", false, ""},
        {"Dim Sub_Count As Integer", false, ""},
        {"End Sub", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string rest = "x";
        EXPECT_EQ(ProcHeadGet(c.line, rest), c.head);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(DropShadowedProcedures, AKeptProcedureWinsOverTheGeneratedOneOfItsName) {
    OutputSink out;
    for (const char* l : {"VERSION 5.00", "Attribute VB_Name = \"FR_Order\"", "Option Explicit", "",
                          "Private Sub CM_OK_Click() 'Generated.", "   Wk_Int = 1", "End Sub", "",
                          "Private Sub CM_OK_Click() 'HANDMADE", "   MsgBox 1", "End Sub", "",
                          "Friend Property Get hwnd() As Long", "   hwnd = 0", "End Property", "",
                          "Friend Property Get hwnd() As Long 'Generated.", "    hwnd = UserDocument.hwnd",
                          "End Property", "", "Friend Property Let hwnd(V As Long) 'Generated.", "End Property", "",
                          "Private Sub CM_End_Click() 'Generated.", "End Sub", ""}) {
        out.print(l);
    }
    DropShadowedProcedures(out);
    EXPECT_EQ(vb::cp932_to_utf8(out.bytes()),
              "VERSION 5.00\r\nAttribute VB_Name = \"FR_Order\"\r\nOption Explicit\r\n\r\n"
              "Private Sub CM_OK_Click() 'HANDMADE\r\n   MsgBox 1\r\nEnd Sub\r\n\r\n"
              "Friend Property Get hwnd() As Long\r\n   hwnd = 0\r\nEnd Property\r\n\r\n"
              "Friend Property Let hwnd(V As Long) 'Generated.\r\nEnd Property\r\n\r\n"
              "Private Sub CM_End_Click() 'Generated.\r\nEnd Sub\r\n\r\n");
    EXPECT_EQ(out.lines(), 18);
}

}  // namespace
}  // namespace korvale::generate::form
