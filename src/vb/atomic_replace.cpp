#include "vb/atomic_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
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

namespace {

// A file system that cannot exchange two names or refuse to replace one
// (some network and foreign file systems): the run then links and renames.
bool unsupported(int e) { return e == EINVAL || e == ENOSYS || e == ENOTSUP || e == EOPNOTSUPP; }

// The name under which the run keeps a file's old one while it replaces the
// file without an exchange (a link to it): one of the run's work names.
fs::path old_name(const fs::path& target) {
    fs::path given = target;
    given += ".old";
    given += kWorkExt;
    return work_name(target, given, false);
}

// The name under which a file that is not the run's, found at one of the
// run's work names, is left: one no run takes for its own.
fs::path kept_name(const fs::path& target, int n) {
    fs::path given = target;
    given += n == 0 ? ".kept" : ".kept" + std::to_string(n);
    return work_name(target, given, false);
}


// The tag "<pid>@<host>" of a name "<base>.<pid>@<host><ext>" of a run of
// this machine that has ended: its work files and its record.  A name
// without a tag is from a run of an earlier version, which held no such name
// while it ran; one of another machine is left to it.
std::optional<std::string> ended_run_of(std::string_view name) {
    std::string_view stem;
    for (std::string_view ext : {kWorkExt, kFormWorkExt}) {
        if (name.size() > ext.size() && name.ends_with(ext)) stem = name.substr(0, name.size() - ext.size());
    }
    if (stem.empty()) return std::nullopt;
    const std::size_t dot = stem.rfind('.');
    const std::size_t at = stem.rfind('@');
    if (dot == std::string_view::npos || at == std::string_view::npos || at < dot) {
        // Untagged: only the fixed name an earlier version gave any file.
        if (name.ends_with(kWorkExt)) return std::string();
        return std::nullopt;
    }
    const std::string_view pid_text = stem.substr(dot + 1, at - dot - 1);
    if (pid_text.empty() || pid_text.size() > 9 ||
        !std::all_of(pid_text.begin(), pid_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string mine = run_tag();
    if (stem.substr(at + 1) != std::string_view(mine).substr(mine.find('@') + 1)) return std::nullopt;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(pid_text)));
    if (pid <= 0 || pid == ::getpid()) return std::nullopt;
    if (::kill(pid, 0) == 0 || errno != ESRCH) return std::nullopt;
    return std::string(stem.substr(dot + 1));
}

// The run's record of its names in a folder (see record_own): a work name
// with nothing before the run's tag, which no file's work name has.
std::string record_name(const std::string& tag) { return "." + tag + std::string(kWorkExt); }
fs::path record_path(const fs::path& folder) { return folder / record_name(run_tag()); }

// A record's entries: each name, the file it is made for, and the hashes
// that make a file there the run's own, as three fields each ended by a
// NUL (no file name holds one).  A torn last entry is not one.
struct Recorded {
    std::string target;
    std::set<std::size_t> hashes;
};

void read_record(const std::string& bytes, std::map<std::string, Recorded>& into) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t nul; (nul = bytes.find('\0', from)) != std::string::npos; from = nul + 1) {
        fields.push_back(bytes.substr(from, nul - from));
        if (fields.size() < 3) continue;
        Recorded& r = into[fields[0]];
        r.target = fields[1];
        std::size_t pos = 0;
        while (pos < fields[2].size()) {
            std::size_t end = 0;
            r.hashes.insert(static_cast<std::size_t>(std::stoull(fields[2].substr(pos), &end, 16)));
            pos += end + 1;
        }
        fields.clear();
    }
}

void add_entry(OwnRecords& records, const fs::path& at, const fs::path& target,
               std::initializer_list<std::optional<std::size_t>> hashes) {
    std::string& e = records[folder_key_of(at)];
    e += at.filename().native();
    e += '\0';
    e += target.native();
    e += '\0';
    bool first = true;
    for (const std::optional<std::size_t>& hash : hashes) {
        if (!hash) continue;
        char hex[24];
        std::snprintf(hex, sizeof hex, "%s%zx", first ? "" : " ", *hash);
        e += hex;
        first = false;
    }
    e += '\0';
}

