// The platform services a run uses, one of each behind its interface.  A
// Session owns one Services; the routines take the service they need by
// reference.
//
// make_headless_services() gives the stand-ins that tests drive (scripted
// boxes and dialogs, recording sound, IDE, viewer and support library, a
// clipboard in memory, a fixed font list) and
// keeps typed pointers to them so that a test can script and inspect them after
// the Services has moved into its Session.  make_batch_services() gives what a
// /make run uses: boxes answered by their default button and handed to a sink,
// no IDE, no dialog, the real text viewer, the fonts fontconfig knows.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/open_dialog.h"
#include "platform/screen_fonts.h"
#include "platform/sound.h"
#include "platform/support_library.h"
#include "platform/text_viewer.h"
#include "platform/vb_ide.h"
#include "platform/windows_api.h"

namespace korvale::platform {

struct Services {
    std::unique_ptr<MessageBox> message_box;
    std::unique_ptr<OpenDialog> open_dialog;
    std::unique_ptr<WindowsApi> windows;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<VbIde> ide;
    std::unique_ptr<TextViewer> text_viewer;
    std::unique_ptr<SupportLibrary> support;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<ScreenFonts> fonts;
};

// The stand-ins, with pointers into the Services they belong to (valid while
// that Services, wherever it moved, lives).
struct HeadlessServices {
    Services services;
    ScriptedMessageBox* message_box = nullptr;
    ScriptedOpenDialog* open_dialog = nullptr;
    HostWindows* windows = nullptr;
    RecordingSound* sound = nullptr;
    RecordingVbIde* ide = nullptr;
    RecordingTextViewer* text_viewer = nullptr;
    RecordingSupportLibrary* support = nullptr;
    MemoryClipboard* clipboard = nullptr;
    FixedScreenFonts* fonts = nullptr;
};

HeadlessServices make_headless_services();

// windows_dir serves as both the Windows and the System folder.
struct BatchServices {
    Services services;
    BatchMessageBox* message_box = nullptr;
    HostWindows* windows = nullptr;
};

BatchServices make_batch_services(const std::string& windows_dir);

}  // namespace korvale::platform
