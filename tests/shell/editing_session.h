// A whole Session with a form of a small project on its main screen, as a
// person finds it after "korvale /tool SAMPLE.VBP": the project opened, the
// form chosen in the form selection, its summary table loaded in update mode
// and the screen waiting for keys.  The project is tests/fixtures/
// summary_editor; its form URIAGE has four head rows (0-3), five body rows
// (4-8) and one tail row (9).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "startup_harness.h"
#include "vb/strings.h"

namespace korvale::shell::testing {

struct EditingSession {
    // virtual_items: the form's setting VirtualCtrl "1" (rows may be added).
    explicit EditingSession(bool virtual_items = false) : world(open(project, virtual_items)) {}

    static std::unique_ptr<SessionWorld> open(const TempFolder& project, bool virtual_items) {
        std::filesystem::copy(std::filesystem::path(KORVALE_FIXTURES_DIR) / "summary_editor", project.path, std::filesystem::copy_options::recursive);
        if (virtual_items) {
            const auto smr = project / "URIAGE.SMR";
            const std::string bytes = vb::Replace(read_bytes(smr), "VirtualCtrl = 0", "VirtualCtrl = 1");
            std::ofstream(smr, std::ios::binary | std::ios::trunc) << bytes;
        }
        auto world = std::make_unique<SessionWorld>(std::vector<std::string>{"/tool", (project / "SAMPLE.VBP").string()});
        Session& s = *world->session;
        s.desktop.modal_driver = [&s](platform::Form& form) {
            if (&form == &s.form_select.form()) {
                for (int i = 0; i < s.form_select.list().ListCount(); ++i) {
                    s.form_select.Selected(i, s.form_select.list().List(i).find("URIAGE") != std::string::npos);
                }
                s.form_select.ok_button().raise_click();
            }
            form.Hide();
        };
        s.start();
        return world;
    }

    Session& s() { return *world->session; }
    MainScreen& screen() { return s().main_screen; }
    runtime::QN_PP& pp() { return s().qnvb.PP; }
    runtime::QN_CP& cell(int Px) { return s().qnvb.CP.at(static_cast<std::size_t>(Px)); }
    runtime::ScreenContext& sc() { return s().qnvb_context; }
    platform::Control& message() { return screen().message(); }
    platform::Control* focused() { return screen().form().ActiveControl(); }
    // The control with the focus by name ("BD_InOutM(5)"); "" for none.
    std::string focused_name() { return focused() ? focused()->display_name() : ""; }

    // Body cell k of shown row i.
    platform::Control& body(int i, int k) { return screen().body(i, k); }
    static int body_px(int De, int k) { return 7 + 15 * De + k; }

    // Beeps heard so far.
    std::size_t beeps() {
        auto* sound = dynamic_cast<platform::RecordingSound*>(s().services.sound.get());
        std::size_t n = 0;
        for (const platform::SoundEvent& e : sound->events()) n += e.kind == platform::SoundEvent::Kind::Beep;
        return n;
    }

    // The message line: its text and whether it is red.
    std::string message_text() { return message().Caption(); }
    bool message_red() { return message().ForeColor() == 0xFF; }

    // Sends the focus to a control as the user's Tab or click would.
    void focus(platform::Control& c) { c.SetFocus(); }

    TempFolder project;
    std::unique_ptr<SessionWorld> world;
    platform::Keyboard keyboard{world->session->desktop};
    platform::Mouse mouse{world->session->desktop};
};

}  // namespace korvale::shell::testing
