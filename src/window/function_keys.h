// The keys before any input method.  An input method (IBus and its engines)
// sees every key of the X connection before Qt makes an event of it, and may
// keep F1-F12 for itself (Anthy binds F6-F12).  This filter takes F1-F12,
// alone or with Shift, off the X connection first and hands them to the
// front end, which gives them to the screen with the keyboard as Qt key
// events; keys for a window of Qt's own go on as usual.  The keys typed after
// a key it took are taken too, in order, until the front end has received the
// taken ones: a key that went Qt's own way meanwhile could act before them.
//
// Before any key goes on, Qt takes in the window that the X server made
// active with it.  Qt sends a key to the window it has as active: a key it
// would send to a window behind a modal window (the modal window not yet
// active), or to a window hidden, which drop keys, is taken too.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

class QWindow;

namespace korvale::window {

// A key taken off the X connection, as the front end gets it.
struct TakenKey {
    int qt_key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;  // the character it types, if any
    bool press = true;
    bool auto_repeat = false;
    bool astray = false;  // Qt would send it to a window that drops it
};

class FunctionKeys : public QAbstractNativeEventFilter {
public:
    struct Host {
        // True when the front end took the key (it reaches the screen with the keyboard).
        std::function<bool(const TakenKey&)> take;
        // Keys taken earlier are still on their way to the front end.
        std::function<bool()> taken_on_the_way;
        // The window that has the keyboard (null: none of the program's).
        std::function<QWindow*()> keyboard_window;
    };
    explicit FunctionKeys(Host host);
    ~FunctionKeys() override;
    FunctionKeys(const FunctionKeys&) = delete;
    FunctionKeys& operator=(const FunctionKeys&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // The window that has the keyboard as the X server routes it (0: none, or off X).
    std::uint32_t input_focus() const;

    // A key symbol as a Qt key, and the character it types ("" for none); 0
    // for a key that is not taken after a taken one (modifiers, kana keys).
    static int qt_key_of(std::uint32_t keysym, QString& text);

private:
    // Qt's pending change of the active window, before a key for window goes
    // on; the window the key goes to.
    std::uint32_t take_focus_first(std::uint32_t window);
    // The modal window that blocks window, or null.
    static QWindow* modal_over(QWindow* window);
    // Qt would send a key for window to a window that drops it.
    static bool astray(std::uint32_t window);
    // The keyboard map: each keycode's symbols without and with Shift.
    void read_keyboard_map();

    Host host_;
    void* connection_ = nullptr;  // the xcb connection; null off X
    std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> symbols_;
    std::set<std::uint8_t> held_;  // taken keys down: a press again is a repeat, the release is taken too
};

}  // namespace korvale::window
