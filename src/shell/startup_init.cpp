/*
 * Prepares a run before the main screen is used: it finds the program folder, keeps a second
 * instance out, and fills the shell values that later code reads. The folder is kept in two forms,
 * one as given for the network test and one cleaned up for building paths. StartUpInit reads the
 * edition from the ini settings first, because titles, log folder and visible controls all follow
 * from it. Either refusal leaves by throwing vb::ProgramEnd, so nothing after it runs.
 */
#include "shell/startup_init.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/control.h"
#include "runtime/message_library.h"
#include "shell/banner.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace fs = std::filesystem;

EditionTitles EditionTitlesOf(const std::string& G_Spec) {
    if (G_Spec == "pqm" || G_Spec == "uxa") return {"ｕｘａ", "ｕｘａ", "ｕｘａ"};
    return {"KORVALE", "KORVALE", "ＫＯＲＶＡＬＥ"};
}

// Only the first three letters count, in any case: "PQM-x" gives "pqm". An empty setting gives an
// empty code, which takes the default branch of each edition test.
std::string EditionCode(const std::string& spec_value) { return vb::LCase(vb::Left(spec_value, 3)); }

std::string LibFlavour(const std::string& lib_value) {
    const std::string lib = vb::LCase(lib_value);
    // An empty or unknown setting falls back to "bas".
    return lib == "kef" || lib == "bas" || lib == "old" ? lib : "bas";
}

// ---- Program folder ------------------------------------------------------------

ProgramFolder FindProgramFolder(const char* korvale_home, const std::string& executable) {
    ProgramFolder folder;
    // A variable that is set but empty counts as not set, and the executable's own folder is used.
    if (korvale_home != nullptr && *korvale_home != '\0') {
        folder.as_given = korvale_home;
    } else {
        folder.as_given = fs::path(executable).parent_path().string();
        // A bare program name has no parent path, so the current folder stands in.
        if (folder.as_given.empty()) folder.as_given = ".";
    }
    folder.path = folder.as_given;
    // Drops trailing separators of both kinds, "/opt/k//" becoming "/opt/k"; the size test keeps a
    // lone "/" from turning into an empty path.
    while (folder.path.size() > 1 && (folder.path.back() == '/' || folder.path.back() == '\\')) {
        folder.path.pop_back();
    }
    // A network path is left as typed, since making it absolute could put the current folder in
    // front of it.
    if (!platform::is_network_path(folder.as_given)) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(folder.path, ec);
        // Normalizing can leave a new trailing slash ("/opt/k/." becomes "/opt/k/"), hence the
        // second trim. If absolute() fails, the trimmed path stands.
        if (!ec) folder.path = absolute.lexically_normal().string();
        while (folder.path.size() > 1 && folder.path.back() == '/') folder.path.pop_back();
    }
    return folder;
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 != nullptr ? std::string(argv0) : std::string();
}

// ---- Single instance ------------------------------------------------------------

namespace {

// 64-bit FNV-1a, whose multiplication wraps by design. Every process must get the same value for
// the same folder, as the result becomes part of the shared socket name.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// Closing the socket frees the name for the next instance, so the lock must live as long as the
// claim is to hold.
InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

// Answers false only when the name is already bound. Any other socket failure answers true, so
// that a system without this facility can still start the program.
bool InstanceLock::claim(const std::string& program_folder) {
    if (fd_ >= 0) return true;
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(program_folder, ec);
    // Resolving links and dots lets two spellings of one folder compete for the same name; if that
    // fails, the text as given is the key.
    const std::string key = ec ? program_folder : canonical.string();

    // A name in the abstract socket namespace: it needs no file and vanishes
    // with the process that bound it.
    char name[80];
    // The user id keeps different users apart. The longest result is 35 characters, which fits
    // both this buffer and sun_path after its leading NUL.
    const int length = std::snprintf(name, sizeof name, "korvale-%u-%016llx", static_cast<unsigned>(::getuid()),
                                     static_cast<unsigned long long>(fnv1a(key)));
    // Close-on-exec keeps a program started from here from inheriting the socket and holding the
    // name after this process ends.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    // In the abstract namespace every byte within the length belongs to the name, so the length
    // stops right after the text: with user id 1000 that is 2 + 1 + 29 = 32.
    const auto address_length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), address_length) == 0) {
        fd_ = fd;
        return true;
    }
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return err != EADDRINUSE;
}

// ---- StartUpInit -------------------------------------------------------------------

