#include "runtime/derived_values.h"

#include <algorithm>

#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/detail_rows.h"
#include "runtime/item_checks.h"
#include "runtime/value_format.h"
#include "vb/errors.h"

namespace korvale::runtime {

namespace {

Variant initial_value(ScreenContext& sc, Integer line) {
    if (const auto& routine = sc.item(line).init_value) return routine(sc);
    return Variant::null();
}

bool has_head(const QN_PP& pp) { return pp.BodyPx > 0; }
bool has_tail(const QN_PP& pp) { return pp.PrpC > pp.TailPx; }

// The tab stops of the controls Tx .. last, when Tx is a control.
void tab_stops(ScreenContext& sc, const Variant& tx, Integer count, Boolean Pm_SetInOut) {
    if (tx.is_null() || count <= 0) return;
    const Integer first = tx.as_integer();
    QN_TabStop(sc, tx, Variant(static_cast<Integer>(first + count - 1)), Pm_SetInOut);
}

// The origin routine of an item after its initial value.
void origin_after_init(ScreenContext& sc, Integer line, Integer Pm_Px) {
    const DerivationBlock* block = screen_item_tables(sc).block_of(line);
    if (block == nullptr) return;
    sc.pp().DerivedOrigin = block->origin_name;
    if (Pm_Px >= 0) QN_DerivedSteps(sc, block->steps);
}

bool enterable_when_entering_data(const QN_CP& cp) {
    return QN_GetInOutMode(cp.InOutMode, Cn_Mode1) >= Cn_InOutMode2 ||
           QN_GetInOutMode(cp.InOutMode, Cn_Mode4) >= Cn_InOutMode2;
}

// Re-checks an item with its own display text and shown status.
void recheck(ScreenContext& sc, Integer line) {
    if (!screen_item_tables(sc).has_check(line)) return;
    QN_CP& cp = sc.cp(item_px(sc.pp(), line));
    if (!enterable_when_entering_data(cp) || cp.StatusC < Cn_Status2) return;
    QN_Check(sc, line, QN_Val2(sc.sound, cp), cp.StatusF, false, false);
}

bool head_origin(const std::string& origin) { return !origin.empty() && origin.front() == 'H'; }

// True when QN_InitValSub with a Null initial value and ExStatus Pm_Status
// would leave cell cp as it is.
bool holds_initial_value(const QN_CP& cp, Integer Pm_Status) {
    if (!cp.CuVal.is_null() || !cp.ExVal.is_null()) return false;
    if (cp.ExStatus != Pm_Status || cp.StatusC != Cn_Status8 || cp.StatusF != Cn_Status8) return false;
    if (!cp.RelCheckStatus.empty()) return false;
    const auto width = static_cast<std::size_t>(std::max<Integer>(cp.MaxLength, 0));
    return cp.TpStr.size() == width && cp.TpStr.find_first_not_of(' ') == std::string::npos;
}

// The body rows beyond those in use whose derivation a batch run's
// whole-screen initialisation passes over.  Nobody edits the screen in a batch
// run, and the main screen's tables vouch that deriving an empty row beyond
// the rows in use changes nothing once one such row has been derived but the
// row's in/out codes, which come out alike for every such row.  So the first
// row at or beyond the rows in use that is off screen is initialised and
// derived as usual and, when its derivation left its items empty and the
// derived items outside the body with a status of 6 or more, serves as the
// reference.  A later row off screen whose items have the reference's defined
// in/out codes then gets its items' Null initial values as QN_InitValSub gives
// them (an item that holds it already is left alone) and the in/out codes the
// derivation gave the reference, and is not derived.  The derived items
// outside the body keep their value through it, as they read only the rows in
// use, all initialised before the reference, and so their status too.
class UnusedRowSkip {
public:
    explicit UnusedRowSkip(ScreenContext& sc)
        : sc_(sc), pp_(sc.pp()), tables_(screen_item_tables(sc)), in_use_(sc.pp().LastDe) {
        enabled_ = sc.messages.shell.G_Batch && tables_.empty_rows_derive_alike;
        for (Integer k = 0; enabled_ && k < pp_.BodyV; ++k) {
            if (sc.item(static_cast<Integer>(pp_.BodyPx + k)).init_value) enabled_ = false;
        }
    }

