#include "vb/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "vb/errors.h"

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

// A file descriptor closed on scope exit unless released.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports close's result (errno set on failure).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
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
    if (given.empty()) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(random()));
            work = target;
            work += suffix;
            int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST) return fd >= 0 ? fd : failed(errno);
        }
        return failed(EEXIST);
    }
    work = given;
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
    int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : failed(errno);
}

}  // namespace

std::string read_binary_file(const fs::path& path) {
    // Opened without waiting (a named pipe would wait for a writer), then
    // refused at once unless it is a regular file.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) throw FileError(path.string(), 0, errno_reason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(path.string(), 0, errno_reason(errno));
    if (S_ISDIR(st.st_mode)) throw FileError(path.string(), 0, errno_reason(EISDIR));
    if (!S_ISREG(st.st_mode)) throw FileError(path.string(), 0, "通常のファイルではありません");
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
    }
    return bytes;
}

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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            content.lines.push_back(text.substr(start));
            return content;
        }
        std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        content.lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    content.ends_with_line_end = !text.empty();
    return content;
}

TextFileContent read_text_file(const fs::path& path) { return decode_text_file(read_binary_file(path), path); }

std::string encode_text_file(const std::vector<std::string>& lines, const fs::path& path, const Cp932Forms* forms) {
    return encode_lines(lines, path, forms, 1);
}

void replace_file(const fs::path& path, std::string_view bytes, const fs::path& work_path) {
    // A link is followed so that the file it names is replaced, not the link.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::canonical(path, ec);
        if (ec) throw FileError(path.string(), 0, "リンク先が見つかりません");
    }
    const std::string name = path.string();

    struct stat st {};
    bool exists = false;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileError(name, 0, errno_reason(EISDIR));
        if (!S_ISREG(st.st_mode)) throw FileError(name, 0, "通常のファイルではありません");
        if (!(st.st_mode & S_IWUSR)) throw FileError(name, 0, "読み取り専用のため書き換えられません");
        exists = true;
    } else if (errno != ENOENT) {
        throw FileError(name, 0, errno_reason(errno));
    }

    fs::path work;
    std::string why;
    Fd fd(create_work_file(target, work_path, work, why));
    if (fd.get() < 0) throw FileError(name, 0, "作業ファイル " + work.string() + " を作成できません: " + why);
    auto fail = [&](const std::string& what) {
        int e = errno;
        ::unlink(work.c_str());
        throw FileError(name, 0, "作業ファイル " + work.string() + " " + what + ": " + errno_reason(e));
    };
    if (exists && ::fchmod(fd.get(), st.st_mode & 07777) != 0) fail("の属性を設定できません");
    if (!write_all(fd.get(), bytes)) fail("に書き込めません");
    if (::fsync(fd.get()) != 0) fail("をディスクに書き出せません");
    if (!fd.close()) fail("を閉じられません");
    if (::rename(work.c_str(), target.c_str()) != 0) fail("でファイルを置き換えられません");

    // Make the rename itself durable; the file is already replaced, so a failure here
    // has nothing left to undo.
    fs::path dir = target.parent_path();
    Fd dir_fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
}

void write_text_file(const fs::path& path, const std::vector<std::string>& lines, const Cp932Forms* forms,
                     const fs::path& work_path) {
    replace_file(path, encode_lines(lines, path, forms, 1), work_path);
}

void append_text_file(const fs::path& path, const std::vector<std::string>& lines) {
    std::string bytes = encode_lines(lines, path, nullptr, 0);
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw FileError(path.string(), 0, errno_reason(errno));
    if (!write_all(fd.get(), bytes) || !fd.close())
        throw FileError(path.string(), 0, "書き込めません: " + errno_reason(errno));
}

}  // namespace korvale::vb
