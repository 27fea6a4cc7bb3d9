/*
 * Writes small Shift-JIS summary files, or points at stored ones, runs MakeErDi on them and checks
 * what it leaves behind. The fixture owns all the inputs and outputs, and read() lends them to a
 * new SummaryReader on each call, so settings, items, keys, controls and shown messages carry over
 * between reads of one test. A test therefore fills the control table and the file first, calls
 * read() with the number of controls the form is said to have, and then compares the tables and
 * the exact message texts. Tests that loop over cases put the shared state back by hand before
 * each read. The last test skips the file and gives ItemNameDupChk a table built in memory.
 */
#include "analysis/summary_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "analysis/run_log.h"
#include "platform/message_box.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::analysis {
namespace {

namespace fs = std::filesystem;

// Stored files lie outside the per-test directory, so the cleanup in TearDown does not touch them.
const fs::path kFixtures = fs::path(KORVALE_FIXTURES_DIR) / "analysis" / "summary";

// Declaration order matters here: hooks is built from hook_log, and m from the shell, log, state,
// box and disk above it, so those must stay ahead of them.
class SummaryReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_summary_");
        // The trailing slash makes this a directory prefix; MessagesGoToTheRunLog then finds the
        // log as KORVALE.LOG inside dir.
        shell.G_LogPath = dir.string() + "/";
        shell.QN_Title = "KORVALE";
        shell.G_OmitInf = 0;  // information messages shown too, so that every message is seen
        state.G_MsgMode = "Msg";
        log.diagnostics = &diagnostics;
        smr_file = (dir / "FORM1.SMR").string();
    }
    void TearDown() override {
        // The log file lives in dir, so it is closed before the directory goes.
        // MessagesGoToTheRunLog has already closed it by then, so a second LogClose on the same
        // log must be harmless.
        LogClose(log);
        fs::remove_all(dir);
    }

    // Writes the summary file in Shift-JIS with CR LF from UTF-8 lines.
    void write_smr(std::initializer_list<std::string> lines) {
        // Binary mode keeps the written CR LF as it is on every platform. Opening truncates, so a
        // later call in the same test replaces the file, and the stream closes on return, before
        // read() opens it.
        std::ofstream out(smr_file, std::ios::binary);
        for (const auto& l : lines) out << vb::utf8_to_cp932(l) << "\r\n";
    }
    // Calls with a braced list, including an empty one, pick the initializer_list overload; this
    // one serves lists put together at run time, as in ItemLinesOutOfPartOrder.
    void write_smr(const std::vector<std::string>& lines) {
        std::ofstream out(smr_file, std::ios::binary);
        for (const auto& l : lines) out << vb::utf8_to_cp932(l) << "\r\n";
    }
    // The line number counts from 1 over all lines of the file, not just the item lines. The path
    // is taken from smr_file at the time of the call, so set that first.
    std::string order_message(int line, const std::string& name) const {
        return "Smr ファイル " + smr_file + " の " + std::to_string(line) + " 行目のオブジェクト " + name +
               " は、ヘッド、ボディ、拡張ボディ、テイルの順に並んでいないので、その順に並べ替えます。";
    }
    // Expected when a control follows a virtual item of its own part, for example HD_A after HV_B.
    // An item that follows a later part gets order_message instead.
    std::string virtual_order_message(int line, const std::string& name) const {
        return "Smr ファイル " + smr_file + " の " + std::to_string(line) + " 行目のオブジェクト " + name +
               " は、同じ部のバーチャルオブジェクトの後ろにあるので、バーチャルオブジェクトの前に並べ替えます。";
    }
    void use_fixture(const std::string& name) { smr_file = (kFixtures / name).string(); }

    // An index of -1 stands for a single control; an option group is added once with its highest
    // index, so 2 means three buttons. The table is kept sorted by upper-case name whatever order
    // a test adds in. The body counters only grow here, so a test that empties the table must also
    // reset bdc and edc.
    void add_control(const std::string& name, const std::string& cls = "TEXTBOX", vb::Integer index = -1) {
        CtrlRec rec;
        rec.ObjName = name;
        rec.ObjClass = cls;
        rec.ObjIndex = index;
        rec.ObjFrame = form_name;
        controls.G_Obj.push_back(rec);
        std::sort(controls.G_Obj.begin(), controls.G_Obj.end(),
                  [](const CtrlRec& a, const CtrlRec& b) { return vb::UCase(a.ObjName) < vb::UCase(b.ObjName); });
        const std::string kind = vb::UCase(vb::Left(name, 3));
        if (kind == "BD_") ++bdc;
        if (kind == "ED_") ++edc;
    }
    // Ignores case because the reader marks a control it has matched by lowering its prefix,
    // HD_Code becoming hd_Code. The pointer goes into the vector and is void after the next
    // add_control or read; an unknown name gives nullptr.
    const CtrlRec* control(const std::string& name) const {
        for (const auto& rec : controls.G_Obj) {
            if (vb::UCase(rec.ObjName) == vb::UCase(name)) return &rec;
        }
        return nullptr;
    }

    // The count covers real controls only, each button of an option group counting as one, and
    // virtual items are left out. The result is 0 for a file that was opened and kRunErrSmrMissing
    // when there is none.
    vb::Integer read(vb::Integer count) {
        vb::Integer result = 0;
        // The initialisers follow the member order of SummaryReader, so two arguments of the same
        // type that change places would still compile.
        SummaryReader r{m,        hooks,    smr_file, proj_path, form_file, form_name,    proj_title, bdc,   edc,
                        controls, settings, items,    keys,      smr_missing, serious_err, detail,    screen};
        MakeErDi(r, count, result);
        return result;
    }
    // Gives all messages since the last clear_shown, across reads, in the order they were shown.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& b : box.shown()) out.push_back(b.prompt);
        return out;
    }
    std::vector<int> styles() const {
        std::vector<int> out;
        for (const auto& b : box.shown()) out.push_back(b.style);
        return out;
    }
    // Names come in table order, which is part order after a read and so can differ from the order
    // of the lines.
    std::vector<std::string> item_names() const {
        std::vector<std::string> out;
        for (const auto& e : items.G_Item) out.push_back(ItemEntryName(e));
        return out;
    }

    fs::path dir;
    std::ostringstream diagnostics;
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    RunLog log;
    MessageState state;
    platform::ScriptedMessageBox box;
    vb::DiskFiles disk;
    MessageLog m{shell, log, state, box, disk};

    std::string smr_file;
    std::string proj_path = "C:\\APP\\SALES.VBP";
    std::string form_file = "FORM1.FRM";
    std::string form_name = "FR_Sales";
    std::string proj_title;
    vb::Integer bdc = 0;
    vb::Integer edc = 0;
    ControlTable controls;
    FormSettings settings;
    ItemTable items;
    FuncKeyTable keys;
    // Also becomes true for a file that exists but whose entries do not match the control count,
    // as the empty and damaged files show.
    bool smr_missing = false;
    // The looping tests set this back to false before each case, so that a refusal in one case
    // cannot pass for one in the next.
    bool serious_err = false;
    std::vector<std::string> captions;
    bool menu_enabled = false;
    // The callbacks only record what the reader asks for, so a test can check the captions and the
    // menu without a window.
    DetailFControls detail{[this](const std::string& c) { captions.push_back(c); }, [this] { menu_enabled = true; }};
    std::vector<std::string> status;
    ReaderScreen screen{[] { return false; }, [this](const std::string& t, vb::Long) { status.push_back(t); }};
};

