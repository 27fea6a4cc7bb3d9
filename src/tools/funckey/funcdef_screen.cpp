/*
 * Runs a modeless-style edit screen over 24 command names: Form_Load registers the boxes as
 * framework cells and arms a timer, and the timer handler makes the screen operable and places the
 * cursor. Every box event goes through a few handlers that first settle which cell is current (Tx,
 * De and Px in the screen record) and then pass the entry to check_item. Nothing reaches the key
 * table until FuncDefCommit has checked the rows, so hiding the form any other way leaves the
 * table alone. The flags Operable, MaskMode and NeglectLostFocusCheck in the shared record decide
 * which events count.
 */
#include "tools/funckey/funcdef_screen.h"

#include <algorithm>
#include <array>

#include "analysis/file_paths.h"
#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/constants.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/detail_rows.h"
#include "runtime/edit_menu.h"
#include "runtime/editing_commands.h"
#include "runtime/item_accessors.h"
#include "runtime/item_checks.h"
#include "runtime/key_in.h"
#include "runtime/keyboard_routine.h"
#include "runtime/screen_events.h"
#include "runtime/value_format.h"
#include "tools/funckey/funckey_file.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::tools {

using platform::Control;
using platform::ControlKind;
using namespace runtime;

namespace {

// The list's names and the edition that alone gets a name ("" every edition).
struct OfferedName {
    const char* name;
    const char* edition;
};
// The order here is the order shown in the list. The array size must match the number of entries:
// too few initializers would leave null pointers, which FuncDefEventNames dereferences.
constexpr std::array<OfferedName, 37> kOfferedNames = {{
    {"AppendC", ""},  {"Cancel", ""},     {"ClearDe", ""},   {"ClearItm", ""},  {"Copy", ""},
    {"CopyDe", ""},   {"CopyItem", "dzh"}, {"Cut", ""},      {"DeleteCm", ""},  {"DeleteDe", ""},
    {"DeleteDR", "pqm"}, {"EndCm", ""},   {"EndEof", "dzh"}, {"Execute", ""},   {"Exit", "pqm"},
    {"First", ""},    {"Hardcopy", ""},   {"Help", ""},      {"Indicate", ""},  {"InsertDe", ""},
    {"Last", ""},     {"Master", ""},     {"NextCm", ""},    {"NextItem", ""},  {"NextLine", "dzh"},
    {"Paste", ""},    {"Prev", ""},       {"PrevItem", ""},  {"PrevLine", "dzh"}, {"PullMn-", "pqm"},
    {"RelInf", ""},   {"SearchCm", ""},   {"SelectCm", ""},  {"SList", ""},     {"UndoDe", ""},
    {"UndoItem", ""}, {"UpdateC", ""},
}};

// Serves two counts that happen to agree: the 24 rows of the table, and the 24 boxes on show (12
// rows of 2), whose Tx runs from 0 to 23. A change to either count must separate the uses.
constexpr Integer kRows = 24;

const std::string kFileMessageTitle = kFuncDefCaption;

// Focus moves that VB makes with errors ignored.
void try_focus(Control& c) {
    try {
        c.SetFocus();
    } catch (const vb::VbError&) {
    }
}

}  // namespace

std::vector<std::string> FuncDefEventNames(std::string_view edition) {
    std::vector<std::string> names;
    for (const OfferedName& n : kOfferedNames) {
        // An empty edition mark lets the name through everywhere. 30 names have none, so "pqm"
        // gets 33 names, "dzh" gets 34 and any other edition gets 30.
        if (*n.edition == '\0' || edition == n.edition) names.emplace_back(n.name);
    }
    return names;
}

Integer FuncDefEventChk(Variant& value) {
    // Null is tested before CStr, since converting Null to a string is an error in VB. The
    // parameter is changed in place, so the caller sees the "-" that replaces an empty entry.
    if (value.is_null() || value.is_empty() || vb::CStr(value).empty()) {
        value = Variant(std::string("-"));
        return 0;
    }
    const std::string s = vb::CStr(value);
    // The lone "-" has to be accepted before the search for "-" below, which would refuse it.
    if (s == "-") return 0;
    const std::string first = vb::Left(s, 1);
    if (first >= "0" && first <= "9") return 1;
    if (vb::InStr(s, "-") > 0) return 1;
    // Only the copy of the first letter is raised to upper case; the value itself keeps its case.
    // "cut" passes with 3 characters, while "Up" gets as far as the length test and is refused
    // there.
    const std::string upper = vb::UCase(first);
    if (upper < "A" || upper > "Z") return 1;
    if (vb::Len(s) < 3) return 1;
    return 0;
}

// ---- Construction ------------------------------------------------------------------

FuncDefScreen::FuncDefScreen(platform::Desktop& desktop, FuncDefEnv env)
    : env_(std::move(env)),
      form_(desktop, "FR_FuncDef"),
      report_{env_.messages.box, env_.shell.QN_Title} {
    // The controls come first because install_funcdef_routines is handed ok_ and wire_controls
    // assigns handlers to the members set here. The services and handlers capture this, so the
    // object has to stay at one address.
    build_controls();
    sc_ = std::make_unique<ScreenContext>(env_.rsmr, env_.screen, env_.messages, env_.messages.sound);
    ScreenContext& s = *sc_;
    s.pump = &desktop.pump();
    s.support = &env_.support;
    s.windows = &env_.windows;
    install_item_routines(s);
    FuncDefServices services;
    services.FuncDefGridLoad = [this] { return FuncDefGridLoad(); };
    services.FuncDefEventChk = [](Variant& value) { return FuncDefEventChk(value); };
    install_funcdef_routines(s, services, ok_);
    wire_controls();
}

