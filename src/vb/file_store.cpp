/*
 * Joins the store interface to the disk: looks and reads ask the system, replacements go through
 * replace_now, and a removal goes through the file layer in use. The replacements and sync_folders
 * share pending_, the folders whose renames still have to be made durable, so sync_folders belongs
 * after the last replacement. Left files that a replacement finds are handed to name_left_ when it
 * is set and otherwise collect in left_.
 */
#include "vb/file_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vb/atomic_replace.h"
#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/file_io.h"

namespace korvale::vb {

namespace fs = std::filesystem;
using io::encode_lines;
using io::read_disk;
using replacing::replace_now;

namespace disk {

PathInfo look(const fs::path& path, bool follow_link) {
    struct stat st {};
    const int failed = follow_link ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (failed != 0) return {errno, 0, false};
    return {0, static_cast<unsigned>(st.st_mode), false};
}

int read_fault(const fs::path& path) {
    io::Fd fd(-1, false);
    struct stat st {};
    return io::open_to_read(path, fd, st);
}

bool remove(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // unlink asks for write permission on the folder, not on the file, so without this test a
    // read-only file would go too.
    if ((st.st_mode & S_IWUSR) == 0) return false;  // read-only: kept
    return files().unlink(path.c_str()) == 0;
}

}  // namespace disk

std::optional<std::string> DiskFiles::folder_entry(const std::string& folder, std::string_view name, FoldName fold) {
    const std::string wanted = fold(name);
    std::optional<std::string> best;
    io::list_folder(folder, [&](std::string_view entry) {
        // Keeping the smallest matching spelling makes the answer independent of the order in
        // which the folder is listed.
        if (fold(entry) == wanted && (!best || entry < *best)) best = std::string(entry);
    });
    return best;
}

std::string DiskFiles::read(const fs::path& path) { return read_disk(path); }

void DiskFiles::replace(const std::vector<FileText>& texts) {
    std::vector<replacing::LeftFile> found;
    const auto name = [&] {
        if (!name_left_) {
            left_.insert(left_.end(), found.begin(), found.end());
            return;
        }
        for (const replacing::LeftFile& left : found) name_left_(left);
    };
    try {
        replace_now(texts, pending_, found);
    } catch (const FileError&) {
        // The replacement may have found left files before it failed, so they are reported here
        // too before the error goes on.
        name();
        throw;
    }
    name();
}

std::string DiskFiles::sync_folders() { return replacing::sync_folders(pending_); }

std::string DiskFiles::sync_folders_with(replacing::Folders other) {
    pending_.merge(other);
    return replacing::sync_folders(pending_);
}

DiskFiles::DiskFiles() = default;
DiskFiles::~DiskFiles() = default;

void FileStore::replace_file(const fs::path& path, std::string_view bytes, const fs::path& work_path) {
    replace({{path, std::string(bytes), work_path, false}});
}

void FileStore::write_text(const fs::path& path, const std::vector<std::string>& lines, const Cp932Forms* forms,
                           const fs::path& work_path) {
    replace_file(path, encode_lines(lines, path, forms, 1), work_path);
}

}  // namespace korvale::vb
