/*
 * Runs the mode, record, execute and end commands of a data-entry screen. They share the QN_PP of
 * the ScreenContext: Mode is the current mode, ChOprtMode the mode a running command is heading
 * for (0 for none), and InitValStatus is compared with Mode to tell whether the data was changed.
 * QN_ExecuteX guards QN_Execute, which checks that the entries are complete, asks the user and,
 * after an update, goes on to selection, display, the next record or a new one by the code the
 * Update routine answered. The commands answer with a Cn_Cu code.
 */
#include "runtime/commands.h"

#include <array>

#include "platform/keys.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/system_error.h"
#include "runtime/value_format.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

using platform::Control;

// A routine's answer as a number: Empty and Null read as 0.
Long code_of(const Variant& v) {
    if (v.is_empty() || v.is_null()) return 0;
    return vb::CLng(v);
}

// A routine's answer as a truth value: Empty and Null read as False.
bool truth_of(const Variant& v) {
    if (v.is_empty() || v.is_null()) return false;
    return vb::CBool(v);
}

// An unset routine answers Empty, which code_of reads as 0 and truth_of as False, so callers need
// no test of their own.
Variant call(const std::function<Variant()>& routine) { return routine ? routine() : Variant(); }

void init_all(ScreenContext& sc) {
    if (sc.library.InitValAll) sc.library.InitValAll(sc);
}

void recalc_all(ScreenContext& sc) {
    if (sc.library.RecalcAll) sc.library.RecalcAll(sc);
}

// True is the answer that stops: commands that ask before acting give up on it. load_rows differs,
// since there true means that the empty result is shown.
bool ask(ScreenContext& sc, const std::string& code) { return QN_MsgLibrary(sc.messages, sc.pp(), code); }

// Something changed and no mode command is running.
bool changed_outside_command(const QN_PP& pp) { return pp.InitValStatus != pp.Mode && pp.ChOprtMode == 0; }

// Drops the empty row being added before the data is taken.
void drop_empty_row(ScreenContext& sc) {
    // A negative row means there is nothing to drop, and ActiveDe keeps its value.
    const Integer row = QN_ClearedDe(sc, -1);
    if (row >= 0) {
        QN_DeUp(sc, row);
        sc.pp().ActiveDe = -1;
    }
}

void keep_message_line(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (Control* line = per_screen(sc.rsmr.QN_StatusBar, pp.ScX)) pp.ExMessage = shown_text(*line);
}

// Loads after entering a mode: the next record, the current one, or only a
// recalculation.
void load_by(ScreenContext& sc, Integer Pm_NextRec) {
    if (Pm_NextRec == Cn_NextRecNext) {
        QN_NextCm(sc, false);
    } else if (Pm_NextRec == Cn_NextRecCurrent) {
        QN_Current(sc);
    } else if (Pm_NextRec == Cn_NextRecRecalc) {
        recalc_all(sc);
    }
}

// The update (4) and display (3) commands.
Integer enter_data_mode(ScreenContext& sc, Integer target, const char* message, Integer Pm_ExMode,
                        Integer Pm_NextRec) {
    QN_PP& pp = sc.pp();
    const bool update = target == Cn_Mode4;
    // Changes are asked about first, except when leaving Cn_Mode2 or when only a recalculation
    // follows. When ChOprtMode is already set by a calling command, no question is put.
    if (changed_outside_command(pp) && pp.Mode != Cn_Mode2 && Pm_NextRec != Cn_NextRecRecalc) {
        if (ask(sc, message)) return Cn_CuCurrent;
    }
    // Stays set while the routines and loads below run, which keeps changed_outside_command false
    // for commands they lead to. Both ways out set it back to 0.
    pp.ChOprtMode = target;
    bool enter = true;
    // UpdateC refuses the update mode by answering False, Empty or Null; when the routine is
    // unset, the mode is entered.
    if (update && sc.events.UpdateC) enter = truth_of(sc.events.UpdateC());
    if (enter) {
        QN_ModeChange(sc, pp.ChOprtMode);
        if (pp.Mode == pp.ChOprtMode) {
            load_by(sc, Pm_NextRec);
            // Set after the load, so that the data just loaded counts as unchanged.
            pp.InitValStatus = pp.Mode;
            if (update) call(sc.events.UpdateE);
            pp.ChOprtMode = 0;
            return Cn_CuInit;
        }
    }
    // The way back after a refusal: the mode returns to Pm_ExMode and InitValStatus stays as it
    // was. UpdateE runs here too, so it follows a refused update as well as a successful one.
    QN_ModeChange(sc, Pm_ExMode);
    if (update) call(sc.events.UpdateE);
    pp.ChOprtMode = 0;
    return Cn_CuCurrent;
}

