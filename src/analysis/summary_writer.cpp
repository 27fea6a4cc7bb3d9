#include "analysis/summary_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "analysis/file_paths.h"
#include "analysis/form_settings.h"
#include "analysis/public_names.h"
#include "analysis/summary_load.h"
#include "runtime/item_accessors.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/text_file.h"

namespace korvale::analysis {

namespace {

namespace fs = std::filesystem;
using vb::Integer;
using vb::Variant;

constexpr Integer kSummaryRows = 300;

// The message for a file of the form that cannot be written: where the INI
// key names its folder and that folder is missing or takes no files, the key
// may be wrong; otherwise (a full disk, a character Shift-JIS cannot hold, the
// form's own folder, which no key names) the file is named with the reason only.
std::string write_fault_text(const std::string& key, const std::string& key_folder, const std::string& path,
                             const vb::FileError& e, const std::string& crlf) {
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    const bool takes_files = fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    if (takes_files || !FolderSet(key_folder)) return e.what();
    return "INI ファイルの " + key + " の指定 " + path + " に誤りがあります。" + crlf + e.what();
}

std::string text_of(const Variant& v) { return v.is_null() || v.is_empty() ? std::string() : vb::CStr(v); }
// A token of a line: "-" for an empty cell, so that the later tokens keep their places.
std::string token(const std::string& text) { return text.empty() ? "-" : text; }

// The cells of one summary row as text.
struct Row {
    std::string prefix, abbr, in_out, type, length1, length2, auto_enter, align, fixed, char_class, pre_check,
        block, format, slist;

    Row(const runtime::ScreenQNVB& s, Integer r)
        : prefix(text_of(runtime::VL_QNVB_BD_Prefix(s, r))),
          abbr(text_of(runtime::VL_QNVB_BD_ObjAbbr(s, r))),
          in_out(text_of(runtime::VL_QNVB_BD_InOutM(s, r))),
          type(text_of(runtime::VL_QNVB_BD_TypeNm(s, r))),
          length1(text_of(runtime::VL_QNVB_BD_Length1(s, r))),
          length2(text_of(runtime::VL_QNVB_BD_Length2(s, r))),
          auto_enter(text_of(runtime::VL_QNVB_BD_AutoEnt(s, r))),
          align(text_of(runtime::VL_QNVB_BD_Align(s, r))),
          fixed(text_of(runtime::VL_QNVB_BD_Fixed(s, r))),
          char_class(text_of(runtime::VL_QNVB_BD_Class(s, r))),
          pre_check(text_of(runtime::VL_QNVB_BD_PreCheck(s, r))),
          block(text_of(runtime::VL_QNVB_BD_BlockNo(s, r))),
          format(text_of(runtime::VL_QNVB_BD_FormatCh(s, r))),
          slist(text_of(runtime::VL_QNVB_BD_SLISTPRM(s, r))) {}

