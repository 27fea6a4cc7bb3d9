/*
 * Builds the main screen's form in code from constant tables and turns it into a working editor
 * when the form loads. The constructor adds the controls, with body row 0 only, and wires the
 * form's events; connect has to supply the environment before the load, which otherwise stops at
 * once. The load creates the other body rows, attaches handlers, registers the controls in Tx
 * order, measures the row pitch, places the rows by it and arms the start-up timer last. The first
 * activation shows the rows that fit, and later resizes are held to the size noted during the
 * load. These steps share their results through the screen record's PP.
 */
#include "shell/main_screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/keys.h"
#include "runtime/constants.h"
#include "runtime/item_line.h"
#include "runtime/message_library.h"
#include "shell/banner.h"
#include "vb/errors.h"

namespace korvale::shell {

using platform::Control;
using platform::ControlKind;

namespace {

// ---- The design of the form (twips) ---------------------------------------------

constexpr int kFormWidth = 10200;
constexpr int kFormHeight = 6300;
// Height of an item box, not the distance between body rows: row_layout derives a pitch of 270
// from it, so that neighbouring boxes overlap by 15 twips.
constexpr int kRowHeight = 285;
constexpr int kHeadTop = 1020;
constexpr int kBodyTop = 1680;
// The gap between kBodyTop and kTailTop decides how many body rows row_layout can show. Moving
// either one changes MaxDspC and with it the visible rows, the scroll bar and NrBodyTx.
constexpr int kTailTop = 4560;
constexpr int kPanelTop = 5280;
constexpr int kLeftMargin = 120;

// One entry per control, matched by position with kHeadControls or kBodyControls, so both lists
// must keep the same order. The width sizes the box and also moves every later column of the row
// to the right. A label_width of 0 gives the label its column's width.
struct Column {
    const char* label;    // the heading label's name; nullptr: no label
    const char* caption;  // its caption
    int width;
    int label_width = 0;  // when the label spans more than its column
};

// Project, extension and column count have no heading; the telegram count's
// box is hidden as designed.
constexpr std::array<Column, 7> kHeadDesign = {{
    {nullptr, "", 975},
    {nullptr, "", 500},
    {"AppTypeN", "アプリケーション型", 1800},
    {"DataC", "ﾃﾞｰﾀ行数", 700},
    {nullptr, "", 700},
    {"BodyC", "明細行数", 700},
    {nullptr, "", 500},
}};

// The name and type columns are headed by the name-display and type buttons;
// the two length columns share one heading.
constexpr std::array<Column, 15> kBodyDesign = {{
    {"Prefix", "種", 400},
    {nullptr, "", 975},
    {nullptr, "", 500},
    {"InOutM", "入出", 600},
    {nullptr, "", 900},
    {"Length", "項目長", 500, 1000},
    {nullptr, "", 500},
    {"AutoEnt", "E", 300},
    {"Align", "A", 300},
    {"Fixed", "F", 300},
    {"Class", "C", 300},
    {"PreCheck", "P", 300},
    {"BlockNo", "B", 300},
    {"FormatCh", "フォーマット", 1600},
    {"SlistPrm", "S", 300},
}};

// The width of columns from to to of a design, both included.
template <std::size_t N>
constexpr int span_width(const std::array<Column, N>& design, std::size_t from, std::size_t to) {
    int width = 0;
    for (std::size_t k = from; k <= to; ++k) width += design[k].width;
    return width;
}
// A name shown in full ends where column F (BD_Fixed) ends, the project name
// where the data-row count ends.
static_assert(span_width(kBodyDesign, 1, 9) == kNameWide);
static_assert(span_width(kHeadDesign, 0, 3) == kProjectWide);

struct ToolImage {
    const char* name;  // CM_<name>, IM_<name>
    int left;
    const char* tip;
};

constexpr std::array<ToolImage, 4> kToolImages = {{
    {"SelectCm", 360, "ﾌﾟﾛｼﾞｪｸﾄ選択"},
    {"MenuRepl", 780, "ﾒﾆｭｰ置換"},
    {"Execute", 1200, "ﾌﾟﾛｸﾞﾗﾑ生成"},
    {"OptForm", 1620, "ﾌﾟﾛｼﾞｪｸﾄの各画面の設定"},
}};

// The name must begin with the three characters "CM_": the constructor skips them to get the
// picture's name.
struct SectionButton {
    const char* name;
    const char* caption;
    int left;
    const char* tip;
};

// The places count from the panel's left edge. Buttons are 1100 wide and stand 1200 apart, which
// leaves 100 twips between them.
constexpr std::array<SectionButton, 4> kSectionButtons = {{
    {"CM_ToHead", "ヘッド", 120, "ヘッド項目を表示"},
    {"CM_ToBody", "ボディ", 1320, "ボディ項目を表示"},
    {"CM_ToEBody", "拡張ボディ", 2520, "拡張ボディ項目を表示"},
    {"CM_ToTail", "テイル", 3720, "テール項目を表示"},
}};

constexpr int kCtrl = platform::vbCtrlMask;

// Position carries the structure: an entry belongs to the nearest top row above it, so moving a
// row can move it to another menu. A key of 0 means that the entry has no shortcut.
struct MenuDesign {
    bool top;  // a menu of the bar; the entries after it belong to it
    const char* name;
    const char* caption;
    int key = 0;  // shortcut
    int shift = 0;
};

// The first row must be a top one, or its entries would get no container. The F10 of MN_EndCm
// stands only in its caption; the row sets no shortcut. The bars are looked up by name as well:
// hide_project_selection needs Bar33.
const MenuDesign kMenuDesign[] = {
    {true, "MN_Ctrl", "終了(&F&ｼ)"},
    {false, "MN_EndCm", "終了    F10"},
    {true, "MN_EditMn", "編集(&E&ﾍ)"},
    {false, "MN_ClearItm", "項目初期化(&I&ｺ)", 'I', kCtrl},
    {false, "MN_UnDoItem", "項目復元(&F&ﾌ)", 'Z', kCtrl},
    {false, "MN_ClearDe", "明細行初期化(&B&ﾒ)", 'L', kCtrl},
    {false, "MN_DeleteDe", "明細行削除(&D&ｻ)", 'M', kCtrl},
    {false, "MN_InsertDe", "明細行挿入(&N&ｿ)", 'N', kCtrl},
    {false, "MN_Cancel", "開始画面復元(&S&ｽ)", platform::vbKeyF(11)},
    {false, "Bar21", "-"},
    {false, "MN_DetailF", "項目名の全体表示(&Z&ｶ)", platform::vbKeyF(5)},
    {false, "Bar22", "-"},
    {false, "MN_Cut", "切り取り(&T&ｷ)", 'X', kCtrl},
    {false, "MN_Copy", "コピー(&C&ｺ)", 'C', kCtrl},
    {false, "MN_Paste", "貼り付け(&P&ﾊ)", 'V', kCtrl},
    {true, "MN_Oprt", "操作(&O&ｿ)"},
    {false, "MN_Slist", "候補の一覧(&S&ｺ)...", platform::vbKeyF(4)},
    {false, "Bar31", "-"},
    {false, "MN_Execute", "ﾌﾟﾛｸﾞﾗﾑ生成(&G&ｷ)", platform::vbKeyF(12)},
    {false, "MN_MenuRepl", "ﾒﾆｭｰ置換(&M&ﾒ)...", platform::vbKeyF(6)},
    {false, "Bar33", "-"},
    {false, "MN_SelectCm", "ﾌﾟﾛｼﾞｪｸﾄ選択(&P&ｾ)...", platform::vbKeyF(9)},
    {true, "MnOption", "ｵﾌﾟｼｮﾝ(&T&ｵ)"},
    {false, "MN_OptForm", "ﾌﾟﾛｼﾞｪｸﾄの各画面の設定(&P&ﾛ)...", platform::vbKeyF(7)},
    {false, "MN_FuncDef", "ﾌｧﾝｸｼｮﾝｷｰの設定(&F&ﾌ)...", platform::vbKeyF(8)},
    {true, "MnHelpTitle", "ヘルプ(&H&ﾍ)"},
    {false, "MN_Help", "ヘルプ表示(&I&ｶ)...", platform::vbKeyF(1)},
    {false, "MN_VerInf", "バージョン情報(&A&ﾊ)..."},
};

// The label is 240 high and the callers that head a column place it 240 above the boxes, so it
// ends exactly where they begin. It stays hidden until show_labels.
Control& add_label(platform::Form& form, const char* name, const char* caption, int left, int top, int width) {
    Control& label = form.add(ControlKind::Label, name);
    label.Caption(caption);
    label.Move(left, top, width, 240);
    label.Visible(false);
    return label;
}

Control& add_button(platform::Form& form, Control& panel, const char* name, const char* caption, int left) {
    Control& button = form.add(ControlKind::CommandButton, name);
    button.Caption(caption);
    button.Move(left, 120, 1100, 360);  // within the panel
    button.Container(&panel);
    return button;
}

// A new element of a control array, made as VB's Load statement makes it: the
// properties of element 0, hidden.
Control& load_element(platform::Form& form, const char* name, int index) {
    // Element 0 must exist already, and its values are taken as they are at this moment; a later
    // change to it does not reach the copy.
    const Control& base = form.control(name, 0);
    Control& element = form.add(base.Kind(), name, index);
    // The copy takes row 0's top as well, so all new rows lie on row 0 until Form_Load moves them.
    // Properties not listed here, Text among them, keep the value a new control has.
    element.Move(base.Left(), base.Top(), base.Width(), base.Height());
    element.Container(base.Container());
    element.MaxLength(base.MaxLength());
    element.FontName(base.FontName());
    element.FontSize(base.FontSize());
    element.FontBold(base.FontBold());
    element.ForeColor(base.ForeColor());
    element.BackColor(base.BackColor());
    element.TabStop(base.TabStop());
    element.Visible(false);
    return element;
}

}  // namespace

// lrint follows the current rounding mode, which is half to even unless the program changes it:
// 142.5 gives 142 and 143.5 gives 144. std::lround would give 143 for the first and shift the row
// arithmetic.
long RoundHalfEven(double value) { return std::lrint(value); }

// Needs no environment: the handlers set at the end look at env_ only when an event arrives. The
// member pointers refer to controls held by form_, so they are valid as long as the form keeps
// those controls.
MainScreen::MainScreen(platform::Desktop& desktop) : form_(desktop, "FR_QNVB") {
    form_.Move(0, 0, kFormWidth, kFormHeight);
    form_.Caption("ＫＯＲＶＡＬＥ");

    // Toolbar with its four images and their picture stores (normal,
    // pressed, greyed), project label and lamp.
    Control& toolbar = form_.add(ControlKind::Frame, "FM_ToolBar");
    toolbar.Move(0, 0, kFormWidth, 450);
    for (const ToolImage& t : kToolImages) {
        Control& image = form_.add(ControlKind::Image, std::string("CM_") + t.name);
        image.Move(t.left, 60, 360, 330);
        image.Container(&toolbar);
        image.ToolTipText(t.tip);
        // The button starts with picture 0, for example "SelectCm0"; the hidden stores
        // IM_SelectCm(0) to IM_SelectCm(2) hold "SelectCm0" to "SelectCm2".
        image.Picture(std::string(t.name) + "0");
        for (int i = 0; i < 3; ++i) {
            Control& store = form_.add(ControlKind::Image, std::string("IM_") + t.name, i);
            store.Picture(std::string(t.name) + std::to_string(i));
            store.Visible(false);
        }
    }
    Control& project_label = form_.add(ControlKind::Label, "FM_ProjectLabel");
    project_label.Move(kLeftMargin, 480, 6000, 240);
    project_label.Visible(false);
    Control& lamp = form_.add(ControlKind::Image, "Lamp");
    lamp.Move(9600, 60, 360, 360);
    lamp.Picture("lamp0");
    for (int i = 0; i < 2; ++i) {
        Control& store = form_.add(ControlKind::Image, "IM_Lamp", i);
        store.Picture(i == 0 ? "lamp0" : "lamp1");
        store.Visible(false);
    }

    // Head items with their labels.
    int left = kLeftMargin;
    for (std::size_t k = 0; k < kHeadControls.size(); ++k) {
        const Column& c = kHeadDesign[k];
        if (c.label) add_label(form_, c.label, c.caption, left, kHeadTop - 240, c.width);
        // Index 2 is HD_AppTypeN, the one head item chosen from a list. With the widths before it,
        // it starts at 120 + 975 + 500 = 1595.
        const ControlKind kind = k == 2 ? ControlKind::ComboBox : ControlKind::TextBox;
        Control& item = form_.add(kind, kHeadControls[k]);
        item.Move(left, kHeadTop, c.width, kRowHeight);
        if (kind == ControlKind::ComboBox) item.Style(platform::vbComboDropdownList);
        left += c.width;
    }

    // Body row 0 (element 0 of each column's control array) with the headings.
    left = kLeftMargin;
    for (std::size_t k = 0; k < kBodyControls.size(); ++k) {
        const Column& c = kBodyDesign[k];
        if (c.label) add_label(form_, c.label, c.caption, left, kBodyTop - 240, c.label_width ? c.label_width : c.width);
        Control& item = form_.add(ControlKind::TextBox, kBodyControls[k], 0);
        item.Move(left, kBodyTop, c.width, kRowHeight);
        item.Text("-");  // design text, cleared at load
        left += c.width;
    }
    scroll_ = &form_.add(ControlKind::VScrollBar, "VS_Scrl");
    // After the loop left is the right edge of the last column, 120 + 8075 = 8195, so the bar
    // starts at 8235. Its top and height are provisional; row_layout sets them from the measured
    // pitch.
    scroll_->Move(left + 40, kBodyTop, 255, kRowHeight * kShownRows);

    // Tail item, mode box and message line.
    add_label(form_, "RecordL", "項目長(文字数)計", 4600, kTailTop, 1100);
    Control& tail = form_.add(ControlKind::TextBox, kTailControl);
    tail.Move(5800, kTailTop, 700, kRowHeight);
    mode_ = &form_.add(ControlKind::TextBox, "TX_Mode");
    mode_->Move(kLeftMargin, kTailTop, 700, kRowHeight);
    mode_->Locked(true);
    message_ = &form_.add(ControlKind::Label, "TX_Message");
    message_->Move(kLeftMargin, kTailTop + 360, 9500, kRowHeight);
    message_->Visible(false);

    // The bottom panel with the section buttons, and the two header buttons
    // over the name and type columns.
    panel_ = &form_.add(ControlKind::Frame, "FM_Panel3D1");
    panel_->Move(0, kPanelTop, kFormWidth, 600);
    for (const SectionButton& b : kSectionButtons) {
        Control& button = add_button(form_, *panel_, b.name, b.caption, b.left);
        button.ToolTipText(b.tip);
        button.Picture(b.name + 3);  // "ToHead", ...
    }
    Control& name_header = form_.add(ControlKind::CommandButton, "CM_DetailF");
    name_header.Caption("名前 (F5)");
    name_header.Move(kLeftMargin, kBodyTop - 240, kDetailNarrow, 240);
    // The sum must cover the columns before BD_TypeNm: 120 + 400 + 975 + 500 + 600 = 2595, the
    // left edge the loop above gave that column.
    const int type_left = kLeftMargin + kBodyDesign[0].width + kBodyDesign[1].width + kBodyDesign[2].width +
                          kBodyDesign[3].width;
    form_.add(ControlKind::CommandButton, "CS_TypeNm").Caption("型");
    form_.control("CS_TypeNm").Move(type_left, kBodyTop - 240, 660, 240);

    // The start-up banner over the editing area.
    banner_ = &form_.add(ControlKind::TextBox, kBannerName);
    // Reaches down only to kPanelTop, so the bottom panel with the section buttons stays uncovered
    // while the banner is up.
    banner_->Move(0, 0, kFormWidth, kPanelTop);
    banner_->MultiLine(true);
    banner_->Locked(true);
    banner_->ForeColor(0xFFFFFF);
    banner_->BackColor(0x800000);
    banner_->FontName("ＭＳ ゴシック");
    banner_->FontSize(14.25);
    banner_->FontBold(true);
    banner_->TabStop(false);
    banner_->Visible(false);

    // The cursor-rest box, off the visible area, and the start-up timer.
    cursor_rest_ = &form_.add(ControlKind::TextBox, "TX_CursorRest");
    // Placed outside the form rather than hidden, because in VB an invisible control cannot take
    // the focus, and this box exists to receive it.
    cursor_rest_->Move(-2000, 0, 15, 15);
    timer_ = &form_.add(ControlKind::Timer, "TM_StartUp");
    timer_->Interval(10);
    // Stays off until the end of Form_Load, so that no tick can come before the screen is
    // registered and laid out.
    timer_->Enabled(false);

    // The menu bar: every entry's Container is its menu.
    Control* menu = nullptr;
    // menu remembers the latest top entry, and each following entry is put into it.
    for (const MenuDesign& m : kMenuDesign) {
        if (m.top) {
            menu = &form_.add(ControlKind::Menu, m.name);
            menu->Caption(m.caption);
            continue;
        }
        Control& entry = form_.add(ControlKind::Menu, m.name);
        entry.Caption(m.caption);
        entry.Container(menu);
        entry.Shortcut(m.key, m.shift);
    }
    form_.control("MN_DetailF").Enabled(false);

    // The handlers capture this, so the object must stay at its address while the form lives; the
    // class cannot be copied, nor moved.
    form_.Load = [this] { Form_Load(); };
    form_.Activate = [this] { Form_Activate(); };
    form_.Resize = [this] { Form_Resize(); };
    timer_->Timer = [this] {
        if (env_) env_->TM_StartUp_Timer();
    };
    cursor_rest_->GotFocus = [this] {
        if (env_) env_->TX_CursorRest_GotFocus();
    };
}

// A negative k becomes a huge unsigned index, so at() throws std::out_of_range for it as it does
// for k above 6.
Control& MainScreen::head(int k) const { return form_.control(kHeadControls.at(static_cast<std::size_t>(k))); }

// Only the column is checked here; the row goes to the form's lookup as it is. Rows 1 to 9 have no
// controls before load_body_rows has run.
Control& MainScreen::body(int row, int column) const {
    return form_.control(kBodyControls.at(static_cast<std::size_t>(column)), row);
}

Control& MainScreen::tail() const { return form_.control(kTailControl); }

// Turns a flat index into a control. Tx 40, for example, is 33 places into the body: 33 / 15 = 2
// and 33 % 15 = 3, so it is BD_InOutM in row 2. Indexes 7 to 156 are body cells and 157 is the
// tail.
Control& MainScreen::item(int Tx) const {
    if (Tx < 0 || Tx >= kMainControls) throw std::out_of_range("main screen control index");
    if (Tx < 7) return head(Tx);
    if (Tx < 157) return body((Tx - 7) / 15, (Tx - 7) % 15);
    return tail();
}

// The position in the result equals Tx, which the registration relies on. All ten body rows must
// be loaded first.
std::vector<Control*> MainScreen::item_controls() const {
    std::vector<Control*> controls;
    controls.reserve(kMainControls);
    for (int Tx = 0; Tx < kMainControls; ++Tx) controls.push_back(&item(Tx));
    return controls;
}

// Goes by kind, not by name, so the project label and the message line, both Labels, are shown
// too. Bringing them to the front matters for the heading of BD_Prefix, which lies in the same
// place as the left part of the button CM_DetailF.
void MainScreen::show_labels() {
    for (Control* c : form_.controls()) {
        if (c->Kind() == ControlKind::Label) {
            c->Visible(true);
            c->ZOrder(0);
        }
    }
}

void MainScreen::hide_project_selection() {
    // Bar33 goes too: it stands directly before MN_SelectCm, the last entry of its menu, and would
    // otherwise be left as a line with nothing below it.
    for (const char* name : {"CM_SelectCm", "Bar33", "MN_SelectCm"}) form_.control(name).Visible(false);
}

void MainScreen::load_body_rows() {
    for (int row = 1; row < kShownRows; ++row) {
        for (auto column = kBodyControls.rbegin(); column != kBodyControls.rend(); ++column) {
            // An element that exists already is skipped, so a second call adds no duplicate.
            if (form_.find(*column, row) == nullptr) load_element(form_, *column, row);
        }
    }
}

// The order of the steps matters: rows before handlers and registration, registration before the
// cells and registered controls are used, row_layout before the rows are placed, the timer at the
// very end. Without an environment only body row 0 exists afterwards, so item() has no controls
// for Tx 22 to 156.
void MainScreen::Form_Load() {
    if (env_ == nullptr) return;  // a screen on its own (no session) loads as designed
    MainScreenEnv& env = *env_;
    runtime::QN_PP& pp = env.screen.PP;

    // 1, 2.
    env.shell.QN_Title = "uxa KORVALE";
    runtime::set_load_values(env.screen);
    pp.MaskMode = true;  // the program writes the controls from here on

    // 6, 7. Design texts cleared; body rows 1 to 9 loaded.
    for (int k = 0; k < 7; ++k) {
        // The combo box is left out: a VB drop-down list takes no free text, only entries of its
        // list.
        if (head(k).Kind() == ControlKind::TextBox) head(k).Text("");
    }
    for (int k = 0; k < 15; ++k) body(0, k).Text("");
    tail().Text("");
    load_body_rows();
    env.AttachHandlers();

    // 3 - 5, 8 - 10. Registration, the version check, the item cells, the
    // controls in tab order, the screen's objects, the data mode.
    const runtime::ItemLineReport report{env.box, env.shell.QN_Title};
    runtime::ScreenRegistration reg;
    reg.MainFormFile = "QNVB.FRM";
    reg.MainFormObj = "FR_QNVB";
    reg.MainForm = "QNVB";
    reg.controls = item_controls();
    reg.objects.Timer = timer_;
    reg.objects.CursorRest = cursor_rest_;
    reg.objects.ModeBar = mode_;
    // One label serves as both the status bar and the status code bar, so a text written to either
    // replaces the other.
    reg.objects.StatusBar = message_;
    reg.objects.StatusCodeBar = message_;
    reg.build_cells = runtime::cell_builder_QNVB(env.rsmr, report);
    // A failed registration ends the program here, after the message box: the exception skips the
    // rest of the load, and the timer is never enabled.
    if (!runtime::register_screen(env.rsmr, env.screen, reg, env.program_folder, env.pump)) {
        runtime::QN_MsgBox(env.box, "再生成が必要です。", 16, std::string("KORVALE"));
        throw vb::ProgramEnd(runtime::kExitAborted);
    }
    for (int Tx = 0; Tx < kMainControls; ++Tx) {
        Control& c = item(Tx);
        // Keeps the tab index equal to Tx; the cursor-rest box then takes 158, directly after the
        // tail.
        c.TabIndex(Tx);
        // As the generated forms have it: the item's width and the surplus.
        const auto Px = static_cast<std::size_t>(runtime::QN_Px(pp, static_cast<vb::Integer>(Tx)));
        const runtime::QN_CP& cell = env.screen.CP.at(Px);
        // A cell without a maximum length leaves the box's own limit untouched. The combo box gets
        // neither a limit nor an input mode.
        if (c.Kind() == ControlKind::TextBox && cell.MaxLength > 0) c.MaxLength(cell.MaxLength + runtime::Cn_Surplus4);
        if (c.Kind() == ControlKind::TextBox) c.IMEMode(runtime::QN_ImeMode(cell, env.shell.G_Spec));
    }
    cursor_rest_->TabIndex(kCursorRestTab);
    mode_->Text("追加");

    // 11, 12.
    row_layout();
    env.TabStop(0, 157, true);

    // 13, 14.
    cursor_rest_->TabStop(false);
    // These come after the TabStop call of the environment, and keep the tab key on the item
    // controls.
    mode_->TabStop(false);
    message_->Caption("");
    for (int row = 1; row <= pp.MaxDspC; ++row) {
        // Row 0 is the reference and already stands in its place. With the designed sizes row 1
        // lands at 1680 + 270 = 1950 and row 9 at 4110. Loaded rows beyond MaxDspC are not moved
        // and stay hidden.
        for (int k = 0; k < 15; ++k) {
            body(row, k).Top(static_cast<int>(env.rsmr.QN_BodyTop[static_cast<std::size_t>(k)] + pp.PY_BHgt * row));
        }
    }

    // 15. Alt keys of the six buttons.
    env.support.VtqPurgeFilterReq(form_.Name());
    for (const char* button : kAltKeyButtons) env.support.VtqAddAltKeyCode(form_.Name(), button, 2);

    // 16, 17.
    env.StartUpInit();
    env.HD_AppTypeN_ListInit(*env.rsmr.QN_Controls.at(static_cast<std::size_t>(pp.CtB + 2)));

    // 18.
    pp.FormWidth = static_cast<vb::Single>(form_.Width());
    // The size recorded here is the upper limit that Form_Resize enforces.
    pp.FormHeight = static_cast<vb::Integer>(RoundHalfEven(form_.Height()));
    // Set before the timer is enabled, so the first tick already finds the flag.
    pp.TimerStartUp = true;
    timer_->Enabled(true);
}

// Measures the row-0 boxes and derives the pitch, the number of rows that fit and the scroll bar's
// place. Form_Load alone calls it, after its test of env_, which is not repeated here. It runs
// once, so a later change of the window's height does not change the number of rows.
void MainScreen::row_layout() {
    MainScreenEnv& env = *env_;
    runtime::QN_PP& pp = env.screen.PP;
    auto& top = env.rsmr.QN_BodyTop;

    // 1, 2.
    pp.PY_BTop = static_cast<vb::Single>(form_.Height());
    top.assign(16, 0);
    for (int k = 0; k < 15; ++k) {
        top[static_cast<std::size_t>(k)] = static_cast<vb::Single>(body(0, k).Top());
        // Ends as the top of the highest row-0 box; the form's height is only a starting value
        // above any of them.
        pp.PY_BTop = std::min(pp.PY_BTop, top[static_cast<std::size_t>(k)]);
    }
    pp.PY_EBTop = static_cast<vb::Single>(form_.Height());
    vb::Single tail_top = static_cast<vb::Single>(form_.Height());
    if (tail().Kind() != ControlKind::OptionButton) tail_top = std::min(tail_top, static_cast<vb::Single>(tail().Top()));

    // 3.
    const auto scx = static_cast<std::size_t>(pp.ScX);
    // Grows the shared table just far enough for this screen's index and leaves entries already
    // there unchanged.
    if (env.rsmr.QN_ScrlBar.size() <= scx) env.rsmr.QN_ScrlBar.resize(scx + 1, nullptr);
    env.rsmr.QN_ScrlBar[scx] = scroll_;

    // 4. Row-0 controls snapped to the row pitch.
    vb::Single bottom = 0;
    for (int k = 0; k < 15; ++k) {
        vb::Single& t = top[static_cast<std::size_t>(k)];
        // A whole-number division picks the line: an offset of 0 gives 142 / 285 = 0, and an
        // offset of 285 gives 428 / 285 = 1, which is placed 270 below the body's top. As designed
        // all columns share one top, so nothing moves.
        const long n = RoundHalfEven(t - pp.PY_BTop + 142.5) / 285;
        const vb::Single snapped = pp.PY_BTop + static_cast<vb::Single>(270 * n);
        if (snapped != t) {
            t = snapped;
            body(0, k).Top(static_cast<int>(snapped));
        }
        bottom = std::max(bottom, snapped + static_cast<vb::Single>(body(0, k).Height()));
    }

    // 5, 6, 7.
    pp.PY_BHgt = bottom - pp.PY_BTop - 15;
    // As designed the pitch is 1965 - 1680 - 15 = 270. The fallback keeps it from being 0, which
    // would put all rows on top of each other.
    if (pp.PY_BHgt == 0) pp.PY_BHgt = 15;
    const long room = RoundHalfEven(tail_top - 120 - pp.PY_BTop);
    const long pitch = RoundHalfEven(pp.PY_BHgt);
    // Counts the rows after row 0: room is 4560 - 120 - 1680 = 2760, 2760 / 270 gives 10 whole
    // rows, and one less is 9.
    long shown = pitch != 0 ? room / pitch - 1 : 0;
    // The upper bound matches the ten rows that have controls; the lower one keeps row 0 when the
    // room is too small.
    shown = std::clamp(shown, 0L, 9L);
    pp.MaxDspC = static_cast<vb::Integer>(shown);
    // At least 1, since the value becomes the scroll bar's LargeChange, which VB does not allow to
    // be 0.
    pp.ScrlMaxL = pp.MaxDspC == 0 ? vb::Integer{1} : pp.MaxDspC;
    // The first Tx after the shown rows, 7 + 15 * (MaxDspC + 1): 157 for nine further rows, 112
    // for six.
    pp.NrBodyTx = static_cast<vb::Integer>(15 * pp.MaxDspC + 22);

    // 8, 9.
    scroll_->Top(static_cast<int>(pp.PY_BTop));
    // Covers row 0 as well, and adds back the 15 twips taken off the pitch: 270 * 10 + 15 = 2715.
    scroll_->Height(static_cast<int>(pp.PY_BHgt * static_cast<vb::Single>(pp.MaxDspC + 1) + 15));
    scroll_->TabStop(false);
    scroll_->Min(0);
    scroll_->Max(0);
    scroll_->LargeChange(pp.ScrlMaxL);
    // No extended body rows are laid out: their count is 0 and their end index is the tail's, 157.
    pp.MaxEDspC = 0;
    pp.NrEBodyTx = 157;
    pp.EScrlMaxL = 1;
}

void MainScreen::Form_Activate() {
    if (env_ == nullptr) return;
    runtime::QN_PP& pp = env_->screen.PP;
    // Activation comes again whenever the form regains the focus; the flag lets the rows be shown
    // only the first time. Each cell takes the visibility its column has in row 0 at that moment,
    // so later changes to row 0 must be made in the other rows too.
    if (pp.Activated != 0) return;
    pp.Activated = 1;
    for (int row = 1; row <= pp.MaxDspC; ++row) {
        for (int k = 0; k < 15; ++k) body(row, k).Visible(body(0, k).Visible());
    }
}

// The first call is used up even when no environment is connected.
void MainScreen::Form_Resize() {
    if (!resized_once_) {
        resized_once_ = true;
        return;
    }
    if (env_ == nullptr) return;
    const runtime::QN_PP& pp = env_->screen.PP;
    if (!pp.Operable) return;
    // Only a larger size is cut back; a smaller one is accepted. If setting the size raises Resize
    // again, that call finds nothing above the limit and changes nothing.
    if (form_.Height() > pp.FormHeight) form_.Height(pp.FormHeight);
    if (form_.Width() > pp.FormWidth) form_.Width(static_cast<int>(pp.FormWidth));
}

}  // namespace korvale::shell
