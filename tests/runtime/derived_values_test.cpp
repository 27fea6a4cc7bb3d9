// Derived values, initial values and recalculation of the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/derived_values.h"
#include "runtime/item_checks.h"
#include "runtime/typing_screen.h"

namespace korvale::runtime {
namespace {

using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingMainScreen;

// Tests of QN_Derived and the initial-value functions. Each derived routine is replaced by a stub
// that logs its name with the DerivedFrom in force at that moment, so a test can check which
// routines ran, in which order and from which item. Most stubs hand back the value the item
// already has, which keeps a derivation from altering the row; only BD_Length2, TV_MaxBlock and
// TL_RecordL answer values of their own.
struct DerivedTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();
    Variant length2 = Variant::null();  // what BD_Length2_Derived answers
    std::vector<std::string> calls;     // derived routines called, with DerivedFrom

    void SetUp() override {
        // Entered before the stubs are in place, so that loading the rows adds nothing to calls.
        f.enter_update_mode(3);
        ShellHooks& h = f.hooks;
        // DerivedFrom is read at the time of the call: a routine run from bd_BlockNo logs
        // "MaxBlock@bd_BlockNo", one run with DerivedFrom blank logs "Align@".
        auto record = [this](const char* name) { calls.push_back(std::string(name) + "@" + pp.DerivedFrom); };
        h.BD_Prefix_Derived = [=](QN_PP&, const Variant& own, const Variant&, QN_CP&) {
            record("Prefix");
            return own;
        };
        // Reads length2 through this on each call, so a test can change the answer after SetUp.
        h.BD_Length2_Derived = [=, this](const Variant&, const Variant&, const Variant&) {
            record("Length2");
            return length2;
        };
        auto three = [=](const char* name) {
            return [=](const Variant&, const Variant&, const Variant& own) {
                record(name);
                return own;
            };
        };
        auto two = [=](const char* name) {
            return [=](const Variant&, const Variant& own) {
                record(name);
                return own;
            };
        };
        h.BD_Align_Derived = three("Align");
        h.BD_AutoEnt_Derived = three("AutoEnt");
        h.BlockNoDefault = three("BlockNo");
        h.BD_Class_Derived = three("Class");
        h.BD_Fixed_Derived = three("Fixed");
        h.BD_InOutM_Derived = two("InOutM");
        h.BD_TypeNm_Derived = two("TypeNm");
        h.BD_Length1_Derived = two("Length1");
        h.BD_SlistPrm_Derived = two("SlistPrm");
        // Own value comes first in this signature, not last as in the routines made by three and
        // two; returning another argument would overwrite the item.
        h.BD_PreCheck_Derived = [=](const Variant& own, const Variant&, const Variant&) {
            record("PreCheck");
            return own;
        };
        h.TV_MaxBlock_Derived = [=](const Variant&) {
            record("MaxBlock");
            return Variant(std::string("3"));
        };
        h.TL_RecordL_Derived = [=](QN_PP&, const Variant&, const Variant&, const Variant&, const Variant&) {
            record("RecordL");
            return Variant(vb::Currency{70000});
        };
        calls.clear();
    }
    QN_CP& cell(Integer De, Integer k) { return f.cell(qnvb_px(De, k)); }
};

// InitValStatus still equal to Mode means that the screen does not count as changed by the user or
// by a derivation.
TEST_F(DerivedTest, SameValueOverAcceptedStatusChangesNothing) {
    pp.De = 0;
    QN_CP& cp = cell(0, 6);
    cp.CuVal = Variant(vb::Currency{20000});
    cp.StatusC = cp.StatusF = Cn_Status6;
    length2 = Variant(vb::Currency{20000});
    pp.InitValStatus = pp.Mode;
    const std::string shown = f.control(qnvb_tx(0, 6)).Text();
    QN_Derived(sc, qnvb::BD_Length2);
    EXPECT_EQ(pp.InitValStatus, pp.Mode);
    EXPECT_EQ(f.control(qnvb_tx(0, 6)).Text(), shown);
}

TEST_F(DerivedTest, StatusAfterADerivedValue) {
    struct Case {
        Integer before;
        Integer after;
    };
    const Case cases[] = {{Cn_Status6, Cn_Status6}, {Cn_Status8, Cn_Status7}, {Cn_Status2, Cn_Status7},
                          {Cn_StatusError, Cn_Status2}};
    pp.De = 0;
    Long value = 10000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        QN_CP& cp = cell(0, 6);
        cp.StatusC = cp.StatusF = c.before;
        // Rises on each pass (20000, 30000, 40000, 50000), so the answer always differs from the
        // stored value; an equal one could take the path that changes nothing.
        length2 = Variant(vb::Currency{value += 10000});
        // Reset on each pass, so that the change mark checked below comes from this derivation and
        // not from the one before.
        pp.InitValStatus = pp.Mode;
        QN_Derived(sc, qnvb::BD_Length2);
        EXPECT_EQ(cp.StatusC, c.after);
        EXPECT_EQ(cp.CuVal, length2);
        EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
        EXPECT_EQ(vb::Trim(f.control(qnvb_tx(0, 6)).Text()), vb::CStr(length2));
    }
}

