// The text viewer that shows the run log at the end of a run (Notepad on
// Windows).  The viewer program is started with an argument vector, never
// through a shell, and is not waited for: the run ends while it stays open.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace korvale::platform {

class TextViewer {
public:
    virtual ~TextViewer() = default;
    // Starts the viewer on the file; true when the program was started.
    virtual bool Show(const std::string& path) = 0;
};

// Starts command[0] (looked up in PATH) with the rest of command and the file
// as arguments.  The file is passed as one argument exactly as given, except
// that a name beginning with "-" gets "./" before it so that no viewer reads it
// as an option.
class SpawnTextViewer : public TextViewer {
public:
    explicit SpawnTextViewer(std::vector<std::string> command = default_command());
    ~SpawnTextViewer() override;
    SpawnTextViewer(const SpawnTextViewer&) = delete;
    SpawnTextViewer& operator=(const SpawnTextViewer&) = delete;

    bool Show(const std::string& path) override;
    // Why the last Show failed ("xdg-open: No such file or directory").
    const std::string& last_error() const { return last_error_; }
    // Waits for every viewer started so far (tests; the program never does).
    void wait_all();

    static std::vector<std::string> default_command() { return {"xdg-open"}; }

private:
    void reap_finished();

    std::vector<std::string> command_;
    std::vector<pid_t> children_;
    std::string last_error_;
};

// Test stand-in: records the files it was asked to show.
class RecordingTextViewer : public TextViewer {
public:
    bool Show(const std::string& path) override {
        shown_.push_back(path);
        return succeed_;
    }
    void set_succeed(bool succeed) { succeed_ = succeed; }
    const std::vector<std::string>& shown() const { return shown_; }

private:
    std::vector<std::string> shown_;
    bool succeed_ = true;
};

}  // namespace korvale::platform
