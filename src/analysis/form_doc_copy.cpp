/*
 * Copies selected parts of a form module into another folder in one pass over its lines.
 * FormDocCopy checks the folder, the version line and that source and target differ before it
 * opens the target. The loop is then in one of three states: inside the form description, between
 * procedures, or inside a marked procedure whose closing line end_statement holds. Copied lines
 * gather in the output VbFile and reach the disk through close_output.
 */
#include "analysis/form_doc_copy.h"

#include <filesystem>
#include <system_error>

#include "analysis/file_paths.h"
#include "analysis/module_scan.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::analysis {

namespace {

constexpr const char* kCrLf = "\r\n";

bool begins(std::string_view text, std::string_view head) { return text.rfind(head, 0) == 0; }

// The markers are in capitals, so the caller must pass the line in upper case.
bool is_hand_made(std::string_view upper_line) {
    return upper_line.find("'HANDMADE") != std::string_view::npos ||
           upper_line.find("'HAND MADE") != std::string_view::npos;
}

// Writes the copy; a failure is reported with the copy's path.
void close_output(MessageLog& m, VbFile& out, const std::string& description) {
    try {
        out.Close();
    } catch (const vb::FileError& e) {
        MsgBoxLog(m, description + " \"" + out.Path().string() + "\" に書き込めません。" + kCrLf + "   (" + e.what() + ")", 48);
    }
}

}  // namespace

void FormDocCopy(MessageLog& m, const std::string& G_DocVbpPath, const std::string& form_path) {
    // A lone separator is the folder key left unset: there is no place for a copy.
    if (G_DocVbpPath.empty() || G_DocVbpPath == "\\" || G_DocVbpPath == "/") return;
    const std::string& product = m.shell.G_ProductName;
    const std::string file_name = PathFileName(form_path);

    VbFile in;
    if (FileOpenMsg(m, m.files, form_path, OpenMode::Input, in, product + " ﾌｫｰﾑ") != 0) return;
    const std::string first = in.Eof() ? std::string() : in.LineInput();
    const std::string version = vb::UCase(vb::Left(first, 12));
    if (version != "VERSION 4.00" && version != "VERSION 5.00") {
        MsgBoxLog(m,
                  product + " ﾌｫｰﾑ " + form_path + " が Visual Basic " + m.shell.G_VbVer +
                      ".0 の形式に合っていません｡ ",
                  48);
        return;
    }

    // The copy must never take the place of the form it is made from.
    const std::string out_description = "ﾄﾞｷｭﾒﾝﾀ向け " + product + " ﾌｫｰﾑ";
    const std::string out_path = G_DocVbpPath + file_name;
    std::error_code ec;
    // Both sides are resolved host paths, so a target that differs only in case is still
    // recognised. When the target does not exist yet, equivalent answers false and the copy goes
    // on.
    if (std::filesystem::equivalent(resolve_path(m.files, out_path), in.Path(), ec)) {
        MsgBoxLog(m, out_description + " \"" + resolve_path(m.files, out_path) + "\" が元のフォームと同じファイルなので、作成しません。", 48);
        return;
    }
    VbFile out;
    if (FileOpenMsg(m, m.files, out_path, OpenMode::Output, out, out_description) != 0) return;
    out.SetForms(in.Content().forms);
    out.Print(first);

    // The form description: Begin ... End blocks.
    int depth = 0;
    bool fault = false;
    bool in_description = true;
    std::string end_statement;  // of the hand-made procedure being copied
    while (!in.Eof() && !fault) {
        const std::string line = in.LineInput();
        if (in_description) {
            out.Print(line);
            const std::string upper = vb::UCase(vb::LTrim(line));
            // The blank after BEGIN keeps BeginProperty out of the count, and EndProperty is not
            // equal to END. A form with one text box takes depth through 1, 2, 1 and 0.
            if (begins(upper, "BEGIN ") && vb::Len(upper) > 6) {
                ++depth;
            } else if (upper == "END") {
                --depth;
                if (depth < 0) fault = true;
                if (depth == 0) in_description = false;
            }
            continue;
        }
        // Tested before end_statement, so an Attribute line is copied even from a procedure that
        // is not marked.
        if (begins(vb::UCase(line), "ATTRIBUTE ")) {
            out.Print(line);
            continue;
        }
        if (!end_statement.empty()) {
            out.Print(line);
            const std::string upper = vb::UCase(vb::Trim(line));
            // The second test accepts a closing line with something behind it, such as "End Sub
            // 'note".
            if (upper == end_statement || begins(upper, end_statement + " ")) {
                out.Print("");
                end_statement.clear();
            }
            continue;
        }
        std::string header = vb::UCase(vb::LTrim(line));
        // Taken before header is handed to ProcKindGet, so the search for the marker sees the
        // whole line whatever that call does to header.
        const std::string upper_line = header;
        const std::string kind = ProcKindGet(header);
        if (!kind.empty() && is_hand_made(upper_line)) {
            out.Print(line);
            end_statement = "END " + kind;
        }
    }
    // An End too many, a Begin left open or a marked procedure without its closing line ends here.
    // The lines copied so far are still written, and then the message follows.
    if (fault || depth > 0 || !end_statement.empty()) {
        close_output(m, out, out_description);
        MsgBoxLog(m, product + " ﾌｫｰﾑ " + form_path + " の内容が正しくありません。", 48);
        return;
    }
    close_output(m, out, out_description);
}

}  // namespace korvale::analysis
