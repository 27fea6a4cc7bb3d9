// What the runtime and the analysis need from the application shell, which sits
// above them: the values the shell owns and reads out to everybody (ShellValues),
// and the shell's routines they call (ShellHooks), a table of functions that the
// shell fills at start-up.  Every hook has a harmless default so that a test can
// run the runtime without a shell and replace only the hooks it watches.
//
// The main screen's per-screen library reaches the shell through these by its
// event keys (";Select:" PrjOpenNext, ";Current:" and ";Last:" and ";Next:"
// SmrRowsRebuildA/B, ";UpdateC:" ScrAfterLoad, ";UpdateE:" ScrReadyInput,
// ";Update:" GenExecute, ";Close:" ProcAbort, ";Init:" ScrHookTrue, the form's
// ";Derived:" EditMenu_Event, the items' ";Slist:", ";Help:", checks, relation
// checks and derived routines).
#pragma once

#include <functional>
#include <string>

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
};

struct ShellHooks {
    // ---- Run control and messages -------------------------------------------
    // The message-and-log routine (it lives in the analysis): text, style;
    // returns the button pressed, 6 when no box was shown.
    std::function<Integer(const std::string& text, Integer style)> MsgBoxLog =
        [](const std::string&, Integer) -> Integer { return 6; };
    // Ends a run (separator line, IDE hand-back, log closed, log shown when
    // asked and not in batch).  The caller ends the program right after it.
    std::function<void(Boolean show_log)> SessionFinish = [](Boolean) {};
    // An empty text hides the help window; an empty caption means the product's
    // help caption.
    std::function<void(const std::string& text, const std::string& caption)> HelpMsgShow =
        [](const std::string&, const std::string&) {};
    // 0: the project path of the command line; -1: the open dialog ("" when
    // cancelled with a project open).
    std::function<std::string(Integer mode)> CmdLinePrjGet = [](Integer) { return std::string(); };
    std::function<std::string(const std::string& key, const std::string& default_value,
                              const std::string& folder)>
        IniGet = [](const std::string&, const std::string& default_value, const std::string&) {
            return default_value;
        };
    std::function<void(const std::string& key, const std::string& value, const std::string& folder)>
        IniPut = [](const std::string&, const std::string&, const std::string&) {};
    // The main screen's lamp shows picture n of its picture store (0 during the
    // analysis, 1 after an error).
    std::function<void(Integer picture)> SetLamp = [](Integer) {};

    // ---- Form selection and routine list ----------------------------------------
    std::function<void(const std::string& form_path)> FormSlctAddItem = [](const std::string&) {};
    std::function<Integer()> FormSlctCount = [] { return Integer{0}; };
    // The form modules of the project that were not listed, one per line with
    // the reason ("" when none was passed over).
    std::function<std::string()> FormSlctPassedOver;
    std::function<void()> FormSlctInit = [] {};
    // From index on, the path of the first selected entry ("" none left); index
    // is left at it.
    std::function<std::string(Integer& index)> FormSlctGetItem = [](Integer&) { return std::string(); };
    std::function<void()> OtrListSub = [] {};
    std::function<void(const std::string& header, const std::string& kind)> RoutineAppend =
        [](const std::string&, const std::string&) {};
    std::function<void(const std::string& header, const std::string& kind)> RoutineDelete =
        [](const std::string&, const std::string&) {};

    // ---- High-level routines of the main screen ---------------------------------
    std::function<Integer()> PrjOpenNext = [] { return Integer{0}; };       // 4 loaded, 0 none
    std::function<Boolean()> ScrAfterLoad = [] { return true; };
    std::function<void()> ScrReadyInput = [] {};
    std::function<Variant()> SmrRowsRebuildA = [] { return Variant(Integer{0}); };
    std::function<Variant()> SmrRowsRebuildB = [] { return Variant(Integer{0}); };
    std::function<Integer()> GenExecute = [] { return Integer{0}; };        // 1 next form
    std::function<Boolean()> ProcAbort = [] { return true; };
    std::function<Boolean()> ScrHookTrue = [] { return true; };
    std::function<void(QN_PP& pp, const Variant& value)> EditMenu_Event = [](QN_PP&, const Variant&) {};
    std::function<Variant(QN_PP& pp)> BD_TypeNm_SList = [](QN_PP&) { return Variant(); };

