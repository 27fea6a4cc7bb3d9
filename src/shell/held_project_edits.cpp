#include "shell/held_project_edits.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "analysis/line_reader.h"
#include "generate/library/output_sink.h"
#include "vb/cp932.h"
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
    for (const analysis::OutLine& l : lines) l.line ? out.print_raw(l.line->raw) : out.print(l.text);
    out.throw_fault();
    return out.take_bytes();
}

// The project file as one edit after another leaves it, held as its lines:
// each edit is applied to the lines the one before left, as a generation
// would read them from the bytes it wrote, without reading those bytes again.
struct ProjectText {
    std::string bytes;
    analysis::ProjectLines lines;

    // Takes the lines an edit wrote over lines: their bytes as the output
    // sink writes them (a line that cannot be written throws, naming it), a
    // line kept with the text and bytes it had, and a line written from its
    // text read back as the line reader reads it (a text may make more than
    // one line).  The byte forms are those of the new lines, in their order.
    void take(const std::vector<analysis::OutLine>& out, const std::string& path) {
        generate::OutputSink sink(path, lines.forms);
        std::vector<std::size_t> ends;  // each line's end in the bytes
        ends.reserve(out.size());
        // A line kept once is moved to its new place; one kept twice is copied.
        std::vector<unsigned> uses(lines.lines.size());
        const auto kept_at = [this](const analysis::ProjectLine* l) {
            const std::size_t at = static_cast<std::size_t>(l - lines.lines.data());
            return l >= lines.lines.data() && at < lines.lines.size() ? at : lines.lines.size();
        };
        for (const analysis::OutLine& l : out) {
            if (l.line) {
                sink.print_raw(l.line->raw);
                if (const std::size_t at = kept_at(l.line); at < uses.size()) ++uses[at];
            } else {
                sink.print(l.text);
            }
            ends.push_back(sink.bytes().size());
        }
        sink.throw_fault();
        bytes = sink.take_bytes();

        analysis::ProjectLines back;
        back.lines.reserve(out.size());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < out.size(); begin = ends[i++]) {
            const analysis::OutLine& l = out[i];
            if (!l.line) {
                analysis::LineReader in(path, bytes.substr(begin, ends[i] - begin));
                analysis::ProjectLine line;
                while (in.next(line.text, line.raw)) back.lines.push_back(std::move(line));
                continue;
            }
            const std::size_t at = kept_at(l.line);
            if (at < uses.size() && --uses[at] == 0) {
                back.lines.push_back(std::move(lines.lines[at]));
            } else {
                back.lines.push_back(*l.line);
            }
        }
        for (const analysis::ProjectLine& line : back.lines)
            if (vb::cp932_has_several_forms(line.raw)) vb::cp932_to_utf8(line.raw, &back.forms);
        lines = std::move(back);
    }
};

}  // namespace

void HeldProjectEdits::add(std::size_t group, analysis::ProjectEdit edit) {
    const std::string* before = project.held_text ? &*project.held_text : edit.base_text ? &*edit.base_text : nullptr;
    const bool changes = before == nullptr || *before != edit.text;
    // Emplaced, not assigned: a string assigned by moving may hand its old
    // buffer to the string it took from, and the held edit would keep the
    // text of the form before.
    project.held_text.emplace(std::move(edit.text));
    // Exchanged, not moved: the buffer given back goes with the temporary.
    if (!edit.doc_path.empty()) doc_text = std::exchange(edit.doc_text, std::string());
    form_docs.merge(edit.form_docs);
    module_docs.merge(edit.module_docs);
    edit.form_docs.clear();
    edit.module_docs.clear();
    edits.push_back({group, std::move(edit), changes});
}

ProjectEditsAtEnd::ProjectEditsAtEnd(HeldProjectEdits& held)
    : edits_(held),
      held_(std::exchange(held.edits, {})),
      last_text_(std::exchange(held.project.held_text, std::nullopt)),
      last_doc_(std::exchange(held.doc_text, std::string())) {}

