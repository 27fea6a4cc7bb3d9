#include "analysis/run_log.h"

#include <cerrno>
#include <cstring>

#include "vb/cp932.h"

namespace korvale::analysis {

std::string RunLogFileName(const runtime::ShellValues& shell) {
    return shell.G_Spec == "uxa" || shell.G_Spec == "pqm" ? "ZENTRIK.LOG" : "KORVALE.LOG";
}

std::filesystem::path RunLogPath(const runtime::ShellValues& shell) {
    std::string folder = shell.G_LogPath;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return std::filesystem::path(folder + RunLogFileName(shell));
}

std::string run_log_bytes(std::string_view line) {
    try {
        return vb::utf8_to_cp932(line);
    } catch (const vb::Cp932Error&) {
    }
    std::string out;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        const char32_t c = vb::utf8_next_char(line, pos);
        if (c == vb::kNotUtf8) {
            out += '?';
            continue;
        }
        try {
            out += vb::utf8_to_cp932(line.substr(start, pos - start));
        } catch (const vb::Cp932Error&) {
            out += '?';
        }
    }
    return out;
}

namespace {

void open_log(RunLog& log, const runtime::ShellValues& shell) {
    const bool append = shell.G_Batch || log.G_LogFile == RunLog::State::Closed;
    log.path = RunLogPath(shell);
    errno = 0;
    log.file.reset(std::fopen(log.path.c_str(), append ? "ab" : "wb"));
    if (log.file) {
        log.G_LogFile = RunLog::State::Open;
        return;
    }
    const int err = errno;
    log.G_LogFile = RunLog::State::Failed;
    if (log.diagnostics) {
        *log.diagnostics << "korvale: the run log " << log.path.string()
                         << " cannot be opened: " << std::strerror(err) << "; the run goes on without it.\n";
        log.diagnostics->flush();
    }
}

}  // namespace

void LogPrint(RunLog& log, const runtime::ShellValues& shell, std::string_view line) {
    try {
        if (log.G_LogFile == RunLog::State::NotOpened || log.G_LogFile == RunLog::State::Closed) {
            open_log(log, shell);
        }
        if (log.G_LogFile != RunLog::State::Open) return;
        const std::string bytes = run_log_bytes(line) + "\r\n";
        errno = 0;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), log.file.get()) == bytes.size() &&
                             std::fflush(log.file.get()) == 0;
        if (!written && !log.write_failure_reported) {
            log.write_failure_reported = true;
            if (log.diagnostics) {
                *log.diagnostics << "korvale: cannot write to the run log " << log.path.string() << ": "
                                 << std::strerror(errno) << "; lines are lost.\n";
            }
        }
    } catch (const std::exception& e) {
        // The log never stops the run; a fault of the conversion is told.
        if (log.diagnostics) *log.diagnostics << "korvale: run log: " << e.what() << "\n";
    }
}

void LogClose(RunLog& log) {
    if (log.G_LogFile == RunLog::State::Open) {
        log.file.reset();
        log.G_LogFile = RunLog::State::Closed;
    }
}

bool LogOpened(const RunLog& log) {
    return log.G_LogFile == RunLog::State::Open || log.G_LogFile == RunLog::State::Closed;
}

}  // namespace korvale::analysis
