/*
 * Sets up a screen's record, enters its controls in the program-wide registry and converts between
 * control numbers and item cells. The order is load values, then register_screen, which has
 * QN_FormInit derive the layout before the cells are built; the conversions rely on that layout
 * and on the current top rows. A screen owns the block of QN_Controls starting at CtB and one
 * entry, ScX, in the per-screen arrays, and keeps both across reloads. In/out codes hold one
 * base-4 digit per data mode and decide whether a control can be entered.
 */
#include "runtime/screen_record.h"

#include "runtime/system_error.h"

namespace korvale::runtime {

namespace {

Integer to_integer(int value) { return static_cast<Integer>(value); }

// Number of characters (code points) of a UTF-8 text.
int char_count(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a three-byte kana
    // counts as one character.
    int n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Value of an in/out digit character as Val reads a single character.
Integer digit_value(char c) { return (c >= '0' && c <= '9') ? to_integer(c - '0') : 0; }

// Never shrinks, so pointers that other screens have registered survive.
void grow_to(std::vector<platform::Control*>& array, std::size_t size) {
    if (array.size() < size) array.resize(size, nullptr);
}

}  // namespace

std::string QN_FormInit(QN_RSMR& rsmr, QN_PP& pp, const std::string& /*Title*/, Long ClIncomplete,
                        Long ClCheckError, Long ClRelCheck, Long ClChecked,
                        std::string_view program_folder, platform::EventPump* pump) {
    if (pump != nullptr) pump->DoEvents();

    rsmr.QN_AppPath = std::string(program_folder);
    if (!rsmr.QN_AppPath.empty() && rsmr.QN_AppPath.back() != '/') rsmr.QN_AppPath += '/';

    // Indexes are item statuses: 3 to 5 are the relation-error states and 6 to 8 the accepted
    // ones, which is why each group shares a colour.
    rsmr.QN_Color[1] = ClIncomplete;
    rsmr.QN_Color[2] = ClCheckError;
    rsmr.QN_Color[3] = ClRelCheck;
    rsmr.QN_Color[4] = ClRelCheck;
    rsmr.QN_Color[5] = ClRelCheck;
    rsmr.QN_Color[6] = ClChecked;
    rsmr.QN_Color[7] = ClChecked;
    rsmr.QN_Color[8] = ClChecked;
    rsmr.QN_ForeColor[0] = ClChecked;
    rsmr.QN_BackColor[0] = 0xFFFFFF;

    // Layout derived from the counts the load handler set.
    pp.BodyTx = pp.HeadN;
    // Each start builds on the one before, so the order matters. Main screen: BodyTx 7, EBodyTx 7
    // + 15 * 10 = 157, TailTx 157 + 0 = 157, ControlsC 157 + 1 = 158. Function-key screen: 0, then
    // 2 * 12 = 24, and 24 for the rest.
    pp.EBodyTx = to_integer(pp.BodyTx + pp.BodyN * (pp.MaxDsp + 1));
    pp.TailTx = to_integer(pp.EBodyTx + pp.EBodyN * (pp.MaxEDsp + 1));
    pp.TailPx = to_integer(pp.EBodyPx + pp.EBodyV * (pp.MaxEDe + 1));
    pp.ControlsC = to_integer(pp.TailTx + pp.TailN);
    pp.MaxDspC = pp.MaxDsp;
    pp.MaxEDspC = pp.MaxEDsp;

    // What every screen starts with.
    pp.OnFocus = false;
    pp.NextTx = Cn_NextTxCleared;
    pp.CursorDest = 0;
    pp.CursorDirection = Cn_Direction1;
    pp.CursorSet = false;
    pp.SuppressGotLostFocus = 0;
    pp.Tx = 0;
    pp.TopDe = 0;
    pp.TopEDe = 0;
    pp.LastDe = 0;
    pp.LastEDe = 0;
    pp.LastReadDe = 0;
    pp.LastReadEDe = 0;
    pp.AlreadyCDe = false;
    pp.AlreadyCEDe = false;
    // Row 0 is a real row, so "no row being appended" has to be -1.
    pp.ActiveDe = -1;
    pp.ActiveEDe = -1;
    pp.DeApendable = true;
    pp.EDeApendable = true;
    pp.MaskMode = true;
    pp.RecalcMode = false;
    pp.SlistCall = false;
    pp.SlistCom = Variant::null();
    pp.SlistPx = -1;
    pp.Operable = false;
    pp.Executing = false;
    pp.ExplicitExec = false;
    pp.Override = 1;
    pp.ServerCheck = 0;
    pp.JustAfterSList = false;
    pp.DateSaveFormat = "YYYY/MM/DD";
    pp.CloseCode = -1;
    pp.NeglectLostFocusCheck = false;
    pp.LostFocusCheck = false;
    pp.SSCommand5Ajst = false;
    pp.MouseDownTx = -1;
    pp.ScrollObject = 3;
    pp.Activated = 0;

    return std::string(kRuntimeVersion);
}

namespace {

// Load values shared by both tool screens.
void set_common_load_values(QN_PP& pp) {
    // Neither screen has an extended body. A maximum index of -1 makes the row count (maximum + 1)
    // zero, so the layout sums add nothing for it.
    pp.EBodyN = 0;
    pp.EBodyV = 0;
    pp.MaxEDe = -1;
    pp.MaxEDsp = -1;
    pp.Operable = false;
    pp.BrightOnOff = Cn_ClBrightON;
    pp.UniScrl = false;
    pp.SetCursorRR = true;
    pp.VisibleForItem = false;
    pp.AllowNullDes = false;
    pp.SpecSubID = "";
    pp.UnDoDeOp = 0;
    pp.ActiveBlockNo = -1;
    pp.MaxBlockNo = 1;
    pp.ScrlFloor = 0;
    pp.EScrlFloor = 0;
    pp.KeepStatusCode = false;
}

}  // namespace

void set_load_values(ScreenQNVB& screen) {
    QN_PP& pp = screen.PP;
    set_common_load_values(pp);
    // These numbers must agree with one another and with kCells: 7 head cells + 300 rows * 15
    // cells = 4507, where the tail cells begin. A change to the row or column count moves EBodyPx,
    // TailPx and PrpC too.
    pp.MaxDe = 299;
    pp.MaxDsp = 9;
    pp.HeadN = 7;
    pp.BodyN = 15;
    pp.BodyV = 15;
    // The tail has two cells, 4507 and 4508, but only the first has a control; QN_TxVariant gives
    // Null for the second.
    pp.TailN = 1;
    pp.BodyPx = 7;
    pp.EBodyPx = 4507;
    pp.TailPx = 4507;
    pp.PrpC = ScreenQNVB::kCells;
    pp.No2Scroll = true;
}

void set_load_values(ScreenFuncDef& screen) {
    QN_PP& pp = screen.PP;
    set_common_load_values(pp);
    // 24 rows * 2 cells = 48. With no head or tail, EBodyPx, TailPx and PrpC all fall on 48.
    pp.MaxDe = 23;
    pp.MaxDsp = 11;
    pp.HeadN = 0;
    pp.BodyN = 2;
    pp.BodyV = 2;
    pp.TailN = 0;
    pp.BodyPx = 0;
    pp.EBodyPx = 48;
    pp.TailPx = 48;
    pp.PrpC = ScreenFuncDef::kCells;
    pp.No2Scroll = false;
}

bool register_screen(QN_RSMR& rsmr, ScreenData& screen, const ScreenRegistration& reg,
                     std::string_view program_folder, platform::EventPump* pump) {
    QN_PP& pp = screen.PP;
    const int control_count = static_cast<int>(reg.controls.size());
    // MainForm is filled further down and marks a completed first load. On a reload the screen
    // keeps its ScX and CtB, so its controls go back into the same places instead of taking new
    // ones.
    const bool first_load = pp.MainForm.empty();

    if (first_load) {
        pp.ScX = rsmr.QN_ScX;
        rsmr.QN_ScX = to_integer(rsmr.QN_ScX + 1);
        const std::size_t screens = static_cast<std::size_t>(pp.ScX) + 1;
        grow_to(rsmr.QN_Timer, screens);
        grow_to(rsmr.QN_CursorRest, screens);
        grow_to(rsmr.QN_ModeBar, screens);
        grow_to(rsmr.QN_StatusBar, screens);
        grow_to(rsmr.QN_StatusCodeBar, screens);
        grow_to(rsmr.QN_ScrlBar, screens);
        pp.CtB = rsmr.QN_CtB;
        // Reserves one index per control. If the main screen registers first, it takes 0 to 157
        // and the function-key screen starts at 158.
        rsmr.QN_CtB = to_integer(rsmr.QN_CtB + control_count);
        grow_to(rsmr.QN_Controls, static_cast<std::size_t>(pp.CtB) + control_count);
        pp.MainFormFile = reg.MainFormFile;
        pp.MainFormObj = reg.MainFormObj;
        pp.SelValid = 0;
        pp.ArrowLimit = 0;
        pp.NullZero = false;
        pp.ErrorByBackColor = false;
        rsmr.QN_PQMWin = false;
        pp.AL = false;
    }

    const std::string version = QN_FormInit(rsmr, pp, "", Cn_ClIncomplete, Cn_ClCheckError,
                                            Cn_ClRelCheck, Cn_ClChecked, program_folder, pump);
    if (version != kRuntimeVersion) return false;

    // The cells are built after QN_FormInit so that build_cells can use the derived layout, and
    // only once, so a reload does not rebuild them.
    if (first_load) {
        pp.MainForm = reg.MainForm;
        if (reg.build_cells) reg.build_cells(screen);
    }

    grow_to(rsmr.QN_Controls, static_cast<std::size_t>(pp.CtB) + control_count);
    for (int tx = 0; tx < control_count; ++tx) {
        rsmr.QN_Controls[static_cast<std::size_t>(pp.CtB + tx)] = reg.controls[static_cast<std::size_t>(tx)];
    }
    const auto scx = static_cast<std::size_t>(pp.ScX);
    rsmr.QN_Timer[scx] = reg.objects.Timer;
    rsmr.QN_CursorRest[scx] = reg.objects.CursorRest;
    rsmr.QN_ModeBar[scx] = reg.objects.ModeBar;
    rsmr.QN_StatusBar[scx] = reg.objects.StatusBar;
    rsmr.QN_StatusCodeBar[scx] = reg.objects.StatusCodeBar;
    if (reg.objects.ScrlBar) rsmr.QN_ScrlBar[scx] = reg.objects.ScrlBar;

    // QN_FormInit leaves these two alone; without this a reload would start in the mode last used.
    pp.Mode = Cn_Mode1;
    pp.InitValStatus = Cn_Mode1;
    return true;
}

Integer QN_Px(const QN_PP& pp, Integer Tx) {
    if (Tx < 0 || Tx >= pp.ControlsC) QN_SystemError("QN_Px のパラメタに", 170);
    if (Tx < pp.BodyTx) return Tx;
    if (Tx < pp.EBodyTx) {
        // Controls advance by BodyN per row but cells by BodyV, hence the two factors. Main
        // screen, TopDe 5, Tx 24: w = 17, column 2, displayed row 1, so the cell is 2 + (1 + 5) *
        // 15 + 7 = 99. With BodyN 0 the range above is empty, so there is no division by zero.
        const int w = Tx - pp.BodyTx;
        return to_integer(w % pp.BodyN + (w / pp.BodyN + pp.TopDe) * pp.BodyV + pp.BodyPx);
    }
    if (Tx < pp.TailTx) {
        const int w = Tx - pp.EBodyTx;
        return to_integer(w % pp.EBodyN + (w / pp.EBodyN + pp.TopEDe) * pp.EBodyV + pp.EBodyPx);
    }
    return to_integer(Tx + pp.TailPx - pp.TailTx);
}

// Inverse of QN_Px for the current scroll position. Main screen, TopDe 5: cell 99 gives w = 92,
// column 2, row 6 - 5 = 1, so Tx 1 * 15 + 2 + 7 = 24. Cell 9 lies in row 0, which is scrolled off,
// and gives Null.
Variant QN_TxVariant(const QN_PP& pp, Integer Px) {
    // A negative cell has no control; it must not index the control array.
    if (Px < 0) return Variant::null();
    if (Px < pp.BodyPx) {
        if (Px < pp.BodyTx) return Variant(Px);
        return Variant::null();
    }
    if (Px < pp.EBodyPx) {
        if (pp.BodyV <= 0) return Variant::null();
        const int w = Px - pp.BodyPx;
        const int column = w % pp.BodyV;
        // A row may hold more cells than controls; the surplus cells come last and have nothing to
        // show them.
        if (column >= pp.BodyN) return Variant::null();
        const int row = w / pp.BodyV - pp.TopDe;
        // The limit is MaxDsp, the rows of controls, not MaxDspC, the rows shown, so a control in
        // a row that is not shown is still returned.
        if (row < 0 || row > pp.MaxDsp) return Variant::null();
        return Variant(to_integer(row * pp.BodyN + column + pp.BodyTx));
    }
    if (Px < pp.TailPx) {
        if (pp.EBodyV <= 0) return Variant::null();
        const int w = Px - pp.EBodyPx;
        const int column = w % pp.EBodyV;
        if (column >= pp.EBodyN) return Variant::null();
        const int row = w / pp.EBodyV - pp.TopEDe;
        if (row < 0 || row > pp.MaxEDsp) return Variant::null();
        return Variant(to_integer(row * pp.EBodyN + column + pp.EBodyTx));
    }
    const int v = Px + pp.TailTx - pp.TailPx;
    if (v >= pp.ControlsC) return Variant::null();
    return Variant(to_integer(v));
}

// Each digit takes two bits: 3, 2, 0, 1 give 192 + 32 + 0 + 1 = 225. A digit above 3 would spill
// into the neighbouring mode.
Integer QN_PackInOut(Integer d1, Integer d2, Integer d3, Integer d4) {
    return to_integer(d1 * 64 + d2 * 16 + d3 * 4 + d4);
}

Integer QN_GetInOutMode(Long InOutMode, Integer mode) {
    Long d = 0;
    switch (mode) {
        case Cn_Mode1: d = 64; break;
        case Cn_Mode2: d = 16; break;
        case Cn_Mode3: d = 4; break;
        case Cn_Mode4: d = 1; break;
        default: return 0;
    }
    // Dividing moves the wanted digit to the units place and % 4 drops the higher ones, including
    // the defined code. For 225, mode 2 gives 225 / 16 = 14 and 14 % 4 = 2.
    return static_cast<Integer>((InOutMode / d) % 4);
}

void QN_InOutMode2(QN_RSMR& rsmr, QN_PP& pp, QN_CP& cp, std::string_view Pm_Mode) {
    // The length is checked before the loop because that loop fills one of the four places in d
    // per character.
    if (char_count(Pm_Mode) != 4) QN_SystemError("QN_InOutMode2 のパラメタ Pm_Mode$ に", 151);
    // One digit per character; a character that is no digit reads as 0.
    Integer d[4] = {0, 0, 0, 0};
    int i = 0;
    for (unsigned char c : Pm_Mode) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of a multi-byte character
        d[i++] = digit_value(static_cast<char>(c));
    }
    // Dividing and multiplying by 256 clears only the low byte, so the defined code stays
    // available.
    cp.InOutMode = (cp.InOutMode / 256) * 256 + QN_PackInOut(d[0], d[1], d[2], d[3]);

