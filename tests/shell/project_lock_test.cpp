// The lock a run takes on its project: one holder at a time, a lock file a
// killed run left is taken over, a released lock goes to the run waiting.
#include "shell/project_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "analysis/run_log.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/file_io.h"

namespace korvale::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Outcome = ProjectLock::Outcome;

struct LockFolder {
    LockFolder() {
        dir = test_support::FreshTestDir("korvale_lock_", "");
        std::ofstream(dir / "SAMPLE.VBP") << "Type=Exe\r\n";
    }
    ~LockFolder() {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string project() const { return (dir / "SAMPLE.VBP").string(); }
    fs::path lock_file() const { return dir / "SAMPLE.VBP.korvale-lock"; }
    fs::path dir;
};

const std::string kThisProcess = "プロセス " + std::to_string(::getpid());

TEST(ProjectLock, IsOneRunsAtATimeAndItsFileGoesWithIt) {
    LockFolder f;
    ProjectLock first;
    EXPECT_EQ(first.claim(f.project(), 0ms), Outcome::Claimed);
    EXPECT_EQ(first.path(), f.lock_file().string());
    EXPECT_TRUE(fs::exists(f.lock_file()));
    EXPECT_EQ(first.claim(f.project(), 0ms), Outcome::Claimed);  // the same run again

    ProjectLock second;  // another open file: as another run sees it
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second.claim(f.project(), 200ms), Outcome::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_TRUE(second.holder().starts_with(kThisProcess)) << second.holder();

    // The same project named another way shares the lock.
    fs::create_directories(f.dir / "sub");
    ProjectLock third;
    EXPECT_EQ(third.claim((f.dir / "sub" / ".." / "SAMPLE.VBP").string(), 0ms), Outcome::Busy);

    first.release();
    EXPECT_FALSE(fs::exists(f.lock_file()));
    EXPECT_EQ(second.claim(f.project(), 0ms), Outcome::Claimed);
    second.release();
    EXPECT_FALSE(fs::exists(f.lock_file()));
}

TEST(ProjectLock, ARunWaitingGetsTheLockWhenTheHolderEnds) {
    LockFolder f;
    auto first = std::make_unique<ProjectLock>();
    ASSERT_EQ(first->claim(f.project(), 0ms), Outcome::Claimed);
    std::thread ender([&first] {
        std::this_thread::sleep_for(150ms);
        first.reset();  // the run ends: its lock file is removed
    });
    ProjectLock second;
    EXPECT_EQ(second.claim(f.project(), 5000ms), Outcome::Claimed);
    ender.join();
    EXPECT_TRUE(fs::exists(f.lock_file()));  // the waiter's own, made anew
}

TEST(ProjectLock, ALockFileNobodyHoldsIsTakenOverAndNamesItsRun) {
    LockFolder f;
    std::ofstream(f.lock_file()) << "プロセス 4000000、ホスト gone\n";
    ProjectLock lock;
    EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::TakenOver);
    EXPECT_EQ(lock.holder(), "プロセス 4000000、ホスト gone");
    std::ifstream in(f.lock_file());
    std::string text;
    std::getline(in, text);
    EXPECT_TRUE(text.starts_with(kThisProcess)) << text;

    // An empty one (a run stopped between making and writing it) is simply taken.
    lock.release();
    std::ofstream(f.lock_file()).close();
    EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::Claimed);
}

TEST(ProjectLock, AFolderWhereNoLockFileCanBeMadeLeavesTheProjectUnlocked) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    LockFolder f;
    fs::permissions(f.dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ProjectLock lock;
    EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::Unlocked);
    EXPECT_FALSE(fs::exists(f.lock_file()));
}

// The lock call of a file system that refuses locks with error E, and one
// where another run always holds the lock.
template <int E>
int refused_lock(int, int) {
    errno = E;
    return -1;
}

struct RefusedLockCase {
    const char* what;
    ProjectLock::LockCall call;
    int error;
};

const RefusedLockCase kRefusedLocks[] = {
    {"no lock manager (ENOLCK)", refused_lock<ENOLCK>, ENOLCK},
    {"EINVAL", refused_lock<EINVAL>, EINVAL},
    {"EOPNOTSUPP", refused_lock<EOPNOTSUPP>, EOPNOTSUPP},
};

