// Runs a command and reports its wall-clock time and peak resident memory, so
// that the benchmark needs no time(1) on the machine.
//
//   korvale_benchtime <command> [arguments...]
//
// Prints "<seconds> <peak KiB> <exit status>" on standard error's last line
// and exits with the command's status.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvale_benchtime <command> [arguments...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("korvale_benchtime: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("korvale_benchtime: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("korvale_benchtime: wait");
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "%.4f %ld %d\n", seconds, usage.ru_maxrss, code);
    return code;
}
