/*
 * Builds the program from its services and connects its parts, then drives a run in batch, without
 * a display or at a window. The constructor creates the parts, wire() fills the function slots
 * through which they call each other, and require_wired() checks them before anything runs.
 * start() shows the main screen and lets the first timer tick fall due; when control comes back to
 * run(), the run counts as unfinished. generate_form() handles one form, and in a batch run its
 * files, project edit and documents are held under one group until the end. write_documentation()
 * then writes the documents whose groups are not excluded.
 */
#include "shell/session.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>

#include "analysis/form_reader.h"
#include "analysis/project_reader.h"
#include "generate/library/emit_helpers.h"
#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/hook_check.h"
#include "runtime/item_tables.h"
#include "shell/banner.h"
#include "shell/edit_events.h"
#include "shell/help_texts.h"
#include "shell/row_defaults.h"
#include "shell/run_end_hooks.h"
#include "shell/summary_rule_hooks.h"
#include "tools/doc/doc_write.h"
#include "vb/strings.h"
#include "vb/held_run.h"

namespace korvale::shell {

using vb::Integer;
using vb::Variant;

// ---- The program's services ---------------------------------------------------------

namespace {

// Keeps a box text of several lines on one line of the diagnostics: two lines "A" and "B" become
// "A / B".
std::string one_line(const std::string& text) { return vb::Replace(text, "\r\n", " / "); }

// Boxes of a run without a display: told, and answered by the default button.
class NoticeMessageBox : public platform::MessageBox {
public:
    explicit NoticeMessageBox(std::ostream& out) : out_(out) {}
    int Show(const std::string& prompt, int style, const std::string& caption) override {
        // The style decides which button is the default, so the caller gets an answer that the box
        // really offers.
        const int answer = platform::message_box_default_answer(style);
        out_ << "korvale: [" << caption << "] " << one_line(prompt) << "\n"
             << "korvale:   (画面がないため、Enter キーで答えたものとしました: " << answer << ")\n";
        return answer;
    }

private:
    std::ostream& out_;
};

// The open dialog of a run without a display: nothing can be chosen.
class NoticeOpenDialog : public platform::OpenDialog {
public:
    explicit NoticeOpenDialog(std::ostream& out) : out_(out) {}
    using platform::OpenDialog::Show;
    std::optional<std::string> Show(const platform::OpenDialogRequest&) override {
        out_ << "korvale: プロジェクトを選ぶ画面がありません。コマンドラインでプロジェクトを指定してください "
                "(korvale /tool <project>.VBP、バッチ処理は korvale /make <project>.VBP)。\n";
        // No value is what a cancelled dialog gives, so the caller needs no special case for a
        // missing display.
        return std::nullopt;
    }

private:
    std::ostream& out_;
};

// The text viewer of a run without a display: the log's place is told.
class NoticeTextViewer : public platform::TextViewer {
public:
    explicit NoticeTextViewer(std::ostream& out) : out_(out) {}
    bool Show(const std::string& path) override {
        out_ << "korvale: ログファイルは " << path << " です。\n";
        // True reports the log as shown, although only its path was told.
        return true;
    }

private:
    std::ostream& out_;
};

}  // namespace

platform::Services make_program_services(bool batch, const std::string& program_folder, std::ostream& diagnostics) {
    // A batch run takes its services as they come; the notice classes above serve only a run
    // without a display that is not a batch run.
    if (batch) return platform::make_batch_services(program_folder).services;
    platform::HeadlessServices h = platform::make_headless_services();
    // The folders are set through h.windows before h.services is moved out. Both name the program
    // folder.
    h.windows->set_windows_directory(program_folder);
    h.windows->set_system_directory(program_folder);
    h.services.message_box = std::make_unique<NoticeMessageBox>(diagnostics);
    h.services.open_dialog = std::make_unique<NoticeOpenDialog>(diagnostics);
    h.services.text_viewer = std::make_unique<NoticeTextViewer>(diagnostics);
    h.services.ide = std::make_unique<platform::NoVbIde>();
    h.services.fonts = std::make_unique<platform::FontconfigScreenFonts>();
    // A member of a local object is not moved by itself on return, so the move must be written
    // out.
    return std::move(h.services);
}

std::unique_ptr<Session> Session::for_program(std::vector<std::string> args, ProgramFolder folder,
                                              std::ostream& diagnostics) {
    // The arguments and the folder are read here, before the next lines move them into the
    // options.
    const bool batch = IsBatchRun(args);
    platform::Services services = make_program_services(batch, folder.path, diagnostics);
    SessionOptions options{std::move(args), std::move(folder), &diagnostics};
    auto session = std::make_unique<Session>(std::move(options), std::move(services));
    // A modal window has no person to work it: it is told and closed.
    session->desktop.modal_driver = [&diagnostics](platform::Form& form) {
        // diagnostics is captured by reference, so the stream must outlive the session.
        diagnostics << "korvale: 画面がありません。ウィンドウ「" << form.Caption() << "」は人が操作するものなので、閉じました。\n";
        // Hiding the form closes the window at once, so the run does not wait for a person.
        form.Hide();
    };
    return session;
}

std::unique_ptr<Session> Session::for_window(std::vector<std::string> args, ProgramFolder folder,
                                             std::ostream& diagnostics, platform::Services services) {
    SessionOptions options{std::move(args), std::move(folder), &diagnostics};
    // A window run follows real time, while a run without a display moves its clock forward itself
    // in start().
    options.clock_mode = platform::ClockMode::RealTime;
    return std::make_unique<Session>(std::move(options), std::move(services));
}

// ---- Construction ---------------------------------------------------------------------

namespace {

// Fills in only folders that are still empty, so values set by make_program_services or by the
// caller stay. Services whose windows object is not a HostWindows pass through unchanged.
platform::Services with_folders(platform::Services services, const std::string& folder) {
    if (auto* host = dynamic_cast<platform::HostWindows*>(services.windows.get())) {
        if (host->GetWindowsDirectory().empty()) host->set_windows_directory(folder);
        if (host->GetSystemDirectory().empty()) host->set_system_directory(folder);
    }
    return services;
}

}  // namespace

// C++ builds the members in the order of their declaration in the class, whatever the order of
// this list. Many members take references to others, so moving a declaration can hand out a
// reference to something not yet built. own_clock is made only when the options bring no clock,
// and clock then refers to it. The empty braces are function slots that wire() fills.
Session::Session(SessionOptions options_, platform::Services services_)
    : options(std::move(options_)),
      own_clock(options.clock ? nullptr : std::make_unique<vb::SystemClock>()),
      clock(options.clock ? *options.clock : *own_clock),
      services(with_folders(std::move(services_), options.program_folder.path)),
      desktop(options.clock_mode),
      messages{shell, log, a.messages, *services.message_box, files},
      message_library{shell, hooks, *services.message_box, *services.sound},
      main_screen(desktop),
      help(desktop, main_screen.form(), shell, help_state),
      run_end{shell,
              messages,
              a.project.G_ProjPath,
              command_line.command,
              *services.ide,
              *services.windows,
              *services.text_viewer,
              *services.support,
              desktop,
              help},
      form_select(desktop,
                  FormSelectHost{run_end, help,
                                 [this](const std::string& path, std::string& why) {
                                     // This body runs when the dialog calls it, not during
                                     // construction, so it reads the session's state as it is at
                                     // that time.
                                     return analysis::FormObjNameGet(
                                         path, a.form, a.project, messages, hooks,
                                         [this](const std::string& text) {
                                             runtime::QN_StatusOut(rsmr, qnvb.PP, text, 0);
                                         },
                                         &why, true);
                                 },
                                 [this] { qnvb.PP.Operable = a.saved_operable; },
                                 [this] { return main_screen.banner_visible(); }},
                  form_select_state),
      routine_list(desktop,
                   RoutineListHost{run_end, form_select, a.messages.G_MsgMode, open.G_FormsDone,
                                   command_line.G_AddIn},
                   routine_list_state),
      qnvb_context(rsmr, qnvb, message_library, *services.sound),
      rules{qnvb,       rsmr,        shell,        hooks,   *services.sound, a.settings, a.controls,
            a.form.G_BdC, a.form.G_BdN, a.form.G_EdN, a.items, a.G_SmrMissing,  open.G_JustSelected,
            [this](Integer row) { return generate::DBLengthFun(qnvb, a.settings, row); },
            {}},
      type_list(desktop, TypeListHost{main_screen.form(), qnvb.PP, *services.sound, shell.G_Spec}),
      driver_env{a,
                 messages,
                 hooks,
                 qnvb.PP,
                 analysis_screen,
                 detail,
                 clock,
                 open.G_NextFormIdx,
                 open.G_FormsDone,
                 command_line.command,
                 options.program_folder.path},
      summary_load{a, rsmr, *services.sound, qnvb, messages, hooks, detail},
      generation(*this),
      screen_hooks_env{shell, hooks, qnvb.PP, a, main_screen.form(), help_state, {}},
      main_parts(*this),
      tool_screens(*this),
      startup_env{shell,   startup, ini, messages, main_screen.form(), *services.windows, options.program_folder,
                  {},      {},      {}},
      cmdline_env{shell,
                  command_line,
                  ini,
                  messages,
                  hooks,
                  *services.open_dialog,
                  a.project.G_ProjPath,
                  options.program_folder.path,
                  {}},
      open_env{open, rsmr, qnvb.PP, analysis_driver, a.settings, {}, {}, {}, {}, {}, {}},
      timer_env{rsmr, qnvb.PP, shell, startup, open, main_screen.timer(), &desktop.pump(), {}, {}, {}, {}, {}, {}, {}} {
    command_line.command = CommandLineText(options.args);
    ini.diagnostics = options.diagnostics;
    ini.disk = &disk_files;
    // What a replacement at once found of an ended run that was not its own
    // is named as the run's other failures are, as soon as it is found.
    disk_files.name_left_files([this](const vb::replacing::LeftFile& left) {
        // Style 16 is VB's critical icon.
        analysis::MsgBoxLog(messages, vb::replacing::left_message(left), 16);
        // A file left by an earlier run counts as failed output of this run.
        messages.state.output_failed = true;
    });
    log.diagnostics = options.diagnostics;
    // Comes last, because it connects members that must all be built by now.
    wire();
}

Session::~Session() = default;

std::string Session::sync_replaced_folders() {
    // The project file is replaced at once in the folder of the held forms:
    // that folder is synced once.
    return disk_files.sync_folders_with(held_files.take_folders());
}

// Groups the environments of the main screen's handlers. drag_env refers to drag_state in this
// same object, and the drag handlers keep a pointer to drag_env, so the object must stay where it
// is for as long as the controls can raise events. The empty braces are slots that wire() fills.
MainScreenParts::MainScreenParts(Session& s)
    : window_close{s.run_end, s.message_library, s.qnvb.PP, s.main_screen.form()},
      items_env{s.qnvb_context, s.rules, s.hooks, s.main_screen},
      menus_env{s.qnvb_context, s.main_screen, s.rules, *s.services.clipboard, {}, {}, {}, {}, {}},
      toolbar_env{s.qnvb_context, s.main_screen, s.rules, {}, {}, {}},
      drag_env{s.qnvb_context, s.main_screen, s.rules, s.startup, drag_state, *s.services.message_box, s.shell,
               s.a.settings.G_SpecVarnok},
      main_env{s.shell, s.rsmr, s.qnvb, *s.services.message_box, *s.services.support, &s.desktop.pump(),
               s.options.program_folder.path, {}, {}, {}, {}, {}, {}} {}

// form_generation is given gen_form_env.project_edit, so gen_form_env has to be built before it. A
// change in the order of these members in the class would break that.
GenerationRun::GenerationRun(Session& s)
    : summary_write{s.a, s.qnvb, s.messages, {}, {}},
      gen_env{s.shell,
              s.hooks,
              s.qnvb,
              s.a,
              s.messages,
              s.open,
              s.form_select_state.G_FormsSelectedC,
              *s.services.message_box,
              &s.main_screen.form(),
              {},
              {},
              {}},
      gen_form_env{s.shell,
                   s.hooks,
                   s.qnvb,
                   s.a,
                   s.messages,
                   *s.services.sound,
                   s.clock,
                   s.command_line.command,
                   s.startup.G_WinPath,
                   s.rsmr.QN_AppPath,
                   {},
                   {},
                   {},
                   {},
                   {}},
      form_generation{s.a, s.shell, s.ini, s.messages, s.qnvb.PP, s.files, s.clock, gen_form_env.project_edit} {}

// The two dialogs come first because tool_launch takes their forms. CM_OptForm is looked up with
// find, which yields a pointer and so allows for a screen without it, while CM_MenuRepl is taken
// as a control that must exist.
ToolScreens::ToolScreens(Session& s)
    : funcdef_screen(s.desktop,
                     tools::FuncDefEnv{s.shell, s.rsmr, s.funcdef, s.message_library, *s.services.support,
                                       *s.services.windows, *s.services.clipboard, s.a.keys, s.a.G_SmrMissing,
                                       s.options.program_folder.path,
                                       [&s] { return Cancel_Event(s.rules); },
                                       {}}),
      option_f(s.desktop, tools::OptionFEnv{s.shell, s.a.settings, s.a.messages, s.a.form.G_BdN, s.a.form.G_EdN,
                                            s.rsmr, s.qnvb, *s.services.sound, *s.services.message_box,
                                            *s.services.fonts, s.detail, s.a.G_SmrMissing}),
      tool_launch{s.qnvb_context, s.shell, s.desktop, funcdef_screen.form(), option_f.form(),
                  s.main_screen.form().find("CM_OptForm")},
      menu_repl_env{menu_repl_state, s.a.project, s.shell, s.qnvb.PP, s.rsmr, s.hooks, s.messages,
                    *s.services.message_box, *s.services.open_dialog, s.desktop},
      menu_repl_run{s.qnvb_context, s.desktop, s.main_screen.form().control("CM_MenuRepl"), s.a.G_SmrChanged,
                    {}, {}, {}} {}

// Called once, from the constructor. Nearly every function stored here captures this, so the
// session must neither move nor be copied afterwards. The slots are only filled here; the work
// behind them starts with the form's first events.
void Session::wire() {
    // The functions below capture pp and main_form by reference. That binds them to the session's
    // own objects, not to these local names, so they stay valid after wire() has returned.
    runtime::QN_PP& pp = qnvb.PP;
    platform::Form& main_form = main_screen.form();
    const std::string& folder = options.program_folder.path;

    // ---- The services' own wiring ------------------------------------------------
    if (auto* batch_box = dynamic_cast<platform::BatchMessageBox*>(services.message_box.get())) {
        batch_box->set_sink(analysis::batch_box_sink(messages));
    }

    // ---- The hook table ------------------------------------------------------------
    hooks.MsgBoxLog = [this](const std::string& text, Integer style) {
        return analysis::MsgBoxLog(messages, text, style);
    };
    fill_run_end_hooks(hooks, run_end, help, form_select, routine_list);
    // The documentation of the forms generated describes the project file as
    // the run leaves it: it is written once their files are replaced.
    run_end.after_commit = [this](const std::vector<std::size_t>& kept) { write_documentation(kept); };
    hooks.CmdLinePrjGet = [this](Integer first) { return CmdLinePrjGet(cmdline_env, first); };
    hooks.ProjectClaim = [this](const std::string& path) {
        return ProjectClaim(project_lock, messages, shell.G_ProductName, path);
    };
    hooks.IniGet = [this](const std::string& key, const std::string& default_value, const std::string& in) {
        return IniGet(ini, key, default_value, in);
    };
    hooks.IniPut = [this](const std::string& key, const std::string& value, const std::string& in) {
        IniPut(ini, key, value, in);
    };
    hooks.SetLamp = [&main_form](Integer picture) {
        // The picture number is the index into the IM_Lamp stores. A number without a store leaves
        // the lamp as it is.
        if (platform::Control* store = main_form.find("IM_Lamp", picture)) {
            main_form.control("Lamp").Picture(store->Picture());
        }
    };
    hooks.PrjOpenNext = [this] { return PrjOpenNext(open_env); };
    // Writes straight into the settings dialog's control, so the rules need not know the dialog.
    rules.SetEDenbunC = [this](const std::string& text) { tool_screens.option_f.control("EDenbunC").Text(text); };
    InstallSummaryRules(hooks, rules);
    InstallTypeList(hooks, type_list);
    InstallHelpTexts(hooks, rules);
    InstallEditEvents(hooks, rules, main_form);
    // Passes on gen_env while its slots are still empty. That is enough, because the hook keeps a
    // reference and reads the slots when it is called.
    InstallScreenHooks(hooks, screen_hooks_env, generation.gen_env);

    // ---- The analysis stages and the summary table's loader and writer ----------------
    analysis_driver.PrjFormExtract = [this](const std::string& mode, const std::string& path) {
        analysis::PrjFormExtract(driver_env, mode, path);
    };
    analysis_driver.PrjAnalyze = [this](const std::string& msg_mode) { analysis::PrjAnalyze(driver_env, msg_mode); };
    detail.SetCaption = [&main_form](const std::string& caption) { main_form.control("CM_DetailF").Caption(caption); };
    detail.EnableMenu = [&main_form] { main_form.control("MN_DetailF").Enabled(true); };
    analysis_screen.reader.BannerVisible = [this] { return main_screen.banner_visible(); };
    analysis_screen.reader.QN_StatusOut = [this, &pp](const std::string& text, vb::Long colour) {
        runtime::QN_StatusOut(rsmr, pp, text, colour);
    };
    analysis_screen.QN_StatusClear = [this, &pp] { runtime::QN_StatusClear(rsmr, pp, -1); };
    analysis_screen.MousePointer = [this](bool hourglass) {
        desktop.MousePointer(hourglass ? platform::vbHourglass : platform::vbDefault);
    };
    analysis_screen.ProjectLabel = [&main_form](const std::string& caption) {
        platform::Control& label = main_form.control("FM_ProjectLabel");
        label.Caption(caption);
        // Brings the label to the front, so that no other control covers the new caption.
        label.ZOrder(0);
    };
    analysis_screen.DoEvents = [this] { desktop.DoEvents(); };
    analysis_screen.FormSlctClear = [this] { form_select.clear(); };
    // Head cells 0 and 2 are the project and the application type. Both texts are read when the
    // function is called, so they match the screen at that moment.
    generation.summary_write.project_text = [this] { return main_screen.head(0).Text(); };
    generation.summary_write.app_type_text = [this] { return main_screen.head(2).Text(); };

    // ---- The generation driver and the screen hooks ---------------------------------------
    generation.gen_env.DoEvents = [this] { desktop.DoEvents(); };
    // Leads back into the session: the hook GenExecute works on gen_env, which calls generate_form
    // for a form, and that runs form_generation with the slots filled just below.
    generation.gen_env.GenerateForm = [this](bool summary_only) { generate_form(summary_only); };
    generation.gen_env.StatusOut = [this, &pp](const std::string& text, vb::Long colour) {
        runtime::QN_StatusOut(rsmr, pp, text, colour);
    };
    generation.form_generation.SmrWrite = [this] { return analysis::SmrWrite(generation.summary_write); };
    generation.form_generation.PrjAnalyze = [this](const std::string& msg_mode) {
        analysis_driver.PrjAnalyze(msg_mode);
    };
    generation.form_generation.GenFormFile = [this] { return generate::form::GenFormFile(generation.gen_form_env); };
    // Copies the function, so it must follow the assignment to gen_env.StatusOut; placed earlier
    // it would copy an empty slot.
    generation.gen_form_env.StatusOut = generation.gen_env.StatusOut;
    generation.gen_form_env.MousePointer = [this](bool hourglass) {
        desktop.MousePointer(hourglass ? platform::vbHourglass : platform::vbDefault);
    };
    generation.gen_form_env.DoEvents = [this] { desktop.DoEvents(); };
    generation.gen_form_env.DocWrite = [this](const analysis::ControlTable& controls) {
        // The document is made now, from the state of the form just generated, and only stored.
        // Nothing is written here, since the form's files may still be dropped.
        const tools::DocEnv doc{a, shell, qnvb, messages, controls};
        generation.form_generation.docs.push_back(tools::DocMake(doc));
    };
    screen_hooks_env.QNVB_Current = [this] { return analysis::QNVB_Current(summary_load); };

    // ---- The main screen's library ----------------------------------------------------
    runtime::ScreenContext& sc = qnvb_context;
    sc.pump = &desktop.pump();
    // Plain pointers: services keeps the ownership and must live as long as the screen context.
    sc.support = services.support.get();
    sc.windows = services.windows.get();
    // Most events go through the hook table and not straight to the routine, so a replaced slot
    // takes effect here too. Current calls the loader itself.
    sc.events.Select = [this] { return Variant(hooks.PrjOpenNext()); };
    sc.events.UpdateC = [this] { return Variant(hooks.ScrAfterLoad()); };
    sc.events.UpdateE = [this] {
        hooks.ScrReadyInput();
        // ScrReadyInput has no result, so the event answers with an Empty value.
        return Variant();
    };
    sc.events.Current = [this] { return analysis::QNVB_Current(summary_load); };
    sc.events.Last = [this] { return hooks.SmrRowsRebuildA(); };
    sc.events.Next = [this] { return hooks.SmrRowsRebuildB(); };
    sc.events.Update = [this] { return Variant(hooks.GenExecute()); };
    sc.events.Close = [this] { return Variant(hooks.ProcAbort()); };
    sc.events.Init = [this] { return Variant(hooks.ScrHookTrue()); };
    sc.events.Derived = [this, &pp](const Variant& value) {
        hooks.EditMenu_Event(pp, value);
        return Variant();
    };
    // F5 stands for the button CM_DetailF.
    sc.function_key_buttons = {{platform::vbKeyF(5), &main_form.control("CM_DetailF")}};
    sc.end_on_f10 = true;
    sc.form_window = main_form.Name();
    runtime::install_qnvb_item_routines(sc);
    runtime::install_item_routines(sc);

    // ---- The main window ---------------------------------------------------------------
    attach_close_handlers(main_parts.window_close);

    // ---- The shell's own routines -----------------------------------------------------------
    main_parts.main_env.TabStop = [this](Integer from, Integer to, vb::Boolean set_in_out) {
        runtime::QN_TabStop(qnvb_context, Variant(from), Variant(to), set_in_out);
    };
    main_parts.main_env.StartUpInit = [this] { StartUpInit(startup_env); };
    main_parts.main_env.HD_AppTypeN_ListInit = [this](platform::Control& list) { HD_AppTypeN_ListInit(rules, list); };
    main_parts.main_env.TM_StartUp_Timer = [this] { TM_StartUp_Timer(timer_env); };
    main_parts.main_env.TX_CursorRest_GotFocus = [this] { runtime::CursorRestGotFocus(qnvb_context); };
    // Only stores the work; the handlers are attached when the main screen calls this slot.
    main_parts.main_env.AttachHandlers = [this] {
        AttachItemHandlers(main_parts.items_env);
        AttachMenuHandlers(main_parts.menus_env);
        AttachToolbarHandlers(main_parts.toolbar_env);
        AttachDragHandlers(main_parts.drag_env);
    };
    // The screen receives the address of main_env, so that object must outlive it. By now all the
    // slots of main_env are filled.
    main_screen.connect(&main_parts.main_env);

    // folder is copied into this function, because the capture without & takes the string itself.
    startup_env.claim_instance = [this, folder] { return instance.claim(folder); };
    startup_env.BannerShow = [this] {
        BannerShow(main_screen.banner(), main_screen.bottom_panel(), shell, startup.G_VersionText);
    };
    startup_env.load_routine_list = [this] { routine_list.form().load(); };
    startup_env.diagnostics = options.diagnostics;

    cmdline_env.hide_project_selection = [this] { main_screen.hide_project_selection(); };

    open_env.CmdLinePrjGet = [this](Integer first) { return hooks.CmdLinePrjGet(first); };
    open_env.banner_visible = [this] { return main_screen.banner_visible(); };
    // Copied from the slot filled above, so that opening a project shows the banner just as the
    // start-up does. The assignment to startup_env must come first.
    open_env.BannerShow = startup_env.BannerShow;
    open_env.show_labels = [this] { main_screen.show_labels(); };
    open_env.clear_routine_list = [this] { routine_list.clear(); };
    open_env.clear_form_selection = [this] { form_select.clear(); };

    timer_env.load_help_window = [this] { help.load(); };
    timer_env.clear_form_selection = [this] { form_select.clear(); };
    timer_env.SelectCm = [this](Integer mode) { return runtime::QN_SelectCm(qnvb_context, mode); };
    timer_env.EndCm = [this] { runtime::QN_EndCm(qnvb_context); };
    timer_env.CursorSub = [this](Integer directive) { runtime::QN_CursorSub(qnvb_context, directive); };
    timer_env.ExecuteX = [this] { return runtime::QN_ExecuteX(qnvb_context); };
    // The start-up timer also drives the scrolling of a row drag; DragMoveShow returns at once
    // when no scrolling is on.
    timer_env.DragMoveShow = [this] { DragMoveShow(main_parts.drag_env); };

    // ---- Menus, toolbar and the tools they open -----------------------------------------------
    tool_screens.menu_repl_run.MenuReplace = [this] { return tools::MenuReplace(tool_screens.menu_repl_env); };
    tool_screens.menu_repl_run.ReadFormAgain = [this] { analysis_driver.PrjFormExtract("2", ""); };
    tool_screens.menu_repl_run.HideHelp = [this] {
        // The work number is cleared before the window is hidden, so no help work stays marked as
        // open.
        help_state.G_HelpWorkId = 0;
        help.hide();
    };
    // Menu and toolbar get the same three functions, so a command does the same from either place.
    auto toggle = [this] { ItemNameDspToggle(qnvb_context, main_screen); };
    auto settings = [this] { OptionFShow(tool_screens.tool_launch); };
    auto replace_menus = [this] { MenuReplRun(tool_screens.menu_repl_run); };
    main_parts.menus_env.FuncDefShow = [this] { FuncDefShow(tool_screens.tool_launch); };
    main_parts.menus_env.OptionFShow = settings;
    main_parts.menus_env.MenuReplRun = replace_menus;
    main_parts.menus_env.VerInfShow = [this] { VerInfShow(*services.message_box, shell, startup.G_VersionText); };
    main_parts.menus_env.ItemNameDspToggle = toggle;
    main_parts.toolbar_env.MenuReplRun = replace_menus;
    main_parts.toolbar_env.OptionFShow = settings;
    main_parts.toolbar_env.ItemNameDspToggle = toggle;

    // Must stay the last step, after every slot has been assigned.
    require_wired();
}

// The check can find only functions that an environment's ForEachHook visits. A new slot therefore
// needs three changes: the member, its visit and its assignment in wire().
void Session::require_wired() const {
    using runtime::RequireWired;
    RequireWired("ShellHooks", hooks);
    RequireWired("FormSelectHost", form_select.host());
    RequireWired("RuleContext", rules);
    RequireWired("DetailFControls", detail);
    RequireWired("AnalysisScreen", analysis_screen);
    RequireWired("AnalysisDriver", analysis_driver);
    RequireWired("GenExecuteEnv", generation.gen_env);
    RequireWired("FormGenerationEnv", generation.form_generation);
    // This environment has a check of its own instead of the common one.
    generate::form::GenFormEnvCheck(generation.gen_form_env);
    RequireWired("ScreenHooksEnv", screen_hooks_env);
    RequireWired("MenuReplRunEnv", tool_screens.menu_repl_run);
    RequireWired("MainMenusEnv", main_parts.menus_env);
    RequireWired("ToolbarEnv", main_parts.toolbar_env);
    RequireWired("MainScreenEnv", main_parts.main_env);
    RequireWired("StartUpEnv", startup_env);
    RequireWired("CmdLineEnv", cmdline_env);
    RequireWired("ProjectOpenEnv", open_env);
    RequireWired("StartupTimerEnv", timer_env);
}

// ---- A run ----------------------------------------------------------------------------

namespace {

// The start-up timer's interval: its first tick falls due after it.
constexpr long long kStartUpTick = 10;

}  // namespace

void Session::start() {
    // The run mode is known before the start-up, so that its messages already
    // follow the batch rules; the project opening sets the same flags again.
    ApplyRunMode(ParseCommandLine(command_line.command), shell, command_line);
    // A batch run writes its files as it goes and replaces them at its end,
    // so that it waits for the disk once.
    if (shell.G_Batch) {
        // A value other than null in run_end.held is also what tells generate_form() that files
        // are held.
        run_end.held = &held_files;
        run_end.project_edits = &project_edits;
        run_end.disk = &disk_files;
        // From here on, reads and writes through files go to the held store. This must happen
        // before the form is shown, because the run's work can begin with the first events.
        files.use(held_files);
    }
    main_screen.form().Show();
    // Moves the clock on by 10, so the first timer tick falls due inside this call. The start-up,
    // and in a batch run the generation too, runs from there.
    desktop.pump().advance(kStartUpTick);
}

// Every path ends in end_unfinished, because a return from start() means that the run did not end
// by itself. The order of the tests matters: the batch flag is asked first, and a /make run
// reaches the second test only when that flag has been turned off.
int Session::run() {
    start();
    // The summary table now waits for a person, who is not there.
    if (shell.G_Batch)
        return end_unfinished("korvale: バッチ処理が最後まで進まずに、人の操作を待つところで止まりました。");
    // A /make run whose summary check found an error: the message library
    // turned it interactive and said why.
    if (ParseCommandLine(command_line.command).sw == RunSwitch::Make)
        return end_unfinished("korvale: 総括表のエラーのため、/make の実行を中止しました。総括表を修正してから "
                              "(画面のある所では korvale /tool <project>.VBP で修正できます)、もう一度実行してください。");
    return end_unfinished("korvale: 総括表を編集できるようになりましたが、編集には画面 (ウィンドウ) が必要です。");
}

// Does not go through start(): the loop supplies the ticks, and no held store is set up, so files
// are replaced as they are written.
int Session::run(EventLoop& loop) {
    ApplyRunMode(ParseCommandLine(command_line.command), shell, command_line);
    main_screen.form().Show();
    loop.run();
    return end_unfinished("korvale: 処理が終わる前に、ウィンドウのイベントループが終わりました。");
}

void Session::generate_form(bool summary_only) {
    // A batch run holds its files (run_end.held); a run at a window replaces
    // them as they are written.
    const bool held = run_end.held != nullptr;
    // Marks the place in the held files where this form begins, so its files can later be joined
    // or dropped without touching those of earlier forms.
    if (held) held_files.mark();
    CarriedParts carried{a, shell, ini};
    // The job carries the values from before the generation; the end of this method uses them to
    // undo changes of a failed form.
    const FormJob job{CarriedOf(carried), files.in_use(), summary_only};
    FormResult result = GenerateForm(generation.form_generation, job);
    if (!held) {
        // Without held files there is no group to succeed or fail, so the documents get kNoGroup.
        for (tools::DocFile& doc : result.docs)
            docs_pending.push_back({vb::HeldRun::kNoGroup, doc_spool.hold(std::move(doc))});
        return;
    }
    if (result.written) {
        // All files since the mark become one group. The documents and the project edit take the
        // same number, so they can later be matched to the fate of those files.
        const std::size_t group = held_files.join_since_mark();
        for (tools::DocFile& doc : result.docs) docs_pending.push_back({group, doc_spool.hold(std::move(doc))});
        if (result.project_edit) project_edits.add(group, std::move(*result.project_edit));
        return;
    }
    // Nothing was written for this form: its held files go, and its documents and project edit are
    // dropped along with the result.
    held_files.back_to_mark();
    // The framework modules its project lines added are not in the file.
    a.project.G_VbpRef1 = job.carried.project.G_VbpRef1;
    a.project.G_VbpRef2 = job.carried.project.G_VbpRef2;
    a.project.G_VbpRef3 = job.carried.project.G_VbpRef3;
}

void Session::write_documentation(const std::vector<std::size_t>& failed_groups) {
    // Leaves early, so the project's members are not read when there is nothing to write.
    if (docs_pending.empty()) return;
    // Read once for all documents, so every one of them gets the same module table.
    const std::vector<std::string> modules = analysis::VbpMembers(a.project, messages);
    const tools::DocTable module_table = tools::DocModuleTableOf(shell, modules);
    for (PendingDoc& d : docs_pending) {
        // With pending groups 0, 1 and 2 and a list holding 1, the documents of 0 and 2 are
        // written.
        if (std::find(failed_groups.begin(), failed_groups.end(), d.group) != failed_groups.end()) continue;
        // Taken out, so that its reports are freed once written.
        tools::DocSpool::Held doc = std::move(d.doc);
        try {
            doc_spool.restore(doc);
        } catch (const vb::FileError& e) {
            tools::DocWriteFailed(doc.doc.path, e, shell, messages);
            // One document that cannot be brought back is reported, and the others are still
            // written.
            continue;
        }
        tools::DocFinish(doc.doc, module_table, shell, messages);
    }
    // Documents passed over are forgotten here as well, so a second call finds nothing to do.
    docs_pending.clear();
    doc_spool.clear();
}

// The common end of a run that did not finish: it tells the reason, logs the abort, closes the
// session and gives the exit code for an abort. The steps keep this order so that the log entry is
// made before SessionFinish ends the session.
int Session::end_unfinished(const char* why) {
    // The stream is optional; without one, the reason is not told here.
    if (options.diagnostics) *options.diagnostics << why << "処理はここで終わります。\n";
    // With 5 forms selected and 2 done, 3 are reported as left.
    const auto forms_left = static_cast<vb::Integer>(form_select_state.G_FormsSelectedC - open.G_FormsDone);
    analysis::LogAbort(messages, a.project.G_ProjPath, forms_left);
    // A /make run that a summary check made interactive tells its abort too.
    if (!shell.G_Batch && ParseCommandLine(command_line.command).sw == RunSwitch::Make)
        analysis::TellAbort(messages, a.project.G_ProjPath, forms_left);
    // False asks for the log not to be shown.
    hooks.SessionFinish(false);
    return runtime::kExitAborted;
}

}  // namespace korvale::shell
