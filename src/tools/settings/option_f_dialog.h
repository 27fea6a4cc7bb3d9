// The screen-settings dialog frmOptionF ("ﾌﾟﾛｼﾞｪｸﾄの各画面の設定"): the
// per-form settings of the form on the main screen.  Each showing reloads the
// controls from the settings (unless it is the return from the customer option
// dialog, F11); OK (F12) checks the entries, stores them, marks the form for a
// quiet re-analysis and hides the dialog; cancel (Esc) hides it and changes
// nothing.  The checks and stores are the functions of settings_fields.h over
// a snapshot of the fields.
//
// Field editing: the count fields BodyWid, EDataC, EDenbunC (4 wide) and
// EBodyC (2 wide) are right-aligned numbers into which digits enter from the
// right; all fields share one overwrite/insert mode (Insert toggles it); the
// arrow keys and Enter move along SpecID, TitleStr, txtModelNo, EDataC,
// EDenbunC, EBodyC; check boxes and buttons hand the focus back to the field
// that had it last.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/form_settings.h"
#include "analysis/message_log.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/screen_fonts.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "tools/settings/option_d_dialog.h"
#include "tools/settings/settings_fields.h"

namespace korvale::tools {

inline constexpr const char* kOptionFCaption = "ﾌﾟﾛｼﾞｪｸﾄの各画面の設定";

// What the dialog reaches besides its own controls.
struct OptionFEnv {
    runtime::ShellValues& shell;  // G_Spec, QN_Title, G_ChangedSettingsTxt
    analysis::FormSettings& settings;
    analysis::MessageState& message_state;  // SpecIdSet keeps its copy of G_SpecVarnok
    const vb::Integer& G_BdN;
    const vb::Integer& G_EdN;
    runtime::QN_RSMR& rsmr;
    runtime::ScreenQNVB& qnvb;  // PP_QNVB (LastDe, virtual rows), the summary rows, HD_BodyB
    platform::Sound& sound;
    platform::MessageBox& box;
    platform::ScreenFonts& fonts;
    analysis::DetailFControls& detail;  // CM_DetailF and MN_DetailF of the main screen
    bool& G_SmrMissing;
};

class OptionFDialog {
public:
    OptionFDialog(platform::Desktop& desktop, OptionFEnv env);
    OptionFDialog(const OptionFDialog&) = delete;
    OptionFDialog& operator=(const OptionFDialog&) = delete;

    platform::Form& form() { return form_; }
    OptionDDialog& detail_dialog() { return option_d_; }
    // A control of the dialog by name.
    platform::Control& control(std::string_view name) const { return form_.control(name); }
    platform::Control& setting_box(std::string_view name) const { return form_.control(name); }
    platform::Control& MsObj(int i) const { return form_.control("MsObj", i); }

    // The fields as shown now.
    OptionFFields snapshot() const;

    // Public member: set by the customer option dialog when it closes.
    bool fromOptionD = false;
    // Overwrite (1) or insert (0): the selection length of the edit fields.
    int SelMode = 1;

    // ---- Handlers with a role of their own ---------------------------------------
    void Form_Load();
    void Form_Activate();
    void cmdSelect_Click();
    void cmdNoSelect_Click();
    void cmdDetail_Click();

private:
    void build_controls();
    void wire_fields();
    void EBodyFieldsShow();
    void VirCtrl_Click();
    void focus_back();
    bool move_to(std::string_view name);
    void number_change(platform::Control& field);
    void caret_step(platform::Control& field, int step);
    void field_got_focus(platform::Control& field);
    void field_mouse_up(platform::Control& field);
    void field_key_down(platform::Control& field, int& keycode, int shift);
    void field_key_press(platform::Control& field, int& keyascii);
    void red_when_checked(platform::Control& box);

    OptionFEnv env_;
    platform::Form form_;
    OptionDDialog option_d_;
    bool InDetail = false;
    platform::Control* LastField = nullptr;
    bool InChange = false;
    std::vector<std::string> FontList;
};

}  // namespace korvale::tools
