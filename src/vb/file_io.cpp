/*
 * Reads whole files, writes whole buffers, encodes lines as Shift-JIS and lists folders. Failures
 * leave in two ways: open_to_read, write_all and list_folder return an errno or a flag, while
 * encode_lines and read_disk throw FileError with a Japanese reason. Opens and writes pass through
 * the replaceable file layer; reads, status queries and folder listings call the system directly.
 */
#include "vb/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/text_file.h"

namespace korvale::vb::io {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTooLargeText = "ファイルが大きすぎます (64 MiB を超えています)";

}  // namespace

std::string errno_reason(int e) {
    switch (e) {
        case ENOENT: return "ファイルが見つかりません";
        case ENOTDIR: return "パスの途中にフォルダでないものがあります";
        case EACCES:
        case EPERM: return "アクセスが拒否されました";
        case EISDIR: return "ファイルではなくフォルダです";
        case ENOSPC: return "ディスクの空きが足りません";
        case EROFS: return "読み取り専用のファイルシステムです";
        case EIO: return "ディスクの入出力エラーです";
        case EDQUOT: return "ディスクの使用量の上限を超えています";
        case EFBIG: return "ファイルが大きすぎます";
        case ENAMETOOLONG: return "ファイル名またはパスが長すぎます";
        case ELOOP: return "シンボリックリンクが多すぎるか、循環しています";
        case EMFILE: return "開いているファイルが多すぎます";
        case ENFILE: return "システム全体で開いているファイルが多すぎます";
        case EEXIST: return "同じ名前のファイルがすでにあります";
        case ENOTEMPTY: return "フォルダが空ではありません";
        case EXDEV: return "別のファイルシステムへは移せません";
        case EBUSY:
        case ETXTBSY: return "ファイルが使用中です";
        case EMLINK: return "リンクが多すぎます";
        case ENOMEM: return "メモリが足りません";
        case EINVAL: return "無効な引数です";
        case ENOSYS:
        case EOPNOTSUPP: return "この操作はサポートされていません";
        case ENOLCK: return "ロックを使えません";
        case EAGAIN: return "一時的に使えません";
        case EINTR: return "シグナルで中断されました";
        case ESTALE: return "ネットワーク上のファイルが無効になりました";
        case ETIMEDOUT: return "時間切れになりました";
        case ENXIO:
        case ENODEV: return "デバイスがありません";
        case EBADF: return "ファイルが開かれていません";
        // strerrorname_np returns null for a number it does not know, and the number itself is
        // then shown.
        default: {
            // Any other: its name, which tells the reader what to look up.
            const char* name = ::strerrorname_np(e);
            return "システムのエラーです (" + (name != nullptr ? std::string(name) : "errno " + std::to_string(e)) + ")";
        }
    }
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = files().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        // One write may take only part of the buffer: if 4 of 10 bytes went out, the next round
        // offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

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

// The descriptor is marked as not written, so its close bypasses the file layer. Once opened it
// stays in fd even when an error is returned, and the caller's Fd closes it.
int open_to_read(const fs::path& path, Fd& fd, struct stat& st) {
    // Through the file layer, so that a test may act at the moment of a read.
    fd = Fd(files().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0), false);
    if (fd.get() < 0) return errno;
    if (::fstat(fd.get(), &st) != 0) return errno;
    // Opening a folder with O_RDONLY succeeds, so only the status can tell it from a file.
    return S_ISDIR(st.st_mode) ? EISDIR : 0;
}

bool list_folder(const std::string& folder, const std::function<void(std::string_view)>& visit) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir)) {
        // The view points into the directory entry, which the next readdir may overwrite; visit
        // has to copy a name it wants to keep.
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") visit(name);
    }
    ::closedir(dir);
    return true;
}

// The file's bytes on disk.
std::string read_disk(const fs::path& path, struct stat* status) {
    // Refused at once unless it is a regular file.
    Fd fd(-1, false);
    struct stat st {};
    if (const int e = open_to_read(path, fd, st)) throw FileError(path.string(), 0, errno_reason(e));
    if (!S_ISREG(st.st_mode)) throw FileError(path.string(), 0, "通常のファイルではありません");
    // Tested before the reserve, so the reported size cannot claim more memory than the limit. A
    // file of exactly the limit is accepted.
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
    // Filled in only after a complete read; when this function throws, the caller's struct is
    // untouched.
    if (status != nullptr) *status = st;
    return bytes;
}

}  // namespace korvale::vb::io
