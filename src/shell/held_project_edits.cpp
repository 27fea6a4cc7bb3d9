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
    edits.push_back({group, std::move(edit)});
}

std::vector<vb::FileError> HeldProjectEdits::commit(const std::vector<std::size_t>& failed_groups,
                                                    vb::FileStore& disk) {
    const std::vector<Held> held = std::exchange(edits, {});
    std::optional<std::string> last_text = std::exchange(project.held_text, std::nullopt);
    const std::string last_doc = std::exchange(doc_text, std::string());
    if (held.empty()) return {};
    const auto failed = [&failed_groups](const Held& h) {
        return std::find(failed_groups.begin(), failed_groups.end(), h.group) != failed_groups.end();
    };
    std::size_t doc_at = held.size();  // the last applied edit that asks for the documentation sub-project
    for (std::size_t i = 0; i < held.size(); ++i)
        if (!failed(held[i]) && !held[i].edit.doc_path.empty()) doc_at = i;

    std::vector<vb::FileError> failures;
    const auto replace = [&](std::string project_bytes, bool doc_made, std::string doc_bytes) {
        try {
            // The run's own groups are replaced already: the file is replaced at once.
            disk.replace_file(held.front().edit.path, std::move(project_bytes));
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
    };
    ProjectText file;
    try {
        file.bytes = disk.read(held.front().edit.path);
    } catch (const vb::FileError& e) {
        failures.push_back(e);
        return failures;
    }
    // Every edit applied, to the very bytes the first of them was made from:
    // each edit's application gives the lines its generation wrote, so the
    // file is as the last generation left it, and the documentation
    // sub-project as the last generation that asked for it wrote it.
    if (last_text && held.front().edit.base_text == file.bytes &&
        std::none_of(held.begin(), held.end(), failed)) {
        replace(std::move(*last_text), doc_at < held.size(), last_doc);
        return failures;
    }

    std::string doc_bytes;
    bool applied = false, doc_made = false, read = false;
    try {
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
            // The file as on disk, read as a generation reads it.
            if (!read) {
                analysis::LineReader in(edit.path, file.bytes);
                file.lines = analysis::ReadProjectLines(in);
                read = true;
            }
            analysis::ProjectEditPass pass(edit, file.lines);
            if (!pass.ends_module_list()) continue;
            EndOfRunHooks hooks(*this, std::move(framework));
            std::vector<analysis::OutLine> project_lines, doc_lines;
            pass.write(hooks, i == doc_at, project_lines, doc_lines);
            if (i == doc_at) {
                doc_bytes = bytes_of(doc_lines, edit.doc_path, file.lines.forms);
                doc_made = true;
            }
            file.take(project_lines, edit.path);
            applied = true;
        }
    } catch (const vb::FileError& e) {
        failures.push_back(e);
        return failures;
    }
    if (applied) replace(std::move(file.bytes), doc_made, std::move(doc_bytes));
    return failures;
}

}  // namespace korvale::shell
