/*
 * Rewrites the path in one line of a VB project file so that it no longer depends on the project's
 * folder. The line is split into a head, which is kept, and a path; lines with other keys are
 * handed back untouched. A relative path is joined to the project's folder after its leading ".."
 * steps are taken off, with the drive root as the fallback.
 */
#include "generate/form/vbp_abs_path.h"

#include <algorithm>
#include <cctype>

#include "analysis/file_paths.h"
#include "vb/strings.h"

namespace korvale::generate::form {

namespace {

bool drive_letter(const std::string& p) {
    // The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte can be.
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

// The root of the drive a folder ("\" separated) lies on: "C:\", "\\server\share\",
// or "\" for a path of this host.
std::string drive_root(const std::string& folder) {
    if (drive_letter(folder)) return folder.substr(0, 2) + "\\";
    if (folder.rfind("\\\\", 0) == 0) {
        // The search starts after the two leading backslashes and finds the end of the server,
        // then of the share: "\\srv\pub\app\" gives "\\srv\pub\".
        std::size_t share_end = folder.find('\\', 2);
        if (share_end != std::string::npos) share_end = folder.find('\\', share_end + 1);
        return share_end == std::string::npos ? folder + "\\" : folder.substr(0, share_end + 1);
    }
    return "\\";
}

}  // namespace

std::string VbpAbsPathFun(analysis::MessageLog& m, const std::string& G_ProjPath, const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return line;
    const std::string key = vb::UCase(line.substr(0, eq));
    std::string head, path;
    const bool module = key == "MODULE" || key == "CLASS";
    if (key == "FORM" || key == "USERCONTROL" || key == "PROPERTYPAGE" || key == "USERDOCUMENT" ||
        key == "RELATEDDOC") {
        head = line.substr(0, eq + 1);
        path = vb::Trim(line.substr(eq + 1));
    } else if (module) {
        const std::size_t semi = line.find(';');
        // A module line without its name part has nothing to resolve.
        if (semi == std::string::npos) return line;
        // The semicolon is left out of the head here; the return statement puts "; " back.
        head = line.substr(0, semi);
        path = vb::Trim(line.substr(semi + 1));
    } else {
        return line;
    }

    std::string absolute;
    if (path.rfind("\\\\", 0) == 0 || drive_letter(path)) {
        absolute = path;
    } else {
        // Every "/" made a backslash (an ASCII byte is never part of another character).
        std::string project = G_ProjPath;
        std::replace(project.begin(), project.end(), '/', '\\');
        // The folder keeps its closing backslash, on which both the climb and the final joining
        // rely.
        const std::string folder = project.substr(0, project.size() - analysis::PathFileName(project).size());
        const std::string root = drive_root(folder);
        if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
            // From the root of the project's drive, as Windows reads it.
            absolute = root + path.substr(1);
        } else {
            std::string base = folder;
            while (path.rfind("..", 0) == 0) {
                // The closing backslash goes first, then the folder name: "C:\app\prj\" becomes
                // "C:\app\". From "C:\" nothing is left, which marks a step too far.
                if (!base.empty()) base.pop_back();
                while (!base.empty() && base.back() != '\\') base.pop_back();
                if (base.empty()) {
                    analysis::MsgBoxLog(m,
                                        "ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ " + G_ProjPath + " の中の行 " + (module ? head : line) +
                                            " の内容が異常です。" + m.shell.G_CrLf +
                                            "ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ を移動したときの処置が正しくなかったのかもしれません。",
                                        48);
                    // The climb goes on from the drive root, so a further ".." there is reported
                    // again.
                    base = root;
                }
                // Mid counts from 1, so this drops the three characters of "..\"; a bare ".."
                // leaves an empty path and ends the loop.
                path = vb::Mid(path, 4);
            }
            absolute = base + path;
        }
    }
    return module ? head + "; " + absolute : head + absolute;
}

std::string VbpAbsPathFun(GenContext& ctx, const std::string& line) {
    return VbpAbsPathFun(ctx.messages, ctx.a.project.G_ProjPath, line);
}

}  // namespace korvale::generate::form
