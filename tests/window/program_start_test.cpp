// The window program started as a person starts it, again and again, under a
// window manager: each start must put the form selection on the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "shell/startup_harness.h"
#include "window_run.h"

namespace korvale::window {
namespace {

using shell::testing::TempFolder;
using Clock = std::chrono::steady_clock;

// Starts the window program fifty times as separate processes, up to four at once, and polls the X
// server for the title of its form selection. Each Start owns one process with its folders, and
// the test loop keeps the running ones in a list. An entry leaves the list once its dialog shows,
// its process ends or its time runs out, and its destructor then kills and reaps what still runs.
constexpr const char* kSelectionTitle = "生成処理の対象となるﾌｫｰﾑ系ﾓｼﾞｭｰﾙの選択";

// One run of korvale-window /tool SAMPLE.VBP on a copy of the example, with a program folder of its own.
struct Start {
    explicit Start(int n) : number(n) {
        std::filesystem::copy(KORVALE_EXAMPLES_DIR, project.path, std::filesystem::copy_options::recursive);
        const std::string vbp = (project.path / "SAMPLE.VBP").string();
        const std::string out = (home.path / "output.txt").string();
        pid = ::fork();
        if (pid == 0) {
            ::setenv("KORVALE_HOME", home.path.c_str(), 1);
            // Both streams share one open file and so one offset: error text lands after what was
            // printed, not over it.
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(KORVALE_WINDOW_BINARY, "korvale-window", "/tool", vbp.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Taken after the copying and the fork, so the time measured leaves out the preparation of
        // the folders.
        began = Clock::now();
    }
    ~Start() { stop(); }
    void stop() {
        // After a reaped process pid is -1, and kill with -1 would signal every process the user
        // may signal.
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string output() const {
        std::ifstream in(home.path / "output.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int number;
    TempFolder project;
    TempFolder home;
    pid_t pid = -1;
    Clock::time_point began;
};

TEST(WindowProgram, EveryStartUnderAWindowManagerShowsTheFormSelection) {
    if (!window_manager()) GTEST_SKIP() << "no window manager (openbox) on this machine";
    testing::XConnection x;
    ASSERT_TRUE(x.ok());

    // A few at a time: a start that hangs waits for ever, one that works shows
    // the dialog within seconds even on a busy machine.
    constexpr int kStarts = 50;
    constexpr int kAtOnce = 4;
    // Were every start to hang, 50 starts four at a time would make 13 rounds of 20 s, about 260
    // s.
    constexpr auto kLimit = std::chrono::seconds(20);
    // A list builds each Start in place and never moves it; a copied one would kill the same
    // process from its destructor.
    std::list<Start> running;
    std::vector<std::string> failures;
    int started = 0;
    Clock::duration slowest{};
    while (started < kStarts || !running.empty()) {
        while (started < kStarts && static_cast<int>(running.size()) < kAtOnce) running.emplace_back(++started);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (auto it = running.begin(); it != running.end();) {
            const std::vector<std::string> titles = x.shown_titles(it->pid);
            const bool shown = std::find(titles.begin(), titles.end(), kSelectionTitle) != titles.end();
            int status = 0;
            // WNOHANG returns 0 while the process runs, so one slow start does not hold up the
            // polling of the others.
            const bool ended = !shown && ::waitpid(it->pid, &status, WNOHANG) == it->pid;
            // The process is reaped already: stop() must not signal a number the system may have
            // given to another.
            if (ended) it->pid = -1;
            const auto took = Clock::now() - it->began;
            if (shown) {
                slowest = std::max(slowest, took);
            } else if (ended) {
                // Failures are gathered, not asserted here, so the remaining starts still run.
                failures.push_back("start " + std::to_string(it->number) + " ended before the dialog: " + it->output());
            } else if (took > kLimit) {
                std::string seen;
                for (const std::string& t : titles) seen += " [" + t + "]";
                failures.push_back("start " + std::to_string(it->number) + ": no form selection after " +
                                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(took).count()) +
                                   " s; shown:" + seen);
            } else {
                ++it;
                continue;
            }
            it = running.erase(it);
        }
    }
    EXPECT_THAT(failures, ::testing::IsEmpty());
    std::cout << "slowest start to the form selection: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms\n";
}

}  // namespace
}  // namespace korvale::window
