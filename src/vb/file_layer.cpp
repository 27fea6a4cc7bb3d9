#include "vb/file_layer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace korvale::vb {

int FileLayer::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileLayer::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int FileLayer::flush(int fd) {
    // Only a hint to start the writing: a file system without it loses nothing.
    if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return 0;
    return errno == EINVAL || errno == ESPIPE || errno == ENOSYS || errno == EOPNOTSUPP ? 0 : -1;
}

int FileLayer::sync(int fd) { return ::fsync(fd); }

int FileLayer::close(int fd) { return ::close(fd); }

int FileLayer::rename(const char* from, const char* to) { return ::rename(from, to); }

int FileLayer::rename_with(const char* from, const char* to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

namespace {

FileLayer system_layer;
std::unique_ptr<FileLayer> replaced;
FileLayer* current = &system_layer;

class FaultLayer : public FileLayer {
public:
    FaultLayer(long n, const std::string& journal) : fail_at_(n) {
        if (!journal.empty()) journal_ = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    ~FaultLayer() override {
        if (journal_ >= 0) ::close(journal_);
    }

    int open(const char* path, int flags, mode_t mode) override {
        const int fd = FileLayer::open(path, flags, mode);
        if (fd >= 0) paths_[fd] = path;
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (fails("write", path_of(fd))) return -1;
        return FileLayer::write(fd, data, size);
    }
    int flush(int fd) override {
        if (fails("flush", path_of(fd))) return -1;
        return FileLayer::flush(fd);
    }
    int sync(int fd) override {
        if (fails("sync", path_of(fd))) return -1;
        return FileLayer::sync(fd);
    }
    int close(int fd) override {
        const bool fail = fails("close", path_of(fd));
        paths_.erase(fd);
        const int result = FileLayer::close(fd);
        if (fail) {
            errno = EIO;
            return -1;
        }
        return result;
    }
    int rename(const char* from, const char* to) override {
        if (fails("rename", std::string(from) + " " + to)) return -1;
        return FileLayer::rename(from, to);
    }
    int rename_with(const char* from, const char* to, unsigned flags) override {
        if (fails("rename", std::string(from) + " " + to)) return -1;
        return FileLayer::rename_with(from, to, flags);
    }

private:
    std::string path_of(int fd) const {
        const auto at = paths_.find(fd);
        return at == paths_.end() ? "?" : at->second;
    }
    // Counts the call and tells whether it is the one to fail (errno set).
    bool fails(const char* call, const std::string& what) {
        const bool fail = ++count_ == fail_at_;
        if (journal_ >= 0) {
            const std::string line =
                std::to_string(count_) + " " + call + " " + what + (fail ? " FAIL" : "") + "\n";
            [[maybe_unused]] const ssize_t n = ::write(journal_, line.data(), line.size());
        }
        if (fail) errno = EIO;
        return fail;
    }

    long fail_at_;
    long count_ = 0;
    int journal_ = -1;
    std::map<int, std::string> paths_;
};

}  // namespace

FileLayer& files() { return *current; }

bool system_file_layer() { return current == &system_layer; }

void use_file_layer(std::unique_ptr<FileLayer> layer) {
    replaced = std::move(layer);
    current = replaced ? replaced.get() : &system_layer;
}

std::unique_ptr<FileLayer> fault_layer(long n, const std::string& journal) {
    return std::make_unique<FaultLayer>(n, journal);
}

void use_fault_layer_from_environment() {
    const char* at = std::getenv("KORVALE_FAULT_AT");
    if (at == nullptr || *at == '\0') return;
    const char* journal = std::getenv("KORVALE_FAULT_JOURNAL");
    use_file_layer(fault_layer(std::strtol(at, nullptr, 10), journal ? journal : ""));
}

}  // namespace korvale::vb
