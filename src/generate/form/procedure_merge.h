// The merge of the old form module's code into the new one.  The driver writes
// the head of the code section, then calls CpyDecSubFun once to start, once
// before each group of generated procedures (the group's control-name prefix,
// in ascending order) and finally with "Zz_" and "___".  Each call copies from
// the old module what must stand before the group:
//  - the old declarations, less the lines the driver writes itself;
//  - every procedure of the developer outside the generated name space, unless
//    its header carries the generated mark ('Generated.);
//  - every procedure of the generated name space whose header carries a
//    hand-made mark ('HANDMADE or 'HAND MADE).
// Other old procedures of the generated name space are dropped: the emitters
// write them anew.  Copied lines keep their own bytes.
//
// The generated name space: names that begin "Form_" or "UserDocument_", or
// have the shape of a control-name prefix (a letter, a character other than
// "_", then "_").  Names are compared with the prefixes in upper case,
// character by character by code, so "Calc" lands between the groups "BD_" and
// "CM_" and every name that sorts after "___" (a Japanese name) at the end.
#pragma once

#include <string>
#include <vector>

#include "analysis/line_reader.h"
#include "generate/form/udoc_friend.h"
#include "generate/library/gen_context.h"
#include "generate/library/library_writer.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// True for a line (trimmed, upper case) that is the notice comment in its
// present or an earlier wording.
bool IsNoticeComment(const std::string& upper_line);

// True when line (trimmed, in any case) is the header of a Sub, Function or
// Property; rest is then the text after the procedure keyword, left-trimmed and
// upper-cased (name, parameters and trailing comment), else "".
bool ProcHeadGet(const std::string& line, std::string& rest);

// The merge's state for one form module.
struct MergeState {
    analysis::LineReader* G_InNo = nullptr;  // the old module, past its description
    vb::Integer MergeState = 0;              // 0 idle, 1 declarations pending, 3 in the procedures
    std::string EndPrefix;                   // the prefix of the call that met the end of the old module
    bool has_line = false;                   // CurLine holds a line read and not yet handled
    std::string CurLine;                     // the line read last, and its own bytes
    std::string CurRaw;
    std::string CurUpper;
    std::string CurHead;  // the rest of the header met last, upper case
    vb::Integer HandMade = 0;  // 1 hand-made, -1 generated, 0 no mark
    bool LastBlank = false;
    // Lines that follow the end line of a dropped procedure (blank lines and
    // comments): they belong to the procedure after them and are written with
    // it when it is kept.
    std::vector<std::string> held;
    bool past_end_line = false;
    UDocFriendFlags friends{};
};

// Prefix "" starts (reads the first line of the old code section); any other
// prefix copies up to that group; "___" copies the rest and ends the module
// with an empty line.  A second start is internal error "CpyDecSubFun に" 810,
// a prefix below the one at which the end of the old module was met 811.
void CpyDecSubFun(GenContext& ctx, MergeState& st, const std::string& Prefix);

// A kept procedure (hand-made, or the developer's own) whose name the
// generator also wrote would stand twice: the generated one is taken out of the
// module (its header to its end line and the empty line after it).
void DropShadowedProcedures(OutputSink& out);

}  // namespace korvale::generate::form
