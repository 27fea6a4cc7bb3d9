// The X server's own keyboard, pressed through its XTEST extension: each key
// goes down and up as a keyboard's does, the server sends it to the window
// that has its input focus at that moment with the modifiers held then, and
// the window manager sees it first.  Nothing chooses the window a key goes to.
#pragma once

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace korvale::window::testing {

// X key symbols of the keys the tests press.
namespace keysym {
constexpr std::uint32_t kF1 = 0xffbe, kF4 = 0xffc1, kF7 = 0xffc4, kF8 = 0xffc5, kF10 = 0xffc7, kF12 = 0xffc9;
constexpr std::uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kTab = 0xff09, kDown = 0xff54, kUp = 0xff52;
constexpr std::uint32_t kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9;
}  // namespace keysym

class XKeyboard {
public:
    // A key and the modifiers held while it is pressed (keysym::kShift, ...).
    struct Key {
        std::uint32_t sym;
        std::vector<std::uint32_t> held{};
    };

    XKeyboard() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        static const char kName[] = "XTEST";
        auto* ext = xcb_query_extension_reply(c_, xcb_query_extension(c_, sizeof kName - 1, kName), nullptr);
        ok_ = ext && ext->present;
        std::free(ext);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        read_map();
    }
    ~XKeyboard() { xcb_disconnect(c_); }
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool ok() const { return ok_; }

    // The key pressed and let go, its modifiers held around it; done at the
    // server before it returns.
    bool type(const Key& key) {
        const std::uint8_t code = keycode(key.sym);
        if (code == 0) return false;
        for (std::uint32_t m : key.held) fake(kKeyPress, keycode(m));
        fake(kKeyPress, code);
        fake(kKeyRelease, code);
        for (auto m = key.held.rbegin(); m != key.held.rend(); ++m) fake(kKeyRelease, keycode(*m));
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // a round trip: all of it done
        return true;
    }

    // Keys one after another, gap_ms apart.
    void type_all(const std::vector<Key>& keys, int gap_ms) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0 && gap_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
            type(keys[i]);
        }
    }

    std::uint8_t keycode(std::uint32_t sym) const {
        for (std::size_t i = 0; i < map_.size(); ++i) {
            if (map_[i] == sym) return static_cast<std::uint8_t>(min_code_ + i);
        }
        return 0;
    }

private:
    static constexpr std::uint8_t kKeyPress = 2, kKeyRelease = 3;
    static constexpr std::uint8_t kFakeInput = 2;  // the extension's request that presses a key

    // Each keycode's first symbol.
    void read_map() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        min_code_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
        if (!reply) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count; ++i) map_.push_back(syms[i * reply->keysyms_per_keycode]);
        std::free(reply);
    }

    // The extension's FakeInput request for a key.
    void fake(std::uint8_t type, std::uint8_t code) {
        if (!ok_ || code == 0) return;
        struct Request {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint8_t type, detail, pad0[2];
            std::uint32_t time, root;
            std::uint8_t pad1[8];
            std::int16_t root_x, root_y;
            std::uint8_t pad2[7], device;
        } request{};
        static_assert(sizeof(Request) == 36);
        request.type = type;
        request.detail = code;
        request.root = root_;
        static xcb_extension_t extension = {"XTEST", 0};
        static const xcb_protocol_request_t kind = {2, &extension, kFakeInput, 1};
        iovec parts[4];
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        parts[3].iov_base = nullptr;
        parts[3].iov_len = 0;
        xcb_send_request(c_, 0, parts + 2, &kind);
        xcb_flush(c_);
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
    std::uint8_t min_code_ = 8;
    std::vector<xcb_keysym_t> map_;
};

}  // namespace korvale::window::testing
