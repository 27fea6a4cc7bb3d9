#include "analysis/control_table.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "analysis/control_filer.h"
#include "analysis/message_log.h"
#include "runtime/system_error.h"
#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::analysis {
namespace {

using vb::Integer;

constexpr const char* kCrLf = "\r\n";

std::string upper(std::string_view s) { return vb::UCase(s); }
std::string_view rtrimmed(std::string_view s) {
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}
// The first three characters of a name, and the rest (its short name).
std::string_view head_of(std::string_view name) { return name.substr(0, vb::byte_offset(name, 3)); }
std::string_view short_of(std::string_view name) { return name.substr(vb::byte_offset(name, 3)); }
std::string prefix_of(std::string_view name) { return upper(head_of(name)); }
bool same_text(std::string_view a, std::string_view b) { return vb::SameUpper(a, b); }
// A stored name as lookups compare it: upper case, trailing blanks ignored.
bool key_is(const CtrlRec& e, std::string_view name) { return same_text(rtrimmed(e.ObjName), name); }

bool one_of(std::string_view prefix, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* p) { return prefix == p; });
}

// Two controls whose short names are equal clash unless one of them is of a
// kind that has no routines of its own, or they are a command and a menu entry.
bool short_names_may_share(const std::string& new_prefix, const std::string& old_prefix) {
    if (one_of(new_prefix, {"CS_", "FM_", "IM_", "LB_", "SM_"})) return false;
    if (one_of(old_prefix, {"CS_", "FM_", "IM_", "LB_"})) return false;
    if ((new_prefix == "CM_" && old_prefix == "MN_") || (new_prefix == "MN_" && old_prefix == "CM_")) return false;
    return true;
}

// Table order: by upper-case name, an older record before a newer one.
bool name_less(const CtrlRec& a, const CtrlRec& b) { return vb::CompareUpper(a.ObjName, b.ObjName) < 0; }

// What filing a control does before the table is searched: the status bar's
// kind, and the frame of an option button.
void precheck(ControlTable& table, const CtrlRec& n, MessageLog& m, const std::string& G_FormName, bool option) {
    const std::string& name = n.ObjName;
    if (same_text(name, "TX_MESSAGE")) table.G_StatusBarKind = upper(n.ObjClass);
    if (option) {
        if (same_text(n.ObjFrame, G_FormName)) {
            MsgBoxLog(m, "オブジェクト " + name + " がフレームに含まれていません。", 16);
        } else if (prefix_of(n.ObjFrame) != "FM_" || !same_text(short_of(n.ObjFrame), short_of(name))) {
            MsgBoxLog(m, "オブジェクト " + name + " のフレーム " + n.ObjFrame + " の名前が規約に合っていません。", 48);
        }
    }
}

void report_short_clash(MessageLog& m, const CtrlRec& n, const CtrlRec& e) {
    MsgBoxLog(m, "モジュール " + n.ObjFile + " のオブジェクト " + n.ObjName + " のコントロール略称が " +
                      std::string(rtrimmed(e.ObjName)) + " と重複しています。" + kCrLf + "コントロール名を変更してください。",
              48);
}

// A control array of commands, menu entries or labels passes every record of its name.
bool passes_its_name(const std::string& n_prefix, const CtrlRec& n) {
    return one_of(n_prefix, {"CM_", "MN_", "LB_"}) && n.ObjIndex >= 0;
}

// Whether a record of the same name stops the search: it is a duplicate, or
// the option-button group the control joins.
bool stops(const CtrlRec& e, const CtrlRec& n, bool option) {
    return e.ObjClass != n.ObjClass || e.ObjIndex < 0 || n.ObjIndex < 0 || option;
}

// The end of filing a control that met record e of its own name (stops(e) held).
// A duplicate is said in every message mode, since it keeps the form from
// being generated; line (0 when not known) is the line of its Begin.  True
// when the control was a duplicate (it is dropped).
bool meet(CtrlRec& e, const CtrlRec& n, MessageLog& m, bool& G_SeriousErr, int line) {
    if (e.ObjClass != n.ObjClass || e.ObjIndex < 0 || n.ObjIndex < 0) {
        const std::string where = line > 0 ? n.ObjFile + " の " + std::to_string(line) + " 行目" : n.ObjFile + " ";
        MsgBoxLog(m, "モジュール " + where + "のオブジェクトの名前 " + n.ObjName + " が重複しています。" + kCrLf +
                          "★このために、文法エラーが含まれたプログラムを生成する場合があります。",
                  48);
        G_SeriousErr = true;
        return true;
    }
    // An option-button group is one record holding the highest index.
    e.ObjIndex = std::max(e.ObjIndex, n.ObjIndex);
    if (!same_text(e.ObjFrame, n.ObjFrame))
        MsgBoxLog(m, "オブジェクト " + n.ObjName + " が同一のフレームに含まれていません。", 16);
    return false;
}

}  // namespace

