// The screen's function keys before any input method.  An input method (IBus
// and its engines) sees every key of the X connection before Qt makes an
// event of it, and may keep F1-F12 for itself (Anthy binds F6-F12).  This
// filter takes F1-F12, alone or with Shift, off the X connection first and
// hands them to the front end, which posts them to the screen with the focus
// as Qt key events; keys for a window of Qt's own go on as usual.  Before any
// key goes on, Qt takes in the window that the X server made active with it,
// and a key for a window behind a modal window goes to the modal window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace korvale::window {

class FunctionKeys : public QAbstractNativeEventFilter {
public:
    // take(qt_key, modifiers, press, auto_repeat): true when a screen took the key.
    using Take = std::function<bool(int, Qt::KeyboardModifiers, bool, bool)>;
    explicit FunctionKeys(Take take);
    ~FunctionKeys() override;
    FunctionKeys(const FunctionKeys&) = delete;
    FunctionKeys& operator=(const FunctionKeys&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    // Qt's pending change of the active window, before a key for window goes
    // on; the window the key goes to (a modal window that blocks window).
    std::uint32_t take_focus_first(std::uint32_t window);
    // The keycodes whose first symbol is F1-F12 (the Qt key of each).
    void read_keyboard_map();

    Take take_;
    void* connection_ = nullptr;  // the xcb connection; null off X
    std::map<std::uint8_t, int> keys_;
    std::set<std::uint8_t> held_;  // taken keys down: a press again is a repeat
};

}  // namespace korvale::window
