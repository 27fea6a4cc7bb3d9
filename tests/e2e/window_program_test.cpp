// Which program a run executes.  korvale loads no window toolkit; a run for a
// person where there is a display becomes korvale-window, found in korvale's
// own folder and given the same arguments, and every other run stays in
// korvale.  Where the window program cannot be started the run goes on without
// a window, as at no display, saying why once.  The runs below use a copy of
// korvale in a folder of its own beside a stand-in window program that notes
// its arguments; no window opens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/korvale_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using korvale::test_support::KorvaleOutcome;
using korvale::test_support::ReadFileBytes;
using korvale::test_support::RunExtras;
using korvale::test_support::RunKorvale;
using Env = std::vector<std::pair<std::string, std::string>>;

// The shared libraries the dynamic loader maps for program, one line each, as
// it lists them instead of starting the program.
std::string loaded_libraries(const std::string& program, const fs::path& dir) {
    RunExtras extras;
    extras.env = {{"LD_TRACE_LOADED_OBJECTS", "1"}};
    extras.program = program;
    const KorvaleOutcome out = RunKorvale({}, dir, dir, dir / "stderr.txt", dir / "stdout.txt", extras);
    EXPECT_EQ(out.status, 0) << out.errors;
    return out.output;
}

TEST(WindowProgram, TheBatchProgramLoadsNoWindowToolkit) {
    const fs::path dir = korvale::test_support::FreshTestDir("korvale_libs_");
    const std::string korvale = loaded_libraries(KORVALE_BINARY, dir);
    // The listing is there (the code page and calendar library is loaded by every run) ...
    EXPECT_NE(korvale.find("libicuuc"), std::string::npos) << korvale;
    // ... and holds neither Qt nor the X libraries it brings.
    EXPECT_EQ(korvale.find("libQt"), std::string::npos) << korvale;
    EXPECT_EQ(korvale.find("libX11"), std::string::npos) << korvale;
#ifdef KORVALE_WINDOW_BINARY
    // The window program, built beside it, is where the toolkit is.
    const std::string window = loaded_libraries(KORVALE_WINDOW_BINARY, dir);
    EXPECT_NE(window.find("libQt6Widgets"), std::string::npos) << window;
#endif
    fs::remove_all(dir);
}

#ifdef KORVALE_WINDOW_BINARY

// A program folder holding a copy of korvale, the example project (so that a
// run that stays in korvale has a project to open) and, unless told
// otherwise, a stand-in window program that writes its arguments to
// window-args.txt and ends with status 7.  (Even root cannot execute a file
// without an execute bit, so the one left without them fails for every user.)
struct CopiedProgram {
    enum class Window { StandIn, Missing, NotExecutable, LinkToKorvale };

    explicit CopiedProgram(Window window) {
        fs::copy(KORVALE_EXAMPLES_DIR, dir, fs::copy_options::recursive);
        fs::copy_file(KORVALE_BINARY, korvale);
        if (window == Window::Missing) return;
        if (window == Window::LinkToKorvale) {
            fs::create_symlink("korvale", dir / "korvale-window");
            return;
        }
        std::ofstream(dir / "korvale-window", std::ios::binary)
            << "#!/bin/sh\n"
               "printf '%s\\n' \"$0\" \"$KORVALE_HOME\" \"$@\" > \"$KORVALE_HOME/window-args.txt\"\n"
               "exit 7\n";
        ::chmod((dir / "korvale-window").c_str(), window == Window::StandIn ? 0755 : 0644);
    }
    ~CopiedProgram() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    KorvaleOutcome run(const std::vector<std::string>& args, const Env& env) const {
        RunExtras extras;
        extras.env = env;
        extras.program = korvale.string();
        return RunKorvale(args, dir, dir, dir / "stderr.txt", dir / "stdout.txt", extras);
    }
    // What the stand-in noted: its path, KORVALE_HOME and its arguments; "" when it did not run.
    std::string window_args() const { return ReadFileBytes(dir / "window-args.txt"); }

    // Its real path, as the program finds its own folder.
    fs::path dir = fs::canonical(korvale::test_support::FreshTestDir("korvale_window_", "_" + std::to_string(++serial)));
    fs::path korvale = dir / "korvale";
    static inline int serial = 0;
};

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    Env env;
    bool becomes_window;
};

TEST(WindowProgram, ARunForAPersonAtADisplayBecomesTheWindowProgram) {
    const std::vector<RunCase> cases = {
        {"project at an X display", {"/tool", "SAMPLE.VBP"}, {{"DISPLAY", ":0"}}, true},
        {"open dialog at a Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"/tovb with a blank in the path", {"/tovb", "MY PROJECT.VBP"}, {{"DISPLAY", ":3"}}, true},
        {"batch run at a display", {"/make", "SAMPLE.VBP"}, {{"DISPLAY", ":0"}}, false},
        {"help at a display", {"/?"}, {{"DISPLAY", ":0"}}, false},
        {"unknown switch at a display", {"/bogus"}, {{"DISPLAY", ":0"}}, false},
        {"project without a display", {"/tool", "SAMPLE.VBP"}, {}, false},
        {"display variables set empty", {"/tool", "SAMPLE.VBP"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CopiedProgram program(CopiedProgram::Window::StandIn);
        const KorvaleOutcome out = program.run(c.args, c.env);
        if (c.becomes_window) {
            EXPECT_EQ(out.status, 7) << out.errors;
            std::string expected = (program.dir / "korvale-window").string() + "\n" + program.dir.string() + "\n";
            for (const std::string& a : c.args) expected += a + "\n";
            EXPECT_EQ(program.window_args(), expected);
            EXPECT_EQ(out.errors, "");
        } else {
            EXPECT_EQ(program.window_args(), "");
            EXPECT_NE(out.status, -1) << out.errors;
            EXPECT_EQ(out.errors.find("window program"), std::string::npos) << out.errors;
        }
    }
}

TEST(WindowProgram, AWindowProgramThatCannotStartLeavesTheRunAsWithoutADisplay) {
    const struct {
        CopiedProgram::Window window;
        const char* why;
    } cases[] = {
        {CopiedProgram::Window::Missing, "ファイルが見つかりません"},
        {CopiedProgram::Window::NotExecutable, "アクセスが拒否されました"},
        // It would start itself again and again.
        {CopiedProgram::Window::LinkToKorvale, "このプログラム自身です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::string> args = {"/tool", "SAMPLE.VBP"};
        const CopiedProgram headless(c.window);
        const KorvaleOutcome without_display = headless.run(args, {});
        const CopiedProgram program(c.window);
        const KorvaleOutcome at_display = program.run(args, {{"DISPLAY", ":0"}});
        const std::string said = "korvale: ウィンドウのプログラム " + (program.dir / "korvale-window").string() +
                                 " を起動できません (" + c.why + ")。ウィンドウなしで処理を続けます。\n";
        ASSERT_EQ(at_display.errors.substr(0, said.size()), said);
        // The rest is the run without a display, word for word (its folder apart).
        std::string rest = at_display.errors.substr(said.size());
        for (std::size_t at = rest.find(program.dir.string()); at != std::string::npos;
             at = rest.find(program.dir.string(), at)) {
            rest.replace(at, program.dir.string().size(), headless.dir.string());
        }
        EXPECT_EQ(rest, without_display.errors);
        EXPECT_EQ(at_display.status, without_display.status);
        EXPECT_NE(at_display.status, -1);
        EXPECT_EQ(program.window_args(), "");
    }
}

#endif

}  // namespace
