// Which detail rows depend on an item through relation checks and derivations.
#include "generate/routines/dependency_queries.h"

#include <gtest/gtest.h>

#include "generate/routines/routine_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

// Runs the dependency queries against relation-check and derivation lists that the tests put into
// the shared analysis data. TraceDerivBdEd walks from one item through both lists and records the
// detail parts it reaches in the flags it is handed, so the start value of a flag counts as much
// as the walk.
class DependencyQueriesTest : public RoutineTest {
protected:
    // The flags after TraceDerivBdEd started as the check routine starts them.
    std::pair<bool, bool> trace(const std::string& item) {
        DervFlags f;
        // A part without controls starts with its flag set: G_BdC = 0 gives true here before a
        // single pair has been looked at.
        f.G_DervFlag1 = a.form.G_BdC == 0;
        f.G_DervFlag2 = a.form.G_EdC == 0;
        TraceDerivBdEd(ctx, item, f);
        return {f.G_DervFlag1, f.G_DervFlag2};
    }
};

TEST_F(DependencyQueriesTest, RowsReachedFromAnItem) {
    // Derivations are written "source,target" and relation checks "item,check". In the second case
    // HD_Code is listed under First and, in lower case, under Second, so First adds BD_Qty and
    // Second adds ED_Memo.
    struct Case {
        const char* what;
        std::vector<std::string> rel_checks;
        std::vector<std::string> derivations;
        const char* item;
        std::pair<bool, bool> want;
    } cases[] = {
        {"in neither table", {"HD_Name,Pair"}, {"HD_Name,BD_Qty"}, "HD_Code", {false, false}},
        {"two relation checks, body then extended body",
         {"HD_Code,First", "BD_Qty,First", "hd_code,Second", "ED_Memo,Second"}, {}, "HD_Code", {true, true}},
        {"a relation check that reads head items only", {"HD_Code,Heads", "HD_Name,Heads"}, {}, "HD_Code",
         {false, false}},
        {"derived straight into the body", {}, {"HD_Code,BV_Tax"}, "HD_Code", {true, false}},
        {"through a derived head item into the body", {}, {"HD_Code,HD_Name", "HD_Name,BD_Amount"}, "HD_Code",
         {true, false}},
        {"through a derived tail item into a relation check", {"TL_Total,Totals", "EV_Note,Totals"},
         {"HD_Code,TL_Total"}, "HD_Code", {false, true}},
        {"virtual extended-body target", {}, {"TV_Sum,EV_Note"}, "TV_Sum", {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.derivations.G_RelChk = c.rel_checks;
        a.derivations.G_Derv = c.derivations;
        EXPECT_EQ(trace(c.item), c.want);
    }
}

TEST_F(DependencyQueriesTest, FormWithoutBodyControlsStartsAndEndsSet) {
    a.form.G_BdC = 0;
    a.derivations.G_Derv = {"HD_Code,HD_Name"};
    EXPECT_EQ(trace("HD_Code"), std::make_pair(true, false));
    // A relation check of such a form counts the missing part as read.
    a.derivations.G_Derv.clear();
    // ED_Memo shares the check Heads with HD_Code, which sets the second flag; the first is
    // already set at the start.
    a.derivations.G_RelChk = {"HD_Code,Heads", "ED_Memo,Heads"};
    EXPECT_EQ(trace("HD_Code"), std::make_pair(true, true));
}

TEST_F(DependencyQueriesTest, FlagsOnceSetStaySet) {
    DervFlags f;
    f.G_DervFlag1 = true;
    TraceDerivBdEd(ctx, "HD_Code", f);
    EXPECT_TRUE(f.G_DervFlag1);
    EXPECT_FALSE(f.G_DervFlag2);

    // TraceRelBdEd takes the name of a check, not of an item, and reports in flags 3 and 4. BD_Qty
    // in Rows sets flag 3; flag 4 keeps its start value.
    a.derivations.G_RelChk = {"BD_Qty,Rows", "HD_Code,Rows"};
    DervFlags r;
    r.G_DervFlag4 = true;
    TraceRelBdEd(ctx, "rows", r);
    EXPECT_TRUE(r.G_DervFlag3);
    EXPECT_TRUE(r.G_DervFlag4);
}

TEST_F(DependencyQueriesTest, OuterDerivations) {
    // Detail targets do not count for a head item: HD_Code has two and yields false, while HD_Name
    // has one too but also TL_Total, which yields true.
    a.derivations.G_Derv = {"BD_Qty,BD_Amount", "HD_Code,BD_Price", "HD_Code,EV_Note", "HD_Name,BD_Price",
                            "HD_Name,TL_Total", "TL_Total,Sample"};
    EXPECT_TRUE(HasOuterDeriv(ctx, "BD_Qty"));     // a body item with a derivation
    EXPECT_FALSE(HasOuterDeriv(ctx, "HD_Code"));   // only into the detail rows
    EXPECT_TRUE(HasOuterDeriv(ctx, "hd_name"));    // one tail target
    EXPECT_TRUE(HasOuterDeriv(ctx, "TL_Total"));   // the form's own derivation
    EXPECT_FALSE(HasOuterDeriv(ctx, "BD_Price"));  // origin of nothing
}

}  // namespace
}  // namespace korvale::generate::routines::testing
