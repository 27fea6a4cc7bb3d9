/*
 * Creates the controls of the screen-settings form, wires their events and carries values between
 * them and env_.settings. The constructor builds the controls before it wires them, because wiring
 * looks each one up by name. Form_Load fills the lists, Form_Activate copies the settings into the
 * controls, and cmdSelect_Click takes a snapshot, has it checked and stored, and applies the
 * returned effects to the main screen. The key and mouse handlers share SelMode for the caret and
 * LastField for the place the focus returns to, while InDetail and InChange keep handlers from
 * running again at the wrong moment.
 */
#include "tools/settings/option_f_dialog.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"
#include "runtime/control_display.h"
#include "runtime/item_accessors.h"
#include "runtime/message_library.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::tools {

using platform::Control;
using platform::ControlKind;

namespace {

constexpr long kRed = 0xFF;
constexpr long kBlack = 0;

// The two captions differ in their spacing alone: the second has a wider gap before the last
// heading, for the time when txtModelNo is visible. Form_Activate picks one by the edition mode.
const std::string kModelNoHidden = "生成の有無 Doc    ひな型    ｻﾌﾞVbp";
const std::string kModelNoShown = "生成の有無 Doc   ひな型     ｻﾌﾞVbp";

// Decides two things for a field: that its Change event goes to number_change, and that the caret
// starts on the last character instead of the first.
bool is_number_field(std::string_view name) {
    return name == "BodyWid" || name == "EDataC" || name == "EDenbunC" || name == "EBodyC";
}

bool is_digit(int keyascii) { return keyascii >= '0' && keyascii <= '9'; }

// Inside a container, left and top count from the frame, not from the form: EDataC has top 300 in
// a frame that itself stands at 3540. The returned reference lets callers set the caption or
// length in the same statement.
Control& add_at(platform::Form& form, ControlKind kind, std::string_view name, int left, int top, int width,
                int height, Control* container = nullptr) {
    Control& c = form.add(kind, name);
    c.Move(left, top, width, height);
    if (container) c.Container(container);
    return c;
}

}  // namespace

// env_ is declared before form_ and option_d_ in the class, so it is filled first and option_d_
// can take G_Auxili from env_. The parameter env has been moved from by then and must not be used.
// The callback runs in the detail dialog and sets fromOptionD here.
OptionFDialog::OptionFDialog(platform::Desktop& desktop, OptionFEnv env)
    : env_(std::move(env)),
      form_(desktop, "frmOptionF"),
      option_d_(desktop, env_.settings.G_Auxili, [this] { fromOptionD = true; }) {
    build_controls();
    wire_fields();
}

