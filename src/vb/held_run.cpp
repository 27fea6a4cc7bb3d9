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

// The paths are kept as plain strings: a run of many forms holds thousands
// of them to its end, and a path object keeps each of its components apart.
struct HeldFile {
    std::string target;
    std::string name;
    std::string work;
    bool exists = false;
    mode_t mode = 0;
    bool chmod_only = false;
    mode_t new_mode = 0;
    bool moved = false;  // a later group holds a newer text for the file
    // The file as the run read it, which it must still be at the rename
    // (none when it could not be read).
    std::optional<FileState> expect{};
    std::size_t new_hash = 0;  // of its new bytes
};

// A file a group replaces that an earlier group held: the earlier group's
// index and the file as given.
struct Share {
    std::size_t with;
    std::string file;
};

// A file the group's form read (or found absent) and does not replace: it
// must still be so when the group's files are replaced.
struct Input {
    std::string key;  // the path, as the tables key it
    FileState state;
};

struct HeldGroup {
    std::vector<HeldFile> files;
    std::vector<Input> inputs;
    std::optional<FileError> failure;  // set when the group cannot be replaced
    std::vector<Share> shares;         // with earlier groups, one file for each
    std::string label;                 // the form whose work held it
    std::string failed_by;             // the form whose file write cost it its work file
    // How it was kept at the commit: its file changed after the run read it;
    // with another group's failure (kept_with, through the file via); for
    // the lines the last file could not get.
    bool changed = false;
    std::size_t kept_with = static_cast<std::size_t>(-1);
    std::string via;
    bool by_last = false;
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
    std::vector<LeftFile> left_files;  // files left under names of their own (take_left_files)
    // How the folders' listings fold names (set by their first use; the
    // program folds them one way).
    FoldName listing_fold = nullptr;
    Folders pending;  // folders of renames not yet durable
    // The form's work under way (its label), the files it read (by key) with
    // their bytes, and those it found absent.
    bool in_form = false;
    std::string label;
    struct Read {
        std::string bytes;
        FileState state;
    };
    std::map<std::string, Read> form_reads;
    std::set<std::string> form_absent;
    // The files the form's groups found with the bytes they would write (by
    // key): checked with its reads.
    std::map<std::string, FileState> form_unchanged;
    // A file of an earlier group whose work file the form's write of it
    // took and then failed: the form's files go with that group's, kept.
    std::vector<Share> form_lost;
    std::optional<FileError> form_lost_error;
    std::string form_lost_by;  // the form kept for the file, when it is another
    // The files a form could not write (its work file), with the form: a
    // later form that writes one of them is kept too, with it.
    std::map<std::string, std::string> unwritten;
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
    st.form_unchanged.clear();
    st.form_lost.clear();
    st.form_lost_error.reset();
    st.form_lost_by.clear();
}

// What the form read and does not replace, for the group's check.
std::vector<Input> form_inputs(HeldRun::State& st, const HeldGroup& group) {
    std::set<std::string> own;
    for (const HeldFile& h : group.files) own.insert(key_of(h.target));
    std::map<std::string, FileState> seen;
    for (auto& [key, read] : st.form_reads) seen.emplace(key, read.state);
    for (const std::string& key : st.form_absent) seen.emplace(key, FileState{});
    for (auto& [key, state] : st.form_unchanged) seen.emplace(key, state);
    std::vector<Input> inputs;
    for (auto& [key, state] : seen)
        if (own.count(key) == 0) inputs.push_back({key, state});
    return inputs;
}

void discard(std::vector<Replacement>& done) {
    for (Replacement& r : done) {
        r.fd.close();
        if (!r.work.empty() && !r.chmod_only) files().unlink(r.work.c_str());
    }
}

