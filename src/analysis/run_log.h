// The run log: KORVALE.LOG (ZENTRIK.LOG in editions "uxa" and "pqm") in the log
// folder, Shift-JIS with CR LF.  Opened by the first line of a run, as a new
// file, or appended to in a batch run, and kept open until the end of the run.
//
// A log that cannot be opened is told once on standard error (never in a box:
// the run goes on without a log, silently for the person at the screen).  A
// failed write (or close) is told once on standard error.  Either makes the
// run end with a non-zero status: the log the user reads is not whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/shell_hooks.h"

namespace korvale::analysis {

struct RunLog {
    RunLog() = default;
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;
    // Takes the other's state; its own open log is closed.
    RunLog& operator=(RunLog&& other) noexcept;
    ~RunLog();
    enum class State {
        NotOpened,  // no line written yet in this run
        Open,
        Failed,     // the open failed; nothing more is written in this run
        Closed,     // closed by the end of the run; a later line is appended
    };
    State G_LogFile = State::NotOpened;
    std::filesystem::path path;  // the file that was opened or tried
    int fd = -1;                        // the open log, written through the file layer
    bool write_failure_reported = false;  // lines were lost (or the log never opened): the run ends non-zero
    std::ostream* diagnostics = &std::cerr;  // where faults of the log itself are told
    // When set, every line written to the log is added to it too (the lines
    // of one form's generation, for its result).
    std::string* tap = nullptr;
};

// "ZENTRIK.LOG" in editions "uxa" and "pqm", "KORVALE.LOG" otherwise.
std::string RunLogFileName(const runtime::ShellValues& shell);
// G_LogPath joined with the file name.
std::filesystem::path RunLogPath(const runtime::ShellValues& shell);

// Writes one line and CR LF, opening the log on first use.  Never throws.
// Characters that Shift-JIS cannot hold are written as "?", as VB's Print #
// writes them.
void LogPrint(RunLog& log, const runtime::ShellValues& shell, std::string_view line);

// Closes the log (end of the run).
void LogClose(RunLog& log);

// True when the log was opened in this run (it holds the run's lines).
bool LogOpened(const RunLog& log);

// The Shift-JIS bytes of a log line (without its line end).
std::string run_log_bytes(std::string_view line);

}  // namespace korvale::analysis
