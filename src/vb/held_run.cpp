#include "vb/held_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/atomic_replace.h"
#include "vb/file_io.h"

namespace korvale::vb {

namespace fs = std::filesystem;
using io::errno_reason;
using io::Fd;
using io::read_disk;
using namespace replacing;

namespace {

// ---- The held run ---------------------------------------------------------------

struct HeldFile {
    fs::path target;
    std::string name;
    fs::path work;
    bool exists = false;
    mode_t mode = 0;
    bool chmod_only = false;
    mode_t new_mode = 0;
    bool moved = false;  // a later group holds a newer text for the file
    // The file as the run read it, which it must still be at the rename
    // (none when it could not be read).
    std::optional<FileState> expect{};
};

// A file a group replaces that an earlier group held: the earlier group's
// index and the file as given.
struct Share {
    std::size_t with;
    std::string file;
};

struct HeldGroup {
    std::vector<HeldFile> files;
    std::optional<FileError> failure;  // set when the group cannot be replaced
    std::vector<Share> shares;         // with earlier groups, one file for each
    std::string label;                 // the form whose work held it
    std::string failed_by;             // the form whose file write cost it its work file
};

using FilePlace = std::pair<std::size_t, std::size_t>;  // group, index
using Listing = std::map<std::string, std::string>;     // folded name: name

}  // namespace

struct HeldRun::State {
    std::vector<HeldGroup> groups;
    std::map<std::string, FilePlace> files;          // key: group, index
    std::map<std::string, Listing> listings;         // folder key: its entries
    // The mark: the number of groups held before it (back_to_mark drops
    // those after).
    std::optional<std::size_t> mark;
    std::set<std::string> swept;  // folder keys: cleared of ended runs' work files
    // How the folders' listings fold names (set by their first use; the
    // program folds them one way).
    FoldName listing_fold = nullptr;
    Folders pending;  // folders of renames not yet durable
    // The form's work under way (its label), the files it read (by key) with
    // their bytes, and those it found absent.
    bool in_form = false;
    std::string label;
    std::map<std::string, std::string> form_reads;
    std::set<std::string> form_absent;
};

namespace {

std::optional<std::string> held_text(HeldRun::State* st, const fs::path& path) {
    if (st == nullptr || st->files.empty()) return std::nullopt;
    const auto f = st->files.find(key_of(path));
    if (f == st->files.end()) return std::nullopt;
    const HeldFile& h = st->groups[f->second.first].files[f->second.second];
    if (h.chmod_only) return std::nullopt;
    return read_disk(h.work);
}

// Adds a file the run makes to its folder's listing, when the folder is listed.
void list_made(HeldRun::State& st, const fs::path& path) {
    if (st.listing_fold == nullptr) return;
    const std::string folder = folder_key_of(path);
    const auto at = st.listings.find(folder);
    if (at == st.listings.end()) return;
    const std::string name = path.filename().string();
    const std::string folded = st.listing_fold(name);
    auto [entry, added] = at->second.emplace(folded, name);
    if (!added && name < entry->second) entry->second = name;
}

// The form's work has ended: what it read is read from disk again.
void end_form(HeldRun::State& st) {
    st.in_form = false;
    st.form_reads.clear();
    st.form_absent.clear();
}

void discard(std::vector<Replacement>& done) {
    for (Replacement& r : done) {
        r.fd.close();
        if (!r.work.empty() && !r.chmod_only) ::unlink(r.work.c_str());
    }
}

// What the file r replaces must still be at its rename, and whether the new
// bytes are its old ones: the bytes the form under way read of it (its work
// stands on them), else the file as it is now.
std::optional<FileState> basis(HeldRun::State& st, const fs::path& given, Replacement& r, std::string_view bytes) {
    const std::string key = key_of(given);
    if (st.in_form) {
        if (const auto read = st.form_reads.find(key); read != st.form_reads.end()) {
            compare_with(r, bytes, read->second);
            return state_of(read->second);
        }
        if (st.form_absent.count(key) != 0) return FileState{};
    }
    if (!r.exists) return FileState{};
    try {
        const std::string old = read_disk(r.target);
        compare_with(r, bytes, old);
        return state_of(old);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// Holds one group: its work files written.
void hold(HeldRun::State& st, const std::vector<FileText>& texts) {
    std::vector<Replacement> done;
    std::vector<std::string> taken;  // files an earlier group held, whose work file this one takes
    std::vector<Share> shares;
    std::vector<std::optional<FileState>> expects;
    try {
        for (const FileText& text : texts) {
            Replacement r = examine(text);
            if (const auto f = st.files.find(key_of(r.target)); f != st.files.end()) {
                const std::size_t with = f->second.first;
                if (std::none_of(shares.begin(), shares.end(), [with](const Share& s) { return s.with == with; }))
                    shares.push_back({with, r.name});
            }
            const std::optional<std::string> held_now = held_text(&st, r.target);
            std::optional<FileState> expect;
            if (held_now) {
                compare_old(r, text.bytes, held_now);
                const FilePlace at = st.files.at(key_of(r.target));
                expect = st.groups[at.first].files[at.second].expect;
            } else {
                expect = basis(st, text.path, r, text.bytes);
            }
            // (A held file's work file is the run's own.)
            if (st.swept.insert(folder_key_of(r.target)).second) drop_ended_runs_work(r.target.parent_path());
            if (held_now && !r.unchanged) taken.push_back(key_of(r.target));
            if (!r.unchanged && !r.chmod_only) {
                write_work(r, text);
                if (!r.fd.close()) {
                    const int e = errno;
                    ::unlink(r.work.c_str());
                    work_file_failure(r, "を閉じられません", e);
                }
            }
            expects.push_back(expect);
            done.push_back(std::move(r));
        }
    } catch (const FileError& e) {
        discard(done);
        // A file an earlier group held has lost its work file with this one's.
        for (const std::string& key : taken) {
            const auto f = st.files.find(key);
            if (f == st.files.end()) continue;
            const HeldFile& h = st.groups[f->second.first].files[f->second.second];
            HeldGroup& earlier = st.groups[f->second.first];
            earlier.failure = FileError(h.name, 0, "作業ファイル " + h.work.string() + " が失われました (" + e.what() + ")");
            earlier.failed_by = st.label;
        }
        throw;
    }
    const std::size_t group = st.groups.size();
    st.groups.emplace_back();
    st.groups[group].shares = std::move(shares);
    st.groups[group].label = st.label;
    for (std::size_t i = 0; i < done.size(); ++i) {
        const Replacement& r = done[i];
        if (r.unchanged) continue;
        const std::string key = key_of(r.target);
        const auto f = st.files.find(key);
        if (f != st.files.end()) {
            st.groups[f->second.first].files[f->second.second].moved = true;
        } else if (!r.exists) {
            list_made(st, r.target);
        }
        st.files[key] = {group, st.groups[group].files.size()};
        st.groups[group].files.push_back(
            {r.target, r.name, r.work, r.exists, r.mode, r.chmod_only, r.new_mode, false, expects[i]});
    }
}

// The step of making one work file durable that failed, with its errno.
struct SyncResult {
    enum Step { Done, Open, Sync, Close } step = Done;
    int error = 0;
};

SyncResult sync_work_file(const fs::path& work) {
    Fd fd(files().open(work.c_str(), O_WRONLY | O_CLOEXEC, 0));
    if (fd.get() < 0) return {SyncResult::Open, errno};
    const bool synced = files().sync(fd.get()) == 0;
    const int e = errno;
    const bool closed = fd.close();
    if (!synced) return {SyncResult::Sync, e};
    if (!closed) return {SyncResult::Close, errno};
    return {};
}

// Makes every held work file durable; a group whose file fails loses its
// work files and gets its failure (its first file that failed, in order).
// The files are synced side by side: the file system then commits them
// together rather than one after the other.  (A test's file layer, which
// counts the calls in their order, has them made one by one.)
void make_held_durable(std::vector<HeldGroup>& groups) {
    std::vector<std::pair<std::size_t, std::size_t>> work;  // group, file
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].failure) continue;
        for (std::size_t f = 0; f < groups[g].files.size(); ++f) {
            const HeldFile& h = groups[g].files[f];
            if (!h.moved && !h.chmod_only) work.emplace_back(g, f);
        }
    }
    std::vector<SyncResult> results(work.size());
    const auto sync_at = [&](std::size_t i) {
        results[i] = sync_work_file(groups[work[i].first].files[work[i].second].work);
    };
    const unsigned threads = std::min<std::size_t>(work.size() / 16, 8);
    if (system_file_layer() && threads > 1) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i; (i = next.fetch_add(1)) < work.size();) sync_at(i);
            });
        for (std::thread& t : pool) t.join();
    } else {
        // One by one, a group's files after its first failure left alone.
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (i > 0 && work[i - 1].first == work[i].first && results[i - 1].step != SyncResult::Done) {
                results[i] = results[i - 1];
                continue;
            }
            sync_at(i);
        }
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        HeldGroup& g = groups[work[i].first];
        const SyncResult& r = results[i];
        if (g.failure || r.step == SyncResult::Done) continue;
        const HeldFile& h = g.files[work[i].second];
        const char* what = r.step == SyncResult::Open   ? "を開けません"
                           : r.step == SyncResult::Sync ? "をディスクに書き出せません"
                                                        : "を閉じられません";
        g.failure = FileError(h.name, 0, "作業ファイル " + h.work.string() + " " + what + ": " + errno_reason(r.error));
    }
    for (HeldGroup& g : groups) {
        if (!g.failure) continue;
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) ::unlink(h.work.c_str());
        }
    }
}

}  // namespace

