// A batch run's documentation held to its end outside memory.
#include "tools/doc/doc_spool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "vb/errors.h"

namespace korvale::tools {
namespace {

namespace fs = std::filesystem;

class DocSpoolTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_support::FreshTestDir("korvale_doc_spool_"); }
    void TearDown() override { fs::remove_all(dir_); }

    DocFile doc(const std::string& name, const std::string& before, const std::string& after) const {
        return {(dir_ / (name + ".DOC")).string(), name + ".FRM", (dir_ / "P.VBP").string(), before, after};
    }

    fs::path dir_;
};

// Each form's reports leave memory and come back as they were, in any order;
// the scratch file leaves no name in the folder.
TEST_F(DocSpoolTest, TheReportsComeBackAsTheyWere) {
    DocSpool spool;
    const std::vector<DocFile> docs = {doc("A", "前の表\r\n", "後の表\r\nその二\r\n"), doc("B", "", "after only\r\n"),
                                       doc("C", std::string(100000, 'x') + "\r\n", "")};
    std::vector<DocSpool::Held> held;
    for (const DocFile& d : docs) held.push_back(spool.hold(d));
    for (const DocSpool::Held& h : held) {
        EXPECT_TRUE(h.spooled);
        EXPECT_EQ(h.doc.before.capacity() + h.doc.after.capacity(), 2 * std::string().capacity());
    }
    EXPECT_TRUE(fs::is_empty(dir_));
    for (std::size_t i : {2u, 0u, 1u}) {
        spool.restore(held[i]);
        EXPECT_EQ(held[i].doc.path, docs[i].path);
        EXPECT_EQ(held[i].doc.G_FormFile, docs[i].G_FormFile);
        EXPECT_EQ(held[i].doc.before, docs[i].before);
        EXPECT_EQ(held[i].doc.after, docs[i].after);
    }
}

// Where no scratch file can be made the reports stay in memory; a report the
// scratch file no longer gives back is a failure that names the form's file.
TEST_F(DocSpoolTest, WithoutAScratchFileTheReportsStayAndALostOneIsNamed) {
    DocSpool nowhere;
    DocSpool::Held kept = nowhere.hold({(dir_ / "NO" / "A.DOC").string(), "A.FRM", "P.VBP", "before\r\n", "after\r\n"});
    EXPECT_FALSE(kept.spooled);
    EXPECT_EQ(kept.doc.before, "before\r\n");
    nowhere.restore(kept);
    EXPECT_EQ(kept.doc.after, "after\r\n");

    DocSpool spool;
    DocSpool::Held lost = spool.hold(doc("B", "before\r\n", "after\r\n"));
    ASSERT_TRUE(lost.spooled);
    spool.clear();
    try {
        spool.restore(lost);
        FAIL() << "restored from a scratch file that is gone";
    } catch (const vb::FileError& e) {
        EXPECT_EQ(e.path(), (dir_ / "B.DOC").string());
    }
}

}  // namespace
}  // namespace korvale::tools
