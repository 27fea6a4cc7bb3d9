#include "vb/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "vb/errors.h"
#include "vb/file_layer.h"

namespace korvale::vb {

namespace fs = std::filesystem;

namespace {

std::string errno_reason(int e) {
    switch (e) {
        case ENOENT: return "ファイルが見つかりません";
        case ENOTDIR: return "パスの途中にフォルダでないものがあります";
        case EACCES:
        case EPERM: return "アクセスが拒否されました";
        case EISDIR: return "ファイルではなくフォルダです";
        case ENOSPC: return "ディスクの空きが足りません";
        case EROFS: return "読み取り専用のファイルシステムです";
        default: return std::strerror(e);
    }
}

// A file descriptor closed on scope exit unless released; one opened for
// writing is closed through the file layer.
class Fd {
public:
    explicit Fd(int fd, bool written = true) : fd_(fd), written_(written) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)), written_(other.written_) {}
    ~Fd() {
        if (fd_ >= 0) written_ ? files().close(fd_) : ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(written_, other.written_);
        return *this;
    }
    int get() const { return fd_; }
    // Closes now and reports close's result (errno set on failure).
    bool close() {
        int fd = std::exchange(fd_, -1);
        return fd < 0 || files().close(fd) == 0;
    }

private:
    int fd_;
    bool written_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = files().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Shift-JIS bytes of the lines with CR LF; a fault throws FileError on line
// (first_line + index), or line 0 when first_line is 0.
std::string encode_lines(const std::vector<std::string>& lines, const fs::path& path, const Cp932Forms* forms,
                         int first_line) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            out += utf8_to_cp932(lines[i], forms);
        } catch (const Cp932Error& e) {
            throw FileError(path.string(), first_line == 0 ? 0 : first_line + static_cast<int>(i), e.what());
        }
        out += "\r\n";
    }
    return out;
}

// This run's mark in the names of its work files: its process and machine
// ("<pid>@<host>"), so that no two runs, even on two machines sharing a
// folder, ever use one work file.
std::string run_tag() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string tag = std::to_string(::getpid()) + "@";
    for (const char* c = host; *c; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-';
        tag += plain ? *c : '-';
    }
    return tag;
}

// The extensions of the work files: the run's own for any file, and the one
// a caller names for the form module.
constexpr std::string_view kWorkExt = ".korvale-work";
constexpr std::string_view kFormWorkExt = ".F~M";

// The work file for replacing target: the name given or, without one,
// <file>.korvale-work beside it, with this run's tag put before its
// extension (FORM1.<tag>.F~M, A.FRM.<tag>.korvale-work).  The target of a
// link gets it beside itself under the name given, so that the rename stays
// on its file system.
fs::path work_name(const fs::path& target, const fs::path& given, bool linked) {
    fs::path base = given;
    if (base.empty()) {
        base = target;
        base += kWorkExt;
    } else if (linked) {
        base = target.parent_path() / given.filename();
    }
    const std::string ext = base.extension().string();
    fs::path work = base;
    work.replace_extension();
    work += "." + run_tag() + ext;
    return work;
}

