#include "generate/form/gen_form_file.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

#include "analysis/analysis_driver.h"
#include "analysis/file_paths.h"
#include "analysis/form_doc_copy.h"
#include "analysis/line_reader.h"
#include "analysis/summary_load.h"
#include "generate/form/code_emitters.h"
#include "generate/form/description_rewrite.h"
#include "generate/form/procedure_merge.h"
#include "generate/library/gen_context.h"
#include "runtime/hook_check.h"
#include "runtime/system_error.h"
#include "vb/case_compare.h"
#include "vb/errors.h"
#include "vb/strings.h"
#include "vb/text_file.h"
#include "vb/file_store.h"

namespace korvale::generate::form {

namespace {

// What the code section does for a control, by its prefix.
enum class Emit { None, Body, CM, CS, FM, Form, HeadTail, MN, SSTab, TM, TX, VS };

struct Dispatch {
    std::string_view prefix;
    std::string_view merge;  // the merge prefix called before the emitter
    bool every;              // every entry (else the first of a control array only)
    Emit emit;
    bool unless_x;           // no procedures for an item whose pre-check code is "X"
};

constexpr Dispatch kDispatch[] = {
    {"BD_", "BD_", true, Emit::Body, true},      {"CM_", "CM_", false, Emit::CM, false},
    {"CS_", "CS_", false, Emit::CS, false},      {"ED_", "ED_", true, Emit::Body, true},
    {"FM_", "FM_", false, Emit::FM, false},      {"FR_", "Form_", true, Emit::Form, false},
    {"HD_", "HD_", false, Emit::HeadTail, true}, {"MN_", "MN_", false, Emit::MN, false},
    {"RV_", "RV_", false, Emit::None, false},    {"SS_", "SS_", true, Emit::SSTab, false},
    {"TL_", "TL_", false, Emit::HeadTail, true}, {"TM_", "TM_", true, Emit::TM, false},
    {"TX_", "TX_", true, Emit::TX, false},       {"VS_", "VS_", true, Emit::VS, false},
    {"ZB_", "ZB_", false, Emit::None, false},
};

const Dispatch* dispatch_of(std::string_view prefix) {
    for (const Dispatch& d : kDispatch) {
        if (d.prefix == prefix) return &d;
    }
    return nullptr;
}

constexpr vb::Long kBlack = 0;
constexpr vb::Long kRed = 255;

// One generation of a form.
class Generation {
public:
    explicit Generation(GenFormEnv& env)
        : env_(env),
          a_(env.a),
          progress_{env.hooks.HelpMsgShow, env.StatusOut, env.DoEvents},
          ctx_{env.a,
               env.shell,
               env.qnvb,
               env.messages,
               env.a.G_SeriousErr,
               env.QN_AppPath,
               env.G_WinPath,
               env.a.project.G_VbpRef1,
               env.a.project.G_VbpRef2,
               env.a.project.G_VbpRef3,
               progress_,
               {}},
          listed_before_{env.a.project.G_VbpRef1, env.a.project.G_VbpRef2, env.a.project.G_VbpRef3},
          named_(a_.project.G_ProjPath + "(" + a_.project.G_FormFile + ")"),
          path_(a_.project.G_FormPath),
          host_(analysis::resolve_path(env_.messages.files, path_)) {}

