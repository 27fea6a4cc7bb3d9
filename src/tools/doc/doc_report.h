// The fixed-width frame that every table of the documentation file shares:
//
//   <title text><form file>; <project path>)
//   (empty line)
//   ------------------  rule
//   <header>
//   ==================
//   <rows>
//   ------------------
//   <legend lines>
//   (two empty lines)
//
// Widths are display widths (LenWid: a double-byte character takes 2
// positions, a half-width katakana 1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace korvale::tools {

// The lines of the documentation file being written, in order.
using DocLines = std::vector<std::string>;

// The text followed by blanks until it fills n display positions; a text that
// already fills n or more is kept whole, so the rest of its row moves right.
std::string PadWid(std::string_view text, vb::Long n);
// Blanks, then the text: n display positions in all (a wider text whole).
std::string RightAlignWid(std::string_view text, vb::Long n);

// One table of a report.
struct DocTable {
    std::string title;  // the title text, ending in " ("
    vb::Long rule = 0;  // length of its rules
    std::string header;
    std::vector<std::string> rows;
    std::vector<std::string> legend;
};

// Writes the table, frame included.
void DocTableWrite(DocLines& G_DocNo, const DocTable& table, std::string_view G_FormFile,
                   std::string_view G_ProjPath);

}  // namespace korvale::tools