// Whether a run that made a work file has ended: the tag of a name
// "<base>.<pid>@<host><ext>" names a process of this machine that is gone.
// A name without a tag is from a run of an earlier version, which held no
// such name while it ran; one of another machine is left to it.
bool work_of_ended_run(std::string_view name) {
    std::string_view stem;
    for (std::string_view ext : {kWorkExt, kFormWorkExt}) {
        if (name.size() > ext.size() && name.ends_with(ext)) stem = name.substr(0, name.size() - ext.size());
    }
    if (stem.empty()) return false;
    const std::size_t dot = stem.rfind('.');
    const std::size_t at = stem.rfind('@');
    if (dot == std::string_view::npos || at == std::string_view::npos || at < dot) {
        // Untagged: only the fixed name an earlier version gave any file.
        return name.ends_with(kWorkExt);
    }
    const std::string_view pid_text = stem.substr(dot + 1, at - dot - 1);
    if (pid_text.empty() || pid_text.size() > 9 ||
        !std::all_of(pid_text.begin(), pid_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string mine = run_tag();
    if (stem.substr(at + 1) != std::string_view(mine).substr(mine.find('@') + 1)) return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(pid_text)));
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the work files that runs which have ended left in a folder (a run
// killed before its end leaves them; no other run can take them).
void drop_ended_runs_work(const fs::path& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        if (work_of_ended_run(e->d_name)) stale.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        struct stat st {};
        const fs::path path = folder / name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

}  // namespace

fs::path work_file_path(const fs::path& path, const fs::path& work_path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path target = fs::canonical(path, ec);
        if (!ec) return work_name(target, work_path, true);
    }
    return work_name(path, work_path, false);
}

namespace {

// Creates the work file for replacing target and returns its descriptor; on failure
// returns -1 with why set.
int create_work_file(const fs::path& target, const fs::path& given, bool linked, fs::path& work, std::string& why) {
    auto failed = [&](int e) {
        why = e == ENOENT ? "フォルダが見つかりません" : errno_reason(e);
        return -1;
    };
    work = work_name(target, given, linked);
    struct stat ws {};
    if (::lstat(work.c_str(), &ws) == 0) {
        struct stat ts {};
        if (::stat(target.c_str(), &ts) == 0 && ts.st_dev == ws.st_dev && ts.st_ino == ws.st_ino) {
            why = "置き換えるファイルそのものです";
            return -1;
        }
        if (!S_ISREG(ws.st_mode)) {
            why = "同じ名前のフォルダなどがあります";
            return -1;
        }
        ::unlink(work.c_str());  // this run's own, for a file it replaces again
    }
    int fd = files().open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : failed(errno);
}

}  // namespace

namespace {

constexpr const char* kTooLargeText = "ファイルが大きすぎます (64 MiB を超えています)";

}  // namespace

namespace {

// The file's bytes on disk.
std::string read_disk(const fs::path& path) {
    // Opened without waiting (a named pipe would wait for a writer), then
    // refused at once unless it is a regular file.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), false);
    if (fd.get() < 0) throw FileError(path.string(), 0, errno_reason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(path.string(), 0, errno_reason(errno));
    if (S_ISDIR(st.st_mode)) throw FileError(path.string(), 0, errno_reason(EISDIR));
    if (!S_ISREG(st.st_mode)) throw FileError(path.string(), 0, "通常のファイルではありません");
    if (st.st_size > kMaxReadBytes) throw FileError(path.string(), 0, kTooLargeText);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path.string(), 0, "読み込めません: " + errno_reason(errno));
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > static_cast<std::size_t>(kMaxReadBytes)) throw FileError(path.string(), 0, kTooLargeText);  // grew while read
    }
    return bytes;
}

}  // namespace

std::string read_binary_file(const fs::path& path) { return read_disk(path); }

namespace {

// Lines ending in CR LF or a lone LF; a last line without a line end is still a line.
template <class Text>
std::vector<Text> split_lines(Text text, bool& ends_with_line_end) {
    std::vector<Text> lines;
    std::size_t start = 0;
    ends_with_line_end = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == Text::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    ends_with_line_end = !text.empty();
    return lines;
}

// Keeps the bytes of every line that holds a character with several byte forms.
// Neither CR nor LF is ever the second byte of a double-byte character, so the
// raw lines match the decoded ones one to one.
void record_lines_with_forms(TextFileContent& content, std::string_view bytes) {
    bool ends = false;
    const std::vector<std::string_view> raw = split_lines(bytes, ends);
    for (std::size_t i = 0; i < content.lines.size() && i < raw.size(); ++i) {
        const std::string& line = content.lines[i];
        for (std::size_t pos = 0; pos < line.size();) {
            if (content.forms.code.count(utf8_next_char(line, pos))) {
                content.forms.lines.emplace(line, raw[i]);
                break;
            }
        }
    }
}

}  // namespace

