// The screen-settings dialog's rules as functions over a snapshot of its
// fields, so that the dialog itself only moves values between its controls and
// these: the setting check boxes and what each stores, the edition mode, the
// checks of OK with their messages, and the stores of OK into the per-form
// settings.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/form_settings.h"
#include "analysis/message_log.h"
#include "vb/variant.h"

namespace korvale::tools {

// The 21 setting check boxes of the dialog's right column, top to bottom.
struct SettingBox {
    const char* control;
    const char* caption;
    std::string analysis::FormSettings::*setting;
};
inline constexpr std::size_t kSettingBoxes = 21;
std::span<const SettingBox> SettingBoxes();
// The index of a box in SettingBoxes() by its control name.
std::size_t SettingBoxIndex(std::string_view control);

// The fixed flags of the customer system: box and value.
struct FixedFlag {
    const char* control;
    bool checked;
};
std::span<const FixedFlag> CustomerFixedFlags();

// "1" when the value is non-zero, else "0"; and back: 1 only for "1".
std::string SettingFromCheck(int value);
int CheckFromSetting(const std::string& text);

enum class EditionMode { Pqm, Customer, Standard };
// The customer test: edition wvk, or the id in upper case VARNOK.
bool CustomerTest(const std::string& G_Spec, const std::string& spec_id_text);
EditionMode OptionFEditionMode(const std::string& G_Spec, const std::string& spec_id_text);

// The storage kinds of the FileSys list, and its text per stored value.
std::string FileSysSetting(const std::string& text);
std::string FileSysText(const std::string& setting);
inline constexpr std::array<const char*, 3> kFileSysTexts = {"テキストファイル", "Jet データベース",
                                                            "ORACLE データベース"};

// A number right-aligned in width characters (blanks in front; never cut).
std::string RightAligned(long long value, int width);
// The numeric value of a field's text, blanks ignored, an empty text 0.
long long FieldValue(const std::string& text);

// The dialog's fields as shown.
struct OptionFFields {
    std::string HeightV, FontN, FontSz, FileSys, SpecID, TitleStr, txtModelNo;
    std::string EDataC, EDenbunC, EBodyC, BodyWid;
    std::array<bool, 3> MsObj{};
    std::array<bool, kSettingBoxes> boxes{};  // SettingBoxes() order
    std::array<bool, 10> Auxili{};            // the customer option dialog's boxes
};

// What the checks compare the fields with.
struct OptionFLimits {
    vb::Integer G_BdN = 0;
    vb::Integer G_EdN = 0;
    vb::Integer G_BodyRows = -1;
    vb::Integer summary_rows = 0;  // PP_QNVB.LastDe
};

// A refused OK: the message and the field that gets the focus ("" none).
struct OptionFRefusal {
    std::string message;
    std::string focus;
};
std::optional<OptionFRefusal> OptionFCheck(const OptionFFields& f, const OptionFLimits& limits);

// What OK changes outside the settings, for the dialog to carry out.
struct OptionFEffects {
    bool virtual_rows = false;       // the main screen's rows may be appended (VirCtrl)
    bool long_item_names = false;    // CM_DetailF "名前 (F5)" and MN_DetailF enabled
    std::vector<std::string> notices;  // information boxes, in order
    bool one_body_column = false;    // HD_BodyB takes "1"
};

// The stores of OK, in their order; they cannot fail.  Sets every setting of
// the dialog, SpecID through SpecIdSet, the extended-body rows
// and the body block width.
OptionFEffects OptionFStore(const OptionFFields& f, analysis::FormSettings& s, analysis::MessageState& messages);

// Characters 1 .. n of an option text set from boxes; the characters after
// them stay, missing ones are added.
template <std::size_t N>
std::string OptionChars(std::string text, const std::array<bool, N>& boxes) {
    if (text.size() < N) text.resize(N, '0');
    for (std::size_t i = 0; i < N; ++i) text[i] = boxes[i] ? '1' : '0';
    return text;
}

}  // namespace korvale::tools
