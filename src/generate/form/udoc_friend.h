// The Friend wrapper members of a user document, through which generated code
// reaches the document's ActiveControl, Controls, hwnd, HyperLink,
// MousePointer and PrintForm.  The merge of the old module calls GenUDocFriend
// at each position it reaches, so that each wrapper lands, once, in the name
// order of the module's procedures.
#pragma once

#include <array>
#include <string>

#include "generate/library/gen_context.h"

namespace korvale::generate::form {

// The once-marks of the wrappers, in the order ActiveControl, Controls, hwnd,
// HyperLink, MousePointer (its Get and Let), PrintForm.
using UDocFriendFlags = std::array<bool, 6>;

// For a user document, writes each wrapper whose upper-case name sorts before
// key (ordinal comparison) and that is not written yet; nothing for a form.
// key: the upper-case rest of the next old procedure's header, the merge
// prefix in upper case, or "___" at the end of the module.
void GenUDocFriend(GenContext& ctx, UDocFriendFlags& written, const std::string& key);

}  // namespace korvale::generate::form
