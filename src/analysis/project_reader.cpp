#include "analysis/project_reader.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>

#include "analysis/file_paths.h"
#include "analysis/line_reader.h"
#include "vb/case_compare.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::analysis {
namespace {

constexpr const char* kCrLf = "\r\n";

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool starts_with_key(const std::string& upper_line, std::string_view key) {
    return upper_line.compare(0, key.size(), key) == 0;
}

// A folder written the Windows way: a drive path or a UNC path.
bool is_windows_folder(std::string_view dir) {
    if (dir.size() >= 2 && is_separator(dir[0]) && is_separator(dir[1])) return true;
    return dir.size() >= 2 && dir[1] == ':' && std::toupper(static_cast<unsigned char>(dir[0])) >= 'A' &&
           std::toupper(static_cast<unsigned char>(dir[0])) <= 'Z';
}

// The root of a folder: "C:\" of a drive folder, "\\server\" of a UNC folder,
// "/" of a host folder.
std::string root_of(const std::string& dir) {
    if (!dir.empty() && dir[0] == '/' && !(dir.size() > 1 && is_separator(dir[1]))) return "/";
    for (std::size_t i = 2; i < dir.size(); ++i)
        if (is_separator(dir[i])) return dir.substr(0, i + 1);
    return dir;
}

// The project folder as the base of member paths: a host folder is made
// absolute, so that climbing out of it ends at the real root.
std::string base_folder(const std::string& dir) {
    if (is_windows_folder(dir) || (!dir.empty() && dir[0] == '/')) return dir;
    std::error_code ec;
    const std::filesystem::path full =
        dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(std::filesystem::path(dir), ec);
    if (ec) return dir;
    std::string abs = full.lexically_normal().string();
    if (abs.empty() || abs.back() != '/') abs += '/';
    return abs;
}

bool is_upper_file(const std::string& upper_file, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (upper_file == n) return true;
    return false;
}

void fail_not_project(ProjectState& proj, RunError& err, const std::string& detail) {
    err.G_RunErr = kErrNotProject;
    err.G_RunErrText = proj.G_ProjPath + " は、プロジェクトファイルとはみなせません。";
    if (!detail.empty()) err.G_RunErrText += kCrLf + ("(" + detail + ")");
}

// Whether the file has the line that ends a project's member list.  A project
// file may list any number of members (a generated project of some hundred
// forms lists thousands of modules); what has no such line is no project
// file, and none of its lines is taken for a member: no path is resolved and
// no form offered.  Throws vb::FileError on a line that is not Shift-JIS.
bool has_end_key(LineReader reader, std::string_view G_VbVer) {
    std::string line;
    while (reader.next(line))
        if (VbpEndKeyChk(line, G_VbVer)) return true;
    return false;
}

}  // namespace

std::string member_path_normal(std::string_view path) {
    const bool rooted = !path.empty() && is_separator(path[0]);
    // Most paths have no name that is empty or begins with ".": as written.
    bool plain = !path.empty() && !is_separator(path.back());
    for (std::size_t i = rooted ? 1 : 0; plain && i < path.size(); ++i) {
        const bool begins = i == 0 || is_separator(path[i - 1]);
        if (begins && (path[i] == '.' || is_separator(path[i]))) plain = false;
    }
    if (plain) return std::string(path);
    // The names, each once: [begin, end) in path.
    std::vector<std::pair<std::size_t, std::size_t>> names;
    std::size_t climbs = 0;  // leading ".." kept
    for (std::size_t pos = rooted ? 1 : 0; pos <= path.size();) {
        std::size_t end = pos;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view name = path.substr(pos, end - pos);
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            } else if (!rooted) {
                ++climbs;
            }
        } else if (!name.empty() && name != ".") {
            names.emplace_back(pos, end);
        }
        pos = end + 1;
    }
    std::string out = rooted ? std::string(1, path[0]) : std::string();
    for (std::size_t i = 0; i < climbs; ++i) out += "..\\";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += '\\';
        out.append(path, names[i].first, names[i].second - names[i].first);
    }
    return out;
}

bool VbpEndKeyChk(std::string_view line, std::string_view G_VbVer) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, eq);
    if (G_VbVer == "4") return vb::SameUpper(key, "PROJWINSIZE") || vb::SameUpper(key, "NAME");
    if (G_VbVer == "5" || G_VbVer == "6") return vb::SameUpper(key, "ICONFORM") || vb::SameUpper(key, "STARTUP");
    return false;
}