// The rows a load routine answered: loaded, or (nothing loaded) the user's
// answer to message.  True when the screen shows the loaded rows.
bool load_rows(ScreenContext& sc, const std::function<Variant()>& routine, const char* message) {
    QN_PP& pp = sc.pp();
    // The initial values go in before the routine runs; done afterwards, they would overwrite what
    // it loaded.
    init_all(sc);
    pp.LastDe = static_cast<Integer>(code_of(call(routine)));
    // The question is put only when the routine answered 0 rows. On false the caller decides what
    // follows: QN_Current and QN_Last initialise the screen again, QN_NextCm tries the last
    // record.
    if (pp.LastDe != 0 || ask(sc, message)) {
        QN_ScrlMax(sc.rsmr, pp);
        recalc_all(sc);
        QN_Scrl(sc, pp.DspTopDe, true);
        return true;
    }
    return false;
}

// TabStop (or, for check boxes and option buttons, Enabled) of the control
// that shows cp, by the in/out digit of the current mode.  The tab-stop
// routine also takes check boxes and option buttons out of the tab order
// (clear_box_tab_stop); the in/out change leaves their TabStop alone.
void set_tab_stop_of(ScreenContext& sc, Control& c, const QN_CP& cp, bool clear_box_tab_stop) {
    // A digit of Cn_InOutMode2 or more means that the item can be entered in this mode.
    const Integer digit = QN_GetInOutMode(cp.InOutMode, sc.pp().Mode);
    switch (cp.TypeA) {
        case Cn_CheckBox:
        case Cn_OptionButtonH:
        case Cn_OptionButtonC:
            if (clear_box_tab_stop) c.TabStop(false);
            c.Enabled(digit >= Cn_InOutMode2);
            break;
        case Cn_OutputOnly:
            break;
        default:
            // An enterable item is still passed over by the Tab key while its block is not enabled
            // for the active block.
            c.TabStop(digit >= Cn_InOutMode2 && QN_IsEnable(cp.BlockNo, sc.pp().ActiveBlockNo));
            break;
    }
}

}  // namespace

// Sets the mode and brings the mode bar, the tab stops and the cursor rest into line with it. It
// neither asks nor loads; the commands do that around it. Setting the present mode again does
// nothing.
void QN_ModeChange(ScreenContext& sc, Integer Pm_NewMode) {
    static constexpr std::array<const char*, 4> kModeText = {"追加", "選択", "表示", "更新"};
    // Checked before anything else because Pm_NewMode - 1 is the index into the four texts.
    if (Pm_NewMode < Cn_Mode1 || Pm_NewMode > Cn_Mode4) QN_SystemError("QN_ModeChange のパラメタに", 562);
    QN_PP& pp = sc.pp();
    if (pp.Mode == Pm_NewMode) return;
    // Must come before QN_TabStop, which picks each item's in/out digit by pp.Mode.
    pp.Mode = Pm_NewMode;
    if (Control* bar = per_screen(sc.rsmr.QN_ModeBar, pp.ScX)) {
        set_shown_text(*bar, kModeText[static_cast<std::size_t>(Pm_NewMode - 1)]);
    }
    QN_TabStop(sc, Variant(Integer{0}), Variant(sc.last_tx()), false);
    // The cursor rest is a tab stop in Cn_Mode3 only.
    if (Control* rest = sc.cursor_rest()) rest->TabStop(Pm_NewMode == Cn_Mode3);
}

