/*
 * Checks FormDocCopy, which writes a shortened copy of a form module under the same file name into
 * a documentation folder. Each test places a form in the scratch folder, runs the copy and
 * compares bytes and recorded boxes. The forms must stay as they were, so several tests look at
 * the source as well as at the copy.
 */
#include <gtest/gtest.h>

#include "analysis/form_doc_copy.h"
#include "modscan_harness.h"

namespace korvale::analysis::modscan_test {
namespace {

using ::testing::ElementsAre;

class FormDocCopyTest : public ScanHarness {
protected:
    void SetUp() override {
        ScanHarness::SetUp();
        doc = dir / "doc";
        fs::create_directories(doc);
        doc_path = doc.string() + "\\";  // as the INI folder keys are kept
    }
    // Reads without any conversion. A file that cannot be opened gives an empty string, not a
    // failure.
    static std::string bytes_of(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path doc;
    std::string doc_path;
};

TEST_F(FormDocCopyTest, CopiesDescriptionAttributesAndHandMadeProcedures) {
    const std::string form = fixture("DOCFORM.FRM");
    FormDocCopy(m, doc_path, form);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(bytes_of(doc / "DOCFORM.FRM"), bytes_of(fixture_modules() / "DOCFORM.expected"));
    // The form itself is untouched.
    EXPECT_EQ(bytes_of(form), bytes_of(fixture_modules() / "DOCFORM.FRM"));
}

// A form that writes Ⅰ both ways (IBM FA 4A, NEC 87 54): the copy keeps each
// line's own bytes.
TEST_F(FormDocCopyTest, CopiedLinesKeepTheirBytesWhenTheFormUsesBothFormsOfACharacter) {
    const std::string form = (dir / "TWO.FRM").string();
    // Both byte pairs decode to one character, and encoding that character again can yield only
    // one of them. The copy therefore has to carry the bytes of the line and not its re-encoded
    // text.
    const std::string bytes =
        "VERSION 5.00\r\nBegin VB.Form FR_Two\r\n   Caption = \"\xFA\x4A\"\r\n   Tag = \"\x87\x54\"\r\nEnd\r\n"
        "Sub X() 'HANDMADE\r\n    A = \"\x87\x54\xFA\x4A\"\r\nEnd Sub\r\n";
    {
        // The unnamed stream is destroyed at the end of this statement, so the file is complete
        // before the copy reads it.
        std::ofstream(form, std::ios::binary) << bytes;
    }
    FormDocCopy(m, doc_path, form);
    EXPECT_TRUE(boxes().empty());
    const std::string copy = bytes_of(doc / "TWO.FRM");
    for (const char* line : {"   Caption = \"\xFA\x4A\"\r\n", "   Tag = \"\x87\x54\"\r\n", "    A = \"\x87\x54\xFA\x4A\"\r\n"})
        EXPECT_NE(copy.find(line), std::string::npos) << line;
}

TEST_F(FormDocCopyTest, FaultsAreReportedAndEndTheCopy) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* message;  // after "KORVALE ﾌｫｰﾑ <path>"
        // A wrong version is found before the copy is begun. The other faults show up further on,
        // and the part written by then stays in the folder.
        bool copy_written;
    } cases[] = {
        {"version 6", {"VERSION 6.00", "Begin VB.Form FR_ABC", "End"}, " が Visual Basic 5.0 の形式に合っていません｡ ",
         false},
        {"ends inside a block", {"VERSION 5.00", "Begin VB.Form FR_ABC", "   Begin VB.TextBox HD_Qty"},
         " の内容が正しくありません。", true},
        {"End before Begin", {"VERSION 5.00", "End", "Begin VB.Form FR_ABC", "End"}, " の内容が正しくありません。", true},
        {"ends inside a procedure",
         {"VERSION 5.00", "Begin VB.Form FR_ABC", "End", "Sub X() 'HANDMADE", "    Beep"},
         " の内容が正しくありません。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.clear_shown();
        // Removes the copy of the round before, so that the check below speaks of this round.
        fs::remove(doc / "F.FRM");
        const std::string form = write_module("F.FRM", c.lines);
        FormDocCopy(m, doc_path, form);
        EXPECT_THAT(boxes(), ElementsAre("KORVALE ﾌｫｰﾑ " + form + c.message));
        EXPECT_EQ(fs::exists(doc / "F.FRM"), c.copy_written);
    }
}

TEST_F(FormDocCopyTest, CopyNeverReplacesTheFormItself) {
    const std::string form = fixture("DOCFORM.FRM");
    // Here source and target are one file, and opening it for output would destroy the form.
    FormDocCopy(m, dir.string() + "/", form);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("元のフォームと同じファイル"), std::string::npos);
    EXPECT_EQ(bytes_of(form), bytes_of(fixture_modules() / "DOCFORM.FRM"));
}

TEST_F(FormDocCopyTest, UnsetFolderMakesNoCopy) {
    const std::string form = fixture("DOCFORM.FRM");
    const fs::path cwd = fs::current_path();
    // An unset folder must not turn into a relative path. With doc as the current folder such a
    // copy would land there and be seen; the old folder is put back before the checks, since it is
    // shared by the whole process.
    fs::current_path(doc);
    for (const char* unset : {"", "\\", "/"}) FormDocCopy(m, unset, form);
    fs::current_path(cwd);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(fs::is_empty(doc));
}

TEST_F(FormDocCopyTest, MissingFormIsReportedByTheOpen) {
    FormDocCopy(m, doc_path, (dir / "NONE.FRM").string());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("がオープンできません。"), std::string::npos);
    // A failed open of the form leaves no empty copy behind.
    EXPECT_FALSE(fs::exists(doc / "NONE.FRM"));
}

}  // namespace
}  // namespace korvale::analysis::modscan_test