void FuncDefScreen::build_controls() {
    form_.Caption(kFuncDefCaption);
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.Move(2205, 1950, 3390, 4410);

    Control& label = form_.add(ControlKind::Label, "Label1");
    label.Caption("番号/ 名前");
    label.Move(60, 180, 1575, 255);
    label.BackColor(0xFFFFFF);
    form_.add(ControlKind::Line, "Line1").Move(0, 0, 3540, 0);

    // Row 0 is the pattern for the other rows: load_rows copies its length limit, font size,
    // position and size. The texts set here are design texts that Form_Load clears.
    Control& num = form_.add(ControlKind::TextBox, "BD_FuncNum", 0);
    num.Text("SF10");
    num.Move(60, 570, 510, 285);
    num.MaxLength(8);
    num.FontSize(9.75);
    Control& name = form_.add(ControlKind::TextBox, "BD_EventNm", 0);
    name.Text("EventNam");
    name.Move(555, 570, 1095, 285);
    name.MaxLength(12);
    name.FontSize(9.75);

    scroll_ = &form_.add(ControlKind::VScrollBar, "VS_Scrl");
    scroll_->Move(1680, 570, 252, 396);
    list_ = &form_.add(ControlKind::ListBox, "EventNam");
    list_->Move(1980, 180, 1335, 3660);
    list_->BackColor(0xE0FFFF);
    ok_ = &form_.add(ControlKind::CommandButton, "CM_OkBtn");
    ok_->Caption("ＯＫ(F12)");
    ok_->Move(60, 3960, 1575, 375);
    exit_ = &form_.add(ControlKind::CommandButton, "CM_Exit");
    exit_->Caption("ｷｬﾝｾﾙ(Esc)");
    exit_->Move(1740, 3960, 1575, 375);

    message_ = &form_.add(ControlKind::TextBox, "TX_Message");
    message_->Text("エラーやプロンプトのメッセージが出力されるところです。");
    message_->Move(0, 5400, 4812, 612);
    message_->BackColor(0xFFFFFF);
    message_->ForeColor(0xC0);
    message_->MultiLine(true);
    message_->FontSize(12);
    mode_ = &form_.add(ControlKind::TextBox, "TX_Mode");
    mode_->Text("ﾓｰﾄﾞ");
    mode_->Move(360, 5820, 612, 408);
    mode_->FontSize(12);
    rest_ = &form_.add(ControlKind::TextBox, "TX_CursorRest");
    rest_->Move(30120, 30120, 255, 405);
    rest_->FontSize(12);
    timer_ = &form_.add(ControlKind::Timer, "TM_StartUp");
    // Stays off until Form_Load has registered the screen; the start-up handler relies on the
    // layout and the record that are set there.
    timer_->Enabled(false);
    timer_->Interval(1);

    // The two menus of the bar, each entry's Container its menu.
    struct MenuEntry {
        const char* name;
        const char* caption;
        char key;  // with Ctrl; 0: a menu of the bar
    };
    // An entry with key 0 becomes the container of the entries that follow it, so the order of the
    // table builds the menu tree. A command placed before the first bar menu would get a null
    // container.
    Control* bar_menu = nullptr;
    for (const MenuEntry& m : {MenuEntry{"MN_DeFTitle", "標準値(&N&ﾋ)", 0}, MenuEntry{"MN_SetVal", "セット(&S&ｾ)", 'S'},
                               MenuEntry{"MN_Cancel", "リセット(&R&ﾘ)", 'R'}, MenuEntry{"MN_EditMn", "編集(&E&ﾍ)", 0},
                               MenuEntry{"MN_ClearItm", "項目初期化(&I&ｺ)", 'I'},
                               MenuEntry{"MN_UnDoItem", "項目復元(&F&ﾌ)", 'Z'}, MenuEntry{"MN_Cut", "切り取り(&T&ｷ)", 'X'},
                               MenuEntry{"MN_Copy", "コピー(&C&ｺ)", 'C'}, MenuEntry{"MN_Paste", "貼り付け(&P&ﾊ)", 'V'}}) {
        Control& c = form_.add(ControlKind::Menu, m.name);
        c.Caption(m.caption);
        if (m.key == 0) {
            bar_menu = &c;
            continue;
        }
        c.Container(bar_menu);
        // The letter's distance from 'A' is added to vbKeyA: 'S' is 18 further on, which gives the
        // key code of S.
        c.Shortcut(platform::vbKeyA + (m.key - 'A'), platform::vbCtrlMask);
    }
}