void ObjAppendSub(ControlTable& table, CtrlRec n, MessageLog& m, const std::string& G_FormName,
                  bool& G_SeriousErr) {
    const std::string& name = n.ObjName;
    if (name.empty()) runtime::QN_SystemError("ObjAppendSub に", 950);
    const bool option = IsOptionCtrl(n.ObjClass);
    precheck(table, n, m, G_FormName, option);

    const std::string n_prefix = prefix_of(name);
    const bool passes = passes_its_name(n_prefix, n);
    const std::string_view n_short = short_of(name);
    for (CtrlRec& e : table.G_Obj) {
        if (!key_is(e, name)) {
            if (m.state.G_MsgMode.empty() && same_text(short_of(rtrimmed(e.ObjName)), n_short) &&
                short_names_may_share(n_prefix, prefix_of(e.ObjName)))
                report_short_clash(m, n, e);
            continue;
        }
        if (passes || !stops(e, n, option)) continue;  // each element of a control array keeps its own record
        meet(e, n, m, G_SeriousErr, 0);
        return;
    }

    n.ObjName = n_prefix + std::string(n_short);
    // Into ascending order; equal names stay behind the older entry.
    const auto at = std::upper_bound(table.G_Obj.begin(), table.G_Obj.end(), n, name_less);
    table.G_Obj.insert(at, std::move(n));
}

// The filer keeps, for every name of the table (upper case, trailing blanks
// ignored), its records' numbers and the first record of each kind (class,
// and whether it is an array element); and for every short name the names
// that have it.  A record's number is its place in G_Obj while filing: the
// records there before come first, in table order, then the new ones in the
// order filed.  Table order is name order, then number order.
struct ControlFiler::Name {
    struct Kind {
        std::string cls;
        bool single;         // not an array element
        std::size_t first;  // its first record in table order
    };
    std::string prefix;  // upper-case prefix of its records
    std::vector<std::size_t> records;
    std::vector<Kind> kinds;
    std::size_t first = 0;
};

ControlFiler::ControlFiler(ControlTable& table) : table_(table) {}

void ControlFiler::index_all() {
    names_.clear();
    shorts_.clear();
    base_ = table_.G_Obj.size();
    for (std::size_t i = 0; i < table_.G_Obj.size(); ++i) index(i);
    indexed_ = true;
}

ControlFiler::~ControlFiler() { finish(); }

bool ControlFiler::before(std::size_t a, std::size_t b) const {
    const int c = vb::CompareUpper(table_.G_Obj[a].ObjName, table_.G_Obj[b].ObjName);
    return c != 0 ? c < 0 : a < b;
}

void ControlFiler::index(std::size_t record) {
    const CtrlRec& r = table_.G_Obj[record];
    const std::string_view name = rtrimmed(r.ObjName);
    auto [it, added] = names_.try_emplace(upper(name));
    if (added) it->second = std::make_unique<Name>();
    Name& group = *it->second;
    if (added) {
        group.prefix = prefix_of(r.ObjName);
        group.first = record;
        shorts_[upper(short_of(name))].push_back(&group);
    } else if (before(record, group.first)) {
        group.first = record;
    }
    group.records.push_back(record);
    const bool single = r.ObjIndex < 0;
    for (Name::Kind& k : group.kinds) {
        if (k.cls == r.ObjClass && k.single == single) {
            if (before(record, k.first)) k.first = record;
            return;
        }
    }
    group.kinds.push_back({r.ObjClass, single, record});
}

