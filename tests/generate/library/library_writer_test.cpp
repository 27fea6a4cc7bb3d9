// The per-screen library module's header and declarations by library flavour,
// item colours and user documents, the selection-list flag, and the
// documentation copy beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/form/library_call_list.h"
#include "generate/library/library_writer.h"
#include "generate/gen_harness.h"
#include "support/test_files.h"

namespace korvale::generate {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using test_support::GenHarness;

// Stands in for the routines: shows where they come.
void routines_here(GenContext& ctx) { ctx.out().print("'<routines>"); }

// The done-when form: 7 head items, 15 body items per row over 20 rows, no
// extended body, 2 tail items.
struct LibraryWriter : ::testing::Test {
    // These counts give the array bounds expected below: 7 + 15 * 20 + 2 = 309 cells, the first
    // term of CP_Order and the bound of CL_Order, and 7 + 15 + 2 = 24 items, the bound of
    // CQ_Order.
    LibraryWriter() : h(test_support::FreshTestDir("korvale_lib_")) { h.counts(7, 15, 20, 0, 0, 2); }
    // Google Test builds a fixture for each test, so every test starts with a new directory and
    // leaves none behind.
    ~LibraryWriter() override { fs::remove_all(h.dir); }

    std::string lib_path() const { return h.a.G_ModBase + ".FPR"; }
    std::vector<std::string> write() {
        // The sink is opened before GenLib0001 runs, and the returned lines are read from this
        // sink, so a documentation copy opened during the run does not show up in the result.
        OutputSink& out = OpenOutput(h.ctx, lib_path());
        GenLib0001(h.ctx, lib_path(), routines_here);
        return GenHarness::lines_of(out);
    }

    GenHarness h;
};

TEST_F(LibraryWriter, HeaderAndDeclarationsByFlavour) {
    struct Case {
        const char* lib;
        const char* item_color;
        bool user_doc;
        std::vector<std::string> declarations;
    } cases[] = {
        {"bas", "0", false,
         {"Public PP_Order As clsPP", "Public CP_Order(309 + 15 + 0 + 1) As clsCP", "Public CQ_Order(24) As String"}},
        {"kef", "0", false,
         {"Public PP_Order As clsPP", "Public CP_Order(309 + 15 + 0 + 1) As clsCP", "Public CQ_Order(24) As String"}},
        {"old", "1", false,
         {"Public PP_Order As QN_PP", "Public CP_Order(309 + 15 + 0 + 1) As QN_CP", "Public CL_Order(309) As Integer",
          "Public CQ_Order(24) As String"}},
        {"bas", "1", true,
         {"Public RF_Order As FR_Order", "Public PP_Order As clsPP", "Public CP_Order(309 + 15 + 0 + 1) As clsCP",
          "Public CL_Order(309) As Integer", "Public CQ_Order(24) As String"}},
    };
    // ItemColor "1" adds the CL_ array, "old" changes the class names to QN_PP and QN_CP, and a
    // user document puts an RF_ variable in front of the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + " ItemColor " + c.item_color + (c.user_doc ? " user document" : ""));
        // Clears what the previous row left in the generator state; the harness itself, with its
        // counts, is kept.
        h.ctx.g = GenState{};
        h.shell.G_Lib = c.lib;
        h.a.settings.G_ItemColor = c.item_color;
        h.a.form.G_UserDoc = c.user_doc;
        // With a user document the code reaches the form through the variable RF_Order, which is
        // why that row also expects its declaration.
        h.a.form.G_FormRef = c.user_doc ? "RF_Order" : "FR_Order";
        std::vector<std::string> want = {"Attribute VB_Name = \"Order0001\"", "Option Explicit", kNoticeComment, "'",
                                         "'単プロジェクトごとの共通ライブラリ"};
        want.insert(want.end(), c.declarations.begin(), c.declarations.end());
        want.push_back("");
        // The marker comes after the declarations and one blank line, which pins the point where
        // GenLib0001 calls the routine writer it was handed.
        want.push_back("'<routines>");
        EXPECT_THAT(write(), ElementsAreArray(want));
    }
}

TEST_F(LibraryWriter, WholeModuleWithItsRoutinesLoads) {
    OutputSink& out = OpenOutput(h.ctx, lib_path());
    // The real routine writer replaces the marker here, so this test opens the sink itself instead
    // of using write().
    GenLib0001(h.ctx, lib_path(), form::LibRoutines);
    // After the run the current output must still be the library, so that whatever is printed next
    // goes there.
    EXPECT_EQ(h.ctx.g.G_OutNo, &out);
    EXPECT_THAT(h.check({"FR_Order.FPR"}), IsEmpty());
    EXPECT_EQ(GenHarness::lines_of(out).front(), "Attribute VB_Name = \"Order0001\"");
}

