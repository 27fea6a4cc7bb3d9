/*
 * Turns paths as VB files write them into host paths, tests, deletes and copies files, and opens
 * them with a uniform message on failure. FileExist, FileKill, FileCopyAttr and FileOpenMsg send
 * their paths through resolve_path, so that lookup without regard to case happens in one place.
 * Errno values become VB error numbers in file_fault. FileOpenMsg fills a VbFile, which keeps the
 * file's contents in memory: Print and Put change that memory alone, and Close hands the result to
 * the store, so a caller must reach Close for anything to be written.
 */
#include "analysis/file_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/message_library.h"
#include "vb/errors.h"
#include "vb/file_store.h"

namespace korvale::analysis {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Folds ASCII and full-width Latin capitals to small letters.
std::string fold_case(std::string_view name) {
    // In UTF-8 a full-width capital takes three bytes: EF BC A1 (U+FF21) becomes EF BD 81
    // (U+FF41), so the second byte changes along with the third. Other bytes stay as they are and
    // the length of the name does not change.
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBC) {
            unsigned char t = static_cast<unsigned char>(out[i + 2]);
            if (t >= 0xA1 && t <= 0xBA) {  // U+FF21..U+FF3A to U+FF41..U+FF5A
                out[i + 1] = static_cast<char>(0xBD);
                out[i + 2] = static_cast<char>(t - 0x20);
            }
            // Passes the two bytes just looked at; the loop's own step passes the lead byte.
            i += 2;
        }
    }
    return out;
}

// The entry of folder equal to name without regard to case (first in byte
// order), or nullopt.
std::optional<std::string> find_entry(vb::FileStore& files, const std::string& folder, std::string_view name) {
    return files.folder_entry(folder, name, fold_case);
}

bool exists_no_follow(vb::FileStore& files, const std::string& path) { return files.look(path, false).exists(); }

}  // namespace

// ---- Splitting ---------------------------------------------------------------------

std::string PathFileName(std::string_view path) {
    // Searching from the end makes the last separator win, whichever kind it is: "a\b/c.frm" gives
    // "c.frm".
    for (std::size_t i = path.size(); i > 0; --i) {
        if (is_separator(path[i - 1])) return std::string(path.substr(i));
    }
    return std::string(path);
}

// Stopping at a separator keeps a dot in a folder name out of it: "a.b\c" has no extension. Of
// several dots the last one counts, so "a.tar.gz" gives "gz".
std::string PathExtGet(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '.') return std::string(path.substr(i));
        if (is_separator(c)) return {};
    }
    return {};
}

// Cuts at the same dot PathExtGet finds: "a.b\c.frm" gives "a.b\c", while "a.b\c" comes back
// whole.
std::string PathExtCut(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '.') return std::string(path.substr(0, i - 1));
        if (is_separator(c)) break;
    }
    return std::string(path);
}

// Just one comma goes: "a,," gives "a,".
std::string CommaCut(std::string_view text) {
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    return std::string(text);
}

bool FolderSet(std::string_view folder) { return !folder.empty() && folder != "\\" && folder != "/"; }

// ---- Host paths --------------------------------------------------------------------------

std::string resolve_path(vb::FileStore& files, std::string_view path) {
    // A host path that exists as written is its own answer, and so is the path
    // of a folder that does: one lookup instead of one a name (a run resolves
    // thousands of paths).
    if (!path.empty() && path.find('\\') == std::string_view::npos) {
        const std::string whole(path);
        if (exists_no_follow(files, whole)) return whole;
        const std::size_t slash = whole.rfind('/');
        const std::string_view name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // The short way needs a folder in front and a real last name. "/name" (slash at 0), a last
        // name of "." or "..", a path ending in "/" and a path whose folder does not exist as
        // written go through the loop below instead.
        if (slash != std::string::npos && slash > 0 && !name.empty() && name != "." && name != ".." &&
            exists_no_follow(files, whole.substr(0, slash))) {
            const std::string folder = whole.substr(0, slash + 1);
            const std::optional<std::string> found = find_entry(files, folder, name);
            return folder + (found ? *found : std::string(name));
        }
    }
    std::string out;
    std::size_t pos = 0;
    bool resolving = true;
    // The bound is <= so that a path ending in a separator takes one more turn, with an empty
    // name. Empty names, "." and ".." are copied and not looked up, so leading double separators
    // survive.
    while (pos <= path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view name = path.substr(pos, end - pos);
        if (!name.empty() && name != "." && name != "..") {
            std::string candidate = out + std::string(name);
            // Each name is looked up below the spelling already found. For "Src\form1.frm" with a
            // folder SRC that holds Form1.frm, out first becomes "SRC", and the second lookup then
            // gives "SRC/Form1.frm".
            if (resolving && !exists_no_follow(files, candidate)) {
                if (std::optional<std::string> found = find_entry(files, out, name)) {
                    candidate = out + *found;
                } else {
                    resolving = false;  // nothing below a missing name can be found
                }
            }
            out = std::move(candidate);
        } else {
            out += name;
        }
        if (end == path.size()) break;
        out += '/';
        pos = end + 1;
    }
    return out;
}

