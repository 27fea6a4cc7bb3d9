// The rewrite of the project file after a form is generated: the form's
// module lines before the end of the module list, framework modules added and
// switched to the library flavour, the server reference, the title, the
// documentation sub-project, and the files it refuses to touch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/form/project_file.h"
#include "generate/gen_harness.h"
#include "support/test_files.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::generate::form {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using test_support::GenHarness;
using test_support::ReadFileBytes;
using test_support::SjisFileLines;
using Lines = std::vector<std::string>;

// The base is the project file itself, so its last part is dropped before folders are compared.
// For "/home/u/app/APP.VBP" and "/tmp/FR_A" no folder is shared: home, u and app give three "..\",
// then tmp\FR_A. Results are joined with backslashes even for slash paths. Another drive or share,
// or a project directly in the root, gives the path back unchanged. Folder names match without
// regard to case, full-width letters included, and only as whole names, so 売上管理 is not inside 売上.
TEST(RelPathFun, RelativeToTheProjectFolder) {
    struct Case {
        const char* base;
        const char* path;
        const char* want;
    } cases[] = {
        {"C:\\APP\\SRC\\APP.VBP", "C:\\APP\\SRC\\FR_A", "FR_A"},
        {"C:\\APP\\SRC\\APP.VBP", "C:\\APP\\MOD\\FR_A", "..\\MOD\\FR_A"},
        {"C:\\APP\\SRC\\APP.VBP", "c:\\app\\src\\sub\\FR_A", "sub\\FR_A"},
        {"C:\\APP\\SRC\\APP.VBP", "D:\\X\\FR_A", "D:\\X\\FR_A"},
        {"\\\\SV\\SH\\P\\APP.VBP", "\\\\SV\\SH\\Q\\FR_A", "..\\Q\\FR_A"},
        {"\\\\SV\\SH\\P\\APP.VBP", "\\\\OTHER\\SH\\Q\\FR_A", "\\\\OTHER\\SH\\Q\\FR_A"},
        {"C:\\APP.VBP", "C:\\APP\\FR_A", "C:\\APP\\FR_A"},
        {"/home/u/app/APP.VBP", "/home/u/app/FR_A", "FR_A"},
        {"/home/u/app/APP.VBP", "/home/u/mod/FR_A", "..\\mod\\FR_A"},
        {"/home/u/app/APP.VBP", "/tmp/FR_A", "..\\..\\..\\tmp\\FR_A"},
        {"/APP.VBP", "/x/FR_A", "/x/FR_A"},
        // Folder names of double-byte characters.
        {"/home/u/売上/APP.VBP", "/home/u/売上/URIAGE", "URIAGE"},
        {"/home/u/売上/APP.VBP", "/home/u/売上/部品/URIAGE", "部品\\URIAGE"},
        {"/home/u/売上/APP.VBP", "/home/u/仕入/URIAGE", "..\\仕入\\URIAGE"},
        {"/home/u/売上/APP.VBP", "/home/u/売上管理/URIAGE", "..\\売上管理\\URIAGE"},
        {"/home/ｕ/売上/APP.VBP", "/home/Ｕ/売上/URIAGE", "URIAGE"},
        {"C:\\販売\\売上\\APP.VBP", "C:\\販売\\売上\\URIAGE", "URIAGE"},
        {"C:\\販売\\売上\\APP.VBP", "c:\\販売\\仕入\\URIAGE", "..\\仕入\\URIAGE"},
        {"\\\\SV\\共有\\売上\\APP.VBP", "\\\\SV\\共有\\売上\\URIAGE", "URIAGE"},
    };
    for (const Case& c : cases) EXPECT_EQ(RelPathFun(c.base, c.path), c.want) << c.base << " " << c.path;
}

// The done-when project: Visual Basic 5, flavour bas, the framework modules
// and the message library listed, the form FR_Order.frm in the project folder.
const Lines kProject = {
    "Type=Exe",
    "Form=FR_Order.frm",
    "Module=QN_PROC; QN_PROC.BAS",
    "Module=QN_RSMR; QN_RSMR.BAS",
    "Module=QN_MSGL0; QN_MSGL0.BAS",
    "Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX",
    "IconForm=\"FR_Order\"",
    "Startup=\"FR_Order\"",
    "HelpFile=\"\"",
    "ExeName32=\"Order.exe\"",
    "Name=\"Order\"",
};

