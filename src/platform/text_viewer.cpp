/*
 * Starts the viewer as a child process and keeps its pid until it has been collected. Each Show
 * first collects the children that have ended, so that they do not pile up as zombies; the
 * destructor does the same and leaves running viewers alone.
 */
#include "platform/text_viewer.h"

#include <algorithm>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include "vb/file_io.h"

extern char** environ;

namespace korvale::platform {

SpawnTextViewer::SpawnTextViewer(std::vector<std::string> command) : command_(std::move(command)) {}

SpawnTextViewer::~SpawnTextViewer() { reap_finished(); }

bool SpawnTextViewer::Show(const std::string& path) {
    reap_finished();
    last_error_.clear();
    if (command_.empty() || command_.front().empty()) {
        last_error_ = "no text viewer is set";
        return false;
    }
    std::vector<std::string> args = command_;
    args.push_back(!path.empty() && path.front() == '-' ? "./" + path : path);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers refer into args, so they are taken only once args is complete.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        last_error_ = command_.front() + ": " + vb::io::errno_reason(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SpawnTextViewer::reap_finished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid answers 0 for a running child, which stays listed; ECHILD means there is nothing
        // left to collect.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void SpawnTextViewer::wait_all() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace korvale::platform