void OptionFDialog::build_controls() {
    form_.Caption(kOptionFCaption);
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.Move(0, 0, 7800, 7200);
    // With KeyPreview the form sees a key before the focused control does, so F11, F12 and Esc
    // work from whichever field has the focus.
    form_.KeyPreview(true);

    // Left column.
    Control& settings_frame = add_at(form_, ControlKind::Frame, "fraSpec", 120, 60, 3600, 1080);
    settings_frame.Caption("各プロジェクトの設定");
    add_at(form_, ControlKind::Label, "lblSpecID", 120, 300, 1200, 255, &settings_frame).Caption("固有仕様ID");
    Control& id_box = add_at(form_, ControlKind::TextBox, "SpecID", 1380, 300, 2100, 285, &settings_frame);
    id_box.Text("A234567890123456");
    add_at(form_, ControlKind::Label, "lblTitleStr", 120, 660, 1200, 255, &settings_frame).Caption("タイトル");
    add_at(form_, ControlKind::TextBox, "TitleStr", 1380, 660, 2100, 285, &settings_frame);

    add_at(form_, ControlKind::Label, "lblHeightV", 120, 1260, 1500, 255).Caption("項目の高さ");
    add_at(form_, ControlKind::ComboBox, "HeightV", 1740, 1260, 1980, 300);
    add_at(form_, ControlKind::Label, "lblFontN", 120, 1620, 1500, 255).Caption("ﾌｫﾝﾄの種類");
    add_at(form_, ControlKind::ComboBox, "FontN", 1740, 1620, 1980, 300);
    add_at(form_, ControlKind::Label, "lblFontSz", 120, 1980, 1500, 255).Caption("ﾌｫﾝﾄのｻｲｽﾞ");
    add_at(form_, ControlKind::ComboBox, "FontSz", 1740, 1980, 1980, 300);

    add_at(form_, ControlKind::Label, "lblModelNo", 120, 2400, 3600, 255).Caption(kModelNoHidden);
    Control& model_no = add_at(form_, ControlKind::TextBox, "txtModelNo", 2700, 2400, 255, 285);
    model_no.Text("0");
    model_no.MaxLength(1);
    model_no.Visible(false);
    for (int i = 0; i < 3; ++i) {
        // The three boxes share one name and are told apart by index, with left edges 1380, 2280
        // and 3180. MsObj(i) finds them again.
        Control& box = form_.add(ControlKind::CheckBox, "MsObj", i);
        box.Caption("*");
        box.Move(1380 + 900 * i, 2700, 400, 255);
    }

    add_at(form_, ControlKind::Label, "lblFileSys", 120, 3120, 1500, 255).Caption("ﾌｧｲﾙｼｽﾃﾑ");
    add_at(form_, ControlKind::ComboBox, "FileSys", 1740, 3120, 1980, 300);

    Control& ebody = add_at(form_, ControlKind::Frame, "fraEBody", 120, 3540, 3600, 780);
    ebody.Caption("拡張ﾎﾞﾃﾞｨ部");
    add_at(form_, ControlKind::Label, "lblEDataC", 120, 300, 900, 255, &ebody).Caption("ﾃﾞｰﾀ行数");
    Control& data = add_at(form_, ControlKind::TextBox, "EDataC", 1020, 300, 600, 285, &ebody);
    data.Text("0000");
    // One place more than the four that number_change writes back. In insert mode a digit typed
    // into a full field would otherwise be rejected before Change could realign the number.
    data.MaxLength(5);
    Control& denbun = add_at(form_, ControlKind::TextBox, "EDenbunC", 1680, 300, 600, 285, &ebody);
    denbun.Text("0000");
    denbun.MaxLength(5);
    denbun.Visible(false);
    add_at(form_, ControlKind::Label, "lblEBodyC", 2340, 300, 800, 255, &ebody).Caption("明細行数");
    Control& shown = add_at(form_, ControlKind::TextBox, "EBodyC", 3180, 300, 360, 285, &ebody);
    shown.Text("00");
    shown.MaxLength(3);

    add_at(form_, ControlKind::Label, "lblBodyWid", 120, 4440, 2400, 255).Caption("ﾎﾞﾃﾞｨ部のﾌﾞﾛｯｸの幅");
    add_at(form_, ControlKind::TextBox, "BodyWid", 2700, 4440, 600, 285).MaxLength(5);

    // Right column: the setting boxes, then the detail button.
    int top = 60;
    // The column follows the table, so a new entry moves the button down by itself. With the 21
    // entries top ends at 60 + 21 * 285 = 6045 and cmdDetail stands at 6105; the form is 7200
    // high.
    for (const SettingBox& b : SettingBoxes()) {
        add_at(form_, ControlKind::CheckBox, b.control, 3960, top, 3600, 255).Caption(b.caption);
        top += 285;
    }
    add_at(form_, ControlKind::CommandButton, "cmdDetail", 3960, top + 60, 3600, 375).Caption("固有仕様の詳細 (F11)");

    // OK and cancel at the bottom left.
    add_at(form_, ControlKind::CommandButton, "cmdSelect", 120, 6480, 1700, 375).Caption("ＯＫ(F12)");
    add_at(form_, ControlKind::CommandButton, "cmdNoSelect", 2000, 6480, 1700, 375).Caption("ｷｬﾝｾﾙ (Esc)");
}

