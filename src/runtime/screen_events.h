// The high-level routines of the tool's two screens, by event key, put into
// their screens' contexts: the main screen reaches the shell's routines
// (through the hook table, read at each call), the function-key screen the
// routines of the function-key tools.
#pragma once

#include <functional>
#include <string>

#include "platform/control.h"
#include "runtime/screen_context.h"

namespace korvale::runtime {

// Fills the main screen's event keys from the shell's hook table
// (sc.messages.hooks): ";Select:" PrjOpenNext, ";UpdateC:" ScrAfterLoad,
// ";UpdateE:" ScrReadyInput, ";Last:" SmrRowsRebuildA, ";Next:"
// SmrRowsRebuildB, ";Update:" GenExecute, ";Close:" ProcAbort, ";Init:"
// ScrHookTrue, the form's ";Derived:" EditMenu_Event; ";Current:" is `current`
// (the summary-table loader).  F5 clicks `detail_button` (CM_DetailF), F10
// runs the End command.
void install_qnvb_event_routines(ScreenContext& sc, std::function<Variant()> current,
                                 platform::Control* detail_button);

// The routines of the function-key tools that the function-key screen's
// library calls.  The tools fill the table load and the event-name rule; the
// others have their fixed behaviour below.
struct FuncDefServices {
    // ";Current:": copies the function-key table into the event-name column; 24.
    std::function<Integer()> FuncDefGridLoad;
    // Rule of BD_EVENTNM: Null or "" becomes "-"; 0 accepted, 1 rejected.
    std::function<Integer(Variant& value)> FuncDefEventChk;
};

// ";Last:" and ";Next:": nothing found (Empty).
Variant FuncDefNullRtn1();
Variant FuncDefNullRtn2();
// ";Close:" and the form's unload: 1, the order to end.
Integer FuncDefConstOne();
// Error message of the event-name rule: a beep and a box; True.
Boolean FuncDefErrMsg(ScreenContext& sc, Integer code);
// Initial value of BD_FUNCNUM in row 0-23: "F1" .. "F12", "SF1" .. "SF12".
std::string FuncKeyLabelGet(Integer row);
// Initial value of BD_EVENTNM.
std::string FuncDefEmptyGet();

// Fills the function-key screen's event keys, its item routines and its
// error-message routine; F12 clicks `ok_button` (CM_OkBtn).
void install_funcdef_routines(ScreenContext& sc, const FuncDefServices& services, platform::Control* ok_button);

}  // namespace korvale::runtime
