// The file-open dialog service: given a VB filter text ("ﾌﾟﾛｼﾞｪｸﾄ(*.VBP)|*.VBP|"),
// the folder to start in, a title and optionally the file name offered and the
// extension added to a name typed without one, it answers the chosen path or
// nothing when the person cancelled.  Only an existing file can be chosen.  The
// headless stand-in answers from a script; with none left it cancels, which is
// also what a batch run gets.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace korvale::platform {

struct OpenDialogRequest {
    std::string filter;
    std::string initial_dir;
    std::string title;
    std::string file_name;    // offered in the name box ("" none)
    std::string default_ext;  // added to a name typed without extension ("" none)
    friend bool operator==(const OpenDialogRequest&, const OpenDialogRequest&) = default;
};

class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    virtual std::optional<std::string> Show(const OpenDialogRequest& request) = 0;
    std::optional<std::string> Show(const std::string& filter, const std::string& initial_dir,
                                    const std::string& title) {
        return Show(OpenDialogRequest{filter, initial_dir, title, "", ""});
    }
};

class ScriptedOpenDialog : public OpenDialog {
public:
    using OpenDialog::Show;
    std::optional<std::string> Show(const OpenDialogRequest& request) override;

    void push_choice(std::string path) { choices_.push_back(std::move(path)); }
    void push_cancel() { choices_.push_back(std::nullopt); }
    const std::vector<OpenDialogRequest>& shown() const { return shown_; }

private:
    std::deque<std::optional<std::string>> choices_;
    std::vector<OpenDialogRequest> shown_;
};

}  // namespace korvale::platform
