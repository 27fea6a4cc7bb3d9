/*
 * Drives the analysis of one form at a time over a shared state. PrjFormExtract picks a project,
 * takes its next selected form and reads it into the control table; PrjAnalyze, called after it,
 * merges the summary file, scans the project's modules, builds the derived relations and computes
 * the counts and offsets of the form's parts. Errors are shown here and then lead to another
 * project, another form or the end of the run, which is thrown as vb::ProgramEnd. The small
 * functions at the end keep counts, their text copies and companion file paths consistent.
 */
#include "analysis/analysis_driver.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>

#include "analysis/derived_relations.h"
#include "analysis/file_paths.h"
#include "analysis/form_reader.h"
#include "analysis/module_scan.h"
#include "analysis/project_reader.h"
#include "runtime/message_library.h"
#include "vb/date.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/file_store.h"

namespace korvale::analysis {

namespace {

using vb::Integer;

const std::string kDashes(80, '-');

// Compares exactly, with case, so callers pass text already put through UCase and lists are
// written in capitals.
bool one_of(const std::string& s, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (s == item) return true;
    return false;
}

// The advice about a module whose extension the tool's model code uses.
std::string rename_advice(const std::string& crlf, const std::string& middle) {
    return "総括表が表示されたら、今回は生成の指示をせずに終了させて、モジュール " + crlf + middle + crlf +
           "こうしないと、ひな形生成されたモジュールへの手修正が消されてしまいます。";
}

// Three names, each in double quotes, joined by ", " and " または ".
std::string quoted_names(const char* a, const char* b, const char* c) {
    return std::string("\"") + a + "\", \"" + b + "\" または \"" + c + "\"";
}

// An extension of three characters: "E" or "G", a digit, "X".
bool numbered_model_extension(const std::string& x) {
    // The cast is needed because a file name may hold bytes above 127, and isdigit is undefined
    // for negative values. Capitals are expected: E1X and G9X match, D1X and E12 do not.
    return x.size() == 3 && (x[0] == 'E' || x[0] == 'G') && std::isdigit(static_cast<unsigned char>(x[1])) &&
           x[2] == 'X';
}

// One stage of the driver: the busy state, progress texts and the ways a run
// stops.
class Stage {
public:
    // Operable is saved once, when the stage is made, and not in enter_busy(). Repeated
    // enter_busy() calls therefore need no matching number of leaves: one leave_busy() restores
    // the value the stage started with.
    explicit Stage(AnalysisDriverEnv& env) : env_(env), a_(env.a) { a_.saved_operable = env.pp.Operable; }

    const runtime::ShellValues& shell() const { return env_.messages.shell; }
    bool batch() const { return env_.messages.shell.G_Batch; }

    void enter_busy() {
        env_.pp.Operable = false;
        env_.screen.MousePointer(true);
    }
    void leave_busy() {
        env_.screen.MousePointer(false);
        env_.pp.Operable = a_.saved_operable;
        if (!env_.screen.reader.BannerVisible()) env_.hooks.HelpMsgShow("", "");
    }
    // Unlike leave_busy(), this clears the help text even while the banner is visible, and the
    // status line too. It is used before message boxes that should not stand beside an outdated
    // progress text.
    void leave_busy_clear() {
        env_.screen.MousePointer(false);
        env_.pp.Operable = a_.saved_operable;
        env_.hooks.HelpMsgShow("", "");
        env_.screen.QN_StatusClear();
    }

    // The help window's progress text (not over the start-up banner).
    void progress_help() {
        if (env_.screen.reader.BannerVisible()) return;
        env_.hooks.HelpMsgShow(a_.project.G_ProjPath + "(" + a_.project.G_FormFile + ") の構成要素を解析しています。",
                               shell().QN_Title);
    }
    void status(const std::string& text) { env_.screen.reader.QN_StatusOut(text, 0); }
    // The message line at a step of the form analysis, naming the form (or a module).
    void status_step(int step, const std::string& name) {
        status(a_.project.G_ProjPath + "(" + name + ") の解析中です(" + std::to_string(step) + ")。");
    }

    void log(const std::string& line) { LogPrint(env_.messages, line); }
    Integer box(const std::string& text, Integer style) { return MsgBoxLog(env_.messages, text, style); }