void QN_TabStop(ScreenContext& sc, const Variant& Pm_FromTx, const Variant& Pm_ToTx, Boolean Pm_SetInOut) {
    // A Null limit means no range, so nothing is touched; an Empty one reads as 0.
    if (Pm_FromTx.is_null() || Pm_ToTx.is_null()) return;
    const QN_PP& pp = sc.pp();
    const Long from = code_of(Pm_FromTx);
    const Long to = code_of(Pm_ToTx);
    // The range is inclusive and is cut to the existing controls, 0 to ControlsC - 1.
    for (Long t = std::max<Long>(from, 0); t <= to && t < pp.ControlsC; ++t) {
        const auto Tx = static_cast<Integer>(t);
        // Controls of rows that are not shown are left alone.
        if (Tx >= pp.NrBodyTx && Tx < pp.EBodyTx) continue;
        if (Tx >= pp.NrEBodyTx && Tx < pp.TailTx) continue;
        QN_CP& cp = sc.cp(QN_Px(pp, Tx));
        // Goes back to the defined in/out modes, undoing what QN_InOutModeM packed in, before the
        // tab stop is derived from them.
        if (Pm_SetInOut) cp.InOutMode = QN_InOutModeOf(QN_DefinedInOut(cp.InOutMode));
        if (Control* c = sc.control(Tx)) set_tab_stop_of(sc, *c, cp, true);
    }
}

// Replaces the in/out digits of one named item at run time. A body item is changed in all its
// rows, and the controls now showing it are updated at once.
void QN_InOutModeM(ScreenContext& sc, const std::string& Pm_ItemName, const std::string& Pm_Mode) {
    const QN_PP& pp = sc.pp();
    const std::string wanted = vb::UCase(Pm_ItemName);
    Integer line = -1;
    // The item-name array has one entry per item line; the search stays in it.
    for (std::size_t i = 0; i < sc.screen.CQ.size(); ++i) {
        // The comparison ignores case and starts at position Cn_AfterPrfx of the entry; the first
        // match wins.
        if (vb::UCase(vb::Mid(sc.screen.CQ[i], Cn_AfterPrfx)) == wanted) {
            line = static_cast<Integer>(i);
            break;
        }
    }
    if (line < 0) QN_SystemError("QN_InOutModeM のパラメタ Pm_ItemName$ に", 550);
    if (vb::Len(Pm_Mode) != 4) QN_SystemError("QN_InOutModeM のパラメタ Pm_Mode$ に", 551);
    Integer packed = 0;
    for (char ch : Pm_Mode) {
        if (ch < '0' || ch > '3') QN_SystemError("QN_InOutModeM のパラメタ Pm_Mode$ に", 551);
        // Packs four base-4 digits, the first one highest: "0123" gives ((0 * 4 + 1) * 4 + 2) * 4
        // + 3 = 27, and the largest value, "3333", gives 255.
        packed = static_cast<Integer>(packed * 4 + (ch - '0'));
    }

    std::vector<Integer> cells;
    if (line < pp.BodyPx) {
        cells.push_back(line);
    } else if (line < pp.BodyPx + pp.BodyV) {
        for (Integer De = 0; De <= pp.MaxDe; ++De) cells.push_back(static_cast<Integer>(line + pp.BodyV * De));
    } else {
        cells.push_back(static_cast<Integer>(pp.TailPx + line - pp.BodyPx - pp.BodyV));
    }
    for (Integer Px : cells) {
        if (Px < 0 || Px >= pp.PrpC) continue;
        QN_CP& cp = sc.cp(Px);
        // The packed digits stay below 256, so the defined in/out value above them survives for
        // QN_TabStop to restore.
        cp.InOutMode = static_cast<Long>(QN_DefinedInOut(cp.InOutMode)) * 256 + packed;
        const Variant shown = QN_TxVariant(pp, Px);
        // Null means that no control shows this cell now; its new digits are stored all the same.
        if (shown.is_null()) continue;
        if (Control* c = sc.control(shown.as_integer())) set_tab_stop_of(sc, *c, cp, false);
    }
}

