// The form description brought into line with the summary table: managed
// properties inserted, dropped and replaced, fonts and heights, body indexes,
// the SSTab's control lists and the standard controls; every other line
// copied with its own bytes.
#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "form_gen_fixture.h"
#include "support/form_text.h"
#include "generate/form/description_rewrite.h"
#include "vb/errors.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// A form header in which no line needs changing, so it can stand in the input and again in the
// expected output. The blank after the form name is part of the line and has to survive.
const Lines kFormHead = {
    "Begin VB.Form FR_Order ",
    "   Caption         =   \"受注入力\"",
    "   ClientHeight    =   6000",
    "   ClientLeft      =   60",
    "   ClientTop       =   345",
    "   ClientWidth     =   9000",
    "   LinkTopic       =   \"Form1\"",
    "   ScaleHeight     =   6000",
    "   ScaleWidth      =   9000",
    "   StartUpPosition =   3  'Windows の既定値",
};

// The font block as the designer writes it: a blank after "Font".
const Lines kFontBlock = [] {
    // A local copy is extended, since the comparison is exact and the opening line must carry the
    // blank on both sides. Element 1 is the name line and element 2 the size line;
    // AFontNameWithALineBreakLeavesTheFontAsItIs relies on that order.
    Lines l = test_support::DefaultFontBlock();
    l[0] += " ";
    return l;
}();

// Fixture that feeds a form description to the rewriter line by line and compares what comes out.
// The tables consulted for a control, namely its summary row, its item entry and its place in the
// control list, must be filled before rewrite is called.
class DescriptionRewrite : public testing::FormGen {
protected:
    void SetUp() override {
        FormGen::SetUp();
        // Registers the standard controls as already on the form, so the rewriter does not add
        // them before the final End. AFormWithoutControlsGetsTheStandardControlsBeforeItsEnd
        // clears the list again to see them added.
        standard_controls_present();
    }
    // A data item: its summary row and item-table entry.
    void data_item(const std::string& prefix, const std::string& abbr, const std::string& cls_name,
                   const std::string& type, int length, const std::string& align, const std::string& chr_class,
                   const std::string& format = "") {
        // The same type, length, alignment and character class go into the summary row and the
        // item entry, so the two tables cannot disagree. For HD_Code with 文字, 10, L and X, the
        // entry reads "1111 文字 10 0 - L N X - - 1 -".
        summary_row(prefix, abbr, type, length, align, chr_class, format);
        item_entry(prefix + "_" + abbr, "1111 " + type + " " + std::to_string(length) + " 0 - " + align + " N " +
                                      chr_class + " - - 1 -");
        // The class is given without its library, so "TextBox" belongs to a block that begins with
        // VB.TextBox.
        control(prefix + "_" + abbr, cls_name);
    }
};

// An existing Alignment line is replaced where it stands, while ImeMode and MaxLength are new and
// go to their alphabetical places, before Left and before TabIndex. The length of 10 becomes
// MaxLength 14; the other tests likewise add 4 to a non-zero length. Character class X gives
// ImeMode 3, N gives 4 and K gives 6.
TEST_F(DescriptionRewrite, HeadTextBoxTakesAlignmentImeModeAndMaxLengthFromTheSummaryRow) {
    data_item("HD", "Code", "TextBox", "文字", 10, "L", "X");
    const Lines box_head = {"   Begin VB.TextBox HD_Code ", "      Alignment       =   1  '右揃え"};
    const Lines box_tail = {
        "      Height          =   360", "      Left            =   1200", "      TabIndex        =   0",
        "      Text            =   \"Text1\"", "      Top             =   600", "      Width           =   1455",
        "   End",
    };
    const DescResult r = rewrite(Lines{"VERSION 5.00"} + kFormHead + box_head + kFontBlock + box_tail +
                                 Lines{"End", "Attribute VB_Name = \"FR_Order\""});
    EXPECT_EQ(r.exit, DescExit::None);
    // The VERSION line is not in the output, which starts at the Begin of the form.
    EXPECT_THAT(output(), ElementsAreArray(kFormHead + Lines{
                                                           "   Begin VB.TextBox HD_Code ",
                                                           "      Alignment       =   0  '左揃え",
                                                       } +
                                           kFontBlock +
                                           Lines{
                                               "      Height          =   360",
                                               "      ImeMode         =   3",
                                               "      Left            =   1200",
                                               "      MaxLength       =   14",
                                               "      TabIndex        =   0",
                                               "      Text            =   \"Text1\"",
                                               "      Top             =   600",
                                               "      Width           =   1455",
                                               "   End",
                                               "End",
                                           }));
    // Reading stops behind the form's own End. The Attribute line is still waiting for whoever
    // copies the code part, so the rewriter must not read ahead and swallow it.
    EXPECT_EQ(next_line, "Attribute VB_Name = \"FR_Order\"");
    EXPECT_EQ(desc.Depth, 0);
    EXPECT_THAT(shown_texts(), IsEmpty());
    EXPECT_FALSE(a.G_SeriousErr);
}