// Whether the file's bytes have one of the hashes.
bool holds_one_of(const fs::path& path, const std::set<std::size_t>& hashes) {
    try {
        return hashes.count(hash_of(read_disk(path))) != 0;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace

void add_own_names(OwnRecords& records, const fs::path& target, const fs::path& work, std::size_t new_hash,
                   const std::optional<FileState>& expect) {
    const std::optional<std::size_t> old = expect ? expect->hash : std::nullopt;
    add_entry(records, work, target, {old, new_hash});
    if (expect && expect->exists) add_entry(records, old_name(target), target, {old});
}

std::map<std::string, std::string> record_own(const OwnRecords& records) {
    std::map<std::string, std::string> failed;
    for (const auto& [folder, bytes] : records) {
        const fs::path path = record_path(folder);
        Fd fd(files().open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
        bool written = fd.get() >= 0 && write_all(fd.get(), bytes) && files().sync(fd.get()) == 0;
        int e = errno;
        if (!fd.close() && written) {
            written = false;
            e = errno;
        }
        if (!written) failed[folder] = "作業ファイル " + path.string() + " に書き込めません: " + errno_reason(e);
    }
    return failed;
}

void drop_records(const std::set<std::string>& folders) {
    for (const std::string& folder : folders) {
        const fs::path path = record_path(folder);
        std::map<std::string, Recorded> names;
        try {
            read_record(read_disk(path), names);
        } catch (const std::exception&) {
            continue;
        }
        const bool empty = std::all_of(names.begin(), names.end(), [&folder](const auto& n) {
            struct stat st {};
            return ::lstat((fs::path(folder) / n.first).c_str(), &st) != 0 && errno == ENOENT;
        });
        if (empty) files().unlink(path.c_str());
    }
}

// Removes what runs which have ended left in a folder (a run killed before
// its end leaves its work files; no other run can take them): a file at one
// of their names goes only when it is shown to be that run's own, by the
// run's record (its bytes are one of those the record gives for the name);
// a name the record does not list never held anything but the run's own
// bytes.  Anything else (an editor's save that an exchange moved there just
// before the run was killed) gets a name of its own and is returned.  The
// record goes last, once nothing it speaks for is left.
std::vector<LeftFile> drop_ended_runs_work(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> stale, records;  // name, tag
    io::list_folder(folder.string(), [&](std::string_view name) {
        if (const std::optional<std::string> tag = ended_run_of(name))
            (!tag->empty() && name == record_name(*tag) ? records : stale).emplace_back(std::string(name), *tag);
    });
    std::map<std::string, Recorded> known;
    std::set<std::string> unread;  // tags whose record cannot be read: their names stay
    for (const auto& [name, tag] : records) {
        try {
            read_record(read_disk(folder / name), known);
        } catch (const std::exception&) {
            unread.insert(tag);
        }
    }
    std::vector<LeftFile> left;
    for (const auto& [name, tag] : stale) {
        struct stat st {};
        const fs::path path = folder / name;
        if (unread.count(tag) != 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto entry = known.find(name);
        if (entry == known.end() || holds_one_of(path, entry->second.hashes)) {
            files().unlink(path.c_str());
            continue;
        }
        const fs::path target = entry->second.target;
        bool moved = false;
        for (int n = 0; n < 10 && !moved; ++n) {
            const fs::path kept = kept_name(folder / target.filename(), n);
            moved = files().rename_with(path.c_str(), kept.c_str(), RENAME_NOREPLACE) == 0 ||
                    (unsupported(errno) && files().link(path.c_str(), kept.c_str()) == 0 &&
                     files().unlink(path.c_str()) == 0);
            if (moved) left.push_back({target, kept});
            if (!moved && errno != EEXIST) break;
        }
        if (!moved) unread.insert(tag);
    }
    for (const auto& [name, tag] : records)
        if (unread.count(tag) == 0) files().unlink((folder / name).c_str());
    return left;
}

std::string left_message(const LeftFile& left) {
    return "ファイル " + left.target.string() + " に保存された別の内容を " + left.at.string() + " に残しました。";
}

// Creates the work file for replacing target and returns its descriptor; on failure
// returns -1 with why set.  A file at the name is removed only when it is
// the run's own earlier work file for the target (taking_own); anything else
// there stays (a save the run's steps had to leave there).
int create_work_file(const fs::path& target, const fs::path& given, bool linked, fs::path& work, std::string& why,
                     bool taking_own) {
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
        if (taking_own) files().unlink(work.c_str());
    }
    int fd = files().open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : failed(errno);
}

[[noreturn]] void work_file_failure(const Replacement& r, const std::string& what, int e) {
    throw FileError(r.name, 0, "作業ファイル " + r.work + " " + what + ": " + errno_reason(e));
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

// A 64-bit hash of a file's bytes, which tells whether the file still holds
// them.  A run hashes every text it writes, so the bulk is taken 32 bytes at
// a time in four independent lanes (each word multiplied, rotated and
// multiplied again, so that a change in any bit of it reaches every bit of its
// lane); the lanes, the rest and the length are then mixed together.
std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

constexpr std::uint64_t kHashK1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kHashK2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kHashK3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kHashK4 = 0x85EBCA77C2B2AE63ULL;

std::uint64_t hash_round(std::uint64_t lane, std::uint64_t word) { return rotl(lane + word * kHashK2, 31) * kHashK1; }

std::uint64_t hash_word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

std::size_t hash_of(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t h = kHashK3;
    if (n >= 32) {
        std::uint64_t lane[4] = {kHashK1 + kHashK2, kHashK2, 0, 0 - kHashK1};
        for (; n >= 32; p += 32, n -= 32) {
            for (int i = 0; i < 4; ++i) lane[i] = hash_round(lane[i], hash_word(p + 8 * i));
        }
        h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
        for (const std::uint64_t l : lane) h = (h ^ hash_round(0, l)) * kHashK1 + kHashK4;
    }
    h += bytes.size();
    for (; n >= 8; p += 8, n -= 8) h = rotl(h ^ hash_round(0, hash_word(p)), 27) * kHashK1 + kHashK4;
    for (; n > 0; ++p, --n) h = rotl(h ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) * kHashK3), 11) * kHashK1;
    h ^= h >> 33;
    h *= kHashK2;
    h ^= h >> 29;
    h *= kHashK3;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

FileState state_of(const struct stat& st, std::string_view bytes, bool with_hash) {
    FileState s{true, st.st_dev, st.st_ino, bytes.size(), ns_of(st.st_mtim)};
    s.ctime_ns = ns_of(st.st_ctim);
    s.racy = racy(st);
    if (with_hash || s.racy) s.hash = hash_of(bytes);
    return s;
}

bool still_as(const fs::path& path, const FileState& state, bool moved) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT && !state.exists;
    if (!state.exists || !S_ISREG(st.st_mode)) return false;
    const bool same_identity = st.st_dev == state.dev && st.st_ino == state.ino &&
                               static_cast<std::size_t>(st.st_size) == state.size &&
                               ns_of(st.st_mtim) == state.mtime_ns && (moved || ns_of(st.st_ctim) == state.ctime_ns);
    // Once the run has renamed the file its change time no longer tells a
    // change that kept the time (cp -p, touch -r): its bytes do, where their
    // hash is known.
    if (same_identity && !state.racy && !(moved && state.hash)) return true;
    if (!state.hash || static_cast<std::size_t>(st.st_size) != state.size) return false;
    try {
        return hash_of(read_disk(path)) == *state.hash;
    } catch (const FileError&) {
        return false;
    }
}

bool same_state(const FileState& a, const FileState& b) {
    if (a.exists != b.exists) return false;
    if (!a.exists) return true;
    if (a.size != b.size) return false;
    if (a.hash && b.hash) return *a.hash == *b.hash;
    return a.dev == b.dev && a.ino == b.ino && a.mtime_ns == b.mtime_ns && a.ctime_ns == b.ctime_ns && !a.racy &&
           !b.racy;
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
void write_work(Replacement& r, const FileText& text, bool taking_own) {
    std::string why;
    fs::path work;
    Fd fd(create_work_file(r.target, text.work_path, r.target != r.name, work, why, taking_own));
    r.work = work.native();
    if (fd.get() < 0) throw FileError(r.name, 0, "作業ファイル " + r.work + " を作成できません: " + why);
    auto fail = [&](const std::string& what) {
        const int e = errno;
        fd.close();
        files().unlink(r.work.c_str());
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
            if (!other.work.empty()) files().unlink(other.work.c_str());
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
            files().unlink(back[0].work.c_str());
            return false;
        }
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// A file system without hard links either: the check is then made right
// before a plain rename.
bool no_links(int e) { return unsupported(e) || e == EPERM || e == EMLINK || e == EXDEV; }

bool exchange_files(const fs::path& a, const fs::path& b) {
    return files().rename_with(a.c_str(), b.c_str(), RENAME_EXCHANGE) == 0;
}

// The run's file as it stands at target right after its rename (its bytes'
// hash known from its writing).
void note_mine(Replacement& r) {
    struct stat st {};
    if (::stat(r.target.c_str(), &st) != 0) return;
    // Just written: its time may not move at a change that follows at once.
    r.mine = {true, st.st_dev, st.st_ino, static_cast<std::size_t>(st.st_size), ns_of(st.st_mtim), true,
              r.chmod_only ? std::nullopt : std::optional<std::size_t>(r.new_hash), ns_of(st.st_ctim)};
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
        r.stage = Stage::Same;
        files().unlink(r.work.c_str());
        return true;
    }
    // The run's work file, never renamed, goes.
    files().unlink(r.work.c_str());
    r.stage = Stage::Kept;
    r.changed = true;
    return false;
}

fs::path old_name(const Replacement& r) { return old_name(r.target); }

fs::path left_name(const Replacement& r, int n) { return kept_name(r.target, n); }

// The one way the commit removes a file: only while the file at path is the
// run's own as state noted it (moved: the run renamed it since).  False, and
// the file stays, otherwise.
bool remove_own(const fs::path& path, const FileState& state, bool moved) {
    if (!still_as(path, state, moved)) return false;
    return files().unlink(path.c_str()) == 0;
}

// A file at one of the run's names that is not the run's: it gets a name of
// its own (so that no run takes it for a work file) and is named.
void leave(Replacement& r, const fs::path& at) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) return;
    for (int n = 0; n < 10; ++n) {
        const fs::path kept = left_name(r, n);
        const bool moved = files().rename_with(at.c_str(), kept.c_str(), RENAME_NOREPLACE) == 0 ||
                           (unsupported(errno) && files().link(at.c_str(), kept.c_str()) == 0 &&
                            files().unlink(at.c_str()) == 0);
        if (moved) {
            r.left.push_back(kept);
            return;
        }
        if (errno != EEXIST) break;
    }
    r.left.push_back(at);
}

// The old file a replacement displaced goes, once no rollback needs it: only
// while the run's name of it still holds the file as the run read it (its
// identity, or its bytes where the identity changed: a save of the same
// bytes before the exchange), or the run's very bytes (another run of the
// form left them right before the exchange).
void drop_old(Replacement& r) {
    if (r.old_at.empty()) return;
    struct stat st {};
    if (!(r.expect && remove_own(r.old_at, *r.expect, true)) && !remove_own(r.old_at, r.mine, true) &&
        ::lstat(r.old_at.c_str(), &st) == 0)
        leave(r, r.old_at);
    r.old_at.clear();
}

// Whether two names are of one file.
bool same_file(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool same_inode(const fs::path& path, const FileState& state) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == state.dev && st.st_ino == state.ino;
}

// The identity of the file at path (none when there is none).
std::optional<FileState> inode_at(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileState s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    return s;
}

// After an exchange that put back the file put (what stood at the name
// before the run's file), the work name holds what stood at the name: the
// run's own file, which goes, or a save someone made there after the run's
// exchange, which is the newer one and goes back in place while the name
// still holds what the run put there.  What that displaces is left and
// named, unless it is the old file the run had displaced (old), which goes
// as at a replacement's end.
void settle_after_put_back(Replacement& r, const std::optional<FileState>& put, const std::optional<FileState>& old) {
    if (remove_own(r.work, r.mine, true)) return;
    struct stat st {};
    if (::lstat(r.work.c_str(), &st) != 0) return;
    if (!put || !same_inode(r.target, *put) || !exchange_files(r.work, r.target)) {
        // A newer save stands at the name already.
        leave(r, r.work);
        return;
    }
    if (old && same_inode(r.work, *old)) {
        files().unlink(r.work.c_str());
        return;
    }
    leave(r, r.work);
}

// Puts what an exchange displaced back at once, when it was not the file
// the run checked (a save right before the exchange): the run's file goes
// only while it is still the run's own.
bool put_back_displaced(Replacement& r) {
    r.changed = true;
    const std::optional<FileState> theirs = inode_at(r.work);
    if (!exchange_files(r.work, r.target)) return false;  // the rollback that follows tries again
    r.stage = Stage::Kept;
    r.old_at.clear();
    settle_after_put_back(r, theirs, std::nullopt);
    return false;
}

// Makes the file where the run found none, only where there is still none.
bool make_new(Replacement& r) {
    if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_NOREPLACE) == 0) {
        r.stage = Stage::Placed;
        note_mine(r);
        return true;
    }
    int e = errno;
    if (e == EEXIST) return not_as_read(r);
    if (!unsupported(e)) return false;
    // Without a rename that refuses to replace: a link does.
    if (files().link(r.work.c_str(), r.target.c_str()) == 0) {
        files().unlink(r.work.c_str());
        r.stage = Stage::Placed;
        note_mine(r);
        return true;
    }
    e = errno;
    if (e == EEXIST) return not_as_read(r);
    if (!no_links(e)) return false;
    if (!still_as(r.target, *r.expect)) return not_as_read(r);
    if (files().rename(r.work.c_str(), r.target.c_str()) != 0) return false;
    r.stage = Stage::Placed;
    note_mine(r);
    return true;
}

