#include "analysis/project_edit.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analysis/file_paths.h"
#include "analysis/project_reader.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Where the path part of a line begins: after the blank that follows the
// first ";" of a keyword-format line ("Module=QN_PROC; QN_PROC.BAS"), else at
// its start.
std::size_t path_part(std::string_view upper_line, bool keyword_format) {
    if (!keyword_format) return 0;
    const std::size_t at = upper_line.find("; ");
    return at == std::string_view::npos ? 0 : at + 1;
}

// Whether a file name may begin at pos (above 0) of a line whose path part
// begins at s: after a folder separator or a blank in the path part.
bool name_begins_at(std::string_view upper_line, std::size_t pos, std::size_t s) {
    const std::size_t before = pos - 1;
    return (is_sep(upper_line[before]) && before > s) || (upper_line[before] == ' ' && before >= s);
}

// Whether a line the project has is the line the generation would write: the
// same text, or the same key with a path that reads the same
// ("Module=A0001; .\A.FPR" for "Module=A0001; A.FPR").
bool same_member_line(const std::string& had, const std::string& own, bool keyword_format) {
    if (had == own) return true;
    const std::string upper_had = vb::UCase(had), upper_own = vb::UCase(own);
    const std::size_t at_had = path_part(upper_had, keyword_format), at_own = path_part(upper_own, keyword_format);
    if (std::string_view(had).substr(0, at_had) != std::string_view(own).substr(0, at_own)) return false;
    return member_path_normal(vb::Trim(std::string_view(upper_had).substr(at_had))) ==
           member_path_normal(vb::Trim(std::string_view(upper_own).substr(at_own)));
}

// Whether a line (upper case) refers to the file name f (upper case): f
// where a file name may begin.
bool refers_to(const std::string& upper_line, const std::string& f, bool keyword_format) {
    const std::size_t s = path_part(upper_line, keyword_format);
    for (std::size_t pos = upper_line.find(f, 1); pos != std::string::npos; pos = upper_line.find(f, pos + 1))
        if (name_begins_at(upper_line, pos, s)) return true;
    return false;
}

// Whether a library or item-table line (upper case) refers, as refers_to
// tells, to "<base>.FPR" or "<base>.PSI" for any of the bases (upper case):
// each such extension in the line is paired with every place a name may begin
// before it, and the text between looked up.
bool refers_to_any(std::string_view upper_line, const std::unordered_set<std::string_view>& bases,
                   bool keyword_format) {
    const std::size_t s = path_part(upper_line, keyword_format);
    for (std::size_t at = upper_line.find('.', 1); at != std::string_view::npos; at = upper_line.find('.', at + 1)) {
        const std::string_view ext = upper_line.substr(at, 4);
        if (ext != ".FPR" && ext != ".PSI") continue;
        for (std::size_t pos = 1; pos <= at; ++pos)
            if (name_begins_at(upper_line, pos, s) && bases.count(upper_line.substr(pos, at - pos)) != 0)
                return true;
    }
    return false;
}

// The form file's name less its extension, in upper case, of a Form= line
// (upper case): as UCase(PathExtCut(PathFileName(Trim(Mid(line, 6))))) makes
// it from the line as written, since the case mapping keeps every byte where
// it is and touches no blank, dot or separator.
std::string_view form_base_of(std::string_view upper_line) {
    std::string_view path = upper_line.substr(5);
    path.remove_prefix(std::min(path.find_first_not_of(' '), path.size()));
    path.remove_suffix(path.size() - (path.find_last_not_of(' ') + 1));
    for (std::size_t i = path.size(); i > 0; --i) {
        if (is_sep(path[i - 1])) {
            path.remove_prefix(i);
            break;
        }
    }
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

}  // namespace

ProjectLines ReadProjectLines(LineReader& in) {
    ProjectLines out;
    ProjectLine line;
    while (in.next(line.text, line.raw)) out.lines.push_back(std::move(line));
    out.forms = in.forms();
    return out;
}

ProjectEditPass::ProjectEditPass(const ProjectEdit& edit, const ProjectLines& in)
    : e_(edit),
      mod_upper_(vb::UCase(edit.mod_name)),
      base_upper_(vb::UCase(edit.form_base)),
      model_no_upper_(vb::UCase(edit.model_no)),
      own_fpr_(mod_upper_ + ".FPR"),
      own_psi_(mod_upper_ + ".PSI"),
      msg_lib_on_(edit.msg_lib_on) {
    // The read pass: every line the record does not own is kept, however many.
    kept_.reserve(in.lines.size());
    for (const ProjectLine& line : in.lines) {
        Kept k{&line, vb::UCase(line.text), vb::LCase(PathExtGet(line.text))};
        if (keep(k)) {
            kept_.push_back(std::move(k));
        } else if (own_) {
            own_dropped_.emplace_back(kept_.size(), &line);
        }
    }
    list_end_ = kept_.size();
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (VbpEndKeyChk(kept_[i].line->text, e_.vb_ver)) {
            list_end_ = i;
            break;
        }
    }
}