    std::string name() const { return prefix + "_" + abbr; }
    // The tokens shared by the item line and the item-definition line: in/out
    // code to format mask.
    std::string common_tokens() const {
        return token(in_out) + " " + token(TypeNmToCode(type)) + " " + token(length1) + " " + token(length2) + " " +
               token(auto_enter) + " " + token(align) + " " + token(fixed) + " " + token(char_class) + " " +
               token(format);
    }
};

Integer loaded_rows(const runtime::ScreenQNVB& screen) {
    return std::clamp<Integer>(screen.PP.LastDe, 0, kSummaryRows);
}

std::string head_text(const runtime::ScreenQNVB& screen, Integer Px) {
    return text_of(screen.CP.at(static_cast<std::size_t>(Px)).CuVal);
}

// The two-digit tab page of a control on the tab control; "-" when none.
std::string tab_number(const FormState& form, const std::string& name) {
    const std::string wanted = vb::UCase(name);
    for (const std::string& entry : form.G_TabItems)
        if (vb::UCase(vb::Mid(entry, 3)) == wanted) return vb::Left(entry, 2);
    return "-";
}

// The object type letter of a control class.
std::string object_type(const std::string& cls) {
    if (cls == "LABEL") return "O";
    if (cls == "COMBOBOX2") return "I";
    if (cls == "CHECKBOX") return "K";
    if (cls == "LISTBOX") return "L";
    if (IsOptionCtrl(cls)) return "R";
    return "-";
}

// Lines of the item-definition of a row: one, or one per option button.
Integer module_lines_of(const AnalysisState& a, const Row& row) {
    const std::string name = row.name();
    if (!IsOptionCtrl(ObjClassGet(a.controls, name))) return 1;
    return static_cast<Integer>(ObjMaxIndexGet(a.controls, name) + 1);
}

}  // namespace

std::string VbQuoted(const std::string& text) { return vb::Replace(text, "\"", "\"\""); }

std::vector<std::string> SmrFileLines(const SummaryWrite& w) {
    const AnalysisState& a = w.a;
    const FormSettings& s = a.settings;
    std::vector<std::string> lines;

    lines.push_back("Project = " + (w.project_text ? w.project_text() : head_text(w.screen, 0)));
    const auto n = [](long v) { return std::to_string(v); };
    lines.push_back("MaxDetails = " + n(s.G_BodyRows + 1) + " " + n(s.G_BodyDspRows + 1) + " " + n(s.G_EBodyRows + 1) +
                    " " + n(s.G_EBodyDspRows + 1) + " " + n(s.G_BodyCols + 1) + " 1 " + n(s.G_DenbunRows + 1) + " " +
                    n(s.G_EDenbunRows + 1) + " " + s.G_MaxDet9 + " 0");
    lines.push_back("AppType = " + (w.app_type_text ? w.app_type_text() : head_text(w.screen, 2)));
    lines.push_back("Height = " + s.G_Height);
    lines.push_back("FontName = " + s.G_FontName);
    lines.push_back("FontSize = " + s.G_FontSize);
    lines.push_back("CheckOpt = " + s.G_CheckOpt);
    for (const FormOption& option : FormOptions()) lines.push_back(std::string(option.keyword) + " = " + s.*option.value);
    lines.push_back("TitleStr = \"" + s.G_TitleStr + "\"");
    lines.push_back("SpecID = \"" + s.G_SpecID + "\"");
    lines.push_back("FileSys = \"" + s.G_FileSys + "\"");
    if (s.G_SpecVarnok) lines.push_back("ModelNo = \"" + s.G_ModelNo + "\"");

    for (Integer r = 0; r < loaded_rows(w.screen); ++r) {
        const Row row(w.screen, r);
        const bool is_virtual = vb::Mid(row.prefix, 2, 1) == "V" || row.prefix.empty();
        lines.push_back(std::string(is_virtual ? "V" : "") + "Obj = " + row.name() + " " + row.common_tokens() + " " +
                        token(row.slist) + " " + token(row.pre_check) + " " + token(row.block));
    }

    for (Integer slot = 1; slot <= kFuncKeySlots; ++slot) {
        const std::string& event = a.keys.G_FuncKey[static_cast<std::size_t>(slot)];
        if (event.empty() || event == "-") continue;
        lines.push_back(std::string(slot <= 12 ? "F" : "SF") + std::to_string((slot - 1) % 12 + 1) + " = " + event);
    }
    return lines;
}

std::vector<std::string> PsiModuleLines(const SummaryWrite& w) {
    const AnalysisState& a = w.a;
    std::vector<std::string> items;
    for (Integer r = 0; r < loaded_rows(w.screen); ++r) {
        const Row row(w.screen, r);
        const std::string name = row.name();
        const std::string cls = ObjClassGet(a.controls, name);
        std::string type = object_type(cls);
        if (ItemPreCheckGet(w.screen, name) == "X") type = "o";
        const std::string line = name + " " + row.common_tokens() + " " + tab_number(a.form, name) + " " +
                                 token(row.block) + " ";
        const Integer count = module_lines_of(a, row);
        for (Integer k = 0; k < count; ++k) items.push_back(line + (k == 0 ? type : vb::LCase(type)));
    }

    const std::string& base = a.form.G_FormBase;
    const std::size_t n = items.size();
    std::vector<std::string> lines;
    lines.push_back("Attribute VB_Name = \"" + VbQuoted(base) + "0002\"");
    lines.push_back("Option Explicit");
    lines.push_back("'プログラム総括情報プロシジャ");
    lines.push_back("");
    lines.push_back("Sub QN_PSIR" + a.form.G_Sfx + "() 'Generated.");
    // Without lines there is nothing to dimension: ReDim (-1) would fail.
    if (n > 0) lines.push_back("   ReDim QN_PSI$(" + std::to_string(n - 1) + ")");
    lines.push_back("   QN_PSIC = " + std::to_string(n));
    for (std::size_t k = 0; k < n; ++k)
        lines.push_back("   QN_PSI$(" + std::to_string(k) + ") = \"" + VbQuoted(items[k]) + "\"");
    lines.push_back("End Sub");
    lines.push_back("");
    return lines;
}

bool SmrWrite(SummaryWrite& w) {
    AnalysisState& a = w.a;
    const std::string& crlf = w.messages.shell.G_CrLf;

    // The summary file, replaced through a work file.
    const std::string smr = resolve_path(w.messages.files, a.G_SmrFile);
    bool summary_written = true;
    try {
        std::string bytes = vb::encode_text_file(SmrFileLines(w), smr);
        w.messages.files.replace_file(smr, bytes);
        a.smr_as_read = std::move(bytes);
    } catch (const vb::FileError& e) {
        MsgBoxLog(w.messages, write_fault_text("SmrPath", a.folders.G_SmrPath, smr, e, crlf), 48);
        // A write fault keeps this form as it was, not the forms after it.
        w.messages.state.output_failed = true;
        summary_written = false;
    }

    // The item-table module, kept read-only: the new file takes the old one's
    // place already without write permission, and a failed write leaves the
    // old file and its mark untouched.
    const std::string psi = resolve_path(w.messages.files, a.G_ModBase + ".PSI");
    try {
        const std::vector<std::string> lines = PsiModuleLines(w);
        w.messages.files.replace({{psi, vb::encode_text_file(lines, psi), {}, true}});
        // Its Public procedure is checked against the project's at the run's end.
        GeneratedModuleNote(w.messages.state, psi);
    } catch (const vb::FileError& e) {
        MsgBoxLog(w.messages, write_fault_text("ModPath", a.folders.G_ModPath, psi, e, crlf), 48);
        w.messages.state.output_failed = true;
        summary_written = false;
    }
    return summary_written;
}

bool SmrChangedOnDisk(const AnalysisState& a, vb::FileStore& files) {
    const std::string smr = resolve_path(files, a.G_SmrFile);
    std::optional<std::string> now;
    if (files.read_fault(smr) != ENOENT) {
        try {
            now = files.read(smr);
        } catch (const vb::FileError&) {
            return false;  // what cannot be read now is not known to have changed
        }
    }
    return now != a.smr_as_read;
}

}  // namespace korvale::analysis
