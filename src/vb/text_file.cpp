#include "vb/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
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

// Creates the work file for replacing target and returns its descriptor; on failure
// returns -1 with why set.
int create_work_file(const fs::path& target, const fs::path& given, fs::path& work, std::string& why) {
    auto failed = [&](int e) {
        why = e == ENOENT ? "フォルダが見つかりません" : errno_reason(e);
        return -1;
    };
    // Without a name of its own the work file has a fixed one beside the file,
    // so that one a stopped run left behind is taken over by the next run.
    if (given.empty()) {
        work = target;
        work += ".korvale-work";
    } else {
        work = given;
    }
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
        ::unlink(work.c_str());  // left over from an earlier run that stopped short
    }
    int fd = files().open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : failed(errno);
}

}  // namespace

namespace {

constexpr const char* kTooLargeText = "ファイルが大きすぎます (64 MiB を超えています)";

}  // namespace

std::string read_binary_file(const fs::path& path) {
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
};

[[noreturn]] void work_file_failure(Replacement& r, const std::string& what, int e) {
    throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " " + what + ": " + errno_reason(e));
}

// Checks the file and writes its work file whole, leaving it open; its
// writing to disk is started.  Throws FileError; the work file is then gone.
Replacement prepare(const FileText& text, bool keep_old) {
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
        if (keep_old) r.old_bytes = read_binary_file(r.target);
    } else if (errno != ENOENT) {
        throw FileError(r.name, 0, errno_reason(errno));
    }

    std::string why;
    Fd fd(create_work_file(r.target, text.work_path, r.work, why));
    if (fd.get() < 0) throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " を作成できません: " + why);
    auto fail = [&](const std::string& what) {
        const int e = errno;
        fd.close();
        ::unlink(r.work.c_str());
        work_file_failure(r, what, e);
    };
    mode_t mode = r.exists ? r.mode : 0;
    if (text.read_only) {
        if (!r.exists) {
            struct stat ws {};
            if (::fstat(fd.get(), &ws) != 0) fail("の属性を読めません");
            mode = ws.st_mode & 07777;
        }
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    if (text.unlock && !text.read_only) mode |= S_IWUSR;
    if ((r.exists || text.read_only) && ::fchmod(fd.get(), mode) != 0) fail("の属性を設定できません");
    if (!write_all(fd.get(), text.bytes)) fail("に書き込めません");
    if (files().flush(fd.get()) != 0) fail("をディスクに書き出せません");
    r.fd = std::move(fd);
    return r;
}

// Waits until every work file of the batch is on disk and closes it: their
// writing was started together, so the batch costs about one wait.  Throws
// FileError after removing every work file.
void make_durable(std::vector<Replacement>& batch) {
    for (Replacement& r : batch) {
        const bool synced = files().sync(r.fd.get()) == 0;
        const int e = errno;
        const bool closed = r.fd.close();
        if (synced && closed) continue;
        const int why = synced ? errno : e;
        for (Replacement& other : batch) {
            if (other.fd.get() >= 0) other.fd.close();
            ::unlink(other.work.c_str());
        }
        work_file_failure(r, synced ? "を閉じられません" : "をディスクに書き出せません", why);
    }
}

// The folders whose entries changed by a rename that is not yet durable.
std::set<fs::path>& pending_folders() {
    static std::set<fs::path> folders;
    return folders;
}

void note_folders(const std::vector<fs::path>& targets) {
    for (const fs::path& file : targets) pending_folders().insert(file.parent_path());
}

// Puts a replaced file back as it was, with its permissions; false when that
// failed.
bool restore(const Replacement& r) {
    if (!r.exists) return ::unlink(r.target.c_str()) == 0 || errno == ENOENT;
    try {
        std::vector<Replacement> back;
        back.push_back(prepare({r.target, r.old_bytes, {}, true}, false));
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

}  // namespace

void replace_files(const std::vector<FileText>& texts) {
    std::vector<Replacement> done;
    // Only a file renamed before another that fails is put back.
    const bool several = texts.size() > 1;
    try {
        for (const FileText& text : texts) done.push_back(prepare(text, several));
    } catch (const FileError&) {
        for (Replacement& r : done) {
            r.fd.close();
            ::unlink(r.work.c_str());
        }
        throw;
    }
    make_durable(done);
    std::vector<fs::path> targets;
    for (const Replacement& r : done) targets.push_back(r.target);
    for (std::size_t i = 0; i < done.size(); ++i) {
        if (files().rename(done[i].work.c_str(), done[i].target.c_str()) == 0) continue;
        const int e = errno;
        std::string reason = "作業ファイル " + done[i].work.string() + " でファイルを置き換えられません: " + errno_reason(e);
        for (std::size_t j = i; j < done.size(); ++j) ::unlink(done[j].work.c_str());
        for (std::size_t j = 0; j < i; ++j) {
            if (!restore(done[j])) reason += " (" + done[j].name + " を元に戻せませんでした)";
        }
        note_folders(targets);
        throw FileError(done[i].name, 0, reason);
    }
    note_folders(targets);
}

std::string sync_replaced_folders() {
    const std::set<fs::path> folders = std::exchange(pending_folders(), {});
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
