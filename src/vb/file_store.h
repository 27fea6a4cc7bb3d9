// Where a run reads and replaces users' files (the store), and the disk as
// one that replaces at once.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vb/atomic_replace.h"
#include "vb/cp932.h"
#include "vb/text_file.h"

namespace korvale::vb {

using FoldName = std::string (*)(std::string_view);

// What a look at a path finds.
struct PathInfo {
    int error = 0;       // of the look on disk: 0 when there is an entry
    unsigned mode = 0;   // its st_mode
    bool held = false;   // the store holds a new text for the path
    bool exists() const { return error == 0 || held; }
    bool operator==(const PathInfo&) const = default;
};

// The disk's answers, which every store starts from.
namespace disk {
PathInfo look(const std::filesystem::path& path, bool follow_link);
int read_fault(const std::filesystem::path& path);
bool remove(const std::filesystem::path& path);
}  // namespace disk

// Where a run reads and replaces users' files.  Whoever starts the run
// chooses the store and hands it to what reads and writes: DiskFiles
// replaces files at once, HeldRun holds the replacements to the run's end.
// Reads go through the store too, so that they see the texts it holds.
class FileStore {
public:
    virtual ~FileStore() = default;

    // The file's bytes as read_binary_file reads them, or the new text the
    // store holds for it.  Throws FileError.
    virtual std::string read(const std::filesystem::path& path) = 0;
    TextFileContent read_text(const std::filesystem::path& path) { return decode_text_file(read(path), path); }
    // True when the store holds a new text for the file (one that may not be
    // on disk yet).
    virtual bool holds(const std::filesystem::path& path) = 0;
    // What a look at the path finds on disk (stat, or lstat when a link is
    // not followed), and whether the store holds a new text for it.
    virtual PathInfo look(const std::filesystem::path& path, bool follow_link = true) = 0;
    // The errno of opening the file to read, 0 when it can be read (or the
    // store holds a text for it that is not on disk yet).  A named pipe is
    // opened without waiting for a writer.
    virtual int read_fault(const std::filesystem::path& path) = 0;
    // The entry of a folder whose name folded (by fold) is that of name, with
    // the first spelling in byte order, the files the store holds for the
    // folder with it; nullopt when there is none or the folder cannot be listed.
    virtual std::optional<std::string> folder_entry(const std::string& folder, std::string_view name,
                                                    FoldName fold) = 0;
    // Removes a regular file the user may write on disk (a read-only one is
    // kept, and so is a text the store holds that is not on disk yet); false
    // when nothing was removed.
    virtual bool remove(const std::filesystem::path& path) = 0;
    // True when the store holds its replacements back to the run's end.
    virtual bool holds_back() const = 0;
    // A form's work begins (its analysis, then its generation), under a label
    // that names it in messages ("<project>(<form file>)"); it ends at the
    // next call or at the end of its generation (HeldRun::join_since_mark).
    // A store that holds its replacements works from the bytes the form read
    // first, so that one form never mixes two versions of a file.
    virtual void begin_form(std::string_view label) = 0;

    // Replaces several files together, as the outputs of one generation are:
    // every work file is written, all of them are made durable together and
    // closed before the first file is renamed over; when any step fails, each
    // file already replaced gets its old text back (one that did not exist is
    // removed), so the files are either all new or all as they were, and no
    // work file is left.  Throws the FileError of the first failure; a
    // failure to put an old text back is added to its reason.  A file whose
    // bytes (and permissions) would stay as they are is not written at all:
    // it keeps its inode and time.
    virtual void replace(const std::vector<FileText>& texts) = 0;
    void replace_file(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& work_path = {});
    // The lines in Shift-JIS, each followed by CR LF, duplicated characters in
    // the forms recorded; nothing is written when a line cannot be encoded.
    void write_text(const std::filesystem::path& path, const std::vector<std::string>& lines,
                    const Cp932Forms* forms = nullptr, const std::filesystem::path& work_path = {});

    // Makes the renames of every replacement so far durable, each folder
    // once (a run does it before it ends: until then a machine that stops
    // may leave an old file in place of a new one, but never a part of
    // either).  Returns "" or, when a folder failed, "<folder>: <reason>".
    virtual std::string sync_folders() = 0;

    // The files that ended runs left at their names and that were not their
    // own, which the replacements so far found and gave names of their own
    // (each once): for the run to name them.
    virtual std::vector<replacing::LeftFile> take_left_files() = 0;
};

// The disk, each replacement made at once.
class DiskFiles final : public FileStore {
public:
    DiskFiles();
    ~DiskFiles() override;
    std::string read(const std::filesystem::path& path) override;
    bool holds(const std::filesystem::path&) override { return false; }
    PathInfo look(const std::filesystem::path& path, bool follow_link = true) override {
        return disk::look(path, follow_link);
    }
    int read_fault(const std::filesystem::path& path) override { return disk::read_fault(path); }
    std::optional<std::string> folder_entry(const std::string& folder, std::string_view name, FoldName fold) override;
    bool remove(const std::filesystem::path& path) override { return disk::remove(path); }
    bool holds_back() const override { return false; }
    // Each replacement is made at once: what a form read is read again.
    void begin_form(std::string_view) override {}
    void replace(const std::vector<FileText>& texts) override;
    std::string sync_folders() override;
    // The same with the folders of another store's renames: a folder both
    // renamed in is synced once.
    std::string sync_folders_with(replacing::Folders other);
    std::vector<replacing::LeftFile> take_left_files() override { return std::exchange(left_, {}); }
    // Has each such file named through name, right after the replacement
    // that found it, rather than kept for take_left_files.
    void name_left_files(std::function<void(const replacing::LeftFile&)> name) { name_left_ = std::move(name); }

private:
    std::set<std::filesystem::path> pending_;
    std::vector<replacing::LeftFile> left_;
    std::function<void(const replacing::LeftFile&)> name_left_;
};

}  // namespace korvale::vb
