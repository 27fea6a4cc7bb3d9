#include "window/function_keys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>

namespace korvale::window {

namespace {

constexpr std::uint32_t kKeysymF1 = 0xffbe;  // XK_F1; XK_F12 is XK_F1 + 11

}  // namespace

FunctionKeys::FunctionKeys(Take take) : take_(std::move(take)) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return;
    connection_ = x11->connection();
    read_keyboard_map();
    qGuiApp->installNativeEventFilter(this);
}

FunctionKeys::~FunctionKeys() {
    if (connection_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

void FunctionKeys::read_keyboard_map() {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    keys_.clear();
    if (!reply) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    for (int i = 0; per > 0 && i < count; ++i) {
        const xcb_keysym_t sym = syms[i * per];
        if (sym >= kKeysymF1 && sym < kKeysymF1 + 12) {
            keys_[static_cast<std::uint8_t>(setup->min_keycode + i)] = Qt::Key_F1 + static_cast<int>(sym - kKeysymF1);
        }
    }
    std::free(reply);
}

std::uint32_t FunctionKeys::take_focus_first(std::uint32_t window) {
    // The X server sends a window its focus before the keys that follow, but
    // Qt takes in the new active window only after the keys read with it.  An
    // input method (IBus) sends each key to the window that was active when
    // the key came: a key pressed as a modal window opens went to the window
    // behind it, which drops keys, and was lost.  The window changes read
    // before the key are taken in first (user input stays queued, in order).
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->winId() == window) return window;
    QWindow* target = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->handle() && w->winId() == window) target = w;
    }
    if (!target) return window;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A key for a window that a modal window blocks goes to the modal window,
    // as a key typed while a modal form opens does: the window manager can
    // hand the keyboard back to the window behind for a moment (the window's
    // own activation, sent once it is mapped, comes after the modal window's).
    QWindow* modal = QGuiApplication::modalWindow();
    const bool blocked = modal && modal != target && modal->modality() == Qt::ApplicationModal && modal->handle() &&
                         modal->isVisible() && !modal->isAncestorOf(target, QWindow::IncludeTransients) &&
                         (target->type() == Qt::Window || target->type() == Qt::Dialog);
    return blocked ? static_cast<std::uint32_t>(modal->winId()) : window;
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
    key->event = take_focus_first(key->event);
    auto found = keys_.find(key->detail);
    if (found == keys_.end()) return false;
    // With Ctrl, Alt or the logo key it is not one of the screen's keys.
    if (key->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4)) return false;
    const Qt::KeyboardModifiers modifiers = (key->state & XCB_MOD_MASK_SHIFT) ? Qt::ShiftModifier : Qt::NoModifier;
    if (kind == XCB_KEY_PRESS) {
        const bool repeat = held_.count(key->detail) > 0;
        if (!take_(found->second, modifiers, true, repeat)) return false;
        held_.insert(key->detail);
        return true;
    }
    if (held_.erase(key->detail) == 0) return false;  // its press went the usual way
    take_(found->second, modifiers, false, false);
    return true;
}

}  // namespace korvale::window
