// The keys before any input method, and the one gate every key of the X
// connection passes.  Qt reads the keys in batches and binds each to the
// window that has its focus as it reads it; an input method (IBus and its
// engines) sees every key before Qt makes an event of it, sends it on later
// to that same window, and may keep F1-F12 for itself (Anthy binds F6-F12).
// A key read with one that opens or closes a window went to the wrong window
// or to none.  So this filter hands every key (F1-F12, alone or with Shift,
// marked as the screen's function keys) to the front end, which takes it
// into its queue and gives it, in the order typed, to the window that has
// the keyboard when its turn comes (an open menu or list too).  A key whose
// turn comes at a cell that composes is sent again through the X server to
// its window (resend()): it comes back here marked as the front end's own
// and goes Qt's way, through the input method, in its order.
//
// Before any key goes on, Qt takes in the window that the X server made
// active with it.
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
    bool function = false;  // F1-F12: never through the input method
    // The key as the X server sent it, to send it again (0: a key of Qt's).
    std::uint8_t keycode = 0;
    std::uint16_t state = 0;
    std::uint32_t time = 0;
    int returned = 0;  // times sent again and back for want of the keyboard
};

class FunctionKeys : public QAbstractNativeEventFilter {
public:
    struct Host {
        // True when the front end took the key (it reaches the screen with
        // the keyboard in its turn); false lets it go Qt's way now.
        std::function<bool(const TakenKey&)> take;
        // The key is one the front end sent again (resend); with to_qt it
        // goes Qt's way now, else it waits for its turn again (the window
        // it was sent to lost the keyboard meanwhile).
        std::function<bool(std::uint8_t keycode, bool press, std::uint32_t time, bool to_qt)> sent_again;
        // The window that has the keyboard (null: none of the program's).
        std::function<QWindow*()> keyboard_window;
    };
    explicit FunctionKeys(Host host);
    ~FunctionKeys() override;
    FunctionKeys(const FunctionKeys&) = delete;
    FunctionKeys& operator=(const FunctionKeys&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // The filter is letting Qt take in the window changes read before a key
    // (its own processEvents): no key may be handed on meanwhile, or one read
    // later (by a modal window's loop that a key handed on opens) would go
    // before the key being filtered.
    bool taking_in() const { return taking_in_ > 0; }
    // The window that has the keyboard as the X server routes it (0: none, or off X).
    std::uint32_t input_focus() const;
    // Gives the X server's input focus to window, which has the keyboard next
    // (a window of the program's that had it is being hidden): keys pressed
    // from now on go there and not, as the server reverts the focus, nowhere.
    void hand_focus_to(std::uint32_t window);
    // Sends a taken key again to window through the X server, so that it
    // comes back through Qt and its input method; false off X.
    bool resend(const TakenKey& key, std::uint32_t window);

    // A key symbol as a Qt key, and the character it types ("" for none); 0
    // for a key that is never taken (modifiers, kana keys).
    static int qt_key_of(std::uint32_t keysym, QString& text);

private:
    // Qt's pending change of the active window, before a key for window goes
    // on; the window the key goes to.
    std::uint32_t take_focus_first(std::uint32_t window);
    // Lets Qt take in what the X connection read but user input (taking_in meanwhile).
    void take_in_window_changes();
    // The modal window that blocks window, or null.
    static QWindow* modal_over(QWindow* window);
    // The keyboard map: each keycode's symbols without and with Shift.
    void read_keyboard_map();

    Host host_;
    void* connection_ = nullptr;  // the xcb connection; null off X
    std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> symbols_;
    std::set<std::uint8_t> held_;  // taken keys down: a press again is a repeat, the release is taken too
    int taking_in_ = 0;            // depth of the filter's own processEvents (taking_in)
};

}  // namespace korvale::window
