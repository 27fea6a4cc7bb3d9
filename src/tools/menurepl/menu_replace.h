// Menu replacement: gives the form loaded on the main screen the menu bar of
// another form module, the model.  Every menu block that is a direct child of
// the form's own block is dropped, and the model's top-level menu blocks take
// the place of the first one dropped (or, when the form has no menu, stand
// just before the line that closes the form's block).  Everything else in the
// form module is copied line for line, with its own bytes.  The form module
// is replaced only once its whole new text is on disk.
//
// The filtering is pure (MenuFilterForm, MenuFilterModel); MenuReplace and
// MenuModelCopy are the shell around it that asks for the model, reads and
// writes the files and reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/message_log.h"
#include "analysis/project_reader.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/open_dialog.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::tools {

// Kept for the whole run.
struct MenuReplState {
    // The model form chosen last, offered by the next dialog ("" at start).
    std::string G_MenuModelPath;
};

// What menu replacement reaches.
struct MenuReplEnv {
    MenuReplState& state;
    const analysis::ProjectState& project;  // G_FormPath, G_FormDir, G_FormFile, G_ProjPath
    const runtime::ShellValues& shell;      // G_VbVer, QN_Title, G_CrLf
    runtime::QN_PP& pp;                     // PP_QNVB: Operable
    runtime::QN_RSMR& rsmr;                 // the main screen's message line
    runtime::ShellHooks& hooks;             // HelpMsgShow
    analysis::MessageLog& messages;         // MsgBoxLog
    platform::MessageBox& box;              // QN_MsgBox: the questions, not logged
    platform::OpenDialog& dialog;           // the main screen's file-open dialog
    platform::Desktop& desktop;             // the screen's mouse pointer, DoEvents
};

// Results of MenuReplace.
inline constexpr vb::Integer kMenuReplNone = 0;      // cancelled or failed: nothing changed
inline constexpr vb::Integer kMenuReplDone = 1;      // the menus were replaced
inline constexpr vb::Integer kMenuReplGenerate = 2;  // replaced, and the form is to be generated now

// Asks for the model, replaces the form's menus and asks whether to go on
// with the generation.
vb::Integer MenuReplace(MenuReplEnv& env);

// Appends the model's (G_MenuModelPath) top-level menu blocks to work; false
// after a failure, which it has reported.
bool MenuModelCopy(MenuReplEnv& env, std::vector<std::string>& work);

// ---- The filter -------------------------------------------------------------------

// A line of a form module: its text (UTF-8) and its own bytes (Shift-JIS),
// neither with a line end.
struct ModuleLine {
    std::string text;
    std::string raw;
};

// True when the first line is the VERSION line that G_VbVer asks for.
bool MenuVersionOk(std::string_view first_line, std::string_view G_VbVer);
// Without its leading blanks, the line opens a block ("Begin VB.Menu mnuFile")
// or closes one ("End"); the opening line of a menu block.
bool MenuBlockOpens(std::string_view line);
bool MenuBlockCloses(std::string_view line);
bool MenuBlockIsMenu(std::string_view line);

// Gives the next line of a module into line; false at the end.  May throw
// vb::FileError (a line that is not Shift-JIS).
using ModuleLineSource = std::function<bool(ModuleLine& line)>;

enum class MenuFilterEnd {
    Done,
    Unbalanced,   // blocks do not balance, or a menu block is not a child of the form's block
    ModelFailed,  // copy_model answered false
};

// Filters the lines of a form module after its VERSION line into work (raw
// bytes, one entry per line): drops the form's top-level menu blocks and runs
// copy_model once, at the insertion point.
MenuFilterEnd MenuFilterForm(const ModuleLineSource& next,
                             const std::function<bool(std::vector<std::string>&)>& copy_model,
                             std::vector<std::string>& work);

// Appends the top-level menu blocks of a model (its lines after the VERSION
// line) to work: each opening line without its leading blanks, the rest as
// read.  False, with work unchanged, when the model's blocks do not balance.
// Reading stops where the model's form block closes.
bool MenuFilterModel(const ModuleLineSource& next, std::vector<std::string>& work);

}  // namespace korvale::tools
