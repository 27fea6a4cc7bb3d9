/*
 * Turns the parameter lists of catalogue routines into lists of name pairs. DerivedRelBuild
 * resolves each routine's object and parameters against the control table, files the pairs in
 * sorted order, cleans them and then follows the derivations downstream with DerivedLoopChk. The
 * two share the depth, the loop flag and the set of loop-free names in DerivationLists, and a
 * cycle ends the run. RelCheckAnalyze fills a list of its own and does not depend on that build. A
 * wrong name is reported and the work goes on, so one run can show several mistakes.
 */
#include "analysis/derived_relations.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "runtime/message_library.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

constexpr const char* kCrLf = "\r\n";

bool same_upper(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

bool begins(std::string_view text, std::string_view head) { return text.rfind(head, 0) == 0; }

bool one_of(std::string_view value, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_data_prefix(std::string_view prefix) {
    return one_of(prefix, {"HD_", "HV_", "BD_", "BV_", "ED_", "EV_", "TL_", "TV_"});
}

std::string pair_source(std::string_view pair) { return std::string(pair.substr(0, pair.find(','))); }

std::string pair_target(std::string_view pair) {
    const std::size_t comma = pair.find(',');
    return comma == std::string_view::npos ? std::string() : std::string(pair.substr(comma + 1));
}

// The item names of a parameter list: special names skipped, qualifying
// prefixes (EX_, SU_, CX_, CT_, and CP_ for relation checks) cut off.
std::vector<std::string> param_names(std::string_view params, bool rel_check) {
    std::vector<std::string> names;
    std::string_view rest = params;
    // A lone comma left over ends the list just as an empty rest does: "Qty,," gives only Qty.
    while (!rest.empty() && rest != ",") {
        const std::size_t comma = rest.find(',');
        std::string name(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::string upper = vb::UCase(name);
        if (one_of(upper, {"DE_INDEX", "CD_ERROR", "JI_FURIGANA"})) continue;
        const std::string prefix = upper.substr(0, 3);
        // The prefix is compared in upper case but cut from the name as written, so EX_Qty gives
        // Qty. A match implies at least three characters, which keeps the erase in range.
        if (one_of(prefix, {"EX_", "SU_", "CX_", "CT_"}) || (rel_check && prefix == "CP_")) name.erase(0, 3);
        names.push_back(std::move(name));
    }
    return names;
}

// Full names of the controls with that short name whose prefix is accepted.
template <typename Accept>
std::vector<std::string> controls_named(const ControlTable& controls, std::string_view short_name, Accept accept) {
    std::vector<std::string> found;
    const std::string key = vb::UCase(short_name);
    for (const CtrlRec& rec : controls.G_Obj) {
        const std::string full = vb::RTrim(rec.ObjName);
        // Mid counts from 1, so position 4 is the first character after the prefix. HD_Qty and
        // BD_Qty both answer to Qty, which is why a list is returned.
        if (vb::UCase(vb::Mid(full, 4)) != key) continue;
        if (accept(vb::UCase(vb::Left(full, 3)))) found.push_back(full);
    }
    return found;
}

void insert_sorted(std::vector<std::string>& list, const std::string& pair) {
    const std::string upper = vb::UCase(pair);
    // The search runs from the end and stops at an equal entry, so a repeat lands directly after
    // its twin.
    std::size_t at = list.size();
    while (at > 0 && vb::UCase(list[at - 1]) > upper) --at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), pair);
}

// Drops self-pairs and repeats of the last pair kept.
void clean(std::vector<std::string>& list) {
    std::vector<std::string> kept;
    for (std::string& pair : list) {
        if (same_upper(pair_source(pair), pair_target(pair))) continue;
        // Looking at the last kept pair is enough only because the list is sorted by upper-case
        // text, which makes repeats neighbours. The first spelling is the one that stays.
        if (!kept.empty() && same_upper(kept.back(), pair)) continue;
        kept.push_back(std::move(pair));
    }
    list = std::move(kept);
}

// The target of a Derived, DerivedC or Furigana routine of object o.
std::string routine_target(DerivationBuild& b, const std::string& o, bool furigana) {
    std::string target = ObjItemNameGet(b.controls, o);
    if (!target.empty()) return target;
    if (!furigana && same_upper(o, b.G_FormBase)) return b.G_FormName;
    // After the report the bare object name serves as the target, so the pairs are still built and
    // the loop check still runs, while the error bit and G_SeriousErr record the failure.
    MsgBoxLog(b.messages, std::string(furigana ? "振り仮名の項目名 " : "派生先の項目名 ") + o + " が誤っています。", 48);
    b.err.G_RunErr = static_cast<vb::Integer>(b.err.G_RunErr | kRunErrDerivation);
    b.G_SeriousErr = true;
    return o;
}

// The depth at which a walk has surely gone round a cycle: a chain without one
// has fewer links than there are names in the pairs.
vb::Integer loop_bound(const DerivationBuild& b) {
    // With n distinct names, a walk that has followed n links has visited n + 1 names, so one of
    // them came up twice. BD_A,BD_B and BD_B,BD_A hold two names: A, B, A is reached after two
    // links.
    std::set<std::string> names;
    for (const std::string& pair : b.lists.G_Derv) {
        names.insert(vb::UCase(pair_source(pair)));
        names.insert(vb::UCase(pair_target(pair)));
    }
    return static_cast<vb::Integer>(std::max<std::size_t>(static_cast<std::size_t>(std::max<vb::Integer>(b.G_ItemTotalN, 0)),
                                                          names.size()));
}

}  // namespace

