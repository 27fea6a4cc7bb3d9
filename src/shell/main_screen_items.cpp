#include "shell/main_screen_items.h"

#include <array>
#include <string>

#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/editing_commands.h"
#include "runtime/item_checks.h"
#include "runtime/item_tables.h"
#include "runtime/key_in.h"
#include "runtime/keyboard_routine.h"
#include "runtime/value_format.h"
#include "shell/block_numbers.h"
#include "shell/help_texts.h"
#include "shell/row_defaults.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

using platform::Control;
using runtime::QN_CP;
using runtime::QN_PP;

namespace {

namespace keys = platform;

constexpr Integer kAppTypeN = 2;

// ---- What sets the items apart ---------------------------------------------------------

using Prompt = std::string (*)(RuleContext&);
using SkipGate = Boolean (*)(RuleContext&);
using Leave = Variant (*)(Control&);

struct Extras {
    Prompt prompt = nullptr;  // shown when the item takes the focus
    SkipGate skip = nullptr;  // True: the cursor passes over the item
    Leave leave = nullptr;    // run when the item loses the focus
};

const std::array<Extras, kSummaryColumns> kColumnExtras = {{
    {BD_Prefix_Prompt, [](RuleContext& c) { return BD_Prefix_Skip(c.pp()); }, BD_Prefix_UnPrompt},
    {BD_ObjAbbr_Prompt, nullptr, BD_ObjAbbr_UnPrompt},
    {BD_ObjExt_Prompt, nullptr, nullptr},
    {BD_InOutM_Prompt, nullptr, nullptr},
    {BD_TypeNm_Prompt, nullptr, nullptr},
    {BD_Length1_Prompt, nullptr, nullptr},
    {BD_Length2_Prompt, nullptr, nullptr},
    {BD_AutoEnt_Prompt, nullptr, nullptr},
    {BD_Align_Prompt, nullptr, nullptr},
    {BD_Fixed_Prompt, nullptr, nullptr},
    {BD_Class_Prompt, nullptr, nullptr},
    {BD_PreCheck_Prompt, nullptr, nullptr},
    {BlockNoGuide, [](RuleContext& c) { return BD_BlockNo_Skip(c); }, nullptr},
    {BD_FormatCh_Prompt, nullptr, BD_FormatCh_UnPrompt},
    {BD_SlistPrm_Prompt, nullptr, nullptr},
}};

// The head items by cell (HD_AppTypeN, the combo box, included) and the tail.
const std::array<Extras, 7> kHeadExtras = {{
    {HD_Project_Prompt, nullptr, HD_Project_UnPrompt},
    {HD_ProjExt_Prompt, nullptr, nullptr},
    {HD_AppTypeN_Prompt, [](RuleContext& c) { return HD_AppTypeN_Skip(c); }, nullptr},
    {HD_DataC_Prompt, [](RuleContext& c) { return HD_DataC_Skip(c); }, nullptr},
    {nullptr, [](RuleContext& c) { return HD_DenbunC_Skip(c); }, nullptr},
    {HD_BodyC_Prompt, [](RuleContext& c) { return HD_BodyC_Skip(c); }, nullptr},
    {BodyColGuide, [](RuleContext& c) { return HD_BodyB_Skip(c); }, nullptr},
}};

const Extras kTailExtras = {TL_RecordL_Prompt, nullptr, nullptr};

// One item control as its handlers see it.  A body cell's control index and
// cell follow its shown row and TopDe; a head or tail item's are fixed.
struct Item {
    Control* control = nullptr;
    Integer column = -1;  // body column k; -1 for head and tail items
    Integer t = 0;        // head or tail: control index
    Integer p = 0;        // head or tail: item cell
    const Extras* extras = nullptr;

