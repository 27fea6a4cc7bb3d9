// The store one form's generation runs on: every call goes to the store
// below it, and what was asked and replaced is recorded with the answer.
#include "vb/recording_store.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_folder_fixture.h"
#include "vb/errors.h"
#include "vb/held_run.h"

namespace korvale::vb::test {
namespace {

class RecordingStoreTest : public FileFolderTest {};

using Ask = FileRead::Ask;

TEST_F(RecordingStoreTest, QuestionsAreAnsweredByTheStoreBelowAndRecordedInOrder) {
    // One file on disk and one held only by the run, so the calls below show that both sources are
    // reached through the recorder.
    const fs::path form = put("FORM1.FRM", "old form\r\n");
    HeldRun run;
    run.replace({{dir_ / "NEW.FPR", "held\r\n"}});
    RecordingStore store(run);

    EXPECT_EQ(store.read(form), "old form\r\n");
    EXPECT_EQ(store.read(dir_ / "NEW.FPR"), "held\r\n");  // the held text, not on disk yet
    // The failed read still leaves an entry: r[2] below has failed set and no text, and the
    // exception reaches the caller.
    EXPECT_THROW(store.read(dir_ / "GONE.BAS"), FileError);
    EXPECT_TRUE(store.look(dir_ / "NEW.FPR").exists());
    // Passing false turns the question into Ask::LookLink, and a missing file comes back as an
    // error value instead of an exception.
    EXPECT_EQ(store.look(dir_ / "GONE.BAS", false).error, ENOENT);
    EXPECT_EQ(store.read_fault(dir_), EISDIR);
    EXPECT_EQ(store.folder_entry(dir_.string(), "new.fpr", fold_ascii), "NEW.FPR");
    EXPECT_FALSE(store.holds(form));

    const std::vector<FileRead>& r = store.reads();
    // ASSERT stops the test here when an entry is missing, because the indexing below would run
    // past the end. The eight entries match the eight calls, the throwing one included.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0].ask, Ask::Read);
    EXPECT_EQ(r[0].path, form);
    EXPECT_EQ(r[0].found, "old form\r\n");
    EXPECT_EQ(r[1].found, "held\r\n");
    EXPECT_TRUE(r[2].failed);
    EXPECT_EQ(r[2].found, std::nullopt);
    EXPECT_EQ(r[3].ask, Ask::Look);
    EXPECT_TRUE(r[3].info.held);
    EXPECT_EQ(r[4].ask, Ask::LookLink);
    EXPECT_EQ(r[4].info.error, ENOENT);
    EXPECT_EQ(r[5].ask, Ask::ReadFault);
    EXPECT_EQ(r[5].fault, EISDIR);
    EXPECT_EQ(r[6].ask, Ask::FolderEntry);
    EXPECT_EQ(r[6].name, "new.fpr");
    EXPECT_EQ(r[6].found, "NEW.FPR");
    EXPECT_EQ(r[7].ask, Ask::Holds);
    EXPECT_FALSE(r[7].held);
}

TEST_F(RecordingStoreTest, WhatWasReplacedAndRemovedIsRecordedOnlyWhenItWas) {
    put("OLD.BAS", "old\r\n");
    const fs::path locked = put("LOCKED.BAS", "kept\r\n");
    // On POSIX, unlinking needs write permission on the folder, not on the file, so the refusal
    // expected below has to come from a look at the file's own permissions.
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    DiskFiles disk;
    RecordingStore store(disk);

    store.replace({{dir_ / "A.FPR", "a\r\n"}, {dir_ / "B.PSI", "b\r\n"}});
    store.replace_file(dir_ / "A.FPR", "a2\r\n");
    // A replacement the store below refuses is not one the job made.
    EXPECT_THROW(store.replace({{dir_ / "NO" / "C.FPR", "c\r\n"}}), FileError);
    EXPECT_TRUE(store.remove(dir_ / "OLD.BAS"));
    EXPECT_FALSE(store.remove(locked));

    // Two entries from the first call and one from replace_file. A.FPR is listed twice, since a
    // later replacement is appended and does not overwrite the earlier entry.
    ASSERT_EQ(store.replaced().size(), 3u);
    EXPECT_EQ(store.replaced()[0].path, dir_ / "A.FPR");
    EXPECT_EQ(store.replaced()[1].path, dir_ / "B.PSI");
    EXPECT_EQ(store.replaced()[2].bytes, "a2\r\n");
    EXPECT_EQ(bytes_of(dir_ / "A.FPR"), "a2\r\n");  // the disk replaced it at once
    EXPECT_EQ(store.removed(), std::vector<fs::path>{dir_ / "OLD.BAS"});
    EXPECT_FALSE(fs::exists(dir_ / "OLD.BAS"));
    EXPECT_TRUE(fs::exists(locked));
    EXPECT_FALSE(store.holds_back());
}

}  // namespace
}  // namespace korvale::vb::test
