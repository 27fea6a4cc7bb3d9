// A batch run's replacements, held back to its end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vb/errors.h"
#include "vb/file_store.h"

namespace korvale::vb {

// The file a held run's commit replaces after all the others, from what
// they left: the project file, which gets the lines of the forms replaced.
class LastFile {
public:
    virtual ~LastFile() = default;
    struct Text {
        std::optional<std::string> bytes{};  // the new text; none: the file stays as it is
        std::vector<std::size_t> needs{};    // the groups whose lines the text adds
        std::optional<FileError> error{};    // the text cannot be made (needs: the groups it would serve)
    };
    virtual const std::filesystem::path& path() const = 0;
    // The text for the file as it is now (now), the groups in failed left out.
    virtual Text text_for(const std::string& now, const std::vector<std::size_t>& failed) = 0;
    // The groups that may need the file written, when it cannot even be read.
    virtual std::vector<std::size_t> groups_served() const = 0;
    // Set by the commit when the file could not be replaced.
    std::optional<FileError> failure{};
    // Saves of the file someone made between two of the commit's steps that
    // could not all stand at its name: each left under a name of its own.
    std::vector<std::filesystem::path> left{};
};

// The replacements of a batch run, held back to its end so that the run pays
// for durability once: replace writes each work file whole and starts its
// writing to disk, but renames nothing; the store's reads and folder listings
// see the new texts at once.
// commit() then makes every work file durable together, renames the files of
// each replace call (a group) in the order of the calls (a group whose file
// fails is put back as it was, the others are not touched) and notes the
// folders for sync_folders.  A file is renamed over only while it is still as
// the run read it (or still absent when the run found none), and a group's
// files only while every other file its form read is still so: a file
// someone changed meanwhile keeps its group as it is now.  A group put back
// gets a file back only while it is still the run's own (its inode and its
// bytes), and not at all when what kept it was written after the group's
// first files were in place (whoever wrote it may have worked from them).
// A file a form found absent (its open failed) must still be absent.  Within a form's work
// (begin_form to the end of its generation) every file is read from disk once
// and the form works from those bytes.  Groups that replace the same file are one unit:
// the later text stands on what the earlier group made of the file, so they
// are replaced together, at the first one's place, or all kept as they were.
// Destroyed uncommitted, it removes its work files.
class HeldRun final : public FileStore {
public:
    HeldRun();
    ~HeldRun() override;
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    std::string read(const std::filesystem::path& path) override;
    bool holds(const std::filesystem::path& path) override;
    PathInfo look(const std::filesystem::path& path, bool follow_link = true) override;
    int read_fault(const std::filesystem::path& path) override;
    std::optional<std::string> folder_entry(const std::string& folder, std::string_view name, FoldName fold) override;
    bool remove(const std::filesystem::path& path) override;
    bool holds_back() const override { return true; }
    void begin_form(std::string_view label) override;
    void replace(const std::vector<FileText>& texts) override;
    std::string sync_folders() override;
    // The folders of its renames not yet durable, handed over to be synced
    // with another store's (each folder once).
    replacing::Folders take_folders();
    // The files found at the names of this run's commits, or of runs that
    // had ended, that were not their own (a save an exchange moved there
    // right before such a run was killed, a write into an old file the run
    // displaced): each under a name of its own now, with the file it was
    // found for.
    std::vector<replacing::LeftFile> take_left_files() override;

    static constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

    // A group kept as it was at the commit: by a failure of its own (with is
    // kNoGroup), or because it shares the file error names with the group
    // with, whose failure kept the unit.  form is the label of the form whose
    // work held the group; cause, when another form's file kept it, that
    // form's label.  changed: error's file was changed by someone else after
    // the run read it.
    // by_last: kept because the last file could not get its lines.
    struct GroupFailure {
        std::size_t group;
        FileError error;
        std::size_t with = kNoGroup;
        std::string form{};
        std::string cause{};
        bool changed = false;
        bool by_last = false;
    };

    // Replaces every file held so far, then last (when given): every work
    // file and the last file's are made durable first, then the groups are
    // replaced unit by unit and the last file after them, checked and made
    // anew from the file as it is when someone changed it meanwhile; a group
    // whose lines the last file cannot get is kept.  The groups kept, in
    // their order.  The run holds nothing more afterwards (later
    // replacements are held again until the next commit).
    std::vector<GroupFailure> commit_groups(LastFile* last = nullptr);
    // The same; the failures, each naming its file (and, in failed_groups
    // when given, the index of each group that failed).
    std::vector<FileError> commit(std::vector<std::size_t>* failed_groups = nullptr);

    // Notes what the run holds now (the groups so far); back_to_mark() then
    // drops every group held since, as if it had never been held: their work
    // files are removed and the run's reads see the texts before them again.
    // A commit while the mark is set drops them the same way first.
    // A file of an earlier group whose work file such a group took has lost
    // it: its group fails at commit.
    void mark();
    void back_to_mark();
    void drop_mark();
    // Makes the groups held since the mark one group, replaced together or
    // not at all at the commit, and drops the mark; the group's index
    // (kNoGroup when nothing was held since).
    std::size_t join_since_mark();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace korvale::vb
