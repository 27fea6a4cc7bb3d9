// The outputs that belong to a generated form beside the form module: always
// the per-screen library module (.FPR) and its documentation copy, and, when
// the form's settings ask for model coding, the skeleton copies of the VARNOK
// id, the screen-parts module (.Dxx), the data-access or message-buffer module
// (.des) with the message layout (.csv), the per-item data-access modules
// (.DBS) and the selection-list forms (.FRS).
//
// Each output is opened with OpenOutput, so that it reaches the disk together
// with the form, and only once all are whole.  The library and the companions
// kept read-only are replaced even when read-only, and left read-only again.
#pragma once

#include <string_view>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// Called by the driver once the new form module is whole and no serious error
// is pending.  A library that cannot be opened is reported and sets
// G_SeriousErr, and the other outputs are still written; the driver then
// replaces none of the form's files, so that the form and its library never
// disagree.
void WriteCompanionOutputs(GenContext& ctx);

// True when a value of the summary table that an output's file name is made
// of (a short name, the key item, the model number) keeps the file in its
// folder: it holds no "..", no "\", "/" or ":", and no control character.
bool NameStaysInFolder(std::string_view value);

}  // namespace korvale::generate::form
