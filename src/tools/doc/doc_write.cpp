/*
 * Turns a form's analysis into its documentation file in two steps. DocMake renders the reports
 * into two texts, one for each side of the module list, and DocFinish later sets the module table
 * between them and writes the file. The gap lets the module list be settled after the other
 * reports are made. A vb::FileError from the writing does not reach the caller: it becomes a
 * logged message and sets output_failed.
 */
#include "tools/doc/doc_write.h"

#include <algorithm>

#include "analysis/analysis_driver.h"
#include "analysis/file_paths.h"
#include "tools/fault_text.h"
#include "vb/errors.h"
#include "vb/file_io.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::tools {

// Any value other than "0" selects the long layout.
bool DocLongLayout(const DocEnv& env) { return env.a.settings.G_LongItemN != "0"; }

void DocTableOut(const DocEnv& env, DocLines& G_DocNo, const DocTable& table) {
    DocTableWrite(G_DocNo, table, env.a.project.G_FormFile, env.a.project.G_ProjPath);
}

std::string DocFilePath(vb::FileStore& files, const analysis::AnalysisState& a) {
    return analysis::CompanionPath(files, a.folders.G_DocPath, a.project.G_FormPathNoExt, ".DOC");
}

namespace {

std::string joined(const DocLines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // The last line gets its ending too, and append_lines relies on this to restore the same
        // lines.
        text += "\r\n";
    }
    return text;
}

void append_lines(DocLines& lines, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        // find gives npos when no line end is left, and min turns that into the end of the text.
        // "A\r\n\r\n" yields "A" and an empty line, with no extra line after the final CR LF.
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
}

}  // namespace

DocFile DocMake(const DocEnv& env) {
    DocLines before, after;
    if (env.shell.G_Spec == "pqm") {
        // What goes into before stands ahead of the module list, what goes into after behind it;
        // the order of the calls is the order in the file.
        DocSummaryFlags(env, before);
        DocModuleRtnTables(env, after);
    } else {
        DocSummary(env, before);
        DocItemRtnList(env, after);
        DocRtnTables(env, after);
        DocObjectList(env, after);
    }
    // The last member only chooses the wording of the message in DocFinish when the path cannot be
    // used.
    return {DocFilePath(env.messages.files, env.a), env.a.project.G_FormFile, env.a.project.G_ProjPath,
            joined(before),  joined(after), analysis::FolderSet(env.a.folders.G_DocPath)};
}

void DocFinish(const DocFile& doc, const std::vector<std::string>& modules, const runtime::ShellValues& shell,
               analysis::MessageLog& messages) {
    DocFinish(doc, DocModuleTableOf(shell, modules), shell, messages);
}

void DocFinish(const DocFile& doc, const DocTable& module_table, const runtime::ShellValues& shell,
               analysis::MessageLog& messages) {
    const std::string& path = doc.path;
    // Checked before any line is assembled; a nonzero fault is an error number that errno_reason
    // can put into words.
    if (const int fault = analysis::output_fault(path); fault != 0) {
        // Beside the form, where no DocPath is set, the file itself and the
        // reason are named.
        analysis::MsgBoxLog(messages,
                            doc.folder_from_ini ? "INI ファイルの DocPath の指定 " + path +
                                                      " に誤りがあるために、ドキュメントの出力ができません。"
                                                : "ドキュメント " + path + " がオープンできないため、出力できません。" +
                                                      shell.G_CrLf + "(" + vb::io::errno_reason(fault) + ")",
                            48);
        messages.state.output_failed = true;
        return;
    }

    DocLines G_DocNo;
    append_lines(G_DocNo, doc.before);
    DocTableWrite(G_DocNo, module_table, doc.G_FormFile, doc.G_ProjPath);
    append_lines(G_DocNo, doc.after);

    // The old file is replaced only once the whole new text is on disk.
    try {
        messages.files.write_text(path, G_DocNo);
    } catch (const vb::FileError& e) {
        DocWriteFailed(path, e, shell, messages);
    }
}

void DocWriteFailed(const std::string& path, const vb::FileError& e, const runtime::ShellValues& shell,
                    analysis::MessageLog& messages) {
    analysis::MsgBoxLog(messages,
                        "ドキュメント " + path + " の出力中にエラーが発生しました。" + shell.G_CrLf + "(" + FaultText(e) +
                            ")",
                        48);
    // The message alone does not mark the run; this flag does, as in the branch of DocFinish that
    // returns early.
    messages.state.output_failed = true;
}

// Fits when the project's members will not change after the analysis, since G_Module is taken as
// it stands now.
void DocWrite(DocEnv& env) { DocFinish(DocMake(env), env.a.project.G_Module, env.shell, env.messages); }

}  // namespace korvale::tools
