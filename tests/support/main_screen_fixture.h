// Headless framework screens for tests that drive them by events: the main
// screen FR_QNVB (158 item controls, Tx 2 a drop-down list) and the
// function-key screen FR_FuncDef (24 item controls), each registered as its
// load handler registers it, with the cursor-rest box, screen timer, mode box,
// message line (also the code box), body scroll bar and the screen's library
// context.  The form is shown, so focus events run.
//
// Wiring:
//   - an item control's focus arrival calls `on_item_got_focus(Tx)`; the
//     default stands in for the typing layer's handler (ExTx, Tx, Px, De, De2,
//     CursorSet cleared); a test may replace it with the real one;
//   - the rest box's focus arrival runs CursorRestGotFocus;
//   - the scroll bar's Change scrolls the body (QN_Scrl with focus), as the
//     shell's handler does;
//   - `install_plain_library` fills the library slots for initial values and
//     recalculation with plain stand-ins (every initial value Null, nothing
//     derived); tests that need the real routines install them instead.
//
// Header only: every test binary compiles tests/support, and only some link
// the runtime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/support_library.h"
#include "platform/windows_api.h"
#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/item_line.h"
#include "runtime/message_library.h"
#include "runtime/screen_context.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "runtime/value_format.h"
#include "support/hook_fakes.h"

namespace korvale::runtime::testing {

// Plain stand-ins for the initial-value and recalculation routines: an item's
// initial value is its `init_value` routine's answer (Null without one).
inline void plain_init_cell(ScreenContext& sc, Integer Px, Integer status) {
    QN_PP& pp = sc.pp();
    QN_CP& cp = sc.cp(Px);
    Variant value = Variant::null();
    const Integer line = Px < pp.BodyPx              ? Px
                         : Px < pp.TailPx            ? static_cast<Integer>(pp.BodyPx + (Px - pp.BodyPx) % pp.BodyV)
                                                     : static_cast<Integer>(pp.BodyPx + pp.BodyV + Px - pp.TailPx);
    if (const auto& routine = sc.item(line).init_value) value = routine(sc);
    QN_InitValSub(sc.sound, pp, cp, value, status);
    cp.IniStr = cp.TpStr;
    QN_CtSet(sc.rsmr, pp, Px, cp.TpStr, cp.TypeA, false);
    QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Px));
}

inline void install_plain_library(ScreenContext& sc) {
    sc.library.InitValBdDe = [](ScreenContext& s, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status) {
        QN_PP& pp = s.pp();
        const Integer first = static_cast<Integer>(pp.BodyPx + pp.BodyV * pp.De);
        if (Pm_Px == -2) {
            for (Integer k = 0; k < pp.BodyV; ++k) {
                const auto Px = static_cast<Integer>(first + k);
                if (Pm_SetInOut) s.cp(Px).InOutMode = QN_InOutModeOf(QN_DefinedInOut(s.cp(Px).InOutMode));
                plain_init_cell(s, Px, Pm_Status);
                const Variant tx = QN_TxVariant(pp, Px);
                if (!tx.is_null()) QN_TabStop(s, tx, tx, false);
            }
        } else if (Pm_Px >= 0) {
            plain_init_cell(s, Pm_Px, Pm_Status);
        }
    };
    sc.library.InitValAll = [](ScreenContext& s) {
        QN_PP& pp = s.pp();
        const Integer saved_De = pp.De;
        for (Integer Px = 0; Px < pp.PrpC; ++Px) {
            // Body items take their initial values in their own row.
            if (Px >= pp.BodyPx && Px < pp.EBodyPx) pp.De = static_cast<Integer>((Px - pp.BodyPx) / pp.BodyV);
            QN_CP& cp = s.cp(Px);
            cp.InOutMode = QN_InOutModeOf(QN_DefinedInOut(cp.InOutMode));
            plain_init_cell(s, Px, Cn_Status0);
        }
        pp.De = saved_De;
        pp.LastDe = 0;
        pp.ActiveDe = -1;
        pp.UnDoDeOp = 0;
        QN_Scrl(s, 0, false);
        QN_TabStop(s, Variant(Integer{0}), Variant(s.last_tx()), false);
        QN_ScrlMax(s.rsmr, pp);
    };
    sc.library.RecalcAll = [](ScreenContext&) {};
    sc.library.RecalcBd = [](ScreenContext&) {};
    sc.library.RecalcBdDe = [](ScreenContext&) {};
}

