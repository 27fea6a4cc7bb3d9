// Menu replacement: the line filter over a form and a model, and the whole
// replacement with its dialog, questions, busy screen and failures, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/control.h"
#include "platform/form.h"
#include "support/analysis_messages.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "tools/menurepl/menu_replace.h"
#include "vb/cp932.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_layer.h"
#include "vb/file_store.h"

namespace korvale::tools {
namespace {

namespace fs = std::filesystem;

// The text of a module: the lines in Shift-JIS, each ended by CR LF.
std::string sjis(const std::vector<std::string>& lines) {
    // The lines are joined as UTF-8 and converted once. The last line gets its CR LF too, and an
    // empty list gives an empty module.
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return vb::utf8_to_cp932(text);
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    // Binary mode keeps the CR LF pairs and the Shift-JIS bytes unchanged, and opening for output
    // replaces what an earlier case wrote.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

TEST(MenuBlockLines, OpenersClosersAndMenuBlocks) {
    // The keywords match in upper or lower case and after leading blanks, but an opener needs
    // something behind "Begin ", so BeginProperty and a bare "Begin " do not count. End has to
    // finish its line: "   End " with a blank behind it closes nothing.
    struct Case {
        const char* line;
        bool opens, closes, menu;
    } cases[] = {
        {"Begin VB.Menu mnuFile", true, false, true},
        {"      begin vb.menu mnuExit", true, false, true},
        {"   Begin VB.TextBox HD_Name", true, false, false},
        {"Begin VB.Form FR_ORDER", true, false, false},
        {"   Begin Menu mnuOld", true, false, false},  // no library part: its class part is the whole line
        {"      BeginProperty Font", false, false, false},
        {"Begin ", false, false, false},
        {"   End", false, true, false},
        {"END", false, true, false},
        {"   End ", false, false, false},
        {"      EndProperty", false, false, false},
        {"   Caption = \"End\"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MenuBlockOpens(c.line), c.opens);
        EXPECT_EQ(MenuBlockCloses(c.line), c.closes);
        // Whether a block is a menu is asked only for a line that opens one.
        if (c.opens) {
            EXPECT_EQ(MenuBlockIsMenu(c.line), c.menu);
        }
    }
}

TEST(MenuVersion, TheVersionLineOfTheVisualBasicServed) {
    // Visual Basic 5 and 6 share the 5.00 line, and 4 has 4.00. Letter case does not matter, but
    // the number must be written in full, so "VERSION 5.0" is refused.
    struct Case {
        const char* line;
        const char* vb_ver;
        bool ok;
    } cases[] = {
        {"VERSION 5.00", "5", true},  {"VERSION 5.00", "6", true},  {"version 5.00", "5", true},
        {"VERSION 5.00", "4", false}, {"VERSION 4.00", "4", true},  {"VERSION 4.00", "5", false},
        {"VERSION 5.0", "5", false},  {"", "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.vb_ver);
        EXPECT_EQ(MenuVersionOk(c.line, c.vb_ver), c.ok);
    }
}

// A form module with its menus and a model to replace them, in temporary
// files; the main screen's record, message line and services as stand-ins.
struct MenuReplaceTest : ::testing::Test, test_support::AnalysisMessages {
    // Sets up a project around one form, ORDER.FRM, in a fresh folder. The form file itself is
    // left to the tests, which write it before they run a replacement.
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_menu_");
        log_in(dir);
        shell.QN_Title = "KORVALE";
        project.G_ProjPath = (dir / "SALES.VBP").string();
        // The slash belongs to the folder value, because the form's path is made by plain joining.
        project.G_FormDir = dir.string() + "/";
        project.G_FormFile = "ORDER.FRM";
        project.G_FormPath = project.G_FormDir + project.G_FormFile;
        // Starts operable and, below, with a text in the status line, so that the tests can tell a
        // screen that was blocked and released from one that was not touched.
        pp.Operable = true;
        pp.ScX = 0;
        // The record holds the address of the fixture's own label, which the tests read back.
        rsmr.QN_StatusBar = {&status};
        status.Caption(" 前の表示");
        // Keeps both arguments of each call in order: a replacement puts its help text up first
        // and ends with a pair of empty strings.
        hooks.HelpMsgShow = [this](const std::string& text, const std::string& caption) {
            help.emplace_back(text, caption);
        };
    }
    // Closes the log before its folder goes and gives the owner full rights on the folder, which
    // emptying it needs. The error_code forms keep a failed clean-up from throwing out of the
    // test.
    void TearDown() override {
        analysis::LogClose(log);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    fs::path form_path() const { return project.G_FormPath; }
    // The name comes from vb::work_file_path, given the form and the plain work name ORDER.F~M, so
    // the tests follow whatever place that function gives.
    fs::path work_path() const { return vb::work_file_path(form_path(), dir / "ORDER.F~M"); }
    // Writes the model into the test's folder and returns its path for the dialog's answer.
    // Repeated calls overwrite the same MODEL.FRM unless another name is given.
    std::string model(const std::vector<std::string>& lines, const char* name = "MODEL.FRM") {
        write_bytes(dir / name, sjis(lines));
        return (dir / name).string();
    }
    std::string form_bytes() const { return test_support::ReadFileBytes(form_path()); }
    std::string form_text_of() const { return "フォーム " + form_path().string(); }

    // Runs a replacement that picks the model; the question answered answer.
    vb::Integer replace_with(const std::string& model_path, int answer = platform::vbYes) {
        // Dialog and question are answered from queues, so both answers go in before MenuReplace
        // runs. Yes gives kMenuReplGenerate and No kMenuReplDone; the form has been replaced by
        // then in both cases.
        dialog.push_choice(model_path);
        box.push_answer(answer);
        return MenuReplace(env);
    }
    // Runs a replacement that picks the model and is expected to fail (no
    // question is answered).
    vb::Integer attempt(const std::string& model_path) {
        // No answer is queued, because a failure ends in a plain message instead of the question.
        dialog.push_choice(model_path);
        return MenuReplace(env);
    }
    std::vector<std::string> log_lines() {
        // The log is closed first so that its messages are in the file when it is read. The
        // failure test calls this once per case, so logging has to start again after a close.
        analysis::LogClose(log);
        return test_support::SjisFileLines(dir / "KORVALE.LOG");
    }

    fs::path dir;
    platform::Desktop desktop;
    platform::ScriptedOpenDialog dialog;
    runtime::QN_RSMR rsmr;
    runtime::QN_PP pp;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    analysis::ProjectState project;
    MenuReplState menu_state;
    platform::Control status{nullptr, platform::ControlKind::Label, "TX_Message"};
    std::vector<std::pair<std::string, std::string>> help;
    // Has to stay below the members it is built from; shell, m and box come from the base, which
    // is constructed before them. One env serves several runs in a test, so menu_state carries the
    // chosen model from one run to the next.
    MenuReplEnv env{menu_state, project, shell, pp, rsmr, hooks, m, box, dialog, desktop};
};

// Holds more than menus: a caption, an attribute and code, none of which may reach the form. Only
// the block from mnuEdit to its own End is to be carried over.
const std::vector<std::string> kModel = {
    "VERSION 5.00",
    "Begin VB.Form FR_MODEL",
    "   Caption         =   \"ひな型\"",
    "   Begin VB.Menu mnuEdit",
    "      Caption         =   \"編集(&E)\"",
    "      Begin VB.Menu mnuCopy",
    "         Caption         =   \"コピー(&C)\"",
    "      End",
    "   End",
    "End",
    "Attribute VB_Name = \"FR_MODEL\"",
    "Private Sub mnuCopy_Click()",
    "End Sub",
};

TEST_F(MenuReplaceTest, FormMenuIsReplacedByTheModelsAndTheQuestionFollows) {
    write_bytes(form_path(), sjis({
                                 "VERSION 5.00",
                                 "Begin VB.Form FR_ORDER",
                                 "   Caption         =   \"受注\"",
                                 "   ClientHeight    =   3000",
                                 "   Begin VB.TextBox HD_OrderNo",
                                 "      Height          =   300",
                                 "   End",
                                 "   Begin VB.Menu mnuFile",
                                 "      Caption         =   \"ファイル(&F)\"",
                                 "      Begin VB.Menu mnuExit",
                                 "         Caption         =   \"終了(&X)\"",
                                 "      End",
                                 "   End",
                                 "End",
                                 "Attribute VB_Name = \"FR_ORDER\"",
                             }));
    const std::string model_path = model(kModel);
    // The form is written once, before the loop, so the second pass replaces the menu that the
    // first one put in. The same bytes must come out again, whatever the answer to the question.
    for (const auto& [answer, result] :
         {std::pair{platform::vbYes, kMenuReplGenerate}, {platform::vbNo, kMenuReplDone}}) {
        SCOPED_TRACE(answer);
        box.clear_shown();
        EXPECT_EQ(replace_with(model_path, answer), result);
        // mnuFile goes together with its nested mnuExit, and mnuEdit takes its place. The opening
        // line of a top menu arrives without its indentation, while the lines inside and the
        // closing End keep theirs.
        EXPECT_EQ(form_bytes(), sjis({
                                    "VERSION 5.00",
                                    "Begin VB.Form FR_ORDER",
                                    "   Caption         =   \"受注\"",
                                    "   ClientHeight    =   3000",
                                    "   Begin VB.TextBox HD_OrderNo",
                                    "      Height          =   300",
                                    "   End",
                                    "Begin VB.Menu mnuEdit",
                                    "      Caption         =   \"編集(&E)\"",
                                    "      Begin VB.Menu mnuCopy",
                                    "         Caption         =   \"コピー(&C)\"",
                                    "      End",
                                    "   End",
                                    "End",
                                    "Attribute VB_Name = \"FR_ORDER\"",
                                }));
        EXPECT_FALSE(fs::exists(work_path()));
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0],
                  (platform::MessageBoxRequest{project.G_ProjPath +
                                                   "(ORDER.FRM) のメニューを置換えました。\r\n続けて生成を行いますか？",
                                               36, "KORVALE"}));
    }
    // The question is not logged.
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(MenuReplaceTest, DialogAsksForTheModelAndRemembersIt) {
    write_bytes(form_path(), sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"}));
    const std::string model_path = model(kModel);
    replace_with(model_path);
    // The second run is cancelled, yet its dialog must come up with the first run's model filled
    // in, and the cancelling must not lose that path.
    dialog.push_cancel();
    EXPECT_EQ(MenuReplace(env), kMenuReplNone);
    ASSERT_EQ(dialog.shown().size(), 2u);
    const platform::OpenDialogRequest first{"フォーム(*.FRM)|*.FRM|", "",
                                            "メニューの置換え <メニューのひな型を指定してください>（KORVALE）", "",
                                            "FRM"};
    EXPECT_EQ(dialog.shown()[0], first);
    EXPECT_EQ(dialog.shown()[1].file_name, model_path);
    EXPECT_EQ(menu_state.G_MenuModelPath, model_path);
}

TEST_F(MenuReplaceTest, CancellingChangesNothingAndTouchesNoScreen) {
    const std::string before = sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"});
    write_bytes(form_path(), before);
    dialog.push_cancel();
    EXPECT_EQ(MenuReplace(env), kMenuReplNone);
    EXPECT_EQ(form_bytes(), before);
    EXPECT_TRUE(help.empty());
    // The busy text and the help text wait until a model is chosen, so the old caption is still
    // there and no help call was recorded.
    EXPECT_EQ(status.Caption(), " 前の表示");
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(MenuReplaceTest, ChoosingTheFormItselfWarnsAndAsksAgain) {
    const std::string before = sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"});
    write_bytes(form_path(), before);
    // The form's own path with the file name in lower case: the comparison ignores case, even
    // though a case-sensitive file system would treat these as two names.
    const std::string same = (dir / "order.frm").string();
    dialog.push_choice(same);
    // After the warning the dialog comes back, so a second answer is needed to get out.
    dialog.push_cancel();
    EXPECT_EQ(MenuReplace(env), kMenuReplNone);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0], (platform::MessageBoxRequest{"ひな型のﾌｫｰﾑﾓｼﾞｭｰﾙが置換え対象のﾌｫｰﾑﾓｼﾞｭｰﾙと同じです。", 48,
                                                           "KORVALE"}));
    ASSERT_EQ(dialog.shown().size(), 2u);
    // The dialog reopens with the refused choice filled in. Unlike the failure messages, the
    // warning is not logged.
    EXPECT_EQ(dialog.shown()[1].file_name, same);
    EXPECT_EQ(form_bytes(), before);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(MenuReplaceTest, ScreenIsBusyWhileTheModelIsCopiedAndRestoredAfter) {
    write_bytes(form_path(), sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"}));
    const std::string model_path = model(kModel);
    // The state of the screen at one moment: whether it takes input, the pointer and the status
    // line.
    struct Seen {
        bool operable;
        int pointer;
        std::string status;
    };
    std::vector<Seen> seen;
    // Posted before the run, so it fires when the replacement lets pending events through in the
    // middle of its work; after the run the values would already be restored. It captures by
    // reference, and what it uses outlives the call.
    desktop.pump().post([&] { seen.push_back({pp.Operable, desktop.MousePointer(), status.Caption()}); });
    EXPECT_EQ(replace_with(model_path), kMenuReplGenerate);

    ASSERT_EQ(seen.size(), 1u);  // pending events ran before the model was read
    EXPECT_FALSE(seen[0].operable);
    EXPECT_EQ(seen[0].pointer, platform::vbHourglass);
    EXPECT_EQ(seen[0].status, " " + project.G_ProjPath + "(ORDER.FRM) のメニューの置き換え中です。");
    // One call puts the help text up, and one with empty strings takes it down.
    EXPECT_EQ(help, (std::vector<std::pair<std::string, std::string>>{
                        {project.G_ProjPath + "(ORDER.FRM) のメニューを置き換えています。", "KORVALE"}, {"", ""}}));
    EXPECT_TRUE(pp.Operable);
    EXPECT_EQ(desktop.MousePointer(), platform::vbDefault);
    // The status line ends as a single blank; the caption from before the run does not return.
    EXPECT_EQ(status.Caption(), " ");
}

TEST_F(MenuReplaceTest, WhereTheModelsMenusGo) {
    // In the second case both model menus land where mnu1 stood, ahead of LB_A, while mnu2 with
    // its submenu and mnu3 leave nothing at their own places. In the fourth, mnuInner sits inside
    // a PictureBox and is left out, since only menus directly under the model's form count. In the
    // last, the End of the form's block finishes the filtering: mnuText stays in the form, and the
    // model's mnuLate is not taken.
    struct Case {
        const char* what;
        std::vector<std::string> form, model, want;
    } cases[] = {
        {"a form without menus gets them before the end of its block",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.TextBox HD_Code", "   End", "End", "Attribute X"},
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin VB.Menu mnuA", "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.TextBox HD_Code", "   End", "Begin VB.Menu mnuA",
          "   End", "End", "Attribute X"}},
        {"three menus between controls: all dropped, the model's at the first one's place",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1", "   End", "   Begin VB.Label LB_A",
          "   End", "   Begin VB.Menu mnu2", "      Begin VB.Menu mnu2a", "      End", "   End",
          "   Begin VB.Label LB_B", "   End", "   Begin VB.Menu mnu3", "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin VB.Menu mnuX", "   End", "   Begin VB.Menu mnuY",
          "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "Begin VB.Menu mnuX", "   End", "Begin VB.Menu mnuY", "   End",
          "   Begin VB.Label LB_A", "   End", "   Begin VB.Label LB_B", "   End", "End"}},
        {"a model without menus takes the form's away",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1", "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin VB.Label LB_A", "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"}},
        {"model menus without the library part, submenus and properties inside, a nested non-top menu",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin Menu mnuOld", "      Begin Menu mnuSub",
          "         BeginProperty Font", "            Name = \"x\"", "         EndProperty", "      End", "   End",
          "   Begin VB.PictureBox PB", "      Begin VB.Menu mnuInner", "      End", "   End", "End"},
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "Begin Menu mnuOld", "      Begin Menu mnuSub",
          "         BeginProperty Font", "            Name = \"x\"", "         EndProperty", "      End", "   End",
          "End"}},
        {"lines after the description are copied, also Begin and End words",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1", "   End", "End",
          "Attribute VB_Name = \"FR_ORDER\"", "Begin VB.Menu mnuText", "End", "End", "Sub A()", "End Sub"},
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin VB.Menu mnuB", "   End", "End", "Begin VB.Menu mnuLate"},
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "Begin VB.Menu mnuB", "   End", "End",
          "Attribute VB_Name = \"FR_ORDER\"", "Begin VB.Menu mnuText", "End", "End", "Sub A()", "End Sub"}},
    };
    // Form and model are written anew for each case, so no case builds on the result of another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(form_path(), sjis(c.form));
        EXPECT_EQ(replace_with(model(c.model)), kMenuReplGenerate);
        // Comparing whole files also shows that the lines outside the menus keep their order and
        // indentation.
        EXPECT_EQ(form_bytes(), sjis(c.want));
    }
}

