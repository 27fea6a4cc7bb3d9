// The control table's filing and position order against a plain reference: the
// table of the form reader's first design, which walks every record for each
// control filed and orders positions by exchanging entries.  Randomised sets
// of controls with shared names, control arrays, option groups, short-name
// clashes and equal positions must give the same table, the same messages in
// the same order, and the same position order, ties included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "analysis/control_filer.h"
#include "formread_harness.h"
#include "vb/strings.h"

namespace korvale::analysis {
namespace {

using formread_test::ReaderTest;
using vb::Integer;

namespace reference {

std::string upper(std::string_view s) { return vb::UCase(s); }
// Trailing blanks go from names already filed, while append() looks up the new name untrimmed. So
// with "HD_A " filed, a new "HD_A" meets it as the same name, but a new "HD_A " equals no key and
// gets a record of its own.
std::string key_of(std::string_view s) { return vb::UCase(vb::RTrim(s)); }
std::string prefix_of(std::string_view name) { return upper(vb::Left(name, 3)); }
// Whatever follows the three-character prefix, underscore or not: "abCode" splits into "abC" and
// "ode". A bare "HD_" has an empty short name, which equals every other empty one.
std::string short_of(std::string_view name) { return vb::Mid(name, 4); }
bool same_text(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

bool one_of(const std::string& prefix, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* p) { return prefix == p; });
}

// True means that append() reports the shared short name, false that it keeps silent. The test is
// not symmetric: SM_ stands only in the list for the new control, so a new SM_Pop beside HD_Pop is
// passed over while a new HD_Pop beside SM_Pop is told.
bool short_names_may_share(const std::string& new_prefix, const std::string& old_prefix) {
    if (one_of(new_prefix, {"CS_", "FM_", "IM_", "LB_", "SM_"})) return false;
    if (one_of(old_prefix, {"CS_", "FM_", "IM_", "LB_"})) return false;
    if ((new_prefix == "CM_" && old_prefix == "MN_") || (new_prefix == "MN_" && old_prefix == "CM_")) return false;
    return true;
}

// Takes the record by value because it rewrites the name and then moves the record into the table.
// A control ends in one of three ways: as a new record, merged into its option group, or refused
// as a duplicate. Messages given on the way stay given in all three.
void append(ControlTable& table, CtrlRec n, MessageLog& m, const std::string& G_FormName, bool& G_SeriousErr) {
    const std::string& name = n.ObjName;
    // Set before the duplicate check, so a control that is refused below still leaves its class
    // here, and the last one filed wins.
    if (upper(name) == "TX_MESSAGE") table.G_StatusBarKind = upper(n.ObjClass);
    const bool option = IsOptionCtrl(n.ObjClass);
    if (option) {
        // The two frame messages exclude each other, and neither stops the filing. HD_Sex in
        // FM_Sex passes, in the form itself it gives style 16, and in FM_Other style 48.
        if (same_text(n.ObjFrame, G_FormName)) {
            MsgBoxLog(m, "オブジェクト " + name + " がフレームに含まれていません。", 16);
        } else if (prefix_of(n.ObjFrame) != "FM_" || !same_text(short_of(n.ObjFrame), short_of(name))) {
            MsgBoxLog(m, "オブジェクト " + name + " のフレーム " + n.ObjFrame + " の名前が規約に合っていません。", 48);
        }
    }
    const std::string n_key = upper(name);
    const std::string n_prefix = prefix_of(name);
    bool duplicate = false;
    // The walk follows table order, which fixes the order of the short-name messages. A duplicate
    // or a merged option button ends it early, and records behind that point give no message.
    for (CtrlRec& e : table.G_Obj) {
        if (key_of(e.ObjName) != n_key) {
            if (m.state.G_MsgMode.empty() && same_text(short_of(vb::RTrim(e.ObjName)), short_of(name)) &&
                short_names_may_share(n_prefix, prefix_of(e.ObjName))) {
                MsgBoxLog(m, "モジュール " + n.ObjFile + " のオブジェクト " + name + " のコントロール略称が " +
                                  vb::RTrim(e.ObjName) + " と重複しています。\r\n" +
                                  "コントロール名を変更してください。",
                              48);
            }
            continue;
        }
        // Array elements of these prefixes skip the duplicate test altogether, even against a
        // record of another class or one with index -1.
        if (one_of(n_prefix, {"CM_", "MN_", "LB_"}) && n.ObjIndex >= 0) continue;
        // Equal names are allowed only between elements of one control array: same class, and both
        // indexes 0 or higher.
        if (e.ObjClass != n.ObjClass || e.ObjIndex < 0 || n.ObjIndex < 0) {
            duplicate = true;
            break;
        }
        // Elements that are not option buttons go on through the table and are filed as one record
        // each.
        if (!option) continue;
        // The group's single record carries the highest index seen, so 0, 2, 1 leaves 2. It is
        // raised before the frames are compared, hence also by a button in another frame, and the
        // record keeps the frame it was filed with.
        e.ObjIndex = std::max(e.ObjIndex, n.ObjIndex);
        if (!same_text(e.ObjFrame, n.ObjFrame))
            MsgBoxLog(m, "オブジェクト " + name + " が同一のフレームに含まれていません。", 16);
        return;
    }
    if (duplicate) {
        // Said in every message mode: the form is not generated for it.
        MsgBoxLog(m, "モジュール " + n.ObjFile + " のオブジェクトの名前 " + name + " が重複しています。\r\n" +
                          "★このために、文法エラーが含まれたプログラムを生成する場合があります。",
                  48);
        G_SeriousErr = true;
        return;
    }
    // Only the prefix changes case: "hd_name" is stored as "HD_name".
    n.ObjName = n_prefix + short_of(name);
    table.G_Obj.push_back(std::move(n));
    // The new record sinks from the end to its place in the sorted table. Stopping at an equal
    // name keeps the elements of an array in the order they were filed.
    for (std::size_t i = table.G_Obj.size() - 1; i > 0; --i) {
        if (upper(table.G_Obj[i - 1].ObjName) <= upper(table.G_Obj[i].ObjName)) break;
        std::swap(table.G_Obj[i - 1], table.G_Obj[i]);
    }
}

// Exchanging entries is not stable, and that is the behaviour to be matched. Three records of one
// prefix with tops 2, 2, 1 start as 0, 1, 2; the third is exchanged with the first, giving 2, 1,
// 0, so the two equal ones end up reversed. A stable sort would give 2, 0, 1.
std::vector<Integer> position_order(const ControlTable& table) {
    const std::size_t count = table.G_Obj.size();
    std::vector<Integer> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<Integer>(i);
    for (std::size_t p = 0; p < count; ++p) {
        // The prefix can be read once per place, since an exchange only brings in a record of the
        // same prefix. Each prefix thereby keeps the places it had in the table.
        const std::string k = prefix_of(table.G_Obj[order[p]].ObjName);
        for (std::size_t q = p + 1; q < count; ++q) {
            const CtrlRec& cand = table.G_Obj[order[q]];
            if (prefix_of(cand.ObjName) != k) continue;
            const CtrlRec& best = table.G_Obj[order[p]];
            if (cand.ObjTop < best.ObjTop || (cand.ObjTop == best.ObjTop && cand.ObjLeft < best.ObjLeft))
                std::swap(order[p], order[q]);
        }
    }
    return order;
}

}  // namespace reference

// Everything a filing leaves behind, for comparison.
struct Outcome {
    std::vector<std::string> records;  // one line per record, every field
    std::vector<std::string> shown;    // style and text of each message, in order
    std::string status_bar_kind;
    bool serious = false;

