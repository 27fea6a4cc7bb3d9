// Users' text files: Shift-JIS (code page 932) with CR LF line ends, read line by line
// as VB's Line Input # reads them and written as Print # writes them.  They are
// replaced through a store (file_store.h), atomically (atomic_replace.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vb/cp932.h"
#include "vb/errors.h"

namespace korvale::vb {

struct TextFileContent {
    std::vector<std::string> lines;   // UTF-8, without line ends
    bool ends_with_line_end = false;  // the last line was followed by CR LF or LF
    Cp932Forms forms;                 // byte forms the file used for duplicated characters
};

// Reads a text file.  Lines end in CR LF or a lone LF; a last line without a line end
// is still a line, and an empty file has no lines.  Throws FileError for a missing
// file, a folder, no permission, or bytes that are not Shift-JIS (with the line).
TextFileContent read_text_file(const std::filesystem::path& path);

// The same for bytes already read; path names the file in errors.
TextFileContent decode_text_file(std::string_view bytes, const std::filesystem::path& path);

// No file a VB project holds comes near this size; a larger one is refused
// rather than read into memory.
inline constexpr long long kMaxReadBytes = 64LL * 1024 * 1024;

// The whole file on disk as bytes (for binary property files).  Only a regular file is
// read: a folder, device or named pipe is refused, as is a file larger than
// kMaxReadBytes.  Throws FileError.
std::string read_binary_file(const std::filesystem::path& path);

// Shift-JIS bytes of the lines, each followed by CR LF.  Throws FileError naming
// path and the 1-based line that holds a character code page 932 cannot hold.
std::string encode_text_file(const std::vector<std::string>& lines, const std::filesystem::path& path,
                             const Cp932Forms* forms = nullptr);

// Appends the lines, each followed by CR LF, creating the file when missing (a log).
void append_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace korvale::vb
