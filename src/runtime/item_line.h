// Item-definition lines and the item tables of the tool's two screens.
//
// A screen describes its items to the runtime by one line per item, up to
// thirteen blank-separated tokens:
//   name  in/out  display-type  length  digits  auto-enter  alignment  fixed
//   input-class  format-mask  tab  block  object-type
// e.g. "HD_DataC 0003 numb 4 - M R N 0 ###0 - 1 -".  At load every line is
// parsed into an item cell (QN_SetCp) and the cells of body row 0 are copied
// to every other body row (QN_CopyCp).  A missing or malformed token is shown
// in a message box and parsing goes on; it is never fatal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "runtime/screen_record.h"

namespace korvale::runtime {

// Where QN_SetCp reports a faulty token: a box with the exclamation icon under
// the message-box title (read when the report is made).
struct ItemLineReport {
    platform::MessageBox& box;
    const std::string& title;
};

// Display type of a display-type token: the keyword ("date", "numb", ..., the
// first four characters in any case) or the Japanese name ("日付", "数値", ...)
// at the token's start; 0 for anything else.
Integer QN_DisplayType(const std::string& token);

// Parses one item line into cp (consuming line token by token) and stores the
// first token, the item's name, in name.
void QN_SetCp(const ItemLineReport& report, QN_CP& cp, Integer Px, std::string& line, std::string& name);

// The input method's mode of an item's text box (platform IMEMode), as the
// form descriptions give it by the input class: "N" and "M" hiragana, "K"
// half-width katakana, any other off for good (in edition pqm simply off).
int QN_ImeMode(const QN_CP& cp, std::string_view G_Spec);

// Fills QN_PSI and QN_PSIC with the item lines of the main screen (24 lines)
// or of the function-key screen (2 lines).
void QN_PSIR_QNVB(QN_RSMR& rsmr);
void QN_PSIR_FuncDef(QN_RSMR& rsmr);

// Copies the definition of cell Pm_PxBase into cell Pm_Px and gives the copy a
// fresh state (status 0, no previous value).  The value, display texts,
// relation markers, typing state, line count and colour code stay as they were.
void QN_CopyCp(ScreenData& screen, Integer Pm_Px, Integer Pm_PxBase);
void QN_CopyCp_QNVB(ScreenQNVB& screen, Integer Pm_Px, Integer Pm_PxBase);
void QN_CopyCp_FuncDef(ScreenFuncDef& screen, Integer Pm_Px, Integer Pm_PxBase);

// Builds a screen's cells from the lines in QN_PSI: head lines ("HD_", "HV_")
// into the head cells, body lines ("BD_", "BV_") into body row 0, tail lines
// ("TL_", "TV_") into the tail cells; body row 0 is copied to rows 1 .. MaxDe
// at the first tail line, or after the last line when there is none.  Lines of
// any other prefix are skipped.  The item names go into CQ.
void QN_BuildCells(QN_RSMR& rsmr, ScreenData& screen, const ItemLineReport& report);

// The cell builders that the screens' load handlers hand to register_screen:
// the screen's item table, then QN_BuildCells.  The references must outlive
// the registration.
std::function<void(ScreenData&)> cell_builder_QNVB(QN_RSMR& rsmr, const ItemLineReport& report);
std::function<void(ScreenData&)> cell_builder_FuncDef(QN_RSMR& rsmr, const ItemLineReport& report);

}  // namespace korvale::runtime