    // Ends the run: the abort line, the end of the session, the end of the program.
    [[noreturn]] void end_run() {
        LogAbort(env_.messages, a_.project.G_ProjPath);
        env_.hooks.SessionFinish(true);
        throw vb::ProgramEnd(runtime::kExitAborted);
    }

protected:
    AnalysisDriverEnv& env_;
    AnalysisState& a_;
};

// Works through three steps, project, form and read, each of which reports failure by returning
// false or ends the run itself. The mode sets the entry point: 0 starts with the project, 1 with
// the next form of the current project, and other values read the current form again.
class FormExtract : public Stage {
public:
    FormExtract(AnalysisDriverEnv& env, const std::string& mode) : Stage(env), mode_(mode) {}

    void run() {
        enum class Step { Project, Form, Read };
        Step step = mode_ == "0" ? Step::Project : mode_ == "1" ? Step::Form : Step::Read;
        // One pass runs from the current step down to the read and returns when that succeeds. A
        // failure sets the step to resume at: a refused project or form goes back to the project
        // step with a newly chosen path, while an unreadable form in a batch run goes on at the
        // form step.
        for (;;) {
            if (step == Step::Project && !project_start()) {
                another_project();
                continue;
            }
            if (step != Step::Read && !form_start()) {
                another_project();
                step = Step::Project;
                continue;
            }
            if (!form_read()) {
                if (batch()) {
                    pass_over_form();
                    step = Step::Form;
                    continue;
                }
                // Reached only in mode 0 without batch, as form_read() has ended the run in the
                // other interactive modes.
                another_project();
                step = Step::Project;
                continue;
            }
            return;
        }
    }

private:
    bool later_mode() const { return mode_ != "0"; }

    // A batch run passes over a selected form that cannot be read (it was
    // named in the message): the form stays as it was, the next selected form
    // is analysed, and the run ends with the serious-error status.  When none
    // is left, the run ends here, as after its last form.
    void pass_over_form() {
        env_.messages.state.member_skipped = true;
        env_.hooks.FormSlctPassOver(env_.G_NextFormIdx);
        mode_ = "1";  // the next form gets its own banner in the log
        // The look ahead uses a copy of the index, so that G_NextFormIdx is left for form_start(),
        // which asks for the same entry when the loop resumes.
        Integer next = env_.G_NextFormIdx;
        if (!env_.hooks.FormSlctGetItem(next).empty()) return;
        env_.hooks.SessionFinish(false);
        throw vb::ProgramEnd(runtime::kExitSeriousError);
    }

    // A: another project from the open dialog.  A batch run has nobody to
    // choose one, so it ends instead.
    void another_project() {
        if (batch()) end_run();
        a_.project.G_ProjPath.clear();
        a_.project.G_ProjPath = env_.hooks.CmdLinePrjGet(-1);
        // An empty path means that no project was chosen, which ends the run and keeps the loop in
        // run() from asking for ever.
        if (a_.project.G_ProjPath.empty()) end_run();
    }

