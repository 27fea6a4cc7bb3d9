/*
 * Text is turned into code page 932 as it arrives and gathered in one byte string, while the count
 * of finished lines is kept beside it to place a fault. Encoding never throws to the generator:
 * the first character that cannot be written is remembered, and commit() or CommitOutputs() throws
 * it before the file store is called. Methods that add or exchange bytes must keep the line count
 * and the open-line mark in step with them.
 */
#include "generate/library/output_sink.h"

#include "vb/cp932.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::generate {

OutputSink::OutputSink(std::filesystem::path path, vb::Cp932Forms forms)
    : path_(std::move(path)), forms_(std::move(forms)) {}

void OutputSink::append_text(std::string_view text) {
    // ASCII is written as it is (no line the old file recorded is ASCII: those
    // hold a character with several byte forms).
    if (vb::IsAscii(text)) {
        bytes_.append(text);
        return;
    }
    try {
        bytes_ += vb::utf8_to_cp932(text, &forms_);
        return;
    } catch (const vb::Cp932Error& e) {
        if (fault_.empty()) {
            // The line being written is not counted yet, hence the 1. Later faults are dropped, so
            // the message names the first.
            fault_line_ = lines_ + 1;
            fault_ = e.detail() + " は Shift-JIS で書けません";
        }
    }
    // Write what can be written, one character at a time, "?" for the rest.
    std::size_t pos = 0;
    while (pos < text.size()) {
        // utf8_next_char moves pos past one whole character, so a character of several bytes
        // yields a single "?".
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

void OutputSink::append(const OutputSink& from, std::size_t begin, std::size_t end, vb::Long lines_before) {
    // A begin past the end of the other text throws std::out_of_range.
    const std::string_view part = std::string_view(from.bytes_).substr(begin, end - begin);
    if (part.empty()) return;
    const vb::Long first = lines_;
    vb::Long lines = 0;
    for (std::size_t at = part.find("\r\n"); at != std::string_view::npos; at = part.find("\r\n", at + 2)) ++lines;
    bytes_ += part;
    lines_ += lines;
    open_line_ = part.size() < 2 || part.substr(part.size() - 2) != "\r\n";
    const vb::Long fault_at = from.fault_line_ - lines_before;
    if (fault_.empty() && !from.fault_.empty() && fault_at > 0 && fault_at <= lines + (open_line_ ? 1 : 0)) {
        fault_ = from.fault_;
        fault_line_ = first + fault_at;
    }
}

// A recorded fault and its line number stay as they were, so a later commit still fails.
void OutputSink::replace_bytes(std::string bytes) {
    bytes_ = std::move(bytes);
    lines_ = 0;
    for (std::size_t at = bytes_.find("\r\n"); at != std::string::npos; at = bytes_.find("\r\n", at + 2)) ++lines_;
    open_line_ = !bytes_.empty() && (bytes_.size() < 2 || bytes_.compare(bytes_.size() - 2, 2, "\r\n") != 0);
}

void OutputSink::throw_fault() const {
    if (failed()) throw vb::FileError(path_.string(), static_cast<int>(fault_line_), fault_);
}

void OutputSink::commit(vb::FileStore& files, const std::filesystem::path& work) const {
    throw_fault();
    // The work argument goes before work_path.
    files.replace({{path_, bytes_, work.empty() ? work_path : work, lock, unlock}});
}

std::string OutputSink::take_bytes() {
    std::string bytes = std::move(bytes_);
    // A moved-from string has no certain content, so the bytes, count and open mark are reset
    // explicitly.
    replace_bytes({});
    return bytes;
}

void CommitOutputs(vb::FileStore& files, const std::vector<OutputSink*>& outputs) {
    // Every sink is tested before the first one is emptied, so a fault in a later output leaves
    // all texts in place. Once they are taken, a failed replace cannot be tried again from these
    // sinks.
    for (const OutputSink* out : outputs) out->throw_fault();
    // The texts are moved, not copied: a form's outputs may be megabytes.
    std::vector<vb::FileText> texts;
    texts.reserve(outputs.size());
    for (OutputSink* out : outputs) texts.push_back({out->path(), out->take_bytes(), out->work_path, out->lock, out->unlock});
    files.replace(texts);
}

}  // namespace korvale::generate
