/*
 * Turns the program's arguments into a run mode and a project path. CommandLineText joins the
 * arguments, ParseCommandLine splits the text into switch, /omitinf and path without changing any
 * state, and ApplyRunMode writes the result into the shell and command-line state. CmdLinePrjGet
 * runs the last two, then returns the given path or asks with the open dialog; when no project can
 * be had, the run ends with an exception. ClassifyArguments, IsBatchRun and OpensWindow need only
 * the arguments and the environment, not that state.
 */
#include "shell/command_line.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "analysis/file_paths.h"
#include "runtime/message_library.h"
#include "shell/session_finish.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMakeWithoutProject =
    "コマンドラインの /make の後にプロジェクトファイルの指定がありません。\r\n"
    "korvale /make <プロジェクトファイル>.VBP の形で指定してください。";

// An empty path or a file system error counts as no folder; nothing is thrown.
bool is_directory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The full path of a project path given on the command line.
std::string full_path(const std::string& path) {
    // Paths that begin with a separator are returned unchanged, without a look at the current
    // folder.
    if (path.empty() || path.front() == '/' || path.front() == '\\') return path;
    if (path.size() >= 2 && path[1] == ':') return path;  // a Windows drive path stays as written
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

// The folder part of a path (before its last separator); "" when it has none.
std::string folder_of(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

std::string CommandLineText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        if (!text.empty()) text += ' ';
        // An argument with a blank gets quotes, so {"/make", "my app.vbp"} becomes /make "my
        // app.vbp"; ParseCommandLine takes them off again. One that already holds a quote is left
        // as it is.
        const bool quote = arg.find(' ') != std::string::npos && arg.find('"') == std::string::npos;
        text += quote ? "\"" + arg + "\"" : arg;
    }
    return text;
}

ParsedCommandLine ParseCommandLine(const std::string& command) {
    ParsedCommandLine parsed;
    // Six characters are the five of a switch word and the blank after it: "/MAKE a.vbp" gives
    // head "/make " and rest "a.vbp".
    std::string head = vb::LCase(vb::Left(command, 6));
    std::string rest = vb::Trim(vb::Mid(command, 7));
    // The arguments cannot end in a blank: a switch word alone is that switch.
    const std::string whole = vb::LCase(vb::Trim(command));
    if (whole == "/make" || whole == "/tool" || whole == "/tovb" || whole == "/adin") {
        head = whole + " ";
        rest.clear();
    }
    if (head == "/make ") parsed.sw = RunSwitch::Make;
    else if (head == "/tool ") parsed.sw = RunSwitch::Tool;
    else if (head == "/tovb ") parsed.sw = RunSwitch::Tovb;
    else if (head == "/adin ") parsed.sw = RunSwitch::Adin;
    // Without a switch the path stays empty, even if the command holds text; CmdLinePrjGet then
    // looks at the raw command for a start folder.
    if (parsed.sw == RunSwitch::None) return parsed;

    // The blank is part of the comparison, so a project whose name merely begins with these
    // letters remains a path. The second branch takes the word alone, which would otherwise become
    // the path.
    if (vb::LCase(vb::Left(rest, 9)) == "/omitinf ") {
        parsed.omit_inf = true;
        rest = vb::Trim(vb::Mid(rest, 10));
    } else if (vb::LCase(rest) == "/omitinf") {
        parsed.omit_inf = true;
        rest.clear();
    }
    // Done after /omitinf is removed, since the quotes enclose only the path. The size test keeps
    // a single quote from counting as both ends.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    parsed.path = rest;
    return parsed;
}

ArgumentsRequest ClassifyArguments(const std::vector<std::string>& args) {
    if (args.empty()) return ArgumentsRequest::Run;
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "/?") return ArgumentsRequest::Help;
    if (!first.empty() && first.front() == '-') return ArgumentsRequest::UnknownSwitch;
    // Only the first argument is judged, and anything not of the form "/word" is left to the run
    // as a path.
    if (first.size() < 2 || first.front() != '/') return ArgumentsRequest::Run;
    const std::string word = vb::LCase(first.substr(1));
    for (const char c : word) {
        if (c < 'a' || c > 'z') return ArgumentsRequest::Run;  // a path, not a switch word
    }
    if (word == "make" || word == "tool" || word == "tovb" || word == "adin") return ArgumentsRequest::Run;
    std::error_code ec;
    // An unknown word of letters may still be a folder or file directly under the root, so "/data"
    // is refused only if nothing of that name exists.
    return fs::exists(first, ec) ? ArgumentsRequest::Run : ArgumentsRequest::UnknownSwitch;
}