bool ControlFiler::add(CtrlRec n, int line, MessageLog& m, const std::string& G_FormName, bool& G_SeriousErr) {
    const std::string& name = n.ObjName;
    if (name.empty()) runtime::QN_SystemError("ObjAppendSub に", 950);
    const bool option = IsOptionCtrl(n.ObjClass);
    precheck(table_, n, m, G_FormName, option);

    if (!indexed_) index_all();

    const std::string n_prefix = prefix_of(name);
    const std::string_view n_short = short_of(name);
    // The record of its own name where the search stops, if any.
    const auto own = names_.find(upper(name));
    const Name* group = own == names_.end() ? nullptr : own->second.get();
    std::optional<std::size_t> stop;
    if (group && !passes_its_name(n_prefix, n)) {
        for (const Name::Kind& k : group->kinds) {
            const CtrlRec& e = table_.G_Obj[k.first];
            if (stops(e, n, option) && (!stop || before(k.first, *stop))) stop = k.first;
        }
    }

    // Records of other names with the same short name, before the stop, are told.
    if (m.state.G_MsgMode.empty()) {
        const auto same_short = shorts_.find(upper(n_short));
        if (same_short != shorts_.end()) {
            std::vector<std::size_t> clashes;
            for (const Name* other : same_short->second) {
                if (other == group || !short_names_may_share(n_prefix, other->prefix)) continue;
                for (std::size_t r : other->records)
                    if (!stop || before(r, *stop)) clashes.push_back(r);
            }
            std::sort(clashes.begin(), clashes.end(), [this](std::size_t a, std::size_t b) { return before(a, b); });
            for (std::size_t r : clashes) report_short_clash(m, n, table_.G_Obj[r]);
        }
    }
    if (stop) return !meet(table_.G_Obj[*stop], n, m, G_SeriousErr, line);

    n.ObjName = n_prefix + std::string(n_short);
    table_.G_Obj.push_back(std::move(n));
    index(table_.G_Obj.size() - 1);
    return true;
}

void ControlFiler::finish() {
    if (!indexed_) return;
    indexed_ = false;  // the numbers change
    auto& records = table_.G_Obj;
    const auto middle = records.begin() + static_cast<std::ptrdiff_t>(base_);
    std::stable_sort(middle, records.end(), name_less);
    std::inplace_merge(records.begin(), middle, records.end(), name_less);
}

bool ObjExist(const ControlTable& table, std::string_view name) {
    return std::any_of(table.G_Obj.begin(), table.G_Obj.end(), [&](const CtrlRec& e) { return key_is(e, name); });
}

std::string ObjItemNameGet(const ControlTable& table, std::string_view short_name) {
    for (const CtrlRec& e : table.G_Obj) {
        if (!same_text(short_of(rtrimmed(e.ObjName)), short_name)) continue;
        if (one_of(prefix_of(e.ObjName), {"HD_", "HV_", "BD_", "BV_", "ED_", "EV_", "TL_", "TV_", "CM_", "MN_"}))
            return std::string(rtrimmed(e.ObjName));
    }
    return {};
}

Integer ObjMaxIndexGet(const ControlTable& table, std::string_view name) {
    bool found = false;
    Integer max_index = -1;
    for (const CtrlRec& e : table.G_Obj) {
        if (!key_is(e, name)) continue;
        max_index = found ? std::max(max_index, e.ObjIndex) : e.ObjIndex;
        found = true;
    }
    if (!found) runtime::QN_SystemError("ObjMaxIndexGet に", 971);
    return max_index;
}

namespace {

// Counts over places 0..n-1 (a Fenwick tree): which places are taken.
class PlaceCounts {
public:
    explicit PlaceCounts(std::size_t n) : tree_(n + 1, 0) {}
    void take(std::size_t place) {
        for (std::size_t i = place + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
    }
    // Places taken below `place`.
    std::size_t below(std::size_t place) const {
        std::size_t n = 0;
        for (std::size_t i = place; i > 0; i -= i & (~i + 1)) n += tree_[i];
        return n;
    }
    // The place of the (rank+1)-th free place, when every place starts free.
    std::size_t free_place(std::size_t rank) const {
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            const std::size_t next = at + step;
            if (next < tree_.size() && step - tree_[next] <= rank) {
                rank -= step - tree_[next];
                at = next;
            }
        }
        return at;
    }

private:
    std::vector<std::size_t> tree_;
};

bool position_less(const CtrlRec& a, const CtrlRec& b) {
    return a.ObjTop < b.ObjTop || (a.ObjTop == b.ObjTop && a.ObjLeft < b.ObjLeft);
}

// Orders the records `group` (table numbers, ascending) by position as the
// exchange sort that first ordered them does, in n log n.  That sort fills each
// place with the first record of least position among those left, moving each
// record it passes over on the way (each earlier running least) to the place
// of the next.  Records of different positions come out in position order;
// records of equal position v keep an order that depends only on where the
// records of lesser position stand among them: while any of those is left,
// whenever the first record left has position v it moves behind the records
// of position v that precede the first lesser record.  Over a run of records
// of position v with b lesser records behind it, that rotates the run left by b
// places.
std::vector<Integer> position_order(const std::vector<CtrlRec>& records, const std::vector<Integer>& group) {
    const std::size_t m = group.size();
    const auto rec = [&](std::size_t local) -> const CtrlRec& { return records[static_cast<std::size_t>(group[local])]; };
    std::vector<std::size_t> by_position(m);
    for (std::size_t i = 0; i < m; ++i) by_position[i] = i;
    std::stable_sort(by_position.begin(), by_position.end(),
                     [&](std::size_t a, std::size_t b) { return position_less(rec(a), rec(b)); });

    std::vector<Integer> out;
    out.reserve(m);
    PlaceCounts lesser(m);
    std::size_t lesser_count = 0;
    for (std::size_t from = 0; from < m;) {
        std::size_t to = from + 1;
        while (to < m && !position_less(rec(by_position[from]), rec(by_position[to]))) ++to;
        const std::size_t k = to - from;
        // The order of the run as a list with a cursor: rotating moves the
        // cursor, a record joining the run's end goes in at the cursor.
        std::vector<std::size_t> inserted_at(k);
        std::size_t cursor = 0;
        for (std::size_t j = 0; j < k; ++j) {
            if (j > 0) {
                const std::size_t between =
                    lesser.below(by_position[from + j]) - lesser.below(by_position[from + j - 1]);
                cursor = (cursor + between) % j;
            }
            inserted_at[j] = cursor++;
        }
        const std::size_t after = lesser_count - lesser.below(by_position[to - 1]);
        cursor = (cursor + after) % k;
        // Where each record ends in the list: the last one in takes the place
        // it was given, each earlier one the free place of its rank.
        std::vector<std::size_t> list(k);
        PlaceCounts taken(k);
        for (std::size_t j = k; j-- > 0;) {
            const std::size_t place = taken.free_place(inserted_at[j]);
            taken.take(place);
            list[place] = by_position[from + j];
        }
        for (std::size_t j = 0; j < k; ++j) out.push_back(group[list[(cursor + j) % k]]);
        for (std::size_t j = from; j < to; ++j) lesser.take(by_position[j]);
        lesser_count += k;
        from = to;
    }
    return out;
}

}  // namespace

