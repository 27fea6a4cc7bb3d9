#include "generate/database/transfer_routines.h"

#include "generate/database/model_code.h"

namespace korvale::generate::database {

namespace {

// A part of the screen as the transfer routines name it.
struct TransferPart {
    ItemPart part;
    const char* pfx;      // the canonical prefix ("BD_")
    const char* suffix;   // "BD": the routine's name ends in it
    const char* place;    // where on the screen, for the comment line
    bool detail;          // a routine per body row
    vb::Integer controls; // controls of the part on the form
};

std::vector<TransferPart> parts(const GenContext& ctx) {
    const analysis::FormState& f = ctx.a.form;
    return {{ItemPart::Body, "BD_", "BD", "ボディ明細", true, f.G_BdC},
            {ItemPart::EBody, "ED_", "ED", "ボディ明細", true, f.G_EdC},
            {ItemPart::Head, "HD_", "HD", "ヘッド部", false, f.G_HdC},
            {ItemPart::Tail, "TL_", "TL", "テール部", false, f.G_TlC}};
}

// The item lines of one part: a call of each item's routine with its record
// field; a name that repeats the one before it (an item listed twice in a
// row) is written once.  An item that is no standard control (pre-check
// "X") has no such routine in the library: its call stands as a comment for
// the developer to replace.
void item_lines(GenContext& ctx, const TransferPart& p, const std::string& routine, const std::string& name,
                const std::string& s) {
    const std::string& fb = ctx.a.form.G_FormBase;
    for (const ItemWalkEntry& item : ItemWalk(ctx, true)) {
        if (item.part != p.part) continue;
        const std::string call = "Call " + routine + "_" + fb + "_" + p.pfx + item.short_name + "(" +
                                 (p.detail ? "MeisaiIndex, " : "") + "DB_" + s + "." +
                                 DbRecordField(ctx, name, item.short_name) + ")";
        PrintAccessorCall(ctx, item.control, call);
    }
}

void routine_head(OutputSink& out, const std::string& comment, const std::string& header) {
    out.print(comment);
    out.print(header);
    out.print("'●取捨選択が必要です。そして、足りない項目があれば追加してください。");
}

}  // namespace

void GenFromDBtoRtn(GenContext& ctx, const std::string& r, const std::string& name, const std::string& s) {
    for (const TransferPart& p : parts(ctx)) {
        if (p.controls <= 0) continue;
        const std::string routine = r + "_fromDBto" + p.suffix;
        routine_head(ctx.out(), std::string("'入力バッファから画面の") + p.place + "にデータを転送する (fromDBto" + p.suffix + ")。",
                     "Sub " + routine + (p.detail ? "(ByVal MeisaiIndex As Integer)" : "()") + " 'Generated.");
        item_lines(ctx, p, "DD", name, s);
        ctx.out().print("End Sub");
        ctx.out().print("");
    }
}

void GenToDBfromRtn(GenContext& ctx, const std::string& r, const std::string& name, const std::string& s) {
    for (const TransferPart& p : parts(ctx)) {
        if (p.controls <= 0) continue;
        const std::string routine = r + "_toDBfrom" + p.suffix;
        routine_head(ctx.out(), std::string("'画面の") + p.place + "から出力バッファにデータを転送する (toDBfrom" + p.suffix + ")。",
                     "Sub " + routine + (p.detail ? "(ByVal MeisaiIndex As Integer)" : "()") + " 'Generated.");
        if (p.detail)
            ctx.out().print("    Call SD_" + ctx.a.form.G_FormBase + "_HD_" + name + "(DB_" + s + "." + name +
                            "x) '●特別な生成なので、要チェック。");
        item_lines(ctx, p, "SD", name, s);
        ctx.out().print("End Sub");
        ctx.out().print("");
    }
}

}  // namespace korvale::generate::database