// Must stay above kMismatch, which is built from it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string kCrLf = "\r\n";
const std::string kMismatch =
    "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙの中のオブジェクトと総括表(Smr)のオブジェクトの個数が不一致です。" + kCrLf + kCrLf +
    "オブジェクトが追加されている場合には、追加分に対して表示例を参考にご意向を推測の上、総括表に仮の値を設定いたします。"
    "ただし、的外れの場合もありますから、総括表の仮の設定値のチェックをお願いいたします。";

// ---- A whole file ---------------------------------------------------------------

TEST_F(SummaryReaderTest, ReadsAFileAsTheWriterWritesIt) {
    // The read(6) below counts HD_Code, the three HD_Sex buttons, BD_Qty and TL_Total: 1 + 3 + 1 +
    // 1. The command button is no item and is left out, and the virtual BV_Amount makes the
    // seventh entry without being counted.
    use_fixture("sample.SMR");
    add_control("HD_Code");
    add_control("HD_Sex", "OPTIONBUTTON", 2);
    add_control("BD_Qty");
    add_control("TL_Total");
    add_control("CM_Save", "COMMANDBUTTON");
    std::string help_text;
    hooks.HelpMsgShow = [&](const std::string& t, const std::string&) { help_text = t; };

    EXPECT_EQ(read(6), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_FALSE(smr_missing);

    // Settings.
    EXPECT_EQ(settings.G_AppType, "EU");
    EXPECT_EQ(settings.G_AppTypeName, "ﾃﾞｰﾀｴﾝﾄﾘ更新");
    EXPECT_EQ(settings.G_Height, "300");
    EXPECT_EQ(settings.G_FontName, "ＭＳ 明朝");
    EXPECT_EQ(settings.G_FontSize, "11");
    EXPECT_EQ(settings.G_CheckOpt, "101");
    EXPECT_EQ(settings.G_VirtualCtrl, "1");
    EXPECT_EQ(settings.G_NullZero, "1");
    EXPECT_EQ(settings.G_TabKey, "1");
    EXPECT_EQ(settings.G_Auxili, "0101110011");
    EXPECT_EQ(settings.G_TitleStr, "売上 伝票入力");  // the whole quoted text
    EXPECT_EQ(settings.G_SpecID, "KORVALE");
    EXPECT_EQ(settings.G_FileSys, "1");
    // Row and column settings hold the highest index, one less than the number in the file: 9
    // means ten data rows, 4 five shown rows, and a column value of 0 one column. A part without
    // controls has -1.
    EXPECT_EQ(settings.G_BodyRows, 9);
    EXPECT_EQ(settings.G_BodyDspRows, 4);
    EXPECT_EQ(settings.G_EBodyRows, -1);
    EXPECT_EQ(settings.G_BodyCols, 0);
    EXPECT_EQ(settings.G_DenbunRows, 9);
    EXPECT_EQ(settings.G_EDenbunRows, -1);
    EXPECT_EQ(settings.G_MaxDet9, "0");
    EXPECT_EQ(captions, (std::vector<std::string>{"名前", "名前 (F5)"}));
    EXPECT_TRUE(menu_enabled);

    // Item table: the option group gives three entries, the virtual item one.
    const std::vector<std::string> expected_items = {
        std::string("000") + std::string(22, ' ') + "(0) HD_Code",
        std::string("001") + std::string(22, ' ') + "(0) HD_Sex",
        std::string("002") + std::string(22, ' ') + "(1) HD_Sex",
        std::string("003") + std::string(22, ' ') + "(2) HD_Sex",
        std::string("000") + std::string(22, ' ') + "    BD_Qty",
        std::string("001") + std::string(22, ' ') + "    BV_Amount",
        std::string("000") + std::string(22, ' ') + "(0) TL_Total",
    };
    // An entry is a three-digit number, 22 blanks, a four-character row tag and the name. Numbers
    // start again at 000 in each part. Head and tail entries carry a tag such as (0), which counts
    // up within an option group, while body entries have four blanks there.
    EXPECT_EQ(items.G_Item, expected_items);
    // G_ItemAttr runs parallel to G_Item. The first character tells an Obj line (-) from a VObj
    // line (V), and the rest is the line's attributes followed by a blank.
    EXPECT_EQ(items.G_ItemAttr[0], "- 0003 code 5 - A L N 0 - - - - ");
    EXPECT_EQ(items.G_ItemAttr[5], "V 0001 numb 8 - M R N 0 #,##0 - - - ");
    EXPECT_EQ(items.G_HdN, 4);
    EXPECT_EQ(items.G_BdN, 2);
    EXPECT_EQ(items.G_EdN, 0);
    EXPECT_EQ(items.G_TlN, 1);
    EXPECT_EQ(items.G_ItemTotalN, 7);

    // Function keys.
    EXPECT_EQ(keys.G_FuncKey[1], "Help");
    EXPECT_EQ(keys.G_FuncKey[24], "ClearDe");
    EXPECT_EQ(keys.G_FuncKey[2], "");

    // Marks and the virtual record.
    for (const char* name : {"hd_Code", "hd_Sex", "bd_Qty", "tl_Total"}) {
        const CtrlRec* rec = control(name);
        ASSERT_NE(rec, nullptr) << name;
        // The lookup ignores case but this comparison does not, so it is what proves that the
        // prefix was lowered.
        EXPECT_EQ(vb::Left(rec->ObjName, 3), vb::Left(name, 3)) << name;
    }
    EXPECT_EQ(vb::Left(control("CM_Save")->ObjName, 3), "CM_");
    const CtrlRec* v = control("BV_Amount");
    ASSERT_NE(v, nullptr);
    // A VObj line adds its own record to the control table, with the form as its frame. This is
    // how a later virtual item of the same name is found to be a duplicate.
    EXPECT_EQ(v->ObjClass, "VirtualCtrl");
    EXPECT_EQ(v->ObjLength, 0);
    EXPECT_EQ(v->ObjFrame, "FR_Sales");

    // Progress.
    EXPECT_EQ(help_text, "C:\\APP\\SALES.VBP(FORM1.FRM) の構成要素を解析しています。");
    EXPECT_EQ(status, std::vector<std::string>{"C:\\APP\\SALES.VBP(FORM1.FRM) の解析中です(33)。"});

    // A second read starts afresh: marks cleared and set again, same table.
    controls.G_Obj.erase(std::remove_if(controls.G_Obj.begin(), controls.G_Obj.end(),
                                        [](const CtrlRec& r) { return r.ObjClass == "VirtualCtrl"; }),
                         controls.G_Obj.end());
    // The virtual record had to go first, since its name would now count as taken. The lowered
    // prefixes of the real controls are left in place: if the reader did not clear them, each
    // control would look already used and be reported as removed from the form.
    EXPECT_EQ(read(6), 0);
    EXPECT_EQ(items.G_Item, expected_items);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(SummaryReaderTest, MissingFileIsReportedToTheCaller) {
    smr_file = (dir / "NONE.SMR").string();
    // A stale key shows that the key table is emptied even when the file cannot be opened.
    keys.G_FuncKey[5] = "Old";
    EXPECT_EQ(read(3), kRunErrSmrMissing);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(keys.G_FuncKey[5], "");
    EXPECT_EQ(keys.G_FuncKey[1], "");
    EXPECT_EQ(settings.G_Height, "360");  // defaults set before the open

    // This edition fills the first three keys by default, where the first read left key 1 empty.
    shell.G_Spec = "pqm";
    EXPECT_EQ(read(3), kRunErrSmrMissing);
    EXPECT_EQ(keys.G_FuncKey[1], "PullMn1");
    EXPECT_EQ(keys.G_FuncKey[2], "PullMn2");
    EXPECT_EQ(keys.G_FuncKey[3], "PullMn3");
}

TEST_F(SummaryReaderTest, EmptyFileGivesDefaultsAndTheCountMismatch) {
    // A file of zero bytes still counts as present, so the result is 0 and not kRunErrSmrMissing.
    write_smr({});
    add_control("HD_Code");
    settings.G_Height = "999";
    EXPECT_EQ(read(1), 0);
    EXPECT_EQ(settings.G_Height, "360");
    EXPECT_EQ(items.G_ItemN(), 0);
    // No entries against a count of 1 gives the mismatch message, and with it the flag checked
    // below.
    EXPECT_EQ(messages(), std::vector<std::string>{kMismatch});
    EXPECT_TRUE(smr_missing);
}

// ---- Keyword lines ----------------------------------------------------------------

TEST_F(SummaryReaderTest, KeywordLineForms) {
    struct Case {
        std::string line;
        std::string height;  // G_Height afterwards
        std::string message;
    };
    // The keyword ends at the first blank and the equals sign is optional, so Height 400 is taken,
    // while Height=400 is one unknown word and is quoted whole. Case and outer blanks do not
    // matter. Only the first word of the value counts, so 400 500 gives 400.
    const Case cases[] = {
        {"Height = 400", "400", ""},
        {"Height   =    400", "400", ""},
        {"   Height 400   ", "400", ""},
        {"HEIGHT = 400", "400", ""},
        {"height = 400 500", "400", ""},
        {"Height =", "360", ""},  // an empty value leaves the default
        {"Height=400", "360", "Smr ファイルの中の Height=400 文は解釈できません。"},
        {"Heigth = 400", "360", "Smr ファイルの中の Heigth 文は解釈できません。"},
    };
    for (const Case& c : cases) {
        // Messages pile up across cases. G_Height needs no such reset, because each read starts by
        // setting it to 360.
        box.clear_shown();
        write_smr({c.line});
        read(0);
        EXPECT_EQ(settings.G_Height, c.height) << c.line;
        EXPECT_EQ(messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.line;
    }
}

TEST_F(SummaryReaderTest, ValueRules) {
    using S = FormSettings;
    struct Case {
        std::string edition;
        std::vector<std::string> lines;
        // A pointer to member lets one table check a different setting in each row.
        std::string S::*setting;
        std::string value;
    };
    // Short values are filled up and long ones cut: CheckOpt 10 becomes 101 and 1000 becomes 100.
    // For Auxili, six digits or more are filled up to ten, five stay five, and the second digit
    // comes out as 1 in every row. Auxil1 and Auxil3 replace one position with the whole value, so
    // 99 at the third turns 0101110010 into 01991110010, one character longer.
    const Case cases[] = {
        {"", {"CheckOpt = 10"}, &S::G_CheckOpt, "101"},
        {"", {"CheckOpt = 1000"}, &S::G_CheckOpt, "100"},
        {"", {"CheckOpt = 0"}, &S::G_CheckOpt, "0"},
        {"", {"Auxili = 000000"}, &S::G_Auxili, "0100000000"},
        {"wvk", {"Auxili = 000000"}, &S::G_Auxili, "0100001000"},
        {"", {"Auxili = 0000000"}, &S::G_Auxili, "0100000000"},
        {"", {"Auxili = 00000"}, &S::G_Auxili, "01000"},
        {"", {"Auxili = 0000000000"}, &S::G_Auxili, "0100000000"},
        {"", {"Auxil2 = 0"}, &S::G_Auxili, "0101110010"},
        {"", {"Auxili = 0000000000", "Auxil2 = 0"}, &S::G_Auxili, "0100000000"},
        {"", {"Auxili = 0011111111", "Auxil3 = 0"}, &S::G_Auxili, "0101111111"},
        {"", {"Auxil1 = 1"}, &S::G_Auxili, "1101110010"},
        {"", {"Auxil3 = 99"}, &S::G_Auxili, "01991110010"},
        {"", {"FontName = ＭＳ 明朝  "}, &S::G_FontName, "ＭＳ 明朝"},
        {"", {"FontName =ＭＳ 明朝"}, &S::G_FontName, "ＭＳ 明朝"},
        {"", {"FontName"}, &S::G_FontName, ""},  // stored even when empty
        {"", {"TitleStr = \"売上 伝票 入力\""}, &S::G_TitleStr, "売上 伝票 入力"},
        {"", {"TitleStr = \"A\"", "TitleStr = \"B\""}, &S::G_TitleStr, "A"},  // only while empty
        {"", {"SpecID = \"Special id\""}, &S::G_SpecID, "Special id"},
        {"", {"SpecID = \"\""}, &S::G_SpecID, ""},
        {"", {"SpecID ="}, &S::G_SpecID, "KORVALE"},
        {"", {"FileSys = \"2\""}, &S::G_FileSys, "2"},
        {"", {"ModelNo \"3\""}, &S::G_ModelNo, "3"},
        {"", {"SprsBdClr = 1"}, &S::G_SprsHdClr, "1"},
        {"", {"UniScrl = 1"}, &S::G_UniScrl, "0"},  // no body and extended-body controls
        {"", {"NullZero = 1", "NullZero = 0"}, &S::G_NullZero, "0"},  // the last wins
        {"wvk", {"BrightOn = 0", "Height = 400"}, &S::G_BrightOn, "1"},  // forced after the file
        {"wvk", {"SpecID = \"KORVALE\""}, &S::G_SpecID, "Varnok"},
        {"wvk", {"Height = 400"}, &S::G_Height, "400"},
        {"", {"AppType = ﾃﾞｰﾀ照会"}, &S::G_AppType, "I"},
        {"", {"AppType = ﾃﾞｰﾀ更新"}, &S::G_AppTypeName, "ﾃﾞｰﾀ更新"},
    };
    for (const Case& c : cases) {
        shell.G_Spec = c.edition;
        // Some values outlive a read, such as G_AppTypeName, and G_TitleStr is stored only while
        // it is empty. New settings keep one case from deciding the next.
        settings = FormSettings{};
        {
            // The enclosing block closes the stream, so that the bytes are on disk before read()
            // opens the file.
            std::ofstream out(smr_file, std::ios::binary);
            for (const auto& l : c.lines) out << vb::utf8_to_cp932(l) << "\r\n";
        }
        box.clear_shown();
        read(0);
        EXPECT_EQ(settings.*c.setting, c.value) << c.edition << ": " << c.lines.front();
        // With no controls, no item lines and a count of 0 the totals agree, so any message here
        // comes from the statement under test.
        EXPECT_EQ(messages(), std::vector<std::string>{}) << c.lines.front();
    }
}

TEST_F(SummaryReaderTest, SpecIdOfTheCustomerMarksTheForm) {
    // The mark is kept twice, in the form's settings and in the state shared with the message log,
    // and both must follow the file.
    write_smr({"SpecID = \"Varnok\""});
    read(0);
    EXPECT_TRUE(settings.G_SpecVarnok);
    EXPECT_TRUE(state.G_SpecVarnok);
    // A file without the statement has to clear both marks, or they would pass from one form to
    // the next.
    write_smr({});
    read(0);
    EXPECT_FALSE(settings.G_SpecVarnok);
    EXPECT_FALSE(state.G_SpecVarnok);
}

TEST_F(SummaryReaderTest, UniScrlStaysWithBothBodies) {
    add_control("BD_Qty");
    add_control("ED_Note");
    write_smr({"UniScrl = 1"});
    read(2);
    // The same line gives 0 in ValueRules, where both body counters are 0; here one control of
    // each kind keeps the value.
    EXPECT_EQ(settings.G_UniScrl, "1");
}

TEST_F(SummaryReaderTest, AppTypeAndRepeatedStatements) {
    settings.G_AppTypeName = "ﾃﾞｰﾀ照会";  // of the previous form
    // The second AppType line is both a repeat and a bad value, so it brings two messages, the
    // repeat first. The MaxDetails values ask for no rows on a form without bodies, so no row
    // corrections mix in.
    write_smr({"Project = A", "Project = B", "Title = x", "Title = y", "AppType = ﾃﾞｰﾀ更新", "AppType = 更新",
               "MaxDetails = 0 0 0 0 0 1 0 0 0 0", "MaxDetails = 0 0 0 0 0 1 0 0 0 0"});
    read(0);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Smr ファイルの中に複数の Project 文があります。",
                              "Smr ファイルの中に複数の Title 文があります。",
                              "Smr ファイルの中に複数の AppType 文があります。",
                              "Smr ファイルの中の AppType 文に誤りあります。",
                              "Smr ファイルの中に複数の MaxDetails 文があります。",
                          }));
    EXPECT_EQ(settings.G_AppType, "U");  // the bad line changed nothing
    EXPECT_EQ(settings.G_AppTypeName, "ﾃﾞｰﾀ更新");

    // No AppType line: the code goes back to "E", the name stays.
    box.clear_shown();
    write_smr({});
    read(0);
    EXPECT_EQ(settings.G_AppType, "E");
    EXPECT_EQ(settings.G_AppTypeName, "ﾃﾞｰﾀ更新");
}

