// The merge of the old module's code into the regenerated form module.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
    // Writes old_code to a file first and opens the reader on it afterwards. st.G_InNo points into
    // this object's own reader, so a Merge must stay where it was built: a copy would keep
    // pointing at the reader of the first one.
    explicit Merge(GenWorld& w, const std::vector<std::string>& old_code) : w(w) {
        w.form("FORM1.FRM", "FR_Order");
        w.write("OLD.FRM", old_code);
        in.emplace(w.messages.files, (w.dir / "OLD.FRM").string());
        st.G_InNo = &*in;
        OpenOutput(ctx, w.dir / "NEW.FRM");
    }
    // The names the "+" lines define are the names the generation writes, known
    // before the first prefix call (as the driver knows them).
    std::vector<std::string> run(const std::vector<std::string>& steps) {
        // Goes over the steps twice. The first pass gathers the "+" lines into one text for
        // ProcedureNames, and the second makes the calls and prints in step order. With a single
        // pass, an unmarked old procedure could be copied before the name that replaces it was
        // known.
        std::string generated;
        for (const std::string& s : steps) {
            // An empty step is the start call of the merge, not an output line. An empty output
            // line is written as "+" alone, which leaves "" after substr(1).
            if (!s.empty() && s[0] == '+') generated += vb::utf8_to_cp932(s.substr(1)) + "\r\n";
        }
        const std::set<std::string> written = ProcedureNames(generated);
        // The names add up over several run() calls on the same Merge, as the merge state and the
        // output do.
        st.written.insert(written.begin(), written.end());
        for (const std::string& s : steps) {
            if (!s.empty() && s[0] == '+') {
                ctx.out().print(s.substr(1));
            } else {
                CpyDecSubFun(ctx, st, s);
            }
        }
        // Gives back the whole output since the start of the merge, not just what this call added.
        return printed();
    }
    // The passes over the finished module (as the driver makes them): the
    // generated procedures a kept one shadows go, and the dropped ones'
    // comment lines go in front of the procedures of their names.
    std::vector<std::string> finish() {
        // Both passes work on the text already in the sink, so this comes after the last prefix
        // call. left_out takes the names whose remaining procedure stands in a conditional block.
        // gone takes the dropped procedures that have no procedure of their name left to carry
        // their comment lines.
        left_out = DropShadowedProcedures(ctx.out());
        gone = PlaceDroppedComments(ctx.out(), st.dropped);
        return printed();
    }
    std::vector<std::string> left_out, gone;
    std::vector<std::string> printed() const {
        // The sink holds CP932 while the expected texts are UTF-8, hence the conversion. A text
        // "a", CR LF, CR LF splits into "a", "", "" and comes back as "a", "". A final "" in an
        // expected list is therefore a real empty line, not the end of the last one.
        std::vector<std::string> lines = vb::Split(vb::cp932_to_utf8(ctx.out().bytes()), "\r\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last CR LF
        return lines;
    }
    // Must stay declared before ctx, whose initializer calls w.context(); members are initialized
    // in the order of their declaration.
    GenWorld& w;
    GenContext ctx = w.context();
    // Optional because the old file does not exist yet when the members are initialized; the
    // constructor body fills it after writing the file.
    std::optional<analysis::LineReader> in;
    MergeState st;
};

// Holds one procedure for each way the merge can go: marked generated with a prefix
// (BD_Code_Change, CM_End_Click) and without one (Zebra), marked handmade, unmarked with a prefix
// that gets no group (LB_Title_Click), and plain developer names, one of them Japanese and so
// sorting behind the Latin ones.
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

// The old module is read forward once. A prefix call copies or drops procedures until it meets a
// developer's name that sorts behind the prefix, and that procedure waits for a later call.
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
                  "Private Sub LB_Title_Click()",
                  "End Sub",
                  "",
                  "'CM group",
                  "Private Sub 合計計算()",
                  "   Wk_Int = 2",
                  "End Sub",
                  "",
              }));
    // The end call "___" puts the state back to 0; together with at_end() this shows that no old
    // line was left unread.
    EXPECT_EQ(m.st.MergeState, 0);
    EXPECT_TRUE(m.in->at_end());
}

