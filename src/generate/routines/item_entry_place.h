// Where an entry of the item table stands on the screen.  The table lists
// the head items, the items of one body row, of one extended-body row and the
// tail items, each part with its controls first and in control order; so the
// entry's index tells its number within its part, its control index in the
// first shown row and its cell index in the first data row.
#pragma once

#include <cstddef>
#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

struct EntryPlace {
    std::string kind;        // the name's prefix in upper case ("HD_", "BV_", ...)
    std::string name;        // full name
    std::string short_name;  // the name less its prefix
    vb::Long k = 0;          // number within its part
    vb::Long tx = 0;         // control index in the first shown row
    vb::Long px = 0;         // cell index in the first data row
};

// The place of entry j (0-based).
EntryPlace EntryPlaceOf(const GenContext& ctx, std::size_t j);

// True when routine flag n (1 to 22) of the entry is set.
bool EntryFlag(const std::string& entry, vb::Integer n);

}  // namespace korvale::generate::routines
