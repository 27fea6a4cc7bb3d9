// A scratch folder for the tests of the file layer, with what they look at
// in it: a file's bytes, the folder's entries, a file's inode and time.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"
#include "vb/file_layer.h"

namespace korvale::vb::test {

namespace fs = std::filesystem;

class FileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvale-text-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        use_file_layer(nullptr);  // a failing layer a test put in place goes with it
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path put(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string bytes_of(const fs::path& p) { return test_support::ReadFileBytes(p); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Folds a name as a case-blind file system does (ASCII letters only).
    static std::string fold_ascii(std::string_view name) {
        std::string out(name);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }

    // What shows that a file was written anew: its inode and its time.
    struct Identity {
        ino_t inode;
        timespec mtime;
    };
    static Identity identity_of(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return {st.st_ino, st.st_mtim};
    }
    static bool same_identity(const Identity& a, const Identity& b) {
        return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
    }

    fs::path dir_;
};

}  // namespace korvale::vb::test
