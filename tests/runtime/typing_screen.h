// The tool's screens with their item controls wired to the typing layer,
// the keyboard routine and the item checks, as the screens' own handlers wire
// them (focus arrival and loss, key down, key press, change), so that a test
// types into them with the keyboard as a person would.  Built on the
// headless screens of tests/support/main_screen_fixture.h, with the real
// initial-value, recalculation and check routines installed.
#pragma once

#include <string>
#include <utility>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/detail_rows.h"
#include "runtime/editing_commands.h"
#include "runtime/item_checks.h"
#include "runtime/item_tables.h"
#include "runtime/key_in.h"
#include "runtime/keyboard_routine.h"
#include "support/main_screen_fixture.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace korvale::runtime::testing {

template <typename Fixture>
struct TypingScreen : Fixture {
    platform::Keyboard keyboard{this->desktop};

    template <typename... Args>
    explicit TypingScreen(Args&&... args) : Fixture(std::forward<Args>(args)...) {
        install_item_routines(this->sc());
        for (std::size_t tx = 0; tx < this->items.size(); ++tx) wire(static_cast<Integer>(tx));
    }

    platform::Control& control(Integer Tx) { return *this->items.at(static_cast<std::size_t>(Tx)); }
    Integer line_of(Integer Px) { return item_line_of_px(this->pp(), Px); }
    // The cell a control edits now.
    Integer px_of(Integer Tx) {
        QN_PP& p = this->pp();
        if (Tx >= p.BodyTx && Tx < p.EBodyTx) {
            const auto row = static_cast<Integer>(p.TopDe + (Tx - p.BodyTx) / p.BodyN);
            return static_cast<Integer>(p.BodyPx + p.BodyV * row + (Tx - p.BodyTx) % p.BodyN);
        }
        return QN_Px(p, Tx);
    }

    // Update mode with `rows` rows in use, every item at its initial value.
    void enter_update_mode(Integer rows, bool appendable = false) {
        this->pp().DeApendable = appendable;
        this->sc().events.Current = [rows] { return Variant(rows); };
        QN_UpdateC(this->sc(), this->pp().Mode, 0);
        this->pp().Operable = true;
    }

    // The text of the message line.
    std::string message_text() const { return this->message->Caption(); }

private:
    void check(Integer line, const Variant& value, Boolean move) {
        QN_Check(this->sc(), line, value, Cn_Status6, move, true);
    }

    void wire(Integer Tx) {
        platform::Control& Ct = control(Tx);
        Ct.GotFocus = [this, Tx, &Ct] {
            QN_PP& p = this->pp();
            p.ExTx = p.Tx;
            if (p.ExTx == -1) this->rest->TabStop(false);
            const bool body = Tx >= p.BodyTx && Tx < p.EBodyTx;
            if (body) {
                p.De = static_cast<Integer>(p.TopDe + (Tx - p.BodyTx) / p.BodyN);
            } else {
                p.De2 = -1;
            }
            p.Tx = Tx;
            p.Px = px_of(Tx);
            if (!p.Operable) return;
            QN_CP& cp = this->cell(p.Px);
            const Integer r = QN_GotFocus(this->sc(), cp, Ct);
            if (r >= 0) {
                QN_CursorSub(this->sc(), r);
                return;
            }
            if (body) p.De2 = p.De;
            QN_SetSelLen(this->sc(), cp, Ct);
            Ct.BackColor(p.BrightOnOff);
        };
        Ct.Change = [this, &Ct] {
            QN_PP& p = this->pp();
            if (p.MultiLineF > 0) {
                --p.MultiLineF;
                if (p.MultiLineF == 0) return;
            }
            if (p.MaskMode) return;
            if (!QN_Change(this->sc(), this->cell(p.Px), Ct)) return;
            this->desktop.DoEvents();
            p.CursorDirection = Cn_Direction1;
            p.CursorDest = 9;
            check(line_of(p.Px), p.NewVal, true);
        };
        Ct.KeyDown = [this, Tx, &Ct](int& keycode, int shift) {
            QN_PP& p = this->pp();
            QN_CP& cp = this->cell(p.Px);
            auto code = static_cast<Integer>(keycode);
            const Boolean go = QN_KeyDown(this->sc(), Ct, code, static_cast<Integer>(shift), cp.TpStr);
            keycode = code;
            if (!go) return;
            const bool body = Tx >= p.BodyTx && Tx < p.EBodyTx;
            if (body && vb::RTrim(cp.TpStr) == vb::RTrim(cp.IniStr) && cp.StatusC != Cn_Status8 &&
                QN_IsClearedDe(this->sc(), p.De)) {
                QN_ClearItm(this->sc(), true);
                QN_CursorSkip(this->sc());
                return;
            }
            check(line_of(p.Px), QN_Val3(this->sound, cp, Ct.Text()), true);
        };
        Ct.KeyPress = [this, Tx, &Ct](int& keyascii) {
            QN_PP& p = this->pp();
            if (p.Tx != Tx) {
                this->sound.Beep();
                keyascii = 0;
                return;
            }
            auto code = static_cast<Integer>(keyascii);
            QN_KeyPress(this->sc(), this->cell(p.Px), Ct, code);
            keyascii = code;
        };
        Ct.LostFocus = [this, &Ct] {
            QN_PP& p = this->pp();
            p.OnFocus = false;
            if (p.SuppressGotLostFocus == 2) {
                p.SuppressGotLostFocus = 0;
                return;
            }
            p.SuppressGotLostFocus = 0;
            QN_CP& cp = this->cell(p.Px);
            if (cp.StatusC == Cn_Status1 && !p.ModalFlag && !p.NeglectLostFocusCheck) {
                check(line_of(p.Px), QN_Val3(this->sound, cp, Ct.Text()), false);
                p.LostFocusCheck = true;
            }
            if (Ct.BackColor() == Cn_ClBrightON) QN_ColorSub2(this->rsmr, p, cp, this->sc().cl(p.Px), p.Tx);
            QN_CursorRivise(this->sc());
        };
    }
};

// The main screen with the shell's item routines taken from the hook table.
struct TypingMainScreen : TypingScreen<MainScreenFixture> {
    explicit TypingMainScreen(int shown_rows = 10) : TypingScreen<MainScreenFixture>(shown_rows) {
        install_qnvb_item_routines(sc());
    }
};

using TypingFuncDefScreen = TypingScreen<FuncDefScreenFixture>;

// Control of body column k in shown row w of the main screen.
inline Integer qnvb_tx(Integer w, Integer k) { return static_cast<Integer>(7 + 15 * w + k); }
// Cell of body column k in row De of the main screen.
inline Integer qnvb_px(Integer De, Integer k) { return static_cast<Integer>(7 + 15 * De + k); }

}  // namespace korvale::runtime::testing
