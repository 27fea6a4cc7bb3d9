// A form's edit of the project file (.VBP), as a record: what the rewrite
// after the form's generation drops (the lines the generation owns), ensures
// (the form's own module lines, the framework modules, the in-process server
// reference) and sets (the framework modules' extension, the title).  The
// record is applied to the file's lines: at once with the form's other
// outputs, or, in a run that holds its replacements to its end, there, in the
// order of the forms and only for the forms whose files were replaced.
//
// Applying a record to the lines its form saw gives the very lines the
// rewrite writes; applied to lines that lack an earlier form's edit, it gives
// the lines a run without that form writes.  Names are compared through the
// text layer (in upper case, as UCase makes it), never as bytes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/line_reader.h"
#include "vb/cp932.h"

namespace korvale::analysis {

// One line of the project file: its text and its own bytes (Shift-JIS, no
// line end), which a line written back unchanged keeps.
struct ProjectLine {
    std::string text;
    std::string raw;
};

struct ProjectLines {
    std::vector<ProjectLine> lines;
    vb::Cp932Forms forms;  // byte forms of duplicated characters the file used
};

// Every line the reader has left.  Throws vb::FileError naming the line that
// is not Shift-JIS.
ProjectLines ReadProjectLines(LineReader& in);

// A framework library module line the rewrite inserts: "Module=<module>; <path>".
struct FrameworkLine {
    std::string module;  // QN_PROC, QN_RSMR or QN_MSGL0
    std::string line;
};

struct ProjectEdit {
    std::string path;       // the project file (host path)
    std::string vb_ver;     // G_VbVer: which keys end the module list
    bool keyword = false;   // the member list is in keyword form (Module=...)
    std::string mod_name;   // <ModName>: the file name of the form's companion files, less extension
    std::string form_base;  // G_FormBase
    std::string rel;        // <Rel>: the companion files' path relative to the project file

    // VARNOK model coding: the form's screen-parts modules (model number
    // model_no) and message buffer; whether this run wrote the skeleton and
    // the message-buffer module.
    bool model = false;
    std::string model_no;
    bool skeleton_written = false;
    bool des_written = false;

    std::string ext;           // the framework modules' extension for the library flavour ("BAS", ...)
    std::string msg_lib;       // <MsgLib>: the message library's file name less extension, and "."
    bool msg_lib_on = false;   // the project has a message-library module (its lines take ext)
    // The framework modules the form adds, in this order: QN_PROC, QN_RSMR,
    // QN_MSGL0.
    std::vector<FrameworkLine> framework;
    // Library flavour "kef": the wide-character module's line ("" when not
    // asked for) and the in-process server reference; both "" otherwise.
    std::string wid_line;
    std::string server_reference;
    // The title written; none when the title cannot be written (it stays).
    std::optional<std::string> title;

    // The documentation sub-project, when the form asks for it: its path, and
    // the documentation lines the generation made for the module-list lines
    // it met (a framework form's Form= line, any other line), by their text.
    std::string doc_path;
    std::map<std::string, std::string> form_docs;
    std::map<std::string, std::string> module_docs;

    // The project file's bytes as this form's generation leaves them (the
    // text the forms after it read in a run that holds its replacements).
    std::string text;
    // The project file's bytes as this form's generation read them from the
    // file; none when it read the text the forms before it left.
    std::optional<std::string> base_text;
    // The documentation sub-project's bytes as this form's generation wrote
    // them (when doc_path is set).
    std::string doc_text;
};

// A line of a rewritten file: a line of the file it rewrites, kept with its
// own bytes (line->raw), or, when line is not set, its text.
struct OutLine {
    std::string text;
    const ProjectLine* line = nullptr;
};

// What applying a record asks of its caller: the generation answers from the
// files and says what it must; the end of a held run answers from what the
// generations made.
class ProjectEditHooks {
public:
    virtual ~ProjectEditHooks() = default;
    // The documentation line of a Form= line when its form is one of the
    // framework's ("FR_" object); asked only for the documentation sub-project.
    virtual std::optional<std::string> framework_form_doc(const ProjectLine& line) = 0;
    // The documentation line of another line of the module list (its path
    // made absolute); asked for the documentation sub-project and for a line
    // that climbs folders ("..").
    virtual std::string module_doc(const ProjectLine& line) = 0;
    // The message library is listed under its own name (QN_MSGL0).
    virtual void message_library_listed() = 0;
    // At the end of the module list, after the form's own lines: the
    // framework lines inserted there.
    virtual std::vector<FrameworkLine> framework_lines() = 0;
};

// A record applied to the lines of a project file: the read pass (the lines
// the record owns dropped) when made, the write pass by write().
class ProjectEditPass {
public:
    // edit and in must outlive the pass (the lines written keep their bytes).
    ProjectEditPass(const ProjectEdit& edit, const ProjectLines& in);

    // Whether a line kept ends the module list; without one, nothing can be
    // inserted and the file is left as it is.
    bool ends_module_list() const;

    // The new lines of the project file and, when doc, of the documentation
    // sub-project.
    void write(ProjectEditHooks& hooks, bool doc, std::vector<OutLine>& project, std::vector<OutLine>& doc_lines);

private:
    struct Kept {
        const ProjectLine* line;
        std::string upper;
        std::string ext;  // small letters
    };

    bool refers(const std::string& upper_line, const std::string& f) const;
    bool keep(const Kept& k);
    void module_list_line(const Kept& k);
    std::size_t own_place();
    std::optional<std::size_t> own_lines_at() const;
    std::size_t later_forms_lines() const;
    std::vector<std::string> own_lines() const;
    void write_own();
    void insert();
    void both(const std::string& line);
    void doc(const std::string& line);
    void both_raw(const Kept& k);

    const ProjectEdit& e_;
    std::string mod_upper_, base_upper_, model_no_upper_, own_fpr_, own_psi_;
    std::vector<Kept> kept_;
    std::size_t list_end_ = 0;  // the kept line that ends the module list; kept_.size() when none does
    // The form's own module lines the read pass dropped, each with the index
    // of the kept line it stood before.
    std::vector<std::pair<std::size_t, const ProjectLine*>> own_dropped_;
    bool own_ = false;
    bool own_in_place_ = false;
    bool own_before_later_ = false;
    bool title_seen_ = false;
    bool d1_found_ = false, other_d_found_ = false, dem_found_ = false, des_found_ = false;
    bool msg_lib_on_ = false;

    ProjectEditHooks* hooks_ = nullptr;
    bool doc_ = false;
    std::vector<OutLine>* project_ = nullptr;
    std::vector<OutLine>* doc_lines_ = nullptr;
};

}  // namespace korvale::analysis