std::string UsageText() {
    return "使い方:\n"
           "  korvale /make [/omitinf] <project>.VBP   プロジェクトのすべてのフォームを生成します (バッチ処理、画面なし)\n"
           "  korvale /tool [/omitinf] <project>.VBP   選んだフォームの総括表ファイルを書き直します\n"
           "  korvale /tovb [/omitinf] <project>.VBP   VB の IDE から起動したときと同じです。プロジェクトは IDE に戻ります\n"
           "  korvale /adin [/omitinf] <project>.VBP   VB の IDE のアドインとして起動したときと同じです\n"
           "  korvale [<folder>]                       プロジェクトをファイルを開くダイアログで選びます\n"
           "  korvale --help | -h | /?                 この説明を表示します\n"
           "\n"
           "/omitinf はスイッチのすぐ後、プロジェクトの前に書きます。お知らせのメッセージを\n"
           "メッセージボックスに出さず、ログファイルにだけ書きます。\n"
           "空白を含むプロジェクトのパスは一つの引数にします (シェルでは引用符で囲みます)。\n"
           "\n"
           "終了ステータス: 0 選んだフォームをすべて生成しました。1 処理を中断しました。\n"
           "2 重大なエラーをお知らせしました (ログファイルをご覧ください)。\n"
           "ログファイル KORVALE.LOG (エディション uxa と pqm では ZENTRIK.LOG、Shift-JIS) は\n"
           "プログラムのフォルダ ($KORVALE_HOME、なければ korvale のプログラムのフォルダ) にあります。\n";
}

// Each flag is assigned outright, so a second call leaves nothing of an earlier mode. G_OmitInf is
// 1 for a run without a switch, but 0 for "/make a.vbp" unless /omitinf is given.
void ApplyRunMode(const ParsedCommandLine& parsed, runtime::ShellValues& shell, CommandLineState& state) {
    shell.G_Batch = parsed.sw == RunSwitch::Make;
    shell.G_ToolMode = parsed.sw != RunSwitch::None;
    shell.G_ToolRun = parsed.sw == RunSwitch::Tool;
    shell.G_TovbRun = parsed.sw == RunSwitch::Tovb;
    state.G_AddIn = parsed.sw == RunSwitch::Adin;
    shell.G_OmitInf = (parsed.sw == RunSwitch::None || parsed.omit_inf) ? 1 : 0;
}

std::string OpenDialogTitle(const std::string& QN_Title) {
    return "プロジェクトの支援 <支援プロジェクトを指定してください>（" + QN_Title + "）";
}

namespace {

// The abort is logged and the session finished before the throw, as nothing after it runs here.
// Callers rely on it not returning.
[[noreturn]] void end_run(CmdLineEnv& env) {
    analysis::LogAbort(env.messages, env.G_ProjPath);
    env.hooks.SessionFinish(false);
    throw vb::ProgramEnd(runtime::kExitAborted);
}

std::string open_dialog(CmdLineEnv& env) {
    std::optional<std::string> chosen;
    // The try covers only the dialog itself; the ProgramEnd that end_run throws further down is
    // outside it.
    try {
        chosen = env.dialog.Show(platform::OpenDialogRequest{kProjectFilter, env.state.current_dir,
                                                             OpenDialogTitle(env.shell.QN_Title),
                                                             env.state.dialog_file_name, kProjectExt});
    } catch (const vb::VbError&) {
        chosen.reset();  // an error of the dialog counts as a cancel
    }
    if (chosen && !chosen->empty()) {
        // Kept as a full path so that the next dialog starts with this file name.
        env.state.dialog_file_name = full_path(*chosen);
        return env.state.dialog_file_name;
    }
    // A cancel with a project already open returns "" and the run goes on; with none open the run
    // ends.
    if (!env.G_ProjPath.empty()) return std::string();
    end_run(env);
}

}  // namespace

std::string CmdLinePrjGet(CmdLineEnv& env, Integer first) {
    // With first -1 the command line is not read again, and the run mode stays as it was set.
    if (first == -1) return open_dialog(env);

    env.shell.G_OmitInf = 1;
    const ParsedCommandLine parsed = ParseCommandLine(env.state.command);
    ApplyRunMode(parsed, env.shell, env.state);

    if (parsed.sw == RunSwitch::Make) {
        if (parsed.path.empty()) {
            // No person can answer a dialog in a batch run: the run ends here,
            // with the message in the log and on standard error.
            analysis::MsgBoxLog(env.messages, kMakeWithoutProject, 16);
            end_run(env);
        }
        if (is_directory(parsed.path)) env.state.current_dir = parsed.path;
        return full_path(parsed.path);
    }
    // The other switches may come without a path; they then go on to the dialog below, with the
    // project selection already hidden.
    if (parsed.sw != RunSwitch::None) {
        env.hide_project_selection();
        if (!parsed.path.empty()) {
            if (is_directory(parsed.path)) env.state.current_dir = parsed.path;
            return full_path(parsed.path);
        }
    }

    // These lines only prepare the dialog's file name and folder. The project remembered under
    // "Project" goes first; the command is tried as a folder only when none is remembered.
    if (env.G_ProjPath.empty()) {
        IniState& ini = env.ini;
        const std::string last = IniGet(ini, "Project", "", env.program_folder);
        if (!last.empty()) {
            const std::string preset = analysis::resolve_path(env.messages.files, last);
            env.state.dialog_file_name = preset;
            const std::string folder = folder_of(preset);
            if (is_directory(folder)) env.state.current_dir = folder;
        } else {
            const std::string start = vb::Trim(env.state.command);
            if (is_directory(start)) env.state.current_dir = start;
        }
    }
    return open_dialog(env);
}

// Uses the same parser as CmdLinePrjGet, so "/MAKE" in capitals or without a project is a batch
// run here too.
bool IsBatchRun(const std::vector<std::string>& args) {
    return ParseCommandLine(CommandLineText(args)).sw == RunSwitch::Make;
}

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

bool OpensWindow(const std::vector<std::string>& args) { return !IsBatchRun(args) && DisplayAvailable(); }

}  // namespace korvale::shell
