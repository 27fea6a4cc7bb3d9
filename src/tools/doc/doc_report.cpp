/*
 * Builds report lines as fixed-width text, measuring every column in display positions and
 * appending framed tables to the caller's list, where nothing already written is touched.
 */
#include "tools/doc/doc_report.h"

#include "vb/display_width.h"

namespace korvale::tools {

std::string PadWid(std::string_view text, vb::Long n) {
    std::string out(text);
    const vb::Long width = vb::LenWid(text);
    // The test also guards the cast: a negative n - width would become a huge unsigned count.
    if (width < n) out.append(static_cast<std::size_t>(n - width), ' ');
    return out;
}

std::string RightAlignWid(std::string_view text, vb::Long n) {
    const vb::Long width = vb::LenWid(text);
    std::string out;
    if (width < n) out.assign(static_cast<std::size_t>(n - width), ' ');
    out += text;
    return out;
}

void DocTableWrite(DocLines& G_DocNo, const DocTable& table, std::string_view G_FormFile,
                   std::string_view G_ProjPath) {
    const auto rule = static_cast<std::size_t>(table.rule);
    std::string title = table.title;
    title += G_FormFile;
    title += "; ";
    title += G_ProjPath;
    // Closes the parenthesis that table.title leaves open: "X (" with A.FRM and C:\P.MAK gives "X
    // (A.FRM; C:\P.MAK)".
    title += ")";
    G_DocNo.push_back(std::move(title));
    G_DocNo.emplace_back();
    G_DocNo.emplace_back(rule, '-');
    G_DocNo.push_back(table.header);
    G_DocNo.emplace_back(rule, '=');
    G_DocNo.insert(G_DocNo.end(), table.rows.begin(), table.rows.end());
    G_DocNo.emplace_back(rule, '-');
    G_DocNo.insert(G_DocNo.end(), table.legend.begin(), table.legend.end());
    G_DocNo.emplace_back();
    G_DocNo.emplace_back();
}

}  // namespace korvale::tools
