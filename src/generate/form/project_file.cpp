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
#include "analysis/project_edit.h"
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
using analysis::PathFileName;

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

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

// The form's rewrite of the project file: its edit made from the form's
// settings and the project, applied to the file as it stands now, with the
// messages and the documentation sub-project that go with it.
class ProjectRewrite : public analysis::ProjectEditHooks {
public:
    ProjectRewrite(GenContext& ctx, const std::string& title) : ctx_(ctx), a_(ctx.a), title_(title) {}

    void run() {
        const analysis::ProjectState& p = a_.project;
        analysis::ProjectEdit& e = edit_;
        e.path = analysis::resolve_path(ctx_.messages.files, p.G_ProjPath);
        e.vb_ver = ctx_.shell.G_VbVer;
        e.keyword = p.G_VbpType;
        e.mod_name = PathFileName(a_.G_ModBase);
        e.form_base = a_.form.G_FormBase;
        e.model = vb::Left(a_.settings.G_Auxili, 1) == "1" && a_.settings.G_SpecVarnok;
        e.model_no = a_.settings.G_ModelNo;
        e.skeleton_written = ctx_.g.G_SkltnWritten;
        e.des_written = ctx_.g.G_DesWritten;
        e.ext = vb::UCase(ctx_.shell.G_Lib);
        if (ctx_.shell.G_Spec == "pqm" && ctx_.shell.G_Lib != "kef") e.ext = "BAS";
        e.msg_lib = p.G_VbpRefTxt;
        e.msg_lib_on = ctx_.G_VbpRef3;

        if (!read_lines()) return;
        analysis::ProjectEditPass pass(edit_, lines_);
        if (!pass.ends_module_list()) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + p.G_ProjPath + " の内容が異常です。" + ctx_.shell.G_CrLf +
                          "(モジュールの一覧の終わりを示す行 " + end_keys() + " がありません)",
                      48);
            ctx_.G_SeriousErr = true;
            return;
        }
        // The form's module lines name its files as the project names the form.
        e.rel = RelPathFun(p.G_ProjPath, a_.mod_base_as_written.empty() ? a_.G_ModBase : a_.mod_base_as_written);
        if (!values_fit()) return;

        const analysis::FileFault fault = analysis::OutputOpenFault(e.path);
        if (fault.number == 0) open_doc();
        if (title_fits()) e.title = title_;
        if (ctx_.shell.G_Lib == "kef") {
            if (a_.settings.G_WidCompati == "1") e.wid_line = "Module=QN_WID; " + ctx_.QN_AppPath + "QN_WID.BAS";
            e.server_reference = server_reference();
        }

        std::vector<analysis::OutLine> project, doc_lines;
        pass.write(*this, !e.doc_path.empty(), project, doc_lines);
        if (fault.number != 0) {
            // A file that already holds the form's lines needs no writing.
            if (same_lines(project)) return;
            // Every form's rewrite meets it again.  A form's lines belong to
            // it: without them its modules would be missing from the
            // project, so the form is kept as it was.
            analysis::MsgOncePerRun(ctx_.messages,
                                    "プロジェクトファイル " + p.G_ProjPath + " がオープンできません。" +
                                        ctx_.shell.G_CrLf + "(" + fault.text + ")",
                                    48);
            ctx_.messages.state.output_failed = true;
            ctx_.g.project_refused = true;
            return;
        }

        OutputSink* current = ctx_.g.G_OutNo;
        OutputSink& out = OpenOutput(ctx_, e.path, lines_.forms);
        for (const analysis::OutLine& l : project) l.line ? out.print_raw(l.line->raw) : out.print(l.text);
        if (!e.doc_path.empty()) {
            OutputSink& doc = OpenOutput(ctx_, e.doc_path, lines_.forms);
            for (const analysis::OutLine& l : doc_lines) l.line ? doc.print_raw(l.line->raw) : doc.print(l.text);
        }
        ctx_.g.G_OutNo = current;
        ctx_.g.project_edit = std::move(edit_);
    }

    // ---- What the edit's application asks ------------------------------------------

    std::optional<std::string> framework_form_doc(const analysis::ProjectLine& line) override {
        const std::string form_file = vb::Trim(vb::Mid(line.text, 6));
        if (framework_form_name(form_file).empty()) return std::nullopt;
        std::string doc = "Form=" + PathFileName(form_file);
        edit_.form_docs.emplace(line.text, doc);
        return doc;
    }

    std::string module_doc(const analysis::ProjectLine& line) override {
        std::string doc = VbpAbsPathFun(ctx_, line.text);
        if (!edit_.doc_path.empty()) edit_.module_docs.emplace(line.text, doc);
        return doc;
    }

    void message_library_listed() override { ctx_.G_VbpRef3 = true; }

    std::vector<analysis::FrameworkLine> framework_lines() override {
        if (!edit_.keyword) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + a_.project.G_ProjPath + " を Visual Basic " + ctx_.shell.G_VbVer +
                          ".0 の新形式に変更してください。",
                      48);
            return {};
        }
        const std::string ext_text = "." + edit_.ext;
        add_framework_module("QN_PROC", ctx_.G_VbpRef1, " の中にモジュール QN_PROC" + ext_text + " がありません。");
        add_framework_module("QN_RSMR", ctx_.G_VbpRef2, " の中にモジュール QN_RSMR" + ext_text + " がありません。");
        add_framework_module("QN_MSGL0", ctx_.G_VbpRef3,
                             " の中に QN_MSGL0" + ext_text + " に相当するモジュールがありません。");
        return edit_.framework;
    }

