// A main screen (FR_QNVB) registered as its load handler registers it, on a
// headless form: 158 item controls (Tx 2, HD_AppTypeN, is a drop-down list),
// the cursor-rest box, the screen timer, the message line (also the code box)
// and the body scroll bar.  The cells are built from the screen's item table.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/item_line.h"
#include "runtime/screen_record.h"

namespace korvale::runtime::testing {

struct MainScreenOnForm {
    platform::Desktop desktop;
    platform::Form form{desktop, "FR_QNVB"};
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    std::string title = "uxa KORVALE";
    QN_RSMR rsmr;
    ScreenQNVB screen;
    std::vector<platform::Control*> items;
    platform::Control* rest = nullptr;
    platform::Control* timer = nullptr;
    platform::Control* message = nullptr;
    platform::Control* scroll = nullptr;
    bool registered = false;

    MainScreenOnForm() {
        using platform::ControlKind;
        for (int tx = 0; tx < ScreenQNVB::kControls; ++tx) {
            const ControlKind kind = tx == 2 ? ControlKind::ComboBox : ControlKind::TextBox;
            items.push_back(&form.add(kind, "Item", tx));
        }
        items[2]->Style(platform::vbComboDropdownList);
        for (const char* entry : {"一般", "マスター保守"}) items[2]->AddItem(entry);
        rest = &form.add(ControlKind::TextBox, "TX_CursorRest");
        timer = &form.add(ControlKind::Timer, "TM_StartUp");
        message = &form.add(ControlKind::Label, "TX_Message");
        scroll = &form.add(ControlKind::VScrollBar, "VS_Scrl");

        set_load_values(screen);
        ScreenRegistration reg;
        reg.MainFormFile = "QNVB.FRM";
        reg.MainFormObj = "FR_QNVB";
        reg.MainForm = "QNVB";
        reg.controls = items;
        reg.objects = {timer, rest, nullptr, message, message, scroll};
        reg.build_cells = cell_builder_QNVB(rsmr, ItemLineReport{box, title});
        registered = register_screen(rsmr, screen, reg, "/opt/korvale");
    }

    QN_PP& pp() { return screen.PP; }
    QN_CP& cell(int px) { return screen.CP.at(static_cast<std::size_t>(px)); }
};

}  // namespace korvale::runtime::testing