void FuncDefScreen::wire_controls() {
    form_.Load = [this] { Form_Load(); };
    form_.Activate = [this] { Form_Activate(); };
    form_.Resize = [this] { Form_Resize(); };
    form_.Unload = [this](int& cancel) { Form_Unload(cancel); };
    // Esc presses the cancel button and the menus' shortcut keys reach their
    // entries before any control sees the key, as the window does it.
    form_.KeyPreview(true);
    form_.KeyDown = [this](int& keycode, int shift) { form_key_down(keycode, shift); };
    timer_->Timer = [this] { TM_StartUp_Timer(); };

    // ButtonClick is set even when the screen is not yet operable, since the KeyUp handler below
    // tests it. NeglectLostFocusCheck is held over the commit so that a focus loss caused by it,
    // such as by hiding the form, does not check the item a second time.
    ok_->Click = [this] {
        QN_PP& p = pp();
        p.ButtonClick = true;
        if (!p.Operable) return;
        p.NeglectLostFocusCheck = true;
        FuncDefCommit();
        p.NeglectLostFocusCheck = false;
        QN_CursorCurrent(sc());
    };
    // Leaves without calling FuncDefCommit, so G_FuncKey keeps its former names. The lost-focus
    // check is switched on again here because a mouse press on the button has switched it off.
    exit_->Click = [this] {
        QN_PP& p = pp();
        p.ButtonClick = true;
        if (!p.Operable) return;
        form_.Hide();
        p.NeglectLostFocusCheck = false;
        QN_CursorCurrent(sc());
    };
    for (Control* button : {ok_, exit_}) {
        // Each arrival on a button starts with the flag down, so that KeyUp can tell whether a
        // click has happened since then.
        button->GotFocus = [this] { pp().ButtonClick = false; };
        button->KeyUp = [this](int& keycode, int) {
            if (!pp().ButtonClick && keycode == 41) QN_CursorCurrent(sc());
        };
        // While the button is held down, item_lost_focus skips its check; releasing the button
        // brings the check back.
        button->MouseDown = [this](int, int, float, float) { pp().NeglectLostFocusCheck = true; };
        button->MouseUp = [this](int, int, float, float) { pp().NeglectLostFocusCheck = false; };
    }
    list_->Click = [this] { pick_event_name(); };
    list_->DblClick = [this] { pick_event_name(); };

    menu("MN_DeFTitle").Click = [this] {
        if (pp().Operable) FuncDefCancelMenuUpd();
    };
    menu("MN_SetVal").Click = [this] {
        if (pp().Operable) FuncDefStdLoad();
    };
    menu("MN_Cancel").Click = [this] { reset(); };
    menu("MN_EditMn").Click = [this] { edit_menu_open(); };
    menu("MN_ClearItm").Click = [this] {
        if (!pp().Operable) return;
        QN_ClearItm(sc(), false);
        QN_CursorCurrent(sc());
    };
    menu("MN_UnDoItem").Click = [this] {
        if (pp().Operable) QN_UnDoItem(sc());
    };
    menu("MN_Copy").Click = [this] { copy(); };
    menu("MN_Cut").Click = [this] { cut(); };
    menu("MN_Paste").Click = [this] { paste(); };

    rest_->GotFocus = [this] { CursorRestGotFocus(sc()); };
    rest_->KeyDown = [this](int& keycode, int shift) { cursor_rest_key_down(keycode, shift); };
    // A zero code drops the character, so nothing typed is left in the rest box; the key only
    // brings the cursor back to an item.
    rest_->KeyPress = [this](int& keyascii) {
        keyascii = 0;
        QN_CursorInit(sc());
    };
    message_->Click = [this] { QN_CursorCurrent(sc()); };
    // Keys are dropped here and in KeyPress, which keeps the user from editing the message text.
    // The mode box does the same.
    message_->KeyDown = [this](int& keycode, int) {
        QN_CursorInit(sc());
        keycode = 0;
    };
    message_->KeyPress = [this](int& keyascii) {
        QN_CursorInit(sc());
        keyascii = 0;
    };
    // The mode box never keeps the focus: it beeps and sends the cursor back to the box that was
    // current.
    mode_->GotFocus = [this] {
        env_.messages.sound.Beep();
        QN_CursorMove(sc(), pp().Tx);
    };
    mode_->KeyDown = [this](int& keycode, int) {
        QN_CursorInit(sc());
        keycode = 0;
    };
    mode_->KeyPress = [this](int& keyascii) {
        QN_CursorInit(sc());
        keyascii = 0;
    };
    scroll_->Change = [this] { QN_Scrl(sc(), static_cast<Integer>(scroll_->Value()), true); };

    // Only row 0 exists at construction; load_rows wires the other rows as it creates them.
    wire_item(funcnum(0), 0, 0);
    wire_item(eventnm(0), 0, 1);
}

// ---- Load, activation, resize, unload ----------------------------------------------

void FuncDefScreen::load_rows() {
    Control& num0 = funcnum(0);
    Control& name0 = eventnm(0);
    for (int i = 1; i < kFuncDefShownRows; ++i) {
        for (int k = 0; k < 2; ++k) {
            const char* array = k == 0 ? "BD_FuncNum" : "BD_EventNm";
            Control& base = k == 0 ? num0 : name0;
            Control* box = form_.find(array, i);
            // The screen can be loaded more than once on the same form object. A box that is
            // already there keeps its handlers and is only hidden again, so no element is added
            // twice.
            if (box == nullptr) {
                box = &form_.add(ControlKind::TextBox, array, i);
                box->MaxLength(base.MaxLength());
                box->FontSize(base.FontSize());
                box->Move(base.Left(), base.Top(), base.Width(), base.Height());
                wire_item(*box, i, k);
            }
            // A loaded element is hidden until the start-up shows it.
            box->Visible(false);
        }
    }
}

