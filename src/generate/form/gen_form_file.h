// GenFormFile: regenerates one form module (a form .FRM or a user document
// .DOB) and everything that belongs to it.  The shell's generation step calls
// it once per form, after the summary file was written and the run log got the
// form's start line.
//
// The new module is assembled in memory: the VERSION line, the description
// (rewritten from the summary table), the head of the code section, and then,
// in control-table order, the merge of the old module's code interleaved with
// the emitters of each control kind.  Nothing reaches the disk until the
// generation is whole: then the form, its companion outputs and the project
// file are replaced together through their work files (the form's is
// <form name>.F~M beside it).  An exit, a pending serious error or a failed
// write leaves every old file byte for byte and no work file behind.
//
// Progress goes to the main screen's message line, the help window and the
// status lamp; completion to the run log, with the completion sound in an
// interactive run.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "generate/form/code_emitters.h"
#include "generate/form/companion_outputs.h"
#include "generate/form/description_rewrite.h"
#include "generate/form/project_file.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/clock.h"
#include "vb/variant.h"

namespace korvale::generate::form {

// What the driver reaches; the session wires every function.
struct GenFormEnv {
    const runtime::ShellValues& shell;  // G_VbVer, G_Lib, G_ToolMode, QN_Title, G_CrLf
    runtime::ShellHooks& hooks;         // HelpMsgShow, SetLamp
    runtime::ScreenQNVB& qnvb;          // PP_QNVB.Operable and the summary table
    analysis::AnalysisState& a;         // the analysis of the form; G_SeriousErr
    analysis::MessageLog& messages;     // MsgBoxLog, LogPrint
    platform::Sound& sound;             // the completion sound
    const vb::Clock& clock;             // the date and time of the completion line
    const std::string& command;         // the program's command line (Command$)
    const std::string& G_WinPath;       // the Windows folder: TADA.wav
    const std::string& QN_AppPath;      // the program folder: the framework modules

    // The main screen's message line (QN_StatusOut on PP_QNVB): text, colour.
    std::function<void(const std::string& text, vb::Long colour)> StatusOut;
    // Hourglass (true) or the default mouse pointer.
    std::function<void(bool hourglass)> MousePointer;
    std::function<void()> DoEvents;
    // The documentation reports of the form (.DOC), asked for by the first
    // option character of the form's settings, once the form's outputs have
    // replaced the old ones; controls: the form's control table as generated.
    // They report their own faults.
    std::function<void(const analysis::ControlTable& controls)> DocWrite;

    CodeEmitters emitters{};
    // The rewrite of the description (tests of the driver alone put a copy in
    // its place).
    DescResult (*description)(GenContext&, analysis::LineReader&, DescState&) = RewriteDescription;
    // The writers of the form's other outputs: the companion outputs and the
    // project file (tests put stand-ins in their place).
    void (*companions)(GenContext&) = WriteCompanionOutputs;
    void (*project_file)(GenContext&, const std::string& title) = GenVbp;

    // Left by a generation whose files a held run took (GenFormFile true):
    // the form's edit of the project file, which the run applies at its end.
    std::optional<analysis::ProjectEdit> project_edit{};
};

// Visits the functions of the environment that the session wires, as
// visit(name, function), for the install check.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, GenFormEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("StatusOut", env.StatusOut);
    visit("MousePointer", env.MousePointer);
    visit("DoEvents", env.DoEvents);
    visit("DocWrite", env.DocWrite);
    visit("description", env.description);
}

// Throws vb::SystemError naming the first function of env the session left
// empty.
void GenFormEnvCheck(const GenFormEnv& env);

// The form module's work file: <form folder><form name less extension>.F~M.
std::string FormWorkPath(const std::string& form_host_path);

// True when the form's outputs went to their files (or are held for them);
// false when the form and its companions were left as they were.
bool GenFormFile(GenFormEnv& env);

}  // namespace korvale::generate::form
