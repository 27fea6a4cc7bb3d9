// The forms of a batch run generated side by side in worker processes, with
// the results a sequential run would give, byte for byte.
//
// After the first form the run forks workers, one a core (KORVALE_JOBS);
// each takes a contiguous block of the forms after it (eight at least) on a
// copy of the run's state, generates the form before its block again
// unrecorded (so that its first form begins in the settings the form before
// leaves, as in the run), generates its forms ahead and records, per form,
// the state it began in, what it read of the texts the run holds (the files
// the forms before it replaced), what it did (its run-log and standard-error
// bytes, its file replacements, its documentation) and the state it left.
// Nothing it does reaches the disk.  The run itself generates the first block
// and, when it comes to a form that a worker generated, takes the worker's
// results only when the state carried from form to form is the very one the
// worker began in and every held text the form read is the one the run holds
// now: then it makes the same replacements, writes the same log and error
// bytes and takes the state the worker left, as if it had generated the form
// itself.  The project file, which every form of a first run adds its lines
// to, is the exception: the worker's form read it without the lines of the
// forms between the run's state and its own, and the run makes the form's
// edit of it anew on the text it holds, where those lines are other forms'
// module lines that the edit leaves as they stand.  Otherwise (the state
// differs, a read text differs, the worker stopped or failed there, a
// replacement cannot be made the same way) it generates the form itself.  The
// last form, and every form whose run ends the program, are always generated
// by the run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/doc/doc_write.h"
#include "vb/text_file.h"

namespace korvale::shell {

class Session;

// The number of processes a batch run generates its forms in: the value of
// KORVALE_JOBS when it is a whole number from 1 on, otherwise the machine's
// cores (cores 0: one).
int FormJobs(const char* setting, unsigned cores);

// One form generated ahead.
struct FormAhead {
    int form = 0;                     // its place among the selected forms, from 0
    std::string start, start_checks;  // the carried state it began in
    std::string end, end_checks;      // and the one it left
    std::string log, errors;          // its run-log and standard-error bytes
    std::string run_messages;         // the messages said at the run's end that it met
    std::vector<vb::ReplaceCall> calls;
    std::vector<vb::HeldRead> reads;  // what it read of the run's held texts
    std::vector<tools::DocFile> docs;
    bool taken_whole = true;          // no replacement of it failed
    int min_level = 64;               // G_MinMsgLevel when it ended
};

// A form's record, as a worker writes it.
std::string EncodeFormAhead(const FormAhead& form);
// The records of a worker's output by form; one cut short (and what follows)
// is left out.
std::map<int, std::string_view> FormFrames(std::string_view bytes);
// A record read back (only its form and the state it began in when
// start_only); false when it is not whole.
bool DecodeFormAhead(std::string_view frame, FormAhead& form, bool start_only);

class FormWorkers {
public:
    explicit FormWorkers(Session& s) : s_(s) {}
    FormWorkers(const FormWorkers&) = delete;
    FormWorkers& operator=(const FormWorkers&) = delete;
    // Ends the workers still running.
    ~FormWorkers();

    // The generation driver between two forms of a batch run: the form
    // G_NextFormIdx is generated and counted, the next one not yet opened.
    // In the run, starts the workers (after the first form) or takes the
    // forms they generated that follow; in a worker, records the form.
    void between_forms();

    // In a worker: the run ends, or would wait, or failed, in the form it is
    // generating; the worker ends with what it recorded.  Elsewhere nothing.
    void run_ends();

private:
    struct Worker {
        pid_t pid = -1;
        int output = -1;  // where it writes its forms
        int first = 0, end = 0;  // its forms: [first, end)
        bool done = false;
        void* mapped = nullptr;  // its output, once it ended
        std::size_t mapped_size = 0;
        std::map<int, std::string_view> forms;
    };

    void start(int forms, int jobs);
    void begin_in_worker(const Worker& w);
    void record_form();
    void end_warm_up();
    [[noreturn]] void end_worker(int status);
    Worker* worker_of(int form);
    void wait_for(Worker& w);
    bool take(const FormAhead& form);
    // Hands a record's pages back once it was read.
    static void release(std::string_view frame);
    std::string carried() const;
    std::string checks() const;
    void stop_workers();

    Session& s_;
    bool started_ = false;
    std::vector<Worker> workers_;
    std::FILE* journal_ = nullptr;
    // In a worker process:
    bool in_worker_ = false;
    int output_ = -1, end_ = 0, crash_at_ = -1;
    int log_capture_ = -1, error_capture_ = -1;
    std::size_t log_seen_ = 0, errors_seen_ = 0, docs_seen_ = 0;
    FormAhead current_;
    bool warm_up_ = false;  // generating the form before its first, unrecorded
    int warm_up_level_ = 64;  // the lowest message level when it began
};

}  // namespace korvale::shell
