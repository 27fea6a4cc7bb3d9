/*
 * Looks up the developer's routine for a command word and, when it exists, writes the opening If
 * of the gate and logs at most one piece of advice. The lookup comes first, so a command without a
 * routine leaves both the output and the message log untouched. The second function only logs a
 * warning and stops nothing.
 */
#include "generate/routines/get_event_gate.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

bool in(const std::string& word, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool GenGetEvent(GenContext& ctx, const std::string& control, int indent) {
    const std::string word = vb::Mid(control, 4);
    std::string routine;
    // "CM_Slist" loses its three-character prefix, so the key looked up is "Slist;GetEvent:";
    // routine receives the name to call.
    const std::string params = analysis::RtnParamGet(ctx.a.catalogue, routine, word + ";GetEvent:");
    if (params == kNoRoutine) return false;
    RoutineCallLine(ctx, Ind(indent) + "If ", routine, params, control, kArgCommandIndex, " Then");

    // The word is compared in upper case, but the messages quote it as spelled in the control
    // name.
    const std::string up = vb::UCase(word);
    std::string advice;
    if (up == "ENDCM") {
        advice = "Close";
    } else if (up == "EXECUTE") {
        advice = "Append または Update";
    } else if (up == "DELETECM") {
        advice = "Delete";
    } else if (up == "NEXTCM") {
        advice = "Next";
    } else if (up == "SELECTCM") {
        advice = "Select";
    } else if (in(up, {"APPENDC", "FIRST", "HELP", "INDICATE", "LAST", "MASTER", "PREV", "RELINF", "SLIST",
                       "UPDATEC"})) {
        advice = word;
    } else if (in(up, {"CANCEL", "CLEARDE", "CLEARITM", "COPY", "COPYDE", "COPYITEM", "CUT", "DELETEDE", "HARDCOPY",
                       "INSERTDE", "PASTE", "UNDODE", "UNDOITEM"})) {
        // advice stays empty here, so the message below is not logged as well; a word in none of
        // the lists gets its gate without a message.
        analysis::MsgBoxLog(
            ctx.messages, word + " 高級イベントの処理は、特殊な場合を除いて GetEvent を書かなくても自動的に行われます。",
            64);
    }
    if (!advice.empty())
        analysis::MsgBoxLog(ctx.messages, word + " 高級イベントの処理は、普通 " + advice + " 高級イベントルーチンで行うものです。",
                            64);
    return true;
}

void NoBodyWarn(GenContext& ctx, const std::string& subject) {
    analysis::MsgBoxLog(ctx.messages,
                        "ボディ項目がないにもかかわらず、" + subject + " が指定されています。" + ctx.shell.G_CrLf +
                            "★このために、文法エラーが含まれたプログラムを生成する場合があります。",
                        48);
}

}  // namespace korvale::generate::routines
