// The customer option dialog frmOptionD ("ｒｖ３８システム向け固有仕様の詳細"):
// the ten option characters G_Auxili (Aux1 .. Aux10), one check box each,
// for the forms of the customer system.  The screen-settings dialog fills the
// boxes at each of its full activations, shows this dialog with F11 and takes
// the characters from the boxes again in its own OK.  OK here stores the
// characters at once; cancel puts the boxes back as stored.  Either closes
// the dialog (hidden, not unloaded) and tells the settings dialog so.
#pragma once

#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/form.h"

namespace korvale::tools {

class OptionDDialog {
public:
    // G_Auxili lives in the per-form settings; on_close sets the settings
    // dialog's fromOptionD.
    OptionDDialog(platform::Desktop& desktop, std::string& G_Auxili, std::function<void()> on_close);
    OptionDDialog(const OptionDDialog&) = delete;
    OptionDDialog& operator=(const OptionDDialog&) = delete;

    platform::Form& form() { return form_; }
    platform::Control& Auxili(int i) const { return form_.control("Auxili", i); }
    platform::Control& ok_button() const { return *ok_; }
    platform::Control& cancel_button() const { return *cancel_; }

    void Form_Activate();
    void cmbSelect_Click();
    void cmbNoSelect_Click();

private:
    // Aux4 .. Aux6 follow Aux1; Aux2 is never editable.
    void dependent_boxes();
    void focus_ok();

    std::string& G_Auxili_;
    std::function<void()> on_close_;
    platform::Form form_;
    platform::Control* ok_ = nullptr;
    platform::Control* cancel_ = nullptr;
};

}  // namespace korvale::tools
