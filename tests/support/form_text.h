// Lines of the form-description format that several tests expect.
#pragma once

#include <string>
#include <vector>

namespace korvale::test_support {

// The font block of a version 5 or 6 description, as written for a control
// in the font "ＭＳ ゴシック" of size 12.
inline std::vector<std::string> DefaultFontBlock() {
    return {
        "      BeginProperty Font",
        "         Name            =   \"ＭＳ ゴシック\"",
        "         Size            =   12",
        "         Charset         =   128",
        "         Weight          =   400",
        "         Underline       =   0   'False",
        "         Italic          =   0   'False",
        "         Strikethrough   =   0   'False",
        "      EndProperty",
    };
}

}  // namespace korvale::test_support
