#include "vb/atomic_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/file_io.h"
#include "vb/file_store.h"

namespace korvale::vb {

namespace fs = std::filesystem;
using io::encode_lines;
using io::errno_reason;
using io::Fd;
using io::read_disk;
using io::write_all;

namespace replacing {

// This run's mark in the names of its work files: its process and machine
// ("<pid>@<host>"), so that no two runs, even on two machines sharing a
// folder, ever use one work file.
std::string run_tag() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string tag = std::to_string(::getpid()) + "@";
    for (const char* c = host; *c; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-';
        tag += plain ? *c : '-';
    }
    return tag;
}

// The extensions of the work files: the run's own for any file, and the one
// a caller names for the form module.
constexpr std::string_view kWorkExt = ".korvale-work";
constexpr std::string_view kFormWorkExt = ".F~M";

// The work file for replacing target: the name given or, without one,
// <file>.korvale-work beside it, with this run's tag put before its
// extension (FORM1.<tag>.F~M, A.FRM.<tag>.korvale-work).  The target of a
// link gets it beside itself under the name given, so that the rename stays
// on its file system.
fs::path work_name(const fs::path& target, const fs::path& given, bool linked) {
    fs::path base = given;
    if (base.empty()) {
        base = target;
        base += kWorkExt;
    } else if (linked) {
        base = target.parent_path() / given.filename();
    }
    const std::string ext = base.extension().string();
    fs::path work = base;
    work.replace_extension();
    work += "." + run_tag() + ext;
    return work;
}

// Whether a run that made a work file has ended: the tag of a name
// "<base>.<pid>@<host><ext>" names a process of this machine that is gone.
// A name without a tag is from a run of an earlier version, which held no
// such name while it ran; one of another machine is left to it.
bool work_of_ended_run(std::string_view name) {
    std::string_view stem;
    for (std::string_view ext : {kWorkExt, kFormWorkExt}) {
        if (name.size() > ext.size() && name.ends_with(ext)) stem = name.substr(0, name.size() - ext.size());
    }
    if (stem.empty()) return false;
    const std::size_t dot = stem.rfind('.');
    const std::size_t at = stem.rfind('@');
    if (dot == std::string_view::npos || at == std::string_view::npos || at < dot) {
        // Untagged: only the fixed name an earlier version gave any file.
        return name.ends_with(kWorkExt);
    }
    const std::string_view pid_text = stem.substr(dot + 1, at - dot - 1);
    if (pid_text.empty() || pid_text.size() > 9 ||
        !std::all_of(pid_text.begin(), pid_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string mine = run_tag();
    if (stem.substr(at + 1) != std::string_view(mine).substr(mine.find('@') + 1)) return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(pid_text)));
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the work files that runs which have ended left in a folder (a run
// killed before its end leaves them; no other run can take them).
void drop_ended_runs_work(const fs::path& folder) {
    std::vector<std::string> stale;
    io::list_folder(folder.string(), [&](std::string_view name) {
        if (work_of_ended_run(name)) stale.emplace_back(name);
    });
    for (const std::string& name : stale) {
        struct stat st {};
        const fs::path path = folder / name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}


// Creates the work file for replacing target and returns its descriptor; on failure
// returns -1 with why set.
int create_work_file(const fs::path& target, const fs::path& given, bool linked, fs::path& work, std::string& why) {
    auto failed = [&](int e) {
        why = e == ENOENT ? "フォルダが見つかりません" : errno_reason(e);
        return -1;
    };
    work = work_name(target, given, linked);
    struct stat ws {};
    if (::lstat(work.c_str(), &ws) == 0) {
        struct stat ts {};
        if (::stat(target.c_str(), &ts) == 0 && ts.st_dev == ws.st_dev && ts.st_ino == ws.st_ino) {
            why = "置き換えるファイルそのものです";
            return -1;
        }
        if (!S_ISREG(ws.st_mode)) {
            why = "同じ名前のフォルダなどがあります";
            return -1;
        }
        ::unlink(work.c_str());  // this run's own, for a file it replaces again
    }
    int fd = files().open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : failed(errno);
}

[[noreturn]] void work_file_failure(const Replacement& r, const std::string& what, int e) {
    throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " " + what + ": " + errno_reason(e));
}

// A path as the key of the held run's tables.
std::string key_of(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    std::string key = (ec ? path : full).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The key of the folder that holds a file.
std::string folder_key_of(const fs::path& file) {
    return key_of(file.parent_path().empty() ? fs::path(".") : file.parent_path());
}

// Checks the file that text replaces: the target, whether it exists and its
// permissions now and after.  Throws FileError.
Replacement examine(const FileText& text) {
    Replacement r;
    // A link is followed so that the file it names is replaced, not the link.
    r.target = text.path;
    r.name = text.path.string();
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(text.path, ec))) {
        r.target = fs::canonical(text.path, ec);
        if (ec) throw FileError(r.name, 0, "リンク先が見つかりません");
    }
    struct stat st {};
    if (::stat(r.target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileError(r.name, 0, errno_reason(EISDIR));
        if (!S_ISREG(st.st_mode)) throw FileError(r.name, 0, "通常のファイルではありません");
        if (!(st.st_mode & S_IWUSR) && !text.read_only && !text.unlock)
            throw FileError(r.name, 0, "読み取り専用のため書き換えられません");
        r.exists = true;
        r.mode = st.st_mode & 07777;
        r.new_mode = r.mode;
        if (text.read_only) r.new_mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        if (text.unlock && !text.read_only) r.new_mode |= S_IWUSR;
        if (text.mode >= 0) r.new_mode = static_cast<mode_t>(text.mode) & 07777;
    } else if (errno != ENOENT) {
        throw FileError(r.name, 0, errno_reason(errno));
    }
    return r;
}

namespace {

long long ns_of(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// A file changed this close to now may be changed again without its time
// moving: file times follow a coarse clock (a tick of a few milliseconds
// here; whole seconds, or two, on some foreign and network file systems,
// whose times then have no fraction).
constexpr long long kRacyNs = 100000000LL;
constexpr long long kRacyWholeSecondsNs = 3000000000LL;

bool racy(const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool whole_seconds = st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
    const long long limit = ns_of(now) - (whole_seconds ? kRacyWholeSecondsNs : kRacyNs);
    return ns_of(st.st_mtim) >= limit || ns_of(st.st_ctim) >= limit;
}

std::size_t hash_of(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

}  // namespace

FileState state_of(const struct stat& st, std::string_view bytes, bool with_hash) {
    FileState s{true, st.st_dev, st.st_ino, bytes.size(), ns_of(st.st_mtim)};
    s.racy = racy(st);
    if (with_hash || s.racy) s.hash = hash_of(bytes);
    return s;
}

bool still_as(const fs::path& path, const FileState& state) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT && !state.exists;
    if (!state.exists || !S_ISREG(st.st_mode)) return false;
    const bool same_identity = st.st_dev == state.dev && st.st_ino == state.ino &&
                               static_cast<std::size_t>(st.st_size) == state.size && ns_of(st.st_mtim) == state.mtime_ns;
    if (same_identity && !state.racy) return true;
    if (!state.hash || static_cast<std::size_t>(st.st_size) != state.size) return false;
    try {
        return hash_of(read_disk(path)) == *state.hash;
    } catch (const FileError&) {
        return false;
    }
}

void compare_with(Replacement& r, std::string_view bytes, std::string_view old) {
    if (!r.exists || old != bytes) return;
    if (r.new_mode == r.mode) {
        r.unchanged = true;
    } else {
        r.chmod_only = true;
    }
}

// Marks r unchanged (or to have its permissions set only) when the file
// already holds bytes: the text the held run holds for it, else its own.
void compare_old(Replacement& r, std::string_view bytes, const std::optional<std::string>& held) {
    if (held) {
        r.unchanged = *held == bytes;
        return;
    }
    if (!r.exists) return;
    struct stat st {};
    if (::stat(r.target.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes.size()) return;
    try {
        compare_with(r, bytes, read_disk(r.target));
    } catch (const FileError&) {
    }
}


// Writes the work file of r whole, leaving it open; its writing to disk is
// started.  Throws FileError; the work file is then gone.
void write_work(Replacement& r, const FileText& text) {
    std::string why;
    Fd fd(create_work_file(r.target, text.work_path, r.target.string() != r.name, r.work, why));
    if (fd.get() < 0) throw FileError(r.name, 0, "作業ファイル " + r.work.string() + " を作成できません: " + why);
    auto fail = [&](const std::string& what) {
        const int e = errno;
        fd.close();
        ::unlink(r.work.c_str());
        work_file_failure(r, what, e);
    };
    mode_t mode = r.exists ? r.new_mode : 0;
    if (!r.exists && text.read_only) {
        struct stat ws {};
        if (::fstat(fd.get(), &ws) != 0) fail("の属性を読めません");
        mode = ws.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (!r.exists && text.mode >= 0) {
        mode = static_cast<mode_t>(text.mode) & 07777;
    }
    if ((r.exists || text.read_only || text.mode >= 0) && ::fchmod(fd.get(), mode) != 0) fail("の属性を設定できません");
    if (!write_all(fd.get(), text.bytes)) fail("に書き込めません");
    r.new_hash = hash_of(text.bytes);
    if (files().flush(fd.get()) != 0) fail("をディスクに書き出せません");
    r.fd = std::move(fd);
}

// Checks the file and writes its work file whole, leaving it open (nothing
// when the file already has the bytes).  Throws FileError; the work file is
// then gone.
Replacement prepare(const FileText& text, bool keep_old) {
    Replacement r = examine(text);
    compare_old(r, text.bytes, std::nullopt);
    if (r.unchanged || r.chmod_only) return r;
    if (r.exists && keep_old) r.old_bytes = read_disk(r.target);
    write_work(r, text);
    return r;
}

// Waits until every work file of the batch is on disk and closes it: their
// writing was started together, so the batch costs about one wait.  Throws
// FileError after removing every work file.
void make_durable(std::vector<Replacement>& batch) {
    for (Replacement& r : batch) {
        if (r.fd.get() < 0) continue;
        const bool synced = files().sync(r.fd.get()) == 0;
        const int e = errno;
        const bool closed = r.fd.close();
        if (synced && closed) continue;
        const int why = synced ? errno : e;
        for (Replacement& other : batch) {
            if (other.fd.get() >= 0) other.fd.close();
            if (!other.work.empty()) ::unlink(other.work.c_str());
        }
        work_file_failure(r, synced ? "を閉じられません" : "をディスクに書き出せません", why);
    }
}

// The folders whose entries changed by a rename that is not yet durable.

void note_folders(Folders& pending, const std::vector<fs::path>& targets) {
    // Keyed as the folder is, however a path spells it ("p", "p/."): each synced once.
    for (const fs::path& file : targets) pending.insert(folder_key_of(file));
}

// Makes the renames in the folders durable, each once: "" or "<folder>: <reason>".
std::string sync_folders(Folders& pending) {
    const Folders folders = std::exchange(pending, {});
    std::string failed;
    for (const fs::path& dir : folders) {
        const fs::path name = dir.empty() ? fs::path(".") : dir;
        // Nothing is written through the folder's descriptor: its close is no
        // step of the replacement.
        Fd dir_fd(files().open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0), false);
        if (dir_fd.get() >= 0 && files().sync(dir_fd.get()) != 0 && failed.empty())
            failed = name.string() + ": " + errno_reason(errno);
    }
    return failed;
}

// Puts a replaced file's old bytes back, with its permissions, through a
// work file; false when that failed.
bool write_back(const Replacement& r) {
    try {
        std::vector<Replacement> back;
        Replacement b = examine({r.target, r.old_bytes, {}, true});
        write_work(b, {r.target, r.old_bytes, {}, true});
        back.push_back(std::move(b));
        make_durable(back);
        if (::chmod(back[0].work.c_str(), r.mode) != 0 ||
            files().rename(back[0].work.c_str(), r.target.c_str()) != 0) {
            ::unlink(back[0].work.c_str());
            return false;
        }
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// A file system that cannot exchange two names or refuse to replace one
// (some network and foreign file systems): the check is then made right
// before a plain rename.
bool unsupported(int e) { return e == EINVAL || e == ENOSYS || e == ENOTSUP || e == EOPNOTSUPP; }

// The run's file as it stands at target right after its rename (its bytes'
// hash known from its writing).
void note_mine(Replacement& r) {
    struct stat st {};
    if (::stat(r.target.c_str(), &st) != 0) return;
    // Just written: its time may not move at a change that follows at once.
    r.mine = {true, st.st_dev, st.st_ino, static_cast<std::size_t>(st.st_size), ns_of(st.st_mtim), true,
              r.chmod_only ? std::nullopt : std::optional<std::size_t>(r.new_hash)};
    if (r.chmod_only) {
        r.mine.hash = r.expect ? r.expect->hash : std::nullopt;
        r.mine.racy = r.expect && r.expect->racy;
    }
}

// The file at target holds the bytes of the work file: someone else put the
// very text the run was to write there.
bool holds_work_bytes(const Replacement& r) {
    if (r.chmod_only) return false;
    try {
        return read_disk(r.target) == read_disk(r.work);
    } catch (const FileError&) {
        return false;
    }
}

// The file is not as the run read it: its text is kept, unless it is the
// run's very text already.
bool not_as_read(Replacement& r) {
    if (holds_work_bytes(r)) {
        r.same = true;
        ::unlink(r.work.c_str());
        return true;
    }
    r.changed = true;
    return false;
}

}  // namespace

bool swap_in(Replacement& r) {
    if (r.unchanged) return true;
    if (!r.expect) {
        // Outside a held run nothing is compared: the file is replaced (its
        // old bytes were read when the batch was prepared).
        const bool done = r.chmod_only ? ::chmod(r.target.c_str(), r.new_mode) == 0
                                       : files().rename(r.work.c_str(), r.target.c_str()) == 0;
        r.placed = done;
        return done;
    }
    if (r.chmod_only) {
        if (!still_as(r.target, *r.expect)) {
            r.changed = true;
            return false;
        }
        if (::chmod(r.target.c_str(), r.new_mode) != 0) return false;
        r.placed = true;
        note_mine(r);
        return true;
    }
    if (!r.expect->exists) {
        // Made only where there is still nothing.
        if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_NOREPLACE) == 0) {
            r.placed = true;
            note_mine(r);
            return true;
        }
        const int e = errno;
        if (e == EEXIST) return not_as_read(r);
        if (!unsupported(e)) return false;
        if (!still_as(r.target, *r.expect)) return not_as_read(r);
        if (files().rename(r.work.c_str(), r.target.c_str()) != 0) return false;
        r.placed = true;
        note_mine(r);
        return true;
    }
    if (!still_as(r.target, *r.expect)) return not_as_read(r);
    // A text that comes back to the file's own bytes (a file two forms write,
    // the later one as it was): nothing to rename, the file keeps its inode.
    if (r.expect->hash == r.new_hash && r.new_mode == r.mode && holds_work_bytes(r)) {
        r.same = true;
        ::unlink(r.work.c_str());
        return true;
    }
    if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_EXCHANGE) == 0) {
        r.placed = r.exchanged = true;
        // What the exchange displaced is the file that was checked: a save by
        // rename right before it (another file at the name) is put back.
        if (!still_as(r.work, *r.expect)) {
            if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_EXCHANGE) == 0) {
                r.placed = r.exchanged = false;
                ::unlink(r.work.c_str());
                r.changed = true;
                return false;
            }
            // Cannot be put back now: the rollback that follows tries again.
            note_mine(r);
            r.changed = true;
            return false;
        }
        note_mine(r);
        return true;
    }
    const int e = errno;
    if (!unsupported(e)) return false;
    // No exchange here: the old bytes are read for a rollback, the file checked
    // once more, then renamed over.
    try {
        r.old_bytes = read_disk(r.target);
    } catch (const FileError&) {
        return not_as_read(r);
    }
    if (!still_as(r.target, *r.expect)) return not_as_read(r);
    if (files().rename(r.work.c_str(), r.target.c_str()) != 0) return false;
    r.placed = true;
    note_mine(r);
    return true;
}