    // Called before row De is initialised: true when the row has been given
    // its initial values here and needs no derivation.
    bool pass_over(Integer De) {
        if (reference_ < 0 || De <= reference_) return false;
        const Integer first = first_px(De);
        const Integer ref_first = first_px(reference_);
        for (Integer k = 0; k < pp_.BodyV; ++k) {
            const QN_CP& cp = sc_.cp(static_cast<Integer>(first + k));
            if (!QN_TxVariant(pp_, cp.CpPx).is_null()) return false;
            if (QN_DefinedInOut(cp.InOutMode) != QN_DefinedInOut(sc_.cp(static_cast<Integer>(ref_first + k)).InOutMode))
                return false;
        }
        for (Integer k = 0; k < pp_.BodyV; ++k) {
            QN_CP& cp = sc_.cp(static_cast<Integer>(first + k));
            if (!holds_initial_value(cp, Cn_Status0)) QN_InitValSub(sc_, cp, Variant::null(), Cn_Status0);
            cp.InOutMode = sc_.cp(static_cast<Integer>(ref_first + k)).InOutMode;
        }
        return true;
    }

    // Called after row De was initialised and derived: takes it as the
    // reference when it qualifies.
    void initialised(Integer De) {
        if (!enabled_ || reference_ >= 0 || De < in_use_) return;
        const Integer first = first_px(De);
        for (Integer k = 0; k < pp_.BodyV; ++k) {
            const QN_CP& cp = sc_.cp(static_cast<Integer>(first + k));
            if (!cp.CuVal.is_null() || cp.StatusC != Cn_Status8 || !QN_TxVariant(pp_, cp.CpPx).is_null()) return;
        }
        for (const DerivationStep& step : tables_.row_derivation) {
            if (item_part(pp_, step.line) == ItemPart::Body) continue;
            if (sc_.cp(item_px(pp_, step.line)).StatusC < Cn_Status6) return;
        }
        reference_ = De;
    }

private:
    Integer first_px(Integer De) const { return static_cast<Integer>(pp_.BodyPx + pp_.BodyV * De); }

    ScreenContext& sc_;
    QN_PP& pp_;
    const ScreenItemTables& tables_;
    const Integer in_use_;  // LastDe before the initialisation
    bool enabled_ = false;
    Integer reference_ = -1;
};

}  // namespace

// ---- Derived values --------------------------------------------------------------

void QN_Derived(ScreenContext& sc, Integer Pm_Line) {
    const auto& routine = sc.item(Pm_Line).derived;
    if (!routine) return;
    QN_PP& pp = sc.pp();
    const Integer Px = item_px(pp, Pm_Line);
    QN_CP& cp = sc.cp(Px);

    Variant CC_NewVal = routine(sc);
    if (CC_NewVal.is_empty()) CC_NewVal = Variant::null();
    if (cp.StatusC >= Cn_Status6 && same_value(CC_NewVal, cp.CuVal)) return;

    const Boolean saved = pp.MaskMode;
    pp.MaskMode = true;
    cp.CuVal = CC_NewVal;
    cp.TpStr = QN_Format(cp, cp.CuVal, 0, true);
    QN_CtSet(sc.rsmr, pp, Px, cp.TpStr, cp.TypeA, false);
    pp.InitValStatus = Cn_ModeDataChanged;
    pp.MaskMode = saved;

    if (cp.StatusC == Cn_StatusError) {
        cp.StatusC = cp.StatusF = Cn_Status2;
    } else if (cp.StatusC != Cn_Status6) {
        cp.StatusC = cp.StatusF = Cn_Status7;
    } else {
        return;
    }
    QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Px));
}

void QN_DerivedSteps(ScreenContext& sc, const std::vector<DerivationStep>& steps) {
    for (const DerivationStep& step : steps) {
        if (!step.from.empty()) sc.pp().DerivedFrom = step.from;
        QN_Derived(sc, step.line);
    }
}

// ---- Initial values -------------------------------------------------------------

void QN_InitValSub(ScreenContext& sc, QN_CP& CP, const Variant& Pm_Value, Integer Pm_Status) {
    QN_PP& pp = sc.pp();
    QN_InitValSub(sc.sound, pp, CP, Pm_Value, Pm_Status);
    const Variant tx = QN_TxVariant(pp, CP.CpPx);
    if (tx.is_null()) return;
    QN_CtSet(sc.rsmr, pp, CP.CpPx, CP.TpStr, CP.TypeA, false);
    QN_ColorSub2(sc.rsmr, pp, CP, sc.cl(CP.CpPx), tx.as_integer());
}

