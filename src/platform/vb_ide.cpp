/*
 * Simulates window activation and typing for tests. Activate must succeed before SendKeys does,
 * since keys need an active title.
 */
#include "platform/vb_ide.h"

namespace korvale::platform {

void RecordingVbIde::remove_window(const std::string& title) {
    windows_.erase(title);
    // Without its window the title must not go on receiving keys.
    if (active_ == title) active_.clear();
}

bool RecordingVbIde::Activate(const std::string& title) {
    if (!windows_.contains(title)) return false;
    active_ = title;
    events_.push_back({IdeEvent::Kind::Activate, title, false});
    return true;
}

bool RecordingVbIde::SendKeys(const std::string& keys, bool wait) {
    if (active_.empty()) return false;
    events_.push_back({IdeEvent::Kind::SendKeys, keys, wait});
    return true;
}

}  // namespace korvale::platform