// A file system without locks is no other run holding the project: the claim
// answers at once, names the reason and leaves no lock file of its own; one
// that was there already stays.
TEST(ProjectLock, AFileSystemThatRefusesLocksLeavesTheProjectUnlockedAndNoFileBehind) {
    for (const RefusedLockCase& c : kRefusedLocks) {
        SCOPED_TRACE(c.what);
        LockFolder f;
        ProjectLock lock(c.call);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.claim(f.project(), 2000ms), Outcome::NoLocking);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
        EXPECT_EQ(lock.reason(), vb::io::errno_reason(c.error));
        EXPECT_FALSE(fs::exists(f.lock_file()));
        lock.release();

        std::ofstream(f.lock_file()) << "プロセス 4000000、ホスト other\n";
        EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::NoLocking);
        EXPECT_TRUE(fs::exists(f.lock_file()));
    }
    // Only "would block" is another run: that one is still waited for.
    LockFolder f;
    ProjectLock held(refused_lock<EWOULDBLOCK>);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(held.claim(f.project(), 200ms), Outcome::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

// The lock call of a file that another run took as soon as this claim made
// it: the holder writes its name into the file.
int taken_by_another_run(int fd, int) {
    const std::string other = "プロセス 4000001、ホスト other\n";
    if (::pwrite(fd, other.data(), other.size(), 0) < 0) return -1;
    errno = EWOULDBLOCK;
    return -1;
}

// A claim refused as busy takes away the lock file it made itself while no
// run has written its name into it; a lock file that was there before, or
// one another run took and named, stays.
TEST(ProjectLock, ARefusedClaimLeavesNoLockFileOfItsOwnBehind) {
    struct Case {
        const char* what;
        ProjectLock::LockCall call;
        const char* there_before;  // the lock file's text before the claim; nullptr: none
        bool stays;
        const char* holder;
    } cases[] = {
        {"made by this claim, held by a holder it cannot name", refused_lock<EWOULDBLOCK>, nullptr, false, ""},
        {"there before, empty", refused_lock<EWOULDBLOCK>, "", true, ""},
        {"there before, naming its run", refused_lock<EWOULDBLOCK>, "プロセス 4000000、ホスト other\n", true,
         "プロセス 4000000、ホスト other"},
        {"made by this claim, then named by the run that took it", taken_by_another_run, nullptr, true,
         "プロセス 4000001、ホスト other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockFolder f;
        if (c.there_before) std::ofstream(f.lock_file()) << c.there_before;
        ProjectLock lock(c.call);
        EXPECT_EQ(lock.claim(f.project(), 120ms), Outcome::Busy);
        EXPECT_EQ(lock.holder(), c.holder);
        EXPECT_EQ(fs::exists(f.lock_file()), c.stays);
        test_support::AnalysisMessages msg;
        const std::string message = ProjectClaim(lock, msg.m, "KORVALE", f.project(), 0ms);
        EXPECT_NE(message.find("(ロックファイル " + f.lock_file().string() + ")"), std::string::npos) << message;
        EXPECT_EQ(fs::exists(f.lock_file()), c.stays);
    }
}

// The run goes on without the lock and says why, in the log and, in a batch
// run, on standard error.
TEST(ProjectClaim, AFileSystemThatRefusesLocksIsAWarningAndTheRunGoesOn) {
    LockFolder f;
    test_support::AnalysisMessages msg;
    msg.log_in(f.dir);
    msg.shell.G_Batch = true;
    ProjectLock lock(refused_lock<ENOLCK>);
    EXPECT_EQ(ProjectClaim(lock, msg.m, "KORVALE", f.project(), 2000ms), "");
    const std::string warning = "プロジェクト " + f.project() + " のロックファイル " + f.lock_file().string() +
                                " をロックできません (" + vb::io::errno_reason(ENOLCK) + ")。";
    EXPECT_NE(msg.diagnostics.str().find("korvale: " + warning + "\n"), std::string::npos) << msg.diagnostics.str();
    EXPECT_NE(msg.diagnostics.str().find("korvale: ロックなしで処理を続けます。"), std::string::npos);
    analysis::LogClose(msg.log);
    const std::string log = vb::cp932_to_utf8(test_support::ReadFileBytes(f.dir / "KORVALE.LOG"));
    EXPECT_NE(log.find("!0 " + warning), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(f.lock_file()));
}

}  // namespace
}  // namespace korvale::shell
