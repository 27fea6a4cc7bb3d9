/*
 * Supplies the shared pieces from which the model-code writers build Visual Basic modules: names
 * that do not collide, opening lines, the walk over the item table and small runs of statements.
 * The naming functions only read the context and return text, while the Print functions and
 * GenCmEnabled write straight to an output, so their call order is the order of the generated
 * text. Several heads stop in the middle of a construct, and the caller has to print the rest.
 */
#include "generate/database/model_code.h"

#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "analysis/routine_catalogue.h"
#include "analysis/summary_load.h"
#include "generate/library/library_writer.h"
#include "runtime/item_accessors.h"
#include "vb/case_compare.h"
#include "vb/strings.h"

namespace korvale::generate::database {

// The comparison is exact, so "1" with a blank after it also falls through to the random file.
StorageKind StorageKindOf(std::string_view G_FileSys) {
    if (G_FileSys == "1") return StorageKind::Jet;
    if (G_FileSys == "2") return StorageKind::Odbc;
    return StorageKind::RandomFile;
}

// Null has to be caught before CStr, which in Visual Basic raises an error on it.
std::string CellText(const vb::Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }

vb::Integer SummaryRows(const GenContext& ctx) { return ctx.qnvb.PP.LastDe; }

// The first "K" row wins even if its short name is empty; the form base is used only when no row
// matches.
std::string KeyNameGet(const GenContext& ctx) {
    for (vb::Integer row = 0; row < SummaryRows(ctx); ++row) {
        if (CellText(runtime::VL_QNVB_BD_SLISTPRM(ctx.qnvb, row)) == "K")
            return CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row));
    }
    return ctx.a.form.G_FormBase;
}

namespace {

// A name that is one of a record's own members, followed by as many "_" as
// make it none of those and no summary row's short name.
template <class Own>
std::string member_apart(const GenContext& ctx, std::string field, const Own& own) {
    // Both tests ignore case because Visual Basic identifiers do: members Flag_ and FLAG_ in one
    // record would be a duplicate declaration.
    const auto taken = [&](const std::string& candidate) {
        if (own(candidate)) return true;
        for (vb::Integer row = 0; row < SummaryRows(ctx); ++row)
            if (vb::SameUpper(CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx.qnvb, row)), candidate)) return true;
        return false;
    };
    // At least one "_" is added, as callers come here only with a name that already clashes.
    // "Flag" becomes "Flag_", or "Flag__" when a summary row is called "FLAG_". The candidate
    // grows each round and the rows are finite, so the loop ends.
    do {
        field += "_";
    } while (taken(field));
    return field;
}

}  // namespace

std::string RandomFileField(const GenContext& ctx, std::string_view name) {
    const auto own = [](std::string_view n) { return vb::SameUpper(n, "Flag") || vb::SameUpper(n, "NL"); };
    if (!own(name)) return std::string(name);
    return member_apart(ctx, std::string(name), own);
}

// For data name "TOK" the reserved member is "TOKx", so an item "TOKX" becomes "TOKX_" in a form
// with a body row and stays "TOKX" in one without.
std::string DbRecordField(const GenContext& ctx, std::string_view data_name, std::string_view abbr) {
    const std::string key_copy = std::string(data_name) + "x";
    const auto own = [&](std::string_view n) { return vb::SameUpper(n, key_copy); };
    if (!own(abbr)) return std::string(abbr);
    bool body = false;
    // The loop condition stops the search at the first "BD" row; virtual "BV" rows do not count.
    for (vb::Integer row = 0; row < SummaryRows(ctx) && !body; ++row)
        body = vb::UCase(CellText(runtime::VL_QNVB_BD_Prefix(ctx.qnvb, row))) == "BD";
    return body ? member_apart(ctx, std::string(abbr), own) : std::string(abbr);
}

std::string DataAlias(const GenContext& ctx, std::string_view name) { return analysis::EquGet(ctx.a.aliases, name); }

// Two aliases are looked up, one for the data name and one for the form base; they can differ when
// a form works on data not named after it.
ModelNames::ModelNames(const GenContext& ctx, std::string_view data_name)
    : name(data_name),
      s(DataAlias(ctx, data_name)),
      FormBase(ctx.a.form.G_FormBase),
      r(DataAlias(ctx, ctx.a.form.G_FormBase)),
      FormRef(ctx.a.form.G_FormRef),
      PP("PP" + ctx.a.form.G_Sfx),
      ItemSfx(ctx.a.form.G_ItemSfx) {}

void PrintModuleHead(OutputSink& out, std::string_view module_name, bool notice) {
    out.print("Attribute VB_Name = \"" + std::string(module_name) + "\"");
    out.print("Option Explicit");
    if (notice) out.print(kNoticeComment);
}

// The record type is left open: the caller must print its members and the closing End Type.
void PrintAccessModuleHead(OutputSink& out, const ModelNames& names) {
    PrintModuleHead(out, names.name + "0200", true);
    out.print("'" + names.s + " ファイルのアクセスルーチン群");
    out.print("'");
    out.print("'レコード定義のモデルコーディング");
    out.print("Type DB_" + names.s + "Record");
}

