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
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace korvale::test_support {

struct KorvaleOutcome {
    int status = -1;     // exit status; -1 when it did not end by itself
    std::string errors;  // standard error
    std::string output;  // standard output, when it was asked for
};

// Runs a program with its arguments, no shell between (a path with blanks or
// quotes in it is one argument); its exit status, -1 when it did not exit by
// itself or could not be started.
inline int RunProgram(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) return -1;
    return WEXITSTATUS(wstatus);
}

// How a run is started beyond its arguments: more environment variables (set
// after the display's are taken away, so that they may name one), a SIGKILL
// after a while (as a machine that stops would end it), another program
// in the place of the korvale built here, and what to do each time the run
// stops itself (the hold aid, KORVALE_HOLD_AT): on_stop is called with the
// number of the stop (1, 2, ...) and the run is continued after it.
struct RunExtras {
    std::vector<std::pair<std::string, std::string>> env{};
    std::chrono::microseconds kill_after{0};  // none when 0
    std::string program{};                    // KORVALE_BINARY when empty
    // Called at each stop of a held run (its number, from 1): whether the
    // run goes on (false: it is killed where it stopped).
    std::function<bool(int)> on_stop{};
};

// Runs korvale with args, KORVALE_HOME = home, in folder cwd, without a
// display (unless extras name one), its standard error written to err_file (and its standard output
// to out_file when one is given); killed after a minute (a run must never
// wait).
inline KorvaleOutcome RunKorvale(const std::vector<std::string>& args, const std::filesystem::path& home,
                                 const std::filesystem::path& cwd, const std::filesystem::path& err_file,
                                 const std::filesystem::path& out_file = {}, const RunExtras& extras = {}) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::setenv("KORVALE_HOME", home.c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : extras.env) ::setenv(name.c_str(), value.c_str(), 1);
        if (!std::freopen(err_file.c_str(), "w", stderr)) ::_exit(126);
        if (!out_file.empty() && !std::freopen(out_file.c_str(), "w", stdout)) ::_exit(126);
        std::string program = extras.program.empty() ? std::string(KORVALE_BINARY) : extras.program;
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
    int stops = 0;
    for (;;) {
        if (::waitpid(pid, &wstatus, WNOHANG | (extras.on_stop ? WUNTRACED : 0)) == pid) {
            if (WIFSTOPPED(wstatus)) {
                if (extras.on_stop(++stops)) {
                    ::kill(pid, SIGCONT);
                    continue;
                }
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &wstatus, 0);
                break;
            }
            if (WIFEXITED(wstatus)) out.status = WEXITSTATUS(wstatus);
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        const bool killed = extras.kill_after.count() > 0 && now >= start + extras.kill_after;
        if (killed || now > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            if (WIFEXITED(wstatus)) out.status = WEXITSTATUS(wstatus);  // it ended before the kill
            break;
        }
        // (A run that stops at its calls takes a few milliseconds between them.)
        std::this_thread::sleep_for(extras.kill_after.count() > 0 ? std::chrono::microseconds(100)
                                    : extras.on_stop                ? std::chrono::microseconds(500)
                                                                    : std::chrono::microseconds(10000));
    }
    out.errors = ReadFileBytes(err_file);
    if (!out_file.empty()) out.output = ReadFileBytes(out_file);
    return out;
}

}  // namespace korvale::test_support
