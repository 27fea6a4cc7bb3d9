#include "generate/form/project_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/file_paths.h"
#include "analysis/form_reader.h"
#include "analysis/line_reader.h"
#include "analysis/project_reader.h"
#include "generate/form/companion_outputs.h"
#include "generate/form/vbp_abs_path.h"
#include "runtime/shell_hooks.h"
#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

using analysis::MsgBoxLog;
using analysis::PathExtCut;
using analysis::PathExtGet;
using analysis::PathFileName;

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }


// A project-file line and its own bytes, kept by the read pass, with its
// upper case and its file extension in small letters, which both passes test.
struct Kept {
    std::string text;
    std::string raw;
    std::string upper;
    std::string ext;
};

// A line to write: its own bytes when raw is set, else the text.
struct OutLine {
    std::string text;
    const std::string* raw = nullptr;
};

// Whether a line (upper case) refers to the file name f (upper case): f after
// a folder separator or a blank in the path part of the line, that is after
// the module name of a keyword-format line ("Module=QN_PROC; QN_PROC.BAS").
bool refers_to(const std::string& upper_line, const std::string& f, bool keyword_format) {
    std::size_t s = 0;  // index of the blank after the line's first ";"
    if (keyword_format) {
        const std::size_t at = upper_line.find("; ");
        if (at != std::string::npos) s = at + 1;
    }
    for (std::size_t pos = upper_line.find(f, 1); pos != std::string::npos; pos = upper_line.find(f, pos + 1)) {
        const std::size_t before = pos - 1;
        if (is_sep(upper_line[before]) && before > s) return true;
        if (upper_line[before] == ' ' && before >= s) return true;
    }
    return false;
}

// A value shown in a message: its line breaks made visible.
std::string shown(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool holds_line_break(std::string_view value) {
    for (unsigned char c : value)
        if (c < 0x20) return true;
    return false;
}

class ProjectRewrite {
public:
    ProjectRewrite(GenContext& ctx, const std::string& title) : ctx_(ctx), a_(ctx.a), title_(title) {}

    void run() {
        const analysis::ProjectState& p = a_.project;
        proj_ = analysis::resolve_path(ctx_.messages.files, p.G_ProjPath);
        keyword_ = p.G_VbpType;
        mod_name_ = PathFileName(a_.G_ModBase);
        mod_upper_ = vb::UCase(mod_name_);
        own_fpr_ = mod_upper_ + ".FPR";
        own_psi_ = mod_upper_ + ".PSI";
        base_upper_ = vb::UCase(a_.form.G_FormBase);
        model_no_upper_ = vb::UCase(a_.settings.G_ModelNo);
        model_ = vb::Left(a_.settings.G_Auxili, 1) == "1" && a_.settings.G_SpecVarnok;
        ext_ = vb::UCase(ctx_.shell.G_Lib);
        if (ctx_.shell.G_Spec == "pqm" && ctx_.shell.G_Lib != "kef") ext_ = "BAS";

        if (!read_pass()) return;
        if (!end_key_present()) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + p.G_ProjPath + " の内容が異常です。" + ctx_.shell.G_CrLf +
                          "(モジュールの一覧の終わりを示す行 " + end_keys() + " がありません)",
                      48);
            ctx_.G_SeriousErr = true;
            return;
        }
        rel_ = RelPathFun(p.G_ProjPath, a_.G_ModBase);
        if (!values_fit()) return;

        const analysis::FileFault fault = analysis::OutputOpenFault(proj_);
        if (fault.number != 0) {
            // Every form's rewrite meets it again; the project lacks the
            // forms' module lines.
            analysis::MsgOncePerRun(ctx_.messages,
                                    "プロジェクトファイル " + p.G_ProjPath + " がオープンできません。" +
                                        ctx_.shell.G_CrLf + "(" + fault.text + ")",
                                    48);
            ctx_.messages.state.output_failed = true;
            return;
        }
        open_doc();
        title_ok_ = title_fits();
        write_pass();

        OutputSink* current = ctx_.g.G_OutNo;
        OutputSink& out = OpenOutput(ctx_, proj_, forms_);
        for (const OutLine& l : project_) l.raw ? out.print_raw(*l.raw) : out.print(l.text);
        if (doc_) {
            OutputSink& doc = OpenOutput(ctx_, doc_path_, forms_);
            for (const OutLine& l : doc_lines_) l.raw ? doc.print_raw(*l.raw) : doc.print(l.text);
        }
        ctx_.g.G_OutNo = current;
    }