void FuncDefScreen::Form_Load() {
    QN_PP& p = pp();
    // 1. The message boxes keep the title of the edition that the start-up
    // settled ("KORVALE" in the standard edition): the screen does not put
    // another edition's name on every later box of the run.
    // 2 - 5.
    set_load_values(env_.screen);
    // The rows' boxes exist before the registration; their design texts are
    // cleared after it, once the record ignores program writes (MaskMode).
    load_rows();
    ScreenRegistration reg;
    reg.MainFormFile = "FUNCDEF.FRM";
    reg.MainFormObj = "FR_FUNCDEF";
    reg.MainForm = "FUNCDEF";
    for (int i = 0; i < kFuncDefShownRows; ++i) {
        // The pushing order gives each control its Tx: row i has its number at 2i and its name at
        // 2i + 1. The tab indexes set below must agree with it.
        reg.controls.push_back(&funcnum(i));
        reg.controls.push_back(&eventnm(i));
    }
    reg.objects = {timer_, rest_, mode_, message_, message_, scroll_};
    reg.build_cells = cell_builder_FuncDef(env_.rsmr, report_);
    // On failure the throw ends the load even when end_program is empty or returns, so the layout
    // and the timer are never set up on an unregistered screen.
    if (!register_screen(env_.rsmr, env_.screen, reg, env_.program_folder, &form_.desktop().pump())) {
        QN_MsgBox(env_.messages.box, "再生成が必要です。", 16, std::string(kDefaultCaption));
        if (env_.end_program) env_.end_program();
        throw vb::ProgramEnd(kExitAborted);
    }
    funcnum(0).Text("");
    eventnm(0).Text("");
    // 6.
    for (int i = 0; i < kFuncDefShownRows; ++i) {
        // More than tab order: item_got_focus reads TabIndex back as Tx, and KeyPress compares Tx
        // with 2i + k. Row 3 has 6 and 7.
        funcnum(i).TabIndex(2 * i);
        eventnm(i).TabIndex(2 * i + 1);
        // The input method's mode as the generated forms have it.
        for (Integer Tx : {2 * i, 2 * i + 1}) {
            // QN_Px turns the box index into a cell index, so the input mode comes from the cell
            // that the box shows.
            const QN_CP& cell = env_.screen.CP.at(static_cast<std::size_t>(QN_Px(env_.screen.PP, Tx)));
            (Tx % 2 == 0 ? funcnum(i) : eventnm(i)).IMEMode(QN_ImeMode(cell, env_.shell.G_Spec));
        }
    }
    rest_->TabIndex(kFuncDefRestTab);
    // 8.
    mode_->Text("追加");
    // 9.
    row_layout();
    // 10.
    QN_TabStop(sc(), Variant(Integer{0}), Variant(Integer{kRows - 1}), true);
    rest_->TabStop(false);
    mode_->TabStop(false);
    message_->TabStop(false);
    message_->Text("");
    // 11.
    env_.support.VtqPurgeFilterReq(form_.Name());
    env_.support.VtqAddAltKeyCode(form_.Name(), exit_->Name(), 2);
    env_.support.VtqAddAltKeyCode(form_.Name(), ok_->Name(), 2);
    // 12, 13.
    FuncDefEventListInit();
    // These sizes become the upper limits that Form_Resize enforces.
    p.FormWidth = static_cast<vb::Single>(form_.Width());
    p.FormHeight = static_cast<Integer>(form_.Height());
    // Set before the timer is enabled, because TM_StartUp_Timer does nothing without it.
    p.TimerStartUp = true;
    timer_->Enabled(true);
}