TEST_F(MenuReplaceTest, FormKeepsItsOwnBytesAndGainsAFinalLineBreak) {
    // "ⅰ" in its IBM form (FA 40), which the NEC-selected row could also write.
    const std::string form = "VERSION 5.00\r\nBegin VB.Form FR_ORDER\r\n   Caption = \"\xFA\x40\"\r\nEnd\r\n"
                             "Attribute VB_Name = \"FR_ORDER\"";
    write_bytes(form_path(), form);
    EXPECT_EQ(replace_with(model({"VERSION 5.00", "Begin VB.Form FR_M", "End"})), kMenuReplGenerate);
    // Neither side has menus, so the text must come through as it was. Reading FA 40 into Unicode
    // and writing it back could pick another code for the same character, hence the comparison by
    // bytes; the CR LF added to the last line is the one difference.
    EXPECT_EQ(form_bytes(), form + "\r\n");
}

TEST_F(MenuReplaceTest, FailuresLeaveTheFormAsItWasAndAnswerZero) {
    // Well formed for version 5, so a case that uses it fails through the version asked for or
    // through its model.
    const std::vector<std::string> good_form = {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1",
                                                "   End", "End"};
    const std::string form_text = "フォーム " + (dir / "ORDER.FRM").string();
    // A menu inside a PictureBox makes the form invalid, although the same nesting in a model is
    // merely passed over. Blocks left open and an End without a block are refused as well, and
    // each failure has to produce exactly one message.
    struct Case {
        const char* what;
        std::string vb_ver;
        std::vector<std::string> form, model;
        std::string message;  // the start of the one logged message
    } cases[] = {
        {"a form of another Visual Basic version",
         "4",
         good_form,
         kModel,
         form_text + " が Visual Basic 4.0 の形式に合っていません｡ "},
        {"a menu block inside another control",
         "5",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.PictureBox PB", "      Begin VB.Menu mnu1",
          "      End", "   End", "End"},
         kModel,
         form_text + " の内容が正しくありません。"},
        {"a description still open at the end",
         "5",
         {"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Label LB_A", "   End"},
         kModel,
         form_text + " の内容が正しくありません。"},
        {"an End that closes nothing",
         "5",
         {"VERSION 5.00", "End", "Begin VB.Form FR_ORDER", "End"},
         kModel,
         form_text + " の内容が正しくありません。"},
        {"a model of the wrong version",
         "5",
         good_form,
         {"VERSION 4.00", "Begin VB.Form FR_M", "End"},
         "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙが Visual Basic の形式に合っていません｡ "},
        {"a model whose blocks do not balance",
         "5",
         good_form,
         {"VERSION 5.00", "Begin VB.Form FR_M", "   Begin VB.Menu mnuA", "End"},
         "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙの内容が正しくありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With "4" the form's 5.00 line does not fit; the other cases run as version 5.
        shell.G_VbVer = c.vb_ver;
        const std::string before = sjis(c.form);
        write_bytes(form_path(), before);
        box.clear_shown();
        EXPECT_EQ(attempt(model(c.model)), kMenuReplNone);
        EXPECT_EQ(form_bytes(), before);
        // No work file may be left behind, at whatever point the run gave up.
        EXPECT_FALSE(fs::exists(work_path()));
        ASSERT_EQ(box.shown().size(), 1u);  // the message, not the question
        // Only the start is compared, as more text may follow it.
        EXPECT_EQ(box.shown()[0].prompt.substr(0, c.message.size()), c.message);
        EXPECT_EQ(box.shown()[0].style, 48);
        // A failure must give the screen back as well: input is allowed again and the help text is
        // taken down.
        EXPECT_TRUE(pp.Operable);
        EXPECT_EQ(help.back(), (std::pair<std::string, std::string>{"", ""}));
        const std::vector<std::string> log = log_lines();
        ASSERT_FALSE(log.empty());
        // The logged line is "!0 " followed by the message, hence the 3 added to the length.
        EXPECT_EQ(log.back().substr(0, 3 + c.message.size()), "!0 " + c.message);
    }
}

