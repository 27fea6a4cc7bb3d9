#include "shell/session_finish.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "analysis/public_names.h"
#include "analysis/run_log.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr const char* kCrLf = "\r\n";

// AppActivate's error when no window has the title.
constexpr int kErrWindowNotFound = 5;

// A step of the hand-back that failed: VB's error number and text.
struct IdeStepFailed {
    int number = kErrWindowNotFound;
    std::string text;
};

std::vector<std::string> ide_titles(const std::string& G_VbVer) {
    if (G_VbVer == "6") return {"Vb6Kickoff - Microsoft Visual Basic"};
    if (G_VbVer == "5") return {"Vb5Kickoff - Microsoft Visual Basic"};
    return {"Kick32 - Microsoft Visual Basic", "Kick16 - Microsoft Visual Basic", "Kickoff - Microsoft Visual Basic"};
}

// The IDE service with VB's failures: a window that cannot be activated or
// keys that cannot be sent are error 5; a fault of the service itself carries
// its own text.
class Ide {
public:
    explicit Ide(platform::VbIde& ide) : ide_(ide) {}

    bool activate(const std::string& title) {
        try {
            return !title.empty() && ide_.Activate(title);
        } catch (const std::exception& e) {
            throw IdeStepFailed{0, e.what()};
        }
    }
    // Activates the window and, only when that worked, sends the keys to it
    // with wait.  False when either failed.
    bool send_to(const std::string& title, const std::string& keys) {
        if (!activate(title)) return false;
        try {
            return ide_.SendKeys(keys, true);
        } catch (const std::exception& e) {
            throw IdeStepFailed{0, e.what()};
        }
    }
    void must_send_to(const std::string& title, const std::string& keys) {
        if (!send_to(title, keys)) throw IdeStepFailed{};
    }
    // The same where a failure is passed over.
    bool try_send_to(const std::string& title, const std::string& keys) {
        try {
            return send_to(title, keys);
        } catch (const IdeStepFailed&) {
            return false;
        }
    }
    bool try_activate(const std::string& title) {
        try {
            return activate(title);
        } catch (const IdeStepFailed&) {
            return false;
        }
    }

private:
    platform::VbIde& ide_;
};

// Gives the project back to the IDE: reopens it through the IDE's
// open-project dialog, leaving the path typed in the dialog's file-name field.
void hand_back_to_ide(RunEnd& end) {
    Ide ide(end.ide);
    std::string step;
    try {
        end.help.wait(800);
        step = "1";
        const std::string title = VbWindowFind(end);
        ide.must_send_to(title, "%RE");
        end.help.wait(200);

        const bool nt = IsWinNT(end.windows);
        const std::string dialog_keys = nt ? "%I%N" : "%N";
        std::string dialog;
        for (int retries = 0;;) {
            step = "2";
            ide.try_send_to(title, "%FO");
            end.help.wait(200);
            step = "3";
            if (ide.try_send_to(kOpenProjectTitleJa, dialog_keys)) {
                dialog = kOpenProjectTitleJa;
                break;
            }
            if (ide.try_send_to(kOpenProjectTitleEn, dialog_keys)) {
                dialog = kOpenProjectTitleEn;
                break;
            }
            if (retries > 10) throw IdeStepFailed{};
            ++retries;
            ide.try_activate(title);
            end.help.wait(100);
        }

        if (nt) {
            step = "4";
            ide.must_send_to(dialog, "%I%N" + SendKeysLiteral(end.G_ProjPath));
        } else {
            // Typed in pieces from one backslash to the next, at most 12
            // characters at a time.
            std::string rest = end.G_ProjPath;
            int piece_step = 3;
            while (!rest.empty()) {
                step = std::to_string(++piece_step);
                const vb::Long k = vb::InStr(2, rest, "\\");
                std::string piece;
                if (k > 0 && k <= 13) {
                    piece = vb::Left(rest, k - 1);
                    rest = vb::Mid(rest, k);
                } else {
                    piece = vb::Left(rest, 12);
                    rest = vb::Mid(rest, 13);
                }
                ide.try_send_to(dialog, SendKeysLiteral(piece));
                end.desktop.DoEvents();
            }
        }
        end.help.wait(100);
    } catch (const IdeStepFailed& failed) {
        if (failed.number == kErrWindowNotFound) {
            analysis::MsgBoxLog(end.log, "Visual Basic をアクティベートできません(" + step + ")。", 48);
        } else {
            analysis::MsgBoxLog(end.log,
                                std::string("以下の問題があるため、Visual Basic をアクティベートできません。") +
                                    kCrLf + "(" + failed.text + ")",
                                48);
        }
    }
}

}  // namespace

