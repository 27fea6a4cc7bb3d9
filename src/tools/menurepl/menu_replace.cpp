/*
 * Replaces the menus of a form module with those of a model form the user picks. MenuReplace
 * checks the form's first line, probes the work file and passes the remaining lines through
 * MenuFilterForm, which collects the new text in memory. At the insertion point the filter calls
 * back into MenuModelCopy, which opens the model and has MenuFilterModel append its menu blocks to
 * the same list. The form on disk is touched only after the filter answers Done, so the earlier
 * failures need no undoing. BusyState holds the main screen locked meanwhile.
 */
#include "tools/menurepl/menu_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "analysis/file_paths.h"
#include "analysis/line_reader.h"
#include "platform/form.h"
#include "runtime/control_display.h"
#include "runtime/message_library.h"
#include "tools/fault_text.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::tools {

namespace {

using vb::Integer;

const char* const kDialogFilter = "フォーム(*.FRM)|*.FRM|";

bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

std::string without_leading_blanks(std::string_view line) { return vb::LTrim(line); }

// Lines of a module read with a LineReader.
ModuleLineSource source_of(analysis::LineReader& reader) {
    // The source refers to the reader and does not own it: the reader must outlive each call of
    // the source.
    return [&reader](ModuleLine& line) { return reader.next(line.text, line.raw); };
}

// The main screen while a replacement runs: not operable, hourglass, the help
// window and the message line telling what happens.
class BusyState {
public:
    // Operable is saved before it is switched off, so leave() restores the value found here and
    // does not simply set it to true.
    explicit BusyState(MenuReplEnv& env) : env_(env), saved_operable_(env.pp.Operable) {
        const std::string what = env.project.G_ProjPath + "(" + env.project.G_FormFile + ")";
        env.pp.Operable = false;
        env.desktop.MousePointer(platform::vbHourglass);
        env.hooks.HelpMsgShow(what + " のメニューを置き換えています。", env.shell.QN_Title);
        runtime::QN_StatusOut(env.rsmr, env.pp, what + " のメニューの置き換え中です。", 0);
    }
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;
    ~BusyState() { leave(); }

