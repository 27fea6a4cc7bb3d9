// Users' text files: Shift-JIS (code page 932) with CR LF line ends, read line by line
// as VB's Line Input # reads them and written as Print # writes them.  A file is
// replaced only after its complete new text is on disk.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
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

// The whole file as bytes (for binary property files).  Only a regular file is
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
    // Replaced at once even while a run holds its replacements (the
    // program's own settings, which it reads back by their time stamps).
    bool at_once = false;
};

// Replaces several files together, as the outputs of one generation are: every
// work file is written, all of them are made durable together and closed
// before the first file is renamed over; when any step fails, each file already replaced gets its old
// text back (one that did not exist is removed), so the files are either all
// new or all as they were, and no work file is left.  Throws the FileError of
// the first failure; a failure to put an old text back is added to its reason.
// The renames themselves are made durable by sync_replaced_folders.
//
// A file whose bytes (and permissions) would stay as they are is not written
// at all: it keeps its inode and time (a work file a stopped run left for it
// is removed).  While a run holds its replacements back (HeldRun), the files
// are only written to their work files here, and replaced at the run's end.
void replace_files(const std::vector<FileText>& texts);

// The replacements of a batch run, held back to its end so that the run pays
// for durability once: while one is in use, replace_files writes each work
// file whole and starts its writing to disk, but renames nothing; the
// program's own reads (read_binary_file, held_file_exists, the folder
// listings) see the new texts at once.  commit() then makes every work file
// durable together, renames the files of each replace_files call (a group) in
// the order of the calls (a group whose file fails is put back as it was, the
// others are not touched) and notes the folders for sync_replaced_folders.
// Destroyed uncommitted, it removes its work files.
class HeldRun {
public:
    HeldRun();
    ~HeldRun();
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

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
    friend State* held_state();
};

// Puts run in use (nullptr: files are replaced at once again).
void hold_replacements(HeldRun* run);
HeldRun* held_run();

// True when a held run holds a new text for the file (one that may not be on
// disk yet).
bool held_file_exists(const std::filesystem::path& path);

// The entry of a folder whose name folded to small letters (ASCII and
// full-width Latin) is folded, with the first spelling in byte order: while a
// run is held, the folder is listed once and the files the run makes there
// are added, and found gets the entry (nullopt when there is none); without
// one, false (the caller lists the folder itself).  fold is the folding the
// caller compares with.
using FoldName = std::string (*)(std::string_view);
bool held_folder_find(const std::string& folder, const std::string& folded, FoldName fold,
                      std::optional<std::string>& found);
// The run made or removed a file: its folder's listing is brought up to date.
void note_file_made(const std::filesystem::path& path);
void note_file_removed(const std::filesystem::path& path);

// Makes the renames of every replacement so far durable, each folder once (a
// run calls it before it ends: until then a machine that stops may leave an
// old file in place of a new one, but never a part of either).  Returns ""
// or, when a folder failed, "<folder>: <reason>".
std::string sync_replaced_folders();

// Replaces the file with the lines in Shift-JIS, each followed by CR LF; duplicated
// characters are written in the forms recorded (see Cp932Forms).  Nothing is written
// when a line cannot be encoded.
void write_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     const Cp932Forms* forms = nullptr, const std::filesystem::path& work_path = {});

// Appends the lines, each followed by CR LF, creating the file when missing (a log).
void append_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace korvale::vb