HeldRun::HeldRun() : state_(std::make_unique<State>()) {}

HeldRun::~HeldRun() {
    for (const HeldGroup& g : state_->groups) {
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) ::unlink(h.work.c_str());
        }
    }
}

void HeldRun::mark() { state_->mark = state_->groups.size(); }

void HeldRun::begin_form(std::string_view label) {
    State& st = *state_;
    end_form(st);
    st.in_form = true;
    st.label = label;
}

void HeldRun::drop_mark() { state_->mark.reset(); }

void HeldRun::back_to_mark() {
    State& st = *state_;
    if (!st.mark) return;
    const std::size_t marked = *st.mark;
    st.mark.reset();
    // The files held before the mark, each at its last place.
    std::map<std::string, FilePlace> kept;
    for (std::size_t g = 0; g < marked; ++g) {
        for (std::size_t f = 0; f < st.groups[g].files.size(); ++f) {
            HeldFile& h = st.groups[g].files[f];
            h.moved = false;
            const auto [at, added] = kept.emplace(key_of(h.target), FilePlace{g, f});
            if (added) continue;
            st.groups[at->second.first].files[at->second.second].moved = true;
            at->second = {g, f};
        }
    }
    for (std::size_t g = marked; g < st.groups.size(); ++g) {
        for (const HeldFile& h : st.groups[g].files) {
            if (h.chmod_only) continue;
            ::unlink(h.work.c_str());
            // A file held before whose work file this group took has lost it.
            const auto at = kept.find(key_of(h.target));
            if (at == kept.end()) continue;
            HeldGroup& earlier = st.groups[at->second.first];
            const HeldFile& old = earlier.files[at->second.second];
            if (old.work == h.work && !old.chmod_only) {
                earlier.failure = FileError(old.name, 0, "作業ファイル " + old.work.string() + " が失われました");
                earlier.failed_by = st.label;
            }
        }
    }
    st.groups.resize(marked);
    st.files = std::move(kept);
    end_form(st);
    // Listed again as the disk and the files held now have them.
    st.listings.clear();
}