TEST_F(LibraryWriter, TheFirstItemWithASelectionListRoutineSetsTheFlag) {
    struct Case {
        const char* what;
        std::vector<bool> slist;  // per item-table entry
        bool flag;
    } cases[] = {
        {"none", {false, false, false}, false},
        {"the second", {false, true, false}, true},
        // Only the form's items count: 24 of them.
        {"past the items", std::vector<bool>(24, false), false},
    };
    // Puts a flagged entry at index 24. The form's 24 items are entries 0 to 23, so this one lies
    // just past them and must not set the flag.
    cases[2].slist.push_back(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset the flag set by "the second" would still be true in the row after it.
        h.ctx.g = GenState{};
        // item() works on the same table in every row, so the entries of the previous row have to
        // go first.
        h.a.items.G_Item.clear();
        for (std::size_t i = 0; i < c.slist.size(); ++i) {
            if (c.slist[i]) {
                h.item(static_cast<vb::Integer>(i), "HD_Item" + std::to_string(i), {analysis::kFlagSList});
            } else {
                h.item(static_cast<vb::Integer>(i), "HD_Item" + std::to_string(i), {analysis::kFlagOpen});
            }
        }
        write();
        EXPECT_EQ(h.ctx.g.G_ScrLibFlag, c.flag);
    }
}

TEST_F(LibraryWriter, DocumentationCopyIsNamedAfterTheFormFile) {
    // A form whose file name differs from its form name.
    h.a.G_ModBase = (h.dir / "ORDERS").string();
    fs::create_directories(h.dir / "doc");
    // The setting says DOC while the directory on disk is doc. The copy is expected under doc, so
    // the folder is found in any case and the name on disk is used.
    h.a.folders.G_DocVbpPath = (h.dir / "DOC").string() + "\\";
    h.a.settings.G_ItemColor = "1";
    h.ctx.g.G_DocCopy = true;
    const std::vector<std::string> lib = write();

    const OutputSink* copy = h.ctx.g.G_DocNo;
    // Stops the test here on null, as the lines below dereference the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path(), h.dir / "doc" / "ORDERS.FPR");
    // The copy takes its module name from the file base ORDERS, while the library keeps Order from
    // the form. It has the same header and declarations but ends at the blank line: the routines
    // marker reaches the library alone.
    EXPECT_THAT(GenHarness::lines_of(*copy),
                ElementsAreArray(std::vector<std::string>{
                    "Attribute VB_Name = \"ORDERS0001\"", "Option Explicit", kNoticeComment, "'",
                    "'単プロジェクトごとの共通ライブラリ", "Public PP_Order As clsPP",
                    "Public CP_Order(309 + 15 + 0 + 1) As clsCP", "Public CL_Order(309) As Integer",
                    "Public CQ_Order(24) As String", ""}));
    EXPECT_EQ(lib.front(), "Attribute VB_Name = \"Order0001\"");
    EXPECT_EQ(lib.back(), "'<routines>");
    // The request stays on when the folder was found; the two tests below show it switched off.
    EXPECT_TRUE(h.ctx.g.G_DocCopy);
}

TEST_F(LibraryWriter, DocumentationFolderMissingGivesOneWarningAndTheSameLibrary) {
    // The baseline is written without a documentation copy, and the number of sinks it opened is
    // kept for the comparison below.
    const std::vector<std::string> plain = write();
    const std::size_t outputs = h.ctx.g.outputs.size();

    h.a.folders.G_DocVbpPath = (h.dir / "NOSUCH").string() + "\\";
    h.ctx.g.G_DocCopy = true;
    // A missing folder must not change the library by a single line.
    EXPECT_EQ(write(), plain);
    // The generator switches the request off itself, so later steps that test G_DocCopy do not
    // look for a copy.
    EXPECT_FALSE(h.ctx.g.G_DocCopy);
    // The state is not reset between the two runs, so their sinks add up: twice the first count
    // means that the second run opened no extra one.
    EXPECT_EQ(h.ctx.g.outputs.size(), 2 * outputs);  // no copy among them
    EXPECT_THAT(h.log_lines(), ElementsAreArray(std::vector<std::string>{
                                   "!0 INI ファイルの DocVbpPath の指定 " + h.a.folders.G_DocVbpPath +
                                   " に誤りがあるために、ﾄﾞｷｭﾒﾝﾀ向け ﾓｼﾞｭｰﾙ の生成ができません。"}));
}

TEST_F(LibraryWriter, DocumentationCopyNeverTakesThePlaceOfTheLibrary) {
    // Points the documentation folder at the harness's own directory, where a copy with the
    // library's base name would land on the library file. The path ends in "/" here, not in a
    // backslash as above.
    h.a.folders.G_DocVbpPath = h.dir.string() + "/";
    h.ctx.g.G_DocCopy = true;
    write();
    EXPECT_FALSE(h.ctx.g.G_DocCopy);
    // The one sink is the library, so the copy was given up before a file was opened for it.
    EXPECT_EQ(h.ctx.g.outputs.size(), 1u);
}

}  // namespace
}  // namespace korvale::generate
