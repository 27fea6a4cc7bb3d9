/*
 * Turns an index into the item table into a place on the screen. The kind, taken from the name's
 * prefix, selects the part; subtracting the entries of the parts before it gives the number within
 * the part, from which the control and cell indexes follow.
 */
#include "generate/routines/item_entry_place.h"

#include "analysis/item_table.h"
#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

EntryPlace EntryPlaceOf(const GenContext& ctx, std::size_t j) {
    const std::string& entry = ctx.a.items.G_Item.at(j);
    EntryPlace p;
    p.name = vb::RTrim(analysis::ItemEntryName(entry));
    p.kind = NamePrefix(p.name);
    p.short_name = vb::Mid(p.name, 4);
    const analysis::PartCounts& c = ctx.a.counts;
    const vb::Long at = static_cast<vb::Long>(j);
    const vb::Long head = c.G_BdPx;  // entries of the head
    const vb::Long body = ctx.a.items.G_BdN;
    const vb::Long ebody = ctx.a.items.G_EdN;
    if (IsBodyKind(p.kind)) {
        p.k = at - head;
        p.tx = c.G_BdTx + p.k;
        p.px = at;
    } else if (IsEBodyKind(p.kind)) {
        // With 3 head, 4 body and 2 extended-body entries, index 8 gives k = 1.
        p.k = at - head - body;
        p.tx = c.G_EdTx + p.k;
        p.px = c.G_EdPx + p.k;
    } else if (p.kind == "TL_" || p.kind == "TV_") {
        p.k = at - head - body - ebody;
        p.tx = c.G_TlTx + p.k;
        p.px = c.G_TlPx + p.k;
    } else {
        p.k = at;
        p.tx = c.G_HdTx + at;
        p.px = c.G_HdPx + at;
    }
    return p;
}

// Flag 1 sits at the offset itself; an entry too short to hold the flag reads as unset.
bool EntryFlag(const std::string& entry, vb::Integer n) {
    const std::size_t at = analysis::kItemFlagsOffset + static_cast<std::size_t>(n) - 1;
    return at < entry.size() && entry[at] == '1';
}

}  // namespace korvale::generate::routines