// CP932 has two byte pairs for this character, and both become the same Unicode character.
// Decoding a copied line and encoding it again could return the other pair, so old lines have to
// pass through as bytes.
TEST(CpyDecSubFun, CopiedLinesKeepTheirOwnBytes) {
    GenWorld w;
    // "Ⅰ" in the NEC row (87 54); the IBM row writes it FA 4A.
    const std::string old = "Private Sub Calc() '\x87\x54\r\nEnd Sub\r\n";
    w.form("FORM1.FRM", "FR_Order");
    // Merge is not used here: it takes its lines as text, and its printed() decodes the output to
    // UTF-8, where the two byte pairs look the same. The file is written and compared as raw bytes
    // instead.
    w.write_bytes("OLD.FRM", old);
    analysis::LineReader in(w.messages.files, (w.dir / "OLD.FRM").string());
    GenContext ctx = w.context();
    OpenOutput(ctx, w.dir / "NEW.FRM");
    MergeState st;
    st.G_InNo = &in;
    CpyDecSubFun(ctx, st, "");
    CpyDecSubFun(ctx, st, "___");
    // The first CR LF is the empty line the start call prints after the declarations, here none;
    // the last is the empty line that closes the module. No generated names were given, so Calc is
    // kept.
    EXPECT_EQ(ctx.out().bytes(), "\r\n" + old + "\r\n");
}

// The comment line inside BD_A_Change belongs to its body and goes with it. The two lines after
// its End Sub and blank line belong to Calc, so they wait with Calc's header and come out behind
// the BD group rather than at the call that dropped BD_A_Change.
TEST(CpyDecSubFun, CommentsInFrontOfAKeptProcedureSurviveTheDroppedOneBeforeIt) {
    GenWorld w;
    Merge m(w, {"Private Sub BD_A_Change() 'Generated.", "   Wk_Int = 1", "   '生成した行", "End Sub", "",
                "'計算する", "'（二行目）", "Private Function Calc()", "End Function"});
    EXPECT_EQ(m.run({"", "BD_", "+'BD group", "___"}),
              (std::vector<std::string>{"", "'BD group", "'計算する", "'（二行目）", "Private Function Calc()",
                                        "End Function", ""}));
}

