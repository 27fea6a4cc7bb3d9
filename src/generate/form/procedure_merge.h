// The merge of the old form module's code into the new one.  The driver writes
// the head of the code section, then calls CpyDecSubFun once to start, once
// before each group of generated procedures (the group's control-name prefix,
// in ascending order) and finally with "Zz_" and "___".  Each call copies from
// the old module what must stand before the group:
//  - the old declarations, less the lines the driver writes itself;
//  - every procedure of the developer outside the generated name space, unless
//    its header carries the generated mark ('Generated.);
//  - every procedure of the generated name space whose header carries a
//    hand-made mark ('HANDMADE or 'HAND MADE), and every one without a mark
//    whose name this generation does not write (MergeState::written);
//  - every conditional-compilation block between procedures (#If .. #End If,
//    the procedures in it too) and every #Const line there, whole.
// Procedures of the generated name space with the generated mark, and those
// without a mark whose name the generation writes, are dropped: the emitters
// write them anew.  Copied lines keep their own bytes.
//
// The comment lines (and blank lines among them) between a procedure's end
// line and the next header belong to the next procedure, as the VB editor
// shows them, and travel with it; so do the comment lines right above the
// first header (those the declarations end with up to a blank line stay).  The blank lines right after an end line are the
// layout of the procedure before.  Lines after the last procedure stay at the
// end of the module.
//
// The generated name space: names that begin "Form_" or "UserDocument_", or
// have the shape of a control-name prefix (a letter, a character other than
// "_", then "_").  Names are compared with the prefixes in upper case,
// character by character by code, so "Calc" lands between the groups "BD_" and
// "CM_" and every name that sorts after "___" (a Japanese name) at the end.
#pragma once

#include <set>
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

// An old procedure that the merge did not copy.
struct DroppedProcedure {
    std::string name;        // upper case
    std::string as_written;  // as the old header writes it
    std::string keyword;     // "SUB", "FUNCTION", "PROPERTY GET", ...
    std::vector<std::string> leading;  // the comment lines in front of it, their own bytes
};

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
    // The lines read after the last end line (or declaration) and not yet
    // given to the item before or after them.
    std::vector<std::string> gap;
    // The comment lines in front of the header (or conditional block) in
    // CurLine, written with it.
    std::vector<std::string> leading;
    // The lines after the last procedure, written at the end of the module.
    std::vector<std::string> tail;
    bool past_end_line = false;
    UDocFriendFlags friends{};

    // The names (upper case) of the procedures this generation writes; the
    // driver fills it before the first prefix call.
    std::set<std::string> written;
    // Procedures without a mark in the generated name space, by their old
    // names: those kept because the generation writes none of the name, and
    // those the generation replaced.
    std::vector<std::string> kept_unmarked;
    std::vector<std::string> replaced;
    // Every old procedure the merge dropped, with the comment lines in front
    // of it: they go in front of the procedure of its name that the module
    // ends up with (PlaceDroppedComments).
    std::vector<DroppedProcedure> dropped;

    // Set by the start call: the first line of conditional compilation that
    // the merge cannot keep as it stands (an #If without its #End If, a
    // procedure that begins inside a block and ends outside it, ...), 0 when
    // there is none.  The driver does not use a merge that has one.
    int unkept_line = 0;
    // The #If lines that open a block with a procedure in it (line numbers).
    std::set<int> blocks;
    int CurLineNo = 0;     // the line number of CurLine
    bool at_block = false;  // CurLine opens a conditional block (or is a #Const line) between procedures
};

// Prefix "" starts (reads the first line of the old code section); any other
// prefix copies up to that group; "___" copies the rest and ends the module
// with an empty line.  A second start is internal error "CpyDecSubFun に" 810,
// a prefix below the one at which the end of the old module was met 811.
void CpyDecSubFun(GenContext& ctx, MergeState& st, const std::string& Prefix);

// A kept procedure (hand-made, the developer's own, or one inside a
// conditional block) whose name the generator also wrote would stand twice:
// the generated one is taken out of the module (its header to its end line and
// the empty line after it).  The result names (as generated) those taken out
// whose name no procedure outside a conditional block keeps: a build without
// the block's constant has none of that name.
std::vector<std::string> DropShadowedProcedures(OutputSink& out);

// Puts the comment lines of each dropped procedure in front of the procedure
// of its name (and kind) that stands outside conditional blocks in the
// finished module, the one that replaced it.  The result names (as the old
// module wrote them) the dropped procedures that nothing of their name
// replaced: they and their comment lines are gone from the module.
std::vector<std::string> PlaceDroppedComments(OutputSink& out, const std::vector<DroppedProcedure>& dropped);

// The upper-case names of the procedures whose headers text (code page 932
// lines, CR LF) holds.
std::set<std::string> ProcedureNames(const std::string& text);

}  // namespace korvale::generate::form
