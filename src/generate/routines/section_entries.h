// The entries of one part of the form in the item table: the head items
// first, then the items of one body row, of one extended-body row, and the
// tail items; within each part the items with a control come first.  The
// part routines (initial values, recalculation, set-check) walk them.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

struct PartEntries {
    std::string code;            // "HD_", "BD_", "ED_" or "TL_"
    bool fixed = false;          // head or tail
    vb::Integer first = 0;       // index of the part's first entry
    vb::Integer controls = 0;    // entries with a control
    vb::Integer end_controls = 0;
    vb::Integer end_items = 0;   // one past the part's last entry

    // The full name of entry k.
    std::string item(const GenContext& ctx, vb::Integer k) const;
    // The cell index of entry k in the first row, as decimal text.
    std::string px0(const GenContext& ctx, vb::Integer k) const;
    // Entry k has the name of the entry before it (an option-button group).
    bool repeats(const GenContext& ctx, vb::Integer k) const;
};

PartEntries PartEntriesOf(const GenContext& ctx, const std::string& code);

// Clears the derivation marks and marks the derivations that start at the
// part's items and reach beyond the detail rows; true when one was marked, so
// that the part has its ...Sub recalculation routine.  In the head and the
// tail an entry that repeats the name before it counts once.  A derivation the
// form's scrolling refuses is not marked and does not count.
bool MarkPartDerivations(GenContext& ctx, const PartEntries& part);

}  // namespace korvale::generate::routines
