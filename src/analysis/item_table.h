// The item table and the function-key table of the form being processed.
//
// The item table has one entry per item line of the summary file (one per
// button of an option-button group).  An entry of G_Item is one string with
// fixed columns that the generators read directly:
//   columns 1-3   number of the item within its part ("000", "001" ...)
//   columns 4-25  22 routine flags, "1" or blank (flag n in column 3 + n)
//   columns 26-29 row tag: "(0) " ... for head and tail controls, else 4 blanks
//   column 30 on  item name <kind>_<short name>; the short name from column 33
// G_ItemAttr holds the item's attribute text beside it: "- " (control) or "V "
// (virtual item) and the attribute tokens of the item line, ending in a blank.
//
// The function-key table has slots 1 to 24: F1-F12, then shift + F1-F12.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::analysis {

// Routine flags of an item: the flag numbers n (column 3 + n).
enum RoutineFlag : vb::Integer {
    kFlagOpen = 1,
    kFlagInitVal = 2,
    kFlagSkip = 3,
    kFlagPrompt = 4,
    kFlagHelp = 5,
    kFlagSList = 6,
    kFlagRelInf = 7,
    kFlagMaster = 8,
    kFlagCheck = 9,
    kFlagDerived = 10,
    kFlagTerm = 11,
    kFlagClose = 12,
    kFlagBeginPrg = 13,
    kFlagInit = 14,
    kFlagNextCtrl = 15,
    kFlagUnPrompt = 16,
    kFlagGetEvent = 17,
    kFlagCheckC = 18,
    kFlagDerivedC = 19,
    kFlagDblClick = 20,
    kFlagKeyPreview = 21,
    kFlagFurigana = 22,
};
inline constexpr vb::Integer kRoutineFlagCount = 22;

// Column heads of the flags in the documentation report, flag 1 first.
inline constexpr std::string_view kRoutineFlagLetters = "OVkPHSRMcdTXBINUGCDLKF";

// Routine kind (event part of a high-level routine) of flag n, 1 to 22.
std::string_view RoutineFlagKind(vb::Integer n);

// Fixed columns of an entry (0-based offsets into the string).
inline constexpr std::size_t kItemNumberWidth = 3;
inline constexpr std::size_t kItemFlagsOffset = 3;
inline constexpr std::size_t kItemTagOffset = 25;
inline constexpr std::size_t kItemTagWidth = 4;
inline constexpr std::size_t kItemNameOffset = 29;   // column 30
inline constexpr std::size_t kItemShortOffset = 32;  // column 33

struct ItemTable {
    std::vector<std::string> G_Item;      // entries, in the order of the item lines
    std::vector<std::string> G_ItemAttr;  // attribute text of each entry
    // Entries per part, virtual items included, and their sum after the merge;
    // the loading step raises G_ItemTotalN for each provisional row it adds.
    vb::Integer G_HdN = 0;
    vb::Integer G_BdN = 0;
    vb::Integer G_EdN = 0;
    vb::Integer G_TlN = 0;
    vb::Integer G_ItemTotalN = 0;

    vb::Integer G_ItemN() const { return static_cast<vb::Integer>(G_Item.size()); }
    void clear();
};

// The entry text: number formatted "000", 22 blank flags, the row tag (four
// characters) and the item name.
std::string ItemEntryMake(vb::Integer number, std::string_view row_tag, std::string_view item_name);
// The row tag of button i of a head or tail item: "(" & i & ") " cut to four
// characters ("(0) ", "(10)").
std::string ItemRowTag(vb::Integer index);

// Parts of an entry.
vb::Integer ItemEntryNumber(std::string_view entry);
std::string ItemEntryName(std::string_view entry);       // from column 30
std::string ItemEntryShortName(std::string_view entry);  // from column 33
std::string ItemEntryRowTag(std::string_view entry);

// Number (columns 1-3) of the first entry whose name equals item_name in upper
// case; -1 when none.  For an option-button group, the number of its first
// button.
vb::Integer ItemNoGet(const ItemTable& table, std::string_view item_name);
// True when the first entry whose short name equals short_name (upper case)
// has flag n set; false when there is none.
vb::Boolean ItemRtnFlagGet(const ItemTable& table, std::string_view short_name, vb::Integer n);
// Sets flag n in every entry whose short name equals short_name (upper case).
// A flag number outside 1 to 22 changes nothing.
void ItemRtnFlagSet(ItemTable& table, std::string_view short_name, vb::Integer n);

// ---- Function keys -----------------------------------------------------------

inline constexpr vb::Integer kFuncKeySlots = 24;

struct FuncKeyTable {
    // Slots 1 to 24 (index 0 unused): the event name, "" or "-" for none.
    std::array<std::string, kFuncKeySlots + 1> G_FuncKey;

    void clear() { G_FuncKey.fill(std::string()); }
};

// First slot (1 to 24) whose event equals event_name in upper case; -1 when
// none.  The empty name finds the first empty slot.
vb::Integer FuncKeyIndexGet(const FuncKeyTable& table, std::string_view event_name);

}  // namespace korvale::analysis