// The comment lines between a procedure's end line and the next header (and
// the blank lines among them) are the next procedure's, as the VB editor shows
// them: they go where it goes, kept or replaced.  The blank lines right after
// an end line are the layout of the procedure before; the lines after the last
// procedure stay at the end.
TEST(CpyDecSubFun, CommentLinesTravelWithTheProcedureBelowThem) {
    // The three groups are the same in all the cases below. Where an old line stands among them in
    // the result tells which prefix call released it.
    const std::vector<std::string> kBdGroup = {"Private Sub BD_A_Change() 'Generated.", "End Sub", ""};
    const std::vector<std::string> kCmGroup = {"Private Sub CM_OK_Click() 'Generated.", "End Sub", ""};
    const std::vector<std::string> kKeyDown = {"Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                                               "End Sub", ""};
    // A prefix call comes before the lines of its own group, since it first lets out the kept
    // procedures that belong in front of that group. With the two swapped, CheckAll would land
    // behind the CM group.
    std::vector<std::string> steps = {"", "BD_"};
    for (const std::string& line : kBdGroup) steps.push_back("+" + line);
    steps.push_back("CM_");
    for (const std::string& line : kCmGroup) steps.push_back("+" + line);
    steps.push_back("Form_");
    for (const std::string& line : kKeyDown) steps.push_back("+" + line);
    steps.insert(steps.end(), {"Zz_", "___"});
    // want is the module after finish(), not after the prefix calls alone; gone lists the names
    // dropped with nothing to take their place. In the first case CheckAll sorts before "CM_" and
    // comes out ahead of that group, while MakeCombo sorts behind "Form_" and comes last. Old
    // order wins over name order: in the case with Zebra and Check, Check sorts before "CM_" but
    // stays behind Zebra, which was still waiting.
    struct Case {
        const char* what;
        std::vector<std::string> old, want, gone;
    } cases[] = {
        {"kept procedures that land before later groups take their comments along",
         {"Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.", "End Sub", "", "'目的：入力チェック",
          "Private Function CheckAll() As Boolean", "End Function", "", "'目的：得意先コンボボックスの作成", "'作成者：山田",
          "Private Sub MakeCombo()", "End Sub", ""},
         testing::Lines({{""}, kBdGroup, {"'目的：入力チェック", "Private Function CheckAll() As Boolean", "End Function", ""},
                         kCmGroup, kKeyDown,
                         {"'目的：得意先コンボボックスの作成", "'作成者：山田", "Private Sub MakeCombo()", "End Sub", ""}}),
         {}},
        {"the comments of a replaced procedure without a mark go in front of the generated one",
         {"'F1 でヘルプ", "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)", "   Beep", "End Sub", "",
          "'目的：計算", "Private Sub Calc()", "End Sub"},
         testing::Lines({{""}, kBdGroup, {"'目的：計算", "Private Sub Calc()", "End Sub"}, kCmGroup, {"'F1 でヘルプ"},
                         kKeyDown, {""}}),
         {}},
        {"and stay there in the next run",
         testing::Lines({kBdGroup, {"'目的：計算", "Private Sub Calc()", "End Sub"}, kCmGroup, {"'F1 でヘルプ"}, kKeyDown}),
         testing::Lines({{""}, kBdGroup, {"'目的：計算", "Private Sub Calc()", "End Sub"}, kCmGroup, {"'F1 でヘルプ"},
                         kKeyDown, {""}}),
         {}},
        {"blank lines among the comments travel; those right after the end line stay behind",
         {"Private Function Calc()", "End Function", "", "", "'目的：Zebra", "", "'（続き）", "Private Sub Zebra()",
          "End Sub", "", "Private Sub BD_A_Change() 'Generated.", "End Sub", "", "", "'目的：Check", "",
          "Private Sub Check()", "End Sub"},
         testing::Lines({{""}, kBdGroup, {"Private Function Calc()", "End Function", "", ""}, kCmGroup, kKeyDown,
                         {"'目的：Zebra", "", "'（続き）", "Private Sub Zebra()", "End Sub", "", "'目的：Check", "",
                          "Private Sub Check()", "End Sub", ""}}),
         {}},
        {"lines after the last procedure stay at the end, it kept or not",
         {"Private Sub Calc()", "End Sub", "", "'以上", "", "'売上伝票"},
         testing::Lines({{""}, kBdGroup, {"Private Sub Calc()", "End Sub", ""}, kCmGroup, kKeyDown,
                         {"'以上", "", "'売上伝票", ""}}),
         {}},
        {"lines after a dropped last procedure",
         {"Private Sub BD_A_Change() 'Generated.", "End Sub", "", "'以上"},
         testing::Lines({{""}, kBdGroup, kCmGroup, kKeyDown, {"'以上", ""}}),
         {}},
        {"the comment lines in front of the first procedure are its own",
         {"Dim X As Integer", "'目的：Zebra", "Private Sub Zebra()", "End Sub", "", "'生成",
          "Private Sub BD_A_Change() 'Generated.", "End Sub"},
         testing::Lines({{"Dim X As Integer", "", "'生成"}, kBdGroup, kCmGroup, kKeyDown,
                         {"'目的：Zebra", "Private Sub Zebra()", "End Sub", "", ""}}),
         {}},
        {"the comment lines after the last declaration belong to the next procedure, blank lines among them too",
         {"Dim X As Integer", "'モジュールの説明", "", "'目的：Zebra", "Private Sub Zebra()", "End Sub"},
         testing::Lines({{"Dim X As Integer", ""}, kBdGroup, kCmGroup, kKeyDown,
                         {"'モジュールの説明", "", "'目的：Zebra", "Private Sub Zebra()", "End Sub", ""}}),
         {}},
        {"blank lines right after the last declaration stay with it; a comment then a blank line goes on",
         {"Dim X As Integer", "", "", "' note A", "", "Private Sub Mine()", "End Sub"},
         testing::Lines({{"Dim X As Integer", "", ""}, kBdGroup, kCmGroup, kKeyDown,
                         {"' note A", "", "Private Sub Mine()", "End Sub", ""}}),
         {}},
        {"comment lines right after Option Explicit and a blank line describe the module and stay",
         {"'受注画面の説明", "", "'目的：Zebra", "Private Sub Zebra()", "End Sub"},
         testing::Lines({{"'受注画面の説明", ""}, kBdGroup, kCmGroup, kKeyDown,
                         {"'目的：Zebra", "Private Sub Zebra()", "End Sub", ""}}),
         {}},
        {"and in front of a procedure the generation replaces, they stand in front of the generated one",
         {"Dim X As Integer", "'キー操作", "", "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
          "   Beep", "End Sub"},
         testing::Lines({{"Dim X As Integer", ""}, kBdGroup, kCmGroup, {"'キー操作", ""}, kKeyDown, {""}}),
         {}},
        {"a module of a comment only",
         {"'得意先マスタ保守画面"},
         testing::Lines({{"'得意先マスタ保守画面", ""}, kBdGroup, kCmGroup, kKeyDown, {""}}),
         {}},
        {"and in the next run",
         testing::Lines({{"'得意先マスタ保守画面", ""}, kBdGroup, kCmGroup, kKeyDown}),
         testing::Lines({{"'得意先マスタ保守画面", ""}, kBdGroup, kCmGroup, kKeyDown, {""}}),
         {}},
        {"a procedure dropped with nothing of its name in its place goes with its comment lines",
         {"Private Sub Calc()", "End Sub", "", "'終了ボタン", "Private Sub cmdExit_Click() 'Generated.", "   Unload Me",
          "End Sub", "", "'目的：Zebra", "Private Sub Zebra()", "End Sub"},
         testing::Lines({{""}, kBdGroup, {"Private Sub Calc()", "End Sub", ""}, kCmGroup, kKeyDown,
                         {"'目的：Zebra", "Private Sub Zebra()", "End Sub", ""}}),
         {"cmdExit_Click"}},
        {"so does a generated one whose control is gone",
         {"'旧ボタン", "Private Sub CM_Old_Click() 'Generated.", "End Sub"},
         testing::Lines({{""}, kBdGroup, kCmGroup, kKeyDown, {""}}),
         {"CM_Old_Click"}},
        {"the comment lines in front of a conditional block stay with it",
         {"Private Sub BD_A_Change() 'Generated.", "End Sub", "", "'ヘルプ", "#If USE_HELP Then", "Private Sub ShowHelp()",
          "End Sub", "#End If", "", "'目的：Zebra", "Private Sub Zebra()", "End Sub"},
         testing::Lines({{"", "'ヘルプ", "#If USE_HELP Then", "Private Sub ShowHelp()", "End Sub", "#End If", ""},
                         kBdGroup, kCmGroup, kKeyDown, {"'目的：Zebra", "Private Sub Zebra()", "End Sub", ""}}),
         {}},
    };
    // A new world for each case, so that no file, message or merge state carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorld w;
        Merge m(w, c.old);
        // The result is not compared here, because the comment lines of dropped procedures are put
        // in place later, by finish().
        m.run(steps);
        // Must come before the next two checks: gone and left_out are filled by finish().
        EXPECT_EQ(m.finish(), c.want);
        EXPECT_EQ(m.gone, c.gone);
        EXPECT_EQ(m.left_out, std::vector<std::string>{});
        EXPECT_TRUE(m.in->at_end());
    }
}