    // P: reads the project file and lets the developer choose the forms.
    bool project_start() {
        ProjectState& p = a_.project;
        a_.settings.G_TitleStr.clear();
        p.G_ProjTitle.clear();
        env_.messages.state.G_MinMsgLevel = 64;
        env_.G_FormsDone = 0;
        p.G_Module.clear();
        env_.screen.FormSlctClear();
        env_.G_NextFormIdx = 0;

        log(kDashes);
        log("◎ " + p.G_ProjPath + " の構成要素の解析処理を開始します。" + LogDateTime(env_.clock));
        env_.screen.DoEvents();

        const std::string file = PathFileName(p.G_ProjPath);
        env_.screen.ProjectLabel(" " + vb::UCase(file));
        // Cuts the file name off by its length, so the separator in front of it stays and a file
        // name can be appended directly.
        p.G_ProjDir = p.G_ProjPath.substr(0, p.G_ProjPath.size() - file.size());

        // Another run generating the same project would interleave its
        // files with this one's: the project is not even read then.
        const std::string busy = env_.hooks.ProjectClaim(p.G_ProjPath);
        // The hook answers with a message when the project is taken and with an empty string when
        // the claim succeeded.
        if (!busy.empty()) {
            leave_busy_clear();
            box(busy, 48);
            if (batch()) end_run();
            return false;
        }

        a_.err.G_RunErr = 0;
        VbpRead(p, a_.err, env_.messages, env_.hooks);
        if (a_.err.failed()) {
            leave_busy_clear();
            box(a_.err.G_RunErrText, 48);
            if (batch()) end_run();
            return false;
        }

        if (env_.hooks.FormSlctCount() == 0) {
            leave_busy_clear();
            a_.err.G_RunErrText = "生成対象のﾌｫｰﾑ系ﾓｼﾞｭｰﾙが見つかりません。" + shell().G_CrLf + "プロジェクトの指定 " +
                                  p.G_ProjPath + " が誤っているかもりません。";
            // Which form modules were passed over and why, so that a developer
            // trying the tool on an existing project learns the naming rule.
            const std::string passed = env_.hooks.FormSlctPassedOver();
            if (!passed.empty()) {
                const std::string& crlf = shell().G_CrLf;
                a_.err.G_RunErrText += crlf + crlf + "次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成の対象になりません" +
                                       "(対象となるのは、オブジェクト名が FR_ で始まるフォームとユーザドキュメントです)。" +
                                       crlf + passed;
            }
            // The messages about them come first.
            RunMessagesSay(env_.messages);
            box(a_.err.G_RunErrText, 48);
            // A later mode ends the run here as well, so only a run still in mode 0 gets to choose
            // another project.
            if (batch() || later_mode()) end_run();
            return false;
        }
        env_.hooks.FormSlctInit();
        return true;
    }

    // F: takes the next selected form and sets the paths of its companion files.
    bool form_start() {
        ProjectState& p = a_.project;
        a_.G_SmrMissing = false;
        a_.G_SmrChanged = false;
        a_.err.G_RunErr = 0;
        a_.controls.clear();
        a_.catalogue.clear();
        env_.messages.state.G_MsgMode = shell().G_Spec == "pqm" ? shell().G_Spec : "";
        RunMessagesFormStart(env_.messages.state);

        p.G_FormPath = env_.hooks.FormSlctGetItem(env_.G_NextFormIdx);
        p.G_FormPathNoExt = PathExtCut(p.G_FormPath);
        p.G_FormFile = PathFileName(p.G_FormPath);
        p.G_FormDir = p.G_FormPath.substr(0, p.G_FormPath.size() - p.G_FormFile.size());
        // From here to the end of its generation the form works from the
        // bytes it reads first of each file.
        env_.messages.files.begin_form(p.G_ProjPath + "(" + p.G_FormFile + ")");
        enter_busy();

        // In mode 0 project_start() has already logged a banner for this run, so only the
        // following forms get one of their own.
        if (mode_ == "1") {
            log(kDashes);
            log("◎ " + p.G_ProjPath + "(" + p.G_FormFile + ") の構成要素の解析処理を開始します。" +
                LogDateTime(env_.clock));
        }

        progress_help();
        env_.hooks.SetLamp(0);
        status(p.G_ProjPath + " の解析中です(10)。");

        const std::string& crlf = shell().G_CrLf;
        const std::string& product = shell().G_ProductName;
        std::string text;
        // The text doubles as the failure flag: both cases fill it, and the block below adds the
        // common closing sentence, leaves the busy state and returns false.
        if (p.G_FormPath.empty()) {
            a_.err.G_RunErr = kErrNoSelectedForm;
            text = "プロジェクトファイル " + p.G_ProjPath + " の中に " + product + " ﾌｫｰﾑ系ﾓｼﾞｭｰﾙがありません。";
        } else {
            const std::string ext = vb::UCase(PathExtGet(p.G_FormPath));
            if (ext != "FRM" && ext != "DOB") {
                a_.err.G_RunErr = kErrFormExtension;
                text = "プロジェクトファイル " + p.G_ProjPath + " の中の " + product + " ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + p.G_FormFile +
                       " の拡張子が正しくありません。" + crlf +
                       (shell().G_VbVer == "4"
                            ? "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙとしては、拡張子が FRM のフォームを指定してください。"
                            : "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙとしては、拡張子が FRM のフォーム、または拡張子が DOB "
                              "のユーザドキュメントを指定してください。");
            }
        }
        if (!text.empty()) {
            a_.err.G_RunErrText = text + crlf + crlf + "あるいは " + p.G_ProjPath +
                                  " がプロジェクトファイルでないというエラーも考えられます。";
            leave_busy();
            box(a_.err.G_RunErrText, 48);
            return false;
        }

        IniFolders& f = a_.folders;
        const std::string& folder = env_.program_folder;
        // An unset folder becomes a single backslash here, which CompanionPath() takes to mean the
        // form's own folder.
        f.G_ModPath = IniFolder(env_.hooks.IniGet("ModPath", "", folder));
        f.G_MdlPath = IniFolder(env_.hooks.IniGet("MdlPath", "", folder));
        f.G_SmrPath = IniFolder(env_.hooks.IniGet("SmrPath", "", folder));
        f.G_DocPath = IniFolder(env_.hooks.IniGet("DocPath", "", folder));
        f.G_DocVbpPath = IniFolder(env_.hooks.IniGet("DocVbpPath", "", folder));
        f.G_SkltnPath = IniFolder(env_.hooks.IniGet("SkltnPath", "", folder));
        a_.G_SmrFile = CompanionPath(env_.messages.files, f.G_SmrPath, p.G_FormPathNoExt, ".SMR");
        a_.G_ModBase = CompanionPath(env_.messages.files, f.G_ModPath, p.G_FormPathNoExt, "");
        const std::string& written = FormPathAsWritten(p, p.G_FormPath);
        // Compares addresses, not texts: when the call has handed back the very string it was
        // given, the base just found is reused, and otherwise a second one is worked out from the
        // other spelling.
        a_.mod_base_as_written =
            &written == &p.G_FormPath ? a_.G_ModBase
                                      : CompanionPath(env_.messages.files, f.G_ModPath, PathExtCut(written), "");
        return true;
    }