std::size_t HeldRun::join_since_mark() {
    State& st = *state_;
    if (!st.mark) return kNoGroup;
    const std::size_t first = *st.mark;
    st.mark.reset();
    if (first >= st.groups.size()) {
        end_form(st);
        return kNoGroup;
    }
    HeldGroup& joined = st.groups[first];
    for (std::size_t g = first + 1; g < st.groups.size(); ++g) {
        HeldGroup& later = st.groups[g];
        if (!joined.failure) joined.failure = std::move(later.failure);
        for (HeldFile& h : later.files) joined.files.push_back(std::move(h));
        for (Share& s : later.shares) {
            const bool known = std::any_of(joined.shares.begin(), joined.shares.end(),
                                           [&s](const Share& j) { return j.with == s.with; });
            // (Shares among the joined groups are the group's own files now.)
            if (s.with < first && !known) joined.shares.push_back(std::move(s));
        }
    }
    st.groups.resize(first + 1);
    end_form(st);
    for (std::size_t f = 0; f < joined.files.size(); ++f) {
        const HeldFile& h = joined.files[f];
        if (!h.moved) st.files[key_of(h.target)] = {first, f};
    }
    return first;
}

namespace {

// For each group, the first group of its unit: the groups linked by the files
// they share, directly or through others.
std::vector<std::size_t> units_of(const std::vector<HeldGroup>& groups) {
    std::vector<std::size_t> first(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) first[g] = g;
    const auto find = [&first](std::size_t g) {
        while (first[g] != g) g = first[g] = first[first[g]];
        return g;
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const Share& s : groups[g].shares) {
            const std::size_t a = find(g), b = find(s.with);
            first[std::max(a, b)] = std::min(a, b);
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) first[g] = find(g);
    return first;
}

// The file through which group g of a unit is kept with the group that
// failed: one the two share, else one g shares with another group of the
// unit.
std::string shared_file(const std::vector<HeldGroup>& groups, const std::vector<std::size_t>& unit, std::size_t g,
                        std::size_t failed) {
    for (const auto& [from, to] : {std::pair{g, failed}, std::pair{failed, g}})
        for (const Share& s : groups[from].shares)
            if (s.with == to) return s.file;
    if (!groups[g].shares.empty()) return groups[g].shares.front().file;
    for (const std::size_t other : unit)
        for (const Share& s : groups[other].shares)
            if (s.with == g) return s.file;
    return {};
}

}  // namespace

