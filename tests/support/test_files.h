// Per-test scratch folders and whole-file reads for tests that write files.
// Header only, using the vb library alone, which every test binary links.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::test_support {

// A fresh, empty folder for the running test:
// <temp>/<prefix><process id>_<test name><suffix>.  Any folder left there by an
// earlier run is removed first.
inline std::filesystem::path FreshTestDir(const std::string& prefix, const std::string& suffix = "") {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The bytes of a file; "" when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a Shift-JIS file with CR LF, in UTF-8 (no empty last line for
// the final CR LF).
inline std::vector<std::string> SjisFileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines = vb::Split(vb::cp932_to_utf8(ReadFileBytes(file)), "\r\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace korvale::test_support
