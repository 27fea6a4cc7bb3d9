/*
 * Turns a message code into a box, a log entry, a message-line text or a silent answer, and tells
 * the caller whether to stop. The code is folded to upper case and looked up in two tables,
 * customised and then standard; each returns no value for a code it does not know, and the first
 * answer wins. Both work through a Call object that binds the services and the screen record for
 * one lookup. Some entries also change shared state, such as the batch flag or the cursor
 * direction, so the answer is not their only effect.
 */
#include "runtime/message_library.h"

#include <string_view>

#include "vb/errors.h"

namespace korvale::runtime {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr Long kRed = 255;

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Works on bytes and ignores the locale; the bytes of a multi-byte UTF-8 character lie
        // outside a to z and pass unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool on_function_key_screen(const QN_PP& pp) { return upper_ascii(pp.MainFormObj) == "FR_FUNCDEF"; }

// The answers of one call, bound to its arguments.
class Call {
public:
    Call(MessageLibrary& lib, QN_PP& pp) : lib_(lib), pp_(pp) {}

    // A question (OK and Cancel): true when not confirmed.
    bool ask(const std::string& text, Integer style) {
        // Any result other than OK counts as a refusal, so the caller must stop.
        return QN_MsgBox(lib_.box, text, style, lib_.shell.QN_Title) != platform::vbOK;
    }
    bool notice(const std::string& text, Integer style) {
        QN_MsgBox(lib_.box, text, style, lib_.shell.QN_Title);
        return false;
    }
    bool logged(const std::string& text, Integer style) {
        // Goes to the log hook instead of QN_MsgBox and, like a notice, lets the caller go on.
        lib_.hooks.MsgBoxLog(text, style);
        return false;
    }
    bool status(const std::string& text) {
        // Without a message line the text is dropped, and the answer is the same.
        if (lib_.status_out) lib_.status_out(pp_, text, kRed);
        return false;
    }
    void beep() { lib_.sound.Beep(); }