std::string SendKeysLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '+':
        case '^':
        case '%':
        case '~':
        case '(':
        case ')':
        case '{':
        case '}':
        case '[':
        case ']':
            out += '{';
            out += c;
            out += '}';
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string VbWindowFind(RunEnd& end) {
    Ide ide(end.ide);
    for (const std::string& title : ide_titles(end.shell.G_VbVer)) {
        if (ide.try_activate(title)) return title;
    }
    return {};
}

vb::Boolean IsWinNT(platform::WindowsApi& windows) { return (windows.GetWinPlatform() & 2) != 0; }

namespace {

// A file the run's end could not replace; the run goes on with the others.
std::string replace_failure(const RunEnd& end, const vb::FileError& e) {
    return "ファイル " + e.path() + " を置き換えられません。" + end.shell.G_CrLf + "(" + e.reason() + ")";
}

}  // namespace

namespace {

// The project file as the held run's commit replaces it, last: the edits of
// the forms replaced applied to the file as it is then.
class ProjectFileLast final : public vb::LastFile {
public:
    explicit ProjectFileLast(HeldProjectEdits& edits) : edits_(edits), path_(edits_.empty() ? "" : edits_.path()) {}
    bool empty() const { return edits_.empty(); }
    const std::filesystem::path& path() const override { return path_; }
    Text text_for(const std::string& now, const std::vector<std::size_t>& failed) override {
        applied_ = edits_.apply(now, failed);
        return {applied_.project, applied_.needs, applied_.error};
    }
    std::vector<std::size_t> groups_served() const override { return edits_.changing(); }
    // The text last made (the one written, when the file was replaced).
    AppliedEdits& applied() { return applied_; }

private:
    ProjectEditsAtEnd edits_;
    std::filesystem::path path_;
    AppliedEdits applied_;
};

// The commit of the held files, with the project file last when with_project;
// failed gets each group kept as it was.
bool commit_held(RunEnd& end, std::vector<std::size_t>& failed, bool with_project) {
    const std::string& crlf = end.shell.G_CrLf;
    std::optional<ProjectFileLast> project;
    if (with_project && end.project_edits != nullptr && end.disk != nullptr) project.emplace(*end.project_edits);
    vb::LastFile* last = project && !project->empty() ? &*project : nullptr;
    // The failures first, then the forms they kept with them, then the line
    // naming each form kept.
    std::vector<std::string> messages, kept, forms;
    for (const vb::HeldRun::GroupFailure& f : end.held->commit_groups(last)) {
        failed.push_back(f.group);
        if (!f.form.empty()) forms.push_back(f.form);
        if (!f.form.empty() && !f.cause.empty()) {
            kept.push_back(f.form + " のファイルは元のままです。" + crlf + "(" + f.error.path() + " を共用する " + f.cause +
                           " のファイルを置き換えられなかったため)");
        } else if (!f.form.empty() && f.changed) {
            kept.push_back(f.form + " のファイルは元のままです。" + crlf + "(" + f.error.path() + " は" +
                           f.error.reason() + "。次の生成処理は新しい内容から生成します)");
        } else if (!f.form.empty() && f.by_last) {
            kept.push_back(f.form + " のファイルは元のままです。" + crlf + "(プロジェクトファイル " + f.error.path() +
                           " にこのフォームの行を書き込めなかったため)");
        } else if (!f.by_last) {
            messages.push_back(replace_failure(end, f.error));
        }
    }
    if (last != nullptr && last->failure) {
        // The run went on: the forms that needed no line of it are replaced.
        messages.insert(messages.begin(), "プロジェクトファイル " + last->path().string() + " に書き込めません。" + crlf +
                                              "(" + last->failure->reason() + ")");
    }
    // A save an earlier run that was killed had moved to one of its names.
    for (const vb::replacing::LeftFile& left : end.held->take_left_files()) messages.push_back(vb::replacing::left_message(left));
    if (last != nullptr) {
        for (const std::filesystem::path& left : last->left)
            messages.push_back("プロジェクトファイル " + last->path().string() + " に保存された別の内容を " + left.string() +
                               " に残しました。");
    }
    messages.insert(messages.end(), kept.begin(), kept.end());
    // The documentation sub-project goes with the project file's text: held,
    // and replaced checked as every file of the run, with what follows.
    if (last != nullptr && !last->failure) {
        AppliedEdits& applied = project->applied();
        if (applied.project && applied.doc) {
            try {
                end.held->replace({{applied.doc_path, std::move(*applied.doc)}});
            } catch (const vb::FileError& e) {
                messages.push_back(replace_failure(end, e));
            }
        }
    }
    for (const std::string& text : messages) {
        analysis::MsgBoxLog(end.log, text, 16);
        end.log.state.output_failed = true;
    }
    for (const std::string& form : forms) analysis::LogFormKept(end.log, form);
    return messages.empty();
}

}  // namespace

