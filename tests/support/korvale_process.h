// The korvale program run as a user runs it, for the end-to-end tests: a child
// process with its own program folder, working folder and standard error file,
// and no display.  Header only: only the binaries that build the program use it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"

namespace korvale::test_support {

struct KorvaleOutcome {
    int status = -1;     // exit status; -1 when it did not end by itself
    std::string errors;  // standard error
    std::string output;  // standard output, when it was asked for
};

// Runs korvale with args, KORVALE_HOME = home, in folder cwd, without a
// display, its standard error written to err_file (and its standard output
// to out_file when one is given); killed after a minute (a run must never
// wait).
inline KorvaleOutcome RunKorvale(const std::vector<std::string>& args, const std::filesystem::path& home,
                                 const std::filesystem::path& cwd, const std::filesystem::path& err_file,
                                 const std::filesystem::path& out_file = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::setenv("KORVALE_HOME", home.c_str(), 1);
        ::unsetenv("DISPLAY");
        if (!std::freopen(err_file.c_str(), "w", stderr)) ::_exit(126);
        if (!out_file.empty() && !std::freopen(out_file.c_str(), "w", stdout)) ::_exit(126);
        std::string program = KORVALE_BINARY;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{program.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    KorvaleOutcome out;
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
            if (WIFEXITED(wstatus)) out.status = WEXITSTATUS(wstatus);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    out.errors = ReadFileBytes(err_file);
    if (!out_file.empty()) out.output = ReadFileBytes(out_file);
    return out;
}

}  // namespace korvale::test_support
