// The message-and-log routine MsgBoxLog, the single way the tool reports: every
// message becomes one run-log line (icon character, button digit, blank, text)
// and, unless the run or the message keeps it quiet, a box whose answer is
// returned; 6 (Yes) when no box is shown.
//
// A batch run has nobody at a screen: what it logs as a critical (16) or
// exclamation (48) message, and the abort line, it also tells on standard
// error (the run log's diagnostics stream), in UTF-8, so that a failing
// `korvale /make` says why where the user looks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/run_log.h"
#include "platform/message_box.h"
#include "runtime/shell_hooks.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "vb/variant.h"
#include "vb/file_store.h"

namespace korvale::analysis {

using vb::Boolean;
using vb::Integer;

// A message of a batch run said once, at the end of the run: the same fault
// of the project (a member that cannot be read, the project file that cannot
// be written) that every form's processing meets again.
struct RunMessage {
    std::string text;
    Integer style = 48;
    int forms = 0;  // the forms whose processing met it
    // Logged with each form that met it: the end of the run tells it on
    // standard error only.
    bool logged = false;
    bool operator==(const RunMessage&) const = default;
};

// The analysis's message state, one per run.
struct MessageState {
    // Lowest message level (style mod 128) since the last project start; the
    // analysis start sets 64, MsgBoxLog lowers it.
    Integer G_MinMsgLevel = 64;
    // "" while a form module is read (the edition code in edition "pqm"),
    // "Msg" in an ordinary analysis, "MsgLess" in the quiet re-analysis.
    std::string G_MsgMode;
    // The current form's SpecID is the customer id VARNOK.
    Boolean G_SpecVarnok = false;
    // Open failures of FileOpenMsg are only logged (the user answered No).
    Boolean G_OpenErrQuiet = false;
    // A file that a generation writes on the side (the documentation file)
    // could not be written: it was reported and the generation went on; the
    // run ends with the serious-error status all the same.
    Boolean output_failed = false;
    // The framework modules (program folder path) the run found missing and
    // said so: each is told once.
    std::vector<std::string> missing_modules_told;
    // The generated standard modules the run wrote (host paths, each file
    // once, in one spelling):
    // at its end a Public name that two of them declare is told.
    std::vector<std::string> generated_modules;
    // A member the project lists was passed over (it cannot be read, or it is
    // a form the tool cannot generate): it was reported, and the run ends
    // with the serious-error status.
    Boolean member_skipped = false;
    // The messages a batch run says once, at its end (MsgOncePerRun), and the
    // ones the current form met (indexes into run_messages).
    std::vector<RunMessage> run_messages;
    std::vector<std::size_t> form_met;
    Boolean in_form = false;  // a form's processing has begun
    bool operator==(const MessageState&) const = default;
};

// What MsgBoxLog and LogPrint reach.
struct MessageLog {
    runtime::ShellValues& shell;
    RunLog& log;
    MessageState& state;
    platform::MessageBox& box;
    // Where the run reads and replaces the users' files.
    vb::FileStore& files;
};

// The log line of a message: " X?!*" by icon (style mod 128 \ 16; no icon,
// and 5 to 7, a blank), the button digit (style mod 8), a blank, the text.
std::string MsgLogLine(std::string_view text, Integer style);

// log_only: the log-only argument is present (its value does not matter).
Integer MsgBoxLog(MessageLog& m, const std::string& text, Integer style, bool log_only = false);

void LogPrint(MessageLog& m, std::string_view line);

// A fault of the project that every form meets again.  Outside a batch run it
// is MsgBoxLog.  A batch run says it once, as the run ends (RunMessagesSay),
// with a second line that counts the forms whose processing met it: the
// message as it stands, then "(このメッセージは N 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)"
// (no such line when it was met only while the project was read).
Integer MsgOncePerRun(MessageLog& m, const std::string& text, Integer style);
// A message of a form's generation that one cause outside the form (a
// module the project lacks, which holds the high-level event routine it asks
// for) brings to every form that needs the same thing.  Outside a batch run
// it is MsgBoxLog.  A batch run logs it with each form, as MsgBoxLog does,
// and tells it on standard error once, as the run ends (RunMessagesSay), with
// the line that counts the forms whose processing met it.
Integer MsgBoxLogToldOnce(MessageLog& m, const std::string& text, Integer style);
// A form's processing begins: what it meets counts for it.
void RunMessagesFormStart(MessageState& state);
// Says the messages kept for the end of the run (idempotent).  The ends of a
// run call it: the abort line and the end of the session.
void RunMessagesSay(MessageLog& m);

// The form's files are kept as they were because of a serious error (its own
// or one reported before it in the run): the log line "● " + project + "(" +
// form file + ") の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。",
// which a batch run also tells on standard error, so that it names each such form.
std::string FormKeptLine(const std::string& G_ProjPath, const std::string& G_FormFile);
void LogFormKept(MessageLog& m, const std::string& G_ProjPath, const std::string& G_FormFile);
// The same for a form named "<project>(<form file>)".
std::string FormKeptLine(const std::string& form);
void LogFormKept(MessageLog& m, const std::string& form);

// "● " + project + " に関する処理が中断されました。"
std::string AbortLine(const std::string& G_ProjPath);
// "(" + N + " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)": the selected forms an
// aborted run did not generate, told after its abort line.
std::string FormsNotGeneratedLine(Integer forms);
// Logs the abort line of a run that ends before its last selected form; a
// batch run also tells it (TellAbort).  forms_not_generated: the selected
// forms left, the one the run stopped at included (0 where none was taken).
void LogAbort(MessageLog& m, const std::string& G_ProjPath, Integer forms_not_generated = 0);
// Tells the abort line on standard error, with the forms-not-generated line
// when forms_not_generated > 0.
void TellAbort(MessageLog& m, const std::string& G_ProjPath, Integer forms_not_generated);

// A sink for the batch message box: each box that a batch run still shows
// becomes its log line, with the default answer it got.
platform::BatchMessageBox::Sink batch_box_sink(MessageLog m);

// How main() ends a run on an internal error: the text goes to standard error
// and the run log (as a style-48 message), a box shows it unless the run is a
// batch run, and the log is closed.
void report_system_error(MessageLog& m, const vb::SystemError& error, std::ostream& err);

}  // namespace korvale::analysis
