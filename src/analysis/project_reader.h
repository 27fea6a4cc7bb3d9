// The project file (.VBP): its member list (form modules, user documents, code
// modules) with paths resolved against the project folder, the framework
// library modules it lists, and its title.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/message_log.h"
#include "analysis/run_error.h"
#include "runtime/shell_hooks.h"

namespace korvale::analysis {

// The project's and the current form's paths.  Folders end in a separator.
struct ProjectState {
    std::string G_ProjPath;       // the project file
    std::string G_ProjDir;        // its folder
    std::string G_FormPath;       // the form module being analysed
    std::string G_FormPathNoExt;  // G_FormPath less its extension
    std::string G_FormFile;       // file name of G_FormPath
    std::string G_FormDir;        // folder of G_FormPath

    std::vector<std::string> G_Module;  // every member, in file order (G_ModuleC is its size)
    bool G_VbpType = false;   // the member list is in keyed form (Form=, Module=, ...)
    bool G_VbpRef1 = false;   // the project lists QN_PROC (.BAS, .KEF or .OLD)
    bool G_VbpRef2 = false;   // the project lists QN_RSMR
    bool G_VbpRef3 = false;   // set by the module scan: the message library was met
    std::string G_VbpRefTxt;  // set by the module scan
    std::string G_ProjTitle;  // the Title line's value, quotes removed
    // In a run that holds its replacements to its end, the project file's
    // bytes as the forms generated so far leave it (the run writes it at its
    // end); none while the file on disk is as the run leaves it.
    std::optional<std::string> held_text;
    // The form members whose path as the project file writes it has "." or
    // ".." names ("\.\TOKUI.FRM"): by the path the run names them by, that
    // path resolved as written, from which their module lines are written.
    std::map<std::string, std::string> forms_as_written;
    bool operator==(const ProjectState&) const = default;
};

// Reads G_ProjPath: fills the member list, offers every form module and user
// document to the form selection (hooks.FormSlctAddItem), and takes the title.
// The member list may be of any length.  Failure leaves 16385 (not opened) or
// 16386 (not a project file: no line ends its member list; or not Shift-JIS)
// in err; a file without the end of its member list yields no member at all.
void VbpRead(ProjectState& proj, RunError& err, MessageLog& m, runtime::ShellHooks& hooks);

// The members of the project file G_ProjPath as it stands now, read as
// VbpRead reads them but without a word or any other effect; empty when it
// cannot be read.
std::vector<std::string> VbpMembers(const ProjectState& proj, MessageLog& m);
// Of those the standard modules: the Module= lines (in a plain list, the
// ".BAS" members).
std::vector<std::string> VbpStandardModules(const ProjectState& proj, MessageLog& m);

// The full path of a member path as the project file writes it.  A path that
// climbs above the root is resolved from the root, with an information
// message naming source_line (none when source_line is empty).  Paths under a
// host folder are resolved to the spelling on disk, without regard to case.
std::string VbpPathResolve(std::string_view path, const std::string& source_line, const ProjectState& proj,
                           MessageLog& m);

// The path a form's module lines are written from: the form's path as the
// project file writes it (VbpRead keeps it), else form_path.
const std::string& FormPathAsWritten(const ProjectState& proj, const std::string& form_path);

// A member path with its "." names and each name followed by ".." taken
// out, as Windows reads a path: "sub\..\.\A.FRM" is "A.FRM".  The ".."
// left at its beginning climb from the project folder; those after a root
// stay at the root.  The separators of a path changed become "\"; a path
// with nothing to take out comes back as written.
std::string member_path_normal(std::string_view path);

// True when the key of the line ends the member list (ICONFORM or STARTUP for
// Visual Basic 5 and 6, PROJWINSIZE or NAME for 4).
bool VbpEndKeyChk(std::string_view line, std::string_view G_VbVer);

}  // namespace korvale::analysis