    // Help routines of the items: show a fixed text in the help window; Empty.
    using HelpRoutine = std::function<Variant()>;
    HelpRoutine HD_AppTypeN_Help = [] { return Variant(); };
    HelpRoutine HD_DataC_Help = [] { return Variant(); };
    HelpRoutine HD_BodyC_Help = [] { return Variant(); };
    HelpRoutine BodyColHelp = [] { return Variant(); };
    HelpRoutine BD_InOutM_Help = [] { return Variant(); };
    HelpRoutine BD_TypeNm_Help = [] { return Variant(); };
    HelpRoutine BD_Length1_Help = [] { return Variant(); };
    HelpRoutine BD_Length2_Help = [] { return Variant(); };
    HelpRoutine BD_AutoEnt_Help = [] { return Variant(); };
    HelpRoutine BD_Align_Help = [] { return Variant(); };
    HelpRoutine BD_Fixed_Help = [] { return Variant(); };
    HelpRoutine BD_Class_Help = [] { return Variant(); };
    HelpRoutine BD_PreCheck_Help = [] { return Variant(); };
    HelpRoutine BlockNoHelp = [] { return Variant(); };
    HelpRoutine BD_FormatCh_Help = [] { return Variant(); };
    HelpRoutine BD_SlistPrm_Help = [] { return Variant(); };

    // ---- Item rules: Empty, Null or 0 accept; a positive code rejects ---------------
    // A rule given the value by reference may rewrite it.
    using RuleRef = std::function<Variant(Variant& value)>;
    using Rule = std::function<Variant(const Variant& value)>;
    using RuleRow = std::function<Variant(const Variant& value, const Variant& prefix, const Variant& abbr)>;
    RuleRef BD_Align_Check = [](Variant&) { return Variant(); };
    RuleRef BD_AutoEnt_Check = [](Variant&) { return Variant(); };
    RuleRef BD_Class_Check = [](Variant&) { return Variant(); };
    RuleRef BD_Fixed_Check = [](Variant&) { return Variant(); };
    RuleRef HD_BodyC_Check = [](Variant&) { return Variant(); };
    Rule BD_FormatCh_Check = [](const Variant&) { return Variant(); };
    Rule BD_Length1_Check = [](const Variant&) { return Variant(); };
    Rule HD_AppTypeN_Check = [](const Variant&) { return Variant(); };
    Rule BodyColCheck = [](const Variant&) { return Variant(); };
    RuleRow BD_InOutM_Check = [](const Variant&, const Variant&, const Variant&) { return Variant(); };
    RuleRow BD_TypeNm_Check = [](const Variant&, const Variant&, const Variant&) { return Variant(); };
    std::function<Variant(Variant& value, const Variant& prefix, const Variant& abbr)> BD_PreCheck_Check =
        [](Variant&, const Variant&, const Variant&) { return Variant(); };
    std::function<Variant(const Variant& value, const Variant& prefix)> BD_SlistPrm_Check =
        [](const Variant&, const Variant&) { return Variant(); };
    std::function<Variant(Variant& value, const Variant& length1)> BD_Length2_Check =
        [](Variant&, const Variant&) { return Variant(); };
    // The row being checked is De2 of the screen record.
    std::function<Variant(QN_PP& pp, const Variant& value, const Variant& prefix, Integer row)>
        BD_ObjAbbr_Check = [](QN_PP&, const Variant&, const Variant&, Integer) { return Variant(); };
    std::function<Variant(const Variant& value, const Variant& prefix, QN_PP& pp)> BlockNoCheck =
        [](const Variant&, const Variant&, QN_PP&) { return Variant(); };
    std::function<Variant(Variant& value, const Variant& ex_value)> HD_DataC_Check =
        [](Variant&, const Variant&) { return Variant(); };
    std::function<Variant(Variant& value, const Variant& data_c)> HD_DenbunC_Check =
        [](Variant&, const Variant&) { return Variant(); };
    // Shows the message of a positive item-definition code in the message line.
    std::function<Variant(Integer code)> ItemErrMsg = [](Integer) { return Variant(); };