Integer QN_AppendC(ScreenContext& sc, Integer /*Pm_ExMode*/, Boolean /*Pm_Current*/) {
    QN_PP& pp = sc.pp();
    // Only changes made in update mode are asked about here; the other modes go straight to a new
    // record.
    if (pp.Mode == Cn_Mode4 && changed_outside_command(pp) && ask(sc, "AppendC")) return Cn_CuCurrent;
    pp.ChOprtMode = Cn_Mode1;
    QN_ModeChange(sc, Cn_Mode1);
    init_all(sc);
    pp.ChOprtMode = 0;
    pp.InitValStatus = pp.Mode;
    return Cn_CuInit;
}

// Lets the screen's Select routine choose a record and enters the mode its answer asks for: 1
// selection, 2 or 4 update, 3 display, 0 stay, anything else a new record. Does nothing when
// selection mode is already on.
Integer QN_SelectCm(ScreenContext& sc, Integer Pm_ExMode) {
    QN_PP& pp = sc.pp();
    if (pp.Mode == Cn_Mode2) return Cn_CuCurrent;
    if (changed_outside_command(pp) && ask(sc, "SelectCm")) return Cn_CuCurrent;
    Integer result;
    if (sc.events.Select) {
        const Long code = code_of(sc.events.Select());
        switch (code) {
            case 0:
                // QN_FuncKey turns this flag on before it clicks a button; as the user stays on
                // the screen, it is turned off again.
                pp.NeglectLostFocusCheck = false;
                result = Cn_CuCurrent;
                break;
            case 1:
                pp.ChOprtMode = Cn_Mode2;
                QN_ModeChange(sc, Cn_Mode2);
                init_all(sc);
                result = Cn_CuInit;
                break;
            case 2:
            case 4:
                result = QN_UpdateC(sc, Pm_ExMode, Cn_NextRecCurrent);
                break;
            case 3:
                result = QN_Indicate(sc, Pm_ExMode, Cn_NextRecCurrent);
                break;
            case 15:
                result = QN_AppendC(sc, Pm_ExMode, true);
                break;
            default:
                result = QN_AppendC(sc, Pm_ExMode);
                break;
        }
    } else {
        // Without a Select routine the command goes straight to update. ChOprtMode is set first so
        // that enter_data_mode does not ask about the changes a second time.
        pp.ChOprtMode = Cn_Mode2;
        result = QN_UpdateC(sc, Pm_ExMode, Cn_NextRecCurrent);
    }
    pp.ChOprtMode = 0;
    return result;
}

Integer QN_Indicate(ScreenContext& sc, Integer Pm_ExMode, Integer Pm_NextRec) {
    return enter_data_mode(sc, Cn_Mode3, "Indicate", Pm_ExMode, Pm_NextRec);
}

Integer QN_UpdateC(ScreenContext& sc, Integer Pm_ExMode, Integer Pm_NextRec) {
    return enter_data_mode(sc, Cn_Mode4, "UpdateC", Pm_ExMode, Pm_NextRec);
}

