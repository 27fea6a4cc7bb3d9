// The low-level reading and writing that the text files, the replacements
// and the stores share: error texts of errno, descriptors, whole writes,
// whole reads and Shift-JIS lines.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vb/cp932.h"
#include "vb/file_layer.h"

namespace korvale::vb::io {

// The reason of an errno, as the messages give it.
std::string errno_reason(int e);

// A file descriptor closed on scope exit unless released; one opened for
// writing is closed through the file layer.
class Fd {
public:
    explicit Fd(int fd, bool written = true) : fd_(fd), written_(written) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)), written_(other.written_) {}
    ~Fd() {
        if (fd_ >= 0) written_ ? files().close(fd_) : ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(written_, other.written_);
        return *this;
    }
    int get() const { return fd_; }
    // Closes now and reports close's result (errno set on failure).
    bool close() {
        int fd = std::exchange(fd_, -1);
        return fd < 0 || files().close(fd) == 0;
    }

private:
    int fd_;
    bool written_;
};

// Writes all of bytes through the file layer; false (errno set) on failure.
bool write_all(int fd, std::string_view bytes);

// Shift-JIS bytes of the lines with CR LF; a fault throws FileError on line
// (first_line + index), or line 0 when first_line is 0.
std::string encode_lines(const std::vector<std::string>& lines, const std::filesystem::path& path,
                         const Cp932Forms* forms, int first_line);

// Opens the file on disk to read, without waiting (a named pipe would wait
// for a writer), into fd with its status in st; the errno of the failure
// (EISDIR for a folder), 0 when it is open.
int open_to_read(const std::filesystem::path& path, Fd& fd, struct stat& st);

// The file's bytes on disk; only a regular file is read.  Throws FileError.
// With status, the file's status as it was opened.
std::string read_disk(const std::filesystem::path& path, struct stat* status = nullptr);

// Calls visit(name) for every entry of the folder ("" is the current one)
// but . and ..; false when the folder cannot be listed.
bool list_folder(const std::string& folder, const std::function<void(std::string_view)>& visit);

}  // namespace korvale::vb::io