// Both byte pairs decode to the same character, so decoding the caption and encoding it again
// could return just one of them. Unchanged lines therefore have to be written from their original
// bytes, and the comparison is made on bytes, not on decoded text.
TEST_F(DescriptionRewrite, LinesLeftAloneKeepTheirOwnBytes) {
    // U+2170 twice: once in the NEC row, once in the IBM row; trailing blanks.
    const std::string raw_caption = "   Caption         =   \"\xEE\xEF\xFA\x40\"   ";
    const std::filesystem::path p = dir / "Bytes.frm";
    {
        // Binary mode keeps the line ends exactly as written. The inner block closes the stream,
        // so the contents are on disk before the reader opens the file.
        std::ofstream o(p, std::ios::binary);
        o << "VERSION 5.00\r\nBegin VB.Form FR_Order \r\n" << raw_caption << "\r\nEnd\r\n";
    }
    analysis::LineReader in(m.files, p.string());
    std::string line;
    // Takes the VERSION line off the reader. RewriteDescription expects to start at the line after
    // it.
    in.next(line);
    EXPECT_EQ(RewriteDescription(gen(), in, desc).exit, DescExit::None);
    EXPECT_EQ(gen().out().bytes(), "Begin VB.Form FR_Order \r\n" + raw_caption + "\r\nEnd\r\n");
}

// Inside an existing font block just Name and Size are exchanged; Charset, Weight and the other
// lines are copied. Alignment is new and lands in front of the whole block, not inside it.
// MaxLength 8 is overwritten by 6 + 4 = 10.
TEST_F(DescriptionRewrite, FontsAndHeightFollowTheFormsSettings) {
    a.settings.G_FontName = "ＭＳ 明朝";
    a.settings.G_FontSize = "9";
    a.settings.G_Height = "300";
    data_item("HD", "Code", "TextBox", "数値", 6, "R", "N");
    const DescResult r = rewrite(Lines{"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code "} +
                                 kFontBlock +
                                 Lines{
                                     "      Height          =   600",
                                     "      Left            =   1200",
                                     "      MaxLength       =   8",
                                     "      TabIndex        =   0",
                                     "      Top             =   600",
                                     "      Width           =   1455",
                                     "   End",
                                     "End",
                                 });
    EXPECT_EQ(r.exit, DescExit::None);
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code ",
                                      "      Alignment       =   1  '右揃え", "      BeginProperty Font ",
                                      "         Name            =   \"ＭＳ 明朝\"", "         Size            =   9",
                                      "         Charset         =   128", "         Weight          =   400",
                                      "         Underline       =   0   'False", "         Italic          =   0   'False",
                                      "         Strikethrough   =   0   'False", "      EndProperty",
                                      "      Height          =   585", "      ImeMode         =   4",
                                      "      Left            =   1200", "      MaxLength       =   10",
                                      "      TabIndex        =   0", "      Top             =   600",
                                      "      Width           =   1455", "   End", "End"));
}

