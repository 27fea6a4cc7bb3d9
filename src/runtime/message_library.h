// The framework's message module: the message box wrapper QN_MsgBox, the
// message library QN_MsgLibrary that turns a screen's message code into a box,
// a message-line text or a plain answer, and the stop routine QN_Stop.
// QN_SystemError is in runtime/system_error.h: it throws vb::SystemError, which
// main() alone catches, shows (style 48) and logs before it ends the program.
//
// The library keeps no state: it reads and writes the caller's screen record,
// the shell's values, and reports through the services it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "runtime/system_error.h"

namespace korvale::runtime {

// The caption a box gets when its caller gives none (the program's title).
inline constexpr const char* kDefaultCaption = "KORVALE";

// Exit status of a run that was stopped or aborted.
inline constexpr int kExitAborted = 1;
// Exit status of a run that went to its end after a serious error was reported.
inline constexpr int kExitSeriousError = 2;

// What the message library reaches besides the screen record.
struct MessageLibrary {
    ShellValues& shell;
    ShellHooks& hooks;  // MsgBoxLog for logged boxes, SessionFinish, SetLamp
    platform::MessageBox& box;
    platform::Sound& sound;
    // The screen's message line (QN_StatusOut): text in a colour.  Empty: no
    // message line.
    std::function<void(QN_PP& pp, const std::string& text, Long color)> status_out = {};
};

// Shows a box and returns the button pressed.  Buttons defaults to OK only,
// Title to the program's caption.
Long QN_MsgBox(platform::MessageBox& box, const std::string& Prompt, Integer Buttons = 0,
               const std::optional<std::string>& Title = std::nullopt);

// Shows the message of MsgCode (case-insensitive) for the screen of pp; true
// when the caller must not go on (a question not answered OK, or "Current").
// error_text is the platform's text of the current error, quoted by
// "HardcopyError" only.
Boolean QN_MsgLibrary(MessageLibrary& lib, QN_PP& pp, const std::string& MsgCode,
                      const std::string& error_text = {});

// Stops the program at once: no confirmation, no log line.
[[noreturn]] void QN_Stop();

}  // namespace korvale::runtime
