/*
 * Turns each message into a log line and decides whether it also goes to a box, to standard error
 * or into a list kept for the end of the run. MsgBoxLog is the common path: log_message logs
 * first, then the box is shown or 6 is answered. In a batch run MsgOncePerRun and
 * MsgBoxLogToldOnce instead collect messages in the shared MessageState, counted per form after
 * RunMessagesFormStart, and RunMessagesSay empties that list.
 */
#include "analysis/message_log.h"

#include <algorithm>
#include <ostream>

namespace korvale::analysis {

namespace {

Integer level_of(Integer style) {
    // % takes the sign of style, so a negative remainder is lifted into 0 to 127; 128 + 48 gives
    // 48. Callers rely on this range when they divide by 16 for an icon of 0 to 7.
    int level = style % 128;
    if (level < 0) level += 128;
    return static_cast<Integer>(level);
}

// Tells text on standard error, each line behind "korvale: ".
void tell(const MessageLog& m, std::string_view text) {
    if (!m.log.diagnostics) return;
    std::ostream& out = *m.log.diagnostics;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out << "korvale: " << line << "\n";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.flush();
}

// A batch run tells text on standard error.
void tell_batch(const MessageLog& m, std::string_view text) {
    if (m.shell.G_Batch) tell(m, text);
}

// Critical (16) and exclamation (48) messages are the ones a batch run tells.
bool told_in_batch(Integer style) {
    const Integer icon = static_cast<Integer>(level_of(style) / 16);
    return icon == 1 || icon == 3;
}

}  // namespace

std::string MsgLogLine(std::string_view text, Integer style) {
    // Indexed by icon. Style 52 has icon 3 and button 52 % 8 = 4, so its line starts with "!4 ".
    static constexpr std::string_view kIcons = " X?!*    ";
    const Integer icon = static_cast<Integer>(level_of(style) / 16);
    int button = style % 8;
    if (button < 0) button += 8;
    std::string line;
    line += kIcons[static_cast<std::size_t>(icon)];
    line += static_cast<char>('0' + button);
    line += ' ';
    line += text;
    return line;
}

void LogPrint(MessageLog& m, std::string_view line) { LogPrint(m.log, m.shell, line); }

std::string AbortLine(const std::string& G_ProjPath) { return "● " + G_ProjPath + " に関する処理が中断されました。"; }

std::string FormsNotGeneratedLine(Integer forms) {
    return "(" + std::to_string(forms) + " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)";
}

void LogAbort(MessageLog& m, const std::string& G_ProjPath, Integer forms_not_generated) {
    // The kept messages go out first, so that the abort line follows their explanation in the log.
    RunMessagesSay(m);
    LogPrint(m, AbortLine(G_ProjPath));
    // (Before any project was named there is nothing to name: the message
    // that ended the run says why.)
    if (m.shell.G_Batch && !G_ProjPath.empty()) TellAbort(m, G_ProjPath, forms_not_generated);
}

void TellAbort(MessageLog& m, const std::string& G_ProjPath, Integer forms_not_generated) {
    tell(m, AbortLine(G_ProjPath));
    if (forms_not_generated > 0) tell(m, FormsNotGeneratedLine(forms_not_generated));
}

std::string FormKeptLine(const std::string& G_ProjPath, const std::string& G_FormFile) {
    return FormKeptLine(G_ProjPath + "(" + G_FormFile + ")");
}

std::string FormKeptLine(const std::string& form) {
    return "● " + form + " の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。";
}

void LogFormKept(MessageLog& m, const std::string& G_ProjPath, const std::string& G_FormFile) {
    LogFormKept(m, G_ProjPath + "(" + G_FormFile + ")");
}

void LogFormKept(MessageLog& m, const std::string& form) {
    const std::string line = FormKeptLine(form);
    LogPrint(m, line);
    tell_batch(m, line);
}

namespace {

// MsgBoxLog's logging; tell: a batch run tells the message on standard error.
void log_message(MessageLog& m, const std::string& text, Integer style, bool tell) {
    const Integer level = level_of(style);
    const Integer icon = static_cast<Integer>(level / 16);
    // Done before the quiet test, so a message that is not logged still lowers the level.
    if (level < m.state.G_MinMsgLevel) m.state.G_MinMsgLevel = level;

    // With G_OmitInf at 1, an information message (icon 4) gives 5 and is quiet, while an
    // exclamation (icon 3) gives 4 and is not.
    const bool information_quiet = icon + m.shell.G_OmitInf > 4;
    if (!(m.shell.G_Spec == "pqm" && information_quiet)) {
        LogPrint(m, MsgLogLine(text, style));
        if (tell && told_in_batch(style)) tell_batch(m, text);
    }
}

}  // namespace

Integer MsgBoxLog(MessageLog& m, const std::string& text, Integer style, bool log_only) {
    const Integer level = level_of(style);
    const Integer icon = static_cast<Integer>(level / 16);
    const bool information_quiet = icon + m.shell.G_OmitInf > 4;
    log_message(m, text, style, true);

    if (information_quiet || m.shell.G_Batch || log_only) return 6;
    // Outside mode "Msg", a VARNOK form gets no box for levels of 32 and up; a critical message
    // (16) is still shown.
    if (m.state.G_MsgMode != "Msg" && m.state.G_SpecVarnok && level >= 32) return 6;
    return static_cast<Integer>(m.box.Show(text, style, m.shell.QN_Title));
}

namespace {

void note_run_message(MessageState& s, const std::string& text, Integer style, bool logged = false) {
    // Text and logged together identify a message; the style of its first occurrence is kept.
    auto at = std::find_if(s.run_messages.begin(), s.run_messages.end(),
                           [&](const RunMessage& r) { return r.text == text && r.logged == logged; });
    if (at == s.run_messages.end()) at = s.run_messages.insert(at, RunMessage{text, style, 0, logged});
    // form_met holds indexes because run_messages may move its elements as it grows. A message met
    // twice by one form and once by another ends with forms at 2; one met before any form has
    // begun stays at 0.
    const auto index = static_cast<std::size_t>(at - s.run_messages.begin());
    if (!s.in_form || std::find(s.form_met.begin(), s.form_met.end(), index) != s.form_met.end()) return;
    s.form_met.push_back(index);
    ++at->forms;
}

}  // namespace

Integer MsgOncePerRun(MessageLog& m, const std::string& text, Integer style) {
    if (!m.shell.G_Batch) return MsgBoxLog(m, text, style);
    note_run_message(m.state, text, style);
    return 6;
}

Integer MsgBoxLogToldOnce(MessageLog& m, const std::string& text, Integer style) {
    if (!m.shell.G_Batch) return MsgBoxLog(m, text, style);
    log_message(m, text, style, false);
    // Only the icons that a batch run tells are kept; other messages end with their log line.
    if (told_in_batch(style)) note_run_message(m.state, text, style, true);
    return 6;
}

void RunMessagesFormStart(MessageState& state) {
    state.form_met.clear();
    state.in_form = true;
}

void RunMessagesSay(MessageLog& m) {
    std::vector<RunMessage> said;
    // The list is taken out of the state before anything is said, so a second call finds it empty
    // and says nothing twice.
    said.swap(m.state.run_messages);
    m.state.form_met.clear();
    for (const RunMessage& r : said) {
        std::string text = r.text;
        if (r.forms > 0)
            text += "\r\n(このメッセージは " + std::to_string(r.forms) + " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)";
        if (r.logged) {
            tell_batch(m, text);
        } else {
            MsgBoxLog(m, text, r.style);
        }
    }
}

platform::BatchMessageBox::Sink batch_box_sink(MessageLog m) {
    // The copy of m holds references, so the log, shell and state behind it must outlive the sink.
    // The lambda is mutable because LogPrint takes a non-const MessageLog.
    return [m](const platform::MessageBoxRequest& box, int) mutable {
        const auto style = static_cast<Integer>(box.style);
        LogPrint(m, MsgLogLine(box.prompt, style));
        if (told_in_batch(style)) tell_batch(m, box.prompt);
    };
}

void report_system_error(MessageLog& m, const vb::SystemError& error, std::ostream& err) {
    err << "korvale: " << error.what() << "\n";
    LogPrint(m, MsgLogLine(error.what(), 48));
    if (!m.shell.G_Batch) m.box.Show(error.what(), 48, m.shell.QN_Title);
    LogClose(m.log);
}

}  // namespace korvale::analysis
