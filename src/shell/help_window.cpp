#include "shell/help_window.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/keys.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr int kLineWidth = 44;         // display columns of a wrapped line
constexpr int kWholeLineWidth = 46;    // a line with its CR LF that is kept whole
constexpr int kLineHeight = 240;
constexpr int kLabelMargin = 945;      // window height less label height
constexpr int kMessageTopOffset = 2000;
constexpr int kMessageLeftOffset = 1700;

vb::Long width_of(char32_t c) {
    std::string s;
    vb::append_code_point(s, c);
    return vb::LenWid(s);
}

std::string help_caption(const runtime::ShellValues& shell) {
    return shell.G_Spec == "pqm" || shell.G_Spec == "uxa" ? "ｕｘａ のヘルプメッセージ" : "KORVALE のヘルプメッセージ";
}

}  // namespace

WrappedHelpText HelpTextWrap(std::string_view text) {
    WrappedHelpText out;
    const std::u32string t = vb::to_code_points(text);
    std::u32string wrapped;
    std::size_t i = 0;
    while (i < t.size()) {
        // A line ended by CR LF that fits is kept as it is.
        std::size_t cr = std::u32string::npos;
        for (std::size_t j = i; j + 1 < t.size(); ++j) {
            if (t[j] == U'\r' && t[j + 1] == U'\n') {
                cr = j;
                break;
            }
        }
        if (cr != std::u32string::npos) {
            vb::Long w = 0;
            for (std::size_t j = i; j <= cr + 1; ++j) w += width_of(t[j]);
            if (w <= kWholeLineWidth) {
                wrapped.append(t, i, cr + 2 - i);
                i = cr + 2;
                ++out.lines;
                continue;
            }
        }
        // Otherwise a line of 44 columns, broken before a double-byte character
        // that would cross the edge, and never so that the next line begins with
        // a full stop.
        const std::size_t start = i;
        vb::Long w = 0;
        while (i < t.size() && w < kLineWidth) w += width_of(t[i++]);
        if (w > kLineWidth) --i;
        if (i < t.size() && t[i] == U'。') --i;
        wrapped.append(t, start, i - start);
        wrapped += U"\r\n";
        ++out.lines;
    }
    out.text = vb::from_code_points(wrapped);
    return out;
}

HelpWindow::HelpWindow(platform::Desktop& desktop, platform::Form& main_form, const runtime::ShellValues& shell,
                       HelpWindowState& state)
    : desktop_(desktop), main_(main_form), shell_(shell), state_(state), form_(desktop, "frmMsgBox2") {
    using platform::ControlKind;
    label_ = &form_.add(ControlKind::Label, "Label1");
    timer_ = &form_.add(ControlKind::Timer, "TimerWork");
    form_.Caption("KORVALE のヘルプメッセージ");
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.Move(3240, 1920, 5760, 2835);
    label_->Move(240, 240, 5295, 255);
    label_->FontName("ＭＳ ゴシック");
    label_->FontSize(12);
    label_->BackColor(kHelpBackMessage);
    timer_->Enabled(false);
    timer_->Interval(50);

    form_.KeyDown = [this](int& keycode, int shift) { on_key_down(keycode, shift); };
    timer_->Timer = [this] { on_timer(); };
}

void HelpWindow::load() { form_.load(); }

void HelpWindow::hide() { form_.Hide(); }

void HelpWindow::HelpMsgShow(const std::string& Text, const std::string& Caption) {
    if (Text.empty()) {
        // A text still waiting to be shown is withdrawn with it: the window
        // must not come back later with a finished step's text.
        if (state_.G_HelpWorkId == kHelpWorkShow) {
            state_.G_HelpWorkId = 0;
            timer_->Enabled(false);
        }
        hide();
        return;
    }
    if (!Caption.empty()) {
        back_color_ = kHelpBackMessage;
        state_.G_HelpMode = false;
        form_.Caption(Caption);
        form_.Top(main_.Top() + kMessageTopOffset);
        form_.Left(main_.Left() + kMessageLeftOffset);
    } else {
        back_color_ = kHelpBackHelp;
        state_.G_HelpMode = true;
        form_.Caption(help_caption(shell_));
    }
    label_->BackColor(back_color_);

    const WrappedHelpText wrapped = HelpTextWrap(Text);
    form_.Height((wrapped.lines + 4) * kLineHeight);
    label_->Height(form_.Height() - kLabelMargin);
    label_->Caption(wrapped.text);

    if (state_.HelpShown) {
        // Shown (and focused) a little later, so that a window the user hid
        // comes back for the next text.
        start_timer(kHelpWorkShow, 500);
    } else {
        state_.HelpShown = true;
        form_.Show(platform::vbModeless, &main_);
    }
}

void HelpWindow::start_timer(vb::Integer work_id, int interval) {
    state_.G_HelpWorkId = work_id;
    if (!form_.Loaded()) form_.load();  // a timer ticks only on a loaded form
    timer_->Interval(interval);
    timer_->Enabled(true);
}

void HelpWindow::wait(int ms) {
    start_timer(kHelpWorkWait, ms);
    platform::EventPump& pump = desktop_.pump();
    while (state_.G_HelpWorkId != 0) {
        pump.DoEvents();
        if (state_.G_HelpWorkId == 0 || !timer_->timer_running() || !form_.Loaded()) break;
        const long long step = std::max(1LL, timer_->next_tick() - pump.now());
        if (pump.mode() == platform::ClockMode::Virtual) {
            try {
                pump.advance(step);
            } catch (const std::logic_error&) {
                // The clock is being advanced by a caller further up: the wait
                // passes at once.
                timer_->raise_timer();
            }
        } else {
            // Short sleeps, so that the windows keep drawing while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step, platform::EventPump::kLongestSleepMs)));
        }
    }
}

void HelpWindow::on_timer() {
    timer_->Enabled(false);
    switch (state_.G_HelpWorkId) {
    case kHelpWorkWait:
        state_.G_HelpWorkId = 0;
        break;
    case kHelpWorkFocusMain:
        state_.G_HelpWorkId = 0;
        if (main_.Visible()) focus_main();
        break;
    case kHelpWorkShow:
        state_.G_HelpWorkId = 0;
        try {
            // Show also gives a shown window the activation.
            form_.Show(platform::vbModeless, &main_);
        } catch (const vb::VbError&) {
        }
        break;
    default:
        break;
    }
}

void HelpWindow::on_key_down(int& keycode, int shift) {
    if (!state_.G_HelpMode) return;
    if (keycode == platform::vbKeyEscape) {
        keycode = 0;
        hide();
    } else if (keycode == platform::vbKeyF1 && (shift & platform::vbShiftMask) != 0) {
        keycode = 0;
        start_timer(kHelpWorkFocusMain, 30);
    } else if ((shift & (platform::vbCtrlMask | platform::vbAltMask)) != 0) {
        keycode = 0;
        focus_main();
    }
}

void HelpWindow::focus_main() {
    if (!main_.Loaded() || !main_.Visible()) return;  // nothing to give the focus to
    desktop_.activate(main_);
}

}  // namespace korvale::shell
