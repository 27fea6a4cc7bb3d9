// The screen fonts installed on the machine, in the order the system lists
// them (VB's Screen.Fonts), for the font lists of the settings dialog.
//
// On Linux the list comes from fontconfig: every family name of every
// installed font, in fontconfig's order (a family may repeat; the caller
// skips what it has met).  Tests give a fixed list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvale::platform {

class ScreenFonts {
public:
    virtual ~ScreenFonts() = default;
    virtual std::vector<std::string> Fonts() = 0;
};

// The fonts fontconfig knows; an empty list when fontconfig cannot be set up.
class FontconfigScreenFonts : public ScreenFonts {
public:
    std::vector<std::string> Fonts() override;
};

class FixedScreenFonts : public ScreenFonts {
public:
    FixedScreenFonts() = default;
    explicit FixedScreenFonts(std::vector<std::string> fonts) : fonts_(std::move(fonts)) {}
    void set(std::vector<std::string> fonts) { fonts_ = std::move(fonts); }
    std::vector<std::string> Fonts() override { return fonts_; }

private:
    std::vector<std::string> fonts_;
};

}  // namespace korvale::platform