TEST_F(DerivedTest, EmptyAnswerIsNullAndVirtualItemHasNoDisplay) {
    pp.De = 0;
    QN_CP& cp = cell(0, 6);
    cp.CuVal = Variant(vb::Currency{10000});
    // A default Variant is Empty, not Null; the cell must end up holding Null.
    length2 = Variant();
    QN_Derived(sc, qnvb::BD_Length2);
    EXPECT_TRUE(cp.CuVal.is_null());

    QN_Derived(sc, qnvb::TV_MaxBlock);
    // Cell 4508 follows the tail cell 4507 = 7 + 15 * 300, behind the cells of all 300 rows. The
    // string "3" must not turn into a number.
    EXPECT_EQ(f.cell(4508).CuVal, Variant(std::string("3")));  // stored as the routine answers
    EXPECT_EQ(f.cell(4508).StatusC, Cn_Status7);
}

// Initialising one item does not run its own routine: Prefix is missing from the log. The items
// that depend on it run with DerivedFrom blank, and those that depend on these in turn name the
// item they came from.
TEST_F(DerivedTest, InitialValueOfAnOriginItemRunsItsBlock) {
    pp.De = 1;
    pp.DerivedFrom.clear();
    QN_InitValBdDe(sc, qnvb_px(1, 0), false, Cn_Status6);  // BD_Prefix
    EXPECT_EQ(pp.DerivedOrigin, "BD_PREFIX");
    EXPECT_EQ(calls, (std::vector<std::string>{"Align@", "AutoEnt@", "BlockNo@", "Class@", "Fixed@", "PreCheck@",
                                               "MaxBlock@bd_BlockNo", "RecordL@bd_Class"}));
    EXPECT_EQ(cell(1, 0).StatusC, Cn_Status8);
    // The status passed in is kept in ExStatus, while StatusC becomes 8.
    EXPECT_EQ(cell(1, 0).ExStatus, Cn_Status6);
}

// The special arguments: -2 sets the initial values and derives the row, -3 only derives, -1 does
// neither. Although RecordL can be reached from both bd_Class and bd_TypeNm, it runs once, after
// the other routines.
TEST_F(DerivedTest, InitialValuesOfAWholeRowDeriveTheRowOnce) {
    pp.De = 1;
    pp.DerivedFrom.clear();
    QN_InitValBdDe(sc, -2, false, Cn_Status0);
    EXPECT_EQ(pp.DerivedOrigin, "");
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Prefix@", "Length1@", "Class@bd_Prefix", "Align@bd_Prefix", "AutoEnt@bd_Prefix",
                         "BlockNo@bd_Prefix", "Length2@bd_Length1", "Fixed@bd_Prefix", "InOutM@bd_Prefix",
                         "TypeNm@bd_Prefix", "PreCheck@bd_Prefix", "MaxBlock@bd_BlockNo", "SlistPrm@bd_BlockNo",
                         "RecordL@bd_TypeNm"}));
    // Only the final derivation: -3.
    calls.clear();
    // Stands for a value already in the row: a derivation alone must keep it, whereas initial
    // values would replace it.
    cell(1, 5).CuVal = Variant(vb::Currency{50000});
    QN_InitValBdDe(sc, -3, false, Cn_Status0);
    EXPECT_EQ(calls.size(), 14u);
    EXPECT_EQ(cell(1, 5).CuVal, Variant(vb::Currency{50000}));
    // Nothing at all: -1.
    calls.clear();
    QN_InitValBdDe(sc, -1, false, Cn_Status0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DerivedTest, WholeScreenInitialisesEveryRow) {
    int inits = 0;
    sc.events.Init = [&] {
        ++inits;
        return Variant(true);
    };
    pp.LastDe = 3;
    pp.TopDe = 2;
    pp.ActiveDe = 1;
    // Row 250 lies far beyond LastDe = 3, so it is reset only if the loop covers all 300 rows and
    // not just those in use.
    cell(250, 1).CuVal = Variant(std::string("STALE"));
    cell(250, 1).StatusC = Cn_Status6;
    QN_InitValAll(sc);
    // Counts by the start of the entry, whatever DerivedFrom follows; Prefix runs once for each
    // row.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Prefix@", 0) == 0; }),
              300);
    EXPECT_TRUE(cell(250, 1).CuVal.is_null());
    EXPECT_EQ(cell(250, 1).StatusC, Cn_Status8);
    EXPECT_EQ(pp.LastDe, 0);
    EXPECT_EQ(pp.TopDe, 0);
    EXPECT_EQ(pp.ActiveDe, -1);
    EXPECT_EQ(pp.De2, -1);
    EXPECT_EQ(pp.InitValStatus, pp.Mode);
    EXPECT_FALSE(pp.MaskMode);
    EXPECT_EQ(inits, 1);
    // The derived tail value also becomes its initial text.
    EXPECT_EQ(f.cell(4507).IniStr, f.cell(4507).TpStr);
    EXPECT_EQ(f.cell(4507).CuVal, Variant(vb::Currency{70000}));
}