TextFileContent decode_text_file(std::string_view bytes, const fs::path& path) {
    TextFileContent content;
    std::string text;
    try {
        text = cp932_to_utf8(bytes, &content.forms);
    } catch (const Cp932Error& e) {
        // Neither LF nor CR is ever the second byte of a double-byte character, so the
        // line of the fault is found by counting LFs in the raw bytes.
        std::string_view before = bytes.substr(0, e.offset());
        int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
        std::size_t line_start = before.rfind('\n');
        std::size_t column = e.offset() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
        throw FileError(path.string(), line,
                        "Shift-JIS として読めないバイト " + e.detail() + " があります (" + std::to_string(column) +
                            " バイト目)");
    }
    content.lines = split_lines(text, content.ends_with_line_end);
    if (!content.forms.code.empty()) record_lines_with_forms(content, bytes);
    return content;
}

TextFileContent read_text_file(const fs::path& path) { return decode_text_file(read_binary_file(path), path); }

std::string encode_text_file(const std::vector<std::string>& lines, const fs::path& path, const Cp932Forms* forms) {
    return encode_lines(lines, path, forms, 1);
}

namespace {

// One file of a replacement: checked, its new text written to its work file,
// then made durable with the others of its batch and renamed over the file.
struct Replacement {
    fs::path target;   // the file renamed over (a link's target)
    std::string name;  // the path as given, for messages
    fs::path work;
    Fd fd{-1};         // the work file, open until it is durable
    bool exists = false;
    mode_t mode = 0;
    std::string old_bytes;  // what to put back when a later file fails
    // The file already has the new bytes: nothing is written, or only its
    // permissions are set (to new_mode).
    bool unchanged = false;
    bool chmod_only = false;
    mode_t new_mode = 0;
};

[[noreturn]] void work_file_failure(const Replacement& r, const std::string& what, int e) {
    throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " " + what + ": " + errno_reason(e));
}

// A path as the key of the held run's tables.
std::string key_of(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    std::string key = (ec ? path : full).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The key of the folder that holds a file.
std::string folder_key_of(const fs::path& file) {
    return key_of(file.parent_path().empty() ? fs::path(".") : file.parent_path());
}

// Checks the file that text replaces: the target, whether it exists and its
// permissions now and after.  Throws FileError.
Replacement examine(const FileText& text) {
    Replacement r;
    // A link is followed so that the file it names is replaced, not the link.
    r.target = text.path;
    r.name = text.path.string();
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(text.path, ec))) {
        r.target = fs::canonical(text.path, ec);
        if (ec) throw FileError(r.name, 0, "リンク先が見つかりません");
    }
    struct stat st {};
    if (::stat(r.target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileError(r.name, 0, errno_reason(EISDIR));
        if (!S_ISREG(st.st_mode)) throw FileError(r.name, 0, "通常のファイルではありません");
        if (!(st.st_mode & S_IWUSR) && !text.read_only && !text.unlock)
            throw FileError(r.name, 0, "読み取り専用のため書き換えられません");
        r.exists = true;
        r.mode = st.st_mode & 07777;
        r.new_mode = r.mode;
        if (text.read_only) r.new_mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        if (text.unlock && !text.read_only) r.new_mode |= S_IWUSR;
        if (text.mode >= 0) r.new_mode = static_cast<mode_t>(text.mode) & 07777;
    } else if (errno != ENOENT) {
        throw FileError(r.name, 0, errno_reason(errno));
    }
    return r;
}

