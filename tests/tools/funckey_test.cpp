// The standard function-key table file and the function-key screen, driven
// headless by events: shown modally, started by its timer, edited with the
// keyboard, the mouse and its menus, and closed by OK, cancel or Esc.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "platform/support_library.h"
#include "platform/windows_api.h"
#include "runtime/control_display.h"
#include "runtime/screen_events.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "tools/funckey/funcdef_screen.h"
#include "tools/funckey/funckey_file.h"
#include "vb/strings.h"

namespace korvale::tools {
namespace {

namespace fs = std::filesystem;
using platform::vbModal;

// A 15-byte record: flag, three spare bytes, the name blank-filled to 8, one
// spare byte, CR LF.
std::string record(char flag, const std::string& name) {
    // The parts add up to 1 + 3 + 8 + 3 = 15 bytes, so a name may have at most 8: the padding
    // length is unsigned, and a longer name would wrap it to a huge count and make the string
    // constructor throw.
    std::string r(1, flag);
    r += "   ";
    r += name + std::string(8 - name.size(), ' ');
    r += " \r\n";
    return r;
}

// Opening for output empties a file left by an earlier case, and binary mode keeps the CR LF pairs
// and odd bytes as given. The stream's destructor closes the file before the caller reads it.
void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The names the reader hands out, in order, and the code that ended it.
std::vector<std::string> read_all(const fs::path& file, Integer& end_code, Integer& open_code) {
    // Both codes come back through the reference parameters. After a failed open end_code equals
    // open_code and the list is empty; otherwise end_code holds what stopped the loop, the end of
    // the table or a read error.
    FuncKeyFile f;
    std::vector<std::string> names;
    FuncKeyFileOpen(f, open_code, file.string());
    end_code = open_code;
    if (open_code != kFuncKeyOk) return names;
    for (;;) {
        // The code is tested before the name is taken, so a read that fails or meets the end adds
        // nothing to the list.
        FuncKeyFileRead(f, end_code);
        if (end_code != kFuncKeyOk) break;
        names.push_back(f.FuncKeyRec.EventName);
    }
    // Reached after a read error too, so a table that was opened is closed on both ways out of the
    // loop.
    FuncKeyFileClose(f);
    return names;
}

TEST(FuncKeyFile, RecordsInUseInOrderAndThePartialTailIgnored) {
    const fs::path dir = test_support::FreshTestDir("korvale_funckey_");
    struct Case {
        const char* what;
        std::string bytes;
        Integer open_code;
        std::vector<std::string> names;
    };
    // Records 2, 5 and 7 carry the flag '0' and the rest '1', so 27 of the 30 names are expected,
    // with Ev3 directly after Ev1.
    std::string thirty;
    for (int n = 1; n <= 30; ++n) thirty += record(n == 2 || n == 5 || n == 7 ? '0' : '1', "Ev" + std::to_string(n));
    // The first table is 15 + 15 + 14 = 44 bytes, one short of a third record, so its tail yields
    // no name. Files of 0 and 12 bytes hold no whole record and are refused at the open, whereas
    // two whole records flagged blank and '0' open normally and lead straight to the end code.
    const Case cases[] = {
        {"two records and 14 junk bytes", record('1', "Help") + record('1', "EndCm") + "junkjunkjunk!!", kFuncKeyOk,
         {"Help    ", "EndCm   "}},
        {"unflagged records are skipped", thirty, kFuncKeyOk,
         {"Ev1     ", "Ev3     ", "Ev4     ", "Ev6     ", "Ev8     ", "Ev9     ", "Ev10    ", "Ev11    ",
          "Ev12    ", "Ev13    ", "Ev14    ", "Ev15    ", "Ev16    ", "Ev17    ", "Ev18    ", "Ev19    ",
          "Ev20    ", "Ev21    ", "Ev22    ", "Ev23    ", "Ev24    ", "Ev25    ", "Ev26    ", "Ev27    ",
          "Ev28    ", "Ev29    ", "Ev30    "}},
        {"empty file", "", kFuncKeyCannotOpen, {}},
        {"shorter than a record", "1   Help    ", kFuncKeyCannotOpen, {}},
        {"nothing in use", record(' ', "Help") + record('0', "Cut"), kFuncKeyOk, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "FuncKey.TXT";
        write_bytes(file, c.bytes);
        // Both start at -1 so that a result from the previous table cannot pass for this one's.
        Integer end_code = -1, open_code = -1;
        EXPECT_EQ(read_all(file, end_code, open_code), c.names);
        EXPECT_EQ(open_code, c.open_code);
        // After a refused open nothing was read, so there is no end of the table to check.
        if (open_code == kFuncKeyOk) {
            EXPECT_EQ(end_code, kFuncKeyEnd);
        }
    }
}

TEST(FuncKeyFile, MissingFileIsNotMadeAndTheEndRepeats) {
    const fs::path dir = test_support::FreshTestDir("korvale_funckey_");
    Integer code = -1;
    FuncKeyFile f;
    // One FuncKeyFile serves for the refused opens and for the good one below, so a refusal has to
    // leave it fit for another open.
    FuncKeyFileOpen(f, code, (dir / "FuncKey.TXT").string());
    EXPECT_EQ(code, kFuncKeyCannotOpen);
    EXPECT_FALSE(fs::exists(dir / "FuncKey.TXT"));
    FuncKeyFileOpen(f, code, dir.string());  // a folder is no table
    EXPECT_EQ(code, kFuncKeyCannotOpen);
    // Nor is a named pipe (which would wait for a writer) or a device (which never ends).
    ASSERT_EQ(::mkfifo((dir / "Pipe.TXT").c_str(), 0600), 0);
    for (const fs::path& odd : {dir / "Pipe.TXT", fs::path("/dev/zero")}) {
        // Reset because the previous open already left kFuncKeyCannotOpen here, which would
        // satisfy the check without a new answer.
        code = -1;
        FuncKeyFileOpen(f, code, odd.string());
        EXPECT_EQ(code, kFuncKeyCannotOpen) << odd;
    }

    write_bytes(dir / "FuncKey.TXT", record('1', "Help"));
    FuncKeyFileOpen(f, code, (dir / "FuncKey.TXT").string());
    ASSERT_EQ(code, kFuncKeyOk);
    FuncKeyFileRead(f, code);
    EXPECT_EQ(code, kFuncKeyOk);
    // The table has one record, so the first of these reads meets the end and the other two are
    // made past it.
    for (int i = 0; i < 3; ++i) {
        FuncKeyFileRead(f, code);
        EXPECT_EQ(code, kFuncKeyEnd);
    }
    FuncKeyFileClose(f);
}

TEST(FuncKeyFile, BytesThatAreNotShiftJisAreAReadError) {
    const fs::path dir = test_support::FreshTestDir("korvale_funckey_");
    // Offset 0 is the flag and 1 to 3 are spare, so the bytes changed at 4 and 5 are the first two
    // of the name.
    std::string bad = record('1', "Help");
    bad[4] = '\x81';  // a lead byte whose trail byte is a letter that no code uses
    bad[5] = '\x7F';
    // The readable record stands first: its name is handed out before the error stops the reading.
    write_bytes(dir / "FuncKey.TXT", record('1', "Cut") + bad);
    Integer end_code = -1, open_code = -1;
    EXPECT_EQ(read_all(dir / "FuncKey.TXT", end_code, open_code), std::vector<std::string>{"Cut     "});
    EXPECT_EQ(end_code, kFuncKeyReadError);
}

TEST(FuncKeyLabels, RowsNameTheirKeys) {
    // Rows count from 0 with twelve keys to a group: row 11 is F12, row 12 starts the next group
    // at SF1, and row 23 = 12 + 11 is SF12.
    const std::pair<Integer, const char*> cases[] = {{0, "F1"}, {11, "F12"}, {12, "SF1"}, {23, "SF12"}, {9, "F10"}};
    for (const auto& [row, label] : cases) EXPECT_EQ(runtime::FuncKeyLabelGet(row), label) << row;
}

TEST(FuncDefEventCheck, TheRuleOfACommandName) {
    struct Case {
        Variant value;
        Integer code;
        const char* after;
    };
    int n = 0;
    // Code 0 accepts and 1 refuses. Null and the empty text become "-", the mark for no command,
    // while a refused value stays as typed. Three letters are enough and two are too few; a
    // leading digit or underscore, a hyphen inside the name and half-width kana are refused.
    const Case cases[] = {
        {Variant::null(), 0, "-"},
        {Variant(std::string()), 0, "-"},
        {Variant(std::string("-")), 0, "-"},
        {Variant(std::string("Help")), 0, "Help"},
        {Variant(std::string("abc")), 0, "abc"},
        {Variant(std::string("MyOwnCmd")), 0, "MyOwnCmd"},
        {Variant(std::string("1Help")), 1, "1Help"},
        {Variant(std::string("Ab")), 1, "Ab"},
        {Variant(std::string("Pull-Mn")), 1, "Pull-Mn"},
        {Variant(std::string("ｱｲｳ")), 1, "ｱｲｳ"},
        {Variant(std::string("_Help")), 1, "_Help"},
    };
    for (const Case& c : cases) {
        // A copy, because the check may rewrite the value it is given and the cases are const.
        Variant v = c.value;
        SCOPED_TRACE(n++);
        EXPECT_EQ(FuncDefEventChk(v), c.code);
        EXPECT_EQ(vb::CStr(v), c.after);
    }
}

TEST(FuncDefEventList, NamesPerEdition) {
    const std::vector<std::string> standard = FuncDefEventNames("");
    EXPECT_EQ(standard.size(), 30u);
    EXPECT_EQ(standard.front(), "AppendC");
    EXPECT_EQ(standard.back(), "UpdateC");
    EXPECT_EQ(FuncDefEventNames("dzh").size(), 34u);
    const std::vector<std::string> pqm = FuncDefEventNames("pqm");
    EXPECT_EQ(pqm.size(), 33u);
    // The end iterator stands for a name that is not in the list, so PullMn- must be among the pqm
    // names and EndEof must not.
    EXPECT_NE(std::find(pqm.begin(), pqm.end(), "PullMn-"), pqm.end());
    EXPECT_EQ(std::find(pqm.begin(), pqm.end(), "EndEof"), pqm.end());
}

// ---- The screen -----------------------------------------------------------------------

class FuncDefScreenTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and fd is built from those above it,
    // directly or through messages, so they have to stay above it. Destruction runs the other way
    // and takes fd first.
    fs::path folder = test_support::FreshTestDir("korvale_funcdef_");
    platform::Desktop desktop;
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    platform::RecordingSupportLibrary support;
    platform::HostWindows windows;
    platform::MemoryClipboard clipboard;
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    runtime::QN_RSMR rsmr;
    runtime::ScreenFuncDef screen;
    runtime::MessageLibrary messages{shell, hooks, box, sound};
    analysis::FuncKeyTable keys;
    // Raised when OK commits the table; the test that leaves by Esc checks that it is still false.
    bool smr_missing = false;
    int cancel_gate_calls = 0;
    // The callback captures this, so its count lands in the fixture, and it answers true each
    // time. The folder handed over is where the screen looks for FuncKey.TXT.
    FuncDefScreen fd{desktop, FuncDefEnv{shell, rsmr, screen, messages, support, windows, clipboard, keys,
                                         smr_missing, folder.string(),
                                         [this] {
                                             ++cancel_gate_calls;
                                             return true;
                                         },
                                         {}}};
    platform::Keyboard keyboard{desktop};
    platform::Mouse mouse{desktop};

    FuncDefScreenTest() {
        shell.G_FuncDefShown = true;  // as FuncDefShow has it while the screen is up
        messages.status_out = [this](runtime::QN_PP& pp, const std::string& text, vb::Long colour) {
            runtime::QN_StatusOut(rsmr, pp, text, colour);
        };
        keys.clear();
        // The table counts keys from 1 while the screen's rows count from 0: key 1 is row 0 and
        // key 12 is row 11.
        keys.G_FuncKey[1] = "Help";
        keys.G_FuncKey[12] = "Execute";  // the other keys have no command (""), as a new form's table
    }

    // One showing: loaded, started by its timer tick, worked by `steps`, then
    // unloaded as FuncDefShow does.  Steps that leave the screen open close it
    // with the cancel button.
    void show(const std::function<void()>& steps) {
        // The driver has to be in place before the modal Show. An ASSERT that fails inside steps
        // returns from steps alone, so the check of Visible still closes the form.
        desktop.modal_driver = [this, steps](platform::Form& f) {
            ASSERT_EQ(&f, &fd.form());
            desktop.pump().advance(1);
            steps();
            if (f.Visible()) mouse.click(fd.exit_button());
        };
        fd.form().Show(vbModal);
        // With the form unloaded, a second show in the same test loads the rows from the key table
        // again.
        fd.form().unload();
    }

    // The text in the box can be blank-filled to eight characters; row_value gives the value held
    // for the row, without the filling.
    std::string name_shown(int i) { return fd.eventnm(i).Text(); }
    // The name of row r sits at index 2r + 1: 1 for row 0, 3 for row 1, 47 for row 23.
    std::string row_value(int row) { return vb::CStr(screen.CP.at(static_cast<std::size_t>(2 * row + 1)).CuVal); }
    fs::path table_file() { return folder / "FuncKey.TXT"; }
};

TEST_F(FuncDefScreenTest, StartUpShowsTheTableInUpdateModeWithTheCursorOnTheFirstName) {
    shell.QN_Title = "KORVALE";  // as the start-up settled it for the standard edition
    show([this] {
        EXPECT_TRUE(fd.pp().Operable);
        EXPECT_EQ(fd.pp().Mode, runtime::Cn_Mode4);
        EXPECT_EQ(fd.mode_box().Text(), "更新");
        // The labels are filled with blanks, hence the prefix here and the trimming on the next
        // line.
        EXPECT_EQ(fd.funcnum(0).Text().substr(0, 2), "F1");
        EXPECT_EQ(vb::RTrim(fd.funcnum(11).Text()), "F12");
        EXPECT_EQ(vb::RTrim(name_shown(0)), "Help");
        EXPECT_TRUE(fd.eventnm(11).Visible());
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(0));
        EXPECT_EQ(fd.event_list().ListCount(), 30);
        EXPECT_EQ(fd.event_list().List(0), "AppendC");
    });
    EXPECT_EQ(shell.QN_Title, "KORVALE");  // later message boxes keep the edition's title
    EXPECT_EQ(fd.pp().MainForm, "FUNCDEF");
    // The Alt-key filter: purged, both buttons registered, purged at the unload.
    ASSERT_EQ(support.calls().size(), 4u);
    // Entry 0 is the purge at loading, so the two registrations follow at 1 and 2.
    EXPECT_EQ(support.calls()[1].button, "CM_Exit");
    EXPECT_EQ(support.calls()[2].button, "CM_OkBtn");
    EXPECT_EQ(support.calls()[3].kind, platform::SupportCall::Kind::PurgeFilterReq);
}

TEST_F(FuncDefScreenTest, SetLoadsTheStandardTableAndOkCommitsEightCharacterNames) {
    // Two whole records and 14 stray bytes: the set command may fill rows 0 and 1 only, and the 44
    // bytes are counted again at the end.
    write_bytes(table_file(), record('1', "Help") + record('1', "EndCm") + std::string(14, 'x'));
    keys.G_FuncKey[3] = "Cut";
    show([this] {
        fd.menu("MN_SetVal").raise_click();
        EXPECT_TRUE(box.shown().empty());
        EXPECT_EQ(row_value(0), "Help");
        EXPECT_EQ(row_value(1), "EndCm");
        EXPECT_EQ(row_value(2), "Cut");  // beyond the file's records: kept
        // Values taken from the file count as a change, just as a name picked from the list does.
        EXPECT_EQ(fd.pp().InitValStatus, runtime::Cn_ModeDataChanged);
        mouse.click(fd.ok_button());
        EXPECT_FALSE(fd.form().Visible());
    });
    // The commit fills each name to eight characters, so "Help" gets four blanks, and key 24,
    // which had no command, gets "-" and seven. Until OK the edits live in the screen's rows and
    // not in this table.
    EXPECT_EQ(keys.G_FuncKey[1], "Help    ");
    EXPECT_EQ(keys.G_FuncKey[2], "EndCm   ");
    EXPECT_EQ(keys.G_FuncKey[3], "Cut     ");
    EXPECT_EQ(keys.G_FuncKey[12], "Execute ");
    EXPECT_EQ(keys.G_FuncKey[24], "-       ");
    EXPECT_EQ(shell.G_ChangedFuncKeyTxt, "、ﾌｧﾝｸｼｮﾝｷｰの設定");
    EXPECT_TRUE(smr_missing);
    // The file is only read.
    EXPECT_EQ(test_support::ReadFileBytes(table_file()).size(), 44u);
}

TEST_F(FuncDefScreenTest, SetWithoutATableReportsItAndMakesNoFile) {
    show([this] {
        keyboard.press(platform::vbKeyA + ('S' - 'A'), platform::vbCtrlMask);  // Ctrl+S
        // Guards the indexing below: with no box shown, the ASSERT returns from the steps instead
        // of reading past the vector.
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, "ファイル " + rsmr.QN_AppPath + "FuncKey.TXT がオープンできません。");
        EXPECT_EQ(box.shown()[0].style, 48);
        EXPECT_EQ(box.shown()[0].caption, "ﾌｧﾝｸｼｮﾝｷｰの設定");
        // A failed open must leave the rows and the cursor as they were.
        EXPECT_EQ(row_value(0), "Help");
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(0));
    });
    EXPECT_FALSE(fs::exists(table_file()));
}

