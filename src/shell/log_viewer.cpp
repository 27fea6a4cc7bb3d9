/*
 * Turns the viewer's default command into one whose program is an absolute path, then builds the
 * viewer from it. An empty vector stands for "nothing to start".
 */
#include "shell/log_viewer.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace korvale::shell {

std::vector<std::string> log_viewer_command(std::vector<std::string> command, std::string_view path_list) {
    if (command.empty() || command.front().empty()) return {};
    // A reference into the vector: assigning it below replaces the program and leaves the other
    // arguments in place.
    std::string& program = command.front();
    if (program.find('/') != std::string::npos) {
        if (program.front() != '/') return {};
        return command;
    }
    std::size_t start = 0;
    while (start <= path_list.size()) {
        std::size_t end = path_list.find(':', start);
        if (end == std::string_view::npos) end = path_list.size();
        const std::string_view folder = path_list.substr(start, end - start);
        // Advanced before the continue, or a skipped entry would be looked at forever; after the
        // last entry it passes size() and ends the loop.
        start = end + 1;
        if (folder.empty() || folder.front() != '/') continue;  // the current folder or a relative one
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code ec;
        // A folder can carry execute permission too, hence the test for a regular file; the error
        // code keeps an unreadable entry from throwing.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
            program = candidate.string();
            return command;
        }
    }
    return {};
}

std::unique_ptr<platform::TextViewer> make_log_viewer() {
    const char* path = std::getenv("PATH");
    return std::make_unique<platform::SpawnTextViewer>(
        log_viewer_command(platform::SpawnTextViewer::default_command(), path ? path : ""));
}

}  // namespace korvale::shell
