#include "analysis/control_table.h"

#include <algorithm>

#include "analysis/message_log.h"
#include "runtime/system_error.h"
#include "vb/strings.h"

namespace korvale::analysis {
namespace {

using vb::Integer;

constexpr const char* kCrLf = "\r\n";

std::string upper(std::string_view s) { return vb::UCase(s); }
// A stored name as lookups compare it: upper case, trailing blanks ignored.
std::string key_of(std::string_view s) { return vb::UCase(vb::RTrim(s)); }
std::string prefix_of(std::string_view name) { return upper(vb::Left(name, 3)); }
std::string short_of(std::string_view name) { return vb::Mid(name, 4); }
bool same_text(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

bool one_of(const std::string& prefix, std::initializer_list<const char*> list) {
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

}  // namespace

void ObjAppendSub(ControlTable& table, CtrlRec n, MessageLog& m, const std::string& G_FormName,
                  bool& G_SeriousErr) {
    const std::string& name = n.ObjName;
    if (name.empty()) runtime::QN_SystemError("ObjAppendSub に", 950);

    if (upper(name) == "TX_MESSAGE") table.G_StatusBarKind = upper(n.ObjClass);

    const bool option = IsOptionCtrl(n.ObjClass);
    if (option) {
        if (same_text(n.ObjFrame, G_FormName)) {
            MsgBoxLog(m, "オブジェクト " + name + " がフレームに含まれていません。", 16);
        } else if (prefix_of(n.ObjFrame) != "FM_" || !same_text(short_of(n.ObjFrame), short_of(name))) {
            MsgBoxLog(m, "オブジェクト " + name + " のフレーム " + n.ObjFrame + " の名前が規約に合っていません。", 48);
        }
    }

    const std::string n_key = upper(name);
    const std::string n_prefix = prefix_of(name);
    bool duplicate = false;
    for (CtrlRec& e : table.G_Obj) {
        if (key_of(e.ObjName) != n_key) {
            if (m.state.G_MsgMode.empty() && same_text(short_of(vb::RTrim(e.ObjName)), short_of(name)) &&
                short_names_may_share(n_prefix, prefix_of(e.ObjName))) {
                MsgBoxLog(m, "モジュール " + n.ObjFile + " のオブジェクト " + name + " のコントロール略称が " +
                                  vb::RTrim(e.ObjName) + " と重複しています。" + kCrLf +
                                  "コントロール名を変更してください。",
                              48);
            }
            continue;
        }
        if (one_of(n_prefix, {"CM_", "MN_", "LB_"}) && n.ObjIndex >= 0) continue;
        if (e.ObjClass != n.ObjClass || e.ObjIndex < 0 || n.ObjIndex < 0) {
            duplicate = true;
            break;
        }
        if (!option) continue;  // each element of a control array keeps its own record
        // An option-button group is one record holding the highest index.
        e.ObjIndex = std::max(e.ObjIndex, n.ObjIndex);
        if (!same_text(e.ObjFrame, n.ObjFrame))
            MsgBoxLog(m, "オブジェクト " + name + " が同一のフレームに含まれていません。", 16);
        return;
    }

    if (duplicate) {
        if (m.state.G_MsgMode == "Msg") {
            MsgBoxLog(m, "モジュール " + n.ObjFile + " のオブジェクトの名前 " + name + " が重複しています。" + kCrLf +
                              "★このために、文法エラーが含まれたプログラムを生成する場合があります。",
                          48);
        }
        G_SeriousErr = true;
        return;
    }

    n.ObjName = n_prefix + short_of(name);
    table.G_Obj.push_back(std::move(n));
    // Insertion into ascending order; equal names stay behind the older entry.
    for (std::size_t i = table.G_Obj.size() - 1; i > 0; --i) {
        if (upper(table.G_Obj[i - 1].ObjName) <= upper(table.G_Obj[i].ObjName)) break;
        std::swap(table.G_Obj[i - 1], table.G_Obj[i]);
    }
}

bool ObjExist(const ControlTable& table, std::string_view name) {
    const std::string k = upper(name);
    return std::any_of(table.G_Obj.begin(), table.G_Obj.end(), [&](const CtrlRec& e) { return key_of(e.ObjName) == k; });
}

std::string ObjItemNameGet(const ControlTable& table, std::string_view short_name) {
    const std::string k = upper(short_name);
    for (const CtrlRec& e : table.G_Obj) {
        if (upper(short_of(vb::RTrim(e.ObjName))) != k) continue;
        if (one_of(prefix_of(e.ObjName), {"HD_", "HV_", "BD_", "BV_", "ED_", "EV_", "TL_", "TV_", "CM_", "MN_"}))
            return vb::RTrim(e.ObjName);
    }
    return {};
}

Integer ObjMaxIndexGet(const ControlTable& table, std::string_view name) {
    const std::string k = upper(name);
    bool found = false;
    Integer max_index = -1;
    for (const CtrlRec& e : table.G_Obj) {
        if (key_of(e.ObjName) != k) continue;
        max_index = found ? std::max(max_index, e.ObjIndex) : e.ObjIndex;
        found = true;
    }
    if (!found) runtime::QN_SystemError("ObjMaxIndexGet に", 971);
    return max_index;
}

void ObjSortByPos(ControlTable& table) {
    const std::size_t count = table.G_Obj.size();
    std::vector<Integer>& order = table.G_ObjOrder;
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<Integer>(i);
    for (std::size_t p = 0; p < count; ++p) {
        const std::string k = prefix_of(table.G_Obj[order[p]].ObjName);
        for (std::size_t q = p + 1; q < count; ++q) {
            const CtrlRec& cand = table.G_Obj[order[q]];
            if (prefix_of(cand.ObjName) != k) continue;
            const CtrlRec& best = table.G_Obj[order[p]];
            if (cand.ObjTop < best.ObjTop || (cand.ObjTop == best.ObjTop && cand.ObjLeft < best.ObjLeft))
                std::swap(order[p], order[q]);
        }
    }
}

bool IsOptionCtrl(std::string_view control_class) {
    const std::string u = upper(control_class);
    return u == "OPTIONBUTTON" || u == "SSOPTION";
}

std::string ObjClassGet(const ControlTable& table, std::string_view name) {
    const std::string k = upper(name);
    for (const CtrlRec& e : table.G_Obj)
        if (key_of(e.ObjName) == k) return vb::RTrim(upper(e.ObjClass));
    return {};
}

std::string ObjPrefixGet(const ControlTable& table, std::string_view short_name) {
    const std::string k = upper(short_name);
    for (const CtrlRec& e : table.G_Obj) {
        const std::string prefix = prefix_of(e.ObjName);
        if (one_of(prefix, {"CS_", "FM_", "LB_"})) continue;
        if (upper(short_of(vb::RTrim(e.ObjName))) == k) return prefix;
    }
    return {};
}

std::string ObjLengthGet(const ControlTable& table, std::string_view name) {
    const std::string k = upper(name);
    for (const CtrlRec& e : table.G_Obj)
        if (key_of(e.ObjName) == k) return std::to_string(e.ObjLength);
    return {};
}

Integer ObjIndexGet(const ControlTable& table, std::string_view name) {
    const std::string k = upper(name);
    for (std::size_t i = 0; i < table.G_Obj.size(); ++i)
        if (key_of(table.G_Obj[i].ObjName) == k) return static_cast<Integer>(i);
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