void QN_InitValHd(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status) {
    QN_PP& pp = sc.pp();
    if (Pm_Px == -2) {
        if (pp.HeadN > 0) tab_stops(sc, Variant(Integer{0}), pp.HeadN, Pm_SetInOut);
    } else if (Pm_Px >= 0) {
        tab_stops(sc, QN_TxVariant(pp, Pm_Px), 1, Pm_SetInOut);
    } else {
        return;
    }
    for (Integer line = 0; line < pp.BodyPx; ++line) {
        if (Pm_Px != -2 && Pm_Px != line) continue;
        QN_InitValSub(sc, sc.cp(line), initial_value(sc, line), Pm_Status);
        origin_after_init(sc, line, Pm_Px);
    }
    if (Pm_Px == -2) {
        pp.DerivedFrom = "(InitVal)";
        pp.DerivedOrigin.clear();
        QN_RecalcHdSub(sc);
    }
}

void QN_InitValTl(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status) {
    QN_PP& pp = sc.pp();
    if (Pm_Px == -2) {
        if (pp.TailN > 0) tab_stops(sc, Variant(pp.TailTx), pp.TailN, Pm_SetInOut);
    } else if (Pm_Px >= 0) {
        tab_stops(sc, QN_TxVariant(pp, Pm_Px), 1, Pm_SetInOut);
    } else {
        return;
    }
    for (Integer Px = pp.TailPx; Px < pp.PrpC; ++Px) {
        if (Pm_Px != -2 && Pm_Px != Px) continue;
        const Integer line = item_line_of_px(pp, Px);
        QN_InitValSub(sc, sc.cp(Px), initial_value(sc, line), Pm_Status);
        origin_after_init(sc, line, Pm_Px);
    }
}

void QN_InitValBdDe(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status) {
    QN_PP& pp = sc.pp();
    if (Pm_Px == -1) return;
    const Integer first = static_cast<Integer>(pp.BodyPx + pp.BodyV * pp.De);
    if (Pm_Px == -2) {
        tab_stops(sc, QN_TxVariant(pp, first), pp.BodyN, Pm_SetInOut);
    } else if (Pm_Px >= 0) {
        tab_stops(sc, QN_TxVariant(pp, Pm_Px), 1, Pm_SetInOut);
    }
    if (Pm_Px == -2 || Pm_Px >= 0) {
        for (Integer k = 0; k < pp.BodyV; ++k) {
            const auto Px = static_cast<Integer>(first + k);
            if (Pm_Px != -2 && Pm_Px != Px) continue;
            const auto line = static_cast<Integer>(pp.BodyPx + k);
            QN_InitValSub(sc, sc.cp(Px), initial_value(sc, line), Pm_Status);
            origin_after_init(sc, line, Pm_Px);
        }
    }
    if (Pm_Px <= -2) {
        pp.DerivedOrigin.clear();
        QN_RecalcBdDeSub(sc);
    }
}

void QN_InitValAll(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    for (Integer Px = 0; Px < pp.PrpC; ++Px) {
        QN_CP& cp = sc.cp(Px);
        cp.InOutMode = QN_InOutModeOf(QN_DefinedInOut(cp.InOutMode));
    }
    if (has_head(pp) || has_tail(pp)) {
        pp.MaskMode = true;
        QN_InitValHd(sc, -2, false, Cn_Status0);
        pp.MaskMode = true;
        QN_InitValTl(sc, -2, false, Cn_Status0);
        pp.MaskMode = false;
    }
    QN_Scrl(sc, 0, false);

    pp.MaskMode = true;
    pp.SuppressMultiTlDerived = true;
    UnusedRowSkip unused(sc);
    for (Integer De = 0; De <= pp.MaxDe; ++De) {
        pp.De = De;
        pp.De2 = De;
        if (De == pp.MaxDe) pp.SuppressMultiTlDerived = false;
        if (unused.pass_over(De)) continue;
        QN_InitValBdDe(sc, -2, false, Cn_Status0);
        unused.initialised(De);
    }

    pp.AlreadyCDe = true;
    pp.De = 0;
    pp.De2 = -1;
    pp.LastDe = 0;
    QN_ScrlMax(sc.rsmr, pp);
    pp.LastReadDe = 0;
    pp.TopDe = 0;
    const auto scx = static_cast<std::size_t>(pp.ScX);
    if (scx < sc.rsmr.QN_ScrlBar.size() && sc.rsmr.QN_ScrlBar[scx] != nullptr) sc.rsmr.QN_ScrlBar[scx]->Value(0);
    pp.ActiveDe = -1;
    pp.MaskMode = false;
    pp.UnDoDeOp = 0;
    pp.InitValStatus = pp.Mode;

    QN_StatusClear(sc.rsmr, pp, Cn_ClErrorStatus);
    if (sc.events.Init) sc.rsmr.Wk_Var = sc.events.Init();
    for (Integer Px = 0; Px < pp.PrpC; ++Px) {
        QN_CP& cp = sc.cp(Px);
        cp.IniStr = cp.TpStr;
    }
}