// Case is folded and the underscore is part of the match, so "hd_Code" is a head item but "HDCode"
// belongs to no part.
ItemPart ItemPartOf(std::string_view control_name) {
    const std::string prefix = vb::UCase(vb::Left(control_name, 3));
    if (prefix == "HD_" || prefix == "HV_") return ItemPart::Head;
    if (prefix == "BD_" || prefix == "BV_") return ItemPart::Body;
    if (prefix == "ED_" || prefix == "EV_") return ItemPart::EBody;
    if (prefix == "TL_" || prefix == "TV_") return ItemPart::Tail;
    return ItemPart::None;
}

std::string ItemPartName(std::string_view control_name) {
    const std::string short_name = vb::Mid(control_name, 4);
    switch (ItemPartOf(control_name)) {
        case ItemPart::Head: return "HD_" + short_name;
        case ItemPart::Body: return "BD_" + short_name;
        case ItemPart::EBody: return "ED_" + short_name;
        case ItemPart::Tail: return "TL_" + short_name;
        case ItemPart::None: break;
    }
    return std::string(control_name);
}

// Only neighbours are compared, so the same name further down the table is listed again. With
// by_part_name, "HV_Code" leaves "HD_Code" behind, and a following "HD_Code" is dropped.
std::vector<ItemWalkEntry> ItemWalk(const GenContext& ctx, bool by_part_name) {
    std::vector<ItemWalkEntry> walk;
    std::string previous;
    for (const std::string& entry : ctx.a.items.G_Item) {
        const std::string control = analysis::ItemEntryName(entry);
        // A skipped entry leaves previous untouched, so a run of any length collapses into its
        // first entry.
        if (vb::UCase(control) == vb::UCase(previous)) continue;
        previous = by_part_name ? ItemPartName(control) : control;
        walk.push_back({control, vb::Mid(control, 4), ItemPartOf(control)});
    }
    return walk;
}

void PrintAccessorCall(GenContext& ctx, std::string_view control_name, const std::string& call) {
    // The leading apostrophe turns the call into a Visual Basic comment, so the generated module
    // does not refer to a routine that does not exist.
    if (analysis::ItemPreCheckGet(ctx.qnvb, control_name) == "X") {
        ctx.out().print("    '" + call + " '●標準のコントロールではないので、転送の処理を書いてください。");
    } else {
        ctx.out().print("    " + call);
    }
}

// The id text goes directly after Public, so it must carry its own As clause if it needs one,
// whereas total and no get As Long here.
void PrintScreenPartsHead(GenContext& ctx, const ModelNames& names, const std::string& id, const std::string& total,
                          const std::string& no) {
    OutputSink& out = ctx.out();
    PrintModuleHead(out, names.FormBase + "0100", false);
    out.print("'" + names.r + " 画面部品");
    out.print("'");
    if (ctx.shell.G_VbVer == "4") {
        out.print("Rem EQU " + names.FormBase + " =");
        out.print("'");
    }
    out.print("Public " + id + " '画面データ識別子");
    out.print("'");
    out.print("Public " + total + " As Long '画面データ総数");
    out.print("Public " + no + " As Long '画面データ番号");
}

// These lines run in the generated program, not here. The doubled backslash prints as one, Visual
// Basic's integer division: a screen height of 9000 and a form height of 5001 give a Top of 1999.
void PrintProgramStartLines(GenContext& ctx) {
    const std::string& ref = ctx.a.form.G_FormRef;
    if (!ctx.a.form.G_UserDoc) ctx.out().print("    If App.PrevInstance Then End");
    ctx.out().print("    " + ref + ".Top = (Screen.Height - " + ref + ".Height) \\ 2");
    ctx.out().print("    " + ref + ".Left = (Screen.Width - " + ref + ".Width) \\ 2");
}

void PrintProgramEndLine(GenContext& ctx) {
    if (!ctx.a.form.G_UserDoc)
        ctx.out().print("    End '複数のﾌｫｰﾑ系ﾓｼﾞｭｰﾙからなるプロジェクトでは、End すると不都合な場合があります。");
}

void GenCmEnabled(GenContext& ctx, std::string_view keyword) {
    // The buttons in their fixed order, and per keyword whether each is
    // enabled ('1') or disabled ('0') in the mode the routine switches to.
    static constexpr const char* kButtons[] = {"CM_AppendC", "CM_DeleteCm", "CM_First", "CM_Indicate",
                                               "CM_Last",    "CM_NextCm",   "CM_Prev",  "CM_UpdateC"};
    struct Row {
        std::string_view keyword;
        std::string_view enabled;
    };
    // Each digit belongs to the button at the same position in kButtons, so adding or moving a
    // button means changing every string. "11010000" enables CM_AppendC, CM_DeleteCm and
    // CM_Indicate and disables the other five.
    static constexpr Row kTable[] = {
        {"APPENDC", "00000000"},  {"UPDATEC1", "00000000"}, {"INDICATE", "10101111"},
        {"UPDATEC", "11111110"},  {"UPDATEC2", "11010000"},
    };
    for (const Row& row : kTable) {
        // Keywords match exactly, in upper case.
        if (row.keyword != keyword) continue;
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            // A button the form lacks gets no line, because the generated code would otherwise
            // name a control that is not there.
            if (!analysis::ObjExist(ctx.a.controls, kButtons[i])) continue;
            ctx.out().print("    " + ctx.a.form.G_FormRef + analysis::CtrlRefGet(kButtons[i], ctx.a.form.G_UserDoc) +
                            (row.enabled[i] == '1' ? ".Enabled = True" : ".Enabled = False"));
        }
        return;
    }
}

}  // namespace korvale::generate::database