TEST_F(FuncDefScreenTest, TypedNamesAreCheckedAndARefusedOneKeepsTheScreenOpen) {
    show([this] {
        // Typing overwrites the name from the caret on.
        keyboard.type("Cut");
        keyboard.press(platform::vbKeyReturn);
        // The caret stands before "Help", so the three letters replace H, e and l and the p stays:
        // "Cutp", which passes as a name.
        EXPECT_EQ(row_value(0), "Cutp");
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(1));
        keyboard.type("Cut");
        keyboard.press(platform::vbKeyReturn);
        EXPECT_EQ(row_value(1), "Cut");
        // Refused on Enter, since a name cannot start with a digit. Row 2 stays in error, and the
        // OK below runs into it.
        keyboard.type("1x");
        keyboard.press(platform::vbKeyReturn);
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, "イベント名に誤りがあります。");
        EXPECT_GE(sound.beeps(), 1);
        // Emptied so that back() below is the box that OK raises and not the one for the name.
        box.clear_shown();
        // OK refuses the table while a row is in error; F12 presses OK.
        keyboard.press(platform::vbKeyF12);
        ASSERT_FALSE(box.shown().empty());
        EXPECT_NE(box.shown().back().prompt.find("インプットを完結させてください。"), std::string::npos);
        EXPECT_TRUE(fd.form().Visible());
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(2));
        // Esc leaves without taking anything over.
        keyboard.press(platform::vbKeyEscape);
        EXPECT_FALSE(fd.form().Visible());
    });
    // The rows accepted before, "Cutp" and "Cut", are dropped with the rest: key 1 still reads as
    // the fixture set it.
    EXPECT_EQ(keys.G_FuncKey[1], "Help");
    EXPECT_EQ(shell.G_ChangedFuncKeyTxt, "");
    EXPECT_FALSE(smr_missing);
}

