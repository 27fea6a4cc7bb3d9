/*
 * Runs the shell's start-up routine in an environment of fakes and checks what it leaves behind:
 * shell values, start-up state, log, message boxes and the main screen. The fixture uses one
 * temporary folder as both program folder and Windows folder, so a test writes the INI and adjusts
 * the fakes before it calls StartUpInit. A refused start shows a box and leaves by vb::ProgramEnd.
 * The last two tests do without the fixture: they cover the lock on a program folder and the
 * search for that folder.
 */
#include "shell/startup_init.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/desktop.h"
#include "runtime/message_library.h"
#include "shell/banner.h"
#include "shell/main_screen.h"
#include "startup_harness.h"
#include "support/shell_env_fakes.h"
#include "vb/errors.h"
#include "vb/file_store.h"

namespace korvale::shell {
namespace {

using testing::read_sjis_lines;
using testing::TempFolder;
using testing::write_sjis;

// Members are initialised in the order declared, so that order matters: folder comes before
// program, desktop before screen, the parts of the message log before m, and env last because its
// initialiser takes nearly everything above it.
struct StartUpTest : ::testing::Test {
    StartUpTest() {
        log.diagnostics = &diagnostics;
        windows.set_windows_directory(folder.str());
        windows.set_system_directory(folder.str() + "/system32");
        // The real banner routine takes the place of the harness's hook, so tests can look at the
        // banner itself. The version text is read when the hook runs, not when it is installed.
        env.BannerShow = [this] { BannerShow(screen.banner(), screen.bottom_panel(), shell, state.G_VersionText); };
        env.load_routine_list = [this] { ++routine_list_loads; };
        env.diagnostics = &diagnostics;
    }
    void ini(const std::vector<std::string>& lines) { write_sjis(folder / "KORVALE.INI", lines); }
    platform::Form& form() { return screen.form(); }
    platform::Control& control(const char* name) { return form().control(name); }

