// What the item rules of the summary table read and change: the main screen's
// cells (the summary table), the values of the form being edited that the
// analysis left, the shell's edition values, and the few screen services the
// rules use (beep, lamp, message line, help window).  The shell builds one
// RuleContext over its session's state and hands it to every rule.
//
// The summary table: 7 head cells, then 300 rows of 15 body cells (column k of
// row De at 7 + 15 * De + k), then TL_RecordL and TV_MaxBlock.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "analysis/control_table.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::shell {

using vb::Boolean;
using vb::Integer;
using vb::Long;
using vb::Variant;

// Head cells of the main screen.
enum HeadCell : Integer {
    kHD_Project = 0,
    kHD_ProjExt = 1,
    kHD_AppTypeN = 2,
    kHD_DataC = 3,
    kHD_DenbunC = 4,
    kHD_BodyC = 5,
    kHD_BodyB = 6,
};

// Body columns of a summary row.
enum BodyColumn : Integer {
    kBD_Prefix = 0,
    kBD_ObjAbbr = 1,
    kBD_ObjExt = 2,
    kBD_InOutM = 3,
    kBD_TypeNm = 4,
    kBD_Length1 = 5,
    kBD_Length2 = 6,
    kBD_AutoEnt = 7,
    kBD_Align = 8,
    kBD_Fixed = 9,
    kBD_Class = 10,
    kBD_PreCheck = 11,
    kBD_BlockNo = 12,
    kBD_FormatCh = 13,
    kBD_SLISTPRM = 14,
};

inline constexpr Integer kSummaryBodyPx = 7;
inline constexpr Integer kSummaryColumns = 15;
inline constexpr Integer kSummaryRows = 300;
inline constexpr Integer kTL_RecordL = 4507;
inline constexpr Integer kTV_MaxBlock = 4508;

struct RuleContext {
    runtime::ScreenQNVB& screen;           // PP_QNVB and the summary table
    runtime::QN_RSMR& rsmr;                // the main screen's controls and message line
    const runtime::ShellValues& shell;     // G_Spec, G_VbVer, G_CrLf
    runtime::ShellHooks& hooks;            // HelpMsgShow, SetLamp
    platform::Sound& sound;                // beeps; also the store routines' sound

    // The form being edited, as the analysis left it.
    analysis::FormSettings& settings;      // options and row counts; the head rules update the counts
    const analysis::ControlTable& controls;
    const Integer& G_BdC;                  // BD_ controls of the form
    const Integer& G_BdN;                  // items per body row, virtual items included
    const Integer& G_EdN;                  // items per extended-body row, virtual items included
    const analysis::ItemTable& items;      // G_ItemN: items of the form
    bool& G_SmrMissing;                    // a quiet re-analysis is due before the next generation
    bool& G_JustSelected;                  // a new start position: the cursor passes the head counts

    // Storage length of a summary row (DBLengthFun without its optional
    // argument); Null when the row has no length.  The session wires it.
    std::function<Variant(Integer row)> DBLengthFun;
    // The extended-body telegram count of the screen-settings dialog, when that
    // dialog is loaded.
    std::function<void(const std::string& text)> SetEDenbunC;

    runtime::QN_PP& pp() const { return screen.PP; }
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, RuleContext>
void ForEachHook(Env& env, Visit&& visit) {
    visit("DBLengthFun", env.DBLengthFun);
    visit("SetEDenbunC", env.SetEDenbunC);
}

// The value of a head cell (Null when empty).
Variant head_value(const RuleContext& ctx, HeadCell cell);

// The value of a body column of a summary row (Null when empty), read through
// the column's accessor; Null for a row outside the table (the row above the
// first one included), which no accessor is asked for.
Variant row_value(const RuleContext& ctx, Integer row, BodyColumn column);

// The text of a value: "" for Null and Empty.
std::string text_of(const Variant& value);

}  // namespace korvale::shell
