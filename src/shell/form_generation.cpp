#include "shell/form_generation.h"

#include <ostream>
#include <streambuf>
#include <utility>

#include "analysis/analysis_driver.h"
#include "analysis/file_paths.h"
#include "analysis/run_log.h"

namespace korvale::shell {

namespace {

// Writes to a stream and adds what it wrote to a text.
class TeeBuf final : public std::streambuf {
public:
    TeeBuf(std::ostream& out, std::string& copy) : out_(out), copy_(copy) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = static_cast<char>(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        copy_.append(s, static_cast<std::size_t>(n));
        out_.write(s, n);
        return n;
    }
    int sync() override { return out_.flush() ? 0 : -1; }

private:
    std::ostream& out_;
    std::string& copy_;
};

// For as long as a form is generated: its store in the run's place, and its
// log and standard-error bytes copied into its result.
class FormCapture {
public:
    FormCapture(FormGenerationEnv& env, vb::FileStore& store, FormResult& result)
        : env_(env), run_store_(env.files.in_use()), log_diagnostics_(env.messages.log.diagnostics),
          ini_diagnostics_(env.ini.diagnostics) {
        env.files.use(store);
        env.messages.log.tap = &result.log;
        // The two point to the same stream in a run; one copy of it serves both.
        if (log_diagnostics_) {
            log_tee_.emplace(*log_diagnostics_, result.errors);
            env.messages.log.diagnostics = &log_tee_->stream;
        }
        if (ini_diagnostics_) {
            if (ini_diagnostics_ == log_diagnostics_) {
                env.ini.diagnostics = &log_tee_->stream;
            } else {
                ini_tee_.emplace(*ini_diagnostics_, result.errors);
                env.ini.diagnostics = &ini_tee_->stream;
            }
        }
    }
    FormCapture(const FormCapture&) = delete;
    FormCapture& operator=(const FormCapture&) = delete;
    ~FormCapture() {
        env_.files.use(run_store_);
        env_.messages.log.tap = nullptr;
        env_.messages.log.diagnostics = log_diagnostics_;
        env_.ini.diagnostics = ini_diagnostics_;
    }

private:
    struct Tee {
        Tee(std::ostream& out, std::string& copy) : buf(out, copy), stream(&buf) {}
        TeeBuf buf;
        std::ostream stream;
    };
    FormGenerationEnv& env_;
    vb::FileStore& run_store_;
    std::ostream* log_diagnostics_;
    std::ostream* ini_diagnostics_;
    std::optional<Tee> log_tee_, ini_tee_;
};

}  // namespace

FormResult GenerateForm(FormGenerationEnv& env, const FormJob& job) {
    CarriedParts parts{env.a, env.shell, env.ini};
    CarryInto(parts, job.carried);
    FormResult result;
    vb::RecordingStore store(job.files);
    {
        FormCapture capture(env, job.record ? static_cast<vb::FileStore&>(store) : job.files, result);
        env.docs.clear();
        env.project_edit.reset();
        const std::string& project = env.a.project.G_ProjPath;

        const bool summary_written = env.SmrWrite();
        if (!summary_written) {
            // The generation reads the summary file back (the quiet
            // re-analysis) and has no item table without it: the form is
            // kept as it was.
            result.written = false;
            analysis::LogFormKept(env.messages, project, env.a.project.G_FormFile);
        } else if (job.summary_only) {
            analysis::LogPrint(env.messages, "◎ " + project + "(" + analysis::PathFileName(env.a.G_SmrFile) +
                                                 ") の書換えを行いました。" + analysis::LogDateTime(env.clock));
        } else {
            // The table changed since the form was analysed: analysed again, quietly.
            if (env.pp.InitValStatus == runtime::Cn_ModeDataChanged || env.a.G_SmrChanged || env.a.G_SmrMissing) {
                env.PrjAnalyze("MsgLess");
            }
            analysis::LogPrint(env.messages, std::string(80, '-'));
            analysis::LogPrint(env.messages, "◎ " + project + "(" + env.a.project.G_FormFile +
                                                 ") の構成要素の生成処理を開始します。" +
                                                 analysis::LogDateTime(env.clock));
            result.written = env.GenFormFile();
            // Every form kept as it was is named, on standard error too.
            if (!result.written) analysis::LogFormKept(env.messages, project, env.a.project.G_FormFile);
        }
    }
    if (job.record) {
        result.outputs = store.take_replaced();
        result.reads = store.take_reads();
    }
    result.project_edit = std::exchange(env.project_edit, std::nullopt);
    result.docs = std::move(env.docs);
    result.carried = CarriedOf(parts);
    return result;
}

}  // namespace korvale::shell
