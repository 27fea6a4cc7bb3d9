// The walks over the derivation pairs and the derivation blocks.
#include <string_view>
#include <utility>

#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "analysis/routine_catalogue.h"
#include "generate/routines/call_builder.h"
#include "generate/routines/dependency_queries.h"
#include "generate/routines/derivation_calls.h"
#include "generate/routines/routine_frame.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::generate::routines {

namespace {

// Turns a list of "source,target" pairs into generated Basic lines that call the Derived routine
// of every item depending on a changed one. Marks in G_DervSrc select the pairs in play,
// DerivedPickUp condenses the marked pairs into a list of distinct targets, and the generators
// order that list so that a deriving item is called before what it derives. All of this state
// lives in GenState, so the steps depend on their order: marks first, then DerivedInit, then
// DerivedPickUp. GenRecalcCall runs the whole sequence for one item, while GenDerivedSub and
// GenDerived work on the marks they find.
constexpr vb::Integer kTargetStep = 50;

const std::vector<std::string>& pairs(const GenContext& ctx) { return ctx.a.derivations.G_Derv; }

std::string source_of(const std::string& pair) {
    // InStr counts from 1 and gives 0 when there is no comma. For "HD_A,BD_B" it gives 5, so the
    // source is the first 4 characters and the target starts at character 6. An entry without a
    // comma is all source and has an empty target.
    const vb::Long comma = vb::InStr(pair, ",");
    return comma == 0 ? pair : vb::Left(pair, comma - 1);
}

std::string target_of(const std::string& pair) {
    const vb::Long comma = vb::InStr(pair, ",");
    return comma == 0 ? std::string() : vb::Mid(pair, comma + 1);
}

// Names are compared without regard to case throughout the walks, so pairs and item names may
// differ in capitals.
bool same_name(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

bool is_row_name(const std::string& name) {
    const std::string kind = NamePrefix(name);
    return IsBodyKind(kind) || IsEBodyKind(kind);
}

// The reach rule: from a fixed name a pair into the detail rows is not followed.
bool follows(const std::string& from, const std::string& target) { return is_row_name(from) || !is_row_name(target); }

// The marks, one per pair (made to fit the pair list on first use).
std::vector<vb::Integer>& marks(GenContext& ctx) {
    std::vector<vb::Integer>& m = ctx.g.G_DervSrc;
    // A change in the number of pairs drops every mark, since marks are matched to pairs by index
    // alone.
    if (m.size() != pairs(ctx).size()) m.assign(pairs(ctx).size(), 0);
    return m;
}

bool marked(GenContext& ctx, std::size_t i) { return marks(ctx)[i] != 0; }

// The targets of the marked pairs that start at the name and that the reach
// rule lets it follow, in list order.
std::vector<std::string> marked_targets(GenContext& ctx, const std::string& from) {
    // The names are copied into a fresh list, so the recursive walks can loop over it while they
    // go deeper.
    std::vector<std::string> targets;
    const std::vector<std::string>& p = pairs(ctx);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!marked(ctx, i) || !same_name(source_of(p[i]), from)) continue;
        std::string target = target_of(p[i]);
        if (follows(from, target)) targets.push_back(std::move(target));
    }
    return targets;
}

std::string target_at(const GenContext& ctx, vb::Integer k) { return ctx.g.G_DervTgt[static_cast<std::size_t>(k)]; }

void swap_targets(GenContext& ctx, vb::Integer a, vb::Integer b, bool levels) {
    std::swap(ctx.g.G_DervTgt[static_cast<std::size_t>(a)], ctx.g.G_DervTgt[static_cast<std::size_t>(b)]);
    if (levels) std::swap(ctx.g.G_DervLvl[static_cast<std::size_t>(a)], ctx.g.G_DervLvl[static_cast<std::size_t>(b)]);
}

