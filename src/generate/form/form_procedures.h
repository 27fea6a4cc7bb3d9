// The form-level procedures of a generated screen, which GenForm writes in
// this order: the activation procedure and, when needed, the key procedure;
// the load procedure (Form_Load, UserDocument_Show for a user document) with
// its row layout; then the query-unload, resize and unload procedures.
//
// Every writer prints to the current output and keeps nothing between calls;
// FormShape gathers once the values of the form that their templates paste
// into the generated lines.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

struct FormShape {
    explicit FormShape(const GenContext& ctx);

    std::string FormBase;  // form name less "FR_"
    std::string PP;        // "PP_<FormBase>": the screen record
    std::string CP;        // "CP_<FormBase>": the item cells
    std::string FormObj;   // the form's name, or "UserDocument"
    bool kef = false;      // flavour kef: the screen record and cells are objects
    bool varnok = false;   // the customer variant (SpecID VARNOK)
    bool user_doc = false;

    // Controls per part (body and extended body: per row), items per row,
    // first control and cell indexes of each part, the totals.
    vb::Long HdC = 0, BdC = 0, EdC = 0, TlC = 0;
    vb::Long BdN = 0, EdN = 0;
    vb::Long BdTx = 0, EdTx = 0, TlTx = 0, TxC = 0;
    vb::Long BdPx = 0, EdPx = 0, TlPx = 0, PxC = 0;
    // Highest data row and highest shown row of each part (-1: no such part),
    // and the number of body columns.
    vb::Long MaxDe = -1, MaxDsp = -1, MaxEDe = -1, MaxEDsp = -1;
    vb::Long Cols = 1;

    // One control by the index expression tx, inside the load procedure's
    // With block: "QN_Controls(.CtB + tx)" or, in flavour kef,
    // ".TheControls(1 + tx)".
    std::string Ctl(const std::string& tx) const;
};

// Decimal text of a value.
std::string Num(vb::Long value);

// The activation procedure (Form_Activate, UserDocument_Show_Sub).
void GenFormActivate(GenContext& ctx);
// The key procedure Form_KeyDown: for a VARNOK form, or when the project has
// KeyPreview routines; nothing otherwise.
void GenFormKeyDown(GenContext& ctx);
// The load procedure.
void GenFormLoad(GenContext& ctx);
// The row layout of the load procedure: measurement of row 0, the shown rows
// and the scroll bars; then the placement of rows 1 and up.
void GenRowMeasure(GenContext& ctx);
void GenRowPlace(GenContext& ctx);
// The query-unload, resize and unload procedures.
void GenFormUnload(GenContext& ctx);

// A form whose body has controls but no body column (MaxDetails field 5 of 0)
// cannot be laid out: reports it naming the setting, marks the generation as
// failed (the form stays as it was) and answers true.
bool RowLayoutRefused(GenContext& ctx);

}  // namespace korvale::generate::form
