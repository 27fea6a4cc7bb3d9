#include "shell/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "analysis/message_log.h"
#include "vb/file_io.h"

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

// The file a claim made itself, by its identity: what it may remove when it
// gives up.
struct MadeFile {
    bool made = false;
    dev_t dev = 0;
    ino_t ino = 0;
    void note(int fd) {
        struct stat st {};
        made = ::fstat(fd, &st) == 0;
        dev = st.st_dev;
        ino = st.st_ino;
    }
    // Removes the lock file when it is still the one made and names no run:
    // a run that holds a lock file writes its name into it as it takes it,
    // so an empty file is nobody's but this claim's.
    void remove_if_unclaimed(const std::string& path) const {
        struct stat st {};
        if (made && ::stat(path.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino && st.st_size == 0)
            ::unlink(path.c_str());
    }
};

}  // namespace

ProjectLock::~ProjectLock() { release(); }

void ProjectLock::release() {
    if (fd_ < 0) return;
    // Removed while still held: a run waiting on this file then finds it is
    // no longer the project's lock and makes a new one.
    ::unlink(path_.c_str());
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
    const auto deadline = std::chrono::steady_clock::now() + wait;
    MadeFile made;
    for (;;) {
        bool created = true;
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) continue;  // released just now
        }
        if (fd < 0) return Outcome::Unlocked;
        if (created) made.note(fd);
        if (lock_call_(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) {
                ::close(fd);
                continue;
            }
            if (error != EWOULDBLOCK) {
                // No lock is to be had here at all (a network file system
                // without a lock manager): waiting would not help, and the
                // file this run made would stay behind naming nobody.
                if (created && same_file(fd, path_)) ::unlink(path_.c_str());
                ::close(fd);
                reason_ = vb::io::errno_reason(error);
                return Outcome::NoLocking;
            }
            holder_ = read_holder(fd);
            ::close(fd);
            if (std::chrono::steady_clock::now() >= deadline) {
                // Refused: a lock file this claim made and no run took is not left behind.
                made.remove_if_unclaimed(path_);
                return Outcome::Busy;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (!same_file(fd, path_)) {  // removed by the run that held it
            ::close(fd);
            continue;
        }
        // A file nobody holds that names a run: one that was stopped on the way.
        holder_ = created ? std::string() : read_holder(fd);
        const std::string mine = this_run();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, mine.data(), mine.size(), 0) < 0) {
            // The lock holds by the flock alone; its text only informs.
        }
        fd_ = fd;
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
            analysis::MsgBoxLog(messages,
                                "中断された実行 (" + lock.holder() + ") が残したロックファイル " + lock.path() +
                                    " を引き継ぎました。",
                                64, true);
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
