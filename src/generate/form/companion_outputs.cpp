#include "generate/form/companion_outputs.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/file_paths.h"
#include "analysis/item_table.h"
#include "analysis/line_reader.h"
#include "analysis/public_names.h"
#include "generate/database/access/jet_module.h"
#include "generate/database/access/random_file_module.h"
#include "generate/database/denbun_layout.h"
#include "generate/database/denbun_module.h"
#include "generate/database/model_code.h"
#include "generate/database/odbc_module.h"
#include "generate/database/screenparts/db_screen_parts.h"
#include "generate/database/screenparts/random_screen_parts.h"
#include "generate/database/slist/slist_form.h"
#include "generate/form/library_call_list.h"
#include "generate/library/library_writer.h"
#include "runtime/item_accessors.h"
#include "vb/errors.h"
#include "vb/file_io.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::generate::form {

namespace {

using analysis::MsgBoxLog;
using analysis::PathFileName;
using analysis::resolve_path;



// The byte forms of the file an output replaces (none when there is none yet).
vb::Cp932Forms old_forms(vb::FileStore& files, const std::string& path) {
    try {
        // Most files have no character with several forms: those need no decoding.
        const std::string bytes = files.read(path);
        if (!vb::cp932_has_several_forms(bytes)) return {};
        return vb::decode_text_file(bytes, path).forms;
    } catch (const vb::FileError&) {
        return {};
    }
}

class Companions {
public:
    explicit Companions(GenContext& ctx) : ctx_(ctx), a_(ctx.a) {}

    void run() {
        const analysis::ProjectState& p = a_.project;
        const std::string lib_name = p.G_ProjPath + "(" + analysis::PathExtCut(p.G_FormFile) + ".FPR)";
        ctx_.progress.DoEvents();
        ctx_.progress.HelpMsgShow(lib_name + " の構成要素を生成しています。", ctx_.shell.QN_Title);
        ctx_.progress.QN_StatusOut(lib_name + " の生成中です(40)。", 0);
        const analysis::IniFolders& f = a_.folders;
        out_dir_ = analysis::FolderSet(f.G_MdlPath) ? f.G_MdlPath : analysis::FolderSet(f.G_ModPath) ? f.G_ModPath : p.G_FormDir;
        base_ = PathFileName(a_.G_ModBase);

        library();

        ctx_.progress.DoEvents();
        key_item_ = database::KeyNameGet(ctx_);
        ctx_.g.G_SkltnWritten = false;
        const bool model = vb::Mid(a_.settings.G_CheckOpt, 2, 1) == "1";
        const bool varnok = a_.settings.G_SpecVarnok;
        if (model) {
            if (varnok) {
                if (analysis::FolderSet(f.G_SkltnPath)) {
                    if (name_allowed("ModelNo", a_.settings.G_ModelNo, base_ + ".D" + a_.settings.G_ModelNo + "1")) {
                        for (const char* letter : {"D", "E", "G"}) skeleton(letter);
                    }
                } else {
                    MsgBoxLog(ctx_.messages, "スケルトンのパスを示す INI ファイルの SkltnPath パラメタが指定されていません。",
                              48);
                }
            } else {
                screen_parts();
            }
        }

        ctx_.progress.DoEvents();
        ctx_.g.G_DesWritten = false;
        if (!model) return;
        if (name_allowed("キー項目の略称", key_item_, key_item_ + ".des")) {
            data_access();
            if (varnok)
                model_output(out_path(key_item_ + ".csv"), [&] { database::GenDenbunCsv(ctx_, a_.form.G_FormBase); },
                             Opening{.second = true});
        }
        if (!varnok) data_access_per_item();
        if (!varnok && database::StorageKindOf(a_.settings.G_FileSys) == database::StorageKind::Odbc) odbc_shared();
        selection_lists();
    }

private:
    GenContext& ctx_;
    const analysis::AnalysisState& a_;
    std::string out_dir_;
    std::string base_;
    std::string key_item_;

    std::string out_path(const std::string& file_name) const { return resolve_path(ctx_.messages.files, out_dir_ + file_name); }

