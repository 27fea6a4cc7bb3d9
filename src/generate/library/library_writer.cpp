#include "generate/library/library_writer.h"

#include "analysis/file_paths.h"
#include "analysis/item_table.h"

namespace korvale::generate {

namespace {


// Opens the documentation copy beside the library (the library stays the
// current output); false, with the message, when it cannot be opened.  A copy
// that would land on the library itself cannot be opened either, as the
// library file is open already.
bool open_doc_copy(GenContext& ctx, const std::string& lib_path) {
    const std::string& doc_folder = ctx.a.folders.G_DocVbpPath;
    const std::string path = analysis::resolve_path(ctx.messages.files, doc_folder + analysis::PathFileName(lib_path));
    const bool same_file = analysis::SameFile(path, analysis::resolve_path(ctx.messages.files, lib_path));
    if (!analysis::FolderSet(doc_folder) || same_file || analysis::OutputOpenFault(path).number != 0) {
        analysis::MsgBoxLog(ctx.messages,
                            "INI ファイルの DocVbpPath の指定 " + doc_folder +
                                " に誤りがあるために、ﾄﾞｷｭﾒﾝﾀ向け ﾓｼﾞｭｰﾙ の生成ができません。",
                            48);
        return false;
    }
    OutputSink* library = ctx.g.G_OutNo;
    ctx.g.G_DocNo = &OpenOutput(ctx, path);
    ctx.g.G_OutNo = library;
    return true;
}

// Prints a line to the library and, while it is written, to its copy.
void print_both(GenContext& ctx, const std::string& line) {
    ctx.out().print(line);
    if (ctx.g.G_DocCopy) ctx.g.G_DocNo->print(line);
}

}  // namespace

bool GenLib0001(GenContext& ctx, const std::string& lib_path, LibCallList call_list) {
    const analysis::AnalysisState& a = ctx.a;
    const std::string& base = a.form.G_FormBase;
    const analysis::ItemTable& items = a.items;
    // Items of the form: head, one body row, one extended-body row, tail.
    const vb::Long item_count = items.G_ItemTotalN;

    // Selection-list flag: the first item with its SList routine decides.
    ctx.g.G_ScrLibFlag = false;
    for (vb::Long i = 0; i < item_count && i < static_cast<vb::Long>(items.G_Item.size()); ++i) {
        const std::string& entry = items.G_Item[static_cast<std::size_t>(i)];
        const std::size_t flag = analysis::kItemFlagsOffset + analysis::kFlagSList - 1;
        if (entry.size() > flag && entry[flag] == '1') {
            ctx.g.G_ScrLibFlag = true;
            break;
        }
    }

    ctx.g.G_DocNo = nullptr;
    if (ctx.g.G_DocCopy && !open_doc_copy(ctx, lib_path)) ctx.g.G_DocCopy = false;

    // Header; the copy is named after the form's file.
    ctx.out().print("Attribute VB_Name = \"" + base + "0001\"");
    if (ctx.g.G_DocCopy)
        ctx.g.G_DocNo->print("Attribute VB_Name = \"" + analysis::PathFileName(a.G_ModBase) + "0001\"");
    print_both(ctx, "Option Explicit");
    print_both(ctx, kNoticeComment);
    print_both(ctx, "'");
    print_both(ctx, "'単プロジェクトごとの共通ライブラリ");

    // Declarations of the screen record and the item arrays.
    const bool old = ctx.shell.G_Lib == "old";
    const analysis::PartCounts& c = a.counts;
    if (a.form.G_UserDoc) print_both(ctx, "Public " + a.form.G_FormRef + " As " + a.form.G_FormName);
    print_both(ctx, "Public PP_" + base + (old ? " As QN_PP" : " As clsPP"));
    print_both(ctx, "Public CP_" + base + "(" + c.G_PxCStr + " + " + c.G_BdNStr + " + " + c.G_EdNStr + " + 1)" +
                        (old ? " As QN_CP" : " As clsCP"));
    if (a.settings.G_ItemColor == "1") print_both(ctx, "Public CL_" + base + "(" + c.G_PxCStr + ") As Integer");
    print_both(ctx, "Public CQ_" + base + "(" + std::to_string(item_count) + ") As String");
    print_both(ctx, "");

    call_list(ctx);
    return ctx.g.G_DocCopy;
}

}  // namespace korvale::generate
