/*
 * Turns a VB style into its buttons and default answer, and answers boxes without a person. Both
 * Show methods record the request first; one then prefers a queued answer and checks it against
 * the box's buttons, the other takes the default and reports it to a sink.
 */
#include "platform/message_box.h"

#include <algorithm>
#include <stdexcept>

namespace korvale::platform {

std::vector<int> message_box_buttons(int style) {
    switch (style & 7) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

int message_box_default_answer(int style) {
    const std::vector<int> buttons = message_box_buttons(style);
    // Bits 8 and 9 hold the default's index: 4 + 256 gives 1, so a yes/no box answers vbNo; 4 +
    // 512 gives 2, past its two buttons, and falls back to vbYes.
    const std::size_t index = static_cast<std::size_t>((style >> 8) & 3);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int ScriptedMessageBox::Show(const std::string& prompt, int style, const std::string& caption) {
    shown_.push_back({prompt, style, caption});
    if (answers_.empty()) return message_box_default_answer(style);
    const int answer = answers_.front();
    answers_.pop_front();
    const std::vector<int> buttons = message_box_buttons(style);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
        throw std::logic_error("scripted answer " + std::to_string(answer) +
                               " is no button of a box of style " + std::to_string(style) + ": " +
                               prompt);
    }
    return answer;
}

int BatchMessageBox::Show(const std::string& prompt, int style, const std::string& caption) {
    shown_.push_back({prompt, style, caption});
    const int answer = message_box_default_answer(style);
    if (sink_) sink_(shown_.back(), answer);
    return answer;
}

}  // namespace korvale::platform