// ---- MaxDetails -------------------------------------------------------------------

TEST_F(SummaryReaderTest, MaxDetailsZeroAndFiveOnAFormWithBodyControls) {
    add_control("BD_Qty");
    // The first value is the body's data rows and the second its shown rows. The 0 is raised to 1
    // first, then 5 shown rows are more than that 1 and are cut to 1, so both settings end as
    // index 0. That order is why there are two messages.
    write_smr({"MaxDetails = 0 5 0 0 1 1 0 0 0 0", "Obj = BD_Qty 0003 numb 4 - M R N 0 ###0 - - -"});
    read(1);
    EXPECT_EQ(settings.G_BodyRows, 0);
    EXPECT_EQ(settings.G_BodyDspRows, 0);
    EXPECT_EQ(settings.G_DenbunRows, 0);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "ボディ部のデータ行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。",
                  "ボディ部の明細行数がデータ行数よりも大きかったので、仮にデータ行数と同じ値に変更しておきます。"
                  "正しい値を設定してください。",
              }));
    EXPECT_EQ(styles(), (std::vector<int>{48, 48}));
}

TEST_F(SummaryReaderTest, MaxDetailsCorrections) {
    struct Case {
        vb::Integer bd, ed;
        std::string line;
        std::vector<vb::Integer> values;  // BodyRows BodyDspRows EBodyRows EBodyDspRows BodyCols Denbun EDenbun
        std::string max9;
        std::vector<std::string> messages;
    };
    // Values are read by position. In the first row 20 5 10 3 2 give the indexes 19, 4, 9, 2 and
    // 1. The seventh value, 0, takes over the body's 20 data rows and gives 19, the eighth, 4,
    // gives 3, and the ninth is kept as text in G_MaxDet9. The third row has the same 7 there but
    // no extended body, so G_MaxDet9 stays 0. Values left off the end count as 0.
    const Case cases[] = {
        {1, 1, "MaxDetails = 20 5 10 3 2 1 0 4 7 0", {19, 4, 9, 2, 1, 19, 3}, "7", {}},
        {1, 0, "MaxDetails 20 5 ", {19, 4, -1, -1, 0, 19, -1}, "0", {}},
        {1, 0, "MaxDetails = 20 5 0 0 1 1 0 0 7 0", {19, 4, -1, -1, 0, 19, -1}, "0", {}},
        {0, 0, "MaxDetails = 3 2 1 1 2 1 3 1 0 0", {-1, -1, -1, -1, 0, -1, -1}, "0",
         {"ボディ項目がないので、データ行数を 0 に変更します。", "ボディ項目がないので、明細行数を 0 に変更します。",
          "拡張ボディ項目がないので、データ行数を 0 に変更します。",
          "拡張ボディ項目がないので、明細行数を 0 に変更します。",
          "ボディ項目がないので、ボディ部の明細列数を 1 に変更します。"}},
        {0, 1, "MaxDetails = 0 0 0 9 1 1 0 0 0 0", {-1, -1, 0, 0, 0, -1, 0}, "0",
         {"拡張ボディ部のデータ行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。",
          "拡張ボディ部の明細行数がデータ行数よりも大きかったので、仮にデータ行数と同じ値に変更しておきます。"
          "正しい値を設定してください。"}},
        {0, 1, "MaxDetails = 0 0 5", {-1, -1, 4, 0, 0, -1, 4}, "0",
         {"拡張ボディ部の明細行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。"}},
    };
    for (const Case& c : cases) {
        controls.clear();
        // The counters are set directly and the table stays empty, so the corrections are seen to
        // depend on these two numbers alone.
        bdc = c.bd;
        edc = c.ed;
        write_smr({c.line});
        box.clear_shown();
        read(0);
        const std::vector<vb::Integer> got = {settings.G_BodyRows,     settings.G_BodyDspRows, settings.G_EBodyRows,
                                              settings.G_EBodyDspRows, settings.G_BodyCols,    settings.G_DenbunRows,
                                              settings.G_EDenbunRows};
        EXPECT_EQ(got, c.values) << c.line;
        EXPECT_EQ(settings.G_MaxDet9, c.max9) << c.line;
        std::vector<std::string> got_messages = messages();
        // The count mismatch of a form with body controls but no item lines is not the point here.
        got_messages.erase(std::remove(got_messages.begin(), got_messages.end(), kMismatch), got_messages.end());
        EXPECT_EQ(got_messages, c.messages) << c.line;
    }
}