// The handlers keep this and references to controls of form_, so the dialog must stay at one
// address while it lives; the deleted copy operations hold to that.
void OptionFDialog::wire_fields() {
    form_.Load = [this] { Form_Load(); };
    form_.Activate = [this] { Form_Activate(); };
    form_.KeyDown = [this](int& keycode, int shift) {
        // Combinations with Shift, Ctrl or Alt are left to the focused control. For the keys taken
        // below, keycode is zeroed first so that the field does not handle the same key again.
        if (shift != 0) return;
        if (keycode == platform::vbKeyF12) {
            keycode = 0;
            cmdSelect_Click();
        } else if (keycode == platform::vbKeyF(11)) {
            keycode = 0;
            // The key goes round the button, so the button's disabled state has to be asked for
            // here; Form_Activate enables it in the customer mode only.
            if (control("cmdDetail").Enabled()) cmdDetail_Click();
        } else if (keycode == platform::vbKeyEscape) {
            // The cancel button.
            keycode = 0;
            control("cmdNoSelect").raise_click();
        }
    };

    control("cmdSelect").Click = [this] { cmdSelect_Click(); };
    control("cmdNoSelect").Click = [this] { cmdNoSelect_Click(); };
    control("cmdDetail").Click = [this] {
        cmdDetail_Click();
    };
    // A mouse click leaves the focus on the button. Handing it back on MouseUp keeps the user in
    // the field being edited.
    for (const char* button : {"cmdSelect", "cmdNoSelect", "cmdDetail"}) {
        control(button).MouseUp = [this](int, int, float, float) { focus_back(); };
    }

    for (const SettingBox& b : SettingBoxes()) {
        Control& box = control(b.control);
        const std::string name = b.control;
        box.MouseUp = [this](int, int, float, float) { focus_back(); };
        if (name == "UniScrl") {
            // The fields are refreshed before the focus goes back, since the refresh can disable
            // the very field that had it.
            box.Click = [this] {
                EBodyFieldsShow();
                focus_back();
            };
        } else if (name == "VirCtrl") {
            box.Click = [this] { VirCtrl_Click(); };
        } else if (name == "InitValOpt" || name == "SprsHdClr") {
            box.Click = [this, &box] {
                focus_back();
                red_when_checked(box);
            };
        } else {
            box.Click = [this] { focus_back(); };
        }
    }
    for (int i = 0; i < 3; ++i) {
        MsObj(i).Click = [this] { focus_back(); };
        MsObj(i).MouseUp = [this](int, int, float, float) { focus_back(); };
    }

    // Lists and edit fields record themselves in LastField; check boxes and buttons do not, which
    // is what lets focus_back return to the last real entry field.
    for (const char* list : {"HeightV", "FontN", "FontSz", "FileSys"}) {
        Control& c = control(list);
        c.GotFocus = [this, &c] { LastField = &c; };
    }
    for (const char* name : {"BodyWid", "EDataC", "EDenbunC", "EBodyC", "txtModelNo", "SpecID", "TitleStr"}) {
        Control& field = control(name);
        const std::string n = name;
        field.GotFocus = [this, &field] { field_got_focus(field); };
        field.MouseUp = [this, &field](int, int, float, float) { field_mouse_up(field); };
        field.KeyDown = [this, &field](int& keycode, int shift) { field_key_down(field, keycode, shift); };
        field.KeyPress = [this, &field](int& keyascii) { field_key_press(field, keyascii); };
        if (is_number_field(n)) {
            field.Change = [this, &field] { number_change(field); };
        } else if (n == "txtModelNo") {
            // One character stays selected, so the next digit replaces the old one. Without the
            // selection MaxLength 1 would block further typing.
            field.Change = [&field] { field.SelLength(1); };
            field.KeyUp = [&field](int&, int) {
                field.SelStart(0);
                field.SelLength(1);
            };
        } else {
            field.Change = [this, &field] { field.SelLength(SelMode); };
            field.KeyUp = [this, &field](int& keycode, int) {
                // Delete and Home move the caret or remove text without leaving the overwrite
                // selection in place, so it is set again once the key is up.
                if (keycode == platform::vbKeyDelete || keycode == platform::vbKeyHome) field.SelLength(SelMode);
            };
        }
        if (n == "EDataC" || n == "EDenbunC") {
            // A blank EDenbunC stands for "same as EDataC", both here and in EBodyFieldsShow and
            // OptionFStore. Leaving either field with, say, 20 in both blanks EDenbunC. The texts
            // are trimmed because they are padded on the left.
            field.LostFocus = [this] {
                Control& denbun = control("EDenbunC");
                if (vb::Trim(denbun.Text()) == vb::Trim(control("EDataC").Text())) denbun.Text("    ");
            };
        }
    }
}

// ---- Load and activation ------------------------------------------------------------

