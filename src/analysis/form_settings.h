// The per-form settings: the header values of a form's summary file (rows,
// font, item height, the option flags, the ten Aux option characters, title,
// SpecID, file system, model number).  The summary-file reader fills
// them at every analysis, starting from the defaults of the edition; the
// screen-settings dialog edits them; the writer and the generators read them.
//
// Every setting is text except the row and column counts of the MaxDetails
// line, which are held as the value minus 1 (-1 means none).
#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "analysis/message_log.h"
#include "vb/variant.h"

namespace korvale::analysis {

struct FormSettings {
    std::string G_AppType = "E";     // "E", "EU", "I" or "U"
    std::string G_AppTypeName;       // name of the application type; kept across forms
    std::string G_Height;            // item height ("現状": keep as it is)
    std::string G_FontName;
    std::string G_FontSize;          // "現状": keep as it is
    std::string G_CheckOpt;          // three characters

    // The 22 options, in the order of the summary file.
    std::string G_VirtualCtrl;
    std::string G_InitValDerived;
    std::string G_NullZero;
    std::string G_TermCheck;
    std::string G_BrightOn;
    std::string G_LongItemN;
    std::string G_WidCompati;
    std::string G_NotYetInput;
    std::string G_SprsHdClr;
    std::string G_InitValTag;
    std::string G_Auxili;            // ten option characters Aux1 .. Aux10
    std::string G_TabKey;
    std::string G_RRelCheck;
    std::string G_BdEdHigher;
    std::string G_ItemColor;
    std::string G_InitValOpt;
    std::string G_HeadInFirst;
    std::string G_UniScrl;
    std::string G_NullDeUp;
    std::string G_CursorScrl;
    std::string G_CursorRR;
    std::string G_No2Scroll;

    std::string G_TitleStr;          // per project: emptied when a project is opened
    std::string G_SpecID;
    vb::Boolean G_SpecVarnok = false;  // G_SpecID is the customer id VARNOK
    std::string G_FileSys;           // "0" text file, "1" Jet database, "2" ORACLE (ODBC)
    std::string G_ModelNo;
    std::string G_MaxDet9 = "0";     // block width of the body
    std::string G_ArrowLimit = "False";
    std::string G_SelValid = "False";

    // MaxDetails, each the value minus 1.
    vb::Integer G_BodyRows = -1;
    vb::Integer G_BodyDspRows = -1;
    vb::Integer G_EBodyRows = -1;
    vb::Integer G_EBodyDspRows = -1;
    vb::Integer G_BodyCols = 0;
    vb::Integer G_DenbunRows = -1;
    vb::Integer G_EDenbunRows = -1;
    bool operator==(const FormSettings&) const = default;
};

// The 22 options with the keyword of their summary-file line, in file order.
struct FormOption {
    std::string_view keyword;
    std::string FormSettings::*value;
};
std::span<const FormOption> FormOptions();

// The main screen's name button CM_DetailF and menu entry MN_DetailF, which
// follow the setting LongItemN.  The shell fills these.
struct DetailFControls {
    std::function<void(const std::string& caption)> SetCaption;
    std::function<void()> EnableMenu;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, DetailFControls>
void ForEachHook(Env& env, Visit&& visit) {
    visit("SetCaption", env.SetCaption);
    visit("EnableMenu", env.EnableMenu);
}

// What the defaults depend on.
struct SettingsEnv {
    const std::string& G_Spec;       // edition code
    const std::string& G_VbVer;      // Visual Basic major version, "5"
    const std::string& G_ProjTitle;  // title of the project file, "" when none
    MessageState& messages;          // its G_SpecVarnok follows G_SpecID
    DetailFControls& detail;
};

// Sets G_SpecID to id and G_SpecVarnok (also the message routine's copy) to
// whether id in upper case is "VARNOK".
void SpecIdSet(FormSettings& s, MessageState& messages, const std::string& id);

// Sets every per-form setting to the default of the edition; G_TitleStr only
// while it is empty (to the project title).  Leaves G_AppType, G_AppTypeName
// and the MaxDetails values alone.  Sets the caption of CM_DetailF to "名前".
void SmrDefaultSet(FormSettings& s, SettingsEnv& env);

// Edition "wvk": the values that the file cannot change there, set again
// after the file was read (SpecID "Varnok" among them).
// Other editions: nothing.
void apply_forced_settings(FormSettings& s, MessageState& messages, const std::string& edition);

}  // namespace korvale::analysis
