#include "shell/ini_file.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "analysis/file_paths.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::shell {

namespace fs = std::filesystem;

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

// The host path of <folder>/<base><ext>, its name found without regard to case.
// The program's own settings are read and replaced on disk at once, outside
// any run's store, since the program reads them back by their time stamps.
std::string ini_path(IniState& ini, const std::string& folder, const std::string& base, const std::string& ext) {
    vb::DiskFiles own;
    return analysis::resolve_path(ini.disk ? *ini.disk : own, join(folder, base + ext));
}

bool is_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void tell(IniState& ini, const std::string& text) {
    if (ini.diagnostics) *ini.diagnostics << "korvale: " << text << "\n";
}

// Identity, size and change times of a file or folder; empty when it cannot be
// had.  settled tells whether it last changed more than a moment ago: a change
// within the file system's clock tick could leave an equal stamp.
std::string stamp_of(const std::string& path, bool& settled) {
    struct stat st {};
    settled = false;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    settled = ns(now) - std::max(ns(st.st_mtim), ns(st.st_ctim)) > 2000000000LL;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(ns(st.st_mtim)) + ":" + std::to_string(ns(st.st_ctim));
}

std::optional<vb::TextFileContent> read_ini(IniState& ini, const std::string& folder, const std::string& base);

// The lines of the INI file <base>.INI as read_ini gives them, read again only
// when the file (or, while it is missing, its folder) has changed since the
// last reading.  A reading taken within a moment of the last change may have
// missed a change made in the same tick of the clock, which leaves the stamp
// as it was: a file's lines are then read again each time; its absence (a
// run's own log, made in the program folder as the run starts, changes the
// folder) is kept until that moment has passed, and then looked up once more.
std::optional<vb::TextFileContent> open_ini(IniState& ini, const std::string& folder, const std::string& base) {
    IniReading& seen = ini.readings[folder + "\n" + base];
    bool settled = false;
    if (!seen.stamp.empty() &&
        stamp_of(seen.present ? seen.path : (folder.empty() ? "." : folder), settled) == seen.stamp &&
        (seen.settled || (!seen.present && !settled))) {
        if (!seen.present) return std::nullopt;
        vb::TextFileContent content;
        content.lines = seen.lines;
        return content;
    }
    // Stamps taken before reading: a change while the file is read makes the
    // next stamp differ.
    const std::string path = ini_path(ini, folder, base, ".INI");
    bool file_settled = false, folder_settled = false;
    const std::string file_stamp = stamp_of(path, file_settled);
    const std::string folder_stamp = stamp_of(folder.empty() ? "." : folder, folder_settled);
    std::optional<vb::TextFileContent> content = read_ini(ini, folder, base);
    seen = IniReading{};
    seen.present = content.has_value();
    if (seen.present) {
        seen.path = path;
        seen.lines = content->lines;
        seen.stamp = file_stamp;  // empty when the file was restored from its backup: read again
        seen.settled = file_settled;
    } else {
        seen.stamp = folder_stamp;
        seen.settled = folder_settled;
    }
    return content;
}

// The lines of the INI file <base>.INI, restoring it from its backup when only
// the backup exists.  Nothing when neither can be had.  A file that exists but
// cannot be read as Shift-JIS counts as opened with no lines, and is told.
std::optional<vb::TextFileContent> read_ini(IniState& ini, const std::string& folder, const std::string& base) {
    std::string path = ini_path(ini, folder, base, ".INI");
    if (!is_file(path)) {
        const std::string backup = ini_path(ini, folder, base, ".I@I");
        if (!is_file(backup)) return std::nullopt;
        // (An INI file made meanwhile stays, and is read.)
        const int e = vb::replacing::rename_into_place(backup, join(folder, base + ".INI"));
        if (e != 0 && e != EEXIST) return std::nullopt;
        path = ini_path(ini, folder, base, ".INI");
        if (!is_file(path)) return std::nullopt;
    }
    try {
        return vb::read_text_file(path);
    } catch (const vb::FileError& e) {
        if (ini.reported.insert(path).second) tell(ini, std::string(e.what()) + " (この INI ファイルの設定は使いません)");
        return vb::TextFileContent{};
    }
}