void add_target(GenContext& ctx, const std::string& target) {
    GenState& g = ctx.g;
    // Both lists hold one slot more than the capacity and must grow together, because one index
    // serves both. With the capacity at 50, the 51st target raises it to 100 and the lists to 101
    // slots. The count is raised last, as it is the index of the slot being filled.
    if (g.G_DervTgtC >= g.G_DervTgtCap) {
        g.G_DervTgtCap = static_cast<vb::Integer>(g.G_DervTgtCap + kTargetStep);
        g.G_DervTgt.resize(static_cast<std::size_t>(g.G_DervTgtCap) + 1);
        g.G_DervLvl.resize(static_cast<std::size_t>(g.G_DervTgtCap) + 1, 0);
    }
    g.G_DervTgt[static_cast<std::size_t>(g.G_DervTgtC)] = target;
    g.G_DervLvl[static_cast<std::size_t>(g.G_DervTgtC)] = 0;
    ++g.G_DervTgtC;
}

// The item-table entry of the full name; null when none.
const std::string* item_entry(const GenContext& ctx, const std::string& name) {
    const std::string wanted = vb::UCase(name);
    for (const std::string& entry : ctx.a.items.G_Item) {
        if (vb::UCase(analysis::ItemEntryName(entry)) == wanted) return &entry;
    }
    return nullptr;
}

bool flag_set(const std::string& entry, vb::Integer flag) {
    // Flag numbers start at 1, so flag 1 is the character at kItemFlagsOffset itself. An entry too
    // short to hold the flag counts as not set.
    const std::size_t at = analysis::kItemFlagsOffset + static_cast<std::size_t>(flag) - 1;
    return at < entry.size() && entry[at] == '1';
}

// The nearest earlier target that derives target i; -1 when none.
vb::Integer nearest_deriving(GenContext& ctx, vb::Integer i) {
    const vb::Integer n = ctx.g.G_DervTgtC;
    // Searches backwards so that the closest deriving target wins. The answer depends on the
    // present order of the list and is meaningful only once the targets are sorted.
    for (vb::Integer j = static_cast<vb::Integer>(i - 1); j >= 0; --j) {
        if (DerivedPathFun(ctx, target_at(ctx, j), target_at(ctx, i), n)) return j;
    }
    return -1;
}

// The parameter list of the target's Derived (else DerivedC) routine.
std::string derived_params(const GenContext& ctx, const std::string& target) {
    std::string routine;
    // Drops the three-character prefix, so "HD_A" is looked up as "A".
    const std::string short_name = vb::Mid(target, 4);
    std::string params = ItemRoutine(ctx, short_name, "Derived", routine);
    if (params == kNoRoutine) params = ItemRoutine(ctx, short_name, "DerivedC", routine);
    return params;
}

// The cell of a target in the current row, for the saving lines of mode "C";
// "" for the form.
std::string saved_cell(const GenContext& ctx, const Names& n, const std::string& target) {
    const analysis::PartCounts& c = ctx.a.counts;
    const std::string kind = NamePrefix(target);
    if (kind == "FR_") return {};
    const vb::Long number = analysis::ItemNoGet(ctx.a.items, target);
    if (kind == "HD_" || kind == "HV_") return std::to_string(number + c.G_HdPx);
    // A detail item has one cell in each row, so the text adds the row width times the current row
    // to the item's first cell. With item number 3 and G_BdPx 10 it begins with 13. Header and
    // tail items have a single cell and need only the number.
    if (IsBodyKind(kind)) return std::to_string(number + c.G_BdPx) + " + " + n.BdN + " * " + n.PP + ".De";
    if (IsEBodyKind(kind)) return std::to_string(number + c.G_EdPx) + " + " + n.EdN + " * " + n.PP + ".De";
    if (kind == "TL_" || kind == "TV_") return std::to_string(number + c.G_TlPx);
    runtime::QN_SystemError("GenDerivedSub に", 911);
}

// The DerivedFrom line before target i when the nearest earlier target that
// derives it is not the one named last.
void derived_from_line(GenContext& ctx, const Names& n, vb::Integer i, const std::string& indent,
                       std::string& remembered) {
    const vb::Integer j = nearest_deriving(ctx, i);
    // Without an earlier deriving target no line is written and the remembered name stays, so a
    // later target with the same source does not repeat the line.
    if (j < 0 || target_at(ctx, j) == remembered) return;
    remembered = target_at(ctx, j);
    Line(ctx, indent + n.PP + ".DerivedFrom = \"" + remembered + "\"");
}

}  // namespace

