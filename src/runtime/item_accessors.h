// The value accessors of the tool's two screens.  The main screen's cells are
// the summary table in memory: head cells 0-6 (HD_Project, HD_ProjExt,
// HD_AppTypeN, HD_DataC, HD_DenbunC, HD_BodyC, HD_BodyB), then 300 rows of 15
// body cells, body column k of row De at 7 + 15 * De + k, then TL_RecordL
// (4507) and TV_MaxBlock (4508).  The function-key screen has 24 rows of
// BD_FUNCNUM (2 * De) and BD_EVENTNM (2 * De + 1).
//
//   DP_  stores a value given as text: parsed for the item, status set (6 when
//        none is given), formatted and, when the cell is on screen, shown and
//        coloured.  No check, derivation or relation check runs and the row
//        counters stay as they are: the caller sets them.
//   VL_  the current value (CuVal) of a body cell, Null when empty.
//   SD_  the value as text of the item's display width.
//
// A row outside the screen's rows (such as -1) is internal error 191 (VL_),
// 192 (DP_) or 193 (SD_) with the routine's name: no cell outside the row is
// read or written.
#pragma once

#include <optional>
#include <string>

#include "platform/sound.h"
#include "runtime/screen_record.h"

namespace korvale::runtime {

inline constexpr int kReadRowError = 191;
inline constexpr int kStoreRowError = 192;
inline constexpr int kTextRowError = 193;

// Stores a value given as text into cell Px of a screen (the body of every DP_
// routine).
void QN_StoreCell(QN_RSMR& rsmr, platform::Sound& sound, ScreenData& screen, Integer Px, const std::string& text,
                  std::optional<Integer> status = std::nullopt);

// ---- Main screen: head items ----------------------------------------------------
using OptStatus = std::optional<Integer>;

void DP_QNVB_Project(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                     OptStatus status = std::nullopt);
void DP_QNVB_ProjExt(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                     OptStatus status = std::nullopt);
void DP_QNVB_AppTypeN(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                      OptStatus status = std::nullopt);
void DP_QNVB_DataC(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                   OptStatus status = std::nullopt);
void DP_QNVB_DenbunC(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                     OptStatus status = std::nullopt);
void DP_QNVB_BodyC(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                   OptStatus status = std::nullopt);
void DP_QNVB_BodyB(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, const std::string& text,
                   OptStatus status = std::nullopt);

// ---- Main screen: body columns, row De ---------------------------------------------
#define KORVALE_QNVB_BODY_STORE(Column)                                                                 \
    void DP_QNVB_##Column(QN_RSMR& rsmr, platform::Sound& sound, ScreenQNVB& screen, Integer De, \
                          const std::string& text, OptStatus status = std::nullopt);
KORVALE_QNVB_BODY_STORE(Prefix)
KORVALE_QNVB_BODY_STORE(ObjAbbr)
KORVALE_QNVB_BODY_STORE(ObjExt)
KORVALE_QNVB_BODY_STORE(InOutM)
KORVALE_QNVB_BODY_STORE(TypeNm)
KORVALE_QNVB_BODY_STORE(Length1)
KORVALE_QNVB_BODY_STORE(Length2)
KORVALE_QNVB_BODY_STORE(AutoEnt)
KORVALE_QNVB_BODY_STORE(Align)
KORVALE_QNVB_BODY_STORE(Fixed)
KORVALE_QNVB_BODY_STORE(Class)
KORVALE_QNVB_BODY_STORE(PreCheck)
KORVALE_QNVB_BODY_STORE(BlockNo)
KORVALE_QNVB_BODY_STORE(FormatCh)
KORVALE_QNVB_BODY_STORE(SLISTPRM)
#undef KORVALE_QNVB_BODY_STORE

// The current value of body column k (0 Prefix, 1 ObjAbbr, ... 11 PreCheck, in
// the order of the routines below) of row De, without a copy; a row outside
// the screen is reported as routine (a VL_ routine's name) reports it.
const Variant& QnvbBodyValue(const ScreenQNVB& screen, const char* routine, Integer De, int k);

Variant VL_QNVB_BD_Prefix(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_ObjAbbr(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_ObjExt(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_InOutM(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_TypeNm(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_Length1(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_Length2(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_AutoEnt(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_Align(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_Fixed(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_Class(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_PreCheck(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_BlockNo(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_FormatCh(const ScreenQNVB& screen, Integer De);
Variant VL_QNVB_BD_SLISTPRM(const ScreenQNVB& screen, Integer De);

// ---- Main screen: tail ----------------------------------------------------------------
// TV_MaxBlock as text of width 1 (one blank when Null).
void SD_QNVB_TL_MaxBlock(const ScreenQNVB& screen, std::string& text);

// ---- Function-key screen ----------------------------------------------------------------
void DP_FuncDef_EVENTNM(QN_RSMR& rsmr, platform::Sound& sound, ScreenFuncDef& screen, Integer De,
                        const std::string& text, OptStatus status = std::nullopt);
// The event name of row De as text of width 8 (8 blanks when Null; a longer
// text whole).
void SD_FuncDef_BD_EVENTNM(const ScreenFuncDef& screen, Integer De, std::string& text);

}  // namespace korvale::runtime
