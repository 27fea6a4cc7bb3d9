// Users' text files: Shift-JIS (code page 932) with CR LF line ends, read line by line
// as VB's Line Input # reads them and written as Print # writes them.  A file is
// replaced only after its complete new text is on disk.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vb/cp932.h"
#include "vb/errors.h"

namespace korvale::vb {

struct TextFileContent {
    std::vector<std::string> lines;   // UTF-8, without line ends
    bool ends_with_line_end = false;  // the last line was followed by CR LF or LF
    Cp932Forms forms;                 // byte forms the file used for duplicated characters
};

// Reads a text file.  Lines end in CR LF or a lone LF; a last line without a line end
// is still a line, and an empty file has no lines.  Throws FileError for a missing
// file, a folder, no permission, or bytes that are not Shift-JIS (with the line).
TextFileContent read_text_file(const std::filesystem::path& path);

// The same for bytes already read; path names the file in errors.
TextFileContent decode_text_file(std::string_view bytes, const std::filesystem::path& path);

// No file a VB project holds comes near this size; a larger one is refused
// rather than read into memory.
inline constexpr long long kMaxReadBytes = 64LL * 1024 * 1024;

// The whole file on disk as bytes (for binary property files).  Only a regular file is
// read: a folder, device or named pipe is refused, as is a file larger than
// kMaxReadBytes.  Throws FileError.
std::string read_binary_file(const std::filesystem::path& path);

// Shift-JIS bytes of the lines, each followed by CR LF.  Throws FileError naming
// path and the 1-based line that holds a character code page 932 cannot hold.
std::string encode_text_file(const std::vector<std::string>& lines, const std::filesystem::path& path,
                             const Cp932Forms* forms = nullptr);

// The work file through which this run replaces path: work_path (or, when
// empty, <file>.korvale-work) with the run's tag "<pid>@<host>" before its
// extension, so that no other run ever writes or removes it
// (FORM1.F~M -> FORM1.<tag>.F~M).  Work files that ended runs of this machine
// left in a folder are removed when the run next replaces a file there.
std::filesystem::path work_file_path(const std::filesystem::path& path, const std::filesystem::path& work_path = {});

// Replaces (or creates) the file with bytes: they are written to the work file
// (work_file_path of path and work_path),
// flushed to disk, closed and renamed over
// the file, which keeps its permissions.  A read-only file (no write permission for its
// owner) is not replaced.  Throws FileError; on any failure the old file is as it was
// and no work file is left.
void replace_file(const std::filesystem::path& path, std::string_view bytes,
                  const std::filesystem::path& work_path = {});

// A file's complete new text, for replace_files.
struct FileText {
    std::filesystem::path path{};
    std::string bytes{};
    std::filesystem::path work_path{};  // see work_file_path
    // A file the program keeps read-only: an old one without write permission
    // is replaced all the same, and the new one has no write permission.
    bool read_only = false;
    // A file the program makes writable: an old one without write permission
    // is replaced all the same, and the new one has the owner's write
    // permission back.
    bool unlock = false;
    // The new file's permissions when set (a copy takes its source's); a
    // read-only old file is still refused.
    int mode = -1;
};

using FoldName = std::string (*)(std::string_view);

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
    // The entry of a folder whose name folded (by fold) is folded, with the
    // first spelling in byte order, in found (nullopt when there is none),
    // the files the store holds for the folder with it; false when the store
    // keeps no listings (the caller lists the folder itself).
    virtual bool folder_entry(const std::string& folder, const std::string& folded, FoldName fold,
                              std::optional<std::string>& found) = 0;
    // The run removed a file outside the store.
    virtual void removed(const std::filesystem::path& path) = 0;
    // True when the store holds its replacements back to the run's end.
    virtual bool holds_back() const = 0;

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
};

// The disk, each replacement made at once.
class DiskFiles final : public FileStore {
public:
    DiskFiles();
    ~DiskFiles() override;
    std::string read(const std::filesystem::path& path) override;
    bool holds(const std::filesystem::path&) override { return false; }
    bool folder_entry(const std::string&, const std::string&, FoldName, std::optional<std::string>&) override {
        return false;
    }
    void removed(const std::filesystem::path&) override {}
    bool holds_back() const override { return false; }
    void replace(const std::vector<FileText>& texts) override;
    std::string sync_folders() override;

private:
    std::set<std::filesystem::path> pending_;
};

// Replaces the files at once on disk, outside any run's store, and makes
// their renames durable (FileStore::replace); a rename that cannot be made
// durable throws a FileError too (the files are replaced then).
void replace_files(const std::vector<FileText>& texts);

// The replacements of a batch run, held back to its end so that the run pays
// for durability once: replace writes each work file whole and starts its
// writing to disk, but renames nothing; the store's reads and folder listings
// see the new texts at once.
// commit() then makes every work file durable together, renames the files of
// each replace call (a group) in the order of the calls (a group whose file
// fails is put back as it was, the others are not touched) and notes the
// folders for sync_folders.  Destroyed uncommitted,
// it removes its work files.
class HeldRun final : public FileStore {
public:
    HeldRun();
    ~HeldRun() override;
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    std::string read(const std::filesystem::path& path) override;
    bool holds(const std::filesystem::path& path) override;
    bool folder_entry(const std::string& folder, const std::string& folded, FoldName fold,
                      std::optional<std::string>& found) override;
    void removed(const std::filesystem::path& path) override;
    bool holds_back() const override { return true; }
    void replace(const std::vector<FileText>& texts) override;
    std::string sync_folders() override;

    // Replaces every file held so far; the failures, each naming its file
    // (and, in failed_groups when given, the index of each group that failed).
    // The run holds nothing more afterwards (later replacements are held
    // again until the next commit).
    std::vector<FileError> commit(std::vector<std::size_t>* failed_groups = nullptr);

    // Notes what the run holds now (the groups so far); back_to_mark() then
    // drops every group held since, as if it had never been held: their work
    // files are removed and the run's reads see the texts before them again.
    // A file of an earlier group whose work file such a group took has lost
    // it: its group fails at commit.
    void mark();
    void back_to_mark();
    void drop_mark();
    // Makes the groups held since the mark one group, replaced together or
    // not at all at the commit, and drops the mark; the group's index
    // (kNoGroup when nothing was held since).
    static constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);
    std::size_t join_since_mark();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Replaces the file with the lines in Shift-JIS, each followed by CR LF; duplicated
// characters are written in the forms recorded (see Cp932Forms).  Nothing is written
// when a line cannot be encoded.
void write_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     const Cp932Forms* forms = nullptr, const std::filesystem::path& work_path = {});

// Appends the lines, each followed by CR LF, creating the file when missing (a log).
void append_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace korvale::vb