// Without a MaxDetails line (no file yet, or a file without the line) an
// extended body with controls has one data row and one shown row, as the
// file first written says; the body's counts stay for the table's head cells.
TEST_F(SummaryReaderTest, WithoutMaxDetailsAnExtendedBodyHasOneRow) {
    struct Case {
        const char* what;
        vb::Integer bd, ed;
        bool file;                        // a file without the line, else none
        std::vector<vb::Integer> values;  // BodyRows BodyDspRows EBodyRows EBodyDspRows BodyCols Denbun EDenbun
    };
    const Case cases[] = {
        {"no file, both bodies", 2, 1, false, {-1, -1, 0, 0, 0, -1, 0}},
        {"no file, no extended body", 2, 0, false, {-1, -1, -1, -1, 0, -1, -1}},
        {"a file without the line", 0, 3, true, {-1, -1, 0, 0, 0, -1, 0}},
        {"a file without the line, no extended body", 1, 0, true, {-1, -1, -1, -1, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.clear();
        bdc = c.bd;
        edc = c.ed;
        // The 7 is no expected value in any case, so a setting the reader fails to reset shows up
        // at once.
        settings.G_EBodyRows = settings.G_EBodyDspRows = settings.G_EDenbunRows = 7;  // an earlier form's
        // NONE.SMR is not written by this test, so the cases without a file take the path where
        // the open fails.
        smr_file = (dir / (c.file ? "FORM1.SMR" : "NONE.SMR")).string();
        if (c.file) write_smr({"Project = FORM1", "AppType = ﾃﾞｰﾀｴﾝﾄﾘ"});
        box.clear_shown();
        // The row values must be right in both outcomes, so they cannot depend on the file having
        // been opened.
        EXPECT_EQ(read(0), c.file ? 0 : kRunErrSmrMissing);
        const std::vector<vb::Integer> got = {settings.G_BodyRows,     settings.G_BodyDspRows, settings.G_EBodyRows,
                                              settings.G_EBodyDspRows, settings.G_BodyCols,    settings.G_DenbunRows,
                                              settings.G_EDenbunRows};
        // An index of 0 is one row and -1 is no rows: the extended body gets 0 only where ed is
        // above 0, while the body stays at -1 even with controls.
        EXPECT_EQ(got, c.values);
        std::vector<std::string> got_messages = messages();
        got_messages.erase(std::remove(got_messages.begin(), got_messages.end(), kMismatch), got_messages.end());
        EXPECT_EQ(got_messages, std::vector<std::string>{});
    }
}

// ---- Function keys ------------------------------------------------------------------

TEST_F(SummaryReaderTest, FunctionKeyLines) {
    // SF1= has no blank before the equals sign, so it is an unknown word, and the next line still
    // sets the key. F12 without a value is accepted in silence. Numbers outside 1 to 12 and a
    // leading zero, as in F05, make the keyword unknown.
    write_smr({"sf12 = Help", "f1 = PrevItem", "F10 NextLine", "SF1=", "SF1 = ClearDe", "F12", "F13 = X",
               "F05 = Y", "SF13 = Z", "F0 = W"});
    read(0);
    EXPECT_EQ(keys.G_FuncKey[24], "Help");
    EXPECT_EQ(keys.G_FuncKey[1], "PrevItem");
    EXPECT_EQ(keys.G_FuncKey[10], "NextLine");
    EXPECT_EQ(keys.G_FuncKey[13], "ClearDe");
    EXPECT_EQ(keys.G_FuncKey[12], "");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Smr ファイルの中の SF1= 文は解釈できません。",
                              "Smr ファイルの中の F13 文は解釈できません。",
                              "Smr ファイルの中の F05 文は解釈できません。",
                              "Smr ファイルの中の SF13 文は解釈できません。",
                              "Smr ファイルの中の F0 文は解釈できません。",
                          }));
    // The round brackets make five copies of 48; curly ones would make a list of the two numbers 5
    // and 48.
    EXPECT_EQ(styles(), std::vector<int>(5, 48));
}