// Fits the rows to the form's height. With the designed sizes, rows_top is 570 and the row pitch
// is 270, and (4410 - 120 - 570) / 270 - 1 gives 12, which the clamp reduces to 11.
void FuncDefScreen::row_layout() {
    QN_PP& p = pp();
    Control& num0 = funcnum(0);
    Control& name0 = eventnm(0);
    const int rows_top = std::min(num0.Top(), name0.Top());
    int bottom = 0;
    for (Control* box : {&num0, &name0}) {
        box->Top(rows_top + 270 * ((box->Top() - rows_top + 142) / 285));
        bottom = std::max(bottom, box->Top() + box->Height());
    }
    // The pitch is 15 less than the box height, so neighbouring boxes overlap by 15 twips: 855 -
    // 570 - 15 = 270. The replacement of 0 protects the division that follows.
    int row_height = bottom - rows_top - 15;
    if (row_height == 0) row_height = 15;
    int shown = (form_.Height() - 120 - rows_top) / row_height - 1;
    shown = std::clamp(shown, 0, kFuncDefShownRows - 1);
    // MaxDspC is the index of the last shown row, not a count: 11 stands for twelve rows. Hence
    // the "+ 1" wherever a number of rows is needed.
    p.MaxDspC = static_cast<Integer>(shown);
    // Never below 1 for a layout with a single row, because the value is also the scroll bar's
    // LargeChange.
    p.ScrlMaxL = p.MaxDspC == 0 ? Integer{1} : p.MaxDspC;
    p.PY_BTop = static_cast<vb::Single>(rows_top);
    p.PY_BHgt = static_cast<vb::Single>(row_height);
    p.NrBodyTx = static_cast<Integer>(p.HeadN + p.BodyN * (p.MaxDspC + 1));
    p.MaxEDspC = 0;
    p.NrEBodyTx = p.TailTx;
    p.EScrlMaxL = 1;
    env_.rsmr.QN_BodyTop = {static_cast<vb::Single>(num0.Top()), static_cast<vb::Single>(name0.Top())};

    scroll_->Top(rows_top);
    // Covers all shown rows plus the last box's 15 extra twips: 270 * 12 + 15 = 3255.
    scroll_->Height(row_height * (p.MaxDspC + 1) + 15);
    scroll_->TabStop(false);
    scroll_->Min(0);
    scroll_->Max(0);
    scroll_->LargeChange(p.ScrlMaxL);
    // Rows are placed from the pitch, so row 1 lands at 840 and row 11 at 3540. Boxes beyond
    // MaxDspC are not moved and stay hidden.
    for (int i = 1; i <= p.MaxDspC; ++i) {
        funcnum(i).Top(num0.Top() + row_height * i);
        eventnm(i).Top(name0.Top() + row_height * i);
    }
}

void FuncDefScreen::Form_Activate() {
    QN_PP& p = pp();
    // Works once while Activated stays set; later activations change nothing. The rows take over
    // row 0's visibility, and so does the start-up timer's loop.
    if (p.Activated != 0) return;
    p.Activated = 1;
    for (int i = 1; i <= p.MaxDspC; ++i) {
        funcnum(i).Visible(funcnum(0).Visible());
        eventnm(i).Visible(eventnm(0).Visible());
    }
}

void FuncDefScreen::Form_Resize() {
    // The first resize event is let pass without any limit. Form_Unload clears the flag, so the
    // next showing skips its first one too.
    if (!resized_once_) {
        resized_once_ = true;
        return;
    }
    QN_PP& p = pp();
    if (!p.Operable) return;
    // The form may shrink but not grow past its loaded size. Setting the size may raise Resize
    // again, and that call ends at once because the size then equals the limit.
    if (form_.Height() > p.FormHeight) form_.Height(p.FormHeight);
    if (form_.Width() > static_cast<int>(p.FormWidth)) form_.Width(static_cast<int>(p.FormWidth));
}

void FuncDefScreen::Form_Unload(int& /*cancel*/) {
    QN_PP& p = pp();
    // The close code holds only while the message library is called and the resources are
    // released; it returns to -1 at the end.
    p.CloseCode = 11;
    // This screen's close never asks: the message library answers at once.
    QN_MsgLibrary(env_.messages, p, p.InitValStatus == p.Mode ? "EndCm" : "EndCk");
    if (FuncDefConstOne() == 1) {
        env_.support.VtqPurgeFilterReq(form_.Name());
        // An input context must be released with the window it was obtained for, so the record
        // keeps both handles.
        if (p.hIMC != 0) env_.windows.ImmReleaseContext(p.hIMCHwnd, p.hIMC);
    }
    p.CloseCode = -1;
    resized_once_ = false;
}

void FuncDefScreen::TM_StartUp_Timer() {
    QN_PP& p = pp();
    // Switched off first: the loop below runs DoEvents, and a timer with interval 1 could
    // otherwise fire again inside this handler.
    timer_->Enabled(false);
    if (!p.TimerStartUp) return;
    p.TimerStartUp = false;
    for (int i = 1; i <= p.MaxDspC; ++i) {
        funcnum(i).Visible(funcnum(0).Visible());
        eventnm(i).Visible(eventnm(0).Visible());
        // Lets pending events run after each row, so the rows can appear one by one.
        form_.desktop().DoEvents();
    }
    // Until now the Change handler of the boxes has returned early on MaskMode; from here on a
    // change in a box is treated as an entry.
    p.MaskMode = false;
    QN_SelectCm(sc(), p.Mode);
    // The screen becomes operable before the cursor is placed: the focus
    // arrives at once here, and the first name must get the whole focus
    // handling (selection, highlight) that later arrivals get.
    while (FuncDefReady()) QN_ExecuteX(sc());
    QN_CursorSub(sc(), Cn_CuInit);
}

// ---- The screen's routines ---------------------------------------------------------

Variant FuncDefScreen::FuncDefEventListInit() {
    list_->Height(3660);
    // Form_Load calls this on every load, and without the clearing the names would be added again
    // each time.
    list_->Clear();
    for (const std::string& name : FuncDefEventNames(env_.shell.G_Spec)) list_->AddItem(name);
    form_.desktop().MousePointer(platform::vbDefault);
    return Variant(true);
}