bool SameFile(const std::string& host_a, const std::string& host_b) {
    std::error_code ec;
    // Compares the files themselves, so two different names of one file match. With ec a file that
    // does not exist gives false instead of an exception, and the spelling alone then decides:
    // "/a/./b" equals "/a/c/../b".
    if (fs::equivalent(host_a, host_b, ec)) return true;
    return fs::path(host_a).lexically_normal() == fs::path(host_b).lexically_normal();
}

FileFault file_fault(int errnum, const std::string& path) {
    switch (errnum) {
        case ENOENT: {
            fs::path folder = fs::path(path).parent_path();
            std::error_code ec;
            // An empty parent means a bare name in the current folder, so what is missing can only
            // be the file itself.
            if (folder.empty() || fs::is_directory(folder, ec)) return {53, "ファイルが見つかりません。"};
            return {76, "パスが見つかりません。"};
        }
        case ENOTDIR: return {76, "パスが見つかりません。"};
        case EACCES:
        case EPERM:
        case ETXTBSY:
        case EBUSY: return {70, "書き込みできません。"};
        case EISDIR:
        case EROFS: return {75, "パス名が無効です。"};
        case ENOSPC:
        case EDQUOT: return {61, "ディスクの空き容量が不足しています。"};
        case EMFILE:
        case ENFILE: return {67, "ファイルが多すぎます。"};
        case ENAMETOOLONG: return {52, "ファイル名または番号が不正です。"};
        default: return {57, "デバイス I/O エラーです。"};
    }
}

// ---- Files ---------------------------------------------------------------------------

int output_fault(const fs::path& path, bool unlock) {
    // Tests the file and then its folder without opening or creating anything. A file that does
    // not exist yet is no fault, since the caller may be about to make it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        // The owner's write bit is tested apart from access(), because access() lets the superuser
        // write whatever the bits say. With unlock a read-only file goes on to the folder test.
        if ((st.st_mode & S_IWUSR) == 0) {
            if (!unlock) return EACCES;  // read-only
        } else if (::access(path.c_str(), W_OK) != 0) {
            return errno;
        }
    } else if (errno != ENOENT) {
        return errno;
    }
    fs::path folder = path.parent_path();
    // stat fails on an empty path, so a bare name is tested against the current folder.
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // Making a file, or putting a new one in its place, changes the folder, so the folder must be
    // writable even when the file itself is.
    if (::access(folder.c_str(), W_OK) != 0) return errno;
    return 0;
}

FileFault OutputOpenFault(const std::string& host_path, bool unlock) {
    const int e = output_fault(host_path, unlock);
    return e == 0 ? FileFault{} : file_fault(e, host_path);
}