bool ProjectEditPass::refers(const std::string& upper_line, const std::string& f) const {
    return refers_to(upper_line, f, e_.keyword);
}

// Whether the read pass keeps a line: the lines the generation owns (the
// form's own library and item-table lines, the server reference, QN_WID, and
// in model coding the form's screen-parts and message-buffer lines) are
// dropped, to be written anew.  own_ marks the form's own module lines.
bool ProjectEditPass::keep(const Kept& k) {
    own_ = false;
    const std::string& u = k.upper;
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
    const std::string& ext = k.ext;
    if (ext == "fpr") return !(own_ = refers(u, own_fpr_));
    if (ext == "psi") return !(own_ = refers(u, own_psi_));
    if (ext == "bas") return !refers(u, "QN_WID.BAS");
    if (!e_.model) return true;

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

bool ProjectEditPass::ends_module_list() const { return list_end_ < kept_.size(); }

void ProjectEditPass::both(const std::string& line) {
    project_->push_back({line});
    doc(line);
}

void ProjectEditPass::doc(const std::string& line) {
    if (doc_) doc_lines_->push_back({line});
}

void ProjectEditPass::both_raw(const Kept& k) {
    project_->push_back({{}, k.line});
    if (doc_) doc_lines_->push_back({{}, k.line});
}

void ProjectEditPass::write(ProjectEditHooks& hooks, bool doc, std::vector<OutLine>& project,
                            std::vector<OutLine>& doc_lines) {
    hooks_ = &hooks;
    doc_ = doc;
    project_ = &project;
    doc_lines_ = &doc_lines;
    const std::string title_line = e_.title ? "Title=\"" + *e_.title + "\"" : std::string();
    bool inserted = false;
    bool title_written = false;
    const std::size_t own_at = own_place();
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        const Kept& k = kept_[i];
        const std::string& u = k.upper;
        if ((own_in_place_ || own_before_later_) && i == own_at) write_own();
        if (!inserted) {
            if (i == list_end_) {
                insert();
                inserted = true;
                both_raw(k);
            } else {
                module_list_line(k);
            }
            continue;
        }
        if (begins(u, "TITLE=") && e_.title) {
            both(title_line);
            continue;
        }
        if (!title_seen_ && !title_written && e_.title &&
            (begins(u, "EXENAME32=") || begins(u, "EXENAME=") || begins(u, "NAME="))) {
            both(title_line);
            title_written = true;
        }
        both_raw(k);
    }
}

// A line of the module list before the insertion point.
void ProjectEditPass::module_list_line(const Kept& k) {
    const std::string& u = k.upper;
    const std::string& ext = k.ext;
    const ProjectLine& line = *k.line;
    const bool flavour_ext = ext == "kef" || ext == "bas" || ext == "old";
    if (begins(u, "FORM=") && doc_) {
        if (const std::optional<std::string> form_doc = hooks_->framework_form_doc(line)) {
            project_->push_back({{}, &line});
            doc(*form_doc);
            return;
        }
    }
    const auto with_ext = [&] { return OutLine{PathExtCut(line.text) + "." + e_.ext}; };
    if (flavour_ext && refers(u, "QN_PROC.")) {
        project_->push_back(with_ext());
        doc("Module=QN_PROC; QN_PROC." + e_.ext);
    } else if (flavour_ext && refers(u, "QN_RSMR.")) {
        project_->push_back(with_ext());
        doc("Module=QN_RSMR; QN_RSMR." + e_.ext);
    } else if (flavour_ext && msg_lib_on_ && !e_.msg_lib.empty() && refers(u, e_.msg_lib)) {
        project_->push_back(with_ext());
        doc("Module=QN_MSGL0; " + e_.msg_lib + e_.ext);
    } else if (flavour_ext && refers(u, "QN_MSGL0.")) {
        // The message library listed under its own name, though the analysis
        // found no module defining it (its file is missing or unreadable, as
        // the analysis has said): listed all the same, so that no run adds it
        // a second time.
        project_->push_back(with_ext());
        doc("Module=QN_MSGL0; QN_MSGL0." + e_.ext);
        msg_lib_on_ = true;
        hooks_->message_library_listed();
    } else if (ext == "fpr") {
        both_raw(k);
    } else if (ext == "psi") {
        project_->push_back({{}, &line});
    } else {
        project_->push_back({{}, &line});
        // Without the sub-project the path is still resolved where it could
        // climb above its drive's root, which is reported.
        if (doc_ || line.text.find("..") != std::string::npos) doc(hooks_->module_doc(line));
    }
}

