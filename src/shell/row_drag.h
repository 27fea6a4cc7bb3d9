// Row drag and drop on the main screen: the name cell of a row (BD_ObjAbbr)
// is its handle.  Dropped on the name cell of another row the row moves just
// before that row; dropped on the bare form below the shown rows it moves to
// the end.  While a row is dragged its name cell is highlighted and the
// message line says what is moving; with the pointer in the bare form above
// or below the shown rows (or on the name-column header) the rows scroll one
// row per 300 ms.  A move that involves an incomplete row or would break the
// order of the prefixes (head, body, extended body, tail) is refused, one that
// changes nothing is reported, and any other is confirmed first (except in the
// customer variant VARNOK, which beeps instead of asking).
//
// This module also holds the small handlers of the main screen that cancel a
// drag, swallow keys sent to the form, or return the cursor.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "runtime/screen_context.h"
#include "runtime/shell_hooks.h"
#include "shell/main_screen.h"
#include "shell/rule_context.h"
#include "shell/startup_init.h"

namespace korvale::shell {

// The drag message follows the dragged row's name.
inline constexpr const char* kDragMessage = " をドラッグアンドドロップ操作で移動しています。";

struct RowDragState {
    Integer G_DragScroll = 0;               // 0 none, 1 one row up per tick, 2 one row down
    platform::Control* G_DragCtl = nullptr;  // the highlighted name control
    std::string G_DragName;                 // the dragged name, trimmed
};

struct RowDragEnv {
    runtime::ScreenContext& sc;  // the main screen's library
    MainScreen& screen;
    RuleContext& rules;          // row values, G_SmrMissing
    StartupState& startup;       // G_DragDe, G_DragEdge
    RowDragState& state;
    platform::MessageBox& box;
    const runtime::ShellValues& shell;  // QN_Title
    const bool& G_SpecVarnok;
};

// Index: the shown row of the name control under the pointer, -1 for the form
// and the name-column header; state: platform::vbEnter, vbLeave, vbOver.
void RowDragOver(RowDragEnv& env, int Index, platform::Control& Source, float Y, int State);
void RowDragDrop(RowDragEnv& env, int Index, float Y);
// One scroll step of a drag (every tick of the start-up timer).
void DragMoveShow(RowDragEnv& env);

// Attaches the drag handlers of the name cells, the form and the header, the
// cancelling drops of the other controls, and the key and click handlers
// of the form, the banner and the frames.  env must outlive them.
void AttachDragHandlers(RowDragEnv& env);

}  // namespace korvale::shell
