/*
 * Checks how SmrGetPrm cuts a line in place: the text before the first blank goes into the token,
 * and the line keeps what follows the run of blanks. A table tries single cuts, a loop repeats the
 * call until the token comes back empty, and the last test expects vb::SystemError for a line that
 * begins with a blank.
 */
#include "runtime/smr_get_prm.h"

#include <gtest/gtest.h>

#include "vb/errors.h"

namespace korvale::runtime {
namespace {

struct CutCase {
    const char* line;
    const char* token;
    const char* rest;
};

TEST(SmrGetPrmTest, CutsTheFirstTokenAndTheBlanksAfterIt) {
    const CutCase cases[] = {
        {"HD_DataC 0003 numb ", "HD_DataC", "0003 numb "},
        {"a    b ", "a", "b "},          // a run of blanks separates like one
        {"last ", "last", ""},           // blank is the last character
        {"last     ", "last", ""},       // only blanks after the token
        {"noblank", "", "noblank"},      // no blank: empty token, line kept
        {"", "", ""},
        {"漢字 ｶﾅ ", "漢字", "ｶﾅ "},     // multi-byte characters stay whole
    };
    for (const auto& c : cases) {
        // The old text shows that a call finding no blank empties the token instead of leaving it
        // as it was.
        std::string token = "old";
        std::string line = c.line;
        SmrGetPrm(token, line);
        EXPECT_EQ(token, c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(SmrGetPrmTest, WalksALineTokenByToken) {
    std::string line = "Obj  =  HD_Name 0003 ";
    std::string token;
    std::vector<std::string> tokens;
    while (true) {
        SmrGetPrm(token, line);
        if (token.empty()) break;
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"Obj", "=", "HD_Name", "0003"}));
    EXPECT_EQ(line, "");
}

TEST(SmrGetPrmTest, LeadingBlankIsAnInternalErrorWithTheCallersNumber) {
    std::string token;
    std::string line = " x ";
    try {
        SmrGetPrm(token, line);
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "SmrGetPrm に");
        EXPECT_EQ(e.number(), 181);
    }
    try {
        // The same line is used again, so the first error must have left its leading blank in
        // place. The third argument replaces 181 as the error's number.
        SmrGetPrm(token, line, 311);
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.number(), 311);
    }
}

}  // namespace
}  // namespace korvale::runtime
