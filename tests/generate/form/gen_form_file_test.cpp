// The generation of one form module: the code section around the merge, the
// exits, the completion, and the replacement of the form only when all is well.
#include <gtest/gtest.h>

#include <algorithm>

#include "generate/form/gen_form_file.h"
#include "generate/gen_world.h"
#include "support/generated_module_check.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::generate::form {
namespace {

using testing::GenWorld;

// Emitters that write a generated procedure naming what they were given, so
// that the module shows where each was called.
void proc(GenContext& c, const std::string& name, const std::string& note) {
    // The mark at the end of the heading is what lets a later generation recognise the procedure
    // as its own and replace it. The note becomes the body, so the expected module shows which
    // class and index the emitter received, and the blank line separates the procedures.
    c.out().print("Private Sub " + name + "() 'Generated.");
    c.out().print("   '" + note);
    c.out().print("End Sub");
    c.out().print("");
}
std::string idx(vb::Integer i) { return std::to_string(i); }
CodeEmitters markers() {
    CodeEmitters e;
    e.body = [](GenContext& c, const std::string& n, const std::string& cls) { proc(c, n + "_Change", cls); };
    // Writes two procedures so that one control can show both outcomes: in the order form
    // CM_OK_Click gives way to the developer's version while CM_OK_GotFocus is still generated.
    e.cm = [](GenContext& c, const std::string& n, const std::string& cls, vb::Integer i) {
        proc(c, n + "_Click", cls + " " + idx(i));
        proc(c, n + "_GotFocus", cls + " " + idx(i));
    };
    e.cs = [](GenContext& c, const std::string& n, const std::string& cls, vb::Integer i) { proc(c, n + "_Click", cls + " " + idx(i)); };
    e.fm = [](GenContext& c, const std::string& n, const std::string& cls, vb::Integer i) { proc(c, n + "_Click", cls + " " + idx(i)); };
    // The form's own procedure goes by a different name in a user document, so the choice is made
    // when the emitter runs and not when the set is built.
    e.form = [](GenContext& c) { proc(c, c.a.form.G_UserDoc ? "UserDocument_Initialize" : "Form_Load", "form"); };
    e.head_tail = [](GenContext& c, const std::string& n, const std::string& cls, vb::Integer i) { proc(c, n + "_Click", cls + " " + idx(i)); };
    e.mn = [](GenContext& c, const std::string& n, vb::Integer i) { proc(c, n + "_Click", idx(i)); };
    e.sstab = [](GenContext& c, const std::string& n) { proc(c, n + "_Click", "tab"); };
    e.tm = [](GenContext& c, const std::string& n) { proc(c, n + "_Timer", "timer"); };
    e.tx = [](GenContext& c, const std::string& n, const std::string& cls) { proc(c, n + "_Click", cls); };
    e.vs = [](GenContext& c, const std::string& n, const std::string& cls) { proc(c, n + "_Change", cls); };
    return e;
}

// The description part of the form, which has to come out of the generation unchanged. Its first
// line must fit the Visual Basic version in use, and every Begin has its End; the exit tests break
// one or the other.
const std::vector<std::string> kDescription = {
    "VERSION 5.00",
    "Begin VB.Form FR_Order",
    "   Caption         =   \"受注\"",
    "   Begin VB.TextBox BD_Code",
    "      Index           =   0",
    "   End",
    "End",
};

// A form FR_Order whose old module holds a generated, a hand-written, a
// hand-made and a Japanese-named procedure.
struct OrderForm : GenWorld {
    // Builds the world in the order the generation needs it: the form's name and file, the old
    // module, the control table, the pre-check cell and finally the emitters. Tests change single
    // settings or rewrite FORM1.FRM afterwards.
    OrderForm() {
        form("FORM1.FRM", "FR_Order");
        write("FORM1.FRM", testing::Lines({kDescription, testing::FormAttributes("FR_Order"),
                                           {
                                                  "'受注画面",
                                                  "Private Sub BD_Code_Change(Index As Integer) 'Generated.",
                                                  "End Sub",
                                                  "",
                                                  "Private Sub Calc()",
                                                  "End Sub",
                                                  "",
                                                  "Private Sub CM_OK_Click() 'HANDMADE",
                                                  "End Sub",
                                                  "",
                                                  "Private Sub 合計()",
                                                  "End Sub",
                                                  "",
                                           }}));
        // An index of -1 marks a control that is not part of an array. CM_OK and HD_Kind appear
        // twice as array elements, yet the expected code has their procedures once, written for
        // index 0. LB_Title, RV_Extra and ZB_Extra are there to show that such controls get no
        // procedures.
        for (auto [name, cls, index] : std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"BD_Code", "TEXTBOX", -1},
                 {"BD_Name", "TEXTBOX", -1},
                 {"CM_OK", "COMMANDBUTTON", 0},
                 {"CM_OK", "COMMANDBUTTON", 1},
                 {"FR_Order", "FORM", -1},
                 {"HD_Kind", "OPTIONBUTTON", 0},
                 {"HD_Kind", "OPTIONBUTTON", 1},
                 {"LB_Title", "LABEL", -1},
                 {"RV_Extra", "TEXTBOX", -1},
                 {"TX_Message", "LABEL", -1},
                 {"ZB_Extra", "TEXTBOX", -1},
             }) {
            control(name, cls, index);
        }
        // BD_Name gets no procedures (pre-check "X").
        cell(0, testing::kPrefix, "BD");
        // The cell holds the name without its prefix: "BD" and "Name" together address the control
        // BD_Name.
        cell(0, testing::kObjAbbr, "Name");
        cell(0, testing::kPreCheck, "X");
        // Set last and kept in the environment, so each GenFormFile call in a test uses the same
        // emitters, including the repeated ones.
        env.emitters = markers();
    }
    // The new form is built in this file and takes the place of the old one only at the end. It
    // must be gone after a success as well as after an exit.
    bool work_file_left() const { return std::filesystem::exists(dir / "FORM1.F~M"); }
};

