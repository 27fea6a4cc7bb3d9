/*
 * Cuts the item table into the ranges of the four parts and finds the cell that belongs to an
 * entry. PartEntriesOf sets the bounds from the analysis counts, and the other functions read the
 * table through them, so the counts must be final first. MarkPartDerivations walks such a range
 * and leaves its result both in the derivation marks and in its return value.
 */
#include "generate/routines/section_entries.h"

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

PartEntries PartEntriesOf(const GenContext& ctx, const std::string& code) {
    const analysis::ItemTable& t = ctx.a.items;
    const analysis::FormState& f = ctx.a.form;
    const auto size = static_cast<vb::Integer>(t.G_Item.size());
    const auto bd_px = static_cast<vb::Integer>(ctx.a.counts.G_BdPx);
    PartEntries p;
    p.code = code;
    p.fixed = code == "HD_" || code == "TL_";
    vb::Integer items = 0;
    if (code == "HD_") {
        p.first = 0;
        p.controls = f.G_HdC;
        items = t.G_HdN;
    } else if (code == "BD_") {
        p.first = bd_px;
        p.controls = f.G_BdC;
        items = t.G_BdN;
    } else if (code == "ED_") {
        p.first = static_cast<vb::Integer>(bd_px + t.G_BdN);
        p.controls = f.G_EdC;
        items = t.G_EdN;
    } else {
        p.first = static_cast<vb::Integer>(bd_px + t.G_BdN + t.G_EdN);
        p.controls = f.G_TlC;
        items = static_cast<vb::Integer>(size - p.first);
    }
    // Keeps the range inside the table: first 8 with 5 items in a table of 10 ends at 10, and a
    // first entry beyond the table gives an empty range.
    p.end_items = std::clamp<vb::Integer>(static_cast<vb::Integer>(p.first + items), p.first, std::max(p.first, size));
    p.end_controls = std::min<vb::Integer>(static_cast<vb::Integer>(p.first + p.controls), p.end_items);
    return p;
}

std::string PartEntries::item(const GenContext& ctx, vb::Integer k) const {
    return analysis::ItemEntryName(ctx.a.items.G_Item[static_cast<std::size_t>(k)]);
}

// The table holds a row's items once, so past the body its index no longer equals the cell index.
// With first 30 and G_EdPx 200, entry 32 gives "202".
std::string PartEntries::px0(const GenContext& ctx, vb::Integer k) const {
    const analysis::PartCounts& c = ctx.a.counts;
    if (code == "ED_") return std::to_string(k - first + c.G_EdPx);
    if (code == "TL_") return std::to_string(k - first + c.G_TlPx);
    return std::to_string(k);
}

bool PartEntries::repeats(const GenContext& ctx, vb::Integer k) const {
    return k > 0 && vb::UCase(item(ctx, k)) == vb::UCase(item(ctx, static_cast<vb::Integer>(k - 1)));
}

bool MarkPartDerivations(GenContext& ctx, const PartEntries& part) {
    DerivedMarkClear(ctx);
    bool noted = false;
    for (vb::Integer k = part.first; k < part.end_items; ++k) {
        if (part.fixed && k > part.first && part.repeats(ctx, k)) continue;
        const std::string item = part.item(ctx, k);
        // No early return on a hit, since each later item may add marks of its own.
        if (HasOuterDeriv(ctx, item) && DerivedCheckFun(ctx, item)) noted = true;
    }
    return noted;
}

}  // namespace korvale::generate::routines
