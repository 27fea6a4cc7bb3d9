#include "generate/form/library_call_list.h"

#include "generate/form/library_routines.h"
#include "generate/library/library_emitters.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::form {

using namespace korvale::generate::routines;

void LibRoutines(GenContext& ctx) {
    XGenQnAppendC(ctx);           // QN_AppendC
    XGenQnBlockNoChanged(ctx);    // QN_BlockNoChanged
    XGenQnCancel(ctx);            // QN_Cancel
    XGenQnCheck(ctx);             // QN_Check_<FormBase>_<item>, per item
    XGenQnCheckSub2(ctx);         // QN_CheckSub2
    XGenQnClearDe(ctx);           // QN_ClearDe
    XGenQnClearDe2(ctx);          // QN_ClearDe2
    XGenQnClearedDe(ctx);         // QN_ClearedDe, QN_ClearedEDe
    XGenQnClearItm(ctx);          // QN_ClearItm
    XGenQnCompleteCheck(ctx);     // QN_CompleteCheck
    XGenQnCompleteCheckSub(ctx);  // QN_CompleteCheckSub
    GenCopyCp(ctx);               // QN_CopyCp
    XGenQnCopyDe(ctx);            // QN_CopyDe
    XGenQnCopyItem(ctx);          // QN_CopyItem
    XGenQnCpInit(ctx);            // QN_CpInit
    XGenQnCursorCheck(ctx);       // QN_CursorCheck
    XGenQnCursorCheckPx(ctx);     // QN_CursorCheckPx
    XGenQnCursorCurrent(ctx);     // QN_CursorCurrent
    XGenQnCursorDown(ctx);        // QN_CursorDown
    XGenQnCursorInit(ctx);        // QN_CursorInit
    XGenQnCursorInOutCheck(ctx);  // QN_CursorInOutCheck
    XGenQnCursorMove(ctx);        // QN_CursorMove
    XGenQnCursorNext(ctx);        // QN_CursorNext
    XGenQnCursorNextDsp(ctx);     // QN_CursorNextDsp
    XGenQnCursorPrev(ctx);        // QN_CursorPrev
    XGenQnCursorPrevDsp(ctx);     // QN_CursorPrevDsp
    XGenQnCursorRestSub(ctx);     // QN_CursorRestSub
    XGenQnCursorRivise(ctx);      // QN_CursorRivise
    XGenQnCursorSkip(ctx);        // QN_CursorSkip
    XGenQnCursorSub(ctx);         // QN_CursorSub
    XGenQnCursorToError(ctx);     // QN_CursorToError
    XGenQnCursorUp(ctx);          // QN_CursorUp
    XGenQnCurrent(ctx);           // QN_Current
    XGenQnDeDown(ctx);            // QN_DeDown
    XGenQnDeleteCm(ctx);          // QN_DeleteCm
    XGenQnDeleteDe(ctx);          // QN_DeleteDe
    XGenQnDeleteDR(ctx);          // QN_DeleteDR
    XGenQnDeRestore(ctx);         // QN_DeRestore
    XGenQnDerived(ctx);           // QN_Derived_<FormBase>_<item>, per item
    XGenQnDeSave(ctx);            // QN_DeSave
    XGenQnDeSub(ctx);             // QN_DeSub
    XGenQnDeUp(ctx);              // QN_DeUp
    XGenQnEndCm(ctx);             // QN_EndCm
    XGenQnEScrl(ctx);             // QN_EScrl
    XGenQnExecute(ctx);           // QN_Execute, QN_ExecuteX
    XGenQnFirst(ctx);             // QN_First
    GenFuncKey(ctx);              // QN_FuncKey
    XGenQnFurigana(ctx);          // QN_Furigana_<FormBase>_<item>, per item
    XGenQnHardcopy(ctx);          // QN_Hardcopy
    XGenQnHelp(ctx);              // QN_Help
    XGenQnIndicate(ctx);          // QN_Indicate
    XGenQnInitValAll(ctx);        // QN_InitValAll
    XGenQnInitValBd(ctx);         // QN_InitValBd
    XGenQnInitValBdEdDe(ctx, "BD_");  // QN_InitValBdDe
    XGenQnInitValBdEdDe(ctx, "ED_");  // QN_InitValEdDe
    XGenQnInitValHdTl(ctx, "HD_");    // QN_InitValHd
    XGenQnInitValHdTl(ctx, "TL_");    // QN_InitValTl
    XGenQnInitValSub(ctx);        // QN_InitValSub
    XGenQnInOutModeM(ctx);        // QN_InOutModeM
    XGenQnInOutModeN(ctx);        // QN_InOutModeN
    XGenQnInsertDe(ctx);          // QN_InsertDe
    XGenQnIsClearedDe(ctx);       // QN_IsClearedDe, QN_IsClearedEDe
    XGenQnIsError(ctx);           // QN_IsError
    XGenQnIsNull(ctx);            // QN_IsNull
    XGenQnKeyDown(ctx);           // QN_KeyDown
    XGenQnLast(ctx);              // QN_Last
    XGenQnLater(ctx);             // QN_Later
    XGenQnMaster(ctx);            // QN_Master
    XGenQnModeChange(ctx);        // QN_ModeChange
    XGenQnNextCm(ctx);            // QN_NextCm
    XGenQnNextLine(ctx);          // QN_NextLine
    XGenQnNullCnv1(ctx);          // QN_NullCnv1
    XGenQnNullCnv2(ctx);          // QN_NullCnv2
    XGenQnPrev(ctx);              // QN_Prev
    XGenQnPrevLine(ctx);          // QN_PrevLine, QN_PrevLineSub
    XGenQnRecalcAll(ctx);         // QN_RecalcAll
    XGenQnRecalcAll2(ctx);        // QN_RecalcAll2
    XGenQnRecalcBdEd(ctx, "BD_");     // QN_RecalcBd
    XGenQnRecalcBdEdDe(ctx, "BD_");   // QN_RecalcBdDe, QN_RecalcBdDeSub
    XGenQnRecalcBdEd(ctx, "ED_");     // QN_RecalcEd
    XGenQnRecalcBdEdDe(ctx, "ED_");   // QN_RecalcEdDe, QN_RecalcEdDeSub
    XGenQnRecalcHdTl(ctx, "HD_");     // QN_RecalcHd, QN_RecalcHdSub
    XGenQnRecalcHdTl(ctx, "TL_");     // QN_RecalcTl, QN_RecalcTlSub
    XGenQnRelCheck(ctx);          // QN_RelCheck_<FormBase>_<name>, per relation check
    XGenQnRelInf(ctx);            // QN_RelInf
    XGenQnScrl(ctx);              // QN_Scrl
    XGenQnSelectCm(ctx);          // QN_SelectCm
    XGenQnSetCheck(ctx);          // QN_SetCheck
    XGenQnShowModeless(ctx);      // QN_ShowModeless
    XGenQnSlist(ctx);             // QN_Slist
    XGenQnTabStop(ctx);           // QN_TabStop
    XGenQnTerm(ctx);              // QN_Term
    XGenQnUnDoDe(ctx);            // QN_UnDoDe
    XGenQnUnDoItem(ctx);          // QN_UnDoItem
    XGenQnUpdateC(ctx);           // QN_UpdateC
    XGenDD(ctx);                  // DD_<FormBase>_<part>_<item>, per item
    XGenDP(ctx);                  // DP_<FormBase>_<item>, per item
    XGenRD(ctx);                  // RD_<FormBase>_<item>, per item
    XGenSD(ctx);                  // SD_<FormBase>_<part>_<item>, per item
    XGenVL(ctx);                  // VL_<FormBase>_<part>_<item>, per body item
}

}  // namespace korvale::generate::form
