#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "file_folder_fixture.h"
#include "vb/atomic_replace.h"

namespace korvale::vb {
namespace {

using replacing::FileState;
using replacing::state_of;
using replacing::still_as;

class FileStateTest : public test::FileFolderTest {
protected:
    // Gives the file the time t, so that its identity stays as it was after
    // a change of its bytes.
    static void set_time(const fs::path& p, const timespec& t) {
        const timespec times[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
    }
};

// A text of `size` bytes, none equal to its neighbour.
std::string text_of(std::size_t size) {
    std::string t;
    for (std::size_t i = 0; i < size; ++i) t += static_cast<char>('A' + i % 26);
    return t;
}

// A file changed right before the run read it cannot be told by its identity
// (its time may not move at a change that follows at once): it is compared by
// the hash of its bytes, which must see any change that keeps its size and
// time, wherever it lies in the text.
TEST_F(FileStateTest, AChangeThatKeepsTheIdentityIsSeenByTheBytes) {
    // 83 bytes: two runs of 32, a word of 8 and three single bytes.
    const std::string long_text = text_of(83);
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::size_t, unsigned char>> flips;  // byte, bits
        std::vector<std::pair<std::size_t, std::size_t>> swaps;    // two bytes exchanged
    };
    const std::vector<Case> cases = {
        {"nothing changed", long_text, {}, {}},
        {"the first byte", long_text, {{0, 0x01}}, {}},
        {"a byte of the last word of a run of 32", long_text, {{31, 0x20}}, {}},
        {"the top bit of a word and of the same word of the next run", long_text, {{7, 0x80}, {39, 0x80}}, {}},
        {"the top bit of two words of one run", long_text, {{7, 0x80}, {15, 0x80}}, {}},
        {"a byte of the word after the runs", long_text, {{70, 0x04}}, {}},
        {"the last byte", long_text, {{82, 0x40}}, {}},
        {"two neighbouring bytes exchanged", long_text, {}, {{40, 41}}},
        {"the first bytes of two words of one run exchanged", long_text, {}, {{0, 8}}},
        {"a text shorter than a word, its last byte", "ab\r\n", {{3, 0x01}}, {}},
        {"a text of one byte", "a", {{0, 0x02}}, {}},
    };
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A time ahead of the clock: the identity cannot be trusted, however long the test takes.
    const timespec ahead{now.tv_sec + 3600, 123456789};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = put("F" + std::to_string(++n) + ".BAS", c.text);
        set_time(p, ahead);
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        const FileState state = state_of(st, c.text);
        ASSERT_TRUE(state.racy);
        ASSERT_TRUE(state.hash.has_value());

        std::string changed = c.text;
        for (const auto& [at, bits] : c.flips) changed[at] = static_cast<char>(changed[at] ^ bits);
        for (const auto& [a, b] : c.swaps) std::swap(changed[a], changed[b]);
        {
            // Written in place: the same inode and size.
            std::ofstream out(p, std::ios::binary | std::ios::in | std::ios::out);
            out << changed;
        }
        set_time(p, ahead);
        const bool unchanged = c.flips.empty() && c.swaps.empty();
        ASSERT_EQ(changed == c.text, unchanged) << "the case changes nothing";
        EXPECT_EQ(still_as(p, state), unchanged);
    }
}

}  // namespace
}  // namespace korvale::vb
