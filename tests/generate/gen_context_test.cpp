// The call-style texts of a form by library flavour.
#include <gtest/gtest.h>

#include "generate/library/gen_context.h"

namespace korvale::generate {
namespace {

// Compares the five texts that MakeCallStyle returns with a table of expected ones, all for the
// base name Order. The rows for bas and old expect the same texts although their flags differ. For
// kef the flag switches the last three texts from the (PP_Order form to the _Order form, while the
// first two stay as they are.
TEST(MakeCallStyle, RecordAndClassStyles) {
    struct Case {
        const char* lib;
        bool opt1;
        CallStyle want;
    } cases[] = {
        {"bas", false, {"_Order(", "QN_Controls(PP_Order.CtB ", "_Order(", "_Order", "_Order()"}},
        {"old", true, {"_Order(", "QN_Controls(PP_Order.CtB ", "_Order(", "_Order", "_Order()"}},
        {"kef", false,
         {"(PP_Order, ", "PP_Order.TheControls(1 ", "(PP_Order, ", "(PP_Order)", "(PP_Order)"}},
        {"kef", true, {"(PP_Order, ", "PP_Order.TheControls(1 ", "_Order(", "_Order", "_Order()"}},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows run through the same five expectations.
        SCOPED_TRACE(std::string(c.lib) + (c.opt1 ? " opt1" : ""));
        CallStyle s = MakeCallStyle("Order", c.lib, c.opt1);
        EXPECT_EQ(s.G_CallArgs, c.want.G_CallArgs);
        EXPECT_EQ(s.G_CtlExpr, c.want.G_CtlExpr);
        EXPECT_EQ(s.G_CallArgs2, c.want.G_CallArgs2);
        EXPECT_EQ(s.G_CallNoArgs2, c.want.G_CallNoArgs2);
        EXPECT_EQ(s.G_CallEmpty2, c.want.G_CallEmpty2);
    }
}

}  // namespace
}  // namespace korvale::generate
