// The reasons of system errors as the messages give them.
#include "vb/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace korvale::vb::io {
namespace {

TEST(ErrnoReason, TheFaultsAFileMeetsAreToldInJapanese) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "ファイルが見つかりません"},
        {EACCES, "アクセスが拒否されました"},
        {EIO, "ディスクの入出力エラーです"},
        {ENOSPC, "ディスクの空きが足りません"},
        {EDQUOT, "ディスクの使用量の上限を超えています"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ENAMETOOLONG, "ファイル名またはパスが長すぎます"},
        {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
        {EISDIR, "ファイルではなくフォルダです"},
        {ENOTDIR, "パスの途中にフォルダでないものがあります"},
        {EMFILE, "開いているファイルが多すぎます"},
        {ENFILE, "システム全体で開いているファイルが多すぎます"},
        {EXDEV, "別のファイルシステムへは移せません"},
        {ENOLCK, "ロックを使えません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::strerrorname_np(c.error));
        EXPECT_EQ(errno_reason(c.error), c.reason);
    }
}

// No reason reaches a message in the system's English; one without a text
// of its own still names the error, so that it can be looked up.
TEST(ErrnoReason, EveryErrorHasAJapaneseReasonThatNamesAnUnknownOne) {
    for (int e = 1; e < 134; ++e) {
        const std::string reason = errno_reason(e);
        SCOPED_TRACE(std::to_string(e) + " " + reason);
        EXPECT_NE(reason, std::strerror(e));
        EXPECT_TRUE(static_cast<unsigned char>(reason.front()) >= 0x80);
        if (reason.starts_with("システムのエラーです")) {
            const char* name = ::strerrorname_np(e);
            EXPECT_EQ(reason, "システムのエラーです (" + (name ? std::string(name) : "errno " + std::to_string(e)) + ")");
        }
    }
    EXPECT_EQ(errno_reason(EBADMSG), "システムのエラーです (EBADMSG)");
    EXPECT_EQ(errno_reason(9999), "システムのエラーです (errno 9999)");
}

}  // namespace
}  // namespace korvale::vb::io