// The start call ends the declarations with one empty line and the end call closes the module with
// another, so an empty old module gives two. One closing empty line in the old module is not
// doubled: "End Sub" and "End Sub", "" give the same result. A second one is kept, which gives two
// after End Sub.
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
        // There are no "+" steps, so the calls in between print no group and the empty lines seen
        // all come from the merge itself.
        EXPECT_EQ(m.run({"", "BD_", "CM_", "Zz_", "___"}), c.want);
    }
}

// A procedure without a mark is dropped only when the generation writes one of
// its name (in any case); the merge lists those it kept so and those replaced.
TEST(CpyDecSubFun, MarksTheGeneratedNameSpaceAndTheNamesTheGenerationWrites) {
    // kept_unmarked and replaced concern procedures without a mark, so a marked one appears in
    // neither. A handmade mark wins over a generated one on the same line. replaced holds the name
    // as the old module spells it: cm_ok_click is replaced by CM_OK_Click but listed in lower
    // case. Calc is kept and not listed, as its name does not have the prefixed shape that could
    // be taken for a generated one.
    struct Case {
        const char* header;
        const char* written;  // the header of the procedure the generation writes; "" none
        bool kept;
        std::vector<std::string> kept_unmarked, replaced;
    } cases[] = {
        {"Private Sub BD_Code_Change() 'Generated.", "", false, {}, {}},  // its control is gone
        {"Private Sub BD_Code_Change() 'Generated.", "Private Sub BD_Code_Change() 'Generated.", false, {}, {}},
        {"Private Sub BD_Code_Change() 'handmade", "Private Sub BD_Code_Change() 'Generated.", true, {}, {}},
        {"Private Sub BD_Code_Change() 'Hand Made 'Generated.", "", true, {}, {}},
        {"Private Sub CM_OK_Click()", "Private Sub CM_OK_Click() 'Generated.", false, {}, {"CM_OK_Click"}},
        {"Private Sub cm_ok_click()", "Private Sub CM_OK_Click() 'Generated.", false, {}, {"cm_ok_click"}},
        {"Private Sub CM_OK_Click()", "Private Sub CM_OK_GotFocus() 'Generated.", true, {"CM_OK_Click"}, {}},
        {"Private Sub LB_Title_Click()", "", true, {"LB_Title_Click"}, {}},  // a prefix without a group of its own
        {"Private Sub Form_Load()", "Private Sub Form_Load() 'Generated.", false, {}, {"Form_Load"}},
        {"Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)", "Private Sub Form_Load() 'Generated.",
         true, {"Form_KeyDown"}, {}},
        {"Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)", "", true, {"Form_QueryUnload"}, {}},
        {"Private Sub DB_Open()", "", true, {"DB_Open"}, {}},  // the developer's, in the shape of a prefix
        {"Private Sub UserDocument_Show()", "Private Sub UserDocument_Show() 'Generated.", false, {}, {"UserDocument_Show"}},
        {"Public Function Calc() 'Generated.", "", false, {}, {}},  // the developer's name space, marked generated
        {"Public Function Calc()", "", true, {}, {}},
        {"Static Sub Calc()", "", true, {}, {}},
        {"Friend Property Get Calc() As Long", "", true, {}, {}},
    };
    for (const Case& c : cases) {
        // The first operand has to be a std::string, since two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.header) + " / " + c.written);
        GenWorld w;
        Merge m(w, {c.header, "   Wk_Int = 1", "End Sub"});
        std::vector<std::string> steps = {"", "BD_"};
        // Without a generated header no group is printed and st.written stays empty, so an
        // unmarked procedure has nothing to replace it.
        if (*c.written) steps.insert(steps.end(), {std::string("+") + c.written, "+End Sub", "+"});
        steps.insert(steps.end(), {"Zz_", "___"});
        const std::vector<std::string> out = m.run(steps);
        // Kept byte for byte, body and end line with it.
        const std::vector<std::string> old = {c.header, "   Wk_Int = 1", "End Sub"};
        // Looks for the three old lines in a row. The header alone would not do: in the second
        // case the old header and the generated one are equal, and only the body line, which the
        // generated procedure lacks, tells them apart.
        EXPECT_EQ(std::search(out.begin(), out.end(), old.begin(), old.end()) != out.end(), c.kept);
        EXPECT_EQ(m.st.kept_unmarked, c.kept_unmarked);
        EXPECT_EQ(m.st.replaced, c.replaced);
    }
}

