// Atomic replacement of users' files: a file's complete new text is written
// to a work file beside it, made durable and only then renamed over the file,
// so that the file is always either the old one or the whole new one.  The
// stores (file_store.h, held_run.h) replace through it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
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

namespace replacing {
struct LeftFile;
}  // namespace replacing

// Replaces the files at once on disk, outside any run's store, and makes
// their renames durable (FileStore::replace); a rename that cannot be made
// durable throws a FileError too (the files are replaced then).  A file an
// ended run left at one of its names that is not its own is added to left
// when given (else it stays unnamed under its name of its own).
void replace_files(const std::vector<FileText>& texts, std::vector<replacing::LeftFile>* left = nullptr);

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
// Added to a failure's reason for a file the run had replaced and someone
// changed since, which a rollback leaves as it stands.
inline constexpr const char* kChangedSinceReplaced = "この生成処理が置き換えた後に変更されているため、そのままにしました";
// Added for a file the run had replaced when the file that kept its form was
// changed after the run's new files were in place: whoever changed it may
// have worked from them, so they stay.
inline constexpr const char* kLeftForOthers = "この生成処理が置き換えた後にほかの処理が使った可能性があるため、新しい内容のままにしました";

// The steps of a replacement, for the stores.
namespace replacing {

// What a run found of a file on disk: absent, or the file by its identity
// (device, inode, size, time of its last change and of its last change of
// status, which a copy that keeps the time still moves) and, where that
// identity alone cannot tell whether it changed, the hash of its bytes: a
// file changed so recently when it was read that a later write could leave
// its time as it was (the clock of file times is coarse), and a file whose
// bytes the run has in hand anyway.
struct FileState {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::size_t size = 0;
    long long mtime_ns = 0;
    bool racy = false;  // changed too recently for its identity to tell
    std::optional<std::size_t> hash{};
    long long ctime_ns = 0;
};
// The hash of a file's bytes that the states below keep and compare.
std::size_t hash_of(std::string_view bytes);
// The state of a file read as bytes, st its status when it was opened; the
// hash is kept when with_hash or the file's identity cannot be trusted.
FileState state_of(const struct stat& st, std::string_view bytes, bool with_hash = false);
// Whether the file at path is still as state says: the same identity (its
// bytes too, where a hash is known and the identity changed or cannot be
// trusted), or still absent.  A file that cannot be read is not.  moved: the
// run itself has renamed or linked the file since, which moved its status
// time, so that time is not compared and the bytes are, where their hash is
// known.
bool still_as(const std::filesystem::path& path, const FileState& state, bool moved = false);
// Whether two states the run noted of one path are of the same file.
bool same_state(const FileState& a, const FileState& b);

// Where a replacement stands.
enum class Stage {
    Ready,   // its work file waits (or, unchanged, nothing is to be done)
    Placed,  // the run's file stands at target; the old one, if any, at old_at
    Same,    // the file held the run's very bytes already: nothing was done
    Kept,    // the file was not as the run read it: it stays as it stands
    Undone,  // rolled back
    Final,   // replaced for good
};

// One file of a replacement: checked, its new text written to its work file,
// then made durable with the others of its batch and renamed over the file.
struct Replacement {
    // Plain strings: a run of many forms holds thousands of these at its
    // commit, and a path keeps each of its parts apart as well.
    std::string target;  // the file renamed over (a link's target)
    std::string name;    // the path as given, for messages
    std::string work;
    io::Fd fd{-1};  // the work file, open until it is durable
    bool exists = false;
    mode_t mode = 0;
    std::string old_bytes;  // what to put back when a later file fails (without an exchange or a link)
    // The file already has the new bytes: nothing is written, or only its
    // permissions are set (to new_mode).
    bool unchanged = false;
    bool chmod_only = false;
    mode_t new_mode = 0;
    // The state the file must still be in at its rename (the one the run
    // read): otherwise it is not replaced (changed is then set).  A file
    // replaced so keeps its old file under a name of the run's (old_at) until
    // the run's replacements are final, and a rollback puts the old one back
    // only while the file is still the run's own.
    std::optional<FileState> expect{};
    bool changed = false;
    std::size_t new_hash = 0;  // of the new bytes
    Stage stage = Stage::Ready;
    std::filesystem::path old_at{};  // the old file while the replacement is not final
    FileState mine{};                // the run's file as it stood right after its rename
    // Files that are not the run's, which its steps found under its own
    // names (a save made between two of its calls): left where they are, or
    // under a name of their own, and named.
    std::vector<std::filesystem::path> left{};
};

// The folders whose entries changed by a rename that is not yet durable.
using Folders = std::set<std::filesystem::path>;

std::filesystem::path work_name(const std::filesystem::path& target, const std::filesystem::path& given, bool linked);
// The entries of the run's records still to be written, by the key of the
// folder of each record.
using OwnRecords = std::map<std::string, std::string>;
// Adds the run's names at which replacing target through work may leave a
// file (a work file, or the old file an exchange or a link displaced there),
// each with the file it is made for and the hashes of the bytes that make a
// file there the run's own (its new bytes, the old ones it read).
void add_own_names(OwnRecords& records, const std::filesystem::path& target, const std::filesystem::path& work,
                   std::size_t new_hash, const std::optional<FileState>& expect);
// Adds the entries to the run's record in each of their folders and puts it
// on disk, before the run renames anything there: after a run that was
// killed the record shows which files at its names are its own.  The folders
// (keys) whose record could not be written, with the reason.
std::map<std::string, std::string> record_own(const OwnRecords& records);
// Removes the run's record of each folder (key) where nothing stands at any
// name it lists any more (else it stays for the run that sweeps the folder).
// The names are read back from the record: the run need not hold them.
void drop_records(const std::set<std::string>& folders);
// A file that a run which has ended left at one of its names and that is not
// that run's own: the file it was made for, and the name of its own it has
// now.
struct LeftFile {
    std::filesystem::path target;
    std::filesystem::path at;
};
std::vector<LeftFile> drop_ended_runs_work(const std::filesystem::path& folder);
// The message that names such a file, for the run to show with its other
// failures.
std::string left_message(const LeftFile& left);
// Removes the file at path only while it holds bytes (a copy of a text the
// run has just replaced, which nothing needs any more); anything else there
// stays.  True when it was removed.
bool remove_copy_of(const std::filesystem::path& path, std::string_view bytes);
// Renames from to to only while nothing stands at to (a file made there
// meanwhile stays, and so does from); 0, or the errno.
int rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to);
[[noreturn]] void work_file_failure(const Replacement& r, const std::string& what, int e);
// A path as the key of the held run's tables, and that of its folder.
std::string key_of(const std::filesystem::path& path);
std::string folder_key_of(const std::filesystem::path& file);
Replacement examine(const FileText& text);
void compare_old(Replacement& r, std::string_view bytes, const std::optional<std::string>& held);
// Marks r as compare_old does, old being the file's bytes as the run read them.
void compare_with(Replacement& r, std::string_view bytes, std::string_view old);
// Writes r's work file whole, leaving it open; taking_own: the name may hold
// the run's own earlier work file for the same file, which goes.
void write_work(Replacement& r, const FileText& text, bool taking_own = false);
void make_durable(std::vector<Replacement>& batch);
std::string sync_folders(Folders& pending);
// Notes the folders of the files as changed by renames not yet durable.
void note_folders(Folders& pending, const std::vector<std::filesystem::path>& targets);
// Puts r's work file in place of its file; with an expectation, only while
// the file is still as expected (r.changed otherwise, or Stage::Same when it
// holds the new bytes already).  False with errno set when the rename failed.
bool swap_in(Replacement& r);
// The reason of a swap_in that failed with errno e: the file changed since
// the run read it (with the files it left, named), or the step that failed.
std::string swap_failure(const Replacement& r, int e);
// Undoes swap_in: the old file back (a file the run made removed), only
// while the file is still the run's own (Changed: someone changed it since,
// and it stays as it stands; Failed: it could not be put back).
enum class Undo { Done, Changed, Failed };
Undo roll_back(Replacement& r);
// What a rollback adds to the reason of the failure that asked for it: the
// file, and that it was left as it stands or could not be put back.
std::string undo_note(const Replacement& r, Undo undo);
// The old file an exchange left at the work path is removed: the
// replacement is final.
void finish(Replacement& r);
void rename_all(std::vector<Replacement>& done, Folders& pending);
// Replaces the files at once; a file an ended run left at one of its names
// that is not its own is added to left (see drop_ended_runs_work).
void replace_now(const std::vector<FileText>& texts, Folders& pending, std::vector<LeftFile>& left);

}  // namespace replacing

}  // namespace korvale::vb