// Marks r unchanged (or to have its permissions set only) when the file
// already holds bytes: the text the held run holds for it, else its own.
void compare_old(Replacement& r, std::string_view bytes, const std::optional<std::string>& held) {
    if (held) {
        r.unchanged = *held == bytes;
        return;
    }
    if (!r.exists) return;
    struct stat st {};
    if (::stat(r.target.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes.size()) return;
    try {
        if (read_disk(r.target) != bytes) return;
    } catch (const FileError&) {
        return;
    }
    if (r.new_mode == r.mode) {
        r.unchanged = true;
    } else {
        r.chmod_only = true;
    }
}

// Writes the work file of r whole, leaving it open; its writing to disk is
// started.  Throws FileError; the work file is then gone.
void write_work(Replacement& r, const FileText& text) {
    std::string why;
    Fd fd(create_work_file(r.target, text.work_path, r.target.string() != r.name, r.work, why));
    if (fd.get() < 0) throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " を作成できません: " + why);
    auto fail = [&](const std::string& what) {
        const int e = errno;
        fd.close();
        ::unlink(r.work.c_str());
        work_file_failure(r, what, e);
    };
    mode_t mode = r.exists ? r.new_mode : 0;
    if (!r.exists && text.read_only) {
        struct stat ws {};
        if (::fstat(fd.get(), &ws) != 0) fail("の属性を読めません");
        mode = ws.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (!r.exists && text.mode >= 0) {
        mode = static_cast<mode_t>(text.mode) & 07777;
    }
    if ((r.exists || text.read_only || text.mode >= 0) && ::fchmod(fd.get(), mode) != 0) fail("の属性を設定できません");
    if (!write_all(fd.get(), text.bytes)) fail("に書き込めません");
    if (files().flush(fd.get()) != 0) fail("をディスクに書き出せません");
    r.fd = std::move(fd);
}

// Checks the file and writes its work file whole, leaving it open (nothing
// when the file already has the bytes).  Throws FileError; the work file is
// then gone.
Replacement prepare(const FileText& text, bool keep_old) {
    Replacement r = examine(text);
    compare_old(r, text.bytes, std::nullopt);
    if (r.unchanged || r.chmod_only) return r;
    if (r.exists && keep_old) r.old_bytes = read_disk(r.target);
    write_work(r, text);
    return r;
}

// Waits until every work file of the batch is on disk and closes it: their
// writing was started together, so the batch costs about one wait.  Throws
// FileError after removing every work file.
void make_durable(std::vector<Replacement>& batch) {
    for (Replacement& r : batch) {
        if (r.fd.get() < 0) continue;
        const bool synced = files().sync(r.fd.get()) == 0;
        const int e = errno;
        const bool closed = r.fd.close();
        if (synced && closed) continue;
        const int why = synced ? errno : e;
        for (Replacement& other : batch) {
            if (other.fd.get() >= 0) other.fd.close();
            if (!other.work.empty()) ::unlink(other.work.c_str());
        }
        work_file_failure(r, synced ? "を閉じられません" : "をディスクに書き出せません", why);
    }
}

// The folders whose entries changed by a rename that is not yet durable.
using Folders = std::set<fs::path>;

void note_folders(Folders& pending, const std::vector<fs::path>& targets) {
    for (const fs::path& file : targets) pending.insert(file.parent_path());
}

// Makes the renames in the folders durable, each once: "" or "<folder>: <reason>".
std::string sync_folders(Folders& pending) {
    const Folders folders = std::exchange(pending, {});
    std::string failed;
    for (const fs::path& dir : folders) {
        const fs::path name = dir.empty() ? fs::path(".") : dir;
        // Nothing is written through the folder's descriptor: its close is no
        // step of the replacement.
        Fd dir_fd(files().open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0), false);
        if (dir_fd.get() >= 0 && files().sync(dir_fd.get()) != 0 && failed.empty())
            failed = name.string() + ": " + errno_reason(errno);
    }
    return failed;
}