void OptionFDialog::Form_Load() {
    SelMode = 1;

    // The font list: the screen fonts once each, without the proportional MS
    // fonts; MS Gothic and MS Mincho also where only their vertical forms are
    // installed.
    Control& fonts = control("FontN");
    FontList.clear();
    FontList.emplace_back("(現状のまま)");
    bool gothic = false, gothic_v = false, mincho = false, mincho_v = false;
    const std::vector<std::string> installed = env_.fonts.Fonts();
    for (std::size_t i = 0; i < installed.size(); ++i) {
        const std::string& name = installed[i];
        if (name == "ＭＳ ゴシック") gothic = true;
        if (name == "@ＭＳ ゴシック") gothic_v = true;
        if (name == "ＭＳ 明朝") mincho = true;
        if (name == "@ＭＳ 明朝") mincho_v = true;
        // A font is dropped when it is one of the four proportional ones or when the same name
        // occurs earlier in the installed list, so the first of several equal names is kept.
        const bool skipped = name == "ＭＳ Ｐ明朝" || name == "ＭＳ Ｐゴシック" || name == "@ＭＳ Ｐ明朝" ||
                             name == "@ＭＳ Ｐゴシック" ||
                             std::find(installed.begin(), installed.begin() + static_cast<long>(i), name) !=
                                 installed.begin() + static_cast<long>(i);
        if (!skipped) FontList.push_back(name);
        // Lets waiting events be handled while a long font list is read.
        form_.desktop().DoEvents();
    }
    if (gothic_v && !gothic) FontList.emplace_back("ＭＳ ゴシック");
    if (mincho_v && !mincho) FontList.emplace_back("ＭＳ 明朝");
    // The list sorts its entries.
    std::vector<std::string> sorted = FontList;
    // Plain byte order. The opening parenthesis (0x28) puts the keep-as-is entry ahead of names
    // that begin with a letter, a digit, '@' or a Japanese character.
    std::sort(sorted.begin(), sorted.end());
    fonts.Clear();
    for (const std::string& name : sorted) fonts.AddItem(name);
    FontList.clear();

    Control& sizes = control("FontSz");
    sizes.Clear();
    for (const char* s : {"現状", "8", "9", "10", "11", "12", "13", "15", "18", "24"}) sizes.AddItem(s);
    Control& heights = control("HeightV");
    heights.Clear();
    for (const char* h : {"現状", "285", "300", "330", "360", "405", "420"}) heights.AddItem(h);
    Control& file_sys = control("FileSys");
    file_sys.Clear();
    for (const char* t : kFileSysTexts) file_sys.AddItem(t);
}