// What both screens' fixtures own besides the form.
struct ScreenServices {
    platform::Desktop desktop;
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    platform::RecordingSupportLibrary support;
    platform::HostWindows windows;
    ShellValues shell;
    test_support::HookLog hook_log;
    ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    std::string title = "uxa KORVALE";
    QN_RSMR rsmr;
    MessageLibrary messages{shell, hooks, box, sound};

    ScreenServices() {
        shell.QN_Title = title;
        messages.status_out = [this](QN_PP& pp, const std::string& text, Long color) {
            QN_StatusOut(rsmr, pp, text, color);
        };
    }
};

// A framework screen on a shown headless form.
template <typename Screen>
struct ScreenOnForm : ScreenServices {
    platform::Form form;
    Screen screen;
    std::vector<platform::Control*> items;
    platform::Control* rest = nullptr;
    platform::Control* timer = nullptr;
    platform::Control* mode_bar = nullptr;
    platform::Control* message = nullptr;
    platform::Control* scroll = nullptr;
    bool registered = false;
    std::unique_ptr<ScreenContext> context;
    std::function<void(Integer Tx)> on_item_got_focus;

    explicit ScreenOnForm(const char* form_name) : form(desktop, form_name) {}

    QN_PP& pp() { return screen.PP; }
    QN_CP& cell(int Px) { return screen.CP.at(static_cast<std::size_t>(Px)); }
    ScreenContext& sc() { return *context; }

    // The typing layer's focus arrival, as far as the cursor engine needs it.
    void basic_got_focus(Integer Tx) {
        QN_PP& p = pp();
        p.ExTx = p.Tx;
        p.Tx = Tx;
        p.Px = QN_Px(p, Tx);
        if (Tx >= p.BodyTx && Tx < p.EBodyTx) p.De = static_cast<Integer>(p.TopDe + (Tx - p.BodyTx) / p.BodyN);
        p.De2 = p.De;
        if (p.NextTx == Tx) p.NextTx = Cn_NextTxCleared;  // arrived where it was sent
        p.CursorSet = false;
        p.OnFocus = true;
    }

    // The control with the focus: its Tx, -1 for the rest box, -2 otherwise.
    Integer focused_tx() const {
        const platform::Control* c = form.ActiveControl();
        if (c == nullptr) return -2;
        if (c == rest) return -1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == c) return static_cast<Integer>(i);
        }
        return -2;
    }

    void focus(Integer Tx) { items.at(static_cast<std::size_t>(Tx))->SetFocus(); }

