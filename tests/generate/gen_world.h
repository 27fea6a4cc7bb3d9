// A fresh world for the form code generator's tests: the analysis of one form
// (filled by hand), the summary table in the main screen's cells, the run log
// and a scripted message box in a temporary folder, a fixed clock, and the
// environment of the generation driver with recording stand-ins for the main
// screen's message line, mouse pointer and event pump.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/message_log.h"
#include "analysis/run_log.h"
#include "generate/form/gen_form_file.h"
#include "generate/library/gen_context.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "support/hook_fakes.h"
#include "support/test_files.h"
#include "vb/clock.h"
#include "vb/cp932.h"
#include "vb/date.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::generate::testing {

// Body columns of the summary table.
enum Column { kPrefix = 0, kObjAbbr = 1, kTypeNm = 4, kLength1 = 5, kLength2 = 6, kClass = 10, kPreCheck = 11, kFormatCh = 13 };

// The Friend wrappers of a user document as the generator writes them, each
// followed by its empty line.
inline const std::vector<std::string> kActiveControlWrapper = {
    "Friend Property Get ActiveControl() As Object 'Generated.", "    Set ActiveControl = UserDocument.ActiveControl",
    "End Property", ""};
inline const std::vector<std::string> kControlsWrapper = {
    "Friend Property Get Controls(ControlName As String) As Object 'Generated.",
    "    Set Controls = UserDocument.Controls(ControlName)", "End Property", ""};
inline const std::vector<std::string> kHwndWrapper = {"Friend Property Get hwnd() As Long 'Generated.",
                                                      "    hwnd = UserDocument.hwnd", "End Property", ""};
inline const std::vector<std::string> kHyperLinkWrapper = {"Friend Property Get HyperLink() As Object 'Generated.",
                                                           "    Set HyperLink = UserDocument.HyperLink",
                                                           "End Property", ""};
inline const std::vector<std::string> kMousePointerWrapper = {
    "Friend Property Get MousePointer() As Integer 'Generated.",
    "    MousePointer = UserDocument.MousePointer",
    "End Property",
    "",
    "Friend Property Let MousePointer(NewPointer As Integer) 'Generated.",
    "    UserDocument.MousePointer = NewPointer",
    "End Property",
    ""};
inline const std::vector<std::string> kPrintFormWrapper = {"Friend Sub PrintForm() 'Generated.",
                                                           "    UserDocument.PrintForm", "End Sub", ""};

// The line lists one after the other.
inline std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The head of a form's code section as VB 5 writes it for a form.
inline std::vector<std::string> FormAttributes(const std::string& form_name) {
    return {"Attribute VB_Name = \"" + form_name + "\"", "Attribute VB_GlobalNameSpace = False",
            "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True", "Attribute VB_Exposed = False",
            "Option Explicit"};
}

// Stand-ins for the writers of the form's other outputs: the library module
// <form>.FPR (kept read-only) with its name line, and the project file with
// the form's title.
inline void CompanionStandIn(GenContext& ctx) {
    OutputSink& lib = OpenOutput(ctx, ctx.a.project.G_FormPathNoExt + ".FPR");
    lib.lock = true;
    lib.print("Attribute VB_Name = \"" + ctx.a.form.G_FormBase + "0001\"");
}
inline void ProjectFileStandIn(GenContext& ctx, const std::string& title) {
    OpenOutput(ctx, ctx.a.project.G_ProjPath).print("Title=\"" + title + "\"");
}

// A stand-in for the description rewrite, for tests of the driver alone: the
// description copied as it stands, its Begin/End depth followed so that the
// driver finds the code section and can tell a description cut short.
inline form::DescResult CopyDescription(GenContext& ctx, analysis::LineReader& in, form::DescState& st) {
    std::string line, raw;
    while (in.next(line, raw)) {
        ctx.out().print_raw(raw);
        const std::string w = vb::UCase(vb::Trim(line)).substr(0, vb::UCase(vb::Trim(line)).find(' '));
        if (w == "BEGIN") {
            ++st.Depth;
        } else if (w == "END") {
            if (st.Depth == 0) return {form::DescExit::Version, {}};
            if (--st.Depth == 0) break;
        }
    }
    return {};
}

