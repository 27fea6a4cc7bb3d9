#include "window/function_keys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>

namespace korvale::window {

namespace {

constexpr std::uint32_t kKeysymF1 = 0xffbe;  // XK_F1; XK_F12 is XK_F1 + 11
constexpr std::uint32_t kKeysymAltL = 0xffe9, kKeysymAltR = 0xffea;

bool is_function_key(std::uint32_t keysym) { return keysym >= kKeysymF1 && keysym < kKeysymF1 + 12; }

// The program's window of an X window, if it has one.
QWindow* window_of_id(std::uint32_t id) {
    QWindow* found = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->handle() && w->winId() == id) found = w;
    }
    return found;
}

}  // namespace

FunctionKeys::FunctionKeys(Host host) : host_(std::move(host)) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return;
    connection_ = x11->connection();
    read_keyboard_map();
    qGuiApp->installNativeEventFilter(this);
}

FunctionKeys::~FunctionKeys() {
    if (connection_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

std::uint32_t FunctionKeys::input_focus() const {
    if (!connection_) return 0;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const std::uint32_t window = reply ? reply->focus : 0;
    std::free(reply);
    return window;
}

void FunctionKeys::read_keyboard_map() {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    symbols_.clear();
    if (!reply) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    for (int i = 0; per > 0 && i < count; ++i) {
        const xcb_keysym_t plain = syms[i * per];
        const xcb_keysym_t shifted = per > 1 ? syms[i * per + 1] : 0;
        if (plain != 0) symbols_[static_cast<std::uint8_t>(setup->min_keycode + i)] = {plain, shifted};
    }
    std::free(reply);
}

int FunctionKeys::qt_key_of(std::uint32_t keysym, QString& text) {
    text.clear();
    if (is_function_key(keysym)) return Qt::Key_F1 + static_cast<int>(keysym - kKeysymF1);
    if (keysym >= 0x20 && keysym <= 0x7e) {
        // A Latin letter, digit or sign: Qt names a letter by its capital.
        const char ch = static_cast<char>(keysym);
        text = QString(QChar(ch));
        return ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : ch;
    }
    switch (keysym) {
        case 0xff08: return Qt::Key_Backspace;
        case 0xff09: text = QStringLiteral("\t"); return Qt::Key_Tab;
        case 0xfe20: return Qt::Key_Backtab;  // ISO_Left_Tab: Shift+Tab
        case 0xff0d: text = QStringLiteral("\r"); return Qt::Key_Return;
        case 0xff8d: text = QStringLiteral("\r"); return Qt::Key_Enter;
        case 0xff1b: text = QString(QChar(0x1b)); return Qt::Key_Escape;
        case 0xff50: return Qt::Key_Home;
        case 0xff51: return Qt::Key_Left;
        case 0xff52: return Qt::Key_Up;
        case 0xff53: return Qt::Key_Right;
        case 0xff54: return Qt::Key_Down;
        case 0xff55: return Qt::Key_PageUp;
        case 0xff56: return Qt::Key_PageDown;
        case 0xff57: return Qt::Key_End;
        case 0xff63: return Qt::Key_Insert;
        case 0xffff: return Qt::Key_Delete;
        default: return 0;
    }
}

QWindow* FunctionKeys::modal_over(QWindow* target) {
    QWindow* modal = QGuiApplication::modalWindow();
    const bool blocked = modal && modal != target && modal->modality() == Qt::ApplicationModal && modal->handle() &&
                         modal->isVisible() && !modal->isAncestorOf(target, QWindow::IncludeTransients) &&
                         (target->type() == Qt::Window || target->type() == Qt::Dialog);
    return blocked ? modal : nullptr;
}

void FunctionKeys::take_in_window_changes() {
    ++taking_in_;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --taking_in_;
}

std::uint32_t FunctionKeys::take_focus_first(std::uint32_t window) {
    // The X server sends a window its focus before the keys that follow, but
    // Qt takes in the new active window only after the keys read with it.  An
    // input method (IBus) sends each key to the window that was active when
    // the key came: a key pressed as a modal window opens went to the window
    // behind it, which drops keys, and was lost.  The window changes read
    // before the key are taken in first (user input stays queued, in order).
    QWindow* focus = QGuiApplication::focusWindow();
    const bool taken_in = focus && focus->winId() == window && focus->isVisible();
    if (!taken_in && window_of_id(window)) take_in_window_changes();
    QWindow* target = taken_in ? focus : window_of_id(window);
    // A key for a window that is gone or hidden (a question that has just
    // closed, the keyboard not yet back where it goes) is the keyboard's.
    if (!target || !target->isVisible()) {
        QWindow* keyboard = host_.keyboard_window ? host_.keyboard_window() : nullptr;
        if (!keyboard || !keyboard->handle() || !keyboard->isVisible()) return window;
        target = keyboard;
    }
    // A key for a window that a modal window blocks goes to the modal window,
    // as a key typed while a modal form opens does: the window manager can
    // hand the keyboard back to the window behind for a moment (the window's
    // own activation, sent once it is mapped, comes after the modal window's).
    if (QWindow* modal = modal_over(target)) target = modal;
    return static_cast<std::uint32_t>(target->winId());
}

void FunctionKeys::hand_focus_to(std::uint32_t window) {
    if (!connection_ || window == 0) return;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    // The server's time now: the key that closed the window the focus leaves
    // can be older than the focus the window manager gave that window.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool FunctionKeys::resend(const TakenKey& key, std::uint32_t window) {
    if (!connection_ || key.keycode == 0 || window == 0) return false;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    xcb_key_press_event_t e{};
    e.response_type = key.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = key.keycode;
    e.time = key.time;  // the key's own time: the window manager reads the person's last input from it
    e.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    e.event = window;
    e.child = XCB_NONE;
    e.state = key.state;
    e.same_screen = 1;
    xcb_send_event(c, 0, window, key.press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    return true;
}

bool FunctionKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_MAPPING_NOTIFY) {
        read_keyboard_map();
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // A key the front end sent again goes Qt's way as it is (its turn has
    // come), once Qt has taken in the focus changes read before it (one not
    // yet taken in, the window manager's for a window that has closed since,
    // would take the input method's focus away after the key): the input
    // method composes for Qt's focus window, which must be the one the key
    // was sent to.  After a modal window closes the window manager can hand
    // the keyboard back and forth for a moment: the key waits then.
    if ((event->response_type & 0x80) && host_.sent_again) {
        take_in_window_changes();
        QWindow* focus = QGuiApplication::focusWindow();
        const bool to_qt = focus && focus->winId() == key->event && focus->isVisible() && input_focus() == key->event;
        if (host_.sent_again(key->detail, kind == XCB_KEY_PRESS, key->time, to_qt)) return !to_qt;
    }
    key->event = take_focus_first(key->event);
    auto found = symbols_.find(key->detail);
    if (found == symbols_.end()) return false;
    // The Alt key alone is none of the screens' keys.  Qt's menu bar would
    // take it going down and up with no key between as it sees them (the key
    // Alt modified is taken here) for a move to the menu bar, closing the
    // menu that key opened.  An open menu keeps it.
    if (found->second.first == kKeysymAltL || found->second.first == kKeysymAltR) {
        QWindow* focus = QGuiApplication::focusWindow();
        return !(focus && focus->type() == Qt::Popup);
    }
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (key->state & XCB_MOD_MASK_SHIFT) modifiers |= Qt::ShiftModifier;
    if (key->state & XCB_MOD_MASK_CONTROL) modifiers |= Qt::ControlModifier;
    if (key->state & XCB_MOD_MASK_1) modifiers |= Qt::AltModifier;
    TakenKey taken;
    taken.modifiers = modifiers;
    taken.keycode = key->detail;
    taken.state = key->state;
    taken.time = key->time;
    taken.function = is_function_key(found->second.first);
    if (kind == XCB_KEY_RELEASE) {
        if (held_.erase(key->detail) == 0) return false;  // its press went the usual way
        taken.qt_key = qt_key_of(found->second.first, taken.text);
        if (modifiers & Qt::ShiftModifier && found->second.second != 0) {
            taken.qt_key = qt_key_of(found->second.second, taken.text);
        }
        taken.press = false;
        host_.take(taken);
        return true;
    }
    // The logo key's combinations are the desktop's.
    if (key->state & XCB_MOD_MASK_4) return false;
    const bool control = (key->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)) != 0;
    // A function key with Ctrl or Alt is none of the screen's keys.
    const bool function = taken.function && !control;
    taken.function = function;
    std::uint32_t keysym = found->second.first;
    if (!function && (modifiers & Qt::ShiftModifier) && found->second.second != 0) keysym = found->second.second;
    taken.qt_key = qt_key_of(keysym, taken.text);
    if (taken.qt_key == 0) return false;
    // Ctrl and Alt type no character.
    if (control) taken.text.clear();
    taken.auto_repeat = held_.count(key->detail) > 0;
    if (!host_.take(taken)) return false;
    held_.insert(key->detail);
    return true;
}

}  // namespace korvale::window