// What the file r replaces must still be at its rename, and whether the new
// bytes are its old ones: the bytes the form under way read of it (its work
// stands on them), else the file as it is now.  The hash of the bytes is
// kept only for a file the run will replace.
std::optional<FileState> basis(HeldRun::State& st, const fs::path& given, Replacement& r, std::string_view bytes) {
    const std::string key = key_of(given);
    if (st.in_form) {
        if (const auto read = st.form_reads.find(key); read != st.form_reads.end()) {
            compare_with(r, bytes, read->second.bytes);
            FileState state = read->second.state;
            if (!r.unchanged && !state.hash) state.hash = hash_of(read->second.bytes);
            return state;
        }
        if (st.form_absent.count(key) != 0) return FileState{};
    }
    if (!r.exists) return FileState{};
    try {
        struct stat status {};
        const std::string old = read_disk(r.target, &status);
        compare_with(r, bytes, old);
        return state_of(status, old, !r.unchanged);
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
    std::string writing;  // the file whose text is being held
    try {
        for (const FileText& text : texts) {
            writing = text.path.string();
            Replacement r = examine(text);
            if (const auto lost = st.unwritten.find(key_of(r.target)); lost != st.unwritten.end() && st.in_form &&
                lost->second != st.label && !st.form_lost_error) {
                // Another form could not write this file: this one, which
                // stands on the same file, is kept with it.
                st.form_lost_error = FileError(r.name, 0, "共用するファイルを書き込めなかったため、元のままです");
                st.form_lost_by = lost->second;
            }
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
            if (st.swept.insert(folder_key_of(r.target)).second) {
                std::vector<LeftFile> left = drop_ended_runs_work(fs::path(r.target).parent_path());
                st.left_files.insert(st.left_files.end(), left.begin(), left.end());
            }
            if (held_now && !r.unchanged) taken.push_back(key_of(r.target));
            if (!r.unchanged && !r.chmod_only) {
                // (An earlier group's work file for the file is the run's own.)
                write_work(r, text, held_now.has_value());
                if (!r.fd.close()) {
                    const int e = errno;
                    files().unlink(r.work.c_str());
                    work_file_failure(r, "を閉じられません", e);
                }
            }
            // A file left as it is is still part of the form's check.
            if (st.in_form && r.unchanged && !held_now && expect) st.form_unchanged.emplace(key_of(r.target), *expect);
            expects.push_back(expect);
            done.push_back(std::move(r));
        }
    } catch (const FileError& e) {
        discard(done);
        if (st.in_form && !writing.empty()) st.unwritten.emplace(key_of(writing), st.label);
        // A file an earlier group held has lost its work file with this one's.
        for (const std::string& key : taken) {
            const auto f = st.files.find(key);
            if (f == st.files.end()) continue;
            const HeldFile& h = st.groups[f->second.first].files[f->second.second];
            HeldGroup& earlier = st.groups[f->second.first];
            earlier.failure = FileError(h.name, 0, "作業ファイル " + h.work + " が失われました (" + e.what() + ")");
            earlier.failed_by = st.label;
            if (st.in_form) {
                st.form_lost.push_back({f->second.first, h.name});
                if (!st.form_lost_error) st.form_lost_error = e;
            }
        }
        throw;
    }
    const std::size_t group = st.groups.size();
    st.groups.emplace_back();
    st.groups[group].shares = std::move(shares);
    st.groups[group].label = st.label;
    for (std::size_t i = 0; i < done.size(); ++i) {
        Replacement& r = done[i];
        if (r.unchanged) continue;
        const std::string key = key_of(r.target);
        const auto f = st.files.find(key);
        if (f != st.files.end()) {
            st.groups[f->second.first].files[f->second.second].moved = true;
        } else if (!r.exists) {
            list_made(st, r.target);
        }
        st.files[key] = {group, st.groups[group].files.size()};
        st.groups[group].files.push_back({r.target, std::move(r.name), r.work, r.exists, r.mode,
                                          r.chmod_only, r.new_mode, false, std::move(expects[i]), r.new_hash});
    }
}

// The step of making one work file durable that failed, with its errno.
struct SyncResult {
    enum Step { Done, Open, Sync, Close } step = Done;
    int error = 0;
};

// Opened for reading: a work file written read-only (an item-table or
// library module) has lost its write permission by now, and fsync needs none.
SyncResult sync_work_file(const std::string& work) {
    Fd fd(files().open(work.c_str(), O_RDONLY | O_CLOEXEC, 0));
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
        g.failure = FileError(h.name, 0, "作業ファイル " + h.work + " " + what + ": " + errno_reason(r.error));
    }
    for (HeldGroup& g : groups) {
        if (!g.failure) continue;
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) files().unlink(h.work.c_str());
        }
    }
}

}  // namespace