void DerivedRelAdd(DerivationLists& lists, const std::string& pair) {
    insert_sorted(lists.G_Derv, pair);
    // Keeps G_DervSrc as long as G_Derv. During the build all marks are 0, so it does not matter
    // which of them belongs to the new pair.
    lists.G_DervSrc.push_back(0);
}

void DerivedRelBuild(DerivationBuild& b) {
    DerivationLists& l = b.lists;
    l.G_Derv.clear();
    l.G_DervSrc.clear();
    l.G_Derv2.clear();

    const std::vector<std::string>& keys = b.catalogue.G_RtnKey;
    for (const std::string& entry : keys) {
        const std::string o = RtnEntryObject(entry);
        const std::size_t semi = entry.find(';');
        const std::string event = vb::UCase(semi == std::string::npos ? std::string() : entry.substr(semi + 1));
        // The colon is part of the test: without it DERIVED would match DERIVEDC and any longer
        // event name too.
        if (begins(event, "DERIVED:") || begins(event, "DERIVEDC:")) {
            const std::string target = routine_target(b, o, false);
            for (const std::string& name : param_names(RtnEntryParams(entry), false)) {
                // Commands and menus may be the source of a derivation as well as data items, so
                // chains can run through them.
                const auto sources = controls_named(b.controls, name, [](const std::string& prefix) {
                    return is_data_prefix(prefix) || prefix == "CM_" || prefix == "MN_";
                });
                for (const std::string& source : sources) DerivedRelAdd(l, source + "," + target);
            }
        } else if (begins(event, "FURIGANA:")) {
            const std::string target = routine_target(b, o, true);
            for (const std::string& name : param_names(RtnEntryParams(entry), false)) {
                const auto sources = controls_named(b.controls, name, [](const std::string& prefix) {
                    return one_of(prefix, {"HD_", "BD_", "ED_", "TL_"});
                });
                for (const std::string& source : sources) insert_sorted(l.G_Derv2, source + "," + target);
            }
        }
    }
    clean(l.G_Derv2);
    // Must come before the loop walk: a routine that lists its own object as a parameter gives a
    // self-pair, which the walk would take for a cycle.
    clean(l.G_Derv);
    // Cleaning may have shortened G_Derv, so the marks are laid out again at its new size.
    l.G_DervSrc.assign(l.G_Derv.size(), 0);

    l.G_DervDepth = 0;
    l.G_DervLoop = false;
    // These names were judged against the previous pairs and say nothing about the new ones.
    l.loop_free.clear();
    // Every name on a cycle is the target of some pair, so starting from the targets finds any
    // cycle. The first one found stops the search.
    for (std::size_t i = 0; i < l.G_Derv.size() && !l.G_DervLoop; ++i) {
        const std::string target = pair_target(l.G_Derv[i]);
        DerivedLoopChk(b, target);
    }
    if (l.G_DervLoop) {
        MsgBoxLog(b.messages, "以上の派生系列の中に無限ループを検出しました。", 16);
        b.hooks.SessionFinish(true);
        throw vb::ProgramEnd(runtime::kExitAborted);
    }
}

