// The emitters of a form module's code section, which the generation driver
// calls in control-table order between the merge calls.  Each prints the event
// procedures of one control (or of the form) to the current output and keeps
// nothing between calls.  name is the control's upper-case name, cls its
// upper-case class, index its control-array index (-1 when not in an array).
#pragma once

#include <string>

#include "generate/library/gen_context.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// Body and extended-body item controls (BD_, ED_).
void GenBody(GenContext& ctx, const std::string& name, const std::string& cls);
// Command buttons (CM_), selection-list buttons (CS_), frames and panels (FM_).
void GenCM(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index);
void GenCS(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index);
void GenFM(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index);
// The form-level procedures (Form_Load and the rest).
void GenForm(GenContext& ctx);
// Head and tail item controls (HD_, TL_).
void GenHeadTail(GenContext& ctx, const std::string& name, const std::string& cls, vb::Integer index);
// Menu entries (MN_).
void GenMN(GenContext& ctx, const std::string& name, vb::Integer index);
// The standard controls: the tab control, the timer, the runtime text boxes
// and the scroll bars.
void GenSSTab(GenContext& ctx, const std::string& name);
void GenTM(GenContext& ctx, const std::string& name);
void GenTX(GenContext& ctx, const std::string& name, const std::string& cls);
void GenVS(GenContext& ctx, const std::string& name, const std::string& cls);

// The emitters the driver dispatches to, by control kind: the functions above
// (tests put markers in their place to see where each is called).
struct CodeEmitters {
    void (*body)(GenContext&, const std::string&, const std::string&) = GenBody;
    void (*cm)(GenContext&, const std::string&, const std::string&, vb::Integer) = GenCM;
    void (*cs)(GenContext&, const std::string&, const std::string&, vb::Integer) = GenCS;
    void (*fm)(GenContext&, const std::string&, const std::string&, vb::Integer) = GenFM;
    void (*form)(GenContext&) = GenForm;
    void (*head_tail)(GenContext&, const std::string&, const std::string&, vb::Integer) = GenHeadTail;
    void (*mn)(GenContext&, const std::string&, vb::Integer) = GenMN;
    void (*sstab)(GenContext&, const std::string&) = GenSSTab;
    void (*tm)(GenContext&, const std::string&) = GenTM;
    void (*tx)(GenContext&, const std::string&, const std::string&) = GenTX;
    void (*vs)(GenContext&, const std::string&, const std::string&) = GenVS;
};

}  // namespace korvale::generate::form