// Refills the controls on each activation except the return from the detail dialog. The order
// matters: the edition mode reads the text of SpecID, EBodyFieldsShow reads the UniScrl box, and
// the fixed customer flags have to overwrite the values the loop took from the settings.
void OptionFDialog::Form_Activate() {
    analysis::FormSettings& s = env_.settings;
    // 1. Back from the detail dialog: the entries stay.
    if (InDetail) {
        InDetail = false;
        return;
    }
    // 2, 3.
    SelMode = 1;
    control("HeightV").Text(s.G_Height);
    control("FontN").Text(s.G_FontName);
    control("FontSz").Text(s.G_FontSize);
    // Padding and cutting from the right gives four characters: "12" becomes "    12" and then "
    // 12". An empty setting and "0" both mean no width and show as blanks.
    control("BodyWid").Text(s.G_MaxDet9 != "" && s.G_MaxDet9 != "0" ? vb::Right("    " + s.G_MaxDet9, 4) : "    ");
    // 4.
    for (int i = 0; i < 3; ++i) {
        MsObj(i).Enabled(true);
        // Each box has one character of the setting, and Mid counts from 1: "101" checks the first
        // and third box. A setting that is too short yields an empty string and leaves the box
        // unchecked.
        MsObj(i).Value(vb::Mid(s.G_CheckOpt, i + 1, 1) == "1" ? 1 : 0);
    }
    // 5 - 7: the setting boxes in table order, the Aux boxes after InitValTag.
    for (const SettingBox& b : SettingBoxes()) {
        control(b.control).Value(CheckFromSetting(s.*b.setting));
        if (std::string_view(b.control) == "SprsHdClr") red_when_checked(control(b.control));
        if (std::string_view(b.control) == "InitValTag") {
            // The detail form is loaded even if F11 is never pressed, because snapshot reads its
            // ten Auxili boxes on every OK and they must hold the current setting by then.
            option_d_.form().load();
            for (int i = 0; i < 10; ++i) {
                option_d_.Auxili(i).Enabled(i != 1);
                option_d_.Auxili(i).Value(vb::Mid(s.G_Auxili, i + 1, 1) == "1" ? 1 : 0);
            }
        }
    }
    red_when_checked(control("InitValOpt"));
    // 8.
    control("TitleStr").Text(s.G_TitleStr);
    control("SpecID").Text(s.G_SpecID);
    control("txtModelNo").Text(s.G_ModelNo);
    // 9. The edition mode.
    const EditionMode mode = OptionFEditionMode(env_.shell.G_Spec, control("SpecID").Text());
    Control& file_sys = control("FileSys");
    control("lblModelNo").Caption(mode == EditionMode::Customer ? kModelNoShown : kModelNoHidden);
    control("txtModelNo").Visible(mode == EditionMode::Customer);
    switch (mode) {
        case EditionMode::Pqm:
            file_sys.Text("VXV 系システム");
            break;
        case EditionMode::Customer:
            file_sys.Text("CORBA ｼｽﾃﾑ");
            break;
        case EditionMode::Standard:
            file_sys.Text(FileSysText(s.G_FileSys));
            break;
    }
    file_sys.Enabled(mode == EditionMode::Standard);
    control("lblFileSys").Enabled(mode == EditionMode::Standard);
    control("cmdDetail").Enabled(mode == EditionMode::Customer);
    // 10, 11.
    EBodyFieldsShow();
    control("fraEBody").Enabled(env_.G_EdN != 0);
    control("UniScrl").Enabled(env_.G_BdN != 0 && env_.G_EdN != 0);
    // 12.
    if (env_.shell.G_Spec == "wvk") {
        control("SpecID").Text("Varnok");
        control("SpecID").Enabled(false);
    }
    // 13. The customer flags, or the free flags.
    if (CustomerTest(env_.shell.G_Spec, control("SpecID").Text())) {
        for (const FixedFlag& flag : CustomerFixedFlags()) {
            control(flag.control).Value(flag.checked ? 1 : 0);
            control(flag.control).Enabled(false);
        }
        control("lblEBodyC").Caption("    明細");
        control("EDenbunC").Visible(true);
    } else {
        // Only the lock is lifted; the values stay as the loop above read them from the settings.
        for (const FixedFlag& flag : CustomerFixedFlags()) control(flag.control).Enabled(true);
        control("lblEBodyC").Caption("明細行数");
        control("EDenbunC").Visible(false);
        for (int i = 0; i < 10; ++i) option_d_.Auxili(i).Enabled(false);
    }
    // 14, 15.
    form_.desktop().MousePointer(platform::vbDefault);
    if (fromOptionD) {
        fromOptionD = false;
    } else {
        move_to("TitleStr");
    }
}

// The settings hold the highest row index, the fields show a count, hence the + 1: a stored 19
// appears as "  20". With UniScrl checked the extended body follows the ordinary body, so its
// numbers are shown and the fields are locked. Each call reads the settings, so counts typed but
// not yet stored are replaced.
void OptionFDialog::EBodyFieldsShow() {
    const analysis::FormSettings& s = env_.settings;
    const bool uni = control("UniScrl").Value() == platform::vbChecked;
    const vb::Integer shown = uni ? s.G_BodyDspRows : s.G_EBodyDspRows;
    const vb::Integer data = uni ? s.G_BodyRows : s.G_EBodyRows;
    const vb::Integer denbun = uni ? s.G_DenbunRows : s.G_EDenbunRows;
    control("EBodyC").Text(RightAligned(shown + 1, 2));
    control("EDataC").Text(RightAligned(data + 1, 4));
    // Equal row numbers are shown as blanks, the form in which OptionFStore reads them back as
    // equal.
    control("EDenbunC").Text(denbun == data ? "    " : RightAligned(denbun + 1, 4));
    const bool enabled = env_.G_EdN != 0 && !uni;
    for (const char* name : {"EBodyC", "lblEBodyC", "EDataC", "lblEDataC", "EDenbunC"}) {
        control(name).Enabled(enabled);
    }
}

// ---- OK, cancel, detail --------------------------------------------------------------