namespace {

std::string with_separator(std::string folder) {
    // An empty folder stays empty; adding the slash would turn it into the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// The folder a Windows function answers, cut at its first NUL.
std::string folder_answer(std::string answer) {
    const std::size_t nul = answer.find('\0');
    if (nul != std::string::npos) answer.resize(nul);
    return with_separator(std::move(answer));
}

void set_caption(platform::Form& form, const char* name, const std::string& caption) {
    if (platform::Control* c = form.find(name)) c->Caption(caption);
}

void set_visible(platform::Form& form, const char* name, bool visible) {
    if (platform::Control* c = form.find(name)) c->Visible(visible);
}

// The difference taken to the nearest integer, halved, the remainder dropped.
int centred(int screen, int window) {
    // For a screen of 600 and a window of 401 this gives 199 / 2 = 99. A window larger than the
    // screen gets a negative position.
    const long difference = std::lround(static_cast<double>(screen - window));
    return static_cast<int>(difference / 2);
}

// Never returns. With log set the text goes through MsgBoxLog; otherwise it is shown in a box,
// which a batch run skips, leaving only the diagnostics line.
[[noreturn]] void refuse(StartUpEnv& env, const std::string& text, bool log) {
    if (env.diagnostics) *env.diagnostics << "korvale: " << vb::Replace(text, "\r\n", " ") << "\n";
    if (log) {
        analysis::MsgBoxLog(env.messages, text, 16);
    } else if (!env.shell.G_Batch) {
        runtime::QN_MsgBox(env.messages.box, text, 16, env.shell.QN_Title);
    }
    throw vb::ProgramEnd(runtime::kExitAborted);
}

}  // namespace

void StartUpInit(StartUpEnv& env) {
    runtime::ShellValues& shell = env.shell;
    StartupState& state = env.state;
    platform::Form& form = env.main_form;
    const std::string& folder = env.program_folder.path;

    // 1.
    shell.G_CrLf = "\r\n";
    state.G_DragDe = -1;

    // 2 - 4. Edition, titles, library flavour.
    shell.G_Spec = EditionCode(IniGet(env.ini, "Spec", "", folder));
    const EditionTitles titles = EditionTitlesOf(shell.G_Spec);
    shell.QN_Title = titles.QN_Title;
    shell.G_ProductName = titles.G_ProductName;
    form.Caption(titles.caption);
    shell.G_Lib = LibFlavour(IniGet(env.ini, "Lib", "", folder));

    // The log folder is settled before anything can be reported, so that a
    // refusal below is not logged into whatever folder is current.
    state.G_WinPath = folder_answer(env.windows.GetWindowsDirectory());
    shell.G_LogPath = shell.G_Spec == "pqm" ? state.G_WinPath : with_separator(folder);

    // 5. A second instance would overwrite the running one's log: it is told
    // in a box only.
    if (!env.claim_instance()) {
        refuse(env, shell.G_ProductName + " は、既に起動されています。\r\n重複して起動することはできません。", false);
    }
    // 6.
    if (platform::is_network_path(env.program_folder.as_given)) {
        // Tests the folder as given, not the cleaned-up path.
        refuse(env, "サーバなどの他のコンピュータ上の " + shell.G_ProductName + " を起動することはできません。", true);
    }

    // 7.
    shell.G_Version = "5.50";
    state.G_VersionText = VersionText(shell);
    // "5.50" gives "5", the value by which ide_titles picks the IDE window to look for.
    shell.G_VbVer = vb::Left(shell.G_Version, 1);

    // 8. The main screen by edition.
    if (shell.G_Spec == "wvk") {
        set_caption(form, "BodyC", "    明細");
        set_visible(form, "HD_DenbunC", true);
    } else {
        set_caption(form, "BodyC", "明細行数");
        set_visible(form, "HD_DenbunC", false);
    }
    if (shell.G_Spec == "pqm") {
        set_caption(form, "Prefix", "PF");
        set_caption(form, "CS_TypeNm", "項目型");
    }

    // 9. Centred on the screen.
    form.Top(centred(env.screen_height, form.Height()));
    form.Left(centred(env.screen_width, form.Width()));

    // 10, 11.
    env.BannerShow();
    if (shell.G_Spec != "pqm") {
        form.Show();
    } else {
        // In this edition the form is not shown here; its banner is hidden and its labels are made
        // visible and brought to the front.
        set_visible(form, kBannerName, false);
        for (platform::Control* c : form.controls()) {
            if (c->Kind() == platform::ControlKind::Label) {
                c->Visible(true);
                c->ZOrder(0);
            }
        }
    }

    // 12, 13.
    state.G_WinPath = folder_answer(env.windows.GetWindowsDirectory());
    if (shell.G_Spec != "pqm") {
        shell.G_LogPath = with_separator(folder);
    } else {
        shell.G_LogPath = state.G_WinPath;
        set_visible(form, "CM_SelectCm", false);
        set_visible(form, "Bar33", false);
        set_visible(form, "MN_SelectCm", false);
    }

    // 14 - 16.
    env.load_routine_list();
    env.messages.state.G_MsgMode = shell.G_Spec == "pqm" ? "pqm" : "";
    state.G_ProgPath = with_separator(folder);

    // 17.
    state.G_SysPath = folder_answer(env.windows.GetSystemDirectory());
    // A system folder whose path does not contain the Windows folder, ignoring case, is replaced
    // by the Windows folder.
    if (vb::InStr(vb::UCase(state.G_SysPath), vb::UCase(state.G_WinPath)) == 0) state.G_SysPath = state.G_WinPath;
}

}  // namespace korvale::shell
