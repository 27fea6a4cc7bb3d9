// Relation checks of the main screen: markers, the status shift 6/7/8 to
// 3/4/5 and back, the error counter and the advice for items in error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/derived_values.h"
#include "runtime/relation_checks.h"
#include "runtime/typing_screen.h"

namespace korvale::runtime {
namespace {

using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingMainScreen;

// A relation's marker is the single character whose code is the relation number, so relations 2
// and 7 failing together leave "\x02\x07" in RelCheckStatus.
const std::string kMark2(1, '\x02');
const std::string kMark7(1, '\x07');

// Runs relations against a main screen with its rules replaced. The hooks read align_fixed and
// numeric_fixed when they are called, so a test changes a rule's outcome by assigning the member
// between two runs, without installing a new hook.
struct RelationTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();
    Variant align_fixed = Variant();    // result of RelCheck_AlignFixed (relation 2)
    Variant numeric_fixed = Variant();  // result of RelCheck_NumericFixed (relation 7)
    // Counts calls of both rules together; a test that expects no rule to run compares it with 0.
    int calls = 0;
    std::vector<Integer> messages;

    void SetUp() override {
        f.hooks.RelCheck_AlignFixed = [this](const Variant&, const Variant&) {
            ++calls;
            return align_fixed;
        };
        f.hooks.RelCheck_NumericFixed = [this](const Variant&, const Variant&) {
            ++calls;
            return numeric_fixed;
        };
        f.hooks.ItemErrMsg = [this](Integer code) {
            messages.push_back(code);
            return Variant();
        };
        f.enter_update_mode(3);
        f.focus(qnvb_tx(0, 9));
        // The items under test start in status 6 on both fields, so a change of StatusC shows up
        // as a difference from StatusF.
        for (const Integer k : {4, 8, 9}) {
            QN_CP& cp = f.cell(qnvb_px(0, k));
            cp.StatusC = cp.StatusF = Cn_Status6;
        }
    }
    QN_CP& fixed() { return f.cell(qnvb_px(0, 9)); }
    QN_CP& align() { return f.cell(qnvb_px(0, 8)); }
    // Throws the error count away. A test that needs it calls QN_RelCheck with a counter of its
    // own.
    Variant run(Integer n) {
        Integer errors = 0;
        return QN_RelCheck(sc, n, errors);
    }
};

TEST_F(RelationTest, ItemCarriesEveryFailingRelationUntilAllHold) {
    // A nonzero rule result is a failure and doubles as the message code, which the ItemErrMsg
    // hook collects. The status drops by three, 6 to 3.
    align_fixed = Variant(Integer{425});
    run(2);
    EXPECT_EQ(fixed().StatusC, Cn_Status3);
    EXPECT_EQ(fixed().RelCheckStatus, kMark2);
    EXPECT_EQ(f.control(qnvb_tx(0, 9)).BackColor(), Cn_ClRelCheck);  // an empty item shows it as background

    // The second failing relation appends its marker, but the status is already shifted and stays
    // at 3 instead of dropping by three again.
    numeric_fixed = Variant(Integer{426});
    run(7);
    EXPECT_EQ(fixed().StatusC, Cn_Status3);
    EXPECT_EQ(fixed().RelCheckStatus, kMark2 + kMark7);

    // An Empty result means the relation holds now, so marker 2 goes even though it stands in
    // front of marker 7. The status may rise only when no marker is left.
    align_fixed = Variant();
    run(2);
    EXPECT_EQ(fixed().RelCheckStatus, kMark7);
    EXPECT_EQ(fixed().StatusC, Cn_Status3);  // relation 7 still fails
    EXPECT_EQ(align().StatusC, Cn_Status6);  // BD_Align failed relation 2 only

    // Zero counts as holding, just like Empty. The last marker goes and the status returns from 3
    // to 6.
    numeric_fixed = Variant(Integer{0});
    run(7);
    EXPECT_EQ(fixed().RelCheckStatus, "");
    EXPECT_EQ(fixed().StatusC, Cn_Status6);
    EXPECT_EQ(fixed().StatusF, Cn_Status6);  // never touched
    // Four runs, two messages: the runs that held reported nothing.
    EXPECT_EQ(messages, (std::vector<Integer>{425, 426}));
}

TEST_F(RelationTest, DerivedAndClearedStatusesShiftToFourAndFive) {
    // The shift keeps the three kinds of status apart: 7 becomes 4 and 8 becomes 5, so the way
    // back restores 7 and 8 instead of a plain 6.
    align().StatusC = Cn_Status7;
    fixed().StatusC = Cn_Status8;
    align_fixed = Variant(Integer{425});
    run(2);
    EXPECT_EQ(align().StatusC, 4);
    EXPECT_EQ(fixed().StatusC, Cn_Status5);
    align_fixed = Variant::null();
    run(2);
    EXPECT_EQ(align().StatusC, Cn_Status7);
    EXPECT_EQ(fixed().StatusC, Cn_Status8);
}

TEST_F(RelationTest, SameRelationFailingTwiceMarksOnceAndCountsTwice) {
    align_fixed = Variant(Integer{425});
    Integer errors = 0;
    QN_RelCheck(sc, 2, errors);
    // The counter is passed by reference and adds up over calls, 0 to 1 to 2, while the marker and
    // the shift are applied once.
    QN_RelCheck(sc, 2, errors);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(fixed().RelCheckStatus, kMark2);
    EXPECT_EQ(fixed().StatusC, Cn_Status3);
}

TEST_F(RelationTest, RuleResultsThatHoldAndFail) {
    struct Case {
        const char* what;
        Variant result;
        bool fails;
    };
    const Case cases[] = {
        {"Empty", Variant(), false},
        {"Null", Variant::null(), false},
        {"zero", Variant(Integer{0}), false},
        {"negative", Variant(Integer{-3}), true},
        {"positive", Variant(Integer{425}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Status and marker are reset for each case; otherwise what "negative" leaves behind would
        // still be there when "positive" runs.
        fixed().StatusC = Cn_Status6;
        fixed().RelCheckStatus.clear();
        align_fixed = c.result;
        Integer errors = 0;
        // The rule's own result comes back as it is, so the caller can still tell -3 from 425.
        EXPECT_EQ(QN_RelCheck(sc, 2, errors), c.result);
        EXPECT_EQ(errors, c.fails ? 1 : 0);
        EXPECT_EQ(fixed().StatusC, c.fails ? Cn_Status3 : Cn_Status6);
    }
}

TEST_F(RelationTest, InoperableScreenRunsNothing) {
    pp.Operable = false;
    align_fixed = Variant(Integer{425});
    Integer errors = 0;
    // The answer is an Integer 0, not the 425 the rule would have given, because the rule is not
    // reached.
    EXPECT_EQ(QN_RelCheck(sc, 2, errors), Variant(Integer{0}));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fixed().StatusC, Cn_Status6);
    EXPECT_EQ(fixed().RelCheckStatus, "");
}

TEST_F(RelationTest, ItemInErrorOfItsOwnGetsTheAdviceAndTheCursor) {
    // Status 2 lies outside the 6 to 8 that get shifted. The marker is still set and removed; just
    // the status stays.
    align().StatusC = Cn_Status2;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "holding");
        // The first pass leaves a message and moves the cursor to item 8, so both are put back
        // before the second pass.
        f.box.clear_shown();
        f.focus(qnvb_tx(0, 9));
        align_fixed = fails ? Variant(Integer{425}) : Variant();
        run(2);
        EXPECT_EQ(align().StatusC, Cn_Status2);  // never shifted
        EXPECT_EQ(align().RelCheckStatus, fails ? kMark2 : "");
        ASSERT_EQ(f.box.shown().size(), 1u);
        EXPECT_EQ(f.box.shown()[0].prompt, "この項目より先にデータエラーの項目を修正してください。");
        EXPECT_EQ(f.focused_tx(), qnvb_tx(0, 8));  // the item in error
    }
}