protected:
    // Adds the controls, registers the screen and builds its context.
    void build(const ScreenRegistration& base, int controls, int shown_rows,
               const std::function<void(ScreenData&)>& builder) {
        using platform::ControlKind;
        for (int tx = 0; tx < controls; ++tx) {
            const bool list = std::string(base.MainForm) == "QNVB" && tx == 2;
            items.push_back(&form.add(list ? ControlKind::ComboBox : ControlKind::TextBox, "Item", tx));
        }
        if (std::string(base.MainForm) == "QNVB") {
            items[2]->Style(platform::vbComboDropdownList);
            for (const char* entry : {"一般", "マスター保守"}) items[2]->AddItem(entry);
        }
        rest = &form.add(ControlKind::TextBox, "TX_CursorRest");
        timer = &form.add(ControlKind::Timer, "TM_StartUp");
        mode_bar = &form.add(ControlKind::Label, "LB_Mode");
        message = &form.add(ControlKind::Label, "TX_Message");
        scroll = &form.add(ControlKind::VScrollBar, "VS_Scrl");

        ScreenRegistration reg = base;
        reg.controls = items;
        reg.objects = {timer, rest, mode_bar, message, message, scroll};
        reg.build_cells = builder;
        registered = register_screen(rsmr, screen, reg, "/opt/korvale");

        QN_PP& p = pp();
        p.MaxDspC = static_cast<Integer>(shown_rows - 1);
        p.NrBodyTx = static_cast<Integer>(p.HeadN + p.BodyN * shown_rows);
        p.ScrlMaxL = static_cast<Integer>(p.MaxDspC > 0 ? p.MaxDspC : 1);
        p.MaxEDspC = 0;
        p.NrEBodyTx = p.TailTx;
        p.EScrlMaxL = 1;
        // Rows of controls beyond the shown rows are hidden.
        for (Integer tx = p.NrBodyTx; tx < p.EBodyTx; ++tx) items[static_cast<std::size_t>(tx)]->Visible(false);

        context = std::make_unique<ScreenContext>(rsmr, screen, messages, sound);
        ScreenContext& s = *context;
        s.support = &support;
        s.windows = &windows;
        s.form_window = base.MainFormObj;
        install_plain_library(s);

        on_item_got_focus = [this](Integer Tx) { basic_got_focus(Tx); };
        for (std::size_t tx = 0; tx < items.size(); ++tx) {
            items[tx]->GotFocus = [this, tx] { on_item_got_focus(static_cast<Integer>(tx)); };
        }
        rest->GotFocus = [this] { CursorRestGotFocus(sc()); };
        scroll->Change = [this] { QN_Scrl(sc(), static_cast<Integer>(scroll->Value()), true); };
        form.Show();
    }
};

// The main screen, showing `shown_rows` body rows (at most 10).
struct MainScreenFixture : ScreenOnForm<ScreenQNVB> {
    platform::Control* detail_button = nullptr;  // CM_DetailF, bound to F5

    explicit MainScreenFixture(int shown_rows = 10) : ScreenOnForm<ScreenQNVB>("FR_QNVB") {
        set_load_values(screen);
        ScreenRegistration reg;
        reg.MainFormFile = "QNVB.FRM";
        reg.MainFormObj = "FR_QNVB";
        reg.MainForm = "QNVB";
        build(reg, ScreenQNVB::kControls, shown_rows, cell_builder_QNVB(rsmr, ItemLineReport{box, title}));
        detail_button = &form.add(platform::ControlKind::CommandButton, "CM_DetailF");
        sc().end_on_f10 = true;
        sc().function_key_buttons.push_back({platform::vbKeyF(5), detail_button});
    }

    // Loads `rows` summary rows through the update command, as the start-up
    // Select does: every body item of a loaded row holds an accepted value.
    // Rows may be appended only when `appendable` (the form's VirtualCtrl).
    void load_update_mode(int rows, bool appendable = false) {
        pp().DeApendable = appendable;
        sc().events.Current = [this, rows] {
            for (Integer De = 0; De < rows; ++De) {
                for (Integer k = 0; k < pp().BodyV; ++k) {
                    const auto Px = static_cast<Integer>(pp().BodyPx + pp().BodyV * De + k);
                    QN_CP& cp = cell(Px);
                    cp.CuVal = Variant(std::string("R") + std::to_string(De));
                    cp.TpStr = QN_Format(cp, cp.CuVal, 0, true);
                    cp.StatusC = cp.StatusF = Cn_Status6;
                    QN_CtSet(rsmr, pp(), Px, cp.TpStr, cp.TypeA, false);
                }
            }
            return Variant(static_cast<Integer>(rows));
        };
        QN_UpdateC(sc(), pp().Mode, 0);
        pp().Operable = true;
    }
};

// The function-key screen: 24 rows of two items, all shown.
struct FuncDefScreenFixture : ScreenOnForm<ScreenFuncDef> {
    FuncDefScreenFixture() : ScreenOnForm<ScreenFuncDef>("FR_FuncDef") {
        set_load_values(screen);
        ScreenRegistration reg;
        reg.MainFormFile = "FUNCDEF.FRM";
        reg.MainFormObj = "FR_FUNCDEF";
        reg.MainForm = "FUNCDEF";
        build(reg, ScreenFuncDef::kControls, 12, cell_builder_FuncDef(rsmr, ItemLineReport{box, title}));
    }
};

}  // namespace korvale::runtime::testing