namespace {

// VbpPathResolve; normal: with the "." and ".." names taken out first.
std::string resolve_member(std::string_view path_in, const std::string& source_line, const ProjectState& proj,
                           MessageLog& m, bool normal) {
    std::string path(path_in);
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return path;  // UNC path
    if (path.size() >= 2 && path[1] == ':' && std::toupper(static_cast<unsigned char>(path[0])) >= 'A' &&
        std::toupper(static_cast<unsigned char>(path[0])) <= 'Z')
        return path;  // drive path

    const std::string dir = base_folder(proj.G_ProjDir);
    const bool host = !is_windows_folder(dir);
    // One spelling for one member however it is written ("./A.FRM", "sub/../A.FRM"):
    // the messages name it so, and its folder is one folder.
    if (normal) path = member_path_normal(path);
    if (!path.empty() && is_separator(path[0])) {
        // From the root of the project's drive (on this machine, of the file
        // system), as the framework modules added from the program folder are.
        const std::string full = root_of(dir) + path.substr(1);
        return host ? resolve_path(m.files, full) : full;
    }
    std::string base = dir;
    if (path.compare(0, 2, "..") == 0) {
        const std::string root = root_of(dir);
        while (path.compare(0, 2, "..") == 0) {
            // Climb one folder level; above the root, stay at the root.
            do {
                if (!base.empty()) base.pop_back();
                if (base.empty() || base == "\\\\" || base == "//") {
                    if (!source_line.empty()) {
                        MsgBoxLog(m,
                                  "プロジェクトファイル " + proj.G_ProjPath + " の中の行 " + source_line +
                                      " の内容が異常です。" + kCrLf +
                                      "プロジェクトファイルを移動したときの処置が正しくなかったのかもしれません。",
                                  64);
                    }
                    base = root;
                    if (base.empty() || !is_separator(base.back())) base += host ? '/' : '\\';
                    break;
                }
            } while (!is_separator(base.back()));
            path.erase(0, std::min<std::size_t>(3, path.size()));
        }
    }
    std::string full = base + path;
    return host ? resolve_path(m.files, full) : full;
}

}  // namespace

std::string VbpPathResolve(std::string_view path, const std::string& source_line, const ProjectState& proj,
                           MessageLog& m) {
    return resolve_member(path, source_line, proj, m, true);
}

const std::string& FormPathAsWritten(const ProjectState& proj, const std::string& form_path) {
    const auto written = proj.forms_as_written.find(form_path);
    return written == proj.forms_as_written.end() ? form_path : written->second;
}