    bool run() {
        env_.project_edit.reset();
        ctx_.g.calls = MakeCallStyle(a_.form.G_FormBase, env_.shell.G_Lib, a_.catalogue.G_HasNextCtrl);

        env_.qnvb.PP.Operable = false;
        env_.MousePointer(true);
        env_.hooks.HelpMsgShow(named_ + " の構成要素を生成しています。", env_.shell.QN_Title);
        status(named_ + " の生成中です(10)。");

        if (!form_module()) return false;

        // The form is whole.  A serious error reported for it (by the analysis,
        // the summary writer or the generators) keeps it and its companions as
        // they were.
        bool form_kept = a_.G_SeriousErr;
        if (form_kept) {
            drop_outputs(ctx_.g.outputs.size());
        } else {
            const std::string& doc = a_.folders.G_DocVbpPath;
            ctx_.g.G_DocCopy = !doc.empty() && doc != "\\" && doc != "/" && vb::Mid(a_.settings.G_CheckOpt, 3, 1) == "1";
            env_.DoEvents();
            env_.companions(ctx_);
            if (a_.G_SeriousErr) {
                // A companion that could not be written: none of the form's outputs
                // replaces its file.
                form_kept = true;
                drop_outputs(ctx_.g.outputs.size());
            }
        }

        leave_busy();
        // The project file, also when a serious error is pending.
        env_.project_file(ctx_, a_.settings.G_TitleStr);
        // A form's lines in the project file belong to it: a form whose lines
        // the file lacks and cannot get keeps its files as they were.
        if (!form_kept && (ctx_.g.project_refused || a_.G_SeriousErr)) {
            form_kept = true;
            drop_outputs(ctx_.g.outputs.size());
            std::tie(a_.project.G_VbpRef1, a_.project.G_VbpRef2, a_.project.G_VbpRef3) = listed_before_;
        }

        if (!commit()) return false;
        if (!form_kept) report_merge();
        if (!form_kept && ctx_.g.G_DocCopy) documentation_copies();
        // The documentation describes the form as generated.
        if (!form_kept && vb::Left(a_.settings.G_CheckOpt, 1) == "1") env_.DocWrite(documented_controls());

        if (a_.G_SeriousErr || form_kept) {
            env_.hooks.SetLamp(1);
            env_.StatusOut(named_ + " にエラーがあります。", kRed);
            // A form kept as it was is named by its caller, on standard error
            // too; one generated in spite of an error reported before it is
            // named in the log.
            if (!form_kept)
                analysis::LogPrint(env_.messages, analysis::FormKeptLine(a_.project.G_ProjPath, a_.project.G_FormFile));
            return !form_kept;
        }
        status(named_ + " の生成処理が完了しました。");
        env_.DoEvents();
        completion_sound();
        analysis::LogPrint(env_.messages,
                           "◎ " + named_ + " の生成処理が完了しました。" + analysis::LogDateTime(env_.clock));
        return !form_kept;
    }

private:
    void status(const std::string& text) { env_.StatusOut(text, kBlack); }

    // The controls of the form as the generation wrote it: its control table
    // less the blocks the description rewrite left out, with the menus it
    // wrote in their place (as the form's next reading files them: class
    // MENU, in name order).
    analysis::ControlTable documented_controls() const {
        analysis::ControlTable table = ctx_.g.controls;
        const auto left_out = [&](const analysis::CtrlRec& rec) {
            const std::string name = vb::RTrim(rec.ObjName);
            return std::any_of(ctx_.g.controls_left_out.begin(), ctx_.g.controls_left_out.end(),
                               [&](const std::string& n) { return vb::SameUpper(n, name); });
        };
        std::erase_if(table.G_Obj, left_out);
        for (const std::string& name : ctx_.g.menus_written) {
            if (analysis::ObjExist(table, name)) continue;
            analysis::CtrlRec menu;
            menu.ObjName = vb::UCase(vb::Left(name, 3)) + vb::Mid(name, 4);
            menu.ObjFile = analysis::PathFileName(a_.project.G_FormPath);
            menu.ObjClass = "MENU";
            menu.ObjLength = 0;
            menu.ObjFrame = a_.form.G_FormName;
            const auto at = std::upper_bound(table.G_Obj.begin(), table.G_Obj.end(), menu,
                                             [](const analysis::CtrlRec& x, const analysis::CtrlRec& y) {
                                                 return vb::CompareUpper(x.ObjName, y.ObjName) < 0;
                                             });
            table.G_Obj.insert(at, std::move(menu));
        }
        return table;
    }

    void leave_busy() {
        env_.MousePointer(false);
        env_.qnvb.PP.Operable = a_.saved_operable;
        env_.hooks.HelpMsgShow("", "");
    }

    // Every way the generation stops: nothing of it reaches the disk, the
    // screen is given back, and the run ends non-zero (the next forms are
    // still generated).
    void stop(const std::string& red_status, const std::string& message) {
        drop_outputs(ctx_.g.outputs.size());
        // The framework modules this generation added to the project file are
        // not in it after all: the next form's generation adds them.
        std::tie(a_.project.G_VbpRef1, a_.project.G_VbpRef2, a_.project.G_VbpRef3) = listed_before_;
        leave_busy();
        env_.hooks.SetLamp(1);
        env_.StatusOut(red_status, kRed);
        analysis::MsgBoxLog(env_.messages, message, 16);
        env_.messages.state.output_failed = true;
    }

