/*
 * Pins the numeric values of the runtime's named codes, so that a renumbered one fails here. One
 * test walks a table that pairs each name with its current value and the literal it must equal;
 * the other checks only relations between codes, leaving their exact values open. Several names
 * share a number, such as 0 for Cn_ModeDataChanged, Cn_CuCurrent and Cn_Status0, so a code has a
 * meaning only together with the field or result that holds it.
 */
#include "runtime/constants.h"

#include <gtest/gtest.h>

namespace korvale::runtime {
namespace {

// Generated code refers to the codes by name only; their values are fixed.
struct NamedValue {
    // Printed when a row fails; the numbers alone would not tell which code it was, since many
    // repeat.
    const char* name;
    long value;
    long expected;
};

TEST(ConstantsTest, ValuesAreTheFixedCodes) {
    const NamedValue table[] = {
        {"Cn_Mode1", Cn_Mode1, 1},
        {"Cn_Mode2", Cn_Mode2, 2},
        {"Cn_Mode3", Cn_Mode3, 3},
        {"Cn_Mode4", Cn_Mode4, 4},
        {"Cn_Mode15", Cn_Mode15, 15},
        {"Cn_ModeDataChanged", Cn_ModeDataChanged, 0},
        {"Cn_CuCurrent", Cn_CuCurrent, 0},
        {"Cn_CuInit", Cn_CuInit, 1},
        {"Cn_CuNop", Cn_CuNop, -1},
        {"Cn_CuInCompletePx", Cn_CuInCompletePx, -2},
        {"Cn_CuExTx", Cn_CuExTx, 10},
        {"Cn_Direction1", Cn_Direction1, 1},
        {"Cn_Direction2", Cn_Direction2, 2},
        {"Cn_Direction3", Cn_Direction3, 3},
        {"Cn_Direction4", Cn_Direction4, 4},
        {"Cn_CursorToRest", Cn_CursorToRest, -1},
        {"Cn_CursorToHome", Cn_CursorToHome, 10000},
        {"Cn_NextTxCleared", Cn_NextTxCleared, 10000},
        {"Cn_StatusError", Cn_StatusError, -1},
        {"Cn_Status0", Cn_Status0, 0},
        {"Cn_Status1", Cn_Status1, 1},
        {"Cn_Status2", Cn_Status2, 2},
        {"Cn_Status3", Cn_Status3, 3},
        {"Cn_Status5", Cn_Status5, 5},
        {"Cn_Status6", Cn_Status6, 6},
        {"Cn_Status7", Cn_Status7, 7},
        {"Cn_Status8", Cn_Status8, 8},
        {"Cn_InOutMode1", Cn_InOutMode1, 1},
        {"Cn_InOutMode2", Cn_InOutMode2, 2},
        {"Cn_InOutMode3", Cn_InOutMode3, 3},
        {"Cn_NormalOrV", Cn_NormalOrV, '-'},
        {"Cn_InputOnly", Cn_InputOnly, 'I'},
        {"Cn_CheckBox", Cn_CheckBox, 'K'},
        {"Cn_ListBox", Cn_ListBox, 'L'},
        {"Cn_OutputOnly", Cn_OutputOnly, 'O'},
        {"Cn_OptionButtonH", Cn_OptionButtonH, 'R'},
        {"Cn_OptionButtonC", Cn_OptionButtonC, 'r'},
        {"Cn_Snum", Cn_Snum, 4},
        {"Cn_Code", Cn_Code, 5},
        {"Cn_Schn", Cn_Schn, 9},
        {"Cn_NoInput", Cn_NoInput, 0},
        {"Cn_ValueChanged", Cn_ValueChanged, 1},
        {"Cn_ChrInput", Cn_ChrInput, 2},
        {"Cn_ClBrightON", Cn_ClBrightON, 0xFFFF},
        {"Cn_ClErrorStatus", Cn_ClErrorStatus, 0xFF},
        {"Cn_ClPromptStatus", Cn_ClPromptStatus, 0xFF0000},
        {"Cn_ClIncomplete", Cn_ClIncomplete, 0x808000},
        {"Cn_ClCheckError", Cn_ClCheckError, 0xFF},
        {"Cn_ClRelCheck", Cn_ClRelCheck, 0xFF00FF},
        {"Cn_ClChecked", Cn_ClChecked, 0},
        {"Cn_PrfxLen", Cn_PrfxLen, 3},
        {"Cn_AfterPrfx", Cn_AfterPrfx, 4},
        {"Cn_Surplus4", Cn_Surplus4, 4},
        {"Cn_AllClear", Cn_AllClear, -1},
    };
    for (const auto& c : table) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(ConstantsTest, OpenValuesKeepWhatGeneratedCodeRelies) {
    // Generated code clears both visibility bits with And &HFCFF.
    EXPECT_EQ(Cn_VisibleInit + Cn_VisibleCur, 0x300);
    // The sum alone would also accept 0x180 twice. No common bit means that each flag can be set
    // and cleared without touching the other.
    EXPECT_EQ(Cn_VisibleInit & Cn_VisibleCur, 0);
    // 0xFCFF is 0xFFFF less 0x300, so the mask drops these flags and keeps the other low bits.
    EXPECT_EQ((Cn_VisibleInit | Cn_VisibleCur) & 0xFCFF, 0);
    // A disabled item's block (1-35) must turn negative.
    EXPECT_LT(35 - Cn_EnabledCn, 0);
    // QN_StatusClear takes this code in place of a colour. Colours are not negative, so the two
    // cannot be confused.
    EXPECT_LT(Cn_AllClear, 0);
}

}  // namespace
}  // namespace korvale::runtime
