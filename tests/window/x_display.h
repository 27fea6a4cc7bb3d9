// The X server as the window tests see it from outside the program: a window
// manager (openbox) started on the test's display, and the windows that it
// manages, read straight from the server (so a window that the program made
// but the manager never mapped shows as missing).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvale::window::testing {

// A connection of the test's own to the display named by DISPLAY.
class XConnection {
public:
    XConnection() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~XConnection() { xcb_disconnect(c_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    bool ok() const { return root_ != 0; }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        std::free(reply);
        return a;
    }
    // A property's bytes ("" when the window has none).
    std::string property(xcb_window_t w, xcb_atom_t name) {
        auto* reply = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        std::string out;
        if (reply) {
            const int length = xcb_get_property_value_length(reply);
            out.assign(static_cast<const char*>(xcb_get_property_value(reply)), static_cast<std::size_t>(std::max(0, length)));
        }
        std::free(reply);
        return out;
    }
    std::vector<uint32_t> cardinals(xcb_window_t w, const char* name) {
        const std::string bytes = property(w, atom(name));
        std::vector<uint32_t> out(bytes.size() / 4);
        if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }
    bool viewable(xcb_window_t w) {
        auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool v = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return v;
    }
    // The window that the manager has given the keyboard (0 when none).
    uint32_t active_window() {
        const std::vector<uint32_t> active = cardinals(root_, "_NET_ACTIVE_WINDOW");
        return active.empty() ? 0 : active[0];
    }
    // The window that has the keyboard as the server routes it (0 when none):
    // where a key typed now goes.
    uint32_t input_focus() {
        auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const uint32_t w = reply ? reply->focus : 0;
        std::free(reply);
        return w;
    }
    // Gives window the keyboard, as a window manager does.
    void set_input_focus(uint32_t window) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done before the next request
    }
    // The windows that the manager manages, from the bottom of the stack to its top.
    std::vector<uint32_t> stacking() { return cardinals(root_, "_NET_CLIENT_LIST_STACKING"); }
    // A window of the test's own (1x1, at the top left), shown; 0 when it cannot be made.
    uint32_t show_window() {
        const xcb_window_t w = xcb_generate_id(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_create_window_checked(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 1, 1, 0,
                                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr));
        std::free(error);
        if (error) return 0;
        xcb_map_window(c_, w);
        xcb_flush(c_);
        return w;
    }
    void destroy_window(uint32_t w) {
        xcb_destroy_window(c_, w);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done before the next request
    }
    // A window manager has taken the window in: put it in a frame of its own.
    bool framed(uint32_t w) {
        auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        const bool in_frame = reply && reply->parent != root_;
        std::free(reply);
        return in_frame;
    }
    // The windows that the manager manages and shows, of process pid, with their titles.
    std::vector<std::string> shown_titles(pid_t pid) {
        std::vector<std::string> out;
        const xcb_atom_t name = atom("_NET_WM_NAME");
        for (uint32_t w : cardinals(root_, "_NET_CLIENT_LIST")) {
            const std::vector<uint32_t> owner = cardinals(w, "_NET_WM_PID");
            if (owner.empty() || owner[0] != static_cast<uint32_t>(pid) || !viewable(w)) continue;
            out.push_back(property(w, name));
        }
        return out;
    }

    // A key as the X server sends it to window (a synthetic event, which Qt
    // takes as it takes the keyboard's, through its input method first).
    // keysym: a Latin-1 character or an X key symbol (0xffc9 is F12).
    bool send_key(uint32_t window, uint32_t keysym, bool press, uint16_t state = 0) {
        const uint8_t code = keycode(keysym);
        if (code == 0) return false;
        const xcb_key_press_event_t e = key_event(window, code, press, state);
        xcb_send_event(c_, 0, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c_);
        return true;
    }
    // A key pressed and let go at the window with the input focus as the
    // server has it when the key goes: a window that is gone by then (a
    // question just answered) gets nothing, and the key goes to the window
    // that has the focus after it, as the keyboard's would.
    bool type_key(uint32_t keysym) {
        const uint8_t code = keycode(keysym);
        if (code == 0) return false;
        for (int tries = 0; tries < 1000; ++tries) {
            const uint32_t to = input_focus();
            // Nowhere for a moment, or in the window manager's own window as
            // it hands the keyboard on from a window that closed: a key typed
            // then is lost on any desktop, whatever the program does.
            const std::vector<uint32_t> clients = cardinals(root_, "_NET_CLIENT_LIST");
            const bool managers = !clients.empty() && std::find(clients.begin(), clients.end(), to) == clients.end();
            if (to <= 1 || !viewable(to) || managers) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (send_checked(to, code, true)) return send_checked(to, code, false) || send_checked(input_focus(), code, false);
        }
        return false;
    }
    uint8_t keycode(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
        uint8_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count && found == 0; ++i) {
                if (syms[i * reply->keysyms_per_keycode] == keysym) found = static_cast<uint8_t>(setup->min_keycode + i);
            }
        }
        std::free(reply);
        return found;
    }

private:
    xcb_key_press_event_t key_event(uint32_t window, uint8_t code, bool press, uint16_t state = 0) const {
        xcb_key_press_event_t e{};
        e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        e.detail = code;
        e.time = XCB_CURRENT_TIME;
        e.root = root_;
        e.event = window;
        e.child = XCB_NONE;
        e.state = state;
        e.same_screen = 1;
        return e;
    }
    bool send_checked(uint32_t window, uint8_t code, bool press) {
        const xcb_key_press_event_t e = key_event(window, code, press);
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_send_event_checked(c_, 0, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                                       reinterpret_cast<const char*>(&e)));
        std::free(error);
        return error == nullptr;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

// openbox on the display named by DISPLAY, for as long as the object lives;
// running() is false where the machine has none.  It runs once it manages a
// window: its own marks on the screen come earlier in its start (and stay on
// the server after a manager that ended), and a window shown before its start
// has ended can be lost to it, never managed nor given the keyboard.
class WindowManager {
public:
    WindowManager() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        XConnection x;
        const uint32_t probe = x.ok() ? x.show_window() : 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (probe != 0 && std::chrono::steady_clock::now() < until) {
            if (x.framed(probe)) {
                running_ = true;
                break;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;  // no openbox here
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (probe != 0) x.destroy_window(probe);
    }
    ~WindowManager() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return running_; }
    // Stopped and started again, as a window manager busy elsewhere: what
    // the windows ask of it meanwhile waits for it.
    void stop() {
        if (running_) ::kill(pid_, SIGSTOP);
    }
    void go_on() {
        if (running_) ::kill(pid_, SIGCONT);
    }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace korvale::window::testing
