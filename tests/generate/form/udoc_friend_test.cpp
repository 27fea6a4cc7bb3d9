// The Friend wrappers of a user document, each once and at its place by name.
#include <gtest/gtest.h>

#include "generate/gen_world.h"
#include "generate/form/udoc_friend.h"

namespace korvale::generate::form {
namespace {

using testing::GenWorld;

// The wrappers written for each key in turn, as the text printed per key.
std::vector<std::string> written(bool user_doc, const std::vector<std::string>& keys) {
    GenWorld w;
    w.form("DOC1.DOB", "FR_Doc", user_doc);
    GenContext ctx = w.context();
    OpenOutput(ctx, w.dir / "DOC1.DOB");
    UDocFriendFlags flags{};
    std::vector<std::string> out;
    std::size_t seen = 0;
    for (const std::string& key : keys) {
        GenUDocFriend(ctx, flags, key);
        const std::string all = vb::cp932_to_utf8(ctx.out().bytes());
        out.push_back(all.substr(seen));
        seen = all.size();
    }
    return out;
}

std::string text(std::initializer_list<std::vector<std::string>> wrappers) {
    std::string all;
    for (const std::string& line : testing::Lines(wrappers)) all += line + "\r\n";
    return all;
}

const std::string kActiveControl = text({testing::kActiveControlWrapper});
const std::string kControls = text({testing::kControlsWrapper});
const std::string kHwnd = text({testing::kHwndWrapper});
const std::string kHyperLink = text({testing::kHyperLinkWrapper});
const std::string kMousePointer = text({testing::kMousePointerWrapper});
const std::string kPrintForm = text({testing::kPrintFormWrapper});

TEST(GenUDocFriend, EachWrapperOnceBeforeTheFirstNameAfterIt) {
    EXPECT_EQ(written(true, {"CM_", "SS_", "___"}),
              (std::vector<std::string>{kActiveControl, kControls + kHwnd + kHyperLink + kMousePointer + kPrintForm,
                                        ""}));
    // The key "HWND" is not after "HWND"; a hand-written HwndCheck is.
    EXPECT_EQ(written(true, {"HWND", "HWNDCHECK()", "HWND() AS LONG 'GENERATED."}),
              (std::vector<std::string>{kActiveControl + kControls, kHwnd, ""}));
    EXPECT_EQ(written(true, {"BD_", "BD_", "___"}),
              (std::vector<std::string>{kActiveControl, "", kControls + kHwnd + kHyperLink + kMousePointer + kPrintForm}));
}

TEST(GenUDocFriend, AFormGetsNone) { EXPECT_EQ(written(false, {"___"}), std::vector<std::string>{""}); }

}  // namespace
}  // namespace korvale::generate::form
