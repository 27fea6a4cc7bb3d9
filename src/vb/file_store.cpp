#include "vb/file_store.h"

#include "vb/atomic_replace.h"
#include "vb/file_io.h"

namespace korvale::vb {

namespace fs = std::filesystem;
using io::encode_lines;
using io::read_disk;
using replacing::replace_now;

std::string DiskFiles::read(const fs::path& path) { return read_disk(path); }

void DiskFiles::replace(const std::vector<FileText>& texts) { replace_now(texts, pending_); }

std::string DiskFiles::sync_folders() { return replacing::sync_folders(pending_); }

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
