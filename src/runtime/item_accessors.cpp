/*
 * Gives named access to the cells of the main and function-key screens, which lie in one flat
 * table per screen. A column and a row are turned into a cell number in row_cell, the single place
 * where the row is checked, and the number then leads either to a read of CuVal or to
 * QN_StoreCell. The named routines differ just in cell number, error number and routine name, so
 * the macros below generate them for the main screen's head and body. Stores bypass the item check
 * and leave the undo values alone.
 */
#include "runtime/item_accessors.h"

#include "runtime/control_display.h"
#include "runtime/system_error.h"
#include "runtime/value_format.h"
#include "vb/display_width.h"

namespace korvale::runtime {

namespace {

// Main screen layout.
constexpr int kQnvbBodyPx = 7;
// Cells per row; it must equal the number of body columns generated below, numbered 0 to 14.
constexpr int kQnvbBodyV = 15;
constexpr int kQnvbRows = 300;
// The head and the rows take 7 + 15 * 300 = 4507 cells, numbered 0 to 4506. The tail starts at
// 4507, and this is its second cell; it has to move if the constants above change.
constexpr int kQnvbMaxBlockPx = 4508;

// Function-key screen layout.
constexpr int kFuncDefBodyV = 2;
constexpr int kFuncDefRows = 24;
constexpr int kFuncDefEventColumn = 1;

// The cell of column k in row De; a row outside the screen's rows is reported
// with the routine's name.
Integer row_cell(const char* routine, int error, Integer De, int rows, int body_px, int body_v, int k) {
    // An unchecked row would hit a valid cell of another item: row -1 of column 14 gives 7 - 15 +
    // 14 = 6, a head cell, which the bounds check of the table cannot notice.
    if (De < 0 || De >= rows) QN_SystemError(std::string(routine) + " のパラメタに", error);
    return static_cast<Integer>(body_px + body_v * De + k);
}

Integer qnvb_cell(const char* routine, int error, Integer De, int k) {
    return row_cell(routine, error, De, kQnvbRows, kQnvbBodyPx, kQnvbBodyV, k);
}

Integer funcdef_cell(const char* routine, int error, Integer De) {
    // The body starts at cell 0 because this screen has no head items: row 3 gives 0 + 2 * 3 + 1 =
    // 7.
    return row_cell(routine, error, De, kFuncDefRows, 0, kFuncDefBodyV, kFuncDefEventColumn);
}

const QN_CP& cell(const ScreenData& screen, Integer Px) { return screen.CP.at(static_cast<std::size_t>(Px)); }

// The value's text padded on the right to width display positions.
std::string fixed_width_text(const Variant& value, long width) {
    if (value.is_null() || value.is_empty()) return std::string(static_cast<std::size_t>(width), ' ');
    std::string text = vb::CStr(value);
    const long w = vb::LenWid(text);
    // A text of 5 positions in a width of 8 gets 3 blanks; a wider text is returned uncut.
    if (w < width) text.append(static_cast<std::size_t>(width - w), ' ');
    return text;
}

void store_body(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const char* routine, int k, Integer De,
                const std::string& text, OptStatus status) {
    QN_StoreCell(rsmr, sound, screen, qnvb_cell(routine, kStoreRowError, De, k), text, status);
}

Variant read_body(const ScreenQNVB& screen, const char* routine, int k, Integer De) {
    return cell(screen, qnvb_cell(routine, kReadRowError, De, k)).CuVal;
}

}  // namespace

const Variant& QnvbBodyValue(const ScreenQNVB& screen, const char* routine, Integer De, int k) {
    // The reference points into the screen's own table, so a later store to the cell changes what
    // the caller sees. Copy the value if it must outlast a store.
    return cell(screen, qnvb_cell(routine, kReadRowError, De, k)).CuVal;
}

// Parses the text by the cell's definition, stores value and status, then rebuilds the display
// text. ExVal and ExStatus are not touched, so undo still refers to the state before the last
// check. MaskMode is false on return, whatever it was on entry.
void QN_StoreCell(QN_RSMR& rsmr, platform::Sound& sound, ScreenData& screen, Integer Px, const std::string& text,
                  std::optional<Integer> status) {
    QN_PP& pp = screen.PP;
    QN_CP& cp = screen.CP.at(static_cast<std::size_t>(Px));
    pp.MaskMode = true;
    const Variant v = QN_Val3(sound, cp, text);
    const Integer new_status = status.value_or(Cn_Status6);
    // Storing an equal value with the status the cell already has leaves StatusF alone: with
    // StatusC 6 and StatusF 8, it stays 8.
    if (new_status != cp.StatusC || !same_value(v, cp.CuVal)) {
        cp.StatusC = new_status;
        cp.StatusF = new_status;
    }
    cp.CuVal = v;
    cp.TpStr = QN_Format(cp, cp.CuVal, 0, true);
    const Variant tx = QN_TxVariant(pp, Px);
    // Null means that the cell has no control at present, as for a row scrolled out of view. TpStr
    // is ready all the same for when the row is shown.
    if (!tx.is_null()) {
        QN_CtSet(rsmr, pp, Px, cp.TpStr, cp.TypeA, false);
        QN_ColorSub2(rsmr, pp, cp, screen.CL.at(static_cast<std::size_t>(Px)), tx.as_integer());
    }
    pp.MaskMode = false;
}

// ---- Head items ----------------------------------------------------------------------

#define KORVALE_QNVB_HEAD(Item, Px)                                                                         \
    void DP_QNVB_##Item(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text, \
                        OptStatus status) {                                                                 \
        QN_StoreCell(rsmr, sound, screen, Px, text, status);                                                \
    }