    // R: parses the form module into the control table.
    bool form_read() {
        ProjectState& p = a_.project;
        env_.screen.DoEvents();
        enter_busy();
        progress_help();
        status_step(20, p.G_FormFile);

        FormState& form = a_.form;
        form.G_TabItems.clear();
        form.G_TabItems.reserve(10);
        form.G_BdOnTab = form.G_EdOnTab = false;
        form.G_BdTabNo = form.G_EdTabNo = -1;
        a_.controls.G_StatusBarKind.clear();
        a_.derivations.G_RelChk.clear();
        a_.err.G_RunErr = 0;
        form.G_FormHeight = form.G_FormWidth = 0;

        FormRead(form, a_.controls, p, a_.err, env_.messages, a_.G_SeriousErr);
        if (a_.err.failed()) {
            leave_busy();
            box(a_.err.G_RunErrText, 48);
            // A batch run goes on with its other forms (run()).
            if (later_mode() && !batch()) end_run();
            return false;
        }
        // The project path is stored only once a form of it has been read, so a project that fails
        // earlier does not replace the stored one.
        if (shell().G_Spec != "pqm") env_.hooks.IniPut("Project", p.G_ProjPath, env_.program_folder);
        leave_busy();
        return true;
    }

    std::string mode_;
};

// Expects the project, form and control table that FormExtract has filled in the same state. It
// returns nothing; the outcome is left in the error fields and the counts.
class Analyze : public Stage {
public:
    explicit Analyze(AnalysisDriverEnv& env) : Stage(env) {}

