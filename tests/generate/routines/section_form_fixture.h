// A small form FR_Sample whose item table, summary rows and control table
// agree entry for entry, for the routines that walk the parts of the item
// table (initial values, recalculation, set-check, derived values).
//
//   entry  item        control    type      part index
//   0      HD_Qty      TEXTBOX    数値      head
//   1      HD_Price    TEXTBOX    数値
//   2      HD_Kind     LABEL      コード
//   3      HV_Total    (virtual)  数値
//   4      BD_Item     TEXTBOX    コード    body (BdPx 4)
//   5      BD_Amount   TEXTBOX    数値
//   6      BV_Tax      (virtual)  数値
//   7      ED_Memo     TEXTBOX    名前      extended body (EdPx 34)
//   8      EV_Note     (virtual)  名前
//   9      TL_Sum      TEXTBOX    数値      tail (TlPx 44)
//   10     TV_Count    (virtual)  数値
//
// 10 body rows (5 shown), 5 extended-body rows (2 shown): BdTx 3, EdTx 13,
// TlTx 15, TxC 16, PxC 46.  Also CM_Save, MN_Print and TX_Message.
#pragma once

#include "generate/routines/routine_fixture.h"

namespace korvale::generate::routines::testing {

class PartFormTest : public RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        a.items.G_Item.clear();
        ctx.g.controls.G_Obj.clear();
        qnvb.PP.LastDe = 0;
        a.items.G_ItemTotalN = 11;
        parts({.head = {3, 4}, .body = {2, 3}, .ebody = {1, 2}, .tail = {1, 2}, .body_rows = {10, 5},
               .ebody_rows = {5, 2}});
        for (const SampleItem& i : kPartItems) add_item(i);
        add_other_controls();
    }

    // The form afresh, with no developer routine, no function key, no box
    // shown and no output.
    void fresh() {
        SetUp();
        a.catalogue = {};
        a.keys.clear();
        msg.box.clear_shown();
        clear_output();
    }

    // Leaves the part without controls (its items become virtual in count only).
    void no_controls(vb::Integer analysis::FormState::*part) {
        a.form.*part = 0;
        analysis::PartCountsCompute(a);
    }

    static constexpr SampleItem kPartItems[] = {
        {"HD_Qty", 0, "TEXTBOX", "数値"},   {"HD_Price", 1, "TEXTBOX", "数値"}, {"HD_Kind", 2, "LABEL", "コード"},
        {"HV_Total", 3, "", "数値"},        {"BD_Item", 0, "TEXTBOX", "コード"}, {"BD_Amount", 1, "TEXTBOX", "数値"},
        {"BV_Tax", 2, "", "数値"},          {"ED_Memo", 0, "TEXTBOX", "名前"},  {"EV_Note", 1, "", "名前"},
        {"TL_Sum", 0, "TEXTBOX", "数値"},   {"TV_Count", 1, "", "数値"},
    };
};

}  // namespace korvale::generate::routines::testing