// ---- Item lines ---------------------------------------------------------------------

TEST_F(SummaryReaderTest, OptionGroupOfThreeHeadButtons) {
    add_control("HD_Pay", "OPTIONBUTTON", 2);
    write_smr({"Obj = HD_Pay 0003 code 1 - A L N 0 - - - -"});
    // The group is one record in the table but counts as three controls here, matching the three
    // entries made from its single line.
    read(3);
    // Stops the test on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(items.G_ItemN(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ItemEntryNumber(items.G_Item[i]), i);
        EXPECT_EQ(ItemEntryRowTag(items.G_Item[i]), "(" + std::to_string(i) + ") ");
        EXPECT_EQ(ItemEntryName(items.G_Item[i]), "HD_Pay");
    }
    EXPECT_EQ(controls.G_Obj.size(), 1u);  // the group is one record, marked
    EXPECT_EQ(controls.G_Obj[0].ObjName, "hd_Pay");
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(SummaryReaderTest, ItemLinesOfControlsAndVirtualItems) {
    add_control("HD_Code");
    add_control("BD_Qty");
    add_control("ED_Note");
    // Ten lines give six entries. The second BD_Qty line finds its control already marked, so it
    // gets the same message as BD_Gone, which has no control at all.
    write_smr({
        "Object hd_code 0003 code 5 - A L N 0 - - - -",  // any case, "Object", no "="
        "Obj = BD_Qty 0003 numb 4 - M R N 0 ###0 - - -",
        "Obj = BD_Qty 0003 numb 4 - M R N 0 ###0 - - -",  // named a second time
        "Obj = BD_Gone 0003 numb 4 - M R N 0 ###0 - - -",  // no longer on the form
        "VObj = TV_Sum 0001 numb 9 - M R N 0 - - - -",
        "VObj = tv_sum 0001 numb 9 - M R N 0 - - - -",  // name taken
        "VObj = HV_Code 0001 code 5 - A L N 0 - - - -",  // another name than HD_Code
        "VObj = HV_Code2 0001 code 5 - A L N 0 - - - -",
        "Obj = ED_Note 0003 memo 40 - A L N 0 - - - -",
        "Obj = ED_Note2",
    });
    // Six entries less the three virtual items leave 3, the number of controls, so there is no
    // mismatch message.
    read(3);
    // Put in part order, each part's items numbered in the order of the lines.
    EXPECT_EQ(item_names(),
              (std::vector<std::string>{"hd_code", "HV_Code", "HV_Code2", "BD_Qty", "ED_Note", "TV_Sum"}));
    std::vector<vb::Integer> numbers;
    for (const auto& e : items.G_Item) numbers.push_back(ItemEntryNumber(e));
    EXPECT_EQ(numbers, (std::vector<vb::Integer>{0, 1, 2, 0, 0, 0}));  // HV_ counts with the head
    EXPECT_EQ(ItemEntryRowTag(items.G_Item[0]), "(0) ");
    EXPECT_EQ(ItemEntryRowTag(items.G_Item[5]), "    ");
    // TV_Sum was the third entry accepted but ends up last. Its attributes are found at the same
    // index, so both lists are reordered together.
    EXPECT_EQ(items.G_ItemAttr[5], "V 0001 numb 9 - M R N 0 - - - - ");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Smr ファイルの中のオブジェクト BD_Qty はﾌｫｰﾑ系ﾓｼﾞｭｰﾙから削除されています。",
                  "Smr ファイルの中のオブジェクト BD_Gone はﾌｫｰﾑ系ﾓｼﾞｭｰﾙから削除されています。",
                  "Smr ファイルの中のオブジェクト tv_sum は名前が重複しています。",
                  order_message(7, "HV_Code"),
                  order_message(8, "HV_Code2"),
                  order_message(9, "ED_Note"),
                  "Smr ファイルの中のオブジェクト ED_Note2 はﾌｫｰﾑ系ﾓｼﾞｭｰﾙから削除されています。",
              }));
    // The duplicate name is the only message with style 48; removed controls and reordered lines
    // use 64.
    EXPECT_EQ(styles(), (std::vector<int>{64, 64, 48, 64, 64, 64, 64}));
    EXPECT_FALSE(smr_missing);  // 6 entries = 3 controls + 3 virtual items
    EXPECT_NE(control("TV_Sum"), nullptr);
    EXPECT_NE(control("HV_Code2"), nullptr);
}