// After OK was refused and the cursor sent to the row in error, the cursor
// moves on as before: the name put right there and Enter go on to the next row.
TEST_F(FuncDefScreenTest, AfterARefusedOkEnterMovesOnFromTheRowPutRight) {
    show([this] {
        keyboard.press(platform::vbKeyDown);
        keyboard.type("1x");
        keyboard.press(platform::vbKeyReturn);
        ASSERT_FALSE(box.shown().empty());
        mouse.click(fd.ok_button());
        ASSERT_TRUE(fd.form().Visible());
        ASSERT_EQ(fd.form().ActiveControl(), &fd.eventnm(1));
        // Typing starts over the refused "1x", so the three letters cover both of its characters
        // and leave just "Cut".
        keyboard.type("Cut");
        keyboard.press(platform::vbKeyReturn);
        EXPECT_EQ(row_value(1), "Cut");
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(2));
    });
}

TEST_F(FuncDefScreenTest, AnEmptiedNameBecomesNoCommand) {
    show([this] {
        // Clicking the menu title works out which entries are enabled, so it comes before the
        // check of MN_ClearItm.
        fd.menu("MN_EditMn").raise_click();
        ASSERT_TRUE(fd.menu("MN_ClearItm").Enabled());
        fd.menu("MN_ClearItm").raise_click();
        EXPECT_EQ(row_value(0), "-");
        mouse.click(fd.ok_button());
    });
    EXPECT_EQ(keys.G_FuncKey[1], "-       ");
}