TEST_F(MenuReplaceTest, UnreadableFilesAreReportedWithTheirLine) {
    const std::string model_path = model(kModel);
    // A byte that is no Shift-JIS on the form's third line.
    write_bytes(form_path(), "VERSION 5.00\r\nBegin VB.Form FR_ORDER\r\n   Caption = \"\x80\"\r\nEnd\r\n");
    const std::string before = form_bytes();
    EXPECT_EQ(attempt(model_path), kMenuReplNone);
    EXPECT_EQ(form_bytes(), before);
    EXPECT_FALSE(fs::exists(work_path()));
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_NE(box.shown()[0].prompt.find(" の内容が正しくありません。\r\n(3 行目: "), std::string::npos);

    // A form module that is not there.
    fs::remove(form_path());
    box.clear_shown();
    EXPECT_EQ(attempt(model_path), kMenuReplNone);
    ASSERT_EQ(box.shown().size(), 1u);
    // rfind with position 0 tests for a prefix; the message goes on in parentheses on a second
    // line.
    EXPECT_EQ(box.shown()[0].prompt.rfind("フォーム " + project.G_FormPath + " がオープンできません。\r\n(", 0), 0u);

    // A model that is not there.
    write_bytes(form_path(), sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "End"}));
    box.clear_shown();
    // Nothing was written under this name. The dialog's answer is taken as it is, so the missing
    // model comes to light at the open.
    EXPECT_EQ(attempt((dir / "NONE.FRM").string()), kMenuReplNone);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt.rfind("メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙがオープンできません。\r\n(", 0), 0u);
    EXPECT_FALSE(fs::exists(work_path()));
}