    // The new code is already stored in the cell, so returning here loses nothing when the item is
    // scrolled off; only the control is left untouched.
    const Variant tx = QN_TxVariant(pp, cp.CpPx);
    if (tx.is_null()) return;
    const long index = static_cast<long>(pp.CtB) + tx.as_integer();
    if (index < 0 || index >= static_cast<long>(rsmr.QN_Controls.size())) return;
    platform::Control* control = rsmr.QN_Controls[static_cast<std::size_t>(index)];
    if (control == nullptr) return;

    // Judged by the data mode and active block at this moment; a later change of either does not
    // update the control by itself.
    const bool enterable = QN_GetInOutMode(cp.InOutMode, pp.Mode) >= Cn_InOutMode2 &&
                           QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo);
    // Text items only leave the tab order and stay enabled, while check boxes and option buttons
    // are disabled outright.
    switch (cp.TypeA) {
        case Cn_NormalOrV:
        case Cn_InputOnly:
            control->TabStop(enterable);
            break;
        case Cn_CheckBox:
        case Cn_OptionButtonH:
        case Cn_OptionButtonC:
            control->Enabled(enterable);
            break;
        default:
            break;
    }
}

Boolean QN_IsEnable(Integer BlockNo, Integer ActiveBlockNo) {
    // An item without a block (0) is not enabled while a block from 1 up is active.
    return ActiveBlockNo == -1 || ActiveBlockNo == BlockNo;
}