std::string swap_failure(const Replacement& r, int e) {
    if (r.changed) return kChangedSinceRead;
    if (r.chmod_only) return "ファイルの属性を設定できません: " + errno_reason(e);
    return "作業ファイル " + r.work.string() + " でファイルを置き換えられません: " + errno_reason(e);
}

Undo roll_back(Replacement& r) {
    if (r.unchanged || !r.placed || r.same) return Undo::Done;
    r.placed = false;
    const auto done = [](bool ok) { return ok ? Undo::Done : Undo::Failed; };
    if (!r.expect) {
        // Outside a held run: the old text from memory.
        if (r.chmod_only) return done(::chmod(r.target.c_str(), r.mode) == 0);
        if (!r.exists) return done(::unlink(r.target.c_str()) == 0 || errno == ENOENT);
        return done(write_back(r));
    }
    const auto left = [&r] {
        // Someone changed the run's file since: it stays as it is.
        if (r.exchanged) ::unlink(r.work.c_str());
        r.exchanged = false;
        return Undo::Changed;
    };
    if (!still_as(r.target, r.mine)) return left();
    if (r.chmod_only) return done(::chmod(r.target.c_str(), r.mode) == 0);
    if (r.exchanged) {
        if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_EXCHANGE) != 0) return Undo::Failed;
        // The work path holds what the exchange took away: the run's file,
        // unless someone put another at the name at the last moment, which
        // goes back.
        if (!still_as(r.work, r.mine)) {
            if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_EXCHANGE) != 0) {
                r.exchanged = false;
                return Undo::Failed;
            }
            return left();
        }
        r.exchanged = false;
        ::unlink(r.work.c_str());
        return Undo::Done;
    }
    if (!r.exists) {
        // Taken away under the work name first, so that only the run's own
        // file is removed.
        if (files().rename_with(r.target.c_str(), r.work.c_str(), RENAME_NOREPLACE) != 0) {
            if (!unsupported(errno)) return Undo::Failed;
            return done(::unlink(r.target.c_str()) == 0 || errno == ENOENT);
        }
        if (!still_as(r.work, r.mine)) {
            // Someone's file after all: back at its name (unless another was made there meanwhile).
            files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_NOREPLACE);
            return Undo::Changed;
        }
        ::unlink(r.work.c_str());
        return Undo::Done;
    }
    return done(write_back(r));
}

