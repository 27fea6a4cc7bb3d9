/*
 * Carries a dragged row from its first drag event to the drop. G_DragDe holds the row and is -1
 * while no drag is on; the first enter or leave event fills it in RowDragOver, along with the
 * source control and the name. RowDragOver and DragMoveShow scroll the table by one row and arm
 * the timer for the next step, moving the highlight along because rows shift through fixed
 * controls. RowDragDrop turns the drop place into a row number, drop_row checks and asks, and
 * move_row changes the table. A drop ends in cancel, which resets the shared state.
 */
#include "shell/row_drag.h"

#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/message_library.h"
#include "shell/banner.h"
#include "vb/strings.h"

namespace korvale::shell {

using platform::Control;
using runtime::QN_PP;

namespace {

// Colours are in VB order with blue in the high byte, so 0xFF0000 is blue, not red.
constexpr long kHighlightBack = 0xFF0000;
constexpr long kHighlightFore = 0xFFFFFF;
constexpr long kNormalBack = 0xFFFFFF;
constexpr long kNormalFore = 0;
constexpr long kBlue = 0xFF0000;
constexpr int kScrollInterval = 300;
constexpr int kMsgExclamation = 48;
// The question icon (32) plus Yes and No buttons (4).
constexpr int kMsgQuestion = 36;
constexpr long kAnswerNo = 7;

constexpr const char* kIncomplete =
    "インプット未完の明細行がからむので移動できません。先にインプットを完結させてください。";

QN_PP& pp_of(RowDragEnv& e) { return e.sc.pp(); }

void highlight(RowDragEnv& e, bool on) {
    Control* c = e.state.G_DragCtl;
    if (c == nullptr) return;
    c->BackColor(on ? kHighlightBack : kNormalBack);
    c->ForeColor(on ? kHighlightFore : kNormalFore);
}

// The name control of the dragged row while that row is shown.
Control* dragged_control(RowDragEnv& e) {
    const QN_PP& pp = pp_of(e);
    // With TopDe 10, row 12 is shown at index 2. After a scroll to TopDe 13 the index is -1 and
    // the result is nullptr, which highlight() accepts as nothing to paint.
    const Integer shown = e.startup.G_DragDe - pp.TopDe;
    return shown >= 0 && shown <= pp.MaxDspC ? &e.screen.body(shown, kBD_ObjAbbr) : nullptr;
}

// Null and Empty cells count as missing.
bool missing(const Variant& v) { return v.is_null() || v.is_empty(); }

std::string drag_message(RowDragEnv& e) {
    const Variant name = row_value(e.rules, e.startup.G_DragDe, kBD_ObjAbbr);
    return (missing(name) ? std::string() : vb::CStr(name)) + kDragMessage;
}

void show_drag_message(RowDragEnv& e) {
    runtime::QN_StatusOut(e.sc.rsmr, pp_of(e), drag_message(e), kBlue);
}

// This is the screen's start-up timer, whose tick also reaches DragMoveShow. It is armed after a
// scroll step that another may follow.
void arm_timer(RowDragEnv& e) {
    Control& timer = e.screen.timer();
    timer.Interval(kScrollInterval);
    timer.Enabled(true);
}

// G_DragCtl and G_DragName keep their old values; with G_DragDe at -1, the next drag's first event
// overwrites both.
void cancel(RowDragEnv& e) {
    e.startup.G_DragDe = -1;
    e.state.G_DragScroll = 0;
    runtime::QN_CursorCurrent(e.sc);
}

Variant prefix_of(RowDragEnv& e, Integer row) { return row_value(e.rules, row, kBD_Prefix); }

// Letter case does not count. drop_row sorts out missing prefixes before it compares.
bool same_prefix(const Variant& a, const Variant& b) { return vb::UCase(vb::CStr(a)) == vb::UCase(vb::CStr(b)); }

void tell(RowDragEnv& e, const std::string& text) {
    runtime::QN_MsgBox(e.box, text, kMsgExclamation, e.shell.QN_Title);
}

// True when the move may go on: the question answered Yes, or a beep in the
// customer variant.
bool confirm(RowDragEnv& e, const std::string& question) {
    if (e.G_SpecVarnok) {
        e.sc.sound.Beep();
        return true;
    }
    return runtime::QN_MsgBox(e.box, question, kMsgQuestion, e.shell.QN_Title) != kAnswerNo;
}

// u is the row's final place, counted after row s has been taken out. Moving 5 before 2 gives u =
// 2; moving 2 before 5 gives u = 4, because the rows below 2 have closed up by one.
void move_row(RowDragEnv& e, Integer s, Integer u) {
    runtime::QN_DeSave(e.sc, s);
    runtime::QN_DeUp(e.sc, s);
    runtime::QN_DeDown(e.sc, u);
    runtime::QN_DeRestore(e.sc, u);
    pp_of(e).InitValStatus = 0;
    // A move makes a quiet re-analysis due before the next generation.
    e.rules.G_SmrMissing = true;
}

// The drop of the dragged row s on the place before row t.
void drop_row(RowDragEnv& e, Integer s, Integer t) {
    const QN_PP& pp = pp_of(e);
    const std::string& N = e.state.G_DragName;
    const Variant target_name = row_value(e.rules, t, kBD_ObjAbbr);
    const std::string T = missing(target_name) ? std::string() : vb::Trim(vb::CStr(target_name));
    const Variant Ps = prefix_of(e, s);
    const std::string prefix_message = N + " を " + T + " の直前に移動するとプレフィックスの順序が乱れるので、移動できません。";
    const std::string before_question = N + " を " + T + " の直前に移動しますか？";

    // Moving up, the row lands directly above t, so t's own prefix must match.
    if (t < s) {
        const Variant Pt = prefix_of(e, t);
        if (missing(Ps) || missing(Pt) || missing(target_name)) return tell(e, kIncomplete);
        if (!same_prefix(Ps, Pt)) return tell(e, prefix_message);
        if (confirm(e, before_question)) move_row(e, s, t);
        return;
    }
    // Moving down, the row lands directly below t - 1, so that row's prefix counts. With prefixes
    // A, A, B, row 0 may be dropped before row 2: it becomes the last A, though row 2 itself is a
    // B.
    const Variant above = prefix_of(e, static_cast<Integer>(t - 1));
    // t == LastDe is the place after the last row and needs no name.
    if (missing(Ps) || missing(above) || (t != pp.LastDe && missing(target_name))) return tell(e, kIncomplete);
    if (t >= pp.LastDe) {
        if (!same_prefix(Ps, prefix_of(e, static_cast<Integer>(pp.LastDe - 1)))) {
            tell(e, N + " を最終行に移動するとプレフィックスの順序が乱れるので、移動できません。");
        } else if (s == pp.LastDe - 1) {
            tell(e, N + " を最終行に移動しても変化はありません。");
        } else if (confirm(e, N + " を最終行に移動しますか？")) {
            // With LastDe 10 the rows are 0 to 9, so the moved row ends at 9.
            move_row(e, s, static_cast<Integer>(pp.LastDe - 1));
        }
        return;
    }
    if (!same_prefix(Ps, above)) {
        tell(e, prefix_message);
    } else if (s == t - 1) {
        tell(e, N + " を " + T + " の直前に移動しても変化はありません。");
    } else if (confirm(e, before_question)) {
        move_row(e, s, static_cast<Integer>(t - 1));
    }
}

// The controls whose drop cancels a drag.
constexpr const char* kCancellingDrops[] = {
    "Align", "AppTypeN", "AutoEnt", "BodyC", "Class", "DataC", "Fixed", "FormatCh", "InOutM", "Length",
    "Prefix", "RecordL", "SlistPrm", "BD_Align", "BD_AutoEnt", "BD_BlockNo", "BD_Class", "BD_Fixed",
    "BD_FormatCh", "BD_InOutM", "BD_Length1", "BD_Length2", "BD_ObjExt", "BD_PreCheck", "BD_Prefix",
    "BD_SlistPrm", "BD_TypeNm", "HD_AppTypeN", "HD_BodyB", "HD_BodyC", "HD_DataC", "HD_Project",
    "HD_ProjExt", "TL_RecordL", "CM_Execute", "CM_MenuRepl", "CM_OptForm", "CM_SelectCm", "CS_TypeNm",
    kBannerName, "Lamp", "FM_Panel3D1", "FM_ProjectLabel", "FM_ToolBar", "TX_CursorRest", "TX_Message",
    "TX_Mode", "VS_Scrl",
};

// The controls whose mouse release (or click) returns the cursor.
constexpr const char* kCursorBackOnMouseUp[] = {"FM_ToolBar", "FM_PictureProject", "FM_PictureStatus",
                                                "FM_Panel3D1", "Lamp"};

}  // namespace

void RowDragOver(RowDragEnv& e, int Index, Control& Source, float Y, int State) {
    QN_PP& pp = pp_of(e);
    RowDragState& st = e.state;
    // Only enter and leave events change anything; while the pointer rests, the timer carries the
    // scrolling.
    if (State == platform::vbOver) return;
    if (e.startup.G_DragDe == -1) {
        st.G_DragCtl = &Source;
        // Whole-number division turns a tab index into a shown row. With HeadN 7, BodyN 15 and
        // TopDe 10, tab index 38 gives 31 / 15 = 2, so the dragged row is 12. TopDe must still be
        // the value from before any scroll.
        e.startup.G_DragDe = static_cast<Integer>(pp.TopDe + (Source.TabIndex() - pp.HeadN) / pp.BodyN);
        st.G_DragName = vb::Trim(Source.Text());
    }
    if (State == platform::vbEnter) {
        highlight(e, true);
        show_drag_message(e);
    } else {
        highlight(e, false);
        runtime::QN_StatusClear(e.sc.rsmr, pp, kBlue);
    }
    // Over a name cell there is a target row, so only the form and the header go on to scroll.
    if (Index >= 0) return;

    Integer step = 0;
    if (Y < pp.PY_BTop) {
        if (pp.TopDe <= 0) {
            st.G_DragScroll = 0;
            return;
        }
        step = -1;
    } else if (Y > e.startup.G_DragEdge && pp.TopDe + pp.MaxDspC < pp.LastDe && pp.TopDe + pp.MaxDspC < pp.MaxDe) {
        step = 1;
    } else {
        st.G_DragScroll = 0;
        return;
    }
    // The highlight must go before the scroll, since afterwards this control shows another row. On
    // a leave event it is already off.
    if (State == platform::vbEnter) highlight(e, false);
    runtime::QN_Scrl(e.sc, static_cast<Integer>(pp.TopDe + step), true);
    st.G_DragCtl = dragged_control(e);
    // A leave event still scrolls this one row, but arms no further step.
    if (State == platform::vbLeave) {
        st.G_DragScroll = 0;
        return;
    }
    highlight(e, true);
    st.G_DragScroll = step < 0 ? 1 : 2;
    arm_timer(e);
}

// The timer also ticks without a drag, so a G_DragScroll other than 1 or 2 does nothing.
void DragMoveShow(RowDragEnv& e) {
    RowDragState& st = e.state;
    if (st.G_DragScroll != 1 && st.G_DragScroll != 2) return;
    QN_PP& pp = pp_of(e);
    show_drag_message(e);
    highlight(e, false);
    runtime::QN_Scrl(e.sc, static_cast<Integer>(pp.TopDe + (st.G_DragScroll == 1 ? -1 : 1)), true);
    st.G_DragCtl = dragged_control(e);
    highlight(e, true);
    arm_timer(e);
}

void RowDragDrop(RowDragEnv& e, int Index, float Y) {
    QN_PP& pp = pp_of(e);
    // Scrolling stops before drop_row opens a box, so a tick meanwhile moves no rows.
    e.state.G_DragScroll = 0;
    highlight(e, false);
    const Integer s = e.startup.G_DragDe;
    // t stays -1 for a drop on the form that is not below G_DragEdge, and then nothing moves. With
    // TopDe 10, a drop on shown row 3 gives t = 13.
    Integer t = -1;
    if (Index >= 0) {
        t = static_cast<Integer>(pp.TopDe + Index);
    } else if (Y > e.startup.G_DragEdge) {
        t = pp.LastDe;
    }
    if (t >= 0 && s >= 0 && !e.state.G_DragName.empty() && t != s) drop_row(e, s, t);
    // Runs whatever became of the move, and only after s was read, because it sets G_DragDe to -1.
    cancel(e);
}

void AttachDragHandlers(RowDragEnv& env) {
    RowDragEnv* e = &env;
    MainScreen& screen = env.screen;
    platform::Form& form = screen.form();

    for (int i = 0; i < kShownRows; ++i) {
        Control& name = screen.body(i, kBD_ObjAbbr);
        name.DragMode(platform::vbAutomatic);
        // i is captured by value, so each cell keeps its own shown row.
        name.DragOver = [e, i](Control& source, float, float y, int state) { RowDragOver(*e, i, source, y, state); };
        name.DragDrop = [e, i](Control&, float, float y) { RowDragDrop(*e, i, y); };
    }
    auto over_form = [e](Control& source, float, float y, int state) { RowDragOver(*e, -1, source, y, state); };
    auto drop_form = [e](Control&, float, float y) { RowDragDrop(*e, -1, y); };
    form.DragOver = over_form;
    form.DragDrop = drop_form;
    Control& header = form.control("CM_DetailF");
    header.DragOver = over_form;
    header.DragDrop = drop_form;

    for (const char* name : kCancellingDrops) {
        std::vector<Control*> controls = form.array(name);
        // A name may stand for a control array or a single control; one that the form lacks is
        // passed over.
        if (controls.empty()) {
            if (Control* c = form.find(name)) controls.push_back(c);
        }
        for (Control* c : controls) c->DragDrop = [e](Control&, float, float) { cancel(*e); };
    }
    form.MouseMove = [e](int, int, float, float) {
        // A row left in G_DragDe would be taken as the source of the next drag, because
        // RowDragOver fills it only when it is -1.
        if (e->startup.G_DragDe != -1) cancel(*e);
    };

    // Keys that reach the form or the banner go nowhere.
    auto swallow_key = [e](int& keycode, int) {
        e->sc.sound.Beep();
        // The code arrives by reference; zero is VB's way to discard the key.
        keycode = 0;
    };
    auto swallow_char = [e](int& keyascii) {
        e->sc.sound.Beep();
        keyascii = 0;
    };
    form.KeyDown = swallow_key;
    form.KeyPress = swallow_char;
    screen.banner().KeyDown = swallow_key;
    screen.banner().KeyPress = swallow_char;

    auto back = [e] { runtime::QN_CursorCurrent(e->sc); };
    auto back_on_mouse = [back](int, int, float, float) { back(); };
    for (const char* name : kCursorBackOnMouseUp) {
        if (Control* c = form.find(name)) c->MouseUp = back_on_mouse;
    }
    Control& lamp = form.control("Lamp");
    lamp.Click = back;
    lamp.DblClick = back;
    Control& label = form.control("FM_ProjectLabel");
    label.Click = back;
    label.DblClick = back;
}

}  // namespace korvale::shell