TEST_F(RelationTest, AdvisoryRelationRaisesAStatusWithoutAMarker) {
    // Relation 4 (date type and Fixed) never fails; it still lifts an
    // involved item that a relation left in 3 to 5 without a marker of its own.
    fixed().StatusC = Cn_Status3;
    run(4);
    EXPECT_EQ(fixed().StatusC, Cn_Status6);
    EXPECT_EQ(fixed().RelCheckStatus, "");
}

TEST_F(RelationTest, InitialValueEmptiesTheMarkers) {
    align_fixed = Variant(Integer{425});
    run(2);
    ASSERT_EQ(fixed().RelCheckStatus, kMark2);
    pp.De = 0;
    // The call passes status 6, yet the cell ends in 8 with its markers emptied.
    QN_InitValBdDe(sc, qnvb_px(0, 9), false, Cn_Status6);
    EXPECT_EQ(fixed().RelCheckStatus, "");
    EXPECT_EQ(fixed().StatusC, Cn_Status8);
    // With the marker already gone, a relation that holds has nothing to lift: 8 is not a shifted
    // status and stays as it is.
    align_fixed = Variant();
    run(2);
    EXPECT_EQ(fixed().StatusC, Cn_Status8);
}

TEST_F(RelationTest, CheckOfAnItemRunsItsRelationsInOrder) {
    std::vector<std::string> order;
    // These replace the fixture's hooks and capture the local vector by reference, so they may be
    // called only while this test body runs.
    f.hooks.RelCheck_AlignFixed = [&](const Variant&, const Variant&) {
        order.push_back("AlignFixed");
        return Variant();
    };
    f.hooks.RelCheck_DateFixed = [&](const Variant&, const Variant&) {
        order.push_back("DateFixed");
        return Variant();
    };
    f.hooks.RelCheck_NumericFixed = [&](const Variant&, const Variant& fixed_value) {
        order.push_back("NumericFixed " + vb::CStr(fixed_value));
        return Variant();
    };
    // The last entry carries the typed "Y", which shows that the new value is in place before the
    // relations run.
    f.keyboard.type("Y");  // BD_Fixed: one character, auto-enter
    EXPECT_EQ(order, (std::vector<std::string>{"AlignFixed", "DateFixed", "NumericFixed Y"}));
}

}  // namespace
}  // namespace korvale::runtime