Integer FuncDefScreen::FuncDefGridLoad() {
    for (Integer r = 0; r < kRows; ++r) {
        // The key table is used from index 1, so row 0 takes G_FuncKey[1] and row 12, the first
        // Shift key, takes G_FuncKey[13]. FuncDefCommit uses the same offset on the way back.
        DP_FuncDef_EVENTNM(env_.rsmr, env_.messages.sound, env_.screen, r,
                           env_.keys.G_FuncKey[static_cast<std::size_t>(r + 1)]);
    }
    return kRows;
}

Boolean FuncDefScreen::FuncDefReady() {
    // Most handlers return early until this is set. The False result makes the start-up loop stop
    // after this one call.
    pp().Operable = true;
    return false;
}

Variant FuncDefScreen::FuncDefCancelMenuUpd() {
    // InitValStatus equals Mode while the rows are as loaded. Any difference, such as the one
    // FuncDefStdLoad sets, means there is something to reset.
    menu("MN_Cancel").Enabled(pp().InitValStatus != pp().Mode);
    return Variant(true);
}

Variant FuncDefScreen::FuncDefStdLoad() {
    QN_PP& p = pp();
    ScreenContext& s = sc();
    // 1. An entry being typed is finished first; its error does not stop the load.
    if (p.Px >= 0 && p.Px < p.PrpC && s.cp(p.Px).StatusC == Cn_Status1) {
        // Held only around this one check, so that later checks report their errors as usual.
        p.CheckErrNglct = true;
        QN_SetCheck(s, QN_Val2(env_.messages.sound, s.cp(p.Px)), Cn_Status6, true);
        p.CheckErrNglct = false;
    }
    // 2.
    const std::string shown_path = env_.rsmr.QN_AppPath + kFuncKeyFileName;
    FuncKeyFile file;
    Integer code = 0;
    vb::DiskFiles disk;  // the program's own file, read at once
    // The file is opened by its resolved path, while the messages quote the path as it was put
    // together.
    FuncKeyFileOpen(file, code, analysis::resolve_path(disk, shown_path));
    if (code != kFuncKeyOk) {
        QN_MsgBox(env_.messages.box, "ファイル " + shown_path + " がオープンできません。", 48, kFileMessageTitle);
        QN_CursorCurrent(s);
        return Variant();
    }
    // 3.
    for (Integer row = 0; row < kRows; ++row) {
        FuncKeyFileRead(file, code);
        // A short file is no error: after 10 records, rows 10 to 23 keep the names they had.
        if (code == kFuncKeyEnd) break;
        if (code != kFuncKeyOk) {
            // Rows read before the error keep their new names and the screen stays marked as
            // changed; the reset command is the way back. The file is closed on this path as well.
            QN_MsgBox(env_.messages.box, "ファイル " + shown_path + " が読めません。", 48, kFileMessageTitle);
            FuncKeyFileClose(file);
            QN_CursorCurrent(s);
            return Variant();
        }
        DP_FuncDef_EVENTNM(env_.rsmr, env_.messages.sound, env_.screen, row, file.FuncKeyRec.EventName);
        // Marked per row, so a file without any record leaves the state as it was.
        p.InitValStatus = Cn_ModeDataChanged;
    }
    // 4, 5.
    FuncKeyFileClose(file);
    QN_CursorCurrent(s);
    return Variant();
}

Variant FuncDefScreen::FuncDefCommit() {
    QN_PP& p = pp();
    ScreenContext& s = sc();
    // A click on OK can arrive while an entry is still unconfirmed. It is checked here first, so
    // that the complete check below sees its result.
    if (p.Px >= 0 && p.Px < p.PrpC && s.cp(p.Px).StatusC == Cn_Status1) {
        QN_SetCheck(s, QN_Val2(env_.messages.sound, s.cp(p.Px)), Cn_Status6, true);
    }
    // Any incomplete or refused cell stops the commit before the first copy, so G_FuncKey is never
    // left half updated. The cursor goes to the cell concerned.
    if (QN_CompleteCheck(s, false) > 0) {
        QN_CursorSub(s, Cn_CuInCompletePx);
        // Keeps the OK button's own return of the cursor from moving it on.
        mark_cursor_move_pending(p);
        return Variant();
    }
    for (Integer r = 0; r < kRows; ++r) {
        // Reads the screen's cells, not the boxes, so the 12 rows scrolled out of sight are stored
        // too.
        SD_FuncDef_BD_EVENTNM(env_.screen, r, env_.keys.G_FuncKey[static_cast<std::size_t>(r + 1)]);
    }
    env_.shell.G_ChangedFuncKeyTxt = "、ﾌｧﾝｸｼｮﾝｷｰの設定";
    env_.G_SmrMissing = true;
    form_.Hide();
    return Variant(true);
}

// ---- Commands of the menus and the list -----------------------------------------------

void FuncDefScreen::reset() {
    if (!pp().Operable) return;
    // An empty gate counts as permission; the call is made only when a function was supplied.
    if (env_.Cancel_Event && !env_.Cancel_Event()) return;
    if (QN_Cancel(sc()) == Cn_CuInit) QN_CursorInit(sc());
}

