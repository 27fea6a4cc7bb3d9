/*
 * Checks how a form's settings get their values: defaults by edition, the customer id, the values
 * one edition forces, and the ordered option list. Defaults flow from an Env through SmrDefaultSet
 * into a FormSettings, while the customer id also sets a flag in MessageState. Settings are
 * reached through member pointers, both in the table of defaults here and in the list FormOptions
 * returns.
 */
#include "analysis/form_settings.h"

#include <gtest/gtest.h>

namespace korvale::analysis {
namespace {

// Tests change edition_code, title and vbver after construction and expect SmrDefaultSet to see
// the new values through env. Keep env last, since its initializer uses the members above it. The
// caption callback captures this, so a copied Env would still record into the original's captions.
struct Env {
    std::string edition_code;
    std::string vbver = "5";
    std::string title;
    MessageState messages;
    std::vector<std::string> captions;
    DetailFControls detail{[this](const std::string& c) { captions.push_back(c); }, [] {}};
    SettingsEnv env{edition_code, vbver, title, messages, detail};
};

TEST(FormSettingsTest, DefaultsByEdition) {
    using S = FormSettings;
    const struct {
        const char* edition;
        std::string S::*setting;
        const char* value;
    } cases[] = {
        {"", &S::G_FontSize, "12"},         {"pqm", &S::G_FontSize, "9"},
        {"wvk", &S::G_FontSize, "現状"},    {"dzh", &S::G_FontSize, "12"},
        {"", &S::G_Height, "360"},          {"pqm", &S::G_Height, "285"},
        {"wvk", &S::G_Height, "現状"},      {"pqm", &S::G_VirtualCtrl, "1"},
        {"uxa", &S::G_VirtualCtrl, "0"},    {"", &S::G_Auxili, "0101110010"},
        {"wvk", &S::G_Auxili, "1101111010"}, {"pqm", &S::G_InitValOpt, "0"},
        {"dzh", &S::G_InitValOpt, "1"},     {"wvk", &S::G_HeadInFirst, "0"},
        {"dzh", &S::G_CursorRR, "0"},       {"", &S::G_CursorRR, "1"},
        {"pqm", &S::G_TabKey, "1"},         {"", &S::G_FontName, "ＭＳ ゴシック"},
        {"", &S::G_CheckOpt, "111"},        {"", &S::G_LongItemN, "1"},
        {"", &S::G_SpecID, "KORVALE"},      {"pqm", &S::G_SpecID, "pqm"},
        {"uxa", &S::G_SpecID, "uxa"},       {"wvk", &S::G_SpecID, "Varnok"},
        {"xyz", &S::G_SpecID, "KORVALE"},   {"", &S::G_FileSys, "0"},
        {"", &S::G_ModelNo, "0"},           {"", &S::G_ArrowLimit, "False"},
        {"", &S::G_SelValid, "False"},      {"", &S::G_MaxDet9, "0"},
    };
    for (const auto& c : cases) {
        // Both objects are new for each row because SmrDefaultSet keeps some values already set,
        // such as a title, which could carry over between editions.
        Env e;
        e.edition_code = c.edition;
        FormSettings s;
        SmrDefaultSet(s, e.env);
        EXPECT_EQ(s.*c.setting, c.value) << "edition '" << c.edition << "'";
    }
}

TEST(FormSettingsTest, DefaultsKeepTitleRowsAndAppTypeAndSetTheCaption) {
    Env e;
    e.title = "売上管理";
    FormSettings s;
    s.G_AppType = "U";
    s.G_AppTypeName = "ﾃﾞｰﾀ更新";
    s.G_BodyRows = 9;
    SmrDefaultSet(s, e.env);
    EXPECT_EQ(s.G_TitleStr, "売上管理");  // empty title takes the project's
    EXPECT_EQ(s.G_AppType, "U");
    EXPECT_EQ(s.G_AppTypeName, "ﾃﾞｰﾀ更新");
    EXPECT_EQ(s.G_BodyRows, 9);
    EXPECT_EQ(e.captions, std::vector<std::string>{"名前"});

    // The project title is still 売上管理 here, so only the non-empty G_TitleStr can keep it from
    // being taken again.
    s.G_TitleStr = "先のタイトル";
    SmrDefaultSet(s, e.env);
    EXPECT_EQ(s.G_TitleStr, "先のタイトル");  // a title once set holds

    // With vbver "5" the same empty edition gives G_LongItemN "1", as the table above expects.
    e.vbver = "4";
    SmrDefaultSet(s, e.env);
    EXPECT_EQ(s.G_LongItemN, "0");
}

TEST(FormSettingsTest, SpecIdSetMarksTheCustomerIdInBothPlaces) {
    const struct {
        const char* id;
        bool varnok;
    } cases[] = {{"Varnok", true}, {"VARNOK", true}, {"varnok", true}, {"Varnok2", false}, {"", false}};
    for (const auto& c : cases) {
        FormSettings s;
        MessageState m;
        // Starting from the opposite value proves that SpecIdSet writes the flag both ways: for
        // "Varnok2" it must turn true into false.
        m.G_SpecVarnok = !c.varnok;
        SpecIdSet(s, m, c.id);
        EXPECT_EQ(s.G_SpecID, c.id);
        EXPECT_EQ(s.G_SpecVarnok, c.varnok) << c.id;
        EXPECT_EQ(m.G_SpecVarnok, c.varnok) << c.id;
    }
}

TEST(FormSettingsTest, EditionWvkForcesItsValues) {
    FormSettings s;
    MessageState m;
    s.G_BrightOn = "0";
    s.G_WidCompati = "1";
    s.G_ItemColor = "0";
    s.G_HeadInFirst = "1";
    s.G_VirtualCtrl = "1";
    s.G_SpecID = "KORVALE";
    // Copied before the call, so the pqm run starts from the same unforced values.
    FormSettings other = s;

    apply_forced_settings(s, m, "wvk");
    EXPECT_EQ(s.G_BrightOn, "1");
    EXPECT_EQ(s.G_WidCompati, "0");
    EXPECT_EQ(s.G_ItemColor, "1");
    EXPECT_EQ(s.G_HeadInFirst, "0");
    EXPECT_EQ(s.G_VirtualCtrl, "1");  // not forced
    EXPECT_EQ(s.G_SpecID, "Varnok");
    EXPECT_TRUE(m.G_SpecVarnok);

    apply_forced_settings(other, m, "pqm");
    EXPECT_EQ(other.G_BrightOn, "0");
    EXPECT_EQ(other.G_SpecID, "KORVALE");
}

TEST(FormSettingsTest, OptionsInFileOrder) {
    const auto options = FormOptions();
    // Stops the test on a wrong size, before the fixed indexes below are used.
    ASSERT_EQ(options.size(), 22u);
    EXPECT_EQ(options.front().keyword, "VirtualCtrl");
    EXPECT_EQ(options[10].keyword, "Auxili");
    EXPECT_EQ(options.back().keyword, "No2Scroll");
    FormSettings s;
    // Writing through entry 5, counted from zero, shows which field it is bound to.
    s.*options[5].value = "x";
    EXPECT_EQ(s.G_LongItemN, "x");
}

}  // namespace
}  // namespace korvale::analysis