private:
    GenContext& ctx_;
    const analysis::AnalysisState& a_;
    const std::string& title_;

    std::string proj_;
    bool keyword_ = false;
    std::string mod_name_, mod_upper_, base_upper_, model_no_upper_, ext_, rel_;
    std::string own_fpr_, own_psi_;  // the form's library and item-table file names, upper case
    bool model_ = false;
    vb::Cp932Forms forms_;

    std::vector<Kept> kept_;
    // The form's own module lines the read pass dropped, each with the index
    // of the kept line it stood before; own_ marks the line keep() last dropped
    // as one of them.
    std::vector<std::pair<std::size_t, Kept>> own_dropped_;
    bool own_ = false;
    // The form's own lines stand together as they would be written, before
    // the end of the module list: they are written again where they stand.
    bool own_in_place_ = false;
    // Otherwise they go before the lines of a form the project lists after
    // this one, when it has such lines.
    bool own_before_later_ = false;
    bool title_seen_ = false;
    bool d1_found_ = false, other_d_found_ = false, dem_found_ = false, des_found_ = false;
    bool title_ok_ = true;

    bool doc_ = false;
    std::string doc_path_;
    std::vector<OutLine> project_;
    std::vector<OutLine> doc_lines_;

    bool refers(const std::string& upper_line, const std::string& f) const {
        return refers_to(upper_line, f, keyword_);
    }

    std::string end_keys() const {
        return ctx_.shell.G_VbVer == "4" ? "ProjWinSize= または Name=" : "IconForm= または Startup=";
    }

    // The read pass: every line the rewrite does not own is kept, however many
    // (a project of some hundred forms has more than a thousand).  False when
    // the file cannot be read (reported).
    bool read_pass() {
        const std::string& proj_path = a_.project.G_ProjPath;
        std::optional<analysis::LineReader> in;
        try {
            in.emplace(ctx_.messages.files, proj_);
        } catch (const vb::FileError& e) {
            analysis::MsgOncePerRun(ctx_.messages,
                                    "プロジェクトファイル " + proj_path + " がオープンできません。" +
                                        ctx_.shell.G_CrLf + "(" + e.reason() + ")",
                                    48);
            ctx_.messages.state.output_failed = true;
            return false;
        }
        try {
            Kept line;
            while (in->next(line.text, line.raw)) {
                line.upper = vb::UCase(line.text);
                line.ext = vb::LCase(PathExtGet(line.text));
                // (next() sets the text and bytes of a line moved away anew.)
                if (keep(line)) {
                    kept_.push_back(std::move(line));
                } else if (own_) {
                    own_dropped_.push_back({kept_.size(), std::move(line)});
                }
            }
        } catch (const vb::FileError& e) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + proj_path + " の " + std::to_string(e.line()) + " 行目を読めません。" +
                          ctx_.shell.G_CrLf + "(" + e.reason() + ")",
                      48);
            ctx_.G_SeriousErr = true;
            return false;
        }
        forms_ = in->forms();
        return true;
    }

    // Whether the read pass keeps a line: the lines the generation owns (the
    // form's own library and item-table lines, the server reference, QN_WID,
    // and in model coding the form's screen-parts and message-buffer lines)
    // are dropped, to be written anew.
    bool keep(const Kept& line) {
        own_ = false;
        const std::string& u = line.upper;
        if (begins(u, "REFERENCE=")) {
            for (const char* dll : {"QN_DLLV6.DLL#", "QN_DLLV5.DLL#", "QN_DLL32.DLL#"}) {
                for (const char* sep : {"\\", "/"})
                    if (u.find(std::string(sep) + dll) != std::string::npos) return false;
            }
            return true;
        }
        if (begins(u, "TITLE=")) {
            title_seen_ = true;
            return true;
        }
        const std::string& ext = line.ext;
        if (ext == "fpr") return !(own_ = refers(u, own_fpr_));
        if (ext == "psi") return !(own_ = refers(u, own_psi_));
        if (ext == "bas") return !refers(u, "QN_WID.BAS");
        if (!model_) return true;

        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        const bool digits = ext.size() == 3 && digit(ext[1]) && digit(ext[2]);
        if (digits && ext[0] != 'd') return true;
        if (digits) {
            if (!refers(u, mod_upper_ + ".D")) return true;
            if (refers(u, mod_upper_ + ".D" + model_no_upper_ + "1")) {
                d1_found_ = own_ = true;
                return false;
            }
            if (refers(u, mod_upper_ + ".D" + model_no_upper_)) {
                other_d_found_ = true;
                return true;
            }
            return false;  // the form's screen parts of another model number
        }
        if (refers(u, base_upper_ + ".DEM")) {
            dem_found_ = true;
            return true;
        }
        if (refers(u, base_upper_ + ".DES")) {
            des_found_ = own_ = true;
            return false;
        }
        return !refers(u, mod_upper_ + ".DXX");
    }

    bool end_key_present() const {
        for (const Kept& k : kept_)
            if (analysis::VbpEndKeyChk(k.text, ctx_.shell.G_VbVer)) return true;
        return false;
    }

    // Paths and names written into module and reference lines must not carry
    // a line break: it would add a line of its own to the project file.
    bool values_fit() {
        std::vector<std::pair<std::string, std::string>> values = {{"モジュールのパス", rel_}};
        const bool adds_module = !ctx_.G_VbpRef1 || !ctx_.G_VbpRef2 || !ctx_.G_VbpRef3 || ctx_.shell.G_Lib == "kef";
        if (adds_module) values.push_back({"プログラムのフォルダ", ctx_.QN_AppPath});
        if (ctx_.shell.G_Lib == "kef") values.push_back({"Windows のフォルダ", ctx_.G_WinPath});
        if (model_) values.push_back({"ModelNo", a_.settings.G_ModelNo});
        for (const auto& [what, value] : values) {
            if (!holds_line_break(value) && (what != "ModelNo" || NameStaysInFolder(value))) continue;
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + a_.project.G_ProjPath + " に書き込む" + what + " \"" + shown(value) +
                          "\" が行の区切りやフォルダを示す文字を含むため、プロジェクトファイルを更新しません。",
                      48);
            ctx_.G_SeriousErr = true;
            return false;
        }
        return true;
    }

    // The title is written between double quotes on a line of its own.
    bool title_fits() {
        if (title_.find('"') == std::string::npos && !holds_line_break(title_)) return true;
        MsgBoxLog(ctx_.messages,
                  "タイトル \"" + shown(title_) +
                      "\" にはダブルクォーテーションまたは改行が含まれているため、プロジェクトファイル " +
                      a_.project.G_ProjPath + " のタイトルは変更しません。",
                  48);
        return false;
    }

    void open_doc() {
        const std::string& folder = a_.folders.G_DocVbpPath;
        if (!analysis::FolderSet(folder) || vb::Mid(a_.settings.G_CheckOpt, 3, 1) != "1") return;
        doc_path_ = analysis::resolve_path(ctx_.messages.files, folder + PathFileName(a_.project.G_ProjPath));
        if (analysis::SameFile(doc_path_, proj_) || analysis::OutputOpenFault(doc_path_).number != 0) {
            MsgBoxLog(ctx_.messages,
                      "INI ファイルの DocVbpPath の指定 " + folder +
                          " に誤りがあるためか、ﾄﾞｷｭﾒﾝﾀ向け ｻﾌﾞVbp の生成ができません。",
                      48);
            return;
        }
        doc_ = true;
    }

    void both(const std::string& line) {
        project_.push_back({line});
        doc(line);
    }
    void doc(const std::string& line) {
        if (doc_) doc_lines_.push_back({line});
    }

    std::string title_line() const { return "Title=\"" + title_ + "\""; }

    void write_pass() {
        bool inserted = false;
        bool title_written = false;
        const std::size_t own_at = own_place();
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            const Kept& k = kept_[i];
            const std::string& u = k.upper;
            if ((own_in_place_ || own_before_later_) && i == own_at) write_own();
            if (!inserted) {
                if (analysis::VbpEndKeyChk(k.text, ctx_.shell.G_VbVer)) {
                    insert();
                    inserted = true;
                    project_.push_back({k.text, &k.raw});
                    if (doc_) doc_lines_.push_back({k.text, &k.raw});
                } else {
                    module_list_line(k);
                }
                continue;
            }
            if (begins(u, "TITLE=") && title_ok_) {
                both(title_line());
                continue;
            }
            if (!title_seen_ && !title_written && title_ok_ &&
                (begins(u, "EXENAME32=") || begins(u, "EXENAME=") || begins(u, "NAME="))) {
                both(title_line());
                title_written = true;
            }
            project_.push_back({k.text, &k.raw});
            if (doc_) doc_lines_.push_back({k.text, &k.raw});
        }
    }

    // A line of the module list before the insertion point.
    void module_list_line(const Kept& k) {
        const std::string& u = k.upper;
        const std::string& ext = k.ext;
        const bool flavour_ext = ext == "kef" || ext == "bas" || ext == "old";
        if (begins(u, "FORM=") && doc_) {
            const std::string form_file = vb::Trim(vb::Mid(k.text, 6));
            if (!framework_form_name(form_file).empty()) {
                project_.push_back({k.text, &k.raw});
                doc("Form=" + PathFileName(form_file));
                return;
            }
        }
        const std::string& msg_lib = a_.project.G_VbpRefTxt;
        if (flavour_ext && refers(u, "QN_PROC.")) {
            project_.push_back({PathExtCut(k.text) + "." + ext_});
            doc("Module=QN_PROC; QN_PROC." + ext_);
        } else if (flavour_ext && refers(u, "QN_RSMR.")) {
            project_.push_back({PathExtCut(k.text) + "." + ext_});
            doc("Module=QN_RSMR; QN_RSMR." + ext_);
        } else if (flavour_ext && ctx_.G_VbpRef3 && !msg_lib.empty() && refers(u, msg_lib)) {
            project_.push_back({PathExtCut(k.text) + "." + ext_});
            doc("Module=QN_MSGL0; " + msg_lib + ext_);
        } else if (flavour_ext && refers(u, "QN_MSGL0.")) {
            // The message library listed under its own name, though the
            // analysis found no module defining it (its file is missing or
            // unreadable, as the analysis has said): listed all the same, so
            // that no run adds it a second time.
            project_.push_back({PathExtCut(k.text) + "." + ext_});
            doc("Module=QN_MSGL0; QN_MSGL0." + ext_);
            ctx_.G_VbpRef3 = true;
        } else if (ext == "fpr") {
            project_.push_back({k.text, &k.raw});
            if (doc_) doc_lines_.push_back({k.text, &k.raw});
        } else if (ext == "psi") {
            project_.push_back({k.text, &k.raw});
        } else {
            project_.push_back({k.text, &k.raw});
            // Without the sub-project the path is still resolved where it
            // could climb above its drive's root, which is reported.
            if (doc_ || k.text.find("..") != std::string::npos) doc(VbpAbsPathFun(ctx_, k.text));
        }
    }

    // The "FR_" object name of a form file of the project; "" when it holds
    // none.  The form module's own analysis is left as it is.
    std::string framework_form_name(const std::string& form_file) {
        analysis::FormState scratch;
        runtime::ShellHooks hooks;
        // The help window is hidden while the project file is rewritten:
        // there is nothing to show again after a message.
        hooks.HelpMsgShow = [](const std::string&, const std::string&) {};
        const std::string path = analysis::VbpPathResolve(form_file, "", a_.project, ctx_.messages);
        const std::string name = analysis::FormObjNameGet(path, scratch, a_.project, ctx_.messages, hooks);
        return vb::UCase(vb::Left(name, 3)) == "FR_" ? name : std::string();
    }

    // Where the form's own lines stand when they stand together, exactly as
    // they would be written, before the end of the module list (own_in_place_
    // set); a second run then moves nothing.  Otherwise they go before the
    // lines of the first form the project lists after this one
    // (own_before_later_ set), so that a form generated after those forms (as
    // when it failed in an earlier run) stands where a run of every form puts
    // it; else just before the end of the module list.
    std::size_t own_place() {
        own_in_place_ = own_before_later_ = false;
        if (const std::optional<std::size_t> at = own_lines_at()) {
            own_in_place_ = true;
            return *at;
        }
        const std::size_t later = later_forms_lines();
        own_before_later_ = later < kept_.size();
        return later;
    }

    std::optional<std::size_t> own_lines_at() const {
        const std::vector<std::string> own = own_lines();
        if (own_dropped_.size() != own.size() || own.empty()) return std::nullopt;
        const std::size_t at = own_dropped_.front().first;
        for (std::size_t i = 0; i < own.size(); ++i)
            if (own_dropped_[i].first != at || own_dropped_[i].second.text != own[i]) return std::nullopt;
        for (std::size_t i = 0; i < at; ++i)
            if (analysis::VbpEndKeyChk(kept_[i].text, ctx_.shell.G_VbVer)) return std::nullopt;
        if (at >= kept_.size()) return std::nullopt;
        return at;
    }

    // The first line of the module list that names the library or item-table
    // module of a form the project lists after this one; kept_.size() when
    // none does.
    std::size_t later_forms_lines() const {
        std::vector<std::string> later;  // their file names, upper case
        bool after = false;
        for (const Kept& k : kept_) {
            if (!begins(k.upper, "FORM=")) continue;
            const std::string base = vb::UCase(PathExtCut(PathFileName(vb::Trim(vb::Mid(k.text, 6)))));
            if (after) {
                later.push_back(base + ".FPR");
                later.push_back(base + ".PSI");
            } else {
                after = base == mod_upper_;
            }
        }
        for (std::size_t i = 0; i < kept_.size() && !later.empty(); ++i) {
            const Kept& k = kept_[i];
            if (analysis::VbpEndKeyChk(k.text, ctx_.shell.G_VbVer)) break;
            if (k.ext != "fpr" && k.ext != "psi") continue;
            for (const std::string& name : later)
                if (refers(k.upper, name)) return i;
        }
        return kept_.size();
    }

    // The form's own module lines: its per-screen library and item-table
    // modules and, in model coding, its screen-parts skeleton and message
    // buffer.
    std::vector<std::string> own_lines() const {
        if (!keyword_) return {rel_ + ".FPR", rel_ + ".PSI"};
        const std::string& base = a_.form.G_FormBase;
        const std::string& model_no = a_.settings.G_ModelNo;
        std::vector<std::string> lines{"Module=" + base + "0001; " + rel_ + ".FPR",
                                       "Module=" + base + "0002; " + rel_ + ".PSI"};
        if (model_ && !other_d_found_ && (ctx_.g.G_SkltnWritten || d1_found_))
            lines.push_back("Module=" + base + "D0" + model_no + "; " + rel_ + ".D" + model_no + "1");
        if (model_ && !dem_found_ && (ctx_.g.G_DesWritten || des_found_))
            lines.push_back("Module=" + base + "0200; " + base + ".DES");
        return lines;
    }

    // The form's own lines, and its library's line of the documentation
    // sub-project; lines left where they stood keep their bytes.
    void write_own() {
        if (own_in_place_) {
            for (const auto& dropped : own_dropped_) project_.push_back({dropped.second.text, &dropped.second.raw});
        } else {
            for (const std::string& line : own_lines()) project_.push_back({line});
        }
        doc(keyword_ ? "Module=" + mod_name_ + "0001; " + mod_name_ + ".FPR" : mod_name_ + ".FPR");
    }

    // A framework module the project lacks: added from the program folder
    // when it is there.  One that is not there is no module Visual Basic
    // could load: the project file is left without it, and the run says once
    // where it belongs.
    void add_framework_module(const std::string& module, bool& listed, const std::string& message_middle) {
        if (listed) return;
        const std::string file = module + "." + ext_;
        const std::string from = ctx_.QN_AppPath + file;
        const std::string lacks = "プロジェクト " + a_.project.G_ProjPath + message_middle + ctx_.shell.G_CrLf;
        if (!analysis::FileExist(ctx_.messages.files, from)) {
            std::vector<std::string>& told = ctx_.messages.state.missing_modules_told;
            if (std::find(told.begin(), told.end(), from) != told.end()) return;
            told.push_back(from);
            MsgBoxLog(ctx_.messages,
                      lacks + "モジュール " + from + " もないため、プロジェクトファイルに追加できません。" +
                          ctx_.shell.G_CrLf + file + " をプログラムのフォルダ " + ctx_.QN_AppPath +
                          " に置くか、プロジェクトに加えてください。",
                      48);
            return;
        }
        project_.push_back({"Module=" + module + "; " + from});
        doc("Module=" + module + "; " + file);
        MsgBoxLog(ctx_.messages, lacks + "モジュール " + from + " を追加しておきます。", 48);
        listed = true;
    }

    // The lines inserted before the end of the module list: the form's own
    // lines (unless they stand where they are), then the framework modules
    // the project lacks, then the class flavour's wide-character module and
    // in-process server reference.
    void insert() {
        if (!own_in_place_ && !own_before_later_) write_own();
        if (!keyword_) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + a_.project.G_ProjPath + " を Visual Basic " + ctx_.shell.G_VbVer +
                          ".0 の新形式に変更してください。",
                      48);
            return;
        }
        const std::string ext_text = "." + ext_;
        add_framework_module("QN_PROC", ctx_.G_VbpRef1, " の中にモジュール QN_PROC" + ext_text + " がありません。");
        add_framework_module("QN_RSMR", ctx_.G_VbpRef2, " の中にモジュール QN_RSMR" + ext_text + " がありません。");
        add_framework_module("QN_MSGL0", ctx_.G_VbpRef3,
                             " の中に QN_MSGL0" + ext_text + " に相当するモジュールがありません。");

        if (ctx_.shell.G_Lib != "kef") return;
        if (a_.settings.G_WidCompati == "1") {
            project_.push_back({"Module=QN_WID; " + ctx_.QN_AppPath + "QN_WID.BAS"});
            doc("Module=QN_WID; QN_WID.BAS");
        }
        both(server_reference());
    }

    std::string server_reference() const {
        const std::string& win = ctx_.G_WinPath;
        const std::string& ver = ctx_.shell.G_VbVer;
        if (ver == "6")
            return "Reference=*\\G{7D21A9B4-5E08-4C3F-B1A6-2F90D3E8C5A1}#16.0#0#" + win +
                   "Qn_dllv6.dll#uxa KORVALE In-process OLE Server V6";
        if (ver == "5")
            return "Reference=*\\G{7D21A9B4-5E08-4C3F-B1A6-2F90D3E8C5A1}#15.0#0#" + win +
                   "Qn_dllv5.dll#uxa KORVALE In-process OLE Server V5";
        return "Reference=*\\G{4B8E07C2-9A13-4F6D-A2E5-C71D08F3B694}#11.0#0#" + win +
               "QN_DLL32.dll#uxa KORVALE In-process OLE Server";
    }
};