// The results fit this rule: divide the old height by the item height of 300, round to whole rows,
// and let neighbouring rows share 15 twips. Two rows give 2 * 300 - 15 = 585. 450 is 1.5 rows and
// becomes two, 449 falls just short and becomes one, and 100 rounds to no rows, which leaves 15.
TEST_F(DescriptionRewrite, HeightsBecomeWholeRowsOfTheItemHeight) {
    a.settings.G_Height = "300";
    data_item("HD", "Note", "Label", "文字", 10, "N", "X");
    struct Case {
        const char* old;
        const char* now;
    } cases[] = {{"300", "300"}, {"600", "585"}, {"100", "15"}, {"450", "585"}, {"449", "300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        // Each case needs an empty output, as the check below reads a fixed position. The data
        // item stays registered across the restart.
        restart();
        rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.Label HD_Note ",
                 std::string("      Height          =   ") + c.old, "   End", "End"});
        // Position 2 is the Height line because alignment N writes no Alignment line in front of
        // it.
        EXPECT_EQ(output().at(2), std::string("      Height          =   ") + c.now);
    }
}

// Lines within the block, such as Type and Format, must not be taken for properties of the
// control, and nothing may be inserted between them. The new Alignment line goes before the block.
// MaxLength sorts after Left, the last property, so it is written just before the End.
TEST_F(DescriptionRewrite, PropertyObjectsOtherThanTheFontAreCopiedWhole) {
    data_item("HD", "Code", "TextBox", "文字", 4, "L", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code ",
             "      BeginProperty DataFormat ", "         Type            =   1",
             "         Format          =   \"0\"", "         LCID            =   1041", "      EndProperty",
             "      Height          =   360", "      Left            =   120", "   End", "End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code ",
                                      "      Alignment       =   0  '左揃え", "      BeginProperty DataFormat ",
                                      "         Type            =   1", "         Format          =   \"0\"",
                                      "         LCID            =   1041", "      EndProperty",
                                      "      Height          =   360", "      ImeMode         =   3",
                                      "      Left            =   120", "      MaxLength       =   8", "   End", "End"));
}

// Without a font block to edit, the font is written as the separate properties FontName and
// FontSize. Quotes inside the name are doubled, as Basic strings require. A label gets no ImeMode
// or MaxLength, even though its summary row has a length and a character class.
TEST_F(DescriptionRewrite, LabelGetsItsPropertiesInSortedPlaces) {
    a.settings.G_FontName = "Big \"A\"";
    a.settings.G_FontSize = "9";
    a.settings.G_Height = "300";
    data_item("HD", "Title", "Label", "文字", 10, "C", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.Label HD_Title ",
             "      Caption         =   \"Label1\"", "      Left            =   120", "      TabIndex        =   1",
             "      Top             =   120", "      Width           =   975", "   End", "End"});
    // A Height line is added even though the block had none; it is one row high, 300.
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.Label HD_Title ",
                                      "      Alignment       =   2  '中央揃え", "      Caption         =   \"Label1\"",
                                      "      FontName        =   \"Big \"\"A\"\"\"", "      FontSize        =   9",
                                      "      Height          =   300", "      Left            =   120",
                                      "      TabIndex        =   1", "      Top             =   120",
                                      "      Width           =   975", "   End", "End"));
}

// Here the property names are in lower case and the name line comes last. The new name line goes
// in front of "weight", the first line that sorts after "name", and is written in lower case like
// its neighbours.
TEST_F(DescriptionRewrite, FontBlockOfVersionFourAndANameLineMissing) {
    shell.G_VbVer = "4";
    a.settings.G_FontName = "ＭＳ 明朝";
    a.settings.G_FontSize = "9";
    data_item("TL", "Total", "Label", "数値", 8, "N", "N");
    rewrite({"VERSION 4.00", "Begin VB.Form FR_Order ", "   Begin VB.Label TL_Total ", "      BeginProperty Font ",
             "         charset         =   128", "         weight          =   400", "         size            =   12",
             "         name            =   \"ＭＳ ゴシック\"", "      EndProperty", "   End", "End"});
    // The name line goes before the first line after "name", and the old one
    // is dropped; the size line is replaced where it stands.
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.Label TL_Total ",
                                      "      BeginProperty Font ", "         charset         =   128",
                                      "         name            =   \"ＭＳ 明朝\"", "         weight          =   400",
                                      "         size            =   9", "      EndProperty", "   End", "End"));
}