    // Member by member, so a message in another order is a difference even when the tables agree.
    bool operator==(const Outcome&) const = default;
};

std::string describe(const CtrlRec& r) {
    return r.ObjName + "|" + r.ObjFile + "|" + r.ObjClass + "|" + std::to_string(r.ObjIndex) + "|" + r.ObjFrame +
           "|" + std::to_string(r.ObjTop) + "|" + std::to_string(r.ObjLeft) + "|" + std::to_string(r.ObjLength);
}

class ControlOrderTest : public ReaderTest {
protected:
    // A random form: few names in many spellings, so that names, short names
    // and positions clash often.
    std::vector<CtrlRec> random_controls(std::mt19937& rng) {
        // "ab" has no underscore, so it takes the first character of the short name into the
        // prefix.
        static const char* const kPrefixes[] = {"HD_", "hd_", "BD_", "Bd_", "TL_", "LB_", "CM_", "MN_", "FM_",
                                                "SM_", "IM_", "CS_", "TX_", "HV_", "ab"};
        static const char* const kShorts[] = {"A", "a", "Code", "CODE", "Sex", "Message", "名前", "ｎａｍｅ", "ＮＡＭＥ", ""};
        static const char* const kClasses[] = {"TEXTBOX", "LABEL", "OPTIONBUTTON", "SSOPTION", "COMMANDBUTTON", "MENU"};
        static const char* const kFrames[] = {"FR_Abc", "fr_ABC", "FM_Sex", "FM_A", "fm_sex", "FM_Other"};
        auto pick = [&rng](const auto& list) {
            return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng)];
        };
        const int count = std::uniform_int_distribution<int>(1, 70)(rng);
        std::vector<CtrlRec> out;
        for (int i = 0; i < count; ++i) {
            CtrlRec r;
            r.ObjName = std::string(pick(kPrefixes)) + pick(kShorts);
            if (rng() % 40 == 0) r.ObjName += " ";
            r.ObjFile = "FR_Abc.frm";
            r.ObjClass = pick(kClasses);
            // The remainder is made signed before 1 is taken off, as an unsigned 0 would wrap
            // round. The result runs from -1, no array element, to 3.
            r.ObjIndex = static_cast<Integer>(static_cast<int>(rng() % 5) - 1);
            r.ObjFrame = pick(kFrames);
            r.ObjTop = static_cast<vb::Single>(100 * (rng() % 4));
            r.ObjLeft = static_cast<vb::Single>(50 * (rng() % 3));
            // The serial number shows in describe() which control a record came from, so that
            // records alike in all else cannot change places unnoticed.
            r.ObjLength = static_cast<Integer>(i);
            out.push_back(r);
        }
        return out;
    }

    // Leaves serious at false; the caller has to fill it in.
    Outcome outcome(const ControlTable& t) {
        Outcome o;
        for (const CtrlRec& r : t.G_Obj) o.records.push_back(describe(r));
        for (const auto& b : box.shown()) o.shown.push_back(std::to_string(b.style) + " " + b.prompt);
        o.status_bar_kind = t.G_StatusBarKind;
        return o;
    }

    // Files the controls with file(record, serious), then calls done(), and
    // tells what came of it.
    template <typename File, typename Done = void (*)()>
    Outcome filed(const std::vector<CtrlRec>& controls, ControlTable& t, File file, Done done = [] {}) {
        // Only the messages are cleared. The table is taken as it comes, which lets a second call
        // go on filing into it.
        box.clear_shown();
        bool serious = false;
        for (const CtrlRec& r : controls) file(r, serious);
        done();
        Outcome o = outcome(t);
        o.serious = serious;
        return o;
    }
    Outcome file_by_reference(const std::vector<CtrlRec>& controls, ControlTable& t) {
        return filed(controls, t, [&](const CtrlRec& r, bool& serious) { reference::append(t, r, m, form_name, serious); });
    }
    Outcome file_one_by_one(const std::vector<CtrlRec>& controls, ControlTable& t) {
        return filed(controls, t, [&](const CtrlRec& r, bool& serious) { ObjAppendSub(t, r, m, form_name, serious); });
    }
    // The form reader's way: one filer for the whole form.
    Outcome file_with_filer(const std::vector<CtrlRec>& controls, ControlTable& t) {
        // The filer is still alive when filed() reads the table, so finish() is handed over as the
        // closing step.
        ControlFiler filer(t);
        return filed(
            controls, t, [&](const CtrlRec& r, bool& serious) { filer.add(r, 0, m, form_name, serious); },
            [&] { filer.finish(); });
    }

    std::string form_name = "FR_Abc";
};