struct GenWorld {
    GenWorld() {
        dir = test_support::FreshTestDir("korvale_gen_");
        shell.G_LogPath = dir.string() + "/";
        shell.QN_Title = "KORVALE";
        shell.G_ProductName = "KORVALE";
        shell.G_Batch = true;
        log.diagnostics = &diagnostics;
        runtime::set_load_values(qnvb);
        qnvb.PP.Operable = true;
        a.saved_operable = true;
        a.messages.G_MsgMode = "Msg";
        win_path = dir.string() + "/win/";
        program_path = dir.string() + "/prog/";
        std::filesystem::create_directories(win_path);

        hooks.HelpMsgShow = [this](const std::string& text, const std::string& caption) {
            help.push_back(text + "|" + caption);
        };
        hooks.SetLamp = [this](vb::Integer picture) { lamp.push_back(picture); };
        env.StatusOut = [this](const std::string& text, vb::Long colour) {
            status.push_back((colour == 0 ? "" : "red:") + text);
        };
        env.MousePointer = [this](bool hourglass) { pointer.push_back(hourglass); };
        env.DoEvents = [] {};
        env.DocWrite = [this](const analysis::ControlTable& controls) {
            ++doc_writes;
            doc_controls = controls.G_ObjC();
        };
        env.companions = CompanionStandIn;
        env.project_file = ProjectFileStandIn;
        env.description = CopyDescription;
    }
    ~GenWorld() {
        analysis::LogClose(log);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The form file of a project in the test's folder, and the analysis' paths
    // and names of it.
    void form(const std::string& file, const std::string& form_name, bool user_doc = false) {
        a.project.G_ProjPath = (dir / "PROJ.VBP").string();
        a.project.G_ProjDir = dir.string() + "/";
        a.project.G_FormPath = (dir / file).string();
        a.project.G_FormFile = file;
        a.project.G_FormDir = dir.string() + "/";
        a.project.G_FormPathNoExt = (dir / file).string().substr(0, (dir / file).string().rfind('.'));
        a.form.G_FormName = form_name;
        a.form.G_FormBase = form_name.substr(3);
        a.form.G_UserDoc = user_doc;
    }
    // A control-table entry (name, class, control-array index).
    void control(const std::string& name, const std::string& cls, vb::Integer index = -1) {
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjClass = cls;
        r.ObjIndex = index;
        a.controls.G_Obj.push_back(r);
    }
    // A summary-table cell of row De (Null for "").
    void cell(int De, int column, const std::string& text) {
        qnvb.CP.at(static_cast<std::size_t>(7 + 15 * De + column)).CuVal =
            text.empty() ? vb::Variant::null() : vb::Variant(text);
        if (qnvb.PP.LastDe < De + 1) qnvb.PP.LastDe = static_cast<vb::Integer>(De + 1);
    }
    // Writes lines (UTF-8) as a Shift-JIS file with CR LF.
    void write(const std::string& file, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        write_bytes(file, vb::utf8_to_cp932(text));
    }
    void write_bytes(const std::string& file, const std::string& bytes) {
        std::ofstream(dir / file, std::ios::binary) << bytes;
    }
    std::string bytes(const std::string& file) const { return test_support::ReadFileBytes(dir / file); }
    std::vector<std::string> lines(const std::string& file) const { return test_support::SjisFileLines(dir / file); }

    // The lines of the run log, in UTF-8.
    std::vector<std::string> log_lines() {
        analysis::LogClose(log);
        return test_support::SjisFileLines(dir / analysis::RunLogFileName(shell));
    }

    // A generation context over the world, as the driver makes one.
    GenContext context() {
        return GenContext{a, shell, qnvb, messages, a.G_SeriousErr, program_path, win_path, a.project.G_VbpRef1,
                          a.project.G_VbpRef2, a.project.G_VbpRef3, progress, {}};
    }

    std::filesystem::path dir;
    std::string win_path;
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    analysis::RunLog log;
    analysis::AnalysisState a;
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    std::ostringstream diagnostics;
    vb::DiskFiles disk;
    analysis::MessageLog messages{shell, log, a.messages, box, disk};
    runtime::ScreenQNVB qnvb;
    vb::FixedClock clock{vb::Date{vb::DateSerial(2001, 3, 4).serial + vb::TimeSerial(13, 5, 0).serial}};
    std::string command = "/make PROJ.VBP";

    std::vector<std::string> help;
    std::vector<vb::Integer> lamp;
    std::vector<std::string> status;
    std::vector<bool> pointer;
    int doc_writes = 0;
    int doc_controls = -1;  // the size of the control table the last one was given

    std::string program_path;
    GenProgress progress{[](const std::string&, const std::string&) {}, [](const std::string&, vb::Long) {}, [] {}};

    form::GenFormEnv env{shell, hooks, qnvb, a, messages, sound, clock, command, win_path, program_path,
                         {},    {},    {},   {}, {}};
};

}  // namespace korvale::generate::testing