TEST_F(MenuReplaceTest, FormThatCannotBeReplacedStaysWhole) {
    const std::string model_path = model(kModel);
    const std::string before =
        sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1", "   End", "End"});
    write_bytes(form_path(), before);

    // A read-only form module.
    fs::permissions(form_path(), fs::perms::owner_write, fs::perm_options::remove);
    // On POSIX systems a rename over a file needs write permission on its folder, not on the file,
    // so a read-only form is not refused by a rename itself. The run must still report it and
    // leave the bytes alone.
    EXPECT_EQ(attempt(model_path), kMenuReplNone);
    EXPECT_EQ(form_bytes(), before);
    EXPECT_FALSE(fs::exists(work_path()));
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt.rfind("フォーム " + project.G_FormPath + " を置き換えられません。\r\n(", 0), 0u);
    // Made writable again so that the next failure comes from the work file and not from the form.
    fs::permissions(form_path(), fs::perms::owner_write, fs::perm_options::add);

    // A work file that cannot be made (a folder in its place).
    fs::create_directory(work_path());
    box.clear_shown();
    EXPECT_EQ(attempt(model_path), kMenuReplNone);
    EXPECT_EQ(form_bytes(), before);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt.rfind("作業用のファイルがオープンできません\r\n(", 0), 0u);
    // The folder was there before the run, so the run's clean-up must leave it standing.
    EXPECT_TRUE(fs::is_directory(work_path()));
}