// Items in part order read without a word, whichever kinds are missing; an item
// of an earlier part after a later one is told with its line, and the table is
// put in part order, each part keeping the order of its lines.
TEST_F(SummaryReaderTest, ItemLinesOutOfPartOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> messages;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"in order",
         {"Obj = HD_A", "VObj = HV_B", "Obj = BD_C", "Obj = TL_E"},
         {},
         {"HD_A", "HV_B", "BD_C", "TL_E"}},
        {"no body", {"Obj = HD_A", "Obj = ED_D", "VObj = TV_F"}, {}, {"HD_A", "ED_D", "TV_F"}},
        {"head after tail",
         {"VObj = HV_B", "Obj = TL_E", "Obj = HD_A", "VObj = BV_G"},
         {order_message(3, "HD_A"), order_message(4, "BV_G")},
         {"HD_A", "HV_B", "BV_G", "TL_E"}},
        {"body after extended body",
         {"Obj = ED_D", "Obj = BD_C", "Obj = TL_E"},
         {order_message(2, "BD_C")},
         {"BD_C", "ED_D", "TL_E"}},
        // The generators take a part's first entries for its controls.
        {"controls after a virtual item of their part",
         {"VObj = HV_B", "Obj = HD_A", "Obj = BD_C", "VObj = BV_G", "Obj = BD_H", "VObj = TV_F", "Obj = TL_E"},
         {virtual_order_message(2, "HD_A"), virtual_order_message(5, "BD_H"), virtual_order_message(7, "TL_E")},
         {"HD_A", "HV_B", "BD_C", "BD_H", "BV_G", "TL_E", "TV_F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls = ControlTable{};
        // Must come before the add_control calls, which count BD_ and ED_ names into these two.
        bdc = edc = 0;
        serious_err = false;
        for (const char* name : {"HD_A", "BD_C", "BD_H", "ED_D", "TL_E"}) add_control(name);
        std::vector<std::string> lines;
        vb::Integer real = 0;
        for (const std::string& line : c.lines) {
            lines.push_back(line + " 0003 code 1 - A L N 0 - - - -");
            // Tests for the prefix only, so VObj lines do not count. Passing this number to read()
            // keeps the mismatch message away, although five controls are added and some have no
            // line.
            if (line.rfind("Obj", 0) == 0) ++real;
        }
        write_smr(lines);
        // The box is not cleared between cases, so the messages shown so far are skipped by
        // position.
        const std::size_t before = box.shown().size();
        read(real);
        EXPECT_EQ(items.G_ItemN(), static_cast<vb::Integer>(c.lines.size()));
        const std::vector<std::string> all = messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.messages);
        EXPECT_EQ(item_names(), c.order);
        // Each part's entries numbered from 0 in their order in the table.
        std::map<char, vb::Integer> next;
        // The first letter of the name picks the counter, so HD_ and HV_ share one. A letter not
        // met before starts at 0.
        for (const std::string& entry : items.G_Item) {
            EXPECT_EQ(ItemEntryNumber(entry), next[ItemEntryName(entry)[0]]++) << entry;
        }
        // Reordering is a notice only and must not stop the form from being generated.
        EXPECT_FALSE(serious_err);
    }
}

