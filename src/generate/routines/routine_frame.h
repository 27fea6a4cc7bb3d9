// What every writer of the per-screen library's item and command routines
// shares: the names that its templates put into the VB text, the routine head
// and end, the two ways a line is printed, the lookup and call of a developer's
// high-level routine, the emission condition of a command routine, the
// recurring warnings, and the status-line clearing block.
//
// Each routine family has one writer of its own, a plain function over the
// generation context; it prints to the current output (the library module)
// and keeps nothing between calls.  Its templates are the VB lines it prints,
// joined from the names below:
//
//     const Names n(ctx);
//     Line(ctx, "   If QN_MsgLibrary(" + n.PP + ", \"Cancel\") Then " + ...);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// The texts that stand in a routine template for the form being generated.
struct Names {
    explicit Names(const GenContext& ctx);

    std::string FormBase;   // form name less "FR_"
    std::string FormName;
    std::string FormRef;    // how generated code names the form
    std::string PP;         // "PP_<FormBase>": the screen record
    std::string CP;         // "CP_<FormBase>": the item cells
    std::string CL;         // "CL_<FormBase>": the colour codes

    // How framework routines are called (after the routine name).
    std::string CallArgs;
    std::string CallArgs2;
    std::string CallNoArgs2;
    std::string CallEmpty2;
    std::string CtlExpr;    // "QN_Controls(PP_<FormBase>.CtB " or "PP_<FormBase>.TheControls(1 "

    // Counts and first indexes of the parts, as decimal text.
    std::string HdN, BdN, EdN, TlN;
    std::string BdC, EdC;
    std::string BdTx, EdTx, TlTx, TxC;
    std::string BdPx, EdPx, TlPx, PxC;
    std::string BodyRows, EBodyRows;
};

// ---- Routine frame -----------------------------------------------------------------

// "QN_<Word>_<FormBase>": a routine written once per form.
std::string RoutineName(const GenContext& ctx, std::string_view word);
// "QN_<Word>_<FormBase>_<Name>": a routine written per item or developer routine.
std::string ItemRoutineName(const GenContext& ctx, std::string_view word, std::string_view name);

// The head line: kind ("Sub", "Function" or "Static Function"), the name, the
// parameters in parentheses, " As " and the type for a function, and the
// comment that marks the routine as generated.
std::string RoutineHead(std::string_view kind, std::string_view name, std::string_view params,
                        std::string_view type = {});
// The closing line ("End Sub" or "End Function" by kind) and one empty line.
void EndRoutine(GenContext& ctx, std::string_view kind);

// A line printed as it stands.
void Line(GenContext& ctx, std::string_view text);
// A line that carries a built argument or declaration list: printed through
// the long-line writer, which breaks a line of 500 characters or more.
void CallLine(GenContext& ctx, std::string_view text);

// n blanks: the indentation of a line (three per level of nesting).
std::string Ind(int n);

// ---- Items and controls --------------------------------------------------------------

// The kind of an item name: its first three characters in upper case.
std::string NamePrefix(std::string_view name);
// HD_, BD_, ED_, TL_: an item with a control on the form.
bool IsControlItemKind(std::string_view prefix);
// Those and the virtual kinds HV_, BV_, EV_, TV_.
bool IsDataItemKind(std::string_view prefix);
// BD_ or BV_; ED_ or EV_.
bool IsBodyKind(std::string_view prefix);
bool IsEBodyKind(std::string_view prefix);

// The names of the control table in its order, trailing blanks removed, each
// name once (the elements of a control array share one).
std::vector<std::string> ControlNames(const GenContext& ctx);

// Character k (1 to 10) of the Aux option characters.
std::string Aux(const GenContext& ctx, int k);

// ---- Developer's high-level routines -----------------------------------------------

// The parameter list of the developer's routine of a form-level event
// ("<FormBase>;<Event>:") and its name; "\NO" and "No_Routine" when none.
std::string FormRoutine(const GenContext& ctx, std::string_view event, std::string& routine);
// The same for an item-level event ("<Short>;<Event>:").
std::string ItemRoutine(const GenContext& ctx, std::string_view short_name, std::string_view event,
                        std::string& routine);
inline constexpr std::string_view kNoRoutine = "\\NO";

// The call of a developer's routine as one line through the long-line writer:
// head (indentation and target), the routine, its arguments made of params
// for the own item with flags, and tail.
void RoutineCallLine(GenContext& ctx, std::string_view head, const std::string& routine, const std::string& params,
                     const std::string& own_item, vb::Integer flags, std::string_view tail = {});

// ---- Emission condition and warnings ----------------------------------------------

// A command routine is written when the form has CM_<Cmd> or MN_<Cmd>, or a
// function key carries the event.
bool CommandWanted(const GenContext& ctx, std::string_view cmd);

// The recurring warnings (the message-and-log routine; generation goes on).
void WarnRoutineNotCalled(GenContext& ctx, std::string_view cmd);     // 64
void WarnRoutineNeeded(GenContext& ctx, std::string_view cmd);        // 48
void WarnRoutineAdvised(GenContext& ctx, std::string_view cmd);       // 64
void WarnItemRoutineToWrite(GenContext& ctx, std::string_view event);  // 48
void WarnControlNeeded(GenContext& ctx, std::string_view event);      // 48
void WarnSingleScroll(GenContext& ctx, std::string_view function_word);  // 48
void WarnCustomerSystem(GenContext& ctx, std::string_view function);  // 16

// ---- Recurring blocks ------------------------------------------------------------

// Clears the status line at the indentation: one line in flavour "kef" (Text
// of a text box, else Caption), two lines in the others, none when the form
// has no status line.
void StatusClearBlock(GenContext& ctx, int indent);

// The confirmation of a command routine, without its indentation:
// "If [Not ]QN_MsgLibrary(PP_<FormBase>, "<Key>") Then QN_<Word>_<FormBase> = Cn_CuCurrent: Exit Function".
std::string ConfirmLine(const GenContext& ctx, std::string_view key, std::string_view word, bool negated = false);

}  // namespace korvale::generate::routines
