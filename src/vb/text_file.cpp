#include "vb/text_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "vb/errors.h"
#include "vb/file_io.h"
#include "vb/file_layer.h"

namespace korvale::vb {

namespace fs = std::filesystem;
using io::encode_lines;
using io::errno_reason;
using io::Fd;
using io::write_all;

std::string read_binary_file(const fs::path& path) { return io::read_disk(path); }

namespace {

// Lines ending in CR LF or a lone LF; a last line without a line end is still a line.
template <class Text>
std::vector<Text> split_lines(Text text, bool& ends_with_line_end) {
    std::vector<Text> lines;
    std::size_t start = 0;
    ends_with_line_end = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == Text::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    ends_with_line_end = !text.empty();
    return lines;
}

// Keeps the bytes of every line that holds a character with several byte forms.
// Neither CR nor LF is ever the second byte of a double-byte character, so the
// raw lines match the decoded ones one to one.
void record_lines_with_forms(TextFileContent& content, std::string_view bytes) {
    bool ends = false;
    const std::vector<std::string_view> raw = split_lines(bytes, ends);
    for (std::size_t i = 0; i < content.lines.size() && i < raw.size(); ++i) {
        const std::string& line = content.lines[i];
        for (std::size_t pos = 0; pos < line.size();) {
            if (content.forms.code.count(utf8_next_char(line, pos))) {
                content.forms.lines.emplace(line, raw[i]);
                break;
            }
        }
    }
}

}  // namespace

TextFileContent decode_text_file(std::string_view bytes, const fs::path& path) {
    TextFileContent content;
    std::string text;
    try {
        text = cp932_to_utf8(bytes, &content.forms);
    } catch (const Cp932Error& e) {
        // Neither LF nor CR is ever the second byte of a double-byte character, so the
        // line of the fault is found by counting LFs in the raw bytes.
        std::string_view before = bytes.substr(0, e.offset());
        int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        std::size_t line_start = before.rfind('\n');
        std::size_t column = e.offset() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
        throw FileError(path.string(), line,
                        "Shift-JIS として読めないバイト " + e.detail() + " があります (" + std::to_string(column) +
                            " バイト目)");
    }
    content.lines = split_lines(text, content.ends_with_line_end);
    if (!content.forms.code.empty()) record_lines_with_forms(content, bytes);
    return content;
}

TextFileContent read_text_file(const fs::path& path) { return decode_text_file(read_binary_file(path), path); }

std::string encode_text_file(const std::vector<std::string>& lines, const fs::path& path, const Cp932Forms* forms) {
    return encode_lines(lines, path, forms, 1);
}

void append_text_file(const fs::path& path, const std::vector<std::string>& lines) {
    std::string bytes = encode_lines(lines, path, nullptr, 0);
    Fd fd(files().open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw FileError(path.string(), 0, errno_reason(errno));
    if (!write_all(fd.get(), bytes) || !fd.close())
        throw FileError(path.string(), 0, "書き込めません: " + errno_reason(errno));
}
}  // namespace korvale::vb
