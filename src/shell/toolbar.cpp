/*
 * Attaches handlers to the toolbar images, section buttons and column headers of the main screen
 * and runs their commands. A click handler first sets ButtonClick, stops if the screen is not
 * operable, then runs its action and hands the cursor back through the screen library. The
 * handlers work together through flags in the screen record: ButtonClick links a click with the
 * key release after it, NeglectLostFocusCheck suspends the check of the item being left, and
 * Executing bars a nested generation.
 */
#include "shell/toolbar.h"

#include <stdexcept>
#include <string>

#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "shell/edit_events.h"
#include "vb/strings.h"

namespace korvale::shell {

using platform::Control;
using runtime::QN_PP;

namespace {

constexpr int kSelectKey = 41;  // the Select key

// AttachToolbarHandlers pairs these names by index with its table of jump functions, so both must
// keep the same order and length.
constexpr const char* kSectionNames[] = {"CM_ToHead", "CM_ToBody", "CM_ToEBody", "CM_ToTail"};

// The top row becomes row, and the cursor goes to the body from there.
void jump_to(ToolbarEnv& e, Integer row) {
    // Scrolling has to come first: kFirstBodyTx is a place on the screen, and the row it stands
    // for depends on the top row.
    QN_PP& pp = e.sc.pp();
    runtime::QN_Scrl(e.sc, row, true);
    runtime::QN_CursorNext(e.sc, kFirstBodyTx);
    // Keeps the button's own return of the cursor from undoing the jump.
    runtime::mark_cursor_move_pending(pp);
}

// Scans from row 0 to LastDe inclusive and stops at the first exact match. With LastDe 5, a first
// "TL" in row 4 gives 4, and no "TL" at all lets r run on to 6. Null and empty prefixes are passed
// over before CStr, which in VB raises an error on Null.
void jump_to_section(ToolbarEnv& e, const char* prefix) {
    const QN_PP& pp = e.sc.pp();
    Integer r = 0;
    for (; r <= pp.LastDe; ++r) {
        const Variant v = row_value(e.rules, r, kBD_Prefix);
        if (!v.is_null() && !v.is_empty() && vb::CStr(v) == prefix) break;
    }
    jump_to(e, r);
}

// The common course of a button's click around its action.
void button_click(ToolbarEnv& e, const std::function<void()>& action) {
    // ButtonClick is set even when the screen is not operable, so that the KeyUp handler does not
    // take the key release after a click for a bare key press.
    QN_PP& pp = e.sc.pp();
    pp.ButtonClick = true;
    if (!pp.Operable) return;
    pp.NeglectLostFocusCheck = true;
    action();
    pp.NeglectLostFocusCheck = false;
    runtime::QN_CursorCurrent(e.sc);
}

// Executing refuses a second click that arrives while the generation still runs. It is cleared
// last, after the cursor has been placed by the directive that QN_Execute returned.
void execute_click(ToolbarEnv& e) {
    QN_PP& pp = e.sc.pp();
    pp.ButtonClick = true;
    if (!pp.Operable || pp.Executing) return;
    pp.Executing = true;
    // Asked for by the person: the generation starts without its question.
    pp.ExplicitExec = true;
    const Integer r = runtime::QN_Execute(e.sc);
    pp.ExplicitExec = false;
    pp.NeglectLostFocusCheck = false;
    runtime::QN_CursorSub(e.sc, r);
    pp.Executing = false;
}

// The directive starts as "stay on the current item", so a refusal by the gate, or the beep in
// mode 2, leaves the cursor where it was; only a command that ran can send it elsewhere.
void select_click(ToolbarEnv& e) {
    QN_PP& pp = e.sc.pp();
    pp.ButtonClick = true;
    if (!pp.Operable) return;
    Integer r = runtime::Cn_CuCurrent;
    if (SelectCm_Event(e.rules)) {
        if (pp.Mode == 2) {
            e.sc.sound.Beep();
        } else {
            r = runtime::QN_SelectCm(e.sc, pp.Mode);
        }
    }
    pp.NeglectLostFocusCheck = false;
    runtime::QN_CursorSub(e.sc, r);
}

// Aims at the type cell of the current row, or of the top shown row when the cursor is not in the
// body. tx counts shown rows and the cell index counts all rows: with TopDe 3 and De 5, tx lies 2
// rows of kSummaryColumns down, the cell 5.
void type_list_click(ToolbarEnv& e) {
    QN_PP& pp = e.sc.pp();
    pp.ButtonClick = true;
    if (!pp.Operable) return;
    Integer row = pp.TopDe;
    Integer tx = kFirstBodyTx + kBD_TypeNm;
    if (pp.De2 >= 0 && pp.Tx < kTailTx) {
        row = pp.De;
        tx = static_cast<Integer>(kFirstBodyTx + kBD_TypeNm + kSummaryColumns * (pp.De - pp.TopDe));
    }
    const runtime::QN_CP& cell = e.sc.cp(static_cast<Integer>(kFirstBodyTx + kBD_TypeNm + kSummaryColumns * row));
    if (runtime::QN_CursorCheck(e.sc, cell.TypeA, tx)) {
        // Both values must be in place before the move, which carries the request for the list to
        // the type cell; CursorDirection is put back to 0 afterwards.
        pp.SlistCall = true;
        pp.CursorDirection = 1;
        runtime::QN_CursorMove(e.sc, tx);
    } else {
        e.sc.sound.Beep();
        runtime::QN_CursorCurrent(e.sc);
    }
    pp.CursorDirection = 0;
}

// A toolbar image shows its pressed picture while the button is held.
void attach_image(ToolbarEnv* e, Control& image, std::function<void()> click) {
    // Swaps the three-character prefix, so CM_Execute finds its pictures under IM_Execute: index 1
    // pressed, index 0 released. If a picture is missing, the image keeps the one it shows.
    const std::string store = "IM_" + image.Name().substr(3);
    platform::Form& form = e->screen.form();
    auto show = [e, &image, &form, store](int picture) {
        if (!e->sc.pp().Operable) return;
        if (Control* s = form.find(store, picture)) image.Picture(s->Picture());
    };
    image.MouseDown = [show](int, int, float, float) { show(1); };
    image.MouseUp = [show](int, int, float, float) { show(0); };
    image.Click = std::move(click);
}

// Focus and key handlers of the section buttons and the two headers.
void attach_button_keys(ToolbarEnv* e, Control& button, bool mouse) {
    // Arrival clears ButtonClick and a click sets it, so KeyUp returns the cursor only when the
    // Select key was released without a click since the button got the focus.
    button.GotFocus = [e] { e->sc.pp().ButtonClick = false; };
    button.KeyUp = [e](int& keycode, int) {
        if (!e->sc.pp().ButtonClick && keycode == kSelectKey) runtime::QN_CursorCurrent(e->sc);
    };
    // CS_TypeNm passes false: its click moves the cursor itself, and its handlers never suspend
    // the check of the item being left.
    if (!mouse) return;
    button.MouseDown = [e](int, int, float, float) { e->sc.pp().NeglectLostFocusCheck = true; };
    button.MouseUp = [e](int, int, float, float) { e->sc.pp().NeglectLostFocusCheck = false; };
}

void require(const std::function<void()>& action, const char* name) {
    if (!action) throw std::logic_error(std::string("main screen toolbar: no action for ") + name);
}

}  // namespace

void ToHeadJump(ToolbarEnv& env) { jump_to(env, 0); }
void ToBodyJump(ToolbarEnv& env) { jump_to_section(env, "BD"); }
void ToEBodyJump(ToolbarEnv& env) { jump_to_section(env, "ED"); }
void ToTailJump(ToolbarEnv& env) { jump_to_section(env, "TL"); }

void AttachToolbarHandlers(ToolbarEnv& env) {
    // Tested before any handler is attached, so a missing action fails at start-up with the
    // control's name, not at the first click, and leaves the controls untouched.
    require(env.MenuReplRun, "CM_MenuRepl");
    require(env.OptionFShow, "CM_OptForm");
    require(env.ItemNameDspToggle, "CM_DetailF");
    ToolbarEnv* e = &env;
    platform::Form& form = env.screen.form();

    attach_image(e, form.control("CM_SelectCm"), [e] { select_click(*e); });
    attach_image(e, form.control("CM_MenuRepl"), [e] { button_click(*e, e->MenuReplRun); });
    attach_image(e, form.control("CM_Execute"), [e] { execute_click(*e); });
    attach_image(e, form.control("CM_OptForm"), [e] { button_click(*e, e->OptionFShow); });

    void (*const jumps[])(ToolbarEnv&) = {ToHeadJump, ToBodyJump, ToEBodyJump, ToTailJump};
    for (std::size_t i = 0; i < std::size(kSectionNames); ++i) {
        Control& button = form.control(kSectionNames[i]);
        auto jump = jumps[i];
        // jump is copied into the handler because the loop's variable is gone by the time of the
        // click.
        button.Click = [e, jump] { button_click(*e, [e, jump] { jump(*e); }); };
        attach_button_keys(e, button, true);
    }
    Control& detail = form.control("CM_DetailF");
    detail.Click = [e] { button_click(*e, e->ItemNameDspToggle); };
    attach_button_keys(e, detail, true);
    Control& type_list = form.control("CS_TypeNm");
    type_list.Click = [e] { type_list_click(*e); };
    attach_button_keys(e, type_list, false);
}

}  // namespace korvale::shell