OptionFFields OptionFDialog::snapshot() const {
    OptionFFields f;
    f.HeightV = control("HeightV").Text();
    f.FontN = control("FontN").Text();
    f.FontSz = control("FontSz").Text();
    f.FileSys = control("FileSys").Text();
    f.SpecID = control("SpecID").Text();
    f.TitleStr = control("TitleStr").Text();
    f.txtModelNo = control("txtModelNo").Text();
    f.EDataC = control("EDataC").Text();
    f.EDenbunC = control("EDenbunC").Text();
    f.EBodyC = control("EBodyC").Text();
    f.BodyWid = control("BodyWid").Text();
    for (int i = 0; i < 3; ++i) f.MsObj[static_cast<std::size_t>(i)] = MsObj(i).Value() != 0;
    const auto boxes = SettingBoxes();
    // The position in boxes is the position in the SettingBoxes table; OptionFStore and
    // SettingBoxIndex rely on the same order.
    for (std::size_t i = 0; i < boxes.size(); ++i) f.boxes[i] = control(boxes[i].control).Value() != 0;
    for (int i = 0; i < 10; ++i) {
        f.Auxili[static_cast<std::size_t>(i)] = option_d_.Auxili(i).Value() != 0;
    }
    return f;
}

// Works on one snapshot throughout, so what was checked is what gets stored. A refusal returns
// before any setting is changed and leaves the dialog open for correction.
void OptionFDialog::cmdSelect_Click() {
    const OptionFFields f = snapshot();
    const OptionFLimits limits{env_.G_BdN, env_.G_EdN, env_.settings.G_BodyRows, env_.qnvb.PP.LastDe};
    if (const auto refusal = OptionFCheck(f, limits)) {
        env_.box.Show(refusal->message, platform::vbExclamation, env_.shell.QN_Title);
        // An empty focus name means the message belongs to no single edit field, and the focus
        // stays put.
        if (!refusal->focus.empty()) move_to(refusal->focus);
        return;
    }
    const OptionFEffects e = OptionFStore(f, env_.settings, env_.message_state);
    runtime::QN_PP& main = env_.qnvb.PP;
    // QN_ScrlMax receives this same record, so the flag goes in ahead of the call.
    main.DeApendable = e.virtual_rows;
    runtime::QN_ScrlMax(env_.rsmr, main);
    if (e.long_item_names) {
        env_.detail.EnableMenu();
        env_.detail.SetCaption("名前 (F5)");
    } else {
        env_.detail.SetCaption("名前");
    }
    // By now the settings are stored; the notices inform the user and offer no way back.
    for (const std::string& notice : e.notices) {
        env_.box.Show(notice, platform::vbInformation, env_.shell.QN_Title);
    }
    if (e.one_body_column) runtime::DP_QNVB_BodyB(env_.rsmr, env_.sound, env_.qnvb, "1");
    env_.shell.G_ChangedSettingsTxt = "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定";
    env_.G_SmrMissing = true;
    form_.Hide();
}

void OptionFDialog::cmdNoSelect_Click() { form_.Hide(); }

void OptionFDialog::cmdDetail_Click() {
    // Set before Show, because the modal call returns only once the detail form has closed, and
    // Form_Activate has to find the flag at that moment.
    InDetail = true;
    option_d_.form().Show(platform::vbModal);
    focus_back();
}

// Refuses to switch the option off while a row still depends on it. Rows 0 to LastDe - 1 are
// searched for a prefix with "V" as its second character; the first hit shows the message, checks
// the box again and ends the search.
void OptionFDialog::VirCtrl_Click() {
    Control& box = control("VirCtrl");
    if (box.Value() == platform::vbUnchecked) {
        const runtime::QN_PP& main = env_.qnvb.PP;
        for (vb::Integer row = 0; row < main.LastDe; ++row) {
            const vb::Variant prefix = runtime::VL_QNVB_BD_Prefix(env_.qnvb, row);
            // The null test must come first: CStr raises an error on a Null value.
            if (prefix.is_null() || vb::Mid(vb::CStr(prefix), 2, 1) != "V") continue;
            env_.box.Show("このﾌﾟﾛｼﾞｪｸﾄではﾊﾞｰﾁｬﾙｺﾝﾄﾛｰﾙの利用しているので、ｵﾌ にできません。", 0,
                          runtime::kDefaultCaption);
            box.Value(platform::vbChecked);
            break;
        }
    }
    focus_back();
}

void OptionFDialog::red_when_checked(Control& box) { box.ForeColor(box.Value() == platform::vbChecked ? kRed : kBlack); }

// ---- Focus ------------------------------------------------------------------------------

void OptionFDialog::focus_back() {
    if (LastField == nullptr) return;
    try {
        LastField->SetFocus();
    } catch (const vb::VbError&) {
    }
}