TEST_F(FuncDefScreenTest, PickingANameFromTheListReplacesTheCurrentRowsName) {
    show([this] {
        // Makes row 5 the current one: a pick in the list goes to the current row, and the focus
        // returns there.
        mouse.click(fd.eventnm(5));
        mouse.choose(fd.event_list(), 25);  // "SelectCm"
        EXPECT_EQ(row_value(5), "SelectCm");
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(5));
        EXPECT_EQ(fd.pp().InitValStatus, runtime::Cn_ModeDataChanged);
    });
}

TEST_F(FuncDefScreenTest, ResetAsksAndReloadsTheTable) {
    show([this] {
        // Opening the menu settles its entries' states again; the reset entry is offered while
        // there is a change to throw away.
        fd.menu("MN_DeFTitle").raise_click();
        EXPECT_FALSE(fd.menu("MN_Cancel").Enabled());
        // Nothing changed yet: a beep, no question.
        fd.menu("MN_Cancel").raise_click();
        EXPECT_TRUE(box.shown().empty());
        keyboard.type("Cut");
        keyboard.press(platform::vbKeyReturn);
        fd.menu("MN_DeFTitle").raise_click();
        EXPECT_TRUE(fd.menu("MN_Cancel").Enabled());
        // Queued before the click, because the question comes up and is answered inside that
        // click.
        box.push_answer(platform::vbOK);
        fd.menu("MN_Cancel").raise_click();
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].prompt, "リセットすると、インプットしたデータが捨てられて、すべて元に戻ります。");
        // The row held "Cutp" after the typing and gets its value back from the table, which the
        // edit never reached.
        EXPECT_EQ(row_value(0), "Help");
        fd.menu("MN_DeFTitle").raise_click();
        EXPECT_FALSE(fd.menu("MN_Cancel").Enabled());
    });
    EXPECT_GE(cancel_gate_calls, 1);
}