    // The first entries of the item table, one per item of the form.
    std::vector<std::string> item_entries() const {
        const analysis::ItemTable& t = a_.items;
        const std::size_t n = static_cast<std::size_t>(std::max<vb::Integer>(0, t.G_ItemTotalN));
        return {t.G_Item.begin(), t.G_Item.begin() + static_cast<std::ptrdiff_t>(std::min(n, t.G_Item.size()))};
    }

    static bool flag_set(const std::string& entry, analysis::RoutineFlag flag) {
        const std::size_t at = analysis::kItemFlagsOffset + flag - 1;
        return entry.size() > at && entry[at] == '1';
    }

    // The per-screen library, kept read-only.
    void library() {
        const std::string path = resolve_path(ctx_.messages.files, a_.G_ModBase + ".FPR");
        if (const int fault = analysis::output_fault(path, true); fault != 0) {
            if (analysis::FolderSet(a_.folders.G_ModPath)) {
                MsgBoxLog(ctx_.messages,
                          path + "がオープンできません。INI ファイルの ModPath の指定 " + path + " の誤りかもしれません。",
                          48);
            } else {
                own_folder_failure(path, fault);
            }
            ctx_.G_SeriousErr = true;
            return;
        }
        OutputSink& lib = OpenOutput(ctx_, path, old_forms(ctx_.messages.files, path));
        lib.lock = true;
        GenLib0001(ctx_, path, LibRoutines);
        analysis::GeneratedModuleNote(ctx_.messages.state, path);
    }

    // How a model-code output is opened: whether a read-only file is made
    // writable first, whether the new file is left read-only, whether it is
    // the second output (G_OutNo2), and whether the open-failure message
    // names the reason.
    struct Opening {
        bool unlock = false;
        bool lock = false;
        bool second = false;
        bool say_why = false;
        // A standard module of the project's code, whose Public names the
        // end of the run compares with the other generated modules'.
        bool module = false;
    };
    using Writer = std::function<void()>;

    // A model-code output: opened as the current output (or as G_OutNo2),
    // written whole by its writer, and the current output given back; one
    // that cannot be opened is reported and skipped.
    bool model_output(const std::string& path, const Writer& write, Opening how) {
        const int error = analysis::output_fault(path, how.unlock);
        if (error != 0) {
            if (how.say_why && model_folder_from_ini()) {
                MsgBoxLog(ctx_.messages,
                          path + "がオープンできません。(" + analysis::file_fault(error, path).text +
                              ") INI ファイルの ModPath または MdlPath の指定 " + path + " の誤りかもしれません。",
                          48);
            } else {
                open_failure(path, error);
            }
            return false;
        }
        OutputSink* const current = ctx_.g.G_OutNo;
        OutputSink& out = OpenOutput(ctx_, path, old_forms(ctx_.messages.files, path));
        out.unlock = how.unlock && !how.lock;
        out.lock = how.lock;
        if (how.second) {
            ctx_.g.G_OutNo = current;
            ctx_.g.G_OutNo2 = &out;
        }
        write();
        ctx_.g.G_OutNo = current;
        if (how.second) ctx_.g.G_OutNo2 = nullptr;
        if (how.module) analysis::GeneratedModuleNote(ctx_.messages.state, path);
        return true;
    }

    // The screen-parts module of the form's storage kind.
    void screen_parts() {
        Writer write;
        const std::string& base = a_.form.G_FormBase;
        if (database::StorageKindOf(a_.settings.G_FileSys) == database::StorageKind::RandomFile) {
            write = [&] { database::GenScreenPartsRandom(ctx_, base, key_item_); };
        } else {
            write = [&] { database::GenScreenPartsDb(ctx_, base, key_item_); };
        }
        model_output(out_path(base_ + ".Dxx"), write, Opening{.module = true});
    }

    // The data-access module of the key item, or under the VARNOK id the
    // message-buffer module, which is kept read-only.
    void data_access() {
        const bool varnok = a_.settings.G_SpecVarnok;
        const std::string& base = a_.form.G_FormBase;
        Writer write;
        if (varnok) {
            write = [&] { database::GenDenbunMdl(ctx_, base); };
        } else {
            switch (database::StorageKindOf(a_.settings.G_FileSys)) {
                case database::StorageKind::RandomFile:
                    write = [&] { database::GenDbRandomMdl(ctx_, base, key_item_, true); };
                    break;
                case database::StorageKind::Jet:
                    write = [&] { database::GenDbJetMdl(ctx_, base, key_item_); };
                    break;
                case database::StorageKind::Odbc:
                    write = [&] { database::GenDbOdbcMdl(ctx_, base, key_item_); };
                    break;
            }
        }
        const bool written =
            model_output(out_path(key_item_ + ".des"), write,
                         Opening{.unlock = true, .lock = varnok, .say_why = true, .module = true});
        if (written && varnok) ctx_.g.G_DesWritten = true;
    }

