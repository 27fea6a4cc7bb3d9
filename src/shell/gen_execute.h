// The per-form generation driver GenExecute: the main screen's Update routine,
// which its Execute command runs in update mode.  It runs the checks that must
// pass before the form may be generated, has the form generated (one call,
// GenerateForm: the summary table saved, the form analysed again when the
// table changed, the form module and its companions regenerated) and then
// goes on with the next selected form, stays on this one, or ends the run.
//
// A failed check writes nothing: the summary file and the item-table module
// stay as they were and the table stays on the screen, to be corrected and
// generated again.  A batch run that a check stops ends non-zero.
//
// A run that GenExecute ends never returns from it: SessionFinish is called and
// vb::ProgramEnd is thrown with the run's exit status: 0 when every selected
// form was generated without a serious error, kExitSeriousError after a
// serious error or a side output that could not be written,
// runtime::kExitAborted when the run was aborted.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "runtime/message_library.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/project_open.h"
#include "vb/variant.h"

namespace korvale::shell {

// Exit status of a run that ended after a serious error was reported.
inline constexpr int kExitSeriousError = runtime::kExitSeriousError;

// Above this the generated screen's cell and row arrays exceed what VB can hold.
inline constexpr long kGenCapacityLimit = 32750;

// What the driver reaches.
struct GenExecuteEnv {
    runtime::ShellValues& shell;       // G_Spec, G_Batch, G_ToolRun, QN_Title
    runtime::ShellHooks& hooks;        // SessionFinish
    runtime::ScreenQNVB& screen;       // PP_QNVB (LastDe, Operable, InitValStatus) and the summary rows
    analysis::AnalysisState& a;        // paths, counts, row settings, G_SeriousErr, G_SmrChanged, G_SmrMissing
    analysis::MessageLog& messages;    // MsgBoxLog, LogPrint; G_MinMsgLevel
    ProjectOpenState& open;            // G_FormsDone, G_NextFormIdx, G_FirstOpen, G_JustSelected
    const vb::Integer& G_FormsSelectedC;
    platform::MessageBox& box;         // the questions and the final error box (not logged)
    platform::Form* main_form = nullptr;  // FR_QNVB: its toolbar images

    std::function<void()> DoEvents;
    // Generates the form on the screen (its summary files alone when
    // summary_only): writes the summary file and the item-table module,
    // analyses the form again quietly when the table changed, logs the start
    // and regenerates the form module and its companion files.  The session
    // keeps or drops what it wrote.
    std::function<void(bool summary_only)> GenerateForm;
    // The main screen's message line (QN_StatusOut): text and colour.
    std::function<void(const std::string& text, vb::Long colour)> StatusOut;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, GenExecuteEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("DoEvents", env.DoEvents);
    visit("GenerateForm", env.GenerateForm);
    visit("StatusOut", env.StatusOut);
}

// ---- Texts ----------------------------------------------------------------------

inline constexpr const char* kBlockOrderMsg = "ブロック番号が昇順になるようにしてください。";
inline constexpr const char* kCapacityMsg =
    "取り扱える範囲を越えるので、ボディ部または拡張ボディ部のデータ行数を少なくしてください。";
inline constexpr const char* kCharNumFormatMsg =
    "字数値および符字数には、５桁以上の小数を含むフォーマットの指定が必要です。";
inline constexpr const char* kHdTlArrayMsg =
    "ヘッドまたはテールの項目をコントロール配列にすることは禁止ですので、修正してください。";
inline constexpr const char* kSeriousEndMsg = "以前にお知らせしたように重大なエラーがあります。ログをご覧ください。";
inline constexpr const char* kSeriousGoOnMsg =
    "以前にお知らせしたように重大なエラーがありますが、次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの解析処理を行いますか？";

// ---- Checks ---------------------------------------------------------------------

// Edition "dzh": one message per row whose block number is lower (as text)
// than the block number of the row before it with one.  Rows without a block
// number are passed over.  True when every row is in order.
vb::Boolean BlockOrderChk(GenExecuteEnv& env);
// The size of the generated screen's arrays: G_BdN * G_BodyRows + G_EdN *
// G_EBodyRows + 2 * LastDe.  True when it stays within kGenCapacityLimit.
vb::Boolean CapacityChk(GenExecuteEnv& env);
// The first row of type "字数値" or "符字数" without a format gives the message.
// True when there is none.
vb::Boolean CharNumFormatChk(GenExecuteEnv& env);
// The first of two rows in use that have the same short name (compared
// exactly); -1 when no two have.
vb::Integer HdTlArrayDup(const runtime::ScreenQNVB& screen);
// The refusal of a head or tail control array, naming the item of row De and
// the form on its second line.
std::string HdTlArrayText(const runtime::ScreenQNVB& screen, vb::Integer De, const std::string& G_FormFile);
// No two summary rows may share a short name: otherwise a critical message
// naming the item and its form, the abort line, SessionFinish and the end of
// the program.  Returns only when none do.
void HdTlArrayChk(GenExecuteEnv& env);

// The question before a save at the window over a summary file that another
// program changed since the table was read (Yes overwrites it).
std::string SmrChangedText(const std::string& smr_file, const std::string& crlf);

// ---- Driver ---------------------------------------------------------------------

// 0: stay on this form in update mode; 1: go on with the next selected form.
// Does not return when the run ends.
vb::Integer GenExecute(GenExecuteEnv& env);

}  // namespace korvale::shell
