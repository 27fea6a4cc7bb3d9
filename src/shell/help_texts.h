// What the main screen tells the developer about its items: the help texts
// (F1 on an item shows a few lines about its column in the help window), the
// one-line prompts (an item that takes the focus shows its prompt in the
// message line) and the leave routines of four items, which restore the look
// of their text box when it loses the focus.
//
// The help and prompt of HD_BodyB and of the block-number column live with
// their rules (block_numbers.h).
#pragma once

#include <string>

#include "platform/control.h"
#include "runtime/shell_hooks.h"
#include "shell/rule_context.h"

namespace korvale::shell {

// ---- Help: the text goes to the help window in help mode; Empty ---------------------

Variant HD_AppTypeN_Help(RuleContext& ctx);
Variant HD_DataC_Help(RuleContext& ctx);
Variant HD_BodyC_Help(RuleContext& ctx);
Variant BD_InOutM_Help(RuleContext& ctx);
Variant BD_TypeNm_Help(RuleContext& ctx);
Variant BD_Length1_Help(RuleContext& ctx);
Variant BD_Length2_Help(RuleContext& ctx);
Variant BD_AutoEnt_Help(RuleContext& ctx);
Variant BD_Align_Help(RuleContext& ctx);
Variant BD_Fixed_Help(RuleContext& ctx);
Variant BD_Class_Help(RuleContext& ctx);
Variant BD_PreCheck_Help(RuleContext& ctx);
Variant BD_FormatCh_Help(RuleContext& ctx);
Variant BD_SlistPrm_Help(RuleContext& ctx);

// ---- Prompts: each puts the lamp back to normal and answers its text ------------------

std::string HD_Project_Prompt(RuleContext& ctx);
std::string HD_ProjExt_Prompt(RuleContext& ctx);
std::string HD_AppTypeN_Prompt(RuleContext& ctx);
std::string HD_DataC_Prompt(RuleContext& ctx);
std::string HD_BodyC_Prompt(RuleContext& ctx);
std::string BD_Prefix_Prompt(RuleContext& ctx);
std::string BD_ObjAbbr_Prompt(RuleContext& ctx);
std::string BD_ObjExt_Prompt(RuleContext& ctx);
std::string BD_InOutM_Prompt(RuleContext& ctx);
std::string BD_TypeNm_Prompt(RuleContext& ctx);
std::string BD_Length1_Prompt(RuleContext& ctx);
std::string BD_Length2_Prompt(RuleContext& ctx);
std::string BD_AutoEnt_Prompt(RuleContext& ctx);
std::string BD_Align_Prompt(RuleContext& ctx);
std::string BD_Fixed_Prompt(RuleContext& ctx);
std::string BD_Class_Prompt(RuleContext& ctx);
std::string BD_PreCheck_Prompt(RuleContext& ctx);
std::string BD_FormatCh_Prompt(RuleContext& ctx);
std::string BD_SlistPrm_Prompt(RuleContext& ctx);
std::string TL_RecordL_Prompt(RuleContext& ctx);

// ---- Leave routines, given the text box that loses the focus; Empty ---------------------

// The start of the text shown again: caret at 0, one character selected.
Variant BD_FormatCh_UnPrompt(platform::Control& Ct);
// White again, and the start of the text shown.
Variant BD_ObjAbbr_UnPrompt(platform::Control& Ct);
// White again.
Variant BD_Prefix_UnPrompt(platform::Control& Ct);
Variant HD_Project_UnPrompt(platform::Control& Ct);

// Puts the help routines of the items into the hook table, through which the
// main screen's help command reaches them.  ctx must outlive the hooks.
void InstallHelpTexts(runtime::ShellHooks& hooks, RuleContext& ctx);

}  // namespace korvale::shell
