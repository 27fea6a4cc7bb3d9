/*
 * Answers each query by scanning the comma-separated pairs of the two lists from the start.
 * TraceDerivBdEd takes the relation checks first, letting TraceRelBdEd report through flags 3 and
 * 4, then follows the derivations recursively. One DervFlags object passes through the whole walk
 * as both result and stop signal. HasOuterDeriv works apart from this and looks at direct
 * derivations only.
 */
#include "generate/routines/dependency_queries.h"

#include "generate/routines/routine_frame.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// An entry of either list split at its first comma.
struct Pair {
    std::string first;
    std::string second;
};

// Positions count from 1: in "HD_A,BD_B" the comma is at 5, giving Left 4 and Mid from 6. Without
// a comma the second part is empty.
Pair split(const std::string& entry) {
    const vb::Long comma = vb::InStr(entry, ",");
    if (comma == 0) return {entry, {}};
    return {vb::Left(entry, comma - 1), vb::Mid(entry, comma + 1)};
}

bool same_name(const std::string& a, const std::string& b) { return vb::UCase(a) == vb::UCase(b); }

bool both_set(const DervFlags& f) { return f.G_DervFlag1 && f.G_DervFlag2; }

}  // namespace

// No visited names are kept, so the recursion relies on derivation pairs without a cycle.
void TraceDerivBdEd(const GenContext& ctx, const std::string& item, DervFlags& f) {
    const analysis::DerivationLists& lists = ctx.a.derivations;
    for (const std::string& entry : lists.G_RelChk) {
        if (both_set(f)) return;
        const Pair rel = split(entry);
        if (!same_name(rel.first, item)) continue;
        // Both working flags start afresh for each relation check. A part without controls starts
        // as True, so TraceRelBdEd can stop as soon as it finds the other.
        f.G_DervFlag3 = ctx.a.form.G_BdC == 0;
        f.G_DervFlag4 = ctx.a.form.G_EdC == 0;
        TraceRelBdEd(ctx, rel.second, f);
        if (f.G_DervFlag3) f.G_DervFlag1 = true;
        if (f.G_DervFlag4) f.G_DervFlag2 = true;
    }
    for (const std::string& entry : lists.G_Derv) {
        if (both_set(f)) return;
        const Pair pair = split(entry);
        if (!same_name(pair.first, item)) continue;
        const std::string kind = NamePrefix(pair.second);
        if (IsBodyKind(kind)) {
            f.G_DervFlag1 = true;
        } else if (IsEBodyKind(kind)) {
            f.G_DervFlag2 = true;
        } else {
            TraceDerivBdEd(ctx, pair.second, f);
        }
    }
}

void TraceRelBdEd(const GenContext& ctx, const std::string& routine, DervFlags& f) {
    for (const std::string& entry : ctx.a.derivations.G_RelChk) {
        const Pair rel = split(entry);
        if (!same_name(rel.second, routine)) continue;
        const std::string kind = NamePrefix(rel.first);
        if (IsBodyKind(kind)) {
            f.G_DervFlag3 = true;
            if (f.G_DervFlag4) return;
        } else if (IsEBodyKind(kind)) {
            f.G_DervFlag4 = true;
            if (f.G_DervFlag3) return;
        }
    }
}

vb::Boolean HasOuterDeriv(const GenContext& ctx, const std::string& item) {
    const std::string own_kind = NamePrefix(item);
    const bool own_in_rows = IsBodyKind(own_kind) || IsEBodyKind(own_kind);
    for (const std::string& entry : ctx.a.derivations.G_Derv) {
        const Pair pair = split(entry);
        if (!same_name(pair.first, item)) continue;
        // For an item in the detail rows any derivation counts, whatever its target.
        if (own_in_rows) return true;
        const std::string target_kind = NamePrefix(pair.second);
        if (!IsBodyKind(target_kind) && !IsEBodyKind(target_kind)) return true;
    }
    return false;
}

}  // namespace korvale::generate::routines
