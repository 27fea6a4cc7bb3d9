// The context of a framework screen's library.  The per-screen routines
// (QN_<Routine>_QNVB and QN_<Routine>_FuncDef) are written once, as functions
// over a ScreenContext; the two screens differ only by what their context
// holds: the screen record and cells, the screen's high-level routines by event
// key, and its per-item routine tables.  The screen's owner (the shell for the
// main screen, the tools for the function-key screen) builds the context at the
// screen's load and fills the tables.
//
// Routines of the library that live in other files reach one another through
// the `library` slots below: a slot is filled by the file that implements the
// routine (install_* functions), and a routine calls a slot only when it is
// filled.  Tests fill them with stand-ins.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event_pump.h"
#include "platform/sound.h"
#include "platform/support_library.h"
#include "platform/windows_api.h"
#include "runtime/message_library.h"
#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::runtime {

struct ScreenContext;

// The screen's high-level routines, by event key.  An empty slot: the screen
// has no routine for that event, and the command does what it does without one.
struct ScreenEventRoutines {
    std::function<Variant()> Select;   // ";Select:"  mode code: 0 stay, 1, 2, 3, 4, 15, other
    std::function<Variant()> UpdateC;  // ";UpdateC:" False: update mode is not entered
    std::function<Variant()> UpdateE;  // ";UpdateE:" result ignored
    std::function<Variant()> Current;  // ";Current:" number of body rows loaded
    std::function<Variant()> Last;     // ";Last:"    rows loaded (Empty: 0)
    std::function<Variant()> Next;     // ";Next:"    rows loaded (Empty: 0)
    std::function<Variant()> Update;   // ";Update:"  code of the next step (1000-1005: server check)
    std::function<Variant()> Close;    // ";Close:"   non-zero: the program ends
    std::function<Variant()> Init;     // ";Init:"
    std::function<Variant(const Variant& value)> Derived;  // the form's ";Derived:"
};

// The high-level routines of one item (one entry per item line, index as in
// CQ).  Body items work on the row in PP.De (PP.De2 while a check runs).
struct ItemRoutines {
    // The item rule: the new value by reference (the rule may rewrite it);
    // Empty, Null or 0 accept, a positive code rejects (error-message routine),
    // a negative code n goes to the message library as "PreCheck" + digits of -n.
    std::function<Variant(ScreenContext& sc, Variant& value)> check;
    // The item's derived value for the current row (Empty reads as Null).
    std::function<Variant(ScreenContext& sc)> derived;
    // Help and selection list (";Help:", ";Slist:"); Empty/Null: nothing chosen.
    std::function<Variant(ScreenContext& sc)> help;
    std::function<Variant(ScreenContext& sc)> slist;
    // The initial value of the item for the current row; empty slot: Null.
    std::function<Variant(ScreenContext& sc)> init_value;
};

// A function key bound to a button of the screen (main screen F5 CM_DetailF,
// function-key screen F12 CM_OkBtn), pressed without Shift.
struct FunctionKeyButton {
    int keycode = 0;
    platform::Control* button = nullptr;
};

// Routines of the screen library kept in other files, called through these
// slots (see the file comment).  The signatures are those of the routines.
struct LibrarySlots {
    // Checks the current item with a value a program supplies (no cursor move).
    std::function<void(ScreenContext& sc, const Variant& CC_NewVal, Integer Pm_Status, Boolean Pm_HandIn)>
        SetCheck;
    // Initial values: all items; the head, tail or current body row (Pm_Px -2
    // all items of the part, a Px that item, -1 nothing, -3 only the row's
    // final derivation).
    std::function<void(ScreenContext& sc)> InitValAll;
    std::function<void(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status)> InitValHd;
    std::function<void(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status)> InitValTl;
    std::function<void(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status)> InitValBdDe;
    // Recalculation: all items, all body rows, the current body row.
    std::function<void(ScreenContext& sc)> RecalcAll;
    std::function<void(ScreenContext& sc)> RecalcBd;
    std::function<void(ScreenContext& sc)> RecalcBdDe;
};

// Everything a per-screen routine reaches.  References outlive the context.
struct ScreenContext {
    QN_RSMR& rsmr;
    ScreenData& screen;
    MessageLibrary& messages;
    platform::Sound& sound;

    // Optional services: an absent one is passed over.
    platform::EventPump* pump = nullptr;
    platform::SupportLibrary* support = nullptr;  // VtqPurgeFilterReq at the end
    platform::WindowsApi* windows = nullptr;      // ImmReleaseContext at the end

    // The screen's high-level routines and item tables.
    ScreenEventRoutines events;
    std::vector<ItemRoutines> items;  // index as CQ; resized to CQ's size
    // The screen's error-message routine for a positive rule code (main screen
    // ItemErrMsg, function-key screen FuncDefErrMsg); its result as text goes
    // into PP.ErrorMsg.
    std::function<Variant(ScreenContext& sc, Integer code)> error_message;

    // Function keys: buttons, and whether F10 runs the End command (main screen).
    std::vector<FunctionKeyButton> function_key_buttons;
    Boolean end_on_f10 = false;
    // The window name given to VtqPurgeFilterReq (the form object, "FR_QNVB").
    std::string form_window;
    // Ends the program after the End command's Close routine said so; the
    // default throws vb::ProgramEnd with kExitAborted.
    std::function<void()> end_program;

    LibrarySlots library;

    ScreenContext(QN_RSMR& rsmr_, ScreenData& screen_, MessageLibrary& messages_, platform::Sound& sound_);

    QN_PP& pp() { return screen.PP; }
    const QN_PP& pp() const { return screen.PP; }
    QN_CP& cp(Integer Px) { return screen.CP.at(static_cast<std::size_t>(Px)); }
    Integer& cl(Integer Px) { return screen.CL.at(static_cast<std::size_t>(Px)); }
    // Last control index of the screen (ControlsC - 1: 157 main, 23 function keys).
    Integer last_tx() const { return screen.PP.ControlsC - 1; }
    // The item control Tx (null when outside the screen or unregistered).
    platform::Control* control(Integer Tx) const;
    platform::Control* cursor_rest() const;
    // The routines of item line `line` (an empty set when out of range).
    const ItemRoutines& item(Integer line) const;
};

// The cell array holds, after its PrpC item cells, the row save area: one spare
// cell, then BodyV cells from PrpC + 1.  Grows the array so the area fits.
void ensure_row_save_area(ScreenData& screen);

// The two screens of the tool, for the dispatchers (main screen first).  A null
// entry is a screen that is not loaded.
struct ScreenSet {
    ScreenContext* QNVB = nullptr;
    ScreenContext* FuncDef = nullptr;
};

}  // namespace korvale::runtime