// Reports failure instead of raising it, so that callers can try the next field: when txtModelNo
// is hidden, the step back from EDataC goes on to TitleStr.
bool OptionFDialog::move_to(std::string_view name) {
    Control& target = control(name);
    if (!target.can_take_focus()) return false;
    try {
        target.SetFocus();
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

// ---- Field editing ---------------------------------------------------------------------

void OptionFDialog::number_change(Control& field) {
    // Writing Text below raises Change again; the flag stops that inner call. It has to be cleared
    // on the way out, or the field would never be formatted again.
    if (InChange) return;
    InChange = true;
    const int caret = field.SelStart();
    const std::string name = field.Name();
    const std::string text = field.Text();
    const bool blank = vb::Trim(text).empty();
    const long long v = FieldValue(text);
    auto beep = [this] { env_.sound.Beep(); };
    if (name == "BodyWid") {
        if (blank) {
            field.Text("    ");
        } else if (v >= 10000) {
            beep();
        } else {
            field.Text(RightAligned(v % 10000, 4));
        }
    } else if (name == "EDataC") {
        if (env_.G_EdN == 0) {
            field.Text("    ");
        } else {
            if (v >= 10000) beep();
            field.Text(RightAligned(v % 10000, 4));
        }
    } else if (name == "EBodyC") {
        if (env_.G_EdN == 0) {
            field.Text("  ");
        } else {
            if (v >= 100) beep();
            field.Text(RightAligned(v % 100, 2));
        }
    } else if (!blank) {  // EDenbunC; a blank text stays as it is
        if (v >= 10000) beep();
        field.Text(RightAligned(v % 10000, 4));
    }
    // Setting Text loses the caret, so the saved position is put back, limited to the new length,
    // which can be shorter than before.
    field.SelStart(std::min(caret, field.text_length()));
    field.SelLength(SelMode);
    InChange = false;
}

void OptionFDialog::field_got_focus(Control& field) {
    const std::string name = field.Name();
    if (is_number_field(name)) {
        // Puts the caret on the last digit, position 3 in "  12", where new digits enter. The max
        // covers an empty text.
        field.SelStart(std::max(0, field.text_length() - 1));
        field.SelLength(SelMode);
    } else {
        field.SelStart(0);
        field.SelLength(name == "txtModelNo" ? 1 : SelMode);
    }
    LastField = &field;
}

// A click places the caret after GotFocus has run, so the starting position is set a second time.
// In effect the mouse chooses the field, never a place within it.
void OptionFDialog::field_mouse_up(Control& field) {
    const std::string name = field.Name();
    if (is_number_field(name)) {
        field.SelStart(std::max(0, field.text_length() - 1));
        field.SelLength(SelMode);
    } else {
        field.SelStart(0);
        field.SelLength(name == "txtModelNo" ? 1 : SelMode);
    }
}

void OptionFDialog::caret_step(Control& field, int step) {
    // Moving SelStart drops the selection, so the overwrite selection is renewed after each step.
    field.SelStart(std::clamp(field.SelStart() + step, 0, field.text_length()));
    field.SelLength(SelMode);
}

// Handles the arrows, Insert and Enter, and leaves other keys untouched. The arrows and Insert
// count only without modifiers; Enter counts with them too.
void OptionFDialog::field_key_down(Control& field, int& keycode, int shift) {
    const std::string name = field.Name();
    const bool plain = shift == 0;
    const int key = keycode;
    const bool left = plain && key == platform::vbKeyLeft;
    const bool right = plain && key == platform::vbKeyRight;
    const bool up = plain && key == platform::vbKeyUp;
    const bool down = plain && key == platform::vbKeyDown;
    const bool insert = plain && key == platform::vbKeyInsert;
    const bool enter = key == platform::vbKeyReturn;
    if (!(left || right || up || down || insert || enter)) return;
    // Both are taken before any move, so the branches below judge the position the caret had when
    // the key was pressed.
    const bool at_start = field.SelStart() == 0;
    const bool at_end = field.SelStart() >= field.text_length();
    auto toggle = [&] {
        SelMode = 1 - SelMode;
        field.SelLength(SelMode);
    };
    auto to_denbun_or_shown = [&] {
        if (control("EDenbunC").Visible()) {
            move_to("EDenbunC");
        } else {
            move_to("EBodyC");
        }
    };
    auto to_model_no_or_title = [&] {
        if (!move_to("txtModelNo")) move_to("TitleStr");
    };
    // The next stop after TitleStr is txtModelNo if it can take the focus, otherwise EDataC if the
    // form has extended-body items; failing both, the focus stays.
    auto after_title = [&] {
        if (!move_to("txtModelNo") && env_.G_EdN > 0) move_to("EDataC");
    };
    auto to_data_when_ebody = [&] {
        if (env_.G_EdN > 0) move_to("EDataC");
    };

    // With a single character there is nothing to step through, so each arrow leaves the field at
    // once.
    if (name == "txtModelNo") {
        if (insert) return;  // passes on
        if (left || up) move_to("TitleStr");
        if (right || down || enter) to_data_when_ebody();
        keycode = 0;
        return;
    }
    if (insert) {
        toggle();
        keycode = 0;
        return;
    }
    // BodyWid lies outside the chain of fields: the caret stops at the last of four places, index
    // 3, and Up and Down are swallowed without effect.
    if (name == "BodyWid") {
        if (left) caret_step(field, -1);
        if (right) {
            if (field.SelStart() >= field.text_length() - 1) {
                field.SelStart(3);
                field.SelLength(SelMode);
            } else {
                caret_step(field, 1);
            }
        }
        if (enter) {
            field.SelStart(3);
            field.SelLength(SelMode);
        }
    } else if (name == "EDataC") {
        if (left) at_start ? to_model_no_or_title() : caret_step(field, -1);
        if (right) at_end ? to_denbun_or_shown() : caret_step(field, 1);
        if (up) to_model_no_or_title();
        if (down || enter) to_denbun_or_shown();
    } else if (name == "EDenbunC") {
        // The casts give both branches of the conditional the type void, since move_to returns
        // bool and caret_step returns nothing.
        if (left) at_start ? static_cast<void>(move_to("EDataC")) : caret_step(field, -1);
        if (right) at_end ? static_cast<void>(move_to("EBodyC")) : caret_step(field, 1);
        if (up) move_to("EDataC");
        if (down || enter) move_to("EBodyC");
    } else if (name == "EBodyC") {
        auto back = [&] {
            if (control("EDenbunC").Visible()) {
                move_to("EDenbunC");
            } else {
                move_to("EDataC");
            }
        };
        if (left) at_start ? back() : caret_step(field, -1);
        // EBodyC ends the chain: Right at the end, Down and Enter do nothing here, yet are still
        // swallowed below.
        if (right && !at_end) caret_step(field, 1);
        if (up) back();
    } else if (name == "SpecID") {
        if (left && !at_start) caret_step(field, -1);
        if (right) at_end ? static_cast<void>(move_to("TitleStr")) : caret_step(field, 1);
        if (down || enter) move_to("TitleStr");
    } else if (name == "TitleStr") {
        if (left) at_start ? static_cast<void>(move_to("SpecID")) : caret_step(field, -1);
        if (right) at_end ? after_title() : caret_step(field, 1);
        if (up) move_to("SpecID");
        if (down || enter) after_title();
    }
    // Keeps the text box from moving the caret a second time for a key already handled.
    keycode = 0;
}

// Filters typed characters; setting keyascii to 0 discards one. Digits pass in all fields, blanks
// in all but txtModelNo, and Enter is dropped silently because field_key_down has already acted on
// it.
void OptionFDialog::field_key_press(Control& field, int& keyascii) {
    const std::string name = field.Name();
    const int c = keyascii;
    constexpr int kEnter = 13, kBackspace = 8, kBlank = 32;
    if (name == "txtModelNo") {
        if (is_digit(c)) return;
        if (c != kEnter) env_.sound.Beep();
        if (c != kEnter) field.SelLength(1);
        keyascii = 0;
        return;
    }
    if (is_digit(c) || c == kBlank) return;
    if (c == kEnter) {
        keyascii = 0;
        return;
    }
    if (name == "SpecID" || name == "TitleStr") {
        // Backspace here only steps the caret to the left; no character is deleted.
        if (c == kBackspace) {
            if (field.SelStart() > 0) field.SelStart(field.SelStart() - 1);
            field.SelLength(SelMode);
            keyascii = 0;
        }
        return;
    }
    if (name == "BodyWid" && c == kBackspace) {
        // Backspace clears the whole width. The Change event lets number_change fill in four
        // blanks, so position 3 exists when the caret is set.
        field.Text("");
        field.SelStart(3);
        field.SelLength(SelMode);
        keyascii = 0;
        return;
    }
    // Left over are other characters in the number fields, including Backspace outside BodyWid.
    env_.sound.Beep();
    keyascii = 0;
}

}  // namespace korvale::tools