private:
    GenContext& ctx_;
    const analysis::AnalysisState& a_;
    const std::string& title_;
    analysis::ProjectEdit edit_;
    analysis::ProjectLines lines_;

    // Whether the rewrite leaves every line of the file as it is.
    bool same_lines(const std::vector<analysis::OutLine>& out) const {
        if (out.size() != lines_.lines.size()) return false;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::string& text = out[i].line ? out[i].line->text : out[i].text;
            if (text != lines_.lines[i].text) return false;
        }
        return true;
    }

    std::string end_keys() const {
        return ctx_.shell.G_VbVer == "4" ? "ProjWinSize= または Name=" : "IconForm= または Startup=";
    }

    // The project file's lines, as the forms before this one in a held run
    // leave it; false when it cannot be read (reported).
    bool read_lines() {
        const analysis::ProjectState& p = a_.project;
        std::optional<analysis::LineReader> in;
        try {
            if (p.held_text) {
                in.emplace(edit_.path, *p.held_text);
            } else {
                edit_.base_text = ctx_.messages.files.read(edit_.path);
                in.emplace(edit_.path, *edit_.base_text);
            }
        } catch (const vb::FileError& e) {
            analysis::MsgOncePerRun(ctx_.messages,
                                    "プロジェクトファイル " + p.G_ProjPath + " がオープンできません。" +
                                        ctx_.shell.G_CrLf + "(" + e.reason() + ")",
                                    48);
            ctx_.messages.state.output_failed = true;
            return false;
        }
        try {
            lines_ = analysis::ReadProjectLines(*in);
        } catch (const vb::FileError& e) {
            MsgBoxLog(ctx_.messages,
                      "プロジェクトファイル " + p.G_ProjPath + " の " + std::to_string(e.line()) + " 行目を読めません。" +
                          ctx_.shell.G_CrLf + "(" + e.reason() + ")",
                      48);
            ctx_.G_SeriousErr = true;
            return false;
        }
        return true;
    }

    // Paths and names written into module and reference lines must not carry
    // a line break: it would add a line of its own to the project file.
    bool values_fit() {
        std::vector<std::pair<std::string, std::string>> values = {{"モジュールのパス", edit_.rel}};
        const bool adds_module = !ctx_.G_VbpRef1 || !ctx_.G_VbpRef2 || !ctx_.G_VbpRef3 || ctx_.shell.G_Lib == "kef";
        if (adds_module) values.push_back({"プログラムのフォルダ", ctx_.QN_AppPath});
        if (ctx_.shell.G_Lib == "kef") values.push_back({"Windows のフォルダ", ctx_.G_WinPath});
        if (edit_.model) values.push_back({"ModelNo", a_.settings.G_ModelNo});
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
        const std::string path = analysis::resolve_path(ctx_.messages.files, folder + PathFileName(a_.project.G_ProjPath));
        if (analysis::SameFile(path, edit_.path) || analysis::OutputOpenFault(path).number != 0) {
            MsgBoxLog(ctx_.messages,
                      "INI ファイルの DocVbpPath の指定 " + folder +
                          " に誤りがあるためか、ﾄﾞｷｭﾒﾝﾀ向け ｻﾌﾞVbp の生成ができません。",
                      48);
            return;
        }
        edit_.doc_path = path;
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

    // A framework module the project lacks: added from the program folder
    // when it is there.  One that is not there is no module Visual Basic
    // could load: the project file is left without it, and the run says once
    // where it belongs.
    void add_framework_module(const std::string& module, bool& listed, const std::string& message_middle) {
        if (listed) return;
        const std::string file = module + "." + edit_.ext;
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
        edit_.framework.push_back({module, "Module=" + module + "; " + from});
        MsgBoxLog(ctx_.messages, lacks + "モジュール " + from + " を追加しておきます。", 48);
        listed = true;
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
