#include "platform/open_dialog.h"

namespace korvale::platform {

std::optional<std::string> ScriptedOpenDialog::Show(const std::string& filter,
                                                    const std::string& initial_dir,
                                                    const std::string& title) {
    shown_.push_back({filter, initial_dir, title});
    if (choices_.empty()) return std::nullopt;
    std::optional<std::string> choice = std::move(choices_.front());
    choices_.pop_front();
    return choice;
}

}  // namespace korvale::platform
