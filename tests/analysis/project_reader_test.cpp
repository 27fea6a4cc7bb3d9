/*
 * Checks how a VB project file is read: which lines become members, which members are offered as
 * forms, how member paths are resolved, and what is reported when a file is refused. A test takes
 * a fixture or writes a project into the scratch folder, passes it to VbpRead, usually through
 * open(), and then compares the project state, the run error, the list of offered forms and the
 * messages shown. The state outlives a call of open() while the error does not, so a test that
 * reads several projects resets the state where leftovers would matter. Path resolution and the
 * end-key check are also called directly, without a project file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "analysis/project_reader.h"
#include "formread_harness.h"
#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

using formread_test::formread_fixtures;
using formread_test::ReaderTest;
namespace fs = std::filesystem;

class ProjectReaderTest : public ReaderTest {
protected:
    // Sets the path and folder the way VbpRead expects them: the folder is plain text that ends in
    // a slash, because member paths are built onto it. Only the error is replaced here; proj and
    // offered keep what an earlier call left in them.
    void open(const fs::path& vbp) {
        proj.G_ProjPath = vbp.string();
        proj.G_ProjDir = vbp.parent_path().string() + "/";
        err = RunError{};
        VbpRead(proj, err, m, hooks);
    }
    // A project file in the scratch folder: lines in Shift-JIS with CR LF.
    fs::path write_vbp(const std::vector<std::string>& lines, const std::string& name = "P.vbp") {
        // The last line gets its CR LF too, so a file written here never ends in the middle of a
        // line.
        std::string bytes;
        for (const std::string& l : lines) bytes += vb::utf8_to_cp932(l) + "\r\n";
        write_bytes(scratch / name, bytes);
        return scratch / name;
    }
    // Expected member paths are compared as strings, not as fs::path, so the separator must be
    // exactly the one slash added here.
    std::string s(const std::string& rel) const { return scratch.string() + "/" + rel; }

    // Not reset by open(). Title relies on that to plant an old value, while the tests that
    // compare whole member lists assign a new ProjectState between projects.
    ProjectState proj;
    RunError err;
};

TEST_F(ProjectReaderTest, VisualBasic5Project) {
    const fs::path dir = formread_fixtures() / "sales";
    open(dir / "Sales.vbp");
    ASSERT_FALSE(err.failed()) << err.G_RunErrText;
    const std::string d = dir.string() + "/";
    EXPECT_EQ(proj.G_Module, (std::vector<std::string>{d + "frmA.frm", d + "modB.bas"}));
    // The form is in both lists but the .bas module is in G_Module alone: being a member is not
    // enough to be offered.
    EXPECT_EQ(offered, (std::vector<std::string>{d + "frmA.frm"}));
    EXPECT_TRUE(proj.G_VbpType);
    EXPECT_EQ(proj.G_ProjTitle, "Sales");
    EXPECT_FALSE(proj.G_VbpRef1);
    EXPECT_TRUE(shown().empty());
}

// A keyed list takes members by the key at the very start of the line, so " Form=b.frm" with its
// leading blank is passed over, and so are UserControl, PropertyPage and Designer lines, though
// they do make the list a keyed one. In a plain list the whole line is the member:
// "ResFile32=\"r.res\"" goes into G_Module as it stands, while the Type line and the blank line
// give nothing.
TEST_F(ProjectReaderTest, MemberListForms) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool keyed;
        std::vector<std::string> modules;  // relative to the project folder
        std::vector<std::string> offered;
    } cases[] = {
        {"a Form line as the first line", {"Form=a.frm", "IconForm=\"a\""}, true, {"a.frm"}, {"a.frm"}},
        {"keyed by a Reference line",
         {"Type=Exe", "Reference=*\\G{0}#2.0#0#x.tlb#OLE", "Form=a.frm", "UserDocument=d.dob", "Object={1}; c.ocx",
          "Startup=\"a\""},
         true,
         {"a.frm", "d.dob"},
         {"a.frm", "d.dob"}},
        {"a key that is not at the start of its line",
         {"Type=Exe", "Form=a.frm", " Form=b.frm", "Startup=\"a\""}, true, {"a.frm"}, {"a.frm"}},
        {"a Name line does not end the list of VB 5",
         {"Type=Exe", "Form=a.frm", "Name=\"P\"", "Module=M; m.bas", "IconForm=\"a\""}, true, {"a.frm", "m.bas"},
         {"a.frm"}},
        {"a plain list",
         {"Type=Exe", "ResFile32=\"r.res\"", "a.frm", "M.BAS", "", "ICONFORM=\"a\""}, false,
         {"ResFile32=\"r.res\"", "a.frm", "M.BAS"}, {"a.frm"}},
        // VB 5 and 6 list user controls, property pages and designers too.
        {"keyed by a UserControl line",
         {"Type=Control", "UserControl=Ctl.ctl", "Form=a.frm", "Startup=\"(None)\""}, true, {"a.frm"}, {"a.frm"}},
        {"keyed by a PropertyPage line",
         {"Type=Control", "PropertyPage=Page.pag", "Form=a.frm", "Startup=\"(None)\""}, true, {"a.frm"}, {"a.frm"}},
        {"keyed by a Designer line",
         {"Type=Exe", "designer=Rpt.Dsr", "Form=a.frm", "Module=M; m.bas", "Startup=\"a\""}, true,
         {"a.frm", "m.bas"}, {"a.frm"}},
    };
    for (const Case& c : cases) {
        offered.clear();
        // Without a fresh state and an empty offered list, members of the case before could stand
        // in the vectors compared below.
        proj = ProjectState{};
        open(write_vbp(c.lines));
        ASSERT_FALSE(err.failed()) << c.what << ": " << err.G_RunErrText;
        EXPECT_EQ(proj.G_VbpType, c.keyed) << c.what;
        std::vector<std::string> modules, offers;
        // The table holds names relative to the project folder; the scratch folder differs from
        // run to run, so the full paths are built here.
        for (const auto& x : c.modules) modules.push_back(s(x));
        for (const auto& x : c.offered) offers.push_back(s(x));
        EXPECT_EQ(proj.G_Module, modules) << c.what;
        EXPECT_EQ(offered, offers) << c.what;
    }
}

// The value may stand with or without quotes, and the key in either case. Blanks around the quoted
// text go, blanks inside it stay: title=  "販売 管理"  gives 販売 管理.
TEST_F(ProjectReaderTest, Title) {
    struct Case {
        std::vector<std::string> tail;
        const char* title;
    } cases[] = {
        {{}, ""},
        {{"Title=\"\""}, ""},
        {{"Title=Sales"}, "Sales"},
        {{"HelpFile=\"\"", "title=  \"販売 管理\"  "}, "販売 管理"},
    };
    for (const Case& c : cases) {
        // The tail is added after the IconForm line, which ends the member list, so the title is
        // found only if reading goes on past that end.
        std::vector<std::string> lines{"Type=Exe", "Form=a.frm", "IconForm=\"a\""};
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        // With an old title planted, the case without a Title line shows that the reader empties
        // the field; otherwise it would pass even if the field were never touched.
        proj.G_ProjTitle = "old";
        open(write_vbp(lines));
        ASSERT_FALSE(err.failed());
        EXPECT_EQ(proj.G_ProjTitle, c.title);
    }
}

TEST_F(ProjectReaderTest, FrameworkLibrariesAndModelModules) {
    open(write_vbp({"Type=Exe", "Module=QN_PROC; lib\\qn_proc.kef", "Module=QN_RSMR; Qn_Rsmr.Old",
                    "Module=ZB_Model; ..\\x\\zb_model.bas", "Startup=\"Sub Main\""}));
    ASSERT_FALSE(err.failed());
    // Both flags are set although the files are called qn_proc.kef and Qn_Rsmr.Old: neither the
    // case nor an extension other than .BAS hides a framework library. The size of 3 below shows
    // that these modules still stay in the member list.
    EXPECT_TRUE(proj.G_VbpRef1);
    EXPECT_TRUE(proj.G_VbpRef2);
    EXPECT_EQ(proj.G_Module.size(), 3u);
    EXPECT_EQ(texts_with_style(64),
              (std::vector<std::string>{"Rv_Model.bas はモデルモジュールですので、モジュール名を変更してください。"}));
}

// A generated project of 800 forms lists a form, its library and its
// item-table module each: 2,400 member lines and more are read whole.
TEST_F(ProjectReaderTest, MemberListOfAnyLength) {
    std::vector<std::string> lines{"Type=Exe", "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#x.tlb#OLE"};
    std::vector<std::string> modules;
    for (int i = 0; i < 800; ++i) {
        const std::string n = "F" + std::to_string(i);
        lines.push_back("Form=" + n + ".frm");
        lines.push_back("Module=" + n + "0001; " + n + ".FPR");
        lines.push_back("Module=" + n + "0002; " + n + ".PSI");
        // The extensions run in the order of the three lines above, since the comparison with
        // G_Module checks order as well as content. In all 800 * 3 + 1 = 2401 members are
        // expected, with QN_PROC.BAS last.
        for (const char* ext : {".frm", ".FPR", ".PSI"}) modules.push_back(s(n + ext));
    }
    lines.insert(lines.end(), {"Module=QN_PROC; QN_PROC.BAS", "IconForm=\"F0\"", "Title=\"Big\""});
    modules.push_back(s("QN_PROC.BAS"));
    open(write_vbp(lines));
    ASSERT_FALSE(err.failed()) << err.G_RunErrText;
    EXPECT_EQ(proj.G_Module, modules);
    // Of the three members of a form only the .frm is offered, hence 800 and not 2400.
    EXPECT_EQ(offered.size(), 800u);
    EXPECT_TRUE(proj.G_VbpRef1);
    EXPECT_EQ(proj.G_ProjTitle, "Big");
}

// Two codes tell the refusals apart: 16385 when the file cannot be opened as a regular file, 16386
// when it was opened but its content is not accepted as a project.
TEST_F(ProjectReaderTest, FilesThatAreNoProject) {
    // A form module: no end key.
    const fs::path form = formread_fixtures() / "forms" / "FR_Example.frm";
    open(form);
    EXPECT_EQ(err.G_RunErr, 16386);
    EXPECT_EQ(err.G_RunErrText, form.string() + " は、プロジェクトファイルとはみなせません。");

    // A long list of files without the end of a member list: none of its
    // lines is taken for a member, and no form is offered.
    std::vector<std::string> list;
    // Every one of these lines would be a member in a real project. As the end key never comes,
    // forms must not be offered while the lines are still being read, but only once the list is
    // known to be complete.
    for (int i = 0; i < 3000; ++i) list.push_back("Form=f" + std::to_string(i) + ".frm");
    offered.clear();
    proj = ProjectState{};
    open(write_vbp(list, "List.vbp"));
    EXPECT_EQ(err.G_RunErr, 16386);
    EXPECT_TRUE(proj.G_Module.empty());
    EXPECT_TRUE(offered.empty());

    open(scratch / "Missing.vbp");
    EXPECT_EQ(err.G_RunErr, 16385);
    EXPECT_EQ(err.G_RunErrText, "プロジェクトファイル " + (scratch / "Missing.vbp").string() +
                                    " がオープンできません。\r\n(ファイルが見つかりません)");

    // What is no regular file is refused at once with the open message: a
    // folder, a named pipe nobody writes to, a device.
    fs::create_directory(scratch / "Dir.vbp");
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a reader
    // that does not look at the file type first would hang here instead of failing. /dev/zero is
    // the other trap: it can be opened, but its data never ends.
    ASSERT_EQ(::mkfifo((scratch / "Pipe.vbp").c_str(), 0600), 0);
    const struct {
        fs::path path;
        const char* reason;
    } refused[] = {{scratch / "Dir.vbp", "ファイルではなくフォルダです"},
                   {scratch / "Pipe.vbp", "通常のファイルではありません"},
                   {"/dev/zero", "通常のファイルではありません"}};
    for (const auto& r : refused) {
        open(r.path);
        EXPECT_EQ(err.G_RunErr, 16385) << r.path;
        EXPECT_EQ(err.G_RunErrText, "プロジェクトファイル " + r.path.string() + " がオープンできません。\r\n(" +
                                        r.reason + ")");
    }

    // Bytes that are not Shift-JIS: the file and the line are named.
    const fs::path bad = formread_fixtures() / "sales" / "BadBytes.vbp";
    open(bad);
    EXPECT_EQ(err.G_RunErr, 16386);
    // Only the path and the line number, here 3, are compared; the wording after them is left
    // open.
    EXPECT_NE(err.G_RunErrText.find(bad.string() + "(3): "), std::string::npos) << err.G_RunErrText;
}

TEST_F(ProjectReaderTest, PathResolution) {
    struct Case {
        const char* dir;
        const char* path;
        const char* full;
        int messages;
    } cases[] = {
        {"C:\\P\\Q\\", "..\\R\\a.frm", "C:\\P\\R\\a.frm", 0},
        {"C:\\P\\Q\\", "..\\..\\..\\a.frm", "C:\\a.frm", 1},
        {"C:\\P\\Q\\", "..\\..\\..\\..\\a.frm", "C:\\a.frm", 2},
        {"C:\\P\\Q\\", "\\\\srv\\share\\a.frm", "\\\\srv\\share\\a.frm", 0},
        {"C:\\P\\Q\\", "D:\\a.frm", "D:\\a.frm", 0},
        {"C:\\P\\Q\\", "d:a.frm", "d:a.frm", 0},
        {"C:\\P\\Q\\", "sub\\a.frm", "C:\\P\\Q\\sub\\a.frm", 0},
        {"C:\\P\\Q\\", ".\\a.frm", "C:\\P\\Q\\a.frm", 0},
        {"\\\\srv\\share\\P\\", "..\\..\\a.frm", "\\\\srv\\a.frm", 0},
        {"\\\\srv\\share\\P\\", "..\\..\\..\\a.frm", "\\\\srv\\a.frm", 1},
        {"/nonexistent-korvale/x/", "..\\..\\..\\a.frm", "/a.frm", 1},  // above the host root
        {"/nonexistent-korvale/x/", "..\\y\\b.bas", "/nonexistent-korvale/y/b.bas", 0},
        {"/nonexistent-korvale/x/", "sub\\b.bas", "/nonexistent-korvale/x/sub/b.bas", 0},
        // One spelling for a member however it is written: "." and a name
        // followed by ".." are taken out, as Windows reads the path.
        {"/nonexistent-korvale/x/", ".\\TOKUI.FRM", "/nonexistent-korvale/x/TOKUI.FRM", 0},
        {"/nonexistent-korvale/x/", "./sub/./b.bas", "/nonexistent-korvale/x/sub/b.bas", 0},
        {"/nonexistent-korvale/x/", "sub\\..\\a.frm", "/nonexistent-korvale/x/a.frm", 0},
        {"/nonexistent-korvale/x/", "sub\\\\b.bas", "/nonexistent-korvale/x/sub/b.bas", 0},
        {"/nonexistent-korvale/x/", ".\\..\\y\\b.bas", "/nonexistent-korvale/y/b.bas", 0},
        {"/nonexistent-korvale/x/", "sub\\..\\..\\..\\..\\a.frm", "/a.frm", 1},
        {"/nonexistent-korvale/x/", "\\nonexistent-korvale\\..\\..\\b.bas", "/b.bas", 0},
        {"/nonexistent-korvale/x/", ".hidden\\..b.bas", "/nonexistent-korvale/x/.hidden/..b.bas", 0},
        {"C:\\P\\Q\\", "sub\\..\\.\\..\\R\\a.frm", "C:\\P\\R\\a.frm", 0},
        // From the root: of the drive, or of this machine's file system.
        {"C:\\P\\Q\\", "\\LIB\\a.bas", "C:\\LIB\\a.bas", 0},
        {"/nonexistent-korvale/x/", "/nonexistent-korvale/lib/QN_PROC.BAS", "/nonexistent-korvale/lib/QN_PROC.BAS", 0},
        {"/nonexistent-korvale/x/", "\\nonexistent-korvale\\lib\\b.bas", "/nonexistent-korvale/lib/b.bas", 0},
    };
    for (const Case& c : cases) {
        box.clear_shown();
        // The project path is set as well as the folder because the message text quotes it.
        proj.G_ProjPath = std::string(c.dir) + "P.VBP";
        proj.G_ProjDir = c.dir;
        const std::string line = std::string("Form=") + c.path;
        EXPECT_EQ(VbpPathResolve(c.path, line, proj, m), c.full) << c.dir << " " << c.path;
        // The count is asserted before the texts, since the loop below would pass without checking
        // anything if no message had been shown.
        ASSERT_EQ(shown().size(), static_cast<std::size_t>(c.messages)) << c.dir << " " << c.path;
        for (const auto& b : shown()) {
            EXPECT_EQ(b.style, 64);
            EXPECT_EQ(b.prompt, "プロジェクトファイル " + proj.G_ProjPath + " の中の行 " + line +
                                    " の内容が異常です。\r\n" +
                                    "プロジェクトファイルを移動したときの処置が正しくなかったのかもしれません。");
        }
        // The project-file writer asks without a line: no message.
        box.clear_shown();
        EXPECT_EQ(VbpPathResolve(c.path, "", proj, m), c.full);
        EXPECT_TRUE(shown().empty());
    }
}

// The version decides which keys end the member list: Name and ProjWinSize do for "4" but IconForm
// does not, while for "5" IconForm does and Name does not. The key matches in either case, yet the
// equals sign must follow it directly.
TEST_F(ProjectReaderTest, EndKey) {
    EXPECT_TRUE(VbpEndKeyChk("IconForm=\"a\"", "5"));
    EXPECT_TRUE(VbpEndKeyChk("STARTUP=\"a\"", "6"));
    EXPECT_FALSE(VbpEndKeyChk("Name=\"a\"", "5"));
    EXPECT_TRUE(VbpEndKeyChk("Name=\"a\"", "4"));
    EXPECT_TRUE(VbpEndKeyChk("ProjWinSize=1,2", "4"));
    EXPECT_FALSE(VbpEndKeyChk("IconForm=\"a\"", "4"));
    EXPECT_FALSE(VbpEndKeyChk("IconForm", "5"));
    EXPECT_FALSE(VbpEndKeyChk("IconForm =\"a\"", "5"));  // the key is not trimmed
}

// A project as the VB 6 IDE writes it, read on Linux: LF line ends, member
// paths in another case than the files on disk, a Japanese file name, and
// modules in a folder beside the project's.
TEST_F(ProjectReaderTest, RealWorldProject) {
    const fs::path dir = formread_fixtures() / "quirks" / "proj";
    open(dir / "Quirks.vbp");
    ASSERT_FALSE(err.failed()) << err.G_RunErrText;
    const std::string d = dir.string() + "/";
    const std::string shared = (formread_fixtures() / "quirks").string() + "/shared/";
    // The expected paths are spelled as on disk, not as in the project file, and the folder beside
    // the project's appears without any ".." left in it.
    EXPECT_EQ(proj.G_Module, (std::vector<std::string>{d + "forms/FR_Quirk.frm", d + "受注入力.frm",
                                                       shared + "Common.bas", shared + "QN_PROC.BAS"}));
    EXPECT_EQ(offered, (std::vector<std::string>{d + "forms/FR_Quirk.frm", d + "受注入力.frm"}));
    EXPECT_TRUE(proj.G_VbpType);
    EXPECT_TRUE(proj.G_VbpRef1);
    EXPECT_EQ(proj.G_ProjTitle, "受注システム");
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProjectReaderTest, RelativeProjectFolder) {
    write_vbp({"Type=Exe", "Module=M; ..\\lib\\m.bas", "IconForm=\"a\""}, "proj/P.vbp");
    write_bytes(scratch / "lib" / "M.BAS", "x");
    const fs::path cwd = fs::current_path();
    // The relative project path only means something against the current folder, so the scratch
    // folder is made current for the time of the read.
    fs::current_path(scratch);
    proj.G_ProjPath = "proj/P.vbp";
    proj.G_ProjDir = "proj/";
    VbpRead(proj, err, m, hooks);
    // The old folder is restored before the first assertion: ASSERT_FALSE leaves the test on
    // failure, and later tests would then run in the scratch folder.
    fs::current_path(cwd);
    ASSERT_FALSE(err.failed()) << err.G_RunErrText;
    // The current folder is reported with symbolic links resolved, so the scratch path is resolved
    // the same way before comparing. The project line says m.bas, but the file found on disk is
    // M.BAS, and its spelling wins.
    EXPECT_EQ(proj.G_Module, (std::vector<std::string>{fs::weakly_canonical(scratch).string() + "/lib/M.BAS"}));
    EXPECT_TRUE(shown().empty());

    // A project file named without a folder lies in the current folder.
    proj.G_ProjPath = "P.vbp";
    proj.G_ProjDir = "";
    // The root already ends in a slash; adding another would give "//a.frm".
    const std::string cwd_text = cwd.string() == "/" ? "/" : cwd.string() + "/";
    EXPECT_EQ(VbpPathResolve("a.frm", "", proj, m), cwd_text + "a.frm");
    // A hundred steps are meant to be more than the depth of the folder the tests run in, so the
    // climb ends at the root.
    std::string climb;
    for (int i = 0; i < 100; ++i) climb += "..\\";
    EXPECT_EQ(VbpPathResolve(climb + "a.frm", "Form=x", proj, m), "/a.frm");
    // The number of messages depends on how deep the current folder lies, so it is only checked
    // that there are some.
    EXPECT_FALSE(shown().empty());
}

}  // namespace
}  // namespace korvale::analysis