TEST_F(FuncDefScreenTest, CancelDiscardsEditsAndTheNextShowingStartsFromTheTable) {
    show([this] {
        keyboard.type("Cut");
        keyboard.press(platform::vbKeyReturn);
        mouse.click(fd.exit_button());
    });
    EXPECT_EQ(keys.G_FuncKey[1], "Help");
    // A second showing in the same fixture: the row must come from the table again and not from
    // the edits of the first showing.
    show([this] { EXPECT_EQ(row_value(0), "Help"); });
}

TEST_F(FuncDefScreenTest, CutCopyAndPasteWorkOnTheCurrentName) {
    show([this] {
        platform::Control& name = fd.eventnm(0);
        name.SelStart(0);
        // Selects "Help" without its blanks, so the clipboard gets four characters; the cut at the
        // end selects all eight and takes the blanks along.
        name.SelLength(4);
        fd.menu("MN_EditMn").raise_click();
        EXPECT_TRUE(fd.menu("MN_Copy").Enabled());
        EXPECT_TRUE(fd.menu("MN_Cut").Enabled());
        fd.menu("MN_Copy").raise_click();
        EXPECT_EQ(clipboard.GetText(), "Help");

        mouse.click(fd.eventnm(1));
        clipboard.SetText("Help");
        fd.menu("MN_Paste").raise_click();
        // The paste fills the box to eight characters, while Enter stores the name without the
        // blanks.
        EXPECT_EQ(fd.eventnm(1).Text(), "Help    ");
        keyboard.press(platform::vbKeyReturn);
        EXPECT_EQ(row_value(1), "Help");

        mouse.click(fd.eventnm(2));
        clipboard.SetText("LongCommandName");
        fd.menu("MN_Paste").raise_click();
        // The 15-character text is cut to the eight that fit.
        EXPECT_EQ(fd.eventnm(2).Text(), "LongComm");
        const int beeps = sound.beeps();
        // The # cannot stand in a name, so the whole paste is refused with one beep and the text
        // in the box stays.
        clipboard.SetText("Ab#c");
        fd.menu("MN_Paste").raise_click();
        EXPECT_EQ(sound.beeps(), beeps + 1);
        EXPECT_EQ(fd.eventnm(2).Text(), "LongComm");

        // Cutting the whole name clears the item.
        mouse.click(fd.eventnm(0));
        fd.eventnm(0).SelStart(0);
        fd.eventnm(0).SelLength(8);
        fd.menu("MN_Cut").raise_click();
        EXPECT_EQ(clipboard.GetText(), "Help    ");
        EXPECT_EQ(row_value(0), "-");
    });
}