    TempFolder folder;
    ProgramFolder program{folder.str(), folder.str()};
    platform::Desktop desktop;
    MainScreen screen{desktop};
    runtime::ShellValues shell;
    StartupState state;
    IniState ini_state;
    analysis::RunLog log;
    analysis::MessageState msg_state;
    platform::ScriptedMessageBox box;
    vb::DiskFiles disk;
    analysis::MessageLog m{shell, log, msg_state, box, disk};
    platform::HostWindows windows;
    std::ostringstream diagnostics;
    int routine_list_loads = 0;
    test_support::HookLog hook_log;
    StartUpEnv env = test_support::fake_start_up_env({shell, state, ini_state, m, screen.form(), windows, program, {}, {}, {}}, hook_log);
};

// The edition uxa with no library key: its titles, the flavour BAS, and the
// version texts of the banner and the version box.
TEST_F(StartUpTest, EditionUxaWithoutLib) {
    ini({"[KORVALE]", "Spec=UXA-5"});
    StartUpInit(env);
    EXPECT_EQ(shell.G_Spec, "uxa");
    EXPECT_EQ(shell.QN_Title, "ｕｘａ");
    EXPECT_EQ(shell.G_ProductName, "ｕｘａ");
    EXPECT_EQ(form().Caption(), "ｕｘａ");
    EXPECT_EQ(shell.G_Lib, "bas");
    EXPECT_EQ(state.G_VersionText, "ｕｘａ バージョン 5.50");
    EXPECT_EQ(VersionInfoLine(shell, state.G_VersionText), "ｕｘａ バージョン 5.50   ﾗｲﾌﾞﾗﾘ: BAS");
    EXPECT_EQ(shell.G_VbVer, "5");

    VerInfShow(box, shell, state.G_VersionText);
    // A count of one also shows that StartUpInit put up no box of its own.
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].style, 64);
    EXPECT_EQ(box.shown()[0].caption, "ｕｘａ");
    // rfind from position 0 can match at the start alone, so this tests the first line and leaves
    // the rest of the text open.
    EXPECT_EQ(box.shown()[0].prompt.rfind("ｕｘａ バージョン 5.50   ﾗｲﾌﾞﾗﾘ: BAS\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "ZENTRIK.LOG"));  // the box is not logged

    // The banner: shown over the editing area with the version text.
    EXPECT_TRUE(screen.banner_visible());
    EXPECT_EQ(screen.banner().Text().rfind("\r\n  ｕｘａ バージョン 5.50\r\n", 0), 0u);
    EXPECT_EQ(screen.banner().Top(), 0);
    EXPECT_EQ(screen.banner().Height(), screen.bottom_panel().Top());
    EXPECT_EQ(screen.banner().BackColor(), 0x808000);
}

TEST_F(StartUpTest, EditionAndFlavourFromTheIniValues) {
    struct Case {
        const char* edition_code;
        const char* lib;
        const char* edition;
        const char* flavour;
        const char* title;
        const char* caption;
    };
    // The first two values go into the INI, the rest are expected. Upper case is folded in both
    // ("KEF" gives kef, "DZH" gives dzh). "wvk01" is cut to wvk, but "kef2" is not cut to kef: it
    // falls back to bas, as an empty value does.
    const Case cases[] = {
        {"pq", "KEF", "pq", "kef", "KORVALE", "ＫＯＲＶＡＬＥ"},
        {"wvk01", "kef2", "wvk", "bas", "KORVALE", "ＫＯＲＶＡＬＥ"},
        {"", "", "", "bas", "KORVALE", "ＫＯＲＶＡＬＥ"},
        {"DZH", "Old", "dzh", "old", "KORVALE", "ＫＯＲＶＡＬＥ"},
    };
    for (const Case& c : cases) {
        // Folder, screen and values are new for each case, so a result left by the case before
        // cannot satisfy the checks. The log, message state, box and Windows folders are still the
        // fixture's.
        TempFolder each;
        write_sjis(each / "KORVALE.INI", {"[KORVALE]", std::string("Spec=") + c.edition_code, std::string("Lib=") + c.lib});
        ProgramFolder folder_each{each.str(), each.str()};
        platform::Desktop d;
        MainScreen s{d};
        runtime::ShellValues values;
        StartupState st;
        IniState is;
        vb::DiskFiles disk2;
        analysis::MessageLog ml{values, log, msg_state, box, disk2};
        StartUpEnv e = test_support::fake_start_up_env({values, st, is, ml, s.form(), windows, folder_each, {}, {}, {}}, hook_log);
        StartUpInit(e);
        EXPECT_EQ(values.G_Spec, c.edition) << c.edition_code;
        EXPECT_EQ(values.G_Lib, c.flavour) << c.lib;
        EXPECT_EQ(values.QN_Title, c.title) << c.edition_code;
        EXPECT_EQ(s.form().Caption(), c.caption) << c.edition_code;
    }
}

TEST_F(StartUpTest, MainScreenByEdition) {
    ini({"[KORVALE]", "Spec=wvk"});
    StartUpInit(env);
    EXPECT_EQ(control("BodyC").Caption(), "    明細");
    EXPECT_TRUE(control("HD_DenbunC").Visible());
    EXPECT_TRUE(form().Visible());
    EXPECT_EQ(routine_list_loads, 1);
    // Program and Windows folder are the same here, so this cannot tell which one is used; the pqm
    // test separates them.
    EXPECT_EQ(shell.G_LogPath, folder.str() + "/");
    EXPECT_EQ(msg_state.G_MsgMode, "");
    EXPECT_EQ(state.G_ProgPath, folder.str() + "/");
    // Centred on the screen.
    EXPECT_EQ(form().Left(), (kScreenWidthTwips - form().Width()) / 2);
    EXPECT_EQ(form().Top(), (kScreenHeightTwips - form().Height()) / 2);
}

TEST_F(StartUpTest, EditionPqmKeepsTheBannerHiddenAndLogsInTheWindowsFolder) {
    TempFolder windows_folder;
    windows.set_windows_directory(windows_folder.str());
    windows.set_system_directory(windows_folder.str() + "/SYSTEM");
    ini({"[KORVALE]", "Spec=pqm"});
    StartUpInit(env);
    EXPECT_EQ(control("BodyC").Caption(), "明細行数");
    EXPECT_FALSE(control("HD_DenbunC").Visible());
    EXPECT_EQ(control("Prefix").Caption(), "PF");
    EXPECT_EQ(control("CS_TypeNm").Caption(), "項目型");
    EXPECT_FALSE(screen.banner_visible());
    // The hook calls BannerShow without a condition of its own, so it is that routine which must
    // leave the banner hidden, not a skipped call at start-up.
    env.BannerShow();  // as a project opening shows it: still hidden
    EXPECT_FALSE(screen.banner_visible());
    EXPECT_TRUE(control("Prefix").Visible());  // labels shown at once
    EXPECT_FALSE(control("CM_SelectCm").Visible());
    EXPECT_FALSE(control("MN_SelectCm").Visible());
    EXPECT_FALSE(control("Bar33").Visible());
    EXPECT_EQ(shell.G_LogPath, windows_folder.str() + "/");
    EXPECT_EQ(msg_state.G_MsgMode, "pqm");
    EXPECT_EQ(state.G_SysPath, windows_folder.str() + "/SYSTEM/");
}

TEST_F(StartUpTest, SystemFolderOutsideTheWindowsFolderIsTheWindowsFolder) {
    // This path does not lie below the Windows folder, so it is dropped in favour of G_WinPath. No
    // INI is written either: start-up must get through without one.
    windows.set_system_directory("/elsewhere/system32");
    StartUpInit(env);
    EXPECT_EQ(state.G_WinPath, folder.str() + "/");
    EXPECT_EQ(state.G_SysPath, state.G_WinPath);
}

// A second instance must not touch the running one's log: it is told in a box.
TEST_F(StartUpTest, SecondInstanceIsRefused) {
    env.claim_instance = [] { return false; };
    try {
        StartUpInit(env);
        FAIL() << "the second instance went on";
    } catch (const vb::ProgramEnd& end) {
        EXPECT_EQ(end.status(), runtime::kExitAborted);
    }
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, "KORVALE は、既に起動されています。\r\n重複して起動することはできません。");
    EXPECT_EQ(box.shown()[0].style, 16);
    EXPECT_FALSE(std::filesystem::exists(folder / "KORVALE.LOG"));
    EXPECT_FALSE(form().Visible());
}

TEST_F(StartUpTest, NetworkFolderIsRefusedAndLogged) {
    // The network path stands in the first field alone. The fixture's folder stays local, so the
    // log can still be written there and read back.
    ProgramFolder network{"\\\\server\\tools", folder.str()};
    StartUpEnv e = test_support::fake_start_up_env({shell, state, ini_state, m, screen.form(), windows, network, {}, {}, {}}, hook_log);
    EXPECT_THROW(StartUpInit(e), vb::ProgramEnd);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, "サーバなどの他のコンピュータ上の KORVALE を起動することはできません。");
    // Compares the whole log: the refusal is its single line, the text of the box behind "X0 ".
    EXPECT_EQ(read_sjis_lines(folder / "KORVALE.LOG"),
              std::vector<std::string>{"X0 サーバなどの他のコンピュータ上の KORVALE を起動することはできません。"});
}