    static inline const std::string kFormModule = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ ";
    // The old form module kept beside the form when procedures without a mark
    // were replaced.
    static inline const std::string kOldModuleSuffix = ".korvale-old";

    void version_exit() {
        const std::string& ver = env_.shell.G_VbVer;
        stop(kFormModule + path_ + " が Visual Basic " + ver + ".0 の形式に合っていません｡ ",
             kFormModule + path_ + " が Visual Basic " + ver + ".0 の形式に合っていないため、生成処理を打ち切ります。");
    }
    void format_exit() {
        stop(kFormModule + path_ + " にフォーマットエラーがあります。",
             kFormModule + path_ + " のフォーマットエラーのため、生成処理を打ち切ります。");
    }
    // A line of the form that is not Shift-JIS: said as the analysis says one
    // in the description.
    void unreadable_exit(const vb::FileError& e) {
        const std::string unreadable = kFormModule + path_ + " の " + std::to_string(e.line()) + " 行目を読めません。";
        stop(unreadable, unreadable + env_.shell.G_CrLf + "(" + e.reason() + ")");
    }
    // The form is left as it was and the run goes on with the next form:
    // the message names the form and says so.
    void read_write_exit(const vb::FileError& e) {
        const std::string during = kFormModule + path_ + " の生成処理の最中に Read/Write エラーが発生し";
        stop(during + "ました。", during + "たため、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙとその構成要素のファイルは元のままにしました。" +
                                      env_.shell.G_CrLf + "(" + e.what() + ")");
    }

    // Drops the last n outputs opened (nothing of them is written).
    void drop_outputs(std::size_t n) {
        auto& outs = ctx_.g.outputs;
        outs.erase(outs.end() - static_cast<std::ptrdiff_t>(std::min(n, outs.size())), outs.end());
        ctx_.g.G_OutNo = nullptr;
        ctx_.g.G_OutNo2 = nullptr;
    }