namespace {

// VbpRead; offer (when set) takes every form member; quiet: no message
// about a member path; modules (when set) gets the standard modules.
void vbp_read(ProjectState& proj, RunError& err, MessageLog& m, const std::function<void(const std::string&)>* offer,
              bool quiet, std::vector<std::string>* modules = nullptr) {
    proj.G_VbpRef3 = false;
    proj.G_VbpRefTxt.clear();
    proj.G_VbpRef1 = false;
    proj.G_VbpRef2 = false;
    proj.G_FormPath.clear();
    proj.G_ProjTitle.clear();
    proj.G_Module.clear();
    proj.G_Module.reserve(100);
    proj.forms_as_written.clear();

    std::optional<LineReader> reader;
    try {
        reader.emplace(m.files, resolve_path(m.files, proj.G_ProjPath));
    } catch (const vb::FileError& e) {
        err.G_RunErr = kErrProjectOpen;
        err.G_RunErrText =
            "プロジェクトファイル " + proj.G_ProjPath + " がオープンできません。" + kCrLf + "(" + e.reason() + ")";
        return;
    }

    const std::string& vb_ver = m.shell.G_VbVer;
    bool list_begun = false;
    std::string line;
    try {
        if (!has_end_key(*reader, vb_ver)) {
            fail_not_project(proj, err, "");
            return;
        }
        bool first = true;
        while (reader->next(line)) {
            std::string u = vb::UCase(line);
            if (first) {
                first = false;
                if (starts_with_key(u, "TYPE=")) continue;  // header line of VB 5 and 6 projects
            }
            if (VbpEndKeyChk(line, vb_ver)) {
                while (reader->next(line)) {
                    if (!starts_with_key(vb::UCase(line), "TITLE=")) continue;
                    std::string title = vb::Trim(vb::Mid(line, 7));
                    if (!title.empty() && title.front() == '"') title.erase(0, 1);
                    if (!title.empty() && title.back() == '"') title.pop_back();
                    proj.G_ProjTitle = title;
                    break;
                }
                return;
            }
            if (!list_begun) {
                list_begun = true;
                // The member keys of VB 5 and 6 projects: a project may begin
                // its member list with a user control, a property page or a
                // designer as well as with a form or module.
                proj.G_VbpType = false;
                for (const char* key : {"FORM=", "USERDOCUMENT=", "MODULE=", "CLASS=", "OBJECT=", "REFERENCE=",
                                        "USERCONTROL=", "PROPERTYPAGE=", "DESIGNER="})
                    if (starts_with_key(u, key)) proj.G_VbpType = true;
            }

            std::string path;
            std::string source_line;
            bool form = false;
            bool module = false;  // a standard module
            if (proj.G_VbpType) {
                if (starts_with_key(u, "FORM=")) {
                    path = vb::Trim(line.substr(5));
                    source_line = line;
                    form = true;
                } else if (starts_with_key(u, "USERDOCUMENT=")) {
                    path = vb::Trim(line.substr(13));
                    source_line = line;
                    form = true;
                } else if (starts_with_key(u, "MODULE=")) {
                    module = true;
                    const std::size_t semi = line.find(';');
                    if (semi == std::string::npos) {
                        path = vb::Trim(line.substr(7));  // a module line without its name
                        source_line = line;
                    } else {
                        path = vb::Trim(line.substr(semi + 1));
                        source_line = line.substr(0, semi);
                    }
                } else {
                    continue;  // Class=, Object=, Reference= and other keys
                }
            } else {
                path = vb::Trim(line);
                if (path.empty()) continue;
                source_line = line;
                // A plain list does not tell forms from modules: form modules and
                // user documents are known by their extension.
                const std::string ext = vb::UCase(PathExtGet(path));
                form = ext == "FRM" || ext == "DOB";
                module = ext == "BAS";
            }

            const std::string written = path;
            path = VbpPathResolve(path, quiet ? std::string() : source_line, proj, m);
            if (form && member_path_normal(written) != written) {
                std::string as_written = resolve_member(written, std::string(), proj, m, false);
                if (as_written != path) proj.forms_as_written.emplace(path, std::move(as_written));
            }
            const std::string file = vb::UCase(PathFileName(path));
            if (is_upper_file(file, {"QN_PROC.BAS", "QN_PROC.KEF", "QN_PROC.OLD"})) proj.G_VbpRef1 = true;
            if (is_upper_file(file, {"QN_RSMR.BAS", "QN_RSMR.KEF", "QN_RSMR.OLD"})) proj.G_VbpRef2 = true;
            if (!quiet && (file == "ZB_MODEL.BAS" || file == "RV_MODEL.BAS"))
                MsgBoxLog(m, "Rv_Model.bas はモデルモジュールですので、モジュール名を変更してください。", 64);
            if (form && offer) (*offer)(path);
            if (module && modules) modules->push_back(path);
            proj.G_Module.push_back(path);
        }
    } catch (const vb::FileError& e) {
        fail_not_project(proj, err, e.what());
        return;
    }
    fail_not_project(proj, err, "");  // the end of the member list was never found
}

}  // namespace

void VbpRead(ProjectState& proj, RunError& err, MessageLog& m, runtime::ShellHooks& hooks) {
    vbp_read(proj, err, m, &hooks.FormSlctAddItem, false);
}

std::vector<std::string> VbpMembers(const ProjectState& proj, MessageLog& m) {
    ProjectState read = proj;
    RunError err;
    vbp_read(read, err, m, nullptr, true);
    return err.failed() ? std::vector<std::string>() : read.G_Module;
}

std::vector<std::string> VbpStandardModules(const ProjectState& proj, MessageLog& m) {
    ProjectState read = proj;
    RunError err;
    std::vector<std::string> modules;
    vbp_read(read, err, m, nullptr, true, &modules);
    return err.failed() ? std::vector<std::string>() : modules;
}

}  // namespace korvale::analysis
