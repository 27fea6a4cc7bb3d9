#include "vb/errors.h"

#include <gtest/gtest.h>

namespace korvale::vb {

TEST(FileErrorTest, NamesFileAndLine) {
    EXPECT_STREQ(FileError("/p/A.FRM", 12, "bad byte").what(), "/p/A.FRM(12): bad byte");
    EXPECT_STREQ(FileError("/p/A.FRM", 0, "cannot open").what(), "/p/A.FRM: cannot open");
}

}  // namespace korvale::vb
