// The words of the summary table's refusal codes.  Every rule of the main
// screen reports a refused value by a number; ItemErrMsg turns it into the
// message the developer reads: a beep, the error lamp and the text in red in
// the main screen's message line.
#pragma once

#include <string>

#include "shell/rule_context.h"

namespace korvale::shell {

// The message of a code; a code that is not in the table gets
// "システムエラー!!! (登録されていないメッセージ <code>)".
std::string ItemErrText(Integer code);

// Shows the message of a code.  Returns Empty.
Variant ItemErrMsg(RuleContext& ctx, Integer code);

}  // namespace korvale::shell