    // A value of the summary table that an output's file name is made of
    // must name a file in the output folder: one that climbs out of it,
    // names another folder or a drive, or holds a line break is refused.
    bool name_allowed(const std::string& what, const std::string& value, const std::string& file_name) {
        if (NameStaysInFolder(value)) return true;
        MsgBoxLog(ctx_.messages,
                  "ファイル名に使う" + what + " \"" + value + "\" にフォルダを示す文字 (..  \\  /  :) が含まれているため、" +
                      file_name + " は生成しません。",
                  48);
        ctx_.G_SeriousErr = true;
        return false;
    }

    // The model code goes to a folder the INI file names (MdlPath, else
    // ModPath), else to the form's own folder.
    bool model_folder_from_ini() const {
        return analysis::FolderSet(a_.folders.G_MdlPath) || analysis::FolderSet(a_.folders.G_ModPath);
    }

    // An output of the model code that cannot be opened.  In the form's own
    // folder, which no INI key names, the file and the reason are named (a
    // file another user left there, a folder that takes no files), not a key
    // the INI file does not set.
    void open_failure(const std::string& path, int error) {
        if (!model_folder_from_ini()) {
            own_folder_failure(path, error);
            return;
        }
        MsgBoxLog(ctx_.messages,
                  path + "がオープンできません。INI ファイルの ModPath または MdlPath の指定 " + path +
                      " の誤りかもしれません。",
                  48);
    }

    void own_folder_failure(const std::string& path, int error) {
        MsgBoxLog(ctx_.messages, path + "がオープンできません。(" + vb::io::errno_reason(error) + ")", 48);
    }

    // A skeleton template copied with the form base in place of "フォーム略称".
    void skeleton(const std::string& letter) {
        const std::string& model_no = a_.settings.G_ModelNo;
        const std::string template_name = a_.folders.G_SkltnPath + "Skeleton." + letter + "0" + model_no;
        const std::string template_path = resolve_path(ctx_.messages.files, template_name);
        std::optional<analysis::LineReader> in;
        try {
            in.emplace(ctx_.messages.files, template_path);
        } catch (const vb::FileError&) {
            MsgBoxLog(ctx_.messages,
                      "スケルトン " + template_name +
                          " をオープンできません。INI ファイルの SkltnPath の指定に誤りがあるかもしれません。",
                      48);
            return;
        }
        struct Line {
            std::string text;
            std::string raw;
            bool changed;
        };
        std::vector<Line> lines;
        try {
            std::string text;
            std::string raw;
            static constexpr std::string_view kToken = "フォーム略称";
            while (in->next(text, raw)) {
                bool changed = false;
                for (std::size_t at = text.find(kToken); at != std::string::npos;
                     at = text.find(kToken, at + a_.form.G_FormBase.size())) {
                    text.replace(at, kToken.size(), a_.form.G_FormBase);
                    changed = true;
                }
                lines.push_back({text, raw, changed});
            }
        } catch (const vb::FileError& e) {
            MsgBoxLog(ctx_.messages,
                      "スケルトン " + template_name + " の " + std::to_string(e.line()) + " 行目を読めません。" +
                          ctx_.shell.G_CrLf + "(" + e.reason() + ")",
                      48);
            return;
        }

        const bool d = letter == "D";
        const std::string path = out_path(base_ + "." + letter + model_no + (d ? "1" : "x"));
        if (const int error = analysis::output_fault(path, d); error != 0) {
            open_failure(path, error);
            return;
        }
        OutputSink* current = ctx_.g.G_OutNo;
        OutputSink& out = OpenOutput(ctx_, path, in->forms());
        for (const Line& l : lines) {
            if (l.changed) {
                out.print(l.text);
            } else {
                out.print_raw(l.raw);
            }
        }
        ctx_.g.G_OutNo = current;
        if (d) {
            out.lock = true;
            ctx_.g.G_SkltnWritten = true;
        }
    }