    void leave() {
        // MenuReplace calls leave() itself on success and the destructor calls it again; the flag
        // makes the second call do nothing. On the early returns the destructor alone restores the
        // screen.
        if (!busy_) return;
        busy_ = false;
        env_.desktop.MousePointer(platform::vbDefault);
        env_.pp.Operable = saved_operable_;
        env_.hooks.HelpMsgShow("", "");
        runtime::QN_StatusOut(env_.rsmr, env_.pp, "", 0);
    }

private:
    MenuReplEnv& env_;
    bool saved_operable_;
    bool busy_ = true;
};

// Makes the work file and removes it again, to see that it can be written; the errno
// when it cannot.  Only a file this call made is removed: anything already at
// the name (a link, someone's file) stays, and the work file cannot be had.
int work_file_fault(const std::string& path) {
    const int fd = vb::files().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // The errno of a failed close is taken before unlink, which could overwrite it.
    const int e = vb::files().close(fd) == 0 ? 0 : errno;
    vb::files().unlink(path.c_str());  // the replacement makes it anew
    return e;
}

// The text of the work file: every line followed by CR LF.
std::string work_bytes(const std::vector<std::string>& work) {
    std::string bytes;
    for (const std::string& line : work) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

// ---- The filter -------------------------------------------------------------------

bool MenuVersionOk(std::string_view first_line, std::string_view G_VbVer) {
    // Only the first 12 characters count, in either case: "VERSION 5.00" suits G_VbVer "5" and
    // "6", "VERSION 4.00" only "4". A shorter line, also the empty one left when a module has no
    // first line, is refused.
    if (vb::Len(first_line) < 12) return false;
    const std::string head = vb::UCase(vb::Left(first_line, 12));
    return (head == "VERSION 4.00" && G_VbVer == "4") || (head == "VERSION 5.00" && (G_VbVer == "5" || G_VbVer == "6"));
}

bool MenuBlockOpens(std::string_view line) {
    const std::string t = without_leading_blanks(line);
    // The blank after BEGIN and the length over 6 demand something behind the word. "BeginProperty
    // Font" is no match, as its sixth character is P; its "EndProperty" does not pass
    // MenuBlockCloses either, so property groups leave the depth alone.
    return vb::Len(t) > 6 && vb::UCase(vb::Left(t, 6)) == "BEGIN ";
}

bool MenuBlockCloses(std::string_view line) {
    const std::string t = without_leading_blanks(line);
    // The word must be the whole rest of the line; "End Sub" has 7 characters and is no match.
    return vb::Len(t) == 3 && vb::UCase(t) == "END";
}

bool MenuBlockIsMenu(std::string_view line) {
    const std::string t = without_leading_blanks(line);
    const std::size_t dot = t.find('.');
    // In "Begin VB.Menu mnuFile" the part after the first dot, "Menu mnuFile", is judged; what
    // stands before the dot is not looked at.
    const std::string class_part = dot == std::string::npos ? t : vb::LTrim(std::string_view(t).substr(dot + 1));
    return vb::UCase(vb::Left(class_part, 5)) == "MENU ";
}

// Follows the nesting with depth: 1 is the form's own block, 2 its direct children. dropped_depth
// remembers at which depth a menu block was opened, so that its own End can be told from those of
// its submenus. On any result but Done, work may already hold part of the text and must be
// discarded.
MenuFilterEnd MenuFilterForm(const ModuleLineSource& next,
                             const std::function<bool(std::vector<std::string>&)>& copy_model,
                             std::vector<std::string>& work) {
    Integer depth = 0;
    bool in_description = true;
    bool model_inserted = false;
    Integer dropped_depth = 0;  // depth of the menu block being dropped, 0 none
    auto insert_model = [&] {
        // Set before the copy, so further menu blocks and the form's closing line do not insert
        // the model again.
        model_inserted = true;
        return copy_model(work);
    };

    ModuleLine line;
    while (next(line)) {
        if (!in_description) {
            work.push_back(line.raw);
        } else if (MenuBlockOpens(line.text)) {
            ++depth;
            if (MenuBlockIsMenu(line.text)) {
                // The first menu block marks the place: the model's lines enter work here, before
                // the old block is dropped.
                if (!model_inserted && !insert_model()) return MenuFilterEnd::ModelFailed;
                // A submenu opens while dropped_depth is already 2 and must not change it, or the
                // End of the submenu would finish the dropping too early.
                if (dropped_depth == 0) {
                    dropped_depth = depth;
                    // A menu block inside another container, for example at depth 3 in a frame, is
                    // refused.
                    if (depth != 2) return MenuFilterEnd::Unbalanced;
                }
            } else {
                work.push_back(line.raw);
            }
        } else if (MenuBlockCloses(line.text)) {
            // Still without a model at the form's own End means that the form had no menu; the
            // model goes in before this line is copied.
            if (depth == 1 && !model_inserted && !insert_model()) return MenuFilterEnd::ModelFailed;
            if (dropped_depth == 0) {
                work.push_back(line.raw);
            } else if (dropped_depth == depth) {
                // For a menu at depth 2 with one submenu, the first End comes at depth 3 and is
                // skipped; the second comes at depth 2 and ends the dropping. Neither is copied.
                dropped_depth = 0;
            }
            --depth;
            // From here on lines are copied without being examined, so an End statement in the
            // program code is not counted as a block end.
            if (depth == 0) in_description = false;
            // Reached by an End that comes before any block was opened.
            if (depth < 0) return MenuFilterEnd::Unbalanced;
        } else if (dropped_depth == 0) {
            work.push_back(line.raw);
        }
    }
    return depth == 0 ? MenuFilterEnd::Done : MenuFilterEnd::Unbalanced;
}

bool MenuFilterModel(const ModuleLineSource& next, std::vector<std::string>& work) {
    // Collected apart from work, so that a model found faulty halfway leaves nothing behind in it.
    std::vector<std::string> copied;
    Integer depth = 0;
    bool in_menu = false;

    ModuleLine line;
    while (next(line)) {
        // Done before the line is examined: the End of a menu block is still copied, while its
        // opening line, met with in_menu false, is added below without its blanks.
        if (in_menu) copied.push_back(line.raw);
        if (MenuBlockOpens(line.text)) {
            const std::string t = vb::UCase(without_leading_blanks(line.text));
            const vb::Long length = vb::Len(t);
            // The heads are 11 and 14 characters long; the greater length demands a name behind
            // them.
            const bool menu = (begins(t, "BEGIN MENU ") && length > 11) || (begins(t, "BEGIN VB.MENU ") && length > 14);
            // depth is not yet raised for this line, so 1 means directly inside the form's block.
            // Submenus come at 2 or more and are copied by the line at the top of the loop.
            if (depth == 1 && menu) {
                in_menu = true;
                copied.push_back(without_leading_blanks(line.raw));
            }
            ++depth;
        } else if (MenuBlockCloses(line.text)) {
            --depth;
            // The End of a top-level menu brings depth from 2 back to 1; a submenu's End stops at
            // 2 or more and the copying goes on.
            if (depth == 1 && in_menu) in_menu = false;
            if (depth == 0) {
                // The form's block is closed; the rest of the model is not needed.
                work.insert(work.end(), copied.begin(), copied.end());
                return true;
            }
            if (depth < 0) return false;
        }
    }
    return false;  // the model's description is still open at its end
}

// ---- Menu replacement -------------------------------------------------------------

bool MenuModelCopy(MenuReplEnv& env, std::vector<std::string>& work) {
    const std::string& crlf = env.shell.G_CrLf;
    env.desktop.DoEvents();
    try {
        analysis::LineReader reader(env.messages.files, env.state.G_MenuModelPath);
        ModuleLine first;
        // This read also takes the VERSION line off the reader, so MenuFilterModel starts at the
        // line after it.
        if (!reader.next(first.text, first.raw) || !MenuVersionOk(first.text, env.shell.G_VbVer)) {
            analysis::MsgBoxLog(env.messages, "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙが Visual Basic の形式に合っていません｡ ", 48);
            return false;
        }
        // A FileError in here comes after the first line was accepted and is reported as bad
        // content; one from opening or from the first line goes to the outer handler as a failed
        // open.
        try {
            if (MenuFilterModel(source_of(reader), work)) return true;
            analysis::MsgBoxLog(env.messages, "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙの内容が正しくありません。", 48);
        } catch (const vb::FileError& e) {
            analysis::MsgBoxLog(env.messages,
                                "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙの内容が正しくありません。" + crlf + "(" + FaultText(e) + ")",
                                48);
        }
        return false;
    } catch (const vb::FileError& e) {
        analysis::MsgBoxLog(env.messages,
                            "メニューのひな型のﾌｫｰﾑﾓｼﾞｭｰﾙがオープンできません。" + crlf + "(" + FaultText(e) + ")", 48);
        return false;
    }
}

Integer MenuReplace(MenuReplEnv& env) {
    const analysis::ProjectState& p = env.project;
    const runtime::ShellValues& s = env.shell;

    for (;;) {
        std::optional<std::string> chosen;
        try {
            chosen = env.dialog.Show(platform::OpenDialogRequest{
                kDialogFilter, "", "メニューの置換え <メニューのひな型を指定してください>（" + s.QN_Title + "）",
                env.state.G_MenuModelPath, "FRM"});
        } catch (const vb::VbError&) {
            chosen.reset();  // a failing dialog counts as a cancel
        }
        if (!chosen || chosen->empty()) return kMenuReplNone;
        // Stored before the comparison, so a refused choice is what the next round of the dialog
        // offers.
        env.state.G_MenuModelPath = *chosen;
        // Compared without regard to case; the form itself as model sends the user back to the
        // dialog.
        if (vb::UCase(*chosen) != vb::UCase(p.G_FormPath)) break;
        runtime::QN_MsgBox(env.box, "ひな型のﾌｫｰﾑﾓｼﾞｭｰﾙが置換え対象のﾌｫｰﾑﾓｼﾞｭｰﾙと同じです。", 48, s.QN_Title);
    }

    // Made only after the dialog is finished; each return below restores the screen through its
    // destructor.
    BusyState busy(env);
    const std::string form_text = "フォーム " + p.G_FormPath;
    const std::string work_path =
        vb::work_file_path(p.G_FormPath, p.G_FormDir + analysis::PathExtCut(p.G_FormFile) + ".F~M").string();

    std::optional<analysis::LineReader> reader;
    ModuleLine first;
    try {
        reader.emplace(env.messages.files, p.G_FormPath);
        // The answer is not needed: an empty file leaves first.text empty, and MenuVersionOk
        // refuses that.
        reader->next(first.text, first.raw);
    } catch (const vb::FileError& e) {
        analysis::MsgBoxLog(env.messages, form_text + " がオープンできません。" + s.G_CrLf + "(" + FaultText(e) + ")",
                            48);
        return kMenuReplNone;
    }
    if (!MenuVersionOk(first.text, s.G_VbVer)) {
        analysis::MsgBoxLog(env.messages, form_text + " が Visual Basic " + s.G_VbVer + ".0 の形式に合っていません｡ ",
                            48);
        return kMenuReplNone;
    }
    // Probed before the filter runs, so an unusable work file is reported before the model is even
    // opened.
    if (const int e = work_file_fault(work_path)) {
        analysis::MsgBoxLog(env.messages, "作業用のファイルがオープンできません" + s.G_CrLf + "(" +
                                              analysis::file_fault(e, work_path).text + ")",
                            48);
        return kMenuReplNone;
    }

    // The VERSION line has already been taken from the reader and would be lost if it were not put
    // in first.
    std::vector<std::string> work{first.raw};
    // Keeps this value when reading throws, so a FileError takes the same message as unbalanced
    // blocks, with the cause from read_fault added.
    MenuFilterEnd end = MenuFilterEnd::Unbalanced;
    std::string read_fault;
    try {
        end = MenuFilterForm(
            source_of(*reader), [&env](std::vector<std::string>& out) { return MenuModelCopy(env, out); }, work);
    } catch (const vb::FileError& e) {
        read_fault = s.G_CrLf + "(" + FaultText(e) + ")";
    }
    // (The work file exists only inside the replacement, which removes its
    // own: what may stand at its name now is not the run's.)
    if (end != MenuFilterEnd::Done) {
        if (end == MenuFilterEnd::Unbalanced) {
            analysis::MsgBoxLog(env.messages, form_text + " の内容が正しくありません。" + read_fault, 48);
        }
        return kMenuReplNone;
    }

    // The form module takes the new text only once it is whole on disk; a
    // failure leaves it as it was.
    try {
        env.messages.files.replace_file(p.G_FormPath, work_bytes(work), work_path);
    } catch (const vb::FileError& e) {
        analysis::MsgBoxLog(env.messages, form_text + " を置き換えられません。" + s.G_CrLf + "(" + e.reason() + ")", 48);
        return kMenuReplNone;
    }

    // The screen is released before the question, which would otherwise wait under the hourglass.
    busy.leave();
    const Integer answer = static_cast<Integer>(
        runtime::QN_MsgBox(env.box,
                           p.G_ProjPath + "(" + p.G_FormFile + ") のメニューを置換えました。" + s.G_CrLf +
                               "続けて生成を行いますか？",
                           36, s.QN_Title));
    // The form is already replaced at this point; the answer decides only whether generation
    // follows.
    return answer == platform::vbYes ? kMenuReplGenerate : kMenuReplDone;
}

}  // namespace korvale::tools