// Replaces the file without an exchange: the file checked gets a second name
// of the run's first (so that the rename cannot take it away unseen), then
// the work file is renamed over it, and the old file is compared again after
// the rename, so that a save written into it in the meantime is put back.
bool replace_linked(Replacement& r) {
    // (Nothing of the run's stands at its second name: a replacement before
    // removed it, or left someone's file there, which stays.)
    const fs::path old = old_name(r);
    if (files().link(r.target.c_str(), old.c_str()) != 0) {
        if (!no_links(errno)) return false;
        // No links either: the old bytes are read for a rollback, the file
        // checked once more, then renamed over.
        try {
            r.old_bytes = read_disk(r.target);
        } catch (const FileError&) {
            return not_as_read(r);
        }
        if (!still_as(r.target, *r.expect)) return not_as_read(r);
        if (files().rename(r.work.c_str(), r.target.c_str()) != 0) return false;
        r.stage = Stage::Placed;
        note_mine(r);
        return true;
    }
    // The name must still hold the file linked: one deleted or saved by
    // rename since stays so (the rename below would bring back a file).
    if (!still_as(old, *r.expect, true) || !same_file(old, r.target)) {
        files().unlink(old.c_str());  // only the run's second name: the file stays at its own
        return not_as_read(r);
    }
    if (files().rename(r.work.c_str(), r.target.c_str()) != 0) {
        const int e = errno;
        files().unlink(old.c_str());
        errno = e;
        return false;
    }
    r.stage = Stage::Placed;
    r.old_at = old;
    note_mine(r);
    // Its bytes, not only its identity: a save in place that keeps the size
    // and the time is seen too.
    FileState bytes = *r.expect;
    bytes.racy = bytes.hash.has_value();
    if (still_as(old, bytes, true)) return true;
    // Saved into while the run renamed: the save goes back in place, while
    // the file there is still the run's.
    r.changed = true;
    if (still_as(r.target, r.mine) && files().rename(old.c_str(), r.target.c_str()) == 0) {
        r.stage = Stage::Kept;
        r.old_at.clear();
        return false;
    }
    r.stage = Stage::Kept;
    leave(r, old);
    r.old_at.clear();
    return false;
}

}  // namespace