    // A data-access module per item with an Open routine, the key item's
    // being the .des.
    void data_access_per_item() {
        for (const std::string& entry : item_entries()) {
            if (!flag_set(entry, analysis::kFlagOpen)) continue;
            const std::string short_name = analysis::ItemEntryShortName(entry);
            if (vb::UCase(short_name) == vb::UCase(key_item_)) continue;
            ctx_.progress.DoEvents();
            if (!name_allowed("項目の略称", short_name, short_name + ".DBS")) continue;
            Writer write;
            const std::string& base = a_.form.G_FormBase;
            switch (database::StorageKindOf(a_.settings.G_FileSys)) {
                case database::StorageKind::RandomFile:
                    write = [&] { database::GenDbRandomMdl(ctx_, base, short_name, false); };
                    break;
                case database::StorageKind::Jet:
                    write = [&] { database::GenDbJetMdl(ctx_, base, short_name); };
                    break;
                case database::StorageKind::Odbc:
                    write = [&] { database::GenDbOdbcMdl(ctx_, base, short_name); };
                    break;
            }
            model_output(out_path(short_name + ".DBS"), write, Opening{.module = true});
        }
    }

    // The module the ODBC modules of the project share.  Its column buffer
    // serves every form: the larger of what this form's items need and what
    // the module written for another form holds already.
    void odbc_shared() {
        const std::string path = out_path(database::kOdbcSharedFile);
        long buffer = database::OdbcColumnBuffer(ctx_);
        try {
            static const std::regex data(R"(^Dim Data As String \* ([0-9]{1,6})$)");
            for (const std::string& line : ctx_.messages.files.read_text(path).lines) {
                std::smatch m;
                if (std::regex_match(line, m, data)) buffer = std::max(buffer, std::stol(m[1].str()));
            }
        } catch (const vb::FileError&) {
            // None yet, or unreadable: it is written anew.
        }
        model_output(path, [&] { database::GenDbOdbcShared(ctx_, buffer); }, Opening{.module = true});
    }

    // A selection-list form per item with a SList routine or a selection-list
    // kind.
    void selection_lists() {
        for (const std::string& entry : item_entries()) {
            const std::string full_name = analysis::ItemEntryName(entry);
            std::string kind;
            vb::Integer found = -1;  // no summary row: a standard list without a display length
            for (vb::Integer row = 0; row < ctx_.qnvb.PP.LastDe; ++row) {
                const std::string name = database::CellText(runtime::VL_QNVB_BD_Prefix(ctx_.qnvb, row)) + "_" +
                                         database::CellText(runtime::VL_QNVB_BD_ObjAbbr(ctx_.qnvb, row));
                if (vb::UCase(name) != vb::UCase(full_name)) continue;
                kind = database::CellText(runtime::VL_QNVB_BD_SLISTPRM(ctx_.qnvb, row));
                found = row;
                break;
            }
            if (!flag_set(entry, analysis::kFlagSList) && kind.empty()) continue;
            ctx_.progress.DoEvents();
            if (analysis::ObjExist(a_.controls, "CM_SLIST") && kind != "S" && kind != "K") {
                MsgBoxLog(ctx_.messages,
                          "もしも " + full_name + " の選択リストの表示をモードレスにするのであれば、CM_SList は使用できません。",
                          64);
            }
            const std::string short_name = analysis::ItemEntryShortName(entry);
            if (!name_allowed("項目の略称", short_name, short_name + ".FRS")) continue;
            if (kind.empty()) kind = "S";
            model_output(out_path(short_name + ".FRS"),
                         [&] { database::GenSlistForm(ctx_, full_name, kind, found); }, {});
        }
    }
};

}  // namespace

void WriteCompanionOutputs(GenContext& ctx) { Companions(ctx).run(); }

bool NameStaysInFolder(std::string_view value) {
    if (value.find("..") != std::string_view::npos || value.find_first_of("\\/:") != std::string_view::npos) return false;
    for (unsigned char c : value)
        if (c < 0x20) return false;
    return true;
}

}  // namespace korvale::generate::form