    // The new form module in memory; false when the generation stopped.
    bool form_module() {
        std::optional<analysis::LineReader> in;
        try {
            in.emplace(env_.messages.files, host_);
        } catch (const vb::FileError& e) {
            stop(kFormModule + path_ + " がオープンできません。",
                 kFormModule + path_ + " がオープンできないため、生成処理を打ち切ります。" + env_.shell.G_CrLf + "(" +
                     e.reason() + ")");
            return false;
        }
        try {
            std::string first, first_raw;
            const std::string& ver = env_.shell.G_VbVer;
            const std::string version = ver == "4" ? "VERSION 4.00" : ver == "5" || ver == "6" ? "VERSION 5.00" : "";
            if (!in->next(first, first_raw) || version.empty() || vb::Len(first) < 12 ||
                vb::UCase(vb::Left(first, 12)) != version) {
                version_exit();
                return false;
            }
            // The byte forms of the whole module (and every line checked readable
            // before anything is made of it).
            analysis::LineReader scan = *in;
            for (std::string line; scan.next(line);) {
            }
            OutputSink& out = OpenOutput(ctx_, host_, scan.forms());
            out.work_path = FormWorkPath(host_);
            out.print_raw(first_raw);
        } catch (const vb::FileError& e) {
            // Only the reading of the form names a line.
            if (e.line() > 0) {
                unreadable_exit(e);
            } else {
                read_write_exit(e);
            }
            return false;
        }
        env_.DoEvents();

        OutputSink& out = ctx_.out();
        try {
            DescState desc;
            ctx_.g.controls = a_.controls;
            ctx_.g.G_MaxTabIndex = a_.form.G_MaxTabIndex;
            const DescResult described = env_.description(ctx_, *in, desc);
            if (described.exit == DescExit::Version) {
                version_exit();
                return false;
            }
            if (described.exit == DescExit::OptionButton) {
                stop("オプションボタン " + described.control + " がコントロール配列になっていません。",
                     "オプションボタン " + described.control + " がコントロール配列になっていないため、生成処理を打ち切ります。");
                return false;
            }
            env_.DoEvents();

            status(named_ + " の生成中です(20)。");
            code_head();
            MergeState& merge = merge_;
            merge.G_InNo = &*in;
            CpyDecSubFun(ctx_, merge, "");
            if (ctx_.g.controls.G_ObjC() == 0) {
                format_exit();
                return false;
            }
            if (merge.unkept_line != 0) {
                const std::string line = std::to_string(merge.unkept_line);
                stop(kFormModule + path_ + " の " + line + " 行目の条件付きコンパイルをそのまま残せません。",
                     kFormModule + path_ + " の " + line +
                         " 行目の条件付きコンパイルをそのまま残せないため、生成処理を打ち切ります。");
                return false;
            }
            // The generated procedures first, each group's apart, so that the
            // merge knows every name the generation writes before it reaches
            // the first group.
            OutputSink generated(out.path(), out.forms());
            ctx_.g.G_OutNo = &generated;
            std::vector<MergePoint> points;
            code_section(points);
            ctx_.g.G_OutNo = &out;
            merge.friends = {};
            merge.written = ProcedureNames(generated.bytes());
            for (std::size_t i = 0; i < points.size(); ++i) {
                CpyDecSubFun(ctx_, merge, points[i].prefix);
                const std::size_t end = i + 1 < points.size() ? points[i + 1].bytes : generated.bytes().size();
                out.append(generated, points[i].bytes, end, points[i].lines);
            }
            status(named_ + " の生成中です(30)。");
            CpyDecSubFun(ctx_, merge, "Zz_");
            CpyDecSubFun(ctx_, merge, "___");
            if (!in->at_end()) {
                const std::string what = env_.shell.G_VbVer == "5" || env_.shell.G_VbVer == "6"
                                             ? " に形式が異常が見つかりましたが、処理を続けます。"
                                             : " に形式が異常 (オブジェクト名に英数字以外を指定した痕跡?) "
                                               "が見つかりましたが、処理を続けます。";
                analysis::MsgBoxLog(env_.messages, kFormModule + path_ + what, 48);
            }
            if (desc.Depth != 0) {
                format_exit();
                return false;
            }
        } catch (const vb::FileError& e) {
            read_write_exit(e);
            return false;
        }
        left_out_ = DropShadowedProcedures(out);
        gone_.clear();
        bool old_gone = false;  // a procedure the old module showed is gone
        for (const std::string& name : PlaceDroppedComments(out, merge_.dropped)) {
            old_gone = true;
            // One left out in favour of a conditional one is named once, as such.
            const bool named = std::any_of(left_out_.begin(), left_out_.end(),
                                           [&](const std::string& l) { return vb::UCase(l) == vb::UCase(name); });
            if (!named) gone_.push_back(name);
        }
        backup_ = !merge_.replaced.empty() || old_gone;
        if (backup_) {
            // The developer's code that the generation replaced or dropped
            // stays at hand: the old module beside the form, replaced with it.
            try {
                auto old = std::make_unique<OutputSink>(host_ + kOldModuleSuffix);
                old->replace_bytes(env_.messages.files.read(host_));
                ctx_.g.outputs.push_back(std::move(old));
            } catch (const vb::FileError& e) {
                read_write_exit(e);
                return false;
            }
        }
        return true;
    }

