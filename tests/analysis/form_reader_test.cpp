/*
 * Checks the reader that turns the description part of a form module into form attributes, item
 * counts and a table with records of its controls. The tests read fixture forms or write small
 * ones line by line, call FormRead through the fixture, and then look at the form state, the
 * control table, the run error and the message boxes. Errors that refuse a form come back as a
 * number with a text, whereas faults of single controls go to boxes and the reading goes on.
 * FormObjNameGet, which finds just the object's name, and two small text helpers are tested at the
 * end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "analysis/form_reader.h"
#include "formread_harness.h"
#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

namespace fs = std::filesystem;
using formread_test::formread_fixtures;
using formread_test::ReaderTest;

// Holds the state that FormRead fills. One fixture may read several forms in a row, and form and
// table are deliberately not reset between them, so that a test can see what a later read clears.
class FormReaderTest : public ReaderTest {
protected:
    // Sets the three path fields together, since FormRead takes the module's place from the
    // project state; G_FormDir must end in "/". The run error starts afresh, so what a test sees
    // in it comes from this read.
    void read(const fs::path& path) {
        proj.G_FormPath = path.string();
        proj.G_FormDir = path.parent_path().string() + "/";
        proj.G_FormFile = path.filename().string();
        err = RunError{};
        FormRead(form, table, proj, err, m, serious);
    }
    // A form module in the scratch folder: lines in Shift-JIS with CR LF.
    fs::path write_form(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += vb::utf8_to_cp932(l) + "\r\n";
        write_bytes(scratch / name, bytes);
        return scratch / name;
    }
    // Returns the first record of that name, which for a control array is one element among
    // several. The reference points into the table and must not be used after the next read. A
    // missing name marks the test as failed but yields a blank record, so that the remaining
    // checks still run.
    const CtrlRec& rec(const std::string& name) {
        static const CtrlRec none;
        for (const CtrlRec& r : table.G_Obj)
            if (r.ObjName == name) return r;
        ADD_FAILURE() << name << " not filed";
        return none;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const CtrlRec& r : table.G_Obj) out.push_back(r.ObjName);
        return out;
    }

    ProjectState proj;
    FormState form;
    ControlTable table;
    RunError err;
    bool serious = false;
};

TEST_F(FormReaderTest, FormExample) {
    const fs::path path = formread_fixtures() / "forms" / "FR_Example.frm";
    read(path);
    ASSERT_FALSE(err.failed()) << err.G_RunErrText;
    EXPECT_EQ(err.G_RunErr, 0);

    EXPECT_EQ(form.G_FormVbVer, "5");
    // The names are derived from the object name: without its prefix FR_ it is the base "Example",
    // with "_" before it the suffix "_Example", and with another "_" after it the item suffix
    // "_Example_".
    EXPECT_EQ(form.G_FormName, "FR_Example");
    EXPECT_EQ(form.G_FormBase, "Example");
    EXPECT_EQ(form.G_FormObjKind, "FR_Example");
    EXPECT_EQ(form.G_FormRef, "FR_Example");
    EXPECT_EQ(form.G_Sfx, "_Example");
    EXPECT_EQ(form.G_RtnSfx, "_Example");
    EXPECT_EQ(form.G_ItemSfx, "_Example_");
    EXPECT_FALSE(form.G_UserDoc);
    EXPECT_EQ(form.G_ObjKind, "Screen");
    EXPECT_EQ(form.G_FormHeight, 4000);
    EXPECT_EQ(form.G_FormWidth, 6000);
    EXPECT_EQ(form.G_MaxTabIndex, 12);
    EXPECT_TRUE(form.G_HasListBox);

    // Counts: every element of a control array counts.
    EXPECT_EQ(form.G_HdC, 8);  // Date, Era, ABC, Sex (2), Name, Amount, Code
    EXPECT_EQ(form.G_BdC, 4);  // List, Qty (3)
    EXPECT_EQ(form.G_EdC, 0);
    EXPECT_EQ(form.G_TlC, 4);
    EXPECT_EQ(form.G_HdN, 8);
    EXPECT_EQ(form.G_BdN, 4);
    EXPECT_EQ(form.G_TlN, 4);
    // The sum of the three areas that hold items: 8 + 4 + 4.
    EXPECT_EQ(form.G_ItemC, 16);
    EXPECT_EQ(form.G_ItemTotalN, 16);

    // The records are in order of name. There are 20 of them for 16 items: the button, the frame,
    // the form and the two menus are not items, and HD_Sex counts as two items but has one record.
    // BD_Qty, in contrast, keeps a record for each of its three elements. The controls AB, XY_Name
    // and Label1 are missing, as they were not filed.
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "BD_List", "BD_Qty", "BD_Qty", "BD_Qty", "CM_Save", "FM_Sex", "FR_Example", "HD_ABC",
                           "HD_Amount", "HD_Code", "HD_Date", "HD_Era", "HD_Name", "HD_Sex", "MN_Exit", "MN_File",
                           "TL_Dollar", "TL_Long", "TL_Note", "TL_Quote"}));

    const CtrlRec& date = rec("HD_Date");
    EXPECT_EQ(date.ObjLength, 10);
    EXPECT_EQ(date.ObjKind, 3);
    EXPECT_EQ(date.ObjExClass, "0");
    EXPECT_EQ(date.ObjExFormat, "YYYY/MM/DD");
    EXPECT_EQ(date.ObjFile, "FR_Example.frm");
    EXPECT_EQ(date.ObjClass, "TEXTBOX");
    EXPECT_EQ(date.ObjFrame, "FR_Example");
    EXPECT_EQ(date.ObjTop, 300);
    EXPECT_EQ(date.ObjLeft, 1200);
    EXPECT_EQ(date.ObjHeight, 300);

    // Length and kind equal those of HD_Date; the class "W" and the format with its era part tell
    // the two dates apart.
    const CtrlRec& era = rec("HD_Era");
    EXPECT_EQ(era.ObjLength, 10);
    EXPECT_EQ(era.ObjKind, 3);
    EXPECT_EQ(era.ObjExClass, "W");
    EXPECT_EQ(era.ObjExFormat, "ggee.MM.DD");

    const CtrlRec& list = rec("BD_List");
    EXPECT_EQ(list.ObjLength, 25);  // from its width
    EXPECT_EQ(list.ObjMultiSel, 2);

    const CtrlRec& name = rec("HD_Name");
    EXPECT_EQ(name.ObjLength, 8);
    EXPECT_EQ(name.ObjKind, 0);
    EXPECT_EQ(name.ObjExClass, "N");
    EXPECT_FALSE(name.ObjAutoEnt);

    const CtrlRec& amount = rec("HD_Amount");
    EXPECT_EQ(amount.ObjExFormat, "#,##0");
    EXPECT_EQ(amount.ObjKind, 2);
    EXPECT_EQ(amount.ObjAlignR, 1);

    // Attributes given by properties before the example stay; it sets the length only.
    const CtrlRec& code = rec("HD_Code");
    EXPECT_EQ(code.ObjLength, 10);
    EXPECT_EQ(code.ObjExClass, "X");
    EXPECT_EQ(code.ObjExFormat, "@@@");
    EXPECT_EQ(code.ObjKind, 0);
    EXPECT_FALSE(code.ObjAutoEnt);

    EXPECT_EQ(rec("HD_ABC").ObjExClass, "L");

    // The option group in its frame: one record with the highest index.
    const CtrlRec& sex = rec("HD_Sex");
    EXPECT_EQ(sex.ObjIndex, 1);
    EXPECT_EQ(sex.ObjClass, "OPTIONBUTTON");
    EXPECT_EQ(sex.ObjFrame, "FM_Sex");
    EXPECT_EQ(sex.ObjTop, 480);  // the record of the first element read
    const CtrlRec& frame = rec("FM_Sex");
    EXPECT_EQ(frame.ObjFrame, "FR_Example");
    EXPECT_EQ(frame.ObjHeight, 800);
    EXPECT_EQ(frame.ObjKind, 1);

    // The form itself is filed like a control. It has length 0 and, as the outermost block, no
    // frame.
    const CtrlRec& form_rec = rec("FR_Example");
    EXPECT_EQ(form_rec.ObjClass, "FORM");
    EXPECT_EQ(form_rec.ObjLength, 0);
    EXPECT_EQ(form_rec.ObjHeight, 4000);
    EXPECT_EQ(form_rec.ObjFrame, "");

    EXPECT_EQ(rec("MN_File").ObjLength, 0);
    EXPECT_EQ(rec("MN_Exit").ObjFrame, "MN_File");
    EXPECT_EQ(rec("CM_Save").ObjClass, "COMMANDBUTTON");

    // Texts of the binary property file.
    const CtrlRec& note = rec("TL_Note");
    EXPECT_EQ(note.ObjLength, 3);  // "１２３" less its line end, counted in characters
    EXPECT_EQ(note.ObjExClass, "N");
    EXPECT_EQ(rec("TL_Long").ObjLength, 300);  // a 255 length byte and a 16-bit length
    EXPECT_EQ(rec("TL_Dollar").ObjLength, 4);  // dollar form: the line end is kept
    // A doubled quote is one character of width 1.
    EXPECT_EQ(rec("TL_Quote").ObjLength, 3);

    // Messages: the short name (two lines), the prefix XY_; Label1 says nothing.
    EXPECT_EQ(texts_with_style(48),
              (std::vector<std::string>{"データ項目 AB のコントロール略称の長さを３文字以上にしてください。\r\n"
                                        "このデータ項目は存在しないものとして以下の処理を続けます。"}));
    EXPECT_EQ(texts_with_style(64),
              (std::vector<std::string>{
                  "コントロール XY_Name には、XY_ という KORVALE のプレフィックスをつけることができません。"}));
    EXPECT_FALSE(serious);
}

TEST_F(FormReaderTest, FormObjectWithoutPrefix) {
    const fs::path path = formread_fixtures() / "forms" / "Form1.frm";
    read(path);
    // A wrong prefix has a number of its own. The other refusals are 16485 for a failed open,
    // 16486 for a wrong version and 16487 for a broken structure or unreadable bytes.
    EXPECT_EQ(err.G_RunErr, 16488);
    EXPECT_EQ(err.G_RunErrText, "KORVALE ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + path.string() +
                                    " のオブジェクト名 Form1 のプレフィックスが誤っています (正しいプレフィックスは FR_ "
                                    "です)。\r\nあるいは、プロジェクトの指定が誤っているかもりません。");
    EXPECT_EQ(form.G_ItemC, 0);
}

// A broken form is refused with its file and line, and nothing is left of the
// form read before it.
TEST_F(FormReaderTest, BrokenFormsAreRefused) {
    struct Case {
        const char* file;
        const char* text_after_path;
    } cases[] = {
        {"FR_Broken.frm", " の 7 行目の Begin 行が正しくありません。\r\n(Begin VB.TextBox)"},
        {"FR_Open.frm", " は、4 行目の Begin に対応する End がないまま終わっています。"},
        {"FR_BadBytes.frm", " の 4 行目を読めません。\r\n(Shift-JIS として読めないバイト 0x82 0x20 があります (28 バイト目))"},
    };
    for (const Case& c : cases) {
        read(formread_fixtures() / "forms" / "FR_Example.frm");
        // Makes sure that the counts were filled before. Without this the zeros below could simply
        // be starting values and would not prove that the failed read cleared them.
        ASSERT_EQ(form.G_ItemC, 16);
        const fs::path path = formread_fixtures() / "forms" / c.file;
        read(path);
        EXPECT_EQ(err.G_RunErr, 16487) << c.file;
        EXPECT_EQ(err.G_RunErrText, "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + path.string() + c.text_after_path);
        EXPECT_EQ(form.G_ItemC, 0) << c.file;
        EXPECT_EQ(form.G_ItemTotalN, 0);
        EXPECT_EQ(form.G_HdC, 0);
        EXPECT_EQ(form.G_HdN, 0);
        EXPECT_EQ(form.G_BdN, 0);
        EXPECT_EQ(form.G_TlN, 0);
    }
}

// Numbers beyond any type's range are clamped to it, never thrown out of the
// reader nor converted out of range.
TEST_F(FormReaderTest, NumbersBeyondTheirRangeAreClamped) {
    // Two kinds of overflow are mixed here: 1e999 and -1E+309 do not even fit a double, whereas
    // 1e300 does and fails only on its way to a float or an integer. Both have to end at the limit
    // of the target type.
    read(write_form("FR_Huge.frm", {"VERSION 5.00", "Begin VB.Form FR_Huge", "   ClientHeight = 1e999",
                                    "   ClientWidth = -1e999", "   Begin VB.ListBox BD_Wide",
                                    "      Width = 1e300", "      Height = 1e300", "      Top = -1E+309",
                                    "      TabIndex = 1e999", "   End", "   Begin VB.ListBox BD_Narrow",
                                    "      Width = -1e300", "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    EXPECT_EQ(form.G_FormHeight, std::numeric_limits<float>::max());
    EXPECT_EQ(form.G_FormWidth, -std::numeric_limits<float>::max());
    EXPECT_EQ(form.G_MaxTabIndex, 32767);
    // The length of a list box comes from its width. Upwards it stops at 9999, below the limit of
    // a 16-bit integer, but downwards it goes as far as -32768.
    EXPECT_EQ(rec("BD_Wide").ObjLength, 9999);
    EXPECT_EQ(rec("BD_Wide").ObjHeight, std::numeric_limits<float>::max());
    EXPECT_EQ(rec("BD_Wide").ObjTop, -std::numeric_limits<float>::max());
    EXPECT_EQ(rec("BD_Narrow").ObjLength, -32768);
}

// The form object is the one outermost block: a form without it, or with a
// second form inside, is refused with the line of the fault.
TEST_F(FormReaderTest, FormBlockMissingOrNestedIsRefused) {
    const struct {
        std::vector<std::string> lines;
        std::string text_after_path;
    } cases[] = {
        {{"VERSION 5.00", "Begin VB.TextBox HD_Name", "End"},
         " の 2 行目: フォームのオブジェクト (Begin VB.Form) がありません。\r\n(Begin VB.TextBox HD_Name)"},
        {{"VERSION 5.00", "Object = \"{0}#1.0#0\"; \"X.OCX\"", "Attribute VB_Name = \"FR_A\""},
         " には、3 行目までにフォームのオブジェクト (Begin VB.Form) がありません。"},
        {{"VERSION 5.00", "Begin VB.Form FR_Outer", "   Begin VB.TextBox HD_Name", "   End",
          "   Begin VB.Form FR_Inner", "   End", "End"},
         " の 5 行目: フォームの中に二つ目のフォームがあります。\r\n(Begin VB.Form FR_Inner)"},
    };
    for (const auto& c : cases) {
        read(formread_fixtures() / "forms" / "FR_Example.frm");
        ASSERT_EQ(form.G_ItemC, 16);
        read(write_form("FR_Odd.frm", c.lines));
        EXPECT_EQ(err.G_RunErr, 16487);
        EXPECT_EQ(err.G_RunErrText, "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + proj.G_FormPath + c.text_after_path);
        EXPECT_EQ(form.G_ItemC, 0);
    }
}

// A control named twice is left out, makes the form a serious error and is
// said in every message mode with the form's file and the line of its second
// Begin, wherever the reader files it: at its End, or at its first child's
// Begin for a container and a menu.
TEST_F(FormReaderTest, AControlNamedTwiceIsSaidWithItsLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string control;
        int line;
    } cases[] = {
        {"a timer",
         {"VERSION 5.00", "Begin VB.Form FR_Twice", "   Begin VB.Timer TM_StartUp", "      Interval = 1", "   End",
          "   Begin VB.TextBox HD_Name", "   End", "   Begin VB.Timer TM_StartUp", "      Interval = 1", "   End", "End"},
         "TM_StartUp", 8},
        {"a frame with controls",
         {"VERSION 5.00", "Begin VB.Form FR_Twice", "   Begin VB.Frame FM_Pay", "      Begin VB.TextBox HD_Name",
          "      End", "   End", "   Begin VB.Frame FM_Pay", "      Begin VB.TextBox HD_Code", "      End", "   End",
          "End"},
         "FM_Pay", 7},
        {"a menu with entries",
         {"VERSION 5.00", "Begin VB.Form FR_Twice", "   Begin VB.TextBox HD_Name", "   End",
          "   Begin VB.Menu MN_File", "      Begin VB.Menu MN_Open", "      End", "   End", "   Begin VB.Menu MN_File",
          "      Begin VB.Menu MN_Close", "      End", "   End", "End"},
         "MN_File", 9},
    };
    for (const char* mode : {"", "Msg"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", message mode \"" + mode + "\"");
            state.G_MsgMode = mode;
            box.clear_shown();
            // FormRead gets this flag by reference. Clearing it before each read ensures that a
            // true value comes from the form just read.
            serious = false;
            read(write_form("FR_Twice.frm", c.lines));
            // A repeated name is no run error: the number stays 0 and the form is read to its end.
            // A caller that looks at G_RunErr alone would miss it and has to ask the serious flag
            // too.
            EXPECT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
            EXPECT_TRUE(serious);
            const std::vector<std::string> all = names();
            // The first control of that name stays in the table.
            EXPECT_EQ(std::count(all.begin(), all.end(), c.control), 1);
            std::vector<std::string> prompts;
            for (const auto& shown_box : shown()) prompts.push_back(shown_box.prompt);
            // The whole list is compared, so the fault must be said once and nothing else may be
            // said.
            EXPECT_EQ(prompts, std::vector<std::string>{"モジュール FR_Twice.frm の " + std::to_string(c.line) +
                                                        " 行目のオブジェクトの名前 " + c.control +
                                                        " が重複しています。\r\n"
                                                        "★このために、文法エラーが含まれたプログラムを生成する場合があります。"});
        }
    }
}

// A property-file reference that names a named pipe or a device reads as no
// text: the form is read to its end.
TEST_F(FormReaderTest, PropertyFileThatIsNoRegularFileGivesNoText) {
    // Opening a pipe for reading waits until someone writes to it, so a reader that did not check
    // the file's kind would hang the test here.
    ASSERT_EQ(::mkfifo((scratch / "FR_Pipe.frx").c_str(), 0600), 0);
    // The second reference climbs out of the scratch folder with more ".." steps than are needed
    // at usual depths. At the root a further ".." stays at the root, so the path still ends at
    // /dev/zero.
    read(write_form("FR_Pipe.frm", {"VERSION 5.00", "Begin VB.Form FR_Pipe", "   Begin VB.TextBox HD_Pipe",
                                    "      Text = \"FR_Pipe.frx\":0000", "   End", "   Begin VB.TextBox HD_Zero",
                                    "      Text = \"../../../../../../../../dev/zero\":0000", "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    EXPECT_EQ(rec("HD_Pipe").ObjLength, 0);
    EXPECT_EQ(rec("HD_Zero").ObjLength, 0);
}

TEST_F(FormReaderTest, BytesAfterTheFormDescriptionAreNotRead) {
    // Reading stops with the End of the form, so the code below it is not decoded. Within the
    // description such bytes refuse the form, as FR_BadBytes.frm shows.
    read(formread_fixtures() / "forms" / "FR_BadCode.frm");
    EXPECT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    EXPECT_EQ(form.G_HdC, 1);
}

TEST_F(FormReaderTest, OpenAndVersionFailures) {
    read(scratch / "FR_None.frm");
    EXPECT_EQ(err.G_RunErr, 16485);
    EXPECT_EQ(err.G_RunErrText,
              "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (scratch / "FR_None.frm").string() + " がオープンできません。\r\n(ファイルが見つかりません)");

    // The VERSION line is compared with G_VbVer. The same file is refused at first and accepted
    // once the setting is "4".
    const fs::path vb4 = write_form("FR_Old.frm", {"VERSION 4.00", "Begin VB.Form FR_Old", "End"});
    read(vb4);
    EXPECT_EQ(err.G_RunErr, 16486);
    EXPECT_EQ(err.G_RunErrText,
              "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + vb4.string() + " が Visual Basic 5.0 の形式に合っていません｡ ");
    shell.G_VbVer = "4";
    read(vb4);
    EXPECT_EQ(err.G_RunErr, 0);
    EXPECT_EQ(form.G_FormVbVer, "4");

    // A file without any line has no VERSION line either and is refused with the number for a
    // wrong version, not with the one for a broken structure.
    const fs::path empty = write_form("FR_Empty.frm", {});
    read(empty);
    EXPECT_EQ(err.G_RunErr, 16486);
}

TEST_F(FormReaderTest, FormWithoutDataItems) {
    read(write_form("FR_Bare.frm", {"VERSION 5.00", "Begin VB.Form FR_Bare", "   Begin VB.CommandButton CM_Ok",
                                    "   End", "End"}));
    EXPECT_EQ(err.G_RunErr, 0);
    EXPECT_EQ(form.G_ItemC, 0);
    // The text is filled although the number is 0. It is a notice here, so success must be judged
    // by G_RunErr and not by an empty text.
    EXPECT_EQ(err.G_RunErrText, "KORVALE ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + proj.G_FormPath +
                                    " には、KORVALE オブジェクトが一つも含まれていません。");
}

// A form without controls is filed as the form when its End is read, and gets
// no notice about its prefix; a form with controls is filed once.
TEST_F(FormReaderTest, FormWithoutControlsIsRecordedAsTheForm) {
    // The two forms take different ways through the reader: with a control the form is filed when
    // its first child begins, without one at its own End. Counting the records shows that neither
    // way files it twice or not at all.
    for (const bool with_control : {false, true}) {
        std::vector<std::string> lines = {"VERSION 5.00", "Begin VB.Form FR_Bare", "   ClientHeight = 3000"};
        if (with_control) lines.insert(lines.end(), {"   Begin VB.CommandButton CM_Ok", "   End"});
        lines.push_back("End");
        box.clear_shown();
        read(write_form("FR_Bare.frm", lines));
        SCOPED_TRACE(with_control ? "with a control" : "without controls");
        EXPECT_EQ(err.G_RunErr, 0);
        EXPECT_TRUE(shown().empty()) << shown().front().prompt;
        int forms = 0;
        for (const CtrlRec& r : table.G_Obj) forms += r.ObjName == "FR_Bare" ? 1 : 0;
        EXPECT_EQ(forms, 1);
        EXPECT_EQ(rec("FR_Bare").ObjClass, "FORM");
        // ClientHeight stands before the first child, so the height is already known when the form
        // is filed early.
        EXPECT_EQ(rec("FR_Bare").ObjHeight, 3000);
    }
}

// A form module as the VB 6 IDE writes it: LF line ends, Object lines, a blank
// after each control's name, comments after values, BeginProperty blocks
// (whose Text, Index and Height belong to the parts of a control), a
// third-party control's properties, a Japanese caption with doubled quotes,
// and a property file named in another case than the file on disk.
TEST_F(FormReaderTest, RealWorldForm) {
    read(formread_fixtures() / "quirks" / "proj" / "forms" / "FR_Quirk.frm");
    ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    EXPECT_EQ(form.G_FormName, "FR_Quirk");
    EXPECT_EQ(form.G_FormHeight, 3600);
    EXPECT_EQ(form.G_MaxTabIndex, 6);
    EXPECT_EQ(form.G_HdC, 1);
    EXPECT_EQ(form.G_BdC, 1);
    EXPECT_EQ(form.G_TlC, 2);

    const CtrlRec& code = rec("HD_Code");
    EXPECT_EQ(code.ObjAlignR, 1);
    EXPECT_EQ(code.ObjExClass, "U");
    EXPECT_EQ(code.ObjLength, 6);

    const CtrlRec& lines = rec("BD_Lines");
    EXPECT_EQ(lines.ObjClass, "LISTVIEW");
    EXPECT_EQ(lines.ObjLength, 1);
    // The value -1 marks a control outside any array. An Index line inside a BeginProperty block
    // must not change it, just as a Height there must not replace the control's own 1200.
    EXPECT_EQ(lines.ObjIndex, -1);
    EXPECT_EQ(lines.ObjHeight, 1200);
    EXPECT_EQ(lines.ObjKind, 1);

    const CtrlRec& panel = rec("FM_Panel");
    EXPECT_EQ(panel.ObjClass, "SSPANEL");
    EXPECT_EQ(panel.ObjTop, 2500);
    EXPECT_EQ(rec("TL_Kana").ObjFrame, "FM_Panel");
    EXPECT_EQ(rec("TL_Kana").ObjExClass, "K");
    EXPECT_EQ(rec("TL_Kana").ObjLength, 8);
    EXPECT_EQ(rec("TL_Memo").ObjLength, 5);
    EXPECT_EQ(rec("TL_Memo").ObjExClass, "U");

    const CtrlRec& title = rec("LB_Title");
    EXPECT_EQ(title.ObjLength, 15);
    EXPECT_EQ(title.ObjExClass, "N");

    EXPECT_EQ(texts_with_style(48), std::vector<std::string>{});
    EXPECT_EQ(texts_with_style(64),
              (std::vector<std::string>{
                  "納得できないことですが、マイクロソフト社は OCX SSPANEL (FM_Panel) を Visual Basic 5.0 "
                  "では使うなと言っています。なお、テシヴァル社は、SSPANEL とほぼ互換性のある OCX Vemtra5 "
                  "を提供しています。"}));
}

TEST_F(FormReaderTest, JapaneseFileName) {
    // The module's name goes through the project state as UTF-8 and has to reach ObjFile
    // unchanged, while the lines of the module are Shift-JIS.
    read(formread_fixtures() / "quirks" / "proj" / "受注入力.frm");
    ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    EXPECT_EQ(form.G_FormName, "FR_Juchu");
    const CtrlRec& tokui = rec("HD_Tokui");
    EXPECT_EQ(tokui.ObjFile, "受注入力.frm");
    EXPECT_EQ(tokui.ObjLength, 8);
    EXPECT_EQ(tokui.ObjExClass, "N");
}

// A property file larger than 32 KB, its offset written with five digits.
TEST_F(FormReaderTest, PropertyFileOffsetsBeyond32K) {
    // The offset 0x1C8F4 is 116980, which does not fit 16 bits, so a reader that cut it to four
    // hexadecimal digits would land among the zeros.
    std::string frx(0x1C8F4, '\0');
    // The length byte 7 counts bytes: five half-width kana of one byte each, then CR and LF. The
    // item's length is 5 because the line end is dropped for it, while FrxStringGet returns the
    // text with it.
    frx += std::string("\x07", 1) + vb::utf8_to_cp932("ｱｲｳｴｵ") + "\r\n";
    write_bytes(scratch / "FR_Big.frx", frx);
    read(write_form("FR_Big.frm", {"VERSION 5.00", "Begin VB.Form FR_Big", "   Begin VB.TextBox HD_Kana",
                                   "      Text            =   \"FR_Big.frx\":1C8F4", "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0);
    EXPECT_EQ(rec("HD_Kana").ObjLength, 5);
    EXPECT_EQ(rec("HD_Kana").ObjExClass, "K");
    EXPECT_EQ(FrxStringGet(m.files, (scratch / "FR_Big.frx").string(), 0x1C8F4, false), "ｱｲｳｴｵ\r\n");
    // One byte further on, bytes of the text are taken for the length. That length runs past the
    // end of the file, and the result is an empty text, not a shortened one.
    EXPECT_EQ(FrxStringGet(m.files, (scratch / "FR_Big.frx").string(), 0x1C8F5, true), "");  // beyond the end
    EXPECT_EQ(FrxStringGet(m.files, (scratch / "none.frx").string(), 0, false), "");
}

// A label's long caption lies in the property file, as a text does.
TEST_F(FormReaderTest, CaptionFromThePropertyFile) {
    const std::string caption = vb::utf8_to_cp932("得意先名");
    // The caption's four characters take 8 bytes in Shift-JIS, so the length byte is 8 + 2 = 10
    // with the line end.
    std::string frx = std::string(1, static_cast<char>(caption.size() + 2)) + caption + "\r\n";
    const std::size_t dollar_at = frx.size();
    // The dollar form has a length of four bytes, lowest first: 6 and three zeros. The CR LF after
    // the text is not counted in it and so does not belong to the caption.
    frx += std::string(1, static_cast<char>(6)) + std::string(3, '\0') + "12,345\r\n";
    write_bytes(scratch / "FR_Cap.frx", frx);
    char dollar_ref[64];
    // Offsets in a form are hexadecimal. The first entry takes 1 + 8 + 2 = 11 bytes, so the
    // reference ends in :000B.
    std::snprintf(dollar_ref, sizeof dollar_ref, "      Caption = $\"FR_Cap.frx\":%04zX", dollar_at);
    read(write_form("FR_Cap.frm", {"VERSION 5.00", "Begin VB.Form FR_Cap", "   Begin VB.Label HD_Tokui",
                                   "      Caption         =   \"FR_Cap.frx\":0000", "   End",
                                   "   Begin VB.Label HD_Amount", dollar_ref, "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0);
    EXPECT_EQ(rec("HD_Tokui").ObjLength, 4);
    EXPECT_EQ(rec("HD_Tokui").ObjExClass, "N");
    EXPECT_EQ(rec("HD_Amount").ObjLength, 6);  // a 32-bit length; no line end follows
    // The format follows from the sample "12,345": the comma stays, the last digit becomes "0" and
    // the others "#".
    EXPECT_EQ(rec("HD_Amount").ObjExFormat, "##,##0");
}

TEST_F(FormReaderTest, ContainersTabsAndAdvice) {
    shell.G_Spec = "std";
    read(write_form(
        "FR_Tabs.frm",
        {"VERSION 5.00", "Begin VB.Form FR_Tabs", "   ClientHeight = 100", "   Begin TabDlg.SSTab SS_TAB",
         "      Tab(0).ControlEnabled=   -1  'True", "      Tab(0).Control(0)=   \"HD_One\"",
         "      Tab(0).Control(0).Enabled=   0   'False", "      Tab(1).Control(0)=   \"BD_Row(0)\"",
         "      Tab(1).Control(1)=   \"LB_Cap\"", "      Tab(1).ControlCount=   2", "      Top = 500",
         "      Begin VB.TextBox HD_One", "      End", "      Begin VB.PictureBox FM_Pic",
         "         Begin VB.TextBox BD_Row", "            Index = 0", "         End", "      End", "   End",
         "   Begin VB.ComboBox HD_Combo", "      Style = 2  'Dropdown List", "   End",
         "   Begin VB.ListBox ED_Many", "      MultiSelect = 2  'Extended", "   End",
         "   Begin VB.Label TX_Message", "   End", "   Begin VB.Label dde_Link", "   End",
         "   Begin VB.TextBox LB_Box", "   End", "   Begin VB.TextBox SM_Text", "   End",
         "   Begin VB.TextBox RV_INCHCD", "   End", "   Begin VB.PictureBox Pic_Box", "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
    // An entry is the tab number in two digits followed by the control's name without its array
    // index, so "BD_Row(0)" on tab 1 becomes "01BD_Row". The label LB_Cap gets no entry, and the
    // line Tab(0).Control(0).Enabled is not taken for another control.
    EXPECT_EQ(form.G_TabItems, (std::vector<std::string>{"00HD_One", "01BD_Row"}));
    EXPECT_TRUE(form.G_BdOnTab);
    EXPECT_EQ(form.G_BdTabNo, 1);
    EXPECT_FALSE(form.G_EdOnTab);
    // BD_Row lies in the picture box FM_Pic, which counts as a frame; ED_Many stands directly on
    // the form.
    EXPECT_TRUE(form.G_BdInFrame);
    EXPECT_FALSE(form.G_EdInFrame);
    EXPECT_TRUE(form.G_HasListBox);
    EXPECT_EQ(table.G_StatusBarKind, "LABEL");
    // The list has a comma before the name, so it starts with one.
    EXPECT_EQ(form.G_DdeLabels, ",dde_Link");
    // The Style value 2 is appended to the class, which sets the drop-down list apart from other
    // combo boxes.
    EXPECT_EQ(rec("HD_Combo").ObjClass, "COMBOBOX2");
    // The property value 2 is filed as 3.
    EXPECT_EQ(rec("ED_Many").ObjMultiSel, 3);
    // The form gives Top = 500 for the tab control, but the record keeps 0.
    EXPECT_EQ(rec("SS_TAB").ObjTop, 0);  // the tab control's own lines are not read
    EXPECT_EQ(rec("FM_Pic").ObjFrame, "SS_TAB");
    EXPECT_EQ(rec("BD_Row").ObjFrame, "FM_Pic");
    // A text box with the prefix of a label or a menu is warned about and left out. Style 48 alone
    // does not mean this: ED_Many gets such a warning too and is still filed.
    EXPECT_FALSE(ObjExist(table, "LB_Box"));
    EXPECT_FALSE(ObjExist(table, "SM_Text"));
    EXPECT_TRUE(ObjExist(table, "RV_INCHCD"));
    EXPECT_EQ(texts_with_style(48),
              (std::vector<std::string>{
                  "コントロール ED_Many に関する CP.LineCount の拡張複数選択サポートはありません。",
                  "コントロール LB_Box は、ラベルでないので LB_ というプレフィックスをつけることができません。",
                  "コントロール SM_Text は、メニューでないので SM_ というプレフィックスをつけることができません。"}));
    // Advice of this kind has no effect on the table: FM_Pic and RV_INCHCD are filed all the same.
    EXPECT_EQ(texts_with_style(64),
              (std::vector<std::string>{
                  "コントロール FM_Pic のプロパティ TabStop を False にすることをお勧めいたします。",
                  "コントロール RV_INCHCD のプロパティ TabStop を False にすることをお勧めいたします。",
                  "コントロール PICTUREBOX の名前 Pic_Box には、FM_ というプレフィックスをつけることをお勧めいたします。"}));
}

TEST_F(FormReaderTest, UserDocument) {
    read(write_form("DocA.dob", {"VERSION 5.00", "Begin VB.UserDocument FR_Doc", "   Begin VB.TextBox HD_Code",
                                 "   End", "End"}));
    ASSERT_EQ(err.G_RunErr, 0);
    EXPECT_TRUE(form.G_UserDoc);
    EXPECT_EQ(form.G_ObjKind, "UserDocument");
    EXPECT_EQ(form.G_FormObjKind, "UserDocument");
    // For a user document the reference is no longer the object's name, as it is for a form:
    // FR_Doc is referred to as RF_Doc. The object kind is the fixed word "UserDocument".
    EXPECT_EQ(form.G_FormRef, "RF_Doc");
}

TEST_F(FormReaderTest, FormObjectName) {
    proj.G_ProjPath = "/p/P.vbp";
    proj.G_FormFile = "FR_A.frm";
    std::vector<std::string> help;
    std::vector<std::string> status;
    hooks.HelpMsgShow = [&](const std::string& text, const std::string&) { help.push_back(text); };
    auto status_out = [&](const std::string& text) { status.push_back(text); };

    EXPECT_EQ(FormObjNameGet((formread_fixtures() / "forms" / "FR_Example.frm").string(), form, proj, m, hooks),
              "FR_Example");
    EXPECT_EQ(FormObjNameGet((formread_fixtures() / "forms" / "Form1.frm").string(), form, proj, m, hooks), "");
    // The prefix is accepted in small letters, and the name comes back in its own spelling.
    // Without the last argument an MDI form still yields its name.
    EXPECT_EQ(FormObjNameGet(write_form("M.frm", {"VERSION 5.00", "Begin VB.MDIForm fr_Main", "End"}).string(), form,
                             proj, m, hooks),
              "fr_Main");
    EXPECT_EQ(FormObjNameGet(write_form("C.frm", {"VERSION 5.00", "Begin VB.Class FR_C", "End"}).string(), form,
                             proj, m, hooks),
              "");
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(state.member_skipped);  // a module of another kind is no fault

    // Why a module yields no name, for the report of the forms passed over.
    std::string why;
    // The empty braces stand for no status routine. The reason goes to the string, and for a
    // module of another kind or with a wrong prefix no box is shown.
    EXPECT_EQ(FormObjNameGet((formread_fixtures() / "forms" / "Form1.frm").string(), form, proj, m, hooks, {}, &why),
              "");
    EXPECT_EQ(why, "オブジェクト名 Form1 が FR_ で始まっていません");
    EXPECT_EQ(FormObjNameGet((scratch / "C.frm").string(), form, proj, m, hooks, {}, &why), "");
    EXPECT_EQ(why, "フォームでもユーザドキュメントでもありません (CLASS)");
    EXPECT_EQ(FormObjNameGet((scratch / "none.frm").string(), form, proj, m, hooks, {}, &why), "");
    EXPECT_EQ(why, "読めません (前のメッセージを参照)");
    // The missing file has just been reported in a box, which would spoil the count below.
    box.clear_shown();

    // The form selection passes an MDI form over with a message naming it: the
    // form reader could not read it.  A module passed over with a message
    // marks the run.
    state.member_skipped = false;
    // The final true makes the call refuse MDI forms: the name found before is now withheld, and a
    // box says why.
    EXPECT_EQ(FormObjNameGet((scratch / "M.frm").string(), form, proj, m, hooks, {}, &why, true), "");
    EXPECT_EQ(why, "MDI フォームです (前のメッセージを参照)");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].style, 48);
    EXPECT_EQ(shown()[0].prompt, "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (scratch / "M.frm").string() +
                                     " のオブジェクト fr_Main は MDI フォーム (Begin VB.MDIForm) です。\r\n"
                                     "MDI フォームは生成の対象にならないため、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成しません。");
    EXPECT_TRUE(state.member_skipped);
    box.clear_shown();

    const fs::path bad_bytes = scratch / "Bad.frm";
    // The bad bytes stand in a comment line ahead of the Begin line and still stop the search,
    // since every line up to the name has to be decoded. After the apostrophe and the blank, 0x82
    // is the third byte.
    write_bytes(bad_bytes, "VERSION 5.00\r\n' \x82\x20\r\nBegin VB.Form FR_Bad\r\nEnd\r\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {(scratch / "none.frm").string(), "がオープンできません。\r\n(ファイルが見つかりません)"},
        {write_form("V4.frm", {"VERSION 4.00", "Begin VB.Form FR_V4"}).string(),
         "が Visual Basic 5.0 の形式に合っていません｡ "},
        {write_form("NoBegin.frm", {"VERSION 5.00", "Attribute VB_Name = \"X\""}).string(),
         "の内容が異常です。(ﾌｫｰﾑ系のオブジェクトが含まれていません)"},
        {bad_bytes.string(), "の 2 行目を読めません。\r\n(Shift-JIS として読めないバイト 0x82 0x20 があります (3 バイト目))"},
    };
    for (const Case& c : cases) {
        box.clear_shown();
        help.clear();
        status.clear();
        EXPECT_EQ(FormObjNameGet(c.path, form, proj, m, hooks, status_out), "");
        ASSERT_EQ(shown().size(), 1u) << c.path;
        EXPECT_EQ(shown()[0].style, 48);
        EXPECT_EQ(shown()[0].prompt, "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + c.path + " " + c.message);
        // The help text is first emptied and then set. Its project and file come from the project
        // state, so they stay the same whichever module is opened.
        EXPECT_EQ(help, (std::vector<std::string>{"", "/p/P.vbp(FR_A.frm) の構成要素を解析しています。"}));
        EXPECT_EQ(status, (std::vector<std::string>{"/p/P.vbp の解析中です(10)。"}));
    }
}

// The key ends at the first blank or "=", whichever comes first, so "A=B C" and "A B=C" both give
// "A". A line with neither has no key, not even when it is a single word like "Left".
TEST(FormReaderParts, KeyPartGet) {
    struct Case {
        const char* line;
        const char* key;
    } cases[] = {
        {"Text            =   \"a b\"", "Text"},
        {"Caption=\"x y\"", "Caption"},
        {"Tab(0).Control(0)=   \"HD_A\"", "Tab(0).Control(0)"},
        {"BeginProperty Font", "BeginProperty"},
        {"EndProperty", ""},
        {"Left", ""},
        {"A=B C", "A"},
        {"A B=C", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyPartGet(c.line), c.key) << c.line;
}

// A prefix is a letter, then a letter or digit, then "_" as the third character. Nothing has to
// follow, so "X1_" passes, while "HD" is too short and "HDx_" has its underscore one place too
// late.
TEST(FormReaderParts, NamePrefixChk) {
    EXPECT_TRUE(NamePrefixChk("HD_Name"));
    EXPECT_TRUE(NamePrefixChk("hd_x"));
    EXPECT_TRUE(NamePrefixChk("X1_"));
    EXPECT_FALSE(NamePrefixChk("_D_x"));
    EXPECT_FALSE(NamePrefixChk("H__x"));
    EXPECT_FALSE(NamePrefixChk("1D_x"));
    EXPECT_FALSE(NamePrefixChk("HDx_"));
    EXPECT_FALSE(NamePrefixChk("HD"));
    EXPECT_FALSE(NamePrefixChk("Label1"));
}

}  // namespace
}  // namespace korvale::analysis
