/*
 * Checks the control table with small hand-made forms whose outcome is written out in full.
 * Controls are filed one at a time through ObjAppendSub; the tests then look at the records, at
 * the lookups by full and by short name, at the position order and at the messages shown. The
 * fixture's table and its serious flag build up over the calls within a test, so a test that runs
 * several cases has to clear them, and the shown messages, itself.
 */
#include <gtest/gtest.h>

#include "analysis/control_table.h"
#include "formread_harness.h"
#include "vb/errors.h"

namespace korvale::analysis {
namespace {

using formread_test::ReaderTest;

class ControlTableTest : public ReaderTest {
protected:
    // Files a control the way the form reader stages it.
    void add(const std::string& name, const std::string& cls = "TEXTBOX", int index = -1,
             const std::string& frame = "FR_Abc", float top = 0, float left = 0) {
        CtrlRec r;
        r.ObjName = name;
        r.ObjFile = "FR_Abc.frm";
        r.ObjClass = cls;
        // The default of -1 stands for a control outside any array; 0 and up are array elements.
        r.ObjIndex = static_cast<vb::Integer>(index);
        r.ObjFrame = frame;
        r.ObjTop = top;
        r.ObjLeft = left;
        ObjAppendSub(table, r, m, form_name, serious);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const CtrlRec& r : table.G_Obj) out.push_back(r.ObjName);
        return out;
    }

