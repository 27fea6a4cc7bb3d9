// Date digits, storage length and the date edit expression.
#include <gtest/gtest.h>

#include "generate/gen_world.h"
#include "generate/library/emit_helpers.h"

namespace korvale::generate {
namespace {

using testing::GenWorld;

TEST(DateDigitCount, CountsWhatIsNoSeparator) {
    EXPECT_EQ(DateDigitCount("yy.mm.dd"), 6);
    EXPECT_EQ(DateDigitCount("hh:mm:ss"), 6);
    EXPECT_EQ(DateDigitCount("yyyy/mm/dd"), 8);
    // The two ideographs count like letters: four, one, two and one make 8.
    EXPECT_EQ(DateDigitCount("ggee年mm月"), 8);
    EXPECT_EQ(DateDigitCount(""), 0);
}

// A run's start counts only the digits before it: mm in yyyy/mm/dd starts at 5, not 6. Left$
// serves a first run that a separator closes, Mid$ the run that ends the format, even from
// position 1. Each separator becomes a literal of its own, so two slashes give two.
TEST(DateEditExpr, RunsOfDigitsAndTheSeparatorsBetweenThem) {
    struct Case {
        const char* format;
        const char* expr;
    } cases[] = {
        {"yyyy/mm/dd", "Left$(DBItem$, 4) & \"/\" & Mid$(DBItem$, 5, 2) & \"/\" & Mid$(DBItem$, 7, 2)"},
        {"hh:mm", "Left$(DBItem$, 2) & \":\" & Mid$(DBItem$, 3, 2)"},
        {"yyyymmdd", "Mid$(DBItem$, 1, 8)"},
        {"yyyy//mm", "Left$(DBItem$, 4) & \"/\" & \"/\" & Mid$(DBItem$, 5, 2)"},
        {"/mm", "\"/\" & Mid$(DBItem$, 1, 2)"},
        {"99-", "Left$(DBItem$, 2) & \"-\""},
        {"yy.mm.dd", "Left$(DBItem$, 2) & \".\" & Mid$(DBItem$, 3, 2) & \".\" & Mid$(DBItem$, 5, 2)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DateEditExpr(c.format), c.expr) << c.format;
}

// The right length column wins when it is filled, otherwise the left one counts. Class M halves
// the length and drops the remainder, so 21 gives 10, unless the last argument is true. In the
// status-code form a date or time counts the digits of its format instead, so yyyy/mm/dd gives 8
// although the columns say 10 and 6.
TEST(DBLengthFun, StorageLengthOfARow) {
    struct Case {
        const char* what;
        const char* type;
        const char* length1;
        const char* length2;
        const char* cls;
        const char* format;
        bool status_code_form;
        const char* without;  // "" for Null
        const char* with;
    } cases[] = {
        {"double-byte text", "名称", "20", "", "M", "", false, "10", "20"},
        {"odd width", "名称", "21", "", "M", "", false, "10", "21"},
        {"right column first", "コード", "10", "6", "A", "", false, "6", "6"},
        {"no class", "コード", "10", "", "", "", false, "10", "10"},
        {"date, status-code form", "日付", "10", "6", "0", "yyyy/mm/dd", true, "8", "8"},
        {"date, other forms", "日付", "10", "8", "0", "yyyy/mm/dd", false, "8", "8"},
        {"time, status-code form", "時刻", "5", "", "0", "hh:mm", true, "4", "4"},
        {"date without a format", "日付", "10", "", "0", "", true, "10", "10"},
        {"no length at all", "コード", "", "", "A", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenWorld w;
        w.cell(0, testing::kTypeNm, c.type);
        w.cell(0, testing::kLength1, c.length1);
        w.cell(0, testing::kLength2, c.length2);
        w.cell(0, testing::kClass, c.cls);
        w.cell(0, testing::kFormatCh, c.format);
        // Aux1 is "1" for all rows, so this switch alone selects the status-code form.
        w.a.settings.G_SpecVarnok = c.status_code_form;
        w.a.settings.G_Auxili = "1000000000";
        const vb::Variant without = DBLengthFun(w.qnvb, w.a.settings, 0);
        const vb::Variant with = DBLengthFun(w.context(), 0, true);
        // Null is turned into the empty string that stands for it in the table.
        EXPECT_EQ(vb::IsNull(without) ? "" : vb::CStr(without), c.without);
        EXPECT_EQ(vb::IsNull(with) ? "" : vb::CStr(with), c.with);
    }
    // VARNOK without the option character Aux1 is no status-code form.
    GenWorld w;
    w.cell(0, testing::kTypeNm, "日付");
    w.cell(0, testing::kLength1, "10");
    w.cell(0, testing::kFormatCh, "yyyy/mm/dd");
    w.a.settings.G_SpecVarnok = true;
    w.a.settings.G_Auxili = "0100000000";
    // The left length column is returned here, not the 8 digits of the format.
    EXPECT_EQ(vb::CStr(DBLengthFun(w.qnvb, w.a.settings, 0)), "10");
}

}  // namespace
}  // namespace korvale::generate