TEST_F(ControlOrderTest, FilingMatchesTheReference) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 400; ++round) {
        // Rounds 2, 5, 8 and so on run with a message mode set, in which the reference gives no
        // short-name messages.
        state.G_MsgMode = round % 3 == 2 ? "Msg" : "";
        const std::vector<CtrlRec> controls = random_controls(rng);
        ControlTable expected_table;
        const Outcome expected = file_by_reference(controls, expected_table);

        ControlTable table;
        EXPECT_EQ(file_one_by_one(controls, table), expected) << "round " << round;
        ControlTable filed;
        EXPECT_EQ(file_with_filer(controls, filed), expected) << "round " << round;

        // A filer that starts on a filled table, and one finished halfway.
        const std::size_t half = controls.size() / 2;
        const std::vector<CtrlRec> first(controls.begin(), controls.begin() + static_cast<std::ptrdiff_t>(half));
        const std::vector<CtrlRec> second(controls.begin() + static_cast<std::ptrdiff_t>(half), controls.end());
        ControlTable both;
        // Each call clears the messages, so the two lists are joined below. Records and status bar
        // kind come from the second outcome alone, because it describes the whole table, and
        // serious holds if either half set it.
        Outcome o1 = file_one_by_one(first, both);
        Outcome o2 = file_with_filer(second, both);
        ControlTable halves;
        box.clear_shown();
        bool serious = false;
        {
            // Here nothing calls finish() after the second half. The table is read only once the
            // filer has gone out of scope, and must be complete by then.
            ControlFiler filer(halves);
            for (const CtrlRec& r : first) filer.add(r, 0, m, form_name, serious);
            filer.finish();
            for (const CtrlRec& r : second) filer.add(r, 0, m, form_name, serious);
        }
        Outcome o3 = outcome(halves);
        o3.serious = serious;
        o1.shown.insert(o1.shown.end(), o2.shown.begin(), o2.shown.end());
        o1.records = o2.records;
        o1.status_bar_kind = o2.status_bar_kind;
        o1.serious = o1.serious || o2.serious;
        EXPECT_EQ(o1, expected) << "round " << round;
        EXPECT_EQ(o3, expected) << "round " << round;
    }
}

