// Loading one form's summary rows after another into the main screen, with
// the shell's own item rules and derived routines: a batch run, which derives
// few of the unused rows beyond the rows in use, leaves every cell, colour,
// control and screen member exactly as a run that initialises and derives all
// 300 rows does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/commands.h"
#include "runtime/item_accessors.h"
#include "shell/ruled_main_screen.h"

namespace korvale::shell {
namespace {

// One summary row as the loader stores it.
struct Row {
    const char* prefix;
    const char* abbr;
    const char* type;
    const char* length1;
    const char* length2;
    const char* cls;
    const char* block;
};

constexpr Row kKinds[] = {
    {"HD", "Code", "コード", "6", "", "A", "1"},     {"BD", "Qty", "数値", "5", "3", "N", "1"},
    {"BD", "Name", "名称", "20", "", "M", "2"},      {"BV", "Memo", "コード", "8", "", "A", "2"},
    {"TL", "Total", "数値", "9", "7", "N", "1"},     {"BD", "Day", "日付", "8", "", "A", "3"},
};

// The main screen joined with the shell's rules, in a batch run or not.
struct Table : testing::RuledMainScreen {
    int prefix_derivations = 0;

    explicit Table(bool batch) {
        f.shell.G_Batch = batch;
        auto derived = f.hooks.BD_Prefix_Derived;
        f.hooks.BD_Prefix_Derived = [this, derived](runtime::QN_PP& pp, const vb::Variant& own,
                                                    const vb::Variant& abbr, runtime::QN_CP& cell) {
            ++prefix_derivations;
            return derived(pp, own, abbr, cell);
        };
        f.sc().events.Select = [] { return vb::Variant(vb::Integer{2}); };
    }

    // Selects a form of `count` rows: the update command loads them through
    // the store routines, as the shell's Current routine does.
    void load(int count) {
        f.sc().events.Current = [this, count] {
            runtime::ScreenQNVB& s = f.screen;
            for (vb::Integer De = 0; De < count; ++De) {
                const Row& r = kKinds[static_cast<std::size_t>(De) % std::size(kKinds)];
                runtime::DP_QNVB_Prefix(f.rsmr, f.sound, s, De, r.prefix);
                runtime::DP_QNVB_ObjAbbr(f.rsmr, f.sound, s, De, r.abbr + std::to_string(De));
                runtime::DP_QNVB_InOutM(f.rsmr, f.sound, s, De, "2202");
                runtime::DP_QNVB_TypeNm(f.rsmr, f.sound, s, De, r.type);
                runtime::DP_QNVB_Length1(f.rsmr, f.sound, s, De, r.length1);
                runtime::DP_QNVB_Length2(f.rsmr, f.sound, s, De, r.length2);
                runtime::DP_QNVB_AutoEnt(f.rsmr, f.sound, s, De, "A");
                runtime::DP_QNVB_Align(f.rsmr, f.sound, s, De, "L");
                runtime::DP_QNVB_Fixed(f.rsmr, f.sound, s, De, "N");
                runtime::DP_QNVB_Class(f.rsmr, f.sound, s, De, r.cls);
                runtime::DP_QNVB_PreCheck(f.rsmr, f.sound, s, De, "N");
                runtime::DP_QNVB_BlockNo(f.rsmr, f.sound, s, De, r.block);
            }
            return vb::Variant(static_cast<vb::Integer>(count));
        };
        runtime::QN_SelectCm(f.sc(), f.pp().Mode);
    }
};

// Every difference between the two screens, one line each.
std::vector<std::string> differences(Table& a, Table& b) {
    std::vector<std::string> out;
    auto note = [&out](const std::string& what, std::size_t i) { out.push_back(what + " " + std::to_string(i)); };
    const auto& ca = a.f.screen.CP;
    const auto& cb = b.f.screen.CP;
    for (std::size_t i = 0; i < ca.size(); ++i) {
        const runtime::QN_CP& x = ca[i];
        const runtime::QN_CP& y = cb[i];
        if (!(x.CuVal == y.CuVal)) note("CuVal", i);
        if (!(x.ExVal == y.ExVal)) note("ExVal", i);
        if (x.ExStatus != y.ExStatus || x.StatusC != y.StatusC || x.StatusF != y.StatusF) note("status", i);
        if (x.TpStr != y.TpStr || x.IniStr != y.IniStr) note("text", i);
        if (x.RelCheckStatus != y.RelCheckStatus) note("relation", i);
        if (x.InOutMode != y.InOutMode) note("in/out", i);
    }
    for (std::size_t i = 0; i < a.f.screen.CL.size(); ++i) {
        if (a.f.screen.CL[i] != b.f.screen.CL[i]) note("colour", i);
    }
    for (std::size_t t = 0; t < a.f.items.size(); ++t) {
        const platform::Control& x = *a.f.items[t];
        const platform::Control& y = *b.f.items[t];
        if (x.Text() != y.Text() || x.TabStop() != y.TabStop() || x.ForeColor() != y.ForeColor() ||
            x.BackColor() != y.BackColor())
            note("control", t);
    }
    const runtime::QN_PP& p = a.f.pp();
    const runtime::QN_PP& q = b.f.pp();
    if (p.LastDe != q.LastDe || p.De != q.De || p.De2 != q.De2 || p.TopDe != q.TopDe || p.ActiveDe != q.ActiveDe)
        out.emplace_back("rows");
    if (p.DerivedFrom != q.DerivedFrom || p.DerivedOrigin != q.DerivedOrigin) out.emplace_back("derivation");
    if (p.InitValStatus != q.InitValStatus || p.Mode != q.Mode || p.MaskMode != q.MaskMode ||
        p.SuppressMultiTlDerived != q.SuppressMultiTlDerived || p.ErrorC != q.ErrorC)
        out.emplace_back("state");
    if (a.settings.G_DenbunRows != b.settings.G_DenbunRows) out.emplace_back("settings");
    return out;
}

TEST(SummaryReload, BatchLoadsLeaveTheScreenAsFullInitialisationDoes) {
    Table full(false);
    Table batch(true);
    // More rows, fewer, a row typed into far beyond the rows in use, then
    // more rows than any load before.
    const int counts[] = {40, 12, 25, 3, -250, 7, 61};
    int full_before = 0;
    int batch_before = 0;
    for (int count : counts) {
        SCOPED_TRACE(count);
        full_before = full.prefix_derivations;
        batch_before = batch.prefix_derivations;
        for (Table* t : {&full, &batch}) {
            if (count < 0) {
                runtime::DP_QNVB_ObjAbbr(t->f.rsmr, t->f.sound, t->f.screen, static_cast<vb::Integer>(-count), "Stray");
                continue;
            }
            t->load(count);
        }
        EXPECT_EQ(differences(full, batch), std::vector<std::string>{});
        if (count > 0) {
            EXPECT_EQ(full.f.pp().LastDe, count);
        }
    }
    EXPECT_TRUE(batch.f.screen.CP.at(static_cast<std::size_t>(7 + 15 * 250 + 1)).CuVal.is_null());
    // At the last load the other run derived all 300 rows and then the 61
    // rows in use; the batch run the rows shown and the rows of the load
    // before, and then the rows in use.
    EXPECT_EQ(full.prefix_derivations - full_before, 300 + 61);
    EXPECT_LT(batch.prefix_derivations - batch_before, 2 * 61);
}

}  // namespace
}  // namespace korvale::shell