    // The order matters: the virtual items go before the summary file is merged, the modules are
    // scanned with the merged items at hand, and the relations are built from the catalogue that
    // the scan was given.
    void run(const std::string& msg_mode) {
        ProjectState& p = a_.project;
        env_.messages.state.G_MsgMode = msg_mode;
        const bool msg = msg_mode == "Msg";
        enter_busy();
        progress_help();
        status_step(30, p.G_FormFile);

        drop_virtual_controls();

        progress_help();
        status_step(32, p.G_FormFile);
        env_.screen.DoEvents();
        read_summary_file();

        progress_help();
        status_step(34, p.G_FormFile);
        // Cleared here as well as in form_start(), since reading a form again skips that step and
        // the routines of the previous analysis would still be listed.
        a_.catalogue.G_RtnKey.clear();
        a_.catalogue.G_RtnName.clear();
        a_.catalogue.G_RtnKey.reserve(100);
        a_.catalogue.G_RtnName.reserve(100);

        for (const std::string& module : p.G_Module) scan_module(module, msg);

        progress_help();
        status_step(46, p.G_FormFile);
        // The busy state is lifted while the hook runs, with the caller's Operable value back in
        // place, and taken up again afterwards.
        leave_busy();
        env_.screen.QN_StatusClear();
        env_.hooks.OtrListSub();
        enter_busy();
        progress_help();
        status_step(50, p.G_FormFile);

        if (env_.messages.shell.G_TovbRun) env_.messages.shell.G_ToolMode = false;

        bool counted = false;
        // Filled by position, like the other two bundles in this class, so the order has to follow
        // the members of the struct.
        DerivationBuild build{env_.messages,    env_.hooks, a_.catalogue, a_.controls,    a_.form.G_FormBase,
                              a_.form.G_FormName, a_.items.G_ItemTotalN, a_.err, a_.G_SeriousErr,
                              a_.derivations};
        DerivedRelBuild(build);
        // A code below 0x4000, even one that is not zero, lets the analysis go on. From 0x4000 up,
        // the check relations, the duplicate test and the counts are skipped, counted stays false
        // and no completion line is logged.
        if (a_.err.G_RunErr < 0x4000) {
            RelCheckAnalyze(build);
            if (ItemNameDupChk(a_.items, a_.form.G_FormBase, env_.messages, a_.G_SeriousErr)) {
                a_.err.G_RunErr = kErrDuplicateItems;
            } else {
                PartCountsCompute(a_);
                counted = true;
                env_.screen.DoEvents();
            }
        }

        leave_busy();
        if (msg && counted) {
            log("◎ " + p.G_ProjPath + "(" + p.G_FormFile + ") の解析処理が完了しました。" + LogDateTime(env_.clock));
        }
    }

private:
    // The virtual items of an earlier merge leave the control table; the order
    // of the other records is kept.
    void drop_virtual_controls() {
        auto& records = a_.controls.G_Obj;
        // The prefix is compared in capitals, so hv_ is dropped like HV_. Records left in place
        // would stand beside those of the new merge.
        std::erase_if(records, [](const CtrlRec& rec) {
            return one_of(vb::UCase(vb::Left(rec.ObjName, 3)), {"HV_", "BV_", "EV_", "TV_"});
        });
    }

    void read_summary_file() {
        SummaryReader reader{env_.messages,
                             env_.hooks,
                             a_.G_SmrFile,
                             a_.project.G_ProjPath,
                             a_.project.G_FormFile,
                             a_.form.G_FormName,
                             a_.project.G_ProjTitle,
                             a_.form.G_BdC,
                             a_.form.G_EdC,
                             a_.controls,
                             a_.settings,
                             a_.items,
                             a_.keys,
                             a_.G_SmrMissing,
                             a_.G_SeriousErr,
                             env_.detail,
                             env_.screen.reader};
        MakeErDi(reader, a_.form.G_ItemC, a_.err.G_RunErr, &a_.smr_as_read);
        // Runs before the error test, so the form's copies match the item table even when the
        // summary file could not be used.
        ItemCountsSync(a_);
        if (!a_.err.failed()) return;

        leave_busy();
        const std::string& crlf = shell().G_CrLf;
        const std::string text =
            "総括表(SMR) " + a_.G_SmrFile + " が、まだ作成されていないので、これから作成します。" + crlf + crlf +
            "「OK」をクリックすると、表示例を参考にご意向を推測の上、総括表に仮の値を設定いたします。"
            "ただし、的外れの場合もありますから、仮の設定値のチェックをお願いいたします。" +
            crlf + crlf +
            "情報源となる表示例をまだ設定なさっていないときには､「ｷｬﾝｾﾙ」をクリックしてください。"
            "そして、一つ前の開発段階に戻って、表示例の設定をなさるようにお願いいたします。";
        constexpr Integer kStyle = 65;  // OK and Cancel, information icon
        vb::Long answer = platform::vbOK;
        if (batch()) {
            // Nobody to answer: the default button, OK, and a line in the log.
            log(MsgLogLine(text, kStyle));
        } else {
            answer = runtime::QN_MsgBox(env_.messages.box, text, kStyle, shell().QN_Title);
        }
        // Only OK goes on. The error is then cleared and G_SmrMissing set, so the analysis
        // continues as for a form whose summary file has yet to be made.
        if (answer != platform::vbOK) end_run();
        a_.err.G_RunErr = 0;
        a_.G_SmrMissing = true;
    }