TEST_F(ControlOrderTest, PositionOrderMatchesTheReference) {
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        state.G_MsgMode = "Msg";  // no short-name messages: only the order matters here
        ControlTable table;
        file_by_reference(random_controls(rng), table);
        // Positions drawn again after filing, so that every prefix has ties.
        for (CtrlRec& r : table.G_Obj) {
            // Three tops and two lefts make six positions in all.
            r.ObjTop = static_cast<vb::Single>(10 * (rng() % 3));
            r.ObjLeft = static_cast<vb::Single>(rng() % 2);
        }
        ObjSortByPos(table);
        EXPECT_EQ(table.G_ObjOrder, reference::position_order(table)) << "round " << round;
    }
}

// Large tables, where ties are many and runs of equal positions long.
TEST_F(ControlOrderTest, PositionOrderOfLargeTablesWithManyTies) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        ControlTable table;
        const int count = 200 + round * 37;
        for (int i = 0; i < count; ++i) {
            CtrlRec r;
            // Records are pushed without filing, so names are unsorted and every fifth is an HD_
            // among the LB_ ones: a prefix is not one unbroken run here.
            r.ObjName = std::string(i % 5 == 0 ? "HD_" : "LB_") + "N" + std::to_string(i);
            // Two to five tops by two lefts: round 0 spreads 160 LB_ records over four positions.
            r.ObjTop = static_cast<vb::Single>(rng() % (round % 4 + 2));
            r.ObjLeft = static_cast<vb::Single>(rng() % 2);
            table.G_Obj.push_back(r);
        }
        ObjSortByPos(table);
        EXPECT_EQ(table.G_ObjOrder, reference::position_order(table)) << "round " << round;
    }
}

}  // namespace
}  // namespace korvale::analysis