// Carries out a mode command left waiting in ChOprtMode. Because ChOprtMode is not 0 during the
// call, the command does not ask about changes.
void QN_Later(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const Integer mode = pp.Mode;
    switch (pp.ChOprtMode) {
        case Cn_Mode1:
            if (mode != Cn_Mode1) QN_AppendC(sc, mode);
            break;
        case Cn_Mode15:
            QN_AppendC(sc, mode, true);
            break;
        case Cn_Mode2:
            QN_SelectCm(sc, mode);
            break;
        case Cn_Mode3:
            QN_Indicate(sc, mode, Cn_NextRecCurrent);
            break;
        case Cn_Mode4:
            QN_UpdateC(sc, mode, Cn_NextRecCurrent);
            break;
        default:
            break;
    }
    // Needed for the paths that return without resetting it, such as a selection asked for while
    // already in Cn_Mode2.
    pp.ChOprtMode = 0;
}

Integer QN_Current(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (!load_rows(sc, sc.events.Current, "Current")) init_all(sc);
    pp.InitValStatus = pp.Mode;
    return Cn_CuInit;
}

Integer QN_Last(ScreenContext& sc, Integer Pm_Check) {
    QN_PP& pp = sc.pp();
    if (Pm_Check != 0 && ask(sc, "LastC")) return Cn_CuCurrent;
    if (!load_rows(sc, sc.events.Last, "LastCm")) init_all(sc);
    pp.InitValStatus = pp.Mode;
    return Cn_CuInit;
}

Integer QN_NextCm(ScreenContext& sc, Integer Pm_Check) {
    QN_PP& pp = sc.pp();
    if (Pm_Check != 0 && ask(sc, "NextC")) return Cn_CuCurrent;
    if (!load_rows(sc, sc.events.Next, "NextCm")) {
        // With nothing to show as the next record, the last one is loaded. Called without its
        // check, QN_Last answers Cn_CuInit, so Cn_CuCurrent goes back to the caller.
        if (QN_Last(sc, false) == Cn_CuInit) return Cn_CuCurrent;
    }
    pp.InitValStatus = pp.Mode;
    return Cn_CuInit;
}

Integer QN_Cancel(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    // Nothing was changed, so there is nothing to cancel.
    if (pp.InitValStatus == pp.Mode) {
        sc.sound.Beep();
        return Cn_CuCurrent;
    }
    if (ask(sc, "Cancel")) return Cn_CuCurrent;
    switch (pp.Mode) {
        case Cn_Mode1:
            init_all(sc);
            QN_StatusClear(sc.rsmr, pp, Cn_AllClear);
            return Cn_CuInit;
        case Cn_Mode2:
            init_all(sc);
            return Cn_CuInit;
        // In update mode, cancelling means loading the current record again.
        case Cn_Mode4:
            QN_Current(sc);
            return Cn_CuInit;
        default:
            return Cn_CuCurrent;
    }
}

