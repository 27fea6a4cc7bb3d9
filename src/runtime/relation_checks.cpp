/*
 * Runs one numbered check across several items and records the outcome on each of them. The items'
 * current values are gathered in the order of the check's lines and passed to its rule; the result
 * then adjusts each item's status and colour, and a failure also raises the error count and sets
 * the message.
 */
#include "runtime/relation_checks.h"

#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/item_tables.h"
#include "runtime/value_format.h"
#include "vb/errors.h"

namespace korvale::runtime {

namespace {

Integer code_of(const Variant& v) {
    try {
        return vb::CInt(v);
    } catch (const vb::VbError&) {
        // A result that does not convert to an integer is looked up as code 0.
        return 0;
    }
}

}  // namespace

Variant QN_RelCheck(ScreenContext& sc, Integer n, Integer& Pm_ErrorC) {
    QN_PP& pp = sc.pp();
    if (!pp.Operable) return Variant(Integer{0});
    const RelationCheck* check = screen_item_tables(sc).relation(n);
    if (check == nullptr || !check->rule) return Variant(Integer{0});

    std::vector<Integer> cells;
    std::vector<Variant> values;
    for (const Integer line : check->lines) {
        cells.push_back(item_px(pp, line));
        values.push_back(sc.cp(cells.back()).CuVal);
    }
    sc.rsmr.Ck_Error = check->rule(sc, values);
    const Variant result = sc.rsmr.Ck_Error;
    // A failed check leaves its number as one byte in RelCheckStatus.
    const std::string marker(1, static_cast<char>(n));

    int Wk_Count = 0;
    if (QN_IsError(result) == 0) {
        for (const Integer Px : cells) {
            QN_CP& cp = sc.cp(Px);
            const std::size_t at = cp.RelCheckStatus.find(marker);
            if (at != std::string::npos) cp.RelCheckStatus.erase(at, 1);
            // An item recovers only when its last marker is gone: if checks 2 and 5 failed,
            // passing 2 changes nothing until 5 passes as well.
            if (cp.StatusC >= Cn_Status3 && cp.StatusC <= Cn_Status5 && cp.RelCheckStatus.empty()) {
                cp.StatusC = static_cast<Integer>(cp.StatusC + 3);
                QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Px));
            } else if (cp.StatusC <= Cn_Status2) {
                // One item with so low a status is enough for the message and cursor move below,
                // even when the rule passed.
                ++Wk_Count;
            }
        }
    } else {
        for (const Integer Px : cells) {
            QN_CP& cp = sc.cp(Px);
            if (cp.RelCheckStatus.find(marker) == std::string::npos) cp.RelCheckStatus += marker;
            if (cp.StatusC >= Cn_Status6) {
                // Takes back the 3 that a passed check adds.
                cp.StatusC = static_cast<Integer>(cp.StatusC - 3);
                QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Px));
            } else if (cp.StatusC <= Cn_Status2) {
                ++Wk_Count;
            }
        }
        // Counts failed checks, not the items involved.
        Pm_ErrorC = static_cast<Integer>(Pm_ErrorC + 1);
        Variant message;
        if (sc.error_message) message = sc.error_message(sc, code_of(result));
        pp.ErrorMsg = value_text(message);
    }
    if (Wk_Count > 0) {
        QN_MsgLibrary(sc.messages, pp, "RelCheck");
        QN_CursorToError(sc);
    }
    return result;
}

}  // namespace korvale::runtime
