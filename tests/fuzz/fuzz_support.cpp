#include "fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace korvale::fuzz {

namespace fs = std::filesystem;

namespace {

std::string_view current_input;

constexpr std::string_view kScratchPrefix = "korvale_fuzz_";

// The process that made a scratch folder ("korvale_fuzz_<pid>_XXXXXX"), or 0.
pid_t maker_of(const std::string& name) {
    if (!name.starts_with(kScratchPrefix)) return 0;
    const std::string rest = name.substr(kScratchPrefix.size());
    const std::size_t end = rest.find('_');
    if (end == 0 || end == std::string::npos || rest.find_first_not_of("0123456789") != end) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, end)));
}

// The process's scratch folder, removed when the process exits (libFuzzer
// ends a run that reached its time or number of inputs with exit()).  A
// process that could not remove its own (killed, or ended by _Exit at a
// crash or a time-out) leaves it to the next one, which removes the folders
// of every process that is gone.
struct Scratch {
    Scratch() {
        // In memory where the machine has a memory file system: the
        // generation target writes a whole project per input.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const pid_t maker = maker_of(entry.path().filename().string());
            if (maker > 0 && ::kill(maker, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
        std::string pattern =
            (base / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

}  // namespace

const fs::path& scratch() {
    static const Scratch s;
    return s.dir;
}

fs::path put(const std::string& name, std::string_view bytes) {
    const fs::path path = scratch() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    current_input = rest;
    std::vector<std::string_view> out;
    while (out.size() + 1 < count) {
        const std::size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        out.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kPartSeparator.size());
    }
    out.push_back(rest);
    out.resize(count);
    return out;
}

std::vector<std::string> raw_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {  // a last line without a line end keeps a CR it ends in
            lines.emplace_back(bytes.substr(start));
            break;
        }
        const std::size_t stop = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

void fail(const std::string& rule) {
    std::fprintf(stderr, "==korvale-fuzz== broken rule: %s\n", rule.c_str());
    std::fflush(stderr);
    std::abort();
}

Messages::Messages() {
    log_in(scratch() / "no-log-folder");
    shell.G_ProductName = "KORVALE";
    shell.G_VbVer = "5";
    shell.G_OmitInf = 0;
    state.G_MsgMode = "Msg";
    hooks.FormSlctAddItem = [](const std::string&) {};
    hooks.HelpMsgShow = [](const std::string&, const std::string&) {};
    hooks.RoutineAppend = [](const std::string&, const std::string&) {};
    hooks.RoutineDelete = [](const std::string&, const std::string&) {};
    hooks.SessionFinish = [](bool) {};
}

}  // namespace korvale::fuzz
