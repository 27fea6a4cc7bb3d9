// The generation context of one form: what every emitter of the form code,
// screen library, routine and database generators reads and writes while the
// form is generated.  The driver makes one per form; emitters take it by
// reference and keep nothing of their own between calls.
//
//  - the analysis of the form (read-only): paths, control table, item table,
//    routine catalogue, derivation lists, counts and per-form settings;
//  - the shell's values (edition G_Spec, flavour G_Lib, G_VbVer, ...);
//  - the summary table in the main screen's cells (read through the VL_QNVB_
//    accessors; PP.LastDe rows in use);
//  - the message-and-log routine and the run's serious-error mark;
//  - the per-generation state (GenState): the current outputs, the call-style
//    texts, the derivation marks and the control table as extended by the
//    standard controls.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/control_table.h"
#include "analysis/message_log.h"
#include "analysis/project_edit.h"
#include "generate/library/output_sink.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::generate {

// The call-style texts of a form (G_CallArgs .. G_CallEmpty2): how generated
// code calls a framework routine of the form's screen, in the record style
// ("QN_Name_<FormBase>(...)") or the class style of flavour "kef"
// ("QN_Name(PP_<FormBase>, ...)").
struct CallStyle {
    std::string G_CallArgs;
    std::string G_CtlExpr;
    std::string G_CallArgs2;
    std::string G_CallNoArgs2;
    std::string G_CallEmpty2;
};

// G_Sfx is "_" + form base; the second family keeps the record style under
// "kef" when G_ProjOpt1 is set.
CallStyle MakeCallStyle(const std::string& G_FormBase, const std::string& G_Lib, bool G_ProjOpt1);

// State that lives for one generation and that several emitters share.
struct GenState {
    // The output every emitter prints to (Print #G_OutNo) and the second one
    // open at the same time (the message-layout file).  Owned by the driver.
    OutputSink* G_OutNo = nullptr;
    OutputSink* G_OutNo2 = nullptr;

    CallStyle calls;

    // Every output of the generation, in the order written: the form module
    // first, then its companions.  The driver replaces the files together once
    // the generation is whole; until then nothing reaches the disk.
    std::vector<std::unique_ptr<OutputSink>> outputs;
    // The form's edit of the project file, made by the project-file rewrite
    // beside its outputs (the project file and its documentation copy): a run
    // that holds its replacements to its end applies it there instead.
    std::optional<analysis::ProjectEdit> project_edit;
    // The form needs lines in the project file that it cannot get (the file
    // cannot be written): the form is kept as it was.
    bool project_refused = false;

    // The control table of the form as extended by the standard controls that
    // the description rewrite adds; the code section is dispatched over it.
    analysis::ControlTable controls;
    // The largest TabIndex of the description, raised for each added control.
    vb::Integer G_MaxTabIndex = -1;
    // The blocks of the description that the code section is not dispatched
    // over: the names the rewrite left out (a VARNOK form's own pop-up menus,
    // their entries included) and the names of the pop-up menu it wrote in
    // their place.  The form's documentation lists its controls as written.
    std::vector<std::string> controls_left_out;
    std::vector<std::string> menus_written;

    bool G_DocCopy = false;
    bool G_SkltnWritten = false;
    bool G_DesWritten = false;

    // The documentation copy of the per-screen library (written while
    // G_DocCopy is set): the header, the declarations and what the per-item
    // database and data-mode emitters print to it beside the library.
    OutputSink* G_DocNo = nullptr;
    // An item of the form has its selection-list routine (SList flag): set by
    // the library writer before it calls the emitters.
    bool G_ScrLibFlag = false;

    // One mark per derivation pair, written only by the generators: -1 when a
    // walk has reached the pair.
    std::vector<vb::Integer> G_DervSrc;
    // The derivation emitters' work lists: the targets of the marked pairs
    // and the level of each (entries 0 to G_DervTgtC - 1, grown in steps of
    // 50), and the depth counters of the level walk and the path test.
    std::vector<std::string> G_DervTgt;
    std::vector<vb::Integer> G_DervLvl;
    vb::Integer G_DervTgtC = 0;
    vb::Integer G_DervTgtCap = 0;
    vb::Integer G_DervLvlDepth = 0;
    vb::Integer G_DervPathDepth = 0;
};

// The main screen's progress display that a generation reports through.
struct GenProgress {
    // Shows the text in the help window under the caption; an empty text hides it.
    std::function<void(const std::string& text, const std::string& caption)> HelpMsgShow;
    // The status line: text and colour (0 black, 255 red).
    std::function<void(const std::string& text, vb::Long colour)> QN_StatusOut;
    // Lets the window handle its pending events.
    std::function<void()> DoEvents;
};

struct GenContext {
    const analysis::AnalysisState& a;
    const runtime::ShellValues& shell;
    // The summary table: the main screen's cells and record (PP.LastDe).
    const runtime::ScreenQNVB& qnvb;
    analysis::MessageLog& messages;
    // The run's serious-error mark (G_SeriousErr): a pending serious error keeps
    // the form and its companion outputs as they were.
    bool& G_SeriousErr;

    // The program folder (QN_AppPath), where the framework modules are taken
    // from, and the Windows folder (G_WinPath); each ends in a separator.
    const std::string& QN_AppPath;
    const std::string& G_WinPath;
    // The project-file reader's facts that the project lists QN_PROC
    // (G_VbpRef1) and QN_RSMR (G_VbpRef2) and has a message-library module
    // (G_VbpRef3): the project-file rewrite sets each when it adds the module,
    // so that later forms of the run do not add it again.
    bool& G_VbpRef1;
    bool& G_VbpRef2;
    bool& G_VbpRef3;
    GenProgress& progress;

    GenState g;

    // Print #G_OutNo.
    OutputSink& out() const { return *g.G_OutNo; }
};

// Whether the form's setting NullZero asks that empty item values count as
// zero or as "": only the value "1".  Only then does the library hold
// QN_IsNull_, QN_NullCnv1_ and QN_NullCnv2_ of the form, and only then do the
// routines call them; any other value (a summary file edited by hand may hold
// "2") is taken as "0", and the setting itself is kept as it stands.
bool NullZeroOn(const GenContext& ctx);

// Opens a new output of the generation for path (kept in g.outputs) and makes
// it the current one (G_OutNo).  forms: the byte forms of the file it replaces.
OutputSink& OpenOutput(GenContext& ctx, const std::filesystem::path& path, vb::Cp932Forms forms = {});

}  // namespace korvale::generate