// ---- Walks -------------------------------------------------------------------------------

void DerivedMarkClear(GenContext& ctx) { ctx.g.G_DervSrc.assign(pairs(ctx).size(), 0); }

void DerivedMarkSub(GenContext& ctx, const std::string& name) {
    const std::vector<std::string>& p = pairs(ctx);
    // All pairs leaving the name are marked before any target is walked, so that a nested walk
    // coming back to this name finds them marked.
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!same_name(source_of(p[i]), name) || !follows(name, target_of(p[i]))) continue;
        marks(ctx)[i] = -1;
        taken.push_back(i);
    }
    for (std::size_t i : taken) {
        const std::string target = target_of(p[i]);
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (!same_name(source_of(p[j]), target)) continue;
            // The first pair leaving the target tells whether the target has been walked already.
            // With "HD_A,HD_B" and "HD_B,HD_A", the walk from HD_A marks the first pair, goes on
            // to HD_B and marks the second, then finds the first one marked and stops.
            if (!marked(ctx, j)) DerivedMarkSub(ctx, target);
            break;
        }
    }
}

// Marks what the item derives, directly and further on, and tells whether at least one direct pair
// was accepted. Existing marks are kept, so a caller that wants only this item's marks clears them
// beforehand.
vb::Boolean DerivedCheckFun(GenContext& ctx, const std::string& item) {
    const std::vector<std::string>& p = pairs(ctx);
    const std::string from = NamePrefix(item);
    const bool separate = ctx.a.settings.G_UniScrl == "0";
    vb::Boolean result = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!same_name(source_of(p[i]), item)) continue;
        const std::string target = target_of(p[i]);
        if (!follows(item, target)) continue;
        const std::string to = NamePrefix(target);
        // With G_UniScrl "0", a direct pair between the body and the extended body is reported and
        // left unmarked. The loop goes on, so the item's other pairs are still taken.
        if (separate && ((IsBodyKind(from) && IsEBodyKind(to)) || (IsEBodyKind(from) && IsBodyKind(to)))) {
            analysis::MsgBoxLog(ctx.messages, source_of(p[i]) + " から " + target + " への派生は、処理できません。", 16);
            continue;
        }
        marks(ctx)[i] = -1;
        DerivedMarkSub(ctx, target);
        result = true;
    }
    return result;
}

void DerivedInit(GenContext& ctx) {
    GenState& g = ctx.g;
    g.G_DervTgtC = 0;
    g.G_DervTgtCap = kTargetStep;
    g.G_DervTgt.assign(static_cast<std::size_t>(kTargetStep) + 1, std::string());
    g.G_DervLvl.assign(static_cast<std::size_t>(kTargetStep) + 1, 0);
}

void DerivedPickUp(GenContext& ctx) {
    const std::vector<std::string>& p = pairs(ctx);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!marked(ctx, i)) continue;
        const std::string target = target_of(p[i]);
        bool listed = false;
        // Several pairs may lead to one target, but it is listed once, at the place of its first
        // marked pair, so its routine is called once in a block.
        for (vb::Integer k = 0; k < ctx.g.G_DervTgtC && !listed; ++k) listed = same_name(target_at(ctx, k), target);
        if (listed) continue;
        if (const std::string* entry = item_entry(ctx, target)) {
            // Each listed target must have a routine to call, so an item with neither flag is a
            // system error. Only a form name may be missing from the item table.
            if (!flag_set(*entry, analysis::kFlagDerived) && !flag_set(*entry, analysis::kFlagDerivedC))
                runtime::QN_SystemError("DerivedPickUp に", 920);
        } else if (NamePrefix(target) != "FR_") {
            runtime::QN_SystemError("DerivedPickUp に", 921);
        }
        add_target(ctx, target);
    }
}

