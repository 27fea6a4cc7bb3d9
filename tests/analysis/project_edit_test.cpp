// A form's edit applied to the lines of a project file.
#include "analysis/project_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvale::analysis {
namespace {

// Answers as a generation without the documentation sub-project does, with no
// framework module to add.
class PlainHooks : public ProjectEditHooks {
public:
    std::optional<std::string> framework_form_doc(const ProjectLine&) override { return std::nullopt; }
    std::string module_doc(const ProjectLine& line) override { return line.text; }
    void message_library_listed() override {}
    std::vector<FrameworkLine> framework_lines() override { return {}; }
};

ProjectLines lines_of(const std::vector<std::string>& texts) {
    ProjectLines in;
    for (const std::string& t : texts) in.lines.push_back({t, t});
    return in;
}

std::vector<std::string> applied(const ProjectEdit& edit, const ProjectLines& in) {
    ProjectEditPass pass(edit, in);
    PlainHooks hooks;
    std::vector<OutLine> project, doc;
    pass.write(hooks, false, project, doc);
    std::vector<std::string> texts;
    for (const OutLine& l : project) texts.push_back(l.line ? l.line->raw : l.text);
    return texts;
}

ProjectEdit edit_of(const std::string& form, bool keyword) {
    ProjectEdit e;
    e.path = "P.VBP";
    e.vb_ver = "6";
    e.keyword = keyword;
    e.mod_name = form;
    e.form_base = form;
    e.rel = form;
    e.ext = "BAS";
    return e;
}

// A form's own lines, when the project lacks them, go before the first
// library or item-table line of a form listed after it (so that a form
// generated late stands where a run of every form puts it), else at the end
// of the module list.  Which lines name a later form's module is told by the
// file name where a name may begin: after a folder separator or a blank in
// the path part of the line, never inside another name.
TEST(ProjectEditPass, AFormsOwnLinesGoBeforeTheLinesOfTheFirstFormListedAfterIt) {
    struct Case {
        const char* name;
        std::string form;      // the form whose edit is applied
        bool keyword;          // the member list's form
        std::string line;      // the line between the framework's and the end of the list
        bool before_the_line;  // its own lines go before it (else at the end of the list)
    };
    const std::vector<Case> cases = {
        {"a later form's library", "A", true, "Module=B0001; B.FPR", true},
        {"a later form's item table in a folder", "A", true, "Module=C0002; SUB\\C.PSI", true},
        {"a later form named in the other case", "A", true, "Module=B0001; sub/b.fpr", true},
        {"a later form's name in a longer name", "A", true, "Module=AB0001; AB.FPR", false},
        {"a later form's name before the path part", "A", true, "Module=X\\B.FPR; Z.FPR", false},
        {"an earlier form's library", "C", true, "Module=B0001; B.FPR", false},
        {"the form's own name listed first", "B", true, "Module=C0001; C.FPR", true},
        {"a name that holds a dot", "A", true, "Module=D0001; D.X.FPR", true},
        {"a name that holds a dot, cut short", "A", true, "Module=X0001; X.FPR", false},
        {"a name followed by more", "A", true, "Module=Z0001; C.PSI.PSI", true},
        {"a form listed with blanks around its path", "A", true, "Module=E0001; E.FPR", true},
        {"another kind of module", "A", true, "Module=B; B.BAS", false},
        {"the older member list: a path", "A", false, "SUB\\B.FPR", true},
        {"the older member list: a blank", "A", false, "X B.FPR", true},
        {"the older member list: a longer name", "A", false, "AB.FPR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectLines in = lines_of({"Type=Exe", "Form=A.FRM", "Form=SUB\\B.FRM", "Form=C.frm",
                                          "Form=D.X.FRM", "Form=  e.frm  ", "Module=QN_PROC; QN_PROC.BAS", c.line,
                                          "IconForm=\"FR_A\""});
        const std::vector<std::string> own =
            c.keyword ? std::vector<std::string>{"Module=" + c.form + "0001; " + c.form + ".FPR",
                                                 "Module=" + c.form + "0002; " + c.form + ".PSI"}
                      : std::vector<std::string>{c.form + ".FPR", c.form + ".PSI"};
        std::vector<std::string> expected = {"Type=Exe", "Form=A.FRM", "Form=SUB\\B.FRM", "Form=C.frm",
                                             "Form=D.X.FRM", "Form=  e.frm  ", "Module=QN_PROC; QN_PROC.BAS"};
        if (c.before_the_line) {
            expected.insert(expected.end(), own.begin(), own.end());
            expected.push_back(c.line);
        } else {
            expected.push_back(c.line);
            expected.insert(expected.end(), own.begin(), own.end());
        }
        expected.push_back("IconForm=\"FR_A\"");
        EXPECT_EQ(applied(edit_of(c.form, c.keyword), in), expected);
    }
}

// A form's own lines that the project has already, by a path that reads the
// same as the one the generation writes (".\" before it, a folder climbed
// out of again, another case), stay as they are, byte for byte; lines that
// name the modules in another folder are written anew.
TEST(ProjectEditPass, AFormsOwnLinesThatNameItsModulesAsItWouldStayAsTheyAre) {
    struct Case {
        const char* name;
        bool keyword;
        std::vector<std::string> had;  // the form's own lines in the project
        bool stay;
    };
    const std::vector<Case> cases = {
        {"the same lines", true, {"Module=A0001; A.FPR", "Module=A0002; A.PSI"}, true},
        {"the folder written as \".\\\"", true, {"Module=A0001; .\\A.FPR", "Module=A0002; .\\A.PSI"}, true},
        {"a folder climbed out of again", true, {"Module=A0001; sub\\..\\A.FPR", "Module=A0002; ./A.PSI"}, true},
        {"another case", true, {"Module=A0001; .\\a.fpr", "Module=A0002; a.psi"}, true},
        {"the older member list", false, {".\\A.FPR", ".\\A.PSI"}, true},
        {"another folder", true, {"Module=A0001; OTHER\\A.FPR", "Module=A0002; OTHER\\A.PSI"}, false},
        {"a folder climbed out of", true, {"Module=A0001; ..\\A.FPR", "Module=A0002; ..\\A.PSI"}, false},
        {"another module name", true, {"Module=B0001; .\\A.FPR", "Module=B0002; .\\A.PSI"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts = {"Type=Exe", "Form=A.FRM"};
        texts.insert(texts.end(), c.had.begin(), c.had.end());
        texts.push_back("IconForm=\"FR_A\"");
        const std::vector<std::string> own = c.keyword
                                                 ? std::vector<std::string>{"Module=A0001; A.FPR", "Module=A0002; A.PSI"}
                                                 : std::vector<std::string>{"A.FPR", "A.PSI"};
        std::vector<std::string> expected = {"Type=Exe", "Form=A.FRM"};
        expected.insert(expected.end(), c.stay ? c.had.begin() : own.begin(), c.stay ? c.had.end() : own.end());
        expected.push_back("IconForm=\"FR_A\"");
        EXPECT_EQ(applied(edit_of("A", c.keyword), lines_of(texts)), expected);
    }
}

}  // namespace
}  // namespace korvale::analysis