bool remove_copy_of(const fs::path& path, std::string_view bytes) {
    FileState copy;
    copy.exists = true;
    copy.size = bytes.size();
    copy.racy = true;  // no identity to compare: the bytes decide
    copy.hash = hash_of(bytes);
    return remove_own(path, copy, true);
}

int rename_into_place(const fs::path& from, const fs::path& to) {
    if (files().rename_with(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (!unsupported(errno)) return errno;
    // Without a rename that refuses to replace: a link does.
    if (files().link(from.c_str(), to.c_str()) == 0) {
        files().unlink(from.c_str());  // the file stays at to
        return 0;
    }
    return errno;
}

bool swap_in(Replacement& r) {
    if (r.unchanged) return true;
    if (!r.expect) {
        // Outside a held run nothing is compared: the file is replaced (its
        // old bytes were read when the batch was prepared).
        const bool done = r.chmod_only ? ::chmod(r.target.c_str(), r.new_mode) == 0
                                       : files().rename(r.work.c_str(), r.target.c_str()) == 0;
        if (done) {
            r.stage = Stage::Placed;
            note_mine(r);
        }
        return done;
    }
    if (r.chmod_only) {
        if (!still_as(r.target, *r.expect)) {
            r.stage = Stage::Kept;
            r.changed = true;
            return false;
        }
        if (::chmod(r.target.c_str(), r.new_mode) != 0) return false;
        r.stage = Stage::Placed;
        note_mine(r);
        return true;
    }
    if (!r.expect->exists) return make_new(r);
    if (!still_as(r.target, *r.expect)) return not_as_read(r);
    // A text that comes back to the file's own bytes (a file two forms write,
    // the later one as it was): nothing to rename, the file keeps its inode.
    if (r.expect->hash == r.new_hash && r.new_mode == r.mode && holds_work_bytes(r)) {
        r.stage = Stage::Same;
        files().unlink(r.work.c_str());
        return true;
    }
    if (exchange_files(r.work, r.target)) {
        r.stage = Stage::Placed;
        r.old_at = r.work;
        note_mine(r);
        // What the exchange displaced is the file that was checked: a save
        // right before it (another file at the name, or bytes written into
        // it) is put back.  One holding the run's very bytes is no change.
        if (still_as(r.work, *r.expect, true) || still_as(r.work, r.mine, true)) return true;
        return put_back_displaced(r);
    }
    if (!unsupported(errno)) return false;
    return replace_linked(r);
}

std::string swap_failure(const Replacement& r, int e) {
    if (r.changed) {
        std::string reason = kChangedSinceRead;
        for (const fs::path& left : r.left) reason += " (" + r.name + " に保存された別の内容を " + left.string() + " に残しました)";
        return reason;
    }
    if (r.chmod_only) return "ファイルの属性を設定できません: " + errno_reason(e);
    return "作業ファイル " + r.work + " でファイルを置き換えられません: " + errno_reason(e);
}

Undo roll_back(Replacement& r) {
    if (r.unchanged || r.stage != Stage::Placed) return Undo::Done;
    const auto done = [&r](bool ok) {
        r.stage = ok ? Stage::Undone : Stage::Kept;
        return ok ? Undo::Done : Undo::Failed;
    };
    if (!r.expect) {
        // Outside a held run: the old text from memory, only while the file
        // is still the run's own (someone's change since stays).
        if (!still_as(r.target, r.mine)) {
            r.stage = Stage::Kept;
            return Undo::Changed;
        }
        if (r.chmod_only) return done(::chmod(r.target.c_str(), r.mode) == 0);
        if (!r.exists) return done(remove_own(r.target, r.mine, false) || errno == ENOENT);
        return done(write_back(r));
    }
    const auto left = [&r] {
        // Someone changed the run's file since: it stays as it is, and the
        // old file the run displaced goes, as at a replacement's end.
        drop_old(r);
        r.stage = Stage::Kept;
        return Undo::Changed;
    };
    if (!still_as(r.target, r.mine)) return left();
    if (r.chmod_only) return done(::chmod(r.target.c_str(), r.mode) == 0);
    if (!r.expect->exists) {
        // Taken away under the work name first (a name of the run's that
        // nothing stands at), so that only the run's own file is removed.
        if (files().rename_with(r.target.c_str(), r.work.c_str(), RENAME_NOREPLACE) != 0) {
            if (!unsupported(errno) || files().rename(r.target.c_str(), r.work.c_str()) != 0) return done(false);
        }
        if (remove_own(r.work, r.mine, true)) return done(true);
        // Someone's file after all: back at its name (unless another was made
        // there meanwhile, which stands; this one is then left and named).
        if (files().rename_with(r.work.c_str(), r.target.c_str(), RENAME_NOREPLACE) != 0 &&
            !(unsupported(errno) && files().link(r.work.c_str(), r.target.c_str()) == 0 &&
              files().unlink(r.work.c_str()) == 0))
            leave(r, r.work);
        r.stage = Stage::Kept;
        return Undo::Changed;
    }
    if (!r.old_at.empty() && r.old_at == r.work) {
        const std::optional<FileState> displaced = r.expect;
        if (!exchange_files(r.work, r.target)) return Undo::Failed;
        r.old_at.clear();
        // The work name holds what the exchange took away: the run's file,
        // unless someone put another at the name at the last moment, which
        // goes back.
        if (remove_own(r.work, r.mine, true)) {
            r.stage = Stage::Undone;
            return Undo::Done;
        }
        r.stage = Stage::Kept;
        settle_after_put_back(r, displaced, displaced);
        return Undo::Changed;
    }
    if (!r.old_at.empty()) {
        // Replaced through a link: the old file back under its name (a plain
        // rename, right after the check that the name is still the run's).
        if (files().rename(r.old_at.c_str(), r.target.c_str()) != 0) return Undo::Failed;
        r.old_at.clear();
        r.stage = Stage::Undone;
        return Undo::Done;
    }
    return done(write_back(r));
}

// What a rollback adds to the reason of the failure that asked for it.
std::string undo_note(const Replacement& r, Undo undo) {
    std::string note;
    if (undo == Undo::Done && r.stage == Stage::Undone && r.expect) note = " (" + r.name + " は元に戻しました)";
    if (undo == Undo::Changed) note = " (" + r.name + " は" + kChangedSinceReplaced + ")";
    if (undo == Undo::Failed) note = " (" + r.name + " を元に戻せませんでした)";
    for (const fs::path& left : r.left) note += " (" + r.name + " に保存された別の内容を " + left.string() + " に残しました)";
    return note;
}

void finish(Replacement& r) {
    if (r.stage != Stage::Placed) return;
    drop_old(r);
    r.stage = Stage::Final;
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
            if (!done[j].unchanged && !done[j].chmod_only) files().unlink(done[j].work.c_str());
        }
        for (std::size_t j = 0; j < i; ++j) reason += undo_note(done[j], roll_back(done[j]));
        note_folders(pending, targets);
        throw FileError(r.name, 0, reason);
    }
    for (Replacement& r : done) finish(r);
    note_folders(pending, targets);
}

// Replaces the files at once.
void replace_now(const std::vector<FileText>& texts, Folders& pending, std::vector<LeftFile>& left) {
    std::vector<Replacement> done;
    // Only a file renamed before another that fails is put back.
    const bool several = texts.size() > 1;
    std::set<fs::path> folders;
    for (const FileText& text : texts) folders.insert(folder_key_of(text.path));
    for (const fs::path& folder : folders) {
        std::vector<LeftFile> found = drop_ended_runs_work(folder);
        left.insert(left.end(), found.begin(), found.end());
    }
    try {
        for (const FileText& text : texts) done.push_back(prepare(text, several));
    } catch (const FileError&) {
        for (Replacement& r : done) {
            r.fd.close();
            if (!r.work.empty()) files().unlink(r.work.c_str());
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

void replace_files(const std::vector<FileText>& texts, std::vector<replacing::LeftFile>* left) {
    DiskFiles disk;
    disk.replace(texts);
    if (left != nullptr) *left = disk.take_left_files();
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
