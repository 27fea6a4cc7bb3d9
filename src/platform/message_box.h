// The message box service: Show(prompt, style, caption) answers the button that
// was pressed, with Visual Basic's codes.  The style is VB's MsgBox style: the
// buttons in the low three bits, the icon in the sixteens, the default button in
// the 256s; higher bits (modality) mean nothing here.
//
// Two implementations serve tests and batch runs; the graphical front end adds
// a real one later:
//   ScriptedMessageBox  answers from a queue and records every box shown;
//   BatchMessageBox     shows nothing, answers the default button and hands each
//                       box to a sink (the run log), so a batch run never waits.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace korvale::platform {

// Answers (VbMsgBoxResult).
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Buttons (style & 7).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;

// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

// Default button.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// The answers of the box's buttons, left to right.  Button codes 6 and 7 of
// the style, which VB does not define, give the OK button alone.
std::vector<int> message_box_buttons(int style);

// The answer of the default button; a default beyond the last button is the
// first button, as Windows has it.
int message_box_default_answer(int style);

// One box as it was asked for.
struct MessageBoxRequest {
    std::string prompt;
    int style = 0;
    std::string caption;
    friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows the box modally and returns the answer (vbOK .. vbNo).
    virtual int Show(const std::string& prompt, int style, const std::string& caption) = 0;
};

// Test stand-in: answers from a queue of scripted answers; with the queue empty
// it answers the default button, as a person pressing Enter would.  An answer
// that is not one of the box's buttons is a fault of the test and throws
// std::logic_error.  Every box is recorded.
class ScriptedMessageBox : public MessageBox {
public:
    int Show(const std::string& prompt, int style, const std::string& caption) override;

    void push_answer(int answer) { answers_.push_back(answer); }
    std::size_t pending_answers() const { return answers_.size(); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    void clear_shown() { shown_.clear(); }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
};

// Batch mode: no box waits for a person.  Each box is recorded, handed to the
// sink with the answer it got (the default button), and answered.
class BatchMessageBox : public MessageBox {
public:
    using Sink = std::function<void(const MessageBoxRequest& box, int answer)>;

    BatchMessageBox() = default;
    explicit BatchMessageBox(Sink sink) : sink_(std::move(sink)) {}
    void set_sink(Sink sink) { sink_ = std::move(sink); }

    int Show(const std::string& prompt, int style, const std::string& caption) override;
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }

private:
    Sink sink_;
    std::vector<MessageBoxRequest> shown_;
};

}  // namespace korvale::platform