// Raises the level of the target at index to the length of the longest marked path from the
// origin. With pairs A to B, A to C and B to C, C is reached at depth 1 directly and at depth 2
// through B, so its level is 2 and it is called after B. The depth counter is shared by the nested
// calls and returns to its old value on leaving.
void DerivedLevelSub(GenContext& ctx, const std::string& origin, vb::Integer index, vb::Integer limit) {
    GenState& g = ctx.g;
    // The limit is what ends the walk when the pairs form a loop.
    if (g.G_DervLvlDepth > limit) return;
    ++g.G_DervLvlDepth;
    for (const std::string& target : marked_targets(ctx, origin)) {
        if (!same_name(target, target_at(ctx, index))) {
            DerivedLevelSub(ctx, target, index, limit);
        } else {
            vb::Integer& level = g.G_DervLvl[static_cast<std::size_t>(index)];
            if (g.G_DervLvlDepth > level) level = g.G_DervLvlDepth;
        }
    }
    --g.G_DervLvlDepth;
}

// Tells whether a marked path of one or more pairs leads from one name to the other. Every exit
// after the increment has to lower the depth again, or later searches would reach the limit too
// early.
vb::Boolean DerivedPathFun(GenContext& ctx, const std::string& from, const std::string& to, vb::Integer limit) {
    GenState& g = ctx.g;
    if (g.G_DervPathDepth > limit) return false;
    ++g.G_DervPathDepth;
    for (const std::string& target : marked_targets(ctx, from)) {
        if (same_name(target, to) || DerivedPathFun(ctx, target, to, limit)) {
            --g.G_DervPathDepth;
            return true;
        }
    }
    --g.G_DervPathDepth;
    return false;
}

// ---- Derivation blocks ----------------------------------------------------------------

void GenDerivedSub(GenContext& ctx, const std::string& origin, const std::string& mode) {
    const Names n(ctx);
    const std::string indent = Ind(mode == "C" || mode == "T" ? 12 : 3);

    DerivedInit(ctx);
    DerivedPickUp(ctx);
    const vb::Integer count = ctx.g.G_DervTgtC;
    // Levels are worked out before any swap, as each one is stored at the target's present index.
    for (vb::Integer j = 0; j < count; ++j) DerivedLevelSub(ctx, origin, j, count);

    Line(ctx, indent + n.PP + ".DerivedOrigin = \"" + vb::UCase(origin) + "\"");

    // By rising level; level-0 targets stay behind the placed ones.
    vb::Integer placed = 0;
    // Each match is swapped into the next free place at the front, levels included. Levels 2, 0, 1
    // become 1, 0, 2 after the first pass and 1, 2, 0 after the second.
    for (vb::Integer level = 1; level <= count && placed < count; ++level) {
        for (vb::Integer j = 0; j < count && placed < count; ++j) {
            if (ctx.g.G_DervLvl[static_cast<std::size_t>(j)] != level) continue;
            swap_targets(ctx, j, placed, true);
            ++placed;
        }
    }

    // The old value and status of all targets are saved ahead of the first call, because a Derived
    // routine may overwrite them. The form has no cell and is skipped.
    if (mode == "C") {
        for (vb::Integer i = 0; i < count; ++i) {
            const std::string target = target_at(ctx, i);
            const std::string px = saved_cell(ctx, n, target);
            if (px.empty()) continue;
            const std::string cell = n.CP + "(" + px + ")";
            Line(ctx, Ind(12) + cell + ".ExVal = " + cell + ".CuVal '" + vb::Mid(target, 4));
            Line(ctx, Ind(12) + cell + ".ExStatus = " + cell + ".StatusC");
        }
    }

    // Only capital "B" adds kArgOwnCommandZero; GenRecalcCall passes "b" instead when the
    // parameter list contains "Index".
    const vb::Integer flags = mode == "B" ? kArgCommandIndex | kArgOwnCommandZero : kArgCommandIndex;
    std::string remembered;
    for (vb::Integer i = 0; i < count; ++i) {
        const std::string target = target_at(ctx, i);
        derived_from_line(ctx, n, i, indent, remembered);
        const std::string routine = ItemRoutineName(ctx, "Derived", target);
        const std::string call =
            "Call " + routine + "(" + ConvArgParmL(ctx, derived_params(ctx, target), origin, flags, &routine) + ")";
        std::string guard;
        // The guard is put in front of the call on the same line, so it governs that call alone.
        // In mode "C" only targets with the DerivedC flag are skipped when Wk_Equal is true.
        if (mode == "W") {
            guard = ctx.shell.G_Spec == "pqm" ? "If Pm_Px >= 0 And Not " + n.PP + ".SuppressMultiTlDerived Then "
                                              : "If Pm_Px >= 0 Then ";
        } else if (mode == "C" && analysis::ItemRtnFlagGet(ctx.a.items, vb::Mid(target, 4), analysis::kFlagDerivedC)) {
            guard = "If Not Wk_Equal Then ";
        }
        CallLine(ctx, indent + guard + call);
    }
}

