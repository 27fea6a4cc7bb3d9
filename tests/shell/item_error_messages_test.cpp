/*
 * Checks the messages shown when an item's input is refused. ItemErrText turns a code into its
 * text, and ItemErrMsg puts that text on the message line with a leading blank, in red, with a
 * beep and the error lamp. The SummaryTable fixture supplies the context and records beeps and
 * lamp settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/item_error_messages.h"
#include "shell/summary_table_fixture.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;

class ItemErrMsgTest : public ::testing::Test, public SummaryTable {};

// Codes without an entry, 0 included, give the system error text with the code written into it.
TEST(ItemErrTextTest, TableTextsAndFallback) {
    const struct {
        vb::Integer code;
        const char* text;
    } cases[] = {
        {999, "システムエラー!!! (登録されていないメッセージ 999)"},
        {0, "システムエラー!!! (登録されていないメッセージ 0)"},
        {170, "ボディ部のデータ行数は、明細行数 (×明細列数) 以上にしてください。"},
        {331, "符数または符字数の場合、項目長の左欄には\u3000" "2 以上の数を指定してください。"},
        {451, "Format 文字の中に文字 \";\" を含めることはできません。"},
        {222, "ここにバーチャルコントロールを挿入することはできません。"},
        {520, "入力チェック前処理としては、F I N が指定できます。"},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemErrText(c.code), c.text) << c.code;
}

TEST_F(ItemErrMsgTest, UnknownCodeShowsTheFallbackInRedWithBeepAndErrorLamp) {
    EXPECT_TRUE(ItemErrMsg(ctx, 999).is_empty());
    EXPECT_EQ(message->Caption(), " システムエラー!!! (登録されていないメッセージ 999)");
    // Red sits in the lowest byte of a colour value, so 0xFF is pure red.
    EXPECT_EQ(message->ForeColor(), 0xFF);
    EXPECT_EQ(sound.beeps(), 1);
    EXPECT_EQ(lamp, std::vector<int>{1});
}

TEST_F(ItemErrMsgTest, SecondRefusalReplacesTheFirstAndTheLampStaysOnError) {
    ItemErrMsg(ctx, 250);
    ItemErrMsg(ctx, 480);
    EXPECT_EQ(message->Caption(), " ブロック番号(Block No)は、1 以上にしてください。");
    EXPECT_EQ(sound.beeps(), 2);
    // The second refusal sets the lamp again although it already shows the error, hence two
    // entries.
    EXPECT_EQ(lamp, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace korvale::shell
