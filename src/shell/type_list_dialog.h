// The selection list of the type column BD_TypeNm: the small modal dialog
// frmTypeNm, a list of the type names placed right beside the current row
// with the row's type preselected.  The chosen name (cut to 8 display
// columns), or Null, goes into the main screen record's SlistCom.
//
// Controls: the list SL_List, below it CM_Select "選択" (default button,
// Enter) and CM_NoSelect "ｷｬﾝｾﾙ" (cancel button, Esc).  Sizes in twips.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/sound.h"
#include "runtime/screen_record.h"
#include "vb/variant.h"

namespace korvale::shell {

// The type names of the list, in list order, for an edition.
std::vector<std::string> TypeListNames(const std::string& G_Spec);

// What the dialog reads of the main screen.
struct TypeListHost {
    platform::Form& main_form;  // FR_QNVB: its place, its focused control, the array BD_TypeNm
    runtime::QN_PP& pp;         // PP_QNVB: De, TopDe, the control layout, SlistCom
    platform::Sound& sound;
    const std::string& G_Spec;
};

class TypeListDialog {
public:
    TypeListDialog(platform::Desktop& desktop, TypeListHost host);
    TypeListDialog(const TypeListDialog&) = delete;
    TypeListDialog& operator=(const TypeListDialog&) = delete;

    platform::Form& form() { return form_; }
    platform::Control& list() { return *list_; }
    platform::Control& select_button() { return *select_; }
    platform::Control& cancel_button() { return *cancel_; }

private:
    // Places and fills the dialog for the current row (at load and at every
    // activation, so that it is fresh each time).
    void prepare();
    // Takes the selected entry when the main screen's focus is in the type
    // column; beeps otherwise.
    void choose();
    void focus_list();

    platform::Form form_;
    TypeListHost host_;
    platform::Control* list_;
    platform::Control* select_;
    platform::Control* cancel_;
    bool chosen_ = false;  // a double click has chosen a name
};

// The selection-list routine of BD_TypeNm: shows the dialog modally and
// returns SlistCom (the chosen name, or Null).
vb::Variant BD_TypeNm_SList(TypeListDialog& dialog, runtime::QN_PP& pp);

}  // namespace korvale::shell