// Body items are drawn once and repeated as rows at run time, so each must be element 0 of a
// control array. An Index of 2 is reset to 0, and a control without an Index gets one. The length
// of 0 stays MaxLength 0, which in Visual Basic means no limit; adding 4 to it would cut the input
// short.
TEST_F(DescriptionRewrite, BodyControlsBecomeElementZeroOfTheirArrays) {
    // With the scroll bar already present, none is inserted after the body item.
    // TheBodyPageOfTheTabControlListsTheScrollBarFirst shows the opposite case.
    control("VS_Scrl", "VScrollBar");
    data_item("BD", "Qty", "TextBox", "数値", 0, "N", "K");
    data_item("BD", "Name", "Label", "文字", 10, "L", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox BD_Qty ",
             "      Height          =   360", "      Index           =   2", "      Left            =   120",
             "      TabIndex        =   2", "      Top             =   1200", "      Width           =   975", "   End",
             "   Begin VB.Label BD_Name ", "      Caption         =   \"Name\"", "      Height          =   360",
             "   End", "End"});
    // The two Index lines differ in spacing. A replaced line keeps the designer's three blanks,
    // while one added just before the End is written as "= 0".
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.TextBox BD_Qty ",
                                      "      Height          =   360", "      ImeMode         =   6",
                                      "      Index           =   0", "      Left            =   120",
                                      "      MaxLength       =   0", "      TabIndex        =   2",
                                      "      Top             =   1200", "      Width           =   975", "   End",
                                      "   Begin VB.Label BD_Name ", "      Alignment       =   0  '左揃え",
                                      "      Caption         =   \"Name\"", "      Height          =   360",
                                      "      Index           = 0", "   End", "End"));
    EXPECT_FALSE(a.G_SeriousErr);
}

// Resetting every Index to 0 would leave two controls with the same name and index, so a second
// element stops the generation instead of being repaired. G_SeriousErr carries that decision, and
// the user is asked to keep element 0 and generate again.
TEST_F(DescriptionRewrite, ABodyArrayDrawnWithMoreElementsIsRefused) {
    control("VS_Scrl", "VScrollBar");
    summary_row("BD", "Qty", "数値", 5, "R", "N");
    item_entry("BD_Qty", "1111 数値 5 0 - R N N - - 1 -");
    // Both elements are registered with their own index. The data_item helper registers a control
    // without one, so it is not used here.
    control("BD_Qty", "TextBox", 0);
    control("BD_Qty", "TextBox", 1);
    const Lines element = {"      Height          =   360", "      Left            =   120",
                           "      TabIndex        =   2", "   End"};
    rewrite(Lines{"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox BD_Qty ",
                  "      Index           =   0"} +
            element + Lines{"   Begin VB.TextBox BD_Qty ", "      Index           =   1"} + element +
            Lines{"End"});
    EXPECT_TRUE(a.G_SeriousErr);
    EXPECT_THAT(shown_texts(), ElementsAre("16 ボディの項目 BD_Qty のコントロール配列に 0 番以外の要素があります。\r\n"
                                           "0 番の要素だけを残してから、生成し直してください。"));
}

// Buttons get TabStop set to False, both when the line exists with another value and when it is
// missing. The prefixes CM and CS are covered with two different button classes, and neither
// button needs a summary row.
TEST_F(DescriptionRewrite, ButtonsLeaveTheTabOrder) {
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.CommandButton CM_Exec ",
             "      Caption         =   \"実行\"", "      Height          =   495", "      TabIndex        =   3",
             "      TabStop         =   -1  'True", "      Top             =   5400", "   End",
             "   Begin Threed.SSCommand CS_Code ", "      Height          =   300", "   End", "End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.CommandButton CM_Exec ",
                                      "      Caption         =   \"実行\"", "      Height          =   495",
                                      "      TabIndex        =   3", "      TabStop         =   0   'False",
                                      "      Top             =   5400", "   End", "   Begin Threed.SSCommand CS_Code ",
                                      "      Height          =   300", "      TabStop         =   0   'False", "   End",
                                      "End"));
}

