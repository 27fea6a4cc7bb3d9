// Atomic replacement of users' files: a file's complete new text is written
// to a work file beside it, made durable and only then renamed over the file,
// so that the file is always either the old one or the whole new one.  The
// stores (file_store.h, held_run.h) replace through it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vb/file_io.h"

namespace korvale::vb {

// A file's complete new text, for a replacement.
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

// The work file through which this run replaces path: work_path (or, when
// empty, <file>.korvale-work) with the run's tag "<pid>@<host>" before its
// extension, so that no other run ever writes or removes it
// (FORM1.F~M -> FORM1.<tag>.F~M).  Work files that ended runs of this machine
// left in a folder are removed when the run next replaces a file there.
std::filesystem::path work_file_path(const std::filesystem::path& path, const std::filesystem::path& work_path = {});

// Replaces the files at once on disk, outside any run's store, and makes
// their renames durable (FileStore::replace); a rename that cannot be made
// durable throws a FileError too (the files are replaced then).
void replace_files(const std::vector<FileText>& texts);

// Replaces (or creates) the file with bytes at once, as replace_files does;
// through work_file_path of path and work_path.  A read-only file (no write
// permission for its owner) is not replaced.  Throws FileError; on any
// failure the old file is as it was and no work file is left.
void replace_file(const std::filesystem::path& path, std::string_view bytes,
                  const std::filesystem::path& work_path = {});

// Replaces the file at once with the lines in Shift-JIS, each followed by CR
// LF; duplicated characters are written in the forms recorded (see
// Cp932Forms).  Nothing is written when a line cannot be encoded.
void write_text_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     const Cp932Forms* forms = nullptr, const std::filesystem::path& work_path = {});

// The reason of a file kept because someone changed it after the run read it.
inline constexpr const char* kChangedSinceRead = "この生成処理が読み込んだ後に変更されています";

// The steps of a replacement, for the stores.
namespace replacing {

// What a run found of a file on disk: absent, or its size and the hash of its
// bytes.
struct FileState {
    bool exists = false;
    std::size_t size = 0;
    std::size_t hash = 0;
    bool operator==(const FileState&) const = default;
};
FileState state_of(std::string_view bytes);
// The file's state on disk now; nullopt when it cannot be read.
std::optional<FileState> state_on_disk(const std::filesystem::path& path);

// One file of a replacement: checked, its new text written to its work file,
// then made durable with the others of its batch and renamed over the file.
struct Replacement {
    std::filesystem::path target;  // the file renamed over (a link's target)
    std::string name;              // the path as given, for messages
    std::filesystem::path work;
    io::Fd fd{-1};  // the work file, open until it is durable
    bool exists = false;
    mode_t mode = 0;
    std::string old_bytes;  // what to put back when a later file fails
    // The file already has the new bytes: nothing is written, or only its
    // permissions are set (to new_mode).
    bool unchanged = false;
    bool chmod_only = false;
    mode_t new_mode = 0;
    // The state the file must still be in right before its rename (the one
    // the run read): otherwise it is not replaced (changed is then set).
    std::optional<FileState> expect{};
    bool changed = false;
};

// The folders whose entries changed by a rename that is not yet durable.
using Folders = std::set<std::filesystem::path>;

std::filesystem::path work_name(const std::filesystem::path& target, const std::filesystem::path& given, bool linked);
void drop_ended_runs_work(const std::filesystem::path& folder);
[[noreturn]] void work_file_failure(const Replacement& r, const std::string& what, int e);
// A path as the key of the held run's tables, and that of its folder.
std::string key_of(const std::filesystem::path& path);
std::string folder_key_of(const std::filesystem::path& file);
Replacement examine(const FileText& text);
void compare_old(Replacement& r, std::string_view bytes, const std::optional<std::string>& held);
// Marks r as compare_old does, old being the file's bytes as the run read them.
void compare_with(Replacement& r, std::string_view bytes, std::string_view old);
void write_work(Replacement& r, const FileText& text);
void make_durable(std::vector<Replacement>& batch);
std::string sync_folders(Folders& pending);
void rename_all(std::vector<Replacement>& done, Folders& pending);
void replace_now(const std::vector<FileText>& texts, Folders& pending);

}  // namespace replacing

}  // namespace korvale::vb
