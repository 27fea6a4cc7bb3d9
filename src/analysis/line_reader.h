// Reads a Visual Basic text file (project file, form module) line by line, as
// Line Input # does: lines end in CR LF or a lone LF.  Each line is decoded
// from Shift-JIS only when it is taken, so a reader that stops early (at the
// end of a form description) never trips over bytes it does not need.
#pragma once

#include <string>
#include <string_view>

#include "vb/cp932.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::analysis {

class LineReader {
public:
    // Reads the whole file from the store; throws vb::FileError (line 0) when
    // it cannot be read.
    LineReader(vb::FileStore& files, std::string path);
    // Reads bytes already in memory; path names them in errors.
    LineReader(std::string path, std::string bytes);

    // Takes the next line into line (UTF-8, no line end); false at the end of
    // the file.  Throws vb::FileError naming the file and the line when the
    // line is not Shift-JIS.
    bool next(std::string& line);
    // The same, also giving the line's own bytes (Shift-JIS, no line end), for a
    // writer that copies lines it does not change byte for byte.
    bool next(std::string& line, std::string& raw);
    // No line left (EOF(n)).
    bool at_end() const { return pos_ >= bytes_.size(); }
    // Byte forms of duplicated characters in the lines taken so far.
    const vb::Cp932Forms& forms() const { return forms_; }

    // 1-based number of the line last taken; 0 before the first.
    int line_number() const { return line_no_; }
    const std::string& path() const { return path_; }

private:
    // Moves past the next line, giving its bytes; false at the end.
    bool take(std::string_view& raw);
    void decode(std::string_view raw, std::string& line);

    std::string path_;
    std::string bytes_;
    std::size_t pos_ = 0;
    int line_no_ = 0;
    vb::Cp932Forms forms_;
};

}  // namespace korvale::analysis
