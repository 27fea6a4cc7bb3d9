/*
 * Each question goes to the store below first and enters reads_ once its answer is known, so a
 * call that throws leaves no entry, except a read that fails with FileError.
 */
#include "vb/recording_store.h"

#include "vb/errors.h"

namespace korvale::vb {

namespace fs = std::filesystem;

std::string RecordingStore::read(const fs::path& path) {
    FileRead r{FileRead::Ask::Read, path};
    try {
        std::string bytes = under_.read(path);
        r.found = bytes;
        reads_.push_back(std::move(r));
        return bytes;
    } catch (const FileError&) {
        // The entry is kept with found empty, and the same exception goes on to the caller.
        r.failed = true;
        reads_.push_back(std::move(r));
        throw;
    }
}

bool RecordingStore::holds(const fs::path& path) {
    FileRead r{FileRead::Ask::Holds, path};
    r.held = under_.holds(path);
    reads_.push_back(r);
    return r.held;
}

PathInfo RecordingStore::look(const fs::path& path, bool follow_link) {
    // The kind keeps both looks at one path apart: follow_link false is logged as LookLink.
    FileRead r{follow_link ? FileRead::Ask::Look : FileRead::Ask::LookLink, path};
    r.info = under_.look(path, follow_link);
    reads_.push_back(r);
    return r.info;
}

int RecordingStore::read_fault(const fs::path& path) {
    FileRead r{FileRead::Ask::ReadFault, path};
    r.fault = under_.read_fault(path);
    reads_.push_back(r);
    return r.fault;
}

std::optional<std::string> RecordingStore::folder_entry(const std::string& folder, std::string_view name,
                                                         FoldName fold) {
    // The name is only a view, so the entry takes a copy that outlives the call.
    FileRead r{FileRead::Ask::FolderEntry, folder, std::string(name)};
    r.found = under_.folder_entry(folder, name, fold);
    reads_.push_back(r);
    return r.found;
}

bool RecordingStore::remove(const fs::path& path) {
    if (!under_.remove(path)) return false;
    removed_.push_back(path);
    return true;
}

void RecordingStore::replace(const std::vector<FileText>& texts) {
    // Must come before the insert: if it throws, replaced_ gains none of these texts.
    under_.replace(texts);
    replaced_.insert(replaced_.end(), texts.begin(), texts.end());
}

}  // namespace korvale::vb
