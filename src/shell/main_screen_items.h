// The event handlers of the main screen's own controls: the 15 body columns
// (control arrays of ten text boxes, element i in shown row i), the six head
// text boxes and the tail item TL_RecordL, the application-type combo box
// HD_AppTypeN, and the cursor-rest box, mode box and body scroll bar.
//
// The item handlers bind each control to its item cell and hand every step to
// the screen library: focus bookkeeping and caret, key filtering, the check
// of an entered value (which calls the item rules), the return of the focus
// to a cell that failed its check, the yellow focus colour.  On top of that
// they run the item's skip gate when it takes the focus, show its prompt in
// the message line (never over a red error), and run its leave routine when
// it loses the focus.  Only the type column opens a list of its own (the data
// type list, asked for by the type button).
//
// Body cell k of shown row i is control 7 + 15 * i + k and edits row TopDe + i
// (cell 7 + 15 * De + k); head items are controls and cells 0 - 6, TL_RecordL
// is control 157 and cell 4507.
#pragma once

#include "runtime/screen_context.h"
#include "runtime/shell_hooks.h"
#include "shell/main_screen.h"
#include "shell/rule_context.h"

namespace korvale::shell {

// What the handlers reach.
struct MainItemsEnv {
    runtime::ScreenContext& sc;  // the main screen's library: record, cells, controls, sound, event pump
    RuleContext& rules;          // skip gates and prompts
    runtime::ShellHooks& hooks;  // the data type list (BD_TypeNm_SList)
    MainScreen& screen;
};

// Attaches the handlers to every item control (body rows 1 to 9 must be
// loaded), the combo box, the cursor-rest box's keys, the mode box and the
// scroll bar.  The cursor-rest box's focus arrival is the library's
// (CursorRestGotFocus).  env must outlive the controls' handlers.
void AttachItemHandlers(MainItemsEnv& env);

}  // namespace korvale::shell
