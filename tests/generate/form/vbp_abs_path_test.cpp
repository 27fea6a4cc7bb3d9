// Module lines of the project file's documentation copy, made absolute.
#include <gtest/gtest.h>

#include "generate/gen_world.h"
#include "generate/form/vbp_abs_path.h"

namespace korvale::generate::form {
namespace {

using testing::GenWorld;

// A relative path is joined to the project's folder and its steps up are resolved: from
// C:\APP\SRC, ..\lib\Tools.bas becomes C:\APP\lib\Tools.bas. Keys match in any case, and blanks
// around the path go. Paths with a drive or a share stay as they are. So do lines that name no
// module file, such as references, titles, section heads and a Module entry without a semicolon.
TEST(VbpAbsPathFun, ModuleLinesGetAbsolutePaths) {
    struct Case {
        const char* project;
        const char* line;
        const char* want;
    } cases[] = {
        {"C:\\APP\\SRC\\MAIN.VBP", "Form=Menu.frm", "Form=C:\\APP\\SRC\\Menu.frm"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Module=Tools; ..\\lib\\Tools.bas", "Module=Tools; C:\\APP\\lib\\Tools.bas"},
        {"C:\\APP\\SRC\\MAIN.VBP", "class=Order; Order.cls", "class=Order; C:\\APP\\SRC\\Order.cls"},
        {"C:\\APP\\SRC\\MAIN.VBP", "UserDocument= Doc1.dob ", "UserDocument=C:\\APP\\SRC\\Doc1.dob"},
        {"C:\\APP\\SRC\\MAIN.VBP", "RelatedDoc=..\\..\\doc\\a.txt", "RelatedDoc=C:\\doc\\a.txt"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Form=\\\\srv\\share\\A.frm", "Form=\\\\srv\\share\\A.frm"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Form=d:\\x\\A.frm", "Form=d:\\x\\A.frm"},
        // From the root of the project's drive, as Windows reads it.
        {"C:\\APP\\SRC\\MAIN.VBP", "Form=\\forms\\A.frm", "Form=C:\\forms\\A.frm"},
        {"\\\\srv\\share\\app\\MAIN.VBP", "Module=M; \\lib\\M.bas", "Module=M; \\\\srv\\share\\lib\\M.bas"},
        // A project on this host: its folders written as VB writes them.
        {"/home/u/app/MAIN.VBP", "Form=.\\A.FRM", "Form=\\home\\u\\app\\.\\A.FRM"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\X.TLB#OLE",
         "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\X.TLB#OLE"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Title=\"販売\"", "Title=\"販売\""},
        {"C:\\APP\\SRC\\MAIN.VBP", "=Form.frm", "=Form.frm"},
        {"C:\\APP\\SRC\\MAIN.VBP", "[MS Transaction Server]", "[MS Transaction Server]"},
        {"C:\\APP\\SRC\\MAIN.VBP", "Module=NoPath", "Module=NoPath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new world for each case keeps the log check below from seeing messages of earlier
        // lines.
        GenWorld w;
        EXPECT_EQ(VbpAbsPathFun(w.messages, c.project, c.line), c.want);
        EXPECT_TRUE(w.log_lines().empty());
    }
}

// From C:\APP one step up reaches the root. The Form line takes three, so two are surplus, and
// each logs its own pair of messages. The Module line takes two and logs one pair. The path is
// still completed from the root, as if the surplus steps were absent.
TEST(VbpAbsPathFun, StepsPastTheRootAreReportedEachTime) {
    GenWorld w;
    // This overload takes the project path from the context, so it has to be set before the
    // context is made.
    w.a.project.G_ProjPath = "C:\\APP\\MAIN.VBP";
    GenContext ctx = w.context();
    EXPECT_EQ(VbpAbsPathFun(ctx, "Form=..\\..\\..\\A.frm"), "Form=C:\\A.frm");
    EXPECT_EQ(VbpAbsPathFun(ctx, "Module=Tools; ..\\..\\T.bas"), "Module=Tools; C:\\T.bas");
    const std::string moved = "ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ を移動したときの処置が正しくなかったのかもしれません。";
    const std::string form_line = "!0 ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ C:\\APP\\MAIN.VBP の中の行 Form=..\\..\\..\\A.frm の内容が異常です。";
    const std::string module_line = "!0 ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ C:\\APP\\MAIN.VBP の中の行 Module=Tools の内容が異常です。";
    EXPECT_EQ(w.log_lines(), (std::vector<std::string>{form_line, moved, form_line, moved, module_line, moved}));
}

}  // namespace
}  // namespace korvale::generate::form
