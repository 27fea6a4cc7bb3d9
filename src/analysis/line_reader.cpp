/*
 * Splits a file held whole in memory into lines and turns each into UTF-8 as it is taken. Both
 * forms of next call take, which moves the position and the line number, and then decode.
 */
#include "analysis/line_reader.h"

#include <string_view>

#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::analysis {

// The read uses the member path_, since the parameter has been moved from; path_ must therefore
// stay declared before bytes_.
LineReader::LineReader(vb::FileStore& files, std::string path) : path_(std::move(path)), bytes_(files.read(path_)) {}

LineReader::LineReader(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

bool LineReader::next(std::string& line) {
    std::string_view raw;
    if (!take(raw)) return false;
    decode(raw, line);
    return true;
}

bool LineReader::next(std::string& line, std::string& raw_line) {
    std::string_view raw;
    if (!take(raw)) return false;
    raw_line.assign(raw);
    decode(raw, line);
    return true;
}

bool LineReader::take(std::string_view& raw) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    // A final line end opens no further line: "a\r\nb\r\n" gives two lines, not an empty third.
    std::size_t next = end == std::string::npos ? bytes_.size() : end + 1;
    if (end == std::string::npos) end = bytes_.size();
    raw = std::string_view(bytes_.data() + pos_, end - pos_);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // The position and number move before decoding, so an error names the line that failed.
    pos_ = next;
    ++line_no_;
    return true;
}

void LineReader::decode(std::string_view raw, std::string& line) {
    // An ASCII line is its own text (and records no byte form): it goes into
    // line's own buffer.
    if (vb::IsAscii(raw)) {
        line.assign(raw);
        return;
    }
    try {
        line = vb::cp932_to_utf8(raw, &forms_);
    } catch (const vb::Cp932Error& e) {
        throw vb::FileError(path_, line_no_, e.what());
    }
}

}  // namespace korvale::analysis
