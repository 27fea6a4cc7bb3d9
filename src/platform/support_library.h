// The framework's support library: the Alt-key filter of a screen's buttons
// (VtqAddAltKeyCode registers a button of a form with a kind code, 2 for a plain
// command button; VtqPurgeFilterReq removes every entry of a form).  The screens
// of this program handle Alt keys through their own key routines, so the calls
// have no effect here; they are recorded, in order, for tests.
#pragma once

#include <string>
#include <vector>

namespace korvale::platform {

struct SupportCall {
    enum class Kind { AddAltKeyCode, PurgeFilterReq } kind = Kind::AddAltKeyCode;
    std::string form;
    std::string button;  // empty for a purge
    int code = 0;
    friend bool operator==(const SupportCall&, const SupportCall&) = default;
};

class SupportLibrary {
public:
    virtual ~SupportLibrary() = default;
    virtual void VtqAddAltKeyCode(const std::string& form, const std::string& button, int kind) = 0;
    virtual void VtqPurgeFilterReq(const std::string& form) = 0;
};

class RecordingSupportLibrary : public SupportLibrary {
public:
    void VtqAddAltKeyCode(const std::string& form, const std::string& button, int kind) override {
        calls_.push_back({SupportCall::Kind::AddAltKeyCode, form, button, kind});
    }
    void VtqPurgeFilterReq(const std::string& form) override {
        calls_.push_back({SupportCall::Kind::PurgeFilterReq, form, {}, 0});
    }
    const std::vector<SupportCall>& calls() const { return calls_; }

private:
    std::vector<SupportCall> calls_;
};

}  // namespace korvale::platform
