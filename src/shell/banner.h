// The start-up banner of the main screen and the version information: while
// the program starts and while a project is opened and analysed, a large box
// over the editing area shows the product title and version; the menu entry
// MN_VerInf shows the same version text with the library flavour in a box.
#pragma once

#include <string>

#include "platform/control.h"
#include "platform/message_box.h"
#include "runtime/shell_hooks.h"
#include "vb/variant.h"

namespace korvale::shell {

// The banner box of the main screen.
inline constexpr const char* kBannerName = "TX_Banner";

// The product's notice lines under the version text (banner and version box).
inline constexpr const char* kNoticeLines =
    "  業務用データ入力画面の開発支援ツール\r\n"
    "  総括表から画面処理のプログラムを生成します。";

// QN_Title & " バージョン " & G_Version.
std::string VersionText(const runtime::ShellValues& shell);

// The banner's text: an empty line, two blanks and the version text, the
// notice lines; joined by CR LF.
std::string BannerText(const std::string& G_VersionText);

// Fills the banner box and lays it over the editing area, from the top of the
// window down to the top of the bottom panel; outside edition pqm it is
// brought to the front and shown (start-up keeps it hidden in edition pqm).
void BannerShow(platform::Control& banner, const platform::Control& bottom_panel,
                const runtime::ShellValues& shell, const std::string& G_VersionText);

// The first line of the version box: the version text and the library
// flavour in upper case.
std::string VersionInfoLine(const runtime::ShellValues& shell, const std::string& G_VersionText);

// The version box (information icon, not logged).  Returns Empty.
vb::Variant VerInfShow(platform::MessageBox& box, const runtime::ShellValues& shell,
                       const std::string& G_VersionText);

// Help is always available.
inline vb::Variant HelpEnabledGet() { return vb::Variant(vb::Boolean(true)); }

}  // namespace korvale::shell
