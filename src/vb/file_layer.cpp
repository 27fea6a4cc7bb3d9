/*
 * Sends file operations to Linux through one replaceable object, so that a run can be made to fail
 * or to stop at a chosen call. FaultLayer turns one counted call into an EIO failure, and
 * HoldLayer stops the process before or after listed calls. Each numbers the calls it watches from
 * 1 in a single sequence and can append them to a journal. The environment functions install a
 * layer when their variable is set; since only one layer is current, a later installation replaces
 * the earlier one.
 */
#include "vb/file_layer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace korvale::vb {

int FileLayer::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileLayer::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int FileLayer::flush(int fd) {
    // Only a hint to start the writing: a file system without it loses nothing.
    if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return 0;
    // These codes say that the call is not supported for this descriptor or file system, and count
    // as success. Others, such as EIO, reach the caller. Success does not mean that the data is on
    // disk; that takes sync().
    return errno == EINVAL || errno == ESPIPE || errno == ENOSYS || errno == EOPNOTSUPP ? 0 : -1;
}

int FileLayer::sync(int fd) { return ::fsync(fd); }

int FileLayer::close(int fd) { return ::close(fd); }

int FileLayer::rename(const char* from, const char* to) { return ::rename(from, to); }

int FileLayer::rename_with(const char* from, const char* to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int FileLayer::unlink(const char* path) { return ::unlink(path); }

int FileLayer::link(const char* from, const char* to) { return ::link(from, to); }

namespace {

FileLayer system_layer;
std::unique_ptr<FileLayer> replaced;
// Points at system_layer or at the object that replaced owns, so files() has a layer to return
// even before one is installed.
FileLayer* current = &system_layer;

// Counts write, flush, sync, close and both renames; open, unlink and link pass uncounted. A call
// chosen to fail is not carried out, except close.
class FaultLayer : public FileLayer {
public:
    // Counting starts at 1, so an n of 0 or below fails no call and leaves a layer that only
    // journals. The journal is opened directly, outside the count.
    FaultLayer(long n, const std::string& journal) : fail_at_(n) {
        if (!journal.empty()) journal_ = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    ~FaultLayer() override {
        if (journal_ >= 0) ::close(journal_);
    }

    int open(const char* path, int flags, mode_t mode) override {
        const int fd = FileLayer::open(path, flags, mode);
        // Remembered so that later calls, which know only the descriptor, can be journalled with a
        // path. A descriptor opened elsewhere shows as "?".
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
        // Closed for real even when a failure is to be reported, so that the descriptor does not
        // leak. errno is set afterwards because this close may change it.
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
        // The fault strikes once: with fail_at_ 3, calls 1 and 2 go through, 3 fails and 4 goes
        // through again.
        const bool fail = ++count_ == fail_at_;
        if (journal_ >= 0) {
            const std::string line =
                std::to_string(count_) + " " + call + " " + what + (fail ? " FAIL" : "") + "\n";
            [[maybe_unused]] const ssize_t n = ::write(journal_, line.data(), line.size());
        }
        // Set after the journal write, which could itself change errno.
        if (fail) errno = EIO;
        return fail;
    }

    long fail_at_;
    long count_ = 0;
    int journal_ = -1;
    std::map<int, std::string> paths_;
};

// Watches open, both renames, unlink and link; writes, syncs and closes are not counted. Its
// numbers therefore do not match those of FaultLayer for the same run.
class HoldLayer : public FileLayer {
public:
    HoldLayer(std::vector<long> before, std::vector<long> after, const std::string& journal)
        : before_(std::move(before)), after_(std::move(after)) {
        if (!journal.empty()) journal_ = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    ~HoldLayer() override {
        if (journal_ >= 0) ::close(journal_);
    }

    int open(const char* path, int flags, mode_t mode) override {
        const bool hold = count("open", path);
        return held_after(hold, FileLayer::open(path, flags, mode));
    }
    int rename(const char* from, const char* to) override {
        const bool hold = count("rename", std::string(from) + " " + to);
        return held_after(hold, FileLayer::rename(from, to));
    }
    int rename_with(const char* from, const char* to, unsigned flags) override {
        const bool hold = count((flags & RENAME_EXCHANGE) != 0 ? "exchange" : "rename", std::string(from) + " " + to);
        return held_after(hold, FileLayer::rename_with(from, to, flags));
    }
    int unlink(const char* path) override {
        const bool hold = count("unlink", path);
        return held_after(hold, FileLayer::unlink(path));
    }
    int link(const char* from, const char* to) override {
        const bool hold = count("link", std::string(from) + " " + to);
        return held_after(hold, FileLayer::link(from, to));
    }

private:
    // Counts the call and journals it; stops the process until it is
    // continued when the call is one to hold before.  True when the call is
    // one to hold after.  errno is kept for the caller.
    bool count(const char* call, const std::string& what) {
        const int saved = errno;
        ++count_;
        const auto listed = [this](const std::vector<long>& calls) {
            return std::find(calls.begin(), calls.end(), count_) != calls.end();
        };
        // A number may stand in both lists; the process then stops twice, once on each side of the
        // call.
        const bool before = listed(before_), after = listed(after_);
        if (journal_ >= 0) {
            const std::string line = std::to_string(count_) + " " + call + " " + what + (before ? " HOLD" : "") +
                                     (after ? " HOLD-AFTER" : "") + "\n";
            [[maybe_unused]] const ssize_t n = ::write(journal_, line.data(), line.size());
        }
        // The journal line is already written at this point, so whoever waits for the stop can
        // read which call is being held.
        if (before) ::raise(SIGSTOP);
        errno = saved;
        return after;
    }
    int held_after(bool hold, int result) {
        if (!hold) return result;
        // The caller will read errno to learn why the held call failed, so it must survive the
        // stop.
        const int saved = errno;
        ::raise(SIGSTOP);
        errno = saved;
        return result;
    }

    std::vector<long> before_, after_;
    long count_ = 0;
    int journal_ = -1;
};

}  // namespace

FileLayer& files() { return *current; }

bool system_file_layer() { return current == &system_layer; }

// Installing a layer destroys the previous one, so a reference obtained earlier from files() must
// not be used afterwards. A null layer brings back the system's own.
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
    // Text that is not a number converts to 0, which matches no call.
    use_file_layer(fault_layer(std::strtol(at, nullptr, 10), journal ? journal : ""));
}

std::unique_ptr<FileLayer> hold_layer(std::vector<long> before, std::vector<long> after, const std::string& journal) {
    return std::make_unique<HoldLayer>(std::move(before), std::move(after), journal);
}

void use_hold_layer_from_environment() {
    const char* at = std::getenv("KORVALE_HOLD_AT");
    if (at == nullptr || *at == '\0') return;
    std::vector<long> before, after;
    // A number holds before its call, and one followed by "a" holds after it: "3,5a,8" gives
    // before {3, 8} and after {5}. Parsing ends at the first item that is not a number, keeping
    // those already read, so "2,x,4" holds only at 2.
    for (const char* next = at; *next != '\0';) {
        char* end = nullptr;
        const long n = std::strtol(next, &end, 10);
        if (end == next) break;
        if (*end == 'a') {
            after.push_back(n);
            ++end;
        } else {
            before.push_back(n);
        }
        next = *end == ',' ? end + 1 : end;
    }
    const char* journal = std::getenv("KORVALE_HOLD_JOURNAL");
    use_file_layer(hold_layer(std::move(before), std::move(after), journal ? journal : ""));
}

}  // namespace korvale::vb
