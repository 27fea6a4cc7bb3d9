// IBus with its Anthy engine for the window tests, as a Japanese desktop has
// them: a daemon of the test's own on a private address, its settings, cache
// and socket in a folder of its own (the machine's and the person's IBus are
// never touched), Anthy chosen and set to compose hiragana.  Qt programs made
// after it started load Qt's IBus plugin and talk to it.  ready() is false,
// with why(), where the machine has no IBus or no Anthy.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace korvale::window::testing {

class InputMethodDaemon {
public:
    // settings: more lines of Anthy's settings ("behavior-on-focus-out=1").
    explicit InputMethodDaemon(const std::string& settings = "") {
        for (const char* needed : {kDaemon, kClient, kAnthy}) {
            if (::access(needed, F_OK) != 0) {
                why_ = std::string("no ") + needed + " here (Debian's ibus and ibus-anthy)";
                return;
            }
        }
        char folder[] = "/tmp/korvale-ibus-XXXXXX";
        if (!::mkdtemp(folder)) {
            why_ = "no temporary folder for IBus";
            return;
        }
        folder_ = folder;
        // Anthy starts in Latin letters unless told otherwise.
        std::filesystem::create_directories(folder_ / "config/glib-2.0/settings");
        std::ofstream(folder_ / "config/glib-2.0/settings/keyfile")
            << "[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n" << settings;
        address_ = "unix:path=" + (folder_ / "bus").string();
        make_environment();
        start_daemon();
        if (daemon_ <= 0) return;
        // The daemon is up when it answers; Anthy (a Python program it starts) once it is the engine.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(daemon_, nullptr, WNOHANG) == daemon_) {
                daemon_ = -1;
                why_ = "ibus-daemon ended at its start";
                return;
            }
            client({"engine", "anthy"});
            if (client({"engine"}) == "anthy\n") {
                // Qt's plugin finds the daemon by the address file in the settings folder.
                for (const char* name : {"QT_IM_MODULE", "XDG_CONFIG_HOME"}) {
                    if (const char* value = ::getenv(name)) saved_.emplace_back(name, value);
                }
                ::setenv("QT_IM_MODULE", "ibus", 1);
                ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why_ = "IBus did not take the Anthy engine";
    }
    ~InputMethodDaemon() {
        if (ready_) {
            ::unsetenv("QT_IM_MODULE");
            ::unsetenv("XDG_CONFIG_HOME");
            for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (daemon_ > 0) {
            // The daemon and what it started (Anthy) are one process group: all of it goes.
            ::kill(-daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (::kill(-daemon_, 0) == 0 && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (::kill(-daemon_, 0) == 0) ::kill(-daemon_, SIGKILL);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    InputMethodDaemon(const InputMethodDaemon&) = delete;
    InputMethodDaemon& operator=(const InputMethodDaemon&) = delete;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }

private:
    static constexpr const char* kDaemon = "/usr/bin/ibus-daemon";
    static constexpr const char* kClient = "/usr/bin/ibus";
    static constexpr const char* kAnthy = "/usr/share/ibus/component/anthy.xml";

    // The test's environment, less its session bus, with the private folder;
    // the system's Python first (Anthy's engine is a Python program, and a
    // Python of a developer's own lacks IBus's bindings).
    void make_environment() {
        const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "PATH" || name == "XDG_CONFIG_HOME" || name == "XDG_CACHE_HOME" || name == "GSETTINGS_BACKEND" ||
                name == "IBUS_ADDRESS" || name == "DBUS_SESSION_BUS_ADDRESS" || name == "QT_IM_MODULE") {
                continue;
            }
            environment_.push_back(entry);
        }
        environment_.push_back("PATH=/usr/bin:/bin:" + path);
        environment_.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
        environment_.push_back("XDG_CACHE_HOME=" + (folder_ / "cache").string());
        environment_.push_back("GSETTINGS_BACKEND=keyfile");
        environment_.push_back("IBUS_ADDRESS=" + address_);
    }

    // Runs program with the environment; what it wrote to its standard output.
    pid_t spawn(const std::vector<std::string>& args, int out, bool own_group) {
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment_) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (own_group) {
                ::setpgid(0, 0);
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // it goes with the test, however the test ends
            }
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(out >= 0 ? out : null, 1);
            ::dup2(null, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }

    void start_daemon() {
        daemon_ = spawn({kDaemon, "--panel=disable", "--emoji-extension=disable", "--config=disable", "--cache=none",
                         "--address=" + address_},
                        -1, true);
        if (daemon_ <= 0) {
            daemon_ = -1;
            why_ = "ibus-daemon did not start";
            return;
        }
        ::setpgid(daemon_, daemon_);  // in the parent too, before anyone signals the group
    }

    std::string client(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) return "";
        std::vector<std::string> all{kClient};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t pid = spawn(all, fds[1], false);
        ::close(fds[1]);
        std::string out;
        char buffer[256];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        return out;
    }

    std::filesystem::path folder_;
    std::string address_;
    std::vector<std::string> environment_;
    std::vector<std::pair<std::string, std::string>> saved_;  // the test's own settings of what it changed
    pid_t daemon_ = -1;
    bool ready_ = false;
    std::string why_;
};

}  // namespace korvale::window::testing
