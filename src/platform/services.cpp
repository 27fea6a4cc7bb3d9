/*
 * Builds the two ready-made sets of platform services, one for tests and one for batch runs. Each
 * function creates the implementations, notes typed raw pointers to the ones its caller wants to
 * reach, and moves the ownership into the Services. The returned struct therefore both owns the
 * objects and points at them.
 */
#include "platform/services.h"

namespace korvale::platform {

HeadlessServices make_headless_services() {
    HeadlessServices h;
    auto message_box = std::make_unique<ScriptedMessageBox>();
    auto open_dialog = std::make_unique<ScriptedOpenDialog>();
    auto windows = std::make_unique<HostWindows>();
    auto sound = std::make_unique<RecordingSound>();
    auto ide = std::make_unique<RecordingVbIde>();
    auto text_viewer = std::make_unique<RecordingTextViewer>();
    auto support = std::make_unique<RecordingSupportLibrary>();
    auto clipboard = std::make_unique<MemoryClipboard>();
    auto fonts = std::make_unique<FixedScreenFonts>();
    // The raw pointers are taken before the moves below: a moved-from unique_ptr is null, so get()
    // after std::move would store nullptr.
    h.clipboard = clipboard.get();
    h.fonts = fonts.get();
    h.message_box = message_box.get();
    h.open_dialog = open_dialog.get();
    h.windows = windows.get();
    h.sound = sound.get();
    h.ide = ide.get();
    h.text_viewer = text_viewer.get();
    h.support = support.get();
    h.services.message_box = std::move(message_box);
    h.services.open_dialog = std::move(open_dialog);
    h.services.windows = std::move(windows);
    h.services.sound = std::move(sound);
    h.services.ide = std::move(ide);
    h.services.text_viewer = std::move(text_viewer);
    h.services.support = std::move(support);
    h.services.clipboard = std::move(clipboard);
    h.services.fonts = std::move(fonts);
    // Moving the struct hands over the unique_ptrs but leaves the objects where they are, so the
    // typed pointers stay valid.
    return h;
}

BatchServices make_batch_services(const std::string& windows_dir) {
    BatchServices b;
    auto message_box = std::make_unique<BatchMessageBox>();
    auto windows = std::make_unique<HostWindows>(windows_dir, windows_dir);
    // Only these two get typed pointers; the other services are reachable through their interfaces
    // alone.
    b.message_box = message_box.get();
    b.windows = windows.get();
    b.services.message_box = std::move(message_box);
    b.services.open_dialog = std::make_unique<ScriptedOpenDialog>();
    b.services.windows = std::move(windows);
    b.services.sound = std::make_unique<RecordingSound>();
    b.services.ide = std::make_unique<NoVbIde>();
    b.services.text_viewer = std::make_unique<SpawnTextViewer>();
    b.services.support = std::make_unique<RecordingSupportLibrary>();
    b.services.clipboard = std::make_unique<MemoryClipboard>();
    b.services.fonts = std::make_unique<FontconfigScreenFonts>();
    return b;
}

}  // namespace korvale::platform