// What a rollback adds to the reason of the failure that asked for it.
std::string undo_note(const Replacement& r, Undo undo) {
    if (undo == Undo::Done) return {};
    if (undo == Undo::Changed) return " (" + r.name + " は" + kChangedSinceReplaced + ")";
    return " (" + r.name + " を元に戻せませんでした)";
}

void finish(Replacement& r) {
    if (r.exchanged) ::unlink(r.work.c_str());
    r.exchanged = false;
}

// Renames every prepared file of a batch over its file (or sets its
// permissions); when one fails, the files before it are put back and the
// work files after it removed.  Throws the FileError.
void rename_all(std::vector<Replacement>& done, Folders& pending) {
    std::vector<fs::path> targets;
    for (const Replacement& r : done) {
        if (!r.unchanged) targets.push_back(r.target);
    }
    for (std::size_t i = 0; i < done.size(); ++i) {
        Replacement& r = done[i];
        if (swap_in(r)) continue;
        std::string reason = swap_failure(r, errno);
        for (std::size_t j = i; j < done.size(); ++j) {
            if (!done[j].unchanged && !done[j].chmod_only) ::unlink(done[j].work.c_str());
        }
        for (std::size_t j = 0; j < i; ++j) reason += undo_note(done[j], roll_back(done[j]));
        note_folders(pending, targets);
        throw FileError(r.name, 0, reason);
    }
    for (Replacement& r : done) finish(r);
    note_folders(pending, targets);
}