TEST_F(SummaryReaderTest, MoreEntriesThanControlsIsReportedBeforeTheLine) {
    add_control("HD_Code");
    add_control("HD_Name");
    write_smr({"Obj = HD_Code 0003 code 1 - A L N 0 - - - -", "Obj = HD_Name 0003 code 1 - A L N 0 - - - -"});
    read(0);  // a count too small, as a caller would pass for a changed form
    EXPECT_EQ(items.G_ItemN(), 2);
    // Two entries against a count of 0 give the message twice, yet both lines are kept in the
    // table.
    EXPECT_EQ(messages(), (std::vector<std::string>{kMismatch, kMismatch}));
    EXPECT_TRUE(smr_missing);
}

// ---- Hand-edited files -----------------------------------------------------------------

TEST_F(SummaryReaderTest, DamagedFileIsReadWithMessagesAndNoCrash) {
    use_fixture("damaged.SMR");
    add_control("HD_Code");
    add_control("BD_Qty");
    vb::Integer result = 0;
    // The assignment sits inside the macro so that an exception fails the test here, with the
    // result still usable below.
    ASSERT_NO_THROW(result = read(2));
    EXPECT_EQ(result, 0);
    const std::string at = "Smr ファイル " + smr_file + " の ";
    // Messages follow the order of the lines, with the row correction for MaxDetails coming before
    // the complaint about its bad value zz. The last one is the count check: two controls were
    // announced and only HD_Code has an entry.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  at + "3 行目は空白だけの行なので、読み飛ばします。",
                  "ボディ部の明細行数が 0 でしたが、仮に 1 に変更しておきます。正しい値を設定してください。",
                  at + "4 行目の MaxDetails 文の値 zz は正しい数値ではないので、無視します。",
                  at + "5 行目の VObj 文のオブジェクト HD_Code はバーチャルオブジェクトではないので、この行を読み飛ばします。",
                  at + "6 行目の Obj 文のオブジェクト HV_Memo はバーチャルオブジェクトなので VObj 文にしてください。"
                       "この行は読み飛ばします。",
                  at + "7 行目のオブジェクト XX_What は種別 (HD_ など) が正しくないので、この行を読み飛ばします。",
                  at + "8 行目の Obj 文にオブジェクト名がないので、この行を読み飛ばします。",
                  at + "9 行目に Shift-JIS でない文字があるので、この行を読み飛ばします。",
                  "Smr ファイルの中の Height=400 文は解釈できません。",
                  "Smr ファイルの中の F13 文は解釈できません。",
                  kMismatch,
              }));
    // The lines after the faults are read: HD_Code (not marked by the VObj
    // line) gets its entry, FontSize is set.
    EXPECT_EQ(item_names(), std::vector<std::string>{"HD_Code"});
    EXPECT_EQ(settings.G_FontSize, "10");
    EXPECT_EQ(settings.G_BodyRows, 2);
    // This is one shown row, the value put in when the count was found to be 0.
    EXPECT_EQ(settings.G_BodyDspRows, 0);
    EXPECT_EQ(settings.G_EBodyDspRows, -1);
    EXPECT_EQ(settings.G_TitleStr, "");
    // An Obj line that names a virtual item is skipped before any record is made for it.
    EXPECT_EQ(control("HV_Memo"), nullptr);
    EXPECT_EQ(vb::Left(control("BD_Qty")->ObjName, 3), "BD_");  // left for a provisional row
    EXPECT_TRUE(smr_missing);
}