// Puts a replaced file back as it was, with its permissions; false when that
// failed.
bool restore(const Replacement& r) {
    if (r.unchanged) return true;
    if (r.chmod_only) return ::chmod(r.target.c_str(), r.mode) == 0;
    if (!r.exists) return ::unlink(r.target.c_str()) == 0 || errno == ENOENT;
    try {
        std::vector<Replacement> back;
        Replacement b = examine({r.target, r.old_bytes, {}, true});
        write_work(b, {r.target, r.old_bytes, {}, true});
        back.push_back(std::move(b));
        make_durable(back);
        if (::chmod(back[0].work.c_str(), r.mode) != 0 ||
            files().rename(back[0].work.c_str(), r.target.c_str()) != 0) {
            ::unlink(back[0].work.c_str());
            return false;
        }
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// Renames every prepared file of a batch over its file (or sets its
// permissions); when one fails, the files before it are put back and the
// work files after it removed.  Throws the FileError.
void rename_all(std::vector<Replacement>& done, Folders& pending) {
    std::vector<fs::path> targets;
    for (const Replacement& r : done) {
        if (!r.unchanged) targets.push_back(r.target);
    }
    for (std::size_t i = 0; i < done.size(); ++i) {
        Replacement& r = done[i];
        if (r.unchanged) continue;
        if (r.chmod_only ? ::chmod(r.target.c_str(), r.new_mode) == 0
                         : files().rename(r.work.c_str(), r.target.c_str()) == 0)
            continue;
        const int e = errno;
        std::string reason = r.chmod_only
                                 ? "ファイルの属性を設定できません: " + errno_reason(e)
                                 : "作業ファイル " + r.work.string() + " でファイルを置き換えられません: " + errno_reason(e);
        for (std::size_t j = i; j < done.size(); ++j) {
            if (!done[j].unchanged && !done[j].chmod_only) ::unlink(done[j].work.c_str());
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!restore(done[j])) reason += " (" + done[j].name + " を元に戻せませんでした)";
        }
        note_folders(pending, targets);
        throw FileError(r.name, 0, reason);
    }
    note_folders(pending, targets);
}

// Replaces the files at once.
void replace_now(const std::vector<FileText>& texts, Folders& pending) {
    std::vector<Replacement> done;
    // Only a file renamed before another that fails is put back.
    const bool several = texts.size() > 1;
    std::set<fs::path> folders;
    for (const FileText& text : texts) folders.insert(text.path.parent_path());
    for (const fs::path& folder : folders) drop_ended_runs_work(folder);
    try {
        for (const FileText& text : texts) done.push_back(prepare(text, several));
    } catch (const FileError&) {
        for (Replacement& r : done) {
            r.fd.close();
            if (!r.work.empty()) ::unlink(r.work.c_str());
        }
        throw;
    }
    make_durable(done);
    rename_all(done, pending);
}

// ---- The held run ---------------------------------------------------------------

struct HeldFile {
    fs::path target;
    std::string name;
    fs::path work;
    bool exists = false;
    mode_t mode = 0;
    bool chmod_only = false;
    mode_t new_mode = 0;
    bool moved = false;  // a later group holds a newer text for the file
};

struct HeldGroup {
    std::vector<HeldFile> files;
    std::optional<FileError> failure;  // set when the group cannot be replaced
};

using FilePlace = std::pair<std::size_t, std::size_t>;  // group, index
using Listing = std::map<std::string, std::string>;     // folded name: name

}  // namespace

struct HeldRun::State {
    std::vector<HeldGroup> groups;
    std::map<std::string, FilePlace> files;          // key: group, index
    std::map<std::string, Listing> listings;         // folder key: its entries
    // The mark: the number of groups held before it (back_to_mark drops
    // those after).
    std::optional<std::size_t> mark;
    std::set<std::string> swept;  // folder keys: cleared of ended runs' work files
    // How the folders' listings fold names (set by their first use; the
    // program folds them one way).
    FoldName listing_fold = nullptr;
    Folders pending;  // folders of renames not yet durable
};