    // The extension decides in three ways. Form and control files are left out silently; FRS, DBS
    // and DES are left out too, with advice to rename them; DXX and names such as E1X bring advice
    // but are still scanned below.
    void scan_module(const std::string& path, bool msg) {
        const std::string file = PathFileName(path);
        const std::string x = vb::UCase(PathExtGet(file));
        const std::string& crlf = shell().G_CrLf;
        const std::string quoted_file = "\"" + file + "\"";

        if (one_of(x, {"FRM", "DOB", "DBM", "DEM", "FPR", "PSI", "OCX", "VBX"})) return;

        if (one_of(x, {"FRS", "DBS", "DES"})) {
            // The advice depends on msg and the DES setting, but leaving the module out does not:
            // the return below applies to all three extensions.
            if (msg && !(x == "DES" && a_.settings.G_SpecVarnok)) {
                leave_busy_clear();
                box(rename_advice(crlf,
                                  quoted_file + " の拡張子を " + quoted_names("dem", "dbm", "frm") +
                                      " に変更することをお勧めいたします。"),
                    48);
                enter_busy();
            }
            progress_help();
            status_step(44, a_.project.G_FormFile);
            return;
        }

        if (msg && (x == "DXX" || numbered_model_extension(x))) {
            leave_busy_clear();
            if (x == "DXX") {
                box(rename_advice(crlf,
                                  quoted_file + " の拡張子を " + quoted_names("d01", "d02", "d03") +
                                      " などに変更することをお勧めいたします。"),
                    48);
            } else {
                box(rename_advice(crlf, "\"" + file + " の拡張子を変更することをお勧めいたします。"), 48);
            }
            enter_busy();
        }
        progress_help();
        status_step(40, file);
        env_.screen.DoEvents();

        ModuleScan scan{env_.messages, env_.hooks,  env_.screen.reader, a_.project, a_.form,       a_.controls,
                        a_.items,      a_.keys,     a_.catalogue,       a_.aliases, a_.err,        a_.G_SeriousErr};
        const std::string upper_file = vb::UCase(file);
        // The full file name selects the treatment. This group is only checked as library modules,
        // the next is checked and then read if the check passes, and others are just read, among
        // them QN_MSGL0.BAS.
        if (one_of(upper_file, {"QN_PROC.BAS", "QN_PROC.KEF", "QN_PROC.OLD", "QN_RSMR.BAS", "QN_RSMR.KEF",
                                "QN_RSMR.OLD"})) {
            LibModuleChk(scan, path, file);
        } else if (one_of(upper_file, {"ZB_STEP2.BAS", "ZB_TAN2.BAS", "RV_GAMEN.BAS", "RV_TANTA.BAS"})) {
            LibModuleChk(scan, path, file);
            if (!a_.err.failed()) ModuleRead(scan, path, file);
        } else {
            ModuleRead(scan, path, file);
        }
        if (a_.err.failed()) {
            // Every form's analysis meets the module again.  One that could not
            // be read at all is a member the run passed over.
            leave_busy_clear();
            if (a_.err.G_RunErr == kErrModuleOpen) env_.messages.state.member_skipped = true;
            MsgOncePerRun(env_.messages, a_.err.G_RunErrText, 48);
            enter_busy();
            progress_help();
            status_step(44, a_.project.G_FormFile);
            // A failed module does not stop the form. The code must be cleared, or it could be
            // taken for an error of the next module or reach the 0x4000 test in run().
            a_.err.G_RunErr = 0;
        }
    }
};

}  // namespace

void PrjFormExtract(AnalysisDriverEnv& env, const std::string& mode, const std::string& path) {
    // The path counts only in mode 0; other modes go on with the project already in the state.
    if (mode == "0") env.a.project.G_ProjPath = path;
    FormExtract(env, mode).run();
}

void PrjAnalyze(AnalysisDriverEnv& env, const std::string& msg_mode) { Analyze(env).run(msg_mode); }

// The texts are plain copies that do not follow the numbers, so this has to run after a count,
// item number or row number changes. PartPxCompute() ends with it.
void PartCountTextsRenew(AnalysisState& a) {
    PartCounts& c = a.counts;
    const FormState& f = a.form;
    const ItemTable& it = a.items;
    auto text = [](long v) { return std::to_string(v); };
    c.G_HdTxStr = text(c.G_HdTx);
    c.G_BdTxStr = text(c.G_BdTx);
    c.G_EdTxStr = text(c.G_EdTx);
    c.G_TlTxStr = text(c.G_TlTx);
    c.G_TxCStr = text(c.G_TxC);
    c.G_HdPxStr = text(c.G_HdPx);
    c.G_BdPxStr = text(c.G_BdPx);
    c.G_EdPxStr = text(c.G_EdPx);
    c.G_TlPxStr = text(c.G_TlPx);
    c.G_PxCStr = text(c.G_PxC);
    c.G_HdCStr = text(f.G_HdC);
    c.G_BdCStr = text(f.G_BdC);
    c.G_EdCStr = text(f.G_EdC);
    c.G_TlCStr = text(f.G_TlC);
    c.G_HdNStr = text(it.G_HdN);
    c.G_BdNStr = text(it.G_BdN);
    c.G_EdNStr = text(it.G_EdN);
    c.G_TlNStr = text(it.G_TlN);
    c.G_BodyRowsStr = text(a.settings.G_BodyRows);
    c.G_EBodyRowsStr = text(a.settings.G_EBodyRows);
}

// Copies one way, from the item table to the form, so a change made only on the form's side is
// lost at the next call.
void ItemCountsSync(AnalysisState& a) {
    a.form.G_HdN = a.items.G_HdN;
    a.form.G_BdN = a.items.G_BdN;
    a.form.G_EdN = a.items.G_EdN;
    a.form.G_TlN = a.items.G_TlN;
    a.form.G_ItemTotalN = a.items.G_ItemTotalN;
}

// Each part starts where the one before ends, a column taking its data rows plus one. With 7 head
// items, 10 body columns of 11 rows, 3 extended columns of 3 rows and 5 tail items, the starts are
// 0, 7, 7 + 12 * 10 = 127 and 127 + 4 * 3 = 139, and the total is 144.
void PartPxCompute(AnalysisState& a) {
    PartCounts& c = a.counts;
    const ItemTable& it = a.items;
    const FormSettings& s = a.settings;
    c.G_HdPx = 0;
    c.G_BdPx = it.G_HdN;
    c.G_EdPx = c.G_BdPx + (static_cast<vb::Long>(s.G_BodyRows) + 1) * it.G_BdN;
    c.G_TlPx = c.G_EdPx + (static_cast<vb::Long>(s.G_EBodyRows) + 1) * it.G_EdN;
    c.G_PxC = c.G_TlPx + it.G_TlN;
    PartCountTextsRenew(a);
}

// The same running sum over controls and displayed rows: 8 head controls and 10 body controls on 5
// displayed rows put the extended body at 8 + 6 * 10 = 68. It goes on to PartPxCompute(), so one
// call renews both sets of offsets and the texts.
void PartCountsCompute(AnalysisState& a) {
    PartCounts& c = a.counts;
    const FormState& f = a.form;
    const FormSettings& s = a.settings;
    c.G_HdTx = 0;
    c.G_BdTx = f.G_HdC;
    c.G_EdTx = c.G_BdTx + (static_cast<vb::Long>(s.G_BodyDspRows) + 1) * f.G_BdC;
    c.G_TlTx = c.G_EdTx + (static_cast<vb::Long>(s.G_EBodyDspRows) + 1) * f.G_EdC;
    c.G_TxC = c.G_TlTx + f.G_TlC;
    PartPxCompute(a);
}

std::string LogDateTime(const vb::Clock& clock) {
    // The clock is read once, so all fields belong to the same moment even when a minute or a day
    // ends in between.
    const vb::Date now = vb::Now(clock);
    char text[64];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日%02d:%02d", vb::Year(now), vb::Month(now), vb::Day(now),
                  vb::Hour(now), vb::Minute(now));
    return text;
}

std::string IniFolder(const std::string& value) {
    std::string folder = vb::UCase(value);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string CompanionPath(vb::FileStore& files, const std::string& folder, const std::string& form_path_no_ext, const std::string& ext) {
    const std::string file = PathFileName(form_path_no_ext) + ext;
    const std::string dir =
        folder != "\\" ? folder : form_path_no_ext.substr(0, form_path_no_ext.size() - PathFileName(form_path_no_ext).size());
    return resolve_path(files, dir) + file;
}

}  // namespace korvale::analysis