// Option buttons of the head or tail work as a group and need an Index, while other head controls
// must not have one. For HD_Code the Index line is dropped and the user is told to run the
// generation once more, since this run began with the control listed as an array.
TEST_F(DescriptionRewrite, HeadOptionButtonsMustBeAndOtherHeadControlsMustNotBeArrays) {
    data_item("HD", "Code", "TextBox", "文字", 4, "L", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.OptionButton HD_Kind ",
             "      Caption         =   \"A\"", "      Index           =   0", "      Left            =   120",
             "   End", "   Begin VB.TextBox HD_Code ", "      Index           =   0", "      Left            =   120",
             "   End", "End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.OptionButton HD_Kind ",
                                      "      Caption         =   \"A\"", "      Index           =   0",
                                      "      Left            =   120", "      TabStop         =   0   'False", "   End",
                                      "   Begin VB.TextBox HD_Code ", "      Alignment       =   0  '左揃え",
                                      "      ImeMode         =   3", "      Left            =   120",
                                      "      MaxLength       =   8", "   End", "End"));
    EXPECT_THAT(shown_texts(), ElementsAre("48 ヘッドまたはテールの項目 HD_Code がコントロール配列になっています。\r\n"
                                           "これを修正しておきます。\r\n\r\n"
                                           "この生成処理が終わった後に、更にもう一度、生成処理をしてください。"));

    struct Case {
        const char* what;
        Lines block;
    } cases[] = {
        {"a later line", {"   Begin VB.OptionButton TL_Kind ", "      Caption         =   \"A\"",
                          "      Left            =   120", "   End", "End"}},
        {"its End", {"   Begin VB.OptionButton TL_Kind ", "      Caption         =   \"A\"", "   End", "End"}},
    };
    // A missing Index can be noticed at two points: at the first property that sorts after it,
    // here Left, or at the End if no such property follows. Both must leave with the control's
    // name, which the caller needs for its message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        const DescResult r = rewrite(Lines{"VERSION 5.00", "Begin VB.Form FR_Order "} + c.block);
        EXPECT_EQ(r.exit, DescExit::OptionButton);
        EXPECT_EQ(r.control, "TL_Kind");
    }
}

// Such controls are reported as hand made and the rewriting goes on. The combo box in the body and
// the image in the head each get a message, while the check box BD_Done gets none.
TEST_F(DescriptionRewrite, ControlsThatCannotBeItemsAreReported) {
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.ComboBox BD_Unit ", "      Height          =   300",
             "   End", "   Begin VB.Image HD_Photo ", "   End", "   Begin VB.CheckBox BD_Done ", "   End", "End"});
    EXPECT_THAT(shown_texts(),
                ElementsAre("48 テキストボックス、ラベル以外は、通常のボディの項目にすることはできません。\r\n"
                            "BD_Unit は Hand Made コントロールとみなされます。",
                            "48 テキストボックス、コンボボックス、ラベル、オプションボタン、チェックボックス、リストボックス以外"
                            "は、通常のヘッドやテールの項目にすることはできません。\r\nHD_Photo は Hand Made "
                            "コントロールとみなされます。"));
    // Still array element 0 of the body.
    EXPECT_EQ(output().at(3), "      Index           = 0");
}

// The pattern comes from the last argument of data_item. A quote in it is doubled, but a line
// break would split the property line and make the form file unreadable, so for HD_Tel the old
// pattern stays and a message is shown. The item's other properties are still brought up to date.
TEST_F(DescriptionRewrite, EditPatternQuotedAndALineBreakRefused) {
    data_item("HD", "Zip", "PQMText", "コード", 7, "L", "N", "999\"9");
    data_item("HD", "Tel", "PQMText", "コード", 7, "L", "N", "99\r\n9");
    const Lines tail = {"      EditPattern     =   \"old\"", "      Left            =   120", "   End"};
    rewrite(Lines{"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin PQM.PQMText HD_Zip "} + tail +
            Lines{"   Begin PQM.PQMText HD_Tel "} + tail + Lines{"End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin PQM.PQMText HD_Zip ",
                                      "      Alignment       =   0  '左揃え", "      EditPattern     =   \"999\"\"9\"",
                                      "      ImeMode         =   4", "      Left            =   120",
                                      "      MaxLength       =   11", "   End", "   Begin PQM.PQMText HD_Tel ",
                                      "      Alignment       =   0  '左揃え", "      EditPattern     =   \"old\"",
                                      "      ImeMode         =   4", "      Left            =   120",
                                      "      MaxLength       =   11", "   End", "End"));
    EXPECT_THAT(shown_texts(),
                ElementsAre("48 項目 HD_Tel の EditPattern の値に改行が含まれているため、この値は書き込みません。"));
}