    bool body() const { return column >= 0; }
    // The item line of the item's check routine.
    Integer line(const QN_PP& pp) const {
        return body() ? static_cast<Integer>(kSummaryBodyPx + column) : runtime::item_line_of_px(pp, p);
    }
    // The control index of a body cell: 7 + 15 * shown row + column.
    Integer body_tx() const { return static_cast<Integer>(kSummaryBodyPx + kSummaryColumns * control->Index() + column); }
};

// ---- Shared steps -----------------------------------------------------------------------

QN_PP& pp_of(MainItemsEnv& e) { return e.sc.pp(); }

void do_events(MainItemsEnv& e) {
    if (e.sc.pump) e.sc.pump->DoEvents();
}

void check(MainItemsEnv& e, const Item& item, const Variant& value, Boolean move_cursor) {
    runtime::QN_Check(e.sc, item.line(pp_of(e)), value, runtime::Cn_Status6, move_cursor, true);
}

// The cell the handlers of the item work on: a body column's is the cell that
// last took the focus, a head or tail item's its own.
QN_CP& cell_of(MainItemsEnv& e, const Item& item) { return e.sc.cp(item.body() ? pp_of(e).Px : item.p); }

// The text shown for the current cell: its control's, found through the cell
// (the handler's own control when the cell is not on screen).
std::string screen_text(MainItemsEnv& e, const Item& item) {
    if (!item.body()) return item.control->Text();
    QN_PP& pp = pp_of(e);
    const Variant tx = runtime::QN_TxVariant(pp, pp.Px);
    if (!tx.is_null()) {
        if (Control* c = runtime::QN_ItemControl(e.sc.rsmr, pp, vb::CInt(tx))) return c->Text();
    }
    return item.control->Text();
}

// A prompt goes into the message line in blue, unless a red message stands there.
void show_prompt(MainItemsEnv& e, const std::string& text) {
    QN_PP& pp = pp_of(e);
    const Control* line = runtime::per_screen(e.sc.rsmr.QN_StatusBar, pp.ScX);
    if (line == nullptr) return;
    if (runtime::shown_text(*line).empty() || line->ForeColor() != runtime::Cn_ClErrorStatus) {
        runtime::QN_StatusOut(e.sc.rsmr, pp, text, runtime::Cn_ClPromptStatus);
    }
}

// The type column's selection-list step: a type chosen in the data type list
// (asked for by the type button, or left in SlistCom) is entered into the
// cell the list was opened for and checked.
void type_list_step(MainItemsEnv& e, Control& c) {
    QN_PP& pp = pp_of(e);
    Variant chosen;
    if (pp.SlistCall) {
        pp.SlistPx = pp.Px;
        pp.SlistCall = false;
        chosen = e.hooks.BD_TypeNm_SList(pp);
    } else {
        chosen = pp.SlistCom;
    }
    if (chosen.is_null() || chosen.is_empty() || pp.Px != pp.SlistPx) return;
    pp.SlistPx = -1;
    pp.JustAfterSList = true;
    pp.CursorDirection = runtime::Cn_Direction1;
    pp.CursorDest = 9;
    pp.SlistCom = Variant::null();
    QN_CP& cell = e.sc.cp(pp.Px);
    const std::string text = vb::CStr(chosen);
    cell.TpStr = text;
    cell.CIn = runtime::Cn_ChrInput;
    c.Text(text);
    runtime::QN_Check(e.sc, static_cast<Integer>(kSummaryBodyPx + kBD_TypeNm), runtime::QN_Val2(e.sc.sound, cell),
                      runtime::Cn_Status6, true, true);
}

// ---- Item handlers ------------------------------------------------------------------------

void on_got_focus(MainItemsEnv& e, const Item& item, bool caret) {
    QN_PP& pp = pp_of(e);
    Control& c = *item.control;
    pp.ExTx = pp.Tx;
    if (pp.ExTx == -1) e.screen.cursor_rest().TabStop(false);
    if (item.body()) {
        pp.Tx = static_cast<Integer>(c.TabIndex());
        pp.De = static_cast<Integer>(c.Index() + pp.TopDe);
        pp.Px = static_cast<Integer>(kSummaryBodyPx + kSummaryColumns * pp.De + item.column);
    } else {
        pp.De2 = -1;
        pp.Tx = item.t;
        pp.Px = item.p;
    }
    if (!pp.Operable) return;

    // The cell taking the cursor; the steps after a skip still work on it.
    QN_CP& cell = e.sc.cp(pp.Px);
    const Integer r = runtime::QN_GotFocus(e.sc, cell, c);
    if (r >= 0) {
        runtime::QN_CursorSub(e.sc, r);
        return;
    }
    if (item.body()) pp.De2 = pp.De;

    if (item.extras->skip && item.extras->skip(e.rules)) {
        pp.CursorDest = 0;
        if (runtime::QN_CursorSkip(e.sc)) {
            // A row move that passed a body cell goes on sideways.
            if (item.body()) pp.CursorDirection = runtime::QN_ChangeDirection(pp.CursorDirection);
            return;
        }
        // Nothing follows: the end of the screen is reached.
        const Integer next = runtime::QN_ExecuteX(e.sc);
        if (next != 0 && next != runtime::Cn_CuInCompletePx) {
            runtime::QN_CursorSub(e.sc, next);
        } else {
            pp.CursorDirection = runtime::Cn_Direction2;
            runtime::QN_CursorPrev(e.sc, pp.Tx);
        }
    }

    if (caret) runtime::QN_SetSelLen(e.sc, cell, c);
    c.BackColor(runtime::Cn_ClBrightON);
    if (item.extras->prompt) show_prompt(e, item.extras->prompt(e.rules));
    if (item.body() && item.column == kBD_TypeNm) type_list_step(e, c);
}

void on_change(MainItemsEnv& e, const Item& item) {
    QN_PP& pp = pp_of(e);
    if (pp.MultiLineF > 0) {
        --pp.MultiLineF;
        if (pp.MultiLineF == 0) return;
    }
    if (pp.MaskMode) return;
    if (!runtime::QN_Change(e.sc, cell_of(e, item), *item.control)) return;
    do_events(e);
    pp.CursorDirection = runtime::Cn_Direction1;
    pp.CursorDest = 9;
    check(e, item, pp.NewVal, true);
}

void on_key_down(MainItemsEnv& e, const Item& item, int& keycode, int shift) {
    QN_PP& pp = pp_of(e);
    QN_CP& cell = cell_of(e, item);
    auto code = static_cast<Integer>(keycode);
    const Boolean go = runtime::QN_KeyDown(e.sc, *item.control, code, static_cast<Integer>(shift), cell.TpStr);
    keycode = code;
    if (!go) return;
    // An untouched cell of a row that holds only initial values is reset
    // instead of checked.
    if (item.body() && vb::RTrim(cell.TpStr) == vb::RTrim(cell.IniStr) && cell.StatusC != runtime::Cn_Status8 &&
        runtime::QN_IsClearedDe(e.sc, pp.De)) {
        runtime::QN_ClearItm(e.sc, true);
        runtime::QN_CursorSkip(e.sc);
        return;
    }
    check(e, item, runtime::QN_Val3(e.sc.sound, cell, screen_text(e, item)), true);
}

void on_key_press(MainItemsEnv& e, const Item& item, int& keyascii) {
    QN_PP& pp = pp_of(e);
    const Integer own_tx = item.body() ? item.body_tx() : item.t;
    if (pp.Tx != own_tx) {
        // Typed into a control that is not the current one.
        e.sc.sound.Beep();
        keyascii = 0;
        return;
    }
    auto code = static_cast<Integer>(keyascii);
    runtime::QN_KeyPress(e.sc, cell_of(e, item), *item.control, code);
    keyascii = code;
}

void on_lost_focus(MainItemsEnv& e, const Item& item) {
    QN_PP& pp = pp_of(e);
    Control& c = *item.control;
    pp.OnFocus = false;
    if (pp.SuppressGotLostFocus == 2) {
        pp.SuppressGotLostFocus = 0;
        return;
    }
    pp.SuppressGotLostFocus = 0;
    if (pp.SlistSw) {
        pp.SlistSw = false;
        return;
    }

    const Integer Px = item.body() ? pp.Px : item.p;
    bool scrolled = false;
    if (item.body() && pp.ScrlFlag) {
        // Leaving a cell by scrolling runs no check.
        pp.ScrlFlag = false;
        scrolled = true;
    }
    bool gave_back = false;   // the focus was sent back to the cell
    bool given_back = false;  // and the cell has it again
    if (!scrolled && e.sc.cp(Px).StatusC == runtime::Cn_Status1 && !pp.ModalFlag) {
        if (!pp.NeglectLostFocusCheck) {
            check(e, item, runtime::QN_Val3(e.sc.sound, e.sc.cp(Px), screen_text(e, item)), false);
            pp.LostFocusCheck = true;
        }
        if (runtime::QN_IsError(e.sc.rsmr.Ck_Error) != 0 && !pp.NeglectLostFocusCheck) {
            // The refused value keeps the cursor.
            gave_back = true;
            try {
                c.SetFocus();
            } catch (const vb::VbError&) {
            }
            given_back = c.has_focus();
        }
    }

    try {
        // A cell whose focus came straight back is not left: it keeps the
        // look its arrival gave it.
        if (!given_back) {
            if (c.BackColor() == runtime::Cn_ClBrightON) {
                runtime::QN_ColorSub2(e.sc.rsmr, pp, e.sc.cp(Px), e.sc.cl(Px), pp.Tx);
            }
            if (item.extras->leave) {
                const Integer own_tx = item.body() ? item.body_tx() : item.t;
                Control* own = runtime::QN_ItemControl(e.sc.rsmr, pp, own_tx);
                if (own && !item.extras->leave(*own).is_null()) {
                    runtime::QN_StatusClear(e.sc.rsmr, pp, runtime::Cn_ClPromptStatus);
                }
            }
        }
        runtime::QN_CursorRivise(e.sc);
    } catch (const vb::VbError&) {
        // Once the focus was sent back, what follows must not stop the handler.
        if (!gave_back) throw;
    }
}

void on_mouse_down(MainItemsEnv& e, const Item& item) {
    QN_PP& pp = pp_of(e);
    if (!pp.Operable) return;
    do_events(e);
    // The click neither moves the caret nor changes the text before the focus
    // logic ran (the item's focus arrival unlocks it).
    item.control->Locked(true);
    pp.MouseDownTx = item.body() ? static_cast<Integer>(item.control->TabIndex()) : item.t;
}

void on_mouse_up(MainItemsEnv& e, const Item& item) {
    item.control->Locked(false);
    // The press has been dealt with: this platform raises the focus events
    // before MouseDown, so a press left standing would send the cell's next
    // focus loss (a Tab after an accepted entry) back into the cell.
    pp_of(e).MouseDownTx = -1;
    runtime::QN_SetSel(e.sc, cell_of(e, item), *item.control);
}

void attach_text_item(MainItemsEnv* e, const Item& item) {
    Control& c = *item.control;
    c.GotFocus = [e, item] { on_got_focus(*e, item, true); };
    c.Change = [e, item] { on_change(*e, item); };
    c.KeyDown = [e, item](int& keycode, int shift) { on_key_down(*e, item, keycode, shift); };
    c.KeyPress = [e, item](int& keyascii) { on_key_press(*e, item, keyascii); };
    c.LostFocus = [e, item] { on_lost_focus(*e, item); };
    c.MouseDown = [e, item](int, int, float, float) { on_mouse_down(*e, item); };
    c.MouseUp = [e, item](int, int, float, float) { on_mouse_up(*e, item); };
}

// ---- The application-type combo box ------------------------------------------------------

void combo_click(MainItemsEnv& e, const Item& item) {
    QN_PP& pp = pp_of(e);
    if (pp.MaskMode) return;
    pp.InitValStatus = runtime::Cn_ModeDataChanged;
    QN_CP& cell = e.sc.cp(kAppTypeN);
    cell.CIn = runtime::Cn_ChrInput;
    // A move inside the open list (ComboUpDown) is no entry yet.
    if (!runtime::QN_Change(e.sc, cell, *item.control)) return;
    pp.CursorDirection = runtime::Cn_Direction1;
    pp.CursorDest = 9;
    check(e, item, pp.NewVal, true);
}

void combo_change(MainItemsEnv& e, const Item& item) {
    QN_PP& pp = pp_of(e);
    if (pp.MaskMode) return;
    if (!runtime::QN_Change(e.sc, e.sc.cp(kAppTypeN), *item.control)) return;
    do_events(e);
    pp.CursorDirection = runtime::Cn_Direction1;
    pp.CursorDest = 9;
    check(e, item, pp.NewVal, true);
}

void combo_key_down(MainItemsEnv& e, const Item& item, int& keycode, int shift) {
    Control& box = *item.control;
    // Escape and F4 belong to the list; so do Up and Down while it is open.
    bool list_key = keycode == keys::vbKeyEscape || (keycode == keys::vbKeyF(4) && shift == 0);
    if (!list_key && (keycode == keys::vbKeyUp || keycode == keys::vbKeyDown) && box.DroppedDown()) {
        pp_of(e).ComboUpDown = true;
        list_key = true;
    }
    if (list_key) {
        box.BackColor(runtime::Cn_ClBrightON);
        return;
    }
    QN_CP& cell = e.sc.cp(kAppTypeN);
    auto code = static_cast<Integer>(keycode);
    const Boolean go = runtime::QN_KeyDown(e.sc, box, code, static_cast<Integer>(shift), cell.TpStr);
    keycode = code;
    if (go) check(e, item, runtime::QN_Val3(e.sc.sound, cell, box.Text()), true);
}

void combo_key_press(MainItemsEnv& e, const Item& item, int& keyascii) {
    if (keyascii == keys::vbKeyReturn) return;
    if (keyascii == keys::vbKeyEscape) {
        std::string escape(1, '\x1b');
        if (!runtime::QN_KeyInOkChar(e.sc, escape, e.sc.cp(kAppTypeN).KeyInOkClass)) return;
    }
    on_key_press(e, item, keyascii);
}

void attach_combo(MainItemsEnv* e, const Item& item) {
    Control& c = *item.control;
    c.Click = [e, item] { combo_click(*e, item); };
    c.Change = [e, item] { combo_change(*e, item); };
    c.GotFocus = [e, item] { on_got_focus(*e, item, false); };
    c.KeyDown = [e, item](int& keycode, int shift) { combo_key_down(*e, item, keycode, shift); };
    c.KeyPress = [e, item](int& keyascii) { combo_key_press(*e, item, keyascii); };
    c.LostFocus = [e, item] { on_lost_focus(*e, item); };
}

// ---- Cursor-rest box, mode box, scroll bar ---------------------------------------------------

void attach_framework_controls(MainItemsEnv* e) {
    Control& rest = e->screen.cursor_rest();
    rest.KeyDown = [e](int& keycode, int shift) { runtime::CursorRestKeyDown(e->sc, keycode, shift); };
    rest.KeyPress = [e](int& keyascii) {
        keyascii = 0;
        runtime::QN_CursorInit(e->sc);
    };

    // The mode box never keeps the focus.
    Control& mode = e->screen.mode_box();
    mode.GotFocus = [e] {
        e->sc.sound.Beep();
        runtime::QN_CursorMove(e->sc, e->sc.pp().Tx);
    };
    mode.KeyDown = [e](int& keycode, int) {
        runtime::QN_CursorInit(e->sc);
        keycode = 0;
    };
    mode.KeyPress = [e](int& keyascii) {
        runtime::QN_CursorInit(e->sc);
        keyascii = 0;
    };

    Control& scroll = e->screen.scroll_bar();
    scroll.Change = [e, &scroll] { runtime::QN_Scrl(e->sc, static_cast<Integer>(scroll.Value()), true); };
}

}  // namespace

void AttachItemHandlers(MainItemsEnv& env) {
    MainItemsEnv* e = &env;
    MainScreen& screen = env.screen;
    for (Integer p = 0; p < 7; ++p) {
        Item item;
        item.control = &screen.head(p);
        item.t = p;
        item.p = p;
        item.extras = &kHeadExtras[static_cast<std::size_t>(p)];
        if (p == kAppTypeN) {
            attach_combo(e, item);
        } else {
            attach_text_item(e, item);
        }
    }
    for (int row = 0; row < kShownRows; ++row) {
        for (Integer k = 0; k < kSummaryColumns; ++k) {
            Item item;
            item.control = &screen.body(row, k);
            item.column = k;
            item.extras = &kColumnExtras[static_cast<std::size_t>(k)];
            attach_text_item(e, item);
        }
    }
    Item tail;
    tail.control = &screen.tail();
    tail.t = kTailTx;
    tail.p = kTL_RecordL;
    tail.extras = &kTailExtras;
    attach_text_item(e, tail);
    attach_framework_controls(e);
}

}  // namespace korvale::shell