namespace {

std::optional<std::string> held_text(HeldRun::State* st, const fs::path& path) {
    if (st == nullptr || st->files.empty()) return std::nullopt;
    const auto f = st->files.find(key_of(path));
    if (f == st->files.end()) return std::nullopt;
    const HeldFile& h = st->groups[f->second.first].files[f->second.second];
    if (h.chmod_only) return std::nullopt;
    return read_disk(h.work);
}

// Adds a file the run makes to its folder's listing, when the folder is listed.
void list_made(HeldRun::State& st, const fs::path& path) {
    if (st.listing_fold == nullptr) return;
    const std::string folder = folder_key_of(path);
    const auto at = st.listings.find(folder);
    if (at == st.listings.end()) return;
    const std::string name = path.filename().string();
    const std::string folded = st.listing_fold(name);
    auto [entry, added] = at->second.emplace(folded, name);
    if (!added && name < entry->second) entry->second = name;
}

void discard(std::vector<Replacement>& done) {
    for (Replacement& r : done) {
        r.fd.close();
        if (!r.work.empty() && !r.chmod_only) ::unlink(r.work.c_str());
    }
}

// Holds one group: its work files written.
void hold(HeldRun::State& st, const std::vector<FileText>& texts) {
    std::vector<Replacement> done;
    std::vector<std::string> taken;  // files an earlier group held, whose work file this one takes
    try {
        for (const FileText& text : texts) {
            Replacement r = examine(text);
            const std::optional<std::string> held_now = held_text(&st, r.target);
            compare_old(r, text.bytes, held_now);
            // (A held file's work file is the run's own.)
            if (st.swept.insert(folder_key_of(r.target)).second) drop_ended_runs_work(r.target.parent_path());
            if (held_now && !r.unchanged) taken.push_back(key_of(r.target));
            if (!r.unchanged && !r.chmod_only) {
                write_work(r, text);
                if (!r.fd.close()) {
                    const int e = errno;
                    ::unlink(r.work.c_str());
                    work_file_failure(r, "を閉じられません", e);
                }
            }
            done.push_back(std::move(r));
        }
    } catch (const FileError& e) {
        discard(done);
        // A file an earlier group held has lost its work file with this one's.
        for (const std::string& key : taken) {
            const auto f = st.files.find(key);
            if (f == st.files.end()) continue;
            const HeldFile& h = st.groups[f->second.first].files[f->second.second];
            st.groups[f->second.first].failure =
                FileError(h.name, 0, "作業ファイル " + h.work.string() + " が失われました (" + e.what() + ")");
        }
        throw;
    }
    const std::size_t group = st.groups.size();
    st.groups.emplace_back();
    for (const Replacement& r : done) {
        if (r.unchanged) continue;
        const std::string key = key_of(r.target);
        const auto f = st.files.find(key);
        if (f != st.files.end()) {
            st.groups[f->second.first].files[f->second.second].moved = true;
        } else if (!r.exists) {
            list_made(st, r.target);
        }
        st.files[key] = {group, st.groups[group].files.size()};
        st.groups[group].files.push_back({r.target, r.name, r.work, r.exists, r.mode, r.chmod_only, r.new_mode});
    }
}

// The step of making one work file durable that failed, with its errno.
struct SyncResult {
    enum Step { Done, Open, Sync, Close } step = Done;
    int error = 0;
};

SyncResult sync_work_file(const fs::path& work) {
    Fd fd(files().open(work.c_str(), O_WRONLY | O_CLOEXEC, 0));
    if (fd.get() < 0) return {SyncResult::Open, errno};
    const bool synced = files().sync(fd.get()) == 0;
    const int e = errno;
    const bool closed = fd.close();
    if (!synced) return {SyncResult::Sync, e};
    if (!closed) return {SyncResult::Close, errno};
    return {};
}

// Makes every held work file durable; a group whose file fails loses its
// work files and gets its failure (its first file that failed, in order).
// The files are synced side by side: the file system then commits them
// together rather than one after the other.  (A test's file layer, which
// counts the calls in their order, has them made one by one.)
void make_held_durable(std::vector<HeldGroup>& groups) {
    std::vector<std::pair<std::size_t, std::size_t>> work;  // group, file
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].failure) continue;
        for (std::size_t f = 0; f < groups[g].files.size(); ++f) {
            const HeldFile& h = groups[g].files[f];
            if (!h.moved && !h.chmod_only) work.emplace_back(g, f);
        }
    }
    std::vector<SyncResult> results(work.size());
    const auto sync_at = [&](std::size_t i) {
        results[i] = sync_work_file(groups[work[i].first].files[work[i].second].work);
    };
    const unsigned threads = std::min<std::size_t>(work.size() / 16, 8);
    if (system_file_layer() && threads > 1) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i; (i = next.fetch_add(1)) < work.size();) sync_at(i);
            });
        for (std::thread& t : pool) t.join();
    } else {
        // One by one, a group's files after its first failure left alone.
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (i > 0 && work[i - 1].first == work[i].first && results[i - 1].step != SyncResult::Done) {
                results[i] = results[i - 1];
                continue;
            }
            sync_at(i);
        }
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        HeldGroup& g = groups[work[i].first];
        const SyncResult& r = results[i];
        if (g.failure || r.step == SyncResult::Done) continue;
        const HeldFile& h = g.files[work[i].second];
        const char* what = r.step == SyncResult::Open   ? "を開けません"
                           : r.step == SyncResult::Sync ? "をディスクに書き出せません"
                                                        : "を閉じられません";
        g.failure = FileError(h.name, 0, "作業ファイル " + h.work.string() + " " + what + ": " + errno_reason(r.error));
    }
    for (HeldGroup& g : groups) {
        if (!g.failure) continue;
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) ::unlink(h.work.c_str());
        }
    }
}

}  // namespace