    // What the merge replaced, kept without a mark, dropped or left out,
    // told once the form is replaced.
    void report_merge() {
        auto joined = [](const std::vector<std::string>& names) {
            std::string text;
            for (const std::string& name : names) text += (text.empty() ? "" : "、") + name;
            return text;
        };
        if (!merge_.kept_unmarked.empty()) {
            analysis::MsgBoxLog(env_.messages,
                                kFormModule + path_ + " のプロシジャ " + joined(merge_.kept_unmarked) +
                                    " は、生成するプロシジャがないので、そのまま残しました。",
                                64, true);
        }
        const std::string kept_old = "元のモジュールを " + path_ + kOldModuleSuffix + " に残しておきます。";
        if (!merge_.replaced.empty()) {
            analysis::MsgBoxLog(env_.messages,
                                kFormModule + path_ + " の 'HANDMADE のないプロシジャ " + joined(merge_.replaced) +
                                    " を生成したプロシジャに置き換えました。" + kept_old,
                                48, true);
        }
        if (!gone_.empty()) {
            analysis::MsgBoxLog(env_.messages,
                                kFormModule + path_ + " の 'Generated. の付いたプロシジャ " + joined(gone_) +
                                    " は、生成するプロシジャがないので、削除しました。" + kept_old,
                                48, true);
        }
        if (!left_out_.empty()) {
            analysis::MsgBoxLog(env_.messages,
                                kFormModule + path_ + " のプロシジャ " + joined(left_out_) +
                                    " は、同じ名前のプロシジャが条件付きコンパイルの中にあるので、生成しませんでした。" +
                                    (backup_ ? kept_old : ""),
                                48, true);
        }
    }

    // The attribute lines, "Option Explicit" and the notice.
    void code_head() {
        OutputSink& out = ctx_.out();
        const std::string& ver = env_.shell.G_VbVer;
        const bool doc = a_.form.G_UserDoc;
        if (ver == "4" || ver == "5" || ver == "6") out.print("Attribute VB_Name = \"" + a_.form.G_FormName + "\"");
        if (ver == "4") {
            out.print("Attribute VB_Creatable = False");
            out.print("Attribute VB_Exposed = False");
        } else if (ver == "5" || ver == "6") {
            out.print("Attribute VB_GlobalNameSpace = False");
            out.print(doc ? "Attribute VB_Creatable = True" : "Attribute VB_Creatable = False");
            out.print(doc ? "Attribute VB_PredeclaredId = False" : "Attribute VB_PredeclaredId = True");
            out.print(doc ? "Attribute VB_Exposed = True" : "Attribute VB_Exposed = False");
        }
        out.print("Option Explicit");
        out.print(kNoticeComment);
    }

    // Where the merge is called among the generated procedures: before the
    // bytes (and lines) of the generated text written so far.
    struct MergePoint {
        std::string prefix;
        std::size_t bytes;
        vb::Long lines;
    };

    // The control table in order, each control's merge point and emitter.
    void code_section(std::vector<MergePoint>& points) {
        auto merge_point = [&](std::string_view prefix) {
            points.push_back({std::string(prefix), ctx_.out().bytes().size(), ctx_.out().lines()});
        };
        bool at_user_document = false;  // the "UserDocument_" merge point is passed
        bool form_written = false;
        const std::string form_name = vb::UCase(a_.form.G_FormName);
        std::string previous, current;
        auto gen_form = [&] {
            // The form-level procedures are written once, also for a user document.
            if (form_written) return;
            form_written = true;
            env_.emitters.form(ctx_);
        };
        auto user_document_point = [&] {
            merge_point("UserDocument_");
            at_user_document = true;
            if (current == form_name) gen_form();
        };
        for (const analysis::CtrlRec& rec : ctx_.g.controls.G_Obj) {
            const std::string name = vb::UCase(vb::RTrim(rec.ObjName));
            const std::string cls = vb::UCase(rec.ObjClass);
            const bool repeat = name == previous;
            previous = current = name;
            const Dispatch* d = dispatch_of(vb::Left(name, 3));
            if (d == nullptr || (!d->every && repeat)) continue;
            if (a_.form.G_UserDoc && !at_user_document && d->merge > std::string_view("UserDocument_")) {
                user_document_point();
            }
            merge_point(d->merge);
            if (d->unless_x && analysis::ItemPreCheckGet(env_.qnvb, name) == "X") continue;
            const CodeEmitters& e = env_.emitters;
            switch (d->emit) {
                case Emit::None: break;
                case Emit::Body: e.body(ctx_, name, cls); break;
                case Emit::CM: e.cm(ctx_, name, cls, rec.ObjIndex); break;
                case Emit::CS: e.cs(ctx_, name, cls, rec.ObjIndex); break;
                case Emit::FM: e.fm(ctx_, name, cls, rec.ObjIndex); break;
                case Emit::Form:
                    if (name == form_name) gen_form();
                    break;
                case Emit::HeadTail: e.head_tail(ctx_, name, cls, rec.ObjIndex); break;
                case Emit::MN: e.mn(ctx_, name, rec.ObjIndex); break;
                case Emit::SSTab: e.sstab(ctx_, name); break;
                case Emit::TM: e.tm(ctx_, name); break;
                case Emit::TX: e.tx(ctx_, name, cls); break;
                case Emit::VS: e.vs(ctx_, name, cls); break;
            }
        }
        if (a_.form.G_UserDoc && !at_user_document) user_document_point();
    }

