// What command buttons (CM_) and selection-list buttons (CS_) share: their
// parameter lists, and the focus, key and mouse procedures their class needs
// besides the Click procedure.
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

struct ButtonParams {
    ButtonParams(const std::string& cls, vb::Integer index);

    std::string click;  // the Click (and DblClick) procedure's parameters
    std::string lead;   // put in front of the key and mouse parameters
    std::string focus;  // the GotFocus procedure's parameters
    bool array;
};

enum class ButtonKind { Command, SelectionList };

// GotFocus, KeyUp, MouseDown and MouseUp, as far as the class needs them.
// ctl: the control's upper-case name.
void ButtonProcedures(GenContext& ctx, ButtonKind kind, const std::string& ctl, const std::string& cls,
                      const ButtonParams& params);

}  // namespace korvale::generate::form