void ObjSortByPos(ControlTable& table) {
    const std::size_t count = table.G_Obj.size();
    std::vector<Integer>& order = table.G_ObjOrder;
    order.assign(count, 0);
    // Each prefix keeps the places its records hold in the table.
    std::unordered_map<std::string, std::vector<Integer>> groups;
    std::vector<std::vector<Integer>*> in_order;
    for (std::size_t i = 0; i < count; ++i) {
        auto [it, added] = groups.try_emplace(prefix_of(table.G_Obj[i].ObjName));
        if (added) in_order.push_back(&it->second);
        it->second.push_back(static_cast<Integer>(i));
    }
    for (const std::vector<Integer>* group : in_order) {
        const std::vector<Integer> sorted = position_order(table.G_Obj, *group);
        for (std::size_t j = 0; j < group->size(); ++j) order[static_cast<std::size_t>((*group)[j])] = sorted[j];
    }
}

bool IsOptionCtrl(std::string_view control_class) {
    return same_text(control_class, "OPTIONBUTTON") || same_text(control_class, "SSOPTION");
}

std::string ObjClassGet(const ControlTable& table, std::string_view name) {
    for (const CtrlRec& e : table.G_Obj)
        if (key_is(e, name)) return vb::RTrim(upper(e.ObjClass));
    return {};
}

std::string ObjPrefixGet(const ControlTable& table, std::string_view short_name) {
    for (const CtrlRec& e : table.G_Obj) {
        if (!same_text(short_of(rtrimmed(e.ObjName)), short_name)) continue;
        const std::string prefix = prefix_of(e.ObjName);
        if (!one_of(prefix, {"CS_", "FM_", "LB_"})) return prefix;
    }
    return {};
}

std::string ObjLengthGet(const ControlTable& table, std::string_view name) {
    for (const CtrlRec& e : table.G_Obj)
        if (key_is(e, name)) return std::to_string(e.ObjLength);
    return {};
}

Integer ObjIndexGet(const ControlTable& table, std::string_view name) {
    for (std::size_t i = 0; i < table.G_Obj.size(); ++i)
        if (key_is(table.G_Obj[i], name)) return static_cast<Integer>(i);
    runtime::QN_SystemError("ObjIndexGet に", 973);
}

std::string CtrlRefGet(std::string_view name, bool user_doc) {
    if (user_doc) return ".Controls(\"" + std::string(name) + "\")";
    return "!" + std::string(name);
}

std::vector<std::string> FrameRefreshGen(const ControlTable& table, const std::string& form_ref, bool user_doc) {
    std::vector<std::string> lines;
    std::string previous;
    for (const CtrlRec& e : table.G_Obj) {
        const std::string k = upper(e.ObjName);
        if (IsOptionCtrl(e.ObjClass) && k != previous)
            lines.push_back("   " + form_ref + CtrlRefGet("FM_" + upper(short_of(e.ObjName)), user_doc) + ".Refresh");
        previous = k;
    }
    return lines;
}

}  // namespace korvale::analysis
