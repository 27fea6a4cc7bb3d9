// The summary rows of a form as the host message (電文) of the customer
// edition sees them: each row's kind (head, tail, body, extended body, or
// none), its message block 1 to 9, its name, class, type and lengths; and the
// walks that the message-buffer module and the message layout file share: the
// block scan, the body scan and the extended-body scan.
//
// Within one block the first body-kind row stands for the whole body (every
// body-kind row of the form, whatever its block), and the same for the
// extended body, so a block walk yields head rows and at most one body and one
// extended-body step.
#pragma once

#include <string>
#include <vector>

#include "generate/library/gen_context.h"

namespace korvale::generate::database {

enum class DenbunKind { None, Head, Tail, Body, EBody };

struct DenbunRow {
    DenbunKind kind = DenbunKind::None;
    // BD_Prefix as it stands ("BD" and "ED" differ from "BV" and "EV" in the
    // page routines).
    std::string prefix;
    std::string short_name;  // BD_ObjAbbr
    std::string cls;         // BD_Class
    std::string pre_check;   // BD_PreCheck
    std::string type;        // BD_TypeNm, trimmed
    // The message block 1 to 9; 0 for a row in no block (an empty block
    // number, one that is not a whole number, or one outside 1 to 9).
    int block = 0;
    // The storage length in bytes (a double-byte item counts each character
    // twice) and in characters (halved for class "M"); has_length is false
    // for a row without a length.
    bool has_length = false;
    long bytes = 0;
    long chars = 0;
};

struct DenbunRows {
    std::vector<DenbunRow> rows;         // every summary row in use, in order
    std::vector<std::size_t> body;       // the body scan
    std::vector<std::size_t> ebody;      // the extended-body scan
};

// Reads the summary rows in use (0 to PP.LastDe - 1 of the main screen).
DenbunRows ReadDenbunRows(const GenContext& ctx);

// One step of a block walk: a head-kind row (head or tail), or the whole body
// or extended body at the place of the block's first row of that kind.  A row
// of no kind still belongs to the block and is a step of its own (it writes
// no line).
struct DenbunStep {
    enum What { HeadRow, Body, EBody, Other } what;
    std::size_t row;  // the row the step stands at
};

// The block scan of block n, as steps.  Empty when no row carries the block.
std::vector<DenbunStep> DenbunBlockWalk(const DenbunRows& rows, int block);

// The part name of a row in the per-screen library's DD_ and SD_ routines:
// "HD" for head, "TL" for tail, "BD" for body, "ED" for extended body.
std::string DenbunPart(DenbunKind kind);

}  // namespace korvale::generate::database