void GenDerived(GenContext& ctx) {
    const Names n(ctx);
    DerivedInit(ctx);
    DerivedPickUp(ctx);
    const vb::Integer count = ctx.g.G_DervTgtC;

    // Every target after all targets that derive it.
    for (vb::Integer i = 0; i < count; ++i) {
        for (vb::Integer j = static_cast<vb::Integer>(i + 1); j < count; ++j) {
            // A later target that derives the one at i takes its place, and the scan goes on with
            // the newcomer. For the list C, B with a pair from B to C, the result is B, C. Levels
            // are left alone, since none are worked out here.
            if (DerivedPathFun(ctx, target_at(ctx, j), target_at(ctx, i), count)) swap_targets(ctx, i, j, false);
        }
    }
    // An empty list is an error here, whereas GenDerivedSub accepts one and writes just its
    // DerivedOrigin line.
    if (count == 0) runtime::QN_SystemError("GenDerived に", 900);

    std::string remembered;
    for (vb::Integer i = 0; i < count; ++i) {
        const std::string target = target_at(ctx, i);
        derived_from_line(ctx, n, i, Ind(3), remembered);
        const std::string routine = ItemRoutineName(ctx, "Derived", target);
        const std::string call =
            "Call " + routine + "(" + ConvArgParmL(ctx, derived_params(ctx, target), "", kArgCommandIndex, &routine) + ")";
        const bool guarded = vb::UCase(vb::Left(target, 1)) == "T" && ctx.shell.G_Spec == "pqm";
        CallLine(ctx, Ind(3) + (guarded ? "If Not " + n.PP + ".SuppressMultiTlDerived Then " : std::string()) + call);
    }
}

// Writes the calls that follow a change of the item. The result is true as soon as one pair starts
// at the item, even when that pair leads into the detail rows and is not marked here.
vb::Boolean GenRecalcCall(GenContext& ctx, const std::string& item, const std::string& params) {
    const Names n(ctx);
    DerivedMarkClear(ctx);
    vb::Boolean result = false;
    bool fixed_target = false;
    const std::vector<std::string>& p = pairs(ctx);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!same_name(source_of(p[i]), item)) continue;
        result = true;
        const std::string target = target_of(p[i]);
        const std::string kind = NamePrefix(target);
        // Direct targets in the detail rows are passed over; the rows are served by the RecalcBd
        // and RecalcEd calls further down.
        if (kind != "HD_" && kind != "TL_" && kind != "HV_" && kind != "TV_" && kind != "FR_") continue;
        fixed_target = true;
        marks(ctx)[i] = -1;
        DerivedMarkSub(ctx, target);
    }
    if (fixed_target) GenDerivedSub(ctx, item, vb::InStr(params, "Index") > 0 ? "b" : "B");

    DervFlags f;
    // The flag of a part without controls starts out true, and the count tests before the calls
    // keep that from producing one.
    f.G_DervFlag1 = ctx.a.form.G_BdC == 0;
    f.G_DervFlag2 = ctx.a.form.G_EdC == 0;
    TraceDerivBdEd(ctx, item, f);
    const auto recalc = [&](const std::string& word) {
        // GenDerivedSub has already written the DerivedOrigin line when there was a fixed target;
        // otherwise the origin is emptied here before the call.
        if (!fixed_target) Line(ctx, Ind(3) + n.PP + ".DerivedOrigin = \"\"");
        Line(ctx, Ind(3) + "Call " + RoutineName(ctx, word));
    };
    if (ctx.a.form.G_BdC > 0 && f.G_DervFlag1) recalc("RecalcBd");
    if (ctx.a.form.G_EdC > 0 && f.G_DervFlag2) recalc("RecalcEd");
    return result;
}

}  // namespace korvale::generate::routines
