/*
 * Turns the form's summary rows into typed records, then into the two scans and the block walk
 * that the message writers iterate. ReadDenbunRows runs first and does all the reading from the
 * screen; DenbunBlockWalk and DenbunPart work only on what they are handed. Steps and scans hold
 * row indexes, not copies, so they stay meaningful only while the row list keeps its order.
 */
#include "generate/database/denbun_rows.h"

#include "generate/database/model_code.h"
#include "generate/library/emit_helpers.h"
#include "runtime/item_accessors.h"
#include "vb/strings.h"

namespace korvale::generate::database {

namespace {

// The match is exact, with no trimming or case folding, so "hd" gives None.
DenbunKind kind_of(const std::string& prefix) {
    if (prefix == "HD" || prefix == "HV") return DenbunKind::Head;
    if (prefix == "TL" || prefix == "TV") return DenbunKind::Tail;
    if (prefix == "BD" || prefix == "BV") return DenbunKind::Body;
    if (prefix == "ED" || prefix == "EV") return DenbunKind::EBody;
    return DenbunKind::None;
}

// The block number as a whole number 1 to 9; anything else is no block, so
// that a stray value never places a row in a block it does not name.
int block_of(const std::string& text) {
    const std::string t = vb::Trim(text);
    // Two characters at most keep n below 100: "07" gives 7, while "10" is parsed and then refused
    // by the range test, and "007" is refused here.
    if (t.empty() || t.size() > 2) return 0;
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 9 ? n : 0;
}

long length_of(const vb::Variant& v, bool& has) {
    // Null and Empty are ruled out first because Visual Basic counts Empty as numeric, which would
    // turn a missing length into a real length of 0.
    has = !(v.is_null() || v.is_empty()) && vb::IsNumeric(v);
    return has ? static_cast<long>(vb::CLng(v)) : 0;
}

}  // namespace

DenbunRows ReadDenbunRows(const GenContext& ctx) {
    DenbunRows d;
    const runtime::ScreenQNVB& q = ctx.qnvb;
    for (vb::Integer r = 0; r < SummaryRows(ctx); ++r) {
        DenbunRow row;
        row.prefix = CellText(runtime::VL_QNVB_BD_Prefix(q, r));
        row.kind = kind_of(row.prefix);
        row.short_name = CellText(runtime::VL_QNVB_BD_ObjAbbr(q, r));
        row.cls = CellText(runtime::VL_QNVB_BD_Class(q, r));
        row.pre_check = CellText(runtime::VL_QNVB_BD_PreCheck(q, r));
        row.type = vb::Trim(CellText(runtime::VL_QNVB_BD_TypeNm(q, r)));
        row.block = block_of(CellText(runtime::VL_QNVB_BD_BlockNo(q, r)));
        bool has_chars = false;
        // has_length follows the byte length alone; the flag of the character length is dropped.
        row.bytes = length_of(DBLengthFun(ctx, r, true), row.has_length);
        row.chars = length_of(DBLengthFun(ctx, r), has_chars);
        d.rows.push_back(row);
    }
    // Negative counts are raised to 0 before the cast, since they would otherwise become huge
    // unsigned starts. With G_HdN 3 and G_BdN 5 the body scan starts at row 3 and the
    // extended-body scan at row 8; both run to the last row and pick by kind.
    const std::size_t head = static_cast<std::size_t>(std::max<vb::Integer>(0, ctx.a.items.G_HdN));
    const std::size_t ebody_from = head + static_cast<std::size_t>(std::max<vb::Integer>(0, ctx.a.items.G_BdN));
    for (std::size_t r = head; r < d.rows.size(); ++r)
        if (d.rows[r].kind == DenbunKind::Body) d.body.push_back(r);
    for (std::size_t r = ebody_from; r < d.rows.size(); ++r)
        if (d.rows[r].kind == DenbunKind::EBody) d.ebody.push_back(r);
    return d;
}

// Pass a block from 1 to 9: 0 would match the rows that belong to no block. Rows HD, BD, BD, TL of
// one block give three steps, HeadRow, Body and HeadRow, because the flag swallows the second BD.
std::vector<DenbunStep> DenbunBlockWalk(const DenbunRows& rows, int block) {
    std::vector<DenbunStep> steps;
    bool body = false;
    bool ebody = false;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        const DenbunRow& row = rows.rows[r];
        if (row.block != block) continue;
        switch (row.kind) {
            case DenbunKind::Head:
            case DenbunKind::Tail:
                steps.push_back({DenbunStep::HeadRow, r});
                break;
            case DenbunKind::Body:
                if (!body) steps.push_back({DenbunStep::Body, r});
                body = true;
                break;
            case DenbunKind::EBody:
                if (!ebody) steps.push_back({DenbunStep::EBody, r});
                ebody = true;
                break;
            case DenbunKind::None:
                steps.push_back({DenbunStep::Other, r});
                break;
        }
    }
    return steps;
}

// Virtual and real prefixes have already merged into one kind, so a row read as "HV" comes out as
// "HD"; None gives an empty string.
std::string DenbunPart(DenbunKind kind) {
    switch (kind) {
        case DenbunKind::Head:
            return "HD";
        case DenbunKind::Tail:
            return "TL";
        case DenbunKind::Body:
            return "BD";
        case DenbunKind::EBody:
            return "ED";
        case DenbunKind::None:
            break;
    }
    return "";
}

}  // namespace korvale::generate::database
