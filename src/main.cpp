// The korvale program: hands the command line to the shell's Session and turns
// the ways a run can end into an exit status.  Nothing below main() ends the
// process: the end of a run is vb::ProgramEnd with its status, an internal
// error vb::SystemError, which is shown (a batch run logs it), logged and
// answered with a non-zero status.
//
// The window toolkit lives in a program of its own, korvale-window, built from
// this file beside korvale: a batch run, and every run without a display, does
// not load it.  korvale becomes korvale-window for a run that opens the window.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/message_log.h"
#include "shell/command_line.h"
#include "shell/gen_execute.h"
#include "shell/session.h"
#include "shell/startup_init.h"
#include "vb/errors.h"
#include "vb/file_io.h"
#include "vb/file_layer.h"
#include "vb/text_file.h"
#ifdef KORVALE_WITH_WINDOW
#include "window/front_end.h"
#endif

namespace {

using namespace korvale;

#ifdef KORVALE_WINDOW_PROGRAM
// Replaces this process by the window program in the executable's folder, with
// the same arguments (argv[0] included: the window program finds the program
// folder from its own path, which is in the same folder).  Returns only when it
// cannot be started; the run then goes on here without a window, which is said
// once, since what follows would otherwise speak of a missing display.
void become_window_program(char** argv) {
    namespace fs = std::filesystem;
    const fs::path self = shell::ExecutablePath(argv[0]);
    const fs::path window = self.parent_path() / KORVALE_WINDOW_PROGRAM;
    std::error_code ec;
    std::string why;
    if (fs::equivalent(window, self, ec)) {
        why = "このプログラム自身です";  // would start itself again and again
    } else {
        ::execv(window.c_str(), argv);
        why = vb::io::errno_reason(errno);
    }
    std::cerr << "korvale: ウィンドウのプログラム " << window.string() << " を起動できません (" << why
              << ")。ウィンドウなしで処理を続けます。\n";
}
#endif

// The renames of the files a session replaced, made durable once, as it ends
// (before it goes): unsynced gets "" or "<folder>: <reason>".
struct FoldersSyncedAtEnd {
    std::unique_ptr<shell::Session>& session;
    std::string& unsynced;
    ~FoldersSyncedAtEnd() {
        if (session) unsynced = session->sync_replaced_folders();
    }
};

int run_program(int argc, char** argv, std::string& unsynced) {
    std::vector<std::string> args(argv + 1, argv + argc);
    switch (shell::ClassifyArguments(args)) {
        case shell::ArgumentsRequest::Help:
            std::cout << shell::UsageText();
            return 0;
        case shell::ArgumentsRequest::UnknownSwitch:
            std::cerr << "korvale: " << args.front() << " は知らないスイッチです。\n" << shell::UsageText();
            return 1;
        case shell::ArgumentsRequest::Run:
            break;
    }
#ifdef KORVALE_WINDOW_PROGRAM
    if (argc > 0 && shell::OpensWindow(args)) become_window_program(argv);
#endif
#ifdef KORVALE_WITH_WINDOW
    // Outlives the session, whose boxes it shows to the last.
    std::unique_ptr<window::FrontEnd> front;
#endif
    std::unique_ptr<shell::Session> session;
    const FoldersSyncedAtEnd sync_at_end{session, unsynced};
    int status = 1;
    bool ended = false;  // by the program's own end (vb::ProgramEnd)
    std::optional<vb::SystemError> system_error;
    try {
        shell::ProgramFolder folder =
            shell::FindProgramFolder(std::getenv("KORVALE_HOME"), shell::ExecutablePath(argc > 0 ? argv[0] : nullptr));
#ifdef KORVALE_WITH_WINDOW
        // A run for a person opens the window where there is a display; /make never does.
        if (shell::OpensWindow(args)) {
            front = std::make_unique<window::FrontEnd>(argc, argv);
            platform::Services services = front->make_services(folder.path, std::cerr);
            session = shell::Session::for_window(std::move(args), std::move(folder), std::cerr, std::move(services));
            front->attach(*session);
            return session->run(*front);
        }
#endif
        session = shell::Session::for_program(std::move(args), std::move(folder), std::cerr);
        return session->run();
    } catch (const vb::ProgramEnd& end) {
        // The message, if any, was shown and logged on the way.
        status = end.status();
        ended = true;
    } catch (const vb::SystemError& error) {
        system_error = error;
    } catch (const std::exception& e) {
        std::cerr << "korvale: " << e.what() << "\n";
    }
    if (!session) {
        if (system_error) std::cerr << "korvale: " << system_error->what() << "\n";
        return status;
    }
    // Messages kept for the run's end that no end of the session said; then
    // the files the run holds, replaced here when no end of the session did.
    analysis::RunMessagesSay(session->messages);
    const bool replaced = session->commit_held_files();
    if (system_error) {
        analysis::report_system_error(session->messages, *system_error, std::cerr);
        return 1;
    }
    session->close_log();
    if (!ended) return 1;
    // Files that could not be replaced, and lines of the log that were lost,
    // are a serious error of a run that went to its end.
    if (status == 0 && (!replaced || session->log.write_failure_reported)) status = shell::kExitSeriousError;
    if (status != 0 && analysis::LogOpened(session->log)) {
        std::cerr << "korvale: 終了ステータス " << status << " で終わりました。ログファイルは "
                  << session->log.path.string() << " です。\n";
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A run builds and drops texts of hundreds of kilobytes for every form: the
    // memory they took is kept for the next ones, rather than handed back to
    // the system and faulted in again page by page (which costs more than
    // writing the texts).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    vb::use_fault_layer_from_environment();
    vb::use_hold_layer_from_environment();
    // The files the run replaced are on disk already; their new names are
    // made durable once, at the end.
    std::string unsynced;
    int status = run_program(argc, argv, unsynced);
    if (!unsynced.empty()) {
        std::cerr << "korvale: 置き換えたファイルの新しい名前をディスクに書き出せません (" << unsynced
                  << ")。マシンが止まると、元の内容に戻っていることがあります。\n";
        if (status == 0) status = shell::kExitSeriousError;
    }
    return status;
}
