// The lock a run takes on the project it opens, so that two runs (from two
// program folders, which the single-instance check does not see) never
// generate one project at the same time and interleave their files.
//
// The lock is a file beside the project file, "<project file>.korvale-lock",
// held with an advisory lock (flock) for as long as the run has the project
// open.  It is made under a work name with the run's name in it and locked,
// then linked into its place only when nothing stands there, so a lock file
// is never seen empty or unheld.  It is removed when the run leaves the
// project or ends, also on an abort.  A lock file nobody holds is one that a
// run killed on the way left behind: it is taken over, and the caller says so
// in the log and on standard error.
#pragma once

#include <sys/file.h>

#include <chrono>
#include <string>

namespace korvale::analysis {
struct MessageLog;
}

namespace korvale::shell {

class ProjectLock {
public:
    // The advisory lock call, flock(2) in the program; a test gives one that
    // fails as a file system without locks does.
    using LockCall = int (*)(int fd, int operation);
    explicit ProjectLock(LockCall lock_call = ::flock) : lock_call_(lock_call) {}
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;
    ~ProjectLock();

    enum class Outcome {
        Claimed,    // the lock is this run's
        TakenOver,  // a lock file a stopped run left was taken over
        Busy,       // another run holds it (holder() says which)
        Unlocked,   // no lock file can be made beside the project (a read-only folder)
        NoLocking,  // the file system refuses the lock, or the lock file cannot be written (reason() says why)
    };

    // Takes the lock of the project file at project_path, releasing the one
    // held for another project first.  Waits up to wait for a run that holds
    // it; a second claim of the same project keeps the lock held.
    Outcome claim(const std::string& project_path, std::chrono::milliseconds wait);

    // Removes the lock file and lets the lock go (nothing when none is held).
    void release();

    // The lock file's path (after a claim).
    const std::string& path() const { return path_; }
    // What the lock file says of the run holding it ("process 1234 on host"),
    // after a Busy or TakenOver claim.
    const std::string& holder() const { return holder_; }
    // Why the file system refused the lock, after a NoLocking claim.
    const std::string& reason() const { return reason_; }

private:
    LockCall lock_call_;
    int fd_ = -1;
    std::string project_;
    std::string path_;
    std::string holder_;
    std::string reason_;
};

// How long a run waits for another run's lock on its project before it
// refuses: long enough for a run that is just ending, short enough for a
// batch caller.
inline constexpr std::chrono::milliseconds kProjectLockWait{3000};

// The project opening's claim: "" when the run has the project (a lock a
// stopped run left is taken over with a warning in the log and on standard
// error, a folder where no
// lock file can be made is opened unlocked: the run cannot replace the
// project file there either, and a file system that refuses the lock is
// opened unlocked with a warning in the log and on standard error naming the
// reason), else the message of the refusal, naming the project, the run that
// holds it and its lock file.
std::string ProjectClaim(ProjectLock& lock, analysis::MessageLog& messages, const std::string& product,
                         const std::string& project_path, std::chrono::milliseconds wait = kProjectLockWait);

}  // namespace korvale::shell