// The numbers are cell numbers and follow the order of the HD_ lines in the main screen's item
// table; head cells need no row check.
KORVALE_QNVB_HEAD(Project, 0)
KORVALE_QNVB_HEAD(ProjExt, 1)
KORVALE_QNVB_HEAD(AppTypeN, 2)
KORVALE_QNVB_HEAD(DataC, 3)
KORVALE_QNVB_HEAD(DenbunC, 4)
KORVALE_QNVB_HEAD(BodyC, 5)
KORVALE_QNVB_HEAD(BodyB, 6)
#undef KORVALE_QNVB_HEAD

// ---- Body columns ------------------------------------------------------------------------

#define KORVALE_QNVB_BODY(Column, k)                                                                       \
    void DP_QNVB_##Column(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, Integer De,           \
                          const std::string& text, OptStatus status) {                                     \
        store_body(rsmr, sound, screen, "DP_QNVB_" #Column, k, De, text, status);                          \
    }                                                                                                      \
    Variant VL_QNVB_BD_##Column(const ScreenQNVB& screen, Integer De) {                                    \
        return read_body(screen, "VL_QNVB_BD_" #Column, k, De);                                            \
    }
KORVALE_QNVB_BODY(Prefix, 0)
KORVALE_QNVB_BODY(ObjAbbr, 1)
KORVALE_QNVB_BODY(ObjExt, 2)
KORVALE_QNVB_BODY(InOutM, 3)
KORVALE_QNVB_BODY(TypeNm, 4)
KORVALE_QNVB_BODY(Length1, 5)
KORVALE_QNVB_BODY(Length2, 6)
KORVALE_QNVB_BODY(AutoEnt, 7)
KORVALE_QNVB_BODY(Align, 8)
KORVALE_QNVB_BODY(Fixed, 9)
KORVALE_QNVB_BODY(Class, 10)
KORVALE_QNVB_BODY(PreCheck, 11)
KORVALE_QNVB_BODY(BlockNo, 12)
KORVALE_QNVB_BODY(FormatCh, 13)
KORVALE_QNVB_BODY(SLISTPRM, 14)
#undef KORVALE_QNVB_BODY

// ---- Tail and the function-key screen ----------------------------------------------------

void SD_QNVB_TL_MaxBlock(const ScreenQNVB& screen, std::string& text) {
    // A longer value is not cut to the one position, so the caller may receive more than one
    // character.
    text = fixed_width_text(cell(screen, kQnvbMaxBlockPx).CuVal, 1);
}

void DP_FuncDef_EVENTNM(QN_RSMR& rsmr, platform::Sound& sound, ScreenFuncDef& screen, Integer De,
                        const std::string& text, OptStatus status) {
    QN_StoreCell(rsmr, sound, screen, funcdef_cell("DP_FuncDef_EVENTNM", kStoreRowError, De), text, status);
}

void SD_FuncDef_BD_EVENTNM(const ScreenFuncDef& screen, Integer De, std::string& text) {
    text = fixed_width_text(cell(screen, funcdef_cell("SD_FuncDef_BD_EVENTNM", kTextRowError, De)).CuVal, 8);
}

}  // namespace korvale::runtime