Integer QN_Execute(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    // The item under the cursor may still be at Cn_Status1. Its check has to run before
    // QN_CompleteCheck, which counts items at Cn_Status5 or below as incomplete.
    if (pp.Px >= 0 && pp.Px < pp.PrpC && sc.cp(pp.Px).StatusC == Cn_Status1 && sc.library.SetCheck) {
        sc.library.SetCheck(sc, QN_Val2(sc.sound, sc.cp(pp.Px)), Cn_Status6, true);
    }
    if (pp.Mode == Cn_Mode3) {
        if (pp.ServerCheck != 0) {
            // Marks the data as unchanged so that QN_SelectCm puts no question.
            pp.InitValStatus = pp.Mode;
            return QN_SelectCm(sc, Cn_Mode3) != 0 ? Cn_CuInit : Cn_CuNop;
        }
        QN_NextCm(sc, true);
        return Cn_CuInit;
    }
    if (QN_CompleteCheck(sc, false) > 0) return Cn_CuInCompletePx;

    Integer result = Cn_CuInit;
    if (pp.Mode == Cn_Mode1) {
        // Done before the question, so the empty row is gone even if the user then stops.
        drop_empty_row(sc);
        if (ask(sc, "Append")) return Cn_CuCurrent;
        QN_Term(sc);
        init_all(sc);
        result = Cn_CuInit;
    } else if (pp.Mode == Cn_Mode2) {
        if (ask(sc, "SelectE")) return Cn_CuCurrent;
        // Cn_Mode2 is passed as the mode to return to if the update mode is refused.
        return QN_UpdateC(sc, Cn_Mode2, Cn_NextRecCurrent);
    } else if (pp.Mode == Cn_Mode4) {
        drop_empty_row(sc);
        if (ask(sc, pp.InitValStatus == pp.Mode ? "Update2" : "Update")) return Cn_CuCurrent;
        if (sc.events.Update) {
            Long code = code_of(sc.events.Update());
            pp.ServerCheck = 1000;
            // Answers 1000 to 1005 mean the same as 0 to 5 but leave ServerCheck at 1000: 1002
            // becomes code 2 with ServerCheck 1000, whereas a plain 2 sets ServerCheck to 0.
            if (code >= 1000 && code <= 1005) {
                code -= 1000;
            } else {
                pp.ServerCheck = 0;
            }
            // Code 0 ends the command at once, in the same mode and with ExMessage not renewed.
            if (code == 0) return Cn_CuInit;
            QN_Term(sc);
            switch (code) {
                case 1:
                    // The update is done, so the data counts as unchanged and the next command
                    // does not ask about it.
                    pp.InitValStatus = pp.Mode;
                    result = QN_SelectCm(sc, Cn_Mode4);
                    break;
                case 3:
                    pp.InitValStatus = pp.Mode;
                    result = QN_Indicate(sc, Cn_Mode4, pp.ServerCheck);
                    break;
                case 2:
                case 4:
                    // A plain 2 or 4 goes on to the next record, after the question in QN_NextCm;
                    // 1002 and 1004 load nothing.
                    result = pp.ServerCheck == 0 ? QN_NextCm(sc, true) : Cn_CuInit;
                    break;
                default:
                    pp.InitValStatus = pp.Mode;
                    result = QN_AppendC(sc, Cn_Mode4);
                    break;
            }
        } else {
            result = Cn_CuInit;
        }
    }
    keep_message_line(sc);
    return result;
}

Integer QN_ExecuteX(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    // A second call while the first is still running, for example from an event handler, is turned
    // away.
    if (pp.Executing) return Cn_CuCurrent;
    pp.Executing = true;
    Integer result;
    try {
        result = QN_Execute(sc);
    } catch (...) {
        // The flag is cleared on an exception too; otherwise every later call would be turned
        // away.
        pp.Executing = false;
        throw;
    }
    pp.Executing = false;
    return result;
}

// Looks through the head, the rows in use and the tail for incomplete items, and answers how many
// it met. The scan ends at the first one the user can enter, whose index is left in InCompletePx,
// so the count is not a total for the screen.
Integer QN_CompleteCheck(ScreenContext& sc, Boolean Pm_HeadCheck) {
    QN_PP& pp = sc.pp();
    Integer count = 0;
    Integer count2 = 0;
    pp.InCompletePx = -1;
    QN_CompleteCheckSub(sc, 0, pp.BodyPx, count, count2);
    if (Pm_HeadCheck) {
        if (count2 > 0) ask(sc, "HeadCompleteC");
        return count2;
    }
    // An incomplete item that cannot be entered raises count but leaves InCompletePx at -1, so the
    // scan goes on to the next row.
    for (Integer De = 0; De < pp.LastDe && pp.InCompletePx == -1; ++De) {
        const auto first = static_cast<Integer>(pp.BodyPx + pp.BodyV * De);
        QN_CompleteCheckSub(sc, first, static_cast<Integer>(first + pp.BodyV), count, count2);
    }
    if (pp.InCompletePx == -1) QN_CompleteCheckSub(sc, pp.TailPx, pp.PrpC, count, count2);
    if (count > 0) ask(sc, "CompleteC");
    return count;
}