    ControlTable table;
    std::string form_name = "FR_Abc";
    bool serious = false;
};

TEST_F(ControlTableTest, NamesAreSortedWithUpperCasePrefix) {
    add("hd_name");
    add("BD_Qty");
    add("HD_Code");
    add("CM_save", "COMMANDBUTTON");
    // The sort ignores case and only the prefix is upper-cased, so hd_name comes out as HD_name
    // behind HD_Code, with its own small letters kept.
    EXPECT_EQ(names(), (std::vector<std::string>{"BD_Qty", "CM_save", "HD_Code", "HD_name"}));
    EXPECT_TRUE(ObjExist(table, "HD_NAME"));
    // The whole name has to match; the beginning of one is not enough.
    EXPECT_FALSE(ObjExist(table, "HD_Nam"));
    EXPECT_EQ(ObjClassGet(table, "cm_SAVE"), "COMMANDBUTTON");
    EXPECT_EQ(ObjClassGet(table, "CM_None"), "");
    // add() sets no length, so "1" is the answer for a record left at its initial value. An
    // unknown name gives an empty string.
    EXPECT_EQ(ObjLengthGet(table, "hd_code"), "1");
    EXPECT_EQ(ObjLengthGet(table, "HD_None"), "");
    EXPECT_TRUE(shown().empty());
}

TEST_F(ControlTableTest, ControlArraysKeepARecordPerElement) {
    add("BD_Qty", "TEXTBOX", 0);
    add("BD_Qty", "TEXTBOX", 1);
    add("BD_Amt", "TEXTBOX", 0);
    ASSERT_EQ(table.G_ObjC(), 3);
    // The highest index of the array, not the number of its elements: two elements, 0 and 1, give
    // 1.
    EXPECT_EQ(ObjMaxIndexGet(table, "bd_qty"), 1);
    EXPECT_EQ(ObjIndexGet(table, "BD_Qty"), 1);  // the first of the two, behind BD_Amt
    EXPECT_EQ(table.G_Obj[1].ObjIndex, 0);
    EXPECT_EQ(table.G_Obj[2].ObjIndex, 1);
    // Command buttons and menu entries of one array likewise.
    add("CM_Go", "COMMANDBUTTON", 0);
    add("CM_Go", "COMMANDBUTTON", 1);
    EXPECT_EQ(ObjMaxIndexGet(table, "CM_Go"), 1);
    EXPECT_FALSE(serious);
}

TEST_F(ControlTableTest, OptionGroupInItsFrameIsOneRecord) {
    add("FM_Sex", "FRAME");
    add("HD_Sex", "OPTIONBUTTON", 0, "FM_Sex");
    add("HD_Sex", "OPTIONBUTTON", 2, "FM_Sex");
    add("HD_Sex", "OPTIONBUTTON", 1, "FM_Sex");
    // The frame is one record and the three buttons together are the other.
    ASSERT_EQ(table.G_ObjC(), 2);
    EXPECT_EQ(table.G_Obj[1].ObjName, "HD_Sex");
    // The highest index counts, not the last one filed, which was 1.
    EXPECT_EQ(table.G_Obj[1].ObjIndex, 2);
    EXPECT_TRUE(shown().empty());

    // An element in another frame: told, and not filed.
    add("HD_Sex", "OPTIONBUTTON", 3, "FM_Other");
    EXPECT_EQ(table.G_ObjC(), 2);
    // The index rises from 2 to 3 although the button sits in another frame. Two messages come of
    // it: style 48 because FM_Other does not carry the short name Sex, and style 16 because the
    // group's record names FM_Sex.
    EXPECT_EQ(table.G_Obj[1].ObjIndex, 3);
    EXPECT_EQ(texts_with_style(48),
              (std::vector<std::string>{"オブジェクト HD_Sex のフレーム FM_Other の名前が規約に合っていません。"}));
    EXPECT_EQ(texts_with_style(16), (std::vector<std::string>{"オブジェクト HD_Sex が同一のフレームに含まれていません。"}));
    EXPECT_FALSE(serious);
}

TEST_F(ControlTableTest, OptionButtonOnTheFormIsToldButFiled) {
    // The frame is compared with the form's name without regard to case, so "fr_abc" means the
    // form itself and gives the style 16 message, not the one about frame names.
    add("HD_Yes", "SSOPTION", -1, "fr_abc");
    EXPECT_TRUE(ObjExist(table, "HD_Yes"));
    EXPECT_EQ(texts_with_style(16), (std::vector<std::string>{"オブジェクト HD_Yes がフレームに含まれていません。"}));
}

TEST_F(ControlTableTest, ShortNameConflictsOnTheFirstReading) {
    struct Case {
        const char* first;
        const char* second;
        const char* mode;
        bool conflict;
    } cases[] = {
        {"HD_Code", "LB_Code", "", false},
        {"LB_Code", "HD_Code", "", false},
        {"HD_Code", "TL_Code", "", true},
        {"HD_Code", "TL_CODE", "", true},
        {"HD_Code", "TL_Code", "pqm", false},  // edition pqm reads with its code as the mode
        {"HD_Code", "TL_Code", "Msg", false},
        {"CM_Save", "MN_Save", "", false},
        {"MN_Save", "CM_Save", "", false},
        {"CM_Save", "HD_Save", "", true},
        {"HD_Pic", "IM_Pic", "", false},
        {"SM_Pop", "HD_Pop", "", true},  // only a new SM_ control is exempt
        {"HD_Pop", "SM_Pop", "", false},
    };
    for (const Case& c : cases) {
        table.clear();
        box.clear_shown();
        state.G_MsgMode = c.mode;
        // Both controls are filed as text boxes whatever their prefix, since the short-name check
        // goes by the prefix and not by the class.
        add(c.first);
        add(c.second);
        // Two records in every case: a short-name conflict is told but keeps no control out of the
        // table.
        EXPECT_EQ(table.G_ObjC(), 2) << c.first << " " << c.second;
        if (c.conflict) {
            ASSERT_EQ(shown().size(), 1u) << c.first << " " << c.second;
            EXPECT_EQ(shown()[0].style, 48);
            EXPECT_EQ(shown()[0].prompt, std::string("モジュール FR_Abc.frm のオブジェクト ") + c.second +
                                             " のコントロール略称が " + c.first + " と重複しています。\r\n" +
                                             "コントロール名を変更してください。");
        } else {
            EXPECT_TRUE(shown().empty()) << c.first << " " << c.second;
        }
    }
    // The flag is not reset between the cases, so one look at the end covers them all.
    EXPECT_FALSE(serious);
}

TEST_F(ControlTableTest, DuplicateNameIsDroppedAndSerious) {
    for (const char* mode : {"", "MsgLess", "Msg"}) {
        table.clear();
        box.clear_shown();
        serious = false;
        state.G_MsgMode = mode;
        add("HD_Aaa", "TEXTBOX");
        // The names differ in case only, which makes them one name. The record filed first stays
        // as it was.
        add("HD_AAA", "LABEL");
        ASSERT_EQ(table.G_ObjC(), 1) << mode;
        EXPECT_EQ(table.G_Obj[0].ObjClass, "TEXTBOX");
        EXPECT_TRUE(serious) << mode;
        // Said in every mode: a form refused without a reason cannot be mended.
        ASSERT_EQ(shown().size(), 1u) << mode;
        EXPECT_EQ(shown()[0].prompt, "モジュール FR_Abc.frm のオブジェクトの名前 HD_AAA が重複しています。\r\n"
                                     "★このために、文法エラーが含まれたプログラムを生成する場合があります。");
    }
    // The same class, but one of the two is no array element.
    table.clear();
    serious = false;
    // Equal classes do not help here: both indexes must be 0 or higher for two records of one
    // name, and the second is -1.
    add("BD_Qty", "TEXTBOX", 0);
    add("BD_Qty", "TEXTBOX", -1);
    EXPECT_EQ(table.G_ObjC(), 1);
    EXPECT_TRUE(serious);
}

TEST_F(ControlTableTest, LookupsByShortName) {
    add("CM_Qty", "COMMANDBUTTON");
    add("BD_Qty");
    add("LB_Amt", "LABEL");
    add("HD_Amt");
    add("FM_Box", "FRAME");
    // Filing order does not matter. The table reads BD_Qty, CM_Qty, FM_Box, HD_Amt, LB_Amt, so the
    // data item stands ahead of the command or label that shares its short name. A frame is not
    // found by its short name at all.
    EXPECT_EQ(ObjItemNameGet(table, "qty"), "BD_Qty");
    EXPECT_EQ(ObjItemNameGet(table, "Box"), "");
    EXPECT_EQ(ObjPrefixGet(table, "Amt"), "HD_");
    EXPECT_EQ(ObjPrefixGet(table, "box"), "");
    EXPECT_EQ(ObjPrefixGet(table, "Qty"), "BD_");
}

TEST_F(ControlTableTest, SortByPositionWithinEachPrefix) {
    add("HD_A", "TEXTBOX", -1, "FR_Abc", 200, 10);
    add("HD_B", "TEXTBOX", -1, "FR_Abc", 100, 50);
    add("HD_C", "TEXTBOX", -1, "FR_Abc", 100, 5);
    add("BD_X", "TEXTBOX", -1, "FR_Abc", 900, 0);
    add("BD_Y", "TEXTBOX", -1, "FR_Abc", 10, 0);
    add("CM_Z", "COMMANDBUTTON", -1, "FR_Abc", 0, 0);
    ObjSortByPos(table);
    std::vector<std::string> order;
    // The order holds indexes into G_Obj, and the records are reached through it.
    for (vb::Integer i : table.G_ObjOrder) order.push_back(table.G_Obj[i].ObjName);
    // Prefixes keep their alphabetical sequence, so CM_Z at top 0 stays behind BD_X at 900. Within
    // HD_ the top decides first, then the left: C (100, 5), B (100, 50), A (200, 10).
    EXPECT_EQ(order, (std::vector<std::string>{"BD_Y", "BD_X", "CM_Z", "HD_C", "HD_B", "HD_A"}));
}

TEST_F(ControlTableTest, ManyControlsAreKept) {
    // Filed from the highest name down, so that each new record has to go to the front of the
    // table. The zeros in the number make text order and number order agree; without them N10
    // would sort before N9.
    for (int i = 149; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "HD_N%03d", i);
        add(name);
    }
    ASSERT_EQ(table.G_ObjC(), 150);
    for (int i = 0; i < 150; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "HD_N%03d", i);
        EXPECT_EQ(table.G_Obj[static_cast<std::size_t>(i)].ObjName, name);
    }
}