// Generated and kept procedures come out as one sequence, here in name order without regard to
// case and with the Japanese name last. BD_Code_Change was marked, so it is replaced by the new
// BD_CODE_Change; Calc and 合計 have no generated counterpart and stay; CM_OK_Click carries
// 'HANDMADE, so the generated one is left out.
const std::vector<std::string> kOrderCode = testing::Lines({testing::FormAttributes("FR_Order"), {
    "'KORVALE 生成モジュール Copyright (C) KORVALE",
    "",
    "'受注画面",  // the comment line in front of the first procedure goes with it
    "Private Sub BD_CODE_Change() 'Generated.",
    "   'TEXTBOX",
    "End Sub",
    "",
    "Private Sub Calc()",
    "End Sub",
    "",
    "Private Sub CM_OK_Click() 'HANDMADE",
    "End Sub",
    "",
    "Private Sub CM_OK_GotFocus() 'Generated.",
    "   'COMMANDBUTTON 0",
    "End Sub",
    "",
    "Private Sub Form_Load() 'Generated.",
    "   'form",
    "End Sub",
    "",
    "Private Sub HD_KIND_Click() 'Generated.",
    "   'OPTIONBUTTON 0",
    "End Sub",
    "",
    "Private Sub TX_MESSAGE_Click() 'Generated.",
    "   'LABEL",
    "End Sub",
    "",
    "Private Sub 合計()",
    "End Sub",
    "",
}});