// Puts someone's file at a name right after the first removal of that name
// (the check that the work file can be made removes what it made).
class SaveAfterRemoval : public vb::FileLayer {
public:
    explicit SaveAfterRemoval(fs::path at) : at_(std::move(at)) {}
    // Removes first and saves afterwards, so the new file survives this call, and hands back the
    // real result. saved_ limits this to the first removal: were the run to remove the name again,
    // the file would stay gone and the test would notice.
    int unlink(const char* path) override {
        const int done = FileLayer::unlink(path);
        // An fs::path compares by its text, so this matches only when the path removed is spelled
        // as work_path() gives it.
        if (!saved_ && at_ == path) {
            saved_ = true;
            write_bytes(at_, "SAVED\r\n");
        }
        return done;
    }

private:
    fs::path at_;
    bool saved_ = false;
};

TEST_F(MenuReplaceTest, AFileAtTheWorkNameThatIsNotTheRunsStays) {
    const std::string model_path = model(kModel);
    const std::string good = sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Menu mnu1", "   End", "End"});
    // The two forms stop the run for different reasons: the first by its content, the second,
    // which is well formed but read-only, when it is to be replaced.
    struct Case {
        const char* what;
        std::string form;
        bool read_only;
        const char* message;
    } cases[] = {
        {"the form's blocks do not balance", sjis({"VERSION 5.00", "Begin VB.Form FR_ORDER", "   Begin VB.Label LB_A", "   End"}),
         false, " の内容が正しくありません。"},
        {"the form cannot be replaced", good, true, " を置き換えられません。"},
    };
    // Saved there after the check that the work file can be made: the
    // replacement that fails does not take it away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(form_path(), c.form);
        if (c.read_only) fs::permissions(form_path(), fs::perms::owner_write, fs::perm_options::remove);
        box.clear_shown();
        // In place for this one run; passing nullptr afterwards takes the layer away again before
        // the checks.
        vb::use_file_layer(std::make_unique<SaveAfterRemoval>(work_path()));
        EXPECT_EQ(attempt(model_path), kMenuReplNone);
        vb::use_file_layer(nullptr);
        EXPECT_EQ(form_bytes(), c.form);
        // The run's own check had found the name free, yet the file that appeared since must be
        // neither deleted nor written over.
        EXPECT_EQ(test_support::ReadFileBytes(work_path()), "SAVED\r\n");
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt.rfind(form_text_of() + c.message, 0), 0u) << box.shown()[0].prompt;
        fs::permissions(form_path(), fs::perms::owner_write, fs::perm_options::add);
        // Frees the name for the next case, which would otherwise stop at the work file and not at
        // the point it is meant to reach.
        fs::remove(work_path());
    }
    // There from the start: it is neither emptied nor removed, and the form
    // is not replaced.
    write_bytes(form_path(), good);
    write_bytes(work_path(), "SAVED\r\n");
    box.clear_shown();
    EXPECT_EQ(attempt(model_path), kMenuReplNone);
    EXPECT_EQ(form_bytes(), good);
    EXPECT_EQ(test_support::ReadFileBytes(work_path()), "SAVED\r\n");
    ASSERT_EQ(box.shown().size(), 1u);
    // A name taken from the start gives the work-file message, the same as for a folder in that
    // place, and not one about the form.
    EXPECT_EQ(box.shown()[0].prompt.rfind("作業用のファイルがオープンできません\r\n(", 0), 0u);
}

}  // namespace
}  // namespace korvale::tools
