#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/file_store.h"

namespace korvale::shell {

// Where a run reads and replaces the users' files: the store in use, which
// the session chooses as the run starts (the disk at once, or a batch run's
// replacements held back to its end), and in which one form's generation
// puts the store that records it for as long as it runs.
class RunFiles final : public vb::FileStore {
public:
    explicit RunFiles(vb::FileStore& first) : in_use_(&first) {}
    void use(vb::FileStore& store) { in_use_ = &store; }
    vb::FileStore& in_use() const { return *in_use_; }
    bool uses(const vb::FileStore& store) const { return in_use_ == &store; }

    std::string read(const std::filesystem::path& path) override { return in_use_->read(path); }
    bool holds(const std::filesystem::path& path) override { return in_use_->holds(path); }
    vb::PathInfo look(const std::filesystem::path& path, bool follow_link = true) override {
        return in_use_->look(path, follow_link);
    }
    int read_fault(const std::filesystem::path& path) override { return in_use_->read_fault(path); }
    std::optional<std::string> folder_entry(const std::string& folder, std::string_view name,
                                            vb::FoldName fold) override {
        return in_use_->folder_entry(folder, name, fold);
    }
    bool remove(const std::filesystem::path& path) override { return in_use_->remove(path); }
    bool holds_back() const override { return in_use_->holds_back(); }
    void begin_form(std::string_view label) override { in_use_->begin_form(label); }
    void replace(const std::vector<vb::FileText>& texts) override { in_use_->replace(texts); }
    std::string sync_folders() override { return in_use_->sync_folders(); }
    std::vector<vb::replacing::LeftFile> take_left_files() override { return in_use_->take_left_files(); }

private:
    vb::FileStore* in_use_;
};

}  // namespace korvale::shell