HeldRun::HeldRun() : state_(std::make_unique<State>()) {}

HeldRun::~HeldRun() {
    for (const HeldGroup& g : state_->groups) {
        for (const HeldFile& h : g.files) {
            if (!h.moved && !h.chmod_only) files().unlink(h.work.c_str());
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
            files().unlink(h.work.c_str());
            // A file held before whose work file this group took has lost it.
            const auto at = kept.find(key_of(h.target));
            if (at == kept.end()) continue;
            HeldGroup& earlier = st.groups[at->second.first];
            const HeldFile& old = earlier.files[at->second.second];
            if (old.work == h.work && !old.chmod_only) {
                earlier.failure = FileError(old.name, 0, "作業ファイル " + old.work + " が失われました");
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
    joined.inputs = form_inputs(st, joined);
    // A form whose write of a file it shares failed goes on without it, but
    // the earlier form lost its text of it: the two are kept together.
    for (Share& s : st.form_lost) {
        if (!joined.failure) joined.failure = st.form_lost_error;
        if (s.with < first) joined.shares.push_back(std::move(s));
    }
    if (st.form_lost_error && !joined.failure) {
        joined.failure = st.form_lost_error;
        joined.failed_by = st.form_lost_by;
    }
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

namespace {

// A unit's files as they were renamed: kept to the end of the commit, so
// that the unit can still be rolled back when the last file cannot get the
// lines of its forms, and the old files the exchanges left removed once all
// is final.
struct PlacedUnit {
    std::vector<std::size_t> groups;
    std::vector<Replacement> batch;
    std::vector<std::size_t> owners;
};

// The files of a unit in the order of their renames: a file that several of
// its groups write goes first, since the later groups' text of it serves the
// earlier forms too (ODBC0000.DBS's larger buffer), so that a run stopped
// among the renames never leaves a form's new files beside the old shared
// one.
// The held files move to the batch: the commit needs them only there, and a
// run of many forms holds thousands of them.
void unit_batch(std::vector<HeldGroup>& groups, const std::vector<std::size_t>& unit, PlacedUnit& placed) {
    std::set<std::string> shared_files;
    for (const std::size_t g : unit)
        for (const Share& s : groups[g].shares) shared_files.insert(key_of(s.file));
    const auto shared = [&shared_files](const HeldFile& h) {
        return !shared_files.empty() && shared_files.count(key_of(h.name)) != 0;
    };
    std::vector<std::pair<std::size_t, HeldFile*>> order;  // owner, file
    for (const bool first : {true, false})
        for (const std::size_t g : unit)
            for (HeldFile& h : groups[g].files)
                if (!h.moved && shared(h) == first) order.emplace_back(g, &h);
    placed.batch.reserve(order.size());
    placed.owners.reserve(order.size());
    for (const auto& [g, h] : order) {
        Replacement r;
        r.target = std::move(h->target);
        r.name = std::move(h->name);
        r.work = std::move(h->work);
        r.exists = h->exists;
        r.mode = h->mode;
        r.chmod_only = h->chmod_only;
        r.new_mode = h->new_mode;
        r.expect = std::move(h->expect);
        r.new_hash = h->new_hash;
        placed.batch.push_back(std::move(r));
        placed.owners.push_back(g);
    }
    for (const std::size_t g : unit) std::vector<HeldFile>().swap(groups[g].files);
}

// The files the commit has renamed so far, or renamed and put back (by
// key): a later form's input that one of them replaced is as that form read
// it while the file is still the run's and its rename displaced the state
// the form read; one put back, while it is still the file the form read (its
// bytes: the run's own renames moved its change time).
using Renamed = std::map<std::string, const Replacement*>;

bool input_as_read(const Input& in, const Renamed& renamed) {
    const auto by_run = renamed.find(in.key);
    if (by_run == renamed.end()) return still_as(in.key, in.state);
    const Replacement& r = *by_run->second;
    if (r.stage == Stage::Same) return still_as(in.key, in.state) || (r.expect && same_state(in.state, *r.expect));
    if (r.stage == Stage::Undone) return r.expect && same_state(in.state, *r.expect) && still_as(in.key, *r.expect, true);
    return r.stage == Stage::Placed && r.expect && same_state(in.state, *r.expect) && still_as(in.key, r.mine);
}

// The first input of the unit's groups that is no longer as its form read
// it (a file the unit replaces is checked at its rename, and the last file,
// which gets the forms' lines on what it holds then, at its own): its group
// and file.
std::optional<std::pair<std::size_t, std::string>> changed_input(const std::vector<HeldGroup>& groups,
                                                                 const PlacedUnit& placed, const std::string& last,
                                                                 const Renamed& renamed) {
    std::set<std::string> own{last};
    for (const Replacement& r : placed.batch) own.insert(key_of(r.target));
    for (const std::size_t g : placed.groups)
        for (const Input& in : groups[g].inputs)
            if (own.count(in.key) == 0 && !input_as_read(in, renamed)) return std::pair{g, in.key};
    return std::nullopt;
}

// Rolls the unit's renames back, last first; what each adds to the reason
// of the failure that asked for it.
std::string roll_back_unit(PlacedUnit& placed) {
    std::string notes;
    for (std::size_t i = placed.batch.size(); i-- > 0;) notes = undo_note(placed.batch[i], roll_back(placed.batch[i])) + notes;
    return notes;
}

// Whether the unit's files the run put in place may have been taken up by
// whoever changed the file at failed (its check found it changed): the file
// was still as the run read it once the first of the run's files stood in
// place (as_read_then), so the change came after (another project's run of
// the same form reads the summary and item table the run put there, lists
// them and writes the form anew), and its bytes were not written before that
// file stood (a save made earlier and renamed in later).  A time of the same
// tick of the coarse clock of file times proves no order.
bool seen_by_others(const PlacedUnit& placed, std::size_t failed, const std::vector<bool>& as_read_then) {
    if (failed >= placed.batch.size() || !placed.batch[failed].changed || !as_read_then[failed]) return false;
    std::optional<long long> first_visible;
    for (std::size_t j = 0; j < failed; ++j) {
        const Replacement& r = placed.batch[j];
        if (r.stage == Stage::Placed && (!first_visible || r.mine.ctime_ns < *first_visible))
            first_visible = r.mine.ctime_ns;
    }
    struct stat theirs {};
    if (!first_visible || ::stat(placed.batch[failed].target.c_str(), &theirs) != 0) return true;  // not known: kept
    return static_cast<long long>(theirs.st_mtim.tv_sec) * 1000000000LL + theirs.st_mtim.tv_nsec >= *first_visible;
}

// The unit's files the run put in place stay as they stand, each named (the
// old files they displaced go, as at a replacement's end): a rollback would
// take away what someone else's finished work stands on.
std::string keep_placed(PlacedUnit& placed) {
    std::string notes;
    for (Replacement& r : placed.batch) {
        if (r.stage != Stage::Placed) continue;
        // The file whose check failed and whose save could not be put back
        // at once: the rollback puts it back.
        if (r.changed) {
            notes += undo_note(r, roll_back(r));
            continue;
        }
        const bool own = still_as(r.target, r.mine);
        finish(r);
        notes += " (" + r.name + " は" + (own ? kLeftForOthers : kChangedSinceReplaced) + ")" + undo_note(r, Undo::Done);
    }
    return notes;
}

// Marks the groups of a unit kept with the group failed (whose failure is set).
void keep_unit(std::vector<HeldGroup>& groups, const std::vector<std::size_t>& unit, std::size_t failed) {
    for (const std::size_t g : unit) {
        if (g == failed || groups[g].failure) continue;
        groups[g].kept_with = failed;
        groups[g].via = shared_file(groups, unit, g, failed);
    }
}

// Replaces the files of one unit, each rename checked and preceded by the
// check of the unit's inputs; a failure rolls the unit back, unless it is a
// change someone wrote after the unit's first files were in place, which
// leaves those as they stand.  False when the unit was kept.
bool commit_unit(std::vector<HeldGroup>& groups, PlacedUnit& placed, Folders& pending, const std::string& last,
                 Renamed& renamed) {
    for (const std::size_t g : placed.groups) {
        if (!groups[g].failure) continue;
        // A group that failed before (its work file, the last file's lines):
        // the unit's work files go.
        for (const Replacement& r : placed.batch)
            if (!r.chmod_only) files().unlink(r.work.c_str());
        keep_unit(groups, placed.groups, g);
        return false;
    }
    // A form whose files all stay as they are has nothing to keep.
    if (placed.batch.empty()) return true;
    std::vector<fs::path> targets;
    for (const Replacement& r : placed.batch) targets.push_back(r.target);
    std::optional<std::size_t> failed;
    std::optional<FileError> error;
    if (const auto input = changed_input(groups, placed, last, renamed)) {
        failed = input->first;
        error = FileError(input->second, 0, kChangedSinceRead);
        groups[*failed].changed = true;
    }
    // Which of the unit's files were still as the run read them right after
    // its first file stood in place.
    std::vector<bool> as_read_then(placed.batch.size(), false);
    bool first_placed = false;
    std::size_t i = 0;
    for (; !failed && i < placed.batch.size(); ++i) {
        Replacement& r = placed.batch[i];
        if (swap_in(r)) {
            if (first_placed || r.stage != Stage::Placed) continue;
            first_placed = true;
            for (std::size_t j = i + 1; j < placed.batch.size(); ++j) {
                const Replacement& later = placed.batch[j];
                as_read_then[j] = later.unchanged || !later.expect || still_as(later.target, *later.expect);
            }
            continue;
        }
        error = FileError(r.name, 0, swap_failure(r, errno));
        failed = placed.owners[i];
        groups[*failed].changed = r.changed;
        break;
    }
    note_folders(pending, targets);
    if (!failed) {
        for (const Replacement& r : placed.batch) renamed[key_of(r.target)] = &r;
        return true;
    }
    // The work files not renamed go (the failed file's own too, unless it
    // stands in place and waits for the rollback).
    for (std::size_t j = i; j < placed.batch.size(); ++j)
        if (placed.batch[j].stage == Stage::Ready && !placed.batch[j].chmod_only)
            files().unlink(placed.batch[j].work.c_str());
    const bool left = seen_by_others(placed, i, as_read_then);
    const std::string notes = left ? keep_placed(placed) : roll_back_unit(placed);
    // A later form's check does not count the run's own putting back as a change.
    if (!left)
        for (const Replacement& r : placed.batch)
            if (r.stage == Stage::Undone) renamed[key_of(r.target)] = &r;
    groups[*failed].failure = FileError(error->path(), 0, error->reason() + notes);
    keep_unit(groups, placed.groups, *failed);
    return false;
}

// Keeps a group for the lines the last file could not get.
void keep_for_last(HeldGroup& group, const LastFile& last, const std::string& reason) {
    if (group.failure) return;
    group.failure = FileError(last.path().string(), 0, reason);
    group.by_last = true;
}

std::vector<std::size_t> failed_groups_of(const std::vector<HeldGroup>& groups) {
    std::vector<std::size_t> failed;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].failure || groups[g].kept_with != HeldRun::kNoGroup) failed.push_back(g);
    return failed;
}

// The last file's new text for the groups not failed, written to its work
// file and made durable, with the state of the file it was made from.
struct LastPlan {
    std::vector<std::size_t> failed;  // the groups left out
    FileState state;                  // the file as the text was made from it
    std::optional<Replacement> r;     // none: the file stays as it is
    std::vector<std::size_t> needs;
    std::optional<FileError> error;
};

LastPlan plan_last(LastFile& last, std::vector<std::size_t> failed) {
    LastPlan plan;
    plan.failed = std::move(failed);
    const fs::path& path = last.path();
    std::string now;
    try {
        struct stat status {};
        now = read_disk(path, &status);
        plan.state = state_of(status, now, true);
    } catch (const FileError& e) {
        plan.error = e;
        for (const std::size_t g : last.groups_served())
            if (std::find(plan.failed.begin(), plan.failed.end(), g) == plan.failed.end()) plan.needs.push_back(g);
        return plan;
    }
    LastFile::Text text = last.text_for(now, plan.failed);
    plan.needs = std::move(text.needs);
    if (text.error) {
        plan.error = std::move(text.error);
        return plan;
    }
    if (!text.bytes || *text.bytes == now) return plan;
    try {
        const FileText file{path, std::move(*text.bytes)};
        Replacement r = examine(file);
        write_work(r, file);
        std::vector<Replacement> one;
        one.push_back(std::move(r));
        make_durable(one);
        plan.r = std::move(one.front());
        plan.r->expect = plan.state;
    } catch (const FileError& e) {
        plan.error = e;
    }
    return plan;
}

// Writes the names of every group's files and of the last file's new text
// (plan, when given) to the run's records, once for each folder; a group
// whose record cannot be written is kept, its work files gone, and the last
// file's text is not used.
void record_names(std::vector<HeldGroup>& groups, LastPlan* plan, std::set<std::string>& recorded) {
    OwnRecords records;
    for (const HeldGroup& g : groups) {
        if (g.failure) continue;
        for (const HeldFile& h : g.files)
            if (!h.moved && !h.chmod_only) add_own_names(records, h.target, h.work, h.new_hash, h.expect);
    }
    if (plan != nullptr && plan->r) add_own_names(records, plan->r->target, plan->r->work, plan->r->new_hash, plan->r->expect);
    if (records.empty()) return;
    const std::map<std::string, std::string> failed = record_own(records);
    for (const auto& [folder, entries] : records) recorded.insert(folder);
    OwnRecords().swap(records);
    if (failed.empty()) return;
    // (A file's names stand beside its work file and beside the file.)
    const auto failure_of = [&failed](const fs::path& work, const fs::path& target) -> const std::string* {
        for (const fs::path& at : {work, target}) {
            const auto why = failed.find(folder_key_of(at));
            if (why != failed.end()) return &why->second;
        }
        return nullptr;
    };
    for (HeldGroup& g : groups) {
        if (g.failure) continue;
        for (const HeldFile& h : g.files) {
            if (g.failure || h.moved || h.chmod_only) continue;
            if (const std::string* why = failure_of(h.work, h.target)) g.failure = FileError(h.name, 0, *why);
        }
        if (!g.failure) continue;
        for (const HeldFile& h : g.files)
            if (!h.moved && !h.chmod_only) files().unlink(h.work.c_str());
    }
    if (plan != nullptr && plan->r) {
        if (const std::string* why = failure_of(plan->r->work, plan->r->target)) {
            files().unlink(plan->r->work.c_str());
            plan->error = FileError(plan->r->name, 0, *why);
            plan->r.reset();
        }
    }
}

// The same for a new text of the last file made later in the commit.
void record_last(LastPlan& plan, std::set<std::string>& recorded) {
    std::vector<HeldGroup> none;
    record_names(none, &plan, recorded);
}

// How often the last file is read again and its text made anew when someone
// changes it right before its rename.
constexpr int kLastFileTries = 5;

// Replaces the last file with the lines of every group replaced: made anew
// from the file as it is whenever it changed or a unit was kept since its
// text was made.  The failure, when it could not be replaced.
std::optional<FileError> replace_last(LastFile& last, LastPlan& plan, const std::vector<HeldGroup>& groups,
                                      Folders& pending, std::set<std::string>& recorded) {
    for (int tries = 0; tries < kLastFileTries; ++tries) {
        if (plan.error) return plan.error;
        if (plan.failed != failed_groups_of(groups)) {
            if (plan.r) files().unlink(plan.r->work.c_str());
            plan = plan_last(last, failed_groups_of(groups));
            record_last(plan, recorded);
            continue;
        }
        if (!plan.r) return std::nullopt;
        if (swap_in(*plan.r)) {
            note_folders(pending, {plan.r->target});
            finish(*plan.r);
            return std::nullopt;
        }
        const std::string reason = swap_failure(*plan.r, errno);
        // Its work file goes (or, where the exchange could not be undone at
        // once, the run's text is taken back from the name).
        if (plan.r->stage == Stage::Placed) {
            roll_back(*plan.r);
        } else if (plan.r->stage == Stage::Ready) {
            files().unlink(plan.r->work.c_str());
        }
        last.left.insert(last.left.end(), plan.r->left.begin(), plan.r->left.end());
        if (!plan.r->changed) return FileError(plan.r->name, 0, reason);
        // Someone changed it: the edits go onto the file as it is now.
        plan = plan_last(last, failed_groups_of(groups));
        record_last(plan, recorded);
    }
    if (plan.r) files().unlink(plan.r->work.c_str());
    return FileError(last.path().string(), 0, "ほかのプログラムが変更を続けているため、書き換えられません");
}

}  // namespace

std::vector<HeldRun::GroupFailure> HeldRun::commit_groups(LastFile* last) {
    // A mark still open is a form the run ended inside of: what it wrote so
    // far is not a whole form's files, so none of it is replaced.
    back_to_mark();
    // Reads from here on see the disk: the old texts that a failed group puts back.
    State st = std::move(*state_);
    *state_ = State{};
    state_->listing_fold = st.listing_fold;
    state_->left_files = std::move(st.left_files);
    Folders& pending = state_->pending;
    pending = std::move(st.pending);
    std::vector<HeldGroup>& groups = st.groups;

    // 1. Every work file on disk.
    make_held_durable(groups);

    // 2. The last file's new text on disk too, before any file whose lines
    // it adds is replaced; when it cannot be written, the groups whose
    // lines it lacks are kept.
    LastPlan plan;
    if (last != nullptr) {
        last->failure.reset();
        last->left.clear();
        plan = plan_last(*last, failed_groups_of(groups));
    }

    // The run's names, on disk in its record before any rename: a file at
    // one of them is the run's own only with the bytes recorded.  A group
    // whose folder's record cannot be written is kept.
    std::set<std::string> recorded;  // the folders of the run's records
    record_names(groups, last != nullptr ? &plan : nullptr, recorded);
    if (last != nullptr && plan.error) {
        last->failure = plan.error;
        for (const std::size_t g : plan.needs) keep_for_last(groups[g], *last, plan.error->reason());
    }

    // 3. Unit by unit, in the order of their first groups: every file its
    // forms read or write checked at its path, each rename a compare and
    // swap, a failure rolled back by compare and swap.
    const std::vector<std::size_t> first_of = units_of(groups);
    std::vector<PlacedUnit> units(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) units[first_of[g]].groups.push_back(g);
    std::vector<PlacedUnit*> replaced;
    Renamed renamed;
    for (PlacedUnit& unit : units) {
        if (unit.groups.empty()) continue;
        unit_batch(groups, unit.groups, unit);
        if (commit_unit(groups, unit, pending, last != nullptr ? key_of(last->path()) : std::string(), renamed))
            replaced.push_back(&unit);
        // Its inputs are checked: a run of many forms need not keep them all.
        for (const std::size_t g : unit.groups) std::vector<Input>().swap(groups[g].inputs);
    }

    // 4. The last file, checked, its text made anew when the file or the
    // units replaced changed; a unit whose lines it cannot get is rolled back.
    if (last != nullptr && !last->failure) {
        if (std::optional<FileError> failure = replace_last(*last, plan, groups, pending, recorded)) {
            last->failure = failure;
            const std::vector<std::size_t> needs = plan.needs;
            for (PlacedUnit* unit : replaced) {
                const auto needed = std::find_if(unit->groups.begin(), unit->groups.end(), [&needs](std::size_t g) {
                    return std::find(needs.begin(), needs.end(), g) != needs.end();
                });
                if (needed == unit->groups.end()) continue;
                const std::string notes = roll_back_unit(*unit);
                for (const std::size_t g : unit->groups)
                    if (std::find(needs.begin(), needs.end(), g) != needs.end())
                        keep_for_last(groups[g], *last, failure->reason() + (g == *needed ? notes : ""));
                keep_unit(groups, unit->groups, *needed);
                unit = nullptr;
            }
        }
    }

    // 5. Final: the old files the exchanges kept go, and the record with
    // them, unless something stands at one of the run's names still.
    for (PlacedUnit* unit : replaced)
        if (unit != nullptr)
            for (Replacement& r : unit->batch) {
                finish(r);
                for (const fs::path& left : r.left) state_->left_files.push_back({r.target, left});
            }
    drop_records(recorded);

    std::vector<GroupFailure> failures;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const HeldGroup& group = groups[g];
        if (group.failure) {
            failures.push_back({g, *group.failure, kNoGroup, group.label, group.failed_by, group.changed, group.by_last});
        } else if (group.kept_with != kNoGroup) {
            const HeldGroup& with = groups[group.kept_with];
            failures.push_back({g,
                                FileError(group.via, 0,
                                          "このファイルを共に置き換えるグループのファイルを置き換えられなかったため、元のままです (" +
                                              std::string(with.failure->what()) + ")"),
                                group.kept_with, group.label, with.label});
        }
    }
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
        if (const auto read = st.form_reads.find(key); read != st.form_reads.end()) return read->second.bytes;
    }
    std::string bytes;
    struct stat status {};
    try {
        bytes = read_disk(path, &status);
    } catch (const FileError& e) {
        // Absent as the failed open found it: a file made right after that
        // is not one the form read (a second look would take it for one).
        if (st.in_form && e.reason() == errno_reason(ENOENT)) st.form_absent.insert(key);
        throw;
    }
    // A form's first read of a file is what its work stands on (a file it
    // found absent first stays expected absent).
    if (st.in_form && st.form_absent.count(key) == 0)
        st.form_reads.emplace(key, State::Read{bytes, state_of(status, bytes)});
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
    if (fault != ENOENT) return fault;
    if (holds(path)) return 0;
    // A file the form found absent is expected absent: one that appears
    // before the commit keeps the form.
    State& st = *state_;
    if (st.in_form) st.form_absent.insert(key_of(path));
    return fault;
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

std::vector<LeftFile> HeldRun::take_left_files() { return std::exchange(state_->left_files, {}); }

}  // namespace korvale::vb
