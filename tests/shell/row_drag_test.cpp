// Row drag and drop on a whole session with the form URIAGE loaded: rows 0-3
// head (HD), 4-8 body (BD), 9 tail (TL); ten rows in use, all shown.
#include "shell/row_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing_session.h"
#include "runtime/control_display.h"
#include "runtime/detail_rows.h"
#include "runtime/value_format.h"

namespace korvale::shell {
namespace {

using testing::EditingSession;

constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr long kBlue = 0xFF0000;

struct RowDrag : ::testing::Test {
    EditingSession f;

    std::string name(int De) {
        const Variant v = row_value(f.s().rules, static_cast<Integer>(De), kBD_ObjAbbr);
        return v.is_null() ? std::string() : vb::Trim(vb::CStr(v));
    }
    std::vector<std::string> names(int from, int to) {
        std::vector<std::string> out;
        for (int De = from; De <= to; ++De) out.push_back(name(De));
        return out;
    }
    platform::Control& name_cell(int shown) { return f.body(shown, kBD_ObjAbbr); }
    // Drags the name cell of shown row `from` and drops it on the name cell
    // of shown row `to` (-1: the bare form at height y).
    void drag(int from, int to, float y = 0) {
        f.mouse.begin_drag(name_cell(from));
        platform::Control* target = to >= 0 ? &name_cell(to) : nullptr;
        f.mouse.drag_over(target, 0, y);
        f.mouse.drop(target, 0, y);
    }
    const std::vector<platform::MessageBoxRequest>& shown() { return f.world->box->shown(); }
    std::string last_prompt() { return shown().empty() ? std::string() : shown().back().prompt; }
    float below_rows() { return f.s().startup.G_DragEdge + 10; }
};

TEST_F(RowDrag, MovingARowUpBeforeAnotherAfterYes) {
    const std::string A = name(4), B = name(5), C = name(6);
    f.focus(f.body(4, 3));
    f.pp().InitValStatus = f.pp().Mode;
    f.world->box->push_answer(kYes);
    drag(6, 4);
    EXPECT_EQ(last_prompt(), C + " を " + A + " の直前に移動しますか？");
    EXPECT_EQ(shown().back().style, 36);
    EXPECT_EQ(names(4, 6), (std::vector<std::string>{C, A, B}));
    EXPECT_EQ(f.body(4, 1).Text().substr(0, C.size()), C);  // the shown rows follow
    EXPECT_EQ(f.pp().InitValStatus, 0);
    EXPECT_TRUE(f.s().a.G_SmrMissing);
    EXPECT_EQ(f.pp().LastDe, 10);
    EXPECT_EQ(f.s().startup.G_DragDe, -1);
}

// Rows 0-2 made body rows A, B, C (their cells written directly).
TEST_F(RowDrag, ThreeBodyRowsAtTheTop) {
    runtime::QN_PP& pp = f.pp();
    pp.MaskMode = true;
    const char* const row_names[] = {"A", "B", "C"};
    for (int De = 0; De < 3; ++De) {
        for (int k : {0, 1}) {
            runtime::QN_CP& cp = f.cell(EditingSession::body_px(De, k));
            cp.CuVal = vb::Variant(std::string(k == 0 ? "BD" : row_names[De]));
            cp.TpStr = runtime::QN_Format(cp, cp.CuVal, 0, true);
            runtime::QN_CtSet(f.s().rsmr, pp, static_cast<Integer>(EditingSession::body_px(De, k)), cp.TpStr, cp.TypeA,
                              false);
        }
    }
    pp.MaskMode = false;
    pp.InitValStatus = pp.Mode;
    ASSERT_EQ(names(0, 2), (std::vector<std::string>{"A", "B", "C"}));

    f.world->box->push_answer(kYes);
    drag(2, 0);
    EXPECT_EQ(last_prompt(), "C を A の直前に移動しますか？");
    EXPECT_EQ(names(0, 2), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(pp.InitValStatus, 0);
    EXPECT_EQ(vb::Trim(name_cell(0).Text()), "C");

    drag(1, 2);  // A onto B
    EXPECT_EQ(last_prompt(), "A を B の直前に移動しても変化はありません。");
    EXPECT_EQ(names(0, 2), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(RowDrag, NoLeavesTheTableAsItWas) {
    const std::vector<std::string> before = names(0, 9);
    f.world->box->push_answer(kNo);
    drag(6, 4);
    EXPECT_EQ(names(0, 9), before);
    EXPECT_FALSE(f.s().a.G_SmrMissing);
}

TEST_F(RowDrag, MovingARowDownGoesJustBeforeTheTarget) {
    const std::string A = name(4), B = name(5), C = name(6);
    f.world->box->push_answer(kYes);
    drag(4, 6);
    EXPECT_EQ(last_prompt(), A + " を " + C + " の直前に移動しますか？");
    EXPECT_EQ(names(4, 6), (std::vector<std::string>{B, A, C}));
}

TEST_F(RowDrag, MovesThatChangeNothingOrBreakThePrefixOrderAreRefused) {
    struct Case {
        int from, to;
        std::string message;
    };
    const std::string A = name(4), B = name(5), T = name(9), H = name(3);
    const Case cases[] = {
        {4, 5, A + " を " + B + " の直前に移動しても変化はありません。"},
        {9, 4, T + " を " + A + " の直前に移動するとプレフィックスの順序が乱れるので、移動できません。"},
        {4, 3, A + " を " + H + " の直前に移動するとプレフィックスの順序が乱れるので、移動できません。"},
        {4, -1, A + " を最終行に移動するとプレフィックスの順序が乱れるので、移動できません。"},
    };
    const std::vector<std::string> before = names(0, 9);
    for (const Case& c : cases) {
        drag(c.from, c.to, below_rows());
        EXPECT_EQ(last_prompt(), c.message);
        EXPECT_EQ(shown().back().style, 48);
        EXPECT_EQ(names(0, 9), before);
    }
    EXPECT_FALSE(f.s().a.G_SmrMissing);
}

TEST_F(RowDrag, ABodyRowDroppedOnTheFirstTailRowGoesToTheEndOfTheBody) {
    const std::string A = name(4), Last = name(8), T = name(9);
    f.world->box->push_answer(kYes);
    drag(4, 9);
    EXPECT_EQ(last_prompt(), A + " を " + T + " の直前に移動しますか？");
    EXPECT_EQ(name(8), A);
    EXPECT_EQ(name(7), Last);
    EXPECT_EQ(name(9), T);
}

// The rows and their lengths stay the same whichever way a row moves, so the
// item-length total and the highest block number stay what they were, in the
// cells and on screen.
TEST_F(RowDrag, TotalsOverTheRowsStayAfterEveryMove) {
    struct Case {
        const char* what;
        int from, to;  // shown rows
    };
    const Case cases[] = {
        {"up by two", 6, 4},
        {"up by one", 8, 7},
        {"down", 4, 7},
        {"down by one", 5, 7},
        {"to the first tail row", 4, 9},
    };
    // The cells are read afresh each time: a row move may grow the cell array.
    auto total = [this] { return f.cell(kTL_RecordL).CuVal; };
    auto highest = [this] { return f.cell(kTV_MaxBlock).CuVal; };
    const Variant total_before = total();
    const Variant highest_before = highest();
    const std::string shown_before = f.screen().tail().Text();
    ASSERT_FALSE(total_before.is_null());
    ASSERT_FALSE(highest_before.is_null());
    for (const Case& c : cases) {
        const std::vector<std::string> before = names(0, 9);
        f.world->box->push_answer(kYes);
        drag(c.from, c.to);
        ASSERT_NE(names(0, 9), before) << c.what;  // the row did move
        EXPECT_TRUE(vb::Truth(vb::Eq(total(), total_before))) << c.what << ": " << vb::CStr(total());
        EXPECT_EQ(f.screen().tail().Text(), shown_before) << c.what;
        EXPECT_TRUE(vb::Truth(vb::Eq(highest(), highest_before))) << c.what << ": " << vb::CStr(highest());
    }
}

// A move opens a gap with the rows below moving down; the row at the gap
// stands twice until the moved row fills it, and the total counts both.
TEST_F(RowDrag, OpeningAGapCountsTheRowsNowInUse) {
    const Variant total_before = f.cell(kTL_RecordL).CuVal;
    const Variant doubled = f.s().rules.DBLengthFun(6);
    ASSERT_FALSE(doubled.is_null());
    runtime::QN_DeDown(f.sc(), 6);
    EXPECT_EQ(f.pp().LastDe, 11);
    EXPECT_EQ(name(7), name(6));
    EXPECT_EQ(vb::CStr(f.cell(kTL_RecordL).CuVal), vb::CStr(vb::Add(total_before, doubled)));
}

TEST_F(RowDrag, TheLastRowDroppedBelowTheRowsChangesNothing) {
    const std::string T = name(9);
    drag(9, -1, below_rows());
    EXPECT_EQ(last_prompt(), T + " を最終行に移動しても変化はありません。");
}

TEST_F(RowDrag, DropsThatCancel) {
    const std::size_t boxes = shown().size();
    const std::vector<std::string> before = names(0, 9);
    drag(4, 4);                      // on itself
    drag(4, -1, 0);                  // the bare form above the rows
    f.mouse.begin_drag(name_cell(4));
    f.mouse.drop(&f.screen().form().control("CM_DetailF"), 0, 0);  // the name-column header
    f.mouse.begin_drag(name_cell(4));
    f.mouse.drop(&f.body(5, 3), 0, 0);  // another column
    EXPECT_EQ(shown().size(), boxes);
    EXPECT_EQ(names(0, 9), before);
    EXPECT_EQ(f.s().startup.G_DragDe, -1);
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 0);
}

// A control without a drop handler ignores the drop; the next move of the
// pointer over the form ends the drag.
TEST_F(RowDrag, ADropWhereNothingTakesItEndsAtTheNextMoveOverTheForm) {
    f.focus(f.body(5, 3));
    f.mouse.begin_drag(name_cell(6));
    f.mouse.drop(&f.screen().head(4), 0, 0);  // HD_DenbunC
    EXPECT_EQ(f.s().startup.G_DragDe, 6);
    f.mouse.move_over(f.screen().form(), 0, 0);
    EXPECT_EQ(f.s().startup.G_DragDe, -1);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");
}

TEST_F(RowDrag, AClickOnANameCellIsADropOnItself) {
    f.focus(f.body(5, 3));
    const std::vector<std::string> before = names(0, 9);
    f.mouse.click(name_cell(6));
    EXPECT_EQ(names(0, 9), before);
    EXPECT_EQ(f.focused_name(), "BD_InOutM(5)");
    EXPECT_EQ(f.s().startup.G_DragDe, -1);
    EXPECT_NE(name_cell(6).BackColor(), kBlue);
}

TEST_F(RowDrag, TheDraggedNameIsHighlightedAndTold) {
    f.mouse.begin_drag(name_cell(5));
    EXPECT_EQ(f.s().startup.G_DragDe, 5);
    EXPECT_EQ(name_cell(5).BackColor(), kBlue);
    EXPECT_EQ(name_cell(5).ForeColor(), 0xFFFFFF);
    EXPECT_EQ(f.message_text(), " " + name(5) + kDragMessage);
    EXPECT_EQ(f.message().ForeColor(), kBlue);
    f.mouse.drag_over(&name_cell(6), 0, 0);  // another name cell: still highlighted
    EXPECT_EQ(name_cell(5).BackColor(), kBlue);
    f.mouse.drag_over(&f.body(6, 3), 0, 0);  // leaves it for a control without drag handlers
    EXPECT_EQ(name_cell(5).BackColor(), 0xFFFFFF);
    EXPECT_EQ(name_cell(5).ForeColor(), 0);
    EXPECT_EQ(f.message_text(), "");
    f.mouse.drop(&name_cell(6), 0, 0);
}

// With the pointer in the bare form below or above the shown rows, the rows
// scroll one row at once and then one per 300 ms until it leaves that area.
TEST(RowDragScroll, ThePointerBelowOrAboveTheRowsScrolls) {
    EditingSession f(true);  // rows may be added: row 10 can be shown
    platform::Control& dragged = f.body(2, kBD_ObjAbbr);
    const float below = f.s().startup.G_DragEdge + 10;
    ASSERT_EQ(f.pp().TopDe, 0);
    f.mouse.begin_drag(dragged);
    f.mouse.drag_over(nullptr, 0, below);
    EXPECT_EQ(f.pp().TopDe, 1);
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 2);
    EXPECT_EQ(f.screen().timer().Interval(), 300);
    EXPECT_TRUE(f.screen().timer().Enabled());
    // The dragged row is now shown in row 1 and keeps its highlight there.
    EXPECT_EQ(f.body(1, kBD_ObjAbbr).BackColor(), kBlue);
    f.s().desktop.pump().advance(300);
    EXPECT_EQ(f.pp().TopDe, 2);  // one more row on the tick
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 2);

    f.mouse.drag_over(nullptr, 0, below);  // moving inside the form: no change
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 2);
    f.mouse.drag_over(&f.body(5, kBD_ObjAbbr), 0, 0);  // leaves the form
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 0);

    f.mouse.drag_over(nullptr, 0, 10);  // above the rows
    EXPECT_EQ(f.pp().TopDe, 1);
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 1);
    f.s().desktop.pump().advance(300);
    EXPECT_EQ(f.pp().TopDe, 0);
    f.s().desktop.pump().advance(300);
    EXPECT_EQ(f.pp().TopDe, 0);  // at the top the ticks change nothing
    f.mouse.drop(&f.body(5, kBD_ObjAbbr), 0, 0);
    EXPECT_EQ(f.s().main_parts.drag_state.G_DragScroll, 0);
    EXPECT_EQ(f.s().startup.G_DragDe, -1);
}

}  // namespace
}  // namespace korvale::shell
