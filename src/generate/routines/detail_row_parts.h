// The two kinds of detail rows as the row routines of the per-screen library
// name them: body rows (BD_ items, suffix De) and extended-body rows (ED_
// items, suffix EDe).  A row routine prints one block per part that has
// controls; the extended-body block is the body block with the names below
// exchanged, and each block acts only while the cursor stands in its part.
#pragma once

#include <functional>
#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::routines {

struct RowPart {
    bool body = true;
    // Screen-record members of the part (after "PP_<FormBase>.").
    std::string ActiveDe, LastDe, LastReadDe, UnDoDeOp, UnDoDeNo;
    // Row tests of the part; the call style follows the name.
    std::string ClearedDe, IsClearedDe;
    // Per-screen routines of the part.
    std::string InitValDe;  // "QN_InitValBdDe_<FormBase>"
    std::string RecalcDe;   // "QN_RecalcBdDe_<FormBase>"
    std::string Recalc;     // "QN_RecalcBd_<FormBase>"
    std::string ScrlMax;    // "QN_ScrlMax": scroll-bar range of the part
    std::string Rows;       // highest row index, decimal
    std::string Px, N;      // first item cell and cells per row, decimal
    std::string SavePx;     // first cell of the part's save area, decimal
    std::string FirstTx, EndTx;  // the cursor is in the part while FirstTx <= Tx < EndTx
    std::string ErrorNo;    // system-error number of a full part in QN_DeDown
};

// True when the form has body or extended-body controls.
bool HasDetailRows(const GenContext& ctx);

// The body block (when the form has body controls), then the extended-body
// block (when it has extended-body controls), each printed by block(part).
// The extended-body block always stands in its cursor test; the body block
// only when the form has an extended body as well.
void EachRowPart(GenContext& ctx, const std::function<void(const RowPart&)>& block);

// The block's first lines: the part's active blank row follows the cleared
// added row that QN_ClearedDe finds, if any.
void FindActiveRow(GenContext& ctx, const RowPart& part);

// The Aux10 switch of the customer variant: no row counts as cleared and no
// row becomes the active blank row.
bool NoActiveRows(const GenContext& ctx);

}  // namespace korvale::generate::routines