// The summary row asks for right alignment, but for the type コード this edition writes 0, left.
// ImeMode becomes 2 where class X gives 3 elsewhere. The control block is empty, so all three
// properties are inserted at its End.
TEST_F(DescriptionRewrite, EditionPqmAlignsCodesLeftAndSwitchesTheInputMethodOff) {
    shell.G_Spec = "pqm";
    data_item("HD", "Code", "TextBox", "コード", 4, "R", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code ", "   End", "End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Code ",
                                      "      Alignment       =   0  '左揃え", "      ImeMode         =   2",
                                      "      MaxLength       =   8", "   End", "End"));
}

// The form's own KeyPreview is switched on in place. The drawn menu SM_Edit is dropped together
// with the nested SM_Copy, and a menu named SM_ShortCut is written instead.
TEST_F(DescriptionRewrite, VarnokFormsGetKeyPreviewAndTheirOwnPopUpMenu) {
    a.settings.G_SpecVarnok = true;
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Caption         =   \"受注入力\"",
             "   ClientHeight    =   6000", "   KeyPreview      =   0   'False", "   LinkTopic       =   \"Form1\"",
             "   Begin VB.Label LB_Title ", "      Caption         =   \"受注\"", "   End",
             "   Begin VB.Menu SM_Edit ", "      Caption         =   \"編集\"", "      Begin VB.Menu SM_Copy ",
             "         Caption         =   \"ｺﾋﾟｰ\"", "      End", "   End", "End"});
    const Lines out = output();
    EXPECT_THAT(Lines(out.begin(), out.begin() + 9),
                ElementsAre("Begin VB.Form FR_Order ", "   Caption         =   \"受注入力\"",
                            "   ClientHeight    =   6000", "   KeyPreview      =   -1  'True",
                            "   LinkTopic       =   \"Form1\"", "   Begin VB.Label LB_Title ",
                            "      Caption         =   \"受注\"", "   End", "   Begin VB.Menu SM_ShortCut"));
    // Eight lines up to the End of the label, 33 lines of the new menu, and the End of the form. A
    // line left over from the old menu would change this sum.
    EXPECT_EQ(out.size(), 8u + 33u + 1u);
    EXPECT_EQ(out[out.size() - 2], "   End");
    EXPECT_EQ(out.back(), "End");
    EXPECT_EQ(std::count(out.begin(), out.end(), "   Begin VB.Menu SM_Edit "), 0);
    // The Begin and End lines of the dropped menus must be counted too. Otherwise the depth would
    // be off and the form's End would not be recognised as the last one.
    EXPECT_EQ(desc.Depth, 0);
}

// With an empty control list the standard controls are written between the last property and the
// form's End. The form's size is set explicitly because the input has no ClientWidth to go with
// its height.
TEST_F(DescriptionRewrite, AFormWithoutControlsGetsTheStandardControlsBeforeItsEnd) {
    a.controls.clear();
    a.form.G_FormWidth = 9000;
    a.form.G_FormHeight = 6000;
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   ClientHeight    =   6000", "End"});
    const Lines out = output();
    // Stops the test here if lines are missing, since the positions read below would otherwise lie
    // outside the vector.
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[1], "   ClientHeight    =   6000");
    EXPECT_EQ(out[2], "   Begin VB.Timer TM_StartUp");
    EXPECT_EQ(out[out.size() - 2], "   End");
    EXPECT_EQ(out.back(), "End");
    // The added controls are also entered in the generator's control list, so later steps find
    // them as if they had been drawn.
    EXPECT_TRUE(analysis::ObjExist(gen().g.controls, "TX_Mode"));
    EXPECT_EQ(desc.StdCtrlState, 1);
}

