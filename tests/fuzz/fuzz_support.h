// What the fuzz targets of the readers share: a scratch folder of the process,
// the message routine of the analysis with every box recorded and the run log
// switched off, and the failure report.  A failure is a sanitizer report, an
// exception that escapes a reader (the designed end of the program,
// vb::ProgramEnd, excepted) or a broken rule of the reader, which the target
// checks and reports through fail().
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/shell_hooks.h"
#include "support/analysis_messages.h"
#include "support/hook_fakes.h"
#include "vb/errors.h"

namespace korvale::fuzz {

// The process's scratch folder, made at the first call and removed at exit.
const std::filesystem::path& scratch();

// Writes bytes to the file name in the scratch folder and returns its path.
std::filesystem::path put(const std::string& name, std::string_view bytes);

// The input cut into parts at each separator line "\n--8<--\n" (so a seed can
// hold a form and its property file); missing parts are empty.
std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size, std::size_t count);
inline constexpr std::string_view kPartSeparator = "\n--8<--\n";

// The lines of bytes, each without its LF or CR LF, as the readers cut them.
std::vector<std::string> raw_lines(std::string_view bytes);

// The bytes in hexadecimal ("8A BF 41"), for reports.
std::string hex(std::string_view bytes);

// Reports a broken rule with the input's first bytes and aborts, so that
// libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const std::string& rule);

// True when text holds needle.
inline bool holds(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

// Runs one reader: an exception that escapes it is a failure.
template <class Reader>
void run_reader(const char* name, Reader&& reader) {
    try {
        reader();
    } catch (const vb::ProgramEnd&) {
        // The designed end of the program (a library module of another version).
    } catch (const std::exception& e) {
        fail(std::string(name) + ": an exception escaped the reader: " + e.what());
    } catch (...) {
        fail(std::string(name) + ": an exception escaped the reader");
    }
}

// The message routine of the analysis: boxes recorded and answered with their
// default button, no run log (its folder does not exist), hooks that do
// nothing.
struct Messages : test_support::AnalysisMessages {
    Messages();
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
};

}  // namespace korvale::fuzz