bool CommitHeldFiles(RunEnd& end) {
    if (end.committed) return end.commit_ok;
    end.committed = true;
    std::vector<std::size_t> failed;
    bool ok = end.held == nullptr || commit_held(end, failed, true);
    if (end.after_commit) end.after_commit(failed);
    // What it wrote is held as well, and replaced the same way.
    std::vector<std::size_t> after;
    if (end.held != nullptr) ok = commit_held(end, after, false) && ok;
    end.commit_ok = ok;
    return ok;
}

void SessionFinish(RunEnd& end, vb::Boolean ShowLog) {
    CommitHeldFiles(end);
    analysis::RunMessagesSay(end.log);
    // Told of the files as the run leaves them, once they are replaced.
    analysis::GeneratedPublicNamesSay(end.log, end.G_ProjPath);
    analysis::LogPrint(end.log, std::string(80, '-'));

    if (!vb::Trim(end.command_line).empty() && !end.shell.G_ToolMode) hand_back_to_ide(end);

    analysis::LogClose(end.log.log);

    if (ShowLog && !end.shell.G_Batch) {
        const std::string path = analysis::RunLogPath(end.shell).string();
        bool shown = false;
        try {
            shown = end.viewer.Show(path);
        } catch (const std::exception&) {
        }
        if (!shown && end.log.log.diagnostics) {
            *end.log.log.diagnostics << "korvale: ログファイル " << path << " をテキストビューアで表示できません。\n";
        }
    }
}

vb::Boolean ProcAbort(RunEnd& end) {
    // No WinHelp window exists here to be closed.
    analysis::LogAbort(end.log, end.G_ProjPath);
    SessionFinish(end, true);
    return true;
}

void Form_QueryUnload(MainWindowClose& w, int& Cancel, int UnloadMode) {
    runtime::ShellValues& shell = w.end.shell;
    std::string text = "強制終了します｡";
    if (w.pp.InitValStatus != w.pp.Mode) {
        text += "こうすると、総括表にインプットしたデータ" + shell.G_ChangedSettingsTxt + shell.G_ChangedFuncKeyTxt +
                "が有効になりません。";
    } else if (!shell.G_ChangedSettingsTxt.empty() || !shell.G_ChangedFuncKeyTxt.empty()) {
        text += "こうすると" + shell.G_ChangedSettingsTxt + shell.G_ChangedFuncKeyTxt + "が有効になりません。";
    }

    switch (UnloadMode) {
    case platform::vbFormControlMenu:
    case platform::vbAppTaskManager:
        if (runtime::QN_MsgBox(w.lib.box, text, 17, shell.QN_Title) == platform::vbOK) {
            w.end.support.VtqPurgeFilterReq(w.form.Name());
            analysis::LogAbort(w.end.log, w.end.G_ProjPath);
            SessionFinish(w.end, true);
            throw vb::ProgramEnd(runtime::kExitAborted);
        }
        Cancel = 1;
        break;
    case platform::vbAppWindows:
        w.pp.Caption = w.form.Caption();
        runtime::QN_MsgLibrary(w.lib, w.pp, "QueryUnload");
        Cancel = 1;
        break;
    default:
        break;
    }
}

void Form_Unload(MainWindowClose& w, int& Cancel) {
    w.pp.CloseCode = 11;
    if (runtime::QN_MsgLibrary(w.lib, w.pp, w.pp.InitValStatus == w.pp.Mode ? "EndCm" : "EndCk")) {
        Cancel = 1;
        return;
    }
    if (ProcAbort(w.end)) {
        w.end.support.VtqPurgeFilterReq(w.form.Name());
        if (w.pp.hIMC != 0) w.end.windows.ImmReleaseContext(w.pp.hIMCHwnd, w.pp.hIMC);
        throw vb::ProgramEnd(runtime::kExitAborted);
    }
    w.pp.CloseCode = -1;
}

void attach_close_handlers(MainWindowClose& w) {
    w.form.QueryUnload = [&w](int& cancel, int unload_mode) { Form_QueryUnload(w, cancel, unload_mode); };
    w.form.Unload = [&w](int& cancel) { Form_Unload(w, cancel); };
}

}  // namespace korvale::shell
