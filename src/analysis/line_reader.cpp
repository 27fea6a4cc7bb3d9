#include "analysis/line_reader.h"

#include <string_view>

#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/text_file.h"

namespace korvale::analysis {

LineReader::LineReader(std::string path) : path_(std::move(path)), bytes_(vb::read_binary_file(path_)) {}

bool LineReader::next(std::string& line) {
    std::string raw;
    return next(line, raw);
}

bool LineReader::next(std::string& line, std::string& raw_line) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    std::size_t next = end == std::string::npos ? bytes_.size() : end + 1;
    if (end == std::string::npos) end = bytes_.size();
    std::string_view raw(bytes_.data() + pos_, end - pos_);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    pos_ = next;
    ++line_no_;
    raw_line.assign(raw);
    try {
        line = vb::cp932_to_utf8(raw, &forms_);
    } catch (const vb::Cp932Error& e) {
        throw vb::FileError(path_, line_no_, e.what());
    }
    return true;
}

}  // namespace korvale::analysis