// The body lies on page 1 and has no scroll bar yet. Two things must agree: the block for VS_Scrl,
// written after the first body item, and the page's control list. There VS_Scrl takes number 0,
// the existing entries move up by one together with their Enabled lines, and the count goes from 2
// to 3.
TEST_F(DescriptionRewrite, TheBodyPageOfTheTabControlListsTheScrollBarFirst) {
    a.form.G_BdC = 1;
    a.form.G_BdTabNo = 1;
    a.form.G_BdOnTab = true;
    // The highest tab index in use, so the new scroll bar receives TabIndex 6.
    a.form.G_MaxTabIndex = 5;
    data_item("BD", "Qty", "Label", "数値", 5, "N", "N");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin TabDlg.SSTab SS_Tab ",
             "      Height          =   4000", "      TabIndex        =   4", "      Width           =   6000",
             "      _Version        =   393216", "      Tab             =   1", "      TabCaption(0)   =   \"Head\"",
             "      Tab(0).ControlEnabled=   0   'False", "      Tab(0).ControlCount=   0",
             "      TabCaption(1)   =   \"Body\"", "      Tab(1).ControlEnabled=   -1  'True",
             "      Tab(1).Control(0)=   \"BD_Qty(0)\"", "      Tab(1).Control(0).Enabled=   0   'False",
             "      Tab(1).Control(1)=   \"LB_Qty\"", "      Tab(1).ControlCount=   2",
             "      Begin VB.Label BD_Qty ", "         Index           =   0", "         Left            =   120",
             "         Width           =   975", "      End", "      Begin VB.Label LB_Qty ", "      End", "   End",
             "End"});
    EXPECT_THAT(output(), ElementsAre("Begin VB.Form FR_Order ", "   Begin TabDlg.SSTab SS_Tab ",
                                      "      Height          =   4000", "      TabIndex        =   4",
                                      "      Width           =   6000", "      _Version        =   393216",
                                      "      Tab             =   1", "      TabCaption(0)   =   \"Head\"",
                                      "      Tab(0).ControlEnabled=   0   'False", "      Tab(0).ControlCount=   0",
                                      "      TabCaption(1)   =   \"Body\"", "      Tab(1).ControlEnabled=   -1  'True",
                                      "      Tab(1).Control(0)=   \"VS_Scrl\"", "      Tab(1).Control(1)=   \"BD_Qty(0)\"",
                                      "      Tab(1).Control(1).Enabled=   0   'False",
                                      "      Tab(1).Control(2)=   \"LB_Qty\"", "      Tab(1).ControlCount=   3",
                                      "      Begin VB.Label BD_Qty ", "         Index           =   0",
                                      "         Left            =   120", "         Width           =   975", "      End",
                                      "   Begin VB.VScrollBar VS_Scrl", "      Height          =   390  '270, 390, 510",
                                      "      Left            =   5520", "      TabIndex        =   6",
                                      "      Top             =   480", "      Width           =   255  '135, 255, 375",
                                      "   End", "      Begin VB.Label LB_Qty ", "      End", "   End", "End"));
    // The state is 2 here, where a form without any controls ends with 1.
    EXPECT_EQ(desc.StdCtrlState, 2);
    EXPECT_TRUE(analysis::ObjExist(gen().g.controls, "VS_Scrl"));
}

