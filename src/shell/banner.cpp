/*
 * Puts together the version texts and shows them in the start-up banner or a message box.
 * BannerShow and VerInfShow take the version text as an argument and do not call VersionText, so a
 * caller must have it ready first.
 */
#include "shell/banner.h"

#include "runtime/message_library.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr long kBannerBackColor = 0x808000;

}  // namespace

std::string VersionText(const runtime::ShellValues& shell) {
    return shell.QN_Title + " バージョン " + shell.G_Version;
}

std::string BannerText(const std::string& G_VersionText) {
    return std::string("\r\n") + "  " + G_VersionText + "\r\n" + kNoticeLines;
}

void BannerShow(platform::Control& banner, const platform::Control& bottom_panel,
                const runtime::ShellValues& shell, const std::string& G_VersionText) {
    banner.Text(BannerText(G_VersionText));
    banner.Top(0);
    // With the top at 0, the bottom panel's top is also the height; any other top would have to be
    // subtracted.
    banner.Height(bottom_panel.Top());
    banner.BackColor(kBannerBackColor);
    // In edition pqm the text, place and colour are still set, but visibility is left as it was.
    if (shell.G_Spec != "pqm") {
        banner.ZOrder(0);
        banner.Visible(true);
    }
}

std::string VersionInfoLine(const runtime::ShellValues& shell, const std::string& G_VersionText) {
    return G_VersionText + "   ﾗｲﾌﾞﾗﾘ: " + vb::UCase(shell.G_Lib);
}

vb::Variant VerInfShow(platform::MessageBox& box, const runtime::ShellValues& shell,
                       const std::string& G_VersionText) {
    runtime::QN_MsgBox(box, VersionInfoLine(shell, G_VersionText) + "\r\n" + kNoticeLines, 64, shell.QN_Title);
    return vb::Variant();
}

}  // namespace korvale::shell
