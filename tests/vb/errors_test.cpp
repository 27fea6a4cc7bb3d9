/*
 * Pins the exact message texts that FileError and SystemError build from their arguments.
 */
#include "vb/errors.h"

#include <gtest/gtest.h>

namespace korvale::vb {

TEST(FileErrorTest, NamesFileAndLine) {
    EXPECT_STREQ(FileError("/p/A.FRM", 12, "bad byte").what(), "/p/A.FRM(12): bad byte");
    EXPECT_STREQ(FileError("/p/A.FRM", 0, "cannot open").what(), "/p/A.FRM: cannot open");
}

}  // namespace korvale::vb

namespace korvale::vb {

TEST(SystemErrorTest, FullTextNamesRoutineAndNumber) {
    SystemError e("QN_Change に", 100);
    EXPECT_STREQ(e.what(), "QN_Change にエラーがあります (System Error100)。ご連絡をお願いいたします。");
    EXPECT_EQ(e.number(), 100);
}

}  // namespace korvale::vb