// The bar's two menus hold their entries, each with its Ctrl key.  A key
// whose entry its menu last showed disabled acts when the menu, opened now,
// would offer it.
TEST_F(FuncDefScreenTest, TheMenusHoldTheirEntriesAndAKeyActsAsTheMenuWouldOfferIt) {
    struct Case {
        const char* entry;
        const char* menu;
        char key;
    };
    const Case cases[] = {{"MN_SetVal", "MN_DeFTitle", 'S'}, {"MN_Cancel", "MN_DeFTitle", 'R'},
                          {"MN_ClearItm", "MN_EditMn", 'I'}, {"MN_UnDoItem", "MN_EditMn", 'Z'},
                          {"MN_Cut", "MN_EditMn", 'X'},      {"MN_Copy", "MN_EditMn", 'C'},
                          {"MN_Paste", "MN_EditMn", 'V'}};
    // Checked before the form is shown: the menu tree and its shortcuts are there once fd is
    // built.
    for (const Case& c : cases) {
        EXPECT_EQ(fd.menu(c.entry).Container(), &fd.menu(c.menu)) << c.entry;
        EXPECT_EQ(fd.menu(c.entry).ShortcutKey(), platform::vbKeyA + (c.key - 'A')) << c.entry;
        EXPECT_EQ(fd.menu(c.entry).ShortcutShift(), platform::vbCtrlMask) << c.entry;
    }
    EXPECT_EQ(fd.menu("MN_DeFTitle").Container(), nullptr);
    EXPECT_EQ(fd.menu("MN_EditMn").Container(), nullptr);
    show([this] {
        platform::Control& name = fd.eventnm(0);
        name.SelStart(0);
        name.SelLength(0);
        fd.menu("MN_EditMn").raise_click();  // opened with nothing selected: コピー off
        ASSERT_FALSE(fd.menu("MN_Copy").Enabled());
        // Selecting text now does not by itself enable the entry the menu last showed disabled.
        // The different clipboard text exposes a key that copied nothing.
        name.SelLength(4);
        clipboard.SetText("before");
        keyboard.press(platform::vbKeyA + ('C' - 'A'), platform::vbCtrlMask);
        EXPECT_EQ(clipboard.GetText(), "Help");
        EXPECT_TRUE(fd.menu("MN_Copy").Enabled());
    });
}

TEST_F(FuncDefScreenTest, TheCursorRestBoxKeys) {
    show([this] {
        mouse.click(fd.eventnm(3));
        // With NextTx at 0 and the box made a tab stop, the focus arrives here without a target,
        // so it has to go back to row 3.
        fd.pp().NextTx = 0;
        fd.cursor_rest().TabStop(true);
        fd.cursor_rest().SetFocus();  // a stray arrival: the focus goes back
        EXPECT_EQ(fd.form().ActiveControl(), &fd.eventnm(3));

        // The handler gets the key by reference: a key left unchanged goes on, and one set to 0 is
        // swallowed. F10 passes; Q is swallowed with a beep.
        int key = platform::vbKeyF(10);
        fd.cursor_rest().raise_key_down(key, 0);
        EXPECT_EQ(key, platform::vbKeyF(10));  // left for the menu bar
        key = 'Q';
        const int beeps = sound.beeps();
        fd.cursor_rest().raise_key_down(key, 0);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(sound.beeps(), beeps + 1);
    });
}

}  // namespace
}  // namespace korvale::tools