std::vector<HeldRun::GroupFailure> HeldRun::commit_groups() {
    // A mark still open is a form the run ended inside of: what it wrote so
    // far is not a whole form's files, so none of it is replaced.
    back_to_mark();
    // Reads from here on see the disk: the old texts that a failed group puts back.
    State st = std::move(*state_);
    *state_ = State{};
    state_->listing_fold = st.listing_fold;
    Folders& pending = state_->pending;
    pending = std::move(st.pending);
    std::vector<GroupFailure> failures;

    make_held_durable(st.groups);
    std::vector<bool> changed(st.groups.size());  // kept: someone changed its file after the run read it
    const std::vector<std::size_t> first_of = units_of(st.groups);
    std::vector<std::vector<std::size_t>> units(st.groups.size());
    for (std::size_t g = 0; g < st.groups.size(); ++g) units[first_of[g]].push_back(g);
    for (const std::vector<std::size_t>& unit : units) {
        if (unit.empty()) continue;
        // The group whose failure keeps the unit.
        std::size_t failed = kNoGroup;
        for (const std::size_t g : unit) {
            if (st.groups[g].failure) {
                failed = g;
                break;
            }
        }
        std::vector<Replacement> batch;
        std::vector<std::size_t> owners;
        // A file that several groups of the unit write goes first: the later
        // groups' text of it serves the earlier forms too (ODBC0000.DBS's
        // larger buffer), so a run stopped among the renames never leaves a
        // form's new files beside the old shared one.
        std::set<std::string> shared_files;
        for (const std::size_t g : unit)
            for (const Share& s : st.groups[g].shares) shared_files.insert(key_of(s.file));
        const auto shared = [&shared_files](const HeldFile& h) {
            return !shared_files.empty() && shared_files.count(key_of(h.name)) != 0;
        };
        std::vector<std::pair<std::size_t, const HeldFile*>> order;  // owner, file
        for (const bool first : {true, false}) {
            for (const std::size_t g : unit)
                for (const HeldFile& h : st.groups[g].files)
                    if (!h.moved && shared(h) == first) order.emplace_back(g, &h);
        }
        for (const auto& [owner, h] : order) {
            Replacement r;
            r.target = h->target;
            r.name = h->name;
            r.work = h->work;
            r.exists = h->exists;
            r.mode = h->mode;
            r.chmod_only = h->chmod_only;
            r.new_mode = h->new_mode;
            r.expect = h->expect;
            batch.push_back(std::move(r));
            owners.push_back(owner);
        }
        if (failed == kNoGroup) {
            if (batch.size() > 1) {
                for (Replacement& r : batch) {
                    if (!r.exists) continue;
                    try {
                        r.old_bytes = read_disk(r.target);
                    } catch (const FileError&) {
                    }
                }
            }
            try {
                rename_all(batch, pending);
                continue;
            } catch (const FileError& e) {
                failed = unit.front();
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    if (batch[i].name != e.path()) continue;
                    failed = owners[i];
                    changed[failed] = batch[i].changed;
                }
                st.groups[failed].failure = e;
            }
        } else {
            // The groups that were whole lose their work files with the unit.
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (!st.groups[owners[i]].failure && !batch[i].chmod_only) ::unlink(batch[i].work.c_str());
        }
        for (const std::size_t g : unit) {
            const HeldGroup& group = st.groups[g];
            if (group.failure) {
                failures.push_back({g, *group.failure, kNoGroup, group.label, group.failed_by, changed[g]});
                continue;
            }
            const std::string file = shared_file(st.groups, unit, g, failed);
            failures.push_back({g,
                                FileError(file, 0,
                                          "このファイルを共に置き換えるグループのファイルを置き換えられなかったため、元のままです (" +
                                              std::string(st.groups[failed].failure->what()) + ")"),
                                failed, group.label, st.groups[failed].label});
        }
    }
    std::stable_sort(failures.begin(), failures.end(),
                     [](const GroupFailure& a, const GroupFailure& b) { return a.group < b.group; });
    return failures;
}