// The extended body has its own page and scroll bar, VS_EScrl. The tab control is spelled SS_TAB
// here, so its name has to be recognised regardless of case.
TEST_F(DescriptionRewrite, TheExtendedBodyPageListsItsScrollBarFirst) {
    a.form.G_EdC = 1;
    a.form.G_EdTabNo = 0;
    a.form.G_EdOnTab = true;
    data_item("ED", "Memo", "Label", "文字", 5, "N", "X");
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin TabDlg.SSTab SS_TAB ",
             "      Width           =   6000", "      Tab             =   1",
             "      Tab(0).Control(0)=   \"ED_Memo(0)\"", "      Tab(0).ControlCount=   1",
             "      Begin VB.Label ED_Memo ", "         Width           =   975", "      End", "   End", "End"});
    const Lines out = output();
    ASSERT_GE(out.size(), 14u);
    EXPECT_THAT(Lines(out.begin() + 4, out.begin() + 7),
                ElementsAre("      Tab(0).Control(0) = \"VS_EScrl\"", "      Tab(0).Control(1)=   \"ED_Memo(0)\"",
                            "      Tab(0).ControlCount=   2"));
    // Tab 1 is shown: the scroll bar of the hidden page 0 lies 75000 twips
    // to the left, inside the tab control.
    EXPECT_EQ(out.at(8), "         Index           =   0");
    // The Left value is the 5520 of the visible page less 75000, which gives -69480. The tab
    // control keeps the controls of hidden pages out of sight that way, and without the shift the
    // bar would appear on page 1.
    EXPECT_THAT(Lines(out.begin() + 11, out.begin() + 14),
                ElementsAre("   Begin VB.VScrollBar VS_EScrl", "      Height          =   390  '270, 390, 510",
                            "      Left            =   -69480"));
}

// Name and size are decided separately. The name would break the property line and is left as it
// was, with a message, while the new size is still written.
TEST_F(DescriptionRewrite, AFontNameWithALineBreakLeavesTheFontAsItIs) {
    a.settings.G_FontName = "ＭＳ\r\n明朝";
    a.settings.G_FontSize = "9";
    data_item("HD", "Note", "Label", "文字", 10, "N", "X");
    rewrite(Lines{"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.Label HD_Note "} + kFontBlock +
            Lines{"   End", "End"});
    Lines font = kFontBlock;
    font[2] = "         Size            =   9";
    EXPECT_THAT(output(), ElementsAreArray(Lines{"Begin VB.Form FR_Order ", "   Begin VB.Label HD_Note "} + font +
                                           Lines{"   End", "End"}));
    EXPECT_THAT(shown_texts(), ElementsAre("48 項目 HD_Note の FontName の値に改行が含まれているため、この値は書き込みません。"));
}

// The setting comes from the routine catalogue and not from G_SpecVarnok. The form has no
// KeyPreview line, so one is inserted between Caption and LinkTopic.
TEST_F(DescriptionRewrite, AKeyPreviewRoutineGivesTheFormKeyPreview) {
    a.catalogue.G_HasKeyPreview = true;
    rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Caption         =   \"受注入力\"",
             "   LinkTopic       =   \"Form1\"", "End"});
    const Lines out = output();
    ASSERT_GE(out.size(), 4u);
    EXPECT_THAT(Lines(out.begin(), out.begin() + 4),
                ElementsAre("Begin VB.Form FR_Order ", "   Caption         =   \"受注入力\"",
                            "   KeyPreview      =   -1  'True", "   LinkTopic       =   \"Form1\""));
}

// An End directly after the VERSION line means that no form was opened, and it has an exit code of
// its own. Input that stops inside the form still reports None, so a caller must look at Depth as
// well: 1 shows that the form was not closed.
TEST_F(DescriptionRewrite, EndsOfBlocksThatDoNotClose) {
    EXPECT_EQ(rewrite({"VERSION 5.00", "End"}).exit, DescExit::Version);

    restart();
    EXPECT_EQ(rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Caption         =   \"x\""}).exit, DescExit::None);
    EXPECT_EQ(desc.Depth, 1);
    EXPECT_EQ(next_line, "<end>");
}

// The item table knows the control but the summary table does not, so no length can be worked out.
// That is treated as an internal fault and thrown, not shown to the user as a message. The
// exception names the place and carries number 840.
TEST_F(DescriptionRewrite, AnItemWithoutSummaryRowIsAnInternalError) {
    control("HD_Lost", "TextBox");
    item_entry("HD_Lost", "1111 文字 4 0 - L N X - - 1 -");
    try {
        rewrite({"VERSION 5.00", "Begin VB.Form FR_Order ", "   Begin VB.TextBox HD_Lost ", "   End", "End"});
        // Reached just when nothing was thrown. FAIL ends the test at once, so it cannot pass
        // silently without the exception.
        FAIL() << "no internal error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "MaxLengthValue$ に");
        EXPECT_EQ(e.number(), 840);
    }
}

}  // namespace
}  // namespace korvale::generate::form
