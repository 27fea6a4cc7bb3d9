/*
 * Keeps the refusal numbers and their Japanese wording in one compile-time table, and puts a
 * chosen text before the developer. ItemErrMsg takes the words from ItemErrText, then drives the
 * sound, the lamp and the status line through the RuleContext. Code 0, the rules' answer for an
 * accepted value, has no row here, so a caller must test for it first or an accepted value is
 * announced as an unregistered message.
 */
#include "shell/item_error_messages.h"

#include <string_view>

#include "runtime/constants.h"
#include "runtime/control_display.h"

namespace korvale::shell {

namespace {

// text views a string literal, which lives as long as the program, so the table owns no strings
// and can be constexpr.
struct CodeText {
    Integer code;
    std::string_view text;
};

// Grouped by hundreds: 1xx head counts, 2xx name, kind, in/out code and type,
// 3xx lengths, 4xx one-character attributes and their relations, 5xx
// character set and pre-check.  220, 221, 222 and 450 have no rule today.
constexpr CodeText kMessages[] = {
    {140, "アプリの型に誤りがあります。メニュー「操作」の候補の一覧を参照してください。"},
    {150, "ボディ部の明細行数は、1 以上にしてください。"},
    {160, "ボディ部のデータ行数は、1 以上にしてください。"},
    {161, "ボディ部のデータ行数は、9999 以下にしてください。"},
    {162, "取り扱える範囲を越えるので、ボディ部のデータ行数を少なくしてください。"},
    {170, "ボディ部のデータ行数は、明細行数 (×明細列数) 以上にしてください。"},
    {220, "ヘッド、ボディ、テールの種別 (種) が指定されていません。"},
    {221, "ヘッド、ボディ、テールの種別 (種) の指定に誤りがあります。"},
    {222, "ここにバーチャルコントロールを挿入することはできません。"},
    {230, "コントロール略称が指定されていません。"},
    {231, "コントロールの名前の先頭の文字は英字にしてください。"},
    {232, "コントロールの名前が短すぎます。3 文字以上にしてください。"},
    {233, "コントロール略称が重複しています。"},
    {234, "名前を８文字以下にするか、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定で「37文字の長い名前」にしてください。"},
    {250, "4 文字の指定をしてください。"},
    {251, "0 1 2 3 以外の文字は指定できません。"},
    {252, "3 桁目の文字は 0 にしてください。"},
    {253, "ラベルコントロールは表示専用ですから、0 1 以外の文字を指定できません。"},
    {260, "データの型に誤りがあります。メニュー「操作」の候補の一覧を参照してください。"},
    {261, "このコントロールには、日付型を指定することはできません。"},
    {262, "このコントロールには、時刻型を指定することはできません。"},
    {310, "項目長の左欄には、画面上のバイト数を指定してください。"},
    {331, "符数または符字数の場合、項目長の左欄には\u3000" "2 以上の数を指定してください。"},
    {410, "エンタ(Enter)の指定には、A (Auto) か M (Manual) が指定できます。"},
    {420, "右詰め左詰め(Alignment)には、R (Right) か L (Left) が指定できます。"},
    {425, "右詰め (Alignment=R) の項目は、固定カラム項目 (Fixed=Y) にできません。"},
    {426, "数値項目は、固定カラム項目 (Fixed=Y) にできません。"},
    {427, "日付項目は、文字セット (C 欄) に 0 または Z を指定してください。"},
    {428, "日付項目には、フォーマット文字の指定してください。"},
    {429, "日付項目には、項目長の右欄を指定できません。"},
    {430, "固定カラム項目(Fixed)には、Y (Yes) か N (No)が指定できます。"},
    {435, "型の指定を数値でも符数でもないものに変えてください。"},
    {436, "型の指定を字数値でも符字数でもないものに変えてください。"},
    {437, "時刻項目は、文字セット (C 欄) に 0 または Z を指定してください。"},
    {438, "時刻項目には、フォーマット文字の指定してください。"},
    {439, "時刻項目には、項目長の右欄を指定できません。"},
    {440, "入力可文字セットには、0 1 A B C K L M N S T U W Z - が指定できます。"},
    {450, "バーチャル項目には、Format 文字の指定ができません。"},
    {451, "Format 文字の中に文字 \";\" を含めることはできません。"},
    {460, "選択リストの指定には、S (Standard) か F (Floating)が指定できます。"},
    {461, "バーチャル項目には、選択リストの指定ができません。"},
    {470, "ボディ部の明細列数は、1 以上にしてください。"},
    {480, "ブロック番号(Block No)は、1 以上にしてください。"},
    {481, "ブロック番号(Block No)として数字以外のインプットは禁止です。"},
    {510, "入力可文字セットが M の場合データ長を偶数 (文字数の２倍) にしてください。"},
    {520, "入力チェック前処理としては、F I N が指定できます。"},
};

// The error picture of the main screen's lamp.
constexpr Integer kLampError = 1;

}  // namespace

// Searches from the top and returns its own copy of the text, so the order of the rows matters
// only if a code is entered twice: the first one wins.
std::string ItemErrText(Integer code) {
    for (const CodeText& m : kMessages)
        if (m.code == code) return std::string(m.text);
    // An unknown number is not an error for the caller: 999 gives the system-error wording with
    // 999 in it, which shows at once which row the table lacks.
    return "システムエラー!!! (登録されていないメッセージ " + std::to_string(code) + ")";
}

Variant ItemErrMsg(RuleContext& ctx, Integer code) {
    const std::string text = ItemErrText(code);
    ctx.sound.Beep();
    ctx.hooks.SetLamp(kLampError);
    // Written through the current screen state, in the error colour; the text was fetched before
    // the beep and the lamp.
    runtime::QN_StatusOut(ctx.rsmr, ctx.pp(), text, runtime::Cn_ClErrorStatus);
    return Variant();
}

}  // namespace korvale::shell
