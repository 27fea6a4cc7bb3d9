// The standard controls written into a form description: their blocks line by
// line, their geometry from the form's client area, the tab indexes after the
// form's largest, and their control-table entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generate/form/standard_controls.h"
#include "form_gen_fixture.h"
#include "support/form_text.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Adds a lookup in the generator's own control table, so that the tests can check what was
// registered as well as what was written.
class StandardControls : public testing::FormGen {
protected:
    // The name must match exactly, including case. The result points into the table, so fetch it
    // again after a restart or another GenStdCtrls call instead of keeping it.
    const analysis::CtrlRec* entry(const std::string& name) {
        for (const analysis::CtrlRec& r : gen().g.controls.G_Obj)
            if (r.ObjName == name) return &r;
        // Null means not registered; callers assert on it before they read a field.
        return nullptr;
    }
};

// The default font block takes nine lines. The fixed line positions in the tests below count on
// that: a text box with three lines before its font has its first line after it at position 12.
const std::vector<std::string> kFont = test_support::DefaultFontBlock();

// Three of the four controls take a tab index, counted on from the form's largest: 4 gives 5, 6
// and 7. The timer takes none. HD_Code is there to show that a control of the form's own is left
// alone and keeps its place in the table.
TEST_F(StandardControls, StageOneWritesTheFourMissingControlsAfterTheLargestTabIndex) {
    a.form.G_FormWidth = 9000;
    a.form.G_FormHeight = 6000;
    a.form.G_MaxTabIndex = 4;
    control("HD_Code", "TextBox");
    GenStdCtrls(gen(), 1, "", 0, false);

    // The timer and TX_CursorRest stand at 30120, far outside the form of 9000 by 6000, so they
    // stay out of sight.
    const std::vector<std::string> want =
        std::vector<std::string>{
            "   Begin VB.Timer TM_StartUp",
            "      Enabled         =   0   'False",
            "      Interval        =   1",
            "      Left            =   30120",
            "      Top             =   30120",
            "   End",
            "   Begin VB.TextBox TX_CursorRest",
            "      Appearance      =   0  'ﾌﾗｯﾄ",
            "      BorderStyle     =   0  'なし",
        } +
        kFont +
        std::vector<std::string>{
            "      Height          =   405",
            "      ImeMode         =   3  'オフ 固定",
            "      Left            =   30120",
            "      TabIndex        =   5",
            "      Top             =   30120",
            "      Width           =   255",
            "   End",
            "   Begin VB.TextBox TX_Message",
            "      Appearance      =   0  'ﾌﾗｯﾄ",
            "      BackColor       =   &H00FFFFFF&",
        } +
        kFont +
        std::vector<std::string>{
            "      ForeColor       =   &H000000C0&",
            "      Height          =   405",
            "      Left            =   480",
            "      MultiLine       =   -1  'True",
            "      TabIndex        =   6",
            "      Text            =   \"エラーやプロンプトのメッセージが出力されるところです。\"",
            "      Top             =   5160",
            "      Width           =   8175",
            "   End",
            "  Begin VB.TextBox TX_Mode",
            "      Appearance      =   0  'ﾌﾗｯﾄ",
        } +
        kFont +
        std::vector<std::string>{
            "      Height          =   360",
            "      Left            =   0",
            "      TabIndex        =   7",
            "      Text            =   \"ﾓｰﾄﾞ\"",
            "      Top             =   0",
            "      Width           =   615",
            "   End",
        };
    EXPECT_THAT(output(), ElementsAreArray(want));
    // The new maximum is stored back, so that controls added later continue from 7 and do not
    // reuse an index.
    EXPECT_EQ(gen().g.G_MaxTabIndex, 7);

    // The later emitters find them in the control table, in name order.
    std::vector<std::string> names;
    for (const analysis::CtrlRec& r : gen().g.controls.G_Obj) names.push_back(r.ObjName);
    EXPECT_THAT(names, ElementsAre("HD_Code", "TM_StartUp", "TX_CursorRest", "TX_Message", "TX_Mode"));
    const analysis::CtrlRec* msg = entry("TX_Message");
    // Stops the test here if the entry is missing, since the lines below would follow a null
    // pointer.
    ASSERT_NE(msg, nullptr);
    // The table holds the class in upper case and without the VB prefix, unlike the Begin line in
    // the form.
    EXPECT_EQ(msg->ObjClass, "TEXTBOX");
    EXPECT_EQ(msg->ObjFile, "FR_ORDER.FRM");
    EXPECT_EQ(msg->ObjFrame, "FR_Order");
    EXPECT_EQ(msg->ObjIndex, -1);
    EXPECT_EQ(msg->ObjLength, 0);
    // Height, left and top repeat the numbers written into the block above, so code reading the
    // table sees the same geometry as the form.
    EXPECT_EQ(msg->ObjHeight, 405);
    EXPECT_EQ(msg->ObjLeft, 480);
    EXPECT_EQ(msg->ObjTop, 5160);
    // The class of the message line is also kept on its own, apart from the entry.
    EXPECT_EQ(gen().g.controls.G_StatusBarKind, "TEXTBOX");
    EXPECT_EQ(entry("TX_Mode")->ObjHeight, 405);  // not the 360 written
    EXPECT_EQ(entry("TM_StartUp")->ObjTop, 30120);
    EXPECT_FALSE(a.G_SeriousErr);
}