std::vector<std::size_t> ProjectEditsAtEnd::changing() const {
    std::vector<std::size_t> groups;
    for (const HeldProjectEdits::Held& h : held_)
        if (h.changes) groups.push_back(h.group);
    return groups;
}

AppliedEdits ProjectEditsAtEnd::apply(const std::string& now, const std::vector<std::size_t>& failed_groups) const {
    AppliedEdits out;
    if (held_.empty()) return out;
    const auto failed = [&failed_groups](const HeldProjectEdits::Held& h) {
        return std::find(failed_groups.begin(), failed_groups.end(), h.group) != failed_groups.end();
    };
    std::size_t doc_at = held_.size();  // the last applied edit that asks for the documentation sub-project
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (!failed(held_[i]) && !held_[i].edit.doc_path.empty()) doc_at = i;
    if (doc_at < held_.size()) out.doc_path = held_[doc_at].edit.doc_path;

    // Every edit applied, to the very bytes the first of them was made from:
    // each edit's application gives the lines its generation wrote, so the
    // file is as the last generation left it, and the documentation
    // sub-project as the last generation that asked for it wrote it.
    if (last_text_ && held_.front().edit.base_text == now && std::none_of(held_.begin(), held_.end(), failed)) {
        out.project = *last_text_;
        if (doc_at < held_.size()) out.doc = last_doc_;
        out.needs = changing();
        return out;
    }

    ProjectText file;
    file.bytes = now;
    bool read = false;
    try {
        std::vector<analysis::FrameworkLine> carried;
        for (std::size_t i = 0; i < held_.size(); ++i) {
            const analysis::ProjectEdit& edit = held_[i].edit;
            if (failed(held_[i])) {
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
            // The file as on disk, read as a generation reads it.
            if (!read) {
                analysis::LineReader in(edit.path, file.bytes);
                file.lines = analysis::ReadProjectLines(in);
                read = true;
            }
            analysis::ProjectEditPass pass(edit, file.lines);
            if (!pass.ends_module_list()) continue;
            EndOfRunHooks hooks(edits_, std::move(framework));
            std::vector<analysis::OutLine> project_lines, doc_lines;
            pass.write(hooks, i == doc_at, project_lines, doc_lines);
            if (i == doc_at) out.doc = bytes_of(doc_lines, edit.doc_path, file.lines.forms);
            const std::string before = file.bytes;
            file.take(project_lines, edit.path);
            if (file.bytes != before) out.needs.push_back(held_[i].group);
            out.project = file.bytes;
        }
    } catch (const vb::FileError& e) {
        out.error = e;
        out.project.reset();
        out.doc.reset();
        out.needs.clear();
        for (const std::size_t g : changing())
            if (std::find(failed_groups.begin(), failed_groups.end(), g) == failed_groups.end()) out.needs.push_back(g);
    }
    return out;
}

std::vector<vb::FileError> HeldProjectEdits::commit(const std::vector<std::size_t>& failed_groups,
                                                    vb::FileStore& disk) {
    const ProjectEditsAtEnd at_end(*this);
    if (at_end.empty()) return {};
    std::vector<vb::FileError> failures;
    std::string now;
    try {
        now = disk.read(at_end.path());
    } catch (const vb::FileError& e) {
        failures.push_back(e);
        return failures;
    }
    AppliedEdits applied = at_end.apply(now, failed_groups);
    if (applied.error) failures.push_back(*applied.error);
    const auto replace = [&](const std::string& path, std::string bytes) {
        try {
            // The run's own groups are replaced already: the file is replaced at once.
            disk.replace_file(path, std::move(bytes));
        } catch (const vb::FileError& e) {
            failures.push_back(e);
        }
    };
    if (applied.project) replace(at_end.path(), std::move(*applied.project));
    if (applied.project && applied.doc) replace(applied.doc_path, std::move(*applied.doc));
    return failures;
}

}  // namespace korvale::shell
