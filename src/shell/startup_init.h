// Program-wide initialisation (StartUpInit), run once by the main screen's
// load: the edition and the library flavour from the INI file, the product
// title and captions of the edition, the refusal of a second instance and of a
// start from a network folder, the version texts, the main screen adapted to
// the edition, the main window centred and shown with the start-up banner, and
// the folders the rest of the program uses.
//
// On Linux (see the README):
//   - the program folder is the folder named by KORVALE_HOME, else the folder
//     of the korvale executable;
//   - the Windows and the system folder are both the program folder;
//   - a second instance is a second run on the same program folder by the same
//     user, while the first one runs;
//   - a network folder is a program folder given as a UNC path (two
//     backslashes first); folders mounted from the network count as local, as
//     a mapped drive letter does on Windows.
#pragma once

#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>

#include "analysis/message_log.h"
#include "platform/form.h"
#include "platform/windows_api.h"
#include "runtime/shell_hooks.h"
#include "shell/ini_file.h"
#include "vb/variant.h"

namespace korvale::shell {

using vb::Boolean;
using vb::Integer;
using vb::Single;

// Start-up values of the shell that ShellValues does not hold.
struct StartupState {
    std::string G_VersionText;  // QN_Title & " バージョン " & G_Version
    std::string G_WinPath;      // Windows folder, ending in a separator
    std::string G_SysPath;      // system folder (G_WinPath when not inside it)
    std::string G_ProgPath;     // program folder, ending in a separator
    Integer G_DragDe = -1;      // body row being dragged (-1 none)
    Single G_DragEdge = 0;      // lower edge of the shown body rows (twips)
};

// Titles of an edition.
struct EditionTitles {
    std::string QN_Title;       // title of the message boxes
    std::string G_ProductName;  // product name inside messages
    std::string caption;        // caption of the main window
};
EditionTitles EditionTitlesOf(const std::string& G_Spec);

// The edition code of an INI Spec value: its first three characters in lower case.
std::string EditionCode(const std::string& spec_value);
// The library flavour of an INI Lib value: "kef", "bas" or "old"; anything else "bas".
std::string LibFlavour(const std::string& lib_value);

// ---- Program folder ------------------------------------------------------------

struct ProgramFolder {
    std::string as_given;  // the folder as named (KORVALE_HOME or the executable's folder)
    std::string path;      // the host folder, without a trailing separator
};
// KORVALE_HOME when it is set and not empty, else the folder of executable.
ProgramFolder FindProgramFolder(const char* korvale_home, const std::string& executable);
// The path of the running program (/proc/self/exe), or argv0 when unreadable.
std::string ExecutablePath(const char* argv0);

// ---- Single instance ------------------------------------------------------------

// Holds the program folder for this run: a second claim of the same folder
// (by any process of the same user) fails while the first holder lives.
// Released with the object, or when the process ends in any way.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // True when this run now holds the folder (or already held it); false
    // when another run holds it.  A system that cannot tell lets the run go on.
    bool claim(const std::string& program_folder);

private:
    int fd_ = -1;
};

// ---- StartUpInit -------------------------------------------------------------------

// Main window caption by edition, and the virtual screen the window is
// centred on (twips).
inline constexpr int kScreenWidthTwips = 15360;
inline constexpr int kScreenHeightTwips = 11520;

struct StartUpEnv {
    runtime::ShellValues& shell;
    StartupState& state;
    IniState& ini;
    analysis::MessageLog& messages;     // MsgBoxLog; its state's G_MsgMode
    platform::Form& main_form;          // FR_QNVB
    platform::WindowsApi& windows;
    const ProgramFolder& program_folder;
    std::function<bool()> claim_instance;
    std::function<void()> BannerShow;
    std::function<void()> load_routine_list;  // the routine-list form, loaded hidden
    std::ostream* diagnostics = nullptr;              // refusals are also told here
    int screen_width = kScreenWidthTwips;
    int screen_height = kScreenHeightTwips;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, StartUpEnv>
void ForEachHook(Env& env, Visit&& visit) {
    visit("claim_instance", env.claim_instance);
    visit("BannerShow", env.BannerShow);
    visit("load_routine_list", env.load_routine_list);
}

// Throws vb::ProgramEnd after the refusal of a second instance or of a
// network folder.
void StartUpInit(StartUpEnv& env);

inline Boolean BatchModeGet(const runtime::ShellValues& shell) { return shell.G_Batch; }

}  // namespace korvale::shell
