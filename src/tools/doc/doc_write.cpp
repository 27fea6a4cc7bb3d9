#include "tools/doc/doc_write.h"

#include "analysis/analysis_driver.h"
#include "analysis/file_paths.h"
#include "tools/fault_text.h"
#include "vb/errors.h"
#include "vb/text_file.h"

namespace korvale::tools {

bool DocLongLayout(const DocEnv& env) { return env.a.settings.G_LongItemN != "0"; }

void DocTableOut(const DocEnv& env, DocLines& G_DocNo, const DocTable& table) {
    DocTableWrite(G_DocNo, table, env.a.project.G_FormFile, env.a.project.G_ProjPath);
}

std::string DocFilePath(const analysis::AnalysisState& a) {
    return analysis::CompanionPath(a.folders.G_DocPath, a.project.G_FormPathNoExt, ".DOC");
}

void DocWrite(DocEnv& env) {
    const std::string path = DocFilePath(env.a);
    if (analysis::output_fault(path) != 0) {
        analysis::MsgBoxLog(env.messages,
                            "INI ファイルの DocPath の指定 " + path +
                                " に誤りがあるために、ドキュメントの出力ができません。",
                            48);
        env.messages.state.output_failed = true;
        return;
    }

    DocLines G_DocNo;
    if (env.shell.G_Spec == "pqm") {
        DocSummaryFlags(env, G_DocNo);
        DocModuleList(env, G_DocNo);
        DocModuleRtnTables(env, G_DocNo);
    } else {
        DocSummary(env, G_DocNo);
        DocModuleList(env, G_DocNo);
        DocItemRtnList(env, G_DocNo);
        DocRtnTables(env, G_DocNo);
        DocObjectList(env, G_DocNo);
    }

    // The old file is replaced only once the whole new text is on disk.
    try {
        vb::write_text_file(path, G_DocNo);
    } catch (const vb::FileError& e) {
        analysis::MsgBoxLog(env.messages,
                            "ドキュメント " + path + " の出力中にエラーが発生しました。" + env.shell.G_CrLf + "(" +
                                FaultText(e) + ")",
                            48);
        env.messages.state.output_failed = true;
    }
}

}  // namespace korvale::tools