// Covers the whole successful run: the form is merged, its companion and the project file are
// written, the work file is gone, and the result passes the module check. Running it again on its
// own output must be stable.
TEST(GenFormFile, WritesTheCodeSectionAroundTheMergedProcedures) {
    OrderForm w;
    w.a.settings.G_TitleStr = "受注入力";
    // The first digit switches the documentation reports, as the tests using "100" show from the
    // other side.
    w.a.settings.G_CheckOpt = "011";  // no documentation reports
    GenFormFile(w.env);
    EXPECT_EQ(w.doc_writes, 0);
    // The description is expected back line for line, so the check also covers the seam between
    // the description and the code section.
    EXPECT_EQ(w.lines("FORM1.FRM"), testing::Lines({kDescription, kOrderCode}));
    EXPECT_FALSE(w.work_file_left());
    // The companion and the project file are written with the form.
    EXPECT_EQ(w.lines("FORM1.FPR"), std::vector<std::string>{"Attribute VB_Name = \"Order0001\""});
    // The companion is left without write permission for its owner, so a change to how it is
    // written has to cope with a read-only file from the run before. The second generation below
    // meets that very situation.
    EXPECT_EQ(std::filesystem::status(w.dir / "FORM1.FPR").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    // The title comes from G_TitleStr; the project file holds nothing else in this world.
    EXPECT_EQ(w.lines("PROJ.VBP"), std::vector<std::string>{"Title=\"受注入力\""});
    EXPECT_FALSE(w.a.G_SeriousErr);
    EXPECT_FALSE(w.a.messages.output_failed);
    const auto problems = test_support::CheckGeneratedModules({test_support::ReadModule(w.dir / "FORM1.FRM")}, {});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // A second generation changes no byte.
    const std::string first = w.bytes("FORM1.FRM");
    GenFormFile(w.env);
    EXPECT_EQ(w.bytes("FORM1.FRM"), first);
}

// The description rewrite adds a standard control to the table.
form::DescResult DescriptionAddingATimer(GenContext& ctx, analysis::LineReader& in, form::DescState& st) {
    // The copy has to run first, because it consumes the description from the reader and fills the
    // result; the control is then added to the generation's own table ctx.g, not to the analysed
    // one.
    const form::DescResult copied = testing::CopyDescription(ctx, in, st);
    analysis::CtrlRec timer;
    timer.ObjName = "TM_STARTUP";
    timer.ObjClass = "TIMER";
    ctx.g.controls.G_Obj.push_back(timer);
    return copied;
}

// Follows one successful run through everything the user sees: status line, help window, mouse
// pointer, lamp and log. It also checks which control table the documentation receives.
TEST(GenFormFile, ReportsProgressAndCompletion) {
    OrderForm w;
    // Set to false so that the check on PP.Operable below tells restoring the saved value apart
    // from simply switching it on.
    w.a.saved_operable = false;
    w.a.settings.G_CheckOpt = "100";
    w.env.description = DescriptionAddingATimer;
    GenFormFile(w.env);
    // The documentation, once the form is replaced, of the controls as generated.
    EXPECT_EQ(w.doc_writes, 1);
    // The documentation sees the added timer, while the analysed table w.a.controls keeps its
    // size. The two would be equal if the reports were written from the analysis.
    EXPECT_EQ(w.doc_controls, w.a.controls.G_ObjC() + 1);
    const std::string named = w.a.project.G_ProjPath + "(FORM1.FRM)";
    EXPECT_EQ(w.status, (std::vector<std::string>{named + " の生成中です(10)。", named + " の生成中です(20)。",
                                                   named + " の生成中です(30)。", named + " の生成処理が完了しました。"}));
    // Text and title are separated by a bar, so the lone "|" is the window being emptied at the
    // end. The pointer below follows the same pattern, busy and then normal.
    EXPECT_EQ(w.help, (std::vector<std::string>{named + " の構成要素を生成しています。|KORVALE", "|"}));
    EXPECT_EQ(w.pointer, (std::vector<bool>{true, false}));
    EXPECT_FALSE(w.qnvb.PP.Operable);  // as it was when the analysis began
    EXPECT_TRUE(w.lamp.empty());
    EXPECT_EQ(w.log_lines(), std::vector<std::string>{"◎ " + named + " の生成処理が完了しました。2001年03月04日13:05"});
}

// Three conditions have to hold together: nothing but blanks on the command line, no tool mode,
// and a wave file in the Windows folder or its media folder. Each silent case breaks just one of
// them.
TEST(GenFormFile, CompletionSoundOnlyInAnInteractiveRunWithTheWaveFile) {
    struct Case {
        const char* what;
        const char* command;
        bool tool_mode;
        const char* wave;  // where TADA.wav lies under the Windows folder; "" none
        const char* played;
    } cases[] = {
        {"interactive", "", false, "TADA.wav", "TADA.wav"},
        {"from the media folder", "  ", false, "media/TADA.wav", "media/TADA.wav"},
        {"no wave file", "", false, "", ""},
        {"batch run", "/make PROJ.VBP", false, "TADA.wav", ""},
        {"tool mode", "", true, "TADA.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderForm w;
        w.command = c.command;
        w.shell.G_ToolMode = c.tool_mode;
        if (*c.wave) {
            // The media folder does not exist in a fresh world, so the parent directory is made
            // before the file. win_path is joined by plain concatenation and therefore has to end
            // with a separator.
            std::filesystem::create_directories(std::filesystem::path(w.win_path + c.wave).parent_path());
            // Only the existence of the file matters; the sound is recorded by the test's player
            // and not really played, so a few bytes do.
            std::ofstream(w.win_path + c.wave) << "RIFF";
        }
        GenFormFile(w.env);
        if (*c.played) {
            // A fatal check, because the next lines read element 0.
            ASSERT_EQ(w.sound.events().size(), 1u);
            EXPECT_EQ(w.sound.events()[0].path, w.win_path + c.played);
            // Played asynchronously, so the generation does not wait for the sound to end.
            EXPECT_EQ(w.sound.events()[0].flags, platform::SND_ASYNC);
        } else {
            EXPECT_TRUE(w.sound.events().empty());
        }
    }
}

// Every early exit must leave the old form byte for byte, write neither companion nor project
// file, and free the user interface again. Two groups of causes are told apart by their texts: a
// form that does not suit the Visual Basic version, and one whose format or file is broken. An End
// that closes no block counts as the former.
TEST(GenFormFile, ExitsLeaveTheFormAsItWas) {
    const std::string path_note = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ ";
    struct Case {
        const char* what;
        const char* vb_ver;
        std::vector<std::string> form;  // empty: no form file
        // Empties the control table while the form file itself stays sound, which shows that the
        // table alone can stop the run.
        bool no_controls;
        std::string red;      // status text after the form path ("" when it names no path)
        std::string message;  // log line text after "X0 " and the form path
    } cases[] = {
        {"VERSION 4.00 for Visual Basic 5", "5", {"VERSION 4.00", "Begin VB.Form FR_Order", "End"}, false,
         " が Visual Basic 5.0 の形式に合っていません｡ ", " が Visual Basic 5.0 の形式に合っていないため、生成処理を打ち切ります。"},
        {"VERSION 5.00 for Visual Basic 4", "4", kDescription, false, " が Visual Basic 4.0 の形式に合っていません｡ ",
         " が Visual Basic 4.0 の形式に合っていないため、生成処理を打ち切ります。"},
        {"first line too short", "5", {"VERSION 5", "Begin VB.Form FR_Order", "End"}, false,
         " が Visual Basic 5.0 の形式に合っていません｡ ", " が Visual Basic 5.0 の形式に合っていないため、生成処理を打ち切ります。"},
        {"an End that closes no block", "5", {"VERSION 5.00", "End", "Begin VB.Form FR_Order", "End"}, false,
         " が Visual Basic 5.0 の形式に合っていません｡ ", " が Visual Basic 5.0 の形式に合っていないため、生成処理を打ち切ります。"},
        {"empty control table", "5", kDescription, true, " にフォーマットエラーがあります。",
         " のフォーマットエラーのため、生成処理を打ち切ります。"},
        {"description cut short", "5", {"VERSION 5.00", "Begin VB.Form FR_Order", "   Caption = \"受注\""}, false,
         " にフォーマットエラーがあります。", " のフォーマットエラーのため、生成処理を打ち切ります。"},
        {"no form file", "5", {}, false, " がオープンできません。", " がオープンできないため、生成処理を打ち切ります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderForm w;
        // Documentation is switched on, so the zero doc_writes below is an effect of the exit and
        // not of the setting.
        w.a.settings.G_CheckOpt = "100";
        w.shell.G_VbVer = c.vb_ver;
        if (c.no_controls) w.a.controls.clear();
        if (c.form.empty()) {
            std::filesystem::remove(w.dir / "FORM1.FRM");
        } else {
            w.write("FORM1.FRM", c.form);
        }
        // Read after the case has written or removed the form, so it describes what the generation
        // finds. In the case without a form both reads concern a missing file.
        const std::string before = w.bytes("FORM1.FRM");
        GenFormFile(w.env);
        EXPECT_EQ(w.bytes("FORM1.FRM"), before);
        EXPECT_FALSE(w.work_file_left());
        EXPECT_FALSE(std::filesystem::exists(w.dir / "FORM1.FPR"));
        EXPECT_FALSE(std::filesystem::exists(w.dir / "PROJ.VBP"));
        EXPECT_EQ(w.doc_writes, 0);  // the old documentation stays with the old form
        EXPECT_TRUE(w.a.messages.output_failed);
        // Such an exit marks the output as failed but is not a serious error; the two flags are
        // separate, and the test for a pending serious error covers the other one.
        EXPECT_FALSE(w.a.G_SeriousErr);
        EXPECT_EQ(w.lamp, std::vector<vb::Integer>{1});
        ASSERT_FALSE(w.status.empty());
        EXPECT_EQ(w.status.back(), "red:" + path_note + w.a.project.G_FormPath + c.red);
        // The screen must be usable again after an exit; the same goes for the help window and the
        // pointer checked next.
        EXPECT_TRUE(w.qnvb.PP.Operable);
        EXPECT_EQ(w.help.back(), "|");
        EXPECT_FALSE(w.pointer.back());
        const std::vector<std::string> log = w.log_lines();
        ASSERT_FALSE(log.empty());
        // The reason for stopping has to be the first log line. Any later lines are left open
        // here.
        EXPECT_EQ(log[0], "X0 " + path_note + w.a.project.G_FormPath + c.message);
        EXPECT_TRUE(w.sound.events().empty());
    }
}

// Procedures without a mark: the form's own that the generation also writes
// are replaced, and the old module stays beside the form; the others stay
// where they stood.  The log names both, once the form is replaced.
TEST(GenFormFile, UnmarkedProceduresReplacedAreLoggedAndTheOldModuleKept) {
    OrderForm w;
    // Form_Load has neither mark and is also generated; Form_KeyDown and DB_Open have no generated
    // counterpart. The first is replaced, the other two are kept with their bodies.
    w.write("FORM1.FRM", testing::Lines({kDescription, testing::FormAttributes("FR_Order"),
                                         {"Private Sub Form_Load()", "   Me.Caption = \"受注\"", "End Sub", "",
                                          "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
                                          "   If KeyCode = vbKeyF1 Then Beep", "End Sub", "", "Private Sub DB_Open()",
                                          "End Sub", ""}}));
    const std::string old = w.bytes("FORM1.FRM");
    GenFormFile(w.env);
    EXPECT_FALSE(w.a.messages.output_failed);
    const std::vector<std::string> lines = w.lines("FORM1.FRM");
    const std::vector<std::string> kept = {"Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
                                           "   If KeyCode = vbKeyF1 Then Beep", "End Sub", "", "Private Sub DB_Open()",
                                           "End Sub"};
    // Searches for the lines as one unbroken run, so both procedures must still stand next to each
    // other, in the same order and with nothing written between them.
    EXPECT_NE(std::search(lines.begin(), lines.end(), kept.begin(), kept.end()), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Private Sub Form_Load() 'Generated."), 1);
    // Counts exact lines, so the generated heading with its mark does not match; a hit would mean
    // that the old procedure survived beside the new one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Private Sub Form_Load()"), 0);
    EXPECT_EQ(w.bytes("FORM1.FRM.korvale-old"), old);
    // The backup is itself written through a work file, which must not stay behind.
    EXPECT_FALSE(std::filesystem::exists(w.dir / "FORM1.FRM.korvale-old.korvale-work"));
    const std::string form = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + w.a.project.G_FormPath;
    const std::vector<std::string> log = w.log_lines();
    // The three lines are the procedures kept, the procedure replaced, and the completion message,
    // which is not compared here.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "*0 " + form + " のプロシジャ Form_KeyDown、DB_Open は、生成するプロシジャがないので、そのまま残しました。");
    EXPECT_EQ(log[1], "!0 " + form + " の 'HANDMADE のないプロシジャ Form_Load を生成したプロシジャに置き換えました。元のモジュールを " +
                          form.substr(std::string("ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ ").size()) + ".korvale-old に残しておきます。");
    EXPECT_TRUE(w.box.shown().empty());

    // The next generation replaces nothing: the form and the old module stay.
    const std::string first = w.bytes("FORM1.FRM");
    // Form_Load now carries the generated mark, so nothing unmarked is replaced. If the backup
    // were written again it would hold the first generation's output, and the developer's module
    // would be lost.
    GenFormFile(w.env);
    EXPECT_EQ(w.bytes("FORM1.FRM"), first);
    EXPECT_EQ(w.bytes("FORM1.FRM.korvale-old"), old);
}

// Procedures the merge drops with nothing of their name in their place, or
// leaves out for a conditional one of their name, are named in the log; the
// old module stays beside the form when one the developer saw is gone.
TEST(GenFormFile, ProceduresDroppedOrLeftOutAreNamed) {
    // The percent sign is a placeholder for the form path, which is known only once the world for
    // a case exists.
    const std::string kBackup = "元のモジュールを %.korvale-old に残しておきます。";
    struct Case {
        const char* what;
        std::vector<std::string> code;
        std::string message;  // after "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ <form> "; % stands for the form
        // True when something visible in the old module is missing from the new one. The second
        // case loses nothing, because the conditional Form_Load is kept and the generated one was
        // never there; in the third the old module did show a generated Form_Load, so a copy is
        // kept.
        bool backup;
    } cases[] = {
        {"marked generated outside the generated name space, its control still there",
         {"'終了", "Private Sub cmdExit_Click() 'Generated.", "   Unload Me", "End Sub", ""},
         "の 'Generated. の付いたプロシジャ cmdExit_Click は、生成するプロシジャがないので、削除しました。" + kBackup, true},
        {"shadowed by a conditional one",
         {"#If DEBUG_ Then", "Private Sub Form_Load() 'HANDMADE", "End Sub", "#End If", ""},
         "のプロシジャ Form_Load は、同じ名前のプロシジャが条件付きコンパイルの中にあるので、生成しませんでした。", false},
        {"shadowed by a conditional one, the old module showing a generated one",
         {"#If DEBUG_ Then", "Private Sub Form_Load() 'HANDMADE", "End Sub", "#End If", "",
          "Private Sub Form_Load() 'Generated.", "End Sub", ""},
         "のプロシジャ Form_Load は、同じ名前のプロシジャが条件付きコンパイルの中にあるので、生成しませんでした。" + kBackup,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderForm w;
        // The control still exists, so the removal of cmdExit_Click is not due to a deleted
        // control: the procedure goes because it is marked as generated and nothing generates it
        // any more.
        w.control("cmdExit", "COMMANDBUTTON");
        w.write("FORM1.FRM", testing::Lines({kDescription, testing::FormAttributes("FR_Order"), c.code}));
        const std::string old = w.bytes("FORM1.FRM");
        GenFormFile(w.env);
        EXPECT_FALSE(w.a.messages.output_failed);
        std::string message = "!0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + w.a.project.G_FormPath + " " + c.message;
        // Messages without a backup sentence contain no placeholder and stay as they are. With one
        // there is a single percent sign, so one replacement is enough.
        if (const std::size_t at = message.find('%'); at != std::string::npos) {
            message.replace(at, 1, w.a.project.G_FormPath);
        }
        const std::vector<std::string> log = w.log_lines();
        // Exactly one, so a procedure is neither passed over in silence nor reported twice. The
        // other lines of the log are not restricted.
        EXPECT_EQ(std::count(log.begin(), log.end(), message), 1) << ::testing::PrintToString(log);
        EXPECT_EQ(std::filesystem::exists(w.dir / "FORM1.FRM.korvale-old"), c.backup);
        if (c.backup) {
            EXPECT_EQ(w.bytes("FORM1.FRM.korvale-old"), old);
        }
        const auto problems = test_support::CheckGeneratedModules({test_support::ReadModule(w.dir / "FORM1.FRM")}, {});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

        // The next generation changes no byte.
        const std::string first = w.bytes("FORM1.FRM");
        GenFormFile(w.env);
        EXPECT_EQ(w.bytes("FORM1.FRM"), first);
        if (c.backup) {
            // The second run must not overwrite the copy with the form produced by the first.
            EXPECT_EQ(w.bytes("FORM1.FRM.korvale-old"), old);
        }
    }
}

// The #If has no #End If, so the block has no end up to which it could be carried over. The run
// stops with the line number in its message, and since nothing was replaced there is no backup
// either, although Form_Load is unmarked.
TEST(GenFormFile, AConditionalBlockThatCannotBeKeptLeavesTheFormAsItWas) {
    OrderForm w;
    w.write("FORM1.FRM", testing::Lines({kDescription, testing::FormAttributes("FR_Order"),
                                         {"Private Sub Form_Load()", "End Sub", "#If DEBUG_ Then", "Private Sub Dump()",
                                          "End Sub"}}));
    const std::string before = w.bytes("FORM1.FRM");
    GenFormFile(w.env);
    EXPECT_EQ(w.bytes("FORM1.FRM"), before);
    EXPECT_FALSE(w.work_file_left());
    EXPECT_FALSE(std::filesystem::exists(w.dir / "FORM1.FRM.korvale-old"));
    EXPECT_FALSE(std::filesystem::exists(w.dir / "FORM1.FPR"));
    EXPECT_FALSE(std::filesystem::exists(w.dir / "PROJ.VBP"));
    EXPECT_TRUE(w.a.messages.output_failed);
    const std::string form = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + w.a.project.G_FormPath;
    EXPECT_EQ(w.status.back(), "red:" + form + " の 16 行目の条件付きコンパイルをそのまま残せません。");
    const std::vector<std::string> log = w.log_lines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "X0 " + form + " の 16 行目の条件付きコンパイルをそのまま残せないため、生成処理を打ち切ります。");
}

// The version line is compared without regard to case and then copied as it stands, so the
// lower-case spelling survives. Visual Basic 6 accepts the same 5.00 as version 5.
TEST(GenFormFile, AcceptsTheVersionLineInAnyCaseForVisualBasic6) {
    OrderForm w;
    w.shell.G_VbVer = "6";
    std::vector<std::string> lines = w.lines("FORM1.FRM");
    lines[0] = "version 5.00";
    w.write("FORM1.FRM", lines);
    GenFormFile(w.env);
    EXPECT_FALSE(w.a.G_SeriousErr);
    EXPECT_FALSE(w.a.messages.output_failed);
    EXPECT_EQ(w.lines("FORM1.FRM")[0], "version 5.00");
}

void SeriousCompanion(GenContext& ctx) {
    // The companion is written first and the error raised afterwards, so the test can see that a
    // companion already produced is withdrawn too.
    testing::CompanionStandIn(ctx);
    ctx.G_SeriousErr = true;
}

// In both variants the form is not replaced and the status line turns red. Unlike the early exits,
// this path runs through to the end, so the project file is written.
TEST(GenFormFile, APendingSeriousErrorKeepsTheFormAndSaysSo) {
    // Reported before the generation, or by a companion that cannot be written.
    for (const bool by_companion : {false, true}) {
        SCOPED_TRACE(by_companion ? "companion" : "before");
        OrderForm w;
        w.a.settings.G_CheckOpt = "100";
        if (by_companion) {
            w.env.companions = SeriousCompanion;
        } else {
            w.a.G_SeriousErr = true;
        }
        // An empty command line and an existing wave file are what the completion sound needs, so
        // the silence checked at the end can only come from the error.
        w.command.clear();
        std::ofstream(w.win_path + "TADA.wav") << "RIFF";
        const std::string before = w.bytes("FORM1.FRM");
        GenFormFile(w.env);
        EXPECT_EQ(w.bytes("FORM1.FRM"), before);
        EXPECT_FALSE(w.work_file_left());
        EXPECT_FALSE(std::filesystem::exists(w.dir / "FORM1.FPR"));
        // The project file is rewritten all the same; the old documentation stays.
        EXPECT_TRUE(std::filesystem::exists(w.dir / "PROJ.VBP"));
        EXPECT_EQ(w.doc_writes, 0);
        const std::string named = w.a.project.G_ProjPath + "(FORM1.FRM)";
        // Names the form by project path and file name, as the progress messages do, whereas the
        // early exits use the form path.
        EXPECT_EQ(w.status.back(), "red:" + named + " にエラーがあります。");
        EXPECT_EQ(w.lamp, std::vector<vb::Integer>{1});
        // Its caller names the form kept (on standard error too), once.
        EXPECT_EQ(w.log_lines(), std::vector<std::string>{});
        EXPECT_TRUE(w.sound.events().empty());
    }
}

// A failure while writing is reported for this form only: output_failed is set, G_SeriousErr is
// not, and nothing but the old form may be left of the attempt.
TEST(GenFormFile, AWriteThatFailsLeavesTheOldFormWhole) {
    OrderForm w;
    w.a.settings.G_CheckOpt = "100";
    // Something that is no file stands where the work file goes.
    const std::filesystem::path work = vb::work_file_path(w.dir / "FORM1.FRM", w.dir / "FORM1.F~M");
    // A directory under the name of the work file cannot be opened for writing, which provokes the
    // error without depending on permissions or disk space.
    std::filesystem::create_directory(work);
    const std::string before = w.bytes("FORM1.FRM");
    GenFormFile(w.env);
    EXPECT_EQ(w.bytes("FORM1.FRM"), before);
    EXPECT_EQ(w.doc_writes, 0);
    EXPECT_TRUE(w.a.messages.output_failed);
    EXPECT_FALSE(w.a.G_SeriousErr);
    EXPECT_EQ(w.status.back(),
              "red:ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + w.a.project.G_FormPath + " の生成処理の最中に Read/Write エラーが発生しました。");
    const std::vector<std::string> log = w.log_lines();
    // Fatal, because the second line is read below as well.
    ASSERT_GE(log.size(), 2u);
    // The form is named and left as it was; nothing says the run stops.
    EXPECT_EQ(log[0], "X0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + w.a.project.G_FormPath +
                          " の生成処理の最中に Read/Write エラーが発生したため、"
                          "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙとその構成要素のファイルは元のままにしました。");
    // The second line has to name the work file, since that is where the error arose and the first
    // line speaks only of the form.
    EXPECT_NE(log[1].find(work.filename().string()), std::string::npos) << log[1];
    // Walks the directory so that any stray file fails the test, also one nobody thought of. The
    // old form, the blocking directory, the Windows folder and the log are the only entries
    // allowed.
    for (const auto& entry : std::filesystem::directory_iterator(w.dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "FORM1.FRM" || name == work.filename() || name == "win" || name == "KORVALE.LOG") << name;
    }
}

// A user document lacks members that generated code expects of a form, so wrappers such as
// ActiveControl, Controls and hwnd are written into its module. They take their places among the
// other procedures, and the attributes and Option Explicit already present are not written a
// second time.
TEST(GenFormFile, AUserDocumentGetsItsAttributesWrappersAndFormProceduresOnce) {
    GenWorld w;
    w.form("DOC1.DOB", "FR_Doc", true);
    w.write("DOC1.DOB", {"VERSION 5.00", "Begin VB.UserDocument FR_Doc", "End", "Attribute VB_Name = \"FR_Doc\"",
                         "Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = True",
                         "Attribute VB_PredeclaredId = False", "Attribute VB_Exposed = True", "Option Explicit"});
    w.control("BD_Amount", "TEXTBOX");
    w.control("FR_Doc", "USERDOCUMENT");  // the last entry: the user-document point follows it
    w.env.emitters = markers();
    GenFormFile(w.env);
    // The whole file is compared, which pins the position of each wrapper. BD_AMOUNT_Change falls
    // between ActiveControl and Controls, and UserDocument_Initialize comes before hwnd.
    EXPECT_EQ(w.lines("DOC1.DOB"),
              testing::Lines({{"VERSION 5.00", "Begin VB.UserDocument FR_Doc", "End", "Attribute VB_Name = \"FR_Doc\"",
                               "Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = True",
                               "Attribute VB_PredeclaredId = False", "Attribute VB_Exposed = True", "Option Explicit",
                               "'KORVALE 生成モジュール Copyright (C) KORVALE", ""},
                              testing::kActiveControlWrapper,
                              {"Private Sub BD_AMOUNT_Change() 'Generated.", "   'TEXTBOX", "End Sub", ""},
                              testing::kControlsWrapper,
                              {"Private Sub UserDocument_Initialize() 'Generated.", "   'form", "End Sub", ""},
                              testing::kHwndWrapper,
                              testing::kHyperLinkWrapper,
                              testing::kMousePointerWrapper,
                              testing::kPrintFormWrapper,
                              {""}}));
    EXPECT_TRUE(test_support::CheckGeneratedModules({test_support::ReadModule(w.dir / "DOC1.DOB")}, {}).empty());
}

// The developer's UserDocument_Show has no generated counterpart to replace it. It stays ahead of
// UserDocument_Initialize, although by name it would come after, while the marked scroll bar
// procedure is written anew.
TEST(GenFormFile, AUserDocumentKeepsItsHandMadeEventWhereItStood) {
    GenWorld w;
    w.form("DOC1.DOB", "FR_Doc", true);
    w.write("DOC1.DOB", {"VERSION 5.00", "Begin VB.UserDocument FR_Doc", "End", "Option Explicit",
                         "Private Sub UserDocument_Show() 'HANDMADE", "End Sub", "",
                         "Private Sub VS_Scrl_Change() 'Generated.", "End Sub", ""});
    w.control("FR_Doc", "USERDOCUMENT");
    w.control("VS_Scrl", "VSCROLLBAR");
    w.env.emitters = markers();
    GenFormFile(w.env);
    std::vector<std::string> lines = w.lines("DOC1.DOB");
    std::vector<std::string> procedures;
    for (const std::string& l : lines) {
        // Reduces the module to its headings, since only their order matters here. "Friend" covers
        // the property and Sub wrappers alike.
        if (l.rfind("Private Sub", 0) == 0 || l.rfind("Friend", 0) == 0) procedures.push_back(l);
    }
    EXPECT_EQ(procedures, (std::vector<std::string>{
                              "Friend Property Get ActiveControl() As Object 'Generated.",
                              "Friend Property Get Controls(ControlName As String) As Object 'Generated.",
                              "Friend Property Get hwnd() As Long 'Generated.",
                              "Friend Property Get HyperLink() As Object 'Generated.",
                              "Friend Property Get MousePointer() As Integer 'Generated.",
                              "Friend Property Let MousePointer(NewPointer As Integer) 'Generated.",
                              "Friend Sub PrintForm() 'Generated.",
                              "Private Sub UserDocument_Show() 'HANDMADE",
                              "Private Sub UserDocument_Initialize() 'Generated.",
                              "Private Sub VS_SCRL_Change() 'Generated.",
                          }));
}

}  // namespace
}  // namespace korvale::generate::form
