// The call builder: how generated code calls a developer's high-level event
// routine.  The routine catalogue gives a routine's parameter list (each name
// followed by ","); the names follow a convention that tells what the call
// must pass:
//
//   PM_x          the variable x of the calling generated code
//   CX_x, CT_x    the control index, the control itself of item x
//   EX_x, CP_x    the previous value, the cell record of item x
//   SU_x          the current value of item x, also in a declaration-matching call
//   DE_INDEX      the row passed for the parameter (PP_<FormBase>.De2)
//   JI_FURIGANA   the reading of a furigana routine (by flag)
//   PP, PR_PROP   the screen record; CD_ERROR the check result Ck_Error;
//   ME_FORM, ME_USERDOCUMENT  the form
//   an item's short name: its current value (the own item: the new value)
//   a command's or menu entry's short name: Index, 0 or -1 (flag 16)
//
// Every generator that writes such a call (form code, screen library, item and
// command routines, database model code) uses this one builder.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::routines {

// Flags of ConvArgParmL.
inline constexpr vb::Integer kArgEventIndex = 1;     // control index of a body item from the handler's Index
inline constexpr vb::Integer kArgNewValByRef = 4;    // the own item as CC_NewVal without null conversion
inline constexpr vb::Integer kArgPqmExConst = 8;     // edition "pqm": EX_ as a constant
inline constexpr vb::Integer kArgCommandIndex = 16;  // a command or menu parameter as Index, 0 or -1
inline constexpr vb::Integer kArgOwnCommandZero = 32;  // with 16: the own command as 0
inline constexpr vb::Integer kArgKanaKeyAscii = 64;    // JI_FURIGANA values, the lowest set bit wins
inline constexpr vb::Integer kArgKanaSpace = 128;
inline constexpr vb::Integer kArgKanaEmpty = 256;
inline constexpr vb::Integer kArgKanaWkString = 512;

// The arguments of a call of a developer's routine whose parameter list is
// params, joined by ", ".  own_item is the full control name of the item whose
// routine is called ("" for a form-level routine).  A non-null wrapper is the
// declaration-matching marker: the values of items named by a plain parameter
// name are left out, so that the call matches the declaration ConvDclParmL
// makes of the same list.  A parameter that cannot be resolved is reported
// (style 48) and passed as QN_UnDefine.  A malformed list is internal error
// "ConvDclParmL$ に" 860.
std::string ConvArgParmL(GenContext& ctx, const std::string& params, const std::string& own_item,
                         vb::Integer flags = 0, const std::string* wrapper = nullptr);

// The parameter declarations of a generated routine that receives the
// parameters of params (the derived and furigana routines): item values are
// not declared (the routine reads the cells itself).  A malformed list is
// internal error "ConvDclParmL$ に" 850.
std::string ConvDclParmL(const GenContext& ctx, const std::string& params);

// The data-type name (BD_TypeNm, trimmed) of the first summary row in use whose
// short name equals short_name without regard to case; "" when none.
std::string GetItemTypeNm(const GenContext& ctx, const std::string& short_name);

}  // namespace korvale::generate::routines
