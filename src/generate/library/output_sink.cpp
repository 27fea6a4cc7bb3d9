#include "generate/library/output_sink.h"

#include "analysis/file_paths.h"
#include "vb/errors.h"
#include "vb/text_file.h"

namespace korvale::generate {

OutputSink::OutputSink(std::filesystem::path path, vb::Cp932Forms forms)
    : path_(std::move(path)), forms_(std::move(forms)) {}

void OutputSink::append_text(std::string_view text) {
    try {
        bytes_ += vb::utf8_to_cp932(text, &forms_);
        return;
    } catch (const vb::Cp932Error& e) {
        if (fault_.empty()) {
            fault_line_ = lines_ + 1;
            fault_ = e.detail() + " は Shift-JIS で書けません";
        }
    }
    // Write what can be written, one character at a time, "?" for the rest.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        vb::utf8_next_char(text, pos);
        try {
            bytes_ += vb::utf8_to_cp932(text.substr(start, pos - start), &forms_);
        } catch (const vb::Cp932Error&) {
            bytes_ += '?';
        }
    }
}

void OutputSink::put(std::string_view text) {
    append_text(text);
    open_line_ = true;
}

void OutputSink::print(std::string_view text) {
    append_text(text);
    bytes_ += "\r\n";
    open_line_ = false;
    ++lines_;
}

void OutputSink::print_raw(std::string_view cp932_bytes) {
    bytes_ += cp932_bytes;
    bytes_ += "\r\n";
    open_line_ = false;
    ++lines_;
}

void OutputSink::commit(const std::filesystem::path& work_path) const {
    if (failed()) throw vb::FileError(path_.string(), static_cast<int>(fault_line_), fault_);
    const bool was_read_only = lock && analysis::clear_read_only(path_.string());
    try {
        vb::replace_file(path_, bytes_, work_path);
    } catch (const vb::FileError&) {
        if (was_read_only) analysis::set_read_only(path_.string());
        throw;
    }
    if (lock) analysis::set_read_only(path_.string());
}

}  // namespace korvale::generate