// A host path made absolute (a path of a Windows drive or share is left as it is).
std::string absolute_host(const std::string& path) {
    const bool windows = (path.size() >= 2 && path[1] == ':') || (path.size() >= 2 && is_sep(path[0]) && is_sep(path[1]));
    if (windows || path.empty() || path[0] == '/') return path;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

std::string with_backslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace

void GenVbp(GenContext& ctx, const std::string& title) { ProjectRewrite(ctx, title).run(); }

std::string RelPathFun(const std::string& base_in, const std::string& path_in) {
    const std::string base_abs = absolute_host(base_in);
    const std::string path_abs = absolute_host(path_in);
    std::string base = with_backslashes(base_abs);
    std::string path = with_backslashes(path_abs);
    // Whether path begins as the first n bytes of base do, without regard to
    // case.  n ends at a separator or an ASCII character, so it never cuts a
    // character of base; a path whose character straddles it differs there.
    auto same_head = [&](std::size_t n) {
        return path.size() >= n && vb::UCase(std::string_view(base).substr(0, n)) ==
                                       vb::UCase(vb::Left(path, vb::Len(std::string_view(base).substr(0, n))));
    };

    if (begins(base, "\\\\")) {
        // A network share: the server part up to the backslash after it.
        const std::size_t p = base.find('\\', 3);
        if (p == std::string::npos || !same_head(p + 1)) return path_in;
        base.erase(0, p + 1);
        path.erase(0, p + 1);
    } else if (base.size() >= 3 && base[1] == ':' && base[2] == '\\') {
        // A drive path: the drive letter, the colon and the backslash.
        const std::size_t p = base.find('\\', 3);
        if (p == std::string::npos || !same_head(2) || p + 1 < 5) return path_in;
        base.erase(0, 3);
        path.erase(0, 3);
    } else if (begins(base_abs, "/")) {
        // A host path: the root.
        if (base.find('\\', 1) == std::string::npos || !begins(path_abs, "/")) return path_in;
        base.erase(0, 1);
        path.erase(0, 1);
    } else {
        return path_in;
    }

    for (std::size_t q = base.find('\\'); q != std::string::npos; q = base.find('\\')) {
        if (!same_head(q + 1)) break;
        base.erase(0, q + 1);
        path.erase(0, q + 1);
    }
    std::string up;
    for (char c : base)
        if (c == '\\') up += "..\\";
    return up + path;
}

}  // namespace korvale::generate::form