void FuncDefScreen::pick_event_name() {
    // The name is taken before the cursor goes back to the item, and the focus test below relies
    // on that move having succeeded.
    const std::string name = list_->Text();
    QN_PP& p = pp();
    QN_CursorCurrent(sc());
    // Ends quietly when nothing is selected or the current box is not one of the 24 item boxes.
    if (name.empty() || p.Tx < 0 || p.Tx >= kRows) return;
    Control* box = sc().control(p.Tx);
    // If the focus did not reach the item, the name is dropped rather than written to a cell the
    // user is not in.
    if (box == nullptr || !box->has_focus()) return;
    // The current item takes the name as typed and confirmed: its own check
    // runs on it.  The cell is edited directly, never through keystrokes sent
    // to whatever window happens to be active.
    check_item(p.Tx % 2, QN_Val3(env_.messages.sound, sc().cp(p.Px), name), Cn_Status6, false, true);
    QN_CursorCurrent(sc());
}

void FuncDefScreen::edit_menu_open() {
    QN_PP& p = pp();
    if (!p.Operable) return;
    ScreenContext& s = sc();
    // Outside an item the state is worked out with a null control, so the box is looked up only
    // for a valid Tx.
    const bool in_item = p.OnFocus && p.Tx >= 0 && p.Tx < kRows;
    const runtime::EditMenuState state =
        QN_EditMenuState(s, in_item, in_item ? s.control(p.Tx) : nullptr, form_.ActiveControl(), env_.clipboard);
    menu("MN_Cancel").Enabled(p.InitValStatus != p.Mode);
    menu("MN_ClearItm").Enabled(state.clear_item);
    menu("MN_Copy").Enabled(state.copy);
    menu("MN_Cut").Enabled(state.cut);
    menu("MN_Paste").Enabled(state.paste);
    menu("MN_UnDoItem").Enabled(state.undo_item);
}

void FuncDefScreen::copy() {
    if (!pp().Operable) return;
    QN_EditCopy(form_.ActiveControl(), env_.clipboard);
}

void FuncDefScreen::cut() {
    if (!pp().Operable) return;
    QN_EditCut(sc(), form_.ActiveControl(), env_.clipboard);
}

void FuncDefScreen::paste() {
    if (!pp().Operable) return;
    QN_EditPaste(sc(), form_.ActiveControl(), env_.clipboard, kFuncDefRestTab);
}

void FuncDefScreen::form_key_down(int& keycode, int shift) {
    if (keycode == platform::vbKeyEscape && shift == 0) {
        // The zeroed code keeps the focused control from seeing Esc as well. The click goes
        // through CM_Exit's own handler, which applies the Operable test.
        keycode = 0;
        if (exit_->Enabled() && exit_->Visible()) exit_->raise_click();
        return;
    }
    // An entry's shortcut key reaches the entry first while the entry is
    // enabled as its menu last showed it.  One shown disabled comes here: it
    // acts when its menu, opened now, would offer it.
    if (keycode == 0 || shift == 0) return;
    for (Control* entry : form_.controls()) {
        if (entry->Kind() != ControlKind::Menu || entry->ShortcutKey() != keycode || entry->ShortcutShift() != shift) {
            continue;
        }
        keycode = 0;
        // Clicking the title runs the menu's own handler, which refreshes the Enabled states.
        // Ctrl+V, for example, runs edit_menu_open first, and MN_Paste is then clicked only if
        // that enabled it.
        if (Control* title = entry->Container()) title->raise_click();
        if (entry->Enabled()) entry->raise_click();
        return;
    }
}

// ---- Item boxes -----------------------------------------------------------------------

void FuncDefScreen::check_item(int k, const Variant& value, Integer status, Boolean move, Boolean hand_in) {
    // k is the column within the row: 0 for the key's label, 1 for the command name.
    QN_Check(sc(), static_cast<Integer>(k), value, status, move, hand_in);
}

// Binds a box to shown row i and column k for good. Scrolling changes TopDe and not the binding,
// so handlers find the cell through the record's Px.
void FuncDefScreen::wire_item(Control& box, int i, int k) {
    box.GotFocus = [this, &box, i, k] { item_got_focus(box, i, k); };
    box.LostFocus = [this, &box, i, k] { item_lost_focus(box, i, k); };
    box.KeyDown = [this, &box, i, k](int& keycode, int shift) { item_key_down(box, i, k, keycode, shift); };
    box.KeyPress = [this, &box, i, k](int& keyascii) {
        QN_PP& p = pp();
        // A key that reaches a box other than the current one is refused with a beep, since Px
        // would point to another box's cell.
        if (p.Tx != 2 * i + k) {
            env_.messages.sound.Beep();
            keyascii = 0;
            return;
        }
        auto code = static_cast<Integer>(keyascii);
        QN_KeyPress(sc(), sc().cp(p.Px), box, code);
        keyascii = code;
    };
    box.Change = [this, &box, k] {
        QN_PP& p = pp();
        // Counts down expected Change events and drops the one that brings it to 0. With 2, the
        // first event goes on to the tests below and the second is dropped.
        if (p.MultiLineF > 0) {
            --p.MultiLineF;
            if (p.MultiLineF == 0) return;
        }
        if (p.MaskMode) return;
        // False means the change needs no further work here. Otherwise the new value is checked
        // and the cursor is allowed to move on.
        if (!QN_Change(sc(), sc().cp(p.Px), box)) return;
        form_.desktop().DoEvents();
        p.CursorDirection = Cn_Direction1;
        p.CursorDest = 9;
        check_item(k, p.NewVal, Cn_Status6, true, true);
    };
    box.MouseDown = [this, &box](int, int, float, float) {
        if (!pp().Operable) return;
        form_.desktop().DoEvents();
        // Keeps the text from being edited while the mouse button is down; MouseUp unlocks the box
        // and sets the selection again.
        box.Locked(true);
        pp().MouseDownTx = static_cast<Integer>(box.TabIndex());
    };
    box.MouseUp = [this, &box](int, int, float, float) {
        box.Locked(false);
        // The press has been dealt with: this platform raises the focus events
        // before MouseDown, so a press left standing would send the next
        // focus loss back here.
        pp().MouseDownTx = -1;
        QN_SetSel(sc(), sc().cp(pp().Px), box);
    };
}