std::vector<FileError> HeldRun::commit(std::vector<std::size_t>* failed_groups) {
    std::vector<FileError> failures;
    for (GroupFailure& f : commit_groups()) {
        failures.push_back(std::move(f.error));
        if (failed_groups) failed_groups->push_back(f.group);
    }
    return failures;
}

// ---- The stores -----------------------------------------------------------------

namespace {

// The folder's listing in a held run (made at its first use); nullptr when
// the folder cannot be listed.
const std::map<std::string, std::string>* folder_listing(HeldRun::State* st, const std::string& folder, FoldName fold) {
    st->listing_fold = fold;
    const std::string key = key_of(folder.empty() ? fs::path(".") : fs::path(folder));
    auto at = st->listings.find(key);
    if (at != st->listings.end()) return &at->second;
    std::map<std::string, std::string> names;
    const bool listed = io::list_folder(folder, [&](std::string_view name) {
        auto [e, added] = names.emplace(fold(name), std::string(name));
        if (!added && name < e->second) e->second = std::string(name);
    });
    if (!listed) return nullptr;
    at = st->listings.emplace(key, std::move(names)).first;
    // The files held for the folder that are not on disk yet.
    for (const auto& [file, place] : st->files) list_made(*st, file);
    return &at->second;
}

std::optional<std::string> entry_of(const std::map<std::string, std::string>* listing, const std::string& folded) {
    if (listing == nullptr) return std::nullopt;
    const auto at = listing->find(folded);
    if (at == listing->end()) return std::nullopt;
    return at->second;
}

}  // namespace

std::string HeldRun::read(const fs::path& path) {
    if (std::optional<std::string> held = held_text(state_.get(), path)) return std::move(*held);
    State& st = *state_;
    const std::string key = key_of(path);
    if (st.in_form) {
        if (const auto read = st.form_reads.find(key); read != st.form_reads.end()) return read->second;
    }
    std::string bytes;
    try {
        bytes = read_disk(path);
    } catch (const FileError&) {
        if (st.in_form && disk::look(path, true).error == ENOENT) st.form_absent.insert(key);
        throw;
    }
    // A form's first read of a file is what its work stands on.
    if (st.in_form) st.form_reads.emplace(key, bytes);
    return bytes;
}

bool HeldRun::holds(const fs::path& path) {
    const State& st = *state_;
    return !st.files.empty() && st.files.count(key_of(path)) != 0;
}

PathInfo HeldRun::look(const fs::path& path, bool follow_link) {
    PathInfo info = disk::look(path, follow_link);
    info.held = holds(path);
    return info;
}

int HeldRun::read_fault(const fs::path& path) {
    const int fault = disk::read_fault(path);
    return fault == ENOENT && holds(path) ? 0 : fault;
}

std::optional<std::string> HeldRun::folder_entry(const std::string& folder, std::string_view name, FoldName fold) {
    return entry_of(folder_listing(state_.get(), folder, fold), fold(name));
}

bool HeldRun::remove(const fs::path& path) {
    if (!disk::remove(path)) return false;
    state_->listings.erase(folder_key_of(path));
    return true;
}

void HeldRun::replace(const std::vector<FileText>& texts) { hold(*state_, texts); }

std::string HeldRun::sync_folders() { return replacing::sync_folders(state_->pending); }

replacing::Folders HeldRun::take_folders() { return std::exchange(state_->pending, {}); }

}  // namespace korvale::vb
