// A customer-edition form for the host-message generators: the generation
// harness with the summary rows' type, lengths, class, pre-check and block
// columns, and a second output open for the layout file.  Header only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/gen_harness.h"
#include "support/test_files.h"

namespace korvale::generate::database {

struct DenbunRowDesign {
    std::string prefix, short_name, type, cls;
    std::string length;  // BD_Length1; "" leaves it Null
    std::string block;
    std::string pre_check = "";
};

// Block 1: the head item Code and the body (Price, and the virtual Qty whose
// pre-check "X" leaves it without DD and SD routines).  Block 2: the head item
// Name (double-byte, 20 bytes), the extended body Memo and the tail item
// Total.  Block 3: the virtual head item Flag and the body again, through the
// virtual row Qty alone.
inline std::vector<DenbunRowDesign> ThreeBlocks() {
    return {{"HD", "Code", "コード", "A", "6", "1"},  {"HD", "Name", "名称", "M", "20", "2"},
            {"HV", "Flag", "コード", "A", "1", "3"},  {"BD", "Price", "数値", "9", "7", "1"},
            {"BV", "Qty", "符数", "9", "5", "3", "X"}, {"ED", "Memo", "名称", "N", "10", "2"},
            {"TL", "Total", "数値", "9", "9", "2"}};
}

struct DenbunForm : ::testing::Test {
    explicit DenbunForm(const std::string& base = "Order") : h(test_support::FreshTestDir("korvale_denbun_"), base) {
        h.a.settings.G_SpecID = "VARNOK";
        h.a.settings.G_SpecVarnok = true;
        OpenOutput(h.ctx, h.dir / (base + ".des"));
        h.ctx.g.G_OutNo2 = &OpenOutput(h.ctx, h.dir / (base + ".csv"));
        h.ctx.g.G_OutNo = h.ctx.g.outputs[0].get();
    }
    ~DenbunForm() override { std::filesystem::remove_all(h.dir); }

    // The summary rows in use, head rows first; the counts per part follow
    // from the prefixes.  detail_rows: G_DenbunRows + 1 and G_EDenbunRows + 1.
    void rows(const std::vector<DenbunRowDesign>& designs, int body_rows = 1, int ebody_rows = 1) {
        vb::Integer head = 0, body = 0, ebody = 0, tail = 0;
        for (const DenbunRowDesign& s : designs) {
            h.row(s.prefix, s.short_name);
            const int r = h.qnvb.PP.LastDe - 1;
            auto set = [&](int k, const std::string& v) {
                h.qnvb.CP[static_cast<std::size_t>(7 + 15 * r + k)].CuVal =
                    v.empty() ? vb::Variant::null() : vb::Variant(v);
            };
            set(4, s.type);
            set(5, s.length);
            set(10, s.cls);
            set(11, s.pre_check);
            set(12, s.block);
            const std::string p = s.prefix;
            (p == "HD" || p == "HV" ? head : p == "BD" || p == "BV" ? body : p == "ED" || p == "EV" ? ebody : tail)++;
        }
        h.a.items.G_HdN = head;
        h.a.items.G_BdN = body;
        h.a.items.G_EdN = ebody;
        h.a.items.G_TlN = tail;
        h.a.settings.G_DenbunRows = static_cast<vb::Integer>(body_rows - 1);
        h.a.settings.G_EDenbunRows = static_cast<vb::Integer>(ebody_rows - 1);
    }

    std::vector<std::string> module() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[0]); }
    std::vector<std::string> layout() const { return test_support::GenHarness::lines_of(*h.ctx.g.outputs[1]); }

    test_support::GenHarness h;
};

}  // namespace korvale::generate::database