void FuncDefScreen::item_got_focus(Control& box, int i, int k) {
    QN_PP& p = pp();
    // The former box is remembered before Tx is overwritten. A value of -1 means no item was
    // current, and the rest box then leaves the tab order.
    p.ExTx = p.Tx;
    if (p.ExTx == -1) rest_->TabStop(false);
    p.Tx = static_cast<Integer>(box.TabIndex());
    // With TopDe 5, the name box of shown row 3 (k = 1) gives De 8 and Px 17, while Tx stays 7.
    // These are set even before the screen is operable, so the record follows the focus from the
    // start.
    p.De = static_cast<Integer>(p.TopDe + i);
    p.Px = static_cast<Integer>(2 * p.De + k);
    if (!p.Operable) return;
    QN_CP& cp = sc().cp(p.Px);
    const Integer r = QN_GotFocus(sc(), cp, box);
    // A result of 0 or more is a cursor destination: this item is not to be entered, so it is
    // neither selected nor highlighted.
    if (r >= 0) {
        QN_CursorSub(sc(), r);
        return;
    }
    // The row of the current item (this runtime keeps it in De2).
    p.De2 = p.De;
    QN_SetSelLen(sc(), cp, box);
    box.BackColor(Cn_ClBrightON);
}

void FuncDefScreen::item_key_down(Control& box, int /*i*/, int k, int& keycode, int shift) {
    QN_PP& p = pp();
    QN_CP& cp = sc().cp(p.Px);
    auto code = static_cast<Integer>(keycode);
    // The code goes through a local Integer and is copied back, so a key that QN_KeyDown consumes
    // is also gone for the caller. False means the key does not finish the entry.
    const Boolean take = QN_KeyDown(sc(), box, code, static_cast<Integer>(shift), cp.TpStr);
    keycode = code;
    if (!take) return;
    // An item still at its initial value in a cleared row is skipped instead of checked, so
    // passing through an empty row raises no error. RTrim keeps padding blanks from counting as a
    // difference.
    if (vb::RTrim(cp.TpStr) == vb::RTrim(cp.IniStr) && cp.StatusC != Cn_Status8 && QN_IsClearedDe(sc(), p.De)) {
        QN_ClearItm(sc(), true);
        QN_CursorSkip(sc());
        return;
    }
    check_item(k, QN_Val3(env_.messages.sound, cp, box.Text()), Cn_Status6, true, true);
}

void FuncDefScreen::item_lost_focus(Control& box, int /*i*/, int k) {
    QN_PP& p = pp();
    p.OnFocus = false;
    // Each of these flags excuses a single focus loss and is cleared as it is used; left standing,
    // it would swallow the next real one.
    if (p.SuppressGotLostFocus == 2) {
        p.SuppressGotLostFocus = 0;
        return;
    }
    p.SuppressGotLostFocus = 0;
    if (p.SlistSw) {
        p.SlistSw = false;
        return;
    }
    QN_CP& cp = sc().cp(p.Px);
    if (p.ScrlFlag) {
        p.ScrlFlag = false;
    } else if (cp.StatusC == Cn_Status1 && !p.ModalFlag && !p.NeglectLostFocusCheck) {
        // The check must not move the cursor, because the focus is already on its way elsewhere.
        check_item(k, QN_Val3(env_.messages.sound, cp, box.Text()), Cn_Status6, false, true);
        p.LostFocusCheck = true;
        // A refused entry draws the focus back to its box. The flag is tested again because the
        // check itself may have changed it, and a failed focus move is ignored.
        if (QN_IsError(env_.rsmr.Ck_Error) != 0 && !p.NeglectLostFocusCheck) try_focus(box);
    }
    // Only a box that still has the highlight is repainted, so a colour the check has given it is
    // kept.
    if (box.BackColor() == Cn_ClBrightON) QN_ColorSub2(env_.rsmr, p, cp, sc().cl(p.Px), p.Tx);
    QN_CursorRivise(sc());
}

// ---- The cursor-rest box's keys ----------------------------------------------------------

void FuncDefScreen::cursor_rest_key_down(int& keycode, int shift) { CursorRestKeyDown(sc(), keycode, shift); }

}  // namespace korvale::tools
