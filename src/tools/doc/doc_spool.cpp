/*
 * Parks the two report texts of each documentation in one unnamed scratch file and reads them back
 * on request. hold appends both texts after the bytes already in use and notes their place in the
 * Held; restore reads from that place, so it needs the same spool, not cleared in between. Reads
 * and writes give explicit offsets, so no file position is shared between them.
 */
#include "tools/doc/doc_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "vb/errors.h"
#include "vb/file_io.h"

namespace korvale::tools {

namespace {

bool write_at(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too; retrying it could loop forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The bytes at offset; errno is set when it fails.
bool read_at(int fd, std::string& bytes, std::size_t size, std::uint64_t offset) {
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file does not set errno, so restore would otherwise report a stale reason.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DocSpool::~DocSpool() { clear(); }

void DocSpool::clear() {
    // The file has no name, so closing its only descriptor frees it. With tried_ reset, the next
    // hold makes a new one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    tried_ = full_ = false;
    size_ = 0;
}

DocSpool::Held DocSpool::hold(DocFile doc) {
    Held held{std::move(doc)};
    if (!tried_) {
        // Set before the attempt, so a folder that refuses the file is asked only once.
        tried_ = true;
        std::filesystem::path folder = std::filesystem::path(held.doc.path).parent_path();
        if (folder.empty()) folder = ".";
        // O_TMPFILE takes a directory, not a file name.
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd_ < 0 || full_) return held;
    const DocFile& d = held.doc;
    if (!write_at(fd_, d.before, size_) || !write_at(fd_, d.after, size_ + d.before.size())) {
        // The disk is full or failing: what the file holds stays there, the
        // rest in memory.
        full_ = true;
        return held;
    }
    held.spooled = true;
    held.offset = size_;
    held.before_size = d.before.size();
    held.after_size = d.after.size();
    // Moved only after both writes succeed. With size_ 100 and texts of 40 and 60 bytes, they lie
    // at 100 and 140 and size_ becomes 200.
    size_ += d.before.size() + d.after.size();
    // Swapped with empty strings, which frees their buffers (assigning an
    // empty string keeps them).
    std::string().swap(held.doc.before);
    std::string().swap(held.doc.after);
    return held;
}

void DocSpool::restore(Held& held) {
    if (!held.spooled) return;
    if (!read_at(fd_, held.doc.before, held.before_size, held.offset) ||
        !read_at(fd_, held.doc.after, held.after_size, held.offset + held.before_size)) {
        // Saved first, since later calls may change errno.
        const int e = errno;
        held.doc.before.clear();
        held.doc.after.clear();
        throw vb::FileError(held.doc.path, 0, vb::io::errno_reason(e));
    }
    held.spooled = false;
}

}  // namespace korvale::tools
