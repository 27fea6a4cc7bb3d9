/*
 * Supplies the starting values of a form's settings for each edition and forces some of them in
 * edition wvk. One table of member pointers drives both passes: SmrDefaultSet writes a column of
 * it into the settings, and apply_forced_settings later overwrites the entries that have a forced
 * value. Both set the SpecID through SpecIdSet, which keeps the flag in the settings and its copy
 * in the message state equal. A second table pairs each option keyword with its member.
 */
#include "analysis/form_settings.h"

#include <array>

#include "vb/strings.h"

namespace korvale::analysis {

namespace {

using S = FormSettings;

constexpr std::array<FormOption, 22> kOptions = {{
    {"VirtualCtrl", &S::G_VirtualCtrl},
    {"InitValDerived", &S::G_InitValDerived},
    {"NullZero", &S::G_NullZero},
    {"TermCheck", &S::G_TermCheck},
    {"BrightOn", &S::G_BrightOn},
    {"LongItemN", &S::G_LongItemN},
    {"WidCompati", &S::G_WidCompati},
    {"NotYetInput", &S::G_NotYetInput},
    {"SprsHdClr", &S::G_SprsHdClr},
    {"InitValTag", &S::G_InitValTag},
    {"Auxili", &S::G_Auxili},
    {"TabKey", &S::G_TabKey},
    {"RRelCheck", &S::G_RRelCheck},
    {"BdEdHigher", &S::G_BdEdHigher},
    {"ItemColor", &S::G_ItemColor},
    {"InitValOpt", &S::G_InitValOpt},
    {"HeadInFirst", &S::G_HeadInFirst},
    {"UniScrl", &S::G_UniScrl},
    {"NullDeUp", &S::G_NullDeUp},
    {"CursorScrl", &S::G_CursorScrl},
    {"CursorRR", &S::G_CursorRR},
    {"No2Scroll", &S::G_No2Scroll},
}};

// Defaults that depend on the edition: standard, pqm, wvk, dzh; then the
// value forced in edition wvk (nullptr: none).  Edition uxa takes the
// standard column.
struct EditionDefault {
    std::string FormSettings::*value;
    const char* standard;
    const char* pqm;
    const char* wvk;
    const char* dzh;
    // Null leaves the value as read from the file. It can differ from the wvk default: G_BrightOn
    // starts as "0" and is forced to "1".
    const char* wvk_forced;
};

// G_LongItemN has no row because its default depends on the Visual Basic version. The four default
// columns must not be null, since they are assigned to std::string unchecked.
const EditionDefault kEditionDefaults[] = {
    {&S::G_FontSize, "12", "9", "現状", "12", nullptr},
    {&S::G_Height, "360", "285", "現状", "360", nullptr},
    {&S::G_VirtualCtrl, "0", "1", "0", "0", nullptr},
    {&S::G_InitValDerived, "0", "1", "0", "0", nullptr},
    {&S::G_NullZero, "0", "1", "0", "0", "0"},
    {&S::G_TermCheck, "0", "1", "0", "0", "0"},
    {&S::G_BrightOn, "0", "1", "0", "0", "1"},
    {&S::G_WidCompati, "1", "1", "1", "1", "0"},
    {&S::G_NotYetInput, "0", "0", "0", "0", "0"},
    {&S::G_SprsHdClr, "0", "0", "0", "0", nullptr},
    {&S::G_InitValTag, "0", "0", "0", "0", "0"},
    {&S::G_Auxili, "0101110010", "0101110010", "1101111010", "0101110010", nullptr},
    {&S::G_TabKey, "0", "1", "0", "0", "1"},
    {&S::G_RRelCheck, "0", "0", "0", "0", nullptr},
    {&S::G_BdEdHigher, "1", "1", "1", "1", nullptr},
    {&S::G_ItemColor, "0", "0", "0", "0", "1"},
    {&S::G_InitValOpt, "1", "0", "0", "1", "0"},
    {&S::G_HeadInFirst, "1", "1", "0", "1", "0"},
    {&S::G_UniScrl, "0", "0", "0", "0", nullptr},
    {&S::G_NullDeUp, "1", "1", "0", "1", "0"},
    {&S::G_CursorScrl, "1", "1", "0", "1", "0"},
    {&S::G_CursorRR, "1", "1", "1", "0", "1"},
    {&S::G_No2Scroll, "0", "0", "0", "0", nullptr},
};

const char* column_of(const EditionDefault& d, const std::string& edition) {
    if (edition == "pqm") return d.pqm;
    if (edition == "wvk") return d.wvk;
    if (edition == "dzh") return d.dzh;
    return d.standard;
}

// The result need not equal the edition code: wvk gives "Varnok", while dzh and the standard
// edition share "KORVALE".
std::string default_spec_id(const std::string& edition) {
    if (edition == "pqm") return "pqm";
    if (edition == "uxa") return "uxa";
    if (edition == "wvk") return "Varnok";
    return "KORVALE";
}

}  // namespace

std::span<const FormOption> FormOptions() { return kOptions; }

void SpecIdSet(FormSettings& s, MessageState& messages, const std::string& id) {
    s.G_SpecID = id;
    // Only the comparison ignores case; G_SpecID keeps the spelling passed in, so "Varnok" stays
    // as it is and still sets the flag.
    s.G_SpecVarnok = vb::UCase(id) == "VARNOK";
    messages.G_SpecVarnok = s.G_SpecVarnok;
}

void SmrDefaultSet(FormSettings& s, SettingsEnv& env) {
    s.G_ArrowLimit = "False";
    s.G_SelValid = "False";
    s.G_FontName = "ＭＳ ゴシック";
    s.G_CheckOpt = "111";
    s.G_MaxDet9 = "0";
    for (const auto& d : kEditionDefaults) s.*d.value = column_of(d, env.G_Spec);
    // Version "5" or "6" gives "1", any other text, such as "4", gives "0".
    s.G_LongItemN = env.G_VbVer == "5" || env.G_VbVer == "6" ? "1" : "0";
    // The hook must be filled before this call, as an empty std::function throws here, with the
    // settings above already replaced.
    env.detail.SetCaption("名前");
    // A title already present survives the reset for the next form.
    if (s.G_TitleStr.empty()) s.G_TitleStr = env.G_ProjTitle;
    SpecIdSet(s, env.messages, default_spec_id(env.G_Spec));
    s.G_FileSys = "0";
    s.G_ModelNo = "0";
}

void apply_forced_settings(FormSettings& s, MessageState& messages, const std::string& edition) {
    if (edition != "wvk") return;
    SpecIdSet(s, messages, "Varnok");
    for (const auto& d : kEditionDefaults) {
        if (d.wvk_forced != nullptr) s.*d.value = d.wvk_forced;
    }
}

}  // namespace korvale::analysis
