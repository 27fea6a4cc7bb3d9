// The reader of a form's summary file (<SmrPath><form>.SMR) and its merge with
// the control table of the parsed form.
//
// The file holds one statement per line: keyword lines with the per-form
// settings, item lines ("Obj" / "Object" for a control of the form, "VObj" for
// a virtual item) with twelve attribute tokens, and function-key lines
// ("F1" .. "F12", "SF1" .. "SF12").  Empty lines and lines beginning "*" or "'"
// are skipped.  Tokens are separated by runs of blanks; an "=" token after the
// keyword is optional.
//
// The file is the user's and may be edited by hand: a line the reader cannot
// use is reported with the file and line through MsgBoxLog and passed over.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "analysis/control_table.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "analysis/message_log.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::analysis {

// Result code of MakeErDi when the summary file cannot be opened.
inline constexpr vb::Integer kRunErrSmrMissing = 16585;

// Cuts the first blank-delimited token off text into token (see
// runtime::SmrGetPrm); a text that begins with a blank is internal error
// "SmrGetPrm に" 311.
void SmrPrmCut(std::string& token, std::string& text);

// What the reader shows on the main screen while it works; the shell fills these.
struct ReaderScreen {
    // The start-up banner is visible: no progress text in the help window then.
    std::function<bool()> BannerVisible;
    // The main screen's message line (QN_StatusOut): text and colour code.
    std::function<void(const std::string& text, vb::Long colour)> QN_StatusOut;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, ReaderScreen>
void ForEachHook(Env& env, Visit&& visit) {
    visit("BannerVisible", env.BannerVisible);
    visit("QN_StatusOut", env.QN_StatusOut);
}

// Everything the reader reads and fills.
struct SummaryReader {
    MessageLog& messages;           // its shell values give G_Spec, G_VbVer, QN_Title, G_CrLf
    runtime::ShellHooks& hooks;     // HelpMsgShow
    const std::string& G_SmrFile;   // the summary file
    const std::string& G_ProjPath;
    const std::string& G_FormFile;
    const std::string& G_FormName;  // the form's object name (frame of virtual items)
    const std::string& G_ProjTitle;
    vb::Integer G_BdC;              // body controls of the form
    vb::Integer G_EdC;              // extended-body controls

    ControlTable& controls;         // marked and given the virtual items
    FormSettings& settings;
    ItemTable& items;
    FuncKeyTable& keys;
    bool& G_SmrMissing;             // set on a count mismatch
    bool& G_SeriousErr;             // filing a virtual item may set it
    DetailFControls& detail;
    ReaderScreen& screen;
};

// Reads the summary file and merges it with the control table.  count is the
// number of item controls of the form (G_ItemC).  On return the per-form
// settings, the item table with its part counts and the function-key table
// describe the form; every control that an item line names is marked (the
// first three characters of its name in lower case); each virtual item has a
// record in the control table.  result becomes 16585 when the file cannot be
// opened (in edition "pqm" F1 to F3 then hold "PullMn1" .. "PullMn3") and is
// left as it was otherwise.  as_read (when given) gets the file's bytes as
// they were read, or nothing when it could not be opened.
void MakeErDi(SummaryReader& r, vb::Integer count, vb::Integer& result,
              std::optional<std::string>* as_read = nullptr);

// Reports an item whose short name is the form's (G_FormBase) and every pair
// of items with the same short name but different names (style 48, each
// setting G_SeriousErr); true when anything was reported.
vb::Boolean ItemNameDupChk(const ItemTable& items, const std::string& G_FormBase, MessageLog& messages,
                           bool& G_SeriousErr);

}  // namespace korvale::analysis
