// The help window frmMsgBox2: a small modeless window in front of the main
// screen that shows multi-line texts, word-wrapped by display columns.
//
// HelpMsgShow serves two uses: help and advice texts for the item under the
// cursor (help mode: empty caption, light-yellow background, the product's help
// caption) and progress texts of long operations (message mode: the caller's
// caption, white, placed over the main screen).  The window's timer TimerWork
// does short deferred steps by work id: 1 ends a wait (the end of a run waits
// through it), 98 gives the focus back to the main screen, 99 shows the window
// and gives it the focus.
//
// Sizes and places are in twips.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/form.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::shell {

// The help window's values, which the ready-for-input hook and the end of a
// run also use.
struct HelpWindowState {
    vb::Boolean G_HelpMode = false;  // a help text is shown (not a message text)
    vb::Integer G_HelpWorkId = 0;    // pending work of TimerWork: 0, 1, 98 or 99
    vb::Boolean HelpShown = false;   // the window has been shown once
};

// Work ids of TimerWork.
inline constexpr vb::Integer kHelpWorkWait = 1;
inline constexpr vb::Integer kHelpWorkFocusMain = 98;
inline constexpr vb::Integer kHelpWorkShow = 99;

inline constexpr long kHelpBackHelp = 0x80FFFF;     // light yellow
inline constexpr long kHelpBackMessage = 0xFFFFFF;  // white

// A text wrapped for the window: lines of at most 44 display columns (a line
// that fits 46 columns with its CR LF is kept whole), each ended by CR LF, and
// the number of lines.
struct WrappedHelpText {
    std::string text;
    vb::Integer lines = 0;
};
WrappedHelpText HelpTextWrap(std::string_view text);

class HelpWindow {
public:
    // main_form: the main screen FR_QNVB (its place, and the focus goes back to it).
    HelpWindow(platform::Desktop& desktop, platform::Form& main_form, const runtime::ShellValues& shell,
               HelpWindowState& state);
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    platform::Form& form() { return form_; }
    platform::Control& label() { return *label_; }
    platform::Control& timer() { return *timer_; }
    HelpWindowState& state() { return state_; }
    // The window's back colour (the label is transparent over it).
    long BackColor() const { return back_color_; }

    // Loads the window without showing it (the start-up's first tick).
    void load();

    // An empty Text hides the window; an empty Caption selects help mode.
    void HelpMsgShow(const std::string& Text, const std::string& Caption);
    void hide();

    // Waits ms milliseconds through work id 1, letting window events run.  On
    // the virtual clock the time passes at once.
    void wait(int ms);

private:
    void start_timer(vb::Integer work_id, int interval);
    void on_timer();
    void on_key_down(int& keycode, int shift);
    void focus_main();

    platform::Desktop& desktop_;
    platform::Form& main_;
    const runtime::ShellValues& shell_;
    HelpWindowState& state_;
    platform::Form form_;
    platform::Control* label_;
    platform::Control* timer_;
    long back_color_ = kHelpBackMessage;
};

}  // namespace korvale::shell
