// A store that passes every call to another and records them: what was asked
// of the files with the answer, and what was replaced.  One form's generation
// runs on one, so that its result names the files it read and the files it
// wrote.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vb/file_store.h"

namespace korvale::vb {

// One question asked of the files, with the answer it got.
struct FileRead {
    enum class Ask {
        Read,         // the file's bytes (found: the bytes; failed: the read threw)
        Look,         // a look that follows a link (info)
        LookLink,     // a look at the link itself (info)
        ReadFault,    // whether the file can be read (fault)
        Holds,        // whether the store holds a new text for it (held)
        FolderEntry,  // path: the folder; name: the name looked for; found: the entry
    };
    Ask ask = Ask::Read;
    std::filesystem::path path{};
    std::string name{};
    std::optional<std::string> found{};
    bool failed = false;
    PathInfo info{};
    int fault = 0;
    bool held = false;
    bool operator==(const FileRead&) const = default;
};

class RecordingStore final : public FileStore {
public:
    explicit RecordingStore(FileStore& under) : under_(under) {}

    std::string read(const std::filesystem::path& path) override;
    bool holds(const std::filesystem::path& path) override;
    PathInfo look(const std::filesystem::path& path, bool follow_link = true) override;
    int read_fault(const std::filesystem::path& path) override;
    std::optional<std::string> folder_entry(const std::string& folder, std::string_view name, FoldName fold) override;
    bool remove(const std::filesystem::path& path) override;
    bool holds_back() const override { return under_.holds_back(); }
    void begin_form(std::string_view label) override { under_.begin_form(label); }
    void replace(const std::vector<FileText>& texts) override;
    std::string sync_folders() override { return under_.sync_folders(); }
    std::vector<replacing::LeftFile> take_left_files() override { return under_.take_left_files(); }

    // The questions in the order they were asked.
    const std::vector<FileRead>& reads() const { return reads_; }
    // Every text the store below replaced (or holds), in order; a file
    // replaced twice is there twice.
    const std::vector<FileText>& replaced() const { return replaced_; }
    // The files removed.
    const std::vector<std::filesystem::path>& removed() const { return removed_; }

    std::vector<FileRead> take_reads() { return std::move(reads_); }
    std::vector<FileText> take_replaced() { return std::move(replaced_); }

private:
    FileStore& under_;
    std::vector<FileRead> reads_;
    std::vector<FileText> replaced_;
    std::vector<std::filesystem::path> removed_;
};

}  // namespace korvale::vb
