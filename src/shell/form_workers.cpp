#include "shell/form_workers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <thread>
#include <type_traits>

#include "generate/form/project_file.h"
#include "shell/session.h"
#include "vb/file_layer.h"

namespace korvale::shell {

int FormJobs(const char* setting, unsigned cores) {
    if (setting != nullptr && *setting != '\0') {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(setting, &end, 10);
        if (errno == 0 && *end == '\0' && n >= 1) return n > 4096 ? 4096 : static_cast<int>(n);
    }
    return cores == 0 ? 1 : static_cast<int>(cores > 4096 ? 4096 : cores);
}

// ---- The forms' records ---------------------------------------------------------------

namespace {

// Plain bytes: numbers as 8 bytes, texts with their length first.
struct Writer {
    std::string out;
    void num(std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(std::string_view t) {
        num(t.size());
        out.append(t);
    }
};

struct Reader {
    std::string_view in;
    bool ok = true;
    std::uint64_t num() {
        std::uint64_t v = 0;
        if (in.size() < sizeof v) {
            ok = false;
            return 0;
        }
        std::memcpy(&v, in.data(), sizeof v);
        in.remove_prefix(sizeof v);
        return v;
    }
    std::string text() {
        const std::uint64_t n = num();
        if (!ok || n > in.size()) {
            ok = false;
            return {};
        }
        std::string t(in.substr(0, n));
        in.remove_prefix(n);
        return t;
    }
};

void put_call(Writer& w, const vb::ReplaceCall& call) {
    w.num(call.failed);
    w.num(call.texts.size());
    w.num(call.same.size() == call.texts.size());
    for (std::size_t i = 0; i < call.texts.size(); ++i) {
        const vb::FileText& t = call.texts[i];
        // A text the file has already is told, not copied.
        const bool same = call.same.size() == call.texts.size() && call.same[i];
        w.num(same);
        w.text(t.path.string());
        w.text(same ? std::string_view() : std::string_view(t.bytes));
        w.text(t.work_path.string());
        w.num(t.read_only);
        w.num(t.unlock);
        w.num(static_cast<std::uint64_t>(static_cast<std::int64_t>(t.mode)));
        w.num(t.shared);
        w.num(t.owned.size());
        for (const std::string& o : t.owned) w.text(o);
        w.num(t.at_once);
        // A shared file's base (the project file, which grows with the
        // forms) as what it has besides the new text's first and last bytes.
        const bool based = !same && i < call.bases.size() && call.bases[i].has_value();
        w.num(based);
        if (based) {
            const std::string_view base = *call.bases[i], now = t.bytes;
            std::size_t head = 0;
            while (head < base.size() && head < now.size() && base[head] == now[head]) ++head;
            std::size_t tail = 0;
            while (tail < base.size() - head && tail < now.size() - head &&
                   base[base.size() - 1 - tail] == now[now.size() - 1 - tail])
                ++tail;
            w.num(head);
            w.num(tail);
            w.text(base.substr(head, base.size() - head - tail));
        }
    }
}

vb::ReplaceCall get_call(Reader& r) {
    vb::ReplaceCall call;
    call.failed = r.num() != 0;
    const std::uint64_t n = r.num();
    const bool told = r.num() != 0;
    for (std::uint64_t i = 0; i < n && r.ok; ++i) {
        const bool same = r.num() != 0;
        if (told) call.same.push_back(same);
        vb::FileText t;
        t.path = r.text();
        t.bytes = r.text();
        t.work_path = r.text();
        t.read_only = r.num() != 0;
        t.unlock = r.num() != 0;
        t.mode = static_cast<int>(static_cast<std::int64_t>(r.num()));
        t.shared = r.num() != 0;
        const std::uint64_t owned = r.num();
        for (std::uint64_t k = 0; k < owned && r.ok; ++k) t.owned.push_back(r.text());
        t.at_once = r.num() != 0;
        std::optional<std::string> base;
        if (r.num() != 0) {
            const std::uint64_t head = r.num(), tail = r.num();
            const std::string middle = r.text();
            if (head > t.bytes.size() || tail > t.bytes.size() - head) {
                r.ok = false;
            } else {
                base = t.bytes.substr(0, head) + middle + t.bytes.substr(t.bytes.size() - tail);
            }
        }
        call.bases.push_back(std::move(base));
        call.texts.push_back(std::move(t));
    }
    return call;
}

// A mark that ends every form's record, so that one cut short is told.
constexpr std::uint64_t kFormEnd = 0x4b4f5256414c45ULL;

}  // namespace

std::string EncodeFormAhead(const FormAhead& f) {
    Writer w;
    w.num(static_cast<std::uint64_t>(f.form));
    for (const std::string* t : {&f.start, &f.start_checks, &f.end, &f.end_checks, &f.log, &f.errors, &f.run_messages})
        w.text(*t);
    w.num(f.calls.size());
    for (const vb::ReplaceCall& call : f.calls) put_call(w, call);
    w.num(f.docs.size());
    for (const tools::DocFile& d : f.docs) {
        for (const std::string* t : {&d.path, &d.G_FormFile, &d.G_ProjPath, &d.before, &d.after}) w.text(*t);
    }
    w.num(f.reads.size());
    for (const vb::HeldRead& read : f.reads) {
        w.text(read.path);
        w.text(read.folded);
        w.num(read.entry);
        w.num(read.seen);
    }
    w.num(f.taken_whole);
    w.num(static_cast<std::uint64_t>(static_cast<std::int64_t>(f.min_level)));
    w.num(kFormEnd);
    Writer framed;
    framed.text(w.out);
    return framed.out;
}

std::map<int, std::string_view> FormFrames(std::string_view bytes) {
    std::map<int, std::string_view> frames;
    Reader r{bytes};
    while (!r.in.empty()) {
        const std::uint64_t n = r.num();
        if (!r.ok || n > r.in.size() || n < sizeof n) break;
        const std::string_view frame = r.in.substr(0, n);
        r.in.remove_prefix(n);
        // A whole record ends with its mark.
        std::uint64_t end = 0;
        std::memcpy(&end, frame.data() + n - sizeof end, sizeof end);
        if (end != kFormEnd) break;
        Reader head{frame};
        const int form = static_cast<int>(head.num());
        frames.emplace(form, frame);
    }
    return frames;
}

bool DecodeFormAhead(std::string_view frame, FormAhead& f, bool start_only) {
    Reader r{frame};
    f.form = static_cast<int>(r.num());
    f.start = r.text();
    f.start_checks = r.text();
    if (start_only) return r.ok;
    for (std::string* t : {&f.end, &f.end_checks, &f.log, &f.errors, &f.run_messages}) *t = r.text();
    const std::uint64_t calls = r.num();
    for (std::uint64_t i = 0; i < calls && r.ok; ++i) f.calls.push_back(get_call(r));
    const std::uint64_t docs = r.num();
    for (std::uint64_t i = 0; i < docs && r.ok; ++i) {
        tools::DocFile d;
        for (std::string* t : {&d.path, &d.G_FormFile, &d.G_ProjPath, &d.before, &d.after}) *t = r.text();
        f.docs.push_back(std::move(d));
    }
    const std::uint64_t reads = r.num();
    for (std::uint64_t i = 0; i < reads && r.ok; ++i) {
        vb::HeldRead read;
        read.path = r.text();
        read.folded = r.text();
        read.entry = r.num() != 0;
        read.seen = r.num();
        f.reads.push_back(std::move(read));
    }
    f.taken_whole = r.num() != 0;
    f.min_level = static_cast<int>(static_cast<std::int64_t>(r.num()));
    return r.num() == kFormEnd && r.ok && r.in.empty();
}

// ---- The state carried from form to form ------------------------------------------------

namespace {

// Visits every value a form may leave to the forms after it (and what a form
// resets, so that a form whose state came out differently shows).
template <class Visit>
void visit_carried(Session& s, Visit&& v) {
    analysis::AnalysisState& a = s.a;
    v(a.G_SeriousErr);
    analysis::FormSettings& f = a.settings;
    for (std::string* t : {&f.G_AppType, &f.G_AppTypeName, &f.G_Height, &f.G_FontName, &f.G_FontSize, &f.G_CheckOpt,
                           &f.G_TitleStr, &f.G_SpecID, &f.G_FileSys, &f.G_ModelNo, &f.G_MaxDet9, &f.G_ArrowLimit,
                           &f.G_SelValid})
        v(*t);
    for (const analysis::FormOption& option : analysis::FormOptions()) v(f.*option.value);
    v(f.G_SpecVarnok);
    for (vb::Integer* n : {&f.G_BodyRows, &f.G_BodyDspRows, &f.G_EBodyRows, &f.G_EBodyDspRows, &f.G_BodyCols,
                           &f.G_DenbunRows, &f.G_EDenbunRows})
        v(*n);
    analysis::ProjectState& p = a.project;
    for (std::string* t : {&p.G_ProjPath, &p.G_ProjDir, &p.G_VbpRefTxt, &p.G_ProjTitle}) v(*t);
    v(p.G_Module);
    for (bool* b : {&p.G_VbpType, &p.G_VbpRef1, &p.G_VbpRef2, &p.G_VbpRef3}) v(*b);
    // (G_MinMsgLevel, the lowest level of the run's messages, is no part of
    // it: only a run's end reads it, and a form taken lowers it.)
    analysis::MessageState& m = a.messages;
    v(m.G_MsgMode);
    v(m.G_SpecVarnok);
    v(m.G_OpenErrQuiet);
    v(m.output_failed);
    v(m.member_skipped);
    v(m.missing_modules_told);
    analysis::IniFolders& d = a.folders;
    for (std::string* t : {&d.G_ModPath, &d.G_MdlPath, &d.G_SmrPath, &d.G_DocPath, &d.G_DocVbpPath, &d.G_SkltnPath})
        v(*t);
    runtime::ShellValues& sh = s.shell;
    for (std::string* t : {&sh.G_Spec, &sh.G_Lib, &sh.G_ProductName, &sh.G_Version, &sh.G_VbVer, &sh.G_CrLf,
                           &sh.G_LogPath, &sh.QN_Title, &sh.G_ChangedSettingsTxt, &sh.G_ChangedFuncKeyTxt,
                           &sh.G_LastChkItem})
        v(*t);
    for (bool* b : {&sh.G_Batch, &sh.G_ToolMode, &sh.G_ToolRun, &sh.G_TovbRun, &sh.G_FuncDefShown, &sh.G_FirstSmrLoad})
        v(*b);
    v(sh.G_OmitInf);
    v(s.ini.G_IniBase);
    v(s.ini.reported);
}

// Lists are carried by a digest of their texts (a project's member list is
// long): such a value is compared, never set.
template <class List>
std::uint64_t list_digest(const List& list) {
    std::uint64_t d = list.size();
    const std::hash<std::string_view> hash;
    for (const std::string& t : list) d = (d ^ hash(t)) * 1099511628211ULL + 0x9e3779b97f4a7c15ULL;
    return d;
}

struct PutValue {
    Writer& w;
    void operator()(const std::string& t) const { w.text(t); }
    void operator()(const std::vector<std::string>& list) const { w.num(list_digest(list)); }
    void operator()(const std::set<std::string>& set) const { w.num(list_digest(set)); }
    template <class N>
        requires std::is_integral_v<N>
    void operator()(const N& n) const {
        w.num(static_cast<std::uint64_t>(static_cast<std::int64_t>(n)));
    }
};

struct GetValue {
    Reader& r;
    void operator()(std::string& t) const { t = r.text(); }
    void operator()(std::vector<std::string>&) const { r.num(); }
    void operator()(std::set<std::string>&) const { r.num(); }
    template <class N>
        requires std::is_integral_v<N>
    void operator()(N& n) const {
        n = static_cast<N>(static_cast<std::int64_t>(r.num()));
    }
};

// Every byte of the file from offset on.
std::string bytes_from(int fd, std::size_t offset) {
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(offset + out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file in memory that a worker writes and the run reads.
int memory_file(const char* name) { return ::memfd_create(name, MFD_CLOEXEC); }

// The fewest forms a block of forms generated ahead has.
constexpr int kMinBlock = 8;

// A worker's status when it ended: its forms recorded, or stopped in one.
constexpr int kWorkerDone = 0;
constexpr int kWorkerStopped = 3;

}  // namespace

std::string FormWorkers::carried() const {
    Writer w;
    visit_carried(s_, PutValue{w});
    return w.out;
}

std::string FormWorkers::checks() const {
    Writer w;
    // (What a form read of the run's held texts is checked read by read.)
    w.num(vb::at_once_changes());
    w.num(static_cast<std::uint64_t>(s_.log.G_LogFile));
    w.num(s_.log.write_failure_reported);
    return w.out;
}

// ---- The run ---------------------------------------------------------------------------

FormWorkers::~FormWorkers() {
    if (in_worker_) return;
    stop_workers();
    if (journal_ != nullptr) std::fclose(journal_);
}

void FormWorkers::stop_workers() {
    for (Worker& w : workers_) {
        if (!w.done && w.pid > 0) {
            ::kill(w.pid, SIGKILL);
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            w.done = true;
        }
        if (w.output >= 0) ::close(w.output);
        w.output = -1;
        if (w.mapped != nullptr) ::munmap(w.mapped, w.mapped_size);
        w.mapped = nullptr;
    }
}

void FormWorkers::between_forms() {
    if (in_worker_) {
        record_form();
        return;
    }
    const int done = s_.open.G_NextFormIdx;  // the form just generated
    const int forms = s_.form_select_state.G_FormsSelectedC;
    if (!started_) {
        started_ = true;
        // Forms ahead need: the batch run's held replacements, the system's
        // own file calls (a test's fault layer counts them in order), a log
        // already opened (or failed), and at least two forms between the
        // first and the last.
        const bool fit = s_.shell.G_Batch && !s_.shell.G_ToolRun && done == 0 && vb::held_run() == &s_.held_files &&
                         vb::system_file_layer() &&
                         (s_.log.G_LogFile == analysis::RunLog::State::Open ||
                          s_.log.G_LogFile == analysis::RunLog::State::Failed);
        const int jobs = FormJobs(std::getenv("KORVALE_JOBS"), std::thread::hardware_concurrency());
        if (fit && jobs > 1 && forms - 2 >= 2 * kMinBlock) start(forms, jobs);
        if (in_worker_) return;
        // For tests: the forms taken from the workers, one number a line.
        if (const char* journal = std::getenv("KORVALE_AHEAD_JOURNAL"); journal != nullptr && !workers_.empty())
            journal_ = std::fopen(journal, "we");
    }
    // Take the forms generated ahead that follow, while they fit.
    for (int next = s_.open.G_NextFormIdx + 1; next < forms - 1; ++next) {
        Worker* w = worker_of(next);
        if (w == nullptr) break;
        wait_for(*w);
        const auto at = w->forms.find(next);
        FormAhead form;
        const bool found = at != w->forms.end() && DecodeFormAhead(at->second, form, true);
        if (!found || form.start != carried() || form.start_checks != checks()) break;
        const bool taken = DecodeFormAhead(at->second, form, false) && take(form);
        // The record's texts are copied or written: its pages are handed back
        // (a first run's records hold every text of the forms).
        release(at->second);
        w->forms.erase(at);
        if (!taken) break;
        if (journal_ != nullptr) std::fprintf(journal_, "%d\n", next + 1);
    }
    // A worker whose forms the run has passed is done with: its output (a
    // first run's records hold every text of its forms) is handed back.
    for (Worker& w : workers_) {
        if (w.mapped == nullptr || s_.open.G_NextFormIdx + 1 < w.end) continue;
        ::munmap(w.mapped, w.mapped_size);
        w.mapped = nullptr;
        w.forms.clear();
    }
}

void FormWorkers::start(int forms, int jobs) {
    // Forms 1 .. forms-2 in blocks, the first of them the run's own.  A
    // worker costs its start, and the run generates the first form of a
    // block again when the form before it left other settings: a block has
    // kMinBlock forms at least.
    const int ahead = forms - 2;
    const int most = ahead / kMinBlock;
    const int blocks = jobs < most ? jobs : most;
    const char* crash = std::getenv("KORVALE_FAULT_WORKER");
    std::cerr.flush();
    int first = 1;
    for (int b = 0; b < blocks; ++b) {
        const int size = ahead / blocks + (b < ahead % blocks ? 1 : 0);
        const int end = first + size;
        if (b > 0) {
            Worker w;
            w.first = first;
            w.end = end;
            w.output = memory_file("korvale-forms");
            if (w.output < 0) break;
            const pid_t parent = ::getpid();
            w.pid = ::fork();
            if (w.pid < 0) {
                ::close(w.output);
                break;
            }
            if (w.pid == 0) {
                // The worker: its siblings are not its business.
                for (Worker& other : workers_) ::close(other.output);
                workers_.clear();
                if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(kWorkerStopped);
                if (crash != nullptr) crash_at_ = std::atoi(crash) - 1;
                begin_in_worker(w);
                return;
            }
            workers_.push_back(w);
        }
        first = end;
    }
}

void FormWorkers::release(std::string_view frame) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(frame.data()) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(frame.data()) + frame.size() + page - 1) / page * page;
    // A page the next record shares is read again from the worker's file.
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

FormWorkers::Worker* FormWorkers::worker_of(int form) {
    for (Worker& w : workers_)
        if (form >= w.first && form < w.end) return &w;
    return nullptr;
}

void FormWorkers::wait_for(Worker& w) {
    if (w.done) return;
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(w.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    w.done = true;
    // A worker that did not end as it should (it crashed, or was killed)
    // gives nothing.
    struct stat st {};
    if (got == w.pid && WIFEXITED(status) &&
        (WEXITSTATUS(status) == kWorkerDone || WEXITSTATUS(status) == kWorkerStopped) &&
        ::fstat(w.output, &st) == 0 && st.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, w.output, 0);
        if (at != MAP_FAILED) {
            w.mapped = at;
            w.mapped_size = static_cast<std::size_t>(st.st_size);
            w.forms = FormFrames({static_cast<const char*>(at), w.mapped_size});
        }
    }
    ::close(w.output);
    w.output = -1;
}

bool FormWorkers::take(const FormAhead& f) {
    if (!f.taken_whole || f.start != carried() || f.start_checks != checks()) return false;
    // What the form read of the held texts is what the run holds now (the
    // project file apart, whose edit is made anew of the run's text).
    if (!vb::held_reads_seen(f.reads, f.calls)) return false;
    // The state the worker left; a list it changed (carried by its digest
    // only) cannot be set: the run then generates the form itself.
    const auto set_carried = [this](const std::string& state) {
        Reader r{state};
        visit_carried(s_, GetValue{r});
    };
    set_carried(f.end);
    if (carried() != f.end) {
        set_carried(f.start);
        return false;
    }
    // The same replacements; when one cannot be made as the worker made it,
    // or they leave other texts held, the run generates the form itself.
    vb::HeldRun& held = s_.held_files;
    held.mark();
    bool same = true;
    try {
        for (const vb::ReplaceCall& call : f.calls) {
            same = vb::replay_replace_call(call, generate::form::ProjectLineKeptForAnotherForm);
            if (!same) break;
        }
        same = same && checks() == f.end_checks;
    } catch (const vb::FileError&) {
        same = false;
    }
    if (!same) {
        held.back_to_mark();
        set_carried(f.start);
        return false;
    }
    held.drop_mark();
    analysis::LogWriteBytes(s_.log, f.log);
    if (!f.errors.empty()) {
        std::cerr.flush();
        write_all(2, f.errors);
    }
    for (const tools::DocFile& d : f.docs) s_.docs_pending.push_back(d);
    analysis::RunMessagesTake(s_.a.messages, f.run_messages);
    vb::Integer& level = s_.a.messages.G_MinMsgLevel;
    if (f.min_level < level) level = static_cast<vb::Integer>(f.min_level);
    s_.open.G_NextFormIdx = static_cast<vb::Integer>(f.form);
    s_.open.G_FormsDone = static_cast<vb::Integer>(f.form + 1);
    return true;
}

// ---- A worker --------------------------------------------------------------------------

void FormWorkers::begin_in_worker(const Worker& w) {
    in_worker_ = true;
    output_ = w.output;
    end_ = w.end;
    // Its standard error and run log are kept for the run to write.
    std::cerr.flush();
    error_capture_ = memory_file("korvale-errors");
    if (error_capture_ < 0 || ::dup2(error_capture_, 2) < 0) ::_exit(kWorkerStopped);
    if (s_.log.G_LogFile == analysis::RunLog::State::Open) {
        log_capture_ = memory_file("korvale-log");
        if (log_capture_ < 0 || ::dup2(log_capture_, s_.log.fd) < 0) ::_exit(kWorkerStopped);
    }
    vb::hold_ahead([this] { end_worker(kWorkerStopped); });
    docs_seen_ = s_.docs_pending.size();
    // As if the forms before the one before its first were generated: that
    // form is generated again first, unrecorded, so that its first form
    // begins in the settings the form before leaves, as in the run.
    warm_up_level_ = s_.a.messages.G_MinMsgLevel;
    s_.open.G_NextFormIdx = static_cast<vb::Integer>(w.first - 2);
    s_.open.G_FormsDone = static_cast<vb::Integer>(w.first - 1);
    current_ = FormAhead{};
    current_.form = w.first - 1;
    warm_up_ = true;
}

void FormWorkers::end_warm_up() {
    warm_up_ = false;
    if (s_.open.G_NextFormIdx != current_.form) end_worker(kWorkerStopped);
    // What it wrote, held and documented is the run's own already.
    if (log_capture_ >= 0) log_seen_ += bytes_from(log_capture_, log_seen_).size();
    std::cerr.flush();
    errors_seen_ += bytes_from(error_capture_, errors_seen_).size();
    vb::take_replace_calls();
    vb::take_held_reads();
    docs_seen_ = s_.docs_pending.size();
    s_.a.messages.G_MinMsgLevel = static_cast<vb::Integer>(warm_up_level_);
    const int next = current_.form + 1;
    current_ = FormAhead{};
    current_.form = next;
    current_.start = carried();
    current_.start_checks = checks();
}

void FormWorkers::record_form() {
    if (warm_up_) {
        end_warm_up();
        return;
    }
    FormAhead& f = current_;
    if (s_.open.G_NextFormIdx != f.form) end_worker(kWorkerStopped);
    f.end = carried();
    f.end_checks = checks();
    f.min_level = s_.a.messages.G_MinMsgLevel;
    if (log_capture_ >= 0) {
        f.log = bytes_from(log_capture_, log_seen_);
        log_seen_ += f.log.size();
    }
    std::cerr.flush();
    f.errors = bytes_from(error_capture_, errors_seen_);
    errors_seen_ += f.errors.size();
    f.run_messages = analysis::RunMessagesOfForm(s_.a.messages);
    f.calls = vb::take_replace_calls();
    f.reads = vb::take_held_reads();
    for (const vb::ReplaceCall& call : f.calls) f.taken_whole = f.taken_whole && !call.failed;
    f.docs.assign(s_.docs_pending.begin() + static_cast<std::ptrdiff_t>(docs_seen_), s_.docs_pending.end());
    docs_seen_ = s_.docs_pending.size();
    if (!write_all(output_, EncodeFormAhead(f))) end_worker(kWorkerStopped);
    // A test's stand-in for a worker that crashes once it has recorded a form.
    if (f.form == crash_at_) ::raise(SIGKILL);
    const int next = f.form + 1;
    if (next >= end_) end_worker(kWorkerDone);
    const std::string end = std::move(f.end), end_checks = std::move(f.end_checks);
    current_ = FormAhead{};
    current_.form = next;
    current_.start = end;
    current_.start_checks = end_checks;
}

void FormWorkers::run_ends() {
    if (in_worker_) end_worker(kWorkerStopped);
}

void FormWorkers::end_worker(int status) {
    // Nothing of the run's may be undone or written here: no destructor runs.
    ::_exit(status);
}

}  // namespace korvale::shell