Integer QN_IsError(const Variant& value) {
    if (value.is_empty() || value.is_null()) return 0;
    if (value.is_number()) {
        // Each type is tested in its own representation. For Currency the sign of the scaled
        // integer is the sign of the amount, so even its smallest fraction counts as non-zero.
        switch (value.type()) {
            case vb::VarType::Integer: {
                const Integer v = value.as_integer();
                return v == 0 ? 0 : (v < 0 ? -1 : 1);
            }
            case vb::VarType::Long: {
                const Long v = value.as_long();
                return v == 0 ? 0 : (v < 0 ? -1 : 1);
            }
            case vb::VarType::Currency: {
                const auto v = value.as_currency().scaled;
                return v == 0 ? 0 : (v < 0 ? -1 : 1);
            }
            default: {
                const double v = value.as_double();
                return v == 0 ? 0 : (v < 0 ? -1 : 1);
            }
        }
    }
    // A result that is not a number counts as 1 whatever it holds, so a rule that accepts must
    // return Empty, Null or 0.
    return 1;
}

Integer QN_ChangeDirection(Integer direction) {
    if (direction == Cn_Direction3) return Cn_Direction1;
    if (direction == Cn_Direction4) return Cn_Direction2;
    return direction;
}

}  // namespace korvale::runtime