// Replaces the files at once.
void replace_now(const std::vector<FileText>& texts, Folders& pending) {
    std::vector<Replacement> done;
    // Only a file renamed before another that fails is put back.
    const bool several = texts.size() > 1;
    std::set<fs::path> folders;
    for (const FileText& text : texts) folders.insert(folder_key_of(text.path));
    for (const fs::path& folder : folders) drop_ended_runs_work(folder);
    try {
        for (const FileText& text : texts) done.push_back(prepare(text, several));
    } catch (const FileError&) {
        for (Replacement& r : done) {
            r.fd.close();
            if (!r.work.empty()) ::unlink(r.work.c_str());
        }
        throw;
    }
    make_durable(done);
    rename_all(done, pending);
}

}  // namespace replacing

fs::path work_file_path(const fs::path& path, const fs::path& work_path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path target = fs::canonical(path, ec);
        if (!ec) return replacing::work_name(target, work_path, true);
    }
    return replacing::work_name(path, work_path, false);
}

void replace_files(const std::vector<FileText>& texts) {
    DiskFiles disk;
    disk.replace(texts);
    if (const std::string unsynced = disk.sync_folders(); !unsynced.empty() && !texts.empty())
        throw FileError(texts.front().path.string(), 0, "新しい名前をディスクに書き出せません (" + unsynced + ")");
}

void replace_file(const fs::path& path, std::string_view bytes, const fs::path& work_path) {
    replace_files({{path, std::string(bytes), work_path, false}});
}

void write_text_file(const fs::path& path, const std::vector<std::string>& lines, const Cp932Forms* forms,
                     const fs::path& work_path) {
    replace_file(path, encode_lines(lines, path, forms, 1), work_path);
}

}  // namespace korvale::vb
