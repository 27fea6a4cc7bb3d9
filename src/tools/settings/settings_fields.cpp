/*
 * Holds the table that ties each check box to its setting, and the conversions, checks and stores
 * that work on a snapshot of the dialog's fields without touching a control. OptionFCheck is to be
 * called first and changes nothing; OptionFStore then writes the settings without checking again.
 * What must happen outside the settings goes back to the caller in OptionFEffects.
 */
#include "tools/settings/settings_fields.h"

#include <cmath>
#include <stdexcept>

#include "vb/strings.h"

namespace korvale::tools {

using analysis::FormSettings;

namespace {

// The order serves several users at once: the position on the screen, the index into
// OptionFFields::boxes, and the sequence in which Form_Activate fills the boxes. Names must match
// the controls, which are created from this table.
constexpr std::array<SettingBox, kSettingBoxes> kBoxes = {{
    {"VirCtrl", "ﾊﾞｰﾁｬﾙｺﾝﾄﾛｰﾙの利用", &FormSettings::G_VirtualCtrl},
    {"InitDrvd", "初期値派生  -------", &FormSettings::G_InitValDerived},
    {"NullZero", "Null値 - ｾﾞﾛ/空文字", &FormSettings::G_NullZero},
    {"TermCheck", "強制終了チェック --", &FormSettings::G_TermCheck},
    {"BrightOn", "ブライト処理  -----", &FormSettings::G_BrightOn},
    {"LongItemN", "37文字の長い項目名", &FormSettings::G_LongItemN},
    {"WidCompati", "互換 Wid 関数(KEF)", &FormSettings::G_WidCompati},
    {"NotYetInput", "Null入力ﾁｪｯｸ前処理", &FormSettings::G_NotYetInput},
    {"SprsHdClr", "ヘッド部初期化抑止", &FormSettings::G_SprsHdClr},
    {"InitValTag", "初期値を Tag で指定", &FormSettings::G_InitValTag},
    {"TabKey", "Tab ｷｰ処理  -------", &FormSettings::G_TabKey},
    {"RRelCheck", "再計算  RelCheck --", &FormSettings::G_RRelCheck},
    {"BdEdHigher", "BD/ED は TL より上", &FormSettings::G_BdEdHigher},
    {"ItemColor", "項目の個別色指定 --", &FormSettings::G_ItemColor},
    {"InitValOpt", "InitVal の最適化 --", &FormSettings::G_InitValOpt},
    {"HeadInFirst", "ヘッド部入力先行 --", &FormSettings::G_HeadInFirst},
    {"UniScrl", "単一スクロール制御", &FormSettings::G_UniScrl},
    {"NullDeUp", "空の明細行の段上げ", &FormSettings::G_NullDeUp},
    {"CursorScrl", "ｶｰｿﾙ移動時のｽｸﾛｰﾙ", &FormSettings::G_CursorScrl},
    {"CursorRR", "右詰項目のｶｰｿﾙ右端", &FormSettings::G_CursorRR},
    {"No2Scroll", "形式２のｽｸﾛｰﾙ操作", &FormSettings::G_No2Scroll},
}};

// The boxes that the customer case sets and locks; those not listed stay free. NotYetInput is off
// here, in keeping with OptionFCheck, which refuses it for the id VARNOK.
constexpr std::array<FixedFlag, 13> kFixedFlags = {{
    {"NullZero", false},
    {"TermCheck", false},
    {"BrightOn", true},
    {"NotYetInput", false},
    {"WidCompati", false},
    {"InitValTag", false},
    {"TabKey", true},
    {"ItemColor", true},
    {"InitValOpt", false},
    {"HeadInFirst", false},
    {"NullDeUp", false},
    {"CursorScrl", false},
    {"CursorRR", true},
}};

bool box(const OptionFFields& f, std::string_view control) { return f.boxes[SettingBoxIndex(control)]; }

}  // namespace

std::span<const SettingBox> SettingBoxes() { return kBoxes; }

std::size_t SettingBoxIndex(std::string_view control) {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        if (control == kBoxes[i].control) return i;
    }
    // A wrong name is a programming error, not user input, so it raises instead of returning an
    // index that would read the wrong box.
    throw std::logic_error("no setting box " + std::string(control));
}