// Where the form's own lines stand when they stand together, exactly as they
// would be written, before the end of the module list (own_in_place_ set); a
// second run then moves nothing.  Otherwise they go before the lines of the
// first form the project lists after this one (own_before_later_ set), so
// that a form generated after those forms (as when it failed in an earlier
// run) stands where a run of every form puts it; else just before the end of
// the module list.
std::size_t ProjectEditPass::own_place() {
    own_in_place_ = own_before_later_ = false;
    if (const std::optional<std::size_t> at = own_lines_at()) {
        own_in_place_ = true;
        return *at;
    }
    const std::size_t later = later_forms_lines();
    own_before_later_ = later < kept_.size();
    return later;
}

std::optional<std::size_t> ProjectEditPass::own_lines_at() const {
    const std::vector<std::string> own = own_lines();
    if (own_dropped_.size() != own.size() || own.empty()) return std::nullopt;
    const std::size_t at = own_dropped_.front().first;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own_dropped_[i].first != at || !same_member_line(own_dropped_[i].second->text, own[i], e_.keyword))
            return std::nullopt;
    if (list_end_ < at || at >= kept_.size()) return std::nullopt;
    return at;
}

// The first line of the module list that names the library or item-table
// module of a form the project lists after this one; kept_.size() when none
// does.  The later forms' names are gathered once, and each library or
// item-table line is looked up there by the names it could refer to, so that
// the search costs one pass over the lines however many forms follow.
std::size_t ProjectEditPass::later_forms_lines() const {
    std::unordered_set<std::string_view> later;  // their file names less extension, upper case
    bool after = false;
    for (const Kept& k : kept_) {
        if (!begins(k.upper, "FORM=")) continue;
        const std::string_view base = form_base_of(k.upper);
        if (after) {
            later.insert(base);
        } else {
            after = base == mod_upper_;
        }
    }
    if (later.empty()) return kept_.size();
    for (std::size_t i = 0; i < list_end_; ++i) {
        const Kept& k = kept_[i];
        if (k.ext != "fpr" && k.ext != "psi") continue;
        if (refers_to_any(k.upper, later, e_.keyword)) return i;
    }
    return kept_.size();
}

// The form's own module lines: its per-screen library and item-table modules
// and, in model coding, its screen-parts skeleton and message buffer.
std::vector<std::string> ProjectEditPass::own_lines() const {
    if (!e_.keyword) return {e_.rel + ".FPR", e_.rel + ".PSI"};
    const std::string& base = e_.form_base;
    const std::string& model_no = e_.model_no;
    std::vector<std::string> lines{"Module=" + base + "0001; " + e_.rel + ".FPR",
                                   "Module=" + base + "0002; " + e_.rel + ".PSI"};
    if (e_.model && !other_d_found_ && (e_.skeleton_written || d1_found_))
        lines.push_back("Module=" + base + "D0" + model_no + "; " + e_.rel + ".D" + model_no + "1");
    if (e_.model && !dem_found_ && (e_.des_written || des_found_))
        lines.push_back("Module=" + base + "0200; " + base + ".DES");
    return lines;
}

// The form's own lines, and its library's line of the documentation
// sub-project; lines left where they stood keep their bytes.
void ProjectEditPass::write_own() {
    if (own_in_place_) {
        for (const auto& dropped : own_dropped_) project_->push_back({{}, dropped.second});
    } else {
        for (const std::string& line : own_lines()) project_->push_back({line});
    }
    const std::string& mod = e_.mod_name;
    doc(e_.keyword ? "Module=" + mod + "0001; " + mod + ".FPR" : mod + ".FPR");
}

// The lines inserted before the end of the module list: the form's own lines
// (unless they stand where they are), then the framework modules the project
// lacks, then the class flavour's wide-character module and in-process server
// reference.
void ProjectEditPass::insert() {
    if (!own_in_place_ && !own_before_later_) write_own();
    const std::vector<FrameworkLine> framework = hooks_->framework_lines();
    if (!e_.keyword) return;
    for (const FrameworkLine& f : framework) {
        project_->push_back({f.line});
        doc("Module=" + f.module + "; " + f.module + "." + e_.ext);
    }
    if (!e_.wid_line.empty()) {
        project_->push_back({e_.wid_line});
        doc("Module=QN_WID; QN_WID.BAS");
    }
    if (!e_.server_reference.empty()) both(e_.server_reference);
}

}  // namespace korvale::analysis
