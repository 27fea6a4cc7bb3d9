/*
 * Records each request, then takes the oldest queued choice; a queued nullopt and an empty queue
 * both read as cancelled.
 */
#include "platform/open_dialog.h"

namespace korvale::platform {

std::optional<std::string> ScriptedOpenDialog::Show(const OpenDialogRequest& request) {
    shown_.push_back(request);
    if (choices_.empty()) return std::nullopt;
    std::optional<std::string> choice = std::move(choices_.front());
    choices_.pop_front();
    return choice;
}

}  // namespace korvale::platform