std::span<const FixedFlag> CustomerFixedFlags() { return kFixedFlags; }

std::string SettingFromCheck(int value) { return value != 0 ? "1" : "0"; }
// Nothing but the exact text "1" checks a box; an empty setting counts as off.
int CheckFromSetting(const std::string& text) { return text == "1" ? 1 : 0; }

bool CustomerTest(const std::string& G_Spec, const std::string& spec_id_text) {
    // Upper-casing makes the "Varnok" written by Form_Activate match as well.
    return G_Spec == "wvk" || vb::UCase(spec_id_text) == "VARNOK";
}

EditionMode OptionFEditionMode(const std::string& G_Spec, const std::string& spec_id_text) {
    // Tested first, so this value wins even when the id would pass CustomerTest.
    if (G_Spec == "pqm") return EditionMode::Pqm;
    if (CustomerTest(G_Spec, spec_id_text)) return EditionMode::Customer;
    return EditionMode::Standard;
}

// The setting is the position in the list as text, so the third entry gives "2". A text not in the
// list falls back to "0".
std::string FileSysSetting(const std::string& text) {
    for (std::size_t i = 0; i < kFileSysTexts.size(); ++i) {
        if (text == kFileSysTexts[i]) return std::to_string(i);
    }
    return "0";
}

std::string FileSysText(const std::string& setting) {
    if (setting == "1") return kFileSysTexts[1];
    if (setting == "2") return kFileSysTexts[2];
    return kFileSysTexts[0];
}

// RightAligned(20, 4) gives "  20". A longer number is not cut, so RightAligned(12345, 4) keeps
// all five digits; number_change reduces its values beforehand.
std::string RightAligned(long long value, int width) {
    const std::string digits = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    return digits.size() < w ? std::string(w - digits.size(), ' ') + digits : digits;
}

long long FieldValue(const std::string& text) {
    const double v = vb::Val(text);
    // Checked before the cast, because converting a double outside the range of long long is
    // undefined. Text without a leading number gives 0, and fractions are cut off.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(v);
}

// Returns the first objection found, with the field to go to, or nothing when the entries can be
// stored.
std::optional<OptionFRefusal> OptionFCheck(const OptionFFields& f, const OptionFLimits& limits) {
    // 1. SpecID, the customer's own id.
    const std::string id = vb::UCase(vb::RTrim(f.SpecID));
    if (id == "ZORBE1" || id == "ZORBE2" || id == "VARNOK") {
        if (box(f, "NotYetInput")) return OptionFRefusal{"Null入力ﾁｪｯｸ前処理の表示をオフにしてください。", ""};
    } else if (id != "KORVALE" && id != "UXA" && id != "PQM") {
        return OptionFRefusal{"固有仕様ID に誤りがあります。", "SpecID"};
    }
    // 2. The extended body's rows, when the form has an extended body.
    if (limits.G_EdN > 0) {
        const long long data = FieldValue(f.EDataC);
        const long long shown = FieldValue(f.EBodyC);
        if (data == 0) return OptionFRefusal{"ﾃﾞｰﾀ行数として 0 より大きな値を指定してください。", "EDataC"};
        // Computed in long long, as the products can exceed a 16-bit Integer. With G_BdN 10,
        // G_BodyRows 19, G_EdN 5, 100 data rows and 3 summary rows it is 190 + 495 + 6 = 691. data
        // - 1 turns the count into a highest index, the form G_BodyRows already has.
        const long long cells = static_cast<long long>(limits.G_BdN) * limits.G_BodyRows +
                                static_cast<long long>(limits.G_EdN) * (data - 1) + 2LL * limits.summary_rows;
        if (cells > 32750) {
            return OptionFRefusal{"取り扱える範囲を越えるので、ﾃﾞｰﾀ行数を少なくしてください。", "EDataC"};
        }
        if (shown == 0) return OptionFRefusal{"明細行数として 0 より大きな値を指定してください。", "EBodyC"};
        if (data < shown) return OptionFRefusal{"ﾃﾞｰﾀ行数は､明細行数以上にしてください｡", "EBodyC"};
    }
    return std::nullopt;
}

