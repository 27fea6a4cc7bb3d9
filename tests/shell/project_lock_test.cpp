// The lock a run takes on its project: one holder at a time, a lock file a
// killed run left is taken over, a released lock goes to the run waiting.
#include "shell/project_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
#include "vb/file_layer.h"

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
    // The names in the folder beside the project file (its lock file and any
    // work file).
    std::vector<std::string> others() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "SAMPLE.VBP") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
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

TEST(ProjectLock, ALockFileThatIsNoLongerTheRunsStaysAtItsRelease) {
    LockFolder f;
    ProjectLock lock;
    ASSERT_EQ(lock.claim(f.project(), 0ms), Outcome::Claimed);
    // This run's lock file taken away and another run's made at its name.
    std::ofstream(f.dir / "other") << "another run";
    fs::rename(f.dir / "other", f.lock_file());
    lock.release();
    EXPECT_EQ(test_support::ReadFileBytes(f.lock_file()), "another run");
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
    EXPECT_EQ(f.others(), std::vector<std::string>{"SAMPLE.VBP.korvale-lock"});

    // An empty one (a run stopped between making and writing it) is simply taken.
    lock.release();
    std::ofstream(f.lock_file()).close();
    EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::Claimed);
}

// A lock file another user's run made gives this one no write permission;
// it keeps the project all the same: held, the run is refused and told whose
// it is; left by a killed run, it is taken over.  (Root passes the
// permission: an ordinary user's run of the tests shows the difference.)
TEST(ProjectLock, ALockFileWithoutWritePermissionKeepsTheProjectAsAnyOther) {
    const struct {
        const char* name;
        bool held;
        Outcome outcome;
    } cases[] = {
        {"held by a run", true, Outcome::Busy},
        {"left by a killed run", false, Outcome::TakenOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockFolder f;
        ProjectLock other;
        if (c.held) {
            ASSERT_EQ(other.claim(f.project(), 0ms), Outcome::Claimed);
        } else {
            std::ofstream(f.lock_file()) << "プロセス 4000000、ホスト gone\n";
        }
        fs::permissions(f.lock_file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ProjectLock lock;
        EXPECT_EQ(lock.claim(f.project(), 0ms), c.outcome);
        if (c.held) {
            EXPECT_TRUE(lock.holder().starts_with(kThisProcess)) << lock.holder();
        } else {
            EXPECT_EQ(lock.holder(), "プロセス 4000000、ホスト gone");
        }
        EXPECT_EQ(f.others(), std::vector<std::string>{"SAMPLE.VBP.korvale-lock"});
    }
}

TEST(ProjectLock, AFolderWhereNoLockFileCanBeMadeLeavesTheProjectUnlocked) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder (scripts/test runs the tests as an ordinary user)";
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

// The lock call where another run holds the project's lock file: its own
// work file this run still locks.
int lock_file_held(int fd, int operation) {
    const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
    if (file.string().ends_with(".korvale-work")) return ::flock(fd, operation);
    errno = EWOULDBLOCK;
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
    std::ofstream(f.lock_file()) << "プロセス 4000000、ホスト other\n";
    ProjectLock held(lock_file_held);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(held.claim(f.project(), 200ms), Outcome::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

// A claim refused as busy leaves nothing of its own behind (its lock file
// stands only once it holds it, whole): the lock file another run holds
// stays as it is, empty or naming its run.
TEST(ProjectLock, ARefusedClaimLeavesNoFileOfItsOwnBehind) {
    struct Case {
        const char* what;
        const char* there_before;  // the lock file's text; nullptr: a run of this test holds it
        const char* holder;
    } cases[] = {
        {"held by a run of this process", nullptr, nullptr},
        {"held, empty", "", ""},
        {"held, naming its run", "プロセス 4000000、ホスト other\n", "プロセス 4000000、ホスト other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockFolder f;
        ProjectLock first;
        if (c.there_before) {
            std::ofstream(f.lock_file()) << c.there_before;
        } else {
            ASSERT_EQ(first.claim(f.project(), 0ms), Outcome::Claimed);
        }
        const std::string bytes = test_support::ReadFileBytes(f.lock_file());
        ProjectLock lock(c.there_before ? lock_file_held : ::flock);
        EXPECT_EQ(lock.claim(f.project(), 120ms), Outcome::Busy);
        if (c.holder) {
            EXPECT_EQ(lock.holder(), c.holder);
        } else {
            EXPECT_TRUE(lock.holder().starts_with(kThisProcess)) << lock.holder();
        }
        EXPECT_EQ(f.others(), std::vector<std::string>{"SAMPLE.VBP.korvale-lock"});
        EXPECT_EQ(test_support::ReadFileBytes(f.lock_file()), bytes);
        test_support::AnalysisMessages msg;
        const std::string message = ProjectClaim(lock, msg.m, "KORVALE", f.project(), 0ms);
        EXPECT_NE(message.find("(ロックファイル " + f.lock_file().string() + ")"), std::string::npos) << message;
        EXPECT_EQ(f.others(), std::vector<std::string>{"SAMPLE.VBP.korvale-lock"});
    }
}

// A run that cannot write its name into its lock file (a full disk), or get
// it onto the disk, never puts up an empty lock file: it goes on without the
// lock, as where the file system refuses locks, naming the file and the
// reason, and leaves nothing behind.
TEST(ProjectLock, ALockFileWithoutItsRunsNameNeverStands) {
    for (const long call : {1L, 2L}) {  // the write of the run's name, its sync
        SCOPED_TRACE(call == 1 ? "write" : "sync");
        LockFolder f;
        vb::use_file_layer(vb::fault_layer(call, ""));
        ProjectLock lock;
        const Outcome outcome = lock.claim(f.project(), 1000ms);
        vb::use_file_layer(nullptr);
        EXPECT_EQ(outcome, Outcome::NoLocking);
        EXPECT_TRUE(lock.reason().starts_with("作業ファイル " + (f.dir / "SAMPLE.VBP.korvale-lock.").string()))
            << lock.reason();
        EXPECT_TRUE(lock.reason().ends_with(".korvale-work に書き込めません: " + vb::io::errno_reason(EIO)))
            << lock.reason();
        EXPECT_EQ(f.others(), std::vector<std::string>{});
        lock.release();
        // The next run takes the lock as usual.
        EXPECT_EQ(lock.claim(f.project(), 0ms), Outcome::Claimed);
        EXPECT_EQ(f.others(), std::vector<std::string>{"SAMPLE.VBP.korvale-lock"});
        EXPECT_TRUE(test_support::ReadFileBytes(f.lock_file()).starts_with(kThisProcess));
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