void QN_CompleteCheckSub(ScreenContext& sc, Integer Pm_Px1, Integer Pm_Px2, Integer& Pm_IncompletionC,
                         Integer& Pm_IncompletionC2) {
    QN_PP& pp = sc.pp();
    for (Integer Px = Pm_Px1; Px < Pm_Px2; ++Px) {
        const QN_CP& cp = sc.cp(Px);
        if (cp.TypeA == Cn_OptionButtonC || cp.TypeA == Cn_CheckBox) continue;
        const Integer digit = QN_GetInOutMode(cp.InOutMode, pp.Mode);
        const bool enterable = digit >= Cn_InOutMode2;
        if (cp.StatusC <= Cn_Status5) {
            ++Pm_IncompletionC;
            // The second count leaves out the item under the cursor, which the user may still be
            // typing in.
            if (Px != pp.Px) ++Pm_IncompletionC2;
            if (enterable) {
                pp.InCompletePx = Px;
                return;
            }
            continue;
        }
        // Only odd in/out digits demand a value; with an even one a checked item may stay Null.
        if (digit % 2 == 0) continue;
        bool missing = cp.CuVal.is_null();
        if (!missing && cp.FixedFormat == 1) {
            // A fixed-format text is missing when it starts with a space, or, for Alignment 1,
            // when it ends with one: "12  " passes with Alignment 0 and is missing with Alignment
            // 1.
            if (cp.Alignment != 1) {
                missing = !cp.TpStr.empty() && cp.TpStr.front() == ' ';
            } else {
                missing = !cp.TpStr.empty() && cp.TpStr.back() == ' ';
            }
        }
        if (!missing) continue;
        ++Pm_IncompletionC;
        if (enterable) {
            ++Pm_IncompletionC2;
            pp.InCompletePx = Px;
            return;
        }
    }
}

void QN_EndCm(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const bool unasked = pp.CloseCode == 29 || (pp.CloseCode == 2 && pp.UnloadMode == 3);
    if (!unasked && ask(sc, pp.InitValStatus == pp.Mode ? "EndCm" : "EndCk")) return;
    // Only a true answer from Close ends the program; an unset routine reads as False and keeps it
    // open. The key filter and input-method context are released before end_program is called.
    if (truth_of(call(sc.events.Close))) {
        if (sc.support) sc.support->VtqPurgeFilterReq(sc.form_window);
        if (pp.hIMC != 0 && sc.windows) sc.windows->ImmReleaseContext(pp.hIMCHwnd, pp.hIMC);
        if (sc.end_program) sc.end_program();
    }
    pp.CloseCode = -1;
}

// Clicks the button bound to a function key. The answer is true on every path, also when the key
// did nothing.
Boolean QN_FuncKey(ScreenContext& sc, Integer Pm_KeyCode, Integer Pm_Shift) {
    QN_PP& pp = sc.pp();
    if (!pp.Operable) return true;
    if (Pm_Shift != 0) return true;
    for (const FunctionKeyButton& bound : sc.function_key_buttons) {
        // The first binding with a button wins, so a button bound to F10 takes precedence over the
        // closing below.
        if (bound.keycode != Pm_KeyCode || bound.button == nullptr) continue;
        if (!bound.button->Enabled()) {
            sc.sound.Beep();
            return true;
        }
        // Set before SetFocus, because moving the focus makes the current item lose it.
        pp.NeglectLostFocusCheck = true;
        try {
            bound.button->SetFocus();
            bound.button->raise_click();
        } catch (const vb::VbError&) {
        }
        return true;
    }
    if (sc.end_on_f10 && Pm_KeyCode == platform::vbKeyF(10)) {
        pp.NeglectLostFocusCheck = true;
        // With close code 1, QN_EndCm puts its question before closing.
        pp.CloseCode = 1;
        QN_EndCm(sc);
        pp.NeglectLostFocusCheck = false;
    }
    return true;
}

void QN_Term(ScreenContext& /*sc*/) {}

}  // namespace korvale::runtime
