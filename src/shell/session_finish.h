// The end of a run.  Every ordinary way out passes through SessionFinish: the
// last generated form, the End command or F10, the main window's close box,
// a fatal message of the analysis, a cancelled form selection or routine list.
// It writes the closing separator into the run log, hands the project back to
// the Visual Basic IDE when the run came from the IDE with /tovb (or with a
// plain argument), closes the log and, when asked, shows it in the text viewer.
// The caller ends the program right after it (vb::ProgramEnd).
//
// Also here: the main screen's abort routine ProcAbort (its Close routine) and
// the close handlers of the main window FR_QNVB: the close box asks "強制終了し
// ます｡" and aborts, a Windows shutdown is refused while the tool runs, and an
// unload by program code asks the End command's confirmation.
//
// The hand-back types the project path into the IDE's open-project dialog as
// keystrokes: the path is escaped for the keystroke syntax, and keys are sent
// only right after the IDE's own window (or its dialog) was activated, never
// to whatever window happens to be in front.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/message_log.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/support_library.h"
#include "platform/text_viewer.h"
#include "platform/vb_ide.h"
#include "platform/windows_api.h"
#include "runtime/message_library.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/held_project_edits.h"
#include "shell/help_window.h"
#include "vb/text_file.h"
#include "vb/held_run.h"

namespace korvale::shell {

// What the end of a run reaches.
struct RunEnd {
    runtime::ShellValues& shell;       // G_ToolMode, G_Batch, G_VbVer, G_Spec, G_LogPath, QN_Title
    analysis::MessageLog& log;         // MsgBoxLog, LogPrint and the run log to close
    const std::string& G_ProjPath;     // the project being processed
    const std::string& command_line;   // the program's command line
    platform::VbIde& ide;
    platform::WindowsApi& windows;     // GetWinPlatform, ImmReleaseContext
    platform::TextViewer& viewer;
    platform::SupportLibrary& support; // the Alt-key filter of the main window
    platform::Desktop& desktop;        // window events run while the path is typed
    HelpWindow& help;                  // the waits go through its timer
    // The files a batch run holds back to its end (none in a run for a person),
    // and its forms' edits of the project file, applied once they are replaced.
    vb::HeldRun* held = nullptr;
    HeldProjectEdits* project_edits = nullptr;
    // Where the project file is then replaced at once.
    vb::FileStore* disk = nullptr;
    // What is written once the forms' files are replaced (their
    // documentation, which describes the project file as the run leaves it),
    // given the groups kept as they were.
    std::function<void(const std::vector<std::size_t>& kept_groups)> after_commit = nullptr;
    // The files are replaced once, by whichever end of the run comes first.
    bool committed = false;
    bool commit_ok = true;
};

// The main window's name, under which its Alt-key filter is registered.
inline constexpr const char* kMainWindowName = "FR_QNVB";

// Titles of the IDE's open-project dialog (Japanese IDE, English IDE).
inline constexpr const char* kOpenProjectTitleJa = "ﾌﾟﾛｼﾞｪｸﾄを開く";
inline constexpr const char* kOpenProjectTitleEn = "Open Project";

// The text as keystrokes that type it literally: the characters that mean
// something to the keystroke syntax (+ ^ % ~ ( ) { } [ ]) in braces.
std::string SendKeysLiteral(std::string_view text);

// The line "● " + project + " に関する処理が中断されました。".
using analysis::AbortLine;

// The first IDE window title for G_VbVer that can be activated (it is
// activated); "" when none.
std::string VbWindowFind(RunEnd& end);

// The platform code of GetWinPlatform has the bit of value 2 (Windows NT).
vb::Boolean IsWinNT(platform::WindowsApi& windows);

// Ends the run; never fails to its caller.  The caller ends the program.
// The files the run held back are replaced first.
void SessionFinish(RunEnd& end, vb::Boolean ShowLog);

// Replaces the files the run held back, then the project file with the
// edits of the forms whose files were replaced; each group that fails keeps
// its old files and, like a project file that cannot be replaced, is
// reported as a failed write (critical), which ends the run non-zero; a form
// kept because it shares a file with a form that failed is named with that
// form and the file.  Then after_commit writes what follows the files.  Done
// once: a later call answers as the first.  False when one failed.
bool CommitHeldFiles(RunEnd& end);

// The main screen's Close routine: logs the abort line, finishes the run with
// the log shown and answers True.
vb::Boolean ProcAbort(RunEnd& end);

// The close handlers of the main window.
struct MainWindowClose {
    RunEnd& end;
    runtime::MessageLibrary& lib;  // the "EndCm"/"EndCk" and "QueryUnload" messages
    runtime::QN_PP& pp;            // PP_QNVB
    platform::Form& form;          // FR_QNVB
};

// Form_QueryUnload of FR_QNVB.  The close box (or the task manager) asks the
// confirmation beginning "強制終了します｡"; OK aborts the run and ends the
// program (vb::ProgramEnd), anything else cancels.  A Windows shutdown is
// refused.  An unload by program code goes on to Form_Unload.
void Form_QueryUnload(MainWindowClose& w, int& Cancel, int UnloadMode);

// Form_Unload of FR_QNVB: the End command's confirmation, then ProcAbort, the
// release of the window's Alt-key filter and input-method context, and the
// end of the program.
void Form_Unload(MainWindowClose& w, int& Cancel);

// Installs both handlers on the main window (w must outlive the form's use).
void attach_close_handlers(MainWindowClose& w);

}  // namespace korvale::shell
