// The item check routines of the per-screen library.  QN_Check_<FormBase>_<Short>
// stores an entered value into the item's cell, runs the pre-checks (mandatory,
// full length) and the developer's Check or CheckC routine, and then accepts
// the value (relation checks, recalculation of dependent rows, cursor on) or
// restores the cell through QN_CheckSub2_<FormBase> and reports the error.
// The emitters are declared in routine_emitters.h; this header holds the
// writer of the block that computes the check result Ck_Error.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// Kinds of the Ck_Error block.
inline constexpr int kCkNoRoutine = 0;   // the item has no check routine
inline constexpr int kCkOrdinary = 1;    // an ordinary check
inline constexpr int kCkErrorFlag = 8;   // the error-flag branch of edition "pqm"

// What the block is written for.
struct CkErrorBlock {
    std::string routine;      // the developer's check routine
    std::string params;       // its parameter list
    std::string item;         // the item's control name
    std::string pre_check;    // "F", "I", "N" or "X"
    std::string empty_test;   // the test of an empty new value: "IsNull(CC_NewVal)" ...
    vb::Integer flags = 0;    // call flags of the check routine (4: CheckSet, CheckCS)
    bool guard = false;       // customer variant: no check of an unchanged value while the cursor moves
};

// The Ck_Error block at indentation L (XGenCkErrorBlock): the pre-checks of
// the item's pre-check code around the call of its check routine (kinds 1
// and 8; kind 8 adds call flag 8), or the pre-checks alone (kind 0).
void XGenCkErrorBlock(GenContext& ctx, const CkErrorBlock& b, int L, int K);

// The call of the check routine at indentation L (XGenCkErrorCall), with the
// given call flags.
void XGenCkErrorCall(GenContext& ctx, const CkErrorBlock& b, vb::Integer flags, int L);

}  // namespace korvale::generate::routines
