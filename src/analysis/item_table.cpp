/*
 * Keeps what is known of each form item in one fixed-column string and takes it apart again by
 * offset, so the code that writes an entry and the code that reads it must agree on the columns to
 * the character. ItemEntryMake lays an entry out with its flags blank, ItemRtnFlagSet later turns
 * blanks into "1" in place, and ItemRtnFlagGet reads them back. The lookups scan from the front
 * and compare names in upper case.
 */
#include "analysis/item_table.h"

#include <cstdio>

#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

constexpr std::string_view kFlagKinds[kRoutineFlagCount] = {
    "Open",   "InitVal",  "Skip",     "Prompt",  "Help",     "SList",      "RelInf",   "Master",
    "Check",  "Derived",  "Term",     "Close",   "BeginPrg", "Init",       "NextCtrl", "UnPrompt",
    "GetEvent", "CheckC", "DerivedC", "DblClick", "KeyPreview", "Furigana",
};

std::string_view tail_from(std::string_view entry, std::size_t offset) {
    // An entry that ends at or before offset gives an empty view; substr alone would throw for a
    // shorter one. The view points into entry and must not outlive it.
    return entry.size() > offset ? entry.substr(offset) : std::string_view();
}

bool equal_upper(std::string_view a, std::string_view b) { return vb::SameUpper(a, b); }

}  // namespace

std::string_view RoutineFlagKind(vb::Integer n) {
    if (n < 1 || n > kRoutineFlagCount) return {};
    return kFlagKinds[n - 1];
}

void ItemTable::clear() {
    G_Item.clear();
    G_ItemAttr.clear();
    G_HdN = G_BdN = G_EdN = G_TlN = 0;
    G_ItemTotalN = 0;
}

std::string ItemEntryMake(vb::Integer number, std::string_view row_tag, std::string_view item_name) {
    char digits[16];
    // The format pads but does not cut: 7 gives "007", while 1000 would take four characters and
    // shift every later column, so number must not exceed 999.
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(number));
    std::string entry = digits;
    entry.append(kRoutineFlagCount, ' ');
    std::string tag(row_tag.substr(0, kItemTagWidth));
    tag.resize(kItemTagWidth, ' ');
    entry += tag;
    entry += item_name;
    return entry;
}

std::string ItemRowTag(vb::Integer index) {
    std::string tag = "(" + std::to_string(index) + ") ";
    return tag.substr(0, kItemTagWidth);
}

vb::Integer ItemEntryNumber(std::string_view entry) {
    return static_cast<vb::Integer>(vb::Val(entry.substr(0, kItemNumberWidth)));
}

std::string ItemEntryName(std::string_view entry) { return std::string(tail_from(entry, kItemNameOffset)); }

std::string ItemEntryShortName(std::string_view entry) { return std::string(tail_from(entry, kItemShortOffset)); }

std::string ItemEntryRowTag(std::string_view entry) {
    if (entry.size() <= kItemTagOffset) return {};
    return std::string(entry.substr(kItemTagOffset, kItemTagWidth));
}

vb::Integer ItemNoGet(const ItemTable& table, std::string_view item_name) {
    for (const auto& entry : table.G_Item) {
        if (equal_upper(tail_from(entry, kItemNameOffset), item_name)) return ItemEntryNumber(entry);
    }
    return -1;
}

vb::Boolean ItemRtnFlagGet(const ItemTable& table, std::string_view short_name, vb::Integer n) {
    if (n < 1 || n > kRoutineFlagCount) return false;
    for (const auto& entry : table.G_Item) {
        if (equal_upper(tail_from(entry, kItemShortOffset), short_name)) {
            // Flag 3 is at offset 3 + 3 - 1 = 5. The first match decides, even when a later entry
            // of the same short name differs.
            const std::size_t column = kItemFlagsOffset + static_cast<std::size_t>(n) - 1;
            return entry.size() > column && entry[column] == '1';
        }
    }
    return false;
}

void ItemRtnFlagSet(ItemTable& table, std::string_view short_name, vb::Integer n) {
    if (n < 1 || n > kRoutineFlagCount) return;
    const std::size_t column = kItemFlagsOffset + static_cast<std::size_t>(n) - 1;
    for (auto& entry : table.G_Item) {
        // There is no break after a match, because several entries can share a short name and each
        // gets the flag.
        if (entry.size() > column && equal_upper(tail_from(entry, kItemShortOffset), short_name)) {
            entry[column] = '1';
        }
    }
}

vb::Integer FuncKeyIndexGet(const FuncKeyTable& table, std::string_view event_name) {
    const std::string wanted = vb::UCase(event_name);
    for (vb::Integer slot = 1; slot <= kFuncKeySlots; ++slot) {
        if (vb::UCase(table.G_FuncKey[static_cast<std::size_t>(slot)]) == wanted) return slot;
    }
    return -1;
}

}  // namespace korvale::analysis