TEST(InstanceLock, OneHolderPerProgramFolder) {
    TempFolder base;
    const std::filesystem::path a = base / "a";
    const std::filesystem::path b = base / "b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    // Held by pointer so that reset can destroy the holder in the middle of the test, which is
    // what frees the folder for the second lock.
    auto first = std::make_unique<InstanceLock>();
    EXPECT_TRUE(first->claim(a.string()));
    EXPECT_TRUE(first->claim(a.string()));  // the holder may ask again
    InstanceLock second;
    EXPECT_FALSE(second.claim(a.string()));
    EXPECT_FALSE(second.claim(a.string() + "/"));  // the same folder, written otherwise
    InstanceLock other;
    EXPECT_TRUE(other.claim(b.string()));
    first.reset();
    EXPECT_TRUE(second.claim(a.string()));
}

// The first argument wins unless it is null or empty; then the folder of the executable is taken.
// A trailing slash is dropped: "/opt/korvale/" gives "/opt/korvale".
TEST(ProgramFolder, HomeVariableOrTheExecutablesFolder) {
    EXPECT_EQ(FindProgramFolder("/opt/korvale/", "/usr/bin/korvale").path, "/opt/korvale");
    EXPECT_EQ(FindProgramFolder(nullptr, "/usr/local/bin/korvale").path, "/usr/local/bin");
    EXPECT_EQ(FindProgramFolder("", "/usr/local/bin/korvale").path, "/usr/local/bin");
    const ProgramFolder unc = FindProgramFolder("\\\\server\\share", "/usr/bin/korvale");
    EXPECT_EQ(unc.as_given, "\\\\server\\share");
    EXPECT_TRUE(platform::is_network_path(unc.as_given));
    // A relative value is resolved against the current directory, hence the computed expectation.
    EXPECT_EQ(FindProgramFolder("rel", "/x/korvale").path, (std::filesystem::current_path() / "rel").string());
}

}  // namespace
}  // namespace korvale::shell