// ---- Recalculation ----------------------------------------------------------------

void QN_RecalcBdDeSub(ScreenContext& sc) { QN_DerivedSteps(sc, screen_item_tables(sc).row_derivation); }

void QN_RecalcHdSub(ScreenContext& sc) { QN_DerivedSteps(sc, screen_item_tables(sc).head_derivation); }

void derive_row_totals(ScreenContext& sc) {
    std::vector<DerivationStep> totals;
    for (const DerivationStep& step : screen_item_tables(sc).row_derivation) {
        if (item_part(sc.pp(), step.line) != ItemPart::Body) totals.push_back(step);
    }
    sc.pp().DerivedOrigin.clear();
    QN_DerivedSteps(sc, totals);
}

void QN_RecalcBdDe(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    pp.RecalcMode = true;
    if (pp.LastDe > 0) {
        for (Integer k = 0; k < pp.BodyV; ++k) recheck(sc, static_cast<Integer>(pp.BodyPx + k));
    }
    if (screen_item_tables(sc).row_recalc_clears_origin) {
        if (!head_origin(pp.DerivedOrigin)) pp.DerivedOrigin.clear();
        QN_RecalcBdDeSub(sc);
    }
    pp.RecalcMode = false;
}

void QN_RecalcHd(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    pp.RecalcMode = true;
    for (Integer line = 0; line < pp.BodyPx; ++line) recheck(sc, line);
    pp.DerivedFrom = "(Recalc)";
    if (!head_origin(pp.DerivedOrigin)) pp.DerivedOrigin.clear();
    QN_RecalcHdSub(sc);
    pp.RecalcMode = false;
}

void QN_RecalcTl(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    pp.RecalcMode = true;
    for (Integer Px = pp.TailPx; Px < pp.PrpC; ++Px) recheck(sc, item_line_of_px(pp, Px));
    pp.RecalcMode = false;
}

void QN_RecalcBd(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const Boolean saved_mask = pp.MaskMode;
    pp.MaskMode = true;
    pp.ErrorC = 0;
    pp.SuppressMultiTlDerived = true;
    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    pp.De = 0;
    pp.De2 = 0;
    while (pp.De < pp.LastDe && pp.De <= pp.MaxDe) {
        if (pp.De + 1 == pp.LastDe || pp.De == pp.MaxDe) pp.SuppressMultiTlDerived = false;
        QN_RecalcBdDe(sc);
        pp.De = static_cast<Integer>(pp.De + 1);
        pp.De2 = pp.De;
    }
    pp.De = saved_De;
    pp.De2 = saved_De2;
    pp.MaskMode = saved_mask;
    if (pp.ErrorC != 0) QN_MsgLibrary(sc.messages, pp, "Recalc");
}

void QN_RecalcAll(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    pp.DerivedOrigin.clear();
    if (has_head(pp)) QN_RecalcHd(sc);
    QN_RecalcBd(sc);
    if (has_tail(pp)) QN_RecalcTl(sc);
}

void install_item_routines(ScreenContext& sc) {
    LibrarySlots& lib = sc.library;
    lib.SetCheck = [](ScreenContext& s, const Variant& v, Integer status, Boolean hand_in) {
        QN_SetCheck(s, v, status, hand_in);
    };
    lib.InitValAll = [](ScreenContext& s) { QN_InitValAll(s); };
    lib.InitValHd = [](ScreenContext& s, Integer px, Boolean set_in_out, Integer status) {
        QN_InitValHd(s, px, set_in_out, status);
    };
    lib.InitValTl = [](ScreenContext& s, Integer px, Boolean set_in_out, Integer status) {
        QN_InitValTl(s, px, set_in_out, status);
    };
    lib.InitValBdDe = [](ScreenContext& s, Integer px, Boolean set_in_out, Integer status) {
        QN_InitValBdDe(s, px, set_in_out, status);
    };
    lib.RecalcAll = [](ScreenContext& s) { QN_RecalcAll(s); };
    lib.RecalcBd = [](ScreenContext& s) { QN_RecalcBd(s); };
    lib.RecalcBdDe = [](ScreenContext& s) { QN_RecalcBdDe(s); };
}

}  // namespace korvale::runtime