// Answers true only when this call changed the file, so a caller can tell whether there is a mark
// to put back with set_read_only.
bool clear_read_only(const std::string& host_path) {
    std::error_code ec;
    const fs::file_status st = fs::status(host_path, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    if ((st.permissions() & fs::perms::owner_write) != fs::perms::none) return false;
    fs::permissions(host_path, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

void set_read_only(const std::string& host_path) {
    std::error_code ec;
    fs::permissions(host_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
}

Boolean FileExist(vb::FileStore& files, std::string_view path) {
    if (path.empty()) return false;
    return files.read_fault(resolve_path(files, path)) == 0;
}

void FileKill(vb::FileStore& files, std::string_view path) {
    if (path.empty()) return;
    files.remove(resolve_path(files, path));
}

void FileCopyAttr(MessageLog& m, vb::FileStore& files, std::string_view source, std::string_view target) {
    const std::string from = resolve_path(files, source);
    const std::string to = resolve_path(files, target);
    auto report = [&](const std::string& reason) {
        MsgBoxLog(m, "ファイル \"" + from + "\" を \"" + to + "\" にコピーできません。" + kCrLf + "   (" + reason + ")",
                  48);
        // FileCopyAttr returns nothing, so besides the message this flag is how a failed copy
        // shows.
        m.state.output_failed = true;
    };
    const vb::PathInfo source_info = files.look(from);
    if (!source_info.exists()) {
        report(file_fault(source_info.error, from).text);
        return;
    }
    try {
        // The whole source is in memory before the target is touched, so a failed read leaves the
        // target alone.
        const std::string bytes = files.read(from);
        // The copy takes the source's permissions with its text.
        const int mode = source_info.error == 0 ? static_cast<int>(source_info.mode & 07777) : -1;
        vb::FileText text{to, bytes};
        text.mode = mode;
        files.replace({text});
    } catch (const vb::FileError& e) {
        report(e.what());
    }
}

// ---- Opening with a message ------------------------------------------------------------

std::string VbFile::LineInput() {
    if (Eof()) throw vb::VbError(62, "ファイルにこれ以上データがありません。");
    return content_.lines[next_++];
}

void VbFile::Print(std::string_view line) { printed_.emplace_back(line); }

// An incomplete record at the end is not counted: 25 bytes with a length of 10 are 2 records,
// though Get(3) still returns the 5 bytes left over. The test above the division covers files not
// opened as Random, whose length is 0.
Long VbFile::RecordCount() const {
    if (record_length_ <= 0) return 0;
    return static_cast<Long>(records_.size() / static_cast<std::size_t>(record_length_));
}

std::string VbFile::Get(Long record) const {
    const std::size_t length = static_cast<std::size_t>(record_length_);
    std::string out(length, '\0');
    if (record < 1 || length == 0) return out;
    // With a length of 10, record 3 starts at byte 20. If the data ends at byte 25, five bytes are
    // copied and the other five stay zero.
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    if (offset < records_.size()) out.replace(0, std::min(length, records_.size() - offset), records_, offset, length);
    return out;
}

void VbFile::Put(Long record, std::string_view bytes) {
    const std::size_t length = static_cast<std::size_t>(record_length_);
    if (record < 1 || length == 0) throw vb::VbError(63, "レコード番号が不正です。");
    const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
    // Putting record 5 into a file of two records makes records 3 and 4 out of zero bytes.
    if (records_.size() < offset + length) records_.resize(offset + length, '\0');
    std::string data(bytes.substr(0, length));
    // The padding keeps the replacement as long as the record; a shorter one would shrink records_
    // and shift the records behind it.
    data.resize(length, '\0');
    records_.replace(offset, length, data);
    records_changed_ = true;
}

void VbFile::Close() {
    if (!open_) return;
    // Cleared before the write, so a write that throws still leaves the file closed, and a second
    // Close does nothing.
    open_ = false;
    if (mode_ == OpenMode::Output) {
        files_->write_text(path_, printed_, &forms_);
    } else if (mode_ == OpenMode::Random && records_changed_) {
        files_->replace_file(path_, records_);
    }
}

Integer FileOpenMsg(MessageLog& m, vb::FileStore& files, std::string_view path, OpenMode mode, VbFile& file,
                    const std::string& description, std::optional<Integer> fifth) {
    // Starting from a fresh object drops whatever file held before, including lines printed but
    // not yet written by Close.
    file = VbFile();
    file.files_ = &files;
    file.mode_ = mode;
    file.path_ = resolve_path(files, path);
    const std::string host = file.path_.string();

    FileFault fault;
    auto fail_errno = [&](int e) { fault = file_fault(e, host); };
    switch (mode) {
        case OpenMode::Input:
            if (int e = files.read_fault(file.path_)) {
                fail_errno(e);
            } else {
                try {
                    file.content_ = files.read_text(file.path_);
                } catch (const vb::FileError& e) {
                    fault = {57, e.what()};
                }
            }
            break;
        case OpenMode::Output:
            // Nothing is created or emptied at the open. The test brings an obstacle to light now
            // and not at Close, after the lines have been produced.
            if (int e = output_fault(file.path_)) fail_errno(e);
            break;
        case OpenMode::Random:
            // A record length left out is a mistake of the calling code and not a fault of the
            // file, so it throws and shows no message.
            if (!fifth || *fifth <= 0) throw vb::VbError(vb::kErrInvalidCall, "FileOpenMsg: record length missing");
            file.record_length_ = *fifth;
            // A random file must be writable even if it is only read from afterwards. One that
            // does not exist yet opens with no records.
            if (int e = output_fault(file.path_)) {
                fail_errno(e);
            } else if (FileExist(files, host)) {
                try {
                    file.records_ = files.read(file.path_);
                } catch (const vb::FileError& e) {
                    fault = {57, e.what()};
                }
            }
            break;
    }
    if (fault.number == 0) {
        file.open_ = true;
        return 0;
    }

    Integer result = static_cast<Integer>(fault.number);
    const std::string message = description + " \"" + host + "\" がオープンできません。" + kCrLf + "   (" + fault.text + ")";
    if (description == "ﾚﾎﾟｰﾄ ﾌｧｲﾙ") {
        runtime::QN_MsgBox(m.box, message, 16, m.shell.QN_Title);
    } else if (!fifth) {
        MsgBoxLog(m, message, 48);
    } else if (m.state.G_OpenErrQuiet) {
        MsgBoxLog(m, message, 48, true);
    } else {
        // Style 51 shows Yes, No and Cancel, which answer 6, 7 and 2. After No the error number is
        // still returned, so the caller learns of the failure; after Cancel it is replaced by -1,
        // which no fault number equals.
        const Integer answer =
            MsgBoxLog(m, message + kCrLf + kCrLf + "ところで、この種のエラーを引き続きご通知しますか？", 51);
        if (answer == 7) m.state.G_OpenErrQuiet = true;
        if (answer == 2) result = -1;
    }
    return result;
}

}  // namespace korvale::analysis