// Conditional compilation between procedures: a block (#If to #End If, with
// the procedures in it) or a #Const line stays whole where it stood (with the
// old procedures before it dropped, in front of the first group), and no
// generated group lands inside it.  A generated procedure's own #If lines go
// with it.
TEST(CpyDecSubFun, ConditionalBlocksBetweenProceduresAreKeptWhole) {
    // The blocks below have to come out in front of or behind these groups, never between a
    // group's header and its end line.
    const std::vector<std::string> kSteps = {"",  "BD_", "+Private Sub BD_Code_Change() 'Generated.", "+End Sub", "+",
                                             "Form_", "+Private Sub Form_Load() 'Generated.", "+End Sub", "+", "Zz_", "___"};
    const std::vector<std::string> kBdGroup = {"Private Sub BD_Code_Change() 'Generated.", "End Sub", ""};
    const std::vector<std::string> kFormGroup = {"Private Sub Form_Load() 'Generated.", "End Sub", ""};
    // Two levels deep on purpose: the first #End If closes the #If in the body of ShowHelp, and
    // only the second closes the block. A reader that took the first one for the end would cut the
    // block inside ShowHelp. Form_KeyDown has a prefixed name and no mark, and is still kept
    // because it stands in the block.
    const std::vector<std::string> kHelpBlock = {
        "#If USE_HELP Then",
        "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
        "   If KeyCode = vbKeyF1 Then ShowHelp",
        "End Sub",
        "",
        "Private Sub ShowHelp()",
        "#If DEBUG_ Then",
        "   Debug.Print \"help\"",
        "#End If",
        "End Sub",
        "#End If",
    };
    // In the second case Form_Resize stays in spite of its generated mark, because it is inside
    // the block, while the Form_Load with the same mark behind the block is dropped. In the third
    // the block holds a procedure, so the declarations end before its #If and the empty line goes
    // there. In the fourth the block holds none and stays part of the declarations.
    struct Case {
        const char* what;
        std::vector<std::string> old, want;
    } cases[] = {
        {"a block with a #Const line after the old generated procedures",
         testing::Lines({{"Private Sub BD_Code_Change() 'Generated.", "End Sub", "", "Private Sub Form_Load() 'Generated.",
                          "End Sub", "", "#Const USE_HELP = True"},
                         kHelpBlock}),
         testing::Lines({{"", "#Const USE_HELP = True"}, kHelpBlock, kBdGroup, kFormGroup, {""}})},
        {"a block around kept and dropped procedures, among kept and dropped ones",
         {"Private Sub BD_Code_Change() 'Generated.", "End Sub", "", "'切替", "#If 0 Then",
          "Private Sub Form_Resize() 'Generated.", "End Sub", "", "Private Sub Form_Load()", "   Me.Caption = \"x\"",
          "End Sub", "#Else", "Private Sub Form_Load() 'HANDMADE", "End Sub", "#End If", "",
          "Private Sub Form_Click()", "End Sub", "", "Private Sub Form_Load() 'Generated.", "End Sub"},
         testing::Lines({{"", "'切替", "#If 0 Then", "Private Sub Form_Resize() 'Generated.", "End Sub", "",
                          "Private Sub Form_Load()", "   Me.Caption = \"x\"", "End Sub", "#Else",
                          "Private Sub Form_Load() 'HANDMADE", "End Sub", "#End If", "", "Private Sub Form_Click()",
                          "End Sub", ""},
                         kBdGroup,
                         kFormGroup,
                         {""}})},
        {"a block that opens in the declarations and holds a procedure",
         {"Dim X As Integer", "#If DEBUG_ Then", "Dim Y As Integer", "Private Sub Dump()", "End Sub", "#End If",
          "Private Sub BD_Code_Change() 'Generated.", "End Sub"},
         testing::Lines({{"Dim X As Integer", "", "#If DEBUG_ Then", "Dim Y As Integer", "Private Sub Dump()",
                          "End Sub", "#End If"},
                         kBdGroup,
                         kFormGroup,
                         {""}})},
        {"a block of declarations only stays with the declarations",
         {"#If Win32 Then", "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "#Else",
          "Private Declare Function GetTickCount Lib \"User\" () As Long", "#End If",
          "Private Sub BD_Code_Change() 'Generated.", "#If DEBUG_ Then", "   Debug.Print 1", "#End If", "End Sub", "",
          "Private Sub Form_Load() 'Generated.", "End Sub"},
         testing::Lines({{"#If Win32 Then", "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "#Else",
                          "Private Declare Function GetTickCount Lib \"User\" () As Long", "#End If", ""},
                         kBdGroup,
                         kFormGroup,
                         {""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorld w;
        Merge m(w, c.old);
        // Compares the output of run() without the later passes. That is why the generated
        // Form_Load still stands in the second case although the block has its own; taking it out
        // is the work of DropShadowedProcedures.
        EXPECT_EQ(m.run(kSteps), c.want);
        // Zero says that the start call found no conditional line it could not keep.
        EXPECT_EQ(m.st.unkept_line, 0);
        EXPECT_TRUE(m.in->at_end());
    }
}

// Where a block cannot be kept as it stands, the start call names the line.
TEST(CpyDecSubFun, ConditionalLinesThatCannotBeKeptAreNamed) {
    struct Case {
        const char* what;
        std::vector<std::string> old;
        int line;
    } cases[] = {
        {"balanced", {"#If A Then", "Sub X()", "#If B Then", "#Else", "#End If", "End Sub", "#ElseIf C Then", "#End If"}, 0},
        {"an #If without its #End If", {"Sub X()", "End Sub", "#If A Then", "Sub Y()", "End Sub"}, 3},
        {"an #End If without its #If", {"Sub X()", "End Sub", "#End If"}, 3},
        {"an #Else at the module level without its #If", {"Dim X", "#Else"}, 2},
        {"a procedure that begins in a branch and ends after it",
         {"#If A Then", "Sub X(N As Integer)", "#Else", "Sub X(N As Long)", "#End If", "End Sub"}, 3},
        {"an end line inside the procedure's own #If",
         {"Sub X()", "#If A Then", "End Sub", "#Else", "End Sub", "#End If"}, 3},
        {"a procedure's #If left open at the end", {"Sub X()", "#If A Then"}, 2},
        {"a procedure's #End If closing a block outside it", {"#If A Then", "Sub X()", "#End If", "End Sub"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorld w;
        Merge m(w, c.old);
        // The start call alone is enough, as it checks the whole module ahead and not just the
        // declarations. The line is therefore known before any procedure has been copied.
        m.run({""});
        EXPECT_EQ(m.st.unkept_line, c.line);
    }
}

// A repeated prefix finds the reader already waiting at a name behind it, so nothing more is
// copied.
TEST(CpyDecSubFun, RepeatedPrefixChangesNothingAndOrderIsChecked) {
    GenWorld w;
    Merge m(w, kOldOrderModule);
    m.run({"", "CM_"});
    // printed() holds everything since the start, so an equal line count means that the second
    // "CM_" call added nothing.
    const std::size_t n = m.printed().size();
    m.run({"CM_"});
    EXPECT_EQ(m.printed().size(), n);
    // Ends the merge; the prefix call after it has no running merge to go on with and must be
    // refused.
    m.run({"Zz_", "___"});
    try {
        CpyDecSubFun(m.ctx, m.st, "Zz_");
        // Without this line the test would pass when nothing is thrown, because the checks are in
        // the catch block.
        ADD_FAILURE() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "CpyDecSubFun に");
        EXPECT_EQ(e.number(), 811);
    }
}

// An empty prefix starts the merge, so a second one while the first merge is still running gets an
// error number of its own, 810, apart from the 811 for a call out of order.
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

// Which attribute lines count as the driver's depends on the kind of module. For a user document
// "VB_Exposed = True" is left out and "= False" is copied, while the plain form of the first test
// loses its "= False" line. VB_Name is left out in both.
TEST(CpyDecSubFun, AttributeLinesTheDriverDoesNotWriteAreCopiedWithAWarning) {
    GenWorld w;
    w.shell.G_Batch = false;
    Merge m(w, {"Attribute VB_Name = \"FR_Order\"", "Attribute VB_Exposed = True", "Attribute VB_Exposed = False",
                "Attribute VB_Description = \"受注\""});
    // Has to be set before the start call, which sorts the attribute lines by it.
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
    // Two warnings, one for each copied line. ASSERT stops the test here if the count is wrong,
    // since the next lines index into the list.
    ASSERT_EQ(w.box.shown().size(), 2u);
    EXPECT_EQ(w.box.shown()[0].prompt, "VB5 形式認識エラー 1");
    EXPECT_EQ(w.box.shown()[0].style, 16);
}

// On success rest is the line in upper case without the scope words, Static and the kind of
// procedure, and with runs of spaces in front of the name skipped. The trailing comment stays in
// it, so a mark can be compared without regard to case. The keywords have to be whole words:
// Subtotal does not count as Sub, and a Declare line is no header although it contains Function.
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
        // Starts with a value no case expects, so that the lines that are no header prove that
        // rest is emptied and not just left alone.
        std::string rest = "x";
        EXPECT_EQ(ProcHeadGet(c.line, rest), c.head);
        EXPECT_EQ(rest, c.rest);
    }
}

// A procedure inside a conditional block is kept as the developer's, whatever
// its mark: the generated one of its name goes.
TEST(DropShadowedProcedures, AProcedureInAConditionalBlockIsTheDevelopers) {
    // The sink is filled by hand, as the function works on a finished module and needs no merge
    // state.
    OutputSink out;
    for (const char* l : {"Attribute VB_Name = \"FR_Order\"", "Option Explicit", "", "#If 0 Then",
                          "Private Sub Form_Resize() 'Generated.", "End Sub", "#End If", "",
                          "Private Sub Form_Resize() 'Generated.", "   Wk_Int = 1", "End Sub", ""}) {
        out.print(l);
    }
    // A build without the block's constant has none of the name: it is named.
    EXPECT_EQ(DropShadowedProcedures(out), std::vector<std::string>{"Form_Resize"});
    // The empty line behind the generated End Sub goes with that procedure; the one behind #End If
    // belongs to the block and stays.
    EXPECT_EQ(vb::cp932_to_utf8(out.bytes()),
              "Attribute VB_Name = \"FR_Order\"\r\nOption Explicit\r\n\r\n#If 0 Then\r\n"
              "Private Sub Form_Resize() 'Generated.\r\nEnd Sub\r\n#End If\r\n\r\n");
}

// The order of the two does not matter: the generated CM_OK_Click stands before the kept one, the
// generated hwnd after it. Property Get and Property Let of one name are separate procedures, so
// the generated Let stays although the Get is the developer's. CM_End_Click has no rival and stays
// as well.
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
    // Empty although two procedures are removed, because the kept ones stand outside any
    // conditional block and so exist in every build.
    EXPECT_EQ(DropShadowedProcedures(out), std::vector<std::string>{});
    EXPECT_EQ(vb::cp932_to_utf8(out.bytes()),
              "VERSION 5.00\r\nAttribute VB_Name = \"FR_Order\"\r\nOption Explicit\r\n\r\n"
              "Private Sub CM_OK_Click() 'HANDMADE\r\n   MsgBox 1\r\nEnd Sub\r\n\r\n"
              "Friend Property Get hwnd() As Long\r\n   hwnd = 0\r\nEnd Property\r\n\r\n"
              "Friend Property Let hwnd(V As Long) 'Generated.\r\nEnd Property\r\n\r\n"
              "Private Sub CM_End_Click() 'Generated.\r\nEnd Sub\r\n\r\n");
    // The line count has to follow the rewritten text: 26 lines were printed, and the two removed
    // procedures take 4 each with their empty lines, which leaves 18.
    EXPECT_EQ(out.lines(), 18);
}

}  // namespace
}  // namespace korvale::generate::form