// A display length or digits the generated application cannot hold (its
// Integer MaxLength, the text box's MaxLength plus 4 read into an Integer, a
// random file's record length) refuses the form with a serious error naming
// the line and the value, and the line is kept as it was read; five digits
// within those types, leading zeros and tokens without digits are taken.
TEST_F(SummaryReaderTest, ALengthBeyondTheGeneratedTypesRefusesTheFormAndKeepsItsLine) {
    struct Case {
        const char* attrs;
        const char* refused;  // the message's tail, empty when the form is not refused
    };
    // The second attribute is the display length, at most 32763, and the third the digits, at most
    // 32767; 32763 + 4 just reaches 32767. The outcomes fit a number made from the token's digits
    // alone: 12.5 and -5 stay small, 1E300 counts as 1300, and 0101110010- is far too large. The
    // message quotes the token as written, with its sign and commas.
    const Case cases[] = {
        {"2202 name 12345 - M L N N - - N 1", ""},
        {"2202 name 12345 12345 M L N N - - N 1", ""},
        {"2202 name 32763 32767 M L N N - - N 1", ""},
        {"2202 name 9999 - M L N N - - N 1", ""},
        {"2202 name 0000026 0009999 M L N N - - N 1", ""},
        {"2202 name 26 12.5 M L N N - - N 1", ""},
        {"2202 name -5 - M L N N - - N 1", ""},
        {"2202 name 1E300 - M L N N - - N 1", ""},  // the table's cell gets 1300
        {"2202 name abc x1 M L N N - - N 1", ""},
        {"2202 name", ""},
        {"2202 name 32764 - M L N N - - N 1", "の表示の長さ 32764 が 32763 を越えている"},
        {"2202 name 40000 - M L N N - - N 1", "の表示の長さ 40000 が 32763 を越えている"},
        {"2202 name 70000 - M L N N - - N 1", "の表示の長さ 70000 が 32763 を越えている"},
        {"2202 name 20 32768 M L N N - - N 1", "の桁数 32768 が 32767 を越えている"},
        {"2202 name 20 40000 M L N N - - N 1", "の桁数 40000 が 32767 を越えている"},
        {"2202 name 20 70000 M L N N - - N 1", "の桁数 70000 が 32767 を越えている"},
        {"2202 name 99999999999 - M L N N - - N 1", "の表示の長さ 99999999999 が 32763 を越えている"},
        {"2202 numb 9 2147483648 A R N 0 - - N 1", "の桁数 2147483648 が 32767 を越えている"},
        {"2202 name +99999999999 - M L N N - - N 1", "の表示の長さ +99999999999 が 32763 を越えている"},
        {"2202 name 9 -99999999999 M L N N - - N 1", "の桁数 -99999999999 が 32767 を越えている"},
        {"2202 name 99,999,999,999 - M L N N - - N 1", "の表示の長さ 99,999,999,999 が 32763 を越えている"},
        {"2202 name 26 0101110010- M L N N - - N 1", "の桁数 0101110010- が 32767 を越えている"},
        {"2202 name 123456789012345678901234567890 - M L N N - - N 1",
         "の表示の長さ 123456789012345678901234567890 が 32763 を越えている"},
    };
    for (const bool is_virtual : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = is_virtual ? "HV_Memo" : "HD_Name";
            const std::string keyword = is_virtual ? "VObj" : "Obj";
            SCOPED_TRACE(keyword + " " + c.attrs);
            // A virtual item of the previous case left its record in the table, and its name would
            // now be reported as a duplicate.
            controls = ControlTable{};
            box.clear_shown();
            serious_err = false;
            add_control("HD_Name");
            const std::string line = keyword + " = " + name + " " + c.attrs;
            if (is_virtual) {
                // HD_Name gets a valid line of its own, so that the count of 1 is met and the only
                // possible message is about the virtual item. This moves the tested line from 2 to
                // 3.
                write_smr({"Project = X", "Obj = HD_Name 2202 name 20 - M L N N - - N 1", line});
            } else {
                write_smr({"Project = X", line});
            }
            const int line_no = is_virtual ? 3 : 2;
            read(1);
            // The line is kept whatever its lengths, its attributes as read.
            EXPECT_EQ(item_names().back(), name);
            EXPECT_EQ(items.G_ItemAttr.back(), std::string(is_virtual ? "V " : "- ") + c.attrs + " ");
            // A real control is marked by the lowered prefix, while a virtual record keeps the
            // upper-case name it was made with.
            EXPECT_EQ(vb::Left(control(name)->ObjName, 3), is_virtual ? "HV_" : "hd_");
            if (*c.refused == '\0') {
                EXPECT_EQ(messages(), std::vector<std::string>{});
                EXPECT_FALSE(serious_err);
            } else {
                EXPECT_EQ(messages(), (std::vector<std::string>{"Smr ファイル " + smr_file + " の " +
                                                                std::to_string(line_no) + " 行目の " + keyword +
                                                                " 文のオブジェクト " + name + " " + c.refused +
                                                                "ので、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"}));
                EXPECT_EQ(styles(), std::vector<int>{48});
                EXPECT_TRUE(serious_err);
            }
        }
    }

    // A line dropped for another reason (its control is gone) refuses nothing.
    controls = ControlTable{};
    box.clear_shown();
    // The loop ends on a refused case, so the flag is still true at this point.
    serious_err = false;
    // The length is far over the limit, but the line has no control and is dropped, so its length
    // must not count.
    write_smr({"Project = X", "Obj = HD_Gone 2202 name 70000 - M L N N - - N 1"});
    read(0);
    EXPECT_EQ(item_names(), std::vector<std::string>{});
    EXPECT_FALSE(serious_err);
}

TEST_F(SummaryReaderTest, MessagesGoToTheRunLog) {
    write_smr({"F13 = X"});
    read(0);
    // Closing the log first makes sure that everything written is in the file before it is read
    // back.
    LogClose(log);
    std::ifstream in(dir / "KORVALE.LOG", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The log is compared as raw bytes, so the expected text is converted to Shift-JIS. A search
    // is enough, since the log may hold other text around it.
    EXPECT_NE(bytes.str().find(vb::utf8_to_cp932("!0 Smr ファイルの中の F13 文は解釈できません。")), std::string::npos);
}

// ---- Duplicate item names ------------------------------------------------------------------

TEST_F(SummaryReaderTest, ItemNameDupChk) {
    ItemTable t;
    // Names are compared without their prefix and without regard to case, so BD_Qty and TL_qty
    // clash, and HV_Sales clashes with the form's short name Sales. HD_Sex twice is an option
    // group and is accepted, because the full names are equal.
    for (const char* name : {"HD_Sex", "HD_Sex", "BD_Qty", "TL_qty", "HV_Sales", "BD_Code"}) {
        t.G_Item.push_back(ItemEntryMake(0, "    ", name));
    }
    bool serious = false;
    EXPECT_TRUE(ItemNameDupChk(t, "Sales", m, serious));
    EXPECT_TRUE(serious);
    const std::string warning = "\r\n★このために、文法エラーが含まれたプログラムを生成する場合があります。";
    // The clash with the form's name comes first, although HV_Sales stands after the BD_Qty and
    // TL_qty pair in the table.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "項目名が画面オブジェクトの略称と重なっています。(HV_Sales)" + warning,
                              "項目名（略称）が重なっています。(BD_Qty, TL_qty)" + warning,
                          }));

    box.clear_shown();
    serious = false;
    ItemTable clean;
    clean.G_Item.push_back(ItemEntryMake(0, "(0) ", "HD_Sex"));
    clean.G_Item.push_back(ItemEntryMake(1, "(1) ", "HD_Sex"));
    // An option group alone must give false and leave the flag as the caller set it.
    EXPECT_FALSE(ItemNameDupChk(clean, "Sales", m, serious));
    EXPECT_FALSE(serious);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvale::analysis