// A control that is already present uses up no tab index either, so the maximum stays at 4.
TEST_F(StandardControls, ControlsTheFormHasAreNotWrittenAgain) {
    a.form.G_MaxTabIndex = 4;
    standard_controls_present();
    GenStdCtrls(gen(), 1, "", 0, false);
    EXPECT_THAT(output(), IsEmpty());
    EXPECT_EQ(gen().g.G_MaxTabIndex, 4);
}

// Two width limits apply. The height drops from 615 to 405 between 8400 and 8410, while the place
// and the width change only somewhere above 8415, so the rows at 8410 and 8415 mix both shapes.
// The top follows the form's height: 6000 - 960 = 5040 for the tall box and 6000 - 840 = 5160 for
// the low one. At 700 this would be -140, and 0 is written instead.
TEST_F(StandardControls, MessageLineGeometryFollowsTheClientArea) {
    struct Case {
        double width, height;
        const char *h, *l, *t, *w;
    } cases[] = {
        {8400, 6000, "615", "0", "5040", "4815"},
        {8410, 6000, "405", "0", "5160", "4815"},
        {8415, 6000, "405", "0", "5160", "4815"},
        {9000, 6000, "405", "480", "5160", "8175"},
        {9000, 700, "405", "480", "0", "8175"},
        {0, 0, "615", "0", "0", "4815"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        restart();
        // Clearing first keeps the three names from being added again for every case. They are
        // registered so that TX_Message is the only control written.
        a.controls.clear();
        for (const char* n : {"TM_StartUp", "TX_CursorRest", "TX_Mode"}) control(n, "TextBox");
        a.form.G_FormWidth = static_cast<vb::Single>(c.width);
        a.form.G_FormHeight = static_cast<vb::Single>(c.height);
        GenStdCtrls(gen(), 1, "", 0, false);
        const std::vector<std::string> out = output();
        // Guards the fixed positions below. Three lines precede the font, the font fills 3 to 11
        // and ForeColor is 12, so Height is 13, Left 14, Top 18 and Width 19.
        ASSERT_EQ(out.size(), 21u);
        EXPECT_EQ(out[13], std::string("      Height          =   ") + c.h);
        EXPECT_EQ(out[14], std::string("      Left            =   ") + c.l);
        EXPECT_EQ(out[18], std::string("      Top             =   ") + c.t);
        EXPECT_EQ(out[19], std::string("      Width           =   ") + c.w);
    }
}

// The height setting replaces the usual 360 of TX_Mode, while its width stays 615. For version 4
// the font block shrinks to seven lines, with its property names in lower case.
TEST_F(StandardControls, FontAndHeightSettingsAndVersionFourFontLines) {
    for (const char* n : {"TM_StartUp", "TX_CursorRest", "TX_Message"}) control(n, "TextBox");
    a.settings.G_FontName = "ＭＳ 明朝";
    a.settings.G_FontSize = "9.75";
    a.settings.G_Height = "300";
    shell.G_VbVer = "4";
    // One below the first index: the control written next gets -1 + 1 = 0.
    a.form.G_MaxTabIndex = -1;
    GenStdCtrls(gen(), 1, "", 0, false);
    EXPECT_THAT(output(), ElementsAre("  Begin VB.TextBox TX_Mode", "      Appearance      =   0  'ﾌﾗｯﾄ",
                                      "      BeginProperty Font", "         name            =   \"ＭＳ 明朝\"",
                                      "         charset         =   128", "         weight          =   400",
                                      "         size            =   9.75", "         italic          =   0   'False",
                                      "      EndProperty", "      Height          =   300",
                                      "      Left            =   0", "      TabIndex        =   0",
                                      "      Text            =   \"ﾓｰﾄﾞ\"", "      Top             =   0",
                                      "      Width           =   615", "   End"));
}

// Form files put text in double quotes, so a quote inside must be doubled. The name Big "A" ends
// in three quotes: two for its own last quote and one that closes the value. A line break would
// split the property over two lines, so the value is refused.
TEST_F(StandardControls, AFontNameWithQuotesIsDoubledAndOneWithALineBreakRefused) {
    for (const char* n : {"TM_StartUp", "TX_CursorRest", "TX_Message"}) control(n, "TextBox");
    a.settings.G_FontName = "Big \"A\"";
    GenStdCtrls(gen(), 1, "", 0, false);
    EXPECT_EQ(output()[3], "         Name            =   \"Big \"\"A\"\"\"");

    // The first run put TX_Mode into the table. The restart has to forget that too, or the second
    // call would find the control and write nothing.
    restart();
    a.settings.G_FontName = "Big\r\nA";
    GenStdCtrls(gen(), 1, "", 0, false);
    // The default font takes the place of the refused name, so the block stays complete, and the
    // message tells the user which control and property were affected.
    EXPECT_EQ(output()[3], "         Name            =   \"ＭＳ ゴシック\"");
    EXPECT_THAT(shown_texts(),
                ElementsAre("48 項目 TX_Mode の FontName の値に改行が含まれているため、この値は書き込みません。"));
}

// This edition writes 2 where the first test expects 3. Position 13 follows from three opening
// lines, nine font lines and the Height.
TEST_F(StandardControls, CursorRestImeModeInEditionPqm) {
    for (const char* n : {"TM_StartUp", "TX_Message", "TX_Mode"}) control(n, "TextBox");
    shell.G_Spec = "pqm";
    GenStdCtrls(gen(), 1, "", 0, false);
    EXPECT_EQ(output()[13], "      ImeMode         =   2  'オフ");
}

// The bar stands 480 inside the right edge of whatever holds it: 9000 - 480 = 8520 on the form,
// 6000 - 480 = 5520 in a frame or on a tab. On a hidden tab page another 75000 is subtracted,
// giving -69480, because the tab control keeps the controls of hidden pages that far to the left.
// With two separate bars VS_EScrl is written first and takes the lower tab index, 10, and VS_Scrl
// takes 11.
TEST_F(StandardControls, ScrollBarsBesideTheFirstRowControl) {
    struct Case {
        const char* what;
        int bd, ed;
        const char* uni;
        const char* container;
        double container_width;
        bool bd_on_tab, shown;
        std::vector<std::string> want;
    } cases[] = {
        {"body on the form", 2, 0, "0", "fr_order", 0, false, false,
         {"   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   8520", "      TabIndex        =   10", "      Top             =   2640",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"both parts on the form", 2, 1, "0", "FR_Order", 0, false, false,
         {"   Begin VB.VScrollBar VS_EScrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   8520", "      TabIndex        =   10", "      Top             =   3060",
          "      Width           =   255  '135, 255, 375", "   End", "   Begin VB.VScrollBar VS_Scrl",
          "      Height          =   390  '270, 390, 510", "      Left            =   8520",
          "      TabIndex        =   11", "      Top             =   2640",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"parts scrolling together", 2, 1, "1", "FR_Order", 0, false, false,
         {"   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   8520", "      TabIndex        =   10", "      Top             =   2640",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"in a frame", 2, 0, "0", "FM_Body", 6000, false, false,
         {"   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   5520", "      TabIndex        =   10", "      Top             =   480",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"on a hidden tab page", 2, 0, "0", "SS_Tab", 6000, true, false,
         {"   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   -69480", "      TabIndex        =   10", "      Top             =   480",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"on the tab page shown", 2, 0, "0", "SS_Tab", 6000, true, true,
         {"   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
          "      Left            =   5520", "      TabIndex        =   10", "      Top             =   480",
          "      Width           =   255  '135, 255, 375", "   End"}},
        {"no row controls", 0, 0, "0", "FR_Order", 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        a.form.G_FormWidth = 9000;
        a.form.G_FormHeight = 6000;
        a.form.G_MaxTabIndex = 9;
        a.form.G_BdC = c.bd;
        a.form.G_EdC = c.ed;
        a.form.G_BdOnTab = c.bd_on_tab;
        a.settings.G_UniScrl = c.uni;
        // The last argument matters for a tab page only. It tells whether the page is the one
        // shown, and so decides between 5520 and -69480.
        GenStdCtrls(gen(), 2, c.container, static_cast<vb::Single>(c.container_width), c.shown);
        EXPECT_THAT(output(), ElementsAreArray(c.want));
    }
    // Registered with their place as written, in the form.
    const analysis::CtrlRec* bar = entry("VS_Scrl");
    ASSERT_EQ(bar, nullptr);  // the last case wrote none
    restart();
    // The other settings remain from the last case, which had no row controls, so one body control
    // is enough to get a single bar.
    a.form.G_BdC = 1;
    GenStdCtrls(gen(), 2, "FM_Body", 6000, false);
    bar = entry("VS_Scrl");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ObjClass, "VSCROLLBAR");
    EXPECT_EQ(bar->ObjLeft, 5520);
    EXPECT_EQ(bar->ObjTop, 480);
    EXPECT_EQ(bar->ObjHeight, 390);
    // The frame recorded is the form, although the bar was placed inside FM_Body.
    EXPECT_EQ(bar->ObjFrame, "FR_Order");
}

// The first call shows that the menu is tied to this one setting; as it writes nothing, the second
// can go on without a restart. Entries that act on the text start disabled, except SM_SlctAll,
// which has no Enabled line. A caption of "-" is drawn by Visual Basic as a separator.
TEST_F(StandardControls, StageThreeWritesThePopUpMenuOfTheVarnokVariant) {
    GenStdCtrls(gen(), 3, "", 0, false);
    EXPECT_THAT(output(), IsEmpty());
    a.settings.G_SpecVarnok = true;
    GenStdCtrls(gen(), 3, "", 0, false);
    EXPECT_THAT(output(), ElementsAre("   Begin VB.Menu SM_ShortCut", "      Caption         =   \"ShortCut\"",
                                      "      Visible         =   0   'False", "      Begin VB.Menu SM_Undo",
                                      "         Caption         =   \"元に戻す(&U)\"",
                                      "         Enabled         =   0   'False", "      End",
                                      "      Begin VB.Menu SM_Bar1", "         Caption         =   \"-\"", "      End",
                                      "      Begin VB.Menu SM_Cut", "         Caption         =   \"切り取り(&T)\"",
                                      "         Enabled         =   0   'False", "      End",
                                      "      Begin VB.Menu SM_Copy", "         Caption         =   \"ｺﾋﾟｰ(&C)\"",
                                      "         Enabled         =   0   'False", "      End",
                                      "      Begin VB.Menu SM_Paste", "         Caption         =   \"貼り付け(&P)\"",
                                      "         Enabled         =   0   'False", "      End",
                                      "      Begin VB.Menu SM_Delete", "         Caption         =   \"削除(&D)\"",
                                      "         Enabled         =   0   'False", "      End",
                                      "      Begin VB.Menu SM_Bar2", "         Caption         =   \"-\"", "      End",
                                      "      Begin VB.Menu SM_SlctAll",
                                      "         Caption         =   \"すべて選択(&A)\"", "      End", "   End"));
    // Unlike the controls of the first two stages, the menu is written without being entered in
    // the control table.
    EXPECT_FALSE(analysis::ObjExist(gen().g.controls, "SM_ShortCut"));
}

}  // namespace
}  // namespace korvale::generate::form
