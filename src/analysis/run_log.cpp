/*
 * Writes the run log through the file layer, converting each line to Shift-JIS first. LogPrint
 * opens the file on demand, and the state in RunLog decides whether that starts a new file,
 * appends or gives up. Faults go to the diagnostics stream and never to the caller; a shared flag
 * keeps lost lines from being told twice. LogClose ends the run, yet a later line opens the file
 * again and is added at its end.
 */
#include "analysis/run_log.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>

#include "vb/cp932.h"
#include "vb/file_io.h"
#include "vb/file_layer.h"

namespace korvale::analysis {

std::string RunLogFileName(const runtime::ShellValues& shell) {
    return shell.G_Spec == "uxa" || shell.G_Spec == "pqm" ? "ZENTRIK.LOG" : "KORVALE.LOG";
}

std::filesystem::path RunLogPath(const runtime::ShellValues& shell) {
    std::string folder = shell.G_LogPath;
    // Either kind of slash at the end is accepted as it is. An empty folder gets no separator,
    // which leaves a relative file name instead of one in the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return std::filesystem::path(folder + RunLogFileName(shell));
}

std::string run_log_bytes(std::string_view line) {
    // The runs that convert are converted whole; each character that cannot be
    // written (or byte that is not UTF-8) becomes "?".
    std::string out;
    for (;;) {
        try {
            // When the conversion throws, out is still unchanged, so the part before the fault can
            // be added once below. "A😀B" first gives "A?" and then, from the rest, "A?B".
            return out + vb::utf8_to_cp932(line);
        } catch (const vb::Cp932Error& e) {
            out += vb::utf8_to_cp932(line.substr(0, e.offset()));
            out += '?';
            std::size_t pos = e.offset();
            vb::utf8_next_char(line, pos);
            line.remove_prefix(pos);
        }
    }
}

namespace {

// Tells once that lines of the log are lost (errno tells why); failed is what
// could not be done to the file ("に書き込めません").
void lines_lost(RunLog& log, const char* failed) {
    // Taken before anything else, because writing to the stream can change errno.
    const int err = errno;
    if (log.write_failure_reported) return;
    log.write_failure_reported = true;
    if (log.diagnostics) {
        *log.diagnostics << "korvale: ログファイル " << log.path.string() << " " << failed << " ("
                         << vb::io::errno_reason(err) << ")。ログの行が失われました。\n";
        log.diagnostics->flush();
    }
}

void open_log(RunLog& log, const runtime::ShellValues& shell) {
    // A first open outside a batch run empties the file. After LogClose the file already holds
    // lines of this run, so it must be appended to.
    const bool append = shell.G_Batch || log.G_LogFile == RunLog::State::Closed;
    log.path = RunLogPath(shell);
    errno = 0;
    log.fd = vb::files().open(log.path.c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (log.fd >= 0) {
        log.G_LogFile = RunLog::State::Open;
        return;
    }
    const int err = errno;
    // LogPrint opens in the states NotOpened and Closed, so Failed prevents a new attempt and a
    // new message for the lines that follow.
    log.G_LogFile = RunLog::State::Failed;
    // Every line of the run is lost: the run ends non-zero, as when some are.
    log.write_failure_reported = true;
    if (log.diagnostics) {
        *log.diagnostics << "korvale: ログファイル " << log.path.string() << " を開けません ("
                         << vb::io::errno_reason(err) << ")。ログなしで処理を続けます。\n";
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
        // The tap gets the converted bytes with their CR LF before the write, so it has the line
        // even if the disk does not.
        if (log.tap) log.tap->append(bytes);
        errno = 0;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            // A write may take part of the bytes, so the loop goes on with the rest; an
            // interrupted call is repeated. errno was cleared before, so that a write of 0 bytes
            // does not report an older reason.
            const ssize_t n = vb::files().write(log.fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                lines_lost(log, "に書き込めません");
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    } catch (const std::exception& e) {
        // The log never stops the run; a fault of the conversion is told.
        if (log.diagnostics) *log.diagnostics << "korvale: ログファイル " << log.path.string() << ": " << e.what() << "\n";
    }
}

RunLog::~RunLog() {
    if (fd >= 0) vb::files().close(fd);
}

RunLog& RunLog::operator=(RunLog&& other) noexcept {
    // The old log moves into other and is closed when other is destroyed, not here. Swapping keeps
    // one owner for each descriptor.
    std::swap(G_LogFile, other.G_LogFile);
    std::swap(path, other.path);
    std::swap(fd, other.fd);
    std::swap(write_failure_reported, other.write_failure_reported);
    std::swap(diagnostics, other.diagnostics);
    std::swap(tap, other.tap);
    return *this;
}

void LogClose(RunLog& log) {
    if (log.G_LogFile == RunLog::State::Open) {
        // fd becomes -1 before the result is looked at, so the destructor does not close the same
        // number again even when this close fails.
        if (vb::files().close(std::exchange(log.fd, -1)) != 0) lines_lost(log, "を閉じられません");
        log.G_LogFile = RunLog::State::Closed;
    }
}

bool LogOpened(const RunLog& log) {
    return log.G_LogFile == RunLog::State::Open || log.G_LogFile == RunLog::State::Closed;
}

}  // namespace korvale::analysis