// Each test works on its own APP.VBP in a fresh folder: write_project lays the file down, rewrite
// runs the generator over it, project reads it back. Settings, analysis flags and the log live in
// h and carry over between rewrites of one test, which the tests of a second form or a later run
// depend on.
struct ProjectFile : ::testing::Test {
    ProjectFile() : h(test_support::FreshTestDir("korvale_vbp_")) {
        h.counts(1, 0, 0, 0, 0, 0);
        h.a.settings.G_TitleStr = "受注入力";
    }
    ~ProjectFile() override {
        std::error_code ec;
        // The read-only test takes the write bits away, and Windows will not delete such a file,
        // so the bit is added back first. The error_code overload keeps a missing file from
        // throwing inside the destructor.
        fs::permissions(vbp(), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(h.dir);
    }

    fs::path vbp() const { return h.dir / "APP.VBP"; }
    // Lines are given in UTF-8, end in CR LF and reach the disk as CP932. Binary mode keeps the CR
    // LF from being translated a second time, and the temporary stream closes at the end of the
    // statement, so the file is complete before a rewrite reads it.
    void write_project(const Lines& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        std::ofstream(vbp(), std::ios::binary) << vb::utf8_to_cp932(text);
    }
    // One rewrite as the driver runs it, committed.
    void rewrite() {
        // A fresh GenState keeps the outputs of an earlier rewrite out of this one. Messages and
        // settings are held outside it and stay, as they do between the forms of one run.
        h.ctx.g = GenState{};
        GenVbp(h.ctx, h.a.settings.G_TitleStr);
        h.commit();
    }
    // Gives decoded lines without their line ends, so a change in the bytes alone would not show
    // here; tests that need an untouched file compare ReadFileBytes instead.
    Lines project() const { return SjisFileLines(vbp()); }

    GenHarness h;
};

// The insertion point is the first end key, here IconForm, and not the last Module line: the
// Object line therefore stays ahead of the new lines. With no Title line present, one is put in
// front of ExeName32. The framework modules are already listed, so nothing is logged.
TEST_F(ProjectFile, ModuleLinesBeforeIconFormAndTheTitle) {
    write_project(kProject);
    rewrite();
    EXPECT_THAT(project(), ElementsAreArray(Lines{
                               "Type=Exe",
                               "Form=FR_Order.frm",
                               "Module=QN_PROC; QN_PROC.BAS",
                               "Module=QN_RSMR; QN_RSMR.BAS",
                               "Module=QN_MSGL0; QN_MSGL0.BAS",
                               "Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX",
                               "Module=Order0001; FR_Order.FPR",
                               "Module=Order0002; FR_Order.PSI",
                               "IconForm=\"FR_Order\"",
                               "Startup=\"FR_Order\"",
                               "HelpFile=\"\"",
                               "Title=\"受注入力\"",
                               "ExeName32=\"Order.exe\"",
                               "Name=\"Order\"",
                           }));
    EXPECT_THAT(h.log_lines(), IsEmpty());
    EXPECT_FALSE(h.a.G_SeriousErr);

    // A second run leaves the file byte for byte.
    const std::string first = ReadFileBytes(vbp());
    rewrite();
    EXPECT_EQ(ReadFileBytes(vbp()), first);
}

// Neither the old folder in ..\OLD\FR_Order.FPR nor the capitals in FR_ORDER.PSI keep the form's
// lines from being recognised; both are taken out and written anew before Startup, while the
// FR_Item lines keep their places. Of the two Title lines only the one after the end key is
// replaced; the one among the modules stays 古い.
TEST_F(ProjectFile, TheFormsOwnLinesAreMovedAndOthersKept) {
    write_project({"Type=Exe", "Module=Order0001; ..\\OLD\\FR_Order.FPR", "Module=Item0001; FR_Item.FPR",
                   "Module=Order0002; FR_ORDER.PSI", "Module=Item0002; FR_Item.PSI", "Title=\"古い\"",
                   "Startup=\"FR_Order\"", "Title=\"古い\""});
    rewrite();
    EXPECT_THAT(project(), ElementsAreArray(Lines{"Type=Exe", "Module=Item0001; FR_Item.FPR",
                                                  "Module=Item0002; FR_Item.PSI", "Title=\"古い\"",
                                                  "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                                                  "Startup=\"FR_Order\"", "Title=\"受注入力\""}));
}

TEST_F(ProjectFile, CompanionsInAnotherFolderGetARelativePath) {
    // G_ModBase is the companions' full path without extension. Taken relative to the folder of
    // APP.VBP it becomes mod\FR_Order, to which .FPR and .PSI are added.
    h.a.G_ModBase = (h.dir / "mod" / "FR_Order").string();
    write_project(kProject);
    rewrite();
    EXPECT_THAT(project(), ::testing::Contains("Module=Order0001; mod\\FR_Order.FPR"));
}

// The framework modules the project lacks come from the program folder, after
// the form's own lines; a second form of the run, and a later run, add none.
TEST_F(ProjectFile, FrameworkModulesFromTheProgramFolderFollowTheFormsLines) {
    // The program path already ends in its separator, so file names are appended directly. Modules
    // added from there are listed with this full path, unlike the form's companions, which get a
    // relative one.
    const std::string& app = h.program;
    fs::create_directories(app);
    // One byte of content is enough for a module to be added: what is in the file plays no part.
    for (const char* file : {"QN_PROC.BAS", "QN_RSMR.BAS", "QN_MSGL0.BAS"}) std::ofstream(app + file) << "x";
    // No Title, ExeName or Name line here, and so no title is expected in the result either.
    write_project({"Type=Exe", "Form=FR_Order.frm", "Form=FR_Item.frm", "IconForm=\"FR_Order\""});
    // The flags say whether the analysis found each framework module, and the text names the
    // message library. All are cleared so that the rewrite has to look for the modules itself.
    h.a.project.G_VbpRef1 = h.a.project.G_VbpRef2 = h.a.project.G_VbpRef3 = false;
    h.a.project.G_VbpRefTxt.clear();
    rewrite();
    const Lines first_form = {"Type=Exe",
                              "Form=FR_Order.frm",
                              "Form=FR_Item.frm",
                              "Module=Order0001; FR_Order.FPR",
                              "Module=Order0002; FR_Order.PSI",
                              "Module=QN_PROC; " + app + "QN_PROC.BAS",
                              "Module=QN_RSMR; " + app + "QN_RSMR.BAS",
                              "Module=QN_MSGL0; " + app + "QN_MSGL0.BAS",
                              "IconForm=\"FR_Order\""};
    EXPECT_THAT(project(), ElementsAreArray(first_form));
    const std::string proj = h.a.project.G_ProjPath;
    EXPECT_THAT(h.log_lines(), ElementsAreArray(Lines{
                                   "!0 プロジェクト " + proj + " の中にモジュール QN_PROC.BAS がありません。",
                                   "モジュール " + app + "QN_PROC.BAS を追加しておきます。",
                                   "!0 プロジェクト " + proj + " の中にモジュール QN_RSMR.BAS がありません。",
                                   "モジュール " + app + "QN_RSMR.BAS を追加しておきます。",
                                   "!0 プロジェクト " + proj + " の中に QN_MSGL0.BAS に相当するモジュールがありません。",
                                   "モジュール " + app + "QN_MSGL0.BAS を追加しておきます。"}));
    // Adding a module also sets its flag, which tells the next form of the same run that the
    // module is there.
    EXPECT_TRUE(h.a.project.G_VbpRef1 && h.a.project.G_VbpRef2 && h.a.project.G_VbpRef3);

    // The second form of the run: its lines before the end of the list.
    const auto form = [&](const std::string& base) {
        // Both values have to change together: G_FormBase gives the module names Item0001 and
        // Item0002, G_ModBase the file names FR_Item.FPR and FR_Item.PSI.
        h.a.form.G_FormBase = base;
        h.a.G_ModBase = (h.dir / ("FR_" + base)).string();
    };
    form("Item");
    rewrite();
    Lines both = first_form;
    // The last line is IconForm, so end() - 1 puts Item's pair after the framework modules that
    // came in with the first form.
    both.insert(both.end() - 1, {"Module=Item0001; FR_Item.FPR", "Module=Item0002; FR_Item.PSI"});
    EXPECT_THAT(project(), ElementsAreArray(both));

    // A later run finds everything listed: each form's lines stay where they
    // stand, and nothing changes.
    const std::string once = ReadFileBytes(vbp());
    h.a.project.G_VbpRefTxt = "QN_MSGL0.";
    // Order's pair stands ahead of the framework modules, not directly before IconForm where new
    // lines go. Lines that are already right must stay put; moving them would make the two forms
    // swap places on each run and change the file every time.
    for (const char* base : {"Order", "Item"}) {
        form(base);
        rewrite();
        EXPECT_EQ(ReadFileBytes(vbp()), once) << base;
    }
    // Still the first rewrite's messages: two lines for each of the three modules.
    EXPECT_EQ(h.log_lines().size(), 6u);

    // A later run whose analysis could not read the added message library
    // finds it listed by name and adds no second line.
    h.a.project.G_VbpRef3 = false;
    h.a.project.G_VbpRefTxt.clear();
    rewrite();
    EXPECT_EQ(ReadFileBytes(vbp()), once);
    EXPECT_EQ(h.log_lines().size(), 6u);
    // The listed QN_MSGL0 line alone turns the flag back on, so the file's own text counts as well
    // as the result of the analysis.
    EXPECT_TRUE(h.a.project.G_VbpRef3);
}

// A framework module that is neither in the project nor in the program
// folder is not listed: the run says once where it belongs.
TEST_F(ProjectFile, FrameworkModulesNotInTheProgramFolderAreToldOnceAndNotListed) {
    const std::string& app = h.program;
    fs::create_directories(app);
    // The file has a lower-case name on disk, yet the line written to the project and the message
    // both use the fixed spelling QN_PROC.BAS.
    std::ofstream(app + "qn_proc.bas") << "x";  // found without regard to case
    write_project({"Type=Exe", "Form=FR_Order.frm", "IconForm=\"FR_Order\""});
    h.a.project.G_VbpRef1 = h.a.project.G_VbpRef2 = h.a.project.G_VbpRef3 = false;
    h.a.project.G_VbpRefTxt.clear();
    rewrite();
    EXPECT_THAT(project(), ElementsAreArray(Lines{"Type=Exe", "Form=FR_Order.frm", "Module=Order0001; FR_Order.FPR",
                                                  "Module=Order0002; FR_Order.PSI",
                                                  "Module=QN_PROC; " + app + "QN_PROC.BAS", "IconForm=\"FR_Order\""}));
    const std::string proj = h.a.project.G_ProjPath;
    // A module that is found takes two lines, the notice and the addition; a missing one takes
    // three, the last naming the folder it belongs in. That makes 2 + 3 + 3 = 8 lines.
    const Lines told = {
        "!0 プロジェクト " + proj + " の中にモジュール QN_PROC.BAS がありません。",
        "モジュール " + app + "QN_PROC.BAS を追加しておきます。",
        "!0 プロジェクト " + proj + " の中にモジュール QN_RSMR.BAS がありません。",
        "モジュール " + app + "QN_RSMR.BAS もないため、プロジェクトファイルに追加できません。",
        "QN_RSMR.BAS をプログラムのフォルダ " + app + " に置くか、プロジェクトに加えてください。",
        "!0 プロジェクト " + proj + " の中に QN_MSGL0.BAS に相当するモジュールがありません。",
        "モジュール " + app + "QN_MSGL0.BAS もないため、プロジェクトファイルに追加できません。",
        "QN_MSGL0.BAS をプログラムのフォルダ " + app + " に置くか、プロジェクトに加えてください。"};
    EXPECT_THAT(h.log_lines(), ElementsAreArray(told));
    EXPECT_TRUE(h.a.project.G_VbpRef1);
    // The flags of the missing modules stay false, so the flags are not what keeps the next
    // rewrite quiet: that a module has been told of is remembered apart from them.
    EXPECT_FALSE(h.a.project.G_VbpRef2 || h.a.project.G_VbpRef3);

    // The next form of the run: nothing more is said or added.
    const std::string once = ReadFileBytes(vbp());
    rewrite();
    EXPECT_EQ(ReadFileBytes(vbp()), once);
    EXPECT_THAT(h.log_lines(), ElementsAreArray(told));
}

TEST_F(ProjectFile, FlavourSwitchesExtensionsReferenceAndWideModule) {
    write_project({"Type=Exe", "Module=QN_PROC; ..\\LIB\\QN_PROC.BAS", "Module=QN_RSMR; ..\\LIB\\QN_RSMR.bas",
                   "Module=QN_MSGL0; ..\\LIB\\QN_MSGL0.BAS", "Module=Util; Util.bas", "Startup=\"FR_Order\""});
    h.shell.G_Lib = "kef";
    h.a.settings.G_WidCompati = "1";
    rewrite();
    // The Reference line goes after all module lines, right before the end key. Its type library
    // id, version and DLL name follow the Visual Basic version, here 5.
    const std::string reference = "Reference=*\\G{7D21A9B4-5E08-4C3F-B1A6-2F90D3E8C5A1}#15.0#0#" + h.windows +
                                  "Qn_dllv5.dll#uxa KORVALE In-process OLE Server V5";
    EXPECT_THAT(project(), ElementsAreArray(Lines{
                               "Type=Exe", "Module=QN_PROC; ..\\LIB\\QN_PROC.KEF", "Module=QN_RSMR; ..\\LIB\\QN_RSMR.KEF",
                               "Module=QN_MSGL0; ..\\LIB\\QN_MSGL0.KEF", "Module=Util; Util.bas",
                               "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                               "Module=QN_WID; " + h.program + "QN_WID.BAS", reference, "Startup=\"FR_Order\""}));

    // Back to bas: the reference and the wide-character module go.
    h.shell.G_Lib = "bas";
    rewrite();
    EXPECT_THAT(project(), ElementsAreArray(Lines{
                               "Type=Exe", "Module=QN_PROC; ..\\LIB\\QN_PROC.BAS", "Module=QN_RSMR; ..\\LIB\\QN_RSMR.BAS",
                               "Module=QN_MSGL0; ..\\LIB\\QN_MSGL0.BAS", "Module=Util; Util.bas",
                               "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                               "Startup=\"FR_Order\""}));
}

// Version 4 has its own type library id and DLL name, and its project ends the module list with
// ProjWinSize. The <win> mark stands in the table for the Windows folder, known only once the
// fixture exists. The unfamiliar extension .OLD is switched like any other.
TEST_F(ProjectFile, ReferenceByVersionAndPqmExtension) {
    struct Case {
        const char* ver;
        const char* end_key;
        const char* reference;
    } cases[] = {
        {"6", "IconForm=\"FR_Order\"",
         "Reference=*\\G{7D21A9B4-5E08-4C3F-B1A6-2F90D3E8C5A1}#16.0#0#<win>Qn_dllv6.dll#uxa KORVALE In-process OLE "
         "Server V6"},
        {"4", "ProjWinSize=1,2,3,4",
         "Reference=*\\G{4B8E07C2-9A13-4F6D-A2E5-C71D08F3B694}#11.0#0#<win>QN_DLL32.dll#uxa KORVALE In-process OLE "
         "Server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        write_project({"Type=Exe", "Module=QN_PROC; QN_PROC.OLD", c.end_key});
        h.shell.G_VbVer = c.ver;
        h.shell.G_Lib = "kef";
        rewrite();
        EXPECT_THAT(project(), ElementsAre("Type=Exe", "Module=QN_PROC; QN_PROC.KEF", "Module=Order0001; FR_Order.FPR",
                                           "Module=Order0002; FR_Order.PSI",
                                           vb::Replace(c.reference, "<win>", h.windows), c.end_key));
    }
    // Edition pqm writes BAS for every flavour but kef.
    write_project({"Type=Exe", "Module=QN_PROC; QN_PROC.KEF", "Startup=\"FR_Order\""});
    // The loop leaves version 4 behind, so the version is set back before the edition is tried.
    h.shell.G_VbVer = "5";
    h.shell.G_Lib = "old";
    h.shell.G_Spec = "pqm";
    rewrite();
    EXPECT_THAT(project(), ::testing::Contains("Module=QN_PROC; QN_PROC.BAS"));
}

// A Name line marks the place for a new title as well as ExeName32: here Name comes first, so the
// title goes before it. The project has no Title line until the first rewrite writes one.
TEST_F(ProjectFile, TitleReplacedInPlaceOrBeforeTheFirstExeName) {
    write_project({"Type=Exe", "IconForm=\"FR_Order\"", "Name=\"Order\"", "ExeName32=\"Order.exe\""});
    rewrite();
    EXPECT_THAT(project(), ElementsAre("Type=Exe", "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                                       "IconForm=\"FR_Order\"", "Title=\"受注入力\"", "Name=\"Order\"",
                                       "ExeName32=\"Order.exe\""));
    h.a.settings.G_TitleStr = "販売";
    rewrite();  // the Title line the first run wrote is replaced in place
    EXPECT_THAT(project(), ::testing::Contains("Title=\"販売\""));
}

// The value stands between quotes on a single line, so a quote would end it early and a line break
// would turn "Reference=x" into a project line of its own. Only the title is refused: the old one
// stays, and the module lines are still written.
TEST_F(ProjectFile, TitleThatWouldBreakTheFileIsRefused) {
    for (const std::string title : {"受注\"入力", "受注\r\nReference=x"}) {
        SCOPED_TRACE(title);
        write_project({"Type=Exe", "Startup=\"FR_Order\"", "Title=\"受注入力\"", "ExeName32=\"a.exe\""});
        h.a.settings.G_TitleStr = title;
        rewrite();
        EXPECT_THAT(project(), ElementsAre("Type=Exe", "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                                           "Startup=\"FR_Order\"", "Title=\"受注入力\"", "ExeName32=\"a.exe\""));
    }
    // The line break appears in the message as the characters \r\n, which keeps the message on one
    // log line.
    EXPECT_THAT(h.log_lines(), ElementsAre("!0 タイトル \"受注\"入力\" にはダブルクォーテーションまたは改行が含まれているため、"
                                           "プロジェクトファイル " + h.a.project.G_ProjPath + " のタイトルは変更しません。",
                                           "!0 タイトル \"受注\\r\\nReference=x\" にはダブルクォーテーションまたは改行が"
                                           "含まれているため、プロジェクトファイル " + h.a.project.G_ProjPath +
                                               " のタイトルは変更しません。"));
}

// A project of some hundred forms keeps all its lines: two module lines a
// form come on top of its form line.
TEST_F(ProjectFile, AProjectOfManyFormsKeepsEveryLine) {
    // Type, 400 times three lines and Startup make 1202 lines; the rewrite adds two, giving 1204.
    // The whole list is compared, so a line lost or moved anywhere shows.
    Lines lines = {"Type=Exe"};
    for (int i = 1; i <= 400; ++i) {
        lines.push_back("Form=F" + std::to_string(i) + ".frm");
        lines.push_back("Module=F" + std::to_string(i) + "0001; F" + std::to_string(i) + ".FPR");
        lines.push_back("Module=F" + std::to_string(i) + "0002; F" + std::to_string(i) + ".PSI");
    }
    lines.push_back("Startup=\"FR_Order\"");
    write_project(lines);
    rewrite();
    EXPECT_FALSE(h.a.G_SeriousErr);
    Lines expected = lines;
    expected.insert(expected.end() - 1, {"Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI"});
    EXPECT_EQ(project(), expected);
    EXPECT_THAT(h.log_lines(), IsEmpty());
}

// With no IconForm, Startup or similar key there is no known end of the module list and so no
// place for the new lines. The whole file is refused as a serious error, not extended at its end.
TEST_F(ProjectFile, AProjectWithoutAnEndKeyIsLeftByteForByte) {
    write_project({"Type=Exe", "Form=FR_Order.frm"});
    const std::string before = ReadFileBytes(vbp());
    rewrite();
    EXPECT_TRUE(h.a.G_SeriousErr);
    EXPECT_EQ(ReadFileBytes(vbp()), before);
    EXPECT_THAT(h.ctx.g.outputs, IsEmpty());
    const Lines log = h.log_lines();
    ASSERT_FALSE(log.empty());
    // Only the first message is pinned down; others may follow it.
    EXPECT_EQ(log.front(), "!0 プロジェクトファイル " + h.a.project.G_ProjPath + " の内容が異常です。");
}

TEST_F(ProjectFile, AReadOnlyProjectIsReportedAndLeft) {
    write_project(kProject);
    // Only the write bits go, so the project can still be read and the refusal comes from writing.
    fs::permissions(vbp(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    rewrite();
    EXPECT_THAT(h.ctx.g.outputs, IsEmpty());
    // Every form's rewrite meets it again: a batch run says it as it ends.
    EXPECT_THAT(h.log_lines(), IsEmpty());
    // Until this call the refusal is only held in the run's messages, which is why the log was
    // empty just before.
    analysis::RunMessagesSay(h.ctx.messages);
    EXPECT_THAT(h.log_lines(), ElementsAre("!0 プロジェクトファイル " + h.a.project.G_ProjPath + " がオープンできません。",
                                           "(書き込みできません。)"));
    // The forms' module lines are missing: the run cannot end as a success.
    EXPECT_TRUE(h.ctx.messages.state.output_failed);
}

// In this format a module is a bare path without "Module=" and a name, so the companions go in as
// two plain paths before ProjWinSize. No title is added, and the message asks for the project to
// be converted.
TEST_F(ProjectFile, OldFormatGetsTheTwoPathsAndAMessage) {
    write_project({"FR_Order.frm", "QN_PROC.BAS", "ProjWinSize=1,2,3,4"});
    h.a.project.G_VbpType = false;
    h.shell.G_VbVer = "4";
    rewrite();
    EXPECT_THAT(project(), ElementsAre("FR_Order.frm", "QN_PROC.BAS", "FR_Order.FPR", "FR_Order.PSI", "ProjWinSize=1,2,3,4"));
    EXPECT_THAT(h.log_lines(), ElementsAre("!0 プロジェクトファイル " + h.a.project.G_ProjPath +
                                           " を Visual Basic 4.0 の新形式に変更してください。"));
}

TEST_F(ProjectFile, ModelCodingLinesOfTheVarnokId) {
    h.a.settings.G_Auxili = "1000000000";
    h.a.settings.G_SpecVarnok = true;
    h.a.settings.G_ModelNo = "3";
    write_project({"Type=Exe", "Module=OrderD03; FR_Order.D31", "Module=OrderD02; FR_Order.D21",
                   "Module=Order0200; Order.DES", "Module=Mdl; FR_Order.DXX", "Module=Other; FR_Other.D31",
                   "Module=X; X.E01", "Startup=\"FR_Order\""});
    rewrite();
    EXPECT_THAT(project(), ElementsAre("Type=Exe", "Module=Other; FR_Other.D31", "Module=X; X.E01",
                                       "Module=Order0001; FR_Order.FPR", "Module=Order0002; FR_Order.PSI",
                                       "Module=OrderD03; FR_Order.D31", "Module=Order0200; Order.DES",
                                       "Startup=\"FR_Order\""));
    // Written again in this run's order, the same.
    const std::string first = ReadFileBytes(vbp());
    rewrite();
    EXPECT_EQ(ReadFileBytes(vbp()), first);
}

TEST_F(ProjectFile, DocumentationSubProject) {
    fs::create_directories(h.dir / "doc");
    // The setting says DOC with a closing backslash while the folder on disk is doc: the copy has
    // to be found without regard to case and with either separator.
    h.a.folders.G_DocVbpPath = (h.dir / "DOC").string() + "\\";
    h.a.settings.G_CheckOpt = "001";
    std::ofstream(h.dir / "FR_Order.frm", std::ios::binary) << "VERSION 5.00\r\nBegin VB.Form FR_Order\r\nEnd\r\n";
    write_project({"Type=Exe", "Form=FR_Order.frm", "Form=Other.frm", "Module=QN_PROC; QN_PROC.BAS",
                   "Module=Util; sub\\Util.bas", "Module=Item0001; FR_Item.FPR", "Module=Item0002; FR_Item.PSI",
                   "Startup=\"FR_Order\"", "Title=\"x\""});
    rewrite();
    // Paths in the copy as VB files write them.
    const std::string d = vb::Replace(h.dir.string(), "/", "\\");
    // The copy lies in another folder, so Other.frm and sub\Util.bas become full paths, while the
    // form, QN_PROC and the FPR companions keep bare names that resolve beside the copy. PSI lines
    // are dropped, Item's included, and this form's module is named FR_Order0001 after its file,
    // not Order0001.
    EXPECT_THAT(SjisFileLines(h.dir / "doc" / "APP.VBP"),
                ElementsAreArray(Lines{"Type=Exe", "Form=FR_Order.frm", "Form=" + d + "\\Other.frm",
                                       "Module=QN_PROC; QN_PROC.BAS", "Module=Util; " + d + "\\sub\\Util.bas",
                                       "Module=Item0001; FR_Item.FPR", "Module=FR_Order0001; FR_Order.FPR",
                                       "Startup=\"FR_Order\"", "Title=\"受注入力\""}));
    // The project itself is unchanged in what the copy changes.
    EXPECT_THAT(project(), ::testing::Contains("Form=Other.frm"));
}


}  // namespace
}  // namespace korvale::generate::form
