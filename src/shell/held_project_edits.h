// The project file in a run that holds its replacements to its end (a batch
// run): every form rewrites it, so each form leaves its edit of it as a
// record (analysis::ProjectEdit) with the group of its held files.  The forms
// after it read the file as the edits so far leave it; at the end of the run,
// once the groups are replaced, the edits of the forms whose group was
// replaced are applied in the order of the forms to the file on disk, and the
// file (with the documentation sub-project, when a form asks for one) is
// replaced once.  When every group was replaced and the file is still the one
// the first form read, that gives the text the last form left, which is taken
// as it is.  The edit of a form whose files failed is not applied: the
// project names none of its modules, and a framework module it added goes in
// with the next form that is.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "analysis/project_edit.h"
#include "analysis/project_reader.h"
#include "vb/errors.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::shell {

struct HeldProjectEdits {
    explicit HeldProjectEdits(analysis::ProjectState& project_state) : project(project_state) {}

    // Its held_text: the project file as the edits so far leave it.
    analysis::ProjectState& project;

    struct Held {
        std::size_t group;  // the held group of the form's files
        analysis::ProjectEdit edit;
        // The edit changed the text the forms before it left (it adds lines,
        // or takes some out): the form needs the file written.
        bool changes = true;
    };
    std::vector<Held> edits;
    // The documentation lines the forms' rewrites made for the module-list
    // lines they met, by the lines' text (the same line is documented alike
    // throughout a run).
    std::map<std::string, std::string> form_docs;
    std::map<std::string, std::string> module_docs;
    // The documentation sub-project as the last edit that asks for one wrote
    // it.
    std::string doc_text;

    // Keeps a form's edit, whose files the run holds as group; the project
    // file is read as the edit leaves it from now on.
    void add(std::size_t group, analysis::ProjectEdit edit);

    // Applies the edits of the forms whose group is not in failed_groups and
    // replaces the project file (and the documentation sub-project of the
    // last of them that asks for one) at once; the failures, each naming its
    // file.  Nothing is held afterwards.
    std::vector<vb::FileError> commit(const std::vector<std::size_t>& failed_groups, vb::FileStore& disk);
};

// What the edits make of the project file.
struct AppliedEdits {
    std::optional<std::string> project{};  // none: no edit applied
    std::string doc_path{};                // the documentation sub-project, when one is made
    std::optional<std::string> doc{};
    std::vector<std::size_t> needs{};      // the groups whose edits changed the text
    std::optional<vb::FileError> error{};  // a line that cannot be written
};

// The held edits, taken from HeldProjectEdits for the run's end: applied to
// the project file as it is, as often as the commit asks (it makes the text
// anew when someone changed the file right before its rename).
class ProjectEditsAtEnd {
public:
    explicit ProjectEditsAtEnd(HeldProjectEdits& held);
    bool empty() const { return held_.empty(); }
    const std::string& path() const { return held_.front().edit.path; }
    // The edits of the groups not in failed applied to now, the project
    // file's bytes.
    AppliedEdits apply(const std::string& now, const std::vector<std::size_t>& failed) const;
    // The groups whose edits changed the text as the run made it.
    std::vector<std::size_t> changing() const;

private:
    const HeldProjectEdits& edits_;  // the documentation lines the generations made
    std::vector<HeldProjectEdits::Held> held_;
    std::optional<std::string> last_text_;
    std::string last_doc_;
};

}  // namespace korvale::shell
