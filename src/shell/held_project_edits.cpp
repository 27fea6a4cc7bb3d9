#include "shell/held_project_edits.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "analysis/line_reader.h"
#include "generate/library/output_sink.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::shell {

namespace {

// The framework modules in the order the rewrite inserts them.
int framework_rank(const std::string& module) {
    if (module == "QN_PROC") return 0;
    if (module == "QN_RSMR") return 1;
    return 2;
}

// What an edit applied at the end of the run is told: the documentation lines
// the generations made, and the framework lines it inserts (its own, and
// those of the failed forms before it that added them).
class EndOfRunHooks : public analysis::ProjectEditHooks {
public:
    EndOfRunHooks(const HeldProjectEdits& held, std::vector<analysis::FrameworkLine> framework)
        : held_(held), framework_(std::move(framework)) {}

    std::optional<std::string> framework_form_doc(const analysis::ProjectLine& line) override {
        const auto at = held_.form_docs.find(line.text);
        if (at == held_.form_docs.end()) return std::nullopt;
        return at->second;
    }
    std::string module_doc(const analysis::ProjectLine& line) override {
        const auto at = held_.module_docs.find(line.text);
        return at == held_.module_docs.end() ? line.text : at->second;
    }
    void message_library_listed() override {}
    std::vector<analysis::FrameworkLine> framework_lines() override { return framework_; }

private:
    const HeldProjectEdits& held_;
    std::vector<analysis::FrameworkLine> framework_;
};

// The lines written as a file's bytes (a line that cannot be written throws).
std::string bytes_of(const std::vector<analysis::OutLine>& lines, const std::string& path,
                     const vb::Cp932Forms& forms) {
    generate::OutputSink out(path, forms);
    for (const analysis::OutLine& l : lines) l.raw ? out.print_raw(*l.raw) : out.print(l.text);
    out.throw_fault();
    return out.take_bytes();
}

}  // namespace

void HeldProjectEdits::add(std::size_t group, analysis::ProjectEdit edit) {
    project.held_text = std::move(edit.text);
    edit.text.clear();
    form_docs.merge(edit.form_docs);
    module_docs.merge(edit.module_docs);
    edit.form_docs.clear();
    edit.module_docs.clear();
    edits.push_back({group, std::move(edit)});
}

std::vector<vb::FileError> HeldProjectEdits::commit(const std::vector<std::size_t>& failed_groups,
                                                    vb::FileStore& disk) {
    const std::vector<Held> held = std::exchange(edits, {});
    project.held_text.reset();
    if (held.empty()) return {};
    const auto failed = [&failed_groups](const Held& h) {
        return std::find(failed_groups.begin(), failed_groups.end(), h.group) != failed_groups.end();
    };
    std::size_t doc_at = held.size();  // the last applied edit that asks for the documentation sub-project
    for (std::size_t i = 0; i < held.size(); ++i)
        if (!failed(held[i]) && !held[i].edit.doc_path.empty()) doc_at = i;

    std::vector<vb::FileError> failures;
    std::string bytes, doc_bytes;
    bool applied = false, doc_made = false;
    try {
        bytes = disk.read(held.front().edit.path);
        std::vector<analysis::FrameworkLine> carried;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const analysis::ProjectEdit& edit = held[i].edit;
            if (failed(held[i])) {
                carried.insert(carried.end(), edit.framework.begin(), edit.framework.end());
                continue;
            }
            std::vector<analysis::FrameworkLine> framework = std::exchange(carried, {});
            for (const analysis::FrameworkLine& f : edit.framework) {
                const bool listed = std::any_of(framework.begin(), framework.end(),
                                                [&f](const analysis::FrameworkLine& g) { return g.module == f.module; });
                if (!listed) framework.push_back(f);
            }
            std::stable_sort(framework.begin(), framework.end(),
                             [](const analysis::FrameworkLine& a, const analysis::FrameworkLine& b) {
                                 return framework_rank(a.module) < framework_rank(b.module);
                             });
            // The file as the edits before leave it, read as a generation reads it.
            analysis::LineReader in(edit.path, bytes);
            const analysis::ProjectLines lines = analysis::ReadProjectLines(in);
            analysis::ProjectEditPass pass(edit, lines);
            if (!pass.ends_module_list()) continue;
            EndOfRunHooks hooks(*this, std::move(framework));
            std::vector<analysis::OutLine> project_lines, doc_lines;
            pass.write(hooks, i == doc_at, project_lines, doc_lines);
            if (i == doc_at) {
                doc_bytes = bytes_of(doc_lines, edit.doc_path, lines.forms);
                doc_made = true;
            }
            bytes = bytes_of(project_lines, edit.path, lines.forms);
            applied = true;
        }
    } catch (const vb::FileError& e) {
        failures.push_back(e);
        return failures;
    }
    if (!applied) return failures;
    try {
        // The run's own groups are replaced already: the file is replaced at once.
        disk.replace_file(held.front().edit.path, std::move(bytes));
    } catch (const vb::FileError& e) {
        failures.push_back(e);
    }
    if (doc_made) {
        try {
            disk.replace_file(held[doc_at].edit.doc_path, std::move(doc_bytes));
        } catch (const vb::FileError& e) {
            failures.push_back(e);
        }
    }
    return failures;
}

}  // namespace korvale::shell
