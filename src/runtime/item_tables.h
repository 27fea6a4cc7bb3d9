// The item tables of the tool's two screen libraries: which items have a
// check routine, which items start a derivation block and what it derives,
// the relation checks with the items they involve, and the order in which a
// body row and the head are derived.  These are fixed data of each screen's
// library; the routines they name (item rules, derived values, relation
// rules) come from the screen's context (ScreenContext::items) and, for the
// main screen's relation rules, from the shell's hook table.
//
// Items are numbered by their item line (the index in CQ and in
// ScreenContext::items): the head items, then the body items of a row, then
// the tail items.  Neither screen has an extended body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/screen_context.h"
#include "runtime/shell_hooks.h"

namespace korvale::runtime {

// Item lines of the main screen FR_QNVB.
namespace qnvb {
inline constexpr Integer HD_Project = 0;
inline constexpr Integer HD_ProjExt = 1;
inline constexpr Integer HD_AppTypeN = 2;
inline constexpr Integer HD_DataC = 3;
inline constexpr Integer HD_DenbunC = 4;
inline constexpr Integer HD_BodyC = 5;
inline constexpr Integer HD_BodyB = 6;
inline constexpr Integer BD_Prefix = 7;
inline constexpr Integer BD_ObjAbbr = 8;
inline constexpr Integer BD_ObjExt = 9;
inline constexpr Integer BD_InOutM = 10;
inline constexpr Integer BD_TypeNm = 11;
inline constexpr Integer BD_Length1 = 12;
inline constexpr Integer BD_Length2 = 13;
inline constexpr Integer BD_AutoEnt = 14;
inline constexpr Integer BD_Align = 15;
inline constexpr Integer BD_Fixed = 16;
inline constexpr Integer BD_Class = 17;
inline constexpr Integer BD_PreCheck = 18;
inline constexpr Integer BD_BlockNo = 19;
inline constexpr Integer BD_FormatCh = 20;
inline constexpr Integer BD_SLISTPRM = 21;
inline constexpr Integer TL_RecordL = 22;
inline constexpr Integer TV_MaxBlock = 23;
}  // namespace qnvb

// Item lines of the function-key screen FR_FuncDef.
namespace funcdef {
inline constexpr Integer BD_FUNCNUM = 0;
inline constexpr Integer BD_EVENTNM = 1;
}  // namespace funcdef

// One step of a derivation sequence: DerivedFrom takes `from` first when it
// is not empty, then the item's derived routine runs.
struct DerivationStep {
    std::string from;
    Integer line = 0;
};

// What a change of an origin item derives.
struct DerivationBlock {
    Integer origin = 0;       // item line
    std::string origin_name;  // DerivedOrigin: the name in upper case
    std::vector<DerivationStep> steps;
};

// A relation check: its number n (its marker is the character with code n),
// the items it involves in the rule's argument order, and the rule: the
// values of those items in; Empty, Null or 0 when the relation holds.
struct RelationCheck {
    Integer n = 0;
    std::string name;
    std::vector<Integer> lines;
    std::function<Variant(ScreenContext& sc, const std::vector<Variant>& values)> rule;
};

struct ScreenItemTables {
    std::vector<Integer> checked;  // item lines that have a check routine
    std::vector<DerivationBlock> blocks;
    std::vector<RelationCheck> relations;
    // Per item line: the numbers n of the relation checks its check runs, in order.
    std::vector<std::vector<Integer>> relations_of;
    std::vector<DerivationStep> row_derivation;   // every derived item of a body row
    std::vector<DerivationStep> head_derivation;  // of the head
    // The body-row recalculation empties DerivedOrigin (main screen).
    bool row_recalc_clears_origin = false;
    // Deriving a body row beyond the rows in use whose items all hold their
    // initial value (Null) changes no item of the row, and no item outside the
    // body once such a row has been derived: the row's derived routines answer
    // Null for it and the others read only the rows in use.  Its one effect is
    // on the row's in/out codes, the same for every such row (main screen).
    bool empty_rows_derive_alike = false;

    bool has_check(Integer line) const;
    const DerivationBlock* block_of(Integer line) const;
    const RelationCheck* relation(Integer n) const;
    const std::vector<Integer>& relations_of_line(Integer line) const;
};

// The tables of the screen of the context, chosen by its MainForm ("QNVB",
// "FUNCDEF"); a screen without tables of its own gets empty tables with a
// check routine for every item line.
const ScreenItemTables& screen_item_tables(const ScreenContext& sc);
const ScreenItemTables& qnvb_item_tables();
const ScreenItemTables& funcdef_item_tables();

// ---- Item lines and cells ------------------------------------------------------

enum class ItemPart { Head, Body, Tail };
ItemPart item_part(const QN_PP& pp, Integer line);
// The cell of an item line: body items in row PP.De.
Integer item_px(const QN_PP& pp, Integer line);
// The item line of a cell (-1 outside the head, body and tail).
Integer item_line_of_px(const QN_PP& pp, Integer Px);
// The item line shown by control Tx (-1 for no item control).
Integer item_line_of_tx(const QN_PP& pp, Integer Tx);
// The current value of an item line in row PP.De.
const Variant& item_value(ScreenContext& sc, Integer line);

// ---- The main screen's routines from the shell --------------------------------

// Fills the main screen's item routines (rules, derived values, help, the
// type list) and its error-message routine from the shell's hook table
// (sc.messages.hooks, read at each call), with the arguments the main
// screen's library passes them.
void install_qnvb_item_routines(ScreenContext& sc);

}  // namespace korvale::runtime
