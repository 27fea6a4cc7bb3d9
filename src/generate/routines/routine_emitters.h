// The emitters of the per-screen library's item, command, detail-row and
// keyboard routines.  The library module's call list calls each once per form
// at its alphabetical place (an emitter with a part code once per part); each
// prints its routine (or one per item, or nothing) to the current output and
// decides itself whether it is written.  part is "BD_" or "ED_" for the body
// and extended-body emitters, "HD_" or "TL_" for the head and tail ones.
#pragma once

#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

// Item checks: QN_Check_<FormBase>_<Short> for every data item with a control
// (not a label, pre-check code not "X"), and QN_CheckSub2_<FormBase>, always.
void XGenQnCheck(GenContext& ctx);
void XGenQnCheckSub2(GenContext& ctx);

// Other item routines: derived values, furigana, relation checks, set-check.
void XGenQnDerived(GenContext& ctx);
void XGenQnFurigana(GenContext& ctx);
void XGenQnRelCheck(GenContext& ctx);
void XGenQnSetCheck(GenContext& ctx);

// Initial values and recalculation.
void XGenQnInitValAll(GenContext& ctx);
void XGenQnInitValBd(GenContext& ctx);
void XGenQnInitValBdEdDe(GenContext& ctx, const std::string& part);
void XGenQnInitValHdTl(GenContext& ctx, const std::string& part);
void XGenQnInitValSub(GenContext& ctx);
void XGenQnRecalcAll(GenContext& ctx);
void XGenQnRecalcAll2(GenContext& ctx);
void XGenQnRecalcBdEd(GenContext& ctx, const std::string& part);
void XGenQnRecalcBdEdDe(GenContext& ctx, const std::string& part);
void XGenQnRecalcHdTl(GenContext& ctx, const std::string& part);

// Item dispatch and editing.
void XGenQnHelp(GenContext& ctx);
void XGenQnMaster(GenContext& ctx);
void XGenQnRelInf(GenContext& ctx);
void XGenQnSlist(GenContext& ctx);
void XGenQnClearItm(GenContext& ctx);
void XGenQnCopyItem(GenContext& ctx);
void XGenQnUnDoItem(GenContext& ctx);

// Commands of the data modes, execution and navigation.
void XGenQnAppendC(GenContext& ctx);
void XGenQnCancel(GenContext& ctx);
void XGenQnCurrent(GenContext& ctx);
void XGenQnDeleteCm(GenContext& ctx);
void XGenQnExecute(GenContext& ctx);
void XGenQnFirst(GenContext& ctx);
void XGenQnHardcopy(GenContext& ctx);
void XGenQnIndicate(GenContext& ctx);
void XGenQnLast(GenContext& ctx);
void XGenQnLater(GenContext& ctx);
void XGenQnNextCm(GenContext& ctx);
void XGenQnPrev(GenContext& ctx);
void XGenQnSelectCm(GenContext& ctx);
void XGenQnTerm(GenContext& ctx);
void XGenQnUpdateC(GenContext& ctx);

// Detail rows: clear, insert, copy, save, restore, shift, delete and undo.
void XGenQnClearDe(GenContext& ctx);
void XGenQnClearDe2(GenContext& ctx);
void XGenQnClearedDe(GenContext& ctx);
void XGenQnCopyDe(GenContext& ctx);
void XGenQnDeDown(GenContext& ctx);
void XGenQnDeleteDe(GenContext& ctx);
void XGenQnDeleteDR(GenContext& ctx);
void XGenQnDeRestore(GenContext& ctx);
void XGenQnDeSave(GenContext& ctx);
void XGenQnDeSub(GenContext& ctx);
void XGenQnDeUp(GenContext& ctx);
void XGenQnInsertDe(GenContext& ctx);
void XGenQnIsClearedDe(GenContext& ctx);
void XGenQnUnDoDe(GenContext& ctx);

// The keyboard routine.
void XGenQnKeyDown(GenContext& ctx);

// The cursor placement routine QN_CursorMove_<FormBase> of the screen library:
// it asks the developer's NextCtrl routine of the item being left.
void XGenQnCursorMove(GenContext& ctx);

// The screen library's end routine QN_EndCm_<FormBase>: it calls the
// developer's Close routines.
void XGenQnEndCm(GenContext& ctx);

// The screen library's scroll routines QN_Scrl_<FormBase> and
// QN_EScrl_<FormBase>: they call the developer's Scroll and EScroll routines.
void XGenQnScrl(GenContext& ctx);
void XGenQnEScrl(GenContext& ctx);

}  // namespace korvale::generate::routines
