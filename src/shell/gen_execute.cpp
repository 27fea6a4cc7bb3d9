#include "shell/gen_execute.h"

#include <cstdint>

#include "analysis/summary_writer.h"
#include "runtime/item_accessors.h"
#include "runtime/message_library.h"
#include "shell/screen_hooks.h"
#include "vb/errors.h"

namespace korvale::shell {

namespace {

using vb::Boolean;
using vb::Integer;
using vb::Variant;

bool has_value(const Variant& v) { return !vb::IsNull(v) && !vb::IsEmpty(v); }

std::string text_of(const Variant& v) { return has_value(v) ? vb::CStr(v) : std::string(); }

// The status the run ends with when nothing aborted it: a serious error, a
// side output (the documentation file, the project file) that could not be
// written, or a member of the project passed over makes it non-zero.
int finished_status(const GenExecuteEnv& env) {
    const analysis::MessageState& m = env.messages.state;
    return env.a.G_SeriousErr || m.output_failed || m.member_skipped ? kExitSeriousError : 0;
}

[[noreturn]] void end_program(int status) { throw vb::ProgramEnd(status); }

[[noreturn]] void abort_run(GenExecuteEnv& env) {
    // The form at hand is not done: it is among the forms not generated.
    analysis::LogAbort(env.messages, env.a.project.G_ProjPath,
                       static_cast<Integer>(env.G_FormsSelectedC - env.open.G_FormsDone));
    env.hooks.SessionFinish(true);
    end_program(runtime::kExitAborted);
}

Integer ask(GenExecuteEnv& env, const std::string& text, Integer style) {
    return static_cast<Integer>(runtime::QN_MsgBox(env.box, text, style, env.shell.QN_Title));
}

// The question whether to go on with the next form; anything but Yes aborts.
void continue_question(GenExecuteEnv& env, const std::string& text) {
    const std::string& question = env.a.G_SeriousErr ? std::string(kSeriousGoOnMsg) : text;
    if (ask(env, question, 36) != platform::vbYes) abort_run(env);
}

Integer next_form(GenExecuteEnv& env) {
    env.open.G_NextFormIdx += 1;
    env.open.G_FirstOpen = 2;
    return 1;
}

bool last_form(const GenExecuteEnv& env) { return env.open.G_FormsDone >= env.G_FormsSelectedC; }

}  // namespace

Boolean BlockOrderChk(GenExecuteEnv& env) {
    bool in_order = true;
    std::string previous = "0";
    for (Integer De = 0; De < env.screen.PP.LastDe; ++De) {
        const Variant block = runtime::VL_QNVB_BD_BlockNo(env.screen, De);
        // A row without a block number has no place in the order.
        if (!has_value(block)) continue;
        const std::string current = vb::CStr(block);
        if (current < previous) {
            analysis::MsgBoxLog(env.messages, kBlockOrderMsg, 48);
            in_order = false;
        }
        previous = current;
    }
    return in_order;
}

Boolean CapacityChk(GenExecuteEnv& env) {
    const std::int64_t size = std::int64_t{env.a.items.G_BdN} * env.a.settings.G_BodyRows +
                              std::int64_t{env.a.items.G_EdN} * env.a.settings.G_EBodyRows +
                              2 * std::int64_t{env.screen.PP.LastDe};
    if (size <= kGenCapacityLimit) return true;
    analysis::MsgBoxLog(env.messages, kCapacityMsg, 48);
    return false;
}

Boolean CharNumFormatChk(GenExecuteEnv& env) {
    for (Integer De = 0; De < env.screen.PP.LastDe; ++De) {
        if (has_value(runtime::VL_QNVB_BD_FormatCh(env.screen, De))) continue;
        const std::string type = text_of(runtime::VL_QNVB_BD_TypeNm(env.screen, De));
        if (type == "字数値" || type == "符字数") {
            analysis::MsgBoxLog(env.messages, kCharNumFormatMsg, 48);
            return false;
        }
    }
    return true;
}

Integer HdTlArrayDup(const runtime::ScreenQNVB& screen) {
    const Integer rows = screen.PP.LastDe;
    for (Integer i = 0; i < rows; ++i) {
        const Variant a = runtime::VL_QNVB_BD_ObjAbbr(screen, i);
        if (!has_value(a)) continue;
        const std::string name = vb::CStr(a);
        for (Integer j = i + 1; j < rows; ++j) {
            const Variant b = runtime::VL_QNVB_BD_ObjAbbr(screen, j);
            if (has_value(b) && vb::CStr(b) == name) return i;
        }
    }
    return -1;
}

std::string HdTlArrayText(const runtime::ScreenQNVB& screen, Integer De, const std::string& G_FormFile) {
    const std::string prefix = text_of(runtime::VL_QNVB_BD_Prefix(screen, De));
    const std::string abbr = text_of(runtime::VL_QNVB_BD_ObjAbbr(screen, De));
    const std::string name = prefix.empty() ? abbr : prefix + "_" + abbr;
    return std::string(kHdTlArrayMsg) + "\r\n(フォーム " + G_FormFile + " の項目 " + name + ")";
}

void HdTlArrayChk(GenExecuteEnv& env) {
    const Integer De = HdTlArrayDup(env.screen);
    if (De < 0) return;
    analysis::MsgBoxLog(env.messages, HdTlArrayText(env.screen, De, env.a.project.G_FormFile), 16);
    abort_run(env);
}

std::string SmrChangedText(const std::string& smr_file, const std::string& crlf) {
    return "総括表(SMR) " + smr_file + " は、読み込んだ後にほかのプログラムで変更されています。上書きしますか？" + crlf +
           crlf + "「いいえ」をクリックすると、保存も生成もしないで総括表に戻ります。";
}

Integer GenExecute(GenExecuteEnv& env) {
    runtime::QN_PP& pp = env.screen.PP;
    const std::string& project = env.a.project.G_ProjPath;
    const std::string& form_file = env.a.project.G_FormFile;

    // Every check reports its findings before the one outcome.  A refusal
    // writes nothing: the table stays on the screen to be corrected.
    bool passed = true;
    if (env.shell.G_Spec == "dzh") passed = BlockOrderChk(env) && passed;
    passed = CapacityChk(env) && passed;
    passed = CharNumFormatChk(env) && passed;
    if (!passed) {
        if (env.shell.G_Batch) abort_run(env);
        env.open.G_JustSelected = true;
        return 0;
    }
    // A summary file another program wrote since the table was read is
    // overwritten at the window only when the person says so, as an editor
    // asks; otherwise nothing is saved or generated and the table stays.
    if (!env.shell.G_Batch && analysis::SmrChangedOnDisk(env.a, env.messages.files) &&
        ask(env, SmrChangedText(env.a.G_SmrFile, env.shell.G_CrLf),
            platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2) != platform::vbYes) {
        env.open.G_JustSelected = true;
        return 0;
    }

    env.DoEvents();
    pp.Operable = false;
    if (env.main_form) ToolbarPictures(*env.main_form, kToolbarGreyed);

    HdTlArrayChk(env);

    // A "/tool" run only rewrites the summary files.
    if (env.shell.G_ToolRun) {
        env.GenerateForm(true);
        env.open.G_FormsDone += 1;
        if (last_form(env)) {
            env.hooks.SessionFinish(env.a.messages.G_MinMsgLevel < 64);
            end_program(finished_status(env));
        }
        continue_question(env, project + "(" + form_file +
                                   ") の設定処理が終わりました。更に、次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの解析処理を行いますか？");
        return next_form(env);
    }

    env.GenerateForm(false);

    env.open.G_FormsDone += 1;
    if (last_form(env)) {
        if (env.shell.G_Batch) {
            env.hooks.SessionFinish(false);
            end_program(finished_status(env));
        }
        if (env.a.G_SeriousErr) {
            ask(env, kSeriousEndMsg, 16);
            env.hooks.SessionFinish(true);
            end_program(kExitSeriousError);
        }
        if (env.open.G_FormsDone != 1) {
            const std::string done = project + " に関する " + std::to_string(env.open.G_FormsDone) +
                                     " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの生成処理が完了しました。";
            env.StatusOut(done, 0);
            analysis::LogPrint(env.messages, "◎ " + done);
        }
        const Integer answer =
            ask(env, project + " に関する生成処理が完了しました。ここでログを表示しますか？", 36);
        env.hooks.SessionFinish(answer == platform::vbYes);
        end_program(finished_status(env));
    }

    if (!env.shell.G_Batch) {
        continue_question(env, project + "(" + form_file +
                                   ") の生成処理が終わりました。更に、次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの解析処理を行いますか？");
    }
    return next_form(env);
}

}  // namespace korvale::shell
