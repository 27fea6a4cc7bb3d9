// A file layer that does something once at a rename, as a person or another
// program meets the run there: before the rename is made (after the run's
// check of the file: the moment an editor's save by rename would slip in),
// or after it (before the next file's check).
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "vb/file_layer.h"

namespace korvale::test_support {

class RenameSeam final : public vb::FileLayer {
public:
    // At the first rename onto a file named to_name.
    RenameSeam(std::string to_name, bool before, std::function<void()> act)
        : to_name_(std::move(to_name)), before_(before), act_(std::move(act)) {}
    int rename(const char* from, const char* to) override {
        return around(to, [&] { return FileLayer::rename(from, to); });
    }
    int rename_with(const char* from, const char* to, unsigned flags) override {
        return around(to, [&] { return FileLayer::rename_with(from, to, flags); });
    }
    bool done() const { return done_; }

private:
    int around(const char* to, const std::function<int()>& call) {
        const bool here = !done_ && std::filesystem::path(to).filename() == to_name_;
        if (here) done_ = true;
        if (here && before_) act_();
        const int result = call();
        const int e = errno;
        if (here && !before_) act_();
        errno = e;
        return result;
    }
    std::string to_name_;
    bool before_;
    std::function<void()> act_;
    bool done_ = false;
};

// An editor's save: the whole file written under another name and renamed
// over it, as most editors save.
inline void SaveByRename(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path temp = file.string() + ".editor-tmp";
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::rename(temp, file);
}

// A save that writes the file in place.
inline void SaveInPlace(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace korvale::test_support
