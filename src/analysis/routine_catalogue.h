// The routine catalogue: the developer's high-level event routines found in the
// project's code modules, with the alias table of REM EQU lines and the event
// tables that say which routine names are high-level routines.
//
// A catalogue entry is one string:
//   kind + "_" + object + ";" + event + ":" + parameter list + "?" + module path
// kind is "F" for a routine named with the form's base name in front
// (ABC_Qty_Check) and "f" for the others (Qty_Check, ABC_Update); the event is
// the canonical upper-case event ("CHECK"), or "CheckSet" / "CheckCS" when the
// parameter analysis changed it; each parameter is followed by "," ("," alone
// for none).  Example: f_Qty;CHECK:Qty,?C:\APP\ABC.BAS
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::analysis {

// The catalogue of the form being analysed, rebuilt for every form.
struct RoutineCatalogue {
    // Entries in ascending order of their upper-case text, and beside each the
    // routine's name as its header writes it (object_event).
    std::vector<std::string> G_RtnKey;
    std::vector<std::string> G_RtnName;

    // Per-form flags: such a routine was met.  The form start sets them
    // (G_HasFurigana true, the others false).
    bool G_HasNextCtrl = false;  // a NextCtrl item routine, or a Scroll / EScroll screen routine
    bool G_HasSkip = false;      // a Skip item routine
    bool G_HasKeyPreview = false;
    bool G_HasFurigana = true;

    // Working state of the registration in progress, read by the parameter
    // analysis.
    vb::Integer G_RtnKind = 0;   // event code (item events 1-22, screen events 101-135)
    std::string G_RtnFullName;   // the routine's name
    std::string G_ProcKind;      // "Sub " or "Function "
    bool G_ProcPublic = true;
    bool G_ProcStatic = false;

    vb::Integer G_RtnC() const { return static_cast<vb::Integer>(G_RtnKey.size()); }
    // Empties the catalogue and sets the per-form flags to their start values.
    void clear();
};

// The REM EQU aliases of the module being scanned: name (a control's short
// name or the form's base name) = value (the name used inside routine names).
struct AliasTable {
    std::vector<std::string> G_EquName;
    std::vector<std::string> G_EquValue;
    std::string G_FormEqu;  // the alias of the form's base name in this module

    vb::Integer G_EquC() const { return static_cast<vb::Integer>(G_EquName.size()); }
    void clear() {
        G_EquName.clear();
        G_EquValue.clear();
        G_FormEqu.clear();
    }
};

// The name whose alias is name (upper-case comparison, first pair in storing
// order); name itself when none.
std::string EquGet(const AliasTable& aliases, std::string_view name);

// ---- Event tables -------------------------------------------------------------

// Event codes outside the two tables.
inline constexpr vb::Integer kEventGetEvent = 109;  // GETEVENT of a command, menu or key
inline constexpr vb::Integer kEventRelCheck = 111;
inline constexpr vb::Integer kEventGetDblC = 124;
// The first screen event code.
inline constexpr vb::Integer kScreenEventBase = 100;

struct RoutineEvent {
    vb::Integer code;
    std::string_view event;  // canonical upper-case name stored in the catalogue
};

// Events of a data item (codes 1 to 22, the routine flag numbers) and of the
// screen (101 to 135), looked up by the upper-case event of a routine name,
// English or Japanese.  nullptr when the event is not in the table.
const RoutineEvent* ItemEventFind(std::string_view upper_event);
const RoutineEvent* ScreenEventFind(std::string_view upper_event);
// The upper-case names of the database interface routines of a screen, which
// the tool's own model code provides.
bool IsDbInterfaceEvent(std::string_view upper_event);

// ---- Entries --------------------------------------------------------------------

// The entry text.
std::string RtnEntryMake(std::string_view kind, std::string_view object, std::string_view event,
                         std::string_view params, std::string_view module_path);
// Parts of an entry: the object (third character to the ";"), the event (";"
// to ":"), the parameter list (":" to "?") and the module path (after "?").
std::string RtnEntryObject(std::string_view entry);
std::string RtnEntryEvent(std::string_view entry);
std::string RtnEntryParams(std::string_view entry);
std::string RtnEntryModule(std::string_view entry);

// Index of the first entry whose text from its third character begins with
// key (upper-case comparison), -1 when none.
vb::Integer RtnFind(const RoutineCatalogue& catalogue, std::string_view key);
// Appends an entry and moves it forward while the entry before is greater in
// upper case.
void RtnInsertSorted(RoutineCatalogue& catalogue, std::string entry, std::string name);

// The parameter list of the first entry whose object;event: part equals key
// (object + ";" + event + ":", upper-case comparison), with the routine's name
// in name; "\NO" with the name "No_Routine" when none.
std::string RtnParamGet(const RoutineCatalogue& catalogue, std::string& name, std::string_view key);
// The module of the entries whose object;event part begins with search (upper
// case); "X.???" when they lie in different modules; empty when none.
std::string RtnModuleGet(const RoutineCatalogue& catalogue, std::string_view search);

}  // namespace korvale::analysis