bool opens_section(const std::string& line, const std::string& base) {
    return vb::UCase(line) == "[" + vb::UCase(base) + "]";
}

// True when the trimmed line holds key (key immediately followed by "=").
bool holds_key(const std::string& line, const std::string& key) {
    const vb::Long n = vb::Len(key) + 1;
    return vb::UCase(vb::Left(line, n)) == vb::UCase(key) + "=";
}

std::string unquote(std::string value) {
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    if (!value.empty() && value.back() == '"') value.pop_back();
    return value;
}

}  // namespace

std::string IniGet(IniState& ini, const std::string& key, const std::string& default_value,
                   const std::string& folder) {
    std::string base = ini.G_IniBase.empty() ? "KORVALE" : ini.G_IniBase;
    for (;;) {
        std::optional<vb::TextFileContent> content = open_ini(ini, folder, base);
        if (content) {
            ini.G_IniBase = base;
            bool in_section = false;
            for (const std::string& raw : content->lines) {
                const std::string line = vb::Trim(raw);
                if (opens_section(line, base)) {
                    in_section = true;
                } else if (!line.empty() && line.front() == '[') {
                    in_section = false;
                } else if (in_section && holds_key(line, key)) {
                    return unquote(vb::Mid(line, vb::Len(key) + 2));
                }
            }
            return default_value;
        }
        if (!ini.G_IniBase.empty() || base == "ZENTRIK") {
            ini.G_IniBase.clear();
            return default_value;
        }
        base = "ZENTRIK";
    }
}

void IniPut(IniState& ini, const std::string& key, const std::string& value, const std::string& folder) {
    if (ini.G_IniBase.empty()) return;
    const std::string& base = ini.G_IniBase;
    const std::string path = ini_path(ini, folder, base, ".INI");
    if (!is_file(path)) return;
    vb::TextFileContent content;
    std::string old;
    try {
        old = vb::read_binary_file(path);
        content = vb::decode_text_file(old, path);
    } catch (const vb::FileError& e) {
        tell(ini, std::string(e.what()) + " (キー " + key + " を書き込めませんでした)");
        return;
    }

    const std::string quoted = "\"" + value + "\"";
    std::vector<std::string> out;
    out.reserve(content.lines.size() + 2);
    bool in_section = false;
    bool found = false;
    std::optional<std::size_t> section_end;  // place after the section's last non-empty line
    // Only the key's own lines change: every other line is written back as it
    // stood, blanks included.
    for (const std::string& raw : content.lines) {
        const std::string line = vb::Trim(raw);
        if (opens_section(line, base)) {
            in_section = true;
            out.push_back(raw);
            section_end = out.size();
            continue;
        }
        if (!line.empty() && line.front() == '[') in_section = false;
        if (in_section && holds_key(line, key)) {
            // The key keeps the spelling the file gave it.
            out.push_back(vb::Left(line, vb::Len(key) + 1) + quoted);
            found = true;
        } else {
            out.push_back(raw);
        }
        if (in_section && !line.empty()) section_end = out.size();
    }
    if (!found) {
        const std::string entry = key + "=" + quoted;
        if (section_end) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(*section_end), entry);
        } else {
            out.push_back("[" + base + "]");
            out.push_back(entry);
        }
    }

    try {
        const std::vector<vb::FileText> texts = {
            {path, vb::encode_text_file(out, path, &content.forms), ini_path(ini, folder, base, ".I~I")}};
        std::vector<vb::replacing::LeftFile> left;
        if (ini.disk) {
            ini.disk->replace(texts);
            left = ini.disk->take_left_files();
        } else {
            vb::replace_files(texts, &left);
        }
        for (const vb::replacing::LeftFile& l : left) tell(ini, vb::replacing::left_message(l));
    } catch (const vb::FileError& e) {
        tell(ini, std::string(e.what()) + " (キー " + key + " を書き込めませんでした)");
        return;
    }
    // A backup of the text just replaced, which an interrupted replacement
    // left, is stale now; a backup of any other text is not the run's to
    // remove.
    vb::replacing::remove_copy_of(ini_path(ini, folder, base, ".I@I"), old);
    ini.readings.clear();
}

}  // namespace korvale::shell
