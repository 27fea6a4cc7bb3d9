// Help on F1 and the prompts of the main screen's items, on a whole session
// with the example form URIAGE loaded for editing.
#include "shell/help_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing_session.h"
#include "runtime/control_display.h"
#include "runtime/editing_commands.h"

namespace korvale::shell {
namespace {

using testing::EditingSession;

const char* const kNoHelp = " この項目にヘルプはありません。";

struct HelpTest : ::testing::Test {
    HelpTest() {
        f.s().hooks.HelpMsgShow = [this](const std::string& text, const std::string& caption) {
            shown.push_back(text);
            captions.push_back(caption);
        };
        f.s().hooks.SetLamp = [this](vb::Integer picture) { lamp.push_back(picture); };
    }
    // The help command of the library for control Tx, as the help menu runs it.
    void help_on(int Tx) {
        f.pp().Tx = Tx;
        runtime::QN_Help(f.sc());
    }
    std::vector<std::string> lines_shown() { return vb::Split(shown.back(), "\r\n"); }

    EditingSession f{true};
    std::vector<std::string> shown;
    std::vector<std::string> captions;
    std::vector<vb::Integer> lamp;
};

// Every item control gets its column's help (body controls of any shown row),
// or a beep and the red message that there is none.
TEST_F(HelpTest, HelpOfEachItem) {
    struct Case {
        int Tx;
        const char* first_line;  // nullptr: no help
    };
    const int row2 = 7 + 15 * 2;
    const Case cases[] = {
        {0, nullptr},
        {1, nullptr},
        {2, "アプリの型は、どのようなアプリにするのかの指定です。"},
        {3, "ﾃﾞｰﾀ行数は、ボディ部に含めることのできる明細の総数（最大値）を意味します。"},
        {4, nullptr},
        {5, "明細行数は、ボディ部に表示される明細数（最大値）を意味します。"},
        {6, "ボディ部の明細列数は、ボディ部の明細ブロックの列の数を意味します。"},
        {row2 + 0, nullptr},
        {row2 + 1, nullptr},
        {row2 + 2, nullptr},
        {row2 + 3, "入出は、各モードにおいて、入力項目か表示項目かの区別、および空欄のままでよい任意項目か必須項目かの指定です。"},
        {row2 + 4, "型は、この項目が高級イベントルーチンで参照されるときのデータの型を意味します。"},
        {row2 + 5, "項目長（左欄）は、この項目が画面に表示されるときの文字幅数を意味します。即ち、全角文字は 2、半角文字は 1 とカウントした値です。"},
        {row2 + 6, "項目長（右欄）は、この項目がデータベースに格納されるときの文字数を意味します。"},
        {row2 + 7, "E (Enter) は、インプットの区切り方の指定です。"},
        {row2 + 8, "A (Alignment) は、この項目の中の文字の位置合わせの指定です。"},
        {row2 + 9, "F (Fixed) は、固定カラム項目かどうかを意味します。"},
        {row2 + 10, "C (Character Set) は、キーイン可能な文字セットを意味します。"},
        {row2 + 11, "このデータ項目へのインプットデータに関する入力チェック前処理の指定です。"},
        {row2 + 12, "B (BlockNo) は、この項目のブロック番号の指定です。"},
        {row2 + 13, "フォーマットは、この項目の編集の書式の指定です。"},
        {row2 + 14, "S (Slist Parameter) は、キーと選択リストに関する指定です。"},
        {157, nullptr},
    };
    for (const Case& c : cases) {
        shown.clear();
        runtime::QN_StatusClear(f.s().rsmr, f.pp(), -1);
        const std::size_t beeps = f.beeps();
        help_on(c.Tx);
        if (c.first_line == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.Tx;
            EXPECT_EQ(f.beeps(), beeps + 1) << c.Tx;
            EXPECT_EQ(f.message_text(), kNoHelp) << c.Tx;
            EXPECT_TRUE(f.message_red()) << c.Tx;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.Tx;
            EXPECT_EQ(lines_shown().front(), c.first_line) << c.Tx;
            EXPECT_EQ(captions.back(), "") << c.Tx << ": help mode";
            EXPECT_EQ(f.beeps(), beeps) << c.Tx;
        }
    }
}

TEST_F(HelpTest, HelpTextsKeepTheirLinesAsWritten) {
    const int row0 = 7;
    help_on(row0 + 10);  // BD_Class
    const std::vector<std::string> class_lines = {
        "C (Character Set) は、キーイン可能な文字セットを意味します。",
        "",
        "  0: 数字、 1: 数字１文字ｺｰﾄﾞ、 A: 英数字、",
        "  B: Basic の変数用の文字セット、",
        "  C: 金額を表わすための文字、 K: 半角ｶﾀｶﾅ、",
        "  L: 小文字の英数字、 M: ２ﾊﾞｲﾄ文字、",
        "  N: 日本語を含む全文字、 S: １ﾊﾞｲﾄ文字、",
        "  T: 電話番号用の文字、 U: 大文字の英数字、",
        "  W: 和暦用の文字、 Z: 数字と空白、",
        "  -: 一切のｲﾝﾌﾟｯﾄ不可、",
        "  D-H: ﾌﾟﾛｼﾞｪｸﾄごとに意味付けがなされます。",
        "",
        "なお、U や L を指定すると大文字小文字の自動変換がなされます。",
    };
    EXPECT_EQ(lines_shown(), class_lines);

    help_on(row0 + 3);  // BD_InOutM: full-width colon and blank after the digit
    const std::vector<std::string> in_out = lines_shown();
    ASSERT_EQ(in_out.size(), 12u);
    EXPECT_EQ(in_out[4], "    3 桁目は、0 にしてください。");
    EXPECT_EQ(in_out[11], "    3：　必須入力項目 (インプット可能項目)。");

    help_on(row0 + 13);  // BD_FormatCh: the last line ends in a blank
    EXPECT_EQ(lines_shown().back(),
              "なお、フォーマット文字の指定は、型 (データ項目の型) が数値型または日付型の項目だけに有効です｡ ");

    help_on(row0 + 11);  // BD_PreCheck: no empty line after the first
    const std::vector<std::string> pre = lines_shown();
    ASSERT_EQ(pre.size(), 8u);
    EXPECT_EQ(pre[1], "なお、入力チェック前処理とは､入力チェック高級イベントの前に行う入力チェック処理です｡ ");
    EXPECT_EQ(pre[7], "入力チェック前処理が不要であれば N と指定してください。");

    help_on(row0 + 5);  // BD_Length1: a single line
    EXPECT_EQ(lines_shown().size(), 1u);
}

// F1 on the name column of a new row: it takes the cursor with the prompt,
// but has no help.
TEST_F(HelpTest, NameColumnPromptsButHasNoHelp) {
    f.screen().scroll_bar().Value(1);  // the first free row is shown last
    f.focus(f.body(9, 1));
    ASSERT_EQ(f.focused_name(), "BD_ObjAbbr(9)");
    EXPECT_EQ(f.message_text(), " KORVALE コントロールの略称です。");
    EXPECT_FALSE(f.message_red());
    const std::size_t beeps = f.beeps();
    runtime::QN_Help(f.sc());
    EXPECT_EQ(f.beeps(), beeps + 1);
    EXPECT_EQ(f.message_text(), kNoHelp);
    EXPECT_TRUE(f.message_red());
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpTest, PromptsNameTheProductOfTheEdition) {
    struct Case {
        const char* product;
        const char* abbr, *project;
    };
    const Case cases[] = {
        {"KORVALE", "KORVALE コントロールの略称です。", "KORVALE ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ の略称です。"},
        {"ｕｘａ", "ｕｘａ コントロールの略称です。", "ｕｘａ ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ の略称です。"},
    };
    for (const Case& c : cases) {
        f.s().shell.G_ProductName = c.product;
        EXPECT_EQ(BD_ObjAbbr_Prompt(f.s().rules), c.abbr);
        EXPECT_EQ(HD_Project_Prompt(f.s().rules), c.project);
    }
}

// A prompt puts the lamp back to its normal picture.
TEST_F(HelpTest, PromptsResetTheLamp) {
    lamp.clear();
    f.focus(f.body(4, 8));
    ASSERT_EQ(lamp.size(), 1u);
    EXPECT_EQ(lamp[0], 0);
    EXPECT_EQ(TL_RecordL_Prompt(f.s().rules), "画面に表示される項目長（バイト数）の合計です。");
    EXPECT_EQ(lamp.size(), 2u);
}

}  // namespace
}  // namespace korvale::shell
