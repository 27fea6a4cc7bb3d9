/*
 * Supplies the Japanese wording that explains the fields of the summary table, at two levels of
 * detail. The long explanations pass through show_help, which joins their lines and hands them to
 * the help window at once. The short prompts pass through prompt, which sets the lamp to normal
 * and gives the text back for the caller to display. The leave routines touch only the control
 * they are given. InstallHelpTexts connects the long explanations to the shell's hooks; prompts
 * and leave routines are not connected there. The routines keep no state of their own and read the
 * line break and product name from the context at each call.
 */
#include "shell/help_texts.h"

#include <initializer_list>
#include <string_view>

namespace korvale::shell {

namespace {

// The normal picture of the main screen's lamp.
constexpr Integer kLampNormal = 0;

// All three colour bytes are full, so the value is white whether red or blue is taken as the low
// byte.
constexpr long kWhite = 0xFFFFFF;

// The lines joined by the shell's line break, in the help window's help mode.
Variant show_help(RuleContext& ctx, std::initializer_list<std::string_view> lines) {
    std::string text;
    // A flag rather than a test for empty text: if a list began with an empty line, text would
    // still be empty at the second line and the break between them would be lost.
    bool first = true;
    for (std::string_view line : lines) {
        // The break goes between lines, not after the last. An empty entry therefore shows as one
        // blank line: "a", "", "b" becomes a, break, break, b, and a list of one line gets no
        // break.
        if (!first) text += ctx.shell.G_CrLf;
        text += line;
        first = false;
    }
    // HelpMsgShow is looked up when help is asked for, so it has to be set by then, not already
    // when the hooks are installed.
    ctx.hooks.HelpMsgShow(text, "");
    // The text has gone out through the hook; the empty Variant carries no result for the caller.
    return Variant();
}

std::string prompt(RuleContext& ctx, std::string text) {
    // Asking for a prompt has this side effect: the lamp is back to normal before the caller has
    // the text, so a caller that wants another lamp picture must set it afterwards.
    ctx.hooks.SetLamp(kLampNormal);
    return text;
}

}  // namespace

// ---- Help ----------------------------------------------------------------------------

Variant HD_AppTypeN_Help(RuleContext& ctx) {
    return show_help(ctx, {"アプリの型は、どのようなアプリにするのかの指定です。",
                          "",
                          "ドロップダウンリスト、またはメニュータイトル「操作」の中の「候補の一覧」をクリックして、アプリの型の一覧の中から選んでください。"});
}

Variant HD_DataC_Help(RuleContext& ctx) {
    // The limit of 1000 is wording only and nothing here enforces it, so a change of the limit has
    // to be carried into this text by hand.
    return show_help(ctx, {"ﾃﾞｰﾀ行数は、ボディ部に含めることのできる明細の総数（最大値）を意味します。",
                          "",
                          "「明細行数」として指定する値以上で 1000 以下の数を指定してください。",
                          "",
                          "ボディ項目がない場合には、0 のままにしておいてください。"});
}

Variant HD_BodyC_Help(RuleContext& ctx) {
    return show_help(ctx, {"明細行数は、ボディ部に表示される明細数（最大値）を意味します。",
                          "",
                          "「ﾃﾞｰﾀ行数」として指定した値以上の数を指定してください。",
                          "",
                          "ボディ項目がない場合には、0 のままにしておいてください。"});
}

Variant BD_InOutM_Help(RuleContext& ctx) {
    // The position of a digit selects the mode and its value the rule: 2 and 3 allow input, 1 and
    // 3 make the item required. For example, 3103 means required input when adding, required
    // display when selecting, the fixed 0, and required input when updating.
    return show_help(ctx, {"入出は、各モードにおいて、入力項目か表示項目かの区別、および空欄のままでよい任意項目か必須項目かの指定です。",
                          "",
                          "    1 桁目は追加モードにおける指定です。",
                          "    2 桁目は選択モードにおける指定です。",
                          "    3 桁目は、0 にしてください。",
                          "    4 桁目は更新モードにおける指定です。",
                          "",
                          "各桁に指定された数字 0 1 2 3 の意味は、次のとおりです。",
                          "    0：　任意表示項目 (インプット不可項目)。",
                          "    1：　必須表示項目 (インプット不可項目)。",
                          "    2：　任意入力項目 (インプット可能項目)。",
                          "    3：　必須入力項目 (インプット可能項目)。"});
}

Variant BD_TypeNm_Help(RuleContext& ctx) {
    return show_help(ctx, {"型は、この項目が高級イベントルーチンで参照されるときのデータの型を意味します。",
                          "",
                          "日付型か、数値型か、これ以外の文字列型 (コード、名称、メモ) かを指定してください。",
                          "",
                          "メニュータイトル「操作」の中の「候補の一覧」をクリックして、型の一覧の中から選んでください。"});
}

Variant BD_Length1_Help(RuleContext& ctx) {
    // By this count two full-width characters and one half-width character give 2 + 2 + 1 = 5.
    return show_help(ctx, {"項目長（左欄）は、この項目が画面に表示されるときの文字幅数を意味します。即ち、全角文字は 2、半角文字は 1 とカウントした値です。"});
}

Variant BD_Length2_Help(RuleContext& ctx) {
    return show_help(ctx, {"項目長（右欄）は、この項目がデータベースに格納されるときの文字数を意味します。",
                          "",
                          "左欄と同じ値であれば空欄のままにしておいてください。"});
}

Variant BD_AutoEnt_Help(RuleContext& ctx) {
    return show_help(ctx, {"E (Enter) は、インプットの区切り方の指定です。",
                          "",
                          "欄が一杯になると自動的に区切る A か、そうではなく必ず Enter キー入力を必要とする M かを指定してください。"});
}

Variant BD_Align_Help(RuleContext& ctx) {
    return show_help(ctx, {"A (Alignment) は、この項目の中の文字の位置合わせの指定です。",
                          "",
                          "左詰め L (M) か、右詰め R (Q) かを指定してください。"});
}

Variant BD_Fixed_Help(RuleContext& ctx) {
    return show_help(ctx, {"F (Fixed) は、固定カラム項目かどうかを意味します。",
                          "",
                          "固定カラム項目ならば Y 、そうでなければ N を指定してください。",
                          "日付のように形が決まった項目以外は、N と指定してください。",
                          "なお､インプット可能な項目に対して固定カラム項目の指定をした場合には、InitVal または Current 高級イベントルーチンなどによる初期値の設定を必要とします｡"});
}

Variant BD_Class_Help(RuleContext& ctx) {
    // D to H get their meaning from each project, so the text can only name them. U and L also
    // convert what is typed: under U, abc becomes ABC.
    return show_help(ctx, {"C (Character Set) は、キーイン可能な文字セットを意味します。",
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
                          "なお、U や L を指定すると大文字小文字の自動変換がなされます。"});
}

Variant BD_PreCheck_Help(RuleContext& ctx) {
    return show_help(ctx, {"このデータ項目へのインプットデータに関する入力チェック前処理の指定です。",
                          "なお、入力チェック前処理とは､入力チェック高級イベントの前に行う入力チェック処理です｡ ",
                          "",
                          "フル桁インプットのチェックという前処理が必要ならば F を指定してください。",
                          "",
                          "インプットの有無のチェックという前処理が必要ならば I を指定してください。",
                          "",
                          "入力チェック前処理が不要であれば N と指定してください。"});
}

Variant BD_FormatCh_Help(RuleContext& ctx) {
    // A blank format is not open to every type: CharNumFormatChk refuses to generate a form with a
    // row of type 字数値 or 符字数 that has none.
    return show_help(ctx, {"フォーマットは、この項目の編集の書式の指定です。",
                          "",
                          "Visual Basic の Format 関数のフォーマット文字を指定してください。",
                          "",
                          "編集する必要がない項目は、空欄にしてください。",
                          "",
                          "なお、フォーマット文字の指定は、型 (データ項目の型) が数値型または日付型の項目だけに有効です｡ "});
}

Variant BD_SlistPrm_Help(RuleContext& ctx) {
    return show_help(ctx, {"S (Slist Parameter) は、キーと選択リストに関する指定です。",
                          "",
                          "この項目が画面データのメインキーならば K 、この項目に標準選択リストを設けるならば S 、フローティング選択リストを設けるならば F を指定してください。",
                          "",
                          "選択リストを必要としないデータ項目は空欄にしてください。"});
}

// ---- Prompts -------------------------------------------------------------------------

std::string HD_Project_Prompt(RuleContext& ctx) {
    return prompt(ctx, ctx.shell.G_ProductName + " ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ の略称です。");
}
std::string HD_ProjExt_Prompt(RuleContext& ctx) {
    return prompt(ctx, "画面部品識別子、即ち画面部品ルーチンファイルの拡張子です。");
}
std::string HD_AppTypeN_Prompt(RuleContext& ctx) {
    return prompt(ctx, "アプリの型の指定です。ドロップダウンリストを参照してください。");
}
std::string HD_DataC_Prompt(RuleContext& ctx) {
    return prompt(ctx, "ﾃﾞｰﾀ行数: ボディ部に入れることのできる最大ﾃﾞｰﾀ行数の指定です。");
}
std::string HD_BodyC_Prompt(RuleContext& ctx) {
    return prompt(ctx, "明細行数: ボディ部に表示される明細行数（最大値）の指定です。");
}
std::string BD_Prefix_Prompt(RuleContext& ctx) {
    // HdTlArrayText puts this prefix before the short name with an underscore when it names an
    // item, so HD and ABC are reported as HD_ABC.
    return prompt(ctx, "ヘッド項目 HD, ボディ項目 BD, テール項目 TL の区別です。");
}
std::string BD_ObjAbbr_Prompt(RuleContext& ctx) {
    // Short names must differ between rows, compared exactly and without regard to the prefix:
    // HdTlArrayChk aborts the run when two rows share one.
    return prompt(ctx, ctx.shell.G_ProductName + " コントロールの略称です。");
}
std::string BD_ObjExt_Prompt(RuleContext& ctx) {
    return prompt(ctx, "項目部品識別子、即ちこのコントロールの項目部品ルーチンファイルの拡張子です。");
}
std::string BD_InOutM_Prompt(RuleContext& ctx) {
    return prompt(ctx, "\"入力可項目か\" および \"データが必須か\" に関する各モードごとの指定です。");
}
std::string BD_TypeNm_Prompt(RuleContext& ctx) {
    return prompt(ctx, "データの型（日付、数値など）の指定です。");
}
std::string BD_Length1_Prompt(RuleContext& ctx) {
    // The prompt speaks of bytes and the help of character widths; in the Shift_JIS code page the
    // two agree, with full-width characters taking 2 and half-width ones 1.
    return prompt(ctx, "画面に表示される項目長（バイト数）の指定です。");
}
std::string BD_Length2_Prompt(RuleContext& ctx) {
    return prompt(ctx, "データベース格納される項目長（バイト数）の指定です。");
}
std::string BD_AutoEnt_Prompt(RuleContext& ctx) {
    return prompt(ctx, "E (Enter): 何をもって、項目へのインプットの完結とするかの指定です。");
}
std::string BD_Align_Prompt(RuleContext& ctx) {
    return prompt(ctx, "A (Alignment): 文字の位置決め、つまり左詰め L (M) か、右詰め R (Q) かの指定です。");
}
std::string BD_Fixed_Prompt(RuleContext& ctx) {
    return prompt(ctx, "F (Fixed): 固定カラム項目か Y 、そうでないか N の指定です。");
}
std::string BD_Class_Prompt(RuleContext& ctx) {
    return prompt(ctx, "C (Character Set): キーイン可能な文字セットの指定です。");
}
std::string BD_PreCheck_Prompt(RuleContext& ctx) {
    return prompt(ctx, "このデータ項目へのインプットデータに関する入力チェック前処理の指定です。");
}
std::string BD_FormatCh_Prompt(RuleContext& ctx) {
    return prompt(ctx, "フォーマット(書式)の指定です。Visual Basic の規定の書式に従ってください。");
}
std::string BD_SlistPrm_Prompt(RuleContext& ctx) {
    return prompt(ctx, "SlistPrm (Slist Parameter)、つまり選択リストに関する指定です。");
}
std::string TL_RecordL_Prompt(RuleContext& ctx) {
    return prompt(ctx, "画面に表示される項目長（バイト数）の合計です。");
}

// ---- Leave routines ------------------------------------------------------------------------

Variant BD_FormatCh_UnPrompt(platform::Control& Ct) {
    // The start is set before the length because in Visual Basic setting SelStart resets SelLength
    // to 0; the other way round the one-character selection would be lost.
    Ct.SelStart(0);
    Ct.SelLength(1);
    return Variant();
}

Variant BD_ObjAbbr_UnPrompt(platform::Control& Ct) {
    // White is set whatever colour the control had; the earlier colour is not kept, so a field
    // with another normal background could not use this routine as it is.
    Ct.BackColor(kWhite);
    Ct.SelStart(0);
    Ct.SelLength(1);
    return Variant();
}

Variant BD_Prefix_UnPrompt(platform::Control& Ct) {
    Ct.BackColor(kWhite);
    return Variant();
}

Variant HD_Project_UnPrompt(platform::Control& Ct) {
    Ct.BackColor(kWhite);
    return Variant();
}

// ---- Hook table ------------------------------------------------------------------------------

void InstallHelpTexts(runtime::ShellHooks& hooks, RuleContext& ctx) {
    // Each hook copies this pointer, not the context, so it sees the context's values at the time
    // of the call, and the context must outlive the hooks. Capturing c by reference would leave
    // the hooks with a dangling local. Installing again with another context replaces these hooks.
    RuleContext* c = &ctx;
    hooks.HD_AppTypeN_Help = [c] { return HD_AppTypeN_Help(*c); };
    hooks.HD_DataC_Help = [c] { return HD_DataC_Help(*c); };
    hooks.HD_BodyC_Help = [c] { return HD_BodyC_Help(*c); };
    hooks.BD_InOutM_Help = [c] { return BD_InOutM_Help(*c); };
    hooks.BD_TypeNm_Help = [c] { return BD_TypeNm_Help(*c); };
    hooks.BD_Length1_Help = [c] { return BD_Length1_Help(*c); };
    hooks.BD_Length2_Help = [c] { return BD_Length2_Help(*c); };
    hooks.BD_AutoEnt_Help = [c] { return BD_AutoEnt_Help(*c); };
    hooks.BD_Align_Help = [c] { return BD_Align_Help(*c); };
    hooks.BD_Fixed_Help = [c] { return BD_Fixed_Help(*c); };
    hooks.BD_Class_Help = [c] { return BD_Class_Help(*c); };
    hooks.BD_PreCheck_Help = [c] { return BD_PreCheck_Help(*c); };
    hooks.BD_FormatCh_Help = [c] { return BD_FormatCh_Help(*c); };
    // A help routine added above is reached through the hooks only once it has its own assignment
    // in this list.
    hooks.BD_SlistPrm_Help = [c] { return BD_SlistPrm_Help(*c); };
}

}  // namespace korvale::shell
