#include "shell/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "analysis/message_log.h"
#include "vb/atomic_replace.h"
#include "vb/file_io.h"
#include "vb/file_layer.h"

namespace korvale::shell {

namespace {

namespace fs = std::filesystem;

// The lock file of a project: beside the project file as the file system
// names it, so that two runs naming one project by different paths (a linked
// folder, "..") share it.
std::string lock_path_of(const std::string& project_path) {
    std::error_code ec;
    fs::path project = fs::weakly_canonical(project_path, ec);
    if (ec) project = project_path;
    return project.string() + ".korvale-lock";
}

// What a lock file says of its run ("プロセス 1234、ホスト name"); empty for
// an empty or unreadable one.
std::string read_holder(int fd) {
    char buffer[256];
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (got <= 0) return {};
    std::string text(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string this_run() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string text = "プロセス " + std::to_string(::getpid());
    if (host[0] != '\0') text += "、ホスト " + std::string(host);
    return text + "\n";
}

bool same_file(int fd, const std::string& path) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Puts the file at from in place at to only when nothing stands there:
// link(2), or where the file system has no links, a rename that refuses to
// replace.  0, or the error.
int link_into_place(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno == EINVAL || errno == ENOSYS ? error : errno;
}

// This run's lock file before it stands at its place: made under a work name
// beside it, with the run's name written and on disk, and held, so that the
// lock file appears whole and held at once.
struct LockWork {
    std::string path;
    int fd = -1;
    ~LockWork() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
};

enum class Made { Held, NoFolder, Failed };

// Makes the work file of the lock file at lock_path: Held, NoFolder when no
// file can be made beside it, or Failed with error and, when the failure is
// not the lock's, what failed (the work file goes with work).
Made make_lock_work(LockWork& work, const std::string& lock_path, ProjectLock::LockCall lock_call, int& error,
                    std::string& what) {
    work.path = vb::work_file_path(lock_path).string();
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
    work.fd = vb::files().open(work.path.c_str(), flags, 0644);
    if (work.fd < 0 && errno == EEXIST && ::unlink(work.path.c_str()) == 0)  // this process's, left before
        work.fd = vb::files().open(work.path.c_str(), flags, 0644);
    if (work.fd < 0) {
        work.path.clear();
        return Made::NoFolder;
    }
    const std::string mine = this_run();
    if (!vb::io::write_all(work.fd, mine) || vb::files().sync(work.fd) != 0) {
        error = errno;
        what = "作業ファイル " + work.path + " に書き込めません: ";
        return Made::Failed;
    }
    while (lock_call(work.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        return Made::Failed;
    }
    return Made::Held;
}

}  // namespace

ProjectLock::~ProjectLock() { release(); }

void ProjectLock::release() {
    if (fd_ < 0) return;
    // Removed while still held: a run waiting on this file then finds it is
    // no longer the project's lock and makes a new one.  Only while the name
    // is still this run's file: another run's lock made there once this one
    // was taken away stays.
    if (same_file(fd_, path_)) vb::files().unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    project_.clear();
}

ProjectLock::Outcome ProjectLock::claim(const std::string& project_path, std::chrono::milliseconds wait) {
    const std::string path = lock_path_of(project_path);
    if (fd_ >= 0 && path == path_) return Outcome::Claimed;
    release();
    path_ = path;
    holder_.clear();
    reason_.clear();
    LockWork work;
    int error = 0;
    std::string what;
    switch (make_lock_work(work, path_, lock_call_, error, what)) {
        case Made::NoFolder:
            return Outcome::Unlocked;
        case Made::Failed:
            // No lock is to be had here (a file system without a lock manager,
            // or one where the run's name cannot be written): waiting would
            // not help.
            reason_ = what + vb::io::errno_reason(error);
            return Outcome::NoLocking;
        case Made::Held:
            break;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        error = link_into_place(work.path, path_);
        if (error == 0) {
            // The lock file stands, whole and held.
            std::swap(fd_, work.fd);
            project_ = project_path;
            return Outcome::Claimed;
        }
        if (error != EEXIST) {
            reason_ = vb::io::errno_reason(error);
            return Outcome::NoLocking;
        }
        int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        // Another user's run made it with no write permission for this one:
        // the lock needs none (but on NFS, where an exclusive lock needs a
        // descriptor open for writing, whose refusal then says so).
        if (fd < 0 && errno == EACCES) fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;  // released just now
        if (fd < 0) {
            reason_ = vb::io::errno_reason(errno);
            return Outcome::NoLocking;
        }
        if (lock_call_(fd, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            if (failure == EWOULDBLOCK) holder_ = read_holder(fd);
            ::close(fd);
            if (failure == EINTR) continue;
            if (failure != EWOULDBLOCK) {
                reason_ = vb::io::errno_reason(failure);
                return Outcome::NoLocking;
            }
            // Refused: nothing of this claim stands at the lock file's place.
            if (std::chrono::steady_clock::now() >= deadline) return Outcome::Busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (!same_file(fd, path_)) {  // removed or taken over by another run
            ::close(fd);
            continue;
        }
        // A file nobody holds: one a run that was stopped on the way left.
        // This run's own takes its place at once, held as it is; a run that
        // opened the old one finds it is no longer the lock file.
        holder_ = read_holder(fd);
        const bool replaced = vb::files().rename(work.path.c_str(), path_.c_str()) == 0;
        const int failure = errno;
        ::close(fd);
        if (!replaced) {
            reason_ = vb::io::errno_reason(failure);
            return Outcome::NoLocking;
        }
        work.path.clear();
        std::swap(fd_, work.fd);
        project_ = project_path;
        return holder_.empty() ? Outcome::Claimed : Outcome::TakenOver;
    }
}

std::string ProjectClaim(ProjectLock& lock, analysis::MessageLog& messages, const std::string& product,
                         const std::string& project_path, std::chrono::milliseconds wait) {
    switch (lock.claim(project_path, wait)) {
        case ProjectLock::Outcome::Claimed:
        case ProjectLock::Outcome::Unlocked:
            return {};
        case ProjectLock::Outcome::TakenOver:
            // A warning, told on standard error as well: the run that was
            // stopped may have left the project's files half done.
            analysis::MsgBoxLog(messages,
                                "中断された実行 (" + lock.holder() + ") が残したロックファイル " + lock.path() +
                                    " を引き継ぎました。",
                                48, true);
            return {};
        case ProjectLock::Outcome::NoLocking:
            analysis::MsgBoxLog(messages,
                                "プロジェクト " + project_path + " のロックファイル " + lock.path() +
                                    " をロックできません (" + lock.reason() +
                                    ")。" + messages.shell.G_CrLf + "ロックなしで処理を続けます。他の " + product +
                                    " の実行が同じプロジェクトを同時に処理しないようにしてください。",
                                48, true);
            return {};
        case ProjectLock::Outcome::Busy:
            break;
    }
    const std::string holder = lock.holder().empty() ? std::string() : " (" + lock.holder() + ")";
    return "プロジェクト " + project_path + " は、他の " + product + " の実行" + holder +
           " が処理中です。\r\n同じプロジェクトを同時に処理することはできません。その実行が終わってから、もう一度実行してください。\r\n(ロックファイル " +
           lock.path() + ")";
}

}  // namespace korvale::shell