HeldRun::HeldRun() : state_(std::make_unique<State>()) {}

HeldRun::~HeldRun() {
    for (const HeldGroup& g : state_->groups) {
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) ::unlink(h.work.c_str());
        }
    }
}

void HeldRun::mark() { state_->mark = state_->groups.size(); }

void HeldRun::drop_mark() { state_->mark.reset(); }

void HeldRun::back_to_mark() {
    State& st = *state_;
    if (!st.mark) return;
    const std::size_t marked = *st.mark;
    st.mark.reset();
    // The files held before the mark, each at its last place.
    std::map<std::string, FilePlace> kept;
    for (std::size_t g = 0; g < marked; ++g) {
        for (std::size_t f = 0; f < st.groups[g].files.size(); ++f) {
            HeldFile& h = st.groups[g].files[f];
            h.moved = false;
            const auto [at, added] = kept.emplace(key_of(h.target), FilePlace{g, f});
            if (added) continue;
            st.groups[at->second.first].files[at->second.second].moved = true;
            at->second = {g, f};
        }
    }
    for (std::size_t g = marked; g < st.groups.size(); ++g) {
        for (const HeldFile& h : st.groups[g].files) {
            if (h.chmod_only) continue;
            ::unlink(h.work.c_str());
            // A file held before whose work file this group took has lost it.
            const auto at = kept.find(key_of(h.target));
            if (at == kept.end()) continue;
            HeldGroup& earlier = st.groups[at->second.first];
            const HeldFile& old = earlier.files[at->second.second];
            if (old.work == h.work && !old.chmod_only)
                earlier.failure = FileError(old.name, 0, "作業ファイル " + old.work.string() + " が失われました");
        }
    }
    st.groups.resize(marked);
    st.files = std::move(kept);
    // Listed again as the disk and the files held now have them.
    st.listings.clear();
}

std::size_t HeldRun::join_since_mark() {
    State& st = *state_;
    if (!st.mark) return kNoGroup;
    const std::size_t first = *st.mark;
    st.mark.reset();
    if (first >= st.groups.size()) return kNoGroup;
    HeldGroup& joined = st.groups[first];
    for (std::size_t g = first + 1; g < st.groups.size(); ++g) {
        HeldGroup& later = st.groups[g];
        if (!joined.failure) joined.failure = std::move(later.failure);
        for (HeldFile& h : later.files) joined.files.push_back(std::move(h));
    }
    st.groups.resize(first + 1);
    for (std::size_t f = 0; f < joined.files.size(); ++f) {
        const HeldFile& h = joined.files[f];
        if (!h.moved) st.files[key_of(h.target)] = {first, f};
    }
    return first;
}

std::vector<FileError> HeldRun::commit(std::vector<std::size_t>* failed_groups) {
    // Reads from here on see the disk: the old texts that a failed group puts back.
    State st = std::move(*state_);
    *state_ = State{};
    state_->listing_fold = st.listing_fold;
    Folders& pending = state_->pending;
    pending = std::move(st.pending);
    std::vector<FileError> failures;

    make_held_durable(st.groups);
    for (HeldGroup& g : st.groups) {
        if (g.failure) {
            failures.push_back(*g.failure);
            if (failed_groups) failed_groups->push_back(static_cast<std::size_t>(&g - st.groups.data()));
            continue;
        }
        std::vector<Replacement> batch;
        const bool several = g.files.size() > 1;
        for (const HeldFile& h : g.files) {
            if (h.moved) continue;
            Replacement r;
            r.target = h.target;
            r.name = h.name;
            r.work = h.work;
            r.exists = h.exists;
            r.mode = h.mode;
            r.chmod_only = h.chmod_only;
            r.new_mode = h.new_mode;
            if (several && r.exists) {
                try {
                    r.old_bytes = read_disk(r.target);
                } catch (const FileError&) {
                }
            }
            batch.push_back(std::move(r));
        }
        try {
            rename_all(batch, pending);
        } catch (const FileError& e) {
            g.failure = e;
            failures.push_back(e);
            if (failed_groups) failed_groups->push_back(static_cast<std::size_t>(&g - st.groups.data()));
        }
    }
    return failures;
}