TEST_F(ControlTableTest, InternalErrors) {
    add("HD_Code");
    try {
        // Unlike ObjClassGet, which answers an unknown name with an empty string, the two index
        // lookups raise an error. FAIL() leaves the test at once if no error comes.
        ObjMaxIndexGet(table, "HD_None");
        FAIL();
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 971);
        EXPECT_EQ(e.where(), "ObjMaxIndexGet に");
    }
    try {
        ObjIndexGet(table, "HD_None");
        FAIL();
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 973);
    }
    try {
        // An empty name is an error of its own and does not reach the table as a record.
        add("");
        FAIL();
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 950);
    }
}

TEST_F(ControlTableTest, StatusBarKindAndFrameRefresh) {
    // The name is recognised in any case, and the class of the control becomes the kind.
    add("tx_message", "LABEL");
    EXPECT_EQ(table.G_StatusBarKind, "LABEL");
    add("FM_Sex", "FRAME");
    add("HD_Sex", "OPTIONBUTTON", 0, "FM_Sex");
    add("HD_Sex", "OPTIONBUTTON", 1, "FM_Sex");
    add("FM_Kind", "FRAME");
    add("BD_Kind", "SSOPTION", 0, "FM_Kind");
    add("BD_Kind", "SSOPTION", 1, "FM_Kind");
    add("HD_Code");
    // Each frame appears once although it holds two buttons, in sorted order and in capitals. The
    // text box HD_Code adds no line. The flag chooses between the form!name and the
    // Controls("name") spelling.
    EXPECT_EQ(FrameRefreshGen(table, "FR_Abc", false),
              (std::vector<std::string>{"   FR_Abc!FM_KIND.Refresh", "   FR_Abc!FM_SEX.Refresh"}));
    EXPECT_EQ(FrameRefreshGen(table, "RF_Abc", true),
              (std::vector<std::string>{"   RF_Abc.Controls(\"FM_KIND\").Refresh",
                                        "   RF_Abc.Controls(\"FM_SEX\").Refresh"}));
    EXPECT_EQ(CtrlRefGet("HD_Code", false), "!HD_Code");
}

}  // namespace
}  // namespace korvale::analysis