    // ---- Relation-check rules (the CuVal of their items, in order) ------------------
    using Rel2 = std::function<Variant(const Variant&, const Variant&)>;
    using Rel3 = std::function<Variant(const Variant&, const Variant&, const Variant&)>;
    Rel3 RelCheck_DataC = [](const Variant&, const Variant&, const Variant&) { return Variant(); };
    Rel2 RelCheck_AlignFixed = [](const Variant&, const Variant&) { return Variant(); };
    Rel2 RelCheck_NumericFixed = [](const Variant&, const Variant&) { return Variant(); };
    Rel2 RelCheck_ClassLength = [](const Variant&, const Variant&) { return Variant(); };
    Rel2 RelCheck_DateLength2 = [](const Variant&, const Variant&) { return Variant(); };
    Rel3 RelCheck_Length = [](const Variant&, const Variant&, const Variant&) { return Variant(); };
    Rel3 RelCheck_ClassType = [](const Variant&, const Variant&, const Variant&) { return Variant(); };
    Rel2 RelCheck_DateFixed = [](const Variant&, const Variant&) { return Variant(); };

    // ---- Derived routines: the item's value for row De of the main screen -----------
    // The defaults answer the item's own value (the last argument, or the second
    // for BD_PreCheck_Derived and BD_Prefix_Derived).
    std::function<Variant(QN_PP& pp, const Variant& own, const Variant& abbr, QN_CP& abbr_cell)>
        BD_Prefix_Derived = [](QN_PP&, const Variant& own, const Variant&, QN_CP&) { return own; };
    using Derived2 = std::function<Variant(const Variant&, const Variant& own)>;
    using Derived3 = std::function<Variant(const Variant&, const Variant&, const Variant& own)>;
    Derived2 BD_InOutM_Derived = [](const Variant&, const Variant& own) { return own; };
    Derived2 BD_TypeNm_Derived = [](const Variant&, const Variant& own) { return own; };
    Derived2 BD_Length1_Derived = [](const Variant&, const Variant& own) { return own; };
    Derived3 BD_Length2_Derived = [](const Variant&, const Variant&, const Variant& own) { return own; };
    Derived3 BD_AutoEnt_Derived = [](const Variant&, const Variant&, const Variant& own) { return own; };
    Derived3 BD_Align_Derived = [](const Variant&, const Variant&, const Variant& own) { return own; };
    Derived3 BD_Fixed_Derived = [](const Variant&, const Variant&, const Variant& own) { return own; };
    Derived3 BD_Class_Derived = [](const Variant&, const Variant&, const Variant& own) { return own; };
    std::function<Variant(const Variant& own, const Variant& prefix, const Variant& abbr)> BD_PreCheck_Derived =
        [](const Variant& own, const Variant&, const Variant&) { return own; };
    Derived3 BlockNoDefault = [](const Variant&, const Variant&, const Variant& own) { return own; };
    Derived2 BD_SlistPrm_Derived = [](const Variant&, const Variant& own) { return own; };
    Derived2 HD_DenbunC_Derived = [](const Variant&, const Variant& own) { return own; };
    std::function<Variant(QN_PP& pp, const Variant& type_nm, const Variant& length1, const Variant& length2,
                          const Variant& class_)>
        TL_RecordL_Derived = [](QN_PP&, const Variant&, const Variant&, const Variant&, const Variant&) {
            return Variant::null();
        };
    std::function<Variant(const Variant& block_no)> TV_MaxBlock_Derived = [](const Variant&) {
        return Variant(std::string("0"));
    };
};

}  // namespace korvale::runtime