    MessageLibrary& lib() { return lib_; }
    QN_PP& pp() { return pp_; }
    ShellValues& shell() { return lib_.shell; }

private:
    MessageLibrary& lib_;
    QN_PP& pp_;
};

const std::string kCompleteText = std::string("インプットの必要な項目が残っています。") + kCrLf +
                                  "または、エラーの項目かインプット途中の項目が残っています。" + kCrLf +
                                  "インプットを完結させてください。";
const std::string kBatchStopText =
    "バッチ処理で機械生成中に総括情報のエラーを発見したので、バッチ処理を中止します。";

// The tool's own entries, searched first.  nullopt: no entry for the code.
std::optional<bool> customised(Call& c, const std::string& code) {
    ShellValues& shell = c.shell();
    QN_PP& pp = c.pp();
    if (code == "CANCEL") {
        // Set before the box opens and not taken back here, whatever the user answers.
        pp.SuppressGotLostFocus = 1;
        return c.ask(shell.G_FuncDefShown
                         ? "リセットすると、インプットしたデータが捨てられて、すべて元に戻ります。"
                         : "開始画面の復元をすると、総括表にインプットしたデータが捨てられて、すべて元に戻ります。",
                     65);
    }
    if (code == "COMPLETEC") {
        c.beep();
        if (shell.G_Batch) {
            // This batch run ends here: the text is logged and the session finished before the
            // throw, since nothing after it in this function runs.
            if (shell.G_Spec == "pqm") {
                c.lib().hooks.MsgBoxLog(kBatchStopText, 16);
                c.lib().hooks.SessionFinish(true);
                throw vb::ProgramEnd(kExitAborted);
            }
            // The rest of the run is interactive.
            c.notice(kBatchStopText, 48);
            // Cleared after the notice: the next COMPLETEC then shows its ordinary text, and
            // UPDATE no longer skips its question because of batch mode.
            shell.G_Batch = false;
            return false;
        }
        return c.notice(kCompleteText, 48);
    }
    // Stops the caller without showing anything.
    if (code == "CURRENT") return true;
    if (code == "CURSOR") {
        c.beep();
        return false;
    }
    if (code == "ENDCK") {
        if (on_function_key_screen(pp)) return false;
        // The two change texts are spliced into the sentence; when both are empty, only the data
        // typed into the summary sheet is named as lost.
        return c.ask("終了します。こうすると、総括表にインプットしたデータ" + shell.G_ChangedSettingsTxt +
                         shell.G_ChangedFuncKeyTxt + "が有効になりません。",
                     49);
    }
    if (code == "ENDCM") {
        if (on_function_key_screen(pp)) return false;
        // One change text is enough for the longer question; with both empty the short one below
        // is asked.
        if (!shell.G_ChangedSettingsTxt.empty() || !shell.G_ChangedFuncKeyTxt.empty()) {
            return c.ask(std::string("終了します。") + "こうすると" + shell.G_ChangedSettingsTxt +
                             shell.G_ChangedFuncKeyTxt + "が有効になりません。",
                         49);
        }
        return c.ask("終了します。", 49);
    }
    if (code == "FIRSTCM" || code == "LASTCM") {
        return c.logged("支援したいプロジェクトを選択してください。", 48);
    }
    if (code == "HEADCOMPLETEC") {
        c.beep();
        c.lib().hooks.SetLamp(1);
        return c.status("ヘッド部のインプットを完結させてください。");
    }
    if (code == "RECALC") {
        // ErrorC must be up to date before the call because its value goes into the text: 3 gives
        // " 3 個".
        return c.logged("ヘッド項目またはテール項目の値を変更したため、ボディ項目に " +
                            std::to_string(pp.ErrorC) + " 個のエラーが検出されました。" + kCrLf +
                            "カーソルをエラーの項目に移動して修正してください。",
                        48);
    }
    if (code == "SELECTCM") {
        return c.ask("プロジェクトの切り換えを行なうと、このプロジェクトの総括表にインプットしたデータが有効に"
                     "なりませんが、構いませんか？",
                     33);
    }
    if (code == "UPDATE" || code == "UPDATE2") {
        // In these cases the caller goes on unasked and CursorDirection keeps its value; once the
        // question has been asked, it is set whether or not the user agreed.
        if (shell.G_FuncDefShown || pp.ExplicitExec || shell.G_Batch) return false;
        const bool stop = c.ask("生成処理を開始します。", 65);
        pp.CursorDirection = Cn_Direction2;
        return stop;
    }
    if (code == "UPDATEC") return false;
    // No value means the code is unknown here. That differs from false, which is a full answer and
    // lets the caller go on.
    return std::nullopt;
}

// The framework's standard entries.  The codes that the tool's own entries
// answer (CANCEL, COMPLETEC, CURRENT, CURSOR, ENDCK, ENDCM, FIRSTCM,
// HEADCOMPLETEC, LASTCM, RECALC, SELECTCM, UPDATE, UPDATE2, UPDATEC) never
// reach this table.
std::optional<bool> standard(Call& c, const std::string& code, const std::string& error_text) {
    QN_PP& pp = c.pp();
    // With ExplicitExec set, the question is skipped and the caller goes on.
    if (code == "APPEND") return pp.ExplicitExec ? false : c.ask("伝票を発行します。", 65);
    if (code == "APPENDC") return c.ask("データエントリに移行します。", 65);
    if (code == "CLEARDE") {
        return c.notice("ボディ部に挿入されている初期化された明細行を削除してから、この操作を行ってください。", 48);
    }
    if (code == "COPYDE" || code == "COPYITEM") return c.notice("コピーすべき前行のデータが存在しません。", 48);
    if (code == "DELETECM") return c.ask("伝票を削除します。", 65);
    if (code == "FIRSTC") return c.ask("先頭のレコードに移ります。", 65);
    if (code == "HARDCOPY") return c.ask("画面のハードコピーを印刷します。", 65);
    if (code == "HARDCOPYERROR") return c.notice("印刷の準備がなされていません。(" + error_text + ")", 16);
    if (code == "INACTIVEDE") {
        return c.notice(std::string("ここにデータをインプットすることはできません。") + kCrLf +
                            "矢印キー、またはマウス、シフト + Tab キーでカーソルを上に移動してください。",
                        48);
    }
    if (code == "INDICATE") {
        return c.ask("表示モードに変更してよいですか？ (インプット途中のデータがあればそれは捨てられてしまいます。)",
                     65);
    }
    if (code == "INSERTDE") return c.notice("ボディ部に余裕がないために、この操作はできません。", 48);
    if (code == "LASTC") return c.ask("最終のレコードに移ります。", 65);
    if (code == "NEXTC") return c.ask("次のレコードに移ります。", 65);
    if (code == "NEXTCM") return c.notice("この後ろにデータはありません。", 48);
    if (code == "OUTPUTONLY") {
        return c.notice(std::string("この項目は出力専用ですから、データをインプットすることはできません。") + kCrLf +
                            "矢印キー、またはマウス、Tab キーでカーソルを移動してください。",
                        48);
    }
    // Both pre-check texts go to the message line, so no box has to be closed before typing goes
    // on.
    if (code == "PRECHECK1") return c.status("この項目にはインプットが必要です。");
    if (code == "PRECHECK2") return c.status("この項目には左端から右端まで文字をインプットしてください。");
    if (code == "QUERYUNLOAD") {
        return c.notice(pp.Caption + "が起動されています。" + kCrLf + "これを終了してから Windows を終了してください。",
                        48);
    }
    if (code == "PREVC") return c.ask("一つ前のレコードに移ります。", 65);
    if (code == "PREVCM") return c.notice("この前にデータはありません。", 48);
    if (code == "RELCHECK") return c.notice("この項目より先にデータエラーの項目を修正してください。", 48);
    if (code == "SELECTE") return false;
    return std::nullopt;
}

}  // namespace

Long QN_MsgBox(platform::MessageBox& box, const std::string& Prompt, Integer Buttons,
               const std::optional<std::string>& Title) {
    // Only a missing title takes the default; an empty string given as the title is passed on as
    // it is.
    return box.Show(Prompt, Buttons, Title ? *Title : std::string(kDefaultCaption));
}

Boolean QN_MsgLibrary(MessageLibrary& lib, QN_PP& pp, const std::string& MsgCode, const std::string& error_text) {
    // Cleared on every call, before the lookup, even for codes that show nothing.
    pp.SlistCall = false;
    const std::string code = upper_ascii(MsgCode);
    Call call(lib, pp);
    // Tests whether there is an answer, not whether it is true, so a false from the first table
    // also ends the lookup.
    if (std::optional<bool> answer = customised(call, code)) return *answer;
    if (std::optional<bool> answer = standard(call, code, error_text)) return *answer;
    // Quotes MsgCode as the caller wrote it, not the folded form. An unknown code does not stop
    // the caller, since a notice returns false.
    return call.notice(std::string("アプリケーション開発時に実施したメッセージの変更に問題があります。") + kCrLf +
                           "メッセージコード（" + MsgCode + "）の受け口のプログラムがありません。",
                       48);
}

// Leaves by exception with the same exit status as the aborted batch run.
void QN_Stop() { throw vb::ProgramEnd(kExitAborted); }

}  // namespace korvale::runtime