// ---- The stores -----------------------------------------------------------------

namespace {

// The folder's listing in a held run (made at its first use); nullptr when
// the folder cannot be listed.
const std::map<std::string, std::string>* folder_listing(HeldRun::State* st, const std::string& folder, FoldName fold) {
    st->listing_fold = fold;
    const std::string key = key_of(folder.empty() ? fs::path(".") : fs::path(folder));
    auto at = st->listings.find(key);
    if (at != st->listings.end()) return &at->second;
    std::map<std::string, std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return nullptr;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        auto [e, added] = names.emplace(fold(name), std::string(name));
        if (!added && name < e->second) e->second = std::string(name);
    }
    ::closedir(dir);
    at = st->listings.emplace(key, std::move(names)).first;
    // The files held for the folder that are not on disk yet.
    for (const auto& [file, place] : st->files) list_made(*st, file);
    return &at->second;
}

std::optional<std::string> entry_of(const std::map<std::string, std::string>* listing, const std::string& folded) {
    if (listing == nullptr) return std::nullopt;
    const auto at = listing->find(folded);
    if (at == listing->end()) return std::nullopt;
    return at->second;
}

}  // namespace

std::string HeldRun::read(const fs::path& path) {
    if (std::optional<std::string> held = held_text(state_.get(), path)) return std::move(*held);
    return read_disk(path);
}

bool HeldRun::holds(const fs::path& path) {
    const State& st = *state_;
    return !st.files.empty() && st.files.count(key_of(path)) != 0;
}

bool HeldRun::folder_entry(const std::string& folder, const std::string& folded, FoldName fold,
                           std::optional<std::string>& found) {
    found = entry_of(folder_listing(state_.get(), folder, fold), folded);
    return true;
}

void HeldRun::removed(const fs::path& path) { state_->listings.erase(folder_key_of(path)); }

void HeldRun::replace(const std::vector<FileText>& texts) { hold(*state_, texts); }

std::string HeldRun::sync_folders() { return vb::sync_folders(state_->pending); }

std::string DiskFiles::read(const fs::path& path) { return read_disk(path); }

void DiskFiles::replace(const std::vector<FileText>& texts) { replace_now(texts, pending_); }

std::string DiskFiles::sync_folders() { return vb::sync_folders(pending_); }

DiskFiles::DiskFiles() = default;
DiskFiles::~DiskFiles() = default;

void FileStore::replace_file(const fs::path& path, std::string_view bytes, const fs::path& work_path) {
    replace({{path, std::string(bytes), work_path, false}});
}

void FileStore::write_text(const fs::path& path, const std::vector<std::string>& lines, const Cp932Forms* forms,
                           const fs::path& work_path) {
    replace_file(path, encode_lines(lines, path, forms, 1), work_path);
}

void replace_files(const std::vector<FileText>& texts) {
    DiskFiles disk;
    disk.replace(texts);
    if (const std::string unsynced = disk.sync_folders(); !unsynced.empty() && !texts.empty())
        throw FileError(texts.front().path.string(), 0, "新しい名前をディスクに書き出せません (" + unsynced + ")");
}

void replace_file(const fs::path& path, std::string_view bytes, const fs::path& work_path) {
    replace_files({{path, std::string(bytes), work_path, false}});
}

void write_text_file(const fs::path& path, const std::vector<std::string>& lines, const Cp932Forms* forms,
                     const fs::path& work_path) {
    replace_file(path, encode_lines(lines, path, forms, 1), work_path);
}

void append_text_file(const fs::path& path, const std::vector<std::string>& lines) {
    std::string bytes = encode_lines(lines, path, nullptr, 0);
    Fd fd(files().open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw FileError(path.string(), 0, errno_reason(errno));
    if (!write_all(fd.get(), bytes) || !fd.close())
        throw FileError(path.string(), 0, "書き込めません: " + errno_reason(errno));
}

}  // namespace korvale::vb