// Expects entries that passed OptionFCheck and updates s in place.
OptionFEffects OptionFStore(const OptionFFields& f, FormSettings& s, analysis::MessageState& messages) {
    OptionFEffects e;
    // 1, 2.
    s.G_Height = f.HeightV;
    s.G_FontName = f.FontN;
    s.G_FontSize = f.FontSz;
    s.G_CheckOpt = OptionChars(s.G_CheckOpt, f.MsObj);
    // 3 - 8: the check boxes (VirCtrl and LongItemN also act on the main screen).
    for (std::size_t i = 0; i < kSettingBoxes; ++i) s.*kBoxes[i].setting = SettingFromCheck(f.boxes[i] ? 1 : 0);
    e.virtual_rows = box(f, "VirCtrl");
    e.long_item_names = box(f, "LongItemN");
    s.G_Auxili = OptionChars(s.G_Auxili, f.Auxili);
    // 9, 10.
    s.G_TitleStr = vb::RTrim(f.TitleStr);
    analysis::SpecIdSet(s, messages, vb::RTrim(f.SpecID));
    s.G_ModelNo = vb::RTrim(f.txtModelNo);
    s.G_FileSys = FileSysSetting(f.FileSys);
    // 11. The extended body's rows (also without extended-body items).
    if (box(f, "UniScrl")) {
        // G_EBodyRows must be set first, since G_EDenbunRows copies it two lines down.
        s.G_EBodyRows = s.G_BodyRows;
        s.G_EBodyDspRows = s.G_BodyDspRows;
        s.G_EDenbunRows = s.G_EBodyRows;
    } else {
        // Counts go back to highest indexes: "  20" is stored as 19. Blank fields of a form
        // without an extended body give 0 - 1 = -1.
        s.G_EBodyRows = static_cast<vb::Integer>(FieldValue(f.EDataC) - 1);
        s.G_EBodyDspRows = static_cast<vb::Integer>(FieldValue(f.EBodyC) - 1);
        s.G_EDenbunRows = vb::Trim(f.EDenbunC).empty() ? s.G_EBodyRows
                                                       : static_cast<vb::Integer>(FieldValue(f.EDenbunC) - 1);
    }
    // 12. The body block width.
    const std::string width = vb::Trim(f.BodyWid);
    // Blank and "0" both mean no width. G_BodyCols is one less than the number of columns, so 0
    // below stands for a single column.
    if (!width.empty() && width != "0") {
        s.G_MaxDet9 = std::to_string(FieldValue(width));
        if (s.G_BodyCols == 0) {
            e.notices.emplace_back(
                "ボディ部の明細列数を 2 以上にしてください。そうしないとこの指定は無効になります。");
        }
    } else {
        s.G_MaxDet9 = "0";
        if (s.G_BodyCols > 0) {
            e.notices.emplace_back(
                "ﾎﾞﾃﾞｨ部のﾌﾞﾛｯｸの幅の指定がないので、ボディ部の明細列数を 1 に変更します。");
            e.one_body_column = true;
            // Has to be computed before G_BodyCols is cleared. With G_BodyDspRows 9 and G_BodyCols
            // 1 it is 10 / 2 = 5, stored as 4; with G_BodyDspRows 4 it is 2.5, which rounds to 2
            // and is stored as 1.
            const double rows = static_cast<double>(s.G_BodyDspRows + 1) / static_cast<double>(s.G_BodyCols + 1);
            const auto w = static_cast<vb::Integer>(std::nearbyint(rows));  // halves to even
            s.G_BodyCols = 0;
            s.G_BodyDspRows = static_cast<vb::Integer>(w - 1);
        }
    }
    return e;
}

}  // namespace korvale::tools
