// A program folder in a temporary folder, Shift-JIS files in it, and a whole
// Session on headless services for the start-up tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/run_log.h"
#include "platform/services.h"
#include "shell/session.h"
#include "vb/clock.h"
#include "vb/cp932.h"
#include "vb/date.h"
#include "vb/strings.h"

namespace korvale::shell::testing {

// A fresh folder per test, removed afterwards.
struct TempFolder {
    // Needs a running test, since current_test_info() is null outside one. Parameterised tests
    // have '/' in their names, which would otherwise make nested folders.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        static int serial = 0;  // several folders in one test
        // The process id keeps parallel test programs apart, and the serial keeps folders of the
        // same test apart.
        path = std::filesystem::temp_directory_path() /
               ("korvale_startup_" + std::to_string(::getpid()) + "_" + name + "_" + std::to_string(++serial));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        // Permissions come back first, because a folder that a test made read-only could not be
        // emptied. The error_code overloads report failures without throwing, which matters in a
        // destructor.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    std::filesystem::path path;
};

// Writes UTF-8 lines as Shift-JIS with CR LF.
inline void write_sjis(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += vb::utf8_to_cp932(line) + "\r\n";
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a Shift-JIS file with CR LF, in UTF-8.
inline std::vector<std::string> read_sjis_lines(const std::filesystem::path& file) {
    std::vector<std::string> lines = vb::Split(vb::cp932_to_utf8(read_bytes(file)), "\r\n");
    // The closing CR LF leaves one empty element at the end. Just that one goes, so "a\r\n\r\n"
    // gives "a" and an empty line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A whole session on headless services in a temporary program folder.
struct SessionWorld {
    explicit SessionWorld(std::vector<std::string> args = {}) {
        platform::HeadlessServices h = platform::make_headless_services();
        // The test keeps plain pointers to the services it inspects; the services themselves move
        // into the session below, so use the pointers only while the session exists.
        box = h.message_box;
        dialog = h.open_dialog;
        windows = h.windows;
        support = h.support;
        viewer = h.text_viewer;
        SessionOptions options{std::move(args), ProgramFolder{folder.str(), folder.str()}, &diagnostics, &clock};
        session = std::make_unique<Session>(std::move(options), std::move(h.services));
        // Hides a modal form at once, so that showing it returns. A test that sets its own driver
        // must close the form itself, and modal_shown is not filled then.
        session->desktop.modal_driver = [this](platform::Form& form) {
            modal_shown.push_back(form.Name());
            form.Hide();
        };
    }
    ~SessionWorld() {
        if (session) session->close_log();
    }

    std::vector<std::string> log_lines() const {
        return read_sjis_lines(folder / analysis::RunLogFileName(session->shell));
    }
    bool log_exists() const { return std::filesystem::exists(folder / analysis::RunLogFileName(session->shell)); }

    // Declared first and so destroyed last: the session goes before the clock and stream it points
    // to, and the folder is deleted after them.
    TempFolder folder;
    std::ostringstream diagnostics;
    // A date serial counts whole days and the time adds a fraction: 9:07 is 547 / 1440, about
    // 0.38.
    vb::FixedClock clock{vb::Date{vb::DateSerial(2024, 5, 6).serial + vb::TimeSerial(9, 7, 0).serial}};
    platform::ScriptedMessageBox* box = nullptr;
    platform::ScriptedOpenDialog* dialog = nullptr;
    platform::HostWindows* windows = nullptr;
    platform::RecordingSupportLibrary* support = nullptr;
    platform::RecordingTextViewer* viewer = nullptr;
    std::vector<std::string> modal_shown;
    std::unique_ptr<Session> session;
};

}  // namespace korvale::shell::testing