    // Replaces every file of the generation together; false when that failed.
    // In a run that holds its replacements to its end, the project file (and
    // its documentation copy) is left to the form's edit of it, which the run
    // applies at its end: it leaves env_.project_edit, with the text the
    // forms after this one read.
    bool commit() {
        std::optional<analysis::ProjectEdit>& edit = ctx_.g.project_edit;
        const bool held = env_.messages.files.holds_back() && edit.has_value();
        std::vector<OutputSink*> outputs;
        OutputSink* project = nullptr;
        OutputSink* doc = nullptr;
        try {
            for (const auto& out : ctx_.g.outputs) {
                out->throw_fault();
                if (held && out->path() == edit->path) {
                    project = out.get();
                } else if (held && !edit->doc_path.empty() && out->path() == edit->doc_path) {
                    doc = out.get();
                } else {
                    outputs.push_back(out.get());
                }
            }
            CommitOutputs(env_.messages.files, outputs);
        } catch (const vb::FileError& e) {
            read_write_exit(e);
            return false;
        }
        if (held && project != nullptr) {
            edit->text = project->take_bytes();
            if (doc != nullptr) edit->doc_text = doc->take_bytes();
            env_.project_edit = std::move(edit);
        }
        return true;
    }

    // The documentation copies of the replaced form and its property file.
    void documentation_copies() {
        const std::string& doc = a_.folders.G_DocVbpPath;
        analysis::FormDocCopy(env_.messages, doc, host_);
        const std::string frx = analysis::PathExtCut(path_) + ".frx";
        const std::string copy = doc + analysis::PathFileName(frx);
        vb::FileStore& files = env_.messages.files;
        if (analysis::FileExist(files, frx) &&
            vb::UCase(analysis::resolve_path(files, frx)) != vb::UCase(analysis::resolve_path(files, copy))) {
            analysis::FileCopyAttr(env_.messages, files, analysis::resolve_path(files, frx), copy);
        }
    }

    // "TADA.wav" from the Windows folder, or its "media" folder, in a run
    // started without a command line and not as a tool.
    void completion_sound() {
        if (!vb::Trim(env_.command).empty() || env_.shell.G_ToolMode) return;
        for (const std::string& wave : {env_.G_WinPath + "TADA.wav", env_.G_WinPath + "media\\TADA.wav"}) {
            if (analysis::FileExist(env_.messages.files, wave)) {
                env_.sound.PlayWave(analysis::resolve_path(env_.messages.files, wave), platform::SND_ASYNC);
                return;
            }
        }
    }

    GenFormEnv& env_;
    analysis::AnalysisState& a_;
    GenProgress progress_;
    GenContext ctx_;
    MergeState merge_;
    // What the merge left out, named once the form is replaced: the old
    // procedures dropped with nothing of their name in their place, and the
    // generated ones left out for a conditional one of their name.
    std::vector<std::string> gone_, left_out_;
    bool backup_ = false;  // the old module is kept beside the form
    std::tuple<bool, bool, bool> listed_before_;  // the framework modules the project file listed
    const std::string named_;  // "<project>(<form file>)"
    const std::string path_;   // the form module as the project names it
    const std::string host_;   // and on this host
};

}  // namespace

void GenFormEnvCheck(const GenFormEnv& env) { runtime::RequireWired("GenFormFile", env); }

std::string FormWorkPath(const std::string& form_host_path) {
    const std::string file = analysis::PathFileName(form_host_path);
    return form_host_path.substr(0, form_host_path.size() - file.size()) + analysis::PathExtCut(file) + ".F~M";
}

bool GenFormFile(GenFormEnv& env) { return Generation(env).run(); }

}  // namespace korvale::generate::form