// Recalculation checks accepted values again. The fixture records the message boxes and counts the
// calls of one item check, which rejects the value "BAD" only.
struct RecalcTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();
    std::vector<std::string> logged;
    int checks = 0;

    void SetUp() override {
        f.hooks.MsgBoxLog = [this](const std::string& text, Integer) {
            logged.push_back(text);
            return Integer{6};
        };
        f.enter_update_mode(3);
        // Set after the rows are loaded, so checks starts at 0 in each test. The null test stands
        // before CStr so that only real values are converted.
        f.hooks.BD_FormatCh_Check = [this](const Variant& v) {
            ++checks;
            return !v.is_null() && vb::CStr(v) == "BAD" ? Variant(Integer{1}) : Variant();
        };
    }
    // Puts a cell in the state of an accepted entry: value, matching text and status 6.
    // Recalculation passes over a cell with status 1, so a value set without the status might
    // never be checked.
    void accept(Integer De, Integer k, const Variant& value) {
        QN_CP& cp = f.cell(qnvb_px(De, k));
        cp.CuVal = value;
        cp.TpStr = QN_Format(cp, value, 0, true);
        cp.StatusC = cp.StatusF = Cn_Status6;
    }
};

// Errors in rows 0 and 2 with a good row between them: the loop must go on after the first error
// and report the total in a single message.
TEST_F(RecalcTest, ErrorsOfAllRowsAreReportedOnce) {
    // BD_FormatCh: enterable, never derived.
    accept(0, 13, Variant(std::string("BAD")));
    accept(2, 13, Variant(std::string("BAD")));
    accept(1, 13, Variant(std::string("GOOD")));
    QN_RecalcBd(sc);
    EXPECT_EQ(pp.ErrorC, 2);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("ボディ項目に 2 個のエラーが検出されました。"), std::string::npos);
    EXPECT_EQ(f.cell(qnvb_px(0, 13)).StatusC, Cn_Status2);
    EXPECT_EQ(f.cell(qnvb_px(1, 13)).StatusC, Cn_Status6);
    EXPECT_FALSE(pp.RecalcMode);
}

// LastDe bounds the loop, so even a bad value in row 0 goes unchecked.
TEST_F(RecalcTest, NothingInUseNothingChecked) {
    pp.LastDe = 0;
    accept(0, 13, Variant(std::string("BAD")));
    QN_RecalcBd(sc);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(RecalcTest, SkipsUncheckedAndNeverEnterableItems) {
    // Counts the BD_SlistPrm checks. Its 1 proves that the row was really gone through, so that
    // checks == 0 means skipped and not never reached.
    int ext = 0;
    f.cell(qnvb_px(0, 13)).StatusC = Cn_Status1;  // typed, unchecked
    accept(0, 2, Variant(std::string("FRM")));   // BD_ObjExt: in/out 0000
    f.hooks.BD_SlistPrm_Check = [&](const Variant&, const Variant&) {
        ++ext;
        return Variant();
    };
    accept(0, 14, Variant(std::string("1")));
    // QN_RecalcBdDe takes its row from pp.De.
    pp.De = 0;
    QN_RecalcBdDe(sc);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(ext, 1);
    EXPECT_EQ(f.cell(qnvb_px(0, 2)).StatusC, Cn_Status6);
}

// A body recalculation keeps an origin in the head but drops one in the body, such as BD_PREFIX;
// QN_RecalcAll drops even the head origin.
TEST_F(RecalcTest, HeadOriginSurvivesARecalculation) {
    pp.DerivedOrigin = "HD_DATAC";
    QN_RecalcAll(sc);
    EXPECT_EQ(pp.DerivedOrigin, "");  // the whole recalculation starts afresh
    pp.DerivedOrigin = "HD_DATAC";
    QN_RecalcBd(sc);
    EXPECT_EQ(pp.DerivedOrigin, "HD_DATAC");
    QN_RecalcHd(sc);
    EXPECT_EQ(pp.DerivedOrigin, "HD_DATAC");
    EXPECT_EQ(pp.DerivedFrom, "(Recalc)");
    pp.DerivedOrigin = "BD_PREFIX";
    QN_RecalcBd(sc);
    EXPECT_EQ(pp.DerivedOrigin, "");
}

}  // namespace
}  // namespace korvale::runtime