void DerivedLoopChk(DerivationBuild& b, const std::string& x) {
    DerivationLists& l = b.lists;
    // Only the outermost call computes the bound; the recursive calls run at depth 1 or more and
    // reuse it.
    if (l.G_DervDepth == 0) l.loop_bound = loop_bound(b);
    if (l.G_DervDepth < l.loop_bound) {
        const std::string key = vb::UCase(x);
        // Without this shortcut, a name reached by many routes would have its whole downstream
        // walked again for each route.
        if (l.loop_free.count(key) != 0) return;
        ++l.G_DervDepth;
        for (std::size_t i = 0; i < l.G_Derv.size(); ++i) {
            if (vb::UCase(pair_source(l.G_Derv[i])) != key) continue;
            const std::string target = pair_target(l.G_Derv[i]);
            DerivedLoopChk(b, target);
            if (l.G_DervLoop) {
                // Each level reports its own link while the recursion unwinds, so the chain
                // appears from its last link back to its first.
                MsgBoxLog(b.messages, "派生関係 " + x + " から " + target, 64);
                break;
            }
        }
        --l.G_DervDepth;
        // Recorded only after all links from this name have been followed without a loop; a walk
        // cut short by a loop proves nothing about it.
        if (!l.G_DervLoop) l.loop_free.insert(key);
        return;
    }
    if (!l.G_DervLoop)
        MsgBoxLog(b.messages,
                  std::string("派生関係が無限ループにおちいっています。") + kCrLf + "以下の派生系列の中に無限ループを検出しました。",
                  48);
    l.G_DervLoop = true;
}

void RelCheckAnalyze(DerivationBuild& b) {
    std::vector<std::string>& list = b.lists.G_RelChk;
    list.clear();
    const std::vector<std::string>& keys = b.catalogue.G_RtnKey;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& entry = keys[i];
        if (RtnEntryEvent(entry).empty() || !same_upper(RtnEntryEvent(entry), "RELCHECK")) continue;
        const std::string o = RtnEntryObject(entry);
        // Repeats are looked for from here on, that is within this routine only; the same item may
        // be listed again for another object.
        const std::size_t first = list.size();
        const std::size_t colon = entry.find(':');
        // The text after the first colon is quoted in the message; without a colon, npos + 1 wraps
        // to 0 and the whole entry is quoted.
        const std::string fault = "高級イベントルーチン \"" + b.catalogue.G_RtnName[i] + "\" のパラメタに誤りがあります。" +
                                  entry.substr(colon + 1);
        for (const std::string& p : param_names(RtnEntryParams(entry), true)) {
            if (same_upper(p, "PP") || same_upper(p, "PR_PROP")) continue;
            const std::string f = ObjItemNameGet(b.controls, p);
            if (f.empty()) {
                MsgBoxLog(b.messages, fault, 48);
                continue;
            }
            // An item that is found but has no data prefix is reported and still listed, unlike an
            // unknown name, which is skipped above.
            if (!is_data_prefix(vb::UCase(vb::Left(f, 3)))) MsgBoxLog(b.messages, fault, 48);
            const bool listed = std::any_of(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                                            [&](const std::string& e) { return same_upper(pair_source(e), f); });
            if (!listed) list.push_back(f + "," + o);
        }
    }
}

}  // namespace korvale::analysis
