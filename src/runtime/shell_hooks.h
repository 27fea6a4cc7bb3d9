// What the runtime and the analysis need from the application shell, which sits
// above them: the values the shell owns and reads out to everybody (ShellValues),
// and the shell's routines they call (ShellHooks), a table of functions that the
// shell fills at start-up.  No hook has a default: the session wires every one
// and checks the table where it installs it (RequireWired); tests give their
// stand-ins explicitly.
//
// The main screen's per-screen library reaches the shell through these by its
// event keys (";Select:" PrjOpenNext, ";Current:" and ";Last:" and ";Next:"
// SmrRowsRebuildA/B, ";UpdateC:" ScrAfterLoad, ";UpdateE:" ScrReadyInput,
// ";Update:" GenExecute, ";Close:" ProcAbort, ";Init:" ScrHookTrue, the form's
// ";Derived:" EditMenu_Event, the items' ";Slist:", ";Help:", checks, relation
// checks and derived routines).
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::runtime {

// The values of the shell that the runtime and the analysis read (and, where
// noted, write).
struct ShellValues {
    std::string G_Spec;         // edition code: "pqm", "uxa", "wvk", "dzh" or another (standard)
    std::string G_Lib = "bas";  // library flavour: "kef", "bas" or "old"
    std::string G_ProductName;  // product name inside messages
    std::string G_Version = "5.50";
    std::string G_VbVer = "5";  // first character of G_Version; never changed
    std::string G_CrLf = "\r\n";
    std::string G_LogPath;      // folder of the run log (host path)
    std::string QN_Title;       // title of every message box
    Boolean G_Batch = false;    // a "/make " run; the message library may clear it
    Boolean G_ToolMode = false; // started from the Visual Basic IDE
    Boolean G_ToolRun = false;  // a "/tool" run: a generation rewrites the summary files only
    Boolean G_TovbRun = false;  // a "/tovb" run: the project goes back to the IDE at the end
    Integer G_OmitInf = 1;      // 1: information messages go to the log only
    std::string G_ChangedSettingsTxt;  // "" or "、ﾌﾟﾛｼﾞｪｸﾄの各画面の設定"
    std::string G_ChangedFuncKeyTxt;   // "" or "、ﾌｧﾝｸｼｮﾝｷｰの設定"
    Boolean G_FuncDefShown = false;    // the function-key screen is shown
    std::string G_LastChkItem;         // upper-case name of the item last made a row
    Boolean G_FirstSmrLoad = false;    // check the item-name widths at the next load
    bool operator==(const ShellValues&) const = default;
};

struct ShellHooks {
    // ---- Run control and messages -------------------------------------------
    // The message-and-log routine (it lives in the analysis): text, style;
    // returns the button pressed, 6 when no box was shown.
    std::function<Integer(const std::string& text, Integer style)> MsgBoxLog;
    // Ends a run (separator line, IDE hand-back, log closed, log shown when
    // asked and not in batch).  The caller ends the program right after it.
    std::function<void(Boolean show_log)> SessionFinish;
    // An empty text hides the help window; an empty caption means the product's
    // help caption.
    std::function<void(const std::string& text, const std::string& caption)> HelpMsgShow;
    // 0: the project path of the command line; -1: the open dialog ("" when
    // cancelled with a project open).
    std::function<std::string(Integer mode)> CmdLinePrjGet;
    // Takes the run's lock on the project at the path before it is read: ""
    // when the run has it, the text of the refusal when another run holds it.
    std::function<std::string(const std::string& project_path)> ProjectClaim;
    std::function<std::string(const std::string& key, const std::string& default_value,
                              const std::string& folder)> IniGet;
    std::function<void(const std::string& key, const std::string& value, const std::string& folder)> IniPut;
    // The main screen's lamp shows picture n of its picture store (0 during the
    // analysis, 1 after an error).
    std::function<void(Integer picture)> SetLamp;

    // ---- Form selection and routine list ----------------------------------------
    std::function<void(const std::string& form_path)> FormSlctAddItem;
    std::function<Integer()> FormSlctCount;
    // The form modules of the project that were not listed, one per line with
    // the reason ("" when none was passed over).
    std::function<std::string()> FormSlctPassedOver;
    std::function<void()> FormSlctInit;
    // From index on, the path of the first selected entry ("" none left); index
    // is left at it.
    std::function<std::string(Integer& index)> FormSlctGetItem;
    // The entry at index, a chosen form that cannot be read, leaves the list
    // and the count of chosen forms (a batch run passes over such a form).
    std::function<void(Integer index)> FormSlctPassOver;
    std::function<void()> OtrListSub;
    std::function<void(const std::string& header, const std::string& kind)> RoutineAppend;
    std::function<void(const std::string& header, const std::string& kind)> RoutineDelete;

    // ---- High-level routines of the main screen ---------------------------------
    std::function<Integer()> PrjOpenNext;       // 4 loaded, 0 none
    std::function<Boolean()> ScrAfterLoad;
    std::function<void()> ScrReadyInput;
    std::function<Variant()> SmrRowsRebuildA;
    std::function<Variant()> SmrRowsRebuildB;
    std::function<Integer()> GenExecute;        // 1 next form
    std::function<Boolean()> ProcAbort;
    std::function<Boolean()> ScrHookTrue;
    std::function<void(QN_PP& pp, const Variant& value)> EditMenu_Event;
    std::function<Variant(QN_PP& pp)> BD_TypeNm_SList;

    // Help routines of the items: show a fixed text in the help window; Empty.
    using HelpRoutine = std::function<Variant()>;
    HelpRoutine HD_AppTypeN_Help;
    HelpRoutine HD_DataC_Help;
    HelpRoutine HD_BodyC_Help;
    HelpRoutine BodyColHelp;
    HelpRoutine BD_InOutM_Help;
    HelpRoutine BD_TypeNm_Help;
    HelpRoutine BD_Length1_Help;
    HelpRoutine BD_Length2_Help;
    HelpRoutine BD_AutoEnt_Help;
    HelpRoutine BD_Align_Help;
    HelpRoutine BD_Fixed_Help;
    HelpRoutine BD_Class_Help;
    HelpRoutine BD_PreCheck_Help;
    HelpRoutine BlockNoHelp;
    HelpRoutine BD_FormatCh_Help;
    HelpRoutine BD_SlistPrm_Help;

    // ---- Item rules: Empty, Null or 0 accept; a positive code rejects ---------------
    // A rule given the value by reference may rewrite it.
    using RuleRef = std::function<Variant(Variant& value)>;
    using Rule = std::function<Variant(const Variant& value)>;
    using RuleRow = std::function<Variant(const Variant& value, const Variant& prefix, const Variant& abbr)>;
    RuleRef BD_Align_Check;
    RuleRef BD_AutoEnt_Check;
    RuleRef BD_Class_Check;
    RuleRef BD_Fixed_Check;
    RuleRef HD_BodyC_Check;
    Rule BD_FormatCh_Check;
    Rule BD_Length1_Check;
    Rule HD_AppTypeN_Check;
    Rule BodyColCheck;
    RuleRow BD_InOutM_Check;
    RuleRow BD_TypeNm_Check;
    std::function<Variant(Variant& value, const Variant& prefix, const Variant& abbr)> BD_PreCheck_Check;
    std::function<Variant(const Variant& value, const Variant& prefix)> BD_SlistPrm_Check;
    std::function<Variant(Variant& value, const Variant& length1)> BD_Length2_Check;
    // The row being checked is De2 of the screen record.
    std::function<Variant(QN_PP& pp, const Variant& value, const Variant& prefix, Integer row)> BD_ObjAbbr_Check;
    std::function<Variant(const Variant& value, const Variant& prefix, QN_PP& pp)> BlockNoCheck;
    std::function<Variant(Variant& value, const Variant& ex_value)> HD_DataC_Check;
    std::function<Variant(Variant& value, const Variant& data_c)> HD_DenbunC_Check;
    // Shows the message of a positive item-definition code in the message line.
    std::function<Variant(Integer code)> ItemErrMsg;

    // ---- Relation-check rules (the CuVal of their items, in order) ------------------
    using Rel2 = std::function<Variant(const Variant&, const Variant&)>;
    using Rel3 = std::function<Variant(const Variant&, const Variant&, const Variant&)>;
    Rel3 RelCheck_DataC;
    Rel2 RelCheck_AlignFixed;
    Rel2 RelCheck_NumericFixed;
    Rel2 RelCheck_ClassLength;
    Rel2 RelCheck_DateLength2;
    Rel3 RelCheck_Length;
    Rel3 RelCheck_ClassType;
    Rel2 RelCheck_DateFixed;

    // ---- Derived routines: the item's value for row De of the main screen -----------
    // The item's own value is the last argument (the second for
    // BD_PreCheck_Derived and BD_Prefix_Derived).
    std::function<Variant(QN_PP& pp, const Variant& own, const Variant& abbr, QN_CP& abbr_cell)> BD_Prefix_Derived;
    using Derived2 = std::function<Variant(const Variant&, const Variant& own)>;
    using Derived3 = std::function<Variant(const Variant&, const Variant&, const Variant& own)>;
    Derived2 BD_InOutM_Derived;
    Derived2 BD_TypeNm_Derived;
    Derived2 BD_Length1_Derived;
    Derived3 BD_Length2_Derived;
    Derived3 BD_AutoEnt_Derived;
    Derived3 BD_Align_Derived;
    Derived3 BD_Fixed_Derived;
    Derived3 BD_Class_Derived;
    std::function<Variant(const Variant& own, const Variant& prefix, const Variant& abbr)> BD_PreCheck_Derived;
    Derived3 BlockNoDefault;
    Derived2 BD_SlistPrm_Derived;
    Derived2 HD_DenbunC_Derived;
    std::function<Variant(QN_PP& pp, const Variant& type_nm, const Variant& length1, const Variant& length2,
                          const Variant& class_)> TL_RecordL_Derived;
    std::function<Variant(const Variant& block_no)> TV_MaxBlock_Derived;
};

// Visits every hook of the table as visit(name, hook), in the order above:
// the install check and the tests' stand-ins go through it, so a hook added
// to the table belongs here too.
template <class Hooks, class Visit>
    requires std::same_as<std::remove_const_t<Hooks>, ShellHooks>
void ForEachHook(Hooks& hooks, Visit&& visit) {
    visit("MsgBoxLog", hooks.MsgBoxLog);
    visit("SessionFinish", hooks.SessionFinish);
    visit("HelpMsgShow", hooks.HelpMsgShow);
    visit("CmdLinePrjGet", hooks.CmdLinePrjGet);
    visit("ProjectClaim", hooks.ProjectClaim);
    visit("IniGet", hooks.IniGet);
    visit("IniPut", hooks.IniPut);
    visit("SetLamp", hooks.SetLamp);
    visit("FormSlctAddItem", hooks.FormSlctAddItem);
    visit("FormSlctCount", hooks.FormSlctCount);
    visit("FormSlctPassedOver", hooks.FormSlctPassedOver);
    visit("FormSlctInit", hooks.FormSlctInit);
    visit("FormSlctGetItem", hooks.FormSlctGetItem);
    visit("FormSlctPassOver", hooks.FormSlctPassOver);
    visit("OtrListSub", hooks.OtrListSub);
    visit("RoutineAppend", hooks.RoutineAppend);
    visit("RoutineDelete", hooks.RoutineDelete);
    visit("PrjOpenNext", hooks.PrjOpenNext);
    visit("ScrAfterLoad", hooks.ScrAfterLoad);
    visit("ScrReadyInput", hooks.ScrReadyInput);
    visit("SmrRowsRebuildA", hooks.SmrRowsRebuildA);
    visit("SmrRowsRebuildB", hooks.SmrRowsRebuildB);
    visit("GenExecute", hooks.GenExecute);
    visit("ProcAbort", hooks.ProcAbort);
    visit("ScrHookTrue", hooks.ScrHookTrue);
    visit("EditMenu_Event", hooks.EditMenu_Event);
    visit("BD_TypeNm_SList", hooks.BD_TypeNm_SList);
    visit("HD_AppTypeN_Help", hooks.HD_AppTypeN_Help);
    visit("HD_DataC_Help", hooks.HD_DataC_Help);
    visit("HD_BodyC_Help", hooks.HD_BodyC_Help);
    visit("BodyColHelp", hooks.BodyColHelp);
    visit("BD_InOutM_Help", hooks.BD_InOutM_Help);
    visit("BD_TypeNm_Help", hooks.BD_TypeNm_Help);
    visit("BD_Length1_Help", hooks.BD_Length1_Help);
    visit("BD_Length2_Help", hooks.BD_Length2_Help);
    visit("BD_AutoEnt_Help", hooks.BD_AutoEnt_Help);
    visit("BD_Align_Help", hooks.BD_Align_Help);
    visit("BD_Fixed_Help", hooks.BD_Fixed_Help);
    visit("BD_Class_Help", hooks.BD_Class_Help);
    visit("BD_PreCheck_Help", hooks.BD_PreCheck_Help);
    visit("BlockNoHelp", hooks.BlockNoHelp);
    visit("BD_FormatCh_Help", hooks.BD_FormatCh_Help);
    visit("BD_SlistPrm_Help", hooks.BD_SlistPrm_Help);
    visit("BD_Align_Check", hooks.BD_Align_Check);
    visit("BD_AutoEnt_Check", hooks.BD_AutoEnt_Check);
    visit("BD_Class_Check", hooks.BD_Class_Check);
    visit("BD_Fixed_Check", hooks.BD_Fixed_Check);
    visit("HD_BodyC_Check", hooks.HD_BodyC_Check);
    visit("BD_FormatCh_Check", hooks.BD_FormatCh_Check);
    visit("BD_Length1_Check", hooks.BD_Length1_Check);
    visit("HD_AppTypeN_Check", hooks.HD_AppTypeN_Check);
    visit("BodyColCheck", hooks.BodyColCheck);
    visit("BD_InOutM_Check", hooks.BD_InOutM_Check);
    visit("BD_TypeNm_Check", hooks.BD_TypeNm_Check);
    visit("BD_PreCheck_Check", hooks.BD_PreCheck_Check);
    visit("BD_SlistPrm_Check", hooks.BD_SlistPrm_Check);
    visit("BD_Length2_Check", hooks.BD_Length2_Check);
    visit("BD_ObjAbbr_Check", hooks.BD_ObjAbbr_Check);
    visit("BlockNoCheck", hooks.BlockNoCheck);
    visit("HD_DataC_Check", hooks.HD_DataC_Check);
    visit("HD_DenbunC_Check", hooks.HD_DenbunC_Check);
    visit("ItemErrMsg", hooks.ItemErrMsg);
    visit("RelCheck_DataC", hooks.RelCheck_DataC);
    visit("RelCheck_AlignFixed", hooks.RelCheck_AlignFixed);
    visit("RelCheck_NumericFixed", hooks.RelCheck_NumericFixed);
    visit("RelCheck_ClassLength", hooks.RelCheck_ClassLength);
    visit("RelCheck_DateLength2", hooks.RelCheck_DateLength2);
    visit("RelCheck_Length", hooks.RelCheck_Length);
    visit("RelCheck_ClassType", hooks.RelCheck_ClassType);
    visit("RelCheck_DateFixed", hooks.RelCheck_DateFixed);
    visit("BD_Prefix_Derived", hooks.BD_Prefix_Derived);
    visit("BD_InOutM_Derived", hooks.BD_InOutM_Derived);
    visit("BD_TypeNm_Derived", hooks.BD_TypeNm_Derived);
    visit("BD_Length1_Derived", hooks.BD_Length1_Derived);
    visit("BD_Length2_Derived", hooks.BD_Length2_Derived);
    visit("BD_AutoEnt_Derived", hooks.BD_AutoEnt_Derived);
    visit("BD_Align_Derived", hooks.BD_Align_Derived);
    visit("BD_Fixed_Derived", hooks.BD_Fixed_Derived);
    visit("BD_Class_Derived", hooks.BD_Class_Derived);
    visit("BD_PreCheck_Derived", hooks.BD_PreCheck_Derived);
    visit("BlockNoDefault", hooks.BlockNoDefault);
    visit("BD_SlistPrm_Derived", hooks.BD_SlistPrm_Derived);
    visit("HD_DenbunC_Derived", hooks.HD_DenbunC_Derived);
    visit("TL_RecordL_Derived", hooks.TL_RecordL_Derived);
    visit("TV_MaxBlock_Derived", hooks.TV_MaxBlock_Derived);
}

}  // namespace korvale::runtime
